// The layout of one paragraph, as `HwpLayoutParagraph` runs it: gathering what the paragraph
// holds into a row of atoms (characters, tabs, numbers, objects; para_align.cpp), then breaking
// the row into lines, making their items, aligning them and giving them their heights
// (para_lines.cpp). Internal to layout.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/limits.h"
#include "base/numbers/saturate.h"
#include "framework/wrap/wrap_rects.h"
#include "hwp/layout/lines.h"
#include "hwp/layout/para_align.h"

namespace zq {

class HwpParaAligner {
  /// Tables nested deeper than this are shown as empty boxes; the reader caps nesting anyway.
  static constexpr int kMaxTableDepth = limits::kHwpListDepth;
  /// Width measured for a page number made at drawing time.
  static constexpr int kPageNumberDigits = 2;

  enum AtomKind : uint8_t {
    kAtomChar,
    kAtomTab,
    kAtomObject,
    kAtomBlock,
    kAtomNumber,
    kAtomDutmal,
    kAtomCompose
  };
  /// Number kinds of automatic numbers.
  enum { kNumberPage = 0, kNumberFootnote = 1, kNumberEndnote = 2 };
  /// The automatic-number property that writes it as a superscript.
  static constexpr uint32_t kNumberRaised = 1u << 12;

  /// One thing a line holds: a character, a tab, an object or an automatic number.
  struct Atom {
    AtomKind kind = kAtomChar;
    uint8_t cls = kClassOther;
    int32_t pos = 0;  // text index
    int32_t len = 1;
    float width = 0;
    const _HWP_CHAR* item = nullptr;  // the run, or the control
    int32_t height = 0, ascent = 0;   // metric of the run or object
    // Tabs: the stop found when the line was filled, its alignment and fill.
    int32_t tab_stop = 0;
    uint8_t tab_kind = 0, tab_fill = 0;
    // Note marks: the notes of its kind before it in the paragraph.
    int32_t ahead = 0;
  };

  static uint8_t ClassOf(uint16_t ch) {
    if (ch >= 127) return kClassOther;
    if (ch == 10) return kClassFeed;
    if (ch == 13 || ch == 32) return kClassSpace;
    if (ch < 32) return kClassNone;
    return ch == '-' ? kClassOther : kClassWord;
  }

  static int32_t TextLength(const _HWP_PARA* para) { return para->Text() ? para->Text()->Length() : 0; }

 public:
  /// Lays out the text from position `from` on; what comes before it stands elsewhere.
  HwpParaAligner(HwpLayoutContext& ctx, _HWP_PARA* para, int32_t width, int depth, int32_t from = 0)
      : ctx_(ctx), para_(para), width_(width), depth_(depth), from_(from) {
    const int32_t id = para->ParaShapeId(*ctx.info);
    shape_ = ctx.info->ParaShapeAt(id);
  }

  void Run(int* err);
  /// Makes the paragraph's head alone, in a layout for no width that the first real layout
  /// replaces, keeping the head; nothing when the paragraph is laid out already.
  void RunHead(int* err);

 private:
  // ---- Gathering what the paragraph holds -------------------------------------------------

  /// The head is made on the first layout and kept through later ones.
  void MakeHead(int* err);

  void Collect(int* err);

  void Metric(int32_t shape, Atom* a, int* err) {
    ctx_.measure->SetWidthType(ctx_.width_type);  // a table laid out on the way may have changed it
    const HwpFontMetric m = ctx_.measure->Select(shape, err);
    a->height = m.size;
    a->ascent = m.ascent;
  }

  void AddRun(const _HWP_CHAR* run, const _STRING* text, int32_t length, int* err);

  void AddTab(const _HWP_CHAR* tab, int* err);

  void AddNumber(const _HWP_CHAR* control, int* err);

  /// The width of a control's text in the selected shape, at `percent` of its size.
  float TextWidth(const _STRING* text, int percent) {
    float w = 0;
    for (int i = 0; text && i < text->Length(); ++i)
      w += ctx_.measure->Advance(static_cast<uint16_t>(text->GetAt(i)));
    return w * static_cast<float>(percent) / 100.0f;
  }

  /// Ruby text stands above (position 0) or below its main text; composed characters take the
  /// width of one character.
  void AddDutmal(const _HWP_SPCH_DUTMAL* control, bool compose, int* err);

  /// The text of an automatic number made at layout (room for `HwpHead::kMaxText`): a note's own
  /// number as the note is laid out, a picture, table or equation number, or the mark of a note
  /// that follows `ahead` notes of its kind in the paragraph. 0 for page numbers, made as they are
  /// drawn.
  int NumberText(const _HWP_CHAR* control, int ahead, uint16_t* out, bool* raised) const;

  void AddObject(const _HWP_SPCH_OBJECT* object, int* err);

  // ---- Lines ---------------------------------------------------------------------------------

  /// An object closer than this to a column edge leaves no text between itself and that edge.
  static constexpr int32_t kEdgeGap = 146;

  /// Where a line's text starts: after the indents and the head.
  int32_t LineStart(bool first) const { return HeadStart(first) + head_width_; }
  int32_t HeadStart(bool first) const {
    if (first) return left_ + std::max(0, indent_);
    return left_ + std::max(0, -indent_);
  }

  /// The first stop of the paragraph's tab set beyond `x`, else the default grid's first at or
  /// after it.
  int32_t NextTab(int32_t x, uint8_t* kind, uint8_t* fill) const;

  /// The width of what follows a tab up to the next tab or the end of the line's material.
  float FollowingWidth(int from) const;
  /// Whether a digit stands among the characters from atom `from` to the next tab or line end.
  bool DigitFollows(int from) const;

  void BreakLines(int* err);

  /// Narrows the line that starts with atom `i` to the room beside the objects on the page: an
  /// object near a column edge moves that edge, one between them leaves a span the line jumps
  /// (`blocks_`). False when no span is wide enough and the line moves below them instead.
  bool Around(int i, int32_t* start_x, int32_t* limit, int* err);

  /// A line of its own for the block object of atom `a`, down by its offset from the paragraph
  /// when it is placed from there. With `beside_end` the paragraph's end mark, alone after the
  /// object, shares the line: the empty line stands beside the object and the paragraph ends
  /// below it.
  void BlockLine(const Atom& a, bool beside_end, int* err);

  /// Where a block object stands across the column: by its horizontal alignment and offset.
  int32_t BlockX(const HwpObjectPlacement& place, int32_t w) const;

  void MakeLine(int from, int to, int32_t start_x, int32_t limit, bool last, int* err);

  /// A dingbat negative circled digit is a filled circle with its digit inside.
  static void Enclose(_HWP_P_L_ITEM_COMPOSE* item);

  Ref<_HWP_P_L_ITEM> HeadItem(int* err) {
    Ref<_HWP_P_L_ITEM_AUTO_NUMBER> item = Make<_HWP_P_L_ITEM_AUTO_NUMBER>(para_->app(), err);
    if (*err) return nullptr;
    const HwpHead& head = layout_->head;
    item->shape = head.shape;
    item->text_length = std::min<int>(head.length, HwpHead::kMaxText);
    std::copy(head.text, head.text + item->text_length, item->text);
    item->x = HeadStart(true) + head.shift;
    item->width = head.width - head.shift;
    return item;
  }

  Ref<_HWP_P_L_ITEM> MakeItem(const Atom& a, int32_t x, int* err) {
    Ref<_HWP_P_L_ITEM> out;
    if (a.kind == kAtomTab) {
      Ref<_HWP_P_L_ITEM_TAB> tab = Make<_HWP_P_L_ITEM_TAB>(para_->app(), err);
      if (*err) return nullptr;
      tab->tab = a.item;
      tab->kind = a.tab_kind;
      tab->fill = a.tab_fill;
      tab->stop = a.tab_stop;
      out = std::move(tab);
    } else if (a.kind == kAtomDutmal) {
      Ref<_HWP_P_L_ITEM_DUTMAL> dutmal = Make<_HWP_P_L_ITEM_DUTMAL>(para_->app(), err);
      if (*err) return nullptr;
      dutmal->control = static_cast<const _HWP_SPCH_DUTMAL*>(a.item);
      out = std::move(dutmal);
    } else if (a.kind == kAtomCompose) {
      Ref<_HWP_P_L_ITEM_COMPOSE> compose = Make<_HWP_P_L_ITEM_COMPOSE>(para_->app(), err);
      if (*err) return nullptr;
      compose->control = static_cast<const _HWP_SPCH_DUTMAL*>(a.item);
      Enclose(compose.get());
      out = std::move(compose);
    } else if (a.kind == kAtomNumber) {
      Ref<_HWP_P_L_ITEM_AUTO_NUMBER> number = Make<_HWP_P_L_ITEM_AUTO_NUMBER>(para_->app(), err);
      if (*err) return nullptr;
      number->control = a.item;
      number->shape = a.item->CharShape();
      number->text_length = NumberText(a.item, a.ahead, number->text, &number->raised);
      out = std::move(number);
    } else {
      const auto* object = static_cast<const _HWP_SPCH_OBJECT*>(a.item);
      Ref<_HWP_P_L_ITEM_OBJ> item;
      if (object->Type() == static_cast<int>(kCtrlTable))
        item = Make<_HWP_P_L_ITEM_TBL>(para_->app(), err);
      else
        item = Make<_HWP_P_L_ITEM_DRAWING>(para_->app(), err);
      if (*err) return nullptr;
      item->object = object;
      item->height = a.height;
      out = std::move(item);
    }
    out->begin = a.pos;
    out->end = a.pos + a.len;
    out->x = x;
    out->width = static_cast<int32_t>(a.width);
    return out;
  }

  /// Moves or stretches the items from `begin` on, which start at `start_x`, by the paragraph's
  /// alignment; trailing spaces are left out.
  void Align(_HWP_PARA_LINE* line, _HWP_P_L_ITEM* begin, int32_t start_x, int32_t limit, bool last);

  /// Moves the running y down by `by`. Objects and spacing come from the file, so the sum
  /// saturates rather than wrap.
  void Advance(int64_t by) { y_ = ClampToInt(y_ + by); }
  /// The top of the next line within the paragraph, below its spacing above.
  int32_t LineTop() const { return ClampToInt(int64_t{layout_->above} + y_); }

  HwpLayoutContext& ctx_;
  _HWP_PARA* para_;
  int32_t width_;
  int depth_;
  int32_t from_ = 0;
  const HwpParaShape* shape_ = nullptr;
  _HWP_PARA_LAYOUT* layout_ = nullptr;
  int32_t left_ = 0, right_ = 0, indent_ = 0;
  int32_t head_width_ = 0;
  int notes_before_[2] = {0, 0};  // footnotes and endnotes met so far in the paragraph
  int32_t y_ = 0;
  Array<Atom> atoms_;
  Owned<_Wrap_LRect_Array> bands_;
  /// An object inside the current line, and where the line's text goes on after it.
  struct Block {
    int32_t left = 0, right = 0;
  };
  struct Jump {
    int atom = 0;  // the first atom past the object
    int32_t x = 0;
  };
  Array<Block> blocks_;
  Array<Jump> jumps_;
  Array<float> widths_;
  Array<uint16_t> units_;
};

}  // namespace zq
