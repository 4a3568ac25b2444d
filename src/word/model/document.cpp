#include "word/model/document.h"

namespace zq {

void _W_DOCUMENT::Construct(_W_SOURCE* source, int* err) {
  source_ = source;
  for (int kind = 0; kind < kStoryCount && !*err; ++kind)
    stories_[kind] = _W_TEXT_AREA::New(app(), kind, err);
  if (!*err) brc_ = _ARRAY_HASH_LIST::New(app(), err);
  if (!*err) shd_ = _ARRAY_HASH_LIST::New(app(), err);
  if (!*err) tc_ = _ARRAY_HASH_LIST::New(app(), err);
  if (!*err) tcd_ = _ARRAY_HASH_LIST::New(app(), err);
  if (!*err) chars_ = _HASH_LIST::New(app(), kInternBuckets, err);
  if (!*err) paras_ = _HASH_LIST::New(app(), kInternBuckets, err);
  if (!*err) tables_ = _HASH_LIST::New(app(), kInternBuckets, err);
  if (!*err) styles_ = _ID_HASH_LIST::New(app(), kStyleBuckets, err);
  if (!*err) base_char_ = _W_CHAR_STYLE::New(app(), err);
  if (!*err) base_para_ = _W_PARA_STYLE::New(app(), err);
}

_W_TEXT_AREA* _W_DOCUMENT::Story(int kind) const {
  return kind >= 0 && kind < kStoryCount ? stories_[kind].get() : nullptr;
}

bool _W_DOCUMENT::IsBrcStyleNone(int index) const {
  const _W_BRC* brc = BrcAt(index);
  if (!brc) return true;
  return source_ ? source_->IsBrcStyleNone(*brc) : brc->brcType == 0;
}

Ref<_W_CHAR_STYLE> _W_DOCUMENT::InternChar(_W_CHAR_STYLE* props) {
  return Ref<_W_CHAR_STYLE>(props ? static_cast<_W_CHAR_STYLE*>(chars_->AddItem(props)) : nullptr);
}

Ref<_W_PARA_STYLE> _W_DOCUMENT::InternPara(_W_PARA_STYLE* props) {
  return Ref<_W_PARA_STYLE>(props ? static_cast<_W_PARA_STYLE*>(paras_->AddItem(props)) : nullptr);
}

Ref<_W_TABLE_STYLE> _W_DOCUMENT::InternTable(_W_TABLE_STYLE* props) {
  return Ref<_W_TABLE_STYLE>(props ? static_cast<_W_TABLE_STYLE*>(tables_->AddItem(props)) : nullptr);
}

void _W_DOCUMENT::SetBaseStyles(Ref<_W_CHAR_STYLE> chars, Ref<_W_PARA_STYLE> paras) {
  if (chars) base_char_ = std::move(chars);
  if (paras) base_para_ = std::move(paras);
}

_W_PARA_STYLE* _W_DOCUMENT::QueryPStyle(const _W_BASE_PARA* para) const {
  if (para && para->Type() == kParaText && _W_PARA_STYLE::IsTextPStyle(para->ParaStyle()))
    return para->ParaStyle();
  return base_para_.get();
}

_W_CHAR_STYLE* _W_DOCUMENT::QueryCStyle(const _W_BASE_PARA* para) const {
  if (para && para->Type() == kParaText) {
    const _W_CHAR_STYLE* props = static_cast<const _W_TEXT_PARA*>(para)->FirstCharStyle();
    if (props && !props->fSpec) return const_cast<_W_CHAR_STYLE*>(props);
  }
  return base_char_.get();
}

}  // namespace zq
