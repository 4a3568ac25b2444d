/*
 * Draws text that layout has already broken into lines, items and widths, and works out where a
 * search match or a link lies in it. DrawShapeTxbox finds the shape's text area, DrawTxtbox picks
 * the horizontal or vertical drawer, and the shared ForEachPara hands each line to that drawer,
 * which splits string items into stretches of one style and one link. The drawers read stored
 * widths and do not break lines again, so layout must have run first. One scratch style and one
 * character buffer serve the whole drawing, so a returned style or buffer holds only until the
 * next call that refills it.
 */
#include "present/text/txbox_draw.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "base/numbers/saturate.h"
#include "base/numbers/std_lib.h"
#include "drawing/model/draw_object.h"
#include "drawing/style/text_style.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/font/arabic_shaping.h"
#include "graphics/font/char_width.h"
#include "graphics/font/font_lib.h"

namespace zq {

namespace {

constexpr uint32_t kLinkColour = 0x06000000u;  // scheme entry 6, the hyperlink colour

// The sum is made in 64 bits and then clamped, so coordinates of very long text stop at the int
// limits instead of wrapping round to the other side.
int Add(int a, int64_t b) { return ClampToInt(int64_t{a} + b); }

}  // namespace

// ---- Where text lies

namespace {

/// The character that the bullet item `i` of `line` stands before: the start of the next string
/// or field item; -1 without one.
int BulletBefore(const _PPT_LInfo* line, int i) {
  for (int j = i + 1; j < line->Count(); ++j) {
    const _PPT_L_Item* next = line->Item(j);
    if (next->Type() == PPT_ITEM_STRING) return static_cast<const _PPT_LInfo_Str*>(next)->first;
    if (next->Type() == PPT_ITEM_FIELD) return static_cast<const _PPT_LInfo_MCAtom*>(next)->position;
  }
  return -1;
}

/// Without a font at hand the characters of a bullet or field share its width evenly.
int64_t EvenPrefix(const _PPT_L_Item* item, int n) {
  // With a width of 300 and four characters, n = 1 gives 75. A count outside the text is clamped
  // to it, and an item with no text answers its full width whatever n is.
  const _STRING* text =
      item->Type() == PPT_ITEM_BULLET  ? static_cast<const _PPT_LInfo_Bullet*>(item)->text.get()
      : item->Type() == PPT_ITEM_FIELD ? static_cast<const _PPT_LInfo_MCAtom*>(item)->text.get()
                                       : nullptr;
  const int length = text ? text->Length() : 0;
  if (length <= 0) return item->width;
  return int64_t{item->width} * std::clamp(n, 0, length) / length;
}

}  // namespace

// Gathers the smallest start and largest end of everything on the line that belongs to the match.
// The results are distances along the line as layout stored them, before any right-to-left
// mirroring, so a caller that mirrors the line must mirror them too.
bool PptLineExtent(const _PPT_TxBx* box, const _PPT_LInfo* line, const PptFindBlock& found, int* from,
                   int* to, PptMarkWidth* marks) {
  // The bounds start crossed, so the first piece taken sets both, and bounds still crossed at the
  // end mean that nothing was taken.
  int64_t lo = INT64_MAX, hi = INT64_MIN;
  auto take = [&](int64_t a, int64_t b) {
    lo = std::min(lo, a);
    hi = std::max(hi, b);
  };
  auto prefix = [&](const _PPT_L_Item* item, int n) {
    return int64_t{item->x} + (marks ? marks->Prefix(item, n) : EvenPrefix(item, n));
  };
  const int first = found.first;
  const int bullet = found.bullet;
  // With the match wholly in a bullet, no stored character is part of it.
  const int end = bullet == kFoundInBullet ? first : found.end;
  // The tail counts characters inside the last mark the match touches; that mark is either a field
  // or a bullet, and this flag keeps a bullet's tail from cutting a field short.
  const bool tail_in_field = found.tail >= 0 && !found.tail_in_bullet;
  for (int i = 0; i < line->Count(); ++i) {
    const _PPT_L_Item* item = line->Item(i);
    if (item->Type() == PPT_ITEM_FIELD) {
      // A match may begin or end inside the text a field shows.
      const int at = static_cast<const _PPT_LInfo_MCAtom*>(item)->position;
      // A field stands for one character of the stored text, however long the text it shows, so
      // one position decides whether it belongs to the match.
      if (at < first || at >= end) continue;
      // Both cuts can fall in the same field. With four characters sharing a width of 400 evenly,
      // a lead of 1 and a tail of 3 mark 100 to 300 from the field's left edge.
      const int64_t a =
          at == first && bullet == kFoundText && found.lead > 0 ? prefix(item, found.lead) : item->x;
      const int64_t b =
          at == end - 1 && tail_in_field ? prefix(item, found.tail) : int64_t{item->x} + item->width;
      // An end before the start is raised to it, so the piece becomes empty rather than reversed.
      take(a, std::max(a, b));
      continue;
    }
    if (item->Type() == PPT_ITEM_BULLET) {
      if (!item->visible) continue;
      // A bullet has no position in the stored text, so it is tied to a match through the
      // character that follows it on the line.
      const int before = BulletBefore(line, i);
      if (bullet != kFoundText && before == first) {
        // The bullet the match begins in, from its character where it begins.
        const int64_t a = prefix(item, found.lead);
        const int64_t b = bullet == kFoundInBullet && found.tail_in_bullet ? prefix(item, found.tail)
                                                                           : int64_t{item->x} + item->width;
        take(a, std::max(a, b));
      } else if (found.tail_in_bullet && bullet != kFoundInBullet && before == found.end && before > first) {
        take(item->x, prefix(item, found.tail));  // the bullet the match ends in
      }
      continue;
    }
    if (item->Type() != PPT_ITEM_STRING) continue;
    const auto* s = static_cast<const _PPT_LInfo_Str*>(item);
    // Both ranges leave out their end: an item holding 10 to 20 and a match of 15 to 30 share 15
    // to 20. When the match is wholly in a bullet its end equals its first, so no string item
    // passes the test below.
    const int a = std::max(s->first, first);
    const int b = std::min(s->end, end);
    if (a >= b) continue;
    int64_t x = s->x;
    // Walks from the item's start to the first matched character, adding the spacing of justified
    // or spaced text as drawing does. With x = 100, widths of 50 and an extra of 2, a match two
    // characters in begins at 204. Characters beyond the width table count as zero wide but still
    // take the extra.
    for (int c = s->first; c < a; ++c) x += (c < box->widths.Size() ? box->widths[c] : 0) + s->extra;
    int64_t e = x;
    for (int c = a; c < b; ++c) e += (c < box->widths.Size() ? box->widths[c] : 0) + s->extra;
    take(x, e);
  }
  // The outputs are written only on success, so after a false answer the caller's values are
  // unchanged.
  if (lo > hi) return false;
  *from = ClampToInt(lo);
  *to = ClampToInt(hi);
  return true;
}

// Turns a match that may cover several lines into one span: the start comes from the first line
// that holds part of it and the end from the last. The across values are line heights summed from
// the top of the text, without the box's own offset.
bool PptTextSpanOf(const _PPT_TxBx* box, const PptFindBlock& found, int line_length, PptTextSpan* span) {
  const _PPT_StyleTxProp* runs = box ? box->TextProp() : nullptr;
  if (!runs || found.end <= found.first) return false;
  bool found_any = false, wrapped = false;
  int64_t top = 0;
  for (int p = 0; p < runs->ParaCount(); ++p) {
    const auto* lines = static_cast<const _PPT_ParaLines*>(runs->Para(p)->lines.get());
    for (int l = 0; lines && l < lines->Count(); ++l) {
      const _PPT_LInfo* line = lines->Line(l);
      // A negative height counts as zero, the same way the drawers advance, so the span stays in
      // step with the drawn lines.
      const int64_t bottom = top + std::max(line->height, 0);
      int from = 0, to = 0;
      if (PptLineExtent(box, line, found, &from, &to)) {
        if (!found_any) {
          span->along0 = from;
          span->across0 = ClampToInt(top);
        } else {
          wrapped = true;
        }
        found_any = true;
        span->along1 = to;
        span->across1 = ClampToInt(bottom);
      }
      top = bottom;
    }
  }
  // A match can start at 800 on one line and end at 200 on the next. The end is then moved to the
  // line length, so the span does not run backwards.
  if (found_any && wrapped && span->along1 < span->along0) span->along1 = line_length;
  return found_any;
}

// ---- What both directions share -----------------------------------------------------------

void _P_Drawer::Construct(PptTextHost* host, _PPT_TxBx* box, _TEXT_STYLE* style, int* err) {
  host_ = host;
  viewer_ = host ? host->Viewer() : nullptr;
  box_ = box;
  text_style_ = style;
  units_.SetApp(app());
  resolved_.SetApp(app());
  // The viewer, the box and its run list are checked once here, and the drawing methods use them
  // without testing again. The box's string is not covered, so each Draw tests it.
  if (!viewer_ || !box_ || !box_->TextProp()) return Fail(err, ERR_BAD_ARGUMENT);
  runs_ = box_->TextProp();
  // The scratch style is of the class that fits the document format, because resolved run styles
  // are copied into it and cloned from it.
  work_ = box_->IsOpenXml() ? Ref<_PPT_CHAR_STYLE>(_PPT_CHAR_STYLE_7::New(app(), err))
                            : _PPT_CHAR_STYLE::New(app(), err);
}

_DRAW_Hcy* _P_Drawer::DoDraw(_DC* dc, int*, int* err) {
  Draw(dc, err);
  // The parent is read before the release, since the drawer may no longer exist after it.
  _DRAW_Hcy* parent = Parent();
  Release();
  return parent;
}

// Walks the paragraphs and lines in order for both directions. The font and the match are set up
// first because DrawLine relies on both, and the first error ends the walk.
void _P_Drawer::ForEachPara(_DC* dc, int* err) {
  font_ = _DRAW_Hcy::FontLib(viewer_, dc);
  if (!font_) return Fail(err, ERR_FONT_ENGINE);
  const PptFindBlock* found = host_->FindBlock();
  // A match counts only if it belongs to this very box and covers at least one character. It is
  // copied, so the rest of the drawing works from one unchanging match.
  has_found_ = found && found->box == box_ && found->end > found->first;
  if (has_found_) found_ = *found;
  for (int p = 0; p < runs_->ParaCount() && !*err; ++p) {
    _PPT_ParaItem* para = runs_->Para(p);
    auto* lines = static_cast<_PPT_ParaLines*>(para->lines.get());
    // A paragraph without laid-out lines is passed over and takes no room.
    if (!lines) continue;
    level_ = box_->StyleLevelItem(para->level);
    para_lines_ = lines;
    for (int l = 0; l < lines->Count() && !*err; ++l) {
      DrawLine(dc, lines->Line(l), err);
      // Reached after each line, including one that DrawLine found to be outside the clip.
      dc->SkipLine();
    }
  }
}

// Supplies a font measure for places inside bullets and fields, so the highlight follows the
// glyphs and not an even share of the mark's width. Measuring overwrites the scratch style and the
// character buffer.
bool _P_Drawer::FoundExtent(_DC* dc, const _PPT_LInfo* line, int* from, int* to) {
  if (!has_found_) return false;
  FontMarks marks(this, dc);
  return PptLineExtent(box_, line, found_, from, to, &marks);
}

int64_t _P_Drawer::FontMarks::Prefix(const _PPT_L_Item* item, int n) {
  Ref<_STRING> text;
  _PPT_CHAR_STYLE* style = nullptr;
  // Errors stay in this local variable: failing to measure a highlight falls back to even shares
  // and does not stop the page from being drawn.
  int err = ERR_OK;
  if (item->Type() == PPT_ITEM_BULLET) {
    const auto* bullet = static_cast<const _PPT_LInfo_Bullet*>(item);
    text = bullet->text;
    style = bullet->style.get();
  } else if (item->Type() == PPT_ITEM_FIELD) {
    const auto* field = static_cast<const _PPT_LInfo_MCAtom*>(item);
    text = drawer_->FieldText(dc_, field, &err);
    style = field->style.get();
  }
  if (err || !text || !style || !drawer_->font_) return EvenPrefix(item, n);
  n = std::clamp(n, 0, text->Length());
  if (n == 0) return 0;
  // A whole mark keeps the width layout gave it, so a highlight over all of it ends exactly where
  // the next item begins.
  if (n == text->Length()) return item->width;
  // Measured as drawn: in the mark's own style, a bullet trying the symbol font first.
  drawer_->work_->CopyFrom(style, -1);
  drawer_->work_->symbol_first = item->Type() == PPT_ITEM_BULLET ? 1 : 0;
  _DRAW_Hcy::SetFontStyle(drawer_->viewer_, dc_, drawer_->work_.get(), drawer_->text_style_,
                          drawer_->WidthType(), text->IsAscii(0, n) ? 1 : 0, &err, -1);
  const uint16_t* units = err ? nullptr : drawer_->Units(text.get(), 0, n, &err);
  if (err || !units) return EvenPrefix(item, n);
  return static_cast<int64_t>(drawer_->font_->CharWidths(units, 0, n));
}

// Resolves the style of character i into the scratch style, starting from the paragraph level's
// style, and lowers *stop to where that style ceases to hold. With runs 0 to 5 and 8 to 12, i = 6
// falls in the gap: it gets the level's style and a stop of 8.
_PPT_CHAR_STYLE* _P_Drawer::RunStyle(int i, int* stop, int* err) {
  _PPT_CHAR_STYLE* master = level_ ? level_->chars.get() : nullptr;
  work_->Close();
  if (master) work_->CopyFrom(master, -1);
  // Text is drawn in order, so the search for the run goes on from the last one found.
  if (run_cursor_ >= runs_->CharCount() || runs_->Char(run_cursor_)->first > i) run_cursor_ = 0;
  // The search relies on runs in ascending order. It starts over from the first run when the
  // remembered one begins after i, as happens when an earlier character is asked for.
  for (int r = run_cursor_; r < runs_->CharCount(); ++r) {
    _PPT_CharItem* run = runs_->Char(r);
    run_cursor_ = r;
    if (run->first > i) {
      *stop = std::min(*stop, run->first);  // a gap between runs: the level's style
      break;
    }
    if (i >= run->end) continue;
    *stop = std::min(*stop, run->end);
    // A run is resolved once per level in a drawing: binary runs parse their record to do it.
    if (resolved_level_ != level_ || resolved_.Size() != runs_->CharCount()) {
      // Resolved styles build on the level's style, so a change of level, or of the number of
      // runs, makes the stored ones useless.
      resolved_.Clear();
      resolved_.Resize(runs_->CharCount(), err);
      if (*err) return nullptr;
      resolved_level_ = level_;
    }
    if (resolved_[r]) {
      work_->CopyFrom(resolved_[r].get(), -1);
      break;
    }
    run->Update_MasterStyle(work_.get(), master, err);
    if (*err) return nullptr;
    _PPT_CHAR_STYLE* style = run->Update_Style(work_.get(), 0, err);
    if (*err) return nullptr;
    // The run may answer with a style object other than the scratch one. Its content is copied
    // over, so callers always work on the scratch style.
    if (style != work_.get()) work_->CopyFrom(style, -1);
    // The store needs its own copy, because NextStretch writes link colours into the scratch style
    // and the next run overwrites it.
    Ref<_CHAR_STYLE> copy = work_->Clone(err);
    if (*err) return nullptr;
    resolved_[r] = Ref<_PPT_CHAR_STYLE>(static_cast<_PPT_CHAR_STYLE*>(copy.get()));
    break;
  }
  return work_.get();
}

// Finds how far from `first` the text keeps the same link, or no link. With one range of 5 to 9
// and an end of 20, starting at 2 answers 5 without a link, starting at 5 answers 9 with the link,
// and starting at 9 answers 20 without one.
int _P_Drawer::LinkedUntil(int first, int end, _MS_Hyperlink** link) {
  *link = nullptr;
  // Ranges that end at or before `first`, and empty or reversed ones, are passed over.
  if (first < link_first_) link_cursor_ = 0;
  // Remembered so that a later call for an earlier character starts the search over. The cursor
  // and the early exit below both count on ranges in ascending order of their first character.
  link_first_ = first;
  auto passed = [first](const PptTxInteract* r) { return r->end <= first || r->end <= r->first; };
  while (link_cursor_ < box_->InteractCount() && passed(box_->Interact(link_cursor_))) ++link_cursor_;
  for (int k = link_cursor_; k < box_->InteractCount(); ++k) {
    const PptTxInteract* range = box_->Interact(k);
    if (passed(range)) continue;
    if (range->first >= end) break;
    if (range->first > first) return range->first;
    *link = range->hyperlink;
    return std::min(end, range->end);
  }
  return end;
}

// Answers the longest piece from `first` that has one style and one link, with its width. The
// style is the shared scratch style, so the stretch must be drawn before the next one is asked
// for.
_P_Drawer::Stretch _P_Drawer::NextStretch(int first, int end, int extra, int* err) {
  Stretch s;
  s.end = end;
  s.style = RunStyle(first, &s.end, err);
  if (*err) return s;
  // A link on the whole box applies only when no range has a link of its own. It gives the text
  // the look of a link, while link areas are added only for stretches that carry a link object.
  if (box_->whole_box_link && box_->InteractCount() == 0) {
    s.linked = true;
  } else if (box_->InteractCount() > 0) {
    s.end = LinkedUntil(first, s.end, &s.link);
    s.linked = s.link != nullptr;
  }
  // At least one character is always consumed, because the drawing loops continue from s.end and
  // would otherwise never finish. The upper bound is raised the same way, since clamp needs its
  // limits in order.
  s.end = std::clamp(s.end, first + 1, std::max(end, first + 1));
  if (s.linked) {
    s.style->colour = kLinkColour;
    s.style->Set_Hyperlink(s.link);
  }
  // The extra is counted for each character, the last included: three characters of 100 with an
  // extra of 5 make 315.
  s.length = int64_t{extra} * (s.end - first);
  for (int k = first; k < s.end; ++k) s.length += k < box_->widths.Size() ? box_->widths[k] : 0;
  return s;
}

// Copies characters into the drawer's shared buffer, applying the capitals setting on the way; the
// stored text is untouched. The answer is valid until the next call.
const uint16_t* _P_Drawer::Units(const _STRING* text, int first, int count, int* err, uint8_t caps) {
  // At least one element is kept, so there is a buffer to point to even for no characters.
  units_.Resize(std::max(count, 1), err);
  if (*err) return nullptr;
  for (int k = 0; k < count; ++k)
    units_[k] = PptCapsChar(static_cast<uint16_t>(text->GetAt(first + k)), caps);
  return units_.Data();
}

// Only a deferred field asks the host for a page number; other fields, and a negative answer, show
// the text layout stored.
Ref<_STRING> _P_Drawer::FieldText(_DC* dc, const _PPT_LInfo_MCAtom* field, int* err) {
  const int page = field->deferred ? host_->PageNumber(dc) : -1;
  if (page < 0) return field->text;
  // The shared item keeps its placeholder: the digits live in this drawing's own string.
  uint16_t digits[12];
  char reversed[12];
  int n = 0;
  unsigned v = static_cast<unsigned>(page);
  // Digits come out last first: 27 is collected as 7, 2 and then turned round. Testing after the
  // step makes page 0 print one digit, and the limit of 11 keeps within both arrays.
  do {
    reversed[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && n < 11);
  for (int k = 0; k < n; ++k) digits[k] = static_cast<uint16_t>(reversed[n - 1 - k]);
  return _STRING::New(app(), digits, n, err);
}

void _P_Drawer::AddLinkBox(_MS_Hyperlink* link, const HitRect& box, int* err) {
  host_->AddLinkArea(this, link, box.left, box.top, box.right, box.bottom, err);
}

// Draws bullets, bullet pictures and fields for both directions. `along` is the mark's left edge
// in horizontal text and its top edge in vertical text; DrawString, PicturePlace and LineBox turn
// it into page coordinates.
void _P_Drawer::DrawMark(_DC* dc, const _PPT_LInfo* line, const _PPT_L_Item* item, int along, int* err) {
  switch (item->Type()) {
    case PPT_ITEM_BULLET: {
      const auto* bullet = static_cast<const _PPT_LInfo_Bullet*>(item);
      // The style is copied before symbol_first is set, because the bullet's own style belongs to
      // the layout and must stay as it is for later drawings.
      work_->CopyFrom(bullet->style.get(), -1);
      work_->symbol_first = 1;
      return DrawString(dc, line, along, bullet->text.get(), work_.get(), err);
    }
    case PPT_ITEM_BULLET_PICTURE: {
      const auto* pic = static_cast<const _PPT_LInfo_BulletPic*>(item);
      int x = 0, y = 0;
      PicturePlace(line, along, pic->picture_width, pic->picture_height, &x, &y);
      // A picture still being decoded leaves the page to be drawn again.
      if (!host_->DrawBulletPicture(dc, pic->picture, x, y, pic->picture_width, pic->picture_height, err) &&
          !*err)
        dc->AddImageUndrawID(pic->picture, err);
      return;
    }
    case PPT_ITEM_FIELD: {
      const auto* field = static_cast<const _PPT_LInfo_MCAtom*>(item);
      Ref<_STRING> text = FieldText(dc, field, err);
      if (*err) return;
      work_->CopyFrom(field->style.get(), -1);
      DrawString(dc, line, along, text.get(), work_.get(), err);
      // The scratch style still holds the field's style here. The link area takes the item's
      // laid-out width, even when a page number of another width was drawn in its place.
      if (!*err && work_->hyperlink)
        AddLinkBox(work_->hyperlink.get(), LineBox(line, along, item->width), err);
      return;
    }
    default:
      return;
  }
}

// ---- Horizontal ---------------------------------------------------------------------------

void _PPT_Txbx_Draw_Horz::Draw(_DC* dc, int* err) {
  *err = ERR_OK;
  if (!dc || !box_->String()) return;
  // A line wider than the area is drawn whole: the visible band widens, centred on the area.
  visible_left_ = left_;
  visible_width_ = width_;
  if (box_->text_width > width_) {
    // With left 100, width 200 and text 300 wide, the band starts at 50 and is 300 wide.
    visible_left_ = ClampToInt(int64_t{left_} - (int64_t{box_->text_width} - width_) / 2);
    visible_width_ = box_->text_width;
  }
  line_top_ = top_;
  // Text without right-to-left letters reads left to right whatever the document or paragraph
  // says: drawn backwards, it would be unreadable.
  arabic_ = _ArabicShaping::hasArabic(box_->String()->Text(), 0, -1) != 0;
  rtl_letters_ = arabic_;
  // Looks for other right-to-left letters, such as Hebrew, when no Arabic was found. The ranges
  // take in the Hebrew and Arabic blocks and their presentation forms, and the loop stops at the
  // first hit.
  for (int i = 0; !rtl_letters_ && i < box_->Length(); ++i) {
    const int c = box_->String()->GetAt(i);
    rtl_letters_ =
        (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
  }
  // Read once, so every line of this drawing uses the same direction even if the setting changes
  // meanwhile.
  document_rtl_ = viewer_->right_to_left.load();
  ForEachPara(dc, err);
}

// On a right-to-left line the item is reflected within the line's own extent. If the items run
// from 40 to 340, mirror_ is 380, and an item at 40 that is 100 wide goes to 240, ending at 340.
int _PPT_Txbx_Draw_Horz::ItemLeft(const _PPT_L_Item* item) const {
  return rtl_line_ ? Add(left_, int64_t{mirror_} - item->x - item->width) : Add(left_, item->x);
}

void _PPT_Txbx_Draw_Horz::DrawLine(_DC* dc, const _PPT_LInfo* line, int* err) {
  // A line of no height still gets one unit for clip tests and boxes, while the step to the next
  // line uses the real height.
  const int h = std::max(line->height, 1);
  // Right-to-left letters are required in every case; the document setting, Arabic text or the
  // paragraph's own direction then decides.
  rtl_line_ = line->Count() > 0 && rtl_letters_ &&
              (document_rtl_ || arabic_ || (para_lines_ && para_lines_->right_to_left));
  if (rtl_line_) {
    const _PPT_L_Item* last = line->Item(line->Count() - 1);
    // Adds the line's start and its end, so reflecting a position maps the line onto itself and
    // keeps its indent. This must be set before ItemLeft is called.
    mirror_ = ClampToInt(int64_t{line->Item(0)->x} + last->x + last->width);
  }
  if (dc->TestClip(visible_left_, line_top_, visible_width_, h)) {
    for (int i = 0; i < line->Count() && !*err; ++i) {
      const _PPT_L_Item* item = line->Item(i);
      // The tested width is one line height more than the item's, so glyphs that reach past their
      // item are not lost at the clip edge.
      if (dc->TestClip(ItemLeft(item), line_top_, Add(item->width, h), h)) DrawItem(dc, line, item, err);
    }
    int from = 0, to = 0;
    if (!*err && FoundExtent(dc, line, &from, &to)) {
      // Mirroring swaps the ends: with mirror_ at 380, a match from 40 to 100 becomes 280 to 340.
      if (rtl_line_) std::tie(from, to) = std::pair(mirror_ - to, mirror_ - from);
      viewer_->Draw_FindBlock(dc, Add(left_, from), line_top_, Add(left_, to), Add(line_top_, h), err);
    }
  }
  // Done for clipped lines too, since every later line is placed from this running top.
  line_top_ = Add(line_top_, std::max(line->height, 0));
}

void _PPT_Txbx_Draw_Horz::DrawItem(_DC* dc, const _PPT_LInfo* line, const _PPT_L_Item* item, int* err) {
  if (!item->visible) return;
  const int x = ItemLeft(item);
  switch (item->Type()) {
    case PPT_ITEM_STRING:
      return DrawText(dc, line, static_cast<const _PPT_LInfo_Str*>(item), err);
    default:
      return DrawMark(dc, line, item, x, err);
  }
}

HitRect _PPT_Txbx_Draw_Horz::LineBox(const _PPT_LInfo* line, int x, int64_t length) const {
  return HitRect{x, line_top_, Add(x, length), Add(line_top_, line->height)};
}

// The picture stands on the baseline: with a line top of 1000, a baseline of 80 and a height of
// 60, it starts at 1020.
void _PPT_Txbx_Draw_Horz::PicturePlace(const _PPT_LInfo* line, int x, int, int h, int* px, int* py) const {
  *px = x;
  *py = Add(line_top_, int64_t{line->baseline} - h);
}

void _PPT_Txbx_Draw_Horz::DrawString(_DC* dc, const _PPT_LInfo* line, int x, const _STRING* text,
                                     _PPT_CHAR_STYLE* style, int* err) {
  if (!text || text->Length() == 0) return;
  const int n = text->Length();
  // Sets the font up before anything is drawn with it. A single character outside ASCII clears the
  // flag for the whole string.
  _DRAW_Hcy::SetFontStyle(viewer_, dc, style, text_style_, CHAR_WIDTH_HORZ, text->IsAscii(0, n) ? 1 : 0, err,
                          -1);
  if (*err) return;
  const uint16_t* units = Units(text, 0, n, err);
  if (*err) return;
  font_->DrawText_Unicode(dc, static_cast<float>(x), Add(line_top_, line->baseline), units, 0, n, 0, err, 1);
}

// Answers the characters in the order they are drawn from left to right. The result lies in a
// second buffer, because shaping reads from the first one, and it is valid until the next call.
const uint16_t* _PPT_Txbx_Draw_Horz::RightToLeftUnits(const _STRING* text, int first, int count, int* err) {
  const uint16_t* units = Units(text, first, count, err);
  if (*err) return nullptr;
  shaped_.SetApp(app());
  shaped_.Resize(count, err);
  if (*err) return nullptr;
  int n = 0;
  if (arabic_) {
    if (!shaper_) shaper_ = _ArabicShaping::New(app(), err);
    if (*err) return nullptr;
    n = shaper_->shape(units, count, shaped_.Data(), count, err);
  }
  // Shaping keeps the length; text it cannot shape is drawn with its letters as stored.
  if (*err || n != count) {
    *err = ERR_OK;
    std::copy(units, units + count, shaped_.Data());
  }
  if (arabic_) _ArabicShaping::dight(shaped_.Data(), count, err);
  if (*err) return nullptr;
  // The reversal comes last, since the shape of an Arabic letter depends on its neighbours in
  // reading order.
  std::reverse(shaped_.Data(), shaped_.Data() + count);
  return shaped_.Data();
}

// Draws a string item stretch by stretch. The item's range is cut to the stored text, so a layout
// reaching past it reads nothing beyond the end.
void _PPT_Txbx_Draw_Horz::DrawText(_DC* dc, const _PPT_LInfo* line, const _PPT_LInfo_Str* item, int* err) {
  const _STRING* text = box_->String();
  const int end = std::min(item->end, box_->Length());
  // Right to left, x is the right edge of the next stretch.
  int64_t x = rtl_line_ ? int64_t{ItemLeft(item)} + item->width : int64_t{left_} + item->x;
  const int baseline = Add(line_top_, line->baseline);
  for (int i = std::max(item->first, 0); i < end && !*err;) {
    Stretch s = NextStretch(i, end, item->extra, err);
    if (*err) return;
    const int count = s.end - i;
    _DRAW_Hcy::SetFontStyle(viewer_, dc, s.style, text_style_, CHAR_WIDTH_HORZ,
                            text->IsAscii(i, s.end) ? 1 : 0, err, -1);
    if (*err) return;
    const uint16_t* units = rtl_line_ ? RightToLeftUnits(text, i, count, err)
                                      : Units(text, i, count, err, s.style ? s.style->caps : 0);
    if (*err) return;
    if (rtl_line_) {
      // Shaped letters have widths of their own: the stretch is as wide as they are drawn.
      if (arabic_)
        s.length = static_cast<int64_t>(font_->CharWidths(units, 0, count)) + int64_t{item->extra} * count;
      // Moving left by the stretch's width turns the right edge into the left edge that drawing
      // needs: from 1000, stretches of 300 and 200 are drawn at 700 and 500.
      x -= s.length;
    }
    // Gradient-filled text takes its fill over the stretch's box instead of a colour.
    const bool filled = !s.linked && !s.style->UseTextColor() &&
                        s.style->Set_UserPalette(dc, viewer_, ClampToInt(x), line_top_, ClampToInt(s.length),
                                                 std::max(line->height, 1), err);
    if (*err) return;
    font_->DrawText_Unicode(dc, static_cast<float>(x), baseline, units, 0, count, item->extra, err,
                            filled ? 0 : 1);
    // Comes before the error check, so it also runs when drawing the filled text failed.
    if (filled) dc->SetClientXYHint();
    if (*err) return;
    DrawLines(dc, s.style, ClampToInt(x), baseline, ClampToInt(s.length), s.linked, line, err);
    if (!*err && s.link) AddLinkBox(s.link, LineBox(line, ClampToInt(x), s.length), err);
    // Right-to-left text has already moved, before it was drawn.
    if (!rtl_line_) x += s.length;
    i = s.end;
  }
}

// Draws strikes and underlines over a stretch. A strike follows the run's own size and any raised
// or lowered position, while an underline uses the line's font height and plain baseline, so it
// stays level across runs of different sizes.
void _PPT_Txbx_Draw_Horz::DrawLines(_DC* dc, _PPT_CHAR_STYLE* style, int x, int baseline, int width,
                                    bool link, const _PPT_LInfo* line, int* err) {
  if (style->strike_kind == 1 || style->strike_kind == 2) {
    const int64_t size = style->size / 12;
    int y = baseline;
    // Raised text takes its strike up with it: a size of 2400 gives 200 after the division, so the
    // strike moves up by 90, or down by 30 for lowered text.
    if (style->position > 0) y = ClampToInt(y - 450 * size / 1000);
    if (style->position < 0) y = ClampToInt(y + 150 * size / 1000);
    const int s = style->FontSize_UseIss();
    const int t = std::max(s / 50, 1);
    const int colour = style->Color(dc);
    if (style->strike_kind == 1) {
      viewer_->DrawUnderLine(dc, x, y - s / 4, width, 1, t, colour, 0, err);
    } else {
      viewer_->DrawUnderLine(dc, x, y - s / 5, width, 1, t, colour, 0, err);
      if (!*err)
        viewer_->DrawUnderLine(dc, x, ClampToInt(y - int64_t{s} * 300 / 1000), width, 1, t, colour, 0, err);
    }
    if (*err) return;
  }
  const int fh = std::max(line->font_height, 0);
  if (link || (style->style_bits & PPT_UNDERLINE))
    viewer_->DrawUnderLine(dc, x, ClampToInt(baseline + int64_t{fh} * 80 / 1000), width,
                           link ? 1 : style->underline_kind, std::max(fh / 50, 1), style->UnderLineColor(dc),
                           0, err);
}

// ---- Vertical -----------------------------------------------------------------------------

void _PPT_Txbx_Draw_Vert::Construct(PptTextHost* host, _PPT_TxBx* box, _TEXT_STYLE* style, int type,
                                    int* err) {
  _P_Drawer::Construct(host, box, style, err);
  type_ = type;
  // Every vertical type but the plain one draws its characters around the middle of the column,
  // and strikes and underlines are placed to match.
  centred_ = type != CHAR_WIDTH_VERT;
}

void _PPT_Txbx_Draw_Vert::Draw(_DC* dc, int* err) {
  *err = ERR_OK;
  if (!dc || !box_->String()) return;
  visible_top_ = top_;
  visible_height_ = height_;
  // Columns run down the area: the longest one (the text width) may overflow it.
  if (box_->text_width > height_) {
    visible_top_ = ClampToInt(int64_t{top_} - (int64_t{box_->text_width} - height_) / 2);
    visible_height_ = box_->text_width;
  }
  // Columns run from right to left, so the walk starts at the area's right edge.
  line_x_ = right_;
  ForEachPara(dc, err);
}

void _PPT_Txbx_Draw_Vert::DrawLine(_DC* dc, const _PPT_LInfo* line, int* err) {
  const int h = std::max(line->height, 1);
  // The step comes first because line_x_ is the column's left edge: from 1000, columns of 120 and
  // 100 lie at 880 and 780. It also precedes the clip test, so a column that is skipped still
  // takes its room.
  line_x_ = Add(line_x_, -int64_t{std::max(line->height, 0)});
  if (!dc->TestClip(line_x_, visible_top_, h, visible_height_)) return;
  int from = 0, to = 0;
  // The highlight is painted before the column's characters here, whereas horizontal lines paint
  // it after them.
  if (FoundExtent(dc, line, &from, &to)) {
    viewer_->Draw_FindBlock(dc, line_x_, Add(top_, from), Add(line_x_, h), Add(top_, to), err);
    if (*err) return;
  }
  for (int i = 0; i < line->Count() && !*err; ++i) {
    const _PPT_L_Item* item = line->Item(i);
    const int y = Add(top_, item->x);
    if (!item->visible || !dc->TestClip(line_x_, y, h, Add(h, item->width))) continue;
    switch (item->Type()) {
      case PPT_ITEM_STRING:
        DrawText(dc, line, static_cast<const _PPT_LInfo_Str*>(item), err);
        break;
      default:
        DrawMark(dc, line, item, y, err);
        break;
    }
  }
}

// The axes trade places: the line height becomes the width of the box, and the length runs
// downwards.
HitRect _PPT_Txbx_Draw_Vert::LineBox(const _PPT_LInfo* line, int y, int64_t length) const {
  return HitRect{line_x_, y, Add(line_x_, line->height), Add(y, length)};
}

// The baseline is measured from the column's left edge, and the picture's right edge is set on it.
void _PPT_Txbx_Draw_Vert::PicturePlace(const _PPT_LInfo* line, int y, int w, int, int* px, int* py) const {
  *px = Add(line_x_, int64_t{line->baseline} - w);
  *py = y;
}

void _PPT_Txbx_Draw_Vert::DrawString(_DC* dc, const _PPT_LInfo* line, int y, const _STRING* text,
                                     _PPT_CHAR_STYLE* style, int* err) {
  if (!text || text->Length() == 0) return;
  const int n = text->Length();
  _DRAW_Hcy::SetFontStyle(viewer_, dc, style, text_style_, type_, text->IsAscii(0, n) ? 1 : 0, err, -1);
  if (*err) return;
  const uint16_t* units = Units(text, 0, n, err);
  if (*err) return;
  if (centred_)
    font_->Vert_Center_DrawText_Unicode(dc, Add(line_x_, line->baseline / 2), static_cast<float>(y), units, 0,
                                        n, 0, err, 1);
  else
    font_->VertDrawText_Unicode(dc, line_x_, static_cast<float>(y), units, 0, n, 0, err, 1);
}

void _PPT_Txbx_Draw_Vert::DrawText(_DC* dc, const _PPT_LInfo* line, const _PPT_LInfo_Str* item, int* err) {
  const _STRING* text = box_->String();
  const int end = std::min(item->end, box_->Length());
  int64_t y = int64_t{top_} + item->x;
  for (int i = std::max(item->first, 0); i < end && !*err;) {
    const Stretch s = NextStretch(i, end, item->extra, err);
    if (*err) return;
    const int count = s.end - i;
    _DRAW_Hcy::SetFontStyle(viewer_, dc, s.style, text_style_, type_, text->IsAscii(i, s.end) ? 1 : 0, err,
                            -1);
    if (*err) return;
    const uint16_t* units = Units(text, i, count, err, s.style ? s.style->caps : 0);
    if (*err) return;
    int64_t length = s.length;
    // Digit pairs stand upright, so they go to DrawDigits and not to the calls that run characters
    // down the column.
    if (item->char_class == PPT_CLASS_DIGIT_PAIR) {
      if (centred_) DrawDigits(dc, line, ClampToInt(y), units, count, item->extra, err);
    } else if (centred_) {
      font_->Vert_Center_DrawText_Unicode(dc, Add(line_x_, line->baseline / 2), static_cast<float>(y), units,
                                          0, count, item->extra, err, 1);
    } else {
      font_->VertDrawText_Unicode(dc, line_x_, static_cast<float>(y), units, 0, count, item->extra, err, 1);
    }
    if (*err) return;
    DrawLines(dc, s.style, ClampToInt(y), ClampToInt(length), s.linked, line, err);
    if (!*err && s.link) AddLinkBox(s.link, LineBox(line, ClampToInt(y), length), err);
    // Advances by the width layout stored, so what follows keeps its place however the stretch was
    // drawn.
    y += length;
    i = s.end;
  }
}

void _PPT_Txbx_Draw_Vert::DrawDigits(_DC* dc, const _PPT_LInfo* line, int y, const uint16_t* units, int count,
                                     int extra, int* err) {
  // Two digits at a time, upright and side by side in one cell.
  int64_t pos = y;
  // Three digits make a pair and then a single one, which gets a cell of its own.
  for (int k = 0; k < count && !*err; k += 2) {
    const int n = std::min(2, count - k);
    const float w = font_->CharWidths(units, k, n);
    // Centres the pair by its measured width: in a column at 880 that is 120 wide, digits 50 wide
    // start at 915.
    const int x = Add(line_x_, int64_t{line->height} / 2 - static_cast<int64_t>(w) / 2);
    font_->DrawText_Unicode(dc, static_cast<float>(x), ClampToInt(pos + font_->BaseLine()), units, k, n, 0,
                            err, 1);
    // Each cell is one character height deep, plus the item's extra spacing once for the pair.
    pos += int64_t{font_->CharHeight()} + extra;
  }
}

// The vertical form of strikes and underlines: up becomes right, so raised text moves its strike
// to the right and lowered text to the left.
void _PPT_Txbx_Draw_Vert::DrawLines(_DC* dc, _PPT_CHAR_STYLE* style, int y, int length, bool link,
                                    const _PPT_LInfo* line, int* err) {
  const int centre = centred_ ? Add(line_x_, line->baseline / 2) : line_x_;
  if (style->strike_kind == 1 || style->strike_kind == 2) {
    const int64_t size = style->size / 12;
    int x = centre;
    if (style->position > 0) x = ClampToInt(x + 450 * size / 1000);
    if (style->position < 0) x = ClampToInt(x - 150 * size / 1000);
    const int s = style->FontSize_UseIss();
    const int t = std::max(s / 50, 1);
    const int colour = style->Color(dc);
    if (style->strike_kind == 1) {
      viewer_->DrawVertUnderLine(dc, x, y, length, 1, t, colour, 0, err);
    } else {
      // The two lines lie evenly about the strike position: for a font size of 200, 10 to each
      // side.
      viewer_->DrawVertUnderLine(dc, x - s / 20, y, length, 1, t, colour, 0, err);
      if (!*err) viewer_->DrawVertUnderLine(dc, x + s / 20, y, length, 1, t, colour, 0, err);
    }
    if (*err) return;
  }
  // The underline runs on the right side of the text: with the centre at 940 and a font height of
  // 120, it lies at 1000.
  const int fh = std::max(line->font_height, 0);
  if (link || (style->style_bits & PPT_UNDERLINE))
    viewer_->DrawVertUnderLine(dc, Add(centre, fh / 2), y, length, link ? 1 : style->underline_kind,
                               std::max(fh / 50, 1), style->UnderLineColor(dc), 0, err);
}

// ---- Choosing the drawer ------------------------------------------------------------------

void DrawTxtbox(PptTextHost* host, _DC* dc, _PPT_TxBx* box, _TEXT_STYLE* style, int x, int y, int w, int h,
                int* err, _DRAW_Hcy* caller) {
  *err = ERR_OK;
  if (!host || !box || !dc) return Fail(err, ERR_BAD_ARGUMENT);
  // A box whose text type is not set is drawn as horizontal text.
  const int type = box->text_type > 0 ? box->text_type : CHAR_WIDTH_HORZ;
  if (!_CHAR_WIDTH_ALGORISM::IsVertical(type)) {
    Owned<_PPT_Txbx_Draw_Horz> drawer = _PPT_Txbx_Draw_Horz::New(box->app(), host, box, style, err);
    if (*err) return;
    drawer->SetParent(caller);
    drawer->SetArea(x, Add(y, box->vertical_offset), w);
    // Draw is called directly because the Owned pointer frees the drawer on return, while DoDraw
    // would release it itself.
    return drawer->Draw(dc, err);
  }
  // Vertical text is anchored across its columns: the offset moves it left from the right edge.
  Owned<_PPT_Txbx_Draw_Vert> drawer = _PPT_Txbx_Draw_Vert::New(box->app(), host, box, style, type, err);
  if (*err) return;
  drawer->SetParent(caller);
  // With x = 100, a width of 800 and an offset of 50, the first column starts from 850.
  drawer->SetArea(Add(x, int64_t{w} - box->vertical_offset), y, h);
  drawer->Draw(dc, err);
}

// Finds the upright rectangle the text is drawn in and the angle to turn it by. The rectangle
// shares the centre of the shape's box, so turning about that centre puts the text back into the
// shape.
ShapeTextArea ShapeTextAreaOf(_DRAW_ITEM* item, const _PPT_TxBx* box, _MS_TEXT_STYLE* style, int x, int y,
                              int w, int h) {
  ShapeTextArea a;
  // The frame as the shape is turned: its size from the corners, placed around the box's centre.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // An object without a transform is not turned: its box is its frame. A turned frame keeps to
  // the preset's text rectangle, the size its lines were laid out for (an ellipse's text is not
  // spread over its whole frame).
  const bool turned = item->getRectBound(&x0, &y0, &x1, &y1, &x2, &y2);
  int frame_w = w, frame_h = h;
  if (turned) {
    // The distance between corners gives the frame's true side whatever its turn: corners at (0,
    // 0) and (300, 400) make 500. The item's share of the text rectangle scale then reduces it, so
    // half the scale leaves 250.
    frame_w = Saturate(std::hypot(static_cast<double>(x1) - x0, static_cast<double>(y1) - y0) *
                       item->text_width / c_TextRectScale);
    frame_h = Saturate(std::hypot(static_cast<double>(x2) - x0, static_cast<double>(y2) - y0) *
                       item->text_height / c_TextRectScale);
  }
  a.cx = Saturate(x + w * 0.5);
  a.cy = Saturate(y + h * 0.5);
  const int left = Saturate(x + w * 0.5 - frame_w * 0.5);
  const int top = Saturate(y + h * 0.5 - frame_h * 0.5);
  // Insets are converted to document units before they are taken off: 15000 on both sides of a
  // frame 600 wide leaves 580.
  a.left = ClampToInt(int64_t{left} + style->inset_left / 1500);
  a.top = ClampToInt(int64_t{top} + style->inset_top / 1500);
  // Insets larger than the frame leave an area of one unit, so width and height never reach zero
  // or below.
  a.width = std::max(1, ClampToInt(int64_t{frame_w} - style->inset_left / 1500 - style->inset_right / 1500));
  a.height = std::max(1, ClampToInt(int64_t{frame_h} - style->inset_top / 1500 - style->inset_bottom / 1500));
  a.vertical = _CHAR_WIDTH_ALGORISM::IsVertical(box->text_type);
  a.angle = _StdLib::exp_angle(_StdLib::get_exp_angle(x0, y0, x1, y1) - 900);
  return a;
}

// A shape without text, or with a style of another kind, is simply not drawn and gives no error.
// The style's type is tested before the cast that relies on it.
void DrawShapeTxbox(PptTextHost* host, _DRAW_Hcy* caller, _DC* dc, _TEXT_STYLE* style, _DRAW_ITEM* item,
                    int x, int y, int w, int h, int* err) {
  *err = ERR_OK;
  auto* box = item ? static_cast<_PPT_TxBx*>(item->ClientTextbox()) : nullptr;
  if (!box || box->Length() == 0 || !style || style->Type() != TEXT_STYLE_MS) return;
  const ShapeTextArea a = ShapeTextAreaOf(item, box, static_cast<_MS_TEXT_STYLE*>(style), x, y, w, h);
  if (a.angle != 0) dc->Set_Glyph_Rotate(a.angle, a.cx, a.cy);
  DrawTxtbox(host, dc, box, style, a.left, a.top, a.width, a.height, err, caller);
  // Undone even when drawing failed, because the device goes on to draw other things that must not
  // be turned.
  if (a.angle != 0) dc->Set_Glyph_Rotate(0, 0, 0);
}

}  // namespace zq
