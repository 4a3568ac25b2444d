// A binary-workbook viewer with sheets built in memory, a fixed font, and the layout job run to
// its end.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "framework/viewer/viewer.h"
#include "sheet/layout/align_job.h"
#include "sheet/layout/sheet_aligner.h"
#include "sheet/layout/sheet_page.h"
#include "sheet/model/facade.h"
#include "sheet/viewer/xls_viewer.h"

namespace zq::testing_support {

// Text widths depend on this font, so it has to be installed at this path.
constexpr const char* kSheetFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The helpers share one err and do not check it themselves; tests look at it after the calls that
// matter.
struct SheetBook {
  SheetBook() {
    viewer = _XLS_VIEWER::New(nullptr, &err);
    book = viewer->Workbook();
    viewer->SetFontPath(kSheetFont, &err);
    Ref<_X_FONT> font = _X_FONT::New(nullptr, &err);
    font->id = 0;
    font->height = 200;
    const std::u16string name = u"DejaVu Sans";
    font->SetFontName({reinterpret_cast<const uint16_t*>(name.data()), name.size()}, &err);
    book->AddFont(std::move(font), &err);
    // Comes after the font, since each format made here refers to font 0. It is also the default
    // format of Text and Number.
    Xf(XF_H_GENERAL);  // XF 0
  }

  /// A cell format with this horizontal alignment; answers its index.
  int Xf(int h_align, int v_align = XF_V_BOTTOM) {
    Ref<_X_XF_STYLE> xf = _X_XF_STYLE::New(nullptr, &err);
    xf->id = book->XFCount();
    xf->h_align = static_cast<uint8_t>(h_align);
    xf->v_align = static_cast<uint8_t>(v_align);
    xf->font_index = 0;
    // Read before the move below, which leaves xf empty.
    const int id = xf->id;
    book->AddXF(std::move(xf), &err);
    return id;
  }
  _X_XF_STYLE* XfAt(int id) { return book->FindXF(id); }

  _Xls_Sheet* AddSheet(int hidden = 0, bool complete = true) {
    Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &err);
    entry->hidden = hidden;
    // Taken before the entry moves into the book, because NewSheet still needs it.
    _X_SHEET_INFO* e = entry.get();
    book->AddSheetEntry(std::move(entry), &err);
    Ref<_Xls_Sheet> sheet = book->NewSheet(e, 0, &err);
    if (complete) sheet->SetComplete();
    // A plain pointer: the local Ref ends here, so the sheet lives by the book's hold on it.
    return sheet.get();
  }

  void Text(_Xls_Sheet* sheet, int row, int col, const std::u16string& text, int xf = 0) {
    Ref<_X_STRING> s =
        _X_STRING::New(nullptr, {reinterpret_cast<const uint16_t*>(text.data()), text.size()}, &err);
    // The cell stores only the index of its text in the book's string table.
    const uint32_t index = book->AddString(std::move(s), &err);
    sheet->AddCell(row, XlsCell::Text(col, xf, index), &err);
  }
  void Number(_Xls_Sheet* sheet, int row, int col, double value, int xf = 0) {
    sheet->AddCell(row, XlsCell::Number(col, xf, value), &err);
  }

  /// Runs layout to its end (at most `steps` calls); answers the job's last status.
  int Layout(int view_mode, int sheet = -1, bool reading_done = true, int steps = 100000) {
    viewer->SetSheetViewMode(view_mode);
    // With reading_done false the flag is left alone, not cleared, so an earlier call's setting
    // remains.
    if (reading_done) viewer->SetDocFlag(DOC_FLAG_READ_DONE);
    // Made on the first call and reused later; StartWithPage then passes the new sheet.
    if (!job) job = _XLS_ALIGN_PROGRESS::New(nullptr, viewer.get(), sheet, &err);
    job->StartWithPage(sheet);
    return Resume(steps);
  }
  // The limit keeps a job that never finishes from hanging the test, and a small one stops layout
  // midway so that a further call can go on.
  int Resume(int steps = 100000) {
    int status = 0;
    for (int i = 0; i < steps; ++i) {
      job->Progress(&status);
      if (job->IsDone() || job->IsFail()) break;
    }
    return status;
  }

  int Pages() { return viewer->PageCount(); }
  _XLS_PAGE* Page(int n) { return _XLS_PAGE::Of(viewer->GetPage(n)); }
  // The cast is unchecked, so use it only where page n is a print page.
  _XLS_PAGE_PRINT* Print(int n) { return static_cast<_XLS_PAGE_PRINT*>(Page(n)); }

  int err = 0;
  Ref<_XLS_VIEWER> viewer;
  _X_WORKBOOK* book = nullptr;
  // Declared after viewer and so released before it.
  Ref<_XLS_ALIGN_PROGRESS> job;
};

}  // namespace zq::testing_support
