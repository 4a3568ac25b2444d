// Wide and compound lines: the outline of every segment as a closed figure, with caps at open ends
// and join figures at joints, filled together; compound lines are two or three such strokes.
#include <algorithm>
#include <cmath>

#include "graphics/device/image_dc.h"

namespace zq {
namespace {

struct Dir {
  float x, y;
};

Dir Direction(const tag_DC_PATH_ITEM& s) {
  const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (!(len > 0)) return {0, 1};
  return {dx / len, dy / len};
}

/// Fractions of the line width: stroke and offset of the two passes.
struct CompoundPass {
  float a_stroke, a_offset, b_stroke, b_offset, middle;
};

constexpr CompoundPass kCompound[5] = {
    {0, 0, 0, 0, 0},
    {0.1f, 0.42f, 0.1f, 0.42f, 0},     // double
    {0.12f, 0.32f, 0.05f, 0.4f, 0},    // thick-thin
    {0.05f, 0.4f, 0.12f, 0.32f, 0},    // thin-thick
    {0.06f, 0.4f, 0.06f, 0.4f, 0.1f},  // triple, with a middle stroke
};

}  // namespace

void _IMAGE_DC::WideOutline(const _DC_PATH& path, float width, bool thin, int* err) {
  _F_PATH& f = *figure_;
  f.SetZeroLength();
  *err = ERR_OK;
  const float h = width * 0.5f;
  const int cap = thin ? CAP_SQUARE : line_style_->cap;
  const int join = thin ? JOIN_BEVEL : line_style_->join;
  const int n = path.Count();
  int sub_last = -1;  // the closing segment of the current sub-path
  for (int i = 0; i < n && !*err; ++i) {
    const tag_DC_PATH_ITEM& s = *path.ItemAt(i);
    // Every figure of this segment lies within 4h of it (a miter at most): one wholly outside the
    // clip paints nothing.
    if (clip_) {
      const float reach = h * 4 + 2;
      if (std::max(s.x0, s.x1) + reach < clip_->left || std::min(s.x0, s.x1) - reach > clip_->right ||
          std::max(s.y0, s.y1) + reach < clip_->top || std::min(s.y0, s.y1) - reach > clip_->bottom)
        continue;
    }
    const Dir u = Direction(s);
    const float nx = -h * u.y, ny = h * u.x;
    const float hx = h * u.x, hy = h * u.y;
    Dir p = u;
    if (s.flags & SEG_FIRST) {
      sub_last = i;
      while (sub_last < n - 1 && !(path.ItemAt(sub_last)->flags & SEG_LAST)) ++sub_last;
      p = Direction(*path.ItemAt(sub_last));
    } else if (i > 0) {
      p = Direction(*path.ItemAt(i - 1));
    }
    // The segment's body, with its caps.
    f.MoveTo(s.x0 + nx, s.y0 + ny, err);
    if (s.flags & SEG_START_CAP) {
      if (cap == CAP_ROUND) {
        f.ArcTo(s.x0 - nx, s.y0 - ny, s.x0, s.y0, err);
      } else if (cap == CAP_SQUARE) {
        f.LineTo(s.x0 + nx - hx, s.y0 + ny - hy, err);
        f.LineTo(s.x0 - nx - hx, s.y0 - ny - hy, err);
        f.LineTo(s.x0 - nx, s.y0 - ny, err);
      } else {
        f.LineTo(s.x0 - nx, s.y0 - ny, err);
      }
    } else {
      f.LineTo(s.x0 - nx, s.y0 - ny, err);
    }
    f.LineTo(s.x1 - nx, s.y1 - ny, err);
    if (s.flags & SEG_END_CAP) {
      if (cap == CAP_ROUND) {
        f.ArcTo(s.x1 + nx, s.y1 + ny, s.x1, s.y1, err);
      } else if (cap == CAP_SQUARE) {
        f.LineTo(s.x1 - nx + hx, s.y1 - ny + hy, err);
        f.LineTo(s.x1 + nx + hx, s.y1 + ny + hy, err);
        f.LineTo(s.x1 + nx, s.y1 + ny, err);
      } else {
        f.LineTo(s.x1 + nx, s.y1 + ny, err);
      }
    } else {
      f.LineTo(s.x1 + nx, s.y1 + ny, err);
    }
    f.Close(err);
    if (*err || (s.flags & SEG_START_CAP)) continue;
    // The join at the segment's start.
    const float pnx = -h * p.y, pny = h * p.x;
    const float cross = u.y * p.x - u.x * p.y;
    const float sign = cross > 0 ? -1.0f : 1.0f;  // toward the outside of the turn
    if (join == JOIN_ROUND) {
      f.MoveTo(s.x0 - nx, s.y0 - ny, err);
      f.ArcTo(s.x0 - nx, s.y0 - ny, s.x0, s.y0, err);
      f.Close(err);
    } else if (join == JOIN_BEVEL || join == JOIN_MITER) {
      const float dot = u.x * p.x + u.y * p.y;
      if (std::fabs(dot - 1) <= 0.01f) continue;  // straight on: nothing to fill
      f.MoveTo(s.x0, s.y0, err);
      f.LineTo(s.x0 + sign * pnx, s.y0 + sign * pny, err);
      // A miter point while the miter stays within four half widths, else the bevel.
      if (join == JOIN_MITER && 1 + dot >= 0.125f) {
        const float k = 1.0f / (1 + dot);
        f.LineTo(s.x0 + sign * (pnx + nx) * k, s.y0 + sign * (pny + ny) * k, err);
      }
      f.LineTo(s.x0 + sign * nx, s.y0 + sign * ny, err);
      f.Close(err);
    }
  }
}

void _IMAGE_DC::DeviceWideLine(_DC_PATH& path, float width, char antiAlias, int* err) {
  *err = ERR_OK;
  if (stopped_ || !palette_ || palette_->IsNull()) return;
  WideOutline(path, width, false, err);
  if (*err) return;
  fill_path_->MakeDCPath(*figure_, 1, nullptr, err);
  if (*err) return;
  // Each figure counts once, whichever way it turns, so overlapping figures paint once.
  fill_path_->OrientSubPaths();
  DeviceFill(*fill_path_, antiAlias, Mark(), false, err);
}

void _IMAGE_DC::Draw_Device_Line(_DC_PATH& stroke, int pointCount, float width, char antiAlias, int* err) {
  *err = ERR_OK;
  const bool saved = anti_alias_fill;
  anti_alias_fill = true;  // the caller's flag alone decides for the line body
  if (!(width > 1.0f))
    DeviceLine(stroke, width, antiAlias, err);
  else if (line_style_->compound >= LINE_DOUBLE && line_style_->compound <= LINE_TRIPLE)
    CompoundLine(stroke, pointCount, width, antiAlias, err);
  else
    DeviceWideLine(stroke, width, antiAlias, err);
  anti_alias_fill = saved;
}

void _IMAGE_DC::CompoundLine(_DC_PATH& stroke, int pointCount, float width, char antiAlias, int* err) {
  const CompoundPass& pass = kCompound[line_style_->compound];
  _DC_PATH& work = *work_path_;
  float l, t, r, b;
  stroke.BoundRect(l, t, r, b);
  const float W = r - l, H = b - t;
  // Straight lines, and shapes without width or height, are offset along each segment's normal;
  // other shapes are scaled about their centre.
  const bool straight = pointCount == 2 || W <= 0 || H <= 0;
  for (int side = 0; side < 2 && !*err; ++side) {
    const float o = (side ? pass.b_offset : pass.a_offset) * width;
    const float sw = (side ? pass.b_stroke : pass.a_stroke) * width;
    work.CopyFrom(stroke, err);
    if (*err) return;
    if (straight) {
      const float sign = side ? -1.0f : 1.0f;
      for (int i = 0; i < work.Count(); ++i) {
        tag_DC_PATH_ITEM& s = *work.ItemAt(i);
        const Dir u = Direction(s);
        const float dx = -u.y * o * sign, dy = u.x * o * sign;
        s.x0 += dx, s.x1 += dx, s.y0 += dy, s.y1 += dy;
      }
    } else {
      const float k = side ? 1.0f : -1.0f;
      work.ScaleAbout((l + r) * 0.5f, (t + b) * 0.5f, (W + k * 2 * o) / W, (H + k * 2 * o) / H);
    }
    DeviceWideLine(work, std::max(sw, 1.0f), antiAlias, err);
  }
  if (!*err && pass.middle > 0) DeviceWideLine(stroke, std::max(pass.middle * width, 1.0f), antiAlias, err);
}

}  // namespace zq
