/*
 * Turns the gradient data of a cell format into a fill object. ReadCellGradient checks the fixed
 * part and the room for the stops before it reads either, picks the kind of fill from the fill-to
 * edges and the type, then adds the stops in file order. Angles and colours go through two
 * functions that other readers can call too.
 */
#include "sheet/xls/gradient_fill.h"

#include <cmath>

#include "base/numbers/saturate.h"

namespace zq {

namespace {

constexpr int kGradientFixed = 48;  // type, angle, four fill-to edges, stop count
constexpr int kStopSize = 22;       // colour type, value, position, tint
constexpr int kLinear = 4, kRectangle = 5, kCentred = 6;
constexpr int kThemeColour = 3;
constexpr int kOne = 0x10000;

// Fractions become 16.16 fixed point, so 0.5 is stored as 0x8000.
int Fixed(double v) { return Saturate<int>(v * kOne); }

}  // namespace

int CellGradientAngle(double degrees) {
  // Upper bounds (inclusive) of each eighth of the circle, from 23 degrees on.
  struct Step {
    int last_degree;
    int angle;
  };
  static constexpr Step kSteps[] = {{22, 900},   {67, 450},   {112, 1800}, {157, 3150},
                                    {202, 2700}, {247, 2250}, {292, 0},    {337, 1350}};
  const int d = Saturate<int>(degrees);
  if (d < 0) return 900;
  // The first bound not below the angle wins, so the steps must stay in ascending order: 45 passes
  // 22, stops at 67 and gives 450. Above 337 the circle closes, so 350 gets the same 900 as 0.
  for (const Step& s : kSteps) {
    if (d <= s.last_degree) return s.angle;
  }
  return 900;
}

int ExtendedCellColor(int type, uint32_t value) {
  switch (type) {
    case 0:
      return static_cast<int>(0xFF000000u);
    case 1:
      return static_cast<int>(0x08000000u | (value & 0x00FFFFFF));
    case 2:
      return static_cast<int>(value & 0x00FFFFFF);
    case 4:
      return -1;
    default:
      return 0;
  }
}

Ref<_SHADE_FILL_STYLE> ReadCellGradient(void* app, ByteCursor in, int* err) {
  if (!in.Has(kGradientFixed)) return Fail(err, ERR_CORRUPT, Ref<_SHADE_FILL_STYLE>());
  const uint32_t type = in.U32();
  const double degrees = in.F64();
  const double left = in.F64(), right = in.F64(), top = in.F64(), bottom = in.F64();
  const uint32_t stops = in.U32();
  // The count comes from the file, so it is widened before multiplying; a 32-bit product could
  // wrap and pass the check. Two stops need 44 bytes.
  if (!in.Has(int64_t{stops} * kStopSize)) return Fail(err, ERR_CORRUPT, Ref<_SHADE_FILL_STYLE>());
  Ref<_SHADE_FILL_STYLE> fill = _SHADE_FILL_STYLE::New(app, err);
  if (!fill) return fill;
  fill->kind = kLinear;
  fill->angle = CellGradientAngle(degrees);
  const int half = kOne / 2;
  // Edges that all meet in the middle make a centred fill, compared after conversion to fixed
  // point.
  if (Fixed(left) == half && Fixed(top) == half && Fixed(bottom) == half && Fixed(right) == half) {
    fill->kind = kCentred;
    fill->focus_x = fill->focus_y = half;
    fill->focus_flag = 100;
  } else {
    if (left == 1.0) fill->focus_x = kOne;
    if (top == 1.0) fill->focus_y = kOne;
    if (type == 1) fill->kind = kRectangle;
  }
  for (uint32_t i = 0; i < stops && !*err; ++i) {
    const int colour_type = in.U16();
    const uint32_t value = in.U32();
    const double position = in.F64();
    in.Skip(8);                                       // tint: not applied
    // The status is still 0 here, which tells the caller this is no damage; the stops added so far
    // go with the fill.
    if (colour_type == kThemeColour) return nullptr;  // theme colours are not resolved here
    fill->AddColor(Fixed(position), ExtendedCellColor(colour_type, value), kOne, err);
  }
  return *err ? nullptr : fill;
}

}  // namespace zq
