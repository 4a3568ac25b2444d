// Text of a line: runs in the line's direction, right-to-left text in its visual order, symbols, and
// page numbers made for the page drawn.
#include <algorithm>

#include "base/numbers/std_lib.h"
#include "framework/viewer/viewer.h"
#include "graphics/device/dc.h"
#include "graphics/font/font_lib.h"
#include "word/draw/drawers.h"
#include "word/lines/field_items.h"

namespace zq {

// Draws from `from` in `run` up to, but not including, `end_idx` in `end`, moving a pen by the
// width DrawTextRun returns for each piece. The result is the distance moved, positive in both
// directions: right to left from 500 to 420 gives 80. An error stops the loop, and the distance
// reached so far is returned.
float _W_Para_Drawer::DrawRuns(_DC* dc, _W_P_L_Item* item, _W_BASE_CHAR* run, int from, _W_BASE_CHAR* end,
                               int end_idx, float extra, bool para_end, int* err) {
  const float start = ItemAlong(item);
  float along = start;
  // Only the first run starts at `from`; later ones start at their first character. Runs that are
  // not text are passed over without moving the pen.
  for (; run && !*err; run = run->Next(), from = 0) {
    const int stop = run == end ? end_idx : run->Length();
    if (run->Type() == kRunText && stop > from) {
      const int first = std::max(0, from);
      // The paragraph's last character takes no justification: five characters at its end get room
      // for four.
      const int spaced = stop - first - (para_end && run == end ? 1 : 0);
      const float width = DrawTextRun(dc, run, first, stop, along, extra, spaced, err);
      along = rtl_ ? along - width : along + width;
    }
    if (run == end) break;
  }
  return rtl_ ? start - along : along - start;
}

// A run without a style or text is not drawn but still returns its width, so DrawRuns leaves its
// room open and places the next run after it.
float _W_Para_Drawer::DrawTextRun(_DC* dc, _W_BASE_CHAR* run, int from, int to, float along, float extra,
                                  int spaced, int* err) {
  _W_CHAR_STYLE* style = run->CharStyle();
  const _TEXT_STR* text = run->Text();
  const int n = to - from;
  // With `extra` 1.5 and four characters spaced, the run gets 6 more. The clamp keeps a count
  // below zero from narrowing it.
  const float room = extra * static_cast<float>(std::max(0, spaced));
  float width = run->Widths(from, to) + room;
  if (!style || !text || n < 1) return width;
  const WDecoLine line = LineFrame();
  _DRAW_Hcy::SetFontStyle(viewer_, dc, style, nullptr, CharWidthKind(), run->IsAscii(from, to) ? 1 : 0, err,
                          -1);
  if (*err) return width;
  font_ = _DRAW_Hcy::FontLib(viewer_, dc);
  if (!font_) return Fail(err, ERR_FONT_ENGINE, width);
  const int baseline = WDecorator::Raise(line, style, WDecorator::Baseline(line));
  // Centred text is placed by the middle of the line instead of the baseline: a top of 100 and a
  // height of 20 give 90.
  const int across = kind_ == kTextCentred ? line.top - line.height / 2 : baseline;
  float left = along;
  if (rtl_) {
    // Right to left, `along` is the run's right end. Letters shaped or reordered take the room
    // their glyphs take, which moves what follows; justification stays room beside them and never
    // spreads joined letters apart.
    const uint16_t* visual = text->Type() == _TEXT_STR::kAscii ? nullptr : VisualUnits(text, from, to, err);
    // Null alone is no failure, as it also means that the stored order can be drawn, so only the
    // error code decides here.
    if (*err) return width;
    if (visual) width = font_->CharWidths(visual, 0, n) + room;
    left = along - width;
    if (visual) {
      font_->DrawText_Unicode(dc, left, across, visual, 0, n, 0, err, 1);
    } else {
      DrawChars(dc, run, from, to, left, across, 0, err);
    }
  } else {
    DrawChars(dc, run, from, to, left, across, static_cast<int>(extra), err);
  }
  if (*err) return width;
  deco_.DrawStrike(dc, line, style, static_cast<int>(along), static_cast<int>(width), 1000, err);
  return width;
}

// Draws stored characters with the font the caller has put in font_, and draws nothing without
// one. `across` is the position perpendicular to the text; the two vertical kinds pass it first,
// because their text advances along y.
void _W_Para_Drawer::DrawChars(_DC* dc, const _W_BASE_CHAR* run, int from, int to, float along, int across,
                               int spacing, int* err) {
  const _TEXT_STR* text = run->Text();
  const int n = to - from;
  if (!text || n < 1 || !font_) return;
  const bool bytes = text->Type() == _TEXT_STR::kAscii;
  switch (kind_) {
    case kTextHorizontal:
      if (rtl_ && !bytes) {
        const uint16_t* visual = VisualUnits(text, from, to, err);
        if (*err) return;
        if (visual) {
          // The reordered buffer already begins at `from`, so it is read from 0, while stored text
          // is read from `from`.
          font_->DrawText_Unicode(dc, along, across, visual, 0, n, spacing, err, 1);
          break;
        }
      }
      if (bytes) {
        font_->DrawText_Ascii(dc, along, across, text->Bytes(), from, n, spacing, err, 1);
      } else {
        font_->DrawText_Unicode(dc, along, across, text->Units(), from, n, spacing, err, 1);
      }
      break;
    case kTextVertical:
      if (bytes) {
        font_->VertDrawText_Ascii(dc, across, along, text->Bytes(), from, n, spacing, err, 1);
      } else {
        font_->VertDrawText_Unicode(dc, across, along, text->Units(), from, n, spacing, err, 1);
      }
      break;
    case kTextCentred:
      if (bytes) {
        font_->Vert_Center_DrawText_Ascii(dc, across, along, text->Bytes(), from, n, spacing, err, 1);
      } else {
        font_->Vert_Center_DrawText_Unicode(dc, across, along, text->Units(), from, n, spacing, err, 1);
      }
      break;
  }
}

// Returns the units in the order they are drawn from the left, or null. Null without an error
// means that the range is empty, out of bounds or has no right-to-left letters; null with an error
// means that a step failed. The result lies in visual_, which the next call overwrites, so it has
// to be drawn before then.
const uint16_t* _W_Para_Drawer::VisualUnits(const _TEXT_STR* text, int from, int to, int* err) {
  const int n = to - from;
  if (n < 1 || from < 0 || to > text->Length() || !WHasRightToLeftLetters(text, from, to)) return nullptr;
  const uint16_t* units = text->Units() + from;
  visual_.SetApp(app());
  visual_.Resize(n, err);
  if (*err) return nullptr;
  // Zero cannot equal `n`, which is at least 1 here, so right-to-left text without Arabic letters
  // takes the plain copy below.
  int shaped = 0;
  if (_ArabicShaping::hasArabic(text, from, to)) {
    if (!shaper_) shaper_ = _ArabicShaping::New(app(), err);
    if (*err) return nullptr;
    shaped = shaper_->shape(units, n, visual_.Data(), n, err);
  }
  // Shaping keeps the length; letters it cannot shape are drawn as stored.
  if (*err || shaped != n) {
    *err = ERR_OK;
    std::copy(units, units + n, visual_.Data());
  }
  _ArabicShaping::dight(visual_.Data(), n, err);
  if (*err) return nullptr;
  // The reversal comes last because the steps before it work on the stored order. Units 1 2 3 4
  // become 4 3 2 1, which the font then draws from the left.
  std::reverse(visual_.Data(), visual_.Data() + n);
  return visual_.Data();
}

void _W_Para_Drawer::DrawSymbol(_DC* dc, _W_LInfo_Symbol* item, int* err) {
  _W_CHAR_STYLE* style = item->CharStyle();
  if (!style || !item->symbol) return;
  _DRAW_Hcy::SetFontStyle(viewer_, dc, style, nullptr, CharWidthKind(), 2, err, -1);
  if (*err) return;
  font_ = _DRAW_Hcy::FontLib(viewer_, dc);
  if (!font_) return Fail(err, ERR_FONT_ENGINE);
  const WDecoLine line = LineFrame();
  const int along = ItemStart(item);
  const int baseline = WDecorator::Raise(line, style, WDecorator::Baseline(line));
  const uint16_t symbol[1] = {item->symbol};
  // The flag is set on the font just for this draw and cleared before the error is looked at, so a
  // failed draw does not leave it on for later text.
  font_->SymbolDrawed(1);
  // Both vertical kinds share the second call, so a symbol in centred text is placed by the
  // baseline and not by the line's middle.
  if (kind_ == kTextHorizontal) {
    font_->DrawText_Unicode(dc, static_cast<float>(ItemLeft(item, item->width)), baseline, symbol, 0, 1, 0,
                            err, 1);
  } else {
    font_->VertDrawText_Unicode(dc, baseline, static_cast<float>(along), symbol, 0, 1, 0, err, 1);
  }
  font_->SymbolDrawed(0);
  if (!*err) deco_.DrawStrike(dc, line, style, along, static_cast<int>(item->width), 1000, err);
}

// Makes the number for DrawPageNumber and returns its measured width, which can differ from
// layout's. It has to run first, as it fills number_, number_length_ and font_. When no number can
// be made, layout's width is returned.
float _W_Para_Drawer::MakePageNumber(_DC* dc, const _W_P_L_Item* item, int* err) {
  // Cleared first, so that an item without a style or with an unusable number leaves
  // DrawPageNumber nothing to draw, instead of the number of the item before.
  number_length_ = 0;
  _W_CHAR_STYLE* style = item->CharStyle();
  if (!style) return item->width;
  const bool count = item->Type() == kItemNumPages;
  const int value = count ? (viewer_ ? viewer_->PageCount() : 1) : dc->page_number;
  // Each item keeps the format layout gave it: the section's in headers and footers.
  const int format = std::max(0, static_cast<const _W_LInfo_FieldStr*>(item)->number_format);
  // The first call has no buffer and just gives the length, so number_ is written only once the
  // length is known to fit kMaxNumber.
  const int n = _StdLib::number_format(format, value, nullptr, 0);
  if (n <= 0 || n > kMaxNumber) return item->width;
  _StdLib::number_format(format, value, number_, 0);
  number_length_ = n;
  _DRAW_Hcy::SetFontStyle(viewer_, dc, style, nullptr, CharWidthKind(), 1, err, -1);
  if (*err) return item->width;
  font_ = _DRAW_Hcy::FontLib(viewer_, dc);
  if (!font_) return Fail(err, ERR_FONT_ENGINE, item->width);
  return font_->CharWidths(number_, 0, n);
}

// Draws what MakePageNumber last left in number_. font_ must still be the one selected there, so
// no other text may be drawn between the two calls.
void _W_Para_Drawer::DrawPageNumber(_DC* dc, const _W_P_L_Item* item, int along, float width, int* err) {
  _W_CHAR_STYLE* style = item->CharStyle();
  if (!style || number_length_ < 1 || !font_) return;
  const WDecoLine line = LineFrame();
  const int baseline = WDecorator::Raise(line, style, WDecorator::Baseline(line));
  if (kind_ == kTextHorizontal) {
    // Right to left, `along` is the number's right end: at 200 with a width of 30 it starts at
    // 170.
    const float left = static_cast<float>(along) - (rtl_ ? width : 0.0f);
    font_->DrawText_Unicode(dc, left, baseline, number_, 0, number_length_, 0, err, 1);
  } else if (kind_ == kTextVertical) {
    font_->VertDrawText_Unicode(dc, baseline, static_cast<float>(along), number_, 0, number_length_, 0, err,
                                1);
  } else {
    font_->Vert_Center_DrawText_Unicode(dc, line.top - line.height / 2, static_cast<float>(along), number_, 0,
                                        number_length_, 0, err, 1);
  }
  if (!*err) deco_.DrawStrike(dc, line, style, along, static_cast<int>(width), 1000, err);
}

}  // namespace zq
