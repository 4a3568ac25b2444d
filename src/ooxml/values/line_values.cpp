// Line ends, compound lines, dashes and arrowheads, in their DrawingML and VML spellings.
#include "ooxml/values/name_table.h"
#include "ooxml/values/xml_value.h"

namespace zq {
namespace {

ZQ_NAMES(kEndCaps, {"flat", 2}, {"round", 0}, {"rnd", 0}, {"square", 1}, {"sq", 1});

ZQ_NAMES(kCompoundLines, {"single", 0}, {"sng", 0}, {"thickBetweenThin", 4}, {"tri", 4}, {"thickThin", 2},
         {"thinThick", 3}, {"thinThin", 1}, {"dbl", 1});

constexpr int kDashSolid = 0, kDashShort = 1, kDashDotted = 2;
ZQ_NAMES(kDashes, {"solid", kDashSolid}, {"shortDash", kDashShort}, {"shortDot", kDashDotted},
         {"shortDashDot", 3}, {"shortDashDotDot", 4}, {"dot", 5}, {"sysDot", kDashDotted}, {"dash", 6},
         {"sysDash", kDashShort}, {"lgDash", 7}, {"longDash", 7}, {"dashDot", 8}, {"sysDashDot", 3},
         {"sysDashDotDot", 4}, {"longDashDot", 9}, {"lgDashDot", 9}, {"longDashDotDot", 10},
         {"lgDashDotDot", 10}, {"1 1", kDashDotted});

ZQ_NAMES(kArrowLengths, {"long", 2}, {"lg", 2}, {"medium", 1}, {"med", 1}, {"short", 0}, {"sm", 0});
ZQ_NAMES(kArrowWidths, {"medium", 1}, {"med", 1}, {"narrow", 0}, {"sm", 0}, {"wide", 2}, {"lg", 2});
ZQ_NAMES(kArrowTypes, {"none", 0}, {"block", 1}, {"triangle", 1}, {"classic", 2}, {"stealth", 2},
         {"diamond", 3}, {"oval", 4}, {"open", 5}, {"arrow", 5});

// A VML dash pattern of other lengths ("1 3", "11", "2 2"): a short dash when it starts with a
// unit-length dash, else solid. The digits sit at even places, separated by blanks.
int VmlDashPattern(std::string_view pattern) {
  bool pair_seen = false;
  for (size_t i = 0; i < pattern.size(); i += 2) {
    if (pattern[i] != '1') return pair_seen ? kDashShort : kDashSolid;
    if (i + 1 >= pattern.size() || pattern[i + 1] != ' ') return kDashShort;
    pair_seen = true;
  }
  return pair_seen ? kDashShort : kDashSolid;
}

}  // namespace

int _XML_Value::ToEndCap(AttrText text, int dflt) { return kEndCaps.Lookup(text, dflt, dflt); }

int _XML_Value::ToLineStyle(AttrText text, int dflt) { return kCompoundLines.Lookup(text, dflt, 0); }

int _XML_Value::ToLineDash(AttrText text, int dflt) {
  if (!text) return dflt;
  const std::optional<int> named = kDashes.Find(*text);
  return named ? *named : VmlDashPattern(*text);
}

int _XML_Value::ToArrowLength(AttrText text, int dflt) { return kArrowLengths.Lookup(text, dflt, 0); }

int _XML_Value::ToArrowWidth(AttrText text, int dflt) { return kArrowWidths.Lookup(text, dflt, 0); }

int _XML_Value::ToArrowType(AttrText text, int dflt) { return kArrowTypes.Lookup(text, dflt, 0); }

}  // namespace zq
