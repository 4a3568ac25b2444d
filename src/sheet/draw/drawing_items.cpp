/*
 * Turns the anchors of a sheet's shapes into cells, offsets and sizes in document units, and keeps
 * the resulting items sorted for drawing. A shape enters through AddDrawItem, which brings its
 * anchor into cell form, measures it against the sheet's current rows and columns, and then files
 * it either with the notes or among the ordered items. Header and footer pictures take a separate
 * path, without cells. The steps at the end draw single shapes and groups, and look up a chart by
 * the number that AddDrawItem may have stored in the shape.
 */
#include "sheet/draw/drawing_items.h"

#include <algorithm>

#include "base/numbers/saturate.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/text_style.h"
#include "framework/viewer/viewer.h"
#include "sheet/model/workbook.h"

namespace zq {

namespace {

constexpr int kZoom = 10000;
constexpr int kColumnOffsetUnit = 1024;  // BIFF anchors: x offsets in 1/1024 of the column
constexpr int kRowOffsetUnit = 256;      // ... y offsets in 1/256 of the row
constexpr int kChartUnit = 4200;         // chart items: positions in 1/4200 of the chart
constexpr int kFirstPagePictures = 1, kEvenPagePictures = 2;
// Equals 6. The kAnchorUnits bit makes _XLS_DRAW_ITEM::New read the offsets as document units, and
// makes CompleteAnchor leave the anchor alone.
constexpr int kConvertedFlags = kAnchorUnits | 2;

int Saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

/// Column or row sizes of a sheet, so that one walk serves both directions.
struct Axis {
  // Held by reference, so an Axis must not outlive its sheet; here each one is local to a
  // function.
  const _Xls_Sheet& sheet;
  bool rows;
  int limit() const { return rows ? kMaxSheetRows : kMaxSheetCols; }
  int Size(int i) const { return rows ? sheet.RowPixel(i, kZoom) : sheet.ColPixel(i, kZoom); }
  // Both ends are included. Extent asks for first + 1 to last - 1, which for neighbouring cells is
  // an empty range (cells 3 and 4 give 4 to 3) and has to measure 0.
  int64_t Span(int first, int last) const {
    return rows ? sheet.RowHeight(first, last, kZoom) : sheet.ColWidth(first, last, kZoom);
  }
  int Clamp(int i) const { return std::clamp(i, 0, limit() - 1); }
};

/// Steps from `start` over whole cells while `length` reaches past them; answers the cell
/// reached and leaves the rest in `length`. Stops at the grid's last cell.
int Walk(const Axis& axis, int start, int64_t* length) {
  // With cells of 100, a start of 2 and a length of 250, the walk ends in cell 4 with 50 left. A
  // length of exactly 100 ends in cell 3 with 0 left, so an end on a border belongs to the next
  // cell. Cells of size 0 are stepped over while some length remains.
  int i = axis.Clamp(start);
  while (*length > 0 && i < axis.limit() - 1) {
    const int size = axis.Size(i);
    if (*length < size) break;
    *length -= size;
    ++i;
  }
  // A negative start offset can bring a negative length in; it counts as the cell's near edge. In
  // the grid's last cell the rest may be larger than the cell.
  if (*length < 0) *length = 0;
  return i;
}

/// The extent of an anchor along one axis, from its first cell and offset to its last cell
/// and end offset; offsets in `unit` of the cell (1 for document units).
int64_t Extent(const Axis& axis, int first, int first_offset, int last, int last_offset, int unit,
               int* start) {
  first = axis.Clamp(first);
  last = axis.Clamp(last);
  const int64_t w1 = axis.Size(first);
  // A cell of 200 with offset 512 in units of 1024 starts at 100. The product is formed in 64
  // bits, as size times offset could pass the range of int.
  const int64_t offset = unit > 1 ? w1 * first_offset / unit : first_offset;
  *start = Saturate(offset);
  if (first < last) {
    const int64_t tail = unit > 1 ? int64_t{axis.Size(last)} * last_offset / unit : last_offset;
    // Rest of the first cell, the whole cells between, and the part used of the last one. With the
    // first cell's 100 left, 300 between and 256/1024 of a last cell of 300, that is 100 + 300 +
    // 75 = 475.
    return (w1 - offset) + axis.Span(first + 1, last - 1) + tail;
  }
  // Also taken when the last cell lies before the first. The result can be negative;
  // _XLS_DRAW_ITEM::New raises it to 0.
  return unit > 1 ? w1 * (last_offset - first_offset) / unit : int64_t{last_offset} - first_offset;
}

}  // namespace

// ---- Items

Ref<_XLS_DRAW_ITEM> _XLS_DRAW_ITEM::New(void* app, _VIEWER* viewer, const _Xls_Sheet& sheet,
                                        _DRAW_BASE* shape, _XLS_CLIENT_ANCHOR* anchor, int* err) {
  if (!shape || !anchor) return Fail(err, ERR_BAD_ARGUMENT, Ref<_XLS_DRAW_ITEM>());
  Ref<_XLS_DRAW_ITEM> item = Make<_XLS_DRAW_ITEM>(app, err);
  if (*err) return nullptr;
  item->shape = Ref<_DRAW_BASE>(shape);
  item->anchor = Ref<_XLS_CLIENT_ANCHOR>(anchor);
  const Axis cols{sheet, false}, rows{sheet, true};
  item->col = cols.Clamp(anchor->first_column);
  item->row = rows.Clamp(anchor->first_row);
  const _XLS_CLIENT_ANCHOR& a = *anchor;
  int64_t w = 0, h = 0;
  // kFromRecord is compared as a whole word, the other flags as bits. kAnchorUnits is tested
  // before kAnchorExtent, so an anchor with both bits is measured to its last cell and its extent
  // is not read.
  if (a.flags == _XLS_CLIENT_ANCHOR::kFromRecord || (a.flags & kAnchorUnits)) {
    const bool biff = a.flags == _XLS_CLIENT_ANCHOR::kFromRecord;
    w = Extent(cols, a.first_column, a.first_column_offset, a.last_column, a.last_column_offset,
               biff ? kColumnOffsetUnit : 1, &item->x);
    h = Extent(rows, a.first_row, a.first_row_offset, a.last_row, a.last_row_offset,
               biff ? kRowOffsetUnit : 1, &item->y);
  } else {
    item->x = a.first_column_offset;
    item->y = a.first_row_offset;
    if (a.flags & kAnchorExtent) {
      w = a.extra[0];
      h = a.extra[1];
    } else {
      // Neither a last cell nor an extent is given, so the shape's own size counts, scaled so that
      // 1440 becomes 600.
      w = int64_t{shape->width} * 600 / 1440;
      h = int64_t{shape->height} * 600 / 1440;
    }
  }
  if (!(a.flags == _XLS_CLIENT_ANCHOR::kFromRecord) && (shape->width > 0 || shape->height > 0)) {
    // Keep the shape's own proportion of height to width.
    const bool tall = shape->height >= shape->width;
    // Only exchanges the sides, without scaling: a shape of 300 by 200 whose anchor measures 100
    // by 250 becomes 250 by 100. A square counts as tall on both sides of the test. Record anchors
    // keep their measured sides.
    if (tall != (h >= w)) std::swap(w, h);
  }
  item->width = Saturate(std::max<int64_t>(w, 0));
  item->height = Saturate(std::max<int64_t>(h, 0));
  // Mapped at the origin; the place on the sheet stays in row, col, x and y.
  shape->MapRectBound(viewer, nullptr, 0, 0, item->width, item->height, err, 0);
  if (*err) return nullptr;
  item->placed = true;
  return item;
}

// Columns and rows of the anchor are read as plain chart positions here, not as cells. The shape
// is not mapped yet and `placed` stays false, because the chart's size is known only when
// SetPosition is called.
Ref<_XLS_DRAW_ITEM> _XLS_DRAW_ITEM::NewInChart(void* app, _DRAW_BASE* shape, _XLS_CLIENT_ANCHOR* anchor,
                                               int* err) {
  if (!shape || !anchor) return Fail(err, ERR_BAD_ARGUMENT, Ref<_XLS_DRAW_ITEM>());
  Ref<_XLS_DRAW_ITEM> item = Make<_XLS_DRAW_ITEM>(app, err);
  if (*err) return nullptr;
  item->shape = Ref<_DRAW_BASE>(shape);
  item->anchor = Ref<_XLS_CLIENT_ANCHOR>(anchor);
  item->row = item->col = -1;
  item->x = anchor->first_column;
  item->y = anchor->first_row;
  item->width = std::max(anchor->last_column - anchor->first_column, 0);
  item->height = std::max(anchor->last_row - anchor->first_row, 0);
  return item;
}

void _XLS_DRAW_ITEM::SetPosition(_VIEWER* viewer, int chart_width, int chart_height, int* err) {
  *err = ERR_OK;
  // The fields are overwritten with their scaled values, so scaling a placed item again would
  // shrink or stretch it a second time.
  if (placed) return;
  // In a chart 1000 wide, a width of 2100 becomes 2100 * 1000 / 4200 = 500.
  width = Saturate(int64_t{width} * chart_width / kChartUnit);
  height = Saturate(int64_t{height} * chart_height / kChartUnit);
  shape->MapRectBound(viewer, nullptr, 0, 0, width, height, err, 0);
  if (*err) return;
  x = Saturate(int64_t{x} * chart_width / kChartUnit);
  y = Saturate(int64_t{y} * chart_height / kChartUnit);
  placed = true;
}

void _XLS_DRAW_ITEM::SetSize(_VIEWER* viewer, int x, int y, int width, int height, int* err) {
  *err = ERR_OK;
  // The fields change only after the mapping succeeds, so on failure the item keeps its old
  // rectangle.
  shape->MapRectBound(viewer, nullptr, x, y, width, height, err, 0);
  if (*err) return;
  this->x = x, this->y = y, this->width = width, this->height = height;
}

// ---- Anchors

void CompleteAnchor(const _Xls_Sheet& sheet, _XLS_CLIENT_ANCHOR* anchor, int width, int height) {
  if (!anchor || anchor->flags == _XLS_CLIENT_ANCHOR::kFromRecord || (anchor->flags & kAnchorUnits)) return;
  // The anchor's own extent takes precedence over the size passed in.
  if (anchor->flags & kAnchorExtent) {
    width = anchor->extra[0];
    height = anchor->extra[1];
  }
  // The walk begins at the near edge of the first cell, so the start offset is part of the length.
  // Offset 30 and width 100 over columns of 64 make 130, which ends two columns further on with 2
  // left. The flags are not changed, so _XLS_DRAW_ITEM::New goes on measuring by extent or shape
  // size.
  int64_t x = int64_t{anchor->first_column_offset} + width;
  anchor->last_column = Walk(Axis{sheet, false}, anchor->first_column, &x);
  anchor->last_column_offset = Saturate(x);
  int64_t y = int64_t{anchor->first_row_offset} + height;
  anchor->last_row = Walk(Axis{sheet, true}, anchor->first_row, &y);
  anchor->last_row_offset = Saturate(y);
}

Ref<_XLS_CLIENT_ANCHOR> ConvertAnchor(void* app, const _Xls_Sheet& sheet, const _XLS_CLIENT_ANCHOR2& position,
                                      int* err) {
  Ref<_XLS_CLIENT_ANCHOR> a = _XLS_CLIENT_ANCHOR::New(app, err);
  if (*err) return nullptr;
  const Axis cols{sheet, false}, rows{sheet, true};
  // Walking from cell 0 leaves in x and y the offsets inside the first cell. A negative position
  // becomes 0, and the size is then counted from the edge of the grid.
  int64_t x = position.x, y = position.y;
  a->first_column = Walk(cols, 0, &x);
  a->first_column_offset = Saturate(x);
  a->first_row = Walk(rows, 0, &y);
  a->first_row_offset = Saturate(y);
  // x still holds the offset in the first column, so adding the width gives the length to walk
  // from there. Position 100 and width 50 over columns of 64: first column 1 with offset 36, then
  // 86 reaches column 2 with offset 22.
  x += position.width;
  y += position.height;
  a->last_column = Walk(cols, a->first_column, &x);
  a->last_column_offset = Saturate(x);
  a->last_row = Walk(rows, a->first_row, &y);
  a->last_row_offset = Saturate(y);
  a->flags = kConvertedFlags;
  return a;
}

// ---- A sheet's objects

void _XLS_SHEET_DRAWINGS::AddDrawItem(_VIEWER* viewer, _Xls_Sheet* sheet, _DRAW_BASE* shape, int* err,
                                      _X_NoteSh* note) {
  *err = ERR_OK;
  if (!sheet || !shape) return Fail(err, ERR_BAD_ARGUMENT);
  // Comes before the anchor is looked at, so a chart sheet gets its chart even from a shape that
  // is then dropped for want of an anchor.
  if (sheet->Kind() == _Xls_Sheet::kChartSheet && shape->Drawtype() == DRAW_TYPE_ITEM) {
    _DRAW_ITEM* item = static_cast<_DRAW_ITEM*>(shape);
    if (item->Chart()) {
      const int number = sheet->AddChart(Ref<_DRAW_CHART>(item->Chart()), err);
      if (*err) return;
      // SheetChart passes this number to ChartAt when the shape has no chart of its own.
      item->SettHostControlID(number);
    }
  }
  _CLIENT_ANCHOR* given = shape->ClientAnchor();
  if (!given) return;
  Ref<_XLS_CLIENT_ANCHOR> anchor;
  if (given->Type() == CLIENT_ANCHOR_XLS_POSITION) {
    anchor = ConvertAnchor(app(), *sheet, *static_cast<_XLS_CLIENT_ANCHOR2*>(given), err);
    if (*err) return;
    // The shape takes the converted anchor too, so that shape and item refer to the same cells.
    shape->SetClientAnchor(anchor.get());
  } else if (given->Type() == CLIENT_ANCHOR_XLS) {
    anchor = Ref<_XLS_CLIENT_ANCHOR>(static_cast<_XLS_CLIENT_ANCHOR*>(given));
  } else {
    return;
  }
  Ref<_XLS_DRAW_ITEM> item = _XLS_DRAW_ITEM::New(app(), viewer, *sheet, shape, anchor.get(), err);
  if (*err) return;
  sheet->Changed();
  // Negative order numbers are left out, as -1 stands for none taken yet. Shapes of notes are
  // counted, since this runs before they are set apart.
  if (shape->order >= 0) {
    lowest_ = lowest_ < 0 ? shape->order : std::min(lowest_, shape->order);
    highest_ = std::max(highest_, shape->order);
  }
  if (!note) note = sheet->FindNote(shape->id);
  if (note) {
    // A note's box is shown from its cell, never with the sheet's objects; the note borrows
    // the shape, which the item keeps. A note still without text takes that of the text
    // object the shape refers to.
    note->shape = shape;
    _TEXT_STYLE* text = _DRAW_ITEM::QueryTxStyle(shape);
    if (text && text->Type() == TEXT_STYLE_MS && viewer->Workbook())
      viewer->Workbook()->LinkNoteText(note, static_cast<_MS_TEXT_STYLE*>(text)->text_id);
    notes_.Add(std::move(item), err);
    return;
  }
  // Has to follow the item's creation, which supplies the size, and precede AddDrawingArea below,
  // which needs the last cell.
  CompleteAnchor(*sheet, anchor.get(), item->width, item->height);
  // Searches from the end, so shapes arriving in order are appended, and one with an equal order
  // number goes behind those already there. Into orders 1, 3, 3 a new 2 goes to index 1 and a new
  // 3 to index 3.
  int at = items_.Size();
  while (at > 0 && items_[at - 1]->shape->order > shape->order) --at;
  items_.Insert(at, std::move(item), err);
  if (*err) return;
  const CellRange area{anchor->first_row, anchor->last_row, anchor->first_column, anchor->last_column};
  // Read through items_[at], because `item` was moved into the array. A hidden or empty shape
  // still reports its area, with `shows` false.
  const bool shows = !shape->IsHidden() && items_[at]->width > 0 && items_[at]->height > 0;
  sheet->AddDrawingArea(area, shows, err);
}

Ref<_XLS_HF_DRAW_ITEM> _XLS_HF_DRAW_ITEM::New(void* app, _VIEWER* viewer, _DRAW_BASE* shape,
                                              const _XLS_CLIENT_ANCHOR2& position, int* err) {
  return Make<_XLS_HF_DRAW_ITEM>(app, err, viewer, shape, position);
}

void _XLS_HF_DRAW_ITEM::Construct(_VIEWER* viewer, _DRAW_BASE* shape_in, const _XLS_CLIENT_ANCHOR2& position,
                                  int* err) {
  constexpr int kDocumentDpi = 600, kPixelDpi = 96;
  // 96 pixels become 600 units, 48 become 300.
  width = ClampToInt(int64_t{std::max(0, position.width)} * kDocumentDpi / kPixelDpi);
  height = ClampToInt(int64_t{std::max(0, position.height)} * kDocumentDpi / kPixelDpi);
  shape = Ref<_DRAW_BASE>(shape_in);
  shape->MapRectBound(viewer, nullptr, 0, 0, width, height, err, 0);
}

int _XLS_HF_DRAW_ITEM::ImageId() const {
  if (!shape || shape->Drawtype() != DRAW_TYPE_ITEM) return 0;
  _FILL_STYLE* fill = static_cast<_DRAW_ITEM*>(shape.get())->FillStyle();
  if (!fill) return 0;
  // The type is checked before each cast, as the two fills keep their image id in different
  // classes.
  if (fill->Type() == FILL_STYLE_MS) return static_cast<_MS_FILL_STYLE*>(fill)->blip;
  if (fill->Type() == FILL_STYLE_BLIP) return static_cast<_MS_BLIP_FILL_STYLE*>(fill)->blip;
  return 0;
}

bool _XLS_SHEET_DRAWINGS::AddHFDrawItem(_VIEWER* viewer, _DRAW_BASE* shape, int kind, bool footer, int* err) {
  *err = ERR_OK;
  if (!shape) return Fail(err, ERR_BAD_ARGUMENT, false);
  _CLIENT_ANCHOR* given = shape->ClientAnchor();
  // False with status 0 means the shape was passed over; a null shape or a failed creation sets
  // err as well.
  if (!given || given->Type() != CLIENT_ANCHOR_XLS_POSITION) return false;
  _XLS_HF_DRAW_ARRAY& pictures = hf_[kind == kFirstPagePictures || kind == kEvenPagePictures ? kind : 0];
  Ref<_XLS_HF_DRAW_ITEM> item =
      _XLS_HF_DRAW_ITEM::New(app(), viewer, shape, *static_cast<_XLS_CLIENT_ANCHOR2*>(given), err);
  if (*err) return false;
  // The size before adding is the index this picture will get: after two header pictures it is 2.
  // Later footer pictures leave it alone, so header pictures of a page kind must be added before
  // its footer pictures.
  if (footer && pictures.first_footer < 0) pictures.first_footer = pictures.items.Size();
  pictures.items.Add(std::move(item), err);
  return !*err;
}

const _XLS_HF_DRAW_ARRAY& _XLS_SHEET_DRAWINGS::HFPictures(int kind) const {
  return hf_[kind == kFirstPagePictures || kind == kEvenPagePictures ? kind : 0];
}

bool _XLS_SHEET_DRAWINGS::IsUseHeaderFooterImage() const {
  return !hf_[0].items.Empty() || !hf_[1].items.Empty() || !hf_[2].items.Empty();
}

_XLS_SHEET_DRAWINGS* _XLS_DRAWINGS::Find(const _Xls_Sheet* sheet) const {
  // The key is the sheet's address and the sheet itself is not read. An entry is found only as
  // long as the sheet stays at that address.
  const Owned<_XLS_SHEET_DRAWINGS>* found = sheets_.Find(reinterpret_cast<uintptr_t>(sheet));
  return found ? found->get() : nullptr;
}

_XLS_SHEET_DRAWINGS* _XLS_DRAWINGS::Get(const _Xls_Sheet* sheet, int* err) {
  if (_XLS_SHEET_DRAWINGS* found = Find(sheet)) return found;
  Owned<_XLS_SHEET_DRAWINGS> made = _XLS_SHEET_DRAWINGS::New(app(), err);
  if (*err) return nullptr;
  // Taken before the move, since the map owns the object afterwards; callers get a borrowed
  // pointer.
  _XLS_SHEET_DRAWINGS* result = made.get();
  sheets_.Put(reinterpret_cast<uintptr_t>(sheet), std::move(made), err);
  return *err ? nullptr : result;
}

// ---- Steps

_DRAW_CHART* SheetChart(const _Xls_Sheet* sheet, _DRAW_ITEM* item) {
  if (!item) return nullptr;
  // The shape's own chart wins over the number, so the sheet is not needed for it and may be null.
  if (_DRAW_CHART* own = item->Chart()) return own;
  return sheet ? sheet->ChartAt(item->host_control_id) : nullptr;
}

Owned<_DRAW_Hcy> _XLS_DRAW_ITEM_Hcy::New(void* app, _MS_VIEWER* viewer, const _Xls_Sheet* sheet,
                                         _DRAW_BASE* object, int x, int y, int* err) {
  *err = ERR_OK;
  if (!object || !viewer) return Fail(err, ERR_FAILED, Owned<_DRAW_Hcy>());
  // Groups must be sorted out before the cast to _DRAW_ITEM below; a shape that is neither group
  // nor item fails.
  if (object->IsGroup())
    return _XLS_DRAW_GROUP_Hcy::New(app, viewer, sheet, static_cast<_DRAW_GROUP*>(object), x, y, err);
  if (object->Drawtype() != DRAW_TYPE_ITEM) return Fail(err, ERR_FAILED, Owned<_DRAW_Hcy>());
  Owned<_XLS_DRAW_ITEM_Hcy> step = Make<_XLS_DRAW_ITEM_Hcy>(app, err);
  if (!step) return nullptr;
  step->viewer_ = viewer;
  step->sheet_ = sheet;
  step->run_.item = static_cast<_DRAW_ITEM*>(object);
  step->run_.x = x;
  step->run_.y = y;
  return step;
}

// Reached from the item step's New, which has checked viewer and group, and from Create_Child,
// which hands on its own sheet and origin so that child groups look for charts in the same sheet.
Owned<_DRAW_GROUP_Hcy> _XLS_DRAW_GROUP_Hcy::New(void* app, _MS_VIEWER* viewer, const _Xls_Sheet* sheet,
                                                _DRAW_GROUP* group, int x, int y, int* err) {
  Owned<_XLS_DRAW_GROUP_Hcy> step = Make<_XLS_DRAW_GROUP_Hcy>(app, err);
  if (!step) return nullptr;
  step->viewer_ = viewer;
  step->sheet_ = sheet;
  step->group_ = group;
  step->x_ = x;
  step->y_ = y;
  return step;
}

}  // namespace zq
