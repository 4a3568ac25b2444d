// The worksheet substream: rows, cells and their strings and formulas, column information,
// merged areas, notes, page setup, headers and footers and the window, into one sheet.
#pragma once

#include <cstdint>

#include "base/containers/hash_map.h"
#include "sheet/model/workbook.h"
#include "sheet/xls/biff_records.h"
#include "sheet/xls/globals_reader.h"

namespace zq {

class XlsSheetReader final : public _BASE_CLASS {
 public:
  /// The reader of worksheet number `sheet_number` (from 1, in stream order).
  static Owned<XlsSheetReader> New(void* app, XlsReadContext* context, _Xls_Sheet* sheet, int sheet_number,
                                   int* err) {
    return Make<XlsSheetReader>(app, err, context, sheet, sheet_number);
  }
  void Construct(XlsReadContext* context, _Xls_Sheet* sheet, int sheet_number, int*) {
    context_ = context;
    sheet_ = sheet;
    sheet_number_ = sheet_number;
    texts_.SetApp(app());
    drawing_.SetApp(app());
  }

  /// One record of the substream. ERR_CORRUPT for a record too short for its fields.
  void ParseRecord(const BiffRecord& record, int* err);
  _Xls_Sheet* Sheet() const { return sheet_; }
  /// The sheet's OfficeArt data, in stream order: drawing records and the drawing data of
  /// object and text-object records.
  std::span<const uint8_t> Drawing() const { return drawing_.Span(); }

 private:
  void AddCell(int row, const XlsCell& cell, int* err);
  void ReadFormula(ByteCursor in, int* err);
  void ReadRowIndex(ByteCursor in, int* err);
  void ReadFormulaString(const BiffRecord& record, int* err);
  void ReadLabel(const BiffRecord& record, int* err);
  void ReadRichString(const BiffRecord& record, int* err);
  void ReadMulRk(ByteCursor in, int* err);
  void ReadMulBlank(ByteCursor in, int* err);
  void ReadMergeCells(ByteCursor in, int* err);
  void ReadHeaderFooter(const BiffRecord& record, int* err);
  void ReadHyperlink(ByteCursor in, int* err);
  void ReadObject(ByteCursor in);
  void ReadTextObject(const BiffRecord& record, int* err);
  void ReadNote(const BiffRecord& record, int* err);
  void ReadLoneContinue(std::span<const uint8_t> body, int* err);

  XlsReadContext* context_ = nullptr;
  _Xls_Sheet* sheet_ = nullptr;
  // The formula whose text result a STRING record brings; -1 without one.
  int pending_row_ = -1, pending_col_ = -1, pending_xf_ = -1;
  int sheet_number_ = 0;
  int text_objects_ = 0;
  bool in_custom_view_ = false;         // between the records of a saved custom view
  int last_object_ = -1;                // id of the last OBJ record's object
  HashMap<int, Ref<_X_STRING>> texts_;  // note and text-box texts by object id
  Array<uint8_t> drawing_;
};

}  // namespace zq
