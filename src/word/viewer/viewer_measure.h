// The Word viewer's measuring host for layout: characters measured in the viewer's font engine,
// in the face and size a run's properties ask for. Without a font engine (no font files given)
// a fixed metric of the size keeps layout going.
#pragma once

#include "word/lines/text_measure.h"
#include "word/model/document.h"

namespace zq {

class _VIEWER;
class _FontStyle;

class WViewerMeasure final : public WTextMeasure {
 public:
  void Bind(_VIEWER* viewer, _W_DOCUMENT* document, int* err);
  void Unbind();

  void SelectFont(const _W_CHAR_STYLE* props, int script, int* ascent, int* height, int* err) override;
  float CharAdvance(int ch) override;
  int DescenderHeight(_W_CHAR_STYLE* props, int* err) override;
  /// Maps `ch` through the bullet table of the run's symbol font (Symbol, the Wingdings faces);
  /// unchanged when the run names no symbol font.
  int TransSymbolChar(const _W_CHAR_STYLE* props, int ch) override;
  int DefaultTab() const override { return default_tab; }

  int default_tab = 333;

 private:
  _VIEWER* viewer_ = nullptr;        // borrowed: the viewer owns this host
  _W_DOCUMENT* document_ = nullptr;  // borrowed
  Owned<_FontStyle> style_;
  int size_ = 0;  // selected size, document units
  bool engine_ = false;
};

}  // namespace zq
