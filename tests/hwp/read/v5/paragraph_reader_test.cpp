/*
 * Builds section streams record by record and checks how they become paragraphs, controls, tables,
 * drawings and a whole body. `Doc` wraps the streams in a file and has the header and DocInfo read
 * first, because paragraphs refer to those tables. The paragraph tests call ReadHwpParagraph on
 * the shared record reader, which moves on through the stream with each call. The body tests step
 * a body reader until it stops and look at the sections, paragraphs and layout start it leaves
 * behind. Damaged, cut and reordered streams are covered at both levels, and the last test
 * compares real files with a plain count of their records.
 */
#include "hwp/read/v5/paragraph_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/io/file.h"
#include "base/platform/memory.h"
#include "hwp/model/drawing.h"
#include "hwp/model/table.h"
#include "hwp/read/v5/body_reader.h"
#include "hwp/read/v5/hwp50_reader.h"
#include "support/hwp_builder.h"

namespace zq {
namespace {

using testing::HwpDocInfoBuilder;
using testing::HwpFields;
using testing::HwpFileBuilder;
using testing::HwpList;
using testing::HwpParaBuilder;
using testing::HwpRecord;

using testing::Join;

// A file whose sections are given; its DocInfo has two character shapes and one paragraph shape.
struct Doc {
  // `stated`: the section count the document properties give (-1: the number of streams).
  // `style_shape`: with 0 or more, style 0 names that character shape.
  explicit Doc(std::vector<std::vector<uint8_t>> sections, bool compressed = true, int stated = -1,
               int32_t style_shape = -1) {
    HwpDocInfoBuilder info;
    // Character shapes 0 and 1 exist, so a run that names shape 7 or -1 names none. The section
    // count can be stated wrongly on purpose, independent of the streams added below.
    info.CharShape(1000, 0).CharShape(2000, 0).ParaShape(0, 0, 0).Sections(
        static_cast<uint16_t>(stated < 0 ? sections.size() : stated));
    if (style_shape >= 0) info.Style(u"body", u"Normal", 0, style_shape);
    HwpFileBuilder file;
    file.Compressed(compressed).DocInfo(info.Build());
    for (auto& s : sections) file.Section(std::move(s));
    bytes = file.Build();
    int err = ERR_OK;
    // The file is opened over the member `bytes`, not over a local buffer, so the data stays in
    // place as long as the readers that use it. The members are declared in that order for the
    // same reason.
    mem = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, &err);
    root = _RootStorage::OpenStorageFile(nullptr, mem.get(), &err);
    reader = _H50_F_Reader::New(nullptr, root.get(), &err);
    reader->CheckHeader(&err);
    reader->ReadDocInfo(&err);
    EXPECT_EQ(err, ERR_OK);
  }
  // Hands out pointers into this Doc's reader, so a context must not outlive the Doc. The record
  // reader is shared: a second paragraph read through a new context continues where the first one
  // stopped.
  HwpBodyContext Context() const { return {nullptr, reader->Info(), reader->Records()}; }

  // Reads the first paragraph of section 0.
  Ref<_HWP_PARA> First(int* err, bool* more = nullptr) {
    // Selecting the section puts the record reader at its start, so this must come before the
    // paragraph is read. The paragraph is returned even on failure, and callers look at `err`.
    reader->SecDataReader(0, err);
    Ref<_HWP_PARA> para = _HWP_PARA::New(nullptr, err);
    const bool m = ReadHwpParagraph(Context(), para.get(), 0, err);
    if (more) *more = m;
    return para;
  }

  std::vector<uint8_t> bytes;
  Ref<_File> mem;
  Ref<_RootStorage> root;
  Owned<_H50_F_Reader> reader;
};

// The result includes the closing carriage return, which is why the expected texts end in "\r".
std::u16string TextOf(const _HWP_PARA& p) {
  std::u16string out;
  for (int i = 0; i < p.Text()->Length(); ++i) out += static_cast<char16_t>(p.Text()->GetAt(i));
  return out;
}

// "type[start,end)" for every item of the chain.
std::string Items(const _HWP_PARA& p) {
  std::string out;
  for (const _HWP_CHAR* c = p.FirstChar(); c; c = c->Next()) {
    const int t = c->Type();
    // Types above 255 are four-letter control ids with the first letter in the top byte, so they
    // print as text such as "secd". Smaller types print as numbers.
    out += t > 255 ? std::string{char(t >> 24), char(t >> 16), char(t >> 8), char(t)} : std::to_string(t);
    out += "[" + std::to_string(c->Start()) + "," + std::to_string(c->End()) + ")";
    // String items also show their character shape, with s-1 meaning that none applies.
    if (c->Type() == kItemString) out += "s" + std::to_string(c->CharShape());
    out += " ";
  }
  return out;
}

TEST(HwpParagraph, TextRunsLinesAndTags) {
  struct Case {
    const char* name;
    HwpParaBuilder para;
    std::u16string text;
    std::string items;
    bool more;
  };
  // A start that does not lie beyond the one before is moved up by one: starts 0, 0, 5 over 9
  // units give [0,1), [1,5) and [5,9). A start past the text is dropped, and an unknown shape
  // number becomes -1. The literals of the last case are split because the "b" and "c" after a hex
  // escape would otherwise be read as more hex digits.
  Case cases[] = {
      {"count 1: no text record", HwpParaBuilder().Count(1), u"\r", "1[0,1)s-1 ", false},
      {"count 0", HwpParaBuilder().Count(0), u"\r", "1[0,1)s-1 ", false},
      {"not last", HwpParaBuilder(u"ab").Last(false), u"ab\r", "1[0,3)s-1 ", true},
      {"starts 0, 0, 5", HwpParaBuilder(u"abcdefgh").Shape(0, 0).Shape(0, 1).Shape(5, 0), u"abcdefgh\r",
       "1[0,1)s0 1[1,5)s1 1[5,9)s0 ", false},
      {"start beyond the text", HwpParaBuilder(u"ab").Shape(0, 1).Shape(40, 0), u"ab\r", "1[0,3)s1 ", false},
      {"unknown and negative shapes", HwpParaBuilder(u"ab").Shape(0, 7).Shape(1, -1), u"ab\r",
       "1[0,1)s-1 1[1,3)s-1 ", false},
      {"more shapes stated than stored", HwpParaBuilder(u"ab").Shape(0, 1).ShapeCount(500), u"ab\r",
       "1[0,3)s1 ", false},
      {"text record shorter than its count", HwpParaBuilder(u"abc").Count(9000), u"abc\r", "1[0,4)s-1 ",
       false},
      {"printable codes",
       HwpParaBuilder(u"a\x18"
                      u"b\x1E"
                      u"c\x1F"),
       u"a-b c \r", "1[0,7)s-1 ", false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Doc doc({c.para.Build()});
    int err = ERR_OK;
    bool more = false;
    Ref<_HWP_PARA> p = doc.First(&err, &more);
    ASSERT_EQ(err, ERR_OK);
    EXPECT_EQ(TextOf(*p), c.text);
    EXPECT_EQ(Items(*p), c.items);
    EXPECT_EQ(more, c.more);
  }

  // The second tag runs from 2 back to 1. It must be kept, in its place in the chain, but with an
  // end that is not before its start.
  Doc doc({HwpParaBuilder(u"abcdefgh").Lines(2).Tag(0, 3, 0x01000005).Tag(2, 1, 7).Tag(4, 6, 9).Build()});
  int err = ERR_OK;
  Ref<_HWP_PARA> p = doc.First(&err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(p->lines.Size(), 2);
  std::vector<uint32_t> values;
  for (const _HWP_CHAR_TAG* t = p->FirstTag(); t; t = t->Next()) {
    values.push_back(t->Value());
    EXPECT_GE(t->End(), t->Start());
  }
  EXPECT_EQ(values, (std::vector<uint32_t>{0x01000005, 7, 9}));
}

// Runs that name no usable shape take the character shape of the paragraph's style; runs that
// name one keep it.
TEST(HwpParagraph, RunsWithoutAShapeTakeTheirStyles) {
  // The style names shape 1 here. In the second case the unknown shape 7 falls back to it, while
  // the run that names shape 0 keeps 0 even though the style differs.
  const std::pair<HwpParaBuilder, std::string> cases[] = {
      {HwpParaBuilder(u"ab"), "1[0,3)s1 "},
      {HwpParaBuilder(u"ab").Shape(0, 7).Shape(1, 0), "1[0,1)s1 1[1,3)s0 "},
      {HwpParaBuilder(u"ab").Shape(0, -1), "1[0,3)s1 "},
  };
  for (const auto& [para, items] : cases) {
    // The arguments are compressed, the true section count, and a style 0 that names character
    // shape 1.
    Doc doc({para.Build()}, true, -1, 1);
    int err = ERR_OK;
    Ref<_HWP_PARA> p = doc.First(&err);
    ASSERT_EQ(err, ERR_OK);
    EXPECT_EQ(Items(*p), items);
  }
}

TEST(HwpParagraph, ControlsSplitRunsAndReadTheirRecords) {
  HwpFields sec_header;
  // The two master page lists below carry the same fields, so these header flags are what makes
  // the second one the odd master and leaves the even one empty.
  sec_header.U32((1u << 28) | (1u << 30) | (1u << 8)).Zeros(20);
  HwpFields page;
  page.U32(50000).U32(70000).Zeros(28).U32(1);  // landscape
  HwpFields master_extra;
  // The second value, 2000, is the text height checked on the master list further down.
  master_extra.U32(1000).U32(2000).U8(0).U8(0);
  const std::vector<uint8_t> sec_nested =
      Join({HwpRecord(73, 2, page.bytes), HwpList(2, 0, master_extra.bytes, {HwpParaBuilder(u"both")}),
            HwpList(2, 0, master_extra.bytes, {HwpParaBuilder(u"odd")})});
  HwpFields head_fields;
  head_fields.U32(0);
  HwpFields bokm_child;
  bokm_child.U32(1);

  HwpParaBuilder para(u"ab");
  // An inline or extended control takes eight units, so the tab covers 2 to 10. The shape change
  // at 3 cannot split it and takes effect with the next text run, at 10.
  para.Shape(0, 0).Shape(3, 1);  // the start at 3 falls inside the tab
  para.Inline(9, 4000, 0x0102).Text(u"cd");
  para.Control("secd", sec_header.bytes, sec_nested, 2);
  // The last argument is the control character written into the text: 2 for the section, 16 for
  // the header, 22 for "bokm" and 3 for the field start. These codes show up again as bits in
  // `control_bits`.
  para.Control("head", head_fields.bytes, HwpList(2, 0, master_extra.bytes, {HwpParaBuilder(u"top")}), 16);
  para.Control("bokm", {}, HwpRecord(90, 2, bokm_child.bytes), 22);
  HwpFields field;
  field.U32(1).U8(0).Str(u"cmd").U32(77);
  para.Control("%unk", field.bytes, {}, 3);  // a field start whose header names no kind
  para.Inline(4, 0x31323334);
  // The second paragraph is there to prove that all records nested in the first were consumed.
  Doc doc({Join({para.Last(false).Build(), HwpParaBuilder(u"next").Build()})});
  int err = ERR_OK;
  bool more = false;
  Ref<_HWP_PARA> p = doc.First(&err, &more);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_TRUE(more);
  // The small numbers are item types, not character codes: the tab with code 9 is type 6, "bokm"
  // is 3, the field start is 4 and the field end is 5.
  EXPECT_EQ(Items(*p),
            "1[0,2)s0 6[2,10) 1[10,12)s1 secd[12,20) head[20,28) 3[28,36) 4[36,44) 5[44,52) 1[52,53)s1 ");
  // One bit for each control character met, numbered by its code in the text.
  EXPECT_EQ(p->control_bits, (1u << 9) | (1u << 2) | (1u << 16) | (1u << 22) | (1u << 3) | (1u << 4));

  const _HWP_CHAR* item = p->FirstChar()->Next();
  const auto* tab = static_cast<const _HWP_SPCH_TAB*>(item);
  // The inline data 4000 and 0x0102 come back as the width and as the two halves of the attribute,
  // 1 and 2.
  EXPECT_EQ(tab->width, 4000u);
  EXPECT_EQ(tab->attribute_high, 1);
  EXPECT_EQ(tab->attribute_low, 2);

  auto* sec = static_cast<_HWP_SPCH_SEC*>(p->QuerySecStyle());
  ASSERT_NE(sec, nullptr);
  // The page is stored as 50000 by 70000 with the landscape flag, so the width reported is the
  // stored height.
  EXPECT_EQ(sec->PageWidth(), 70000);
  EXPECT_FALSE(sec->HideBorder(1));
  EXPECT_TRUE(sec->HideBorder(2));
  ASSERT_TRUE(sec->masters[_HWP_SPCH_SEC::kBoth] && sec->masters[_HWP_SPCH_SEC::kOdd]);
  EXPECT_FALSE(sec->masters[_HWP_SPCH_SEC::kEven]);
  EXPECT_EQ(TextOf(*sec->masters[_HWP_SPCH_SEC::kOdd]->First()), u"odd\r");
  EXPECT_EQ(sec->masters[_HWP_SPCH_SEC::kBoth]->text_height, 2000u);

  auto* head = static_cast<_HWP_SPCH_LISTED*>(p->FindControl(kCtrlHeader));
  ASSERT_TRUE(head && head->list);
  EXPECT_EQ(TextOf(*head->list->First()), u"top\r");
  EXPECT_TRUE(head->list->read_done);

  // The last item is the run that holds the closing carriage return, so the one before it is the
  // field end.
  const _HWP_CHAR* end = p->FirstChar()->Last()->Prev();
  // The stored id 0x31323334 has its top byte replaced by 0x25, the character '%', so that it
  // matches the id of a field start. The byte it replaced, 0x31, is kept apart in `text_byte`.
  EXPECT_EQ(static_cast<const _HWP_SPCH_FIELD_END*>(end)->id, 0x25323334u);
  EXPECT_EQ(static_cast<const _HWP_SPCH_FIELD_END*>(end)->text_byte, 0x31);

  // The unknown control's nested record was skipped: the next paragraph reads.
  Ref<_HWP_PARA> next = _HWP_PARA::New(nullptr, &err);
  // The result is false because this paragraph is marked as the last of its list.
  EXPECT_FALSE(ReadHwpParagraph(doc.Context(), next.get(), 0, &err));
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(TextOf(*next), u"next\r");

  // Every item clones, controls with their nested lists.
  Ref<_HWP_PARA> copy = p->Clone(&err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(Items(*copy), Items(*p));
  auto* head_copy = static_cast<_HWP_SPCH_LISTED*>(copy->FindControl(kCtrlHeader));
  // The copy must own a list of its own: sharing the original's would let a change in one
  // paragraph show up in the other.
  ASSERT_TRUE(head_copy->list && head_copy->list != head->list);
  EXPECT_EQ(TextOf(*head_copy->list->First()), u"top\r");
  EXPECT_EQ(static_cast<const _HWP_SPCH_TAB*>(copy->FirstChar()->Next())->width, 4000u);
}

TEST(HwpParagraph, MaskZeroKeepsControlCharactersAsText) {
  HwpParaBuilder para(u"a");
  // The mask in the paragraph header says which controls the text holds. With 0 the text is not
  // split, so "a", the eight units of the tab and the carriage return form one run of 10.
  para.Inline(9, 4000).Mask(0);
  Doc doc({para.Build()});
  int err = ERR_OK;
  Ref<_HWP_PARA> p = doc.First(&err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(Items(*p), "1[0,10)s-1 ");
  EXPECT_EQ(p->control_bits, 0u);
}

TEST(HwpParagraph, DamagedControlsFailThePargraph) {
  HwpFields head;
  head.U32(0);
  struct Case {
    const char* name;
    HwpParaBuilder para;
  };
  HwpParaBuilder cut(u"ab");
  // Code 0x0B opens an eight-unit control, but only "ce" and the paragraph end follow. The literal
  // is split so that "ce" is not taken as part of the hex escape.
  cut.Text(
      u"\x0B"
      u"ce");  // an extended control cut off by the paragraph end
  HwpParaBuilder wrong_id(u"a");
  wrong_id.Control("head", head.bytes);
  HwpParaBuilder no_header(u"a");
  no_header.Inline(11, 0x68656164);  // 'head' without its records
  HwpParaBuilder short_header(u"a");
  // A "foot" control whose header holds no fields after the id, where the sound one for "head"
  // above has 4 bytes.
  short_header.Control("foot", {});
  Case cases[] = {{"cut off", cut}, {"no header", no_header}, {"short header", short_header}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Doc doc({c.para.Build()});
    int err = ERR_OK;
    doc.First(&err);
    EXPECT_EQ(err, ERR_CORRUPT);
  }
  // A header naming another control.
  std::vector<uint8_t> built = wrong_id.Build();
  // Ids are stored with the low byte first, so "head" appears as d, a, e, h. The same id also
  // stands in the text record, which comes earlier; searching from the end finds the header's
  // copy, and changing its first byte makes it "heax".
  for (size_t i = built.size() - 4; i > 0; --i)
    if (built[i] == 'd' && built[i + 1] == 'a' && built[i + 2] == 'e' && built[i + 3] == 'h') {
      built[i] = 'x';  // the header's id, after the text's
      break;
    }
  Doc doc({built});
  int err = ERR_OK;
  doc.First(&err);
  EXPECT_EQ(err, ERR_CORRUPT);
}

// Footnotes inside footnotes, `depth` levels deep.
HwpParaBuilder NestedNotes(int depth) {
  HwpParaBuilder para(u"x");
  if (depth == 0) return para;
  HwpFields note;
  note.Zeros(12);
  // The inner list is built from level 0 and moved down by 2, below the paragraph and its control
  // header. At depth 200 that comes to about 400 levels, which still fits the 10-bit level field
  // of a record header.
  return para.Control("fn  ", note.bytes,
                      testing::HwpShiftLevel(HwpList(0, 0, {}, {NestedNotes(depth - 1)}), 2), 17);
}

TEST(HwpParagraph, NestingIsCappedAndLongChainsAreFreed) {
  // One depth well below the cap and one far above it. The 32 in the check just separates the two
  // and does not pin the exact limit.
  for (int depth : {4, 200}) {
    SCOPED_TRACE(depth);
    Doc doc({NestedNotes(depth).Build()});
    int err = ERR_OK;
    Ref<_HWP_PARA> p = doc.First(&err);
    EXPECT_EQ(err, depth < 32 ? ERR_OK : ERR_CORRUPT);
  }
  // A chain far longer than any stack would take by recursion.
  ext_set_useable_space(0x40000000);
  int err = ERR_OK;
  Ref<_HWP_PARA_LISTS> list = _HWP_PARA_LISTS::New(nullptr, HwpListKind::kPlain, &err);
  // Makes 300,000 paragraphs of four runs each, 1.2 million runs in all, and cloning doubles that.
  for (int i = 0; i < 300000 && !err; ++i) {
    Ref<_HWP_PARA> para = _HWP_PARA::New(nullptr, &err);
    Ref<_HWP_CHAR> run = _HWP_CHAR_STRING::New(nullptr, -1, 0, 1, &err);
    for (int j = 0; j < 3; ++j) run->LinkNext(_HWP_CHAR_STRING::New(nullptr, -1, 0, 1, &err));
    para->AssignChar(std::move(run));
    list->Append(std::move(para));
  }
  ASSERT_EQ(err, ERR_OK);
  Ref<_HWP_PARA_LISTS> copy = list->Clone(&err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(copy->First()->Last()->First(), copy->First());
  // Dropping the lists is the point of the test. Freeing by one nested call per link would need a
  // stack 300,000 calls deep.
  list.reset();
  copy.reset();
}

// A cell's list header fields after the base part.
std::vector<uint8_t> CellFields(uint16_t column, uint16_t row, uint16_t column_span, uint16_t row_span) {
  HwpFields f;
  // The column is written before the row, the reverse of the order FindCell takes. The four
  // margins are 10, 20, 30 and 40, so a mix-up between them would show.
  f.U16(column).U16(row).U16(column_span).U16(row_span).U32(1000).U32(500);
  f.U16(10).U16(20).U16(30).U16(40).U16(1).U32(0);
  return f.bytes;
}

TEST(HwpTable, CellsAreReadInOrderAndFoundByRowAndColumn) {
  HwpFields object;
  object.Zeros(36);
  HwpFields record;
  // The fields are the split mode, 2 rows, 9 columns, the spacing, 8 bytes of zeros, the cells in
  // each row (2 and 1) and border fill 3. The 9 is wrong on purpose.
  record.U32(kSplitCells).U16(2).U16(9).U16(0).Zeros(8).U16(2).U16(1).U16(3);
  // Row 0: a cell spanning two columns and a second one; row 1: one cell.
  const std::vector<uint8_t> nested =
      Join({HwpRecord(77, 2, record.bytes), HwpList(2, 0, CellFields(0, 0, 2, 1), {HwpParaBuilder(u"a")}),
            HwpList(2, 0, CellFields(2, 0, 1, 2), {HwpParaBuilder(u"b").Last(false), HwpParaBuilder(u"c")}),
            HwpList(2, 0, CellFields(0, 1, 2, 1), {HwpParaBuilder(u"d")})});
  HwpParaBuilder para(u"");
  para.Control("tbl ", object.bytes, nested);
  Doc doc({Join({para.Last(false).Build(), HwpParaBuilder(u"after").Build()})});
  int err = ERR_OK;
  Ref<_HWP_PARA> p = doc.First(&err);
  ASSERT_EQ(err, ERR_OK);
  auto* table = static_cast<_HWP_TABLE*>(p->FindControl(kCtrlTable));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->SplitMode(), kSplitCells);
  // The widest reach of a cell decides: the second cell starts at column 2 and spans one, which
  // makes 3.
  EXPECT_EQ(table->column_count, 3);  // from the cells, not the record's 9
  EXPECT_EQ(table->border_fill, 3);
  ASSERT_EQ(table->CellCount(), 3);
  EXPECT_EQ(TextOf(*table->FindCell(0, 2)->First()->Next()), u"c\r");
  EXPECT_EQ(table->FindCell(0, 2)->cell.row_span, 2);
  EXPECT_EQ(table->FindCell(1, 0)->cell.margin_bottom, 40);
  // Column 1 of row 1 is covered by the cell that starts at column 0, and the lookup finds a cell
  // by its starting position only.
  EXPECT_EQ(table->FindCell(1, 1), nullptr);
  // Cells are numbered through the whole table, so row 1 begins after the two cells of row 0.
  EXPECT_EQ(table->FirstCellOfRow(1), 2);
  Ref<_HWP_PARA> next = _HWP_PARA::New(nullptr, &err);
  // Reads on from where the table ended. It would find the wrong record if a cell's paragraph had
  // been left unread.
  ReadHwpParagraph(doc.Context(), next.get(), 0, &err);
  EXPECT_EQ(TextOf(*next), u"after\r");

  Ref<_HWP_CHAR> copy = table->Clone(&err);
  ASSERT_EQ(err, ERR_OK);
  auto* table_copy = static_cast<_HWP_TABLE*>(copy.get());
  ASSERT_EQ(table_copy->CellCount(), 3);
  // The copy has cells of its own, and the text check below shows that their paragraphs came
  // along.
  EXPECT_NE(table_copy->CellAt(0), table->CellAt(0));
  EXPECT_EQ(TextOf(*table_copy->FindCell(1, 0)->First()), u"d\r");
}

// A shape-component record's data from the id on: version 1, no rendering pairs.
HwpFields Component(const char (&id)[5], uint32_t properties = 0) {
  // The parameter is an array of exactly five characters, four letters and the terminator, so an
  // id of another length does not compile.
  const uint32_t word = HwpCtrlId(id);
  HwpFields f;
  f.U32(word).U32(10).U32(20).U16(0).U16(1).U32(100).U32(200).U32(100).U32(200).U32(properties);
  f.U16(0).U32(0).U32(0).U16(0);  // rotation, then no pairs
  // The first matrix in row order: no scaling, shifted by 600 and 1200. The values differ so that
  // the two offsets cannot be swapped unnoticed.
  for (double v : {1.0, 0.0, 600.0, 0.0, 1.0, 1200.0}) {
    uint64_t bits;
    // Copies the bit pattern of the double, which is then written as two 32-bit halves, low half
    // first.
    std::memcpy(&bits, &v, 8);
    f.U32(static_cast<uint32_t>(bits)).U32(static_cast<uint32_t>(bits >> 32));
  }
  return f;
}

// Adds what a shape has after the common component part: the line, the fill and 22 bytes more.
// Taken by value, so a component can be passed straight in and the extended copy returned.
HwpFields ShapeTail(HwpFields f) {
  f.U32(0xFF).U32(30).U32(0).U8(0);  // line style, outline
  f.U32(0).U32(0);                   // no fill, no extra fill bytes
  f.Zeros(22);
  return f;
}

HwpFields Points(std::vector<std::pair<int32_t, int32_t>> points) {
  HwpFields f;
  // The count is taken from the list, so it is right by construction. The test for a false count
  // writes its fields by hand.
  f.U32(static_cast<uint32_t>(points.size()));
  for (auto [x, y] : points) f.U32(static_cast<uint32_t>(x)).U32(static_cast<uint32_t>(y));
  return f;
}

// A drawing control whose component records are `nested` (from level 2 on).
Ref<_HWP_DRAWING_ITEM> ReadDrawing(const std::vector<uint8_t>& nested, int* err) {
  HwpFields object;
  object.Zeros(36);
  HwpParaBuilder para(u"");
  para.Control("gso ", object.bytes, nested);
  Doc doc({para.Build()});
  Ref<_HWP_PARA> p = doc.First(err);
  auto* control = static_cast<_HWP_SPCH_OBJECT*>(p->FindControl(kCtrlDrawing));
  // The document and the paragraph end with this function; the reference taken here keeps the
  // drawing alive for the caller. It is null when no drawing control was read, for example after a
  // failure.
  return control ? Ref<_HWP_DRAWING_ITEM>(static_cast<_HWP_DRAWING_ITEM*>(control->body.get())) : nullptr;
}

TEST(HwpDrawing, ShapesGroupsAndTheirGeometry) {
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> points;
    int stored;
    bool closed;
  };
  // Five points with equal ends lose the repeated one and become a closed shape of 4. Three points
  // with equal ends stay as they are and open, since dropping one would leave just two.
  for (const Case& c : {Case{"closed", {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}}, 4, true},
                        Case{"three with equal ends", {{0, 0}, {9, 0}, {0, 0}}, 3, false}}) {
    SCOPED_TRACE(c.name);
    HwpFields top = ShapeTail(Component("$pol"));
    // A component directly below the control carries its id twice, once in front of the component
    // data and once inside it. Children of a group carry it once.
    std::vector<uint8_t> records =
        Join({HwpRecord(76, 2, Join({HwpFields().U32(HwpCtrlId("$pol")).bytes, top.bytes})),
              HwpRecord(82, 3, Points(c.points).bytes)});
    int err = ERR_OK;
    Ref<_HWP_DRAWING_ITEM> item = ReadDrawing(records, &err);
    ASSERT_EQ(err, ERR_OK);
    ASSERT_TRUE(item && item->family() == _HWP_DRAWING_ITEM::kShape);
    const auto* shape = static_cast<const _HWP_DRAWING_SHAPE*>(item.get());
    EXPECT_EQ(shape->points.Size(), c.stored);
    EXPECT_EQ(shape->closed, c.closed);
    EXPECT_EQ(shape->line.width, 30);
    const HwpMatrix m = item->BuildMatrix();
    EXPECT_DOUBLE_EQ(m.m[2], 50);  // 600 in 1/7200 inch is 50 in 1/600
    EXPECT_DOUBLE_EQ(m.m[5], 100);
  }

  // A group of a rectangle and an unknown component.
  HwpFields group = Component("$con");
  // After its component data a group lists the number of children and their ids, here a rectangle
  // and one id that the reader does not know.
  group.U16(2).U32(HwpCtrlId("$rec")).U32(HwpCtrlId("$zzz"));
  HwpFields rect;
  // The rounding of 20 is followed by 32 bytes for four corners of two coordinates.
  rect.U8(20).Zeros(32);
  std::vector<uint8_t> records =
      Join({HwpRecord(76, 2, Join({HwpFields().U32(HwpCtrlId("$con")).bytes, group.bytes})),
            HwpRecord(76, 3, ShapeTail(Component("$rec")).bytes), HwpRecord(79, 4, rect.bytes),
            HwpRecord(76, 3, Component("$zzz").bytes)});
  int err = ERR_OK;
  Ref<_HWP_DRAWING_ITEM> item = ReadDrawing(records, &err);
  ASSERT_EQ(err, ERR_OK);
  ASSERT_TRUE(item && item->family() == _HWP_DRAWING_ITEM::kGroup);
  const _HWP_DRAWING_ITEM* first = static_cast<const _HWP_DRAWING_GROUP*>(item.get())->First();
  ASSERT_TRUE(first && first->Next());
  EXPECT_EQ(first->Type(), kDrawRectangle);
  EXPECT_EQ(static_cast<const _HWP_DRAWING_SHAPE*>(first)->rounding, 20);
  // The unknown child stays in the chain as an item of type 0, so it neither fails the group nor
  // shifts the children around it.
  EXPECT_EQ(first->Next()->Type(), 0u);
  Ref<_HWP_DRAWING_ITEM> copy = item->Clone(&err);
  ASSERT_EQ(err, ERR_OK);
  const _HWP_DRAWING_ITEM* copied = static_cast<const _HWP_DRAWING_GROUP*>(copy.get())->First();
  // Cloning a group copies its children too, including the unknown one.
  ASSERT_TRUE(copied && copied != first && copied->Next());
  EXPECT_EQ(static_cast<const _HWP_DRAWING_SHAPE*>(copied)->rounding, 20);
  EXPECT_EQ(copied->Next()->Type(), 0u);

  // Counts beyond their record, and a component that names another id.
  HwpFields lying = ShapeTail(Component("$pol"));
  HwpFields many;
  // Claims more than two billion points in a record that holds one.
  many.U32(0x7FFFFFFF).U32(1).U32(1);
  // This component says "$ell" inside while the id written in front of it says "$pol".
  HwpFields other = ShapeTail(Component("$ell"));
  for (const std::vector<uint8_t>& bad :
       {Join({HwpRecord(76, 2, Join({HwpFields().U32(HwpCtrlId("$pol")).bytes, lying.bytes})),
              HwpRecord(82, 3, many.bytes)}),
        HwpRecord(76, 2, Join({HwpFields().U32(HwpCtrlId("$pol")).bytes, other.bytes}))}) {
    err = ERR_OK;
    ReadDrawing(bad, &err);
    EXPECT_EQ(err, ERR_CORRUPT);
  }
}

std::vector<uint8_t> Body(int paras, const char* prefix) {
  std::vector<uint8_t> out;
  for (int i = 0; i < paras; ++i) {
    std::u16string text;
    for (const char* c = prefix; *c; ++c) text += static_cast<char16_t>(*c);
    // The final paragraph alone is marked as last, which is what ends a section when it is read.
    const std::vector<uint8_t> p = HwpParaBuilder(text).Last(i + 1 == paras).Build();
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

TEST(HwpBodyReader, ReadsSectionsStepByStepAndStartsLayoutOnce) {
  struct Case {
    int first, second;
    int start_after;  // steps until layout may start
  };
  // The step numbers are pinned for these two sizes. A change in how much work one step does moves
  // them, so they have to be worked out again then.
  for (const Case& c : {Case{8, 6, 14}, Case{3, 2, 8}}) {
    SCOPED_TRACE(c.first);
    HwpFields cold;
    // The column count is stored from bit 2 up, so `2 << 2` means two columns.
    cold.U16(2 << 2).U16(0);
    HwpParaBuilder columns(u"c");
    columns.Control("cold", cold.bytes).Last(false);
    // The paragraph with the column control counts as the first of the section, so the body adds
    // one fewer.
    Doc doc({Join({columns.Build(), Body(c.first - 1, "a")}), Body(c.second, "b")});
    int err = ERR_OK;
    Ref<_HWP_BODY> body = _HWP_BODY::New(nullptr, &err);
    Owned<_H50_BODY_READER> reader = _H50_BODY_READER::New(nullptr, doc.reader.get(), body.get(), &err);
    int steps = 0, started_at = -1;
    // The limit of 100 turns a reader that never finishes into a failed check instead of a hanging
    // test.
    while (reader->Reading() && steps < 100) {
      reader->Step(&err);
      ASSERT_EQ(err, ERR_OK);
      ++steps;
      // The call hands over the layout start once. Were it to return true a second time,
      // `started_at` would no longer be -1 and the check would fail.
      if (body->TakeLayoutStart()) {
        EXPECT_EQ(started_at, -1);
        started_at = steps;
      }
    }
    EXPECT_EQ(reader->state(), _H50_BODY_READER::kDone);
    EXPECT_EQ(started_at, c.start_after);
    EXPECT_TRUE(body->ReadingEnded());
    ASSERT_EQ(body->SectionCount(), 2);
    EXPECT_EQ(body->ParagraphCount(), c.first + c.second);
    _HWP_SEC* first = body->FirstSec();
    ASSERT_NE(first->FirstArea(), nullptr);
    EXPECT_EQ(first->FirstArea()->ColumnCount(), 2);
    // With no further column control the first area runs to the end of the section. The second
    // section has no such control at all and gets one column.
    EXPECT_EQ(first->FirstArea()->LastPara(), first->LastPara());
    EXPECT_EQ(first->Next()->FirstArea()->ColumnCount(), 1);
  }
}

// The section streams present decide what is read, whatever count the document properties
// state: a stale count neither drops a section nor fails a readable document.
TEST(HwpBodyReader, TheSectionStreamsPresentDecideWhatIsRead) {
  for (int stated : {0, 1, 2, 5}) {
    SCOPED_TRACE(stated);
    // Two streams are present in each round, so the stated counts are too low, right and too high
    // in turn.
    Doc doc({Body(2, "a"), Body(3, "b")}, true, stated);
    int err = ERR_OK;
    Ref<_HWP_BODY> body = _HWP_BODY::New(nullptr, &err);
    Owned<_H50_BODY_READER> reader = _H50_BODY_READER::New(nullptr, doc.reader.get(), body.get(), &err);
    for (int steps = 0; reader->Reading() && !err && steps < 100; ++steps) reader->Step(&err);
    EXPECT_EQ(err, ERR_OK);
    EXPECT_EQ(reader->state(), _H50_BODY_READER::kDone);
    EXPECT_EQ(body->SectionCount(), 2);
    EXPECT_EQ(body->ParagraphCount(), 5);
  }
}

// A record that is no paragraph header between two top-level paragraphs (a newer program's
// record, with a record nested in it) is passed over with what it holds: failing there, as a
// record out of order would, loses every later paragraph of the document.
TEST(HwpBodyReader, RecordsBetweenTopLevelParagraphsArePassedOver) {
  const std::vector<uint8_t> stray = Join({HwpRecord(99, 0, {1, 2, 3, 4}), HwpRecord(100, 1, {5, 6})});
  const std::vector<uint8_t> section =
      Join({HwpParaBuilder(u"a").Last(false).Build(), stray, HwpParaBuilder(u"b").Build()});
  Doc doc({section, Body(1, "c")}, false);
  int err = ERR_OK;
  Ref<_HWP_BODY> body = _HWP_BODY::New(nullptr, &err);
  Owned<_H50_BODY_READER> reader = _H50_BODY_READER::New(nullptr, doc.reader.get(), body.get(), &err);
  for (int steps = 0; reader->Reading() && !err && steps < 100; ++steps) reader->Step(&err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(reader->state(), _H50_BODY_READER::kDone);
  EXPECT_EQ(body->SectionCount(), 2);
  // Two paragraphs of the first section and one of the second. Stopping at the stray record would
  // leave 1.
  EXPECT_EQ(body->ParagraphCount(), 3);
}

// Every cut and a byte flipped at every offset of a section holding a table, a shape, a note and
// a header: reading ends with a status, never a fault.
TEST(HwpBodyReader, DamagedSectionsEndReadingCleanly) {
  HwpFields object;
  object.Zeros(36);
  HwpFields record;
  // A table of one row and one column, with one cell in the row and no border fill.
  record.U32(0).U16(1).U16(1).U16(0).Zeros(8).U16(1).U16(0);
  HwpFields note;
  note.Zeros(12);
  HwpFields head;
  head.U32(0);
  HwpParaBuilder para(u"ab");
  para.Shape(0, 0).Shape(1, 1).Tag(0, 2, 5).Lines(1);
  para.Control(
      "tbl ", object.bytes,
      Join({HwpRecord(77, 2, record.bytes), HwpList(2, 0, CellFields(0, 0, 1, 1), {HwpParaBuilder(u"c")})}));
  para.Control(
      "gso ", object.bytes,
      Join({HwpRecord(76, 2,
                      Join({HwpFields().U32(HwpCtrlId("$pol")).bytes, ShapeTail(Component("$pol")).bytes})),
            HwpRecord(82, 3, Points({{0, 0}, {5, 5}}).bytes)}));
  para.Control("fn  ", note.bytes, HwpList(2, 0, {}, {HwpParaBuilder(u"n")}), 17);
  para.Control("head", head.bytes, HwpList(2, 0, {}, {HwpParaBuilder(u"h")}), 16);
  const std::vector<uint8_t> section = Join({para.Last(false).Build(), HwpParaBuilder(u"z").Build()});
  // Holds one variant for each cut length and one for each changed byte, twice as many as the
  // section has bytes.
  std::vector<std::vector<uint8_t>> damaged;
  for (size_t cut = 0; cut < section.size(); ++cut)
    damaged.emplace_back(section.begin(), section.begin() + cut);
  for (size_t at = 0; at < section.size(); ++at) {
    damaged.push_back(section);
    // XOR with a value other than 0 changes the byte whatever it was, so no variant equals the
    // sound section.
    damaged.back()[at] ^= 0xA5;
  }
  int clean = 0;
  for (const std::vector<uint8_t>& bytes : damaged) {
    // Stored plain, so the damage reaches the record and paragraph readers and is not stopped at
    // inflating.
    Doc doc({bytes}, false);
    int err = ERR_OK;
    Ref<_HWP_BODY> body = _HWP_BODY::New(nullptr, &err);
    Owned<_H50_BODY_READER> reader = _H50_BODY_READER::New(nullptr, doc.reader.get(), body.get(), &err);
    int steps = 0;
    while (reader->Reading() && !err && steps < 1000) {
      reader->Step(&err);
      ++steps;
    }
    ASSERT_LT(steps, 1000);
    EXPECT_TRUE(err == ERR_OK || err == ERR_CORRUPT || err == ERR_FAILED) << err;  // failed: a cut header
    // Must hold after a failure too, since layout waits for the end of reading.
    EXPECT_TRUE(body->ReadingEnded());
    clean += err == ERR_OK;
  }
  // Some changes hit mere values and do no harm. If none read well, the sound section itself would
  // probably be refused and the test would show little.
  EXPECT_GT(clean, 0);
}

// `records` without its records of tag `tag` (sizes below the extended-size mark).
std::vector<uint8_t> WithoutRecord(const std::vector<uint8_t>& records, int tag) {
  std::vector<uint8_t> out;
  for (size_t at = 0; at + 4 <= records.size();) {
    // A record header is 32 bits with the low byte first: the tag in the low 10 bits and the data
    // size in the top 12. The last byte is widened before the shift so that it does not run into
    // the sign bit of an int.
    const uint32_t word =
        records[at] | records[at + 1] << 8 | records[at + 2] << 16 | uint32_t{records[at + 3]} << 24;
    const size_t end = at + 4 + (word >> 20);
    if (static_cast<int>(word & 0x3FF) != tag)
      out.insert(out.end(), records.begin() + at, records.begin() + end);
    at = end;
  }
  return out;
}

// A paragraph whose header names a text, shape, line-segment or range-tag record that is not
// there is read without it, and so is the rest of the section: failing it would lose every
// paragraph after it for a record that layout does without.
TEST(HwpBodyReader, AParagraphLackingOneOfItsRecordsIsReadAndReadingGoesOn) {
  const std::pair<int, const char*> cases[] = {
      {67, "text"}, {68, "character shapes"}, {69, "line segments"}, {70, "range tags"}};
  for (const auto& [tag, name] : cases) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> first =
        HwpParaBuilder(u"ab").Shape(0, 1).Lines(2).Tag(0, 1, 5).Last(false).Build();
    // Makes sure that the paragraph really had the record. Otherwise the case would pass without
    // testing anything.
    ASSERT_NE(WithoutRecord(first, tag).size(), first.size());
    Doc doc({Join({WithoutRecord(first, tag), HwpParaBuilder(u"next").Build()})});
    int err = ERR_OK;
    Ref<_HWP_BODY> body = _HWP_BODY::New(nullptr, &err);
    Owned<_H50_BODY_READER> reader = _H50_BODY_READER::New(nullptr, doc.reader.get(), body.get(), &err);
    for (int i = 0; i < 100 && reader->Reading() && !err; ++i) reader->Step(&err);
    EXPECT_EQ(err, ERR_OK);
    ASSERT_EQ(body->ParagraphCount(), 2);
    const _HWP_PARA* second = body->FirstSec()->FirstPara()->Next();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TextOf(*second), u"next\r");
    // Without its text record, tag 67, the paragraph is left with the carriage return alone. The
    // other three records do not touch the text.
    EXPECT_EQ(TextOf(*body->FirstSec()->FirstPara()), tag == 67 ? u"\r" : u"ab\r");
  }
}

TEST(HwpBodyReader, AFailureKeepsWhatWasReadAndEndsReading) {
  std::vector<uint8_t> three = Body(3, "a");
  // Swaps the final paragraph, which is marked as last, for an equal one that is not. All three
  // now say that more follows, so the stream must not end there.
  three.erase(three.end() - static_cast<long>(HwpParaBuilder(u"a").Build().size()), three.end());
  HwpParaBuilder more(u"a");
  three = Join({three, more.Last(false).Build()});
  // A paragraph header too short to read, and a section stream that ends before the paragraph
  // marked last (the second section is never read).
  const std::vector<uint8_t> bad = HwpRecord(66, 0, {1, 2, 3});
  for (const std::vector<std::vector<uint8_t>>& sections :
       {std::vector<std::vector<uint8_t>>{Join({three, bad})}, {three, Body(2, "b")}}) {
    Doc doc(sections);
    int err = ERR_OK;
    Ref<_HWP_BODY> body = _HWP_BODY::New(nullptr, &err);
    Owned<_H50_BODY_READER> reader = _H50_BODY_READER::New(nullptr, doc.reader.get(), body.get(), &err);
    for (int i = 0; i < 100 && reader->Reading() && !err; ++i) reader->Step(&err);
    EXPECT_EQ(err, ERR_CORRUPT);
    EXPECT_EQ(reader->state(), _H50_BODY_READER::kFailed);
    // In the second case the file has another sound section, which must not be linked after the
    // failure in the first.
    EXPECT_EQ(body->SectionCount(), 1);
    EXPECT_EQ(body->ParagraphCount(), 3);
    EXPECT_TRUE(body->ReadingEnded());
    // A failed read still releases the layout, so the three paragraphs already linked can be
    // shown.
    EXPECT_TRUE(body->TakeLayoutStart());  // layout starts over what was linked
    EXPECT_TRUE(body->SectionReady(body->FirstSec()));
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Every 5.0 file of the corpus reads into the model to its end without a fault.
TEST(Hwp50Corpus, BodiesOfRealFilesReadIntoTheModel) {
  const char* env = std::getenv("ZQ_CORPUS");
  if (!env) GTEST_SKIP() << "ZQ_CORPUS is not set";
  const std::filesystem::path dir = std::filesystem::path(env) / "files" / "hwp";
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  ext_set_useable_space(0x40000000);
  int files = 0, failed = 0;
  int64_t paragraphs = 0, sections = 0, controls = 0, tables = 0, cells = 0, drawings = 0, known = 0,
          pictures = 0;
  for (const auto& path : paths) {
    int err = ERR_OK;
    Ref<_File> file = F_File::Open(nullptr, path.c_str(), &err);
    if (!file) continue;
    uint8_t magic[8] = {};
    file->Read(magic, 8, &err);
    // Files of other kinds and files that cannot be read are passed over without being counted.
    if (err || !_RootStorage::IsStorageMagic(magic, 8)) continue;
    file->Seek(0, 0, &err);
    Ref<_RootStorage> root = _RootStorage::OpenStorageFile(nullptr, file.get(), &err);
    if (!root) continue;
    Owned<_H50_F_Reader> reader = _H50_F_Reader::New(nullptr, root.get(), &err);
    reader->CheckHeader(&err);
    // Encrypted files are refused by design and do not count as failures.
    if (err == ERR_ENCRYPTED) continue;
    if (!err) reader->ReadDocInfo(&err);
    if (err) continue;  // counted by the DocInfo test
    ++files;
    Ref<_HWP_BODY> body = _HWP_BODY::New(nullptr, &err);
    Owned<_H50_BODY_READER> steps = _H50_BODY_READER::New(nullptr, reader.get(), body.get(), &err);
    while (steps->Reading() && !err) steps->Step(&err);
    if (err) {
      ++failed;
      std::printf("  %s: status %d after %lld paragraphs\n", path.filename().c_str(), err,
                  static_cast<long long>(body->ParagraphCount()));
    }
    EXPECT_EQ(err, ERR_OK) << path.filename();
    // The paragraphs at the top level of the streams, counted record by record.
    int64_t stored = 0;
    // Goes over the sections again with the bare record reader, as a count that does not depend on
    // the paragraph reader. After a failed read this is skipped and `stored` stays 0.
    for (int i = 0; i < body->SectionCount() && !err; ++i) {
      reader->SecDataReader(i, &err);
      // The tag starts at 0 just to enter the loop; a negative tag means the end of the stream.
      for (int tag = 0; tag >= 0 && !err;) {
        tag = reader->Records()->ReadRecord(&err);
        // Paragraphs in cells, notes and headers lie at deeper levels and are left out, because
        // the body counts only its top-level ones.
        stored += tag == kTagParaHeader && reader->Records()->Level() == 0;
      }
    }
    EXPECT_EQ(body->ParagraphCount(), stored) << path.filename();
    paragraphs += body->ParagraphCount();
    sections += body->SectionCount();
    for (const _HWP_SEC* s = body->FirstSec(); s; s = s->Next()) {
      EXPECT_NE(s->SecStyle(), nullptr) << path.filename();
      for (const _HWP_PARA* p = s->FirstPara(); p; p = p->Next())
        for (const _HWP_CHAR* c = p->FirstChar(); c; c = c->Next()) {
          controls += c->Type() != kItemString;
          // The cast is needed because Type() is signed while the control ids are unsigned.
          if (static_cast<uint32_t>(c->Type()) == kCtrlDrawing) {
            const auto* drawing = static_cast<const _HWP_SPCH_OBJECT*>(c);
            const auto* item = static_cast<const _HWP_DRAWING_ITEM*>(drawing->body.get());
            ++drawings;
            if (item && item->family() == _HWP_DRAWING_ITEM::kPicture) {
              ++pictures;
              // A picture refers to a binary item by number, and that number must exist in the
              // DocInfo table.
              EXPECT_NE(reader->Info()->BinItem(static_cast<const _HWP_DRAWING_PICTURE*>(item)->picture_id),
                        nullptr)
                  << path.filename();
            }
            // Type 0 marks a drawing object that the reader kept without knowing its kind.
            known += item && item->Type() != 0;
          }
          if (c->Type() == static_cast<int>(kCtrlTable)) {
            const auto* table = static_cast<const _HWP_TABLE*>(c);
            ++tables;
            cells += table->CellCount();
            // Code that walks a table can count on at least one paragraph in each cell.
            for (int i = 0; i < table->CellCount(); ++i) EXPECT_NE(table->CellAt(i)->First(), nullptr);
          }
          EXPECT_LE(c->End(), p->Text()->Length());
          if (c->Next()) {
            // Items follow one another without gaps or overlaps, so the end of one is the start of
            // the next, and the check above keeps them within the text.
            EXPECT_EQ(c->End(), c->Next()->Start());
          }
        }
    }
  }
  std::printf(
      "5.0 bodies: %d files, %d failed, %lld sections, %lld top-level paragraphs, %lld controls, "
      "%lld tables of %lld cells, %lld drawing controls (%lld with a known object, %lld pictures)\n",
      files, failed, static_cast<long long>(sections), static_cast<long long>(paragraphs),
      static_cast<long long>(controls), static_cast<long long>(tables), static_cast<long long>(cells),
      static_cast<long long>(drawings), static_cast<long long>(known), static_cast<long long>(pictures));
}

}  // namespace
}  // namespace zq
