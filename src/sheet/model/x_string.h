// `_X_STRING`: the text of the spreadsheet model. UTF-16 units, with optional rich-text runs
// (from a position on, a font index) and phonetic text. Runs and phonetics are rare, so they
// live in a side block that plain strings do without: a plain string costs its units only.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/strings/string.h"

namespace zq {

/// From `pos` on (a unit index), the text takes font `font`.
struct TextRun {
  int32_t pos;
  int32_t font;
};

class _X_STRING final : public _REF_CLASS {
 public:
  static Ref<_X_STRING> New(void* app, int* err) { return Make<_X_STRING>(app, err); }
  static Ref<_X_STRING> New(void* app, std::span<const uint16_t> text, int* err);
  /// Byte text of a BIFF5/7 workbook in its code page. Code page 0, 0x8001 and pages without a
  /// converter read as 1252, so no workbook fails on its code page.
  static Ref<_X_STRING> FromBytes(void* app, int codepage, std::span<const uint8_t> bytes, int* err);
  /// An ASCII or Latin-1 text, as the engine writes its own strings.
  static Ref<_X_STRING> FromAscii(void* app, const char* text, int* err);

  std::span<const uint16_t> Text() const { return text_.Span(); }
  int Length() const { return text_.Size(); }
  int At(int i) const { return i >= 0 && i < text_.Size() ? text_[i] : 0; }

  void SetText(std::span<const uint16_t> text, int* err);
  void Append(std::span<const uint16_t> text, int* err) { text_.Append(text, err); }

  /// Adds a rich-text run. Runs must ascend and lie inside the text; one that does not is
  /// dropped (the text stays), so a damaged run table never loses the string.
  void AddFormat(int pos, int font, int* err);
  std::span<const TextRun> Runs() const { return extra_ ? extra_->runs.Span() : std::span<const TextRun>(); }
  /// The font of unit `pos`: the last run starting at or before it, -1 before every run.
  int FontAt(int pos) const;

  void SetPhonetic(std::span<const uint16_t> text, int* err);
  std::span<const uint16_t> Phonetic() const {
    return extra_ ? extra_->phonetic.Span() : std::span<const uint16_t>();
  }

  bool SameText(const _X_STRING* other) const;
  bool SameText(std::span<const uint16_t> other) const;
  /// The text as an engine string.
  Ref<_STRING> ToString(int* err) const;

 private:
  struct Extra final : public _BASE_CLASS {
    Array<TextRun> runs;
    Array<uint16_t> phonetic;
  };
  bool MakeExtra(int* err);

  Array<uint16_t> text_;
  Owned<Extra> extra_;
};

}  // namespace zq
