/*
 * Feeds hand-built font records and UTF-16 names to a font list and checks what is stored, what is
 * refused and which status comes back. One list and one entry serve the whole test, so later
 * checks rest on the name that earlier calls left.
 */
#include "present/text/fonts.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq {
namespace {

std::vector<uint8_t> FontRecord(const char* name, int charset) {
  std::vector<uint8_t> rec(68, 0);
  // Writes only even bytes, so each character's high byte stays 0. A name of 32 fills bytes 0 to
  // 62 and leaves no zero unit before byte 64.
  for (int i = 0; name[i] && i < 32; ++i) rec[2 * i] = static_cast<uint8_t>(name[i]);
  rec[64] = static_cast<uint8_t>(charset);
  rec[67] = 0x22;
  return rec;
}

TEST(PresentFonts, RecordsByIdAndBadLengths) {
  int err = 0;
  auto list = _PPT_FontEntityList::New(nullptr, &err);
  _PPT_FontEntity* arial = list->NewFontEntity(2, FontRecord("Arial", 0), &err);
  ASSERT_TRUE(arial);
  EXPECT_EQ(list->Find(2), arial);
  EXPECT_EQ(list->Find(0), nullptr);
  EXPECT_EQ(list->Find(-1), nullptr);
  ASSERT_TRUE(arial->Facename());
  EXPECT_EQ(arial->Facename()->Length(), 5);
  EXPECT_EQ(arial->Facename()->GetAt(4), 'l');
  EXPECT_EQ(arial->pitch_family, 0x22);

  // A name of all 32 characters has no terminator inside the record.
  std::vector<uint8_t> full = FontRecord("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 1);
  _PPT_FontEntity* longest = list->NewFontEntity(2, full, &err);
  ASSERT_TRUE(longest);
  EXPECT_EQ(longest->Facename()->Length(), 32);
  // The entry under id 2 is now the new one, so `arial` is not used again.
  EXPECT_EQ(list->Find(2), longest);  // replaced

  for (size_t n : {67u, 69u, 0u}) {
    err = 0;
    std::vector<uint8_t> bad(n, 'a');
    EXPECT_EQ(list->NewFontEntity(3, bad, &err), nullptr);
    EXPECT_EQ(err, ERR_CORRUPT);
  }
  err = 0;
  // The record is well formed, so the refusal comes from the id, one past the 16-bit range.
  EXPECT_EQ(list->NewFontEntity(0x10000, FontRecord("X", 0), &err), nullptr);
  EXPECT_EQ(err, ERR_CORRUPT);

  err = 0;
  longest->SetFacename(nullptr, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  EXPECT_EQ(longest->Facename()->Length(), 32);

  // From UTF-16 units: a given length, or up to the first 0 within 64 units.
  const uint16_t face[] = {'A', 'r', 'i', 0, 'x'};
  std::vector<uint16_t> unended(80, 'w');
  struct Case {
    const uint16_t* text;
    int length, status, kept;
  } cases[] = {{face, -1, 0, 3},
               {face, 2, 0, 2},
               {unended.data(), -1, 0, 64},
               {face, 0, ERR_BAD_ARGUMENT, 64},
               {nullptr, -1, ERR_BAD_ARGUMENT, 64}};
  // Order matters: a refused call keeps the previous name, so the last two rows still expect the
  // 64 units set by the third.
  for (const Case& c : cases) {
    err = 0;
    longest->SetFacename(c.text, &err, c.length);
    EXPECT_EQ(err, c.status);
    EXPECT_EQ(longest->Facename()->Length(), c.kept);
  }
}

}  // namespace
}  // namespace zq
