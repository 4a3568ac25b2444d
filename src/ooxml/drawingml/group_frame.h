// What the DrawingML shape and group readers of the families share: the objects they make, the
// group shape with its place in its parent's child space and its own child space, and the
// placing of a shape read in such a space. Positions and sizes stay in EMU as the part gives
// them.
#pragma once

#include "drawing/model/draw_object.h"
#include "drawing/style/shape_styles.h"
#include "ooxml/drawingml/shape_properties.h"

namespace zq {

/// A transform for a DrawingML shape, whose flips apply before its rotation.
Ref<_MS_TRANSFORM_STYLE> NewDmlTransform(void* app, int* err);

/// A new shape with id `id`: a line of the viewer's defaults, a fill, a geometry and a DrawingML
/// transform, each still unset.
Ref<_DRAW_ITEM> NewDmlShape(void* app, _VIEWER* viewer, int id, int* err);

/// Places `object` at `t` in the child space whose origin is (`ox`, `oy`): frame, bounds, flips
/// and rotation.
void PlaceShape(_DRAW_BASE* object, const _7_Trans_Hcy& t, int ox, int oy);

/// One group being read ("wpg:grpSp", "xdr:grpSp").
class DmlGroupFrame {
 public:
  /// A new group `depth` levels below the top, in the child space at (`ox`, `oy`) of its
  /// parent, with shape id `id`.
  void Begin(void* app, int depth, int ox, int oy, int id, int* err);
  void Close() { group_.reset(); }
  _DRAW_GROUP* Group() const { return group_.get(); }
  Ref<_DRAW_GROUP> TakeGroup() { return std::move(group_); }
  int Depth() const { return depth_; }
  /// The origin of the group's child space, in which its children are read.
  int ChildX() const { return cox_; }
  int ChildY() const { return coy_; }

  /// The group's properties have been read: its place and its child space.
  void TakeProperties(const _A_ShapePrty_Hcy& props);
  /// Links a child at the end; one nested deeper than the shape model holds is left out.
  void Link(Ref<_DRAW_BASE> object, int* err);
  /// The group has ended: children placed in a child space of another size are scaled to the
  /// group's.
  void Scale();

 private:
  Ref<_DRAW_GROUP> group_;
  int depth_ = 0;
  int ox_ = 0, oy_ = 0;        // the parent's child origin
  int cox_ = 0, coy_ = 0;      // this group's child origin
  int ch_cx_ = 0, ch_cy_ = 0;  // its child extent
};

}  // namespace zq
