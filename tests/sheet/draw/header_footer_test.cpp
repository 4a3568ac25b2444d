#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "base/numbers/date_time.h"
#include "sheet/draw/header_footer.h"
#include "sheet/model/workbook.h"
#include "sheet/viewer/xls_viewer.h"

namespace zq {
namespace {

std::span<const uint16_t> U(const std::u16string& s) {
  return {reinterpret_cast<const uint16_t*>(s.data()), s.size()};
}

struct Header {
  Header() {
    // Headers are parsed under the workbook's viewer, which registers their fonts.
    viewer = _XLS_VIEWER::New(nullptr, &err);
    book = viewer->Workbook();
    header = _XLS_HEADER::New(nullptr, &err);
    out = _XLS_FMT_STR::New(nullptr, &err);
  }
  /// The display text of one section of `code` on page 3 of 5 of sheet "Data".
  std::u16string Show(const std::u16string& code, int section = _XLS_HEADER::kCenter) {
    err = 0;
    header->Parse(book, U(code), &err);
    const _XLS_HEADER_ITEM* item = header->At(section);
    if (err || !item) return u"<none>";
    static const std::u16string sheet = u"Data", file = u"book.xls";
    HeaderFields fields;
    fields.sheet_name = U(sheet);
    fields.file_name = U(file);
    fields.page_number = 3;
    fields.page_count = 5;
    fields.now = book->OpeningClock();
    MakeHeaderString(*item, fields, out.get(), &text, &err);
    const std::span<const uint16_t> units = out->Units();
    return std::u16string(units.begin(), units.end());
  }
  int err = 0;
  Ref<_XLS_VIEWER> viewer;
  _X_WORKBOOK* book = nullptr;
  Owned<_XLS_HEADER> header;
  Owned<_XLS_FMT_STR> out;
  HeaderText text;
};

TEST(HeaderFooter, SectionsAndFields) {
  Header h;
  const struct {
    std::u16string code;
    int section;
    std::u16string shown;
  } cases[] = {
      {u"Page &P of &N", _XLS_HEADER::kCenter, u"Page 3 of 5"},
      {u"Plain", _XLS_HEADER::kCenter, u"Plain"},
      {u"&LLeft&RRight", _XLS_HEADER::kLeft, u"Left"},
      {u"&LLeft&RRight", _XLS_HEADER::kRight, u"Right"},
      {u"&LLeft&RRight", _XLS_HEADER::kCenter, u"<none>"},
      {u"&LA&LB", _XLS_HEADER::kLeft, u"<none>"},  // a section twice is corrupt
      {u"&C&A - &F", _XLS_HEADER::kCenter, u"Data - book.xls"},
      {u"&CR&&D &&L", _XLS_HEADER::kCenter, u"R&D &L"},
      // Bold toggles the font and writes no word of its own, with or without a partner.
      {u"&Bx&B", _XLS_HEADER::kCenter, u"x"},
      {u"&Bbold", _XLS_HEADER::kCenter, u"bold"},
      // Colours take their six digits along; control characters of the text are dropped.
      {u"&KFF0000red", _XLS_HEADER::kCenter, u"red"},
      {u"a\u0007b\u0010c", _XLS_HEADER::kCenter, u"abc"},
      {u"&\"Arial,Bold\"x", _XLS_HEADER::kCenter, u"x"},
      {u"&\"Arial,Bold", _XLS_HEADER::kCenter, u"<none>"},  // no closing quote
      {u"end&", _XLS_HEADER::kCenter, u"end"},
      {u"", _XLS_HEADER::kCenter, u"<none>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(h.Show(c.code, c.section), c.shown) << std::string(c.code.begin(), c.code.end());
  }
}

TEST(HeaderFooter, FontChangesBecomeRunsOfRegisteredFonts) {
  Header h;
  EXPECT_EQ(h.Show(u"ab&12&\"Arial,Bold\"cd&Bef"), u"abcdef");
  ASSERT_EQ(h.text.runs.Size(), 2);
  EXPECT_EQ(h.text.runs[0].pos, 2);
  EXPECT_EQ(h.text.runs[1].pos, 4);
  const _X_FONT* big = h.book->FindFont(h.text.runs[0].font);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->height, 240);
  EXPECT_TRUE(big->Bold());
  EXPECT_EQ(std::u16string(big->Name().begin(), big->Name().end()), u"Arial");
  const _X_FONT* plain = h.book->FindFont(h.text.runs[1].font);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->Bold());
  EXPECT_EQ(plain->height, 240);
  // Parsing the same header again (every page drawing does) registers no further fonts, also
  // after drawing has resolved the colours of the fonts it drew with.
  const int fonts = h.book->HighestFontId();
  const int ids[] = {h.text.runs[0].font, h.text.runs[1].font};
  for (int round = 0; round < 3; ++round) {
    for (int id : ids) h.book->FindFont(id)->Color(h.book->ColorTable(), 0);
    h.Show(u"ab&12&\"Arial,Bold\"cd&Bef");
    ASSERT_EQ(h.text.runs.Size(), 2);
    EXPECT_EQ(h.text.runs[0].font, ids[0]);
    EXPECT_EQ(h.text.runs[1].font, ids[1]);
  }
  EXPECT_EQ(h.book->HighestFontId(), fonts);
}

TEST(HeaderFooter, OnlyTheFirstPictureShows) {
  Header h;
  EXPECT_EQ(h.Show(u"&Ga&Gb"), u"\u0001ab");
  EXPECT_EQ(h.text.picture_pos, 0);
  EXPECT_TRUE(h.header->IsUseImage(_XLS_HEADER::kCenter));
  EXPECT_FALSE(h.header->IsUseImage(_XLS_HEADER::kLeft));
  EXPECT_EQ(h.Show(u"no picture"), u"no picture");
  EXPECT_EQ(h.text.picture_pos, -1);
}

/// Sets the process's time zone for one scope.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

// Date and time fields show the moment the workbook was opened, in either date system, so that
// pages drawn at different moments agree. The fields are the moment's own: in a zone whose clock
// has moved to summer time (which it has on 15 March 2023 in New York), 6 PM stays 6 PM.
TEST(HeaderFooter, DateAndTimeAreThoseOfTheOpening) {
  for (const char* zone : {"UTC0", "EST5EDT,M3.2.0,M11.1.0"}) {
    const TimeZone in_zone(zone);
    for (bool date1904 : {false, true}) {
      SCOPED_TRACE(std::string(zone) + (date1904 ? " 1904" : " 1900"));
      Header h;
      h.book->Set1904(date1904);
      h.book->SetOpeningTime(45000.75, &h.err);
      ASSERT_EQ(h.err, 0);
      ASSERT_TRUE(h.book->OpeningClock());
      EXPECT_EQ(h.Show(u"&D &T"), u"2023-03-15 06:00 PM");
      EXPECT_EQ(h.Show(u"&T"), u"06:00 PM");  // a second drawing shows the same moment
    }
  }
  Header unknown;
  unknown.book->SetOpeningTime(-1, &unknown.err);
  EXPECT_FALSE(unknown.book->OpeningClock());
  EXPECT_EQ(unknown.err, 0);
  EXPECT_EQ(unknown.Show(u"[&D]"), u"[]");
}

}  // namespace
}  // namespace zq
