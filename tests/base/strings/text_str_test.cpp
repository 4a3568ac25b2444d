/*
 * Drives the growable text buffers and the reference-counted string with short inputs and compares
 * the exact contents, lengths, capacities and error codes. Two helpers carry most tests: one
 * builds a text from a char literal, the other widens the result unit by unit so that it can be
 * compared with a UTF-16 literal. Allocation failures are switched on around a single call and off
 * again straight after it. Most cases reuse one text from step to step, so the order of the
 * statements matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/strings/string.h"
#include "base/strings/text_str.h"

namespace zq {
namespace {

// The local error code is dropped, so callers see a failed setup only through the contents.
Owned<_TEXT_STR> Text(const char* ascii, int kind = _TEXT_STR::kUnicode) {
  int err = 0;
  Owned<_TEXT_STR> text = _TEXT_STR::New(nullptr, kind, &err);
  text->AddAsciiStr(ascii, &err);
  return text;
}

std::u16string Str(const _TEXT_STR* text) {
  std::u16string out;
  for (int i = 0; i < text->Length(); ++i) out += static_cast<char16_t>(text->GetAt(i));
  return out;
}

TEST(TextStrTest, ByteStorageKeepsLowBytesAndReadsLatin1) {
  int err = 0;
  Owned<_ASCII_STR> bytes = _ASCII_STR::New(nullptr, &err);
  bytes->Add(0xE9, &err);
  // Byte storage cuts 0x4E2D down to 0x2D, which is the '-' in the last check. Index 2 lies past
  // the length and reads as 0.
  bytes->Add(0x4E2D, &err);
  EXPECT_EQ(bytes->GetAt(0), 0xE9);
  EXPECT_EQ(bytes->GetAt(1), 0x2D);
  EXPECT_EQ(bytes->GetAt(2), 0);
  EXPECT_EQ(bytes->BufferSize(), 5);
  EXPECT_STREQ(bytes->AString(), "\xE9-");

  // The buffer readers agree with the storage: a byte is its own character (0x93 stays 0x93,
  // not a code page's quotation mark), a UTF-16 unit is read little-endian at a byte offset.
  const uint8_t raw[] = {0x41, 0x93, 0xE9, 0x2D, 0x4E};
  Ref<_BUFFER_TO_ASCII> narrow = _BUFFER_TO_ASCII::New(nullptr, &err);
  Ref<_BUFFER_TO_UNICODE> wide = _BUFFER_TO_UNICODE::New(nullptr, &err);
  EXPECT_EQ(narrow->GetText(raw, 1), 0x93);
  EXPECT_EQ(narrow->GetText(raw, 2), 0xE9);
  // Offset 3 joins 2D 4E into 0x4E2D; offset 0 joins 41 93 into 0x9341.
  EXPECT_EQ(wide->GetText(raw, 3), 0x4E2D);
  EXPECT_EQ(wide->GetText(raw, 0), 0x9341);
}

TEST(TextStrTest, CapacityRulesOfSetSizePackAndEmpty) {
  int err = 0;
  Owned<_TEXT_STR> text = Text("abc");
  text->SetSize(40, &err);
  EXPECT_EQ(text->BufferSize(), 40);
  text->SetSize(3, &err);  // never shrinks
  EXPECT_EQ(text->BufferSize(), 40);
  text->Pack();
  EXPECT_EQ(text->BufferSize(), 3);
  EXPECT_EQ(Str(text.get()), u"abc");
  // Packing left a capacity of 3, and growth in fives gives 8, 13 and so on, so the remainder by
  // five stays 3.
  for (int i = 0; i < 5000; ++i) text->Add('x', &err);
  EXPECT_EQ(text->Length(), 5003);
  EXPECT_EQ(text->BufferSize() % 5, 3);  // five at a time, whatever the block does
  // More than 5000 characters are held here, so the block is given up instead of kept.
  text->Empty();
  EXPECT_EQ(text->BufferSize(), 0);
  text->SetSize(0, &err);
  EXPECT_EQ(text->Length(), 0);

  // A shortage leaves the text as it was.
  Owned<_TEXT_STR> full = Text("abcde");
  // The failure is armed only once the text exists, so it hits the growth needed by the append.
  testing::FailAllocationAfter(1);
  full->AddAsciiStr("fghij", &err);
  testing::FailAllocationAfter(0);
  EXPECT_EQ(err, ERR_NO_MEMORY);
  EXPECT_EQ(Str(full.get()), u"abcde");
}

TEST(TextStrTest, AppendsInsertsAndDeletes) {
  int err = 0;
  Owned<_TEXT_STR> trimmed = Text("");
  // Outer spaces go, and the two spaces between the letters become one.
  trimmed->AddTrimString(Text("  a  b  ").get(), &err);
  EXPECT_EQ(Str(trimmed.get()), u"a b");

  Owned<_TEXT_STR> text = Text("held");
  // A count of 0 inserts the whole string, giving "he--ld". The positions -3 and 99 are then
  // clamped to the two ends, and the dots are inserted at 1 without overwriting anything.
  text->InsertAsciiStr(2, "--", 0, &err);
  text->Insert(-3, '<', &err);
  text->Insert(99, '>', &err);
  text->FillChar('.', 1, 2, &err);
  EXPECT_EQ(Str(text.get()), u"<..he--ld>");
  // The second argument is an exclusive end: 1 to 3 removes the two dots, while 3 to 3 is empty
  // and returns 0.
  EXPECT_EQ(text->DeleteString(1, 3), 1);
  EXPECT_EQ(text->DeleteString(3, 3), 0);
  EXPECT_EQ(Str(text.get()), u"<he--ld>");
  text->ReplaceAStr(3, 2, "====", 4, &err);
  EXPECT_EQ(Str(text.get()), u"<he====ld>");
  text->ReplaceAStr(3, 4, "+", 1, &err);
  EXPECT_EQ(Str(text.get()), u"<he+ld>");

  Owned<_TEXT_STR> target = Text("x");
  // An empty range is an error here, unlike in DeleteString. The range 1 to 3 of "<he+ld>" then
  // appends "he".
  text->AddTo(target.get(), 2, 2, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  text->AddTo(target.get(), 1, 3, &err);
  EXPECT_EQ(Str(target.get()), u"xhe");

  // A replacement that contains the old text still ends.
  Owned<_TEXT_STR> grow = Text("a-a-a");
  // The search must resume behind the inserted text, otherwise the new "aa" would match again.
  EXPECT_EQ(grow->FindAndReplaceAllAStr("a", "aa", &err), 3);
  EXPECT_EQ(Str(grow.get()), u"aa-aa-aa");
}

TEST(TextStrTest, SearchesTokensAndComparisons) {
  int err = 0;
  Owned<_TEXT_STR> text = Text("x,y,z");
  EXPECT_EQ(text->TokenCount(','), 3);
  int cursor = 0;
  // The cursor becomes -1 once the last token is taken. An index past the last token yields an
  // empty text, not null.
  Owned<_TEXT_STR> z = text->CreateToken(2, ',', &err, &cursor);
  EXPECT_EQ(Str(z.get()), u"z");
  EXPECT_EQ(cursor, -1);
  EXPECT_EQ(text->CreateToken(5, ',', &err)->Length(), 0);
  // Each round takes token 0 counted from the cursor, which moves on to the next token, so three
  // rounds reach -1.
  cursor = 0;
  std::u16string walked;
  while (cursor != -1) walked += Str(text->CreateToken(0, ',', &err, &cursor).get()) + u"|";
  EXPECT_EQ(walked, u"x|y|z|");

  EXPECT_EQ(text->FindAsciiStr("y,z"), 2);
  // The end is exclusive: "y,z" occupies 2 to 4, so a range ending at 4 cannot hold it.
  EXPECT_EQ(text->FindAsciiStr("y,z", 0, 4), -1);
  EXPECT_EQ(text->FindAsciiStr(""), -1);
  EXPECT_EQ(text->ReverseFindChar(','), 3);
  EXPECT_EQ(text->ReverseFindChar(',', 2), 1);
  EXPECT_EQ(text->FindChar(',', 2, 3), -1);
  EXPECT_EQ(text->FindString(Text(",z").get()), 3);

  const uint16_t units[] = {'x', ',', 'y', ',', 'z', 0};
  // These comparisons return 1 for a match, not the 0 of strcmp. The last argument of
  // StringCompare is the start within the units: from 2 both sides read "y,z", from 1 the other
  // side begins with a comma.
  EXPECT_EQ(text->StrCompare(units, 0), 1);
  EXPECT_EQ(text->StringCompare(2, units, 2), 1);
  EXPECT_EQ(text->StringCompare(2, units, 1), 0);
  EXPECT_EQ(Text("Name")->UpperAsciiStrCompare(0, "NAME"), 1);
  EXPECT_EQ(Text("Name")->AsciiStrCompare(0, "NAME"), 0);

  // The last two fields are the expected results of isTag and isTagA. Only isTag accepts "w:"
  // against "x:", neither accepts "ab:", and both let a bare name match a prefixed one.
  struct Tag {
    const char *a, *b;
    int tag, tag_a;
  } tags[] = {
      {"w:p", "x:p", 1, 0}, {"w:p", "ab:p", 0, 0}, {"w:p", "p", 1, 1}, {"p", "w:p", 1, 1}, {"p", "q", 0, 0}};
  for (const Tag& t : tags) {
    EXPECT_EQ(Text(t.a)->isTag(Text(t.b).get()), t.tag) << t.a << " " << t.b;
    EXPECT_EQ(Text(t.a)->isTagA(t.b), t.tag_a) << t.a << " " << t.b;
  }
}

TEST(TextStrTest, NumbersAndClasses) {
  // Spaces are skipped after a sign but not before the number, and parsing stops at the 'x'.
  EXPECT_EQ(Text("- 42x")->Num(), -42);
  EXPECT_EQ(Text(" 42")->Num(), 0);
  // Overflow keeps the low 32 bits, here 1215752191.
  EXPECT_EQ(Text("99999999999")->Num(), static_cast<int>(99999999999LL & 0xFFFFFFFF));
  EXPECT_EQ(Text("+12")->IsDigit(), 1);
  EXPECT_EQ(Text("1-2")->IsDigit(), 0);
  EXPECT_EQ(Text("-7a")->IsStartDigit(), 1);
  EXPECT_EQ(Text("0fA")->IsHexaDigit(), 1);
  // In byte storage 0xE9 is no letter, although Latin-1 has an accented e there.
  EXPECT_EQ(Text("ab\xE9", _TEXT_STR::kAscii)->IsAlpha(), 0);

  int err = 0;
  Owned<_UNI_STR> wide = _UNI_STR::New(nullptr, &err);
  const uint16_t han[] = {'a', 0xAC00, 0xAC01, 'b', 0};
  wide->AddUniStr(han, &err);
  EXPECT_EQ(wide->IsAscii(0, 1), 1);
  EXPECT_EQ(wide->IsAscii(0, 2), 0);
  EXPECT_EQ(wide->QueryLength(0, 1, 10), 2);
  EXPECT_EQ(wide->QueryLength(1, 0, 10), 1);

  uint16_t* raw = wide->getPointer(8, &err);
  raw[0] = 'a';
  raw[1] = 9;
  raw[2] = 'b';
  // Writing through the raw pointer leaves the length stale until this call recounts it up to the
  // terminator. The tab counts as text.
  wide->releasePointer();
  EXPECT_EQ(wide->Length(), 3);
  wide->CalcLength();
  EXPECT_EQ(wide->Length(), 3);
  // Each unit is added after multiplying by 16: 97, then 1561, then 25074.
  EXPECT_EQ(wide->MakeHashKey(), ((uint32_t{'a'} * 16 + 9) * 16 + 'b'));
}

// The smaller rules of the text operations, each against its stated result.
TEST(TextStrTest, RangesKeysClassesAndCopies) {
  int err = 0;
  Owned<_TEXT_STR> text = Text("ab12 c");
  EXPECT_EQ(text->MakeHashKey(0, 2), uint32_t{'a' * 16 + 'b'});
  EXPECT_EQ(text->MakeHashKey(-3, 0), text->MakeHashKey());  // n <= 0: to the end, start clamped
  // Digits fill 2 and 3, so the scan stops at the space at 4.
  EXPECT_EQ(text->SkipDigit(2, 99), 4);
  EXPECT_EQ(text->Skip(0, 6, 'a'), 1);
  EXPECT_EQ(text->SkipNotEqual(0, 6, ' '), 4);
  EXPECT_EQ(text->Skip(0, 1, 'a'), 1);  // none differs: the end of the range
  // A count of 0 never matches, while -1 compares up to the end of the other text.
  EXPECT_EQ(text->Compare(0, Text("ab").get(), 0, 0), 0);
  EXPECT_EQ(text->Compare(4, Text(" c").get(), 0, -1), 1);
  EXPECT_EQ(text->Compare(4, Text(" cd").get(), 0, 3), 0);  // too short on this side
  EXPECT_EQ(text->FindString(Text("").get()), -1);
  EXPECT_EQ(text->ReplaceChar('c', 'C'), 1);
  // The only '1' is at 2, before the start of the search.
  EXPECT_EQ(text->FindAndReplace('1', '!', 3), -1);
  text->SetLength(9);  // beyond the length: ignored
  EXPECT_EQ(Str(text.get()), u"ab12 C");

  Owned<_TEXT_STR> more = Text("x");
  more->AddString(text.get(), 4, 5, &err);  // passes the end: nothing, and no failure
  EXPECT_EQ(err, ERR_OK);
  // The negative start is clamped to 0 and the count stays 2, so "ab" is added. Inserting null
  // changes nothing.
  more->AddString(text.get(), -2, 2, &err);
  more->InsertString(0, nullptr, &err);
  EXPECT_EQ(Str(more.get()), u"xab");
  const uint8_t le[] = {0x2D, 0x4E, 0x41, 0x00};
  more->AddUniStr2(le, 1, &err);  // fewer than two units: nothing
  EXPECT_EQ(err, ERR_OK);
  more->AddUniStr2(le, 2, &err);
  EXPECT_EQ(Str(more.get()), u"xab\u4E2DA");

  Owned<_TEXT_STR> wide = Text("a");
  EXPECT_EQ(wide->HasBanja(), 1);
  EXPECT_EQ(wide->HasJunja(), 0);
  wide->Add(0xFF21, &err);
  EXPECT_EQ(wide->HasJunja(), 1);
  uint16_t out[6] = {9, 9, 9, 9, 9, 9};
  // Writing starts at index 2 and the result is the next free index. No terminator is written, so
  // out[4] keeps its 9; with start equal to the limit nothing fits.
  EXPECT_EQ(wide->CopyToWStr(out, 2, 6), 4);
  EXPECT_EQ(out[2], 'a');
  EXPECT_EQ(out[3], 0xFF21);
  EXPECT_EQ(out[4], 9);
  EXPECT_EQ(wide->CopyToWStr(out, 3, 3), 3);

  // Filled from outside: byte storage stops at the first byte below 32, UTF-16 storage only at
  // one that is not a tab, line feed or 1.
  Owned<_TEXT_STR> bytes = Text("", _TEXT_STR::kAscii);
  bytes->SetSize(4, &err);
  // The characters go into reserved room beyond the length, which stays 0 until CalcLength runs.
  for (int i = 0; i < 4; ++i) bytes->SetAt(i, "a\tb\0"[i]);
  bytes->CalcLength();
  EXPECT_EQ(bytes->Length(), 1);

  // Emptying keeps a block of up to 2048 characters for the next use.
  Owned<_TEXT_STR> reused = Text("abc");
  reused->SetSize(2048, &err);
  reused->Empty();
  EXPECT_EQ(reused->Length(), 0);
  EXPECT_EQ(reused->BufferSize(), 2048);
}

TEST(StringTest, SharedStringsAndTheirArray) {
  int err = 0;
  Ref<_STRING> bytes = _STRING::New(nullptr, 1, &err);
  EXPECT_EQ(bytes->RefCount(), 1);
  EXPECT_EQ(bytes->AsciiStr(), nullptr);  // no block yet
  bytes->Add('a', &err);
  EXPECT_STREQ(bytes->AsciiStr(), "a");
  EXPECT_EQ(_STRING::New(nullptr, 2, &err)->AsciiStr(), nullptr);

  const uint8_t abcde[] = "abcde";
  Ref<_STRING> source = _STRING::New(nullptr, abcde, 0, 5, 1, &err);
  // Here -1 means up to the end, whereas the count of 0 below really gives an empty string that
  // still keeps the source's type.
  Ref<_STRING> tail = _STRING::New(nullptr, source.get(), &err, 2, -1);
  EXPECT_STREQ(tail->AsciiStr(), "cde");
  Ref<_STRING> none = _STRING::New(nullptr, source.get(), &err, 2, 0);
  EXPECT_EQ(none->Length(), 0);
  EXPECT_EQ(none->Type(), 1);

  Ref<_STRING_Array> array = _STRING_Array::New(nullptr, 4, &err);
  array->Add(source.get(), &err);
  array->Add(tail.get(), &err);
  // The array holds the same object, not a copy, so a key set after adding is still found.
  tail->key = 9;
  // The clone has equal text but is another object: Find goes by content, RemoveItem by identity,
  // so both entries stay.
  Ref<_STRING> twin = source->Clone(&err);
  EXPECT_EQ(array->Find(twin.get()), 0);
  array->RemoveItem(twin.get());
  EXPECT_EQ(array->Count(), 2);
  EXPECT_EQ(array->FindString(-1), source.get());
  EXPECT_EQ(array->FindString(9), tail.get());
  // One reference is held here and one by the array; strings made from this one hold none.
  EXPECT_EQ(source->RefCount(), 2);

  // The string cannot be made: the text handed to it goes too, and nothing leaks.
  const uint64_t before = ext_bytes_in_use();
  {
    // The inner scope ends both the moved-from text and the empty result before the bytes in use
    // are compared.
    Owned<_TEXT_STR> text = _TEXT_STR::New(nullptr, 2, &err);
    testing::FailAllocationAfter(1);
    Ref<_STRING> lost = _STRING::New(nullptr, std::move(text), &err);
    testing::FailAllocationAfter(0);
    EXPECT_FALSE(lost);
    EXPECT_EQ(err, ERR_NO_MEMORY);
  }
  EXPECT_EQ(ext_bytes_in_use(), before);
}

}  // namespace
}  // namespace zq
