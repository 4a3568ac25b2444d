// Items that place their own pieces: equations, two lines in one, and horizontal text in a
// vertical line.
#include <algorithm>

#include "drawing/viewer/ms_viewer.h"
#include "graphics/device/dc.h"
#include "graphics/font/font_lib.h"
#include "word/draw/drawers.h"
#include "word/lines/field_items.h"

namespace zq {

void _W_Para_Drawer::DrawEquation(_DC* dc, const _W_LINEINFO_EQ* item, int* err) {
  const _W_EQ_FORMULA* formula = item->formula.get();
  if (!formula) return;
  // The formula's pieces are placed left to right from its left edge, whatever the line's way.
  WDecoLine line = LineFrame();
  line.reverse = false;
  const int along = ItemLeft(item, item->width);
  const int base = WDecorator::Baseline(line);
  for (const WEqPiece& piece : formula->pieces.Span()) {
    _W_BASE_CHAR* run = piece.run;
    if (!run || run->Type() != kRunText || piece.to <= piece.from || piece.from < 0 ||
        piece.to > run->Length())
      continue;
    _W_CHAR_STYLE* style = run->CharStyle();
    if (!style) continue;
    _DRAW_Hcy::SetFontStyle(viewer_, dc, style, nullptr, CharWidthKind(),
                            run->IsAscii(piece.from, piece.to) ? 1 : 0, err, -1);
    if (*err) return;
    font_ = _DRAW_Hcy::FontLib(viewer_, dc);
    if (!font_) return Fail(err, ERR_FONT_ENGINE);
    // Raised pieces go up in horizontal text and to the right in vertical text.
    const int across =
        WDecorator::Raise(line, style, kind_ == kTextHorizontal ? base + piece.y : base - piece.y);
    DrawChars(dc, run, piece.from, piece.to, static_cast<float>(along + piece.x), across,
              static_cast<int>(piece.letter_spacing), err);
    if (*err) return;
    // Each piece is underlined and struck through on its own baseline.
    WDecoLine piece_line = line;
    if (kind_ == kTextHorizontal) piece_line.top += piece.y;
    const WDecoRun decorated{style, piece.width};
    deco_.DrawUnderlines(dc, piece_line, along + piece.x, &decorated, 1, err);
    if (*err) return;
    deco_.DrawStrike(dc, piece_line, style, along + piece.x, piece.width, 1000, err);
    if (*err) return;
  }
}

void _W_Para_Drawer::DrawFELayout(_DC* dc, const _W_LInfo_FELayout* item, int* err) {
  const _W_FELayout_Item* group = item->Group();
  if (!group) return;
  WDecoLine line = LineFrame();
  line.reverse = false;
  const int along = ItemLeft(item, item->width);
  const int base = WDecorator::Baseline(line);
  if (group->Type() == 2) {
    // Two lines in one, at half size: the first raised when a second follows below it. Glyphs
    // standing on the line's centre put the two lines either side of it, each by half its height.
    const _W_FELayout_Warichu* two = static_cast<const _W_FELayout_Warichu*>(group);
    const bool second = !two->second.Empty();
    const bool centred = kind_ == kTextCentred;
    const int raise = !second ? 0 : centred ? two->height1 / 2 : two->height2 * 700 / 1000;
    const int lower = centred ? two->height2 / 2 : line_->raw_height * 150 / 1000;
    const int upper = kind_ == kTextHorizontal ? base - raise : base + raise;
    const int below = kind_ == kTextHorizontal ? base + lower : base - lower;
    const float start = static_cast<float>(along + two->ContentX());
    DrawGroupLine(dc, two->first, start, upper, 500, false, err);
    if (!*err && second) DrawGroupLine(dc, two->second, start, below, 500, false, err);
    if (*err || !two->HasBracket()) return;
    _W_CHAR_STYLE* style = item->CharStyle();
    if (!style) return;
    static constexpr uint16_t kClose[] = {0, ')', ']', '>', '}'};
    const uint16_t brackets[2] = {static_cast<uint16_t>(_W_FELayout_Warichu::BracketChar(two->bracket_kind)),
                                  kClose[two->bracket_kind]};
    _DRAW_Hcy::SetFontStyle(viewer_, dc, style, nullptr, CharWidthKind(), 1, err, -1);
    if (*err) return;
    font_ = _DRAW_Hcy::FontLib(viewer_, dc);
    if (!font_) return Fail(err, ERR_FONT_ENGINE);
    const int at[2] = {along, along + two->ContentX() + two->ContentWidth()};
    const bool shown[2] = {two->open_bracket != 0, two->close_bracket != 0};
    for (int k = 0; k < 2 && !*err; ++k) {
      if (!shown[k]) continue;
      if (kind_ == kTextHorizontal) {
        font_->DrawText_Unicode(dc, static_cast<float>(at[k]), base, brackets, k, 1, 0, err, 1);
        // The brackets are underlined at the line's own size.
        if (!*err) DrawScaledLines(dc, style, at[k], base, two->bracket_width, line_->raw_height, 1000, err);
      } else {
        font_->VertDrawText_Unicode(dc, base, static_cast<float>(at[k]), brackets, k, 1, 0, err, 1);
      }
    }
    return;
  }
  // Horizontal in vertical: upright across a vertical line; turned in horizontal text.
  if (kind_ == kTextHorizontal) {
    const float up_from = static_cast<float>(line.top + line.height / 2 + group->Width() / 2);
    DrawGroupLine(dc, group->first, up_from, along + group->ascent, 1000, true, err);
    // Underlined and struck through across the item, at its own ascent and size.
    _W_CHAR_STYLE* style = item->CharStyle();
    if (*err || !style) return;
    const int ascent = item->ascent >= 0 ? item->ascent : line.ascent;
    const int size = item->raw_height >= 0 ? item->raw_height : line_->raw_height;
    DrawScaledLines(dc, style, along, line.top + ascent, static_cast<int>(item->width), size, 1000, err);
  } else {
    const int left = line.top - line.height / 2 - group->Width() / 2;
    const WTextKind saved = kind_;
    kind_ = kTextHorizontal;  // the group's own text runs across
    DrawGroupLine(dc, group->first, static_cast<float>(left), along + group->ascent, 1000, false, err);
    kind_ = saved;
  }
}

void _W_Para_Drawer::DrawGroupLine(_DC* dc, const WItemChain& items, float along, int across, int scale,
                                   bool rotated, int* err) {
  for (const _W_P_L_Item* it = items.First(); it && !*err; it = it->Next()) {
    if (!_W_P_L_Item::IsToString(it)) continue;
    const _W_LInfo_Str* str = static_cast<const _W_LInfo_Str*>(it);
    // Item positions inside a group are laid out at the group's own size already; turned text
    // runs upwards from its start.
    float at = rotated ? along - it->x : along + it->x;
    int i = str->first_idx;
    for (_W_BASE_CHAR* run = str->first_run; run && !*err; run = run->Next(), i = 0) {
      const int stop = run == str->end_run ? str->end_idx : run->Length();
      _W_CHAR_STYLE* style = run->CharStyle();
      const int from = std::max(0, i);
      if (run->Type() == kRunText && style && stop > from) {
        const int size = _W_CHAR_STYLE::FontSize(style) * scale / 1000;
        _DRAW_Hcy::SetFontStyle(viewer_, dc, style, nullptr, rotated ? 1 : CharWidthKind(),
                                run->IsAscii(from, stop) ? 1 : 0, err, size);
        if (*err) return;
        font_ = _DRAW_Hcy::FontLib(viewer_, dc);
        if (!font_) return Fail(err, ERR_FONT_ENGINE);
        const _TEXT_STR* text = run->Text();
        const float w = run->Widths(from, stop) * static_cast<float>(scale) / 1000.0f;
        if (rotated && text && text->Type() != _TEXT_STR::kAscii) {
          font_->Rotate270_DrawText_Unicode(dc, across, at, text->Units(), from, stop - from, 0, err, 1);
          at -= w;
        } else if (rotated && text) {
          font_->Rotate270_DrawText_Ascii(dc, across, at, text->Bytes(), from, stop - from, 0, err, 1);
          at -= w;
        } else {
          DrawChars(dc, run, from, stop, at, across, 0, err);
          if (!*err && kind_ == kTextHorizontal)
            DrawScaledLines(dc, style, static_cast<int>(at), across, static_cast<int>(w), size, scale, err);
          at += w;
        }
      }
      if (run == str->end_run) break;
    }
  }
}

void _W_Para_Drawer::DrawScaledLines(_DC* dc, const _W_CHAR_STYLE* style, int left, int baseline, int length,
                                     int size, int scale, int* err) {
  *err = ERR_OK;
  if (length <= 0) return;
  if (style->kul != 0 && ms_viewer_) {
    ms_viewer_->DrawUnderLine(dc, left, baseline + size * 80 / 1000, length, style->kul,
                              WPainter::ULineWidth(size), style->UnderlineColor(dc->IndexColorTable()), 0,
                              err);
    if (*err) return;
  }
  // The strike-through takes its height from the text's own baseline.
  WDecoLine line = LineFrame();
  line.reverse = false;
  line.top = baseline - line.ascent;
  deco_.DrawStrike(dc, line, style, left, length, scale, err);
}

}  // namespace zq
