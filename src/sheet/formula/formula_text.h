// Formula text of SpreadsheetML cells. The engine has no general formula parser: it recognises a
// formula that is one call of a function the evaluator knows, with constants and cell or area
// references as arguments, and builds the tokens a BIFF file would carry for it (arguments
// first, the function last, class 0), so that such cells evaluate like .xls cells.
#pragma once

#include <cstdint>

#include "base/objects/object.h"
#include "base/strings/string.h"
#include "sheet/formula/expressions.h"

namespace zq {

/// Resolves the sheet name of a 3-D reference to an external-sheet index (the workbook
/// implements it over its sheet entries and its external-sheet table).
class FormulaSheets {
 public:
  virtual ~FormulaSheets() = default;
  /// The external-sheet index of the sheet named by `length` units at `name`, adding a table entry
  /// when there is none; -1 when no sheet has that name.
  virtual int XtiOfSheet(const uint16_t* name, int length, int* err) = 0;
  /// The same for a sheet of another workbook, the `number`-th one the file refers to ("[2]Sales"
  /// is sheet "Sales" of book 2); -1 when that book or sheet is unknown.
  virtual int XtiOfExternalSheet(int number, const uint16_t* name, int length, int* err) { return -1; }
};

/// Reads a cell address such as B7 or $B$7 from `text`, between `pos` and `end`. Answers the
/// position after it, or -1 (column and row -1) when there is no address or it lies outside
/// the grid (16,384 columns, 1,048,576 rows).
int ParseCellAddress(const _STRING* text, int pos, int end, int* col, int* row);

class FormulaText {
 public:
  FormulaText() = delete;

  /// The BIFF function number of the function name at `pos`, followed by a space or "("; -1
  /// for any other text (names are upper case).
  static int QueryFuncType(const _STRING* text, int pos);
  /// The number of arguments in the parenthesised list at `pos`.
  static int QueryParams(const _STRING* text, int pos);
  /// Whether the function's token is the variable-argument form.
  static bool IsVariableArgs(int number);

  /// Compiles a cell's formula text (without the leading "="). Null with status 0 when the text
  /// is not a single call of a known function or its arguments cannot be read: the cell then
  /// keeps its stored result. Only a shortage of memory is reported.
  static Ref<_XLS_EXPRESSIONS> Compile(void* app, FormulaSheets* sheets, const _STRING* text, int* err);

  /// Appends one token per argument of the list at `pos`; answers the position after ")", or -1
  /// with ERR_FORMULA_VALUE (malformed list, unknown sheet, bad address, unclosed string).
  static int Parse_Params(_XLS_EXPRESSIONS* formula, FormulaSheets* sheets, const _STRING* text, int pos,
                          int* err);
};

}  // namespace zq
