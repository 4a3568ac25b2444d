// `_XML_X_Value`: converters of SpreadsheetML values into the codes and units of the spreadsheet
// model, mostly those that a binary workbook stores (border styles, alignments, error values).
#pragma once

#include <optional>
#include <string_view>

#include "ooxml/values/xml_value.h"

namespace zq {

class _XML_Element_Tag;
class _7_VIEWER;

/// A SpreadsheetML colour element ("fgColor", "color", a border side's colour) before the theme
/// is asked: automatic, a palette token, a plain colour or a theme slot, with an optional tint.
struct XlsColorRef {
  enum Kind { kAuto, kIndexed, kRgb, kTheme };
  Kind kind = kAuto;
  int value = kColorAuto;      // the colour, the palette token or the theme slot
  std::optional<double> tint;  // only for plain and theme colours
};

class _XML_X_Value : public _XML_Value {
 public:
  /// ARGB hex of 8 digits (the alpha is dropped), 6 or 3 hex digits with or without '#', or one
  /// of the sixteen HTML names and "auto", matched whole.
  static int RGBColor(AttrText text, int dflt);
  /// What a colour element says: "auto" true, then "indexed", "rgb", "theme"; for a font colour
  /// (`font`) theme slot 1 is the automatic text colour.
  static XlsColorRef XlsColorOf(const _XML_Element_Tag* tag, bool font);
  /// The colour of a fill, border or colour-list element: a theme slot asked of the viewer's
  /// theme, a tint applied to plain and theme colours; automatic without a tag.
  static int XlsColor(_7_VIEWER* viewer, const _XML_Element_Tag* tag);
  /// The same for a font, whose theme slot 1 is the automatic text colour.
  static int XlsTextColor(_7_VIEWER* viewer, const _XML_Element_Tag* tag);

  static int ToUnderline(AttrText text, int dflt);
  static int ToFontVAlign(AttrText text, int dflt);
  /// The border styles of binary workbooks, 1 thin to 13 slant dash-dot; 0 for other text.
  static int ToBorderStyle(AttrText text, int dflt);
  static int ToHAlignment(AttrText text, int dflt);
  static int ToVAlignment(AttrText text, int dflt);
  static int ToPhoneticAlign(AttrText text, int dflt);
  static int ToPhoneticType(AttrText text, int dflt);
  static int ToSheetState(AttrText text, int dflt);
  static int ToPrintError(AttrText text, int dflt);
  static int ToOrientation(AttrText text, int dflt);

  // The way back: a name that the converter of the same name reads as `code`, or the
  // vocabulary's name for a code without one; no reader needs them.
  static std::string_view ToUnderlineStr(int code);
  static std::string_view ToFontVAlignStr(int code);
  static std::string_view ToBorderStyleStr(int code);
  static std::string_view ToHAlignmentStr(int code);
  static std::string_view ToVAlignmentStr(int code);
  static std::string_view ToPhoneticAlignStr(int code);
  static std::string_view ToPhoneticTypeStr(int code);
  static std::string_view ToPrintErrorStr(int code);
  static std::string_view ToOrientationStr(int code);

  /// Points to twips: row heights and font sizes.
  static int RowUnit(AttrText text, int dflt);
  static int XlsFontSize(AttrText text, int dflt);
  /// A CSS length in pixels at `dpi`; a bare number or an unknown unit is the number itself.
  static int DpiUnit(AttrText text, int dpi, int dflt);

  /// The error code of a cell error text or number; #VALUE! (15) for anything else.
  static int XlsError(AttrText text);
  /// The text of an error code; "#N/A" for every code without one.
  static std::string_view XlsErrorStr(int code);
};

}  // namespace zq
