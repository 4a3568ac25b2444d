// The document theme: twelve scheme colours, the major and minor typefaces per script, and the
// fill, line and background style lists that shapes refer to by index. The theme reader fills
// it; once a viewer holds it, it never changes.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/strings/string.h"
#include "framework/viewer/styles.h"

namespace zq {

/// The twelve scheme slots, in the order the colour scheme keeps them.
enum SCHEME_SLOT : int {
  SCHEME_ACCENT1,
  SCHEME_ACCENT2,
  SCHEME_ACCENT3,
  SCHEME_ACCENT4,
  SCHEME_ACCENT5,
  SCHEME_ACCENT6,
  SCHEME_DK1,
  SCHEME_DK2,
  SCHEME_LT1,
  SCHEME_LT2,
  SCHEME_FOL_HLINK,
  SCHEME_HLINK,
  SCHEME_SLOTS,
};

/// The slot of a DrawingML scheme index (0 lt1/bg1, 1 dk1/tx1, 2 lt2, 3 dk2, 4-9 accents, 10
/// hlink, 11 folHlink) or of a colour-map token (0x18000000 + 0 dk1, 1 lt1, 2 dk2, 3 lt2, 4-9
/// accents, 10 folHlink, 11 hlink); -1 for anything else. The two numberings differ; both name
/// the same twelve slots.
int SchemeSlotOf(int n);

class _ColorScheme final : public _REF_CLASS {
 public:
  static Ref<_ColorScheme> New(void* app, int* err) { return Make<_ColorScheme>(app, err); }

  /// The colour of a scheme index or colour-map token (`SchemeSlotOf`); -1 unset or unknown.
  int Color(int n) const;
  /// The colour of colour-map token `token` in shade variant 0-5 (0 the colour itself, 1-3
  /// lighter, 4-5 darker; black and white step the other way); -1 for another token.
  int Theme_Color(int token, int variant) const;
  void SetSlot(int slot, int colour) {
    if (slot >= 0 && slot < SCHEME_SLOTS) slots[slot] = colour;
  }

  int slots[SCHEME_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

/// One typeface of the font scheme: "major"/"minor", with "EastAsia" or a script code after it.
class _FontScheme final : public _REF_CLASS {
 public:
  /// Status 16 without key or typeface.
  static Ref<_FontScheme> New(void* app, std::string_view key, _STRING* typeface, int* err) {
    return Make<_FontScheme>(app, err, key, typeface);
  }
  void Construct(std::string_view key, _STRING* typeface, int* err);

  std::string_view Key() const {
    return {reinterpret_cast<const char*>(key_.Data()), static_cast<size_t>(key_.Size())};
  }
  _STRING* Typeface() const { return typeface_.get(); }

 private:
  Array<uint8_t> key_;
  Ref<_STRING> typeface_;
};

class _Theme final : public _REF_CLASS {
 public:
  static Ref<_Theme> New(void* app, int* err) { return Make<_Theme>(app, err); }
  void Construct(int* err) {
    background_styles_.SetApp(app());
    fill_styles_.SetApp(app());
    line_styles_.SetApp(app());
    fonts_.SetApp(app());
  }

  void SetColorScheme(_ColorScheme* scheme) { scheme_ = Ref<_ColorScheme>(scheme); }
  _ColorScheme* ColorScheme() const { return scheme_.get(); }

  void AddBackgroundStyle(_FILL_STYLE* fill, int* err) {
    background_styles_.Add(Ref<_FILL_STYLE>(fill), err);
  }
  void AddFillStyle(_FILL_STYLE* fill, int* err) { fill_styles_.Add(Ref<_FILL_STYLE>(fill), err); }
  void AddLineStyle(_LINE_STYLE* line, int* err) { line_styles_.Add(Ref<_LINE_STYLE>(line), err); }
  void AddFontScheme(Ref<_FontScheme> font, int* err) { fonts_.Add(std::move(font), err); }

  /// Entry `i` (from 0) of a list; null outside it.
  _FILL_STYLE* BackgroundStyle(int i) const { return At(background_styles_, i); }
  _FILL_STYLE* FillStyle(int i) const { return At(fill_styles_, i); }
  _LINE_STYLE* LineStyle(int i) const { return At(line_styles_, i); }
  int FillStyleCount() const { return fill_styles_.Size(); }
  int LineStyleCount() const { return line_styles_.Size(); }
  int BackgroundStyleCount() const { return background_styles_.Size(); }
  /// The first font entry whose key is exactly `key`; null when none.
  _FontScheme* FontScheme(std::string_view key) const;
  /// The same for a key held as a string.
  _FontScheme* FontScheme(const _STRING* key) const;

 private:
  template <class T>
  static T* At(const Array<Ref<T>>& list, int i) {
    return i >= 0 && i < list.Size() ? list[i].get() : nullptr;
  }

  Ref<_ColorScheme> scheme_;
  Array<Ref<_FILL_STYLE>> background_styles_;
  Array<Ref<_FILL_STYLE>> fill_styles_;
  Array<Ref<_LINE_STYLE>> line_styles_;
  Array<Ref<_FontScheme>> fonts_;  // a few dozen at most: found by a walk
};

}  // namespace zq
