// `_XLS_CELL_FONT`: the fonts of cell text. It turns workbook fonts into font styles on one
// font engine, measures characters with the current one and answers its metrics. Layout
// jobs give it a private engine over the viewer's font files, so that they never change the
// engine a drawing uses; drawings hand it their own.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "graphics/font/font_lib.h"
#include "sheet/format/cell_text.h"
#include "sheet/model/cell_format.h"
#include "sheet/model/x_string.h"

namespace zq {

class _VIEWER;

class _XLS_CELL_FONT final : public _BASE_CLASS, public CharMeasure {
 public:
  static Owned<_XLS_CELL_FONT> New(void* app, _VIEWER* viewer, int* err) {
    return Make<_XLS_CELL_FONT>(app, err, viewer);
  }
  void Construct(_VIEWER* viewer, int* err);

  _VIEWER* Viewer() const { return viewer_; }
  /// A private engine loading the viewer's font files (made when first needed).
  void UseLocalFontLib(int* err);
  /// Draws and measures with `lib`; null is ERR_BAD_ARGUMENT.
  void SetUserFontLib(_FontLib* lib, int* err);
  /// The engine in use; ERR_FONT_ENGINE when there is none.
  _FontLib* QueryFontLib(int* err);

  /// Makes `font` current (null: the workbook's default font) at `scale` (hundredths of a
  /// percent), with policy 7 (stacked text) or 1. `colour` -1 takes the font's colour, with
  /// automatic colours becoming `automatic`. Repeating the current choice costs nothing.
  void SetFont(_X_FONT* font, int colour, int automatic, int scale, bool stacked, int* err);
  _X_FONT* Font() const { return font_; }
  /// The style the engine was given for the current font.
  const _FontStyle* Style() const { return style_.get(); }
  /// The resolved text colour of the current font.
  int Colour() const { return colour_; }
  /// The current font's underline code and strike-out switch.
  int Underline() const { return font_ ? font_->underline : 0; }
  bool Strike() const { return font_ && (font_->flags & _X_FONT::kStrike); }
  /// The current font's height in document units (not scaled).
  int FontHeight() const { return font_height_; }

  /// One character's advance with the current font, in document units.
  float Width(int ch) const override;
  int BaseLine() const;
  int Height() const;
  /// The glyph's own advance and baseline, whatever the manner of writing: a stacked character
  /// stands upright at its natural width and baseline.
  float GlyphWidth(int ch) const { return lib_ ? lib_->CharWidth(static_cast<uint16_t>(ch)) : 0; }
  int GlyphBaseLine() const { return lib_ ? lib_->BaseLine() : 0; }

  /// Width of text[start, end), each rich-text run in its own font (`base` outside runs), at
  /// `scale`. Leaves the font of the last run current.
  float TextWidth(_X_FONT* base, std::span<const uint16_t> text, std::span<const TextRun> runs, int start,
                  int end, int colour, int automatic, int scale, bool stacked, int* err);
  /// How many units of text[start, end) reach `room` document units at `scale`: measured from
  /// `start` onwards (`forward`), else back from `end`, up to and with the unit that passes the
  /// room. Nothing further is measured, so a long text costs what a box of `room` can show.
  int UnitsWithin(_X_FONT* base, std::span<const uint16_t> text, std::span<const TextRun> runs, int start,
                  int end, float room, bool forward, int scale, int* err);
  /// The font of unit `pos` under the runs (`base` where no run applies).
  _X_FONT* FontAt(_X_FONT* base, std::span<const TextRun> runs, int pos) const;
  /// The first position after `pos` where another run starts, `end` without one.
  static int RunEnd(std::span<const TextRun> runs, int pos, int end);

 private:
  _VIEWER* viewer_ = nullptr;
  Owned<_FontLib> own_lib_;
  _FontLib* lib_ = nullptr;
  Owned<_FontStyle> style_;
  const _CHAR_WIDTH_ALGORISM* policy_ = nullptr;
  _X_FONT* font_ = nullptr;
  bool have_font_ = false;
  int colour_ = 0;
  int req_colour_ = -2, req_auto_ = 0, scale_ = -1;
  bool stacked_ = false;
  int font_height_ = 0;
};

/// The units [from, from + count) of a cell's text that a box of `w` x `h` document units can
/// show under `xf`, at most. A character is at least one unit wide and one point high, so a
/// text longer than its box could hold is cut to the part that can be seen (the start; the end
/// of right-aligned text and of level lines on the bottom; the middle of centred text and of
/// level lines centred upright); a shorter text, and any of 256 units or fewer, is kept whole.
struct TextPart {
  int from = 0, count = 0;
};
TextPart ShownPart(_XLS_CELL_FONT* fonts, const _X_XF_STYLE* xf, _X_FONT* font,
                   std::span<const uint16_t> text, std::span<const TextRun> runs, int w, int h, int scale,
                   int* err);
/// The runs of a text as they apply to its `part`, positions counted from the part's start.
void PartRuns(std::span<const TextRun> runs, TextPart part, Array<TextRun>* out, int* err);

}  // namespace zq
