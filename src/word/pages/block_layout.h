// Lays out a range of paragraphs whole, at one width and with no column or page breaks: the
// content of table cells, headers and footers. Nested rows are measured cell by cell and stand
// in their cell as one block of their full height.
#pragma once

#include <algorithm>

#include "base/containers/array.h"
#include "base/limits.h"

#include "word/lines/line_builder.h"
#include "word/model/document.h"
#include "word/model/table_nodes.h"
#include "word/pages/line_frame.h"

namespace zq {

/// The frame wrap code that keeps text above and below the frame.
constexpr int kFrameNoWrap = 1;

class WBlockLayout final : public WLineFrame {
 public:
  WBlockLayout(WLineBuilder* builder, _W_DOCUMENT* document, int x, int width, int depth)
      : builder_(builder), document_(document), x_(x), width_(width), depth_(depth) {}

  /// Lays out first..last (last null: to the chain's end); answers the height. Status 2 when
  /// the builder waits for text.
  int Layout(_W_BASE_PARA* first, _W_BASE_PARA* last, int* steps, int* err);

  /// Measures every cell of `row` at its width: cell geometry, margins and content height.
  /// `around` is the flow that holds the row: the page frame that floating objects in its
  /// cells are placed against (null: none).
  static void MeasureRow(_W_TABLE_PARA* row, WLineBuilder* builder, WLineFrame* around, _W_DOCUMENT* document,
                         int depth, int* steps, int* err);
  /// The row's full height: its tallest cell with margins, and never less than its stated
  /// height.
  static int RowHeight(const _W_TABLE_PARA* row);
  /// The least height the row's properties ask for, in document units; an exact height counts
  /// as a least one, and 0 stands for none.
  static int StatedRowHeight(const _W_TABLE_PARA* row);
  /// Whether `cell` is laid out: it is in the row's grid and was given a width (a cell merged
  /// into its left neighbour is not).
  static bool IsLaidOutCell(const _W_CELL_PARA* cell);

  /// Vertical text: lines of `length` run down the block and follow each other from its right
  /// edge; the answered height is then the width they take.
  void SetVertical(int length) { vertical_length_ = std::max(1, length); }
  bool IsVerticalText() override { return vertical_length_ > 0; }
  int LineAdvance() override { return used_; }
  bool IsHeader() override { return header; }

  int CurColumnX() override { return x_; }
  int CurColumnY() override { return IsVerticalText() ? 0 : used_; }
  int CurColumnWidth() override { return width_; }
  int CurColumnHeight() override { return vertical_length_; }
  bool Check_ColumnYPos(int, int* err) override {
    *err = ERR_OK;
    return false;
  }
  void UserLineHeight(int h, int* err) override {
    used_ += h;
    *err = ERR_OK;
  }
  void DoBreakChar(int, int* err) override { *err = ERR_OK; }
  /// Floating objects met go to `objects` (headers and footers); without it they are dropped.
  void SetObjects(_W_SPEC_DRAW_ARRAY* objects) { objects_ = objects; }
  void AddAbsoluteObjectToPage(_W_SPEC_DRAW_ITEM* object, int* err) override;
  /// The page around the block, in the block's coordinates (a header's or footer's); without
  /// it objects are placed against the frame the builder last had.
  void SetPageFrame(const WPageFrame& frame) {
    page_ = frame;
    has_page_ = true;
  }
  bool PageFrame(WPageFrame* frame) override;

 private:
  static int Twips(int v) { return static_cast<int>(int64_t{v} * 600 / 1440); }
  /// A floating row of a block that has a page and objects (a header or footer): collected,
  /// with the rows after it at the same position, into one table object placed against the
  /// page; it takes no room in the block.
  void PlaceFloatingRow(_W_TABLE_PARA* row, int* err);
  /// Lays the text of `cell` out at its width (a vertical cell's lines `length` long down the
  /// row) and sets its content height; objects met go to `met` (null: dropped).
  static void LayoutCell(_W_TABLE_PARA* row, _W_CELL_PARA* cell, int length, _W_SPEC_DRAW_ARRAY* met,
                         WLineBuilder* builder, WLineFrame* around, _W_DOCUMENT* document, int depth,
                         int* steps, int* err);
  /// A framed paragraph of a header or footer, laid out at `top` of the block: its frame joins
  /// the block's objects, placed against the page like a body frame.
  void PlaceFrame(_W_TEXT_PARA* para, int top, int* err);

  WLineBuilder* builder_;
  _W_DOCUMENT* document_;
  int x_;
  int width_;
  int depth_;
  int used_ = 0;
  int vertical_length_ = 0;  // 0: horizontal text
  _W_SPEC_DRAW_ARRAY* objects_ = nullptr;
  WPageFrame page_;
  bool has_page_ = false;
  WLineFrame* around_ = nullptr;  // a cell's: the flow that holds its row

 public:
  bool header = false;   // a header or footer: page numbers take the section's format
  Ref<_W_TABLE> table_;  // the floating table being collected
};

/// The line length of a vertical cell of `row`: two inches, or the row's height when it has one,
/// within the cell's margins. The text of such a cell runs down it as far as this.
int WVerticalCellLength(const _W_TABLE_PARA* row, const _W_CELL_PARA* cell);

/// Whether a floating object's place across (X) or down (Y) the page follows the text it is
/// anchored in (column, character, paragraph, line), rather than the page or its margins.
bool WFollowsTextX(const _W_SPEC_DRAW_ITEM* object);
bool WFollowsTextY(const _W_SPEC_DRAW_ITEM* object);
/// Hands the floating objects met in `row`'s cells to `objects` (a page's or a block's) once
/// the row's first piece stands at x, y: an axis anchored to the text moves with the row, one
/// anchored to the page or its margins stays. `carrier` is the key of the floating table the
/// row belongs to (-1 for a row in the flow); the objects remember it. The row keeps none of
/// them; measuring it again meets them again.
void WPlaceRowObjects(_W_TABLE_PARA* row, _W_SPEC_DRAW_ARRAY* objects, int x, int y, int carrier, int* err);
/// Lays the lines of `para` out whole against `frame` and sets its height. Status 2 when the
/// builder waits for text.
void WLayoutTextPara(_W_TEXT_PARA* para, WLineBuilder* builder, WLineFrame* frame, int* steps, int* err);

/// The laid-out height of a paragraph node: a text paragraph's lines with its space before and
/// after, as layout placed them; a row's full height.
int WLaidOutHeight(const _W_BASE_PARA* para);

/// The end offset of the next part of first..last (content offsets from first's top, lines
/// between paragraphs) that starts at `from` and fits into `room`, `extra` added for an end at
/// `total`; at least one line when `force`. Answers `from` when nothing fits.
int WFitRange(const _W_BASE_PARA* first, const _W_BASE_PARA* last, int from, int room, int extra, int total,
              bool force);
/// The paragraph of first..last in which content offset `y` falls and the offset into it; at
/// the end the last paragraph and its height.
_W_BASE_PARA* WLocate(_W_BASE_PARA* first, const _W_BASE_PARA* last, int y, int* offset);

/// The end offset of the next part of `cell` (from its `used_height` on) that fits into `room`
/// with the margins it takes; at least one line when `force`. Answers `used_height` when
/// nothing fits.
int WFitCell(const _W_CELL_PARA* cell, int room, bool force);

/// The height a piece of `cell` from its used height to `end` takes, margins included.
int WCellPieceHeight(const _W_CELL_PARA* cell, int end);
/// Vertical merges of a row that shares them (`merges_shared`): whether `cell` goes on in the
/// row below, in an empty cell that joins it, so that it asks no height of its own row; what a
/// cell that ends a merge needs for the merge's text beyond the rows above; the height a cell
/// asks of its row; and the most that the text of the merges going on below needs.
bool WJoinsRowBelow(const _W_TABLE_PARA* row, const _W_CELL_PARA* cell);
int WMergeRest(const _W_TABLE_PARA* row, const _W_CELL_PARA* cell);
int WCellNeed(const _W_TABLE_PARA* row, const _W_CELL_PARA* cell);
int WMergeNeed(const _W_TABLE_PARA* row);

/// What is left of `row` to place, margins included.
int WRowRemainingHeight(const _W_TABLE_PARA* row);
/// Whether every laid-out cell of `row` is placed to its end.
bool WRowDone(const _W_TABLE_PARA* row);
/// Where the next piece of `row` that fits into `room` ends in each cell (`ends`, one per cell
/// in order) and the height it takes (`*piece`); at least one line of each cell when `force`.
/// Answers whether any cell moves on.
bool WRowCut(const _W_TABLE_PARA* row, int room, bool force, Array<int>* ends, int* piece, int* err);

/// Cuts each nested row of `row`'s cells that the end of the part fitting into `room` falls
/// within between the lines of its own cells, so that the part can end inside it; the cells
/// grow by what the cut adds. `force` as for `WRowCut`.
void WCutNestedRows(_W_TABLE_PARA* row, int room, bool force, int* err);

/// Records the next piece of `row`: a table line of `height` at x whose cells end at `ends[i]`
/// (content offsets, one per cell in order; null: every cell to its end), and one slice per
/// laid-out cell. `starts` marks a piece that begins a column; `joins_above` one that follows
/// the previous row in the same column, so that cells continuing a vertical merge join it.
void WAddRowPiece(_W_TABLE_PARA* row, int height, int x, const int* ends, bool starts, bool joins_above,
                  int* err);

/// Where a floating table begun by a row stands on the page, and for the inside and outside
/// codes the other page side's x (else -1).
struct WTablePlace {
  int x = 0, y = 0;
  int alt_x = -1;
};

/// The place the frame position values of `row` (its height set) give within `page`
/// (`para_y`: the top of what it follows, for the paragraph reference; `column_width` for the
/// column one).
WTablePlace WFloatingTablePlace(const _W_TABLE_PARA* row, const WPageFrame& page, int column_width,
                                int para_y);
/// The same for a table of rows from `row` on, `width` by `height`.
WTablePlace WFloatingTablePlace(const _W_TABLE_PARA* row, const WPageFrame& page, int column_width,
                                int para_y, int width, int height);

/// Adds the floating `row` (its height set) to `*table`, the table being collected, or begins a
/// new table at `place`; records its piece and moves the objects anchored in its cells to
/// `objects` (none: they stay with the row); those that follow the text across were placed
/// against a column at `column_left`, which the table's place replaces. Answers whether a new
/// table was begun. A row at another place than `*table` ends that table first: the caller sees
/// to that.
bool WCollectFloatingRow(_W_TABLE_PARA* row, const WTablePlace& place, Ref<_W_TABLE>* table,
                         _W_SPEC_DRAW_ARRAY* objects, int column_left, int* err);

}  // namespace zq
