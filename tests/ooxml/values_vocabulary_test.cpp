/*
 * Fixes the numbers that the shared converters give for shape, colour, pattern, line, text box and
 * axis names. Tests list rows of converter, text and result, and ExpectAll runs them with the
 * default -7. Several converters accept two spellings of the same thing, and the rows show both
 * arriving at one code. Absent text gives the default, whereas unknown text gives either the
 * default or a fixed code, depending on the converter.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ooxml/values/xml_value.h"

namespace zq {
namespace {

// Stands for a missing attribute, which is not the same as an empty one: for ToLineDash the empty
// text gives 0 and the absent one the default.
constexpr std::nullopt_t kAbsent = std::nullopt;

struct Case {
  int (*convert)(AttrText, int);
  AttrText text;
  int expected;
};

// Each row: converter, text, result with the default -7.
void ExpectAll(std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(c.convert(c.text, -7), c.expected) << c.text.value_or("(absent)");
}

TEST(XmlVocabularyTest, PresetShapeNumbers) {
  // The text must match exactly: a capital letter, a trailing space or an empty text all lead to
  // the default.
  const auto f = &_XML_Value::ToShapeType;
  ExpectAll({{f, "rect", 1},
             {f, "heart", 256},  // not OfficeArt's 74: the outline differs
             {f, "trapezoid", 249},
             {f, "arc", 250},
             {f, "star4", 187},
             {f, "line", 20},
             {f, "lineInv", 222},
             {f, "flowChartProcess", 109},
             {f, "actionButtonMovie", 200},
             {f, "chartPlus", 203},
             {f, "blockArc", 233},
             {f, "teardrop", 247},
             {f, "Rect", -7},
             {f, "rect ", -7},
             {f, "", -7},
             {f, "hexagram", -7},
             {f, kAbsent, -7}});
  // These shape numbers have no fill by default; 20, 222 and 250 are "line", "lineInv" and "arc"
  // from the rows above.
  const int unfilled[] = {20, 85, 86, 87, 88, 185, 186, 222, 250};
  for (int type : unfilled) EXPECT_EQ(_XML_Value::Default_Fill(type), 0) << type;
  // Being filled is the fallback, so numbers that belong to no shape, such as -1 or 100000, give 1
  // too.
  for (int type : {1, 249, 256, -1, 0, 100000}) EXPECT_EQ(_XML_Value::Default_Fill(type), 1) << type;
}

TEST(XmlVocabularyTest, PresetColoursAreTheCssKeywords) {
  const auto f = &_XML_Value::ToPresetColor;
  // Values hold red in the low byte, so aliceBlue, F0F8FF in CSS, is 0xFFF8F0. Dark and medium
  // shades go by their short prefixes: "dkSeaGreen" is known, "darkSeaGreen" is not.
  ExpectAll({{f, "aliceBlue", 0xFFF8F0},
             {f, "lawnGreen", 0x00FC7C},
             {f, "limeGreen", 0x32CD32},
             {f, "dkSeaGreen", 0x8FBC8F},
             {f, "black", 0},
             {f, "yellowGreen", 0x32CD9A},
             // CSS, not X11, for these four.
             {f, "gray", 0x808080},
             {f, "green", 0x008000},
             {f, "maroon", 0x000080},
             {f, "purple", 0x800080},
             {f, "medPurple", 0xDB7093},
             {f, "cyan", 0xFFFF00},
             {f, "fuchsia", 0xFF00FF},
             {f, "darkSeaGreen", -7},
             {f, "Black", -7},
             {f, kAbsent, -7}});
}

TEST(XmlVocabularyTest, PatternNumbersOfBothVocabularies) {
  const auto p = &_XML_Value::ToPresetPattern;
  const auto t = &_XML_Value::ToPatternType;
  // Both converters give numbers from one pattern numbering, but each knows its own names.
  // "ltHorz" and "horz" share 20, so the number no longer tells which of them was read.
  ExpectAll({{p, "ltHorz", 20},
             {p, "horz", 20},
             {p, "dkHorz", 14},
             {p, "solidDmnd", 1128},
             {p, "pct5", 2},
             {p, "dashDnDiag", 1101},
             {p, "PCT5", -7},
             {p, kAbsent, -7},
             {t, "lightGrid", 1004},
             {t, "none", 1005},
             {t, "gray125", 1003},
             {t, "solid", 1},
             {t, "darkGrid", 18},
             {t, "lightTrellis", 25},
             {t, "Solid", -7},
             {t, kAbsent, -7}});
  const auto fill = &_XML_Value::ToFillType;
  // An unknown fill such as "gradientCenter" becomes 0, and just the absent text gets the default.
  ExpectAll(
      {{fill, "gradientRadial", 6}, {fill, "frame", 3}, {fill, "gradientCenter", 0}, {fill, kAbsent, -7}});
}

TEST(XmlVocabularyTest, LinesAndArrowheadsInBothSpellings) {
  const auto cap = &_XML_Value::ToEndCap;
  const auto compound = &_XML_Value::ToLineStyle;
  const auto dash = &_XML_Value::ToLineDash;
  // "1 1" is a known dash by its exact text and gives 2. With a trailing space it is unknown, and
  // its leading 1 makes it a short dash, 1. Empty text has no first character to test and gives 0.
  ExpectAll({{cap, "rnd", 0},
             {cap, "round", 0},
             {cap, "sq", 1},
             {cap, "flat", 2},
             {cap, "butt", -7},  // an unknown cap keeps the default ...
             {compound, "tri", 4},
             {compound, "thinThin", 1},
             {compound, "dbl", 1},
             {compound, "thickThin", 2},
             {compound, "quad", 0},
             {dash, "sysDot", 2},
             {dash, "dot", 5},
             {dash, "lgDashDotDot", 10},
             {dash, "sysDashDotDot", 4},
             {dash, "1 1", 2},
             // ... while an unknown dash is a VML pattern: a short dash when it starts with 1.
             {dash, "1 3", 1},
             {dash, "1", 1},
             {dash, "11", 1},
             {dash, "1 1 ", 1},
             {dash, "4 3", 0},
             {dash, "", 0},
             {dash, kAbsent, -7}});
  const auto length = &_XML_Value::ToArrowLength;
  const auto width = &_XML_Value::ToArrowWidth;
  const auto type = &_XML_Value::ToArrowType;
  // Unknown names give 0 here, which is a real code as well: "narrow" is width 0, so a result of 0
  // does not show whether the name was known.
  ExpectAll({{length, "lg", 2},
             {length, "medium", 1},
             {length, "huge", 0},
             {width, "lg", 2},
             {width, "narrow", 0},
             {width, "med", 1},
             {type, "stealth", 2},
             {type, "classic", 2},
             {type, "arrow", 5},
             {type, "open", 5},
             {type, "triangle", 1},
             {type, "oval", 4},
             {type, "chevron", 0},
             {type, kAbsent, -7}});
}

TEST(XmlVocabularyTest, TextBoxesAndAxes) {
  const auto anchor = &_XML_Value::ToTextAnchor;
  const auto flow = &_XML_Value::ToTextboxFlow;
  const auto wrap = &_XML_Value::ToWrappingType;
  // "vert" and "vertical" are different flows, 5 and 1, so names must be compared whole and not by
  // prefix. Unknown names fall to 0, and "tight" thereby wraps like "square".
  ExpectAll({{anchor, "just", 6},
             {anchor, "dist", 8},
             {anchor, "ctr", 1},
             {anchor, "b", 2},
             {anchor, "bottom-center-baseline", 9},
             {anchor, "center", 0},
             {flow, "vert", 5},
             {flow, "vertical", 1},
             {flow, "eaVert", 100},
             {flow, "vert270", 101},
             {flow, "mongolianVert", 0},
             {flow, kAbsent, -7},
             {wrap, "none", 2},
             {wrap, "square", 0},
             {wrap, "tight", 0}});
  const auto position = &_XML_Value::TickPosition;
  const auto mark = &_XML_Value::TickMark;
  // Names of one axis attribute are not valid for another, and near misses such as "inside" for
  // "in" give 0 instead of the default.
  ExpectAll({{position, "nextTo", 3},
             {position, "high", 2},
             {position, "middle", 0},
             {mark, "cross", 3},
             {mark, "in", 2},
             {mark, "inside", 0},
             {mark, kAbsent, -7}});
  const auto side = &_XML_Value::AxisPosition;
  // The sides count from 1, which leaves 0 free to mean an unknown side. Only the lower-case
  // single letters are accepted, so "left" and "B" both give 0.
  ExpectAll({{side, "l", 1},
             {side, "r", 2},
             {side, "t", 3},
             {side, "b", 4},
             {side, "left", 0},
             {side, "B", 0},
             {side, kAbsent, -7}});
}

}  // namespace
}  // namespace zq
