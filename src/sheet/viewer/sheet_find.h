// Search of workbooks: the find job walks the cells of the sheet shown, or of every sheet, row
// by row or column by column, over the rows and cells that exist. A text matches inside a
// cell's text (or the whole of it); a search text that is a number matches number cells of
// that value instead. Both spreadsheet viewers run it over their shared workbook.
#pragma once

#include <cstdint>

#include "framework/search/find_progress.h"
#include "sheet/model/workbook.h"

namespace zq {

/// Find flags of workbook search, besides match case and match width. Plain constants, so
/// they combine with the framework's flags.
constexpr int FIND_FLAG_BY_COLUMNS = 0x10;
constexpr int FIND_FLAG_BY_ROWS = 0x20;
constexpr int FIND_FLAG_WHOLE_CELL = 0x1000;
constexpr int FIND_FLAG_ALL_SHEETS = 0x10000;
constexpr int FIND_FLAG_SHEET_ACCEPTED = 0x20000;  // accepted, not read
constexpr int FIND_FLAG_NO_WRAP = 0x100000;
constexpr int FIND_FLAG_HIDDEN_CELLS = 0x200000;

/// A found cell: its sheet (index among the workbook's sheets), row and column.
struct SheetFindMatch {
  int sheet = -1;
  int row = -1;
  int col = -1;
};

/// What the search needs of the viewer.
class SheetFindHost {
 public:
  /// The sheet the search starts in (the one shown).
  virtual int StartSheet() = 0;
  /// A match was found; the viewer shows it. A status ends the search.
  virtual void OnMatch(const SheetFindMatch& match, int* err) = 0;
  /// The match was let go (the search ended or begins anew).
  virtual void OnFindEnd() {}

 protected:
  ~SheetFindHost() = default;
};

class _XLS_FIND_PROGRESS final : public _FIND_PROGRESS {
 public:
  /// Positions looked at by one step at most, so that a search slice stays short.
  static constexpr int kStepBudget = 2048;

  static Ref<_XLS_FIND_PROGRESS> New(void* app, _X_WORKBOOK* book, SheetFindHost* host, int* err) {
    return Make<_XLS_FIND_PROGRESS>(app, err, book, host);
  }
  void Construct(_X_WORKBOOK* book, SheetFindHost* host, int* err);

  static bool SupportsFlag(int flag);
  bool SupportFindFlag(int flag) override { return SupportsFlag(flag); }
  void SetBeginPosition(int* err) override;
  void DoFindProgress(int* err) override;
  void SetFindEnd() override;
  bool IsFindEnded() override { return state_ == State::kEnded; }

  const SheetFindMatch& Match() const { return match_; }
  /// Whether the search text is a number (an optional sign, digits and at most one point).
  static bool IsValue(const uint16_t* text, int length);

 private:
  enum class State : uint8_t { kEnded, kBegin, kRunning };

  /// Moves to the next position of the walk; false when the walk is over.
  bool Advance();
  bool NextSheet();
  bool EnterSheet(int sheet);
  /// Whether the cell at the position matches.
  bool Matches(const _Xls_Sheet& sheet, int row, const XlsCell& cell) const;
  bool TextMatches(std::span<const uint16_t> text) const;
  bool Hidden(const _Xls_Sheet& sheet, int row, int col) const;

  _X_WORKBOOK* book_ = nullptr;
  SheetFindHost* host_ = nullptr;
  SheetFindMatch match_;
  State state_ = State::kEnded;
  bool by_columns_ = false;
  bool hidden_ = false;
  bool value_search_ = false;
  double value_ = 0;
  // The walk: sheet, then row index and cell index (by rows) or column and row index.
  int start_sheet_ = 0;
  int sheet_ = -1;
  int visited_ = 0;  // sheets entered since the start
  bool first_ = true;
  int row_index_ = 0;
  int cell_index_ = -1;
  int col_ = 0;
};

}  // namespace zq
