#include "word/viewer/word_view.h"

#include <algorithm>
#include <iterator>

#include "drawing/model/draw_object.h"
#include "drawing/style/text_style.h"
#include "framework/reader/doc_reader.h"
#include "graphics/device/dc.h"
#include "word/draw/drawers.h"
#include "word/pages/block_layout.h"
#include "word/pages/flow_lines.h"
#include "word/pages/text_box_frame.h"
#include "word/search/match_place.h"

namespace zq {
namespace {

/// The viewer's pages as the search places its matches on them; index 0 is page 1.
class ViewerPages final : public WPageList {
 public:
  explicit ViewerPages(_VIEWER* viewer) : viewer_(viewer) {}
  int PageCount() const override { return viewer_->PageCount(); }
  const _W_PAGE* Page(int index) const override {
    return static_cast<const _W_PAGE*>(viewer_->GetPage(index + 1));
  }
  bool RightToLeft() const override { return viewer_->right_to_left.load(); }

 private:
  _VIEWER* viewer_;
};

}  // namespace

void WWordView::Construct(_MS_VIEWER* viewer, _W_SOURCE* source, int* err) {
  viewer_ = viewer;
  chains_.SetApp(app());
  document_ = _W_DOCUMENT::New(app(), source, err);
  if (*err) return;
  measure_.Bind(viewer_, document_.get(), err);
}

void WWordView::StopJobs() {
  if (align_job_) align_job_->Stop();
  align_job_.reset();
  chains_.Clear();
}

void WWordView::destruct() {
  StopJobs();
  measure_.Unbind();
  document_.reset();
}

void WWordView::AlignStart(int* err) {
  *err = ERR_OK;
  if (align_job_) return;
  align_job_ = _W_ALIGN_PROGRESS::New(app(), viewer_, document_.get(), this, err);
  if (*err) {
    align_job_.reset();
    return;
  }
  align_job_->Start();
}

void WWordView::DoProgress(int* err) {
  AlignStep(err);
  if (*err) return;
  // Search steps in the loading turns, under the document's lock like layout, so that the hit
  // it records never changes while a page is drawn.
  int find = ERR_OK;
  viewer_->FindProgress(&find);
}

void WWordView::AlignStep(int* err) {
  *err = ERR_OK;
  if (!align_job_) return;
  if (viewer_->IsLowMemory()) {
    align_job_->Stop();
    chains_.Clear();
    SetAlignFinish(true);
    return;
  }
  if (align_job_->IsDoing()) align_job_->Progress(err);
  // Linked text boxes go on after the main layout's step; layout ends when both have.
  int chain_err = ERR_OK;
  AdvanceLinkedChains(&chain_err);
  if (!*err) *err = chain_err;
  // A queued text box may still begin a chain: layout has ended once it has been laid out.
  const bool main_done = MainLayoutEnded();
  if (main_done && !TextBoxesSettled()) return;
  if (main_done) {
    SetAlignFinish(true);
    if (!first_finish_done_) {
      first_finish_done_ = true;
      viewer_->CalcCurPageSize();
      viewer_->DrawProgressStart(nullptr);
    }
  }
}

void WWordView::StopAligning(int* err) {
  *err = ERR_OK;
  if (!align_job_) return;
  align_job_->Stop();
  chains_.Clear();
  SetAlignFinish(true);
}

void WWordView::SetAlignFinish(bool done) {
  if (done) align_finished_ = true;
  if (align_finished_ && !viewer_->IsAlignDone()) viewer_->SetAlignDone();
}

Owned<WLineBuilder> WWordView::NewLineBuilder(int* err) {
  if (line_maker_) return line_maker_->NewLineBuilder(err);
  return WFlowLines::New(app(), document_.get(), &measure_, err);
}

bool WWordView::IsDrawablePage() const {
  const int pages = viewer_->PageCount();
  return pages >= 2 || (pages == 1 && viewer_->IsAlignDone());
}

namespace {

/// The character-width kind of a text box's text: its style's flow, horizontal without one.
int TextBoxFlow(_TEXT_STYLE* style) {
  return style && style->Type() == TEXT_STYLE_MS ? style->CharWidthAlgorismType() : 1;
}

/// How a text box's text runs: the drawing kind for its style's text flow, or false when no
/// drawer shows that flow.
bool TextBoxKind(_TEXT_STYLE* style, WTextKind* kind) {
  switch (TextBoxFlow(style)) {
    case 1:
      *kind = kTextHorizontal;
      return true;
    case 2:
      *kind = kTextVertical;
      return true;
    case 4:
    case 5:
      *kind = kTextCentred;
      return true;
    default:
      return false;
  }
}

/// A chain's box with what its style says of its lines.
WLinkedBox Described(const WLinkedBox& box) {
  WLinkedBox out = box;
  WTextKind kind = kTextHorizontal;
  out.width_kind = TextBoxFlow(box.style);
  out.vertical = TextBoxKind(box.style, &kind) && kind != kTextHorizontal;
  return out;
}

/// Measures a text box's lines with the width kind its drawer draws them with, for as long as
/// it lives, then gives the viewer's policy back.
class BoxWidthPolicy {
 public:
  BoxWidthPolicy(_VIEWER* viewer, int width_kind, int* err)
      : viewer_(viewer), saved_(viewer->CharWidthAlgorismType()) {
    viewer_->SetCharWidthAlgorism(width_kind, err);
    if (*err != ERR_NO_MEMORY) *err = ERR_OK;  // without the policy the builder measures with its own
  }
  ~BoxWidthPolicy() {
    int ignored = ERR_OK;
    viewer_->SetCharWidthAlgorism(saved_, &ignored);
  }
  BoxWidthPolicy(const BoxWidthPolicy&) = delete;
  BoxWidthPolicy& operator=(const BoxWidthPolicy&) = delete;

 private:
  _VIEWER* viewer_;
  int saved_;
};

}  // namespace

int WWordView::LayoutTextBox(int id, _W_BASE_PARA* first, _W_BASE_PARA* last, int width, int height,
                             _TEXT_STYLE* style, int* err) {
  *err = ERR_OK;
  if (!first) return 0;
  Owned<WLineBuilder> builder = NewLineBuilder(err);
  if (*err) return 0;
  int steps = 0;
  WBlockLayout block(builder.get(), document_.get(), 0, std::max(1, width), 0);
  WTextKind kind = kTextHorizontal;
  if (TextBoxKind(style, &kind) && kind != kTextHorizontal) block.SetVertical(std::max(1, height));
  int extent = 0;
  {
    const BoxWidthPolicy policy(viewer_, TextBoxFlow(style), err);
    if (*err) return 0;
    extent = block.Layout(first, last, &steps, err);
  }
  if (*err == ERR_CONTINUE) *err = ERR_OK;  // what is read so far is shown
  if (*err) return 0;
  if (!last) {
    last = first;
    while (last->Next()) last = last->Next();
  }
  Ref<_W_TXTBOX_INFO> info = _W_TXTBOX_INFO::New(app(), id, first, 0, last, WLaidOutHeight(last), err);
  if (*err) return 0;
  document_->AddTextBox(info.get());
  viewer_->SetTxtboxDrawable(id);
  return extent;
}

void WWordView::LayoutLinkedTextBoxes(const LinkedBox* boxes, int count, _W_BASE_PARA* first,
                                      _W_BASE_PARA* last, int* err, bool more) {
  *err = ERR_OK;
  if (!boxes || count <= 0 || !first) return;
  Array<WLinkedBox> described(app());
  for (int i = 0; i < count && !*err; ++i) described.Add(Described(boxes[i]), err);
  if (*err) return;
  Owned<WLineBuilder> builder = NewLineBuilder(err);
  if (*err) return;
  Owned<WLinkedChain> chain = WLinkedChain::New(app(), described.Data(), count, first, last,
                                                std::move(builder), document_.get(), err);
  if (*err) return;
  chain->SetOpen(more);
  chains_.Add(std::move(chain), err);
}

WLinkedChain* WWordView::OpenChain(int head_id) const {
  for (const Owned<WLinkedChain>& chain : chains_)
    if (chain->IsOpen() && chain->HeadId() == head_id) return chain.get();
  return nullptr;
}

void WWordView::AddLinkedTextBox(int head_id, const LinkedBox& box, int* err) {
  *err = ERR_OK;
  if (WLinkedChain* chain = OpenChain(head_id)) chain->AddBox(Described(box), err);
}

void WWordView::CloseLinkedTextBoxes(int head_id) {
  if (WLinkedChain* chain = OpenChain(head_id)) chain->Close();
}

bool WWordView::TextBoxesSettled() const {
  if (!chains_.Empty()) return false;
  const _DOC_READER* reader = viewer_->DocReader();
  return !reader || !reader->TextBoxQueue() || reader->TextBoxQueue()->IsEmpty();
}

bool WWordView::MainLayoutEnded() const {
  return !align_job_ || !align_job_->IsDoing() || align_job_->IsDone() || align_job_->IsStop();
}

void WWordView::AdvanceLinkedChains(int* err) {
  *err = ERR_OK;
  if (chains_.Empty()) return;
  // The boxes layout has met join their chains before the chains go on.
  if (document_->Source()) document_->Source()->ExtendLinkedChains(err);
  if (*err) return;
  // Until the main layout has ended a box may still be read; after it, none can come.
  const bool more_may_come = !MainLayoutEnded();
  // The first chain that can go on takes the step; chains waiting for a box let it pass.
  for (int i = 0; i < chains_.Size(); ++i) {
    WLinkedChain::StepResult result = WLinkedChain::kStepDone;
    {
      const BoxWidthPolicy policy(viewer_, chains_[i]->WidthKind(), err);
      if (*err) return;
      result = chains_[i]->Step(viewer_, more_may_come, err);
    }
    // A chain that fails leaves its boxes undrawn; the others go on.
    if (result == WLinkedChain::kStepDone || *err) chains_.RemoveAt(i);
    if (result != WLinkedChain::kStepWaiting || *err) break;
  }
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
}

void WWordView::DrawTxtbox(_DRAW_Hcy* node, _DC* dc, _TEXT_STYLE* style, _DRAW_ITEM* item, int x, int y,
                           int w, int h, int* err) {
  *err = ERR_OK;
  if (!dc || !item) return;
  const int id = item->id;
  _W_TXTBOX_INFO* info = document_->TextBoxAt(id);
  if (!info) return dc->AddTxtboxUndrawID(id, err);
  WTextKind kind = kTextHorizontal;
  WTextBoxFrame frame;
  const int text = Para_Height(info->first, info->first_pos, info->last, info->last_pos);
  if (!TextBoxKind(style, &kind) || !WTextBoxFrameOf(style, x, y, w, h, text, &frame))
    return;  // no drawer for this flow
  const _W_Para_Drawer::Place place{frame.origin, frame.cross, frame.length};
  const _W_Para_Drawer::Range range{info->first, info->first_pos, info->last, info->last_pos};
  Owned<_W_Para_Drawer> drawer = _W_Para_Drawer::New(app(), viewer_, dc, range, place, kind, false, err);
  if (*err) return;
  if (kind == kTextCentred) drawer->centred_width_kind = frame.flow;
  const int level = dc->InsertClip(frame.x, frame.y, frame.width, frame.height, err);
  if (*err) return;
  drawer->SetParent(node);
  // The whole text box is drawn in one go: a step that asks for more is simply run again.
  _DRAW_Hcy* current = drawer.release();
  int counter = 0;  // this drawing's own: text boxes are drawn by several renderers at once
  while (current && current != node) {
    _DRAW_Hcy* next = current->DoDraw(dc, &counter, err);
    if (*err == ERR_CONTINUE) *err = ERR_OK;
    if (*err) {
      for (_DRAW_Hcy* n = current; n && n != node;) {
        _DRAW_Hcy* parent = n->Parent();
        n->Release();
        n = parent;
      }
      break;
    }
    current = next;
  }
  dc->ReleaseClip(level);
}

void WWordView::AddDrawObject(_DRAW_BASE* object, int* err) {
  *err = ERR_OK;
  if (!object) return;
  constexpr int kBackgroundShape = 0x400;
  if (object->ShapeFlag(kBackgroundShape)) {
    background_ = Ref<_DRAW_BASE>(object);
    if (!viewer_->DocReader()) return;
    object->AddImageLoaderTo(viewer_->DocReader(), err);
    // A background whose pictures cannot be had is drawn without them; only a shortage counts.
    if (*err) viewer_->AddImageState(*err == ERR_NO_MEMORY ? 2 : 1);
    if (*err != ERR_NO_MEMORY) *err = ERR_OK;
    return;
  }
  if (viewer_->Objects() && viewer_->Objects()->FindItem(object->id)) return;
  viewer_->_MS_VIEWER::AddDrawObject(object, err);
}

void WWordView::SetBackgroundShow(char on) {
  const bool show = on != 0;
  if (show == show_background_) return;
  show_background_ = show;
  if (viewer_->PageCount() > 0) viewer_->DrawProgressStart(nullptr);
}

void WWordView::SetPrintView(bool on) {
  if (on == print_view_) return;
  {
    Lock hold(viewer_->LayoutMutex());
    print_view_ = on;
  }
  viewer_->DrawProgressStart(nullptr);
}

void WWordView::SetContentPage(Owned<_W_Page> page) {
  Owned<_W_Page> old;
  {
    // No drawing step is under way while the page changes hands; the old one goes after.
    Lock hold(viewer_->LayoutMutex());
    old = std::move(content_page_);
    content_page_ = std::move(page);
  }
  viewer_->DrawProgressStart(nullptr);
}

void WWordView::CreatDrawer(_DC* dc, int* err) {
  if (!dc) return Fail(err, ERR_BAD_ARGUMENT);
  Ref<_W_DRAW_PROGRESS> job = _W_DRAW_PROGRESS::New(app(), dc, viewer_, err);
  if (*err) return;
  viewer_->SetViewDrawJob(job.get());
}

Ref<_DRAW_PROGRESS> WWordView::Create_DrawProgress(int* err) {
  Ref<_W_DRAW_PROGRESS> job = _W_DRAW_PROGRESS::New(app(), nullptr, viewer_, err);
  return Ref<_DRAW_PROGRESS>(job.get());
}

void WWordView::CreateFindProgress(int* err) {
  Ref<_W_FIND_PROGRESS> job = _W_FIND_PROGRESS::New(app(), document_.get(), this, err);
  if (*err) return;
  viewer_->SetFindJob(job.get());
}

bool WWordView::SupportFindFlag(int flag) {
  // One flag at a time; 4 is accepted and changes nothing in Word search.
  constexpr int kSupported[] = {FIND_FLAG_UP,         FIND_FLAG_DOWN,       4,
                                FIND_FLAG_WHOLE_WORD, FIND_FLAG_MATCH_CASE, FIND_FLAG_MATCH_WIDTH,
                                FIND_FLAG_WILDCARD};
  return std::find(std::begin(kSupported), std::end(kSupported), flag) != std::end(kSupported);
}

void WWordView::CleanFindBlock() {
  document_->SetFindHit(WFindHit{});
  if (find_page_ < 0) return;
  find_page_ = -1;
  for (int& v : find_box_) v = -1;
  viewer_->DrawProgressStart(nullptr);
}

_W_BASE_PARA* WWordView::StartPara(bool backward) {
  if (const _W_Page* content = ContinuousPage()) {
    const _FIND_PROGRESS* job = viewer_->FindJob();
    find_band_ = std::clamp(job ? job->StartValue() : 0, 0, std::max(content->ContentCount() - 1, 0));
    return ContentParagraph(*content, find_band_, backward);
  }
  return PageParagraph(ViewerPages(viewer_), viewer_->CurrentPage() - 1, backward);
}

void WWordView::OnMatch(const WFindMatch& match) {
  WFindHit hit;
  hit.para = match.para;
  hit.first_run = match.first.run;
  hit.first_offset = match.first.offset;
  hit.first_line_top = match.first.line ? match.first.line->Top() : 0;
  hit.last_run = match.last.run;
  hit.last_offset = match.last.offset;
  hit.last_line_top = match.last.line ? match.last.line->Top() : 0;
  document_->SetFindHit(hit);
  // A match that no page shows yet is kept, without a box.
  WPageRect box;
  find_page_ = -1;
  for (int& v : find_box_) v = -1;
  if (const _W_Page* content = ContinuousPage()) {
    // The tall page is page 1; the bands are tried from the one of the last match on.
    if (!PlaceMatchInContent(match, *content, find_band_, &box)) return;
    find_band_ = box.page;
    find_page_ = 1;
  } else {
    const ViewerPages pages(viewer_);
    if (!PlaceMatch(match, pages, viewer_->CurrentPage() - 1, &box) &&
        !PlaceTextBoxMatch(match, *document_, pages, &box))
      return;
    find_page_ = box.page + 1;
    viewer_->SetCurPageIndex(find_page_);
  }
  find_box_[0] = box.x1;
  find_box_[1] = box.y1;
  find_box_[2] = box.x2;
  find_box_[3] = box.y2;
  // Scrolled into view, with a little room beside the match.
  viewer_->ScrollToShow(box.x1, box.y1, box.x2, box.y2, kFindScrollMargin);
  viewer_->DrawProgressStart(nullptr);
}

void WWordView::UpdateUndrawnTextBoxes(_UN_DRAW_ID_LIST* boxes) const {
  if (!boxes) return;
  for (int i = 0; i < boxes->UnDrawedCount(); ++i)
    if (document_->TextBoxAt(boxes->IdAt(i))) boxes->SetDrawable(boxes->IdAt(i));
}

int WWordView::CapturePageFirstLine(int page, uint16_t* buffer, int size, int* err) {
  if (!buffer || size < 2) return Fail(err, ERR_BAD_ARGUMENT, 0);
  *err = ERR_OK;
  buffer[0] = 0;
  const auto* p = static_cast<const _W_PAGE*>(viewer_->GetPage(page));
  const _PAGE_COLUMN* column = p ? p->FirstColumn() : nullptr;
  if (!column) return 0;
  for (const _W_BASE_PARA* para = column->firstPara.get(); para; para = para->Next()) {
    // Line by line from where the column takes the node up, through rows into their first cell.
    int y = para == column->firstPara.get() ? std::max(0, column->firstY) : 0;
    const int to = para == column->lastPara.get() ? column->lastY : -1;
    while (to < 0 || y < to) {
      int below = y;
      const _W_LINE_REC* line = QueryTextLine(para, y, &below);
      if (!line) break;
      if (static_cast<const _W_P_Line*>(line)->Query_Strings(buffer, size) > 0) return 1;
      if (below <= y) break;
      y = below;
    }
    if (para == column->lastPara.get()) break;
  }
  buffer[0] = 0;
  return 0;
}

void WWordView::SetDefaultTab(int width) {
  default_tab_ = width < kMinTab ? kMinTab : width;
  measure_.default_tab = default_tab_;
}

}  // namespace zq

namespace zq {

void WWordView::AddPicture(_W_PICTURE* picture, int* err) {
  *err = ERR_OK;
  if (!picture) return;
  Lock hold(viewer_->DrawingMutex());
  pictures_.SetApp(app());
  pictures_.Add(Ref<_W_PICTURE>(picture), err);
}

void WWordView::DeleteAllImage() {
  Array<Ref<_W_PICTURE>> pictures(app());
  {
    Lock hold(viewer_->DrawingMutex());
    pictures = std::move(pictures_);
  }
  // Each takes the mutex for its own drop.
  for (int i = 0; i < pictures.Size(); ++i) pictures[i]->DeleteImage(viewer_);
}

}  // namespace zq
