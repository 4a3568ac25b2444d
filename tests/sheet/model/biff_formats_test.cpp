/*
 * Checks the readers that turn BIFF record bodies into fonts, cell formats, row and column
 * settings, page setup and window state. The tests write each body field by field with a small
 * little-endian builder and hand a cursor over it to one reader, together with the BIFF version
 * where the layout depends on it. Results are read from the returned object, the sheet or the
 * filled-in struct, and failures from an int status. The last test feeds pseudo-random bytes to
 * the same readers and then looks at the bounds of the sheet they shared.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sheet/model/biff_formats.h"

namespace zq {
namespace {

/// Little-endian record bodies.
struct Body {
  // Keeps only the low byte. The appenders return the body itself, so a record reads as one chain
  // in field order.
  Body& u8(int v) {
    bytes.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Body& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
  Body& u32(uint32_t v) { return u16(static_cast<int>(v & 0xFFFF)).u16(static_cast<int>(v >> 16)); }
  // Copies the bit pattern of the double and appends its low half first, giving the eight bytes in
  // little-endian order.
  Body& f64(double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    return u32(static_cast<uint32_t>(v)).u32(static_cast<uint32_t>(v >> 32));
  }
  // Appends the raw bytes only. The caller writes the length, and for BIFF8 the flag byte, before
  // it.
  Body& text(const std::string& s) {
    for (char c : s) u8(static_cast<unsigned char>(c));
    return *this;
  }
  // The span owns nothing, so the body must outlive the cursor and must not grow while it is in
  // use. A temporary body lasts until the end of the full expression, which is enough for a reader
  // call.
  ByteCursor cursor() const { return ByteCursor(std::span<const uint8_t>(bytes)); }
  std::vector<uint8_t> bytes;
};

// The fixed 14 bytes that precede the name. The byte 1 after the weight and a zero word is the
// underline that the first test reads back.
Body FontFixed(int height, int flags, int colour, int weight) {
  Body b;
  b.u16(height).u16(flags).u16(colour).u16(weight).u16(0).u8(1).u8(2).u8(0).u8(0);
  return b;
}

std::u16string Name(const _X_FONT* f) { return std::u16string(f->Name().begin(), f->Name().end()); }

TEST(BiffFormats, FontNamesByVersionAndBoldByWeight) {
  int err = 0;
  Body wide = FontFixed(200, 0, 0x7FFF, 700);
  // A BIFF8 name is a character count, then a flag byte: 1 means two bytes a character, 0 one
  // byte, as in the next record.
  wide.u8(5).u8(1).u16('A').u16('r').u16('i').u16('a').u16('l');
  Ref<_X_FONT> a = ReadFontRecord(nullptr, wide.cursor(), 8, 1252, &err);
  ASSERT_TRUE(a);
  EXPECT_EQ(Name(a.get()), u"Arial");
  EXPECT_TRUE(a->Bold());
  EXPECT_EQ(a->colour_index, 64);
  EXPECT_EQ(a->underline, 1);

  Body narrow = FontFixed(220, 2, 8, 400);
  narrow.u8(7).u8(0).text("Calibri");
  Ref<_X_FONT> c = ReadFontRecord(nullptr, narrow.cursor(), 8, 1252, &err);
  EXPECT_EQ(Name(c.get()), u"Calibri");
  EXPECT_FALSE(c->Bold());
  EXPECT_TRUE(c->Italic());

  // BIFF5/7: bytes in the workbook's code page; code page 0 reads as 1252.
  Body old = FontFixed(200, 0, 8, 400);
  // Here the count is followed directly by the characters, with no flag byte.
  old.u8(4).text("Caf\xE9");
  for (int codepage : {1252, 0, 0x8001}) {
    Ref<_X_FONT> f = ReadFontRecord(nullptr, old.cursor(), 7, codepage, &err);
    ASSERT_EQ(err, 0) << codepage;
    EXPECT_EQ(Name(f.get()), u"Caf\u00E9") << codepage;
  }

  // A name longer than the record leaves the face name empty; a body without its fixed part
  // is damage.
  Body cut = FontFixed(200, 0, 8, 400);
  // Promises 30 characters and holds one.
  cut.u8(30).u8(1).u16('A');
  Ref<_X_FONT> f = ReadFontRecord(nullptr, cut.cursor(), 8, 1252, &err);
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->Name().empty());
  // Heights above the authoring program's 409 points are held there.
  for (const auto& [stored, kept] : {std::pair{200, 200}, {8180, 8180}, {8181, 8180}, {0xFFFF, 8180}}) {
    Body sized = FontFixed(stored, 0, 8, 400);
    sized.u8(0).u8(0);
    Ref<_X_FONT> s = ReadFontRecord(nullptr, sized.cursor(), 8, 1252, &err);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->height, kept) << stored;
  }
  Body tiny;
  // err is not reset in this test, so the body that sets it comes last.
  tiny.u16(200);
  EXPECT_FALSE(ReadFontRecord(nullptr, tiny.cursor(), 8, 1252, &err));
  EXPECT_EQ(err, ERR_CORRUPT);
  // Font number 4 is skipped in BIFF, so the records from the fifth on have an id one above their
  // position.
  EXPECT_EQ(FontIdOfRecord(3), 3);
  EXPECT_EQ(FontIdOfRecord(4), 5);
}

// A 20-byte BIFF8 body. Horizontal alignment sits in the low bits of the fourth word, vertical
// alignment from bit 4 and rotation in the high byte. The 32-bit field holds the bottom colour
// from bit 7 and the fill pattern from bit 26.
Body Xf8(int font, int format, int rotation, int pattern, int fore) {
  Body b;
  b.u16(font).u16(format).u16(0x0001).u16(2 | (2 << 4) | (rotation << 8)).u16(0);
  b.u16(1 | (BORDER_THICK << 12));  // thin left, thick bottom
  b.u16(8 | (9 << 7));
  b.u32(static_cast<uint32_t>(10) << 7 | static_cast<uint32_t>(pattern) << 26);
  b.u16(fore | (65 << 7));
  return b;
}

TEST(BiffFormats, CellFormatsOfBothVersions) {
  int err = 0;
  Owned<_X_WORKBOOK> book = _X_WORKBOOK::New(nullptr, nullptr, WorkbookFormat::Xls(), &err);
  Ref<_X_XF_STYLE> a = ReadXfRecord(book.get(), Xf8(5, 164, 255, 1, 10).cursor(), 8, &err);
  // Differs from the first format only in font, number format and rotation, so fill and borders
  // must come out shared.
  Ref<_X_XF_STYLE> b = ReadXfRecord(book.get(), Xf8(6, 0, 135, 1, 10).cursor(), 8, &err);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->font_index, 5);
  EXPECT_EQ(a->format_id, 164);
  EXPECT_TRUE(a->locked);
  EXPECT_EQ(a->h_align, XF_H_CENTER);
  EXPECT_EQ(a->v_align, XF_V_BOTTOM);
  EXPECT_EQ(a->CharWidthAlgorism(), 7);
  // Stored rotations above 90 turn the other way: 90 - 135 = -45.
  EXPECT_EQ(b->Rotate(), -45);
  EXPECT_EQ(a->fill.get(), b->fill.get());  // equal fills are one object
  EXPECT_EQ(a->borders.get(), b->borders.get());
  EXPECT_EQ(a->fill->pattern, 1);
  EXPECT_EQ(a->fill->fore_index, 10);
  EXPECT_EQ(a->borders->Left(false)->style, BORDER_THIN);
  EXPECT_EQ(a->borders->Left(false)->colour_index, 8);
  // The right border has no style in this record, yet its colour is still read.
  EXPECT_EQ(a->borders->Right(false)->colour_index, 9);
  EXPECT_EQ(a->borders->Bottom(false)->style, BORDER_THICK);
  EXPECT_EQ(a->borders->Bottom(false)->colour_index, 10);

  Body old;
  // The BIFF5/7 body takes 16 bytes and packs its fields differently: wrap is bit 3 of the
  // alignment word, orientation 2 in the high byte means 90 degrees, and the bottom border shares
  // a word with the fill pattern.
  old.u16(1).u16(0).u16(0).u16(3 | (1 << 3) | (2 << 8));
  old.u16(12 | (13 << 7));
  old.u16(1 | (BORDER_DOUBLE << 6) | (20 << 9));
  old.u16(BORDER_THIN | (BORDER_MEDIUM << 3) | (BORDER_DOTTED << 6) | (21 << 9));
  old.u16(22 | (23 << 7));
  Ref<_X_XF_STYLE> c = ReadXfRecord(book.get(), old.cursor(), 7, &err);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->h_align, XF_H_RIGHT);
  EXPECT_TRUE(c->wrap);
  EXPECT_EQ(c->Rotate(), 90);
  EXPECT_EQ(c->fill->fore_index, 12);
  EXPECT_EQ(c->fill->back_index, 13);
  EXPECT_EQ(c->borders->Top(false)->style, BORDER_THIN);
  EXPECT_EQ(c->borders->Top(false)->colour_index, 21);
  EXPECT_EQ(c->borders->Left(false)->style, BORDER_MEDIUM);
  EXPECT_EQ(c->borders->Left(false)->colour_index, 22);
  EXPECT_EQ(c->borders->Right(false)->style, BORDER_DOTTED);
  EXPECT_EQ(c->borders->Bottom(false)->style, BORDER_DOUBLE);
  EXPECT_EQ(c->borders->Bottom(false)->colour_index, 20);

  Body short_xf;
  short_xf.u16(0).u16(0);
  EXPECT_FALSE(ReadXfRecord(book.get(), short_xf.cursor(), 8, &err));
  EXPECT_EQ(err, ERR_CORRUPT);
}

TEST(BiffFormats, RowsColumnsSetupAndWindow) {
  int err = 0;
  Owned<_X_WORKBOOK> book = _X_WORKBOOK::New(nullptr, nullptr, WorkbookFormat::Xls(), &err);
  Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &err);
  // Taken before the move below, which leaves entry empty.
  _X_SHEET_INFO* e = entry.get();
  book->AddSheetEntry(std::move(entry), &err);
  _Xls_Sheet* s = book->NewSheet(e, 0, &err).get();
  // Measured before the record is read, to show that the 0 afterwards comes from the hidden bit.
  const int before = s->RowPixel(3, 10000);
  Body row;
  // Bit 0x20 hides the row and 0x80 says that it has a format of its own. The last word carries
  // format 17 in its low bits and the thick bottom flag in 0x2000.
  row.u16(3).u16(0).u16(5).u16(600).u16(0).u16(0).u16(0x20 | 0x80).u16(17 | 0x2000);
  ReadRowRecord(s, row.cursor(), &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(s->RowPixel(3, 10000), 0);  // hidden
  EXPECT_NE(before, 0);
  EXPECT_EQ(s->FindRow(3)->xf, 17);
  EXPECT_TRUE(s->FindRow(3)->thick_bottom);
  EXPECT_EQ(s->RowBound(), 4);
  // A height of 0 on a shown row (also with the high bit, which is no part of the height) is
  // the sheet's default height.
  const struct {
    int height, options;
    bool default_height;
  } heights[] = {
      {0x8000, 0x0100, true}, {0x8000 | 300, 0x0100, false}, {0, 0x0100, true}, {300, 0x0100, false}};
  for (const auto& h : heights) {
    Body other;
    // The cases rewrite the same row, so the third also shows that a height of 0 replaces the 300
    // left by the second.
    other.u16(5).u16(0).u16(5).u16(h.height).u16(0).u16(0).u16(h.options).u16(15);
    ReadRowRecord(s, other.cursor(), &err);
    EXPECT_EQ(s->RowTwips(5), h.default_height ? s->DefaultRowHeight() : 300) << h.height;
  }

  Body col;
  // Columns 2 to 5, both included. The outline level is in bits 8 to 10 of the options, so 0x1100
  // gives level 1.
  col.u16(2).u16(5).u16(4096).u16(15).u16(0x0100 | 0x1000);
  ReadColRecord(s, col.cursor(), &err);
  EXPECT_EQ(s->ColUnits(4), 4096);
  EXPECT_EQ(s->IdxFe(5), 15);
  EXPECT_EQ(s->FindColInfo(2)->outline, 1);
  // A range that starts past the last column the grid holds is passed over, not a failure.
  Body far;
  far.u16(20000).u16(20010).u16(512).u16(15).u16(0);
  ReadColRecord(s, far.cursor(), &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(s->ColUnits(4), 4096);

  Body setup;
  // An options word of 0 leaves the portrait bit clear, which means landscape. The footer margin
  // of 1e300 is not usable and reads back as 0.5.
  setup.u16(8).u16(75).u16(1).u16(1).u16(0).u16(0x0000).u16(600).u16(600).f64(0.3).f64(1e300).u16(1);
  PageInfo page;
  ReadPageSetup(setup.cursor(), &page, &err);
  ASSERT_EQ(err, 0);
  s->SetPageInfo(page);
  EXPECT_EQ(s->PageScale(), 75);
  EXPECT_EQ(s->PaperType(), 8);
  EXPECT_TRUE(s->PaperLandscape());
  EXPECT_DOUBLE_EQ(s->HeaderMargin(), 0.3);
  EXPECT_DOUBLE_EQ(s->FooterMargin(), 0.5);

  Body window;
  window.u16(0x0002 | 0x0040 | 0x0800).u16(7).u16(2).u32(64).u16(0).u16(120);
  WindowInfo w;
  ReadWindow(window.cursor(), 8, &w, &err);
  EXPECT_EQ(w.show_grid, 1);
  EXPECT_EQ(w.show_headings, 0);
  EXPECT_EQ(w.right_to_left, 1);
  EXPECT_EQ(w.page_break_preview, 1);
  EXPECT_EQ(w.top_row, 7);
  EXPECT_EQ(w.zoom, 120);
  WindowInfo w7;
  // The same body read as BIFF7: bit 0x0800 has no meaning there and must not switch the preview
  // on.
  ReadWindow(window.cursor(), 7, &w7, &err);
  EXPECT_EQ(w7.page_break_preview, 0);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Damaged bodies of every length and content: a status or a record, never a fault.
TEST(BiffFormats, DamagedBodiesNeverFault) {
  int err = 0;
  Owned<_X_WORKBOOK> book = _X_WORKBOOK::New(nullptr, nullptr, WorkbookFormat::Xls(), &err);
  Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &err);
  _X_SHEET_INFO* e = entry.get();
  book->AddSheetEntry(std::move(entry), &err);
  _Xls_Sheet* s = book->NewSheet(e, 0, &err).get();
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  uint32_t seed = 12345;
  auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 16; };
  for (int round = 0; round < 3000; ++round) {
    // Lengths run from 0 to 39 bytes, so bodies end before, inside and after the fixed fields.
    std::vector<uint8_t> bytes(next() % 40);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(next());
    // Being const, the cursor cannot be advanced by a reader, so each one starts at the first
    // byte.
    const ByteCursor in{std::span<const uint8_t>(bytes)};
    for (int biff : {7, 8}) {
      // Set back to 0 before each reader, so that one failure is not carried into the next call.
      int step = 0;
      ReadFontRecord(nullptr, in, biff, 1252, &step);
      step = 0;
      ReadXfRecord(book.get(), in, biff, &step);
      step = 0;
      ReadRowRecord(s, in, &step);
      step = 0;
      ReadColRecord(s, in, &step);
      PageInfo page;
      step = 0;
      ReadPageSetup(in, &page, &step);
      WindowInfo window;
      step = 0;
      ReadWindow(in, biff, &window, &step);
      s->ParsePhoneticInfo(bytes, static_cast<int>(next() % 8), &step);
    }
  }
  // The sheet has gathered the rows and columns of every round, so these bounds cover their
  // combined effect.
  EXPECT_LE(s->RowBound(), kMaxSheetRows);
  EXPECT_GE(s->SheetHeight(), 0);
  EXPECT_GE(s->SheetWidth(), 0);
}

}  // namespace
}  // namespace zq
