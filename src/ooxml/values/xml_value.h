// `_XML_Value`: the attribute converters that every Office Open XML reader shares.
//
// Each converter takes the text of one attribute and answers the number that the models store.
// An absent attribute gives the caller's default; names are matched whole and exactly, letter
// case included, with no blanks trimmed; text that matches no name gives the vocabulary's value
// for other text, which is often not the default. Converters never fail and keep no state.
// Doubles become ints by truncation toward zero, saturated to 32 bits.
#pragma once

#include <cstdint>
#include <string_view>

#include "ooxml/values/attr_text.h"

namespace zq {

/// Colour values 0x00BBGGRR (red in the low byte); these two are not colours.
constexpr int kColorAuto = static_cast<int>(0xFF000000u);
constexpr int kColorNone = -1;

/// Theme-colour tokens: 0x08000000 + a scheme slot (0 lt1/bg1, 1 dk1/tx1, 2 lt2/bg2, 3 dk2/tx2,
/// 4-9 accent1-6, 10 hlink, 11 folHlink, 501 the placeholder colour).
constexpr int kThemeColorToken = 0x08000000;
constexpr int kThemePlaceholderSlot = 501;
/// The same bits in a spreadsheet font, border or fill colour: 0x08000000 + a palette index,
/// which the workbook's colour table resolves at drawing time.
constexpr int kPaletteColorToken = 0x08000000;

constexpr int RgbColor(int r, int g, int b) { return r | g << 8 | b << 16; }

class _XML_Value {
 public:
  _XML_Value() = delete;

  // ---- numbers and booleans

  /// "1", "01", "+1" are true and any other integer false; then "t", "true", "on" (1) and "f",
  /// "false", "off" (0); anything else `dflt`.
  static char ToBool(AttrText text, char dflt);
  /// The optional sign and digits at the start, wrapping at 32 bits (12abc is 12); text that
  /// does not start with an integer gives `dflt`.
  static int ToInt(AttrText text, int dflt);
  /// The decimal number at the start (1e3, .5); 0 when absent or not a number.
  static float ToFloat(AttrText text);
  /// At most 8 hex digits; `dflt` for more or for another character; the empty text is 0.
  static int ToHexNumber(AttrText text, int dflt);
  static bool IsHexaValue(int ch);
  static int HexaValue(int ch);
  /// A number with an optional "%" (no scaling); `dflt` for any other suffix.
  static int ToPercent(AttrText text, int dflt);
  /// VML fractions in 1/65536: "0.5" is 32768, "65536f" is 65536.
  static int ToFixed(AttrText text, int dflt);
  /// A signed integer of EMU in document units (1/600 inch); `dflt` for anything else.
  static int EmuToUnit(AttrText text, int dflt);
  /// A length with an optional unit (cm, in, mm, pt, pc, px) in twips; `dflt` for another unit.
  static int ToTwips(AttrText text, int dflt);

  static std::string_view ToBoolStr(int value) { return value ? "true" : "false"; }

  // ---- colours

  /// "#RRGGBB", "#RGB", bare hex of 6 or 3 digits, or a colour name at the start of the text
  /// ("black [3213]" is black).
  static int ToColor(AttrText text, int dflt);
  /// `ToColor`, or for "fill darken(n)" and "fill lighten(n)" the OfficeArt reference to a
  /// darkened or lightened shape fill colour.
  static int ToColor2(AttrText text, int dflt);
  /// The name of a colour ("red", "none" for no colour); empty for a colour without one. Gray and
  /// aqua have none: their names are not written.
  static std::string_view ToColorStr(int colour);
  /// A scheme colour name ("accent1", "tx1", "phClr") as a theme-colour token.
  static int ToSchemeColor(AttrText text, int dflt);

  // ---- preset shapes, colours and patterns

  /// The shape number of a DrawingML preset geometry name.
  static int ToShapeType(AttrText text, int dflt);
  /// 0 for the line-like shapes that are not filled unless told, 1 for the rest.
  static int Default_Fill(int shape_type);
  /// The colour 0x00BBGGRR of a DrawingML preset colour name.
  static int ToPresetColor(AttrText text, int dflt);
  /// The pattern number of a DrawingML preset pattern ("pct5" 2, "ltHorz" 20, "plaid" 1126).
  static int ToPresetPattern(AttrText text, int dflt);
  /// The pattern number of a SpreadsheetML pattern type ("gray125" 1003).
  static int ToPatternType(AttrText text, int dflt);
  /// The VML fill type ("solid" 0 ... "gradientRadial" 6); 0 for other text.
  static int ToFillType(AttrText text, int dflt);

  // ---- lines and arrowheads (DrawingML and VML spellings)

  /// "flat" 2, "round"/"rnd" 0, "square"/"sq" 1; `dflt` for other text.
  static int ToEndCap(AttrText text, int dflt);
  /// Compound lines: single 0, double 1, thick-thin 2, thin-thick 3, triple 4; 0 for other text.
  static int ToLineStyle(AttrText text, int dflt);
  /// Dash styles 0-10; other text is read as a VML dash pattern (1 when it starts with "1").
  static int ToLineDash(AttrText text, int dflt);
  static int ToArrowLength(AttrText text, int dflt);
  static int ToArrowWidth(AttrText text, int dflt);
  static int ToArrowType(AttrText text, int dflt);

  // ---- text boxes

  static int ToTextAnchor(AttrText text, int dflt);
  static int ToTextboxFlow(AttrText text, int dflt);
  static int ToWrappingType(AttrText text, int dflt);

  // ---- chart axes

  static int TickPosition(AttrText text, int dflt);
  static int TickMark(AttrText text, int dflt);
  /// The side of the plot an axis stands on: "l" 1, "r" 2, "t" 3, "b" 4; 0 for other text. The
  /// chart reader reads the position with its own table.
  static int AxisPosition(AttrText text, int dflt);

  // ---- the way back: a name that the converter of the same name reads as `code`, or the
  // vocabulary's name for a code without one; no reader needs them. Where both spellings exist,
  // `vml` 0 asks for the DrawingML one ("rnd") and any other value for the VML one ("round").

  /// "rect" for a shape number without a preset name.
  static std::string_view ToShapeTypeStr(int type);
  static std::string_view ToPatternTypeStr(int pattern);
  static std::string_view ToFillTypeStr(int code);
  static std::string_view ToEndCapStr(int code, char vml);
  static std::string_view ToLineStyleStr(int code, char vml);
  static std::string_view ToLineDashStr(int code, char vml);
  static std::string_view ToArrowLengthStr(int code, char vml);
  static std::string_view ToArrowWidthStr(int code, char vml);
  static std::string_view ToArrowTypeStr(int code, char vml);
  static std::string_view ToTextAnchorStr(int code, char vml);
  static std::string_view ToTextboxFlowStr(int code, char vml);
  static std::string_view ToWrappingTypeStr(int code);
  static std::string_view TickPositionStr(int code);
  static std::string_view TickMarkStr(int code);
};

}  // namespace zq
