// The pictures of a worksheet's page headers and footers: a VML part whose picture shapes are
// named by their place ("LH" the left header, "CFFIRST" the centre footer of first pages, ...),
// each with its size in its style and its picture in the part's relationships. Once the part is
// read, `AddPictures` gives the sheet one picture per place in a fixed order (default, even,
// first pages; headers before footers; left, centre, right), which the picture codes of the
// header and footer texts take in turn.
#pragma once

#include "base/containers/array.h"
#include "sheet/model/sheet.h"
#include "xlsx/part/part.h"
#include "xlsx/viewer/xlsx_viewer.h"

namespace zq {

class XlsxHeaderPictures final : public XlsxPart {
 public:
  static constexpr int kPlaces = 18;

  static Ref<XlsxHeaderPictures> New(void* app, _7_X_VIEWER* viewer, _Xls_Sheet* sheet, int* err) {
    return Make<XlsxHeaderPictures>(app, err, viewer, sheet);
  }
  void Construct(_7_X_VIEWER* viewer, _Xls_Sheet* sheet, int* err);
  void destruct() override;

  /// Hands the pictures found to the sheet. Places without a picture, a size or a picture part
  /// are passed over; only a memory shortage is an error.
  void AddPictures(int* err);

 protected:
  void StartTag(_XML_Element_Tag* tag, int* err) override;
  void EndTag(_XML_Element_Tag* tag, int* err) override;

 private:
  struct Place {
    Array<char> style;
    Ref<_ZIP_Stream> picture;
  };
  void AddPicture(int place, int* err);

  _7_X_VIEWER* viewer_ = nullptr;
  _Xls_Sheet* sheet_ = nullptr;
  Place places_[kPlaces];
  int shape_ = -1;  // the place of the shape being read; -1 outside one, or once it has its picture
  Array<char> shape_style_;
};

}  // namespace zq
