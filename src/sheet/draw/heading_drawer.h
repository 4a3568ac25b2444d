// The heading strips of a sheet on their own: column names along the top, row numbers down the
// left and the corner box, as the sheet view draws them, with no cells. A host that scrolls
// the cells itself keeps the headings still with it.
#pragma once

#include "base/objects/object.h"

namespace zq {

class _DC;
class _VIEWER;
class _Xls_Sheet;

class _XLS_SheetHeader_Drawer final : public _BASE_CLASS {
 public:
  static Owned<_XLS_SheetHeader_Drawer> New(void* app, _VIEWER* viewer, int* err) {
    return Make<_XLS_SheetHeader_Drawer>(app, err, viewer);
  }
  void Construct(_VIEWER* viewer, int* /*err*/) { viewer_ = viewer; }

  /// Draws the column band over columns `first_col`..`last_col` at the device's top edge and
  /// the row band over rows `first_row`..`last_row` at its left edge (inclusive), and the
  /// corner box. The bands are `heading_width` and `heading_height` document units deep; the
  /// device's origin scrolls the column band sideways and the row band up and down only. The
  /// device takes the viewer's colour table when it has none. A chart sheet has no headings.
  void DoDrawing(_DC* dc, _Xls_Sheet* sheet, int heading_width, int heading_height, int first_row,
                 int last_row, int first_col, int last_col, int* err);

 private:
  _VIEWER* viewer_ = nullptr;
};

}  // namespace zq
