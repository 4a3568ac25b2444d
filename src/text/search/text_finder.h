// One search through the laid-out text: tries the search text at each position from a begin
// position on, wraps once at the end of the text, and ends when it is back at the beginning.
//
// Positions are document indices (see `TextDocumentText`); the comparer is the framework's shared
// one, instantiated over the document text.
#pragma once

#include <cstdint>

#include "base/status.h"
#include "text/search/document_text.h"

namespace zq {

template <class Comparer>
class TextFinder {
 public:
  /// Positions tried in one step.
  static constexpr int kTriesPerStep = 4096;

  /// `Comparer(flags)` compares under the find flags; the pattern stays the caller's.
  TextFinder(int flags, const uint16_t* pattern, int count)
      : flags_(flags), comparer_(flags), pattern_(pattern), count_(count) {}

  /// Starts at `begin`; ERR_FAILED when the text is empty or the position lies outside it.
  void SetBeginPosition(const TextDocumentText& text, int begin, int* err) {
    if (text.Length() <= 0 || begin < 0 || begin >= text.Length()) return Fail(err, ERR_FAILED);
    begin_ = pos_ = begin;
    state_ = kFirstTry;
    *err = ERR_OK;
  }

  /// One step. ERR_FOUND with the match in `MatchStart`/`MatchEnd`, ERR_NOT_FOUND once every
  /// position has been tried, ERR_CONTINUE when the step ran out of tries.
  int DoFinding(const TextDocumentText& text) {
    if (state_ == kEnded) return ERR_NOT_FOUND;
    const int length = text.Length();
    if (length <= 0) return End();
    for (int tries = 0; tries < kTriesPerStep; ++tries) {
      if (state_ == kFirstTry) {
        state_ = kSearching;
      } else if (!Advance(length)) {
        return End();
      }
      if (comparer_.Compare(text, pos_, pattern_, count_)) {
        match_start_ = pos_;
        match_end_ = comparer_.MatchEnd();
        return ERR_FOUND;
      }
      if (comparer_.Exhausted() && !SkipToWrap()) return End();
    }
    return ERR_CONTINUE;
  }

  bool Ended() const { return state_ == kEnded; }
  int MatchStart() const { return match_start_; }
  int MatchEnd() const { return match_end_; }

 private:
  enum State { kEnded = -1, kFirstTry = 0, kSearching = 1 };

  // The next position, wrapping to the start once; false when back at the beginning.
  bool Advance(int length) {
    ++pos_;
    if (pos_ >= length) {
      if (wrapped_) return false;
      wrapped_ = true;
      pos_ = 0;
    }
    return pos_ != begin_;
  }

  // A "*" segment that ran to the end of the text fails from every later position as well: go on
  // at the start of the text (the next advance lands on 0), or end when the search has wrapped.
  bool SkipToWrap() {
    if (wrapped_) return false;
    wrapped_ = true;
    if (begin_ == 0) return false;
    pos_ = -1;
    comparer_ = Comparer(flags_);  // without the exhausted mark, for the wrapped part
    return true;
  }

  int End() {
    state_ = kEnded;
    return ERR_NOT_FOUND;
  }

  int flags_;
  Comparer comparer_;
  const uint16_t* pattern_;
  int count_;
  int begin_ = 0;
  int pos_ = 0;
  bool wrapped_ = false;
  State state_ = kEnded;
  int match_start_ = -1;
  int match_end_ = -1;
};

}  // namespace zq
