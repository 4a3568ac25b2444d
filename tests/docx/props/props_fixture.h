// Reads WordprocessingML snippets through the property handlers, over a Word document of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "docx/props/styles.h"
#include "ooxml/xml/memory_readers.h"
#include "ooxml/xml/parser.h"
#include "ooxml/xml/part_reader.h"

namespace zq::testing_support {

/// The source of a .docx document: fonts by name, borders of type 0 give none.
class DocxSource final : public _W_SOURCE {
 public:
  bool IsCurrentReading() const override { return false; }
  bool NamesFonts() const override { return true; }
  bool IsBrcStyleNone(const _W_BRC& brc) const override { return brc.brcType == 0; }
};

class PropsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_ = _W_DOCUMENT::New(nullptr, &source_, &err_);
    ASSERT_EQ(err_, ERR_OK);
    props_ = _7_W_PROPS::New(nullptr, doc_.get(), nullptr, &err_);
    ASSERT_EQ(err_, ERR_OK);
  }

  /// Wraps `body` in an element that declares the "w" and "r" prefixes.
  static std::string Doc(const std::string& root, const std::string& body) {
    return "<" + root +
           " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
           " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
           body + "</" + root + ">";
  }

  /// Feeds `xml` to `handler`, which the caller has begun; its first element is the handler's.
  /// Answers the status; fails the test when the handler does not end with its element.
  int Feed(_XML_Prog_Hcy* handler, const std::string& xml) {
    text_ = xml;
    int err = ERR_OK;
    Ref<_XML_Parse> parser = _XML_Parse::New(nullptr, &err);
    if (err) return err;
    Ref<_XML_Buffer_Reader> reader = _XML_Buffer_Reader::New(
        nullptr, reinterpret_cast<const uint8_t*>(text_.data()), static_cast<int64_t>(text_.size()), &err);
    if (err) return err;
    parser->Begin(reader.get(), &err);
    if (err) return err;
    _XML_Prog_Hcy* current = nullptr;
    bool entered = false;
    for (int guard = 0; guard < 100000; ++guard) {
      parser->Parsing(&err);
      if (err) return err;
      if (parser->IsEnd()) break;
      _XML_Element* item = parser->CurElement();
      if (!entered) {
        _XML_Element_Tag* tag = AsTag(item);
        if (!tag) continue;
        entered = true;
        current = handler->Enter(nullptr, tag, &err);
      } else if (current) {
        current = current->Progress(item, &err);
      }
      if (err) return err;
    }
    EXPECT_TRUE(entered && !current) << "the handler did not end: " << xml;
    return err;
  }

  /// Reads a whole part with `reader` (whose Begin takes an `_XML_Reader*`).
  template <class Part>
  int ReadPart(Part* part, const std::string& xml) {
    text_ = xml;
    int err = ERR_OK;
    Ref<_XML_Buffer_Reader> reader = _XML_Buffer_Reader::New(
        nullptr, reinterpret_cast<const uint8_t*>(text_.data()), static_cast<int64_t>(text_.size()), &err);
    part->Begin(reader.get(), &err);
    if (err) return err;
    for (int guard = 0; guard < 100000; ++guard) {
      part->Progress(&err);
      if (err != ERR_CONTINUE) return err;
    }
    return ERR_CONTINUE;
  }

  static std::string Utf8(const _STRING* s) {
    std::string out;
    for (int i = 0; s && i < s->Length(); ++i) out += static_cast<char>(s->GetAt(i));
    return out;
  }

  DocxSource source_;
  int err_ = ERR_OK;
  Owned<_W_DOCUMENT> doc_;
  Ref<_7_W_PROPS> props_;
  std::string text_;
};

}  // namespace zq::testing_support
