// `Create_Formula`: the token of a reference to a sheet's cells as defined names write it
// ("Sheet1!$A$1:$B$2", "'My sheet'!$A:$C", "Data!$1:$2"), the same token a binary workbook stores
// for such a name, so that print areas, print titles and links to names work alike for both.
#pragma once

#include <optional>
#include <span>

#include "sheet/formula/formula_text.h"
#include "sheet/formula/token.h"

namespace zq {

class XlsxReference final {
 public:
  XlsxReference() = delete;

  /// A 3-D reference for one cell, a 3-D area for anything more, with `ref` attached as its text.
  /// Whole columns run over every row of the grid and whole rows over every column, as binary
  /// workbooks store them. The sheet is the external-sheet index of the sheet named before the
  /// "!", -1 for a text without a sheet name or a sheet the workbook lacks. Nothing, with status
  /// 0, for a text that is no reference; only a shortage of memory is reported.
  static std::optional<FormulaToken> Create_Formula(void* app, FormulaSheets* sheets,
                                                    std::span<const uint16_t> ref, int* err);
  /// The same for a reference whose sheet name is given apart (`ref` holds none; an empty name
  /// names no sheet).
  static std::optional<FormulaToken> Create_Formula(void* app, FormulaSheets* sheets,
                                                    std::span<const uint16_t> sheet,
                                                    std::span<const uint16_t> ref, int* err);
};

}  // namespace zq
