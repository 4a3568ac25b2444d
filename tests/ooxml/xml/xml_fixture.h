// Runs the XML parser over text in memory and writes what it delivers as one line:
// "<a x=1>" start, "<b/>" empty, "</a>" end, "'text'" character data (UTF-8), "!N" a status.
#pragma once

#include <string>

#include "ooxml/xml/memory_readers.h"
#include "ooxml/xml/parser.h"

namespace zq::testing {

inline std::string Utf8Of(_STRING* text) {
  std::string out;
  for (int i = 0; i < text->Length(); ++i) {
    // The cast keeps the unit within 0 to 0xFFFF when it widens, even if the character type is
    // signed.
    uint32_t c = static_cast<uint16_t>(text->GetAt(i));
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text->Length()) {
      // Joins a surrogate pair and steps over its second half: D83D DE00 gives 0x10000 + 0xF400 +
      // 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint16_t>(text->GetAt(++i)) - 0xDC00);
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6), out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12), out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // 0x1F600 is split into 3, 6, 6 and 6 bits and comes out as F0 9F 98 80.
      out += static_cast<char>(0xF0 | c >> 18), out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F)), out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Needs a parser on which Begin has succeeded. Each Parsing call moves on to another item, so an
// item is written out before the next call, and a status is appended after whatever was delivered
// before it.
inline std::string Trace(_XML_Parse* parser) {
  std::string out;
  int err = 0;
  // The bound turns a parser that never reaches its end into !loop instead of a hanging test.
  for (int guard = 0; guard < 100000; ++guard) {
    parser->Parsing(&err);
    if (err) return out + "!" + std::to_string(err);
    if (parser->IsEnd()) return out;
    _XML_Element* item = parser->CurElement();
    if (auto* tag = AsTag(item)) {
      out += tag->IsEndTag() ? "</" : "<";
      out += tag->NameView();
      for (int i = 0; i < tag->AttrCount(); ++i) {
        out += " ";
        out += tag->AttrName(i);
        out += "=";
        out += Utf8Of(tag->Attr_Value(tag->AttrName(i), &err));
      }
      out += tag->IsEmptyTag() ? "/>" : ">";
    } else if (auto* value = AsValue(item)) {
      out += "'" + Utf8Of(value->Text(&err)) + "'";
    }
  }
  return out + "!loop";
}

/// Parses `xml` whole; a failing start shows as "!N" at once.
inline std::string TraceOf(const std::string& xml) {
  int err = 0;
  Ref<_XML_Parse> parser = _XML_Parse::New(nullptr, &err);
  Ref<_XML_Buffer_Reader> reader = _XML_Buffer_Reader::New(
      nullptr, reinterpret_cast<const uint8_t*>(xml.data()), static_cast<int64_t>(xml.size()), &err);
  parser->Begin(reader.get(), &err);
  if (err) return "!" + std::to_string(err);
  return Trace(parser.get());
}

}  // namespace zq::testing
