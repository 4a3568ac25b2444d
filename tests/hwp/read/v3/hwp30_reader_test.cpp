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
  _HWP_PARA* First() const { return body->FirstSec() ? body->FirstSec()->FirstPara() : nullptr; }
  const _HWP_DocInfo& Info() const { return *reader->Info(); }

  std::vector<uint8_t> data;
  Ref<_File> file;
  Ref<_HWP_BODY> body;
  Owned<_H30_F_Reader> reader;
  int err = ERR_OK;
};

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

// A frame of 66 bytes: anchoring as a character, the given object kind, width and height.
std::vector<uint8_t> Frame(uint16_t kind, uint16_t width, uint16_t height, uint16_t flags = 0) {
  HwpFields f;
  f.U8(0).U8(0).U16(0).U16(0).U16(flags).U16(kind);
  f.Zeros(24).U16(width).U16(height).Zeros(28);
  return f.bytes;
}

// A cell header of 27 bytes.
std::vector<uint8_t> Cell(int16_t x, int16_t y, uint16_t w, uint16_t h) {
  HwpFields f;
  f.U16(0).U16(0).U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y)).U16(w).U16(h).Zeros(15);
  return f.bytes;
}

TEST(Hwp30Reader, RecognisesEachVersionByItsSignature) {
  struct Case {
    int version;
    size_t keep;  // bytes offered
    int expected;
  };
  const Case cases[] = {{20, 30, 20}, {21, 30, 21}, {30, 160, 30}, {30, 159, 0}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Hwp30FileBuilder(c.version).Build();
    bytes.resize(c.keep);
    EXPECT_EQ(_H30_F_Reader::Recognise(bytes.data(), static_cast<int32_t>(bytes.size())), c.expected)
        << c.version;
  }
  std::vector<uint8_t> bytes = Hwp30FileBuilder(30).Build();
  bytes[153] = 80;
  EXPECT_EQ(_H30_F_Reader::Recognise(bytes.data(), 160), 0);
}

// Every version reads its own font-name scripts and character-shape size; text is converted.
TEST(Hwp30Reader, ReadsTextOfEveryVersion) {
  for (int version : {20, 21, 30}) {
    for (bool compressed : {false, true}) {
      Hwp30FileBuilder file(version);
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
      const HwpCharShape* shape = r.Info().CharShapeAt(r.First()->FirstChar()->CharShape());
      ASSERT_TRUE(shape);
      EXPECT_EQ(shape->base_size, 1000);
    }
  }
}

TEST(Hwp30Reader, ParagraphShapes) {
  Hwp30FileBuilder file;
  file.Para(Hwp30ParaBuilder().Align(7).LineSpacing(0x8000 | 300).Codes(u"a\r"));
  file.Para(Hwp30ParaBuilder().PreviousShape().Codes(u"b\r"));
  file.Para(Hwp30ParaBuilder().Align(5).Codes(u"c\r"));
  Read r(file.Build());
  ASSERT_EQ(r.err, ERR_OK);
  const _HWP_PARA* a = r.First();
  ASSERT_EQ(CountParas(a), 3);
  const HwpParaShape* sa = r.Info().ParaShapeAt(a->para_shape);
  ASSERT_TRUE(sa);
  EXPECT_EQ((sa->properties >> 2) & 7, 4u);
  EXPECT_EQ(sa->properties & 1, 1u);     // fixed spacing
  EXPECT_EQ(sa->line_spacing, 300 * 8);  // a length like the others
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
  p.Size(400).CharShapes({0, 0, 600, 0, 0, 0, 0}).Codes(u"ab").Code(24, {0, 0, 0, 0}, 3).Codes(u"c\r");
  file.Para(p);
  Read r(file.Build());
  ASSERT_EQ(r.err, ERR_OK);
  EXPECT_EQ(TextOf(r.First()), u"ab-c\r");
  const _HWP_CHAR* first = r.First()->FirstChar();
  ASSERT_TRUE(first && first->Next());
  EXPECT_EQ(first->End(), 2);
  EXPECT_EQ(r.Info().CharShapeAt(first->CharShape())->base_size, 1600);
  EXPECT_EQ(r.Info().CharShapeAt(first->Next()->CharShape())->base_size, 2400);
}

TEST(Hwp30Reader, ControlsMakeItemsOfEightUnits) {
  HwpFields tab;
  tab.U16(100).U16(1).U16(0);
  HwpFields note;
  note.Zeros(14).U16(3).U16(0).Zeros(2);
  HwpFields eq;  // an equation: 14 bytes, frame, 10 bytes of one cell, its header and two lists
  eq.Zeros(14);
  const std::vector<uint8_t> frame = Frame(0, 100, 100);
  eq.bytes.insert(eq.bytes.end(), frame.begin(), frame.end());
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
  EXPECT_EQ(para->Text()->Length(), 1 + 8 + 1 + 8 + 1);
  std::vector<int> kinds;
  for (const _HWP_CHAR* c = para->FirstChar(); c; c = c->Next()) kinds.push_back(c->Type());
  EXPECT_EQ(kinds, (std::vector<int>{kItemString, kItemTab, kItemString, kItemFootnote, kItemString}));
  const auto* t = static_cast<const _HWP_SPCH_TAB*>(para->FirstChar()->Next());
  EXPECT_EQ(t->width, 400u);
  EXPECT_EQ(t->Start(), 1);
  const auto* n = static_cast<const _HWP_SPCH_FOOTNOTE*>(t->Next()->Next());
  EXPECT_EQ(n->number, 3);
  EXPECT_EQ(TextOf(n->Para()), u"note\r");
}

TEST(Hwp30Reader, TableCellsAreOrderedByPositionAndReadInFileOrder) {
  // Two cells side by side, stored right one first; the first cell's x of 5 becomes 0.
  HwpFields t;
  t.Zeros(14);
  const std::vector<uint8_t> frame = Frame(10, 200, 50);
  t.bytes.insert(t.bytes.end(), frame.begin(), frame.end());
  t.U16(0).U16(7).U16(0).U16(2).U16(0);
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
  const _HWP_PARA_LISTS* left = table->FindCell(0, 0);
  const _HWP_PARA_LISTS* right = table->FindCell(0, 1);
  ASSERT_TRUE(left && right);
  EXPECT_EQ(TextOf(left->First()), u"L\r");
  EXPECT_EQ(TextOf(right->First()), u"R\r");
  EXPECT_EQ(left->cell.width, 100u * 4);
}

// A 2 x 2 BMP of 24-bit pixels.
std::vector<uint8_t> Bmp() {
  HwpFields f;
  f.U8('B').U8('M').U32(14 + 40 + 16).U32(0).U32(14 + 40);
  f.U32(40).U32(2).U32(2).U16(1).U16(24).U32(0).U32(16).U32(2835).U32(2835).U32(0).U32(0);
  for (int row = 0; row < 2; ++row) f.U8(0).U8(0).U8(255).U8(0).U8(0).U8(255).U16(0);
  return f.bytes;
}

// Code 11: an embedded picture named `name`, anchored as a character.
std::vector<uint8_t> Picture(const std::string& name) {
  HwpFields f;
  f.Zeros(14);
  const std::vector<uint8_t> frame = Frame(11, 200, 200);
  f.bytes.insert(f.bytes.end(), frame.begin(), frame.end());
  f.U8(2).Zeros(8);
  for (size_t i = 0; i < 256; ++i) f.U8(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
  f.Zeros(274 - 9 - 256);
  return Bytes({f.bytes, Hwp30List(30, {})});
}

class PictureViewer final : public _VIEWER {};

TEST(Hwp30Reader, PicturesAreDecodedUnderTheIdOfTheirName) {
  Hwp30FileBuilder file;
  file.Para(Hwp30ParaBuilder().Code(11, Picture("photo.bmp"), 4).Codes(u"\r"));
  file.Block(2, std::vector<uint8_t>(40, 7));  // another kind of block
  file.Picture("unused", ".bmp", Bmp());       // a picture nobody shows
  file.Picture("photo", ".bmp", Bmp());
  int err = ERR_OK;
  Ref<PictureViewer> viewer = Make<PictureViewer>(nullptr, &err);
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
  EXPECT_EQ(id, 1);
  EXPECT_TRUE(viewer->Images()->HasImage(id));
  EXPECT_EQ(viewer->Images()->ImageCount(), 1);
  EXPECT_EQ(viewer->ImageState(), 0);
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
  for (int i = 0; i < 40; ++i) {
    HwpFields note;
    note.Zeros(20);
    nested = Hwp30List(30, {Hwp30ParaBuilder().Code(17, Bytes({note.bytes, nested}), 4).Codes(u"\r")});
  }
  std::vector<uint8_t> deep = Hwp30FileBuilder().Para(Hwp30ParaBuilder().Codes(u"top\r")).NoEnd().Build();
  deep.insert(deep.end(), nested.begin(), nested.end());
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
      {"no end paragraph", Hwp30FileBuilder().Para(Hwp30ParaBuilder().Codes(u"x\r")).NoEnd().Build(), 30,
       ERR_OK, 1},
  };
  for (const Case& c : cases) {
    Read r(c.bytes, c.version);
    EXPECT_EQ(r.err, c.status) << c.name;
    EXPECT_FALSE(r.reader->Reading()) << c.name;
    EXPECT_TRUE(r.body->ReadingEnded()) << c.name;
    EXPECT_EQ(CountParas(r.First()), c.paragraphs) << c.name;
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
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int version = _H30_F_Reader::Recognise(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (!version) continue;
    ++files;
    Read r(bytes, version, 1000000);
    int paras = 0, controls = 0;
    for (const _HWP_PARA* p = r.First(); p; p = p->Next(), ++paras) {
      if (std::getenv("ZQ_DUMP")) {
        std::string u8;
        for (char16_t ch : TextOf(p)) {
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
      for (const _HWP_CHAR* c = p->FirstChar(); c; c = c->Next()) controls += c->Type() != kItemString;
    }
    std::printf("%s: version %d status %d, %d paragraphs, %d controls, %d char shapes, %d para shapes\n",
                entry.path().filename().c_str(), version, r.err, paras, controls, r.Info().char_shapes.Size(),
                r.Info().para_shapes.Size());
    EXPECT_EQ(r.err, ERR_OK);
    EXPECT_GT(paras, 0);
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace zq
