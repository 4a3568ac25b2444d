// The property modifiers applied to model records, straight from modifier bytes.
#include <gtest/gtest.h>

#include "../model_fixture.h"
#include "support/doc_builder.h"
#include "word/doc/sprm.h"

namespace zq {
namespace {

using testing::Bytes;
using testing::Concat;
using testing::Sprm16;
using testing::Sprm32;
using testing::Sprm8;
using testing::SprmVar;

class SprmTest : public ::testing::Test {
 protected:
  void SetUp() override { doc_ = _W_DOCUMENT::New(nullptr, &source_, &err_); }

  /// A row of `n` cells 1000 twips wide.
  Ref<_W_TABLE_STYLE> Row(int n) {
    Bytes def = {static_cast<uint8_t>(n)};
    for (int i = 0; i <= n; ++i) {
      def.push_back(static_cast<uint8_t>((i * 1000) & 0xFF));
      def.push_back(static_cast<uint8_t>((i * 1000) >> 8));
    }
    Ref<_W_TABLE_STYLE> table = _W_TABLE_STYLE::New(nullptr, &err_);
    Apply(SprmVar(0xD608, def), table.get());
    return table;
  }
  void Apply(const Bytes& grpprl, _W_TABLE_STYLE* table, _W_PARA_STYLE* para = nullptr) {
    _W_SPRM::ParseParaAndTable(doc_.get(), grpprl, para, table, &err_);
    EXPECT_EQ(err_, ERR_OK);
  }
  const _W_TC* Tc(const _W_TABLE_STYLE* table, int i) const { return doc_->TcAt(table->TcAt(i)); }

  testing_support::DocSource source_;
  int err_ = ERR_OK;
  Owned<_W_DOCUMENT> doc_;
};

// A nil border draws nothing and does not fall back to the table's; a zero one is no border.
TEST_F(SprmTest, NilBordersDrawNothing) {
  const uint8_t nil8[8] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  const uint8_t nil4[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  const uint8_t line4[4] = {8, 1, 6, 0};
  for (int index : {_W_SPRM::AddBrc(doc_.get(), nil8, &err_), _W_SPRM::AddBrc80(doc_.get(), nil4, &err_)}) {
    const _W_BRC* brc = doc_->BrcAt(index);
    ASSERT_TRUE(brc);
    EXPECT_EQ(brc->brcType, _W_BRC::kTypeNil);
    EXPECT_EQ(brc->LineWidth(), 0);
    EXPECT_FALSE(doc_->IsBrcStyleNone(index));  // it removes the table's line
  }
  const _W_BRC* red = doc_->BrcAt(_W_SPRM::AddBrc80(doc_.get(), line4, &err_));
  ASSERT_TRUE(red);
  EXPECT_EQ(red->LineWidth(), 8);
  EXPECT_EQ(red->cv, 0x0000FF);  // palette 6 is red
  const uint8_t zero4[4] = {};
  EXPECT_EQ(_W_SPRM::AddBrc80(doc_.get(), zero4, &err_), 0);
}

// Cell modifiers act on [first, limit), with the fixes to the known faults of their decoders.
TEST_F(SprmTest, CellRangeModifiers) {
  {
    SCOPED_TRACE("merge: the first cell leads, the limit cell stays out");
    Ref<_W_TABLE_STYLE> t = Row(4);
    Apply(Bytes{0x24, 0x56, 1, 3}, t.get());
    EXPECT_EQ(Tc(t.get(), 0) ? Tc(t.get(), 0)->f.fMerged : 0, 0);
    EXPECT_EQ(Tc(t.get(), 1)->f.fFirstMerged, 1);
    EXPECT_EQ(Tc(t.get(), 1)->f.fMerged, 0);
    EXPECT_EQ(Tc(t.get(), 2)->f.fMerged, 1);
    EXPECT_EQ(Tc(t.get(), 3)->f.fMerged, 0);
  }
  {
    SCOPED_TRACE("column width sets widths, later boundaries follow");
    Ref<_W_TABLE_STYLE> t = Row(3);
    Apply(Bytes{0x23, 0x76, 0, 2, 0xF4, 0x01}, t.get());  // cells 0 and 1 become 500 wide
    EXPECT_EQ(t->DxaAt(1), 500);
    EXPECT_EQ(t->DxaAt(2), 1000);
    EXPECT_EQ(t->DxaAt(3), 2000);
  }
  {
    SCOPED_TRACE("insert at the end appends; delete stops before the limit");
    Ref<_W_TABLE_STYLE> t = Row(2);
    Apply(Bytes{0x21, 0x76, 2, 1, 0xE8, 0x03}, t.get());
    EXPECT_EQ(t->ItcMac(), 3);
    Apply(Bytes{0x22, 0x56, 0, 1}, t.get());
    EXPECT_EQ(t->ItcMac(), 2);
  }
  {
    SCOPED_TRACE("text flow flags are the word after the range");
    Ref<_W_TABLE_STYLE> t = Row(3);
    Apply(Bytes{0x29, 0x76, 1, 2, 0x05, 0x00}, t.get());
    EXPECT_EQ(Tc(t.get(), 1)->f.fVertical, 1);
    EXPECT_EQ(Tc(t.get(), 1)->f.fRotateFont, 1);
    EXPECT_FALSE(Tc(t.get(), 0) && Tc(t.get(), 0)->f.fVertical);
    EXPECT_FALSE(Tc(t.get(), 2) && Tc(t.get(), 2)->f.fVertical);
  }
  {
    SCOPED_TRACE("vertical merge: bit 0 merges, bit 1 begins the merge, other values change nothing");
    const struct {
      uint8_t how;
      int merge, restart;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {4, 0, 1}, {0xFF, 0, 1}};
    for (const auto& c : cases) {
      Ref<_W_TABLE_STYLE> t = Row(2);
      Apply(Bytes{0x2B, 0xD6, 2, 1, 2}, t.get());  // cell 1 begins a merge, unmerged
      Apply(Bytes{0x2B, 0xD6, 2, 1, c.how}, t.get());
      ASSERT_TRUE(Tc(t.get(), 1)) << int(c.how);
      EXPECT_EQ(Tc(t.get(), 1)->f.fVertMerge, c.merge) << int(c.how);
      EXPECT_EQ(Tc(t.get(), 1)->f.fVertRestart, c.restart) << int(c.how);
    }
  }
  {
    SCOPED_TRACE("equal descriptors made by different modifiers share one record");
    Ref<_W_TABLE_STYLE> t = Row(3);
    Apply(Bytes{0x2C, 0xD6, 3, 0, 1, 1}, t.get());  // cell 0 centred
    Apply(Bytes{0x2C, 0xD6, 3, 1, 2, 1}, t.get());  // cell 1 centred on its own
    ASSERT_NE(t->TcAt(0), 0);
    EXPECT_EQ(t->TcAt(1), t->TcAt(0));
    EXPECT_NE(t->TcAt(2), t->TcAt(0));
  }
}

// Shading and margins given to a range of cells: every cell of it, or every other one from its
// first; cells outside the range keep their own.
TEST_F(SprmTest, CellRangeShadingAndMargins) {
  const Bytes red = {0, 0, 0, 0, 0xFF, 0, 0, 0, 1, 0};  // solid, red background
  const Bytes blue = {0, 0, 0, 0, 0, 0, 0xFF, 0, 1, 0};
  Ref<_W_TABLE_STYLE> t = Row(5);
  Apply(Concat({SprmVar(0xD62D, Concat({Bytes{0, 2}, red})), SprmVar(0xD62E, Concat({Bytes{1, 5}, blue})),
                Bytes{0x27, 0x76, 4, 9, 0xC0, 0x04}}),  // a short form over the last cell, cut to the row
        t.get());
  const int r = t->ShdAt(0), b = t->ShdAt(1);
  EXPECT_GT(r, 0);
  EXPECT_GT(b, 0);
  EXPECT_NE(r, b);
  EXPECT_EQ(t->ShdAt(2), -1);  // skipped by the alternating form
  EXPECT_EQ(t->ShdAt(3), b);
  EXPECT_GT(t->ShdAt(4), 0);
  EXPECT_NE(t->ShdAt(4), b);

  Apply(SprmVar(0xD632, Bytes{1, 3, 0x0A, 3, 100, 0}), t.get());  // left and right of cells 1 and 2
  for (int i : {1, 2}) {
    ASSERT_TRUE(Tc(t.get(), i));
    EXPECT_EQ(Tc(t.get(), i)->f.marginLeft, 100);
    EXPECT_EQ(Tc(t.get(), i)->f.marginRight, 100);
    EXPECT_EQ(Tc(t.get(), i)->f.marginTop, -1);
  }
  EXPECT_FALSE(Tc(t.get(), 0) && Tc(t.get(), 0)->f.marginLeft != -1);
}

// Operands too short for their kind are skipped; a list that ends inside a modifier stops.
TEST_F(SprmTest, ShortOperandsAreSkipped) {
  Ref<_W_TABLE_STYLE> t = Row(2);
  Apply(Concat({SprmVar(0xD608, Bytes{5, 0, 0}),  // five cells, no boundaries
                SprmVar(0xD613, Bytes{1, 2, 3}),  // borders need 48 bytes
                SprmVar(0xD62F, Bytes{0, 2}),     // cell borders without a border
                Bytes{0x24, 0x56, 0}}),           // a merge cut off
        t.get());
  EXPECT_EQ(t->ItcMac(), 2);
  EXPECT_EQ(t->brcTop, 0);
}

// Tab changes: stops go within their tolerance, new ones are added in order.
TEST_F(SprmTest, TabChangesUseTheTolerance) {
  Ref<_W_PARA_STYLE> para = _W_PARA_STYLE::New(nullptr, &err_);
  for (int pos : {700, 1440, 3000}) para->AddTab(pos, 0, &err_);
  // Delete 1450 +/- 20 (takes 1440), add 2000.
  const Bytes op = {1, 0xAA, 0x05, 20, 0, 1, 0xD0, 0x07, 0x01};
  Apply(SprmVar(0xC615, op), nullptr, para.get());
  ASSERT_EQ(para->TabCount(), 3);
  EXPECT_EQ(para->TabPosAt(0), 700);
  EXPECT_EQ(para->TabPosAt(1), 2000);
  EXPECT_EQ(para->TabTypeAt(1), 1);
  EXPECT_EQ(para->TabPosAt(2), 3000);
}

// Line spacing leaves framing alone; a file's table depth is held to the limit.
TEST_F(SprmTest, ParagraphValuesStayInTheirPlace) {
  Ref<_W_PARA_STYLE> para = _W_PARA_STYLE::New(nullptr, &err_);
  Apply(Concat({Sprm32(0x6412, 0x00010168), Sprm8(0x2406, 1), Sprm32(0x6649, 0x7FFFFFFF)}), nullptr,
        para.get());
  EXPECT_EQ(para->dyaLine, 360);
  EXPECT_TRUE(para->Has(kPapMultLinespace));
  EXPECT_EQ(para->grfPos, 0);
  EXPECT_FALSE(para->IsAbsolute());
  EXPECT_EQ(para->itap, 64);
  Apply(Sprm32(0x6649, 0xFFFFFFFF), nullptr, para.get());
  EXPECT_EQ(para->itap, 0);
  // Nesting moves the left indent by its value, either way, and stays in range.
  Apply(Concat({Sprm16(0x845E, 720), Sprm16(0x465F, 360), Sprm16(0x4610, static_cast<uint16_t>(-100))}),
        nullptr, para.get());
  EXPECT_EQ(para->dxaLeft, 980);
  Apply(Concat({Sprm16(0x845E, 0x7F00), Sprm16(0x465F, 0x7F00)}), nullptr, para.get());
  EXPECT_EQ(para->dxaLeft, INT16_MAX);
}

// A position code of 3 leaves that anchor as it was, for frames and floating tables alike.
TEST_F(SprmTest, PositionCodesOfThreeChangeNothing) {
  const struct {
    uint8_t operand;
    int vert, horz;
  } cases[] = {
      {0x60, 2, 1},  // paragraph, page
      {0xF0, 1, 2},  // both unchanged
      {0x30, 1, 0},  // vertical unchanged, column
      {0xC0, 0, 2},  // margin, horizontal unchanged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operand);
    Ref<_W_PARA_STYLE> para = _W_PARA_STYLE::New(nullptr, &err_);
    para->pcVert = 1;
    para->pcHorz = 2;
    Ref<_W_TABLE_STYLE> table = _W_TABLE_STYLE::New(nullptr, &err_);
    table->pcVert = 1;
    table->pcHorz = 2;
    Apply(Sprm8(0x261B, c.operand), nullptr, para.get());
    Apply(Sprm8(0x360D, c.operand), table.get());
    EXPECT_EQ(para->pcVert, c.vert);
    EXPECT_EQ(para->pcHorz, c.horz);
    EXPECT_EQ(table->pcVert, c.vert);
    EXPECT_EQ(table->pcHorz, c.horz);
  }
}

// A floating table's modifiers are counted and its set positions marked.
TEST_F(SprmTest, TableModifiersAreCountedAndPositionsMarked) {
  Ref<_W_TABLE_STYLE> table = _W_TABLE_STYLE::New(nullptr, &err_);
  Apply(Concat({Sprm16(0x940E, 200), Sprm8(0x3404, 1)}), table.get());
  EXPECT_EQ(table->cModifiers, 2);
  EXPECT_EQ(table->grfPos, kPosDxaAbs);
  Apply(Sprm16(0x940F, 100), table.get());
  EXPECT_EQ(table->cModifiers, 3);
  EXPECT_EQ(table->grfPos, kPosDxaAbs | kPosDyaAbs);
}

// A revision date is kept in the document's date table, unpacked.
TEST_F(SprmTest, RevisionDatesAreUnpacked) {
  // 14:35 on Tuesday 9 March 2004: minutes, hours, day; month, years since 1900, weekday.
  const uint32_t packed = 35 | 14u << 6 | 9u << 11 | (3u | 104u << 4 | 2u << 13) << 16;
  Ref<_W_CHAR_STYLE> style = _W_CHAR_STYLE::New(nullptr, &err_);
  _W_SPRM::ParseCharStyle(doc_.get(), Sprm32(0x6805, packed), style.get(), nullptr, &err_);
  ASSERT_EQ(err_, ERR_OK);
  const _W_DTTM* date = doc_->DttmAt(style->dttmRMark);
  ASSERT_TRUE(date);
  EXPECT_EQ(date->minute, 35);
  EXPECT_EQ(date->hour, 14);
  EXPECT_EQ(date->day, 9);
  EXPECT_EQ(date->month, 3);
  EXPECT_EQ(date->year, 2004);
  EXPECT_EQ(date->weekday, 2);
}

// Character toggles and colours.
TEST_F(SprmTest, CharacterToggles) {
  // Only 0x80 and 0x81 look at the style; any other operand is the flag. Revision marks and
  // double strike take their operand as it stands.
  struct Case {
    uint16_t code;
    uint8_t operand;
    int8_t style, value;
  } cases[] = {
      {0x0835, 0, 1, 0},    {0x0835, 1, 0, 1},    {0x0835, 0x80, 1, 1},
      {0x0835, 0x81, 1, 0}, {0x0835, 2, 0, 1},    {0x0835, 0x7F, 0, 1},
      {0x0800, 0x81, 1, 1}, {0x0801, 0x80, 0, 1}, {0x2A53, 0x81, 1, 1},
  };
  for (const Case& c : cases) {
    Ref<_W_CHAR_STYLE> style = _W_CHAR_STYLE::New(nullptr, &err_);
    style->fBold = style->fRMarkDel = style->fRMarkIns = style->fDStrike = c.style;
    Ref<_W_CHAR_STYLE> props = style->CloneRecord(&err_);
    _W_SPRM::ParseCharStyle(doc_.get(), Sprm8(c.code, c.operand), props.get(), style.get(), &err_);
    const int8_t value = c.code == 0x0835   ? props->fBold
                         : c.code == 0x0800 ? props->fRMarkDel
                         : c.code == 0x0801 ? props->fRMarkIns
                                            : props->fDStrike;
    EXPECT_EQ(value, c.value) << std::hex << c.code << " " << int(c.operand);
  }
  Ref<_W_CHAR_STYLE> props = _W_CHAR_STYLE::New(nullptr, &err_);
  _W_SPRM::ParseCharStyle(doc_.get(), Concat({Sprm8(0x2A42, 2), Sprm32(0x6877, 0xFF000000)}), props.get(),
                          nullptr, &err_);
  EXPECT_EQ(props->cv, 0xFF0000);  // palette 2 is blue
  EXPECT_EQ(props->cvUl, kWordColorNotSet);
}

// Font sizes: absolute and relative forms, held to the sizes the format knows; the reset to
// defaults clears the toggles and the colour.
TEST_F(SprmTest, FontSizesAndReset) {
  struct Case {
    Bytes grpprl;
    int hps;
  } cases[] = {
      {Sprm16(0x4A43, 24), 24},
      {Sprm16(0x4A4D, 30), 30},
      {Concat({Sprm16(0x4A43, 24), Sprm8(0x2A44, static_cast<uint8_t>(-4))}), 20},
      {Concat({Sprm16(0x4A43, 24), SprmVar(0xCA4A, Bytes{0x10, 0x27})}), 3276},  // + 10000
      {Sprm16(0x4A43, 0), 20},                                                   // no size: kept
  };
  for (const Case& c : cases) {
    Ref<_W_CHAR_STYLE> props = _W_CHAR_STYLE::New(nullptr, &err_);
    _W_SPRM::ParseCharStyle(doc_.get(), c.grpprl, props.get(), nullptr, &err_);
    EXPECT_EQ(props->hps, c.hps);
  }
  Ref<_W_CHAR_STYLE> props = _W_CHAR_STYLE::New(nullptr, &err_);
  _W_SPRM::ParseCharStyle(doc_.get(),
                          Concat({Sprm8(0x0835, 1), Sprm8(0x2A3E, 1), Sprm8(0x2A42, 6), Sprm8(0x2A32, 0)}),
                          props.get(), nullptr, &err_);
  EXPECT_EQ(props->fBold, 0);
  EXPECT_EQ(props->kul, 0);
  EXPECT_EQ(props->ico, 0);
  EXPECT_EQ(props->cv, kWordColorNotSet);
}

// A list paragraph that names a list but no level shows the first level's number.
TEST_F(SprmTest, ListWithoutLevelIsOnTheFirst) {
  Ref<_W_PARA_STYLE> para = _W_PARA_STYLE::New(nullptr, &err_);
  ASSERT_EQ(para->ilvl, 255);
  Apply(Sprm16(0x460B, 3), nullptr, para.get());
  EXPECT_EQ(para->ilvl, 0);
  Apply(Concat({Sprm8(0x260A, 2), Sprm16(0x460B, 1)}), nullptr, para.get());
  EXPECT_EQ(para->ilvl, 2);
}

// The older two-byte border forms, in paragraphs and cells.
TEST_F(SprmTest, OldBorderForms) {
  struct Case {
    uint16_t word;
    int type, width;
  } brc10[] = {{0x0040, 1, 1}, {0x0100, 1, 4}, {0x0049, 3, 1}, {0x01C0, 5, 1}, {0x0000, -1, 0}};
  for (const Case& c : brc10) {
    const int index = _W_SPRM::AddBrc10(doc_.get(), c.word, &err_);
    if (c.type < 0) {
      EXPECT_EQ(index, 0);
      continue;
    }
    ASSERT_TRUE(doc_->BrcAt(index)) << c.word;
    EXPECT_EQ(doc_->BrcAt(index)->brcType, c.type) << c.word;
    EXPECT_EQ(doc_->BrcAt(index)->LineWidth(), c.width) << c.word;
  }
  Ref<_W_PARA_STYLE> para = _W_PARA_STYLE::New(nullptr, &err_);
  Apply(Concat({Sprm16(0x4424, 0x0203), Sprm16(0x461E, 0x0100)}), nullptr, para.get());
  ASSERT_TRUE(doc_->BrcAt(para->brcTop));
  EXPECT_EQ(doc_->BrcAt(para->brcTop)->brcType, 2);
  EXPECT_EQ(doc_->BrcAt(para->brcTop)->dptLineWidth, 24);
  ASSERT_TRUE(doc_->BrcAt(para->brcBottom));
  EXPECT_EQ(doc_->BrcAt(para->brcBottom)->dptLineWidth, 4);

  // The oldest row definition: 12-byte descriptors with two-byte borders.
  Bytes def = {2, 0, 0, 0xE8, 0x03, 0xD0, 0x07};
  for (int cell = 0; cell < 2; ++cell) {
    const Bytes tc = {static_cast<uint8_t>(cell == 0 ? 0x20 : 0), 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0};
    def.insert(def.end(), tc.begin(), tc.end());
  }
  Ref<_W_TABLE_STYLE> t = _W_TABLE_STYLE::New(nullptr, &err_);
  Apply(SprmVar(0xD606, def), t.get());
  ASSERT_EQ(t->ItcMac(), 2);
  EXPECT_EQ(Tc(t.get(), 0)->f.fVertMerge, 1);
  EXPECT_EQ(Tc(t.get(), 1)->f.fVertMerge, 0);
  ASSERT_TRUE(doc_->BrcAt(Tc(t.get(), 1)->f.brcTop));
  EXPECT_EQ(doc_->BrcAt(Tc(t.get(), 1)->f.brcTop)->brcType, 1);
  EXPECT_EQ(Tc(t.get(), 1)->f.brcLeft, 0);
}

// Per-cell border colours, line styles and diagonals; the table style's own borders and shading.
TEST_F(SprmTest, CellBordersPerCell) {
  const Bytes line = {0, 0, 0, 0, 8, 1, 0, 0};
  Ref<_W_TABLE_STYLE> t = Row(3);
  Apply(Concat({SprmVar(0xD62F, Concat({Bytes{0, 3, 0x11}, line})),    // top and diagonal down
                SprmVar(0xD61A, Bytes{0xFF, 0, 0, 0, 0, 0xFF, 0, 0}),  // top colours of cells 0, 1
                SprmVar(0xD662, Bytes{1, 0, 0, 0, 3, 0, 0, 0}),        // cell 1's top becomes double
                SprmVar(0xD630, Concat({Bytes(8), line})),             // cell 0: diagonal up
                SprmVar(0xD47F, line), SprmVar(0xD687, Bytes{0, 0, 0, 0, 0xFF, 0, 0, 0, 1, 0})}),
        t.get());
  const _W_BRC* top0 = doc_->BrcAt(Tc(t.get(), 0)->f.brcTop);
  const _W_BRC* top1 = doc_->BrcAt(Tc(t.get(), 1)->f.brcTop);
  const _W_BRC* top2 = doc_->BrcAt(Tc(t.get(), 2)->f.brcTop);
  ASSERT_TRUE(top0 && top1 && top2);
  EXPECT_EQ(top0->cv, 0x0000FF);
  EXPECT_EQ(top0->brcType, 1);
  EXPECT_EQ(top1->cv, 0x00FF00);
  EXPECT_EQ(top1->brcType, 3);
  EXPECT_EQ(top2->cv, 0);
  EXPECT_GT(Tc(t.get(), 1)->f.brcTL2BR, 0);
  // The diagonal record replaces the cell's pair.
  ASSERT_TRUE(doc_->BrcAt(Tc(t.get(), 0)->f.brcTL2BR));
  EXPECT_TRUE(doc_->BrcAt(Tc(t.get(), 0)->f.brcTL2BR)->IsNone());
  EXPECT_GT(Tc(t.get(), 0)->f.brcTR2BL, 0);
  EXPECT_GT(t->TcdAt(0), 0);
  EXPECT_GT(t->brcTopStyle, 0);
  EXPECT_GT(t->shdCellStyle, 0);
}

// Picture modifiers: the border style byte, scale and crops, and each side's border in all three
// forms; a scale operand that is too short changes nothing.
TEST_F(SprmTest, PictureModifiers) {
  const Bytes scale = {0xF4, 0x01, 0xD0, 0x07, 10, 0,
                       0xF6, 0xFF, 30,   0,    40, 0};  // 500, 2000, 10, -10, 30, 40
  struct Case {
    Bytes grpprl;
    int side;  // border side set, -1 none
    int type, width;
  } cases[] = {
      {Sprm32(0x6C02, 0x00060108), 0, 1, 8},                      // top, 4-byte form
      {Sprm32(0x6C05, 0xFFFFFFFF), 3, _W_BRC::kTypeNil, 0},       // right, nil: no line
      {SprmVar(0xCE09, {0xFF, 0, 0, 0, 12, 3, 0, 0}), 1, 3, 12},  // left, 8-byte form
      {Sprm16(0x4C04, 0x0102), 2, 1, 18},                         // bottom, 2-byte form
      {Concat({Sprm8(0x2E00, 5), SprmVar(0xCE01, scale)}), -1, 0, 0},
      {SprmVar(0xCE01, {0xF4, 0x01, 0xD0, 0x07, 10, 0}), -1, 0, 0},  // short: skipped
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Ref<_W_PICTURE_STYLE> pic = _W_PICTURE_STYLE::New(nullptr, &err_);
    pic->mx = pic->my = 1000;
    _W_SPRM::ParsePicture(doc_.get(), c.grpprl, pic.get(), &err_);
    ASSERT_EQ(err_, ERR_OK) << i;
    for (int side = 0; side < 4; ++side) {
      if (side != c.side) {
        EXPECT_EQ(pic->brc[side], 0) << i << " side " << side;
        continue;
      }
      const _W_BRC* brc = doc_->BrcAt(pic->brc[side]);
      ASSERT_TRUE(brc) << i;
      EXPECT_EQ(brc->brcType, c.type) << i;
      EXPECT_EQ(brc->LineWidth(), c.width) << i;
    }
    if (i == 4) {
      EXPECT_EQ(pic->flags, 5);
      EXPECT_EQ(pic->mx, 500);
      EXPECT_EQ(pic->my, 2000);
      EXPECT_EQ(pic->dxaCropLeft, 10);
      EXPECT_EQ(pic->dyaCropTop, -10);
      EXPECT_EQ(pic->dxaCropRight, 30);
      EXPECT_EQ(pic->dyaCropBottom, 40);
    } else {
      EXPECT_EQ(pic->mx, 1000) << i;
      EXPECT_EQ(pic->dxaCropLeft, 0) << i;
    }
  }
}

}  // namespace
}  // namespace zq
