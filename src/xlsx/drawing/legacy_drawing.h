// A worksheet's legacy (VML) drawing: the shapes that show comments, and form controls and
// other objects of older files. Comment shapes are left to the comments, which show as marks
// in their cells, and hidden shapes are not drawn. Every other top-level shape becomes a plain
// box (its fill and outline, or its picture; no caption) placed by the position and size of its
// style; groups are passed over.
#pragma once

#include "drawing/model/draw_object.h"
#include "sheet/model/sheet.h"
#include "xlsx/workbook/part.h"
#include "xlsx/workbook/xlsx_viewer.h"

namespace zq {

class XlsxLegacyDrawing final : public XlsxPart {
 public:
  static Ref<XlsxLegacyDrawing> New(void* app, _7_X_VIEWER* viewer, _Xls_Sheet* sheet, int* err) {
    return Make<XlsxLegacyDrawing>(app, err, viewer, sheet);
  }
  void Construct(_7_X_VIEWER* viewer, _Xls_Sheet* sheet, int* err) {
    XlsxPart::Construct(err);
    viewer_ = viewer;
    sheet_ = sheet;
  }
  void destruct() override {
    shape_.reset();
    XlsxPart::destruct();
  }

 protected:
  void StartTag(_XML_Element_Tag* tag, int* err) override;
  void EndTag(_XML_Element_Tag* tag, int* err) override;

 private:
  void BeginShape(_XML_Element_Tag* tag, int* err);
  void EndShape(int* err);
  /// "v:imagedata": the shape shows that picture.
  void Picture(_XML_Element_Tag* tag, int* err);

  _7_X_VIEWER* viewer_ = nullptr;
  _Xls_Sheet* sheet_ = nullptr;
  Ref<_DRAW_ITEM> shape_;  // the top-level shape being read
  int shape_depth_ = -1;
  int groups_ = 0;  // open "v:group" elements
  bool note_ = false;
  bool hidden_ = false;
  int left_ = 0, top_ = 0, width_ = -1, height_ = -1;  // twips, from the style
  int order_ = 0;
};

}  // namespace zq
