// An external-link part: another workbook that formulas of this one refer to. Its
// "externalBook" becomes one supporting book of the workbook, with the path its relationship
// names, its sheet names and the cell values cached for each sheet, which formulas read in
// place of the other workbook. Every part yields one book, so that the book numbers of formulas
// ("[2]Sales!B4") stay those of the workbook's list: a DDE or OLE link, or a book whose sheets
// are not listed, is a book without sheets.
#pragma once

#include "sheet/model/workbook.h"
#include "xlsx/part/part.h"

namespace zq {

class XlsxExternalLinkPart final : public XlsxPart {
 public:
  static Ref<XlsxExternalLinkPart> New(void* app, _X_WORKBOOK* book, int* err) {
    return Make<XlsxExternalLinkPart>(app, err, book);
  }
  void Construct(_X_WORKBOOK* book, int* err) {
    XlsxPart::Construct(err);
    book_ = book;
    value_.SetApp(app());
  }
  /// Adds the book read so far (or an empty one), so that a damaged part still takes its number.
  void Finish(int* err);

 protected:
  void Begun(int* err) override;
  void StartTag(_XML_Element_Tag* tag, int* err) override;
  void EndTag(_XML_Element_Tag* tag, int* err) override;
  void Text(_XML_Element_Value* text, int* err) override;

 private:
  void StartCell(_XML_Element_Tag* tag);
  void EndCell(int* err);

  _X_WORKBOOK* book_ = nullptr;
  SupBook link_;
  bool added_ = false;
  bool in_book_ = false;
  // The sheet whose cells are read, by its place in the list (which may still grow); -1 outside
  // "sheetData".
  int sheet_ = -1;
  int row_ = -1, col_ = -1;
  bool in_cell_ = false, in_value_ = false, has_value_ = false;
  int type_ = FormulaValue::kNumber;  // from the cell's "t"
  bool shared_ = false;               // "s": the value is an index of the workbook's shared strings
  XlsxText value_;
};

}  // namespace zq
