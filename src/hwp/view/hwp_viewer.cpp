/*
 * Drives layout, search and drawing of a document in turns. AlignStart makes the layout job, and
 * each DoProgress call advances it one step before giving the turn to find and draw. When the job
 * finishes, fails or is stopped it is released and the layout is marked done. A match arrives
 * through SetFindBlock, which stores it in find_block_ and find_mark_, and the draw jobs are
 * created with that mark.
 */
#include "hwp/view/hwp_viewer.h"

#include <algorithm>

#include "base/numbers/saturate.h"

#include "framework/viewer/loading_turn.h"
#include "hwp/draw/page_drawer.h"
#include "hwp/layout/pages.h"

namespace zq {

void _HWP_VIEWER::destruct() {
  // The job was created with this viewer, so it goes before the base class is torn down.
  ReleaseAlignJob();
  _MS_VIEWER::destruct();
}

void _HWP_VIEWER::ReleaseAlignJob() { align_job_.reset(); }

void _HWP_VIEWER::AlignStart(int* err) {
  *err = ERR_OK;
  // A second start leaves the existing job alone, and without a body the call does nothing and
  // still reports ERR_OK.
  if (align_job_ || !body_) return;
  align_job_ = _HWP_ALIGN_PROGRESS::New(app(), this, body_.get(), info_, pictures_, err);
  if (*err) return;
  align_job_->Start();
}

void _HWP_VIEWER::StopAligning(int* err) {
  *err = ERR_OK;
  if (!align_job_) return;
  // A job in the middle of a step is not released under it; the caller gets ERR_BUSY and the job
  // stays.
  if (align_job_->IsOnProgress()) return Fail(err, ERR_BUSY);
  ReleaseAlignJob();
  SetAlignDone();
}

void _HWP_VIEWER::AlignProgress(int* err) {
  *err = ERR_OK;
  if (!align_job_) return;
  // Low memory ends the layout early without an error, so DoProgress still goes on to find and
  // draw.
  if (IsLowMemory()) {
    ReleaseAlignJob();
    SetAlignDone();
    return;
  }
  if (!align_job_->IsDoing()) {
    SetAlignDone();
    return;
  }
  align_job_->Progress(err);
  if (*err == ERR_INTERRUPTED) *err = ERR_CONTINUE;  // cut short by the stop flag: it goes on later
  // An unfinished layout counts as success here, because DoProgress returns on any error and would
  // then never reach find and draw while layout is running.
  if (*err == ERR_CONTINUE) *err = ERR_OK;
  if (align_job_->IsDoing()) return;
  // Finished, or failed: the pages made so far stay and the count is final.
  const int status = align_job_->IsFail() ? *err : ERR_OK;
  // The status is read before this line, since IsFail needs the job that is dropped here.
  ReleaseAlignJob();
  SetAlignDone();
  // Runs once per viewer, after the first layout job that ends here, even a failed one.
  if (!first_layout_done_) {
    first_layout_done_ = true;
    CalcCurPageSize();
    DrawProgressStart(nullptr);
  }
  *err = status == ERR_NO_MEMORY ? status : ERR_OK;
}

void _HWP_VIEWER::DoProgress(int* err) {
  AlignProgress(err);
  if (*err) return;
  FindThenDraw(this, err);
}

void _HWP_VIEWER::CreatDrawer(_DC* dc, int* err) {
  if (!dc) return Fail(err, ERR_BAD_ARGUMENT);
  Ref<_HWP_DRAW_PROGRESS> job = _HWP_DRAW_PROGRESS::New(app(), dc, this, info_, &find_mark_, err);
  if (*err) return;
  SetViewDrawJob(job.get());
}

Ref<_DRAW_PROGRESS> _HWP_VIEWER::Create_DrawProgress(int* err) {
  return _HWP_DRAW_PROGRESS::New(app(), nullptr, this, info_, &find_mark_, err);
}

int _HWP_VIEWER::CapturePageFirstLine(int page, uint16_t* buffer, int capacity, int* err) {
  // Two units are the least that hold one character and the closing 0.
  if (!buffer || capacity < 2) return Fail(err, ERR_BAD_ARGUMENT, 0);
  *err = ERR_OK;
  buffer[0] = 0;
  const auto* p = static_cast<const _HWP_PAGE*>(GetPage(page));
  if (!p) return 0;
  int n = 0;
  // Tries body lines in order until one yields a character, so lines holding only controls are
  // passed over. With a capacity of 8, at most 7 units are copied and the 0 goes at index 7 or
  // earlier.
  for (const HwpPlacedLine& placed : p->lines) {
    if (placed.layer != HwpLayer::kBody) continue;
    const _STRING* text = placed.para->Text();
    for (const _HWP_P_L_ITEM* it = placed.line->FirstItem(); it && text; it = it->Next()) {
      if (it->Type() != kLineItemString) continue;
      for (int32_t i = it->begin; i < it->end && i < text->Length() && n < capacity - 1; ++i) {
        const uint16_t ch = text->GetAt(i);
        if (ch >= 32) buffer[n++] = ch;
      }
    }
    if (n > 0) break;
  }
  buffer[n] = 0;
  return n;
}

void _HWP_VIEWER::CreateFindProgress(int* err) {
  Ref<_HWP_FIND_PROGRESS> job = _HWP_FIND_PROGRESS::New(app(), this, err);
  if (!*err) SetFindJob(job.get());
}

bool _HWP_VIEWER::SupportFindFlag(int flag) { return _HWP_FIND_PROGRESS::Supports(flag); }

void _HWP_VIEWER::CleanFindBlock() {
  // With no match held there is nothing to unmark, and no redraw is started.
  if (find_block_.Empty()) return;
  find_block_ = {};
  find_mark_ = {};
  DrawProgressStart(nullptr);
}

namespace {

// Pixels kept between a shown match and the left edge of the view.
constexpr int kFindMargin = 10;

// The box (document units) of the line piece that holds the start of a match, from the page's
// placed lines; false where the page shows the match elsewhere (a cell or a text box).
bool MatchBox(const _HWP_PAGE& page, const HwpFindBlock& block, int* left, int* top, int* right,
              int* bottom) {
  for (const HwpPlacedLine& placed : page.lines) {
    if (placed.para != block.para || !placed.line) continue;
    const _HWP_PARA_LINE& line = *placed.line;
    // Line ranges are half-open: a match starting exactly at a line's end belongs to the next
    // line.
    if (block.start < line.start || block.start >= line.end) continue;
    int32_t from = 0, to = 0;
    for (const _HWP_P_L_ITEM* it = line.FirstItem(); it; it = it->Next()) {
      if (block.start < it->begin || block.start >= it->end) continue;
      const int64_t n = std::max(1, it->end - it->begin);
      // Places the match by its share of the item's units, as if all were equally wide. For an
      // item at x 100, width 600, units 10 to 16, a match 12 to 14 gives from 300 and to 500. The
      // product is 64-bit so that a wide item cannot overflow it.
      from = ClampToInt(it->x + int64_t{it->width} * (block.start - it->begin) / n);
      // A match running past this item is cut at its end, so the box covers only the first piece.
      to = ClampToInt(it->x + int64_t{it->width} * (std::min(block.end, it->end) - it->begin) / n);
      break;
    }
    if (placed.IsVertical()) {
      // Vertical lines stand right of their origin's x, running down from its y.
      const int32_t x = page.left + placed.y - line.y;
      *left = x - line.height, *right = x;
      *top = page.top + placed.x + from, *bottom = page.top + placed.x + to;
    } else {
      *left = page.left + placed.x + from, *right = page.left + placed.x + to;
      *top = page.top + placed.y + line.y, *bottom = *top + line.height;
    }
    return true;
  }
  return false;
}

}  // namespace

void _HWP_VIEWER::SetFindBlock(const HwpFindBlock& block) {
  find_block_ = block;
  find_mark_ = {block.para, block.start, block.end};
  // The page becomes current before the scroll, which is skipped when MatchBox finds no line; a
  // match in a table cell then only brings up its page.
  if (block.page >= 1) SetCurPageIndex(block.page);
  int left = 0, top = 0, right = 0, bottom = 0;
  const auto* page = block.page >= 1 ? static_cast<const _HWP_PAGE*>(GetPage(block.page)) : nullptr;
  if (page && MatchBox(*page, block, &left, &top, &right, &bottom))
    ScrollToShow(left, top, right, bottom, kFindMargin);
  DrawProgressStart(nullptr);
}

_CHAR_WIDTH_ALGORISM* _HWP_VIEWER::QueryCharWidthAlgorism(int type, int* err) {
  if (type != CHAR_WIDTH_HWP_VERT && type != CHAR_WIDTH_HWP_VERT_ENG)
    return _MS_VIEWER::QueryCharWidthAlgorism(type, err);
  *err = ERR_OK;
  // The lock spans both the check and the creation, so two threads asking at once get the same
  // policy. The viewer keeps ownership of the returned pointer.
  Lock hold(vertical_policy_mutex_);
  Owned<_CHAR_WIDTH_ALGORISM>& field = vertical_policies_[type - CHAR_WIDTH_HWP_VERT];
  if (!field) field = _CHAR_WIDTH_ALGORISM::New(app(), type, err);
  return field.get();
}

}  // namespace zq
