// Floating objects met on a line: their wrap rectangles, and their hand-over to the aligner
// that places them on the page once the line's place is final.
#include <algorithm>

#include "word/lines/line_builder.h"

namespace zq {

namespace {

/// Wrap mode of objects that leave text only above and below them.
constexpr int kWrapTopBottom = 1;
/// An object this close to a column edge wraps as if it touched it.
constexpr int kSnapZone = 65;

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

void _W_LInfo_Align::PlaceWrapRect(_W_SPEC_DRAW_ITEM* object, int* err) {
  *err = ERR_OK;
  if (!object->WrapObject()) {
    wrap_rects_->RemoveOwner(object);
    return;
  }
  int x = object->x, y = object->y, w = object->width, h = object->height;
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
  const bool added = wrap_rects_->AddRect(x, y, w, h, err, object);
  if (*err) return;
  if (added && !object->IsOverlap()) Wraping_AlignedLine(x, y, w, h, err);
}

void _W_LInfo_Align::AddAbsoluteObject(_W_SPEC_DRAW_ITEM* object, int* err) {
  *err = ERR_OK;
  if (!IsCalcPositionAble(object)) return;
  CalcObjectPosition(object);
  PlaceWrapRect(object, err);
  if (*err) return;
  float_objects_->Add(object, err);
}

void _W_LInfo_Align::temporarilyToPage(int* err) {
  *err = ERR_OK;
  for (int i = 0; i < float_objects_->Count() && !*err; ++i) {
    _W_SPEC_DRAW_ITEM* object = float_objects_->At(i);
    CalcObjectPosition(object);  // the line's final place is known now
    PlaceWrapRect(object, err);
    if (!*err) AddAbsoluteObjectToPage(object, err);
  }
  while (float_objects_->Count()) float_objects_->RemoveAt(float_objects_->Count() - 1);
}

}  // namespace zq
