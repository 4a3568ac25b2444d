// Section, header, break, field, table and cell vocabularies.
#include "ooxml/values/name_table.h"
#include "ooxml/values/word_value.h"

namespace zq {
namespace {

ZQ_NAMES(kHeaderTypes, {"default", 0}, {"even", 1}, {"first", 2});
ZQ_NAMES(kOrientations, {"portrait", 1}, {"landscape", 2});
// Codes 2 and 4 have no name, so ToTextFlowStr answers "lrTb" for them.
ZQ_NAMES(kTextFlows, {"btLr", 3}, {"lrTb", 0}, {"lrTbV", 6}, {"tbLrV", 7}, {"tbRl", 1}, {"tbRlV", 5});
ZQ_NAMES(kSectionBreaks, {"continuous", 0}, {"evenPage", 3}, {"nextColumn", 1}, {"nextPage", 2},
         {"oddPage", 4});
// The numbering differs from kCellVAligns: "both" is 2 and "bottom" 3 for a page, but 3 and 2 for
// a cell. Swapping the tables would exchange just these two.
ZQ_NAMES(kPageVAligns, {"both", 2}, {"bottom", 3}, {"center", 1}, {"top", 0});
// "linesAndChars" is 1 and "lines" 2, so the code does not grow with the number of grid
// directions.
ZQ_NAMES(kDocGrids, {"default", 0}, {"lines", 2}, {"linesAndChars", 1}, {"snapToChars", 3});
// The characters of binary Word text.
ZQ_NAMES(kBreakChars, {"column", 14}, {"page", 12}, {"textWrapping", 11});
ZQ_NAMES(kFieldChars, {"begin", 19}, {"end", 21}, {"separate", 20});
ZQ_NAMES(kTableOverlaps, {"overlap", 1}, {"never", 0});
ZQ_NAMES(kCellVAligns, {"both", 3}, {"bottom", 2}, {"center", 1}, {"top", 0});

}  // namespace

// Code 0 is a real header type here, so unknown text gets -1 and cannot pass for "default".
int _XML_W_Value::ToHeaderType(AttrText text, int dflt) { return kHeaderTypes.Lookup(text, dflt, -1); }
// Unknown text gives 0, which is neither orientation; ToPageOrientationStr turns that 0 into
// "portrait".
int _XML_W_Value::ToPageOrientation(AttrText text, int dflt) { return kOrientations.Lookup(text, dflt, 0); }
int _XML_W_Value::ToTextFlow(AttrText text, int dflt) { return kTextFlows.Lookup(text, dflt, 0); }
// The caller's default covers only an absent attribute. With a default of 2, a missing value gives
// 2 (next page), but a misspelt one gives 0 (continuous).
int _XML_W_Value::ToSecMark(AttrText text, int dflt) { return kSectionBreaks.Lookup(text, dflt, 0); }
int _XML_W_Value::ToVTextAlign(AttrText text, int dflt) { return kPageVAligns.Lookup(text, dflt, 0); }
int _XML_W_Value::ToDocGrid(AttrText text, int dflt) { return kDocGrids.Lookup(text, dflt, 0); }
// 0 is none of the break characters, so a caller can tell unknown text from a break before it puts
// the result into the text. ToFieldChar answers 0 in the same way.
int _XML_W_Value::ToBreakChar(AttrText text, int dflt) { return kBreakChars.Lookup(text, dflt, 0); }
int _XML_W_Value::ToFieldChar(AttrText text, int dflt) { return kFieldChars.Lookup(text, dflt, 0); }
int _XML_W_Value::ToTableOverlap(AttrText text, int dflt) { return kTableOverlaps.Lookup(text, dflt, 0); }
int _XML_W_Value::vAlign(AttrText text, int dflt) { return kCellVAligns.Lookup(text, dflt, 0); }

std::string_view _XML_W_Value::ToPageOrientationStr(int code) {
  return kOrientations.NameOf(code, "portrait");
}
std::string_view _XML_W_Value::ToTextFlowStr(int code) { return kTextFlows.NameOf(code, "lrTb"); }
std::string_view _XML_W_Value::ToSecMarkStr(int code) { return kSectionBreaks.NameOf(code, "continuous"); }
std::string_view _XML_W_Value::ToVTextAlignStr(int code) { return kPageVAligns.NameOf(code, "top"); }
std::string_view _XML_W_Value::ToDocGridStr(int code) { return kDocGrids.NameOf(code, "default"); }
std::string_view _XML_W_Value::ToTableOverlapStr(int code) { return kTableOverlaps.NameOf(code, "never"); }
std::string_view _XML_W_Value::vAlignStr(int code) { return kCellVAligns.NameOf(code, "top"); }

}  // namespace zq
