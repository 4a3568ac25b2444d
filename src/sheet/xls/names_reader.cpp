// Supporting books, external-sheet entries and defined names of the workbook globals.
#include <algorithm>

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
  c.Skip(2);  // sheet count
  if (c.Size() == 4) {
    book.self = true;  // this workbook, or add-in functions
  } else {
    book.self = false;
    const int count = c.U16();
    book.path = ReadStringBody(cx->book->app(), in, count, true, err);
    if (*err) return;
  }
  cx->current_book_external = !book.self;
  cx->book->AddSupBook(std::move(book), err);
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
