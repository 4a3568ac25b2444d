// Tables of Office Open XML sheets: a named list over a cell range, drawn in one of 60 built-in
// table styles (Light 1-21 are 0-20, Medium 1-28 are 21-48, Dark 1-11 are 49-59). The styles
// give fills and text colours; their colours come from the document theme.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/strings/string.h"
#include "sheet/model/sheet_objects.h"

namespace zq {

struct TableColumn {
  int id = -1;
  int data_dxf = -1;
  int header_dxf = -1;
  Ref<_STRING> name;
};

class _X_TABLE final : public _REF_CLASS {
 public:
  static constexpr int kStyles = 60;
  static Ref<_X_TABLE> New(void* app, int* err) { return Make<_X_TABLE>(app, err); }
  void Construct(int*) { columns.SetApp(app()); }

  /// The style index of a `tableStyleInfo` name: "TableStyleLight" n gives n - 1, "Medium" n
  /// gives n + 20, "Dark" n gives n + 48; -1 for any other name.
  static int StyleIndex(std::span<const uint16_t> name);

  bool IsOk() const { return range.Valid(); }

  int id = -1;
  int style = -1;
  int data_dxf = -1, table_border_dxf = -1, totals_border_dxf = -1, totals_dxf = -1;
  int header_border_dxf = -1, header_dxf = -1;
  int header_rows = 1;
  int totals_rows = 1;
  CellRange range{0, -1, 0, -1};
  CellRange filter{0, -1, 0, -1};
  uint8_t totals_shown = 0;
  uint8_t column_stripes = 0, row_stripes = 0, first_column = 0, last_column = 0;
  Array<TableColumn> columns;
  Ref<_STRING> name;
};

}  // namespace zq
