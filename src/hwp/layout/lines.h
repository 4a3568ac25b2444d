// The laid-out form of a paragraph: a chain of lines, each a chain of line items. Layout makes
// them; the drawers and search read them. Lengths are 1/600 inch, x from the left edge of the
// column (or cell) the paragraph was laid out in, y from the top of the paragraph; character
// indexes count UTF-16 units of the paragraph text.
#pragma once

#include <cstdint>

#include "hwp/layout/numbering.h"
#include "hwp/model/paragraph.h"

namespace zq {

class _HWP_SPCH_COMPLEX;
class _HWP_SPCH_DUTMAL;
class _HWP_SPCH_OBJECT;
class _HWP_TABLE;

/// Item kinds, the values of `_HWP_P_L_ITEM::Type`; layout and drawing dispatch on them.
enum HwpLineItemType {
  kLineItemObject = 0,
  kLineItemString = 1,
  kLineItemTable = 2,
  kLineItemDrawing = 3,
  kLineItemTab = 4,
  kLineItemDutmal = 5,
  kLineItemCompose = 6,
  kLineItemAutoNumber = 7,
};

/// Character classes of line breaking.
enum HwpCharClass : uint8_t {
  kClassNone = 0,   // control codes: no item
  kClassFeed = 3,   // line feed: ends the line after it
  kClassSpace = 6,  // spaces: never break a line, make space items
  kClassWord = 8,   // printable ASCII but "-": a word moves whole
  kClassOther = 9,  // "-" and every code from 127: break anywhere
};

/// One item of a line: the text range it covers and where it stands.
class _HWP_P_L_ITEM : public _REF_CLASS {
 public:
  void destruct() override { HwpReleaseChain(std::move(next_)); }

  virtual int Type() const = 0;
  /// Whether the item may be cut inside (spaces and break-anywhere text).
  virtual bool IsSplitable(bool force) const { return force; }
  virtual bool IsSpaceChar() const { return false; }
  virtual int CharLength() const { return 1; }

  int32_t begin = 0, end = 0;
  int32_t x = 0, width = 0;
  /// Justification or distribution added per character, for drawing.
  float extra = 0;

  _HWP_P_L_ITEM* Next() const { return next_.get(); }
  _HWP_P_L_ITEM* Prev() const { return prev_; }
  _HWP_P_L_ITEM* LinkNext(Ref<_HWP_P_L_ITEM> next) { return HwpLinkAfter(this, std::move(next)); }
  /// Takes the next item out of the chain; the one after it follows this one.
  void DropNext();

 protected:
  template <class T>
  friend T* HwpLinkAfter(T*, Ref<T>);
  template <class T>
  friend void HwpReleaseChain(Ref<T>);
  Ref<_HWP_P_L_ITEM> next_;
  _HWP_P_L_ITEM* prev_ = nullptr;
};

/// Text in one character shape and one character class.
class _HWP_P_L_ITEM_STR final : public _HWP_P_L_ITEM {
 public:
  int Type() const override { return kLineItemString; }
  bool IsSplitable(bool force) const override { return force || char_class != kClassWord; }
  bool IsSpaceChar() const override { return char_class == kClassSpace; }
  int CharLength() const override { return end - begin; }
  /// Justification: only space items widen.
  void AddSpaceWidth(int32_t more);
  /// Distribution: every character gets `step` more, `more` in all (the whole units the item
  /// gains on the line).
  void AddDistributed(float step, int32_t more);
  /// Takes in `next`, which follows it in the text and on the line, when what the two add per
  /// character agrees; a justified word keeps the width its spaces gained in `space_extra`.
  bool Absorb(const _HWP_P_L_ITEM_STR& next);

  uint8_t char_class = kClassOther;
  /// A word item that took spaces in: `space_extra` is added after each of them, `extra` after
  /// each other character.
  bool holds_spaces = false;
  float space_extra = 0;
  /// What justification or distribution adds after character `ch` of the item.
  float ExtraAfter(uint16_t ch) const { return ch == ' ' && !IsSpaceChar() ? space_extra : extra; }
  /// The run whose character shape the text takes.
  const _HWP_CHAR* run = nullptr;
};

/// A tab: from its x to the stop.
class _HWP_P_L_ITEM_TAB final : public _HWP_P_L_ITEM {
 public:
  enum Kind : uint8_t { kLeft = 0, kRight = 1, kCentre = 2, kDecimal = 3 };
  int Type() const override { return kLineItemTab; }
  int32_t stop = 0;
  uint8_t fill = 0, kind = kLeft;
  const _HWP_CHAR* tab = nullptr;
};

/// An object placed as a character of the line, or the anchor of a floating one.
class _HWP_P_L_ITEM_OBJ : public _HWP_P_L_ITEM {
 public:
  int Type() const override { return kLineItemObject; }
  int32_t y = 0, height = 0;
  const _HWP_SPCH_OBJECT* object = nullptr;
};

/// A table, or the part of it shown where the line stands.
class _HWP_P_L_ITEM_TBL final : public _HWP_P_L_ITEM_OBJ {
 public:
  int Type() const override { return kLineItemTable; }
  const _HWP_TABLE* Table() const;
};

/// A drawing object ('gso ').
class _HWP_P_L_ITEM_DRAWING final : public _HWP_P_L_ITEM_OBJ {
 public:
  int Type() const override { return kLineItemDrawing; }
};

/// An automatic number whose text is made when it is drawn (page numbers) or at layout.
class _HWP_P_L_ITEM_AUTO_NUMBER final : public _HWP_P_L_ITEM {
 public:
  int Type() const override { return kLineItemAutoNumber; }
  /// The control it shows; null for a paragraph head.
  const _HWP_CHAR* control = nullptr;
  int32_t shape = -1;
  /// The text made at layout (heads, note numbers); empty for page numbers and note marks.
  uint16_t text[24] = {};
  int text_length = 0;
  /// Drawn as a superscript: smaller and raised.
  bool raised = false;
};

/// Text with ruby text above or below it ('tdut'); as wide as the wider of the two.
class _HWP_P_L_ITEM_DUTMAL final : public _HWP_P_L_ITEM {
 public:
  int Type() const override { return kLineItemDutmal; }
  const _HWP_SPCH_DUTMAL* control = nullptr;
  int32_t main_width = 0, ruby_width = 0;
};

/// Characters drawn over each other ('tcps'): a frame and the digits inside it, or the
/// control's characters overlapped.
class _HWP_P_L_ITEM_COMPOSE final : public _HWP_P_L_ITEM {
 public:
  int Type() const override { return kLineItemCompose; }
  const _HWP_SPCH_DUTMAL* control = nullptr;
  uint16_t frame = 0;
  uint16_t digits[4] = {};
  int digit_count = 0;
};

/// One laid-out line of a paragraph.
class _HWP_PARA_LINE final : public _REF_CLASS {
 public:
  static Ref<_HWP_PARA_LINE> New(void* app, int32_t start, int32_t end, int* err) {
    Ref<_HWP_PARA_LINE> line = Make<_HWP_PARA_LINE>(app, err);
    if (line) {
      line->start = start < 0 ? 0 : start;
      line->end = end < line->start ? line->start : end;
    }
    return line;
  }
  void destruct() override {
    HwpReleaseChain(std::move(items_));
    HwpReleaseChain(std::move(next_));
  }

  int32_t start = 0, end = 0;
  /// The full height of the line, spacing included; space above and below the paragraph are not
  /// part of it.
  int32_t height = -1;
  int32_t char_height = 0;
  /// What line spacing added below the text.
  int32_t spacing = 0;
  /// From the line top to the baseline.
  int32_t baseline = 0;
  /// From the paragraph's top (space above included) to the line's top.
  int32_t y = 0;

  _HWP_P_L_ITEM* FirstItem() const { return items_.get(); }
  _HWP_P_L_ITEM* LastItem() const { return last_item_; }
  /// Appends an item; keeps the tail so that appending stays constant time.
  void AddItem(Ref<_HWP_P_L_ITEM> item);
  /// Joins the text items that follow on each other in one run: a line of words and spaces keeps
  /// an item per run instead of one per word, which is most of a long document's layout memory.
  /// For horizontal lines, after alignment.
  void MergeText();

  _HWP_PARA_LINE* Next() const { return next_.get(); }
  _HWP_PARA_LINE* Prev() const { return prev_; }
  _HWP_PARA_LINE* LinkNext(Ref<_HWP_PARA_LINE> next) { return HwpLinkAfter(this, std::move(next)); }

 private:
  template <class T>
  friend T* HwpLinkAfter(T*, Ref<T>);
  template <class T>
  friend void HwpReleaseChain(Ref<T>);
  Ref<_HWP_P_L_ITEM> items_;
  _HWP_P_L_ITEM* last_item_ = nullptr;
  Ref<_HWP_PARA_LINE> next_;
  _HWP_PARA_LINE* prev_ = nullptr;
};

/// A paragraph's layout: its lines and its height, kept in the paragraph's layout slot.
class _HWP_PARA_LAYOUT final : public _REF_CLASS {
 public:
  static Ref<_HWP_PARA_LAYOUT> New(void* app, int* err) { return Make<_HWP_PARA_LAYOUT>(app, err); }
  void destruct() override { HwpReleaseChain(std::move(first_)); }

  /// The width it was laid out for; a different width lays it out again.
  int32_t width = -1;
  /// Only the text from this position on was laid out (a paragraph that went on in a column of
  /// another width); 0 for the whole paragraph.
  int32_t from = 0;
  /// Some line was narrowed by an object beside it; placed elsewhere it is laid out again.
  bool wrapped = false;
  /// Space above, lines, space below.
  int32_t height = 0;
  int32_t above = 0, below = 0;
  int line_count = 0;
  /// The paragraph's head; kept when the paragraph is laid out again, so it counts once.
  HwpHead head;
  bool has_head = false;

  _HWP_PARA_LINE* FirstLine() const { return first_.get(); }
  _HWP_PARA_LINE* LastLine() const { return last_; }
  void AddLine(Ref<_HWP_PARA_LINE> line);

  /// The layout a paragraph carries; null when it was not laid out.
  static _HWP_PARA_LAYOUT* Of(const _HWP_PARA* para) {
    return para ? static_cast<_HWP_PARA_LAYOUT*>(para->laid_out.get()) : nullptr;
  }

 private:
  Ref<_HWP_PARA_LINE> first_;
  _HWP_PARA_LINE* last_ = nullptr;
};

}  // namespace zq
