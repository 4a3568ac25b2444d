/*
 * Builds the nodes of a chart's tree, attaches their children and answers the lookups that drawing
 * makes. The New functions unpack flag words or copy plain fields; children arrive later through
 * setters, so a node can be queried half filled and the lookups test for null on the way. Axis
 * group queries go through FormatAt, which picks the chart group, and give null, false or a
 * neutral value when it is missing. Series resolve formatting by point in a sorted array, then
 * fall back to the whole-series format. The palette setters apply a stored format to the device
 * context, or an automatic colour. Order matters for children of a chart group, which must be
 * added first, and for fills handed to an area format.
 */
#include "chart/model/chart_nodes.h"

#include <algorithm>

#include "graphics/device/dc.h"

namespace zq {

namespace {
// Gives 0 or 1, so the byte fields filled from it can be tested or compared as plain flags. With
// flags 0x1D, bits 0, 2, 3 and 4 give 1 and bits 1 and 5 give 0.
uint8_t Bit(int flags, int bit) { return static_cast<uint8_t>((flags >> bit) & 1); }
}  // namespace

// The id is the array index, so the range test guards the write: ids 0 to 3 have a slot, and -1 or
// 4 leaves the links unchanged.
void ChartLinks::Add(_XLS_LINKED_DATA* link) {
  if (link && link->id >= 0 && link->id < static_cast<int>(links_.size()))
    links_[link->id] = Ref<_XLS_LINKED_DATA>(link);
}

// ---- Frames and bars

Ref<_XLS_FRAME> _XLS_FRAME::New(void* app, int frame_type, int flags, int* err) {
  Ref<_XLS_FRAME> f = Make<_XLS_FRAME>(app, err);
  // A null node goes straight back to the caller, with err as Make left it; the field writes below
  // need a real object. The other New functions follow the same pattern.
  if (!f) return f;
  f->frame_type = frame_type;
  f->auto_size = Bit(flags, 0);
  f->auto_position = Bit(flags, 1);
  return f;
}

void _XLS_FRAME::SetFillStyle(_FILL_STYLE* style) { fill = Ref<_FILL_STYLE>(style); }

void _XLS_FRAME::SetLinePalette(_DC* dc, _VIEWER* viewer, int auto_color, int* err) const {
  *err = ERR_OK;
  // An automatic line format counts as no format here, unlike in the drop bar's version, so its
  // own settings are passed over in favour of auto_color.
  if (line_format && !line_format->fAuto()) return line_format->SetPalette(dc, viewer, err);
  if (!dc) return;
  dc->SetSolidLineStyle(0);
  dc->SetSolidPalette(auto_color, 0);
}

void _XLS_FRAME::SetAreaPalette(_DC* dc, _VIEWER* viewer, int auto_color, int* err) const {
  *err = ERR_OK;
  // This test comes before the one for fill, so a frame that has a fill but no area format, or an
  // automatic one, is still painted in auto_color.
  if (!area_format || area_format->IsAuto()) {
    if (dc) dc->SetSolidPalette(auto_color, 0);
    return;
  }
  if (fill) return fill->SetFillPalette(dc, viewer, 0, err, nullptr);
  area_format->SetPalette(dc, viewer, err);
}

Ref<_XLS_DROPBAR> _XLS_DROPBAR::New(void* app, int gap_width, int* err) {
  Ref<_XLS_DROPBAR> b = Make<_XLS_DROPBAR>(app, err);
  if (b) b->gap_width = gap_width;
  return b;
}

// The bar has no fill of its own. The area format must be set before the fill, or the fill is
// dropped; a later SetAreaFormat replaces the holder and the fill kept in it.
void _XLS_DROPBAR::SetFillStyle(_FILL_STYLE* fill) {
  if (area_format) area_format->SetFillStyle(fill);
}

void _XLS_DROPBAR::SetLinePalette(_DC* dc, _VIEWER* viewer, int auto_color, int* err) const {
  *err = ERR_OK;
  // Any line format present is used, even an automatic one; auto_color serves only a bar without a
  // format.
  if (line_format) return line_format->SetPalette(dc, viewer, err);
  if (!dc) return;
  dc->SetSolidLineStyle(0);
  dc->SetSolidPalette(auto_color, 0);
}

void _XLS_DROPBAR::SetAreaPalette(_DC* dc, _VIEWER* viewer, int auto_color, int* err) const {
  *err = ERR_OK;
  if (area_format) return area_format->SetPalette(dc, viewer, err);
  if (dc) dc->SetSolidPalette(auto_color, 0);
}

// ---- Data formats

Ref<_XLS_DATA_FMT> _XLS_DATA_FMT::New(void* app, int point, int series, int number, int* err) {
  Ref<_XLS_DATA_FMT> f = Make<_XLS_DATA_FMT>(app, err);
  if (!f) return f;
  f->point_index = point;
  f->series_index = series;
  f->series_number = number;
  return f;
}

// As with drop bars, the fill lives in the area format, so SetAreaFormat has to come first.
void _XLS_DATA_FMT::SetFillStyle(_FILL_STYLE* fill) {
  if (area_format) area_format->SetFillStyle(fill);
}

// ---- Texts and legends

Ref<_XLS_TEXT> _XLS_TEXT::New(void* app, int default_text_id, int* err) {
  Ref<_XLS_TEXT> t = Make<_XLS_TEXT>(app, err);
  if (t) t->default_text_id = default_text_id;
  return t;
}

namespace {

/// A record's own box when it has a size, else its position record's corners.
template <class Node>
bool UseBox(Node& node) {
  // Both sizes must be nonzero for the own box to count: dx 50 with dy 0 still falls through to
  // the position record.
  if (node.dx != 0 && node.dy != 0) return true;
  if (!node.pos) return false;
  // The values are copied into the node and stay there, so this call changes the node. Once both
  // copied sizes are nonzero, later calls return at the first test and no longer look at the
  // position record.
  node.x = node.pos->x1;
  node.y = node.pos->y1;
  node.dx = node.pos->x2;
  node.dy = node.pos->y2;
  return true;
}

}  // namespace

bool _XLS_TEXT::UsePos() { return UseBox(*this); }

Ref<_XLS_LEGEND> _XLS_LEGEND::New(void* app, int placement, int x, int y, int dx, int dy, int spacing,
                                  int flags, int* err) {
  Ref<_XLS_LEGEND> l = Make<_XLS_LEGEND>(app, err);
  if (!l) return l;
  l->placement = static_cast<uint8_t>(placement);
  l->x = x;
  l->y = y;
  l->dx = dx;
  l->dy = dy;
  l->spacing = static_cast<uint8_t>(spacing);
  // Bit 1 has no field and is skipped. The default flags 0x1D set the three automatic fields and
  // vertical, and leave was_data_table 0.
  l->auto_position = Bit(flags, 0);
  l->auto_pos_x = Bit(flags, 2);
  l->auto_pos_y = Bit(flags, 3);
  l->vertical = Bit(flags, 4);
  l->was_data_table = Bit(flags, 5);
  return l;
}

bool _XLS_LEGEND::UsePos() { return UseBox(*this); }

Ref<_XLS_DAT> _XLS_DAT::New(void* app, int flags, int* err) {
  Ref<_XLS_DAT> d = Make<_XLS_DAT>(app, err);
  if (!d) return d;
  d->horizontal_borders = Bit(flags, 0);
  d->vertical_borders = Bit(flags, 1);
  d->outline_border = Bit(flags, 2);
  d->show_series_keys = Bit(flags, 3);
  return d;
}

// ---- Axes

Ref<_XLS_AXIS> _XLS_AXIS::New(void* app, int kind, int* err) {
  Ref<_XLS_AXIS> a = Make<_XLS_AXIS>(app, err);
  if (a) a->kind = kind;
  return a;
}

void _XLS_AXIS::SetLineFormat(int index, _XLS_LINE_FMT* format) {
  // The slot order must match the Line enum and the same list in LineFormat, or a format would be
  // read back as another line. A null format clears its slot.
  Ref<_XLS_LINE_FMT>* slots[] = {&axis_line, &major_grid, &minor_grid, &wall_line};
  if (index >= 0 && index < 4) *slots[index] = Ref<_XLS_LINE_FMT>(format);
}

_XLS_LINE_FMT* _XLS_AXIS::LineFormat(int index) const {
  const Ref<_XLS_LINE_FMT>* slots[] = {&axis_line, &major_grid, &minor_grid, &wall_line};
  return index >= 0 && index < 4 ? slots[index]->get() : nullptr;
}

// Only an existing axis line can hide the axis, by lacking the shown bit; an axis without one
// counts as shown.
bool _XLS_AXIS::ShowValue() const { return !axis_line || (axis_line->flags & _XLS_LINE_FMT::kAxisShown); }

bool _XLS_AXIS::ValuePosLow() const {
  if (!cat_ser_range) return true;
  const bool reverse = cat_ser_range->reverse;
  // Crossing at the maximum and reversing the axis each swap the end, so both together cancel out.
  // Neither set gives true, crosses_at_max alone gives false, reverse alone gives false, and both
  // give true.
  return cat_ser_range->crosses_at_max ? reverse : !reverse;
}

// ---- Chart groups

Ref<_XLS_CHARTFORMAT> _XLS_CHARTFORMAT::New(void* app, int draw_order, int flags, int* err) {
  Ref<_XLS_CHARTFORMAT> f = Make<_XLS_CHARTFORMAT>(app, err);
  if (!f) return f;
  f->draw_order = draw_order;
  f->varied = Bit(flags, 0);
  return f;
}

void _XLS_CHARTFORMAT::SetBopPopCustom(_BOPPOP_CUSTOM* c) { bop_pop_custom = Ref<_BOPPOP_CUSTOM>(c); }

void _XLS_CHARTFORMAT::SetLineFormat(int index, _XLS_LINE_FMT* format) {
  Ref<_XLS_LINE_FMT>* slots[] = {&drop_line, &high_low_line, &series_line, &leader_line};
  // Unlike an axis, a chart group keeps a line with an unknown index: -1 or 4 lands in other_line,
  // replacing what was there.
  Ref<_XLS_LINE_FMT>* slot = index >= 0 && index < 4 ? slots[index] : &other_line;
  *slot = Ref<_XLS_LINE_FMT>(format);
}

void _XLS_CHARTFORMAT::SetDropBar(int which, _XLS_DROPBAR* bar) {
  (which == 0 ? up_bar : down_bar) = Ref<_XLS_DROPBAR>(bar);
}

// ---- Axis groups

Ref<_XLS_AXIS_GROUP> _XLS_AXIS_GROUP::New(void* app, int index, int x, int y, int dx, int dy, int* err) {
  Ref<_XLS_AXIS_GROUP> g = Make<_XLS_AXIS_GROUP>(app, err);
  if (!g) return g;
  g->index = index;
  g->x = x;
  g->y = y;
  g->dx = dx;
  g->dy = dy;
  return g;
}

void _XLS_AXIS_GROUP::Construct(int*) {
  formats.SetApp(app());
  texts.SetApp(app());
}

void _XLS_AXIS_GROUP::SetAxis(int slot, _XLS_AXIS* axis) {
  switch (slot) {
    case kCategoryAxis:
      category_axis = Ref<_XLS_AXIS>(axis);
      break;
    case kValueAxis:
      value_axis = Ref<_XLS_AXIS>(axis);
      break;
    case kSeriesAxis:
      series_axis = Ref<_XLS_AXIS>(axis);
      break;
    default:
      break;
  }
}

_XLS_CHARTFORMAT* _XLS_AXIS_GROUP::FormatAt(int i) const {
  // A negative index means the current selection, which starts at 0. An index without an entry
  // yields null, which the queries below turn into their neutral answer.
  const Ref<_XLS_CHARTFORMAT>* f = formats.At(i < 0 ? current_ : i);
  return f ? f->get() : nullptr;
}

void _XLS_AXIS_GROUP::SetLegend(_XLS_LEGEND* legend, int i) {
  // The legend is dropped when the group does not exist yet, so AddFormat has to come before this
  // call.
  if (_XLS_CHARTFORMAT* f = FormatAt(i)) f->SetLegend(legend);
}

void _XLS_AXIS_GROUP::Set3D(_XLS_3D* three_d, int i) {
  if (_XLS_CHARTFORMAT* f = FormatAt(i)) f->Set3D(three_d);
}

int _XLS_AXIS_GROUP::Zorder(int i) const {
  const _XLS_CHARTFORMAT* f = FormatAt(i);
  // -1 is also the default draw order, so it does not prove that the group is missing.
  return f ? f->draw_order : -1;
}

_XLS_CHART_TYPE* _XLS_AXIS_GROUP::ChartType(int i) const {
  const _XLS_CHARTFORMAT* f = FormatAt(i);
  return f ? f->type.get() : nullptr;
}

int _XLS_AXIS_GROUP::ChartTypeID(int i) const {
  const _XLS_CHARTFORMAT* f = FormatAt(i);
  // A missing group and a group without a type give the same answer.
  return f ? f->TypeID() : CHART_TYPE_NONE;
}

_XLS_LEGEND* _XLS_AXIS_GROUP::Legend(int i) const {
  const _XLS_CHARTFORMAT* f = FormatAt(i);
  return f ? f->legend.get() : nullptr;
}

_XLS_DATA_FMT* _XLS_AXIS_GROUP::DataFormat(int i) const {
  const _XLS_CHARTFORMAT* f = FormatAt(i);
  return f ? f->data_format.get() : nullptr;
}

_BOPPOP_CUSTOM* _XLS_AXIS_GROUP::BopPopCustom(int i) const {
  const _XLS_CHARTFORMAT* f = FormatAt(i);
  return f ? f->bop_pop_custom.get() : nullptr;
}

_XLS_3D* _XLS_AXIS_GROUP::_3D(int i) const {
  const _XLS_CHARTFORMAT* f = FormatAt(i);
  return f ? f->three_d.get() : nullptr;
}

// The 3D record's presence alone decides; its contents are not looked at.
bool _XLS_AXIS_GROUP::Is3D(int i) const { return _3D(i) != nullptr; }

bool _XLS_AXIS_GROUP::IsVaried(int i) const {
  const _XLS_CHARTFORMAT* f = FormatAt(i);
  return f && f->varied;
}

_XLS_LINE_FMT* _XLS_AXIS_GROUP::SeriesLine(int i) const {
  const _XLS_CHARTFORMAT* f = FormatAt(i);
  return f ? f->series_line.get() : nullptr;
}

_XLS_LINE_FMT* _XLS_AXIS_GROUP::DropLine(int i) const {
  const _XLS_CHARTFORMAT* f = FormatAt(i);
  return f ? f->drop_line.get() : nullptr;
}

_XLS_LINE_FMT* _XLS_AXIS_GROUP::HighLowLine(int i) const {
  const _XLS_CHARTFORMAT* f = FormatAt(i);
  return f ? f->high_low_line.get() : nullptr;
}

_XLS_LINE_FMT* _XLS_AXIS_GROUP::LeaderLine(int i) const {
  const _XLS_CHARTFORMAT* f = FormatAt(i);
  return f ? f->leader_line.get() : nullptr;
}

_XLS_DROPBAR* _XLS_AXIS_GROUP::UpDropBar(int i) const {
  const _XLS_CHARTFORMAT* f = FormatAt(i);
  return f ? f->up_bar.get() : nullptr;
}

_XLS_DROPBAR* _XLS_AXIS_GROUP::DownDropBar(int i) const {
  const _XLS_CHARTFORMAT* f = FormatAt(i);
  return f ? f->down_bar.get() : nullptr;
}

bool _XLS_AXIS_GROUP::IsDropBar(int i) const { return UpDropBar(i) && DownDropBar(i); }

bool _XLS_AXIS_GROUP::_3DBubbles(int i) const {
  const _XLS_DATA_FMT* f = DataFormat(i);
  return f && f->ser_fmt && (f->ser_fmt->flags & _XLS_SERFMT::k3DBubbles);
}

int _XLS_AXIS_GROUP::ValueType(int i) const {
  const _XLS_CHART_TYPE* t = ChartType(i);
  return t ? t->ValueType() : CHART_VALUE_PLAIN;
}

bool _XLS_AXIS_GROUP::RotateChartType(int i) const {
  const _XLS_CHART_TYPE* t = ChartType(i);
  // The type test must stay first: it is what makes the cast to _XLS_BAR valid.
  return t && t->Type() == CHART_TYPE_BAR && static_cast<const _XLS_BAR*>(t)->transposed;
}

// ---- Series

void _X_DataFmt_Array::Add(_XLS_DATA_FMT* format, int* err) {
  *err = ERR_OK;
  if (!format) return;
  const int point = format->point_index;
  // The binary search needs formats in ascending point order without null entries. The array is
  // public, so code that writes to it directly, or changes the point_index of a stored format,
  // must keep that order.
  auto at = std::lower_bound(formats.begin(), formats.end(), point,
                             [](const Ref<_XLS_DATA_FMT>& f, int p) { return f->point_index < p; });
  // With points 0, 2 and 5 held, adding 2 finds its equal and replaces it, so a point occurs once
  // and the count stays 3.
  if (at != formats.end() && (*at)->point_index == point) {
    *at = Ref<_XLS_DATA_FMT>(format);
    return;
  }
  // Adding 3 to points 0, 2 and 5 stops at the entry for 5, so the new format goes in at index 2
  // and the order holds. A point above all others is inserted at the end.
  formats.Insert(static_cast<int>(at - formats.begin()), Ref<_XLS_DATA_FMT>(format), err);
}

_XLS_DATA_FMT* _X_DataFmt_Array::Find(int point) const {
  auto at = std::lower_bound(formats.begin(), formats.end(), point,
                             [](const Ref<_XLS_DATA_FMT>& f, int p) { return f->point_index < p; });
  // The search stops at the first point not below the wanted one, so equality must still be
  // checked: looking for 3 among 0, 2 and 5 stops at 5 and gives null.
  return at != formats.end() && (*at)->point_index == point ? at->get() : nullptr;
}

Ref<_XLS_SERIES> _XLS_SERIES::New(void* app, int category_type, int value_type, int category_count,
                                  int value_count, int bubble_type, int bubble_count, int* err) {
  Ref<_XLS_SERIES> s = Make<_XLS_SERIES>(app, err);
  if (!s) return s;
  s->category_type = category_type;
  s->value_type = value_type;
  s->category_count = category_count;
  s->value_count = value_count;
  s->bubble_type = bubble_type;
  s->bubble_count = bubble_count;
  return s;
}

// SetDataFormat and DataFormat use point_formats without a null test, so a series needs this array
// from the start.
void _XLS_SERIES::Construct(int* err) { point_formats = _X_DataFmt_Array::New(app(), err); }

void _XLS_SERIES::SetDataFormat(_XLS_DATA_FMT* format, int* err) {
  *err = ERR_OK;
  if (!format) return;
  // The whole-series format is kept out of the sorted array, so Find deals with real points only.
  if (format->point_index == -1) {
    data_format = Ref<_XLS_DATA_FMT>(format);
    return;
  }
  point_formats->Add(format, err);
}

_XLS_DATA_FMT* _XLS_SERIES::DataFormat(int point) const {
  // The fallback works on whole formats, not on single fields. A point format without a line
  // format makes LineFormat return null even if the series format has one; the same goes for
  // AreaFormat.
  if (point != -1)
    if (_XLS_DATA_FMT* own = point_formats->Find(point)) return own;
  return data_format.get();
}

_XLS_LINE_FMT* _XLS_SERIES::LineFormat(int point) const {
  const _XLS_DATA_FMT* f = DataFormat(point);
  return f ? f->line_format.get() : nullptr;
}

_XLS_AREA_FMT* _XLS_SERIES::AreaFormat(int point) const {
  const _XLS_DATA_FMT* f = DataFormat(point);
  return f ? f->area_format.get() : nullptr;
}

void _XLS_SERIES::SetDataFmtArray(_X_DataFmt_Array* holder) {
  // Ignoring null keeps point_formats usable. The holder is shared, not copied, so a later
  // SetDataFormat for a point on this series shows in every series that holds the same array.
  if (holder) point_formats = Ref<_X_DataFmt_Array>(holder);
}

}  // namespace zq
