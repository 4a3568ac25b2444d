/*
 * Pulls items from the parser inside `rels_`, passes them to the virtual callbacks, and decodes
 * the character data that such callbacks gather. `Begin`, `Step` and `Close` share `begun_`:
 * `Step` does nothing until `Begin` has succeeded, and an error in the loop clears the flag
 * through `Close`. Text held by `XlsxText` stays raw bytes until `Make` or `AppendTo` sends it
 * through `DecodeInto`, which widens it to 16-bit units and resolves the escapes. The remaining
 * functions read attribute and cell values, and report unusable input by their result instead of a
 * status.
 */
#include "xlsx/part/part.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/strings/text_str.h"
#include "ooxml/xml/element.h"

namespace zq {

void XlsxPart::Construct(int* err) { rels_ = _XML_Rship_Parse::New(app(), err); }

void XlsxPart::destruct() {
  Close();
  rels_.reset();
}

void XlsxPart::Begin(_ZIP_Stream* entry, int* err) {
  *err = ERR_OK;
  begun_ = false;
  if (!entry) return;
  rels_->Begin(entry, err);
  // After a failure here the part counts as not begun, so a later `Step` returns ERR_OK without
  // reading.
  begun_ = !*err;
  if (begun_) Begun(err);
}

void XlsxPart::Close() {
  // `rels_` is null when its creation failed, and `begun_` makes a second call harmless, as when
  // `destruct` follows an error.
  if (rels_ && begun_) rels_->Close();
  begun_ = false;
}

void XlsxPart::Step(int* err) {
  *err = ERR_OK;
  if (!begun_) return;
  _XML_Parse* parser = rels_->Parser();
  const int64_t start = parser->CurPosition();
  for (;;) {
    parser->Parsing(err);
    if (*err) {
      Close();
      return;
    }
    // Reaching the end does not close the part: `Begun()` stays true until `Close`.
    if (parser->IsEnd()) return;
    _XML_Element* item = parser->CurElement();
    if (_XML_Element_Tag* tag = AsTag(item)) {
      // An empty element passes both tests, a plain start tag the first, an end tag the second. A
      // failing `StartTag` suppresses the `EndTag` of the same item.
      if (!tag->IsEndTag()) StartTag(tag, err);
      if (!*err && tag->IsClosed()) EndTag(tag, err);
    } else if (_XML_Element_Value* text = AsValue(item)) {
      Text(text, err);
    }
    if (*err) {
      Close();
      return;
    }
    // Tested after a whole item, so a slice may overrun but never stops inside one. A slice
    // started at 20000 yields once the position reaches 28192.
    if (parser->CurPosition() - start >= kSliceBytes) {
      *err = ERR_CONTINUE;
      return;
    }
  }
}

void XlsxPart::ReadToEnd(int* err) {
  do Step(err);
  while (*err == ERR_CONTINUE);
}

void XlsxText::Append(std::string_view text, int* err) {
  bytes_.Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), err);
}

Ref<_X_STRING> XlsxText::Make(void* app, int* err) const {
  return Decode(app, {reinterpret_cast<const char*>(bytes_.Data()), static_cast<size_t>(bytes_.Size())}, err);
}

void XlsxText::AppendTo(void* app, Array<uint16_t>* out, int* err) const {
  DecodeInto(app, {reinterpret_cast<const char*>(bytes_.Data()), static_cast<size_t>(bytes_.Size())}, out,
             err);
}

namespace {

int HexDigit(uint16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// ASCII without NUL: each byte is its own unit.
bool PlainAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<uint8_t>(c);
    return byte > 0 && byte < 0x80;
  });
}

/// Appends units 0..n-1 (`at(i)` is unit i) to `out`, each "_xHHHH_" as the character HHHH.
template <class UnitAt>
void AppendUnescaped(UnitAt at, int n, Array<uint16_t>* out, int* err) {
  // An escape shrinks seven units to one, so n more units are always enough.
  out->Reserve(out->Size() + n, err);
  for (int i = 0; i < n && !*err; ++i) {
    // The last unit looked at is i + 6, hence the bound: "_x0041_" alone has n = 7, passes at i =
    // 0 and gives "A".
    const uint16_t c = at(i);
    // "_xHHHH_" stands for the character HHHH; "_x005F_" escapes a literal underscore.
    if (c == '_' && i + 6 < n && at(i + 1) == 'x' && at(i + 6) == '_') {
      int value = 0;
      bool hex = true;
      for (int k = 2; k < 6 && hex; ++k) {
        const int d = HexDigit(at(i + k));
        hex = d >= 0;
        value = value * 16 + d;
      }
      if (hex) {
        out->Add(static_cast<uint16_t>(value), err);
        // With the loop's own step this passes all seven units, and the decoded character is not
        // scanned again: "_x005F_x0041_" gives the literal text "_x0041_".
        i += 6;
        continue;
      }
    }
    out->Add(c, err);
  }
}

}  // namespace

void XlsxText::DecodeInto(void* app, std::string_view text, Array<uint16_t>* out, int* err) {
  if (text.empty()) return;
  // Most texts are plain ASCII: they need no conversion on the way.
  if (PlainAscii(text)) {
    const auto byte = [&](int i) { return static_cast<uint16_t>(static_cast<uint8_t>(text[i])); };
    return AppendUnescaped(byte, static_cast<int>(text.size()), out, err);
  }
  // Converted before the escapes are resolved, so `AppendUnescaped` sees whole units; a failure up
  // to here leaves `out` as it was.
  Owned<_TEXT_STR> units = _TEXT_STR::New(app, _TEXT_STR::kUnicode, err);
  if (*err) return;
  AppendUtf8(units.get(), {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, err);
  if (*err) return;
  const auto unit = [&](int i) { return static_cast<uint16_t>(units->GetAt(i)); };
  AppendUnescaped(unit, units->Length(), out, err);
}

Ref<_X_STRING> XlsxText::Decode(void* app, std::string_view text, int* err) {
  if (text.empty()) return _X_STRING::New(app, err);
  Array<uint16_t> out(app);
  DecodeInto(app, text, &out, err);
  if (*err) return nullptr;
  return _X_STRING::New(app, out.Span(), err);
}

bool ParseXlsxNumber(std::string_view text, double* value) {
  char buffer[64];
  while (!text.empty() && (text.front() == ' ')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ')) text.remove_suffix(1);
  // `strtod` needs a terminated string, which a view does not promise, so the text is copied; 63
  // characters is the most that leaves room for the zero.
  if (text.empty() || text.size() >= sizeof buffer) return false;
  // A decimal number only: the C reader would also take hexadecimal, which no writer stores.
  if (text.find_first_of("xX") != std::string_view::npos) return false;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = 0;
  char* end = nullptr;
  const double v = std::strtod(buffer, &end);
  // The whole text has to be used up: "12abc" stops at "a" and is refused, with `*value`
  // untouched.
  if (end != buffer + text.size()) return false;
  *value = v;
  return true;
}

bool XlsxCachedBool(std::string_view text) {
  double value = 0;
  if (ParseXlsxNumber(text, &value)) return value != 0;
  return text == "true";
}

std::string_view XlsxRelationshipId(const _XML_Element_Tag* tag) {
  if (tag->HasAttr("r:id")) return tag->AttrView("r:id");
  static constexpr std::string_view kNamespaces[] = {
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
      "http://purl.oclc.org/ooxml/officeDocument/relationships"};
  for (int i = 0; i < tag->AttrCount(); ++i) {
    const std::string_view name = tag->AttrName(i);
    // The length test drops a bare ":id", which has no prefix to look up.
    if (name.size() <= 3 || !name.ends_with(":id")) continue;
    const std::string_view prefix = name.substr(0, name.size() - 3);
    // "xmlns:id" declares a prefix named "id"; it is not an id attribute.
    if (prefix == "xmlns") continue;
    // The nearest declaration of the prefix holds.
    for (const _XML_Element* at = tag; at; at = at->Parent()) {
      const _XML_Element_Tag* around = AsTag(const_cast<_XML_Element*>(at));
      if (!around) continue;
      const int decl = [&] {
        for (int j = 0; j < around->AttrCount(); ++j) {
          const std::string_view attr = around->AttrName(j);
          // 6 is the length of "xmlns:"; for the prefix "rel" the name sought is "xmlns:rel", 9
          // characters.
          if (attr.size() == prefix.size() + 6 && attr.starts_with("xmlns:") && attr.substr(6) == prefix)
            return j;
        }
        return -1;
      }();
      if (decl < 0) continue;
      const std::string_view uri = around->AttrView(decl);
      if (std::find(std::begin(kNamespaces), std::end(kNamespaces), uri) != std::end(kNamespaces))
        return tag->AttrView(i);
      // A nearer declaration with another address hides outer ones, so the walk up ends and the
      // tag's next attribute is tried.
      break;
    }
  }
  return {};
}

}  // namespace zq
