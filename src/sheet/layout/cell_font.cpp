#include "sheet/layout/cell_font.h"

#include <algorithm>

#include "framework/viewer/viewer.h"
#include "graphics/font/freetype_lib.h"
#include "sheet/model/cell_paint.h"
#include "sheet/model/facade.h"

namespace zq {

namespace {

constexpr int kFullScale = 10000;
constexpr int kStackedPolicy = CHAR_WIDTH_VERT_XLS2;

/// Font heights are twips under the workbook's divisor (1600 .xls, 1440 .xlsx).
int FontDivisor(_VIEWER* viewer) {
  const _X_WORKBOOK* book = _X_Func::Book(viewer);
  return book ? book->Format().font_divisor : 1440;
}

}  // namespace

void _XLS_CELL_FONT::Construct(_VIEWER* viewer, int* err) {
  viewer_ = viewer;
  style_ = _FontStyle::New(app(), err);
}

void _XLS_CELL_FONT::UseLocalFontLib(int* err) {
  *err = ERR_OK;
  if (!own_lib_) {
    Owned<_FreetypeLib> lib = _FreetypeLib::NewFontLib(app(), err);
    if (*err) return;
    // The viewer's engine is the FreeType engine its font path made; take the same files.
    if (_FontLib* shared = viewer_ ? viewer_->FontEngine() : nullptr)
      lib->SetFont(static_cast<_FreetypeLib*>(shared), err);
    if (*err) return;
    own_lib_ = std::move(lib);
  }
  lib_ = own_lib_.get();
  have_font_ = false;
}

void _XLS_CELL_FONT::SetUserFontLib(_FontLib* lib, int* err) {
  if (!lib) return Fail(err, ERR_BAD_ARGUMENT);
  *err = ERR_OK;
  own_lib_.reset();
  lib_ = lib;
  have_font_ = false;
}

_FontLib* _XLS_CELL_FONT::QueryFontLib(int* err) {
  if (!lib_) UseLocalFontLib(err);
  if (*err) return nullptr;
  if (!lib_) return Fail(err, ERR_FONT_ENGINE, nullptr);
  return lib_;
}

void _XLS_CELL_FONT::SetFont(_X_FONT* font, int colour, int automatic, int scale, bool stacked, int* err) {
  _FontLib* lib = QueryFontLib(err);
  if (*err) return;
  if (!font) font = _X_Func::DefaultFontStyle(viewer_);
  // The engine may have drawn in another style since (a drawing shares it): compare its key.
  if (have_font_ && font == font_ && colour == req_colour_ && automatic == req_auto_ && scale == scale_ &&
      stacked == stacked_ && lib->isEqual(style_.get(), policy_, this))
    return;
  policy_ =
      viewer_ ? viewer_->QueryCharWidthAlgorism(stacked ? kStackedPolicy : CHAR_WIDTH_HORZ, err) : nullptr;
  if (*err) return;
  _IndexColor* table = viewer_ ? viewer_->getIndexColor() : nullptr;
  // The font fills the style (face, size, weight, slant, position, outline and shadow); a
  // colour of the section's or the cell's own overrides the font's.
  ToFontStyle(font, style_.get(), table, automatic, FontDivisor(viewer_), err);
  if (*err) return;
  if (colour != -1) style_->colour = colour;
  font_height_ = style_->size;
  if (scale != kFullScale) style_->size = static_cast<int>(int64_t{style_->size} * scale / kFullScale);
  lib->SetFontStyle(style_.get(), err, policy_, this);
  if (*err) return;
  font_ = font;
  colour_ = style_->colour;
  req_colour_ = colour;
  req_auto_ = automatic;
  scale_ = scale;
  stacked_ = stacked;
  have_font_ = true;
}

float _XLS_CELL_FONT::Width(int ch) const {
  if (!lib_) return 0;
  const auto c = static_cast<uint16_t>(ch);
  return policy_ ? policy_->CharWidth(lib_, c) : lib_->CharWidth(c);
}

int _XLS_CELL_FONT::BaseLine() const {
  if (!lib_) return 0;
  return policy_ ? policy_->BaseLine(lib_) : lib_->BaseLine();
}

int _XLS_CELL_FONT::Height() const {
  if (!lib_) return 0;
  return policy_ ? policy_->Height(lib_) : lib_->CharHeight();
}

_X_FONT* _XLS_CELL_FONT::FontAt(_X_FONT* base, std::span<const TextRun> runs, int pos) const {
  int id = -1;
  for (const TextRun& r : runs) {
    if (r.pos > pos) break;
    id = r.font;
  }
  if (id < 0) return base;
  _X_FONT* f = _X_Func::FindFontStyle(viewer_, id);
  return f ? f : base;
}

int _XLS_CELL_FONT::RunEnd(std::span<const TextRun> runs, int pos, int end) {
  for (const TextRun& r : runs)
    if (r.pos > pos) return r.pos < end ? r.pos : end;
  return end;
}

float _XLS_CELL_FONT::TextWidth(_X_FONT* base, std::span<const uint16_t> text, std::span<const TextRun> runs,
                                int start, int end, int colour, int automatic, int scale, bool stacked,
                                int* err) {
  *err = ERR_OK;
  float sum = 0;
  if (end > static_cast<int>(text.size())) end = static_cast<int>(text.size());
  for (int pos = start; pos < end && !*err;) {
    const int stop = RunEnd(runs, pos, end);
    SetFont(FontAt(base, runs, pos), colour, automatic, scale, stacked, err);
    for (int i = pos; i < stop && !*err; ++i) sum += Width(text[i]);
    pos = stop;
  }
  return *err ? 0 : sum;
}

int _XLS_CELL_FONT::UnitsWithin(_X_FONT* base, std::span<const uint16_t> text, std::span<const TextRun> runs,
                                int start, int end, float room, bool forward, int scale, int* err) {
  *err = ERR_OK;
  end = std::min(end, static_cast<int>(text.size()));
  if (start >= end) return 0;
  float sum = 0;
  if (forward) {
    for (int pos = start; pos < end;) {
      const int stop = RunEnd(runs, pos, end);
      SetFont(FontAt(base, runs, pos), -1, 0, scale, false, err);
      if (*err) return 0;
      for (int i = pos; i < stop; ++i) {
        sum += Width(text[i]);
        if (sum > room) return i + 1 - start;
      }
      pos = stop;
    }
    return end - start;
  }
  for (int pos = end; pos > start;) {
    // The run that holds unit pos - 1 begins at the last run start at or before it.
    int from = start;
    for (const TextRun& r : runs) {
      if (r.pos > pos - 1) break;
      if (r.pos > from) from = r.pos;
    }
    SetFont(FontAt(base, runs, pos - 1), -1, 0, scale, false, err);
    if (*err) return 0;
    for (int i = pos - 1; i >= from; --i) {
      sum += Width(text[i]);
      if (sum > room) return end - i;
    }
    pos = from;
  }
  return end - start;
}

TextPart ShownPart(_XLS_CELL_FONT* fonts, const _X_XF_STYLE* xf, _X_FONT* font,
                   std::span<const uint16_t> text, std::span<const TextRun> runs, int w, int h, int scale,
                   int* err) {
  *err = ERR_OK;
  const int n = static_cast<int>(text.size());
  // A short text costs little whatever its box: it is kept whole without measuring.
  constexpr int kShortText = 256;
  if (n <= kShortText) return TextPart{0, n};
  const int64_t wide = std::max(w, 0) + int64_t{1}, high = std::max(h, 0) + int64_t{1};
  constexpr int kPoint = 600 / 72;  // the least height of a line, in document units
  auto head = [&](int64_t units) { return TextPart{0, static_cast<int>(std::min<int64_t>(n, units))}; };
  // Lines cut from inside a text break as the whole text does once they start where a line
  // can: the part reaches back to the nearest line feed, else space, no further than its length.
  auto lines_from = [&](int from, int end) {
    int space = -1;
    for (int i = from, stop = std::max(0, from - (end - from)); i > stop; --i) {
      if (text[i - 1] == '\n') return TextPart{i, end - i};
      if (space < 0 && text[i - 1] == ' ') space = i;
    }
    return space < 0 ? TextPart{from, end - from} : TextPart{space, end - space};
  };
  auto end_part = [&](int64_t units) {
    const int count = static_cast<int>(std::min<int64_t>(n, units));
    return lines_from(n - count, n);
  };
  auto mid_part = [&](int64_t units) {
    const int count = static_cast<int>(std::min<int64_t>(n, units));
    return lines_from((n - count) / 2, (n - count) / 2 + count);
  };
  if (!xf) return head(wide);
  const int rotation = xf->Stacked() ? 0 : xf->Rotate();
  const bool lines = xf->wrap || xf->h_align == XF_H_JUSTIFY || xf->h_align == XF_H_DISTRIBUTED ||
                     xf->v_align == XF_V_JUSTIFY || xf->v_align == XF_V_DISTRIBUTED;
  const bool across = rotation > 44 || rotation < -44;
  if (xf->Stacked()) return head((high / kPoint + 1) * (wide / kPoint + 1));
  if (lines) {
    const int64_t count = (across ? high : wide) * ((across ? wide : high) / kPoint + 1);
    // Level lines taller than their box stand on its bottom edge, or about its middle: what
    // shows is their end, or their middle.
    if (!rotation && xf->v_align == XF_V_BOTTOM) return end_part(count);
    if (!rotation && xf->v_align == XF_V_CENTER) return mid_part(count);
    return head(count);
  }
  // Shrunk text may go down to one percent of its size.
  if (xf->shrink) return head(wide * 100);
  if (rotation) return head(std::max(wide, high));
  if (xf->h_align == XF_H_CENTER || xf->h_align == XF_H_CENTER_ACROSS) {
    if (n <= wide) return TextPart{0, n};
    const int64_t half = wide / 2 + 1, mid = n / 2;
    const int64_t from = std::max<int64_t>(0, mid - half);
    return TextPart{static_cast<int>(from), static_cast<int>(std::min<int64_t>(n - from, 2 * half))};
  }
  if (n <= 1) return TextPart{0, n};
  const bool tail = xf->h_align == XF_H_RIGHT;
  const int count = fonts->UnitsWithin(font, text, runs, 0, n, static_cast<float>(wide), !tail, scale, err);
  if (*err) return TextPart{0, n};
  return tail ? TextPart{n - count, count} : TextPart{0, count};
}

void PartRuns(std::span<const TextRun> runs, TextPart part, Array<TextRun>* out, int* err) {
  out->Clear();
  const int end = part.from + part.count;
  TextRun first{0, -1};
  for (const TextRun& r : runs) {
    if (r.pos > part.from) break;
    first.font = r.font;
  }
  if (first.font >= 0) out->Add(first, err);
  for (const TextRun& r : runs) {
    if (*err) return;
    if (r.pos > part.from && r.pos < end) out->Add(TextRun{r.pos - part.from, r.font}, err);
  }
}

}  // namespace zq
