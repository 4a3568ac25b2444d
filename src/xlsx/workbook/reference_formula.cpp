/*
 * Builds a formula token from the text of a cell or area reference. Both entry points parse the
 * text first, then resolve the sheet name to an index, and finally build the token with the text
 * attached. They differ in where the sheet name comes from: the text itself or a separate
 * argument. An empty result with err at ERR_OK means the text did not parse, so callers must test
 * both.
 */
#include "xlsx/workbook/reference_formula.h"

#include "base/containers/array.h"
#include "ooxml/values/cell_reference.h"
#include "sheet/model/cells.h"

namespace zq {
namespace {

// The external-sheet index of a sheet name as read; a quoted name has its apostrophes doubled.
int SheetIndex(void* app, FormulaSheets* sheets, const CellReferenceText& place, int* err) {
  if (place.sheet.empty() || !sheets) return -1;
  // An unquoted name holds no doubled apostrophes and is looked up in place, without a copy.
  if (!place.quoted) return sheets->XtiOfSheet(place.sheet.data(), static_cast<int>(place.sheet.size()), err);
  Array<uint16_t> name(app);
  for (size_t i = 0; i < place.sheet.size() && !*err; ++i) {
    name.Add(place.sheet[i], err);
    // Keeps the first apostrophe of a pair and skips the second: It''s becomes It's.
    if (place.sheet[i] == '\'') ++i;  // the reader let only pairs through
  }
  return *err ? -1 : sheets->XtiOfSheet(name.Data(), name.Size(), err);
}

std::optional<FormulaToken> MakeToken(void* app, const CellReferenceText& place, int sheet,
                                      std::span<const uint16_t> ref, int* err) {
  FormulaToken token;
  if (place.IsCell()) {
    token = FormulaToken::CellRef(PTG_REF3D, PTG_CLASS_TEXT, place.first_row, place.first_col, sheet);
  } else {
    const bool columns = place.WholeColumns(), rows = place.WholeRows();
    // Rows and columns count from 0. $A:$C becomes rows 0 to kMaxSheetRows - 1 and columns 0 to 2;
    // $1:$2 becomes rows 0 to 1 and columns 0 to kMaxSheetCols - 1.
    token = FormulaToken::AreaRef(PTG_AREA3D, PTG_CLASS_TEXT, columns ? 0 : place.first_row,
                                  columns ? kMaxSheetRows - 1 : place.last_row, rows ? 0 : place.first_col,
                                  rows ? kMaxSheetCols - 1 : place.last_col, sheet);
  }
  Ref<_STRING> text = _STRING::New(app, ref.data(), static_cast<int>(ref.size()), err);
  if (*err) return std::nullopt;
  token.SetString(std::move(text));
  return token;
}

}  // namespace

std::optional<FormulaToken> XlsxReference::Create_Formula(void* app, FormulaSheets* sheets,
                                                          std::span<const uint16_t> ref, int* err) {
  *err = ERR_OK;
  CellReferenceText place;
  if (!ReadCellReference(ref, &place)) return std::nullopt;
  const int sheet = SheetIndex(app, sheets, place, err);
  if (*err) return std::nullopt;
  return MakeToken(app, place, sheet, ref, err);
}

std::optional<FormulaToken> XlsxReference::Create_Formula(void* app, FormulaSheets* sheets,
                                                          std::span<const uint16_t> sheet,
                                                          std::span<const uint16_t> ref, int* err) {
  *err = ERR_OK;
  CellReferenceText place;
  if (!ReadCellArea(ref, &place)) return std::nullopt;
  // Filled in after parsing so that SheetIndex serves both overloads; an empty name yields index
  // -1 there, not a failure.
  place.sheet = sheet;
  const int index = SheetIndex(app, sheets, place, err);
  if (*err) return std::nullopt;
  return MakeToken(app, place, index, ref, err);
}

}  // namespace zq
