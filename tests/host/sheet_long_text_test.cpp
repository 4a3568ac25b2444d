// Workbooks whose cells share one very long string: laying them out and drawing a page costs
// what the page shows, not the length of the string times the cells that hold it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "samples.h"

namespace zq::test {
namespace {

using zq::testing::BiffBody;
using zq::testing::BiffBuilder;

constexpr int kRows = 1500, kCols = 8;  // 12,000 cells

/// A .xls whose shared-string table holds one string of the longest length a BIFF8 string can
/// count, split over CONTINUE records, and every cell of the grid shows it.
Bytes XlsLongText() {
  constexpr int kLength = 65535, kRecord = 8224;
  BiffBuilder b;
  BiffBody sst;
  sst.U32(kRows * kCols).U32(1).U16(kLength).U8(0);
  int left = kLength;
  const int first = std::min<int>(left, kRecord - static_cast<int>(sst.Size()));
  for (int i = 0; i < first; ++i) sst.U8('a' + i % 26);
  left -= first;
  b.Global(0x00FC, sst);
  while (left > 0) {
    BiffBody more;
    more.U8(0);
    const int n = std::min(left, kRecord - 1);
    for (int i = 0; i < n; ++i) more.U8('a' + (kLength - left + i) % 26);
    left -= n;
    b.Global(0x003C, more);
  }
  const int sheet = b.AddSheet(u"Long");
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col) b.LabelSst(sheet, row, col, 0);
  return b.Build();
}

/// The same grid in a .xlsx, with a string of a million characters.
Bytes XlsxLongText() {
  std::map<std::string, std::string> parts;
  zq::testing::AddWorkbook(&parts, {"Long"});
  std::string text(1 << 20, ' ');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
  parts["xl/sharedStrings.xml"] =
      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"1\" "
      "uniqueCount=\"1\"><si><t>" +
      text + "</t></si></sst>";
  parts["xl/_rels/workbook.xml.rels"].insert(
      parts["xl/_rels/workbook.xml.rels"].find("</Relationships>"),
      "<Relationship Id=\"rIdS\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
      "Target=\"sharedStrings.xml\"/>");
  std::string rows;
  for (int row = 1; row <= kRows; ++row) {
    rows += "<row r=\"" + std::to_string(row) + "\">";
    for (int col = 0; col < kCols; ++col)
      rows += "<c r=\"" + std::string(1, static_cast<char>('A' + col)) + std::to_string(row) +
              "\" t=\"s\"><v>0</v></c>";
    rows += "</row>";
  }
  parts["xl/worksheets/sheet1.xml"] = zq::testing::Worksheet("<sheetData>" + rows + "</sheetData>");
  return Zip(parts);
}

TEST(SheetLongText, PagesCostWhatTheyShow) {
  const struct {
    const char* what;
    Bytes (*build)();
  } kinds[] = {{"xls", &XlsLongText}, {"xlsx", &XlsxLongText}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.what);
    const Bytes bytes = kind.build();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    OpenDocument doc(bytes);
    ASSERT_EQ(doc.status(), 0);
    ASSERT_TRUE(doc.WaitLoaded());
    EXPECT_EQ(doc.LoadStatus(), 0);
    const Picture one = doc.Draw(1, 100);
    EXPECT_EQ(one.status, 0);
    const double first = std::chrono::duration<double>(Clock::now() - start).count();
    const Clock::time_point later = Clock::now();
    const Picture two = doc.Draw(2, 100);
    EXPECT_EQ(two.status, 0);
    const double second = std::chrono::duration<double>(Clock::now() - later).count();
    // Generous bounds, five times wider under a sanitizer (on a busy machine the address
    // sanitizer build takes up to 2.1 s to the first page); an unbounded measure takes seconds
    // even in a plain build.
    EXPECT_LT(first, 2.0 * kSlowdown) << "to the first page";
    EXPECT_LT(second, 1.0 * kSlowdown) << "a further page";
    std::printf("%s: first page %.3f s, second %.3f s\n", kind.what, first, second);
  }
}

}  // namespace
}  // namespace zq::test
