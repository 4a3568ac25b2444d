// Chart parts of Office Open XML packages, written in the tests and read by the chart part reader
// over a package, as a document reader would read them for a graphic frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/io/file.h"
#include "chart/ooxml/chart_part.h"
#include "drawing/style/client_anchor.h"
#include "drawing/style/fill_style.h"
#include "ooxml/drawingml_fixture.h"
#include "ooxml/package/zip_archive.h"
#include "support/package_builder.h"

namespace zq {
namespace {

// Each prefix is bound to its own name, not to the published namespace address. The tests
// therefore lean on the prefixes as written: "x:chart" inside this root yields no chart, while a
// part with no prefixes at all is still read.
constexpr const char* kNs = R"( xmlns:c="c" xmlns:a="a" xmlns:r="r")";

// The root start tag takes its attributes from kNs, whose leading blank parts them from the
// element name. Drawings do not go through here; they declare their own prefixes.
std::string Space(const std::string& body) {
  return std::string("<c:chartSpace") + kNs + ">" + body + "</c:chartSpace>";
}

/// A numeric cache: "c:ptCount" and the points (index, value) as given.
std::string NumCache(int count, const std::vector<std::pair<int, std::string>>& points) {
  std::string s = "<c:numRef><c:f>Sheet1!$B$2:$B$4</c:f><c:numCache><c:formatCode>General</c:formatCode>";
  // A negative count leaves "c:ptCount" out altogether, which is a different input from a count of
  // 0.
  if (count >= 0) s += "<c:ptCount val=\"" + std::to_string(count) + "\"/>";
  // Index and value go in as given, unsorted and unchecked, so a caller can write an index past
  // the count, a negative one, or a number in exponent form.
  for (const auto& [i, v] : points)
    s += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + v + "</c:v></c:pt>";
  return s + "</c:numCache></c:numRef>";
}

// Indexes follow the order of the vector and the count is its size, so this cache always agrees
// with itself. Texts are pasted in unescaped: an ampersand or angle bracket in one would change
// the markup.
std::string StrCache(const std::vector<std::string>& texts) {
  std::string s =
      "<c:strRef><c:f>Sheet1!$A$2</c:f><c:strCache><c:ptCount val=\"" + std::to_string(texts.size()) + "\"/>";
  for (size_t i = 0; i < texts.size(); ++i)
    s += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + texts[i] + "</c:v></c:pt>";
  return s + "</c:strCache></c:strRef>";
}

// Every series gets order 0 and the same three categories, so what tells two series apart is their
// idx, name and values. The extra markup lands between the name and the categories, where shape
// properties go; values must be a whole reference element such as NumCache returns.
std::string Series(int idx, const std::string& name, const std::string& values,
                   const std::string& extra = "") {
  return "<c:ser><c:idx val=\"" + std::to_string(idx) + "\"/><c:order val=\"0\"/><c:tx>" + StrCache({name}) +
         "</c:tx>" + extra + "<c:cat>" + StrCache({"North", "South", "East"}) + "</c:cat><c:val>" + values +
         "</c:val></c:ser>";
}

// The ids must be the ones the chart group lists in its "c:axId" elements, or the axes belong to
// no group. Neither axis has a "c:crossAx" here; the test of crossings writes its axes by hand for
// that reason.
std::string Axes(int cat, int val) {
  return "<c:catAx><c:axId val=\"" + std::to_string(cat) + "\"/><c:crossBetween val=\"between\"/></c:catAx>" +
         "<c:valAx><c:axId val=\"" + std::to_string(val) +
         "\"/><c:crosses val=\"autoZero\"/><c:crossBetween val=\"between\"/><c:majorUnit val=\"20\"/>"
         "<c:majorGridlines/><c:majorTickMark val=\"in\"/></c:valAx>";
}

// Holds everything a read used, so that the raw pointers a test takes from chart() stay usable as
// long as this object lives. Members go in reverse order: shape and parser are released before the
// viewer, the host and the archive, and the bytes go last.
struct ReadChart {
  std::vector<uint8_t> bytes;
  Ref<_ZIP_READER> archive;
  Ref<_XML_Rship_Parse> host;
  Ref<testing::TestViewer> viewer;
  Ref<_CHART_PARSE> parse;
  Ref<_DRAW_ITEM> shape;
  int status = -1;
  int steps = 0;
  // Borrowed, not owned. It is null without a parser, and also when the part gave no chart; a
  // chart can be present although status is an error, so tests check status too.
  _XLS_CHART* chart() const { return parse ? parse->Chart() : nullptr; }
};

// Builds a small word-processing package around the chart, opens it from memory and drives the
// reader to its end. A drawing is added only when its text is not empty. The result carries the
// first status other than "continue", the number of steps and, after a clean read, the shape.
ReadChart Read(const std::string& chart_xml, const std::string& drawing = "", int type = VIEWER_TYPE_DOCX,
               Ref<_7_TextBody_Hcy> text_body = nullptr) {
  ReadChart r;
  testing::PackageBuilder builder;
  builder.Add("word/document.xml", "<w:document/>");
  builder.Add(
      "word/_rels/document.xml.rels",
      R"(<Relationships><Relationship Id="rId5" Target="charts/chart1.xml" Type="x"/></Relationships>)");
  builder.Add("word/charts/chart1.xml", chart_xml);
  // The chart part gets relationships only together with a drawing. Their target is relative to
  // the folder of the chart, hence the step up to reach "word/drawings"; the "c:userShapes"
  // element must name rId1 to find it.
  if (!drawing.empty()) {
    builder.Add(
        "word/charts/_rels/chart1.xml.rels",
        R"(<Relationships><Relationship Id="rId1" Target="../drawings/drawing1.xml" Type="x"/></Relationships>)");
    builder.Add("word/drawings/drawing1.xml", drawing);
  }
  // The bytes are stored in the result before the file is opened on them. Returning the result
  // moves the vector at most, and a moved vector keeps its buffer, so the address given to the
  // file stays good.
  r.bytes = builder.Build();
  int err = 0;
  Ref<_File> file =
      Mem_File::Open(nullptr, r.bytes.data(), static_cast<int32_t>(r.bytes.size()), false, &err);
  r.archive = _ZIP_READER::Open(nullptr, file.get(), &err);
  r.host = _XML_Rship_Parse::New(nullptr, &err);
  r.host->Begin(r.archive->Stream("word/document.xml"), &err);
  r.viewer = testing::TestViewer::New(&err, type);
  r.viewer->text_body = std::move(text_body);
  // The host's relationships are made current before the chart part begins. Reading the chart
  // switches to its own, and the tests compare against this host afterwards to see that it was put
  // back.
  r.viewer->SetRelationship(r.host.get());
  r.parse = _CHART_PARSE::New(nullptr, r.viewer.get(), &err);
  r.parse->Begin(r.host->Relationship("rId5"), &err);
  // ERR_CONTINUE asks for another call and is cleared for it; success and real errors both leave
  // the loop. If Begin fails, no step is taken and its error becomes the status. At the cap the
  // loop breaks with ERR_CONTINUE still set, after 10001 steps, so a reader that never ends shows
  // up as a failed read.
  while (!err) {
    r.parse->Progress(&err);
    ++r.steps;
    if (err != ERR_CONTINUE || r.steps > 10000) break;
    err = ERR_OK;
  }
  // Taken before the shape is made, so the status speaks for the reading alone.
  r.status = err;
  if (!err) r.shape = r.parse->Create_Shape(&err);
  return r;
}

// A null string and an empty one both give an empty result, so a test that must tell them apart
// checks the pointer first. Code units are copied one by one, without any conversion.
std::u16string TextOf(const _X_STRING* s) {
  std::u16string out;
  if (s)
    for (uint16_t u : s->Text()) out += static_cast<char16_t>(u);
  return out;
}

TEST(ChartPart, BarChartWithItsSeriesAndCaches) {
  // Of five points three survive: indexes 0 to 2 fit the count of 3, index 3 is one past it, and
  // -1 is below the range. The value "1e2" checks that exponents are read, giving 100.
  const std::string values = NumCache(3, {{0, "5"}, {1, "-3.5"}, {2, "1e2"}, {3, "9"}, {-1, "8"}});
  ReadChart r = Read(
      Space("<c:chart><c:plotArea><c:barChart><c:barDir val=\"bar\"/><c:grouping val=\"percentStacked\"/>"
            "<c:varyColors val=\"0\"/>" +
            Series(4, "Sales", values) + Series(7, "Cost", NumCache(3, {{0, "1"}, {1, "2"}, {2, "3"}})) +
            "<c:gapWidth val=\"900\"/><c:overlap val=\"100\"/><c:axId val=\"11\"/><c:axId "
            "val=\"12\"/></c:barChart>" +
            Axes(11, 12) + "</c:plotArea></c:chart>"));
  ASSERT_EQ(r.status, ERR_OK);
  _XLS_CHART* chart = r.chart();
  ASSERT_NE(chart, nullptr);
  ASSERT_NE(r.shape, nullptr);
  EXPECT_EQ(r.shape->shape_type, SHAPE_TYPE_HOST_CONTROL);
  EXPECT_EQ(r.shape->Chart(), chart);

  _XLS_AXIS_GROUP* group = chart->primary_group.get();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(chart->secondary_group, nullptr);
  auto* bar = static_cast<_XLS_BAR*>(group->ChartType(0));
  // The cast above is made before the type is known; this assertion must stay ahead of the first
  // use of bar.
  ASSERT_EQ(group->ChartTypeID(0), CHART_TYPE_BAR);
  EXPECT_EQ(bar->transposed, 1);
  EXPECT_EQ(group->ValueType(0), CHART_VALUE_PERCENT);
  // A gap width of 900 is held to 500. The overlap changes its sign on the way into the model: 100
  // in the part means fully overlapping bars and is stored as -100.
  EXPECT_EQ(bar->gap, 500);
  EXPECT_EQ(bar->overlap, -100);

  // Both series, by position, with their own numbers for the automatic colours.
  ASSERT_EQ(chart->SeriesCount(), 2);
  EXPECT_EQ(TextOf(chart->SeriesAt(0)->title.get()), u"Sales");
  // Two numbers are kept for each series: the idx of the part (7), which picks the automatic
  // colour, and the position among the series (1), which finds its cells. Using one for the other
  // would look up values in row 7, where there are none.
  EXPECT_EQ(chart->SeriesAt(1)->data_format->series_number, 7);
  EXPECT_EQ(chart->SeriesAt(1)->data_format->series_index, 1);
  EXPECT_NE(chart->SeriesColorIndex(0), chart->SeriesColorIndex(1));

  // Row = series, column = point; points outside the declared count or with a negative index
  // are dropped.
  const ChartCellCache& cells = chart->Cells();
  EXPECT_EQ(cells.Count(CHART_CELLS_VALUES, 0), 3);
  ASSERT_NE(cells.Find(CHART_CELLS_VALUES, 0, 2), nullptr);
  EXPECT_DOUBLE_EQ(cells.Find(CHART_CELLS_VALUES, 0, 1)->number, -3.5);
  EXPECT_DOUBLE_EQ(cells.Find(CHART_CELLS_VALUES, 0, 2)->number, 100);
  EXPECT_EQ(cells.Find(CHART_CELLS_VALUES, 0, 3), nullptr);
  EXPECT_DOUBLE_EQ(cells.Find(CHART_CELLS_VALUES, 1, 0)->number, 1);
  // Categories are stored for every series, not once for the chart, so the second series answers
  // for its own third label.
  EXPECT_EQ(TextOf(cells.Text(CHART_CELLS_CATEGORIES, 1, 2)), u"East");

  // The axes by their ids, with the cross-between flag on the category range.
  ASSERT_NE(group->value_axis, nullptr);
  ASSERT_NE(group->category_axis, nullptr);
  EXPECT_EQ(group->category_axis->cat_ser_range->between, 1);
  EXPECT_DOUBLE_EQ(group->value_axis->value_range->major_unit, 20);
  EXPECT_TRUE(group->value_axis->value_range->flags & _XLS_VALUERANGE::kAutoCross);
  EXPECT_NE(group->value_axis->major_grid, nullptr);
  EXPECT_EQ(group->value_axis->tick->major_mark, _XLS_TICK::kMarkInside);
}

TEST(ChartPart, AnAxisCrossingGoesToTheAxisItCrosses) {
  // The part writes a crossing on the axis that crosses, the model keeps it on the axis being
  // crossed. In the second row the category axis says 8 and the value range gets 8, while the
  // value axis says 3 and the category range gets 3. Swapping the two would still pass the first
  // row, which is why the others are lopsided.
  struct Case {
    std::string category, value;  // crossing settings of the category and the value axis
    bool value_auto, value_max;
    double value_at;
    bool category_max;
    int category_at;
  } cases[] = {
      {"<c:crosses val=\"autoZero\"/>", "<c:crosses val=\"autoZero\"/>", true, false, 0, false, 1},
      {"<c:crossesAt val=\"8\"/>", "<c:crossesAt val=\"3\"/>", false, false, 8, false, 3},
      {"<c:crosses val=\"max\"/>", "", true, true, 0, false, 1},
      {"", "<c:crosses val=\"max\"/>", true, false, 0, true, 1},
  };
  for (const Case& c : cases) {
    ReadChart r =
        Read(Space("<c:chart><c:plotArea><c:barChart><c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>"
                   "<c:catAx><c:axId val=\"1\"/>" +
                   c.category + "<c:crossAx val=\"2\"/></c:catAx><c:valAx><c:axId val=\"2\"/>" + c.value +
                   "<c:crossAx val=\"1\"/></c:valAx></c:plotArea></c:chart>"));
    ASSERT_EQ(r.status, ERR_OK);
    _XLS_AXIS_GROUP* group = r.chart()->primary_group.get();
    ASSERT_TRUE(group->value_axis && group->category_axis);
    const _XLS_VALUERANGE* values = group->value_axis->value_range.get();
    const _XLS_CATSERRANGE* categories = group->category_axis->cat_ser_range.get();
    EXPECT_EQ(values->Has(_XLS_VALUERANGE::kAutoCross), c.value_auto) << c.category;
    EXPECT_EQ(values->Has(_XLS_VALUERANGE::kCrossMax), c.value_max) << c.category;
    // The position is compared only where the automatic flag is clear; in the other rows value_at
    // is filler.
    if (!c.value_auto) {
      EXPECT_DOUBLE_EQ(values->cross_at, c.value_at) << c.category;
    }
    EXPECT_EQ(categories->crosses_at_max != 0, c.category_max) << c.value;
    EXPECT_EQ(categories->cross_at, c.category_at) << c.value;
  }
}

TEST(ChartPart, MultiLevelCategoriesShowTheirInnermostLabels) {
  // The first level holds the innermost labels and the second the years around them, given only at
  // points 0 and 2. If the second level were stored over the first, the labels would come out as
  // 2020, Feb, 2021. The count stands before the levels and holds for both.
  const std::string categories =
      "<c:cat><c:multiLvlStrRef><c:f>Sheet1!$A$2:$B$4</c:f><c:multiLvlStrCache><c:ptCount val=\"3\"/>"
      "<c:lvl><c:pt idx=\"0\"><c:v>Jan</c:v></c:pt><c:pt idx=\"1\"><c:v>Feb</c:v></c:pt>"
      "<c:pt idx=\"2\"><c:v>Mar</c:v></c:pt></c:lvl>"
      "<c:lvl><c:pt idx=\"0\"><c:v>2020</c:v></c:pt><c:pt idx=\"2\"><c:v>2021</c:v></c:pt></c:lvl>"
      "</c:multiLvlStrCache></c:multiLvlStrRef></c:cat>";
  ReadChart r = Read(Space("<c:chart><c:plotArea><c:barChart><c:ser><c:idx val=\"0\"/>" + categories +
                           "<c:val>" + NumCache(3, {{0, "1"}, {1, "2"}, {2, "3"}}) +
                           "</c:val></c:ser><c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>" +
                           Axes(1, 2) + "</c:plotArea></c:chart>"));
  ASSERT_EQ(r.status, ERR_OK);
  const ChartCellCache& cells = r.chart()->Cells();
  EXPECT_EQ(cells.Count(CHART_CELLS_CATEGORIES, 0), 3);
  const char16_t* expected[] = {u"Jan", u"Feb", u"Mar"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TextOf(cells.Text(CHART_CELLS_CATEGORIES, 0, i)), expected[i]) << i;
}

TEST(ChartPart, ChartGroupsShareOrSplitTheAxisGroups) {
  // The second chart group shares the primary axes only if it names the same ids, in whichever
  // order. The axes of the first row also stand before those of the primary group in the part, so
  // matching them by order of appearance would give the wrong pair.
  struct Case {
    std::string second;  // the second chart group
    bool secondary;
  } cases[] = {
      {"<c:lineChart><c:axId val=\"3\"/><c:axId val=\"4\"/></c:lineChart>" + Axes(3, 4), true},
      {"<c:lineChart><c:axId val=\"2\"/><c:axId val=\"1\"/></c:lineChart>", false},  // same axes, other order
      {"<c:pieChart/><c:pieChart><c:firstSliceAng val=\"400\"/></c:pieChart>", true},  // no axes
  };
  for (const Case& c : cases) {
    ReadChart r =
        Read(Space("<c:chart><c:plotArea><c:barChart><c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>" +
                   c.second + Axes(1, 2) + "</c:plotArea></c:chart>"));
    ASSERT_EQ(r.status, ERR_OK) << c.second;
    _XLS_CHART* chart = r.chart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->secondary_group != nullptr, c.secondary) << c.second;
    EXPECT_EQ(chart->axes_used, c.secondary ? 2 : 1);
    // Everything below reads the secondary group, which is null in the row that shares its axes.
    if (!c.secondary) continue;
    _XLS_AXIS_GROUP* second = chart->secondary_group.get();
    // The third row has two pie elements, but the self-closed one adds no format, so the secondary
    // group holds just the pie with the angle. That angle of 400 is held to 360.
    EXPECT_EQ(second->FormatCount(), 1);  // an empty chart kind takes no group
    if (second->ChartTypeID(0) == CHART_TYPE_LINE) {
      ASSERT_NE(second->value_axis, nullptr);
      EXPECT_NE(second->value_axis, chart->primary_group->value_axis);
    } else {
      EXPECT_EQ(static_cast<_XLS_PIE*>(second->ChartType(0))->first_angle, 360);
    }
  }
}

TEST(ChartPart, GroupSettingsAreClampedAndTyped) {
  // None of these groups names an axis, yet each still lands in a primary axis group. The split
  // position of -4 is there only to show that a negative value does not stop the read; its result
  // is not compared.
  struct Case {
    std::string group;
    int type;
    int value_type;
  } cases[] = {
      {"<c:radarChart><c:radarStyle val=\"filled\"/></c:radarChart>", CHART_TYPE_RADAR_AREA,
       CHART_VALUE_PLAIN},
      {"<c:doughnutChart><c:holeSize val=\"5\"/></c:doughnutChart>", CHART_TYPE_PIE, CHART_VALUE_PIE},
      {"<c:bubbleChart><c:bubbleScale val=\"-3\"/></c:bubbleChart>", CHART_TYPE_SCATTER, CHART_VALUE_BUBBLE},
      {"<c:areaChart><c:grouping val=\"stacked\"/></c:areaChart>", CHART_TYPE_AREA, CHART_VALUE_STACKED},
      {"<c:ofPieChart><c:ofPieType val=\"bar\"/><c:splitPos val=\"-4\"/></c:ofPieChart>", CHART_TYPE_BOPPOP,
       CHART_VALUE_PIE},
      {"<c:surfaceChart><c:wireframe val=\"1\"/></c:surfaceChart>", CHART_TYPE_SURFACE, CHART_VALUE_PLAIN},
  };
  for (const Case& c : cases) {
    ReadChart r = Read(Space("<c:chart><c:plotArea>" + c.group + "</c:plotArea></c:chart>"));
    ASSERT_EQ(r.status, ERR_OK) << c.group;
    _XLS_AXIS_GROUP* group = r.chart()->primary_group.get();
    EXPECT_EQ(group->ChartTypeID(0), c.type) << c.group;
    EXPECT_EQ(group->ValueType(0), c.value_type) << c.group;
    _XLS_CHART_TYPE* type = group->ChartType(0);
    // These checks apply to every row of the given type. A further pie row, for instance, would
    // need a hole size that also ends as 10: here 5 is raised to that lower limit, as the bubble
    // scale of -3 is raised to 0.
    if (c.type == CHART_TYPE_PIE) {
      EXPECT_EQ(static_cast<_XLS_PIE*>(type)->hole_size, 10);
    }
    if (c.type == CHART_TYPE_SCATTER) {
      EXPECT_EQ(static_cast<_XLS_SCATTER*>(type)->bubble_scale, 0);
    }
    if (c.type == CHART_TYPE_BOPPOP) {
      EXPECT_EQ(static_cast<_XLS_BOPPOP*>(type)->kind, _XLS_BOPPOP::kBarOfPie);
    }
    if (c.type == CHART_TYPE_SURFACE) {
      // A wireframe surface is one without fill, so the flag is stored the other way round:
      // wireframe 1 becomes fill 0.
      EXPECT_EQ(static_cast<_XLS_SURFACE*>(type)->fill, 0);
      ASSERT_NE(group->_3D(0), nullptr);  // a contour chart is a surface seen from above
      EXPECT_EQ(group->_3D(0)->elevation, 90);
    }
  }
}

// The second plot's points are indexes as the part writes them: one too large for a short or
// below zero names no point, and never wraps onto a point of the series.
TEST(ChartPart, ACustomSplitNamesItsPointsWhole) {
  ReadChart r = Read(
      Space("<c:chart><c:plotArea><c:ofPieChart><c:ofPieType val=\"pie\"/><c:splitType val=\"cust\"/>"
            "<c:custSplit><c:secondPiePt val=\"65537\"/><c:secondPiePt val=\"-1\"/><c:secondPiePt val=\"2\"/>"
            "</c:custSplit></c:ofPieChart></c:plotArea></c:chart>"));
  ASSERT_EQ(r.status, ERR_OK);
  _BOPPOP_CUSTOM* split = r.chart()->primary_group->BopPopCustom(0);
  ASSERT_NE(split, nullptr);
  // Cut to 16 bits, 65537 is 65536 + 1 and would turn into point 1. The row {1, 0} catches that
  // wrap, and {65537, 1} shows that the index was kept whole instead of being dropped.
  struct Case {
    int point, second;
  } cases[] = {{2, 1}, {1, 0}, {-1, 0}, {65537, 1}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(split->PositionType(c.point), c.second) << c.point;
}

TEST(ChartPart, ViewTitleLegendAndLayouts) {
  // Nearly every number here is out of range on purpose. Rotations of -120 and 400 become -90 and
  // 360, a depth of 10 percent becomes 20, and a title position of 1.7 is held to 1, the far edge
  // of the chart.
  ReadChart r = Read(Space(
      "<c:chart><c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>Sales</a:t></a:r></a:p>"
      "<a:p><a:r><a:t>20</a:t></a:r><a:r><a:t>23</a:t></a:r></a:p></c:rich></c:tx>"
      "<c:layout><c:manualLayout><c:xMode val=\"edge\"/><c:x val=\"0.25\"/><c:y "
      "val=\"1.7\"/></c:manualLayout>"
      "</c:layout></c:title>"
      "<c:view3D><c:rotX val=\"-120\"/><c:rotY val=\"400\"/><c:perspective val=\"30\"/><c:rAngAx val=\"1\"/>"
      "<c:depthPercent val=\"10\"/></c:view3D>"
      "<c:plotArea><c:layout/><c:bar3DChart><c:gapDepth val=\"260\"/></c:bar3DChart></c:plotArea>"
      "<c:legend><c:legendPos val=\"tr\"/><c:overlay/><c:layout/></c:legend></c:chart>"));
  ASSERT_EQ(r.status, ERR_OK);
  _XLS_CHART* chart = r.chart();
  _XLS_TEXT* title = chart->TitleText();
  ASSERT_NE(title, nullptr);
  // Runs within a paragraph join without a gap, so "20" and "23" give "2023"; a line feed comes
  // only between paragraphs.
  EXPECT_EQ(TextOf(title->string.get()), u"Sales\n2023");
  // An empty first paragraph still ends a line: the title starts with a line feed.
  ReadChart lower = Read(Space(
      "<c:chart><c:title><c:tx><c:rich><a:p><a:endParaRPr/></a:p><a:p/><a:p><a:r><a:t>Sales</a:t></a:r></a:p>"
      "</c:rich></c:tx></c:title><c:plotArea><c:barChart/></c:plotArea></c:chart>"));
  ASSERT_EQ(lower.status, ERR_OK);
  ASSERT_NE(lower.chart()->TitleText(), nullptr);
  EXPECT_EQ(TextOf(lower.chart()->TitleText()->string.get()), u"\nSales");
  // A moved title gives its corner only: the layout keeps the size it computes.
  ASSERT_NE(title->pos, nullptr);
  // Fractions of the chart are stored in units of 1/4200 of its side: 0.25 * 4200 = 1050, and the
  // clamped 1.0 gives 4200.
  EXPECT_EQ(title->pos->x1, 1050);
  EXPECT_EQ(title->pos->y1, 4200);
  EXPECT_EQ(title->pos->x2, 0);

  _XLS_AXIS_GROUP* group = chart->primary_group.get();
  EXPECT_EQ(group->dx, 0);  // a layout without a manual part places nothing
  _XLS_3D* view = group->_3D(0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->elevation, -90);
  EXPECT_EQ(view->rotation, 360);
  EXPECT_EQ(view->distance, 30);
  EXPECT_EQ(view->perspective, 0);  // right-angle axes came last
  EXPECT_EQ(view->depth, 20);
  EXPECT_EQ(view->gap, 260);

  _XLS_LEGEND* legend = group->Legend(0);
  ASSERT_NE(legend, nullptr);
  EXPECT_EQ(legend->placement, _XLS_LEGEND::kCorner);
  // "c:overlay" is written without a value and counts as switched on.
  EXPECT_EQ(legend->overlay, 1);
  EXPECT_EQ(legend->pos, nullptr);
}

// A marker size without its value takes the element's default, 5 points, as the authoring program
// draws it; sizes given are held to 2..72 points.
TEST(ChartPart, MarkerSizesFollowTheElementDefault) {
  // Sizes are stored in twips, 20 to the point: the default 5 gives 100, 1 is raised to 2 and
  // gives 40, and 7 gives 140.
  const std::pair<const char*, int> cases[] = {
      {"<c:size/>", 100}, {"<c:size val=\"1\"/>", 40}, {"<c:size val=\"7\"/>", 140}};
  for (const auto& [size, twips] : cases) {
    ReadChart r =
        Read(Space(std::string("<c:chart><c:plotArea><c:lineChart><c:ser><c:idx val=\"0\"/><c:marker>") +
                   size + "</c:marker></c:ser></c:lineChart></c:plotArea></c:chart>"));
    ASSERT_EQ(r.status, ERR_OK) << size;
    _XLS_SERIES* series = r.chart() ? r.chart()->SeriesAt(0) : nullptr;
    ASSERT_NE(series, nullptr) << size;
    ASSERT_NE(series->data_format->marker_format, nullptr) << size;
    EXPECT_EQ(series->data_format->marker_format->size, twips) << size;
  }
}

TEST(ChartPart, ShapePropertiesBecomeFormats) {
  ReadChart r = Read(Space(
      "<c:chart><c:plotArea><c:lineChart>"
      "<c:ser><c:idx val=\"0\"/><c:spPr><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>"
      "<a:gradFill><a:gsLst/></a:gradFill><a:ln w=\"12700\"/></c:spPr>"
      "<c:marker><c:symbol val=\"triangle\"/><c:size val=\"100\"/></c:marker>"
      "<c:dPt><c:idx val=\"2\"/><c:spPr><a:noFill/></c:spPr></c:dPt>"
      "<c:val><c:numLit><c:pt><c:v>1</c:v></c:pt><c:pt idx=\"5\"><c:v>2</c:v></c:pt><c:pt><c:v>3</c:v></c:pt>"
      "</c:numLit></c:val></c:ser>"
      "<c:hiLowLines/><c:dropLines><c:spPr/></c:dropLines></c:lineChart></c:plotArea></c:chart>"
      "<c:spPr/>"));
  ASSERT_EQ(r.status, ERR_OK);  // an empty chart-space shape is no damage
  _XLS_CHART* chart = r.chart();
  ASSERT_NE(chart, nullptr);
  // The empty shape properties of the chart space leave the chart without a frame, rather than
  // with one that has empty formats.
  EXPECT_EQ(chart->frame, nullptr);
  _XLS_SERIES* series = chart->SeriesAt(0);
  _XLS_DATA_FMT* format = series->data_format.get();
  ASSERT_NE(format->area_format, nullptr);
  ASSERT_NE(format->area_format->fill_style, nullptr);
  EXPECT_EQ(format->area_format->fill_style->Type(), FILL_STYLE_SHADE);  // the last fill wins
  ASSERT_NE(format->line_format, nullptr);
  ASSERT_NE(format->line_format->line_style, nullptr);
  ASSERT_NE(format->marker_format, nullptr);
  EXPECT_EQ(format->marker_format->marker_type, _XLS_MARK_FMT::kTriangle);
  // A size of 100 points is held to 72, and 72 * 20 = 1440 twips.
  EXPECT_EQ(format->marker_format->size, 1440);
  EXPECT_TRUE(format->marker_format->flags & _XLS_MARK_FMT::kAutoColours);  // no colours of its own
  // DataFormat falls back to the series format for a point without one, so a null check would
  // prove nothing; the point must answer with a different object. Its missing outline is then not
  // filled in from the series.
  ASSERT_NE(series->DataFormat(2), format);
  EXPECT_EQ(series->DataFormat(2)->line_format, nullptr);
  // Literal points without an index follow the one before them.
  ASSERT_NE(chart->Cells().Find(CHART_CELLS_VALUES, 0, 6), nullptr);
  EXPECT_DOUBLE_EQ(chart->Cells().Find(CHART_CELLS_VALUES, 0, 6)->number, 3);
  _XLS_CHARTFORMAT* group = chart->primary_group->FormatAt(0);
  EXPECT_NE(group->high_low_line, nullptr);  // an empty element is a default line
  EXPECT_EQ(group->drop_line, nullptr);      // shape properties without an outline draw none
}

TEST(ChartPart, APointAfterTheLastIndexStaysThere) {
  // 2147483647 is the largest 32-bit int, so the second point, which has no index, cannot take the
  // one after it: adding 1 would overflow. The test asks only that the read succeeds and yields a
  // chart.
  ReadChart r =
      Read(Space("<c:chart><c:plotArea><c:lineChart><c:ser><c:idx val=\"0\"/>"
                 "<c:val><c:numLit><c:pt idx=\"2147483647\"><c:v>1</c:v></c:pt><c:pt><c:v>2</c:v></c:pt>"
                 "</c:numLit></c:val></c:ser></c:lineChart></c:plotArea></c:chart>"));
  ASSERT_EQ(r.status, ERR_OK);
  ASSERT_NE(r.chart(), nullptr);
}

TEST(ChartPart, DamageCostsTheChartAndGivesTheRelationshipsBack) {
  // A status of -1 in a row means that the exact error is left open; the row then only requires
  // that no usable chart and no shape come out.
  struct Case {
    std::string xml;
    int status;
    bool chart;
  } cases[] = {
      {std::string("<c:chartSpace") + kNs + "><c:chart><c:plotArea><c:barChart><c:ser><c:val>", -1,
       false},                                                    // cut short
      {Space("<c:chart><c:plotArea/></c:chart>"), ERR_OK, true},  // no chart group
      {Space("<c:chart/>"), ERR_OK, false},
      {Space("<x:chart><c:plotArea><c:barChart/></c:plotArea></x:chart>"), ERR_OK, false},  // another prefix
      {"<chartSpace><chart><plotArea><barChart></barChart></plotArea></chart></chartSpace>", ERR_OK, true},
  };
  for (const Case& c : cases) {
    ReadChart r = Read(c.xml);
    if (c.status >= 0) {
      EXPECT_EQ(r.status, c.status) << c.xml;
    }
    EXPECT_EQ(r.chart() != nullptr && r.status == ERR_OK, c.chart) << c.xml;
    // A chart and a shape are separate results. A plot area without a chart group still gives a
    // chart, but nothing to draw, so no shape is made; the search for "barChart" picks out the
    // rows that have a group.
    EXPECT_EQ(r.shape != nullptr, c.chart && c.xml.find("barChart") != std::string::npos) << c.xml;
    EXPECT_EQ(r.viewer->CurrentRelationship(), r.host.get()) << c.xml;
  }
  // Here the chart part exists in the package but holds no bytes. Its status is left open; only
  // the return to the host's relationships is required.
  ReadChart missing = Read("");
  EXPECT_EQ(missing.viewer->CurrentRelationship(), missing.host.get());
}

TEST(ChartPart, APartCutAnywhereEndsInBoundedSteps) {
  // The part holds a title, a layout, a fill, caches, axes and a legend, so that the cuts fall
  // inside each kind of element as well as inside tags and attribute values.
  const std::string part = Space(
      "<c:chart><c:title><c:tx><c:rich><a:p><a:r><a:t>T</a:t></a:r></a:p></c:rich></c:tx></c:title>"
      "<c:plotArea><c:layout><c:manualLayout><c:x val=\"0.1\"/></c:manualLayout></c:layout><c:barChart>" +
      Series(0, "S", NumCache(2, {{0, "1"}, {1, "2"}}),
             "<c:spPr><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill><a:ln/></c:spPr>") +
      "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>" + Axes(1, 2) +
      "</c:plotArea><c:legend><c:legendPos val=\"b\"/></c:legend></c:chart>");
  // Starts with an empty part and grows by 3 bytes a time, which keeps the number of packages
  // down. A reader stuck on a cut would run to the cap in Read and break the limit of 100 steps.
  for (size_t cut = 0; cut < part.size(); cut += 3) {
    ReadChart r = Read(part.substr(0, cut));
    EXPECT_LT(r.steps, 100) << cut;
    EXPECT_EQ(r.viewer->CurrentRelationship(), r.host.get()) << cut;
    // Which cuts count as errors is left open; what must hold is that a failed read never hands
    // out a shape.
    if (r.status) {
      EXPECT_EQ(r.shape, nullptr) << cut;
    }
  }
}

TEST(ChartPart, LargePartIsReadInSteps) {
  std::string points;
  constexpr int kPoints = 3000;
  for (int i = 0; i < kPoints; ++i)
    points += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + std::to_string(i) + "</c:v></c:pt>";
  ReadChart r =
      Read(Space("<c:chart><c:plotArea><c:lineChart><c:ser><c:val><c:numRef><c:numCache>"
                 "<c:ptCount val=\"3000\"/>" +
                 points + "</c:numCache></c:numRef></c:val></c:ser></c:lineChart></c:plotArea></c:chart>"));
  ASSERT_EQ(r.status, ERR_OK);
  // More than five steps shows that Progress returns between portions instead of reading all 3000
  // points in one call. The last point is then looked up to prove that nothing is lost where one
  // step ends and the next begins.
  EXPECT_GT(r.steps, 5);
  EXPECT_DOUBLE_EQ(r.chart()->Cells().Find(CHART_CELLS_VALUES, 0, kPoints - 1)->number, kPoints - 1);
}

TEST(ChartPart, UserShapesAreAnchoredInTheChart) {
  // Anchors are written in fractions of the chart, shape frames in EMU, 914400 to the inch. The
  // second anchor starts outside the chart on both axes, and its group contains a self-closed
  // group ahead of its one shape.
  const std::string drawing =
      "<c:userShapes xmlns:c=\"c\" xmlns:a=\"a\" xmlns:cdr=\"cdr\">"
      "<cdr:relSizeAnchor><cdr:from><cdr:x>0.1</cdr:x><cdr:y>0.2</cdr:y></cdr:from>"
      "<cdr:to><cdr:x>0.5</cdr:x><cdr:y>0.6</cdr:y></cdr:to>"
      "<cdr:sp><cdr:spPr><a:xfrm><a:off x=\"457200\" y=\"914400\"/><a:ext cx=\"914400\" "
      "cy=\"914400\"/></a:xfrm>"
      "<a:prstGeom prst=\"rect\"/></cdr:spPr></cdr:sp></cdr:relSizeAnchor>"
      "<cdr:absSizeAnchor><cdr:from><cdr:x>1.5</cdr:x><cdr:y>-0.2</cdr:y></cdr:from>"
      "<cdr:ext cx=\"914400\" cy=\"914400\"/><cdr:grpSp><cdr:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
      "<a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm></cdr:grpSpPr><cdr:grpSp/>"
      "<cdr:sp><cdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" "
      "cy=\"914400\"/></a:xfrm></cdr:spPr>"
      "</cdr:sp></cdr:grpSp></cdr:absSizeAnchor></c:userShapes>";
  ReadChart r =
      Read(Space("<c:chart><c:plotArea><c:barChart/></c:plotArea></c:chart><c:userShapes r:id=\"rId1\"/>"),
           drawing);
  ASSERT_EQ(r.status, ERR_OK);
  ASSERT_NE(r.chart(), nullptr);
  // All anchors share one draw item: a group with a child group per anchor, each holding the shape
  // anchored there.
  ASSERT_EQ(r.chart()->draw_items.Size(), 1);
  auto* all = static_cast<_DRAW_GROUP*>(r.chart()->draw_items[0]->shape.get());
  ASSERT_TRUE(all->IsGroup());
  ASSERT_EQ(all->ChildCount(), 2);
  _DRAW_BASE* relative = all->ChildAt(0);
  // With 4200 units to a side, 0.1 and 0.2 give the corner 420, 840. The far corner 0.5, 0.6 is
  // 2100, 2520, so both sides measure 1680.
  EXPECT_EQ(relative->frame_x, 420);
  EXPECT_EQ(relative->frame_y, 840);
  EXPECT_EQ(relative->frame_width, 1680);
  EXPECT_EQ(relative->frame_height, 1680);
  // The rectangle lies at the anchor's corner and fills it: its drawing's EMU are scaled to the box.
  ASSERT_TRUE(relative->IsGroup());
  ASSERT_EQ(static_cast<_DRAW_GROUP*>(relative)->ChildCount(), 1);
  _DRAW_BASE* rectangle = static_cast<_DRAW_GROUP*>(relative)->ChildAt(0);
  EXPECT_EQ(rectangle->frame_x, 0);
  EXPECT_EQ(rectangle->frame_y, 0);
  EXPECT_EQ(rectangle->frame_width, 1680);
  EXPECT_EQ(rectangle->frame_height, 1680);
  // An absolute anchor keeps its corner (held to the chart) and its own size in 1/600 inch; an
  // empty group inside it does not end the group around it.
  _DRAW_BASE* absolute = all->ChildAt(1);
  // 1.5 is held to 1 and gives 4200, -0.2 is held to 0. One inch gives 600 units, whatever the
  // size of the chart.
  EXPECT_EQ(absolute->frame_x, 4200);
  EXPECT_EQ(absolute->frame_y, 0);
  EXPECT_EQ(absolute->frame_width, 600);
  ASSERT_TRUE(absolute->IsGroup());
  ASSERT_EQ(static_cast<_DRAW_GROUP*>(absolute)->ChildCount(), 1);
  // The inner self-closed group leaves no child behind, so the shape after it is the only one and
  // still belongs to the outer group.
  EXPECT_EQ(static_cast<_DRAW_GROUP*>(static_cast<_DRAW_GROUP*>(absolute)->ChildAt(0))->ChildCount(), 1);
  // The group of all anchors reaches from the chart's corner to the farthest edges, and is
  // anchored there.
  EXPECT_EQ(all->frame_x, 0);
  EXPECT_EQ(all->frame_y, 0);
  // Each extent comes from a different anchor: the second reaches farthest right, 4200 + 600 =
  // 4800, and the first farthest down, 840 + 1680 = 2520 against 600.
  EXPECT_EQ(all->frame_width, 4200 + 600);
  EXPECT_EQ(all->frame_height, 840 + 1680);
  auto* corners = static_cast<_XLS_CLIENT_ANCHOR*>(all->ClientAnchor());
  ASSERT_NE(corners, nullptr);
  ASSERT_EQ(corners->Type(), CLIENT_ANCHOR_XLS);
  EXPECT_EQ(corners->first_column, 0);
  EXPECT_EQ(corners->first_row, 0);
  EXPECT_EQ(corners->last_column, 4800);
  EXPECT_EQ(corners->last_row, 2520);
  EXPECT_EQ(r.viewer->CurrentRelationship(), r.host.get());
}

// A picture keeps its picture whatever fill its shape properties name after it, as it is shown
// over that fill. A frame's OLE object names its picture by "spid": without one the frame is an
// empty picture frame (-1); with an id that names no relationship the picture is 0.
TEST(ChartPart, UserShapePicturesAndObjectFrames) {
  // The ids rId7 and rId9 name nothing in this package, so no picture is ever loaded; the rows
  // compare only which fill the shape ends up with. The fill_type is read for the picture row
  // alone, and blip for the two frames.
  struct Case {
    const char* shape;
    int fill_type, blip;  // blip -2: not a frame's picture
  } cases[] = {
      {"<cdr:pic><cdr:blipFill><a:blip r:embed=\"rId7\"/><a:stretch/></cdr:blipFill><cdr:spPr>"
       "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs></a:gsLst></a:gradFill>"
       "</cdr:spPr></cdr:pic>",
       FILL_PICTURE, -2},
      {"<cdr:graphicFrame><a:graphic><a:graphicData><cdr:oleObj name=\"x\"/></a:graphicData></a:graphic>"
       "</cdr:graphicFrame>",
       -1, -1},
      {"<cdr:graphicFrame><a:graphic><a:graphicData><cdr:oleObj spid=\"rId9\"/></a:graphicData></a:graphic>"
       "</cdr:graphicFrame>",
       -1, 0},
  };
  for (const Case& c : cases) {
    const std::string drawing =
        std::string(
            "<c:userShapes xmlns:c=\"c\" xmlns:a=\"a\" xmlns:cdr=\"cdr\" xmlns:r=\"r\">"
            "<cdr:relSizeAnchor>") +
        c.shape + "</cdr:relSizeAnchor></c:userShapes>";
    ReadChart r =
        Read(Space("<c:chart><c:plotArea><c:barChart/></c:plotArea></c:chart><c:userShapes r:id=\"rId1\"/>"),
             drawing);
    ASSERT_EQ(r.status, ERR_OK) << c.shape;
    ASSERT_EQ(r.chart()->draw_items.Size(), 1) << c.shape;
    auto* all = static_cast<_DRAW_GROUP*>(r.chart()->draw_items[0]->shape.get());
    ASSERT_EQ(all->ChildCount(), 1) << c.shape;
    auto* anchor = static_cast<_DRAW_GROUP*>(all->ChildAt(0));
    ASSERT_TRUE(anchor->IsGroup());
    ASSERT_EQ(anchor->ChildCount(), 1) << c.shape;
    _FILL_STYLE* fill = static_cast<_DRAW_ITEM*>(anchor->ChildAt(0))->FillStyle();
    ASSERT_NE(fill, nullptr) << c.shape;
    if (c.blip == -2) {
      ASSERT_EQ(fill->Type(), FILL_STYLE_MS) << c.shape;
      EXPECT_EQ(static_cast<_MS_FILL_STYLE*>(fill)->fill_type, c.fill_type) << c.shape;
    } else {
      ASSERT_EQ(fill->Type(), FILL_STYLE_BLIP) << c.shape;
      EXPECT_EQ(static_cast<_MS_BLIP_FILL_STYLE*>(fill)->blip, c.blip) << c.shape;
    }
  }
}

/// A shape's text body as the family would receive it: how its characters are to be decoded.
class TextBodyProbe final : public _7_TextBody_Hcy {
 public:
  void Begin(_DRAW_ITEM*, _XML_Element_Tag*, int, int* err) override { *err = ERR_OK; }
  void Text(_XML_Element_Value* text, int* err) override { decoding = text->Decoding(); }
  int decoding = XML_DECODING_NONE;
};

// Each part is read in the encoding it declares itself: a drawing in UTF-8 under a chart part
// that declares a single-byte encoding keeps its accented letters, and the other way round.
TEST(ChartPart, UserShapesAreReadInTheirOwnEncoding) {
  // In each row chart and drawing declare different encodings, so taking the chart's encoding for
  // the drawing gives the wrong answer. Both directions are needed, as a reader with one fixed
  // decoding would pass one of them.
  struct Case {
    const char *chart, *drawing;
    int want;
  } cases[] = {
      {"windows-1252", "UTF-8", XML_DECODING_UTF8},
      {"UTF-8", "windows-1252", XML_DECODING_BYTES},
  };
  auto declared = [](const char* encoding) {
    return std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>";
  };
  for (const Case& c : cases) {
    // The bytes are the same in both rows and only the declaration changes; the test compares the
    // way of decoding, not the letters. A hex escape runs on over further hex digits, so the
    // character after \xA9 must not be one; here it is the bracket of the end tag.
    const std::string drawing =
        declared(c.drawing) +
        "<c:userShapes xmlns:c=\"c\" xmlns:a=\"a\" xmlns:cdr=\"cdr\"><cdr:relSizeAnchor>"
        "<cdr:sp><cdr:txBody>caf\xC3\xA9</cdr:txBody></cdr:sp></cdr:relSizeAnchor></c:userShapes>";
    int err = 0;
    Ref<TextBodyProbe> probe = Make<TextBodyProbe>(nullptr, &err);
    // The probe is passed as a second reference, so the test can still read it after the viewer
    // has taken its own. The viewer type is spelled out only to reach the argument behind it.
    ReadChart r = Read(declared(c.chart) + Space("<c:chart><c:plotArea><c:barChart/></c:plotArea></c:chart>"
                                                 "<c:userShapes r:id=\"rId1\"/>"),
                       drawing, VIEWER_TYPE_DOCX, probe);
    ASSERT_EQ(r.status, ERR_OK) << c.chart;
    EXPECT_EQ(probe->decoding, c.want) << c.chart;
  }
}

}  // namespace
}  // namespace zq
