#include "hwp/layout/para_aligner.h"

#include <algorithm>
#include <cmath>

#include "base/limits.h"
#include "hwp/layout/table_align.h"
#include "hwp/layout/units.h"
#include "hwp/model/table.h"

namespace zq {

int32_t HwpParaAligner::NextTab(int32_t x, uint8_t* kind, uint8_t* fill) const {
  *kind = _HWP_P_L_ITEM_TAB::kLeft;
  *fill = 0;
  if (shape_) {
    if (const HwpTabDef* def = ctx_.info->TabsAt(shape_->tabs)) {
      for (const HwpTab& tab : def->tabs) {
        const int32_t stop = HUnitToViewunit(tab.position);
        if (stop > x) {
          *kind = tab.kind <= _HWP_P_L_ITEM_TAB::kDecimal ? tab.kind : uint8_t{_HWP_P_L_ITEM_TAB::kLeft};
          *fill = tab.leader;
          return stop;
        }
      }
      if (def->properties & 2) {
        *kind = _HWP_P_L_ITEM_TAB::kRight;
        return width_ - right_;
      }
    }
  }
  if (ctx_.tabs_to_edge && x < width_ - right_) {
    *kind = _HWP_P_L_ITEM_TAB::kRight;
    return width_ - right_;
  }
  const int32_t step = std::max<int32_t>(1, ctx_.default_tab);
  const int32_t from = std::max<int32_t>(x, 0);
  return (from + step - 1) / step * step;
}

bool HwpParaAligner::DigitFollows(int from) const {
  const _STRING* text = para_->Text();
  if (!text) return false;
  for (int k = from; k < atoms_.Size(); ++k) {
    const Atom& a = atoms_[k];
    if (a.kind == kAtomTab || a.kind == kAtomBlock || a.cls == kClassFeed) break;
    if (a.kind != kAtomChar || a.pos < 0 || a.pos >= text->Length()) continue;
    const auto ch = text->GetAt(a.pos);
    if (ch >= '0' && ch <= '9') return true;
  }
  return false;
}

float HwpParaAligner::FollowingWidth(int from) const {
  float w = 0;
  for (int k = from; k < atoms_.Size(); ++k) {
    const Atom& a = atoms_[k];
    if (a.kind == kAtomTab || a.kind == kAtomBlock || a.cls == kClassFeed) break;
    if (a.pos >= 0 && a.cls != kClassSpace) w += a.width;
    if (a.cls == kClassSpace && a.kind == kAtomChar && k + 1 < atoms_.Size()) w += a.width;
  }
  return w;
}

void HwpParaAligner::BreakLines(int* err) {
  int i = 0;
  while (from_ > 0 && i + 1 < atoms_.Size() && atoms_[i].pos < from_) ++i;
  bool first = from_ == 0;
  while (i < atoms_.Size() && !*err) {
    if (atoms_[i].kind == kAtomBlock) {
      const bool beside_end = i + 2 == atoms_.Size() && atoms_[i + 1].kind == kAtomChar &&
                              atoms_[i + 1].pos == TextLength(para_) - 1;
      BlockLine(atoms_[i], beside_end, err);
      i += beside_end ? 2 : 1;
      first = false;
      continue;
    }
    int32_t start_x = LineStart(first);
    int32_t limit = width_ - right_;
    if (!Around(i, &start_x, &limit, err)) continue;  // the line moved below an object
    float x = static_cast<float>(start_x);
    int j = i, last_break = -1;
    float break_x = x;  // x at `last_break`
    int next_block = 0;
    jumps_.SetApp(para_->app());
    jumps_.Clear();
    bool feed = false;
    while (j < atoms_.Size() && !*err) {
      Atom& a = atoms_[j];
      if (a.kind == kAtomBlock) break;
      if (a.cls == kClassFeed) {
        ++j;
        feed = true;
        break;
      }
      float w = a.width;
      if (a.kind == kAtomTab) {
        uint8_t kind = 0, fill = 0;
        // A tab is at least half a space wide: the stop is sought beyond that.
        const int32_t stop = NextTab(static_cast<int32_t>(x) + a.height / 2, &kind, &fill);
        float room = static_cast<float>(stop) - x;
        // A decimal tab aligns text with a digit as a right tab does; other text starts at it.
        if (kind == _HWP_P_L_ITEM_TAB::kRight || (kind == _HWP_P_L_ITEM_TAB::kDecimal && DigitFollows(j + 1)))
          room -= FollowingWidth(j + 1);
        else if (kind == _HWP_P_L_ITEM_TAB::kCentre)
          room -= FollowingWidth(j + 1) / 2;
        w = std::max(0.0f, room);
        a.width = w;
        a.tab_stop = stop;
        a.tab_kind = kind;
        a.tab_fill = fill;
      }
      // Text that would run into an object beside the line goes on past it; a word moves whole.
      if (next_block < blocks_.Size() && w > 0 && x + w > static_cast<float>(blocks_[next_block].left)) {
        const int first = jumps_.Empty() ? i : jumps_[jumps_.Size() - 1].atom;
        if (a.cls == kClassWord && last_break > first && last_break < j) {
          j = last_break;
          x = break_x;
        }
        x = std::max(x, static_cast<float>(blocks_[next_block].right));
        jumps_.Add(Jump{j, static_cast<int32_t>(x)}, err);
        ++next_block;
        continue;
      }
      const bool breaks_before = a.cls != kClassSpace && j > i;
      if (breaks_before && x + w > static_cast<float>(limit)) {
        if (a.cls == kClassWord && last_break > i) j = last_break;
        break;
      }
      if (a.cls == kClassOther && j > i && atoms_[j - 1].cls != kClassSpace) {
        last_break = j;
        break_x = x;
      }
      x += w;
      ++j;
      if (a.cls == kClassSpace || a.cls == kClassOther || a.kind != kAtomChar) {
        last_break = j;
        break_x = x;
      }
    }
    if (j == i) j = i + 1;  // every line takes something
    const bool last = feed || j >= atoms_.Size() || atoms_[j].kind == kAtomBlock;
    // A tab that ends a broken line, beside nothing, goes on to start the next one.
    const bool narrowed = !blocks_.Empty() || start_x != LineStart(first) || limit != width_ - right_;
    if (!last && !narrowed && j - 1 > i && atoms_[j - 1].kind == kAtomTab) --j;
    MakeLine(i, j, start_x, limit, last, err);
    first = false;
    i = j;
  }
}

bool HwpParaAligner::Around(int i, int32_t* start_x, int32_t* limit, int* err) {
  blocks_.Clear();
  // The body's paragraphs flow around the page's objects, and those of a list around the
  // list's own; inside a table only the cell's own count.
  if (!ctx_.wraps || ctx_.wraps->Count() == 0 || (!ctx_.list_wraps && (!ctx_.sink || depth_ > 0)))
    return true;
  if (HwpIsVerticalType(ctx_.width_type)) return true;  // the rectangles are the page's, not the line's
  if (!bands_) {
    bands_ = _Wrap_LRect_Array::New(para_->app(), err);
    if (*err) return true;
  }
  blocks_.SetApp(para_->app());
  const Atom& a = atoms_[i];
  const int32_t height = std::max(1, HwpLineHeight(shape_, a.height, a.height, ctx_.line_grid));
  const int32_t top = ClampToInt(int64_t{ctx_.wrap_y} + LineTop());
  ctx_.wraps->LineArray(top, height, bands_.get(), err);
  if (*err) return true;
  int32_t depth = 0;
  for (int k = 0; k < bands_->Count() && !*err; ++k) {
    const WrapInterval& band = bands_->At(k);
    const int32_t l = band.left - ctx_.wrap_x, r = band.right - ctx_.wrap_x;
    if (r <= *start_x || l >= *limit) continue;
    depth = std::max(depth, band.depth);
    layout_->wrapped = true;
    if (l < kEdgeGap)
      *start_x = std::max(*start_x, r);
    else if (r > width_ - kEdgeGap)
      *limit = std::min(*limit, l);
    else
      blocks_.Add(Block{l, r}, err);
  }
  // The bands come in ascending order; the edges may have moved over some of them.
  int32_t widest = 0, from = *start_x;
  int kept = 0;
  for (const Block& b : blocks_) {
    if (b.right <= *start_x || b.left >= *limit) continue;
    widest = std::max(widest, b.left - from);
    from = std::max(from, b.right);
    blocks_[kept++] = b;
  }
  blocks_.Resize(kept, err);
  widest = std::max(widest, *limit - from);
  // Room for a few characters at least, else the line goes below the objects.
  if (widest >= 2 * std::max(1, a.height) || depth <= 0) return true;
  blocks_.Clear();
  Advance(depth);
  return false;
}

void HwpParaAligner::BlockLine(const Atom& a, bool beside_end, int* err) {
  const int32_t end = beside_end ? TextLength(para_) : a.pos + a.len;
  Ref<_HWP_PARA_LINE> line = _HWP_PARA_LINE::New(para_->app(), a.pos, end, err);
  if (*err) return;
  const auto* object = static_cast<const _HWP_SPCH_OBJECT*>(a.item);
  const HwpObjectBox box = HwpObjectBoxOf(object->place);
  Ref<_HWP_P_L_ITEM_OBJ> item;
  if (object->Type() == static_cast<int>(kCtrlTable))
    item = Make<_HWP_P_L_ITEM_TBL>(para_->app(), err);
  else
    item = Make<_HWP_P_L_ITEM_DRAWING>(para_->app(), err);
  if (*err) return;
  item->begin = a.pos;
  item->end = a.pos + a.len;
  item->object = object;
  item->width = static_cast<int32_t>(a.width);
  item->height = a.height;
  // An object placed from the paragraph stands its offset below the paragraph's top; one that
  // would rise above it stays at the top.
  int32_t offset = 0;
  if (HwpIsFromParagraph(object->place) && !HwpIsVerticalType(ctx_.width_type))
    offset = std::max(0, HwpToDoc(object->place.y));
  item->y = ClampToInt(int64_t{offset} + box.margin_top);
  item->x = BlockX(object->place, item->width);
  line->height = ClampToInt(int64_t{item->y} + a.height + box.margin_bottom);
  line->char_height = a.height;
  line->baseline = line->height;
  line->y = LineTop();
  line->AddItem(std::move(item));
  Advance(line->height);
  layout_->AddLine(std::move(line));
}

int32_t HwpParaAligner::BlockX(const HwpObjectPlacement& place, int32_t w) const {
  enum { kCentre = 1, kRight = 2, kOutside = 4, kFromParagraph = 3 };
  const int32_t offset = HwpToDoc(place.x);
  const int ref = static_cast<int>((place.properties >> 8) & 3);
  const int align = static_cast<int>((place.properties >> 10) & 7);
  // From the paragraph, the frame lies between its indents; else it is the whole list.
  const int32_t left = ref == kFromParagraph ? std::max(0, left_) : 0;
  const int32_t width = ref == kFromParagraph ? std::max(1, width_ - left - std::max(0, right_)) : width_;
  // A list is not yet on a page: inside and outside take the sides of an odd one.
  if (align == kCentre) return left + (width - w) / 2 + offset;
  if (align == kRight || align == kOutside) return left + width - w - offset;
  return left + offset;
}

void HwpParaAligner::MakeLine(int from, int to, int32_t start_x, int32_t limit, bool last, int* err) {
  const int32_t start = atoms_[from].pos;
  const int32_t end = atoms_[to - 1].pos + atoms_[to - 1].len;
  Ref<_HWP_PARA_LINE> line = _HWP_PARA_LINE::New(para_->app(), start, end, err);
  if (*err) return;
  // The line keeps the highest baseline and, apart from it, the tallest item.
  int32_t ascent = 0, tallest = 0, size = 0;
  float x = static_cast<float>(start_x);
  _HWP_P_L_ITEM_STR* text = nullptr;
  int jump = 0;
  bool jumped = false, opens = false;
  _HWP_P_L_ITEM* segment = nullptr;  // the first item past the last object the line jumped
  if (from == 0 && from_ == 0 && layout_->has_head) {
    line->AddItem(HeadItem(err));
    if (*err) return;
    Atom head;
    Metric(layout_->head.shape, &head, err);
    ascent = HwpLineBaseLine(shape_, head.ascent, head.height);
    tallest = head.height;
    size = head.height;
  }
  for (int k = from; k < to && !*err; ++k) {
    const Atom& a = atoms_[k];
    while (jump < jumps_.Size() && jumps_[jump].atom <= k) {
      if (jumps_[jump].atom == k) {
        x = static_cast<float>(jumps_[jump].x);
        text = nullptr;
        start_x = jumps_[jump].x;
        jumped = opens = true;
      }
      ++jump;
    }
    // Characters and ruby take the shape's baseline rule; objects stand on the baseline as they are.
    const bool text_like = a.kind == kAtomChar || a.kind == kAtomDutmal;
    const int32_t up = text_like ? HwpLineBaseLine(shape_, a.ascent, a.height) : a.ascent;
    ascent = std::max(ascent, up);
    tallest = std::max(tallest, a.height);
    size = std::max(size, a.kind == kAtomChar ? a.height : 0);
    if (a.kind == kAtomChar) {
      if (text && text->run == a.item && text->char_class == a.cls && text->end == a.pos) {
        text->end = a.pos + a.len;
        text->width = static_cast<int32_t>(x + a.width) - text->x;
      } else {
        Ref<_HWP_P_L_ITEM_STR> item = Make<_HWP_P_L_ITEM_STR>(para_->app(), err);
        if (*err) return;
        item->begin = a.pos;
        item->end = a.pos + a.len;
        item->x = static_cast<int32_t>(x);
        item->width = static_cast<int32_t>(x + a.width) - item->x;
        item->char_class = a.cls;
        item->run = a.item;
        text = item.get();
        line->AddItem(std::move(item));
      }
    } else {
      text = nullptr;
      line->AddItem(MakeItem(a, static_cast<int32_t>(x), err));
    }
    if (opens) segment = line->LastItem();
    opens = false;
    x += a.width;
  }
  if (*err) return;
  const int32_t text_height = tallest;
  if (size == 0) size = text_height;
  line->char_height = size;
  line->baseline = ascent;
  line->height = std::max<int32_t>(1, HwpLineHeight(shape_, text_height, size, ctx_.line_grid));
  line->spacing = std::max(0, line->height - text_height);
  // Beside objects only the part after the last one aligns; the parts before it end at an object.
  if (!jumped || segment) Align(line.get(), jumped ? segment : line->FirstItem(), start_x, limit, last);
  if (ctx_.width_type == CHAR_WIDTH_HORZ) line->MergeText();
  line->y = LineTop();
  Advance(line->height);
  layout_->AddLine(std::move(line));
}

void HwpParaAligner::Enclose(_HWP_P_L_ITEM_COMPOSE* item) {
  const _STRING* text = item->control->text.get();
  if (!text || text->Length() != 1) return;
  const int ch = text->GetAt(0);
  if (ch < 0x2776 || ch > 0x277E) return;
  item->frame = 0x25CF;
  item->digits[0] = static_cast<uint16_t>('1' + (ch - 0x2776));
  item->digit_count = 1;
}

void HwpParaAligner::Align(_HWP_PARA_LINE* line, _HWP_P_L_ITEM* begin, int32_t start_x, int32_t limit,
                           bool last) {
  _HWP_P_L_ITEM* last_tab = nullptr;
  _HWP_P_L_ITEM* last_visible = nullptr;
  for (_HWP_P_L_ITEM* it = begin; it; it = it->Next()) {
    if (it->Type() == kLineItemTab) last_tab = it;
    if (!it->IsSpaceChar()) last_visible = it;
  }
  if (!last_visible) return;
  const int32_t used = last_visible->x + last_visible->width - start_x;
  const int32_t free = limit - start_x - used;
  if (free <= 0) return;
  const int align = HwpAlignment(shape_);
  int32_t shift = 0;
  if (align == kAlignRight) shift = free;
  if (align == kAlignCentre) shift = free / 2;
  if (shift) {
    for (_HWP_P_L_ITEM* it = begin; it; it = it->Next()) it->x += shift;
    return;
  }
  if (align == kAlignLeft || align == kAlignRight || align == kAlignCentre) return;
  // Justify, and every value without a name, leaves a paragraph's last line as it is; divide
  // spreads that line word by word as well, distribute letter by letter.
  if (last && align != kAlignDistribute && align != kAlignDivide) return;
  // Only what follows the line's last tab stretches.
  _HWP_P_L_ITEM* from = last_tab ? last_tab->Next() : begin;
  int spaces = 0, chars = 0;
  for (_HWP_P_L_ITEM* it = from; it && it != last_visible->Next(); it = it->Next()) {
    if (it->Type() != kLineItemString) continue;
    if (it->IsSpaceChar()) ++spaces;
    chars += it->CharLength();
  }
  int32_t moved = 0;
  if (align == kAlignDistribute) {
    if (chars <= 1) return;
    const float step = static_cast<float>(free) / static_cast<float>(chars - 1);
    // Items move by what the characters before them gained, rounded once, so that an item drawn
    // from its x with `step` after every character ends where the next one begins; the last
    // character gains nothing and ends at the limit.
    int gained = 0;
    for (_HWP_P_L_ITEM* it = from; it && it != last_visible->Next(); it = it->Next()) {
      it->x += moved;
      if (it->Type() != kLineItemString) continue;
      gained = std::min(gained + it->CharLength(), chars - 1);
      const auto after = static_cast<int32_t>(std::lround(step * static_cast<float>(gained)));
      static_cast<_HWP_P_L_ITEM_STR*>(it)->AddDistributed(step, after - moved);
      moved = after;
    }
    return;
  }
  if (spaces == 0) return;
  const int32_t each = free / spaces;
  for (_HWP_P_L_ITEM* it = from; it && it != last_visible->Next(); it = it->Next()) {
    it->x += moved;
    if (!it->IsSpaceChar() || it->Type() != kLineItemString) continue;
    static_cast<_HWP_P_L_ITEM_STR*>(it)->AddSpaceWidth(each);
    moved += each;
  }
}

}  // namespace zq
