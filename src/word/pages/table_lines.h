// The laid-out form of a table row. A row is cut into table lines, one per column or page that
// it reaches; each table line records, per cell, the stretch of the cell's content that lies in
// it, and each cell keeps one slice per table line naming the paragraphs of that stretch.
// Offsets are document units from the top of the cell's content.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "word/model/line_record.h"
#include "word/model/table_nodes.h"

namespace zq {

class _W_Cell_LInfo;

/// Where a row's table lines start in a column `length` wide: by the row's alignment, or for a
/// left-aligned row at its first boundary less the cell padding.
int WRowLeft(const _W_TABLE_PARA* row, int length);
/// The row's width in document units.
int WRowWidth(const _W_TABLE_PARA* row);

/// One cell's stretch in a table line.
class _W_CellLInfo_Item final : public _BASE_CLASS {
 public:
  static Owned<_W_CellLInfo_Item> New(void* app, _W_CELL_PARA* cell, int fromY, int toY, int* err) {
    Owned<_W_CellLInfo_Item> item = Make<_W_CellLInfo_Item>(app, err);
    if (item) {
      item->cell = cell;
      item->fromY = fromY;
      item->toY = toY;
    }
    return item;
  }

  int ColNum() const { return cell ? cell->column : -1; }
  int XPos() const { return cell ? cell->x_offset : 0; }
  int Width() const { return cell ? cell->width : 0; }
  int X2() const { return XPos() + Width(); }
  /// The stretch is the whole cell.
  bool IsOnly() const { return cell && fromY == 0 && toY >= cell->content_height; }
  /// The cell's top margin when the stretch starts at the cell's top (or `force`), else 0.
  int MarginTop(bool force) const { return cell && (force || fromY == 0) ? cell->margin_top : 0; }
  int MarginBottom(bool force) const {
    return cell && (force || toY >= cell->content_height) ? cell->margin_bottom : 0;
  }
  /// Every cell from `first` to `last` (inclusive, of one table line) is whole here.
  static bool IsOnlys(const _W_CellLInfo_Item* const* first, int count);
  /// The paragraph belongs to this item's cell.
  bool IsEmbed(const _W_BASE_PARA* para) const { return cell && cell->IsEmbed(para); }

  // Position queries: the cell's slices that lie in this stretch.
  /// The slice that begins the stretch (the one holding offset `fromY`); null when none.
  _W_Cell_LInfo* FirstLine() const;
  /// The stretch shows no paragraph.
  bool IsEmpty() const;
  /// Offset of the stretch's first slice in the cell's content.
  int CellY() const;
  /// The first slice of the stretch that holds `para`; null when none does.
  _W_Cell_LInfo* FindCellLineInfo(const _W_BASE_PARA* para) const;

  _W_CELL_PARA* cell = nullptr;  // lives in the row
  int fromY = -1;
  int toY = -1;
};

/// One table line: the part of a row in one column. Chained in the row's line records.
class _W_Tbl_LInfo final : public _W_LINE_REC {
 public:
  static Owned<_W_Tbl_LInfo> New(void* app, int height, int* err) {
    Owned<_W_Tbl_LInfo> line = Make<_W_Tbl_LInfo>(app, err);
    if (line) line->SetHeight(height);
    return line;
  }
  void Construct(int* err) { cells_.SetApp(app()); }

  void AddCellItem(Owned<_W_CellLInfo_Item> item, int* err) { cells_.Add(std::move(item), err); }
  int CellCount() const { return cells_.Size(); }
  _W_CellLInfo_Item* CellAt(int i) const { return i >= 0 && i < cells_.Size() ? cells_[i].get() : nullptr; }
  /// The first cell whose x is not left of `x`.
  _W_CellLInfo_Item* SeekItem(int x) const;
  /// The largest top (bottom) margin among the cells whose stretch starts (ends) here.
  int MarginTop(bool force) const;
  int MarginBottom(bool force) const;
  /// The slice of `cell` in this table line that holds `para`; null when the line shows none.
  _W_Cell_LInfo* FindCellLineInfo(const _W_CELL_PARA* cell, const _W_BASE_PARA* para) const;
  bool HasPosition(const _W_CELL_PARA* cell, const _W_BASE_PARA* para) const {
    return FindCellLineInfo(cell, para) != nullptr;
  }

  int x = 0;  // the row's left edge in the column, document units
  int Width() const override;

 private:
  Array<Owned<_W_CellLInfo_Item>> cells_;
};

/// One slice of a cell's content: the part that lies in one table line. Chained in the cell.
class _W_Cell_LInfo final : public _W_LINE_REC {
 public:
  static Owned<_W_Cell_LInfo> New(void* app, int height, int* err) {
    Owned<_W_Cell_LInfo> slice = Make<_W_Cell_LInfo>(app, err);
    if (slice) slice->SetHeight(height);
    return slice;
  }

  bool HasPara(const _W_BASE_PARA* para) const;
  int CellHeight(int h) const { return mergedHeight >= 0 ? mergedHeight : h; }
  /// From the top of the cell's box `height` high to the slice's first line: the top margin where
  /// the cell starts, then the cell's vertical alignment.
  int ContentTop(const _W_CELL_PARA* cell, int height) const;
  /// Where the content of `cell` stands in its box at (x, y), `width` x `height`, for this slice:
  /// in horizontal cells its lines run from `origin` (the left edge, inside the margins), down
  /// from `cross`, each `length` long; in vertical cells (`vertical`) they run down from
  /// `origin` (the top), stacked leftwards from `cross` (the first line's right edge), which the
  /// cell's alignment moves across.
  struct ContentPlace {
    int origin = 0, cross = 0, length = 1;
    bool vertical = false;
  };
  ContentPlace PlaceIn(const _W_CELL_PARA* cell, int x, int y, int width, int height) const;
  /// Takes the slices after this one into a vertically merged slice `h` high, up to one that
  /// starts a new piece, and after one that ends the cell. Nothing when this slice is merged
  /// already, is the last, continues a piece (`prev` without `startsPiece`) or the next is merged.
  void MergeItem(int h, const _W_Cell_LInfo* prev);

  _W_BASE_PARA* firstPara = nullptr;  // live in the cell
  int firstParaY = -1;
  _W_BASE_PARA* lastPara = nullptr;
  int lastParaY = -1;
  int contentHeight = -1;
  int cellY = 0;
  uint8_t endsCell = 0;
  uint8_t startsPiece = 0;
  uint8_t merged = 0;
  int mergedHeight = -1;
};

}  // namespace zq
