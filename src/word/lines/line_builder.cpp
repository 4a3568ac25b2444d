#include "word/lines/line_builder.h"

#include <cstdint>

#include "word/lines/field_items.h"
#include "word/lines/paragraph_walk.h"

#include <algorithm>

namespace zq {

namespace {

int TwipsToUnits(int64_t twips) { return static_cast<int>(twips * 600 / 1440); }

}  // namespace

void _W_LInfo_Align::destruct() {
  carried_items_.Clear();
  value_origins_.Clear();
  tabs_.Clear();
  float_objects_ = nullptr;
  fields_.reset();
  fields_at_start_.reset();
  wrap_rects_ = nullptr;
  band_ = nullptr;
  _ALIGN_Hcy::destruct();
}

void _W_LInfo_Align::ConstructLineInfoAlign(_W_DOCUMENT* document, WTextMeasure* measure, int* err) {
  document_ = document;
  measure_ = measure;
  wrap_rects_ = _Wrap_Rect_Array::New(app(), err);
  if (*err) return;
  band_ = _Wrap_LRect_Array::New(app(), err);
  if (*err) return;
  if (*err) return;
  float_objects_ = _W_SPEC_DRAW_ARRAY::New(app(), err);
  fields_.emplace(app());
  fields_at_start_.emplace(app());
  value_origins_.SetApp(app());
}

bool _W_LInfo_Align::IsShowChar(const _W_BASE_CHAR* run) {
  const _W_CHAR_STYLE* props = run->CharStyle();
  if (!props) return true;
  if (props->fRMarkDel) return false;
  return !props->fVanish || props->IsReference();
}

int _W_LInfo_Align::CharEndIndex(const _W_BASE_CHAR* run) const {
  const int length = run->Length();
  switch (run->Type()) {
    case kRunText:
    case kRunSpec:
    case kRunTab:
    case kRunBookmark:
      break;
    default:
      return 0;
  }
  if (run == cur_para_->LastRun()) return std::clamp(cur_para_->EndOffset(), 0, length);
  return length;
}

_W_LInfo_Align* _W_LInfo_Align::QuerySecAligner() {
  for (_ALIGN_Hcy* node = this; node; node = node->Parent())
    if (node->Class_TypeInt() == kSectionAlignerType) return static_cast<_W_LInfo_Align*>(node);
  return nullptr;
}

void _W_LInfo_Align::AddObjFindinfo(_W_SPEC_DRAW_ITEM* object, int flag, int* err) {
  *err = ERR_OK;
  _W_LInfo_Align* section = QuerySecAligner();
  if (section && section != this) section->AddObjFindinfo(object, flag, err);
}

bool _W_LInfo_Align::IsCurParaReaded() const {
  const _W_SOURCE* source = document_ ? document_->Source() : nullptr;
  if (!cur_para_ || !source || !source->IsCurrentReading() || cur_para_->Next()) return true;
  const int last = cur_para_->LastChar();
  return last == kCharParaMark || last == kCharCellMark;
}

// --- measuring ---

void _W_LInfo_Align::MeasureRun(_W_BASE_CHAR* run, int* err) {
  MeasureRunChars(measure_, run, INT32_MAX, err);
}

float _W_LInfo_Align::CharWidth(_W_CHAR_STYLE* props, int ch, int* err) {
  *err = ERR_OK;
  if (!measure_) return 0;
  int ascent = 0, height = 0;
  const int script = ch < 128 ? WTextMeasure::kScriptLatin : WTextMeasure::kScriptEastAsian;
  measure_->SelectFont(props, script, &ascent, &height, err);
  return *err ? 0 : measure_->CharAdvance(ch);
}

// --- opening a paragraph and a line ---

void _W_LInfo_Align::BeginPara(_W_TEXT_PARA* para, int* err, int skip) {
  *err = ERR_OK;
  // A paragraph laid out again (another page, or after a failure) meets the fields that were
  // open where it began the first time.
  if (para == start_para_) {
    fields_->CopyFrom(*fields_at_start_, err);
  } else {
    fields_->counters.ParagraphStarted(para);
    fields_at_start_->CopyFrom(*fields_, err);
    start_para_ = para;
  }
  if (*err) {
    start_para_ = nullptr;
    return;
  }
  cur_para_ = para;
  cur_run_ = para->FirstRun();
  cur_idx_ = para->FirstOffset();
  // The skipped characters stay before the paragraph mark.
  for (; skip > 0 && cur_run_ && !para->IsEndCharacter(cur_run_, cur_idx_); --skip) {
    if (++cur_idx_ < cur_run_->Length() || cur_run_ == para->LastRun()) continue;
    cur_run_ = cur_run_->Next();
    cur_idx_ = 0;
  }
  begin_run_ = cur_run_;
  begin_idx_ = cur_idx_;
  mark_above_run_ = nullptr;
  cur_line_ = nullptr;
  cur_item_ = nullptr;
  cur_class_ = kClassNone;
  end_class_ = kClassNone;
  carried_items_.Clear();
  value_origins_.Clear();
  note_cp_asked_ = -1;
  SetBeginFlag();
  para->DeleteLines(0);
  para->height = 0;
  para_height_ = 0;
  walk_.para_top = cur_y_;
  NewLineInfo(para, err);
}

void _W_LInfo_Align::NewLineInfo(_W_TEXT_PARA* para, int* err) {
  Owned<_W_P_Line> line = _W_P_Line::New(app(), err);
  if (!line) return;
  const bool first = para->Line() == nullptr;
  const _W_PARA_STYLE* props = para->ParaStyle();
  if (first) {
    prev_layout_value_ = 0;
    BuildTabs(para, err);
    if (*err) return;
  }
  _W_P_Line* raw = line.get();
  const int height_before = para->height;
  para->AddLine(Owned<_W_LINE_REC>(std::move(line)));
  para->height = height_before;  // the builder keeps the laid-out height itself
  cur_line_ = raw;
  // Until an item opens it, the line begins where the walk stands.
  line_origin_ = LineOrigin{cur_run_, cur_idx_, 0, true};
  const int left = props ? TwipsToUnits(props->dxaLeft) : 0;
  if (first) {
    pen_x_ = static_cast<float>(props ? TwipsToUnits(props->dxaLeft + props->dxaLeft1) : 0);
    const int after_number = CreateBulletNumber(para, err);
    if (*err) return;
    if (walk_.list_first_line >= 0) pen_x_ = static_cast<float>(walk_.list_first_line);
    pen_x_ = std::max(pen_x_, static_cast<float>(after_number));
    KeepNumberLead(para);
  } else {
    pen_x_ = static_cast<float>(walk_.list_indent >= 0 ? walk_.list_indent : std::max(left, 0));
  }
  const int extent = vertical_ ? column_height_ : column_width_;
  right_limit_ = static_cast<float>(extent - (props ? TwipsToUnits(props->dxaRight) : 0));
  cur_item_ = nullptr;
}

// --- coming back to a line ---

bool _W_LInfo_Align::MarkLineStart(const _W_TEXT_PARA* para, LineStart* mark) {
  if (!para || para != cur_para_ || para != start_para_ || !cur_line_ || para_done_ ||
      !carried_items_.Empty())
    return false;
  // A line below others, at the offset the walk has counted: the lines above it are kept whole.
  if (cur_line_ == para->Line() || walk_.para_y <= 0 || para->LinePos(cur_line_) != walk_.para_y)
    return false;
  if (!line_origin_.known || !line_origin_.run || line_origin_.idx < 0 || !begin_run_) return false;
  if (line_origin_.number && (!para->Numbering() || !para->Numbering()->Char())) return false;
  if (!mark->fields) mark->fields.emplace(app());
  int err = ERR_OK;
  mark->fields->CopyFrom(*fields_at_start_, &err);
  if (err) return false;
  mark->para = cur_para_;
  mark->run = line_origin_.run;
  mark->idx = line_origin_.idx;
  mark->marks_above = line_origin_.marks_above;
  mark->number = line_origin_.number;
  mark->begin_run = begin_run_;
  mark->begin_idx = begin_idx_;
  mark->walk = walk_;
  return true;
}

int _W_LInfo_Align::ReplayTo(const LineStart& mark, int* err) {
  *err = ERR_OK;
  // The same characters in the same order as the walk feeds them: those of special runs, and
  // every character while a field is open; hidden runs are passed over whole.
  int layout = 0;
  for (_W_BASE_CHAR* run = mark.begin_run; run; run = run->Next()) {
    const bool last = run == mark.run || run == cur_para_->LastRun();
    int end = CharEndIndex(run);
    if (run == mark.run) end = std::min(end, mark.idx);
    const int from = run == mark.begin_run ? mark.begin_idx : 0;
    const _W_CHAR_STYLE* props = run->CharStyle();
    if (IsShowChar(run) && run->Type() == kRunText && !InField() && (!props || props->ufel == 0)) {
      if (from < end) layout = 0;  // plain text outside fields changes nothing but that
    } else if (IsShowChar(run)) {
      for (int i = from; i < end; ++i) {
        if (run->Type() == kRunSpec || InField()) {
          const WFieldStep step = fields_->Feed(run, i, *this, err);
          if (*err) return 0;
          fields_->TakeValue();  // shown on the line above, or again as the walk comes to it
          if (step.mark != WFieldMark::kNone || !step.visible) continue;
        }
        layout = HasFELayoutAt(run, i) ? run->CharStyle()->ufel : 0;
      }
    }
    if (last) break;
  }
  return layout;
}

void _W_LInfo_Align::ResumeAtLine(const LineStart& mark, int* err) {
  *err = ERR_OK;
  _W_TEXT_PARA* para = mark.para;
  if (!para || !mark.run || !mark.begin_run || !mark.fields) return Fail(err, ERR_FAILED);
  cur_para_ = para;
  // The paragraph is the builder's again, as it began.
  fields_at_start_->CopyFrom(*mark.fields, err);
  if (!*err) fields_->CopyFrom(*mark.fields, err);
  if (*err) {
    start_para_ = nullptr;
    return;
  }
  start_para_ = para;
  begin_run_ = mark.begin_run;
  begin_idx_ = mark.begin_idx;
  prev_layout_value_ = ReplayTo(mark, err);
  if (*err) return;
  cur_run_ = mark.run;
  cur_idx_ = mark.idx;
  mark_above_run_ = mark.marks_above > 0 ? mark.run : nullptr;
  mark_above_idx_ = mark.idx;
  cur_item_ = nullptr;
  cur_class_ = kClassNone;
  end_class_ = kClassNone;
  carried_items_.Clear();
  value_origins_.Clear();
  while (float_objects_->Count()) float_objects_->RemoveAt(float_objects_->Count() - 1);
  note_cp_asked_ = -1;
  break_char_line_ = false;
  last_break_ = kMovedNone;
  SetBeginFlag();
  para->DeleteLines(mark.walk.para_y);
  if (!para->Line()) return Fail(err, ERR_FAILED);
  para_height_ = mark.walk.para_y;
  para->height = para_height_;
  // Another paragraph may have been laid out since: its tab table and list indents are its own.
  BuildTabs(para, err);
  if (*err) return;
  walk_ = mark.walk;
  NewLineInfo(para, err);
  if (!*err && mark.number) ReopenWithNumber(para, err);
}

// --- the walk ---

void _W_LInfo_Align::DoLineinfoAlign(int* steps, int* err) {
  *err = ERR_OK;
  _W_TEXT_PARA* para = cur_para_;
  if (!para || para_done_) return;
  _W_SOURCE* source = document_ ? document_->Source() : nullptr;
  if (cur_idx_ < 0) cur_idx_ = 0;
  // Every run is visited once and the walk always moves on: a run's characters are handled
  // until its end, an empty or hidden run yields none.
  while (cur_run_) {
    _W_BASE_CHAR* run = cur_run_;
    if (run->Type() == kRunText && !run->IsComplateAlign()) {
      // Text still growing is waited for, without a count; complete text is measured here.
      if (source && source->IsReadingRun(run)) return Fail(err, ERR_CONTINUE);
      MeasureRun(run, err);
      if (*err) return;
    } else if (run->font_height < 0) {
      MeasureRun(run, err);
      if (*err) return;
    }
    const int end = CharEndIndex(run);
    if (!IsShowChar(run)) {
      cur_idx_ = std::max(cur_idx_, end);
      if (!InField()) cur_item_ = nullptr;
    } else if (run->Type() == kRunBookmark && cur_idx_ == 0) {
      // A bookmark holds no characters: it is met once, as the walk enters it.
      Bookmark(err);
      if (*err) return;
    }
    bool moved_on = false;
    while (cur_idx_ < end) {
      const int before = cur_idx_;
      if (FeedField(para, steps, err)) {
        if (*err) return;
      } else if (HasFELayout()) {
        // A group may take characters of the following runs too.
        Align_FELayout(para, steps, err);
        if (*err) return;
        if (cur_run_ != run) {
          moved_on = true;
          break;
        }
      } else {
        prev_layout_value_ = 0;
        CurrentCharWidth(para, steps, err);
        if (*err) return;
      }
      if (cur_idx_ <= before) cur_idx_ = before + 1;  // every character moves the walk on
    }
    // A special or tab run is done with once the walk has taken its characters; a text run
    // keeps its text whole, as it was measured before the walk.
    run->Set_ComplateAligned();
    if (moved_on) continue;
    if (run == para->LastRun()) break;
    _W_BASE_CHAR* next = run->Next();
    if (!next) {
      // The chain ends before the paragraph does: more text is coming, or the paragraph ends here.
      if (source && source->IsCurrentReading()) return Fail(err, ERR_CONTINUE);
      break;
    }
    cur_run_ = next;
    cur_idx_ = 0;
  }
  if (!para->Next() && !IsCurParaReaded()) return Fail(err, ERR_CONTINUE);
  // The paragraph's end: close the line, and those that carried items open, a few times at most.
  for (int closes = 0; closes < kMaxEndCloses; ++closes) {
    break_char_line_ = false;
    const bool last_try = closes == kMaxEndCloses - 1;
    const int over = Check_LineEnd(para, true, err);
    if (*err) return;
    ++*steps;
    if (!over || last_try) break;
  }
  para->height = para_height_;
  para_done_ = true;
}

void _W_LInfo_Align::CurrentCharWidth(_W_TEXT_PARA* para, int* steps, int* err) {
  switch (cur_run_->Type()) {
    case kRunText:
      return TextCharWidth(para, steps, err);
    case kRunSpec:
      return SpecCharWidth(para, steps, err);
    case kRunTab:
      return TabWidth(para, err);
    case kRunBookmark:
      return Bookmark(err);
    default:
      ++cur_idx_;
  }
}

void _W_LInfo_Align::RaiseLine(int ascent, int raw_height, int height) {
  if (!cur_line_) return;
  cur_line_->ascent = std::max(cur_line_->ascent, ascent);
  cur_line_->raw_height = std::max(cur_line_->raw_height, raw_height);
  if (height > cur_line_->Height()) cur_line_->SetLineHeight(height);
}

void _W_LInfo_Align::TextCharWidth(_W_TEXT_PARA* para, int* steps, int* err) {
  _W_TEXT_CHAR* run = static_cast<_W_TEXT_CHAR*>(cur_run_);
  const int ch = run->CharAt(cur_idx_);
  const int cls = TextType(ch);
  float width = 0;
  int ascent = 0, height = 0;
  {
    width = std::max(run->WidthAt(cur_idx_), 0.0f);
    ascent = std::max(vertical_ ? run->font_height : run->ascent, 0);
    height = std::max(run->font_height, 0);
    if (!IsLineFirstChar() && cls != kClassSpace && IsLineBreak(width)) {
      Owned<_W_P_L_Item> carried;
      if (cls == kClassWord && cur_class_ == kClassWord && cur_item_ && TakesRoomBefore(cur_item_))
        carried = cur_line_->Items().Remove(cur_item_);
      cur_item_ = nullptr;
      break_char_line_ = false;
      end_class_ = cls;
      Check_LineEnd(para, false, err);
      if (*err) return;
      if (carried) {
        carried->x = pen_x_;
        pen_x_ += carried->width;
        cur_item_ = AddLineItem(std::move(carried));
        cur_class_ = kClassWord;
      }
      ++*steps;
    }
  }
  if (!cur_item_ || cls != cur_class_) {
    cur_class_ = cls;
    if (cls != kClassPageBreak) {
      NewLineItem(err);
      if (*err) return;
    }
  }
  ++cur_idx_;
  if (cur_item_) {
    pen_x_ += width;
    cur_item_->width += width;
    cur_item_->UpdateEnd(run, cur_idx_);
  }
  RaiseLine(ascent, height, height);
  if (cls == kClassLineBreak || cls == kClassColumnBreak || cls == kClassPageBreak) {
    break_char_line_ = cls != kClassLineBreak;
    end_class_ = cls;
    cur_item_ = nullptr;
    cur_class_ = kClassNone;
    int over = Check_LineEnd(para, false, err);
    bool moved = last_break_ != kMovedNone;
    // Items that wrapping pushed off a line a break ends stood before the break: the line they
    // open ends there too.
    for (int closes = 1; over && !*err && closes < kMaxEndCloses; ++closes) {
      end_class_ = cls;
      over = Check_LineEnd(para, false, err);
      moved = moved || last_break_ != kMovedNone;
    }
    if (*err) return;
    // A line that closing already moved on to another column or page has had its break.
    if (cls != kClassLineBreak && !moved) DoBreakChar(cls, err);
    break_char_line_ = false;
  }
}

void _W_LInfo_Align::NewLineItem(int* err) {
  cur_item_ = nullptr;
  ReCalcTabPos(true, true);
  switch (cur_class_) {
    case kClassTab: {
      const int stop = SeekTab(static_cast<int>(pen_x_ + SpaceAllowance(cur_run_->CharStyle())));
      Owned<_W_LInfo_Tab> tab =
          _W_LInfo_Tab::New(app(), cur_run_, cur_idx_, pen_x_, stop, walk_.tab_leader, walk_.tab_kind, err);
      if (!tab) return;
      tab->run_height = std::max(cur_run_->font_height, 0);
      _W_LInfo_Tab* raw = tab.get();
      AddLineItem(Owned<_W_P_L_Item>(std::move(tab)));
      if (!raw->IsReCalcable()) pen_x_ += raw->width;
      cur_class_ = kClassNone;
      break;
    }
    case kClassSpace:
    case kClassWord:
    case kClassSplit: {
      Owned<_W_LInfo_Str> str = _W_LInfo_Str::New(app(), cur_run_, cur_idx_, pen_x_, cur_class_, err);
      if (!str) return;
      cur_item_ = AddLineItem(Owned<_W_P_L_Item>(std::move(str)));
      break;
    }
    default:
      break;
  }
}

_W_P_L_Item* _W_LInfo_Align::AddLineItem(Owned<_W_P_L_Item> item) {
  if (!cur_line_) return nullptr;
  if (item->generated && value_origin_.known) {
    // Kept while the item may still be pushed on to open a line; without the record such a line
    // is not laid out again.
    int err = ERR_OK;
    value_origins_.Add(ValueOrigin{item.get(), value_origin_}, &err);
  }
  if (cur_line_->Items().Empty()) {
    // A generated item comes from the character being walked, or was pushed off the line above.
    line_origin_ = !item->generated      ? LineOrigin{item->first_run, item->first_idx, 0, true}
                   : value_origin_.known ? value_origin_
                                         : OriginOf(item.get());
  }
  return cur_line_->Items().Append(std::move(item));
}

_W_LInfo_Align::LineOrigin _W_LInfo_Align::OriginOf(const _W_P_L_Item* item) const {
  // The newest record first: it speaks for the item now at that address.
  for (int i = value_origins_.Size() - 1; i >= 0; --i)
    if (value_origins_[i].item == item) return value_origins_[i].origin;
  return LineOrigin{};
}

void _W_LInfo_Align::KeepCarriedOrigins() {
  for (int i = value_origins_.Size() - 1; i >= 0; --i)
    if (!carried_items_.Contains(value_origins_[i].item)) value_origins_.RemoveAt(i);
}

namespace {

/// Bookmarks and field marks stand on a line without taking room on it.
bool TakesRoom(const _W_P_L_Item* item) {
  const int type = item->Type();
  return type != kItemBookmark && type != kItemField && type != kItemFieldEnd;
}

}  // namespace

bool _W_LInfo_Align::IsLineFirstChar() const {
  if (!cur_line_) return true;
  for (const _W_P_L_Item* item = cur_line_->Items().First(); item; item = item->Next())
    if (TakesRoom(item)) return false;
  return true;
}

bool _W_LInfo_Align::TakesRoomBefore(const _W_P_L_Item* item) const {
  for (const _W_P_L_Item* i = cur_line_->Items().First(); i && i != item; i = i->Next())
    if (TakesRoom(i)) return true;
  return false;
}

bool _W_LInfo_Align::IsLineBreak(float width) const {
  const float end = pen_x_ + width;
  const float over = end - right_limit_;
  if (end <= right_limit_) return false;
  if (!cur_line_ || over > 83) return true;
  // Runs of several spaces may give up all but one space's width.
  float squeeze = 0;
  int found = 0;
  for (const _W_P_L_Item* item = cur_line_->LastItem(); item && found < 6; item = item->Prev()) {
    if (item->Type() == kItemTab) break;
    if (item->Type() != kItemString || !item->IsSpaceChar(0)) continue;
    const int n = item->CharLength();
    if (n > 1) {
      squeeze += item->width - item->width / n;
      ++found;
    }
  }
  if (squeeze <= 0) return true;
  if (over < squeeze) return false;
  return over - squeeze > 10;
}

// --- closing a line ---

int _W_LInfo_Align::Check_LineEnd(_W_TEXT_PARA* para, bool last_line, int* err) {
  *err = ERR_OK;
  last_break_ = kMovedNone;
  int over = Check_ColumnYPos(LineHeight(para, false), err);
  if (*err) return 0;
  // A move reported without saying where still counts as one: a break character on this line
  // must not break again.
  if (over && last_break_ == kMovedNone) last_break_ = kMovedPage;
  temporarilyToPage(err);
  if (*err) return 0;
  if (over) {
    over = Check_WrappingColumn(err);
    if (*err) return 0;
  }
  ReCalcTabPos(false, true);
  align_limit_ = right_limit_;
  if (!over) {
    over = Check_WrappingObject(err);
    if (*err) return 0;
  }
  CalcLineBaseLine(para, cur_line_);
  const bool by_line_break = end_class_ == kClassLineBreak;
  if (over) {
    if (!carried_items_.Empty())
      last_line = false;
    else
      over = 0;
  }
  if (!over && !last_line && !by_line_break) {
    _W_P_L_Item* last = cur_line_->LastItem();
    if (last && last->Type() == kItemTab && last != cur_line_->First()) {
      MoveItem(last, right_limit_, 0, err);
      if (*err) return 0;
      over = carried_items_.Empty() ? 0 : 1;
    }
  }
  CalcParaAlignment(para, last_line || by_line_break);
  float x = 0;
  for (_W_P_L_Item* item = cur_line_->First(); item; item = item->Next()) {
    if (item->x < x) item->x = x;
    x = item->Right();
  }
  end_class_ = kClassNone;
  // A break line the fit test moved stays open for the text after the break, unless the new
  // column pushed items off it: those go on to the next line, which the break then ends.
  if (break_char_line_ && last_break_ != kMovedNone && carried_items_.Empty()) return 0;
  Check_LineHeight(para, last_line, err);
  if (*err) return 0;
  // The line is final: its packed text needs no items of its own any more.
  KeepCarriedOrigins();
  cur_line_->CompactItems();
  if (last_line) return 0;
  NewLineInfo(para, err);
  if (*err) return 0;
  // Items pushed off the line open the next one; a generated one among them is not the value
  // being placed, if any, and opening the line it takes the origin recorded with it.
  const LineOrigin placing = value_origin_;
  value_origin_ = LineOrigin{};
  while (!carried_items_.Empty()) {
    Owned<_W_P_L_Item> item = carried_items_.Remove(carried_items_.First());
    if (item->Type() == kItemTab) {
      _W_LInfo_Tab* tab = static_cast<_W_LInfo_Tab*>(item.get());
      tab->stop = SeekTab(static_cast<int>(pen_x_ + SpaceAllowance(tab->CharStyle())));
      tab->kind = static_cast<uint8_t>(walk_.tab_kind);
      tab->leader = static_cast<uint8_t>(walk_.tab_leader);
      tab->x = pen_x_;
      tab->width = static_cast<float>(tab->stop) - pen_x_;
      const bool recalc = tab->IsReCalcable();
      AddLineItem(std::move(item));
      if (!recalc) pen_x_ = static_cast<float>(walk_.tab_stop);
      continue;
    }
    ReCalcTabPos(true, true);
    item->x = pen_x_;
    pen_x_ = PackedEnd(*item);
    AddLineItem(std::move(item));
  }
  value_origin_ = placing;
  CalcLineBaseLine(para, cur_line_);
  return over;
}

// --- heights ---

namespace {

/// Calls `fn(run)` for every run an item covers.
template <class Fn>
void ForEachItemRun(const _W_P_L_Item* item, Fn fn) {
  if (item->Type() == kItemNum) {
    if (_W_TEXT_CHAR* run = static_cast<const _W_LInfo_Num*>(item)->NumberRun()) fn(run);
    return;
  }
  _W_BASE_CHAR* end = item->EndChar();
  for (_W_BASE_CHAR* run = item->FirstChar(); run; run = run->Next()) {
    fn(run);
    if (run == end || !end) break;
  }
}

}  // namespace

void _W_LInfo_Align::CalcLineBaseLine(_W_TEXT_PARA* para, _W_P_Line* line) {
  if (!line || line->Items().Empty()) return;
  const _W_PARA_STYLE* props = para ? para->ParaStyle() : nullptr;
  int height = 0, ascent = 0, raw = line->raw_height;
  for (const _W_P_L_Item* item = line->First(); item; item = item->Next()) {
    if (item->IsTextLike()) {
      ForEachItemRun(item, [&](_W_BASE_CHAR* run) {
        int a = std::max(vertical_ ? run->font_height : run->ascent, 0);
        int h = std::max(run->font_height, 0);
        raw = std::max(raw, h);
        if (measure_) measure_->calcLine(props, &a, &h);
        ascent = std::max(ascent, a);
        height = std::max(height, h);
      });
    } else if (item->Type() == kItemDraw) {
      const _W_LInfo_Draw* draw = static_cast<const _W_LInfo_Draw*>(item);
      const int r = draw->CharAscender();
      const int a = std::max((vertical_ ? draw->ObjWidth() : draw->ObjHeight()) + r, 0);
      const int h = a + (r < 0 ? draw->CharDescender() - r : draw->CharDescender());
      ascent = std::max(ascent, a);
      height = std::max(height, h);
    } else if (item->Type() == kItemEquation) {
      const _W_EQ_FORMULA* formula = static_cast<const _W_LINEINFO_EQ*>(item)->formula.get();
      if (formula) {
        ascent = std::max(ascent, formula->ascent);
        height = std::max(height, formula->height);
        raw = std::max(raw, formula->raw_height);
      }
    } else if (item->Type() == kItemFELayout) {
      const _W_LInfo_FELayout* group = static_cast<const _W_LInfo_FELayout*>(item);
      ascent = std::max(ascent, group->ascent);
      height = std::max(height, group->height);
      raw = std::max(raw, group->raw_height);
    }
  }
  line->ascent = ascent;
  line->raw_height = raw;
  line->SetLineHeight(height);
}

int _W_LInfo_Align::LineHeight(_W_TEXT_PARA* para, bool with_after) const {
  if (!cur_line_) return 0;
  if (after_table_ && !para->Next() && para->IsEmptyChar()) cur_line_->SetLineHeight(20);
  int h = cur_line_->Height();
  if (cur_line_ == para->Line()) h += para->Dyabefore();
  if (with_after) h += _W_PARA_STYLE::dyaAfterOf(para, para->ParaStyle());
  return h;
}

void _W_LInfo_Align::Check_LineHeight(_W_TEXT_PARA* para, bool last_line, int* err) {
  const int h = LineHeight(para, last_line);
  para_height_ += h;
  para->height = para_height_;
  AddLineHeight(h, err);
}

void _W_LInfo_Align::AddLineHeight(int height, int* err) {
  if (IsCheckWrapping()) cur_y_ += height;
  walk_.para_y += height;
  UserLineHeight(height, err);
}

void _W_LInfo_Align::chkParagraphHeight(_W_BASE_PARA* base) {
  if (!base || base->height <= 0 || !base->IsTextPara()) return;
  _W_TEXT_PARA* para = static_cast<_W_TEXT_PARA*>(base);
  _W_P_Line* last = static_cast<_W_P_Line*>(para->LastLine());
  if (!last) return;
  // The lines reach down to the last one's bottom: a line that came out lower than the heights
  // above it add up to already holds that gap, and must not grow by it again.
  const int extent = para->Dyabefore() + last->Bottom() + _W_PARA_STYLE::dyaAfterOf(para, para->ParaStyle());
  if (extent < para->height) last->SetLineHeight(last->Height() + para->height - extent);
}

}  // namespace zq
