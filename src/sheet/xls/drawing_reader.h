// `_XLS_DRAW_READER`: the walker of a worksheet's OfficeArt records. The sheet's drawing
// records, with the drawing data its OBJ and TXO records carry, are collected while the sheet
// is read and walked once the sheet's records are done (the notes its shapes belong to come
// last); each finished top-level shape joins the sheet's drawing objects.
//
// `_XLS_HF_DRAW_READER` walks the drawing of a sheet's header and footer pictures, whose
// pictures live in a blip store of their own (ids from `_X_PIC_LOADER::kHeaderFooterFirstId`).
#pragma once

#include <cstdint>
#include <span>

#include "drawing/records/drawobj_reader.h"
#include "sheet/model/sheet.h"

namespace zq {

class _DOC_READER;
class _XLS_VIEWER;

class _XLS_DRAW_READER : public _DRAWOBJ_READER {
 public:
  /// The walker of sheet number `sheet_number` (from 1, in workbook order).
  static Owned<_XLS_DRAW_READER> New(void* app, _DOC_READER* doc, _XLS_VIEWER* viewer, _Xls_Sheet* sheet,
                                     int sheet_number, int* err);
  void Construct(_DOC_READER* doc, _XLS_VIEWER* viewer, _Xls_Sheet* sheet, int sheet_number, int* err);

  /// Walks the whole drawing data; the shapes are added as they are finished.
  void Walk(std::span<const uint8_t> data, int* err);

  void ClientAddDrawObject(_DRAW_BASE* object, int* err) override;
  /// Gives each chart frame of `object` (a shape or a group) the sheet's next chart number.
  void NumberCharts(_DRAW_BASE* object, int depth);
  /// Text boxes of a sheet are numbered in reading order under the sheet's number.
  int TextID(int) override { return sheet_number_ << 16 | text_counter_++; }
  Ref<_CLIENT_ANCHOR> ReadClientAnchor(std::span<const uint8_t> data, int* err) override;

 protected:
  /// Queues the pictures and text boxes of an object that was added.
  void QueueImages(_DRAW_BASE* object, int* err);

  _DOC_READER* doc_ = nullptr;
  _XLS_VIEWER* xls_viewer_ = nullptr;
  _Xls_Sheet* sheet_ = nullptr;
  int sheet_number_ = 0;
  int text_counter_ = 0;
  int added_ = 0;
  int charts_ = 0;  // chart frames met, which number the sheet's charts
};

class _XLS_HF_DRAW_READER final : public _XLS_DRAW_READER {
 public:
  static Owned<_XLS_HF_DRAW_READER> New(void* app, _DOC_READER* doc, _XLS_VIEWER* viewer, _Xls_Sheet* sheet,
                                        int* err);

  /// Every picture is a default-page header picture; the header and footer texts take them in
  /// order, one for each picture code.
  void ClientAddDrawObject(_DRAW_BASE* object, int* err) override;
  int TextID(int value) override { return value; }
  int BlipID(int index) override;
};

}  // namespace zq
