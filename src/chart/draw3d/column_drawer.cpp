/*
 * Turns the series of a column or bar chart into 3D solids and hands them to the shared painter.
 * DrawAxisChart first has SeriesInfoInitial fill layout_, set the column size and the stacking
 * flag and add the legend key. One of two builders then walks categories and series and calls
 * MakeColumn for each value. The builders depend on what the layout pass left in the members, so
 * it must come first. They work in chart values, and MakeColumn turns these into scene heights.
 */
#include "chart/draw3d/column_drawer.h"

#include <algorithm>

#include "chart/draw3d/solids.h"
#include "graphics/device/dc.h"

namespace zq {

namespace {

/// The percentages of the 3D record are held to what a chart can show.
constexpr int kMinDepth = 20, kMaxDepth = 2000, kMaxGapDepth = 500;

}  // namespace

void _3D_BAR_DRAW::Construct(int* err) {
  _3D_CHART_DRAW::Construct(err);
  layout_.SetApp(app());
  columns_in_slots_ = true;
}

void _3D_BAR_DRAW::DrawAxisChart(_XLS_AXIS_GROUP* group, _XLS_CHART_TYPE* type, int format, _DC* dc,
                                 int* step, int* err) {
  *err = ERR_OK;
  // Another chart type leaves with no error, nothing painted and the step not counted, as
  // PaintScene does the counting.
  if (type->Type() != CHART_TYPE_BAR) return;
  const auto& bar = static_cast<const _XLS_BAR&>(*type);
  SeriesInfoInitial(group, bar, format, err);
  if (*err) return;
  Owned<_3D_OBJ_GROUP> scene = _3D_OBJ_GROUP::New(app(), err);
  if (*err) return;
  // With no categories or series the scene stays empty but is still painted, so the walls appear
  // and the step is counted.
  if (CategoryCount() > 0 && !layout_.Empty()) {
    if (stacked_)
      MakeStackedColumns(dc, scene.get(), err);
    else
      MakeColumns(dc, scene.get(), err);
    if (*err) return;
  }
  PaintScene(dc, scene.get(), step, err);
}

void _3D_BAR_DRAW::SeriesInfoInitial(_XLS_AXIS_GROUP* group, const _XLS_BAR& bar, int format, int* err) {
  *err = ERR_OK;
  view_.horizontal = bar.transposed;
  AngleInitial(group);
  layout_.Clear();
  stacked_ = bar.stacked || bar.percent;
  // Stacking wins over a series axis: stacked series share one place in depth, and a reversed
  // series axis matters only when they stand one behind another.
  const bool behind = !stacked_ && group->series_axis;
  Array<int> series(app());
  SeriesOfFormat(format, behind && SeriesAxisReversed(), &series, err);
  depth_series_.SetApp(app());
  depth_series_.Clear();
  const int m = series.Size();
  if (*err || m == 0) return;

  const double t = SlotWidth();
  // At 100 percent a slot is as deep as it is wide. With a slot of 0.25, depth percent 100 and gap
  // depth 150, s is 0.25 and the column depth 0.25 * 100 / 250 = 0.1.
  const double s = t * std::clamp(view_.depth_percent, kMinDepth, kMaxDepth) / 100;
  depth_ratio_ = s;
  column_depth_ = s * 100 / (std::clamp(view_.gap_depth, 0, kMaxGapDepth) + 100);
  const double gap = bar.gap;
  double x = 0, z = 0.5, z_step = 0, x_step = 0;
  // Stacked pieces and series standing one behind the other each have a whole slot; clustered
  // series share it.
  const double shares = stacked_ || behind ? 1 : m;
  // The gap is a percentage of one column's width. Three clustered series with gap 100 in a slot
  // of 0.25 get 25 / 400 = 0.0625 each, which leaves one column width free. The test avoids a
  // division by zero.
  column_width_ = gap + 100 * shares != 0 ? t * 100 / (gap + 100 * shares) : 0;
  if (!stacked_) {
    if (behind) {
      // The rows are centred on z 0.5. With s = 0.2 and three series the depth ratio is 0.6 and z
      // runs 0.3, 0.5, 0.7.
      depth_ratio_ = s * m;
      z = 0.5 - (s * m / 2 - s / 2);
      z_step = s;
    } else {
      // Offsets count from the category position: three columns of width w stand at -w, 0 and w.
      x = -(column_width_ * m / 2 - column_width_ / 2);
      x_step = column_width_;
    }
  }

  Ref<_LEGEND_KEY_RECT> key = _LEGEND_KEY_RECT::New(app(), err);
  for (int i = 0; i < m && !*err; ++i) {
    const int s_index = series[i];
    key->Allow(s_index, err);
    const _XLS_SERIES* chart_series = cx_.chart->SeriesAt(cx_.values->SeriesIndex(s_index));
    // The shape is read once per series, not per point, so its solids are alike; without a format
    // both codes are 0, a plain box.
    const _XLS_DATA_FMT* shape = chart_series ? chart_series->DataFormat(-1) : nullptr;
    _3D_SERIES_INFO_ITEM item{x + i * x_step,
                              z + i * z_step,
                              z_step,
                              s_index,
                              shape ? shape->bar_shape : 0,
                              shape ? shape->bar_taper : 0};
    if (!*err) layout_.Add(item, err);
    if (!*err && behind) depth_series_.Add(s_index, err);
  }
  if (*err) return;
  vary_ = group->IsVaried(format) && layout_.Size() == 1;
  if (vary_) {
    key->SetColorFormat(
        _XLS_COLOR_AREA_VARY::New(app(), cx_.chart, cx_.values->SeriesIndex(layout_[0].series), err).get());
  } else {
    key->SetColorFormat(_XLS_COLOR_FORMAT::New(app(), cx_.chart, err).get());
  }
  if (!*err) cx_.keys->Add(key.get(), err);
}

void _3D_BAR_DRAW::MakeColumns(_DC* dc, _3D_OBJ_GROUP* scene, int* err) {
  _SERIES_VALUES& values = *cx_.values;
  values.CalcSeriesMicMacValue();
  const double base = cx_.scale.base_value;
  const int n = CategoryCount();
  for (const _3D_SERIES_INFO_ITEM& item : layout_) {
    for (int j = 0; j < n && !*err; ++j) {
      const int point = CategoryIndex(j);
      const double v = Value(item.series, point);
      // Taper 1 aims each column at its own value. Other tapers aim at the series extreme on the
      // value's side of the base: with base 0, value 5 and maximum 10 the solid narrows towards 10
      // but ends at 5. For taper 0 MakeColumn turns tapering off.
      const double apex = item.taper == 1 ? v
                          : v < base      ? values.SeriesMicValue(item.series)
                                          : values.SeriesMacValue(item.series);
      MakeColumn(dc, scene, item, point, base, apex, base, v, CategoryPos(j) + item.x_offset, item.z, err);
    }
    if (*err) return;
  }
}

void _3D_BAR_DRAW::MakeStackedColumns(_DC* dc, _3D_OBJ_GROUP* scene, int* err) {
  _SERIES_VALUES& values = *cx_.values;
  values.CalcCategoryMicMacValue(err);
  if (*err) return;
  const double base = cx_.scale.base_value;
  const bool percent = values.Type() == CHART_VALUE_PERCENT;
  const int n = CategoryCount();
  for (int j = 0; j < n && !*err; ++j) {
    const int point = CategoryIndex(j);
    const double low = values.CategoryMicValue(point);
    double high = values.CategoryMacValue(point);
    // A 100 % stack aims at the full fraction 1 even when the category's sum falls short of it.
    if (percent && high <= 1) high = 1;
    for (const _3D_SERIES_INFO_ITEM& item : layout_) {
      // Each piece runs from where its sign left off to its running sum, so pieces of one sign
      // stack on each other whatever lies between them (in fractions, for a 100 % table).
      const double v = Value(item.series, point);
      const double start = values.GetStackStart(item.series, point);
      // Without a finite start the piece begins at its own value and has no height.
      const double bottom = std::isfinite(start) ? start : v;
      const bool below = v < base;
      // Pieces of one sign in a category share base and apex for the same taper code, so they
      // narrow as parts of one solid.
      const double apex = item.taper == 1 ? (below ? low : high) : (below ? values.minimum : values.maximum);
      MakeColumn(dc, scene, item, point, base, apex, bottom, v, CategoryPos(j), item.z, err);
      if (*err) return;
    }
  }
}

// Ends, base and apex all go through ValuePos, so a reversed axis turns them over together. The
// scene takes ownership at the end, so the formats are set before that.
void _3D_BAR_DRAW::MakeColumn(_DC* dc, _3D_OBJ_GROUP* scene, const _3D_SERIES_INFO_ITEM& item, int point,
                              double base, double apex, double from, double to, double xc, double zc,
                              int* err) {
  ColumnSolid solid;
  solid.y0 = ValuePos(from);
  solid.y1 = ValuePos(to);
  solid.xc = xc;
  solid.zc = zc;
  solid.width = column_width_;
  solid.depth = column_depth_;
  solid.taper = item.taper != 0;
  solid.a = ValuePos(base);
  solid.b = ValuePos(apex);
  Owned<_3D_OBJECT> column = item.riser == 1 ? Owned<_3D_OBJECT>(_3D_OBJ_CYLINDER::New(app(), solid, err))
                                             : Owned<_3D_OBJECT>(_3D_OBJ_CUBE::New(app(), solid, err));
  if (*err) return;
  const _XLS_SERIES* series = cx_.chart->SeriesAt(cx_.values->SeriesIndex(item.series));
  const _XLS_DATA_FMT* format = series ? series->DataFormat(point) : nullptr;
  column->SetAreaFormat(format ? format->area_format.get() : nullptr,
                        AutoFillColour(dc, item.series, point, vary_));
  column->SetLineFormat(series ? series->LineFormat(point) : nullptr, 0);
  scene->Add(std::move(column), err);
}

void _3D_BAR_DRAW::MakeLegendString(int* err) { LegendStrings(true, err); }

}  // namespace zq
