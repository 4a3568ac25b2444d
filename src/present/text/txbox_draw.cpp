#include "present/text/txbox_draw.h"

#include <algorithm>

#include "base/numbers/saturate.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/font/char_width.h"
#include "graphics/font/font_lib.h"

namespace zq {

namespace {

constexpr uint32_t kLinkColour = 0x06000000u;  // scheme entry 6, the hyperlink colour

}  // namespace

void _PPT_Txbx_Draw_Horz::Construct(PptTextHost* host, _PPT_TxBx* box, _TEXT_STYLE* style, int* err) {
  host_ = host;
  viewer_ = host ? host->Viewer() : nullptr;
  box_ = box;
  text_style_ = style;
  units_.SetApp(app());
  if (!viewer_ || !box_ || !box_->TextProp()) return Fail(err, ERR_BAD_ARGUMENT);
  runs_ = box_->TextProp();
  work_ = box_->IsOpenXml() ? Ref<_PPT_CHAR_STYLE>(_PPT_CHAR_STYLE_7::New(app(), err))
                            : _PPT_CHAR_STYLE::New(app(), err);
}

_DRAW_Hcy* _PPT_Txbx_Draw_Horz::DoDraw(_DC* dc, int*, int* err) {
  Draw(dc, err);
  _DRAW_Hcy* parent = Parent();
  Release();
  return parent;
}

void _PPT_Txbx_Draw_Horz::Draw(_DC* dc, int* err) {
  *err = ERR_OK;
  if (!dc || !box_->String()) return;
  // A line wider than the area is drawn whole: the visible band widens, centred on the area.
  visible_left_ = left_;
  visible_width_ = width_;
  if (box_->text_width > width_) {
    visible_left_ = ClampToInt(int64_t{left_} - (int64_t{box_->text_width} - width_) / 2);
    visible_width_ = box_->text_width;
  }
  font_ = _DRAW_Hcy::FontLib(viewer_, dc);
  if (!font_) return Fail(err, ERR_FONT_ENGINE);
  line_top_ = top_;
  for (int p = 0; p < runs_->ParaCount() && !*err; ++p) {
    _PPT_ParaItem* para = runs_->Para(p);
    auto* lines = static_cast<_PPT_ParaLines*>(para->lines.get());
    if (!lines) continue;
    level_ = box_->StyleLevelItem(para->level);
    for (int l = 0; l < lines->Count() && !*err; ++l) {
      const _PPT_LInfo* line = lines->Line(l);
      if (dc->TestClip(visible_left_, line_top_, visible_width_, std::max(line->height, 1)))
        DrawLine(dc, line, err);
      line_top_ = ClampToInt(int64_t{line_top_} + std::max(line->height, 0));
      dc->SkipLine();
    }
  }
}

void _PPT_Txbx_Draw_Horz::DrawLine(_DC* dc, const _PPT_LInfo* line, int* err) {
  const int h = std::max(line->height, 1);
  for (int i = 0; i < line->Count() && !*err; ++i) {
    const _PPT_L_Item* item = line->Item(i);
    const int x = ClampToInt(int64_t{left_} + item->x);
    if (dc->TestClip(x, line_top_, ClampToInt(int64_t{item->width} + h), h)) DrawItem(dc, line, item, err);
  }
}

void _PPT_Txbx_Draw_Horz::DrawItem(_DC* dc, const _PPT_LInfo* line, const _PPT_L_Item* item, int* err) {
  if (!item->visible) return;
  const int x = ClampToInt(int64_t{left_} + item->x);
  switch (item->Type()) {
    case PPT_ITEM_STRING:
      return DrawText(dc, line, static_cast<const _PPT_LInfo_Str*>(item), err);
    case PPT_ITEM_BULLET: {
      const auto* bullet = static_cast<const _PPT_LInfo_Bullet*>(item);
      work_->CopyFrom(bullet->style.get(), -1);
      work_->symbol_first = 1;
      return DrawString(dc, line, x, bullet->text.get(), work_.get(), err);
    }
    case PPT_ITEM_BULLET_PICTURE: {
      const auto* pic = static_cast<const _PPT_LInfo_BulletPic*>(item);
      const int y = ClampToInt(int64_t{line_top_} + line->baseline - pic->picture_height);
      if (!host_->DrawBulletPicture(dc, pic->picture, x, y, pic->picture_width, pic->picture_height, err) &&
          !*err)
        dc->AddImageUndrawID(pic->picture, err);
      return;
    }
    case PPT_ITEM_FIELD: {
      const auto* field = static_cast<const _PPT_LInfo_MCAtom*>(item);
      work_->CopyFrom(field->style.get(), -1);
      Ref<_STRING> text = field->text;
      // A slide number left open at layout takes the number of the page being drawn, in a
      // string of this drawing's own.
      const int page = field->deferred ? host_->PageNumber(dc) : -1;
      if (page >= 0) {
        uint16_t digits[12];
        int n = 0;
        char reversed[12];
        unsigned v = static_cast<unsigned>(page);
        do {
          reversed[n++] = static_cast<char>('0' + v % 10);
          v /= 10;
        } while (v != 0 && n < 11);
        for (int k = 0; k < n; ++k) digits[k] = static_cast<uint16_t>(reversed[n - 1 - k]);
        text = _STRING::New(app(), digits, n, err);
        if (*err) return;
      }
      DrawString(dc, line, x, text.get(), work_.get(), err);
      if (!*err && work_->hyperlink)
        host_->AddLinkArea(work_->hyperlink.get(), x, line_top_, ClampToInt(int64_t{x} + item->width),
                           ClampToInt(int64_t{line_top_} + line->height), err);
      return;
    }
    default:
      return;
  }
}

void _PPT_Txbx_Draw_Horz::DrawString(_DC* dc, const _PPT_LInfo* line, int x, const _STRING* text,
                                     _PPT_CHAR_STYLE* style, int* err) {
  if (!text || text->Length() == 0) return;
  const int n = text->Length();
  _DRAW_Hcy::SetFontStyle(viewer_, dc, style, text_style_, CHAR_WIDTH_HORZ, text->IsAscii(0, n) ? 1 : 0, err,
                          -1);
  if (*err) return;
  units_.Resize(n, err);
  if (*err) return;
  for (int i = 0; i < n; ++i) units_[i] = static_cast<uint16_t>(text->GetAt(i));
  const int baseline = ClampToInt(int64_t{line_top_} + line->baseline);
  font_->DrawText_Unicode(dc, static_cast<float>(x), baseline, units_.Data(), 0, n, 0, err, 1);
}

_PPT_CHAR_STYLE* _PPT_Txbx_Draw_Horz::RunStyle(int i, int* err) {
  for (int r = 0; r < runs_->CharCount(); ++r) {
    _PPT_CharItem* run = runs_->Char(r);
    if (i < run->first || i >= run->end) continue;
    work_->Close();
    if (level_ && level_->chars) work_->CopyFrom(level_->chars.get(), -1);
    run->Update_MasterStyle(work_.get(), level_ ? level_->chars.get() : nullptr, err);
    if (*err) return nullptr;
    _PPT_CHAR_STYLE* style = run->Update_Style(work_.get(), 0, err);
    if (*err) return nullptr;
    if (style != work_.get()) work_->CopyFrom(style, -1);
    return work_.get();
  }
  return nullptr;
}

int _PPT_Txbx_Draw_Horz::LinkedUntil(int first, int end, _MS_Hyperlink** link) const {
  *link = nullptr;
  // Ranges that end at or before `first` are behind the stretch; each stretch covers at least
  // one character, so drawing always moves on.
  for (int k = 0; k < box_->InteractCount(); ++k) {
    const PptTxInteract* range = box_->Interact(k);
    if (range->end <= first || range->end <= range->first) continue;
    if (range->first >= end) break;
    if (range->first > first) return range->first;
    *link = range->hyperlink;
    return std::min(end, range->end);
  }
  return end;
}

void _PPT_Txbx_Draw_Horz::DrawText(_DC* dc, const _PPT_LInfo* line, const _PPT_LInfo_Str* item, int* err) {
  const _STRING* text = box_->String();
  const int end = std::min(item->end, box_->Length());
  int64_t x = int64_t{left_} + item->x;
  const int baseline = ClampToInt(int64_t{line_top_} + line->baseline);
  for (int i = std::max(item->first, 0); i < end && !*err;) {
    _PPT_CHAR_STYLE* style = RunStyle(i, err);
    if (*err) return;
    int stop = end;
    for (int r = 0; r < runs_->CharCount(); ++r) {
      const _PPT_CharItem* run = runs_->Char(r);
      if (i >= run->first && i < run->end) stop = std::min(stop, run->end);
    }
    if (!style) {  // characters outside every run are drawn in the level's style
      work_->Close();
      if (level_ && level_->chars) work_->CopyFrom(level_->chars.get(), -1);
      style = work_.get();
      for (int r = 0; r < runs_->CharCount(); ++r)
        if (runs_->Char(r)->first > i) stop = std::min(stop, runs_->Char(r)->first);
    }
    _MS_Hyperlink* link = nullptr;
    bool linked = false;
    if (box_->whole_box_link && box_->InteractCount() == 0) {
      linked = true;
    } else if (box_->InteractCount() > 0) {
      stop = LinkedUntil(i, stop, &link);
      linked = link != nullptr;
    }
    stop = std::max(stop, i + 1);
    if (linked) {
      style->colour = kLinkColour;
      style->Set_Hyperlink(link);
    }
    const int count = stop - i;
    _DRAW_Hcy::SetFontStyle(viewer_, dc, style, text_style_, CHAR_WIDTH_HORZ, text->IsAscii(i, stop) ? 1 : 0,
                            err, -1);
    if (*err) return;
    units_.Resize(count, err);
    if (*err) return;
    int64_t width = int64_t{item->extra} * count;
    for (int k = 0; k < count; ++k) {
      units_[k] = static_cast<uint16_t>(text->GetAt(i + k));
      width += i + k < box_->widths.Size() ? box_->widths[i + k] : 0;
    }
    font_->DrawText_Unicode(dc, static_cast<float>(x), baseline, units_.Data(), 0, count, item->extra, err,
                            1);
    if (*err) return;
    DrawLines(dc, style, ClampToInt(x), baseline, ClampToInt(width), linked, line, err);
    if (!*err && link)
      host_->AddLinkArea(link, ClampToInt(x), line_top_, ClampToInt(x + width),
                         ClampToInt(int64_t{line_top_} + line->height), err);
    x += width;
    i = stop;
  }
}

void _PPT_Txbx_Draw_Horz::DrawLines(_DC* dc, _PPT_CHAR_STYLE* style, int x, int baseline, int width,
                                    bool link, const _PPT_LInfo* line, int* err) {
  const int fh = std::max(line->font_height, 0);
  const int thickness = std::max(fh / 50, 1);
  if (style->strike_kind == 1 || style->strike_kind == 2) {
    const int size = style->size / 12;
    int y = baseline;
    if (style->position > 0) y -= 450 * size / 1000;
    if (style->position < 0) y += 150 * size / 1000;
    const int s = style->FontSize_UseIss();
    const int t = std::max(s / 50, 1);
    if (style->strike_kind == 1) {
      viewer_->DrawUnderLine(dc, x, y - s / 4, width, 1, t, style->Color(dc), 0, err);
    } else {
      viewer_->DrawUnderLine(dc, x, y - s / 5, width, 1, t, style->Color(dc), 0, err);
      if (!*err) viewer_->DrawUnderLine(dc, x, y - s * 300 / 1000, width, 1, t, style->Color(dc), 0, err);
    }
    if (*err) return;
  }
  if (link || (style->style_bits & PPT_UNDERLINE))
    viewer_->DrawUnderLine(dc, x, baseline + fh * 80 / 1000, width, link ? 1 : style->underline_kind,
                           thickness, style->UnderLineColor(dc), 0, err);
}

void DrawTxtbox(PptTextHost* host, _DC* dc, _PPT_TxBx* box, _TEXT_STYLE* style, int x, int y, int w, int h,
                int* err) {
  *err = ERR_OK;
  if (!host || !box || !dc) return Fail(err, ERR_BAD_ARGUMENT);
  const int type = box->text_type > 0 ? box->text_type : CHAR_WIDTH_HORZ;
  if (_CHAR_WIDTH_ALGORISM::IsVertical(type)) return;  // vertical text has no drawer yet
  (void)h;
  Owned<_PPT_Txbx_Draw_Horz> drawer = _PPT_Txbx_Draw_Horz::New(box->app(), host, box, style, err);
  if (*err) return;
  drawer->SetArea(x, ClampToInt(int64_t{y} + box->vertical_offset), w);
  drawer->Draw(dc, err);
}

}  // namespace zq
