// What a VML shape says of its drawing in its attributes and in its "v:stroke", "v:fill",
// "v:path" and "v:textpath" children, read onto the styles of a drawing item. Each reader
// changes only the styles the item already has of the kind it needs (a picture fill is not a
// fill here), so the caller decides which styles a shape type starts with.
#pragma once

#include <string_view>

namespace zq {

class _DRAW_ITEM;
class _XML_Element_Tag;

/// "#_x0000_t202" names shape type 202: the digits after the last "t"; 0 for anything else.
int VmlTypeOfReference(std::string_view ref);
/// Two numbers separated by a comma ("0,0", "21600,21600"); false when either is missing.
bool ReadVmlPair(std::string_view text, int* a, int* b);
/// The line of the shape's own attributes ("strokecolor", "strokeweight", "stroked") or, with
/// `element`, of a "v:stroke" (colours, weight, dashes, arrows, joins, caps, opacity).
void ReadVmlStroke(_DRAW_ITEM* item, const _XML_Element_Tag* tag, bool element);
/// The fill of the shape's attributes ("fillcolor", "filled") or of a "v:fill" (type, colours,
/// opacities, angle, focus and gradient stops). Its picture ("r:id") is the caller's.
void ReadVmlFill(_DRAW_ITEM* item, const _XML_Element_Tag* tag, bool element, int* err);
/// "v:textpath": its "string" becomes the item's text-path text.
void ReadVmlTextPath(_DRAW_ITEM* item, _XML_Element_Tag* tag, int* err);
/// "adj": up to ten adjust values of the geometry; an empty or unreadable piece leaves its
/// value unset.
void ReadVmlAdjust(_DRAW_ITEM* item, std::string_view list);
/// The path text of attribute `name` ("path", or "v" of "v:path") as the geometry's outline,
/// its box the shape's "coordsize" or, without one, the outline's extent.
void ReadVmlPath(_DRAW_ITEM* item, _XML_Element_Tag* tag, std::string_view name, int* err);

}  // namespace zq
