#include <algorithm>

#include "base/numbers/saturate.h"
#include "base/numbers/std_lib.h"
#include "drawing/viewer/ms_viewer.h"
#include "framework/viewer/viewer.h"
#include "graphics/device/dc.h"
#include "graphics/font/font_lib.h"
#include "word/draw/drawers.h"
#include "word/draw/object_drawer.h"
#include "word/fields/field_kinds.h"
#include "word/lines/field_items.h"

namespace zq {
namespace {

constexpr int kMaxDecoRuns = 64;

/// Paragraph types the drawer meets.
bool IsRow(const _W_BASE_PARA* para) { return para->Type() == kParaRow; }

}  // namespace

// ---- _W_Drawer -------------------------------------------------------------------------------

void _W_Drawer::InitDrawer(_VIEWER* viewer, _DC* dc, int* err) {
  *err = ERR_OK;
  viewer_ = viewer;
  doc_ = viewer ? viewer->WordDocument() : nullptr;
  const int type = viewer ? viewer->ViewerType() : VIEWER_TYPE_NONE;
  ms_viewer_ =
      type == VIEWER_TYPE_DOC || type == VIEWER_TYPE_DOCX ? static_cast<_MS_VIEWER*>(viewer) : nullptr;
  if (dc && dc->IndexColorTable()) back_color_ = dc->BackColor();
  painter_.Init(app(), ms_viewer_ ? doc_ : nullptr, err);
}

void _W_Drawer::RestoreBackColor(_DC* dc) const {
  if (dc && dc->IndexColorTable()) dc->SetBackColor(back_color_);
}

_W_PAGE* _W_Drawer::QueryPage() {
  for (_DRAW_Hcy* node = this; node; node = node->Parent())
    if (node->ClassType() == kPageDrawerType) return static_cast<_W_Page_Drawer*>(node)->Page();
  return nullptr;
}

_W_P_Pos* _W_Drawer::QueryContent() {
  for (_DRAW_Hcy* node = this; node; node = node->Parent())
    if (node->ClassType() == kContentDrawerType) return static_cast<_W_Content_Drawer*>(node)->Content();
  return nullptr;
}

WHyperlinkList* _W_Drawer::QueryLinks() {
  for (_DRAW_Hcy* node = this; node; node = node->Parent()) {
    if (node->ClassType() == kPageDrawerType) {
      _W_PAGE* page = static_cast<_W_Page_Drawer*>(node)->Page();
      return page ? &page->Links() : nullptr;
    }
    if (node->ClassType() == kContentDrawerType) {
      _W_P_Pos* band = static_cast<_W_Content_Drawer*>(node)->Content();
      return band ? &band->Links() : nullptr;
    }
  }
  return nullptr;
}

void _W_Drawer::AddShapeLink(_W_SPEC_DRAW_ITEM* object, int x, int y, int* err) {
  *err = ERR_OK;
  if (!object || (object->Type() != kObjDraw && object->Type() != kObjEmbedDraw)) return;
  const _DRAW_BASE* shape = static_cast<_W_SHAPE_OBJECT*>(object)->Shape();
  _MS_Hyperlink* source = shape ? shape->Hyperlink() : nullptr;
  WHyperlinkList* links = source && source->Target() ? QueryLinks() : nullptr;
  if (!links || links->Has(source)) return;
  Ref<_W_HyperLink> link = _W_HyperLink::New(app(), doc_, source, Ref<_STRING>(source->Target()), err);
  if (*err) return;
  link->AddRect(x, y, x + object->width, y + object->height, err);
  if (!*err) links->Add(link.get(), err);
}

// ---- _W_Para_Drawer --------------------------------------------------------------------------

void _W_Para_Drawer::Construct(_VIEWER* viewer, _DC* dc, const Range& range, const Place& place,
                               WTextKind kind, bool columnFlag, int* err) {
  InitDrawer(viewer, dc, err);
  if (*err) return;
  range_ = range;
  place_ = place;
  kind_ = kind;
  column_flag_ = columnFlag;
  para_ = range.first;
  offset_ = std::max(0, range.first_offset);
  cross_ = place.cross;
  deco_ = WDecorator(&painter_, ms_viewer_);
}

_DRAW_Hcy* _W_Para_Drawer::Finish(_DC* dc) {
  EndLink(nullptr);
  RestoreBackColor(dc);
  _DRAW_Hcy* parent = Parent();
  Release();
  return parent;
}

_DRAW_Hcy* _W_Para_Drawer::DoDraw(_DC* dc, int* counter, int* err) {
  *err = ERR_OK;
  switch (state_) {
    case kBeginPara: {
      if (!para_) return Finish(dc);
      const int height = std::max(0, para_->height);
      para_end_ =
          para_ == range_.last && range_.last_offset >= 0 ? std::min(range_.last_offset, height) : height;
      state_ = kStartPara;
      return this;
    }
    case kStartPara:
      if (IsRow(para_) && kind_ == kTextHorizontal) {
        state_ = kRowPieces;
        row_pos_ = offset_;
        return this;
      }
      StartPara(dc, counter, err);
      return *err ? Finish(dc) : this;
    case kRowPieces: {
      // A nested row cut into pieces shows each of them that lies in the range.
      _DRAW_Hcy* child = CreateTblDrawer(dc, static_cast<_W_TABLE_PARA*>(para_), err);
      if (*err) return Finish(dc);
      return child ? child : this;
    }
    case kLines:
      DrawLine(dc, counter, err);
      return *err ? Finish(dc) : this;
    case kEndPara:
      top_pending_ = false;
      if (para_ == range_.last || !para_->Next()) return Finish(dc);
      para_ = para_->Next();
      offset_ = 0;
      state_ = kBeginPara;
      return this;
  }
  return Finish(dc);
}

void _W_Para_Drawer::StartPara(_DC* dc, int* counter, int* err) {
  state_ = kEndPara;
  rtl_ = false;
  const int part = std::max(0, para_end_ - offset_);
  if (dc->IndexColorTable()) dc->SetBackColor(back_color_);
  // Vertical text draws no tables: the page draws the rows of a table object, which take no room
  // in their column; any other row's space stays free.
  if (IsRow(para_)) {
    if (!(column_flag_ && static_cast<_W_TABLE_PARA*>(para_)->Table())) Advance(part);
    return;
  }
  if (para_->Type() != kParaText) return Fail(err, ERR_FAILED);
  _W_TEXT_PARA* para = static_cast<_W_TEXT_PARA*>(para_);
  if (!draw_frames && para->IsAbsolute()) return;

  const _W_PARA_STYLE* props = para->ParaStyle();
  const int before = _W_PARA_STYLE::dyaBeforeOf(para, props);
  space_after_ = _W_PARA_STYLE::dyaAfterOf(para, props);
  const bool top = offset_ == 0;
  ends_para_ = para_end_ >= para->height || para_ != range_.last;
  const int height = part - (top ? before : 0) - (ends_para_ ? space_after_ : 0);

  int x = 0, y = 0, w = 0, h = 0;
  if (kind_ == kTextHorizontal) {
    x = place_.origin, y = cross_, w = place_.length, h = part;
  } else {
    x = cross_ - part, y = place_.origin, w = part, h = place_.length;
  }
  if (!dc->TestClip(x, y, w, h) || !para->Line()) return Advance(part);

  _W_LINE_REC* first_line = nullptr;
  _W_LINE_REC* last_line = nullptr;
  para->ShownLines(offset_, para_end_, &first_line, &last_line);
  line_ = static_cast<_W_P_Line*>(first_line);
  last_line_ = static_cast<_W_P_Line*>(last_line);
  if (!line_ || !last_line_) return Advance(part);
  rtl_ = kind_ == kTextHorizontal && RightToLeft(line_, last_line_);
  // Bar tabs cross the space before as they cross each line.
  if (top && before > 0) {
    if (kind_ == kTextHorizontal) {
      // Right to left the bars stand in from the right end.
      const int from = rtl_ ? place_.origin + place_.length : place_.origin;
      painter_.DrawBars(para, dc, kAxisHorizontal, from, cross_, before, err, rtl_);
    } else {
      painter_.DrawBars(para, dc, kAxisVertical, cross_ - before, place_.origin, before, err);
    }
    if (*err) return;
    Advance(before);
  }
  DrawParaDecorations(dc, para, std::max(0, height), top, ends_para_, err);
  if (*err) return;
  ++*counter;
  state_ = kLines;
}

bool _W_Para_Drawer::RightToLeft(const _W_P_Line* first, const _W_P_Line* last) const {
  return (viewer_ && viewer_->right_to_left.load()) || _W_P_Line::HasRightToLeftLetters(first, last);
}

const uint16_t* _W_Para_Drawer::VisualUnits(const _TEXT_STR* text, int from, int to, int* err) {
  const int n = to - from;
  if (n < 1 || from < 0 || to > text->Length() || !WHasRightToLeftLetters(text, from, to)) return nullptr;
  const uint16_t* units = text->Units() + from;
  visual_.SetApp(app());
  visual_.Resize(n, err);
  if (*err) return nullptr;
  int shaped = 0;
  if (_ArabicShaping::hasArabic(text, from, to)) {
    if (!shaper_) shaper_ = _ArabicShaping::New(app(), err);
    if (*err) return nullptr;
    shaped = shaper_->shape(units, n, visual_.Data(), n, err);
  }
  // Shaping keeps the length; letters it cannot shape are drawn as stored.
  if (*err || shaped != n) {
    *err = ERR_OK;
    std::copy(units, units + n, visual_.Data());
  }
  _ArabicShaping::dight(visual_.Data(), n, err);
  if (*err) return nullptr;
  std::reverse(visual_.Data(), visual_.Data() + n);
  return visual_.Data();
}

_DRAW_Hcy* _W_Para_Drawer::CreateTblDrawer(_DC* dc, _W_TABLE_PARA* row, int* err) {
  *err = ERR_OK;
  // A floating table is drawn as a page object and takes no room in its column.
  const _W_Tbl_LInfo* line = static_cast<const _W_Tbl_LInfo*>(row->GetEndLineInfo(row_pos_));
  const int end = line ? std::min(para_end_, line->Bottom()) : para_end_;
  if ((column_flag_ && row->Table()) || !line || end <= row_pos_) {
    Advance(std::max(0, para_end_ - row_pos_));
    state_ = kEndPara;
    return nullptr;
  }
  const int part = end - row_pos_;
  const int top = cross_;
  const bool first = row_pos_ == offset_;
  Advance(part);
  row_pos_ = end;
  if (!dc->TestClip(place_.origin, top, place_.length, std::max(1, part))) return nullptr;
  // A right-to-left document mirrors the row's place in the column.
  const bool mirrored = kind_ == kTextHorizontal && viewer_ && viewer_->right_to_left.load();
  const int width = WRowWidth(row);
  const int offset = WRowLeft(row, place_.length);
  const int left = mirrored ? place_.origin + place_.length - offset - width : place_.origin + offset;
  const _W_Tbl_Drawer::Frame frame{
      left, top, top_pending_ && first, para_ == range_.last && end >= para_end_, width, mirrored};
  return AdoptChild(_W_Tbl_Drawer::New(app(), viewer_, dc, row, line, frame, err), err);
}

void _W_Para_Drawer::DrawParaDecorations(_DC* dc, _W_TEXT_PARA* para, int height, bool top, bool bottom,
                                         int* err) {
  const _W_PARA_STYLE* props = para->ParaStyle();
  if (!props || height <= 0) return;
  int x = 0, y = 0, w = 0, h = 0;
  if (kind_ == kTextHorizontal) {
    x = place_.origin, y = cross_, w = place_.length, h = height;
  } else {
    x = cross_ - height, y = place_.origin, w = height, h = place_.length;
  }
  painter_.DrawShd(dc, x, y, w, h, props->shd, err);
  if (*err) return;
  // A group of paragraphs with matching borders shows one frame, open between its members; the
  // first and last part a drawer draws always close it.
  auto prev_props = [](const _W_BASE_PARA* p) { return p ? p->ParaStyle() : nullptr; };
  const _W_PARA_STYLE* prev = prev_props(para->Prev());
  const _W_PARA_STYLE* next = prev_props(para->Next());
  int top_brc = 0, bottom_brc = 0;
  if (top_pending_ || (top && (!prev || !painter_.IsEqualBrc(prev->brcBottom, props->brcTop))))
    top_brc = props->brcTop;
  const bool last_part = para_ == range_.last;
  if (last_part || (bottom && (!next || !painter_.IsEqualBrc(next->brcTop, props->brcBottom))))
    bottom_brc = props->brcBottom;
  if (kind_ == kTextHorizontal) {
    // A right-to-left document begins its lines at the right: the leading border is there.
    const bool mirrored = viewer_ && viewer_->right_to_left.load();
    const int left = mirrored ? props->brcRight : props->brcLeft;
    const int right = mirrored ? props->brcLeft : props->brcRight;
    painter_.DrawBorder(dc, x, y, w, h, left, top_brc, right, bottom_brc, err);
  } else {
    // Turned a quarter: the top border on the right, the bottom on the left, left on top.
    painter_.DrawBorder(dc, x, y, w, h, bottom_brc, props->brcLeft, top_brc, props->brcRight, err);
  }
}

void _W_Para_Drawer::DrawPictureBorders(_DC* dc, const _W_PICTURE* picture, int x, int y, int* err) {
  *err = ERR_OK;
  const _W_PICTURE_STYLE* s = picture->Style();
  if (!s || !(s->brc[0] || s->brc[1] || s->brc[2] || s->brc[3])) return;
  painter_.DrawBorder(dc, x, y, picture->width, picture->height, s->brc[1], s->brc[0], s->brc[3], s->brc[2],
                      err);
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

WDecoLine _W_Para_Drawer::LineFrame() const {
  WDecoLine line;
  line.axis = Axis();
  line.reverse = rtl_;
  line.centred = kind_ == kTextCentred;
  line.top = cross_;
  line.height = line_ ? line_->Height() : 0;
  line.ascent = line_ ? line_->ascent : 0;
  return line;
}

void _W_Para_Drawer::DrawLine(_DC* dc, int* counter, int* err) {
  _W_P_Line* line = line_;
  font_ = _DRAW_Hcy::FontLib(viewer_, dc);
  deco_.LineStart();
  shift_ = 0;
  if (rtl_) {
    const _W_PARA_STYLE* props = para_->ParaStyle();
    rtl_start_ = line->RightToLeftStart(place_.origin, place_.length,
                                        viewer_ && viewer_->right_to_left.load(), props ? props->jc : 0);
  }
  CheckFindBlockLine();
  for (_W_P_L_Item* item = line->First(); item && !*err; item = item->Next()) DrawItem(dc, item, err);
  if (!*err && find_.on) DrawFindBlock(dc, err);
  if (*err) return;
  ++*counter;
  const bool last = line == last_line_ || !line->NextLine();
  int height = line->Height();
  if (last && ends_para_) height += space_after_;
  _W_TEXT_PARA* para = static_cast<_W_TEXT_PARA*>(para_);
  if (kind_ == kTextHorizontal) {
    painter_.DrawBars(para, dc, kAxisHorizontal, rtl_ ? rtl_start_ : place_.origin, cross_, height, err,
                      rtl_);
  } else {
    painter_.DrawBars(para, dc, kAxisVertical, cross_ - height, place_.origin, height, err);
  }
  Advance(height);
  dc->SkipLine();
  if (last) {
    state_ = kEndPara;
  } else {
    line_ = line->NextLine();
  }
}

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
      const float w = run->Widths(from, stop) + str->extra_per_char * static_cast<float>(stop - from);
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
  const bool decorated = type == kItemString || type == kItemDraw || type == kItemTab || type == kItemNum ||
                         type == kItemSymbol || type == kItemFieldStr || page_field;
  if (decorated && width > 0) {
    WDecoRun runs[kMaxDecoRuns];
    const int n = DecoRuns(item, width, runs, kMaxDecoRuns);
    deco_.DrawRunBoxes(dc, line, along, runs, n, NextItemBrc(item), err);
    if (!*err) deco_.DrawUnderlines(dc, line, along, runs, n, err);
    if (*err) return;
  }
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
      DrawRuns(dc, item, str->first_run, str->first_idx, str->end_run, str->end_idx, str->extra_per_char,
               err);
      break;
    }
    case kItemNum: {
      const _W_LInfo_Num* number = static_cast<const _W_LInfo_Num*>(item);
      if (DrawBulletPicture(dc, number, along, err)) break;
      _W_TEXT_CHAR* run = number->NumberRun();
      if (run) DrawRuns(dc, item, run, 0, run, run->Length(), 0, err);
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
      shift_ += width - item->width;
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

void _W_Para_Drawer::StartLink(const _W_LInfo_Field* item, int* err) {
  *err = ERR_OK;
  const _W_FIELD* field = item->field.get();
  // A field nested in the link's result leaves the link open.
  if (link_ && field && link_field_ && field->Level() > link_field_->Level()) return;
  EndLink(nullptr);
  if (!field || item->FieldType() != kFieldHyperlink) return;
  WHyperlinkList* links = QueryLinks();
  if (!links || links->Has(field)) return;
  _W_BASE_CHAR* stop = field->HasSeparator() ? field->SeparatorRun() : field->EndRun();
  const int stop_offset = field->HasSeparator() ? field->SeparatorOffset() : field->EndOffset();
  if (!stop) return;
  Ref<_STRING> target =
      _W_HyperLink::QueryTarget(app(), field->BeginRun(), field->BeginOffset(), stop, stop_offset, err);
  if (*err) return;
  link_ = _W_HyperLink::New(app(), doc_, field, std::move(target), err);
  if (*err) return;
  link_field_ = field;
}

void _W_Para_Drawer::AddLinkRect(int along, float width) {
  const int length = static_cast<int>(width + 0.5f);
  const int height = line_ ? line_->Height() : 0;
  int e = ERR_OK;
  if (kind_ == kTextHorizontal) {
    link_->AddRect(along, cross_, along + length, cross_ + height, &e);
  } else {
    link_->AddRect(cross_ - height, along, cross_, along + length, &e);
  }
  // A rectangle that finds no memory only narrows the hit area.
}

void _W_Para_Drawer::EndLink(const _W_FIELD* field) {
  if (!link_ || (field && field != link_field_)) return;
  if (WHyperlinkList* links = QueryLinks()) {
    int e = ERR_OK;
    links->Add(link_.get(), &e);
  }
  link_ = nullptr;
  link_field_ = nullptr;
}

void _W_Para_Drawer::CheckFindBlockLine() {
  find_ = FindLine{};
  const WFindHit& hit = doc_ ? doc_->FindHit() : WFindHit{};
  if (!hit.para || hit.para != para_ || !line_) return;
  const int top = line_->Top();
  if (top < hit.first_line_top || top > hit.last_line_top) return;
  find_.on = true;
  find_.first = top == hit.first_line_top;
  find_.last = top == hit.last_line_top;
  find_.inside = !find_.first;
}

void _W_Para_Drawer::AddFindRect(const _W_P_L_Item* item, int along, float width) {
  const WFindHit& hit = doc_->FindHit();
  // The part of the line inside the hit, from its leftmost to its rightmost piece.
  auto take = [&](float left, float right) {
    find_.left = find_.found ? std::min(find_.left, left) : left;
    find_.right = find_.found ? std::max(find_.right, right) : right;
    find_.found = true;
  };
  if (item->Type() != kItemString) {
    // Other items stand for one place in the text: in or out as a whole.
    const bool starts = find_.first && !find_.inside && item->first_run == hit.first_run;
    if (starts) find_.inside = true;
    const float left = static_cast<float>(rtl_ ? along - width : along);
    if (find_.inside && width > 0) take(left, left + width);
    if (find_.inside && find_.last && item->first_run == hit.last_run) find_.inside = false;
    return;
  }
  const _W_LInfo_Str* str = static_cast<const _W_LInfo_Str*>(item);
  float x = ItemAlong(item);
  str->ForEachChar([&](_W_BASE_CHAR* run, int i) {
    const float w = run->Widths(i, i + 1) + str->extra_per_char;
    if (!find_.inside && find_.first && run == hit.first_run && i == hit.first_offset) find_.inside = true;
    if (find_.inside) rtl_ ? take(x - w, x) : take(x, x + w);
    if (find_.inside && find_.last && run == hit.last_run && i == hit.last_offset) find_.inside = false;
    x = rtl_ ? x - w : x + w;
  });
}

void _W_Para_Drawer::DrawFindBlock(_DC* dc, int* err) {
  *err = ERR_OK;
  if (!viewer_ || (!find_.found && (find_.first || find_.last))) return;
  // Along the line: from the hit's first character where it starts here, else the line's start;
  // right to left the hit's start is its right end.
  const bool starts_left = rtl_ ? find_.last : find_.first;
  const bool ends_right = rtl_ ? find_.first : find_.last;
  const int from = starts_left ? static_cast<int>(find_.left) : place_.origin;
  const int to = ends_right ? static_cast<int>(find_.right + 0.5f) : place_.origin + place_.length;
  if (to <= from) return;
  const int height = line_->Height();
  if (kind_ == kTextHorizontal) {
    viewer_->Draw_FindBlock(dc, from, cross_, to, cross_ + height, err);
  } else {
    viewer_->Draw_FindBlock(dc, cross_ - height, from, cross_, to, err);
  }
}

float _W_Para_Drawer::MakePageNumber(_DC* dc, const _W_P_L_Item* item, int* err) {
  number_length_ = 0;
  _W_CHAR_STYLE* style = item->CharStyle();
  if (!style) return item->width;
  const _W_PAGE* page = QueryPage();
  const bool count = item->Type() == kItemNumPages;
  const int value = count ? (viewer_ ? viewer_->PageCount() : 1) : dc->page_number;
  const int format = count || !page ? 0 : page->nfc;
  const int n = _StdLib::number_format(format, value, nullptr, 0);
  if (n <= 0 || n > kMaxNumber) return item->width;
  _StdLib::number_format(format, value, number_, 0);
  number_length_ = n;
  _DRAW_Hcy::SetFontStyle(viewer_, dc, style, nullptr, CharWidthKind(), 1, err, -1);
  if (*err) return item->width;
  font_ = _DRAW_Hcy::FontLib(viewer_, dc);
  if (!font_) return Fail(err, ERR_FONT_ENGINE, item->width);
  return font_->CharWidths(number_, 0, n);
}

void _W_Para_Drawer::DrawPageNumber(_DC* dc, const _W_P_L_Item* item, int along, float width, int* err) {
  _W_CHAR_STYLE* style = item->CharStyle();
  if (!style || number_length_ < 1 || !font_) return;
  const WDecoLine line = LineFrame();
  const int baseline = WDecorator::Raise(line, style, WDecorator::Baseline(line));
  if (kind_ == kTextHorizontal) {
    const float left = static_cast<float>(along) - (rtl_ ? width : 0.0f);
    font_->DrawText_Unicode(dc, left, baseline, number_, 0, number_length_, 0, err, 1);
  } else if (kind_ == kTextVertical) {
    font_->VertDrawText_Unicode(dc, baseline, static_cast<float>(along), number_, 0, number_length_, 0, err,
                                1);
  } else {
    font_->Vert_Center_DrawText_Unicode(dc, line.top - line.height / 2, static_cast<float>(along), number_, 0,
                                        number_length_, 0, err, 1);
  }
  if (!*err) deco_.DrawStrike(dc, line, style, along, static_cast<int>(width), 1000, err);
}

void _W_Para_Drawer::DrawRuns(_DC* dc, _W_P_L_Item* item, _W_BASE_CHAR* run, int from, _W_BASE_CHAR* end,
                              int end_idx, float extra, int* err) {
  float along = ItemAlong(item);
  for (; run && !*err; run = run->Next(), from = 0) {
    const int stop = run == end ? end_idx : run->Length();
    if (run->Type() == kRunText && stop > from) {
      const float width = DrawTextRun(dc, run, std::max(0, from), stop, along, extra, err);
      along = rtl_ ? along - width : along + width;
    }
    if (run == end) break;
  }
}

float _W_Para_Drawer::DrawTextRun(_DC* dc, _W_BASE_CHAR* run, int from, int to, float along, float extra,
                                  int* err) {
  _W_CHAR_STYLE* style = run->CharStyle();
  const _TEXT_STR* text = run->Text();
  const int n = to - from;
  const float width = run->Widths(from, to) + extra * static_cast<float>(n);
  if (!style || !text || n < 1) return width;
  const WDecoLine line = LineFrame();
  _DRAW_Hcy::SetFontStyle(viewer_, dc, style, nullptr, CharWidthKind(), run->IsAscii(from, to) ? 1 : 0, err,
                          -1);
  if (*err) return width;
  font_ = _DRAW_Hcy::FontLib(viewer_, dc);
  if (!font_) return Fail(err, ERR_FONT_ENGINE, width);
  const int baseline = WDecorator::Raise(line, style, WDecorator::Baseline(line));
  // Right to left, `along` is the run's right end.
  const float left = rtl_ ? along - width : along;
  DrawChars(dc, run, from, to, left, kind_ == kTextCentred ? line.top - line.height / 2 : baseline,
            static_cast<int>(extra), err);
  if (*err) return width;
  deco_.DrawStrike(dc, line, style, static_cast<int>(along), static_cast<int>(width), 1000, err);
  return width;
}

void _W_Para_Drawer::DrawChars(_DC* dc, const _W_BASE_CHAR* run, int from, int to, float along, int across,
                               int spacing, int* err) {
  const _TEXT_STR* text = run->Text();
  const int n = to - from;
  if (!text || n < 1 || !font_) return;
  const bool bytes = text->Type() == _TEXT_STR::kAscii;
  switch (kind_) {
    case kTextHorizontal:
      if (rtl_ && !bytes) {
        const uint16_t* visual = VisualUnits(text, from, to, err);
        if (*err) return;
        if (visual) {
          font_->DrawText_Unicode(dc, along, across, visual, 0, n, spacing, err, 1);
          break;
        }
      }
      if (bytes) {
        font_->DrawText_Ascii(dc, along, across, text->Bytes(), from, n, spacing, err, 1);
      } else {
        font_->DrawText_Unicode(dc, along, across, text->Units(), from, n, spacing, err, 1);
      }
      break;
    case kTextVertical:
      if (bytes) {
        font_->VertDrawText_Ascii(dc, across, along, text->Bytes(), from, n, spacing, err, 1);
      } else {
        font_->VertDrawText_Unicode(dc, across, along, text->Units(), from, n, spacing, err, 1);
      }
      break;
    case kTextCentred:
      if (bytes) {
        font_->Vert_Center_DrawText_Ascii(dc, across, along, text->Bytes(), from, n, spacing, err, 1);
      } else {
        font_->Vert_Center_DrawText_Unicode(dc, across, along, text->Units(), from, n, spacing, err, 1);
      }
      break;
  }
}

void _W_Para_Drawer::DrawEquation(_DC* dc, const _W_LINEINFO_EQ* item, int* err) {
  const _W_EQ_FORMULA* formula = item->formula.get();
  if (!formula) return;
  // The formula's pieces are placed left to right from its left edge, whatever the line's way.
  WDecoLine line = LineFrame();
  line.reverse = false;
  const int along = ItemLeft(item, item->width);
  const int base = WDecorator::Baseline(line);
  for (const WEqPiece& piece : formula->pieces.Span()) {
    _W_BASE_CHAR* run = piece.run;
    if (!run || run->Type() != kRunText || piece.to <= piece.from || piece.from < 0 ||
        piece.to > run->Length())
      continue;
    _W_CHAR_STYLE* style = run->CharStyle();
    if (!style) continue;
    _DRAW_Hcy::SetFontStyle(viewer_, dc, style, nullptr, CharWidthKind(),
                            run->IsAscii(piece.from, piece.to) ? 1 : 0, err, -1);
    if (*err) return;
    font_ = _DRAW_Hcy::FontLib(viewer_, dc);
    if (!font_) return Fail(err, ERR_FONT_ENGINE);
    // Raised pieces go up in horizontal text and to the right in vertical text.
    const int across =
        WDecorator::Raise(line, style, kind_ == kTextHorizontal ? base + piece.y : base - piece.y);
    DrawChars(dc, run, piece.from, piece.to, static_cast<float>(along + piece.x), across,
              static_cast<int>(piece.letter_spacing), err);
    if (*err) return;
    WDecoLine piece_line = line;
    if (kind_ == kTextHorizontal) piece_line.top += piece.y;
    deco_.DrawStrike(dc, piece_line, style, along + piece.x, piece.width, 1000, err);
    if (*err) return;
  }
}

void _W_Para_Drawer::DrawGroupLine(_DC* dc, const WItemChain& items, float along, int across, int scale,
                                   bool rotated, int* err) {
  for (const _W_P_L_Item* it = items.First(); it && !*err; it = it->Next()) {
    if (!_W_P_L_Item::IsToString(it)) continue;
    const _W_LInfo_Str* str = static_cast<const _W_LInfo_Str*>(it);
    float at = along + it->x * static_cast<float>(scale) / 1000.0f;
    int i = str->first_idx;
    for (_W_BASE_CHAR* run = str->first_run; run && !*err; run = run->Next(), i = 0) {
      const int stop = run == str->end_run ? str->end_idx : run->Length();
      _W_CHAR_STYLE* style = run->CharStyle();
      const int from = std::max(0, i);
      if (run->Type() == kRunText && style && stop > from) {
        const int size = _W_CHAR_STYLE::FontSize(style) * scale / 1000;
        _DRAW_Hcy::SetFontStyle(viewer_, dc, style, nullptr, rotated ? 1 : CharWidthKind(),
                                run->IsAscii(from, stop) ? 1 : 0, err, size);
        if (*err) return;
        font_ = _DRAW_Hcy::FontLib(viewer_, dc);
        if (!font_) return Fail(err, ERR_FONT_ENGINE);
        const _TEXT_STR* text = run->Text();
        const float w = run->Widths(from, stop) * static_cast<float>(scale) / 1000.0f;
        if (rotated && text && text->Type() != _TEXT_STR::kAscii) {
          font_->Rotate270_DrawText_Unicode(dc, across, at, text->Units(), from, stop - from, 0, err, 1);
          at -= w;
        } else if (rotated && text) {
          font_->Rotate270_DrawText_Ascii(dc, across, at, text->Bytes(), from, stop - from, 0, err, 1);
          at -= w;
        } else {
          DrawChars(dc, run, from, stop, at, across, 0, err);
          if (!*err && kind_ == kTextHorizontal)
            DrawScaledLines(dc, style, static_cast<int>(at), across, static_cast<int>(w), size, scale, err);
          at += w;
        }
      }
      if (run == str->end_run) break;
    }
  }
}

void _W_Para_Drawer::DrawScaledLines(_DC* dc, const _W_CHAR_STYLE* style, int left, int baseline, int length,
                                     int size, int scale, int* err) {
  *err = ERR_OK;
  if (length <= 0) return;
  if (style->kul != 0 && ms_viewer_) {
    ms_viewer_->DrawUnderLine(dc, left, baseline + size * 80 / 1000, length, style->kul,
                              WPainter::ULineWidth(size), style->UnderlineColor(dc->IndexColorTable()), 0,
                              err);
    if (*err) return;
  }
  // The strike-through takes its height from the text's own baseline.
  WDecoLine line = LineFrame();
  line.reverse = false;
  line.top = baseline - line.ascent;
  deco_.DrawStrike(dc, line, style, left, length, scale, err);
}

void _W_Para_Drawer::DrawFELayout(_DC* dc, const _W_LInfo_FELayout* item, int* err) {
  const _W_FELayout_Item* group = item->Group();
  if (!group) return;
  WDecoLine line = LineFrame();
  line.reverse = false;
  const int along = ItemLeft(item, item->width);
  const int base = WDecorator::Baseline(line);
  if (group->Type() == 2) {
    // Two lines in one, at half size: the first raised when a second follows below it.
    const _W_FELayout_Warichu* two = static_cast<const _W_FELayout_Warichu*>(group);
    const bool second = !two->second.Empty();
    const int raise = second ? two->height2 * 700 / 1000 : 0;
    const int lower = line_->raw_height * 150 / 1000;
    const int upper = kind_ == kTextHorizontal ? base - raise : base + raise;
    const int below = kind_ == kTextHorizontal ? base + lower : base - lower;
    const float start = static_cast<float>(along + two->ContentX());
    DrawGroupLine(dc, two->first, start, upper, 500, false, err);
    if (!*err && second) DrawGroupLine(dc, two->second, start, below, 500, false, err);
    if (*err || !two->HasBracket()) return;
    _W_CHAR_STYLE* style = item->CharStyle();
    if (!style) return;
    static constexpr uint16_t kClose[] = {0, ')', ']', '>', '}'};
    const uint16_t brackets[2] = {static_cast<uint16_t>(_W_FELayout_Warichu::BracketChar(two->bracket_kind)),
                                  kClose[two->bracket_kind]};
    _DRAW_Hcy::SetFontStyle(viewer_, dc, style, nullptr, CharWidthKind(), 1, err, -1);
    if (*err) return;
    font_ = _DRAW_Hcy::FontLib(viewer_, dc);
    if (!font_) return Fail(err, ERR_FONT_ENGINE);
    const int at[2] = {along, along + two->ContentX() + two->ContentWidth()};
    const bool shown[2] = {two->open_bracket != 0, two->close_bracket != 0};
    for (int k = 0; k < 2 && !*err; ++k) {
      if (!shown[k]) continue;
      if (kind_ == kTextHorizontal) {
        font_->DrawText_Unicode(dc, static_cast<float>(at[k]), base, brackets, k, 1, 0, err, 1);
        // The brackets are underlined at the line's own size.
        if (!*err) DrawScaledLines(dc, style, at[k], base, two->bracket_width, line_->raw_height, 1000, err);
      } else {
        font_->VertDrawText_Unicode(dc, base, static_cast<float>(at[k]), brackets, k, 1, 0, err, 1);
      }
    }
    return;
  }
  // Horizontal in vertical: upright across a vertical line; turned in horizontal text.
  if (kind_ == kTextHorizontal) {
    const float up_from = static_cast<float>(line.top + line.height / 2 + group->Width() / 2);
    DrawGroupLine(dc, group->first, up_from, along + group->ascent, 1000, true, err);
    // Underlined and struck through across the item, at its own ascent and size.
    _W_CHAR_STYLE* style = item->CharStyle();
    if (*err || !style) return;
    const int ascent = item->ascent >= 0 ? item->ascent : line.ascent;
    const int size = item->raw_height >= 0 ? item->raw_height : line_->raw_height;
    DrawScaledLines(dc, style, along, line.top + ascent, static_cast<int>(item->width), size, 1000, err);
  } else {
    const int left = line.top - line.height / 2 - group->Width() / 2;
    const WTextKind saved = kind_;
    kind_ = kTextHorizontal;  // the group's own text runs across
    DrawGroupLine(dc, group->first, static_cast<float>(left), along + group->ascent, 1000, false, err);
    kind_ = saved;
  }
}

void _W_Para_Drawer::DrawSymbol(_DC* dc, _W_LInfo_Symbol* item, int* err) {
  _W_CHAR_STYLE* style = item->CharStyle();
  if (!style || !item->symbol) return;
  _DRAW_Hcy::SetFontStyle(viewer_, dc, style, nullptr, CharWidthKind(), 2, err, -1);
  if (*err) return;
  font_ = _DRAW_Hcy::FontLib(viewer_, dc);
  if (!font_) return Fail(err, ERR_FONT_ENGINE);
  const WDecoLine line = LineFrame();
  const int along = ItemStart(item);
  const int baseline = WDecorator::Raise(line, style, WDecorator::Baseline(line));
  const uint16_t symbol[1] = {item->symbol};
  font_->SymbolDrawed(1);
  if (kind_ == kTextHorizontal) {
    font_->DrawText_Unicode(dc, static_cast<float>(ItemLeft(item, item->width)), baseline, symbol, 0, 1, 0,
                            err, 1);
  } else {
    font_->VertDrawText_Unicode(dc, baseline, static_cast<float>(along), symbol, 0, 1, 0, err, 1);
  }
  font_->SymbolDrawed(0);
  if (!*err) deco_.DrawStrike(dc, line, style, along, static_cast<int>(item->width), 1000, err);
}

}  // namespace zq
