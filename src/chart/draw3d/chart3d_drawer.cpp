#include "chart/draw3d/chart3d_drawer.h"

#include <algorithm>
#include <cmath>

#include "chart/draw/coord.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/device/dc.h"
#include "graphics/geometry/path.h"
#include "sheet/format/cell_text.h"
#include "sheet/model/cell_format.h"

namespace zq {

namespace {

/// Heights beyond this many plot heights are all off the plot box alike; held here they keep the
/// scene's arithmetic finite.
constexpr double kFarHeight = 100;

/// Gridline positions a value axis gets at most.
constexpr int kMaxMajorLines = 20;
constexpr int kMaxMinorLines = 200;

// Palette entries of the walls, the floor and their borders.
constexpr int kWallColour = 9;
constexpr int kFloorColour = 23;
constexpr int kWallLineColour = 8;

// Tick lengths and the data table's row height, in twips.
constexpr int kMajorTickTwips = 70;
constexpr int kMinorTickTwips = 50;
constexpr int kDataTableRowTwips = 270;
/// Percent of a row's height that a data table's key column takes at least.
constexpr int kDataTableKeyWidth = 120;

/// Major units counted one by one above the start of an automatic maximum.
constexpr int kCountedUnits = 15;

/// The bounds of a projected box less tall than this are not stretched.
constexpr float kMinSceneHeight = 1;

}  // namespace

void _3D_CHART_DRAW::Construct(int* err) {
  _CHART_DRAW_Hcy::Construct(err);
  depth_series_.SetApp(app());
  tick_values_.SetApp(app());
}

// ---- values and categories

double _3D_CHART_DRAW::ValuePos(double v) const {
  const ValueScale& s = cx_.scale;
  double f = 0;
  if (s.logarithmic) {
    if (s.minimum > 0 && s.maximum > s.minimum)
      f = v > 0 ? std::log(v / s.minimum) / std::log(s.maximum / s.minimum) : -kFarHeight;
  } else if (s.range != 0) {
    f = (v - s.minimum) / s.range;
  }
  if (!(f == f)) f = 0;
  f = std::clamp(f, -kFarHeight, kFarHeight);
  return from_top_ ? 1 - f : f;
}

int _3D_CHART_DRAW::CategoryCount() const { return last_category_ + 1; }

double _3D_CHART_DRAW::CategoryPos(int j) const {
  return cx_.categories ? cx_.categories->GetPos(j, cx_.between) : 0;
}

double _3D_CHART_DRAW::SlotWidth() const {
  const auto* texts = static_cast<const _CATEGORY_TEXT_VALUES*>(cx_.categories.get());
  if (!texts || texts->Type() != _CATEGORY_VALUES::kTexts) return 1;
  return texts->GetMajorPos(1, cx_.between) - texts->GetMajorPos(0, cx_.between);
}

void _3D_CHART_DRAW::SeriesOfFormat(int format, bool reverse, Array<int>* out, int* err) const {
  *err = ERR_OK;
  out->Clear();
  const _SERIES_VALUES* values = cx_.values.get();
  if (!values) return;
  const int n = values->SeriesCount();
  for (int i = 0; i < n && !*err; ++i) {
    const int s = reverse ? n - 1 - i : i;
    if (values->SeriesMode(s) == format) out->Add(s, err);
  }
}

double _3D_CHART_DRAW::Value(int s, int point) const {
  const double v = cx_.values ? cx_.values->GetValue(s, point) : 0;
  return std::isfinite(v) ? v : 0;
}

bool _3D_CHART_DRAW::SeriesAxisReversed() const {
  const _XLS_AXIS* axis = cx_.primary ? cx_.primary->series_axis.get() : nullptr;
  return axis && axis->CategoryReverse();
}

int _3D_CHART_DRAW::AutoFillColour(_DC* dc, int s, int point, bool vary) const {
  const int series = cx_.values ? cx_.values->SeriesIndex(s) : s;
  return dc->XlsIndexColor(kAutoFillBase + (vary ? point : cx_.chart->SeriesColorIndex(series, point)));
}

void _3D_CHART_DRAW::LegendStrings(bool by_point, int* err) {
  *err = ERR_OK;
  cx_.legend_strings.Clear();
  const _XLS_AXIS_GROUP* group = cx_.primary;
  if (by_point && group && group->IsVaried(cx_.current_group) && cx_.values &&
      cx_.values->SeriesMode_Count(cx_.current_group) == 1) {
    for (const Ref<_X_STRING>& s : cx_.category_strings) {
      cx_.legend_strings.Add(s, err);
      if (*err) return;
    }
    return;
  }
  if (cx_.titles) cx_.titles->MakeSeriesStrings(&cx_.legend_strings, err);
}

// ---- view

void _3D_CHART_DRAW::AngleInitial(_XLS_AXIS_GROUP* group) {
  view_ = View3D::From(group ? group->_3D(cx_.current_group) : nullptr, view_.horizontal);
}

// ---- layout

void _3D_CHART_DRAW::CalcPosition(int* err) {
  _XLS_CHART* chart = cx_.chart;
  if (_CATEGORY_VALUES* cached = CategoryValuesOf(*chart)) {
    cx_.categories = Ref<_CATEGORY_VALUES>(cached);
  } else {
    cx_.categories = _CATEGORY_VALUES::New(app(), cx_.viewer, cx_.sheet, chart, false, err);
    if (*err) return;
    if (cx_.categories->complete) chart->category_values = Ref<_CHART_TABLE>(cx_.categories.get());
  }
  cx_.category_strings.Clear();
  cx_.categories->MakeCategoryStrings(cx_.viewer, &cx_.category_strings, err);
  if (!*err) CalcValueRange(err);
  if (*err) return;
  SetValueRange_3D(cx_.primary);
  SetCategoryRange_3D(cx_.primary);
  MakeLegendString(err);
  if (!*err) Calc_TitleArea(nullptr, err);
  if (!*err) Calc_LegendArea(nullptr, err);
  if (!*err) Calc_SafePlotArea(err);
  if (!*err) CalcPlotArea(err);
  // Categories sit in the middle of their slots as the category range says, always under a data
  // table and for columns; a surface's points lie on the categories themselves.
  const _XLS_AXIS* category = cx_.primary->category_axis.get();
  const bool slots = category && category->cat_ser_range && category->cat_ser_range->between;
  cx_.between = !grid_at_points_ && (columns_in_slots_ || cx_.data_table_shown || slots);
}

void _3D_CHART_DRAW::CalcValueRange(int* err) {
  *err = ERR_OK;
  _XLS_AXIS_GROUP* group = cx_.primary;
  _XLS_AXIS* axis = ValueAxisOf(group, err);
  if (*err) return;
  if (axis->value_range->Has(_XLS_VALUERANGE::kLog) && cx_.values) cx_.values->MakeScaleValue(err);
  if (!*err) ValueRange_Calc(axis->value_range.get(), group);
}

void RoundMaxValue3D(_XLS_VALUERANGE* range) {
  double& maximum = range->calc_maximum;
  if (range->Has(_XLS_VALUERANGE::kLog)) {
    if (maximum <= 0) maximum = 1;
    double m = 1;
    for (int i = 0; i < 308 && m < maximum; ++i) m *= 10;
    maximum = m;
    return;
  }
  const double unit = range->calc_major_unit;
  const double from = range->Has(_XLS_VALUERANGE::kAutoMin) ? unit : range->calc_minimum;
  if (!(unit > 0) || !std::isfinite(from) || !std::isfinite(maximum)) return;
  // Unit by unit above the start, at least one, until the data is covered: summed so, a maximum
  // that lies on a tick stays on it instead of gaining a unit from a rounded division.
  double m = from;
  for (int i = 0; i < kCountedUnits; ++i) {
    m += unit;
    if (m >= maximum) break;
  }
  // Data farther up is covered in one step rather than cut off at the last counted unit.
  if (m < maximum) m = from + std::ceil((maximum - from) / unit) * unit;
  maximum = m;
}

void _3D_CHART_DRAW::CalcMaxValue(_XLS_VALUERANGE* range) { RoundMaxValue3D(range); }

bool _3D_CHART_DRAW::SetValueRange_3D(_XLS_AXIS_GROUP* group) {
  const _XLS_AXIS* axis = group ? group->value_axis.get() : nullptr;
  if (!axis || !axis->value_range) return false;
  cx_.scale.SetValueRange(*axis->value_range, cx_.values ? cx_.values->Type() : CHART_VALUE_PLAIN);
  from_top_ = group->RotateChartType() ? cx_.scale.reversed : !cx_.scale.reversed;
  return true;
}

bool _3D_CHART_DRAW::SetCategoryRange_3D(_XLS_AXIS_GROUP* group) {
  const _XLS_AXIS* axis = group ? group->category_axis.get() : nullptr;
  if (!axis) return false;
  last_category_ = cx_.categories ? cx_.categories->PointCount() - 1 : -1;
  category_reversed_ = axis->CategoryReverse();
  return true;
}

void _3D_CHART_DRAW::CalcPlotArea(int* err) {
  *err = ERR_OK;
  // A group placed by a rectangle of its own (an Open XML plot area's manual layout, or the axis
  // area of an .xls group that has no position record) is placed as one with a position record.
  // That rectangle leaves a data table out, so a chart with one keeps the layout box, which has
  // room for both.
  const _XLS_AXIS_GROUP* group = cx_.primary;
  const bool own_rect = !group->pos && group->dx > 0 && group->dy > 0 && !cx_.chart->dat;
  plot_rect_ = own_rect ? cx_.FrameBox(group->x, group->y, group->dx, group->dy) : cx_.PlotPosition();
  CalcDataTableArea(err);
  if (*err) return;
  const int room = plot_rect_.height - (cx_.data_table_shown ? cx_.data_table.height : 0);
  if (group->pos || own_rect) {
    plot_box_ = {0, 0, plot_rect_.width, room};
  } else {
    const int side = std::max(0, std::min(plot_rect_.width, room));
    plot_box_ = {0, 0, side, side};
  }
  plot_box_.x = plot_rect_.x + (plot_rect_.width - plot_box_.width) / 2;
  plot_box_.y = plot_rect_.y + (room - plot_box_.height) / 2;
}

void _3D_CHART_DRAW::CalcDataTableArea(int* err) {
  *err = ERR_OK;
  cx_.data_table = {};
  cx_.data_table_shown = false;
  const int series = cx_.values ? cx_.values->SeriesCount() : 0;
  if (cx_.primary->ChartTypeID(cx_.current_group) == CHART_TYPE_SURFACE || !cx_.chart->dat || series == 0)
    return;
  cx_.data_table_shown = true;
  const int row = cx_.Twips(kDataTableRowTwips);
  const int height = std::min(plot_rect_.height / 2, ClampToInt((int64_t{series} + 1) * row));
  cx_.header_row_height = row;
  int total = 0;
  _XLS_LEGEND* legend = cx_.chart->dat->legend.get();
  if (legend && legend->UsePos()) {
    // A table whose legend has a box of its own: key column and rows take the box's size.
    cx_.key_column_width = std::max(ChartUnits(cx_.frame.width, legend->dx), 0);
    total = ClampToInt(int64_t{std::max(ChartUnits(cx_.frame.height, legend->dy), 0)} + row);
  } else {
    SetTextStyle(legend ? legend->text.get() : nullptr, err);
    if (!*err) CalcMacLegendItem(kDataTableKeyWidth, cx_.chart->dat->show_series_keys, err);
    if (*err) return;
    cx_.key_column_width = cx_.legend_item_width;
    total = ClampToInt(int64_t{height} + row);
  }
  cx_.data_table = {plot_rect_.x, plot_rect_.y + plot_rect_.height - total, plot_rect_.width, total};
}

// ---- stages

void _3D_CHART_DRAW::DrawAxisFrame(_DC* dc, int* step, int* err) {
  *err = ERR_OK;
  const int x = cx_.frame.x + plot_rect_.x, y = cx_.frame.y + plot_rect_.y;
  if (!dc->TestClip(x, y, plot_rect_.width, plot_rect_.height)) return;
  DrawFrame(cx_.primary->frame.get(), false, false, x, y, plot_rect_.width, plot_rect_.height, -1, -1, dc,
            err);
  if (!*err) ++*step;
}

void _3D_CHART_DRAW::DrawAxis(_DC* dc, int* step, int* err) {
  *err = ERR_OK;
  const int x = cx_.frame.x + plot_box_.x, y = cx_.frame.y + plot_box_.y;
  if (!dc->TestClip(x, y, plot_box_.width, plot_box_.height)) return;
  _XLS_AXIS_GROUP* group = cx_.primary;
  const int format = cx_.current_group;
  _XLS_CHART_TYPE* type = group->ChartType(format);
  if (!type || type->Type() == CHART_TYPE_NONE || !group->value_axis || !group->value_axis->value_range)
    return;
  if (!group->category_axis) return;
  const int clip = dc->InsertClip(x, y, plot_box_.width, plot_box_.height, err);
  if (*err) return;
  DrawAxisChart(group, type, format, dc, step, err);
  dc->ReleaseClip(clip);
}

// ---- walls

void _3D_CHART_DRAW::PaintScene(_DC* dc, _3D_OBJ_GROUP* scene, int* step, int* err) {
  view_.Apply(*scene);
  scene->SortObject(err);
  if (!*err) Making_3DWalls(dc, err);
  if (!*err) Calc_3DPosition(dc, err);
  if (*err) return;
  const WallPaint paint{
      dc, cx_.viewer, cx_.path.get(), placement_, cx_.Twips(kMajorTickTwips), cx_.Twips(kMinorTickTwips)};
  walls_->Drawing(paint, err);
  if (!*err) scene->Paint(dc, cx_.viewer, cx_.path.get(), placement_, fill_, err);
  if (!*err) walls_->TickDrawing(paint, err);
  if (!*err) DrawLabels(dc, err);
  if (!*err) ++*step;
}

void _3D_CHART_DRAW::Making_3DWalls(_DC* dc, int* err) {
  walls_ = _3D_WALLS::New(app(), depth_ratio_, view_.horizontal, err);
  if (*err) return;
  const _XLS_AXIS_GROUP* group = cx_.primary;
  const _XLS_AXIS* category = group->category_axis.get();
  const _XLS_AXIS* value = group->value_axis.get();
  walls_->SetWallsFormat(category ? category->area_format.get() : nullptr, dc->XlsIndexColor(kWallColour),
                         category ? category->wall_line.get() : nullptr, dc->XlsIndexColor(kWallLineColour));
  walls_->SetFloorFormat(value ? value->area_format.get() : nullptr, dc->XlsIndexColor(kFloorColour),
                         value ? value->wall_line.get() : nullptr, dc->XlsIndexColor(kWallLineColour));
  if (value) ValueGridLines(err);
  if (!*err && category) CategoryGridLines(err);
  if (!*err && group->series_axis) SeriesGridLines(err);
  if (*err) return;
  view_.Apply(*walls_);
  walls_->Sort();
}

void _3D_CHART_DRAW::ValueGridLines(int* err) {
  *err = ERR_OK;
  const ValueScale& s = cx_.scale;
  Array<double> major(app()), minor(app());
  tick_values_.SetApp(app());
  tick_values_.Clear();
  // Major values from the minimum while they do not pass the maximum: a maximum off the major
  // steps ends the wall at the last step below it.
  const int majors = std::min(s.MajorTickCount(), kMaxMajorLines);
  for (int i = 0; i < majors && !*err; ++i) {
    const double v = s.MajorValue(i);
    major.Add(ValuePos(v), err);
    if (!*err) tick_values_.Add(v, err);
  }
  if (!s.logarithmic && s.minor_unit > 0) {
    double v = s.minimum;
    for (int i = 0; i < kMaxMinorLines && v < s.maximum && !*err; ++i, v += s.minor_unit)
      minor.Add(ValuePos(v), err);
  }
  if (!*err) walls_->MakeValueAxis(cx_.primary->value_axis.get(), major.Span(), minor.Span(), err);
}

void _3D_CHART_DRAW::CategoryGridLines(int* err) {
  *err = ERR_OK;
  const auto* texts = static_cast<const _CATEGORY_TEXT_VALUES*>(cx_.categories.get());
  const int n = CategoryCount();
  if (!texts || texts->Type() != _CATEGORY_VALUES::kTexts || n <= 0) return;
  Array<double> bounds(app()), centres(app());
  if (cx_.between) {
    for (int j = 0; j <= n && !*err; ++j) bounds.Add(texts->GetMajorPos(j, cx_.between), err);
    for (int i = 0; i < n && !*err; ++i) centres.Add(texts->GetMinorPos(i, cx_.between), err);
  } else {
    for (int i = 0; i < n && !*err; ++i) bounds.Add(texts->GetPos(i, cx_.between), err);
    if (!*err) centres.Append(bounds.Span(), err);
  }
  if (!*err)
    walls_->MakeCategoryAxis(cx_.primary->category_axis.get(), bounds.Span(), centres.Span(),
                             ValuePos(cx_.scale.base_value), err);
}

void _3D_CHART_DRAW::SeriesGridLines(int* err) {
  *err = ERR_OK;
  const int n = depth_series_.Size();
  if (n <= 0) return;
  const double d = depth_ratio_, front = 0.5 - d / 2;
  Array<double> bounds(app()), centres(app());
  if (!grid_at_points_) {
    const double slot = d / n;
    for (int j = 0; j <= n && !*err; ++j) bounds.Add(front + j * slot, err);
    for (int k = 0; k < n && !*err; ++k) centres.Add(front + slot / 2 + k * slot, err);
  } else {
    const double slot = n > 1 ? d / (n - 1) : 0;
    for (int k = 0; k < n && !*err; ++k) bounds.Add(front + k * slot, err);
    if (!*err) centres.Append(bounds.Span(), err);
  }
  if (!*err)
    walls_->MakeSeriesAxis(cx_.primary->series_axis.get(), bounds.Span(), centres.Span(),
                           ValuePos(cx_.scale.base_value), err);
}

void _3D_CHART_DRAW::Calc_3DPosition(_DC* dc, int* err) {
  *err = ERR_OK;
  const SceneBox box = walls_->Extent();
  const float projected = box.max.y - box.min.y;
  float w = box.max.x - box.min.x, h = projected;
  if (!(w > 0)) w = 1;
  if (!(h > kMinSceneHeight)) h = kMinSceneHeight;

  int x0 = cx_.frame.x + plot_box_.x, y0 = cx_.frame.y + plot_box_.y;
  int bw = plot_box_.width, bh = plot_box_.height;
  if (!view_.autoscaling) {
    // The height percent changes the box's proportions, keeping it centred.
    const int p = view_.height_percent;
    const bool shorten_height = view_.horizontal ? p > 100 : p <= 100;
    const int factor_num = p <= 100 ? p : 100, factor_den = p <= 100 ? 100 : p;
    if (shorten_height) {
      const int nh = MulDiv(bh, factor_num, factor_den);
      y0 += (bh - nh) / 2;
      bh = nh;
    } else {
      const int nw = MulDiv(bw, factor_num, factor_den);
      x0 += (bw - nw) / 2;
      bw = nw;
    }
  }
  // Room for the tick labels on the sides they grow to.
  int left = 0, right = 0, top = 0, bottom = 0;
  const auto margin = [&](int kind, int count, auto measure) {
    Array<WallLabel> anchors(app());
    walls_->Labels(kind, count, {}, &anchors, err);
    if (*err || anchors.Empty()) return;
    int w = 0, h = 0;
    LabelFormat(kind, anchors[0].side);
    measure(&w, &h);
    if (*err) return;
    w += LabelGap(kind), h += LabelGap(kind);
    const int side = anchors[0].side;
    if (side == _3D_WALLS::kLeft) left = std::max(left, w);
    if (side == _3D_WALLS::kRight) right = std::max(right, w);
    if (side == _3D_WALLS::kAbove) top = std::max(top, h);
    if (side == _3D_WALLS::kBelow) bottom = std::max(bottom, h);
  };
  // Every value label is measured: the largest value need not be the widest ("2.5" beside "3",
  // or a negative one), and a label wider than its margin would be cut at the plot's clip.
  margin(_3D_AXIS::kValue, tick_values_.Size(), [&](int* w, int* h) {
    for (int i = 0; i < tick_values_.Size() && !*err; ++i) {
      FormatValue(tick_values_[i], Percent(), err);
      int lw = 0, lh = 0;
      if (!*err) MeasureText(cx_.formatter->Units(), &lw, &lh, err);
      *w = std::max(*w, lw), *h = std::max(*h, lh);
    }
  });
  const _X_STRING* longest = nullptr;
  for (const Ref<_X_STRING>& label : cx_.category_strings)
    if (label && (!longest || label->Length() > longest->Length())) longest = label.get();
  if (!*err && longest)
    margin(_3D_AXIS::kCategory, cx_.category_strings.Size(),
           [&](int* w, int* h) { MeasureText(longest->Text(), w, h, err); });
  if (*err) return;
  const float sx = static_cast<float>(std::max(1, bw - left - right)) / w;
  const float sy = static_cast<float>(std::max(1, bh - top - bottom)) / h;
  // A shallow projection (a view from straight above, or far points drawn in by the perspective) is
  // not stretched; it keeps the middle of its room rather than clinging to the top of it.
  const int spare = projected > 0 && projected < h ? ToCoord((h - projected) * sy / 2) : 0;
  placement_ = {x0 + left - ToCoord(box.min.x * sx), y0 + top + spare - ToCoord(box.min.y * sy), sx, sy};
}

bool _3D_CHART_DRAW::Percent() const { return cx_.values && cx_.values->Type() == CHART_VALUE_PERCENT; }

void _3D_CHART_DRAW::LabelFormat(int kind, int side) {
  // A label grows away from its anchor: beside it to the left or right, centred above or below.
  static constexpr uint8_t kHorizontal[] = {XF_H_CENTER, XF_H_RIGHT, XF_H_LEFT, XF_H_CENTER, XF_H_CENTER};
  static constexpr uint8_t kVertical[] = {XF_V_CENTER, XF_V_CENTER, XF_V_CENTER, XF_V_BOTTOM, XF_V_TOP};
  const _XLS_AXIS* axis = AxisOf(kind);
  ChartTextFormat& f = cx_.text_format;
  f = ChartTextFormat();
  f.h_align = kHorizontal[side >= 0 && side <= 4 ? side : 0];
  f.v_align = kVertical[side >= 0 && side <= 4 ? side : 0];
  f.shrink_to_fit = false;
  if (axis) {
    f.font_index = axis->font_index;
    f.number_format = axis->number_format;
  }
}

const _XLS_AXIS* _3D_CHART_DRAW::AxisOf(int kind) const {
  const _XLS_AXIS_GROUP* group = cx_.primary;
  return kind == _3D_AXIS::kValue      ? group->value_axis.get()
         : kind == _3D_AXIS::kCategory ? group->category_axis.get()
                                       : group->series_axis.get();
}

int _3D_CHART_DRAW::LabelGap(int kind) const {
  const _XLS_AXIS* axis = AxisOf(kind);
  const int mark = axis && axis->tick ? axis->tick->major_mark : int{_XLS_TICK::kMarkInside};
  return mark == _XLS_TICK::kMarkOutside || mark == _XLS_TICK::kMarkCross ? cx_.Twips(kMajorTickTwips) : 0;
}

void _3D_CHART_DRAW::DrawLabels(_DC* dc, int* err) {
  *err = ERR_OK;
  Array<WallLabel> anchors(app());
  Array<ChartRect> drawn(app());
  const auto overlaps = [](const ChartRect& a, const ChartRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  const auto each = [&](int kind, int count, auto text_of) {
    anchors.Clear();
    walls_->Labels(kind, count, placement_, &anchors, err);
    const int others = drawn.Size();
    const int gap = LabelGap(kind);
    for (const WallLabel& at : anchors) {
      if (*err) return;
      LabelFormat(kind, at.side);
      const std::span<const uint16_t> units = text_of(at);
      if (*err || units.empty()) continue;
      int w = 0, h = 0;
      MeasureText(units, &w, &h, err);
      if (*err) return;
      const int ax = at.x + (at.side == _3D_WALLS::kLeft ? -gap : at.side == _3D_WALLS::kRight ? gap : 0);
      const int ay = at.y + (at.side == _3D_WALLS::kAbove ? -gap : at.side == _3D_WALLS::kBelow ? gap : 0);
      const int x = at.side == _3D_WALLS::kLeft ? ax - w : at.side == _3D_WALLS::kRight ? ax : ax - w / 2;
      const int y = at.side == _3D_WALLS::kAbove ? ay - h : at.side == _3D_WALLS::kBelow ? ay : ay - h / 2;
      const ChartRect box{x, y, w, h};
      // An axis that the view makes short crowds its labels: one that would overlap the last label
      // of its axis, or any label of the axes drawn before, is left out.
      bool crowded = drawn.Size() > others && overlaps(box, drawn.Last());
      for (int i = 0; i < others && !crowded; ++i) crowded = overlaps(box, drawn[i]);
      if (crowded) continue;
      DrawTextBox(dc, ax, ay, 0, 0, units, err);
      if (!*err) drawn.Add(box, err);
    }
  };
  const int categories = cx_.category_strings.Size();
  each(_3D_AXIS::kCategory, categories, [&](const WallLabel& at) {
    const int index = category_reversed_ ? categories - 1 - at.index : at.index;
    const _X_STRING* text = cx_.category_strings[index].get();
    return text ? text->Text() : std::span<const uint16_t>();
  });
  // The depth axis names its series in the short form: "S1", "S2", ... for unnamed ones.
  Ref<_SERIES_STRINGS> depth_names;
  if (!*err && cx_.titles && cx_.chart && !depth_series_.Empty()) {
    int made = ERR_OK;
    depth_names = _SERIES_STRINGS::New(app(), cx_.viewer, cx_.sheet, cx_.chart, true, &made);
    if (made == ERR_NO_MEMORY) *err = made;
    if (made) depth_names = nullptr;
  }
  const _SERIES_STRINGS* names = depth_names ? depth_names.get() : cx_.titles.get();
  if (!*err && names)
    each(_3D_AXIS::kSeries, depth_series_.Size(), [&](const WallLabel& at) {
      const int series = cx_.values ? cx_.values->SeriesIndex(depth_series_[at.index]) : at.index;
      const _X_STRING* text = names->At(series);
      return text ? text->Text() : std::span<const uint16_t>();
    });
  if (!*err)
    each(_3D_AXIS::kValue, tick_values_.Size(), [&](const WallLabel& at) {
      FormatValue(tick_values_[at.index], Percent(), err);
      return cx_.formatter->Units();
    });
}

}  // namespace zq
