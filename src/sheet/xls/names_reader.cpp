// Supporting books, external-sheet entries and defined names of the workbook globals.
#include <algorithm>
#include <cmath>

#include "sheet/formula/expressions.h"
#include "sheet/xls/biff_strings.h"
#include "sheet/xls/globals_reader.h"

namespace zq {

namespace {

constexpr int kXtiSize = 6;
constexpr int kNameFixed = 14;
constexpr int kBuiltinFlag = 0x20;

// Reference tokens by their base id (the class bits 0x20/0x40 cleared).
enum Ptg : uint8_t { kUnion = 0x10, kRef = 0x04, kArea = 0x05, kRef3d = 0x1A, kArea3d = 0x1B };

void PutU16(Array<uint8_t>* out, uint32_t v, int* err) {
  out->Add(static_cast<uint8_t>(v), err);
  out->Add(static_cast<uint8_t>(v >> 8), err);
}

/// A BIFF5/7 row word (row in bits 0-13, relative flags in 14-15) and column byte as the
/// BIFF8 row and column words.
void PutCell(Array<uint8_t>* rows, Array<uint8_t>* cols, int row_word, int col, int* err) {
  PutU16(rows, row_word & 0x3FFF, err);
  PutU16(cols, (col & 0xFF) | (row_word & 0xC000), err);
}

/// The reference tokens of a BIFF5/7 name (cells, areas, their 3-D forms and unions) in the
/// BIFF8 form that the token reader takes, the 3-D ones on external-sheet entry 0 (names find
/// their sheet by their own sheet number). False for a formula with any other token.
bool Biff8ReferenceTokens(void* app, ByteCursor in, Array<uint8_t>* out, int* err) {
  while (!in.AtEnd() && !*err) {
    const uint8_t ptg = in.U8();
    if (ptg == kUnion) {
      out->Add(ptg, err);
      continue;
    }
    if (!(ptg & 0x60)) return false;  // an operator or control token
    const uint8_t base = ptg & 0x1F;
    const bool three_d = base == kRef3d || base == kArea3d;
    const bool area = base == kArea || base == kArea3d;
    if (base != kRef && base != kArea && !three_d) return false;
    if (three_d && !in.Has(14)) return false;
    if (three_d) in.Skip(14);  // external sheet, reserved, first and last sheet
    if (!in.Has(area ? 6 : 3)) return false;
    Array<uint8_t> rows(app), cols(app);
    const int r1 = in.U16();
    const int r2 = area ? in.U16() : 0;
    const int c1 = in.U8();
    const int c2 = area ? in.U8() : 0;
    PutCell(&rows, &cols, r1, c1, err);
    if (area) PutCell(&rows, &cols, r2, c2, err);
    out->Add(ptg, err);
    if (three_d) PutU16(out, 0, err);
    if (area) {
      out->Append(rows.Span(), err);
      out->Append(cols.Span(), err);
    } else {
      out->Append(rows.Span().subspan(0, 2), err);
      out->Append(cols.Span().subspan(0, 2), err);
    }
  }
  return !*err;
}

}  // namespace

void ReadSupBook(XlsReadContext* cx, const BiffRecord& record, int* err) {
  BiffCursor in = record.Cursor();
  ByteCursor& c = in.In();
  if (!c.Has(4)) return Fail(err, ERR_CORRUPT);
  SupBook book;
  const int sheets = c.U16();
  cx->external_sheet = -1;
  if (c.Size() == 4) {
    book.self = true;  // this workbook, or add-in functions
  } else {
    book.self = false;
    const int count = c.U16();
    book.path = ReadStringBody(cx->book->app(), in, count, true, err);
    if (*err) return;
    // The sheet names; a body cut short keeps the names before the cut, and the cells cached
    // of the others have nowhere to go.
    for (int i = 0; i < sheets && c.Has(2) && !*err; ++i) {
      BookSheet sheet;
      sheet.cells.SetApp(cx->book->app());
      sheet.name = ReadStringBody(cx->book->app(), in, c.U16(), true, err);
      if (!*err) book.sheets.Add(std::move(sheet), err);
    }
    if (*err) return;
  }
  cx->current_book_external = !book.self;
  cx->book->AddSupBook(std::move(book), err);
}

void ReadExternalCount(XlsReadContext* cx, const BiffRecord& record) {
  ByteCursor c = record.Body();
  cx->external_sheet = -1;
  if (!c.Has(4)) return;
  c.Skip(2);  // the number of CRN records that follow
  cx->external_sheet = c.U16();
}

// A value that does not fit, or of a type the format does not define, ends the record: the
// cells before it stay, and what the file cached is never worth the workbook.
void ReadCachedCells(XlsReadContext* cx, const BiffRecord& record, int* err) {
  *err = ERR_OK;
  SupBook* book = cx->current_book_external ? cx->book->SupBookAt(cx->book->SupBookCount() - 1) : nullptr;
  BookSheet* sheet = book && cx->external_sheet >= 0 ? book->sheets.At(cx->external_sheet) : nullptr;
  if (!sheet) return;
  BiffCursor in = record.Cursor();
  ByteCursor& c = in.In();
  if (!c.Has(4)) return;
  const int last = c.U8();
  const int first = c.U8();
  const int row = c.U16();
  for (int col = first; col <= last && c.Has(1) && !*err; ++col) {
    const int type = c.U8();
    CachedCell cell;
    if (type == 0x02) {
      if (!c.Has(3)) return;
      cell.type = FormulaValue::kText;
      cell.text = ReadStringBody(cx->book->app(), in, c.U16(), false, err);
      if (*err || !cell.text) return;
    } else {
      if (!c.Has(8)) return;
      switch (type) {
        case 0x00:
          c.Skip(8);
          continue;
        case 0x01:
          cell.type = FormulaValue::kNumber;
          cell.number = c.F64();
          if (!std::isfinite(cell.number)) continue;
          break;
        case 0x04:
        case 0x10:
          cell.type = type == 0x04 ? FormulaValue::kBool : FormulaValue::kError;
          cell.number = c.U8();
          c.Skip(7);
          break;
        default:
          return;
      }
    }
    sheet->cells.Put(CachedCellKey(row, col), std::move(cell), err);
  }
}

void ReadExternSheet(XlsReadContext* cx, const BiffRecord& record, int* err) {
  // BIFF5/7 names its external sheets by encoded document names, which no formula here reads.
  if (cx->biff < kBiff8) return;
  ByteCursor c = record.Body();
  if (!c.Has(2)) return Fail(err, ERR_CORRUPT);
  const int count = c.U16();
  if (!c.Has(int64_t{count} * kXtiSize)) return;  // a count beyond the body says nothing
  for (int i = 0; i < count && !*err; ++i) {
    Xti xti;
    xti.book = c.U16();
    xti.first = c.I16();
    xti.last = c.I16();
    cx->book->AddXti(xti, err);
  }
}

void ReadName(XlsReadContext* cx, const BiffRecord& record, int* err) {
  BiffCursor in = record.Cursor();
  ByteCursor& c = in.In();
  if (!c.Has(kNameFixed)) return Fail(err, ERR_CORRUPT);
  const int flags = c.U16();
  c.Skip(1);  // keyboard shortcut
  const int length = c.U8();
  const int cce = c.U16();
  c.Skip(2);
  const int sheet = c.U16();
  c.Skip(4);  // menu, description, help and status text lengths
  DefinedName name;
  name.sheet = sheet;
  name.name = ReadStringOf(cx->book->app(), in, length, cx->biff, cx->codepage, err);
  if (*err) return;
  if (!name.name) return;  // cut short: the name is unusable
  if ((flags & kBuiltinFlag) && name.name->Length() > 0) name.builtin = name.name->At(0);
  if (cce > 0 && c.Has(cce)) {
    std::span<const uint8_t> tokens = c.Bytes(cce);
    // Of BIFF5/7 names only references are read, rewritten in the BIFF8 form: print areas
    // and print titles are nothing else.
    Array<uint8_t> rewritten(cx->book->app());
    bool usable = true;
    if (cx->biff < kBiff8) {
      usable = Biff8ReferenceTokens(cx->book->app(), ByteCursor(tokens), &rewritten, err);
      tokens = rewritten.Span();
    }
    if (*err) return;
    if (usable) name.formula = _XLS_EXPRESSIONS::New(cx->book->app(), tokens, err);
    if (*err) return;
  }
  cx->book->AddName(std::move(name), err);
}

}  // namespace zq
