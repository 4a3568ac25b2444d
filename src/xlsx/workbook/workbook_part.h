// The workbook part: the date system and the sheet list. Each "sheet" becomes a sheet entry of
// the workbook, in order, with the package entry of its part (null when the part is missing).
#pragma once

#include "base/containers/array.h"
#include "sheet/formula/token.h"
#include "sheet/model/sheet_objects.h"
#include "sheet/model/workbook.h"
#include "xlsx/part/part.h"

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
    externals_.SetApp(app());
    areas_.SetApp(app());
    name_.SetApp(app());
  }
  void destruct() override {
    parts_.Free();
    externals_.Free();
    areas_.Free();
    XlsxPart::destruct();
  }

  /// A print area as read: whole columns or rows run to the grid's end until the sheet's used
  /// range is known (`AddPrintArea` cuts them).
  struct PrintArea {
    int sheet = -1;  // entry position
    FormulaToken place;
  };
  /// The print area of `sheet`, cut to its used range, as the workbook's built-in name.
  void AddPrintArea(_Xls_Sheet* sheet, int* err);

  /// The parts of the sheet entries, by entry position.
  int SheetCount() const { return parts_.Size(); }
  _ZIP_Stream* SheetPart(int i) const { return parts_[i].get(); }
  /// The external-link parts, in the order of the "externalReference" elements (null where the
  /// part is missing: its book keeps its number all the same).
  std::span<const Ref<_ZIP_Stream>> ExternalParts() const { return externals_.Span(); }

 protected:
  void StartTag(_XML_Element_Tag* tag, int* err) override;
  void EndTag(_XML_Element_Tag* tag, int* err) override;
  void Text(_XML_Element_Value* text, int* err) override;

 private:
  _X_WORKBOOK* book_ = nullptr;
  Array<Ref<_ZIP_Stream>> parts_;
  Array<Ref<_ZIP_Stream>> externals_;
  Array<PrintArea> areas_;
  XlsxText name_;
  // The defined name being read: a print area, another built-in name, another name on a sheet's
  // cells, or one not kept.
  enum class NameKind { kNone, kPrintArea, kBuiltin, kDefined };
  NameKind name_kind_ = NameKind::kNone;
  int name_sheet_ = -1;  // its "localSheetId"; -1 for a workbook-wide name
  int builtin_ = -1;     // its built-in code
  Ref<_X_STRING> name_title_;
  /// The code of one of the thirteen built-in names ("_xlnm.Print_Titles" 7); -1 for others. Other
  /// "_xlnm." names, such as that of a filter's range, are ordinary names.
  static int BuiltinId(std::string_view name);
};

}  // namespace zq
