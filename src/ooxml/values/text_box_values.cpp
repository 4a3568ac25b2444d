// Text-box anchoring, text flow and wrapping, in the DrawingML and VML spellings.
#include "ooxml/values/name_table.h"
#include "ooxml/values/xml_value.h"

namespace zq {
namespace {

ZQ_NAMES(kTextAnchors, {"top", 0}, {"t", 0}, {"middle", 1}, {"ctr", 1}, {"bottom", 2}, {"b", 2},
         {"top-center", 3}, {"middle-center", 4}, {"bottom-center", 5}, {"top-baseline", 6}, {"just", 6},
         {"bottom-baseline", 7}, {"top-center-baseline", 8}, {"dist", 8}, {"bottom-center-baseline", 9});

// DrawingML's "vert" (5) is not VML's "vertical" (1).
ZQ_NAMES(kTextFlows, {"horizontal", 0}, {"horz", 0}, {"vertical", 1}, {"vertical-ideographic", 3},
         {"horizontal-ideographic", 4}, {"vert", 5}, {"eaVert", 100}, {"vert270", 101},
         {"wordArtVertRtl", 102});

ZQ_NAMES(kWrappings, {"square", 0}, {"none", 2});

}  // namespace

int _XML_Value::ToTextAnchor(AttrText text, int dflt) { return kTextAnchors.Lookup(text, dflt, 0); }

int _XML_Value::ToTextboxFlow(AttrText text, int dflt) { return kTextFlows.Lookup(text, dflt, 0); }

int _XML_Value::ToWrappingType(AttrText text, int dflt) { return kWrappings.Lookup(text, dflt, 0); }

namespace {

// DrawingML names its three plain anchors and its own flows; the VML names serve for the rest.
ZQ_NAMES(kTextAnchorsDml, {"t", 0}, {"ctr", 1}, {"b", 2}, {"top-center", 3}, {"middle-center", 4},
         {"bottom-center", 5}, {"top-baseline", 6}, {"bottom-baseline", 7}, {"top-center-baseline", 8},
         {"bottom-center-baseline", 9});
ZQ_NAMES(kTextFlowsDml, {"horz", 0}, {"vert", 5}, {"eaVert", 100}, {"vert270", 101}, {"wordArtVertRtl", 102});

}  // namespace

std::string_view _XML_Value::ToTextAnchorStr(int code, char vml) {
  return SpelledName(kTextAnchorsDml, kTextAnchors, vml, code, "t", "top");
}
std::string_view _XML_Value::ToTextboxFlowStr(int code, char vml) {
  return SpelledName(kTextFlowsDml, kTextFlows, vml, code, "horz", "horizontal");
}
std::string_view _XML_Value::ToWrappingTypeStr(int code) { return kWrappings.NameOf(code, "square"); }

}  // namespace zq
