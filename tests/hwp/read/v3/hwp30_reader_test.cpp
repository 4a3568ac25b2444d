/*
 * Checks the reader of 2.0, 2.1 and 3.0 documents by building small files in memory, reading them
 * step by step and looking at the resulting paragraphs, shapes, tables and drawings. Builders
 * write the stored form of paragraphs and lists, raw field writers write the control blocks, and
 * the Read fixture drives the reader until it ends, fails or runs out of steps. Stored lengths are
 * mostly expected back multiplied by four. Many cases put ordinary text or a further paragraph
 * behind a control, so that a control read with the wrong length shows as damaged text. The
 * closing tests feed damaged copies and, where available, real files.
 */
#include "hwp/read/v3/hwp30_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/io/file.h"
#include "framework/viewer/viewer.h"
#include "graphics/image/image_registry.h"
#include "hwp/model/drawing.h"
#include "hwp/model/table.h"
#include "support/hwp_builder.h"

namespace zq {
namespace {

using testing::Hwp30FileBuilder;
using testing::Hwp30List;
using testing::Hwp30ParaBuilder;
using testing::HwpFields;

// A file read to its end, step by step.
struct Read {
  // Steps until the reader ends, a status is set or max_steps is used up. The step limit turns a
  // reader that never finishes into a failed check on Reading() instead of a hang. Setup errors go
  // to the local e and are checked here, while the status of the reading stays in err for the test
  // to judge.
  explicit Read(const std::vector<uint8_t>& bytes, int version = 30, int max_steps = 10000,
                _VIEWER* viewer = nullptr) {
    data = bytes;
    int e = ERR_OK;
    file = Mem_File::Open(nullptr, data.data(), static_cast<int32_t>(data.size()), false, &e);
    body = _HWP_BODY::New(nullptr, &e);
    reader = _H30_F_Reader::New(nullptr, file.get(), version, body.get(), viewer, &e);
    EXPECT_EQ(e, ERR_OK);
    for (int i = 0; i < max_steps && reader->Reading() && !err; ++i) reader->Step(&err);
  }
  // Null when no section was read, as after a bad signature; TextOf and CountParas take that null
  // as empty text and as zero paragraphs.
  _HWP_PARA* First() const { return body->FirstSec() ? body->FirstSec()->FirstPara() : nullptr; }
  const _HWP_DocInfo& Info() const { return *reader->Info(); }

  // The order of these members matters: the reader is destroyed before the body and the file it
  // was given as raw pointers, and the file before the bytes it was opened over.
  std::vector<uint8_t> data;
  Ref<_File> file;
  Ref<_HWP_BODY> body;
  Owned<_H30_F_Reader> reader;
  int err = ERR_OK;
};

// Returns the raw text units. Tabs, notes and objects take eight units in it, so tests of
// paragraphs with such controls compare the last unit and not the whole string.
std::u16string TextOf(const _HWP_PARA* p) {
  std::u16string out;
  for (int i = 0; p && i < p->Text()->Length(); ++i) out += static_cast<char16_t>(p->Text()->GetAt(i));
  return out;
}

int CountParas(const _HWP_PARA* p) {
  int n = 0;
  for (; p; p = p->Next()) ++n;
  return n;
}

std::vector<uint8_t> Bytes(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A cell header of 27 bytes.
std::vector<uint8_t> Cell(int16_t x, int16_t y, uint16_t w, uint16_t h) {
  HwpFields f;
  // Six words make 12 bytes and the 15 zeros complete the 27. Negative positions keep their 16-bit
  // pattern, so a y of -1 is stored as 0xFFFF.
  f.U16(0).U16(0).U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y)).U16(w).U16(h).Zeros(15);
  return f.bytes;
}

TEST(Hwp30Reader, RecognisesEachVersionByItsSignature) {
  struct Case {
    int version;
    size_t keep;  // bytes offered
    int expected;
  };
  // The 2.x versions are told from 30 bytes, while 3.0 needs 160: with one byte less the answer is
  // 0, which stands for no known version.
  const Case cases[] = {{20, 30, 20}, {21, 30, 21}, {30, 160, 30}, {30, 159, 0}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Hwp30FileBuilder(c.version).Build();
    bytes.resize(c.keep);
    EXPECT_EQ(_H30_F_Reader::Recognise(bytes.data(), static_cast<int32_t>(bytes.size())), c.expected)
        << c.version;
  }
  std::vector<uint8_t> bytes = Hwp30FileBuilder(30).Build();
  // Length and opening bytes are those of the 3.0 case accepted above, so the changed byte 153
  // alone makes the file unrecognised.
  bytes[153] = 80;
  EXPECT_EQ(_H30_F_Reader::Recognise(bytes.data(), 160), 0);
}

// Every version reads its own font-name scripts and character-shape size; text is converted.
TEST(Hwp30Reader, ReadsTextOfEveryVersion) {
  for (int version : {20, 21, 30}) {
    for (bool compressed : {false, true}) {
      Hwp30FileBuilder file(version);
      // The first argument is the script. Script 0 gets two names and script 1 one, which the face
      // tables below must show separately.
      file.Compressed(compressed).Fonts(0, {"Batang", "Gulim"}).Fonts(1, {"Times"});
      // 0x8861 is the Johab code of U+AC00.
      file.Para(Hwp30ParaBuilder().Codes(u"Ab").Code(0x8861, {}, 1).Codes(u"\r"));
      file.Para(Hwp30ParaBuilder().Codes(u"second\r"));
      Read r(file.Build(), version);
      ASSERT_EQ(r.err, ERR_OK) << version;
      EXPECT_EQ(r.reader->state(), _H30_F_Reader::kDone);
      EXPECT_TRUE(r.body->ReadingEnded());
      EXPECT_EQ(r.Info().faces[0].Size(), 2);
      EXPECT_EQ(r.Info().faces[1].Size(), 1);
      EXPECT_EQ(TextOf(r.First()), u"Ab\uAC00\r") << version;
      EXPECT_EQ(CountParas(r.First()), 2);
      ASSERT_TRUE(r.First()->FirstChar());
      // A run of characters stores an index and not the shape itself; CharShapeAt looks it up in
      // the document's table.
      const HwpCharShape* shape = r.Info().CharShapeAt(r.First()->FirstChar()->CharShape());
      ASSERT_TRUE(shape);
      EXPECT_EQ(shape->base_size, 1000);
    }
  }
}

TEST(Hwp30Reader, ParagraphShapes) {
  Hwp30FileBuilder file;
  // The high bit marks the spacing as fixed and the rest is the value, so 0x8000 | 300 means a
  // fixed 300.
  file.Para(Hwp30ParaBuilder().Align(7).LineSpacing(0x8000 | 300).Codes(u"a\r"));
  // This paragraph stores no shape of its own, so it must end up with the same shape index as the
  // one before it.
  file.Para(Hwp30ParaBuilder().PreviousShape().Codes(u"b\r"));
  file.Para(Hwp30ParaBuilder().Align(5).Codes(u"c\r"));
  Read r(file.Build());
  ASSERT_EQ(r.err, ERR_OK);
  const _HWP_PARA* a = r.First();
  ASSERT_EQ(CountParas(a), 3);
  const HwpParaShape* sa = r.Info().ParaShapeAt(a->para_shape);
  ASSERT_TRUE(sa);
  // Bits 2 to 4 hold the alignment, renumbered from the stored value: 7 becomes 4 here, and the 5
  // of the third paragraph becomes 0.
  EXPECT_EQ((sa->properties >> 2) & 7, 4u);
  EXPECT_EQ(sa->properties & 1, 1u);     // fixed spacing
  EXPECT_EQ(sa->line_spacing, 300 * 2);  // doubled, where margins and indents take 8
  EXPECT_EQ(a->Next()->para_shape, a->para_shape);
  const HwpParaShape* sc = r.Info().ParaShapeAt(a->Next()->Next()->para_shape);
  ASSERT_TRUE(sc);
  EXPECT_EQ((sc->properties >> 2) & 7, 0u);
  // Every paragraph shape carries a tab definition; no stop has a position.
  const HwpTabDef* tabs = r.Info().TabsAt(sa->tabs);
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->tabs.Size(), 0);
}

TEST(Hwp30Reader, PerCharacterShapesAndPrintableCodes) {
  // Leading characters take the paragraph's own shape; a new shape starts at position 2. The
  // hyphen takes three positions.
  Hwp30FileBuilder file;
  Hwp30ParaBuilder p;
  // One shape entry for each stored position, seven in all: a, b, three for the hyphen, c and the
  // paragraph end. The hyphen's three positions are its code and four data bytes, at two bytes
  // each. The entry of 600 stands at position 2, where the hyphen begins.
  p.Size(400).CharShapes({0, 0, 600, 0, 0, 0, 0}).Codes(u"ab").Code(24, {0, 0, 0, 0}, 3).Codes(u"c\r");
  file.Para(p);
  Read r(file.Build());
  ASSERT_EQ(r.err, ERR_OK);
  EXPECT_EQ(TextOf(r.First()), u"ab-c\r");
  const _HWP_CHAR* first = r.First()->FirstChar();
  ASSERT_TRUE(first && first->Next());
  // End() is exclusive: the first run covers positions 0 and 1. The sizes below are the stored 400
  // and 600 times four.
  EXPECT_EQ(first->End(), 2);
  EXPECT_EQ(r.Info().CharShapeAt(first->CharShape())->base_size, 1600);
  EXPECT_EQ(r.Info().CharShapeAt(first->Next()->CharShape())->base_size, 2400);
}

TEST(Hwp30Reader, ControlsMakeItemsOfEightUnits) {
  HwpFields tab;
  tab.U16(100).U16(1).U16(0);
  HwpFields note;
  // The number stands at offset 14 of a block of 20 bytes, and the list with the note's text
  // follows the block.
  note.Zeros(14).U16(3).U16(0).Zeros(2);
  HwpFields eq;  // an equation: 14 bytes, frame, 10 bytes of one cell, its header and two lists
  eq.Zeros(14);
  const std::vector<uint8_t> frame = testing::Hwp30Frame(0, 100, 100);
  eq.bytes.insert(eq.bytes.end(), frame.begin(), frame.end());
  // The third word is the kind of the box, 2 for an equation where the tables below have 0, and
  // the fourth is the number of cells.
  eq.U16(0).U16(0).U16(2).U16(1).U16(0);
  const std::vector<uint8_t> eq_data =
      Bytes({eq.bytes, std::vector<uint8_t>(27, 0), Hwp30List(30, {Hwp30ParaBuilder().Codes(u"x\r")}),
             Hwp30List(30, {Hwp30ParaBuilder().Codes(u"y\r")})});
  Hwp30ParaBuilder p;
  p.Codes(u"a").Code(9, tab.bytes, 4).Code(10, eq_data, 4).Codes(u"b");
  p.Code(17, Bytes({note.bytes, Hwp30List(30, {Hwp30ParaBuilder().Codes(u"note\r")})}), 4);
  p.Code(28, std::vector<uint8_t>(62, 0), 32).Codes(u"\r");
  Read r(Hwp30FileBuilder().Para(p).Build());
  ASSERT_EQ(r.err, ERR_OK);
  const _HWP_PARA* para = r.First();
  // The a, the tab, the b, the footnote and the paragraph end. The equation and the outline number
  // leave no units and no items, yet their bytes must be consumed, or the b and the note after
  // them would not be found.
  EXPECT_EQ(para->Text()->Length(), 1 + 8 + 1 + 8 + 1);
  std::vector<int> kinds;
  for (const _HWP_CHAR* c = para->FirstChar(); c; c = c->Next()) kinds.push_back(c->Type());
  EXPECT_EQ(kinds, (std::vector<int>{kItemString, kItemTab, kItemString, kItemFootnote, kItemString}));
  const auto* t = static_cast<const _HWP_SPCH_TAB*>(para->FirstChar()->Next());
  // The stored width of 100 times four.
  EXPECT_EQ(t->width, 400u);
  EXPECT_EQ(t->Start(), 1);
  // Steps over the string item holding the b, which lies between the tab and the note.
  const auto* n = static_cast<const _HWP_SPCH_FOOTNOTE*>(t->Next()->Next());
  EXPECT_EQ(n->number, 3);
  EXPECT_EQ(TextOf(n->Para()), u"note\r");
}

TEST(Hwp30Reader, ControlLengthsAndFieldsByVersion) {
  // An outline number takes 11 positions in 2.0 and 32 later; the count covers it either way.
  for (int version : {20, 21, 30}) {
    Hwp30ParaBuilder p;
    p.Codes(u"a").Code(28, std::vector<uint8_t>(62, 0), version == 20 ? 11 : 32).Codes(u"b\r");
    // The second paragraph shows that the reader came out of the control at the right byte and
    // with the right count; otherwise it would be lost or garbled.
    Read r(Hwp30FileBuilder(version).Para(p).Para(Hwp30ParaBuilder().Codes(u"next\r")).Build(), version);
    ASSERT_EQ(r.err, ERR_OK) << version;
    EXPECT_EQ(TextOf(r.First()), u"ab\r") << version;
    EXPECT_EQ(CountParas(r.First()), 2) << version;
  }
  struct Case {
    uint8_t kind, subkind;
    uint16_t start;
    int type;     // of the item, 0 for none
    uint32_t id;  // of a field start or end
  };
  // A start of 1 makes a field start and 0 a field end, each with an id chosen by kind and, for
  // kind 3, subkind. Kind 9 falls back to the unknown field, while kinds 0 and 5 make no item.
  const Case cases[] = {
      {3, 2, 1, kItemField, HwpCtrlId("%ddt")},
      {3, 0, 0, kItemFieldEnd, HwpCtrlId("%smr")},
      {2, 0, 1, kItemField, HwpCtrlId("%fmu")},
      {4, 0, 1, kItemField, HwpCtrlId("%clk")},
      {9, 0, 1, kItemField, HwpCtrlId("%unk")},
      {0, 0, 1, 0, 0},
      {5, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    HwpFields f;
    // The block has 52 bytes: kind and subkind at 6 and 7, the start flag at 12, and from 36 on
    // four data sizes. The first size is 4, so the four bytes added next belong to the field and
    // must be passed over before the text.
    f.Zeros(6).U8(c.kind).U8(c.subkind).U16(0).U16(0).U16(c.start).Zeros(22).U32(4).U32(0).U32(0).U32(0);
    f.U32(0xAAAAAAAA);  // the field data the sizes announce
    Read r(Hwp30FileBuilder().Para(Hwp30ParaBuilder().Code(5, f.bytes, 4).Codes(u"x\r")).Build());
    ASSERT_EQ(r.err, ERR_OK) << int{c.kind};
    EXPECT_EQ(TextOf(r.First()).back(), u'\r');
    const _HWP_CHAR* item = r.First()->FirstChar();
    // A control without an item vanishes, so the first item is already the string that follows it.
    if (!c.type) {
      EXPECT_EQ(item->Type(), kItemString) << int{c.kind};
      continue;
    }
    ASSERT_EQ(item->Type(), c.type) << int{c.kind};
    const uint32_t id = c.type == kItemField ? static_cast<const _HWP_SPCH_COMPLEX*>(item)->Id()
                                             : static_cast<const _HWP_SPCH_FIELD_END*>(item)->id;
    EXPECT_EQ(id, c.id) << int{c.kind};
  }
  // A ruby keeps its main and upper texts out of the four parts the sizes give.
  HwpFields ruby;
  // The four sizes are 2, 4, 2 and 2 bytes. The second part, "ab", is the main text and the third,
  // "c", the upper one; the first and last parts hold 0xFFFF, which would turn up in the result if
  // the offsets were wrong.
  ruby.Zeros(6).U8(1).U8(0).U16(0).U16(0).U16(1).U16(0).Zeros(20).U32(2).U32(4).U32(2).U32(2);
  ruby.U16(0xFFFF).U16('a').U16('b').U16('c').U16(0xFFFF);
  Read r(Hwp30FileBuilder().Para(Hwp30ParaBuilder().Code(5, ruby.bytes, 4).Codes(u"x\r")).Build());
  ASSERT_EQ(r.err, ERR_OK);
  const _HWP_CHAR* item = r.First()->FirstChar();
  ASSERT_EQ(item->Type(), static_cast<int>(kCtrlRuby));
  const auto* dutmal = static_cast<const _HWP_SPCH_DUTMAL*>(item);
  EXPECT_EQ(dutmal->text->Length(), 2);
  EXPECT_EQ(dutmal->text->GetAt(1), u'b');
  ASSERT_EQ(dutmal->ruby->Length(), 1);
  EXPECT_EQ(dutmal->ruby->GetAt(0), u'c');
  EXPECT_EQ(TextOf(r.First()).back(), u'\r');
}

TEST(Hwp30Reader, TableCellsAreOrderedByPositionAndReadInFileOrder) {
  // Two cells side by side, stored right one first; the first cell's x of 5 becomes 0.
  HwpFields t;
  t.Zeros(14);
  const std::vector<uint8_t> frame = testing::Hwp30Frame(10, 200, 50);
  t.bytes.insert(t.bytes.end(), frame.begin(), frame.end());
  t.U16(0).U16(7).U16(0).U16(2).U16(0);
  // The lists follow the headers in the same stored order, so R belongs to the first header, the
  // right cell. The empty list at the end is the caption.
  const std::vector<uint8_t> data = Bytes(
      {t.bytes, Cell(100, 0, 100, 50), Cell(5, 0, 95, 50), Hwp30List(30, {Hwp30ParaBuilder().Codes(u"R\r")}),
       Hwp30List(30, {Hwp30ParaBuilder().Codes(u"L\r")}), Hwp30List(30, {})});
  Read r(Hwp30FileBuilder().Para(Hwp30ParaBuilder().Code(10, data, 4).Codes(u"\r")).Build());
  ASSERT_EQ(r.err, ERR_OK);
  const _HWP_CHAR* item = r.First()->FirstChar();
  ASSERT_TRUE(item);
  ASSERT_EQ(item->Type(), static_cast<int>(kCtrlTable));
  const auto* table = static_cast<const _HWP_TABLE*>(item);
  ASSERT_EQ(table->CellCount(), 2);
  EXPECT_EQ(table->row_count, 1);
  // FindCell takes the row first, then the column.
  const _HWP_PARA_LISTS* left = table->FindCell(0, 0);
  const _HWP_PARA_LISTS* right = table->FindCell(0, 1);
  ASSERT_TRUE(left && right);
  EXPECT_EQ(TextOf(left->First()), u"L\r");
  EXPECT_EQ(TextOf(right->First()), u"R\r");
  // Moving the left edge from 5 to 0 keeps the right edge at 100, so the stored width of 95 grows
  // to 100 before it is multiplied by four.
  EXPECT_EQ(left->cell.width, 100u * 4);
}

// A table whose every cell header is unusable (no height, or above the table): the cells stand
// in rows of 70, a new row at each cell stored at the origin, and take their columns from their
// stored x, not their order: the first row is stored right cell first.
TEST(Hwp30Reader, CellsOfUnusableHeadersStandInRowsByTheirX) {
  HwpFields t;
  t.Zeros(14);
  const std::vector<uint8_t> frame = testing::Hwp30Frame(10, 200, 100);
  t.bytes.insert(t.bytes.end(), frame.begin(), frame.end());
  t.U16(0).U16(0).U16(0).U16(4).U16(0);
  // The y of -1 lies above the table and the third cell has no height. That third cell is also the
  // one stored at the origin after others have been placed, so it opens the second row, and the
  // last cell joins it.
  std::vector<uint8_t> data = Bytes(
      {t.bytes, Cell(100, -1, 100, 50), Cell(0, -1, 100, 50), Cell(0, 0, 100, 0), Cell(100, -1, 100, 50)});
  for (const char16_t* text : {u"a\r", u"b\r", u"c\r", u"d\r"}) {
    const std::vector<uint8_t> list = Hwp30List(30, {Hwp30ParaBuilder().Codes(text)});
    data.insert(data.end(), list.begin(), list.end());
  }
  // Behind the lists of the cells the reader expects a caption list, so an empty one is stored
  // even where there is no caption.
  const std::vector<uint8_t> caption = Hwp30List(30, {});
  data.insert(data.end(), caption.begin(), caption.end());
  Read r(Hwp30FileBuilder().Para(Hwp30ParaBuilder().Code(10, data, 4).Codes(u"\r")).Build());
  ASSERT_EQ(r.err, ERR_OK);
  const auto* table = static_cast<const _HWP_TABLE*>(r.First()->FirstChar());
  ASSERT_EQ(table->CellCount(), 4);
  EXPECT_EQ(table->row_count, 2);
  struct Where {
    int row, column;
    const char16_t* text;
  };
  // The texts follow the stored order a, b, c, d. In the first row a has x 100 and b has x 0, so b
  // takes column 0.
  for (const Where& w :
       {Where{0, 0, u"b\r"}, Where{0, 1, u"a\r"}, Where{1, 0, u"c\r"}, Where{1, 1, u"d\r"}}) {
    const _HWP_PARA_LISTS* cell = table->FindCell(w.row, w.column);
    ASSERT_TRUE(cell) << w.row << "," << w.column;
    EXPECT_TRUE(TextOf(cell->First()) == w.text) << w.row << "," << w.column;
  }
}

// Adds nothing to its base. The picture test needs a viewer because decoded pictures are looked up
// in the viewer's image registry.
class PictureViewer final : public _VIEWER {};

TEST(Hwp30Reader, PicturesAreDecodedUnderTheIdOfTheirName) {
  Hwp30FileBuilder file;
  // The control names its picture "photo.bmp", while the block behind the body stores the name and
  // the extension apart; the two are matched by name.
  file.Para(Hwp30ParaBuilder().Code(11, testing::Hwp30PictureData("photo.bmp"), 4).Codes(u"\r"));
  file.Block(2, std::vector<uint8_t>(40, 7));         // another kind of block
  file.Block(3, std::vector<uint8_t>(3 << 20, 7));    // a long one, skipped over several steps
  file.Picture("unused", ".bmp", testing::RedBmp());  // a picture nobody shows
  file.Picture("photo", ".bmp", testing::RedBmp());
  int err = ERR_OK;
  Ref<PictureViewer> viewer = Make<PictureViewer>(nullptr, &err);
  // Construction has two stages: the viewer is made first and set up here, before the reader gets
  // it.
  viewer->DocConstruct(&err);
  ASSERT_EQ(err, ERR_OK);
  Read r(file.Build(), 30, 10000, viewer.get());
  ASSERT_EQ(r.err, ERR_OK);
  EXPECT_EQ(r.reader->state(), _H30_F_Reader::kDone);
  const _HWP_CHAR* item = r.First()->FirstChar();
  ASSERT_TRUE(item && item->Type() == static_cast<int>(kCtrlDrawing));
  const auto* body =
      static_cast<const _HWP_DRAWING_ITEM*>(static_cast<const _HWP_SPCH_OBJECT*>(item)->body.get());
  ASSERT_TRUE(body && body->Id() == kDrawPicture);
  const int id = static_cast<const _HWP_DRAWING_PICTURE*>(body)->picture_id;
  // Ids go to the names shown in the text and begin at 1, leaving 0 for a picture without data.
  // Numbering the stored blocks instead would give 2, since the unused picture comes first.
  EXPECT_EQ(id, 1);
  EXPECT_TRUE(viewer->Images()->HasImage(id));
  // The block that no control names is not decoded, so it takes no place in the registry.
  EXPECT_EQ(viewer->Images()->ImageCount(), 1);
  EXPECT_EQ(viewer->ImageState(), 0);
}

TEST(Hwp30Reader, ACellBesideTwoRowsSpansThem) {
  HwpFields t;
  t.Zeros(14);
  const std::vector<uint8_t> frame = testing::Hwp30Frame(10, 200, 100);
  t.bytes.insert(t.bytes.end(), frame.begin(), frame.end());
  t.U16(0).U16(0).U16(0).U16(3).U16(0);
  // The left cell is 100 high and the two at its right are 50 each, so the edge at 50 splits the
  // table into two rows and the left cell covers both.
  std::vector<uint8_t> data =
      Bytes({t.bytes, Cell(0, 0, 100, 100), Cell(100, 0, 100, 50), Cell(100, 50, 100, 50)});
  // Three lists for the cells and a fourth, empty one for the caption.
  for (int i = 0; i < 4; ++i) {
    const std::vector<uint8_t> list =
        Hwp30List(30, i < 3 ? std::vector<Hwp30ParaBuilder>{Hwp30ParaBuilder().Codes(u"c\r")}
                            : std::vector<Hwp30ParaBuilder>{});
    data.insert(data.end(), list.begin(), list.end());
  }
  Read r(Hwp30FileBuilder().Para(Hwp30ParaBuilder().Code(10, data, 4).Codes(u"\r")).Build());
  ASSERT_EQ(r.err, ERR_OK);
  const auto* table = static_cast<const _HWP_TABLE*>(r.First()->FirstChar());
  ASSERT_EQ(table->CellCount(), 3);
  const _HWP_PARA_LISTS* left = table->FindCell(0, 0);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->cell.row_span, 2);
  EXPECT_TRUE(table->FindCell(0, 1) && table->FindCell(1, 1));
  EXPECT_EQ(table->row_count, 2);
}

// A cell a few units high beside a tall one keeps no height of its own.
TEST(Hwp30Reader, ASliverCellKeepsNoHeight) {
  HwpFields t;
  t.Zeros(14);
  const std::vector<uint8_t> frame = testing::Hwp30Frame(10, 200, 50);
  t.bytes.insert(t.bytes.end(), frame.begin(), frame.end());
  t.U16(0).U16(0).U16(0).U16(2).U16(0);
  // The second cell is 4 units high beside one of 50.
  std::vector<uint8_t> data = Bytes({t.bytes, Cell(0, 0, 100, 50), Cell(100, 0, 100, 4)});
  for (int i = 0; i < 3; ++i) {
    const std::vector<uint8_t> list =
        Hwp30List(30, i < 2 ? std::vector<Hwp30ParaBuilder>{Hwp30ParaBuilder().Codes(u"c\r")}
                            : std::vector<Hwp30ParaBuilder>{});
    data.insert(data.end(), list.begin(), list.end());
  }
  Read r(Hwp30FileBuilder().Para(Hwp30ParaBuilder().Code(10, data, 4).Codes(u"\r")).Build());
  ASSERT_EQ(r.err, ERR_OK);
  const auto* table = static_cast<const _HWP_TABLE*>(r.First()->FirstChar());
  ASSERT_EQ(table->CellCount(), 2);
  const _HWP_PARA_LISTS* sliver = table->FindCell(0, 1);
  ASSERT_TRUE(sliver);
  // The sliver keeps its place in row 0, column 1, but its 4 units are dropped instead of becoming
  // 16.
  EXPECT_EQ(sliver->cell.height, 0u);
  EXPECT_EQ(sliver->cell.row_span, 1);
}

// A 2.x picture block names no data: it stands as an empty picture of its frame with its crops.
TEST(Hwp30Reader, OlderPicturesStandAsEmptyPicturesOfTheirFrame) {
  for (int version : {20, 21}) {
    HwpFields f;
    f.Zeros(14);
    // The last argument is the border, expected below as a border width of 1.
    const std::vector<uint8_t> frame = testing::Hwp30Frame(11, 200, 100, 1);
    f.bytes.insert(f.bytes.end(), frame.begin(), frame.end());
    // The block has 82 bytes with the left crop at 42 and the top crop at 44; times four, 3 and 5
    // become 12 and 20.
    f.Zeros(42).U16(3).U16(5).Zeros(82 - 46);
    // The caption is built for the tested version, because the stored form of a paragraph differs
    // between versions.
    const std::vector<uint8_t> caption = Hwp30List(version, {});
    f.bytes.insert(f.bytes.end(), caption.begin(), caption.end());
    Read r(Hwp30FileBuilder(version).Para(Hwp30ParaBuilder().Code(11, f.bytes, 4).Codes(u"x\r")).Build(),
           version);
    ASSERT_EQ(r.err, ERR_OK) << version;
    EXPECT_EQ(TextOf(r.First()).back(), u'\r');
    const _HWP_CHAR* item = r.First()->FirstChar();
    ASSERT_TRUE(item && item->Type() == static_cast<int>(kCtrlDrawing)) << version;
    const auto* body =
        static_cast<const _HWP_DRAWING_ITEM*>(static_cast<const _HWP_SPCH_OBJECT*>(item)->body.get());
    ASSERT_TRUE(body && body->Id() == kDrawPicture) << version;
    const auto* p = static_cast<const _HWP_DRAWING_PICTURE*>(body);
    // An id of 0 means that there is no picture data to look up.
    EXPECT_EQ(p->picture_id, 0);
    EXPECT_EQ(p->width, 200 * 4);
    EXPECT_EQ(p->height, 100 * 4);
    EXPECT_EQ(p->crop_left, 12);
    EXPECT_EQ(p->crop_top, 20);
    EXPECT_EQ(p->border.width, 1);
  }
}

// A 3.0 picture's frame holds it uncut: the crops of its block and its negative inner margins
// (which become crops, and no margin) come off its width and height, and the object's.
TEST(Hwp30Reader, PicturesLoseTheirCropsFromTheirFrame) {
  HwpFields f;
  f.Zeros(14);
  std::vector<uint8_t> frame = testing::Hwp30Frame(11, 200, 100);
  const int16_t inner[4] = {-1, -10, 3, -2};  // left, right, top, bottom, x4
  for (int i = 0; i < 4; ++i) {
    // The four inner margins are signed 16-bit values from offset 18 of the frame, low byte first,
    // so -10 is stored as F6 FF.
    frame[18 + 2 * i] = static_cast<uint8_t>(inner[i] & 0xFF);
    frame[19 + 2 * i] = static_cast<uint8_t>((inner[i] >> 8) & 0xFF);
  }
  f.bytes.insert(f.bytes.end(), frame.begin(), frame.end());
  f.U8(0).U16(5).U16(3).Zeros(274 - 5);  // a linked picture cropped 20 at the left and 12 at the top
  const std::vector<uint8_t> caption = Hwp30List(30, {});
  f.bytes.insert(f.bytes.end(), caption.begin(), caption.end());
  Read r(Hwp30FileBuilder().Para(Hwp30ParaBuilder().Code(11, f.bytes, 4).Codes(u"x\r")).Build());
  ASSERT_EQ(r.err, ERR_OK);
  const auto* object = static_cast<const _HWP_SPCH_OBJECT*>(r.First()->FirstChar());
  ASSERT_TRUE(object && object->Type() == static_cast<int>(kCtrlDrawing));
  const auto* p = static_cast<const _HWP_DRAWING_PICTURE*>(object->body.get());
  ASSERT_TRUE(p && p->Id() == kDrawPicture);
  // The block's crop of 20 and the 4 from the left margin of -1 add up. The right and bottom crops
  // come from the margins alone, 40 and 8.
  EXPECT_EQ(p->crop_left, 24);
  EXPECT_EQ(p->crop_right, 40);
  EXPECT_EQ(p->crop_top, 12);
  EXPECT_EQ(p->crop_bottom, 8);
  // The top margin is positive, so it stays a margin of 3 times four and adds nothing to the crop
  // of 12 from the block.
  EXPECT_EQ(p->margin_top, 12);
  EXPECT_EQ(p->margin_left, 0);
  // The frame of 200 by 100 is 800 by 400 after scaling; the crops leave 736 by 380, and the
  // object's place must agree with the picture.
  EXPECT_EQ(p->width, 800 - 24 - 40);
  EXPECT_EQ(p->height, 400 - 12 - 8);
  EXPECT_EQ(object->place.width, 800 - 24 - 40);
  EXPECT_EQ(object->place.height, 400 - 12 - 8);
}

TEST(Hwp30Reader, FailuresGiveTheirStatusAndKeepWhatWasRead) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int version;
    int status;
    int paragraphs;
  };
  std::vector<uint8_t> bad_signature = Hwp30FileBuilder().Build();
  bad_signature[5] = 'X';
  // The second paragraph is cut off inside its text.
  std::vector<uint8_t> cut = Hwp30FileBuilder().Para(Hwp30ParaBuilder().Codes(u"one\r")).NoEnd().Build();
  const std::vector<uint8_t> second = Hwp30ParaBuilder().Codes(u"two\r").Build(30);
  cut.insert(cut.end(), second.begin(), second.end() - 4);
  // Lists nested beyond the limit: a footnote in a footnote in ...
  std::vector<uint8_t> nested = Hwp30List(30, {Hwp30ParaBuilder().Codes(u"deep\r")});
  // Built from the inside out: each round wraps the list so far in the footnote of a new
  // paragraph, which gives 40 levels.
  for (int i = 0; i < 40; ++i) {
    HwpFields note;
    note.Zeros(20);
    nested = Hwp30List(30, {Hwp30ParaBuilder().Code(17, Bytes({note.bytes, nested}), 4).Codes(u"\r")});
  }
  std::vector<uint8_t> deep = Hwp30FileBuilder().Para(Hwp30ParaBuilder().Codes(u"top\r")).NoEnd().Build();
  deep.insert(deep.end(), nested.begin(), nested.end());
  // A field whose four data sizes together claim far more than the file holds.
  HwpFields claim;
  claim.Zeros(6).U8(3).U8(0).U16(0).U16(0).U16(1).U16(0).Zeros(20);
  // The four sizes add up to 0x1FFFFFFFC, which does not fit in 32 bits; a 32-bit sum would wrap
  // to 0xFFFFFFFC, or -4 if signed.
  claim.U32(0x7FFFFFFF).U32(0x7FFFFFFF).U32(0x7FFFFFFF).U32(0x7FFFFFFF);
  const std::vector<uint8_t> field_claim =
      Hwp30FileBuilder().Para(Hwp30ParaBuilder().Code(5, claim.bytes, 4).Codes(u"x\r")).Build();
  // The last number is how many paragraphs must remain. A paragraph counts once it is complete, so
  // the cut and the nested one are left out while the one before them stays. Data that ends
  // between two paragraphs is accepted even without the closing paragraph.
  const Case cases[] = {
      {"signature", bad_signature, 30, ERR_CORRUPT, 0},
      {"wrong version", Hwp30FileBuilder(21).Build(), 30, ERR_CORRUPT, 0},
      {"password", Hwp30FileBuilder().Password(7).Para(Hwp30ParaBuilder().Codes(u"x\r")).Build(), 30,
       ERR_ENCRYPTED, 0},
      {"fonts", Hwp30FileBuilder().Fonts(0, {}, 1024).Build(), 30, ERR_CORRUPT, 0},
      {"negative count", Hwp30FileBuilder().Para(Hwp30ParaBuilder().Codes(u"x\r").Count(-3)).Build(), 30,
       ERR_CORRUPT, 0},
      {"cut paragraph", cut, 30, ERR_CORRUPT, 1},
      {"nesting", deep, 30, ERR_CORRUPT, 1},
      {"field sizes beyond the body", field_claim, 30, ERR_CORRUPT, 0},
      {"no end paragraph", Hwp30FileBuilder().Para(Hwp30ParaBuilder().Codes(u"x\r")).NoEnd().Build(), 30,
       ERR_OK, 1},
  };
  for (const Case& c : cases) {
    Read r(c.bytes, c.version);
    EXPECT_EQ(r.err, c.status) << c.name;
    // A failure ends the reading too: the reader stops and the body is marked as ended, so whoever
    // waits for the body does not wait on.
    EXPECT_FALSE(r.reader->Reading()) << c.name;
    EXPECT_TRUE(r.body->ReadingEnded()) << c.name;
    EXPECT_EQ(CountParas(r.First()), c.paragraphs) << c.name;
  }
}

// A 3.0 drawing object header of 92 bytes: kind, follow-on bit, box and flags; `rest` bytes follow.
std::vector<uint8_t> DrawingHeader(uint16_t kind, bool follow, int32_t w, int32_t h, int32_t rest,
                                   uint32_t flags = 0) {
  HwpFields f;
  // The length leaves out its own four bytes, so the 92 bytes of the header count as 88, and the
  // object's own data is added.
  f.U32(static_cast<uint32_t>(88 + rest)).U16(kind).U16(follow ? 1 : 0).Zeros(8);
  // The box is stored as width, height and then origin. The origin of 10, 20 appears in the tests
  // as 40, 80.
  f.U32(static_cast<uint32_t>(w)).U32(static_cast<uint32_t>(h)).U32(10).U32(20).Zeros(16);
  f.U32(0).U32(5).U32(0x0000FF).U32(0).U32(0);         // line kind 1, width, colour
  f.U32(0x00FF00).U32(0).U32(1u << 28).U32(0).U32(0);  // brush face, kind, back (none), margins
  f.U32(flags);
  return f.bytes;
}

// A 3.0 file of one drawing holding `objects`, after a drawing header of 24 + `more` bytes (a
// longer header's further bytes are passed over).
std::vector<uint8_t> DrawingFile(const std::vector<uint8_t>& objects, int more = 0) {
  HwpFields header;  // its length (the bytes after it) and the value the frame takes
  // With more at 0, the length of 24 covers the value and the 20 zeros after it; a longer header
  // raises both the length and the zeros.
  header.U32(24 + more).U32(0xFFFFFFFF).Zeros(20 + more);
  HwpFields d;  // the extra data at the end holds the drawing header and its objects
  // The length of the extra data stands at offset 6 of the 14 bytes before the frame and has to
  // cover the drawing header and the objects together.
  d.Zeros(6).U32(static_cast<uint32_t>(header.bytes.size() + objects.size())).Zeros(4);
  const std::vector<uint8_t> frame = testing::Hwp30Frame(11, 100, 100);
  d.bytes.insert(d.bytes.end(), frame.begin(), frame.end());
  // The same block of 274 bytes that a linked picture uses; its first byte, 3 here and 0 there,
  // makes it a drawing.
  d.U8(3).Zeros(273);
  const std::vector<uint8_t> data = Bytes({d.bytes, header.bytes, objects, Hwp30List(30, {})});
  return Hwp30FileBuilder().Para(Hwp30ParaBuilder().Code(11, data, 4).Codes(u"\r")).Build();
}

TEST(Hwp30Reader, DrawingObjectsOfAGroup) {
  // A group of a rectangle and a closed polygon of four points (stored with the first repeated).
  HwpFields poly;
  // Twelve bytes with the point count at offset 4, then five points of eight bytes: the 52 bytes
  // that the polygon's header announces.
  poly.Zeros(4).U32(5).Zeros(4);
  for (auto [x, y] : {std::pair{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}}) poly.U32(x).U32(y);
  // A group with a text box of its own has that block before its 8 bytes of data.
  HwpFields boxed;
  boxed.Zeros(4).U32(1);
  // Both heads must lead to the same tree. In the second, the flag 0x80000 announces the text-box
  // block and its list, which the header's length does not include: it still counts just the 8
  // bytes of data.
  const std::vector<uint8_t> groups[2] = {
      Bytes({DrawingHeader(0, false, 100, 100, 8), std::vector<uint8_t>(8, 0)}),
      Bytes({DrawingHeader(0, false, 100, 100, 8, 0x80000), boxed.bytes,
             Hwp30List(30, {Hwp30ParaBuilder().Codes(u"in\r")}), std::vector<uint8_t>(8, 0)})};
  for (int more : {0, 8})
    for (const std::vector<uint8_t>& group_head : groups) {
      SCOPED_TRACE(more);
      SCOPED_TRACE(group_head.size());
      // The follow-on bit of the rectangle says that a sibling comes after it; the polygon has
      // none and ends the group. The group's own bit is clear, yet the objects behind it become
      // its children.
      const std::vector<uint8_t> objects = Bytes({group_head, DrawingHeader(2, true, 50, 40, 8),
                                                  std::vector<uint8_t>(8, 0),  // its text-box block
                                                  DrawingHeader(5, false, 30, 30, 52), poly.bytes});
      Read r(DrawingFile(objects, more));
      ASSERT_EQ(r.err, ERR_OK);
      const auto* control = static_cast<const _HWP_SPCH_OBJECT*>(r.First()->FirstChar());
      ASSERT_TRUE(control && control->Type() == static_cast<int>(kCtrlDrawing));
      const auto* group = static_cast<const _HWP_DRAWING_ITEM*>(control->body.get());
      ASSERT_TRUE(group && group->Id() == kDrawGroup);
      const _HWP_DRAWING_ITEM* rect = static_cast<const _HWP_DRAWING_GROUP*>(group)->First();
      ASSERT_TRUE(rect && rect->Id() == kDrawRectangle);
      const auto* s = static_cast<const _HWP_DRAWING_SHAPE*>(rect);
      EXPECT_EQ(s->width, 200);
      ASSERT_EQ(s->points.Size(), 4);
      // The stored origin of 10, 20 becomes 40, 80, and the outline starts 4 units inside the box,
      // at 44, 84.
      EXPECT_EQ(s->points[0], (HwpPoint{40 + 4, 80 + 4}));  // the box shrunk by 4, from its origin
      EXPECT_EQ(s->line.Kind(), 1);
      EXPECT_EQ(s->line.colour, 0x0000FFu);
      EXPECT_TRUE(s->fill.HasBrush());
      EXPECT_EQ(s->fill.background, 0x00FF00u);
      const _HWP_DRAWING_ITEM* polygon = rect->Next();
      ASSERT_TRUE(polygon && polygon->Id() == kDrawPolygon);
      const auto* p = static_cast<const _HWP_DRAWING_SHAPE*>(polygon);
      EXPECT_TRUE(p->closed);
      // The repeated first point is dropped and kept as the closed flag instead, so five stored
      // points give four.
      EXPECT_EQ(p->points.Size(), 4);
      // Points are relative to the object's origin: 30 times four is 120, added to 40 and 80.
      EXPECT_EQ(p->points[2], (HwpPoint{40 + 120, 80 + 120}));
      EXPECT_EQ(polygon->Next(), nullptr);
    }
}

// The outline of a 3.0 object is the header's line: its stored kind counts from 0 for a solid
// line; a dotted line (2) wider than 141 is read as a dashed one (1); kinds beyond 5 and a line
// marked as none draw no outline.
TEST(Hwp30Reader, DrawingLinesTakeTheHeadersKind) {
  struct Case {
    uint32_t stored, width, attribute;
    int kind;
  };
  const Case cases[] = {{0, 5, 0, 1}, {1, 5, 0, 2}, {2, 141, 0, 3},     {2, 142, 0, 2},
                        {4, 5, 0, 5}, {5, 5, 0, 0}, {0, 5, 1u << 28, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stored << " " << c.width);
    std::vector<uint8_t> rect = DrawingHeader(2, false, 50, 40, 8);
    // Overwrites the line's kind, width and attribute at their offsets in the header, low byte
    // first.
    for (auto [at, v] : {std::pair{48, c.stored}, {52, c.width}, {60, c.attribute}})
      for (int b = 0; b < 4; ++b) rect[at + b] = static_cast<uint8_t>(v >> (8 * b));
    Read r(DrawingFile(Bytes({rect, std::vector<uint8_t>(8, 0)})));
    ASSERT_EQ(r.err, ERR_OK);
    const auto* control = static_cast<const _HWP_SPCH_OBJECT*>(r.First()->FirstChar());
    ASSERT_TRUE(control && control->Type() == static_cast<int>(kCtrlDrawing));
    // The rectangle stands alone in the drawing, so the control's body is the shape itself and not
    // a group.
    const auto* s = static_cast<const _HWP_DRAWING_SHAPE*>(control->body.get());
    ASSERT_TRUE(s && s->Id() == kDrawRectangle);
    EXPECT_EQ(s->line.Kind(), c.kind);
  }
}

// Damaged copies of a file with every kind of content read to an end, with a status or without.
TEST(Hwp30Reader, DamagedFilesEndReading) {
  Hwp30FileBuilder file;
  HwpFields note;
  note.Zeros(20);
  HwpFields tab;
  tab.U16(100).U16(0).U16(0);
  file.Para(Hwp30ParaBuilder().CharShapes({300, 0, 0}).Codes(u"ab\r"));
  file.Para(Hwp30ParaBuilder()
                .Code(9, tab.bytes, 4)
                .Code(17, Bytes({note.bytes, Hwp30List(30, {Hwp30ParaBuilder().Codes(u"n\r")})}), 4)
                .Codes(u"\r"));
  file.Picture("p", ".bmp", std::vector<uint8_t>(64, 1));
  const std::vector<uint8_t> good = file.Build();
  // A fixed seed gives the same damage on each run, so a failing round can be repeated by its
  // number.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> bytes = good;
    // Every third round is cut short as well as overwritten. Damage starts at byte 1166, and what
    // lies before it stays as built.
    if (round % 3 == 0) bytes.resize(1166 + next() % (bytes.size() - 1166));
    // Up to four bytes change, since two picks may hit the same place. The new value comes from
    // higher bits of the generator, whose low bits repeat after short periods.
    for (int k = 0; k < 4; ++k)
      bytes[1166 + next() % (bytes.size() - 1166)] = static_cast<uint8_t>(next() >> 16);
    // The status is not checked, because a changed byte may well leave a readable file; what
    // counts is that reading ends within the step limit.
    Read r(bytes, 30, 100000);
    EXPECT_FALSE(r.reader->Reading()) << round;
    EXPECT_TRUE(r.body->ReadingEnded()) << round;
  }
}

// The corpus's real 3.0 file reads to its end; prints what it holds.
TEST(Hwp30Corpus, RealFile) {
  const char* env = std::getenv("ZQ_CORPUS");
  if (!env) GTEST_SKIP() << "ZQ_CORPUS is not set";
  const std::filesystem::path dir = std::filesystem::path(env) / "files" / "hwp";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int version = _H30_F_Reader::Recognise(bytes.data(), static_cast<int32_t>(bytes.size()));
    // The directory may hold files that are no 2.x or 3.0 documents; they are passed over and not
    // counted.
    if (!version) continue;
    ++files;
    Read r(bytes, version, 1000000);
    int paras = 0, controls = 0;
    // Walks the paragraphs of the first section; text inside tables and notes is not counted or
    // printed.
    for (const _HWP_PARA* p = r.First(); p; p = p->Next(), ++paras) {
      if (std::getenv("ZQ_DUMP")) {
        std::string u8;
        for (char16_t ch : TextOf(p)) {
          // Writes each 16-bit unit as UTF-8 by hand, in one, two or three bytes: U+AC00 becomes
          // EA B0 80.
          if (ch < 0x80)
            u8 += static_cast<char>(ch);
          else if (ch < 0x800)
            u8 += static_cast<char>(0xC0 | (ch >> 6)), u8 += static_cast<char>(0x80 | (ch & 63));
          else
            u8 += static_cast<char>(0xE0 | (ch >> 12)), u8 += static_cast<char>(0x80 | ((ch >> 6) & 63)),
                u8 += static_cast<char>(0x80 | (ch & 63));
        }
        std::printf("  [%s]\n", u8.c_str());
      }
      // Adds one for each item that is not a plain string, such as a tab, a note or a table.
      for (const _HWP_CHAR* c = p->FirstChar(); c; c = c->Next()) controls += c->Type() != kItemString;
    }
    std::printf("%s: version %d status %d, %d paragraphs, %d controls, %d char shapes, %d para shapes\n",
                entry.path().filename().c_str(), version, r.err, paras, controls, r.Info().char_shapes.Size(),
                r.Info().para_shapes.Size());
    EXPECT_EQ(r.err, ERR_OK);
    EXPECT_GT(paras, 0);
  }
  // With the variable set, a directory without a single recognised file fails the test instead of
  // passing unnoticed.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace zq
