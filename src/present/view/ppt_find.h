// Text search in presentations: the find job walks the text boxes of every slide from the
// current page, shapes in drawing order and groups inside out, and compares the search text at
// each character. A match becomes the viewer's find block, which the text drawers highlight.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "framework/search/find_progress.h"
#include "present/model/slide.h"
#include "present/text/text_host.h"

namespace zq {

class PptDeck;

class _PPT_FIND_PROGRESS final : public _FIND_PROGRESS {
 public:
  /// Characters compared in one step.
  static constexpr int kStepTurns = 2048;
  /// Reads between a bullet and its paragraph: a line break, so a word ends there.
  static constexpr uint16_t kBreak = 0x0B;

  static Ref<_PPT_FIND_PROGRESS> New(void* app, PptDeck* viewer, int* err) {
    return Make<_PPT_FIND_PROGRESS>(app, err, viewer);
  }
  void Construct(PptDeck* viewer, int* err);
  void SetBeginPosition(int* err) override;
  void DoFindProgress(int* err) override;
  void SetFindEnd() override;
  bool IsFindEnded() override { return !active_; }
  bool SupportFindFlag(int flag) override;

 private:
  /// The text boxes of one page in drawing order, groups flattened.
  void CollectBoxes(int page, int* err);
  void Collect(_DRAW_BASE* object, int x, int y, int depth, int* err);
  /// The characters of a text box as laid out, into `chars_` and `sources_`.
  void ReadBox(const _PPT_TxBx* box, int* err);
  /// Appends a character shown for stored character `source`, the `offset`-th of the bullet or
  /// field text it belongs to (-1 for a stored character).
  bool AddChar(uint16_t c, int source, int offset, int* err);
  /// Appends characters [first, end) of `text`, each for `source`, or for itself with `kOwnSource`; a
  /// bullet's characters name the character they stand before through `BulletSource`.
  bool AddChars(const _STRING* text, int first, int end, int source, int* err);
  /// The source that makes each character its own.
  static constexpr int kOwnSource = INT32_MIN;

  PptDeck* viewer_ = nullptr;
  bool active_ = false;
  int start_page_ = 1;
  int page_ = 1;
  int pages_walked_ = 0;
  /// A text box, its shape and where the slide places the shape's drawing.
  struct Found {
    _DRAW_ITEM* item;
    _PPT_TxBx* box;
    int x, y;
  };
  Array<Found> boxes_;  // of the page being searched, the model's
  int box_ = 0;
  int char_ = 0;
  // The box being searched as it reads on the slide: its stored text with each paragraph's
  // bullet before it and each field's text in place of the character standing for it. Every
  // character keeps the index of the stored character it shows, which the highlight uses.
  Array<uint16_t> chars_;
  Array<int> sources_;
  Array<int> offsets_;  // where in its bullet or field text each character stands, else -1
};

}  // namespace zq
