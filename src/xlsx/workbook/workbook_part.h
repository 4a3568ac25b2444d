// The workbook part: the date system and the sheet list. Each "sheet" becomes a sheet entry of
// the workbook, in order, with the package entry of its part (null when the part is missing).
#pragma once

#include "base/containers/array.h"
#include "sheet/model/workbook.h"
#include "xlsx/workbook/part.h"

namespace zq {

class XlsxWorkbookPart final : public XlsxPart {
 public:
  static Ref<XlsxWorkbookPart> New(void* app, _X_WORKBOOK* book, int* err) {
    return Make<XlsxWorkbookPart>(app, err, book);
  }
  void Construct(_X_WORKBOOK* book, int* err) {
    XlsxPart::Construct(err);
    book_ = book;
    parts_.SetApp(app());
  }
  void destruct() override {
    parts_.Free();
    XlsxPart::destruct();
  }

  /// The parts of the sheet entries, by entry position.
  int SheetCount() const { return parts_.Size(); }
  _ZIP_Stream* SheetPart(int i) const { return parts_[i].get(); }

 protected:
  void StartTag(_XML_Element_Tag* tag, int* err) override;

 private:
  _X_WORKBOOK* book_ = nullptr;
  Array<Ref<_ZIP_Stream>> parts_;
};

}  // namespace zq
