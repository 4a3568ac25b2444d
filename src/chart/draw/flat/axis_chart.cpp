/*
 * Lays out and paints charts that have one category axis and one value axis. CalcPosition settles
 * everything measured (categories, value ranges, label room, data table, inner rectangle);
 * DrawAxisFrame then paints the frame and gridlines of the primary group, and DrawAxis paints the
 * series, ticks and labels group by group. The steps communicate through members and the shared
 * context: the scale, the text format and a single work path are reloaded for each use, so a
 * position is valid only after the current group's orientation and ranges have been loaded. Errors
 * travel through `err`, and later steps are skipped once it is set.
 */
#include "chart/draw/flat/axis_chart.h"

#include <algorithm>
#include <cmath>

#include "chart/draw/flat/area_chart.h"
#include "chart/draw/flat/bar_chart.h"
#include "chart/draw/flat/line_chart.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/geometry/path.h"
#include "sheet/format/cell_text.h"

namespace zq {
namespace {

constexpr int kMajorTickTwips = 70;
constexpr int kMinorTickTwips = 50;
constexpr int kLabelGapTwips = 150;
constexpr int kTableRowTwips = 270;
// Added to the measured text before the conversion to chart units, unlike the twip lengths above,
// which go through cx_.Twips.
constexpr int kLabelSpacing = 40;  // document units around an axis's labels
// Bounds the loops over minor values, so a minor unit that is tiny against the range cannot
// produce an endless run of marks or gridlines.
constexpr int kMaxMinorTicks = 200;
constexpr int kMaxMajorGridLines = 20;
// Widths of the legend keys each type adds (percent of the item height): line with marker, box.
constexpr int kLineKeyWidth = 140, kBoxKeyWidth = 80;

bool IsHorizontalSide(int side) { return side == CHART_SIDE_TOP || side == CHART_SIDE_BOTTOM; }

}  // namespace

// The type is checked before anything is allocated. type_id_ is set only after Construct has
// succeeded; it selects the legend strings, while the series painters are chosen by each group's
// own format.
Owned<_CHART_DRAW_Hcy> _2D_CHART_DRAW::New(void* app, int chart_type_id, int* err) {
  if (chart_type_id != CHART_TYPE_LINE && chart_type_id != CHART_TYPE_BAR && chart_type_id != CHART_TYPE_AREA)
    return Fail(err, ERR_FAILED, Owned<_CHART_DRAW_Hcy>());
  Owned<_2D_CHART_DRAW> drawer = Make<_2D_CHART_DRAW>(app, err);
  if (*err) return nullptr;
  drawer->Construct(err);
  if (*err) return nullptr;
  drawer->type_id_ = chart_type_id;
  return Owned<_CHART_DRAW_Hcy>(std::move(drawer));
}

// Null when there are no categories or they are not of the text kind; the category tick, label and
// gridline methods then draw nothing.
_CATEGORY_TEXT_VALUES* _2D_CHART_DRAW::Categories() const {
  _CATEGORY_VALUES* c = cx_.categories.get();
  return c && c->Type() == _CATEGORY_VALUES::kTexts ? static_cast<_CATEGORY_TEXT_VALUES*>(c) : nullptr;
}

int _2D_CHART_DRAW::ValuePos(double value) const {
  // With a length of 200, a scale offset of 50 stays 50 for horizontal bars and becomes 150 on a
  // vertical axis. The subtraction is done in 64 bits because a value far off the scale may give
  // an offset near the limits of int.
  const int p = cx_.scale.ValuePos(value, value_length_);
  // Larger values lie higher on a vertical axis, that is at smaller offsets from its top.
  return horizontal_ ? p : ClampToInt(int64_t{value_length_} - p);
}

// Positions are fractions of the axis: 0.25 on a length of 300 gives 75. The length follows
// horizontal_, so the flag must be right for the current group.
int _2D_CHART_DRAW::CategoryPos(double pos) const { return ToCoord(CategoryLength() * pos); }

// ---- Layout

void _2D_CHART_DRAW::CalcPosition(int* err) {
  // The order matters: value ranges come before the plot area because Calc_AxisArea measures the
  // label of the calculated maximum, and the title and legend are placed before the plot area is
  // settled.
  _XLS_CHART* chart = cx_.chart;
  chart->CalcPosition(err);
  if (*err) return;
  cx_.secondary = chart->secondary_group.get();
  TakeCategories(err);
  // The keys that the chart groups will add: a line with its marker is the widest.
  cx_.legend_key_width = kBoxKeyWidth;
  // One line format in either group is enough to widen the keys for the whole legend; a chart
  // without a secondary group passes null here, which the inner condition skips.
  for (const _XLS_AXIS_GROUP* group : {cx_.primary, cx_.secondary})
    for (int i = 0; group && i < group->FormatCount(); ++i)
      if (group->ChartTypeID(i) == CHART_TYPE_LINE) cx_.legend_key_width = kLineKeyWidth;
  if (!*err) MakeLegendString(err);
  if (!*err) CalcValueRange(err);
  if (!*err) Calc_TitleArea(nullptr, err);
  if (!*err) Calc_LegendArea(nullptr, err);
  if (!*err) Calc_SafePlotArea(err);
  if (!*err) CalcPlotArea(err);
}

void _2D_CHART_DRAW::TakeCategories(int* err) {
  _XLS_CHART* chart = cx_.chart;
  _CATEGORY_VALUES* kept = CategoryValuesOf(*chart);
  // Text categories already kept on the chart are used again, which spares building them at each
  // layout.
  if (kept && kept->Type() == _CATEGORY_VALUES::kTexts) {
    cx_.categories = Ref<_CATEGORY_VALUES>(kept);
  } else {
    cx_.categories = _CATEGORY_VALUES::New(app(), cx_.viewer, cx_.sheet, chart, false, err);
    if (*err) return;
    // New categories are kept only when complete and when the chart holds none, so a partial set
    // is not reused later and kept values of another kind are not replaced.
    if (cx_.categories->complete && !kept) chart->category_values = cx_.categories;
  }
  // The strings belong to this drawing context, so they are made even when the categories
  // themselves were reused.
  cx_.categories->MakeCategoryStrings(cx_.viewer, &cx_.category_strings, err);
}

void _2D_CHART_DRAW::MakeLegendString(int* err) {
  // Follows the primary chart type alone, also when the chart mixes types. New admits three ids,
  // so the default case is area.
  switch (type_id_) {
    case CHART_TYPE_BAR:
      return _2D_BAR_DRAW::MakeLegendString(*this, err);
    case CHART_TYPE_LINE:
      return _2D_LINE_DRAW::MakeLegendString(*this, err);
    default:
      return _2D_AREA_DRAW::MakeLegendString(*this, err);
  }
}

// Decides whether the two groups have separate scales or a common one. They are separate only when
// both value axes are shown; otherwise one range is calculated from the primary axis and handed to
// the secondary, so that both groups are measured against the one axis a reader can see.
void _2D_CHART_DRAW::CalcValueRange(int* err) {
  *err = ERR_OK;
  _XLS_AXIS_GROUP* primary = cx_.primary;
  _XLS_AXIS* value = ValueAxisOf(primary, err);
  if (*err) return;
  _XLS_AXIS_GROUP* secondary = cx_.secondary;
  _XLS_AXIS* second = secondary ? secondary->value_axis.get() : nullptr;
  if (second) {
    if (value->ShowValue() && second->ShowValue()) {
      // Both axes shown: each group has its own scale.
      ValueAxisOf(secondary, err);
      if (*err) return;
      ValueRange_Calc(value->value_range.get(), primary);
      ValueRange_Calc(second->value_range.get(), secondary);
      return;
    }
    // With the primary axis hidden, the visible secondary axis dictates the scale, so its range is
    // taken over before the calculation below.
    if (!value->ShowValue() && second->value_range) value->SetValueRange(second->value_range.get());
  }
  _XLS_VALUERANGE* range = value->value_range.get();
  // A logarithmic range needs its scale values prepared before ValueRange_Calc runs.
  if (range->Has(_XLS_VALUERANGE::kLog)) cx_.values->MakeScaleValue(err);
  if (*err) return;
  ValueRange_Calc(range, primary);
  if (second) second->SetValueRange(range);
}

void _2D_CHART_DRAW::CalcPlotArea(int* err) {
  *err = ERR_OK;
  const _XLS_AXIS_GROUP* primary = cx_.primary;
  outer_ = cx_.PlotPosition();
  // A group with a stored size keeps its box as it is, and no room is taken off for labels.
  // Otherwise the label room of both groups is deducted from the layout box first.
  if (primary->dx > 0 && primary->dy > 0) {
    inner_ = cx_.FrameBox(primary->x, primary->y, primary->dx, primary->dy);
  } else {
    Calc_AxisArea(cx_.primary, err);
    if (!*err && cx_.secondary) Calc_AxisArea(cx_.secondary, err);
    if (*err) return;
    inner_ = cx_.LayoutBox();
  }
  // The table may shift, narrow or lower inner_, so plot_box and value_length_ are taken only
  // afterwards; read earlier, they would describe a plot area that is no longer drawn.
  CalcDataTableArea(primary->ChartType(0), err);
  cx_.plot_box = inner_;
  // Provisional, from the first format of the primary group; DrawGroup sets both again for each
  // format it paints.
  horizontal_ = primary->RotateChartType(0);
  value_length_ = horizontal_ ? inner_.width : inner_.height;
}

void _2D_CHART_DRAW::AxisTextStyle(const _XLS_AXIS& axis) {
  ChartTextFormat& f = cx_.text_format;
  // The format is shared by all text of the chart, so it is reset in full first; otherwise
  // alignment left by the previous axis would carry over. Callers set the alignment they need
  // after this call.
  f = ChartTextFormat();
  f.shrink_to_fit = false;
  f.number_format = axis.number_format;
  f.font_index = axis.font_index;
}

void _2D_CHART_DRAW::Calc_AxisArea(_XLS_AXIS_GROUP* group, int* err) {
  *err = ERR_OK;
  const ChartRect& f = cx_.frame;
  const bool percent = cx_.values->Type() == CHART_VALUE_PERCENT;
  // Each axis with visible labels takes its own strip off the layout box, so calls for the primary
  // and the secondary group add up.
  for (const _XLS_AXIS* axis : {group->value_axis.get(), group->category_axis.get()}) {
    if (!axis || !axis->ShowValue() || axis->label_side == CHART_SIDE_NONE) continue;
    AxisTextStyle(*axis);
    int w = 0, h = 0;
    if (axis == group->value_axis.get()) {
      if (!axis->value_range) continue;
      // The calculated maximum stands in for all value labels; the other labels are not measured.
      FormatValue(axis->value_range->calc_maximum, percent, err);
      if (!*err) MeasureText(cx_.formatter->Units(), &w, &h, err);
    } else if (_CATEGORY_TEXT_VALUES* categories = Categories()) {
      int length = 0;
      // One measurement is enough here: the longest category string stands for the rest.
      const _X_STRING* longest = categories->MacString(&length);
      if (longest) MeasureText(longest->Text(), &w, &h, err);
    }
    if (*err) return;
    // Converts document units to fractions of the frame: a text 60 wide plus 40 spacing in a frame
    // 500 wide takes 100/500, a fifth of kChartUnits.
    const int W = MulDiv(w + kLabelSpacing, kChartUnits, f.width),
              H = MulDiv(h + kLabelSpacing, kChartUnits, f.height);
    if (IsHorizontalSide(axis->axis_side)) {
      // The box shrinks whichever side the axis is on, but its origin moves only for labels at the
      // top or left; labels at the bottom or right take their room from the far end.
      cx_.layout_height -= H;
      if (axis->label_side == CHART_SIDE_TOP) cx_.layout_y += H;
    } else {
      cx_.layout_width -= W;
      if (axis->label_side == CHART_SIDE_LEFT) cx_.layout_x += W;
    }
  }
}

// Places the data table and adapts inner_ to it, so inner_ must be set before the call. The
// results are cleared first, which leaves a chart without a table, or without series, with no
// trace of an earlier layout.
void _2D_CHART_DRAW::CalcDataTableArea(const _XLS_CHART_TYPE* type, int* err) {
  *err = ERR_OK;
  cx_.data_table = ChartRect();
  cx_.key_column_width = cx_.header_row_height = 0;
  cx_.data_table_shown = table_shown_ = table_replaces_axis_ = false;
  _XLS_DAT* dat = cx_.chart->dat.get();
  if (!dat || cx_.values->SeriesCount() == 0) return;
  cx_.data_table_shown = table_shown_ = true;
  // Each table column stands for one category, so categories occupy slots rather than lie on the
  // edges of the plot area. DrawAxisFrame keeps this setting through table_shown_.
  cx_.between = true;
  // Transposed bars keep their category axis, as their categories run vertically and cannot line
  // up with table columns.
  table_replaces_axis_ =
      !(type && type->Type() == CHART_TYPE_BAR && static_cast<const _XLS_BAR*>(type)->transposed);
  const int r = cx_.Twips(kTableRowTwips);
  ChartRect& t = cx_.data_table;
  const int outer_bottom = outer_.y + outer_.height;
  // One row per series and one more, but at most half the outer height: with rows of 20 and 4
  // series the table wants 100, and an outer height of 150 limits it to 75. The product is taken
  // in 64 bits against overflow.
  t.height = std::min(ClampToInt(int64_t{r} * (cx_.values->SeriesCount() + 1)), outer_.height / 2);
  t.y = outer_bottom - t.height;
  t.x = outer_.x;
  t.width = outer_.width;
  _XLS_LEGEND* legend = dat->legend.get();
  // The key column takes the legend's box, stored in the record itself or in its position record.
  if (legend && legend->UsePos()) {
    // Negative stored sizes count as zero, so the key column never gets a negative width.
    const int wk = std::max(ChartUnits(cx_.frame.width, legend->dx), 0);
    const int hk = std::max(ChartUnits(cx_.frame.height, legend->dy), 0);
    t.x = ChartUnits(cx_.frame.width, legend->x);
    t.height = hk + r;
    t.y = outer_bottom - t.height;
    t.width = inner_.width + wk;
    cx_.key_column_width = wk;
    cx_.header_row_height = r;
  } else {
    SetTextStyle(legend ? legend->text.get() : nullptr, err);
    if (!*err) CalcMacLegendItem(120, dat->show_series_keys, err);
    if (*err) return;
    const int wi = cx_.legend_item_width;
    const int room = std::max(inner_.x - outer_.x, 0);
    // Makes room for the key column left of the plot while the plot's right edge stays put. With
    // inner_.x at 60, outer_.x at 20 and keys 70 wide, the room is 40, so the plot moves right by
    // 30 and narrows by 30; the table then starts at 90 - 70 = 20, the outer edge.
    if (room < wi) {
      inner_.x += wi - room;
      inner_.width -= wi - room;
    }
    t.x = inner_.x - wi;
    cx_.key_column_width = wi;
    cx_.header_row_height = r;
    t.height += r;
    t.y = outer_bottom - t.height;
    t.width = inner_.width + wi;
    // The plot gives way when plot and table do not fit together, but keeps at least half of the
    // outer height: 400 outside and a table of 150 leave 250.
    if (outer_.height < t.height + inner_.height)
      inner_.height = std::max(outer_.height - t.height, outer_.height / 2);
  }
  if (table_replaces_axis_) {
    // The header row stands where the category labels would.
    const int old_header = cx_.header_row_height;
    // Replaces the position counted from the bottom edge: the table now hangs directly from the
    // lower edge of the plot, where its columns meet their categories.
    t.y = inner_.y + inner_.height;
    cx_.header_row_height = r;
    t.height += r - old_header;
  }
}

// Loads the group's range into the shared scale that ValuePos reads, so it must succeed before any
// position of the group is computed.
bool _2D_CHART_DRAW::SetValueRange_2D(_XLS_AXIS_GROUP* group) {
  const _XLS_AXIS* axis = group ? group->value_axis.get() : nullptr;
  if (!axis || !axis->value_range) return false;
  cx_.scale.SetValueRange(*axis->value_range, cx_.values->Type());
  return true;
}

// Needs horizontal_ to be set already, because the direction depends on it. With 5 categories on
// horizontal bars and no reversal, categories_reversed_ is true and PointAt(0) is 4, so the last
// category lands in the top slot. No points gives last_category_ = -1 and a category count of 0.
bool _2D_CHART_DRAW::SetCategoryRange_2D(_XLS_AXIS_GROUP* group) {
  const _XLS_AXIS* axis = group ? group->category_axis.get() : nullptr;
  if (!axis) return false;
  last_category_ = (Categories() ? Categories()->PointCount() : cx_.values->PointCount()) - 1;
  // Horizontal bars list the first category at the bottom.
  categories_reversed_ = axis->CategoryReverse() != horizontal_;
  return true;
}

// ---- Stage 1: frame and gridlines

void _2D_CHART_DRAW::DrawAxisFrame(_DC* dc, int* step, int* err) {
  *err = ERR_OK;
  const ChartRect& f = cx_.frame;
  const int x = f.x + inner_.x, y = f.y + inner_.y;
  if (!dc->TestClip(x, y, inner_.width, inner_.height)) return;
  // Set again because drawing a group changes the flag to that group's orientation, while the
  // frame and gridlines follow the primary group.
  horizontal_ = cx_.primary->RotateChartType(0);
  if (cx_.primary->frame) {
    DrawFrame(cx_.primary->frame.get(), false, false, x, y, inner_.width, inner_.height, -1, -1, dc, err);
    if (*err) return;
    ++*step;
  }
  if (!SetValueRange_2D(cx_.primary)) return;
  if (const _XLS_AXIS* value = cx_.primary->value_axis.get()) DrawValueGridLines(*value, dc, err);
  if (*err) return;
  const _XLS_AXIS* category = cx_.primary->category_axis.get();
  // Stage 2 reads this flag for category positions and does not set it again, so the primary axis
  // decides it for the secondary group too.
  cx_.between = table_shown_ || (category && category->cat_ser_range && category->cat_ser_range->between);
  if (category && SetCategoryRange_2D(cx_.primary)) CategoryGridLines(*category, dc, err);
}

// ---- Stage 2: series and axes of each chart group

void _2D_CHART_DRAW::DrawAxis(_DC* dc, int* step, int* err) {
  *err = ERR_OK;
  const ChartRect& f = cx_.frame;
  if (!dc->TestClip(f.x + inner_.x, f.y + inner_.y, inner_.width, inner_.height)) return;
  for (int i = 0; i < cx_.primary->FormatCount() && !*err; ++i) DrawGroup(cx_.primary, i, dc, step, err);
  // The secondary group comes second and so is painted over the primary one.
  for (int i = 0; cx_.secondary && i < cx_.secondary->FormatCount() && !*err; ++i)
    DrawGroup(cx_.secondary, i, dc, step, err);
}

void _2D_CHART_DRAW::DrawGroup(_XLS_AXIS_GROUP* group, int format, _DC* dc, int* step, int* err) {
  *err = ERR_OK;
  if (!group->ChartType(format)) return;
  // Orientation comes first: the category range, ValuePos and AddCross all depend on it. group_
  // tells BarBase whose crossing applies.
  horizontal_ = group->RotateChartType(format);
  value_length_ = horizontal_ ? inner_.width : inner_.height;
  group_ = group;
  if (!SetValueRange_2D(group) || !SetCategoryRange_2D(group)) return;
  cx_.current_group = group->Zorder(format);
  const ChartRect& f = cx_.frame;
  const int clip = dc->InsertClip(f.x + inner_.x, f.y + inner_.y, inner_.width, inner_.height, err);
  if (*err) return;
  DrawSeries(group, format, dc, step, err);
  // Released before the axes, since tick marks and labels may lie outside the plot area and would
  // be cut off, and released even when the series failed, so that the clip does not outlive this
  // call.
  dc->ReleaseClip(clip);
  if (!*err) DrawAxisValue(group, dc, step, err);
  if (!*err) DrawAxisCategory(group, dc, step, err);
}

double _2D_CHART_DRAW::BarBase() const {
  const ValueScale& s = cx_.scale;
  // A logarithmic scale starts its bars at the base value, wherever the category axis crosses.
  if (s.logarithmic) return s.base_value;
  // A secondary group whose category axis is hidden has no crossing of its own to show: its
  // bars keep to the base value rather than hang from a crossing nobody sees.
  const _XLS_AXIS* category = group_ ? group_->category_axis.get() : nullptr;
  if (group_ && group_->index != 0 && !(category && category->ShowValue())) return s.base_value;
  return s.cross_pos;
}

void _2D_CHART_DRAW::DrawSeries(_XLS_AXIS_GROUP* group, int format, _DC* dc, int* step, int* err) {
  // The painter is a temporary that borrows this drawer, so what it collects about its series
  // lasts for one format only.
  switch (group->ChartTypeID(format)) {
    case CHART_TYPE_BAR:
      return _2D_BAR_DRAW(*this).DrawAxisChart(group, format, dc, step, err);
    case CHART_TYPE_LINE:
      return _2D_LINE_DRAW(*this).DrawAxisChart(group, format, dc, step, err);
    case CHART_TYPE_AREA:
      return _2D_AREA_DRAW(*this).DrawAxisChart(group, format, dc, step, err);
    default:
      *err = ERR_OK;  // other types are not drawn on axes
  }
}

// ---- Paths across and along the axes

void _2D_CHART_DRAW::AddCross(bool value_axis, int along, int from, int to, int* err) {
  const ChartRect& f = cx_.frame;
  // Offsets along the value axis run vertically unless bars are horizontal; the category axis
  // runs the other way.
  const bool vertical_along = value_axis != horizontal_;
  // For columns, a mark on the value axis is a horizontal segment at y = along, and one on the
  // category axis a vertical segment at x = along. Horizontal bars swap the two, which is what the
  // comparison with horizontal_ expresses.
  _PATH* path = cx_.path.get();
  if (vertical_along) {
    path->MoveTo(f.x + inner_.x + from, f.y + inner_.y + along, err);
    path->LineTo(f.x + inner_.x + to, f.y + inner_.y + along, err);
  } else {
    path->MoveTo(f.x + inner_.x + along, f.y + inner_.y + from, err);
    path->LineTo(f.x + inner_.x + along, f.y + inner_.y + to, err);
  }
}

void _2D_CHART_DRAW::AddTicks(bool value_axis, int mark, bool forward, int line, int length, const int* at,
                              int count, int* err) {
  if (mark == _XLS_TICK::kMarkNone) return;
  // With the line at 0 and a length of 5, a forward mark spans 0 to 5, a backward one 0 to -5, and
  // a crossing one -5 to 5 whatever `forward` says.
  int from = line, to = line + (forward ? length : -length);
  if (mark == _XLS_TICK::kMarkCross) from = line - length, to = line + length;
  for (int i = 0; i < count && !*err; ++i) AddCross(value_axis, at[i], from, to, err);
}

void _2D_CHART_DRAW::StrokePath(_DC* dc, int* err) {
  // The path is emptied even after an error or when nothing was drawn, so its segments cannot turn
  // up in the next stroke with another line style.
  if (!*err && cx_.path->Length() > 0) dc->DrawLine(cx_.path.get(), 0, 0, err, 1);
  cx_.path->RemoveAllItem();
}

// ---- The value axis

void _2D_CHART_DRAW::DrawAxisValue(_XLS_AXIS_GROUP* group, _DC* dc, int* step, int* err) {
  *err = ERR_OK;
  const _XLS_AXIS* axis = group->value_axis.get();
  if (!axis || !axis->ShowValue()) return;
  // An axis without a visible line returns from here without error, so its labels are still drawn.
  DrawTickLines(*axis, dc, step, err);
  if (!*err) DrawTickLabels(*axis, dc, err);
}

void _2D_CHART_DRAW::DrawTickLines(const _XLS_AXIS& axis, _DC* dc, int* step, int* err) {
  *err = ERR_OK;
  const _XLS_LINE_FMT* line = axis.axis_line.get();
  // The marks share the line's style, so without a line they are left out too.
  if (NullLine(line, false)) return;
  SetLinePalette(dc, line, 0, err);
  if (*err) return;
  const ValueScale& s = cx_.scale;
  // The axis line lies on the inner edge of its side; offsets across it run from the left or top.
  const int across = horizontal_ ? inner_.height : inner_.width;
  const bool far_side = axis.axis_side == CHART_SIDE_RIGHT || axis.axis_side == CHART_SIDE_BOTTOM;
  const int at_line = far_side ? across : 0;
  const bool into_plot = !far_side;  // from the near edge the plot lies at larger offsets
  const _XLS_TICK* tick = axis.tick.get();
  cx_.path->RemoveAllItem();
  int positions[kMaxMinorTicks];
  int n = 0;
  for (int i = 0; i < s.MajorTickCount(); ++i) positions[n++] = ValuePos(s.MajorValue(i));
  const int major = tick ? tick->major_mark : int{_XLS_TICK::kMarkInside};
  // Inside marks point into the plot area, outside ones away from it.
  AddTicks(true, major, major == _XLS_TICK::kMarkInside ? into_plot : !into_plot, at_line,
           cx_.Twips(kMajorTickTwips), positions, n, err);
  // Minor marks need a tick record and a linear scale. A minimum of 0, a maximum of 10 and a minor
  // unit of 2 give 0, 2, 4, 6 and 8; each value is multiplied out rather than summed, so rounding
  // errors do not build up.
  if (tick && !s.logarithmic && s.range != 0 && s.minor_unit > 0) {
    n = 0;
    for (int j = 0; j < kMaxMinorTicks; ++j) {
      const double v = s.minimum + j * s.minor_unit;
      if (v >= s.maximum) break;
      positions[n++] = ValuePos(v);
    }
    AddTicks(true, tick->minor_mark, tick->minor_mark == _XLS_TICK::kMarkInside ? into_plot : !into_plot,
             at_line, cx_.Twips(kMinorTickTwips), positions, n, err);
  }
  // The axis line itself is a segment across the category axis, hence `false`: it stands at
  // at_line and runs the full value length.
  AddCross(false, at_line, 0, value_length_, err);
  StrokePath(dc, err);
  if (!*err) ++*step;
}

void _2D_CHART_DRAW::DrawTickLabels(const _XLS_AXIS& axis, _DC* dc, int* err) {
  *err = ERR_OK;
  const ValueScale& s = cx_.scale;
  if (axis.label_side == CHART_SIDE_NONE || s.range == 0) return;
  const ChartRect& f = cx_.frame;
  const int gap = cx_.Twips(kLabelGapTwips);
  AxisTextStyle(axis);
  ChartTextFormat& tf = cx_.text_format;
  const bool percent = cx_.values->Type() == CHART_VALUE_PERCENT;
  for (int i = 0; i < s.MajorTickCount() && !*err; ++i) {
    const double v = s.MajorValue(i);
    const int along = ValuePos(v);
    int x, y;
    // The box has no size, so x and y are an anchor and the alignment decides which way the text
    // grows: right-aligned text left of the plot ends at the gap instead of running into the plot.
    if (!horizontal_) {
      const bool left = axis.label_side == CHART_SIDE_LEFT;
      tf.h_align = left ? XF_H_RIGHT : XF_H_LEFT;
      tf.v_align = XF_V_CENTER;
      x = f.x + inner_.x + (left ? -gap : inner_.width + gap);
      y = f.y + inner_.y + along;
    } else {
      const bool top = axis.label_side == CHART_SIDE_TOP;
      tf.h_align = XF_H_CENTER;
      tf.v_align = top ? XF_V_BOTTOM : XF_V_TOP;
      x = f.x + inner_.x + along;
      y = f.y + inner_.y + (top ? -gap : inner_.height + gap);
    }
    FormatValue(v, percent, err);
    if (!*err) DrawFormatted(dc, x, y, 0, 0, err);
  }
}

void _2D_CHART_DRAW::DrawValueGridLines(const _XLS_AXIS& axis, _DC* dc, int* err) {
  *err = ERR_OK;
  const ValueScale& s = cx_.scale;
  if (s.range == 0) return;
  const int across = horizontal_ ? inner_.height : inner_.width;
  cx_.path->RemoveAllItem();  // the path may still hold the outline drawn before
  if (axis.minor_grid && !s.logarithmic && s.minor_unit > 0 && s.major_unit > 0) {
    SetLinePalette(dc, axis.minor_grid.get(), 0, err);
    // Every minor value below the maximum but those on a major one, where a major gridline goes
    // (a minor unit of 0.3 under a major unit of 1 keeps 1.2 and 2.1).
    const double slack = s.minor_unit * 1e-9;
    // next_major follows v upwards, and the slack absorbs rounding. From 0 with a minor unit of
    // 0.1 and a major unit of 0.3, the third value is 0.30000000000000004; it still counts as the
    // major value 0.3 and is skipped.
    double next_major = s.minimum + s.major_unit;
    for (int j = 1; j <= kMaxMinorTicks && !*err; ++j) {
      const double v = s.minimum + j * s.minor_unit;
      if (v >= s.maximum) break;
      while (v > next_major + slack) next_major += s.major_unit;
      if (v >= next_major - slack) continue;
      AddCross(true, ValuePos(v), 0, across, err);
    }
    // Minor lines are stroked on their own, before the major ones: each kind has its own line
    // style, and major lines end up on top.
    StrokePath(dc, err);
  }
  if (axis.major_grid && !*err) {
    SetLinePalette(dc, axis.major_grid.get(), 0, err);
    if (s.logarithmic) {
      // Major steps are evenly spaced on a logarithmic scale: a length of 300 with 3 steps gives
      // lines at 100 and 200. Even spacing looks the same from either end, so the vertical flip of
      // ValuePos is not needed.
      for (int i = 1; i < s.major_count && !*err; ++i)
        AddCross(true, ClampToInt(int64_t{value_length_} * i / s.major_count), 0, across, err);
    } else {
      // Not at the minimum nor at the maximum: the frame and the axis lie there.
      const bool steps = s.major_unit > 0 && std::isfinite(s.major_unit);
      const double slack = std::fabs(s.range) * 1e-9;
      for (int i = 1; steps && i <= kMaxMajorGridLines && !*err; ++i) {
        const double v = s.MajorValue(i);
        // Written as a negation so that a value that is not a number ends the loop too.
        if (!(v < s.maximum - slack)) break;
        AddCross(true, ValuePos(v), 0, across, err);
      }
    }
    StrokePath(dc, err);
  }
}

// ---- The category axis

void _2D_CHART_DRAW::DrawAxisCategory(_XLS_AXIS_GROUP* group, _DC* dc, int* step, int* err) {
  *err = ERR_OK;
  const _XLS_AXIS* axis = group->category_axis.get();
  // When the data table stands in for the axis, its header row takes the place of line, marks and
  // labels.
  if (table_replaces_axis_ || !axis || !axis->ShowValue()) return;
  CategoryTickLines(*axis, dc, step, err);
  if (!*err) CategoryTickLabels(*axis, dc, err);
}

void _2D_CHART_DRAW::CategoryTickLines(const _XLS_AXIS& axis, _DC* dc, int* step, int* err) {
  *err = ERR_OK;
  const _XLS_LINE_FMT* line = axis.axis_line.get();
  _CATEGORY_TEXT_VALUES* categories = Categories();
  if (NullLine(line, false) || !categories) return;
  SetLinePalette(dc, line, 0, err);
  if (*err) return;
  const ValueScale& s = cx_.scale;
  const bool near_side = axis.axis_side == CHART_SIDE_TOP || axis.axis_side == CHART_SIDE_LEFT;
  // For columns, an axis at the top lies at the maximum and any other at the crossing; for
  // horizontal bars the left side takes the crossing and the right side the maximum.
  const int at_line = ValuePos(near_side != horizontal_ ? s.maximum : s.cross_pos);
  // Increasing offsets lead into the plot from an axis at the low end of an unreversed scale.
  const bool into_plot = s.reversed != near_side;
  const _XLS_TICK* tick = axis.tick.get();
  const int n = categories->PointCount();
  cx_.path->RemoveAllItem();
  // Inside marks, and those of an axis without a tick record, point into the plot; outside ones
  // away from it; crossing ones run across the line.
  // One mark per category boundary (or category, for minor marks), however many there are; a mark
  // on the coordinate of the one before it adds nothing, so long axes cost at most their length.
  const auto add = [&](int mark, int length, int count, auto position) {
    const bool forward = mark == _XLS_TICK::kMarkOutside ? !into_plot : into_plot;
    int last = 0;
    for (int i = 0; i < count && !*err; ++i) {
      const int at = CategoryPos(position(i));
      // The check on i keeps a first mark at offset 0, which would otherwise equal the initial
      // `last`.
      if (i > 0 && at == last) continue;
      last = at;
      AddTicks(false, mark, forward, at_line, length, &at, 1, err);
    }
  };
  // Slots have one more boundary than categories: 4 categories between marks need 5 major marks.
  add(tick ? tick->major_mark : int{_XLS_TICK::kMarkInside}, cx_.Twips(kMajorTickTwips),
      n + (cx_.between ? 1 : 0), [&](int i) { return categories->GetMajorPos(i, cx_.between); });
  if (tick && tick->minor_mark != _XLS_TICK::kMarkNone)
    add(tick->minor_mark, cx_.Twips(kMinorTickTwips), n,
        [&](int i) { return categories->GetMinorPos(i, cx_.between); });
  AddCross(true, at_line, 0, CategoryLength(), err);
  StrokePath(dc, err);
  if (!*err) ++*step;
}

void _2D_CHART_DRAW::CategoryTickLabels(const _XLS_AXIS& axis, _DC* dc, int* err) {
  *err = ERR_OK;
  _CATEGORY_TEXT_VALUES* categories = Categories();
  if (axis.label_side == CHART_SIDE_NONE || !categories || cx_.values->SeriesCount() == 0) return;
  const ValueScale& s = cx_.scale;
  const ChartRect& f = cx_.frame;
  const int gap = cx_.Twips(kLabelGapTwips);
  AxisTextStyle(axis);
  ChartTextFormat& tf = cx_.text_format;
  const int side = axis.label_side;
  // For columns the labels follow the crossing, the minimum for the low side or the maximum for
  // the top. For horizontal bars only left and low keep the crossing and the minimum; the other
  // sides go to the maximum.
  double line_value = s.cross_pos;
  if (side == CHART_SIDE_LOW) line_value = s.minimum;
  const bool near_side = side == CHART_SIDE_TOP || side == CHART_SIDE_LEFT;
  if (!horizontal_ && side == CHART_SIDE_TOP) line_value = s.maximum;
  if (horizontal_ && side != CHART_SIDE_LEFT && side != CHART_SIDE_LOW) line_value = s.maximum;
  const int line = ValuePos(line_value);
  // `before` means at smaller offsets than the line, that is above it for columns or left of it
  // for horizontal bars. A reversed scale swaps the sides, and both the alignment and the sign of
  // the gap follow from it.
  const bool before = horizontal_ ? (s.reversed != (side == CHART_SIDE_LOW || side == CHART_SIDE_LEFT))
                                  : (s.reversed != near_side);
  if (!horizontal_) {
    tf.h_align = XF_H_CENTER;
    tf.v_align = before ? XF_V_BOTTOM : XF_V_TOP;
  } else {
    tf.h_align = before ? XF_H_RIGHT : XF_H_LEFT;
    tf.v_align = XF_V_CENTER;
  }
  const int offset = before ? -gap : gap;
  for (int i = 0; i <= last_category_ && !*err; ++i) {
    const _X_STRING* text =
        i < cx_.category_strings.Size() ? cx_.category_strings[PointAt(i)].get() : nullptr;
    if (!text) continue;
    // The place comes from slot i while the text comes from PointAt(i), which is how a reversed
    // axis changes the order of the names without moving the slots.
    const int along = CategoryPos(categories->GetPos(i, cx_.between));
    const int x = horizontal_ ? f.x + inner_.x + line + offset : f.x + inner_.x + along;
    const int y = horizontal_ ? f.y + inner_.y + along : f.y + inner_.y + line + offset;
    DrawTextBox(dc, x, y, 0, 0, text->Text(), err);
  }
}

void _2D_CHART_DRAW::CategoryGridLines(const _XLS_AXIS& axis, _DC* dc, int* err) {
  *err = ERR_OK;
  _CATEGORY_TEXT_VALUES* categories = Categories();
  if (!categories) return;
  const int n = categories->PointCount();
  const int across = horizontal_ ? inner_.width : inner_.height;
  cx_.path->RemoveAllItem();  // the path may still hold the outline drawn before
  // Minor before major, each stroked with its own style, so a major line covers a minor one at the
  // same place. A missing grid is skipped.
  for (const _XLS_LINE_FMT* grid : {axis.minor_grid.get(), axis.major_grid.get()}) {
    if (!grid || *err) continue;
    SetLinePalette(dc, grid, 0, err);
    int last = 0;
    for (int i = 0; i < n && !*err; ++i) {
      const double pos = grid == axis.major_grid.get() ? categories->GetMajorPos(i, cx_.between)
                                                       : categories->GetMinorPos(i, cx_.between);
      const int at = CategoryPos(pos);
      if (i > 0 && at == last) continue;  // a line on the one before adds nothing
      last = at;
      AddCross(false, at, 0, across, err);
    }
    StrokePath(dc, err);
  }
}

}  // namespace zq
