/*
 * Holds the state and behaviour that the viewer families share: a process-wide slot, the pages,
 * the view position, the drawing and search jobs, fonts and pictures. Zoom, scroll, page and paint
 * events update the view and call DrawProgressStart, which copies that state into the drawing job;
 * DrawProgress then advances the job by one step, while Drawing runs it until it ends or is held
 * up. The page mutex guards the page array and must be released before the page size is calculated
 * or a drawing is started, since both ask for pages again.
 */
#include "framework/viewer/viewer.h"

#include <algorithm>

#include "framework/reader/doc_reader.h"
#include "framework/viewer/styles.h"
#include "graphics/metafile/player.h"

namespace zq {

namespace {

// Slots 1..10 of the live viewers, shared by every handle of the process.
Mutex& SlotMutex() {
  // A local static is built on first use, so the mutex exists whichever viewer is constructed
  // first.
  static Mutex mutex;
  return mutex;
}
// Bit s stands for slot s, so bit 0 stays unused.
unsigned slot_mask = 0;

}  // namespace

// Takes a slot first, then makes the shared parts one by one. A failure returns at once and leaves
// the parts made so far to destruct, which copes with those that are missing.
void _VIEWER::DocConstruct(int* err) {
  *err = ERR_OK;
  {
    Lock hold(SlotMutex());
    // The lowest free slot is taken: with slots 1 and 2 in use the mask is 6, so this viewer gets
    // slot 3 and the mask becomes 14.
    for (int s = 1; s <= VIEWER_SLOT_MAX; ++s) {
      if (!(slot_mask & (1u << s))) {
        slot_mask |= 1u << s;
        slot_ = s;
        break;
      }
    }
  }
  if (slot_ < 0) return Fail(err, ERR_NO_VIEWER_SLOT);
  pages_ = _PAGE_ARRAY::New(app(), err);
  if (*err) return;
  undrawn_ = _PAGE_UnDrawed_Manager::New(app(), err);
  if (*err) return;
  undrawn_thumbnails_ = _PAGE_UnDrawed_Manager::New(app(), err);
  if (*err) return;
  font_style_ = _FontStyle::New(app(), err);
  if (*err) return;
  images_ = _Image_Registry::New(app(), this, err);
  // Every picture job comes from a viewer's registry, so metafile jobs are in place before any.
  InstallMetafileJobs();
}

void _VIEWER::ReleaseSlot() {
  if (slot_ < 1 || slot_ > VIEWER_SLOT_MAX) return;
  Lock hold(SlotMutex());
  slot_mask &= ~(1u << slot_);
  // Clearing the number makes a second call do nothing. Otherwise it could free a slot that
  // another viewer has taken in the meantime.
  slot_ = -1;
}

void _VIEWER::destruct() {
  ReleaseSlot();
  reader_ = nullptr;
  // The jobs are let go before the pages and pictures.
  view_job_.reset();
  find_job_.reset();
  undrawn_.reset();
  undrawn_thumbnails_.reset();
  pages_.reset();
  page_info_.reset();
  // The registry has to remove its saved temporary files while it still exists.
  if (images_) images_->DeleteSavedTemporary();
  images_.reset();
  // current_policy_ only points into width_policies_, so it is cleared before the policies are
  // freed.
  current_policy_.store(nullptr);
  for (auto& policy : width_policies_) policy.reset();
  // freetype_ is a second pointer to the engine that font_lib_ owns, so it is cleared first.
  freetype_ = nullptr;
  font_lib_.reset();
  font_style_.reset();
}

// ---- Reader --------------------------------------------------------------------------------

bool _VIEWER::IsUserKillIdleProgress() const { return reader_ && reader_->IsStopRaised(); }

void _VIEWER::AddReadBoost(int turns) {
  if (reader_) reader_->AddReadBoost(turns);
}

void _VIEWER::SetAlignDone() {
  SetDocFlag(DOC_FLAG_ALIGN_DONE);
  if (reader_) reader_->SetAlignDone();
}

// ---- Pages ---------------------------------------------------------------------------------

bool _VIEWER::IsDrawablePage() {
  Lock hold(page_mutex_);
  return pages_ && pages_->PageCount() > 0;
}

int _VIEWER::PageCount() {
  Lock hold(page_mutex_);
  return pages_ ? pages_->PageCount() : 0;
}

_PAGE_STYLE* _VIEWER::GetPage(int page) {
  Lock hold(page_mutex_);
  if (!pages_) return nullptr;
  // A page of -1 means the current one. The array keeps ownership, so the pointer is good only
  // until that page is deleted or replaced.
  return pages_->GetPage(page == -1 ? current_page_ : page);
}

bool _VIEWER::PageSize(int page, int* width, int* height) {
  Lock hold(page_mutex_);
  const _PAGE_STYLE* p = pages_ ? pages_->GetPage(page) : nullptr;
  // Without such a page both outputs keep their old values.
  if (!p) return false;
  *width = p->width;
  *height = p->height;
  return true;
}

int _VIEWER::PageNumber(int page) {
  Lock hold(page_mutex_);
  if (!pages_) return 0;
  const _PAGE_STYLE* p = pages_->GetPage(page == -1 ? current_page_ : page);
  return p ? p->page_number : 0;
}

int _VIEWER::TotalPageNumber() {
  Lock hold(page_mutex_);
  if (!pages_ || pages_->PageCount() == 0) return 0;
  // The array is sorted, so the last page has the highest number: pages numbered 1, 2 and 5 give
  // 5, not 3.
  return pages_->GetPage(pages_->PageCount())->page_number;
}

void _VIEWER::AddPage(Owned<_PAGE_STYLE> page, int* err) {
  {
    Lock hold(page_mutex_);
    if (!pages_) return Fail(err, ERR_FAILED);
    pages_->AddPage(std::move(page), err);
    // The atomic count is refreshed before the status is tested, so it agrees with the array after
    // a failed insert too.
    polled_pages_.store(pages_->PageCount(), std::memory_order_release);
    if (*err) return;
  }
  // The page mutex is let go first: the page size asks for pages again.
  if (!first_page_shown_ && IsDrawablePage()) {
    // Set before the drawing starts, so later pages do not start the first drawing again.
    first_page_shown_ = true;
    CalcCurPageSize();
    DrawProgressStart(nullptr);
  }
}

void _VIEWER::DeleteAllPages() {
  Lock hold(page_mutex_);
  if (pages_) pages_->DeleteAllPage();
  polled_pages_.store(0, std::memory_order_release);
  provisional_pages_.store(0, std::memory_order_release);
}

void _VIEWER::ReplacePage(Owned<_PAGE_STYLE> page, int* err) {
  {
    Lock hold(page_mutex_);
    if (!pages_) return Fail(err, ERR_FAILED);
    pages_->ReplacePage(std::move(page), err);
    polled_pages_.store(pages_->PageCount(), std::memory_order_release);
    if (*err) return;
  }
  // The new page may differ in size and may lie in the current row, so the row size is calculated
  // again, after the lock is released.
  CalcCurPageSize();
}

void _VIEWER::DeletePagesFrom(int first) {
  Lock hold(page_mutex_);
  if (!pages_) return;
  // Deletes from the end so that the positions still to be visited do not shift: with five pages
  // and a first of 3 it removes 5, 4 and 3. A first below 1 removes them all.
  for (int n = pages_->PageCount(); n >= std::max(first, 1); --n) pages_->DeletePage(n);
  polled_pages_.store(pages_->PageCount(), std::memory_order_release);
}

void _VIEWER::HideAllPages() {
  Lock hold(page_mutex_);
  // The pages stay in memory but the array counts 0 until DeleteAllPages frees them and lifts the
  // mark.
  if (pages_) pages_->SetDeleteAllPage();
  polled_pages_.store(0, std::memory_order_release);
}

// Gives the width of the whole row that holds the page, or of the full layout when the arrangement
// is above 0xFFFF. The low four bits are the pages per row, with 0 read as 1.
int _VIEWER::Page_Width(int page) {
  Lock hold(page_mutex_);
  if (!pages_ || pages_->PageCount() == 0) return 0;
  if (static_cast<unsigned>(page_arrangement_) > 0xFFFF) return pages_->TotalWidth();
  const int n = (page_arrangement_ & 15) == 0 ? 1 : page_arrangement_ & 15;
  if (page < 1) page = 1;
  // The right edge of the row's last page is the row's width. With 3 per row, page 5 leads to page
  // 6, or to the last page when there are fewer.
  const int last = std::min(n * ((page - 1) / n + 1), pages_->PageCount());
  const _PAGE_STYLE* p = pages_->GetPage(last);
  return p ? p->left + p->width : 0;
}

int _VIEWER::Page_Height(int page, char any) {
  Lock hold(page_mutex_);
  if (!pages_ || pages_->PageCount() == 0) return 0;
  // A nonzero third argument asks for the row's height even when the arrangement covers the full
  // layout.
  if (!any && static_cast<unsigned>(page_arrangement_) > 0xFFFF) return pages_->TotalHeight();
  const int n = (page_arrangement_ & 15) == 0 ? 1 : page_arrangement_ & 15;
  if (page < 1) page = 1;
  // With 3 per row, page 5 gives a first page of 4, so pages 4 to 6 are compared; GetPage returns
  // null past the end, which is skipped.
  const int first = n * ((page - 1) / n) + 1;
  int height = 0;
  for (int i = first; i < first + n; ++i)
    if (const _PAGE_STYLE* p = pages_->GetPage(i)) height = std::max(height, p->height);
  return height;
}

// ---- View geometry -------------------------------------------------------------------------

int _VIEWER::DeviceWidth() {
  _DC* dc = view_job_ ? view_job_->DeviceDC() : nullptr;
  return dc ? dc->Width() : 0;
}
int _VIEWER::DeviceHeight() {
  _DC* dc = view_job_ ? view_job_->DeviceDC() : nullptr;
  return dc ? dc->Height() : 0;
}
int _VIEWER::DeviceDPI() {
  _DC* dc = view_job_ ? view_job_->DeviceDC() : nullptr;
  // Without a device the usual 96 keeps the conversions below from dividing by zero.
  return dc ? dc->Dpi() : 96;
}
_Color* _VIEWER::DeviceColor() { return view_job_ ? view_job_->DeviceColor() : nullptr; }

// Converts document units of 1/600 inch to pixels: 600 units at 96 dpi and a zoom of 150 percent
// give 144. Real_Size is the inverse.
double _VIEWER::View_Size(double v) { return v * DeviceDPI() * zoom_ / 100.0 / 600.0; }
double _VIEWER::Real_Size(double v) { return v * 600.0 / (DeviceDPI() * zoom_ / 100.0); }

double _VIEWER::ToDocXPixel(double x, double zoom) {
  // A zoom of 0 stands for the viewer's current one.
  if (zoom == 0) zoom = zoom_;
  // The scroll offset is in pixels, so it is added before the conversion to document units.
  return (x + scroll_x_) * 600.0 / (DeviceDPI() * zoom / 100.0);
}
double _VIEWER::ToDocYPixel(double y, double zoom) {
  if (zoom == 0) zoom = zoom_;
  return (y + scroll_y_) * 600.0 / (DeviceDPI() * zoom / 100.0);
}

void _VIEWER::CalcCurPageSize() {
  // These pixel sizes depend on the zoom, the current page and the pages of its row, so each
  // change to one of them has to be followed by this call.
  cur_page_width_ = static_cast<int>(View_Size(Page_Width(current_page_)));
  cur_page_height_ = static_cast<int>(View_Size(Page_Height(current_page_, 0)));
}

// ---- Events --------------------------------------------------------------------------------

void _VIEWER::EventZoom(double zoom, int* err) {
  // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
  if (!(zoom >= 1.0 && zoom <= 10000.0)) return Fail(err, ERR_BAD_ARGUMENT);
  *err = ERR_OK;
  if (zoom == zoom_) return;
  zoom_ = zoom;
  view_changed_ = true;
  // Before the first page arrives the zoom is just stored; AddPage uses it when it starts the
  // first drawing.
  if (PageCount() != 0) {
    CalcCurPageSize();
    DrawProgressStart(nullptr);
  }
}

int _VIEWER::EventScrollPos(int x, int y) {
  if (x == scroll_x_ && y == scroll_y_) return 0;
  scroll_x_ = x;
  scroll_y_ = y;
  view_changed_ = true;
  DrawProgressStart(nullptr);
  return 1;
}

// Scrolls as little as the target needs: an axis on which the target is already visible keeps its
// position. The margin widens the target horizontally only.
void _VIEWER::ScrollToShow(int left, int top, int right, int bottom, int margin) {
  const int l = static_cast<int>(View_Size(left)) - margin;
  const int r = static_cast<int>(View_Size(right)) + margin;
  const int t = static_cast<int>(View_Size(top));
  const int b = static_cast<int>(View_Size(bottom));
  int x = ScrollX(), y = ScrollY();
  const int w = DeviceWidth(), h = DeviceHeight();
  // Moves the target's left edge to the view's left when it starts outside the view, or when it
  // runs past the right and would fit. In a view 800 wide at 0, a target from 700 to 900 gives x =
  // 700, while one from 100 to 1000 is too wide and stays put.
  if (l < x || l > x + w || (r > x + w && r - l < w)) x = l;
  if (t < y || t > y + h || (b > y + h && b - t < h)) y = t;
  if (x != ScrollX() || y != ScrollY()) EventScrollPos(std::max(0, x), std::max(0, y));
}

void _VIEWER::EventSetPage(int page, int* err) {
  if (page < 1 || page > PageCount()) return Fail(err, ERR_BAD_ARGUMENT);
  *err = ERR_OK;
  view_changed_ = true;
  SetCurPageIndex(page);
}

void _VIEWER::SetCurPageIndex(int page) {
  // Choosing the page already shown is ignored, so EventSetPage then succeeds without starting a
  // drawing.
  if (page < 1 || page == current_page_ || page > PageCount()) return;
  current_page_ = page;
  CalcCurPageSize();
  DrawProgressStart(nullptr);
}

void _VIEWER::EventPaint(_PATH* clip, int* err) {
  *err = ERR_OK;
  if (PageCount() > 0) DrawProgressStart(clip);
}

bool _VIEWER::ISEnableEventID(int event) {
  // For the two spreadsheet types, events 2, 3 and 4 are also limited to sheet view mode 0.
  const bool sheet = ViewerType() == VIEWER_TYPE_XLS || ViewerType() == VIEWER_TYPE_XLSX;
  switch (event) {
    case 1:
    case 5:
    case 6:
      return PageCount() > 0;
    case 2:
      return PageCount() > 0 && (!sheet || SheetViewMode() == 0);
    case 3:
      // FindNext refuses a job that is still running, so event 3 needs an active search that is
      // idle; event 4 needs only an active one.
      return (!sheet || SheetViewMode() == 0) && IsFindActived() && !IsdoFinding();
    case 4:
      return (!sheet || SheetViewMode() == 0) && IsFindActived();
    default:
      return false;
  }
}

// ---- View drawing --------------------------------------------------------------------------

void _VIEWER::SetViewDrawJob(_DRAW_PROGRESS* job) { view_job_ = Ref<_DRAW_PROGRESS>(job); }

void _VIEWER::DrawProgressStart(_PATH* clip) {
  // Callers need no checks of their own: without pages, a job or enabled view drawing the request
  // is dropped.
  if (PageCount() == 0 || !view_drawing_enabled_ || !view_job_) return;
  drawing_finished_ = false;
  view_job_->page = current_page_;
  // Scrolling right moves the page left, hence the sign: a scroll of 200 puts the origin at -200.
  view_job_->x_origin = -scroll_x_;
  view_job_->y_origin = -scroll_y_;
  view_job_->zoom = zoom_;
  view_job_->SetClipPath(clip);
  // A drawing under way is stopped first, so that the job starts anew with the page, origin and
  // zoom set above.
  if (view_job_->IsDoing()) view_job_->Stop();
  view_job_->Start();
  view_drawing_started_ = true;
}

void _VIEWER::DrawProgress(int* err) {
  *err = ERR_OK;
  // Drawing that is suspended, disabled or not running counts as success with nothing done.
  if (drawing_suspended_.load() || !view_drawing_enabled_ || !view_job_ || !view_job_->IsDoing()) return;
  view_job_->Progress(err);
  if (*err) return;
  if (view_job_->IsDone()) drawing_finished_ = true;
}

void _VIEWER::Drawing(int* err) {
  *err = ERR_OK;
  // The conditions are read again before each step, so a suspension from another thread takes
  // effect between steps. The job then stays unfinished.
  while (!drawing_suspended_.load() && view_drawing_enabled_ && view_job_ && view_job_->IsDoing()) {
    view_job_->Progress(err);
    if (*err) return;
  }
  if (view_job_ && view_job_->IsDone()) drawing_finished_ = true;
}

bool _VIEWER::DrawFinished() {
  // The job may have been started again since the flag was set, so a true flag is checked against
  // the job's present state.
  if (drawing_finished_ && view_job_) drawing_finished_ = view_job_->IsDone();
  return drawing_finished_;
}

bool _VIEWER::HasDrawProgressBusy() { return view_drawing_enabled_ && view_job_ && view_job_->IsDoing(); }

bool _VIEWER::IsDrawerFlashable() {
  return view_job_ && !view_drawing_enabled_ && view_job_->ProgressType() == PROGRESS_STARTED;
}

void _VIEWER::DrawProgressBreak() {
  if (view_drawing_enabled_ && view_job_) view_job_->Stop();
}

// ---- Search --------------------------------------------------------------------------------

void _VIEWER::SetFindJob(_FIND_PROGRESS* job) { find_job_ = Ref<_FIND_PROGRESS>(job); }

bool _VIEWER::IsFindActived() { return find_job_ && !find_job_->IsFindEnded(); }
bool _VIEWER::IsdoFinding() { return find_job_ && find_job_->IsDoing(); }

void _VIEWER::FindProgress(int* err) {
  *err = ERR_OK;
  if (!find_job_ || !find_job_->IsDoing()) return;
  find_job_->Progress(err);
  // A match ends the run, and the view is drawn again so that it can show the new result.
  if (find_job_->IsDone() && (*err & ERR_FOUND)) DrawProgressStart(nullptr);
}

int _VIEWER::FindedCount() { return find_job_ ? find_job_->FindResultCount() : 0; }

void _VIEWER::FindProgressBreak() {
  // Cancelling has no status worth passing on here, but FindCancel needs somewhere to write it.
  int ignored = ERR_OK;
  if (find_job_) find_job_->FindCancel(&ignored);
}

void _VIEWER::EventFindBegin(const uint16_t* text, int length, int flags, int* err, int extra) {
  *err = ERR_OK;
  if (!find_job_) {
    // The search job is made by the family on the first search and kept for later ones. A family
    // may report success without installing a job, which the second test turns into a failure.
    CreateFindProgress(err);
    if (*err) return;
    if (!find_job_) return Fail(err, ERR_FAILED);
  }
  find_job_->FindBegin(text, length, flags, err, extra);
}

void _VIEWER::EventFindNext(int* err) {
  if (!find_job_) return Fail(err, ERR_FAILED);
  find_job_->FindNext(err);
}

void _VIEWER::EventFindClose(int* err) {
  *err = ERR_OK;
  if (find_job_) find_job_->FindCancel(err);
}

void _VIEWER::SetFindResultColor(int colour, int opacity) {
  find_colour_ = colour;
  // Values outside -1 to 100 become -1, which selects the inverting palette.
  find_opacity_ = opacity >= -1 && opacity <= 100 ? opacity : -1;
}

void _VIEWER::SetSelectionPalette(_DC* dc) {
  // A setting of 50 is handed to the device as 127.
  if (find_opacity_ == -1)
    dc->SetInvertPalette();
  else  // the setting is a transparency in percent (100 draws nothing), as the device takes it
    dc->SetSolidPalette(find_colour_, find_opacity_ * 255 / 100);
}

void _VIEWER::Draw_FindBlock(_DC* dc, _PATH* path, int x, int y, int* err) {
  *err = ERR_OK;
  if (!dc || !path || find_opacity_ == 100 || !dc->find_highlight) return;
  SetSelectionPalette(dc);
  dc->DrawFindBlock(path, x, y, err);
}

void _VIEWER::Draw_FindBlock(_DC* dc, int left, int top, int right, int bottom, int* err) {
  *err = ERR_OK;
  if (!dc || find_opacity_ == 100 || !dc->find_highlight) return;
  Ref<_PATH> path = _PATH::New(app(), err);
  if (*err) return;
  // The right and bottom edges are exclusive, so the outline runs to one less: a left of 10 and a
  // right of 20 span 10 to 19.
  path->MoveTo(left, top, err);
  if (!*err) path->LineTo(right - 1, top, err);
  if (!*err) path->LineTo(right - 1, bottom - 1, err);
  if (!*err) path->LineTo(left, bottom - 1, err);
  if (!*err) path->Close(err);
  if (*err) return;
  Draw_FindBlock(dc, path.get(), 0, 0, err);
}

// ---- Flags and counts ----------------------------------------------------------------------

void _VIEWER::SetDocFlag(int flag) {
  doc_flags_.fetch_or(flag);
  // The first drawing starts here or in AddPage, whichever first finds a drawable page; the shared
  // flag keeps it from starting twice.
  if (flag == DOC_FLAG_DRAWABLE && !first_page_shown_ && IsDrawablePage()) {
    first_page_shown_ = true;
    CalcCurPageSize();
    DrawProgressStart(nullptr);
  }
}

void _VIEWER::cbPagecount(int count) {
  if (count <= 0 || !page_count_cb_ || count == last_page_count_) return;
  // Remembered before the callback runs, so a call made from inside it with the same count returns
  // at once.
  last_page_count_ = count;
  page_count_cb_(page_count_user_, count);
}

void _VIEWER::LowMem_Process() {
  low_memory_.store(true);
  int ignored = ERR_OK;
  // Layout stops, whatever status that returns, so that no further pages use up memory.
  StopAligning(&ignored);
}

void _VIEWER::SetFontPath(const char* paths, int* err) {
  *err = ERR_OK;
  Lock hold(font_mutex_);
  // The first call makes the engine; later calls hand their paths to the same one.
  if (!font_lib_) {
    Owned<_FreetypeLib> engine = _FreetypeLib::NewFontLib(app(), err);
    if (*err) return;
    freetype_ = engine.get();
    font_lib_ = std::move(engine);
  }
  // An engine that a family installed keeps its own font list.
  if (freetype_) freetype_->SetFontPath(paths, err);
}

_CHAR_WIDTH_ALGORISM* _VIEWER::QueryCharWidthAlgorism(int type, int* err) {
  *err = ERR_OK;
  if (type < 0 || type > 7) return nullptr;
  // Types 0 and 1 share the horizontal policy; 4 and 7 share one, made as whichever came first.
  static constexpr int kField[8] = {0, 0, 1, 2, 3, 4, 5, 3};
  // Type 0 uses the same field as type 1, so it is made as type 1 whichever is asked for first.
  const int made_as = type == 0 ? 1 : type;
  Lock hold(policy_mutex_);  // drawers on several threads ask at once
  Owned<_CHAR_WIDTH_ALGORISM>& field = width_policies_[kField[type]];
  // If making the policy fails, the field stays empty, null is returned with the status, and the
  // next request tries again.
  if (!field) field = _CHAR_WIDTH_ALGORISM::New(app(), made_as, err);
  return field.get();
}

// ---- Fonts ---------------------------------------------------------------------------------

namespace {
// The engine is made when the host gives its font files; until then the viewer answers as an
// engine with no font file does.
constexpr int kNoFontsGiven = ERR_FONT_FILE;
}  // namespace

void _VIEWER::SetFontEngine(Owned<_FontLib> engine) {
  Lock hold(font_mutex_);
  // The old engine is about to be freed, so the pointer to it goes first. A null here also makes
  // SetFontPath leave the installed engine's fonts alone.
  freetype_ = nullptr;
  font_lib_ = std::move(engine);
}

void _VIEWER::SetFontStyle(_DC* dc, _CHAR_STYLE* style, _TEXT_STYLE* text, int type, char flag, int* err,
                           int extra) {
  // font_style_ is one shared work object, so the lock covers both filling it and giving it to the
  // engine. The policy mutex is taken inside this one; code holding the policy mutex must not ask
  // for the font mutex.
  Lock hold(font_mutex_);
  if (!style || !font_style_) return Fail(err, ERR_FAILED);
  style->ToFontStyle(this, dc, font_style_.get(), text, flag, err, extra);
  if (*err) return;
  _CHAR_WIDTH_ALGORISM* policy = QueryCharWidthAlgorism(type, err);
  if (*err) return;
  if (!font_lib_) return Fail(err, kNoFontsGiven);
  font_lib_->SetFontStyle(font_style_.get(), err, policy, nullptr);
}

void _VIEWER::SetFontStyle(const _EMF_FONT* font, int* err, int extra, int width) {
  Lock hold(font_mutex_);
  *err = ERR_OK;
  if (!font_style_) return Fail(err, ERR_FAILED);
  // Starts from the defaults because the object still holds the previous font; a null font uses
  // those defaults as they are.
  font_style_->SetDefault(_FontStyle::kDefaultSize, 0);
  if (font) font->ToFontStyle(font_style_.get(), extra, width, err);
  if (*err) return;
  if (!font_lib_) return Fail(err, kNoFontsGiven);
  font_lib_->SetFontStyle(font_style_.get(), err, nullptr, nullptr);
}

int _VIEWER::DescenderHeight(_CHAR_STYLE* style, int* err) {
  Lock hold(font_mutex_);
  if (!style || !font_style_) return Fail(err, ERR_FAILED, 0);
  if (!font_lib_) return Fail(err, kNoFontsGiven, 0);
  style->ToFontStyle(this, nullptr, font_style_.get(), nullptr, 0, err, -1);
  if (*err) return 0;
  // The engine keeps this style afterwards, so text drawn next has to set its own style again.
  font_lib_->SetFontStyle(font_style_.get(), err, nullptr, nullptr);
  if (*err) return 0;
  // What remains of the character height below the base line is the descender.
  return font_lib_->CharHeight() - font_lib_->BaseLine();
}

int _VIEWER::CharWidthAlgorismType() {
  const _CHAR_WIDTH_ALGORISM* policy = current_policy_.load();
  return policy ? policy->Type() : 0;
}

void _VIEWER::SetCharWidthAlgorism(int type, int* err) {
  *err = ERR_OK;
  if (type == CharWidthAlgorismType()) return;
  current_policy_.store(QueryCharWidthAlgorism(type, err));
}

// ---- Pictures ------------------------------------------------------------------------------

void _VIEWER::DeleteAllImage() {
  if (images_) images_->DeleteAllImage();
}

void _VIEWER::updateUnDrawed(_PAGE_UnDrawedImages* record) {
  // Marks the recorded pictures that are already available, so the page does not wait for news
  // that has already been given.
  _UN_DRAW_ID_LIST* pictures = record ? record->Pictures() : nullptr;
  if (!pictures || !images_) return;
  // Played metafiles are pictures as much as decoded ones: either, once there, lets the page draw.
  for (int i = 0; i < pictures->UnDrawedCount(); ++i) {
    const int id = pictures->IdAt(i);
    if (images_->HasImage(id) || images_->FindRecording(id)) pictures->SetDrawable(id);
  }
}

void _VIEWER::SetTemporary(const char* dir, int* err) {
  *err = ERR_OK;
  if (images_) images_->SetTemporary(dir, slot_, err);
}

int _VIEWER::LowMemory(unsigned int, int) { return images_ ? images_->LowMemory() : 0; }

// ---- Undrawn pages -------------------------------------------------------------------------

void _VIEWER::AddUndrawedPage(_PAGE_UnDrawedImages* record, int* err) {
  *err = ERR_OK;
  if (!record || !undrawn_) return;
  // SetImageDrawable reaches only records already kept. A picture that arrived while the page was
  // being drawn is therefore marked here, before the record is added.
  updateUnDrawed(record);
  undrawn_->AddPage(record, err);
}

void _VIEWER::AddUndrawedThumbnail(_PAGE_UnDrawedImages* record, int* err) {
  *err = ERR_OK;
  if (record && undrawn_thumbnails_) undrawn_thumbnails_->AddPage(record, err);
}

void _VIEWER::SetTxtboxDrawable(int id) {
  if (undrawn_) undrawn_->SetTxtboxDrawable(id);
  if (undrawn_thumbnails_) undrawn_thumbnails_->SetTxtboxDrawable(id);
}

void _VIEWER::SetImageDrawable(int id) {
  if (undrawn_) undrawn_->SetImageDrawable(id);
  if (undrawn_thumbnails_) undrawn_thumbnails_->SetImageDrawable(id);
}

bool _VIEWER::HasTxboxUndrawed() {
  // When the viewer draws its own view the drawing job knows what it skipped; otherwise the answer
  // comes from the record kept for the current page.
  if (view_drawing_enabled_) return view_job_ && view_job_->HasTxboxUndrawed();
  return undrawn_ && undrawn_->HasTxboxUndrawed(current_page_);
}

bool _VIEWER::HasImageUndrawed() {
  if (view_drawing_enabled_) return view_job_ && view_job_->HasImageUndrawed();
  return undrawn_ && undrawn_->HasImageUndrawed(current_page_);
}

// ---- Page settings -------------------------------------------------------------------------

_USER_PAGE_INFO* _VIEWER::use_user_pageinfo(int* err) {
  *err = ERR_OK;
  // Made on the first setting and kept. If that fails the result is null, and the setters return
  // with the status and change nothing.
  if (!page_info_) page_info_ = _USER_PAGE_INFO::New(app(), err);
  return page_info_.get();
}

void _VIEWER::setPageSize(int width, int height, int landscape, int* err) {
  _USER_PAGE_INFO* info = use_user_pageinfo(err);
  if (!info) return;
  // Flag 0 always gives the long side vertical, 1 horizontal.
  info->landscape = width > height ? !landscape : landscape;
  info->width = width;
  info->height = height;
  // To twips, then to 1/600 inch, as the family's own pages are kept.
  auto units = [](int v) {
    // Input is in 0.1 mm: 2540 is 10 inches, which gives 14400 twips and then 6000 units. The
    // 64-bit product keeps large sizes from overflowing.
    const int64_t twips = int64_t{v} * 1440 / 254;
    return static_cast<int>(twips * 600 / 1440);
  };
  const int w = units(width);
  const int h = units(height);
  // A size of 2970 by 2100 with flag 0 is stored as landscape 1, so the sides are swapped here and
  // the page becomes 2100 wide and 2970 high.
  if (info->landscape == 0)
    SetTextPageSize(w, h);
  else
    SetTextPageSize(h, w);
}

void _VIEWER::setPageMargin(int left, int top, int right, int bottom, int* err) {
  _USER_PAGE_INFO* info = use_user_pageinfo(err);
  if (!info) return;
  info->margin_left = left;
  info->margin_top = top;
  info->margin_right = right;
  info->margin_bottom = bottom;
  // Margins are passed on in twips, unlike the page size, which goes on to 1/600 inch: 254, or one
  // inch, gives 1440.
  auto twips = [](int v) { return static_cast<int>(int64_t{v} * 1440 / 254); };
  SetTextMargins(twips(left), twips(top), twips(right), twips(bottom));
}

void _VIEWER::setPageFit(int fit, int* err) {
  if (_USER_PAGE_INFO* info = use_user_pageinfo(err)) info->fit = fit;
}

void _VIEWER::setPageScale(double scale, int* err) {
  if (_USER_PAGE_INFO* info = use_user_pageinfo(err)) info->scale = scale;
}

void _VIEWER::setPageCenter(int horizontal, int vertical, int* err) {
  if (_USER_PAGE_INFO* info = use_user_pageinfo(err)) {
    info->center_horizontal = horizontal;
    info->center_vertical = vertical;
  }
}

}  // namespace zq
