/*
 * Creates drawing objects by id, composes their matrices and deep-copies them. `New` chooses class
 * and family from a table; `Clone` calls `New` with the same id, copies the common fields, then
 * lets `CopyKind` fill in what the class adds. A group clones its children through the same
 * `Clone`, so nested groups are copied to their full depth. An error at any level reaches the
 * outermost `Clone`, which then returns null.
 */
#include "hwp/model/drawing.h"

namespace zq {
namespace {

template <class T>
Ref<_HWP_DRAWING_ITEM> MakeItem(void* app, int* err) {
  return Make<T>(app, err);
}

struct DrawingClass {
  uint32_t id;
  _HWP_DRAWING_ITEM::Family family;
  Ref<_HWP_DRAWING_ITEM> (*make)(void*, int*);
};

// The eight shape kinds share one class and differ by id. Class and family must agree in each row,
// since the family is recorded in the item by `Init`.
constexpr DrawingClass kDrawingClasses[] = {
    {kDrawLine, _HWP_DRAWING_ITEM::kShape, MakeItem<_HWP_DRAWING_SHAPE>},
    {kDrawRectangle, _HWP_DRAWING_ITEM::kShape, MakeItem<_HWP_DRAWING_SHAPE>},
    {kDrawEllipse, _HWP_DRAWING_ITEM::kShape, MakeItem<_HWP_DRAWING_SHAPE>},
    {kDrawArc, _HWP_DRAWING_ITEM::kShape, MakeItem<_HWP_DRAWING_SHAPE>},
    {kDrawPolygon, _HWP_DRAWING_ITEM::kShape, MakeItem<_HWP_DRAWING_SHAPE>},
    {kDrawCurve, _HWP_DRAWING_ITEM::kShape, MakeItem<_HWP_DRAWING_SHAPE>},
    {kDrawConnector, _HWP_DRAWING_ITEM::kShape, MakeItem<_HWP_DRAWING_SHAPE>},
    {kDrawTextArt, _HWP_DRAWING_ITEM::kShape, MakeItem<_HWP_DRAWING_SHAPE>},
    {kDrawPicture, _HWP_DRAWING_ITEM::kPicture, MakeItem<_HWP_DRAWING_PICTURE>},
    {kDrawOle, _HWP_DRAWING_ITEM::kOle, MakeItem<_HWP_DRAWING_OLE>},
    {kDrawGroup, _HWP_DRAWING_ITEM::kGroup, MakeItem<_HWP_DRAWING_GROUP>},
};

// Converts 1/7200 inch to 1/600 inch: 7200 becomes 600.
constexpr double kHwpToDoc = 600.0 / 7200.0;

}  // namespace

// Multiplies two 2x3 matrices whose unwritten last row is 0 0 1. The result applies `o` first,
// then this one: a move by 10 times a scale of 2 takes x = 1 to 12. Swapping the operands changes
// the result.
HwpMatrix HwpMatrix::Mul(const HwpMatrix& o) const {
  HwpMatrix r;
  r.m[0] = m[0] * o.m[0] + m[1] * o.m[3];
  r.m[1] = m[0] * o.m[1] + m[1] * o.m[4];
  r.m[2] = m[0] * o.m[2] + m[1] * o.m[5] + m[2];
  r.m[3] = m[3] * o.m[0] + m[4] * o.m[3];
  r.m[4] = m[3] * o.m[1] + m[4] * o.m[4];
  r.m[5] = m[3] * o.m[2] + m[4] * o.m[5] + m[5];
  return r;
}

Ref<_HWP_DRAWING_ITEM> _HWP_DRAWING_ITEM::New(void* app, uint32_t id, int* err) {
  // An id missing from the table still gives an item, of the base class and family `kBare`, rather
  // than an error.
  Family family = kBare;
  Ref<_HWP_DRAWING_ITEM> (*make)(void*, int*) = MakeItem<_HWP_DRAWING_ITEM>;
  for (const DrawingClass& c : kDrawingClasses)
    if (c.id == id) {
      family = c.family;
      make = c.make;
    }
  Ref<_HWP_DRAWING_ITEM> item = make(app, err);
  if (*err) return nullptr;
  item->Init(id, family);
  return item;
}

HwpMatrix _HWP_DRAWING_ITEM::BuildMatrix() const {
  HwpMatrix work = translation;
  // Each pair is multiplied on the right, so a point passes the last pair first, within a pair the
  // scale before the rotation, and `translation` last.
  for (const HwpMatrixPair& p : pairs) work = work.Mul(p.rotation.Mul(p.scale));
  // Only the two offsets are lengths and need converting; the other four entries are plain
  // factors.
  work.m[2] *= kHwpToDoc;
  work.m[5] *= kHwpToDoc;
  return work;
}

Ref<_HWP_DRAWING_ITEM> _HWP_DRAWING_ITEM::Clone(int* err) const {
  // Going through `New` with the same id gives the copy the class of the original, which the casts
  // in the `CopyKind` methods depend on. An item must therefore have been made by `New` itself.
  Ref<_HWP_DRAWING_ITEM> copy = New(app(), id_, err);
  if (*err) return nullptr;
  copy->properties = properties;
  copy->x = x;
  copy->y = y;
  copy->width = width;
  copy->height = height;
  copy->initial_width = initial_width;
  copy->initial_height = initial_height;
  copy->group_level = group_level;
  copy->version = version;
  copy->angle = angle;
  copy->centre_x = centre_x;
  copy->centre_y = centre_y;
  copy->translation = translation;
  copy->pairs.Append(pairs.Span(), err);
  // Runs only once the common fields are in place. The link to the next sibling is not copied, so
  // a clone stands alone until a group links it.
  if (!*err) CopyKind(copy.get(), err);
  if (*err) return nullptr;
  return copy;
}

void _HWP_DRAWING_SHAPE::CopyKind(_HWP_DRAWING_ITEM* item, int* err) const {
  auto* copy = static_cast<_HWP_DRAWING_SHAPE*>(item);
  copy->line = line;
  copy->outline_style = outline_style;
  copy->fill = fill;
  copy->fill_alpha = fill_alpha;
  copy->line_alpha = line_alpha;
  copy->closed = closed;
  copy->attribute = attribute;
  copy->rounding = rounding;
  // This shares the string, so it must not be edited in place afterwards: the change would show in
  // both shapes.
  copy->text = text;  // strings are never changed after reading
  copy->font = font;
  copy->points.Append(points.Span(), err);
  if (!*err) copy->segments.Append(segments.Span(), err);
  if (!*err) copy->control_points.Append(control_points.Span(), err);
  // The text box is cloned rather than shared, as its nested text takes layout of its own in each
  // copy.
  if (!*err && text_box) copy->text_box = text_box->Clone(err);
}

// Plain assignments that cannot fail, hence the unnamed error parameter.
void _HWP_DRAWING_PICTURE::CopyKind(_HWP_DRAWING_ITEM* item, int*) const {
  auto* copy = static_cast<_HWP_DRAWING_PICTURE*>(item);
  copy->border = border;
  for (int i = 0; i < 4; ++i) copy->corners[i] = corners[i];
  copy->crop_left = crop_left;
  copy->crop_top = crop_top;
  copy->crop_right = crop_right;
  copy->crop_bottom = crop_bottom;
  copy->margin_left = margin_left;
  copy->margin_right = margin_right;
  copy->margin_top = margin_top;
  copy->margin_bottom = margin_bottom;
  copy->brightness = brightness;
  copy->contrast = contrast;
  copy->effect = effect;
  copy->picture_id = picture_id;
}

void _HWP_DRAWING_OLE::CopyKind(_HWP_DRAWING_ITEM* item, int*) const {
  auto* copy = static_cast<_HWP_DRAWING_OLE*>(item);
  copy->attribute = attribute;
  copy->extent_width = extent_width;
  copy->extent_height = extent_height;
  copy->data_id = data_id;
  copy->border = border;
}

void _HWP_DRAWING_GROUP::CopyKind(_HWP_DRAWING_ITEM* item, int* err) const {
  Ref<_HWP_DRAWING_ITEM> first;
  _HWP_DRAWING_ITEM* tail = nullptr;
  // Children are cloned in chain order, which the copy keeps. An empty group gives an empty chain.
  for (const _HWP_DRAWING_ITEM* child = first_.get(); child && !*err; child = child->Next()) {
    Ref<_HWP_DRAWING_ITEM> one = child->Clone(err);
    if (*err) break;
    // The first clone becomes the head, held by `first`; each later one is linked behind `tail`,
    // which then moves on to it.
    tail = tail ? tail->LinkNext(std::move(one)) : (first = std::move(one)).get();
  }
  // After a failure this hands over the children cloned so far; `Clone` then sees `err` and drops
  // the group together with them.
  static_cast<_HWP_DRAWING_GROUP*>(item)->AssignDrawings(std::move(first));
}

// Stops at the first child that has text; a group without children has none.
bool _HWP_DRAWING_GROUP::HasText() const {
  for (const _HWP_DRAWING_ITEM* child = first_.get(); child; child = child->Next())
    if (child->HasText()) return true;
  return false;
}

}  // namespace zq
