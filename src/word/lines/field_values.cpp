// Fields met by the walk: their marks and hidden text go through the field stack, and the values
// some fields make in place of their stored results become line items.
#include <algorithm>

#include "word/lines/field_items.h"
#include "word/lines/line_builder.h"

namespace zq {

// Gives 1 while there is no document or the document has no source, so a caller such as
// `PlaceWrapRect` can test the page's parity without a check of its own.
int _W_LInfo_Align::PageNumber() const {
  const _W_SOURCE* source = document_ ? document_->Source() : nullptr;
  return source ? source->CurrentPageNumber() : 1;
}

// Only a text run yields a width, that of its characters between `from` and `to`; a null run
// returns the default metrics. Heights below zero, which the walk takes as a run still to be
// measured, count as 0.
WFieldContext::Metrics _W_LInfo_Align::Measure(_W_BASE_CHAR* run, int from, int to) const {
  Metrics m;
  if (!run) return m;
  if (run->Type() == kRunText) m.width = static_cast<_W_TEXT_CHAR*>(run)->Widths(from, to);
  m.height = std::max(run->font_height, 0);
  m.ascent = std::max(run->ascent, 0);
  return m;
}

// Returns true when the character is used up here, with `cur_idx_` moved past it, or when `*err`
// is set, so callers look at `*err` first. False means the character has not been consumed and the
// walk lays it out as ordinary content.
bool _W_LInfo_Align::FeedField(_W_TEXT_PARA* /*para*/, int* steps, int* err) {
  *err = ERR_OK;
  // Outside a field only special runs go to the field stack; inside one, each character does.
  // `ReplayTo` feeds by the same test, and the two must agree or a resumed line would start with a
  // different field state.
  if (cur_run_->Type() != kRunSpec && !InField()) return false;
  const WFieldStep step = fields_->Feed(cur_run_, cur_idx_, *this, err);
  if (*err) return true;
  if (step.mark == WFieldMark::kNone && step.visible) return false;  // laid out as usual
  if (step.mark != WFieldMark::kNone) {
    // A mark ends the current item: the text on either side belongs to different stretches.
    cur_item_ = nullptr;
    cur_class_ = kClassNone;
    // Laid out again from the value it made, a mark whose item the line above holds adds none.
    const bool above = cur_run_ == mark_above_run_ && cur_idx_ == mark_above_idx_;
    // `ResumeAtLine` sets this for one mark only, so it is dropped at the first mark met, whether
    // or not it matched.
    mark_above_run_ = nullptr;
    if (!above) AddFieldMark(step, err);
    if (*err) return true;
  }
  // A value that opens a line is made again from its mark; an end mark has its item before it.
  value_origin_ = LineOrigin{cur_run_, cur_idx_, step.mark == WFieldMark::kEnd ? 1 : 0, true};
  // The index moves on before the value is placed, because placing may close the line and the next
  // one must not start at this character again. Items that need the field character's own position
  // therefore use `cur_idx_ - 1`.
  ++cur_idx_;
  if (step.has_value) {
    PlaceFieldValue(fields_->TakeValue(), err);
    ++*steps;
  }
  // Reset even after a failure: `AddLineItem` would otherwise record this origin for generated
  // items that come from elsewhere.
  value_origin_ = LineOrigin{};
  return true;
}

// Separators, and steps without a field, leave no item. The pen stays where it is, since marks
// have no width.
void _W_LInfo_Align::AddFieldMark(const WFieldStep& step, int* err) {
  *err = ERR_OK;
  if (!step.field || step.mark == WFieldMark::kSeparator) return;
  Owned<_W_P_L_Item> item;
  if (step.mark == WFieldMark::kBegin) {
    item = _W_LInfo_Field::New(app(), cur_run_, cur_idx_, pen_x_, step.field, err);
  } else {
    item = _W_LInfo_FieldEnd::New(app(), cur_run_, cur_idx_, pen_x_, step.field, err);
  }
  if (item) AddLineItem(std::move(item));
}

// Places a value as one unbreakable item: if it does not fit, the line is closed first and the
// value goes whole onto the next.
void _W_LInfo_Align::PlaceValueItem(Owned<_W_P_L_Item> item, const _W_BASE_CHAR* metrics, int* err) {
  *err = ERR_OK;
  // A value with nothing but marks or bookmarks before it stays even when too wide, as breaking
  // would only leave a line without content above it.
  if (!IsLineFirstChar() && IsLineBreak(item->width)) {
    cur_item_ = nullptr;
    Check_LineEnd(cur_para_, false, err);
    if (*err) return;
  }
  ReCalcTabPos(true, true);
  // The x given when the item was made may be stale: a closed line resets the pen, and items
  // pushed off it may already stand on the new line.
  item->x = pen_x_;
  // Must be set before `AddLineItem`, which otherwise takes the item's own run as the line's
  // origin, and generated text has a run outside the paragraph.
  item->generated = true;
  pen_x_ += item->width;
  if (metrics)
    RaiseLine(std::max(metrics->ascent, 0), std::max(metrics->font_height, 0),
              std::max(metrics->font_height, 0));
  AddLineItem(std::move(item));
  // Without this, following text of the same class would be added to the value's item.
  cur_item_ = nullptr;
  cur_class_ = kClassNone;
}

// A null result with `*err` clear means there is nothing to show: another kind of value, empty
// text or an empty button range. `metrics` is borrowed, and receives the run whose height the line
// must hold.
Owned<_W_P_L_Item> _W_LInfo_Align::MakeTextValueItem(_W_FIELD_VALUE* value, bool fixed,
                                                     _W_BASE_CHAR** metrics, int* err) {
  *err = ERR_OK;
  *metrics = nullptr;
  switch (value->kind) {
    case WValueKind::kPageNumber:
    case WValueKind::kPageCount:
    case WValueKind::kText:
    case WValueKind::kButton:
      break;
    default:
      return nullptr;
  }
  _W_CHAR_STYLE* props = value->props ? value->props : cur_run_->CharStyle();
  if (value->kind == WValueKind::kButton) {
    _W_BASE_CHAR* run = value->run;
    if (!run || run->Type() != kRunText || value->to <= value->from) return nullptr;
    if (!run->IsComplateAlign()) MeasureRun(run, err);
    if (*err) return nullptr;
    Owned<_W_LInfo_Str> item = _W_LInfo_Str::New(app(), run, value->from, pen_x_, kClassWord, err);
    if (!item) return nullptr;
    // The range is cut to the run's length: from 3 to 20 in a run of 12 characters covers 3 to 12.
    item->UpdateEnd(run, std::min(value->to, run->Length()));
    item->width = run->Widths(value->from, std::min(value->to, run->Length()));
    *metrics = run;
    return Owned<_W_P_L_Item>(std::move(item));
  }
  if (!value->text || value->text->Length() == 0) return nullptr;
  Ref<_W_TEXT_CHAR> run = _W_TEXT_CHAR::NewEmpty(app(), Ref<_W_CHAR_STYLE>(props), err, kStrUnicode);
  if (!run) return nullptr;
  for (int i = 0; i < value->text->Length() && !*err; ++i) run->AddChar(value->text->GetAt(i), err);
  // Measured before the item is made, because the item's `Construct` reads its width from the run.
  if (!*err) MeasureRun(run.get(), err);
  if (*err) return nullptr;
  // With `fixed`, a page number or count becomes plain field text, so the drawing does not make it
  // again for the page drawn.
  const int type = fixed                                    ? kItemFieldStr
                   : value->kind == WValueKind::kPageNumber ? kItemFieldPage
                   : value->kind == WValueKind::kPageCount  ? kItemNumPages
                                                            : kItemFieldStr;
  *metrics = run.get();
  Owned<_W_LInfo_FieldStr> item = _W_LInfo_FieldStr::New(app(), std::move(run), pen_x_, type, err);
  if (!item) return nullptr;
  if (type != kItemFieldStr && IsHeader()) item->number_format = PageNumberFormat();
  return Owned<_W_P_L_Item>(std::move(item));
}

void _W_LInfo_Align::PlaceFieldValue(Owned<_W_FIELD_VALUE> value, int* err) {
  *err = ERR_OK;
  if (!value) return;
  _W_CHAR_STYLE* props = value->props ? value->props : cur_run_->CharStyle();
  switch (value->kind) {
    case WValueKind::kPageNumber:
    case WValueKind::kPageCount:
    case WValueKind::kText:
    case WValueKind::kButton: {
      _W_BASE_CHAR* metrics = nullptr;
      Owned<_W_P_L_Item> item = MakeTextValueItem(value.get(), false, &metrics, err);
      if (!item) return;
      return PlaceValueItem(std::move(item), metrics, err);
    }
    case WValueKind::kSymbol: {
      // Only the first character of the text is used; no text or a zero character places nothing.
      const int ch = value->text && value->text->Length() ? value->text->GetAt(0) : 0;
      if (ch == 0) return;
      const int shown = measure_ ? measure_->TransSymbolChar(props, ch) : ch;
      const float width = CharWidth(props, shown, err);
      if (*err) return;
      Owned<_W_LInfo_Symbol> item =
          _W_LInfo_Symbol::New(app(), cur_run_, cur_idx_ - 1, pen_x_, width, shown, err);
      if (!item) return;
      return PlaceValueItem(Owned<_W_P_L_Item>(std::move(item)), cur_run_, err);
    }
    case WValueKind::kEquation: {
      if (!value->equation) return;
      // The formula stands in the line as one tall character: the paragraph's line spacing
      // applies to its height and ascent, not to its raw height.
      _W_EQ_FORMULA* formula = value->equation.get();
      // Changes the formula's own numbers. `CalcLineBaseLine` later reads them as they are, while
      // it passes text runs through `calcLine` itself, so the spacing must be applied here, and
      // once.
      if (measure_)
        measure_->calcLine(cur_para_ ? cur_para_->ParaStyle() : nullptr, &formula->ascent, &formula->height);
      // Copied out first, since the formula moves into the item and the item into the line.
      const int ascent = formula->ascent, height = formula->height;
      const int raw = formula->raw_height;
      Owned<_W_LINEINFO_EQ> item =
          _W_LINEINFO_EQ::New(app(), cur_run_, cur_idx_ - 1, pen_x_, std::move(value->equation), err);
      if (!item) return;
      PlaceValueItem(Owned<_W_P_L_Item>(std::move(item)), nullptr, err);
      // The equation raises the line at once, as it stands.
      RaiseLine(ascent, raw, height);
      return;
    }
    case WValueKind::kCheckBox: {
      Owned<_W_LInfo_FormCheck> item = _W_LInfo_FormCheck::New(app(), cur_run_, cur_idx_ - 1, pen_x_,
                                                               value->box_side, value->checked, err);
      if (!item) return;
      return PlaceValueItem(Owned<_W_P_L_Item>(std::move(item)), cur_run_, err);
    }
  }
}

}  // namespace zq
