/*
 * Builds the line and item chains of a paragraph layout and shortens them after alignment. Items
 * first receive their justification or distribution; MergeText then folds neighbouring text items
 * together through Absorb and unlinks each folded one with DropNext. Back and tail pointers own
 * nothing, so every change to a chain must mend them.
 */
#include "hwp/layout/lines.h"

#include "hwp/model/table.h"

namespace zq {

void _HWP_P_L_ITEM_STR::AddSpaceWidth(int32_t more) {
  if (char_class != kClassSpace || more <= 0) return;
  width += more;
  const int count = CharLength() > 0 ? CharLength() : 1;
  // Shared among the spaces: 30 more over 3 spaces is 10 each. An empty item counts as one
  // character, which avoids a division by zero.
  extra = static_cast<float>(more) / static_cast<float>(count);
}

void _HWP_P_L_ITEM_STR::AddDistributed(float step, int32_t more) {
  width += more;
  extra = step;
}

void _HWP_P_L_ITEM::DropNext() {
  if (!next_) return;
  Ref<_HWP_P_L_ITEM> dropped = std::move(next_);
  // The rest of the chain is moved off first, because a destroyed item releases whatever still
  // follows it.
  next_ = std::move(dropped->next_);
  if (next_) next_->prev_ = this;
  dropped->prev_ = nullptr;
}

bool _HWP_P_L_ITEM_STR::Absorb(const _HWP_P_L_ITEM_STR& next) {
  if (next.run != run || next.begin != end || next.x != x + width) return false;
  // What each side adds after a space and after another character, where it holds such.
  struct Adds {
    bool spaces, others;
    float after_space, after_other;
  };
  auto adds = [](const _HWP_P_L_ITEM_STR& s) {
    return s.IsSpaceChar() ? Adds{true, false, s.extra, 0}
                           : Adds{s.holds_spaces, true, s.space_extra, s.extra};
  };
  // A word adding 0 and a space adding 10 merge into `extra` 0 and `space_extra` 10. A later space
  // adding 12 is refused.
  const Adds a = adds(*this), b = adds(next);
  if ((a.spaces && b.spaces && a.after_space != b.after_space) ||
      (a.others && b.others && a.after_other != b.after_other))
    return false;
  const bool spaces = a.spaces || b.spaces, others = a.others || b.others;
  if (others) {
    space_extra = a.spaces ? a.after_space : b.after_space;
    extra = a.others ? a.after_other : b.after_other;
    holds_spaces = spaces;
    // An item that began as spaces takes the word's class, or ExtraAfter would ignore
    // `space_extra`.
    if (IsSpaceChar()) char_class = next.char_class;
  }
  end = next.end;
  width += next.width;
  return true;
}

const _HWP_TABLE* _HWP_P_L_ITEM_TBL::Table() const { return static_cast<const _HWP_TABLE*>(object); }

void _HWP_PARA_LINE::AddItem(Ref<_HWP_P_L_ITEM> item) {
  if (!item) return;
  // Taken before the move empties `item`.
  _HWP_P_L_ITEM* added = item.get();
  if (last_item_)
    last_item_->LinkNext(std::move(item));
  else
    items_ = std::move(item);
  last_item_ = added;
}

void _HWP_PARA_LINE::MergeText() {
  auto is_text = [](const _HWP_P_L_ITEM* it) { return it && it->Type() == kLineItemString; };
  for (_HWP_P_L_ITEM* it = items_.get(); it && it->Next();) {
    _HWP_P_L_ITEM* next = it->Next();
    // Spaces join the word before them; those that lead or end the text stay apart, so that the
    // words' items span what is visible.
    const bool joins =
        is_text(it) && !it->IsSpaceChar() && is_text(next) && (!next->IsSpaceChar() || is_text(next->Next()));
    if (joins && static_cast<_HWP_P_L_ITEM_STR*>(it)->Absorb(*static_cast<const _HWP_P_L_ITEM_STR*>(next))) {
      // The tail must move before DropNext, which may free `next`. `it` stays put, so it can
      // absorb the following item too.
      if (next == last_item_) last_item_ = it;
      it->DropNext();
    } else {
      it = next;
    }
  }
}

void _HWP_PARA_LAYOUT::AddLine(Ref<_HWP_PARA_LINE> line) {
  if (!line) return;
  _HWP_PARA_LINE* added = line.get();
  if (last_)
    last_->LinkNext(std::move(line));
  else
    first_ = std::move(line);
  last_ = added;
  ++line_count;
}

}  // namespace zq
