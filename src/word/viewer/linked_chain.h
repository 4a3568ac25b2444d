// `WLinkedChain`: the layout job of one chain of linked text boxes. The chain's shared text is
// laid out a few paragraphs per loading step, after the main layout's step, so that a long
// chain never holds up a slice; when all of it is laid out, it is cut between lines into the
// boxes, each box registered for drawing. Until then the boxes draw as not laid out yet, and
// their pages are drawn again once they are.
#pragma once

#include "base/containers/array.h"
#include "word/model/document.h"
#include "word/pages/block_layout.h"
#include "word/pages/line_frame.h"

namespace zq {

class _VIEWER;

/// One box of a chain of linked text boxes: its shape id, inner size (document units) and text
/// style (borrowed; null: horizontal text).
struct WLinkedBox {
  int id;
  int width;
  int height;
  _TEXT_STYLE* style = nullptr;
};

class WLinkedChain final : public _BASE_CLASS {
 public:
  /// Paragraphs laid out in one step.
  static constexpr int kParagraphsPerStep = 8;

  /// The chain of `count` boxes over first..last (last null: to the story's end); the builder
  /// lays its lines out, at the first box's width, or when `vertical` down its height.
  static Owned<WLinkedChain> New(void* app, const WLinkedBox* boxes, int count, _W_BASE_PARA* first,
                                 _W_BASE_PARA* last, bool vertical, Owned<WLineBuilder> builder,
                                 _W_DOCUMENT* document, int* err) {
    return Make<WLinkedChain>(app, err, boxes, count, first, last, vertical, std::move(builder), document);
  }
  void Construct(const WLinkedBox* boxes, int count, _W_BASE_PARA* first, _W_BASE_PARA* last, bool vertical,
                 Owned<WLineBuilder> builder, _W_DOCUMENT* document, int* err);

  /// Lays out the next paragraphs; once the text is laid out, fills the boxes (registered with
  /// `viewer`) and answers true: the chain is done.
  bool Step(_VIEWER* viewer, int* err);

 private:
  /// Cuts the laid-out text into the boxes: every box but the last takes what fits in its
  /// height (in vertical text its width), the last the rest.
  void FillBoxes(_VIEWER* viewer, int* err);

  Array<WLinkedBox> boxes_;
  _W_BASE_PARA* first_ = nullptr;  // live in the text-box story
  _W_BASE_PARA* last_ = nullptr;
  _W_BASE_PARA* next_ = nullptr;  // the next paragraph to lay out; null when all are
  int total_ = 0;
  bool vertical_ = false;
  _W_DOCUMENT* document_ = nullptr;
  Owned<WLineBuilder> builder_;
};

}  // namespace zq
