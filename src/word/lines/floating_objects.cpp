// Floating objects met on a line: their wrap rectangles, and their hand-over to the aligner
// that places them on the page once the line's place is final.
#include <algorithm>

#include "framework/jobs/draw_progress.h"
#include "word/lines/line_builder.h"
#include "word/model/positioned.h"

namespace zq {

namespace {

/// An object this close to a column edge wraps as if it touched it.
constexpr int kSnapZone = 65;

/// Where `object` stands on a page of `side` (1: even): inside and outside alignments have a
/// second place for even pages, and text must flow around the place where it is drawn.
void SidePlace(const _W_SPEC_DRAW_ITEM* object, int side, int* x, int* y) {
  switch (object->Type()) {
    case kObjKeepPara: {
      const auto* frame = static_cast<const _W_KEEP_PARA*>(object);
      *x = frame->XPos(side);
      *y = frame->YPos(side);
      return;
    }
    case kObjTable:
      *x = static_cast<const _W_TABLE*>(object)->XPos(side);
      return;
    default:
      if (side && object->anchor.alt_x != -1) *x = object->anchor.alt_x;
      if (side && object->anchor.alt_y != -1) *y = object->anchor.alt_y;
  }
}

}  // namespace

void _W_LInfo_Align::calcWrapRect(int* x, int* y, int* w, int* h) const {
  (void)y;
  (void)h;
  const int cx = CurColumnX();
  const int cw = CurColumnWidth();
  int right = *x + *w;
  if (*x >= cx && *x - cx <= kSnapZone) *x = cx;
  if (cx + cw >= right && cx + cw - right <= kSnapZone) right = cx + cw;
  *w = right - *x;
}

void _W_LInfo_Align::PlaceWrapRect(_W_SPEC_DRAW_ITEM* object, bool relayout, int* err) {
  *err = ERR_OK;
  if (!object->WrapObject()) {
    wrap_rects_->RemoveOwner(object);
    return;
  }
  int x = object->x, y = object->y, w = object->width, h = object->height;
  SidePlace(object, _DRAW_Hcy::IsEvenPage(PageNumber()) ? 1 : 0, &x, &y);
  if (object->WrapFlag() == kWrapTopBottom) {
    if (vertical_) {
      y = CurColumnY();
      h = CurColumnHeight();
    } else {
      x = CurColumnX();
      w = CurColumnWidth();
    }
  } else {
    const int margin = std::max(object->WrapMargin(), 0);
    x -= margin;
    y -= margin;
    w += 2 * margin;
    h += 2 * margin;
    calcWrapRect(&x, &y, &w, &h);
  }
  // An object placed again where it was blocks nothing new: only a new or moved rectangle may
  // send the flow back over lines it already placed.
  const _Wrap_Rect_Array::Rect* old = wrap_rects_->Find(object);
  const bool moved =
      !old || old->left != x || old->top != y || old->right - old->left != w || old->bottom - old->top != h;
  const bool added = wrap_rects_->AddRect(x, y, w, h, err, object);
  if (*err) return;
  if (relayout && added && moved && !object->IsOverlap()) Wraping_AlignedLine(x, y, w, h, err);
}

void _W_LInfo_Align::AddAbsoluteObject(_W_SPEC_DRAW_ITEM* object, int* err) {
  *err = ERR_OK;
  if (!IsCalcPositionAble(object)) return;
  CalcObjectPosition(object);
  PlaceWrapRect(object, true, err);
  if (*err) return;
  float_objects_->Add(object, err);
  if (!*err && Document()) Document()->WidenZOrderRange(object->ZOrder());
}

void _W_LInfo_Align::temporarilyToPage(int* err) {
  *err = ERR_OK;
  for (int i = 0; i < float_objects_->Count() && !*err; ++i) {
    _W_SPEC_DRAW_ITEM* object = float_objects_->At(i);
    CalcObjectPosition(object);  // the line's final place is known now
    PlaceWrapRect(object, true, err);
    if (!*err) AddAbsoluteObjectToPage(object, err);
  }
  while (float_objects_->Count()) float_objects_->RemoveAt(float_objects_->Count() - 1);
}

}  // namespace zq

namespace zq {

namespace {

enum FrameRef : int { kRefTextArea = 0, kRefPage = 1, kRefColumnOrPara = 2 };
/// Where inside and outside frames sit from the page's edge, vertically.
constexpr int kPageInsideY = 208, kPageOutsideGap = 104;

}  // namespace

int WFrameX(const WPageFrame& frame, int column_width, int value, int ref, int width, int* alt) {
  int b = frame.margin_left, e = frame.margin_width;
  if (ref == kRefPage) {
    b = frame.page_x;
    e = frame.page_width;
  } else if (ref == kRefColumnOrPara) {
    b = frame.column_left;
    e = column_width;
  }
  *alt = -1;
  switch (value) {
    case -4:
      return b + (e - width) / 2;
    case -8:
      return b + e - width;
    case -12:  // inside
      *alt = b + e - width;
      return b;
    case -16:  // outside
      *alt = b;
      return b + e - width;
    default:
      return b + std::max(0, value);
  }
}

int WFrameY(const WPageFrame& frame, int para_y, int value, int ref, int height, int* alt) {
  *alt = -1;
  if (ref == kRefColumnOrPara) return para_y + std::max(0, value);
  const bool page = ref == kRefPage;
  const int top = frame.page_y;
  const int b = page ? top : frame.margin_top;
  const int e = page ? frame.page_height : frame.margin_height;
  switch (value) {
    case -4:
      return b;
    case -8:
      return b + (e - height) / 2;
    case -12:
      return b + e - height;
    case -16:
      if (page) {
        *alt = top + frame.page_height - height - kPageOutsideGap;
        return top + kPageInsideY;
      }
      *alt = b + e - height;
      return b;
    case -20:
      if (page) {
        *alt = top + kPageInsideY;
        return top + frame.page_height - height - kPageOutsideGap;
      }
      *alt = b;
      return b + e - height;
    default:
      return b + std::max(0, value);
  }
}

int _W_LInfo_Align::FrameX(int value, int ref, int width, int* alt) const {
  return WFrameX(frame_, column_width_, value, ref, width, alt);
}

int _W_LInfo_Align::FrameY(int value, int ref, int height, int* alt) const {
  // The paragraph's place in the column is counted once; `YPos` already holds it.
  return WFrameY(frame_, CurColumnY() + YPos(), value, ref, height, alt);
}

}  // namespace zq
