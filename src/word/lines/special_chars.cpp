// Special characters met by the walk: field marks, pictures and drawn objects, note reference
// marks, symbols; and bookmarks, list numbers and the number runs layout makes itself.
#include <algorithm>
#include <utility>

#include "base/numbers/std_lib.h"
#include "word/lines/line_builder.h"

namespace zq {

namespace {

int HalfPointsToUnits(int hps) { return hps * 600 / 144; }

}  // namespace

void _W_LInfo_Align::SpecCharWidth(_W_TEXT_PARA* /*para*/, int* steps, int* err) {
  *err = ERR_OK;
  _W_SPEC_CHAR* run = static_cast<_W_SPEC_CHAR*>(cur_run_);
  const int ch = run->CharAt(cur_idx_);
  const int cp = run->cp < 0 ? -1 : run->cp + cur_idx_;
  _W_SOURCE* source = document_ ? document_->Source() : nullptr;
  const _W_CHAR_STYLE* props = run->CharStyle();
  switch (ch) {
    case kSpecPicture: {
      const bool reference = props && props->IsReference();
      _W_SPEC_DRAW_ITEM* object = run->QueryObject(cp);
      if (object) {
        if (!reference) AddDrawItem(run, object, steps, err);
        break;
      }
      if (!source) break;
      Ref<_W_SPEC_DRAW_ITEM> made = source->CreatePic(run, cp, err);
      if (*err || !made) {
        // A picture that cannot be made is skipped and noted, never passed up.
        source->NoteImageFailure(*err ? *err : ERR_FAILED);
        *err = ERR_OK;
        break;
      }
      run->AddLinkObj(made.get(), cp);
      if (reference) {
        // Not laid out: kept for the records that name it by id (picture bullets).
        document_->AddRsObject(made.get(), err);
        if (*err) return;
      } else {
        AddDrawItem(run, made.get(), steps, err);
      }
      break;
    }
    case kSpecDrawing: {
      _W_SPEC_DRAW_ITEM* object = run->QueryObject(cp);
      Ref<_W_SPEC_DRAW_ITEM> made;
      if (!object && source) {
        made = source->CreateDraw(run, cp, err);
        if (*err == ERR_NO_MEMORY || *err == ERR_CONTINUE) return;
        if (*err) {
          // A drawing that cannot be made is noted and left out; the text goes on without it.
          source->NoteImageFailure(*err);
          *err = ERR_OK;
          made.reset();
        }
        if (made) run->AddLinkObj(made.get(), cp);
        object = made.get();
      }
      if (object) AddDrawItem(run, object, steps, err);
      break;
    }
    case kSpecNoteNumber:
      // The note is asked for once per reference character.
      if (cp != note_cp_asked_) {
        note_cp_asked_ = cp;
        if (_W_LInfo_Align* section = QuerySecAligner()) section->CreateFootnote(cp, steps, err);
        if (*err) return;
        // A reference shows its own note's number and format (inside a note's text the reader
        // knows no reference here and keeps those of the note being laid out).
        bool endnote = false;
        if (source) source->NoteOfReference(cp, &endnote);
      }
      NewFootnoteAutoNumber(err);
      break;
    case kSpecSymbol:
      NewSymbolChar(err);
      break;
    default:
      break;
  }
  if (*err) return;
  ++cur_idx_;
}

void _W_LInfo_Align::AddDrawItem(_W_BASE_CHAR* run, _W_SPEC_DRAW_ITEM* object, int* steps, int* err) {
  *err = ERR_OK;
  _W_CHAR_STYLE* props = run->CharStyle();
  const int raise = props ? HalfPointsToUnits(props->hpsPos) : 0;
  if (measure_) {
    // The object stands on the baseline of its character's font and takes that font's descent.
    object->descent = measure_->DescenderHeight(props, err);
    if (*err == ERR_NO_MEMORY) return;
    if (*err) object->descent = 0;
    *err = ERR_OK;
  }
  ++*steps;
  if (object->PosAbsolute()) {
    AddAbsoluteObject(object, err);
    if (*err) return;
    return AddObjFindinfo(object, 1, err);
  }
  const float width = static_cast<float>(vertical_ ? object->height : object->width);
  if (!IsLineFirstChar() && IsLineBreak(width)) {
    cur_item_ = nullptr;
    Check_LineEnd(cur_para_, false, err);
    if (*err) return;
  }
  Owned<_W_LInfo_Draw> item = _W_LInfo_Draw::New(app(), run, cur_idx_, object, pen_x_, err);
  if (!item) return;
  item->width = width;
  item->raise = raise;
  const int a = std::max((vertical_ ? object->width : object->height) + raise, 0);
  const int h = a + (raise < 0 ? object->descent - raise : object->descent);
  AddLineItem(Owned<_W_P_L_Item>(std::move(item)));
  RaiseLine(a, 0, h);
  AddObjFindinfo(object, 0, err);
  cur_item_ = nullptr;
  cur_class_ = kClassNone;
  pen_x_ += width;
  UpdatePageWidth(static_cast<int>(pen_x_));
}

void _W_LInfo_Align::Bookmark(int* err) {
  *err = ERR_OK;
  _W_BMK_CHAR* run = static_cast<_W_BMK_CHAR*>(cur_run_);
  Owned<_W_LInfo_Bookmark> item = _W_LInfo_Bookmark::New(app(), run, pen_x_, err);
  if (!item) return;
  AddLineItem(Owned<_W_P_L_Item>(std::move(item)));
  ++cur_idx_;
  if (!InField()) {
    cur_class_ = kClassNone;
    cur_item_ = nullptr;
  }
  AddBookmark(run, err);
}

Ref<_W_TEXT_CHAR> _W_LInfo_Align::MakeNumChar(_W_CHAR_STYLE* props, int format, int number, int suffix,
                                              int* err) {
  uint16_t digits[64];
  int n = _StdLib::number_format(format, number, nullptr, 0);
  if (n < 0 || n > 62) n = 0;
  n = n ? _StdLib::number_format(format, number, digits, 0) : 0;
  if (suffix) digits[n++] = static_cast<uint16_t>(suffix);
  Ref<_W_TEXT_CHAR> run = _W_TEXT_CHAR::NewEmpty(app(), Ref<_W_CHAR_STYLE>(props), err, kStrUnicode);
  if (!run) return nullptr;
  for (int i = 0; i < n && !*err; ++i) run->AddChar(digits[i], err);
  if (!*err) MeasureRun(run.get(), err);
  return *err ? nullptr : run;
}

void _W_LInfo_Align::NewFootnoteAutoNumber(int* err) {
  *err = ERR_OK;
  _W_SOURCE* source = document_ ? document_->Source() : nullptr;
  const int number = source ? source->CurrentNoteNumber() : 1;
  const int format = source ? source->CurrentNoteFormat() : 0;
  _W_CHAR_STYLE* props = cur_run_->CharStyle();
  if (number <= 0 || !props) return;
  Ref<_W_TEXT_CHAR> run = MakeNumChar(props, format, number, 0, err);
  if (!run) return;
  Owned<_W_LInfo_Num> item = _W_LInfo_Num::New(app(), std::move(run), pen_x_, err);
  if (!item) return;
  item->generated = true;
  pen_x_ += item->width;
  // Laid out again from its reference mark, the line shows the same number.
  value_origin_ = LineOrigin{cur_run_, cur_idx_, 0, true};
  AddLineItem(Owned<_W_P_L_Item>(std::move(item)));
  value_origin_ = LineOrigin{};
  cur_item_ = nullptr;
  cur_class_ = kClassNone;
}

void _W_LInfo_Align::NewSymbolChar(int* err) {
  *err = ERR_OK;
  _W_CHAR_STYLE* props = cur_run_->CharStyle();
  if (!props || props->xchSym == 0) return;
  const int symbol = measure_ ? measure_->TransSymbolChar(props, props->xchSym) : props->xchSym;
  if (symbol == 0) return;
  const float width = CharWidth(props, symbol, err);
  if (*err) return;
  Owned<_W_LInfo_Symbol> item = _W_LInfo_Symbol::New(app(), cur_run_, cur_idx_, pen_x_, width, symbol, err);
  if (!item) return;
  AddLineItem(Owned<_W_P_L_Item>(std::move(item)));
  pen_x_ += width;
  RaiseLine(std::max(cur_run_->ascent, 0), std::max(cur_run_->font_height, 0),
            std::max(cur_run_->font_height, 0));
  cur_item_ = nullptr;
  cur_class_ = kClassNone;
}

int _W_LInfo_Align::NumberTabStop(int end, int64_t first) {
  const int next = SeekTab(end + 1);
  // A hanging indent that the number has not reached is a stop of its own, as documents are
  // authored, and the default grid gives way to it: only a stop the paragraph sets comes first.
  const int hanging = walk_.list_indent;
  if (first >= 0 || hanging <= end) return next;
  for (int i = 0; i < tabs_.Size(); ++i)
    if (tabs_[i].pos > end + 1) return std::min(next, hanging);
  return hanging;
}

int _W_LInfo_Align::CreateBulletNumber(_W_TEXT_PARA* para, int* err) {
  *err = ERR_OK;
  walk_.list_indent = walk_.list_first_line = -1;
  const _W_PARA_STYLE* props = para->ParaStyle();
  _W_LIST_LFO* lfo = document_ && props ? document_->ListOf(props) : nullptr;
  if (!lfo || props->ilvl == 255) return 0;
  const int ilvl = ClampListLevel(props->ilvl);
  _W_LIST_LEVEL* level = lfo->LevelItem(ilvl);
  if (!level) return 0;
  BackupNumber(lfo, ilvl, err);
  if (*err) return 0;
  AdvanceListCounter(lfo, ilvl);
  Ref<_W_Numbering> numbering = _W_Numbering::New(app(), level->nfc, err);
  if (!numbering) return 0;
  // The number is drawn with the level's own run properties over the paragraph's first run.
  Ref<_W_CHAR_STYLE> number_props = level->NumberCharStyle(para->FirstCharStyle(), err);
  if (*err) return 0;
  _W_CHAR_STYLE* run_props = number_props.get();
  Array<uint16_t> text;
  text.SetApp(app());
  ParseNumberformat(lfo, *level, ilvl, *lfo->Counters(ilvl), run_props, &text, err);
  if (*err) return 0;
  Ref<_W_TEXT_CHAR> run = _W_TEXT_CHAR::NewEmpty(app(), Ref<_W_CHAR_STYLE>(run_props), err, kStrUnicode);
  if (!run) return 0;
  for (int i = 0; i < text.Size() && !*err; ++i) run->AddChar(text[i], err);
  if (!*err) MeasureRun(run.get(), err);
  if (*err) return 0;
  // The level's indents stand over those of the paragraph's style; a level that states none
  // leaves the paragraph's.
  const bool own_left = (props->grfIndSet & 1) || !level->position_parsed;
  const bool own_first = (props->grfIndSet & 2) || !level->position_parsed;
  const int64_t left = own_left ? props->dxaLeft : level->left_indent;
  const int64_t first = own_first ? props->dxaLeft1 : level->first_indent;
  int64_t tab = level->number_pos;
  for (int i = 0; i < props->TabCount(); ++i)
    if (props->TabTypeAt(i) == 6 && props->TabPosAt(i) != 0) {
      tab = props->TabPosAt(i);
      break;
    }
  walk_.list_indent = static_cast<int>(left * 600 / 1440);
  walk_.list_first_line = static_cast<int>(std::max<int64_t>(0, (left + first) * 600 / 1440));
  const int width = static_cast<int>(run->Widths());
  int x = static_cast<int>(std::max<int64_t>(0, (left + first) * 600 / 1440));
  if (level->jc == 2)
    x -= width;
  else if (level->jc != 0)
    x -= width / 2;
  numbering->x = x;
  numbering->width = width;
  const int end = x + width;
  int text_x;
  switch (level->ixchFollow) {
    case 1: {
      const float space = CharWidth(run_props, ' ', err);
      text_x = static_cast<int>(end + space);
      break;
    }
    case 2:
      text_x = end;
      break;
    default: {
      text_x = static_cast<int>(tab * 600 / 1440);
      if (end > text_x) text_x = first == 0 ? end : NumberTabStop(end, first);
      break;
    }
  }
  // The number leads the first line: drawing shows it there and the line's height counts it.
  Owned<_W_LInfo_Num> item = _W_LInfo_Num::New(app(), run, static_cast<float>(x), err);
  if (!item) return 0;
  item->generated = true;
  // Pushed on to a line of its own, the number takes the text from the paragraph's start along.
  const LineOrigin placing = std::exchange(value_origin_, LineOrigin{begin_run_, begin_idx_, 0, true, true});
  AddLineItem(Owned<_W_P_L_Item>(std::move(item)));
  value_origin_ = placing;
  numbering->SetChar(std::move(run));
  numbering->x = x;
  numbering->width = width;
  para->SetNumbering(std::move(numbering));
  return text_x;
}

void _W_LInfo_Align::KeepNumberLead(_W_TEXT_PARA* para) {
  _W_Numbering* numbering = para->Numbering();
  _W_P_L_Item* first = cur_line_->First();
  if (!numbering || !first || first->Type() != kItemNum) return;
  // Wherever the number goes, its text keeps the distance the first line gives it.
  const float lead = std::max(0.0f, pen_x_ - first->x);
  static_cast<_W_LInfo_Num*>(first)->lead = lead;
  numbering->lead = static_cast<int32_t>(lead);
}

void _W_LInfo_Align::ReopenWithNumber(_W_TEXT_PARA* para, int* err) {
  *err = ERR_OK;
  // The counters have moved on for this number already: it is the one made, not a new one.
  _W_Numbering* numbering = para->Numbering();
  if (!numbering || !numbering->Char()) return Fail(err, ERR_FAILED);
  Owned<_W_LInfo_Num> item = _W_LInfo_Num::New(app(), Ref<_W_TEXT_CHAR>(numbering->Char()), pen_x_, err);
  if (!item) return;
  item->generated = true;
  item->lead = static_cast<float>(numbering->lead);
  pen_x_ += item->Advance();
  const LineOrigin placing = std::exchange(value_origin_, LineOrigin{begin_run_, begin_idx_, 0, true, true});
  AddLineItem(Owned<_W_P_L_Item>(std::move(item)));
  value_origin_ = placing;
}

}  // namespace zq
