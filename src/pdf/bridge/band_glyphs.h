// A band drawn from a page's display list gets each text node that reaches it whole: the draw
// device would look up (and the first band render) every glyph of a paragraph that the band
// edge crosses, also those wholly in the other band. This narrows a filled text to the glyphs
// that reach the band before the draw device sees it. Engine types only; nothing outside this
// folder includes it.
#pragma once

#include <cstdint>

extern "C" {
#include <mupdf/fitz.h>
}

namespace zq {

using FillText = void (*)(fz_context*, fz_device*, const fz_text*, fz_matrix, fz_colorspace*, const float*,
                          float, fz_color_params);
using BeginTile = int (*)(fz_context*, fz_device*, fz_rect, fz_rect, float, float, fz_matrix, int);
using EndTile = void (*)(fz_context*, fz_device*);

/// One band's culling: where it is, the draw device's own calls it wraps, and what was handed on.
struct BandGlyphs {
  fz_rect band{};                  // device pixels
  FillText fill_text = nullptr;    // the draw device's, called with what is kept
  BeginTile begin_tile = nullptr;  // the draw device's, counted in `tiles`
  EndTile end_tile = nullptr;
  int tiles = 0;       // pattern cells open: what is drawn in them is not where it is shown
  int64_t handed = 0;  // glyphs given to the draw device
};

// The band whose replay runs on this thread, while it runs.
inline thread_local BandGlyphs* tl_band_glyphs = nullptr;

/// Makes the draw device `device` fill, of each text outside pattern cells, only the glyphs that
/// reach `glyphs->band`, while `tl_band_glyphs` is `glyphs`. Its other calls are its own.
void CullTextToBand(fz_device* device, BandGlyphs* glyphs);

}  // namespace zq
