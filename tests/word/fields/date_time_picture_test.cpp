/*
 * Feeds date and time pictures and a CalendarTime to MakeDateTimeString and compares the text it
 * makes. Most of it is one table run through Write, with the date fixed at Tuesday 5 March 2024
 * and only the clock changing. The rest covers the elapsed-time tokens, a month that has no name,
 * and memory running out at one allocation after another.
 */
#include "word/fields/date_time_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "base/platform/memory.h"

namespace zq {
namespace {

// The span only views the characters of `picture`, so the string has to outlive the call. A null
// result comes back as "<null>", which makes the comparison fail with readable text instead of
// dereferencing null.
std::u16string Write(const std::u16string& picture, const CalendarTime& t) {
  int err = ERR_OK;
  std::span<const uint16_t> p(reinterpret_cast<const uint16_t*>(picture.data()), picture.size());
  Owned<_TEXT_STR> text = MakeDateTimeString(nullptr, p, t, &err);
  EXPECT_EQ(err, ERR_OK);
  if (!text) return u"<null>";
  std::u16string out;
  for (int i = 0; i < text->Length(); ++i) out += static_cast<char16_t>(text->GetAt(i));
  return out;
}

// Tuesday 5 March 2024.
CalendarTime At(int hour, int minute, int second = 0) { return {2024, 3, 5, 2, hour, minute, second}; }

TEST(DateTimePicture, WritesDateAndTimeTokens) {
  struct Case {
    const char16_t* picture;
    int hour, minute;
    const char16_t* expected;
  };
  // An AM/PM token anywhere in the picture, even ahead of the hour, puts h on the 12-hour clock:
  // 0:05 gives 12:05 and 13:05 gives 1:05, while h alone keeps 13. The marker is written in
  // capitals even for am/pm. AMPM and aaa give Korean names, and D, Y and S in capitals are copied
  // as plain text.
  const Case cases[] = {
      {u"d MMMM yyyy", 9, 0, u"5 March 2024"},
      {u"dd.MM.yy", 9, 0, u"05.03.24"},
      {u"dddd, MMM d", 9, 0, u"Tuesday, Mar 5"},
      {u"MMMMM ddd", 9, 0, u"M Tue"},
      {u"h:mm AM/PM", 0, 5, u"12:05 AM"},
      {u"h:mm am/pm", 13, 5, u"1:05 PM"},
      {u"hh:mm A/P", 13, 5, u"01:05 P"},
      {u"h:mm", 13, 5, u"13:05"},
      // H counts the whole day, with or without an AM/PM token.
      {u"HH:mm", 13, 5, u"13:05"},
      {u"H:mm", 9, 5, u"9:05"},
      {u"HH:mm AM/PM", 13, 5, u"13:05 PM"},
      {u"yyyy'\u5E74'M'\u6708'd'\u65E5'", 9, 0,
       u"2024\u5E74"
       u"3\u6708"
       u"5\u65E5"},
      {u"'only text'", 9, 0, u"only text"},
      {u"'unclosed", 9, 0, u"unclosed"},
      {u"AMPM h:mm", 13, 5, u"\uC624\uD6C4 1:05"},
      {u"aaa", 9, 0, u"\uD654"},
      {u"D-Y-S", 9, 0, u"D-Y-S"},
      {u"yyyy-MM-dd HH:mm:ss", 7, 8, u"2024-03-05 07:08:09"},
      {u"", 9, 0, u""},
  };
  for (const Case& c : cases) {
    // The seconds are 9 in every row, which is where the 09 of the "ss" row comes from.
    CalendarTime t = At(c.hour, c.minute, 9);
    EXPECT_EQ(Write(c.picture, t), c.expected)
        << std::string(c.picture, c.picture + std::char_traits<char16_t>::length(c.picture)).c_str();
  }
}

TEST(DateTimePicture, ElapsedTimeCountsFromTheSerialDay) {
  // Whole days since the serial origin count as 24 hours each, plus 1 for 1:02. The minutes follow
  // as hours * 60 + 2, so the total keeps growing instead of wrapping at 24 or 60.
  const int64_t hours = SerialDay(2024, 3, 5) * 24 + 1;
  const std::u16string expected = [&] {
    std::string s = std::to_string(hours) + ":02";
    return std::u16string(s.begin(), s.end());
  }();
  EXPECT_EQ(Write(u"[h]:mm", At(1, 2)), expected);
  const std::string minutes = std::to_string(hours * 60 + 2);
  EXPECT_EQ(Write(u"[mm]", At(1, 2)), std::u16string(minutes.begin(), minutes.end()));
}

TEST(DateTimePicture, NameOutsideTheCalendarFails) {
  int err = ERR_OK;
  const std::u16string picture = u"MMMM";
  std::span<const uint16_t> p(reinterpret_cast<const uint16_t*>(picture.data()), picture.size());
  CalendarTime t = At(0, 0);
  // Months run from 1 to 12, so MMMM finds no name for 13. The call must answer null together with
  // ERR_FAILED, not partial text.
  t.month = 13;
  EXPECT_FALSE(MakeDateTimeString(nullptr, p, t, &err));
  EXPECT_EQ(err, ERR_FAILED);
}

TEST(DateTimePicture, RunsOutOfMemoryCleanly) {
  const std::u16string picture = u"dddd d MMMM yyyy 'at' h:mm:ss AM/PM";
  std::span<const uint16_t> p(reinterpret_cast<const uint16_t*>(picture.data()), picture.size());
  // Each round lets the failure come one allocation later, until a round completes. Every round
  // before that must report ERR_NO_MEMORY and hand back no text.
  for (int n = 1; n < 200; ++n) {
    int err = ERR_OK;
    testing::FailAllocationAfter(n);
    Owned<_TEXT_STR> text = MakeDateTimeString(nullptr, p, At(9, 0), &err);
    testing::FailAllocationAfter(0);
    if (err == ERR_OK) {
      ASSERT_TRUE(text);
      break;
    }
    EXPECT_EQ(err, ERR_NO_MEMORY);
    EXPECT_FALSE(text);
  }
}

}  // namespace
}  // namespace zq
