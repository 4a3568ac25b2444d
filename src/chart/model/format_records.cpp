/*
 * Fills the chart's format records from raw record values and turns line, area and marker formats
 * into device settings. Each factory returns an empty reference when allocation yields nothing;
 * otherwise it copies its arguments, splitting packed flags into bytes or, for logarithmic scales,
 * turning exponents into values. When drawing, an attached style or format takes precedence over
 * the plain fields. Markers delegate to their line and area formats, which in turn delegate to an
 * attached line or fill style.
 */
#include "chart/model/format_records.h"

#include <cmath>

#include "base/numbers/std_lib.h"
#include "framework/viewer/styles.h"
#include "graphics/colour/palette.h"
#include "graphics/device/dc.h"
#include "graphics/device/line_style.h"
#include "sheet/model/cell_format.h"
#include "sheet/model/facade.h"

namespace zq {

namespace {

uint8_t Bit(int flags, int bit) { return static_cast<uint8_t>((flags >> bit) & 1); }

/// Device pen widths of the record's weights (document units).
int PenWidth(int weight) {
  // Hairline (-1), narrow (0) and any unknown weight share the width 1.
  switch (weight) {
    case 1:
      return 5;
    case 2:
      return 10;
    default:
      return 1;
  }
}

// The pattern's cells are drawn in the given colour against white, so a grey line is a hatch and
// not a blended colour.
void SetGrayHatch(_DC* dc, int id, int color) {
  const HatchBitmap bits = _HATCH_PATTERN::Get(id);
  dc->SetHatchPalette(bits.cells, bits.w, bits.h, color, 0xFFFFFF, 0);
}

/// A stored base-10 exponent of a logarithmic scale, truncated toward zero.
double FromExponent(double stored) {
  // Truncation drops the fraction on either side of zero: 2.7 gives 100, and -1.5 gives 0.1.
  const double e = std::trunc(stored);
  // Infinities and NaN pass through unchanged instead of going into the power.
  if (!std::isfinite(e)) return stored;
  return std::pow(10.0, e);
}

}  // namespace

// ---- Lines

Ref<_XLS_LINE_FMT> _XLS_LINE_FMT::New(void* app, int color, int pattern, int weight, int flags, int* err) {
  Ref<_XLS_LINE_FMT> f = Make<_XLS_LINE_FMT>(app, err);
  if (!f) return f;
  f->color = color;
  f->pattern = pattern;
  f->weight = weight;
  f->flags = flags;
  return f;
}

// Passing null detaches the style and puts the plain fields back in charge. The flags stay
// untouched, since fAuto checks for the style itself; SetFillStyle handles its automatic bit
// differently.
void _XLS_LINE_FMT::SetLineStyle(_LINE_STYLE* style) { line_style = Ref<_LINE_STYLE>(style); }

bool _XLS_LINE_FMT::fAuto() const { return !line_style && (flags & kAuto); }

bool _XLS_LINE_FMT::IsNull(_VIEWER* viewer) const {
  return line_style ? line_style->IsNull(viewer) : pattern == kNone;
}

void _XLS_LINE_FMT::SetPalette(_DC* dc, _VIEWER* viewer, int* err) const {
  // The style is consulted before the device is checked, so it also receives a null dc, and it
  // alone reports the status.
  if (line_style) return line_style->SetLinePalette(dc, viewer, err);
  *err = ERR_OK;
  _DC_LINE_STYLE* pen = dc ? dc->DCLineStyle() : nullptr;
  // Without a device or a pen nothing is changed, and the status is still ERR_OK.
  if (!pen) return;
  pen->Close();
  // The width is set before the pattern is looked at, so it applies to solid, grey and null pens
  // alike.
  pen->width = PenWidth(weight);
  switch (pattern) {
    case kSolid:
    case kDash:
    case kDot:
    case kDashDot:
    case kDashDotDot:  // dashes are drawn solid
      return dc->SetSolidPalette(color, 0);
    case kDarkGray:
      return SetGrayHatch(dc, HATCH_GRAY_75, color);
    case kMediumGray:
      return SetGrayHatch(dc, HATCH_GRAY_50, color);
    case kLightGray:
      return SetGrayHatch(dc, HATCH_GRAY_25, color);
    default:
      // Reached by kNone and by any pattern value outside the enum.
      return dc->SetNullPalette();
  }
}

// ---- Areas

Ref<_XLS_AREA_FMT> _XLS_AREA_FMT::New(void* app, int fore_color, int back_color, int pattern, int flags,
                                      int* err) {
  Ref<_XLS_AREA_FMT> f = Make<_XLS_AREA_FMT>(app, err);
  if (!f) return f;
  f->fore_color = fore_color;
  f->back_color = back_color;
  f->pattern = pattern;
  f->flags = flags;
  return f;
}

void _XLS_AREA_FMT::SetFillStyle(_FILL_STYLE* fill) {
  fill_style = Ref<_FILL_STYLE>(fill);
  // Only the automatic bit moves, so kInvertNegative survives: flags 3 become 2 when a fill is
  // attached and 3 again when it is removed.
  flags = fill ? flags & ~kAuto : flags | kAuto;
}

void _XLS_AREA_FMT::SetPalette(_DC* dc, _VIEWER* viewer, int* err) const {
  // A negative grey means that the fore colour is used unaltered.
  SetGrayPalette(dc, -1, viewer, err);
}

void _XLS_AREA_FMT::SetGrayPalette(_DC* dc, int grey, _VIEWER* viewer, int* err) const {
  *err = ERR_OK;
  // An attached fill gets neither the grey level nor the pattern, so SetPalette and SetGrayPalette
  // give the same result for it.
  if (fill_style) return fill_style->SetFillPalette(dc, viewer, 0, err, nullptr);
  if (!dc) return;
  if (pattern == 0) return dc->SetNullPalette();
  // Zero counts as a grey level and goes through GrayColor; only negative values skip it.
  const int colour = grey < 0 ? fore_color : static_cast<int>(_StdLib::GrayColor(fore_color, grey));
  dc->SetSolidPalette(colour, 0);
}

// ---- Markers

Ref<_XLS_MARK_FMT> _XLS_MARK_FMT::New(void* app, int fore_color, int back_color, int marker_type, int flags,
                                      int size, int* err) {
  Ref<_XLS_MARK_FMT> f = Make<_XLS_MARK_FMT>(app, err);
  if (!f) return f;
  f->fore_color = fore_color;
  f->back_color = back_color;
  f->marker_type = marker_type;
  f->flags = flags;
  f->size = size;
  return f;
}

// An attached line format brings its own weight and pattern. The fallback passes on a colour only,
// and the marker's flags are not consulted here, so kNoForeground has no effect at this point.
void _XLS_MARK_FMT::LinePalette(_DC* dc, _VIEWER* viewer, int* err) const {
  *err = ERR_OK;
  if (line_format) return line_format->SetPalette(dc, viewer, err);
  if (dc) dc->SetSolidPalette(fore_color, 0);
}

// Mirrors LinePalette with the back colour; kNoBackground is likewise not looked at here.
void _XLS_MARK_FMT::AreaPalette(_DC* dc, _VIEWER* viewer, int* err) const {
  *err = ERR_OK;
  if (area_format) return area_format->SetPalette(dc, viewer, err);
  if (dc) dc->SetSolidPalette(back_color, 0);
}

// ---- Font basis

Ref<_CHART_FONT> _CHART_FONT::New(void* app, _VIEWER* viewer, int x_basis, int y_basis, int height_basis,
                                  int scale_basis, int font_index, int* err) {
  Ref<_CHART_FONT> f = Make<_CHART_FONT>(app, err);
  if (!f) return f;
  // The font index doubles as the hash item's id, which is what FontIndex returns.
  f->id = font_index;
  f->x_basis = x_basis;
  f->y_basis = y_basis;
  f->height_basis = height_basis;
  f->scale_basis = scale_basis;
  // A negative index skips the lookup and leaves font empty. The lookup is not given err, so a
  // font that is not found does not turn into a failure of this record.
  if (font_index >= 0) f->font = Ref<_X_FONT>(_X_Func::FindFontStyle(viewer, font_index));
  return f;
}

// ---- Small records

Ref<_XLS_POS> _XLS_POS::New(void* app, int top_left_mode, int bottom_right_mode, int x1, int y1, int x2,
                            int y2, int* err) {
  Ref<_XLS_POS> p = Make<_XLS_POS>(app, err);
  if (!p) return p;
  // Modes are narrowed to 16 bits, while the coordinates keep their full width.
  p->top_left_mode = static_cast<int16_t>(top_left_mode);
  p->bottom_right_mode = static_cast<int16_t>(bottom_right_mode);
  p->x1 = x1;
  p->y1 = y1;
  p->x2 = x2;
  p->y2 = y2;
  return p;
}

Ref<_XLS_VALUERANGE> _XLS_VALUERANGE::New(void* app, double minimum, double maximum, double major_unit,
                                          double minor_unit, double cross_at, int flags, int* err) {
  Ref<_XLS_VALUERANGE> r = Make<_XLS_VALUERANGE>(app, err);
  if (!r) return r;
  r->flags = flags;
  // Each number is converted only if the scale is logarithmic and its own automatic bit is clear.
  // With flags 0x20, a minimum of 0 and a maximum of 3 become 1 and 1000; with 0x22 the maximum is
  // automatic and stays 3. The converted values replace the exponents while kLog stays set, so
  // passing these fields through New again would convert them twice.
  const bool log = flags & kLog;
  r->minimum = log && !(flags & kAutoMin) ? FromExponent(minimum) : minimum;
  r->maximum = log && !(flags & kAutoMax) ? FromExponent(maximum) : maximum;
  r->major_unit = log && !(flags & kAutoMajor) ? FromExponent(major_unit) : major_unit;
  r->minor_unit = log && !(flags & kAutoMinor) ? FromExponent(minor_unit) : minor_unit;
  r->cross_at = cross_at;
  return r;
}

Ref<_XLS_CATSERRANGE> _XLS_CATSERRANGE::New(void* app, int cross_at, int label_interval, int mark_interval,
                                            int flags, int* err) {
  Ref<_XLS_CATSERRANGE> r = Make<_XLS_CATSERRANGE>(app, err);
  if (!r) return r;
  r->cross_at = cross_at;
  r->label_interval = label_interval;
  r->mark_interval = mark_interval;
  // Flags 5, for example, set between and reverse and leave crosses_at_max clear.
  r->between = Bit(flags, 0);
  r->crosses_at_max = Bit(flags, 1);
  r->reverse = Bit(flags, 2);
  return r;
}

Ref<_XLS_AXCEXT> _XLS_AXCEXT::New(void* app, int category_min, int category_max, int major_unit,
                                  int major_unit_kind, int minor_unit, int minor_unit_kind,
                                  int base_unit_kind, int cross_date, int flags, int* err) {
  Ref<_XLS_AXCEXT> a = Make<_XLS_AXCEXT>(app, err);
  if (!a) return a;
  a->category_min = category_min;
  a->category_max = category_max;
  a->major_unit = major_unit;
  a->major_unit_kind = major_unit_kind;
  a->minor_unit = minor_unit;
  a->minor_unit_kind = minor_unit_kind;
  a->base_unit_kind = base_unit_kind;
  a->cross_date = cross_date;
  // The position in this table is the flag bit number, so reordering entries changes what each bit
  // means. Flags 0x11 set auto_min (bit 0) and date_axis (bit 4).
  uint8_t* bytes[] = {&a->auto_min,  &a->auto_max,  &a->auto_major, &a->auto_minor,
                      &a->date_axis, &a->auto_base, &a->auto_cross, &a->auto_date};
  // The loop bound must match the number of table entries.
  for (int i = 0; i < 8; ++i) *bytes[i] = Bit(flags, i);
  return a;
}

Ref<_XLS_TICK> _XLS_TICK::New(void* app, int major_mark, int minor_mark, int label_position,
                              int background_mode, int color, int flags, int rotation, int* err) {
  Ref<_XLS_TICK> t = Make<_XLS_TICK>(app, err);
  if (!t) return t;
  t->major_mark = static_cast<uint8_t>(major_mark);
  t->minor_mark = static_cast<uint8_t>(minor_mark);
  t->label_position = static_cast<uint8_t>(label_position);
  t->background_mode = static_cast<uint8_t>(background_mode);
  t->color = color;
  t->rotation = rotation;
  t->auto_color = Bit(flags, 0);
  t->auto_mode = Bit(flags, 1);
  // Three bits allow codes 0 to 7, more than the four the field describes, so readers must expect
  // the others. The default flags 0x23 give code 0 with auto_color, auto_mode and auto_rotate set.
  t->rotation_code = static_cast<uint8_t>((flags >> 2) & 7);
  t->auto_rotate = Bit(flags, 5);
  // Flags 0x4000 give reading order 1 and 0x8000 give 2; bits 6 to 13 are not kept.
  t->reading_order = static_cast<uint8_t>((flags >> 14) & 3);
  return t;
}

Ref<_XLS_3D> _XLS_3D::New(void* app, int rotation, int elevation, int distance, int height, int depth,
                          int gap, int flags, int* err) {
  Ref<_XLS_3D> d = Make<_XLS_3D>(app, err);
  if (!d) return d;
  d->rotation = rotation;
  d->elevation = elevation;
  d->distance = distance;
  d->height = height;
  d->depth = depth;
  d->gap = gap;
  d->perspective = Bit(flags, 0);
  d->cluster = Bit(flags, 1);
  d->auto_scaling = Bit(flags, 2);
  // Bit 3 is passed over, so the bit numbers do not run on from the line above. The default 0x15
  // sets perspective, auto_scaling and not_pie_chart.
  d->not_pie_chart = Bit(flags, 4);
  d->walls_2d = Bit(flags, 5);
  return d;
}

Ref<_XLS_ERRBAR> _XLS_ERRBAR::New(void* app, int kind, int source, int tee_top, double value, int value_count,
                                  int* err) {
  Ref<_XLS_ERRBAR> e = Make<_XLS_ERRBAR>(app, err);
  if (!e) return e;
  // Kind, source and tee_top keep their low eight bits and are not checked against the enums. The
  // value and its count are stored whatever the source is.
  e->kind = static_cast<uint8_t>(kind);
  e->source = static_cast<uint8_t>(source);
  e->tee_top = static_cast<uint8_t>(tee_top);
  e->value = value;
  e->value_count = value_count;
  return e;
}

Ref<_XLS_YMULTI> _XLS_YMULTI::New(void* app, int unit_id, int flags, double multiplier, int* err) {
  Ref<_XLS_YMULTI> y = Make<_XLS_YMULTI>(app, err);
  if (!y) return y;
  y->unit_id = unit_id;
  y->flags = flags;
  // The multiplier is stored as given and never derived from unit_id, so the caller has to supply
  // a matching pair.
  y->multiplier = multiplier;
  return y;
}

Ref<_XLS_SERFMT> _XLS_SERFMT::New(void* app, int flags, int* err) {
  Ref<_XLS_SERFMT> s = Make<_XLS_SERFMT>(app, err);
  if (s) s->flags = flags;
  return s;
}

Ref<_XLS_LABEL> _XLS_LABEL::New(void* app, int flags, int* err) {
  Ref<_XLS_LABEL> l = Make<_XLS_LABEL>(app, err);
  // The word is stored whole, so content flags can be combined: 17 asks for value and category.
  if (l) l->flags = flags;
  return l;
}

Ref<_XLS_OBJECTLINK> _XLS_OBJECTLINK::New(void* app, int linked_object, int series_index, int point_index,
                                          int* err) {
  Ref<_XLS_OBJECTLINK> o = Make<_XLS_OBJECTLINK>(app, err);
  if (!o) return o;
  // Both indexes are stored for every kind of target, including titles, and no range is checked.
  o->linked_object = linked_object;
  o->series_index = series_index;
  o->point_index = point_index;
  return o;
}

}  // namespace zq
