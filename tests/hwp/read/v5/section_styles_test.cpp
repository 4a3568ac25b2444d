/*
 * Hand-built little records go through the readers for page definitions, note shapes, page borders
 * and line styles, and the decoded fields are compared with the values written. Field order in
 * each record is what gives a value its meaning, so the values are chosen to differ where a swap
 * would matter. The later tests need no bytes: they call the number, weight and arrow mappings
 * directly, and intern character shapes into a fresh document table.
 */
#include "hwp/model/section_styles.h"

#include <gtest/gtest.h>

#include "hwp/model/doc_info.h"

#include "support/hwp_builder.h"

namespace zq {
namespace {

using testing::HwpFields;

ByteCursor Over(const HwpFields& f) { return ByteCursor(f.bytes.data(), f.bytes.size()); }

TEST(HwpSectionStyles, PageDefinitionsTurnWhenLandscapeAndKeepDefaultsWhenShort) {
  HwpFields page;
  // The last value sets the landscape bit, so the stored width of 59528 comes back as PageHeight()
  // and the height of 84188 as PageWidth().
  page.U32(59528).U32(84188).U32(1000).U32(2000).U32(3000).U32(4000).U32(500).U32(600).U32(0).U32(1);
  HwpPageDef def;
  ReadHwpPageDef(Over(page), &def);
  EXPECT_EQ(def.right, 2000);
  EXPECT_EQ(def.top, 3000);
  EXPECT_EQ(def.PageWidth(), 84188);
  EXPECT_EQ(def.PageHeight(), 59528);
  HwpFields shorter;
  // Only the first two fields are present, so the left margin stays at its default of 8504 and the
  // landscape bit stays clear.
  shorter.U32(72000).U32(72000);
  HwpPageDef cut;
  ReadHwpPageDef(Over(shorter), &cut);
  EXPECT_EQ(cut.width, 72000);
  EXPECT_EQ(cut.left, 8504);
  EXPECT_FALSE(cut.Landscape());
}

TEST(HwpSectionStyles, NoteShapesPageBordersAndLinesReadTheirFields) {
  HwpFields note;
  note.U32(0x81).U16('*').U16('[').U16(']').U16(5).U32(14000).U16(850).U16(567).U16(283).U8(1).U8(2).U32(
      0xFF);
  HwpNoteShape shape;
  ReadHwpNoteShape(Over(note), &shape);
  EXPECT_EQ(shape.NumberShape(), 0x81);
  EXPECT_EQ(shape.suffix, ']');
  EXPECT_EQ(shape.start, 5);
  EXPECT_EQ(shape.between, 283);
  EXPECT_EQ(shape.separator_colour, 0xFFu);

  HwpFields border;
  border.U32(1).U16(10).U16(20).U16(30).U16(40).U16(3);
  HwpPageBorder page;
  ReadHwpPageBorder(Over(border), &page);
  EXPECT_EQ(page.gap_right, 20);
  EXPECT_EQ(page.gap_bottom, 40);
  EXPECT_EQ(page.border_fill, 3);

  HwpFields line;
  // The last word packs kind 1 in the low bits, start arrow 2 from bit 10, end arrow 4 from bit
  // 16, end arrow size 5 from bit 26 and the end fill in bit 31.
  line.U32(0x123456).U32(33).U32((4u << 16) | (2u << 10) | (5u << 26) | (1u << 31) | 1u);
  // This reader advances the caller's cursor, so AtEnd() below proves that it took exactly the 12
  // bytes written.
  ByteCursor c = Over(line);
  HwpLineStyle style;
  ReadHwpLineStyle(&c, &style);
  EXPECT_EQ(style.width, 33);
  EXPECT_EQ(style.Kind(), 1);
  EXPECT_EQ(style.StartArrow(), 2);
  EXPECT_EQ(style.EndArrow(), 4);
  EXPECT_EQ(style.EndArrowSize(), 5);
  EXPECT_TRUE(style.EndArrowFilled());
  EXPECT_FALSE(style.StartArrowFilled());
  EXPECT_TRUE(c.AtEnd());
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(HwpStyleMaps, NumberShapesLineWeightsAndArrowheads) {
  // Shape 17, just past the last mapped one here, falls back to format 0.
  const std::pair<int, int> formats[] = {{0, 0},   {1, 18},    {2, 1},     {8, 24},
                                         {12, 41}, {15, 3001}, {16, 3002}, {17, 0}};
  for (const auto& [shape, format] : formats) EXPECT_EQ(HwpNumberFormat(shape), format) << shape;
  EXPECT_EQ(HwpLineWeight(6), 1);
  EXPECT_EQ(HwpLineWeight(7), 5);
  EXPECT_EQ(HwpLineWeight(10), 11);
  EXPECT_EQ(HwpLineWeight(13), 7);
  EXPECT_EQ(HwpLineStyle::ArrowWidth(4), 1);
  EXPECT_EQ(HwpLineStyle::ArrowLength(7), 2);
  // Size 7 gives length 2, but 9 gives 1 and not 3: it is out of range and takes the middle
  // length.
  EXPECT_EQ(HwpLineStyle::ArrowLength(9), 1);
  // An end arrow of kind 4 is filled by its own bit alone.
  HwpLineStyle line;
  line.properties = (4u << 16) | (1u << 30);
  EXPECT_EQ(HwpLineStyle::ArrowType(line.EndArrow(), line.EndArrowFilled()), 7);
  line.properties |= 1u << 31;
  EXPECT_EQ(HwpLineStyle::ArrowType(line.EndArrow(), line.EndArrowFilled()), 3);
  EXPECT_EQ(HwpLineStyle::ArrowType(9, true), 0);
  HwpCharShape shape;
  // The result is a percentage, independent of this size: 100 normally, 65 once bit 16 is set.
  shape.base_size = 1200;
  EXPECT_EQ(shape.HeightForScript(), 100);
  shape.properties = 1u << 16;
  EXPECT_EQ(shape.HeightForScript(), 65);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(HwpDocInfoTables, CharacterShapesAreInternedWhereverTheEqualOneLies) {
  int err = ERR_OK;
  Owned<_HWP_DocInfo> info = _HWP_DocInfo::New(nullptr, &err);
  HwpCharShape first;
  first.base_size = 1000;
  // This goes in at index 0 without interning, so the lookup has to find shapes it did not add
  // itself.
  info->char_shapes.Add(first, &err);  // as a reader adds them
  for (int i = 0; i < 40; ++i) {
    HwpCharShape other;
    other.base_size = 1100 + i;
    EXPECT_EQ(info->InternCharShape(other, &err), i + 1);
  }
  EXPECT_EQ(info->InternCharShape(first, &err), 0);  // 40 shapes back
  HwpCharShape bold = first;
  bold.properties = 2;
  EXPECT_EQ(info->InternCharShape(bold, &err), 41);
  EXPECT_EQ(info->InternCharShape(bold, &err), 41);
  HwpCharShape spaced = first;
  // One differing element of the spacing array is enough to make a new shape.
  spaced.spacings[3] = -5;
  EXPECT_EQ(info->InternCharShape(spaced, &err), 42);
  // One added shape, 40 sizes, one bold and one spaced make 43; the repeated lookups added
  // nothing.
  EXPECT_EQ(info->char_shapes.Size(), 43);
  EXPECT_EQ(err, ERR_OK);
}

}  // namespace
}  // namespace zq
