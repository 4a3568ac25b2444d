/*
 * Draws one page of laid-out text into a device, a slice at a time. `DoStart` prepares the
 * device's zoom, origin and clip and then sets a `TextDrawNode` as root, because the node reads
 * the origin to find its first line. The node is a small state machine that fills the background,
 * then takes lines one by one through `WalkLine`, which hands out pieces to draw and tells where
 * the search match lies. Its cursor (block, line and y) survives between calls, so drawing goes on
 * where it stopped, also after waiting for layout.
 */
#include <optional>

#include "framework/jobs/slice_clock.h"
#include "graphics/geometry/path.h"
#include "text/view/text_jobs.h"
#include "text/view/text_viewer.h"

namespace zq {

namespace {

constexpr uint32_t kDrawSliceMillis = 5;
constexpr int kWhite = 0xFFFFFF;

/// Draws the lines of one page: page mode from its first line, reflow mode from the block at the
/// top of the view down to a little below its bottom. Waits while layout has not filled the page.
class TextDrawNode final : public _DRAW_Hcy {
 public:
  void Construct(_TEXT_VIEWER* viewer, _DC* dc, int page, int* err) {
    viewer_ = viewer;
    page_number_ = page;
    reflow_ = viewer->ViewMode() != TEXT_VIEW_PAGE;
    // The size is cut to a whole number, so a very small one becomes 0 and the plain font size
    // takes its place.
    font_size_ = static_cast<int>(viewer->LayoutFontSize());
    if (font_size_ < 1) font_size_ = viewer->FontSize();
    scale_ = viewer->WidthScale();
    style_ = _FontStyle::New(app(), err);
    if (*err) return;
    viewer->CopyFontStyle(style_.get(), font_size_, err);
    if (*err) return;
    if (reflow_) PlaceInView(dc);
  }

  _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override {
    *err = ERR_OK;
    // The device's own font engine belongs to this drawing; the viewer's is shared and guarded.
    _FontLib* own = dc->FontLib();
    // The lock lives until this call returns, so layout cannot set the shared engine to its
    // measuring size between two pieces.
    std::optional<Lock> hold;
    if (!own) hold.emplace(viewer_->FontMutex());
    font_ = own ? own : viewer_->Font();
    if (!font_) return End(err, ERR_FONT_ENGINE);
    // The style is set on every call, because other work may have changed the shared engine since
    // the last slice.
    font_->SetFontStyle(style_.get(), err, nullptr, nullptr);
    if (*err) return End(err, *err);
    SliceTimer slice;
    slice.Start();
    while (state_ != kEnded) {
      switch (state_) {
        case kStartPage:
          // A missing page also returns false but leaves `*err` at ERR_OK, so the job then ends
          // without an error.
          if (!StartPage(dc, err)) return End(err, *err);
          ++*counter;
          break;
        case kDrawLine:
          if (!Settle()) return Wait(err);
          // `Settle` may have ended the page instead of finding a line.
          if (state_ != kDrawLine) break;
          DrawCurrent(dc, err);
          if (*err) return End(err, *err);
          ++*counter;
          state_ = kAdvance;
          break;
        // Advancing is a state of its own, so a slice that ends after a line was drawn does not
        // draw it again on the next call.
        case kAdvance:
          ++item_;
          line_y_ += lines_->line_height;
          // Only reflow stops at `stop_y_`; page mode runs through all lines and leaves the rest
          // to the clip tests.
          state_ = reflow_ && line_y_ > stop_y_ ? kPageDone : kDrawLine;
          break;
        case kPageDone:
          return End(err, ERR_OK);
        case kEnded:
          break;
      }
      if (slice.Over(kDrawSliceMillis)) {
        *counter = _ALIGN_PROGRESS::kWorkPerCall;
        return Fail(err, ERR_CONTINUE, this);
      }
    }
    return End(err, ERR_OK);
  }

 private:
  enum State { kStartPage, kDrawLine, kAdvance, kPageDone, kEnded };

  // Reflow: start at the block that holds the top of the view, and stop a few views below.
  void PlaceInView(_DC* dc) {
    TextPageLines* lines = viewer_->PageLines(page_number_);
    if (!lines) return;
    // Device pixels become document units of 600 per inch. At 96 dpi the factor is 6.25, so an
    // origin of -160 puts the top of the view at 1000.
    const double k = 600.0 / (dc->Dpi() > 0 ? dc->Dpi() : 96);
    const int top = static_cast<int>(-dc->origin_y * k);
    const int height = static_cast<int>(dc->Height() * k);
    skip_to_ = top;
    // With a view 5000 units high and its top at 1000, drawing ends 21000 units below the top
    // margin.
    stop_y_ = lines->top_margin + top + 4 * height;
  }

  bool StartPage(_DC* dc, int* err) {
    page_ = viewer_->GetPage(page_number_);
    lines_ = viewer_->PageLines(page_number_);
    if (!page_ || !lines_) {
      state_ = kEnded;
      return false;
    }
    if (reflow_) {
      dc->DCFill(kWhite, err);
    } else {
      Ref<_PATH> path = _PATH::New(app(), err);
      if (*err) return false;
      path->MoveTo(page_->left, page_->top, err);
      path->LineTo(page_->left + page_->width, page_->top, err);
      path->LineTo(page_->left + page_->width, page_->top + page_->height, err);
      path->LineTo(page_->left, page_->top + page_->height, err);
      path->Close(err);
      if (*err) return false;
      dc->SetSolidPalette(kWhite, 0);
      dc->CleanPage(path.get(), 0, 0, err);
      if (*err) return false;
    }
    // The cursor is in document units and includes the page's own position and margins.
    line_x_ = page_->left + lines_->left_margin;
    line_y_ = page_->top + lines_->top_margin;
    text_width_ = lines_->width - lines_->left_margin - lines_->right_margin;
    block_ = lines_->First();
    item_ = 0;
    if (reflow_ && skip_to_ > 0) SkipAbove();
    // A page without blocks is done at once, so `Settle` can rely on a block being there.
    state_ = block_ ? kDrawLine : kPageDone;
    return true;
  }

  void SkipAbove() {
    // The group gives a block near the wanted height without a walk from the first one; the loop
    // below covers the remaining blocks.
    if (const _TEXT_L_Q_S_ITEM* group = lines_->SeekItem(skip_to_)) {
      block_ = group->first;
      line_y_ += group->top;
      skipped_ = group->top;
    }
    // The last block is never skipped, as layout may still add lines to it.
    while (block_ && block_->Next() && skip_to_ >= skipped_ + block_->Height()) {
      skipped_ += block_->Height();
      line_y_ += block_->Height();
      block_ = block_->Next();
    }
  }

  // Moves the cursor onto a line that exists: false while layout has not placed it yet; at the
  // end of a complete page the page is done.
  bool Settle() {
    while (item_ >= block_->Count()) {
      if (block_->Next()) {
        block_ = block_->Next();
        item_ = 0;
      } else if (lines_->complete) {
        state_ = kPageDone;
        return true;
      } else {
        return false;
      }
    }
    return true;
  }

  void DrawCurrent(_DC* dc, int* err) {
    // Lines outside the clip cost only this test.
    if (dc->TestClip(line_x_, line_y_, text_width_, lines_->line_height)) {
      DrawLine(dc, *block_->ItemAt(item_), err);
    }
    dc->SkipLine();
  }

  void DrawLine(_DC* dc, const _TEXT_LINE_ITEM& line, int* err) {
    const int baseline_y = line_y_ + lines_->baseline;
    const int line_height = lines_->line_height;
    const TextLineHighlight mark =
        WalkLine(line, scale_, !reflow_, viewer_->FindMatch(), [&](const TextPiece& piece) {
          // The walk cannot be cut short from here, so after an error the remaining pieces are
          // skipped.
          if (*err) return;
          const float x = static_cast<float>(line_x_) + piece.x;
          int width = 0;
          // The measured widths are summed before scaling, so the piece is cut to a whole unit
          // once and not per character.
          for (int i = 0; i < piece.count; ++i) width += piece.run->WidthAt(piece.index + i);
          const int w = static_cast<int>(static_cast<float>(width) * scale_);
          if (!dc->TestClip(static_cast<int>(x), line_y_, w, line_height)) return;
          // A run stores its text either as bytes or as 16-bit units, and each storage has its own
          // draw call.
          if (piece.run->Kind() == TEXT_STORAGE_BYTES) {
            font_->DrawText_Ascii(dc, x, baseline_y, piece.run->Bytes(), piece.index, piece.count, 0, err, 1);
          } else {
            font_->DrawText_Unicode(dc, x, baseline_y, piece.run->Units(), piece.index, piece.count, 0, err,
                                    1);
          }
        });
    if (*err || !mark.on) return;
    // The mark goes on after the text of the line, over the full line height.
    viewer_->Draw_FindBlock(dc, line_x_ + static_cast<int>(mark.left), line_y_,
                            line_x_ + static_cast<int>(mark.right), line_y_ + line_height, err);
  }

  _DRAW_Hcy* Wait(int* err) {
    // The viewer is told that the page on the device is not whole yet; `DoStart` clears that mark
    // for a new drawing.
    viewer_->SetPageIncomplete(true);
    return Fail(err, ERR_CONTINUE, this);
  }

  _DRAW_Hcy* End(int* err, int status) {
    *err = status;
    // The parent is read before the node is released; a failed drawing returns null instead, so
    // there is no node to go on with.
    _DRAW_Hcy* parent = Parent();
    Release();
    return status == ERR_OK ? parent : nullptr;
  }

  _TEXT_VIEWER* viewer_ = nullptr;
  Owned<_FontStyle> style_;
  _FontLib* font_ = nullptr;
  int page_number_ = 1;
  bool reflow_ = false;
  int font_size_ = 0;
  float scale_ = 0;
  State state_ = kStartPage;
  _PAGE_STYLE* page_ = nullptr;
  TextPageLines* lines_ = nullptr;
  const _TEXT_LINE_INFO* block_ = nullptr;
  int item_ = 0;
  int line_x_ = 0;
  int line_y_ = 0;
  int text_width_ = 0;
  int skip_to_ = 0;
  int skipped_ = 0;
  int stop_y_ = INT32_MAX;
};

}  // namespace

void _TEXT_DRAW_PROGRESS::Construct(_DC* dc, _TEXT_VIEWER* viewer, int* err) {
  _DRAW_PROGRESS::Construct(viewer, dc, err);
  text_viewer_ = viewer;
}

void _TEXT_DRAW_PROGRESS::DoStart(int* err) {
  DoEnd();
  const bool reflow = text_viewer_->ViewMode() != TEXT_VIEW_PAGE;
  // A landscape page shown upright is drawn on a turned device; the one reflow page never is.
  if (rotated && !reflow) {
    StartPortrait(err);
    if (*err) return;
  }
  _DRAW_PROGRESS::DoStart(err);
  if (*err) return;
  _DC* dc = DeviceDC();
  text_viewer_->SetPageIncomplete(false);
  const double job_zoom = zoom > 0 ? zoom : text_viewer_->Zoom();
  dc->SetDeviceZoom(reflow ? 100.0 : job_zoom, err);
  if (*err) return;
  dc->origin_x = reflow ? 0 : x_origin;
  dc->origin_y = y_origin;
  ApplyClip(dc, err);
  if (*err) return;
  const int number = page > 0 ? page : text_viewer_->CurrentPage();
  Owned<TextDrawNode> root = Make<TextDrawNode>(app(), err, text_viewer_, dc, number);
  if (*err) return;
  SetRoot(root.release());
}

}  // namespace zq
