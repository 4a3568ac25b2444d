// Chart substreams of binary workbooks, built record by record and read through the workbook
// reader: chart sheets and charts embedded in a worksheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/platform/memory.h"
#include "chart/model/chart.h"
#include "chart/xls/chart_substream.h"
#include "sheet/xls/xls_fixture.h"
#include "support/biff_builder.h"

namespace zq {
namespace {

using testing::BiffBody;
using testing::BiffBuilder;
using testing_support::OpenBook;
using testing_support::OpenedBook;

constexpr int kBegin = 0x1033, kEnd = 0x1034;

/// Records of one chart, written in the order a workbook holds them.
struct ChartRecords {
  std::vector<std::pair<int, BiffBody>> records;

  ChartRecords& Add(int id, BiffBody body = BiffBody()) {
    records.emplace_back(id, std::move(body));
    return *this;
  }
  ChartRecords& Begin() { return Add(kBegin); }
  ChartRecords& End() { return Add(kEnd); }
  ChartRecords& Series(int categories, int values) {
    return Add(CHART_SERIES, BiffBody().U16(3).U16(1).U16(categories).U16(values).U16(1).U16(0));
  }
  ChartRecords& SeriesText(const std::u16string& text) {
    BiffBody b;
    b.U16(0).U8(static_cast<uint32_t>(text.size())).Chars(text);
    return Add(CHART_SERIESTEXT, b);
  }
  ChartRecords& AxisParent(int index) {
    return Add(CHART_AXISPARENT, BiffBody().U16(index).U32(0).U32(0).U32(0).U32(0));
  }
  ChartRecords& Axis(int kind) { return Add(CHART_AXIS, BiffBody().U16(kind).U32(0).U32(0).U32(0).U32(0)); }
  ChartRecords& ChartFormat() {
    BiffBody b;
    for (int i = 0; i < 4; ++i) b.U32(0);
    return Add(CHART_CHARTFORMAT, b.U16(0).U16(0));
  }
  ChartRecords& Bar(int flags) { return Add(CHART_BAR, BiffBody().U16(0).U16(150).U16(flags)); }
  ChartRecords& Text(int x) {
    BiffBody b;
    b.U8(2).U8(2).U16(1).U32(0).U32(x).U32(0).U32(0).U32(0).U16(0x00B1);
    return Add(CHART_TEXT, b);
  }
  ChartRecords& ObjectLink(int object) { return Add(CHART_OBJECTLINK, BiffBody().U16(object).U16(0).U16(0)); }
  ChartRecords& Number(int point, int series, double value) {
    return Add(0x0203, BiffBody().U16(point).U16(series).U16(0).F64(value));
  }
  ChartRecords& Label(int point, int series, const std::u16string& text) {
    BiffBody b;
    b.U16(point).U16(series).U16(0).U16(static_cast<uint32_t>(text.size())).Chars(text);
    return Add(0x0204, b);
  }
  ChartRecords& CellKind(int kind) { return Add(CHART_SIINDEX, BiffBody().U16(kind)); }

  /// A bar chart of one group on one axis group, with its series before it.
  ChartRecords& BarChart(int flags = 0) {
    AxisParent(0).Begin();
    Axis(0).Begin().End();
    Axis(1).Begin().End();
    ChartFormat().Begin().Bar(flags).End();
    return End();
  }
};

std::vector<uint8_t> ChartSheetBook(const ChartRecords& chart, int biff = 8) {
  BiffBuilder b(biff);
  const int sheet = b.AddSheet(u"Chart1", 0x20);
  b.Record(sheet, CHART_CHART, BiffBody().U32(0).U32(0).U32(400 << 16).U32(300 << 16));
  b.Record(sheet, kBegin, BiffBody());
  for (const auto& [id, body] : chart.records) b.Record(sheet, id, body);
  b.Record(sheet, kEnd, BiffBody());
  return b.Build();
}

std::u16string TextOf(const _X_STRING* s) {
  std::u16string out;
  if (s)
    for (uint16_t u : s->Text()) out += static_cast<char16_t>(u);
  return out;
}

_XLS_CHART* ChartOf(const OpenedBook& o, int sheet = 0, int number = 0) {
  _Xls_Sheet* s = o.sheet(sheet);
  return s ? static_cast<_XLS_CHART*>(s->ChartAt(number)) : nullptr;
}

class XlsChartTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallXlsChartReader(); }
};

// A series that names a parent (an error bar or a trend line) is not drawn as a series of its
// own, even when the parent it names is none (0); nor is an error bar that names no parent at all.
TEST_F(XlsChartTest, SeriesNamingAParentAreNotDrawn) {
  struct Case {
    const char* what;
    int parent;  // -1 no parent record
    bool error_bar;
    bool drawn;
  } cases[] = {
      {"plain series", -1, false, true},
      {"trend line of the first", 1, false, false},
      {"error bar of the first", 1, true, false},
      {"error bar naming none", 0, true, false},
      {"error bar without a parent record", -1, true, false},
  };
  for (const Case& c : cases) {
    ChartRecords r;
    r.Series(2, 2).Begin().End();
    r.Series(2, 2).Begin();
    if (c.parent >= 0) r.Add(CHART_SERPARENT, BiffBody().U16(c.parent));
    if (c.error_bar) r.Add(CHART_SERAUXERRBAR, BiffBody().U8(1).U8(2).U8(1).U8(1).F64(5).U16(2));
    r.End().BarChart();
    OpenedBook o = OpenBook(ChartSheetBook(r));
    ASSERT_EQ(o.read_status, ERR_OK) << c.what;
    _XLS_CHART* chart = ChartOf(o);
    ASSERT_NE(chart, nullptr) << c.what;
    ASSERT_EQ(chart->SeriesCount(), 2) << c.what;
    EXPECT_EQ(chart->SeriesAt(1)->IsDrawn(), c.drawn) << c.what;
  }
}

TEST_F(XlsChartTest, ChartSheetBuildsTheTreeAndItsCache) {
  ChartRecords c;
  c.Series(2, 2).Begin().SeriesText(u"Sales").End();
  c.Series(2, 2).Begin().Add(CHART_SERPARENT, BiffBody().U16(1)).End();  // a trend line of the first
  c.BarChart(0x6);
  c.Number(0, 0, 5).Number(1, 0, 7);
  c.CellKind(2).Label(0, 0, u"North").Label(1, 0, u"");
  const std::vector<uint8_t> bytes = ChartSheetBook(c);
  OpenedBook o = OpenBook(bytes);
  ASSERT_EQ(o.read_status, ERR_OK);
  _XLS_CHART* chart = ChartOf(o);
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(_XLS_CHART::IsDrawable(chart));
  EXPECT_DOUBLE_EQ(chart->width, 400);

  ASSERT_EQ(chart->SeriesCount(), 2);
  ASSERT_NE(chart->SeriesAt(0)->title, nullptr);
  EXPECT_EQ(TextOf(chart->SeriesAt(0)->title.get()), u"Sales");
  EXPECT_TRUE(chart->SeriesAt(0)->IsDrawn());
  EXPECT_FALSE(chart->SeriesAt(1)->IsDrawn());

  _XLS_AXIS_GROUP* group = chart->primary_group.get();
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group->category_axis, nullptr);
  ASSERT_NE(group->value_axis, nullptr);
  EXPECT_EQ(group->ChartTypeID(0), CHART_TYPE_BAR);
  EXPECT_EQ(group->ValueType(0), CHART_VALUE_PERCENT);

  // Row = point, column = series; an empty label adds no cell; the declared count bounds it.
  const ChartCell* cell = chart->FindCell(CHART_CELLS_VALUES, 0, 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_DOUBLE_EQ(cell->number, 7);
  EXPECT_EQ(TextOf(chart->Cells().Text(CHART_CELLS_CATEGORIES, 0, 0)), u"North");
  EXPECT_EQ(chart->FindCell(CHART_CELLS_CATEGORIES, 0, 1), nullptr);
  EXPECT_EQ(chart->Cells().Count(CHART_CELLS_VALUES, 0), 2);
}

TEST_F(XlsChartTest, TextsGoByDefaultTextAndObjectLink) {
  ChartRecords c;
  c.Series(1, 1);
  c.Add(CHART_DEFAULTTEXT, BiffBody().U16(2)).Text(1).Begin().End();  // a default text
  c.Text(2).Begin().ObjectLink(4).End();                              // a data label
  c.Text(3).Begin().ObjectLink(1).End();                              // the title
  c.BarChart();
  OpenedBook o = OpenBook(ChartSheetBook(c));
  _XLS_CHART* chart = ChartOf(o);
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(chart->default_texts.Size(), 1);
  EXPECT_EQ(chart->default_texts[0]->default_text_id, 2);
  ASSERT_EQ(chart->texts.Size(), 2);
  EXPECT_EQ(chart->texts[0]->default_text_id, -1);  // the DefaultText id is used once
  ASSERT_NE(chart->TitleText(), nullptr);
  EXPECT_EQ(chart->TitleText()->x, 3);
}

TEST_F(XlsChartTest, RecordsGoToTheParentOfTheirKindOnly) {
  ChartRecords c;
  c.Series(1, 1);
  c.AxisParent(0).Begin();
  c.Axis(0)
      .Begin()
      .Add(CHART_AXISLINE, BiffBody().U16(1))
      .Add(CHART_LINEFORMAT, BiffBody().U32(0xFF).U16(0).U16(0).U16(0))    // major gridlines
      .Add(CHART_LINEFORMAT, BiffBody().U32(0xFF00).U16(0).U16(0).U16(0))  // no line index: dropped
      .End();
  c.Axis(1).Begin().End();
  c.Axis(2).Begin().End();
  c.Axis(1).Begin().End();  // a fourth axis is not kept
  c.ChartFormat().Begin().Bar(0);
  c.Add(CHART_DROPBAR, BiffBody().U16(10)).Begin().End();
  c.Add(CHART_DROPBAR, BiffBody().U16(20)).Begin().End();
  c.Add(CHART_DROPBAR, BiffBody().U16(30)).Begin().End();       // replaces the down bar
  c.Add(CHART_TICK, BiffBody().Raw(std::vector<uint8_t>(26)));  // under a chart group: dropped
  c.End().End();
  OpenedBook o = OpenBook(ChartSheetBook(c));
  _XLS_CHART* chart = ChartOf(o);
  ASSERT_NE(chart, nullptr);
  _XLS_AXIS_GROUP* group = chart->primary_group.get();
  ASSERT_NE(group->category_axis, nullptr);
  ASSERT_NE(group->category_axis->major_grid, nullptr);
  EXPECT_EQ(group->category_axis->major_grid->color, 0xFF);
  EXPECT_EQ(group->category_axis->axis_line, nullptr);
  ASSERT_NE(group->series_axis, nullptr);
  _XLS_CHARTFORMAT* format = group->FormatAt(0);
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->up_bar->gap_width, 10);
  EXPECT_EQ(format->down_bar->gap_width, 30);
}

TEST_F(XlsChartTest, UnknownFontAndShortTypeRecordsAreNoDamage) {
  ChartRecords c;
  c.Series(1, 1);
  c.Add(CHART_FBI, BiffBody().U16(0).U16(0).U16(200).U16(0).U16(99));  // the workbook has no font 99
  c.AxisParent(0).Begin();
  c.ChartFormat().Begin().Add(CHART_BAR, BiffBody().U16(static_cast<uint16_t>(-20)).U16(80)).End();
  c.End();
  OpenedBook o = OpenBook(ChartSheetBook(c));
  _XLS_CHART* chart = ChartOf(o);
  ASSERT_NE(chart, nullptr);
  auto* bar = static_cast<_XLS_BAR*>(chart->primary_group->ChartType(0));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->overlap, -20);
  EXPECT_EQ(bar->gap, 80);
  EXPECT_EQ(bar->stacked, 0);
}

// A BIFF5/7 link names its area in the older layout: a sheet position and shorter corners.
TEST_F(XlsChartTest, Biff5LinksKeepTheirArea) {
  ChartRecords c;
  BiffBody values;
  values.U8(1).U8(2).U16(0).U16(0).U16(21);  // the values, from the sheet, a 21-byte formula
  values.U8(0x3B).U16(0xFFFF).Raw(std::vector<uint8_t>(8, 0)).U16(0).U16(0);  // this book, sheet 0
  values.U16(1).U16(4).U8(2).U8(2);                                           // C2:C5
  c.Series(1, 1).Begin().Add(CHART_BRAI, values).End();
  c.BarChart();
  const std::vector<uint8_t> bytes = ChartSheetBook(c, 7);
  OpenedBook o = OpenBook(bytes);
  ASSERT_EQ(o.read_status, ERR_OK);
  _XLS_CHART* chart = ChartOf(o);
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(chart->SeriesCount(), 1);
  const _XLS_LINKED_DATA* link = chart->SeriesAt(0)->links.Find(1);
  ASSERT_NE(link, nullptr);
  FormulaToken area;
  ASSERT_TRUE(link->GetArea3D(&area));
  EXPECT_EQ(area.Sheet(), 0);
  EXPECT_EQ(area.FirstRow(), 1);
  EXPECT_EQ(area.LastRow(), 4);
  EXPECT_EQ(area.FirstCol(), 2);
  EXPECT_EQ(area.LastCol(), 2);
}

TEST_F(XlsChartTest, DamagedChartCostsOnlyItself) {
  // A link whose formula runs past its record.
  BiffBuilder b;
  const int chart_sheet = b.AddSheet(u"Chart1", 0x20);
  b.Record(chart_sheet, CHART_SERIES, BiffBody().U16(3).U16(1).U16(1).U16(1));
  b.Record(chart_sheet, kBegin, BiffBody());
  b.Record(chart_sheet, CHART_BRAI, BiffBody().U8(1).U8(2).U16(0).U16(0).U16(40).U32(0));
  const int sheet = b.AddSheet(u"Data");
  b.Number(sheet, 0, 0, 42);
  OpenedBook o = OpenBook(b.Build());
  EXPECT_EQ(o.read_status, ERR_OK);
  EXPECT_EQ(ChartOf(o), nullptr);
  EXPECT_EQ(o.Cell(1, 0, 0), u"42");
}

TEST_F(XlsChartTest, EmbeddedChartsNumberByTheirOrderAndSkipNestedSubstreams) {
  BiffBuilder b;
  const int sheet = b.AddSheet(u"Data");
  b.Number(sheet, 0, 0, 1);
  for (int n = 0; n < 2; ++n) {
    b.Record(sheet, 0x0809, BiffBody().Raw(BiffBuilder::Bof(8, 0x20)));
    ChartRecords c;
    c.Series(1, 1).BarChart();
    if (n == 1) {
      // A substream inside the chart: nothing of it reaches the chart.
      c.Add(0x0809, BiffBody().Raw(BiffBuilder::Bof(8, 0x20)));
      c.Series(1, 1);
      c.Add(0x000A);
    }
    for (const auto& [id, body] : c.records) b.Record(sheet, id, body);
    b.Record(sheet, 0x000A, BiffBody());
  }
  OpenedBook o = OpenBook(b.Build());
  ASSERT_EQ(o.read_status, ERR_OK);
  ASSERT_NE(o.sheet(0), nullptr);
  ASSERT_EQ(o.sheet(0)->ChartCount(), 2);
  EXPECT_EQ(ChartOf(o, 0, 1)->ChartId(), 1);
  EXPECT_EQ(ChartOf(o, 0, 1)->SeriesCount(), 1);
  EXPECT_EQ(o.Cell(0, 0, 0), u"1");
}

// A damaged chart among embedded charts keeps its number, empty: the charts after it are still
// found by theirs, so each is drawn in its own frame and the last frame is not left empty.
TEST_F(XlsChartTest, ADamagedEmbeddedChartKeepsItsNumber) {
  BiffBuilder b;
  const int sheet = b.AddSheet(u"Data");
  b.Number(sheet, 0, 0, 1);
  for (int n = 0; n < 3; ++n) {
    b.Record(sheet, 0x0809, BiffBody().Raw(BiffBuilder::Bof(8, 0x20)));
    ChartRecords c;
    c.Series(1, 1).BarChart();
    if (n == 1)  // a link whose formula runs past its record
      c.Add(CHART_BRAI, BiffBody().U8(1).U8(2).U16(0).U16(0).U16(40).U32(0));
    for (const auto& [id, body] : c.records) b.Record(sheet, id, body);
    b.Record(sheet, 0x000A, BiffBody());
  }
  OpenedBook o = OpenBook(b.Build());
  ASSERT_EQ(o.read_status, ERR_OK);
  ASSERT_NE(o.sheet(0), nullptr);
  ASSERT_EQ(o.sheet(0)->ChartCount(), 3);
  ASSERT_NE(ChartOf(o, 0, 0), nullptr);
  EXPECT_EQ(ChartOf(o, 0, 0)->ChartId(), 0);
  EXPECT_EQ(ChartOf(o, 0, 1), nullptr);
  ASSERT_NE(ChartOf(o, 0, 2), nullptr);
  EXPECT_EQ(ChartOf(o, 0, 2)->ChartId(), 2);
}

TEST_F(XlsChartTest, EveryRecordCutShortCostsAtMostTheChart) {
  ChartRecords full;
  full.Series(2, 2)
      .Begin()
      .SeriesText(u"Sales")
      .Add(CHART_BRAI, BiffBody().U8(1).U8(2).U16(0).U16(0).U16(0))
      .End();
  full.Add(CHART_DEFAULTTEXT, BiffBody().U16(2)).Text(1).Begin().ObjectLink(1).End();
  full.AxisParent(0).Begin();
  full.Axis(1).Begin().Add(CHART_VALUERANGE, BiffBody().F64(0).F64(10).F64(2).F64(1).F64(0).U16(0x1F));
  full.Add(CHART_TICK, BiffBody().Raw(std::vector<uint8_t>(30))).End();
  full.ChartFormat().Begin().Bar(0).Add(CHART_3D, BiffBody().Raw(std::vector<uint8_t>(14)));
  full.Add(CHART_BOPPOPCUSTOM, BiffBody().U16(8).U16(0xFF)).End().End();
  full.Number(0, 0, 5).CellKind(2).Label(0, 0, u"North");
  for (size_t r = 0; r < full.records.size(); ++r) {
    const size_t size = full.records[r].second.Size();
    for (size_t cut = 0; cut < size; ++cut) {
      ChartRecords c = full;
      c.records[r].second.bytes.resize(cut);
      OpenedBook o = OpenBook(ChartSheetBook(c));
      EXPECT_EQ(o.read_status, ERR_OK) << "record " << r << " cut to " << cut;
      ASSERT_NE(o.sheet(0), nullptr);
    }
  }
}

// Records the chart does not keep still have their smallest length: the print size 2 bytes, the
// dimensions 14 in BIFF8 and 10 before it. A shorter one is damage and costs the chart.
TEST_F(XlsChartTest, IgnoredRecordsAreCheckedForTheirLength) {
  struct Case {
    int biff, id, length;
    bool kept;
  };
  for (const Case& c : {Case{8, 0x0033, 2, true}, Case{8, 0x0033, 1, false}, Case{8, 0x0200, 14, true},
                        Case{8, 0x0200, 13, false}, Case{8, 0x0200, 10, false}, Case{5, 0x0200, 10, true},
                        Case{5, 0x0200, 9, false}}) {
    ChartRecords chart;
    chart.Series(1, 1).Add(c.id, BiffBody().Raw(std::vector<uint8_t>(c.length))).BarChart();
    OpenedBook o = OpenBook(ChartSheetBook(chart, c.biff));
    EXPECT_EQ(o.read_status, ERR_OK);
    EXPECT_EQ(ChartOf(o) != nullptr, c.kept) << "BIFF" << c.biff << " record " << c.id << " of " << c.length;
  }
}

// A header or footer picture record too short for its fixed part carries no picture: it costs
// nothing else, and the chart sheet keeps its chart.
TEST_F(XlsChartTest, AShortHeaderPictureKeepsTheChartSheet) {
  for (int length : {0, 10, 14}) {
    ChartRecords chart;
    chart.Series(1, 1).BarChart().Add(0x0866, BiffBody().Raw(std::vector<uint8_t>(length)));
    OpenedBook o = OpenBook(ChartSheetBook(chart));
    EXPECT_EQ(o.read_status, ERR_OK) << length;
    ASSERT_NE(ChartOf(o), nullptr) << length;
    EXPECT_EQ(ChartOf(o)->SeriesCount(), 1) << length;
  }
}

TEST_F(XlsChartTest, PictureFillsGoToTheElementTheirBlockCloses) {
  // Property tables of a gradient: fill type 7 (shade), fore colour red, back colour blue.
  BiffBody opt;
  opt.U16(0x0033).U16(0xF00B).U32(18).U16(0x0180).U32(7).U16(0x0181).U32(0x0000FF).U16(0x0183).U32(0xFF0000);
  ChartRecords c;
  c.Series(1, 1);
  c.Add(CHART_FRAME, BiffBody().U16(0).U16(3)).Begin();
  c.Add(CHART_AREAFORMAT, BiffBody().U32(0xFFFFFF).U32(0).U16(1).U16(0));
  c.Add(CHART_GELFRAME, opt).End();
  c.BarChart();
  OpenedBook o = OpenBook(ChartSheetBook(c));
  _XLS_CHART* chart = ChartOf(o);
  ASSERT_NE(chart, nullptr);
  ASSERT_NE(chart->frame, nullptr);
  EXPECT_NE(chart->frame->fill, nullptr);

  // Tables that do not read leave the area format as it was.
  c.records[4].second = BiffBody().U16(0x0033).U16(0xF00B).U32(400);
  OpenedBook d = OpenBook(ChartSheetBook(c));
  ASSERT_NE(ChartOf(d), nullptr);
  EXPECT_EQ(ChartOf(d)->frame->fill, nullptr);
}

// Only the property tables at the top of a fill's data are read: a shape container there is
// passed over whole, tables and all.
TEST_F(XlsChartTest, PictureFillsReadOnlyTheirOwnPropertyTables) {
  BiffBody opt;
  opt.U16(0x0033).U16(0xF00B).U32(18).U16(0x0180).U32(7).U16(0x0181).U32(0x0000FF).U16(0x0183).U32(0xFF0000);
  // A shape container holding a rectangle's shape record and the same tables.
  auto container = [&] {
    BiffBody b;
    b.U16(0x000F).U16(0xF004).U32(16 + 26).U16(0x0012).U16(0xF00A).U32(8).U32(1025).U32(0xA00);
    return b.U16(0x0033).U16(0xF00B).U32(18).U16(0x0180).U32(7).U16(0x0181).U32(0x0000FF).U16(0x0183).U32(
        0xFF0000);
  };
  struct Case {
    const char* name;
    BiffBody gel;
    bool filled;
  };
  BiffBody after = container();
  after.U16(0x0033).U16(0xF00B).U32(18).U16(0x0180).U32(7).U16(0x0181).U32(0x0000FF).U16(0x0183).U32(
      0xFF0000);
  const Case cases[] = {
      {"tables", opt, true},
      {"tables inside a shape container", container(), false},
      {"tables after a shape container", after, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ChartRecords c;
    c.Series(1, 1);
    c.Add(CHART_FRAME, BiffBody().U16(0).U16(3)).Begin();
    c.Add(CHART_AREAFORMAT, BiffBody().U32(0xFFFFFF).U32(0).U16(1).U16(0));
    c.Add(CHART_GELFRAME, k.gel).End();
    c.BarChart();
    OpenedBook o = OpenBook(ChartSheetBook(c));
    _XLS_CHART* chart = ChartOf(o);
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->frame, nullptr);
    EXPECT_EQ(chart->frame->fill != nullptr, k.filled);
  }
}

// A shortage of memory while a picture fill is read is reported: the workbook is not said to be
// read whole while a fill is missing.
TEST_F(XlsChartTest, APictureFillLostToAShortageOfMemoryIsReported) {
  BiffBody opt;
  opt.U16(0x0033).U16(0xF00B).U32(18).U16(0x0180).U32(7).U16(0x0181).U32(0x0000FF).U16(0x0183).U32(0xFF0000);
  ChartRecords c;
  c.Series(1, 1);
  c.Add(CHART_FRAME, BiffBody().U16(0).U16(3)).Begin();
  c.Add(CHART_AREAFORMAT, BiffBody().U32(0xFFFFFF).U32(0).U16(1).U16(0));
  c.Add(CHART_GELFRAME, opt).End();
  c.BarChart();
  const std::vector<uint8_t> bytes = ChartSheetBook(c);
  int short_of_memory = 0;
  for (int n = 1; n < 5000; ++n) {
    ::zq::testing::FailAllocationAfter(n);
    OpenedBook o = OpenBook(bytes);
    const bool failed = ::zq::testing::AllocationsBeforeFailure() == 0;
    ::zq::testing::FailAllocationAfter(0);
    if (!failed) break;  // every allocation passed
    if (o.open_status != ERR_OK || o.read_status != ERR_OK) {
      ++short_of_memory;
      continue;
    }
    _XLS_CHART* chart = ChartOf(o);
    ASSERT_NE(chart, nullptr) << n;
    ASSERT_NE(chart->frame, nullptr) << n;
    EXPECT_NE(chart->frame->fill, nullptr) << n;
  }
  EXPECT_GT(short_of_memory, 0);
}

/// An OfficeArt record: version and instance, type, then the body.
BiffBody Art(int ver_inst, int type, const BiffBody& body) {
  BiffBody b;
  b.U16(ver_inst).U16(type).U32(static_cast<uint32_t>(body.Size())).Raw(body.bytes);
  return b;
}

/// A chart's drawing of `shapes` rectangles, each from (1000, 2000) to (3000, 4000) in 1/4000 of
/// the chart area.
BiffBody ShapesDrawing(int shapes) {
  BiffBody patriarch;
  patriarch.Raw(Art(0x0001, 0xF009, BiffBody().U32(0).U32(0).U32(0).U32(0)).bytes);
  patriarch.Raw(Art(0x0002, 0xF00A, BiffBody().U32(1024).U32(0x5)).bytes);
  BiffBody group;
  group.Raw(Art(0x000F, 0xF004, patriarch).bytes);
  for (int i = 0; i < shapes; ++i) {
    BiffBody rect;
    rect.Raw(Art(0x0012, 0xF00A, BiffBody().U32(1025 + i).U32(0xA00)).bytes);
    rect.Raw(Art(0x0000, 0xF010, BiffBody().U16(0).U32(1000).U32(2000).U32(3000).U32(4000)).bytes);
    rect.Raw(Art(0x0000, 0xF011, BiffBody()).bytes);
    group.Raw(Art(0x000F, 0xF004, rect).bytes);
  }
  BiffBody dg;
  dg.Raw(Art(0x0010, 0xF008, BiffBody().U32(shapes + 1).U32(1025 + shapes)).bytes)
      .Raw(Art(0x000F, 0xF003, group).bytes);
  return Art(0x000F, 0xF002, dg);
}

TEST_F(XlsChartTest, ShapesOverTheChartArePlacedByChartAnchors) {
  ChartRecords c;
  c.Series(1, 1).BarChart();
  c.Add(0x00EC, ShapesDrawing(1));
  OpenedBook o = OpenBook(ChartSheetBook(c));
  _XLS_CHART* chart = ChartOf(o);
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(chart->draw_items.Size(), 1);
  const _XLS_DRAW_ITEM* item = chart->draw_items[0].get();
  EXPECT_EQ(item->x, 1050);  // in 1/4200 of the chart, as every item placed on a chart
  EXPECT_EQ(item->y, 2100);
  EXPECT_EQ(item->width, 2100);

  // A damaged drawing keeps the chart.
  ChartRecords damaged;
  damaged.Series(1, 1).BarChart();
  damaged.Add(0x00EC, BiffBody().U16(0x000F).U16(0xF002).U32(0xFFFFFF).U32(0));
  OpenedBook d = OpenBook(ChartSheetBook(damaged));
  ASSERT_NE(ChartOf(d), nullptr);
  EXPECT_EQ(ChartOf(d)->draw_items.Size(), 0);
}

// Drawing and picture-fill records are copied as the chart is read: each costs its length in
// a step, so a chart of a few megabytes of them is read over many steps, not in one.
TEST_F(XlsChartTest, DrawingAndFillRecordsCostTheirLength) {
  constexpr int kRecords = 200, kLength = 8000;  // some 1.6 MB
  for (const int id : {0x00EC, int{CHART_GELFRAME}}) {
    SCOPED_TRACE(id);
    auto book = [&](int records) {
      ChartRecords c;
      c.Series(1, 1).BarChart();
      for (int i = 0; i < records; ++i) c.Add(id, BiffBody().Raw(std::vector<uint8_t>(kLength, 0)));
      return ChartSheetBook(c);
    };
    OpenedBook plain = OpenBook(book(0));
    OpenedBook large = OpenBook(book(kRecords));
    ASSERT_EQ(large.read_status, ERR_OK);
    ASSERT_NE(ChartOf(large), nullptr);
    // A step of 8 KB takes at most two such records.
    EXPECT_GE(large.steps, plain.steps + kRecords / 2);
  }
}

// A chart sheet is complete only with its chart and every shape on it: a complete sheet's pages
// are drawn while reading goes on, and must not change under the drawing.
TEST_F(XlsChartTest, AChartSheetIsCompleteOnlyWithItsShapes) {
  constexpr int kShapes = 600;
  ChartRecords c;
  c.Series(1, 1).BarChart();
  const std::vector<uint8_t> bytes = ShapesDrawing(kShapes).bytes;
  for (size_t at = 0; at < bytes.size(); at += 8000) {
    const size_t end = std::min(bytes.size(), at + 8000);
    c.Add(0x00EC, BiffBody().Raw(std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + end)));
  }
  const std::vector<uint8_t> book = ChartSheetBook(c);
  OpenedBook o = OpenBook(book, 0);
  ASSERT_NE(o.doc, nullptr);
  int incomplete_steps = 0;
  for (int n = 0; !o.doc->IsReadingEnded() && n < 10000; ++n) {
    int err = ERR_OK;
    o.doc->Reading(&err);
    ASSERT_EQ(err, ERR_OK);
    _Xls_Sheet* sheet = o.sheet(0);
    if (!sheet) continue;
    if (!sheet->IsComplete()) {
      ++incomplete_steps;
      continue;
    }
    _XLS_CHART* chart = ChartOf(o);
    ASSERT_NE(chart, nullptr) << "step " << n;
    ASSERT_EQ(chart->draw_items.Size(), kShapes) << "step " << n;
  }
  EXPECT_TRUE(o.sheet(0)->IsComplete());
  EXPECT_GE(incomplete_steps, 5);  // the shapes took steps of their own
}

TEST_F(XlsChartTest, LargeDrawingIsWalkedOverSeveralSteps) {
  // Chart sheets and embedded charts alike: the drawing is read in slices after the chart's
  // EOF, the chart ends as a whole read would end it, and the records after it are read.
  constexpr int kShapes = 600;  // some 40 KB of drawing
  for (const bool embedded : {false, true}) {
    SCOPED_TRACE(embedded ? "embedded" : "chart sheet");
    auto book = [&](int shapes) {
      ChartRecords c;
      c.Series(1, 1).BarChart();
      if (shapes) {
        // The drawing over several records, as a workbook splits it.
        const std::vector<uint8_t> bytes = ShapesDrawing(shapes).bytes;
        for (size_t at = 0; at < bytes.size(); at += 8000) {
          const size_t end = std::min(bytes.size(), at + 8000);
          c.Add(0x00EC, BiffBody().Raw(std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + end)));
        }
      }
      if (!embedded) return ChartSheetBook(c);
      BiffBuilder b;
      const int sheet = b.AddSheet(u"Data");
      b.Record(sheet, 0x0809, BiffBody().Raw(BiffBuilder::Bof(8, 0x20)));
      for (const auto& [id, body] : c.records) b.Record(sheet, id, body);
      b.Record(sheet, 0x000A, BiffBody());
      b.Number(sheet, 0, 0, 7);
      return b.Build();
    };
    const std::vector<uint8_t> plain_bytes = book(0), large_bytes = book(kShapes);
    OpenedBook plain = OpenBook(plain_bytes);
    OpenedBook large = OpenBook(large_bytes);
    ASSERT_EQ(large.read_status, ERR_OK);
    _XLS_CHART* chart = ChartOf(large);
    ASSERT_NE(chart, nullptr);
    EXPECT_GE(large.steps, plain.steps + 5);
    ASSERT_EQ(chart->draw_items.Size(), kShapes);
    EXPECT_EQ(chart->draw_items[kShapes - 1]->x, 1050);
    EXPECT_EQ(chart->draw_items[kShapes - 1]->width, 2100);
    EXPECT_EQ(chart->SeriesCount(), 1);
    EXPECT_EQ(large.sheet(0)->ChartCount(), 1);
    if (embedded) {
      EXPECT_EQ(large.Cell(0, 0, 0), u"7");
    }
  }
}

}  // namespace
}  // namespace zq
