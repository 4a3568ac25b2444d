#include "sheet/model/cells.h"

#include <algorithm>

namespace zq {

namespace {

XlsCell MakeCell(int col, int xf, uint8_t kind) {
  XlsCell c;
  // A column outside the grid is kept out of range, so that adding the cell is refused.
  c.col = col >= 0 && col < kMaxSheetCols ? static_cast<uint16_t>(col) : uint16_t{0xFFFF};
  c.xf = xf < 0 || xf >= XlsCell::kNoXf ? XlsCell::kNoXf : static_cast<uint16_t>(xf);
  c.kind = kind;
  return c;
}

}  // namespace

XlsCell XlsCell::Blank(int col, int xf) { return MakeCell(col, xf, CELL_BLANK); }

XlsCell XlsCell::Number(int col, int xf, double value) {
  XlsCell c = MakeCell(col, xf, CELL_NUMBER);
  c.number = value;
  return c;
}

XlsCell XlsCell::Bool(int col, int xf, bool value) {
  XlsCell c = MakeCell(col, xf, CELL_BOOL);
  c.code = value ? 1 : 0;
  return c;
}

XlsCell XlsCell::Error(int col, int xf, int code) {
  XlsCell c = MakeCell(col, xf, CELL_ERROR);
  c.code = static_cast<uint8_t>(code);
  return c;
}

XlsCell XlsCell::Text(int col, int xf, uint32_t string) {
  XlsCell c = MakeCell(col, xf, CELL_TEXT);
  c.string = string;
  return c;
}

// ---- Rows

int _XLS_ROW::LowerBound(int col) const {
  auto it =
      std::lower_bound(cells_.begin(), cells_.end(), col, [](const XlsCell& c, int v) { return c.col < v; });
  return static_cast<int>(it - cells_.begin());
}

XlsCell* _XLS_ROW::FindCell(int col) {
  if (cells_.Empty() || col < cells_[0].col || col > cells_.Last().col) return nullptr;
  const int i = LowerBound(col);
  return i < cells_.Size() && cells_[i].col == col ? &cells_[i] : nullptr;
}

XlsCell* _XLS_ROW::AddCell(const XlsCell& cell, int* err) {
  // Readers add cells left to right, so appending is the common case.
  if (cells_.Empty() || cells_.Last().col < cell.col) return cells_.Add(cell, err);
  const int i = LowerBound(cell.col);
  if (i < cells_.Size() && cells_[i].col == cell.col) {
    // A later cell at the same column replaces the earlier; its side record stays with it.
    const uint8_t keep = cells_[i].flags & XlsCell::kExtra;
    cells_[i] = cell;
    cells_[i].flags |= keep;
    return &cells_[i];
  }
  return cells_.Insert(i, cell, err);
}

}  // namespace zq
