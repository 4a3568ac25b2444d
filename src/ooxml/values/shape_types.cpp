// DrawingML preset geometry names and the shape numbers of the drawing model.
#include "drawing/presets/path_maker.h"
#include "ooxml/values/xml_value.h"

namespace zq {
namespace {

// Shapes that are lines or brackets: not filled unless a fill is given.
constexpr int kUnfilledShapes[] = {20, 85, 86, 87, 88, 185, 186, 222, 250};

}  // namespace

// The names are those of the drawing model's preset table, which also builds their outlines.
int _XML_Value::ToShapeType(AttrText text, int dflt) {
  return text ? _PATH_Maker::PresetType(*text, dflt) : dflt;
}

std::string_view _XML_Value::ToShapeTypeStr(int type) {
  const std::string_view name = _PATH_Maker::PresetName(type);
  return name.empty() ? "rect" : name;
}

int _XML_Value::Default_Fill(int shape_type) {
  for (int unfilled : kUnfilledShapes)
    if (shape_type == unfilled) return 0;
  return 1;
}

}  // namespace zq
