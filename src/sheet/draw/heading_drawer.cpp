/*
 * Draws a sheet's headings by running the sheet's own drawing nodes with cells switched off.
 * `DoDrawing` checks its arguments, describes the wanted rows and columns in a `SheetDrawArea`,
 * then steps from node to node until none is left or an error stops it.
 */
#include "sheet/draw/heading_drawer.h"

#include <algorithm>

#include "graphics/device/dc.h"
#include "sheet/draw/sheet_drawer.h"

namespace zq {

void _XLS_SheetHeader_Drawer::DoDrawing(_DC* dc, _Xls_Sheet* sheet, int heading_width, int heading_height,
                                        int first_row, int last_row, int first_col, int last_col, int* err) {
  *err = ERR_OK;
  if (!dc || !sheet || !viewer_) return Fail(err, ERR_FAILED);
  if (sheet->Kind() == _Xls_Sheet::kChartSheet) return;
  if (!dc->IndexColorTable()) InstallIndexColours(dc, viewer_, err);
  if (*err) return;
  SheetDrawArea area;
  area.sheet = sheet;
  area.cells = false;
  area.headings = true;
  area.heading_width = std::max(heading_width, 0);
  area.heading_height = std::max(heading_height, 0);
  area.first_row = std::max(first_row, 0), area.last_row = last_row;
  area.first_col = std::max(first_col, 0), area.last_col = last_col;
  // The first heading stands where its column and row stand in the sheet view.
  PlaceSheetViewCells(&area);
  Owned<_XLS_DRAW_Hcy> root = _XLS_DRAW_Hcy::New(app(), viewer_, area, err);
  if (*err) return;
  // Each `DoDraw` answers the node to run next, so ownership leaves `root` here; after a full run
  // `node` is null.
  _DRAW_Hcy* node = root.release();
  int counter = 0;
  while (node && !*err) node = node->DoDraw(dc, &counter, err);
  _DRAW_Hcy::DeleteHcy(node);  // what a failure left
}

}  // namespace zq
