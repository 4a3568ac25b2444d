// Fill patterns of DrawingML and SpreadsheetML, and VML fill types.
//
// Both pattern vocabularies share one numbering: 1 solid, 2-13 the percentages 5, 10, 20, 25, 30,
// 40, 50, 60, 70, 75, 80 and 90, 14-19 dark horizontal, vertical, down- and up-diagonal, grid and
// trellis, 20-25 horizontal, vertical, down- and up-diagonal, cross and diagonal cross. DrawingML
// patterns beyond these take 1101-1128, SpreadsheetML ones 1001-1005.
#include "ooxml/values/name_table.h"
#include "ooxml/values/xml_value.h"

namespace zq {
namespace {

ZQ_NAMES(kPresetPatterns, {"cross", 24}, {"diagCross", 25}, {"horz", 20}, {"dnDiag", 22}, {"upDiag", 23},
         {"vert", 21}, {"pct5", 2}, {"pct50", 8}, {"ltDnDiag", 22}, {"ltVert", 21}, {"dashDnDiag", 1101},
         {"zigZag", 1102}, {"divot", 1103}, {"smGrid", 1104}, {"pct10", 3}, {"pct60", 9}, {"ltUpDiag", 23},
         {"ltHorz", 20}, {"dashUpDiag", 1105}, {"wave", 1106}, {"dotGrid", 1107}, {"lgGrid", 1108},
         {"pct20", 4}, {"pct70", 10}, {"dkDnDiag", 16}, {"narVert", 1109}, {"dashHorz", 1110},
         {"diagBrick", 1111}, {"dotDmnd", 1112}, {"smCheck", 1113}, {"pct25", 5}, {"pct75", 11},
         {"dkUpDiag", 17}, {"narHorz", 1114}, {"dashVert", 1115}, {"horzBrick", 1116}, {"shingle", 1117},
         {"lgCheck", 1118}, {"pct30", 6}, {"pct80", 12}, {"wdDnDiag", 1119}, {"dkVert", 15},
         {"smConfetti", 1120}, {"weave", 1121}, {"trellis", 1122}, {"openDmnd", 1123}, {"pct40", 7},
         {"pct90", 13}, {"wdUpDiag", 1124}, {"dkHorz", 14}, {"lgConfetti", 1125}, {"plaid", 1126},
         {"sphere", 1127}, {"solidDmnd", 1128});

ZQ_NAMES(kPatternTypes, {"darkDown", 16}, {"darkGray", 1001}, {"darkGrid", 18}, {"darkHorizontal", 14},
         {"darkTrellis", 19}, {"darkUp", 17}, {"darkVertical", 15}, {"gray0625", 1002}, {"gray125", 1003},
         {"lightDown", 22}, {"lightGray", 5}, {"lightGrid", 1004}, {"lightHorizontal", 20},
         {"lightTrellis", 25}, {"lightUp", 23}, {"lightVertical", 21}, {"mediumGray", 8}, {"none", 1005},
         {"solid", 1});

// 5 is not used.
ZQ_NAMES(kVmlFillTypes, {"solid", 0}, {"pattern", 1}, {"tile", 2}, {"frame", 3}, {"gradient", 4},
         {"gradientRadial", 6});

}  // namespace

int _XML_Value::ToPresetPattern(AttrText text, int dflt) { return kPresetPatterns.Lookup(text, dflt, dflt); }

int _XML_Value::ToPatternType(AttrText text, int dflt) { return kPatternTypes.Lookup(text, dflt, dflt); }

int _XML_Value::ToFillType(AttrText text, int dflt) { return kVmlFillTypes.Lookup(text, dflt, 0); }

std::string_view _XML_Value::ToPatternTypeStr(int pattern) { return kPatternTypes.NameOf(pattern, "solid"); }
std::string_view _XML_Value::ToFillTypeStr(int code) { return kVmlFillTypes.NameOf(code, "solid"); }

}  // namespace zq
