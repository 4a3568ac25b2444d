/*
 * Checks the numbers and dates that slide text generates: the string a numbering scheme makes of a
 * number, the counters kept per outline level, and dates expanded by a format. Text narrows a
 * returned string to plain bytes, while Expand calls the date routine twice, once to measure and
 * once to write.
 */
#include <gtest/gtest.h>

#include <string>

#include "present/text/numbering.h"

namespace zq {
namespace {

// A null string reads as empty. Each 16-bit character is cut to one byte, so this suits ASCII
// results only.
std::string Text(const Ref<_STRING>& s) {
  std::string out;
  for (int i = 0; s && i < s->Length(); ++i) out += static_cast<char>(s->GetAt(i));
  return out;
}

TEST(PptNumbers, SchemesWrapTheNumber) {
  // In scheme 0 number 28 lies two past the 26 letters, so the second letter is doubled: "bb.".
  // Scheme 99 gives bare digits, as 13 does.
  struct Case {
    int scheme, number;
    const char* text;
  } cases[] = {
      {3, 1, "1."},   {4, 3, "(iii)"}, {10, 2, "(B)"}, {0, 28, "bb."},
      {12, 7, "(7)"}, {13, 42, "42"},  {99, 5, "5"},
  };
  for (const Case& c : cases) {
    int err = 0;
    EXPECT_EQ(Text(PptNumberString(nullptr, c.scheme, c.number, &err)), c.text) << c.scheme;
    EXPECT_EQ(err, 0);
  }
  // Letters and roman numbers grow with the number: the text is measured before it is written.
  int err = 0;
  Ref<_STRING> big = PptNumberString(nullptr, 7, 32767, &err);
  ASSERT_EQ(err, 0);
  EXPECT_GT(big->Length(), 10);
  EXPECT_EQ(big->GetAt(big->Length() - 1), '.');
}

TEST(PptNumbers, CountersFollowLevels) {
  // Next only reports a number; Consume uses it up, so the same call then gives the following one.
  PptNumbering n;
  EXPECT_EQ(n.Next(0, 1), 1);
  n.Consume();
  EXPECT_EQ(n.Next(0, 1), 2);
  n.Consume();
  EXPECT_EQ(n.Next(1, 5), 5) << "a deeper level starts at its own start";
  n.Consume();
  EXPECT_EQ(n.Next(1, 5), 6);
  n.Consume();
  EXPECT_EQ(n.Next(0, 1), 3) << "the outer level goes on";
  n.Consume();
  // Going back to level 0 dropped the count of level 1, so this is 5 and not 7.
  EXPECT_EQ(n.Next(1, 5), 5) << "a new inner group starts again";
  EXPECT_EQ(n.Next(1, 5), 5) << "a number not shown is not used up";
  n.Restart();
  EXPECT_EQ(n.Next(0, 0), PptNumbering::kMinStart) << "starts are held in range";
  EXPECT_EQ(n.Next(3, 1 << 30), PptNumbering::kMaxStart);
}

std::u16string Expand(const PptDate& d, const PptDateFormat& f) {
  // The null call returns the length that sizes the buffer, so both calls must get the same date
  // and format.
  std::u16string out(static_cast<size_t>(PptExpandDate(d, f, nullptr)), u' ');
  PptExpandDate(d, f, reinterpret_cast<uint16_t*>(out.data()));
  return out;
}

TEST(PptDates, Formats) {
  // The fourth field is the weekday counted from Sunday as 1, so 3 prints as Tuesday.
  PptDate noon{2024, 5, 7, 3, 12, 5, 9};
  PptDate midnight{2024, 12, 31, 3, 0, 7, 30};
  struct Case {
    PptDate date;
    PptDateFormat format;
    const char16_t* text;
  } cases[] = {
      {noon, PptBinaryDateFormat(), u"2024-05-07"},
      {noon, PptOpenXmlDateFormat(-1, 10), u"5/7/2024"},
      {noon, PptOpenXmlDateFormat(-1, 11), u"Tuesday, May 07, 2024"},
      {noon, PptOpenXmlDateFormat(-1, 22), u"12:05:09 PM"},
      {midnight, PptOpenXmlDateFormat(-1, 21), u"12:07 AM"},
      {midnight, PptOpenXmlDateFormat(-1, 20), u"0:07:30"},
      {noon, PptOpenXmlDateFormat(1033, 13), u"2024년 5월 7일"},
      {noon, PptOpenXmlDateFormat(1033, 12), u"단기 4357년 5월 7일"},
      {noon, PptOpenXmlDateFormat(1033, 22), u"오후 12시 5분 9초"},
      {noon, PptOpenXmlDateFormat(-1, 99), u"2024-05-07"},
  };
  for (const Case& c : cases) EXPECT_TRUE(Expand(c.date, c.format) == c.text);
  int err = 0;
  Ref<_STRING> s = PptDateString(nullptr, noon, PptBinaryDateFormat(), &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(Text(s), "2024-05-07");
}

}  // namespace
}  // namespace zq
