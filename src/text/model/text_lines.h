// Laid-out lines of plain text: blocks of line items and the lines part of a page.
//
// A line names a span of characters in the runs by position: its first character (run and offset)
// and how many characters follow in run order, its closing line feed included. No text is copied.
// Items are kept by value in their block; blocks form a chain that a page owns.
#pragma once

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "text/model/text_run.h"

namespace zq {

/// One line: `count` characters from character `offset` of `run`, reaching into later runs.
struct _TEXT_LINE_ITEM {
  _TEXT_STRING* run = nullptr;
  int offset = 0;
  int count = 0;

  /// True when character `offset` of `run` lies in the line.
  bool HasString(const _TEXT_STRING* target, int target_offset) const;
};

/// A block of consecutive lines of one page, all of the same height.
class _TEXT_LINE_INFO final : public _BASE_CLASS {
 public:
  static Owned<_TEXT_LINE_INFO> New(void* app, int capacity, int* err) {
    return Make<_TEXT_LINE_INFO>(app, err, capacity);
  }
  void Construct(int capacity, int* err);
  // Frees what follows in a loop, so a long chain never nests destructors.
  ~_TEXT_LINE_INFO() override { Delete_LineInfos(std::move(next_)); }

  /// Appends a line and adds `height` to the total; ERR_FAILED when the block is full.
  void AddItem(_TEXT_STRING* run, int offset, int count, int height, int* err);
  const _TEXT_LINE_ITEM* ItemAt(int i) const { return items_.At(i); }
  int Count() const { return items_.Size(); }
  int Capacity() const { return capacity_; }
  bool Full() const { return items_.Size() >= capacity_; }
  int Height() const { return height_; }
  bool HasString(const _TEXT_STRING* run, int offset) const;

  _TEXT_LINE_INFO* Prev() const { return prev_; }
  _TEXT_LINE_INFO* Next() const { return next_.get(); }
  _TEXT_LINE_INFO* Last();

  /// Inserts the chain at `chain` after this block; returns the chain's last block.
  _TEXT_LINE_INFO* LinkNext(Owned<_TEXT_LINE_INFO> chain);
  /// Takes the blocks after this one out of the chain and hands them to the caller.
  Owned<_TEXT_LINE_INFO> CutNext();
  /// Frees a chain of blocks front to back, in a loop.
  static void Delete_LineInfos(Owned<_TEXT_LINE_INFO> first);

 private:
  Array<_TEXT_LINE_ITEM> items_;
  int capacity_ = 1;
  int height_ = 0;
  _TEXT_LINE_INFO* prev_ = nullptr;
  Owned<_TEXT_LINE_INFO> next_;
};

/// A group of up to 100 consecutive blocks, so that a y finds its block without walking the page.
struct _TEXT_L_Q_S_ITEM {
  int top = 0;
  int bottom = 0;
  _TEXT_LINE_INFO* first = nullptr;
};

/// The lines of one page and the metrics they were laid out with (document units, 1/600 inch).
class TextPageLines final : public _BASE_CLASS {
 public:
  static constexpr int kBlocksPerSeekGroup = 100;

  static Owned<TextPageLines> New(void* app, int* err) { return Make<TextPageLines>(app, err); }
  void Construct(int* /*err*/) { seek_.SetApp(app()); }
  ~TextPageLines() override { Clear(); }

  int width = 0, height = 0;
  int left_margin = 0, right_margin = 0, top_margin = 0, bottom_margin = 0;
  int line_height = 0;
  int baseline = 0;
  /// Set once no more lines will be added.
  bool complete = false;

  _TEXT_LINE_INFO* First() const { return first_.get(); }
  _TEXT_LINE_INFO* LastBlock() const { return last_; }
  /// Total height of all blocks.
  int BlocksHeight() const;

  void LinkAt_End(Owned<_TEXT_LINE_INFO> chain);
  void LinkAt_Start(Owned<_TEXT_LINE_INFO> chain);
  void Clear();
  /// Hands the whole chain of blocks to the caller; the page is left without lines.
  Owned<_TEXT_LINE_INFO> TakeBlocks() {
    last_ = nullptr;
    seek_.Clear();
    return std::move(first_);
  }

  /// Rebuilds the quick-seek groups; a page without blocks gets none.
  void Create_LineQuickSeeker(int* err);
  /// The group whose range holds `y` (top inclusive, bottom exclusive), or null.
  const _TEXT_L_Q_S_ITEM* SeekItem(int y) const;
  int SeekGroups() const { return seek_.Size(); }

 private:
  Owned<_TEXT_LINE_INFO> first_;
  _TEXT_LINE_INFO* last_ = nullptr;
  Array<_TEXT_L_Q_S_ITEM> seek_;
};

}  // namespace zq
