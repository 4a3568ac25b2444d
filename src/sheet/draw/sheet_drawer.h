// The drawers of sheet pages. `_XLS_DRAW_PROGRESS` is the job that draws one page image; its
// node `_XLS_DRAW_Hcy` draws a block of cells two rows per call: first every cell's fill,
// text, diagonals and note or error mark, clipped to the cell's own box, then the row's
// borders and gridlines, then the page's extras (headings, found cell). A merged or
// overflowing area is drawn piece by piece from each of its cells, each piece clipped to its
// own cell, so an area split over pages draws on both.
//
// Drawing reads the model and writes nothing in it but the formula results that are
// evaluated on first use (under the document lock); everything else of one drawing lives in
// its node.
#pragma once

#include <cstdint>

#include "drawing/paint/draw_steps.h"
#include "framework/jobs/draw_progress.h"
#include "sheet/draw/drawing_items.h"
#include "sheet/format/cell_text.h"
#include "sheet/layout/cell_merger.h"
#include "sheet/layout/sheet_page.h"
#include "sheet/model/workbook.h"
#include "sheet/text/cell_text_box.h"

namespace zq {

/// The cells one drawing covers and how they are shown. Lengths are document units.
struct SheetDrawArea {
  _Xls_Sheet* sheet = nullptr;
  int first_row = 0, last_row = -1;  // inclusive
  int first_col = 0, last_col = -1;
  int x = 0, y = 0;  // the top-left corner of the first cell
  bool page_view = false;
  bool grid = false;
  /// Off: only the headings are drawn, over whatever the device already shows.
  bool cells = true;
  /// Sheet view: heading bands along the device's top and left edges, of these sizes.
  bool headings = false;
  int heading_width = 0;
  int heading_height = 0;
  /// The headings show only where the device meets the sheet's top or left edge.
  bool edge_headings = false;
  /// The sheet's drawing objects (none: cells only), drawn through `shape_viewer`.
  const _XLS_SHEET_DRAWINGS* drawings = nullptr;
  _MS_VIEWER* shape_viewer = nullptr;
  /// A chart sheet's chart is drawn into this box (x, y, width, height).
  int chart_box[4] = {0, 0, 0, 0};
  /// The page's hit areas of cell and shape hyperlinks (none: not kept).
  _MS_HLINK_LIST* links = nullptr;
  /// Page view: the header and footer bands (x, y, width, height), the header kind (0 any
  /// page, 1 first page of its sheet, 2 even page) and the page's number among all printed
  /// pages; a band of no width draws nothing.
  int header_band[4] = {0, 0, 0, 0};
  int footer_band[4] = {0, 0, 0, 0};
  int header_kind = 0;
  int page_number = 0;
  /// The found cell's box in sheet coordinates (left, top, right, bottom), or left < 0.
  int find_rect[4] = {-1, -1, -1, -1};
};

class _XLS_DRAW_Hcy final : public _SHAPE_PAGE_Hcy {
 public:
  /// Colours of the headings and gridlines, and the note and error marks (0x00BBGGRR).
  static constexpr int kHeadingFill = 15527148;
  static constexpr int kHeadingLine = 13684944;
  static constexpr int kGridColour = 13684944;
  static constexpr int kPrintGridColour = 0x808080;
  static constexpr int kNoteColour = 255;
  static constexpr int kErrorColour = 0x8000;
  /// The marks' legs, in document pixels, and what they come to in document units.
  static constexpr int kMarkLegs = 90;
  static constexpr int kMarkSize = kMarkLegs * 600 / 1400;

  static Owned<_XLS_DRAW_Hcy> New(void* app, _VIEWER* viewer, const SheetDrawArea& area, int* err) {
    return Make<_XLS_DRAW_Hcy>(app, err, viewer, area);
  }
  void Construct(_VIEWER* viewer, const SheetDrawArea& area, int* err);
  /// A drawing given up before its end still closes its query bracket.
  ~_XLS_DRAW_Hcy() override { CloseQueryBracket(); }

  _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override;
  void AddShapeLink(_MS_Hyperlink* link, int left, int top, int right, int bottom, int* err) override;

  const SheetDrawArea& Area() const { return area_; }

 private:
  enum class State : uint8_t { kStart, kRows, kBorders, kObjects, kExtras, kDone, kFailed };
  void CloseQueryBracket();
  /// The boxes one cell draws with: its own, the whole merged or overflow area, the box its
  /// text is aligned in, and the cells whose formats give the fill and the text.
  struct CellBoxes {
    int x, y, w, h;      // own box
    int ax, ay, aw, ah;  // area
    int tx, tw;          // text box (top and height are the area's)
    int fill_row, fill_col;
    int text_row, text_col;
    int kind;
  };
  /// How a side without a line of its own is stroked.
  enum class SidePen : uint8_t { kNone, kGrid };

  /// A chart sheet shows its chart instead of cells.
  _DRAW_Hcy* DrawChartSheet(int* err);
  /// Takes the widths of the page's columns, which every row draws with.
  void MeasureColumns(int* err);
  /// One row's fills, texts and marks, or (with `borders`) its borders and gridlines.
  void DrawRow(_DC* dc, int row, bool borders, int* counter, int* err);
  /// Whether a format paints its cell: a fill or a diagonal.
  bool Paints(const _X_XF_STYLE* xf) const;
  /// Registers the hit area of a cell's hyperlink: its whole range as far as the page shows it.
  void AddCellLink(int row, int col, int* err);
  void DrawCell(_DC* dc, int row, int col, int x, int y, int w, int h, int* err);
  void DrawCellBorder(_DC* dc, int row, int col, int x, int y, int w, int h, int* err);
  /// The line a table's differential formats give one side of a cell, or null.
  _X_BORDER_STYLE* TableLine(const _X_TABLE& table, int row, int col, int side) const;
  CellBoxes Boxes(int row, int col, int x, int y, int w, int h) const;
  _X_XF_STYLE* XfOf(int row, int col) const;
  void DrawShade(_DC* dc, const CellBoxes& b, int* err);
  void DrawDiagonals(_DC* dc, const CellBoxes& b, int* err);
  void DrawMarks(_DC* dc, const CellBoxes& b, int row, int col, int* err);
  void DrawText(_DC* dc, const CellBoxes& b, int* err);
  /// Formats the text cell of `b` into `format_` and hands it to `text_`; `found` is its format.
  void FormatText(const CellBoxes& b, _X_XF_STYLE* found, int w, int* err);
  /// Turns a missing font into "no text on this page"; answers whether text is off.
  bool FontsMissing(int* err);
  /// Draws `text` centred in a heading box.
  void DrawHeadingText(_DC* dc, std::span<const uint16_t> text, int x, int y, int w, int h, int* err);
  /// Page view: the header or the footer of the page's kind into its band.
  void DrawHeaderFooter(_DC* dc, bool footer, int* err);
  /// The next header or footer picture of the page; `footer` on the first call for the footer
  /// picks the footer's pictures. Null when they are used up.
  const _XLS_HF_DRAW_ITEM* NextHeaderPicture(bool footer, bool begin);
  /// A header or footer picture at (x, y): the picture fill of its shape over its size.
  void DrawHeaderPicture(_DC* dc, const _XLS_HF_DRAW_ITEM& picture, int x, int y, int* err);
  /// The step of the next visible drawing object, null after the last.
  _DRAW_Hcy* NextObject(_DC* dc, int* err);
  /// The distance from the page's first column (row) to the start of `col` (`row`).
  int64_t ColOffset(int col) const;
  int64_t RowOffset(int row) const;
  /// Sheet view: the sheet's background picture repeated over the cells shown, its tiles
  /// anchored at the corner of cell A1.
  /// Sheet view: the sheet's background picture under the cells of the page.
  void DrawBackground(_DC* dc, int* err);
  /// A chart sheet's background picture over the chart's box, in both views.
  void DrawChartSheetBackground(_DC* dc, int* err);
  /// Tiles the background picture, laid from (x0, y0), over the box; a picture still
  /// decoding marks the page to be drawn again.
  void FillWithBackground(_DC* dc, int x0, int y0, int x, int y, int w, int h, int* err);
  void DrawExtras(_DC* dc, int* err);
  void DrawHeadings(_DC* dc, int* err);
  void DrawFindFrame(_DC* dc, int* err);
  /// Whether a side without a line of its own shows a gridline (`leading`: the left or top).
  bool GridSide(int x, int y, bool leading) const;
  /// The pen of the gridlines.
  void SetGridPen(_DC* dc, int* err);

  // Path helpers over the node's own path.
  void RectPath(int x, int y, int w, int h, int* err);
  void FillRect(_DC* dc, int x, int y, int w, int h, int* err);
  void StrokeLine(_DC* dc, int x0, int y0, int x1, int y1, int* err);
  void StrokeRect(_DC* dc, int x, int y, int w, int h, int* err);
  void FillTriangle(_DC* dc, int x0, int y0, int x1, int y1, int x2, int y2, int* err);

  _VIEWER* viewer_ = nullptr;
  _X_WORKBOOK* book_ = nullptr;
  SheetDrawArea area_;
  State state_ = State::kStart;
  bool in_bracket_ = false;  // between QueryStringBegin and QueryStringEnd
  int row_ = 0;
  int y_ = 0;
  Owned<_XLS_FMT_STR> format_;
  Owned<_XLS_CELL_TEXT> text_;
  Owned<_XLS_CELL_Merger> merger_;   // made when a formula first turns out to be text
  Ref<_X_XF_STYLE> plain_xf_;        // for cells without a format
  Ref<_X_XF_STYLE> heading_xf_;      // headings, headers and footers
  HashMap<uint64_t, int> captured_;  // text cells whose text a capturing device has taken
  /// The merged or overflow owner whose text `text_` and `format_` hold, laid out in a box of
  /// this size under this format: its other cells draw it again as it stands. Row -1: none.
  struct KeptOwner {
    int row = -1, col = -1, w = 0, h = 0;
    const _X_XF_STYLE* xf = nullptr;
    bool operator==(const KeptOwner&) const = default;
  };
  KeptOwner kept_owner_;
  bool no_fonts_ = false;
  Array<uint16_t> text_units_;  // a header section's text without its picture
  Array<TextRun> part_runs_;    // the runs of the part of a long text that is drawn
  Array<int32_t> col_widths_;   // the widths of the page's columns, first to last
  int64_t cells_width_ = 0;     // their sum
  // The header and footer pictures being handed out, one for each picture code.
  const _XLS_HF_DRAW_ARRAY* hf_pictures_ = nullptr;
  int hf_next_ = 0;
  int object_ = 0;
  int object_clip_ = -1;
  Ref<_PATH> path_;
};

/// Sheet view: puts the corner of the area's first cell after the heading bands and the
/// columns and rows before it, where the sheet's origin is the device's.
void PlaceSheetViewCells(SheetDrawArea* area);

/// Hands `dc` a copy of the viewer's index colour table, so that drawings on several threads
/// never share a back colour. A viewer without a table leaves the device as it is.
void InstallIndexColours(_DC* dc, _VIEWER* viewer, int* err);

/// The job that draws one page of a workbook: a printed page in page view, the scrolled part
/// of a sheet in sheet view. Its page, zoom and offsets come from the framework; an area given
/// before the start is drawn as it stands.
class _XLS_DRAW_PROGRESS final : public _DRAW_PROGRESS {
 public:
  static Ref<_XLS_DRAW_PROGRESS> New(void* app, _DC* dc, _VIEWER* viewer, int* err) {
    return Make<_XLS_DRAW_PROGRESS>(app, err, dc, viewer);
  }
  void Construct(_DC* dc, _VIEWER* viewer, int* err) { _DRAW_PROGRESS::Construct(viewer, dc, err); }
  void DoStart(int* err) override;

  SheetDrawArea area;
  /// The found cell that sheet view frames: its sheet (-1 none) and box at 100 %.
  _Xls_Sheet* find_sheet = nullptr;
  /// Where the sheets' drawing objects are found, and the viewer that draws shapes.
  const _XLS_DRAWINGS* drawings = nullptr;
  _MS_VIEWER* shape_viewer = nullptr;
  int find_rect[4] = {-1, -1, -1, -1};

 private:
  void AreaOfPage(const _XLS_PAGE& page, _DC* dc);
  bool derived_ = false;  // the area was taken from the viewer's page, and is again on a restart
};

}  // namespace zq
