// The items of a line: their runs' boxes and underlines, then each drawn as its kind asks.
#include <algorithm>

#include "graphics/device/dc.h"
#include "word/draw/drawers.h"
#include "word/draw/object_drawer.h"
#include "word/lines/field_items.h"

namespace zq {
namespace {

constexpr int kMaxDecoRuns = 64;

}  // namespace

int _W_Para_Drawer::DecoRuns(const _W_P_L_Item* item, float drawn_width, WDecoRun* runs, int capacity) const {
  const int item_width = static_cast<int>(drawn_width);
  // Generated text (page numbers included) is a string item over a run of its own; a page
  // number drawn anew has one run of the drawn width.
  if (!_W_P_L_Item::IsToString(item)) {
    runs[0] = {item->CharStyle(), item_width};
    return 1;
  }
  const _W_LInfo_Str* str = static_cast<const _W_LInfo_Str*>(item);
  int n = 0;
  int i = str->first_idx;
  for (_W_BASE_CHAR* run = str->first_run; run && n < capacity; run = run->Next(), i = 0) {
    const int stop = run == str->end_run ? str->end_idx : run->Length();
    const int from = std::max(0, i);
    if (run->Type() == kRunText && stop > from) {
      // The paragraph's last character has no justification extra after it.
      const int spaced = stop - from - (run == str->end_run && EndsPara(item) ? 1 : 0);
      const float w = run->Widths(from, stop) + str->extra_per_char * static_cast<float>(spaced);
      runs[n++] = {run->CharStyle(), static_cast<int>(w)};
    } else if (run == str->end_run) {
      // A special run that ends the item takes the rest of its width.
      int used = 0;
      for (int k = 0; k < n; ++k) used += runs[k].width;
      runs[n++] = {run->CharStyle(), std::max(0, item_width - used)};
    }
    if (run == str->end_run) break;
  }
  return n;
}

int _W_Para_Drawer::NextItemBrc(const _W_P_L_Item* item) const {
  const _W_P_L_Item* next = item->Next();
  if (!next || (next->width <= 0 && !next->Next())) return 0;
  const _W_CHAR_STYLE* style = next->CharStyle();
  return style ? style->brc : 0;
}

void _W_Para_Drawer::DrawItem(_DC* dc, _W_P_L_Item* item, int* err) {
  const int type = item->Type();
  const WDecoLine line = LineFrame();
  const int along = ItemStart(item);
  const bool page_field = type == kItemFieldPage || type == kItemNumPages;
  // Page numbers are known only now: the text is made for the page drawn, and the items after
  // it on the line move by the change of width, in this drawing only.
  float width = item->width;
  if (page_field) {
    width = MakePageNumber(dc, item, err);
    if (*err) return;
  }
  // An equation takes its runs' shading and borders over its whole width; its pieces carry
  // their own underlines.
  const bool decorated = type == kItemString || type == kItemDraw || type == kItemTab || type == kItemNum ||
                         type == kItemSymbol || type == kItemFieldStr || type == kItemEquation || page_field;
  // An item pushed to or past the line's end (trailing spaces) shows no decorations.
  const bool past_end = rtl_ ? along <= place_.origin : along >= place_.origin + place_.length;
  if (decorated && width > 0 && !past_end) {
    WDecoRun runs[kMaxDecoRuns];
    const int n = DecoRuns(item, width, runs, kMaxDecoRuns);
    deco_.DrawRunBoxes(dc, line, along, runs, n, NextItemBrc(item), err);
    if (!*err && type != kItemEquation) deco_.DrawUnderlines(dc, line, along, runs, n, err);
    if (*err) return;
  }
  // Everything drawn of a link's result is part of its hit area: tabs and pictures as its text.
  if (link_ && width > 0) AddLinkRect(ItemLeft(item, width), width);
  if (find_.on) AddFindRect(item, along, width);
  switch (type) {
    case kItemField:
      StartLink(static_cast<const _W_LInfo_Field*>(item), err);
      break;
    case kItemFieldEnd:
      EndLink(static_cast<const _W_LInfo_FieldEnd*>(item)->field.get());
      break;
    case kItemString:
    case kItemFieldStr: {
      const _W_LInfo_Str* str = static_cast<const _W_LInfo_Str*>(item);
      const float drawn = DrawRuns(dc, item, str->first_run, str->first_idx, str->end_run, str->end_idx,
                                   str->extra_per_char, EndsPara(item), err);
      // Right to left the text is drawn as shaped: what follows moves by the change of width.
      if (!*err && rtl_) Replace(item, drawn);
      break;
    }
    case kItemNum: {
      const _W_LInfo_Num* number = static_cast<const _W_LInfo_Num*>(item);
      if (DrawBulletPicture(dc, number, along, err)) break;
      _W_TEXT_CHAR* run = number->NumberRun();
      if (run) DrawRuns(dc, item, run, 0, run, run->Length(), 0, false, err);
      break;
    }
    case kItemTab: {
      const _W_LInfo_Tab* tab = static_cast<const _W_LInfo_Tab*>(item);
      const _W_CHAR_STYLE* style = tab->CharStyle();
      const int colour = style ? style->Color(dc->IndexColorTable()) : 0;
      deco_.DrawTabLeader(dc, line, style, along, static_cast<int>(tab->width), tab->leader, tab->run_height,
                          colour, err);
      break;
    }
    case kItemSymbol:
      DrawSymbol(dc, static_cast<_W_LInfo_Symbol*>(item), err);
      break;
    case kItemFELayout:
      DrawFELayout(dc, static_cast<const _W_LInfo_FELayout*>(item), err);
      break;
    case kItemEquation:
      DrawEquation(dc, static_cast<const _W_LINEINFO_EQ*>(item), err);
      break;
    case kItemFormCheck: {
      const _W_LInfo_FormCheck* box = static_cast<const _W_LInfo_FormCheck*>(item);
      const float w = box->width;
      const int side = static_cast<int>(0.95f * w);
      const _W_CHAR_STYLE* style = box->CharStyle();
      const int colour = style ? style->Color(dc->IndexColorTable()) : 0;
      int x = 0, y = 0;
      if (kind_ == kTextHorizontal) {
        x = static_cast<int>(static_cast<float>(ItemLeft(item, w)) + 0.025f * w);
        y = cross_ + line.ascent - static_cast<int>(0.8f * static_cast<float>(side));
      } else {
        x = WDecorator::Raise(line, style, cross_ - line.ascent) -
            static_cast<int>(0.2f * static_cast<float>(side));
        y = static_cast<int>(static_cast<float>(along) + 0.025f * w);
      }
      painter_.DrawCheckBox(dc, x, y, side, colour, box->checked, err);
      break;
    }
    case kItemFieldPage:
    case kItemNumPages:
      DrawPageNumber(dc, item, along, width, err);
      Replace(item, width);
      break;
    case kItemBookmark: {
      const _W_LInfo_Bookmark* mark = static_cast<const _W_LInfo_Bookmark*>(item);
      if (!mark->bookmark) break;
      if (kind_ == kTextHorizontal) {
        dc->Bookmark(along, cross_ + line.ascent, mark->bookmark->Name(), err);
      } else {
        dc->Bookmark(cross_ - line.ascent, along, mark->bookmark->Name(), err);
      }
      break;
    }
    case kItemDraw: {
      // An inline picture or shape stands on the baseline, raised with its character.
      const _W_LInfo_Draw* draw = static_cast<const _W_LInfo_Draw*>(item);
      _W_SPEC_DRAW_ITEM* object = draw->object.get();
      if (!object) break;
      // A shape that grew to fit its text stands on the baseline at the size it has now.
      if (object->Type() == kObjDraw && DocumentHeld())
        static_cast<_W_DRAW*>(object)->ReSize_TxboxSizeChanged();
      const int offset = static_cast<int>(draw->centre_offset);
      int x = 0, y = 0;
      if (kind_ == kTextHorizontal) {
        x = rtl_ ? along - offset - object->width : along + offset;
        y = cross_ + line.ascent - draw->raise - object->height;
      } else {
        x = cross_ - line.ascent + draw->raise;
        y = along + offset;
      }
      int steps = 0;
      Owned<_DRAW_Hcy> node = WObjectDrawNode(app(), viewer_, dc, object, x, y, err);
      if (!*err) WRunDrawNode(std::move(node), dc, &steps, err);
      if (!*err && object->Type() == kObjPicture && kind_ == kTextHorizontal)
        DrawPictureBorders(dc, static_cast<const _W_PICTURE*>(object), x, y, err);
      if (!*err) AddShapeLink(object, x, y, err);
      // A picture that cannot be drawn leaves its place empty; the text goes on.
      if (*err != ERR_NO_MEMORY) *err = ERR_OK;
      break;
    }
    default:
      // Layout groups are drawn by the steps that know them.
      break;
  }
}

void _W_Para_Drawer::DrawPictureBorders(_DC* dc, const _W_PICTURE* picture, int x, int y, int* err) {
  *err = ERR_OK;
  const _W_PICTURE_STYLE* s = picture->Style();
  if (!s || !(s->brc[0] || s->brc[1] || s->brc[2] || s->brc[3])) return;
  painter_.DrawBorder(dc, x, y, picture->width, picture->height, s->brc[1], s->brc[0], s->brc[3], s->brc[2],
                      err);
}

void _W_Para_Drawer::Replace(const _W_P_L_Item* item, float drawn) {
  const float delta = drawn - item->width;
  if (delta > -0.5f && delta < 0.5f) return;
  const _W_P_L_Item* last = item->CalcItemPositions(nullptr);
  if (!last) return;
  shift_ += delta;
  shift_last_ = last;
}

bool _W_Para_Drawer::DrawBulletPicture(_DC* dc, const _W_LInfo_Num* item, int along, int* err) {
  *err = ERR_OK;
  const _W_TEXT_CHAR* run = item->NumberRun();
  const _W_CHAR_STYLE* style = run ? run->CharStyle() : nullptr;
  if (!style || !style->IsPictureBullet() || !doc_) return false;
  // Across the line a picture stands for a bullet only; down it, for any number.
  const _W_Numbering* numbering = static_cast<_W_TEXT_PARA*>(para_)->Numbering();
  if (kind_ == kTextHorizontal && (!numbering || numbering->format != kNfcBullet)) return false;
  _W_SPEC_DRAW_ITEM* object = doc_->FindRsObject(style->pbiIBullet);
  // A picture not (yet) met by layout leaves the bullet's text in its place.
  if (!object) return false;
  if (object->Type() != kObjPicture) return true;
  const WDecoLine line = LineFrame();
  const int font_size = _W_CHAR_STYLE::FontSize(style);
  const int baseline = WDecorator::Raise(line, style, WDecorator::Baseline(line));
  int x = 0, y = 0;
  if (kind_ == kTextHorizontal) {
    // Centred on the font's height above the baseline.
    x = rtl_ ? along - object->width : along;
    y = baseline - object->height - (font_size - object->height) / 2;
  } else {
    x = kind_ == kTextCentred ? baseline - object->width / 2 : baseline + (font_size - object->width) / 2;
    y = along;
  }
  int steps = 0;
  Owned<_DRAW_Hcy> node = WObjectDrawNode(app(), viewer_, dc, object, x, y, err);
  if (!*err) WRunDrawNode(std::move(node), dc, &steps, err);
  // A picture that cannot be drawn leaves the bullet empty; the line goes on.
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
  return true;
}

}  // namespace zq
