// Supporting books, external-sheet entries and defined names of the workbook globals.
#include <algorithm>
#include <cmath>

#include "sheet/formula/expressions.h"
#include "sheet/xls/biff7_tokens.h"
#include "sheet/xls/biff_strings.h"
#include "sheet/xls/globals_reader.h"

namespace zq {

namespace {

constexpr int kXtiSize = 6;
constexpr int kNameFixed = 14;
constexpr int kBuiltinFlag = 0x20;
// Built-in names are coded 0 (Consolidate_Area) to 12 (Sheet_Title).
constexpr int kLastBuiltinName = 12;

/// The file name of an encoded book path: what follows the last unit of 8 or less, the
/// markers of the drive, the folders and the steps up; a path without markers stays whole.
Ref<_X_STRING> MakeLocalPath(void* app, Ref<_X_STRING> path, int* err) {
  if (!path) return path;
  const std::span<const uint16_t> text = path->Text();
  size_t from = text.size();
  while (from > 0 && text[from - 1] > 8) --from;
  if (from == 0) return path;
  return _X_STRING::New(app, text.subspan(from), err);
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
    book.path = MakeLocalPath(cx->book->app(), ReadStringBody(cx->book->app(), in, count, true, err), err);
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

// Like the cached values, a short XCT only loses the values that follow it.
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
  // Only plain names and plain built-in names are kept: hidden names, function and macro
  // names, and built-in names with further flags name nothing a sheet shows.
  if (flags != 0 && flags != kBuiltinFlag) return;
  const bool builtin = flags == kBuiltinFlag;
  if (builtin && length != 1) return;
  DefinedName name;
  name.sheet = sheet;
  name.name = ReadStringOf(cx->book->app(), in, length, cx->biff, cx->codepage, err);
  if (*err) return;
  if (!name.name) return;  // cut short: the name is unusable
  if (builtin) {
    name.builtin = name.name->At(0);
    if (name.builtin > kLastBuiltinName) return;
  }
  // A name whose formula is cut short is dropped.
  if (!c.Has(cce)) return;
  if (cce > 0) {
    std::span<const uint8_t> tokens = c.Bytes(cce);
    Array<uint8_t> rewritten(cx->book->app());
    bool usable = true;
    if (cx->biff < kBiff8) {
      usable = Biff8TokenStream(cx->book->app(), ByteCursor(tokens), cx->codepage, &rewritten, err);
      tokens = rewritten.Span();
    }
    if (*err) return;
    if (usable) name.formula = _XLS_EXPRESSIONS::New(cx->book->app(), tokens, err);
    if (*err) return;
  }
  cx->book->AddName(std::move(name), err);
}

}  // namespace zq
