// The viewer of plain-text documents: owns the text runs, the font of the text, the page geometry
// of both view modes, the layout job and the search match, and keeps the same text on screen when
// layout starts again (view mode, font size, or the zoom in reflow mode).
//
// Lengths: page geometry and laid-out text are document units (1/600 inch). In reflow mode the
// scroll position, the reflow width and the reflow margins are device pixels; every place that
// compares them with laid-out text converts (`ToViewPixels`, `ToDocUnits`).
#pragma once

#include "framework/viewer/viewer.h"
#include "graphics/font/font_lib.h"
#include "graphics/font/font_style.h"
#include "text/layout/text_flow.h"
#include "text/model/text_lines.h"
#include "text/model/text_run.h"
#include "text/view/line_walk.h"
#include "text/view/text_jobs.h"

namespace zq {

enum TextViewMode : int { TEXT_VIEW_PAGE = 0, TEXT_VIEW_REFLOW = 1 };

/// A laid-out page of text.
class _TEXT_PAGE final : public _PAGE_STYLE {
 public:
  void Construct(Owned<TextPageLines> lines, int* err) {
    lines_ = std::move(lines);
    *err = ERR_OK;
  }
  TextPageLines* Lines() const { return lines_.get(); }

 private:
  Owned<TextPageLines> lines_;
};

/// Where a match lies on screen, in document units of its page.
struct TextFindRect {
  int left = -1, top = -1, right = -1, bottom = -1;
};

class _TEXT_VIEWER final : public _VIEWER {
 public:
  static constexpr int kDefaultPageMargin = 600;
  static constexpr int kDefaultPageWidth = 5100;  // 8.5 x 11 inches
  static constexpr int kDefaultPageHeight = 6600;
  static constexpr int kDefaultReflowMargin = 2;
  static constexpr int kMaxFontSize = 10000;

  /// `font` measures for layout and draws on devices without a font engine of their own; null
  /// makes an engine over the host's font list (`SetFontPath`).
  static Ref<_TEXT_VIEWER> New(void* app, Owned<_FontLib> font, int* err) {
    return Make<_TEXT_VIEWER>(app, err, std::move(font));
  }
  void Construct(Owned<_FontLib> font, int* err);
  void destruct() override;

  // ---- _VIEWER
  int ViewerType() override { return VIEWER_TYPE_TEXT; }
  void DoProgress(int* err) override;
  void AlignStart(int* err) override;
  void StopAligning(int* err) override;
  bool IsAligning() override;
  void CreatDrawer(_DC* dc, int* err) override;
  int DocPixeltoViewerPixel(int v) override { return v * 600 / 1440; }
  int DefaultFontSize() override { return _FontStyle::kDefaultSize; }
  int CapturePageFirstLine(int page, uint16_t* buffer, int capacity, int* err) override;
  void CreateFindProgress(int* err) override;
  bool SupportFindFlag(int flag) override;
  void CleanFindBlock() override;
  int EventScrollPos(int x, int y) override;
  void EventZoom(double zoom, int* err) override;
  void EventSetFontSize(int size, int* err) override;
  int Page_Width(int page) override;
  int Page_Height(int page, char any) override;
  bool IsThumbnailable(int) override { return view_mode_ != TEXT_VIEW_REFLOW; }
  Ref<_DRAW_PROGRESS> Create_DrawProgress(int* err) override;
  /// A drawing reads the laid-out lines and writes only the atomic incomplete-page flag; the
  /// viewer's font engine is taken under its mutex.
  bool DrawsFinishedPagesAtOnce() const override { return true; }
  void SetTextViewMode(int mode, int reflow_width) override;
  void SetTextPageSize(int width, int height) override;
  void SetTextMargins(int left, int top, int right, int bottom) override;

  // ---- Text
  /// Appends a run (and the runs chained after it) to the document.
  void Link_String(Ref<_TEXT_STRING> run);
  _TEXT_STRING* FirstRun() const { return first_run_.get(); }
  _TEXT_STRING* LastRun() const { return last_run_; }
  bool HasText() const { return first_run_ != nullptr; }

  // ---- Settings
  void SetViewMode(int mode, int* err);
  int ViewMode() const { return view_mode_; }
  void SetReflowWidth(int pixels) { reflow_width_ = pixels; }
  int FontSize() const { return font_style_->size; }
  /// Applies the font of the text to the viewer's font engine with `size` (when above 0).
  /// The caller holds `FontMutex()`.
  void ApplyFont(int size, int* err);
  _FontLib* Font() const { return FontEngine(); }
  /// The font style at `size`, for a device's own font engine.
  void CopyFontStyle(_FontStyle* dst, int size, int* err) const;

  // ---- Layout (called by the layout job)
  /// Geometry and metrics of a layout in the current mode, zoom and font size.
  void LayoutConfig(TextFlowConfig* config, int* err);
  void MeasureRun(_TEXT_STRING* run, int* err);
  void TakeLaidOutPage(Owned<TextPageLines> lines, int* err);
  void ReflowPageGrown(TextPageLines* lines, int joined_above);
  void TargetPlaced(int left, int top, int right, int bottom);

  /// The page's lines (1-based number), or null.
  TextPageLines* PageLines(int page);
  /// The scale of measured widths: font size (at the zoom in reflow mode) / 10000.
  float WidthScale();
  /// The font size used for layout and drawing: in reflow mode the size at the current zoom.
  float LayoutFontSize();
  int ToViewPixels(int units);
  int ToDocUnits(int pixels);

  // ---- Search
  /// The laid-out text's length, as a document index.
  int LaidOutLength();
  /// Marks the match [start, end) (document indices) and brings it into view.
  void SetFindBlock(int start, int end, int* err);
  TextMatchRange FindMatch() const { return find_match_; }
  TextFindRect FindRect() const { return find_rect_; }
  /// Where search begins: the first line of the current page, or in reflow mode the line at the
  /// top of the view. -1 when there is none.
  int FindBeginIndex();

  /// Set while a drawing waits for layout to fill its page.
  void SetPageIncomplete(bool on) { page_incomplete_.store(on); }
  bool PageIncomplete() const { return page_incomplete_.load(); }
  /// Set when the reflow page grew while no view drawing ran: the host's scroll size is stale.
  bool ScrollSizeChanged() const { return scroll_size_changed_; }

 private:
  void AlignProgress(int* err);
  void AlignBreak();
  void ReleaseAlignJob();
  void Start_Pages_Align(int mode, double zoom, int* err);
  void Seek_CurView_Text(int mode, double zoom);
  void ViewPosRevision(int left, int top, int right, int bottom);
  void Update_PageHeight();
  void Update_Upper_PageHeight(int height);
  void Set_ScrollBar_Update() { scroll_size_changed_ = true; }
  bool CalcFindBlock(int start, int end);
  int PageOfIndex(int index);

  Ref<_TEXT_ALIGN_PROGRESS> align_job_;
  bool restart_layout_ = false;
  bool layout_drawn_ = false;
  int view_mode_ = TEXT_VIEW_PAGE;
  int page_left_ = kDefaultPageMargin, page_right_ = kDefaultPageMargin;
  int page_top_ = kDefaultPageMargin, page_bottom_ = kDefaultPageMargin;
  int page_width_ = kDefaultPageWidth, page_height_ = kDefaultPageHeight;
  int reflow_left_ = kDefaultReflowMargin, reflow_right_ = kDefaultReflowMargin;
  int reflow_top_ = kDefaultReflowMargin, reflow_bottom_ = kDefaultReflowMargin;
  int reflow_width_ = -1;
  Ref<_TEXT_STRING> first_run_;
  _TEXT_STRING* last_run_ = nullptr;
  TextMatchRange find_match_;
  int find_page_ = -1;
  TextFindRect find_rect_;
  Owned<_FontStyle> font_style_;
  int layout_font_size_ = 0;  // the font size of the last layout started
  _TEXT_STRING* target_run_ = nullptr;
  int target_offset_ = -1;
  bool target_pending_ = false;
  TextFindRect target_rect_;
  bool scrolled_ = false;
  bool scroll_size_changed_ = false;
  std::atomic<bool> page_incomplete_{false};
};

}  // namespace zq
