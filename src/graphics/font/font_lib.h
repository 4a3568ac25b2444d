// The font engine interface: measures characters in document units (1/600 inch) for layout and
// draws runs of them on a device, for one current style at a time.
//
// Widths are fractions of the em kept per character, so a width costs one multiplication after
// its first measurement. An equal style (with the same policy and key) costs nothing to apply.
#pragma once

#include <cstdint>

#include "base/objects/object.h"
#include "graphics/font/char_width.h"
#include "graphics/font/font_style.h"

namespace zq {

class _DC;

class _FontLib : public _BASE_CLASS {
 public:
  /// The em height and the default ascent, in 26.6 units at the 100-pixel measuring size.
  static constexpr int kEmHeight = 6400;
  static constexpr int kDefaultAscent = 5120;

  void Construct(int* err) { style_ = _FontStyle::New(app(), err); }
  void destruct() override { policy_ = nullptr; }

  /// The width of one character in document units.
  virtual float CharWidth(uint16_t ch) = 0;
  virtual int BaseLine() { return static_cast<int>(int64_t{style_->size} * ascent_ / kEmHeight); }
  virtual int CharHeight() { return static_cast<int>(int64_t{style_->size} * emHeight_ / kEmHeight); }
  /// Applies a style; answers 1 when something changed, 0 when it equals the current one.
  virtual int SetFontStyle(const _FontStyle* style, int* err, const _CHAR_WIDTH_ALGORISM* policy,
                           const void* key);

  /// One character with its pen at (x, y), centred in a boxW x boxH box when these are not 0.
  virtual void DrawChar(_DC* dc, int x, int y, int boxW, int boxH, uint16_t ch, int* err) { *err = ERR_OK; }
  /// One character at an exact position.
  virtual void DrawChar(_DC* dc, float x, float y, uint16_t ch, int* err) { *err = ERR_OK; }

  /// A horizontal run from (x, y), y the baseline; answers x minus the pen's final x.
  virtual float DrawText_Unicode(_DC* dc, float x, int y, const uint16_t* text, int start, int count,
                                 int spacing, int* err, char setColour) {
    return -1.0f;
  }
  virtual float DrawText_Ascii(_DC* dc, float x, int y, const unsigned char* text, int start, int count,
                               int spacing, int* err, char setColour) {
    return -1.0f;
  }
  /// A run turned by 270 degrees along the line x, going up from y.
  virtual float Rotate270_DrawText_Unicode(_DC* dc, int x, float y, const uint16_t* text, int start,
                                           int count, int spacing, int* err, char setColour) {
    return -1.0f;
  }
  virtual float Rotate270_DrawText_Ascii(_DC* dc, int x, float y, const unsigned char* text, int start,
                                         int count, int spacing, int* err, char setColour) {
    return -1.0f;
  }
  /// A vertical column whose left edge is x, going down from y.
  virtual float VertDrawText_Unicode(_DC* dc, int x, float y, const uint16_t* text, int start, int count,
                                     int spacing, int* err, char setColour) {
    return -1.0f;
  }
  virtual float VertDrawText_Ascii(_DC* dc, int x, float y, const unsigned char* text, int start, int count,
                                   int spacing, int* err, char setColour) {
    return -1.0f;
  }
  /// A vertical column centred on the line x.
  virtual float Vert_Center_DrawText_Unicode(_DC* dc, int x, float y, const uint16_t* text, int start,
                                             int count, int spacing, int* err, char setColour) {
    return -1.0f;
  }
  virtual float Vert_Center_DrawText_Ascii(_DC* dc, int x, float y, const unsigned char* text, int start,
                                           int count, int spacing, int* err, char setColour) {
    return -1.0f;
  }
  /// Prepares a run: size, spacing, render mode, colour.
  virtual void DrawTextBefore(_DC* dc, int spacing, char setColour) {}

  bool isEqual(const _FontStyle* style, const _CHAR_WIDTH_ALGORISM* policy, const void* key) const {
    return policy == policy_ && key == key_ && style_->isEqual(style);
  }
  /// The sum of `CharWidth` over text[start .. start + count).
  float CharWidths(const uint16_t* text, int start, int count);
  /// The same measures in device pixels, through the device's transform.
  float CharWidth(_DC* dc, uint16_t ch);
  float CharWidths(_DC* dc, const uint16_t* text, int start, int count);
  float BaseLine(_DC* dc);
  float CharHeight(_DC* dc);
  /// The style's size: one em in document units.
  int CharSize() const { return style_->size; }
  int EffectiveSize() const { return size_; }
  void SetFontHeight() { emHeight_ = kEmHeight; }
  /// Whether `ch` turns in vertical text: the policy's answer, else true up to code 254.
  bool RotateMode(uint16_t ch) const {
    return policy_ ? policy_->RotateMode(ch) == ROTATE_TURNED : ch <= 254;
  }
  void SymbolDrawed(char on) { symbol_ = on; }
  void SetKerning(char on) { kerning_ = on; }
  void SetSpaceSpacing(int spacing) { spaceSpacing_ = spacing; }
  const _FontStyle* Style() const { return style_.get(); }
  const _CHAR_WIDTH_ALGORISM* Policy() const { return policy_; }

 protected:
  unsigned char symbol_ = 0;
  const _CHAR_WIDTH_ALGORISM* policy_ = nullptr;
  int size_ = _FontStyle::kDefaultSize;
  int widthPercent_ = 100;
  int spacing_ = 0;
  int spaceSpacing_ = 0;
  int emHeight_ = kEmHeight;
  int ascent_ = kDefaultAscent;
  unsigned char kerning_ = 0;
  Owned<_FontStyle> style_;
  const void* key_ = reinterpret_cast<const void*>(intptr_t{-1});
};

}  // namespace zq
