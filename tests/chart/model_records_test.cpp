// Format records and chart types: device set-up, flag words and custom splits.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/model/chart.h"
#include "support/chart_dc.h"

namespace zq {
namespace {

using testing::ChartRecordingDC;

/// Source and pen width after a line format set up the device.
std::pair<int, int> Pen(int pattern, int weight) {
  int err = 0;
  Ref<ChartRecordingDC> dc = ChartRecordingDC::New(&err);
  Ref<_XLS_LINE_FMT> line = _XLS_LINE_FMT::New(nullptr, 0x123456, pattern, weight, 0, &err);
  line->SetPalette(dc.get(), nullptr, &err);
  EXPECT_EQ(err, 0);
  int dummy = 0;
  Ref<_PATH> path = _PATH::New(nullptr, &dummy);
  path->MoveTo(0, 0, &dummy);
  path->LineTo(5, 0, &dummy);
  dc->DrawLine(path.get(), 0, 0, &dummy, 1);
  return {dc->calls[0].colour, dc->calls[0].pen_width};
}

TEST(ChartRecords, LinePensByPatternAndWeight) {
  struct Case {
    int pattern, weight, colour, width;
  } cases[] = {
      {0, 0, 0x123456, 1},
      {3, 1, 0x123456, 5},  // dashes are drawn solid
      {4, 2, 0x123456, 10},
      {5, 0, ChartRecordingDC::kNull, 1},
      {9, 0, ChartRecordingDC::kNull, 1},
      {7, -1, ChartRecordingDC::kHatch, 1},
  };
  for (const Case& c : cases) {
    auto [colour, width] = Pen(c.pattern, c.weight);
    EXPECT_EQ(colour, c.colour) << c.pattern;
    EXPECT_EQ(width, c.width) << c.pattern;
  }
}

TEST(ChartRecords, AreaAndFrameFills) {
  int err = 0;
  Ref<ChartRecordingDC> dc = ChartRecordingDC::New(&err);
  Ref<_PATH> path = _PATH::New(nullptr, &err);
  path->MoveTo(0, 0, &err);
  path->LineTo(5, 5, &err);
  auto fill = [&] {
    dc->DrawFill(path.get(), 0, 0, &err, 1);
    return dc->calls.back().colour;
  };
  _XLS_AREA_FMT::New(nullptr, 0xFF, 0, 0, 0, &err)->SetPalette(dc.get(), nullptr, &err);
  EXPECT_EQ(fill(), ChartRecordingDC::kNull);
  _XLS_AREA_FMT::New(nullptr, 0xFF, 0, 2, 0, &err)->SetPalette(dc.get(), nullptr, &err);
  EXPECT_EQ(fill(), 0xFF);  // a pattern fills solid in the fore colour

  Ref<_XLS_FRAME> frame = _XLS_FRAME::New(nullptr, &err);
  frame->SetAreaPalette(dc.get(), nullptr, 0xABCDEF, &err);
  EXPECT_EQ(fill(), 0xABCDEF);  // no format: the automatic colour
  frame->SetAreaFormat(_XLS_AREA_FMT::New(nullptr, 0x11, 0, 1, 0, &err).get());
  frame->SetAreaPalette(dc.get(), nullptr, 0xABCDEF, &err);
  EXPECT_EQ(fill(), 0x11);
  frame->SetLinePalette(dc.get(), nullptr, 0x22, &err);
  EXPECT_EQ(fill(), 0x22);  // no line format: automatic outline
  auto line = [&] {
    dc->DrawLine(path.get(), 0, 0, &err, 1);
    return dc->calls.back().colour;
  };
  // An automatic line format draws in the automatic colour, a set one in its own.
  frame->SetLineFormat(_XLS_LINE_FMT::New(nullptr, 0x33, 0, 0, _XLS_LINE_FMT::kAuto, &err).get());
  frame->SetLinePalette(dc.get(), nullptr, 0x22, &err);
  EXPECT_EQ(line(), 0x22);
  frame->SetLineFormat(_XLS_LINE_FMT::New(nullptr, 0x33, 0, 0, 0, &err).get());
  frame->SetLinePalette(dc.get(), nullptr, 0x22, &err);
  EXPECT_EQ(line(), 0x33);
  // An automatic area format takes the automatic colour even over a fill of the frame.
  frame->SetAreaFormat(_XLS_AREA_FMT::New(nullptr, 0x11, 0, 1, _XLS_AREA_FMT::kAuto, &err).get());
  frame->SetAreaPalette(dc.get(), nullptr, 0xABCDEF, &err);
  EXPECT_EQ(fill(), 0xABCDEF);
}

TEST(ChartRecords, LogarithmicRangeStoresExponents) {
  int err = 0;
  const int log = _XLS_VALUERANGE::kLog;
  Ref<_XLS_VALUERANGE> fixed = _XLS_VALUERANGE::New(nullptr, -2, 2, 0.5, 1, 3, log, &err);
  EXPECT_DOUBLE_EQ(fixed->minimum, 0.01);
  EXPECT_DOUBLE_EQ(fixed->maximum, 100);
  EXPECT_DOUBLE_EQ(fixed->major_unit, 1);
  EXPECT_DOUBLE_EQ(fixed->cross_at, 3);  // not an exponent
  Ref<_XLS_VALUERANGE> automatic = _XLS_VALUERANGE::New(nullptr, 2, 2, 0, 0, 0, log | 1, &err);
  EXPECT_DOUBLE_EQ(automatic->minimum, 2);
  EXPECT_DOUBLE_EQ(automatic->maximum, 100);
  Ref<_XLS_VALUERANGE> huge = _XLS_VALUERANGE::New(nullptr, 1e300, 0, 0, 0, 0, log, &err);
  EXPECT_FALSE(std::isnan(huge->minimum));
}

TEST(ChartRecords, FontBasisWithoutItsFontStillReads) {
  int err = 0;
  Ref<_CHART_FONT> font = _CHART_FONT::New(nullptr, nullptr, 100, 100, 200, 0, 77, &err);
  EXPECT_EQ(err, 0);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->FontIndex(), 77);
  EXPECT_FALSE(font->font);
}

TEST(ChartRecords, FlagWordsOfTheSmallRecords) {
  int err = 0;
  Ref<_XLS_TICK> tick = _XLS_TICK::New(nullptr, 2, 0, 1, 2, 0, (3 << 2) | (2 << 14), 45, &err);
  EXPECT_EQ(tick->rotation_code, 3);
  EXPECT_EQ(tick->reading_order, 2);
  EXPECT_EQ(tick->auto_color, 0);
  Ref<_XLS_3D> view = _XLS_3D::New(nullptr, &err);
  EXPECT_EQ(view->perspective, 1);
  EXPECT_EQ(view->not_pie_chart, 1);
  EXPECT_EQ(view->walls_2d, 0);
  Ref<_XLS_LEGEND> legend = _XLS_LEGEND::New(nullptr, &err);
  EXPECT_EQ(legend->vertical, 1);
  EXPECT_EQ(legend->was_data_table, 0);
  Ref<_XLS_CATSERRANGE> range = _XLS_CATSERRANGE::New(nullptr, 1, 1, 1, 6, &err);
  EXPECT_EQ(range->crosses_at_max, 1);
  EXPECT_EQ(range->reverse, 1);
  EXPECT_EQ(range->between, 0);
}

TEST(ChartTypes, CustomSplitBits) {
  int err = 0;
  // Five points in one byte: three pad bits, point 0 is bit 4, point 4 bit 0.
  const uint8_t one[] = {0x11};
  Ref<_BOPPOP_CUSTOM_97> five = _BOPPOP_CUSTOM_97::New(nullptr, 5, one, &err);
  EXPECT_EQ(five->pad_bits, 3);
  EXPECT_EQ(five->PositionType(0), 1);
  EXPECT_EQ(five->PositionType(3), 0);
  EXPECT_EQ(five->PositionType(4), 1);
  // Eight points in two bytes: point 0 is the top bit of the second byte.
  const uint8_t two[] = {0x00, 0x80};
  Ref<_BOPPOP_CUSTOM_97> eight = _BOPPOP_CUSTOM_97::New(nullptr, 8, two, &err);
  EXPECT_EQ(eight->PositionType(0), 1);
  EXPECT_EQ(eight->Count(100), 8);
  // A count beyond the bits given, and points outside it, read nothing outside the bytes.
  Ref<_BOPPOP_CUSTOM_97> lying = _BOPPOP_CUSTOM_97::New(nullptr, 1000, one, &err);
  EXPECT_EQ(lying->Count(0), 8);
  EXPECT_EQ(lying->PositionType(-1), 0);
  EXPECT_EQ(lying->PositionType(999), 0);

  Ref<_BOPPOP_CUSTOM_2007> list = _BOPPOP_CUSTOM_2007::New(nullptr, &err);
  list->AddPoint(2, &err);
  list->AddPoint(6, &err);
  EXPECT_EQ(list->PositionType(6), 1);
  EXPECT_EQ(list->PositionType(3), 0);
  EXPECT_EQ(list->Count(0), 6);
  EXPECT_EQ(list->Count(4), 4);
}

}  // namespace
}  // namespace zq
