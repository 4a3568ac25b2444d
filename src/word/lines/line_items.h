// Laid-out text of Word paragraphs: a paragraph's lines, and the items of a line. An item covers
// a stretch of the paragraph's runs, from a first run and index to an end run and index, or stands
// for one generated or special thing (an inline object, a tab, a number, a symbol, a bookmark, a
// field piece). Items know their horizontal place and width; lines know their height and ascent.
// The line builder makes them; drawers, text positions and search read them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/objects/object.h"
#include "word/model/line_record.h"
#include "word/model/positioned.h"
#include "word/model/runs.h"

namespace zq {

enum WItemType : int {
  kItemPlain = 0,
  kItemString = 1,
  kItemDraw = 2,
  kItemTab = 3,
  kItemField = 4,
  kItemFieldEnd = 5,
  kItemFieldStr = 6,
  kItemFieldPage = 7,
  kItemNumPages = 8,
  kItemNum = 9,
  kItemFELayout = 10,
  kItemEquation = 11,
  kItemSymbol = 12,
  kItemBookmark = 13,
  kItemFormCheck = 14,
};

/// Character classes of line layout: a line may break before and after each character; a word
/// (class 8) moves whole to the next line unless it opens its line.
enum WCharClass : int {
  kClassNone = 0,
  kClassTab = 1,
  kClassLineBreak = 3,
  kClassColumnBreak = 4,
  kClassPageBreak = 5,
  kClassSpace = 6,
  kClassFieldCode = 7,
  kClassWord = 8,
  kClassSplit = 9,
};

/// The class of one UTF-16 code unit.
int TextType(int ch);

class WItemChain;

class _W_P_L_Item : public _BASE_CLASS {
 public:
  static Owned<_W_P_L_Item> New(void* app, _W_BASE_CHAR* run, int idx, float x, int* err) {
    return Make<_W_P_L_Item>(app, err, run, idx, x);
  }
  void Construct(_W_BASE_CHAR* run, int idx, float x_value, int* err) {
    first_run = run;
    first_idx = idx;
    x = x_value;
  }

  virtual int Type() const { return kItemPlain; }
  /// Whether a floating object may cut the item; `edge`: the object touches a column edge.
  virtual bool IsSplitable(int /*edge*/) const { return false; }
  /// Cuts the item at `at` (column units) and answers the part after the cut, not yet linked;
  /// null when nothing was cut.
  virtual Owned<_W_P_L_Item> Split(float /*at*/, int* err) {
    *err = ERR_OK;
    return nullptr;
  }
  virtual _W_BASE_CHAR* EndChar() const { return first_run; }
  virtual int EndIdx() const { return first_idx + 1; }
  /// `flag` 0: counts as a space when justifying; 1: is a trailing space of a line.
  virtual bool IsSpaceChar(int /*flag*/) const { return false; }
  virtual int CharLength() const { return 1; }
  virtual void AddDistributed(float extra) { width += static_cast<float>(static_cast<int>(extra)); }
  virtual void AddSpaceWidth(float /*extra*/) {}
  virtual bool IsDecimal() const { return false; }
  /// Width up to the decimal separator; `seen_digit` carries over from earlier items.
  virtual float DecimalWidth(bool* /*seen_digit*/) const { return 0; }
  virtual _W_CHAR_STYLE* CharStyle() const { return first_run ? first_run->CharStyle() : nullptr; }
  virtual void UpdateEnd(_W_BASE_CHAR* /*run*/, int /*idx*/) {}
  /// Items whose height comes from their text runs (strings, tabs, numbers, symbols, field text).
  virtual bool IsTextLike() const { return false; }

  _W_P_L_Item* Prev() const { return prev_; }
  _W_P_L_Item* Next() const { return next_; }
  _W_BASE_CHAR* FirstChar() const { return first_run; }
  int FirstIdx() const { return first_idx; }
  float Right() const { return x + width; }

  /// Whether the item ends at or before (run, idx).
  static bool IsEnd(const _W_P_L_Item* item, const _W_BASE_CHAR* run, int idx) {
    return item && item->EndChar() == run && idx >= item->EndIdx();
  }
  static bool IsString(const _W_P_L_Item* item) { return item && item->Type() == kItemString; }
  /// String items and generated field text.
  static bool IsToString(const _W_P_L_Item* item) {
    return item && (item->Type() == kItemString || item->Type() == kItemFieldStr);
  }
  static bool IsSelectable(const _W_P_L_Item* item);
  /// True when nothing follows or the next item starts right of this one's end (a gap).
  bool IsEnd() const { return !next_ || next_->x > Right() + 1; }
  /// Whether (run, idx) lies inside the item's range, its end included.
  bool IsEmbed(const _W_BASE_CHAR* run, int idx) const;
  /// The items that move with this one when it is drawn wider or narrower than laid out: those
  /// packed against it, up to a gap, a tab item, or `stop`. Answers the last of them, null when
  /// none moves. The laid-out positions stay; a drawing shifts what this names.
  const _W_P_L_Item* CalcItemPositions(const _W_P_L_Item* stop) const;

  float x = -1;  // left edge from the column's left; -1 until placed
  float width = 0;
  _W_BASE_CHAR* first_run = nullptr;  // borrowed: runs live in their story
  int32_t first_idx = -1;
  /// Made by layout (a field's value, a list or note number), not read at `first_run`.
  bool generated = false;

 private:
  friend class WItemChain;
  _W_P_L_Item* prev_ = nullptr;
  _W_P_L_Item* next_ = nullptr;
};

/// A chain of items that owns them; freed by a loop.
class WItemChain {
 public:
  WItemChain() = default;
  WItemChain(const WItemChain&) = delete;
  WItemChain& operator=(const WItemChain&) = delete;
  ~WItemChain() { Clear(); }

  _W_P_L_Item* First() const { return first_; }
  _W_P_L_Item* Last() const { return last_; }
  bool Empty() const { return first_ == nullptr; }
  int Count() const;
  bool Contains(const _W_P_L_Item* item) const;

  _W_P_L_Item* Append(Owned<_W_P_L_Item> item);
  /// Links `item` right after `at`, which must be in this chain.
  _W_P_L_Item* InsertAfter(_W_P_L_Item* at, Owned<_W_P_L_Item> item);
  /// Unlinks `item` alone and hands it back.
  Owned<_W_P_L_Item> Remove(_W_P_L_Item* item);
  /// Moves `from` and every item after it to the end of `to`.
  void MoveTail(_W_P_L_Item* from, WItemChain* to);
  /// Frees `from` and everything after it.
  void DeleteFrom(_W_P_L_Item* from);
  void Clear() { DeleteFrom(first_); }

 private:
  _W_P_L_Item* first_ = nullptr;
  _W_P_L_Item* last_ = nullptr;
};

/// A stretch of text of one character class.
class _W_LInfo_Str : public _W_P_L_Item {
 public:
  static Owned<_W_LInfo_Str> New(void* app, _W_BASE_CHAR* run, int idx, float x, int cls, int* err) {
    return Make<_W_LInfo_Str>(app, err, run, idx, x, cls);
  }
  void Construct(_W_BASE_CHAR* run, int idx, float x_value, int cls, int* err) {
    _W_P_L_Item::Construct(run, idx, x_value, err);
    text_class = cls;
    end_run = run;
    end_idx = idx;
  }

  int Type() const override { return kItemString; }
  bool IsSplitable(int edge) const override {
    return edge != 0 || text_class == kClassSpace || text_class == kClassSplit;
  }
  Owned<_W_P_L_Item> Split(float at, int* err) override;
  _W_BASE_CHAR* EndChar() const override { return end_run; }
  int EndIdx() const override { return end_idx; }
  bool IsSpaceChar(int) const override { return text_class == kClassSpace; }
  int CharLength() const override;
  void AddDistributed(float extra) override;
  void AddSpaceWidth(float extra) override;
  bool IsDecimal() const override;
  float DecimalWidth(bool* seen_digit) const override;
  void UpdateEnd(_W_BASE_CHAR* run, int idx) override {
    end_run = run;
    end_idx = idx;
    char_count = -1;
  }
  bool IsTextLike() const override { return true; }

  /// Calls `fn(run, index)` for every character of the item's text runs, in order.
  template <class Fn>
  void ForEachChar(Fn fn) const;

  float extra_per_char = 0;  // justification extra given to each character
  mutable int32_t char_count = -1;
  int32_t text_class = kClassWord;
  _W_BASE_CHAR* end_run = nullptr;  // the item ends before character `end_idx` of `end_run`
  int32_t end_idx = 0;
};

/// An inline object, drawn centred in its box.
class _W_LInfo_Draw final : public _W_P_L_Item {
 public:
  static Owned<_W_LInfo_Draw> New(void* app, _W_BASE_CHAR* run, int idx, _W_SPEC_DRAW_ITEM* object, float x,
                                  int* err) {
    return Make<_W_LInfo_Draw>(app, err, run, idx, object, x);
  }
  void Construct(_W_BASE_CHAR* run, int idx, _W_SPEC_DRAW_ITEM* obj, float x_value, int* err) {
    _W_P_L_Item::Construct(run, idx, x_value, err);
    object = Ref<_W_SPEC_DRAW_ITEM>(obj);
  }
  int Type() const override { return kItemDraw; }
  bool IsSpaceChar(int flag) const override { return flag == 0; }
  void AddSpaceWidth(float extra) override {
    centre_offset = extra * 0.5f;
    width += extra;
  }
  int ObjWidth() const { return object ? object->width : 0; }
  int ObjHeight() const { return object ? object->height : 0; }
  int CharDescender() const { return object ? object->descent : 0; }
  int CharAscender() const { return raise; }

  float centre_offset = 0;
  int32_t raise = 0;  // vertical offset from the character's raised position
  Ref<_W_SPEC_DRAW_ITEM> object;
};

/// Tab kinds: left, centre, right, decimal, bar, and the positional tabs.
enum WTabKind : int {
  kTabLeft = 0,
  kTabCentre = 1,
  kTabRight = 2,
  kTabDecimal = 3,
  kTabBar = 4,
  kTabPosLeft = 10,
  kTabPosCentre = 11,
  kTabPosRight = 12,
};

class _W_LInfo_Tab final : public _W_P_L_Item {
 public:
  static Owned<_W_LInfo_Tab> New(void* app, _W_BASE_CHAR* run, int idx, float x, int stop, int leader,
                                 int kind, int* err) {
    return Make<_W_LInfo_Tab>(app, err, run, idx, x, stop, leader, kind);
  }
  void Construct(_W_BASE_CHAR* run, int idx, float x_value, int stop_value, int leader_value, int kind_value,
                 int* err) {
    _W_P_L_Item::Construct(run, idx, x_value, err);
    stop = stop_value;
    leader = static_cast<uint8_t>(leader_value);
    kind = static_cast<uint8_t>(kind_value);
    width = static_cast<float>(stop_value) - x_value;
  }
  int Type() const override { return kItemTab; }
  bool IsTextLike() const override { return true; }
  /// Centre, right and decimal stops: their width depends on the text after them.
  bool IsReCalcable() const {
    return kind == kTabCentre || kind == kTabRight || kind == kTabDecimal || kind == kTabPosCentre ||
           kind == kTabPosRight;
  }
  bool IsRight() const { return kind == kTabRight || kind == kTabPosRight; }

  int32_t run_height = 0;
  int32_t stop = -1;
  uint8_t leader = 0;
  uint8_t kind = 0;
};

/// A generated number (list or note number) held in a run of its own.
class _W_LInfo_Num final : public _W_P_L_Item {
 public:
  static Owned<_W_LInfo_Num> New(void* app, Ref<_W_TEXT_CHAR> run, float x, int* err) {
    return Make<_W_LInfo_Num>(app, err, std::move(run), x);
  }
  void Construct(Ref<_W_TEXT_CHAR> run, float x_value, int* err) {
    _W_P_L_Item::Construct(run.get(), 0, x_value, err);
    number_ = std::move(run);
    width = number_ ? number_->Widths() : 0;
  }
  int Type() const override { return kItemNum; }
  int EndIdx() const override { return number_ ? number_->Length() : 0; }
  bool IsTextLike() const override { return true; }
  _W_TEXT_CHAR* NumberRun() const { return number_.get(); }
  /// How far on from the item's x its text begins: its width, or for a list number the gap to
  /// its text as well, which moves with the number wherever the line puts it.
  float Advance() const { return std::max(width, lead); }

  float lead = 0;  // from the number's x to where its paragraph's text starts

 private:
  Ref<_W_TEXT_CHAR> number_;
};

/// Where the item after `item` begins when a line packs its items one after another.
inline float PackedEnd(const _W_P_L_Item& item) {
  return item.Type() == kItemNum ? item.x + static_cast<const _W_LInfo_Num&>(item).Advance() : item.Right();
}

/// A symbol character drawn in place of its special character.
class _W_LInfo_Symbol final : public _W_P_L_Item {
 public:
  static Owned<_W_LInfo_Symbol> New(void* app, _W_BASE_CHAR* run, int idx, float x, float width, int symbol,
                                    int* err) {
    return Make<_W_LInfo_Symbol>(app, err, run, idx, x, width, symbol);
  }
  void Construct(_W_BASE_CHAR* run, int idx, float x_value, float w, int sym, int* err) {
    _W_P_L_Item::Construct(run, idx, x_value, err);
    width = w;
    symbol = static_cast<uint16_t>(sym);
  }
  int Type() const override { return kItemSymbol; }
  bool IsTextLike() const override { return true; }
  uint16_t symbol = 0;
};

/// A bookmark's place in the line; no width.
class _W_LInfo_Bookmark final : public _W_P_L_Item {
 public:
  static Owned<_W_LInfo_Bookmark> New(void* app, _W_BMK_CHAR* run, float x, int* err) {
    return Make<_W_LInfo_Bookmark>(app, err, run, x);
  }
  void Construct(_W_BMK_CHAR* run, float x_value, int* err) {
    _W_P_L_Item::Construct(run, 0, x_value, err);
    bookmark = run;
  }
  int Type() const override { return kItemBookmark; }
  int EndIdx() const override { return 0; }
  // A mark is no character: distributed lines give it no share.
  int CharLength() const override { return 0; }
  void AddDistributed(float) override {}
  _W_BMK_CHAR* bookmark = nullptr;  // borrowed
};

class _W_FELayout_Item;

/// One East Asian layout group on the line: two lines in one, or horizontal in vertical.
class _W_LInfo_FELayout final : public _W_P_L_Item {
 public:
  static Owned<_W_LInfo_FELayout> New(void* app, _W_BASE_CHAR* run, int idx, float x, int value, int* err) {
    return Make<_W_LInfo_FELayout>(app, err, run, idx, x, value);
  }
  void Construct(_W_BASE_CHAR* run, int idx, float x_value, int value, int* err) {
    _W_P_L_Item::Construct(run, idx, x_value, err);
    layout_value = value;
  }
  int Type() const override { return kItemFELayout; }
  _W_BASE_CHAR* EndChar() const override { return end_run; }
  int EndIdx() const override { return end_idx; }
  void SetLayout(Ref<_W_FELayout_Item> group);
  _W_FELayout_Item* Group() const { return group_.get(); }
  int Kul() const { return _W_CHAR_STYLE::ULineKind(CharStyle()); }

  int32_t layout_value = 0;
  int32_t height = -1, ascent = -1, raw_height = -1;
  _W_BASE_CHAR* end_run = nullptr;
  int32_t end_idx = 0;

 private:
  Ref<_W_FELayout_Item> group_;
};

/// Layout groups: the base is horizontal in vertical (one line of items); two lines in one keeps
/// a second line and its brackets.
class _W_FELayout_Item : public _REF_CLASS {
 public:
  static Ref<_W_FELayout_Item> New(void* app, int* err) { return Make<_W_FELayout_Item>(app, err); }
  virtual int Type() const { return 1; }
  virtual void DeleteAllItems() { first.Clear(); }
  /// Right end of the last item, truncated.
  virtual int Width() const;

  int32_t height = 0, ascent = 0, raw_height = 0;
  WItemChain first;  // the (first) line of items
};

enum WBracketKind : int {
  kBracketNone = 0,
  kBracketRound = 1,
  kBracketSquare = 2,
  kBracketAngle = 3,
  kBracketCurly = 4
};

class _W_FELayout_Warichu final : public _W_FELayout_Item {
 public:
  static Ref<_W_FELayout_Warichu> New(void* app, int kind, int* err) {
    return Make<_W_FELayout_Warichu>(app, err, kind);
  }
  void Construct(int kind, int* err) { bracket_kind = kind; }
  int Type() const override { return 2; }
  void DeleteAllItems() override {
    first.Clear();
    second.Clear();
  }
  int ContentWidth() const;
  int Width() const override;
  bool HasBracket() const {
    return (open_bracket || close_bracket) && bracket_kind >= 1 && bracket_kind <= 4;
  }
  /// Where the text starts inside the group.
  int ContentX() const { return open_bracket && bracket_kind >= 1 && bracket_kind <= 4 ? bracket_width : 0; }
  /// Divides a single filled line at the space nearest its middle.
  void SplitTwoLine();
  /// Widens the spaces of the shorter line so that both end together.
  void AlignTwoLine();
  /// The opening character of a bracket kind; 0 for none.
  static int BracketChar(int kind);

  uint8_t open_bracket = 0, close_bracket = 0;
  int32_t bracket_kind = 0;
  int32_t bracket_width = 0;
  WItemChain second;
  int32_t height1 = 0, ascent1 = 0, raw_height1 = 0;
  int32_t height2 = 0, ascent2 = 0, raw_height2 = 0;
};

/// Whether characters [from, to) of `text` hold a letter of a script written right to left.
bool WHasRightToLeftLetters(const _TEXT_STR* text, int from, int to);

/// One laid-out line of a paragraph. Its height includes line spacing; `ascent` runs from the top
/// to the baseline; `raw_height` is the tallest font before line spacing.
class _W_P_Line final : public _W_LINE_REC {
 public:
  static Owned<_W_P_Line> New(void* app, int* err) { return Make<_W_P_Line>(app, err); }

  int Width() const override;
  void SetLineHeight(int h) { SetHeight(h); }

  WItemChain& Items() { return items_; }
  const WItemChain& Items() const { return items_; }
  _W_P_L_Item* First() const { return items_.First(); }
  _W_P_L_Item* LastItem() const { return items_.Last(); }
  bool IsItem(const _W_P_L_Item* item) const { return items_.Contains(item); }
  _W_P_Line* NextLine() const { return static_cast<_W_P_Line*>(Next()); }
  /// Whether the last item ends at or before (run, idx).
  bool IsEnd(const _W_BASE_CHAR* run, int idx) const { return _W_P_L_Item::IsEnd(items_.Last(), run, idx); }
  bool IsEmbed(const _W_BASE_CHAR* run, int idx) const;
  static bool IsSelectable(const _W_P_Line* line);
  void DeleteAllItems() { items_.Clear(); }
  /// Joins neighbouring text items of one run that draw exactly as one item would (packed,
  /// neither stretched nor squeezed, unboxed), so that a finished line keeps few items.
  void CompactItems();
  /// Copies the characters above 31 of the string, field text and (when asked) number items into
  /// `buffer`, at most `n` - 1 of them, terminated; answers the count.
  int Query_Strings(uint16_t* buffer, int n, bool with_numbers = true) const;
  /// Whether the lines from `first` to `last` hold letters of a script written right to left
  /// (Hebrew, Arabic, Syriac, Thaana); such lines are drawn right to left.
  static bool HasRightToLeftLetters(const _W_P_Line* first, const _W_P_Line* last);
  /// Where this line starts when it runs right to left in an area from `origin`, `length` long:
  /// at the area's right end, except that a left-aligned paragraph (`jc` 0) of a document that
  /// reads left to right keeps its text at the left.
  int RightToLeftStart(int origin, int length, bool document_rtl, int jc) const;

  int32_t ascent = 0;
  int32_t raw_height = 0;

 private:
  WItemChain items_;
};

// --- templates ---

template <class Fn>
void _W_LInfo_Str::ForEachChar(Fn fn) const {
  _W_BASE_CHAR* run = first_run;
  int i = first_idx;
  // Walk runs until the end position; a run that is not text contributes nothing. The walk is
  // bounded by the run chain, so a broken end never loops.
  while (run) {
    const int stop = run == end_run ? end_idx : run->Length();
    if (run->Type() == kRunText)
      for (int k = i < 0 ? 0 : i; k < stop; ++k) fn(run, k);
    if (run == end_run) break;
    run = run->Next();
    i = 0;
  }
}

}  // namespace zq
