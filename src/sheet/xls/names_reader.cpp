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
  // Only BIFF8 token streams are read; a BIFF5/7 name keeps no formula.
  if (cx->biff >= kBiff8 && cce > 0 && c.Has(cce)) {
    name.formula = _XLS_EXPRESSIONS::New(cx->book->app(), c.Bytes(cce), err);
    if (*err) return;
  }
  cx->book->AddName(std::move(name), err);
}

}  // namespace zq
