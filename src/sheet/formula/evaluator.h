// The formula evaluator. The engine shows the results a file stores with its formulas; only a
// number cell whose whole formula is one call of one of the 45 functions below, with one plain
// operand per argument, is evaluated: once, on first use, reading the cells it refers to (and
// evaluating those first, up to a bounded depth). Nothing is recalculated in dependency order.
//
// The evaluator reads the workbook through `FormulaCells`, which the sheet model implements:
// cell lookup by external-sheet index, number text, number formats, the date system and the
// time at which the workbook was opened.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/objects/object.h"
#include "base/strings/string.h"
#include "sheet/formula/expressions.h"

namespace zq {

/// BIFF error codes of cell results.
enum CellError : uint8_t {
  CELL_ERROR_NULL = 0,
  CELL_ERROR_DIV0 = 7,
  CELL_ERROR_VALUE = 15,
  CELL_ERROR_REF = 23,
  CELL_ERROR_NAME = 29,
  CELL_ERROR_NUM = 36,
  CELL_ERROR_NA = 42,
  CELL_ERROR_NONE = 255,
};

/// The text a cell shows for a BIFF error code: "#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?",
/// "#NUM!" or "#N/A"; null for any other code.
const char* CellErrorText(int code);

/// One cell as a formula reads it.
struct FormulaValue {
  enum Type : int { kEmpty = 0, kNumber = 1, kBool = 2, kError = 3, kText = 4 };
  int type = kEmpty;
  double number = 0;  // the number, 0/1 for a boolean, the code of an error
  Ref<_STRING> text;  // the text of a text cell
  /// False when the value may still change: the cell's sheet is loading, or the cell's own
  /// formula could not be evaluated yet.
  bool final = true;
};

class FormulaCells {
 public:
  virtual ~FormulaCells() = default;

  /// The cell (row, col) of the sheet with external-sheet index `sheet` (-1: the sheet being laid
  /// out or drawn). A formula cell is evaluated first with `FormulaCell::CalcFuncValue(..., depth,
  /// err)` so that a circular reference or a failure deep down reaches the caller through `err`.
  /// An absent cell is empty, final once its sheet is complete; an unknown sheet, or a sheet of
  /// another workbook, is empty and not final.
  virtual void QueryCell(int sheet, int row, int col, int depth, FormulaValue* value, int* err) = 0;
  /// A number as the general format writes it.
  virtual Ref<_STRING> ValueString(double value, int* err) = 0;
  /// A number in the number format `code` (the TEXT function).
  virtual Ref<_STRING> FormatString(double value, const _STRING* code, int* err) = 0;
  /// Whether serials count from 1904.
  virtual bool Date1904() const = 0;
  /// The serial of the moment the workbook was opened (NOW; TODAY takes its day).
  virtual double OpeningTime() const = 0;
};

/// The evaluation state and result of a number cell that carries a formula. The sheet model
/// keeps one for each such cell that can be evaluated at all (`CanEvaluate`). Evaluations run
/// one at a time under the workbook's formula lock; a cell whose result is settled is never
/// written again, so it is read without that lock.
class FormulaCell {
 public:
  /// Whether `formula` has the shape of a call the evaluator computes: one function of the
  /// table as the last token, its argument count met, and nothing but constants and cell or area
  /// references as its arguments. Other formulas keep their stored result.
  static bool CanEvaluate(const _XLS_EXPRESSIONS* formula);

  /// Evaluates the cell at (row, col) once. Circular references answer ERR_FORMULA_VALUE and
  /// mark every cell of the loop #VALUE!; an area that misses the cell's row or column does the
  /// same. Any case the evaluator does not cover keeps the stored value.
  void CalcFuncValue(FormulaCells* cells, int row, int col, int depth, int* err);

  /// Sets the text result the file delivered; it is final.
  void SetFormulaString(Ref<_STRING> result) {
    evaluated = 1;
    SetString(std::move(result));
    Settle();
  }
  void SetString(Ref<_STRING> result) {
    DropText();
    text = std::move(result);
    value_type = FormulaValue::kText;
  }
  void SetValue(double number) {
    value = number;
    value_type = FormulaValue::kNumber;
  }
  /// Final unless the evaluation waits for a referenced value.
  bool IsValueOK() const { return !formula || evaluated; }
  bool IsError() const { return error != CELL_ERROR_NONE; }
  /// What a formula that reads this cell sees.
  void Read(FormulaValue* out) const;
  /// Evaluated for good: no evaluation writes the cell any more.
  bool IsSettled() const { return settled_.load(std::memory_order_acquire) != 0; }

  Ref<_XLS_EXPRESSIONS> formula;
  Ref<_STRING> text;  // the text result, from the file or evaluated
  double value = 0;   // the cached or evaluated number
  uint8_t evaluated = 0;
  uint8_t busy = 0;
  uint8_t error = CELL_ERROR_NONE;
  uint8_t value_type = FormulaValue::kNumber;

 private:
  void Compute(FormulaCells* cells, int row, int col, int depth, int* err);
  void Settle() { settled_.store(1, std::memory_order_release); }
  /// A text that readers outside the formula lock may still be showing stays alive with the
  /// cell: it is replaced at most once, when the result settles.
  void DropText() {
    if (text) replaced_ = std::move(text);
  }
  Ref<_STRING> replaced_;
  std::atomic<uint8_t> settled_{0};
};

}  // namespace zq
