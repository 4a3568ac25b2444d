/*
 * Checks the text that number formats produce: codes are parsed into formats, cell values are
 * written through them, and the resulting units are compared as UTF-8. Most cases are rows of
 * code, value and expected text that go through the fixture's Number or Text helper. The cases of
 * one test share a single formatter, so both helpers close it before use, and Number applies its
 * date system and measure only after that. Other tests drive the formatter directly or go through
 * the built-in format list, including its locale and host updates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/numbers/date_time.h"
#include "sheet/format/builtin_formats.h"
#include "sheet/format/cell_text.h"
#include "sheet/format/number_format.h"

namespace zq {
namespace {

// Expects well-formed UTF-8 whose characters fit one unit each, since no surrogate pairs are made.
// For the bytes E2 82 AC, extra is 2, the lead byte leaves 2, and the two shifts give 0x82 and
// then 0x20AC.
std::vector<uint16_t> Utf16(const std::string& utf8) {
  std::vector<uint16_t> out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = utf8[i];
    uint32_t cp = c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The mask strips the length bits of the lead byte: it is 0x1F, 0x0F or 0x07 for one, two or
    // three further bytes.
    if (extra) cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = cp << 6 | (utf8[i + k] & 0x3F);
    i += 1 + extra;
    out.push_back(static_cast<uint16_t>(cp));
  }
  return out;
}

// Encodes unit by unit, the reverse of Utf16 for characters of one unit. Shifts bind tighter than
// & and |, so 0xE0 | u >> 12 works without brackets: 0x20AC gives E2 82 AC again.
std::string Utf8(std::span<const uint16_t> units) {
  std::string out;
  for (uint16_t u : units) {
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | u >> 6), out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | u >> 12), out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// A format made from a code as a workbook stores it.
Ref<_XLS_NUM_FORMAT> FileFormat(const std::string& code) {
  int err = 0;
  Array<uint16_t> reader;
  const auto units = Utf16(code);
  // A code as a workbook stores it is converted before it is parsed. A code in the host's form
  // goes in without this step, see BuiltinFormatsAndLocale.
  MakeFormatString(units, &reader, &err);
  auto format = _XLS_NUM_FORMAT::New(nullptr, 0, reader.Span(), &err);
  // EXPECT and not ASSERT, because the fatal form cannot be used in a function that returns a
  // value.
  EXPECT_EQ(err, 0) << code;
  return format;
}

// Every character is one unit wide.
struct UnitWidths final : CharMeasure {
  // With this width, the room passed to FormatTest::Number is simply a count of characters.
  float Width(int) const override { return 1; }
};

class FormatTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use fmt_ without
  // checking it.
  void SetUp() override {
    int err = 0;
    fmt_ = _XLS_FMT_STR::New(nullptr, &err);
    ASSERT_EQ(err, 0);
  }
  // The date system is set on every call, so a 1904 case does not leak into the next one. A
  // negative room means that the text is not measured, which also turns off fills and the "#####"
  // of a cell that is too narrow.
  std::string Number(const std::string& code, double x, bool date1904 = false, int room = -1) {
    auto format = FileFormat(code);
    fmt_->Close();
    fmt_->Set1904(date1904);
    if (room >= 0) fmt_->SetMeasure(&widths_, static_cast<float>(room));
    int err = 0;
    fmt_->MakeString(format.get(), CellValue::Number(x), &err);
    EXPECT_EQ(err, 0);
    return Utf8(fmt_->Units());
  }
  // Sets no measure and relies on Close to drop the one an earlier Number call left; the last
  // check of MeasuredCells depends on that.
  std::string Text(const std::string& code, const std::string& text) {
    auto format = FileFormat(code);
    const auto units = Utf16(text);
    fmt_->Close();
    int err = 0;
    fmt_->MakeString(format.get(), CellValue::Text(units), &err);
    EXPECT_EQ(err, 0);
    return Utf8(fmt_->Units());
  }
  Owned<_XLS_FMT_STR> fmt_;
  UnitWidths widths_;
};

struct Case {
  const char* code;
  double value;
  const char* text;
};

// Shows rounding on the decimal reading: 2.4999999999999996 reads as 2.50000000000000 at 15
// digits, so "0" gives 3 and not 2. Digits past the 15th come out as zeros, as in the row for 1e20
// / 3.
TEST_F(FormatTest, NumberTemplates) {
  const Case cases[] = {
      {"#,##0", 1234567, "1,234,567"},
      {"#,##0", 0.4, "0"},
      {"0.00", 0.005, "0.01"},
      // Stored doubles are rounded as their 15 significant digits read.
      {"0.0", 2.0499999999999998, "2.1"},
      {"0.0", 0.15000000000000002, "0.2"},
      {"0", 2.4999999999999996, "3"},
      {"0.0", 9.96, "10.0"},
      {"0.00", 1e20 / 3, "33333333333333300000.00"},
      {"#,##0.0", 999999.95, "1,000,000.0"},
      {"0.00", 2.0 / 3, "0.67"},
      {"#.##", 5, "5."},
      {"#.##", 0.5, ".5"},
      {"00000", 42, "00042"},
      {"0", 123456, "123456"},
      {"(###) ###-####", 5551234567, "(555) 123-4567"},
      {"000\"-\"0000", 1234567, "123-4567"},
      {"#,##0,,", 1234567890, "1,235"},
      {"0.0,", 1500, "1.5"},
      {"0%", 0.256, "26%"},
      {"0.00%", -0.5, "-50.00%"},
      {"0.0\"%\"", 12.3, "12.3%"},
      {"0.0\\%", 12.3, "12.3%"},
      {"#,##0.00 [$\xE2\x82\xAC-407]", 1234.5, "1,234.50 \xE2\x82\xAC"},
      {"[$\xE2\x82\xAC-407] #,##0", 7, "\xE2\x82\xAC 7"},
      {"0\\ \\k\\g", 5, "5 kg"},
      {"0\\m", 5, "5m"},
      {"0\" m/s\"", 5, "5 m/s"},
      {"\"$\"#,##0", -5, "-$5"},
      {"0.00E+00", 12345, "1.23E+04"},
      {"0.00E+00", 0.00012, "1.20E-04"},
      {"0.0E+0", 9.99, "1.0E+1"},
      {"##0.0E+0", 12345, "12.3E+3"},
      {"0.00E-00", 12345, "1.23E04"},
      {"0.00E+00", 0, "0.00E+00"},
      {"# ?/?", 1.75, "1 3/4"},
      {"# ?/?", 0.5, " 1/2"},
      {"# ?/?", 2, "2    "},
      {"# ?/?", 0.3333, " 1/3"},
      {"# ?\?/?\?", 3.14159, "3 14/99"},
      {"# ?\?\?/?\?\?", 3.14159, "3  16/113"},
      {"?/?", 1.75, "7/4"},
      {"?/4", 0.5, "2/4"},
      {"# ?/8", 2.25, "2 2/8"},
      {"0.00", 1e20, "100000000000000000000.00"},
      {"0", std::nan(""), "#NUM!"},
  };
  // EXPECT lets the loop go on, so one run reports every row that differs, each with its code and
  // value.
  for (const Case& c : cases) EXPECT_EQ(Number(c.code, c.value), c.text) << c.code << " " << c.value;
}

// The sign depends on how a section was chosen. The second section of "0;(0)" writes -3 as "(3)",
// because the section itself marks the negative. "[<100]0" also admits positive numbers, so -5
// keeps its minus, while "[<0]" admits only negatives and drops it.
TEST_F(FormatTest, SectionsAndConditions) {
  // An empty section writes nothing, but an empty code writes the number as General. "_x" leaves a
  // blank and "* " writes nothing unmeasured, so the accounting code gives " - " for 0: blank,
  // dash, blank.
  const Case cases[] = {
      {"0;-0;\"-\"", 0, "-"},
      {"0;-0;\"-\"", -3, "-3"},
      {"0;(0)", -3, "(3)"},
      {"0;(0)", 0, "0"},
      {"0;-0;;@", 0, ""},
      {";;;", 5, ""},
      {"0;", -5, ""},
      {"[<100]0;0.0", 100, "100.0"},
      {"[<100]0;0.0", -5, "-5"},
      {"[<0]\"neg \"0;0", -5, "neg 5"},
      {"[>=1000]#,##0,\"K\";0", 12345, "12K"},
      {"[Red]0.0", 2, "2.0"},
      {"General", 0.1, "0.1"},
      {"general", -5, "-5"},
      {"[Blue]General", 1.0 / 3, "0.333333333"},
      {"General_)", 12, "12 "},
      {"General\" kg\"", 12, "12 kg"},
      {"General", 1234567890123, "1.23457E+12"},
      {"General", 1e-12, "1E-12"},
      {"\"-\"??", 0, "-  "},
      {"_-* #,##0_-;-* #,##0_-;_-* \"-\"_-;_-@_-", 0, " - "},
      {"_-* #,##0_-;-* #,##0_-;_-* \"-\"_-;_-@_-", -1234, "-1,234 "},
      {"", 42, "42"},
      {"@", 42, "42"},
      {"\"zero\"", 42, "zero"},
  };
  for (const Case& c : cases) EXPECT_EQ(Number(c.code, c.value), c.text) << c.code << " " << c.value;
}

TEST_F(FormatTest, SectionKindsAndColours) {
  EXPECT_EQ(FileFormat("0.00;-0.00;\"zero\"")->SectionCount(), 3);
  EXPECT_EQ(FileFormat(";;;")->SectionCount(), 4);
  // An empty code has no section at all, although ";;;" counts four empty ones.
  EXPECT_EQ(FileFormat("")->SectionCount(), 0);
  EXPECT_TRUE(FileFormat("DD/MM/YYYY")->IsDateTime());
  EXPECT_FALSE(FileFormat("General_)")->IsDateTime());
  EXPECT_FALSE(FileFormat("0.00E+00")->IsDateTime());
  // A lower-case exponent is still scientific, not an era letter.
  EXPECT_FALSE(FileFormat("0.00e+00")->IsDateTime());
  EXPECT_FALSE(FileFormat("0.0e-0")->IsDateTime());
  // Red sits in the low byte of the colour value. -1 in the next check means that the section
  // names no colour, since colour names are matched by case.
  EXPECT_EQ(FileFormat("[Red]0")->Section(0)->Colour(), 0x0000FF);
  EXPECT_EQ(FileFormat("[RED]0")->Section(0)->Colour(), -1);
  // The locale digits are read as decimal: 411 here, not 0x411.
  EXPECT_EQ(FileFormat("[$-411]ggge\"\xE5\xB9\xB4\"")->Section(0)->CountryCode(), 411);
  // Only a section with "@", or the fourth, serves text.
  EXPECT_EQ(Text("0;-0;\"-\"", "abc"), "abc");
  EXPECT_EQ(Text("0;-0;0;\"<\"@\">\"", "abc"), "<abc>");
  // An empty fourth section hides text, whereas a code with no section for text shows it
  // unchanged.
  EXPECT_EQ(Text(";;;", "abc"), "");
  EXPECT_EQ(Text("0;-0;0;\"fixed\"", "abc"), "fixed");
  EXPECT_EQ(Text("\"Name: \"@", "Ann"), "Name: Ann");
  // With more than one text section, the last one writes a text cell.
  EXPECT_EQ(Text("\"a\"@;\"b\"@", "x"), "bx");
  EXPECT_EQ(Text("0;\"<\"@;\"[\"@\"]\"", "x"), "[x]");
}

// "m" is a month or a minute depending on its neighbours: "mm-dd" against "mm:ss". Times are cut,
// not rounded: 0.99999 of a day is 86399.136 seconds and shows 23:59:59. Serial 60 is the 29
// February 1900 of the 1900 date system, so 61 is 1 March.
TEST_F(FormatTest, DatesAndTimes) {
  // A bare "/" is the date separator and comes out as "-" unless the locale has another, while a
  // quoted or escaped "/" stays. Dates out of range give "#", infinity gives "#NUM!". The era text
  // is split into two literals because a hex escape would otherwise take in the digit 2.
  const Case cases[] = {
      {"yyyy-mm-dd", 45000, "2023-03-15"},
      {"DD/MM/YYYY", 45000, "15-03-2023"},
      // A code naming its locale writes that locale's date separator.
      {"[$-409]m/d/yy", 45000, "3/15/23"},
      {"[$-412]yyyy/mm/dd", 45000, "2023-03-15"},
      {"[$-F800]dddd, mmmm dd, yyyy", 45000, "Wednesday, March 15, 2023"},
      {"yyyy\"/\"mm", 45000, "2023/03"},
      {"yyyy\\/mm\\/dd", 45000, "2023/03/15"},
      {"d-mmm-yy", 59, "28-Feb-00"},
      {"yyyy-mm-dd", 60, "1900-02-29"},
      {"yyyy-mm-dd", 61, "1900-03-01"},
      {"yyyy-mm-dd", 0, "1900-01-00"},
      {"dddd, mmmm d", 45000, "Wednesday, March 15"},
      {"ddd mmmmm", 45000, "Wed M"},
      {"h:mm", 0.75, "18:00"},
      {"h:mm AM/PM", 0.75, "6:00 PM"},
      {"h:mm a/p", 0.25, "6:00 a"},
      {"hh:mm:ss", 0.99999, "23:59:59"},
      {"mm:ss", 1.0 / 1440 * 2.5, "02:30"},
      {"mm-dd", 45000, "03-15"},
      {"[h]:mm", 1.5, "36:00"},
      {"[mm]:ss", 0.5 / 24, "30:00"},
      {"[mm]:ss", 5.0 / 1440, "05:00"},
      {"[m]:ss", 5.0 / 1440, "5:00"},
      {"[hh]:mm", 0.25, "06:00"},
      {"[h]:mm", 0.25, "6:00"},
      {"[ss]", 7.0 / 86400, "07"},
      {"h:mm:ss.00", 0.5 + 1.25 / 86400, "12:00:01.25"},
      {"ss.0", 0.7 / 86400, "00.7"},
      {"h:mm:ss", 1 - 1e-12, "23:59:59"},
      {"yyyy-mm-dd", 2958465, "9999-12-31"},
      {"yyyy-mm-dd", 2958466, "#"},
      {"yyyy-mm-dd", -1, "#"},
      {"yyyy-mm-dd", HUGE_VAL, "#NUM!"},
      {"[$-411]ge", 32874, "H2"},
      {"[$-411]ggge", 32874,
       "\xE5\xB9\xB3\xE6\x88\x90"
       "2"},
      {"ggg", 32874, ""},
      {"bbbb", 45000, "2566"},
  };
  for (const Case& c : cases) EXPECT_EQ(Number(c.code, c.value), c.text) << c.code << " " << c.value;
  // The 1904 system starts 1462 days later, which moves 2023-03-15 to 2027-03-16. Elapsed hours do
  // not depend on the start day.
  EXPECT_EQ(Number("yyyy-mm-dd", 45000, true), "2027-03-16");
  EXPECT_EQ(Number("yyyy-mm-dd", 0, true), "1904-01-01");
  EXPECT_EQ(Number("[h]:mm", 1.5, true), "36:00");
}

TEST_F(FormatTest, MeasuredCells) {
  // Room for five characters of width 1.
  EXPECT_EQ(Number("0", 1234567, false, 5), "#####");
  EXPECT_EQ(Number("0", 123, false, 5), "123");
  // General shortens a number before giving up: "1.2E+06" needs seven characters, so five leave
  // "1E+06". With room for three, nothing fits and the cell fills with "#".
  EXPECT_EQ(Number("General", 1234567, false, 5), "1E+06");
  EXPECT_EQ(Number("General", 1234567, false, 3), "###");
  EXPECT_EQ(Number("General", 3.14159265, false, 5), "3.142");
  EXPECT_EQ(Number("General", 3.14159265, false, 8), "3.141593");
  // The character after "*" is repeated over the room that is left: five less the two digits makes
  // three blanks.
  EXPECT_EQ(Number("* 0", 42, false, 5), "   42");
  EXPECT_EQ(Number("0*-", 42, false, 5), "42---");
  EXPECT_EQ(Number("\"$\"* #,##0", 7, false, 5), "$   7");
  EXPECT_EQ(Text("@*.", "ab"), "ab");  // not measuring: no fill
}

TEST_F(FormatTest, BooleansErrorsAndHelpers) {
  int err = 0;
  fmt_->Close();
  EXPECT_EQ(fmt_->MakeString(nullptr, CellValue::Bool(true), &err), 1);
  EXPECT_EQ(Utf8(fmt_->Units()), "TRUE");
  // MakeString replaces the previous text, so no Close is needed between these calls. AddDate, Add
  // and AddTime below append instead, and Close has to empty the text first.
  fmt_->MakeString(nullptr, CellValue::Error(0x07), &err);
  EXPECT_EQ(Utf8(fmt_->Units()), "#DIV/0!");
  EXPECT_EQ(fmt_->MakeString(nullptr, CellValue{}, &err), 0);
  EXPECT_EQ(fmt_->Length(), 0);

  // Column names count in base 26 without a zero digit: 26 one-letter names, then 676 of two
  // letters, so 702 is the first with three.
  const std::pair<int, const char*> columns[] = {{0, "A"},   {25, "Z"},   {26, "AA"},  {51, "AZ"},
                                                 {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
  for (auto [column, name] : columns) {
    fmt_->MakeColumnHeaderString(column, &err);
    EXPECT_EQ(Utf8(fmt_->Units()), name) << column;
  }

  // ValueString keeps up to 15 significant digits, more than a General cell shows: compare one
  // third here with "0.333333333" in SectionsAndConditions.
  const std::pair<double, const char*> values[] = {{1.0 / 3, "0.33333333333333"},
                                                   {-2.5, "-2.5"},
                                                   {0, "0"},
                                                   {123456789012345678901.0, "1.23456789012346E+20"},
                                                   {1e-25, "1E-25"},
                                                   {1234567.125, "1234567.125"}};
  for (auto [x, text] : values) {
    fmt_->ValueString(x, &err);
    EXPECT_EQ(Utf8(fmt_->Units()), text) << x;
  }

  _DateTime clock;
  // Hour 0 must read as 12 AM on the twelve-hour clock.
  clock.year = 2024, clock.month = 2, clock.day = 9, clock.hour = 0, clock.minute = 5;
  fmt_->Close();
  fmt_->AddDate(clock, &err);
  fmt_->Add(' ', &err);
  fmt_->AddTime(clock, &err);
  EXPECT_EQ(Utf8(fmt_->Units()), "2024-02-09 12:05 AM");

  const auto code = Utf16("0.0;(0.0)");
  // Takes the code directly, without a format object. 2.25 rounds half up to 2.3, and the second
  // section supplies brackets in place of the sign.
  fmt_->FormatString(-2.25, code, &err);
  EXPECT_EQ(Utf8(fmt_->Units()), "(2.3)");
  EXPECT_EQ(err, 0);
}

TEST_F(FormatTest, BuiltinFormatsAndLocale) {
  int err = 0;
  auto list = _X_NUM_FMT_LIST::New(nullptr, &err);
  BuildDefaultNum(list.get(), &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(list->Count(), 58);
  EXPECT_EQ(list->Find(0), nullptr);  // cells without a format are General
  const std::tuple<int, double, const char*> cases[] = {
      {3, 1234.5, "1,235"},   {10, 0.1234, "12.34%"},
      {12, 1.5, "1 1/2"},     {14, 45000, "2023-03-15"},
      {18, 0.75, "6:00 PM"},  {22, 45000.5, "2023-03-15 12:00"},
      {38, -5, "-5"},         {46, 1.25, "30:00:00"},
      {48, 12345, "12.3E+3"}, {34, 45000, "23/03/15"},
      {49, 5, "5"},
  };
  for (auto [id, x, text] : cases) {
    fmt_->Close();
    fmt_->MakeString(list->Find(id), CellValue::Number(x), &err);
    EXPECT_EQ(Utf8(fmt_->Units()), text) << id;
  }
  // The colour belongs to the section used by the last MakeString call, here the one for negative
  // numbers.
  fmt_->MakeString(list->Find(6), CellValue::Number(-5), &err);
  EXPECT_EQ(fmt_->Colour(), 0x0000FF);

  // Changes the formats inside the same list, so each format is looked up again after an update.
  UpdateLocale(list.get(), kLocaleOther, &err);
  fmt_->MakeString(list->Find(31), CellValue::Number(45000), &err);
  EXPECT_EQ(Utf8(fmt_->Units()), "03-15-2023");
  UpdateLocale(list.get(), kLocaleKorean, &err);
  fmt_->MakeString(list->Find(31), CellValue::Number(45000), &err);
  EXPECT_EQ(Utf8(fmt_->Units()), "2023\xEB\x85\x84 03\xEC\x9B\x94 15\xEC\x9D\xBC");
  const auto host = Utf16("dd/mm/yyyy");  // as the host gives it: "/" is literal
  // Replaces only entry 14. The slashes survive here, whereas "DD/MM/YYYY" sent through
  // MakeFormatString in DatesAndTimes gives "15-03-2023".
  UpdateNumFormat(list.get(), 14, host, &err);
  fmt_->MakeString(list->Find(14), CellValue::Number(45000), &err);
  EXPECT_EQ(Utf8(fmt_->Units()), "15/03/2023");
  EXPECT_EQ(err, 0);
}

TEST_F(FormatTest, LongCodesAndDamagedCodes) {
  // Hundreds of placeholders, unclosed quotes and brackets: no fault, a bounded text.
  std::string many = "0." + std::string(600, '0');
  // "1." and 600 decimals make 602 characters, so no placeholder is dropped.
  EXPECT_EQ(Number(many, 1.5).size(), 602u);
  const char* damaged[] = {"\"abc", "[Red", "0.0[", "\\", "*",      "_",
                           "[$",    "[>",   "E+",   "?/", "#\x01#", ";;;;;;;;"};
  for (const char* code : damaged) {
    // The texts are not compared, but both helpers still expect err to be 0: a damaged code has to
    // parse and format without reporting an error.
    Number(code, 12.5);
    Text(code, "x");
  }
  EXPECT_EQ(Number("0\"abc", 5), "5abc");
}

}  // namespace
}  // namespace zq
