// The shapes drawn over a chart: a chart part's user-shapes drawing. Each anchor places a group
// of shapes, pictures and frames in fractions of the chart ("cdr:relSizeAnchor", from one corner
// to the other) or at a corner with its own size ("cdr:absSizeAnchor"). `_C_DRAWING_PARSE` reads
// the drawing into one group holding a group per anchor, positioned in 1/4200 of the chart's
// width and height, the unit of items placed on charts. The shapes inside an anchor are read by
// the handlers of SmartArt drawings, which share the grammar.
#pragma once

#include "ooxml/drawingml/nested.h"
#include "ooxml/package/relationships.h"
#include "ooxml/smartart/smartart.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "ooxml/xml/part_reader.h"

namespace zq {

extern const ShapeTreeNames kUserShapeNames;

/// "cdr:relSizeAnchor" and "cdr:absSizeAnchor": one group placed on the chart.
class _CDr_AnchorShape_Hcy final : public _XML_Prog_Hcy, protected NestedOwner {
 public:
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void Begin(int* err);
  void Close() override;
  /// The anchor's group, placed once the anchor has ended.
  _DRAW_GROUP* Group() const { return group_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override;
  void NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) override;

 private:
  enum { kFrom, kTo, kCorners };
  void Add_ChildShape(_DRAW_BASE* shape, int* err);
  void Update_Anchor();

  _7_VIEWER* viewer_ = nullptr;
  Ref<_DRAW_GROUP> group_;
  int corner_[kCorners][2] = {{-1, -1}, {-1, -1}};  // x, y in 1/4200 of the chart
  int reading_axis_ = 0;
  bool any_child_ = false;
  int bounds_[4] = {0, 0, 0, 0};  // least left and top, greatest right and bottom (EMU)
  Ref<_7_Nested_Hcy> corners_[kCorners];
  Ref<_XML_Text_Hcy> value_;
  Ref<_SArt_Shape_Hcy> shape_;
  Ref<_SArt_Ole_Hcy> frame_;
  Ref<_SArt_GroupShape_Hcy> group_handler_;
};

class _C_DRAWING_PARSE final : public _XML_Part_Reader {
 public:
  static Ref<_C_DRAWING_PARSE> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_C_DRAWING_PARSE>(app, err, viewer);
  }
  void Construct(_7_VIEWER* viewer, int* err);

  /// Starts on the part `rship` targets, of the viewer's current relationships; `ERR_FAILED` when
  /// the package lacks it.
  void Begin(_Rship* rship, int* err);
  /// One step: `ERR_CONTINUE` while work remains. The drawing's own relationships are current
  /// during the step and given back at its end.
  void Progress(int* err);
  void Close();
  /// The group of all anchors, with a chart anchor over their box; null without anchors.
  Ref<_DRAW_GROUP> TakeGroup() { return std::move(group_); }

 protected:
  _XML_Parse* Parser() override { return part_ ? part_->Parser() : nullptr; }
  _XML_Prog_Hcy* Parse_Root(_XML_Element_Tag* tag, int* err) override;

 private:
  friend class _CDr_Drawing_Hcy;
  void Add_AnchorShape(_DRAW_GROUP* anchor, int* err);
  void Create_Anchor(int* err);

  _7_VIEWER* viewer_ = nullptr;
  Ref<_XML_Rship_Parse> part_;
  Ref<_XML_Prog_Hcy> root_;
  Ref<_DRAW_GROUP> group_;
  bool reading_ = false;
};

}  // namespace zq
