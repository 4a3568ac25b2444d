// Border, shading, tab and character vocabularies.
#include "ooxml/values/name_table.h"
#include "ooxml/values/word_value.h"

namespace zq {
namespace {

// Art borders get plain line codes (dots 6, dashes 7, squares 6, thin lines 3); "none" is 255,
// not the 0 of "nil".
constexpr int kBorderSingle = 1;
// Plain lines are written before the art borders: the way back answers their names.
ZQ_NAMES(kBorders, {"dashDotStroked", 23}, {"dashed", 7}, {"dashSmallGap", 22}, {"dotDash", 8},
         {"dotDotDash", 9}, {"dotted", 6}, {"double", 3}, {"doubleWave", 21}, {"inset", 3}, {"outset", 3},
         {"thick", 2}, {"thickThinLargeGap", 18}, {"thickThinMediumGap", 15}, {"thickThinSmallGap", 12},
         {"thinThickLargeGap", 17}, {"thinThickMediumGap", 14}, {"thinThickSmallGap", 11},
         {"thinThickThinLargeGap", 19}, {"thinThickThinMediumGap", 16}, {"thinThickThinSmallGap", 13},
         {"threeDEmboss", 24}, {"threeDEngrave", 25}, {"triple", 10}, {"wave", 20}, {"single", kBorderSingle},
         {"nil", 0}, {"none", 255}, {"basicBlackDashes", 7}, {"basicBlackDots", 6}, {"basicBlackSquares", 6},
         {"basicThinLines", 3}, {"basicWhiteDashes", 7}, {"basicWhiteDots", 6}, {"basicWhiteSquares", 6},
         {"basicWideInline", 14}, {"basicWideMidline", 16}, {"basicWideOutline", 15},
         {"couponCutoutDashes", 7}, {"couponCutoutDots", 6}, {"handmade1", 2}, {"handmade2", 15});

// "clear", "nil" and the reverse diagonal stripe are clear (0).
ZQ_NAMES(kShadings, {"diagCross", 25}, {"diagStripe", 26}, {"horzCross", 27}, {"horzStripe", 14},
         {"pct10", 3}, {"pct12", 37}, {"pct15", 38}, {"pct20", 4}, {"pct25", 5}, {"pct30", 6}, {"pct35", 43},
         {"pct37", 44}, {"pct40", 7}, {"pct45", 46}, {"pct5", 2}, {"pct50", 8}, {"pct55", 49}, {"pct60", 9},
         {"pct62", 51}, {"pct65", 52}, {"pct70", 10}, {"pct75", 11}, {"pct80", 12}, {"pct85", 57},
         {"pct87", 58}, {"pct90", 13}, {"pct95", 60}, {"solid", 1}, {"thinDiagCross", 25},
         {"thinDiagStripe", 26}, {"thinHorzCross", 27}, {"thinHorzStripe", 20}, {"thinReverseDiagStripe", 22},
         {"thinVertStripe", 21}, {"vertStripe", 15});

ZQ_NAMES(kTabLeaders, {"dot", 1}, {"heavy", 4}, {"hyphen", 2}, {"middleDot", 2}, {"underscore", 3});
// "start" and "end" are the current names of left and right tabs.
ZQ_NAMES(kTabTypes, {"bar", 4}, {"center", 1}, {"ctr", 1}, {"clear", -1}, {"decimal", 3}, {"dec", 3},
         {"num", 6}, {"right", 2}, {"r", 2}, {"end", 2}, {"left", 0}, {"start", 0});
ZQ_NAMES(kBrackets, {"angle", 3}, {"curly", 4}, {"round", 1}, {"square", 2});
ZQ_NAMES(kEmphasisMarks, {"circle", 2}, {"comma", 3}, {"dot", 1}, {"none", 0}, {"underDot", 1});
ZQ_NAMES(kVerticalAligns, {"subscript", 2}, {"superscript", 1});

constexpr int kNoHighlight = -1;
ZQ_NAMES(kHighlights, {"black", 1}, {"blue", 6}, {"cyan", 7}, {"darkBlue", 13}, {"darkCyan", 14},
         {"darkGray", 15}, {"darkGreen", 11}, {"darkMagenta", 12}, {"darkRed", 9}, {"darkYellow", 10},
         {"green", 4}, {"lightGray", 16}, {"magenta", 5}, {"none", kNoHighlight}, {"red", 2}, {"white", 8},
         {"yellow", 3});

// The WordprocessingML names and the DrawingML short ones ("sng", "dbl", "wavy") share codes.
ZQ_NAMES(kUnderlines, {"dash", 7}, {"dashDotDotHeavy", 26}, {"dashDotHeavy", 25}, {"dashedHeavy", 23},
         {"dashHeavy", 23}, {"dashLong", 39}, {"dashLongHeavy", 55}, {"dotDash", 9}, {"dotDotDash", 10},
         {"dotted", 4}, {"dottedHeavy", 20}, {"dotDashHeavy", 25}, {"dotDotDashHeavy", 26}, {"double", 3},
         {"dbl", 3}, {"heavy", 6}, {"single", 1}, {"sng", 1}, {"thick", 6}, {"wave", 11}, {"wavy", 11},
         {"wavyDouble", 43}, {"wavyHeavy", 27}, {"words", 2}, {"wavyDbl", 43});

}  // namespace

int _XML_W_Value::ToBrcType(AttrText text, int dflt) { return kBorders.Lookup(text, dflt, kBorderSingle); }
int _XML_W_Value::ToShdType(AttrText text, int dflt) { return kShadings.Lookup(text, dflt, 0); }
int _XML_W_Value::ToTabLeader(AttrText text, int dflt) { return kTabLeaders.Lookup(text, dflt, 0); }
int _XML_W_Value::ToTabType(AttrText text, int dflt) { return kTabTypes.Lookup(text, dflt, 0); }
int _XML_W_Value::ToBracket(AttrText text, int dflt) { return kBrackets.Lookup(text, dflt, 0); }
int _XML_W_Value::ToEmphasis(AttrText text, int dflt) { return kEmphasisMarks.Lookup(text, dflt, 0); }
int _XML_W_Value::ToHighlight(AttrText text, int dflt) {
  return kHighlights.Lookup(text, dflt, kNoHighlight);
}
int _XML_W_Value::ToUnderline(AttrText text, int dflt) { return kUnderlines.Lookup(text, dflt, 0); }
int _XML_W_Value::ToVerticalAlign(AttrText text, int dflt) { return kVerticalAligns.Lookup(text, dflt, 0); }

std::string_view _XML_W_Value::ToBrcTypeStr(int code) { return kBorders.NameOf(code, "single"); }
std::string_view _XML_W_Value::ToShdTypeStr(int code) { return kShadings.NameOf(code, "auto"); }
std::string_view _XML_W_Value::ToTabLeaderStr(int code) { return kTabLeaders.NameOf(code, "none"); }
std::string_view _XML_W_Value::ToTabTypeStr(int code) { return kTabTypes.NameOf(code, "left"); }
std::string_view _XML_W_Value::ToBracketStr(int code) { return kBrackets.NameOf(code, "none"); }
std::string_view _XML_W_Value::ToEmphasisStr(int code) { return kEmphasisMarks.NameOf(code, "none"); }
std::string_view _XML_W_Value::ToUnderlineStr(int code) { return kUnderlines.NameOf(code, "none"); }
std::string_view _XML_W_Value::ToVerticalAlignStr(int code) {
  return kVerticalAligns.NameOf(code, "baseline");
}
std::string_view _XML_W_Value::ToHighlightStr(int highlighted, int code) {
  return highlighted ? kHighlights.NameOf(code, "black") : "none";
}

}  // namespace zq
