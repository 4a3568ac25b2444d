// Drawing a slide as a page image: a page drawer paints the white page and hands over to a slide
// drawer, which draws the background, the master chain's shapes (a master before the slides and
// layouts that follow it) and then the slide's own shapes, one shape a step.
#pragma once

#include "drawing/model/draw_object.h"
#include "drawing/paint/draw_steps.h"
#include "framework/jobs/draw_progress.h"
#include "present/model/slide.h"

namespace zq {

class PptDeck;

/// The drawing job of one presentation page image.
class _PPT_DRAW_PROGRESS final : public _DRAW_PROGRESS {
 public:
  static Ref<_PPT_DRAW_PROGRESS> New(void* app, _DC* dc, PptDeck* viewer, int* err);
  void Construct(_DC* dc, PptDeck* viewer, int* err);
  void destruct() override;
  void DoStart(int* err) override;
  /// Also true when the page finished reading while it was drawn.
  bool IsReDrawable() override;
  void SetRedraw() { redraw_ = true; }

 private:
  PptDeck* ppt_viewer_ = nullptr;
  Ref<_IndexColor> colours_;
  bool redraw_ = false;
};

/// Draws the pages of a range, each through a slide drawer, and gives the page being drawn the
/// hit areas of the links its shapes and texts show.
class _P_Page_Drawer final : public _SHAPE_PAGE_Hcy {
 public:
  static Owned<_P_Page_Drawer> New(void* app, PptDeck* viewer, _PPT_DRAW_PROGRESS* job, int first, int last,
                                   int* err);
  void Construct(PptDeck* viewer, _PPT_DRAW_PROGRESS* job, int first, int last, int* err);
  _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override;
  void AddShapeLink(_MS_Hyperlink* link, int left, int top, int right, int bottom, int* err) override;
  _PPT_SLIDE* Page() const { return page_; }

 private:
  enum State { kStart = 0, kDone = 4, kFailed = -1 };
  _DRAW_Hcy* Finish();
  void PaintPage(_DC* dc, int* err);

  PptDeck* viewer_ = nullptr;
  _PPT_DRAW_PROGRESS* job_ = nullptr;
  _PPT_SLIDE* page_ = nullptr;
  int state_ = kStart;
  int next_ = 1;
  int last_ = 1;
  int clip_id_ = -1;
  uint8_t was_complete_ = 0;
};

/// Draws one slide, layout or master into the box of the page that started the chain.
class _P_Slide_Drawer final : public _DRAW_Hcy {
 public:
  static constexpr uint32_t kClassType = 0xA8D3E5C7u;
  /// Slide flags: follow the master's objects, scheme and background.
  static constexpr uint32_t kFollowObjects = 0x1;
  static constexpr uint32_t kFollowScheme = 0x2;
  static constexpr uint32_t kFollowBackground = 0x4;

  static Owned<_P_Slide_Drawer> New(void* app, PptDeck* viewer, _PPT_SLIDE* slide, int* err);
  void Construct(PptDeck* viewer, _PPT_SLIDE* slide, int* err);
  void destruct() override;
  int ClassType() override { return static_cast<int>(kClassType); }
  _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override;
  _PPT_SLIDE* Slide() const { return slide_; }

  /// The slide whose scheme a slide uses, after the masters it follows for it.
  static _PPT_SLIDE* SchemeSlide(PptDeck* viewer, _PPT_SLIDE* slide);
  /// The slide whose background a slide shows, after the masters it follows for it.
  static _PPT_SLIDE* BackgroundSlide(PptDeck* viewer, _PPT_SLIDE* slide);

 private:
  enum State { kBackground = 0, kMaster = 1, kScheme = 2, kShapes = 3, kFailed = -1 };
  _DRAW_Hcy* Finish();
  _DRAW_Hcy* Step(Owned<_DRAW_Hcy> child, int* err);
  _DRAW_Hcy* DrawBackground(_DC* dc, int* err);
  _DRAW_Hcy* DrawMaster(int* err);
  /// Whether `slide` is drawn already by this drawer or one it was started from.
  bool InChain(const _PPT_SLIDE* slide);
  void SetColorScheme(_DC* dc);
  /// The date, footer and slide-number placeholders of the slide's master, laid out again with
  /// the slide's own texts and number.
  void DrawHeaderFooter(_DC* dc, int* err);
  void DrawPlaceholder(_DC* dc, _PPT_DRAW_STYLE* placeholder, _PPT_HdFooters* settings, int* err);

  /// What shapes filled with the slide's background show: the fill of the background copy.
  class BackgroundFill final : public _BACKGROUND_FILL {
   public:
    void SetFillPalette(_DC* dc, _VIEWER* viewer, int kind, int* err) override;
    _FILL_STYLE* fill = nullptr;  // the background copy's
  };

  PptDeck* viewer_ = nullptr;
  _PPT_SLIDE* slide_ = nullptr;
  int state_ = kBackground;
  int next_shape_ = 0;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  Ref<_DRAW_BASE> background_;
  BackgroundFill background_fill_;
  Ref<_DC> background_dc_;  // the device that shows `background_fill_` until this drawer ends
};

}  // namespace zq
