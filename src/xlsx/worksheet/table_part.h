// A table part of a worksheet: one table over a range of the sheet, with its style, its columns
// and the differential formats of its regions. The range is cut to the sheet's cells plus a
// margin, so that a table over whole columns cannot fill the grid.
#pragma once

#include "sheet/model/sheet.h"
#include "xlsx/part/part.h"

namespace zq {

class XlsxTablePart final : public XlsxPart {
 public:
  static Ref<XlsxTablePart> New(void* app, _Xls_Sheet* sheet, int* err) {
    return Make<XlsxTablePart>(app, err, sheet);
  }
  void Construct(_Xls_Sheet* sheet, int* err) {
    XlsxPart::Construct(err);
    sheet_ = sheet;
  }
  void destruct() override {
    table_.reset();
    XlsxPart::destruct();
  }

  /// Rows and columns a table may reach beyond the sheet's cells.
  static constexpr int kRowMargin = 256;
  static constexpr int kColMargin = 32;

 protected:
  void StartTag(_XML_Element_Tag* tag, int* err) override;
  void EndTag(_XML_Element_Tag* tag, int* err) override;

 private:
  void StartTable(_XML_Element_Tag* tag, int* err);
  void ReadStyle(_XML_Element_Tag* tag, int* err);
  void ReadColumn(_XML_Element_Tag* tag, int* err);
  void CutToCells(CellRange* range) const;

  _Xls_Sheet* sheet_ = nullptr;
  Ref<_X_TABLE> table_;
};

}  // namespace zq
