/*
 * Walks the records of a hyperlink list and stores a link in links_ under its id for each
 * hyperlink record that carries two strings. Parse splits the list and hands each matching child
 * to ParseHyperlink, which takes the first string as the action and passes the second through
 * MakingTarget. That step rewrites some comma-separated targets as ppaction addresses and returns
 * other text as it is. An error stops the walk, but links stored before it stay.
 */
#include "present/ppt/hyperlinks.h"

#include <string_view>

#include "base/io/byte_cursor.h"
#include "base/strings/string.h"
#include "drawing/records/record_header.h"

namespace zq {

namespace {

constexpr int kStringRecord = 4026;
constexpr int kListAtomSize = 12;

Ref<_STRING> FromAscii(void* app, std::string_view text, int* err) {
  Ref<_STRING> s = _STRING::New(app, 2, err);
  for (size_t i = 0; s && !*err && i < text.size(); ++i) s->Add(static_cast<uint16_t>(text[i]), err);
  return *err ? nullptr : s;
}

bool Same(const _STRING* s, std::string_view text) {
  if (s->Length() != static_cast<int>(text.size())) return false;
  for (int i = 0; i < s->Length(); ++i) {
    if (s->GetAt(i) != static_cast<unsigned char>(text[i])) return false;
  }
  return true;
}

}  // namespace

void PptHyperlinks::Parse(std::span<const uint8_t> body, int* err) {
  *err = ERR_OK;
  ByteCursor in(body);
  in.Skip(kListAtomSize);
  while (in.Left() > 8 && !*err) {
    _MS_RECORD header;
    header.Read(in);
    // A child that claims more bytes than remain ends the walk without an error.
    if (!in.Has(header.length)) return;
    const std::span<const uint8_t> child = in.Bytes(header.length);
    if (header.type == PPT_RECORD_EXTERNAL_HYPERLINK) ParseHyperlink(child, err);
  }
}

void PptHyperlinks::ParseHyperlink(std::span<const uint8_t> body, int* err) {
  ByteCursor in(body);
  int id = -1;
  // With fewer than 12 bytes the id stays -1, but two strings cannot fit either, so no link is
  // stored.
  if (in.Has(12)) {
    _MS_RECORD atom;
    atom.Read(in);
    if (atom.type != PPT_RECORD_EXTERNAL_HYPERLINK_ATOM || atom.length != 4) return Fail(err, ERR_CORRUPT);
    id = in.I32();
  }
  Ref<_STRING> texts[2];
  int count = 0;
  while (in.Left() > 8 && !*err) {
    _MS_RECORD header;
    header.Read(in);
    if (header.type != kStringRecord || !in.Has(header.length)) break;
    const std::span<const uint8_t> bytes = in.Bytes(header.length);
    // Strings after the second are counted and passed over.
    if (count < 2) {
      texts[count] = _STRING::New(app_, bytes.data(), 0, static_cast<int>(bytes.size()), 2, err);
    }
    ++count;
  }
  if (*err || count < 2) return;
  Ref<_STRING> target = MakingTarget(app_, texts[1].get(), err);
  if (*err) return;
  Ref<_MS_Hyperlink> link = _MS_Hyperlink::New(app_, err);
  if (*err) return;
  link->Set_Action(texts[0].get());
  link->Set_Target(target.get(), 0);
  links_.Put(id, std::move(link), err);
}

Ref<_STRING> PptHyperlinks::MakingTarget(void* app, _STRING* text, int* err) {
  *err = ERR_OK;
  if (!text) return nullptr;
  const int length = text->Length();
  int first_comma = -1, second_comma = -1;
  for (int i = 0; i < length; ++i) {
    if (text->GetAt(i) != ',') continue;
    if (first_comma < 0) {
      first_comma = i;
    } else {
      second_comma = i;
      break;
    }
  }
  // Text without a comma comes back as the same string object, not a copy.
  if (first_comma < 0) return Ref<_STRING>(text);
  if (Same(text, "-1,-1,NEXT")) return FromAscii(app, "ppaction://hlinkshowjump?jump=nextslide", err);
  if (Same(text, "-1,-1,PREV")) return FromAscii(app, "ppaction://hlinkshowjump?jump=previousslide", err);
  auto number = [text](int from, int to, int* value) {
    // An empty field fails, and the limit of nine digits keeps n within an int.
    if (from >= to || to - from > 9) return false;
    int n = 0;
    for (int i = from; i < to; ++i) {
      const int c = text->GetAt(i);
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
    *value = n;
    return true;
  };
  int kind = 0, slide = 0;
  if (second_comma < 0 || !number(0, first_comma, &kind) || kind != 256) return Ref<_STRING>(text);
  if (!number(first_comma + 1, second_comma, &slide) || slide <= 0) return Ref<_STRING>(text);
  Ref<_STRING> jump = FromAscii(app, "ppaction://hlinksldjump?", err);
  char digits[12];
  int n = 0;
  // Digits come out lowest first, so 12 is stored as '2', '1' and appended from the end.
  for (int v = slide; v > 0 && n < 11; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
  while (jump && !*err && n > 0) jump->Add(static_cast<uint16_t>(digits[--n]), err);
  return *err ? nullptr : jump;
}

}  // namespace zq
