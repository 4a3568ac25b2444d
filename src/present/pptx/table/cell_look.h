// The look of table cells: fills and border lines, as a table style's part (`a:tcStyle`), a
// cell's own properties (`a:tcPr`) or a style's table background (`a:tblBg`) write them.
#pragma once

#include "ooxml/drawingml/colour.h"
#include "ooxml/drawingml/fills.h"
#include "ooxml/drawingml/nested.h"
#include "ooxml/drawingml/shape_properties.h"
#include "present/pptx/table/table_styles.h"

namespace zq {

/// The DrawingML fill elements a parent reads, each by its own handler.
class PptxFills {
 public:
  static bool IsFill(const _XML_Element_Tag* tag);
  /// A fill that is explicitly none.
  static Ref<_FILL_STYLE> NoFill(void* app, int* err);
  /// The handler of a fill element other than `a:noFill`, begun on it.
  Ref<_XML_Prog_Hcy> Begin(void* app, _7_P_VIEWER* viewer, _XML_Element_Tag* tag, int* err);
  /// When `child` is one of these handlers, its fill goes to `fill` (and true is answered).
  bool Ended(_XML_Prog_Hcy* child, Ref<_FILL_STYLE>* fill);
  void Close();

 private:
  Ref<_7_SolidFill_Hcy> solid_;
  Ref<_7_GradFill_Hcy> gradient_;
  Ref<_7_PicFill_Hcy> picture_;
  Ref<_7_PatFill_Hcy> pattern_;
};

class _P_CellLook_Hcy final : public _XML_Prog_Hcy, protected NestedOwner {
 public:
  /// What the element is: a style part's cell style, a cell's properties, a table background.
  enum Mode { kCellStyle, kCellProperties, kBackground };
  static Ref<_P_CellLook_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_CellLook_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }
  /// Lines go to `border` (cell properties) or to a new border (cell styles).
  void Begin(int mode, _P_CellBorder* border);
  void Close() override;
  _FILL_STYLE* Fill() const { return fill_.get(); }
  _P_CellBorder* Border() const { return border_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override;
  void NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) override;

 private:
  enum Nesting { kFill, kBorders, kSide, kLevels };
  /// A fill element, a theme fill reference or a line, wherever it stands.
  _XML_Prog_Hcy* ParseLook(_XML_Prog_Hcy* at, _XML_Element_Tag* tag, bool lines, int* err);
  void ChildDone(_XML_Prog_Hcy* child, int* err);
  Ref<_XML_Prog_Hcy> BeginColour(_XML_Element_Tag* tag, int* err);

  _7_P_VIEWER* viewer_ = nullptr;
  int mode_ = kCellStyle;
  int side_ = -1;  // the border side being read
  int ref_index_ = -1;
  bool line_ref_ = false;
  Ref<_FILL_STYLE> fill_;
  Ref<_P_CellBorder> border_;
  PptxFills fills_;
  Ref<_7_OLine_Hcy> line_;
  Ref<_7_Color_Hcy> colour_;
  Ref<_7_Nested_Hcy> nested_[kLevels];
};

}  // namespace zq
