// The drawing objects of a 5.0 drawing control: the shape-component record of each object (and
// of each child of a group), then the record of its kind.
#include <cmath>

#include "base/limits.h"
#include "hwp/model/drawing.h"
#include "hwp/read/record_fields.h"
#include "hwp/read/v5/doc_info_reader.h"
#include "hwp/read/v5/drawing_reader.h"

namespace zq {
namespace {

enum DrawingTag {
  kTagComponent = 76,
  kTagLine = 78,
  kTagRectangle = 79,
  kTagEllipse = 80,
  kTagArc = 81,
  kTagPolygon = 82,
  kTagCurve = 83,
  kTagOle = 84,
  kTagPicture = 85,
  kTagTextArt = 90,
};

// Six 8-byte values.
constexpr int kMatrixBytes = 48;
constexpr double kMatrixLimit = 1e9;

// A matrix term as a finite value of sane size.
double Term(ByteCursor& c) {
  // Infinities and NaN become 0, and larger values are clamped: 1e12 gives 1e9 and -1e12 gives
  // -1e9.
  const double v = c.F64();
  if (!std::isfinite(v)) return 0;
  return v > kMatrixLimit ? kMatrixLimit : v < -kMatrixLimit ? -kMatrixLimit : v;
}

void ReadMatrix(ByteCursor& c, HwpMatrix* m) {
  for (double& v : m->m) v = Term(c);
}

HwpPoint Point(ByteCursor& c) {
  HwpPoint p;
  p.x = c.I32();
  p.y = c.I32();
  return p;
}

void ReadPoints(ByteCursor& c, Array<HwpPoint>* points, int n, int* err) {
  // Neither `n` nor the cursor is checked here. Callers pass a small constant or a count they have
  // already compared with the bytes left in the record.
  points->Reserve(n, err);
  for (int i = 0; i < n && !*err; ++i) points->Add(Point(c), err);
}

// The shape-component fields after the id: placement, rotation and the rendering matrices.
void ReadItemHeader(ByteCursor& c, _HWP_DRAWING_ITEM* item, int* err) {
  // The fields up to and including `properties` take 32 bytes: two of 2 bytes and seven of 4.
  if (!c.Has(32)) return Fail(err, ERR_CORRUPT);
  item->x = c.I32();
  item->y = c.I32();
  item->group_level = c.U16();
  item->version = c.U16();
  item->initial_width = c.I32();
  item->initial_height = c.I32();
  item->width = c.I32();
  item->height = c.I32();
  item->properties = c.U32();
  // Version 0 stores the angle and the pair count in 32 bits, later versions in 16. Choosing the
  // wrong width would shift everything after it.
  const bool old = item->version == 0;
  item->angle = old ? c.I32() : c.I16();
  item->centre_x = c.I32();
  item->centre_y = c.I32();
  const int64_t pairs = old ? c.I32() : c.U16();
  if (!c.Ok() || pairs < 0) return Fail(err, ERR_CORRUPT);
  ReadMatrix(c, &item->translation);
  if (old) c.Skip(kMatrixBytes);  // a work matrix that building overwrites
  // A pair is two matrices, 96 bytes, so 3 pairs need 288. The 64-bit count keeps the product from
  // overflowing, and the check comes before memory is reserved.
  if (!c.Has(pairs * 2 * kMatrixBytes)) return Fail(err, ERR_CORRUPT);
  item->pairs.Reserve(static_cast<int>(pairs), err);
  for (int64_t i = 0; i < pairs && !*err; ++i) {
    HwpMatrixPair p;
    ReadMatrix(c, &p.scale);
    ReadMatrix(c, &p.rotation);
    item->pairs.Add(p, err);
  }
  // Catches a translation matrix cut short when there are no pairs, where the size check above
  // asks for 0 bytes.
  if (!c.Ok()) Fail(err, ERR_CORRUPT);
}

void ReadShapeTail(ByteCursor& c, _HWP_DRAWING_SHAPE* shape) {
  ReadHwpLineStyle(&c, &shape->line);
  shape->outline_style = c.U8();
  // In version 0 the outline style fills four bytes, of which the first is used.
  if (shape->version == 0) c.Skip(3);
  ReadHwpFill(&c, &shape->fill);
  // The 22 bytes that follow are the shadow (kind, colour, offsets, its own transparency), which
  // is not drawn; taken for the shape's transparency they hid shadowed shapes whole.
  shape->fill_alpha = 0;
  shape->line_alpha = 0;
}

// The record of a shape's kind.
void ReadShapeKind(const HwpBodyContext& ctx, _HWP_DRAWING_SHAPE* s, int* err) {
  _HWP_R_Reader* r = ctx.records;
  const uint32_t id = s->Id();
  int tag = 0;
  if (id == kDrawLine || id == kDrawConnector)
    tag = kTagLine;
  else if (id == kDrawRectangle)
    tag = kTagRectangle;
  else if (id == kDrawEllipse)
    tag = kTagEllipse;
  else if (id == kDrawArc)
    tag = kTagArc;
  else if (id == kDrawPolygon)
    tag = kTagPolygon;
  else if (id == kDrawCurve)
    tag = kTagCurve;
  else if (id == kDrawTextArt)
    tag = kTagTextArt;
  // An id without a tag, or a shape whose kind record is absent, is no error: the shape keeps what
  // its component record gave.
  if (!tag || !r->IsRecord(tag, err)) return;
  ByteCursor c = r->Record();
  if (id == kDrawLine || id == kDrawConnector) {
    ReadPoints(c, &s->points, 2, err);
    Take(c, &s->attribute);
    // The connector tail is optional: 16 skipped bytes and a 2-byte count make the 18 tested here.
    if (id == kDrawConnector && c.Has(18)) {
      c.Skip(16);
      const int n = c.U16();
      // A control point takes 10 bytes, a 2-byte kind and an 8-byte point, so 4 of them need 40.
      // Any other count, or too few bytes, leaves the connector without control points but still
      // valid.
      if ((n == 2 || n == 4) && c.Has(int64_t{n} * 10))
        for (int i = 0; i < n && !*err; ++i) {
          _HWP_DRAWING_SHAPE::ControlPoint p;
          p.kind = c.U16();
          p.at = Point(c);
          s->control_points.Add(p, err);
        }
    }
  } else if (id == kDrawRectangle) {
    Take(c, &s->rounding);
    if (s->version == 0) c.Skip(3);
    ReadPoints(c, &s->points, 4, err);
  } else if (id == kDrawEllipse) {
    Take(c, &s->attribute);
    ReadPoints(c, &s->points, 7, err);
  } else if (id == kDrawArc) {
    // Just the two low bits count, so a stored 6 becomes 2.
    s->attribute = c.U8() & 3;
    ReadPoints(c, &s->points, 3, err);
  } else if (id == kDrawPolygon || id == kDrawCurve) {
    const int64_t n = c.I32();
    // A point takes 8 bytes. The count comes from the file, so it is checked before ReadPoints
    // reserves memory for it.
    if (n < 0 || !c.Has(n * 8)) return Fail(err, ERR_CORRUPT);
    ReadPoints(c, &s->points, static_cast<int>(n), err);
    if (id == kDrawCurve && !*err) {
      s->segments.Resize(static_cast<int>(n), err);
      // `n` points have `n - 1` segments between them, so 4 points read 3 bytes. Missing segment
      // bytes are tolerated.
      for (int64_t i = 0; i + 1 < n && c.Has(1) && !*err; ++i) s->segments[static_cast<int>(i)] = c.U8();
    }
    // A repeated first point marks a closed outline and is dropped: A, B, C, A becomes A, B, C
    // with `closed` set. The segment read for C to A keeps its place in `segments`, which is not
    // shortened. Requiring 4 points leaves A, B, A open and keeps the access to the first and last
    // point valid.
    if (!*err && s->points.Size() >= 4 && s->points.Last() == s->points[0]) {
      s->closed = true;
      s->points.Pop();
    }
  } else if (id == kDrawTextArt) {
    ReadPoints(c, &s->points, 4, err);
    // Text comes before font, and the font can be found just after the text has been read whole.
    if (!*err) s->text = ReadHwpString(ctx.app, &c, err);
    if (!*err) s->font = ReadHwpString(ctx.app, &c, err);
  }
}

void ReadPictureKind(const HwpBodyContext& ctx, _HWP_DRAWING_PICTURE* p, int* err) {
  if (!ctx.records->IsRecord(kTagPicture, err)) return;
  ByteCursor c = ctx.records->Record();
  ReadHwpLineStyle(&c, &p->border);
  for (HwpPoint& corner : p->corners) corner = Point(c);
  p->crop_left = c.I32();
  p->crop_top = c.I32();
  p->crop_right = c.I32();
  p->crop_bottom = c.I32();
  p->margin_left = c.I16();
  p->margin_right = c.I16();
  p->margin_top = c.I16();
  p->margin_bottom = c.I16();
  // The picture part: brightness, contrast, effect and the BinData item.
  Take(c, &p->brightness);
  Take(c, &p->contrast);
  Take(c, &p->effect);
  // Stays 0 when the record ends before the item number.
  uint16_t item = 0;
  Take(c, &item);
  p->picture_id = item;
}

void ReadOleKind(const HwpBodyContext& ctx, _HWP_DRAWING_OLE* o, int* err) {
  if (!ctx.records->IsRecord(kTagOle, err)) return;
  ByteCursor c = ctx.records->Record();
  Take(c, &o->attribute);
  Take(c, &o->extent_width);
  Take(c, &o->extent_height);
  if (c.Has(2)) o->data_id = c.U16();
  ReadHwpLineStyle(&c, &o->border);
}

// Declared ahead because ReadGroup and ReadComponent call each other.
void ReadComponent(const HwpBodyContext& ctx, _HWP_DRAWING_ITEM* item, ByteCursor c, int depth, int* err);

// After the component record: the nested records of the object.
void ReadItemContent(const HwpBodyContext& ctx, _HWP_DRAWING_ITEM* item, int depth, int* err) {
  _HWP_R_Reader* r = ctx.records;
  // The result is ignored on purpose: this record is optional and its data is not used. It has to
  // be passed before the record of the object's kind can be matched.
  r->IsRecord(kTagCtrlData, err);
  if (*err) return;
  switch (item->family()) {
    case _HWP_DRAWING_ITEM::kShape: {
      auto* shape = static_cast<_HWP_DRAWING_SHAPE*>(item);
      // Bit 24 announces a text box, whose paragraph list stands before the record of the shape's
      // kind.
      if (shape->properties & (1u << 24)) {
        Ref<_HWP_PARA_LISTS> box = _HWP_PARA_LISTS::New(ctx.app, HwpListKind::kTextbox, err);
        if (*err) return;
        ReadHwpParaList(ctx, box.get(), depth + 1, err);
        // Attached before the status is tested, so paragraphs read before a failure stay with the
        // shape.
        shape->text_box = std::move(box);
        if (*err) return;
      }
      return ReadShapeKind(ctx, shape, err);
    }
    case _HWP_DRAWING_ITEM::kPicture:
      return ReadPictureKind(ctx, static_cast<_HWP_DRAWING_PICTURE*>(item), err);
    case _HWP_DRAWING_ITEM::kOle:
      return ReadOleKind(ctx, static_cast<_HWP_DRAWING_OLE*>(item), err);
    default:
      return;
  }
}

// A group's children: their ids stand in the group's component record; each child has its own
// component record and nested records.
void ReadGroup(const HwpBodyContext& ctx, _HWP_DRAWING_GROUP* group, ByteCursor& c, int depth, int* err) {
  const int64_t n = group->version == 0 ? c.I32() : c.U16();
  // The ids take 4 bytes each and are checked together before any child is created.
  if (!c.Ok() || n < 0 || !c.Has(n * 4)) return Fail(err, ERR_CORRUPT);
  Ref<_HWP_DRAWING_ITEM> first;
  _HWP_DRAWING_ITEM* tail = nullptr;
  for (int64_t i = 0; i < n && !*err; ++i) {
    Ref<_HWP_DRAWING_ITEM> child = _HWP_DRAWING_ITEM::New(ctx.app, c.U32(), err);
    if (*err) break;
    // `first` owns the head of the chain, and `tail` merely points at its last child, so appending
    // does not walk the chain.
    tail = tail ? tail->LinkNext(std::move(child)) : (first = std::move(child)).get();
  }
  // Runs even if creating a child failed, so the group owns those already made; the loop below
  // then reads nothing.
  group->AssignDrawings(std::move(first));
  for (_HWP_DRAWING_ITEM* child = group->First(); child && !*err; child = child->Next()) {
    ctx.records->ReadRecord(kTagComponent, err);
    if (*err) return;
    // Taken before the child is read, since reading nested records moves the reader on to other
    // levels.
    const int level = ctx.records->Level();
    ReadComponent(ctx, child, ctx.records->Record(), depth + 1, err);
    // Passes over nested records the child did not use, so that the next record is the next
    // sibling's component.
    if (!*err) ctx.records->SkipLevel(level, err);
  }
}

// The component record's data from the object's id on, then its nested records.
void ReadComponent(const HwpBodyContext& ctx, _HWP_DRAWING_ITEM* item, ByteCursor c, int depth, int* err) {
  // Groups and text boxes both add to `depth`, so this bounds the recursion however deeply a file
  // nests them.
  if (depth > limits::kHwpListDepth) return Fail(err, ERR_CORRUPT);
  // The comparison also consumes the id. A child's id must equal the one listed in its group's
  // record; a top-level object stores its id twice, and ReadHwpDrawing has already taken the
  // first.
  if (!c.Has(4) || c.U32() != item->Id()) return Fail(err, ERR_CORRUPT);
  ReadItemHeader(c, item, err);
  if (*err) return;
  if (item->family() == _HWP_DRAWING_ITEM::kShape) ReadShapeTail(c, static_cast<_HWP_DRAWING_SHAPE*>(item));
  if (item->family() == _HWP_DRAWING_ITEM::kGroup) {
    // The cursor stands right after the header, where the group's child count and ids begin.
    ReadGroup(ctx, static_cast<_HWP_DRAWING_GROUP*>(item), c, depth, err);
    return;
  }
  ReadItemContent(ctx, item, depth, err);
}

}  // namespace

Ref<_HWP_DRAWING_ITEM> ReadHwpDrawing(const HwpBodyContext& ctx, int depth, int* err) {
  _HWP_R_Reader* r = ctx.records;
  if (!r->IsRecord(kTagComponent, err)) return nullptr;
  const int level = r->Level();
  ByteCursor c = r->Record();
  if (!c.Has(4)) return Fail(err, ERR_CORRUPT, Ref<_HWP_DRAWING_ITEM>());
  Ref<_HWP_DRAWING_ITEM> item = _HWP_DRAWING_ITEM::New(ctx.app, c.U32(), err);
  if (*err) return nullptr;
  ReadComponent(ctx, item.get(), c, depth, err);
  if (!*err) r->SkipLevel(level, err);
  return item;  // what was read before a failure stays with the caller
}

}  // namespace zq
