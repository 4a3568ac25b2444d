/*
 * Builds the scenes of 3D line and area charts: lines as ribbons between neighbouring categories,
 * areas as one slab per series. Both drawers run DepthLayout first, which picks the series and
 * sets the slab depth, the first z and the z step. They then add a legend key, fill a scene and
 * pass it to PaintScene. The scene builders move z on by one step after each series. For an area
 * chart without a series axis that step is zero, and its slabs rest on each other instead.
 */
#include "chart/draw3d/ribbon_drawers.h"

#include <algorithm>

#include "chart/draw3d/ribbons.h"
#include "graphics/device/dc.h"

namespace zq {

namespace {

constexpr int kMinDepth = 20, kMaxDepth = 2000, kMaxGapDepth = 500;

/// The depth of one series slot before the depth percent: wide for few series, then shared.
double SlotBase(int series) { return series < 3 ? 0.3 : series < 5 ? 0.2 : 1.0 / series; }

}  // namespace

void _3D_RIBBON_DRAW::Construct(int* err) {
  _3D_CHART_DRAW::Construct(err);
  series_.SetApp(app());
  depth_series_.SetApp(app());
}

// Slots are centred on z 0.5. Four series at depth percent 100 and gap depth 150 get s = 0.2,
// slabs 0.2 * 100 / 250 = 0.08 deep, a depth ratio of 0.8 and z at 0.2, 0.4, 0.6 and 0.8. With no
// series the ratio still covers one slot.
void _3D_RIBBON_DRAW::DepthLayout(_XLS_AXIS_GROUP* group, int format, bool stack_without_series_axis,
                                  int* err) {
  AngleInitial(group);
  const bool series_axis = static_cast<bool>(group->series_axis);
  SeriesOfFormat(format, series_axis && SeriesAxisReversed(), &series_, err);
  depth_series_.Clear();
  if (*err) return;
  const int m = series_.Size();
  const double s = SlotBase(std::max(m, 1)) * std::clamp(view_.depth_percent, kMinDepth, kMaxDepth) / 100;
  slab_depth_ = s * 100 / (std::clamp(view_.gap_depth, 0, kMaxGapDepth) + 100);
  depth_ratio_ = s * std::max(m, 1);
  stacked_ = stack_without_series_axis && !series_axis;
  first_z_ = stacked_ ? 0.5 : 0.5 - s * m / 2 + s / 2;
  z_step_ = stacked_ ? 0 : s;
  // Stacked series share one z, so the list of series along the depth stays empty for them.
  if (!stacked_) depth_series_.Append(series_.Span(), err);
}

// A line format that draws nothing becomes null here, so callers need to test only for null.
const _XLS_LINE_FMT* _3D_RIBBON_DRAW::DropLines(const _XLS_AXIS_GROUP* group, int format) const {
  const _XLS_LINE_FMT* lines = group->DropLine(format);
  return NullLine(lines, true) ? nullptr : lines;
}

void _3D_RIBBON_DRAW::SetColours(_DC* dc, _3D_OBJECT* object, int s, int point, bool vary) const {
  const _XLS_SERIES* series = cx_.chart->SeriesAt(cx_.values->SeriesIndex(s));
  const _XLS_DATA_FMT* format = series ? series->DataFormat(point) : nullptr;
  object->SetAreaFormat(format ? format->area_format.get() : nullptr, AutoFillColour(dc, s, point, vary));
  object->SetLineFormat(series ? series->LineFormat(point) : nullptr, 0);
}

// ---- lines

void _3D_LINE_DRAW::DrawAxisChart(_XLS_AXIS_GROUP* group, _XLS_CHART_TYPE* type, int format, _DC* dc,
                                  int* step, int* err) {
  // Passing false means lines never stack: each series keeps its own z even without a series axis.
  DepthLayout(group, format, false, err);
  if (*err) return;
  vary_ = false;
  // Without points there is no legend key, yet the empty scene is still painted below and the step
  // counted.
  if (!series_.Empty() && CategoryCount() > 0) {
    Ref<_LEGEND_KEY_LINE_MARKER> key = _LEGEND_KEY_LINE_MARKER::New(app(), err);
    for (int s : series_)
      if (!*err) key->Allow(s, err);
    if (*err) return;
    vary_ = group->IsVaried(format) && series_.Size() == 1;
    if (vary_)
      key->SetColorFormat(
          _XLS_COLOR_AREA_VARY::New(app(), cx_.chart, cx_.values->SeriesIndex(series_[0]), err).get());
    else
      key->SetColorFormat(_XLS_COLOR_LINE::New(app(), cx_.chart, err).get());
    if (!*err) cx_.keys->Add(key.get(), err);
  }
  Owned<_3D_OBJ_GROUP> scene = _3D_OBJ_GROUP::New(app(), err);
  if (!*err) Maker3DLine_Object(dc, group, format, scene.get(), err);
  if (*err) return;
  PaintScene(dc, scene.get(), step, err);
}

// A series of n categories gives n - 1 ribbons, so a single category draws none. Each ribbon takes
// the format of the point it starts from: on a reversed axis with last category 3, the first
// ribbon joins points 3 and 2 and is coloured by 3.
void _3D_LINE_DRAW::Maker3DLine_Object(_DC* dc, _XLS_AXIS_GROUP* group, int format, _3D_OBJ_GROUP* scene,
                                       int* err) {
  *err = ERR_OK;
  const int n = CategoryCount();
  const _XLS_LINE_FMT* drops = DropLines(group, format);
  const double base = ValuePos(cx_.scale.base_value);
  double z = first_z_;
  for (int s : series_) {
    double prev_x = 0, prev_y = 0;
    int prev_point = 0;
    for (int j = 0; j < n && !*err; ++j) {
      const int point = CategoryIndex(j);
      const double x = CategoryPos(j), y = ValuePos(Value(s, point));
      if (j > 0) {
        Owned<_3D_OBJ_LINE> ribbon = _3D_OBJ_LINE::New(app(), {prev_y, y, prev_x, x, z, slab_depth_}, err);
        if (*err) return;
        SetColours(dc, ribbon.get(), s, prev_point, vary_);
        // Set before the ribbon moves into the scene, while its corners are still unturned.
        if (drops) ribbon->SetDropLine(drops, base, err);
        if (!*err) scene->Add(std::move(ribbon), err);
      }
      prev_x = x, prev_y = y, prev_point = point;
    }
    if (*err) return;
    z += z_step_;
  }
}

// ---- areas

void _3D_AREA_DRAW::DrawAxisChart(_XLS_AXIS_GROUP* group, _XLS_CHART_TYPE* type, int format, _DC* dc,
                                  int* step, int* err) {
  DepthLayout(group, format, true, err);
  if (*err) return;
  if (!series_.Empty() && CategoryCount() > 0) {
    Ref<_LEGEND_KEY_RECT> key = _LEGEND_KEY_RECT::New(app(), err);
    for (int s : series_)
      if (!*err) key->Allow(s, err);
    if (!*err) key->SetColorFormat(_XLS_COLOR_FORMAT::New(app(), cx_.chart, err).get());
    if (!*err) cx_.keys->Add(key.get(), err);
    if (*err) return;
  }
  Owned<_3D_OBJ_GROUP> scene = _3D_OBJ_GROUP::New(app(), err);
  if (!*err) Maker3DArea_Object(dc, group, format, scene.get(), err);
  if (*err) return;
  PaintScene(dc, scene.get(), step, err);
}

void _3D_AREA_DRAW::Maker3DArea_Object(_DC* dc, _XLS_AXIS_GROUP* group, int format, _3D_OBJ_GROUP* scene,
                                       int* err) {
  *err = ERR_OK;
  const int n = CategoryCount();
  if (n <= 0 || series_.Empty()) return;
  Array<double> lower(app()), upper(app()), xs(app());
  lower.Resize(n, err);
  if (!*err) upper.Resize(n, err);
  if (!*err) xs.Resize(n, err);
  if (*err) return;
  for (int k = 0; k < n; ++k) xs[k] = CategoryPos(k);
  const _XLS_LINE_FMT* drops = DropLines(group, format);
  const double base_value = cx_.scale.base_value, base = ValuePos(base_value);
  // The height of top becomes the slab's centre height. Stacking moves it to the latest value at
  // or above the base and carries it over to the next series; unstacked slabs all keep the base.
  double z = first_z_, top = base_value;
  bool first = true;
  for (int s : series_) {
    for (int k = 0; k < n; ++k) {
      const double v = Value(s, CategoryIndex(k));
      if (stacked_) {
        // The lower edge is the previous series' upper edge, so it must be copied before upper[k]
        // is overwritten. If the table holds 3 and then 7, the second slab spans 3 to 7.
        lower[k] = first ? base : upper[k];
        if (v >= base_value) top = v;
        upper[k] = ValuePos(v);
      } else if (v > base_value) {
        lower[k] = base;
        upper[k] = ValuePos(v);
      } else {
        // At or below the base the rows change roles, so lower still holds the smaller value: -2
        // with base 0 gives a slab from -2 to 0.
        lower[k] = ValuePos(v);
        upper[k] = base;
      }
    }
    first = false;
    // The slab turns the rows into points while it is constructed, so the arrays can be refilled
    // for the next series.
    Owned<_3D_OBJ_AREA> slab =
        _3D_OBJ_AREA::New(app(), {lower.Span(), upper.Span(), xs.Span(), z, slab_depth_, ValuePos(top)}, err);
    if (*err) return;
    // One format serves the whole slab, that of the point at the last drawn position.
    SetColours(dc, slab.get(), s, CategoryIndex(n - 1), false);
    slab->SetDropLine(drops);
    scene->Add(std::move(slab), err);
    if (*err) return;
    z += z_step_;
  }
}

}  // namespace zq
