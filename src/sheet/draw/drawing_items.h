// Drawing objects of sheets. Shapes, pictures, charts and text boxes are objects of the shared
// shape model anchored to cells: `_XLS_DRAW_ITEM` knows a shape's top-left cell, its offset in
// that cell and its size; `_XLS_SHEET_DRAWINGS` keeps a sheet's items in drawing order and
// ties note shapes to their cells. The anchor walks step over columns and rows; every walk
// stops at the edge of the grid, so a sheet whose default sizes measure nothing cannot hold
// it.
//
// The shape steps `_XLS_DRAW_ITEM_Hcy` and `_XLS_DRAW_GROUP_Hcy` draw them, finding a chart
// frame's chart among the sheet's charts.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "base/objects/object.h"
#include "drawing/model/draw_object.h"
#include "drawing/paint/draw_steps.h"
#include "drawing/style/client_anchor.h"
#include "sheet/model/sheet.h"

namespace zq {

class _VIEWER;

/// Flag words of cell anchors besides the BIFF one (`_XLS_CLIENT_ANCHOR::kFromRecord`).
constexpr int kAnchorUnits = 4;   // offsets in document units, last cell set
constexpr int kAnchorExtent = 8;  // start cell and an extent in document units

/// One drawing object of a sheet. Lengths are document units at 100 %.
class _XLS_DRAW_ITEM final : public _REF_CLASS {
 public:
  /// Places `shape` by its cell anchor on `sheet`, with the sizes of the sheet's rows and
  /// columns as they are now.
  static Ref<_XLS_DRAW_ITEM> New(void* app, _VIEWER* viewer, const _Xls_Sheet& sheet, _DRAW_BASE* shape,
                                 _XLS_CLIENT_ANCHOR* anchor, int* err);
  /// An item inside a chart, positioned in 1/4200 of the chart area by `SetPosition`.
  static Ref<_XLS_DRAW_ITEM> NewInChart(void* app, _DRAW_BASE* shape, _XLS_CLIENT_ANCHOR* anchor, int* err);

  /// Places a chart item in a chart of the given size; a placed item stays as it is.
  void SetPosition(_VIEWER* viewer, int chart_width, int chart_height, int* err);
  /// Maps the shape to a rectangle and keeps it.
  void SetSize(_VIEWER* viewer, int x, int y, int width, int height, int* err);

  int row = 0, col = 0;  // the anchor cell; -1 for chart items
  int x = 0, y = 0;      // offset in the anchor cell (chart items: position)
  int width = 0, height = 0;
  Ref<_DRAW_BASE> shape;
  Ref<_XLS_CLIENT_ANCHOR> anchor;
  bool placed = false;
};

/// Completes a cell anchor's last cell from its start and a size (anchors from the file, and
/// those with offsets in document units, are complete already).
void CompleteAnchor(const _Xls_Sheet& sheet, _XLS_CLIENT_ANCHOR* anchor, int width, int height);
/// The cell anchor of an absolute position (flag word 6).
Ref<_XLS_CLIENT_ANCHOR> ConvertAnchor(void* app, const _Xls_Sheet& sheet, const _XLS_CLIENT_ANCHOR2& position,
                                      int* err);

/// One header or footer picture: its shape, placed at the origin in the size the anchor gives.
class _XLS_HF_DRAW_ITEM final : public _REF_CLASS {
 public:
  /// `position`'s size is in pixels at 96 per inch; negative sizes count as 0.
  static Ref<_XLS_HF_DRAW_ITEM> New(void* app, _VIEWER* viewer, _DRAW_BASE* shape,
                                    const _XLS_CLIENT_ANCHOR2& position, int* err);
  void Construct(_VIEWER* viewer, _DRAW_BASE* shape, const _XLS_CLIENT_ANCHOR2& position, int* err);

  /// The image id of a picture object's fill (an Office drawing fill or a picture fill); 0
  /// for other objects and fills.
  int ImageId() const;

  int width = 0, height = 0;  // document units
  Ref<_DRAW_BASE> shape;
};

/// The header and footer pictures of one page kind in file order. Footer pictures, where a
/// file marks them, begin at `first_footer`.
struct _XLS_HF_DRAW_ARRAY {
  Array<Ref<_XLS_HF_DRAW_ITEM>> items;
  int first_footer = -1;
};

/// The drawing objects of one sheet, in ascending order of the shapes' order numbers.
class _XLS_SHEET_DRAWINGS final : public _BASE_CLASS {
 public:
  static Owned<_XLS_SHEET_DRAWINGS> New(void* app, int* err) { return Make<_XLS_SHEET_DRAWINGS>(app, err); }
  void Construct(int*) {
    items_.SetApp(app());
    notes_.SetApp(app());
    for (_XLS_HF_DRAW_ARRAY& pictures : hf_) pictures.items.SetApp(app());
  }

  /// Takes a shape with its client anchor. A note's shape gives its note a drawing and is not
  /// drawn with the sheet; a shape without a usable anchor is dropped (status 0).
  void AddDrawItem(_VIEWER* viewer, _Xls_Sheet* sheet, _DRAW_BASE* shape, int* err,
                   _X_NoteSh* note = nullptr);
  /// Takes a header or footer picture of page kind `kind` (a page's header kind: 1 first
  /// page, 2 even pages, anything else the default pages); only shapes with an absolute
  /// position are pictures there, others are dropped (false, status 0).
  bool AddHFDrawItem(_VIEWER* viewer, _DRAW_BASE* shape, int kind, bool footer, int* err);
  /// The pictures of a page kind (first, even, else the default ones).
  const _XLS_HF_DRAW_ARRAY& HFPictures(int kind) const;
  bool IsUseHeaderFooterImage() const;
  int Count() const { return items_.Size(); }
  _XLS_DRAW_ITEM* At(int i) const { return i >= 0 && i < items_.Size() ? items_[i].get() : nullptr; }
  /// The sheet's background picture: an image id of the viewer's images, -1 none.
  void SetBackgroundImage(int id) { background_ = id; }
  int BackgroundImage() const { return background_; }
  /// The lowest and highest order numbers of the shapes taken (-1 before any).
  int LowestOrder() const { return lowest_; }
  int HighestOrder() const { return highest_; }

 private:
  Array<Ref<_XLS_DRAW_ITEM>> items_;
  Array<Ref<_XLS_DRAW_ITEM>> notes_;  // the shapes that notes borrow
  _XLS_HF_DRAW_ARRAY hf_[3];          // by page kind
  int lowest_ = -1, highest_ = -1;
  int background_ = -1;
};

/// The drawing objects of every sheet of a workbook; the viewer owns it.
class _XLS_DRAWINGS final : public _BASE_CLASS {
 public:
  static Owned<_XLS_DRAWINGS> New(void* app, int* err) { return Make<_XLS_DRAWINGS>(app, err); }
  void Construct(int*) { sheets_.SetApp(app()); }

  /// The objects of a sheet, null when it has none.
  _XLS_SHEET_DRAWINGS* Find(const _Xls_Sheet* sheet) const;
  /// The objects of a sheet, made when absent.
  _XLS_SHEET_DRAWINGS* Get(const _Xls_Sheet* sheet, int* err);

 private:
  HashMap<uintptr_t, Owned<_XLS_SHEET_DRAWINGS>> sheets_;
};

/// The chart of a chart frame on a sheet: the shape's own, else the sheet's chart numbered by
/// the shape's host control id. Nothing is written into the model.
_DRAW_CHART* SheetChart(const _Xls_Sheet* sheet, _DRAW_ITEM* item);

class _XLS_DRAW_ITEM_Hcy final : public _DRAW_ITEM_Hcy {
 public:
  /// The step for `object` at origin (x, y): a group step for a group.
  static Owned<_DRAW_Hcy> New(void* app, _MS_VIEWER* viewer, const _Xls_Sheet* sheet, _DRAW_BASE* object,
                              int x, int y, int* err);
  _DRAW_CHART* Chart(_DRAW_ITEM* item) override { return SheetChart(sheet_, item); }

 private:
  const _Xls_Sheet* sheet_ = nullptr;
};

class _XLS_DRAW_GROUP_Hcy final : public _DRAW_GROUP_Hcy {
 public:
  static Owned<_DRAW_GROUP_Hcy> New(void* app, _MS_VIEWER* viewer, const _Xls_Sheet* sheet,
                                    _DRAW_GROUP* group, int x, int y, int* err);
  _DRAW_CHART* Chart(_DRAW_ITEM* item) override { return SheetChart(sheet_, item); }
  Owned<_DRAW_GROUP_Hcy> Create_Child(_DRAW_GROUP* group, int* err) override {
    return New(app(), viewer_, sheet_, group, x_, y_, err);
  }

 private:
  const _Xls_Sheet* sheet_ = nullptr;
};

}  // namespace zq
