/*
 * Holds what the parts of an Office Open XML document share while it is read and drawn: images,
 * theme colours, transformed colours, text fonts and hyperlinks. Reading code registers an item
 * and keeps a small number or token for it; drawing code later turns that back into the item or
 * colour. Images, fonts and links with a relationship are looked up before they are created, so
 * repeated references share one entry. Construct_2007 must succeed before the other calls, and
 * destruct releases these lists before the base class goes.
 */
#include "ooxml/viewer/ooxml_viewer.h"

#include "drawing/model/draw_object.h"

#include "graphics/image/image_loader.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/values/xml_value.h"
#include "ooxml/xml/element.h"

namespace zq {

int _7_Color::Trans(int colour) const {
  // The recorded order matters, as each step works on the packed result of the one before. From
  // lightness 0.5, scaling by 60 % and then adding 40 % gives about 0.7; the reverse gives about
  // 0.54.
  for (const ColorTrans& t : transforms_) colour = colour_math::Apply(t.code, colour, t.value);
  return colour;
}

// The base is looked up at every call, so one recorded colour can come out differently for
// different tables.
int _7_Color::Color(_IndexColor* table) const { return Trans(table ? table->IndexColor(base_) : -1); }

void _7_VIEWER::Construct_2007(int* err) {
  MSConstruct(err);
  // After a base failure nothing below is set up; RelationBlipID answers 0 while there is no image
  // list.
  if (*err) return;
  images_ = _XML_IMAGE_LIST::New(app(), err);
  trans_.SetApp(app());
  text_fonts_.SetApp(app());
  links_.SetApp(app());
  link_index_.SetApp(app());
}

void _7_VIEWER::destruct() {
  rships_.reset();
  images_.reset();
  theme_.reset();
  text_fonts_.Free();
  links_.Free();
  link_index_.Free();
  {
    Lock hold(trans_mutex_);
    trans_.Free();
  }
  _MS_VIEWER::destruct();
}

int _7_VIEWER::RelationBlipID(_ZIP_Stream* entry, int* err) {
  *err = ERR_OK;
  if (!entry || !images_) return 0;
  // An entry that is already listed keeps its id, so a picture used on many pages is registered
  // once.
  if (_XML_IMAGE_ITEM* known = images_->Find(entry)) return known->ImageId();
  Ref<_XML_IMAGE_ITEM> item = _XML_IMAGE_ITEM::New(app(), entry, next_image_id_, err);
  _XML_IMAGE_ITEM* listed = *err ? nullptr : images_->Add(std::move(item), err);
  if (!listed) {
    if (!*err) *err = ERR_NO_MEMORY;
    AddImageState(IMAGE_STATE_NO_MEMORY);
    return 0;
  }
  // The id advances only once the item is listed, so a failed attempt does not use one up.
  ++next_image_id_;
  const int id = listed->ImageId();
  if (package_reader_) {
    // The item is already listed here. If the decoder fails, the id is still returned with the
    // error set, and a later request for the same entry finds the item and gets that id with
    // ERR_OK.
    package_reader_->CreateImageDecoder(listed, err);
    if (*err) AddImageState(*err & ERR_NO_MEMORY ? IMAGE_STATE_NO_MEMORY : IMAGE_STATE_PICTURE_FAILED);
  }
  return id;
}

int _7_VIEWER::RelationBlipID(std::string_view id, int* err) {
  *err = ERR_OK;
  _ZIP_Stream* entry = rships_ ? rships_->RelationshipStream(id) : nullptr;
  // An unknown relationship gives 0 with ERR_OK: a missing picture is not reported as an error.
  return entry ? RelationBlipID(entry, err) : 0;
}

Ref<_DRAW_BASE> _7_VIEWER::NewChartShape(_Rship*, int* err) {
  *err = ERR_OK;
  return nullptr;
}

// Without a theme the slot stays a token, 0x08000004 for slot 4, and can still be resolved later.
// Theme_Color and IndexColor answer -1 in that case.
int _7_VIEWER::ThemeColor(int n) {
  const _ColorScheme* scheme = theme_ ? theme_->ColorScheme() : nullptr;
  // The placeholder colour is the style colour of whoever draws: it stays a token.
  if (!scheme || n == kThemePlaceholderSlot) return kThemeColorToken | n;
  return scheme->Color(n);
}

int _7_VIEWER::Theme_Color(int token, int variant) {
  const _ColorScheme* scheme = theme_ ? theme_->ColorScheme() : nullptr;
  return scheme ? scheme->Theme_Color(token, variant) : -1;
}

int _7_VIEWER::IndexColor(int index) {
  const _ColorScheme* scheme = theme_ ? theme_->ColorScheme() : nullptr;
  return scheme ? scheme->Color(index) : -1;
}

int _7_VIEWER::Add_TransColor(_7_Color* colour, int* err) {
  *err = ERR_OK;
  Lock hold(trans_mutex_);
  const int id = trans_.Size();
  // The id must fit into the 24 bits below the token. A full list answers -1 with *err still
  // ERR_OK, so callers have to check the result as well as the error.
  if (id > 0xFFFFFF) return -1;
  trans_.Add(Ref<_7_Color>(colour), err);
  if (*err) return -1;
  // The count is published after the entry is in the list, so it never runs ahead of the stored
  // colours.
  trans_count_.store(trans_.Size(), std::memory_order_release);
  return kTransColorToken | id;
}

int _7_VIEWER::TransColor(_IndexColor* table, int id, int fallback) {
  Ref<_7_Color> colour;
  {
    Lock hold(trans_mutex_);
    if (id < 0 || id >= trans_.Size()) return fallback;
    // The reference taken under the lock keeps the colour alive after the lock is released, so the
    // table is called without holding the mutex.
    colour = trans_[id];
  }
  return colour->Color(table);
}

// Answers the position of the typeface in the font list, adding it at first use: "Arial",
// "Calibri", "Arial" give 0, 1, 0. A missing or empty typeface gives -1 without an error.
int _7_VIEWER::CreateFont(_XML_Element_Tag* tag, int* err) {
  *err = ERR_OK;
  const AttrText face = AttrOf(tag, "typeface");
  if (!face || face->empty()) return -1;
  XmlTextCache cache;
  const auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(face->data()), face->size());
  _STRING* name = cache.Make(app(), bytes, XML_DECODING_UTF8, err);
  if (*err || !name) return -1;
  for (int i = 0; i < text_fonts_.Size(); ++i) {
    if (text_fonts_[i]->Text()->Compare(name->Text())) return i;
  }
  text_fonts_.Add(Ref<_STRING>(name), err);
  return *err ? -1 : text_fonts_.Size() - 1;
}

_MS_Hyperlink* _7_VIEWER::FindHyperlink(const _Rship* rship) const {
  // The index holds positions in links_, which stay valid because links are only appended until
  // destruct frees both.
  const int* at = rship ? link_index_.Find(rship) : nullptr;
  return at ? links_[*at].link.get() : nullptr;
}

void _7_VIEWER::AddHyperlink(_Rship* rship, _MS_Hyperlink* link, int* err) {
  *err = ERR_OK;
  if (!link) return;
  links_.Add(Link{Ref<_Rship>(rship), Ref<_MS_Hyperlink>(link)}, err);
  // A link without a relationship is kept in the list but not indexed, so FindHyperlink cannot
  // return it.
  if (!*err && rship) link_index_.Put(rship, links_.Size() - 1, err);
}

Ref<_MS_Hyperlink> _7_VIEWER::ShapeClickLink(const _XML_Element_Tag* tag, int* err, LinkTargetNamer namer) {
  *err = ERR_OK;
  const AttrText id = AttrOf(tag, "r:id");
  const AttrText action = AttrOf(tag, "action");
  _Rship* rship = id && !id->empty() ? Relationship(*id) : nullptr;
  // An action alone is enough for a link; with neither a relationship nor an action the shape has
  // none, which is not an error.
  if (!rship && (!action || action->empty())) return nullptr;
  // A relationship seen before returns the link built at its first use, with the target and action
  // set then.
  if (_MS_Hyperlink* known = rship ? FindHyperlink(rship) : nullptr) return Ref<_MS_Hyperlink>(known);
  Ref<_MS_Hyperlink> link = _MS_Hyperlink::New(app(), err);
  if (*err) return nullptr;
  XmlTextCache cache;
  auto text = [&](std::string_view v) -> Ref<_STRING> {
    if (v.empty()) return nullptr;
    return Ref<_STRING>(
        cache.Make(app(), {reinterpret_cast<const uint8_t*>(v.data()), v.size()}, XML_DECODING_UTF8, err));
  };
  const std::string_view target = rship ? rship->Target() : std::string_view();
  // A namer replaces the plain target text altogether; if it answers null, the link is left
  // without a target.
  Ref<_STRING> named = namer ? namer(app(), action, target, err) : text(target);
  if (!*err && named) link->Set_Target(named.get(), 0);
  cache.Reset();
  if (!*err && action) link->Set_Action(text(*action).get());
  // Listing comes last, so a link whose texts failed is never found by a later shape.
  if (!*err) AddHyperlink(rship, link.get(), err);
  return *err ? nullptr : link;
}

}  // namespace zq
