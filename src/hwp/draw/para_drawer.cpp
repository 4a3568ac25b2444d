/*
 * Draws lines that layout has already measured, walking a line's items and turning each into
 * glyphs, rules, borders or a find highlight. DrawLine handles horizontal lines and
 * DrawVerticalLine vertical ones, where an item's x runs down the page. Bind has to come first,
 * because every font selection goes through Select, which rewrites the one style_ object and hands
 * it to the font engine. Within a line the order is borders, then text with its underlines, then
 * the find mark. Errors travel through err, and the item loops stop at the first one.
 */
#include "hwp/draw/para_drawer.h"

#include "base/numbers/saturate.h"

#include <algorithm>

#include "framework/jobs/draw_progress.h"
#include "framework/viewer/viewer.h"
#include "graphics/font/font_lib.h"
#include "graphics/font/font_style.h"
#include "hwp/draw/paint.h"
#include "hwp/layout/measure.h"
#include "hwp/layout/para_align.h"
#include "hwp/layout/units.h"
#include "hwp/model/controls.h"

namespace zq {

namespace {

/// Units drawn in one call; longer items are drawn in pieces.
constexpr int kChunk = 128;

/// The units of a ruby item's main text (part 0) or its ruby (part 1), at most kChunk of them;
/// -1 when that part has no text.
int DutmalUnits(const _HWP_SPCH_DUTMAL* control, int part, uint16_t* units) {
  const _STRING* text = part == 0 ? control->text.get() : control->ruby.get();
  // A missing text gives -1, so the caller skips the part, while an empty text gives 0 and goes on
  // to draw nothing.
  if (!text) return -1;
  // Text past 128 units is dropped here, not carried on in a second piece, because the result is
  // measured and centred as one whole.
  const int n = std::min(text->Length(), kChunk);
  for (int i = 0; i < n; ++i) units[i] = static_cast<uint16_t>(text->GetAt(i));
  return n;
}

/// The characters a composed item lays over one another: its frame, else its text.
// The colour of the characters inside a frame: the text colour, inverted on a solid square or
// circle.
int FramedColour(const _HWP_P_L_ITEM_COMPOSE* item, int text_colour) {
  // U+25A0 and U+25CF are the solid square and circle. Inside them black 0x000000 becomes 0xFFFFFF
  // and 0xFF0000 becomes 0x00FFFF, so the characters stay visible on the fill. The mask keeps the
  // result to 24 bits.
  const bool solid = item->frame == 0x25A0 || item->frame == 0x25CF;
  return solid ? (text_colour ^ 0xFFFFFF) & 0xFFFFFF : text_colour;
}

// A framed item yields one unit, the frame, and its text is not looked at. The digits inside a
// frame are drawn apart from these units by the callers. With neither frame nor text the result is
// 0 and nothing is overlaid.
int ComposeUnits(const _HWP_P_L_ITEM_COMPOSE* item, uint16_t* units) {
  int n = 0;
  if (item->frame) {
    units[n++] = item->frame;
  } else if (const _STRING* text = item->control->text.get()) {
    for (; n < text->Length() && n < kChunk; ++n) units[n] = static_cast<uint16_t>(text->GetAt(n));
  }
  return n;
}

/// What a text unit is drawn as: controls and the paragraph end are not drawn.
uint16_t Drawn(uint16_t ch) {
  // Codes still below 32 after the mapping become 0, which callers take as "skip this unit" when
  // drawing and as zero width when measuring.
  const uint16_t shown = HwpVisibleChar(ch);
  return shown < 32 ? 0 : shown;
}

// Bits 2 and 3: 0 is no underline, 1 below the text, 2 through it, 3 over it. Properties of 0x24,
// for example, give kind 1 here and style 2 below.
int UnderlineKind(const HwpCharShape& shape) { return static_cast<int>((shape.properties >> 2) & 3); }
// Bits 4 to 7, counted from 0. Line kinds count from 1, so the decorating methods add 1 to this
// value.
int UnderlineStyle(const HwpCharShape& shape) { return static_cast<int>((shape.properties >> 4) & 15); }
// Bits 18 to 20. The decorating methods test it only for being non-zero, so all non-zero values
// give the same plain line.
int StrikeKind(const HwpCharShape& shape) { return static_cast<int>((shape.properties >> 18) & 7); }

}  // namespace

// The viewer is used at once and must not be null; a null info is allowed, and character shapes
// are then taken as null throughout. The pointers are kept, not owned, so both objects must
// outlive the drawing.
void HwpLineDrawer::Bind(_VIEWER* viewer, const _HWP_DocInfo* info, int* err) {
  viewer_ = viewer;
  info_ = info;
  style_ = _FontStyle::New(viewer->app(), err);
}

// Loads a character shape into style_ and makes it the engine's current style. Callers must finish
// drawing or measuring with one selection before they make the next. *err must be clear on entry,
// since an error already standing there makes the result null.
_FontLib* HwpLineDrawer::Select(_DC* dc, int32_t shape, int* err, int percent, int type) {
  _FontLib* font = _DRAW_Hcy::FontLib(viewer_, dc);
  if (!font) return Fail(err, ERR_FONT_ENGINE, nullptr);
  // The policy tells the engine which characters of vertical text turn sideways.
  const _CHAR_WIDTH_ALGORISM* policy =
      type == CHAR_WIDTH_HORZ ? nullptr : viewer_->QueryCharWidthAlgorism(type, err);
  if (*err) return nullptr;
  HwpMeasure::FillStyle(info_ ? info_->CharShapeAt(shape) : nullptr, style_.get());
  // Size 1000 at 60 percent becomes 600. The lower bound of 1 keeps a tiny size from being rounded
  // down to 0.
  if (percent != 100) style_->size = std::max(1, style_->size * percent / 100);
  font->SetFontStyle(style_.get(), err, policy, nullptr);
  return *err ? nullptr : font;
}

// Clears *err on entry, so a caller has to check an earlier error before calling. A count of zero
// or less is a success that draws nothing, which lets callers pass on an empty result unchecked.
void HwpLineDrawer::DrawUnits(_DC* dc, const uint16_t* units, int count, float x, int32_t y, int32_t shape,
                              int* err, int percent) {
  *err = ERR_OK;
  if (count <= 0) return;
  _FontLib* font = Select(dc, shape, err, percent);
  if (!font) return;
  font->DrawText_Unicode(dc, x, y, units, 0, count, 0, err, 1);
}

void HwpLineDrawer::DrawLine(_DC* dc, const _HWP_PARA* para, const _HWP_PARA_LINE* line, int32_t x,
                             int32_t top, int page_number, int* err) {
  *err = ERR_OK;
  const int32_t baseline = top + line->baseline;
  // The line's true extent is not known here, so the test uses a band of 1048576 units from x. A
  // line outside the clip is skipped whole, with its borders and find mark. The height is at least
  // 1, so that a line without height still has a band to test.
  if (!dc->TestClip(x, top, 1 << 20, std::max(1, line->height))) return;
  // Decorate reads this height to put the underlines of all runs at one depth, so it has to be set
  // before the first item is drawn.
  text_height_ = line->char_height;
  // All borders go down before any text. Drawn item by item instead, the background of one run
  // could cover glyphs of the run before that reach into it.
  DrawCharBorders(dc, line, x, top, err);
  for (const _HWP_P_L_ITEM* it = line->FirstItem(); it && !*err; it = it->Next()) {
    if (it->Type() == kLineItemString) {
      const auto* item = static_cast<const _HWP_P_L_ITEM_STR*>(it);
      // A space item shows nothing but its underline and strike-out, which come from its run, so
      // without a run there is nothing to draw.
      if (item->IsSpaceChar() && !item->run) continue;
      DrawText(dc, para, item, x, baseline, err);
    } else if (it->Type() == kLineItemAutoNumber) {
      DrawNumber(dc, static_cast<const _HWP_P_L_ITEM_AUTO_NUMBER*>(it), x, baseline, page_number, err);
    } else if (it->Type() == kLineItemTab) {
      DrawLeader(dc, static_cast<const _HWP_P_L_ITEM_TAB*>(it), x, baseline, err);
    } else if (it->Type() == kLineItemDutmal) {
      DrawDutmal(dc, static_cast<const _HWP_P_L_ITEM_DUTMAL*>(it), baseline, x, 0, false, err);
    } else if (it->Type() == kLineItemCompose) {
      DrawCompose(dc, static_cast<const _HWP_P_L_ITEM_COMPOSE*>(it), x, baseline, err);
    }
    // Text decorates its own runs; tabs, ruby, composed characters, numbers and drawings in the
    // line are underlined and struck over their width in their character shape too.
    if (!*err && it->Type() != kLineItemString && it->width > 0)
      if (const HwpCharShape* cs = ItemShape(it)) Decorate(dc, cs, x + it->x, baseline, it->width, err);
  }
  // The mark comes last, over the finished text. The paragraph is compared by address, so an equal
  // paragraph at another address is not marked.
  if (!*err && mark_.para == para) DrawFindMark(dc, para, line, x, top, err);
}

// Finds the character run behind an item, which each item type keeps in a different member, and
// looks up that run's shape. The cast in each case relies on the type just tested, so a new item
// type needs its own case to get borders and decoration.
const HwpCharShape* HwpLineDrawer::ItemShape(const _HWP_P_L_ITEM* item) const {
  if (!info_) return nullptr;
  const _HWP_CHAR* run = nullptr;
  switch (item->Type()) {
    case kLineItemString:
      run = static_cast<const _HWP_P_L_ITEM_STR*>(item)->run;
      break;
    case kLineItemTab:
      run = static_cast<const _HWP_P_L_ITEM_TAB*>(item)->tab;
      break;
    case kLineItemDrawing:
      run = static_cast<const _HWP_P_L_ITEM_OBJ*>(item)->object;
      break;
    case kLineItemDutmal:
      run = static_cast<const _HWP_P_L_ITEM_DUTMAL*>(item)->control;
      break;
    case kLineItemCompose:
      run = static_cast<const _HWP_P_L_ITEM_COMPOSE*>(item)->control;
      break;
    case kLineItemAutoNumber:
      // A number item holds its shape index itself and has no run to ask, hence the early return.
      return info_->CharShapeAt(static_cast<const _HWP_P_L_ITEM_AUTO_NUMBER*>(item)->shape);
    default:
      return nullptr;
  }
  return run ? info_->CharShapeAt(run->CharShape()) : nullptr;
}

const HwpBorderFill* HwpLineDrawer::CharBorderOf(const _HWP_P_L_ITEM* item) const {
  if (item->width <= 0) return nullptr;
  const HwpCharShape* cs = ItemShape(item);
  // Index 0 stands for no border, so it is not looked up.
  return cs && cs->border_fill != 0 ? info_->BorderFillAt(cs->border_fill) : nullptr;
}

// Each item gets a box of its own, even when its neighbour has the same shape. Tabs, ruby,
// composed characters, numbers and drawings take part as text does, since CharBorderOf goes
// through ItemShape.
void HwpLineDrawer::DrawCharBorders(_DC* dc, const _HWP_PARA_LINE* line, int32_t x, int32_t top, int* err) {
  // Under its text, each run's character border and background, the line's height high.
  for (const _HWP_P_L_ITEM* it = line->FirstItem(); it && !*err; it = it->Next())
    if (const HwpBorderFill* border = CharBorderOf(it))
      HwpDrawBorder(dc, viewer_, border, x + it->x, top, it->width, std::max(1, line->height), true, true,
                    err);
}

// DrawText moves its pen by this and OffsetIn measures by it, so a find mark lines up with the
// glyphs. The font must already be selected in the item's shape, because CharWidth answers for the
// current style.
float HwpLineDrawer::PenAdvance(_FontLib* font, float space, const _HWP_P_L_ITEM_STR* item, uint16_t ch) {
  // Spaces take the width layout gave them, not the face's own.
  return (ch == u' ' ? space : font->CharWidth(ch)) + item->ExtraAfter(ch);
}

int64_t HwpLineDrawer::OffsetIn(_DC* dc, const _HWP_PARA* para, const _HWP_P_L_ITEM* item, int32_t pos) {
  const int64_t span = item->end - item->begin;
  // Positions at or outside the item's ends are answered without measuring: 0 up to the start, the
  // full width from the end on. An item that covers no text also ends here, which keeps the
  // division below away from zero.
  if (pos <= item->begin || span <= 0) return 0;
  if (pos >= item->end) return item->width;
  const _STRING* text = para->Text();
  if (dc && text && item->Type() == kLineItemString && item->end <= text->Length()) {
    const auto* str = static_cast<const _HWP_P_L_ITEM_STR*>(item);
    // The error stays local: when the font cannot be selected, the method falls back to equal
    // shares instead of failing the drawing.
    int err = ERR_OK;
    if (_FontLib* font = Select(dc, str->run ? str->run->CharShape() : -1, &err)) {
      // The pen's advances as `DrawText` makes them (with what justification or distribution
      // added), scaled to the width layout gave the item.
      const float space =
          HwpSpaceWidth(info_ ? info_->CharShapeAt(str->run ? str->run->CharShape() : -1) : nullptr);
      float before = 0, all = 0;
      for (int32_t i = item->begin; i < item->end; ++i) {
        const uint16_t ch = Drawn(static_cast<uint16_t>(text->GetAt(i)));
        // An undrawn unit adds no width but still counts as a text position.
        const float w = ch ? PenAdvance(font, space, str, ch) : 0;
        if (i < pos) before += w;
        all += w;
      }
      // With advances 200, 400 and 400 and an item width of 900, the second character starts at
      // 900 * 200 / 1000 = 180. A sum of 0, as for an item of controls only, falls through to
      // equal shares.
      if (all > 0) return static_cast<int64_t>(static_cast<double>(item->width) * before / all);
    }
  }
  // Equal shares: width 900 over 3 characters puts the second at 300. The product is made in 64
  // bits, so a wide item with a long text does not overflow.
  return int64_t{item->width} * (pos - item->begin) / span;
}

// Takes the hull of the parts of the line's items that lie in the mark. The outputs are written
// only when the answer is true.
bool HwpLineDrawer::MarkedSpan(const _HWP_PARA* para, const _HWP_PARA_LINE* line, int32_t origin,
                               int32_t* from, int32_t* to, _DC* dc) {
  // The start values are crossed over, so that with no item touched first stays above last and the
  // method answers false.
  int64_t first = INT64_MAX, last = INT64_MIN;
  for (const _HWP_P_L_ITEM* it = line->FirstItem(); it; it = it->Next()) {
    // Ranges are half-open. A mark of 5 to 8 on an item of 3 to 6 gives 5 to 6; an item of 8 to 10
    // gives an empty range and is skipped.
    const int32_t a = std::max(it->begin, mark_.start), b = std::min(it->end, mark_.end);
    if (a >= b || it->end <= it->begin) continue;
    first = std::min(first, origin + it->x + OffsetIn(dc, para, it, a));
    last = std::max(last, origin + it->x + OffsetIn(dc, para, it, b));
  }
  if (first >= last) return false;
  // A hit over several lines reaches the box's edges on the lines that it goes on from or to.
  const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(para);
  // Widening happens only after some item matched, so a line the mark does not touch is not
  // highlighted from edge to edge.
  if (mark_.start < line->start) first = origin;
  // Without a layout width the right edge is unknown, and the mark ends at its last character on
  // this line.
  if (mark_.end > line->end && laid && laid->width > 0) last = std::max(last, origin + int64_t{laid->width});
  *from = ClampToInt(first);
  *to = ClampToInt(last);
  return true;
}

void HwpLineDrawer::DrawFindMark(_DC* dc, const _HWP_PARA* para, const _HWP_PARA_LINE* line, int32_t x,
                                 int32_t top, int* err) {
  int32_t left = 0, right = 0;
  // The dc is passed on so that the characters are measured in their font and the block fits the
  // glyphs.
  if (MarkedSpan(para, line, x, &left, &right, dc))
    viewer_->Draw_FindBlock(dc, left, top, right, top + std::max(1, line->height), err);
}

void HwpLineDrawer::DrawNumber(_DC* dc, const _HWP_P_L_ITEM_AUTO_NUMBER* item, int32_t x, int32_t baseline,
                               int page_number, int* err) {
  const float at = static_cast<float>(x + item->x);
  const int32_t shape = item->shape;
  // Text stored in the item at layout is drawn as it stands. Without it the item may be a page
  // number, whose text depends on the page being drawn.
  if (item->text_length > 0) {
    if (!item->raised) return DrawUnits(dc, item->text, item->text_length, at, baseline, shape, err);
    // A superscript: at the size and height the engine gives scripts of the shape's size.
    const HwpFontMetric m = HwpMeasure::MetricOf(info_ ? info_->CharShapeAt(shape) : nullptr);
    // The rise is in thousandths of the shape's full size, not of the reduced script size. It is
    // subtracted because y grows downwards.
    return DrawUnits(dc, item->text, item->text_length, at, baseline - m.size * kHwpScriptRise / 1000, shape,
                     err, kHwpScriptPercent);
  }
  if (!item->control || item->control->Type() == kItemFootnote) return;
  // PageNumberUnits takes no capacity and writes up to this many units, so the buffer must not be
  // smaller.
  uint16_t units[HwpHead::kMaxText];
  const int n = PageNumberUnits(item, page_number, units);
  DrawUnits(dc, units, n, at, baseline, shape, err);
}

int HwpLineDrawer::PageNumberUnits(const _HWP_P_L_ITEM_AUTO_NUMBER* item, int page_number, uint16_t* out) {
  // The type has to be checked before the cast below. Any other control gives 0 units, which the
  // callers draw as nothing.
  if (!item->control || item->control->Type() != static_cast<int>(kCtrlAutoNumber)) return 0;
  const auto* number = static_cast<const _HWP_SPCH_NUMBER*>(item->control);
  if (number->NumberKind() != 0) return 0;  // other numbers are made at layout
  return number->AutoNumberText(page_number, out, HwpHead::kMaxText);
}

void HwpLineDrawer::DrawLeader(_DC* dc, const _HWP_P_L_ITEM_TAB* item, int32_t x, int32_t baseline,
                               int* err) {
  // Fill 0 means the tab has no leader and is just a gap.
  if (item->fill == 0 || item->width <= 0) return;
  const int32_t shape = item->tab ? item->tab->CharShape() : -1;
  const HwpCharShape* cs = info_ ? info_->CharShapeAt(shape) : nullptr;
  HwpLine line;
  line.kind = item->fill;
  line.width = static_cast<uint8_t>(HwpLineWeight(item->fill));
  line.colour = cs ? cs->text_colour : 0;
  // The leader runs 35 percent of the text size above the baseline: for size 1000, 350 units up.
  const int32_t y = baseline - HwpMeasure::MetricOf(cs).size * 35 / 100;
  HwpDrawLine(dc, x + item->x, y, x + item->x + item->width, y, line, err);
}

// Sums the face's own widths, without the extra spacing of text items. A failure also gives 0, so
// callers have to look at *err and not at the result. The font is left selected in this shape and
// percent.
float HwpLineDrawer::Width(_DC* dc, const uint16_t* units, int count, int32_t shape, int percent, int* err) {
  _FontLib* font = Select(dc, shape, err, percent);
  if (!font) return 0;
  float w = 0;
  for (int i = 0; i < count; ++i) w += font->CharWidth(units[i]);
  return w;
}

// Serves both directions by swapping axes: `line` is the position across the line and `start` the
// one along it. The main text and the ruby are measured first and then placed, each in its own
// pass.
void HwpLineDrawer::DrawDutmal(_DC* dc, const _HWP_P_L_ITEM_DUTMAL* item, int32_t line, int32_t start,
                               int type, bool vertical, int* err) {
  const _HWP_SPCH_DUTMAL* control = item->control;
  const int32_t shape = control->CharShape();
  const HwpFontMetric m = HwpMeasure::MetricOf(info_ ? info_->CharShapeAt(shape) : nullptr);
  const int ratio = control->RubyPercent();
  uint16_t units[kChunk];
  // Main text on the line, ruby text beside it, both centred along the item. Ruby over the text
  // stands 91 % of the main text's size above it (on its right down a vertical line); ruby under it
  // 98 % of its own size below (on its left).
  for (int k = 0; k < 2 && !*err; ++k) {
    const int n = DutmalUnits(control, k, units);
    if (n < 0) continue;
    const int percent = k == 0 ? 100 : ratio;
    const float extent = vertical ? VerticalAdvance(dc, units, n, shape, percent, type, err)
                                  : Width(dc, units, n, shape, percent, err);
    if (*err) return;
    // An extent of 600 in an item 1000 wide starts 200 in. One of 1200 starts 100 before the item,
    // so the excess hangs over equally at both ends.
    const float from = static_cast<float>(start + item->x) + (static_cast<float>(item->width) - extent) / 2;
    int32_t below = 0;  // how far below the line, across it
    // For size 1000 and a ruby ratio of 50, ruby over the text gets -910 and ruby under it 1000 *
    // 50 * 98 / 10000 = 490. In a vertical line the value is subtracted from the column, so a
    // negative one moves to the right.
    if (k == 1) below = control->position == 0 ? -(m.size * 91 / 100) : m.size * ratio * 98 / 10000;
    if (vertical)
      DrawVerticalUnits(dc, units, n, line - below, from, shape, type, 0, err, percent);
    else
      DrawUnits(dc, units, n, from, line + below, shape, err, percent);
  }
}

void HwpLineDrawer::DrawCompose(_DC* dc, const _HWP_P_L_ITEM_COMPOSE* item, int32_t x, int32_t baseline,
                                int* err) {
  const int32_t shape = item->control->CharShape();
  uint16_t units[kChunk];
  const int n = ComposeUnits(item, units);
  // Every character centred on the same place.
  for (int i = 0; i < n && !*err; ++i) {
    // Each unit is measured alone, because characters of different widths need different starts to
    // share one centre.
    const float w = Width(dc, units + i, 1, shape, 100, err);
    DrawUnits(dc, units + i, 1, static_cast<float>(x + item->x) + (static_cast<float>(item->width) - w) / 2,
              baseline, shape, err);
  }
  if (*err || item->digit_count == 0) return;
  // The digits inside the frame, smaller, across its middle: the frame keeps the size its item was
  // laid out with, so that the digits stand inside it.
  const int percent = 60;
  const float w = Width(dc, item->digits, item->digit_count, shape, percent, err);
  if (*err) return;
  const HwpFontMetric m = HwpMeasure::MetricOf(info_ ? info_->CharShapeAt(shape) : nullptr);
  _FontLib* font = Select(dc, shape, err, percent);
  if (!font) return;
  // The colour is changed after Select, which refills style_ from the shape, and the style is then
  // set again. For the same reason the digits go straight to the font: DrawUnits would select once
  // more and lose the colour.
  style_->colour = FramedColour(item, style_->colour);
  font->SetFontStyle(style_.get(), err, nullptr, nullptr);
  if (*err) return;
  // The digits are raised by a sixth of the full-size ascent, so an ascent of 900 lifts them 150
  // above the baseline.
  font->DrawText_Unicode(dc, static_cast<float>(x + item->x) + (static_cast<float>(item->width) - w) / 2,
                         baseline - m.ascent / 6, item->digits, 0, item->digit_count, 0, err, 1);
}

void HwpLineDrawer::DrawText(_DC* dc, const _HWP_PARA* para, const _HWP_P_L_ITEM_STR* item, int32_t x,
                             int32_t baseline, int* err) {
  const _STRING* text = para->Text();
  if (!text) return;
  const int32_t shape = item->run ? item->run->CharShape() : -1;
  const HwpCharShape* cs = info_ ? info_->CharShapeAt(shape) : nullptr;
  const int32_t left = x + item->x;
  // A space item skips the glyphs but still reaches Decorate below, so underlines run on through
  // the gaps between words.
  if (!item->IsSpaceChar()) {
    const float space = HwpSpaceWidth(cs);
    _FontLib* font = Select(dc, shape, err);
    if (!font) return;
    uint16_t units[kChunk];
    float pen = static_cast<float>(left);
    const int32_t end = std::min(item->end, text->Length());
    // The loop has no step of its own, since the inner loop advances i. A text of 300 drawn units
    // goes out as pieces of 128, 128 and 44, with the pen carried from one to the next.
    for (int32_t i = item->begin; i < end && !*err;) {
      int n = 0;
      for (; i < end && n < kChunk; ++i) {
        const uint16_t ch = Drawn(static_cast<uint16_t>(text->GetAt(i)));
        if (!ch) continue;
        units[n++] = ch;
      }
      // One call per piece is enough only when nothing changes the face's own advances. Extra
      // spacing or a space in the piece calls for drawing unit by unit, because a space takes its
      // width from HwpSpaceWidth.
      if (item->extra == 0 && item->space_extra == 0 && std::find(units, units + n, u' ') == units + n) {
        // The result is subtracted, so it is read here as the distance moved with its sign
        // reversed.
        pen -= font->DrawText_Unicode(dc, pen, baseline, units, 0, n, 0, err, 1);
        continue;
      }
      for (int k = 0; k < n && !*err; ++k) {
        font->DrawText_Unicode(dc, pen, baseline, units, k, 1, 0, err, 1);
        pen += PenAdvance(font, space, item, units[k]);
      }
    }
  }
  // The rules span the width layout gave the item, not where the pen stopped, so those of
  // neighbouring items meet without a gap.
  if (cs && !*err) Decorate(dc, cs, left, baseline, item->width, err);
}

void HwpLineDrawer::Decorate(_DC* dc, const HwpCharShape* shape, int32_t x, int32_t baseline, int32_t width,
                             int* err) {
  const HwpFontMetric m = HwpMeasure::MetricOf(shape);
  HwpLine line;
  line.kind = 1;
  line.width = 0;
  // Below the text (1), through its middle (2) or over it (3), in the shape's line kind. Every
  // run of a line is underlined at one depth, that of the line's text height.
  if (const int underline = UnderlineKind(*shape)) {
    // Style 0 becomes kind 1, since kind 0 would mean no line.
    line.kind = static_cast<uint8_t>(UnderlineStyle(*shape) + 1);
    line.colour = shape->underline_colour;
    // The height is 0 until DrawLine sets it, and the shape's own size then stands in.
    const int32_t text_height = text_height_ > 0 ? text_height_ : m.size;
    const int32_t below = baseline + std::max(1, text_height * 80 / 1000);
    // With text height and size both 1000, `below` is 80 under the baseline, and the other two
    // kinds stand 420 and 920 above it.
    const int32_t y = underline == 1 ? below : underline == 2 ? below - m.size / 2 : below - m.size;
    HwpDrawLine(dc, x, y, x + width, y, line, err);
    // The strike-out reuses this line object and must not inherit the underline's kind.
    line.kind = 1;
  }
  if (StrikeKind(*shape) != 0 && !*err) {
    line.colour = shape->text_colour;
    const int32_t y = baseline - m.ascent / 3;
    HwpDrawLine(dc, x, y, x + width, y, line, err);
  }
}

// ---- Vertical lines ----------------------------------------------------------------------

int32_t HwpLineDrawer::VerticalColumn(const _HWP_PARA_LINE* line, int32_t right, int type) {
  // For a baseline of 800 and a right edge of 5000, the centred type gives 4600 and the other
  // 4200.
  return type == CHAR_WIDTH_HWP_VERT ? right - line->baseline / 2 : right - line->baseline;
}

void HwpLineDrawer::DrawVerticalUnits(_DC* dc, const uint16_t* units, int count, int32_t column, float y,
                                      int32_t shape, int type, float extra, int* err, int percent) {
  *err = ERR_OK;
  if (count <= 0) return;
  _FontLib* font = Select(dc, shape, err, percent, type);
  if (!font) return;
  const bool centred = type == CHAR_WIDTH_HWP_VERT;
  // Without extra spacing the engine places the whole run itself. With it, each unit is drawn
  // alone and y is moved here by the width policy's advance plus the extra.
  if (extra == 0) {
    if (centred)
      font->Vert_Center_DrawText_Unicode(dc, column, y, units, 0, count, 0, err, 1);
    else
      font->VertDrawText_Unicode(dc, column, y, units, 0, count, 0, err, 1);
    return;
  }
  const _CHAR_WIDTH_ALGORISM* policy = viewer_->QueryCharWidthAlgorism(type, err);
  for (int k = 0; k < count && !*err; ++k) {
    if (centred)
      font->Vert_Center_DrawText_Unicode(dc, column, y, units, k, 1, 0, err, 1);
    else
      font->VertDrawText_Unicode(dc, column, y, units, k, 1, 0, err, 1);
    // Without a policy each character counts as one character size long.
    y += (policy ? policy->CharWidth(font, units[k]) : static_cast<float>(font->CharSize())) + extra;
  }
}

// Adds up the same advances that DrawVerticalUnits steps by, without extra spacing, so that
// centring by this sum agrees with what is drawn.
float HwpLineDrawer::VerticalAdvance(_DC* dc, const uint16_t* units, int count, int32_t shape, int percent,
                                     int type, int* err) {
  _FontLib* font = Select(dc, shape, err, percent, type);
  if (!font) return 0;
  const _CHAR_WIDTH_ALGORISM* policy = viewer_->QueryCharWidthAlgorism(type, err);
  float advance = 0;
  for (int k = 0; k < count; ++k)
    advance += policy ? policy->CharWidth(font, units[k]) : static_cast<float>(font->CharSize());
  return advance;
}

void HwpLineDrawer::DrawVerticalCompose(_DC* dc, const _HWP_P_L_ITEM_COMPOSE* item, int32_t column,
                                        int32_t top, int type, int* err) {
  const int32_t shape = item->control->CharShape();
  uint16_t units[kChunk];
  const int n = ComposeUnits(item, units);
  // Every character centred on the same place down the item.
  const float middle = static_cast<float>(top + item->x) + static_cast<float>(item->width) / 2;
  for (int i = 0; i < n && !*err; ++i) {
    const float h = VerticalAdvance(dc, units + i, 1, shape, 100, type, err);
    if (!*err) DrawVerticalUnits(dc, units + i, 1, column, middle - h / 2, shape, type, 0, err);
  }
  if (*err || item->digit_count == 0) return;
  // The digits inside the frame, smaller and in white, across the frame's middle.
  const int percent = 60;
  const float h = VerticalAdvance(dc, item->digits, item->digit_count, shape, percent, type, err);
  if (*err) return;
  const HwpFontMetric m = HwpMeasure::MetricOf(info_ ? info_->CharShapeAt(shape) : nullptr);
  _FontLib* font = Select(dc, shape, err, percent, type);
  if (!font) return;
  // Only a solid frame inverts the colour: black text gives white digits there but stays black in
  // other frames.
  style_->colour = FramedColour(item, style_->colour);
  font->SetFontStyle(style_.get(), err, viewer_->QueryCharWidthAlgorism(type, err), nullptr);
  if (*err) return;
  const float y = middle - h / 2;
  // In the type that is not centred, `column` is a left edge, so the smaller digits move right by
  // half the size lost: for size 1000 at 60 percent, 1000 * 40 / 200 = 200.
  if (type == CHAR_WIDTH_HWP_VERT)
    font->Vert_Center_DrawText_Unicode(dc, column, y, item->digits, 0, item->digit_count, 0, err, 1);
  else
    font->VertDrawText_Unicode(dc, column + m.size * (100 - percent) / 200, y, item->digits, 0,
                               item->digit_count, 0, err, 1);
}

void HwpLineDrawer::DrawVerticalText(_DC* dc, const _HWP_PARA* para, const _HWP_P_L_ITEM_STR* item,
                                     const _HWP_PARA_LINE* line, int32_t right, int32_t top, int type,
                                     int* err) {
  const _STRING* text = para->Text();
  if (!text) return;
  const int32_t shape = item->run ? item->run->CharShape() : -1;
  const int32_t column = VerticalColumn(line, right, type);
  float y = static_cast<float>(top + item->x);
  uint16_t units[kChunk];
  const int32_t end = std::min(item->end, text->Length());
  for (int32_t i = item->begin; i < end && !*err && !item->IsSpaceChar();) {
    int n = 0;
    for (; i < end && n < kChunk; ++i)
      if (const uint16_t ch = Drawn(static_cast<uint16_t>(text->GetAt(i)))) units[n++] = ch;
    DrawVerticalUnits(dc, units, n, column, y, shape, type, item->extra, err);
    // A piece that is not full means the text has run out, so y need not be moved on.
    if (n < kChunk) break;
    // DrawVerticalUnits gives back no pen position, so y moves by the piece's share of the item:
    // 128 of 300 characters in a length of 3000 is 1280. The divisor is above 0, as the loop is
    // entered only when begin lies before end.
    y +=
        static_cast<float>(item->width) * static_cast<float>(n) / static_cast<float>(item->end - item->begin);
  }
  const HwpCharShape* cs = info_ ? info_->CharShapeAt(shape) : nullptr;
  // Space items come here too, so the rules stay unbroken between words.
  if (cs && !*err) DecorateVertical(dc, cs, line, right, top + item->x, item->width, type, err);
}

void HwpLineDrawer::DecorateVertical(_DC* dc, const HwpCharShape* cs, const _HWP_PARA_LINE* line,
                                     int32_t right, int32_t y0, int32_t length, int type, int* err) {
  HwpLine rule;
  rule.kind = 1;
  const int32_t y1 = y0 + length;
  // Underlines stand on the right of the characters, strike-outs through their middle. Types 2
  // and 3 move towards the characters as they do in horizontal text: half the shape's height
  // (through them) and its whole height (over them, on their left).
  const int underline = UnderlineKind(*cs);
  if (underline != 0) {
    const int32_t t = line->char_height;
    // With text height 1000, line height 1600 and baseline 1300, the centred type puts the rule
    // 300 left of the right edge and the other 1300 - 850 = 450 left of it.
    int32_t x = type == CHAR_WIDTH_HWP_VERT ? right + t / 2 - line->height / 2
                                            : right + t * 85 / 100 - line->baseline;
    const int32_t size = HwpMeasure::MetricOf(cs).size;
    if (underline == 2) x -= size / 2;
    if (underline == 3) x -= size;
    rule.kind = static_cast<uint8_t>(UnderlineStyle(*cs) + 1);
    rule.colour = cs->underline_colour;
    HwpDrawLine(dc, x, y0, x, y1, rule, err);
    rule.kind = 1;
  }
  if (StrikeKind(*cs) != 0 && !*err) {
    // Both types strike at half the baseline distance from the right edge, which in the centred
    // type is the column itself.
    const int32_t x = right - line->baseline / 2;
    rule.colour = cs->text_colour;
    HwpDrawLine(dc, x, y0, x, y1, rule, err);
  }
}

int HwpLineDrawer::NumberUnits(const _HWP_P_L_ITEM_AUTO_NUMBER* number, int page_number, uint16_t* out,
                               int capacity) {
  if (number->text_length > 0) {
    const int n = std::min(number->text_length, capacity);
    std::copy(number->text, number->text + n, out);
    return n;
  }
  // PageNumberUnits writes up to kMaxText units without being told the capacity, so a smaller
  // buffer gets nothing.
  return capacity >= HwpHead::kMaxText ? PageNumberUnits(number, page_number, out) : 0;
}

void HwpLineDrawer::DrawVerticalLine(_DC* dc, const _HWP_PARA* para, const _HWP_PARA_LINE* line,
                                     int32_t right, int32_t top, int type, int page_number, int* err) {
  *err = ERR_OK;
  const int32_t thickness = std::max(1, line->height);
  // `right` is the line's right edge, so the band starts one thickness to its left and reaches far
  // down from top.
  if (!dc->TestClip(right - thickness, top, thickness, 1 << 20)) return;
  const int32_t column = VerticalColumn(line, right, type);
  // Under its text, each run's character border and background, across the whole line.
  for (const _HWP_P_L_ITEM* it = line->FirstItem(); it && !*err; it = it->Next())
    if (const HwpBorderFill* border = CharBorderOf(it))
      HwpDrawBorder(dc, viewer_, border, right - thickness, top + it->x, thickness, it->width, true, true,
                    err);
  for (const _HWP_P_L_ITEM* it = line->FirstItem(); it && !*err; it = it->Next()) {
    const int kind = it->Type();
    if (kind == kLineItemString) {
      DrawVerticalText(dc, para, static_cast<const _HWP_P_L_ITEM_STR*>(it), line, right, top, type, err);
    } else if (kind == kLineItemTab) {
      const auto* tab = static_cast<const _HWP_P_L_ITEM_TAB*>(it);
      if (tab->fill == 0 || tab->width <= 0) continue;
      const HwpCharShape* cs = info_ ? info_->CharShapeAt(tab->tab ? tab->tab->CharShape() : -1) : nullptr;
      const int32_t size = HwpMeasure::MetricOf(cs).size;
      // In the centred type the leader runs down the middle of the line. In the other, size 1000
      // and baseline 1300 put it 850 left of the right edge.
      const int32_t x =
          type == CHAR_WIDTH_HWP_VERT ? right - line->height / 2 : right + size * 450 / 1000 - line->baseline;
      HwpLine leader;
      leader.kind = tab->fill;
      leader.width = static_cast<uint8_t>(HwpLineWeight(tab->fill));
      leader.colour = cs ? cs->text_colour : 0;
      HwpDrawLine(dc, x, top + it->x, x, top + it->x + it->width, leader, err);
    } else if (kind == kLineItemDutmal) {
      // The column goes in as the position across the line and top as the start along it.
      DrawDutmal(dc, static_cast<const _HWP_P_L_ITEM_DUTMAL*>(it), column, top, type, true, err);
    } else if (kind == kLineItemCompose) {
      DrawVerticalCompose(dc, static_cast<const _HWP_P_L_ITEM_COMPOSE*>(it), column, top, type, err);
    } else if (kind == kLineItemAutoNumber) {
      const auto* number = static_cast<const _HWP_P_L_ITEM_AUTO_NUMBER*>(it);
      uint16_t units[kChunk];
      const int n = NumberUnits(number, page_number, units, kChunk);
      DrawVerticalUnits(dc, units, n, column, static_cast<float>(top + it->x), number->shape, type, 0, err);
    }
    // Text items are left out because DrawVerticalText has already decorated them; a second pass
    // would draw their rules twice.
    if (!*err && kind != kLineItemString && it->width > 0)
      if (const HwpCharShape* cs = ItemShape(it))
        DecorateVertical(dc, cs, line, right, top + it->x, it->width, type, err);
  }
  // Here the span runs down the page from top. No dc is passed, so the characters of an item count
  // as equally long.
  int32_t from = 0, to = 0;
  if (!*err && mark_.para == para && MarkedSpan(para, line, top, &from, &to))
    viewer_->Draw_FindBlock(dc, right - thickness, from, right, to, err);
}

}  // namespace zq
