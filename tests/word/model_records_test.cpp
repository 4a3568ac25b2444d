// Word model: the shared small records and their tables.
#include <gtest/gtest.h>

#include "word/model/records.h"

namespace zq {
namespace {

TEST(WordRecords, NilBorderDrawsNothing) {
  int err = ERR_OK;
  // The type decides, not the stored width: a nil border still holds 255 in dptLineWidth, yet
  // LineWidth answers 0.
  Ref<_W_BRC> nil = _W_BRC::New(nullptr, &err);
  nil->brcType = _W_BRC::kTypeNil;
  nil->dptLineWidth = 255;
  EXPECT_TRUE(nil->IsNone());
  EXPECT_EQ(nil->LineWidth(), 0);

  Ref<_W_BRC> single = _W_BRC::New(nullptr, &err);
  single->brcType = 1;
  single->dptLineWidth = 4;
  EXPECT_FALSE(single->IsNone());
  EXPECT_EQ(single->LineWidth(), 4);
}

TEST(WordRecords, BorderTableReusesEqualRecords) {
  int err = ERR_OK;
  Owned<_ARRAY_HASH_LIST> table = _ARRAY_HASH_LIST::New(nullptr, &err);
  Ref<_W_BRC> a = _W_BRC::New(nullptr, &err);
  a->brcType = 1;
  Ref<_W_BRC> b = a->Clone(&err);
  Ref<_W_BRC> c = a->Clone(&err);
  c->cv = 0xFF;
  // Indexes count from 1 in order of first appearance. The clone b equals a and gets index 1 back,
  // while c differs only in cv and becomes entry 2.
  const int ia = table->AddItem(a.get(), &err);
  EXPECT_EQ(ia, 1);
  EXPECT_EQ(table->AddItem(b.get(), &err), ia);
  EXPECT_EQ(table->AddItem(c.get(), &err), 2);
}

TEST(WordRecords, ShadingPercentages) {
  int err = ERR_OK;
  Ref<_W_SHD> shd = _W_SHD::New(nullptr, &err);
  struct Case {
    uint16_t ipat;
    bool percent;
    int tenths;
  };
  // The cases sit on both sides of each edge of the two percentage ranges, 2 to 13 and 35 to 62.
  // Results are in tenths of a percent, so pattern 35 gives 25, which is 2.5%.
  for (Case c : {Case{1, false, 0}, Case{2, true, 50}, Case{13, true, 900}, Case{14, false, 0},
                 Case{34, false, 0}, Case{35, true, 25}, Case{62, true, 970}, Case{63, false, 0}}) {
    shd->ipat = c.ipat;
    EXPECT_EQ(shd->IsPercent(), c.percent) << c.ipat;
    EXPECT_EQ(shd->Percent(), c.tenths) << c.ipat;
  }
}

TEST(WordRecords, CellDescriptorWidthPolicy) {
  int err = ERR_OK;
  Ref<_W_TC> tc = _W_TC::New(nullptr, &err);
  EXPECT_EQ(tc->GetCharWidthAlgorism(), 1);
  tc->f.fVertical = 1;
  EXPECT_EQ(tc->GetCharWidthAlgorism(), 2);
  tc->f.fRotateFont = 1;
  EXPECT_EQ(tc->GetCharWidthAlgorism(), 5);
  tc->f.textFlow = 4;  // a stated direction wins over the flags
  EXPECT_EQ(tc->GetCharWidthAlgorism(), 1);
  EXPECT_FALSE(tc->IsVertical());
  // A direction of 9 also keeps the flags out: fVertical and fRotateFont are still set here, but
  // the answer stays 1.
  tc->f.textFlow = 9;
  EXPECT_EQ(tc->GetCharWidthAlgorism(), 1);

  Ref<_W_TC> copy = tc->Clone(&err);
  EXPECT_EQ(copy->Compare(tc.get()), 0);
  copy->f.brcTop = 3;
  EXPECT_NE(copy->Compare(tc.get()), 0);
}

}  // namespace
}  // namespace zq
