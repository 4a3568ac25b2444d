// `_XLS_CELL_TEXT`: lays the formatted text of one cell (or one header or footer section) out
// in a box and draws it. The formatter (`_XLS_FMT_STR`) writes the text; this class selects
// fonts, measures characters, resolves the effective alignment, breaks the text into wrapped
// lines, computes justified and distributed spacing, the shrink-to-fit scale and the place of
// rotated text, and draws it on a device.
//
// Lengths are document units (1/600 inch); widths are measured as floats and truncated where a
// position is kept. Per-value state lives here, so each layout job and each drawing owns one.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "graphics/font/arabic_shaping.h"
#include "sheet/format/cell_text.h"
#include "sheet/layout/cell_font.h"
#include "sheet/model/cell_format.h"
#include "sheet/model/x_string.h"

namespace zq {

class _DC;
class _VIEWER;

/// Internal horizontal codes.
enum CellHAlign : int {
  CELL_H_LEFT = 0,
  CELL_H_CENTER = 1,
  CELL_H_RIGHT = 2,
  CELL_H_JUSTIFY = 3,
  CELL_H_DISTRIBUTED = 4,
  CELL_H_FILL = 5
};
/// Vertical codes.
enum CellVAlign : int {
  CELL_V_TOP = 0,
  CELL_V_CENTER = 1,
  CELL_V_BOTTOM = 2,
  CELL_V_JUSTIFY = 3,
  CELL_V_DISTRIBUTED = 4
};

class _XLS_CELL_TEXT final : public _BASE_CLASS {
 public:
  static Owned<_XLS_CELL_TEXT> New(void* app, _VIEWER* viewer, int* err) {
    return Make<_XLS_CELL_TEXT>(app, err, viewer);
  }
  void Construct(_VIEWER* viewer, int* err);
  void destruct() override;

  /// The fonts it measures and draws with (`UseLocalFontLib` or `SetUserFontLib` first).
  _XLS_CELL_FONT* Fonts() const { return fonts_.get(); }

  // ---- the text
  /// Takes the text the formatter wrote, with the rich-text runs of the cell's string (empty
  /// for values that are not text cells).
  void SetText(const _XLS_FMT_STR& text, std::span<const TextRun> runs, int* err);
  /// `space_chars`, when given, holds for each break position the character its space is as
  /// wide as (the "_x" spaces of number formats).
  void SetText(std::span<const uint16_t> text, int value_type, std::span<const TextRun> runs,
               std::span<const int> breaks, int* err, std::span<const uint16_t> space_chars = {});
  std::span<const uint16_t> Text() const { return text_.Span(); }
  int Length() const { return text_.Size(); }
  /// The character at `pos` stands for a picture of `width` x `height` (header and footer
  /// pictures): it measures as the picture and is not drawn; `PictureBox` then tells where the
  /// picture goes. Reset by `SetText`.
  void SetInlinePicture(int pos, int width, int height);
  /// Phonetic guide text (cells that show it), drawn in a band above every line: each run over
  /// its base characters, in the guide's font (the text's at half size without one). A guide
  /// without runs is centred over the whole text. Reset by `SetText`.
  void SetPhonetic(const PhoneticGuide& guide, int* err);
  /// The top-left corner of the inline picture in the last drawing; false when not drawn.
  bool PictureBox(int* x, int* y) const;
  /// A colour that replaces the fonts' (-1 none), and the colour automatic font colours take.
  void SetColorOverride(int colour) { colour_override_ = colour; }
  void SetAutoColor(int colour) { auto_colour_ = colour; }

  // ---- alignment
  /// The effective horizontal code (`CellHAlign`) of the text under `xf`, with the indent.
  int Alignment(const _X_XF_STYLE* xf);
  static int VAlignment(const _X_XF_STYLE* xf);
  int Indent() const { return indent_; }

  // ---- measuring
  /// Sets the XF's font for measuring the next value with the formatter.
  const CharMeasure* Measure(const _X_XF_STYLE* xf, int* err);
  /// Lets `format` measure its next value (after its `Close`) against the room of a cell
  /// `width` wide drawn at `scale`, so that General text adapts and numbers too wide become
  /// "#". Wrapped and shrink-to-fit formats are not measured.
  void CalcStringWidth(_XLS_FMT_STR* format, const _X_XF_STYLE* xf, int width, int scale, int* err);
  /// Text width of [start, end) with each run in its own font (`font` for text outside runs).
  float CalcWidths(_X_FONT* font, int start, int end, int* err);
  /// The text width plus the indent, truncated; 0 for distributed text.
  int CharWidths(const _X_XF_STYLE* xf, int* err);
  /// The font height of the XF's font.
  int CalcCharHeight(const _X_XF_STYLE* xf, int* err);

  // ---- layout
  /// Breaks the text into lines of `length` and answers the total height; `LineEnds` then
  /// holds the index after each line. The lines are kept until the text, its picture or its
  /// guide changes, so the cells of a merged or overflow area, which all draw their owner's
  /// text into the same box, wrap it once.
  int CalcWrapLines(_X_FONT* font, int length, int* err);
  std::span<const int> LineEnds() const { return line_ends_.Span(); }
  int LineHeightAt(int line) const { return line < line_heights_.Size() ? line_heights_[line] : 0; }
  /// The words of [start, end) that end at spaces: the gaps justified text spreads.
  int CalcDistributCount(int start, int end) const;
  /// Width of the words of [start, end) with the spaces between them, not those at the end.
  float CalcDistributWidth(_X_FONT* font, int start, int end, int* err);
  /// The font scale (hundredths of a percent) that fits the text into `width`; 0 when even the
  /// indent does not fit. Whole percents.
  int CalcShrinkToFit(_X_FONT* font, int width, int* err);

  // ---- drawing
  /// Draws the text into the box; `scale` is the drawing's scale (10000 = 100 %). The caller
  /// clips. An empty text draws nothing.
  void DrawText(_DC* dc, const _X_XF_STYLE* xf, int x, int y, int width, int height, int scale, int* err);

  /// Where the last drawing put each line (left, baseline), for tests and text capture.
  struct PlacedRun {
    int start, end;  // characters
    float x;
    int y;         // baseline
    int rotation;  // degrees, counter-clockwise
  };
  std::span<const PlacedRun> Placed() const { return placed_.Span(); }

 private:
  static constexpr int kFullScale = 10000;
  struct Metrics {
    int baseline;
    int height;
  };
  void SetFont(_X_FONT* font, int* err);
  Metrics LineMetrics(_X_FONT* font, int start, int end, int* err);
  int WordEnd(int start, bool* gap) const;
  /// The end of the word [start, end) without its trailing spaces and line feed.
  int CoreEnd(int start, int end) const;
  _X_FONT* XfFont(const _X_XF_STYLE* xf) const;
  /// Draws [start, end) from x on `baseline`, run by run; answers the x after it.
  float DrawRun(_DC* dc, _X_FONT* base, float x, int baseline, int start, int end, int* err);
  void DrawLines(_DC* dc, _X_FONT* base, int x, int y, int w, int h, int ha, int va, int* err);
  void DrawTurnedLines(_DC* dc, _X_FONT* base, int x, int y, int w, int h, int ha, int va, int* err);
  void DrawStacked(_DC* dc, _X_FONT* base, int x, int y, int w, int h, int ha, int va, bool one_column,
                   int* err);
  void DrawOne(_DC* dc, _X_FONT* base, int x, int y, int w, int h, int ha, int va, bool shrink, int* err);
  void DrawLine(_DC* dc, _X_FONT* base, int x, int y, int w, int h, int ha, int va, bool shrink, int* err);
  void RotatePos(int ha, int va, float tw, int th, int x, int y, int w, int h, float* px, int* py) const;
  void BeginRotation(_DC* dc, int x, int y, int w, int h);
  void PrepareDirection(const _X_XF_STYLE* xf, int* err);
  void CalcPhoneticBaseline(_X_FONT* base, int* err);
  /// Makes the guide's font current; answers the scale to restore.
  int SetPhoneticFont(_X_FONT* base, int* err);
  /// The guide of the base characters [start, end) drawn on the line whose top is `top`.
  void DrawPhonetic(_DC* dc, _X_FONT* base, int top, int start, int end, int* err);
  /// Draws guide units [start, end) from x, with `spacing` added after each space.
  void DrawGuideUnits(_DC* dc, _FontLib* lib, float x, int baseline, int start, int end, float spacing,
                      int* err);
  /// Mirrors a line laid out from `*px` over `width` about the box [x, x + w].
  void Mirror(int x, int w, float* px, float width);
  /// Strikeout and underline of horizontal text drawn from x over `width`.
  void Decorate(_DC* dc, float x, int baseline, float width, int* err);
  /// Strikeout and underline of stacked characters [start, end) drawn down from `top`.
  void DecorateStacked(_DC* dc, float mid, float top, int start, int end, int* err);
  /// A filled bar, turned with the text.
  void Bar(_DC* dc, float x, float top, float width, float height, int* err);
  int ScaledFontHeight() const;

  _VIEWER* viewer_ = nullptr;
  Owned<_XLS_CELL_FONT> fonts_;
  Array<uint16_t> text_;
  Array<uint16_t> measured_;  // the text as measured: format spaces as their characters
  Array<TextRun> runs_;
  Array<int> breaks_;
  Array<int> line_ends_;
  Array<int> line_heights_;
  /// What the kept lines were wrapped with; `wrap_kept_` false: nothing kept.
  struct WrapKey {
    const _X_FONT* font;
    int length, font_scale, band;
    bool stacked, rtl;
    bool operator==(const WrapKey&) const = default;
  };
  WrapKey wrap_key_{};
  int wrap_total_ = 0;
  bool wrap_kept_ = false;
  Array<PlacedRun> placed_;
  int value_type_ = 0;
  int colour_override_ = -1;
  int auto_colour_ = 0;
  int font_scale_ = kFullScale;
  int indent_ = 0;
  int rotation_ = 0;
  bool stacked_ = false;
  int rot_cx_ = 0, rot_cy_ = 0;  // the rotation centre
  int picture_pos_ = -1, picture_w_ = 0, picture_h_ = 0;
  int picture_x_ = 0, picture_y_ = 0;
  bool picture_placed_ = false;
  bool rtl_ = false, arabic_ = false, mirror_ = false;
  float mirror_axis_ = 0;
  Owned<_ArabicShaping> shaper_;
  Array<uint16_t> display_;  // the shaped text of Arabic cells
  Array<uint16_t> phonetic_;
  Array<PhoneticRun> phonetic_runs_;
  int phonetic_font_ = -1, phonetic_align_ = 0;
  int band_ = 0, ph_baseline_ = 0;  // the phonetic band above each line
  // Where each character was drawn (x, width; width < 0: not drawn), kept while a guide is set.
  Array<float> char_x_, char_w_;
  double rot_sin_ = 0, rot_cos_ = 1;
};

}  // namespace zq
