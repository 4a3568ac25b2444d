/*
 * Fills slides and master slides from the bytes of their records, sorts their shapes into lists
 * and searches the chain of masters for placeholders and text styles. Setup comes first, since it
 * gives the arrays their app and makes the style list. Both ways of adding a shape meet in
 * AddPlaced, which chooses between master placeholder, background and ordinary shape. The link
 * list is the one part guarded by a mutex here. PptMasterFinder starts from a master's id and
 * falls back step by step from the exact placeholder to more general styles.
 */
#include "present/model/slide.h"

#include <algorithm>

#include "drawing/style/client_anchor.h"

namespace zq {

namespace {

// The length is not checked here: the caller makes sure that four bytes lie at the offset.
int32_t I32At(std::span<const uint8_t> d, size_t at) {
  ByteCursor in(d.data(), d.size());
  in.Seek(at);
  return in.I32();
}

// 1/576 inch to document units, held to 32 bits.
int FromMaster(int64_t v) {
  // Multiplying first keeps the precision: 288 gives 172800 / 576 = 300. The 64-bit product has
  // room for the difference of any two 32-bit edges, and the clamp keeps the cast in range.
  return static_cast<int>(std::clamp<int64_t>(v * 600 / 576, INT32_MIN, INT32_MAX));
}

}  // namespace

// Shapes.

_PPT_TxBx* _PPT_DRAW_ITEM::Txbox() const {
  if (!object_ || object_->Drawtype() != DRAW_TYPE_ITEM) return nullptr;
  // Every client text box of a presentation is a presentation text box.
  return static_cast<_PPT_TxBx*>(static_cast<_DRAW_ITEM*>(object_.get())->ClientTextbox());
}

void _PPT_DRAW_ITEM::SetSize(_VIEWER* viewer, int x, int y, int w, int h, int* err) {
  if (object_) object_->MapRectBound(viewer, nullptr, x, y, w, h, err, 0);
  // The stored box changes only when the object took the new size. Without an object, *err is read
  // as the caller left it, so it must come in as ERR_OK.
  if (*err) return;
  left = x, top = y, width = w, height = h;
}

bool _PPT_DRAW::IsTextbox() const {
  const _PPT_TxBx* box = Txbox();
  // A text box without text does not count.
  return box && box->Length() > 0;
}

const PPT_OeplaceAtom* _PPT_DRAW_STYLE::Placeholder() const {
  const auto* data = object_ ? static_cast<const _PPT_CLIENT_DATA*>(object_->ClientData()) : nullptr;
  return data ? data->Placeholder() : nullptr;
}

_PPT_STYLE* _PPT_DRAW_STYLE::Style() const {
  const _PPT_TxBx* box = Txbox();
  return box ? box->Style() : nullptr;
}

void _PPT_DRAW_STYLE::UpdateStyle(_PPT_STYLE* style) {
  _PPT_TxBx* box = Txbox();
  if (box && style) box->SetStyle(style);
}

void _PPT_DRAW_ARRAY::Add(_PPT_DRAW_ITEM* item, int* err) {
  if (!item) return;
  // A new 3 added to the orders 1, 3, 3, 0 steps back over the 0 and stops at the last 3, which
  // gives 1, 3, 3, 3, 0. An order below 1 is simply appended.
  const int z = item->ZOrder();
  int at = items_.Size();
  if (z >= 1) {
    // After every ordered item of a lower or equal order (equal orders keep reading order);
    // unordered items stay in reading order after the ordered ones.
    while (at > 0 && (items_[at - 1]->ZOrder() > z || items_[at - 1]->ZOrder() < 1)) --at;
  }
  items_.Insert(at, Ref<_PPT_DRAW_ITEM>(item), err);
}

void _SlidePersistAtom::Read(std::span<const uint8_t> record, int* err) {
  // Checked before the first read, so a short record leaves the fields untouched.
  if (record.size() < 20) return Fail(err, ERR_CORRUPT);
  ByteCursor in(record.data(), record.size());
  persist_ref = in.U32();
  flags = in.U32();
  text_count = in.I32();
  slide_id = in.I32();
}

// Slides.

void _PPT_SLIDE::Setup(_SlidePersistAtom* persist, int number, int* err) {
  scheme.SetApp(app());
  shapes_.SetApp(app());
  links_.SetApp(app());
  persist_ = Ref<_SlidePersistAtom>(persist);
  // Without a persist atom the slide keeps the id it has.
  if (persist) slide_id = persist->slide_id;
  instance = number;
  styles_ = _PPT_STYLE_LIST::New(app(), err);
}

void _PPT_SLIDE::destruct() {
  shapes_.Clear();
  scheme.Free();
  links_.Free();
  styles_.reset();
  background_.reset();
  theme.reset();
  timing.reset();
  headers_.reset();
  persist_.reset();
}

void _PPT_SLIDE::SetSlideInfo(std::span<const uint8_t> record, int* err) {
  // The size must match exactly, which makes the fixed offsets below valid. Bytes 4 to 11 are
  // passed over.
  if (record.size() != 24) return Fail(err, ERR_CORRUPT);
  layout = I32At(record, 0);
  master_id = I32At(record, 12);
  notes_id = I32At(record, 16);
  slide_flags = static_cast<uint32_t>(I32At(record, 20));
}

void _PPT_SLIDE::AddColorScheme(std::span<const uint8_t> record, int* err) {
  if (record.size() != 32) return Fail(err, ERR_CORRUPT);
  Array<uint32_t> colours(app());
  colours.Reserve(8, err);
  if (*err) return;
  ByteCursor in(record.data(), record.size());
  // Only the low 24 bits are kept, so 0xFE112233 is stored as 0x112233.
  for (int i = 0; i < 8; ++i) colours.Add(in.U32() & 0xFFFFFFu, err);
  // The colours are gathered in a local array, so a failed reservation leaves the old scheme in
  // place.
  scheme = std::move(colours);
}

void _PPT_SLIDE::Alloc_ColorScheme(int n, int* err) {
  if (n < 8 || n > 12) return Fail(err, ERR_BAD_ARGUMENT);
  Array<uint32_t> colours(app());
  colours.Reserve(n + 1, err);
  if (*err) return;
  // One entry more than n is made, so n = 8 gives 9 unset colours, with valid indexes 0 to n.
  for (int i = 0; i <= n; ++i) colours.Add(ppt_colour::kUnset, err);
  scheme = std::move(colours);
}

void _PPT_SLIDE::SSSetSlideInfo(std::span<const uint8_t> record, int* err) {
  // The fields below take 4 + 4 + 2 + 2 + 1 = 13 bytes.
  if (record.size() <= 12) return Fail(err, ERR_CORRUPT);
  ByteCursor in(record.data(), record.size());
  show_info.slide_time = in.I32();
  show_info.sound_id = in.I32();
  show_info.effect = in.U16();
  show_info.flags = in.U16();
  show_info.speed = in.U8();
  has_show_info = true;
}

void _PPT_SLIDE::AddHeadersFootersAtom(std::span<const uint8_t> record, int* err) {
  // A short record is ignored without an error, unlike the slide records above, which answer
  // ERR_CORRUPT.
  if (record.size() < 4) return;
  if (!headers_) {
    headers_ = _PPT_HdFooters::New(app(), err);
    if (!headers_) return;
    headers_->flags = _PPT_HdFooters::kNotSet;
  }
  ByteCursor in(record.data(), record.size());
  headers_->format_id = in.I16();
  headers_->flags = in.U16();
}

void _PPT_SLIDE::AddHeadersFootersString(int kind, std::span<const uint8_t> record, int* err) {
  if (kind < 0 || kind > 2 || record.empty()) return;
  if (!headers_) {
    headers_ = _PPT_HdFooters::New(app(), err);
    if (!headers_) return;
    // Marks that a text came without flags; HeaderFooter() fills them in on demand, and a later
    // atom overwrites the mark.
    headers_->flags = _PPT_HdFooters::kNotSet;
  }
  Ref<_STRING> text = _STRING::New(app(), 2, err);
  // Characters are read two bytes at a time, so an odd last byte is dropped: 5 bytes give 2
  // characters. The old text is replaced only once the whole new one is built.
  if (!text) return;
  ByteCursor in(record.data(), record.size());
  while (in.Has(2) && *err == ERR_OK) text->Add(in.U16(), err);
  if (*err) return;
  headers_->texts[kind] = std::move(text);
}

// A slide without settings of its own answers the document's, which may be null. Flags still
// marked kNotSet are taken from the document, or default to date and footer, and are stored in the
// slide's own object.
_PPT_HdFooters* _PPT_SLIDE::HeaderFooter(_PPT_HdFooters* document) {
  if (!headers_) return document;
  if (headers_->flags == _PPT_HdFooters::kNotSet) {
    headers_->flags = document ? document->flags : (_PPT_HdFooters::kDate | _PPT_HdFooters::kFooter);
    headers_->format_id = document ? document->format_id : 0;
  }
  return headers_.get();
}

void _PPT_SLIDE::MasterStyle9Atom(int type, std::span<const uint8_t> record) {
  _PPT_STYLE* style = styles_ ? styles_->Find(type) : nullptr;
  if (!style) return;
  ByteCursor in(record.data(), record.size());
  style->MasterStyle9Atom(in);
}

// The caller holds links_mutex_. Links are compared by address, not by target.
bool _PPT_SLIDE::HasLinkLocked(const _MS_Hyperlink* link) const {
  for (const auto& area : links_) {
    if (area->Hyperlink() == link) return true;
  }
  return false;
}

void _PPT_SLIDE::AddHyperlink(_MS_HLink* link, int* err) {
  if (!link || !link->Hyperlink() || !link->Hyperlink()->Target()) return;
  Lock lock(links_mutex_);
  if (HasLinkLocked(link->Hyperlink())) return;
  // New links go to the front, so a hit test meets the latest one first.
  links_.Insert(0, Ref<_MS_HLink>(link), err);
}

void _PPT_SLIDE::AddLinkArea(_MS_Hyperlink* link, const HitRect& rect, int* err) {
  *err = ERR_OK;
  if (!link || !link->Target()) return;
  Lock lock(links_mutex_);
  _MS_HLink* area = nullptr;
  for (const auto& held : links_) {
    if (held->Hyperlink() == link) area = held.get();
  }
  if (!area) {
    Ref<_MS_HLink> made = _MS_HLink::New(app(), link, err);
    if (*err) return;
    links_.Insert(0, made, err);
    if (*err) return;
    area = made.get();
  }
  // An area reported again with the same four edges is not added twice, so repeated calls do not
  // make the list grow.
  for (int i = 0; i < area->RectCount(); ++i) {
    const HitRect& r = area->RectAt(i);
    if (r.left == rect.left && r.top == rect.top && r.right == rect.right && r.bottom == rect.bottom) return;
  }
  area->AddRect(rect.left, rect.top, rect.right, rect.bottom, err);
}

bool _PPT_SLIDE::IsHasHyperlink(const _MS_Hyperlink* link) const {
  Lock lock(links_mutex_);
  return HasLinkLocked(link);
}

_MS_HLink* _PPT_SLIDE::Hyperlink(int x, int y, int w, int h) const {
  Lock lock(links_mutex_);
  // The edges are summed in 64 bits and capped: x = 2147483000 with w = 1000 gives 2147483647
  // instead of overflowing.
  const int right = static_cast<int>(std::min<int64_t>(int64_t{x} + w, INT32_MAX));
  const int bottom = static_cast<int>(std::min<int64_t>(int64_t{y} + h, INT32_MAX));
  for (const auto& area : links_) {
    if (area->IsIn(x, y, right, bottom)) return area.get();
  }
  return nullptr;
}

int _PPT_SLIDE::HyperlinkCount() const {
  Lock lock(links_mutex_);
  return links_.Size();
}

bool _PPT_SLIDE::IsMasterStyle(const _CLIENT_DATA* data) {
  const auto* ppt = static_cast<const _PPT_CLIENT_DATA*>(data);
  const PPT_OeplaceAtom* atom = ppt ? ppt->Placeholder() : nullptr;
  if (!atom) return false;
  // Either condition is enough: placement 13 with index 0 is an ordinary shape, while placement 13
  // with index 2 is a placeholder.
  return (atom->placement >= 1 && atom->placement <= 10) || atom->master_index != 0;
}

void _PPT_SLIDE::AddPlaced(_DRAW_BASE* object, int l, int t, int w, int h, bool ppt, bool place,
                           _VIEWER* viewer, int* err) {
  Ref<_PPT_DRAW_ITEM> item;
  const bool placeholder = IsMasterStyle(object->ClientData());
  if (placeholder)
    item = _PPT_DRAW_STYLE::New(app(), object, err);
  else
    item = _PPT_DRAW::New(app(), object, err);
  if (!item) return;
  item->left = l;
  item->top = t;
  item->width = w;
  item->height = h;
  // The geometry is kept: slide drawing places master placeholders again at other sizes.
  if (place) object->MapRectBound(viewer, nullptr, 0, 0, w, h, err, 0);
  if (*err) return;
  // The order of these tests matters: a placeholder is taken out first, so it never becomes the
  // background. With ppt set, a shape with flag 0x400 becomes the background, and another shape
  // whose style says background is left out. What remains goes to the list by its order.
  if (placeholder) return AddMasterDrawStyle(item.get(), err);
  if (ppt && object->ShapeFlag(0x400)) return SetBackgroundDraw(item.get());
  if (ppt && object->ShapeStyle() && object->ShapeStyle()->IsBackground()) return;
  shapes_.Add(item.get(), err);
}

void _PPT_SLIDE::AddDrawItem(_VIEWER* viewer, _DRAW_BASE* object, int* err) {
  if (!object) return;
  int l = 0, t = 0, w = 0, h = 0;
  _CLIENT_ANCHOR* anchor = object->ClientAnchor();
  const bool anchored = anchor && anchor->Type() == CLIENT_ANCHOR_PPT;
  if (anchored) {
    const auto* a = static_cast<_PPT_CLIENT_ANCHOR*>(anchor);
    // The edges may come in either order: left 576 and right 288 give l = 300 and w = 300. The
    // differences are taken in 64 bits, since two 32-bit edges can lie further apart than an int
    // holds. A shape without such an anchor keeps a zero box and its geometry is not mapped.
    l = FromMaster(std::min<int64_t>(a->left, a->right));
    t = FromMaster(std::min<int64_t>(a->top, a->bottom));
    w = FromMaster(std::abs(int64_t{a->right} - a->left));
    h = FromMaster(std::abs(int64_t{a->bottom} - a->top));
  }
  AddPlaced(object, l, t, w, h, true, anchored, viewer, err);
}

void _PPT_SLIDE::AddDrawItem2(_VIEWER* viewer, _DRAW_BASE* object, int* err) {
  if (!object) return;
  // The object carries its own box here, so it is mapped at once, and the background tests are
  // skipped.
  AddPlaced(object, object->x, object->y, object->width, object->height, false, true, viewer, err);
}

_PPT_DRAW_ITEM* _PPT_SLIDE::QueryFirstTextbox() const {
  _PPT_DRAW_ITEM* best = nullptr;
  for (int i = 0; i < shapes_.Count(); ++i) {
    _PPT_DRAW_ITEM* item = shapes_.At(i);
    // Strictly higher up wins, so of two boxes with the same top the earlier in the list stays.
    if (item->IsTextbox() && (!best || item->top < best->top)) best = item;
  }
  return best;
}

// Masters.

void _PPT_MASTER_SLIDE::Construct(_SlidePersistAtom* persist, int number, int* err) {
  Setup(persist, number, err);
  draw_styles_.SetApp(app());
  ext_schemes_.SetApp(app());
}

void _PPT_MASTER_SLIDE::destruct() {
  draw_styles_.Clear();
  ext_schemes_.Free();
  _PPT_SLIDE::destruct();
}

void _PPT_MASTER_SLIDE::AddMasterDrawStyle(_PPT_DRAW_ITEM* item, int* err) { draw_styles_.Add(item, err); }

_PPT_DRAW_STYLE* _PPT_MASTER_SLIDE::FindMasterDrawStyle(int id) const {
  for (int i = 0; i < draw_styles_.Count(); ++i) {
    auto* style = static_cast<_PPT_DRAW_STYLE*>(draw_styles_.At(i));
    const PPT_OeplaceAtom* atom = style->Placeholder();
    // The first match in list order wins.
    if (atom && atom->placement == id) return style;
  }
  return nullptr;
}

_PPT_DRAW_STYLE* _PPT_MASTER_SLIDE::FindMasterDrawStyle(const PPT_OeplaceAtom* asked) const {
  if (!asked) return nullptr;
  _PPT_DRAW_STYLE* best = nullptr;
  const PPT_OeplaceAtom* best_atom = nullptr;
  for (int i = 0; i < draw_styles_.Count(); ++i) {
    auto* style = static_cast<_PPT_DRAW_STYLE*>(draw_styles_.At(i));
    const PPT_OeplaceAtom* atom = style->Placeholder();
    // A candidate needs only the type or the index asked for; the tests below rank the candidates.
    // Asked for position 2 and index 5, the styles (2, 1), (2, 5), (7, 5) go like this: the first
    // is taken, the second replaces it because the first lacks the index, and the third is passed
    // over because the best already has the type.
    if (!atom || !(atom->placement == asked->position || atom->master_index == asked->index)) continue;
    if (best_atom) {
      const bool same_type = best_atom->placement == atom->placement;
      if (same_type && best_atom->master_index == asked->index) continue;
      if (!same_type && best_atom->placement == asked->position) continue;
    }
    best = style;
    best_atom = atom;
  }
  return best;
}

void _PPT_MASTER_SLIDE::Update_Master_Styles() {
  if (!styles_) return;
  // UpdateStyle() ignores a null style, so a text type missing from the list leaves the
  // placeholder as it was.
  if (_PPT_DRAW_STYLE* title = FindMasterDrawStyle(1)) title->UpdateStyle(styles_->Find(1));
  if (_PPT_DRAW_STYLE* body = FindMasterDrawStyle(2)) body->UpdateStyle(styles_->Find(2));
}

void _PPT_MASTER_SLIDE::AddExtColorScheme(std::span<const uint8_t> record, int* err) {
  if (record.size() != 32) return Fail(err, ERR_CORRUPT);
  // Room for all eight is reserved first, so a failure adds no part of a scheme. Schemes lie end
  // to end: the second takes entries 8 to 15.
  ext_schemes_.Reserve(ext_schemes_.Size() + 8, err);
  if (*err) return;
  ByteCursor in(record.data(), record.size());
  for (int i = 0; i < 8; ++i) ext_schemes_.Add(in.U32() & 0xFFFFFFu, err);
}

// Searches along the master chain.

namespace {

// Slide placeholder ids to master ones: title, body, centred title, subtitle, vertical title,
// vertical body.
int MasterPlaceholder(int id) {
  static constexpr int kMap[] = {1, 2, 3, 4, 1, 2};
  // For example 15 becomes 3 and 18 becomes 2, while 7 stays 7.
  return id >= 13 && id <= 18 ? kMap[id - 13] : id;
}

// The .ppt style key of a master placeholder: title 0, body 1, centred title 6, subtitle 5.
int TextKey(int e) {
  static constexpr int kKey[] = {0, 1, 6, 5};
  return e >= 1 && e <= 4 ? kKey[e - 1] : e;
}

}  // namespace

_PPT_DRAW_STYLE* PptMasterFinder::FindMasterDrawItem(int master_id, int id) const {
  if (id < 0) return nullptr;
  int e = MasterPlaceholder(id);
  _PPT_DRAW_STYLE* hit = nullptr;
  // A centred title or subtitle has a second chance as plain title or body: id 16 becomes 4, the
  // whole chain is searched for 4, and only then for 4 - 2 = 2. Other ids leave after one pass.
  for (int pass = 0; pass < 2 && !hit; ++pass) {
    WalkMasters(master_id, [&](_PPT_SLIDE* m) {
      hit = m->FindMasterDrawStyle(e);
      return hit != nullptr;
    });
    if (e != 3 && e != 4) break;
    e -= 2;
  }
  // A hit that is no single draw item answers null; the search does not go on behind it.
  if (!hit || !hit->Object() || hit->Object()->Drawtype() != DRAW_TYPE_ITEM) return nullptr;
  return hit;
}

bool PptMasterFinder::IsLayout(const _PPT_SLIDE* master) const {
  const _PPT_SLIDE* follows = master ? Master(master->master_id) : nullptr;
  // A master that names itself follows nobody, so it is no layout, and neither is the last one of
  // a chain.
  return follows && follows != master;
}

// Goes from the most exact source to the most general. For id 16 (e = 4) these are placeholder 4
// along the chain, placeholder 2 along the chain, style key 5 in the masters' lists, the body
// style of the last master, and at last the given title style.
_PPT_STYLE* PptMasterFinder::FindTextStyle(int master_id, int id, _PPT_STYLE* title,
                                           const _PPT_STYLE_LIST* document) const {
  if (id < 13 || id > 18) return nullptr;
  const int e = MasterPlaceholder(id);
  _PPT_STYLE* style = nullptr;
  auto by_placeholder = [&](int which) {
    WalkMasters(master_id, [&](_PPT_SLIDE* m) {
      _PPT_DRAW_STYLE* placeholder = m->FindMasterDrawStyle(which);
      // A placeholder without a style does not stop the walk; the next master is asked.
      style = placeholder ? placeholder->Style() : nullptr;
      return style != nullptr;
    });
  };
  by_placeholder(e);
  if (!style) by_placeholder(e == 1 || e == 3 ? 1 : 2);
  if (style) return style;
  _PPT_SLIDE* last = nullptr;
  WalkMasters(
      master_id,
      [&](_PPT_SLIDE* m) {
        style = m->Styles() ? m->Styles()->Find(TextKey(e)) : nullptr;
        return style != nullptr;
      },
      &last);
  if (style) return style;
  // No master stopped the walk, so last is the end of the chain, or null when the first id names
  // no master.
  if (last && last->Styles()) {
    style = last->Styles()->Find(e == 1 || e == 3 ? PPT_TEXT_TITLE : PPT_TEXT_BODY);
    if (style) return style;
  }
  if (e == 3 || e == 4) return title;
  return document ? document->Find(TextKey(e)) : nullptr;
}

}  // namespace zq
