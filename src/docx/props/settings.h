// The settings part: the few document settings that layout reads, into the Word document's
// `_W_DOP` (default tab stop, facing pages, where the gutter lies, note placement and numbering).
#pragma once

#include "docx/props/section_props.h"
#include "ooxml/xml/part_reader.h"

namespace zq {

class _W_DOP_PARSE final : public _XML_Part_Reader {
 public:
  static Ref<_W_DOP_PARSE> New(void* app, _7_W_PROPS* props, int* err) {
    return Make<_W_DOP_PARSE>(app, err, props);
  }
  void Construct(_7_W_PROPS* props, int* err);

  /// Starts on the part's text, with the format's defaults where they differ from the binary
  /// format's (endnotes at the end of the document).
  void Begin(_XML_Reader* part, int* err);

 protected:
  _XML_Parse* Parser() override { return parser_.get(); }
  _XML_Prog_Hcy* Parse_Root(_XML_Element_Tag* tag, int* err) override;

 private:
  _7_W_PROPS* props_ = nullptr;
  Ref<_XML_Parse> parser_;
  Ref<_XML_Prog_Hcy> root_;  // "w:settings"
};

}  // namespace zq
