#include "xlsx/workbook/xlsx_doc.h"

#include "ooxml/document/package_family.h"

namespace zq {

namespace {

/// A sheet is laid out while it is still read once it holds this many rows.
constexpr int kRowsBeforeLayout = 50;

/// One turn of a part read by `begin`, `step` and `close`: true once it has ended or could not
/// be begun. A damaged part keeps what was read before the damage; only a memory shortage is
/// an error.
template <class Begin, class Step, class Close>
bool PartTurn(bool* begun, Begin begin, Step step, Close close, int* err) {
  if (!*begun) {
    begin(err);
    if (*err == ERR_NO_MEMORY) return false;
    *begun = !*err;
    *err = ERR_OK;
    return !*begun;  // a part that cannot be begun is passed over
  }
  step(err);
  if (*err == ERR_CONTINUE) {
    *err = ERR_OK;
    return false;
  }
  close();
  *begun = false;
  if (*err == ERR_NO_MEMORY) return false;
  *err = ERR_OK;
  return true;
}

}  // namespace

void _7_X_DOC::Construct(_ZIP_READER* archive, int* err) {
  ZipConstruct(archive, err);
  if (*err) return;
  // Writers of workbooks do not always spell a part's name as its relationships do.
  Archive()->FindPathsInAnyCase();
  Ref<_7_X_VIEWER> viewer = _7_X_VIEWER::New(app(), err);
  if (*err) return;
  viewer_ = viewer.get();
  SetViewer(viewer.get());
  viewer->SetPackageReader(this);
  viewer->NestedParts()->SetStepped(true);
  BeginReading();
}

void _7_X_DOC::destruct() {
  part_.reset();
  sheet_part_.reset();
  drawing_.reset();
  theme_.reset();
  workbook_.reset();
  _DOC_USE_ZIP_READER::destruct();
}

void _7_X_DOC::NextStep(int step) {
  begun_ = false;
  part_.reset();
  if (step >= kStepSheets) BeginBody();
  Set_User_Flag(step);
}

bool _7_X_DOC::PartStep(XlsxPart* part, _ZIP_Stream* entry, int* err) {
  if (!begun_ && !entry) return true;
  return PartTurn(
      &begun_, [&](int* e) { part->Begin(entry, e); }, [&](int* e) { part->Step(e); }, [&] { part->Close(); },
      err);
}

bool _7_X_DOC::ThemeStep(int* err) {
  bool ended = true;
  if (!theme_) {
    _ZIP_Stream* entry = Archive()->Stream(c_theme);
    if (!entry) return true;
    theme_ = _THEME_PARSE::New(app(), viewer_, err);
    if (!*err) theme_->Begin(entry, err);
    ended = *err != ERR_OK;
  } else {
    theme_->Progress(err);
    if (*err == ERR_CONTINUE) {
      *err = ERR_OK;
      return false;
    }
    if (!*err && theme_->Theme()) viewer_->Set_Theme(theme_->Theme());
  }
  if (*err == ERR_NO_MEMORY) return false;
  // A damaged theme is passed over: the workbook's own colours stand.
  *err = ERR_OK;
  if (ended) theme_.reset();
  return ended;
}

void _7_X_DOC::Reading_Header(int* err) {
  *err = ERR_OK;
  _X_WORKBOOK* book = Book();
  bool done = false;
  switch (UserFlag()) {
    case kStepWorkbook:
      if (!workbook_) workbook_ = XlsxWorkbookPart::New(app(), book, err);
      if (!*err) {
        // The main part is found once, to begin it (a renamed one costs a read of the package's
        // relationships); the later turns only step it.
        _ZIP_Stream* main =
            begun_ ? nullptr : _MS2007Filter::MainEntry(app(), Archive(), PACKAGE_WORKBOOK, err);
        if (!*err) done = PartStep(workbook_.get(), main, err);
      }
      if (done && !*err) NextStep(kStepTheme);
      break;
    case kStepTheme:
      done = ThemeStep(err);
      if (done && !*err) NextStep(kStepStyles);
      break;
    case kStepStyles:
      if (!part_) part_ = XlsxStylesPart::New(app(), book, viewer_, err);
      if (!*err) done = PartStep(part_.get(), Archive()->Stream(c_styles), err);
      // Cells without a styles part, or with a format beyond its list, take the default one.
      if (done && !*err) XlsxStylesPart::AddDefaults(book, err);
      if (done && !*err) NextStep(kStepStrings);
      break;
    case kStepStrings:
      if (!part_) part_ = XlsxSharedStrings::New(app(), book, viewer_, err);
      if (!*err) done = PartStep(part_.get(), Archive()->Stream(c_strings), err);
      if (done && !*err) NextStep(kStepExternalLinks);
      break;
    case kStepExternalLinks: {
      // Before the sheets, whose formulas name these books.
      const auto links = workbook_->ExternalParts();
      if (external_ >= static_cast<int>(links.size())) {
        NextStep(kStepSheets);
        break;
      }
      if (!part_) part_ = XlsxExternalLinkPart::New(app(), book, err);
      if (!*err) done = PartStep(part_.get(), links[external_].get(), err);
      if (done && !*err) {
        static_cast<XlsxExternalLinkPart*>(part_.get())->Finish(err);
        part_.reset();
        ++external_;
      }
      break;
    }
    default:
      *err = ERR_FAILED;
  }
  if (*err) ReadingFail();
}

void _7_X_DOC::Reading_Body(int* err) {
  *err = ERR_OK;
  _X_WORKBOOK* book = Book();
  // A package that lists no sheet (no workbook part, or only kinds of sheet not read) is no
  // workbook to show.
  if (!workbook_ || workbook_->SheetCount() == 0) {
    *err = ERR_CORRUPT;
    return ReadingFail();
  }
  if (sheet_ >= workbook_->SheetCount()) return ReadingDone();
  if (book->SheetCount() == 0) MakeSheets(err);
  if (*err) return ReadingFail();
  if (!current_) {
    current_ = book->SheetOfEntry(sheet_);
    if (!current_) return ReadingFail();
    sheet_part_ = XlsxSheetPart::New(app(), viewer_, current_, err);
    if (*err) return ReadingFail();
    sheet_step_ = kSheetCells;
  }
  bool done = false;
  switch (sheet_step_) {
    case kSheetCells:
      done = PartStep(sheet_part_.get(), workbook_->SheetPart(sheet_), err);
      // A long sheet is laid out while it is still read (in sheet view; pages wait for its end).
      if (!layout_started_ && current_->RowCount() >= kRowsBeforeLayout) StartLayout();
      if (done && !*err) {
        sheet_step_ = kSheetComments;
        done = false;
      }
      break;
    case kSheetComments:
      if (!part_) part_ = XlsxCommentsPart::New(app(), viewer_, current_, err);
      if (!*err && PartStep(part_.get(), sheet_part_->CommentsPart(), err) && !*err) {
        part_.reset();
        sheet_step_ = kSheetDrawing;
      }
      break;
    case kSheetDrawing:
      if (DrawingStep(err) && !*err) sheet_step_ = kSheetLegacyDrawing;
      break;
    case kSheetLegacyDrawing: {
      _ZIP_Stream* entry = sheet_part_->LegacyDrawingPart();
      if (entry && !part_) part_ = XlsxLegacyDrawing::New(app(), viewer_, current_, err);
      if (!entry || (!*err && PartStep(part_.get(), entry, err) && !*err)) {
        part_.reset();
        sheet_step_ = kSheetHeaderPictures;
      }
      break;
    }
    case kSheetHeaderPictures: {
      _ZIP_Stream* entry = sheet_part_->HeaderPicturesPart();
      if (entry && !part_) part_ = XlsxHeaderPictures::New(app(), viewer_, current_, err);
      if (!entry || (!*err && PartStep(part_.get(), entry, err) && !*err)) {
        if (part_) static_cast<XlsxHeaderPictures*>(part_.get())->AddPictures(err);
        part_.reset();
        sheet_step_ = kSheetTables;
        table_ = 0;
      }
      break;
    }
    case kSheetTables: {
      const auto tables = sheet_part_->TableParts();
      if (table_ >= static_cast<int>(tables.size())) {
        done = true;
        break;
      }
      if (!part_) part_ = XlsxTablePart::New(app(), current_, err);
      if (!*err && PartStep(part_.get(), tables[table_].get(), err) && !*err) {
        part_.reset();
        ++table_;
      }
      break;
    }
  }
  if (*err) return ReadingFail();
  if (done) FinishSheet(err);
  if (*err) return ReadingFail();
}

void _7_X_DOC::MakeSheets(int* err) {
  // Every entry gets its sheet before any is read, so that links and names may lead to sheets
  // further on, and entry and sheet positions agree.
  _X_WORKBOOK* book = Book();
  for (int i = 0; i < workbook_->SheetCount() && !*err; ++i) {
    _X_SHEET_INFO* entry = book->SheetEntry(i);
    const int kind =
        entry && entry->kind == _X_SHEET_INFO::kChart ? _Xls_Sheet::kChartSheet : _Xls_Sheet::kWorksheet;
    book->NewSheet(entry, kind, err);
  }
}

bool _7_X_DOC::DrawingStep(int* err) {
  _ZIP_Stream* entry = sheet_part_->DrawingPart();
  if (!entry) return true;
  auto begin = [&](int* e) {
    if (!drawing_) drawing_ = XlsxDrawingPart::New(app(), viewer_, e);
    if (!*e) drawing_->Begin(current_, entry, e);
  };
  auto step = [&](int* e) {
    // A chart part that the drawing named is read first; the drawing resumes after it.
    if (_7_SubParts* parts = viewer_->NestedParts(); parts->Reading()) {
      parts->Step(e);
      if (*e != ERR_NO_MEMORY) *e = ERR_CONTINUE;
      return;
    }
    drawing_->Progress(e);
  };
  return PartTurn(
      &begun_, begin, step, [&] { drawing_->Close(); }, err);
}

void _7_X_DOC::FinishSheet(int* err) {
  workbook_->AddPrintArea(current_, err);
  if (*err) return;
  current_->SetComplete();
  current_ = nullptr;
  sheet_part_.reset();
  ++sheet_;
  StartLayout();
}

void _7_X_DOC::StartLayout() {
  if (layout_started_ || !viewer_) return;
  layout_started_ = true;
  int ignored = ERR_OK;
  viewer_->AlignStart(&ignored);  // a viewer without layout draws nothing yet
}

void _7_X_DOC::EndReading() {
  // Sheets not reached stay empty; layout takes every sheet as it is now.
  if (_X_WORKBOOK* book = viewer_ ? Book() : nullptr) {
    for (int i = 0; i < book->SheetCount(); ++i) book->SheetAt(i)->SetComplete();
  }
  current_ = nullptr;
  part_.reset();
  sheet_part_.reset();
  if (drawing_) drawing_->Close();
  drawing_.reset();
  if (viewer_) viewer_->NestedParts()->Close();
  workbook_.reset();
  if (viewer_ && Book()) {
    int ignored = ERR_OK;
    XlsxStylesPart::AddDefaults(Book(), &ignored);
  }
  StartLayout();
}

void _7_X_DOC::ReadingFail() {
  // What was read stays viewable.
  EndReading();
  _DOC_USE_ZIP_READER::ReadingFail();
}

void _7_X_DOC::ReadingDone() {
  EndReading();
  _DOC_USE_ZIP_READER::ReadingDone();
}

int _7_X_DOC::AddTextboxReader(_DRAW_ITEM* item, _TEXT_STYLE*, int, int, int* err) {
  *err = ERR_OK;
  if (viewer_) viewer_->TxboxAlign(item, err);
  return -1;
}

}  // namespace zq
