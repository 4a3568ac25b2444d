#include "sheet/xls/biff_strings.h"

#include <algorithm>

namespace zq {

namespace {

enum StringFlags : uint8_t { kWide = 1, kPhonetic = 4, kRich = 8 };
constexpr int kRunSize = 4;
constexpr int kPhoneticHeader = 14;  // reserved, size, font, settings, run count, length twice
constexpr int kPhoneticRunSize = 6;

constexpr uint16_t kPhoneticKept = 1;  // the reserved first field of a block that is shown

/// The size a phonetic block takes in the string body: the announced size, or less when the
/// block's own size field (plus its 4-byte head) says less. Writers have been seen announcing
/// more than the block holds; trusting the announced size would read every later string from
/// the wrong place.
int64_t PhoneticBlockSize(const ByteCursor& c, uint32_t announced) {
  int64_t size = announced;
  if (c.Left() >= 4) {
    const int64_t own = (c.Peek(2) | c.Peek(3) << 8) + 4;
    size = std::min(size, own);
  }
  return std::min<int64_t>(size, static_cast<int64_t>(c.Left()));
}

/// The phonetic guide of a phonetic block; anything that does not add up is dropped, and so is
/// a block whose reserved field is not 1.
void ReadPhonetic(_X_STRING* s, ByteCursor in, int* err) {
  if (!in.Has(kPhoneticHeader)) return;
  if (in.U16() != kPhoneticKept) return;
  in.Skip(2);
  PhoneticGuide guide;
  guide.font = in.U16();
  const int settings = in.U16();  // bits 0-1 the kind of characters, bits 2-3 the alignment
  guide.type = settings & 3;
  guide.align = (settings >> 2) & 3;
  const int run_count = in.U16();
  const int first_count = in.U16();
  const int count = std::min<int>(first_count, in.U16());  // the two counts can disagree
  if (count == 0 || !in.Has(int64_t{count} * 2)) return;
  Array<uint16_t> text(s->app());
  text.Reserve(count, err);
  for (int i = 0; i < count && !*err; ++i) text.Add(in.U16(), err);
  Array<PhoneticRun> runs(s->app());
  for (int i = 0; i < run_count && in.Has(kPhoneticRunSize) && !*err; ++i) {
    PhoneticRun r;
    r.text_start = in.U16();
    r.base_start = in.U16();
    r.base_count = in.U16();
    runs.Add(r, err);
  }
  if (*err) return;
  guide.text = text.Span();
  guide.runs = runs.Span();
  s->SetPhonetic(guide, err);
}

/// `ReadStringBody` with the characters gathered in `text`, which a table of strings reuses.
Ref<_X_STRING> ReadStringBodyWith(void* app, BiffCursor& in, int count, bool partial, Array<uint16_t>* text,
                                  int* err) {
  ByteCursor& c = in.In();
  if (!c.Has(1)) return partial ? _X_STRING::New(app, err) : nullptr;
  const uint8_t flags = c.U8();
  const int runs = flags & kRich ? c.U16() : 0;
  const uint32_t phonetic = flags & kPhonetic ? c.U32() : 0;
  text->Clear();
  text->Reserve(static_cast<int>(std::min<size_t>(static_cast<size_t>(count), c.Left())), err);
  if (*err) return nullptr;
  const bool whole = in.ReadChars(count, flags & kWide, text, err);
  if (*err || (!whole && !partial)) return nullptr;
  Ref<_X_STRING> s = _X_STRING::New(app, text->Span(), err);
  if (!s || !whole) return s;
  for (int i = 0; i < runs && c.Has(kRunSize) && !*err; ++i) {
    const int pos = c.U16();
    const int font = c.U16();
    s->AddFormat(pos, font, err);  // drops runs out of order or past the text
  }
  // A damaged phonetic block only loses itself.
  ReadPhonetic(s.get(), c.Sub(PhoneticBlockSize(c, phonetic)), err);
  return *err ? nullptr : s;
}

}  // namespace

Ref<_X_STRING> ReadStringBody(void* app, BiffCursor& in, int count, bool partial, int* err) {
  Array<uint16_t> text(app);
  return ReadStringBodyWith(app, in, count, partial, &text, err);
}

Ref<_X_STRING> ReadStringOf(void* app, BiffCursor& in, int count, int biff, int codepage, int* err) {
  if (biff >= kBiff8) return ReadStringBody(app, in, count, false, err);
  ByteCursor& c = in.In();
  if (!c.Has(count)) return nullptr;
  return _X_STRING::FromBytes(app, codepage, c.Bytes(count), err);
}

Ref<_X_STRING> ReadCountedString(void* app, BiffCursor& in, int count_bytes, int biff, int codepage,
                                 int* err) {
  ByteCursor& c = in.In();
  if (!c.Has(count_bytes)) return nullptr;
  const int count = count_bytes == 1 ? c.U8() : c.U16();
  return ReadStringOf(app, in, count, biff, codepage, err);
}

void SharedStringReader::Begin(_X_WORKBOOK* book, BiffCursor in, int* err) {
  End();
  ByteCursor& c = in.In();
  if (!c.Has(8)) return Fail(err, ERR_CORRUPT);
  c.Skip(4);  // references in the workbook
  const uint32_t unique = c.U32();
  // Each string takes at least 3 bytes: reserve no more than the data can hold.
  const int64_t room = static_cast<int64_t>(c.Left() / 3);
  book->ReserveStrings(static_cast<int>(std::min<int64_t>(unique, room)) + book->StringCount(), err);
  if (*err) return;
  in_ = in;
  left_ = unique;
}

int SharedStringReader::Step(_X_WORKBOOK* book, int budget, int* err) {
  ByteCursor& c = in_.In();
  const size_t from = c.Offset();
  Array<uint16_t> text(book->app());
  while (left_ > 0 && !*err && c.Offset() - from < static_cast<size_t>(budget)) {
    if (!c.Has(3)) break;  // the data is used up
    --left_;
    const int count = c.U16();
    Ref<_X_STRING> s = ReadStringBodyWith(book->app(), in_, count, true, &text, err);
    if (*err) break;
    book->AddString(std::move(s), err);
  }
  const int consumed = static_cast<int>(c.Offset() - from);
  if (*err || !c.Has(3)) End();
  return consumed;
}

}  // namespace zq
