// The drawing steps of shapes: page drawers insert one node per top-level object into their
// drawing tree. Each `DoDraw` does one stage (chart, visibility test, fill, metafile, text and
// line) and answers the node to go on with, so pages with many shapes are drawn across slices.
//
// Drawing reads the model and never writes it: charts, paths and theme fills are resolved into
// locals, and hit areas go to the enclosing page drawer.
#pragma once

#include "drawing/model/draw_object.h"
#include "drawing/style/hyperlink.h"
#include "framework/jobs/draw_progress.h"

namespace zq {

class _MS_VIEWER;

/// A page drawer that keeps the hit areas of shape hyperlinks. Family page drawers derive from
/// it; the shape steps find the nearest one among their parents by its class type.
class _SHAPE_PAGE_Hcy : public _DRAW_Hcy {
 public:
  static constexpr int kClassType = 0x53504147;
  int ClassType() final { return kClassType; }
  /// Adds a hit area for `link` unless the page has one for it; called under the viewer's
  /// drawing mutex.
  virtual void AddShapeLink(_MS_Hyperlink* link, int left, int top, int right, int bottom, int* err) = 0;

  /// The nearest page drawer above `node`, or null.
  static _SHAPE_PAGE_Hcy* Find(_DRAW_Hcy* node);
};

/// The drawing of one shape in stages, shared by the shape step and the group step.
struct ShapeRun {
  enum Stage : int {
    kStart = 0,
    kVisible = 1,
    kFrame = 2,
    kFill = 3,
    kAfterMetafile = 4,
    kTextAndLine = 5,
    kDone = 6
  };
  _DRAW_ITEM* item = nullptr;
  _DRAW_CHART* chart = nullptr;  // resolved by the step; the model is not written while drawing
  int x = 0, y = 0;              // origin
  int stage = kStart;
  int clip = 0;
  /// The visibility test starts at the origin itself (top-level shapes of Word pages, whose
  /// origin is the shape's position).
  bool origin_is_box = false;
  /// One stage. Answers a node to run before the next stage: a chart that replaces the shape
  /// (stage then `kDone`) or a metafile clipped to the fill path (stage `kAfterMetafile`).
  Owned<_DRAW_Hcy> Step(_DRAW_Hcy* step, _MS_VIEWER* viewer, _DC* dc, int* counter, int* err);
};

/// Draws one shape at (origin + its box).
class _DRAW_ITEM_Hcy : public _DRAW_Hcy {
 public:
  /// The step for `object`: a group step for a group, status 1 for anything else but a shape.
  static Owned<_DRAW_Hcy> New(void* app, _MS_VIEWER* viewer, _DRAW_BASE* object, int x, int y, int* err);

  _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override;
  /// The chart of a chart frame; hosts that find charts elsewhere (sheets) override it.
  virtual _DRAW_CHART* Chart(_DRAW_ITEM* item) { return item->Chart(); }

 protected:
  _MS_VIEWER* viewer_ = nullptr;
  ShapeRun run_;
};

/// Draws the children of a group one after another.
class _DRAW_GROUP_Hcy : public _DRAW_Hcy {
 public:
  static Owned<_DRAW_GROUP_Hcy> New(void* app, _MS_VIEWER* viewer, _DRAW_GROUP* group, int x, int y,
                                    int* err);

  _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override;
  virtual _DRAW_CHART* Chart(_DRAW_ITEM* item) { return item->Chart(); }
  /// The step of a child group, of the same class.
  virtual Owned<_DRAW_GROUP_Hcy> Create_Child(_DRAW_GROUP* group, int* err) {
    return New(app(), viewer_, group, x_, y_, err);
  }

 protected:
  _MS_VIEWER* viewer_ = nullptr;
  _DRAW_GROUP* group_ = nullptr;  // borrowed: the model outlives the drawing
  int x_ = 0, y_ = 0;
  int next_ = 0;
  bool in_child_ = false;
  ShapeRun run_;
};

// The drawing operations of a shape at (x, y); each answers whether it drew.
bool DrawShapeFill(_DRAW_ITEM* item, _DC* dc, _MS_VIEWER* viewer, int x, int y, int* err);
bool DrawShapeLine(_DRAW_ITEM* item, _DC* dc, _MS_VIEWER* viewer, int x, int y, int* err);
bool DrawShapeText(_DRAW_ITEM* item, _DRAW_Hcy* step, _DC* dc, _MS_VIEWER* viewer, int x, int y, int* err);
bool DrawShapeGeoText(_DRAW_ITEM* item, _DC* dc, _MS_VIEWER* viewer, int x, int y, int* err);
bool ShapeIsEMF(_DRAW_ITEM* item, _MS_VIEWER* viewer);
/// Registers the hit area of `object`'s hyperlink with the page drawer above `step`.
void RegisterShapeLink(_DRAW_BASE* object, _DRAW_Hcy* step, _MS_VIEWER* viewer, int x, int y, int* err);

}  // namespace zq
