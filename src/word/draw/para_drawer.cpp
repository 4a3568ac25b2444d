// The paragraph drawer's walk: paragraph by paragraph through its range, each one's decorations,
// then one line per call, and the pieces of table rows met on the way.
#include <algorithm>
#include <cmath>

#include "framework/viewer/viewer.h"
#include "graphics/device/dc.h"
#include "word/draw/drawers.h"

namespace zq {
namespace {

/// Paragraph types the drawer meets.
bool IsRow(const _W_BASE_PARA* para) { return para->Type() == kParaRow; }

}  // namespace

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
      // An open link stays open: its result may run on into the next paragraph.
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
  // Layout gave a wholly deleted paragraph no room; nothing of it is drawn.
  if (_W_BASE_PARA::IsWhollyDeleted(para_)) return;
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

_DRAW_Hcy* _W_Para_Drawer::CreateTblDrawer(_DC* dc, _W_TABLE_PARA* row, int* err) {
  *err = ERR_OK;
  // A floating table is drawn as a page object and takes no room in its column.
  const _W_Tbl_LInfo* line = static_cast<const _W_Tbl_LInfo*>(row->GetEndLineInfo(row_pos_));
  const int end = line ? std::min(para_end_, line->Bottom()) : para_end_;
  if ((column_flag_ && row->Table()) || !line || end <= row_pos_) {
    if (!(column_flag_ && row->Table())) Advance(std::max(0, para_end_ - row_pos_));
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
  shift_last_ = nullptr;
  if (rtl_) {
    const _W_PARA_STYLE* props = para_->ParaStyle();
    rtl_start_ = line->RightToLeftStart(place_.origin, place_.length,
                                        viewer_ && viewer_->right_to_left.load(), props ? props->jc : 0);
  }
  CheckFindBlockLine();
  for (_W_P_L_Item* item = line->First(); item && !*err; item = item->Next()) {
    DrawItem(dc, item, err);
    // A shift ends with the last item packed against what was drawn wider or narrower.
    if (!shift_last_ || item == shift_last_) {
      shift_ = 0;
      shift_last_ = nullptr;
    }
  }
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

}  // namespace zq
