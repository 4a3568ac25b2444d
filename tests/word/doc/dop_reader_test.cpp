// The document properties record: each part is taken only when the record reaches it.
#include "word/doc/dop_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq {
namespace {

/// A record of `size` bytes with a value in each part.
std::vector<uint8_t> Record(int size) {
  std::vector<uint8_t> bytes(size, 0);
  auto put16 = [&](int at, uint16_t v) {
    if (at + 2 > size) return;
    bytes[at] = v & 0xFF;
    bytes[at + 1] = v >> 8;
  };
  auto put32 = [&](int at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  if (size > 0) bytes[0] = 0x01 | 0x40;  // facing pages, footnotes at fpc 2, no widow control
  put16(8, 0x0FFF);                      // every early compatibility flag
  put32(84, 0x0010);                     // the next word keeps one of them, and the third
  put32(508, 0x0003);                    // the latest keeps the first two, and the third
  put16(10, 720);                        // half-inch tabs
  put16(54, 1 | 4 << 2);                 // endnotes at epc 1; format 4 for footnotes
  put32(38, 1234);                       // words
  put16(82, 0x8000);                     // gutter at the top
  put16(492, 9);                         // the later whole-word footnote format
  put32(484, 77);
  if (size > 500) bytes[500] = 3;  // last bullet level
  put16(550, 15);                  // default table style
  put32(560, 4000);
  return bytes;
}

TEST(DopReader, EachPartIsTakenWhenTheRecordReachesIt) {
  struct Case {
    int size;
    bool read;
    int nfcFtnRef, cDBCWithSubdocs, ilvlLastBullet, istdTableDflt, copts60;
  };
  for (const Case& c : {Case{87, false, 0, 0, 0, 0, 0}, Case{88, true, 4, 0, 0, 0, 0x0014},
                        Case{543, true, 9, 77, 0, 0, 0x0014}, Case{544, true, 9, 77, 3, 0, 0x0007},
                        Case{609, true, 9, 77, 3, 0, 0x0007}, Case{610, true, 9, 77, 3, 15, 0x0007}}) {
    int err = ERR_OK;
    Owned<_W_DOP> dop = _W_DOP::New(nullptr, &err);
    const std::vector<uint8_t> bytes = Record(c.size);
    EXPECT_EQ(WReadDop(bytes, dop.get()), c.read) << c.size;
    EXPECT_EQ(dop->nfcFtnRef, c.nfcFtnRef) << c.size;
    EXPECT_EQ(dop->cDBCWithSubdocs, c.cDBCWithSubdocs) << c.size;
    EXPECT_EQ(dop->ilvlLastBulletMain, c.ilvlLastBullet) << c.size;
    EXPECT_EQ(dop->istdTableDflt, c.istdTableDflt) << c.size;
    EXPECT_EQ(dop->cpMinRMText, c.istdTableDflt ? 4000 : 0) << c.size;
    EXPECT_EQ(dop->copts60, c.copts60) << c.size;
    if (!c.read) {
      EXPECT_EQ(dop->dxaTab, 800) << "a short record leaves the defaults";
      EXPECT_EQ(dop->fWidowControl, 1);
      EXPECT_EQ(dop->nfcEdnRef, 2) << "endnotes count i, ii, iii unless the record says otherwise";
      continue;
    }
    EXPECT_EQ(dop->fFacingPages, 1);
    EXPECT_EQ(dop->fWidowControl, 0);
    EXPECT_EQ(dop->fpc, 2);
    EXPECT_EQ(dop->dxaTab, 720);
    EXPECT_EQ(dop->epc, 1);
    EXPECT_EQ(dop->nfcFtnRef95, 4);
    EXPECT_EQ(dop->cWords, 1234);
    EXPECT_EQ(dop->fGutterAtTop, 1);
  }
}

}  // namespace
}  // namespace zq
