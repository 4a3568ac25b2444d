/*
 * Keeps a tree of drawn objects, shapes and the groups that own them, and takes each from its
 * anchor to its placed box. RePositionChildAnchor turns anchors into frames relative to the
 * parent. MapRectBound then fills a transform chained to the parent's, makes a shape's outline
 * from it and writes the mapped box to x, y, width and height. Placement leaves the frame fields
 * as they were, so it can be repeated from them while a shape still has its geometry. Clones share
 * styles and paths but get their own transform and children.
 */
#include "drawing/model/draw_object.h"

#include <algorithm>
#include <utility>

#include "base/limits.h"
#include "base/platform/mutex.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/text_style.h"
#include "framework/reader/doc_reader.h"
#include "framework/viewer/viewer.h"

namespace zq {
namespace {

/// Guards the host pictures of every object: they are handed over by drawings, seldom and briefly.
Mutex& EmbedImageMutex() {
  // A function's static is made on first use, so no other static object can meet the mutex before
  // it exists.
  static Mutex mutex;
  return mutex;
}

}  // namespace

// The two corners may come in any order: (300, 50) and (100, 90) give x 100, y 50, width 200 and
// height 40. The differences are taken in 64 bits because x2 - x1 can leave the range of int.
Owned<_ChildAnchor> _ChildAnchor::New(void* app, int x1, int y1, int x2, int y2, int* err) {
  Owned<_ChildAnchor> anchor = Make<_ChildAnchor>(app, err);
  if (!anchor) return anchor;
  anchor->x = std::min(x1, x2);
  anchor->y = std::min(y1, y2);
  anchor->width = ClampToInt(std::abs(int64_t{x2} - x1));
  anchor->height = ClampToInt(std::abs(int64_t{y2} - y1));
  return anchor;
}

// ---- Any object -----------------------------------------------------------------------------

_MS_Hyperlink* _DRAW_BASE::Hyperlink() const {
  // The object's own link wins over the one in its group style. The pointer is borrowed from the
  // object.
  if (link_) return link_.get();
  return group_style_ ? group_style_->Hyperlink() : nullptr;
}

void _DRAW_BASE::SetRectBound(int x1, int y1, int x2, int y2) {
  SetBoxAll(std::min(x1, x2), std::min(y1, y2), ClampToInt(std::abs(int64_t{x2} - x1)),
            ClampToInt(std::abs(int64_t{y2} - y1)));
  // The source box is taken from the box just set, so its corners are already in order. SetFrame
  // leaves the source box alone.
  source_x = x, source_y = y, source_width = width, source_height = height;
}

void _DRAW_BASE::SetFrame(int nx, int ny, int nw, int nh) { SetBoxAll(nx, ny, nw, nh); }

// The remainder of a negative number is negative in C++, hence the second step: -90 gives -90,
// then 270, and 720 gives 0. The result lies in 0 to 359.
int _DRAW_BASE::Rotate() const { return transform_ ? ((transform_->rotation % 360) + 360) % 360 : 0; }

bool _DRAW_BASE::getRectBound(int* x0, int* y0, int* x1, int* y1, int* x2, int* y2) const {
  // Before the first placement there are no corners: the outputs are zeroed, and SetXY relies on
  // that since it ignores the result.
  if (!transform_) {
    *x0 = *y0 = *x1 = *y1 = *x2 = *y2 = 0;
    return false;
  }
  // The transform keeps the origin, the end of the y edge (second point) and of the x edge
  // (fourth point) of the placed box.
  *x0 = transform_->x1, *y0 = transform_->y1;
  *x1 = transform_->x4, *y1 = transform_->y4;
  *x2 = transform_->x2, *y2 = transform_->y2;
  return true;
}

bool _DRAW_BASE::IsHidden() const { return hidden || (group_style_ && group_style_->IsHidden()); }

// Makes the box relative to the parent's origin (ox, oy): an anchor at x 500 under an origin of
// 300 gives 200. The anchor is used up by this, so a further call shifts the frame instead.
void _DRAW_BASE::RePositionChildAnchor(int level, int ox, int oy) {
  if (child_anchor_) {
    SetBoxAll(ClampToInt(int64_t{child_anchor_->x} - ox), ClampToInt(int64_t{child_anchor_->y} - oy),
              child_anchor_->width, child_anchor_->height);
    child_anchor_.reset();
  } else {
    SetBoxAll(ClampToInt(int64_t{frame_x} - ox), ClampToInt(int64_t{frame_y} - oy), frame_width,
              frame_height);
  }
}

namespace {
// The factor counts thousandths, so 400 with a factor of 1500 gives 600. The product is made in 64
// bits before the division, which drops the fraction.
int Scaled(int64_t value, int factor) { return ClampToInt(value * factor / 1000); }
}  // namespace

// Like the form above, but the distance from the origin and the size are also scaled: x 500,
// origin 300 and factor 2000 give 400. An object without an anchor keeps its box.
void _DRAW_BASE::RePositionChildAnchor(int level, int ox, int oy, int fx, int fy) {
  if (!child_anchor_) return;
  SetBoxAll(Scaled(int64_t{child_anchor_->x} - ox, fx), Scaled(int64_t{child_anchor_->y} - oy, fy),
            Scaled(child_anchor_->width, fx), Scaled(child_anchor_->height, fy));
  child_anchor_.reset();
}

// The parent link and the nesting depth are not copied, so a copy belongs to no group until
// LinkObject takes it. A pending child anchor is dropped too: the copy has just the frame. After
// an error the copy is incomplete and the Clone methods discard it.
void _DRAW_BASE::CopyFrom(const _DRAW_BASE& source, int* err) {
  *err = ERR_OK;
  child_anchor_.reset();
  client_anchor_ = source.client_anchor_;
  // Placement writes into the transform: the copy gets its own.
  transform_.reset();
  if (source.transform_) {
    transform_ = source.transform_->Clone(err);
    if (*err) return;
  }
  shape_style_ = source.shape_style_;
  group_style_ = source.group_style_;
  client_data_ = source.client_data_;
  {
    // The picture and its flag are read under one lock, as GiveEmbedImage may be changing the pair
    // for the source.
    Lock hold(EmbedImageMutex());
    embed_image_ = source.embed_image_;
    has_embed_image = source.has_embed_image;
  }
  link_ = source.link_;
  id = source.id;
  x = source.x, y = source.y, width = source.width, height = source.height;
  frame_x = source.frame_x, frame_y = source.frame_y;
  frame_width = source.frame_width, frame_height = source.frame_height;
  source_x = source.source_x, source_y = source.source_y;
  source_width = source.source_width, source_height = source.source_height;
  shape_flags = source.shape_flags;
  order = source.order;
  first_textbox = source.first_textbox;
  hidden = source.hidden;
}

// The first picture given is kept and later ones are ignored. A null picture still raises the
// flag, which for a group reaches its children as well.
void _DRAW_BASE::GiveEmbedImage(_Image* image) {
  Lock hold(EmbedImageMutex());
  if (!has_embed_image) SetHasEmbedImage(1);
  if (image && !embed_image_) embed_image_ = Ref<_Image>(image);
}

Ref<_Image> _DRAW_BASE::GivenPicture() const {
  Lock hold(EmbedImageMutex());
  // The reference is copied while the lock is held, so the caller's picture stays alive whatever
  // happens to the member later. With the flag off, a stored picture is not handed out.
  return has_embed_image ? embed_image_ : Ref<_Image>();
}

// Made on first need and then reused by later placements. The object owns it.
_MS_TRANSFORM_STYLE* _DRAW_BASE::PlacementTransform(int* err) {
  *err = ERR_OK;
  if (!transform_) transform_ = _MS_TRANSFORM_STYLE::New(app(), err);
  return transform_.get();
}

void _DRAW_BASE::PrepareTransform(_VIEWER* viewer, _TRANSFORM_STYLE* parent, int* px, int* py, int* pw,
                                  int* ph, int* err) {
  // This has to come before Rotate, which reads the angle from the transform and gives 0 without
  // one.
  _MS_TRANSFORM_STYLE* t = PlacementTransform(err);
  if (*err) return;
  const int angle = Rotate();
  if (viewer && viewer->RotatedShapeToggle() &&
      ((angle >= 45 && angle < 135) || (angle >= 225 && angle < 315))) {
    // Near a quarter turn the box is given with its sides exchanged about the same centre. A 200 x
    // 50 box at (100, 100) becomes 50 x 200 at (175, 25), with the centre still at (200, 125).
    // Angles of 45 to 134 and 225 to 314 count as such a turn.
    const int w = *pw, h = *ph;
    *px = ClampToInt(int64_t{*px} + w / 2 - h / 2);
    *py = ClampToInt(int64_t{*py} + h / 2 - w / 2);
    *pw = h;
    *ph = w;
  }
  // The chain runs from the object up to its outermost group, which has nesting 0. A shape in a
  // group inside that group has nesting 2.
  t->nesting = parent ? parent->nesting + 1 : 0;
  t->next = parent;
  t->left = *px, t->top = *py, t->width = *pw, t->height = *ph;
  t->SetFlipH(ShapeFlag(SHAPE_FLAG_FLIP_H));
  t->SetFlipV(ShapeFlag(SHAPE_FLAG_FLIP_V));
}

// ---- Shapes ---------------------------------------------------------------------------------

_DRAW_ITEM::_DRAW_ITEM() = default;
_DRAW_ITEM::~_DRAW_ITEM() = default;

void _DRAW_ITEM::SetShadowStyle(_MS_SHADOW_STYLE* style) { shadow_ = Ref<_MS_SHADOW_STYLE>(style); }
void _DRAW_ITEM::SetCalloutStyle(_MS_CALLOUT_STYLE* style) { callout_ = Ref<_MS_CALLOUT_STYLE>(style); }
void _DRAW_ITEM::SetGeometryStyle(_GEOMETRY_STYLE* style) { geometry_ = Ref<_GEOMETRY_STYLE>(style); }

bool _DRAW_ITEM::IsGeoText() const { return text_ && text_->Type() == TEXT_STYLE_GEO; }
bool _DRAW_ITEM::IsHasText() const { return text_ && !text_->IsEmpty(); }

bool _DRAW_ITEM::IsEmbedDrawing() const {
  // The type test must come first, since the cast is valid for an _MS_FILL_STYLE alone.
  return fill_ && fill_->Type() == FILL_STYLE_MS &&
         static_cast<_MS_FILL_STYLE*>(fill_.get())->embedded_drawing;
}

// Open lines and connectors have just an arrow line, so that one stands in for a missing outline.
// The result is null until a path has been made.
_PATH* _DRAW_ITEM::Path() const {
  return paths_[PATH_MODE_OUTLINE] ? paths_[PATH_MODE_OUTLINE].get() : paths_[PATH_MODE_ARROW_LINE].get();
}

_PATH* _DRAW_ITEM::FillPath() const { return paths_[PATH_MODE_FILL] ? paths_[PATH_MODE_FILL].get() : Path(); }

void _DRAW_ITEM::ClearPaths() {
  for (Ref<_PATH>& path : paths_) path.reset();
}

// Line, fill and text each get their turn even when an earlier one fails; the first error is the
// one reported.
void _DRAW_ITEM::AddImageLoaderTo(_DOC_READER* reader, int* err) {
  *err = ERR_OK;
  int status = ERR_OK;
  if (line_) line_->AddImageLoaderTo(reader, &status);
  int fill_status = ERR_OK;
  if (fill_) fill_->AddImageLoaderTo(reader, &fill_status);
  if (!status) status = fill_status;
  if (text_) {
    int text_status = ERR_OK;
    // The text rectangle is kept as shares of c_TextRectScale: a text_width of half that scale
    // gives half the shape's width.
    const int w = ClampToInt(int64_t{width} * text_width / c_TextRectScale);
    const int h = ClampToInt(int64_t{height} * text_height / c_TextRectScale);
    const int index = text_->AddTextboxReader(reader, this, w, h, &text_status);
    // Keeps the lowest text-box index, with -1 for none: 7 after -1 gives 7, then 3 gives 3.
    if (index != -1) first_textbox = first_textbox == -1 ? index : std::min(first_textbox, index);
    if (!status) status = text_status;
  }
  *err = status;
}

bool _DRAW_ITEM::IsEmptyDrawing(_VIEWER* viewer) {
  // Both sides must be zero here, because a horizontal or vertical line has one zero side and
  // still draws.
  if (IsHidden() || (width == 0 && height == 0)) return true;
  // A host control is judged by its size alone, and one zero side is enough to make it empty.
  if (shape_type == SHAPE_TYPE_HOST_CONTROL) return width == 0 || height == 0;
  if (!_LINE_STYLE::IsNull(line_.get(), viewer) || !_FILL_STYLE::IsNull(fill_.get(), viewer)) return false;
  return !(text_ && !text_->IsEmpty() && text_->HasString(viewer, this));
}

// Styles and paths are shared with the source. MakePath puts new paths into the slots instead of
// changing the old ones, so placing the copy leaves the source's outline as it was.
void _DRAW_ITEM::CopyItem(const _DRAW_ITEM& source, int* err) {
  CopyFrom(source, err);
  if (*err) return;
  text_left = source.text_left, text_top = source.text_top;
  text_width = source.text_width, text_height = source.text_height;
  content_width = source.content_width, content_height = source.content_height;
  facets_below = source.facets_below;
  std::copy(std::begin(source.corners), std::end(source.corners), corners);
  host_control_id = source.host_control_id;
  shape_type = source.shape_type;
  chart_ = source.chart_;
  line_ = source.line_;
  fill_ = source.fill_;
  text_ = source.text_;
  shadow_ = source.shadow_;
  callout_ = source.callout_;
  geometry_ = source.geometry_;
  textbox_ = source.textbox_;
  for (int i = 0; i < kModes; ++i) paths_[i] = source.paths_[i];
}

Ref<_DRAW_BASE> _DRAW_ITEM::Clone(int* err) const {
  Ref<_DRAW_ITEM> copy = New(app(), err);
  if (!copy) return nullptr;
  copy->CopyItem(*this, err);
  if (*err) return nullptr;
  return copy;
}

// The outline is made from the box that PrepareTransform stored, so MakePath runs before
// TransformRect and the mapped box is read back last. The frame fields are not written.
void _DRAW_ITEM::MapRectBound(_VIEWER* viewer, _TRANSFORM_STYLE* parent, int px, int py, int pw, int ph,
                              int* err, int dropGeometry) {
  PrepareTransform(viewer, parent, &px, &py, &pw, &ph, err);
  if (*err) return;
  _MS_TRANSFORM_STYLE* t = TransformStyle();
  t->shape_type = shape_type;
  MakePath(dropGeometry, err);
  if (*err) return;
  t->TransformRect(err);
  if (*err) return;
  x = t->left, y = t->top, width = t->width, height = t->height;
  SetXY();
}

// Stores three corners of the placed box: the origin, the end of the x edge and the end of the y
// edge.
void _DRAW_ITEM::SetXY() {
  getRectBound(&corners[0], &corners[1], &corners[2], &corners[3], &corners[4], &corners[5]);
}

namespace {

// Maps a custom outline from its geometry box onto w x h, each axis on its own: an axis of no
// extent maps to 0.
struct BoxMap {
  int64_t left, top, box_w, box_h, w, h;
  // With left 100, box_w 200 and w 50, the value 300 maps to 50, and 150 maps to 12, the fraction
  // being dropped.
  int X(int v) const { return box_w <= 0 ? 0 : ClampToInt((int64_t{v} - left) * w / box_w); }
  int Y(int v) const { return box_h <= 0 ? 0 : ClampToInt((int64_t{v} - top) * h / box_h); }
};

}  // namespace

// Needs both a geometry and a transform. Without them it fails before ClearPaths, so the earlier
// paths survive.
void _DRAW_ITEM::MakePath(int dropGeometry, int* err) {
  *err = ERR_OK;
  _MS_TRANSFORM_STYLE* t = TransformStyle();
  if (!geometry_ || !t) return Fail(err, ERR_FAILED);
  ClearPaths();
  // A custom outline, or a type the path maker does not handle, takes this way out. The geometry
  // is then kept even when dropGeometry is set.
  if (geometry_->ClientPath() || !_PATH_Maker::UsePath(shape_type)) return SetDefaultPath(err);
  PresetShape shape;
  shape.type = shape_type;
  shape.width = t->width;
  shape.height = t->height;
  for (int mode = PATH_MODE_OUTLINE; mode < kPathModeCount; ++mode) {
    // The outline is tried for each type that gets here; the other modes are made just where the
    // type uses them.
    if (mode != PATH_MODE_OUTLINE && !_PATH_Maker::UseMode(shape_type, mode)) continue;
    Ref<_PATH> path = _PATH_Maker::MakePath(app(), shape, geometry_.get(), mode, err);
    if (*err) return;
    if (!path) continue;  // connectors, arcs and brackets have no outline, only an arrow line
    _TRANSFORM_STYLE::AllTransformPath(t, path.get());
    paths_[mode] = std::move(path);
  }
  // A preset that defines no text rectangle leaves the shape's present one in force.
  if (shape.text_set) {
    text_left = shape.text[0], text_top = shape.text[1];
    text_width = shape.text[2], text_height = shape.text[3];
  }
  facets_below = shape.facets_below;
  // The geometry is let go just when an outline exists to stand for it. After that a new call of
  // MakePath fails with ERR_FAILED, so a caller that will place the shape again must pass 0.
  if (dropGeometry && paths_[PATH_MODE_OUTLINE]) geometry_.reset();
}

// Builds the path without storing it and tells through mode which slot it belongs in. The mode is
// meaningful on success.
Ref<_PATH> _DRAW_ITEM::BuildDefaultPath(int* mode, int* err) const {
  *err = ERR_OK;
  _MS_TRANSFORM_STYLE* t = TransformStyle();
  if (!t) return Fail(err, ERR_FAILED, Ref<_PATH>());
  if (geometry_ && geometry_->ClientPath()) {
    // The mapping below changes the path in place, so it works on a clone and the geometry keeps
    // its own coordinates for the next placement.
    Ref<_PATH> path = geometry_->ClientPath()->Clone(err);
    if (*err) return nullptr;
    const BoxMap map{geometry_->Left(),
                     geometry_->Top(),
                     int64_t{geometry_->Right()} - geometry_->Left(),
                     int64_t{geometry_->Bottom()} - geometry_->Top(),
                     t->width,
                     t->height};
    path->TransformBy(map);
    // The path is already in units of the placed box here, unlike the c_GeoSize figures further
    // down. A closed path goes to the outline slot, an open one to the arrow line.
    _TRANSFORM_STYLE::AllTransformPath2(t, path.get());
    *mode = geometry_->ClientPathClosed() ? PATH_MODE_OUTLINE : PATH_MODE_ARROW_LINE;
    return path;
  }
  Ref<_PATH> path = _PATH::New(app(), 5, err);
  if (*err) return nullptr;
  if (shape_type == SHAPE_TYPE_LINE || shape_type == SHAPE_TYPE_LINE_INV) {
    const bool inverted = shape_type == SHAPE_TYPE_LINE_INV;  // from bottom left to top right
    path->MoveTo(0, inverted ? c_GeoSize : 0, err);
    if (!*err) path->LineTo(c_GeoSize, inverted ? 0 : c_GeoSize, err);
    *mode = PATH_MODE_ARROW_LINE;
  } else {
    // Any other type falls back to its full bounding rectangle.
    path->MoveTo(0, 0, err);
    if (!*err) path->LineTo(c_GeoSize, 0, err);
    if (!*err) path->LineTo(c_GeoSize, c_GeoSize, err);
    if (!*err) path->LineTo(0, c_GeoSize, err);
    if (!*err) path->Close(err);
    *mode = PATH_MODE_OUTLINE;
  }
  if (*err) return nullptr;
  _TRANSFORM_STYLE::AllTransformPath(t, path.get());
  return path;
}

void _DRAW_ITEM::SetDefaultPath(int* err) {
  int mode = PATH_MODE_OUTLINE;
  Ref<_PATH> path = BuildDefaultPath(&mode, err);
  if (*err) return;
  // The old paths go once the new one is ready. Clearing every slot also removes a path left in a
  // different mode.
  ClearPaths();
  paths_[mode] = std::move(path);
}

// Enlarges the box to hold its text and never shrinks it. Lines, connectors and turned shapes are
// left as they are.
void _DRAW_ITEM::NeedContentTextSize(int textWidth, int textHeight) {
  if (shape_type == SHAPE_TYPE_LINE || IsConnector() || Rotate() != 0) return;
  if (!text_ || text_->Type() != TEXT_STYLE_MS) return;
  auto* style = static_cast<_MS_TEXT_STYLE*>(text_.get());
  // Only a shape whose text switches ask it to fit itself to its text grows.
  if (!style->IsFitTextToShape()) return;
  if (style->CharWidthAlgorismType() == 1) {
    // With a text height of 100 and insets of 3000 above and below, the need is 100 + 2 + 2 = 104.
    // A height of 90 grows to that, one of 120 stays. Each inset is divided by itself, so its
    // fraction is lost separately.
    const int need = ClampToInt(int64_t{textHeight} + style->inset_top / 1500 + style->inset_bottom / 1500);
    if (need > height) {
      height = need;
      DropOutlineForNewSize();
    }
  } else {
    const int need = ClampToInt(int64_t{textWidth} + style->inset_left / 1500 + style->inset_right / 1500);
    if (need > width) {
      width = need;
      DropOutlineForNewSize();
    }
  }
}

void _DRAW_ITEM::DropOutlineForNewSize() {
  // The next placement makes the outline again from the geometry; a shape whose geometry was
  // let go after its placement keeps the outline it has, rather than none.
  if (geometry_) paths_[PATH_MODE_OUTLINE].reset();
}

// ---- Groups ---------------------------------------------------------------------------------

void _DRAW_GROUP::destruct() {
  // The children lose their link to this group before the base is torn down.
  deleteChildren();
  diagram_.reset();
  _DRAW_BASE::destruct();
}

void _DRAW_GROUP::Unparent() {
  for (Ref<_DRAW_BASE>& child : children_) {
    child->parent_ = nullptr;
    child->is_child = 0;
  }
}

void _DRAW_GROUP::deleteChildren() {
  // Someone else may still hold a child, whose parent_ would then point at a dead group; the links
  // are cleared before the list lets go.
  Unparent();
  children_.Clear();
}

// Records how many levels lie below each group on the way up. If B inside A gains a group that has
// one level of its own, B gets 2 and A gets 3. The walk ends at an ancestor that is already as
// deep, since those above it were raised when it was.
void _DRAW_GROUP::RaiseNesting(int below) {
  int levels = 0;
  for (_DRAW_BASE* g = this; g && levels <= limits::kGroupDepth; g = g->parent_, ++below, ++levels) {
    if (g->below_ >= below) break;
    g->below_ = below;
  }
}

void _DRAW_GROUP::LinkObject(_DRAW_BASE* object, int atEnd, int* err) {
  *err = ERR_OK;
  // An object has one parent at most, so one that is already linked is refused and not moved.
  if (!object || object->parent_ || object == this) return Fail(err, ERR_BAD_ARGUMENT);
  int level = 0;
  for (_DRAW_BASE* g = parent_; g && level <= limits::kGroupDepth; g = g->parent_) ++level;
  // The object would sit at level + 1 and its deepest descendant below_ levels further down. Under
  // a group with two ancestors, an object with below_ 3 reaches 6, and that must not pass the
  // limit. It bounds the recursion of the methods that walk the tree.
  if (level + 1 + object->below_ > limits::kGroupDepth) return Fail(err, ERR_CORRUPT);
  children_.SetApp(app());
  Ref<_DRAW_BASE> held(object);
  if (atEnd)
    children_.Add(std::move(held), err);
  else
    children_.Insert(0, std::move(held), err);
  if (*err) return;
  // The links are set after the list has accepted the object, so a failed insertion leaves it
  // without a parent.
  object->parent_ = this;
  object->is_child = 1;
  RaiseNesting(object->below_ + 1);
}

_DRAW_BASE* _DRAW_GROUP::CreateObject(bool isGroup, int atEnd, int* err) {
  Ref<_DRAW_BASE> object;
  if (isGroup)
    object = _DRAW_GROUP::New(app(), err);
  else
    object = _DRAW_ITEM::New(app(), err);
  if (*err) return nullptr;
  LinkObject(object.get(), atEnd, err);
  // The returned pointer is borrowed: the group's list keeps the object alive. If linking failed,
  // the new object is released here.
  return *err ? nullptr : object.get();
}

// Stops at the first child that fails, and takes the lowest text-box index found among the
// children.
void _DRAW_GROUP::AddImageLoaderTo(_DOC_READER* reader, int* err) {
  *err = ERR_OK;
  for (Ref<_DRAW_BASE>& child : children_) {
    child->AddImageLoaderTo(reader, err);
    if (*err) return;
    if (child->first_textbox != -1)
      first_textbox =
          first_textbox == -1 ? child->first_textbox : std::min(first_textbox, child->first_textbox);
  }
}

void _DRAW_GROUP::SetHasEmbedImage(char on) {
  has_embed_image = on;
  for (Ref<_DRAW_BASE>& child : children_) child->SetHasEmbedImage(on);
}

// One child that draws is enough to make the group count as drawn; a group without children is
// empty.
bool _DRAW_GROUP::IsEmptyDrawing(_VIEWER* viewer) {
  for (Ref<_DRAW_BASE>& child : children_)
    if (!child->IsEmptyDrawing(viewer)) return false;
  return true;
}

Ref<_DRAW_BASE> _DRAW_GROUP::Clone(int* err) const {
  Ref<_DRAW_GROUP> copy = New(app(), err);
  if (!copy) return nullptr;
  copy->CopyFrom(*this, err);
  if (*err) return nullptr;
  copy->diagram_ = diagram_;
  // Each subtree is cloned before it is linked, so LinkObject can work out the nesting depth of
  // the copy from the bottom up. Adding at the end keeps the drawing order.
  for (const Ref<_DRAW_BASE>& child : children_) {
    Ref<_DRAW_BASE> twin = child->Clone(err);
    if (*err) return nullptr;
    copy->LinkObject(twin.get(), 1, err);
    if (*err) return nullptr;
  }
  return copy;
}

void _DRAW_GROUP::RePositionChildAnchor(int level, int ox, int oy) {
  // The children are measured from the group's frame origin, so they go first, before SetBoxAll
  // replaces that origin with the group's own place in its parent.
  for (Ref<_DRAW_BASE>& child : children_) child->RePositionChildAnchor(level + 1, frame_x, frame_y);
  _ChildAnchor* anchor = ChildAnchor();
  const int nx = anchor ? ClampToInt(int64_t{anchor->x} - ox) : frame_x;
  const int ny = anchor ? ClampToInt(int64_t{anchor->y} - oy) : frame_y;
  SetBoxAll(nx, ny, frame_width, frame_height);
  // The frame gives the space the children were measured in, the anchor the size the group really
  // takes. A frame 400 wide with an anchor 800 wide doubles the children's x and width.
  if (anchor && (anchor->width != frame_width || anchor->height != frame_height))
    Sizing(anchor->width, anchor->height);
}

void _DRAW_GROUP::RePositionChildAnchor(int level, int ox, int oy, int fx, int fy) {
  // The old frame is saved because the base call overwrites it, while the children's anchors still
  // refer to it.
  const int old_x = frame_x, old_y = frame_y, old_w = frame_width, old_h = frame_height;
  _DRAW_BASE::RePositionChildAnchor(level, ox, oy, fx, fy);
  if (children_.Empty()) return;
  // The group's growth in thousandths: from 400 to 600 gives 1500, so a child 100 from the old
  // left edge lands at 150. A group without an anchor keeps its size, which gives 1000 for a
  // nonzero side, and its children are just made relative to it.
  const int nfx = old_w ? ClampToInt(int64_t{frame_width} * 1000 / old_w) : 0;
  const int nfy = old_h ? ClampToInt(int64_t{frame_height} * 1000 / old_h) : 0;
  for (Ref<_DRAW_BASE>& child : children_) child->RePositionChildAnchor(level + 1, old_x, old_y, nfx, nfy);
}

// Shifts the frames of the descendants at every depth by the same amount, leaving the group's own
// frame where it is.
void _DRAW_GROUP::Move(int dx, int dy) {
  for (Ref<_DRAW_BASE>& child : children_) {
    child->SetBoxAll(ClampToInt(int64_t{child->frame_x} + dx), ClampToInt(int64_t{child->frame_y} + dy),
                     child->frame_width, child->frame_height);
    if (child->IsGroup()) static_cast<_DRAW_GROUP*>(child.get())->Move(dx, dy);
  }
}

void _DRAW_GROUP::Sizing(int w, int h) {
  if (children_.Empty() || (w == frame_width && h == frame_height)) return;
  // A side of zero gives a factor of 0, which avoids a division by zero and folds the children
  // onto the origin of that axis.
  const double fx = frame_width ? static_cast<double>(w) / frame_width : 0.0;
  const double fy = frame_height ? static_cast<double>(h) / frame_height : 0.0;
  for (Ref<_DRAW_BASE>& child : children_) {
    const int cw = Saturate(child->frame_width * fx), ch = Saturate(child->frame_height * fy);
    // A nested group must be sized before its box is set: Sizing compares the new size with the
    // old frame and would otherwise return at once, leaving the grandchildren at their old size.
    if (child->IsGroup()) static_cast<_DRAW_GROUP*>(child.get())->Sizing(cw, ch);
    child->SetBoxAll(Saturate(child->frame_x * fx), Saturate(child->frame_y * fy), cw, ch);
  }
  SetBoxAll(frame_x, frame_y, w, h);
}

// Fits the children into w x h without touching their frames. In a frame 400 wide placed at 200, a
// child at x 100 and 50 wide is mapped at 50 and 25 wide. The group's transform must be prepared
// first, as it becomes the children's parent.
void _DRAW_GROUP::RePositionRect(_VIEWER* viewer, int w, int h, int* err, int dropGeometry) {
  *err = ERR_OK;
  if (children_.Empty()) return;
  const double sx = frame_width ? static_cast<double>(w) / frame_width : 0.0;
  const double sy = frame_height ? static_cast<double>(h) / frame_height : 0.0;
  _MS_TRANSFORM_STYLE* t = TransformStyle();
  for (Ref<_DRAW_BASE>& child : children_) {
    child->MapRectBound(viewer, t, Saturate(child->frame_x * sx), Saturate(child->frame_y * sy),
                        Saturate(child->frame_width * sx), Saturate(child->frame_height * sy), err,
                        dropGeometry);
    if (*err) return;
  }
}

void _DRAW_GROUP::MapRectBound(_VIEWER* viewer, _TRANSFORM_STYLE* parent, int px, int py, int pw, int ph,
                               int* err, int dropGeometry) {
  PrepareTransform(viewer, parent, &px, &py, &pw, &ph, err);
  if (*err) return;
  _MS_TRANSFORM_STYLE* t = TransformStyle();
  t->shape_type = 0;
  // The children's boxes are relative to the group's, whose transform follows theirs.
  RePositionRect(viewer, pw, ph, err, dropGeometry);
  if (*err) return;
  t->TransformRect(err);
  if (*err) return;
  // Just the placed box changes; the frame keeps the size from which RePositionRect works out its
  // scale next time.
  x = t->left, y = t->top, width = t->width, height = t->height;
}

}  // namespace zq
