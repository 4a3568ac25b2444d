// The items the XML parser delivers: start, empty and end tags with their attributes, and runs of
// character data.
//
// The parser reuses its items: one tag per nesting level and one text. An item stays as it is
// until the next `Parsing` call; a holder that keeps one (or one of its strings) by reference gets
// it to itself, because the parser replaces any object that is still referenced elsewhere instead
// of writing over it. Names and values are kept as the bytes of the part (entities decoded) and
// become `_STRING`s only when asked for, so unread attributes cost no conversion.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/strings/string.h"

namespace zq {

class _XML_Parse;

/// How the bytes of a part become characters.
enum XML_DECODING : int {
  XML_DECODING_NONE = 0,
  XML_DECODING_BYTES = 1,  // a declared encoding other than UTF-8: bytes read as Latin-1
  XML_DECODING_UTF8 = 2,
};

enum XML_ELEMENT_TYPE : int {
  XML_ELEMENT_BASE = 0,
  XML_ELEMENT_TAG = 2,
  XML_ELEMENT_VALUE = 3,
};

/// The bytes of an item: a block that grows once and is then written over, so that the short
/// names and values of the steady state are copied with no allocation and no clearing.
class XmlBytes {
 public:
  void SetApp(void* app) { block_.SetApp(app); }
  int Size() const { return used_; }
  bool Empty() const { return used_ == 0; }
  const uint8_t* Data() const { return block_.Data(); }
  uint8_t* Data() { return block_.Data(); }
  std::span<const uint8_t> Span() const { return {block_.Data(), static_cast<size_t>(used_)}; }
  uint8_t operator[](int i) const { return block_[i]; }
  const uint8_t* begin() const { return block_.Data(); }
  const uint8_t* end() const { return block_.Data() + used_; }
  void Clear() { used_ = 0; }
  void Resize(int size, int* err) {
    if (Room(size - used_, err)) used_ = size;
  }
  void Add(uint8_t byte, int* err) {
    if (Room(1, err)) block_[used_++] = byte;
  }
  void Append(const uint8_t* bytes, int64_t n, int* err) {
    if (n <= 0 || !Room(n, err)) return;
    uint8_t* to = block_.Data() + used_;
    if (n <= 16) {
      for (int64_t i = 0; i < n; ++i) to[i] = bytes[i];
    } else {
      std::memcpy(to, bytes, static_cast<size_t>(n));
    }
    used_ += static_cast<int>(n);
  }
  void Append(std::span<const uint8_t> bytes, int* err) {
    Append(bytes.data(), static_cast<int64_t>(bytes.size()), err);
  }

 private:
  bool Room(int64_t n, int* err) {
    const int64_t want = int64_t{used_} + n;
    if (want <= block_.Size()) return true;
    if (want > INT32_MAX / 2) return Fail(err, ERR_NO_MEMORY, false);
    const int64_t grown = block_.Size() * 2 > want ? block_.Size() * 2 : (want < 64 ? 64 : want);
    block_.Resize(static_cast<int>(grown), err);
    return !*err;
  }
  Array<uint8_t> block_;  // its size is the room; `used_` the bytes in use
  int used_ = 0;
};

/// Decodes part bytes into a `_STRING` of one byte per character when they are plain ASCII (or
/// kept as bytes), else into UTF-16. Ill-formed UTF-8 gives U+FFFD; four-byte sequences give a
/// surrogate pair. The two strings it makes are reused while nobody else holds them.
class XmlTextCache {
 public:
  _STRING* Make(void* app, std::span<const uint8_t> bytes, int decoding, int* err);
  void Reset() {
    ascii_.reset();
    uni_.reset();
  }

 private:
  Ref<_STRING> ascii_;
  Ref<_STRING> uni_;
};

/// Appends the UTF-16 form of UTF-8 `bytes` to `text`.
void AppendUtf8(_TEXT_STR* text, std::span<const uint8_t> bytes, int* err);

class _XML_Element : public _REF_CLASS {
 public:
  virtual int Type() const { return XML_ELEMENT_BASE; }
  /// The innermost open tag around this item; null at the top of the part.
  _XML_Element* Parent() const { return parent_; }
  /// 0 for the root element, the parent's depth + 1 below it.
  int Depth() const { return depth_; }
  /// The parent is a tag and passes `IsTag(name)`.
  bool IsParentTag(std::string_view name) const;

 protected:
  friend class _XML_Parse;
  _XML_Element* parent_ = nullptr;
  int depth_ = -1;
};

class _XML_Element_Tag final : public _XML_Element {
 public:
  static Ref<_XML_Element_Tag> New(void* app, int* err) { return Make<_XML_Element_Tag>(app, err); }
  void Construct(int* err) {
    bytes_.SetApp(app());
    attrs_.SetApp(app());
    values_.SetApp(app());
  }

  int Type() const override { return XML_ELEMENT_TAG; }

  /// The qualified name as written ("a:off").
  std::string_view NameView() const { return View(0, name_length_); }
  /// The name as a string; null only when memory ran out.
  _STRING* Name(int* err);

  /// Compares the name with a constant: when both or neither carry a prefix the whole names must
  /// be equal; when only one does, the other must equal its local part. Exact, letter case included.
  bool IsTag(std::string_view name) const;
  bool IsTag(const _XML_Element_Tag* other) const { return other && IsTag(other->NameView()); }
  /// The local part of the name (after the prefix's ':').
  std::string_view LocalName() const { return NameView().substr(static_cast<size_t>(colon_ + 1)); }

  /// An empty-element tag or an end tag: no children follow.
  bool IsClosed() const { return end_tag_ || empty_; }
  bool IsEndTag() const { return end_tag_; }
  bool IsEmptyTag() const { return empty_; }

  int AttrCount() const { return attrs_.Size(); }
  std::string_view AttrName(int i) const { return View(attrs_[i].name_at, attrs_[i].name_length); }
  /// The raw value (UTF-8 of the part, entities decoded) of attribute `i`.
  std::string_view AttrView(int i) const { return View(attrs_[i].value_at, attrs_[i].value_length); }
  /// The index of the attribute with exactly this qualified name, or -1.
  int FindAttr(std::string_view name) const;
  bool HasAttr(std::string_view name) const { return FindAttr(name) >= 0; }
  /// The raw value of attribute `name`; empty when absent.
  std::string_view AttrView(std::string_view name) const {
    const int i = FindAttr(name);
    return i < 0 ? std::string_view() : AttrView(i);
  }
  /// The value of attribute `name` as a string; null when absent (or memory ran out).
  _STRING* Attr_Value(std::string_view name, int* err);
  /// The value read as an optional sign and decimal digits within 32 bits; false otherwise.
  bool AttrInt(std::string_view name, int32_t* value) const;

  /// A copy with its own name and attributes that outlives the parse; no parent, same depth.
  Ref<_XML_Element_Tag> Clone(int* err) const;

 private:
  friend class _XML_Parse;
  struct Attr {
    uint32_t name_at, name_length, value_at, value_length;
  };
  std::string_view View(uint32_t at, uint32_t length) const {
    return {reinterpret_cast<const char*>(bytes_.Data()) + at, length};
  }
  void Reset(bool end_tag) {
    bytes_.Clear();
    attrs_.Clear();
    name_length_ = 0;
    colon_ = -1;
    end_tag_ = end_tag;
    empty_ = false;
  }

  XmlBytes bytes_;  // the name, then each attribute's name and value
  Array<Attr> attrs_;
  Array<XmlTextCache> values_;  // one per attribute slot, made on request
  XmlTextCache name_text_;
  uint32_t name_length_ = 0;
  int colon_ = -1;
  bool end_tag_ = false;
  bool empty_ = false;
  int decoding_ = XML_DECODING_UTF8;
};

class _XML_Element_Value final : public _XML_Element {
 public:
  static Ref<_XML_Element_Value> New(void* app, int* err) { return Make<_XML_Element_Value>(app, err); }
  void Construct(int* err) { bytes_.SetApp(app()); }

  int Type() const override { return XML_ELEMENT_VALUE; }
  /// The raw character data (UTF-8 of the part, entities and line ends decoded).
  std::string_view View() const {
    return {reinterpret_cast<const char*>(bytes_.Data()), static_cast<size_t>(bytes_.Size())};
  }
  /// The text as a string; null only when memory ran out.
  _STRING* Text(int* err);
  bool IsString(std::string_view text) const { return View() == text; }
  /// Only spaces, tabs and line ends.
  bool IsBlank() const;
  /// How the bytes become characters (`XML_DECODING`).
  int Decoding() const { return decoding_; }

 private:
  friend class _XML_Parse;
  XmlBytes bytes_;
  XmlTextCache text_;
  int decoding_ = XML_DECODING_UTF8;
};

inline _XML_Element_Tag* AsTag(_XML_Element* item) {
  return item && item->Type() == XML_ELEMENT_TAG ? static_cast<_XML_Element_Tag*>(item) : nullptr;
}
inline _XML_Element_Value* AsValue(_XML_Element* item) {
  return item && item->Type() == XML_ELEMENT_VALUE ? static_cast<_XML_Element_Value*>(item) : nullptr;
}

}  // namespace zq
