/*
 * Keeps the raw character modifiers of a list number and applies them over a paragraph's run
 * properties on request, remembering the last result for as long as base and modifiers stay the
 * same.
 */
#include "word/doc/list_level.h"

#include "framework/viewer/viewer.h"
#include "word/doc/sprm.h"

namespace zq {

void _W_LIST_LEVEL_Ver97::SetCharStyleSprm(std::span<const uint8_t> grpprl, int* err) {
  *err = ERR_OK;
  chpx_.Clear();
  chpx_.Append(grpprl, err);
  // The result made with the old modifiers would otherwise be returned again for the same base.
  cached_.reset();
}

void _W_LIST_LEVEL_Ver97::CopyFrom(const _W_LIST_LEVEL_Ver97& source, int* err) {
  CopyLevel(source, err);
  if (!*err) SetCharStyleSprm(source.chpx_.Span(), err);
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
  // Holding a reference keeps the base alive, so its address cannot come to mean another style in
  // the comparison above.
  cached_base_ = Ref<_W_CHAR_STYLE>(base);
  cached_ = doc_->InternChar(props.get());
  return cached_;
}

uint16_t _W_LIST_LEVEL_Ver97::TransBulletChar(_W_CHAR_STYLE* props, uint16_t ch) const {
  const _STRING* face = props && doc_ ? doc_->FaceName(*props, 1) : nullptr;
  if (nfc != kNfcBullet || !face || face->Length() == 0) return ch;
  uint16_t name[64];
  // Names past 64 units are cut to fit the buffer.
  const int n = face->Length() < 64 ? face->Length() : 64;
  for (int i = 0; i < n; ++i) name[i] = static_cast<uint16_t>(face->GetAt(i));
  return static_cast<uint16_t>(_VIEWER::TransBulletChar(name, n, ch));
}

}  // namespace zq
