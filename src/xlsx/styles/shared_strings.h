// The shared-string part: every "si" is one entry of the workbook's string table, in order, so
// that a cell's index finds its text. An empty "si" still takes its index. Phonetic runs ("rPh")
// are not part of the text. Rich-text runs get their fonts; equal run fonts are one font.
#pragma once

#include "base/containers/hash_map.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "sheet/model/workbook.h"
#include "xlsx/workbook/part.h"

namespace zq {

class XlsxSharedStrings final : public XlsxPart {
 public:
  static Ref<XlsxSharedStrings> New(void* app, _X_WORKBOOK* book, _7_VIEWER* viewer, int* err) {
    return Make<XlsxSharedStrings>(app, err, book, viewer);
  }
  void Construct(_X_WORKBOOK* book, _7_VIEWER* viewer, int* err) {
    XlsxPart::Construct(err);
    book_ = book;
    viewer_ = viewer;
    text_.SetApp(app());
    units_.SetApp(app());
    runs_.SetApp(app());
    fonts_.SetApp(app());
  }
  void destruct() override {
    run_font_.reset();
    units_.Free();
    runs_.Free();
    fonts_.Free();
    XlsxPart::destruct();
  }

 protected:
  void StartTag(_XML_Element_Tag* tag, int* err) override;
  void EndTag(_XML_Element_Tag* tag, int* err) override;
  void Text(_XML_Element_Value* text, int* err) override;

 private:
  _X_WORKBOOK* book_ = nullptr;
  _7_VIEWER* viewer_ = nullptr;
  /// The id of a font equal to `font`, registering it when new.
  int InternFont(Ref<_X_FONT> font, int* err);

  XlsxText text_;
  Array<uint16_t> units_;  // the item's text so far
  Array<TextRun> runs_;
  Ref<_X_FONT> run_font_;  // the properties of the run being read
  int run_start_ = 0;
  HashMap<uint64_t, int> fonts_;  // run fonts by their properties' hash
  bool in_item_ = false;
  bool in_text_ = false;
  int phonetic_ = 0;  // open "rPh" elements
};

}  // namespace zq
