/*
 * Implements the item, tag, paragraph and list chains that hold a text, and how they are copied.
 * Copying runs top down: a list clones its paragraphs, a paragraph its items and tags, and an item
 * makes an empty object of its own class and fills it. Each step passes on the same error slot,
 * and a failure drops the partial copy and returns null. Chains own their successors through
 * next_, while prev_ is a plain pointer that has to be reset whenever a link is cut.
 */
#include "hwp/model/paragraph.h"

#include <algorithm>

#include "hwp/model/doc_info.h"

namespace zq {

Ref<_HWP_CHAR> _HWP_CHAR::Clone(int* err) const {
  // MakeEmpty and CopyTo are both virtual, so the copy has this item's class and the downcasts in
  // the CopyTo overrides hold.
  Ref<_HWP_CHAR> copy = MakeEmpty(err);
  if (*err) return nullptr;
  CopyTo(copy.get(), err);
  if (*err) return nullptr;
  return copy;
}

void _HWP_CHAR::CopyTo(_HWP_CHAR* copy, int* err) const { copy->SetRange(shape_, start_, end_); }

void _HWP_CHAR::SetRange(int32_t shape, int32_t start, int32_t end) {
  shape_ = shape;
  start_ = std::max(start, 0);
  // Compares with the start already clamped, so a range of -5 to -9 becomes 0 to 0.
  end_ = std::max(end, start_);
}

int32_t _HWP_CHAR::Height(const _HWP_DocInfo& info) const {
  const HwpCharShape* shape = info.CharShapeAt(shape_);
  // Twelve units of 1/7200 inch make one of 1/600; a base size of 1000 gives 83.
  return shape ? shape->base_size / 12 : 0;
}

Ref<_HWP_CHAR> _HWP_CHAR::UnLinkNext() {
  Ref<_HWP_CHAR> rest = std::move(next_);
  // The detached rest must not keep a pointer to an item that may be released before it.
  if (rest) rest->prev_ = nullptr;
  return rest;
}

_HWP_CHAR* _HWP_CHAR::Last() {
  _HWP_CHAR* item = this;
  while (item->next_) item = item->next_.get();
  return item;
}

void _HWP_CHAR_STRING_HAS_STR::Set_String(Ref<_STRING> text) {
  text_ = std::move(text);
  SetRange(shape_, 0, text_ ? text_->Length() : 0);
}

void _HWP_CHAR_STRING_HAS_STR::CopyOwn(_HWP_CHAR_STRING_HAS_STR* copy, int* err) const {
  if (text_) copy->text_ = text_->Clone(err);
}

void _HWP_CHAR_TAG::Construct(int32_t start, int32_t end, uint32_t value, int* err) {
  start_ = std::max(start, 0);
  end_ = std::max(end, start_);
  value_ = value;
}

void _HWP_PARA::destruct() {
  HwpReleaseChain(std::move(chars_));
  HwpReleaseChain(std::move(tags_));
  HwpReleaseChain(std::move(next_));
}

_HWP_PARA* _HWP_PARA::First() {
  _HWP_PARA* para = this;
  while (para->prev_) para = para->prev_;
  return para;
}

_HWP_PARA* _HWP_PARA::Last() {
  _HWP_PARA* para = this;
  while (para->next_) para = para->next_.get();
  return para;
}

_HWP_CHAR* _HWP_PARA::FindControl(uint32_t id) const {
  for (_HWP_CHAR* item = chars_.get(); item; item = item->Next())
    if (static_cast<uint32_t>(item->Type()) == id) return item;
  return nullptr;
}

_HWP_CHAR* _HWP_PARA::QuerySecStyle() const { return FindControl(HwpCtrlId("secd")); }
_HWP_CHAR* _HWP_PARA::QueryColumnStyle() const { return FindControl(HwpCtrlId("cold")); }

int32_t _HWP_PARA::ParaShapeId(const _HWP_DocInfo& info) const {
  // An index the table can't resolve counts as none, so it also falls back to the style.
  if (info.ParaShapeAt(para_shape)) return para_shape;
  const HwpStyle* s = info.StyleAt(style);
  return s && info.ParaShapeAt(s->para_shape) ? s->para_shape : -1;
}

int64_t _HWP_PARA::Height(const _HWP_PARA* first, int32_t offset, const _HWP_PARA* last, int32_t used) {
  int64_t sum = 0;
  for (const _HWP_PARA* para = first; para; para = para->Next()) {
    // Tested before adding, so when first is also last the result is used - offset. With heights
    // 100 and 80, offset 30 and 20 used of a third paragraph, it is 100 + 80 + 20 - 30 = 170. If
    // last is null or never met, the whole chain counts.
    if (para == last) {
      sum += used;
      break;
    }
    // A paragraph not yet laid out has height -1 and adds nothing.
    sum += std::max(para->height, 0);
  }
  return sum - offset;
}

Ref<_HWP_PARA> _HWP_PARA::Clone(int* err) const {
  Ref<_HWP_PARA> copy = New(app(), err);
  if (*err) return nullptr;
  copy->break_kind = break_kind;
  copy->instance_id = instance_id;
  copy->control_bits = control_bits;
  copy->para_shape = para_shape;
  copy->style = style;
  if (text_) copy->text_ = text_->Clone(err);
  // Keeping the tail avoids walking the copied chain again for every item.
  _HWP_CHAR* tail = nullptr;
  for (const _HWP_CHAR* item = chars_.get(); item && !*err; item = item->Next()) {
    Ref<_HWP_CHAR> one = item->Clone(err);
    if (*err) break;
    if (tail) {
      tail = tail->LinkNext(std::move(one));
    } else {
      copy->chars_ = std::move(one);
      tail = copy->chars_.get();
    }
  }
  _HWP_CHAR_TAG* tag_tail = nullptr;
  for (const _HWP_CHAR_TAG* tag = tags_.get(); tag && !*err; tag = tag->Next()) {
    Ref<_HWP_CHAR_TAG> one = _HWP_CHAR_TAG::New(app(), tag->Start(), tag->End(), tag->Value(), err);
    if (*err) break;
    if (tag_tail) {
      tag_tail = tag_tail->LinkNext(std::move(one));
    } else {
      copy->tags_ = std::move(one);
      tag_tail = copy->tags_.get();
    }
  }
  if (*err) return nullptr;
  return copy;
}

void _HWP_PARA_LISTS::Append(Ref<_HWP_PARA> para) {
  if (!para) return;
  if (!first_) {
    first_ = std::move(para);
    last_ = first_->Last();
    return;
  }
  // AssignParas clears the tail, so it is found again here on the first append after it.
  if (!last_) last_ = first_->Last();
  last_ = last_->LinkNext(std::move(para));
}

Ref<_HWP_PARA_LISTS> _HWP_PARA_LISTS::Clone(int* err) const {
  Ref<_HWP_PARA_LISTS> copy = New(app(), kind_, err);
  if (*err) return nullptr;
  copy->properties = properties;
  copy->read_done = read_done;
  copy->text_width = text_width;
  copy->text_height = text_height;
  copy->margin_left = margin_left;
  copy->margin_right = margin_right;
  copy->margin_top = margin_top;
  copy->margin_bottom = margin_bottom;
  copy->max_width = max_width;
  copy->caption_flags = caption_flags;
  copy->caption_width = caption_width;
  copy->caption_gap = caption_gap;
  copy->cell = cell;
  for (const _HWP_PARA* para = first_.get(); para && !*err; para = para->Next()) {
    Ref<_HWP_PARA> one = para->Clone(err);
    if (!*err) copy->Append(std::move(one));
  }
  if (*err) return nullptr;
  return copy;
}

}  // namespace zq
