// Drawing of the HWP drawing objects: lines, rectangles, ellipses, arcs, polygons, curves,
// connectors, text art, pictures, OLE objects and groups.
//
// Every outline is built in the object's own coordinates (1/7200 inch divided by 12, that is
// document units), mapped through the object's placement matrix and drawn at the drawer's position.
// A shape is drawn whole in one step; a group draws one child per step. Everything a drawing needs
// besides the model lives in its nodes, so that pages can be drawn on several threads at once.
#pragma once

#include "framework/jobs/draw_progress.h"
#include "hwp/model/drawing.h"

namespace zq {

class _DC;
class _PATH;
class _VIEWER;

/// Where a shape's text box is drawn, in document units on the page.
struct HwpTextBoxFrame {
  int x = 0, y = 0;           // top-left corner of the text area (inside the margins)
  int width = 0, height = 0;  // the text area
  int valign = 0;             // 0 top, 1 centre, 2 bottom
};

/// What shape drawing needs from the viewer it draws for. The page drawer fills it in.
class HwpShapeHost {
 public:
  /// The viewer: its picture registry, colour settings and font engine.
  virtual _VIEWER* Viewer() const = 0;
  /// A node that draws the paragraphs of `box` into `frame`; null with status 0 when there is
  /// nothing to draw. The shape drawer runs it before its own next step.
  virtual _DRAW_Hcy* TextBoxDrawer(_HWP_PARA_LISTS* box, const HwpTextBoxFrame& frame, int* err) = 0;

 protected:
  ~HwpShapeHost() = default;
};

/// Draws one drawing object (and, for a group, its children one per step) with its origin at a
/// page position. The creator sets the position and the parent; when the node is done it frees
/// itself and answers its parent.
class _HWP_Shape_Drawer final : public _DRAW_Hcy {
 public:
  /// `item` is borrowed and must outlive the node (the model outlives every drawing); `host`
  /// likewise.
  static Owned<_HWP_Shape_Drawer> New(void* app, HwpShapeHost* host, const _HWP_DRAWING_ITEM* item, int x,
                                      int y, int* err) {
    return Make<_HWP_Shape_Drawer>(app, err, host, item, x, y);
  }
  void Construct(HwpShapeHost* host, const _HWP_DRAWING_ITEM* item, int x, int y, int* err);

  _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override;

  /// Draws one object whole at (x, y): its fill, its outline, its picture. A group's children
  /// and text boxes are not drawn by this call (the node does them in later steps). Text art uses
  /// the device's font engine, else the viewer's, whose font mutex the caller holds.
  /// `box_width` and `box_height`, when positive, are the whole object's size (document units),
  /// which an OLE object takes for its frame.
  static void DrawItem(_DC* dc, _VIEWER* viewer, const _HWP_DRAWING_ITEM* item, int x, int y, int* err,
                       int box_width = 0, int box_height = 0);
  /// The size of the object the node draws whole (its control's box, document units).
  void SetObjectBox(int width, int height) { box_width_ = width, box_height_ = height; }

 private:
  enum Step { kItem, kTextBox, kChildren, kDone, kFailed };

  HwpShapeHost* host_ = nullptr;
  const _HWP_DRAWING_ITEM* item_ = nullptr;
  const _HWP_DRAWING_ITEM* child_ = nullptr;  // the group's next child to draw
  int x_ = 0, y_ = 0;
  int box_width_ = 0, box_height_ = 0;
  Step step_ = kItem;
};

/// The box a shape's text stands in, relative to its object's origin (document units): its placed
/// outline's bounds, which follow the group's scaling where the shape's own size does not. False
/// for an item without an outline.
bool HwpShapeTextBox(const _HWP_DRAWING_ITEM* item, int* x, int* y, int* width, int* height);

/// The outline of a shape in its own coordinates (document units), before the placement matrix:
/// the fill variant closes open arcs through their centre. Lines, text art, pictures and OLE
/// objects give their frame; an unknown kind gives nothing (status 0).
void HwpShapeOutline(const _HWP_DRAWING_ITEM* item, bool fill, _PATH* path, int* err);

/// Maps every coordinate point of `path` through `m`, truncating toward zero; values beyond the
/// int range are clamped.
void HwpTransformPath(const HwpMatrix& m, _PATH* path);

}  // namespace zq
