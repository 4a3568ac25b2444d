// The paragraph model of an HWP document, the same for every version of the format.
//
// A paragraph holds its UTF-16 text, a chain of items covering that text without gaps (runs of one
// character shape and one item per control character), its range tags and the line segments the
// file stored. Paragraphs form doubly linked lists; every nested text (cell, text box, caption,
// header, footer, note, master page) is a paragraph list. Chains hold their successors by
// reference and are released in a loop, so that no chain length reaches the stack.
//
// Positions count UTF-16 code units from 0; character, paragraph and style references are
// 0-based indexes into the document-information tables (-1 for none).
#pragma once

#include <cstdint>
#include <utility>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/strings/string.h"

namespace zq {

class _HWP_DocInfo;
class _HWP_PARA_LISTS;

/// Paragraph item kinds, the values of `_HWP_CHAR::Type`. Controls of other kinds answer their
/// four-letter id.
enum HwpItemType {
  kItemBase = 0,
  kItemString = 1,
  kItemSpecial = 2,
  kItemComplex = 3,
  kItemField = 4,
  kItemFieldEnd = 5,
  kItemTab = 6,
  kItemFootnote = 7,
};

/// The paragraph-end character that closes every paragraph's text.
constexpr uint16_t kHwpParaEnd = 13;

/// A four-letter control id, the first letter in the most significant byte.
constexpr uint32_t HwpCtrlId(const char (&s)[5]) {
  return (uint32_t{static_cast<uint8_t>(s[0])} << 24) | (uint32_t{static_cast<uint8_t>(s[1])} << 16) |
         (uint32_t{static_cast<uint8_t>(s[2])} << 8) | uint32_t{static_cast<uint8_t>(s[3])};
}

/// Links `next` (with whatever is chained behind it) after `self`, before self's old successor;
/// returns the last inserted. Shared by every doubly linked chain of the model.
template <class T>
T* HwpLinkAfter(T* self, Ref<T> next) {
  if (!next) return self;
  T* last = next.get();
  while (last->next_) last = last->next_.get();
  Ref<T> rest = std::move(self->next_);
  next->prev_ = self;
  self->next_ = std::move(next);
  if (rest) rest->prev_ = last;
  last->next_ = std::move(rest);
  return last;
}

/// Releases the chain behind `head` one object at a time: an object whose only holder is the
/// chain goes before its successor is touched.
template <class T>
void HwpReleaseChain(Ref<T> head) {
  while (head && head->RefCount() == 1) {
    Ref<T> rest = std::move(head->next_);
    if (rest) rest->prev_ = nullptr;
    head = std::move(rest);
  }
}

/// The base of every paragraph item: the range of text it covers and its character shape.
class _HWP_CHAR : public _REF_CLASS {
 public:
  static Ref<_HWP_CHAR> New(void* app, int32_t shape, int32_t start, int32_t end, int* err) {
    return Make<_HWP_CHAR>(app, err, shape, start, end);
  }
  void Construct(int32_t shape, int32_t start, int32_t end, int* err) { SetRange(shape, start, end); }
  void destruct() override { HwpReleaseChain(std::move(next_)); }

  virtual int Type() const { return kItemBase; }
  /// A copy without links; every item kind can be copied.
  virtual Ref<_HWP_CHAR> Clone(int* err) const;

  int32_t Start() const { return start_; }
  int32_t End() const { return end_; }
  int32_t Length() const { return end_ - start_; }
  int32_t CharShape() const { return shape_; }
  /// Keeps 0 <= start <= end.
  void SetRange(int32_t shape, int32_t start, int32_t end);
  void SetStart(int32_t start) { SetRange(shape_, start, end_); }
  void SetEnd(int32_t end) { SetRange(shape_, start_, end); }
  /// The character shape's base size in 1/600 inch; 0 without a shape.
  int32_t Height(const _HWP_DocInfo& info) const;

  _HWP_CHAR* Next() const { return next_.get(); }
  _HWP_CHAR* Prev() const { return prev_; }
  _HWP_CHAR* LinkNext(Ref<_HWP_CHAR> next) { return HwpLinkAfter(this, std::move(next)); }
  /// Detaches and returns the rest of the chain.
  Ref<_HWP_CHAR> UnLinkNext();
  _HWP_CHAR* Last();

 protected:
  template <class T>
  friend T* HwpLinkAfter(T*, Ref<T>);
  template <class T>
  friend void HwpReleaseChain(Ref<T>);
  /// Copies this item's own fields into `copy`, which has this item's class.
  virtual void CopyTo(_HWP_CHAR* copy, int* err) const;
  /// Makes an empty item of this item's class.
  virtual Ref<_HWP_CHAR> MakeEmpty(int* err) const { return Make<_HWP_CHAR>(app(), err, -1, 0, 0); }

  int32_t start_ = 0, end_ = 0;
  int32_t shape_ = -1;
  Ref<_HWP_CHAR> next_;
  _HWP_CHAR* prev_ = nullptr;
};

/// Gives an item class its copy: `MakeEmpty` for the class and `CopyTo` over its own fields.
#define ZQ_HWP_ITEM_COPY(Class, Base)                                                   \
 protected:                                                                             \
  Ref<_HWP_CHAR> MakeEmpty(int* err) const override { return Make<Class>(app(), err); } \
  void CopyTo(_HWP_CHAR* copy, int* err) const override {                               \
    Base::CopyTo(copy, err);                                                            \
    if (!*err) CopyOwn(static_cast<Class*>(copy), err);                                 \
  }                                                                                     \
                                                                                        \
 public:

/// A run of the paragraph's text in one character shape.
class _HWP_CHAR_STRING : public _HWP_CHAR {
 public:
  static Ref<_HWP_CHAR_STRING> New(void* app, int32_t shape, int32_t start, int32_t end, int* err) {
    Ref<_HWP_CHAR_STRING> run = Make<_HWP_CHAR_STRING>(app, err);
    if (run) run->SetRange(shape, start, end);
    return run;
  }
  int Type() const override { return kItemString; }
  /// The run's own text; none for a plain run, whose text is the paragraph's.
  virtual _STRING* String() const { return nullptr; }
  ZQ_HWP_ITEM_COPY(_HWP_CHAR_STRING, _HWP_CHAR)
 private:
  void CopyOwn(_HWP_CHAR_STRING*, int*) const {}
};

/// A run carrying text generated for it (numbers, bullets, page numbers, ruby text); it covers
/// positions 0 to the length of that text.
class _HWP_CHAR_STRING_HAS_STR final : public _HWP_CHAR_STRING {
 public:
  static Ref<_HWP_CHAR_STRING_HAS_STR> New(void* app, int32_t shape, int* err) {
    Ref<_HWP_CHAR_STRING_HAS_STR> run = Make<_HWP_CHAR_STRING_HAS_STR>(app, err);
    if (run) run->SetRange(shape, 0, 0);
    return run;
  }
  _STRING* String() const override { return text_.get(); }
  void Set_String(Ref<_STRING> text);
  ZQ_HWP_ITEM_COPY(_HWP_CHAR_STRING_HAS_STR, _HWP_CHAR_STRING)
 private:
  void CopyOwn(_HWP_CHAR_STRING_HAS_STR* copy, int* err) const;
  Ref<_STRING> text_;
};

/// A range tag: a span of text marked with a kind (top 8 bits) and data (low 24 bits).
class _HWP_CHAR_TAG final : public _REF_CLASS {
 public:
  static Ref<_HWP_CHAR_TAG> New(void* app, int32_t start, int32_t end, uint32_t value, int* err) {
    return Make<_HWP_CHAR_TAG>(app, err, start, end, value);
  }
  void Construct(int32_t start, int32_t end, uint32_t value, int* err);
  void destruct() override { HwpReleaseChain(std::move(next_)); }

  int32_t Start() const { return start_; }
  int32_t End() const { return end_; }
  uint32_t Value() const { return value_; }
  int Kind() const { return static_cast<int>(value_ >> 24); }
  _HWP_CHAR_TAG* Next() const { return next_.get(); }
  _HWP_CHAR_TAG* Prev() const { return prev_; }
  _HWP_CHAR_TAG* LinkNext(Ref<_HWP_CHAR_TAG> next) { return HwpLinkAfter(this, std::move(next)); }

 private:
  template <class T>
  friend T* HwpLinkAfter(T*, Ref<T>);
  template <class T>
  friend void HwpReleaseChain(Ref<T>);
  int32_t start_ = 0, end_ = 0;
  uint32_t value_ = 0;
  Ref<_HWP_CHAR_TAG> next_;
  _HWP_CHAR_TAG* prev_ = nullptr;
};

/// A line segment as the file stored it (1/7200 inch). Layout makes its own lines; these are
/// the writer's, kept for the first placement and for tests.
struct HwpLineSeg {
  int32_t text_start = 0;
  int32_t y = 0, height = 0, text_height = 0, baseline = 0, spacing = 0, x = 0, width = 0;
  uint32_t flags = 0;
};

class _HWP_PARA final : public _REF_CLASS {
 public:
  static Ref<_HWP_PARA> New(void* app, int* err) { return Make<_HWP_PARA>(app, err); }
  void Construct(int* err) { lines.SetApp(app()); }
  void destruct() override;

  // As the header says.
  uint8_t break_kind = 0;
  uint32_t instance_id = 0xFFFFFFFF;
  /// Bit n: the text holds control character n.
  uint32_t control_bits = 0;
  int32_t para_shape = -1;  // when -1, the style's paragraph shape applies
  int32_t style = -1;
  /// Owned by layout: the laid-out height (viewer units) and its second value; -1 until laid out.
  int32_t height = -1;
  int32_t layout_value = -1;
  Array<HwpLineSeg> lines;
  /// Layout's lines of this paragraph, owned by layout.
  Ref<_REF_CLASS> laid_out;

  _STRING* Text() const { return text_.get(); }
  void Set_String(Ref<_STRING> text) { text_ = std::move(text); }
  _HWP_CHAR* FirstChar() const { return chars_.get(); }
  void AssignChar(Ref<_HWP_CHAR> first) {
    HwpReleaseChain(std::move(chars_));
    chars_ = std::move(first);
  }
  _HWP_CHAR_TAG* FirstTag() const { return tags_.get(); }
  void AssignTag(Ref<_HWP_CHAR_TAG> first) {
    HwpReleaseChain(std::move(tags_));
    tags_ = std::move(first);
  }

  _HWP_PARA* Next() const { return next_.get(); }
  _HWP_PARA* Prev() const { return prev_; }
  _HWP_PARA* LinkNext(Ref<_HWP_PARA> next) { return HwpLinkAfter(this, std::move(next)); }
  _HWP_PARA* First();
  _HWP_PARA* Last();

  /// The first item of this control kind ('secd', 'cold', ...); null without one.
  _HWP_CHAR* FindControl(uint32_t id) const;
  _HWP_CHAR* QuerySecStyle() const;
  _HWP_CHAR* QueryColumnStyle() const;
  /// The effective paragraph shape: its own, else its style's; -1 without either.
  int32_t ParaShapeId(const _HWP_DocInfo& info) const;

  /// Sum of laid-out heights from `first` to `last`, less `offset` of the first and counting
  /// only `used` of the last.
  static int64_t Height(const _HWP_PARA* first, int32_t offset, const _HWP_PARA* last, int32_t used);

  /// A deep copy of text, items and range tags with the header values; neither links nor lines.
  Ref<_HWP_PARA> Clone(int* err) const;

 private:
  template <class T>
  friend T* HwpLinkAfter(T*, Ref<T>);
  template <class T>
  friend void HwpReleaseChain(Ref<T>);
  Ref<_STRING> text_;
  Ref<_HWP_CHAR> chars_;
  Ref<_HWP_CHAR_TAG> tags_;
  Ref<_HWP_PARA> next_;
  _HWP_PARA* prev_ = nullptr;
};

/// Where a table cell stands and how it is framed (lengths in 1/7200 inch).
struct HwpCellProps {
  uint16_t column = 0, row = 0, column_span = 1, row_span = 1;
  uint32_t width = 0, height = 0;
  int16_t margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
  uint16_t border_fill = 0;  // 1-based, 0 none
};

/// Which nested text a paragraph list is, with the fields its list header adds.
enum class HwpListKind : uint8_t { kPlain, kHeaderFooter, kMaster, kTextbox, kCaption, kCell };

/// A list of paragraphs: the body of a nested text.
class _HWP_PARA_LISTS : public _REF_CLASS {
 public:
  static Ref<_HWP_PARA_LISTS> New(void* app, HwpListKind kind, int* err) {
    return Make<_HWP_PARA_LISTS>(app, err, kind);
  }
  void Construct(HwpListKind kind, int* err) { kind_ = kind; }
  void destruct() override { HwpReleaseChain(std::move(first_)); }

  HwpListKind Kind() const { return kind_; }
  /// List properties; bits 0-2 the text direction.
  uint32_t properties = 0;
  /// 1 once reading the list has ended, successfully or not.
  bool read_done = false;

  // Header and footer, master page: the text frame.
  uint32_t text_width = 0, text_height = 0;
  // Text box: inner margins; text box and caption: the largest text width.
  int16_t margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
  uint32_t max_width = 0;
  // Caption.
  uint32_t caption_flags = 0, caption_width = 0;
  int16_t caption_gap = 0;
  // Table cell.
  HwpCellProps cell;

  /// Layout's result for this list, owned by layout.
  Ref<_REF_CLASS> laid_out;

  int TextDirection() const { return static_cast<int>(properties & 7); }
  _HWP_PARA* First() const { return first_.get(); }
  void AssignParas(Ref<_HWP_PARA> first) {
    HwpReleaseChain(std::move(first_));
    first_ = std::move(first);
    last_ = nullptr;
  }
  /// Appends a paragraph; keeps the tail so that appending stays constant time.
  void Append(Ref<_HWP_PARA> para);
  /// A copy with every paragraph cloned; layout's result is not copied.
  Ref<_HWP_PARA_LISTS> Clone(int* err) const;

 private:
  HwpListKind kind_ = HwpListKind::kPlain;
  Ref<_HWP_PARA> first_;
  _HWP_PARA* last_ = nullptr;
};

}  // namespace zq
