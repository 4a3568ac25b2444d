// Markers and legend keys: automatic kinds and colours, sizes, and which key draws an entry.
#include <gtest/gtest.h>

#include "chart/draw/legend_keys.h"
#include "graphics/geometry/path.h"
#include "sheet/viewer/xls_viewer.h"
#include "support/chart_builder.h"
#include "support/chart_dc.h"

namespace zq {
namespace {

using testing::ChartBuilder;
using testing::ChartRecordingDC;

struct KeyCanvas {
  KeyCanvas() {
    viewer = _XLS_VIEWER::New(nullptr, &err);
    dc = ChartRecordingDC::New(&err);
    dc->setIndexColor(viewer->Workbook()->ColorTable(), 0);
    path = _PATH::New(nullptr, &err);
    chart =
        ChartBuilder(_XLS_LINE::New(nullptr, &err)).Series({1}).Series({2}).Series({3}).Series({4}).Build();
  }
  int err = 0;
  Ref<_XLS_VIEWER> viewer;
  Ref<ChartRecordingDC> dc;
  Ref<_PATH> path;
  Ref<_XLS_CHART> chart;
};

TEST(LegendKeys, AutomaticMarkers) {
  KeyCanvas k;
  Ref<_LEGEND_MARKER> marker = _LEGEND_MARKER::New(nullptr, k.chart.get(), nullptr, &k.err);
  EXPECT_EQ(marker->MarkerKind(nullptr, 0, -1), _XLS_MARK_FMT::kDiamond);
  EXPECT_EQ(marker->MarkerKind(nullptr, 1, -1), _XLS_MARK_FMT::kSquare);
  EXPECT_EQ(marker->MarkerKind(nullptr, 9, -1), _XLS_MARK_FMT::kDiamond);

  // Series 3 gets an X: strokes in its line colour, no fill.
  marker->DrawMarker(k.dc.get(), k.viewer.get(), k.path.get(), 500, 500, 40, 3, -1, &k.err);
  ASSERT_EQ(k.err, 0);
  const int pen = k.dc->XlsIndexColor(kAutoLineBase + 3);
  ASSERT_EQ(k.dc->Of('f').size(), 1u);
  EXPECT_EQ(k.dc->Of('f')[0].colour, ChartRecordingDC::kNull);
  ASSERT_EQ(k.dc->Of('l').size(), 1u);
  EXPECT_EQ(k.dc->Of('l')[0].colour, pen);
}

TEST(LegendKeys, MarkerFormats) {
  KeyCanvas k;
  // A square of the format's own 100 twips: 41 units, half-size int(41 x 0.4) = 16.
  Ref<_XLS_DATA_FMT> format = _XLS_DATA_FMT::New(nullptr, &k.err);
  format->SetMarkerFormat(
      _XLS_MARK_FMT::New(nullptr, 0xFF, 0xFF00, _XLS_MARK_FMT::kSquare, 0, 100, &k.err).get());
  Ref<_LEGEND_MARKER> marker = _LEGEND_MARKER::New(nullptr, k.chart.get(), format.get(), &k.err);
  marker->DrawMarker(k.dc.get(), k.viewer.get(), k.path.get(), 500, 500, -1, 0, -1, &k.err);
  ASSERT_EQ(k.dc->Of('f').size(), 1u);
  const auto fill = k.dc->Of('f')[0];
  EXPECT_EQ(fill.left, 484);
  EXPECT_EQ(fill.right, 516);
  EXPECT_EQ(fill.colour, 0xFF00);            // its own background
  EXPECT_EQ(k.dc->Of('l')[0].colour, 0xFF);  // and border

  // A chart part's marker that gives only its shape keeps the series' automatic colours.
  format->SetMarkerFormat(_XLS_MARK_FMT::New(nullptr, 0, 0xFFFFFF, _XLS_MARK_FMT::kCircle,
                                             _XLS_MARK_FMT::kAutoColours, 100, &k.err)
                              .get());
  k.dc->calls.clear();
  marker->DrawMarker(k.dc.get(), k.viewer.get(), k.path.get(), 500, 500, -1, 1, -1, &k.err);
  ASSERT_EQ(k.dc->Of('f').size(), 1u);
  EXPECT_EQ(k.dc->Of('f')[0].colour, k.dc->XlsIndexColor(kAutoLineBase + 1));
  EXPECT_EQ(k.dc->Of('l')[0].colour, k.dc->XlsIndexColor(kAutoLineBase + 1));

  // A series whose own line draws nothing (bare scatter markers) leaves its automatic marker
  // in the series' colour rather than in no colour at all.
  Ref<_XLS_DATA_FMT> bare = _XLS_DATA_FMT::New(nullptr, &k.err);
  bare->SetLineFormat(_XLS_LINE_FMT::New(nullptr, 0, _XLS_LINE_FMT::kNone, 0, 0, &k.err).get());
  ChartBuilder b(_XLS_LINE::New(nullptr, &k.err));
  b.Series({1}).Format(-1, bare);
  Ref<_XLS_CHART> chart = b.Build();
  Ref<_LEGEND_MARKER> automatic = _LEGEND_MARKER::New(nullptr, chart.get(), nullptr, &k.err);
  k.dc->calls.clear();
  automatic->DrawMarker(k.dc.get(), k.viewer.get(), k.path.get(), 500, 500, 40, 0, -1, &k.err);
  ASSERT_EQ(k.err, 0);
  ASSERT_EQ(k.dc->Of('f').size(), 1u);
  EXPECT_EQ(k.dc->Of('f')[0].colour, k.dc->XlsIndexColor(kAutoLineBase));
  EXPECT_EQ(k.dc->Of('l')[0].colour, k.dc->XlsIndexColor(kAutoLineBase));

  // A marker type of 0 that is not automatic shows nothing.
  format->SetMarkerFormat(_XLS_MARK_FMT::New(nullptr, 0, 0, _XLS_MARK_FMT::kNone, 0, 100, &k.err).get());
  k.dc->calls.clear();
  marker->DrawMarker(k.dc.get(), k.viewer.get(), k.path.get(), 500, 500, -1, 0, -1, &k.err);
  EXPECT_TRUE(k.dc->calls.empty());
}

TEST(LegendKeys, WhichKeyDrawsAnEntry) {
  KeyCanvas k;
  Owned<_LEGEND_KEY_CTRL> keys = _LEGEND_KEY_CTRL::New(nullptr, &k.err);
  Ref<_LEGEND_KEY_RECT> boxes = _LEGEND_KEY_RECT::New(nullptr, &k.err);
  boxes->Allow(0, &k.err);
  boxes->Allow(2, &k.err);
  boxes->SetColorFormat(_XLS_COLOR_FORMAT::New(nullptr, k.chart.get(), &k.err).get());
  Ref<_LEGEND_KEY_LINE_MARKER> lines = _LEGEND_KEY_LINE_MARKER::New(nullptr, &k.err);
  lines->SetColorFormat(_XLS_COLOR_LINE::New(nullptr, k.chart.get(), &k.err).get());
  keys->Add(boxes.get(), &k.err);
  keys->Add(lines.get(), &k.err);
  EXPECT_EQ(keys->MaxWidth(), 140);
  EXPECT_EQ(keys->AllowKey(2), boxes.get());
  EXPECT_EQ(keys->AllowKey(1), lines.get());
  // Entry 1 is a line in series 1's pen, entry 2 a box in series 2's fill.
  keys->DrawKey(k.dc.get(), k.viewer.get(), k.path.get(), 0, 0, 140, 100, 1, &k.err);
  ASSERT_EQ(k.dc->Of('l').size(), 1u);
  EXPECT_EQ(k.dc->Of('l')[0].colour, k.dc->XlsIndexColor(kAutoLineBase + 1));
  keys->DrawKey(k.dc.get(), k.viewer.get(), k.path.get(), 0, 0, 80, 100, 2, &k.err);
  ASSERT_EQ(k.dc->Of('f').size(), 1u);
  EXPECT_EQ(k.dc->Of('f')[0].colour, k.dc->XlsIndexColor(kAutoFillBase + 2));
  EXPECT_EQ(k.dc->Of('f')[0].right - k.dc->Of('f')[0].left, 40);  // 40 % of the item height

  // One key whose colours vary by point colours entry i as point i.
  Owned<_LEGEND_KEY_CTRL> varied = _LEGEND_KEY_CTRL::New(nullptr, &k.err);
  Ref<_LEGEND_KEY_RECT> slices = _LEGEND_KEY_RECT::New(nullptr, &k.err);
  slices->SetColorFormat(_XLS_COLOR_AREA_VARY::New(nullptr, k.chart.get(), 0, &k.err).get());
  varied->Add(slices.get(), &k.err);
  k.dc->calls.clear();
  for (int i = 0; i < 3; ++i)
    varied->DrawKey(k.dc.get(), k.viewer.get(), k.path.get(), 0, 0, 80, 100, i, &k.err);
  ASSERT_EQ(k.dc->Of('f').size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(k.dc->Of('f')[i].colour, k.dc->XlsIndexColor(kAutoFillBase + i));

  // Their outlines are all the varied series' own border, not the borders of the chart's other
  // series that happen to share the entries' numbers.
  ChartBuilder b(_XLS_PIE::New(nullptr, &k.err));
  for (int colour : {0x00FF00, 0x0000FF, 0xFF0000}) {
    Ref<_XLS_DATA_FMT> border = _XLS_DATA_FMT::New(nullptr, &k.err);
    border->SetLineFormat(_XLS_LINE_FMT::New(nullptr, colour, _XLS_LINE_FMT::kSolid, 0, 0, &k.err).get());
    b.Series({1, 2, 3}).Format(-1, border);
  }
  Ref<_XLS_CHART> pie = b.Build();
  Owned<_LEGEND_KEY_CTRL> pie_keys = _LEGEND_KEY_CTRL::New(nullptr, &k.err);
  Ref<_LEGEND_KEY_RECT> pie_slices = _LEGEND_KEY_RECT::New(nullptr, &k.err);
  pie_slices->SetColorFormat(_XLS_COLOR_AREA_VARY::New(nullptr, pie.get(), 0, &k.err).get());
  pie_keys->Add(pie_slices.get(), &k.err);
  k.dc->calls.clear();
  for (int i = 0; i < 3; ++i)
    pie_keys->DrawKey(k.dc.get(), k.viewer.get(), k.path.get(), 0, 0, 80, 100, i, &k.err);
  ASSERT_EQ(k.dc->Of('l').size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(k.dc->Of('l')[i].colour, 0x00FF00) << i;
}

}  // namespace
}  // namespace zq
