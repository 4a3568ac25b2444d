// Line ends, compound lines, dashes and arrowheads, in their DrawingML and VML spellings.
#include "ooxml/values/name_table.h"
#include "ooxml/values/xml_value.h"

namespace zq {
namespace {

// Both spellings share one table, so a reader need not know which format the text came from. It
// serves reading only: asked for the name of 0, it would answer "round" even for DrawingML, so the
// way back has tables of its own further down.
ZQ_NAMES(kEndCaps, {"flat", 2}, {"round", 0}, {"rnd", 0}, {"square", 1}, {"sq", 1});

// "tri" and "thickBetweenThin" are the same line, code 4. A new compound line also needs its name
// in the two one-spelling tables below, or writing its code falls back to a single line.
ZQ_NAMES(kCompoundLines, {"single", 0}, {"sng", 0}, {"thickBetweenThin", 4}, {"tri", 4}, {"thickThin", 2},
         {"thinThick", 3}, {"thinThin", 1}, {"dbl", 1});

// Named because `VmlDashPattern` answers with the first two of these codes and three tables use
// them all; the numbers must agree everywhere.
constexpr int kDashSolid = 0, kDashShort = 1, kDashDotted = 2;
// "1 1" has to be listed here: `ToLineDash` searches this table first, and `VmlDashPattern` would
// read the same text as a short dash instead of the dotted line.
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
  // Set once a leading "1 " has been passed; from then on every way out of the loop gives a short
  // dash.
  bool pair_seen = false;
  // "1 3" passes its first pair and stops at '3' with a short dash, "2 2" stops at once with
  // solid. An empty pattern never enters the loop and is solid too.
  for (size_t i = 0; i < pattern.size(); i += 2) {
    if (pattern[i] != '1') return pair_seen ? kDashShort : kDashSolid;
    // The length test comes first so that a '1' at the very end is not read past. "11" also leaves
    // here, having no blank after its first digit.
    if (i + 1 >= pattern.size() || pattern[i + 1] != ' ') return kDashShort;
    pair_seen = true;
  }
  return pair_seen ? kDashShort : kDashSolid;
}

}  // namespace

// Unknown text gives `dflt` here, while the line style and arrowhead converters below give 0 for
// it and keep `dflt` for an absent text.
int _XML_Value::ToEndCap(AttrText text, int dflt) { return kEndCaps.Lookup(text, dflt, dflt); }

int _XML_Value::ToLineStyle(AttrText text, int dflt) { return kCompoundLines.Lookup(text, dflt, 0); }

// Text that is no listed name is taken as a dash pattern, so an unknown word comes out solid, not
// as `dflt`.
int _XML_Value::ToLineDash(AttrText text, int dflt) {
  if (!text) return dflt;
  const std::optional<int> named = kDashes.Find(*text);
  return named ? *named : VmlDashPattern(*text);
}

int _XML_Value::ToArrowLength(AttrText text, int dflt) { return kArrowLengths.Lookup(text, dflt, 0); }

int _XML_Value::ToArrowWidth(AttrText text, int dflt) { return kArrowWidths.Lookup(text, dflt, 0); }

int _XML_Value::ToArrowType(AttrText text, int dflt) { return kArrowTypes.Lookup(text, dflt, 0); }

namespace {

// The two spellings of each line vocabulary, for the way back.
ZQ_NAMES(kEndCapsDml, {"rnd", 0}, {"sq", 1}, {"flat", 2});
// Within each of these tables a code has just one name, and the reading tables above give that
// name the same code, so what is written reads back unchanged.
ZQ_NAMES(kEndCapsVml, {"round", 0}, {"square", 1}, {"flat", 2});
ZQ_NAMES(kCompoundLinesDml, {"sng", 0}, {"dbl", 1}, {"thickThin", 2}, {"thinThick", 3}, {"tri", 4});
ZQ_NAMES(kCompoundLinesVml, {"single", 0}, {"thinThin", 1}, {"thickThin", 2}, {"thinThick", 3},
         {"thickBetweenThin", 4});
ZQ_NAMES(kDashesDml, {"solid", kDashSolid}, {"sysDash", kDashShort}, {"sysDot", kDashDotted},
         {"sysDashDot", 3}, {"sysDashDotDot", 4}, {"dot", 5}, {"dash", 6}, {"lgDash", 7}, {"dashDot", 8},
         {"lgDashDot", 9}, {"lgDashDotDot", 10});
// Code 2 is written as "1 1", although "shortDot" reads as 2 as well.
ZQ_NAMES(kDashesVml, {"solid", kDashSolid}, {"shortDash", kDashShort}, {"1 1", kDashDotted},
         {"shortDashDot", 3}, {"shortDashDotDot", 4}, {"dot", 5}, {"dash", 6}, {"longDash", 7},
         {"dashDot", 8}, {"longDashDot", 9}, {"longDashDotDot", 10});
ZQ_NAMES(kArrowLengthsDml, {"sm", 0}, {"med", 1}, {"lg", 2});
ZQ_NAMES(kArrowLengthsVml, {"short", 0}, {"medium", 1}, {"long", 2});
ZQ_NAMES(kArrowWidthsDml, {"sm", 0}, {"med", 1}, {"lg", 2});
ZQ_NAMES(kArrowWidthsVml, {"narrow", 0}, {"medium", 1}, {"wide", 2});
ZQ_NAMES(kArrowTypesDml, {"none", 0}, {"triangle", 1}, {"stealth", 2}, {"diamond", 3}, {"oval", 4},
         {"arrow", 5});
ZQ_NAMES(kArrowTypesVml, {"none", 0}, {"block", 1}, {"classic", 2}, {"diamond", 3}, {"oval", 4}, {"open", 5});

}  // namespace

// "none" stands in neither end cap table; `ToEndCap` reads it as its `dflt`.
std::string_view _XML_Value::ToEndCapStr(int code, char vml) {
  return SpelledName(kEndCapsDml, kEndCapsVml, vml, code, "none", "none");
}
// Both fallbacks are the names of code 0, in step with `ToLineStyle`, which reads unknown text as
// 0.
std::string_view _XML_Value::ToLineStyleStr(int code, char vml) {
  return SpelledName(kCompoundLinesDml, kCompoundLinesVml, vml, code, "sng", "single");
}
std::string_view _XML_Value::ToLineDashStr(int code, char vml) {
  return SpelledName(kDashesDml, kDashesVml, vml, code, "solid", "solid");
}
std::string_view _XML_Value::ToArrowLengthStr(int code, char vml) {
  return SpelledName(kArrowLengthsDml, kArrowLengthsVml, vml, code, "sm", "short");
}
std::string_view _XML_Value::ToArrowWidthStr(int code, char vml) {
  return SpelledName(kArrowWidthsDml, kArrowWidthsVml, vml, code, "sm", "narrow");
}
std::string_view _XML_Value::ToArrowTypeStr(int code, char vml) {
  return SpelledName(kArrowTypesDml, kArrowTypesVml, vml, code, "none", "none");
}

}  // namespace zq
