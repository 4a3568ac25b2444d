/*
 * Lays out and paints radar charts, outlined and filled, as polygons over spokes that share one
 * centre. CalcPosition has to come first: it fixes the spoke count, the legend strings, the value
 * ranges and finally the circle, and the drawing methods rely on these. DrawAxisFrame paints the
 * frame, the grid and the spokes; DrawAxis paints the series and labels of the primary axis group,
 * then of the secondary one. Values become points through Offset and At, which read cx_.scale, so
 * LoadScale must first load the range of the group being drawn. cx_.path is shared scratch and is
 * emptied before each use.
 */
#include "chart/draw/flat/radar_drawer.h"

#include <algorithm>
#include <cmath>

#include "chart/draw/pie/pie_geometry.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/device/dc.h"
#include "graphics/geometry/path.h"

namespace zq {

namespace {

constexpr int kLabelGap = 80;       // twips left of the first spoke
constexpr int kRimGap = 100;        // twips beyond the rim for category labels
constexpr int kPoleGap = 240;       // the same on the top and bottom spokes
constexpr int kTickLength = 100;    // twips across a spoke
constexpr int kMaxCrossTicks = 10;  // major levels marked across the spokes

}  // namespace

Owned<_CHART_DRAW_Hcy> _2D_RADAR_DRAW::New(void* app, int* err) {
  return Owned<_CHART_DRAW_Hcy>(Make<_2D_RADAR_DRAW>(app, err));
}

// ---- Layout

void _2D_RADAR_DRAW::CalcPosition(int* err) {
  *err = ERR_OK;
  own_range_ = true;
  _XLS_CHART* chart = cx_.chart;
  cx_.secondary = chart->secondary_group.get();
  // A category list kept on the chart is reused. A new one is stored there only when complete, so
  // an incomplete list is built again at the next drawing.
  if (chart->category_values) {
    categories_ = Ref<_CATEGORY_VALUES>(CategoryValuesOf(*chart));
  } else {
    categories_ = _CATEGORY_VALUES::New(app(), cx_.viewer, cx_.sheet, chart, false, err);
    if (*err) return;
    if (categories_->complete) chart->category_values = categories_;
  }
  cx_.categories = categories_;
  // The shorter list sets the number of spokes: 6 categories and 4 values give 4 spokes. With an
  // empty category list the value count alone decides, so the polygons are still drawn.
  spokes_.count = std::min(categories_->PointCount(), cx_.values ? cx_.values->PointCount() : 0);
  if (spokes_.count <= 0) spokes_.count = cx_.values ? cx_.values->PointCount() : 0;
  MakeLegendString(err);
  if (!*err) CalcValueRange(err);
  if (!*err) Calc_TitleArea(nullptr, err);
  if (!*err) Calc_LegendArea(nullptr, err);
  if (!*err) Calc_SafePlotArea(err);
  if (!*err) CalcPlotArea();
}

// Settles the range of each axis group, then computes its bounds. Two groups either keep separate
// ranges, each computed for its own group, or share one that is computed without naming a group.
void _2D_RADAR_DRAW::CalcValueRange(int* err) {
  _XLS_AXIS_GROUP* p = cx_.primary;
  // Noted before ValueAxisOf, since the code after that call counts on the range being there. An
  // axis that is missing altogether leaves this false.
  const bool made = p->value_axis && !p->value_axis->value_range;
  _XLS_AXIS* axis = ValueAxisOf(p, err);
  if (*err) return;
  if (made) axis->value_range->made_by_drawer = 1;
  _XLS_AXIS_GROUP* s = cx_.secondary;
  _XLS_AXIS* second = s ? s->value_axis.get() : nullptr;
  // Two ranges only when both value axes show; otherwise one shared by both groups, which a
  // hidden primary axis takes from the secondary when that has one.
  const bool split = second && axis->ShowValue() && second->ShowValue();
  if (second && !split && !axis->ShowValue() && second->value_range)
    axis->SetValueRange(second->value_range.get());
  // A range of the file's (or of a value axis made here) allows five major intervals; one made
  // for an axis of the file that lacks it, at this drawing or an earlier one, ten.
  own_range_ = !axis->value_range->made_by_drawer;
  cx_.scale.max_major = own_range_ ? 5 : 10;
  _XLS_VALUERANGE* range = axis->value_range.get();
  if (second && !split) second->SetValueRange(range);
  if (second && !second->value_range) second->SetValueRange(range);
  // Rescaling for a logarithmic axis lifts values of 0 and below to 1: not for a group with a
  // scale of its own.
  if (!split && range->Has(_XLS_VALUERANGE::kLog)) cx_.values->MakeScaleValue(err);
  if (*err) return;
  ValueRange_Calc(range, second && !split ? nullptr : p);
  if (split) ValueRange_Calc(second->value_range.get(), s);
}

void _2D_RADAR_DRAW::CalcMinValue(_XLS_VALUERANGE* r) {
  double& min = r->calc_minimum;
  const double major = r->calc_major_unit;
  // Stepping needs a linear axis, a positive finite unit and a finite minimum; otherwise the base
  // rounding is used.
  if (r->Has(_XLS_VALUERANGE::kLog) || !(major > 0) || !std::isfinite(major) || !std::isfinite(min))
    return RoundMinValue(r);
  // From 0 (or from a fixed maximum) down by major units to the first value not above the data
  // minimum: data that reaches -20 with a unit of 10 starts the axis at -20, not -30.
  const bool auto_max = r->Has(_XLS_VALUERANGE::kAutoMax);
  // Data without negative values starts at 0 whatever its minimum: values from 40 to 90 still put
  // 0 at the centre.
  if (auto_max && min >= 0) {
    min = 0;
    return;
  }
  // A fixed maximum is the starting level: with a maximum of 100, a unit of 25 and a data minimum
  // of 12, 88 / 25 = 3.52 rounds up to 4 steps and the axis starts at 0.
  const double start = auto_max ? 0 : r->calc_maximum;
  if (!std::isfinite(start)) return;
  // The small subtraction keeps a quotient that rounding pushed just above a whole number from
  // costing an extra step.
  const double steps = std::ceil((start - min) / major - 1e-9);
  min = start - std::max(0.0, steps) * major;
}

// Uses the position stored in the primary group when it has a size, else the layout box. The
// circle touches the top of the box and is centred across it: 400 by 300 gives a radius of 144 and
// a centre 200 from the left and 144 from the top, with 12 units free below.
void _2D_RADAR_DRAW::CalcPlotArea() {
  const _XLS_AXIS_GROUP* p = cx_.primary;
  plot_ = p->dx > 0 && p->dy > 0 ? cx_.FrameBox(p->x, p->y, p->dx, p->dy) : cx_.LayoutBox();
  cx_.plot_box = plot_;
  spokes_.radius = static_cast<int>(std::min(plot_.width, plot_.height) * 0.48);
  spokes_.cx = plot_.x + plot_.width * 0.5;
  spokes_.cy = plot_.y + spokes_.radius;
  spokes_.top = plot_.y;
}

// The legend names points instead of series only for a single outlined series with varied colours,
// no secondary group and an automatic line. It reads categories_, so CalcPosition sets that
// beforehand.
void _2D_RADAR_DRAW::MakeLegendString(int* err) {
  *err = ERR_OK;
  const _XLS_AXIS_GROUP* p = cx_.primary;
  const _SERIES_VALUES* values = cx_.values.get();
  const _XLS_CHART_TYPE* type = p->ChartType(0);
  bool points = p->IsVaried(0) && !cx_.secondary && type && type->Type() == CHART_TYPE_RADAR && values &&
                values->SeriesMode_Count(p->Zorder(0)) == 1;
  if (points) {
    const _XLS_SERIES* only =
        cx_.chart->SeriesAt(values->SeriesIndex(values->SeriesMode_Index(p->Zorder(0), -1)));
    const _XLS_DATA_FMT* group_format = p->DataFormat(0);
    const _XLS_LINE_FMT* line = group_format ? group_format->line_format.get() : nullptr;
    points = only && !only->LineFormat(-1) && (!line || line->fAuto());
  }
  if (points && categories_) return categories_->MakeCategoryStrings(cx_.viewer, &cx_.legend_strings, err);
  if (cx_.titles) cx_.titles->MakeSeriesStrings(&cx_.legend_strings, err);
}

// ---- Positions

bool _2D_RADAR_DRAW::LoadScale(const _XLS_AXIS_GROUP* axes) {
  const _XLS_AXIS* y = axes ? axes->value_axis.get() : nullptr;
  // On false the previously loaded scale stays in place, so callers must not go on to position
  // values.
  if (!y || !y->value_range) return false;
  cx_.scale.SetValueRange(*y->value_range);
  return true;
}

// Turns the distance from the centre into one from the rim: on an unreversed linear scale from 0
// to 100 with a radius of 144, the value 25 lies 36 out from the centre, so its offset is 108.
int _2D_RADAR_DRAW::Offset(double value) const {
  return spokes_.radius - cx_.scale.ValuePos(value, spokes_.radius);
}

// Offset 0 is the rim, the full radius is the centre, and a negative offset lies outside the
// circle, where category labels go. The spokes are relative to the chart frame, so its origin is
// added here.
FlatPoint _2D_RADAR_DRAW::At(int k, int offset) const {
  const FlatPoint p = spokes_.At(k, offset);
  return {p.x + cx_.frame.x, p.y + cx_.frame.y};
}

// ---- Frame, grid and spokes

void _2D_RADAR_DRAW::DrawAxisFrame(_DC* dc, int* step, int* err) {
  *err = ERR_OK;
  const int x = cx_.frame.x + plot_.x, y = cx_.frame.y + plot_.y;
  if (!dc->TestClip(x, y, plot_.width, plot_.height)) return;
  if (cx_.primary->frame)
    DrawFrame(cx_.primary->frame.get(), false, false, x, y, plot_.width, plot_.height, -1, -1, dc, err);
  ++*step;
  if (*err || !LoadScale(cx_.primary) || spokes_.count <= 0) return;
  const _XLS_AXIS* axis = cx_.primary->value_axis.get();
  const bool major_grid = axis->major_grid && !NullLine(axis->major_grid.get(), true);
  const bool minor_grid = axis->minor_grid && !NullLine(axis->minor_grid.get(), true);
  // Minor levels go first so that major gridlines paint over them, and the spokes come last, on
  // top of both.
  if (minor_grid) {
    SetLinePalette(dc, axis->minor_grid.get(), err);
    ForEachMinor(cx_.scale, [&](double v) {
      if (!*err) DrawLevel(dc, Offset(v), err);
    });
  }
  if (!*err && major_grid) {
    SetLinePalette(dc, axis->major_grid.get(), err);
    ForEachMajor(cx_.scale, [&](double v) {
      const int offset = Offset(v);
      // A level at the centre would shrink to a single point, so it is left out.
      if (!*err && offset != spokes_.radius) DrawLevel(dc, offset, err);
    });
  }
  if (!*err && axis->ShowValue()) DrawSpokes(dc, axis, major_grid, minor_grid, err);
}

// Joins the level's points with straight lines, so a gridline is a polygon with one corner per
// spoke. The caller sets the line palette once for all levels.
void _2D_RADAR_DRAW::DrawLevel(_DC* dc, int offset, int* err) {
  _PATH* path = cx_.path.get();
  path->SetZeroLength();
  for (int k = 0; k < spokes_.count && !*err; ++k) {
    const FlatPoint p = At(k, offset);
    if (k == 0) {
      path->MoveTo(p.x, p.y, err);
    } else {
      path->LineTo(p.x, p.y, err);
    }
  }
  if (!*err) path->Close(err);
  if (!*err) dc->DrawLine(path, 0, 0, err, 1);
}

void _2D_RADAR_DRAW::DrawSpokes(_DC* dc, const _XLS_AXIS* axis, bool major_grid, bool minor_grid, int* err) {
  // An axis line that is not drawn takes its cross ticks with it.
  if (NullLine(axis->axis_line.get(), false)) return;
  SetLinePalette(dc, axis->axis_line.get(), err);
  _PATH* path = cx_.path.get();
  path->SetZeroLength();
  // At the full radius all spokes meet, so spoke 0 serves for every one.
  const FlatPoint centre = At(0, spokes_.radius);
  for (int k = 0; k < spokes_.count && !*err; ++k) {
    const FlatPoint rim = At(k, 0);
    path->MoveTo(centre.x, centre.y, err);
    path->LineTo(rim.x, rim.y, err);
  }
  if (!*err) dc->DrawLine(path, 0, 0, err, 1);
  // Ticks across every spoke where no gridline marks the level.
  const _XLS_TICK* tick = axis->tick.get();
  if (*err || !tick) return;
  const bool majors = !major_grid && tick->major_mark == _XLS_TICK::kMarkCross;
  const bool minors = !minor_grid && tick->minor_mark == _XLS_TICK::kMarkCross;
  if (!majors && !minors) return;
  const double half = cx_.Twips(kTickLength) / 2.0;
  // The spokes are already stroked; left in the path, they would be stroked again with the ticks.
  path->SetZeroLength();
  auto across = [&](double v) {
    const int offset = Offset(v);
    for (int k = 0; k < spokes_.count && !*err; ++k) {
      const FlatPoint p = At(k, offset);
      const int a = spokes_.Angle(k);
      // Angles count tenths of a degree from 12 o'clock. This lays the tick at right angles to its
      // spoke: at 0 the cosine is 1 and the tick is horizontal, at 900 it is vertical.
      const int dx = ToCoord(half * PieAngles::Cos(a)), dy = ToCoord(half * PieAngles::Sin(a));
      path->MoveTo(p.x - dx, p.y - dy, err);
      path->LineTo(p.x + dx, p.y + dy, err);
    }
  };
  if (majors) ForEachMajor(cx_.scale, across, kMaxCrossTicks);
  if (minors) ForEachMinor(cx_.scale, across, majors);
  if (!*err && path->Length() > 0) dc->DrawLine(path, 0, 0, err, 1);
}

void _2D_RADAR_DRAW::DrawValueLabels(_DC* dc, const _XLS_AXIS* axis, int* err) {
  // An axis without a tick record is taken to have its labels next to the axis.
  if (axis->tick && axis->tick->label_position != _XLS_TICK::kLabelNextToAxis) return;
  cx_.text_format = {XF_H_RIGHT, XF_V_CENTER, false, false, axis->number_format, axis->font_index};
  const int x = cx_.frame.x + static_cast<int>(spokes_.cx) - cx_.Twips(kLabelGap);
  ForEachMajor(cx_.scale, [&](double v) {
    if (*err) return;
    FormatValue(v, false, err);
    // The first spoke points straight up and its rim is on the top edge of the plot box, so the
    // offset can be added to that edge directly.
    if (!*err) DrawFormatted(dc, x, cx_.frame.y + plot_.y + Offset(v), 0, 0, err);
  });
}

void _2D_RADAR_DRAW::DrawCategoryLabels(_DC* dc, const _XLS_AXIS* axis, int* err) {
  // No category labels are drawn when the range was made here for an axis that lacked one.
  if (!own_range_ || spokes_.count <= 0) return;
  _X_STRING_Array names(app());
  categories_->MakeCategoryStrings(cx_.viewer, &names, err);
  for (int k = 0; k < names.Size() && k < spokes_.count && !*err; ++k) {
    if (!names[k]) continue;
    const int angle = spokes_.Angle(k);
    const bool pole = angle == 0 || angle == 1800;
    const FlatPoint p = At(k, -cx_.Twips(pole ? kPoleGap : kRimGap));
    // Text on the right half starts at its anchor and text on the left half ends there, so both
    // grow away from the circle.
    cx_.text_format = {pole           ? XF_H_CENTER
                       : angle < 1800 ? XF_H_LEFT
                                      : XF_H_RIGHT,
                       XF_V_CENTER,
                       false,
                       false,
                       axis->number_format,
                       axis->font_index};
    DrawText(dc, p.x, p.y, 0, names[k].get(), err);
  }
}

// ---- Series

void _2D_RADAR_DRAW::DrawAxis(_DC* dc, int* step, int* err) {
  *err = ERR_OK;
  if (!dc->TestClip(cx_.frame.x + plot_.x, cx_.frame.y + plot_.y, plot_.width, plot_.height)) return;
  DrawGroupsOf(dc, cx_.primary, step, err);
  if (!*err && cx_.secondary) DrawGroupsOf(dc, cx_.secondary, step, err);
}

// Paints the radar formats of one axis group on that group's scale, then its labels. Other chart
// types are passed over and do not count as a step.
void _2D_RADAR_DRAW::DrawGroupsOf(_DC* dc, _XLS_AXIS_GROUP* axes, int* step, int* err) {
  if (!axes->ChartType(0) || !LoadScale(axes)) return;
  const int clip =
      dc->InsertClip(cx_.frame.x + plot_.x, cx_.frame.y + plot_.y, plot_.width, plot_.height, err);
  for (int i = 0; i < axes->FormatCount() && !*err; ++i) {
    const _XLS_CHART_TYPE* type = axes->ChartType(i);
    if (!type || (type->Type() != CHART_TYPE_RADAR && type->Type() != CHART_TYPE_RADAR_AREA)) continue;
    Group g;
    g.filled = type->Type() == CHART_TYPE_RADAR_AREA;
    BeginGroup(g, axes, i, err);
    if (!*err) SeriesInfoInitial(g, err);
    if (*err || g.series.Empty()) continue;
    DrawRadar(dc, g, err);
    if (!*err) DrawMarkers(dc, g, err);
    ++*step;
  }
  // Released on errors too, and before the labels, because labels beyond the rim would be cut at
  // the edge of the plot box.
  dc->ReleaseClip(clip);
  const _XLS_AXIS* value = axes->value_axis.get();
  if (!*err && value && value->ShowValue()) DrawValueLabels(dc, value, err);
  const _XLS_AXIS* category = axes->category_axis.get();
  if (!*err && category && category->ShowValue()) DrawCategoryLabels(dc, category, err);
}

void _2D_RADAR_DRAW::SeriesInfoInitial(Group& g, int* err) {
  *err = ERR_OK;
  // The emptied list makes the caller skip the group.
  if (spokes_.count <= 0) g.series.Clear();
  if (g.series.Empty()) return;
  g.vary = !g.filled && VariesByPoint(g, false);
  if (!g.filled) return AddLineKey(g, true, err);
  Ref<_LEGEND_KEY_RECT> key = _LEGEND_KEY_RECT::New(app(), err);
  if (*err) return;
  key->SetColorFormat(_XLS_COLOR_FORMAT::New(app(), cx_.chart, err).get());
  if (!*err) AddKey(g, key.get(), err);
}

void _2D_RADAR_DRAW::DrawRadar(_DC* dc, Group& g, int* err) {
  _PATH* path = cx_.path.get();
  const int n = spokes_.count;
  auto point = [&](int s, int k) {
    const double v = cx_.values->GetValue(s, k);
    // A missing value is drawn at the centre, so the polygon stays in one piece.
    return At(k, std::isfinite(v) ? Offset(v) : spokes_.radius);
  };
  for (int s : g.series) {
    if (*err) return;
    if (g.vary) {
      // Each edge in the colour of the point it reaches; the closing edge in that of point 0.
      for (int k = 1; k <= n && !*err; ++k) {
        // The modulo closes the ring: with 5 spokes, k = 5 joins point 4 to point 0.
        const FlatPoint a = point(s, k - 1), b = point(s, k % n);
        path->SetZeroLength();
        path->MoveTo(a.x, a.y, err);
        path->LineTo(b.x, b.y, err);
        if (!*err) SeriesLinePalette(dc, g, s, k % n, err);
        if (!*err) dc->DrawLine(path, 0, 0, err, 1);
      }
      continue;
    }
    path->SetZeroLength();
    for (int k = 0; k < n && !*err; ++k) {
      const FlatPoint p = point(s, k);
      if (k == 0) {
        path->MoveTo(p.x, p.y, err);
      } else {
        path->LineTo(p.x, p.y, err);
      }
    }
    if (!*err) path->Close(err);
    if (*err) return;
    const int series = cx_.values->SeriesIndex(s);
    if (g.filled) {
      SetSeriesAreaPalette(dc, series, -1, err);
      if (!*err) dc->DrawFill(path, 0, 0, err, 1);
      // The outline reuses the path of the fill and is stroked after it, so the area cannot cover
      // it.
      if (!*err) SetSeriesLinePalette(dc, series, -1, err);
    } else {
      SeriesLinePalette(dc, g, s, -1, err);
    }
    if (!*err) dc->DrawLine(path, 0, 0, err, 1);
  }
}

// Runs after the polygons of the group, so markers lie on top. A missing value gets no marker,
// although its polygon passes through the centre there.
void _2D_RADAR_DRAW::DrawMarkers(_DC* dc, Group& g, int* err) {
  *err = ERR_OK;
  if (!g.markers || !g.marker) return;
  for (int s : g.series) {
    const int series = cx_.values->SeriesIndex(s);
    for (int k = 0; k < spokes_.count && !*err; ++k) {
      const double v = cx_.values->GetValue(s, k);
      if (!std::isfinite(v)) continue;
      const FlatPoint p = At(k, Offset(v));
      DrawMarkerAt(dc, g, p.x, p.y, series, k, err);
    }
  }
}

}  // namespace zq
