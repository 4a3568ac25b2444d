// Workbooks whose finished pages several threads draw at once: each page is the page one thread
// draws alone. The workbooks carry what such drawings share: row and column sizes, merged
// areas, formulas evaluated on first use and cell fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "samples.h"

namespace zq::test {
namespace {

using zq::testing::BiffBody;
using zq::testing::BiffBuilder;

constexpr int kSheets = 6, kRows = 40;

std::string SheetName(int sheet) { return "Sheet" + std::to_string(sheet + 1); }

/// Six sheets (one page each in sheet view) of texts, numbers, a tall row, a wide column and a
/// merged area.
Bytes XlsSheets() {
  BiffBuilder b;
  for (int s = 0; s < kSheets; ++s) {
    const int sheet = b.AddSheet(Wide(SheetName(s)));
    b.Record(sheet, 0x007D, BiffBody().U16(1).U16(1).U16((20 + 4 * s) * 256).U16(15).U16(0).U16(0));
    for (int row = 0; row < kRows; ++row) {
      if (row == 3)
        b.Record(sheet, 0x0208, BiffBody().U16(row).U16(0).U16(4).U16(600 + 60 * s).U16(0).U16(0).U32(0x40));
      b.Label(sheet, row, 0, Wide("sheet " + std::to_string(s) + " row " + std::to_string(row)));
      b.Number(sheet, row, 1, row * (s + 1.5));
    }
    // A1:A2 merged, a different area on every sheet.
    b.Record(sheet, 0x00E5, BiffBody().U16(1).U16(5).U16(6 + s).U16(0).U16(1));
  }
  return b.Build();
}

/// The same in the Open XML format, with a formula on every row that its first drawing
/// evaluates (the stored result is left 0).
Bytes XlsxSheets() {
  std::map<std::string, std::string> parts;
  std::vector<std::string> names;
  for (int s = 0; s < kSheets; ++s) names.push_back(SheetName(s));
  zq::testing::AddWorkbook(&parts, names);
  parts["xl/styles.xml"] =
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><fonts><font><sz "
      "val=\"11\"/><name val=\"Calibri\"/></font></fonts><fills><fill><patternFill "
      "patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill><fill><patternFill "
      "patternType=\"darkGrid\"><fgColor rgb=\"FF3366CC\"/><bgColor "
      "rgb=\"FFFFCC00\"/></patternFill></fill></fills><cellXfs><xf numFmtId=\"0\" fontId=\"0\"/><xf "
      "numFmtId=\"0\" "
      "fontId=\"0\" fillId=\"2\" applyFill=\"1\"/></cellXfs></styleSheet>";
  for (int s = 0; s < kSheets; ++s) {
    std::string rows;
    for (int row = 1; row <= kRows; ++row) {
      const std::string n = std::to_string(row);
      rows += "<row r=\"" + n + "\"" +
              (row == 4 ? " ht=\"" + std::to_string(30 + 3 * s) + "\" customHeight=\"1\"" : "") +
              "><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>sheet " + std::to_string(s) + " row " + n +
              "</t></is></c><c r=\"B" + n + "\"" + (row % 3 == 0 ? " s=\"1\"" : "") + "><v>" +
              std::to_string(row * (s + 2)) + "</v></c><c r=\"C" + n + "\"><f>SUM(B1:B" + n +
              ")</f><v>0</v></c></row>";
    }
    parts["xl/worksheets/sheet" + std::to_string(s + 1) + ".xml"] =
        zq::testing::Worksheet("<cols><col min=\"1\" max=\"1\" width=\"" + std::to_string(22 + 2 * s) +
                               "\" customWidth=\"1\"/></cols><sheetData>" + rows +
                               "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"D2:E" +
                               std::to_string(3 + s) + "\"/></mergeCells>");
  }
  return Zip(parts);
}

TEST(SheetThreads, PagesDrawnByEightThreadsAtOnceAreThePagesDrawnAlone) {
  const struct {
    const char* what;
    Bytes (*build)();
  } kinds[] = {{"xls", &XlsSheets}, {"xlsx", &XlsxSheets}};
  constexpr int kZoom = 40;
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.what);
    OpenDocument doc(kind.build());
    ASSERT_EQ(doc.status(), 0);
    ASSERT_TRUE(doc.WaitLoaded());
    ASSERT_EQ(doc.LoadStatus(), 0);
    const int pages = _PageCount(doc.viewer());
    ASSERT_EQ(pages, kSheets);
    // Drawn alone, by a handle that loaded the same workbook, so that nothing a first drawing
    // fills in (sizes, evaluated formulas, colours) is there yet for the threads below.
    std::vector<Picture> alone;
    {
      OpenDocument first(kind.build());
      ASSERT_TRUE(first.WaitLoaded());
      for (int page = 1; page <= pages; ++page) {
        alone.push_back(first.Draw(page, kZoom));
        ASSERT_EQ(alone.back().status, 0);
      }
    }
    ASSERT_NE(alone[0].pixels, alone[1].pixels)
        << "the pages must differ for the comparison to mean anything";
    std::atomic<int> mismatches{0}, failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([&, t] {
        for (int round = 0; round < pages; ++round) {
          const int page = 1 + (t + round) % pages;
          const Picture drawn = doc.Draw(page, kZoom);
          if (drawn.status) ++failures;
          if (drawn.pixels != alone[page - 1].pixels) ++mismatches;
          uint16_t name[32];
          int info = 0;
          if (_GetExcelSheetName(doc.viewer(), page - 1, name, &info) != 6) ++failures;
        }
      });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(mismatches.load(), 0);
  }
}

}  // namespace
}  // namespace zq::test
