// SpreadsheetML colour elements resolved against the viewer's theme.
#include "ooxml/values/sheet_value.h"
#include "ooxml/viewer/colour_transforms.h"
#include "ooxml/viewer/ooxml_viewer.h"

namespace zq {
namespace {

int Resolve(_7_VIEWER* viewer, const _XML_Element_Tag* tag, bool font) {
  const XlsColorRef ref = _XML_X_Value::XlsColorOf(tag, font);
  int colour = ref.value;
  if (ref.kind == XlsColorRef::kTheme) colour = viewer ? viewer->ThemeColor(ref.value) : kColorAuto;
  // A tint lightens or darkens a colour; a token or "no colour" has nothing to tint yet.
  const bool plain = (colour & ~0xFFFFFF) == 0;
  if (ref.tint && plain) colour = colour_math::TintColor(colour, *ref.tint);
  return colour;
}

}  // namespace

int _XML_X_Value::XlsColor(_7_VIEWER* viewer, const _XML_Element_Tag* tag) {
  return Resolve(viewer, tag, false);
}

int _XML_X_Value::XlsTextColor(_7_VIEWER* viewer, const _XML_Element_Tag* tag) {
  return Resolve(viewer, tag, true);
}

}  // namespace zq
