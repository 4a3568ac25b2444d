/*
 * Draws shapes and groups in short stages, so that a page can be drawn across many calls. `DoDraw`
 * answers the node to run next: the step itself while work is left, a chart, metafile or child
 * group node in between, and the parent once the step has finished and released itself. The stages
 * of a shape are in `ShapeRun::Step`, which keeps its place in `stage`; the shape step drives one
 * run, and the group step reuses its run for one shape child after another.
 */
#include "drawing/paint/draw_steps.h"

#include <algorithm>

#include "drawing/style/fill_style.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/device/dc.h"

namespace zq {

// The search starts at the parent, so a page drawer passed as `node` does not find itself.
_SHAPE_PAGE_Hcy* _SHAPE_PAGE_Hcy::Find(_DRAW_Hcy* node) {
  // Drawing trees are a few levels deep; a longer walk is a damaged tree.
  constexpr int kMaxWalk = 256;
  int walked = 0;
  for (_DRAW_Hcy* n = node ? node->Parent() : nullptr; n && walked < kMaxWalk; n = n->Parent(), ++walked)
    if (n->ClassType() == kClassType) return static_cast<_SHAPE_PAGE_Hcy*>(n);
  return nullptr;
}

// Without a link, a link target or a page drawer above, nothing is registered and the status stays
// OK. The area comes from the object's box, not from its placed corners.
void RegisterShapeLink(_DRAW_BASE* object, _DRAW_Hcy* step, _MS_VIEWER* viewer, int x, int y, int* err) {
  *err = ERR_OK;
  _MS_Hyperlink* link = viewer->ShapeHyperlink(object);
  if (!link || link->Kind() == HLINK_TARGET_NONE) return;
  _SHAPE_PAGE_Hcy* page = _SHAPE_PAGE_Hcy::Find(step);
  if (!page) return;
  // Added in 64 bits because origin and box can both be large: 2147483000 + 1000 would overflow an
  // int.
  const int left = ClampToInt(int64_t{x} + object->x), top = ClampToInt(int64_t{y} + object->y);
  // Pages are drawn by several renderers at once.
  Lock lock(viewer->DrawingMutex());
  page->AddShapeLink(link, left, top, ClampToInt(int64_t{left} + object->width),
                     ClampToInt(int64_t{top} + object->height), err);
}

namespace {

bool IsWordViewer(_MS_VIEWER* viewer) {
  const int type = viewer->ViewerType();
  return type == VIEWER_TYPE_DOC || type == VIEWER_TYPE_DOCX;
}

// Statuses of the device and the styles end the shape; a shortage of memory goes up.
void EndShape(ShapeRun& run, int* err) {
  // Set even when the status is passed up, so another call does not repeat the failed drawing.
  run.stage = ShapeRun::kDone;
  if (!ShortOfMemory(*err)) *err = ERR_OK;
}

}  // namespace

// A null answer does not mean the shape is finished: the caller must look at `stage` and call
// again until it is `kDone`.
Owned<_DRAW_Hcy> ShapeRun::Step(_DRAW_Hcy* step, _MS_VIEWER* viewer, _DC* dc, int* counter, int* err) {
  *err = ERR_OK;
  _DRAW_ITEM* it = item;
  switch (stage) {
    case kStart: {
      RegisterShapeLink(it, step, viewer, x, y, err);
      if (*err) {
        stage = kDone;
        return nullptr;
      }
      // Both sides must be zero to skip the shape; a horizontal or vertical line has one zero side
      // and is still drawn.
      if (it->IsHidden() || (it->width == 0 && it->height == 0) ||
          (it->IsEmbedDrawing() && !viewer->IsPrintView())) {
        stage = kDone;
        return nullptr;
      }
      if (it->ShapeType() == SHAPE_TYPE_HOST_CONTROL && chart && chart->IsDrawable()) {
        Owned<_DRAW_Hcy> node =
            chart->NewDrawNode(viewer, ClampToInt(int64_t{x} + it->x), ClampToInt(int64_t{y} + it->y),
                               it->width, it->height, err);
        if (!*err) {
          stage = kDone;
          return node;
        }
        // The stage stays `kStart`, so a later call tries the chart again.
        if (*err == ERR_NO_MEMORY) return nullptr;
        // A chart without a drawer costs its own frame only, never the page.
        *err = ERR_OK;
      }
      stage = kVisible;
      return nullptr;
    }
    case kVisible: {
      // Text larger than the box counts as visible too, spread evenly on both sides. A box at 50
      // with width 100 and text 160 wide is tested from 50 - 30 = 20 to 180.
      const int w = std::max(it->width, it->content_width), h = std::max(it->height, it->content_height);
      const int left =
          ClampToInt((origin_is_box ? int64_t{x} : int64_t{x} + it->x) - (int64_t{w} - it->width) / 2);
      const int top =
          ClampToInt((origin_is_box ? int64_t{y} : int64_t{y} + it->y) - (int64_t{h} - it->height) / 2);
      stage = dc->TestClip(left, top, w, h) ? kFrame : kDone;
      return nullptr;
    }
    case kFrame: {
      if (it->ShapeType() == SHAPE_TYPE_HOST_CONTROL && chart) {
        // A chart that cannot be drawn shows its frame. A control with no chart (a check box, a
        // filter button) is drawn as the plain shape its styles make, which may be nothing.
        if (_PATH* path = it->FillPath()) {
          dc->EmptyBlipPalette();
          dc->DrawFill(path, x, y, err, 1);
          *counter += dc->DrawCost();
        }
        EndShape(*this, err);
        return nullptr;
      }
      // The corners are offsets from the origin and describe the turned shape, which the upright
      // box cannot.
      const int* c = it->corners;
      auto at = [](int origin, int offset) { return ClampToInt(int64_t{origin} + offset); };
      dc->SetDrawXYHint(at(x, c[0]), at(y, c[1]), at(x, c[2]), at(y, c[3]), at(x, c[4]), at(y, c[5]));
      // Geometric text takes the place of the fill, text and line stages.
      if (it->IsGeoText()) {
        if (DrawShapeGeoText(it, dc, viewer, x, y, err)) *counter += dc->DrawCost();
        EndShape(*this, err);
        return nullptr;
      }
      stage = kFill;
      return nullptr;
    }
    case kFill: {
      const bool emf = ShapeIsEMF(it, viewer);
      if (DrawShapeFill(it, dc, viewer, x, y, err)) *counter += dc->DrawCost();
      if (*err) {
        EndShape(*this, err);
        return nullptr;
      }
      // Moved on before the metafile is tried, so that the plain return below leads to text and
      // line.
      stage = kTextAndLine;
      if (!emf) return nullptr;
      _DRAW_Hcy* raw = it->FillStyle()->Create_EMFDrawer(
          ClampToInt(int64_t{x} + it->x), ClampToInt(int64_t{y} + it->y), it->width, it->height, viewer, err);
      // Owned from here on, so the error returns below let the drawer go.
      Owned<_DRAW_Hcy> node(raw);
      if (*err) {
        EndShape(*this, err);
        return nullptr;
      }
      if (!node) return nullptr;  // no metafile to play: the text and the line still come
      // The clip has to outlast this call, since the metafile plays in later ones; its handle
      // waits in `clip`.
      clip = dc->InsertClipPath(x, y, it->FillPath(), 0, err);
      if (*err) {
        EndShape(*this, err);
        return nullptr;
      }
      stage = kAfterMetafile;
      return node;
    }
    case kAfterMetafile:
      // Released before the text and line, which must not be cut off at the fill path.
      dc->ReleaseClip(clip);
      stage = kTextAndLine;
      return nullptr;
    case kTextAndLine:
      // Text comes before the line, and an error in the text leaves the line out.
      DrawShapeText(it, step, dc, viewer, x, y, err);
      if (!*err && DrawShapeLine(it, dc, viewer, x, y, err)) *counter += dc->DrawCost();
      *counter += 1;
      dc->SetClientXYHint();
      EndShape(*this, err);
      return nullptr;
    default:
      stage = kDone;
      return nullptr;
  }
}

// ---- The shape step -------------------------------------------------------------------------

Owned<_DRAW_Hcy> _DRAW_ITEM_Hcy::New(void* app, _MS_VIEWER* viewer, _DRAW_BASE* object, int x, int y,
                                     int* err) {
  *err = ERR_OK;
  if (!object || !viewer) return Fail(err, ERR_FAILED, Owned<_DRAW_Hcy>());
  if (object->IsGroup())
    return _DRAW_GROUP_Hcy::New(app, viewer, static_cast<_DRAW_GROUP*>(object), x, y, err);
  if (object->Drawtype() != DRAW_TYPE_ITEM) return Fail(err, ERR_FAILED, Owned<_DRAW_Hcy>());
  Owned<_DRAW_ITEM_Hcy> step = Make<_DRAW_ITEM_Hcy>(app, err);
  if (!step) return nullptr;
  step->viewer_ = viewer;
  step->run_.item = static_cast<_DRAW_ITEM*>(object);
  step->run_.x = x;
  step->run_.y = y;
  // Runs started by a group keep this false, so their visibility test adds the child's own box
  // position.
  step->run_.origin_is_box = IsWordViewer(viewer);
  return step;
}

_DRAW_Hcy* _DRAW_ITEM_Hcy::DoDraw(_DC* dc, int* counter, int* err) {
  if (run_.stage == ShapeRun::kStart) run_.chart = Chart(run_.item);
  Owned<_DRAW_Hcy> node = run_.Step(this, viewer_, dc, counter, err);
  if (*err) return this;
  if (node) {
    // The metafile node gets this step as parent, so control can come back here to release the
    // clip.
    if (run_.stage == ShapeRun::kAfterMetafile) {
      node->SetParent(this);
      return node.release();
    }
    // A chart replaces the shape.
    node->SetParent(Parent());
    _DRAW_Hcy* chart = node.release();
    Release();
    return chart;
  }
  if (run_.stage != ShapeRun::kDone) return this;
  // Read before `Release`, after which this step may no longer exist.
  _DRAW_Hcy* parent = Parent();
  Release();
  return parent;
}

// ---- The group step -------------------------------------------------------------------------

Owned<_DRAW_GROUP_Hcy> _DRAW_GROUP_Hcy::New(void* app, _MS_VIEWER* viewer, _DRAW_GROUP* group, int x, int y,
                                            int* err) {
  Owned<_DRAW_GROUP_Hcy> step = Make<_DRAW_GROUP_Hcy>(app, err);
  if (!step) return step;
  step->viewer_ = viewer;
  step->group_ = group;
  step->x_ = x;
  step->y_ = y;
  return step;
}

// A call either runs one stage of the current shape child or picks the next child.
_DRAW_Hcy* _DRAW_GROUP_Hcy::DoDraw(_DC* dc, int* counter, int* err) {
  *err = ERR_OK;
  if (in_child_) {
    Owned<_DRAW_Hcy> node = run_.Step(this, viewer_, dc, counter, err);
    // Cleared before the status is checked: a child that ended with an error is not resumed, while
    // one short of memory at its chart is.
    if (run_.stage == ShapeRun::kDone) in_child_ = false;
    if (*err) return this;
    // Unlike in the shape step, a chart node also returns here, because the group still has
    // children to draw.
    if (node) node->SetParent(this);
    return node ? node.release() : this;
  }
  // A group drawn on its own (a top-level one) tests its hidden state as a parent tests a child's.
  if (next_ == 0 && group_->IsHidden()) {
    _DRAW_Hcy* parent = Parent();
    Release();
    return parent;
  }
  _DRAW_BASE* child = group_->ChildAt(next_);
  // Past the last child. The group's own link is registered after those of its children; if that
  // fails, `next_` stays put and the next call tries again.
  if (!child) {
    RegisterShapeLink(group_, this, viewer_, x_, y_, err);
    if (*err) return this;
    _DRAW_Hcy* parent = Parent();
    Release();
    return parent;
  }
  // Advanced before the tests, so a skipped child is not looked at twice.
  ++next_;
  if (child->IsHidden() || (child->width == 0 && child->height == 0)) return this;
  if (child->IsGroup()) {
    // Virtual, so a derived step can keep its own `Chart` lookup in nested groups. The origin is
    // passed on unchanged.
    Owned<_DRAW_GROUP_Hcy> node = Create_Child(static_cast<_DRAW_GROUP*>(child), err);
    if (*err || !node) return this;
    node->SetParent(this);
    return node.release();
  }
  if (child->Drawtype() != DRAW_TYPE_ITEM) return this;
  // A fresh run clears the stage and clip handle left by the previous child.
  run_ = ShapeRun();
  run_.item = static_cast<_DRAW_ITEM*>(child);
  run_.chart = Chart(run_.item);
  run_.x = x_;
  run_.y = y_;
  in_child_ = true;
  return this;
}

}  // namespace zq
