// The drawing objects of a 3.0 drawing: a 92-byte header per object, optional blocks that its
// flags announce, then its kind's data. Lengths are 1/1800 inch and become 1/7200 inch here.
#include <algorithm>

#include "base/limits.h"
#include "hwp/read/v3/hwp30_paragraph.h"
#include "hwp/read/v3/hwp30_styles.h"

namespace zq {
namespace {

constexpr int kHeaderBytes = 92;
constexpr int kHeaderCounted = 88;  // header bytes after the byte count
constexpr int kGeometryBytes = 32;
// Set in a colour word or in the line attribute, this bit means that there is no such colour or no
// line.
constexpr uint32_t kNone = 1u << 28;

// Each bit announces a block after the header; they are read in the order geometry, shade, image,
// extra, text box. The low bits 1, 2 and 4 are tested bare in ReadKind, with a meaning that
// depends on the kind.
enum Flags : uint32_t {
  kShade = 0x10000,
  kGeometry = 0x20000,
  kImage = 0x40000,
  kTextbox = 0x80000,
  kExtra = 0x100000,
};

enum Kind {
  kGroup = 0,
  kLine = 1,
  kRect = 2,
  kEllipse = 3,
  kArc = 4,
  kPolygon = 5,
  kRect2 = 6,
  kCurve = 7,
  kEllipseArc = 8,
  kArcPoints = 9,
  kCurveSegments = 10
};

struct Header {
  int64_t rest = 0;  // bytes after the header
  int kind = 0;
  uint16_t follow = 0;
  int32_t width = 0, height = 0, ox = 0, oy = 0;
  int32_t line_kind = 0, line_width = 0;
  uint32_t line_colour = 0, line_attribute = 0;
  uint32_t face = 0, brush = 0, back = 0;
  int32_t margin_h = 0, margin_v = 0;
  uint32_t flags = 0;
};

// Returns 0 for an unknown kind, which ReadHeader turns into ERR_CORRUPT. Kinds that share an id
// can differ in their stored data, so ReadKind still switches on the kind itself.
uint32_t IdOf(int kind) {
  switch (kind) {
    case kGroup:
      return kDrawGroup;
    case kLine:
      return kDrawLine;
    case kRect:
    case kRect2:
      return kDrawRectangle;
    case kEllipse:
    case kEllipseArc:
      return kDrawEllipse;
    case kArc:
    case kArcPoints:
      return kDrawArc;
    case kPolygon:
      return kDrawPolygon;
    case kCurve:
    case kCurveSegments:
      return kDrawCurve;
    default:
      return 0;
  }
}

void ReadHeader(Hwp30Context& ctx, Header* h, int* err) {
  Hwp30Block<kHeaderBytes> b;
  ByteCursor c = b.Read(*ctx.in, err);
  if (*err) return;
  // The byte count leaves out its own four bytes: a count of 128 gives a rest of 40. A count below
  // 88 gives a negative rest, which ReadPointList raises to 0 and the geometry tests reject.
  h->rest = int64_t{c.I32()} - kHeaderCounted;
  h->kind = c.U16();
  h->follow = c.U16();
  c.Seek(16);
  h->width = c.I32() * 4;
  h->height = c.I32() * 4;
  h->ox = c.I32() * 4;
  h->oy = c.I32() * 4;
  c.Seek(48);
  h->line_kind = c.I32();
  // Kept in the file's unit, unlike the lengths above, because LineStyle compares it with 141
  // before scaling it.
  h->line_width = c.I32();
  h->line_colour = c.U32();
  h->line_attribute = c.U32();
  c.Skip(4);
  h->face = c.U32();
  h->brush = c.U32();
  h->back = c.U32();
  h->margin_h = c.I32() * 4;
  h->margin_v = c.I32() * 4;
  h->flags = c.U32();
  if (!IdOf(h->kind) && h->kind != kGroup) Fail(err, ERR_CORRUPT);
}

// The line that the header describes: 3.0 kinds count from 0 for a solid line, and a dotted line
// (2) too wide for its dots is stored as a dashed one (1).
void LineStyle(const Header& h, HwpLineStyle* line) {
  // A stored 2 with a width of 200 becomes 1 and so kind 2; with a width of 100 it gives kind 3. A
  // stored 5 is past the last kind and ends as 0, the value for no line.
  const int32_t stored = h.line_kind == 2 && h.line_width > 141 ? 1 : h.line_kind;
  int kind = stored + 1;
  if (kind > 5 || kind < 0 || (h.line_attribute & kNone)) kind = 0;
  line->properties = static_cast<uint32_t>(kind);
  line->width = std::max(h.line_width, 0) * 4;
  line->colour = h.line_colour & 0xFFFFFF;
}

void Brush(const Header& h, HwpFill* fill) {
  // The fill stays as it was when all three are absent; one that is present is enough to make it a
  // fill.
  if ((h.face & kNone) && (h.brush & kNone) && (h.back & kNone)) return;
  fill->kinds |= 1;
  fill->background = (h.face & kNone) ? 0xFFFFFFFF : h.face & 0xFFFFFF;
  if ((h.brush >> 24) == 1) {
    const uint32_t pattern = h.brush & 0xFFFFFF;
    // A top byte of 1 marks a pattern, numbered by the low 24 bits: 0x01000003 gives 3, while
    // 0x01000009 is out of range and gives -1.
    fill->pattern = pattern < 6 ? static_cast<int32_t>(pattern) : -1;
    fill->pattern_colour = (h.back & kNone) ? 0xFFFFFFFF : h.back & 0xFFFFFF;
  }
}

// The blocks every object may have after its geometry: gradient, picture, the 3-byte block.
void ReadAttributes(Hwp30Context& ctx, const Header& h, _HWP_DRAWING_SHAPE* s, int* err) {
  s->width = s->initial_width = h.width;
  s->height = s->initial_height = h.height;
  LineStyle(h, &s->line);
  Brush(h, &s->fill);
  if (h.flags & kShade) {
    Hwp30Block<kHwp30ShadeBytes> b;
    ByteCursor c = b.Read(*ctx.in, err);
    if (*err) return;
    ReadHwp30Shade(c, &s->fill);
  }
  const bool extra = h.flags & kExtra;
  if (h.flags & kImage) {
    // The 3-byte block directly follows the picture block, so one read takes both. Without it the
    // last three bytes stay zero, and `extra` tells the callee which case it has.
    Hwp30Block<kHwp30PictureFillBytes + 3> b;
    ctx.in->Read(b.bytes, kHwp30PictureFillBytes + (extra ? 3 : 0), err);
    if (*err) return;
    ReadHwp30PictureFill(ctx, b.Cursor(), extra, &s->fill, err);
  } else if (extra) {
    ctx.in->Skip(3, err);
  }
}

// A paragraph list follows the 8 bytes only when the value at offset 4 is positive. ReadKind calls
// this too, since a rectangle's own data has the same form whether or not kTextbox is set.
void ReadTextbox(Hwp30Context& ctx, const Header& h, _HWP_DRAWING_SHAPE* s, int depth, int* err) {
  Hwp30Block<8> b;
  ByteCursor c = b.Read(*ctx.in, err);
  if (*err) return;
  c.Seek(4);
  if (c.I32() <= 0) return;
  Ref<_HWP_PARA_LISTS> box = _HWP_PARA_LISTS::New(ctx.app, HwpListKind::kTextbox, err);
  if (*err) return;
  // Clamped before narrowing: a margin of 40000 becomes 32767 instead of wrapping to a negative
  // number.
  box->margin_left = box->margin_right = static_cast<int16_t>(std::clamp(h.margin_h, -32768, 32767));
  box->margin_top = box->margin_bottom = static_cast<int16_t>(std::clamp(h.margin_v, -32768, 32767));
  ReadHwp30ParaList(ctx, box.get(), depth + 1, err);
  // Attached even after an error, so that the paragraphs read until then stay with the shape.
  s->text_box = std::move(box);
  s->properties |= 1u << 24;
}

// x and y count from the object's origin and must already be scaled by 4, as ox and oy are: a
// stored x of 10 with a stored origin of 25 gives 100 + 40 = 140.
HwpPoint At(const Header& h, int32_t x, int32_t y) { return {h.ox + x, h.oy + y}; }

void AddPoint(_HWP_DRAWING_SHAPE* s, HwpPoint p, int* err) { s->points.Add(p, err); }

void ReadPointList(Hwp30Context& ctx, const Header& h, _HWP_DRAWING_SHAPE* s, int* err) {
  Hwp30Block<12> b;
  ByteCursor c = b.Read(*ctx.in, err);
  if (*err) return;
  c.Seek(4);
  // Held in 64 bits so that n * 8 cannot overflow. With a rest of 40, five points pass and six are
  // ERR_CORRUPT, before anything is reserved.
  const int64_t n = c.I32();
  // Each point takes 8 bytes of what the object says it holds.
  if (n < 0 || n * 8 > std::max<int64_t>(h.rest, 0)) return Fail(err, ERR_CORRUPT);
  s->points.Reserve(static_cast<int>(n), err);
  for (int64_t i = 0; i < n && !*err; ++i) {
    Hwp30Block<8> p;
    ByteCursor pc = p.Read(*ctx.in, err);
    if (!*err) AddPoint(s, At(h, pc.I32() * 4, pc.I32() * 4), err);
  }
  if (*err) return;
  s->segments.Resize(static_cast<int>(n), err);
  if (h.kind == kCurveSegments)
    for (int64_t i = 0; i < n && !*err; ++i) ctx.in->Read(&s->segments[static_cast<int>(i)], 1, err);
  // The points A, B, C, A become a closed A, B, C, while A, B, A is too short and stays open.
  // `segments` keeps its n entries.
  if (!*err && s->points.Size() >= 4 && s->points.Last() == s->points[0]) {
    s->closed = true;
    s->points.Pop();
  }
}

// Must run after the optional blocks, since the kind's data stands behind them. `geometry` is null
// when the object has no such block; otherwise its cursor is copied, because reading moves it.
void ReadKind(Hwp30Context& ctx, const Header& h, const ByteCursor* geometry, _HWP_DRAWING_SHAPE* s,
              int depth, int* err) {
  const int32_t w = h.width, ht = h.height;
  switch (h.kind) {
    case kLine: {
      Hwp30Block<12> b;
      ByteCursor c = b.Read(*ctx.in, err);
      if (*err) return;
      c.Seek(4);
      const int32_t flip = c.I32();
      // Bit 0 starts the line at the right edge, bit 1 at the bottom. In a box of 400 by 200, a
      // flip of 1 runs from (400, 0) to (0, 200).
      const int32_t x0 = (flip & 1) ? w : 0, y0 = (flip & 2) ? ht : 0;
      AddPoint(s, At(h, x0, y0), err);
      if (!*err) AddPoint(s, At(h, w - x0, ht - y0), err);
      return;
    }
    case kRect:
    case kRect2: {
      if (geometry) {
        ByteCursor g = *geometry;
        for (int i = 0; i < 4 && !*err; ++i) AddPoint(s, At(h, g.I32() * 4, g.I32() * 4), err);
      } else {
        // Without a geometry block the corners lie 4 units inside the box: 400 by 200 gives (4,
        // 4), (396, 4), (396, 196) and (4, 196).
        const HwpPoint c[4] = {At(h, 4, 4), At(h, w - 4, 4), At(h, w - 4, ht - 4), At(h, 4, ht - 4)};
        for (const HwpPoint& p : c) AddPoint(s, p, err);
      }
      s->rounding = (h.flags & 4) ? 50 : (h.flags & 1) ? 10 : 0;
      if (!*err) ReadTextbox(ctx, h, s, depth, err);
      return;
    }
    case kEllipse:
    case kEllipseArc: {
      Hwp30Block<24> b;
      ByteCursor c = b.Cursor();
      // The buffer fits the longer form; a full ellipse fills just its first 8 bytes.
      ctx.in->Read(b.bytes, h.kind == kEllipse ? 8 : 24, err);
      if (*err) return;
      const HwpPoint o = At(h, w / 2, ht / 2);
      // The centre, then the middles of the top and right edges, which are the ends of the two
      // axes.
      const HwpPoint pts[3] = {o, At(h, w / 2, 0), At(h, w, ht / 2)};
      for (const HwpPoint& p : pts) AddPoint(s, p, err);
      if (h.kind == kEllipseArc && !*err) {
        c.Seek(8);
        const HwpPoint start = At(h, c.I32() * 4, c.I32() * 4), end = At(h, c.I32() * 4, c.I32() * 4);
        const HwpPoint more[4] = {start, end, start, end};
        for (const HwpPoint& p : more) AddPoint(s, p, err);
        s->attribute = 2 | ((h.flags & 2) ? 1u << 8 : 0);
      }
      return;
    }
    case kArc:
    case kArcPoints: {
      HwpPoint centre, p, q;
      if (h.kind == kArc) {
        Hwp30Block<12> b;
        ByteCursor c = b.Read(*ctx.in, err);
        if (*err) return;
        c.Seek(4);
        // Only the low two bits count. In a box of 400 by 200, quarter 0 puts the centre at (0,
        // 200), p at (400, 200) and q at (0, 0); quarter 2 puts the centre at (400, 0).
        const int quarter = c.I32() & 3;
        // The centre stands at one corner of the box; the arc joins the two corners beside it.
        const bool right = quarter == 1 || quarter == 2, top = quarter >= 2;
        const int32_t cx = right ? w : 0, cy = top ? 0 : ht;
        centre = At(h, cx, cy);
        p = At(h, w - cx, cy);
        q = At(h, cx, ht - cy);
      } else {
        ctx.in->Skip(8, err);
        // These arcs take their points from the geometry block alone; without one the shape is
        // kept with no points.
        if (*err || !geometry) return;
        ByteCursor g = *geometry;
        centre = At(h, g.I32() * 4, g.I32() * 4);
        q = At(h, g.I32() * 4, g.I32() * 4);
        p = At(h, g.I32() * 4, g.I32() * 4);
      }
      // Drawing runs from parameter 2700 (centre minus the second axis) to 3600 (the first axis).
      const HwpPoint a2{2 * centre.x - p.x, 2 * centre.y - p.y};
      // Quarter 0 of a 400 by 200 box, with p at (400, 200), gives a2 = (-400, 200), which is p
      // mirrored through the centre.
      const HwpPoint pts[3] = {centre, q, a2};
      for (const HwpPoint& pt : pts) AddPoint(s, pt, err);
      s->attribute = (h.flags & 2) ? 1 : 0;
      return;
    }
    case kPolygon:
    case kCurve:
    case kCurveSegments:
      return ReadPointList(ctx, h, s, err);
    default:
      return;
  }
}

Ref<_HWP_DRAWING_ITEM> ReadGroup(Hwp30Context& ctx, const Header& h, int depth, int* err) {
  Ref<_HWP_DRAWING_ITEM> item = _HWP_DRAWING_ITEM::New(ctx.app, kDrawGroup, err);
  if (*err) return nullptr;
  item->width = item->initial_width = h.width;
  item->height = item->initial_height = h.height;
  // Its blocks stand in the order every object has them, its text box last; its own 8 bytes of
  // data come after them, as a shape's data does.
  int64_t skip = 0;
  // This test must match the one in ReadHwp30Drawing, and the sizes those of ReadAttributes:
  // nothing frames the blocks, so a wrong total would shift every later read.
  if ((h.flags & kGeometry) && h.rest > 31) skip += kGeometryBytes;
  if (h.flags & kShade) skip += kHwp30ShadeBytes;
  if (h.flags & kImage) skip += kHwp30PictureFillBytes;
  if (h.flags & kExtra) skip += 3;
  ctx.in->Skip(skip, err);
  if (!*err && (h.flags & kTextbox)) {
    Hwp30Block<8> b;
    ByteCursor c = b.Read(*ctx.in, err);
    c.Seek(4);
    if (!*err && c.I32() > 0) SkipHwp30ParaList(ctx, depth + 1, err);
  }
  if (!*err) ctx.in->Skip(8, err);
  Ref<_HWP_DRAWING_ITEM> first;
  _HWP_DRAWING_ITEM* tail = nullptr;
  // Each child's header says whether a sibling follows. A nested group reads its own children
  // first, so the next read here starts at the sibling. `first` owns the chain and `tail` saves
  // walking it for each child.
  for (bool more = true; more && !*err;) {
    Ref<_HWP_DRAWING_ITEM> child = ReadHwp30Drawing(ctx, depth + 1, &more, err);
    if (child) tail = tail ? tail->LinkNext(std::move(child)) : (first = std::move(child)).get();
  }
  static_cast<_HWP_DRAWING_GROUP*>(item.get())->AssignDrawings(std::move(first));
  return item;  // what was read before a failure stays
}

}  // namespace

// Returns null when the depth or the header is refused, but a partly filled item when a later
// block fails, so callers must test `err` and not the pointer. `more` tells whether another object
// follows at the same level.
Ref<_HWP_DRAWING_ITEM> ReadHwp30Drawing(Hwp30Context& ctx, int depth, bool* more, int* err) {
  *more = false;
  if (depth > limits::kGroupDepth) return Fail(err, ERR_CORRUPT, Ref<_HWP_DRAWING_ITEM>());
  Header h;
  ReadHeader(ctx, &h, err);
  if (*err) return nullptr;
  *more = h.follow & 1;
  // `more` is already set from this group's own header; ReadGroup tracks its children with a
  // separate variable.
  if (h.kind == kGroup) return ReadGroup(ctx, h, depth, err);
  Ref<_HWP_DRAWING_ITEM> item = _HWP_DRAWING_ITEM::New(ctx.app, IdOf(h.kind), err);
  if (*err) return nullptr;
  auto* shape = static_cast<_HWP_DRAWING_SHAPE*>(item.get());
  Hwp30Block<kGeometryBytes> g;
  // The flag alone is not enough: the object must also claim at least the block's 32 bytes, or it
  // is read as having no geometry.
  const bool has_geometry = (h.flags & kGeometry) && h.rest > 31;
  if (has_geometry) ctx.in->Read(g.bytes, kGeometryBytes, err);
  const ByteCursor geometry = g.Cursor();
  if (!*err) ReadAttributes(ctx, h, shape, err);
  if (!*err && (h.flags & kTextbox)) ReadTextbox(ctx, h, shape, depth, err);
  if (!*err) ReadKind(ctx, h, has_geometry ? &geometry : nullptr, shape, depth, err);
  return item;
}

}  // namespace zq
