/*
 * Decodes three kinds of host anchor record into anchor styles and defines when two anchors count
 * as equal. Each Read checks the length before it allocates, then takes the fields through one
 * cursor, so the order of its reads is the record layout. Each Compare tests the type before it
 * casts to its own class, and returns 0 for equal and -1 otherwise.
 */
#include "drawing/style/client_anchor.h"

#include "base/io/byte_cursor.h"

namespace zq {

Ref<_XLS_CLIENT_ANCHOR> _XLS_CLIENT_ANCHOR::Read(void* app, std::span<const uint8_t> record, int* err) {
  *err = ERR_OK;
  // The status stays ERR_OK here, so callers must test the pointer too. The nine 16-bit reads
  // below use up exactly 18 bytes.
  if (record.size() != 18) return nullptr;
  Ref<_XLS_CLIENT_ANCHOR> anchor = New(app, err);
  if (!anchor) return anchor;
  ByteCursor in(record);
  // This word yields only the two bits below: 2 sets size_with_cells alone, 3 sets both. The
  // member flags gets the fixed kFromRecord instead.
  const int flags = in.U16();
  anchor->flags = kFromRecord;
  anchor->move_with_cells = flags & 1;
  anchor->size_with_cells = (flags >> 1) & 1;
  // Columns and rows are unsigned; the offsets are small fractions of a cell.
  anchor->first_column = in.U16();
  anchor->first_column_offset = in.I16();
  anchor->first_row = in.U16();
  anchor->first_row_offset = in.I16();
  anchor->last_column = in.U16();
  anchor->last_column_offset = in.I16();
  anchor->last_row = in.U16();
  anchor->last_row_offset = in.I16();
  return anchor;
}

int _XLS_CLIENT_ANCHOR::Compare(_HASH_ITEM* item) {
  auto* other = static_cast<_CLIENT_ANCHOR*>(item);
  if (other->Type() != CLIENT_ANCHOR_XLS) return -1;
  auto* o = static_cast<_XLS_CLIENT_ANCHOR*>(other);
  // An anchor with a note equals nothing, not even itself.
  if (note_ || o->note_) return -1;
  const int a[] = {
      flags,           move_with_cells,  size_with_cells, first_column,       first_column_offset,
      first_row,       first_row_offset, last_column,     last_column_offset, last_row,
      last_row_offset, extra[0],         extra[1]};
  const int b[] = {o->flags,
                   o->move_with_cells,
                   o->size_with_cells,
                   o->first_column,
                   o->first_column_offset,
                   o->first_row,
                   o->first_row_offset,
                   o->last_column,
                   o->last_column_offset,
                   o->last_row,
                   o->last_row_offset,
                   o->extra[0],
                   o->extra[1]};
  for (size_t i = 0; i < sizeof a / sizeof a[0]; ++i)
    if (a[i] != b[i]) return -1;
  return 0;
}

Ref<_XLS_CLIENT_ANCHOR2> _XLS_CLIENT_ANCHOR2::Read(void* app, std::span<const uint8_t> record, int* err) {
  *err = ERR_OK;
  if (record.size() != 8) return nullptr;
  Ref<_XLS_CLIENT_ANCHOR2> anchor = New(app, err);
  if (!anchor) return anchor;
  ByteCursor in(record);
  // The values 300, 100, 250, 50 give x 100, y 50, width 200 and height 200.
  const int a = in.I16(), b = in.I16(), c = in.I16(), d = in.I16();
  anchor->flags = kFromRecord;
  anchor->x = b;
  anchor->y = d;
  anchor->width = a - b;
  anchor->height = c - d;
  return anchor;
}

int _XLS_CLIENT_ANCHOR2::Compare(_HASH_ITEM* item) {
  auto* other = static_cast<_CLIENT_ANCHOR*>(item);
  if (other->Type() != CLIENT_ANCHOR_XLS_POSITION) return -1;
  auto* o = static_cast<_XLS_CLIENT_ANCHOR2*>(other);
  return o->flags == flags && o->x == x && o->y == y && o->width == width && o->height == height ? 0 : -1;
}

Ref<_PPT_CLIENT_ANCHOR> _PPT_CLIENT_ANCHOR::Read(void* app, std::span<const uint8_t> record, int* err) {
  *err = ERR_OK;
  // Unlike the two cell readers, this one reports a short record as an error and accepts longer
  // ones.
  if (record.size() < 8) return Fail(err, ERR_CORRUPT, Ref<_PPT_CLIENT_ANCHOR>());
  Ref<_PPT_CLIENT_ANCHOR> anchor = New(app, err);
  if (!anchor) return anchor;
  ByteCursor in(record);
  // Lengths from 8 to 15 are read as 16-bit values, and the bytes left over are ignored.
  const bool wide = record.size() >= 16;
  auto next = [&] { return wide ? in.I32() : in.I16(); };
  anchor->top = next();
  anchor->left = next();
  anchor->right = next();
  anchor->bottom = next();
  return anchor;
}

int _PPT_CLIENT_ANCHOR::Compare(_HASH_ITEM* item) {
  auto* other = static_cast<_CLIENT_ANCHOR*>(item);
  if (other->Type() != CLIENT_ANCHOR_PPT) return -1;
  auto* o = static_cast<_PPT_CLIENT_ANCHOR*>(other);
  return o->left == left && o->top == top && o->right == right && o->bottom == bottom ? 0 : -1;
}

}  // namespace zq
