// `_W_LIST_LEVEL_Ver97`: a list level of a .doc file, which keeps the character modifiers its
// number is drawn with and applies them over the paragraph's run properties.
#pragma once

#include <span>

#include "base/containers/array.h"
#include "word/model/document.h"

namespace zq {

class _W_LIST_LEVEL_Ver97 final : public _W_LIST_LEVEL {
 public:
  static Owned<_W_LIST_LEVEL_Ver97> New(void* app, _W_DOCUMENT* doc, int* err) {
    return Make<_W_LIST_LEVEL_Ver97>(app, err, doc);
  }
  void Construct(_W_DOCUMENT* doc, int* err) {
    doc_ = doc;
    chpx_.SetApp(app());
  }
  void SetCharStyleSprm(std::span<const uint8_t> grpprl, int* err);
  /// Takes everything of `source`, its number's character modifiers too.
  void CopyFrom(const _W_LIST_LEVEL_Ver97& source, int* err);
  Ref<_W_CHAR_STYLE> NumberCharStyle(_W_CHAR_STYLE* base, int* err) override;
  /// A bullet of a symbol font (Symbol, Wingdings) becomes the Unicode character it shows.
  uint16_t TransBulletChar(_W_CHAR_STYLE* props, uint16_t ch) const override;

 private:
  _W_DOCUMENT* doc_ = nullptr;  // owns the list tables that hold this level
  Array<uint8_t> chpx_;
  Ref<_W_CHAR_STYLE> cached_base_, cached_;
};

}  // namespace zq
