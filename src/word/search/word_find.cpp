#include "word/search/word_find.h"

#include <algorithm>

#include "framework/search/comparer.h"

namespace zq {
namespace {

// Ignoring case and width, Word narrows a full-width letter and then lowers it, so "a" also finds
// a full-width capital A.
CharFold WordFold(int flags) {
  const CharFold fold = FoldFor(flags);
  return fold == CharFold::kCaseAndWidth ? CharFold::kWidthThenCase : fold;
}

}  // namespace

void _W_FIND_PROGRESS::Construct(const _W_DOCUMENT* document, WFindHost* host, int* err) {
  document_ = document;
  host_ = host;
  walk_.SetApp(app());
  text_.SetApp(app());
}

void _W_FIND_PROGRESS::SetBeginPosition(int* err) {
  SetFindEnd();
  *err = ERR_OK;
  if (!document_) return Fail(err, ERR_FAILED);
  story_ = kStoryMain;
  wrapped_ = false;
  _W_BASE_PARA* start = host_ ? host_->StartPara(Backward()) : nullptr;
  if (!walk_.At(start, Backward(), err) && !*err) walk_.Begin(document_->Story(kStoryMain), Backward(), err);
  if (*err) return;
  origin_ = walk_.Para();
  if (origin_) text_.Load(origin_, err);
  if (*err) return;
  pos_ = Backward() ? text_.Length() - 1 : 0;
  state_ = State::kMain;
}

void _W_FIND_PROGRESS::SetFindEnd() {
  state_ = State::kEnded;
  text_.Clear();
  int ignored = ERR_OK;
  walk_.At(nullptr, false, &ignored);
  origin_ = nullptr;
  if (host_) host_->CleanFindBlock();
}

bool _W_FIND_PROGRESS::StartStory(int kind, int* err) {
  story_ = kind;
  state_ = State::kTextBoxes;
  if (!walk_.Begin(document_->Story(kind), false, err)) return false;
  text_.Load(walk_.Para(), err);
  pos_ = 0;
  return !*err;
}

bool _W_FIND_PROGRESS::NextPara(int* err) {
  const bool back = Backward();
  if (state_ == State::kTextBoxes) {
    if (!walk_.Next(err)) return false;
    text_.Load(walk_.Para(), err);
    pos_ = 0;
    return !*err;
  }
  bool moved = origin_ && (back ? walk_.Prev(err) : walk_.Next(err));
  if (*err) return false;
  if (!moved && origin_ && !wrapped_) {
    // Past the end of the document: on from its other end, once.
    wrapped_ = true;
    moved = walk_.Begin(document_->Story(kStoryMain), back, err);
    if (*err) return false;
  }
  if (!moved || (wrapped_ && walk_.Para() == origin_)) {
    // The main text is done; a search without a direction goes on into the text boxes.
    if (Flags() & (FIND_FLAG_UP | FIND_FLAG_DOWN)) return false;
    return StartStory(kStoryTextBoxes, err);
  }
  text_.Load(walk_.Para(), err);
  pos_ = back ? text_.Length() - 1 : 0;
  return !*err;
}

void _W_FIND_PROGRESS::DoFindProgress(int* err) {
  if (state_ == State::kEnded) return Fail(err, ERR_NOT_FOUND);
  const bool back = Backward();
  // Layout may have laid the paragraph out again between two steps: take its lines afresh.
  if (walk_.Para()) {
    text_.Load(walk_.Para(), err);
    if (*err) {
      SetFindEnd();
      return;
    }
    pos_ = std::clamp(pos_, -1, text_.Length());
  }
  for (int looked = 0; looked < kStepBudget; ++looked) {
    const int length = text_.Length();
    if (walk_.Para() && pos_ >= 0 && pos_ < length) {
      const SpanText view{text_.Data(), length};
      StringComparer<SpanText> comparer(Flags(), WordFold(Flags()));
      if (comparer.Compare(view, pos_, Text(), TextLength())) {
        Record(pos_, comparer.MatchEnd());
        pos_ += back ? -1 : 1;  // the next search starts one character on: overlaps are found
        *err = ERR_FOUND;
        return;
      }
      // A wildcard that ran to the paragraph's end cannot match from a later start either.
      pos_ = comparer.Exhausted() && !back ? length : pos_ + (back ? -1 : 1);
      continue;
    }
    *err = ERR_OK;
    if (!NextPara(err)) {
      const int failure = *err;
      state_ = State::kEnded;
      text_.Clear();
      *err = failure ? failure : ERR_NOT_FOUND;
      return;
    }
  }
  *err = ERR_CONTINUE;
}

void _W_FIND_PROGRESS::Record(int from, int to) {
  to = std::clamp(to, from + 1, text_.Length());
  WFindMatch m;
  m.para = text_.Para();
  m.story = story_;
  m.in_table = walk_.InTable();
  if (walk_.Depth() <= WFindMatch::kPlacedDepth) {
    m.depth = walk_.Depth();
    for (int d = 0; d < m.depth; ++d) {
      m.rows[d] = walk_.RowAt(d);
      m.cells[d] = walk_.CellAt(d);
    }
  }
  m.from = from;
  m.to = to;
  m.first = text_.Place(from);
  m.last = text_.Place(to - 1);
  m.x1 = text_.Left(from);
  m.y1 = text_.LineTop(from);
  m.x2 = text_.Right(to - 1);
  m.y2 = text_.LineTop(to - 1) + text_.LineHeight(to - 1);
  if (m.last.line != m.first.line) m.x2 = std::max(m.x2, static_cast<float>(m.para->Width()));
  match_ = m;
  if (host_) host_->OnMatch(match_);
}

}  // namespace zq
