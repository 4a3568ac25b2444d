// `XlsViewerBase<Base>`: the workbook viewer of both workbook formats. It holds the shared workbook
// that the reader fills and answers the host's spreadsheet requests from it: sheet names, cell
// texts, view mode, the per-sheet page setup and the palette behind the device's colour table.
// `Base` is `_MS_VIEWER` (binary workbooks, `_XLS_VIEWER`) or the Open XML viewer base, so both
// formats share one body whatever they stand on; the base's construct step runs before
// `SheetConstruct`. The member definitions are in xls_viewer_impl.h, instantiated once per base.
#pragma once

#include <cstdint>

#include "drawing/viewer/ms_viewer.h"
#include "framework/jobs/align_progress.h"
#include "sheet/draw/drawing_items.h"
#include "sheet/model/workbook.h"
#include "sheet/viewer/sheet_find.h"

namespace zq {

/// The layout and drawing jobs of a workbook, made by the page package: the viewer steers
/// them. Without makers the viewer lays nothing out.
struct SheetJobMakers {
  /// A layout job over every sheet, or only `print_sheet` (-1 all), from its first page.
  Ref<_ALIGN_PROGRESS> (*layout)(void* app, _VIEWER* viewer, int print_sheet, int* err) = nullptr;
  /// Lays out again from the start (after a stop), for `print_sheet` (-1 all).
  void (*restart)(_ALIGN_PROGRESS* job, int print_sheet, int* err) = nullptr;
  /// A drawing job for `dc` (null: a job without a device).
  Ref<_DRAW_PROGRESS> (*drawing)(void* app, _DC* dc, _VIEWER* viewer, int* err) = nullptr;
};

template <class Base>
class XlsViewerBase : public Base, public SheetFindHost {
 public:
  /// The workbook, following `format`, and the drawing objects; after the base's construct step.
  void SheetConstruct(const WorkbookFormat& format, int* err);
  void destruct() override;

  _X_WORKBOOK* Workbook() override { return book_.get(); }
  /// The drawing objects of the sheets, which the reader hands over.
  _XLS_DRAWINGS* Drawings() { return drawings_.get(); }
  _IndexColor* getIndexColor() override { return book_ ? book_->ColorTable() : nullptr; }
  int DefaultFontSize() override { return 75; }
  bool RotatedShapeToggle() override { return true; }
  /// A finished page only reads the workbook: its lazy lookups have their own locks.
  bool DrawsFinishedPagesAtOnce() const override { return true; }

  /// Hyperlinks into the workbook record where they lead.
  void AddBookmark(_STRING* text, int* err) override { book_->AddBookmark(text, err); }

  // Layout and drawing, through the page package's jobs.
  void SetJobMakers(const SheetJobMakers& makers) { makers_ = makers; }
  void AlignStart(int* err) override;
  /// Stops layout so that the next `AlignStart` lays out again.
  void AlignBreak();
  void DoProgress(int* err) override;
  void StopAligning(int* err) override;
  bool IsAligning() override;
  void CreatDrawer(_DC* dc, int* err) override;
  Ref<_DRAW_PROGRESS> Create_DrawProgress(int* err) override;
  /// The first text of a page (rows first), cut to size - 1 units and terminated.
  int CapturePageFirstLine(int page, uint16_t* text, int size, int* err) override;
  /// The name of a page's sheet (no terminator); its length, 0 without page, sheet or name.
  int GetPageSheetName(int page, uint16_t* name);
  /// Lays one sheet (or every sheet with -1) out again for printing, in its file page setup.
  void SheetPrint(int sheet, int* err) override;

  // Host requests.
  /// 0 sheet view, 1 page view; a change lays the workbook out again.
  void SetSheetViewMode(int mode) override;
  int SheetViewMode() override { return book_->Settings().view_mode; }
  /// The extent of a page's sheet in sheet view with its heading bands; 0 in page view or
  /// without the page (-1: the current page).
  int SheetWidth(int page);
  int SheetHeight(int page);
  void UpdateLocale(int locale) override;
  void UpdateNumFormat(int index, const uint16_t* format, int* err) override;
  /// The host's print-area option: pagination honours the sheets' print areas while it is not 0.
  /// It holds from the next layout on.
  void SetPrintOption(char option) override {
    book_->Settings().use_print_area = static_cast<uint8_t>(option);
  }
  int GetSheetCount() override { return book_->SheetCount(); }
  int GetSheetName(int sheet, uint16_t* name, int* info) override {
    return book_->GetSheetName(sheet, name, info);
  }
  int GetCellString(int sheet, int column, int row, uint16_t* text, int size) override {
    return book_->GetCellString(sheet, column, row, text, size);
  }

  /// Scroll distances in sheet view snap to whole columns and rows of the sheet shown, unless
  /// free scrolling is on.
  int Scroll_HSpace(int x, int y, int distance, int direction) override;
  int Scroll_VSpace(int x, int y, int distance, int direction) override;

  // Search (sheet view only).
  void CreateFindProgress(int* err) override;
  bool SupportFindFlag(int flag) override { return _XLS_FIND_PROGRESS::SupportsFlag(flag); }
  void CleanFindBlock() override;
  int StartSheet() override;
  void OnMatch(const SheetFindMatch& match, int* err) override;
  void OnFindEnd() override { CleanFindBlock(); }
  /// The found cell and its box in document units of its sheet at 100 % (left, top, right,
  /// bottom; -1 without a found cell).
  const SheetFindMatch& FindBlock() const { return find_block_; }
  const int* FindRect() const { return find_rect_; }

  /// Options word setters: 0 hidden, 1 shown, 2 as the sheet says; others leave it.
  void SetRowColHeader(int mode);
  void SetGridLines(int mode);
  void SetScrollOption(bool on);
  /// Draws the pages again when drawing has begun: a sheet read later changed what they show.
  void RedrawBegun() {
    if (!this->ViewDrawingStarted()) return;
    this->CalcCurPageSize();
    this->DrawProgressStart(nullptr);
  }
  /// The host's page settings for one sheet, or every sheet with -1 (sizes in 0.1 mm); an
  /// index outside the sheets is ERR_BAD_ARGUMENT.
  void SetUserPageInfo(int sheet, bool on, int* err);
  void SetPageSize(int sheet, int width, int height, bool portrait, int* err);
  void SetPageMargin(int sheet, int left, int top, int right, int bottom, int* err);
  void SetPageFit(int sheet, bool fit, int* err);
  void SetPageScale(int sheet, double scale, int* err);
  void SetPageCenter(int sheet, int horizontal, int vertical, int* err);

 private:
  void SetOptions(int options);
  template <class F>
  void ForSheets(int sheet, int* err, F&& apply);
  /// Stops drawing, search and layout and drops the pages, before a new layout.
  void ResetLayout();
  /// The sheet (index among the workbook's sheets) and cell range of a laid-out page (from 1,
  /// -1 the current one); false without that page.
  bool PageCells(int page, int* sheet, CellRange* cells);

  Owned<_X_WORKBOOK> book_;
  Owned<_XLS_DRAWINGS> drawings_;
  SheetJobMakers makers_;
  Ref<_ALIGN_PROGRESS> align_job_;
  bool align_interrupted_ = false;
  bool first_draw_ = false;
  SheetFindMatch find_block_;
  int find_rect_[4] = {-1, -1, -1, -1};
};

class _XLS_VIEWER final : public XlsViewerBase<_MS_VIEWER> {
 public:
  static Ref<_XLS_VIEWER> New(void* app, int* err) { return Make<_XLS_VIEWER>(app, err); }
  void Construct(int* err) {
    MSConstruct(err);
    if (!*err) SheetConstruct(WorkbookFormat::Xls(), err);
  }

  int ViewerType() override { return VIEWER_TYPE_XLS; }
  _MS_VIEWER* MSViewer() override { return this; }

  /// Printed pages always make thumbnails; in sheet view only a chart sheet's page does.
  bool IsThumbnailable(int page) override;
  /// Shaded fills always paint, a preset pattern paints unless it is the empty one, and any
  /// other fill by its filled bits.
  int IsNullFill(_MS_FILL_STYLE* fill) override;

  /// Text boxes of sheets show the text object of their text id, laid out as a cell's text
  /// with the object's alignment, wrapped in the shape's box.
  bool HasString(_TEXT_STYLE* style, _DRAW_ITEM* item) override;
  void DrawTxtbox(_DRAW_Hcy* step, _DC* dc, _TEXT_STYLE* style, _DRAW_ITEM* item, int x, int y, int w, int h,
                  int* err) override;

 private:
  const _X_TxO* TextObjectOf(_TEXT_STYLE* style);
};

}  // namespace zq
