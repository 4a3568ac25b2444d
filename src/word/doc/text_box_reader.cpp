// The text boxes of a .doc file: one queued job per box whose text lies in a text-box story,
// laid out when the loading turns run it, and the chains of linked boxes, which follow the
// text-box shapes as layout meets their anchors.
#include <algorithm>

#include "base/numbers/saturate.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/text_style.h"
#include "word/doc/doc_reader.h"
#include "word/doc/text_box_job.h"
#include "word/pages/block_layout.h"
#include "word/viewer/word_viewer_base.h"

namespace zq {

namespace {

constexpr int kInsetUnit = 1500;  // EMU per document unit

_MS_TEXT_STYLE* MsText(_TEXT_STYLE* style) {
  return style && style->Type() == TEXT_STYLE_MS ? static_cast<_MS_TEXT_STYLE*>(style) : nullptr;
}

/// Where a box stands in its chain of linked boxes, 0 for the first: Word numbers a shape's text
/// as its story entry in the high half and this place in the low half.
int ChainPosition(const _MS_TEXT_STYLE& style) { return style.text_id & 0xFFFF; }

/// What is left of `size` inside `insets` (EMU), at least 1.
int Inner(int64_t size, int insets) { return ClampToInt(std::max<int64_t>(1, size - insets / kInsetUnit)); }

}  // namespace

void _W_TXTBOX_READER::DoProgress(int* err) {
  *err = ERR_OK;
  if (reader_) reader_->TextboxReading(this, err);
  if (reader_) reader_->FitWaitingDrawings(shape_.get());
  Finish();
}

int _W_DOC::AddTextboxReader(_DRAW_ITEM* item, _TEXT_STYLE* style, int width, int height, int* err) {
  *err = ERR_OK;
  if (!item) return -1;
  _W_VIEWER* viewer = static_cast<_W_VIEWER*>(Viewer());
  if (!viewer) return -1;
  // Every shape that carries text is known by its id, also the later boxes of a chain, which
  // have no text of their own: a chain waits for them here.
  viewer->Document()->TextBoxShapes().AddItem(item, err);
  if (*err) return -1;
  if (!style || style->IsEmpty()) return -1;
  int story = kStoryTextBoxes;
  const WTextBoxTable::Range* range = boxes_main_.Find(item->id);
  if (!range) {
    range = boxes_headers_.Find(item->id);
    story = kStoryHeaderTextBoxes;
  }
  _W_TEXT_READER* reader = readers_[story].get();
  if (!range || !reader) return -1;
  int w = width, h = height;
  if (const _MS_TEXT_STYLE* ms = MsText(style)) {
    w = Inner(width, ms->inset_left + ms->inset_right);
    h = Inner(height, ms->inset_top + ms->inset_bottom);
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
  const int first_cp = reader->FirstCp() + range->start;
  const int end_cp = reader->FirstCp() + range->end;
  // Layout meets an anchor again when it lays a page out again: a box is queued once. The shape
  // was placed again at the file's size; one that grew to fit its text takes that size again.
  if (const int32_t* text = boxes_queued_.Find(item->id)) {
    if (*text >= 0) item->NeedContentTextSize(*text, *text);
    return first_cp;
  }
  boxes_queued_.Put(item->id, -1, err);
  if (*err) return -1;
  Ref<_W_TXTBOX_READER> job = _W_TXTBOX_READER::New(app(), this, story, first_cp, end_cp, item, w, h, err);
  if (*err) return -1;
  if (TextBoxQueue()) TextBoxQueue()->Add(Ref<_TEXT_ReaderItem>(job.get()), err);
  return *err ? -1 : first_cp;
}

void _W_DOC::TextboxReading(_W_TXTBOX_READER* job, int* err) {
  *err = ERR_OK;
  _W_VIEWER* viewer = static_cast<_W_VIEWER*>(Viewer());
  _DRAW_ITEM* item = job->Shape();
  _W_TEXT_READER* reader = readers_[job->Story()].get();
  if (!viewer || !item || !reader || viewer->Document()->TextBoxAt(item->id)) return;
  // The box's paragraphs: those of the story that begin in its range.
  _W_BASE_PARA* first = nullptr;
  _W_BASE_PARA* last = nullptr;
  for (_W_BASE_PARA* p = reader->Story()->FirstPara(); p; p = p->Next()) {
    if (p->first_cp >= job->EndCp()) break;
    if (p->first_cp >= job->FirstCp()) {
      if (!first) first = p;
      last = p;
    }
  }
  if (!first) return;
  _TEXT_STYLE* style = item->TextStyle();
  _MS_TEXT_STYLE* ms = MsText(style);
  const int next = ms ? ms->NextShapeId(viewer) : 0;
  if (ms && ((next > 0 && next != item->id) || ChainPosition(*ms) >= 1)) {
    // The story runs on into the boxes linked after this one.
    CreateLinkedAligner(item, job->Width(), job->Height(), first, last, err);
    if (*err != ERR_NO_MEMORY) *err = ERR_OK;
    return;
  }
  int text = viewer->LayoutTextBox(item->id, first, last, job->Width(), job->Height(), style, err);
  // A box whose text cannot be laid out is drawn empty; only a shortage counts.
  if (*err) {
    if (*err != ERR_NO_MEMORY) *err = ERR_OK;
    return;
  }
  // A text box, or a shape that fits itself to its text, is told the height of the text's
  // lines; the empty paragraphs that close the box add nothing. Whether it grows is the
  // shape's own choice; a member of a group keeps the size its group gives it.
  if (!ms || item->is_child) return;
  if (item->ShapeType() != SHAPE_TYPE_TEXT_BOX && !ms->IsFitShapeToText()) return;
  text -= Para_Height(first, 0, last, -1) - ContentHeight(first, last);
  const int placed_width = item->width, placed_height = item->height;
  item->NeedContentTextSize(text, text);
  boxes_queued_.Put(item->id, text, err);
  if (*err) return;
  // A shape that grew is placed again at its new size, so that its outline and fill are made
  // for that size; its drawings take the size when they are next drawn.
  if (item->width != placed_width || item->height != placed_height)
    item->MapRectBound(viewer, nullptr, 0, 0, item->width, item->height, err, 0);
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
}

void _W_DOC::FitWaitingDrawings(const _DRAW_ITEM* shape) {
  for (int i = drawings_waiting_.Size() - 1; i >= 0; --i) {
    _W_DRAW* drawing = drawings_waiting_[i].get();
    if (drawing->Shape() != shape) continue;
    drawing->ReSize_TxboxSizeChanged();
    drawings_waiting_.RemoveAt(i);
  }
}

// ---- linked boxes ----------------------------------------------------------------------------

void _W_DOC::CreateLinkedAligner(_DRAW_ITEM* head, int width, int height, _W_BASE_PARA* first,
                                 _W_BASE_PARA* last, int* err) {
  *err = ERR_OK;
  _W_VIEWER* viewer = static_cast<_W_VIEWER*>(Viewer());
  // The chain runs the first box's way. Later boxes join it as layout meets their anchors; until
  // the main layout has ended it waits for each.
  const _W_VIEWER::LinkedBox box{head->id, width, height, head->TextStyle()};
  viewer->LayoutLinkedTextBoxes(&box, 1, first, last, err, /*more=*/true);
  if (*err) return;
  WOpenChain chain;
  chain.ids[chain.count++] = head->id;
  chains_.Add(chain, err);
  if (!*err) ExtendLinkedChains(err);
}

void _W_DOC::ExtendLinkedChains(int* err) {
  *err = ERR_OK;
  _W_VIEWER* viewer = static_cast<_W_VIEWER*>(Viewer());
  if (!viewer) return;
  WTextBoxShapes& shapes = viewer->Document()->TextBoxShapes();
  for (int i = 0; i < chains_.Size() && !*err;) {
    WOpenChain& chain = chains_[i];
    const int head_id = chain.ids[0];
    const WLinkedStep step = ExtendLinkedChain(&chain, shapes, err);
    if (step == WLinkedStep::kEnded) {
      viewer->CloseLinkedTextBoxes(head_id);
      chains_.RemoveAt(i);
    } else {
      ++i;
    }
  }
}

_W_DOC::WLinkedStep _W_DOC::ExtendLinkedChain(WOpenChain* chain, WTextBoxShapes& shapes, int* err) {
  *err = ERR_OK;
  _W_VIEWER* viewer = static_cast<_W_VIEWER*>(Viewer());
  const int head_id = chain->ids[0];
  _DRAW_ITEM* head = shapes.FindItem(head_id);
  _FILL_STYLE* head_fill = head ? head->FillStyle() : nullptr;
  while (chain->count < WOpenChain::kMaxBoxes) {
    _DRAW_ITEM* tail = shapes.FindItem(chain->ids[chain->count - 1]);
    const _MS_TEXT_STYLE* text = tail ? MsText(tail->TextStyle()) : nullptr;
    const int id = text ? text->NextShapeId(viewer) : 0;
    if (id <= 0) return WLinkedStep::kEnded;
    bool seen = false;
    for (int i = 0; i < chain->count; ++i) seen = seen || chain->ids[i] == id;
    if (seen) return WLinkedStep::kEnded;
    // The next box is known once layout has met its anchor.
    _DRAW_ITEM* shape = shapes.FindItem(id);
    if (!shape) return WLinkedStep::kWaiting;
    _MS_TEXT_STYLE* style = MsText(shape->TextStyle());
    _W_FSPA* fspa = fspa_main_.FindShape(id);
    if (!fspa) fspa = fspa_headers_.FindShape(id);
    // A box with a story of its own begins a text of its own.
    if (!fspa || !style || viewer->Document()->TextBoxAt(id) || boxes_main_.Find(id) ||
        boxes_headers_.Find(id))
      return WLinkedStep::kEnded;
    // A box that sets no fill of its own is filled as the chain's first.
    if (head_fill && !_MS_FILL_STYLE::IsChanged(shape->FillStyle())) shape->SetFillStyle(head_fill);
    auto inner = [](int64_t twips, int insets) { return Inner(twips * 600 / 1440, insets); };
    const _W_VIEWER::LinkedBox box{
        id, inner(int64_t{fspa->xaRight} - fspa->xaLeft, style->inset_left + style->inset_right),
        inner(int64_t{fspa->yaBottom} - fspa->yaTop, style->inset_top + style->inset_bottom), style};
    viewer->AddLinkedTextBox(head_id, box, err);
    if (*err) return WLinkedStep::kEnded;
    chain->ids[chain->count++] = id;
  }
  return WLinkedStep::kEnded;
}

}  // namespace zq
