// Tick labels, tick marks and positions of chart axes.
#include "ooxml/values/name_table.h"
#include "ooxml/values/xml_value.h"

namespace zq {
namespace {

// Tick labels and tick marks are each read and written through a single table, so code and name
// stay in step.
ZQ_NAMES(kTickLabelPositions, {"none", 0}, {"low", 1}, {"high", 2}, {"nextTo", 3});
ZQ_NAMES(kTickMarks, {"none", 0}, {"out", 1}, {"in", 2}, {"cross", 3});
// Codes start at 1, so the 0 that `AxisPosition` passes to its lookup is no side; in the tables
// above 0 is "none".
ZQ_NAMES(kAxisPositions, {"l", 1}, {"r", 2}, {"t", 3}, {"b", 4});

}  // namespace

int _XML_Value::TickPosition(AttrText text, int dflt) { return kTickLabelPositions.Lookup(text, dflt, 0); }

int _XML_Value::TickMark(AttrText text, int dflt) { return kTickMarks.Lookup(text, dflt, 0); }

int _XML_Value::AxisPosition(AttrText text, int dflt) { return kAxisPositions.Lookup(text, dflt, 0); }

std::string_view _XML_Value::TickPositionStr(int code) { return kTickLabelPositions.NameOf(code, "none"); }
std::string_view _XML_Value::TickMarkStr(int code) { return kTickMarks.NameOf(code, "none"); }

}  // namespace zq
