// Placed objects of 2.x/3.0 paragraphs: the frame they share, captions, tables and pictures.
#include <algorithm>
#include <cstdlib>

#include "base/platform/memory.h"
#include "hwp/model/table.h"
#include "hwp/read/v3/hwp30_paragraph.h"
#include "hwp/read/v3/hwp30_styles.h"

namespace zq {
namespace {

constexpr int kFrameBytes = 62;
constexpr int kFrameTail = 4;
constexpr int kCellHeaderBytes = 27;
constexpr int kMaxEdges = 1024;
constexpr int kGridRowHeight = 70;
constexpr int kCellLookAhead = 4096;
constexpr uint16_t kHypertextFlags = 16;
constexpr uint32_t kTreatAsChar = 1;

int16_t Int16Of(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

// Offsets and their relative-position bits: -2 and -3 are relative positions, -1 is none.
void Position(int16_t pos, int32_t* offset, uint32_t* properties, int shift) {
  *offset = pos >= -3 && pos <= -1 ? 0 : int32_t{pos} * 4;
  const uint32_t rel = pos == -2 ? 2 : pos == -3 ? 1 : 0;
  *properties = (*properties & ~(7u << shift)) | (rel << shift);
}

struct CellHeader {
  int index = 0;  // order in the file
  int x = 0, y = 0, w = 0, h = 0;
  int shade = 0, percent = 0;
  uint8_t valign = 0, borders[4] = {}, flags = 0, flag = 0;
  bool valid = true;
  bool at_origin = false;  // stored with an x and y of 0, before any snapping
  int column = 0, row = 0, column_span = 1, row_span = 1;
};

// Sorted distinct edges; a value that finds the list full is not added.
class Edges {
 public:
  void Add(int v) {
    const uint16_t e = static_cast<uint16_t>(v);
    uint16_t* at = std::lower_bound(values_, values_ + n_, e);
    if ((at < values_ + n_ && *at == e) || n_ >= kMaxEdges) return;
    std::copy_backward(at, values_ + n_, values_ + n_ + 1);
    *at = e;
    ++n_;
  }
  /// Edges not above `v`.
  int Count(int v) const {
    if (v < 0) return 0;
    return static_cast<int>(
        std::upper_bound(values_, values_ + n_, static_cast<uint16_t>(std::min(v, 0xFFFF))) - values_);
  }

 private:
  uint16_t values_[kMaxEdges] = {};
  int n_ = 0;
};

bool Overlaps(const CellHeader& a, const CellHeader& b) {
  const int ar = a.x + a.w, br = b.x + b.w;
  return (a.x <= b.x && b.x < ar) || (br <= ar && a.x < br) || (ar < br && b.x < a.x);
}

// Straightens the edges of cells drawn by hand and finds each cell's rows and columns.
void CreateCells(CellHeader* cells, int n, int table_width) {
  Edges columns, rows;
  for (int i = 0; i < n; ++i) {
    CellHeader& c = cells[i];
    if (i == 0 || (c.y >= cells[i - 1].y + cells[i - 1].h && c.x <= 2)) {
      if (c.x > 0) c.w += c.x, c.x = 0;
    }
    if (std::abs(c.x + c.w - table_width) <= 2) c.w = table_width - c.x;
    if (i + 1 < n && cells[i + 1].y == c.y && std::abs(cells[i + 1].x - (c.x + c.w)) <= 2)
      c.w = cells[i + 1].x - c.x;
    // The bottom reaches to the next cell below that overlaps it. The cells are in position order,
    // so the first such cell is the nearest; the look-ahead is bounded so that a table of many
    // cells in one row stays linear.
    for (int k = i + 1, looked = 0; k < n && looked < kCellLookAhead; ++k, ++looked) {
      const CellHeader& o = cells[k];
      if (o.w <= 0 || o.h <= 0 || o.y <= c.y || !Overlaps(c, o)) continue;
      c.h = o.y - c.y;
      break;
    }
    columns.Add(c.x + c.w);
    rows.Add(c.y + c.h);
  }
  for (int i = 0; i < n; ++i) {
    CellHeader& c = cells[i];
    c.column = c.x == 0 ? 0 : columns.Count(c.x);
    c.column_span = std::max(1, columns.Count(c.x + c.w) - c.column);
    c.row = c.y == 0 ? 0 : rows.Count(c.y);
    c.row_span = std::max(1, rows.Count(c.y + c.h) - c.row);
  }
}

// Cells of a table whose every cell header is unusable: rows of a fixed height, a new one at each
// cell stored at the origin, each cell at its stored x. Their stored widths stay (at least 1), so
// that every cell keeps a column of its own to hold its text.
void GridCells(CellHeader* cells, int n) {
  int row = 0;
  for (int i = 0; i < n; ++i) {
    if (i > 0 && cells[i].at_origin) ++row;
    cells[i].y = row * kGridRowHeight;
    cells[i].w = std::max(cells[i].w, 1);
    cells[i].h = kGridRowHeight;
  }
}

void ReadCellHeaders(Hwp30Context& ctx, CellHeader* cells, int n, int* err) {
  for (int i = 0; i < n && !*err; ++i) {
    Hwp30Block<kCellHeaderBytes> b;
    ByteCursor c = b.Read(*ctx.in, err);
    if (*err) return;
    CellHeader& h = cells[i];
    h.index = i;
    c.Seek(2);
    h.shade = c.U16();
    h.x = c.I16();
    h.y = c.I16();
    h.w = c.U16();
    h.h = c.U16();
    c.Seek(16);
    h.valign = c.U8();
    for (uint8_t& side : h.borders) side = c.U8();
    h.percent = c.U8();
    h.flags = c.U8();
    h.flag = c.U8();
    h.valid = h.w > 0 && h.h > 0 && h.y >= 0;
    h.at_origin = h.x == 0 && h.y == 0;
  }
}

// Stored positions of hand-drawn tables are a few units off; close ones are made equal.
void SnapRows(CellHeader* cells, int n) {
  if (n < 2) return;
  for (int i = 0; i < n; ++i) {
    // A cell a few units high is a sliver left by hand drawing: it keeps no height.
    if (cells[i].y >= 1 && cells[i].y <= 5)
      cells[i].y = 0;
    else if (cells[i].h >= 1 && cells[i].h <= 5)
      cells[i].h = 0;
    if (i > 0 && std::abs(cells[i].y - cells[i - 1].y) < 3) cells[i].y = cells[i - 1].y;
  }
}

Ref<_HWP_PARA_LISTS> MakeCell(Hwp30Context& ctx, const CellHeader& h, int* err) {
  Ref<_HWP_PARA_LISTS> cell = _HWP_PARA_LISTS::New(ctx.app, HwpListKind::kCell, err);
  if (*err) return nullptr;
  HwpCellProps& p = cell->cell;
  p.column = static_cast<uint16_t>(h.column);
  p.row = static_cast<uint16_t>(h.row);
  p.column_span = static_cast<uint16_t>(h.column_span);
  p.row_span = static_cast<uint16_t>(h.row_span);
  p.width = static_cast<uint32_t>(std::max(h.w, 0)) * 4;
  p.height = static_cast<uint32_t>(std::max(h.h, 0)) * 4;
  cell->properties = (h.valign ? 1u << 5 : 0) | ((h.flags & 4) ? 1u << 3 : 2u << 3) | (h.flag ? 1u << 17 : 0);
  HwpBorderFill fill;
  for (int i = 0; i < 4; ++i) fill.sides[i] = Hwp30BorderLine(h.borders[i]);
  fill.diagonal.kind = fill.diagonal.width = 1;
  if (h.percent) {
    fill.fill.kinds = 1;
    fill.fill.background = Hwp30ShadeColor(h.shade, h.percent);
  }
  ctx.info->border_fills.Add(fill, err);
  p.border_fill = static_cast<uint16_t>(ctx.info->border_fills.Size());
  return *err ? nullptr : cell;
}

// The cells of a table: headers, geometry, then one paragraph list per header in file order.
void ReadCells(Hwp30Context& ctx, _HWP_TABLE* table, int n, int depth, int* err) {
  Array<CellHeader> cells(ctx.app);
  cells.Resize(n, err);
  if (*err) return;
  ReadCellHeaders(ctx, cells.Data(), n, err);
  if (*err) return;
  SnapRows(cells.Data(), n);
  // The geometry is worked out in position order over the usable cells.
  Array<CellHeader> sorted(ctx.app);
  sorted.Reserve(n, err);
  for (int i = 0; i < n && !*err; ++i)
    if (cells[i].valid) sorted.Add(cells[i], err);
  if (*err) return;
  if (sorted.Empty()) {
    GridCells(cells.Data(), n);
    for (int i = 0; i < n && !*err; ++i) {
      cells[i].valid = true;
      sorted.Add(cells[i], err);
    }
  }
  if (*err) return;
  // Rows and columns come from the cells' positions, whatever order they were stored in.
  std::stable_sort(sorted.begin(), sorted.end(), [](const CellHeader& a, const CellHeader& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  CreateCells(sorted.Data(), sorted.Size(), table->place.width / 4);
  Array<Ref<_HWP_PARA_LISTS>> lists(ctx.app);
  lists.Resize(n, err);
  for (int i = 0; i < sorted.Size() && !*err; ++i) lists[sorted[i].index] = MakeCell(ctx, sorted[i], err);
  // The texts follow in file order; a text without a usable cell is read and dropped.
  for (int i = 0; i < n && !*err; ++i) {
    if (!lists[i]) {
      SkipHwp30ParaList(ctx, depth + 1, err);
      continue;
    }
    ReadHwp30ParaList(ctx, lists[i].get(), depth + 1, err);
    table->AddCell(std::move(lists[i]), err);
  }
  int rows = 0;
  for (int i = 0; i < table->CellCount(); ++i) {
    const HwpCellProps& p = table->CellAt(i)->cell;
    rows = std::max(rows, p.row + p.row_span);
  }
  table->row_count = static_cast<uint16_t>(std::min(rows, 0xFFFF));
}

}  // namespace

void ReadHwp30Frame(Hwp30Context& ctx, Hwp30Frame* f, int* err) {
  Hwp30Block<kFrameBytes + kFrameTail> b;
  ctx.in->Read(b.bytes, kFrameBytes, err);
  if (*err) return;
  ByteCursor c = b.Cursor();
  f->anchor = c.U8();
  f->wrap = c.U8();
  f->h_pos = c.I16();
  f->v_pos = c.I16();
  f->flags = c.U16();
  f->kind = c.U16();
  for (int32_t& v : f->outer) v = int32_t{c.I16()} * 4;
  for (int32_t& v : f->inner) v = int32_t{c.I16()} * 4;
  for (int32_t& v : f->cell) v = int32_t{c.I16()} * 4;
  f->width = int32_t{c.U16()} * 4;
  f->height = int32_t{c.U16()} * 4;
  f->length38 = int32_t{c.I16()} * 4;
  c.Seek(46);
  f->length46 = int32_t{c.I16()} * 4;
  if (f->kind == 14) return;
  ctx.in->Read(b.bytes + kFrameBytes, kFrameTail, err);
  c.Seek(kFrameBytes);
  f->caption_kind = c.U16();
}

void ApplyHwp30Frame(Hwp30Context& ctx, const Hwp30Frame& f, int32_t drawing_value, HwpObjectPlacement* p) {
  if (f.anchor == 0) p->properties |= kTreatAsChar;
  p->z_order = static_cast<int32_t>(static_cast<uint32_t>(ctx.object_number++) | 0x80000000u);
  if (f.anchor == 2) p->properties = (p->properties | 0x108) & ~0x210u;
  if (f.anchor == 3) p->properties &= ~0x318u;
  if (f.anchor == 1) p->properties = (p->properties | 0x210) & ~0x108u;
  if (f.anchor != 0) {
    Position(f.h_pos, &p->x, &p->properties, 10);
    Position(f.v_pos, &p->y, &p->properties, 5);
    uint32_t wrap = 0x200000;
    if (f.wrap == 1) {
      wrap = 0x400000;
      if (drawing_value >= 0) {
        wrap = 0x600000;
        p->z_order = drawing_value & 0x7FFFFFFF;
      }
    } else if (f.wrap == 2) {
      wrap = 0x3000000;
    }
    p->properties = (p->properties & ~(0x1Fu << 21)) | wrap;
  }
  p->width = f.width;
  p->height = f.height;
  p->margin_left = Int16Of(f.outer[0]);
  p->margin_right = Int16Of(f.outer[1]);
  p->margin_top = Int16Of(f.outer[2]);
  p->margin_bottom = Int16Of(f.outer[3]);
  const uint32_t kind = f.kind == 10 ? 2 : f.kind == 11 ? 1 : 0;
  if (kind) p->properties = (p->properties & ~(3u << 26)) | (kind << 26);
}

void ReadHwp30Caption(Hwp30Context& ctx, const Hwp30Frame& f, _HWP_SPCH_OBJECT* object, int depth, int* err) {
  const int k = f.caption_kind;
  const bool caption = (k >= 1 && k <= 3 && f.length46 >= 1) ||
                       (((k >= 4 && k <= 7) || k > 8) && f.length38 >= 1) ||
                       (k == 8 && f.length38 > 0 && (f.flags & 4));
  Ref<_HWP_PARA_LISTS> list = _HWP_PARA_LISTS::New(ctx.app, HwpListKind::kCaption, err);
  if (*err) return;
  ReadHwp30ParaList(ctx, list.get(), depth + 1, err);
  if (*err || !caption || !object) return;
  constexpr uint8_t kSides[8] = {2, 3, 2, 0, 0, 1, 1, 1};
  constexpr uint8_t kAligns[8] = {0, 0, 0, 2, 0, 2, 0, 1};
  const int side = k >= 1 && k <= 8 ? kSides[k - 1] : 3;
  const int align = k >= 1 && k <= 8 ? kAligns[k - 1] : 0;
  list->caption_flags = static_cast<uint32_t>(side);
  list->properties |= static_cast<uint32_t>(align) << 5;
  list->caption_width = static_cast<uint32_t>(std::max(f.length38, 0));
  object->caption = std::move(list);
  object->place.properties |= 1u << 29;
}

Ref<_HWP_SPCH_COMPLEX> ReadHwp30Table(Hwp30Context& ctx, int depth, int* err) {
  ctx.in->Skip(14, err);
  Hwp30Frame frame;
  if (!*err) ReadHwp30Frame(ctx, &frame, err);
  Hwp30Block<10> b;
  ByteCursor c = *err ? ByteCursor() : b.Read(*ctx.in, err);
  if (*err) return nullptr;
  c.Seek(2);
  const uint16_t instance = c.U16();
  const int16_t kind = c.I16();
  const int16_t n = c.I16();
  if (n < 0) return Fail(err, ERR_CORRUPT, Ref<_HWP_SPCH_COMPLEX>());
  if (kind == 2) {
    // An equation: its cells and texts are skipped whole.
    ctx.in->Skip(int64_t{n} * kCellHeaderBytes, err);
    for (int i = 0; i <= n && !*err; ++i) SkipHwp30ParaList(ctx, depth + 1, err);
    return nullptr;
  }
  if (frame.flags == kHypertextFlags) {
    ctx.in->Skip(kCellHeaderBytes, err);
    for (int i = 0; i < 2 && !*err; ++i) SkipHwp30ParaList(ctx, depth + 1, err);
    return nullptr;
  }
  Ref<_HWP_SPCH_COMPLEX> control = NewHwpControl(ctx.app, kCtrlTable, -1, 0, 0, err);
  if (*err) return nullptr;
  auto* table = static_cast<_HWP_TABLE*>(control.get());
  ApplyHwp30Frame(ctx, frame, -1, &table->place);
  table->flags &= ~3u;
  table->margin_left = Int16Of(frame.cell[0]);
  table->margin_right = Int16Of(frame.cell[1]);
  table->margin_top = Int16Of(frame.cell[2]);
  table->margin_bottom = Int16Of(frame.cell[3]);
  table->place.instance_id = instance;
  ReadCells(ctx, table, n, depth, err);
  if (!*err) ReadHwp30Caption(ctx, frame, table, depth, err);
  return *err ? nullptr : control;
}

// A picture of the frame's size, with no data yet; frame flag bit 0 gives it a thin border.
/// A frame length less the crops at its two ends, kept within the lengths a frame can hold.
static int32_t CropOf(int32_t length, int32_t start, int32_t end) {
  constexpr int64_t kLongest = int64_t{0xFFFF} * 4;
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{length} - start - end, 0, kLongest));
}

static Ref<_HWP_DRAWING_ITEM> FramePicture(Hwp30Context& ctx, const Hwp30Frame& frame, int* err) {
  Ref<_HWP_DRAWING_ITEM> body = _HWP_DRAWING_ITEM::New(ctx.app, kDrawPicture, err);
  if (*err) return nullptr;
  auto* p = static_cast<_HWP_DRAWING_PICTURE*>(body.get());
  p->width = p->initial_width = frame.width;
  p->height = p->initial_height = frame.height;
  p->corners[1] = {frame.width, 0};
  p->corners[2] = {frame.width, frame.height};
  p->corners[3] = {0, frame.height};
  if (frame.flags & 1) {
    p->border.properties = 1;
    p->border.width = 1;
  }
  return body;
}

/// The header of a drawing's objects: its length, the value its frame takes, and sizes.
constexpr int kDrawingHeaderBytes = 28;

Ref<_HWP_SPCH_COMPLEX> ReadHwp30Picture(Hwp30Context& ctx, int depth, int* err) {
  Hwp30Block<14> head;
  ByteCursor h = head.Read(*ctx.in, err);
  Hwp30Frame frame;
  if (!*err) ReadHwp30Frame(ctx, &frame, err);
  if (*err) return nullptr;
  h.Seek(6);
  const int64_t extra = h.U32();
  Ref<_HWP_SPCH_COMPLEX> control = NewHwpControl(ctx.app, kCtrlDrawing, -1, 0, 0, err);
  if (*err) return nullptr;
  auto* object = static_cast<_HWP_SPCH_OBJECT*>(control.get());
  int32_t drawing_value = -1;
  int64_t used = 0;  // of the extra data, what the drawing read
  if (ctx.version->number == 30) {
    Hwp30Block<274> b;
    ByteCursor c = b.Read(*ctx.in, err);
    if (*err) return nullptr;
    const int kind = c.U8();
    int32_t crop_left = int32_t{c.I16()} * 4, crop_top = int32_t{c.I16()} * 4, crop_right = 0,
            crop_bottom = 0;
    c.Seek(9);
    const std::span<const uint8_t> name = Hwp30Name(c.Sub(255), 255);
    c.Seek(265);
    const int8_t contrast = c.I8(), brightness = c.I8();
    const uint8_t effect = c.U8();
    int32_t inner[4];
    for (int i = 0; i < 4; ++i) {
      inner[i] = std::max(frame.inner[i], 0);
      if (frame.inner[i] >= 0) continue;
      if (i == 0) crop_left -= frame.inner[i];
      if (i == 2) crop_top -= frame.inner[i];
      if (i == 1) crop_right = -frame.inner[i];
      if (i == 3) crop_bottom = -frame.inner[i];
    }
    // The frame holds the picture uncut: the object and its picture stand in what the crops leave.
    frame.width = CropOf(frame.width, crop_left, crop_right);
    frame.height = CropOf(frame.height, crop_top, crop_bottom);
    Ref<_HWP_DRAWING_ITEM> body;
    if (kind == 0 || kind == 2) {
      body = FramePicture(ctx, frame, err);
      if (*err) return nullptr;
      auto* p = static_cast<_HWP_DRAWING_PICTURE*>(body.get());
      p->crop_left = crop_left;
      p->crop_top = crop_top;
      p->crop_right = crop_right;
      p->crop_bottom = crop_bottom;
      p->margin_left = Int16Of(inner[0]);
      p->margin_right = Int16Of(inner[1]);
      p->margin_top = Int16Of(inner[2]);
      p->margin_bottom = Int16Of(inner[3]);
      p->brightness = brightness;
      p->contrast = contrast;
      p->effect = effect;
      if (kind == 2) p->picture_id = ctx.pictures->EmbedId(name, err);
    } else if (kind == 1) {
      body = _HWP_DRAWING_ITEM::New(ctx.app, kDrawOle, err);
      if (*err) return nullptr;
      auto* o = static_cast<_HWP_DRAWING_OLE*>(body.get());
      o->width = o->extent_width = frame.width;
      o->height = o->extent_height = frame.height;
    } else if (kind == 3) {
      const int64_t start = ctx.in->Position();
      Hwp30Block<kDrawingHeaderBytes> d;
      ByteCursor dc = d.Read(*ctx.in, err);
      if (*err) return nullptr;
      // Like an object's byte count, the header's length leaves out its own four bytes.
      const int64_t length = dc.U32();
      drawing_value = dc.I32();
      constexpr int kCounted = kDrawingHeaderBytes - 4;
      const int64_t beyond = std::min(length, extra) - kCounted;  // within the extra data
      if (beyond > 0) ctx.in->Skip(beyond, err);
      bool more = false;
      if (!*err) body = ReadHwp30Drawing(ctx, depth, &more, err);
      if (*err) return nullptr;
      used = ctx.in->Position() - start;
    }
    object->body = std::move(body);
  } else {
    // A 2.x picture keeps no name to find its data by: it stands as an empty picture of its
    // frame, with the crops of its block.
    Hwp30Block<82> b;
    ByteCursor c = b.Read(*ctx.in, err);
    if (*err) return nullptr;
    Ref<_HWP_DRAWING_ITEM> body = FramePicture(ctx, frame, err);
    if (*err) return nullptr;
    auto* p = static_cast<_HWP_DRAWING_PICTURE*>(body.get());
    c.Seek(42);
    p->crop_left = int32_t{c.I16()} * 4;
    p->crop_top = int32_t{c.I16()} * 4;
    object->body = std::move(body);
  }
  if (*err) return nullptr;
  ApplyHwp30Frame(ctx, frame, drawing_value, &object->place);
  if (extra > used) ctx.in->Skip(extra - used, err);
  if (!*err) ReadHwp30Caption(ctx, frame, object, depth, err);
  return *err ? nullptr : control;
}

}  // namespace zq
