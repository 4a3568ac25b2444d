// `WWordView`: the Word side of a viewer. The .doc and the .docx viewer each hold one; it owns
// the Word document model, runs the incremental layout job in the loading thread's slices, lays
// out and draws text boxes, makes the drawing and find jobs, and keeps the document's settings
// that layout and drawing read (default tab, document grid, display mode). Code shared by the
// family reaches it through `_VIEWER::WordView()`, whatever the viewer's own base.
//
// What the two formats do differently is asked of the document's source (`_W_SOURCE`) or of the
// viewer's own virtuals (colour tables, rotated shapes); nothing here knows the format.
#pragma once

#include <cstdint>

#include "drawing/viewer/ms_viewer.h"
#include "word/model/document.h"
#include "word/pages/align_job.h"
#include "word/pages/content_page.h"
#include "word/pages/line_frame.h"
#include "word/search/word_find.h"
#include "word/viewer/linked_chain.h"
#include "word/viewer/viewer_measure.h"

namespace zq {

class WWordView final : public _BASE_CLASS, public WLineBuilderMaker, public WFindHost {
 public:
  /// The Word side of `viewer` (which owns it and outlives it) over a new document whose reader
  /// is `source` (borrowed; it outlives the viewer). Null with status 4 when memory fails.
  static Owned<WWordView> New(void* app, _MS_VIEWER* viewer, _W_SOURCE* source, int* err) {
    return Make<WWordView>(app, err, viewer, source);
  }
  void Construct(_MS_VIEWER* viewer, _W_SOURCE* source, int* err);
  /// Stops the layout job while the viewer is still whole (the job reports to it as it ends).
  void StopJobs();
  void destruct() override;

  _W_DOCUMENT* Document() const { return document_.get(); }
  _MS_VIEWER* Viewer() const { return viewer_; }

  // ---- Layout ------------------------------------------------------------------------------
  /// Creates and starts the layout job once; later calls do nothing.
  void AlignStart(int* err);
  /// One slice of layout, then one step of a running search.
  void DoProgress(int* err);
  void StopAligning(int* err);
  bool IsAligning() const { return align_job_ && align_job_->IsDoing(); }
  _W_ALIGN_PROGRESS* AlignJob() const { return align_job_.get(); }
  /// Layout ended (`done` adds to the flag); the framework hears of it once nothing waits.
  void SetAlignFinish(bool done);
  bool IsAlignFinished() const { return align_finished_; }

  /// Line builders for the layout job: the family's, measuring in the viewer's font engine, or
  /// an installed maker's.
  Owned<WLineBuilder> NewLineBuilder(int* err) override;
  void SetLineBuilderMaker(WLineBuilderMaker* maker) { line_maker_ = maker; }
  WTextMeasure* Measure() { return &measure_; }

  // ---- Pages -------------------------------------------------------------------------------
  /// Two pages, or one once layout is done.
  bool IsDrawablePage() const;
  /// The text of the first line of `page` that has any, into `buffer` (room for `size` units,
  /// terminated); 1 when something was captured.
  int CapturePageFirstLine(int page, uint16_t* buffer, int size, int* err);

  // ---- Drawing objects ---------------------------------------------------------------------
  /// The page background shape is kept apart (its pictures are queued with the reader); any
  /// other object is registered once by its id.
  void AddDrawObject(_DRAW_BASE* object, int* err);
  _DRAW_BASE* BackgroundObject() const { return background_.get(); }
  void SetBackgroundShow(char on);
  bool IsBackgroundShown() const { return show_background_; }

  // ---- Pictures ----------------------------------------------------------------------------
  /// Keeps `picture`, so that dropping the document's images drops its decoded image too.
  void AddPicture(_W_PICTURE* picture, int* err);
  /// Every picture kept drops its job and decoded image, and the list is emptied: the viewer's
  /// images are being dropped to give memory back.
  void DeleteAllImage();

  // ---- Text boxes --------------------------------------------------------------------------
  /// Lays the text box of shape `id` out at once: paragraphs first..last of the text-box story
  /// at the inner width (document units), registered for drawing (an older layout of the same
  /// box is replaced). Answers the text's height, for shapes that grow to fit their text. A box
  /// whose `style` turns its text vertical runs its lines down the inner `height` instead, and
  /// the answer is the width they take.
  int LayoutTextBox(int id, _W_BASE_PARA* first, _W_BASE_PARA* last, int width, int height,
                    _TEXT_STYLE* style, int* err);
  using LinkedBox = WLinkedBox;
  /// Queues a chain of linked boxes that share the text first..last: it is laid out a few
  /// paragraphs per loading step, after the main layout's (`AdvanceLinkedChains`), then cut
  /// between lines into the boxes. Lines are laid out at the first box's width, or, when its
  /// style turns the text vertical, down its height, each box then taking what fits in its width.
  /// With `more`, the reader has not read all of the chain's boxes yet: it adds them as it meets
  /// them (`AddLinkedTextBox`) and closes the chain (`CloseLinkedTextBoxes`) when it knows the
  /// last; the chain waits for them, at the latest until the main layout has ended.
  void LayoutLinkedTextBoxes(const LinkedBox* boxes, int count, _W_BASE_PARA* first, _W_BASE_PARA* last,
                             int* err, bool more = false);
  void AddLinkedTextBox(int head_id, const LinkedBox& box, int* err);
  void CloseLinkedTextBoxes(int head_id);
  /// Marks drawable every box of `boxes` that has been laid out since the page skipped it, so
  /// that a page recorded after its boxes were laid out is still reported updated.
  void UpdateUndrawnTextBoxes(_UN_DRAW_ID_LIST* boxes) const;
  /// One step of the first queued chain that can go on; a finished chain leaves the queue.
  void AdvanceLinkedChains(int* err);
  bool HasLinkedChains() const { return !chains_.Empty(); }
  /// No text box waits for its job or its chain: none of them can change a page any more.
  bool TextBoxesSettled() const;
  /// The main layout job has ended (or never began): no more text or boxes come.
  bool MainLayoutEnded() const;
  /// Draws a laid-out text box into the shape's box; a box not laid out yet is recorded on the
  /// device as undrawn, so that the page is drawn again once it is.
  void DrawTxtbox(_DRAW_Hcy* node, _DC* dc, _TEXT_STYLE* style, _DRAW_ITEM* item, int x, int y, int w, int h,
                  int* err);

  // ---- Views -------------------------------------------------------------------------------
  /// Print view is the default and all that the host shows. With it off, drawing and search use
  /// the continuous page, once one is installed. Both setters take the document lock and start
  /// the view's drawing again; neither may be called under that lock.
  void SetPrintView(bool on);
  void SetContentPage(Owned<_W_Page> page);
  /// Print view unless a continuous page is shown: drawing, search and the shapes agree on it.
  bool IsPrintView() const { return ContinuousPage() == nullptr; }
  /// The continuous page while print view is off; null in print view.
  _W_Page* ContinuousPage() const { return print_view_ ? nullptr : content_page_.get(); }

  // ---- Drawing and search ------------------------------------------------------------------
  /// The page-drawing job for `dc`, kept as the view's drawer.
  void CreatDrawer(_DC* dc, int* err);
  Ref<_DRAW_PROGRESS> Create_DrawProgress(int* err);
  /// The find job over the laid-out text, kept as the viewer's find job.
  void CreateFindProgress(int* err);
  static bool SupportFindFlag(int flag);
  void CleanFindBlock() override;
  /// Search starts at the first (last) paragraph of the page shown; in the continuous view, of
  /// the band that the search's start value names.
  _W_BASE_PARA* StartPara(bool backward) override;
  void OnMatch(const WFindMatch& match) override;
  /// The page and box (document units, page coordinates) of the last match; page -1 none. In
  /// the continuous view the page is 1 and `FindBand` the band that shows the match.
  int FindPage() const { return find_page_; }
  const int* FindBox() const { return find_box_; }
  int FindBand() const { return find_band_; }

  // ---- Settings of the document -----------------------------------------------------------
  /// Default tab stop in document units; 40 or less becomes 41.
  void SetDefaultTab(int width);
  int DefaultTab() const { return default_tab_; }
  /// The section's document grid (document units; type 1-3 snaps lines).
  void SetGridRule(int charSpace, int linePitch, int type) override {
    grid_char_space_ = charSpace;
    grid_line_pitch_ = linePitch;
    grid_type_ = type;
    measure_.grid.pitch = linePitch;
    measure_.grid.type = type;
  }
  /// Whether lines snap to the nearest pitch rather than the next one up (see `WDocGrid`).
  void SetGridRoundNear(bool on) { measure_.grid.round_near = on; }
  int GridCharSpace() const { return grid_char_space_; }
  int GridLinePitch() const { return grid_line_pitch_; }
  int GridType() const { return grid_type_; }
  void SetDisplayMode(int mode) { display_mode_ = mode; }
  int DisplayMode() const { return display_mode_; }
  void SetDisplayWidth(int width) { display_width_ = width; }
  int DisplayWidth() const { return display_width_; }

 private:
  static constexpr int kMinTab = 41;
  /// Device pixels kept beside a search match scrolled into view.
  static constexpr int kFindScrollMargin = 10;
  void AlignStep(int* err);
  /// The queued chain with head box `head_id` that still takes boxes; none when there is none.
  WLinkedChain* OpenChain(int head_id) const;

  _MS_VIEWER* viewer_ = nullptr;  // borrowed: the viewer owns this object
  Owned<_W_DOCUMENT> document_;
  Ref<_W_ALIGN_PROGRESS> align_job_;
  Array<Owned<WLinkedChain>> chains_;        // linked text boxes still to lay out, in reading order
  WLineBuilderMaker* line_maker_ = nullptr;  // borrowed
  WViewerMeasure measure_;
  bool align_finished_ = false;
  bool first_finish_done_ = false;
  int default_tab_ = 333;
  int grid_char_space_ = 0;
  int grid_line_pitch_ = 0;
  int grid_type_ = 0;
  int display_mode_ = 0;
  int display_width_ = 0;
  Ref<_DRAW_BASE> background_;
  Array<Ref<_W_PICTURE>> pictures_;  // under the viewer's drawing mutex
  bool show_background_ = false;
  int find_page_ = -1;
  int find_band_ = 0;  // where the continuous view's next placing starts
  bool print_view_ = true;
  Owned<_W_Page> content_page_;
  int find_box_[4] = {-1, -1, -1, -1};
};

}  // namespace zq
