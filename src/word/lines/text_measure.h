// What Word layout needs of the viewer that measures text: a font engine to give characters their
// widths and runs their ascent and height, and the paragraph's line-spacing rule. The .doc and
// .docx viewers implement it over their font engine; tests use fixed widths.
#pragma once

#include <cstdint>

#include "word/model/char_style.h"
#include "word/model/para_style.h"

namespace zq {

/// The document grid that line spacing may snap to.
struct WDocGrid {
  int32_t pitch = 0;  // document units; 0 none
  int32_t type = 0;   // 1, 2 and 3 snap lines
  /// How a line takes whole pitches: up to the next one (.doc), or to the nearest once 0.3 of
  /// a pitch is passed, never below one (.docx).
  bool round_near = false;

  /// `h` (document units, above 0) as a whole number of pitches.
  int64_t Snap(int64_t h) const {
    if (!round_near) return pitch * ((h - 1) / pitch + 1);
    const int64_t n = (h * 10 + pitch * 7) / (pitch * 10);
    return pitch * (n < 1 ? 1 : n);
  }
};

class WTextMeasure {
 public:
  /// Scripts a run is measured in.
  enum Script : int { kScriptEastAsian = 0, kScriptLatin = 1, kScriptSymbol = 2 };

  /// Selects the font of `props` in `script`; answers its ascent and height, document units.
  virtual void SelectFont(const _W_CHAR_STYLE* props, int script, int* ascent, int* height, int* err) = 0;
  /// Advance of `ch` in the selected font, document units.
  virtual float CharAdvance(int ch) = 0;
  /// The descent below the baseline of `props`'s font, document units: what an inline object
  /// standing on that baseline adds to its line. 0 when the font cannot be measured.
  virtual int DescenderHeight(_W_CHAR_STYLE* /*props*/, int* err) {
    *err = ERR_OK;
    return 0;
  }
  /// The character drawn for symbol character `ch` of `props`'s symbol font.
  virtual int TransSymbolChar(const _W_CHAR_STYLE* /*props*/, int ch) { return ch; }
  /// Default tab interval, document units (at least 1).
  virtual int DefaultTab() const { return 333; }
  /// Adjusts a line's natural ascent and height by the paragraph's line spacing. The base is the
  /// rule of .doc documents; a format with its own rule overrides it.
  virtual void calcLine(const _W_PARA_STYLE* props, int* ascent, int* height) const;

  /// The grid lines snap to; set by the viewer from the section.
  WDocGrid grid;
  /// While set, line spacing is off: the ascent grows by 12% and the height stays (text set inside
  /// East Asian layout groups).
  bool fe_layout_mode = false;

 protected:
  ~WTextMeasure() = default;
};

}  // namespace zq
