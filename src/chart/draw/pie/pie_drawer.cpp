/*
 * Lays out and paints the flat pie family for both axis groups of a chart over one shared drawing
 * context. CalcPosition settles the plot, the categories and the point count, on which all later
 * drawing relies. DrawAxis then walks the groups, primary first, and DrawGroup finds the radius
 * scale and hands each group to the painter of its kind. The painters turn running sums of shares
 * into angles or bar heights, build one outline at a time in the shared path, and fill and stroke
 * it before the next replaces it. Errors travel through err, and painting stops once it is set.
 */
#include "chart/draw/pie/pie_drawer.h"

#include "chart/draw/pie/pie_series.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "drawing/presets/path_maker.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/colour/palette.h"
#include "graphics/device/dc.h"
#include "graphics/geometry/path.h"

namespace zq {

namespace {

constexpr int kTurn = 3600;
/// Connectors of a pie of pie look along the second pie's rim this far, in these steps (tenths
/// of a degree), for the point where they touch it.
constexpr int kRimWalk = 1500;
constexpr int kRimStep = 30;

// The remainder keeps the sign of a negative angle, so a turn is added and the remainder taken
// again. The result lies in 0 to 3599: -150 becomes 3450.
int Norm(int angle) { return ((angle % kTurn) + kTurn) % kTurn; }

}  // namespace

// A pie record with any nonzero hole counts as a doughnut. A null group, a missing record or
// another chart type gives PIE_DRAWING_NONE, on which callers skip the group. The painters cast
// the record according to this result, so the kinds and the casts must change together.
int _2D_PIE_TYPE_DRAW::DrawingTypeID(const _XLS_AXIS_GROUP* group, int format) {
  const _XLS_CHART_TYPE* type = group ? group->ChartType(format) : nullptr;
  if (!type) return PIE_DRAWING_NONE;
  if (type->Type() == CHART_TYPE_PIE)
    return static_cast<const _XLS_PIE*>(type)->hole_size ? PIE_DRAWING_DOUGHNUT : PIE_DRAWING_PIE;
  if (type->Type() == CHART_TYPE_BOPPOP)
    return static_cast<const _XLS_BOPPOP*>(type)->kind == _XLS_BOPPOP::kPieOfPie ? PIE_DRAWING_PIE_PIE
                                                                                 : PIE_DRAWING_BAR_PIE;
  return PIE_DRAWING_NONE;
}

Owned<_CHART_DRAW_Hcy> _2D_PIE_TYPE_DRAW::New(void* app, _XLS_CHART* chart, int* err) {
  // Only format 0 of the primary group is tested here. Groups of other types elsewhere in the
  // chart are passed over one by one in DrawGroups.
  if (!chart || DrawingTypeID(chart->primary_group.get(), 0) == PIE_DRAWING_NONE)
    return Fail(err, ERR_FAILED, Owned<_CHART_DRAW_Hcy>());
  Owned<_2D_PIE_TYPE_DRAW> drawer = Make<_2D_PIE_TYPE_DRAW>(app, err);
  return Owned<_CHART_DRAW_Hcy>(std::move(drawer));
}

// ---- Layout

void _2D_PIE_TYPE_DRAW::CalcPosition(int* err) {
  // Must come first: MakeLegendString and the call to PiePlotArea below both depend on whether a
  // second axis group exists.
  cx_.secondary = cx_.chart->secondary_group.get();
  categories_ = PieCategories(app(), cx_, err);
  if (*err) return;
  point_count_ = cx_.values ? cx_.values->PointCount() : 0;
  MakeLegendString(err);
  if (!*err) Calc_TitleArea(nullptr, err);
  if (!*err) Calc_LegendArea(nullptr, err);
  if (!*err) Calc_SafePlotArea(err);
  // With a second axis group the slices stay inside the plot.
  if (!*err) PiePlotArea(cx_, cx_.secondary != nullptr, &plot_, &room_);
}

void _2D_PIE_TYPE_DRAW::MakeLegendString(int* err) {
  *err = ERR_OK;
  const _XLS_AXIS_GROUP* p = cx_.primary;
  // The test below compares kinds by order: the two split kinds have the highest values of the
  // enum, so a new kind added after them would count as split too.
  const int kind = DrawingTypeID(p, 0);
  const bool vary = p && p->IsVaried(0);
  // Varied colours name the points; else the series. A second axis group lists its series too.
  const bool points = vary && (kind >= PIE_DRAWING_BAR_PIE || !cx_.secondary);
  if (points && categories_) return categories_->MakeCategoryStrings(cx_.viewer, &cx_.legend_strings, err);
  if (cx_.titles) cx_.titles->MakeSeriesStrings(&cx_.legend_strings, err);
}

// ---- Drawing

void _2D_PIE_TYPE_DRAW::DrawAxisFrame(_DC* dc, int* step, int* err) { DrawPlotFrame(dc, plot_, step, err); }

void _2D_PIE_TYPE_DRAW::DrawAxis(_DC* dc, int* step, int* err) {
  *err = ERR_OK;
  if (cx_.primary) DrawGroups(dc, cx_.primary, 0, step, err);
  if (!*err && cx_.secondary) DrawGroups(dc, cx_.secondary, 0, step, err);
}

// Walks the formats of one axis group and gives each a fresh Group, so angles and scales never
// carry over. The step counter moves on only after a group of the pie family was painted without
// error.
void _2D_PIE_TYPE_DRAW::DrawGroups(_DC* dc, _XLS_AXIS_GROUP* axes, int first, int* step, int* err) {
  for (int i = first; i < axes->FormatCount() && !*err; ++i) {
    Group g;
    g.axes = axes;
    g.format = i;
    g.number = std::max(axes->Zorder(i), 0);
    g.kind = DrawingTypeID(axes, i);
    if (g.kind == PIE_DRAWING_NONE) continue;
    g.vary = axes->IsVaried(i);
    cx_.current_group = i;
    DrawGroup(dc, g, err);
    if (!*err) ++*step;
  }
}

void _2D_PIE_TYPE_DRAW::DrawGroup(_DC* dc, Group& g, int* err) {
  *err = ERR_OK;
  const int s = FirstSeries(g.number);
  // Doughnuts leave before the test for a first series, because DrawDoughnut gathers its own list
  // of series and returns when that is empty.
  if (g.kind == PIE_DRAWING_DOUGHNUT) return DrawDoughnut(dc, g, err);
  if (s < 0 || point_count_ <= 0) return;
  AddKey(g, s, err);
  if (*err) return;
  // Pies beside a second axis group share the chart's largest explosion; a split pie keeps
  // its own series' explosion, whatever the other group holds.
  const bool shared = cx_.secondary && g.kind == PIE_DRAWING_PIE;
  g.room = room_;
  // The scale goes into the group's copy of the room, so room_ stays unscaled for the next group.
  // An explosion of 25 gives 100 / 125 = 0.8: a slice of radius 80 moved out by 25 percent of
  // itself reaches 100 again.
  g.room.radius_scale = PieRoom::ScaleFor(shared ? LargestExplosion() : Explosion(g, s, -1));
  switch (g.kind) {
    case PIE_DRAWING_PIE: {
      // The record holds whole degrees, while all angles here are tenths of a degree.
      g.first_angle = static_cast<const _XLS_PIE*>(g.axes->ChartType(g.format))->first_angle * 10;
      return DrawPie(dc, g, s, err);
    }
    case PIE_DRAWING_BAR_PIE:
      return DrawBarPie(dc, g, s, err);
    case PIE_DRAWING_PIE_PIE:
      return DrawPiePie(dc, g, s, err);
    default:
      return;
  }
}

void _2D_PIE_TYPE_DRAW::DrawPie(_DC* dc, Group& g, int s, int* err) {
  const int cx = plot_.x + plot_.width / 2, cy = plot_.y + plot_.height / 2;
  const int r = std::min(plot_.width, plot_.height) / 2;
  double cum = 0;
  int hairline = -1;  // the angle of the last slice drawn as a line: more at that angle add nothing
  for (int p = 0; p < point_count_ && !*err; ++p) {
    const double v = Share(s, p);
    const int a = PieAngles::Angle(cum, g.first_angle);
    // Both ends of a slice come from the same running sum, so each slice starts exactly where the
    // previous one ended and rounding leaves no gaps. The sum also grows for slices too thin to
    // show, so many tiny shares still add up to a visible angle.
    cum += v;
    const int b = PieAngles::Angle(cum, g.first_angle);
    // A slice with equal ends is a hairline unless its share is the whole pie. The exchange runs
    // only for hairlines, so wider slices leave the remembered angle alone. After a slice ending
    // at 900, three zero points all have a = b = 900: the first is drawn and the other two are
    // skipped.
    if (a == b && v < 1.0 && std::exchange(hairline, a) == a) continue;
    DrawSlice(dc, g, s, p, v, a, b, cx, cy, r, 1.0, err);
  }
}

void _2D_PIE_TYPE_DRAW::DrawDoughnut(_DC* dc, Group& g, int* err) {
  // Every series of the group is a ring, the first innermost; the outermost may explode.
  Array<int> rings(app());
  const _SERIES_VALUES* values = cx_.values.get();
  for (int s = 0; values && s < values->SeriesCount() && !*err; ++s)
    if (values->SeriesMode(s) == g.number) rings.Add(s, err);
  if (*err || rings.Empty() || point_count_ <= 0) return;
  const int outer_series = rings.Last();
  AddKey(g, outer_series, err);
  if (*err) return;
  const auto* pie = static_cast<const _XLS_PIE*>(g.axes->ChartType(g.format));
  // The upper limit of 90 leaves at least a tenth of the radius for the rings to share.
  const int hole = std::clamp(pie->hole_size, 0, 90);
  g.first_angle = pie->first_angle * 10;
  g.room = room_;
  g.room.radius_scale =
      PieRoom::ScaleFor(cx_.secondary ? LargestExplosion() : Explosion(g, outer_series, -1));
  // In percent of the scaled radius. A hole of 50 with two rings gives a width of 25, so the rings
  // span 50 to 75 and 75 to 100.
  const double width = (100.0 - hole) / rings.Size();
  const int cx = plot_.x + plot_.width / 2, cy = plot_.y + plot_.height / 2;
  const int r = std::min(plot_.width, plot_.height) / 2;
  double inner = hole;
  for (int i = 0; i < rings.Size() && !*err; ++i, inner += width) {
    const int s = rings[i];
    const bool outermost = i == rings.Size() - 1;
    double cum = 0;
    for (int p = 0; p < point_count_ && !*err; ++p) {
      const double v = Share(s, p);
      if (v == 0.0) continue;  // a ring has no hairlines
      const int a = PieAngles::Angle(cum, g.first_angle);
      cum += v;
      const int b = PieAngles::Angle(cum, g.first_angle);
      // An inner ring stays in place, since moving its slices outwards would push them into the
      // next ring.
      const int e = outermost ? Explosion(g, s, p) : 0;
      cx_.path->SetZeroLength();
      if (a == b && v < 1.0) {
        MakeDoughnutLine(cx_.path.get(), g.room, cx, cy, r, inner, inner + width, e, a, err);
      } else {
        MakeDoughnut(cx_.path.get(), g.room, cx, cy, r, inner, inner + width, e, a, b, err);
      }
      if (*err) return;
      SetSliceFill(dc, g, s, p, err);
      if (!*err) Fill(dc, err);
      if (!*err) Stroke(dc, g, s, p, err);
    }
  }
}

void _2D_PIE_TYPE_DRAW::DrawFirstPie(_DC* dc, Group& g, int s, const _PIE_C_INDEX& split, int cx, int cy,
                                     int r, PiePoint* upper, PiePoint* lower, int* err) {
  // The clamp keeps rounding in the summed shares from giving a combined slice of less than
  // nothing or more than the whole pie.
  const double second = std::clamp(split.second_total, 0.0, 1.0);
  // Written into the group because DrawPiePie and SecondPieEnd later start the second pie at the
  // same angle. DrawFirstPie must therefore run before either reads it.
  g.first_angle = SplitFirstAngle(second, split.first_points.Empty());
  double cum = 0;
  for (int p : split.first_points) {
    if (*err) return;
    const double v = Share(s, p);
    const int a = PieAngles::Angle(cum, g.first_angle);
    cum += v;
    DrawSlice(dc, g, s, p, v, a, PieAngles::Angle(cum, g.first_angle), cx, cy, r, 1.0, err);
  }
  // With no moved points there is no combined slice, and upper and lower stay as they were. Both
  // callers return on an empty second list before they use them.
  if (*err || split.second_points.Empty()) return;
  // The combined slice takes the index one past the last point, where its formats are kept.
  const SliceRim other = DrawSlice(dc, g, s, point_count_, second, PieAngles::Angle(cum, g.first_angle),
                                   PieAngles::Angle(cum + second, g.first_angle), cx, cy, r, 1.0, err);
  *upper = other.start;
  *lower = other.end;
  // At exactly half, the slice runs from the top of the pie to its bottom. Beyond that its corners
  // lie on the far left side, and connectors from there would cross the pie.
  if (second > 0.5) {
    // A combined slice of more than half: the connectors leave from the top and bottom.
    const int m = static_cast<int>(r * g.room.radius_scale);
    const int x = ClampToInt(cx + int64_t{Explosion(g, s, -1)} * m / 100);
    *upper = {x, cy - m};
    *lower = {x, cy + m};
  }
}

void _2D_PIE_TYPE_DRAW::DrawBarPie(_DC* dc, Group& g, int s, int* err) {
  auto* record = static_cast<_XLS_BOPPOP*>(g.axes->ChartType(g.format));
  Owned<_PIE_C_INDEX> split = _PIE_C_INDEX::New(app(), g.axes, record, cx_.values.get(), s, err);
  if (*err) return;
  const BarOfPieLayout l =
      LayOutBarOfPie(plot_.x, plot_.y, plot_.width, plot_.height, record->gap, record->second_size);
  PiePoint upper, lower;
  DrawFirstPie(dc, g, s, *split, l.cx, l.cy, l.radius, &upper, &lower, err);
  if (*err) return;
  // Point -1 asks for the hatched, empty bar at full height, and no connectors are drawn to it.
  if (split->second_points.Empty()) return DrawBarSegment(dc, g, s, -1, l, 0, l.bar_height, err);
  const double second = std::clamp(split->second_total, 0.0, 1.0);
  // Guards the divisions by second below, for moved points that are all zero.
  if (second > 0) {
    double q = 0;
    for (int p : split->second_points) {
      if (*err) return;
      // Heights are rescaled so that the moved points fill the bar. With shares 0.1 and 0.3,
      // second is 0.4, and a bar 200 high is split into 0 to 50 and 50 to 200. Taking both edges
      // from the running sum makes neighbours meet.
      const int y0 = ToCoord(q / second * l.bar_height);
      q += Share(s, p);
      DrawBarSegment(dc, g, s, p, l, y0, ToCoord(q / second * l.bar_height), err);
    }
  }
  if (!*err)
    DrawConnectors(dc, g, upper, {l.bar_left, l.bar_top}, lower, {l.bar_left, l.bar_top + l.bar_height}, err);
}

void _2D_PIE_TYPE_DRAW::DrawPiePie(_DC* dc, Group& g, int s, int* err) {
  auto* record = static_cast<_XLS_BOPPOP*>(g.axes->ChartType(g.format));
  Owned<_PIE_C_INDEX> split = _PIE_C_INDEX::New(app(), g.axes, record, cx_.values.get(), s, err);
  if (*err) return;
  const PieOfPieLayout l =
      LayOutPieOfPie(plot_.x, plot_.y, plot_.width, plot_.height, record->gap, record->second_size);
  PiePoint upper, lower;
  DrawFirstPie(dc, g, s, *split, l.first_cx, l.cy, l.first_radius, &upper, &lower, err);
  if (*err) return;
  const int m2 = static_cast<int>(l.second_radius * g.room.radius_scale);
  if (split->second_points.Empty()) {
    // An empty second pie: a hatched circle.
    cx_.path->SetZeroLength();
    _PATH_Maker::EllipseTo(cx_.path.get(), l.second_cx - m2, l.cy - m2, 2 * m2, 2 * m2, err);
    if (*err) return;
    FillEmpty(dc);
    Fill(dc, err);
    if (!*err) Stroke(dc, g, s, -1, err);
    return;
  }
  // The second pie shows the moved points as a whole circle of their own. Points that share
  // nothing of the total (blank or zero) each fill the whole circle, the last on top.
  const double second = std::clamp(split->second_total, 0.0, 1.0);
  double q = 0;
  const int start = g.first_angle;
  for (int p : split->second_points) {
    if (*err) break;
    if (second <= 0) {
      // A whole of 0 makes the test share < whole fail in DrawSlice, so equal angles give a full
      // circle here instead of a hairline.
      DrawSlice(dc, g, s, p, 0, Norm(start), Norm(start), l.second_cx, l.cy, l.second_radius, 0, err);
      continue;
    }
    const double v = Share(s, p);
    // Dividing by second stretches the moved points over a full turn. Shares 0.1 and 0.3 with a
    // start of 1620 give slices from 1620 to 2520 and from 2520 round to 1620.
    const int a = PieAngles::Angle(q / second, start);
    q += v;
    DrawSlice(dc, g, s, p, v, a, PieAngles::Angle(q / second, start), l.second_cx, l.cy, l.second_radius,
              second, err);
  }
  if (*err) return;
  const int tilt = ConnectorTilt(second, l.first_radius, l.second_radius);
  // The two aims mirror each other about the horizontal. A positive tilt leans both towards the
  // first pie: 150 aims at 3450, just left of the top, and at 1950, just left of the bottom.
  const int upper_aim = -tilt, lower_aim = tilt + 1800;
  if (second <= 0) {
    // No slice to aim at: the connectors end on the rim where they aim.
    DrawConnectors(dc, g, upper, PointAt(l.second_cx, l.cy, m2, Norm(upper_aim)), lower,
                   PointAt(l.second_cx, l.cy, m2, Norm(lower_aim)), err);
    return;
  }
  const PiePoint upper_end = SecondPieEnd(g, s, *split, l, second, upper, upper_aim, -1);
  const PiePoint lower_end = SecondPieEnd(g, s, *split, l, second, lower, lower_aim, 1);
  DrawConnectors(dc, g, upper, upper_end, lower, lower_end, err);
}

// Finds the slice under the aim, shifts the centre by that slice's explosion, then walks along the
// rim from the aim. It divides by second, so the caller must handle a second of zero beforehand.
PiePoint _2D_PIE_TYPE_DRAW::SecondPieEnd(const Group& g, int s, const _PIE_C_INDEX& split,
                                         const PieOfPieLayout& l, double second, PiePoint from, int angle,
                                         int turn) const {
  const int m = static_cast<int>(l.second_radius * g.room.radius_scale);
  const int aim = Norm(angle);
  // The slice of the second pie that the connector aims at, moved out with it.
  int slice_start = g.first_angle, slice_end = g.first_angle + kTurn, point = -1;
  double q = 0;
  for (int p : split.second_points) {
    const int a = g.first_angle + ClampToInt(static_cast<int64_t>(q / second * kTurn));
    q += Share(s, p);
    const int b = g.first_angle + ClampToInt(static_cast<int64_t>(q / second * kTurn));
    // The ends a and b are not wrapped, so b - a is the true width even for a full turn. With
    // slices 1620 to 2520 and 2520 to 5220 and an aim of 3450, the first fails (1830 > 900) and
    // the second matches (930 <= 2700).
    if (PieAngles::Distance(Norm(a), aim) <= b - a) {
      slice_start = a, slice_end = b, point = p;
      break;
    }
  }
  if (point < 0 && !split.second_points.Empty()) {
    // Slices that leave part of the turn empty: the end is taken from the first point laid
    // once more after the last, moved out with it.
    const int p0 = split.second_points[0];
    slice_start = g.first_angle + ClampToInt(static_cast<int64_t>(q / second * kTurn));
    slice_end = g.first_angle + ClampToInt(static_cast<int64_t>((q + Share(s, p0)) / second * kTurn));
    point = p0;
  }
  int cx = l.second_cx, cy = l.cy;
  if (point >= 0) {
    const int o = static_cast<int>(int64_t{Explosion(g, s, point)} * m / 100);
    const PiePoint centre =
        PointAt(l.second_cx, l.cy, o, PieAngles::Center(Norm(slice_start), Norm(slice_end)));
    cx = centre.x, cy = centre.y;
  }
  // Walk the rim away from the aim, within the slice, while the rim still lies between the
  // connector's start and its end: the connector then touches the pie instead of cutting it.
  PiePoint end = PointAt(cx, cy, m, aim);
  const int limit = kRimWalk / kRimStep;
  for (int i = 1; i <= limit; ++i) {
    const int a = aim + turn * i * kRimStep;
    // One test catches both ends of the slice. Past the end the distance exceeds the width, and a
    // step back before the start wraps to almost a full turn, which exceeds it too.
    if (PieAngles::Distance(Norm(slice_start), Norm(a)) > slice_end - slice_start) break;
    const PiePoint p = PointAt(cx, cy, m, Norm(a));
    // Each accepted point becomes the new end, so this box shrinks towards the connector's start
    // and the walk stops at the first point outside it.
    const bool between = std::min(from.x, end.x) <= p.x && p.x <= std::max(from.x, end.x) &&
                         std::min(from.y, end.y) <= p.y && p.y <= std::max(from.y, end.y);
    if (!between) break;
    end = p;
  }
  return end;
}

// ---- Pieces

SliceRim _2D_PIE_TYPE_DRAW::DrawSlice(_DC* dc, const Group& g, int s, int point, double share, int a, int b,
                                      int cx, int cy, int r, double whole, int* err) {
  const int e = Explosion(g, s, point);
  cx_.path->SetZeroLength();
  SliceRim rim;
  // Equal angles can mean no width or a full turn, and only the share tells them apart. The whole
  // is 1.0 for an ordinary pie and the sum of the moved shares for a second pie, so a sole moved
  // point is still drawn as a circle.
  const bool line = a == b && share < whole;
  if (line) {
    rim = MakePieLine(cx_.path.get(), g.room, cx, cy, r, e, a, err);
  } else {
    rim = MakePie(cx_.path.get(), g.room, cx, cy, r, e, a, b, err);
  }
  if (*err) return rim;
  if (!line) {
    SetSliceFill(dc, g, s, point, err);
    if (!*err) Fill(dc, err);
  }
  if (!*err) Stroke(dc, g, s, point, err);
  return rim;
}

void _2D_PIE_TYPE_DRAW::DrawBarSegment(_DC* dc, const Group& g, int s, int point, const BarOfPieLayout& bar,
                                       int y0, int y1, int* err) {
  _PATH* path = cx_.path.get();
  path->SetZeroLength();
  path->MoveTo(bar.bar_left, bar.bar_top + y0, err);
  path->LineTo(bar.bar_left + bar.bar_width, bar.bar_top + y0, err);
  // A segment of no height stays a single line across the bar: it is stroked but has no area to
  // fill.
  if (y0 != y1) {
    path->LineTo(bar.bar_left + bar.bar_width, bar.bar_top + y1, err);
    path->LineTo(bar.bar_left, bar.bar_top + y1, err);
    path->Close(err);
    if (*err) return;
    if (point < 0) {
      FillEmpty(dc);
    } else {
      SetSliceFill(dc, g, s, point, err);
    }
    if (!*err) Fill(dc, err);
  }
  if (!*err) Stroke(dc, g, s, point, err);
}

void _2D_PIE_TYPE_DRAW::DrawConnectors(_DC* dc, const Group& g, PiePoint upper_from, PiePoint upper_to,
                                       PiePoint lower_from, PiePoint lower_to, int* err) {
  const _XLS_LINE_FMT* format = g.axes->SeriesLine(g.format);
  if (NullLine(format, true)) return;
  SetLinePalette(dc, format, err);
  if (*err) return;
  _PATH* path = cx_.path.get();
  // Reuses the path of the last slice or segment, which has been painted by now. Both connectors
  // go in as separate strokes of one path and are drawn together.
  path->SetZeroLength();
  path->MoveTo(upper_from.x, upper_from.y, err);
  path->LineTo(upper_to.x, upper_to.y, err);
  path->MoveTo(lower_from.x, lower_from.y, err);
  path->LineTo(lower_to.x, lower_to.y, err);
  if (!*err) dc->DrawLine(path, cx_.frame.x, cx_.frame.y, err, 1);
}

// Only selects the hatch; the caller still has to call Fill.
void _2D_PIE_TYPE_DRAW::FillEmpty(_DC* dc) {
  const HatchBitmap stripes = _HATCH_PATTERN::Get(HATCH_THIN_REVERSE_DIAGONAL_STRIPE);
  dc->SetHatchPalette(stripes.cells, stripes.w, stripes.h, 0, 0xFFFFFF, 0);
}

void _2D_PIE_TYPE_DRAW::Fill(_DC* dc, int* err) {
  dc->DrawFill(cx_.path.get(), cx_.frame.x, cx_.frame.y, err, 1);
}

void _2D_PIE_TYPE_DRAW::Stroke(_DC* dc, const Group& g, int s, int point, int* err) {
  // s counts the arrays of cx_.values, while line formats go by the chart's own series index,
  // hence the translation.
  SetSeriesLinePalette(dc, cx_.values->SeriesIndex(s), point, err);
  if (!*err) dc->DrawLine(cx_.path.get(), cx_.frame.x, cx_.frame.y, err, 1);
}

// ---- Series, shares, explosion and colours

int _2D_PIE_TYPE_DRAW::FirstSeries(int number) const { return PieFirstSeries(cx_, number); }

double _2D_PIE_TYPE_DRAW::Share(int s, int point) const { return PieShare(cx_, s, point); }

// Besides real points, callers pass -1 for the series as a whole and point_count_ for the combined
// slice of a split pie.
int _2D_PIE_TYPE_DRAW::Explosion(const Group& g, int s, int point) const {
  return PieExplosion(cx_, g.axes, g.format, s, point);
}

int _2D_PIE_TYPE_DRAW::LargestExplosion() const {
  // Only the series a group draws count: a pie's first, a doughnut's outer ring.
  int largest = 0;
  const _XLS_CHART* chart = cx_.chart;
  const _SERIES_VALUES* values = cx_.values.get();
  for (const _XLS_AXIS_GROUP* axes : {chart->primary_group.get(), chart->secondary_group.get()}) {
    for (int i = 0; axes && values && i < axes->FormatCount(); ++i) {
      const int kind = DrawingTypeID(axes, i);
      if (kind == PIE_DRAWING_NONE) continue;
      const int number = std::max(axes->Zorder(i), 0);
      // Ends as the first matching series for pies and split pies, because the loop breaks there,
      // and as the last one for doughnuts, which is the outer ring.
      int drawn = -1;
      for (int s = 0; s < values->SeriesCount(); ++s) {
        if (values->SeriesMode(s) != number) continue;
        drawn = s;
        if (kind != PIE_DRAWING_DOUGHNUT) break;
      }
      if (drawn < 0) continue;
      const _XLS_SERIES* series = chart->SeriesAt(values->SeriesIndex(drawn));
      // Group, series and point formats are all compared, so one strongly exploded point is enough
      // to shrink the pies that share this scale.
      if (const _XLS_DATA_FMT* f = axes->DataFormat(i)) largest = std::max(largest, f->explosion);
      if (!series) continue;
      if (series->data_format) largest = std::max(largest, series->data_format->explosion);
      for (const Ref<_XLS_DATA_FMT>& f : series->point_formats->formats)
        largest = std::max(largest, f->explosion);
    }
  }
  return largest;
}

void _2D_PIE_TYPE_DRAW::SetSliceFill(_DC* dc, const Group& g, int s, int point, int* err) {
  SetAreaPalette(dc, PieAreaFormat(cx_, s, point), dc->XlsIndexColor(PieColorIndex(cx_, g.vary, s, point)),
                 err);
}

void _2D_PIE_TYPE_DRAW::AddKey(const Group& g, int s, int* err) { AddPieKey(app(), cx_, g.vary, s, err); }

}  // namespace zq
