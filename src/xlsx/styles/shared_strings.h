// The shared-string part: every "si" is one entry of the workbook's string table, in order, so
// that a cell's index finds its text. An empty "si" still takes its index. Phonetic runs ("rPh")
// are not part of the text.
#pragma once

#include "sheet/model/workbook.h"
#include "xlsx/workbook/part.h"

namespace zq {

class XlsxSharedStrings final : public XlsxPart {
 public:
  static Ref<XlsxSharedStrings> New(void* app, _X_WORKBOOK* book, int* err) {
    return Make<XlsxSharedStrings>(app, err, book);
  }
  void Construct(_X_WORKBOOK* book, int* err) {
    XlsxPart::Construct(err);
    book_ = book;
    text_.SetApp(app());
  }

 protected:
  void StartTag(_XML_Element_Tag* tag, int* err) override;
  void EndTag(_XML_Element_Tag* tag, int* err) override;
  void Text(_XML_Element_Value* text, int* err) override;

 private:
  _X_WORKBOOK* book_ = nullptr;
  XlsxText text_;
  bool in_item_ = false;
  bool in_text_ = false;
  int phonetic_ = 0;  // open "rPh" elements
};

}  // namespace zq
