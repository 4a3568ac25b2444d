/*
 * Sets up a device's line, fill and font from the border styles, fills and fonts of cell formats.
 * `BorderWidth` turns a style into a width of the kind `SetBorderPalette` takes, and the fill and
 * font functions resolve colours through the table, which also leaves them kept in the shared fill
 * or font. The functions with an `err` set it to ERR_OK first and report ERR_BAD_ARGUMENT when the
 * object to set up is null. A null fill or font is valid input.
 */
#include "sheet/model/cell_paint.h"

#include <cmath>

#include "framework/viewer/viewer.h"
#include "graphics/colour/palette.h"
#include "graphics/device/dc.h"
#include "graphics/device/line_style.h"
#include "graphics/font/font_style.h"

namespace zq {

int BorderWidth(_VIEWER* viewer, int style, bool page_view) {
  static constexpr int kPixels[] = {0, 2, 3};
  static constexpr int kPageUnits[] = {0, 8, 12};
  const int cls = BorderWidthClass(style);
  if (cls == 0) return 0;
  // Pixel widths need the viewer for their conversion, so without one the page widths are used on
  // screen too.
  if (page_view || !viewer) return kPageUnits[cls];
  // Adding 0.5 before the cut rounds to the nearest unit: 12.5 becomes 13.
  return static_cast<int>(viewer->Real_Size(kPixels[cls]) + 0.5);
}

void SetBorderPalette(_DC* dc, int style, int colour, int width, int* err) {
  *err = ERR_OK;
  if (!dc) return Fail(err, ERR_BAD_ARGUMENT);
  if (style == BORDER_NONE) return dc->SetNullPalette();
  _DC_LINE_STYLE* line = dc->DCLineStyle();
  // Thin styles have width 0 from `BorderWidth`; raising it to 1 also keeps the dash lengths,
  // which are multiplied by it, from becoming 0.
  const int w = width < 1 ? 1 : width;
  if (line) {
    line->Close();
    line->width = w;
    line->compound = style == BORDER_DOUBLE ? LINE_DOUBLE : LINE_SINGLE;
    struct Dashes {
      int kind;
      int count;
      int lengths[6];  // in line widths
    };
    static constexpr Dashes kDashed = {1, 2, {4, 4}};
    static constexpr Dashes kDotted = {2, 2, {1, 2}};
    static constexpr Dashes kDashDot = {3, 4, {4, 4, 1, 4}};
    static constexpr Dashes kDashDotDot = {4, 6, {4, 4, 1, 4, 1, 4}};
    const Dashes* dashes = nullptr;
    switch (style) {
      case BORDER_DASHED:
      case BORDER_MEDIUM_DASHED:
        dashes = &kDashed;
        break;
      case BORDER_DOTTED:
      case BORDER_HAIR:
        dashes = &kDotted;
        break;
      case BORDER_DASH_DOT:
      case BORDER_MEDIUM_DASH_DOT:
      case BORDER_SLANTED_DASH_DOT:
        dashes = &kDashDot;
        break;
      case BORDER_DASH_DOT_DOT:
      case BORDER_MEDIUM_DASH_DOT_DOT:
        dashes = &kDashDotDot;
        break;
      default:
        break;
    }
    if (dashes) {
      // Dash errors go to this local and not to `err`: the first one ends the loop, and the border
      // still gets its colour below.
      int step = 0;
      line->SetDashingSize(dashes->count, &step);
      // Dashes grow with the line, so a dash-dot border of width 8 gets the lengths 32, 32, 8 and
      // 32. Medium styles can therefore share the tables of the thin ones.
      for (int i = 0; i < dashes->count && !step; ++i) line->AddDashing(dashes->lengths[i] * w, &step);
      line->dash_kind = dashes->kind;
    }
  }
  dc->SetSolidPalette(colour, 0);
}

namespace {

/// BIFF fill patterns 2-18 to the device's hatch bitmaps.
constexpr int kPatternHatch[] = {
    HATCH_GRAY_50,
    HATCH_GRAY_75,
    HATCH_GRAY_25,
    HATCH_HORIZON_STRIPE,
    HATCH_VERTICAL_STRIPE,
    HATCH_REVERSE_DIAGONAL_STRIPE,
    HATCH_DIAGONAL_STRIPE,
    HATCH_DIAGONAL_CROSSHATCH,
    HATCH_THICK_DIAGONAL_CROSSHATCH,
    HATCH_THIN_HORIZON_STRIPE,
    HATCH_THIN_VERTICAL_STRIPE,
    HATCH_THIN_REVERSE_DIAGONAL_STRIPE,
    HATCH_THIN_DIAGONAL_STRIPE,
    HATCH_THIN_HORIZON_CROSSHATCH,
    HATCH_THIN_DIAGONAL_CROSSHATCH,
    HATCH_GRAY_12,
    HATCH_GRAY_06,
};

}  // namespace

void SetFillPalette(_DC* dc, _VIEWER* viewer, _X_FILL_97* fill, _IndexColor* table, int* err) {
  *err = ERR_OK;
  if (!dc) return Fail(err, ERR_BAD_ARGUMENT);
  if (!fill) return dc->SetNullPalette();
  // A drawing fill that paints nothing does not end the matter here: the pattern below is then
  // used.
  if (fill->style && !fill->style->IsNull(viewer)) {
    fill->style->SetFillPalette(dc, viewer, 0, err, nullptr);
    if (*err) {
      *err = ERR_OK;  // a fill the device cannot take paints nothing
      dc->SetNullPalette();
    }
    return;
  }
  // Both colours are resolved before the pattern is tested, so `BackColor` also sets the table's
  // background for solid fills, which paint with `fore` alone.
  const int fore = fill->ForeColor(table);
  const int back = fill->BackColor(table);
  if (fill->pattern == 1) return dc->SetSolidPalette(fore, 0);
  // This check also guards the table index below: its 17 entries serve patterns 2 to 18, as
  // indexes 0 to 16.
  if (fill->pattern < 2 || fill->pattern > 18) return dc->SetNullPalette();
  const HatchBitmap bitmap = _HATCH_PATTERN::Get(kPatternHatch[fill->pattern - 2]);
  dc->SetHatchPalette(bitmap.cells, bitmap.w, bitmap.h, fore, back, 0);
}

void ToFontStyle(_X_FONT* font, _FontStyle* style, _IndexColor* table, int automatic, int divisor, int* err) {
  *err = ERR_OK;
  if (!style) return Fail(err, ERR_BAD_ARGUMENT);
  if (!font) {
    style->SetDefault(_FontStyle::kDefaultSize, automatic);
    return;
  }
  const int colour = font->Color(table, automatic);
  // The defaults go in first, so that they cannot overwrite the font's own attributes set below. A
  // height of 200 twips gives size 83 under divisor 1440 and 75 under 1600. Colour -1, the answer
  // without a table, is replaced by `automatic`.
  style->SetDefault(font->Size(divisor), colour == -1 ? automatic : colour);
  style->bold = font->Bold();
  style->italic = font->Italic();
  style->position = font->escapement == 1   ? FONT_SUPERSCRIPT
                    : font->escapement == 2 ? FONT_SUBSCRIPT
                                            : FONT_NORMAL;
  if (font->flags & _X_FONT::kOutline) style->AddExtStyle(FONT_EFFECT_OUTLINE);
  if (font->flags & _X_FONT::kShadow) style->AddExtStyle(FONT_EFFECT_SHADOW);
  if (!font->Name().empty()) {
    style->SetFontName(font->Name().data(), static_cast<int>(font->Name().size()), err);
  } else {
    static constexpr uint16_t kTimes[] = {'T', 'i', 'm', 'e', 's', ' ', 'N', 'e',
                                          'w', ' ', 'R', 'o', 'm', 'a', 'n'};
    // 15 is the number of units in `kTimes`, which has no closing zero, so the two must change
    // together.
    style->SetFontName(kTimes, 15, err);
  }
}

}  // namespace zq
