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
#include "hwp/model/controls.h"

namespace zq {

namespace {

/// Units drawn in one call; longer items are drawn in pieces.
constexpr int kChunk = 128;

/// What a text unit is drawn as: controls and the paragraph end are not drawn.
uint16_t Drawn(uint16_t ch) {
  const uint16_t shown = HwpVisibleChar(ch);
  return shown < 32 ? 0 : shown;
}

int UnderlineKind(const HwpCharShape& shape) { return static_cast<int>((shape.properties >> 2) & 3); }
int StrikeKind(const HwpCharShape& shape) { return static_cast<int>((shape.properties >> 18) & 7); }

}  // namespace

void HwpLineDrawer::Bind(_VIEWER* viewer, const _HWP_DocInfo* info, int* err) {
  viewer_ = viewer;
  info_ = info;
  style_ = _FontStyle::New(viewer->app(), err);
}

_FontLib* HwpLineDrawer::Select(_DC* dc, int32_t shape, int* err, int percent) {
  _FontLib* font = _DRAW_Hcy::FontLib(viewer_, dc);
  if (!font) return Fail(err, ERR_FONT_ENGINE, nullptr);
  HwpMeasure::FillStyle(info_ ? info_->CharShapeAt(shape) : nullptr, style_.get());
  if (percent != 100) style_->size = std::max(1, style_->size * percent / 100);
  font->SetFontStyle(style_.get(), err, nullptr, nullptr);
  return *err ? nullptr : font;
}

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
  if (!dc->TestClip(x, top, 1 << 20, std::max(1, line->height))) return;
  for (const _HWP_P_L_ITEM* it = line->FirstItem(); it && !*err; it = it->Next()) {
    if (it->Type() == kLineItemString) {
      const auto* item = static_cast<const _HWP_P_L_ITEM_STR*>(it);
      if (item->IsSpaceChar() && !item->run) continue;
      DrawText(dc, para, item, x, baseline, err);
    } else if (it->Type() == kLineItemAutoNumber) {
      DrawNumber(dc, static_cast<const _HWP_P_L_ITEM_AUTO_NUMBER*>(it), x, baseline, page_number, err);
    } else if (it->Type() == kLineItemTab) {
      DrawLeader(dc, static_cast<const _HWP_P_L_ITEM_TAB*>(it), x, baseline, err);
    } else if (it->Type() == kLineItemDutmal) {
      DrawDutmal(dc, static_cast<const _HWP_P_L_ITEM_DUTMAL*>(it), x, baseline, err);
    } else if (it->Type() == kLineItemCompose) {
      DrawCompose(dc, static_cast<const _HWP_P_L_ITEM_COMPOSE*>(it), x, baseline, err);
    }
  }
  if (!*err && mark_.para == para) DrawFindMark(dc, line, x, top, err);
}

void HwpLineDrawer::DrawFindMark(_DC* dc, const _HWP_PARA_LINE* line, int32_t x, int32_t top, int* err) {
  // Within an item the characters are taken as equally wide.
  int64_t left = INT64_MAX, right = INT64_MIN;
  for (const _HWP_P_L_ITEM* it = line->FirstItem(); it; it = it->Next()) {
    const int32_t from = std::max(it->begin, mark_.start), to = std::min(it->end, mark_.end);
    if (from >= to || it->end <= it->begin) continue;
    const int64_t span = it->end - it->begin;
    left = std::min(left, x + it->x + int64_t{it->width} * (from - it->begin) / span);
    right = std::max(right, x + it->x + int64_t{it->width} * (to - it->begin) / span);
  }
  if (left >= right) return;
  viewer_->Draw_FindBlock(dc, ClampToInt(left), top, ClampToInt(right), top + std::max(1, line->height), err);
}

void HwpLineDrawer::DrawNumber(_DC* dc, const _HWP_P_L_ITEM_AUTO_NUMBER* item, int32_t x, int32_t baseline,
                               int page_number, int* err) {
  const float at = static_cast<float>(x + item->x);
  const int32_t shape = item->shape;
  if (item->text_length > 0) return DrawUnits(dc, item->text, item->text_length, at, baseline, shape, err);
  if (!item->control) return;
  uint16_t units[12];
  if (item->control->Type() == kItemFootnote) {
    // A note's mark in the text: its number, raised.
    const auto* note = static_cast<const _HWP_SPCH_FOOTNOTE*>(item->control);
    const HwpFontMetric m = HwpMeasure::MetricOf(info_ ? info_->CharShapeAt(shape) : nullptr);
    return DrawUnits(dc, units, HwpDecimal(note->number, units), at, baseline - m.ascent / 3, shape, err);
  }
  const auto* number = static_cast<const _HWP_SPCH_NUMBER*>(item->control);
  if (number->NumberKind() != 0) return;  // other numbers are made at layout
  DrawUnits(dc, units, HwpDecimal(page_number < 1 ? 1 : page_number, units), at, baseline, shape, err);
}

void HwpLineDrawer::DrawLeader(_DC* dc, const _HWP_P_L_ITEM_TAB* item, int32_t x, int32_t baseline,
                               int* err) {
  if (item->fill == 0 || item->width <= 0) return;
  const int32_t shape = item->tab ? item->tab->CharShape() : -1;
  const HwpCharShape* cs = info_ ? info_->CharShapeAt(shape) : nullptr;
  HwpLine line;
  line.kind = item->fill;
  line.width = static_cast<uint8_t>(HwpLineWeight(item->fill));
  line.colour = cs ? cs->text_colour : 0;
  const int32_t y = baseline - HwpMeasure::MetricOf(cs).size * 35 / 100;
  HwpDrawLine(dc, x + item->x, y, x + item->x + item->width, y, line, err);
}

float HwpLineDrawer::Width(_DC* dc, const uint16_t* units, int count, int32_t shape, int percent, int* err) {
  _FontLib* font = Select(dc, shape, err, percent);
  if (!font) return 0;
  float w = 0;
  for (int i = 0; i < count; ++i) w += font->CharWidth(units[i]);
  return w;
}

void HwpLineDrawer::DrawDutmal(_DC* dc, const _HWP_P_L_ITEM_DUTMAL* item, int32_t x, int32_t baseline,
                               int* err) {
  const _HWP_SPCH_DUTMAL* control = item->control;
  const int32_t shape = control->CharShape();
  const HwpFontMetric m = HwpMeasure::MetricOf(info_ ? info_->CharShapeAt(shape) : nullptr);
  const int ratio = control->ratio ? static_cast<int>(control->ratio) : 50;
  uint16_t units[kChunk];
  // Main text on the baseline, ruby text centred over (or under) it.
  const _STRING* texts[2] = {control->text.get(), control->ruby.get()};
  for (int k = 0; k < 2 && !*err; ++k) {
    const _STRING* text = texts[k];
    if (!text) continue;
    const int n = std::min(text->Length(), kChunk);
    for (int i = 0; i < n; ++i) units[i] = static_cast<uint16_t>(text->GetAt(i));
    const int percent = k == 0 ? 100 : ratio;
    const float w = Width(dc, units, n, shape, percent, err);
    if (*err) return;
    const float left = static_cast<float>(x + item->x) + (static_cast<float>(item->width) - w) / 2;
    int32_t y = baseline;
    if (k == 1) y = control->position == 0 ? baseline - m.ascent : baseline + m.size * ratio / 100;
    DrawUnits(dc, units, n, left, y, shape, err, percent);
  }
}

void HwpLineDrawer::DrawCompose(_DC* dc, const _HWP_P_L_ITEM_COMPOSE* item, int32_t x, int32_t baseline,
                                int* err) {
  const int32_t shape = item->control->CharShape();
  uint16_t units[kChunk];
  int n = 0;
  if (item->frame) {
    units[n++] = item->frame;
  } else if (const _STRING* text = item->control->text.get()) {
    for (; n < text->Length() && n < kChunk; ++n) units[n] = static_cast<uint16_t>(text->GetAt(n));
  }
  // Every character centred on the same place.
  for (int i = 0; i < n && !*err; ++i) {
    const float w = Width(dc, units + i, 1, shape, 100, err);
    DrawUnits(dc, units + i, 1, static_cast<float>(x + item->x) + (static_cast<float>(item->width) - w) / 2,
              baseline, shape, err);
  }
  if (*err || item->digit_count == 0) return;
  // The digits inside the frame, smaller and in white.
  const int percent = 60;
  const float w = Width(dc, item->digits, item->digit_count, shape, percent, err);
  if (*err) return;
  const HwpFontMetric m = HwpMeasure::MetricOf(info_ ? info_->CharShapeAt(shape) : nullptr);
  _FontLib* font = Select(dc, shape, err, percent);
  if (!font) return;
  style_->colour = 0xFFFFFF;
  font->SetFontStyle(style_.get(), err, nullptr, nullptr);
  if (*err) return;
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
  if (!item->IsSpaceChar()) {
    _FontLib* font = Select(dc, shape, err);
    if (!font) return;
    uint16_t units[kChunk];
    float pen = static_cast<float>(left);
    const int32_t end = std::min(item->end, text->Length());
    for (int32_t i = item->begin; i < end && !*err;) {
      int n = 0;
      for (; i < end && n < kChunk; ++i) {
        const uint16_t ch = Drawn(static_cast<uint16_t>(text->GetAt(i)));
        if (!ch) continue;
        units[n++] = ch;
      }
      if (item->extra == 0) {
        pen -= font->DrawText_Unicode(dc, pen, baseline, units, 0, n, 0, err, 1);
        continue;
      }
      for (int k = 0; k < n && !*err; ++k) {
        font->DrawText_Unicode(dc, pen, baseline, units, k, 1, 0, err, 1);
        pen += font->CharWidth(units[k]) + item->extra;
      }
    }
  }
  if (cs && !*err) Decorate(dc, cs, left, baseline, item->width, err);
}

void HwpLineDrawer::Decorate(_DC* dc, const HwpCharShape* shape, int32_t x, int32_t baseline, int32_t width,
                             int* err) {
  const HwpFontMetric m = HwpMeasure::MetricOf(shape);
  HwpLine line;
  line.kind = 1;
  line.width = 0;
  const int underline = UnderlineKind(*shape);
  if (underline == 1 || underline == 3) {
    line.colour = shape->underline_colour;
    const int32_t y = underline == 1 ? baseline + std::max(1, m.size / 10) : baseline - m.ascent;
    HwpDrawLine(dc, x, y, x + width, y, line, err);
  }
  if (StrikeKind(*shape) != 0 && !*err) {
    line.colour = shape->text_colour;
    const int32_t y = baseline - m.ascent / 3;
    HwpDrawLine(dc, x, y, x + width, y, line, err);
  }
}

}  // namespace zq
