// Runs of the Word model: pieces of a story's text with one set of character properties, chained
// through the whole story. Text runs hold the characters and their measured widths; special runs
// hold codes that layout turns into objects and marks; tab runs are absolute tabs; bookmark runs
// hold no text, only the bookmark's name.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/strings/string.h"
#include "base/strings/text_str.h"
#include "word/model/char_style.h"
#include "word/model/list_splice.h"
#include "word/model/positioned.h"

namespace zq {

enum WRunType : int { kRunBase = 0, kRunText = 1, kRunSpec = 2, kRunTab = 3, kRunBookmark = 4 };

/// Codes of special runs.
enum WSpecCode : uint16_t {
  kSpecPicture = 1,
  kSpecNoteNumber = 2,
  kSpecDrawing = 8,
  kSpecFieldBegin = 19,
  kSpecFieldSeparator = 20,
  kSpecFieldEnd = 21,
  kSpecSymbol = 40,
};

/// Characters with a meaning of their own in text runs.
enum WMarkChar : uint16_t {
  kCharCellMark = 7,
  kCharTab = 9,
  kCharPageBreak = 12,
  kCharParaMark = 13,
};

/// String kinds for `CreateStr`: 8-bit or UTF-16.
enum WStrKind : int { kStrBytes = 1, kStrUnicode = 2 };

class _W_BASE_CHAR : public _REF_CLASS {
 public:
  virtual int Type() const { return kRunBase; }
  /// Whether layout has all it needs of the run (text: a width for every character).
  virtual bool IsComplateAlign() const { return false; }
  virtual float Widths() const { return 0; }
  virtual float Widths(int from, int to) const { return 0; }
  /// Marks a special or tab run as consumed by layout; never changes text.
  virtual void Set_ComplateAligned() {}
  virtual bool IsInsertable() const { return false; }

  /// A run of this run's type, string kind and properties holding characters [from, to), CP -1;
  /// ERR_FAILED for a bookmark.
  static Ref<_W_BASE_CHAR> New(void* app, const _W_BASE_CHAR* source, int from, int to, int* err);

  _W_BASE_CHAR* Prev() const { return prev_; }
  _W_BASE_CHAR* Next() const { return next_; }
  /// Walking forward from `start`, whether `b` is met no later than `a`.
  static bool HasLink(const _W_BASE_CHAR* start, const _W_BASE_CHAR* a, const _W_BASE_CHAR* b);

  _W_CHAR_STYLE* CharStyle() const { return props_.get(); }
  void SetCharStyle(Ref<_W_CHAR_STYLE> props) { props_ = std::move(props); }

  _TEXT_STR* Text() const { return text_.get(); }
  /// Makes the run's string: 8-bit for kStrBytes, UTF-16 otherwise.
  void CreateStr(int kind, int* err);
  int Length() const { return text_ ? text_->Length() : 0; }
  int CharAt(int i) const { return text_ ? text_->GetAt(i) : 0; }
  /// The character after (before) index `i`, crossing into the neighbour runs; 0 at an end.
  int NextChar(int i) const;
  int PrevChar(int i) const;
  int IsAscii(int from, int to) const { return text_ ? text_->IsAscii(from, to) : 1; }
  /// Appends a character; ERR_FAILED without a string.
  void AddChar(int ch, int* err);
  void Pack() {
    if (text_) text_->Pack();
  }

  int32_t cp = -1;           // CP of the first character; -1 for runs made at run time
  int32_t layout_word = -1;  // owned by layout
  int32_t aligned = -1;      // -1 until layout has consumed a special or tab run
  int32_t ascent = -1;       // ascent of the run's font, document units; -1 until measured
  int32_t font_height = -1;  // height of the run's font, document units; -1 until measured

  /// The factory's step: properties and CP.
  void Construct(Ref<_W_CHAR_STYLE> props, int cp_value, int* err) {
    props_ = std::move(props);
    cp = cp_value;
  }

 protected:
  Owned<_TEXT_STR> text_;

 private:
  friend class _W_TEXT_AREA;
  template <class>
  friend struct WListSplice;
  _W_BASE_CHAR* prev_ = nullptr;
  _W_BASE_CHAR* next_ = nullptr;
  Ref<_W_CHAR_STYLE> props_;
};

class _W_TEXT_CHAR final : public _W_BASE_CHAR {
 public:
  /// A text run with no string yet; call `CreateStr`.
  static Ref<_W_TEXT_CHAR> New(void* app, Ref<_W_CHAR_STYLE> props, int cp, int* err) {
    return Make<_W_TEXT_CHAR>(app, err, std::move(props), cp);
  }
  /// A text run at CP -1 with an empty string of `kind`.
  static Ref<_W_TEXT_CHAR> NewEmpty(void* app, Ref<_W_CHAR_STYLE> props, int* err, int kind);

  int Type() const override { return kRunText; }
  bool IsComplateAlign() const override { return widths_.Size() >= Length(); }
  float Widths() const override { return Widths(0, widths_.Size()); }
  float Widths(int from, int to) const override;
  bool IsInsertable() const override { return true; }

  /// Advances of the measured characters, document units.
  int WidthCount() const { return widths_.Size(); }
  float WidthAt(int i) const { return i >= 0 && i < widths_.Size() ? widths_[i] : 0; }
  void AddWidth(float w, int* err) { widths_.Add(w, err); }
  void ClearWidths() { widths_.Clear(); }

  /// Removes characters [from, to) and their widths.
  void DeleteString(int from, int to);
  /// Inserts `count` characters at `at`; the widths from there on are measured again. ERR_FAILED
  /// (nothing inserted) for a character that an 8-bit string cannot hold.
  void InsertString(int at, const uint16_t* text, int count, int* err);

 private:
  Array<float> widths_;
};

class _W_SPEC_CHAR final : public _W_BASE_CHAR {
 public:
  static Ref<_W_SPEC_CHAR> New(void* app, Ref<_W_CHAR_STYLE> props, int cp, int* err) {
    return Make<_W_SPEC_CHAR>(app, err, std::move(props), cp);
  }
  int Type() const override { return kRunSpec; }
  bool IsComplateAlign() const override { return aligned != -1; }
  void Set_ComplateAligned() override { aligned = 0; }

  /// The anchored object keyed by `cp`, or none.
  _W_SPEC_DRAW_ITEM* QueryObject(int cp) const;
  /// Attaches an object that has no key yet under `cp`; an object with a key is left alone.
  void AddLinkObj(_W_SPEC_DRAW_ITEM* object, int cp);
  _W_SPEC_DRAW_ITEM* FirstObject() const { return objects_.get(); }

 private:
  Ref<_W_SPEC_DRAW_ITEM> objects_;
};

/// Alignment, reference and leader of an absolute tab.
struct WTabSpec {
  uint8_t alignment = 0;  // 0 left, 1 centre, 2 right
  uint8_t relative = 0;   // 0 margin, 1 indent
  uint8_t leader = 0;
};

class _W_TAB_CHAR final : public _W_BASE_CHAR {
 public:
  static Ref<_W_TAB_CHAR> New(void* app, Ref<_W_CHAR_STYLE> props, int cp, int* err) {
    return Make<_W_TAB_CHAR>(app, err, std::move(props), cp);
  }
  /// A copy of `source`'s properties and tab, CP -1, holding the tab character.
  static Ref<_W_TAB_CHAR> New(void* app, const _W_TAB_CHAR& source, int* err);
  int Type() const override { return kRunTab; }
  bool IsComplateAlign() const override { return aligned != -1; }
  void Set_ComplateAligned() override { aligned = 0; }

  WTabSpec tab;
};

class _W_BMK_CHAR final : public _W_BASE_CHAR {
 public:
  static Ref<_W_BMK_CHAR> New(void* app, Ref<_W_CHAR_STYLE> props, int cp, Ref<_STRING> name, int* err) {
    return Make<_W_BMK_CHAR>(app, err, std::move(props), cp, std::move(name));
  }
  void Construct(Ref<_W_CHAR_STYLE> props, int cp_value, Ref<_STRING> name, int* err) {
    _W_BASE_CHAR::Construct(std::move(props), cp_value, err);
    name_ = std::move(name);
  }
  int Type() const override { return kRunBookmark; }
  bool IsComplateAlign() const override { return true; }
  _STRING* Name() const { return name_.get(); }

 private:
  Ref<_STRING> name_;
};

}  // namespace zq
