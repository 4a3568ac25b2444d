// The objects of a sheet's drawing part: shapes, pictures and connectors (`_X_Shape_Hcy`), groups
// (`_X_GroupShape_Hcy`) and graphic frames (`_X_Ole_Hcy`). Each handler builds one object of the
// shared shape model, with its box in EMU relative to the child origin of its group, and hands it
// to its parent when its element ends.
#pragma once

#include "drawing/model/draw_object.h"
#include "ooxml/drawingml/fills.h"
#include "ooxml/drawingml/group_frame.h"
#include "ooxml/drawingml/nested.h"
#include "ooxml/drawingml/shape_properties.h"
#include "ooxml/smartart/smartart.h"
#include "xlsx/viewer/xlsx_viewer.h"

namespace zq {

/// What every drawing handler of a part shares: the viewer and the shape ids.
class XlsxDrawingContext {
 public:
  explicit XlsxDrawingContext(_7_X_VIEWER* viewer) : viewer_(viewer) {}
  _7_X_VIEWER* Viewer() const { return viewer_; }
  /// Ids of drawing shapes lie above those of notes, so that no shape is taken for a note's.
  int NextShapeID() { return kFirstShapeId + next_id_++; }
  static constexpr int kFirstShapeId = 1 << 24;

 private:
  _7_X_VIEWER* viewer_;
  int next_id_ = 0;
};

/// "xdr:sp", "xdr:pic", "xdr:cxnSp".
class _X_Shape_Hcy final : public _XML_Prog_Hcy, protected NestedOwner {
 public:
  static Ref<_X_Shape_Hcy> New(void* app, XlsxDrawingContext* context, int* err) {
    return Make<_X_Shape_Hcy>(app, err, context);
  }
  void Construct(XlsxDrawingContext* context, int* err) { context_ = context; }

  /// A shape whose offsets count from (`ox`, `oy`), the child origin of its group; `picture`
  /// for "xdr:pic".
  void Begin(int ox, int oy, bool picture, int* err);
  void Close() override;
  Ref<_DRAW_ITEM> TakeItem() { return std::move(item_); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  enum Which { kNonVisual, kProperties };
  /// "a:hlinkClick": the shape links to its relationship's target, or runs its action.
  void ReadLink(_XML_Element_Tag* tag, int* err);

  XlsxDrawingContext* context_ = nullptr;
  Ref<_DRAW_ITEM> item_;
  Ref<_7_Nested_Hcy> nested_;
  Ref<_7_Nested_Hcy> properties_;  // inside "xdr:cNvPr"
  int ox_ = 0, oy_ = 0;
  bool picture_ = false;
  bool link_allowed_ = false;  // reading "xdr:nvSpPr"
  Ref<_A_ShapePrty_Hcy> props_;
  Ref<_A_ShapeStyle_Hcy> style_;
  Ref<_7_PicFill_Hcy> blip_;
  Ref<_MS_FILL_STYLE> picture_fill_;
  Ref<_7_TextBody_Hcy> text_;
  int font_colour_ = _A_ShapeStyle_Hcy::kNoFontColour;
};

/// "xdr:graphicFrame": a chart, a SmartArt diagram (the drawing Office stores beside it), an
/// embedded object shown by its picture, or a graphic the sheet does not draw.
class _X_Ole_Hcy final : public _XML_Prog_Hcy, protected NestedOwner {
 public:
  static Ref<_X_Ole_Hcy> New(void* app, XlsxDrawingContext* context, int* err) {
    return Make<_X_Ole_Hcy>(app, err, context);
  }
  void Construct(XlsxDrawingContext* context, int* err) { context_ = context; }

  void Begin(int ox, int oy, int* err);
  void Close() override;
  /// The frame's object (a diagram's group of shapes); null for a chart that made no chart.
  Ref<_DRAW_BASE> TakeItem();

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  enum Which { kGraphic, kGraphicData };
  /// Starts reading the chart part of relationship `id`.
  void ReadChart(std::string_view id, int* err);
  /// Gives the frame the chart its part made.
  void TakeChart();
  /// Starts reading the drawing of the diagram whose data part relationship `id` names, in the
  /// reader's next steps; the frame takes it when it ends.
  void ReadDiagram(std::string_view id, int* err);
  void TakeDiagram(int* err);
  /// The frame of a diagram without drawing: an empty picture.
  void EmptyDiagram(int* err);

  XlsxDrawingContext* context_ = nullptr;
  Ref<_DRAW_ITEM> item_;
  int ox_ = 0, oy_ = 0;
  bool chart_frame_ = false;       // the graphic is a chart: without a chart there is no object
  bool awaiting_chart_ = false;    // its part is being read in the reader's steps
  bool awaiting_diagram_ = false;  // the same for a diagram's drawing
  int kind_ = 0;                   // the relationship type of "a:graphicData"
  Ref<_DRAW_BASE> diagram_;        // a diagram's shapes, in the frame's space
  Ref<_7_Trans_Hcy> trans_;
  Ref<_7_Nested_Hcy> graphic_;
  Ref<_7_Nested_Hcy> data_;
};

/// "xdr:grpSp".
class _X_GroupShape_Hcy final : public _XML_Prog_Hcy, protected NestedOwner {
 public:
  static Ref<_X_GroupShape_Hcy> New(void* app, XlsxDrawingContext* context, int* err) {
    return Make<_X_GroupShape_Hcy>(app, err, context);
  }
  void Construct(XlsxDrawingContext* context, int* err) { context_ = context; }

  /// A group `depth` levels below the anchor, at child origin (`ox`, `oy`) of its parent.
  void Begin(int depth, int ox, int oy, int* err);
  void Close() override;
  Ref<_DRAW_GROUP> TakeGroup() { return frame_.TakeGroup(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override { frame_.Scale(); }

 private:
  XlsxDrawingContext* context_ = nullptr;
  DmlGroupFrame frame_;
  Ref<_A_ShapePrty_Hcy> props_;
  Ref<_X_Shape_Hcy> shape_;
  Ref<_X_Ole_Hcy> ole_;
  Ref<_X_GroupShape_Hcy> nested_;
  Ref<_7_Nested_Hcy> nested_props_;
};

}  // namespace zq
