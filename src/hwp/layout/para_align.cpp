#include "hwp/layout/para_align.h"

#include <algorithm>

#include "base/limits.h"
#include "hwp/layout/table_align.h"
#include "hwp/layout/units.h"
#include "hwp/model/table.h"

namespace zq {

namespace {

/// Tables nested deeper than this are shown as empty boxes; the reader caps nesting anyway.
constexpr int kMaxTableDepth = limits::kHwpListDepth;
/// Width measured for a page number made at drawing time.
constexpr int kPageNumberDigits = 2;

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
};

uint8_t ClassOf(uint16_t ch) {
  if (ch >= 127) return kClassOther;
  if (ch == 10) return kClassFeed;
  if (ch == 13 || ch == 32) return kClassSpace;
  if (ch < 32) return kClassNone;
  return ch == '-' ? kClassOther : kClassWord;
}

int32_t TextLength(const _HWP_PARA* para) { return para->Text() ? para->Text()->Length() : 0; }

class ParaAligner {
 public:
  /// Lays out the text from position `from` on; what comes before it stands elsewhere.
  ParaAligner(HwpLayoutContext& ctx, _HWP_PARA* para, int32_t width, int depth, int32_t from = 0)
      : ctx_(ctx), para_(para), width_(width), depth_(depth), from_(from) {
    const int32_t id = para->ParaShapeId(*ctx.info);
    shape_ = ctx.info->ParaShapeAt(id);
  }

  void Run(int* err) {
    atoms_.SetApp(para_->app());
    Ref<_HWP_PARA_LAYOUT> layout = _HWP_PARA_LAYOUT::New(para_->app(), err);
    if (*err) return;
    layout_ = layout.get();
    layout_->width = width_;
    layout_->from = from_;
    if (shape_) {
      left_ = HUnitToViewunit(shape_->left);
      right_ = HUnitToViewunit(shape_->right);
      indent_ = HUnitToViewunit(shape_->indent);
      layout_->above = from_ > 0 ? 0 : std::max(0, HUnitToViewunit(shape_->above));
      layout_->below = std::max(0, HUnitToViewunit(shape_->below));
    }
    MakeHead(err);
    if (*err) return;
    Collect(err);
    if (*err) return;
    BreakLines(err);
    if (*err) return;
    layout_->height = layout_->above + y_ + layout_->below;
    para_->height = layout_->height;
    para_->laid_out = std::move(layout);
  }

 private:
  // ---- Gathering what the paragraph holds -------------------------------------------------

  /// The head is made on the first layout and kept through later ones.
  void MakeHead(int* err) {
    if (const _HWP_PARA_LAYOUT* old = _HWP_PARA_LAYOUT::Of(para_)) {
      layout_->head = old->head;
      layout_->has_head = old->has_head;
    } else if (shape_ && shape_->HeadKind() != 0) {
      const int32_t text_shape = para_->FirstChar() ? para_->FirstChar()->CharShape() : -1;
      layout_->has_head = HwpMakeHead(*ctx_.info, *shape_, ctx_.outline, text_shape, ctx_.counters,
                                      ctx_.measure, &layout_->head, err);
    }
    head_width_ = layout_->has_head ? layout_->head.width : 0;
  }

  void Collect(int* err) {
    const _STRING* text = para_->Text();
    const int32_t length = TextLength(para_);
    for (const _HWP_CHAR* c = para_->FirstChar(); c && !*err; c = c->Next()) {
      ++ctx_.work;
      const int type = c->Type();
      if (type == kItemString) {
        AddRun(c, text, length, err);
      } else if (type == kItemTab) {
        AddTab(c, err);
      } else if (type == static_cast<int>(kCtrlTable) || type == static_cast<int>(kCtrlDrawing)) {
        AddObject(static_cast<const _HWP_SPCH_OBJECT*>(c), err);
      } else if (type == static_cast<int>(kCtrlHeader) || type == static_cast<int>(kCtrlFooter)) {
        if (ctx_.sink)
          ctx_.sink->AssignHeaderFooter(
              const_cast<_HWP_SPCH_LISTED*>(static_cast<const _HWP_SPCH_LISTED*>(c)));
      } else if (type == static_cast<int>(kCtrlPageNumberPos)) {
        if (ctx_.sink)
          ctx_.sink->AssignPageNumberPos(
              const_cast<_HWP_SPCH_NUMBER*>(static_cast<const _HWP_SPCH_NUMBER*>(c)));
      } else if (type == static_cast<int>(kCtrlAutoNumber) || type == kItemFootnote) {
        AddNumber(c, err);
      } else if (type == static_cast<int>(kCtrlRuby) || type == static_cast<int>(kCtrlCompose)) {
        AddDutmal(static_cast<const _HWP_SPCH_DUTMAL*>(c), type == static_cast<int>(kCtrlCompose), err);
      }
    }
    // A paragraph without text still has the height of its end mark.
    if (atoms_.Empty()) {
      Atom end;
      end.cls = kClassSpace;
      end.pos = 0;
      end.len = 0;
      Metric(para_->FirstChar() ? para_->FirstChar()->CharShape() : -1, &end, err);
      atoms_.Add(end, err);
    }
  }

  void Metric(int32_t shape, Atom* a, int* err) {
    const HwpFontMetric m = ctx_.measure->Select(shape, err);
    a->height = m.size;
    a->ascent = m.ascent;
  }

  void AddRun(const _HWP_CHAR* run, const _STRING* text, int32_t length, int* err) {
    const int32_t start = std::min(run->Start(), length);
    const int32_t end = std::min(run->End(), length);
    if (end <= start || !text) return;
    Atom base;
    base.item = run;
    Metric(run->CharShape(), &base, err);
    if (*err) return;
    atoms_.Reserve(atoms_.Size() + (end - start), err);
    widths_.SetApp(para_->app());
    widths_.Resize(end - start, err);
    if (*err) return;
    units_.SetApp(para_->app());
    units_.Resize(end - start, err);
    if (*err) return;
    for (int32_t i = start; i < end; ++i)
      units_[i - start] = HwpVisibleChar(static_cast<uint16_t>(text->GetAt(i)));
    ctx_.measure->Advances(units_.Data(), 0, end - start, widths_.Data());
    ctx_.work += end - start;
    for (int32_t i = start; i < end && !*err; ++i) {
      const uint16_t ch = units_[i - start];
      Atom a = base;
      a.pos = i;
      a.cls = ClassOf(ch);
      if (a.cls == kClassNone) continue;
      a.width = ch == 13 || ch == 10 ? 0 : widths_[i - start];
      atoms_.Add(a, err);
    }
  }

  void AddTab(const _HWP_CHAR* tab, int* err) {
    Atom a;
    a.kind = kAtomTab;
    a.cls = kClassSpace;
    a.pos = tab->Start();
    a.len = tab->Length();
    a.item = tab;
    Metric(tab->CharShape(), &a, err);
    if (!*err) atoms_.Add(a, err);
  }

  void AddNumber(const _HWP_CHAR* control, int* err) {
    Atom a;
    a.kind = kAtomNumber;
    a.pos = control->Start();
    a.len = control->Length();
    a.item = control;
    Metric(control->CharShape(), &a, err);
    if (*err) return;
    a.width = ctx_.measure->Advance('0') * kPageNumberDigits;
    a.cls = kClassWord;
    atoms_.Add(a, err);
  }

  /// The width of a control's text in the selected shape, at `percent` of its size.
  float TextWidth(const _STRING* text, int percent) {
    float w = 0;
    for (int i = 0; text && i < text->Length(); ++i)
      w += ctx_.measure->Advance(static_cast<uint16_t>(text->GetAt(i)));
    return w * static_cast<float>(percent) / 100.0f;
  }

  /// Ruby text stands above (position 0) or below its main text; composed characters take the
  /// width of one character.
  void AddDutmal(const _HWP_SPCH_DUTMAL* control, bool compose, int* err) {
    Atom a;
    a.kind = compose ? kAtomCompose : kAtomDutmal;
    a.cls = kClassOther;
    a.pos = control->Start();
    a.len = control->Length();
    a.item = control;
    Metric(control->CharShape(), &a, err);
    if (*err) return;
    if (compose) {
      a.width = static_cast<float>(a.height);
    } else {
      const int ratio = control->ratio ? static_cast<int>(control->ratio) : 50;
      a.width = std::max(TextWidth(control->text.get(), 100), TextWidth(control->ruby.get(), ratio));
      const int32_t ruby = a.height * ratio / 100;
      a.height += ruby;
      if (control->position == 0) a.ascent += ruby;
    }
    atoms_.Add(a, err);
  }

  /// The text of a note's own number, made as the note is laid out.
  void NoteNumberText(const _HWP_CHAR* control, _HWP_P_L_ITEM_AUTO_NUMBER* item) {
    if (control->Type() != static_cast<int>(kCtrlAutoNumber) || ctx_.note_number <= 0) return;
    const int kind = static_cast<const _HWP_SPCH_NUMBER*>(control)->NumberKind();
    if (kind != kNumberFootnote && kind != kNumberEndnote) return;
    item->text_length = HwpDecimal(ctx_.note_number, item->text);
    if (ctx_.note_suffix) item->text[item->text_length++] = ctx_.note_suffix;
  }

  void AddObject(const _HWP_SPCH_OBJECT* object, int* err) {
    const HwpObjectBox box = HwpObjectBoxOf(object->place);
    Atom a;
    a.pos = object->Start();
    a.len = object->Length();
    a.item = object;
    a.height = box.height;
    a.width = static_cast<float>(box.width);
    if (object->Type() == static_cast<int>(kCtrlTable)) {
      auto* table = const_cast<_HWP_TABLE*>(static_cast<const _HWP_TABLE*>(object));
      if (depth_ < kMaxTableDepth) {
        const _HWP_TABLE_LAYOUT* laid = HwpLayoutTable(ctx_, table, depth_ + 1, err);
        if (*err) return;
        if (laid) {
          a.height = laid->height;
          a.width = static_cast<float>(laid->width);
        }
      }
    }
    if (HwpIsInline(object->place)) {
      a.kind = kAtomObject;
      a.cls = kClassOther;
      a.width += static_cast<float>(box.margin_left + box.margin_right);
      a.ascent = HwpObjectAscent(a.height);
    } else {
      // Floating objects take no room; the others stand on lines of their own.
      a.kind = HwpIsFloating(object->place, object->Id()) ? kAtomObject : kAtomBlock;
      a.cls = kClassNone;
      if (a.kind == kAtomObject) {
        a.width = 0;
        a.height = 0;
      }
    }
    atoms_.Add(a, err);
  }

  // ---- Lines ---------------------------------------------------------------------------------

  /// Where a line's text starts: after the indents and the head.
  int32_t LineStart(bool first) const { return HeadStart(first) + head_width_; }
  int32_t HeadStart(bool first) const {
    if (first) return left_ + std::max(0, indent_);
    return left_ + std::max(0, -indent_);
  }

  int32_t NextTab(int32_t x, uint8_t* kind, uint8_t* fill) const {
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
    const int32_t step = std::max<int32_t>(1, ctx_.default_tab);
    const int32_t from = std::max<int32_t>(x, 0);
    return (from / step + 1) * step;
  }

  /// The width of what follows a tab up to the next tab or the end of the line's material.
  float FollowingWidth(int from) const {
    float w = 0;
    for (int k = from; k < atoms_.Size(); ++k) {
      const Atom& a = atoms_[k];
      if (a.kind == kAtomTab || a.kind == kAtomBlock || a.cls == kClassFeed) break;
      if (a.pos >= 0 && a.cls != kClassSpace) w += a.width;
      if (a.cls == kClassSpace && a.kind == kAtomChar && k + 1 < atoms_.Size()) w += a.width;
    }
    return w;
  }

  void BreakLines(int* err) {
    int i = 0;
    while (from_ > 0 && i + 1 < atoms_.Size() && atoms_[i].pos < from_) ++i;
    bool first = from_ == 0;
    while (i < atoms_.Size() && !*err) {
      if (atoms_[i].kind == kAtomBlock) {
        BlockLine(atoms_[i], err);
        ++i;
        first = false;
        continue;
      }
      int32_t start_x = LineStart(first);
      int32_t limit = width_ - right_;
      if (!Around(i, &start_x, &limit, err)) continue;  // the line moved below an object
      float x = static_cast<float>(start_x);
      int j = i, last_break = -1;
      bool feed = false;
      while (j < atoms_.Size()) {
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
          const int32_t stop = NextTab(static_cast<int32_t>(x), &kind, &fill);
          float room = static_cast<float>(stop) - x;
          if (kind == _HWP_P_L_ITEM_TAB::kRight || kind == _HWP_P_L_ITEM_TAB::kDecimal)
            room -= FollowingWidth(j + 1);
          else if (kind == _HWP_P_L_ITEM_TAB::kCentre)
            room -= FollowingWidth(j + 1) / 2;
          w = std::max(0.0f, room);
          a.width = w;
          a.tab_stop = stop;
          a.tab_kind = kind;
          a.tab_fill = fill;
        }
        const bool breaks_before = a.cls != kClassSpace && j > i;
        if (breaks_before && x + w > static_cast<float>(limit)) {
          if (a.cls == kClassWord && last_break > i) j = last_break;
          break;
        }
        if (a.cls == kClassOther && j > i && atoms_[j - 1].cls != kClassSpace) last_break = j;
        x += w;
        ++j;
        if (a.cls == kClassSpace || a.cls == kClassOther || a.kind != kAtomChar) last_break = j;
      }
      if (j == i) j = i + 1;  // every line takes something
      MakeLine(i, j, start_x, limit, feed || j >= atoms_.Size() || atoms_[j].kind == kAtomBlock, err);
      first = false;
      i = j;
    }
  }

  /// Narrows the line that starts with atom `i` to the widest free span beside the objects on
  /// the page; false when no span is wide enough and the line moves below them instead.
  bool Around(int i, int32_t* start_x, int32_t* limit, int* err) {
    // Only the body's own paragraphs flow around objects; cells, notes, headers and text boxes
    // (no sink, or inside a table) keep their frame.
    if (!ctx_.wraps || ctx_.wraps->Count() == 0 || !ctx_.sink || depth_ > 0) return true;
    if (!bands_) {
      bands_ = _Wrap_LRect_Array::New(para_->app(), err);
      if (*err) return true;
    }
    const Atom& a = atoms_[i];
    const int32_t height = std::max(1, HwpLineHeight(shape_, a.height, a.height, ctx_.line_grid));
    const int32_t top = ctx_.wrap_y + layout_->above + y_;
    ctx_.wraps->LineArray(top, height, bands_.get(), err);
    if (*err) return true;
    int32_t depth = 0;
    for (int k = 0; k < bands_->Count(); ++k) {
      const WrapInterval& band = bands_->At(k);
      const int32_t l = band.left - ctx_.wrap_x, r = band.right - ctx_.wrap_x;
      if (r <= *start_x || l >= *limit) continue;
      depth = std::max(depth, band.depth);
      if (l - *start_x >= *limit - r)
        *limit = std::min(*limit, l);
      else
        *start_x = std::max(*start_x, r);
      layout_->wrapped = true;
    }
    // Room for a few characters at least, else the line goes below the objects.
    if (*limit - *start_x >= 2 * std::max(1, a.height) || depth <= 0) return true;
    y_ += depth;
    return false;
  }

  void BlockLine(const Atom& a, int* err) {
    Ref<_HWP_PARA_LINE> line = _HWP_PARA_LINE::New(para_->app(), a.pos, a.pos + a.len, err);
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
    item->y = box.margin_top;
    item->x = BlockX(object->place, item->width);
    line->height = box.margin_top + a.height + box.margin_bottom;
    line->char_height = a.height;
    line->baseline = line->height;
    line->y = layout_->above + y_;
    line->AddItem(std::move(item));
    y_ += line->height;
    layout_->AddLine(std::move(line));
  }

  /// Where a block object stands across the column: by its horizontal alignment and offset.
  int32_t BlockX(const HwpObjectPlacement& place, int32_t w) const {
    const int32_t offset = HwpToDoc(place.x);
    const int align = static_cast<int>((place.properties >> 10) & 7);
    const int32_t room = width_ - w;
    switch (align) {
      case 1:
        return room / 2 + offset;
      case 2:
        return room - offset;
      default:
        return offset;
    }
  }

  void MakeLine(int from, int to, int32_t start_x, int32_t limit, bool last, int* err) {
    const int32_t start = atoms_[from].pos;
    const int32_t end = atoms_[to - 1].pos + atoms_[to - 1].len;
    Ref<_HWP_PARA_LINE> line = _HWP_PARA_LINE::New(para_->app(), start, end, err);
    if (*err) return;
    int32_t ascent = 0, descent = 0, size = 0;
    float x = static_cast<float>(start_x);
    _HWP_P_L_ITEM_STR* text = nullptr;
    if (from == 0 && from_ == 0 && layout_->has_head) {
      line->AddItem(HeadItem(err));
      if (*err) return;
      Atom head;
      Metric(layout_->head.shape, &head, err);
      ascent = HwpLineBaseLine(shape_, head.ascent, head.height);
      descent = head.height - ascent;
      size = head.height;
    }
    for (int k = from; k < to && !*err; ++k) {
      const Atom& a = atoms_[k];
      // Characters take the shape's baseline rule; objects stand on the baseline as they are.
      const int32_t up = a.kind == kAtomChar ? HwpLineBaseLine(shape_, a.ascent, a.height) : a.ascent;
      ascent = std::max(ascent, up);
      descent = std::max(descent, a.height - up);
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
      x += a.width;
    }
    if (*err) return;
    if (size == 0) size = ascent + descent;
    const int32_t text_height = ascent + descent;
    line->char_height = size;
    line->baseline = ascent;
    line->height = std::max<int32_t>(1, HwpLineHeight(shape_, text_height, size, ctx_.line_grid));
    line->spacing = std::max(0, line->height - text_height);
    Align(line.get(), start_x, limit, last);
    line->y = layout_->above + y_;
    y_ += line->height;
    layout_->AddLine(std::move(line));
  }

  /// A dingbat negative circled digit is a filled circle with its digit inside.
  static void Enclose(_HWP_P_L_ITEM_COMPOSE* item) {
    const _STRING* text = item->control->text.get();
    if (!text || text->Length() != 1) return;
    const int ch = text->GetAt(0);
    if (ch < 0x2776 || ch > 0x277E) return;
    item->frame = 0x25CF;
    item->digits[0] = static_cast<uint16_t>('1' + (ch - 0x2776));
    item->digit_count = 1;
  }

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
      NoteNumberText(a.item, number.get());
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

  /// Moves or stretches the items by the paragraph's alignment; trailing spaces are left out.
  void Align(_HWP_PARA_LINE* line, int32_t start_x, int32_t limit, bool last) {
    _HWP_P_L_ITEM* last_tab = nullptr;
    _HWP_P_L_ITEM* last_visible = nullptr;
    for (_HWP_P_L_ITEM* it = line->FirstItem(); it; it = it->Next()) {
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
      for (_HWP_P_L_ITEM* it = line->FirstItem(); it; it = it->Next()) it->x += shift;
      return;
    }
    if (align != kAlignJustify && align != kAlignDistribute) return;
    if (align == kAlignJustify && last) return;
    // Only what follows the line's last tab stretches.
    _HWP_P_L_ITEM* from = last_tab ? last_tab->Next() : line->FirstItem();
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
      for (_HWP_P_L_ITEM* it = from; it && it != last_visible->Next(); it = it->Next()) {
        it->x += moved;
        if (it->Type() != kLineItemString) continue;
        const int32_t before = it->width;
        static_cast<_HWP_P_L_ITEM_STR*>(it)->AddDistributed(step);
        moved += it->width - before;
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

  HwpLayoutContext& ctx_;
  _HWP_PARA* para_;
  int32_t width_;
  int depth_;
  int32_t from_ = 0;
  const HwpParaShape* shape_ = nullptr;
  _HWP_PARA_LAYOUT* layout_ = nullptr;
  int32_t left_ = 0, right_ = 0, indent_ = 0;
  int32_t head_width_ = 0;
  int32_t y_ = 0;
  Array<Atom> atoms_;
  Owned<_Wrap_LRect_Array> bands_;
  Array<float> widths_;
  Array<uint16_t> units_;
};

}  // namespace

uint16_t HwpVisibleChar(uint16_t ch) {
  switch (ch) {
    case 24:
      return '-';
    case 30:
    case 31:
      return ' ';
    default:
      return ch;
  }
}

int HwpDecimal(int number, uint16_t* out) {
  uint16_t digits[12];
  int n = 0;
  uint32_t v = number < 0 ? 0 : static_cast<uint32_t>(number);
  do {
    digits[n++] = static_cast<uint16_t>('0' + v % 10);
    v /= 10;
  } while (v && n < 12);
  for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  return n;
}

HwpObjectBox HwpObjectBoxOf(const HwpObjectPlacement& place) {
  HwpObjectBox box;
  box.width = std::max(0, HwpToDoc(place.width));
  box.height = std::max(0, HwpToDoc(place.height));
  box.margin_left = std::max(0, HwpToDoc(place.margin_left));
  box.margin_right = std::max(0, HwpToDoc(place.margin_right));
  box.margin_top = std::max(0, HwpToDoc(place.margin_top));
  box.margin_bottom = std::max(0, HwpToDoc(place.margin_bottom));
  return box;
}

void HwpLayoutParagraph(HwpLayoutContext& ctx, _HWP_PARA* para, int32_t width, int depth, int* err) {
  *err = ERR_OK;
  if (const _HWP_PARA_LAYOUT* done = _HWP_PARA_LAYOUT::Of(para); done && done->width == width && !done->from)
    return;
  ParaAligner aligner(ctx, para, std::max<int32_t>(1, width), depth);
  aligner.Run(err);
}

int32_t HwpLayoutParaList(HwpLayoutContext& ctx, _HWP_PARA* first, int32_t width, int depth, int* err) {
  int64_t height = 0;
  const _HWP_PARA_LAYOUT* last = nullptr;
  for (_HWP_PARA* p = first; p && !*err; p = p->Next()) {
    HwpLayoutParagraph(ctx, p, width, depth, err);
    if (const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p)) {
      height += laid->height;
      last = laid;
    }
  }
  // The spacing below the list's last line lies outside the list.
  if (last && last->LastLine() && !last->below) height -= last->LastLine()->spacing;
  return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(height, 0), INT32_MAX / 2));
}

void HwpLayoutParagraphFrom(HwpLayoutContext& ctx, _HWP_PARA* para, int32_t width, int32_t from, int* err) {
  *err = ERR_OK;
  ParaAligner aligner(ctx, para, std::max<int32_t>(1, width), 0, from);
  aligner.Run(err);
}

bool HwpIsBlockLine(const _HWP_PARA_LINE* line) {
  const _HWP_P_L_ITEM* item = line->FirstItem();
  if (!item || item->Next()) return false;
  const int type = item->Type();
  if (type != kLineItemTable && type != kLineItemDrawing) return false;
  const auto* object = static_cast<const _HWP_P_L_ITEM_OBJ*>(item)->object;
  return object && !HwpIsInline(object->place) && !HwpIsFloating(object->place, object->Id());
}

}  // namespace zq
