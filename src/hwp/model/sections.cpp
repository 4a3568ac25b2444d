/*
 * Builds the body as it is read: paragraphs go to the last section, which chains them and spreads
 * them over column areas. A section must therefore be linked before its first paragraph. The body
 * also counts paragraphs to decide when layout may begin.
 */
#include "hwp/model/sections.h"

namespace zq {

int _HWP_COLUMN_AREA::ColumnCount() const {
  const int count = column_ ? column_->ColumnCount() : 1;
  return count > 0 ? count : 1;
}

void _HWP_SEC::destruct() {
  // Areas point into the paragraphs; drop them first.
  HwpReleaseChain(std::move(first_area_));
  HwpReleaseChain(std::move(first_para_));
  HwpReleaseChain(std::move(next_));
}

void _HWP_SEC::AssignArea(_HWP_PARA* para, _HWP_SPCH_COLUMN* column, int* err) {
  if (column || !area_) {
    // An area still without a column style takes the new one, along with the paragraphs it already
    // holds; otherwise a new area starts.
    if (!area_ || area_->ColumnStyle()) {
      Ref<_HWP_COLUMN_AREA> area = _HWP_COLUMN_AREA::New(app(), err);
      if (*err) return;
      area_ = area_ ? area_->LinkNext(std::move(area)) : (first_area_ = std::move(area)).get();
    }
    if (column) area_->Set_ColumnStyle(column);
  }
  area_->AssignPara(para);
}

void _HWP_SEC::LinkPara(Ref<_HWP_PARA> para, int* err) {
  if (!para) return;
  _HWP_PARA* first = para.get();
  if (last_para_) {
    last_para_ = last_para_->LinkNext(std::move(para));
  } else {
    first_para_ = std::move(para);
    last_para_ = first_para_->Last();
  }
  for (_HWP_PARA* p = first; p && !*err; p = p->Next()) {
    _HWP_SPCH_COLUMN* column = nullptr;
    if (p->control_bits) {
      // The first section definition found stays in force; later ones are ignored.
      if (!sec_style_) Set_SecStyle(static_cast<_HWP_SPCH_SEC*>(p->QuerySecStyle()));
      column = static_cast<_HWP_SPCH_COLUMN*>(p->QueryColumnStyle());
    }
    AssignArea(p, column, err);
  }
}

void _HWP_BODY::LinkSec(Ref<_HWP_SEC> section) {
  if (!section) return;
  ++sections_;
  last_ = last_ ? last_->LinkNext(std::move(section)) : (first_ = std::move(section)).get();
}

void _HWP_BODY::LinkPara(Ref<_HWP_PARA> para, int* err) {
  if (!last_) return Fail(err, ERR_FAILED);
  // Counted before the move below empties para.
  for (_HWP_PARA* p = para.get(); p; p = p->Next()) ++paragraphs_;
  last_->LinkPara(std::move(para), err);
}

bool _HWP_BODY::TakeLayoutStart() {
  if (layout_started_) return false;
  // Answers true once at most: after enough paragraphs, or at the end of reading for a short
  // document.
  if (paragraphs_ < kParasBeforeLayout && !ReadingEnded()) return false;
  layout_started_ = true;
  return true;
}

}  // namespace zq
