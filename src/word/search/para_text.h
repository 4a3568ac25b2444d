// The searchable text of one laid-out paragraph: the characters of its line items in reading
// order, each with the line, item, run and offset it came from. Only what layout produced is
// there: generated numbers, dates and page numbers are, hidden field instructions and hidden
// results are not, and a paragraph not laid out yet has no characters.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "word/lines/line_items.h"
#include "word/model/paragraphs.h"

namespace zq {

/// Where one searchable character stands.
struct WTextPlace {
  const _W_P_Line* line = nullptr;
  const _W_P_L_Item* item = nullptr;
  const _W_BASE_CHAR* run = nullptr;
  int offset = 0;
};

class WParaText {
 public:
  explicit WParaText(void* app) : chars_(app), places_(app) {}
  void SetApp(void* app) {
    chars_.SetApp(app);
    places_.SetApp(app);
  }

  /// Loads the characters of `para`'s lines, replacing what was loaded.
  void Load(const _W_TEXT_PARA* para, int* err);
  void Clear();

  const _W_TEXT_PARA* Para() const { return para_; }
  int Length() const { return chars_.Size(); }
  uint16_t At(int i) const { return chars_[i]; }
  const uint16_t* Data() const { return chars_.Data(); }
  const WTextPlace& Place(int i) const { return places_[i]; }

  /// The left edge of character `i` from the column's left, document units.
  float Left(int i) const;
  /// Its right edge.
  float Right(int i) const;
  /// The top of character `i`'s line within the paragraph, and the line's height.
  int LineTop(int i) const { return places_[i].line->Top(); }
  int LineHeight(int i) const { return places_[i].line->Height(); }

  /// Whether an item of this type carries characters that search sees.
  static bool CarriesText(int type);

 private:
  void AddItem(const _W_P_Line* line, const _W_P_L_Item* item, int* err);
  void Add(const WTextPlace& place, int ch, int* err);
  float Advance(int i) const;

  const _W_TEXT_PARA* para_ = nullptr;
  Array<uint16_t> chars_;
  Array<WTextPlace> places_;
};

}  // namespace zq
