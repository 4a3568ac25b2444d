// The laid-out form of a presentation text box: per paragraph run, its lines; per line, the
// items placed along it (runs of characters, tabs, bullets, fields) with their positions.
// Positions run along the line from the text area's start, in document units.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/numbers/saturate.h"
#include "base/objects/object.h"
#include "base/strings/string.h"
#include "present/text/styles.h"

namespace zq {

enum PptItemType : int {
  PPT_ITEM_BASE = 0,
  PPT_ITEM_STRING = 1,
  PPT_ITEM_BULLET = 2,
  PPT_ITEM_BULLET_PICTURE = 3,
  PPT_ITEM_TAB = 4,
  PPT_ITEM_FIELD = 5,
};

/// Character classes of the line breaker.
enum PptCharClass : int {
  PPT_CLASS_LINE_FEED = 0,
  PPT_CLASS_TAB = 1,
  PPT_CLASS_LINE_BREAK = 2,
  PPT_CLASS_PARAGRAPH = 3,
  PPT_CLASS_SPACE = 6,
  PPT_CLASS_WORD = 8,
  PPT_CLASS_ANY = 9,
  PPT_CLASS_DIGIT_PAIR = 10,
};

class _PPT_L_Item : public _BASE_CLASS {
 public:
  virtual int Type() const { return PPT_ITEM_BASE; }
  virtual bool IsSpaceChar() const { return false; }
  virtual int CharLength() const { return 1; }
  virtual void AddDistributed(int d) { width = ClampToInt(int64_t{width} + d); }
  virtual void AddSpaceWidth(int) {}

  uint8_t visible = 1;
  int x = -1;
  int width = 0;
};

/// Characters [first, end) of the text, of one class.
class _PPT_LInfo_Str final : public _PPT_L_Item {
 public:
  int Type() const override { return PPT_ITEM_STRING; }
  bool IsSpaceChar() const override { return char_class == PPT_CLASS_SPACE; }
  int CharLength() const override { return end - first; }
  void AddDistributed(int d) override {
    extra = d;
    width = ClampToInt(int64_t{width} + int64_t{d} * CharLength());
  }
  void AddSpaceWidth(int a) override {
    if (char_class == PPT_CLASS_SPACE) width = ClampToInt(int64_t{width} + a);
  }

  int char_class = 0;
  int first = -1;
  int end = -1;
  int extra = 0;  // added to every character's advance
};

/// A bullet drawn from characters, with its own copy of the character style.
class _PPT_LInfo_Bullet : public _PPT_L_Item {
 public:
  int Type() const override { return PPT_ITEM_BULLET; }
  int CharLength() const override { return 0; }
  void destruct() override {
    text.reset();
    style.reset();
  }
  Ref<_STRING> text;
  Ref<_PPT_CHAR_STYLE> style;
};

class _PPT_LInfo_BulletPic final : public _PPT_L_Item {
 public:
  int Type() const override { return PPT_ITEM_BULLET_PICTURE; }
  int CharLength() const override { return 0; }
  int picture = -1;
  int picture_width = 0;
  int picture_height = 0;
};

class _PPT_LInfo_Tab final : public _PPT_L_Item {
 public:
  enum Kind : int { kLeft = 0, kCentre = 1, kRight = 2, kDecimal = 3 };
  int Type() const override { return PPT_ITEM_TAB; }
  bool IsReCalcable() const { return kind >= kCentre && kind <= kDecimal; }
  int stop = -1;
  int kind = kLeft;
};

/// A field: one character of the text standing for a text made at layout.
class _PPT_LInfo_MCAtom final : public _PPT_L_Item {
 public:
  int Type() const override { return PPT_ITEM_FIELD; }
  void destruct() override {
    text.reset();
    style.reset();
  }
  Ref<_STRING> text;
  Ref<_PPT_CHAR_STYLE> style;
  int field = 0;
  int position = -1;     // the character it stands for
  uint8_t deferred = 0;  // a slide number made when the page is drawn
};

class _PPT_LInfo final : public _BASE_CLASS {
 public:
  void Construct(int*) { items.SetApp(app()); }
  /// Appends an item; none on a shortage.
  template <class T>
  T* Add(int* err) {
    Owned<T> item = Make<T>(app(), err);
    if (!item) return nullptr;
    T* raw = item.get();
    if (!items.Add(std::move(item), err)) return nullptr;
    if (raw->Type() != PPT_ITEM_STRING) last_other = items.Size() - 1;
    return raw;
  }
  int Count() const { return items.Size(); }
  _PPT_L_Item* Item(int i) const { return i >= 0 && i < items.Size() ? items[i].get() : nullptr; }
  _PPT_L_Item* LastItem() const { return Item(items.Size() - 1); }
  /// The end of the last item, where drawing right to left starts.
  int Length() const {
    const _PPT_L_Item* last = LastItem();
    return last ? ClampToInt(int64_t{last->x} + last->width) : 0;
  }

  int height = -1;       // the extent across the line, spacing included
  int baseline = -1;     // from the line's top, space before included
  int font_height = -1;  // the largest unspaced character height
  int last_other = -1;   // the last item that is not a string item
  Array<Owned<_PPT_L_Item>> items;
};

/// The lines of one paragraph run.
class _PPT_ParaLines final : public _BASE_CLASS {
 public:
  void Construct(int*) { lines.SetApp(app()); }
  _PPT_LInfo* Add(int* err) {
    Owned<_PPT_LInfo> line = Make<_PPT_LInfo>(app(), err);
    if (!line) return nullptr;
    _PPT_LInfo* raw = line.get();
    if (!lines.Add(std::move(line), err)) return nullptr;
    return raw;
  }
  int Count() const { return lines.Size(); }
  _PPT_LInfo* Line(int i) const { return i >= 0 && i < lines.Size() ? lines[i].get() : nullptr; }

  int height = 0;              // the sum of the line heights
  int alignment = 0;           // the alignment used
  bool right_to_left = false;  // the paragraph reads from right to left
  Array<Owned<_PPT_LInfo>> lines;
};

}  // namespace zq
