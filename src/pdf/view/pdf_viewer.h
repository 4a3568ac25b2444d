// The viewer of PDF documents: one page object per engine page, sized from the engine's bounds
// by the layout job, and a drawing job that draws a page through the engine in horizontal bands
// (no engine pixmap above 5 MB), straight into the device's own buffer.
#pragma once

#include <atomic>

#include "framework/jobs/align_progress.h"
#include "framework/jobs/draw_progress.h"
#include "framework/viewer/viewer.h"
#include "pdf/bridge/pdf_engine.h"
#include "pdf/search/pdf_find.h"

namespace zq {

class _PDF_VIEWER;

/// One page: its size in document units and the engine's page index.
class _PDF_VIEW_PAGE final : public _PAGE_STYLE {
 public:
  int engine_index = -1;
};

/// Lays the pages out, one page per node step.
class _PDF_ALIGN_PROGRESS final : public _ALIGN_PROGRESS {
 public:
  static Ref<_PDF_ALIGN_PROGRESS> New(void* app, _PDF_VIEWER* viewer, int* err) {
    return Make<_PDF_ALIGN_PROGRESS>(app, err, viewer);
  }
  void Construct(_PDF_VIEWER* viewer, int* err);
  void DoStart(int* err) override;

 private:
  _PDF_VIEWER* pdf_viewer_ = nullptr;
};

class _PDF_DRAW_PROGRESS;

/// Draws the page band by band; the job owns it.
class _Divide_Drawer final : public _DRAW_Hcy {
 public:
  /// An engine pixmap holds at most this many bytes (4 bytes a pixel).
  static constexpr uint64_t kMaxBandBytes = 0x500000;

  void Reset(_PDF_DRAW_PROGRESS* job) {
    job_ = job;
    state_ = kNotStarted;
    band_dc_.reset();
  }
  /// Any thread: the next step ends the drawing.
  void End() { state_.store(kEnded); }
  _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override;
  _DRAW_Hcy* Release() override { return nullptr; }
  void destruct() override { band_dc_.reset(); }

  /// Bands of a raster device of `width` x `height` pixels, and the rows of each.
  static void BandLayout(int width, int height, int* count, int* rows);

 private:
  enum State { kNotStarted = 0, kDrawing = 1, kEnded = -1 };
  void Initialize(_DC* dc, int* err);
  void DrawNextBand(_DC* dc, int* err);
  void DrawFindBlock(_DC* dc, int* err);
  /// Whether the engine draws straight into the device's pixels.
  bool InPlace(_DC* dc) const;

  _PDF_DRAW_PROGRESS* job_ = nullptr;
  Ref<_DC> band_dc_;
  std::atomic<int> state_{kNotStarted};  // a stop comes from any thread
  int band_ = 0;
  int band_count_ = 1;
  int band_rows_ = 0;
  int y_origin_ = 0;
  int device_width_ = 0, device_height_ = 0;
  int engine_index_ = -1;
  int page_width_ = 0, page_height_ = 0;
  int page_x_ = 0, page_y_ = 0;
  bool raster_ = false;
};

class _PDF_DRAW_PROGRESS final : public _DRAW_PROGRESS {
 public:
  static Ref<_PDF_DRAW_PROGRESS> New(void* app, _PDF_VIEWER* viewer, _DC* dc, int* err) {
    return Make<_PDF_DRAW_PROGRESS>(app, err, viewer, dc);
  }
  void Construct(_PDF_VIEWER* viewer, _DC* dc, int* err);
  void destruct() override;
  void DoStart(int* err) override;
  void Start() override;
  void Stop() override;

  _PDF_VIEWER* PdfViewer() const { return pdf_viewer_; }
  PdfCancel* Cancel() { return &cancel_; }

 private:
  _PDF_VIEWER* pdf_viewer_ = nullptr;
  Owned<_Divide_Drawer> drawer_;
  PdfCancel cancel_;
};

class _PDF_VIEWER final : public _VIEWER {
 public:
  /// Pixels kept to the left and right of a match scrolled into view.
  static constexpr int kFindMargin = 10;
  static Ref<_PDF_VIEWER> New(void* app, int* err) { return Make<_PDF_VIEWER>(app, err); }
  void Construct(int* err) { DocConstruct(err); }
  void destruct() override;

  /// The reader's engine, borrowed; null when the reader goes.
  void SetEngine(_pdfInternal* engine);
  _pdfInternal* Engine() const { return engine_; }

  int ViewerType() override { return VIEWER_TYPE_PDF; }
  /// Keeps the list for the host font registry; the engine draws text itself, so no font
  /// engine is made.
  void SetFontPath(const char* paths, int* err) override;
  bool DrawsWithFontEngine() const override { return false; }
  /// The engine's document is reached under its own mutex, and each replay has a context of its own.
  bool DrawsFinishedPagesAtOnce() const override { return true; }
  /// A drawing reads its page (under the page mutex), the engine (under its own) and the search
  /// highlight (under the find mutex); layout only adds pages.
  bool DrawsFinalPagesDuringLayout() const override { return true; }
  /// A page laid out is measured once and for all.
  bool IsPageFinal(int page) override { return page >= 1 && page <= PageCount(); }
  /// The host's font files as last set; null without.
  const char* FontPathList() const { return font_paths_.Empty() ? nullptr : font_paths_.Data(); }
  void DoProgress(int* err) override;
  void AlignStart(int* err) override;
  void StopAligning(int* err) override;
  bool IsAligning() override { return align_job_ && !align_job_->IsDone() && !align_job_->IsStop(); }
  bool IsTurnIdle() override { return !align_job_ && !HasFindProgressBusy() && !HasDrawProgressBusy(); }
  void CreatDrawer(_DC* dc, int* err) override;
  bool NeedsDrawerWhenViewOff() const override { return false; }
  int DocPixeltoViewerPixel(int v) override { return v * 600 / 144; }
  int CapturePageFirstLine(int page, uint16_t* buffer, int capacity, int* err) override;
  void CreateFindProgress(int* err) override;
  bool SupportFindFlag(int flag) override;
  void CleanFindBlock() override;
  int PageCount() override { return _VIEWER::PageCount(); }
  Ref<_DRAW_PROGRESS> Create_DrawProgress(int* err) override;
  int LowMemory(unsigned int counter, int bytes) override;

  /// Layout reports the pages laid out so far.
  void SetLoadedPage(int page);

  /// The highlight, drawn with the find mutex held; nothing without a match on `page`.
  void DrawFindBlockOf(int page, _DC* dc, int page_x, int page_y, bool turned, int* err);
  /// The match between two positions becomes the highlight and the current page.
  void SetFindBlock(const PdfPageText& text, const PdfTextPosition& start, const PdfTextPosition& end,
                    int* err);
  const _PDF_FINDER_BLOCK* FindBlock() const { return find_block_.get(); }
  int FindPage() const { return find_page_; }
  /// The match's rectangle in document units of the whole view; -1 edges without a match.
  struct FindRect {
    int left = -1, top = -1, right = -1, bottom = -1;
  };
  const FindRect& FindRectangle() const { return find_rect_; }

 private:
  void AlignProgress(int* err);
  void ReleaseAlignJob();
  void CalcFindBlock();

  _pdfInternal* engine_ = nullptr;
  Array<char> font_paths_{nullptr};
  Ref<_PDF_ALIGN_PROGRESS> align_job_;
  bool layout_reported_ = false;
  Mutex find_mutex_;  // the highlight, which search writes while pages are drawn
  Owned<_PDF_FINDER_BLOCK> find_block_;
  int find_page_ = -1;
  FindRect find_rect_;
  std::atomic<int> loaded_pages_{0};
};

}  // namespace zq
