#include "present/text/txbox_align.h"

#include <algorithm>

#include "base/numbers/saturate.h"
#include "drawing/model/draw_object.h"
#include "drawing/style/text_style.h"
#include "drawing/viewer/ms_viewer.h"
#include "framework/jobs/draw_progress.h"
#include "graphics/font/char_width.h"
#include "graphics/font/font_lib.h"

namespace zq {

namespace {

constexpr uint32_t kNoBulletColour = 0x80000000u;
constexpr int kMaxAbsoluteBullet = 400000;  // 4000 points, in hundredths
constexpr int kMaxBulletPercent = 1000;

// Master units (1/576 inch) and tab units (1/1152 inch) to document units, in 64 bits.
int FromTabUnits(int v) { return ClampToInt(int64_t{v} * 600 / 1152); }
int Percent(int v, int percent) { return ClampToInt(int64_t{v} * percent / 100); }

bool IsParagraphMark(int cls) { return cls == PPT_CLASS_PARAGRAPH; }

// The largest slide is 56 inches on a side; text twice as tall is out of sight on any slide
// when its box anchors it at the top. Layout stops there, so a long text shown by many boxes
// costs what they can show, not its length in lines. A centred or bottom-anchored text that
// tall is placed by the height laid out, and so shows its earlier lines. Text boxes on sheets
// are laid out here too and take the same bound.
constexpr int kMostTextHeightMaster = 2 * 56 * 576;

}  // namespace

int _P_Txbx_Align::FromMaster(int v) { return ClampToInt(int64_t{v} * 600 / 576); }

void _P_Txbx_Align::Construct(_PPT_TxBx* box, const PptAlignRequest& request, int* err) {
  box_ = box;
  request_ = request;
  viewer_ = request.host ? request.host->Viewer() : nullptr;
  if (!box_ || !viewer_ || !box_->TextProp()) return Fail(err, ERR_BAD_ARGUMENT);
  runs_ = box_->TextProp();
  tab_stops_.SetApp(app());
  tab_kinds_.SetApp(app());
  merged_.SetApp(app());
  if (request_.width_type == CHAR_WIDTH_VERT_ROTATE) request_.width_type = CHAR_WIDTH_VERT_PPT;
  request_.width = std::max(request_.width, 1);
  request_.height = std::max(request_.height, 1);
  para_style_ = _PPT_PARA_STYLE::New(app(), err);
  if (*err) return;
  char_copy_ = box_->IsOpenXml() ? Ref<_PPT_CHAR_STYLE>(_PPT_CHAR_STYLE_7::New(app(), err))
                                 : _PPT_CHAR_STYLE::New(app(), err);
}

_ALIGN_Hcy* _P_Txbx_Align::DoAlign(int*, int* err) {
  Run(err);
  _ALIGN_Hcy* parent = Parent();
  Release(this);
  return parent;
}

void _P_Txbx_Align::Run(int* err) {
  *err = ERR_OK;
  BeginBox(err);
  const int count = runs_->ParaCount();
  for (int p = 0; p < count && !*err; ++p) {
    _PPT_ParaItem* para = runs_->Para(p);
    last_para_ = p == count - 1;
    _PPT_STYLE_LEVEL* level = box_->StyleLevelItem(para->level);
    BeginParagraph(para, level, err);
    if (!*err) LayRuns(level, para->first, para->end, err);
    if (!*err) EndLine(true, err);
    if (*err) break;  // what was laid out so far stays attached
    box_->text_height = ClampToInt(int64_t{box_->text_height} + lines_->height);
    para->layout_a = lines_->height;
    para->layout_b = lines_->alignment;
    lines_ = nullptr;      // its height is the box's now
    if (TooTall()) break;  // the paragraphs after it keep no lines and are not drawn
  }
  int status = ERR_OK;
  if (!request_.dc) viewer_->SetCharWidthAlgorism(0, &status);
}

void _P_Txbx_Align::BeginBox(int* err) {
  const int length = box_->Length();
  runs_->ClampRuns(length);
  runs_->ResetAlign();
  box_->widths.SetApp(app());
  box_->widths.Clear();
  if (!request_.dc) viewer_->SetCharWidthAlgorism(request_.width_type, err);
  if (*err) return;
  policy_ = viewer_->QueryCharWidthAlgorism(request_.width_type, err);
  if (*err) return;
  font_ = _DRAW_Hcy::FontLib(viewer_, request_.dc);
  if (!policy_ || !font_) return Fail(err, ERR_FONT_ENGINE);
  box_->text_width = 0;
  box_->text_height = 0;
  box_->text_type = request_.width_type;
  char_run_ = 0;
  first_line_of_box_ = true;
  vertical_ = _CHAR_WIDTH_ALGORISM::IsVertical(request_.width_type);
  ppt_vertical_ = vertical_ && request_.host->PairsVerticalDigits();
}

void _P_Txbx_Align::BeginParagraph(_PPT_ParaItem* para, _PPT_STYLE_LEVEL* level, int* err) {
  para_ = para;
  line_ = nullptr;
  item_ = nullptr;
  char_style_ = nullptr;  // damaged text may give the paragraph no run
  Owned<_PPT_ParaLines> lines = Make<_PPT_ParaLines>(app(), err);
  if (!lines) return;
  lines_ = lines.get();
  para->lines = Owned<_BASE_CLASS>(lines.release());
  // Every run starts from its level's style, whether or not its own kind lays the master over.
  para_style_->Close();
  if (level && level->para) para_style_->CopyFrom(level->para.get(), err, -1);
  if (*err) return;
  para->Update_MasterStyle(para_style_.get(), level ? level->para.get() : nullptr, err);
  if (*err) return;
  const _PPT_PARA_STYLE* style = para->Update_Style(para_style_.get(), 0, err);
  if (*err) return;
  if (style != para_style_.get()) para_style_->CopyFrom(style, err, -1);
  if (*err) return;
  const _PPT_PARA_STYLE& s = *para_style_;
  lines_->right_to_left = s.right_to_left != 0;
  picture_ = s.bullet_picture;
  numbered_ = s.has_numbering;
  scheme_ = static_cast<int>(s.numbering_scheme);
  start_ = static_cast<int>(
      std::clamp<uint32_t>(s.numbering_start, PptNumbering::kMinStart, PptNumbering::kMaxStart));
  bullet_char_ = s.bullet_char;
  bullet_font_ = s.bullet_font;
  bullet_colour_ = s.bullet_has_colour ? s.bullet_colour : kNoBulletColour;
  has_bullet_ = s.has_bullet != 0;
  bullet_size_ = 100;
  bullet_absolute_ = false;
  if (s.bullet_size != 0) {
    const uint32_t raw = static_cast<uint32_t>(s.bullet_size);
    bullet_absolute_ = (raw & 0x80000000u) != 0;
    bullet_size_ = static_cast<int>(raw & 0x7FFFFFFFu);
    bullet_size_ = std::clamp(bullet_size_, 1, bullet_absolute_ ? kMaxAbsoluteBullet : kMaxBulletPercent);
  }
  text_margin_ = 0;
  para_font_height_ = 0;
  level_ = std::max(para->level, 0);
  first_line_of_para_ = true;

  auto decode = [](uint32_t raw, bool three_kinds) {
    Spacing sp;
    if (!(raw & 0x80000000u)) {
      sp.value = static_cast<int>(std::min<uint32_t>(raw, 100000));
      return sp;
    }
    sp.kind = three_kinds && (raw & 0x40000000u) ? 2 : 1;
    sp.value = static_cast<int>(raw & (three_kinds ? 0x3FFFFFFFu : 0x7FFFFFFFu));
    return sp;
  };
  line_spacing_ = decode(static_cast<uint32_t>(s.line_spacing), true);
  // Text shrunk to fit its shape gives up part of its spacing, in percent of the line.
  const auto* box_style = request_.text_style && request_.text_style->Type() == TEXT_STYLE_MS
                              ? static_cast<const _MS_TEXT_STYLE*>(request_.text_style)
                              : nullptr;
  if (box_style && box_style->line_reduction > 0 && line_spacing_.kind == 0)
    line_spacing_.value = std::max(0, line_spacing_.value - box_style->line_reduction / 1000);
  space_before_ = decode(static_cast<uint32_t>(s.space_before), false);
  space_after_ = decode(static_cast<uint32_t>(s.space_after), false);
  BuildTabs(err);
}

void _P_Txbx_Align::SetFont(_CHAR_STYLE* style, bool ascii, int* err) {
  if (request_.dc)
    _DRAW_Hcy::SetFontStyle(viewer_, request_.dc, style, request_.text_style, request_.width_type,
                            ascii ? 1 : 0, err, -1);
  else
    viewer_->SetFontStyle(nullptr, style, request_.text_style, request_.width_type, ascii ? 1 : 0, err, -1);
}

int _P_Txbx_Align::Measure(uint16_t ch) const {
  const float w = policy_->CharWidth(font_, ch);
  return std::clamp(Saturate(w), 0, INT16_MAX);
}

int _P_Txbx_Align::WidthAt(const _STRING* text, int i, int* err) {
  Array<int16_t>& widths = box_->widths;
  while (widths.Size() <= i && widths.Size() < measure_to_) {
    const uint16_t ch = static_cast<uint16_t>(text->GetAt(widths.Size()));
    if (!widths.Add(static_cast<int16_t>(Measure(PptCapsChar(ch, char_style_->caps))), err)) return 0;
  }
  return i < widths.Size() ? widths[i] : 0;
}

bool _P_Txbx_Align::TooTall() const {
  const int64_t laid = int64_t{box_->text_height} + (lines_ ? lines_->height : 0);
  return laid > FromMaster(kMostTextHeightMaster);
}

void _P_Txbx_Align::LayRuns(_PPT_STYLE_LEVEL* level, int first, int end, int* err) {
  para_end_ = end;
  const _STRING* text = box_->String();
  const int length = box_->Length();
  bool first_run = true;
  // Runs that end before the paragraph are behind us; an empty paragraph takes the run at its
  // position (or the last one) so that its line gets that run's font size.
  while (char_run_ + 1 < runs_->CharCount() && runs_->Char(char_run_)->end <= first &&
         runs_->Char(char_run_)->end < end + (first == end ? 1 : 0))
    ++char_run_;
  for (int r = char_run_; r < runs_->CharCount() && !*err; ++r) {
    _PPT_CharItem* run = runs_->Char(r);
    const int from = std::max(first, run->first);
    const int to = std::min(end, run->end);
    const bool empty_para = first == end && first_run;
    if (to <= from && !empty_para) {
      if (run->first >= end) break;
      continue;
    }
    char_run_ = r;
    char_copy_->Close();
    if (level && level->chars) char_copy_->CopyFrom(level->chars.get(), -1);
    run->Update_MasterStyle(char_copy_.get(), level ? level->chars.get() : nullptr, err);
    if (*err) return;
    char_style_ = run->Update_Style(char_copy_.get(), 0, err);
    if (*err) return;
    run_ascii_ = text && to > from ? text->IsAscii(from, to) != 0 : true;
    SetFont(char_style_, run_ascii_, err);
    if (*err) return;
    run_size_ = char_style_->size;
    if (!request_.extra_props.empty()) ReadExtraProps((char_style_->style_bits >> 10) & 0xF);
    run_baseline_ = policy_->BaseLine(font_);
    run_height_ = policy_->Height(font_);
    para_font_height_ = std::max(para_font_height_, run_height_);
    if (line_spacing_.kind == 2) {
      run_spaced_ = line_spacing_.value;
    } else {
      run_spaced_ = Percent(run_height_, line_spacing_.value);
      run_baseline_ = Percent(run_baseline_, line_spacing_.value);
    }
    if (first_run) {
      NewLine(err);
      if (*err) return;
      first_run = false;
    }
    // Only this paragraph's characters: the next one may be of another level, in another size.
    measure_to_ = text ? std::min(to, length) : 0;
    digit_pair_ = 0;
    PlaceChars(from, to, err);
    if (empty_para || run->end >= end) break;
  }
  if (first_run && !*err) NewLine(err);  // no character run at all
}

int _P_Txbx_Align::CharClass(uint16_t ch) const {
  if (ch >= 0x7F) return PPT_CLASS_ANY;
  switch (ch) {
    case 0x09:
      return PPT_CLASS_TAB;
    case 0x0A:
      return PPT_CLASS_LINE_FEED;
    case 0x0B:
      return PPT_CLASS_LINE_BREAK;
    case 0x0D:
      return PPT_CLASS_PARAGRAPH;
    case '-':
      return PPT_CLASS_ANY;
    default:
      break;
  }
  if (ch <= 0x20) return PPT_CLASS_SPACE;
  if (ch >= '0' && ch <= '9') return ppt_vertical_ ? PPT_CLASS_DIGIT_PAIR : PPT_CLASS_WORD;
  return PPT_CLASS_WORD;
}

void _P_Txbx_Align::PlaceChars(int first, int end, int* err) {
  const _STRING* text = box_->String();
  for (int i = first; i < end && !*err; ++i) {
    if (TooTall()) return;
    const uint16_t ch = static_cast<uint16_t>(text->GetAt(i));
    const int field = box_->FieldAt(i);
    const int cls = CharClass(ch);
    int advance = 0;
    Ref<_STRING> field_text;
    uint8_t deferred = 0;
    if (field != 0) {
      field_text = FieldString(field, &deferred, err);
      if (*err) return;
      if (!field_text) {  // a field without text takes no room
        item_ = nullptr;
        continue;
      }
      for (int k = 0; k < field_text->Length(); ++k)
        advance += Measure(static_cast<uint16_t>(field_text->GetAt(k)));
    } else {
      advance = WidthAt(text, i, err);
      if (*err) return;
      if (cls == PPT_CLASS_DIGIT_PAIR) {
        if (digit_pair_++ % 2 == 1) advance = 0;
      } else {
        digit_pair_ = 0;
      }
    }
    if (request_.wrap && cls != PPT_CLASS_SPACE && line_has_char_ && int64_t{x_} + advance > limit_) {
      Owned<_PPT_L_Item> carried;
      if (cls == PPT_CLASS_WORD && last_class_ == PPT_CLASS_WORD && item_ && line_->Count() > 1 &&
          line_->LastItem() == item_) {
        carried = line_->items.Pop();
      }
      EndLine(false, err);
      if (*err) return;
      if (carried) {
        carried->x = x_;
        x_ = ClampToInt(int64_t{x_} + carried->width);
        item_ = carried.get();
        if (!line_->items.Add(std::move(carried), err)) return;
        line_has_char_ = true;
      }
    }
    if (field != 0) {
      item_ = nullptr;
      SettleTabs();
      auto* f = line_->Add<_PPT_LInfo_MCAtom>(err);
      if (!f) return;
      f->text = std::move(field_text);
      Ref<_CHAR_STYLE> clone = char_style_->Clone(err);
      if (*err) return;
      f->style = Ref<_PPT_CHAR_STYLE>(static_cast<_PPT_CHAR_STYLE*>(clone.get()));
      f->field = field;
      f->position = i;
      f->deferred = deferred;
      f->x = x_;
      f->width = advance;
      x_ = ClampToInt(int64_t{x_} + advance);
      last_class_ = -1;  // a field is an item of its own
    } else {
      if (!item_ || cls != last_class_) {
        NewItem(i, cls, err);
        if (*err) return;
      }
      last_class_ = cls == PPT_CLASS_TAB ? PPT_CLASS_LINE_FEED : cls;
      if (item_) {
        auto* s = static_cast<_PPT_LInfo_Str*>(item_);
        x_ = ClampToInt(int64_t{x_} + advance);
        s->end = i + 1;
        s->width = ClampToInt(int64_t{s->width} + advance);
      }
    }
    line_has_char_ = true;
    // A paragraph mark counts for the height only on a line of its own, so that an empty
    // paragraph keeps the height of its font and a mark after text adds none.
    if (cls != PPT_CLASS_PARAGRAPH || line_->Count() == 0) {
      line_->baseline = std::max(line_->baseline, run_baseline_);
      line_->font_height = std::max(line_->font_height, run_height_);
      line_->height = std::max(line_->height, run_spaced_);
    }
    if (cls == PPT_CLASS_LINE_BREAK || (cls == PPT_CLASS_PARAGRAPH && i != para_end_ - 1)) {
      last_class_ = cls;
      EndLine(false, err);
    }
  }
}

void _P_Txbx_Align::NewItem(int i, int cls, int* err) {
  item_ = nullptr;
  SettleTabs();
  if (cls == PPT_CLASS_TAB) {
    auto* tab = line_->Add<_PPT_LInfo_Tab>(err);
    if (!tab) return;
    SeekTab(x_, &tab->stop, &tab->kind);
    tab->x = x_;
    tab->width = std::max(0, tab->stop - x_);
    if (!tab->IsReCalcable()) x_ = ClampToInt(int64_t{x_} + tab->width);
    return;
  }
  if (cls < PPT_CLASS_SPACE) return;
  auto* s = line_->Add<_PPT_LInfo_Str>(err);
  if (!s) return;
  s->char_class = cls;
  s->first = i;
  s->end = i;
  s->x = x_;
  item_ = s;
}

void _P_Txbx_Align::NewLine(int* err) {
  line_ = lines_->Add(err);
  if (!line_) return;
  line_has_char_ = false;
  item_ = nullptr;
  line_->baseline = run_baseline_;
  line_->font_height = run_height_;
  line_->height = run_spaced_;
  const _PPT_PARA_STYLE& s = *para_style_;
  if (lines_->Count() == 1) {
    x_ = FromMaster(ClampToInt(int64_t{s.margin_left_x} + s.indent_x));
    x_ = ClampToInt(int64_t{x_} + CreateBullet(x_, err));
    if (*err) return;
  } else if (box_->IsOpenXml()) {
    x_ = FromMaster(s.margin_left_x);  // continuation lines of Open XML text start at the margin
  } else {
    x_ = text_margin_;
  }
  const int along = vertical_ ? request_.height : request_.width;
  limit_ = ClampToInt(int64_t{along} - FromMaster(s.margin_right_x));
}

void _P_Txbx_Align::EndLine(bool final, int* err) {
  CheckBullet(final);
  SettleTabs();
  AlignLine(final || IsParagraphMark(last_class_));
  LineHeight(final);
  WidestLine();
  first_line_of_box_ = false;
  first_line_of_para_ = IsParagraphMark(last_class_);
  if (final) return;
  NewLine(err);
}

void _P_Txbx_Align::WidestLine() {
  // A line is as long as its items and the gaps between them; the text reaches at least as far
  // as its farthest item's end, indents and alignment included, so that both the overflow of a
  // centred line and the end of an indented one stay inside the drawn band.
  int64_t length = 0, reach = 0;
  for (int i = 0; i < line_->Count(); ++i) {
    const _PPT_L_Item* item = line_->Item(i);
    length += std::max(item->width, 0);
    if (i > 0) {
      const _PPT_L_Item* previous = line_->Item(i - 1);
      length += std::max<int64_t>(0, int64_t{item->x} - previous->x - previous->width);
    }
    reach = std::max(reach, int64_t{item->x} + item->width);
  }
  box_->text_width = std::max(box_->text_width, ClampToInt(std::max(length, reach)));
}

void _P_Txbx_Align::AlignLine(bool final) {
  const int alignment = para_style_->alignment;
  lines_->alignment = request_.centre ? 1 : alignment;
  const int count = line_->Count();
  int begin = 0;
  while (begin < count) {
    // A segment goes on while each item starts where the one before it ends.
    int last = begin;
    int64_t w = line_->Item(begin)->width;
    while (last + 1 < count &&
           line_->Item(last + 1)->x <= int64_t{line_->Item(last)->x} + line_->Item(last)->width) {
      ++last;
      w += line_->Item(last)->width;
    }
    const bool last_segment = last == count - 1;
    const int64_t s = line_->Item(begin)->x;
    int64_t e = s + w;
    if ((last_segment || e > limit_) && s < limit_) e = limit_;
    int place_end = last;
    _PPT_L_Item* tail = line_->Item(last);
    if (tail->IsSpaceChar()) {
      if (last == begin) {
        begin = last + 1;
        continue;
      }
      w -= tail->width;
      tail->width = 0;
      place_end = last - 1;
    }
    const int64_t free = e - s - w;
    int64_t shift = 0;
    switch (alignment) {
      case 0:
        if (request_.centre) shift = free / 2;
        break;
      case 1:
        shift = free / 2;
        break;
      case 2:
        shift = request_.centre ? free / 2 : free;
        break;
      case 4:
      case 5: {
        int chars = 0;
        for (int k = begin; k <= place_end; ++k) chars += line_->Item(k)->CharLength();
        if (chars > 1) {
          const int d = static_cast<int>(std::clamp<int64_t>(free / (chars - 1), 0, INT16_MAX));
          for (int k = begin; k <= place_end; ++k) line_->Item(k)->AddDistributed(d);
        }
        break;
      }
      default: {
        if (final && last_segment) break;
        int spaces = 0;
        for (int k = begin; k <= place_end; ++k) spaces += line_->Item(k)->IsSpaceChar() ? 1 : 0;
        if (spaces == 0) break;
        const int a = static_cast<int>(std::clamp<int64_t>(free / spaces, 0, INT16_MAX));
        for (int k = begin; k <= place_end; ++k) line_->Item(k)->AddSpaceWidth(a);
        break;
      }
    }
    int64_t pos = s + shift;
    for (int k = begin; k <= place_end; ++k) {
      _PPT_L_Item* item = line_->Item(k);
      item->x = ClampToInt(pos);
      pos += item->width;
    }
    begin = last + 1;
  }
}

void _P_Txbx_Align::LineHeight(bool final) {
  auto extra = [this](const Spacing& sp) {
    return sp.kind == 1 ? sp.value : Percent(para_font_height_, sp.value);
  };
  // Space before opens each paragraph but the box's first; a mark inside a run opens one too.
  if (first_line_of_para_ && !first_line_of_box_ && space_before_.value != 0) {
    const int add = extra(space_before_);
    line_->height = ClampToInt(int64_t{line_->height} + add);
    line_->baseline = ClampToInt(int64_t{line_->baseline} + add);
  }
  if ((final || IsParagraphMark(last_class_)) && !(final && last_para_) && space_after_.value != 0)
    line_->height = ClampToInt(int64_t{line_->height} + extra(space_after_));
  lines_->height = ClampToInt(int64_t{lines_->height} + line_->height);
}

// Tabs.

void _P_Txbx_Align::BuildTabs(int* err) {
  // A distance that comes to less than one unit would never advance: the default takes over.
  const int distance = para_style_->default_tab >= 1 ? para_style_->default_tab : runs_->default_tab;
  tab_distance_ = FromTabUnits(distance);
  if (tab_distance_ < 1) tab_distance_ = FromTabUnits(_PPT_StyleTxProp::kDefaultTab);
  tab_stops_.Clear();
  tab_kinds_.Clear();
  if (para_style_->tabs.Count() == 0 && runs_->tabs.Count() == 0) return;
  merged_.MergeTabs(&runs_->tabs, &para_style_->tabs, err);
  if (*err) return;
  int previous = 0;
  for (int i = 0; i < merged_.Count(); ++i) {
    const uint32_t stop = merged_.stops[i];
    const int pos = std::max(previous, FromTabUnits(_PPT_TABS::Position(stop)));
    previous = pos;
    if (!tab_stops_.Add(pos, err) || !tab_kinds_.Add(_PPT_TABS::Kind(stop), err)) return;
  }
}

void _P_Txbx_Align::SeekTab(int x, int* stop, int* kind) const {
  for (int i = 0; i < tab_stops_.Size(); ++i) {
    if (tab_stops_[i] > x) {
      *stop = tab_stops_[i];
      const int k = tab_kinds_[i];
      *kind = k >= _PPT_LInfo_Tab::kCentre && k <= _PPT_LInfo_Tab::kDecimal ? k : _PPT_LInfo_Tab::kLeft;
      return;
    }
  }
  const int64_t next = (int64_t{x} / tab_distance_ + 1) * tab_distance_;
  *stop = ClampToInt(next);
  *kind = _PPT_LInfo_Tab::kLeft;
}

void _P_Txbx_Align::SettleTabs() {
  if (!line_) return;
  // Only the string items after the line's last tab follow it; a left tab has placed them already.
  const int k = line_->last_other;
  if (k < 0 || k >= line_->Count() || line_->Item(k)->Type() != PPT_ITEM_TAB) return;
  auto* tab = static_cast<_PPT_LInfo_Tab*>(line_->Item(k));
  if (!tab->IsReCalcable()) return;
  const int count = line_->Count();
  if (tab->IsReCalcable()) {
    int64_t u = std::max(0, tab->stop - tab->x);
    if (u != 0 && k + 1 < count && line_->Item(k + 1)->Type() == PPT_ITEM_STRING) {
      int j = k + 1;
      while (j + 1 < count && line_->Item(j)->Type() == PPT_ITEM_STRING && !line_->Item(j + 1)->IsSpaceChar())
        ++j;
      int64_t block = 0;
      for (int b = k + 1; b <= j; ++b) block += line_->Item(b)->width;
      if (tab->kind == _PPT_LInfo_Tab::kCentre) {
        u -= block / 2;
      } else if (tab->kind == _PPT_LInfo_Tab::kRight) {
        u -= block;
      } else {
        // Decimal: the block's width up to its decimal point, when it holds a number.
        const _STRING* text = box_->String();
        bool digit = false;
        int64_t before_point = 0;
        bool done = false;
        for (int b = k + 1; b <= j && !done; ++b) {
          const auto* s = static_cast<const _PPT_LInfo_Str*>(line_->Item(b));
          if (s->char_class != PPT_CLASS_WORD && s->char_class != PPT_CLASS_ANY) continue;
          for (int c = s->first; c < s->end; ++c) {
            const int ch = text->GetAt(c);
            const bool is_digit = ch >= '0' && ch <= '9';
            if (digit && !is_digit && ch != ',') {
              done = true;
              break;
            }
            digit = digit || is_digit;
            before_point += (c < box_->widths.Size() ? box_->widths[c] : 0) + s->extra;
          }
        }
        if (digit) u -= before_point;
      }
    }
    tab->width = static_cast<int>(std::clamp<int64_t>(u, 0, INT32_MAX));
  }
  int64_t pos = int64_t{tab->x} + tab->width;
  for (int b = k + 1; b < count; ++b) {
    _PPT_L_Item* item = line_->Item(b);
    item->x = ClampToInt(pos);
    pos += item->width;
  }
  x_ = ClampToInt(pos);
}

// The extra .ppt properties: a list of records, one of which each character run names by the
// run-grouping bits of its style (bits 10-13). A run naming a record beyond the list, or one cut
// short, takes what the list holds of it.

void _P_Txbx_Align::ReadExtraProps(int index) {
  const std::span<const uint8_t> bytes = request_.extra_props;
  const int size = static_cast<int>(std::min<size_t>(bytes.size(), INT32_MAX));
  int pos = 0;
  auto read = [&](int n) -> uint32_t {
    if (size - pos < n) {
      pos = size;
      return 0;
    }
    uint32_t v = 0;
    for (int k = 0; k < n; ++k) v |= static_cast<uint32_t>(bytes[pos + k]) << (8 * k);
    pos += n;
    return v;
  };
  for (int entry = 0; entry <= index && pos < size; ++entry) {
    const bool apply = entry == index;
    const uint32_t para_mask = read(4);
    if (para_mask & (1u << 23)) {
      const int picture = static_cast<int>(read(2));
      if (apply) picture_ = picture;
    }
    if (para_mask & (1u << 25)) {
      const uint32_t numbered = static_cast<uint32_t>(static_cast<int16_t>(read(2)));
      if (apply) numbered_ = numbered;
    }
    if (para_mask & (1u << 24)) {
      const int scheme = static_cast<int>(read(2));
      const int start =
          std::clamp(static_cast<int>(read(2)), PptNumbering::kMinStart, PptNumbering::kMaxStart);
      if (apply) scheme_ = scheme, start_ = start;
    }
    const uint32_t char_mask = read(4);
    if (char_mask & (1u << 20)) read(4);
    const uint32_t other = read(4);
    if (other & (1u << 5)) read(4);
    if (other & (1u << 6)) read(2);
  }
}

namespace {

/// The character-width type `box` is laid out in for a text style's `type`.
int LayoutWidthType(const _PPT_TxBx* box, int type) {
  // Open XML text also runs downwards ("vert", "eaVert", "vert270"); .ppt text is horizontal or
  // turned, and its other flows are laid out horizontally.
  if (box && box->IsOpenXml())
    return type >= CHAR_WIDTH_HORZ && type <= CHAR_WIDTH_VERT_ROTATE ? type : CHAR_WIDTH_HORZ;
  return type == CHAR_WIDTH_VERT_ROTATE ? type : CHAR_WIDTH_HORZ;
}

}  // namespace

void TxboxAlign(_PPT_TxBx* box, _MS_TEXT_STYLE* style, const PptAlignRequest& request, int* err) {
  *err = ERR_OK;
  if (!box || !request.host) return Fail(err, ERR_BAD_ARGUMENT);
  PptAlignRequest r = request;
  if (style) {
    r.text_style = style;
    r.width_type = LayoutWidthType(box, style->CharWidthAlgorismType());
    r.centre = style->CenterLine() != 0;
    r.wrap = style->wrap != 2;
  }
  if (r.width_type == CHAR_WIDTH_NONE) r.width_type = CHAR_WIDTH_HORZ;
  box->CheckParaInfo(err);
  if (*err) return;
  Owned<_P_Txbx_Align> align = _P_Txbx_Align::New(box->app(), box, r, err);
  if (*err) return;
  align->Run(err);
  if (*err) return;
  // Anchoring moves the lines across their direction: down for horizontal text, left for
  // vertical text, whose lines stack from the right edge.
  const bool vertical = _CHAR_WIDTH_ALGORISM::IsVertical(r.width_type);
  const int64_t extent = vertical ? std::max(r.width, 1) : std::max(r.height, 1);
  const int anchor = style ? style->Anchor_Vertical() : 0;
  if (anchor == 0) box->vertical_offset = 0;
  if (anchor == 1) box->vertical_offset = ClampToInt((extent - box->text_height) / 2);
  if (anchor == 2) box->vertical_offset = ClampToInt(extent - box->text_height);
}

void TxboxAlignShape(PptTextHost* host, _DRAW_ITEM* item, _TEXT_STYLE* style, int width, int height,
                     const PptFieldTexts* fields, int page, std::span<const uint8_t> extra_props, int* err,
                     _DC* dc) {
  *err = ERR_OK;
  auto* box = item ? static_cast<_PPT_TxBx*>(item->ClientTextbox()) : nullptr;
  if (!box || !box->String() || !style || style->Type() != TEXT_STYLE_MS) return;
  auto* ms = static_cast<_MS_TEXT_STYLE*>(style);
  constexpr int kEmuPerUnit = 1500;
  PptAlignRequest request;
  request.host = host;
  request.width = std::max(1, ClampToInt(width - (int64_t{ms->inset_left} + ms->inset_right) / kEmuPerUnit));
  request.height =
      std::max(1, ClampToInt(height - (int64_t{ms->inset_top} + ms->inset_bottom) / kEmuPerUnit));
  request.fields = fields;
  request.slide_number = page;
  request.extra_props = extra_props;
  request.dc = dc;
  TxboxAlign(box, ms, request, err);
  if (*err) return;
  // The shape keeps the size of its laid-out text, across and along its lines: text that
  // overflows the shape is still drawn where only the overflow meets the clip.
  const bool vertical = _CHAR_WIDTH_ALGORISM::IsVertical(LayoutWidthType(box, ms->CharWidthAlgorismType()));
  item->content_width = std::max(0, vertical ? box->text_height : box->text_width);
  item->content_height = std::max(0, vertical ? box->text_width : box->text_height);
}

}  // namespace zq
