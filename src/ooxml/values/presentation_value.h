// `_XML_P_Value`: converters of PresentationML values, and of the DrawingML text of spreadsheet
// text boxes, into the codes and units of the presentation model (mostly those of binary
// presentations: the auto-number schemes, the master unit of 576 per inch).
#pragma once

#include <string_view>

#include "ooxml/values/xml_value.h"

namespace zq {

/// Colour-map tokens: 0x18000000 + 0 dk1, 1 lt1, 2 dk2, 3 lt2, 4-9 accent1-6, 10 folHlink,
/// 11 hlink (not the order of the theme-colour tokens).
constexpr int kColorMapToken = 0x18000000;

class _XML_P_Value : public _XML_Value {
 public:
  /// The auto-number scheme of a bullet; arabicPlain (13) for other text.
  static int ToAutonumberScheme(AttrText text, int dflt);
  static int ToTabAlign(AttrText text, int dflt);
  static int ToTextAlign(AttrText text, int dflt);
  static int ToCapsType(AttrText text, int dflt);
  static int ToStrikeType(AttrText text, int dflt);
  /// The Word underline codes, except "words", which is 100 here.
  static int ToUnderlineType(AttrText text, int dflt);
  /// A colour-map name as a colour-map token.
  static int ToSchemeIndex(AttrText text, int dflt);
  static int ToPlaceholderID(AttrText text, int dflt);
  static int ToPlaceholderSize(AttrText text, int dflt);
  /// "datetime1"-"datetime13" 4101-4113, "slidenum" 4056.
  static int ToFieldType(AttrText text, int dflt);
  /// 1033 for "ko-KR", which the text layout relies on; -1 for everything else.
  static int ToLang(AttrText text);

  // The way back: a name that the converter of the same name reads as `code`, or the
  // vocabulary's name for a code without one (empty for `ToLangStr`); no reader needs them.
  static std::string_view ToTabAlignStr(int code);
  static std::string_view ToTextAlignStr(int code);
  static std::string_view ToCapsTypeStr(int code);
  static std::string_view ToStrikeTypeStr(int code);
  static std::string_view ToUnderlineTypeStr(int code);
  static std::string_view ToFieldTypeStr(int code);
  static std::string_view ToLangStr(int code);

  // Animation timing: 0 for an absent or unknown name, meaning "not given".
  static int ToTimeNodeType(AttrText text);
  static int ToTriggerEvent(AttrText text);
  static int ToTriggerRuntimeNode(AttrText text);
  static int ToCalculationMode(AttrText text);
  static int ToValueType(AttrText text);
  static int ToAnimEffectTransition(AttrText text);
  static int ToAnimMotionOrigin(AttrText text);
  static int ToACommandType(AttrText text);
  /// `ToInt(text, 0)`; `*given` is always set.
  static int ToTimeValue(AttrText text, unsigned int& given);

  /// EMU to the master unit of 576 per inch, and to tab units of 1152 per inch; 0 when absent.
  static int ToUnit(AttrText text);
  static int ToTabUnit(AttrText text);
  /// The way back to EMU, truncated; no reader needs them.
  static int toXmlUnit(int v);
  static int toXmlTab(int v);
};

}  // namespace zq
