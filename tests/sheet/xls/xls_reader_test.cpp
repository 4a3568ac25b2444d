// Built workbooks read through the storage filter: cells of every record kind, strings and
// the shared-string table across CONTINUE records, sheet entries, refusals and damage.
#include <gtest/gtest.h>

#include "sheet/draw/drawing_items.h"
#include "support/biff_builder.h"
#include "support/compound_file_builder.h"
#include "xls_fixture.h"

namespace zq {
namespace {

using testing::BiffBody;
using testing::BiffBuilder;
using namespace testing_support;

constexpr int kFormula = 0x0006, kString = 0x0207, kShrFmla = 0x04BC, kRk = 0x027E, kMulRk = 0x00BD;
constexpr int kBoolErr = 0x0205, kBlank = 0x0201, kMulBlank = 0x00BE, kRString = 0x00D6;

/// A FORMULA record with a result of `kind` (-1 a number) and no tokens.
BiffBody Formula(int row, int col, int kind, double number = 0, int value = 0) {
  BiffBody b;
  b.Cell(row, col);
  if (kind < 0) {
    b.F64(number);
  } else {
    b.U8(kind).U8(0).U8(value).U8(0).U16(0).U16(0xFFFF);
  }
  return b.U16(0).U32(0).U16(0);
}

TEST(XlsReader, CellsOfEveryRecordKind) {
  BiffBuilder b;
  const int s = b.AddSheet(u"Data");
  b.Number(s, 0, 0, 2.5);
  b.Record(s, kRk, BiffBody().Cell(1, 0).U32((123 << 2) | 2));    // integer
  b.Record(s, kRk, BiffBody().Cell(1, 1).U32((12345 << 2) | 3));  // integer / 100
  b.Record(s, kRk, BiffBody().Cell(1, 2).U32(0x3FF00000u));       // double 1.0
  b.Record(s, kRk, BiffBody().Cell(1, 3).U32(0x40590000u | 1));   // double 100 / 100
  b.Record(s, kRk, BiffBody().Cell(1, 4).U32(static_cast<uint32_t>(-7 << 2) | 2));
  b.Record(s, kMulRk,
           BiffBody()
               .U16(2)
               .U16(3)
               .U16(15)
               .U32((1 << 2) | 2)
               .U16(16)
               .U32((2 << 2) | 2)
               .U16(17)
               .U32((3 << 2) | 2)
               .U16(5));
  b.Record(s, kBoolErr, BiffBody().Cell(3, 0).U8(1).U8(0));
  b.Record(s, kBoolErr, BiffBody().Cell(3, 1).U8(0x07).U8(1));
  b.Record(s, kBoolErr, BiffBody().Cell(3, 2).U8(0x2A).U8(1));
  b.Label(s, 4, 0, u"plain");
  b.Label(s, 4, 1, u"\u00FCber \u4E2D");
  b.Record(s, 0x0204, BiffBody().Cell(4, 2).Bytes8("raw"));  // no flags byte
  b.Record(s, kBlank, BiffBody().Cell(5, 0));
  b.Record(s, kMulBlank, BiffBody().U16(5).U16(1).U16(15).U16(15).U16(2));
  b.Record(s, kRString, BiffBody().Cell(6, 0).Str(u"rich").U16(2).U16(0).U16(1).U16(2).U16(5));
  // Formula results: number, Boolean, error, empty text, and text through STRING with a
  // shared-formula record between them.
  b.Record(s, kFormula, Formula(7, 0, -1, 42));
  b.Record(s, kFormula, Formula(7, 1, 1, 0, 1));
  b.Record(s, kFormula, Formula(7, 2, 2, 0, 0x17));
  b.Record(s, kFormula, Formula(7, 3, 3));
  b.Record(s, kFormula, Formula(7, 4, 0));
  b.Record(s, kShrFmla, BiffBody().U16(7).U16(7).U8(4).U8(4).U16(0).U16(0));
  b.Record(s, kString, BiffBody().Str(u"from string"));
  // A STRING after another record changes nothing.
  b.Number(s, 8, 0, 1);
  b.Record(s, kString, BiffBody().Str(u"stray"));

  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.read_status, ERR_OK);
  struct Expect {
    int row, col;
    const char16_t* text;
  } cases[] = {
      {0, 0, u"2.5"},
      {1, 0, u"123"},
      {1, 1, u"123.45"},
      {1, 2, u"1"},
      {1, 3, u"1"},
      {1, 4, u"-7"},
      {2, 3, u"1"},
      {2, 4, u"2"},
      {2, 5, u"3"},
      {4, 0, u"plain"},
      {4, 1, u"\u00FCber \u4E2D"},
      {5, 0, u""},
      {5, 2, u""},
      {6, 0, u"rich"},
      {7, 0, u"42"},
      {7, 3, u""},
      {7, 4, u"from string"},
      {8, 0, u"1"},
  };
  for (const Expect& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << " col " << c.col);
    EXPECT_EQ(o.Cell(0, c.col, c.row), std::u16string(c.text));
  }
  _Xls_Sheet* sheet = o.sheet(0);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->FindCell(2, 4)->xf, 16);  // each MULRK value keeps its own format
  // Booleans and errors, of their own records and as formula results.
  struct Coded {
    int row, col, kind, code;
  } coded[] = {{3, 0, CELL_BOOL, 1},
               {3, 1, CELL_ERROR, 0x07},
               {3, 2, CELL_ERROR, 0x2A},
               {7, 1, CELL_BOOL, 1},
               {7, 2, CELL_ERROR, 0x17}};
  for (const Coded& c : coded) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << " col " << c.col);
    const XlsCell* cell = sheet->FindCell(c.row, c.col);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->kind, c.kind);
    EXPECT_EQ(cell->code, c.code);
  }
  EXPECT_EQ(sheet->FindCell(7, 3)->kind, CELL_TEXT);
  const _X_STRING* rich = sheet->CellString(*sheet->FindCell(6, 0));
  ASSERT_TRUE(rich);
  EXPECT_EQ(rich->Runs().size(), 2u);
  EXPECT_TRUE(sheet->IsComplete());
}

// A run of numbers gives one cell per value whether or not the record ends with its last
// column.
TEST(XlsReader, RunsOfNumbersWithAndWithoutTheirLastColumn) {
  for (const bool last_column : {true, false}) {
    SCOPED_TRACE(last_column ? "with the last column" : "without it");
    BiffBuilder b;
    const int s = b.AddSheet(u"S");
    BiffBody numbers;
    numbers.U16(0).U16(1).U16(15).U32((7 << 2) | 2).U16(15).U32((8 << 2) | 2);
    if (last_column) numbers.U16(2);
    b.Record(s, kMulRk, numbers);
    const auto bytes = b.Build();
    OpenedBook o = OpenBook(bytes);
    ASSERT_TRUE(o.sheet(0));
    EXPECT_EQ(o.read_status, ERR_OK);
    EXPECT_EQ(o.Cell(0, 1, 0), u"7");
    EXPECT_EQ(o.Cell(0, 2, 0), u"8");
    EXPECT_EQ(o.sheet(0)->FindCell(0, 3), nullptr);
  }
}

TEST(XlsReader, BoundsCoverTheLastRowAndColumnAdded) {
  BiffBuilder b;
  const int s = b.AddSheet(u"S");
  // The dimensions claim less than the cells use; unsigned 16-bit rows reach 65535.
  b.Record(s, 0x0200, BiffBody().U32(0).U32(1).U16(0).U16(1).U16(0));
  b.Number(s, 65535, 255, 1);
  b.Number(s, 40000, 3, 1);
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.sheet(0));
  EXPECT_EQ(o.sheet(0)->RowBound(), 65536);
  EXPECT_EQ(o.sheet(0)->ColBound(), 256);
  EXPECT_EQ(o.Cell(0, 255, 65535), u"1");
}

TEST(XlsReader, SheetEntriesInWorkbookOrder) {
  BiffBuilder b;
  b.AddSheet(u"First");
  b.AddSheet(u"Macro", 0x40);
  b.AddSheet(u"Hidden", 0x10, 1);
  b.Number(2, 0, 0, 3);
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.read_status, ERR_OK);
  ASSERT_EQ(o.book()->SheetEntryCount(), 3);
  // The macro sheet makes no sheet: the host sees the two others, in order.
  ASSERT_EQ(o.book()->SheetCount(), 2);
  int kind = -1;
  EXPECT_EQ(o.SheetName(0), u"First");
  EXPECT_EQ(o.SheetName(1, &kind), u"Hidden");
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(o.Cell(1, 0, 0), u"3");
}

TEST(XlsReader, SharedStringsAcrossContinueRecords) {
  // "ABC" + "DEF": the continuation switches to UTF-16 after its own flags byte. Then a rich
  // string whose runs are out of order, an empty string ending a block, and one after it.
  BiffBody sst;
  sst.U32(4).U32(4);
  sst.U16(6).U8(0).Raw({'A', 'B', 'C'});
  const size_t first_break = sst.Size();
  sst.U8(1).U16('D').U16('E').U16(0x4E2D);
  sst.U16(4).U8(8).U16(2).Raw({'r', 'u', 'n', 's'}).U16(3).U16(1).U16(1).U16(2);
  sst.U16(0).U8(0);
  const size_t second_break = sst.Size();
  sst.U16(4).U8(0).Raw({'l', 'a', 's', 't'});
  BiffBuilder b;
  b.Global(0x00FC, sst, {first_break, second_break});
  const int s = b.AddSheet(u"S");
  for (int i = 0; i < 4; ++i) b.LabelSst(s, i, 0, static_cast<uint32_t>(i));
  b.LabelSst(s, 9, 0, 99);  // no such string: no cell
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.read_status, ERR_OK);
  EXPECT_EQ(o.Cell(0, 0, 0), u"ABCDE\u4E2D");
  EXPECT_EQ(o.Cell(0, 0, 1), u"runs");
  EXPECT_EQ(o.Cell(0, 0, 2), u"");
  EXPECT_EQ(o.Cell(0, 0, 3), u"last");
  EXPECT_EQ(o.sheet(0)->FindCell(9, 0), nullptr);
  // Runs that do not ascend lose only themselves.
  EXPECT_EQ(o.book()->String(1)->Runs().size(), 1u);
}

TEST(XlsReader, Biff5WorkbookReadsCodePageBytes) {
  BiffBuilder b(7);
  const int s = b.AddSheet(u"Blatt");
  b.Record(s, 0x0204, BiffBody().Cell(0, 0).Bytes8("caf\xE9"));
  b.Record(s, kRString, BiffBody().Cell(1, 0).Bytes8("\x80 5").U8(1).U8(0).U8(1));
  b.Number(s, 2, 0, 7);
  // An empty label is its count alone: an empty cell, and the sheet reads on.
  b.Record(s, 0x0204, BiffBody().Cell(3, 0).U16(0));
  b.Number(s, 4, 0, 8);
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.read_status, ERR_OK);
  EXPECT_EQ(o.doc->Biff(), 7);
  EXPECT_TRUE(o.sheet(0)->FindCell(3, 0));
  EXPECT_EQ(o.Cell(0, 0, 3), u"");
  EXPECT_EQ(o.Cell(0, 0, 4), u"8");
  EXPECT_EQ(o.SheetName(0), u"Blatt");
  EXPECT_EQ(o.Cell(0, 0, 0), u"caf\u00E9");
  EXPECT_EQ(o.Cell(0, 0, 1), u"\u20AC 5");
  EXPECT_EQ(o.Cell(0, 0, 2), u"7");
  ASSERT_TRUE(o.book()->FindFont(0));
  EXPECT_EQ(o.book()->FindFont(0)->Name().size(), 5u);
}

// A globals record too short for the value the workbook reads is damage and ends reading; a
// short record whose value is passed over (or cached of another workbook) costs nothing.
TEST(XlsReader, ShortGlobalsRecords) {
  struct Case {
    const char* name;
    int id;
    std::vector<uint8_t> body;
    int status;
  } cases[] = {
      {"code page of 1 byte", 0x0042, {0xE4}, ERR_CORRUPT},
      {"code page of 3 bytes", 0x0042, {0xE4, 0x04, 0}, ERR_CORRUPT},
      {"format of 4 bytes", 0x041E, {0xA4, 0, 0, 0}, ERR_CORRUPT},
      {"header picture of 13 bytes", 0x0866, std::vector<uint8_t>(13, 0), ERR_OK},
      {"precision of 0 bytes", 0x000E, {}, ERR_OK},
      {"protect of 1 byte", 0x0012, {1}, ERR_OK},
      {"window of 4 bytes", 0x003D, {0, 0, 0, 0}, ERR_OK},
      {"style of 1 byte", 0x0293, {0}, ERR_OK},
      {"recalc id of 2 bytes", 0x01C1, {0xC1, 0x01}, ERR_OK},
      {"hide objects of 1 byte", 0x008D, {1}, ERR_OK},
      {"external count of 2 bytes", 0x0059, {1, 0}, ERR_OK},
      {"cached cells of 2 bytes", 0x005A, {0, 0}, ERR_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BiffBuilder b;
    b.Global(c.id, BiffBody().Raw(c.body));
    b.Number(b.AddSheet(u"S"), 0, 0, 1);
    const auto bytes = b.Build();
    OpenedBook o = OpenBook(bytes);
    ASSERT_TRUE(o.doc);
    EXPECT_EQ(o.read_status, c.status);
    EXPECT_TRUE(o.doc->IsReadingEnded());
    if (c.status == ERR_OK) {
      EXPECT_EQ(o.Cell(0, 0, 0), u"1");
    } else {
      EXPECT_EQ(o.book()->SheetCount(), 0);
    }
  }
}

// The host's page reaches every sheet read after it is set. Its flag says which way the long
// side lies (1: horizontal), whichever side the host names first.
TEST(XlsReader, HostPageTurnsTheSheetsItsWay) {
  const struct {
    int width, height, landscape;
    bool turned;
  } cases[] = {{2100, 2970, 0, false}, {2100, 2970, 1, true}, {2970, 2100, 0, false}, {2970, 2100, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << ", flag " << c.landscape);
    BiffBuilder b;
    b.Number(b.AddSheet(u"S"), 0, 0, 1);
    const auto bytes = b.Build();
    OpenedBook o = OpenBook(bytes, 0);
    ASSERT_TRUE(o.doc);
    int err = ERR_OK;
    o.doc->XlsViewer()->setPageSize(c.width, c.height, c.landscape, &err);
    ASSERT_EQ(err, ERR_OK);
    EXPECT_EQ(ReadAll(o.doc.get()), ERR_OK);
    ASSERT_TRUE(o.sheet(0));
    EXPECT_EQ(o.sheet(0)->PaperLandscape(), c.turned);
    const int across = (c.turned ? 2970 : 2100) * 600 / 254;
    EXPECT_EQ(o.sheet(0)->PaperSize_Width(), across);
  }
}

TEST(XlsReader, RefusedWorkbooksEndWithAStatus) {
  struct Case {
    const char* name;
    int bof_id;
    int global;  // a record in the globals, 0 none
    int status;
  } cases[] = {
      {"encrypted", 0x0809, 0x002F, ERR_PASSWORD_REQUIRED},
      {"write-reserved", 0x0809, 0x0086, ERR_PASSWORD_REQUIRED},
      {"BIFF2", 0x0009, 0, ERR_OLD_FILE_VERSION},
      {"BIFF3", 0x0209, 0, ERR_OLD_FILE_VERSION},
      {"BIFF4", 0x0409, 0, ERR_OLD_FILE_VERSION},
      {"unknown generation", 0x0109, 0, ERR_UNKNOWN_FORMAT},
      {"no BOF", 0x0042, 0, ERR_UNKNOWN_FORMAT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BiffBuilder b;
    if (c.global) b.Global(c.global, BiffBody().U16(1).U16(1).U16(1));
    b.Number(b.AddSheet(u"S"), 0, 0, 1);
    std::vector<uint8_t> stream = b.Stream();
    stream[0] = static_cast<uint8_t>(c.bof_id);
    stream[1] = static_cast<uint8_t>(c.bof_id >> 8);
    testing::CompoundFileBuilder cfb;
    cfb.AddStream(u"Workbook", stream);
    const auto bytes = cfb.Build();
    OpenedBook o = OpenBook(bytes);
    ASSERT_TRUE(o.doc);
    EXPECT_EQ(o.read_status, c.status);
    EXPECT_TRUE(o.doc->IsReadingEnded());
    EXPECT_EQ(o.book()->SheetCount(), 0);
  }
  {
    // A BIFF5/7 FILEPASS holds the key and its hash, no method word: whatever its first word,
    // the workbook is encrypted.
    BiffBuilder b5(7);
    b5.Global(0x002F, BiffBody().U16(0x3A7C).U16(0x91E5));
    b5.Number(b5.AddSheet(u"S"), 0, 0, 1);
    const auto book5 = b5.Build();
    OpenedBook o5 = OpenBook(book5);
    ASSERT_TRUE(o5.doc);
    EXPECT_EQ(o5.read_status, ERR_PASSWORD_REQUIRED);
  }
}

// A stream that begins with another program's substream (a charting applet's: version 0x0580,
// type 0x8000) passes over it: a workbook after it shows, read in its own generation's layout,
// and a stream with nothing after it ends without a sheet.
TEST(XlsReader, AnotherProgramsFirstSubstreamIsPassedOver) {
  BiffBody applet;
  applet.U16(0x0580).U16(0x8000).Raw(std::vector<uint8_t>(12, 0));
  std::vector<uint8_t> alone;
  auto record = [&](int id, const std::vector<uint8_t>& body) {
    alone.insert(alone.end(), {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                               static_cast<uint8_t>(body.size()), static_cast<uint8_t>(body.size() >> 8)});
    alone.insert(alone.end(), body.begin(), body.end());
  };
  record(0x0809, applet.bytes);
  record(0x1001, {1, 0});
  record(0x000A, {});
  for (const bool workbook : {true, false}) {
    SCOPED_TRACE(workbook ? "a workbook follows" : "nothing follows");
    BiffBuilder b;
    b.Number(b.AddSheet(u"Sheet"), 0, 0, 4);
    std::vector<uint8_t> stream = alone;
    if (workbook) {
      const std::vector<uint8_t> book = b.Stream();
      stream.insert(stream.end(), book.begin(), book.end());
    }
    testing::CompoundFileBuilder cfb;
    cfb.AddStream(u"Workbook", stream);
    const auto bytes = cfb.Build();
    OpenedBook o = OpenBook(bytes);
    ASSERT_TRUE(o.doc);
    EXPECT_EQ(o.read_status, ERR_OK);
    EXPECT_TRUE(o.doc->IsReadingEnded());
    ASSERT_EQ(o.book()->SheetCount(), workbook ? 1 : 0);
    if (!workbook) continue;
    EXPECT_EQ(o.SheetName(0), u"Sheet");
    EXPECT_EQ(o.Cell(0, 0, 0), u"4");
  }
}

// A substream of another program between the sheets (a charting applet's, BOF version 0x0580
// and type 0x8000) is passed over: the sheets after it are read. A picture record inside it
// is not the previous sheet's.
TEST(XlsReader, AnotherProgramsSubstreamIsPassedOver) {
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "before the first sheet" : "between the sheets");
    BiffBuilder b;
    const int s0 = b.AddSheet(u"A");
    const int s1 = b.AddSheet(u"B");
    const int s2 = b.AddSheet(u"C");
    b.Number(s0, 0, 0, 1);
    b.Number(s1, 0, 0, 2);
    BiffBody picture;  // a 1x1 bitmap: core header, then one padded row
    picture.U32(12).U16(1).U16(1).U16(1).U16(24).Raw({0, 0, 255, 0});
    b.Record(s1, 0x00E9,
             BiffBody().U16(9).U16(1).U32(static_cast<uint32_t>(picture.Size())).Raw(picture.bytes));
    b.Number(s2, 0, 0, 3);
    std::vector<uint8_t> stream = b.Stream();
    // The BOF records of the stream: the globals', then one per sheet.
    std::vector<size_t> bofs;
    for (size_t at = 0; at + 4 <= stream.size(); at += 4 + (stream[at + 2] | stream[at + 3] << 8)) {
      if (stream[at] == 0x09 && stream[at + 1] == 0x08) bofs.push_back(at);
    }
    ASSERT_EQ(bofs.size(), 4u);
    const size_t applet = bofs[first ? 1 : 2];
    stream[applet + 4] = 0x80;  // version 0x0580
    stream[applet + 5] = 0x05;
    stream[applet + 6] = 0x00;  // type 0x8000
    stream[applet + 7] = 0x80;
    testing::CompoundFileBuilder cfb;
    cfb.AddStream(u"Workbook", stream);
    const auto bytes = cfb.Build();
    OpenedBook o = OpenBook(bytes);
    ASSERT_TRUE(o.doc);
    EXPECT_EQ(o.read_status, ERR_OK);
    ASSERT_EQ(o.book()->SheetCount(), 2);
    EXPECT_EQ(o.Cell(0, 0, 0), first ? u"2" : u"1");
    EXPECT_EQ(o.Cell(1, 0, 0), u"3");
    _XLS_DRAWINGS* all = o.doc->XlsViewer()->Drawings();
    _XLS_SHEET_DRAWINGS* drawings = all ? all->Find(o.sheet(0)) : nullptr;
    EXPECT_EQ(drawings ? drawings->BackgroundImage() : -1, first ? -2 : -1);
  }
}

TEST(XlsReader, DamageEndsReadingAndKeepsWhatWasRead) {
  struct Case {
    const char* name;
    int status;
    bool second_sheet_cells;
  } cases[] = {
      {"substreams nested too deep", ERR_CORRUPT, false},
      {"short cell record", ERR_CORRUPT, false},
      {"embedded substream", ERR_OK, true},
      {"embedded substream of another program", ERR_OK, true},
      {"embedded substream with a short BOF", ERR_OK, true},
      {"stream cut inside a record", ERR_OK, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BiffBuilder b;
    const int s0 = b.AddSheet(u"A");
    const int s1 = b.AddSheet(u"B");
    b.Number(s0, 0, 0, 1);
    const std::string name = c.name;
    if (name == "substreams nested too deep") {
      for (int i = 0; i < 9; ++i) b.Record(s0, 0x0809, BiffBody().Raw(BiffBuilder::Bof(8, 0x20)));
    } else if (name == "short cell record") {
      b.Record(s0, 0x0203, BiffBody().U16(1));
    } else if (name.starts_with("embedded substream")) {
      // Passed over to its end whatever its type: the sheet around it reads on.
      BiffBody bof = BiffBody().Raw(BiffBuilder::Bof(8, name == "embedded substream" ? 0x20 : 0x8000));
      if (name.ends_with("short BOF")) bof.bytes.resize(4);
      b.Record(s0, 0x0809, bof);
      b.Number(s0, 5, 5, 9);  // inside the chart: not a cell of the sheet
      b.Record(s0, 0x000A, BiffBody());
      b.Number(s0, 1, 0, 2);
    }
    b.Number(s1, 0, 0, 3);
    std::vector<uint8_t> stream = b.Stream();
    if (name == "stream cut inside a record") stream.resize(stream.size() - 20);
    testing::CompoundFileBuilder cfb;
    cfb.AddStream(u"Workbook", stream);
    const auto bytes = cfb.Build();
    OpenedBook o = OpenBook(bytes);
    ASSERT_TRUE(o.doc);
    EXPECT_EQ(o.read_status, c.status);
    EXPECT_TRUE(o.doc->IsReadingEnded());
    ASSERT_TRUE(o.sheet(0));
    EXPECT_EQ(o.Cell(0, 0, 0), u"1");
    EXPECT_TRUE(o.sheet(0)->IsComplete());
    if (c.second_sheet_cells) {
      EXPECT_EQ(o.Cell(0, 0, 1), u"2");
      EXPECT_EQ(o.sheet(0)->FindCell(5, 5), nullptr);
      EXPECT_EQ(o.Cell(1, 0, 0), u"3");
    }
  }
}

// A large shared-string table is read over several steps, a slice each, and whole at the end.
TEST(XlsReader, SharedStringsAreReadInSlices) {
  constexpr int kStrings = 20000;
  std::vector<std::u16string> strings;
  for (int i = 0; i < kStrings; ++i) {
    const std::string digits = std::to_string(i);
    strings.push_back(u"s" + std::u16string(digits.begin(), digits.end()));
  }
  // Continuations begin between strings, as writers may begin them.
  BiffBody sst;
  sst.U32(kStrings).U32(kStrings);
  std::vector<size_t> breaks;
  size_t piece = 0;
  for (const std::u16string& text : strings) {
    if (sst.Size() - piece > 8000) breaks.push_back(piece = sst.Size());
    sst.Str(text);
  }
  BiffBuilder b;
  b.Global(0x00FC, sst, breaks);
  const int s = b.AddSheet(u"S");
  b.LabelSst(s, 0, 0, kStrings - 1);
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes, 3);  // the header and the step of the table's record
  ASSERT_TRUE(o.doc);
  EXPECT_GT(o.book()->StringCount(), 0);
  EXPECT_LT(o.book()->StringCount(), kStrings / 10);
  int steps = 0;
  EXPECT_EQ(ReadAll(o.doc.get(), 10000000, &steps), ERR_OK);
  EXPECT_GT(steps, 2);
  EXPECT_EQ(o.book()->StringCount(), kStrings);
  EXPECT_EQ(o.Cell(0, 0, 0), u"s19999");
}

// A continuation of no bytes between two others does not end the record: the strings after
// it are the table's too, not lost with a stray CONTINUE record.
TEST(XlsReader, AnEmptyContinuationKeepsTheRecordGoing) {
  BiffBody sst;
  sst.U32(3).U32(3).Str(u"one");
  const size_t cut = sst.Size();
  sst.Str(u"two").Str(u"three");
  BiffBuilder b;
  b.Global(0x00FC, sst, {cut, cut});  // an empty CONTINUE, then the rest in another
  const int s = b.AddSheet(u"S");
  for (int i = 0; i < 3; ++i) b.LabelSst(s, i, 0, static_cast<uint32_t>(i));
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.sheet(0));
  EXPECT_EQ(o.read_status, ERR_OK);
  EXPECT_EQ(o.book()->StringCount(), 3);
  EXPECT_EQ(o.Cell(0, 0, 0), u"one");
  EXPECT_EQ(o.Cell(0, 0, 1), u"two");
  EXPECT_EQ(o.Cell(0, 0, 2), u"three");
}

// One reading step takes records up to 8192 bytes, headers included: a sheet of 18-byte
// NUMBER records gets as many rows in its first step as fit in what the globals left.
TEST(XlsReader, AStepReadsAboutEightKilobytesOfRecords) {
  BiffBuilder b;
  const int s = b.AddSheet(u"S");
  for (int row = 0; row < 5000; ++row) b.Number(s, row, 0, row);
  const std::vector<uint8_t> stream = b.Stream();
  // The sheet's BOF follows the globals: its position is the first sheet entry's.
  size_t sheet_at = 0;
  for (size_t at = 0; at + 4 <= stream.size(); at += 4 + (stream[at + 2] | stream[at + 3] << 8)) {
    if (stream[at] == 0x85 && stream[at + 1] == 0x00) {
      sheet_at = stream[at + 4] | stream[at + 5] << 8 | stream[at + 6] << 16;
      break;
    }
  }
  ASSERT_GT(sheet_at, 0u);
  ASSERT_LT(sheet_at, 4000u);
  testing::CompoundFileBuilder cfb;
  cfb.AddStream(u"Workbook", stream);
  const auto bytes = cfb.Build();
  OpenedBook o = OpenBook(bytes, 3);  // the header, then one step of records
  ASSERT_TRUE(o.sheet(0));
  constexpr int kRecord = 4 + 14;
  const int64_t left = 8192 - static_cast<int64_t>(sheet_at) - 4 - 16;  // the sheet's BOF
  const int64_t rows = o.sheet(0)->RowCount();
  EXPECT_GE(rows, left / kRecord - 2);
  EXPECT_LE(rows, left / kRecord + 2);
  EXPECT_EQ(ReadAll(o.doc.get()), ERR_OK);
  EXPECT_EQ(o.Cell(0, 0, 4999), u"4999");
}

// A further globals substream is read as the first: the sheet it names, after it, is found
// and read.
TEST(XlsReader, ASecondGlobalsSubstreamNamesTheSheetsAfterIt) {
  BiffBuilder first;
  first.Number(first.AddSheet(u"A"), 0, 0, 1);
  BiffBuilder second;
  second.Number(second.AddSheet(u"B"), 0, 0, 2);
  std::vector<uint8_t> stream = first.Stream();
  const size_t shift = stream.size();
  std::vector<uint8_t> more = second.Stream();
  // The second part's sheet entry names its sheet where the joined stream has it.
  bool moved = false;
  for (size_t at = 0; at + 8 <= more.size(); at += 4 + (more[at + 2] | more[at + 3] << 8)) {
    if (more[at] != 0x85 || more[at + 1] != 0x00) continue;
    uint32_t pos =
        more[at + 4] | more[at + 5] << 8 | more[at + 6] << 16 | static_cast<uint32_t>(more[at + 7]) << 24;
    pos += static_cast<uint32_t>(shift);
    for (int k = 0; k < 4; ++k) more[at + 4 + k] = static_cast<uint8_t>(pos >> (8 * k));
    moved = true;
  }
  ASSERT_TRUE(moved);
  stream.insert(stream.end(), more.begin(), more.end());
  testing::CompoundFileBuilder cfb;
  cfb.AddStream(u"Workbook", stream);
  const auto bytes = cfb.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.read_status, ERR_OK);
  ASSERT_EQ(o.book()->SheetCount(), 2);
  EXPECT_EQ(o.SheetName(1), u"B");
  EXPECT_EQ(o.Cell(0, 0, 0), u"1");
  EXPECT_EQ(o.Cell(1, 0, 0), u"2");
}

// The stream is held a window at a time: a workbook far larger than the memory left reads
// whole when its records are not, here a macro sheet of 12 MB passed over before the sheet.
TEST(XlsReader, AStreamLargerThanTheMemoryLeftReads) {
  BiffBuilder b;
  const int macro = b.AddSheet(u"M", 0x40);
  const int sheet = b.AddSheet(u"S");
  const BiffBody filler = BiffBody().Raw(std::vector<uint8_t>(8000, 0x5A));
  for (int i = 0; i < 1500; ++i) b.Record(macro, 0x0004, filler);
  b.Number(sheet, 0, 0, 1);
  const auto bytes = b.Build();
  ASSERT_GT(bytes.size(), 11u << 20);
  ext_set_useable_space(4 << 20);
  OpenedBook o = OpenBook(bytes);
  ext_init_useable_space();
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.read_status, ERR_OK);
  EXPECT_TRUE(o.doc->IsReadingEnded());
  EXPECT_EQ(o.Cell(0, 0, 0), u"1");
}

// The stream is read as far as its records are: the first cells of a long sheet come before
// the rest of the stream has been read.
TEST(XlsReader, FirstStepsReadOnlyTheStartOfTheStream) {
  constexpr int kRows = 40000;
  BiffBuilder b;
  const int sheet = b.AddSheet(u"Long");
  for (int row = 0; row < kRows; ++row) b.Number(sheet, row, 0, row);
  const std::vector<uint8_t> stream = b.Stream();
  testing::CompoundFileBuilder cfb;
  cfb.AddStream(u"Workbook", stream);
  const auto bytes = cfb.Build();
  OpenedBook o = OpenBook(bytes, 4);  // the header, the globals and a first slice of the sheet
  ASSERT_TRUE(o.sheet(0));
  EXPECT_EQ(o.Cell(0, 0, 0), u"0");
  EXPECT_LT(o.doc->MainStream()->BytesRead(), static_cast<int64_t>(stream.size() / 4));
  EXPECT_EQ(ReadAll(o.doc.get()), ERR_OK);
  EXPECT_EQ(o.Cell(0, 0, kRows - 1), u"39999");
  EXPECT_EQ(o.doc->MainStream()->BytesRead(), static_cast<int64_t>(stream.size()));
}

// A shared-string table far longer than one read of the stream: its records and the
// continuations that carry it cross the reads, and every string comes back whole. A stream cut
// short shows the cells before the cut and ends with the damage.
TEST(XlsReader, RecordsAcrossTheReadsOfTheStream) {
  constexpr int kStrings = 2000, kPerPiece = 79;
  auto text = [](int i) {
    std::u16string s(100, u'x');
    for (int k = 0, v = i; k < 5; ++k, v /= 10) s[4 - k] = static_cast<char16_t>(u'0' + v % 10);
    return s;
  };
  BiffBody sst;
  sst.U32(kStrings).U32(kStrings);
  std::vector<size_t> breaks;
  for (int i = 0; i < kStrings; ++i) {
    if (i && i % kPerPiece == 0) breaks.push_back(sst.Size());
    sst.Str(text(i));
  }
  BiffBuilder b;
  b.Global(0x00FC, sst, breaks);
  const int sheet = b.AddSheet(u"Strings");
  for (int i = 0; i < kStrings; ++i) b.LabelSst(sheet, i, 0, static_cast<uint32_t>(i));
  testing::CompoundFileBuilder cfb;
  cfb.AddStream(u"Workbook", b.Stream());
  const auto bytes = cfb.Build();
  {
    OpenedBook o = OpenBook(bytes);
    EXPECT_EQ(o.read_status, ERR_OK);
    ASSERT_TRUE(o.sheet(0));
    int wrong = 0;
    for (int i = 0; i < kStrings; ++i) wrong += o.Cell(0, 0, i) != text(i);
    EXPECT_EQ(wrong, 0);
  }
  // The same stream cut short in the sheet, in the middle of a record.
  std::vector<uint8_t> stream = b.Stream();
  stream.resize(stream.size() - 4001);
  testing::CompoundFileBuilder short_cfb;
  short_cfb.AddStream(u"Workbook", stream);
  const auto short_bytes = short_cfb.Build();
  OpenedBook o = OpenBook(short_bytes);
  ASSERT_TRUE(o.sheet(0));
  EXPECT_EQ(o.Cell(0, 0, 0), text(0));
  EXPECT_EQ(o.Cell(0, 0, kStrings / 2), text(kStrings / 2));
}

TEST(XlsReader, SheetWhoseOffsetIsOffStillReads) {
  BiffBuilder b;
  b.Number(b.AddSheet(u"Only"), 0, 0, 5);
  std::vector<uint8_t> stream = b.Stream();
  // Find the BOUNDSHEET record and break its position.
  for (size_t i = 0; i + 8 < stream.size(); ++i) {
    if (stream[i] == 0x85 && stream[i + 1] == 0x00) {
      testing::CompoundFileBuilder::PutU32(stream, i + 4, 1);
      break;
    }
  }
  testing::CompoundFileBuilder cfb;
  cfb.AddStream(u"Workbook", stream);
  const auto bytes = cfb.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.Cell(0, 0, 0), u"5");
}

// A note's text comes from the text object that follows its OBJ record; BIFF5/7 notes, laid
// out otherwise, are passed over without failing the sheet.
TEST(XlsReader, NotesTakeTheTextOfTheirObject) {
  for (int biff : {8, 7}) {
    SCOPED_TRACE(biff);
    BiffBuilder b(biff);
    const int s = b.AddSheet(u"S");
    b.Number(s, 2, 1, 1);
    if (biff == 8) {
      b.Record(s, 0x005D,
               BiffBody().U16(0x15).U16(0x12).U16(0x19).U16(7).U16(0).Raw(std::vector<uint8_t>(12, 0)));
      BiffBody txo;
      // Left aligned, locked, justify last line and secret edit; empty-text font 9.
      txo.U16(0xC212).U16(0).Raw(std::vector<uint8_t>(6, 0)).U16(5).U16(32).U16(9).U16(0);
      const size_t text_at = txo.Size();
      txo.U8(0).Raw({'h', 'e', 'l', 'l', 'o'});
      const size_t runs_at = txo.Size();
      // Font 5 from "l": of two runs at one position the later holds.
      txo.U16(0).U16(0).U32(0).U16(2).U16(7).U32(0).U16(2).U16(5).U32(0).U16(5).U16(0).U32(0);
      b.Record(s, 0x01B6, txo, {text_at, runs_at});
      b.Record(s, 0x001C,
               BiffBody().U16(2).U16(1).U16(0x0182).U16(7).Str(u"Ann"));  // shown, row and column hidden
    } else {
      b.Record(s, 0x001C, BiffBody().U16(2).U16(1).U16(5).Raw({'h', 'e', 'l', 'l', 'o'}));
    }
    b.Number(s, 3, 0, 2);
    const auto bytes = b.Build();
    OpenedBook o = OpenBook(bytes);
    ASSERT_TRUE(o.sheet(0));
    EXPECT_EQ(o.read_status, ERR_OK);
    EXPECT_EQ(o.Cell(0, 0, 3), u"2");
    _X_NoteSh* note = o.sheet(0)->NoteAt(2, 1);
    if (biff == 7) {
      EXPECT_EQ(note, nullptr);
      continue;
    }
    ASSERT_TRUE(note);
    ASSERT_TRUE(note->content);
    const uint16_t hello[] = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_TRUE(note->content->SameText(std::span<const uint16_t>(hello)));
    ASSERT_TRUE(note->author);
    EXPECT_EQ(note->author->Length(), 3);
    EXPECT_EQ(note->shown, 1);
    EXPECT_EQ(note->row_hidden, 1);
    EXPECT_EQ(note->col_hidden, 1);
    // The text object is kept under the first sheet's number and its place in the sheet.
    const _X_TxO* txo = o.book()->FindTxO(1 << 16);
    ASSERT_TRUE(txo);
    ASSERT_TRUE(txo->text);
    EXPECT_TRUE(txo->text->SameText(std::span<const uint16_t>(hello)));
    EXPECT_EQ(txo->h_align, 1);
    EXPECT_EQ(txo->lock_text, 1);
    EXPECT_EQ(txo->justify_last, 1);
    EXPECT_EQ(txo->secret, 1);
    EXPECT_EQ(txo->empty_font, 9);
    // Its formatting runs, the closing one aside, give the box its fonts.
    EXPECT_EQ(txo->text->FontAt(1), 0);
    EXPECT_EQ(txo->text->FontAt(4), 5);
    EXPECT_EQ(txo->text->Runs().size(), 2u);
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

using testing::BiffBody;
using testing::BiffBuilder;
using namespace testing_support;

// A URL hyperlink covers its range; one that names no target links nothing.
TEST(XlsReader, HyperlinksOfCellRanges) {
  BiffBuilder b;
  const int s = b.AddSheet(u"S");
  b.Label(s, 1, 1, u"site");
  const std::u16string url = u"http://example.org/";
  BiffBody link;
  link.U16(1).U16(2).U16(1).U16(3);                        // rows 1-2, columns 1-3
  link.Raw(std::vector<uint8_t>(16, 0)).U32(2).U32(0x03);  // object class, version, flags
  link.U32(0x79EAC9E0).Raw(std::vector<uint8_t>(12, 0));   // URL moniker class
  link.U32(static_cast<uint32_t>(url.size() + 1) * 2);
  for (char16_t c : url) link.U16(c);
  link.U16(0);
  b.Record(s, 0x01B8, link);
  BiffBody empty;
  empty.U16(5).U16(5).U16(0).U16(0).Raw(std::vector<uint8_t>(16, 0)).U32(2).U32(0).U32(0);
  b.Record(s, 0x01B8, empty);
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.sheet(0));
  EXPECT_EQ(o.read_status, ERR_OK);
  EXPECT_EQ(o.sheet(0)->HLinkCount(), 1);
  const CellLink* found = o.sheet(0)->FindHLink(2, 3);
  ASSERT_TRUE(found);
  ASSERT_TRUE(found->link->Target());
  EXPECT_EQ(found->link->Target()->Length(), static_cast<int>(url.size()));
  EXPECT_EQ(o.sheet(0)->FindHLink(5, 0), nullptr);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

using testing::BiffBody;
using testing::BiffBuilder;
using namespace testing_support;

// A custom view saved with the sheet repeats the page setup as that view had it; the sheet
// prints with its own.
TEST(XlsReader, CustomViewsLeaveTheSheetsOwnPageSetup) {
  BiffBuilder b;
  const int s = b.AddSheet(u"S");
  b.Record(s, 0x0014, BiffBody().Str(u"&CMain"));
  b.Record(s, 0x0015, BiffBody().Str(u"&L&G"));
  b.Record(s, 0x01AA, BiffBody().Raw(std::vector<uint8_t>(64, 0)));
  b.Record(s, 0x0014, BiffBody().Str(u"&CView header"));
  b.Record(s, 0x0015, BiffBody().Str(u"&LView"));
  b.Record(s, 0x01AB, BiffBody().U16(1));
  b.Number(s, 0, 0, 4);
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.sheet(0));
  ASSERT_TRUE(o.sheet(0)->HeaderStr(0) && o.sheet(0)->FooterStr(0));
  EXPECT_EQ(o.sheet(0)->HeaderStr(0)->Length(), 6);
  EXPECT_EQ(o.sheet(0)->FooterStr(0)->Length(), 4);
  EXPECT_EQ(o.Cell(0, 0, 0), u"4");  // records after the view are read again
}

TEST(XlsReader, PageSetupHeadersAndSheetOptions) {
  BiffBuilder b;
  const int s = b.AddSheet(u"S");
  b.Record(s, 0x0055, BiffBody().U16(8));           // DEFCOLWIDTH
  b.Record(s, 0x0225, BiffBody().U16(0).U16(300));  // DEFAULTROWHEIGHT
  b.Record(s, 0x0081, BiffBody().U16(0x0100));      // WSBOOL: fit to page
  b.Record(s, 0x0014, BiffBody().Str(u"&CTitle"));  // HEADER
  b.Record(s, 0x0015, BiffBody());                  // FOOTER, empty
  b.Record(s, 0x0083, BiffBody().U16(1));           // HCENTER
  b.Record(s, 0x002B, BiffBody().U16(1));           // PRINTGRIDLINES; no PRINTHEADERS
  b.Record(s, 0x0026, BiffBody().F64(1.5));         // LEFTMARGIN
  b.Record(s, 0x0029, BiffBody().F64(1e300));       // BOTTOMMARGIN: damage
  b.Record(s, 0x00E5, BiffBody().U16(2).U16(0).U16(1).U16(0).U16(2).U16(4).U16(3).U16(0).U16(0));
  b.Record(s, 0x007D, BiffBody().U16(2).U16(4).U16(5120).U16(15).U16(1).U16(0));  // COLINFO, hidden
  b.Number(s, 0, 0, 1);
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  _Xls_Sheet* sheet = o.sheet(0);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(o.read_status, ERR_OK);
  EXPECT_EQ(sheet->DefaultColWidth(), 2240);
  EXPECT_EQ(sheet->fit_to_page, 1);
  ASSERT_TRUE(sheet->HeaderStr(0));
  EXPECT_EQ(sheet->HeaderStr(0)->Length(), 7);
  EXPECT_EQ(sheet->FooterStr(0), nullptr);
  EXPECT_EQ(sheet->center_h, 1);
  EXPECT_EQ(sheet->print_grid, 1);
  EXPECT_EQ(sheet->print_headings, 0);  // the record is absent
  EXPECT_DOUBLE_EQ(sheet->left_margin, 1.5);
  EXPECT_LT(sheet->bottom_margin, 40);
  ASSERT_TRUE(sheet->FindMergeCells(1, 2));
  EXPECT_EQ(sheet->FindMergeCells(1, 2)->last_col, 2);
  EXPECT_EQ(sheet->FindMergeCells(3, 3), nullptr);  // the inverted range is dropped
  EXPECT_TRUE(sheet->IsColHide(3));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

using testing::BiffBody;
using testing::BiffBuilder;
using namespace testing_support;

// Memory running short at any allocation ends reading with a status (or, where only a detail
// was lost, without one), never a fault, and frees everything.
TEST(XlsReader, ShortageOfMemoryEndsReadingAndFreesEverything) {
  BiffBuilder b;
  b.SharedStrings({u"one", u"two"});
  b.Global(0x041E, BiffBody().U16(164).Str(u"0.0\\%"));
  const int s = b.AddSheet(u"S");
  b.LabelSst(s, 0, 0, 1);
  b.Label(s, 1, 0, u"label");
  b.Number(s, 2, 0, 3);
  b.Record(s, 0x0006,
           BiffBody()
               .Cell(3, 0)
               .F64(4)
               .U16(0)
               .U32(0)
               .U16(11)
               .U8(0x1E)
               .U16(2)
               .U8(0x1E)
               .U16(2)
               .U8(0x03)
               .U8(0x41)
               .U16(24));  // ABS(2+2)
  b.Record(s, 0x00E5, BiffBody().U16(1).U16(0).U16(1).U16(0).U16(1));
  b.AddSheet(u"T");
  const auto bytes = b.Build();
  const uint64_t before = ext_bytes_in_use();
  bool whole = false;
  for (int n = 1; n < 2000 && !whole; ++n) {
    SCOPED_TRACE(n);
    zq::testing::FailAllocationAfter(n);
    {
      OpenedBook o = OpenBook(bytes);
      zq::testing::FailAllocationAfter(0);
      if (o.doc) {
        EXPECT_TRUE(o.doc->IsReadingEnded());
        whole = o.read_status == ERR_OK && o.book()->SheetCount() == 2 && o.Cell(0, 0, 3) == u"4";
      }
    }
    zq::testing::FailAllocationAfter(0);
    EXPECT_EQ(ext_bytes_in_use(), before);
  }
  EXPECT_TRUE(whole);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

using testing::BiffBody;
using testing::BiffBuilder;
using namespace testing_support;

// A supporting book keeps the file name of its encoded path, and answers for its sheets by
// their exact names.
TEST(XlsReader, SupportingBooksKeepTheFileNameAndFindSheetsByName) {
  const struct {
    std::u16string path, file;
  } cases[] = {
      {u"\x01"
       u"C\x03"
       u"docs\x03"
       u"book.xls",
       u"book.xls"},
      {u"\x01\x01\x02"
       u"up\x04\x04"
       u"x.xls",
       u"x.xls"},
      {u"plain.xls", u"plain.xls"},
  };
  for (const auto& c : cases) {
    BiffBuilder b;
    b.Global(0x01AE, BiffBody().U16(2).U16(0x0401));  // this workbook
    b.Global(0x01AE, BiffBody().U16(2).Str(c.path).Str(u"Data").Str(u"Sums"));
    b.Number(b.AddSheet(u"S"), 0, 0, 1);
    const auto bytes = b.Build();
    OpenedBook o = OpenBook(bytes);
    ASSERT_TRUE(o.sheet(0));
    ASSERT_EQ(o.book()->SupBookCount(), 2);
    const SupBook* other = o.book()->SupBookAt(1);
    ASSERT_TRUE(other->path);
    EXPECT_EQ(std::u16string(other->path->Text().begin(), other->path->Text().end()), c.file);
    auto tab = [&](const SupBook* book, std::u16string_view name) {
      return book->QueryTabIdx(
          std::span<const uint16_t>(reinterpret_cast<const uint16_t*>(name.data()), name.size()));
    };
    EXPECT_EQ(tab(other, u"Sums"), 1);
    EXPECT_EQ(tab(other, u"sums"), -2);  // letter case counts
    EXPECT_EQ(tab(other, u""), -1);
    EXPECT_EQ(tab(o.book()->SupBookAt(0), u"Data"), -1);  // a book of its own names no sheets
  }
  // Sheet names that run past the record keep the names before them, and the workbook reads on:
  // a reference list nobody may use does not cost the sheets.
  BiffBuilder b;
  b.Global(0x01AE, BiffBody().U16(3).Str(u"x.xls").Str(u"Data").Str(u"Sums").U16(40).U8(0).Raw({'a', 'b'}));
  b.Number(b.AddSheet(u"S"), 0, 0, 1);
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  EXPECT_EQ(o.read_status, ERR_OK);
  ASSERT_TRUE(o.sheet(0));
  EXPECT_EQ(o.Cell(0, 0, 0), u"1");
  ASSERT_EQ(o.book()->SupBookCount(), 1);
  const std::u16string_view sums = u"Sums";
  EXPECT_EQ(o.book()->SupBookAt(0)->QueryTabIdx(
                std::span<const uint16_t>(reinterpret_cast<const uint16_t*>(sums.data()), sums.size())),
            1);
}

// The print area of the second sheet, named through this workbook's external-sheet entry; an
// entry into another workbook reads no sheet of this one, only the cells the file cached of it.
TEST(XlsReader, NamesAndExternalSheets) {
  BiffBuilder b;
  b.Global(0x01AE, BiffBody().U16(2).U16(0x0401));  // SUPBOOK: this workbook
  b.Global(0x01AE, BiffBody().U16(1).U16(1).Str(u"other.xls").Str(u"X"));
  // Cells cached of the other workbook's sheet X: a number, a text and a Boolean in row 5,
  // then a record that breaks off at a value of no known type.
  b.Global(0x0059, BiffBody().U16(2).U16(0));
  b.Global(0x005A, BiffBody().U8(2).U8(0).U16(4).U8(1).F64(2.5).U8(2).Str(u"hi").U8(4).U8(1).Raw(
                       std::vector<uint8_t>(7, 0)));
  b.Global(0x005A, BiffBody().U8(1).U8(0).U16(6).U8(0x10).U8(0x07).Raw(std::vector<uint8_t>(7, 0)).U8(9));
  b.Global(0x0017, BiffBody().U16(2).U16(0).U16(1).U16(1).U16(1).U16(0).U16(0));
  BiffBody name;
  name.U16(0x0020).U8(0).U8(1).U16(11).U16(0).U16(2).U32(0);  // built-in, sheet 2
  name.U8(0).U8(0x06);                                        // print area
  name.U8(0x3B).U16(0).U16(1).U16(9).U16(0).U16(3);           // rows 2-10, columns A-D
  b.Global(0x0018, name);
  // Names kept apart by their flags: a hidden print area of the first sheet, a hidden name,
  // a built-in name past the last code, a plain name and one whose formula is cut short.
  const struct {
    int flags;
    std::vector<uint8_t> text;  // the flags byte and the characters
    int sheet, cce;
  } others[] = {{0x0021, {0, 0x06}, 1, 11},
                {0x0001, {0, 'H'}, 0, 11},
                {0x0020, {0, 0x0D}, 0, 11},
                {0x0000, {0, 'T'}, 0, 11},
                {0x0000, {0, 'S'}, 0, 40}};
  for (const auto& n : others) {
    BiffBody other;
    other.U16(n.flags)
        .U8(0)
        .U8(static_cast<uint32_t>(n.text.size() - 1))
        .U16(n.cce)
        .U16(0)
        .U16(n.sheet)
        .U32(0);
    other.Raw(n.text);
    other.U8(0x3B).U16(0).U16(1).U16(9).U16(0).U16(3);
    b.Global(0x0018, other);
  }
  b.AddSheet(u"A");
  b.Number(b.AddSheet(u"B"), 0, 0, 1);
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.sheet(1));
  EXPECT_EQ(o.read_status, ERR_OK);
  ASSERT_EQ(o.book()->NameCount(), 2);
  EXPECT_EQ(o.book()->NameAt(0)->builtin, DefinedName::kPrintArea);
  EXPECT_EQ(o.book()->NameAt(1)->builtin, -1);
  EXPECT_EQ(o.book()->NameAt(1)->name->At(0), 'T');
  CellRange area;
  ASSERT_TRUE(o.book()->PrintArea(o.sheet(1), &area));
  EXPECT_EQ(area.first_row, 1);
  EXPECT_EQ(area.last_row, 9);
  EXPECT_EQ(area.last_col, 3);
  EXPECT_FALSE(o.book()->PrintArea(o.sheet(0), &area));
  EXPECT_EQ(o.book()->XtiSheet(0), o.sheet(1));
  EXPECT_EQ(o.book()->XtiSheet(1), nullptr);
  const CachedCell* number = o.book()->ExternalCell(1, 4, 0);
  ASSERT_TRUE(number);
  EXPECT_EQ(number->type, FormulaValue::kNumber);
  EXPECT_EQ(number->number, 2.5);
  const CachedCell* text = o.book()->ExternalCell(1, 4, 1);
  ASSERT_TRUE(text && text->text);
  EXPECT_EQ(text->type, FormulaValue::kText);
  EXPECT_EQ(text->text->Length(), 2);
  ASSERT_TRUE(o.book()->ExternalCell(1, 4, 2));
  EXPECT_EQ(o.book()->ExternalCell(1, 4, 2)->type, FormulaValue::kBool);
  ASSERT_TRUE(o.book()->ExternalCell(1, 6, 0));
  EXPECT_EQ(o.book()->ExternalCell(1, 6, 0)->number, 0x07);
  EXPECT_FALSE(o.book()->ExternalCell(1, 6, 1));
  EXPECT_FALSE(o.book()->ExternalCell(0, 4, 0));  // this workbook's entry has no cache
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

using testing::BiffBody;
using testing::BiffBuilder;
using namespace testing_support;

// Palette entries from 8 on, number formats by id, and colour extensions that replace a shared
// fill only for the format they extend.
TEST(XlsReader, PaletteFormatsAndColourExtensions) {
  BiffBuilder b;
  b.Global(0x0092, BiffBody().U16(2).U32(0x00112233).U32(0x00445566));
  b.Global(0x041E, BiffBody().U16(170).Str(u"0.0\\%"));
  BiffBody ext;
  ext.U16(0x087D).U16(0).Raw(std::vector<uint8_t>(10, 0)).U16(15).U16(0).U16(1);
  ext.U16(4).U16(20).U16(2).U16(0).U32(0xFF332211).Raw(std::vector<uint8_t>(8, 0));  // fill foreground, RGB
  b.Global(0x087D, ext);
  // A gradient on the next format: 90 degrees, two stops (palette 10, then RGB).
  BiffBody grad;
  grad.U16(0x087D).U16(0).Raw(std::vector<uint8_t>(10, 0)).U16(14).U16(0).U16(1);
  grad.U16(6).U16(4 + 48 + 2 * 22).U32(0).F64(90).F64(0).F64(0).F64(0).F64(0).U32(2);
  grad.U16(1).U32(10).F64(0).F64(0).U16(2).U32(0x00FF0000).F64(1).F64(0);
  b.Global(0x087D, grad);
  // Plain RGB words for the fill's foreground (type 0) and background (type 1) of format 13.
  BiffBody rgb;
  rgb.U16(0x087D).U16(0).Raw(std::vector<uint8_t>(10, 0)).U16(13).U16(0).U16(3);
  rgb.U16(0).U16(8).U32(0x00445566).U16(1).U16(8).U32(0x00778899).U16(1).U16(6).U16(0);  // the last too short
  b.Global(0x087D, rgb);
  // A gradient too short for its fixed part loses only itself: the indent after it stays.
  BiffBody short_grad;
  short_grad.U16(0x087D).U16(0).Raw(std::vector<uint8_t>(10, 0)).U16(12).U16(0).U16(2);
  short_grad.U16(6).U16(4 + 10).U32(0).U32(0).U16(0).U16(15).U16(6).U16(3);
  b.Global(0x087D, short_grad);
  b.AddSheet(u"S");
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.read_status, ERR_OK);
  EXPECT_EQ(o.book()->IndexColor(8), 0x00112233);
  EXPECT_EQ(o.book()->IndexColor(9), 0x00445566);
  ASSERT_TRUE(o.book()->NumFormat(170));
  _X_XF_STYLE* extended = o.book()->FindXF(15);
  _X_XF_STYLE* plain = o.book()->FindXF(14);
  ASSERT_TRUE(extended && plain && extended->fill && plain->fill);
  EXPECT_EQ(extended->fill->fore_ext.type, ColorExt::kRgb);
  EXPECT_EQ(extended->fill->fore_ext.value, 0x00332211);
  EXPECT_FALSE(plain->fill->fore_ext.Present());
  ASSERT_TRUE(plain->fill->style);
  auto* gradient = static_cast<_SHADE_FILL_STYLE*>(plain->fill->style.get());
  EXPECT_EQ(gradient->kind, 4);
  EXPECT_EQ(gradient->angle, 1800);
  ASSERT_EQ(gradient->StopCount(), 2);
  EXPECT_EQ(gradient->StopAt(0).colour, 0x0800000A);
  EXPECT_EQ(gradient->StopAt(1).colour, 0x00FF0000);
  EXPECT_EQ(gradient->StopAt(1).position, 0x10000);
  EXPECT_EQ(o.book()->IndexColor(0), 0x00112233);  // the first entries also replace 0-7
  _X_XF_STYLE* rgb_xf = o.book()->FindXF(13);
  ASSERT_TRUE(rgb_xf && rgb_xf->fill);
  EXPECT_EQ(rgb_xf->fill->fore, 0x00445566);
  EXPECT_EQ(rgb_xf->fill->back, 0x00778899);
  ASSERT_TRUE(o.book()->FindXF(12) && o.book()->FindXF(12)->fill);
  EXPECT_NE(o.book()->FindXF(12)->fill->fore, 0x00445566);
  EXPECT_EQ(o.book()->FindXF(12)->indent, 3);
  ASSERT_EQ(o.book()->SheetCount(), 1);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

using testing::BiffBody;
using testing::BiffBuilder;
using namespace testing_support;

class TestChart final : public _DRAW_CHART {
 public:
  int records = 0;
};

/// Counts its records; fails at the record id `fail_at` when given.
class TestChartReader final : public XlsChartReader {
 public:
  static inline int fail_at = -1;
  static inline int embedded_seen = 0;
  void Construct(bool embedded, int* err) {
    embedded_seen += embedded;
    chart_ = Make<TestChart>(app(), err);
  }
  void ParseRecord(const BiffRecord& record, int* err) override {
    if (record.id == fail_at) return Fail(err, ERR_CORRUPT);
    ++chart_->records;
  }
  Ref<_DRAW_CHART> Finish(int*) override { return Ref<_DRAW_CHART>(chart_.get()); }

 private:
  Ref<TestChart> chart_;
};

Owned<XlsChartReader> MakeTestReader(void* app, const XlsReadContext&, _Xls_Sheet*, bool embedded, int* err) {
  Owned<TestChartReader> reader = Make<TestChartReader>(app, err, embedded);
  return Owned<XlsChartReader>(reader.release());
}

// Chart sheets and charts embedded in worksheets go to the chart family's reader, whose chart
// the sheet keeps; a chart that fails loses only itself.
TEST(XlsReader, ChartSubstreamsGoToTheChartReader) {
  XlsChartHooks hooks;
  hooks.make_reader = &MakeTestReader;
  SetXlsChartHooks(hooks);
  for (int fail_at : {-1, 0x1002}) {
    SCOPED_TRACE(fail_at);
    TestChartReader::fail_at = fail_at;
    TestChartReader::embedded_seen = 0;
    BiffBuilder b;
    const int chart = b.AddSheet(u"Chart", 0x20);
    b.Record(chart, 0x1002, BiffBody().U32(0).U32(0).U32(100).U32(100));  // CHART
    b.Record(chart, 0x1003, BiffBody().U16(1));
    const int s = b.AddSheet(u"Data");
    b.Number(s, 0, 0, 1);
    b.Record(s, 0x0809, BiffBody().Raw(BiffBuilder::Bof(8, 0x20)));
    b.Record(s, 0x1003, BiffBody().U16(1));
    b.Record(s, 0x0809, BiffBody().Raw(BiffBuilder::Bof(8, 0x20)));  // nested further
    b.Record(s, 0x000A, BiffBody());
    b.Record(s, 0x1002, BiffBody().U32(0).U32(0).U32(100).U32(100));
    b.Record(s, 0x000A, BiffBody());
    b.Number(s, 1, 0, 2);
    const auto bytes = b.Build();
    OpenedBook o = OpenBook(bytes);
    ASSERT_TRUE(o.sheet(1));
    EXPECT_EQ(o.read_status, ERR_OK);
    EXPECT_EQ(o.Cell(1, 0, 1), u"2");
    EXPECT_EQ(TestChartReader::embedded_seen, 1);
    // A failed chart sheet has no chart; a failed embedded chart keeps its number, empty.
    ASSERT_EQ(o.sheet(0)->ChartCount(), fail_at < 0 ? 1 : 0);
    ASSERT_EQ(o.sheet(1)->ChartCount(), 1);
    if (fail_at >= 0) {
      EXPECT_EQ(o.sheet(1)->ChartAt(0), nullptr);
    }
    if (fail_at < 0) {
      EXPECT_EQ(static_cast<TestChart*>(o.sheet(0)->ChartAt(0))->records, 2);
      EXPECT_EQ(static_cast<TestChart*>(o.sheet(1)->ChartAt(0))->records, 4);  // with the nested BOF and EOF
    }
  }
  SetXlsChartHooks(XlsChartHooks());
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

using testing::BiffBody;
using testing::BiffBuilder;
using namespace testing_support;

// A shared string's phonetic block gives its phonetic text; the PHONETIC record marks the
// cells that show it. A block whose text runs past it loses only itself; its text counts are
// read as the smaller of the two.
TEST(XlsReader, PhoneticTextOfSharedStrings) {
  BiffBody sst;
  sst.U32(3).U32(3);
  // Reserved, size, font, settings (kind of characters in bits 0-1, alignment in bits 2-3), run
  // count, length, the text with its own length, then the runs (guide start, base start, base count).
  sst.U16(2).U8(0x04).U32(24).Raw({'A', 'B'});
  sst.U16(1).U16(20).U16(5).U16(3 << 2 | 2).U16(1).U16(2).U16(2).U16('a').U16('b').U16(0).U16(1).U16(1);
  sst.U16(2).U8(0x04).U32(18).Raw({'C', 'D'});
  sst.U16(1).U16(14).U16(0).U16(0).U16(0).U16(2).U16(9).U16('c').U16('d');  // counts disagree
  sst.U16(2).U8(0x04).U32(18).Raw({'E', 'F'});
  sst.U16(1).U16(14).U16(0).U16(0).U16(0).U16(9).U16(9).U16('e').U16('f');  // text past the block
  BiffBuilder b;
  b.Global(0x00FC, sst);
  const int s = b.AddSheet(u"S");
  b.LabelSst(s, 0, 0, 0);
  b.LabelSst(s, 1, 0, 1);
  b.LabelSst(s, 2, 0, 2);
  b.Record(s, 0x00EF, BiffBody().U16(0).U16(0).U16(1).U16(0).U16(0).U16(0).U16(0));
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.sheet(0));
  EXPECT_EQ(o.read_status, ERR_OK);
  EXPECT_EQ(o.Cell(0, 0, 0), u"AB");
  EXPECT_EQ(o.Cell(0, 0, 1), u"CD");
  EXPECT_EQ(o.Cell(0, 0, 2), u"EF");
  const PhoneticGuide guide = o.book()->String(0)->Guide();
  EXPECT_EQ(std::u16string(guide.text.begin(), guide.text.end()), u"ab");
  EXPECT_EQ(guide.font, 5);
  EXPECT_EQ(guide.align, PhoneticGuide::kDistributed);
  EXPECT_EQ(guide.type, PhoneticGuide::kHiragana);
  ASSERT_EQ(guide.runs.size(), 1u);
  EXPECT_EQ(guide.runs[0].base_start, 1);
  EXPECT_EQ(guide.runs[0].base_count, 1);
  const PhoneticGuide second = o.book()->String(1)->Guide();
  EXPECT_EQ(std::u16string(second.text.begin(), second.text.end()), u"cd");
  EXPECT_EQ(second.type, PhoneticGuide::kHalfKatakana);
  EXPECT_TRUE(o.book()->String(2)->Phonetic().empty());
  EXPECT_TRUE(o.sheet(0)->FindCell(0, 0)->Has(XlsCell::kPhonetic));
  EXPECT_FALSE(o.sheet(0)->FindCell(1, 0)->Has(XlsCell::kPhonetic));
}

// A phonetic block takes the size its own size field gives when that is less than the size
// the string announces, so the strings after it are read from the right place; a block whose
// reserved field is not 1 is passed over and the string keeps its text.
TEST(XlsReader, PhoneticBlocksTakeTheirOwnSize) {
  struct Case {
    uint16_t reserved;
    uint32_t announced;
    bool kept;
  } cases[] = {{1, 24, true}, {1, 100, true}, {2, 24, false}, {2, 100, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "reserved " << k.reserved << ", announced " << k.announced);
    BiffBody sst;
    sst.U32(2).U32(2);
    // A 24-byte block (its size field says 20) followed by the next string.
    sst.U16(2).U8(0x04).U32(k.announced).Raw({'A', 'B'});
    sst.U16(k.reserved).U16(20).U16(0).U16(0).U16(1).U16(2).U16(2).U16('a').U16('b');
    sst.U16(0).U16(0).U16(2);
    sst.U16(4).U8(0).Raw({'n', 'e', 'x', 't'});
    BiffBuilder b;
    b.Global(0x00FC, sst);
    const int s = b.AddSheet(u"S");
    b.LabelSst(s, 0, 0, 0);
    b.LabelSst(s, 1, 0, 1);
    const auto bytes = b.Build();
    OpenedBook o = OpenBook(bytes);
    ASSERT_TRUE(o.sheet(0));
    EXPECT_EQ(o.read_status, ERR_OK);
    EXPECT_EQ(o.Cell(0, 0, 0), u"AB");
    EXPECT_EQ(o.Cell(0, 0, 1), u"next");
    const PhoneticGuide guide = o.book()->String(0)->Guide();
    EXPECT_EQ(std::u16string(guide.text.begin(), guide.text.end()), k.kept ? u"ab" : u"");
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

using testing::BiffBody;
using testing::BiffBuilder;
using namespace testing_support;

// BIFF5/7 print areas are read through their reference tokens; a name with other tokens keeps
// no formula.
// BIFF5/7 formulas are read in their own token layout, references to other sheets by the
// sheet's position; formulas the evaluator cannot take keep their stored results.
TEST(XlsReader, Biff5FormulasAreEvaluated) {
  BiffBuilder b(7);
  const int first = b.AddSheet(u"A");
  const int second = b.AddSheet(u"B");
  b.Number(first, 0, 0, -4);
  auto formula = [](int row, int col, double stored, const std::vector<uint8_t>& tokens) {
    BiffBody f;
    f.Cell(row, col).F64(stored).U16(0).U32(0).U16(static_cast<uint32_t>(tokens.size())).Raw(tokens);
    return f;
  };
  // ABS(A!A1): book -1 (this one), 8 reserved bytes, sheets 0 to 0, row 0, column 0.
  const std::vector<uint8_t> other = {0x5A, 0xFF, 0xFF, 0, 0, 0, 0, 0,    0,  0, 0,
                                      0,    0,    0,    0, 0, 0, 0, 0x41, 24, 0};
  b.Record(second, kFormula, formula(0, 0, 99, other));
  b.Record(second, kFormula, formula(1, 0, 98, {0x44, 0, 0, 0, 0x41, 24, 0}));  // ABS(A1)
  std::vector<uint8_t> book = other;
  book[1] = 1, book[2] = 0;  // the same cell of another workbook
  b.Record(second, kFormula, formula(2, 0, 97, book));
  b.Record(second, kFormula, formula(3, 0, 96, {0x44, 0, 0}));  // cut short: no function
  b.Record(second, 0x020B, BiffBody().U32(0).U16(0).U16(4).U32(0).U32(1234).U32(5678));
  b.Global(0x008D, BiffBody().U16(2));
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.sheet(1));
  EXPECT_EQ(o.read_status, ERR_OK);
  int err = 0;
  EXPECT_FALSE(o.sheet(1)->Formula(3, 0));  // nothing to evaluate: no tokens kept
  for (int row = 0; row < 4; ++row) o.book()->Evaluate(o.sheet(1), row, 0, &err);
  EXPECT_EQ(err, 0);
  // The values drawn: evaluated where the evaluator can, stored elsewhere.
  const double shown[] = {4, 4, 97, 96};
  for (int row = 0; row < 4; ++row) {
    const CellValue v = o.sheet(1)->Value(row, *o.sheet(1)->FindCell(row, 0));
    EXPECT_EQ(v.number, shown[row]) << row;
  }
  EXPECT_EQ(o.book()->HideObjects(), 2);
  const _Xls_Sheet::RowIndex& index = o.sheet(1)->FileRowIndex();
  EXPECT_EQ(index.row_bound, 4);
  ASSERT_EQ(index.offsets.Size(), 2);
  EXPECT_EQ(index.offsets[1], 5678u);
}

// BIFF8 cell formulas: attributes that only steer a calculator are dropped, the SUM attribute is
// an operation, the relative memory tokens carry only the size of their sub-expression, and a
// stream cut short keeps the stored result.
TEST(XlsReader, Biff8FormulasAreEvaluatedWhenTheirTokensAllow) {
  BiffBuilder b;
  const int s = b.AddSheet(u"A");
  b.Number(s, 0, 0, -4);
  auto formula = [](int row, double stored, const std::vector<uint8_t>& tokens) {
    BiffBody f;
    f.Cell(row, 1).F64(stored).U16(0).U32(0).U16(static_cast<uint32_t>(tokens.size())).Raw(tokens);
    return f;
  };
  const std::vector<uint8_t> abs_a1 = {0x44, 0, 0, 0, 0, 0x41, 24, 0};
  b.Record(s, kFormula, formula(0, 99, abs_a1));
  // ABS(SUM(A1:A3)): the sum is no single cell, so the stored result stays.
  b.Record(s, kFormula, formula(1, 55, {0x25, 0, 0, 2, 0, 0, 0, 0, 0, 0x19, 0x10, 0, 0, 0x41, 24, 0}));
  // The memory token's sub-expression, ABS(A1), follows its 2-byte size.
  b.Record(s, kFormula, formula(2, 77, {0x4E, 8, 0, 0x44, 0, 0, 0, 0, 0x41, 24, 0}));
  std::vector<uint8_t> cut = abs_a1;
  cut.push_back(0x30);
  b.Record(s, kFormula, formula(3, 66, cut));
  b.Record(s, kFormula, formula(4, 1, {0x19, 0x01, 0, 0, 0x41, 74, 0}));  // volatile NOW()
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  _Xls_Sheet* sheet = o.sheet(0);
  ASSERT_TRUE(sheet);
  EXPECT_FALSE(sheet->Formula(1, 1));
  EXPECT_FALSE(sheet->Formula(3, 1));
  int err = 0;
  for (int row = 0; row < 5; ++row) o.book()->Evaluate(sheet, row, 1, &err);
  EXPECT_EQ(err, 0);
  const double shown[] = {4, 55, 4, 66, o.book()->OpeningTime()};
  for (int row = 0; row < 5; ++row)
    EXPECT_EQ(sheet->Value(row, *sheet->FindCell(row, 1)).number, shown[row]) << row;
}

TEST(XlsReader, Biff5PrintAreas) {
  BiffBuilder b(7);
  BiffBody area;
  area.U16(0x0020).U8(0).U8(1).U16(21).U16(0).U16(1).U32(0).U8(0x06);  // print area of sheet 1
  area.U8(0x3B).U16(0xFFFF).Raw(std::vector<uint8_t>(8, 0)).U16(0).U16(0);
  area.U16(0xC000 | 2).U16(0xC000 | 20).U8(1).U8(5);  // B3:F21, absolute
  b.Global(0x0018, area);
  BiffBody sum;
  sum.U16(0).U8(0).U8(1).U16(4).U16(0).U16(0).U32(0).Raw({'x'});
  sum.U8(0x1E).U16(1).U8(0x18);  // 1, then a token BIFF5/7 does not have: unusable
  b.Global(0x0018, sum);
  b.AddSheet(u"S");
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.sheet(0));
  EXPECT_EQ(o.read_status, ERR_OK);
  CellRange r;
  ASSERT_TRUE(o.book()->PrintArea(o.sheet(0), &r));
  EXPECT_EQ(r.first_row, 2);
  EXPECT_EQ(r.last_row, 20);
  EXPECT_EQ(r.first_col, 1);
  EXPECT_EQ(r.last_col, 5);
  ASSERT_EQ(o.book()->NameCount(), 2);
  EXPECT_FALSE(o.book()->NameAt(1)->formula);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

using testing::BiffBody;
using testing::BiffBuilder;
using namespace testing_support;

/// An OfficeArt record: version and instance, type, then the body.
BiffBody Art(int ver_inst, int type, const BiffBody& body) {
  BiffBody b;
  b.U16(ver_inst).U16(type).U32(static_cast<uint32_t>(body.Size())).Raw(body.bytes);
  return b;
}

// A sheet's drawing is walked after its EOF in steps of about 8192 bytes, so a large drawing
// does not hold up one loading turn: its shapes arrive over several steps, and the sheet is
// complete once the last has.
TEST(XlsReader, ALargeDrawingIsWalkedInSteps) {
  constexpr int kShapes = 400;
  BiffBody patriarch;
  patriarch.Raw(Art(0x0001, 0xF009, BiffBody().U32(0).U32(0).U32(0).U32(0)).bytes);
  patriarch.Raw(Art(0x0002, 0xF00A, BiffBody().U32(1024).U32(0x5)).bytes);
  std::vector<BiffBody> shapes;
  BiffBody group;
  group.Raw(Art(0x000F, 0xF004, patriarch).bytes);
  const size_t first_shape = group.Size();
  for (int i = 0; i < kShapes; ++i) {
    BiffBody rect;
    rect.Raw(Art(0x0012, 0xF00A, BiffBody().U32(1025 + i).U32(0xA00)).bytes);
    rect.Raw(
        Art(0x0000, 0xF010, BiffBody().U16(0).U16(2).U16(0).U16(i).U16(0).U16(4).U16(0).U16(i + 1).U16(0))
            .bytes);
    rect.Raw(Art(0x0000, 0xF011, BiffBody()).bytes);
    shapes.push_back(Art(0x000F, 0xF004, rect));
    group.Raw(shapes.back().bytes);
  }
  BiffBody dg;
  dg.Raw(Art(0x0010, 0xF008, BiffBody().U32(kShapes + 1).U32(1025 + kShapes)).bytes);
  dg.Raw(Art(0x000F, 0xF003, group).bytes);
  const std::vector<uint8_t> drawing = Art(0x000F, 0xF002, dg).bytes;
  // As writers give it: each shape's data in a drawing record of its own, then its object.
  const size_t lead = drawing.size() - group.Size() + first_shape;
  BiffBuilder b;
  const int s = b.AddSheet(u"S");
  b.Number(s, 0, 0, 1);
  size_t at = 0;
  for (int i = 0; i < kShapes; ++i) {
    const size_t end = (i == 0 ? lead : at) + shapes[static_cast<size_t>(i)].Size();
    b.Record(s, 0x00EC,
             BiffBody().Raw(std::vector<uint8_t>(drawing.begin() + static_cast<long>(at),
                                                 drawing.begin() + static_cast<long>(end))));
    b.Record(
        s, 0x005D,
        BiffBody().U16(0x15).U16(0x12).U16(2).U16(i + 1).U16(0x6011).Raw(std::vector<uint8_t>(12, 0)).U32(0));
    at = end;
  }
  ASSERT_EQ(at, drawing.size());
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes, 2);  // the header
  ASSERT_TRUE(o.doc);
  auto shown = [&] {
    _XLS_DRAWINGS* all = o.doc->XlsViewer()->Drawings();
    _XLS_SHEET_DRAWINGS* d = all && o.sheet(0) ? all->Find(o.sheet(0)) : nullptr;
    return d ? d->Count() : 0;
  };
  int partial_steps = 0;  // steps after which some shapes, not all, were there
  for (int n = 0; n < 1000 && !o.doc->IsReadingEnded(); ++n) {
    int err = ERR_OK;
    o.doc->Reading(&err);
    ASSERT_EQ(err, ERR_OK);
    const int count = shown();
    if (count > 0 && count < kShapes) {
      ++partial_steps;
      EXPECT_FALSE(o.sheet(0)->IsComplete());
    }
  }
  EXPECT_GE(partial_steps, static_cast<int>(drawing.size() / 8192) - 1);
  EXPECT_EQ(shown(), kShapes);
  EXPECT_TRUE(o.sheet(0)->IsComplete());
}

// A rectangle anchored to cells joins the sheet's drawing objects at its anchor cell.
TEST(XlsReader, ShapesJoinTheSheetsDrawings) {
  BiffBody patriarch;
  patriarch.Raw(Art(0x0001, 0xF009, BiffBody().U32(0).U32(0).U32(0).U32(0)).bytes);
  patriarch.Raw(Art(0x0002, 0xF00A, BiffBody().U32(1024).U32(0x5)).bytes);
  BiffBody rect;
  rect.Raw(Art(0x0012, 0xF00A, BiffBody().U32(1025).U32(0xA00)).bytes);
  rect.Raw(
      Art(0x0000, 0xF010, BiffBody().U16(0).U16(2).U16(0).U16(3).U16(0).U16(4).U16(0).U16(6).U16(0)).bytes);
  rect.Raw(Art(0x0000, 0xF011, BiffBody()).bytes);
  BiffBody group;
  group.Raw(Art(0x000F, 0xF004, patriarch).bytes).Raw(Art(0x000F, 0xF004, rect).bytes);
  BiffBody dg;
  dg.Raw(Art(0x0010, 0xF008, BiffBody().U32(2).U32(1025)).bytes).Raw(Art(0x000F, 0xF003, group).bytes);
  const BiffBody drawing = Art(0x000F, 0xF002, dg);

  BiffBuilder b;
  const int s = b.AddSheet(u"S");
  b.Number(s, 0, 0, 1);
  b.Record(s, 0x00EC, drawing);
  b.Record(s, 0x005D,
           BiffBody().U16(0x15).U16(0x12).U16(2).U16(1).U16(0x6011).Raw(std::vector<uint8_t>(12, 0)).U32(0));
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.sheet(0));
  EXPECT_EQ(o.read_status, ERR_OK);
  _XLS_DRAWINGS* all = o.doc->XlsViewer()->Drawings();
  ASSERT_TRUE(all);
  _XLS_SHEET_DRAWINGS* drawings = all->Find(o.sheet(0));
  ASSERT_TRUE(drawings);
  ASSERT_EQ(drawings->Count(), 1);
  EXPECT_EQ(drawings->At(0)->row, 3);
  EXPECT_EQ(drawings->At(0)->col, 2);
  EXPECT_EQ(o.Cell(0, 0, 0), u"1");
}

// A note whose record comes before its text object takes the text through its shape's text
// reference when the shape joins the sheet.
TEST(XlsReader, NoteBeforeItsTextTakesItThroughItsShape) {
  BiffBody patriarch;
  patriarch.Raw(Art(0x0001, 0xF009, BiffBody().U32(0).U32(0).U32(0).U32(0)).bytes);
  patriarch.Raw(Art(0x0002, 0xF00A, BiffBody().U32(1024).U32(0x5)).bytes);
  BiffBody box;
  box.Raw(Art(0x0CA2, 0xF00A, BiffBody().U32(1025).U32(0xA00)).bytes);
  box.Raw(Art(0x0013, 0xF00B, BiffBody().U16(0x0080).U32(0)).bytes);  // a text reference
  box.Raw(
      Art(0x0000, 0xF010, BiffBody().U16(0).U16(2).U16(0).U16(3).U16(0).U16(4).U16(0).U16(6).U16(0)).bytes);
  box.Raw(Art(0x0000, 0xF011, BiffBody()).bytes);
  BiffBody group;
  group.Raw(Art(0x000F, 0xF004, patriarch).bytes).Raw(Art(0x000F, 0xF004, box).bytes);
  BiffBody dg;
  dg.Raw(Art(0x0010, 0xF008, BiffBody().U32(2).U32(1025)).bytes).Raw(Art(0x000F, 0xF003, group).bytes);

  BiffBuilder b;
  const int s = b.AddSheet(u"S");
  b.Number(s, 0, 0, 1);
  b.Record(s, 0x001C, BiffBody().U16(2).U16(1).U16(0).U16(1).Str(u"Ann"));  // object 1: shape 1025
  b.Record(s, 0x00EC, Art(0x000F, 0xF002, dg));
  b.Record(s, 0x005D,
           BiffBody().U16(0x15).U16(0x12).U16(0x19).U16(1).U16(0).Raw(std::vector<uint8_t>(12, 0)));
  BiffBody txo;
  txo.U16(0x0212).U16(0).Raw(std::vector<uint8_t>(6, 0)).U16(5).U16(16).U16(0).U16(0);
  const size_t text_at = txo.Size();
  txo.U8(0).Raw({'h', 'e', 'l', 'l', 'o'});
  const size_t runs_at = txo.Size();
  txo.U16(0).U16(0).U32(0).U16(5).U16(0).U32(0);
  b.Record(s, 0x01B6, txo, {text_at, runs_at});
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.sheet(0));
  EXPECT_EQ(o.read_status, ERR_OK);
  _X_NoteSh* note = o.sheet(0)->NoteAt(2, 1);
  ASSERT_TRUE(note);
  EXPECT_TRUE(note->shape);
  ASSERT_TRUE(note->content);
  const uint16_t hello[] = {'h', 'e', 'l', 'l', 'o'};
  EXPECT_TRUE(note->content->SameText(std::span<const uint16_t>(hello)));
}

// A shape written after an embedded chart comes in a CONTINUE record of its own: a whole
// shape container there joins the drawing; other data there is passed over.
TEST(XlsReader, ShapeContainerAfterAnEmbeddedChartIsDrawn) {
  BiffBody patriarch;
  patriarch.Raw(Art(0x0001, 0xF009, BiffBody().U32(0).U32(0).U32(0).U32(0)).bytes);
  patriarch.Raw(Art(0x0002, 0xF00A, BiffBody().U32(1024).U32(0x5)).bytes);
  BiffBody rect;
  rect.Raw(Art(0x0012, 0xF00A, BiffBody().U32(1025).U32(0xA00)).bytes);
  rect.Raw(
      Art(0x0000, 0xF010, BiffBody().U16(0).U16(2).U16(0).U16(3).U16(0).U16(4).U16(0).U16(6).U16(0)).bytes);
  rect.Raw(Art(0x0000, 0xF011, BiffBody()).bytes);
  const BiffBody first = Art(0x000F, 0xF004, patriarch);
  const BiffBody second = Art(0x000F, 0xF004, rect);
  BiffBody group;
  group.Raw(first.bytes).Raw(second.bytes);
  BiffBody dg;
  dg.Raw(Art(0x0010, 0xF008, BiffBody().U32(2).U32(1025)).bytes).Raw(Art(0x000F, 0xF003, group).bytes);
  const BiffBody drawing = Art(0x000F, 0xF002, dg);
  // The drawing record holds all but the rectangle's container, which comes after the chart.
  BiffBody head;
  head.Raw(std::vector<uint8_t>(drawing.bytes.begin(), drawing.bytes.end() - second.Size()));

  for (const bool shape_container : {true, false}) {
    SCOPED_TRACE(shape_container ? "shape container" : "other data");
    BiffBuilder b;
    const int s = b.AddSheet(u"S");
    b.Number(s, 0, 0, 1);
    b.Record(s, 0x00EC, head);
    b.Record(s, 0x0809, BiffBody().Raw(BiffBuilder::Bof(8, 0x20)));
    b.Record(s, 0x000A, BiffBody());
    BiffBody lone = second;
    if (!shape_container) lone.bytes[2] = 0x0B;  // an option table's type, 0xF00B
    b.Record(s, 0x003C, lone);
    b.Record(
        s, 0x005D,
        BiffBody().U16(0x15).U16(0x12).U16(2).U16(1).U16(0x6011).Raw(std::vector<uint8_t>(12, 0)).U32(0));
    b.Number(s, 1, 0, 2);
    const auto bytes = b.Build();
    OpenedBook o = OpenBook(bytes);
    ASSERT_TRUE(o.sheet(0));
    EXPECT_EQ(o.read_status, ERR_OK);
    EXPECT_EQ(o.Cell(0, 0, 1), u"2");
    _XLS_DRAWINGS* all = o.doc->XlsViewer()->Drawings();
    _XLS_SHEET_DRAWINGS* drawings = all ? all->Find(o.sheet(0)) : nullptr;
    const int count = drawings ? drawings->Count() : 0;
    ASSERT_EQ(count, shape_container ? 1 : 0);
    if (shape_container) {
      EXPECT_EQ(drawings->At(0)->row, 3);
      EXPECT_EQ(drawings->At(0)->col, 2);
    }
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

using testing::BiffBody;
using testing::BiffBuilder;
using namespace testing_support;

BiffBody ArtRecord(int ver_inst, int type, const BiffBody& body) {
  BiffBody b;
  b.U16(ver_inst).U16(type).U32(static_cast<uint32_t>(body.Size())).Raw(body.bytes);
  return b;
}

// Chart frames are numbered in reading order, also those inside a group.
TEST(XlsReader, ChartFramesInGroupsAreNumberedInOrder) {
  const BiffBody anchor = BiffBody().U16(0).U16(1).U16(0).U16(1).U16(0).U16(3).U16(0).U16(4).U16(0);
  auto frame = [&](int id, bool child) {
    BiffBody sp;
    sp.Raw(ArtRecord(0x0C92, 0xF00A, BiffBody().U32(id).U32(child ? 0xA02 : 0xA00)).bytes);  // a chart frame
    sp.Raw(child ? ArtRecord(0x0000, 0xF00F, BiffBody().U32(0).U32(0).U32(50).U32(50)).bytes
                 : ArtRecord(0x0000, 0xF010, anchor).bytes);
    sp.Raw(ArtRecord(0x0000, 0xF011, BiffBody()).bytes);
    return ArtRecord(0x000F, 0xF004, sp);
  };
  BiffBody head;
  head.Raw(ArtRecord(0x0001, 0xF009, BiffBody().U32(0).U32(0).U32(100).U32(100)).bytes);
  head.Raw(ArtRecord(0x0002, 0xF00A, BiffBody().U32(1026).U32(0x201)).bytes);
  head.Raw(ArtRecord(0x0000, 0xF010, anchor).bytes);
  head.Raw(ArtRecord(0x0000, 0xF011, BiffBody()).bytes);
  BiffBody inner;
  inner.Raw(ArtRecord(0x000F, 0xF004, head).bytes).Raw(frame(1027, true).bytes).Raw(frame(1028, true).bytes);
  BiffBody patriarch;
  patriarch.Raw(ArtRecord(0x0001, 0xF009, BiffBody().U32(0).U32(0).U32(0).U32(0)).bytes);
  patriarch.Raw(ArtRecord(0x0002, 0xF00A, BiffBody().U32(1024).U32(0x5)).bytes);
  BiffBody top;
  top.Raw(ArtRecord(0x000F, 0xF004, patriarch).bytes);
  top.Raw(ArtRecord(0x000F, 0xF003, inner).bytes);
  top.Raw(frame(1029, false).bytes);
  BiffBody dg;
  dg.Raw(ArtRecord(0x0010, 0xF008, BiffBody().U32(5).U32(1029)).bytes)
      .Raw(ArtRecord(0x000F, 0xF003, top).bytes);

  BiffBuilder b;
  const int s = b.AddSheet(u"S");
  b.Record(s, 0x00EC, ArtRecord(0x000F, 0xF002, dg));
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.sheet(0));
  EXPECT_EQ(o.read_status, ERR_OK);
  _XLS_SHEET_DRAWINGS* drawings = o.doc->XlsViewer()->Drawings()->Find(o.sheet(0));
  ASSERT_TRUE(drawings);
  ASSERT_EQ(drawings->Count(), 2);
  std::vector<int> numbers;
  for (int i = 0; i < drawings->Count(); ++i) {
    _DRAW_BASE* object = drawings->At(i)->shape.get();
    if (object->IsGroup()) {
      auto* group = static_cast<_DRAW_GROUP*>(object);
      for (int k = 0; k < group->ChildCount(); ++k)
        numbers.push_back(static_cast<_DRAW_ITEM*>(group->ChildAt(k))->host_control_id);
    } else {
      numbers.push_back(static_cast<_DRAW_ITEM*>(object)->host_control_id);
    }
  }
  EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2}));
}

// A sheet's window record comes after its cells. Pages drawn before it arrived showed the
// sheet without gridlines and headings; the window turns both on, and they are drawn again.
TEST(XlsReader, AWindowReadAfterDrawingBeganDrawsAgain) {
  constexpr int kWindow2 = 0x023E;
  constexpr int kShowGridAndHeadings = 0x0006;
  for (const bool changes : {true, false}) {
    SCOPED_TRACE(changes ? "window shows more" : "window as before");
    BiffBuilder b;
    b.Number(b.AddSheet(u"First"), 0, 0, 1);
    const int later = b.AddSheet(u"Later");
    // Long enough to be read over several steps, so that its window comes well after drawing began.
    for (int r = 0; r < 2000; ++r) b.Number(later, r, 0, r);
    b.Record(later, kWindow2,
             BiffBody().U16(changes ? kShowGridAndHeadings : 0).U16(0).U16(0).U32(64).U32(0));
    const auto bytes = b.Build();
    OpenedBook o = OpenBook(bytes, 0);
    ASSERT_TRUE(o.doc);
    _XLS_VIEWER* viewer = o.doc->XlsViewer();
    int err = ERR_OK;
    Ref<_DRAW_PROGRESS> job = viewer->Create_DrawProgress(&err);
    ASSERT_EQ(err, ERR_OK);
    viewer->SetViewDrawJob(job.get());
    _X_WORKBOOK* book = o.book();
    int steps = 0;
    auto step = [&] {
      err = ERR_OK;
      o.doc->Reading(&err);
      ++steps;
    };
    while (steps < 1000 && !(book->SheetCount() == 2 && book->SheetAt(0)->IsComplete())) step();
    for (int i = 0; i < 1000 && !viewer->IsAlignDone(); ++i) viewer->DoProgress(&err);
    ASSERT_TRUE(job->IsDoing());  // drawing has begun
    job->Stop();
    while (steps < 1000 && !book->SheetAt(1)->Window()) step();
    ASSERT_TRUE(book->SheetAt(1)->Window());
    EXPECT_EQ(job->IsDoing(), changes);
  }
}

}  // namespace
}  // namespace zq
