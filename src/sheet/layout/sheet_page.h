// The pages of a workbook: a sheet in sheet view (one page per visible sheet) or a printed
// page of a sheet in page view. Every page of a spreadsheet viewer is an `_XLS_PAGE`, so the
// drawers take the viewer's pages through `Of`.
#pragma once

#include <atomic>
#include <cstdint>

#include "drawing/style/hyperlink.h"
#include "framework/viewer/pages.h"
#include "sheet/model/sheet.h"

namespace zq {

class _XLS_PAGE : public _PAGE_STYLE {
 public:
  enum PageType : int { kPlain = 0, kSheet = 1, kPrint = 2 };

  static Owned<_XLS_PAGE> New(void* app, _Xls_Sheet* sheet, int first_col, int first_row, int* err) {
    return Make<_XLS_PAGE>(app, err, sheet, first_col, first_row);
  }
  void Construct(_Xls_Sheet* sheet, int first_col, int first_row, int* err);

  virtual int Type() const { return kPlain; }
  /// A page of a spreadsheet viewer; null stays null.
  static _XLS_PAGE* Of(_PAGE_STYLE* page) { return static_cast<_XLS_PAGE*>(page); }

  _Xls_Sheet* Sheet() const { return sheet_.get(); }
  /// Hit areas of the cell links drawn on the page (filled by the page drawers).
  _MS_HLINK_LIST* Links() const { return links_.get(); }

  int first_col = -1, first_row = -1;
  int last_col = -1, last_row = -1;  // inclusive
  int x_origin = -1, y_origin = -1;  // where the cell grid begins on the page
  int content_width = 0;             // the cell grid with its heading bands
  int content_height = 0;

 private:
  Ref<_Xls_Sheet> sheet_;
  Owned<_MS_HLINK_LIST> links_;
};

/// A whole sheet in sheet view, at 100 %.
class _XLS_PAGE_SHEET final : public _XLS_PAGE {
 public:
  static Owned<_XLS_PAGE_SHEET> New(void* app, _Xls_Sheet* sheet, int* err) {
    return Make<_XLS_PAGE_SHEET>(app, err, sheet, 0, 0);
  }
  int Type() const override { return kSheet; }
};

/// One printed page of a sheet.
class _XLS_PAGE_PRINT final : public _XLS_PAGE {
 public:
  /// Which header and footer the page shows.
  enum HeaderKind : int { kAnyPage = 0, kFirstPage = 1, kEvenPage = 2 };

  static Owned<_XLS_PAGE_PRINT> New(void* app, _Xls_Sheet* sheet, int first_col, int first_row, int* err) {
    return Make<_XLS_PAGE_PRINT>(app, err, sheet, first_col, first_row);
  }
  int Type() const override { return kPrint; }

  int left_margin = 0, top_margin = 0;
  int printable_width = 0, printable_height = 0;
  int header_pos = 0;  // top of the header band
  int footer_pos = 0;  // bottom of the footer band
  int header_kind = kAnyPage;
  int scale = 10000;  // hundredths of a percent
  // Characters the printed row headings were given room for (0 without headings): the band
  // is drawn as wide as layout measured it.
  int heading_digits = 0;
  // Where the first cell begins (grid start plus the heading band, at 100 %); the page drawer
  // writes them each time it draws the page, which it may do from any drawing thread.
  mutable std::atomic<int> cell_x_start{0}, cell_y_start{0};
};

}  // namespace zq
