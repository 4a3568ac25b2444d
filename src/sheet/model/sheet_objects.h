// What hangs off the cells of a sheet: merged areas, hyperlinks of cell ranges, notes and the
// text objects that carry the text of notes and text boxes.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/platform/mutex.h"
#include "drawing/style/hyperlink.h"
#include "sheet/model/x_string.h"

namespace zq {

class _DRAW_BASE;
class _X_XF_STYLE;

/// An inclusive range of zero-based rows and columns.
struct CellRange {
  int first_row = 0, last_row = -1, first_col = 0, last_col = -1;
  bool Holds(int row, int col) const {
    return row >= first_row && row <= last_row && col >= first_col && col <= last_col;
  }
  bool Valid() const {
    return first_row >= 0 && first_col >= 0 && last_row >= first_row && last_col >= first_col;
  }
};

/// Ranges found by cell, the first in file order winning where they overlap. Ranges are indexed
/// by their rows on first lookup after a change, so lookups do not scan the whole list. Ranges
/// are added only while nothing else reads; drawings of finished pages may look up at once, so
/// the index is built under its own lock and read without one once built.
class CellRangeIndex {
 public:
  void SetApp(void* app) {
    ranges_.SetApp(app);
    by_row_.SetApp(app);
  }
  /// Appends a range; an invalid one is refused with ERR_BAD_ARGUMENT.
  void Add(const CellRange& range, int* err);
  int Count() const { return ranges_.Size(); }
  const CellRange& At(int i) const { return ranges_[i]; }
  /// The index of the first range holding the cell, or -1.
  int Find(int row, int col) const;

 private:
  struct Entry {
    int first_row, last_row, index;
  };
  bool Rebuild() const;  // false without room
  Array<CellRange> ranges_;
  mutable Mutex index_lock_;     // held while the index is built
  mutable Array<Entry> by_row_;  // sorted by first row
  mutable int max_span_ = 0;     // the most rows one range covers
  mutable std::atomic<bool> dirty_{false};
};

/// A hyperlink on a cell range.
struct CellLink {
  CellRange range;
  Ref<_MS_Hyperlink> link;
};

/// A cell note.
class _X_NoteSh final : public _REF_CLASS {
 public:
  static Ref<_X_NoteSh> New(void* app, int* err) { return Make<_X_NoteSh>(app, err); }
  /// The key of a note of an .xlsx sheet: row in the high half, column in the low; -1 when the
  /// position does not fit.
  static int KeyOf(int row, int col) {
    return row >= 0 && row <= 0x7FFF && col >= 0 && col <= 0xFFFF ? (row << 16) | col : -1;
  }

  int id = -1;  // .xls: the object id of its shape + 1024; .xlsx: `KeyOf`
  int row = -1, col = -1;
  uint8_t shown = 0, row_hidden = 0, col_hidden = 0;
  Ref<_X_STRING> author;
  Ref<_X_STRING> content;
  _DRAW_BASE* shape = nullptr;  // borrowed from the sheet's drawing objects
};

/// A text object of a BIFF sheet: the text and alignment of a note or text box.
class _X_TxO final : public _REF_CLASS {
 public:
  static Ref<_X_TxO> New(void* app, int* err) { return Make<_X_TxO>(app, err); }
  /// Copies alignment, rotation and wrapping into a cell format, so that the cell-text
  /// formatter draws the text.
  void ToStyle(_X_XF_STYLE* xf) const;

  int id = -1;
  uint8_t h_align = 2, v_align = 2;
  uint8_t lock_text = 0, justify_last = 0, secret = 0;
  int rotation = 0;  // 0 none, 1 stacked, 2 counter-clockwise 90, 3 clockwise 90
  int empty_font = -1;
  Ref<_X_STRING> text;
};

}  // namespace zq
