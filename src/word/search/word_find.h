// Search of Word documents: the find job walks the laid-out paragraphs of the main text (into
// table cells), forwards or backwards, wrapping once at the end of the document and stopping
// where it began; a search without a direction also goes through the text-box story after the
// main text. Characters compare through the framework's comparers; a match never crosses a
// paragraph mark. Headers, footers, notes and comments are not searched.
#pragma once

#include <cstdint>

#include "framework/search/find_progress.h"
#include "word/model/document.h"
#include "word/search/find_match.h"
#include "word/search/para_text.h"
#include "word/search/para_walk.h"

namespace zq {

/// What the search needs of the viewer; the defaults search the whole main text from its start.
/// `PlaceMatch` and `PageParagraph` (match_place.h) answer both from the viewer's pages.
class WFindHost {
 public:
  /// The top-level paragraph or row a search starts from (the first one of the page shown; for a
  /// backward search the last one); null for the start (end) of the document.
  virtual _W_BASE_PARA* StartPara(bool backward) { return nullptr; }
  /// A match was found; the viewer shows it.
  virtual void OnMatch(const WFindMatch& match) {}
  /// The search ended or starts again; the last match is no longer shown.
  virtual void CleanFindBlock() {}

 protected:
  ~WFindHost() = default;
};

class _W_FIND_PROGRESS final : public _FIND_PROGRESS {
 public:
  /// Positions looked at by one step at most, so that a search slice stays short.
  static constexpr int kStepBudget = 2048;

  static Ref<_W_FIND_PROGRESS> New(void* app, const _W_DOCUMENT* document, WFindHost* host, int* err) {
    return Make<_W_FIND_PROGRESS>(app, err, document, host);
  }
  void Construct(const _W_DOCUMENT* document, WFindHost* host, int* err);

  void SetBeginPosition(int* err) override;
  void DoFindProgress(int* err) override;
  void SetFindEnd() override;
  bool IsFindEnded() override { return state_ == State::kEnded; }

  /// The last match; valid after a step that reported ERR_FOUND.
  const WFindMatch& Match() const { return match_; }

 private:
  enum class State : uint8_t { kEnded, kMain, kTextBoxes };

  bool Backward() const { return Flags() & FIND_FLAG_UP; }
  bool StartStory(int kind, int* err);
  /// Moves to the next paragraph of the walk; false when the walk is over.
  bool NextPara(int* err);
  void Record(int from, int to);

  const _W_DOCUMENT* document_ = nullptr;
  WFindHost* host_ = nullptr;
  WParaWalk walk_{nullptr};
  WParaText text_{nullptr};
  WFindMatch match_;
  State state_ = State::kEnded;
  int story_ = kStoryMain;
  int pos_ = 0;                           // the next start to compare
  const _W_TEXT_PARA* origin_ = nullptr;  // where the main walk began
  bool wrapped_ = false;
};

}  // namespace zq
