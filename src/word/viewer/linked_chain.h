// `WLinkedChain`: the layout job of one chain of linked text boxes. The chain's shared text is
// laid out a few paragraphs per loading step, after the main layout's step, so that a long
// chain never holds up a slice. It flows box by box: each box lays its lines out at its own
// width (in vertical text down its own height) and takes what fits, the rest moves on to the
// next. When all of the text is laid out, each box is registered for drawing with its range;
// until then the boxes draw as not laid out yet, and their pages are drawn again once they are.
//
// A reader may queue a chain before it has read all of its boxes. The chain then waits before
// each paragraph while the box after the one it fills is not known yet: a later box's size
// decides which lines go where. Once the main layout has ended no box can come any more, and the
// chain goes on with the boxes it has; the text that does not fit into them is not shown. A
// chain whose last box links nowhere lets that box take the rest.
//
// Each box runs its text its own way: the lines it takes are measured with its character-width
// kind and, in vertical text, run down it.
#pragma once

#include <algorithm>

#include "base/containers/array.h"
#include "word/model/document.h"
#include "word/pages/block_layout.h"
#include "word/pages/line_frame.h"

namespace zq {

class _VIEWER;

/// One box of a chain of linked text boxes: its shape id, inner size (document units), text
/// style (borrowed; null: horizontal text) and, as the viewer reads the style, its
/// character-width kind and whether its lines run down it.
struct WLinkedBox {
  int id;
  int width;
  int height;
  _TEXT_STYLE* style = nullptr;
  int width_kind = 1;
  bool vertical = false;
};

class WLinkedChain final : public _BASE_CLASS, private WLineFrame {
 public:
  /// Paragraphs laid out in one step.
  static constexpr int kParagraphsPerStep = 8;

  /// The chain of `count` boxes over first..last (last null: to the story's end); the builder
  /// lays its lines out box by box, across each box or down the boxes that run vertically.
  static Owned<WLinkedChain> New(void* app, const WLinkedBox* boxes, int count, _W_BASE_PARA* first,
                                 _W_BASE_PARA* last, Owned<WLineBuilder> builder, _W_DOCUMENT* document,
                                 int* err) {
    return Make<WLinkedChain>(app, err, boxes, count, first, last, std::move(builder), document);
  }
  void Construct(const WLinkedBox* boxes, int count, _W_BASE_PARA* first, _W_BASE_PARA* last,
                 Owned<WLineBuilder> builder, _W_DOCUMENT* document, int* err);

  /// More boxes follow (`AddBox`) until `Close`.
  void SetOpen(bool open) { open_ = open; }
  bool IsOpen() const { return open_; }
  int HeadId() const { return boxes_.Empty() ? -1 : boxes_[0].id; }
  /// The character-width kind of the box being filled, which its lines are measured with.
  int WidthKind() const { return boxes_.Empty() ? 1 : Box().width_kind; }
  /// The next box of an open chain, as the reader meets it.
  void AddBox(const WLinkedBox& box, int* err) { boxes_.Add(box, err); }
  void Close() { open_ = false; }

  enum StepResult : int { kStepWaiting = 0, kStepWorked = 1, kStepDone = 2 };
  /// Lays out the next paragraphs; once the text is laid out, fills the boxes (registered with
  /// `viewer`): the chain is done. Waits (and does nothing) while the next box is not known and
  /// `more_may_come`. The viewer's character-width kind is the current box's on entry and is
  /// changed with the box.
  StepResult Step(_VIEWER* viewer, bool more_may_come, int* err);

 private:
  // The current box as the frame of the builder's lines.
  const WLinkedBox& Box() const { return boxes_[box_]; }
  int CurColumnX() override { return 0; }
  int CurColumnY() override { return vertical_ ? 0 : used_; }
  int CurColumnWidth() override { return std::max(1, Box().width); }
  int CurColumnHeight() override { return vertical_ ? std::max(1, Box().height) : 0; }
  bool IsVerticalText() override { return vertical_; }
  int LineAdvance() override { return used_; }
  /// A line that does not fit below what the box holds moves on to the next box; the last box
  /// takes the rest.
  bool Check_ColumnYPos(int h, int* err) override;
  void UserLineHeight(int h, int* err) override;
  void DoBreakChar(int, int* err) override { *err = ERR_OK; }

  /// Lays out one paragraph of the chain: a text paragraph line by line, a row cut between
  /// the lines of its cells where a box is full.
  void LayoutPara(_W_BASE_PARA* para, int* steps, int* err);
  /// A text paragraph whose first line moved on to a box of another width kind was measured
  /// the way of the box before: it is measured again and laid out from that box.
  void RelayoutInOpenedBox(_W_TEXT_PARA* para, int kind_before, int* steps, int* err);
  void PlaceRow(_W_TABLE_PARA* row, int* err);
  void PlacePiece(_W_TABLE_PARA* row, int height, const int* ends, int* err);
  /// What the current box holds at most: its height, in vertical text its width.
  int Room() const { return vertical_ ? Box().width : Box().height; }
  /// Whether `h` more does not fit into the current box, which already holds something, and a
  /// box follows: the flow then begins that box.
  bool MoveOn(int h);
  /// Where the text stops showing: the last box is full and the box after it was never read.
  void NoteOverflow();
  /// Begins the next box, when there is one.
  bool NextBox();
  /// Registers every box with the range of the text it took.
  void FillBoxes(_VIEWER* viewer, int* err);

  Array<WLinkedBox> boxes_;
  _W_BASE_PARA* first_ = nullptr;  // live in the text-box story
  _W_BASE_PARA* last_ = nullptr;
  _W_BASE_PARA* next_ = nullptr;  // the next paragraph to lay out; null when all are
  Array<int> starts_;             // the content offset at which each box reached begins
  int box_ = 0;                   // the box being filled
  int used_ = 0;                  // what it holds (across it in vertical text)
  int done_ = 0;                  // content offset of the paragraph being laid out
  int para_used_ = 0;             // what that paragraph has placed so far
  int opened_box_ = -1;           // the box the paragraph's first line moved on to, if any
  bool vertical_ = false;
  bool open_ = false;
  _VIEWER* viewer_ = nullptr;  // while a step runs
  bool next_missing_ = false;  // the chain ended waiting for a box that never came
  int overflow_ = -1;          // content offset where the text stops showing; -1 all shows
  _W_DOCUMENT* document_ = nullptr;
  Owned<WLineBuilder> builder_;
};

}  // namespace zq
