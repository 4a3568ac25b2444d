// Tab stops of the current paragraph, and how tabs place the text that follows them.
#include <algorithm>

#include "word/lines/line_builder.h"

namespace zq {

namespace {

// Compared with the low three bits of a stop's type; the three bits above those hold the leader.
constexpr int kBarStop = 4;
// Equals the allowance of a 24 half-point font: 24 * 600 / 144 = 100, halved to 50.
constexpr int kNoStyleAllowance = 50;

}  // namespace

void _W_LInfo_Align::BuildTabs(_W_TEXT_PARA* para, int* err) {
  *err = ERR_OK;
  // Cleared before any return, so that the last stop found in one paragraph does not carry over
  // into the next.
  walk_.tab_stop = walk_.tab_leader = walk_.tab_kind = 0;
  tabs_.Clear();
  // Set ahead of the style check because a paragraph without a style still uses default stops. The
  // minimum of 1 keeps SeekTab from dividing by zero.
  default_tab_ = std::max(1, measure_ ? measure_->DefaultTab() : 333);
  const _W_PARA_STYLE* props = para->ParaStyle();
  if (!props) return;
  int bars = 0;
  for (int i = 0; i < props->TabCount(); ++i)
    if ((props->TabTypeAt(i) & 7) == kBarStop) ++bars;
  // Bar positions are counted in a pass of their own because AllocBarPos needs the number before
  // the first SetBarPos.
  if (bars) {
    para->AllocBarPos(bars, err);
    if (*err) return;
  }
  int bar = 0;
  for (int i = 0; i < props->TabCount() && !*err; ++i) {
    // Twips to 1/600 inch, so 720 becomes 300. The product is taken in 64 bits because a large
    // position times 600 would overflow an int.
    const int pos = static_cast<int>(static_cast<int64_t>(props->TabPosAt(i)) * 600 / 1440);
    const uint8_t type = static_cast<uint8_t>(props->TabTypeAt(i));
    // Bars go to the paragraph and stay out of tabs_, so SeekTab cannot stop at one.
    if ((type & 7) == kBarStop)
      para->SetBarPos(bar++, pos);
    else
      tabs_.Add(TabStopEntry{pos, type}, err);
  }
}

// Takes the first stored stop beyond x, which is the nearest one only while tabs_ is in ascending
// order. The result is also left in walk_, with its kind and leader.
int _W_LInfo_Align::SeekTab(int x) {
  for (int i = 0; i < tabs_.Size(); ++i) {
    if (tabs_[i].pos > x) {
      walk_.tab_stop = tabs_[i].pos;
      walk_.tab_kind = tabs_[i].type & 7;
      // A type of 10 (binary 001 010) gives kind 2 and leader 1.
      walk_.tab_leader = (tabs_[i].type >> 3) & 7;
      return walk_.tab_stop;
    }
  }
  // With no stop left, the position is rounded up to a multiple of the default interval: 400 with
  // interval 333 gives (400 + 332) / 333 = 2, hence 666. A negative x counts as 0.
  const int64_t from = std::max(x, 0);
  walk_.tab_stop = static_cast<int>(default_tab_ * ((from + default_tab_ - 1) / default_tab_));
  walk_.tab_kind = kTabLeft;
  walk_.tab_leader = 0;
  return walk_.tab_stop;
}

int _W_LInfo_Align::SpaceAllowance(const _W_CHAR_STYLE* props) const {
  // Half the font size in document units: hps 20 gives 83, then 41.
  return props ? (props->hps * 600 / 144) >> 1 : kNoStyleAllowance;
}

// Places a tab that is aligned to the column instead of to a stop in tabs_. The current run must
// be a _W_TAB_CHAR, since the cast is unchecked. The tab only records its stop and kind here;
// ReCalcTabPos gives it its width once something follows it.
void _W_LInfo_Align::TabWidth(_W_TEXT_PARA* /*para*/, int* err) {
  *err = ERR_OK;
  // Settles the text after the previous tab first, because pen_x_ becomes the new tab's starting
  // position below.
  ReCalcTabPos(true, true);
  const WTabSpec& spec = static_cast<_W_TAB_CHAR*>(cur_run_)->tab;
  int kind = spec.alignment, stop = 0;
  switch (spec.alignment) {
    case 0:
      kind = kTabPosLeft;
      break;
    case 1:
      kind = kTabPosCentre;
      stop = column_width_ / 2;
      break;
    case 2:
      kind = kTabPosRight;
      // A right-aligned block ends on the stop, so this keeps it one unit inside the column.
      stop = column_width_ - 1;
      break;
    default:
      break;
  }
  Owned<_W_LInfo_Tab> tab =
      _W_LInfo_Tab::New(app(), cur_run_, cur_idx_, pen_x_, stop, spec.leader, kind, err);
  if (!tab) return;
  tab->run_height = std::max(cur_run_->font_height, 0);
  AddLineItem(Owned<_W_P_L_Item>(std::move(tab)));
  // With no item left open, text after the tab cannot join the item before it, and ReCalcTabPos
  // can move it separately.
  cur_class_ = kClassNone;
  cur_item_ = nullptr;
  ++cur_idx_;
}

bool _W_LInfo_Align::IsWordBlockItem(const _W_P_L_Item* item) {
  // Null answers false, which lets the block loops end at the end of the line.
  if (!item) return false;
  const int type = item->Type();
  return type != kItemPlain && type != kItemDraw && type != kItemTab && type != kItemFormCheck;
}

// Finds the last item that moves with a tab. Kinds below kTabPosLeft leave trailing spaces out, so
// a word ends at its right stop and the space after it runs past; spaces between words stay in. A
// block of nothing but spaces is kept whole.
_W_P_L_Item* _W_LInfo_Align::SeekWordBlockEnd(int kind, _W_P_L_Item* first) const {
  if (!IsWordBlockItem(first)) return first;
  _W_P_L_Item* last = first;
  _W_P_L_Item* last_word = first->IsSpaceChar(0) ? nullptr : first;
  for (_W_P_L_Item* item = first->Next(); IsWordBlockItem(item); item = item->Next()) {
    last = item;
    if (!item->IsSpaceChar(0)) last_word = item;
  }
  if (kind >= kTabPosLeft) return last;
  return last_word ? last_word : last;
}

// Measures what the stop aligns, from first through last. For a decimal stop that is only the part
// up to the separator, and `seen` carries the search from item to item.
float _W_LInfo_Align::WordBlockWidth(_W_P_L_Item* first, _W_P_L_Item* last, bool decimal) const {
  // An inline picture right after a tab is a block of its own: a right or centre stop places it
  // by its width as it places a word, rather than letting it start at the stop and run on past.
  if (first && first->Type() == kItemDraw && !decimal) return first->width;
  if (!IsWordBlockItem(first)) return 0;
  float sum = 0;
  bool seen = false;
  for (_W_P_L_Item* item = first; item; item = item->Next()) {
    if (decimal) {
      const float w = item->DecimalWidth(&seen);
      sum += w;
      if (item->width > w) break;  // the separator lay inside it
    } else {
      sum += item->width;
    }
    if (item == last) break;
  }
  return sum;
}

// Lays out the line again from its start, or from the last tab before the final item. With
// from_last, an item that cannot belong to a word block ends the search, and positions and pen
// stay as they were.
void _W_LInfo_Align::ReCalcTabPos(bool set_pen, bool from_last) {
  if (!cur_line_ || cur_line_->Items().Empty()) return;
  _W_P_L_Item* start = nullptr;
  if (from_last) {
    for (_W_P_L_Item* item = cur_line_->LastItem()->Prev(); item; item = item->Prev()) {
      if (item->Type() == kItemTab) {
        start = item;
        break;
      }
      if (!IsWordBlockItem(item)) return;
    }
    if (!start) return;
  } else {
    start = cur_line_->First();
  }
  float x = start->x;
  // x is where items really go; xr runs alongside it but leaves out the room of a right-aligned
  // tab.
  float xr = start->x;
  if (start->Type() == kItemTab && static_cast<_W_LInfo_Tab*>(start)->IsRight() && start->Prev())
    xr = start->Prev()->Right();
  bool flag = false;
  for (_W_P_L_Item* item = start; item; item = item->Next()) {
    item->x = x;
    x += item->width;
    if (item->Type() == kItemTab) {
      flag = static_cast<_W_LInfo_Tab*>(item)->IsRight();
      xr = item->x;
    } else {
      xr += item->width;
    }
    _W_P_L_Item* prev = item->Prev();
    if (!prev || prev->Type() != kItemTab || !static_cast<_W_LInfo_Tab*>(prev)->IsReCalcable()) continue;
    _W_LInfo_Tab* tab = static_cast<_W_LInfo_Tab*>(prev);
    // A tab that already starts at or past its stop gets no room, so its text follows directly.
    float room = std::max(0.0f, static_cast<float>(tab->stop) - tab->x);
    _W_P_L_Item* end = SeekWordBlockEnd(tab->kind, item);
    // The item itself was counted above; lay the block out again from the tab.
    xr -= item->width;
    if (room > 0) {
      int kind = tab->kind;
      bool decimal = false;
      // A decimal stop acts as a right stop for the part before the separator, but as a left stop
      // when the block holds no digit.
      if (kind == kTabDecimal) {
        bool digit = false;
        for (_W_P_L_Item* i = item; i; i = i->Next()) {
          digit = digit || i->IsDecimal();
          if (i == end) break;
        }
        decimal = digit;
        kind = digit ? kTabRight : kTabLeft;
      }
      const float w = WordBlockWidth(item, end, decimal);
      // For a stop at 3000, a tab at 1000 and a block 400 wide, a right stop leaves 2000 - 400 =
      // 1600 of room and a centre stop 2000 - 200 = 1800. A block wider than the room starts at
      // the tab itself.
      if (kind == kTabRight || kind == kTabPosRight) {
        room = std::max(0.0f, room - w);
        flag = true;
      } else if (kind == kTabCentre || kind == kTabPosCentre) {
        xr = tab->x;
        room = std::max(0.0f, room - w / 2);
        flag = false;
      } else {
        xr = tab->x;
        flag = false;
      }
    } else {
      flag = false;
    }
    tab->width = room;
    // x had already moved past the item using the tab's old width, so it restarts from the tab.
    x = tab->x + room;
    if (!flag) xr += room;
    for (_W_P_L_Item* i = item; i; i = i->Next()) {
      i->x = x;
      x += i->width;
      xr += i->width;
      if (i == end) break;
    }
    // The block is already placed; going on from its end keeps its widths from being added twice.
    item = end;
  }
  // After a right-aligned tab the pen may be xr, the tab's start plus the text since, because that
  // text fills the tab's room before it needs more of the line.
  pen_x_ = flag && set_pen ? xr : x;
}

}  // namespace zq
