// PresentationML text, placeholder, field, colour-map and timing vocabularies, and lengths.
#include <cstdint>

#include "base/numbers/saturate.h"
#include "ooxml/values/name_table.h"
#include "ooxml/values/presentation_value.h"

namespace zq {
namespace {

// Also the answer of `ToAutonumberScheme` for unknown text, hence a name of its own.
constexpr int kArabicPlain = 13;
ZQ_NAMES(kAutoNumbers, {"alphaLcPeriod", 0}, {"alphaUcPeriod", 1}, {"arabicParenR", 2}, {"arabicPeriod", 3},
         {"romanLcParenBoth", 4}, {"romanLcParenR", 5}, {"romanLcPeriod", 6}, {"romanUcPeriod", 7},
         {"alphaLcParenBoth", 8}, {"alphaLcParenR", 9}, {"alphaUcParenBoth", 10}, {"alphaUcParenR", 11},
         {"arabicParenBoth", 12}, {"arabicPlain", kArabicPlain}, {"romanUcParenBoth", 14},
         {"romanUcParenR", 15}, {"ea1ChsPlain", 16}, {"ea1ChsPeriod", 17}, {"circleNumDbPlain", 18},
         {"circleNumWdWhitePlain", 19}, {"circleNumWdBlackPlain", 20}, {"ea1ChtPlain", 21},
         {"ea1ChtPeriod", 22}, {"arabic1Minus", 23}, {"arabic2Minus", 24}, {"hebrew2Minus", 25},
         {"ea1JpnKorPlain", 26}, {"ea1JpnKorPeriod", 27}, {"arabicDbPlain", 28}, {"arabicDbPeriod", 29},
         {"thaiAlphaPeriod", 30}, {"thaiAlphaParenR", 31}, {"thaiAlphaParenBoth", 32}, {"thaiNumPeriod", 33},
         {"thaiNumParenR", 34}, {"thaiNumParenBoth", 35}, {"hindiAlphaPeriod", 36}, {"hindiNumPeriod", 37},
         {"ea1JpnChsDbPeriod", 38}, {"hindiNumParenR", 39}, {"hindiAlpha1Period", 40});
// The codes run from 0 to 40 without a gap. This catches a name that was dropped or added, but not
// a wrong code.
static_assert(kAutoNumbers.size() == 41);

ZQ_NAMES(kTabAligns, {"ctr", 1}, {"dec", 3}, {"l", 0}, {"r", 2});
// 3 is not used.
ZQ_NAMES(kTextAligns, {"ctr", 1}, {"dist", 4}, {"just", 7}, {"justLow", 6}, {"l", 0}, {"r", 2},
         {"thaiDist", 5});
ZQ_NAMES(kCaps, {"all", 2}, {"small", 1}, {"none", 0});
ZQ_NAMES(kStrikes, {"dblStrike", 2}, {"noStrike", 0}, {"sngStrike", 1});
// A name ending in "Heavy" lies 16 above its plain form: "dash" 7 and "dashHeavy" 23, "wavy" 11
// and "wavyHeavy" 27. "dashLong" and "wavyDbl" lie 32 above "dash" and "wavy".
ZQ_NAMES(kUnderlines, {"dash", 7}, {"dashHeavy", 23}, {"dashLong", 39}, {"dashLongHeavy", 55}, {"dbl", 3},
         {"dotDash", 9}, {"dotDashHeavy", 25}, {"dotDotDash", 10}, {"dotDotDashHeavy", 26}, {"dotted", 4},
         {"dottedHeavy", 20}, {"heavy", 6}, {"none", 0}, {"sng", 1}, {"wavy", 11}, {"wavyDbl", 43},
         {"wavyHeavy", 27}, {"words", 100});

// "folHlink" comes before "hlink" here. The tokens count up from the base, so "accent1" is
// 0x18000004.
ZQ_NAMES(kColorMap, {"dk1", kColorMapToken + 0}, {"lt1", kColorMapToken + 1}, {"dk2", kColorMapToken + 2},
         {"lt2", kColorMapToken + 3}, {"accent1", kColorMapToken + 4}, {"accent2", kColorMapToken + 5},
         {"accent3", kColorMapToken + 6}, {"accent4", kColorMapToken + 7}, {"accent5", kColorMapToken + 8},
         {"accent6", kColorMapToken + 9}, {"folHlink", kColorMapToken + 10}, {"hlink", kColorMapToken + 11});

// 6 is not used.
ZQ_NAMES(kPlaceholders, {"title", 1}, {"body", 2}, {"ctrTitle", 3}, {"subTitle", 4}, {"sldImg", 5}, {"dt", 7},
         {"sldNum", 8}, {"ftr", 9}, {"hdr", 10}, {"chart", 101}, {"clipArt", 102}, {"dgm", 103},
         {"media", 104}, {"obj", 105}, {"pic", 106}, {"tbl", 107});
ZQ_NAMES(kPlaceholderSizes, {"full", 0}, {"half", 1}, {"quarter", 2});
// The "datetime" names are 4100 plus their number; "slidenum" lies outside that run.
ZQ_NAMES(kFields, {"datetime1", 4101}, {"datetime2", 4102}, {"datetime3", 4103}, {"datetime4", 4104},
         {"datetime5", 4105}, {"datetime6", 4106}, {"datetime7", 4107}, {"datetime8", 4108},
         {"datetime9", 4109}, {"datetime10", 4110}, {"datetime11", 4111}, {"datetime12", 4112},
         {"datetime13", 4113}, {"slidenum", 4056});

// Shared by `ToLang` and `ToLangStr`, so that the code given for "ko-KR" leads back to that name.
constexpr int kKoreanLanguage = 1033;

// The codes of this and the following timing tables start at 1, because their converters return 0
// for "not given". A name with code 0 could not be told from a missing attribute.
ZQ_NAMES(kTimeNodeTypes, {"tmRoot", 1}, {"mainSeq", 2}, {"interactiveSeq", 3}, {"clickEffect", 4},
         {"clickPar", 5}, {"afterEffect", 6}, {"afterGroup", 7}, {"withEffect", 8}, {"withGroup", 9});
ZQ_NAMES(kTriggerEvents, {"begin", 1}, {"end", 2}, {"onBegin", 3}, {"onEnd", 4}, {"onClick", 5},
         {"onDblClick", 6}, {"onMouseOut", 7}, {"onMouseOver", 8}, {"onNext", 9}, {"onPrev", 10},
         {"onStopAudio", 11});
ZQ_NAMES(kRuntimeNodes, {"all", 1}, {"first", 2}, {"last", 3});
ZQ_NAMES(kCalculationModes, {"discrete", 1}, {"fmla", 2}, {"lin", 3});
ZQ_NAMES(kValueTypes, {"clr", 1}, {"num", 2}, {"str", 3});
ZQ_NAMES(kTransitions, {"in", 1}, {"out", 2});
ZQ_NAMES(kMotionOrigins, {"layout", 1}, {"parent", 2});
ZQ_NAMES(kCommandTypes, {"call", 1}, {"evt", 2}, {"verb", 3});

// The 64-bit type of these constants widens the products below; in 32 bits, one inch of 914400 EMU
// times 576 would already overflow.
constexpr int64_t kEmuPerInch = 914400;
constexpr int64_t kMasterUnitsPerInch = 576;
constexpr int64_t kTabUnitsPerInch = 1152;

}  // namespace

// An absent text gives `dflt`, but a scheme that is present and unknown still numbers the
// paragraph, as arabicPlain.
int _XML_P_Value::ToAutonumberScheme(AttrText text, int dflt) {
  return kAutoNumbers.Lookup(text, dflt, kArabicPlain);
}
int _XML_P_Value::ToTabAlign(AttrText text, int dflt) { return kTabAligns.Lookup(text, dflt, dflt); }
int _XML_P_Value::ToTextAlign(AttrText text, int dflt) { return kTextAligns.Lookup(text, dflt, dflt); }
int _XML_P_Value::ToCapsType(AttrText text, int dflt) { return kCaps.Lookup(text, dflt, dflt); }
// Unlike its neighbours, this one reads unknown text as 0, no strike, whatever `dflt` is.
int _XML_P_Value::ToStrikeType(AttrText text, int dflt) { return kStrikes.Lookup(text, dflt, 0); }
int _XML_P_Value::ToUnderlineType(AttrText text, int dflt) { return kUnderlines.Lookup(text, dflt, dflt); }
int _XML_P_Value::ToSchemeIndex(AttrText text, int dflt) { return kColorMap.Lookup(text, dflt, dflt); }
int _XML_P_Value::ToPlaceholderID(AttrText text, int dflt) { return kPlaceholders.Lookup(text, dflt, dflt); }
int _XML_P_Value::ToPlaceholderSize(AttrText text, int dflt) {
  return kPlaceholderSizes.Lookup(text, dflt, dflt);
}
int _XML_P_Value::ToFieldType(AttrText text, int dflt) { return kFields.Lookup(text, dflt, dflt); }

// The match is exact: "ko" and "ko-kr" give -1. The test for an absent text comes first, so
// `*text` is read only when there is one.
int _XML_P_Value::ToLang(AttrText text) { return text && *text == "ko-KR" ? kKoreanLanguage : -1; }

int _XML_P_Value::ToTimeNodeType(AttrText text) { return kTimeNodeTypes.Lookup(text, 0, 0); }
int _XML_P_Value::ToTriggerEvent(AttrText text) { return kTriggerEvents.Lookup(text, 0, 0); }
int _XML_P_Value::ToTriggerRuntimeNode(AttrText text) { return kRuntimeNodes.Lookup(text, 0, 0); }
int _XML_P_Value::ToCalculationMode(AttrText text) { return kCalculationModes.Lookup(text, 0, 0); }
int _XML_P_Value::ToValueType(AttrText text) { return kValueTypes.Lookup(text, 0, 0); }
int _XML_P_Value::ToAnimEffectTransition(AttrText text) { return kTransitions.Lookup(text, 0, 0); }
int _XML_P_Value::ToAnimMotionOrigin(AttrText text) { return kMotionOrigins.Lookup(text, 0, 0); }
int _XML_P_Value::ToACommandType(AttrText text) { return kCommandTypes.Lookup(text, 0, 0); }

// `given` becomes 1 whatever `text` holds, so it does not tell whether the attribute was there.
int _XML_P_Value::ToTimeValue(AttrText text, unsigned int& given) {
  given = 1;
  return ToInt(text, 0);
}

// A master unit is 1587.5 EMU, so the product is formed before dividing; a ratio computed first
// would lose the half. 12700 EMU, one point, gives 8, and anything under 1588 either side of zero
// gives 0.
int _XML_P_Value::ToUnit(AttrText text) {
  return static_cast<int>(ToInt(text, 0) * kMasterUnitsPerInch / kEmuPerInch);
}

// A tab unit is half a master unit, 793.75 EMU: 12700 gives 16.
int _XML_P_Value::ToTabUnit(AttrText text) {
  return static_cast<int>(ToInt(text, 0) * kTabUnitsPerInch / kEmuPerInch);
}

// The result is about 1588 times `v` and leaves the int range once `v` passes 1352745, hence the
// 64-bit product and `ClampToInt`. 2 gives exactly 3175, while 1 gives 1587, its half EMU cut off.
int _XML_P_Value::toXmlUnit(int v) { return ClampToInt(v * kEmuPerInch / kMasterUnitsPerInch); }

// Exact only for multiples of 4: 4 gives 3175, 1 gives 793.
int _XML_P_Value::toXmlTab(int v) { return ClampToInt(v * kEmuPerInch / kTabUnitsPerInch); }

// The fallback here and in the next four is the name of code 0, so an unknown code is written as
// the plain setting.
std::string_view _XML_P_Value::ToTabAlignStr(int code) { return kTabAligns.NameOf(code, "l"); }
std::string_view _XML_P_Value::ToTextAlignStr(int code) { return kTextAligns.NameOf(code, "l"); }
std::string_view _XML_P_Value::ToCapsTypeStr(int code) { return kCaps.NameOf(code, "none"); }
std::string_view _XML_P_Value::ToStrikeTypeStr(int code) { return kStrikes.NameOf(code, "noStrike"); }
std::string_view _XML_P_Value::ToUnderlineTypeStr(int code) { return kUnderlines.NameOf(code, "none"); }
// "none" is not a field name; `ToFieldType` reads it as its `dflt`.
std::string_view _XML_P_Value::ToFieldTypeStr(int code) { return kFields.NameOf(code, "none"); }
std::string_view _XML_P_Value::ToLangStr(int code) {
  return code == kKoreanLanguage ? "ko-KR" : std::string_view();
}

}  // namespace zq
