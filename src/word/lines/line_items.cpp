/*
 * Classifies characters and then measures, cuts, links and searches the items that make up a
 * laid-out line. The string methods lean on `ForEachChar`, which walks text runs from the item's
 * start to its end position and cannot be stopped early. Chains own their items through raw links:
 * an `Owned` pointer is released on entry and made again by `Remove`. `Split` hands back an
 * unlinked remainder that the caller must insert. For two lines in one, `SplitTwoLine` has to fill
 * the second chain before `AlignTwoLine` has anything to even out.
 */
#include "word/lines/line_items.h"

#include <algorithm>
#include <cmath>

namespace zq {

// Control codes with a layout meaning and the hyphen (45) are picked out first, because the range
// tests below would class them as spaces or word characters.
int TextType(int ch) {
  switch (ch) {
    case 9:
      return kClassTab;
    case 11:
      return kClassLineBreak;
    case 14:
      return kClassColumnBreak;
    case 12:
      return kClassPageBreak;
    case 45:
      return kClassSplit;
    default:
      break;
  }
  if (ch < 32 || ch == 32) return kClassSpace;
  if (ch <= 126) return kClassWord;
  // Accented Latin and Cyrillic letters hold together as words. 247 is left out between the two
  // Latin ranges, so it ends up as `kClassSplit`, as does a CJK character such as 0x4E00.
  if ((ch >= 192 && ch <= 246) || (ch >= 248 && ch <= 687) || ch == 1025 || (ch >= 1040 && ch <= 1103) ||
      ch == 1105)
    return kClassWord;
  return kClassSplit;
}

// --- items ---

bool _W_P_L_Item::IsSelectable(const _W_P_L_Item* item) {
  if (!item) return false;
  switch (item->Type()) {
    case kItemString:
    case kItemDraw:
    case kItemTab:
    case kItemNum:
    case kItemFELayout:
    case kItemEquation:
    case kItemSymbol:
      return true;
    default:
      return false;
  }
}

// Both ends count as inside, so a position on the border of two adjacent items matches both of
// them. The start index applies to the first run alone; later runs are tested from 0.
bool _W_P_L_Item::IsEmbed(const _W_BASE_CHAR* run, int idx) const {
  if (!run || !first_run) return false;
  const _W_BASE_CHAR* end = EndChar();
  const int end_idx = EndIdx();
  // Walk from the first run to the end run; the range is small (one item).
  for (const _W_BASE_CHAR* r = first_run; r; r = r->Next()) {
    const int from = r == first_run ? first_idx : 0;
    const int to = r == end ? end_idx : r->Length();
    if (r == run && idx >= from && idx <= to) return true;
    if (r == end) break;
  }
  return false;
}

// Each item is compared with the end of the one before it, with 1 unit of tolerance. If this item
// ends at 50, a neighbour at 50.5 with width 20 moves too and sets the end to 70.5; an item at 80
// then stops the walk. `stop` itself is included when reached.
const _W_P_L_Item* _W_P_L_Item::CalcItemPositions(const _W_P_L_Item* stop) const {
  const _W_P_L_Item* last = nullptr;
  float end = Right();
  for (const _W_P_L_Item* item = next_; item; item = item->next_) {
    if (item->Type() == kItemTab || item->x > end + 1) break;
    last = item;
    end = item->Right();
    if (item == stop) break;
  }
  return last;
}

// --- chain ---

int WItemChain::Count() const {
  int n = 0;
  for (const _W_P_L_Item* i = first_; i; i = i->next_) ++n;
  return n;
}

bool WItemChain::Contains(const _W_P_L_Item* item) const {
  for (const _W_P_L_Item* i = first_; i; i = i->next_)
    if (i == item) return true;
  return false;
}

// Takes ownership and overwrites both links, so the item must not sit in another chain. A null
// item leaves the chain as it was.
_W_P_L_Item* WItemChain::Append(Owned<_W_P_L_Item> item) {
  _W_P_L_Item* p = item.release();
  if (!p) return nullptr;
  p->next_ = nullptr;
  p->prev_ = last_;
  if (last_)
    last_->next_ = p;
  else
    first_ = p;
  last_ = p;
  return p;
}

// A null `at` means the end of the chain, not its front.
_W_P_L_Item* WItemChain::InsertAfter(_W_P_L_Item* at, Owned<_W_P_L_Item> item) {
  if (!at || at == last_) return Append(std::move(item));
  _W_P_L_Item* p = item.release();
  if (!p) return nullptr;
  p->prev_ = at;
  p->next_ = at->next_;
  // `at->next_` cannot be null here, since the last item was sent to `Append` above.
  at->next_->prev_ = p;
  at->next_ = p;
  return p;
}

// Membership is not checked: an end item of another chain would overwrite this chain's `first_` or
// `last_`.
Owned<_W_P_L_Item> WItemChain::Remove(_W_P_L_Item* item) {
  if (!item) return nullptr;
  if (item->prev_)
    item->prev_->next_ = item->next_;
  else
    first_ = item->next_;
  if (item->next_)
    item->next_->prev_ = item->prev_;
  else
    last_ = item->prev_;
  item->prev_ = item->next_ = nullptr;
  return Owned<_W_P_L_Item>(item);
}

void WItemChain::MoveTail(_W_P_L_Item* from, WItemChain* to) {
  if (!from) return;
  // The old tail must be saved before `last_` is cut back, as it becomes the tail of `to`. Links
  // between the moved items stay as they are.
  _W_P_L_Item* tail = last_;
  if (from->prev_)
    from->prev_->next_ = nullptr;
  else
    first_ = nullptr;
  last_ = from->prev_;
  from->prev_ = to->last_;
  if (to->last_)
    to->last_->next_ = from;
  else
    to->first_ = from;
  to->last_ = tail;
}

// The chain is closed off before anything is freed, and each `next_` is read before its item goes
// away.
void WItemChain::DeleteFrom(_W_P_L_Item* from) {
  if (!from) return;
  if (from->prev_)
    from->prev_->next_ = nullptr;
  else
    first_ = nullptr;
  last_ = from->prev_;
  while (from) {
    _W_P_L_Item* next = from->next_;
    from->prev_ = from->next_ = nullptr;
    from->delete_this(from->app());
    from = next;
  }
}

// --- strings ---

int _W_LInfo_Str::CharLength() const {
  if (text_class != kClassSpace && text_class != kClassWord && text_class != kClassSplit) return 0;
  // The count is cached, with -1 meaning unknown. `UpdateEnd` resets it, so the end of an item
  // should be moved through that method.
  if (char_count < 0) {
    int n = 0;
    ForEachChar([&](_W_BASE_CHAR*, int) { ++n; });
    char_count = n;
  }
  return char_count;
}

// The total is truncated but the share per character is not: 0.3 over 5 characters widens the item
// by 1 while `extra_per_char` stays 0.3.
void _W_LInfo_Str::AddDistributed(float extra) {
  extra_per_char = extra;
  width += static_cast<float>(static_cast<int>(extra * CharLength()));
}

void _W_LInfo_Str::AddSpaceWidth(float extra) {
  if (text_class != kClassSpace) return;
  width += extra;
  // The floor of 1 avoids dividing by zero when the item holds no characters.
  extra_per_char = extra / std::max(CharLength(), 1);
}

static bool IsDigit(int ch) { return ch >= '0' && ch <= '9'; }

bool _W_LInfo_Str::IsDecimal() const {
  if (text_class != kClassWord && text_class != kClassSplit) return false;
  bool digit = false;
  ForEachChar([&](_W_BASE_CHAR* run, int i) { digit = digit || IsDigit(run->CharAt(i)); });
  return digit;
}

// Everything before the first digit counts, then digits and commas, until another character ends
// the sum. "$1,234.5" gives the width of "$1,234". Space items always count in full.
float _W_LInfo_Str::DecimalWidth(bool* seen_digit) const {
  if (text_class == kClassSpace) return width;
  if (text_class != kClassWord && text_class != kClassSplit) return 0;
  float sum = 0;
  bool stopped = false;
  ForEachChar([&](_W_BASE_CHAR* run, int i) {
    if (stopped) return;
    const int ch = run->CharAt(i);
    if (*seen_digit && !IsDigit(ch) && ch != ',') {
      stopped = true;
      return;
    }
    if (IsDigit(ch)) *seen_digit = true;
    sum += static_cast<_W_TEXT_CHAR*>(run)->WidthAt(i);
  });
  return sum;
}

// With 25 units available and three characters 10 wide, the cut falls before the third: this item
// keeps 20, and the rest gets width 10 and starts at `x` + 25, not at the packed end. Null comes
// back if all fits.
Owned<_W_P_L_Item> _W_LInfo_Str::Split(float at, int* err) {
  *err = ERR_OK;
  const int avail = static_cast<int>(at - x);
  if (text_class == kClassSpace) {
    width = static_cast<float>(std::max(avail, 0));  // trailing spaces are clipped, not split
    return nullptr;
  }
  int sum = 0;
  _W_BASE_CHAR* cut_run = nullptr;
  int cut_idx = 0;
  ForEachChar([&](_W_BASE_CHAR* run, int i) {
    if (cut_run) return;
    const int w = static_cast<int>(static_cast<_W_TEXT_CHAR*>(run)->WidthAt(i));
    // The test on `sum` keeps a first character that is wider than the available space, so the
    // item is not left empty and repeated cuts make progress.
    if (sum + w > avail && sum != 0) {
      cut_run = run;
      cut_idx = i;
      return;
    }
    sum += w;
  });
  if (!cut_run) return nullptr;
  // This item is shortened only after the remainder exists, so a failure here leaves it whole.
  Owned<_W_LInfo_Str> rest = _W_LInfo_Str::New(app(), cut_run, cut_idx, x + avail, text_class, err);
  if (!rest) return nullptr;
  // The remainder must take over the old end before the next `UpdateEnd` overwrites it.
  rest->UpdateEnd(end_run, end_idx);
  rest->width = width - sum;
  UpdateEnd(cut_run, cut_idx);
  width = static_cast<float>(sum);
  return Owned<_W_P_L_Item>(std::move(rest));
}

// --- groups ---

void _W_LInfo_FELayout::SetLayout(Ref<_W_FELayout_Item> group) { group_ = std::move(group); }

// Reads the last item's position rather than summing widths, so items must be placed first. An
// empty chain gives 0.
static int ChainRight(const WItemChain& chain) {
  return chain.Last() ? static_cast<int>(chain.Last()->Right()) : 0;
}

int _W_FELayout_Item::Width() const { return ChainRight(first); }

int _W_FELayout_Warichu::ContentWidth() const { return std::max(ChainRight(first), ChainRight(second)); }

// Each bracket adds its width only if its flag is set and the kind is valid: content 40 with two
// brackets of 5 gives 50.
int _W_FELayout_Warichu::Width() const {
  int w = ContentWidth();
  if (bracket_kind >= 1 && bracket_kind <= 4) {
    if (open_bracket) w += bracket_width;
    if (close_bracket) w += bracket_width;
  }
  return w;
}

int _W_FELayout_Warichu::BracketChar(int kind) {
  static constexpr char kOpen[] = {0, '(', '[', '<', '{'};
  return kind >= 1 && kind <= 4 ? kOpen[kind] : 0;
}

/// Lays the items out one after another from `x`, each at the truncated end of the one before.
static void Repack(_W_P_L_Item* from, int x) {
  for (_W_P_L_Item* item = from; item; item = item->Next()) {
    item->x = static_cast<float>(x);
    x = static_cast<int>(item->x + item->width);
  }
}

// Does nothing if the second line is already filled or no space has an item after it. The space at
// the cut stays at the end of the first line. Inline objects count as spaces too, as they answer
// true to `IsSpaceChar(0)`.
void _W_FELayout_Warichu::SplitTwoLine() {
  if (!second.Empty() || first.Empty()) return;
  const int half = Width() >> 1;
  int x = 0;
  int prev_space_x = 0;
  _W_P_L_Item* start = nullptr;
  for (_W_P_L_Item* item = first.First(); item; item = item->Next()) {
    if (item->IsSpaceChar(0)) {
      // With a half of 50 and spaces at 30 and 65, the distances are 20 and 15, so the walk goes
      // on and 65 becomes the cut. A space at 100 would then stop it. A `prev_space_x` of 0 means
      // no earlier space.
      const bool nearer_before = std::abs(prev_space_x - half) < std::abs(x - half);
      if (x > half && prev_space_x != 0 && nearer_before) break;
      prev_space_x = x;
      if (item->Next()) start = item->Next();
    }
    x = static_cast<int>(x + item->width);
  }
  if (!start) return;
  first.MoveTail(start, &second);
  Repack(second.First(), 0);
}

// The gap is shared in whole units: a difference of 7 over 3 spaces adds 2 to each and leaves 1
// over.
void _W_FELayout_Warichu::AlignTwoLine() {
  if (first.Empty() || second.Empty()) return;
  const int r1 = ChainRight(first), r2 = ChainRight(second);
  WItemChain& shorter = r2 < r1 ? second : first;
  const int diff = std::abs(r1 - r2);
  int spaces = 0;
  for (_W_P_L_Item* i = shorter.First(); i; i = i->Next())
    if (i->IsSpaceChar(0)) ++spaces;
  if (spaces == 0 || diff == 0) return;
  for (_W_P_L_Item* i = shorter.First(); i; i = i->Next())
    if (i->IsSpaceChar(0)) i->AddSpaceWidth(static_cast<float>(diff / spaces));
  // Widening changes widths but not positions, so the items after each space must be placed again.
  Repack(shorter.First(), static_cast<int>(shorter.First()->x));
}

// --- lines ---

int _W_P_Line::Width() const { return items_.Last() ? static_cast<int>(items_.Last()->Right()) : 0; }

namespace {

// Whether `item` is plain text of one run at its measured width.
bool IsNaturalText(const _W_P_L_Item* item) {
  if (item->Type() != kItemString) return false;
  const _W_LInfo_Str* str = static_cast<const _W_LInfo_Str*>(item);
  _W_BASE_CHAR* run = str->first_run;
  if (!run || run != str->end_run || run->Type() != kRunText || str->first_idx < 0) return false;
  if (str->extra_per_char != 0 || str->width <= 0) return false;
  const _W_CHAR_STYLE* style = run->CharStyle();
  if (style && style->brc != 0) return false;
  // Comparing with a fresh measurement catches text that was stretched or squeezed without
  // `extra_per_char` being set.
  const float natural = run->Widths(str->first_idx, str->end_idx);
  return std::fabs(natural - str->width) < 0.01f;
}

}  // namespace

// Neighbours must meet both in the text and on the line. A merged item stays current, so a whole
// row of items can fold into it.
void _W_P_Line::CompactItems() {
  _W_P_L_Item* item = items_.First();
  if (!item) return;
  bool natural = IsNaturalText(item);
  while (_W_P_L_Item* next = item->Next()) {
    const bool next_natural = IsNaturalText(next);
    // These casts come before the type is known; the pointers are used only once both natural
    // flags have confirmed string items.
    auto* str = static_cast<_W_LInfo_Str*>(item);
    auto* following = static_cast<_W_LInfo_Str*>(next);
    if (natural && next_natural && str->end_run == following->first_run &&
        str->end_idx == following->first_idx && std::fabs(next->x - item->Right()) < 0.01f) {
      str->width += following->width;
      str->UpdateEnd(following->end_run, following->end_idx);
      // A merged item may hold spaces under the word class, and `IsSpaceChar` no longer reports
      // them, so justification has to be done before this.
      if (following->text_class != kClassSpace) str->text_class = kClassWord;
      // The returned owner is dropped at once, which frees `next`; its width and end were copied
      // above.
      items_.Remove(next);
      continue;
    }
    item = next;
    natural = next_natural;
  }
}

bool _W_P_Line::IsEmbed(const _W_BASE_CHAR* run, int idx) const {
  for (const _W_P_L_Item* i = items_.First(); i; i = i->Next())
    if (i->IsEmbed(run, idx)) return true;
  return false;
}

bool _W_P_Line::IsSelectable(const _W_P_Line* line) {
  if (!line) return false;
  for (const _W_P_L_Item* i = line->items_.First(); i; i = i->Next())
    if (_W_P_L_Item::IsSelectable(i)) return true;
  return false;
}

namespace {

// Letters of the scripts written right to left, with their presentation forms.
bool IsRightToLeftLetter(int c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

}  // namespace

// The range is clamped to the text, so a start of -1 is read as 0 and an empty range gives false.
bool WHasRightToLeftLetters(const _TEXT_STR* text, int from, int to) {
  if (!text || text->Type() == _TEXT_STR::kAscii) return false;
  for (int i = std::max(0, from); i < std::min(to, text->Length()); ++i)
    if (IsRightToLeftLetter(text->GetAt(i))) return true;
  return false;
}

// `last` is included; if it is null or not reached, the walk runs to the end of the line chain.
// List and note numbers are not looked at.
bool _W_P_Line::HasRightToLeftLetters(const _W_P_Line* first, const _W_P_Line* last) {
  for (const _W_P_Line* line = first; line; line = line->NextLine()) {
    for (const _W_P_L_Item* item = line->First(); item; item = item->Next()) {
      if (!_W_P_L_Item::IsToString(item)) continue;
      const _W_LInfo_Str* str = static_cast<const _W_LInfo_Str*>(item);
      int i = str->first_idx;
      for (_W_BASE_CHAR* run = str->first_run; run; run = run->Next(), i = 0) {
        const int stop = run == str->end_run ? str->end_idx : run->Length();
        if (run->Type() == kRunText && WHasRightToLeftLetters(run->Text(), i, stop)) return true;
        if (run == str->end_run) break;
      }
    }
    if (line == last) break;
  }
  return false;
}

// With origin 100 and length 400 the result is 500; for the left-aligned exception with items
// ending at 120.7 it is 220. An empty line then gives the origin.
int _W_P_Line::RightToLeftStart(int origin, int length, bool document_rtl, int jc) const {
  if (document_rtl || jc != 0) return origin + length;
  float width = 0;
  for (const _W_P_L_Item* item = First(); item; item = item->Next()) width = item->x + item->width;
  return origin + static_cast<int>(width);
}

int _W_P_Line::Query_Strings(uint16_t* buffer, int n, bool with_numbers) const {
  if (!buffer || n <= 0) return 0;
  int count = 0;
  auto put = [&](int ch) {
    // The limit is tested here as well because `ForEachChar` keeps calling after the buffer is
    // full. One slot stays free for the terminator.
    if (ch > 31 && count < n - 1) buffer[count++] = static_cast<uint16_t>(ch);
  };
  for (const _W_P_L_Item* i = items_.First(); i && count < n - 1; i = i->Next()) {
    if (i->Type() == kItemString || i->Type() == kItemFieldStr) {
      static_cast<const _W_LInfo_Str*>(i)->ForEachChar(
          [&](_W_BASE_CHAR* run, int k) { put(run->CharAt(k)); });
    } else if (i->Type() == kItemNum && with_numbers) {
      const _W_TEXT_CHAR* run = static_cast<const _W_LInfo_Num*>(i)->NumberRun();
      for (int k = 0; run && k < run->Length(); ++k) put(run->CharAt(k));
    }
  }
  // A line of only spaces yields nothing.
  bool blank = true;
  for (int k = 0; k < count; ++k)
    if (buffer[k] != ' ') blank = false;
  // Resetting the count puts the terminator in the first slot, hiding the spaces already copied.
  if (blank) count = 0;
  buffer[count] = 0;
  return count;
}

}  // namespace zq
