#include "text/layout/text_flow.h"

namespace zq {

namespace {
// A reflow layout that resumes at its target looks this many runs back for a paragraph start.
constexpr int kRunsBackForTarget = 4;
}  // namespace

void TextFlow::Construct(TextFlowKind kind, const TextFlowConfig& config, _TEXT_STRING* first,
                         _TEXT_STRING* target_run, int target_offset, int* err) {
  kind_ = kind;
  config_ = config;
  if (config_.line_height < 1) config_.line_height = 1;
  if (config_.line.line_width < 1) config_.line.line_width = 1;
  if (kind_ != TextFlowKind::kPages) config_.block_capacity = kReflowBlockLines;
  if (config_.block_capacity < 1) config_.block_capacity = 1;
  breaker_.Start(first, 0);
  if (kind_ == TextFlowKind::kUpper) {
    end_run_ = target_run;
    end_offset_ = target_offset;
    return;
  }
  if (target_run) {
    target_run_ = target_run;
    target_offset_ = target_offset;
  }
  if (kind_ == TextFlowKind::kReflow && target_run_) SplitForTarget(err);
}

// Resumes at the paragraph that holds the target, some runs before it, and leaves the text above
// to an upper flow, so that the view is filled first.
void TextFlow::SplitForTarget(int* err) {
  _TEXT_STRING* run = target_run_;
  for (int i = 0; i < kRunsBackForTarget && run->Prev(); ++i) run = run->Prev();
  if (!run->Prev()) return;  // the first run is that near: lay out from it as usual
  for (_TEXT_STRING* r = run; r; r = r->Prev()) {
    for (int i = r->Length() - 1; i >= 0; --i) {
      if (r->GetAt(i) != u'\n') continue;
      upper_ = NewUpper(app(), config_, r->First(), r, i + 1, err);
      if (*err) return;
      breaker_.Start(r, i + 1);
      return;
    }
  }
}

TextFlowStep TextFlow::Step(TextFlowHost& host, int max_lines, int* err) {
  int lines = 0;
  // The text above the split gets its share of each step first.
  if (upper_ && state_ == kLines) StepUpper(host, max_lines, err);
  while (state_ != kEnded && !*err) {
    if (lines >= max_lines) return TextFlowStep::kMore;
    switch (state_) {
      case kNewPage:
        NewPage(host, err);
        if (!*err) state_ = kMeasure;
        break;
      case kMeasure: {
        _TEXT_STRING* run = breaker_.Run();
        // The converter may still append to a run until the next one exists.
        if (!run->Next() && !host.TextComplete()) return TextFlowStep::kWaiting;
        if (!run->IsMeasured()) host.MeasureRun(run, err);
        if (!*err) state_ = kLines;
        break;
      }
      case kLines:
        if (AtUpperEnd()) {
          Finish(host, err);
        } else if (breaker_.AtRunEnd()) {
          if (breaker_.Run()->Next()) {
            breaker_.NextRun();
            state_ = kMeasure;
          } else if (host.TextComplete()) {
            if (!Finish(host, err)) return TextFlowStep::kMore;
          } else {
            state_ = kMeasure;
          }
        } else {
          const int limit = breaker_.Run() == end_run_ ? end_offset_ : -1;
          if (breaker_.TakeChars(config_.line, limit)) {
            PlaceLine(host, err);
            ++lines;
          }
        }
        break;
      case kEnded:
        break;
    }
  }
  if (*err) return TextFlowStep::kMore;
  return TextFlowStep::kEnded;
}

// One step of the upper flow. Once it has ended its blocks go in front of the page and everything
// below moves down by their height.
void TextFlow::StepUpper(TextFlowHost& host, int max_lines, int* err) {
  const TextFlowStep step = upper_->Step(host, max_lines, err);
  if (*err || step != TextFlowStep::kEnded) return;
  Owned<TextPageLines> above = upper_->TakeUpperLines();
  const int h = upper_->UpperHeight();
  upper_ = nullptr;
  if (above) reflow_page_->LinkAt_Start(above->TakeBlocks());
  if (h != 0) {
    y_ += h;
    reflow_page_->height += h;
  }
  host.PageGrown(reflow_page_, h);
}

bool TextFlow::AtUpperEnd() const {
  if (kind_ != TextFlowKind::kUpper || !end_run_) return false;
  return breaker_.Run() == end_run_ && breaker_.Index() >= end_offset_;
}

void TextFlow::NewPage(TextFlowHost& host, int* err) {
  if (kind_ == TextFlowKind::kReflow && reflow_page_) return;
  Owned<TextPageLines> page = TextPageLines::New(app(), err);
  if (*err) return;
  page->left_margin = config_.left;
  page->top_margin = config_.top;
  page->right_margin = config_.right;
  page->bottom_margin = config_.bottom;
  page->line_height = config_.line_height;
  page->baseline = kind_ == TextFlowKind::kUpper ? 0 : config_.baseline;
  page->width = config_.width;
  page->height = kind_ == TextFlowKind::kPages ? config_.height : config_.top + config_.bottom;
  Owned<_TEXT_LINE_INFO> block = _TEXT_LINE_INFO::New(app(), config_.block_capacity, err);
  if (*err) return;
  page->LinkAt_End(std::move(block));
  y_ = 0;
  if (kind_ != TextFlowKind::kReflow) {
    page_ = std::move(page);
    return;
  }
  reflow_page_ = page.get();
  host.TakePage(std::move(page), err);
  if (*err) reflow_page_ = nullptr;  // the host did not keep it
}

void TextFlow::NewBlock(int* err) {
  Owned<_TEXT_LINE_INFO> block = _TEXT_LINE_INFO::New(app(), config_.block_capacity, err);
  if (*err) return;
  Page()->LinkAt_End(std::move(block));
}

void TextFlow::PlaceLine(TextFlowHost& host, int* err) {
  const float x = breaker_.X();
  const _TEXT_LINE_ITEM line = breaker_.CloseLine();
  TextPageLines* page = Page();
  page->LastBlock()->AddItem(line.run, line.offset, line.count, config_.line_height, err);
  if (*err) return;
  if (target_run_ && line.HasString(target_run_, target_offset_)) {
    const int top = config_.top + y_;
    host.TargetPlaced(page, config_.left, top, config_.left + static_cast<int>(x), top + config_.line_height);
    target_run_ = nullptr;
  }
  y_ += config_.line_height;
  if (kind_ == TextFlowKind::kPages) {
    if (y_ > config_.text_height) {
      PageFull(host, err);
    } else if (page->LastBlock()->Full()) {
      NewBlock(err);  // a page taller than one block holds
    }
  } else if (page->LastBlock()->Full()) {
    BlockFilled(host);
    NewBlock(err);
  }
}

void TextFlow::BlockFilled(TextFlowHost& host) {
  const int h = Page()->LastBlock()->Height();
  if (kind_ == TextFlowKind::kUpper) {
    upper_height_ += h;
    return;
  }
  reflow_page_->height += h;
  host.PageGrown(reflow_page_, 0);
}

void TextFlow::PageFull(TextFlowHost& host, int* err) {
  page_->complete = true;
  ++pages_made_;
  host.TakePage(std::move(page_), err);
  state_ = kNewPage;
}

// The end of the text (or of the upper flow's part). The pending line is closed whole; it never
// goes back to its last break, so a last line without a line feed keeps its last word.
// False while the reflow flow still waits for the text above it.
bool TextFlow::Finish(TextFlowHost& host, int* err) {
  if (breaker_.HasPending()) PlaceLine(host, err);
  if (*err) return true;
  if (kind_ == TextFlowKind::kPages) {
    // A full page was handed over in PlaceLine; an empty document still gets one page.
    if (page_ && (page_->BlocksHeight() > 0 || pages_made_ == 0)) PageFull(host, err);
    page_ = nullptr;
  } else if (kind_ == TextFlowKind::kUpper) {
    upper_height_ += Page()->LastBlock()->Height();
  } else {
    // The text above the split must be joined before the page is complete.
    if (upper_) return false;
    BlockFilled(host);
    reflow_page_->complete = true;
    reflow_page_->Create_LineQuickSeeker(err);
  }
  state_ = kEnded;
  return true;
}

}  // namespace zq
