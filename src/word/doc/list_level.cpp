#include "word/doc/list_level.h"

#include "word/doc/sprm.h"

namespace zq {

void _W_LIST_LEVEL_Ver97::SetCharStyleSprm(std::span<const uint8_t> grpprl, int* err) {
  *err = ERR_OK;
  chpx_.Clear();
  chpx_.Append(grpprl, err);
  cached_.reset();
}

Ref<_W_CHAR_STYLE> _W_LIST_LEVEL_Ver97::NumberCharStyle(_W_CHAR_STYLE* base, int* err) {
  *err = ERR_OK;
  if (chpx_.Empty() || !doc_) return Ref<_W_CHAR_STYLE>(base);
  if (cached_ && cached_base_.get() == base) return cached_;
  Ref<_W_CHAR_STYLE> props = base ? base->CloneRecord(err) : _W_CHAR_STYLE::New(app(), err);
  if (*err) return Ref<_W_CHAR_STYLE>(base);
  _W_SPRM::ParseCharStyle(doc_, chpx_.Span(), props.get(), base, err);
  if (*err) return Ref<_W_CHAR_STYLE>(base);
  // A number is never a special run of its own.
  props->fSpec = 0;
  cached_base_ = Ref<_W_CHAR_STYLE>(base);
  cached_ = doc_->InternChar(props.get());
  return cached_;
}

}  // namespace zq
