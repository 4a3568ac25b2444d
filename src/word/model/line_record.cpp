/*
 * Keeps laid-out lines as a singly linked chain that owns them, stacked by height. Each append
 * fixes the line's top from the tail, so tops never decrease along the chain as long as heights
 * aren't negative, and the lookups walk from the front and stop at the first match. Cutting and
 * clearing free each line through its own app.
 */
#include "word/model/line_record.h"

namespace zq {

void _W_LINE_CHAIN::Append(Owned<_W_LINE_REC> line) {
  _W_LINE_REC* rec = line.release();
  if (!rec) return;
  rec->next_ = nullptr;
  // Must be read before last_ moves: after lines of 10 and 15 this one starts at 25, in an empty
  // chain at 0.
  rec->top_ = Height();
  if (last_)
    last_->next_ = rec;
  else
    first_ = rec;
  last_ = rec;
}

// With tops 0, 10 and 25, y = 12 answers the line at 25, not the one covering 12.
_W_LINE_REC* _W_LINE_CHAIN::LineAt(int y) const {
  for (_W_LINE_REC* line = first_; line; line = line->next_)
    if (line->top_ >= y) return line;
  return last_;
}

_W_LINE_REC* _W_LINE_CHAIN::LineContaining(int y) const {
  for (_W_LINE_REC* line = first_; line; line = line->next_)
    if (y >= line->top_ && y < line->Bottom()) return line;
  return last_;
}

bool _W_LINE_CHAIN::Contains(const _W_LINE_REC* line) const {
  for (const _W_LINE_REC* l = first_; l; l = l->next_)
    if (l == line) return true;
  return false;
}

void _W_LINE_CHAIN::KeepAbove(int y) {
  _W_LINE_REC* keep = nullptr;
  _W_LINE_REC* line = first_;
  while (line && line->Bottom() <= y) {
    keep = line;
    line = line->next_;
  }
  if (keep)
    keep->next_ = nullptr;
  else
    first_ = nullptr;
  last_ = keep;
  while (line) {
    _W_LINE_REC* next = line->next_;
    line->delete_this(line->app());
    line = next;
  }
}

void _W_LINE_CHAIN::Clear() {
  _W_LINE_REC* line = first_;
  first_ = last_ = nullptr;
  while (line) {
    _W_LINE_REC* next = line->next_;
    line->delete_this(line->app());
    line = next;
  }
}

int _W_LINE_CHAIN::Width() const {
  int widest = 0;
  for (const _W_LINE_REC* line = first_; line; line = line->next_)
    if (line->Width() > widest) widest = line->Width();
  return widest;
}

}  // namespace zq
