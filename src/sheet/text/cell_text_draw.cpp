// A cell's text drawn: its lines placed, turned, stacked or mirrored, with their decorations.
#include "sheet/text/cell_text_box.h"

#include <algorithm>
#include <cmath>

#include "framework/viewer/viewer.h"
#include "graphics/device/dc.h"
#include "graphics/font/arabic_shaping.h"
#include "graphics/geometry/path.h"
#include "sheet/model/facade.h"

namespace zq {

namespace {

constexpr double kPi = 3.14159265358979323846;
/// Fill repeats a text at most this often, however wide its area.
constexpr int kMaxFillRepeats = 1024;

/// Underline codes: 2 and 0x22 (accounting double) are double lines, 0 none, others single.
int UnderLineStyle(int code) { return code == 0 ? 0 : code == 2 || code == 0x22 ? 3 : 1; }

}  // namespace

void _XLS_CELL_TEXT::DrawText(_DC* dc, const _X_XF_STYLE* xf, int x, int y, int width, int height, int scale,
                              int* err) {
  *err = ERR_OK;
  placed_.Clear();
  picture_placed_ = false;
  if (text_.Empty() || !dc) return;
  font_scale_ = scale > 0 ? scale : kFullScale;
  stacked_ = xf && xf->Stacked();
  const int ha = Alignment(xf);
  const int va = VAlignment(xf);
  _X_FONT* base = XfFont(xf);
  PrepareDirection(xf, err);
  if (!*err) CalcPhoneticBaseline(base, err);
  if (*err) return;
  const bool lines = (xf && xf->wrap) || ha == CELL_H_JUSTIFY || ha == CELL_H_DISTRIBUTED ||
                     va == CELL_V_JUSTIFY || va == CELL_V_DISTRIBUTED;
  if (stacked_)
    DrawStacked(dc, base, x, y, width, height, ha, va, !lines, err);
  else if (lines)
    DrawLines(dc, base, x, y, width, height, ha, va, err);
  else
    DrawOne(dc, base, x, y, width, height, ha, va, xf && xf->shrink, err);
  // The glyph rotation never outlives the text, also after a failure.
  if (rotation_) dc->Set_Glyph_Rotate(0, 0, 0);
  dc->SkipLine();
  mirror_ = false;
}

// Right-to-left text (the sheet's or the format's reading order, or Arabic letters) is placed
// from the right edge. Arabic text is shaped and drawn leftwards character by character.
void _XLS_CELL_TEXT::PrepareDirection(const _X_XF_STYLE* xf, int* err) {
  const int n = text_.Size();
  arabic_ = _ArabicShaping::hasArabic(text_.Data(), n) != 0;
  rtl_ = arabic_ || (xf && xf->reading_order == 2) || (viewer_ && viewer_->right_to_left.load());
  mirror_ = false;
  if (!arabic_) return;
  if (!shaper_) shaper_ = _ArabicShaping::New(app(), err);
  if (*err) return;
  display_.SetApp(app());
  display_.Resize(n, err);
  if (*err) return;
  const int len = shaper_->shape(text_.Data(), n, display_.Data(), n, err);
  // Shaping keeps the length; a shaper that did not falls back to the letters as stored.
  if (*err || len != n) {
    *err = ERR_OK;
    std::copy(text_.begin(), text_.end(), display_.begin());
  }
  _ArabicShaping::dight(display_.Data(), n, err);
}

void _XLS_CELL_TEXT::Bar(_DC* dc, float x, float top, float width, float height, int* err) {
  Ref<_PATH> path = _PATH::New(app(), 5, err);
  if (*err) return;
  const float xs[4] = {x, x + width, x + width, x};
  const float ys[4] = {top, top, top + height, top + height};
  for (int i = 0; i < 4 && !*err; ++i) {
    float px = xs[i], py = ys[i];
    if (rotation_) {
      const float dx = px - rot_cx_, dy = py - rot_cy_;
      px = static_cast<float>(rot_cx_ + dx * rot_cos_ + dy * rot_sin_);
      py = static_cast<float>(rot_cy_ - dx * rot_sin_ + dy * rot_cos_);
    }
    if (i == 0)
      path->MoveTo(static_cast<int>(px), static_cast<int>(py), err);
    else
      path->LineTo(static_cast<int>(px), static_cast<int>(py), err);
  }
  if (!*err) path->Close(err);
  if (!*err) dc->DrawFill(path.get(), 0, 0, err, 1);
}

// Underlines and strike-outs are placed by the font's height at 1440 twips an inch in both
// workbook formats, at the text's scale.
int _XLS_CELL_TEXT::ScaledFontHeight() const {
  const _X_FONT* font = fonts_->Font();
  const int64_t h = font ? int64_t{std::max(0, font->height)} * 600 / 1440 : fonts_->FontHeight();
  return static_cast<int>(h * font_scale_ / kFullScale);
}

void _XLS_CELL_TEXT::Decorate(_DC* dc, float x, int baseline, float width, int* err) {
  if (!fonts_->Strike() && !fonts_->Underline()) return;
  // Heights in document units at the font scale; lines are filled bars of height / 50. The
  // viewer's underline pen would do the same job, but on a screen such a line is far below a
  // pixel, and the pen leaves it a grey trace and merges a double line into one.
  const int h = ScaledFontHeight();
  const int thick = std::max(1, h / 50);
  dc->SetSolidPalette(fonts_->Colour(), 0);
  if (fonts_->Strike()) Bar(dc, x, static_cast<float>(baseline - h / 4), width, thick, err);
  if (const int style = UnderLineStyle(fonts_->Underline()); style && !*err) {
    const float top = static_cast<float>(baseline + int64_t{h} * 80 / 1000);
    Bar(dc, x, top, width, thick, err);
    if (style == 3 && !*err) Bar(dc, x, top + thick * 2, width, thick, err);
  }
}

void _XLS_CELL_TEXT::DecorateStacked(_DC* dc, float mid, float top, int start, int end, int* err) {
  if (!fonts_->Strike() && !fonts_->Underline()) return;
  const int h = ScaledFontHeight();
  const int thick = std::max(1, h / 50);
  dc->SetSolidPalette(fonts_->Colour(), 0);
  float y = top;
  // Every character is struck through on its own, across its own width and where a line of
  // horizontal text would strike it: h / 4 above its baseline.
  const float strike = static_cast<float>(fonts_->GlyphBaseLine() - h / 4);
  for (int i = start; i < end && !*err; ++i) {
    const float step = fonts_->Width(measured_[i]);
    if (fonts_->Strike()) {
      const float w = fonts_->GlyphWidth(measured_[i]);
      if (w > 0) Bar(dc, mid - w * 0.5f, y + strike, w, thick, err);
    }
    y += step;
  }
  // The underline runs down the right side of the column.
  if (const int style = UnderLineStyle(fonts_->Underline()); style && !*err) {
    const float x = mid + h * 0.5f;
    Bar(dc, x, top, thick, y - top, err);
    if (style == 3 && !*err) Bar(dc, x + thick * 2, top, thick, y - top, err);
  }
}

float _XLS_CELL_TEXT::DrawRun(_DC* dc, _X_FONT* base, float x, int baseline, int start, int end, int* err) {
  _FontLib* lib = fonts_->QueryFontLib(err);
  if (*err) return x;
  for (int pos = start; pos < end && !*err;) {
    if (pos == picture_pos_) {
      // The picture ends where the line ends, below the baseline by the font's descent.
      SetFont(fonts_->FontAt(base, runs_.Span(), pos), err);
      if (*err) return x;
      picture_x_ = static_cast<int>(x);
      picture_y_ = baseline + (fonts_->Height() - fonts_->BaseLine()) - picture_h_;
      picture_placed_ = true;
      x += picture_w_;
      ++pos;
      continue;
    }
    int stop = _XLS_CELL_FONT::RunEnd(runs_.Span(), pos, end);
    if (picture_pos_ > pos && picture_pos_ < stop) stop = picture_pos_;
    SetFont(fonts_->FontAt(base, runs_.Span(), pos), err);
    if (*err) return x;
    const int core = CoreEnd(pos, stop);
    const float w = CalcWidths(base, pos, stop, err);
    SetFont(fonts_->FontAt(base, runs_.Span(), pos), err);
    if (*err) return x;
    const float core_w = CalcWidths(base, pos, core, err);
    if (*err) return x;
    float at = x;
    if (mirror_) {
      // Laid out left to right, drawn mirrored about the box: the first character rightmost.
      at = mirror_axis_ - x - w;
      float right = at + core_w;
      for (int i = pos; i < core && !*err; ++i) {
        right -= fonts_->Width(measured_[i]);
        lib->DrawText_Unicode(dc, right, baseline, display_.Data(), i, 1, 0, err, 1);
      }
    } else if (core > pos) {
      lib->DrawText_Unicode(dc, x, baseline, text_.Data(), pos, core - pos, 0, err, 1);
      if (char_w_.Size() == text_.Size()) {
        float cx = x;
        for (int i = pos; i < core; ++i) {
          char_x_[i] = cx;
          char_w_[i] = fonts_->Width(measured_[i]);
          cx += char_w_[i];
        }
      }
    }
    if (!*err) placed_.Add(PlacedRun{pos, stop, at, baseline, rotation_}, err);
    if (!*err) Decorate(dc, at, baseline, core_w, err);
    x += w;
    pos = stop;
  }
  return x;
}

void _XLS_CELL_TEXT::Mirror(int x, int w, float* px, float width) {
  if (arabic_) {
    // Each run is mirrored as it is drawn.
    mirror_ = true;
    mirror_axis_ = 2.0f * x + w;
    return;
  }
  *px = 2.0f * x + w - (*px + width);
}

void _XLS_CELL_TEXT::BeginRotation(_DC* dc, int x, int y, int w, int h) {
  rot_cx_ = x + w / 2;
  rot_cy_ = y + h / 2;
  const double a = rotation_ * kPi / 180;
  rot_sin_ = std::sin(a);
  rot_cos_ = std::cos(a);
  dc->Set_Glyph_Rotate(-10 * rotation_, rot_cx_, rot_cy_);
}

void _XLS_CELL_TEXT::DrawOne(_DC* dc, _X_FONT* base, int x, int y, int w, int h, int ha, int va, bool shrink,
                             int* err) {
  if (ha != CELL_H_FILL) return DrawLine(dc, base, x, y, w, h, ha, va, shrink, err);
  // Fill repeats the text unrotated, in the cell's font only.
  Array<TextRun> kept;
  kept.SetApp(app());
  kept.Append(runs_.Span(), err);
  if (*err) return;
  runs_.Clear();
  const int rotation = rotation_;
  rotation_ = 0;
  DrawLine(dc, base, x, y, w, h, ha, va, false, err);
  rotation_ = rotation;
  int ignored = ERR_OK;
  runs_.Append(kept.Span(), &ignored);
}

void _XLS_CELL_TEXT::DrawLine(_DC* dc, _X_FONT* base, int x, int y, int w, int h, int ha, int va, bool shrink,
                              int* err) {
  const int n = text_.Size();
  if (shrink) {
    const int factor = CalcShrinkToFit(base, w, err);
    if (*err || factor == 0) return;
    font_scale_ = static_cast<int>(int64_t{font_scale_} * factor / kFullScale);
  }
  const Metrics m = LineMetrics(base, 0, n, err);
  const float tw = CalcWidths(base, 0, n, err);
  if (*err) return;
  float px = static_cast<float>(x);
  int py = y;
  int reps = 1;
  if (rotation_ == 0) {
    switch (ha) {
      case CELL_H_CENTER:
        px += (w - tw) * 0.5f;
        break;
      case CELL_H_RIGHT:
        px += w - (indent_ + tw);
        break;
      case CELL_H_FILL:
        reps = tw > 0 ? static_cast<int>(std::clamp(w / tw, 1.0f, static_cast<float>(kMaxFillRepeats))) : 1;
        break;
      default:
        px += indent_;
        break;
    }
    py += va == CELL_V_TOP ? 0 : va == CELL_V_BOTTOM ? h - m.height : (h - m.height) / 2;
    if (rtl_) Mirror(x, w, &px, tw * reps);
  } else {
    RotatePos(ha, va, tw, m.height, x, y, w, h, &px, &py);
    BeginRotation(dc, x, y, w, h);
  }
  for (int r = 0; r < reps && !*err; ++r) px = DrawRun(dc, base, px, py + m.baseline, 0, n, err);
  if (!*err) DrawPhonetic(dc, base, py, 0, n, err);
}

// One line turned about the box centre: laid out unrotated in a box of the line's length
// (the width up to 44 degrees, the height beyond) centred on the cell.
void _XLS_CELL_TEXT::RotatePos(int ha, int va, float tw, int th, int x, int y, int w, int h, float* px,
                               int* py) const {
  const int r = rotation_;
  const bool along_width = r >= -44 && r <= 44;
  const int L = along_width ? w : h, M = along_width ? h : w;
  int along = ha, across = va;
  if (!along_width) {
    along = va;
    across = ha;
    if (r == 90) along = along == 0 ? 2 : along == 2 ? 0 : along;
    if (r == -90) across = across == 0 ? 2 : across == 2 ? 0 : across;
  }
  if (along > 2) along = 1;
  if (across > 2) across = 1;
  tw = std::min<float>(tw, static_cast<float>(L));
  const double a = -r * kPi / 180;
  const double bw = std::fabs(tw * std::cos(a)) + std::fabs(th * std::sin(a));
  const double bh = std::fabs(tw * std::sin(a)) + std::fabs(th * std::cos(a));
  const bool right_angle = r == 90 || r == -90;
  float ox = static_cast<float>(x + (w - L) / 2);
  int oy = y + (h - M) / 2;
  if (along == 1)
    ox += static_cast<float>(static_cast<int>((L - tw) / 2));
  else if (right_angle)
    ox += along == 2 ? L - tw : 0;
  else
    ox += static_cast<float>(static_cast<int>(std::floor((L - bw) / 2)));
  if (across == 1)
    oy += (M - th) / 2;
  else if (right_angle)
    oy += across == 2 ? M - th : 0;
  else
    oy += static_cast<int>(std::floor((M - bh) / 2));
  *px = ox;
  *py = oy;
}

void _XLS_CELL_TEXT::DrawLines(_DC* dc, _X_FONT* base, int x, int y, int w, int h, int ha, int va, int* err) {
  if (ha == CELL_H_FILL) return DrawOne(dc, base, x, y, w, h, ha, va, false, err);
  if (rotation_ && rotation_ != 90 && rotation_ != -90)
    return DrawTurnedLines(dc, base, x, y, w, h, ha, va, err);
  // The indent narrows the box of unturned text.
  if (!rotation_) {
    if (ha == CELL_H_LEFT || ha == CELL_H_DISTRIBUTED) x += indent_;
    if (ha == CELL_H_LEFT || ha == CELL_H_RIGHT) w -= indent_;
    if (ha == CELL_H_DISTRIBUTED) w -= 2 * indent_;
  }
  int bx = x, by = y, bw = w, bh = h, along = ha, across = va;
  if (rotation_) {
    // The box turns about its centre; the block is placed by the horizontal code, each line
    // along its length by the vertical one.
    BeginRotation(dc, x, y, w, h);
    bx = x + (w - h) / 2;
    by = y + (h - w) / 2;
    bw = h;
    bh = w;
    along = va == CELL_V_JUSTIFY ? CELL_H_JUSTIFY : va == CELL_V_DISTRIBUTED ? CELL_H_DISTRIBUTED : va;
    across = ha == CELL_H_JUSTIFY ? CELL_V_JUSTIFY : ha == CELL_H_DISTRIBUTED ? CELL_V_DISTRIBUTED : ha;
    if (rotation_ == 90 && along <= 2) along = 2 - along;
    if (rotation_ == -90 && across <= 2) across = 2 - across;
  }
  const int total = CalcWrapLines(base, bw, err);
  if (*err) return;
  const int lines = line_ends_.Size();
  int top = by, gap = 0;
  const bool spread = across == CELL_V_JUSTIFY || across == CELL_V_DISTRIBUTED;
  if (spread && lines > 1)
    gap = std::max(0, (bh - total) / (lines - 1));
  else if (across == CELL_V_CENTER || (spread && across == CELL_V_DISTRIBUTED))
    top += (bh - total) / 2;
  else if (across == CELL_V_BOTTOM)
    top += bh - total;
  int start = 0;
  for (int l = 0; l < lines && !*err; ++l) {
    const int end = line_ends_[l];
    const Metrics m = LineMetrics(base, start, std::max(end, start + 1), err);
    const float lw = CalcDistributWidth(base, start, end, err);
    const int gaps = CalcDistributCount(start, end);
    const bool last = l == lines - 1;
    float px = static_cast<float>(bx), extra = 0;
    if (along == CELL_H_CENTER) {
      px += (bw - lw) * 0.5f;
    } else if (along == CELL_H_RIGHT) {
      px += bw - lw;
    } else if ((along == CELL_H_JUSTIFY && !last) || along == CELL_H_DISTRIBUTED) {
      if (gaps > 0)
        extra = (bw - lw) / gaps;
      else if (along == CELL_H_DISTRIBUTED)
        px += (bw - lw) * 0.5f;
    }
    if (rtl_ && !rotation_) Mirror(bx, bw, &px, lw + extra * gaps);
    for (int pos = start; pos < end && !*err;) {
      bool has_gap = false;
      const int stop = std::min(WordEnd(pos, &has_gap), end);
      const int core = CoreEnd(pos, stop);
      const float after = DrawRun(dc, base, px, top + m.baseline, pos, core, err);
      px = after + CalcWidths(base, core, stop, err);
      if (has_gap && CoreEnd(stop, end) > stop) px += extra;
      pos = std::max(stop, pos + 1);
    }
    if (!*err) DrawPhonetic(dc, base, top, start, end, err);
    top += line_heights_[l] + gap;
    dc->SkipLine();
    start = end;
  }
}

// Wrapped text at an angle other than a right one: the lines, broken at the box width up to 44
// degrees and at its height beyond, are placed as one block of their widest width and whole
// height and turned about the box centre.
void _XLS_CELL_TEXT::DrawTurnedLines(_DC* dc, _X_FONT* base, int x, int y, int w, int h, int ha, int va,
                                     int* err) {
  const bool along_width = rotation_ >= -44 && rotation_ <= 44;
  const int total = CalcWrapLines(base, along_width ? w : h, err);
  float widest = 0;
  int start = 0;
  for (int l = 0; l < line_ends_.Size() && !*err; ++l) {
    widest = std::max(widest, CalcDistributWidth(base, start, line_ends_[l], err));
    start = line_ends_[l];
  }
  if (*err) return;
  float px = 0;
  int top = 0;
  RotatePos(ha, va, widest, total, x, y, w, h, &px, &top);
  BeginRotation(dc, x, y, w, h);
  start = 0;
  for (int l = 0; l < line_ends_.Size() && !*err; ++l) {
    const int end = line_ends_[l];
    const Metrics m = LineMetrics(base, start, std::max(end, start + 1), err);
    const float lw = CalcDistributWidth(base, start, end, err);
    if (*err) return;
    // Lines keep the horizontal code inside the block while it runs along the width.
    float lx = px;
    if (along_width && ha == CELL_H_CENTER)
      lx += (widest - lw) * 0.5f;
    else if (along_width && ha == CELL_H_RIGHT)
      lx += widest - lw;
    DrawRun(dc, base, lx, top + m.baseline, start, CoreEnd(start, end), err);
    if (!*err) DrawPhonetic(dc, base, top, start, end, err);
    top += line_heights_[l];
    dc->SkipLine();
    start = end;
  }
}

// Stacked text: one character below the other, columns from right to left. Without wrapping
// the whole text is one column, however far it runs past the box.
void _XLS_CELL_TEXT::DrawStacked(_DC* dc, _X_FONT* base, int x, int y, int w, int h, int ha, int va,
                                 bool one_column, int* err) {
  _FontLib* lib = fonts_->QueryFontLib(err);
  if (*err) return;
  int total = 0;
  if (one_column) {
    wrap_kept_ = false;
    line_ends_.Clear();
    line_heights_.Clear();
    total = LineMetrics(base, 0, text_.Size(), err).height;
    line_ends_.Add(text_.Size(), err);
    line_heights_.Add(total, err);
  } else {
    total = CalcWrapLines(base, h, err);
  }
  if (*err) return;
  const int columns = line_ends_.Size();
  int right = x + w, gap = 0;
  const bool spread = ha == CELL_H_JUSTIFY || ha == CELL_H_DISTRIBUTED;
  if (spread && columns > 1)
    gap = std::max(0, (w - total) / (columns - 1));
  else if (ha == CELL_H_LEFT)
    right = x + total;
  else if (ha == CELL_H_CENTER || ha == CELL_H_DISTRIBUTED)
    right -= (w - total) / 2;
  int start = 0;
  for (int c = 0; c < columns && !*err; ++c) {
    const int end = line_ends_[c];
    const float len = CalcDistributWidth(base, start, end, err);
    const int gaps = CalcDistributCount(start, end);
    const bool last = c == columns - 1;
    float top = static_cast<float>(y), extra = 0;
    if (va == CELL_V_CENTER)
      top += (h - len) * 0.5f;
    else if (va == CELL_V_BOTTOM)
      top += h - len;
    else if ((va == CELL_V_JUSTIFY && !last) || va == CELL_V_DISTRIBUTED) {
      // The free length goes into the column's gaps; a distributed column without any is centred.
      if (gaps > 0)
        extra = (h - len) / gaps;
      else if (va == CELL_V_DISTRIBUTED)
        top += (h - len) * 0.5f;
    }
    const int column = line_heights_[c];
    const int mid = right - column / 2;
    for (int pos = start; pos < end && !*err;) {
      bool has_gap = false;
      const int word_end = std::min(WordEnd(pos, &has_gap), end);
      const int core = CoreEnd(pos, word_end);
      for (int at = pos; at < core && !*err;) {
        const int stop = _XLS_CELL_FONT::RunEnd(runs_.Span(), at, core);
        const float seg = CalcWidths(base, at, stop, err);
        SetFont(fonts_->FontAt(base, runs_.Span(), at), err);
        if (*err) return;
        lib->Vert_Center_DrawText_Unicode(dc, mid, top, text_.Data(), at, stop - at, 0, err, 1);
        if (!*err) placed_.Add(PlacedRun{at, stop, static_cast<float>(mid), static_cast<int>(top), 0}, err);
        if (!*err) DecorateStacked(dc, static_cast<float>(mid), top, at, stop, err);
        top += seg;
        at = stop;
      }
      top += CalcWidths(base, core, word_end, err);
      if (has_gap && CoreEnd(word_end, end) > word_end) top += extra;
      pos = std::max(word_end, pos + 1);
    }
    right -= column + gap;
    dc->SkipLine();
    start = end;
  }
}

}  // namespace zq
