// Filling: paths become spans of device pixels, spans are clipped once per row and handed to the
// fill source; the anti-aliased mode samples every pixel on a 4 x 4 grid.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/numbers/saturate.h"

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
  if (!clip_->HasItems()) return WriteRun(x0, x1, y, row, mark);
  clip_->VisibleSpans(y, x0, x1, spans_, scratch_, err);
  for (const RegionSpan& s : spans_) WriteRun(s.x0, s.x1, y, row, mark);
}

void _IMAGE_DC::WriteRun(int x0, int x1, int y, unsigned char* row, unsigned char mark) {
  // Opaque solid colour in a 4-byte format: the pixel is a 32-bit pattern, written directly.
  if (pixel_bytes_ == 4 && palette_ == solid_source_.get() &&
      solid_source_->ColorCopy() == byte_copy_.get()) {
    unsigned char pixel[4];
    std::memcpy(pixel, solid_source_->Pixel(), 4);
    color_->SetObject(pixel, mark);
    uint32_t pattern;
    std::memcpy(&pattern, pixel, 4);
    unsigned char* p = row + static_cast<ptrdiff_t>(x0) * 4;
    const size_t total = (static_cast<size_t>(x1) - x0 + 1) * 4;
    // A 64-byte block of the pattern, then copies of it.
    uint32_t block[16];
    for (uint32_t& b : block) b = pattern;
    size_t done = std::min(total, sizeof(block));
    std::memcpy(p, block, done);
    while (done < total) {
      const size_t step = std::min(done, total - done);
      std::memcpy(p + done, p, step);
      done += step;
    }
    return;
  }
  palette_->SetPixels(x0, x1, y, row, x0 * pixel_bytes_, mark);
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
      // Fully covered pixels go as one run; whole bytes of the four sub-rows are tested at once.
      int end = x;
      if (x < x1 && !(x & 1)) end = x + (aa_->Coverage(x + 1) == 16 ? 1 : 0);
      if (end == x + 1 || (x & 1)) end = aa_->FullRunEnd(end + 1, x1) - 1;
      WriteRun(x, end, y, row, mark);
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

void _IMAGE_DC::HintFromBounds(const _DC_PATH& path) {
  if (!no_hint_) return;
  int l, t, r, b;
  path.BoundRect(l, t, r, b);
  palette_->SetDrawXYHint(l, t, r, t, l, b);
}

void _IMAGE_DC::DeviceFill(_DC_PATH& path, bool antiAlias, unsigned char mark, bool page, int* err) {
  *err = ERR_OK;
  if (stopped_ || !palette_ || palette_->IsNull() || path.Count() == 0) return;
  if (!page) HintFromBounds(path);
  antiAlias = !page && antiAlias && anti_alias_fill && aa_->Bits();
  palette_->Init(page || antiAlias ? 1 : 0);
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
  const bool rectangle = path->IsRectangle();
  const DocPointMap points(*this, x, y, map);
  fill_path_->MakeDCPath(*path, 1, &points, err);
  if (*err) return;
  if (!rectangle) return DeviceFill(*fill_path_, antiAlias, Mark(), false, err);
  // An axis rectangle covers the rows and columns of its bounds, as the scanner would find them;
  // its source is framed as any other outline of those bounds would frame it.
  HintFromBounds(*fill_path_);
  palette_->Init(0);
  float fl, ft, fr, fb;
  fill_path_->BoundRect(fl, ft, fr, fb);
  int l = Saturate(std::floor(double{fl})), t = Saturate(std::floor(double{ft}));
  int r = Saturate(std::floor(double{fr})), b = Saturate(std::floor(double{fb}));
  if (!DeviceTestClip(l, t, ClampToInt(int64_t{r} - l + 1), ClampToInt(int64_t{b} - t + 1)) ||
      !VisibleRows(t, b))
    return;
  const unsigned char mark = Mark();
  for (int row = t; row <= b && !*err; ++row) HorizonFill(row, l, r, mark, err);
}

void _IMAGE_DC::Draw_DeviceFill(_PATH* path, int* err) { DrawDeviceFill(path, 1, 0, err); }

void _IMAGE_DC::DrawDeviceFill(_PATH* path, char close, char antiAlias, int* err) {
  *err = ERR_OK;
  if (stopped_ || !palette_ || palette_->IsNull() || !path) return;
  fill_path_->MakeDCPath(*path, close, nullptr, err);
  if (!*err) DeviceFill(*fill_path_, antiAlias, Mark(), false, err);
}

void _IMAGE_DC::DrawDeviceFill(_F_PATH* path, char close, char antiAlias, int* err) {
  *err = ERR_OK;
  if (stopped_ || !palette_ || palette_->IsNull() || !path) return;
  fill_path_->MakeDCPath(*path, close, nullptr, err);
  if (!*err) DeviceFill(*fill_path_, antiAlias, Mark(), false, err);
}

void _IMAGE_DC::CleanPage(_PATH* path, int x, int y, int* err) {
  *err = ERR_OK;
  if (stopped_ || !palette_ || palette_->IsNull() || !path) return;
  const DocPointMap points(*this, x, y, nullptr);
  fill_path_->MakeDCPath(*path, 1, &points, err);
  if (*err) return;
  DeviceFill(*fill_path_, false, MARK_BACKGROUND, true, err);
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
