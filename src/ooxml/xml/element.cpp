/*
 * Turns the bytes kept by the XML items into strings and numbers on request, and compares names
 * directly on those bytes. `Name`, `Attr_Value` and `Text` all pass through `XmlTextCache::Make`,
 * which claims a reusable string and either copies the bytes or decodes them as UTF-8. The
 * returned pointer belongs to the cache: without a reference of its own, a caller sees the string
 * emptied and refilled by a later request to the same cache.
 */
#include "ooxml/xml/element.h"

namespace zq {
namespace {

constexpr uint16_t kReplacement = 0xFFFD;

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

/// Decodes one character at `bytes[*at]`, moving `*at` past it; never reads beyond the span.
uint32_t NextCodePoint(std::span<const uint8_t> bytes, size_t* at) {
  const uint8_t lead = bytes[(*at)++];
  if (lead < 0x80) return lead;
  int extra;
  uint32_t code, minimum;
  // 0xC0 and 0xC1 could only start overlong forms and are left out; `minimum` is the smallest code
  // that needs the given length.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, code = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, code = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, code = lead & 0x07, minimum = 0x10000;
  } else {
    return kReplacement;  // a stray continuation byte or a lead byte no character has
  }
  for (int i = 0; i < extra; ++i) {
    // The offending byte is not consumed and is decoded next as a lead: E2 41 gives U+FFFD, then
    // "A".
    if (*at >= bytes.size() || !IsContinuation(bytes[*at])) return kReplacement;
    code = code << 6 | (bytes[(*at)++] & 0x3F);
  }
  // Overlong forms and encoded surrogates fail here with all their bytes consumed, so ED A0 80
  // gives one U+FFFD. A valid E2 82 AC arrives as 0x20AC.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return kReplacement;
  return code;
}

bool AllAscii(std::span<const uint8_t> bytes) {
  for (uint8_t byte : bytes)
    if (byte >= 0x80) return false;
  return true;
}

/// A fresh or reusable string of `kind`: one that somebody else holds is left to them.
_STRING* Claim(void* app, Ref<_STRING>& slot, int kind, int* err) {
  // The slot's own reference counts as one, so a count above 1 means another holder.
  if (!slot || slot->RefCount() > 1) {
    slot = _STRING::New(app, kind, err);
    if (*err) return nullptr;
  }
  slot->Empty();
  return slot.get();
}

}  // namespace

void AppendUtf8(_TEXT_STR* text, std::span<const uint8_t> bytes, int* err) {
  uint16_t units[256];
  int count = 0;
  size_t at = 0;
  while (at < bytes.size() && !*err) {
    const uint32_t code = NextCodePoint(bytes, &at);
    if (code >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600, which splits into D83D and DE00.
      units[count++] = static_cast<uint16_t>(0xD800 + ((code - 0x10000) >> 10));
      units[count++] = static_cast<uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      units[count++] = static_cast<uint16_t>(code);
    }
    // A round adds at most two units, so flushing from 254 on keeps a pair within the 256. The
    // second condition flushes the remainder at the end of the input.
    if (count >= 254 || at >= bytes.size()) {
      text->AddUniStr(units, err, count);
      count = 0;
    }
  }
}

_STRING* XmlTextCache::Make(void* app, std::span<const uint8_t> bytes, int decoding, int* err) {
  *err = ERR_OK;
  // ASCII bytes mean the same in UTF-8 and Latin-1, so they can be copied undecoded.
  if (decoding != XML_DECODING_UTF8 || AllAscii(bytes)) {
    _STRING* text = Claim(app, ascii_, _TEXT_STR::kAscii, err);
    // Empty input yields an empty string, not null.
    if (text && !bytes.empty())
      text->Text()->AddAsciiStr(reinterpret_cast<const char*>(bytes.data()), 0, err,
                                static_cast<int>(bytes.size()));
    return *err ? nullptr : text;
  }
  _STRING* text = Claim(app, uni_, _TEXT_STR::kUnicode, err);
  if (text) AppendUtf8(text->Text(), bytes, err);
  return *err ? nullptr : text;
}

bool _XML_Element::IsParentTag(std::string_view name) const {
  const _XML_Element_Tag* tag = AsTag(parent_);
  return tag && tag->IsTag(name);
}

_STRING* _XML_Element_Tag::Name(int* err) {
  // Names are kept in bytes whatever the part's encoding: the names of the vocabularies are ASCII.
  return name_text_.Make(app(), std::span<const uint8_t>(bytes_.Data(), name_length_), XML_DECODING_BYTES,
                         err);
}

bool _XML_Element_Tag::IsTag(std::string_view name) const {
  const std::string_view mine = NameView();
  const size_t theirs = name.find(':');
  // `colon_` is negative for a name without a prefix. "a:off" matches "off" in either direction,
  // but not "b:off".
  if ((colon_ < 0) == (theirs == std::string_view::npos)) return mine == name;
  if (colon_ >= 0) return mine.substr(static_cast<size_t>(colon_) + 1) == name;
  return name.substr(theirs + 1) == mine;
}

int _XML_Element_Tag::FindAttr(std::string_view name) const {
  // The first match wins, and prefixes must agree exactly, unlike in `IsTag`.
  for (int i = 0; i < attrs_.Size(); ++i)
    if (AttrName(i) == name) return i;
  return -1;
}

_STRING* _XML_Element_Tag::Attr_Value(std::string_view name, int* err) {
  *err = ERR_OK;
  const int i = FindAttr(name);
  if (i < 0) return nullptr;
  // Slots follow attribute positions and grow only as far as the one asked for. A slot may still
  // hold the string of an earlier tag; `Make` empties and refills it, so each call converts again.
  if (values_.Size() <= i) {
    values_.Resize(i + 1, err);
    if (*err) return nullptr;
  }
  const Attr& attr = attrs_[i];
  return values_[i].Make(app(), std::span<const uint8_t>(bytes_.Data() + attr.value_at, attr.value_length),
                         decoding_, err);
}

bool _XML_Element_Tag::AttrInt(std::string_view name, int32_t* value) const {
  const int i = FindAttr(name);
  if (i < 0) return false;
  const std::string_view text = AttrView(i);
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
  if (at == text.size()) return false;
  int64_t number = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    number = number * 10 + (text[at] - '0');
    // Checked at each digit, so the 64-bit sum cannot overflow. 2147483648 passes here because
    // "-2147483648" is valid; the final range test refuses it when positive.
    if (number > int64_t{INT32_MAX} + 1) return false;
  }
  if (negative) number = -number;
  if (number < INT32_MIN || number > INT32_MAX) return false;
  *value = static_cast<int32_t>(number);
  return true;
}

Ref<_XML_Element_Tag> _XML_Element_Tag::Clone(int* err) const {
  Ref<_XML_Element_Tag> copy = New(app(), err);
  if (*err) return nullptr;
  copy->bytes_.SetApp(app());
  copy->attrs_.SetApp(app());
  copy->values_.SetApp(app());
  // Attributes refer to their text by offset into `bytes_`, so copying both blocks unchanged keeps
  // them valid. Cached strings are not copied; the clone makes its own.
  copy->bytes_.Append(bytes_.Span(), err);
  if (!*err) copy->attrs_.Append(attrs_.Span(), err);
  if (*err) return nullptr;
  copy->name_length_ = name_length_;
  copy->colon_ = colon_;
  copy->end_tag_ = end_tag_;
  copy->empty_ = empty_;
  copy->decoding_ = decoding_;
  copy->depth_ = depth_;
  return copy;
}

_STRING* _XML_Element_Value::Text(int* err) { return text_.Make(app(), bytes_.Span(), decoding_, err); }

// An empty run counts as blank.
bool _XML_Element_Value::IsBlank() const {
  for (uint8_t byte : bytes_)
    if (byte != ' ' && byte != '\t' && byte != '\n' && byte != '\r') return false;
  return true;
}

}  // namespace zq
