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

/// A theme colour as the viewer resolves it (`_VIEWER::Theme_Color(token, variant)`): a
/// colour-scheme token (0x18000000 + n: 0 dk1, 1 lt1, 4-9 accent1-6) and a shade variant.
struct ThemeRef {
  static constexpr int kDk1 = 0x18000000;
  static constexpr int kLt1 = 0x18000001;
  static constexpr int Accent(int n) { return 0x18000003 + n; }  // n = 1..6
  int token = -1;                                                // -1: no colour
  int variant = 0;
  bool None() const { return token == -1; }
  bool operator==(const ThemeRef&) const = default;
};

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

  /// Regions of the style rules.
  enum Region : int { kHeader = 0, kBanded = 1, kPlain = 2, kTotals = 3, kEdgeColumn = 4 };
  int RegionOf(int row, int col) const;
  /// The fill of a cell; none where the style paints nothing (or the table has no style).
  ThemeRef Fill(int row, int col) const;
  /// The automatic text colour of a cell.
  ThemeRef TextColor(int row, int col) const;
  /// The automatic colour of a cell side (0 left, 1 top, 2 right, 3 bottom): dk1 on the
  /// table's outline, the style's inner colour inside.
  ThemeRef BorderColor(int row, int col, int side) const;
  /// Which differential format gives the table's own line for a cell side: the dxf id and the
  /// edge of its border set to use. False where the table draws no line of its own there.
  bool BorderSource(int row, int col, int side, int* dxf, int* edge) const;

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
