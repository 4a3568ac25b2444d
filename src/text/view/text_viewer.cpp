/*
 * Holds the text as a chain of runs and drives the layout, drawing and search jobs over it. A
 * change of mode, font size or reflow zoom goes through `Start_Pages_Align`, which remembers the
 * text at the top of the view, drops the old pages and starts layout again. `DoProgress` then
 * moves layout on slice by slice; its pages arrive through `TakeLaidOutPage` and
 * `ReflowPageGrown`, and the remembered text is scrolled back into view once it is placed.
 * Positions on a page are in document units, 600 to the inch, while scroll positions are device
 * pixels.
 */
#include "text/view/text_viewer.h"

#include <algorithm>

#include "framework/viewer/loading_turn.h"
#include "text/view/text_jobs.h"

namespace zq {

namespace {

// The reference size at which runs are measured; layout and drawing scale from it.
constexpr int kMeasureSize = 10000;
constexpr double kDocUnitsPerInch = 600.0;
// How far a match is kept from the edge of the view, in device pixels.
constexpr int kFindMargin = 10;
// Lines of a page that `CapturePageFirstLine` copies.
constexpr int kCaptureLines = 3;
// A page's lines go in blocks of at most this many, however tall the host makes the page.
constexpr int kMaxPageBlockLines = 4096;

// An inch is 1440 twips or 600 units, so 720 twips give 300. The product is formed in 64 bits
// because it can exceed an int.
int TwipsToUnits(int twips) { return static_cast<int>(int64_t{twips} * 600 / 1440); }

// Lengths that the host sets are kept well inside an int, so that a line's y and the margins
// added to it cannot overflow.
constexpr int64_t kMaxLength = INT32_MAX / 4;
// The lower bound of 1 keeps a line width or text height usable even when the margins take up the
// whole page.
int ClampLength(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 1, kMaxLength)); }
// Negative lengths are allowed here. The clamp is done on the double, since converting one that
// does not fit an int is undefined.
int ScaledLength(int pixels, double k) {
  return static_cast<int>(
      std::clamp(pixels * k, static_cast<double>(-kMaxLength), static_cast<double>(kMaxLength)));
}

}  // namespace

void _TEXT_VIEWER::Construct(Owned<_FontLib> font, int* err) {
  DocConstruct(err);
  if (*err) return;
  if (font) {
    SetFontEngine(std::move(font));
  } else {
    _VIEWER::SetFontPath(nullptr, err);  // an engine over the host's fonts, which come later
    if (*err) return;
  }
  font_style_ = _FontStyle::New(app(), err);
  if (*err) return;
  font_style_->SetDefault(DefaultFontSize(), 0);
}

void _TEXT_VIEWER::destruct() {
  // The job is cut off first, so that ending it does not call back into a viewer that is being
  // taken down.
  if (align_job_) align_job_->Forget();
  align_job_.reset();
  _TEXT_STRING::Delete_Strings(std::move(first_run_));
  // This pointer does not own its run, which went with the chain.
  last_run_ = nullptr;
  _VIEWER::destruct();
}

// ---- Text ---------------------------------------------------------------------------------------

void _TEXT_VIEWER::Link_String(Ref<_TEXT_STRING> run) {
  if (!run) return;
  // The plain pointer is kept because `run` is moved into the chain before the offsets behind it
  // are set.
  _TEXT_STRING* head = run.get();
  if (!first_run_) {
    head->SetStartOffset(0);
    first_run_ = std::move(run);
    last_run_ = first_run_->Last();
  } else {
    // Document indices have no gaps: after a last run that starts at 10 and has 5 characters, the
    // new one starts at 15.
    head->SetStartOffset(last_run_->StartOffset() + last_run_->Length());
    last_run_ = last_run_->LinkNext(std::move(run));
  }
  // Runs chained behind the new one follow it in the document.
  for (_TEXT_STRING* r = head; r != last_run_; r = r->Next()) {
    r->Next()->SetStartOffset(r->StartOffset() + r->Length());
  }
}

// ---- Settings -----------------------------------------------------------------------------------

void _TEXT_VIEWER::ApplyFont(int size, int* err) {
  _FontLib* font = FontEngine();
  if (!font) return Fail(err, ERR_FONT_ENGINE);
  // The wanted size is only lent to the style for the call and then put back, so the user's font
  // size stays as it was. Callers hold the font mutex meanwhile.
  const int stored = font_style_->size;
  if (size > 0) font_style_->size = size;
  font->SetFontStyle(font_style_.get(), err, nullptr, nullptr);
  font_style_->size = stored;
}

void _TEXT_VIEWER::CopyFontStyle(_FontStyle* dst, int size, int* err) const {
  font_style_->ToStyle(dst, err);
  if (!*err && size > 0) dst->size = size;
}

void _TEXT_VIEWER::SetTextViewMode(int mode, int reflow_width) {
  // The width is stored before the mode, because a mode change starts a layout that reads it.
  if (reflow_width > 0) reflow_width_ = reflow_width;
  int err = 0;
  SetViewMode(mode, &err);
}

void _TEXT_VIEWER::SetTextPageSize(int width, int height) {
  // A new page size has no effect on the pages already made; the next layout picks it up.
  if (width > 0) page_width_ = width;
  if (height > 0) page_height_ = height;
}

void _TEXT_VIEWER::SetTextMargins(int left, int top, int right, int bottom) {
  // Twips: kept as given for reflow (device pixels there), in document units for pages.
  if (view_mode_ != TEXT_VIEW_PAGE) {
    reflow_left_ = left;
    reflow_top_ = top;
    reflow_right_ = right;
    reflow_bottom_ = bottom;
  } else {
    page_left_ = TwipsToUnits(left);
    page_top_ = TwipsToUnits(top);
    page_right_ = TwipsToUnits(right);
    page_bottom_ = TwipsToUnits(bottom);
  }
}

void _TEXT_VIEWER::SetViewMode(int mode, int* err) {
  *err = ERR_OK;
  if (mode == view_mode_) return;
  const int previous = view_mode_;
  view_mode_ = mode;
  // The previous mode is passed on, since the pages on screen were still made with it.
  if (HasText()) Start_Pages_Align(previous, Zoom(), err);
}

void _TEXT_VIEWER::EventSetFontSize(int size, int* err) {
  if (size < 1 || size > kMaxFontSize) return Fail(err, ERR_BAD_ARGUMENT);
  *err = ERR_OK;
  {
    // The lock ends before the layout is started, which takes the same mutex in `LayoutConfig`.
    Lock hold(FontMutex());
    if (size == font_style_->size) return;
    font_style_->size = size;
  }
  if (HasText()) Start_Pages_Align(view_mode_, Zoom(), err);
}

void _TEXT_VIEWER::EventZoom(double zoom, int* err) {
  // Written as a negated range so that NaN is refused too.
  if (!(zoom >= 1.0 && zoom <= 10000.0)) return Fail(err, ERR_BAD_ARGUMENT);
  *err = ERR_OK;
  const double previous = Zoom();
  if (zoom == previous) return;
  _VIEWER::EventZoom(zoom, err);  // stores it; in page mode redraws at the new size
  if (*err) return;
  // Only reflow breaks its lines anew, because its font size follows the zoom. The old zoom goes
  // along to read the position on screen.
  if (view_mode_ != TEXT_VIEW_PAGE && HasText()) Start_Pages_Align(view_mode_, previous, err);
}

int _TEXT_VIEWER::EventScrollPos(int x, int y) {
  if (view_mode_ != TEXT_VIEW_PAGE) {
    x = 0;
    if (y < 0) y = 0;
  }
  const int moved = _VIEWER::EventScrollPos(x, y);
  // Only moves through this override count as scrolling. Layout moves the view through the base
  // class, so its own corrections do not replace the remembered text.
  if (moved) scrolled_ = true;
  return moved;
}

// ---- Units --------------------------------------------------------------------------------------

float _TEXT_VIEWER::LayoutFontSize() {
  const int size = FontSize();
  if (view_mode_ == TEXT_VIEW_PAGE) return static_cast<float>(size);
  const int dpi = DeviceDPI() > 0 ? DeviceDPI() : 96;
  // Reflow lays out at the zoomed size in device pixels, turned into document units: 20 pixels at
  // 96 dpi are 20 * 6.25 = 125 units.
  return static_cast<float>(View_Size(size) * (kDocUnitsPerInch / dpi));
}

// Turns widths measured at size 10000 into document units. At font size 125 the scale is 0.0125,
// so a width of 4000 becomes about 50.
float _TEXT_VIEWER::WidthScale() { return LayoutFontSize() / kMeasureSize; }

int _TEXT_VIEWER::ToViewPixels(int units) {
  if (view_mode_ == TEXT_VIEW_PAGE) return static_cast<int>(View_Size(units));
  // Reflow leaves the zoom out, as it is already in the layout: 600 units are 96 pixels at 96 dpi.
  const int dpi = DeviceDPI() > 0 ? DeviceDPI() : 96;
  return static_cast<int>(static_cast<int64_t>(units) * dpi / 600);
}

int _TEXT_VIEWER::ToDocUnits(int pixels) {
  if (view_mode_ == TEXT_VIEW_PAGE) return static_cast<int>(Real_Size(pixels));
  const int dpi = DeviceDPI() > 0 ? DeviceDPI() : 96;
  return static_cast<int>(static_cast<int64_t>(pixels) * 600 / dpi);
}

// The reflow page is drawn at 100 percent whatever the zoom: its size is given so that the view's
// conversion at the zoom lands on its device pixels.
int _TEXT_VIEWER::Page_Width(int page) {
  const int units = _VIEWER::Page_Width(page);
  if (view_mode_ == TEXT_VIEW_PAGE || Zoom() <= 0) return units;
  // At a zoom of 200, 600 units are given as 300, which the view doubles again.
  return static_cast<int>(units * 100.0 / Zoom());
}

int _TEXT_VIEWER::Page_Height(int page, char any) {
  const int units = _VIEWER::Page_Height(page, any);
  if (view_mode_ == TEXT_VIEW_PAGE || Zoom() <= 0) return units;
  return static_cast<int>(units * 100.0 / Zoom());
}

// ---- Layout -------------------------------------------------------------------------------------

void _TEXT_VIEWER::LayoutConfig(TextFlowConfig* c, int* err) {
  // Kept for `Seek_CurView_Text`, which runs after a font change has already replaced the current
  // size.
  layout_font_size_ = FontSize();
  const float size = LayoutFontSize();
  const float scale = size / kMeasureSize;
  int height = 0, baseline = 0;
  {
    Lock hold(FontMutex());
    ApplyFont(kMeasureSize, err);
    if (*err) return;
    height = FontEngine()->CharHeight();
    baseline = FontEngine()->BaseLine();
  }
  c->line.scale = scale;
  // The height is cut to whole units before the line spacing is added: 137.5 becomes 137, and 137
  // * 1.2 gives 164. The lower bound of 1 keeps the line height from being 0.
  c->line_height = static_cast<int>(std::max(1, static_cast<int>(scale * height)) * 1.2);
  c->baseline = static_cast<int>(static_cast<int>(scale * baseline) * 1.12);
  if (view_mode_ == TEXT_VIEW_PAGE) {
    c->left = page_left_;
    c->top = page_top_;
    c->right = page_right_;
    c->bottom = page_bottom_;
    c->width = page_width_;
    c->height = page_height_;
    // Subtracting in 64 bits keeps large margins from overflowing before the clamp.
    c->line.line_width = ClampLength(int64_t{page_width_} - page_left_ - page_right_);
    c->line.tab_stops = true;
    c->text_height = ClampLength(int64_t{page_height_} - page_top_ - page_bottom_);
    // Room for each line that can start on the page and one more: a text height of 1000 with lines
    // of 164 gives 999 / 164 + 2 = 8.
    const int64_t lines = (c->text_height - 1) / std::max(1, c->line_height) + 2;
    c->block_capacity = static_cast<int>(std::min<int64_t>(lines, kMaxPageBlockLines));
    return;
  }
  const int dpi = DeviceDPI() > 0 ? DeviceDPI() : 96;
  const float k = static_cast<float>(kDocUnitsPerInch / dpi);
  c->left = ScaledLength(reflow_left_, k);
  c->top = ScaledLength(reflow_top_, k);
  c->right = ScaledLength(reflow_right_, k);
  c->bottom = ScaledLength(reflow_bottom_, k);
  c->width = ScaledLength(reflow_width_, k);
  // The one reflow page starts without a height; `ReflowPageGrown` sets it as lines are added.
  c->height = 0;
  int64_t width = int64_t{c->width} - c->left - c->right;
  // Below 100 percent the lines are made one font size narrower than the margins alone would
  // leave.
  if (Zoom() < 100.0) width -= static_cast<int64_t>(size);
  c->line.line_width = ClampLength(width);
  c->line.tab_stops = false;
  c->block_capacity = TextFlow::kReflowBlockLines;
}

void _TEXT_VIEWER::MeasureRun(_TEXT_STRING* run, int* err) {
  Lock hold(FontMutex());
  // Drawing shares this engine and sets its own size, so the measuring size is set again for each
  // run.
  ApplyFont(kMeasureSize, err);
  if (*err) return;
  _FontLib* font = FontEngine();
  run->Create_Widths([font](char16_t ch) { return font->CharWidth(ch); }, err);
}

void _TEXT_VIEWER::TakeLaidOutPage(Owned<TextPageLines> lines, int* err) {
  // `lines` is moved into the page below; this pointer still reaches the object, which the page
  // then owns.
  TextPageLines* raw = lines.get();
  Owned<_TEXT_PAGE> page = Make<_TEXT_PAGE>(app(), err, std::move(lines));
  if (*err) return;
  page->page_number = PageCount() + 1;
  page->left = 0;
  page->top = 0;
  page->width = raw->width;
  page->height = raw->height;
  AddPage(Owned<_PAGE_STYLE>(std::move(page)), err);
  if (*err) return;
  // A restart could not move to page 1 while there were no pages.
  if (PageCount() == 1) SetCurPageIndex(1);
  if (view_mode_ == TEXT_VIEW_PAGE) {
    // The host sees one page less until layout has finished.
    cbPagecount(PageCount() - 1);
    // The target was placed before its page was in the list, so moving to it had to wait until
    // here.
    if (target_pending_) {
      target_pending_ = false;
      SetCurPageIndex(PageCount());
      ViewPosRevision(target_rect_.left, target_rect_.top, target_rect_.right, target_rect_.bottom);
    }
  } else {
    Update_PageHeight();
  }
}

void _TEXT_VIEWER::ReflowPageGrown(TextPageLines* lines, int joined_above) {
  if (_PAGE_STYLE* page = GetPage(1)) page->height = lines->height;
  if (joined_above > 0) {
    // Text joined in front pushes the target down. Its rectangle is shifted before the view moves
    // to it, or the view would stop too high by the joined height.
    if (target_pending_) {
      target_rect_.top += joined_above;
      target_rect_.bottom += joined_above;
    }
    Update_Upper_PageHeight(joined_above);
  } else {
    Update_PageHeight();
  }
  if (target_pending_) {
    target_pending_ = false;
    ViewPosRevision(target_rect_.left, target_rect_.top, target_rect_.right, target_rect_.bottom);
  }
}

void _TEXT_VIEWER::TargetPlaced(int left, int top, int right, int bottom) {
  // The rectangle is only noted here; the view moves when the page is taken over or has grown.
  target_pending_ = true;
  target_rect_ = {left, top, right, bottom};
}

void _TEXT_VIEWER::Update_PageHeight() {
  // Device pixels: the reflow page is drawn at 100 percent.
  CalcCurPageSize();
  // The scroll bar is left alone while a drawing is under way.
  if (!HasDrawProgressBusy()) Set_ScrollBar_Update();
  // The first growth of a layout starts a drawing so that text shows early; later growth does not
  // start it over. `AlignStart` clears the mark for each new layout.
  if (!layout_drawn_) {
    layout_drawn_ = true;
    DrawProgressStart(nullptr);
  }
}

void _TEXT_VIEWER::Update_Upper_PageHeight(int height) {
  // The text above was joined in front: what is on screen moves down with it.
  const int pixels = ToViewPixels(height);
  _VIEWER::EventScrollPos(ScrollX(), ScrollY() + pixels);
  // The match rectangle is in document units, so it moves by the height itself and not by the
  // pixels.
  if (find_rect_.top >= 0) {
    find_rect_.top += height;
    find_rect_.bottom += height;
  }
  Update_PageHeight();
}

void _TEXT_VIEWER::ViewPosRevision(int left, int top, int right, int bottom) {
  const int l = ToViewPixels(left), t = ToViewPixels(top), r = ToViewPixels(right), b = ToViewPixels(bottom);
  int x = ScrollX(), y = ScrollY();
  const int w = DeviceWidth(), h = DeviceHeight();
  // Each axis moves only when the rectangle is not wholly in view. In a view 800 high at scroll 0,
  // one from 100 to 120 changes nothing, while one from 900 to 920 scrolls to 900.
  if (!(l >= x && l < x + w && r <= x + w)) x = l;
  if (!(t >= y && t < y + h && b <= y + h)) y = t;
  if (view_mode_ != TEXT_VIEW_PAGE) x = 0;
  _VIEWER::EventScrollPos(std::max(0, x), std::max(0, y));
}

void _TEXT_VIEWER::AlignStart(int* err) {
  *err = ERR_OK;
  // With a job at hand and no restart asked for, the call does nothing, so it can be repeated
  // while layout runs.
  if (!align_job_) {
    align_job_ = _TEXT_ALIGN_PROGRESS::New(app(), this, target_run_, target_offset_, err);
    if (*err) return;
    layout_drawn_ = false;
    align_job_->Start();
  } else if (restart_layout_) {
    restart_layout_ = false;
    layout_drawn_ = false;
    align_job_->Start();
  }
}

void _TEXT_VIEWER::AlignBreak() {
  restart_layout_ = false;
  if (!align_job_) return;
  // A job in the middle of its work is only told to stop and marked for a new start, as its code
  // is still running. An idle one is released, and `AlignStart` makes a new one.
  if (align_job_->IsOnProgress()) {
    align_job_->Stop();
    restart_layout_ = true;
  } else {
    ReleaseAlignJob();
  }
}

void _TEXT_VIEWER::ReleaseAlignJob() {
  // `Forget` comes first so that ending the job reports no page count from here.
  if (align_job_) align_job_->Forget();
  align_job_.reset();
}

void _TEXT_VIEWER::StopAligning(int* err) {
  *err = ERR_OK;
  // A job cannot be released from within its own work, so the caller gets ERR_BUSY and the job
  // stays.
  if (align_job_ && align_job_->IsOnProgress()) return Fail(err, ERR_BUSY);
  ReleaseAlignJob();
  restart_layout_ = false;
  SetAlignDone();
}

bool _TEXT_VIEWER::IsAligning() { return align_job_ && align_job_->IsDoing(); }

void _TEXT_VIEWER::AlignProgress(int* err) {
  *err = ERR_OK;
  if (!align_job_) return;
  if (!align_job_->IsDoing()) {
    SetAlignDone();
    return;
  }
  align_job_->Progress(err);
  if (*err == ERR_INTERRUPTED) *err = ERR_CONTINUE;  // cut short by the stop flag: it goes on later
  if (*err == ERR_CONTINUE) return;
  // The job may return without ERR_CONTINUE and still have work, in which case the next call goes
  // on with it.
  if (align_job_->IsDoing()) return;
  // Finished, or failed: the pages made so far stay and the count is final.
  const int status = align_job_->IsFail() ? *err : ERR_OK;
  // This must come before the release, which cuts the job off from the viewer and would lose the
  // final count.
  align_job_->DoEnd();  // reports the final page count
  ReleaseAlignJob();
  SetAlignDone();
  CalcCurPageSize();
  // The view is drawn again with the final pages. Of the failures only ERR_NO_MEMORY reaches the
  // caller; others are cleared, so `DoProgress` goes on to search and drawing.
  DrawProgressStart(nullptr);
  *err = status == ERR_NO_MEMORY ? status : ERR_OK;
}

void _TEXT_VIEWER::DoProgress(int* err) {
  AlignProgress(err);
  // ERR_CONTINUE stops here as well, so search and drawing get no turn in a call that leaves
  // layout unfinished.
  if (*err) return;
  FindThenDraw(this, err);
}

// ---- Keeping the text on screen -----------------------------------------------------------------

void _TEXT_VIEWER::Start_Pages_Align(int mode, double zoom, int* err) {
  // The position is read first, while the old pages and scroll position still exist. Without a
  // scroll since the last time the earlier target stays, so repeated changes do not drift through
  // the text.
  if (scrolled_) Seek_CurView_Text(mode, zoom);
  // Jobs are broken off before the pages go, because a drawing node holds pointers to its page and
  // lines.
  DrawProgressBreak();
  FindProgressBreak();
  AlignBreak();
  HideAllPages();
  _VIEWER::EventScrollPos(0, 0);
  SetCurPageIndex(1);
  CleanDocFlag(DOC_FLAG_ALIGN_DONE);
  // The match and its rectangle belong to the old pages and are dropped with them.
  find_match_ = {};
  find_page_ = -1;
  find_rect_ = {};
  target_pending_ = false;
  AlignStart(err);
}

void _TEXT_VIEWER::Seek_CurView_Text(int mode, double zoom) {
  ClearViewChanged();
  TextPageLines* lines = PageLines(CurrentPage());
  // Without lines on screen the earlier target is kept.
  if (!lines || !lines->First()) return;
  target_run_ = nullptr;
  target_offset_ = -1;
  // The top-left corner of the view in document units of the layout on screen (mode and zoom
  // are those it was made with).
  int x = 0, y = 0;
  const int dpi = DeviceDPI() > 0 ? DeviceDPI() : 96;
  if (mode != TEXT_VIEW_PAGE) {
    y = static_cast<int>(static_cast<int64_t>(ScrollY()) * 600 / dpi);
  } else {
    x = static_cast<int>(ToDocXPixel(0, zoom));
    y = static_cast<int>(ToDocYPixel(0, zoom));
  }
  TextLinePlace place;
  // The margin is taken off because `LineAtY` counts from the top of the first block.
  if (!LineAtY(*lines, y - lines->top_margin, &place)) return;
  const _TEXT_LINE_ITEM& line = *place.block->ItemAt(place.item);
  target_run_ = line.run;
  target_offset_ = line.offset;
  // A zoomed page can be scrolled sideways, so the text at the left edge of the view may lie well
  // inside the line.
  if (mode == TEXT_VIEW_PAGE && x > lines->left_margin) {
    // The lines on screen were laid out at their own size: a font change has stored the new one.
    const float scale =
        static_cast<float>(layout_font_size_ > 0 ? layout_font_size_ : FontSize()) / kMeasureSize;
    const int index = LineIndexAt(line, x - lines->left_margin, scale, true);
    TextDocumentText text(first_run_.get(), LaidOutLength());
    int offset = 0;
    // A line can span several runs, so the index is turned back into the run that holds it.
    if (_TEXT_STRING* run = text.Locate(index, &offset)) {
      target_run_ = run;
      target_offset_ = offset;
    }
  }
  // Cleared only after a target was found; the next scroll sets it again.
  scrolled_ = false;
}

// ---- Drawing ------------------------------------------------------------------------------------

TextPageLines* _TEXT_VIEWER::PageLines(int page) {
  _PAGE_STYLE* p = GetPage(page);
  // The cast relies on `TakeLaidOutPage` adding its pages as `_TEXT_PAGE`.
  return p ? static_cast<_TEXT_PAGE*>(p)->Lines() : nullptr;
}

void _TEXT_VIEWER::CreatDrawer(_DC* dc, int* err) {
  if (!dc) return Fail(err, ERR_BAD_ARGUMENT);
  // The device's width becomes the reflow width that the next layout reads.
  reflow_width_ = dc->Width();
  Ref<_TEXT_DRAW_PROGRESS> job = _TEXT_DRAW_PROGRESS::New(app(), dc, this, err);
  if (*err) return;
  SetViewDrawJob(job.get());
}

Ref<_DRAW_PROGRESS> _TEXT_VIEWER::Create_DrawProgress(int* err) {
  return _TEXT_DRAW_PROGRESS::New(app(), nullptr, this, err);
}

int _TEXT_VIEWER::CapturePageFirstLine(int page, uint16_t* buffer, int capacity, int* err) {
  // The smallest buffer holds one character and the closing 0.
  if (!buffer || capacity < 2) return Fail(err, ERR_BAD_ARGUMENT, 0);
  *err = ERR_OK;
  buffer[0] = 0;
  TextPageLines* lines = PageLines(page);
  if (!lines) return 0;
  int n = 0, taken = 0;
  for (const _TEXT_LINE_INFO* b = lines->First(); b && taken < kCaptureLines; b = b->Next()) {
    for (int i = 0; i < b->Count() && taken < kCaptureLines; ++i, ++taken) {
      const _TEXT_LINE_ITEM& line = *b->ItemAt(i);
      int index = line.offset, left = line.count;
      for (const _TEXT_STRING* r = line.run; r && left > 0; r = r->Next(), index = 0) {
        for (; index < r->Length() && left > 0; ++index, --left) {
          // One place stays free for the closing 0, so a capacity of 10 yields at most 9
          // characters. The result does not count the 0.
          if (n >= capacity - 1) {
            buffer[n] = 0;
            return n;
          }
          const char16_t ch = r->GetAt(index);
          buffer[n++] = ch == u'\t' ? u' ' : ch;
        }
      }
    }
  }
  buffer[n] = 0;
  return n;
}

// ---- Search -------------------------------------------------------------------------------------

void _TEXT_VIEWER::CreateFindProgress(int* err) {
  Ref<_TEXT_FIND_PROGRESS> job = _TEXT_FIND_PROGRESS::New(app(), this, err);
  if (*err) return;
  SetFindJob(job.get());
}

bool _TEXT_VIEWER::SupportFindFlag(int flag) {
  return flag == FIND_FLAG_WHOLE_WORD || flag == FIND_FLAG_MATCH_CASE || flag == FIND_FLAG_MATCH_WIDTH ||
         flag == FIND_FLAG_WILDCARD;
}

void _TEXT_VIEWER::CleanFindBlock() {
  // Without a match there is nothing to wipe, and no drawing is started.
  if (find_match_.start < 0) return;
  find_match_ = {};
  find_page_ = -1;
  find_rect_ = {};
  DrawProgressStart(nullptr);
}

int _TEXT_VIEWER::LaidOutLength() {
  // Goes back from the last page, since that one may have no lines yet. Search stays within this
  // length, so each match has a laid-out line to show.
  for (int page = PageCount(); page >= 1; --page) {
    if (TextPageLines* lines = PageLines(page)) {
      const int end = PageTextEnd(*lines);
      if (end >= 0) return end;
    }
  }
  return 0;
}

int _TEXT_VIEWER::FindBeginIndex() {
  TextPageLines* lines = PageLines(CurrentPage());
  if (!lines) return -1;
  TextLinePlace place;
  bool found;
  // Reflow has a single page, so search begins at the line at the top of the view; in page mode it
  // begins at the current page's first line, wherever the view is scrolled.
  if (view_mode_ != TEXT_VIEW_PAGE) {
    found = LineAtY(*lines, ToDocUnits(ScrollY()) - lines->top_margin, &place);
  } else {
    found = FirstLineOf(*lines, &place);
  }
  return found ? LineStart(*place.block->ItemAt(place.item)) : -1;
}

int _TEXT_VIEWER::PageOfIndex(int index) {
  // Looks for the last page whose first line starts at or before the index. With pages starting at
  // 0, 900 and 1800, index 1000 accepts page 2, refuses page 3 and returns 2.
  int lo = 1, hi = PageCount(), result = -1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    TextPageLines* lines = PageLines(mid);
    TextLinePlace place;
    if (!lines || !FirstLineOf(*lines, &place)) {
      hi = mid - 1;  // only the last page can be empty
      continue;
    }
    if (LineStart(*place.block->ItemAt(place.item)) <= index) {
      result = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return result;
}

void _TEXT_VIEWER::SetFindBlock(int start, int end, int* err) {
  *err = ERR_OK;
  if (start < 0 || end <= start) {
    find_match_ = {};
    return;
  }
  find_match_ = {start, end};
  // The match is stored even when no line holds its start; then the view does not move and no
  // drawing is started.
  if (CalcFindBlock(start, end)) DrawProgressStart(nullptr);
}

bool _TEXT_VIEWER::CalcFindBlock(int start, int end) {
  const int page = PageOfIndex(start);
  TextPageLines* lines = page > 0 ? PageLines(page) : nullptr;
  if (!lines) return false;
  TextLinePlace place;
  // Nothing has been changed up to here, so a failure leaves the current page and scroll position
  // alone.
  if (!LineHolding(*lines, start, &place)) return false;
  const _TEXT_LINE_ITEM& line = *place.block->ItemAt(place.item);
  const bool tabs = view_mode_ == TEXT_VIEW_PAGE;
  // The same scale and tab rule as in drawing, so that the rectangle fits the marked text.
  const float scale = WidthScale();
  const int start_x = LineAdvanceTo(line, start, scale, tabs);
  // A match that runs onto the next line is marked to the end of its first line.
  const int end_x = LineAdvanceTo(line, end, scale, tabs);
  find_page_ = page;
  SetCurPageIndex(page);
  _PAGE_STYLE* p = GetPage(page);
  find_rect_.left = start_x + lines->left_margin + p->left;
  find_rect_.right = end_x + lines->left_margin + p->left;
  find_rect_.top = place.block_y + lines->top_margin + p->top + place.item * lines->line_height;
  find_rect_.bottom = find_rect_.top + lines->line_height;
  // Scroll so that the match shows, in device pixels in both modes.
  const int l = ToViewPixels(find_rect_.left) - kFindMargin, r = ToViewPixels(find_rect_.right) + kFindMargin;
  const int t = ToViewPixels(find_rect_.top) - kFindMargin, b = ToViewPixels(find_rect_.bottom) + kFindMargin;
  int x = ScrollX(), y = ScrollY();
  const int w = DeviceWidth(), h = DeviceHeight();
  // A match cut off at the right scrolls only if it fits the view: from 700 to 830 in a view 800
  // wide, x becomes 700. A wider one stays put as long as its left edge shows.
  if (l < x || l > x + w || (r > x + w && r - l < w)) x = l;
  if (t < y || t > y + h || (b > y + h && b - t < h)) y = t;
  // As a move of the view, so that a later relayout keeps the match on screen.
  EventScrollPos(std::max(0, x), std::max(0, y));
  return true;
}

}  // namespace zq
