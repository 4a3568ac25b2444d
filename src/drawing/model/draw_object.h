// The one model of shapes that every Office family shares: `_DRAW_BASE` (any drawing object),
// `_DRAW_ITEM` (one shape) and `_DRAW_GROUP` (an ordered list of child objects).
//
// Readers create the objects, give them styles and a box, link them into groups and register
// the top-level ones with the viewer. While reading, a box is in the reader's units and a
// group's box is its child coordinate space; the host then places each top-level object in
// document units (`MapRectBound`), which builds the shape outlines. Placement only writes the
// placed box, the corners and the paths: it reads the unplaced frame, so it can be repeated.
//
// Groups nest at most `limits::kGroupDepth` deep; `LinkObject` refuses anything deeper, so every
// walk over a tree is bounded.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/containers/hash_list.h"
#include "base/objects/object.h"
#include "drawing/model/shape_type.h"
#include "drawing/presets/path_maker.h"
#include "drawing/style/shape_styles.h"
#include "framework/jobs/draw_progress.h"
#include "framework/viewer/styles.h"
#include "graphics/geometry/path.h"
#include "graphics/image/image.h"

namespace zq {

class _VIEWER;
class _DOC_READER;
class _MS_CALLOUT_STYLE;
class _MS_SHADOW_STYLE;
class _DRAW_GROUP;

/// The rectangle a chart file gives its chart, in points.
struct ChartBox {
  double x = 0, y = 0, width = 0, height = 0;
};

/// The chart of a chart frame (shape type 201), as the drawing layer sees it; the chart layer
/// implements it.
class _DRAW_CHART : public _REF_CLASS {
 public:
  /// The number of the chart among its sheet's charts; readers renumber charts they move.
  virtual int ChartId() const { return -1; }
  virtual void SetChartId(int) {}
  virtual bool IsDrawable() { return false; }
  virtual ChartBox Box() const { return {}; }
  /// A drawing node that draws the chart into the box (document units) with a black chart-area
  /// outline; null with a status.
  virtual Owned<_DRAW_Hcy> NewDrawNode(_VIEWER* viewer, int x, int y, int w, int h, int* err) {
    *err = ERR_FAILED;
    return nullptr;
  }
  /// The same for a chart sheet, whose chart fills the printable area without an outline.
  virtual Owned<_DRAW_Hcy> NewSheetDrawNode(_VIEWER* viewer, int x, int y, int w, int h, int* err) {
    return NewDrawNode(viewer, x, y, w, h, err);
  }
};

/// A rectangle in the child coordinate space of a group.
class _ChildAnchor final : public _BASE_CLASS {
 public:
  /// The rectangle of two corners in any order.
  static Owned<_ChildAnchor> New(void* app, int x1, int y1, int x2, int y2, int* err);
  int x = 0, y = 0, width = 0, height = 0;
};

class _DRAW_BASE : public _ID_HASH_ITEM {
 public:
  virtual int Drawtype() const { return DRAW_TYPE_BASE; }
  bool IsGroup() const { return Drawtype() == DRAW_TYPE_GROUP; }
  virtual int ShapeType() const { return 0; }
  virtual void SetShapeType(int) {}
  /// Queues the pictures and text boxes the object needs with the reader.
  virtual void AddImageLoaderTo(_DOC_READER*, int* err) { *err = ERR_OK; }
  virtual void SetClientTextbox(_CLIENT_TEXTBOX*) {}
  virtual void SettHostControlID(int) {}
  /// The object carries a picture of its host (picture index 1 of its fill means it).
  virtual void SetHasEmbedImage(char on) { has_embed_image = on; }
  /// True when nothing of the object would be drawn.
  virtual bool IsEmptyDrawing(_VIEWER*) { return true; }
  /// A deep copy with its own transform; status 1 for a bare object.
  virtual Ref<_DRAW_BASE> Clone(int* err) const { return Fail(err, ERR_FAILED, Ref<_DRAW_BASE>()); }
  /// Child anchors to boxes relative to (ox, oy), as the reading of a group needs.
  virtual void RePositionChildAnchor(int level, int ox, int oy);
  /// The same, scaled by factors in thousandths.
  virtual void RePositionChildAnchor(int level, int ox, int oy, int fx, int fy);
  /// Places the object at x, y, w, h (document units) under `parent` (null at top level).
  virtual void MapRectBound(_VIEWER* viewer, _TRANSFORM_STYLE* parent, int x, int y, int w, int h, int* err,
                            int dropGeometry) = 0;

  /// Box and frame from two corners in any order.
  void SetRectBound(int x1, int y1, int x2, int y2);
  /// Box and frame at once (readers that know the rectangle).
  void SetFrame(int x, int y, int w, int h);
  void SetShapePrty(int shape_id, int flag_word) {
    id = shape_id;
    shape_flags = flag_word;
  }
  bool ShapeFlag(int bits) const { return (shape_flags & bits) != 0; }
  /// The rotation in whole degrees 0-359.
  int Rotate() const;
  void getCenter(int* cx, int* cy) const {
    *cx = x + width / 2;
    *cy = y + height / 2;
  }
  /// The three placed corners: origin, end of the x edge, end of the y edge.
  bool getRectBound(int* x0, int* y0, int* x1, int* y1, int* x2, int* y2) const;
  /// Hidden by its reader or by the hidden bit of its group-shape style.
  bool IsHidden() const;
  _DRAW_GROUP* Parent() const { return parent_; }
  /// Levels of groups below this object (0 for a shape).
  int NestingBelow() const { return below_; }

  void SetClientAnchor(_CLIENT_ANCHOR* anchor) { client_anchor_ = Ref<_CLIENT_ANCHOR>(anchor); }
  void SetTransformStyle(_MS_TRANSFORM_STYLE* style) { transform_ = Ref<_MS_TRANSFORM_STYLE>(style); }
  void SetShapeStyle(_SHAPE_STYLE* style) { shape_style_ = Ref<_SHAPE_STYLE>(style); }
  void SetGroupShapeStyle(_MS_GROUPSHAPE_STYLE* style) { group_style_ = Ref<_MS_GROUPSHAPE_STYLE>(style); }
  void SetClientData(_CLIENT_DATA* data) { client_data_ = Ref<_CLIENT_DATA>(data); }
  /// Marks the object as carrying a picture of its host and, once `image` is given, keeps it
  /// (the first one stays). Drawings of several pages at once hand it over: this and
  /// `GivenPicture` take a small lock of their own.
  void GiveEmbedImage(_Image* image);
  void SetChildAnchor(Owned<_ChildAnchor> anchor) { child_anchor_ = std::move(anchor); }

  _CLIENT_ANCHOR* ClientAnchor() const { return client_anchor_.get(); }
  _MS_TRANSFORM_STYLE* TransformStyle() const { return transform_.get(); }
  _SHAPE_STYLE* ShapeStyle() const { return shape_style_.get(); }
  _MS_GROUPSHAPE_STYLE* GroupShapeStyle() const { return group_style_.get(); }
  _CLIENT_DATA* ClientData() const { return client_data_.get(); }
  /// The host's picture to show in the fill: set when the object carries one and it was given.
  Ref<_Image> GivenPicture() const;
  _ChildAnchor* ChildAnchor() const { return child_anchor_.get(); }
  /// The object's own hyperlink (set by hosts that keep links elsewhere, such as slides), else the
  /// group-shape style's.
  _MS_Hyperlink* Hyperlink() const;
  void SetHyperlink(_MS_Hyperlink* link) { link_ = Ref<_MS_Hyperlink>(link); }

  // The box: reading units while reading, document units once placed.
  int x = 0, y = 0, width = 0, height = 0;
  // The unplaced box in the parent's child space (a group's: its child space), which placement
  // reads and never writes.
  int frame_x = 0, frame_y = 0, frame_width = 0, frame_height = 0;
  // The box as first given to `SetRectBound`.
  int source_x = 0, source_y = 0, source_width = 0, source_height = 0;
  int shape_flags = 0;
  int order = -1;          // order of the finished top-level objects, 0, 1, 2, ...
  int first_textbox = -1;  // smallest text-box index of the object and its descendants
  char is_child = 0;
  char hidden = 0;
  char has_embed_image = 0;

 protected:
  void CopyFrom(const _DRAW_BASE& source, int* err);
  /// The transform for placement: the own one, made on first use.
  _MS_TRANSFORM_STYLE* PlacementTransform(int* err);
  /// Steps 2 and 3 of placement: the turned box and the transform's part of it.
  void PrepareTransform(_VIEWER* viewer, _TRANSFORM_STYLE* parent, int* x, int* y, int* w, int* h, int* err);
  void SetBoxAll(int nx, int ny, int nw, int nh) {
    x = frame_x = nx;
    y = frame_y = ny;
    width = frame_width = nw;
    height = frame_height = nh;
  }

 private:
  friend class _DRAW_GROUP;
  Owned<_ChildAnchor> child_anchor_;
  Ref<_CLIENT_ANCHOR> client_anchor_;
  Ref<_MS_TRANSFORM_STYLE> transform_;
  Ref<_SHAPE_STYLE> shape_style_;
  Ref<_MS_GROUPSHAPE_STYLE> group_style_;
  Ref<_CLIENT_DATA> client_data_;
  Ref<_Image> embed_image_;
  Ref<_MS_Hyperlink> link_;
  _DRAW_GROUP* parent_ = nullptr;  // borrowed: the group holds this object
  int below_ = 0;
};

/// One shape.
class _DRAW_ITEM final : public _DRAW_BASE {
 public:
  static Ref<_DRAW_ITEM> New(void* app, int* err) { return Make<_DRAW_ITEM>(app, err); }
  _DRAW_ITEM();
  ~_DRAW_ITEM() override;

  int Drawtype() const override { return DRAW_TYPE_ITEM; }
  int ShapeType() const override { return shape_type; }
  void SetShapeType(int type) override { shape_type = type; }
  void AddImageLoaderTo(_DOC_READER* reader, int* err) override;
  void SetClientTextbox(_CLIENT_TEXTBOX* box) override { textbox_ = Ref<_CLIENT_TEXTBOX>(box); }
  void SettHostControlID(int control) override { host_control_id = control; }
  bool IsEmptyDrawing(_VIEWER* viewer) override;
  Ref<_DRAW_BASE> Clone(int* err) const override;
  void MapRectBound(_VIEWER* viewer, _TRANSFORM_STYLE* parent, int x, int y, int w, int h, int* err,
                    int dropGeometry) override;

  /// Builds the outline paths for the placed transform (the preset, else `SetDefaultPath`).
  void MakePath(int dropGeometry, int* err);
  /// The custom outline, or the line or rectangle of shapes without a preset.
  void SetDefaultPath(int* err);
  /// The same path as a new one, without storing it, and the mode it belongs to (drawing uses it).
  Ref<_PATH> BuildDefaultPath(int* mode, int* err) const;
  /// Copies the placed corners from the transform.
  void SetXY();
  /// Grows the box to fit laid-out text (auto-fit shapes).
  void NeedContentTextSize(int textWidth, int textHeight);

  bool IsConnector() const { return IsConnectorType(shape_type); }
  bool IsGeoText() const;
  bool IsHasText() const;
  bool IsEmbedDrawing() const;
  bool HasFill(_VIEWER* viewer, _FILL_STYLE* style) const { return !_FILL_STYLE::IsNull(style, viewer); }
  /// The path to stroke: the line path, else the arrow line path.
  _PATH* Path() const;
  /// The path to fill: the fill path, else the line path, else the arrow line path.
  _PATH* FillPath() const;
  _PATH* PathOf(int mode) const { return mode >= 0 && mode < kModes ? paths_[mode].get() : nullptr; }
  void SetPathOf(int mode, _PATH* path) {
    if (mode >= 0 && mode < kModes) paths_[mode] = Ref<_PATH>(path);
  }
  void ClearPaths();

  void SetChart(_DRAW_CHART* chart) { chart_ = Ref<_DRAW_CHART>(chart); }
  void SetLineStyle(_LINE_STYLE* style) { line_ = Ref<_LINE_STYLE>(style); }
  void SetFillStyle(_FILL_STYLE* style) { fill_ = Ref<_FILL_STYLE>(style); }
  void SetTextStyle(_TEXT_STYLE* style) { text_ = Ref<_TEXT_STYLE>(style); }
  void SetShadowStyle(_MS_SHADOW_STYLE* style);
  void SetCalloutStyle(_MS_CALLOUT_STYLE* style);
  void SetGeometryStyle(_GEOMETRY_STYLE* style);

  _DRAW_CHART* Chart() const { return chart_.get(); }
  _LINE_STYLE* LineStyle() const { return line_.get(); }
  _FILL_STYLE* FillStyle() const { return fill_.get(); }
  _TEXT_STYLE* TextStyle() const { return text_.get(); }
  _MS_SHADOW_STYLE* ShadowStyle() const { return shadow_.get(); }
  _MS_CALLOUT_STYLE* CalloutStyle() const { return callout_.get(); }
  _GEOMETRY_STYLE* GeometryStyle() const { return geometry_.get(); }
  _CLIENT_TEXTBOX* ClientTextbox() const { return textbox_.get(); }

  static _TEXT_STYLE* QueryTxStyle(_DRAW_BASE* object) {
    return object && object->Drawtype() == DRAW_TYPE_ITEM ? static_cast<_DRAW_ITEM*>(object)->TextStyle()
                                                          : nullptr;
  }

  // Text rectangle in 1/10000 of the box.
  int text_left = 0, text_top = 0, text_width = 10000, text_height = 10000;
  int content_width = 0, content_height = 0;  // laid-out text, document units
  char facets_below = 0;
  int corners[6] = {0, 0, 0, 0, 0, 0};  // placed origin, end of the x edge, end of the y edge
  int host_control_id = -1;
  int shape_type = SHAPE_TYPE_UNSET;

  static constexpr int kModes = 6;

 private:
  void CopyItem(const _DRAW_ITEM& source, int* err);
  /// After a change of size: lets the outline go so that the next placement makes it anew.
  void DropOutlineForNewSize();

  Ref<_DRAW_CHART> chart_;
  Ref<_LINE_STYLE> line_;
  Ref<_FILL_STYLE> fill_;
  Ref<_TEXT_STYLE> text_;
  Ref<_MS_SHADOW_STYLE> shadow_;
  Ref<_MS_CALLOUT_STYLE> callout_;
  Ref<_GEOMETRY_STYLE> geometry_;
  Ref<_CLIENT_TEXTBOX> textbox_;
  Ref<_PATH> paths_[kModes];  // by MAKE_PATH_MODE
};

/// An ordered list of child objects, in drawing order.
class _DRAW_GROUP final : public _DRAW_BASE {
 public:
  static Ref<_DRAW_GROUP> New(void* app, int* err) { return Make<_DRAW_GROUP>(app, err); }
  void destruct() override;

  int Drawtype() const override { return DRAW_TYPE_GROUP; }
  void AddImageLoaderTo(_DOC_READER* reader, int* err) override;
  void SetHasEmbedImage(char on) override;
  bool IsEmptyDrawing(_VIEWER* viewer) override;
  Ref<_DRAW_BASE> Clone(int* err) const override;
  void RePositionChildAnchor(int level, int ox, int oy) override;
  void RePositionChildAnchor(int level, int ox, int oy, int fx, int fy) override;
  void MapRectBound(_VIEWER* viewer, _TRANSFORM_STYLE* parent, int x, int y, int w, int h, int* err,
                    int dropGeometry) override;

  /// Links `object` at the head or (atEnd) after the last child. Status 256 when the result would
  /// nest deeper than `limits::kGroupDepth`, 16 for an object that is linked already.
  void LinkObject(_DRAW_BASE* object, int atEnd, int* err);
  /// Creates a shape or a group as a child; the group holds the only reference.
  _DRAW_BASE* CreateObject(bool isGroup, int atEnd, int* err);
  void deleteChildren();
  int ChildCount() const { return children_.Size(); }
  _DRAW_BASE* ChildAt(int i) const { return i >= 0 && i < children_.Size() ? children_[i].get() : nullptr; }

  /// Places the children for a group box of w x h.
  void RePositionRect(_VIEWER* viewer, int w, int h, int* err, int dropGeometry);
  /// Moves every descendant; the group's own box stays.
  void Move(int dx, int dy);
  /// Rescales the children to a child space of w x h.
  void Sizing(int w, int h);
  /// Turns the child anchors of the whole tree into boxes (readers call it on finished groups).
  void ApplyChildAnchor(_VIEWER* viewer) { RePositionChildAnchor(0, 0, 0); }

  void SetDiagramStyle(_MS_DIAGRAM_STYLE* style) { diagram_ = Ref<_MS_DIAGRAM_STYLE>(style); }
  _MS_DIAGRAM_STYLE* DiagramStyle() const { return diagram_.get(); }

 private:
  void Unparent();
  void RaiseNesting(int below);
  Array<Ref<_DRAW_BASE>> children_;
  Ref<_MS_DIAGRAM_STYLE> diagram_;
};

}  // namespace zq
