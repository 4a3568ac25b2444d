// DrawingML geometry: `a:prstGeom` guides and `a:custGeom` paths into a shape's
// `_GEOMETRY_STYLE`, and the conversion of preset guide values into the 21600-based adjust values
// that the preset outline builders read.
//
// Custom paths stay in their own coordinates. The paths of one list are brought to one box (the
// largest width and height among them), so that a list mixing path sizes keeps its proportions;
// a path that does not begin with a move starts at (0, 0); quadratic segments become cubic ones.
#pragma once

#include "base/containers/array.h"
#include "drawing/style/geometry_style.h"
#include "ooxml/drawingml/nested.h"

namespace zq {

class _7_Geo_Hcy final : public _XML_Prog_Hcy, protected NestedOwner {
 public:
  static Ref<_7_Geo_Hcy> New(void* app, int* err) { return Make<_7_Geo_Hcy>(app, err); }
  void Construct(int* err) { paths_.SetApp(app()); }

  /// Status 16 without a geometry.
  void Begin(_GEOMETRY_STYLE* geometry, _XML_Element_Tag* tag, int* err);
  void Close() override;

  /// Rewrites the guide values of `geometry` for preset `shapeType` on a shape of cx by cy EMU.
  static void Update_AdjustValue(_GEOMETRY_STYLE* geometry, int shapeType, int cx, int cy);

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override;
  void NestedEnded(int which, int* err) override;

 private:
  enum Level { kAvLst, kPathLst, kPath, kSegment, kLevels };
  enum Segment { kMove = 1, kLine, kCubic, kQuad };
  struct ListedPath {
    Ref<_PATH> path;
    int width, height;
  };
  void Parse_ShapeGuide(_XML_Element_Tag* tag);
  void AddSegment(int* err);
  void EndPathList(int* err);
  _XML_Prog_Hcy* Enter(_7_Nested_Hcy* at, Level level, _XML_Element_Tag* tag, int* err);

  Ref<_GEOMETRY_STYLE> geometry_;
  Ref<_7_Nested_Hcy> nested_[kLevels];
  Array<ListedPath> paths_;
  Ref<_PATH> current_;
  int current_w_ = -1, current_h_ = -1;
  int segment_ = 0;
  int points_ = 0;
  int px_[3] = {0, 0, 0}, py_[3] = {0, 0, 0};
};

}  // namespace zq
