// Filling: paths become spans of device pixels, spans are clipped once per row and handed to the
// fill source; the anti-aliased mode samples every pixel on a 4 x 4 grid.
#include <algorithm>

#include "graphics/device/image_dc.h"
#include "graphics/device/point_maps.h"

namespace zq {

bool _IMAGE_DC::VisibleRows(int& t, int& b) const {
  if (stopped_ || !clip_ || clip_->IsEmpty()) return false;
  t = std::max({t, clip_->top, 0});
  b = std::min({b, clip_->bottom, height_ - 1});
  return t <= b && bits_;
}

void _IMAGE_DC::HorizonFill(int y, int x0, int x1, unsigned char mark, int* err) {
  *err = ERR_OK;
  if (y < 0 || y >= height_ || y < clip_->top || y > clip_->bottom) return;
  // The clip box may reach one column past the buffer (a full reset): the buffer bounds it too.
  x0 = std::max({x0, clip_->left, 0});
  x1 = std::min({x1, clip_->right, width_ - 1});
  if (x0 > x1) return;
  unsigned char* row = Row(y);
  if (!clip_->HasItems()) return palette_->SetPixels(x0, x1, y, row, x0 * pixel_bytes_, mark);
  clip_->VisibleSpans(y, x0, x1, spans_, scratch_, err);
  for (const RegionSpan& s : spans_) palette_->SetPixels(s.x0, s.x1, y, row, s.x0 * pixel_bytes_, mark);
}

void _IMAGE_DC::AAHorizonFill(int y, int x0, int x1, unsigned char mark, int* err) {
  *err = ERR_OK;
  if (y < 0 || y >= height_) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_ - 1);
  if (x0 > x1 || !clip_->ClipAALine(*aa_, y, x0, x1, err)) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_ - 1);
  unsigned char* row = Row(y);
  for (int x = x0; x <= x1;) {
    const int count = aa_->Coverage(x);
    if (count == 16) {
      // Fully covered pixels go as one run.
      int end = x;
      while (end + 1 <= x1 && aa_->Coverage(end + 1) == 16) ++end;
      palette_->SetPixels(x, end, y, row, x * pixel_bytes_, mark);
      x = end + 1;
      continue;
    }
    if (count > 0) palette_->SetAlphaPixel(x, y, row, x * pixel_bytes_, kAlpha[count], mark);
    ++x;
  }
}

void _IMAGE_DC::AARows(int t, int b, unsigned char mark, int* err) {
  for (int y = t; y <= b && !*err; ++y) {
    int x0, x1;
    scanner_->RenderAALine(*aa_, y, x0, x1, err);
    if (!*err && x0 <= x1) AAHorizonFill(y, x0, x1, mark, err);
  }
}

void _IMAGE_DC::DeviceFill(_DC_PATH& path, bool antiAlias, unsigned char mark, bool autoHint, int* err) {
  *err = ERR_OK;
  if (stopped_ || !palette_ || palette_->IsNull() || path.Count() == 0) return;
  if (autoHint && no_hint_) {
    int l, t, r, b;
    path.BoundRect(l, t, r, b);
    palette_->SetDrawXYHint(l, t, r, t, l, b);
  }
  antiAlias = antiAlias && anti_alias_fill && aa_->Bits();
  palette_->Init(antiAlias ? 1 : 0);
  if (antiAlias) path.AAScale();
  path.Sort();
  scanner_->ScanPath(&path, 0);
  int l, t, r, b;
  if (antiAlias)
    scanner_->AABoundRect(l, t, r, b);
  else
    scanner_->BoundRect(l, t, r, b);
  if (DeviceTestClip(l, t, ClampToInt(int64_t{r} - l + 1), ClampToInt(int64_t{b} - t + 1)) &&
      VisibleRows(t, b)) {
    if (antiAlias) {
      AARows(t, b, mark, err);
    } else {
      for (int y = t; y <= b && !*err; ++y) {
        int x0, x1;
        while (!*err && scanner_->NextHorizon(y, x0, x1, err)) HorizonFill(y, x0, x1, mark, err);
      }
    }
  }
  scanner_->Close();
}

void _IMAGE_DC::DrawFill(_PATH* path, int x, int y, int* err, char antiAlias) {
  DrawFill(path, x, y, nullptr, err, antiAlias);
}

void _IMAGE_DC::DrawFill(_PATH* path, int x, int y, const _XY_TRANSLATE* map, int* err, char antiAlias) {
  *err = ERR_OK;
  if (stopped_ || !palette_ || palette_->IsNull() || !path) return;
  if (path->IsRectangle()) antiAlias = 0;
  const DocPointMap points(*this, x, y, map);
  fill_path_->MakeDCPath(*path, 1, &points, err);
  if (*err) return;
  DeviceFill(*fill_path_, antiAlias, Mark(), true, err);
}

void _IMAGE_DC::Draw_DeviceFill(_PATH* path, int* err) { DrawDeviceFill(path, 1, 0, err); }

void _IMAGE_DC::DrawDeviceFill(_PATH* path, char close, char antiAlias, int* err) {
  *err = ERR_OK;
  if (stopped_ || !palette_ || palette_->IsNull() || !path) return;
  fill_path_->MakeDCPath(*path, 1, nullptr, err);
  if (!*err) DeviceFill(*fill_path_, antiAlias, Mark(), true, err);
}

void _IMAGE_DC::DrawDeviceFill(_F_PATH* path, char close, char antiAlias, int* err) {
  *err = ERR_OK;
  if (stopped_ || !palette_ || palette_->IsNull() || !path) return;
  fill_path_->MakeDCPath(*path, 1, nullptr, err);
  if (!*err) DeviceFill(*fill_path_, antiAlias, Mark(), true, err);
}

void _IMAGE_DC::CleanPage(_PATH* path, int x, int y, int* err) {
  *err = ERR_OK;
  if (stopped_ || !palette_ || palette_->IsNull() || !path) return;
  const DocPointMap points(*this, x, y, nullptr);
  fill_path_->MakeDCPath(*path, 1, &points, err);
  if (*err) return;
  palette_->Init(1);
  DeviceFill(*fill_path_, false, MARK_BACKGROUND, false, err);
}

void _IMAGE_DC::DCFill(int colour, int* err) {
  SetSolidPalette(colour, 0);
  *err = ERR_OK;
  if (stopped_) return;
  if (!clip_) return Fail(err, ERR_FAILED);
  if (palette_->IsNull()) return;
  palette_->Init(1);
  int t = 0, b = height_ - 1;
  if (!VisibleRows(t, b)) return;
  for (int y = t; y <= b && !*err; ++y) HorizonFill(y, 0, width_ - 1, MARK_BACKGROUND, err);
}

}  // namespace zq
