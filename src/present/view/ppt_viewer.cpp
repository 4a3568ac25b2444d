/*
 * Takes in document records, makes slides and masters from them, and serves fonts, bullets,
 * colours and found text to the drawing code. Page slides are handed over to the viewer, while
 * masters stay in a list here. The document atom has to arrive before the first slide is made,
 * since slide numbers and sizes are worked out at that moment. A search match is stored before a
 * new drawing starts, so that the text drawers find it when they ask. Damaged fonts and bullet
 * pictures are dropped, and only a shortage of memory is reported for them.
 */
#include "present/view/ppt_viewer.h"

#include <algorithm>

#include "base/io/byte_cursor.h"
#include "base/numbers/saturate.h"
#include "drawing/model/draw_object.h"
#include "drawing/paint/draw_steps.h"
#include "drawing/records/blip_store.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/line_style.h"
#include "drawing/style/text_style.h"
#include "framework/images/image_draw.h"
#include "framework/search/find_progress.h"
#include "graphics/colour/index_color.h"
#include "graphics/device/dc.h"
#include "graphics/image/decoder.h"
#include "present/text/txbox_draw.h"
#include "present/view/ppt_find.h"
#include "present/view/slide_drawer.h"

namespace zq {

// The fields add up to the 40 bytes asked for: four sizes (16), the skipped ratio (8), two master
// ids (8), two 16-bit values (4) and four flag bytes (4). The size test comes first, so no read
// runs past the body.
bool PptDocInfo::Read(std::span<const uint8_t> body) {
  if (body.size() != kSize) return false;
  ByteCursor in(body);
  slide_width = in.I32();
  slide_height = in.I32();
  notes_width = in.I32();
  notes_height = in.I32();
  in.Skip(8);  // the zoom ratio of the server
  notes_master = in.I32();
  handout_master = in.I32();
  first_slide_number = in.I16();
  slide_size_kind = in.I16();
  save_with_fonts = in.U8();
  omit_title_place = in.U8();
  right_to_left = in.U8();
  show_comments = in.U8();
  return true;
}

// Stops at the first list that cannot be made and leaves the later ones null, which is why
// AddFontEntity, FontName and the header setters test for null before use.
void PptDeck::DeckConstruct(void* app, int* err) {
  masters_.SetApp(app);
  bullet_pictures_.SetApp(app);
  styles_ = _PPT_STYLE_LIST::New(app, err);
  if (*err) return;
  fonts_ = _PPT_FontEntityList::New(app, err);
  if (*err) return;
  slide_headers_ = _PPT_HdFooters::New(app, err);
  if (*err) return;
  notes_headers_ = _PPT_HdFooters::New(app, err);
}

_PPT_HdFooters* PptDeck::Headers(int kind) const {
  if (kind == kSlideHeaders) return slide_headers_.get();
  if (kind == kNotesHeaders) return notes_headers_.get();
  return nullptr;
}

void PptDeck::SetHeadersAtom(int kind, std::span<const uint8_t> body) {
  _PPT_HdFooters* headers = Headers(kind);
  if (body.size() < 4 || !headers) return;
  ByteCursor in(body);
  headers->format_id = in.I16();
  headers->flags = in.U16();
}

void PptDeck::SetHeadersString(int kind, int text_kind, std::span<const uint8_t> body, int* err) {
  *err = ERR_OK;
  _PPT_HdFooters* headers = Headers(kind);
  if (text_kind < 0 || text_kind > 2 || !headers || body.empty()) return;
  Ref<_STRING> text = _STRING::New(Viewer()->app(), body.data(), 0, static_cast<int>(body.size()), 2, err);
  // A text that cannot be made leaves the earlier one of this kind in place, as does an empty
  // body, which returns above.
  if (!*err) headers->texts[text_kind] = std::move(text);
}

void PptDeck::DeckClose() {
  title_style_.reset();
  slide_headers_.reset();
  notes_headers_.reset();
  styles_.reset();
  fonts_.reset();
  bullet_pictures_.Free();
  // This is a bare pointer to one of the masters, so it is cleared before the list that owns them
  // is freed.
  current_master_.store(nullptr, std::memory_order_relaxed);
  masters_.Free();
}

bool PptDeck::DeckHasString(_DRAW_ITEM* item) const {
  // Every client text box of a presentation is a presentation text box.
  auto* box = item ? static_cast<_PPT_TxBx*>(item->ClientTextbox()) : nullptr;
  return box && box->Length() > 0;
}

// The page drawer writes this number to the device before it draws the slide. It counts from the
// deck's first slide number, so it can differ from the page's index in the viewer.
int PptDeck::PageNumber(_DC* dc) { return dc ? dc->page_number : -1; }

void PptDeck::AddFontEntity(int id, std::span<const uint8_t> body, int* err) {
  *err = ERR_OK;
  if (!fonts_) return;
  fonts_->NewFontEntity(id, body, err);
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
}

const _STRING* PptDeck::FontName(int id) {
  const _PPT_FontEntity* font = fonts_ ? fonts_->Find(id) : nullptr;
  return font ? font->Facename() : nullptr;
}

void PptDeck::AddBulletPicture(int index, std::span<const uint8_t> body, int* err) {
  *err = ERR_OK;
  // Picture bullets share the viewer's picture registry with the blip store, whose ids are
  // small positive numbers; these take ids of their own above them.
  constexpr int kIdBase = 0x40000000;
  constexpr size_t kKindBytes = 2;
  if (index < 0 || index > kMaxBulletPicture || body.size() <= kKindBytes) return;
  BlipType type;
  const std::span<const uint8_t> record = body.subspan(kKindBytes);
  if (!TestBlipType(record, false, &type)) return;
  // The largest index, 0xFFF, gives the id 0x40000FFF, which still fits an int. Offset and size
  // count from the picture record, after the two lead bytes.
  Ref<_IMG_DECODER> job = _IMG_DECODER::New(
      Viewer()->app(), Viewer()->Images(), kIdBase + index, type.kind,
      record.subspan(static_cast<size_t>(type.offset), static_cast<size_t>(type.size)), err);
  if (!job) {
    if (*err != ERR_NO_MEMORY) *err = ERR_OK;
    return;
  }
  // Bullet pictures are small: decode to the end now, in the job's own steps.
  do {
    job->DoProgress(err);
  } while (*err == ERR_CONTINUE);
  if (*err == ERR_NO_MEMORY) return;
  *err = ERR_OK;
  // A decoder may end without an error and still have no picture; the index then keeps whatever it
  // had.
  if (!job->DrawItem()) return;
  // Indexes may arrive with gaps: if picture 5 comes first, the list grows to 6 entries.
  // HasBulletPicture therefore tests the entry itself as well as the range.
  if (index >= bullet_pictures_.Size()) {
    bullet_pictures_.Resize(index + 1, err);
    if (*err) return;
  }
  bullet_pictures_[index] = Ref<_IMG_DRAW_ITEM>(job->DrawItem());
}

void PptDeck::AddLinkArea(_DRAW_Hcy* drawer, _MS_Hyperlink* link, int left, int top, int right, int bottom,
                          int* err) {
  *err = ERR_OK;
  // The page drawer above the text keeps the areas, as it does for the links of whole shapes.
  _SHAPE_PAGE_Hcy* page = _SHAPE_PAGE_Hcy::Find(drawer);
  if (!page || !link || !link->Target()) return;
  // The area ends up in the slide's own list, which belongs to the page and not to one drawing,
  // and several drawings may run at once.
  Lock lock(Viewer()->DrawingMutex());
  page->AddShapeLink(link, left, top, right, bottom, err);
}

bool PptDeck::HasBulletPicture(int id) {
  return id >= 0 && id < bullet_pictures_.Size() && bullet_pictures_[id];
}

bool PptDeck::DrawBulletPicture(_DC* dc, int id, int x, int y, int w, int h, int* err) {
  *err = ERR_OK;
  if (!HasBulletPicture(id)) return true;
  DrawPicture(dc, bullet_pictures_[id].get(), x, y, w, h, err);
  return true;
}

void PptDeck::DrawPicture(_DC* dc, _IMG_DRAW_ITEM* picture, int x, int y, int w, int h, int* err) {
  *err = ERR_OK;
  if (!picture || w <= 0 || h <= 0) return;
  Owned<_IMG_DRAW_Hcy> node =
      _IMG_DRAW_Hcy::New(Viewer()->app(), Viewer(), picture, x, y, w, h, nullptr, err);
  if (*err) return;
  // The node draws the picture in one step and frees itself.
  int counter = 0;
  node.release()->DoDraw(dc, &counter, err);
}

void PptDeck::DrawDeckText(_DRAW_Hcy* caller, _DC* dc, _TEXT_STYLE* style, _DRAW_ITEM* item, int x, int y,
                           int w, int h, int* err) {
  DrawShapeTxbox(this, caller, dc, style, item, x, y, w, h, err);
}

void PptDeck::DeckProgress(int* err) {
  *err = ERR_OK;
  int find = ERR_OK;
  Viewer()->FindProgress(&find);
  *err = find & ~ERR_FLAG_MASK ? find : find & ERR_FLAG_MASK;
}

void PptDeck::DeckFindProgress(int* err) {
  Ref<_PPT_FIND_PROGRESS> job = _PPT_FIND_PROGRESS::New(Viewer()->app(), this, err);
  if (*err) return;
  Viewer()->SetFindJob(job.get());
}

// The block and its page are stored before the redraw, because FindBlock() hands out the block
// only while the found page is above 0. A match that is not laid out gets a rectangle of -1: the
// current page and the scroll position then stay as they are, but the drawing still starts again.
void PptDeck::SetFindBlock(int page, _DRAW_ITEM* item, int x, int y, const PptFindBlock& block) {
  find_block_ = block;
  found_page_ = page;
  found_rect_ = FindRect(page, item, x, y, static_cast<const _PPT_TxBx*>(block.box), block);
  if (found_rect_.left != -1) {
    Viewer()->SetCurPageIndex(page);
    Viewer()->ScrollToShow(found_rect_.left, found_rect_.top, found_rect_.right, found_rect_.bottom,
                           kFindMargin);
  }
  Viewer()->DrawProgressStart(nullptr);
}

// Repeats the steps that place a shape's text when it is drawn: slide corner, drawing origin and
// shape position, then the text rectangle, then the text area, and last the span of the found
// characters inside it. A change to how shapes hand over their text box has to be made here too,
// or the view scrolls to the wrong place.
HitRect PptDeck::FindRect(int page, _DRAW_ITEM* item, int origin_x, int origin_y, const _PPT_TxBx* box,
                          const PptFindBlock& block) {
  const HitRect none{-1, -1, -1, -1};
  _PAGE_STYLE* slide = Viewer()->GetPage(page);
  _TEXT_STYLE* style = item ? item->TextStyle() : nullptr;
  if (!slide || !style || style->Type() != TEXT_STYLE_MS) return none;
  // The text box as the shape drawer hands it over (Open XML frames keep their text rectangle).
  int x = ClampToInt(int64_t{slide->left} + origin_x + item->x);
  int y = ClampToInt(int64_t{slide->top} + origin_y + item->y);
  int w = item->width, h = item->height;
  // Only an unturned shape narrows to its text rectangle; a turned one uses its whole box. The
  // text fields are fractions of c_TextRectScale: a text_left of one tenth of it moves x by 300 in
  // a shape 3000 wide.
  if (item->Rotate() == 0) {
    auto part = [](int size, int fraction) { return ClampToInt(int64_t{size} * fraction / c_TextRectScale); };
    x = ClampToInt(int64_t{x} + part(item->width, item->text_left));
    y = ClampToInt(int64_t{y} + part(item->height, item->text_top));
    w = part(item->width, item->text_width);
    h = part(item->height, item->text_height);
  }
  const ShapeTextArea a = ShapeTextAreaOf(item, box, static_cast<_MS_TEXT_STYLE*>(style), x, y, w, h);
  PptTextSpan span;
  // The length of a line is the area's height for vertical text, because characters then follow
  // one another downwards.
  if (!PptTextSpanOf(box, block, a.vertical ? a.height : a.width, &span)) return none;
  if (a.vertical) {
    // Columns run from the right edge leftwards, characters downwards.
    const int64_t right = int64_t{a.left} + a.width - box->vertical_offset;
    // The across values count from the right edge, so the larger one gives the left side: with the
    // edge at 1000, across0 20 and across1 50 the rectangle runs from 950 to 980.
    return HitRect{ClampToInt(right - span.across1), ClampToInt(int64_t{a.top} + span.along0),
                   ClampToInt(right - span.across0), ClampToInt(int64_t{a.top} + span.along1)};
  }
  const int64_t top = int64_t{a.top} + box->vertical_offset;
  return HitRect{ClampToInt(int64_t{a.left} + span.along0), ClampToInt(top + span.across0),
                 ClampToInt(int64_t{a.left} + span.along1), ClampToInt(top + span.across1)};
}

void PptDeck::CleanDeckFindBlock() {
  // Without a found text there is no highlight to remove, so no drawing is started.
  if (found_page_ < 0) return;
  found_page_ = -1;
  found_rect_ = HitRect{-1, -1, -1, -1};
  find_block_ = PptFindBlock{};
  Viewer()->DrawProgressStart(nullptr);
}

bool PptDeck::DeckFindFlag(int flag) {
  return flag == FIND_FLAG_WHOLE_WORD || flag == FIND_FLAG_MATCH_CASE || flag == FIND_FLAG_MATCH_WIDTH;
}

void PptDeck::DeckDrawer(_DC* dc, int* err) {
  if (!dc) return Fail(err, ERR_BAD_ARGUMENT);
  // This job gets its device now and goes to the viewer, whereas DeckDrawProgress makes one
  // without a device and returns it to its caller.
  Ref<_PPT_DRAW_PROGRESS> job = _PPT_DRAW_PROGRESS::New(Viewer()->app(), dc, this, err);
  if (*err) return;
  Viewer()->SetViewDrawJob(job.get());
}

Ref<_DRAW_PROGRESS> PptDeck::DeckDrawProgress(int* err) {
  Ref<_PPT_DRAW_PROGRESS> job = _PPT_DRAW_PROGRESS::New(Viewer()->app(), nullptr, this, err);
  return *err ? nullptr : Ref<_DRAW_PROGRESS>(job.get());
}

bool PptDeck::DeckNullLine(_MS_LINE_STYLE* style) { return !style || (style->booleans & 0x8) == 0; }

_MS_Hyperlink* PptDeck::DeckShapeLink(_DRAW_BASE* object) {
  if (!object || object->IsGroup() || !object->ClientData()) return nullptr;
  // The presentation readers give every shape of a slide presentation client data.
  return static_cast<_PPT_CLIENT_DATA*>(object->ClientData())->hyperlink.get();
}

Ref<_IndexColor> PptDeck::NewColourTable(int* err) {
  Ref<_PIndexColor> table = _PIndexColor::New(Viewer()->app(), err);
  return *err ? nullptr : Ref<_IndexColor>(table.get());
}

void PptDeck::InstallScheme(_IndexColor* table, const _PPT_SLIDE* scheme) {
  // Scheme entries are colours below 2^24, so they read the same as ints.
  const bool whole = scheme && scheme->SchemeCount() >= 8;
  table->SetColorScheme(whole ? reinterpret_cast<const int*>(scheme->scheme.Data()) : nullptr);
}

// Copies the start of the slide's first text box, without stopping at a line break. `size`
// includes the closing zero, so a buffer of 10 takes at most 9 characters; the result counts them
// without the zero. A missing page, box or text gives 0 and an empty string.
int PptDeck::DeckFirstLine(int page, uint16_t* buffer, int size, int* err) {
  if (!buffer || size < 2) return Fail(err, ERR_BAD_ARGUMENT, 0);
  *err = ERR_OK;
  buffer[0] = 0;
  // `page` counts pages from 1, whatever number the deck gives its first slide.
  auto* slide = static_cast<_PPT_SLIDE*>(Viewer()->GetPage(page));
  _PPT_DRAW_ITEM* item = slide ? slide->QueryFirstTextbox() : nullptr;
  _PPT_TxBx* box = item ? item->Txbox() : nullptr;
  if (!box || !box->String()) return 0;
  const int n = std::min(size - 1, box->Length());
  for (int i = 0; i < n; ++i) buffer[i] = static_cast<uint16_t>(box->String()->GetAt(i));
  buffer[n] = 0;
  return n;
}

// The pointer returned is only borrowed: the master list or the viewer takes the slide over. Type
// and size are set before that, so a slide is complete in these respects when others can first see
// it.
_PPT_SLIDE* PptDeck::CreateSlide(_SlidePersistAtom* atom, bool master, int kind, int instance, int* err) {
  *err = ERR_OK;
  if (!atom || (kind != PPT_CONTAINER_SLIDE && kind != PPT_CONTAINER_MAIN_MASTER)) return nullptr;
  _MS_VIEWER* viewer = Viewer();
  void* app = viewer->app();
  if (master) {
    Owned<_PPT_MASTER_SLIDE> made = _PPT_MASTER_SLIDE::New(app, atom, instance, err);
    if (*err) return nullptr;
    _PPT_SLIDE* slide = made.get();
    CalcPageSize(slide);
    masters_.Add(Owned<_PPT_SLIDE>(made.release()), err);
    return *err ? nullptr : slide;
  }
  Owned<_PPT_PAGE_SLIDE> made = _PPT_PAGE_SLIDE::New(app, atom, instance, err);
  _PPT_SLIDE* slide = nullptr;
  if (!*err) {
    slide = made.get();
    // The count is taken before the page is added: with first number 5 and two pages present, the
    // third slide gets number 7, and Slide(7) turns that back into page 7 - 5 + 1 = 3.
    slide->page_number = viewer->PageCount() + first_slide_number_;
    CalcPageSize(slide);
    viewer->AddPage(Owned<_PAGE_STYLE>(made.release()), err);
    // The slide was already given away to AddPage, so after a failure its pointer is not handed
    // out.
    if (*err) slide = nullptr;
  }
  // This also runs when the slide could not be made. The lower bound keeps the count from becoming
  // -1 while there are no pages.
  viewer->cbPagecount(std::max(0, viewer->PageCount() - 1));
  return slide;
}

// Converts master units, 576 per inch, to document units, 600 per inch: 5760 x 4320 becomes 6000 x
// 4500, the same as the default page. The product is taken in 64 bits, and a negative size becomes
// 0.
void PptDeck::CalcPageSize(_PPT_SLIDE* slide) const {
  slide->left = 0;
  slide->top = 0;
  if (!has_info_) {
    slide->width = page_width_;
    slide->height = page_height_;
    return;
  }
  slide->width = static_cast<int>(std::clamp<int64_t>(int64_t{info_.slide_width} * 600 / 576, 0, INT32_MAX));
  slide->height =
      static_cast<int>(std::clamp<int64_t>(int64_t{info_.slide_height} * 600 / 576, 0, INT32_MAX));
}

_PPT_SLIDE* PptDeck::FindMaster(int id) const {
  for (const Owned<_PPT_SLIDE>& master : masters_) {
    // If two masters share an id, the one added first is found.
    if (master->slide_id == id) return master.get();
  }
  return nullptr;
}

_PPT_SLIDE* PptDeck::Slide(int page) {
  return static_cast<_PPT_SLIDE*>(Viewer()->GetPage(page - first_slide_number_ + 1));
}

bool PptDeck::IsHideTitleSlide(int page) const {
  return has_info_ && info_.omit_title_place == 1 && page == first_slide_number_;
}

void PptDeck::SetDocumentInfo(std::span<const uint8_t> body, int* err) {
  // Read into a local first, so that a body of the wrong size leaves the earlier values untouched.
  PptDocInfo info;
  if (!info.Read(body)) return Fail(err, ERR_CORRUPT);
  *err = ERR_OK;
  info_ = info;
  has_info_ = true;
  // Zero and negative numbers count as 1. Slides made earlier are neither renumbered nor resized
  // here.
  first_slide_number_ = info.first_slide_number > 0 ? info.first_slide_number : 1;
  Viewer()->right_to_left.store(info.right_to_left != 0);
}

void PptDeck::SetTxSpecialInfoAtom(std::span<const uint8_t> body, int* err) {
  *err = ERR_OK;
  if (body.size() <= 3) return;
  ByteCursor in(body);
  // The mask tells which fields follow, in order. With mask 0x2 the language stands at byte 4;
  // with mask 0x3 the spelling state comes first and the language stands at byte 6.
  const uint32_t mask = in.U32();
  if (mask & 0x1) in.Skip(2);  // spelling state
  if ((mask & 0x2) && in.Has(2)) default_language_ = in.U16();
}

// The first style made stays: later calls return at once. A body style without a first level makes
// nothing, so a later call can still succeed.
void PptDeck::MakeTitleStyle(_PPT_STYLE* body, int* err) {
  *err = ERR_OK;
  if (title_style_ || !body || !body->Level(0)) return;
  void* app = Viewer()->app();
  Ref<_PPT_STYLE_LEVEL> level = _PPT_STYLE_LEVEL::New(app, 0, false, err);
  if (*err) return;
  level->CopyFrom(body->Level(0), err, -1);
  if (*err) return;
  if (level->para) {
    level->para->has_bullet = 0;
    level->para->alignment = 1;
  }
  Ref<_PPT_STYLE> style = _PPT_STYLE::New(app, -1, err);
  if (*err) return;
  style->SetLevel(level.get());
  // Stored only when whole; after a failure above the title style is still null and the next call
  // tries again.
  title_style_ = style;
}

}  // namespace zq
