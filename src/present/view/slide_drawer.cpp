/*
 * Draws slides in small steps, as a tree of nodes whose DoDraw returns the node to call next:
 * itself, a new child, or its parent when it is done. The job prepares the device and sets a page
 * drawer as the root, which paints the paper, clips to the page and hands over to a slide drawer.
 * That one goes through background, master, header and footer, and shapes, with the master drawn
 * by a slide drawer of its own below it. The colour table on the device is shared by them all, so
 * the order of these stages decides which colours are used.
 */
#include "present/view/slide_drawer.h"

#include "base/numbers/saturate.h"
#include "drawing/paint/draw_steps.h"
#include "graphics/colour/index_color.h"
#include "graphics/device/dc.h"
#include "graphics/geometry/path.h"
#include "present/view/ppt_viewer.h"
#include "present/view/txbox_layout.h"

namespace zq {

namespace {
constexpr int kWhite = 0xFFFFFF;
constexpr int kRectangleShape = 1;  // the background fills the slide's box
}  // namespace

// The job.

Ref<_PPT_DRAW_PROGRESS> _PPT_DRAW_PROGRESS::New(void* app, _DC* dc, PptDeck* viewer, int* err) {
  return Make<_PPT_DRAW_PROGRESS>(app, err, dc, viewer);
}

void _PPT_DRAW_PROGRESS::Construct(_DC* dc, PptDeck* viewer, int* err) {
  _DRAW_PROGRESS::Construct(viewer->Viewer(), dc, err);
  ppt_viewer_ = viewer;
}

void _PPT_DRAW_PROGRESS::destruct() {
  ppt_viewer_ = nullptr;
  colours_.reset();
  _DRAW_PROGRESS::destruct();
}

// Besides the base's reasons, a page whose reading ended while it was being drawn asks for another
// drawing through SetRedraw.
bool _PPT_DRAW_PROGRESS::IsReDrawable() { return redraw_ || _DRAW_PROGRESS::IsReDrawable(); }

void _PPT_DRAW_PROGRESS::DoStart(int* err) {
  DoEnd();
  if (rotated) {
    StartPortrait(err);
    if (*err) return;
  }
  // Cleared before the new run, during which the page drawer may set it again.
  redraw_ = false;
  _DRAW_PROGRESS::DoStart(err);
  if (*err) return;
  // A job from DeckDrawProgress was constructed without a device, so the device is asked for only
  // after the base has started.
  _DC* dc = DeviceDC();
  if (!dc || !ppt_viewer_) return Fail(err, ERR_FAILED);
  // Each drawing resolves scheme colours through a table of its own, set per slide.
  colours_ = ppt_viewer_->NewColourTable(err);
  if (*err) return;
  dc->setIndexColor(colours_.get(), 1);
  ApplyZoomAndOrigin(dc, err);
  if (*err) return;
  ApplyClip(dc, err);
  if (*err) return;
  // A page number of 0 or below draws page 1. The -1 stands for no range, so just this one page is
  // drawn.
  Owned<_P_Page_Drawer> root = _P_Page_Drawer::New(app(), ppt_viewer_, this, page > 0 ? page : 1, -1, err);
  if (*err) return;
  SetRoot(root.release());
}

// The page drawer.

Owned<_P_Page_Drawer> _P_Page_Drawer::New(void* app, PptDeck* viewer, _PPT_DRAW_PROGRESS* job, int first,
                                          int last, int* err) {
  return Make<_P_Page_Drawer>(app, err, viewer, job, first, last);
}

void _P_Page_Drawer::Construct(PptDeck* viewer, _PPT_DRAW_PROGRESS* job, int first, int last, int* err) {
  *err = ERR_OK;
  viewer_ = viewer;
  job_ = job;
  next_ = first;
  // With first 3 and last -1 only page 3 is drawn; with last 5, pages 3 to 5 follow one another.
  last_ = last == -1 ? first : last;
}

_DRAW_Hcy* _P_Page_Drawer::Finish() {
  // The parent is read first, because Release may free this node.
  _DRAW_Hcy* parent = Parent();
  Release();
  return parent;
}

// Runs at least twice for a page: the first call paints the paper and returns the slide drawer,
// and the call after that one has finished drops the clip and either goes on to the next page or
// ends. A page number the viewer does not have ends the drawing early.
_DRAW_Hcy* _P_Page_Drawer::DoDraw(_DC* dc, int* counter, int* err) {
  *err = ERR_OK;
  if (state_ == kDone) {
    // A page that finished reading while it was drawn is drawn again.
    if (!was_complete_ && page_ && page_->read_complete && job_) job_->SetRedraw();
    if (clip_id_ != -1) dc->ReleaseClip(clip_id_);
    clip_id_ = -1;
    if (next_ > last_) return Finish();
    state_ = kStart;
  }
  if (state_ != kStart) return this;
  page_ = static_cast<_PPT_SLIDE*>(viewer_->Viewer()->GetPage(next_));
  if (!page_) return Finish();
  // Noted before anything is drawn, so that the kDone step can tell whether reading finished in
  // between.
  was_complete_ = page_->read_complete;
  dc->page_number = page_->page_number;
  ++next_;
  // Set ahead of the painting, so that the next call cleans up and moves on whichever way this one
  // returns without a failed state.
  state_ = kDone;
  PaintPage(dc, err);
  if (*err) return this;
  ++*counter;
  // Nothing of the page is visible, so no slide drawer is made; the next call goes straight to the
  // end of this page.
  if (!dc->TestClip(page_->left, page_->top, page_->width, page_->height)) return this;
  clip_id_ = dc->InsertClip(page_->left, page_->top, page_->width, page_->height, err);
  if (*err) {
    state_ = kFailed;
    return this;
  }
  Owned<_P_Slide_Drawer> slide = _P_Slide_Drawer::New(app(), viewer_, page_, err);
  if (*err) {
    state_ = kFailed;
    return this;
  }
  slide->SetParent(this);
  return slide.release();
}

// The areas are stored in the slide and so outlast this drawer. PptDeck::AddLinkArea calls this
// with the drawing mutex held.
void _P_Page_Drawer::AddShapeLink(_MS_Hyperlink* link, int left, int top, int right, int bottom, int* err) {
  *err = ERR_OK;
  if (page_) page_->AddLinkArea(link, HitRect{left, top, right, bottom}, err);
}

void _P_Page_Drawer::PaintPage(_DC* dc, int* err) {
  Ref<_PATH> path = _PATH::New(app(), 8, err);
  if (*err) return;
  const int l = page_->left, t = page_->top;
  // Added in 64 bits and clamped, so that a huge page size cannot wrap round to a negative edge.
  const int r = ClampToInt(int64_t{l} + page_->width), b = ClampToInt(int64_t{t} + page_->height);
  path->MoveTo(l, t, err);
  if (!*err) path->LineTo(r, t, err);
  if (!*err) path->LineTo(r, b, err);
  if (!*err) path->LineTo(l, b, err);
  if (!*err) path->Close(err);
  // Whatever went wrong while building the path is reported as a shortage of memory.
  if (*err) return Fail(err, ERR_NO_MEMORY);
  dc->SetSolidPalette(kWhite, 0);
  dc->CleanPage(path.get(), 0, 0, err);
  if (*err) return;
  // The edges go in as left, right, top, bottom, not in the usual rectangle order.
  Draw_PageLayout(app(), dc, l, r, t, b, err);
}

// The slide drawer.

void _P_Slide_Drawer::BackgroundFill::SetFillPalette(_DC* dc, _VIEWER* viewer, int, int* err) {
  *err = ERR_OK;
  if (fill) fill->SetFillPalette(dc, viewer, kRectangleShape, err, nullptr);
}

Owned<_P_Slide_Drawer> _P_Slide_Drawer::New(void* app, PptDeck* viewer, _PPT_SLIDE* slide, int* err) {
  return Make<_P_Slide_Drawer>(app, err, viewer, slide);
}

void _P_Slide_Drawer::Construct(PptDeck* viewer, _PPT_SLIDE* slide, int* err) {
  *err = ERR_OK;
  viewer_ = viewer;
  slide_ = slide;
  // The slide's own place; DrawMaster overwrites these four values for a master, which is drawn
  // where its slide lies.
  x_ = slide->left;
  y_ = slide->top;
  width_ = slide->width;
  height_ = slide->height;
}

void _P_Slide_Drawer::destruct() {
  // The device holds a pointer to `background_fill_`, a member of this drawer, whose fill belongs
  // to the background copy. It has to be taken off the device before either goes away.
  if (background_dc_) background_dc_->SetBackgroundFillStyle(nullptr, 0, 0, 0, 0);
  background_dc_.reset();
  if (background_) {
    // The copy is freed under the same mutex it was made under.
    Lock hold(viewer_->Viewer()->DrawingMutex());
    background_.reset();
  }
  _DRAW_Hcy::destruct();
}

_DRAW_Hcy* _P_Slide_Drawer::Finish() {
  _DRAW_Hcy* parent = Parent();
  Release();
  return parent;
}

// Gives a child its parent, so that its end leads back here, and passes ownership to the caller
// with the returned pointer. No child means that this drawer simply goes on.
_DRAW_Hcy* _P_Slide_Drawer::Step(Owned<_DRAW_Hcy> child, int* err) {
  if (*err) {
    state_ = kFailed;
    return this;
  }
  if (!child) return this;
  child->SetParent(this);
  return child.release();
}

// The state moves on before a stage starts, so a call that comes back from a child resumes with
// the stage after it. A stage that returns this drawer without an error had no child to draw, and
// the next one follows in the same call.
_DRAW_Hcy* _P_Slide_Drawer::DoDraw(_DC* dc, int* counter, int* err) {
  *err = ERR_OK;
  switch (state_) {
    case kBackground:
      state_ = kMaster;
      // A drawer for a master skips this, since the page's drawer has already picked the
      // background from the slide or its masters.
      if (slide_->Type() == _PPT_SLIDE::kPage) {
        _DRAW_Hcy* next = DrawBackground(dc, err);
        if (next != this || *err) return next;
      }
      [[fallthrough]];
    case kMaster: {
      state_ = kScheme;
      _DRAW_Hcy* next = DrawMaster(err);
      if (next != this || *err) return next;
      [[fallthrough]];
    }
    case kScheme:
      // The master's date, footer and number are drawn in the master's colours, which its
      // drawer left installed; the slide's own shapes then take the slide's.
      DrawHeaderFooter(dc, err);
      if (*err) {
        state_ = kFailed;
        return this;
      }
      state_ = kShapes;
      SetColorScheme(dc);
      // Drawers of masters pass here too, but only the page itself sets the current master.
      if (slide_->Type() == _PPT_SLIDE::kPage)
        viewer_->SetCurrentMaster(viewer_->FindMaster(slide_->master_id));
      [[fallthrough]];
    case kShapes:
      while (next_shape_ < slide_->Shapes().Count()) {
        // The index advances before the shape is drawn, so the call after the child has finished
        // takes the next shape.
        _PPT_DRAW_ITEM* item = slide_->Shapes().At(next_shape_++);
        if (item->Type() != _PPT_DRAW_ITEM::kShape || !item->Object() ||
            item->Object()->IsEmptyDrawing(viewer_->Viewer())) {
          continue;
        }
        ++*counter;
        return Step(_DRAW_ITEM_Hcy::New(app(), viewer_->Viewer(), item->Object(), x_ + item->left,
                                        y_ + item->top, err),
                    err);
      }
      return Finish();
    default:
      return this;
  }
}

// Finds whose colours a slide shows: a slide that follows its master passes the question up the
// chain. If the slide follows A, and A follows B, which has its own scheme, the answer is B.
// Without any master found it is the slide itself.
_PPT_SLIDE* _P_Slide_Drawer::SchemeSlide(PptDeck* viewer, _PPT_SLIDE* slide) {
  _PPT_SLIDE* reached = slide;
  if (!(slide->slide_flags & kFollowScheme)) return reached;
  viewer->WalkMasters(slide->master_id, [&reached](_PPT_SLIDE* m) {
    reached = m;
    return !(m->slide_flags & kFollowScheme);
  });
  return reached;
}

// Works like SchemeSlide but on a flag of its own, so background and colours may come from
// different slides.
_PPT_SLIDE* _P_Slide_Drawer::BackgroundSlide(PptDeck* viewer, _PPT_SLIDE* slide) {
  _PPT_SLIDE* reached = slide;
  if (!(slide->slide_flags & kFollowBackground)) return reached;
  viewer->WalkMasters(slide->master_id, [&reached](_PPT_SLIDE* m) {
    reached = m;
    return !(m->slide_flags & kFollowBackground);
  });
  return reached;
}

void _P_Slide_Drawer::SetColorScheme(_DC* dc) {
  _IndexColor* table = dc->IndexColorTable();
  if (!table) return;
  viewer_->InstallScheme(table, SchemeSlide(viewer_, slide_));
}

_DRAW_Hcy* _P_Slide_Drawer::DrawBackground(_DC* dc, int* err) {
  // Removes a background fill that an earlier slide may have left on the device.
  dc->SetBackgroundFillStyle(nullptr, 0, 0, 0, 0);
  _PPT_DRAW_ITEM* item = BackgroundSlide(viewer_, slide_)->Background();
  if (!item || !item->Object()) return this;  // white page
  {
    // The background shape is shared by every slide that shows it: each drawing sizes a copy.
    Lock hold(viewer_->Viewer()->DrawingMutex());
    background_ = item->Object()->Clone(err);
    if (*err) {
      *err = ERR_OK;  // a background that cannot be copied is not drawn
      return this;
    }
    // Sized from (0, 0), because the slide's position is added when the copy is drawn at x_, y_.
    background_->MapRectBound(viewer_->Viewer(), nullptr, 0, 0, width_, height_, err, 0);
  }
  if (*err) return this;
  // The background needs the slide's colours now; the master's drawer replaces them afterwards, so
  // the kScheme stage installs them again.
  SetColorScheme(dc);
  // Shapes filled with the background show this copy's fill over the whole slide.
  if (background_->Drawtype() == DRAW_TYPE_ITEM) {
    if (_FILL_STYLE* fill = static_cast<_DRAW_ITEM*>(background_.get())->FillStyle()) {
      background_fill_.fill = fill;
      background_dc_ = Ref<_DC>(dc);
      dc->SetBackgroundFillStyle(&background_fill_, x_, y_, width_, height_);
    }
  }
  // Tested after the fill is registered: a background with nothing to draw itself can still supply
  // the fill for other shapes.
  if (background_->IsEmptyDrawing(viewer_->Viewer())) return this;
  return Step(_DRAW_ITEM_Hcy::New(app(), viewer_->Viewer(), background_.get(), x_, y_, err), err);
}

void _P_Slide_Drawer::DrawHeaderFooter(_DC* dc, int* err) {
  *err = ERR_OK;
  if (slide_->Type() != _PPT_SLIDE::kPage || !(slide_->slide_flags & kFollowObjects)) return;
  if (!viewer_->DrawsMasterFooters()) return;
  if (viewer_->IsHideTitleSlide(slide_->page_number)) return;
  _PPT_HdFooters* settings = slide_->HeaderFooter(viewer_->SlideHeaders());
  _PPT_SLIDE* master = viewer_->FindMaster(slide_->master_id);
  if (!settings || !master) return;
  // Pairs the settings bit that turns a part on with the placement under which the master keeps
  // its placeholder. The parts are drawn in this order, and one the master lacks is skipped.
  constexpr struct {
    uint32_t flag;
    int placement;
  } kParts[] = {{_PPT_HdFooters::kDate, 7}, {_PPT_HdFooters::kFooter, 9}, {_PPT_HdFooters::kSlideNumber, 8}};
  for (const auto& part : kParts) {
    if (!(settings->flags & part.flag)) continue;
    _PPT_DRAW_STYLE* placeholder = master->FindMasterDrawStyle(part.placement);
    if (placeholder) DrawPlaceholder(dc, placeholder, settings, err);
    if (*err) return;
  }
}

void _P_Slide_Drawer::DrawPlaceholder(_DC* dc, _PPT_DRAW_STYLE* placeholder, _PPT_HdFooters* settings,
                                      int* err) {
  _DRAW_BASE* object = placeholder->Object();
  if (!object || object->Drawtype() != DRAW_TYPE_ITEM) return;
  auto* item = static_cast<_DRAW_ITEM*>(object);
  Lock hold(viewer_->PlaceholderMutex());
  _PPT_TxBx* box = placeholder->Txbox();
  // The client text box is the text: a placeholder whose text style names no text id of its own
  // still shows it, with this slide's date, footer and number.
  if (box && box->Length() > 0) {
    // The box may still hold the layout made for another slide, so this comes before it is laid
    // out again.
    if (box->TextProp()) box->TextProp()->ResetAlign();
    PptFieldTexts fields;
    fields.date_type = settings->DateType();
    fields.format_id = settings->format_id;
    fields.date_text = settings->Text(_PPT_HdFooters::kDateText);
    fields.footer_text = settings->Text(_PPT_HdFooters::kFooterText);
    // The text sizes are in ten-thousandths of the shape: a width of 6000 with text_width 9000
    // gives 5400.
    const int w = ClampToInt(int64_t{item->width} * item->text_width / 10000);
    const int h = ClampToInt(int64_t{item->height} * item->text_height / 10000);
    // Measured with this drawing's own engine: the reader may be laying text out meanwhile.
    PptTxboxAlign(viewer_, item, item->TextStyle(), w, h, &fields, slide_->page_number, err, dc);
    if (*err) return;
  }
  Owned<_DRAW_Hcy> step = _DRAW_ITEM_Hcy::New(app(), viewer_->Viewer(), object, x_ + placeholder->left,
                                              y_ + placeholder->top, err);
  if (*err) return;
  // The step runs to its end here: the shared text box is laid out for this slide only while
  // the lock is held. It hangs below this drawer, so that the links it draws find the page
  // that keeps their hit areas; it is done once it hands control back.
  _DRAW_Hcy* root = step.release();
  root->SetParent(this);
  int counter = 0;
  // Steps the nodes until control comes back to this drawer. ERR_CONTINUE normally means a pause
  // until a later turn; here it is cleared and the loop goes on, because the lock cannot be held
  // across turns.
  for (_DRAW_Hcy* node = root; node && node != this && !*err;) {
    node = node->DoDraw(dc, &counter, err);
    if (*err == ERR_CONTINUE) *err = ERR_OK;
    // A failed step frees what is left of it, up to this drawer.
    while (*err && node && node != this) {
      _DRAW_Hcy* parent = node->Parent();
      node->Release();
      node = parent;
    }
  }
}

// Walks up through the slide drawers above, this one included, and stops at the page drawer. If
// master A names B and B names A, the drawer for B finds A here and does not draw it again. A
// chain that reaches kMaxMasterChain drawers also answers true, which limits the depth.
bool _P_Slide_Drawer::InChain(const _PPT_SLIDE* slide) {
  int depth = 0;
  for (_DRAW_Hcy* node = this; node && node->ClassType() == static_cast<int>(kClassType);
       node = node->Parent()) {
    if (static_cast<_P_Slide_Drawer*>(node)->slide_ == slide || ++depth >= kMaxMasterChain) return true;
  }
  return false;
}

_DRAW_Hcy* _P_Slide_Drawer::DrawMaster(int* err) {
  if (!(slide_->slide_flags & kFollowObjects)) return this;
  _PPT_SLIDE* master = viewer_->FindMaster(slide_->master_id);
  // A master that names itself, or a ring of masters, is drawn once.
  if (!master || InChain(master)) return this;
  Owned<_P_Slide_Drawer> drawer = _P_Slide_Drawer::New(app(), viewer_, master, err);
  if (*err) {
    state_ = kFailed;
    return this;
  }
  // The master takes the slide's place and size instead of its own, so its shapes line up with the
  // slide's.
  drawer->x_ = x_;
  drawer->y_ = y_;
  drawer->width_ = width_;
  drawer->height_ = height_;
  return Step(Owned<_DRAW_Hcy>(drawer.release()), err);
}

}  // namespace zq
