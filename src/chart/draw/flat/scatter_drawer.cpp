/*
 * Lays out and paints scatter and bubble charts, whose points are placed by number on both axes.
 * CalcPosition loads the x values, settles the y ranges and the x range and then sizes the plot
 * box, which needs those ranges to measure labels. DrawAxisFrame paints the frame and gridlines;
 * DrawAxis paints each axis group's series, then its axis lines and labels. LoadScales must
 * succeed before a position is computed, because XPos, YPos and PointOf read cx_.scale and x_; the
 * y scale changes with the group, while the x scale is that of the primary group for both.
 * cx_.path is scratch shared by the drawing methods, so each path is stroked before the next is
 * begun.
 */
#include "chart/draw/flat/scatter_drawer.h"

#include <algorithm>
#include <cmath>

#include "drawing/presets/path_maker.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/colour/shade_palette.h"
#include "graphics/device/dc.h"
#include "graphics/geometry/path.h"

namespace zq {

namespace {

constexpr int kLabelGap = 80;    // twips between a value label and its axis
constexpr int kXLabelGap = 240;  // twips between the x axis and its labels
/// Room kept beside an axis's widest (or tallest) label, in document units.
constexpr int kLabelRoomGap = 40;
/// The shading of 3D bubbles: a radial blend from the bubble's colour to a light spot.
constexpr int kBubbleShine = 0x10B801F0;
constexpr int kBubbleShadeKind = 6;
constexpr int kBubbleShadeAngle = 2350;
constexpr int kMajorTick = 70;  // twips of a major tick mark
constexpr int kMinorTick = 50;
constexpr int kErrorCap = 80;       // twips across the end of an error bar
constexpr int kErrorBarsShown = 3;  // of each direction, per series
/// Bubble charts widen the x range by this share of the largest x on both sides.
constexpr double kBubbleMargin = 0.18;

// Returns null both for a missing list and for categories that are not numbers; callers take null
// to mean that there are no x values. The type test is what makes the downcast valid.
const _CATEGORY_NUM_VALUES* Numbers(const _CATEGORY_VALUES* values) {
  return values && values->Type() == _CATEGORY_VALUES::kNumbers
             ? static_cast<const _CATEGORY_NUM_VALUES*>(values)
             : nullptr;
}

// Gives an axis without a range a new one, so later steps find it on the axis. Returns null for a
// null axis, and err has to be checked before the result is used.
_XLS_VALUERANGE* RangeOf(_XLS_AXIS* axis, void* app, int* err) {
  if (!axis) return nullptr;
  if (!axis->value_range) axis->SetValueRange(_XLS_VALUERANGE::New(app, err).get());
  return axis->value_range.get();
}

}  // namespace

Owned<_CHART_DRAW_Hcy> _2D_SCATTER_DRAW::New(void* app, int* err) {
  return Owned<_CHART_DRAW_Hcy>(Make<_2D_SCATTER_DRAW>(app, err));
}

// ---- Layout

void _2D_SCATTER_DRAW::CalcPosition(int* err) {
  *err = ERR_OK;
  _XLS_CHART* chart = cx_.chart;
  cx_.secondary = chart->secondary_group.get();
  // A list kept on the chart serves only if it holds numbers; a list of another kind is passed
  // over and a numeric one is built.
  if (chart->category_values && Numbers(CategoryValuesOf(*chart))) {
    x_values_ = Ref<_CATEGORY_VALUES>(CategoryValuesOf(*chart));
  } else {
    x_values_ = _CATEGORY_VALUES::New(app(), cx_.viewer, cx_.sheet, chart, true, err);
    if (*err) return;
    // An incomplete list is not kept, so the next drawing builds it again.
    if (x_values_->complete) chart->category_values = x_values_;
  }
  cx_.categories = x_values_;
  // The legend strings may be taken from x_values_, so this follows the loading above. Both ranges
  // come before CalcPlotArea, which formats their maxima to reserve room for labels.
  MakeLegendString(err);
  if (!*err) CalcValueRanges(err);
  if (!*err) CalcXRange(err);
  if (!*err) Calc_TitleArea(nullptr, err);
  if (!*err) Calc_LegendArea(nullptr, err);
  if (!*err) Calc_SafePlotArea(err);
  if (!*err) CalcPlotArea(err);
}

// Chooses between three cases: two y axes that both show keep separate ranges, two axes of which
// at most one shows share a range, and a lone primary axis has its own. A missing primary value
// axis is created first, so the code below can rely on it.
void _2D_SCATTER_DRAW::CalcValueRanges(int* err) {
  _XLS_AXIS_GROUP* p = cx_.primary;
  if (!p->value_axis) {
    Ref<_XLS_AXIS> axis = Create_Value_Axis(err);
    if (*err) return;
    p->SetAxis(_XLS_AXIS_GROUP::kValueAxis, axis.get());
  }
  cx_.scale.max_major = 10;
  _XLS_VALUERANGE* range = RangeOf(p->value_axis.get(), app(), err);
  if (*err) return;
  _XLS_AXIS_GROUP* s = cx_.secondary;
  if (s && s->value_axis) {
    // Has to be read before RangeOf, which would create the range and make it look as if it had
    // been given.
    const bool second_given = s->value_axis->value_range != nullptr;
    _XLS_VALUERANGE* second = RangeOf(s->value_axis.get(), app(), err);
    if (*err) return;
    if (p->value_axis->ShowValue() && s->value_axis->ShowValue()) {
      // Each group on its own scale. The table is not rescaled for a logarithmic one: that would
      // lift the other group's values of 0 and below to 1; the logarithmic axis leaves them out.
      ValueRange_Calc(range, p);
      ValueRange_Calc(second, s);
      return;
    }
    // One axis shown: both groups share its scale, over all their series. A hidden primary
    // axis takes the secondary's range, so the bounds of the axis that shows hold.
    if (!p->value_axis->ShowValue() && second_given) {
      p->value_axis->SetValueRange(second);
      range = second;
    }
    if (range->Has(_XLS_VALUERANGE::kLog)) cx_.values->MakeScaleValue(err);
    if (*err) return;
    ValueRange_Calc(range, nullptr);
    // The secondary axis gets the range after its bounds are computed, so that LoadScales yields
    // the same y scale for both groups.
    s->value_axis->SetValueRange(range);
    return;
  }
  if (range->Has(_XLS_VALUERANGE::kLog)) cx_.values->MakeScaleValue(err);
  if (!*err) ValueRange_Calc(range, p);
}

// Only the primary category axis carries an x range. Without that axis nothing is computed here,
// and LoadScales later returns false, so neither gridlines nor series are drawn.
void _2D_SCATTER_DRAW::CalcXRange(int* err) {
  _XLS_AXIS* axis = cx_.primary->category_axis.get();
  if (!axis) return;
  _XLS_VALUERANGE* range = RangeOf(axis, app(), err);
  // Bounds that are already calculated are kept, which also prevents the bubble margin from being
  // added twice.
  if (*err || range->calculated) return;
  const _CATEGORY_NUM_VALUES* x = Numbers(x_values_.get());
  double lo = 0, hi = 0;
  if (x) x->GetMicMac(&lo, &hi);
  if (cx_.values && cx_.values->Type() == CHART_VALUE_BUBBLE) {
    // For x values from 2 to 10 the margin is 0.18 * 10 = 1.8, and the range is computed from 0.2
    // to 11.8. It leaves space for bubbles centred near the edges.
    const double margin = kBubbleMargin * hi;
    lo -= margin;
    hi += margin;
  }
  // Without numeric x values both limits are still 0 at this point.
  CalcValueRange(range, lo, hi, CHART_VALUE_PLAIN, 5, !x || x->complete);
}

// A size stored in the primary group is used as it stands; only the automatic layout box is
// reduced to make room for labels.
void _2D_SCATTER_DRAW::CalcPlotArea(int* err) {
  const _XLS_AXIS_GROUP* p = cx_.primary;
  if (p->dx > 0 && p->dy > 0) {
    plot_ = cx_.FrameBox(p->x, p->y, p->dx, p->dy);
  } else {
    plot_ = cx_.LayoutBox();
    ReserveLabelRoom(err);
  }
  cx_.plot_box = plot_;
}

void _2D_SCATTER_DRAW::ReserveLabelRoom(int* err) {
  *err = ERR_OK;
  // Both calls shrink the same plot_, so the secondary group takes its room from what the primary
  // one left.
  ReserveLabelRoomOf(cx_.primary, false, err);
  if (!*err && cx_.secondary) ReserveLabelRoomOf(cx_.secondary, true, err);
}

void _2D_SCATTER_DRAW::ReserveLabelRoomOf(const _XLS_AXIS_GROUP* axes, bool secondary, int* err) {
  // Loading the scales here also serves the label formatting below, which reads the maxima of both
  // axes.
  if (!LoadScales(axes)) return;
  // A missing or hidden axis needs no room; a shown axis without a tick record has its labels next
  // to it.
  auto code_of = [](const _XLS_AXIS* a) -> int {
    if (!a || !a->ShowValue()) return _XLS_TICK::kLabelNone;
    return a->tick ? a->tick->label_position : int{_XLS_TICK::kLabelNextToAxis};
  };
  // Room is taken only on an edge of the plot where the axis and its labels stand; an axis
  // crossing inside the plot keeps its labels inside too.
  constexpr int kEnd = 10000;
  // Positions are tested on a notional axis of 10000 units, so the edge tests do not depend on the
  // size of the plot. On an unreversed x axis from 0 to 50, a y axis at 0 gives 0 and takes room
  // on the left; one at 25 gives 5000 and takes none.
  int w = 0, h = 0;
  const _XLS_AXIS* y = axes->value_axis.get();
  const int y_code = code_of(y);
  bool y_placed = true;
  double y_at = 0;  // the x value the y axis stands at
  if (y_code == _XLS_TICK::kLabelLow && !secondary) {
    y_at = x_.minimum;
  } else if (y_code == _XLS_TICK::kLabelHigh && !secondary) {
    y_at = x_.maximum;
  } else if (y_code == _XLS_TICK::kLabelNextToAxis) {
    // The secondary y axis stands at the x maximum, just as DrawAxisLines places it.
    y_at = secondary ? x_.maximum : x_.cross_pos;
  } else {
    y_placed = false;
  }
  if (y_placed) {
    cx_.text_format = {XF_H_RIGHT, XF_V_CENTER, false, false, y->number_format, y->font_index};
    // The label of the maximum stands for all labels when the width is measured.
    FormatValue(cx_.scale.maximum, cx_.values->Type() == CHART_VALUE_PERCENT, err);
    if (!*err) MeasureText(cx_.formatter->Units(), &w, &h, err);
    if (*err) return;
    // Room is limited to the plot width so that the plot cannot become negative. The inner maximum
    // keeps the upper limit of the clamp from falling below the lower one, which std::clamp does
    // not allow.
    const int room = std::clamp(w + kLabelRoomGap, 0, std::max(plot_.width, 0));
    const int at = x_.ValuePos(y_at, kEnd);
    // Room on the left moves the plot and narrows it; room on the right only narrows it.
    if (at == 0) plot_.x += room;
    if (at == 0 || at == kEnd) plot_.width -= room;
  }
  const _XLS_AXIS* x = axes->category_axis.get();
  const int x_code = code_of(x);
  // This test relies on the order of the position codes, with low first and next-to-axis last
  // among those that show labels.
  if (x_code < _XLS_TICK::kLabelLow || x_code > _XLS_TICK::kLabelNextToAxis) return;
  const double x_at = x_code == _XLS_TICK::kLabelLow    ? cx_.scale.minimum
                      : x_code == _XLS_TICK::kLabelHigh ? cx_.scale.maximum
                                                        : cx_.scale.cross_pos;
  cx_.text_format = {XF_H_CENTER, XF_V_CENTER, false, false, x->number_format, x->font_index};
  FormatValue(x_.maximum, false, err);
  if (!*err) MeasureText(cx_.formatter->Units(), &w, &h, err);
  if (*err) return;
  const int room = std::clamp(h + kLabelRoomGap, 0, std::max(plot_.height, 0));
  // The scale counts upwards and the box downwards, hence the subtraction. An x axis at the
  // minimum of an unreversed y scale gives 10000, the bottom edge, so only the height shrinks.
  const int at = kEnd - cx_.scale.ValuePos(x_at, kEnd);  // from the top
  if (at == 0) plot_.y += room;
  if (at == 0 || at == kEnd) plot_.height -= room;
}

// The legend lists the x values instead of the series titles when a single series varies its
// colours by point, there is no secondary group and neither the series nor the group has a visible
// line format of its own.
void _2D_SCATTER_DRAW::MakeLegendString(int* err) {
  *err = ERR_OK;
  const _XLS_AXIS_GROUP* p = cx_.primary;
  const _SERIES_VALUES* values = cx_.values.get();
  bool points = p->IsVaried(0) && !cx_.secondary && values && values->SeriesMode_Count(p->Zorder(0)) == 1;
  if (points) {
    const _XLS_SERIES* only =
        cx_.chart->SeriesAt(values->SeriesIndex(values->SeriesMode_Index(p->Zorder(0), -1)));
    const _XLS_DATA_FMT* group_format = p->DataFormat(0);
    const _XLS_LINE_FMT* line = group_format ? group_format->line_format.get() : nullptr;
    // A group line that is set but invisible counts like an automatic one, as happens with charts
    // that show markers only.
    points = only && !only->LineFormat(-1) && (!line || line->fAuto() || line->IsNull(cx_.viewer));
  }
  const _CATEGORY_NUM_VALUES* x = Numbers(x_values_.get());
  if (points && x) return x->MakeCategoryStrings(cx_.viewer, &cx_.legend_strings, err);
  if (cx_.titles) cx_.titles->MakeSeriesStrings(&cx_.legend_strings, err);
}

// ---- Scales and positions

bool _2D_SCATTER_DRAW::LoadScales(const _XLS_AXIS_GROUP* axes) {
  const _XLS_AXIS* y = axes ? axes->value_axis.get() : nullptr;
  // The x axis is taken from the primary group even when axes is the secondary one. A missing axis
  // or range on either side gives false and leaves both loaded scales as they were.
  const _XLS_AXIS* x = cx_.primary->category_axis.get();
  if (!y || !y->value_range || !x || !x->value_range) return false;
  cx_.scale.SetValueRange(*y->value_range);
  x_.SetValueRange(*x->value_range);
  return true;
}

// Includes the origins of the frame and the plot, so the result can be passed to the device
// context as it is.
int _2D_SCATTER_DRAW::XPos(double x) const { return cx_.frame.x + plot_.x + x_.ValuePos(x, plot_.width); }

// Measured up from the bottom edge: on an unreversed linear scale from 0 to 100 in a plot 200
// high, the value 25 is 50 above the bottom, so it is 150 below the top.
int _2D_SCATTER_DRAW::YPos(double y) const {
  return cx_.frame.y + plot_.y + plot_.height - cx_.scale.ValuePos(y, plot_.height);
}

// Zero without numeric x values. PointOf relies on this: it uses the numeric list without a null
// test, so it may only be called for slots below this count.
int _2D_SCATTER_DRAW::PointCount() const {
  const _CATEGORY_NUM_VALUES* x = Numbers(x_values_.get());
  return x ? std::min(x->PointCount(), cx_.values ? cx_.values->PointCount() : 0) : 0;
}

bool _2D_SCATTER_DRAW::PointOf(int s, int j, FlatPoint* at) const {
  // A series shorter than the others has no points past its own; drawing them at 0 would add
  // points the data lacks, as many as the longest series claims.
  if (!cx_.values->HasPoint(s, j)) return false;
  const double x = Numbers(x_values_.get())->GetValue(j);
  const double y = cx_.values->GetValue(s, j);
  // A missing number in either direction makes the slot a gap, and *at is left untouched.
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  // A logarithm exists only for positive numbers, so such points are left out instead of being
  // moved to the edge.
  if (cx_.scale.logarithmic && y <= 0) return false;
  if (x_.logarithmic && x <= 0) return false;
  *at = {XPos(x), YPos(y)};
  return true;
}

// ---- Frame, gridlines and axes

void _2D_SCATTER_DRAW::DrawAxisFrame(_DC* dc, int* step, int* err) {
  *err = ERR_OK;
  const int x = cx_.frame.x + plot_.x, y = cx_.frame.y + plot_.y;
  if (!dc->TestClip(x, y, plot_.width, plot_.height)) return;
  if (cx_.primary->frame)
    DrawFrame(cx_.primary->frame.get(), false, false, x, y, plot_.width, plot_.height, -1, -1, dc, err);
  ++*step;
  // Success also guarantees that the primary group has both axes, which DrawGridlines uses without
  // testing.
  if (!*err && LoadScales(cx_.primary)) DrawGridlines(dc, err);
}

void _2D_SCATTER_DRAW::DrawGridlines(_DC* dc, int* err) {
  const int left = cx_.frame.x + plot_.x, top = cx_.frame.y + plot_.y;
  const _XLS_AXIS* y = cx_.primary->value_axis.get();
  const _XLS_AXIS* x = cx_.primary->category_axis.get();
  // Major gridlines lie strictly inside the plot: its frame is drawn at the minimum and the
  // maximum. Order: y minor, y major, x minor, x major.
  const auto inside = [](const ValueScale& s, double v) {
    // The tolerance follows the size of the range, so a level that rounding put slightly off the
    // minimum or maximum still counts as lying on the edge.
    const double slack = std::fabs(s.range) * 1e-9;
    return v > s.minimum + slack && v < s.maximum - slack;
  };
  if (y->minor_grid && !NullLine(y->minor_grid.get(), true)) {
    SetLinePalette(dc, y->minor_grid.get(), err);
    ForEachMinor(cx_.scale, [&](double v) {
      if (!*err) DrawHorzLine(dc, left, YPos(v), plot_.width, err);
    });
  }
  if (!*err && y->major_grid && !NullLine(y->major_grid.get(), true)) {
    SetLinePalette(dc, y->major_grid.get(), err);
    ForEachMajor(
        cx_.scale,
        [&](double v) {
          if (!*err && inside(cx_.scale, v)) DrawHorzLine(dc, left, YPos(v), plot_.width, err);
        },
        kMaxMajor, 1);
  }
  if (!*err && x->minor_grid && !NullLine(x->minor_grid.get(), true)) {
    SetLinePalette(dc, x->minor_grid.get(), err);
    ForEachMinor(x_, [&](double v) {
      if (!*err) DrawVertLine(dc, XPos(v), top, plot_.height, err);
    });
  }
  if (!*err && x->major_grid && !NullLine(x->major_grid.get(), true)) {
    SetLinePalette(dc, x->major_grid.get(), err);
    ForEachMajor(
        x_,
        [&](double v) {
          if (!*err && inside(x_, v)) DrawVertLine(dc, XPos(v), top, plot_.height, err);
        },
        kMaxMajor, 1);
  }
}

void _2D_SCATTER_DRAW::DrawAxis(_DC* dc, int* step, int* err) {
  *err = ERR_OK;
  if (!dc->TestClip(cx_.frame.x + plot_.x, cx_.frame.y + plot_.y, plot_.width, plot_.height)) return;
  DrawGroupsOf(dc, cx_.primary, false, step, err);
  if (!*err && cx_.secondary) DrawGroupsOf(dc, cx_.secondary, true, step, err);
}

// Paints one axis group in layers: the series inside a clip on the plot box, then the axis lines,
// then the labels. Formats of other chart types, and groups without series, do not count as a
// step.
void _2D_SCATTER_DRAW::DrawGroupsOf(_DC* dc, _XLS_AXIS_GROUP* axes, bool secondary, int* step, int* err) {
  if (!axes->ChartType(0) || !LoadScales(axes)) return;
  const int clip =
      dc->InsertClip(cx_.frame.x + plot_.x, cx_.frame.y + plot_.y, plot_.width, plot_.height, err);
  for (int i = 0; i < axes->FormatCount() && !*err; ++i) {
    const _XLS_CHART_TYPE* type = axes->ChartType(i);
    if (!type || type->Type() != CHART_TYPE_SCATTER) continue;
    Group g;
    // The type test above makes this cast valid.
    g.bubbles = static_cast<const _XLS_SCATTER*>(type)->bubbles;
    BeginGroup(g, axes, i, err);
    if (!*err) SeriesInfoInitial(g, err);
    if (*err || g.series.Empty()) continue;
    if (g.bubbles) {
      DrawBubbles(dc, g, err);
    } else {
      DrawLines(dc, g, err);
    }
    if (!*err) DrawMarkers(dc, g, err);
    ++*step;
  }
  // Released on errors too, and before the axes are drawn, because outward ticks and labels reach
  // beyond the plot box.
  dc->ReleaseClip(clip);
  if (!*err) DrawAxisLines(dc, axes, secondary, err);
  if (!*err) DrawTickLabels(dc, axes, secondary, err);
}

void _2D_SCATTER_DRAW::DrawAxisLines(_DC* dc, const _XLS_AXIS_GROUP* axes, bool secondary, int* err) {
  const int major = cx_.Twips(kMajorTick), minor = cx_.Twips(kMinorTick);
  _PATH* path = cx_.path.get();
  const _XLS_AXIS* y = axes->value_axis.get();
  if (y && y->ShowValue() && !NullLine(y->axis_line.get(), false)) {
    SetLinePalette(dc, y->axis_line.get(), err);
    const int at = XPos(secondary ? x_.maximum : x_.cross_pos);
    // Positive is to the right. A primary y axis has its outer side on the left and a secondary
    // one on the right; a reversed x axis swaps them.
    const int outward = secondary != x_.reversed ? 1 : -1;
    path->SetZeroLength();
    // Without a tick record the major marks are drawn inside and there are no minor marks.
    const int major_mark = y->tick ? y->tick->major_mark : int{_XLS_TICK::kMarkInside};
    ForEachMajor(cx_.scale,
                 [&](double v) { AddTick(path, true, at, YPos(v), major_mark, outward, major, err); });
    if (y->tick)
      ForEachMinor(
          cx_.scale,
          [&](double v) { AddTick(path, true, at, YPos(v), y->tick->minor_mark, outward, minor, err); },
          false);
    if (!*err && path->Length() > 0) dc->DrawLine(path, 0, 0, err, 1);
    if (!*err) DrawVertLine(dc, at, cx_.frame.y + plot_.y, plot_.height, err);
  }
  // Each group's x axis, shown, lies where its own y axis puts it, on the primary x range.
  const _XLS_AXIS* x = axes->category_axis.get();
  if (!*err && x && x->ShowValue() && !NullLine(x->axis_line.get(), false)) {
    SetLinePalette(dc, x->axis_line.get(), err);
    const int at = YPos(cx_.scale.cross_pos);
    // Positive is downwards here, the outer side of an x axis at the bottom; a reversed y scale
    // puts that axis at the top.
    const int outward = cx_.scale.reversed ? -1 : 1;
    path->SetZeroLength();
    const int major_mark = x->tick ? x->tick->major_mark : int{_XLS_TICK::kMarkInside};
    ForEachMajor(x_, [&](double v) { AddTick(path, false, at, XPos(v), major_mark, outward, major, err); });
    if (x->tick)
      ForEachMinor(
          x_, [&](double v) { AddTick(path, false, at, XPos(v), x->tick->minor_mark, outward, minor, err); },
          false);
    if (!*err && path->Length() > 0) dc->DrawLine(path, 0, 0, err, 1);
    if (!*err) DrawHorzLine(dc, cx_.frame.x + plot_.x, at, plot_.width, err);
  }
}

void _2D_SCATTER_DRAW::DrawTickLabels(_DC* dc, const _XLS_AXIS_GROUP* axes, bool secondary, int* err) {
  // Each caller tests the axis for null first. Codes beyond next-to-axis are treated like no
  // labels.
  auto position = [](const _XLS_AXIS* a) -> int {
    return a->tick ? a->tick->label_position : int{_XLS_TICK::kLabelNextToAxis};
  };
  const _XLS_AXIS* y = axes->value_axis.get();
  if (y && y->ShowValue() && position(y) != _XLS_TICK::kLabelNone &&
      position(y) <= _XLS_TICK::kLabelNextToAxis) {
    const int code = position(y);
    // Low wins over the test for a secondary axis; otherwise a secondary axis has its labels at
    // the x maximum, where its line stands.
    const double at = code == _XLS_TICK::kLabelLow                 ? x_.minimum
                      : code == _XLS_TICK::kLabelHigh || secondary ? x_.maximum
                                                                   : x_.cross_pos;
    // Text to the right of its anchor is aligned left and text to the left of it is aligned right,
    // so labels grow away from the axis.
    const bool right = (code == _XLS_TICK::kLabelHigh || secondary) != x_.reversed;
    const int gap = cx_.Twips(kLabelGap);
    const int x = XPos(at) + (right ? gap : -gap);
    cx_.text_format = {
        right ? XF_H_LEFT : XF_H_RIGHT, XF_V_CENTER, false, false, y->number_format, y->font_index};
    const bool percent = cx_.values->Type() == CHART_VALUE_PERCENT;
    ForEachMajor(cx_.scale, [&](double v) {
      if (*err) return;
      FormatValue(v, percent, err);
      if (!*err) DrawFormatted(dc, x, YPos(v), 0, 0, err);
    });
  }
  const _XLS_AXIS* x = axes->category_axis.get();
  if (!*err && x && x->ShowValue() && position(x) != _XLS_TICK::kLabelNone &&
      position(x) <= _XLS_TICK::kLabelNextToAxis) {
    const int code = position(x);
    const double at = code == _XLS_TICK::kLabelLow    ? cx_.scale.minimum
                      : code == _XLS_TICK::kLabelHigh ? cx_.scale.maximum
                                                      : cx_.scale.cross_pos;
    // Centred 240 twips off the axis, below it or above it.
    const int gap = cx_.Twips(kXLabelGap);
    const bool above = code == _XLS_TICK::kLabelHigh;
    // With an unreversed y scale the gap is added, which is downwards, unless the labels are at
    // the high end; a reversed scale flips both cases.
    const int y = YPos(at) + ((above != cx_.scale.reversed) ? -gap : gap);
    cx_.text_format = {XF_H_CENTER, XF_V_CENTER, false, false, x->number_format, x->font_index};
    ForEachMajor(x_, [&](double v) {
      if (*err) return;
      FormatValue(v, false, err);
      if (!*err) DrawFormatted(dc, XPos(v), y, 0, 0, err);
    });
  }
}

// ---- Series

void _2D_SCATTER_DRAW::SeriesInfoInitial(Group& g, int* err) {
  *err = ERR_OK;
  // Clearing the series here makes the caller skip the group, so the point loops never run without
  // numeric x values.
  if (PointCount() <= 0) g.series.Clear();
  if (g.series.Empty()) return;
  // On a reversed x axis both the series and, in the drawing loops, the points are taken in
  // reverse order.
  if (x_.reversed) std::reverse(g.series.begin(), g.series.end());
  const _XLS_DATA_FMT* format = GroupFormat(g);
  g.smooth = format && format->ser_fmt && (format->ser_fmt->flags & _XLS_SERFMT::kSmooth);
  g.vary = VariesByPoint(g, true);
  if (!g.bubbles) return AddLineKey(g, AnyLineShown(g, PointCount()), err);
  // The largest bubble of the group is the reference for every radius in it, so it is found before
  // any bubble is drawn.
  g.largest = cx_.values->MacBubble(g.number);
  Ref<_LEGEND_KEY_BUBBLE> key = _LEGEND_KEY_BUBBLE::New(app(), err);
  if (*err) return;
  if (g.vary) {
    key->SetColorFormat(
        _XLS_COLOR_AREA_VARY::New(app(), cx_.chart, cx_.values->SeriesIndex(g.series[0]), err).get());
  } else {
    key->SetColorFormat(_XLS_COLOR_FORMAT::New(app(), cx_.chart, err).get());
  }
  if (!*err) AddKey(g, key.get(), err);
}

// Draws each series as runs of segments that end at gaps, followed by its error bars. A run needs
// two neighbouring points: for A, B, a gap and C, only A to B is drawn, and C is left to the
// markers. With varied colours each segment is stroked separately; otherwise the whole series is
// stroked at once.
void _2D_SCATTER_DRAW::DrawLines(_DC* dc, Group& g, int* err) {
  const int n = PointCount();
  _PATH* path = cx_.path.get();
  for (int s : g.series) {
    path->SetZeroLength();
    FlatPoint prev2, prev;
    bool have = false, first_of_line = true;
    for (int i = 0; i < n && !*err; ++i) {
      const int j = x_.reversed ? n - 1 - i : i;
      FlatPoint at;
      if (!PointOf(s, j, &at)) {
        have = false;  // a gap breaks the line
        continue;
      }
      if (have) {
        FlatPoint next = at;
        const int k = x_.reversed ? j - 1 : j + 1;
        // A smooth segment also needs the point after its end. Where that point is a gap or past
        // the last slot, the end point takes its place.
        if (g.smooth && k >= 0 && k < n && !PointOf(s, k, &next)) next = at;
        // Each segment has a colour of its own, so the previous one must not be stroked again.
        if (g.vary) path->SetZeroLength();
        // The start point stands in for the missing earlier neighbour in the first segment of a
        // run. In a run A, B, C the segment A to B is shaped by A, A, B, C and the segment B to C
        // by A, B, C, C.
        MakeSegment(path, first_of_line ? prev : prev2, prev, at, g.smooth ? next : at, g.smooth, err);
        first_of_line = false;
        if (g.vary && !*err) {
          // The segment takes the format of the point it reaches; on a reversed axis that is the
          // one with the lower index.
          SeriesLinePalette(dc, g, s, j, err);
          if (!*err) dc->DrawLine(path, 0, 0, err, 1);
        }
      } else {
        first_of_line = true;
      }
      prev2 = prev;
      prev = at;
      have = true;
    }
    if (*err) return;
    if (!g.vary && path->Length() > 0) {
      SeriesLinePalette(dc, g, s, -1, err);
      if (!*err) dc->DrawLine(path, 0, 0, err, 1);
    }
    // The error bars refill cx_.path, so the line has to be stroked before them.
    if (!*err) DrawErrorBars(dc, s, false, err);
    if (!*err) DrawErrorBars(dc, s, true, err);
    if (*err) return;
  }
}

void _2D_SCATTER_DRAW::DrawBubbles(_DC* dc, Group& g, int* err) {
  const int n = PointCount();
  _PATH* path = cx_.path.get();
  for (int s : g.series) {
    const int series = cx_.values->SeriesIndex(s);
    for (int i = 0; i < n && !*err; ++i) {
      const int j = x_.reversed ? n - 1 - i : i;
      FlatPoint at;
      if (!PointOf(s, j, &at)) continue;
      // A size that yields no radius draws nothing, and a bubble wholly outside the clip is
      // skipped before its path is built.
      const int r = BubbleRadius(cx_.values->GetBubbleSize(s, j), g.largest, plot_.height);
      if (r <= 0 || !dc->TestClip(at.x - r, at.y - r, 2 * r, 2 * r)) continue;
      path->SetZeroLength();
      _PATH_Maker::EllipseTo(path, at.x - r, at.y - r, 2 * r, 2 * r, err);
      if (*err) return;
      SetBubbleFill(dc, g, series, j, err);
      if (!*err) dc->DrawFill(path, 0, 0, err, 1);
      // The outline follows the fill on the same path, so the fill does not cover it.
      if (!*err) SetSeriesLinePalette(dc, series, j, err);
      if (!*err) dc->DrawLine(path, 0, 0, err, 1);
    }
    if (!*err) DrawErrorBars(dc, s, false, err);
    if (!*err) DrawErrorBars(dc, s, true, err);
  }
}

// Selects the palette for one bubble: a plain area fill, or a radial shade when the group has 3D
// bubbles and the point has no fill of its own.
void _2D_SCATTER_DRAW::SetBubbleFill(_DC* dc, const Group& g, int series, int point, int* err) {
  *err = ERR_OK;
  const _XLS_SERIES* owner = cx_.chart->SeriesAt(series);
  const _XLS_DATA_FMT* f = owner ? owner->DataFormat(point) : nullptr;
  const _XLS_AREA_FMT* area = f ? f->area_format.get() : nullptr;
  // With varied colours the point number picks the automatic colour, otherwise the colour index of
  // the series does.
  const int number = g.vary ? point : cx_.chart->SeriesColorIndex(series, point);
  int colour = dc->XlsIndexColor(kAutoFillBase + number);
  // 3D bubbles are shaded from their colour unless a fill of their own is given.
  const bool own_fill = area && !area->IsAuto() && (area->FillStyle() || area->pattern == 0);
  if (!g.axes->_3DBubbles(g.format) || own_fill) return SetAreaPalette(dc, area, colour, err);
  // An area format that is not automatic, but does not count as a fill of its own, still supplies
  // the base colour of the shade.
  if (area && !area->IsAuto()) colour = area->fore_color;
  // The shade palette is made once and kept; its colours are set anew for each bubble.
  if (!shade_) shade_ = _ShadePalette::New(app(), dc->DeviceColor(), err);
  if (*err) return;
  shade_->CreateColors(dc->IndexColorTable(), colour, kBubbleShine, nullptr, 0, err);
  if (*err) return;
  shade_->SetShade(kBubbleShadeKind, kBubbleShadeAngle, 100, 0x8000, 0x8000, 255, 255, 1);
  dc->SetPalette(shade_.get(), 0);
}

// Draws the error bars of one series in one direction, with one path and one stroke per error
// series. A bar runs from the point, or from a fixed centre, to the end value, so each error
// series adds one side only.
void _2D_SCATTER_DRAW::DrawErrorBars(_DC* dc, int s, bool x_direction, int* err) {
  const _SERIES_VALUES* values = cx_.values.get();
  const _CATEGORY_NUM_VALUES* x = Numbers(x_values_.get());
  if (!x) return;
  const int series = values->SeriesIndex(s);
  const int half_cap = cx_.Twips(kErrorCap) / 2;
  const int n = PointCount();
  _PATH* path = cx_.path.get();
  int e = -1;
  for (int shown = 0; shown < kErrorBarsShown && !*err; ++shown) {
    // The search resumes just after the last hit, and a negative result means that there are no
    // more.
    e = x_direction ? x->GetErrorSeriesIdx(series, e + 1) : values->GetErrorSeriesIdx(series, e + 1);
    if (e < 0) return;
    const int owner = x_direction ? x->ErrorSeriesIndex(e) : values->ErrorSeriesIndex(e);
    const _XLS_SERIES* bar_series = cx_.chart->SeriesAt(owner);
    const bool caps = bar_series && bar_series->error_bar && bar_series->error_bar->tee_top;
    const bool centred = x_direction ? x->ErrorUseValue0(e) : values->ErrorUseValue0(e);
    const double centre = x_direction ? x->ErrorValue0(e) : values->ErrorValue0(e);
    path->SetZeroLength();
    for (int j = 0; j < n && !*err; ++j) {
      FlatPoint at;
      // A gap has no bar, even when the bars start from a fixed centre, because the point still
      // sets the position in the other direction.
      if (!PointOf(s, j, &at)) continue;
      const double end = x_direction ? x->GetErrorValue(e, j) : values->GetErrorValue(e, j);
      if (!std::isfinite(end)) continue;
      if (x_direction) {
        const int from = centred ? XPos(centre) : at.x, to = XPos(end);
        path->MoveTo(from, at.y, err);
        path->LineTo(to, at.y, err);
        // The comma joins both calls into one statement, so the condition governs the whole cap.
        if (caps) path->MoveTo(to, at.y - half_cap, err), path->LineTo(to, at.y + half_cap, err);
      } else {
        const int from = centred ? YPos(centre) : at.y, to = YPos(end);
        path->MoveTo(at.x, from, err);
        path->LineTo(at.x, to, err);
        if (caps) path->MoveTo(at.x - half_cap, to, err), path->LineTo(at.x + half_cap, to, err);
      }
    }
    // An error series without a drawable bar still counts towards the limit.
    if (*err || path->Length() == 0) continue;
    // The line format comes from the series that owns the error bars, not from the one they are
    // attached to.
    SetLinePalette(dc, bar_series ? bar_series->LineFormat(-1) : nullptr, err);
    if (!*err) dc->DrawLine(path, 0, 0, err, 1);
  }
}

// A pass of its own after the lines or bubbles of the whole group, so that no later series covers
// the markers. It skips the same gaps as the lines do.
void _2D_SCATTER_DRAW::DrawMarkers(_DC* dc, Group& g, int* err) {
  *err = ERR_OK;
  if (!g.markers || !g.marker) return;
  const int n = PointCount();
  for (int s : g.series) {
    const int series = cx_.values->SeriesIndex(s);
    for (int j = 0; j < n && !*err; ++j) {
      FlatPoint at;
      if (!PointOf(s, j, &at)) continue;
      DrawMarkerAt(dc, g, at.x, at.y, series, j, err);
    }
  }
}

}  // namespace zq
