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

/// Phonetic units from `text_start` up to the next run's start stand above the base units
/// [base_start, base_start + base_count).
struct PhoneticRun {
  int32_t text_start;
  int32_t base_start;
  int32_t base_count;
};

/// The phonetic guide of a string: its text, the runs that tie it to the base text, its font
/// (-1: the base text's), its alignment over the base characters and its script.
struct PhoneticGuide {
  enum Align : int { kGeneral = 0, kLeft = 1, kCenter = 2, kDistributed = 3 };
  enum Type : int { kHalfKatakana = 0, kKatakana = 1, kHiragana = 2, kNoConversion = 3 };
  std::span<const uint16_t> text;
  std::span<const PhoneticRun> runs;
  int font = -1;
  int align = kGeneral;
  int type = kNoConversion;

  /// Calls `keep` with each run that ascends in both texts and lies inside them, over a base
  /// text of `base_length` units; the others are passed over.
  template <class Keep>
  void ForEachSoundRun(int base_length, Keep keep) const {
    int64_t text_at = -1, base_at = 0;
    for (const PhoneticRun& r : runs) {
      const int64_t base_end = int64_t{r.base_start} + r.base_count;
      if (r.text_start <= text_at || r.text_start >= static_cast<int64_t>(text.size()) ||
          r.base_start < base_at || r.base_count <= 0 || base_end > base_length)
        continue;
      if (!keep(r)) return;
      text_at = r.text_start;
      base_at = base_end;
    }
  }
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
  /// The same for text objects, whose runs may repeat a position: the later run holds there.
  void AddOrReplaceFormat(int pos, int font, int* err);
  std::span<const TextRun> Runs() const { return extra_ ? extra_->runs.Span() : std::span<const TextRun>(); }
  /// The font of unit `pos`: the last run starting at or before it, -1 before every run.
  int FontAt(int pos) const;

  /// Sets the phonetic guide. Runs must ascend in both texts and lie inside them; one that
  /// does not is dropped (the guide text stays).
  void SetPhonetic(const PhoneticGuide& guide, int* err);
  std::span<const uint16_t> Phonetic() const {
    return extra_ ? extra_->phonetic.Span() : std::span<const uint16_t>();
  }
  PhoneticGuide Guide() const;

  bool SameText(const _X_STRING* other) const;
  bool SameText(std::span<const uint16_t> other) const;
  /// The text as an engine string.
  Ref<_STRING> ToString(int* err) const;

 private:
  struct Extra final : public _BASE_CLASS {
    Array<TextRun> runs;
    Array<uint16_t> phonetic;
    Array<PhoneticRun> phonetic_runs;
    int phonetic_font = -1;
    int phonetic_align = PhoneticGuide::kGeneral;
    int phonetic_type = PhoneticGuide::kNoConversion;
  };
  bool MakeExtra(int* err);

  Array<uint16_t> text_;
  Owned<Extra> extra_;
};

}  // namespace zq
