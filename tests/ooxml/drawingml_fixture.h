// Reads DrawingML fragments written in the tests with one root handler, over an Open XML viewer.
#pragma once

#include <functional>
#include <string>

#include "ooxml/viewer/ooxml_viewer.h"
#include "ooxml/xml/memory_readers.h"
#include "ooxml/xml/part_reader.h"

namespace zq::testing {

class TestViewer final : public _7_VIEWER {
 public:
  static Ref<TestViewer> New(int* err, int type = VIEWER_TYPE_DOCX) {
    Ref<TestViewer> viewer = Make<TestViewer>(nullptr, err);
    if (*err) return nullptr;
    viewer->type = type;
    viewer->Construct_2007(err);
    return *err ? nullptr : viewer;
  }
  int ViewerType() override { return type; }
  int ThemeColor(int n) override {
    return type == VIEWER_TYPE_PPTX ? kThemeColorToken | n : _7_VIEWER::ThemeColor(n);
  }
  Ref<_7_TextBody_Hcy> NewTextBodyHandler(int* err) override {
    *err = ERR_OK;
    return text_body;
  }
  int type = VIEWER_TYPE_DOCX;
  /// What reads the text bodies of shapes; none unless a test gives one.
  Ref<_7_TextBody_Hcy> text_body;
};

using RootFn = std::function<_XML_Prog_Hcy*(_XML_Element_Tag*, int*)>;

class FragmentReader final : public _XML_Part_Reader {
 public:
  void Construct(const std::string& xml, RootFn root, int* err) {
    xml_ = xml;
    root_ = std::move(root);
    parser_ = _XML_Parse::New(app(), err);
    if (*err) return;
    reader_ = _XML_Buffer_Reader::New(app(), reinterpret_cast<const uint8_t*>(xml_.data()),
                                      static_cast<int64_t>(xml_.size()), err);
    if (!*err) parser_->Begin(reader_.get(), err);
  }

 protected:
  _XML_Parse* Parser() override { return parser_.get(); }
  _XML_Prog_Hcy* Parse_Root(_XML_Element_Tag* tag, int* err) override { return root_(tag, err); }

 private:
  std::string xml_;
  RootFn root_;
  Ref<_XML_Parse> parser_;
  Ref<_XML_Buffer_Reader> reader_;
};

/// Reads `xml` whole with `root` deciding the root handler; the final status.
inline int ReadFragment(const std::string& xml, RootFn root) {
  int err = 0;
  Ref<FragmentReader> reader = Make<FragmentReader>(nullptr, &err, xml, std::move(root));
  if (err) return err;
  reader->ReadToEnd(&err);
  return err;
}

/// Reads `xml` with `handler` (already begun) in charge of its root element.
template <class H>
int ReadWith(const std::string& xml, H* handler) {
  return ReadFragment(xml, [handler](_XML_Element_Tag*, int*) -> _XML_Prog_Hcy* { return handler; });
}

constexpr int Rgb(int r, int g, int b) { return r | g << 8 | b << 16; }

}  // namespace zq::testing
