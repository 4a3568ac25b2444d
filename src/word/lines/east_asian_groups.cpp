// East Asian layout groups: two lines in one (a stretch set at half size in two stacked lines,
// optionally bracketed) and horizontal in vertical (a stretch turned across the line). The line
// gets one group item; the group holds the items of its own lines.
#include <algorithm>

#include "word/lines/line_builder.h"

namespace zq {

namespace {

constexpr int kHorizontalInVertical = 1;
constexpr int kLayoutBits = 3;
constexpr int kHalfSize = 500;
constexpr int kFullSize = 1000;
/// The second line's baseline sits this far (in thousandths of its ascent) below the first line.
constexpr int kSecondBaseline = 800;

enum CharResult : int { kTaken = 0, kGroupEnds = 1, kLineFull = 2 };

int BracketKindOf(int code) { return (code >> 8) & 7; }

struct LineSizes {
  int ascent = 0, raw_height = 0, height = 0;
};

/// The tallest measures of the runs behind one line of a group, at the group's text size, without
/// line spacing. In vertical text the ascent is the font's height.
LineSizes SizesOf(const WItemChain& line, int scale, bool vertical) {
  LineSizes out;
  for (const _W_P_L_Item* item = line.First(); item; item = item->Next()) {
    const _W_BASE_CHAR* last = item->EndChar();
    for (const _W_BASE_CHAR* run = item->FirstChar(); run; run = run->Next()) {
      const int height = std::max(run->font_height, 0) * scale / kFullSize;
      const int ascent = std::max(vertical ? run->font_height : run->ascent, 0) * scale / kFullSize;
      out.ascent = std::max(out.ascent, ascent);
      out.raw_height = std::max(out.raw_height, height);
      out.height = std::max(out.height, height);
      if (run == last) break;
    }
  }
  return out;
}

}  // namespace

bool _W_LInfo_Align::InStretch(const _W_BASE_CHAR* run, int code) {
  const _W_CHAR_STYLE* props = run->CharStyle();
  return (run->Type() == kRunText || run->Type() == kRunSpec) && props && props->ufel == code;
}

bool _W_LInfo_Align::HasFELayoutAt(const _W_BASE_CHAR* run, int idx) {
  if (run->Type() != kRunText && run->Type() != kRunSpec) return false;
  const _W_CHAR_STYLE* props = run->CharStyle();
  if (!props || (props->ufel & kLayoutBits) == 0) return false;
  const int ch = run->CharAt(idx);
  // Pictures and drawn objects never go into a group, whatever run holds their code.
  if (ch == kSpecPicture || ch == kSpecDrawing) return false;
  if (run->Type() == kRunSpec) return true;
  const int cls = TextType(ch);
  return cls != kClassTab && cls != kClassLineBreak && cls != kClassColumnBreak && cls != kClassPageBreak;
}

int _W_LInfo_Align::CharFELayout(_W_FELayout_Item* group, WItemChain* chain, int* steps, int* err) {
  *err = ERR_OK;
  _W_BASE_CHAR* run = cur_run_;
  const int ch = run->CharAt(cur_idx_);
  if (run->Type() == kRunSpec && (ch == kSpecPicture || ch == kSpecDrawing)) return kGroupEnds;
  if (run->Type() == kRunSpec || InField()) {
    // Field marks and hidden field text take no room in a group; a value a field makes there
    // joins the group's line at the group's size.
    const WFieldStep step = fields_->Feed(run, cur_idx_, *this, err);
    if (*err) return kGroupEnds;
    if (run->Type() == kRunSpec || !step.visible) {
      layout_item_ = nullptr;
      ++cur_idx_;
      if (step.has_value) AddGroupValue(group, chain, err);
      return *err ? kGroupEnds : kTaken;
    }
  }
  if (run->Type() != kRunText) return kGroupEnds;
  _W_TEXT_CHAR* text = static_cast<_W_TEXT_CHAR*>(run);
  const int cls = TextType(ch);
  if (cls == kClassTab || cls == kClassLineBreak || cls == kClassColumnBreak || cls == kClassPageBreak)
    return kGroupEnds;
  const float width = std::max(text->WidthAt(cur_idx_), 0.0f) * layout_scale_ / kFullSize;
  if (layout_limit_ >= 0 && cls != kClassSpace && layout_pen_x_ + width > layout_limit_) {
    ++*steps;
    return kLineFull;
  }
  const int ascent = std::max(vertical_ ? run->font_height : run->ascent, 0) * layout_scale_ / kFullSize;
  const int height = std::max(run->font_height, 0) * layout_scale_ / kFullSize;
  if (!layout_item_ || cls != layout_class_) {
    layout_class_ = cls;
    Owned<_W_LInfo_Str> item =
        _W_LInfo_Str::New(app(), run, cur_idx_, static_cast<float>(layout_pen_x_), cls, err);
    if (!item) return kGroupEnds;
    layout_item_ = chain->Append(Owned<_W_P_L_Item>(std::move(item)));
  }
  ++cur_idx_;
  layout_pen_x_ = static_cast<int>(layout_pen_x_ + width);
  layout_item_->width += width;
  layout_item_->UpdateEnd(run, cur_idx_);
  group->ascent = std::max(group->ascent, ascent);
  group->raw_height = std::max(group->raw_height, height);
  group->height = std::max(group->height, height);
  return kTaken;
}

void _W_LInfo_Align::AddGroupValue(_W_FELayout_Item* group, WItemChain* chain, int* err) {
  *err = ERR_OK;
  Owned<_W_FIELD_VALUE> value = fields_->TakeValue();
  if (!value) return;
  // Text a group draws as it was laid out: a page number or count keeps the text made now.
  _W_BASE_CHAR* metrics = nullptr;
  Owned<_W_P_L_Item> item = MakeTextValueItem(value.get(), true, &metrics, err);
  if (!item) return;
  const int width = static_cast<int>(item->width) * layout_scale_ / kFullSize;
  item->x = static_cast<float>(layout_pen_x_);
  item->width = static_cast<float>(width);
  item->generated = true;
  chain->Append(std::move(item));
  layout_pen_x_ += width;
  const int ascent =
      std::max(vertical_ ? metrics->font_height : metrics->ascent, 0) * layout_scale_ / kFullSize;
  const int height = std::max(metrics->font_height, 0) * layout_scale_ / kFullSize;
  group->ascent = std::max(group->ascent, ascent);
  group->raw_height = std::max(group->raw_height, height);
  group->height = std::max(group->height, height);
}

bool _W_LInfo_Align::FillFELayout(_W_FELayout_Item* group, WItemChain* chain, int code, int* steps,
                                  int* ended, int* err) {
  *err = ERR_OK;
  *ended = kGroupEnds;
  bool taken = false;
  layout_item_ = nullptr;
  layout_class_ = kClassNone;
  for (;;) {
    const int end = CharEndIndex(cur_run_);
    if (cur_idx_ >= end || !IsShowChar(cur_run_)) {
      if (cur_run_ == cur_para_->LastRun()) {
        cur_idx_ = std::max(cur_idx_, end);
        return taken;
      }
      _W_BASE_CHAR* next = cur_run_->Next();
      if (!next || !InStretch(next, code)) {
        cur_idx_ = std::max(cur_idx_, end);
        return taken;
      }
      cur_run_ = next;
      cur_idx_ = 0;
      layout_item_ = nullptr;
      continue;
    }
    const int result = CharFELayout(group, chain, steps, err);
    if (*err) return taken;
    if (result != kTaken) {
      *ended = result;
      return taken;
    }
    taken = true;
  }
}

void _W_LInfo_Align::Align_FELayout(_W_TEXT_PARA* para, int* steps, int* err) {
  *err = ERR_OK;
  const int code = cur_run_->CharStyle()->ufel;
  // Every run of the stretch must be measured first; text still being read is waited for.
  _W_SOURCE* source = document_ ? document_->Source() : nullptr;
  for (_W_BASE_CHAR* run = cur_run_; run && InStretch(run, code); run = run->Next()) {
    if (run->Type() == kRunText && !run->IsComplateAlign()) {
      if (source && source->IsReadingRun(run)) return Fail(err, ERR_CONTINUE);
      MeasureRun(run, err);
      if (*err) return;
    }
    if (run == para->LastRun()) break;
  }
  const bool turned = (code & kHorizontalInVertical) != 0;
  const bool new_group = code != prev_layout_value_;
  const int kind = turned ? 0 : BracketKindOf(code);
  const bool bracketed = kind >= kBracketRound && kind <= kBracketCurly;
  _W_BASE_CHAR* start_run = cur_run_;
  const int start_idx = cur_idx_;
  float bracket = 0;
  if (bracketed) {
    bracket = CharWidth(cur_run_->CharStyle(), _W_FELayout_Warichu::BracketChar(kind), err);
    if (*err) return;
  }
  // Three tries at most: on this line, on a fresh line, and with no limit at all, so that a
  // group always takes at least one character.
  Ref<_W_FELayout_Item> group;
  _W_FELayout_Warichu* two = nullptr;
  int ended = kGroupEnds;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt == 1 && IsLineFirstChar()) continue;
    if (attempt == 1) {
      cur_item_ = nullptr;
      Check_LineEnd(para, false, err);
      if (*err) return;
    }
    cur_item_ = nullptr;
    cur_class_ = kClassNone;
    layout_pen_x_ = 0;
    layout_scale_ = turned ? kFullSize : kHalfSize;
    layout_limit_ = -1;
    if (turned) {
      group = _W_FELayout_Item::New(app(), err);
      if (!group) return;
    } else {
      Ref<_W_FELayout_Warichu> w = _W_FELayout_Warichu::New(app(), kind, err);
      if (!w) return;
      two = w.get();
      group = std::move(w);
      if (attempt < 2) layout_limit_ = static_cast<int>(right_limit_ - pen_x_ - (new_group ? bracket : 0));
    }
    if (measure_) measure_->fe_layout_mode = true;
    ended = kGroupEnds;
    bool taken = FillFELayout(group.get(), &group->first, code, steps, &ended, err);
    if (!*err && two && ended == kLineFull && taken) {
      layout_pen_x_ = 0;
      FillFELayout(group.get(), &two->second, code, steps, &ended, err);
    }
    if (measure_) measure_->fe_layout_mode = false;
    if (*err) return;
    if (taken || cur_run_ != start_run || cur_idx_ != start_idx) break;
  }
  prev_layout_value_ = code;
  Owned<_W_LInfo_FELayout> item = _W_LInfo_FELayout::New(app(), start_run, start_idx, pen_x_, code, err);
  if (!item) return;
  item->end_run = cur_run_;
  item->end_idx = cur_idx_;
  if (turned) {
    item->raw_height = std::max(start_run->font_height, 0);
    item->width = static_cast<float>(group->height);
    item->height = group->Width();
    item->ascent = item->height / 2;
  } else {
    two->open_bracket = new_group ? 1 : 0;
    // A group cut by the line's end continues, without brackets between, on the next line.
    two->close_bracket = ended == kLineFull ? 0 : 1;
    two->SplitTwoLine();
    two->AlignTwoLine();
    // Each line is as tall as its own text: after a split, the sizes on either side of the cut
    // belong to their own line.
    const LineSizes upper = SizesOf(two->first, layout_scale_, vertical_);
    const LineSizes lower = SizesOf(two->second, layout_scale_, vertical_);
    two->ascent1 = upper.ascent;
    two->raw_height1 = upper.raw_height;
    two->height1 = upper.height;
    two->ascent2 = lower.ascent;
    two->raw_height2 = lower.raw_height;
    two->height2 = lower.height;
    if (!two->second.Empty()) {
      two->height = two->height1 + two->height2;
      two->ascent = two->height1 + two->ascent2 * kSecondBaseline / 1000;
    } else {
      two->height = two->height1;
      two->ascent = two->ascent1;
    }
    if (bracketed) two->bracket_width = static_cast<int>(bracket);
    item->raw_height = 0;
    item->width = static_cast<float>(two->Width());
    int a = two->ascent, h = two->height;
    if (measure_) measure_->calcLine(para->ParaStyle(), &a, &h);
    item->ascent = a;
    item->height = h;
  }
  item->SetLayout(std::move(group));
  ++*steps;
  cur_item_ = nullptr;
  cur_class_ = kClassNone;
  if (!IsLineFirstChar() && IsLineBreak(item->width)) {
    Check_LineEnd(para, false, err);
    if (*err) return;
  }
  item->x = pen_x_;
  pen_x_ += item->width;
  RaiseLine(item->ascent, item->raw_height, item->height);
  AddLineItem(Owned<_W_P_L_Item>(std::move(item)));
}

}  // namespace zq
