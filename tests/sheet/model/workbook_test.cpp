/*
 * Builds workbooks in memory and checks what the model makes of them: formats and colours, pens
 * and fills, sheet references, formula results, memory use and hyperlink targets. The Book fixture
 * owns the workbook and one error code, which a test can pass to a run of building calls and check
 * once before reading results back. Order matters while building: references find sheets by the
 * position of their entries, and a formula is attached to a cell added before it. Painting needs
 * no real device, since RecordingDC notes the palette calls it gets and keeps the line style for
 * the test to read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/platform/memory.h"
#include "graphics/colour/palette.h"
#include "graphics/device/dc.h"
#include "graphics/device/line_style.h"
#include "graphics/font/font_style.h"
#include "sheet/model/cell_paint.h"
#include "sheet/model/workbook.h"

namespace zq {
namespace {

// The error code is local and dropped, so a failure here does not show in a Book's err. The cast
// only changes the unit type, as char16_t and uint16_t have the same size.
Ref<_X_STRING> XS(const std::u16string& text) {
  int err = 0;
  return _X_STRING::New(nullptr, {reinterpret_cast<const uint16_t*>(text.data()), text.size()}, &err);
}

struct Book {
  explicit Book(const WorkbookFormat& format = WorkbookFormat::Xls()) {
    book = _X_WORKBOOK::New(nullptr, nullptr, format, &err);
    EXPECT_EQ(err, 0);
  }
  // With make false the entry is added but gets no sheet, and the result is null. Such an entry
  // still takes a position, which the reference tests depend on.
  _Xls_Sheet* AddSheet(const std::u16string& name, int type = _X_SHEET_INFO::kWorksheet, bool make = true) {
    Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &err);
    entry->name = XS(name);
    entry->kind = type;
    // Taken before the move below empties entry; NewSheet needs the pointer afterwards, when the
    // workbook holds the entry.
    _X_SHEET_INFO* e = entry.get();
    book->AddSheetEntry(std::move(entry), &err);
    return make ? book->NewSheet(e, 0, &err).get() : nullptr;
  }
  int err = 0;
  Owned<_X_WORKBOOK> book;
};

// Angles 0 to 90 stand as they are and 91 to 180 turn the other way as 90 - angle, so 135 gives
// -45 and 180 gives -90. 255 has no angle but a width policy of its own, 7; values outside the
// scheme, such as 200 and -5, count as unrotated.
TEST(CellFormats, RotationAndOverflowRules) {
  int err = 0;
  Ref<_X_XF_STYLE> xf = _X_XF_STYLE::New(nullptr, &err);
  struct {
    int angle, rotate, policy;
  } cases[] = {{0, 0, 1},     {45, 45, 1}, {90, 90, 1}, {135, -45, 1},
               {180, -90, 1}, {255, 0, 7}, {200, 0, 1}, {-5, 0, 1}};
  for (const auto& c : cases) {
    xf->SetRotate(c.angle);
    EXPECT_EQ(xf->Rotate(), c.rotate) << c.angle;
    EXPECT_EQ(xf->CharWidthAlgorism(), c.policy) << c.angle;
  }
  xf->SetRotate(0);
  EXPECT_TRUE(xf->IsAutoMergeable());
  for (uint8_t h : {XF_H_FILL, XF_H_JUSTIFY, XF_H_DISTRIBUTED}) {
    xf->h_align = h;
    EXPECT_FALSE(xf->IsAutoMergeable()) << int{h};
  }
  // Each blocking property is put back to a harmless value before the next one is set, so a false
  // answer can come only from the property under test.
  xf->h_align = XF_H_RIGHT;
  xf->v_align = XF_V_JUSTIFY;
  EXPECT_FALSE(xf->IsAutoMergeable());
  xf->v_align = XF_V_BOTTOM;
  xf->wrap = 1;
  EXPECT_FALSE(xf->IsAutoMergeable());
}

TEST(CellFormats, EqualFillsAndLinesAreSharedAndExtensionsCloneThem) {
  Book b;
  _X_WORKBOOK* book = b.book.get();
  // Returns the fill the workbook hands back, which may be an equal one added earlier and not the
  // object made here.
  auto fill = [&](int pattern, int fore) {
    Ref<_X_FILL_97> f = _X_FILL_97::New(nullptr, &b.err);
    f->pattern = pattern;
    f->fore_index = fore;
    return book->AddXFill(std::move(f), &b.err);
  };
  auto line = [&](int style, int colour) {
    return book->InternBorderLine(_X_BORDER_STYLE::New(nullptr, style, colour, &b.err), &b.err);
  };
  Ref<_X_FILL_97> a = fill(1, 10);
  EXPECT_EQ(fill(1, 10).get(), a.get());
  EXPECT_NE(fill(1, 11).get(), a.get());
  // Both references live until the end of the statement, so equal addresses mean one shared object
  // and not memory used again.
  EXPECT_EQ(line(BORDER_THIN, 8).get(), line(BORDER_THIN, 8).get());
  EXPECT_NE(line(BORDER_THIN, 8).get(), line(BORDER_THICK, 8).get());

  Ref<_X_XF_STYLE> x1 = _X_XF_STYLE::New(nullptr, &b.err), x2 = _X_XF_STYLE::New(nullptr, &b.err);
  Ref<_X_BORDERS_7> set = _X_BORDERS_7::New(nullptr, &b.err);
  set->lines[_X_BORDERS_7::kTop] = line(BORDER_THIN, 8);
  set = book->AddXBorder(std::move(set), &b.err);
  // Both formats start on the same fill and border set. A change made through x1 would show in x2
  // if the extension were written into the shared object.
  x1->fill = x2->fill = a;
  x1->borders = x2->borders = set;
  book->SetColorExtension(x1.get(), 4, {ColorExt::kRgb, 0, 0x123456}, &b.err);
  book->SetColorExtension(x1.get(), 7, {ColorExt::kRgb, 0, 0x00FF00}, &b.err);
  // An extension for a line that is not there is passed over without an error: err is still 0
  // below and Left stays null.
  book->SetColorExtension(x1.get(), 9, {ColorExt::kRgb, 0, 0x0000FF}, &b.err);  // no left line
  ASSERT_EQ(b.err, 0);
  // Copy on write: x1 now has a fill of its own with the new colour, while x2 still points to the
  // pooled one and keeps index 10.
  EXPECT_NE(x1->fill.get(), a.get());
  EXPECT_EQ(x2->fill.get(), a.get());
  EXPECT_EQ(x1->fill->ForeColor(book->ColorTable()), 0x123456);
  EXPECT_EQ(x2->fill->ForeColor(book->ColorTable()), book->IndexColor(10));
  EXPECT_EQ(x1->borders->Top(false)->Color(book->ColorTable(), 0), 0x00FF00);
  EXPECT_FALSE(x1->borders->Left(false));
  EXPECT_EQ(x2->borders->Top(false)->Color(book->ColorTable(), 0), book->IndexColor(8));

  // The text colour extension: its colour with a table, black without an extension, and
  // nothing to answer without a table.
  book->SetColorExtension(x1.get(), 13, {ColorExt::kRgb, 0, 0x3366CC}, &b.err);
  EXPECT_EQ(x2->TextColor(book->ColorTable()), 0);
  EXPECT_EQ(x2->TextColor(nullptr), -1);
  EXPECT_EQ(x1->TextColor(book->ColorTable()), 0x3366CC);
}

TEST(CellFormats, PaletteAndColourResolution) {
  Book b;
  _X_WORKBOOK* book = b.book.get();
  // Samples of the format's default palette.
  EXPECT_EQ(book->IndexColor(16), 0x000080);
  EXPECT_EQ(book->IndexColor(22), 0xC0C0C0);
  EXPECT_EQ(book->IndexColor(24), 0xFF9999);
  EXPECT_EQ(book->IndexColor(63), 0x333333);
  book->SetColorPalette(0, 0x112233);
  book->SetColorPalette(64, 0x445566);  // out of range: ignored
  // 81, 64 and -66 all lie outside 0 to 63 and read entry 0. Index 64 also proves that the write
  // above was ignored, or it would answer 0x445566.
  EXPECT_EQ(book->IndexColor(81), 0x112233);
  EXPECT_EQ(book->IndexColor(64), 0x112233);
  EXPECT_EQ(book->IndexColor(-66), 0x112233);
  int err = 0;
  Ref<_X_FONT> font = _X_FONT::New(nullptr, &err);
  EXPECT_EQ(font->Color(book->ColorTable(), 0x777777), 0x777777);  // no colour: automatic
  // Back to unresolved, so that the next call looks up index 12 instead of answering with a colour
  // kept from the call above.
  font->colour = -1;
  font->colour_index = 12;
  EXPECT_EQ(font->Color(book->ColorTable(), 0), book->IndexColor(12));
  Ref<_X_FONT> themed = _X_FONT::New(nullptr, &err);
  themed->colour_index = 10;
  // Nothing in this test gives the workbook a theme, so the theme reference cannot be resolved and
  // the colour falls back to index 10.
  themed->ext = {ColorExt::kTheme, 0, 4};
  EXPECT_EQ(themed->Color(book->ColorTable(), 0), book->IndexColor(10));
  EXPECT_EQ(themed->Color(nullptr, 0), book->IndexColor(10));  // cached once resolved
}

// Stands in for a drawing device. Each palette call becomes one line of text, in call order, so a
// test can compare what was chosen without drawing; arguments without a name are not recorded.
class RecordingDC final : public _DC {
 public:
  void SetNullPalette() override { calls.push_back("null"); }
  void SetSolidPalette(int colour, int) override { calls.push_back("solid " + std::to_string(colour)); }
  void SetHatchPalette(const unsigned char*, int w, int h, int fore, int back, int) override {
    calls.push_back("hatch " + std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(fore) +
                    "/" + std::to_string(back));
  }
  // Made on first use and then returned again, so successive pens write to the same object and the
  // test reads the latest one through line.
  _DC_LINE_STYLE* DCLineStyle() override {
    if (!line) line = _DC_LINE_STYLE::New(nullptr, &err);
    return line.get();
  }
  int err = 0;
  Owned<_DC_LINE_STYLE> line;
  std::vector<std::string> calls;
};

TEST(CellPaint, BorderPensAndFills) {
  int err = 0;
  Ref<RecordingDC> dc = Make<RecordingDC>(nullptr, &err);
  struct {
    int style, width;
    // The expected lengths grow with the pen width: medium dashed at width 8 has dashes and gaps
    // of 4 * 8 = 32, and dash-dot-dot at width 2 has dashes and gaps of 8 with dots of 2.
    std::vector<int> dashes;
    int compound;
  } pens[] = {
      {BORDER_THIN, 1, {}, LINE_SINGLE},
      {BORDER_DOTTED, 1, {1, 2}, LINE_SINGLE},
      {BORDER_MEDIUM_DASHED, 8, {32, 32}, LINE_SINGLE},
      {BORDER_DOUBLE, 12, {}, LINE_DOUBLE},
      {BORDER_DASH_DOT_DOT, 2, {8, 8, 2, 8, 2, 8}, LINE_SINGLE},
  };
  // The line style is reused from pen to pen, so each call must also clear what the last one left:
  // the double line follows a dashed one and must end up with no dashes.
  for (const auto& p : pens) {
    SetBorderPalette(dc.get(), p.style, 0x0000FF, p.width, &err);
    std::vector<int> got;
    for (int i = 0; i < dc->line->DashingCount(); ++i) got.push_back(dc->line->DashingAt(i));
    EXPECT_EQ(got, p.dashes) << p.style;
    EXPECT_EQ(dc->line->width, p.width);
    EXPECT_EQ(dc->line->compound, p.compound);
  }
  EXPECT_EQ(BorderWidth(nullptr, BORDER_SLANTED_DASH_DOT, true), 8);
  EXPECT_EQ(BorderWidth(nullptr, BORDER_THICK, true), 12);
  EXPECT_EQ(BorderWidth(nullptr, BORDER_HAIR, true), 0);
  // A style number outside the known ones gives 0, the same as a hair line, so a width of 0 does
  // not tell the two apart.
  EXPECT_EQ(BorderWidth(nullptr, 40, true), 0);

  Book b;
  // Drops anything recorded while the pens were set, so that entries 0 to 3 below match the four
  // fills in order.
  dc->calls.clear();
  Ref<_X_FILL_97> fill = _X_FILL_97::New(nullptr, &err);
  SetFillPalette(dc.get(), nullptr, nullptr, b.book->ColorTable(), &err);
  fill->pattern = 1;
  fill->fore_index = 10;
  SetFillPalette(dc.get(), nullptr, fill.get(), b.book->ColorTable(), &err);
  Ref<_X_FILL_97> hatch = _X_FILL_97::New(nullptr, &err);
  hatch->pattern = 18;
  hatch->fore_index = 8;
  hatch->back_index = 9;
  SetFillPalette(dc.get(), nullptr, hatch.get(), b.book->ColorTable(), &err);
  Ref<_X_FILL_97> odd = _X_FILL_97::New(nullptr, &err);
  // One past the hatch tested above. A pattern without a bitmap must select the null palette, or
  // the previous hatch would stay in force.
  odd->pattern = 19;
  SetFillPalette(dc.get(), nullptr, odd.get(), b.book->ColorTable(), &err);
  // An ASSERT, because the lines below index the first four entries.
  ASSERT_EQ(dc->calls.size(), 4u);
  EXPECT_EQ(dc->calls[0], "null");
  EXPECT_EQ(dc->calls[1], "solid " + std::to_string(b.book->IndexColor(10)));
  // A match at position 0 means "starts with"; the size of the hatch is left open, and only the
  // colour pair is checked next.
  EXPECT_EQ(dc->calls[2].rfind("hatch ", 0), 0u);
  EXPECT_NE(
      dc->calls[2].find(std::to_string(b.book->IndexColor(8)) + "/" + std::to_string(b.book->IndexColor(9))),
      std::string::npos);
  EXPECT_EQ(dc->calls[3], "null");
}

TEST(CellPaint, FontsBecomeFontStyles) {
  int err = 0;
  Owned<_FontStyle> style = _FontStyle::New(nullptr, &err);
  Ref<_X_FONT> font = _X_FONT::New(nullptr, &err);
  font->height = 200;
  font->weight = 700;  // bold by weight alone
  font->flags = _X_FONT::kItalic;
  font->escapement = 1;
  ToFontStyle(font.get(), style.get(), nullptr, 0x101010, 1600, &err);
  // The fifth argument divides the height: 200 * 600 / 1600 = 75 units here, and 83 after
  // truncation with 1440 below.
  EXPECT_EQ(style->size, 200 * 600 / 1600);
  EXPECT_TRUE(style->bold);
  EXPECT_TRUE(style->italic);
  EXPECT_EQ(style->position, FONT_SUPERSCRIPT);
  // No name was given to the font, so this is the default face.
  EXPECT_EQ(std::u16string(style->Name().begin(), style->Name().end()), u"Times New Roman");
  ToFontStyle(font.get(), style.get(), nullptr, 0x101010, 1440, &err);
  EXPECT_EQ(style->size, 200 * 600 / 1440);
}

TEST(Workbook, ReferencesResolveThroughBoundSheetOrder) {
  Book b;
  _Xls_Sheet* first = b.AddSheet(u"First");
  b.AddSheet(u"Macro", _X_SHEET_INFO::kMacro, false);  // an entry without a sheet
  _Xls_Sheet* third = b.AddSheet(u"Third");
  _X_WORKBOOK* book = b.book.get();
  // The empty entry, number 0, stands for this workbook itself; number 1 names another file. The
  // first number of each AddXti below picks between them.
  book->AddSupBook({}, &b.err);
  book->AddSupBook({false, XS(u"C:\\other.xls"), {}}, &b.err);
  // Sheet positions count entries from 0, including the macro entry that has no sheet. Position 2
  // is therefore Third, although it is only the second sheet made.
  book->AddXti({0, 2, 2}, &b.err);
  book->AddXti({1, 0, 0}, &b.err);
  book->AddXti({0, 1, 1}, &b.err);
  EXPECT_EQ(book->XtiSheet(0), third);
  EXPECT_EQ(book->XtiSheet(1), nullptr);  // another workbook
  EXPECT_EQ(book->XtiSheet(2), nullptr);  // the macro entry has no sheet
  EXPECT_EQ(book->XtiSheet(9), nullptr);
  const std::u16string name = u"First";
  // None of the three references above leads to First, so the call has to add one. Asking again
  // must return the same index and not add another.
  const int xti = book->XtiOfSheet(reinterpret_cast<const uint16_t*>(name.data()), 5, &b.err);
  EXPECT_EQ(book->XtiSheet(xti), first);
  EXPECT_EQ(book->XtiOfSheet(reinterpret_cast<const uint16_t*>(name.data()), 5, &b.err), xti);
  EXPECT_EQ(book->XtiOfSheet(reinterpret_cast<const uint16_t*>(u"None"), 4, &b.err), -1);

  // The print area belongs to the sheet by entry position (from 1), past the macro entry.
  Ref<_XLS_EXPRESSIONS> area = _XLS_EXPRESSIONS::New(nullptr, &b.err);
  // Rows 2 to 9 and columns 1 to 4, both ends included, on the sheet that reference 0 names.
  area->AddFormula(FormulaToken::AreaRef(PTG_AREA3D, 1, 2, 9, 1, 4, 0), &b.err);
  book->AddName({XS(u"Print_Area"), DefinedName::kPrintArea, 3, std::move(area)}, &b.err);
  CellRange r;
  EXPECT_FALSE(book->PrintArea(first, &r));
  ASSERT_TRUE(book->PrintArea(third, &r));
  EXPECT_EQ(r.first_row, 2);
  EXPECT_EQ(r.last_row, 9);
  EXPECT_EQ(r.first_col, 1);
  EXPECT_EQ(r.last_col, 4);
  // Given again for the same sheet, the later area counts.
  Ref<_XLS_EXPRESSIONS> again = _XLS_EXPRESSIONS::New(nullptr, &b.err);
  again->AddFormula(FormulaToken::AreaRef(PTG_AREA3D, 1, 0, 4, 0, 2, 0), &b.err);
  book->AddName({XS(u"Print_Area"), DefinedName::kPrintArea, 3, std::move(again)}, &b.err);
  ASSERT_TRUE(book->PrintArea(third, &r));
  EXPECT_EQ(r.first_row, 0);
  EXPECT_EQ(r.last_row, 4);
}

TEST(Workbook, KeptFormulasEvaluateOnceAndKeepStoredResultsOtherwise) {
  Book b;
  _Xls_Sheet* s = b.AddSheet(u"S");
  _X_WORKBOOK* book = b.book.get();
  s->AddCell(0, XlsCell::Number(0, -1, -4), &b.err);
  // The cell is added with its stored result before the formula is attached to it. The stored
  // numbers differ from the true results, so a value read back tells whether the formula was
  // evaluated.
  auto formula = [&](int row, std::vector<FormulaToken> tokens, double stored) {
    s->AddCell(row, XlsCell::Number(1, -1, stored), &b.err);
    Ref<_XLS_EXPRESSIONS> f = _XLS_EXPRESSIONS::New(nullptr, &b.err);
    for (FormulaToken& t : tokens) f->AddFormula(std::move(t), &b.err);
    s->SetFormula(row, 1, std::move(f), &b.err);
  };
  constexpr int kAbs = 24;
  formula(0,
          {FormulaToken::CellRef(PTG_REF, PTG_CLASS_VALUE, 0, 0), FormulaToken::Func(PTG_CLASS_VALUE, kAbs)},
          99);
  // ABS(B1): reads the formula above, which is evaluated first.
  formula(1,
          {FormulaToken::CellRef(PTG_REF, PTG_CLASS_VALUE, 0, 1), FormulaToken::Func(PTG_CLASS_VALUE, kAbs)},
          98);
  // An operator: not evaluated, the stored value stays (and no tokens are kept).
  formula(2, {FormulaToken::Int(1), FormulaToken::Int(2), FormulaToken::Operator(PTG_ADD)}, 3);
  ASSERT_EQ(b.err, 0);
  EXPECT_FALSE(s->Formula(2, 1));
  s->SetComplete();
  // The host reads the stored result (asking does not evaluate); drawing evaluates on first use,
  // and from then on the host reads what the page shows.
  uint16_t text[8] = {};
  // The arguments are sheet, column, row. A size of 3 asks for two units, just enough for "98".
  EXPECT_EQ(book->GetCellString(0, 1, 1, text, 3), 2);
  EXPECT_EQ(std::u16string(text, text + 2), u"98");
  Owned<_XLS_FMT_STR> out = _XLS_FMT_STR::New(nullptr, &b.err);
  // Formatting B2 evaluates it, which first needs B1 = ABS(-4) = 4; the result is ABS(4) = 4 and
  // the stored 98 is no longer shown.
  book->FormatCell(s, 1, *s->FindCell(1, 1), out.get(), &b.err);
  EXPECT_EQ(std::u16string(out->Units().begin(), out->Units().end()), u"4");
  book->Evaluate(s, 1, 1, &b.err);
  EXPECT_EQ(b.err, 0);
  EXPECT_EQ(s->Value(1, *s->FindCell(1, 1)).number, 4);
  EXPECT_EQ(s->Value(0, *s->FindCell(0, 1)).number, 4);
  // The formula with the operator was not kept, so the stored 3 is the answer even after
  // evaluation.
  EXPECT_EQ(s->Value(2, *s->FindCell(2, 1)).number, 3);
  EXPECT_EQ(book->GetCellString(0, 1, 1, text, 2), 1);
  EXPECT_EQ(text[0], u'4');
  // A long chain of formulas stays within the evaluator's depth bound.
  for (int row = 3; row < 2000; ++row)
    formula(row,
            {FormulaToken::CellRef(PTG_REF, PTG_CLASS_VALUE, row - 1, 1),
             FormulaToken::Func(PTG_CLASS_VALUE, kAbs)},
            -1);
  book->Evaluate(s, 1999, 1, &b.err);
  // Only the error code is checked. What value a chain beyond the depth bound shows is not fixed
  // by this test.
  EXPECT_EQ(b.err, 0);
  // A circular reference shows as the cell's error and reaches nobody else.
  formula(
      2000,
      {FormulaToken::CellRef(PTG_REF, PTG_CLASS_VALUE, 2000, 1), FormulaToken::Func(PTG_CLASS_VALUE, kAbs)},
      5);
  book->Evaluate(s, 2000, 1, &b.err);
  EXPECT_EQ(b.err, 0);
  const CellValue circular = s->Value(2000, *s->FindCell(2000, 1));
  EXPECT_EQ(circular.kind, CellValue::kError);
  EXPECT_EQ(circular.code, CELL_ERROR_VALUE);
  // A size of 8 asks for seven units, the exact length of "#VALUE!".
  EXPECT_EQ(book->GetCellString(0, 1, 2000, text, 8), 7);
  EXPECT_EQ(std::u16string(text, text + 7), u"#VALUE!");
  // NOW shows the moment the workbook was opened, read from the clock, in its date system.
  formula(2001, {FormulaToken::Func(PTG_CLASS_VALUE, 74)}, 5);
  book->Evaluate(s, 2001, 1, &b.err);
  const double opened = s->Value(2001, *s->FindCell(2001, 1)).number;
  EXPECT_GT(opened, 45000);  // after 2023-03-15
  // Compared exactly, so the cell and the workbook must share one reading of the clock.
  EXPECT_EQ(opened, book->OpeningTime());
  book->Set1904(true);
  // 1 January 1904 is day 1462 in the 1900 system and day 0 in the 1904 system, so the same moment
  // has a number 1462 lower.
  EXPECT_EQ(book->OpeningTime(), opened - 1462);
}

TEST(Workbook, ReferencesInAnotherSheetsFormulaAreToThatSheet) {
  // First!B1 = ABS(Second!B1) and Second!B1 = ABS(A1): evaluated on demand while First is drawn,
  // Second's A1 is Second's own cell, not First's.
  Book b;
  _Xls_Sheet* first = b.AddSheet(u"First");
  _Xls_Sheet* second = b.AddSheet(u"Second");
  _X_WORKBOOK* book = b.book.get();
  book->AddSupBook({}, &b.err);
  book->AddXti({0, 1, 1}, &b.err);
  constexpr int kAbs = 24;
  auto formula = [&](_Xls_Sheet* s, FormulaToken ref) {
    s->AddCell(0, XlsCell::Number(1, -1, 99), &b.err);
    Ref<_XLS_EXPRESSIONS> f = _XLS_EXPRESSIONS::New(nullptr, &b.err);
    f->AddFormula(std::move(ref), &b.err);
    f->AddFormula(FormulaToken::Func(PTG_CLASS_VALUE, kAbs), &b.err);
    s->SetFormula(0, 1, std::move(f), &b.err);
  };
  // The two A1 cells differ so that a mix-up shows: read from First, the chain would give 3
  // instead of 7.
  first->AddCell(0, XlsCell::Number(0, -1, -3), &b.err);
  second->AddCell(0, XlsCell::Number(0, -1, -7), &b.err);
  formula(first, FormulaToken::CellRef(PTG_REF3D, PTG_CLASS_VALUE, 0, 1, 0));
  formula(second, FormulaToken::CellRef(PTG_REF, PTG_CLASS_VALUE, 0, 0));
  first->SetComplete();
  second->SetComplete();
  ASSERT_EQ(b.err, 0);
  book->Evaluate(first, 0, 1, &b.err);
  EXPECT_EQ(b.err, 0);
  EXPECT_EQ(first->Value(0, *first->FindCell(0, 1)).number, 7);
  // Only First's cell was asked for; Second's formula was evaluated on the way and keeps its
  // result.
  EXPECT_EQ(second->Value(0, *second->FindCell(0, 1)).number, 7);
}

TEST(Workbook, TwoHundredThousandCellsWithStringsFitTheBudget) {
  // Read before the Book exists. The inner scope destroys the Book before the last check, which
  // then finds any block that was not given back.
  const uint64_t before = ext_bytes_in_use();
  {
    Book b;
    _Xls_Sheet* s = b.AddSheet(u"Big");
    for (int row = 0; row < 20000 && !b.err; ++row) {
      for (int col = 0; col < 10 && !b.err; ++col) {
        // Even columns hold text, so 100,000 cells share just five different texts, ending in A,
        // C, E, G and I.
        if (col % 2) {
          s->AddCell(row, XlsCell::Number(col, 15, row * 10.0 + col), &b.err);
        } else {
          const std::u16string text = u"cell text " + std::u16string(1, u'A' + col);
          s->AddCell(row, XlsCell::Text(col, 15, b.book->AddString(XS(text), &b.err)), &b.err);
        }
      }
    }
    ASSERT_EQ(b.err, 0);
    const uint64_t used = ext_bytes_in_use() - before;
    // The default budget is 55 MiB and drawing needs room of its own.
    EXPECT_LT(used, 24u << 20) << used;
    EXPECT_EQ(s->RowBound(), 20000);
    EXPECT_EQ(s->ColBound(), 10);
  }
  EXPECT_EQ(ext_bytes_in_use(), before);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

Ref<_STRING> S(const std::u16string& text) {
  int err = 0;
  return _STRING::New(nullptr, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()),
                      &err);
}

TEST(Workbook, HyperlinkBookmarksResolveCellsAndNames) {
  Book b;
  b.AddSheet(u"First");
  b.AddSheet(u"My sheet");
  b.AddSheet(u"A!B");  // the last "!" ends the sheet name
  _X_WORKBOOK* book = b.book.get();
  book->AddSupBook({}, &b.err);
  book->AddXti({0, 1, 1}, &b.err);
  Ref<_XLS_EXPRESSIONS> area = _XLS_EXPRESSIONS::New(nullptr, &b.err);
  // A name that covers a range leads to its first cell: rows 4 to 8 and columns 2 to 3 give row 4,
  // column 2, on "My sheet" through reference 0.
  area->AddFormula(FormulaToken::AreaRef(PTG_AREA3D, 1, 4, 8, 2, 3, 0), &b.err);
  book->AddName({XS(u"Totals"), -1, 0, std::move(area)}, &b.err);
  struct {
    const char16_t* text;
    // Sheet -1 means that the text names no sheet; -2 is this table's own mark for text that must
    // give no bookmark. Rows and columns count from 0, so D7 is row 6, column 3. In a range both
    // ends must be whole cell references, though only the first is kept.
    int sheet, row, col;
  } cases[] = {{u"First!B3", 0, 2, 1},     {u"'My sheet'!A1:C4", 1, 0, 0},
               {u"D7", -1, 6, 3},          {u"Totals", 1, 4, 2},
               {u"Nowhere!A1", -2, 0, 0},  {u"First!", -2, 0, 0},
               {u"not a place", -2, 0, 0}, {u"A1B", -2, 0, 0},
               {u"First!B3:", -2, 0, 0},   {u"First!B3:c4", -2, 0, 0},
               {u"D7:Totals", -2, 0, 0},   {u"D7:E", -2, 0, 0},
               {u"'A!B'!C2", 2, 1, 2}};
  for (const auto& c : cases) {
    Ref<_STRING> text = S(c.text);
    book->AddBookmark(text.get(), &b.err);
    // Text that leads nowhere is not an error; it just leaves no bookmark to find.
    ASSERT_EQ(b.err, 0);
    const Bookmark* mark = book->FindBookmark(text.get());
    if (c.sheet == -2) {
      EXPECT_FALSE(mark) << std::u16string(c.text).size();
      continue;
    }
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->sheet, c.sheet);
    EXPECT_EQ(mark->row, c.row);
    EXPECT_EQ(mark->col, c.col);
  }
}

}  // namespace
}  // namespace zq
