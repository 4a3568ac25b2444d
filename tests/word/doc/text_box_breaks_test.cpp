// The break tables of linked text boxes: CPs, records, and the piece a CP falls in.
#include "word/doc/text_box_breaks.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq {
namespace {

std::vector<uint8_t> Table(std::initializer_list<int32_t> cps, std::initializer_list<uint16_t> words) {
  std::vector<uint8_t> out;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  for (int32_t cp : cps) put(static_cast<uint32_t>(cp), 4);
  for (uint16_t w : words) put(w, 2);
  return out;
}

TEST(TextBoxBreaks, ReadsEachPieceAndFindsThePieceOfACp) {
  // Three pieces at 0, 10 and 25, ending at 40; the second ends its box with a page break.
  const std::vector<uint8_t> bytes =
      Table({0, 10, 25, 40}, {0, 0, 0x0000, 1, 3, 0x0100 | 0x0200 | 0x07, 2, 0, 0x1000});
  _W_PLCF_BKD table;
  int err = ERR_OK;
  table.Read(bytes, &err);
  ASSERT_EQ(err, ERR_OK);
  ASSERT_EQ(table.Count(), 3);
  EXPECT_EQ(table.CP(3), 40);
  EXPECT_EQ(table.CP(4), -1);
  const _W_BKD* second = table.Bkd(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->ipgd, 1);
  EXPECT_EQ(second->dcpDepend, 3);
  EXPECT_EQ(second->icol, 7);
  EXPECT_EQ(second->fNewPage, 1);
  EXPECT_EQ(second->fTextOverflow, 1);
  EXPECT_EQ(table.Bkd(2)->flag12, 1);
  EXPECT_EQ(table.Bkd(3), nullptr);

  struct Case {
    int cp, piece;
  };
  for (const Case& c : {Case{-5, 0}, Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{39, 2}, Case{40, -1}}) {
    EXPECT_EQ(table.Seek(c.cp), c.piece) << c.cp;
  }

  // A table too short for one piece, or cut inside one, keeps only whole pieces.
  table.Read(std::span<const uint8_t>(bytes.data(), 13), &err);
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(table.Seek(0), -1);
  table.Read(std::span<const uint8_t>(bytes.data(), 4 + 10 + 9), &err);
  EXPECT_EQ(table.Count(), 1) << "(length - 4) / 10 pieces";
}

}  // namespace
}  // namespace zq
