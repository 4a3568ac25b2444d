// The shared-string part: every "si" is one entry of the workbook's string table, in order, so
// that a cell's index finds its text. An empty "si" still takes its index.
#pragma once

#include "sheet/model/workbook.h"
#include "xlsx/part/part.h"
#include "xlsx/styles/rich_text.h"

namespace zq {

class XlsxSharedStrings final : public XlsxPart {
 public:
  static Ref<XlsxSharedStrings> New(void* app, _X_WORKBOOK* book, _7_VIEWER* viewer, int* err) {
    return Make<XlsxSharedStrings>(app, err, book, viewer);
  }
  void Construct(_X_WORKBOOK* book, _7_VIEWER* viewer, int* err) {
    XlsxPart::Construct(err);
    book_ = book;
    item_.Construct(app(), book, viewer);
  }
  void destruct() override {
    item_.Free();
    XlsxPart::destruct();
  }

 protected:
  void StartTag(_XML_Element_Tag* tag, int* err) override;
  void EndTag(_XML_Element_Tag* tag, int* err) override;
  void Text(_XML_Element_Value* text, int* err) override;

 private:
  _X_WORKBOOK* book_ = nullptr;
  XlsxRichText item_;
};

}  // namespace zq
