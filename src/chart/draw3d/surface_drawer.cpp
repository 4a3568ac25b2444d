/*
 * Turns the values of a grid of series and categories into a painted scene in three steps: pick
 * the rows and fix the box, cut the cells, paint the result. The first step sets `rows_`, `step_`
 * and the depth that the second reads, so their order must stay. It also builds the legend from
 * the same `Bands()` that cuts the cells, which keeps both on one division of the value axis. The
 * drawer passes itself to the cell maker as the source of heights and of colours, so the scene
 * must not outlive it.
 */
#include "chart/draw3d/surface_drawer.h"

#include <algorithm>

#include "chart/model/chart_types.h"
#include "graphics/device/dc.h"
#include "sheet/format/cell_text.h"

namespace zq {

void _3D_SURFACE_DRAW::Construct(int* err) {
  _3D_CHART_DRAW::Construct(err);
  rows_.SetApp(app());
  depth_series_.SetApp(app());
  // The surface's points lie on the categories, so the grid does too.
  grid_at_points_ = true;
}

SurfaceBands _3D_SURFACE_DRAW::Bands() const {
  const ValueScale& s = cx_.scale;
  // A scale without major intervals still yields one band, so the loops over `count` run at least
  // once.
  return {s.minimum, s.maximum, s.major_unit, s.logarithmic, s.reversed, std::max(1, s.major_count)};
}

void _3D_SURFACE_DRAW::DrawAxisChart(_XLS_AXIS_GROUP* group, _XLS_CHART_TYPE* type, int format, _DC* dc,
                                     int* step, int* err) {
  *err = ERR_OK;
  if (type->Type() == CHART_TYPE_SURFACE) {
    const auto& surface = static_cast<const _XLS_SURFACE&>(*type);
    // Must be set before `SeriesInfoInitial`, which chooses the colour format of the legend key by
    // it.
    fill_ = surface.fill || surface.phong_shade;
  }
  SeriesInfoInitial(group, format, err);
  Owned<_3D_OBJ_GROUP> scene;
  if (!*err) scene = _3D_OBJ_GROUP::New(app(), err);
  if (!*err) Maker3DSurface_Object(scene.get(), err);
  if (*err) return;
  PaintScene(dc, scene.get(), step, err);
}

void _3D_SURFACE_DRAW::SeriesInfoInitial(_XLS_AXIS_GROUP* group, int format, int* err) {
  view_.horizontal = false;
  AngleInitial(group);
  cx_.between = false;  // category j at j / (n - 1): the first and last on the side walls
  SeriesOfFormat(format, group->series_axis && SeriesAxisReversed(), &rows_, err);
  depth_series_.Clear();
  if (*err) return;
  const int m = rows_.Size(), n = CategoryCount();
  // One step serves both directions, across and into the depth: five categories give 0.25, and
  // three rows then make the box 0.5 deep.
  step_ = n > 1 ? SlotWidth() : 1;
  // Fewer than two rows still get a box one row step deep.
  depth_ratio_ = m >= 2 ? step_ * (m - 1) : step_;
  // With fewer than two rows there are no cells, so `depth_series_` stays empty and no legend key
  // is added.
  if (m < 2 || n == 0) return;
  depth_series_.Append(rows_.Span(), err);
  Ref<_LEGEND_KEY_RECT> key = _LEGEND_KEY_RECT::New(app(), err);
  if (*err) return;
  for (int band = 0; band < Bands().count && !*err; ++band) key->Allow(band, err);
  if (fill_)
    key->SetColorFormat(_XLS_COLOR_AREA_VARY::New(app(), cx_.chart, 0, err).get());
  else
    key->SetColorFormat(_XLS_COLOR_AREA_NULL::New(app(), cx_.chart, 0, err).get());
  if (!*err) cx_.keys->Add(key.get(), err);
  cx_.reversed_legend = true;
  if (!*err) MakeLegendString(err);
}

void _3D_SURFACE_DRAW::MakeLegendString(int* err) {
  *err = ERR_OK;
  cx_.legend_strings.Clear();
  const SurfaceBands bands = Bands();
  const ValueScale& s = cx_.scale;
  _XLS_FMT_STR& formatter = *cx_.formatter;
  // The walk starts at the maximum, or at the minimum on a reversed axis, and the boundary found
  // in one turn is the start of the next.
  double b = bands.reversed ? s.minimum : s.maximum;
  static constexpr uint16_t kHyphen = '-';
  for (int k = 0; k < bands.count && !*err; ++k) {
    int band = 0;
    const double u = bands.ValueTo(b, s.maximum, s.minimum, &band);
    formatter.Close();
    formatter.MakeValue(nullptr, std::min(b, u), err);
    if (!*err) formatter.Add(kHyphen, err);
    if (!*err) formatter.MakeValue(nullptr, std::max(b, u), err);
    Ref<_X_STRING> text;
    if (!*err) text = _X_STRING::New(app(), formatter.Units(), err);
    // Inserting at the front turns the walk round: the band met last heads the list.
    if (!*err) cx_.legend_strings.Insert(0, std::move(text), err);
    b = u;
  }
}

void _3D_SURFACE_DRAW::Maker3DSurface_Object(_3D_OBJ_GROUP* scene, int* err) {
  *err = ERR_OK;
  const int m = rows_.Size(), n = CategoryCount();
  if (n < 2 || m < 2) return;
  Array<double> previous(app());
  previous.Resize(n, err);
  if (*err) return;
  const SurfaceBands bands = Bands();
  SurfaceCellMaker maker(app(), bands, *this, this, scene);
  SurfaceCell cell;
  cell.half_depth = step_ / 2;
  // The centre of the first row of cells: a depth of 0.5 and a step of 0.25 start the box at 0.25,
  // so the centre is 0.375 and the next one 0.625.
  cell.z = 0.5 - depth_ratio_ / 2 + step_ / 2;
  for (int i = 0; i < m; ++i) {
    // The row above is read before this row overwrites it.
    double above_left = 0, left = 0, left_x = 0;
    for (int j = 0; j < n; ++j) {
      const double v = cx_.values->GetValue(rows_[i], CategoryIndex(j));
      const double x = CategoryPos(j);
      // The value one to the left in the row above is gone from `previous` by now, hence the copy
      // carried in `above_left`.
      const double above = previous[j];
      if (i > 0 && j > 0) {
        cell.a0 = above_left;
        cell.a1 = above;
        cell.b0 = left;
        cell.b1 = v;
        cell.x0 = left_x;
        cell.x1 = x;
        maker.Make(cell, err);
        if (*err) return;
      }
      previous[j] = v;
      above_left = above, left = v, left_x = x;
    }
    // Row 0 only fills `previous`; m rows make m - 1 rows of cells, so z moves on only after a row
    // that made some.
    if (i > 0) cell.z += step_;
  }
}

void _3D_SURFACE_DRAW::SetBandFill(_DC* dc, _VIEWER* viewer, int band, int* err) const {
  const _XLS_SERIES* series = cx_.chart->SeriesAt(0);
  const _XLS_DATA_FMT* format = series ? series->DataFormat(band) : nullptr;
  const _XLS_AREA_FMT* area = format ? format->area_format.get() : nullptr;
  // An explicit area format wins; with an automatic or missing one, band 2 takes colour index
  // kAutoFillBase + 2.
  if (area && !area->IsAuto()) return area->SetPalette(dc, viewer, err);
  *err = ERR_OK;
  dc->SetSolidPalette(dc->XlsIndexColor(kAutoFillBase + band), 0);
}

void _3D_SURFACE_DRAW::SetBandPen(_DC* dc, _VIEWER* viewer, int band, int* err) const {
  const _XLS_SERIES* series = cx_.chart->SeriesAt(0);
  if (const _XLS_LINE_FMT* line = series ? series->LineFormat(band) : nullptr)
    return line->SetPalette(dc, viewer, err);
  *err = ERR_OK;
  dc->SetSolidLineStyle(0);
  dc->SetSolidPalette(0, 0);
}

}  // namespace zq
