// Positioning and wrapping of drawings and VML objects.
#include "ooxml/values/name_table.h"
#include "ooxml/values/word_value.h"

namespace zq {
namespace {

ZQ_NAMES(kPosHorizontal, {"absolute", 0}, {"left", 1}, {"center", 2}, {"right", 3}, {"inside", 4},
         {"outside", 5});
ZQ_NAMES(kPosVertical, {"absolute", 0}, {"top", 1}, {"center", 2}, {"bottom", 3}, {"inside", 4},
         {"outside", 5});
ZQ_NAMES(kPosHorizontalRel, {"margin", 0}, {"page", 1}, {"text", 2}, {"char", 3}, {"right-margin-area", 101},
         {"left-margin-area", 102});
ZQ_NAMES(kPosVerticalRel, {"margin", 0}, {"page", 1}, {"text", 2}, {"line", 3}, {"bottom-margin-area", 101},
         {"top-margin-area", 102});
ZQ_NAMES(kAnchors, {"margin", 0}, {"page", 1}, {"text", 2});
ZQ_NAMES(kWrapTypes, {"none", 3}, {"square", 2}, {"through", 5}, {"tight", 4}, {"topAndBottom", 0});
ZQ_NAMES(kWrapSides, {"both", 0}, {"largest", 3}, {"left", 1}, {"right", 2});
ZQ_NAMES(kJoinStyles, {"bevel", 0}, {"miter", 1}, {"round", 2});
// The bottom and right margins share 11, the top and left 12; line, paragraph and column 2.
ZQ_NAMES(kRelativeFrom, {"bottomMargin", 11}, {"rightMargin", 11}, {"topMargin", 12}, {"leftMargin", 12},
         {"insideMargin", 13}, {"outsideMargin", 14}, {"line", 2}, {"margin", 0}, {"page", 1},
         {"paragraph", 2}, {"character", 3}, {"column", 2});

}  // namespace

int _XML_W_Value::ToPosHorizontal(AttrText text, int dflt) { return kPosHorizontal.Lookup(text, dflt, 0); }
int _XML_W_Value::ToPosVertical(AttrText text, int dflt) { return kPosVertical.Lookup(text, dflt, 0); }
int _XML_W_Value::ToPosHorizontalRel(AttrText text, int dflt) {
  return kPosHorizontalRel.Lookup(text, dflt, 0);
}
int _XML_W_Value::ToPosVerticalRel(AttrText text, int dflt) { return kPosVerticalRel.Lookup(text, dflt, 0); }
int _XML_W_Value::ToAnchorX(AttrText text, int dflt) { return kAnchors.Lookup(text, dflt, 0); }
int _XML_W_Value::ToAnchorY(AttrText text, int dflt) { return kAnchors.Lookup(text, dflt, 0); }
int _XML_W_Value::ToWrapType(AttrText text, int dflt) { return kWrapTypes.Lookup(text, dflt, 0); }
int _XML_W_Value::ToWrapSide(AttrText text, int dflt) { return kWrapSides.Lookup(text, dflt, 0); }
int _XML_W_Value::ToJoinStyle(AttrText text, int dflt) { return kJoinStyles.Lookup(text, dflt, 0); }
int _XML_W_Value::ToRelative(AttrText text, int dflt) { return kRelativeFrom.Lookup(text, dflt, 0); }

std::string_view _XML_W_Value::ToPosHorizontalStr(int code) {
  return kPosHorizontal.NameOf(code, "absolute");
}
std::string_view _XML_W_Value::ToPosVerticalStr(int code) { return kPosVertical.NameOf(code, "absolute"); }
std::string_view _XML_W_Value::ToPosHorizontalRelStr(int code) {
  return kPosHorizontalRel.NameOf(code, "margin");
}
std::string_view _XML_W_Value::ToPosVerticalRelStr(int code) {
  return kPosVerticalRel.NameOf(code, "margin");
}
std::string_view _XML_W_Value::ToAnchorXStr(int code) { return kAnchors.NameOf(code, {}); }
std::string_view _XML_W_Value::ToAnchorYStr(int code) { return kAnchors.NameOf(code, {}); }
std::string_view _XML_W_Value::ToWrapTypeStr(int code) { return kWrapTypes.NameOf(code, {}); }
std::string_view _XML_W_Value::ToWrapSideStr(int code) { return kWrapSides.NameOf(code, "both"); }
std::string_view _XML_W_Value::ToJoinStyleStr(int code) { return kJoinStyles.NameOf(code, "bevel"); }

}  // namespace zq
