// `_W_LINE_REC`: the part of a laid-out line that the model keeps for its paragraphs, rows and
// cells. Layout derives its line, row-line and cell-line records from it; the model chains them,
// keeps their running tops and frees them.
#pragma once

#include <cstdint>

#include "base/objects/object.h"

namespace zq {

class _W_LINE_REC : public _BASE_CLASS {
 public:
  _W_LINE_REC* Next() const { return next_; }
  int Height() const { return height_; }
  /// Top of the line within its owner's lines, the heights of the lines before it summed.
  int Top() const { return top_; }
  int Bottom() const { return top_ + height_; }
  virtual int Width() const { return 0; }

 protected:
  void SetHeight(int height) { height_ = height; }

 private:
  friend class _W_LINE_CHAIN;
  _W_LINE_REC* next_ = nullptr;
  int height_ = 0;
  int top_ = 0;
};

/// The chain of line records of one owner, with its tail and total height.
class _W_LINE_CHAIN {
 public:
  _W_LINE_CHAIN() = default;
  _W_LINE_CHAIN(const _W_LINE_CHAIN&) = delete;
  _W_LINE_CHAIN& operator=(const _W_LINE_CHAIN&) = delete;
  ~_W_LINE_CHAIN() { Clear(); }

  _W_LINE_REC* First() const { return first_; }
  _W_LINE_REC* Last() const { return last_; }
  bool Empty() const { return first_ == nullptr; }
  int Height() const { return last_ ? last_->Bottom() : 0; }

  /// Takes `line` at the end; its height must be set.
  void Append(Owned<_W_LINE_REC> line);
  /// The first line whose top reaches `y`, else the last line; null without lines.
  _W_LINE_REC* LineAt(int y) const;
  /// The line in which `y` falls (top <= y < bottom), else the last line; null without lines.
  _W_LINE_REC* LineContaining(int y) const;
  bool Contains(const _W_LINE_REC* line) const;
  /// Keeps the lines that end at or above `y` and frees the rest.
  void KeepAbove(int y);
  void Clear();
  /// Width of the widest line.
  int Width() const;

 private:
  _W_LINE_REC* first_ = nullptr;
  _W_LINE_REC* last_ = nullptr;
};

}  // namespace zq
