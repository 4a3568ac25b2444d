// The job of one page image: the area it draws, taken from the viewer's page and the device.
#include "sheet/draw/drawer_common.h"

#include "base/numbers/saturate.h"
#include "framework/viewer/viewer.h"
#include "sheet/model/facade.h"

namespace zq {

using sheet_draw::Clamp;
using sheet_draw::kZoom;

namespace {

constexpr double kMinGridZoom = 40;  // percent: below it gridlines would grey the whole sheet

/// The width of the row heading band: the digits of the last row shown, two at least, and a
/// little room around them, measured as a column width of the workbook.
int HeadingWidth(const _X_WORKBOOK* book, int last_row) {
  constexpr int kMinDigits = 2, kPadding = 40;  // in 1/256 of a character
  int digits = 1;
  for (int n = last_row + 1; n >= 10; n /= 10) ++digits;
  return book->ColPixel(std::max(digits, kMinDigits) * 256 + kPadding, kZoom);
}

/// Printed row headings are as wide as layout made room for: at least four digits, more for
/// sheets with longer row numbers.
int PrintedHeadingWidth(const _X_WORKBOOK* book, const _XLS_PAGE_PRINT& page) {
  int digits = page.heading_digits;
  if (digits <= 0) {
    digits = 1;
    for (int n = std::max(page.Sheet()->RowBound(), 1); n >= 10; n /= 10) ++digits;
  }
  return book->ColPixel(std::max(digits, 4) * 256, kZoom);
}

/// The scale a printed page is drawn at: its own. The sheet's shrink value is not applied: real
/// workbooks print an oversized page clipped, not every page of the sheet smaller.
int PrintScale(const _XLS_PAGE_PRINT& page) {
  constexpr int kMinPrintScale = 100;
  return page.scale > 0 ? std::max(page.scale, kMinPrintScale) : kZoom;
}

/// Sheet view: a chart sheet's chart keeps the size it prints at, the paper less its margins,
/// whatever part of it the device shows.
void ChartSheetBox(const _Xls_Sheet& sheet, int box[4]) {
  auto inches = [](double v) { return Saturate<int64_t>(std::clamp(v, 0.0, 1000.0) * 600); };
  const int64_t w =
      int64_t{sheet.PaperSize_Width()} - inches(sheet.MarginLeft()) - inches(sheet.MarginRight());
  const int64_t h =
      int64_t{sheet.PaperSize_Height()} - inches(sheet.MarginTop()) - inches(sheet.MarginBottom());
  box[0] = box[1] = 0;
  box[2] = Clamp(std::max<int64_t>(w, 0));
  box[3] = Clamp(std::max<int64_t>(h, 0));
}

}  // namespace

void _XLS_DRAW_PROGRESS::AreaOfPage(const _XLS_PAGE& shown, _DC* dc) {
  _X_WORKBOOK* book = _X_Func::Book(Viewer());
  _Xls_Sheet* sheet = shown.Sheet();
  area = SheetDrawArea();
  area.sheet = sheet;
  area.links = shown.Links();
  if (!book) return;
  if (shown.Type() == _XLS_PAGE::kPrint) {
    area.page_view = true;
    area.first_row = shown.first_row, area.last_row = shown.last_row;
    area.first_col = shown.first_col, area.last_col = shown.last_col;
    // Cells are drawn at 100 % on a device zoomed by the page's scale, so positions on the
    // paper are taken back by that scale.
    const _XLS_PAGE_PRINT& paper = static_cast<const _XLS_PAGE_PRINT&>(shown);
    const int scale = PrintScale(paper);
    auto on_paper = [scale](int64_t v) { return Clamp(v * kZoom / scale); };
    int64_t gx = on_paper(shown.x_origin), gy = on_paper(shown.y_origin);
    // An empty page (a workbook without printable sheets) shows neither headings nor grid.
    const bool empty = shown.last_col < 0 || shown.last_row < 0;
    area.headings = sheet->print_headings && !empty;
    if (area.headings) {
      area.heading_width = PrintedHeadingWidth(book, paper);
      area.heading_height = book->RowPixel(sheet->DefaultRowHeight(), kZoom);
      gx += area.heading_width;
      gy += area.heading_height;
    }
    area.x = Clamp(gx), area.y = Clamp(gy);
    paper.cell_x_start.store(area.x, std::memory_order_relaxed);
    paper.cell_y_start.store(area.y, std::memory_order_relaxed);
    area.chart_box[0] = paper.left_margin, area.chart_box[1] = paper.top_margin;
    area.chart_box[2] = paper.printable_width, area.chart_box[3] = paper.printable_height;
    // The footer stands on the footer margin. A margin too low for a line of text (writers
    // leave it 0) still shows the footer: its band then takes the bottom margin, or a line.
    constexpr int64_t kFooterLine = 120;
    const int64_t bottom_margin = int64_t{paper.height} - paper.top_margin - paper.printable_height;
    int64_t footer_height = static_cast<int64_t>(std::clamp(sheet->FooterMargin(), 0.0, 1000.0) * 600);
    if (footer_height < kFooterLine) footer_height = std::max(bottom_margin, kFooterLine);
    const int64_t header = paper.header_pos, footer = paper.footer_pos;
    const int64_t band_height = std::max<int64_t>(sheet->PaperSize_Height() - header, 0);
    // The bands keep their place on the paper when the cells are drawn shrunk.
    const int band[4] = {paper.left_margin, 0, paper.printable_width, 0};
    area.header_band[0] = area.footer_band[0] = on_paper(band[0]);
    area.header_band[2] = area.footer_band[2] = on_paper(band[2]);
    area.header_band[1] = on_paper(header);
    area.header_band[3] = on_paper(band_height);
    area.footer_band[1] = on_paper(footer - footer_height);
    area.footer_band[3] = on_paper(footer_height);
    area.header_kind = paper.header_kind;
    area.page_number = page > 0 ? page : 1;
    // Printed gridlines, like printed headings, are the sheet's print option; the host's
    // gridline setting and the window's gridlines are the screen's.
    area.grid = !empty && sheet->print_grid != 0;
    area.drawings = drawings ? drawings->Find(sheet) : nullptr;
    area.shape_viewer = shape_viewer;
    return;
  }
  // Sheet view: the cells that the scrolled device shows, below and right of the headings.
  area.headings = sheet_view_headings && book->ShowHeadings(sheet);
  area.edge_headings = sheet_view_edge != 0;
  area.grid = book->ShowGrid(sheet) && dc->Zoom() >= kMinGridZoom;
  const int64_t sx = std::max(0, dc->ToDocPixel(-dc->origin_x));
  const int64_t sy = std::max(0, dc->ToDocPixel(-dc->origin_y));
  const int64_t dw = dc->ToDocPixel(dc->Width()), dh = dc->ToDocPixel(dc->Height());
  const int last_row = sheet->RowAt(sy + dh, kZoom);
  ChartSheetBox(*sheet, area.chart_box);
  if (area.headings) {
    area.heading_width = HeadingWidth(book, last_row);
    area.heading_height = book->RowPixel(sheet->DefaultRowHeight(), kZoom);
  }
  area.first_col = sheet->ColAt(std::max<int64_t>(0, sx - area.heading_width), kZoom);
  area.first_row = sheet->RowAt(std::max<int64_t>(0, sy - area.heading_height), kZoom);
  area.last_col = sheet->ColAt(sx + dw, kZoom);
  area.last_row = last_row;
  area.drawings = drawings ? drawings->Find(sheet) : nullptr;
  area.shape_viewer = shape_viewer;
  if (find_sheet == sheet) std::copy(find_rect, find_rect + 4, area.find_rect);
  PlaceSheetViewCells(&area);
  _X_Func::Set_Header_ColWidth(book->Viewer(), area.heading_width);
  _X_Func::Set_Header_RowHeight(book->Viewer(), area.heading_height);
}

void PlaceSheetViewCells(SheetDrawArea* area) {
  const _Xls_Sheet* sheet = area->sheet;
  area->x = Clamp(area->heading_width + sheet->ColWidth(0, area->first_col - 1, kZoom));
  area->y = Clamp(area->heading_height + sheet->RowHeight(0, area->first_row - 1, kZoom));
}

void InstallIndexColours(_DC* dc, _VIEWER* viewer, int* err) {
  _IndexColor* table = viewer ? viewer->getIndexColor() : nullptr;
  if (!table) return;
  Ref<_IndexColor> copy = table->Clone(err);
  if (!*err) dc->setIndexColor(copy.get(), 1);
}

void _XLS_DRAW_PROGRESS::DoStart(int* err) {
  DoEnd();
  _VIEWER* viewer = Viewer();
  if (!viewer) return Fail(err, ERR_FAILED);
  const _XLS_PAGE* shown = _XLS_PAGE::Of(viewer->GetPage(page > 0 ? page : 1));
  const bool from_page = !area.sheet || derived_;
  const bool printed = from_page ? shown && shown->Type() == _XLS_PAGE::kPrint : area.page_view;
  // A printed page lying on its side is drawn upright on a turned device when the host asks.
  if (rotated && printed) {
    StartPortrait(err);
    if (*err) return;
  }
  _DRAW_PROGRESS::DoStart(err);
  if (*err) return;
  _DC* dc = DeviceDC();
  if (!dc) return Fail(err, ERR_FAILED);
  InstallIndexColours(dc, viewer, err);
  if (*err) return;
  // A printed page drawn shrunk is drawn at 100 % on a device zoomed by the page's scale.
  double device_zoom = zoom;
  if (from_page && printed) {
    const int scale = PrintScale(*static_cast<const _XLS_PAGE_PRINT*>(shown));
    if (scale != kZoom) device_zoom = (zoom > 0 ? zoom : 100.0) * scale / kZoom;
  }
  if (device_zoom > 0) {
    dc->SetDeviceZoom(device_zoom, err);
    if (*err) return;
  }
  dc->origin_x = x_origin;
  dc->origin_y = y_origin;
  if (from_page) {
    if (!shown || !shown->Sheet()) return Fail(err, ERR_FAILED);
    AreaOfPage(*shown, dc);
    derived_ = true;
  }
  ApplyClip(dc, err);
  if (*err) return;
  Owned<_XLS_DRAW_Hcy> root = _XLS_DRAW_Hcy::New(app(), viewer, area, err);
  if (*err) return;
  SetRoot(root.release());
}

}  // namespace zq
