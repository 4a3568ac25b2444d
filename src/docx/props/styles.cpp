/*
 * Files styles under their ids and answers which properties, default styles and theme fonts a
 * handler starts from. The props object notes a style marked default, then hands it to the list,
 * which finds it again through a hash of its id. The base lookups go from the given style to the
 * default paragraph style and at last to the document's base records.
 */
#include "docx/props/styles.h"

namespace zq {

void _7_W_STYLE::Construct(int type, std::string_view id, int* err) {
  type_ = type;
  id_.SetApp(app());
  if (id.empty()) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(id.data());
  id_.Append(std::span<const uint8_t>(bytes, id.size()), err);
  if (*err) return;
  // Ids are ASCII in practice; other bytes stay as they are, one per character.
  id_string_ = _STRING::New(app(), bytes, 0, static_cast<int>(id.size()), 1, err);
}

void _7_W_STYLE_LIST::AddStyle(Ref<_7_W_STYLE> style, int* err) {
  *err = ERR_OK;
  if (!style) return;
  const uint64_t key = NameKey(style->Id());
  // Room comes first because the index entry is written before the style it points to; a shortage
  // here must not leave an entry without a style.
  styles_.Reserve(styles_.Size() + 1, err);
  if (*err) return;
  index_.Put(key, styles_.Size(), err);
  if (*err) return;
  styles_.Add(std::move(style), err);
}

_7_W_STYLE* _7_W_STYLE_LIST::Style(std::string_view id) const {
  const int32_t* at = index_.Find(NameKey(id));
  if (!at) return nullptr;
  if (styles_[*at]->Id() == id) return styles_[*at].get();
  // Two ids with one hash: the latest with this id, by a walk.
  for (int i = styles_.Size() - 1; i >= 0; --i)
    if (styles_[i]->Id() == id) return styles_[i].get();
  return nullptr;
}

void _7_W_PROPS::Construct(_W_DOCUMENT* doc, _7_VIEWER* viewer, int* err) {
  doc_ = doc;
  viewer_ = viewer;
  styles_ = _7_W_STYLE_LIST::New(app(), err);
}

void _7_W_PROPS::AddStyle(Ref<_7_W_STYLE> style, int* err) {
  *err = ERR_OK;
  if (!style) return;
  const int type = style->Type();
  // A style marked default becomes the default of its kind; of two, the later one stands.
  if (style->IsDefault() && type >= k7StylePara && type <= k7StyleTable) defaults_[type] = style;
  // This comes last: the move empties `style`, which the default above still had to share.
  styles_->AddStyle(std::move(style), err);
}

_7_W_STYLE* _7_W_PROPS::DefaultStyle(int type) const {
  return type >= k7StylePara && type <= k7StyleTable ? defaults_[type].get() : nullptr;
}

_W_PARA_STYLE* _7_W_PROPS::ParaBase(const _7_W_STYLE* style) const {
  if (style && style->ParaStyle()) return style->ParaStyle();
  const _7_W_STYLE* normal = DefaultStyle(k7StylePara);
  if (normal && normal->ParaStyle()) return normal->ParaStyle();
  return DefaultPStyle();
}

_W_CHAR_STYLE* _7_W_PROPS::RunBase(const _7_W_STYLE* style) const {
  // The kind is tested because table and character styles hold run properties too, and those are
  // no start for a paragraph's runs. ParaBase makes no such test.
  if (style && style->Type() == k7StylePara && style->CharStyle()) return style->CharStyle();
  const _7_W_STYLE* normal = DefaultStyle(k7StylePara);
  if (normal && normal->CharStyle()) return normal->CharStyle();
  return DefaultCStyle();
}

_STRING* _7_W_PROPS::ThemeFont(std::string_view value) const {
  if (!viewer_ || value.empty()) return nullptr;
  auto usable = [](const _FontScheme* font) -> _STRING* {
    _STRING* face = font ? font->Typeface() : nullptr;
    return face && face->Length() > 0 ? face : nullptr;
  };
  if (_STRING* face = usable(viewer_->Theme_FontScheme(value))) return face;
  // When "minorHAnsi" itself gives no usable face, its prefix leads to the plain "minor" entry.
  if (value.starts_with("major")) return usable(viewer_->Theme_FontScheme(std::string_view("major")));
  if (value.starts_with("minor")) return usable(viewer_->Theme_FontScheme(std::string_view("minor")));
  return nullptr;
}

}  // namespace zq
