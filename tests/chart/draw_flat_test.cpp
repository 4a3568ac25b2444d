// Flat axis charts drawn on a recording device: columns, bars, lines and areas lie where their
// values put them. With ZQ_CHART_SHEET set to a folder, every flat type is also drawn onto one
// picture there (flat_charts.png), to be looked at.
#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "base/limits.h"
#include "chart/draw/chart_drawer.h"
#include "graphics/device/image_dc.h"
#include "sheet/viewer/xls_viewer.h"
#include "support/chart_builder.h"
#include "support/chart_canvas.h"
#include "support/chart_dc.h"

namespace zq {
namespace {

using testing::ChartBuilder;
using testing::ChartRecordingDC;

using testing::ChartCanvas;

/// A fixed value axis (so that positions are exact) and categories centred in their slots.
void FixAxes(_XLS_AXIS_GROUP* group, double min, double max, double major) {
  int err = 0;
  group->value_axis->SetValueRange(
      _XLS_VALUERANGE::New(nullptr, min, max, major, major / 5, 0, 0, &err).get());
  group->category_axis->SetCatSerRange(_XLS_CATSERRANGE::New(nullptr, 1, 1, 1, 1, &err).get());
}

struct Column {
  int left, right, top, bottom;
};
std::vector<Column> Boxes(const std::vector<ChartRecordingDC::Call>& calls) {
  std::vector<Column> out;
  for (const auto& c : calls) out.push_back({c.left, c.right, c.top, c.bottom});
  return out;
}

TEST(FlatCharts, ColumnsStandOnTheAxisAsHighAsTheirValues) {
  int err = 0;
  ChartBuilder b(_XLS_BAR::New(nullptr, 0, 150, 0, &err));
  b.Categories({u"a", u"b", u"c", u"d"}).Series({1, 2, 3, 4});
  Ref<_XLS_CHART> chart = b.Build();
  FixAxes(b.primary(), 0, 4, 1);
  ChartCanvas canvas;
  canvas.Draw(chart.get());
  const std::vector<Column> cols = Boxes(canvas.Fills(0));
  ASSERT_EQ(cols.size(), 4u);
  const int base = cols[0].bottom, length = base - cols[3].top;
  ASSERT_GT(length, 500);
  const int slot = cols[1].left - cols[0].left;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(cols[i].bottom, base) << i;
    EXPECT_NEAR(base - cols[i].top, length * (i + 1) / 4, 2) << i;
    EXPECT_NEAR(cols[i].left - cols[0].left, slot * i, 2) << i;
    // gap 150: a bar is 100/250 of its slot, centred in it.
    EXPECT_NEAR(cols[i].right - cols[i].left, slot * 100 / 250, 2) << i;
  }

  // A reversed category axis puts the last category first, in the same slots.
  b.primary()->category_axis->SetCatSerRange(_XLS_CATSERRANGE::New(nullptr, 1, 1, 1, 0x5, &err).get());
  ChartCanvas reversed;
  reversed.Draw(chart.get());
  const std::vector<Column> back = Boxes(reversed.Fills(0));
  ASSERT_EQ(back.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(back[i].left, cols[i].left) << i;
    EXPECT_EQ(back[i].top, cols[3 - i].top) << i;
  }
}

TEST(FlatCharts, StackedPiecesStartOnTheSumBelowThem) {
  int err = 0;
  for (int flags : {0x2, 0xA}) {  // stacked, and stacked with a shadow
    ChartBuilder b(_XLS_BAR::New(nullptr, -100, 150, flags, &err));
    b.Series({1, 2}).Series({3, -1});
    Ref<_XLS_CHART> chart = b.Build();
    FixAxes(b.primary(), -2, 6, 1);
    ChartCanvas canvas;
    canvas.Draw(chart.get());
    const std::vector<Column> a = Boxes(canvas.Fills(0)), c = Boxes(canvas.Fills(1));
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(c.size(), 2u);
    const double unit = (a[1].bottom - a[1].top) / 2.0;  // series 0 at point 1 runs 0..2
    EXPECT_EQ(c[0].bottom, a[0].top) << flags;           // 3 sits on 1
    EXPECT_NEAR(c[0].bottom - c[0].top, 3 * unit, 2);
    EXPECT_EQ(c[1].top, a[1].bottom) << flags;  // -1 hangs from the base line, not from 2
    EXPECT_NEAR(c[1].bottom - c[1].top, unit, 2);
    EXPECT_EQ(c[0].left, a[0].left);  // overlap -100: one column per category
  }
  // A shadow alone keeps the columns side by side.
  ChartBuilder b(_XLS_BAR::New(nullptr, 0, 150, 0x8, &err));
  b.Series({1, 2}).Series({3, 1});
  Ref<_XLS_CHART> chart = b.Build();
  FixAxes(b.primary(), 0, 4, 1);
  ChartCanvas canvas;
  canvas.Draw(chart.get());
  const std::vector<Column> a = Boxes(canvas.Fills(0)), c = Boxes(canvas.Fills(1));
  ASSERT_EQ(c.size(), 2u);
  EXPECT_NEAR(c[0].left, a[0].right, 1);
  EXPECT_EQ(c[0].bottom, a[0].bottom);
}

// Columns and areas start where the category axis crosses: hanging from the top when it
// crosses at the maximum, above and below a fixed crossing value of 2.
TEST(FlatCharts, ColumnsAndAreasStartWhereTheCategoryAxisCrosses) {
  int err = 0;
  for (bool at_max : {true, false}) {
    const int flags = at_max ? _XLS_VALUERANGE::kAutoCross | _XLS_VALUERANGE::kCrossMax : 0;
    ChartBuilder b(_XLS_BAR::New(nullptr, 0, 150, 0, &err));
    b.Series({1, 3});
    Ref<_XLS_CHART> chart = b.Build();
    FixAxes(b.primary(), 0, 4, 1);
    b.primary()->value_axis->SetValueRange(_XLS_VALUERANGE::New(nullptr, 0, 4, 1, 0.2, 2, flags, &err).get());
    ChartCanvas canvas;
    canvas.Draw(chart.get());
    const std::vector<Column> cols = Boxes(canvas.Fills(0));
    ASSERT_EQ(cols.size(), 2u) << at_max;
    if (at_max) {
      EXPECT_EQ(cols[0].top, cols[1].top);  // both hang from 4
      EXPECT_NEAR(cols[0].bottom - cols[0].top, 3 * (cols[1].bottom - cols[1].top), 3);
    } else {
      EXPECT_EQ(cols[0].top, cols[1].bottom);  // 1 below the axis at 2, 3 above it
      EXPECT_NEAR(cols[0].bottom - cols[0].top, cols[1].bottom - cols[1].top, 2);
    }
    const int unit = at_max ? cols[1].bottom - cols[1].top : cols[0].bottom - cols[0].top;
    const int axis = cols[0].top;  // y of the crossing: 4, or 2

    // An area of the same values fills between the line through them and the crossing.
    ChartBuilder a(_XLS_AREA::New(nullptr, &err));
    a.Series({1, 3});
    Ref<_XLS_CHART> area = a.Build();
    FixAxes(a.primary(), 0, 4, 1);
    a.primary()->value_axis->SetValueRange(_XLS_VALUERANGE::New(nullptr, 0, 4, 1, 0.2, 2, flags, &err).get());
    ChartCanvas drawn;
    drawn.Draw(area.get());
    const std::vector<Column> fill = Boxes(drawn.Fills(0));
    ASSERT_EQ(fill.size(), 1u) << at_max;
    EXPECT_NEAR(fill[0].top, at_max ? axis : axis - unit, 2) << at_max;
    EXPECT_NEAR(fill[0].bottom, at_max ? axis + 3 * unit : axis + unit, 2) << at_max;
  }
}

// A secondary group whose value axis crosses at its maximum: with its category axis shown its
// columns hang from the crossing, with that axis hidden they stand on the base line.
TEST(FlatCharts, SecondaryColumnsWithAHiddenCategoryAxisStandOnTheBase) {
  for (bool shown : {true, false}) {
    int err = 0;
    ChartBuilder b(_XLS_BAR::New(nullptr, 0, 150, 0, &err));
    b.Series({2, 2}).Series({1, 3}).Secondary(_XLS_BAR::New(nullptr, 0, 150, 0, &err));
    Ref<_XLS_CHART> chart = b.Build();
    FixAxes(b.primary(), 0, 4, 1);
    _XLS_AXIS_GROUP* second = chart->secondary_group.get();
    second->value_axis->SetValueRange(
        _XLS_VALUERANGE::New(nullptr, 0, 4, 1, 0.2, 0,
                             _XLS_VALUERANGE::kAutoCross | _XLS_VALUERANGE::kCrossMax, &err)
            .get());
    second->category_axis->axis_line =
        _XLS_LINE_FMT::New(nullptr, 0, _XLS_LINE_FMT::kSolid, 0, shown ? _XLS_LINE_FMT::kAxisShown : 0, &err);
    ChartCanvas canvas;
    canvas.Draw(chart.get());
    const std::vector<Column> first = Boxes(canvas.Fills(0)), cols = Boxes(canvas.Fills(1));
    ASSERT_EQ(first.size(), 2u) << shown;
    ASSERT_EQ(cols.size(), 2u) << shown;
    const int unit = (first[0].bottom - first[0].top) / 2;  // 2 on the primary 0..4
    if (shown) {
      EXPECT_EQ(cols[0].top, cols[1].top);  // both hang from 4
      EXPECT_NEAR(cols[0].bottom - cols[0].top, 3 * unit, 3);
    } else {
      EXPECT_EQ(cols[0].bottom, first[0].bottom);  // both stand on 0
      EXPECT_EQ(cols[1].bottom, first[0].bottom);
      EXPECT_NEAR(cols[1].bottom - cols[1].top, 3 * unit, 3);
    }
  }
}

// Beside a second axis group a stacked group holds plain values: each piece of a category runs on
// from the top of the piece before it while both lie on one side of the base line.
TEST(FlatCharts, StackedColumnsBesideASecondGroupChainTheirPieces) {
  int err = 0;
  ChartBuilder b(_XLS_BAR::New(nullptr, -100, 150, 0x2, &err));
  b.Series({1, 2}).Series({3, -1}).Series({1, 1}).Secondary(_XLS_LINE::New(nullptr, &err));
  Ref<_XLS_CHART> chart = b.Build();
  FixAxes(b.primary(), -2, 6, 1);
  ChartCanvas canvas;
  canvas.Draw(chart.get());
  const std::vector<Column> a = Boxes(canvas.Fills(0)), c = Boxes(canvas.Fills(1));
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(c.size(), 2u);
  const double unit = (a[1].bottom - a[1].top) / 2.0;  // 0..2
  EXPECT_EQ(c[0].bottom, a[0].top);                    // 3 runs on from the top of 1
  EXPECT_NEAR(c[0].bottom - c[0].top, 2 * unit, 2);
  EXPECT_EQ(c[1].top, a[1].bottom);  // -1 starts again at the base line
  EXPECT_NEAR(c[1].bottom - c[1].top, unit, 2);
}

// Stacked areas: each series fills from the top of the ones below it to its running sum; a 100 %
// stack fills the plot to its top.
TEST(FlatCharts, StackedAreasLieOnEachOther) {
  int err = 0;
  for (int flags : {0x1, 0x3}) {  // stacked, stacked to 100 %
    ChartBuilder b(_XLS_AREA::New(nullptr, flags, &err));
    b.Series({1, 3}).Series({3, 1});
    Ref<_XLS_CHART> chart = b.Build();
    if (flags == 0x1) FixAxes(b.primary(), 0, 4, 1);
    ChartCanvas canvas;
    canvas.Draw(chart.get());
    const std::vector<Column> low = Boxes(canvas.Fills(0)), high = Boxes(canvas.Fills(1));
    ASSERT_EQ(low.size(), 1u) << flags;
    ASSERT_EQ(high.size(), 1u) << flags;
    // Sums of 4 at both points: the upper area's top edge is flat at the top of the plot, and
    // its lower edge is the lower area's top, 1 and 3 (a quarter and three quarters) up.
    const int full = low[0].bottom - high[0].top;
    ASSERT_GT(full, 500) << flags;
    EXPECT_NEAR(high[0].bottom, low[0].bottom - full / 4, 2) << flags;  // above the lowest point of 1
    EXPECT_NEAR(low[0].top, low[0].bottom - full * 3 / 4, 2) << flags;
  }
}

TEST(FlatCharts, HorizontalBarsGrowRightFromTheAxis) {
  int err = 0;
  ChartBuilder b(_XLS_BAR::New(nullptr, 0, 100, 0x1, &err));
  b.Series({1, 3});
  Ref<_XLS_CHART> chart = b.Build();
  FixAxes(b.primary(), 0, 4, 1);
  ChartCanvas canvas;
  canvas.Draw(chart.get());
  // Drawn from the top down: the last category first, the first at the bottom.
  const std::vector<Column> bars = Boxes(canvas.Fills(0));
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].left, bars[1].left);
  EXPECT_NEAR(bars[0].right - bars[0].left, 3 * (bars[1].right - bars[1].left), 3);
  EXPECT_LT(bars[0].top, bars[1].top);
}

// A column or bar of a value below the axis minimum starts on the plot's edge and runs away from
// it: it is left out whole, not outlined along the edge.
TEST(FlatCharts, PiecesBeyondTheAxisStartAreLeftOut) {
  for (int flags : {0, 0x1}) {  // columns, horizontal bars
    int err = 0;
    ChartBuilder b(_XLS_BAR::New(nullptr, 0, 100, flags, &err));
    b.Series({1, 3});
    Ref<_XLS_CHART> chart = b.Build();
    FixAxes(b.primary(), 2, 4, 1);
    b.primary()->value_axis->SetValueRange(_XLS_VALUERANGE::New(nullptr, 2, 4, 1, 0.2, 2, 0, &err).get());
    ChartCanvas canvas;
    canvas.Draw(chart.get());
    EXPECT_EQ(canvas.Fills(0).size(), 1u) << flags;
  }
}

TEST(FlatCharts, LinesAndAreasPassThroughTheirPoints) {
  int err = 0;
  for (bool area : {false, true}) {
    Ref<_XLS_CHART_TYPE> type = area ? Ref<_XLS_CHART_TYPE>(_XLS_AREA::New(nullptr, &err))
                                     : Ref<_XLS_CHART_TYPE>(_XLS_LINE::New(nullptr, &err));
    ChartBuilder b(type);
    b.Series({2, 4, 1}).Series({3, 3, 3});
    Ref<_XLS_CHART> chart = b.Build();
    FixAxes(b.primary(), 0, 4, 1);
    ChartCanvas canvas;
    canvas.Draw(chart.get());
    const int colour =
        area ? canvas.dc->XlsIndexColor(kAutoFillBase) : canvas.dc->XlsIndexColor(kAutoLineBase);
    // A line is a path of its three points; markers are closed outlines of their own.
    const std::vector<ChartRecordingDC::Call> shapes = area ? canvas.Fills(0) : canvas.Strokes(colour, 3);
    ASSERT_EQ(shapes.size(), 1u) << area;
    const auto& s = shapes[0];
    const std::vector<ChartRecordingDC::Call> flat =
        area ? canvas.Fills(1) : canvas.Strokes(canvas.dc->XlsIndexColor(kAutoLineBase + 1), 3);
    ASSERT_EQ(flat.size(), 1u) << area;
    // Series 1 lies at 3 all along; series 0 rises to 4 at the top of the axis.
    const int top = s.top, unit = (flat[0].top - top);  // 3 lies one unit below 4
    ASSERT_GT(unit, 100);
    EXPECT_NEAR(flat[0].bottom - flat[0].top, area ? 3 * unit : 0, 2) << area;
    EXPECT_NEAR(s.bottom, area ? top + 4 * unit : top + 3 * unit, 2) << area;
    EXPECT_EQ(s.left, flat[0].left);
    EXPECT_EQ(s.right, flat[0].right);
    if (area) {
      // Overlapping areas: the first series is painted last, in front of the others.
      const auto fills = canvas.dc->Of('f');
      const auto at = [&](int colour) {
        return std::find_if(fills.begin(), fills.end(), [&](const auto& c) { return c.colour == colour; });
      };
      EXPECT_GT(at(canvas.dc->XlsIndexColor(kAutoFillBase)), at(canvas.dc->XlsIndexColor(kAutoFillBase + 1)));
    }
    if (!area) {
      // Automatic markers, filled in the line's colour, centred on every point.
      const std::vector<ChartRecordingDC::Call> marks = canvas.Strokes(colour, 0, 'f');
      ASSERT_EQ(marks.size(), 3u);
      EXPECT_NEAR((marks[1].top + marks[1].bottom) / 2, top, 2);  // the point of value 4
      EXPECT_NEAR((marks[0].left + marks[0].right) / 2, s.left, 2);
    }
  }
}

// A redraw of a narrow strip still paints the part of a large marker that reaches into it: a
// 1440-twip marker spans 240 units either side of its point.
TEST(FlatCharts, LargeMarkersReachIntoAPartialRedraw) {
  int err = 0;
  const auto draw = [&](ChartCanvas& canvas) {
    ChartBuilder b(_XLS_LINE::New(nullptr, &err));
    b.Series({1, 2, 3});
    Ref<_XLS_DATA_FMT> format = _XLS_DATA_FMT::New(nullptr, &err);
    format->SetMarkerFormat(
        _XLS_MARK_FMT::New(nullptr, 0, 0xFFFFFF, _XLS_MARK_FMT::kSquare, _XLS_MARK_FMT::kAuto, 1440, &err)
            .get());
    b.primary()->FormatAt(0)->SetDataFormat(format.get());
    Ref<_XLS_CHART> chart = b.Build();
    canvas.Draw(chart.get());
    return canvas.Strokes(canvas.dc->XlsIndexColor(kAutoLineBase), 0, 'f');
  };
  ChartCanvas whole;
  const std::vector<ChartRecordingDC::Call> marks = draw(whole);
  ASSERT_EQ(marks.size(), 3u);
  ASSERT_GT(marks[0].right - marks[0].left, 400);
  const int centre = (marks[0].left + marks[0].right) / 2;
  ChartCanvas strip;
  strip.dc->seen = {centre + 200, 0, 10, ChartCanvas::kHeight};
  const std::vector<ChartRecordingDC::Call> drawn = draw(strip);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn[0].left, marks[0].left);
  EXPECT_EQ(drawn[0].right, marks[0].right);
}

TEST(FlatCharts, DamagedChartsDrawSomethingOrNothing) {
  int err = 0;
  struct Case {
    const char* what;
    std::vector<double> values;
  } cases[] = {
      {"no points", {}},
      {"equal values", {5, 5, 5}},
      {"huge and tiny", {1e308, -1e308, 1e-300}},
      {"not numbers", {INFINITY, -INFINITY, 2}},
  };
  for (const Case& c : cases) {
    for (auto type : {CHART_TYPE_BAR, CHART_TYPE_LINE, CHART_TYPE_AREA}) {
      Ref<_XLS_CHART_TYPE> t = type == CHART_TYPE_BAR ? Ref<_XLS_CHART_TYPE>(_XLS_BAR::New(nullptr, &err))
                               : type == CHART_TYPE_LINE
                                   ? Ref<_XLS_CHART_TYPE>(_XLS_LINE::New(nullptr, &err))
                                   : Ref<_XLS_CHART_TYPE>(_XLS_AREA::New(nullptr, &err));
      for (bool log : {false, true}) {
        ChartBuilder b(t);
        b.Series(c.values).Series({0, -1, 1}).WithLegend();
        Ref<_XLS_CHART> chart = b.Build();
        if (log) b.primary()->value_axis->value_range->flags |= _XLS_VALUERANGE::kLog;
        ChartCanvas canvas;
        canvas.Draw(chart.get());
        EXPECT_EQ(canvas.err, 0) << c.what << " type " << type;
        for (const auto& call : canvas.dc->calls) {
          EXPECT_GT(call.left, -(1 << 29)) << c.what;
          EXPECT_LT(call.right, 1 << 29) << c.what;
        }
      }
    }
  }
  // A frame no larger than the inset shows only the chart area; a chart without groups no node.
  ChartBuilder b(_XLS_BAR::New(nullptr, &err));
  b.Series({1});
  Ref<_XLS_CHART> chart = b.Build();
  ChartCanvas canvas;
  canvas.Draw(chart.get(), nullptr, 0, 0, 20, 20);
  EXPECT_EQ(canvas.dc->Of('f').size(), 1u);
  Ref<_XLS_CHART> empty = _XLS_CHART::New(nullptr, 0, &err);
  EXPECT_FALSE(empty->NewDrawNode(canvas.viewer.get(), 0, 0, 100, 100, &err));
  EXPECT_EQ(err, ERR_FAILED);
}

// Tick marks of both axes of a column chart: outside ones point away from the plot (down from
// the category axis, left from the value axis), inside ones into it, crossing ones both ways.
TEST(FlatCharts, TickMarksPointByTheirKind) {
  struct Case {
    int mark;
    int before, after;  // ends of each tick relative to its axis line: -1 before, 0 on, 1 past
  } cases[] = {
      {_XLS_TICK::kMarkOutside, 0, 1},
      {_XLS_TICK::kMarkInside, -1, 0},
      {_XLS_TICK::kMarkCross, -1, 1},
  };
  for (const Case& c : cases) {
    int err = 0;
    ChartBuilder b(_XLS_BAR::New(nullptr, &err));
    b.Categories({u"a", u"b", u"c"}).Series({1, 2, 3});
    Ref<_XLS_CHART> chart = b.Build();
    FixAxes(b.primary(), 0, 4, 1);
    for (_XLS_AXIS* axis : {b.primary()->category_axis.get(), b.primary()->value_axis.get()})
      axis->SetTick(_XLS_TICK::New(nullptr, c.mark, c.mark, 3, 0, 0, 0x23, 0, &err).get());
    ChartCanvas canvas;
    canvas.Draw(chart.get());
    // Each axis is one path of segments: its ticks, then its line, perpendicular to them.
    int axes = 0;
    for (const auto& k : canvas.dc->Of('l')) {
      if (k.points < 4 || k.points % 2) continue;
      const auto line0 = k.at[k.points - 2], line1 = k.at[k.points - 1];
      const bool horizontal = line0.second == line1.second;
      if (!horizontal && line0.first != line1.first) continue;
      // Past a horizontal (category) line means downwards, away from the plot; past a vertical
      // (value) line means to the left, away from the plot.
      const auto side = [&](std::pair<int, int> p) {
        const int d = horizontal ? p.second - line0.second : line0.first - p.first;
        return d < 0 ? -1 : d > 0 ? 1 : 0;
      };
      int ticks = 0;
      for (int i = 0; i + 3 < k.points; i += 2) {
        const auto a = k.at[i], e = k.at[i + 1];
        if ((horizontal ? a.first != e.first : a.second != e.second)) break;  // not a tick path
        EXPECT_EQ(std::min(side(a), side(e)), c.before) << c.mark << " horizontal " << horizontal;
        EXPECT_EQ(std::max(side(a), side(e)), c.after) << c.mark << " horizontal " << horizontal;
        ++ticks;
      }
      if (ticks >= 3) ++axes;
    }
    EXPECT_EQ(axes, 2) << c.mark;
  }
}

// A year of daily columns: every category gets its tick and its gridline, all along the axis.
TEST(FlatCharts, CategoryTicksAndGridlinesCoverEveryCategory) {
  int err = 0;
  ChartBuilder b(_XLS_BAR::New(nullptr, &err));
  b.Series(std::vector<double>(365, 1));
  Ref<_XLS_CHART> chart = b.Build();
  FixAxes(b.primary(), 0, 2, 1);
  _XLS_AXIS* axis = b.primary()->category_axis.get();
  axis->SetTick(
      _XLS_TICK::New(nullptr, _XLS_TICK::kMarkOutside, _XLS_TICK::kMarkNone, 3, 0, 0, 0x23, 0, &err).get());
  axis->major_grid = _XLS_LINE_FMT::New(nullptr, 0, _XLS_LINE_FMT::kSolid, 0, 0, &err);
  ChartCanvas canvas;
  canvas.Draw(chart.get());
  const std::vector<Column> columns = Boxes(canvas.Fills(0));
  ASSERT_EQ(columns.size(), 365u);
  const int last_boundary = columns[363].right;  // between the last two columns
  // The long paths are the gridlines (two points a line, nothing else: not the chart area's
  // outline drawn before them) and the ticks with the axis line.
  int long_paths = 0;
  for (const auto& k : canvas.dc->Of('l')) {
    if (k.points < 2 * 365) continue;
    ++long_paths;
    int rightmost_vertical = k.at[0].first, verticals = 0;
    for (int i = 0; i + 1 < k.points; i += 2)
      if (k.at[i].first == k.at[i + 1].first) {
        rightmost_vertical = std::max(rightmost_vertical, k.at[i].first);
        ++verticals;
      }
    EXPECT_GE(rightmost_vertical, last_boundary) << k.points;
    EXPECT_GE(verticals, 365) << k.points;
    EXPECT_GE(k.at[0].first, columns.front().left - 20) << "starts left of the plot";
  }
  EXPECT_EQ(long_paths, 2);
}

// Minor value gridlines fall on every minor step that is not a major one: with a major unit of 1
// and a minor unit of 0.3 on 0..3, nine lines (1.2 and 2.1 among them); with 0.5, three.
TEST(FlatCharts, MinorValueGridlinesSkipOnlyTheMajorOnes) {
  for (const auto& [minor, lines] : {std::pair{0.3, 9}, std::pair{0.5, 3}}) {
    int err = 0;
    ChartBuilder b(_XLS_BAR::New(nullptr, &err));
    b.Series({1, 2});
    Ref<_XLS_CHART> chart = b.Build();
    FixAxes(b.primary(), 0, 3, 1);
    b.primary()->value_axis->SetValueRange(_XLS_VALUERANGE::New(nullptr, 0, 3, 1, minor, 0, 0, &err).get());
    b.primary()->value_axis->minor_grid =
        _XLS_LINE_FMT::New(nullptr, 0x00FF00, _XLS_LINE_FMT::kSolid, 0, 0, &err);
    ChartCanvas canvas;
    canvas.Draw(chart.get());
    int drawn = 0;
    for (const auto& k : canvas.dc->Of('l'))
      if (k.colour == 0x00FF00) drawn += k.points / 2;
    EXPECT_EQ(drawn, lines) << minor;
  }
}

// Major value gridlines fall on each major step strictly inside the range, twenty at most: 0..100
// by 20 has four; 0..21 by 1 has twenty (1 to 20), as has 0..100 by 1.
TEST(FlatCharts, MajorValueGridlinesStopInsideTheRangeAtTwenty) {
  struct Case {
    double max, major;
    int lines;
  };
  for (const Case& c : {Case{100, 20, 4}, Case{21, 1, 20}, Case{100, 1, 20}}) {
    int err = 0;
    ChartBuilder b(_XLS_BAR::New(nullptr, &err));
    b.Series({1, 2});
    Ref<_XLS_CHART> chart = b.Build();
    b.primary()->value_axis->SetValueRange(
        _XLS_VALUERANGE::New(nullptr, 0, c.max, c.major, c.major, 0, 0, &err).get());
    b.primary()->value_axis->major_grid =
        _XLS_LINE_FMT::New(nullptr, 0x00FF00, _XLS_LINE_FMT::kSolid, 0, 0, &err);
    ChartCanvas canvas;
    canvas.Draw(chart.get());
    int drawn = 0;
    for (const auto& k : canvas.dc->Of('l'))
      if (k.colour == 0x00FF00) drawn += k.points / 2;
    EXPECT_EQ(drawn, c.lines) << c.max << " by " << c.major;
  }
}

// A 100 % stack of automatic bounds ends at its top: the full columns reach the plot's top.
TEST(FlatCharts, FullStacksReachTheTopOfTheAxis) {
  int err = 0;
  ChartBuilder b(_XLS_BAR::New(nullptr, -100, 150, 0x6, &err));  // stacked to 100 %
  b.Series({1, 3}).Series({1, 1});
  Ref<_XLS_CHART> chart = b.Build();
  ChartCanvas canvas;
  canvas.Draw(chart.get());
  const std::vector<Column> low = Boxes(canvas.Fills(0)), high = Boxes(canvas.Fills(1));
  ASSERT_EQ(low.size(), 2u);
  ASSERT_EQ(high.size(), 2u);
  const _XLS_VALUERANGE* range = b.primary()->value_axis->value_range.get();
  EXPECT_DOUBLE_EQ(range->calc_maximum, 1.0);
  EXPECT_DOUBLE_EQ(range->calc_minimum, 0.0);
  EXPECT_EQ(high[0].top, high[1].top);
  // 1 of 2 is half the height, 3 of 4 three quarters.
  const double full = low[0].bottom - high[0].top;
  EXPECT_NEAR(low[0].bottom - low[0].top, full / 2, 2);
  EXPECT_NEAR(low[1].bottom - low[1].top, full * 3 / 4, 2);
}

// As many points as a series may have: the line and the area are drawn, in paths a few points
// a column long, each still spanning the whole plot.
TEST(FlatCharts, LongSeriesDrawInFewPointsAColumn) {
  std::vector<double> values(limits::kChartPoints);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>((i * 7919) % 1000);
  for (bool area : {false, true}) {
    int err = 0;
    Ref<_XLS_CHART_TYPE> type = area ? Ref<_XLS_CHART_TYPE>(_XLS_AREA::New(nullptr, &err))
                                     : Ref<_XLS_CHART_TYPE>(_XLS_LINE::New(nullptr, &err));
    ChartBuilder b(type);
    b.Series(values);
    Ref<_XLS_CHART> chart = b.Build();
    FixAxes(b.primary(), 0, 1000, 200);
    ChartCanvas canvas;
    canvas.Draw(chart.get());
    const std::vector<ChartRecordingDC::Call> shapes =
        area ? canvas.Fills(0) : canvas.Strokes(canvas.dc->XlsIndexColor(kAutoLineBase));
    ASSERT_FALSE(shapes.empty()) << area;
    const auto& longest = *std::max_element(shapes.begin(), shapes.end(),
                                            [](const auto& x, const auto& y) { return x.points < y.points; });
    EXPECT_LE(longest.points, 8 * ChartCanvas::kWidth) << area;
    EXPECT_GT(longest.right - longest.left, ChartCanvas::kWidth / 2) << area;
    EXPECT_GT(longest.bottom - longest.top, ChartCanvas::kHeight / 3) << area;
  }
}

// Columns far thinner than a pixel: each series paints one rectangle a pixel column, as high as
// the highest of its columns there, and the columns still fill the plot's width.
TEST(FlatCharts, SubPixelColumnsPaintOncePerPixelColumn) {
  const size_t n = limits::kChartPoints / 2;  // two series within the cells a chart may cache
  std::vector<double> even(n, 500), varied(n);
  for (size_t i = 0; i < n; ++i) varied[i] = i % 2 ? 1000 : 100;
  int err = 0;
  ChartBuilder b(_XLS_BAR::New(nullptr, 0, 150, 0, &err));
  b.Series(even).Series(varied);
  Ref<_XLS_CHART> chart = b.Build();
  FixAxes(b.primary(), 0, 1000, 200);
  ChartCanvas canvas;
  canvas.Draw(chart.get());
  const std::vector<Column> low = Boxes(canvas.Fills(0)), high = Boxes(canvas.Fills(1));
  for (const std::vector<Column>* fills : {&low, &high}) {
    ASSERT_FALSE(fills->empty());
    EXPECT_LE(fills->size(), 2u * ChartCanvas::kWidth);
    EXPECT_GT(fills->back().right - fills->front().left, ChartCanvas::kWidth / 2);
    for (const Column& c : *fills) EXPECT_LE(c.right - c.left, 2);
  }
  const int base = low[0].bottom, full = base - high[0].top;
  EXPECT_NEAR(full, 2 * (base - low[0].top), 2);
  for (const Column& c : high) EXPECT_EQ(c.top, high[0].top);  // every column shows its tallest
}

// The value labels of a 3D chart get room for the widest of them, not the largest value: "-1.5"
// and "2.5" are wider than "3", and a label past its room would be cut by the plot's clip.
TEST(FlatCharts, ThreeDimensionalValueLabelsFitTheirRoom) {
  for (int rotation : {0, 20}) {
    int err = 0;
    ChartBuilder b(_XLS_BAR::New(nullptr, 0, 150, 0, &err));
    b.Categories({u"a", u"b", u"c"}).Series({3, -1, 2});
    b.ThreeD(_XLS_3D::New(nullptr, rotation, 15, 30, 100, 100, 150, 0x14, &err));
    Ref<_XLS_CHART> chart = b.Build();
    ChartCanvas canvas;
    canvas.Draw(chart.get());
    ASSERT_FALSE(canvas.dc->clips.empty());
    ASSERT_GT(canvas.dc->glyphs, 0);
    // The last clip is the plot box; every glyph lies within it, across.
    const auto& clip = canvas.dc->clips.back();
    for (const auto& g : canvas.dc->glyph_boxes) {
      EXPECT_GE(g.x, clip.x) << rotation;
      EXPECT_LE(g.x + g.w, clip.x + clip.w) << rotation;
    }
  }
}

// The depth axis of a 3D column chart names unnamed series in the short form: drawn alike
// whether the series are unnamed or named "S1" and "S2".
TEST(FlatCharts, TheDepthAxisNamesUnnamedSeriesShortly) {
  int glyphs[2] = {0, 0};
  for (bool named : {false, true}) {
    int err = 0;
    ChartBuilder b(_XLS_BAR::New(nullptr, 0, 150, 0, &err));
    b.Categories({u"a", u"b"}).Series({3, 1});
    if (named) b.Title("S1");
    b.Series({2, 2});
    if (named) b.Title("S2");
    b.ThreeD(_XLS_3D::New(nullptr, 20, 15, 30, 100, 100, 150, 0, &err));
    b.primary()->SetAxis(_XLS_AXIS_GROUP::kSeriesAxis,
                         _XLS_AXIS::New(nullptr, _XLS_AXIS::kSeries, &err).get());
    Ref<_XLS_CHART> chart = b.Build();
    ChartCanvas canvas;
    canvas.Draw(chart.get());
    glyphs[named] = canvas.dc->glyphs;
  }
  ASSERT_GT(glyphs[1], 0);
  EXPECT_EQ(glyphs[0], glyphs[1]);
}

// Legend entries are laid out for the keys their chart will draw and for their widest text: a line
// key keeps its full 140 % of the row (a 90 % stroke of 156 units), and "WWWWWW" is drawn at the
// size it has alone beside the narrower "iiiiiiiiii" of more characters.
TEST(FlatCharts, LegendEntriesGetRoomForTheirKeysAndTheirWidestText) {
  int err = 0;
  const auto draw = [&](bool both, ChartCanvas& canvas) {
    ChartBuilder b(_XLS_LINE::New(nullptr, &err));
    b.Series({1, 2}).Title("WWWWWW");
    if (both) b.Series({2, 1}).Title("iiiiiiiiii");
    b.WithLegend();
    Ref<_XLS_CHART> chart = b.Build();
    canvas.Draw(chart.get(), nullptr, 0, 0, 4200, 4200);
  };
  ChartCanvas alone, both;
  draw(false, alone);
  draw(true, both);
  const auto key = [](const ChartCanvas& canvas) {
    const std::vector<ChartRecordingDC::Call> strokes =
        canvas.Strokes(canvas.dc->XlsIndexColor(kAutoLineBase), 2);
    for (const auto& c : strokes)
      if (c.top == c.bottom) return c.right - c.left;
    return 0;
  };
  EXPECT_NEAR(key(alone), 156 * 90 / 100, 2);
  EXPECT_NEAR(key(both), 156 * 90 / 100, 2);
  // The legend is drawn last: its "W"s are the last six glyphs alone, the first six of the last 16.
  const auto span = [](const std::vector<ChartRecordingDC::Box>& g, size_t first) {
    return g[first + 5].x + g[first + 5].w - g[first].x;
  };
  const auto& a = alone.dc->glyph_boxes;
  const auto& b = both.dc->glyph_boxes;
  ASSERT_GE(a.size(), 6u);
  ASSERT_GE(b.size(), 16u);
  EXPECT_GT(span(a, a.size() - 6), 200);
  EXPECT_NEAR(span(b, b.size() - 16), span(a, a.size() - 6), 1);
}

// With a frame of 4200 x 4200 units, chart units are document units.
TEST(FlatCharts, TitleAndLegendTakeTheirPlaces) {
  int err = 0;
  struct Case {
    int placement;
    bool across;
  } cases[] = {{_XLS_LEGEND::kBottom, true}, {_XLS_LEGEND::kRight, false}, {_XLS_LEGEND::kTop, true}};
  for (const Case& c : cases) {
    ChartBuilder b(_XLS_BAR::New(nullptr, &err));
    b.Series({1}).Title("Alpha").Series({2}).Series({3}).Series({4}).WithLegend();
    Ref<_XLS_CHART> chart = b.Build();
    _XLS_LEGEND* legend = b.primary()->Legend(0);
    legend->placement = static_cast<uint8_t>(c.placement);
    ChartCanvas canvas;
    canvas.Draw(chart.get(), nullptr, 0, 0, 4200, 4200);
    constexpr int kRow = 112, kGap = 10;  // 270 twips, and the space between entries
    if (c.across) {
      EXPECT_EQ(legend->dy, kRow);
      EXPECT_EQ(legend->dx % 4, 0);                               // four entries of one width
      EXPECT_NEAR(2 * legend->x + legend->dx, 2 * 75 + 4050, 1);  // centred
      EXPECT_EQ(legend->y, c.placement == _XLS_LEGEND::kBottom ? 75 + 4050 - kRow : 75);
    } else {
      EXPECT_EQ(legend->dy, 4 * (kRow + kGap));
      EXPECT_EQ(legend->x + legend->dx, 75 + 4050);
      EXPECT_NEAR(2 * legend->y + legend->dy, 2 * 75 + 4050, 1);
    }
  }
  // A title without text is named after the only series, else "Title".
  for (int series : {1, 2}) {
    ChartBuilder b(_XLS_BAR::New(nullptr, &err));
    b.Series({1}).Title("Alpha");
    if (series == 2) b.Series({2});
    Ref<_XLS_CHART> chart = b.Build();
    chart->AddText(_XLS_TEXT::New(nullptr, -1, &err).get(), &err);
    ChartCanvas canvas;
    canvas.Draw(chart.get());
    const _X_STRING* title = chart->TitleText()->string.get();
    ASSERT_TRUE(title);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(title->Text().data()), title->Length()),
              series == 1 ? u"Alpha" : u"Title");
    EXPECT_GT(chart->TitleText()->dy, 0);
  }
  // A title whose position record gives only its corner (a manual layout without a size) stays at
  // that corner with the size the layout would have given it, and its glyphs are drawn there.
  {
    ChartBuilder b(_XLS_BAR::New(nullptr, &err));
    b.Series({1}).Title("Alpha");
    Ref<_XLS_CHART> chart = b.Build();
    Ref<_XLS_TEXT> title = _XLS_TEXT::New(nullptr, -1, &err);
    title->SetPos(_XLS_POS::New(nullptr, 2, 2, 2000, 1000, 0, 0, &err).get());
    chart->AddText(title.get(), &err);
    ChartCanvas canvas;
    canvas.Draw(chart.get(), nullptr, 0, 0, 4200, 4200);
    EXPECT_EQ(title->x, 2000);
    EXPECT_EQ(title->y, 1000);
    EXPECT_EQ(title->dx, 4050);
    EXPECT_GT(title->dy, 50);
    bool at_corner = false;
    for (const auto& g : canvas.dc->glyph_boxes) at_corner |= g.x > 2000 && g.y > 1000 && g.y < 1000 + 200;
    EXPECT_TRUE(at_corner);
  }
}

TEST(FlatCharts, DataTableRowsUnderThePlot) {
  int err = 0;
  ChartBuilder b(_XLS_BAR::New(nullptr, &err));
  b.Categories({u"a", u"b"}).Series({1, 2}).Series({2, 1}).Series({1, 1});
  Ref<_XLS_CHART> chart = b.Build();
  chart->SetDat(_XLS_DAT::New(nullptr, &err).get());
  ChartCanvas canvas;
  canvas.Draw(chart.get());
  // Each series: its two columns, then its key in the table's rows, one row apart.
  std::vector<Column> keys;
  for (int s = 0; s < 3; ++s) {
    const std::vector<Column> fills = Boxes(canvas.Fills(s));
    ASSERT_EQ(fills.size(), 3u) << s;
    EXPECT_GT(fills[2].top, fills[0].bottom) << s;  // below the plot area
    keys.push_back(fills[2]);
  }
  const int row = keys[1].top - keys[0].top;
  EXPECT_GE(row, 112);
  EXPECT_NEAR(keys[2].top - keys[1].top, row, 1);
}

// The drawing job's step counter grows once for each of the title, the legend and the data table
// (horizontal bars, whose table leaves the category axis in place).
TEST(FlatCharts, TitleLegendAndDataTableEachCountAStep) {
  const auto steps = [](int dressed) {
    int err = 0;
    ChartBuilder b(_XLS_BAR::New(nullptr, 0, 150, 0x1, &err));
    b.Categories({u"a", u"b"}).Series({1, 2}).Series({2, 1});
    if (dressed & 1) b.WithLegend();
    Ref<_XLS_CHART> chart = b.Build();
    if (dressed & 2) chart->AddText(_XLS_TEXT::New(nullptr, -1, &err).get(), &err);
    if (dressed & 4) chart->SetDat(_XLS_DAT::New(nullptr, &err).get());
    ChartCanvas canvas;
    _DRAW_Hcy* n =
        chart->NewDrawNode(canvas.viewer.get(), 0, 0, ChartCanvas::kWidth, ChartCanvas::kHeight, &err)
            .release();
    int step = 0;
    for (int calls = 0; n && calls < 100 && !err; ++calls) n = n->DoDraw(canvas.dc.get(), &step, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(n, nullptr);
    return step;
  };
  const int bare = steps(0);
  for (int dressed : {1, 2, 4}) EXPECT_EQ(steps(dressed) - bare, 1) << dressed;
  EXPECT_EQ(steps(7) - bare, 3);
}

// A data table's key column takes its legend's box, whether the legend record holds the box or
// leaves it to its position record; the table then starts at the box's x (a tenth of the frame).
TEST(FlatCharts, DataTableKeyColumnTakesTheLegendBoxFromEitherRecord) {
  int err = 0;
  const auto keys = [&](int how) {
    ChartBuilder b(_XLS_BAR::New(nullptr, &err));
    b.Categories({u"a", u"b"}).Series({1, 2}).Series({2, 1});
    Ref<_XLS_CHART> chart = b.Build();
    Ref<_XLS_DAT> dat = _XLS_DAT::New(nullptr, &err);
    Ref<_XLS_LEGEND> legend = how == 1 ? _XLS_LEGEND::New(nullptr, 0, 420, 0, 840, 1000, 0, 0, &err)
                                       : _XLS_LEGEND::New(nullptr, 0, 0, 0, 0, 0, 0, 0, &err);
    if (how == 2) legend->SetPos(_XLS_POS::New(nullptr, 2, 2, 420, 0, 840, 1000, &err).get());
    dat->SetLegend(legend.get());
    chart->SetDat(dat.get());
    ChartCanvas canvas;
    canvas.Draw(chart.get());
    std::vector<Column> out;
    for (int s = 0; s < 2; ++s) {
      const std::vector<Column> fills = Boxes(canvas.Fills(s));
      EXPECT_EQ(fills.size(), 3u) << how << " " << s;
      if (fills.size() == 3) out.push_back(fills[2]);
    }
    return out;
  };
  const std::vector<Column> own = keys(1), positioned = keys(2), measured = keys(0);
  ASSERT_EQ(own.size(), 2u);
  ASSERT_EQ(positioned.size(), 2u);
  ASSERT_EQ(measured.size(), 2u);
  const int table_x = 25 + ChartCanvas::kWidth * 420 / 4200, key_width = ChartCanvas::kWidth * 840 / 4200;
  for (int s = 0; s < 2; ++s) {
    EXPECT_GE(own[s].left, table_x) << s;
    EXPECT_LT(own[s].right, table_x + key_width) << s;
    EXPECT_EQ(positioned[s].left, own[s].left) << s;
    EXPECT_EQ(positioned[s].top, own[s].top) << s;
  }
  EXPECT_NE(measured[0].left, own[0].left);
}

// Page renderers draw one chart at once: each drawing is the chart drawn alone, while its tables
// and scales are still to be made and after they are kept (a logarithmic axis rewrites the table).
TEST(FlatCharts, OneChartDrawnOnManyThreadsIsTheChartDrawnAlone) {
  int err = 0;
  ChartCanvas alone;
  const auto make = [&](int type) {
    Ref<_XLS_CHART_TYPE> t = type == CHART_TYPE_BAR
                                 ? Ref<_XLS_CHART_TYPE>(_XLS_BAR::New(nullptr, 0, 150, 2, &err))
                             : type == CHART_TYPE_LINE ? Ref<_XLS_CHART_TYPE>(_XLS_LINE::New(nullptr, &err))
                                                       : Ref<_XLS_CHART_TYPE>(_XLS_AREA::New(nullptr, &err));
    ChartBuilder b(t);
    b.Categories({u"a", u"b", u"c"}).Series({3, 50, 2}).Series({0, 4, 400}).WithLegend();
    Ref<_XLS_CHART> chart = b.Build();
    b.primary()->value_axis->value_range->flags |= _XLS_VALUERANGE::kLog;
    return chart;
  };
  using Shape = std::vector<std::tuple<char, int, int, int, int, int>>;
  const auto shape = [](const ChartRecordingDC& dc) {
    Shape out;
    for (const auto& c : dc.calls) out.emplace_back(c.kind, c.left, c.top, c.right, c.bottom, c.colour);
    return out;
  };
  for (int type : {CHART_TYPE_BAR, CHART_TYPE_LINE, CHART_TYPE_AREA}) {
    ChartCanvas one;
    one.Draw(make(type).get());
    const Shape want = shape(*one.dc);
    Ref<_XLS_CHART> chart = make(type);
    for (int round = 0; round < 2; ++round) {
      std::vector<Shape> results(4);
      std::vector<std::thread> threads;
      for (Shape& r : results)
        threads.emplace_back([&chart, &alone, &shape, &r] {
          int status = 0, step = 0;
          Ref<ChartRecordingDC> dc = ChartRecordingDC::New(&status);
          dc->SetDevideDPI(600, &status);
          dc->setIndexColor(alone.viewer->Workbook()->ColorTable(), 0);
          _DRAW_Hcy* n =
              chart->NewDrawNode(alone.viewer.get(), 0, 0, ChartCanvas::kWidth, ChartCanvas::kHeight, &status)
                  .release();
          for (int calls = 0; n && calls < 100 && !status; ++calls) n = n->DoDraw(dc.get(), &step, &status);
          r = shape(*dc);
        });
      for (std::thread& t : threads) t.join();
      for (const Shape& r : results) EXPECT_EQ(r, want) << type << " round " << round;
    }
  }
}

void WritePng(const std::string& file, const unsigned char* rgba, int w, int h, int stride) {
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, out);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y)
    png_write_row(png, const_cast<unsigned char*>(rgba + static_cast<size_t>(y) * stride));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
}

// Every flat type on one picture: clustered, stacked and 100 % columns, bars, lines with
// markers, stacked areas, a column chart with a line on a secondary axis, and a data table.
TEST(FlatCharts, EveryTypeOnOneSheet) {
  int err = 0;
  // Frames of 5 x 3.3 inches, drawn at 200 dpi.
  constexpr int kW = 3000, kH = 2000, kDpi = 200, kPx = kW * kDpi / 600, kPy = kH * kDpi / 600;
  struct Sample {
    Ref<_XLS_CHART_TYPE> type;
    bool secondary, table;
  } samples[] = {
      {_XLS_BAR::New(nullptr, 0, 150, 0, &err), false, false},
      {_XLS_BAR::New(nullptr, -100, 100, 0x2, &err), false, false},
      {_XLS_BAR::New(nullptr, -100, 100, 0x6, &err), false, false},
      {_XLS_BAR::New(nullptr, 0, 150, 0x1, &err), false, false},
      {_XLS_LINE::New(nullptr, &err), false, false},
      {_XLS_AREA::New(nullptr, 0x1, &err), false, false},
      {_XLS_BAR::New(nullptr, 0, 150, 0, &err), true, false},
      {_XLS_BAR::New(nullptr, 0, 150, 0, &err), false, true},
      {_XLS_AREA::New(nullptr, &err), false, false},
  };
  Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC(nullptr, 3 * kPx, 3 * kPy, COLOR_RGBA32, &err);
  ASSERT_EQ(err, 0);
  dc->SetDevideDPI(kDpi, &err);
  dc->Start();
  dc->ResetClip(0);
  dc->DCFill(0xFFFFFF, &err);
  ChartCanvas canvas;
  dc->setIndexColor(canvas.viewer->Workbook()->ColorTable(), 0);
  for (int i = 0; i < 9; ++i) {
    ChartBuilder b(samples[i].type);
    b.Categories({u"North", u"East", u"South", u"West"}).Series({3, 5, 2, 4}).Title("Alpha");
    b.Series({2, 1, 4, 3}).Title("Beta").Series({1, 3, 1, 2}).Title("Gamma").WithLegend();
    if (samples[i].secondary) b.Secondary(_XLS_LINE::New(nullptr, &err));
    Ref<_XLS_CHART> chart = b.Build();
    if (samples[i].table) chart->SetDat(_XLS_DAT::New(nullptr, &err).get());
    b.primary()->category_axis->SetCatSerRange(_XLS_CATSERRANGE::New(nullptr, 1, 1, 1, 1, &err).get());
    canvas.Draw(chart.get(), dc.get(), (i % 3) * kW + 60, (i / 3) * kH + 60, kW - 120, kH - 120);
  }
  if (const char* folder = std::getenv("ZQ_CHART_SHEET"))
    WritePng(std::string(folder) + "/flat_charts.png", dc->Bits(), 3 * kPx, 3 * kPy, dc->WidthBytes());
}

// 3D pies on one picture: low, middle and steep views, a tall and a thin disc, exploded slices,
// one colour per series, labelled slices. The front of each disc, below its centre, is inked.
TEST(Pies3D, EveryViewOnOneSheet) {
  int err = 0;
  constexpr int kW = 3000, kH = 2000, kDpi = 200, kPx = kW * kDpi / 600, kPy = kH * kDpi / 600;
  struct Sample {
    int elevation, height, rotation, explosion;
    bool vary, labels;
  } samples[] = {{15, 100, 0, 0, true, false},  {40, 100, 30, 0, true, false}, {75, 100, 0, 0, true, false},
                 {25, 300, 0, 0, true, false},  {25, 20, 90, 0, true, false},  {25, 100, 0, 25, true, false},
                 {25, 100, 0, 0, false, false}, {25, 100, 200, 0, true, true}, {60, 100, 0, 40, true, true}};
  Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC(nullptr, 3 * kPx, 3 * kPy, COLOR_RGBA32, &err);
  ASSERT_EQ(err, 0);
  dc->SetDevideDPI(kDpi, &err);
  dc->Start();
  dc->ResetClip(0);
  dc->DCFill(0xFFFFFF, &err);
  ChartCanvas canvas;
  dc->setIndexColor(canvas.viewer->Workbook()->ColorTable(), 0);
  for (int i = 0; i < 9; ++i) {
    const Sample& s = samples[i];
    ChartBuilder b(_XLS_PIE::New(nullptr, 0, 0, 2, &err));
    b.Categories({u"North", u"East", u"South", u"West"}).Series({3, 5, 2, 4}).Title("Alpha").WithLegend();
    b.ThreeD(_XLS_3D::New(nullptr, s.rotation, s.elevation, 30, s.height, 100, 150, 0, &err));
    if (s.vary) b.Varied();
    if (s.explosion || s.labels) {
      Ref<_XLS_DATA_FMT> f = _XLS_DATA_FMT::New(nullptr, &err);
      f->explosion = s.explosion;
      if (s.labels) f->SetLabel(_XLS_LABEL::New(nullptr, _XLS_LABEL::kCategory, &err).get());
      b.Format(-1, f);
    }
    Ref<_XLS_CHART> chart = b.Build();
    const int x = (i % 3) * kW + 60, y = (i / 3) * kH + 60;
    canvas.Draw(chart.get(), dc.get(), x, y, kW - 120, kH - 120);
    ASSERT_EQ(canvas.err, 0) << i;
  }
  if (const char* folder = std::getenv("ZQ_CHART_SHEET"))
    WritePng(std::string(folder) + "/pies_3d.png", dc->Bits(), 3 * kPx, 3 * kPy, dc->WidthBytes());
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(FlatCharts, TheChartAreaRoundsItsCornersWhenItsFormatSaysSo) {
  struct Case {
    int flags;
    bool rounded;
  } cases[] = {{0, false}, {_XLS_AREA_FMT::kInvertNegative, true}, {_XLS_AREA_FMT::kAuto, false}};
  for (const Case& c : cases) {
    int err = 0;
    testing::ChartBuilder b(_XLS_BAR::New(nullptr, 0, 150, 0, &err));
    b.Categories({u"a", u"b"}).Series({1, 2});
    Ref<_XLS_CHART> chart = b.Build();
    Ref<_XLS_FRAME> frame = _XLS_FRAME::New(nullptr, &err);
    frame->SetAreaFormat(_XLS_AREA_FMT::New(nullptr, 0x00FF00, 0x00FF00, 1, c.flags, &err).get());
    chart->frame = frame;
    testing::ChartCanvas canvas;
    canvas.Draw(chart.get());
    const auto fills = canvas.dc->Of('f');
    ASSERT_FALSE(fills.empty());
    // The chart area is the first fill: a plain box has its four corners (and the closing point).
    EXPECT_EQ(fills[0].points > 5, c.rounded) << c.flags;
  }
}

}  // namespace
}  // namespace zq
