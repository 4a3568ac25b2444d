/*
 * Owns a document's stories, shared style records and lookup tables, and answers queries on them
 * for layout. Construct must succeed first, since the lookups use its tables unchecked. Styles are
 * interned so that equal ones share a record, and queries on a paragraph fall back to the base
 * styles. Where file formats differ, as in borders and font names, the source decides.
 */
#include "word/model/document.h"

namespace zq {

// Every creation is skipped once *err is set, and *err is not cleared here, so the caller must
// pass it in as ERR_OK. After a failure the members not yet made are left unset.
void _W_DOCUMENT::Construct(_W_SOURCE* source, int* err) {
  source_ = source;
  for (int kind = 0; kind < kStoryCount && !*err; ++kind)
    stories_[kind] = _W_TEXT_AREA::New(app(), kind, err);
  if (!*err) brc_ = _ARRAY_HASH_LIST::New(app(), err);
  if (!*err) shd_ = _ARRAY_HASH_LIST::New(app(), err);
  if (!*err) tc_ = _ARRAY_HASH_LIST::New(app(), err);
  if (!*err) tcd_ = _ARRAY_HASH_LIST::New(app(), err);
  if (!*err) default_tc_ = _W_TC::New(app(), err);
  if (!*err) chars_ = _HASH_LIST::New(app(), kInternBuckets, err);
  if (!*err) paras_ = _HASH_LIST::New(app(), kInternBuckets, err);
  if (!*err) tables_ = _HASH_LIST::New(app(), kInternBuckets, err);
  if (!*err) styles_ = _ID_HASH_LIST::New(app(), kStyleBuckets, err);
  if (!*err) lists_ = _ID_HASH_LIST::New(app(), kStyleBuckets, err);
  if (!*err) lfos_ = _ID_HASH_LIST::New(app(), kStyleBuckets, err);
  sections_.SetApp(app());
  fonts_.SetApp(app());
  footnotes_.SetApp(app());
  endnotes_.SetApp(app());
  comments_.SetApp(app());
  bookmark_names_.SetApp(app());
  text_box_shapes_.SetApp(app());
  if (!*err) dop_ = _W_DOP::New(app(), err);
  if (!*err) dttm_ = _ARRAY_HASH_LIST::New(app(), err);
  if (!*err) bookmarks_ = _W_BOOKMARK::New(app(), err);
  if (!*err) text_boxes_ = _ID_HASH_LIST::New(app(), kStyleBuckets, err);
  if (!*err) find_objects_ = _ID_HASH_LIST::New(app(), kStyleBuckets, err);
  if (!*err) rs_objects_ = _ID_HASH_LIST::New(app(), kStyleBuckets, err);
  if (!*err) notes_ = _ID_HASH_LIST::New(app(), kStyleBuckets, err);
  if (!*err) endnote_items_ = _ID_HASH_LIST::New(app(), kStyleBuckets, err);
  if (!*err) base_char_ = _W_CHAR_STYLE::New(app(), err);
  if (!*err) base_para_ = _W_PARA_STYLE::New(app(), err);
}

void _W_DOCUMENT::AddRsObject(_W_SPEC_DRAW_ITEM* object, int* err) {
  *err = ERR_OK;
  // An embedded drawing is registered by the picture inside it; one without a picture is ignored
  // and uses up no id.
  if (object && object->Type() == kObjEmbedDraw) object = static_cast<_W_EMBED_DRAW*>(object)->Picture();
  if (!object) return;
  Ref<_W_RS_ITEM> item = _W_RS_ITEM::New(app(), object, err);
  if (*err) return;
  // The id is set before the item enters the list, because FindRsObject looks it up by that id.
  item->id = rs_next_id_++;
  rs_objects_->AddItem(item.get());
}

_W_SPEC_DRAW_ITEM* _W_DOCUMENT::FindRsObject(int id) const {
  if (id < 0) return nullptr;
  auto* item = static_cast<_W_RS_ITEM*>(rs_objects_->FindItem(id));
  return item ? item->object.get() : nullptr;
}

_W_TEXT_AREA* _W_DOCUMENT::Story(int kind) const {
  return kind >= 0 && kind < kStoryCount ? stories_[kind].get() : nullptr;
}

bool _W_DOCUMENT::IsBrcStyleNone(int index) const {
  // A missing border record counts as no border. Without a source to ask, type 0 means none.
  const _W_BRC* brc = BrcAt(index);
  if (!brc) return true;
  return source_ ? source_->IsBrcStyleNone(*brc) : brc->brcType == 0;
}

// Callers must go on with the returned record, which may be an earlier equal one instead of props.
// It is shared, and changing a compared field would no longer match the hash it was filed under.
// Compare ignores grfSet, so those bits may differ from the ones passed in.
Ref<_W_CHAR_STYLE> _W_DOCUMENT::InternChar(_W_CHAR_STYLE* props) {
  return Ref<_W_CHAR_STYLE>(props ? static_cast<_W_CHAR_STYLE*>(chars_->AddItem(props)) : nullptr);
}

Ref<_W_PARA_STYLE> _W_DOCUMENT::InternPara(_W_PARA_STYLE* props) {
  return Ref<_W_PARA_STYLE>(props ? static_cast<_W_PARA_STYLE*>(paras_->AddItem(props)) : nullptr);
}

Ref<_W_TABLE_STYLE> _W_DOCUMENT::InternTable(_W_TABLE_STYLE* props) {
  return Ref<_W_TABLE_STYLE>(props ? static_cast<_W_TABLE_STYLE*>(tables_->AddItem(props)) : nullptr);
}

// A null argument keeps the present base record, so the fallbacks below still have one to return.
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
    // A first run of special characters does not stand for the paragraph's text, so the base style
    // is used instead.
    if (props && !props->fSpec) return const_cast<_W_CHAR_STYLE*>(props);
  }
  return base_char_.get();
}

const _STRING* _W_DOCUMENT::FaceName(const _W_CHAR_STYLE& props, int script) const {
  // A source that names fonts is answered from the record's own names. A symbol run without a
  // symbol font name falls through to the ASCII name, then the East Asian and the HAnsi ones.
  if (source_ && source_->NamesFonts()) {
    if (script == 2 && props.SymFontName()) return props.SymFontName();
    const _STRING* east = props.EastAsiaFontName();
    const _STRING* ascii = props.AsciiFontName();
    const _STRING* first = script == 0 ? east : ascii;
    const _STRING* second = script == 0 ? ascii : east;
    return first ? first : (second ? second : props.HAnsiFontName());
  }
  // Each row lists font ids in order of preference for one script, with -1 filling the shorter
  // rows. A negative id or one without a name is passed over: a symbol run with ftcSym -1 goes on
  // to ftcAscii.
  const int16_t by_script[3][4] = {{props.ftcFE, props.ftcAscii, props.ftcOther, -1},
                                   {props.ftcAscii, props.ftcFE, props.ftcOther, -1},
                                   {props.ftcSym, props.ftcAscii, props.ftcFE, props.ftcOther}};
  // A script outside 0 to 2 is treated as other text.
  const int row = script >= 0 && script <= 2 ? script : 1;
  for (int16_t id : by_script[row])
    if (id >= 0)
      if (const _STRING* name = FontAt(id)) return name;
  return nullptr;
}

_W_LIST_LFO* _W_DOCUMENT::ListOf(const _W_PARA_STYLE* props) const {
  if (!props || props->ilfo <= 0) return nullptr;
  _W_LIST_LFO* lfo = LfoAt(props->ilfo);
  // The list is attached on first use, so even this const query may change the LFO.
  if (lfo && !lfo->ListSheet()) lfo->SetList(ListAt(lfo->lsid));
  return lfo;
}

// Binary search, which needs the sections in ascending order without overlap. The end is
// exclusive: with sections 0 to 100 and 100 to 250, CP 100 belongs to the second. A CP outside
// them all gives null.
_W_SEC_SHEET* _W_DOCUMENT::SectionOfCp(int cp) const {
  int low = 0, high = sections_.Size() - 1;
  while (low <= high) {
    const int mid = low + (high - low) / 2;
    const _W_SEC_SHEET* s = sections_[mid].get();
    if (cp < s->start_cp)
      high = mid - 1;
    else if (cp >= s->end_cp)
      low = mid + 1;
    else
      return sections_[mid].get();
  }
  return nullptr;
}

}  // namespace zq
