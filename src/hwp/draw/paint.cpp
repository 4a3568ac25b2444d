/*
 * Draws HWP border lines and filled rectangles by setting up the device's palette and line style,
 * then handing it a path. HwpDrawBorder paints the fill first and the borders after it, so the
 * lines lie on top. Border lines go through HwpSetLinePalette, whose false result means there is
 * nothing to draw. The line style is state of the device that later drawing shares, so it has to
 * be set up again before each line or outline.
 */
#include "hwp/draw/paint.h"

#include "hwp/draw/palettes.h"

#include "graphics/device/line_style.h"
#include "graphics/geometry/path.h"

namespace zq {

namespace {

// 0.1, 0.12, 0.15, 0.2, 0.25, 0.3, 0.4, 0.5, 0.6, 0.7, 1.0, 1.5, 2.0, 3.0, 4.0 and 5.0 mm.
constexpr int32_t kBorderWidths[16] = {2, 2, 3, 4, 5, 7, 9, 11, 14, 16, 23, 35, 47, 70, 94, 118};

// Only the first `count` lengths are used, alternating dash and gap; `code` is passed on as the
// style's dash kind.
struct Dashes {
  int count;
  int lengths[6];  // in line widths
  int code;
};

/// Dash patterns of line kinds 2-7.
constexpr Dashes kDashes[6] = {
    {2, {4, 2}, 1}, {2, {1, 2}, 2}, {4, {4, 4, 1, 2}, 3}, {6, {4, 4, 1, 2, 1, 2}, 4},
    {2, {7, 4}, 1}, {2, {1, 2}, 2},
};

/// Compound kinds of line kinds 8-13.
constexpr int kCompound[6] = {LINE_DOUBLE, LINE_THIN_THICK, LINE_THICK_THIN,
                              LINE_TRIPLE, LINE_TRIPLE,     LINE_TRIPLE};

Ref<_PATH> Rect(void* app, int32_t x, int32_t y, int32_t w, int32_t h, int* err) {
  Ref<_PATH> path = _PATH::New(app, err);
  if (*err) return nullptr;
  path->MoveTo(x, y, err);
  path->LineTo(x + w, y, err);
  path->LineTo(x + w, y + h, err);
  path->LineTo(x, y + h, err);
  path->Close(err);
  return *err ? nullptr : path;
}

}  // namespace

// An index outside 0 to 15 gives 0, which HwpSetLinePalette raises to 1, so such a line is still
// drawn, one unit wide.
int32_t HwpBorderWidth(int index) { return index >= 0 && index < 16 ? kBorderWidths[index] : 0; }

bool HwpSetLinePalette(_DC* dc, int kind, int32_t width, uint32_t colour) {
  if (kind == 0) {
    dc->SetNullPalette();
    return false;
  }
  if (_DC_LINE_STYLE* style = dc->DCLineStyle()) {
    style->Close();
    style->cap = CAP_SQUARE;
    style->width = width > 0 ? width : 1;
    if (kind >= 2 && kind <= 7) {
      const Dashes& d = kDashes[kind - 2];
      int err = ERR_OK;
      style->SetDashingSize(d.count, &err);
      // Lengths grow with the line width, already raised to at least 1: kind 2 at width 5 gets
      // dashes of 20 and gaps of 10.
      for (int i = 0; i < d.count && !err; ++i) style->AddDashing(d.lengths[i] * style->width, &err);
      style->dash_kind = d.code;
      if (kind == 7) style->cap = CAP_ROUND;
    } else if (kind >= 8 && kind <= 13) {
      style->compound = kCompound[kind - 8];
    }
  }
  dc->SetSolidPalette(static_cast<int>(colour & 0xFFFFFF), 0);
  return true;
}

void HwpDrawLine(_DC* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const HwpLine& line, int* err) {
  *err = ERR_OK;
  if (!HwpSetLinePalette(dc, line.kind, HwpBorderWidth(line.width), line.colour)) return;
  Ref<_PATH> path = _PATH::New(dc->app(), err);
  if (*err) return;
  path->MoveTo(x0, y0, err);
  path->LineTo(x1, y1, err);
  if (!*err) dc->DrawLine(path.get(), 0, 0, err, 0);
}

void HwpDrawBorder(_DC* dc, _VIEWER* viewer, const HwpBorderFill* border, int32_t x, int32_t y, int32_t w,
                   int32_t h, bool fill, bool borders, int* err, const HwpBox* span) {
  *err = ERR_OK;
  if (!border) return;
  if (fill && border->fill.kinds && w > 0 && h > 0) {
    // Brushes, gradients and pictures alike, stretched over the rectangle.
    Ref<_PATH> path = Rect(dc->app(), x, y, w, h, err);
    if (*err) return;
    // True means a recorded metafile was found and handled, even if it failed, so the palette
    // route below is only for false without an error.
    if (!HwpDrawMetafileFill(dc, viewer, border->fill, path.get(), 0, 0, 0, err) && !*err) {
      // The hint passes three corners of the whole area, so a slice can show its own part of a
      // gradient or picture.
      const HwpBox whole = span ? *span : HwpBox{x, y, w, h};
      dc->SetDrawXYHint(whole.x, whole.y, whole.x + whole.w, whole.y, whole.x, whole.y + whole.h);
      if (HwpSetFillPalette(dc, viewer, border->fill, 0, err) && !*err)
        dc->DrawFill(path.get(), 0, 0, err, 0);
    }
    if (*err) return;
  }
  if (!borders || border->IsBorderNull()) return;
  if (border->IsBorderAll()) {
    // Four equal sides are one closed outline, so that patterns and compound lines run round
    // the corners.
    const HwpLine& line = border->sides[0];
    if (!HwpSetLinePalette(dc, line.kind, HwpBorderWidth(line.width), line.colour)) return;
    Ref<_PATH> path = Rect(dc->app(), x, y, w, h, err);
    if (!*err) dc->DrawLine(path.get(), 0, 0, err, 0);
    return;
  }
  // Left, top, right, bottom; the border fill keeps them as left, right, top, bottom.
  constexpr int kOrder[4] = {0, 2, 1, 3};
  // Indexed like `sides`. For x 100, y 50, w 200, h 80, the second pass takes kOrder[1] = 2, the
  // top side, and draws from (100, 50) to (300, 50).
  const int32_t ends[4][4] = {
      {x, y, x, y + h}, {x + w, y, x + w, y + h}, {x, y, x + w, y}, {x, y + h, x + w, y + h}};
  for (int i = 0; i < 4 && !*err; ++i) {
    const int32_t* e = ends[kOrder[i]];
    HwpDrawLine(dc, e[0], e[1], e[2], e[3], border->sides[kOrder[i]], err);
  }
}

}  // namespace zq
