/*
 * Compares the remaining shape styles value by value, places paths by a shape's transform and
 * fills in defaults that depend on the viewer's units. Each Compare copies the fields that count
 * into two arrays and returns 0 when they match, else -1. Its cast is unchecked, so the item
 * passed in must already be of the same kind. A transform is prepared first, with rotation, flips
 * and box, and then applied to paths.
 */
#include "drawing/style/shape_styles.h"

#include <algorithm>
#include <iterator>

#include "drawing/viewer/ms_viewer.h"
#include "graphics/geometry/path.h"

namespace zq {
namespace {

// Both arrays must have the same length to compile, so a field added to only one side is caught by
// the compiler. Order is not checked: the two lists have to name their fields in the same
// sequence.
template <size_t N>
int SameValues(const int (&a)[N], const int (&b)[N]) {
  return std::equal(std::begin(a), std::end(a), std::begin(b)) ? 0 : -1;
}

}  // namespace

// ---- Transform ------------------------------------------------------------------------------

int _MS_TRANSFORM_STYLE::Compare(_HASH_ITEM* item) {
  // Only the stored values, the rotation and the three bytes count; the flips and the placed box
  // do not.
  auto* o = static_cast<_MS_TRANSFORM_STYLE*>(item);
  const int a[] = {values[0], values[1], values[2], values[3], rotation, bytes[0], bytes[1], bytes[2]};
  const int b[] = {o->values[0], o->values[1], o->values[2], o->values[3],
                   o->rotation,  o->bytes[0],  o->bytes[1],  o->bytes[2]};
  return SameValues(a, b);
}

// The remainder keeps the sign of its input, so negative turns need one full circle added: -90
// becomes 270, 450 becomes 90 and -720 becomes 0. TransformPath depends on the range 0 to 359.
void _MS_TRANSFORM_STYLE::SetRotation(int degrees) {
  degrees %= 360;
  rotation = degrees < 0 ? degrees + 360 : degrees;
}

void _MS_TRANSFORM_STYLE::TransformPath(_PATH* path) {
  if (!path) return;
  int angle = rotation;
  // Turning by a, then mirroring once, equals mirroring first and turning by -a.
  if (mirror_first && FlipH() != FlipV()) angle = (360 - angle) % 360;
  path->Transform(left, top, width, height, angle, FlipV(), FlipH());
}

// The flips travel inside `flags`, and mirror_first has to go with them, or the copy would turn
// the other way when it has a single flip.
Ref<_MS_TRANSFORM_STYLE> _MS_TRANSFORM_STYLE::Clone(int* err) const {
  Ref<_MS_TRANSFORM_STYLE> copy = New(app(), err);
  if (!copy) return copy;
  std::copy(std::begin(values), std::end(values), copy->values);
  std::copy(std::begin(bytes), std::end(bytes), copy->bytes);
  copy->rotation = rotation;
  copy->mirror_first = mirror_first;
  copy->left = left, copy->top = top, copy->width = width, copy->height = height;
  copy->flags = flags;
  copy->shape_type = shape_type;
  return copy;
}

// ---- Shape and group-shape styles -------------------------------------------------------------

int _MS_SHAPE_STYLE::Compare(_HASH_ITEM* item) {
  auto* o = static_cast<_MS_SHAPE_STYLE*>(item);
  const int a[] = {master, connector, bw_mode, extra[0], extra[1], extra[2], booleans};
  const int b[] = {o->master, o->connector, o->bw_mode, o->extra[0], o->extra[1], o->extra[2], o->booleans};
  return SameValues(a, b);
}

// The upper half of an OfficeArt boolean word says which bits of the lower half are in use, so
// both halves must carry both bits. 0x00110011 passes, while 0x00000011 has the values without the
// marks and fails.
bool _MS_SHAPE_STYLE::IsBackground() {
  constexpr int kBits = 0x11;
  return (booleans & kBits) == kBits && ((booleans >> 16) & kBits) == kBits;
}

void _MS_GROUPSHAPE_STYLE::Construct(_VIEWER* viewer, int* err) {
  auto* ms = static_cast<_MS_VIEWER*>(viewer);
  // There are 1440 units to the inch, so 180 is an eighth of an inch. Without a viewer the number
  // stays unconverted. Top and bottom keep their default of 0.
  wrap_left = wrap_right = ms ? ms->_1440toDocPixel(180) : 180;
}

int _MS_GROUPSHAPE_STYLE::Compare(_HASH_ITEM* item) {
  auto* o = static_cast<_MS_GROUPSHAPE_STYLE*>(item);
  // Links are compared by identity: two separate link objects with the same target still make the
  // styles differ.
  if (o->hyperlink_.get() != hyperlink_.get()) return -1;
  const int a[] = {wrap_left,
                   wrap_top,
                   wrap_right,
                   wrap_bottom,
                   pos_h,
                   pos_rel_h,
                   pos_v,
                   pos_rel_v,
                   extra[0],
                   extra[1],
                   extra[2],
                   extra[3],
                   hr_align,
                   hr_height,
                   hr_width,
                   border_colours[0],
                   border_colours[1],
                   border_colours[2],
                   border_colours[3],
                   extra2[0],
                   extra2[1],
                   extra2[2],
                   extra2[3],
                   extra2[4],
                   booleans};
  const int b[] = {o->wrap_left,
                   o->wrap_top,
                   o->wrap_right,
                   o->wrap_bottom,
                   o->pos_h,
                   o->pos_rel_h,
                   o->pos_v,
                   o->pos_rel_v,
                   o->extra[0],
                   o->extra[1],
                   o->extra[2],
                   o->extra[3],
                   o->hr_align,
                   o->hr_height,
                   o->hr_width,
                   o->border_colours[0],
                   o->border_colours[1],
                   o->border_colours[2],
                   o->border_colours[3],
                   o->extra2[0],
                   o->extra2[1],
                   o->extra2[2],
                   o->extra2[3],
                   o->extra2[4],
                   o->booleans};
  return SameValues(a, b);
}

void _MS_GROUPSHAPE_STYLE::NewHLShape(_MS_VIEWER* viewer, std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  if (data.empty()) return Fail(err, ERR_CORRUPT);
  // A link already present is reused and read into again, so whoever else holds that object sees
  // the new target too. The object is stored before reading starts, so it stays attached even if
  // the data yields no target.
  if (!hyperlink_) {
    hyperlink_ = _MS_Hyperlink::New(app(), err);
    if (*err) return;
  }
  hyperlink_->Reading(viewer, data, err);
}

// ---- Shadow, callout, diagram -----------------------------------------------------------------

int _MS_SHADOW_STYLE::Compare(_HASH_ITEM* item) {
  auto* o = static_cast<_MS_SHADOW_STYLE*>(item);
  const int a[] = {type, colour, highlight, opacity, offset_x, offset_y, second_x, second_y, extra};
  const int b[] = {o->type,     o->colour,   o->highlight, o->opacity, o->offset_x,
                   o->offset_y, o->second_x, o->second_y,  o->extra};
  return SameValues(a, b);
}

void _MS_CALLOUT_STYLE::Construct(_VIEWER* viewer, int* err) {
  auto* ms = static_cast<_MS_VIEWER*>(viewer);
  // 120 of 1440 units is a twelfth of an inch, converted to the viewer's units when there is a
  // viewer.
  gap = ms ? ms->_1440toDocPixel(120) : 120;
}

int _MS_CALLOUT_STYLE::Compare(_HASH_ITEM* item) {
  auto* o = static_cast<_MS_CALLOUT_STYLE*>(item);
  const int a[] = {type, gap, angle, drop, extra[0], extra[1], extra[2], extra[3], extra[4]};
  const int b[] = {o->type,     o->gap,      o->angle,    o->drop,    o->extra[0],
                   o->extra[1], o->extra[2], o->extra[3], o->extra[4]};
  return SameValues(a, b);
}

int _MS_DIAGRAM_STYLE::Compare(_HASH_ITEM* item) {
  // The whole value array is compared at once, so a longer array needs no change here.
  return SameValues(values, static_cast<_MS_DIAGRAM_STYLE*>(item)->values);
}

}  // namespace zq
