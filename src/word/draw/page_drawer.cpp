#include <algorithm>
#include <optional>

#include "base/numbers/saturate.h"
#include "drawing/model/draw_object.h"
#include "drawing/paint/draw_steps.h"
#include "drawing/style/fill_style.h"
#include "framework/viewer/viewer.h"
#include "graphics/colour/index_color.h"
#include "graphics/device/dc.h"
#include "word/draw/drawers.h"
#include "word/draw/object_drawer.h"
#include "word/viewer/word_view.h"

namespace zq {
namespace {

constexpr int kWhite = 0xFFFFFF;
/// Room either side of a column for glyphs that overhang it.
constexpr int kColumnMargin = 625;
/// The footnote separator: 41 units into the block, 2 inches long unless the block continues a
/// note, light grey.
constexpr int kSeparatorInset = 41;
constexpr int kSeparatorLength = 1200;
constexpr int kSeparatorColor = 0xA0A0A0;

/// The document background where backgrounds are shown; null when there is none.
_DRAW_BASE* ShownBackground(_VIEWER* viewer) {
  WWordView* word = viewer ? viewer->WordView() : nullptr;
  return word && word->IsBackgroundShown() ? word->BackgroundObject() : nullptr;
}

/// The fill of the document's background where backgrounds are shown; null otherwise.
_MS_FILL_STYLE* BackgroundFill(_VIEWER* viewer) {
  _DRAW_BASE* background = ShownBackground(viewer);
  if (!background || background->IsGroup()) return nullptr;
  _FILL_STYLE* fill = static_cast<_DRAW_ITEM*>(background)->FillStyle();
  return fill && fill->Type() == FILL_STYLE_MS ? static_cast<_MS_FILL_STYLE*>(fill) : nullptr;
}

bool IsPictureFill(const _MS_FILL_STYLE* ms) {
  return ms->fill_type == FILL_PICTURE || ms->fill_type == FILL_TEXTURE;
}

/// The colour a page is filled with: the background's colour where it has one (under a picture
/// too, which may not cover the page), white otherwise.
int PageColour(_VIEWER* viewer) {
  _MS_FILL_STYLE* ms = BackgroundFill(viewer);
  if (!ms) return kWhite;
  const bool plain = (IsPictureFill(ms) ? (ms->mask & FILL_MASK_COLOR) != 0 : ms->fill_type == FILL_SOLID) &&
                     !ms->IsNull(viewer) && ms->colour >= 0 && ms->colour <= 0xFFFFFF;
  return plain ? ms->colour : kWhite;
}

/// The background's picture, framed to the page or tiled over it; null when it has none.
_MS_FILL_STYLE* PagePicture(_VIEWER* viewer) {
  _MS_FILL_STYLE* ms = BackgroundFill(viewer);
  return ms && IsPictureFill(ms) && ms->blip > 0 ? ms : nullptr;
}

}  // namespace

// ---- _W_Drawer: what the page and the content drawer share -------------------------------------

Ref<_PATH> _W_Drawer::CleanArea(_DC* dc, int l, int t, int r, int b, int* err) {
  Ref<_PATH> path = _PATH::New(app(), 5, err);
  if (*err) return nullptr;
  path->MoveTo(l, t, err);
  if (!*err) path->LineTo(r, t, err);
  if (!*err) path->LineTo(r, b, err);
  if (!*err) path->LineTo(l, b, err);
  if (!*err) path->Close(err);
  if (*err) {
    Fail(err, ERR_NO_MEMORY);
    return nullptr;
  }
  const int colour = PageColour(viewer_);
  dc->SetBackColor(colour);
  dc->SetSolidPalette(colour, 0);
  dc->CleanPage(path.get(), 0, 0, err);
  if (*err) return path;
  DrawBackground(dc, l, t, r - l, b - t, err);
  return path;
}

void _W_Drawer::DrawBackground(_DC* dc, int x, int y, int w, int h, int* err) {
  *err = ERR_OK;
  _DRAW_BASE* background = ShownBackground(viewer_);
  if (!background || !ms_viewer_ || w <= 0 || h <= 0) return;
  // A plain colour is the page's fill, and a picture is drawn by the page drawer over it.
  const _MS_FILL_STYLE* ms = BackgroundFill(viewer_);
  if (ms && (ms->fill_type == FILL_SOLID || IsPictureFill(ms))) return;
  // A gradient or pattern: a copy of the shape, sized to the area, so that pages of other sizes
  // drawn at the same time keep theirs.
  Ref<_DRAW_BASE> copy = background->Clone(err);
  if (!*err && copy) copy->MapRectBound(viewer_, nullptr, 0, 0, w, h, err, 0);
  if (!*err && copy) {
    int steps = 0;
    WRunDrawNode(_DRAW_ITEM_Hcy::New(app(), ms_viewer_, copy.get(), x, y, err), dc, &steps, err);
  }
  // A background that cannot be drawn leaves the plain page.
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
}

_DRAW_Hcy* _W_Drawer::AdoptChild(Owned<_DRAW_Hcy> child, int* err) {
  if (*err || !child) {
    if (!*err) *err = ERR_NO_MEMORY;
    return nullptr;
  }
  child->SetParent(this);
  return child.release();
}

_DRAW_Hcy* _W_Drawer::ObjectChild(_DC* dc, _W_SPEC_DRAW_ITEM* object, int x0, int y0, int side,
                                  WTextKind kind, int* err) {
  *err = ERR_OK;
  if (object->Type() == kObjTable) {
    // A floating table: its rows, from the first to the end of the last, at its place.
    const _W_TABLE* table = static_cast<const _W_TABLE*>(object);
    if (!table->FirstRow()) return nullptr;
    const _W_Para_Drawer::Range range{table->FirstRow(), 0, table->LastRow(), table->EndPos()};
    const _W_Para_Drawer::Place place{x0 + table->XPos(side), y0 + table->y, table->width};
    return AdoptChild(_W_Para_Drawer::New(app(), viewer_, dc, range, place, kTextHorizontal, false, err),
                      err);
  }
  if (object->Type() == kObjDraw) {
    // A shape at its place on the page, at the size it now has.
    _W_DRAW* drawing = static_cast<_W_DRAW*>(object);
    if (DocumentHeld()) drawing->ReSize_TxboxSizeChanged();
    const int x = x0 + drawing->XPos(side), y = y0 + drawing->YPos(side);
    Owned<_DRAW_Hcy> node = WObjectDrawNode(app(), viewer_, dc, object, x, y, err);
    if (*err) {
      // A shape that cannot be drawn is left out; the page goes on.
      if (*err != ERR_NO_MEMORY) *err = ERR_OK;
      return nullptr;
    }
    if (!node) return nullptr;
    AddShapeLink(object, x, y, err);
    if (*err) return nullptr;
    return AdoptChild(std::move(node), err);
  }
  if (object->Type() != kObjKeepPara) return nullptr;
  // Framed paragraphs: the frame's text at its place on the page side being drawn.
  const _W_KEEP_PARA* frame = static_cast<const _W_KEEP_PARA*>(object);
  if (!frame->Para()) return nullptr;
  // The frame's box: in vertical text its lines run down its height from its right edge.
  const bool horizontal = kind == kTextHorizontal;
  const _W_Para_Drawer::Range range{frame->Para(), 0, frame->Para(),
                                    horizontal ? frame->height : frame->width};
  _W_Para_Drawer::Place place;
  if (horizontal) {
    place = {x0 + frame->XPos(side), y0 + frame->YPos(side), frame->width};
  } else {
    place = {y0 + frame->YPos(side), x0 + frame->XPos(side) + frame->width, frame->height};
  }
  return AdoptChild(_W_Para_Drawer::New(app(), viewer_, dc, range, place, kind, false, err), err);
}

// ---- _W_Page_Drawer ----------------------------------------------------------------------------

void _W_Page_Drawer::Construct(_VIEWER* viewer, _DC* dc, int first, int last, int* err) {
  InitDrawer(viewer, dc, err);
  first_ = first;
  last_ = last < 0 ? first : last;
}

_DRAW_Hcy* _W_Page_Drawer::Child(Owned<_W_Para_Drawer> child, int* err) {
  if (*err || !child) {
    phase_ = kFailed;
    return this;
  }
  child->SetParent(this);
  return child.release();
}

_DRAW_Hcy* _W_Page_Drawer::DoDraw(_DC* dc, int* counter, int* err) {
  *err = ERR_OK;
  // A child that failed left its status; this node then ends too.
  for (;;) {
    switch (phase_) {
      case kBeginPage:
        if (!BeginPage(dc, err)) {
          if (*err) phase_ = kFailed;
          break;
        }
        ++*counter;
        return this;
      case kHeaderObjectsBehind:
        if (_DRAW_Hcy* next = NextObject(dc, page_->HeaderFooterDrawings(), true, err)) return next;
        phase_ = kHeaderColumns;
        column_cursor_ = 0;
        break;
      case kHeaderColumns:
        if (_DRAW_Hcy* next = NextHeaderColumn(dc, err)) return next;
        phase_ = kHeaderObjectsFront;
        object_cursor_ = 0;
        break;
      case kHeaderObjectsFront:
        if (_DRAW_Hcy* next = NextObject(dc, page_->HeaderFooterDrawings(), false, err)) return next;
        phase_ = kObjectsBehind;
        object_cursor_ = 0;
        break;
      case kObjectsBehind:
        if (_DRAW_Hcy* next = NextObject(dc, page_->Drawings(), true, err)) return next;
        phase_ = kBodyColumns;
        column_cursor_ = 0;
        break;
      case kBodyColumns:
        if (_DRAW_Hcy* next = NextBodyColumn(dc, err)) return next;
        if (notes_) {
          phase_ = kFootnotes;
          break;
        }
        phase_ = kObjectsFront;
        object_cursor_ = 0;
        break;
      case kFootnotes:
        if (_DRAW_Hcy* next = NextFootnote(dc, err)) return next;
        notes_ = nullptr;
        phase_ = kBodyColumns;
        break;
      case kObjectsFront:
        if (_DRAW_Hcy* next = NextObject(dc, page_->Drawings(), false, err)) return next;
        phase_ = kEndPage;
        break;
      case kEndPage:
        if (clip_id_ >= 0) dc->ReleaseClip(clip_id_);
        clip_id_ = -1;
        if (first_ > last_) {
          _DRAW_Hcy* parent = Parent();
          Release();
          return parent;
        }
        phase_ = kBeginPage;
        break;
      case kFailed: {
        _DRAW_Hcy* parent = Parent();
        Release();
        return parent;
      }
    }
    if (*err) phase_ = kFailed;
  }
}

bool _W_Page_Drawer::BeginPage(_DC* dc, int* err) {
  _PAGE_STYLE* page = viewer_ && doc_ ? viewer_->GetPage(first_) : nullptr;
  if (!page) {
    // A missing page ends the drawing quietly.
    first_ = last_ + 1;
    phase_ = kEndPage;
    return false;
  }
  page_ = static_cast<_W_PAGE*>(page);
  dc->page_number = page_->shown_number;
  ++first_;
  DrawPageLayout(dc, err);
  if (*err) return false;
  if (!dc->TestClip(page_->left, page_->top, page_->width, page_->height)) {
    phase_ = kEndPage;
    return true;
  }
  clip_id_ = dc->InsertClip(page_->left, page_->top, page_->width, page_->height, err);
  if (*err) return false;
  object_cursor_ = 0;
  phase_ = kHeaderObjectsBehind;
  return true;
}

void _W_Page_Drawer::DrawPageLayout(_DC* dc, int* err) {
  const int l = page_->left, t = page_->top;
  const int r = ClampToInt(int64_t{l} + page_->width), b = ClampToInt(int64_t{t} + page_->height);
  Ref<_PATH> path = CleanArea(dc, l, t, r, b, err);
  if (*err) return;
  if (_MS_FILL_STYLE* picture = PagePicture(viewer_)) {
    picture->SetFillPalette(dc, viewer_, 1, err, nullptr);
    if (!*err) dc->DrawFill(path.get(), 0, 0, err, 0);
    // A picture that cannot be drawn leaves the page its colour; only a shortage counts.
    if (*err != ERR_NO_MEMORY) *err = ERR_OK;
    if (*err) return;
  }
  // The page border frames the text area, each side pushed out by its border's space.
  const _W_SEC_STYLE* sec = page_->SecStyle();
  if (!sec) return;
  const int left = sec->brcLeft, top = sec->brcTop, right = sec->brcRight, bottom = sec->brcBottom;
  if (left <= 0 && top <= 0 && right <= 0 && bottom <= 0) return;
  const int x0 = l + page_->marginLeft - painter_.BrcSpace(left);
  const int y0 = t + page_->marginTop - painter_.BrcSpace(top);
  const int x1 = r - page_->marginRight + painter_.BrcSpace(right);
  const int y1 = b - page_->marginBottom + painter_.BrcSpace(bottom);
  painter_.DrawBorder(dc, x0, y0, x1 - x0, y1 - y0, left, top, right, bottom, err);
}

bool _W_Page_Drawer::ColumnVisible(_DC* dc, const _PAGE_COLUMN* column) const {
  return dc->TestClip(page_->left + column->x - kColumnMargin, page_->top + column->y,
                      column->width + 2 * kColumnMargin, column->height) != 0;
}

WTextKind _W_Page_Drawer::BodyKind() const {
  const _W_SEC_STYLE* sec = page_->SecStyle();
  return sec && sec->IsVertical() ? kTextCentred : kTextHorizontal;
}

_DRAW_Hcy* _W_Page_Drawer::NextHeaderColumn(_DC* dc, int* err) {
  const WColumnList& columns = page_->HeaderFooterColumns();
  while (column_cursor_ < columns.Count()) {
    _PAGE_COLUMN* column = columns.At(column_cursor_++);
    if (!column->firstPara || !ColumnVisible(dc, column)) continue;
    // Headers and footers are horizontal whatever the section's direction.
    const _W_Para_Drawer::Range range{column->firstPara.get(), column->firstY, column->lastPara.get(),
                                      column->lastY};
    const _W_Para_Drawer::Place place{page_->left + column->x, page_->top + column->y, column->width};
    // Floating rows are drawn as the header's objects, at their place.
    Owned<_W_Para_Drawer> child =
        _W_Para_Drawer::New(app(), viewer_, dc, range, place, kTextHorizontal, true, err);
    if (child) child->draw_frames = false;
    return Child(std::move(child), err);
  }
  return nullptr;
}

_DRAW_Hcy* _W_Page_Drawer::NextObject(_DC* dc, const _W_SPEC_DRAW_ARRAY* objects, bool behind, int* err) {
  // In z-order; mirrored objects take the side of the page's shown number.
  const int side = _DRAW_Hcy::IsEvenPage(page_->shown_number) ? 1 : 0;
  while (objects && object_cursor_ < objects->Count()) {
    _W_SPEC_DRAW_ITEM* object = objects->At(object_cursor_++);
    if (!object || object->BehindText() != behind) continue;
    _DRAW_Hcy* node = ObjectChild(dc, object, page_->left, page_->top, side, BodyKind(), err);
    if (node || *err) return node;
  }
  return nullptr;
}

_DRAW_Hcy* _W_Page_Drawer::NextBodyColumn(_DC* dc, int* err) {
  const WColumnList& columns = page_->Columns();
  while (column_cursor_ < columns.Count()) {
    _PAGE_COLUMN* column = columns.At(column_cursor_++);
    if (column->Type() == 1) {
      // A footnote block draws its separator, then its notes, at its place in the column order.
      notes_ = static_cast<_PAGE_COLUMN_FTN*>(column);
      note_cursor_ = 0;
      note_offset_ = kFootnoteSeparator;
      DrawFootnoteSeparator(dc, notes_, err);
      return nullptr;
    }
    if (!column->firstPara || !ColumnVisible(dc, column)) continue;
    if (column->separator && BodyKind() == kTextHorizontal) {
      // Endnotes after the text open with the notes' separator in the space above them.
      const int y = page_->top + column->y - kFootnoteSeparator + kSeparatorInset;
      painter_.DrawRule(dc, kAxisHorizontal, page_->left + column->x, y,
                        std::min(kSeparatorLength, column->width), 0, kSeparatorColor, err);
      if (*err) return nullptr;
    }
    const WTextKind kind = BodyKind();
    const _W_Para_Drawer::Range range{column->firstPara.get(), column->firstY, column->lastPara.get(),
                                      column->lastY};
    _W_Para_Drawer::Place place;
    if (kind == kTextHorizontal) {
      place = {page_->left + column->x, page_->top + column->y, column->width};
    } else {
      place = {page_->top + column->y, page_->left + column->x + column->width, column->height};
    }
    Owned<_W_Para_Drawer> child = _W_Para_Drawer::New(app(), viewer_, dc, range, place, kind, true, err);
    if (child) child->draw_frames = false;
    return Child(std::move(child), err);
  }
  return nullptr;
}

_DRAW_Hcy* _W_Page_Drawer::NextFootnote(_DC* dc, int* err) {
  while (note_cursor_ < notes_->ItemCount()) {
    _COLUMN_FTN_ITEM* note = notes_->ItemAt(note_cursor_++);
    const int at = note_offset_;
    note_offset_ += note->height;
    if (!note->firstPara) continue;
    const WTextKind kind = BodyKind();
    const _W_Para_Drawer::Range range{note->firstPara.get(), note->firstY, note->lastPara.get(), note->lastY};
    _W_Para_Drawer::Place place;
    if (kind == kTextHorizontal) {
      place = {page_->left + notes_->x, page_->top + notes_->y + at, notes_->width};
    } else {
      place = {page_->top + notes_->y, page_->left + notes_->x + notes_->width - at, notes_->height};
    }
    Owned<_W_Para_Drawer> child = _W_Para_Drawer::New(app(), viewer_, dc, range, place, kind, false, err);
    if (child) child->draw_frames = false;
    return Child(std::move(child), err);
  }
  return nullptr;
}

void _W_Page_Drawer::DrawFootnoteSeparator(_DC* dc, const _PAGE_COLUMN_FTN* block, int* err) {
  const int x = page_->left + block->x, y = page_->top + block->y;
  if (BodyKind() == kTextHorizontal) {
    const int length = block->startsNote ? std::min(kSeparatorLength, block->width) : block->width;
    painter_.DrawRule(dc, kAxisHorizontal, x, y + kSeparatorInset, length, 0, kSeparatorColor, err);
  } else {
    const int length = block->startsNote ? std::min(kSeparatorLength, block->height) : block->height;
    painter_.DrawRule(dc, kAxisVertical, x + block->width - kSeparatorInset, y, length, 0, kSeparatorColor,
                      err);
  }
}

// ---- _W_DRAW_PROGRESS ------------------------------------------------------------------------

_W_Page* ShownContinuousPage(_VIEWER* viewer) {
  WWordView* word = viewer ? viewer->WordView() : nullptr;
  return word ? word->ContinuousPage() : nullptr;
}

void _W_DRAW_PROGRESS::DoStart(int* err) {
  DoEnd();
  _VIEWER* viewer = Viewer();
  bool continuous = false;
  if (viewer) {
    Lock hold(viewer->LayoutMutex());
    continuous = ShownContinuousPage(viewer) != nullptr;
  }
  // A continuous page has no sides to turn.
  if (rotated && !continuous) {
    StartPortrait(err);
    if (*err) return;
  }
  _DRAW_PROGRESS::DoStart(err);
  if (*err) return;
  _DC* dc = DeviceDC();
  if (!dc || !viewer) return Fail(err, ERR_FAILED);
  // The device resolves colours through its own copy of the viewer's table, so that drawings on
  // several threads never share one table's back colour.
  if (_IndexColor* table = viewer->getIndexColor()) {
    Ref<_IndexColor> copy = table->Clone(err);
    if (*err) return;
    dc->setIndexColor(copy.get(), 1);
  }
  ApplyZoomAndOrigin(dc, err);
  if (*err) return;
  ApplyClip(dc, err);
  if (*err) return;
  Owned<_DRAW_Hcy> root = NewRoot(viewer, dc, continuous, err);
  if (*err) return;
  SetRoot(root.release());
}

Owned<_DRAW_Hcy> _W_DRAW_PROGRESS::NewRoot(_VIEWER* viewer, _DC* dc, bool continuous, int* err) {
  // The root follows the job's hold, which may change between steps.
  if (!continuous) {
    Owned<_W_Page_Drawer> root = _W_Page_Drawer::New(app(), viewer, dc, page > 0 ? page : 1, -1, err);
    if (root) root->FollowDocumentHold(&holds_document_lock);
    return Owned<_DRAW_Hcy>(root.release());
  }
  // The device's vertical offset (negated) is where the shown stretch of the tall page starts.
  const int top = std::max(0, dc->ToDocPixel(ClampToInt(-int64_t{y_origin})));
  const int height = dc->ToDocPixel(dc->Height());
  Owned<_W_Content_Drawer> root = _W_Content_Drawer::New(app(), viewer, dc, top, height, err);
  if (root) root->FollowDocumentHold(&holds_document_lock);
  return Owned<_DRAW_Hcy>(root.release());
}

void _W_DRAW_PROGRESS::DoProgress(int* err) {
  _VIEWER* viewer = Viewer();
  if (!viewer) return _DRAW_PROGRESS::DoProgress(err);
  // A page that layout may still change is drawn in the layout's hold; a finished page is drawn
  // beside the other drawings of the document.
  std::optional<Lock> hold;
  if (holds_document_lock) hold.emplace(viewer->LayoutMutex());
  // Drawing never waits for input, so the loop ends with the page, a failure or a stop.
  do {
    _DRAW_PROGRESS::DoProgress(err);
  } while (*err == ERR_CONTINUE);
}

}  // namespace zq
