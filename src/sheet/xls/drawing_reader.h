// `_XLS_DRAW_READER`: the walker of a worksheet's OfficeArt records. The sheet's drawing
// records, with the drawing data its OBJ and TXO records carry, are collected while the sheet
// is read and walked once the sheet's records are done (the notes its shapes belong to come
// last); each finished top-level shape joins the sheet's drawing objects.
#pragma once

#include <cstdint>
#include <span>

#include "drawing/records/drawobj_reader.h"
#include "sheet/model/sheet.h"

namespace zq {

class _DOC_READER;
class _XLS_VIEWER;

class _XLS_DRAW_READER final : public _DRAWOBJ_READER {
 public:
  /// The walker of sheet number `sheet_number` (from 1, in workbook order).
  static Owned<_XLS_DRAW_READER> New(void* app, _DOC_READER* doc, _XLS_VIEWER* viewer, _Xls_Sheet* sheet,
                                     int sheet_number, int* err);
  void Construct(_DOC_READER* doc, _XLS_VIEWER* viewer, _Xls_Sheet* sheet, int sheet_number, int* err);

  /// Walks the whole drawing data; the shapes are added as they are finished.
  void Walk(std::span<const uint8_t> data, int* err);

  void ClientAddDrawObject(_DRAW_BASE* object, int* err) override;
  /// Text boxes of a sheet are numbered in reading order under the sheet's number.
  int TextID(int) override { return sheet_number_ << 16 | text_counter_++; }
  Ref<_CLIENT_ANCHOR> ReadClientAnchor(std::span<const uint8_t> data, int* err) override;

  int ShapesAdded() const { return added_; }

 private:
  _DOC_READER* doc_ = nullptr;
  _XLS_VIEWER* xls_viewer_ = nullptr;
  _Xls_Sheet* sheet_ = nullptr;
  int sheet_number_ = 0;
  int text_counter_ = 0;
  int added_ = 0;
  int charts_ = 0;  // chart frames met, which number the sheet's charts
};

}  // namespace zq
