/*
 * Decodes 68-byte font records into face names and attribute bytes and keeps the fonts in a table
 * indexed by id. NewFontEntity fills a font and hands it to Put, whose reference in the table
 * keeps the returned raw pointer alive. Name changes build the new string first, so a failed
 * allocation leaves the old face in place.
 */
#include "present/text/fonts.h"

#include "base/io/byte_cursor.h"

namespace zq {

void _PPT_FontEntity::Read(std::span<const uint8_t> record, int* err) {
  if (record.size() != 68) return Fail(err, ERR_CORRUPT);
  ByteCursor in(record.data(), record.size());
  uint16_t units[kMaxFaceName];
  int n = 0;
  // A name of 32 units has no closing 0, so the array's size also ends the loop; the Seek after it
  // reaches the attribute bytes whatever the name's length.
  while (n < kMaxFaceName) {
    const uint16_t ch = in.U16();
    if (ch == 0) break;
    units[n++] = ch;
  }
  in.Seek(64);
  charset = in.U8();
  embedding = in.U8();
  font_type = in.U8();
  pitch_family = in.U8();
  if (n == 0) return;  // a font without a name keeps its attributes
  Ref<_STRING> name = _STRING::New(app(), units, n, err);
  if (name) face_ = std::move(name);
}

void _PPT_FontEntity::SetFacename(const _STRING* name, int* err) {
  if (!name || name->Length() == 0) return Fail(err, ERR_BAD_ARGUMENT);
  Ref<_STRING> copy = name->Clone(err);
  if (copy) face_ = std::move(copy);
}

void _PPT_FontEntity::SetFacename(const uint16_t* text, int* err, int length) {
  constexpr int kLongestUnterminated = 64;
  if (text && length == -1) {
    length = 0;
    while (length < kLongestUnterminated && text[length] != 0) ++length;
  }
  if (!text || length <= 0) return Fail(err, ERR_BAD_ARGUMENT);
  Ref<_STRING> name = _STRING::New(app(), text, length, err);
  if (name) face_ = std::move(name);
}

_PPT_FontEntity* _PPT_FontEntityList::NewFontEntity(int id, std::span<const uint8_t> record, int* err) {
  // Put ignores an id out of range without an error, so this check ensures that the font really
  // enters the table before its pointer is returned.
  if (id < 0 || id > kMaxFontId) return Fail(err, ERR_CORRUPT, nullptr);
  Ref<_PPT_FontEntity> font = _PPT_FontEntity::New(app(), id, err);
  if (!font) return nullptr;
  font->Read(record, err);
  if (*err) return nullptr;
  Put(font.get(), err);
  return *err ? nullptr : font.get();
}

void _PPT_FontEntityList::Put(_PPT_FontEntity* font, int* err) {
  if (!font || font->id < 0 || font->id > kMaxFontId) return;
  // Id 7 in a table of 3 asks for 8 slots.
  if (font->id >= fonts_.Size()) {
    fonts_.Resize(font->id + 1, err);
    if (*err) return;
  }
  fonts_[font->id] = Ref<_PPT_FontEntity>(font);
}

}  // namespace zq
