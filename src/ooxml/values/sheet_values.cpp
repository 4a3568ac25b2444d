// SpreadsheetML colours, vocabularies, lengths and error values.
#include "ooxml/values/colour_names.h"
#include "ooxml/values/name_table.h"
#include "ooxml/values/number_text.h"
#include "ooxml/values/sheet_value.h"
#include "ooxml/values/tag_attr.h"

namespace zq {

using namespace xml_number;

namespace {

// "singleAccounting" draws as "single"; "doubleAccounting" has its own code.
ZQ_NAMES(kUnderlines, {"double", 2}, {"doubleAccounting", 34}, {"none", 0}, {"single", 1},
         {"singleAccounting", 1});
ZQ_NAMES(kFontVAligns, {"baseline", 0}, {"subscript", 2}, {"superscript", 1});
ZQ_NAMES(kBorderStyles, {"dashDot", 9}, {"dashDotDot", 11}, {"dashed", 3}, {"dotted", 4}, {"double", 6},
         {"hair", 7}, {"medium", 2}, {"mediumDashDot", 10}, {"mediumDashDotDot", 12}, {"mediumDashed", 8},
         {"none", 0}, {"slantDashDot", 13}, {"thick", 5}, {"thin", 1});
ZQ_NAMES(kHAlignments, {"center", 2}, {"centerContinuous", 6}, {"distributed", 7}, {"fill", 4},
         {"general", 0}, {"justify", 5}, {"left", 1}, {"right", 3});
ZQ_NAMES(kVAlignments, {"bottom", 2}, {"center", 1}, {"distributed", 4}, {"justify", 3}, {"top", 0});
ZQ_NAMES(kPhoneticAligns, {"center", 2}, {"distributed", 3}, {"left", 1}, {"noControl", 0});
ZQ_NAMES(kPhoneticTypes, {"fullwidthKatakana", 1}, {"halfwidthKatakana", 0}, {"Hiragana", 2},
         {"noConversion", 3});
ZQ_NAMES(kSheetStates, {"hidden", 1}, {"veryHidden", 2}, {"visible", 0});
ZQ_NAMES(kPrintErrors, {"displayed", 0}, {"blank", 1}, {"dash", 2}, {"NA", 3});
ZQ_NAMES(kOrientations, {"landscape", 0}, {"portrait", 1}, {"default", -1});

constexpr int kErrorValue = 15;
constexpr NameCode kErrors[] = {{"#NULL!", 0}, {"#DIV/0!", 7}, {"#VALUE!", kErrorValue},
                                {"#REF!", 23}, {"#NAME?", 29}, {"#NUM!", 36},
                                {"#N/A", 42}};

constexpr int kPointsToTwips = 20;
// CSS lengths of header pictures count 2.5399 centimetres (25.399 millimetres) to the inch.
constexpr double kCssCmPerInch = 2.5399;
constexpr int kFontThemeText = 1;  // the dark text slot: a font's automatic colour

std::optional<int> HexColor(std::string_view digits) {
  if (digits.size() == 8) {
    for (char ch : digits)
      if (!IsHexDigit(ch)) return std::nullopt;
    // AARRGGBB: nothing draws the alpha, and keeping it would make opaque white "no colour".
    return xml_colour::HexRgb(digits.substr(2));
  }
  return xml_colour::HexRgb(digits);
}

}  // namespace

int _XML_X_Value::RGBColor(AttrText text, int dflt) {
  if (!text) return dflt;
  const std::string_view value = *text;
  if (!value.empty() && value[0] == '#')
    return xml_colour::HexRgb(value.substr(1, value.find(' ', 1) - 1)).value_or(dflt);
  if (const std::optional<int> hex = HexColor(value)) return *hex;
  return xml_colour::ExactName(value).value_or(dflt);
}

XlsColorRef _XML_X_Value::XlsColorOf(const _XML_Element_Tag* tag, bool font) {
  XlsColorRef color;
  if (!tag || ToBool(AttrOf(tag, "auto"), 0)) return color;
  if (const AttrText indexed = AttrOf(tag, "indexed")) {
    color.kind = XlsColorRef::kIndexed;
    color.value = kPaletteColorToken | (ToInt(indexed, 0) & 0xFFFFFF);
    return color;
  }
  if (const AttrText rgb = AttrOf(tag, "rgb")) {
    color.kind = XlsColorRef::kRgb;
    color.value = RGBColor(rgb, kColorNone);
  } else if (const AttrText theme = AttrOf(tag, "theme")) {
    color.value = ToInt(theme, 0);
    if (font && color.value == kFontThemeText) {
      color.value = kColorAuto;
      return color;
    }
    color.kind = XlsColorRef::kTheme;
  } else {
    return color;
  }
  if (const AttrText tint = AttrOf(tag, "tint")) color.tint = LeadingNumber(*tint);
  return color;
}

int _XML_X_Value::ToUnderline(AttrText text, int dflt) { return kUnderlines.Lookup(text, dflt, 0); }
int _XML_X_Value::ToFontVAlign(AttrText text, int dflt) { return kFontVAligns.Lookup(text, dflt, 0); }
int _XML_X_Value::ToBorderStyle(AttrText text, int dflt) { return kBorderStyles.Lookup(text, dflt, 0); }
int _XML_X_Value::ToHAlignment(AttrText text, int dflt) { return kHAlignments.Lookup(text, dflt, dflt); }
int _XML_X_Value::ToVAlignment(AttrText text, int dflt) { return kVAlignments.Lookup(text, dflt, dflt); }
int _XML_X_Value::ToPhoneticAlign(AttrText text, int dflt) {
  return kPhoneticAligns.Lookup(text, dflt, dflt);
}
int _XML_X_Value::ToPhoneticType(AttrText text, int dflt) { return kPhoneticTypes.Lookup(text, dflt, dflt); }
int _XML_X_Value::ToSheetState(AttrText text, int dflt) { return kSheetStates.Lookup(text, dflt, dflt); }
int _XML_X_Value::ToPrintError(AttrText text, int dflt) { return kPrintErrors.Lookup(text, dflt, dflt); }
int _XML_X_Value::ToOrientation(AttrText text, int dflt) { return kOrientations.Lookup(text, dflt, dflt); }

int _XML_X_Value::RowUnit(AttrText text, int dflt) {
  return text ? TruncateLength(LeadingNumber(*text) * kPointsToTwips) : dflt;
}

int _XML_X_Value::XlsFontSize(AttrText text, int dflt) { return RowUnit(text, dflt); }

int _XML_X_Value::DpiUnit(AttrText text, int dpi, int dflt) {
  if (!text) return dflt;
  const NumberText number = SplitNumber(*text);
  const LengthScale pixels = {static_cast<double>(dpi), dpi / 96.0, dpi / kCssCmPerInch};
  return TruncateLength(ScaleLength(number.value, UnitOf(number.suffix), pixels).value_or(number.value));
}

int _XML_X_Value::XlsError(AttrText text) {
  if (!text || text->empty()) return kErrorValue;
  const std::string_view value = *text;
  if (value[0] == '#') {
    for (const NameCode& error : kErrors)
      if (error.name == value) return error.code;
    return kErrorValue;
  }
  if (!IsDigit(value[0])) return kErrorValue;
  int code = 0;
  for (char ch : value) {
    if (!IsDigit(ch)) return kErrorValue;
    code = code > 100 ? 100 : code * 10 + (ch - '0');
  }
  for (const NameCode& error : kErrors)
    if (error.code == code) return code;
  return kErrorValue;
}

std::string_view _XML_X_Value::XlsErrorStr(int code) {
  for (const NameCode& error : kErrors)
    if (error.code == code) return error.name;
  return "#N/A";
}

std::string_view _XML_X_Value::ToUnderlineStr(int code) { return kUnderlines.NameOf(code, "single"); }
std::string_view _XML_X_Value::ToFontVAlignStr(int code) { return kFontVAligns.NameOf(code, "baseline"); }
std::string_view _XML_X_Value::ToBorderStyleStr(int code) { return kBorderStyles.NameOf(code, "none"); }
std::string_view _XML_X_Value::ToHAlignmentStr(int code) { return kHAlignments.NameOf(code, "general"); }
std::string_view _XML_X_Value::ToVAlignmentStr(int code) { return kVAlignments.NameOf(code, "top"); }
std::string_view _XML_X_Value::ToPhoneticAlignStr(int code) {
  return kPhoneticAligns.NameOf(code, "noControl");
}
std::string_view _XML_X_Value::ToPhoneticTypeStr(int code) {
  return kPhoneticTypes.NameOf(code, "noConversion");
}
std::string_view _XML_X_Value::ToPrintErrorStr(int code) { return kPrintErrors.NameOf(code, "displayed"); }
std::string_view _XML_X_Value::ToOrientationStr(int code) { return kOrientations.NameOf(code, "default"); }

}  // namespace zq
