/*
 * Holds the formatted text of one cell, measures it and breaks it into lines. `SetText` starts
 * each value and clears the picture and the guide, so `SetInlinePicture` and `SetPhonetic` have to
 * follow it. `Alignment` leaves `indent_` and `rotation_` behind for later steps; the width and
 * shrink calculations read the indent. Widths come from `fonts_` by way of `CalcWidths`, which
 * reads `measured_` rather than `text_`. `CalcWrapLines` joins the words found by `WordEnd` into
 * lines, takes their heights from `LineMetrics` and keeps the result for the next call with the
 * same key.
 */
#include "sheet/text/cell_text_box.h"

#include <algorithm>
#include <cmath>

#include "framework/viewer/viewer.h"
#include "graphics/device/dc.h"
#include "sheet/model/facade.h"

namespace zq {

namespace {

constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kCarriageReturn = 13;
constexpr uint16_t kSpace = ' ';

/// XF horizontal alignments to the internal codes.
constexpr int kHorizontal[8] = {CELL_H_LEFT, CELL_H_LEFT,    CELL_H_CENTER, CELL_H_RIGHT,
                                CELL_H_FILL, CELL_H_JUSTIFY, CELL_H_CENTER, CELL_H_DISTRIBUTED};

bool IsSpace(uint16_t c) { return c == kSpace; }

}  // namespace

void _XLS_CELL_TEXT::Construct(_VIEWER* viewer, int* err) {
  viewer_ = viewer;
  text_.SetApp(app());
  measured_.SetApp(app());
  runs_.SetApp(app());
  breaks_.SetApp(app());
  line_ends_.SetApp(app());
  line_heights_.SetApp(app());
  placed_.SetApp(app());
  phonetic_.SetApp(app());
  phonetic_runs_.SetApp(app());
  char_x_.SetApp(app());
  char_w_.SetApp(app());
  fonts_ = _XLS_CELL_FONT::New(app(), viewer, err);
}

void _XLS_CELL_TEXT::destruct() { fonts_.reset(); }

// ---- the text

void _XLS_CELL_TEXT::SetText(const _XLS_FMT_STR& text, std::span<const TextRun> runs, int* err) {
  SetText(text.Units(), text.ValueType(), runs, text.Breaks(), err, text.SpaceChars());
  // Has to come after the call above, which resets the override to -1.
  colour_override_ = text.Colour();
}

void _XLS_CELL_TEXT::SetText(std::span<const uint16_t> text, int value_type, std::span<const TextRun> runs,
                             std::span<const int> breaks, int* err, std::span<const uint16_t> space_chars) {
  *err = ERR_OK;
  text_.Clear();
  runs_.Clear();
  breaks_.Clear();
  line_ends_.Clear();
  line_heights_.Clear();
  // The wrap key does not contain the text, so kept lines must be given up here.
  wrap_kept_ = false;
  text_.Append(text, err);
  // A carriage return (before a line feed, mostly) shows no glyph: it is laid out as a space, so
  // that positions of runs and breaks stay.
  for (uint16_t& c : text_) {
    if (c == kCarriageReturn) c = kSpace;
  }
  value_type_ = value_type;
  picture_pos_ = -1;
  picture_placed_ = false;
  phonetic_.Clear();
  phonetic_runs_.Clear();
  char_w_.Clear();
  band_ = 0;
  colour_override_ = -1;
  font_scale_ = kFullScale;
  // Runs must ascend inside the text; others are dropped so a damaged table draws plainly.
  int last = -1;
  for (const TextRun& r : runs) {
    if (*err) return;
    // A run at the very end of the text is dropped too, though `_X_STRING::AddFormat` accepts one
    // there: it would cover no character.
    if (r.pos <= last || r.pos >= text_.Size()) continue;
    runs_.Add(r, err);
    last = r.pos;
  }
  for (int b : breaks)
    if (!*err && b >= 0 && b < text_.Size()) breaks_.Add(b, err);
  // A format space is drawn blank but takes the width of its character, so that "_)" lines a
  // positive number up with a negative one in parentheses.
  measured_.Clear();
  measured_.Append(text_.Span(), err);
  // Pairs are matched by index in the caller's spans, not in `breaks_`, where a dropped entry
  // would shift all later pairs. Only a position that really holds a space is replaced, and
  // `text_` keeps the space for drawing.
  for (size_t k = 0; k < breaks.size() && k < space_chars.size() && !*err; ++k)
    if (breaks[k] >= 0 && breaks[k] < measured_.Size() && measured_[breaks[k]] == kSpace)
      measured_[breaks[k]] = space_chars[k];
}

// ---- alignment

int _XLS_CELL_TEXT::Alignment(const _X_XF_STYLE* xf) {
  indent_ = 0;
  rotation_ = xf && !xf->Stacked() ? xf->Rotate() : 0;
  const int h = xf ? xf->h_align : static_cast<int>(XF_H_GENERAL);
  if (h != XF_H_GENERAL) {
    // Only these three alignments carry an indent; for the others it stays 0. Multiplying before
    // dividing keeps the precision: an indent of 1 gives 116 units and 3 gives 350, not 348. The
    // 64-bit product avoids overflow.
    if (h == XF_H_LEFT || h == XF_H_RIGHT || h == XF_H_DISTRIBUTED)
      indent_ = static_cast<int>(int64_t{xf->indent} * 280 * 600 / 1440);
    return h < 8 ? kHorizontal[h] : CELL_H_LEFT;
  }
  // General: text to the left and numbers to the right, swapped when turned to read upwards.
  const bool turned = rotation_ == 90 || (rotation_ >= -89 && rotation_ <= -1);
  switch (value_type_) {
    case CellValue::kNumber:
      return turned ? CELL_H_LEFT : CELL_H_RIGHT;
    case CellValue::kBool:
    case CellValue::kError:
      return CELL_H_CENTER;
    default:
      return turned ? CELL_H_RIGHT : CELL_H_LEFT;
  }
}

int _XLS_CELL_TEXT::VAlignment(const _X_XF_STYLE* xf) {
  if (!xf || xf->v_align > XF_V_DISTRIBUTED) return CELL_V_CENTER;
  // The XF code is passed through unchanged, so the XF vertical codes have to be numbered like
  // `CellVAlign`.
  return xf->v_align;
}

// ---- measuring

void _XLS_CELL_TEXT::SetFont(_X_FONT* font, int* err) {
  fonts_->SetFont(font, colour_override_, auto_colour_, font_scale_, stacked_, err);
}

const CharMeasure* _XLS_CELL_TEXT::Measure(const _X_XF_STYLE* xf, int* err) {
  // Must be set before `SetFont`, which hands it to the fonts. The measure returned belongs to
  // `fonts_`, so the caller only borrows it.
  stacked_ = xf && xf->Stacked();
  SetFont(XfFont(xf), err);
  return *err ? nullptr : fonts_.get();
}

void _XLS_CELL_TEXT::CalcStringWidth(_XLS_FMT_STR* format, const _X_XF_STYLE* xf, int width, int scale,
                                     int* err) {
  *err = ERR_OK;
  if (!format || (xf && (xf->wrap || xf->shrink))) return;
  const int code = Alignment(xf);
  // Distributed text gives up the indent on both sides, left and right aligned text on one. A
  // width of 1000 with an indent of 116 leaves 768 or 884.
  int room = width;
  if (code == CELL_H_LEFT || code == CELL_H_RIGHT || code == CELL_H_JUSTIFY)
    room -= indent_;
  else if (code == CELL_H_DISTRIBUTED)
    room -= 2 * indent_;
  // The scale has to be in place before `Measure` selects the font. It stays in force for later
  // measuring until something sets it anew, as `SetText` does.
  font_scale_ = scale > 0 ? scale : kFullScale;
  const CharMeasure* widths = Measure(xf, err);
  if (*err) return;
  format->SetMeasure(widths, static_cast<float>(room));
}

// Measures [start, end) in one go, or in two parts around the inline picture. With the picture at
// 3, the range [0, 8) is the width of [0, 3) plus that of [4, 8) plus `picture_w_`. An error gives
// 0 when a picture is involved.
float _XLS_CELL_TEXT::CalcWidths(_X_FONT* font, int start, int end, int* err) {
  const bool picture = picture_pos_ >= start && picture_pos_ < end;
  float w = 0;
  if (picture) {
    // The placeholder measures as wide as the picture.
    w = fonts_->TextWidth(font, measured_.Span(), runs_.Span(), start, picture_pos_, colour_override_,
                          auto_colour_, font_scale_, stacked_, err);
    if (!*err)
      w += fonts_->TextWidth(font, measured_.Span(), runs_.Span(), picture_pos_ + 1, end, colour_override_,
                             auto_colour_, font_scale_, stacked_, err);
    return *err ? 0 : w + picture_w_;
  }
  return fonts_->TextWidth(font, measured_.Span(), runs_.Span(), start, end, colour_override_, auto_colour_,
                           font_scale_, stacked_, err);
}

void _XLS_CELL_TEXT::SetInlinePicture(int pos, int width, int height) {
  picture_placed_ = false;
  // The picture's size changes widths and line heights but is not part of the wrap key.
  wrap_kept_ = false;
  if (pos < 0 || pos >= text_.Size()) {
    picture_pos_ = -1;
    return;
  }
  picture_pos_ = pos;
  picture_w_ = std::max(0, width);
  picture_h_ = std::max(0, height);
}

void _XLS_CELL_TEXT::SetPhonetic(const PhoneticGuide& guide, int* err) {
  *err = ERR_OK;
  wrap_kept_ = false;
  phonetic_.Clear();
  phonetic_runs_.Clear();
  phonetic_.Append(guide.text, err);
  phonetic_font_ = guide.font;
  phonetic_align_ = guide.align;
  // Runs that leave either text are dropped.
  guide.ForEachSoundRun(text_.Size(), [&](const PhoneticRun& r) {
    phonetic_runs_.Add(r, err);
    return !*err;
  });
  // Also reached when runs were given but none was usable: the guide text is then kept as a single
  // run over the whole base text.
  if (!*err && phonetic_runs_.Empty() && !phonetic_.Empty()) {
    phonetic_runs_.Add(PhoneticRun{0, 0, text_.Size()}, err);
    phonetic_align_ = PhoneticGuide::kCenter;
  }
}

// Selects the guide's font, or the base font at half scale: 10000 becomes 5000, and never less
// than 1. `font_scale_` is shared with the base text, so the caller must put the returned value
// back.
int _XLS_CELL_TEXT::SetPhoneticFont(_X_FONT* base, int* err) {
  const int saved = font_scale_;
  _X_FONT* font = phonetic_font_ >= 0 ? _X_Func::FindFontStyle(viewer_, phonetic_font_) : nullptr;
  if (!font) {
    font = base;
    font_scale_ = std::max(1, font_scale_ / 2);
  }
  SetFont(font, err);
  return saved;
}

// The guide band above each line: its height and baseline in the guide's font.
void _XLS_CELL_TEXT::CalcPhoneticBaseline(_X_FONT* base, int* err) {
  band_ = ph_baseline_ = 0;
  if (phonetic_.Empty() || text_.Empty()) return;
  const int saved = SetPhoneticFont(base, err);
  // The scale matters only while the font is being selected, so it is restored before the error
  // check and no path leaves it halved.
  font_scale_ = saved;
  if (*err) return;
  band_ = fonts_->Height();
  ph_baseline_ = fonts_->BaseLine();
  char_x_.Resize(text_.Size(), err);
  char_w_.Resize(text_.Size(), err);
  // Every character starts as not drawn; `DrawPhonetic` skips those that still are at the ends of
  // a run.
  if (!*err) std::fill(char_w_.begin(), char_w_.end(), -1.0f);
}

void _XLS_CELL_TEXT::DrawGuideUnits(_DC* dc, _FontLib* lib, float x, int baseline, int start, int end,
                                    float spacing, int* err) {
  if (spacing == 0) {
    if (end > start) lib->DrawText_Unicode(dc, x, baseline, phonetic_.Data(), start, end - start, 0, err, 1);
    return;
  }
  // Piece by piece between the spaces, each space widened by the spacing.
  for (int pos = start; pos < end && !*err;) {
    int stop = pos;
    while (stop < end && !IsSpace(phonetic_[stop])) ++stop;
    if (stop > pos) lib->DrawText_Unicode(dc, x, baseline, phonetic_.Data(), pos, stop - pos, 0, err, 1);
    // Advances by the widths of the font now selected, which therefore has to be the guide's.
    for (int i = pos; i < stop; ++i) x += fonts_->Width(phonetic_[i]);
    for (; stop < end && IsSpace(phonetic_[stop]); ++stop) x += fonts_->Width(phonetic_[stop]) + spacing;
    pos = stop;
  }
}

void _XLS_CELL_TEXT::DrawPhonetic(_DC* dc, _X_FONT* base, int top, int start, int end, int* err) {
  // The size check guards the indexing below: after `SetText` the widths are empty until
  // `CalcPhoneticBaseline` sizes them again. Mirrored lines get no guide.
  if (phonetic_runs_.Empty() || !band_ || mirror_ || char_w_.Size() != text_.Size()) return;
  _FontLib* lib = fonts_->QueryFontLib(err);
  if (*err) return;
  const int saved = SetPhoneticFont(base, err);
  const int baseline = top + ph_baseline_;
  for (int k = 0; k < phonetic_runs_.Size() && !*err; ++k) {
    const PhoneticRun& r = phonetic_runs_[k];
    // A run over base characters of this line, cut to the ones drawn on it.
    const int first = std::max(r.base_start, start), last = std::min(r.base_start + r.base_count, end);
    int from = first, to = last;
    while (from < to && char_w_[from] < 0) ++from;
    while (to > from && char_w_[to - 1] < 0) --to;
    // Nothing of the run's base text was drawn on this line, for instance because the run lies
    // wholly on another one.
    if (from >= to) continue;
    const float left = char_x_[from], width = char_x_[to - 1] + char_w_[to - 1] - left;
    const int text_end = k + 1 < phonetic_runs_.Size() ? phonetic_runs_[k + 1].text_start : phonetic_.Size();
    float pw = 0;
    int spaces = 0;
    for (int i = r.text_start; i < text_end; ++i) {
      pw += fonts_->Width(phonetic_[i]);
      if (IsSpace(phonetic_[i])) ++spaces;
    }
    float offset = 0, spacing = 0;
    if (phonetic_align_ == PhoneticGuide::kCenter ||
        (phonetic_align_ == PhoneticGuide::kDistributed && !spaces)) {
      // A guide wider than its base text gives a negative offset and hangs over evenly: width 40
      // under a guide of 60 starts it 10 to the left. Distributed text without spaces has no gap
      // to widen and is centred as well.
      offset = (width - pw) * 0.5f;
    } else if (phonetic_align_ == PhoneticGuide::kDistributed) {
      // Equal gaps at the spaces and half a gap at either end.
      spacing = (width - pw) / (spaces + 1);
      // For a width of 130, a guide of 70 and 2 spaces, the spacing is 60 / 3 = 20; the guide then
      // takes 110, which leaves 10 at either end.
      offset = (width - (pw + spaces * spacing)) * 0.5f;
    }
    DrawGuideUnits(dc, lib, left + offset, baseline, r.text_start, text_end, spacing, err);
  }
  font_scale_ = saved;
}

bool _XLS_CELL_TEXT::PictureBox(int* x, int* y) const {
  if (!picture_placed_) return false;
  *x = picture_x_;
  *y = picture_y_;
  return true;
}

int _XLS_CELL_TEXT::CharWidths(const _X_XF_STYLE* xf, int* err) {
  stacked_ = xf && xf->Stacked();
  // The call also refreshes `indent_`, which is added to the width below.
  if (Alignment(xf) == CELL_H_DISTRIBUTED) return 0;
  const float w = CalcWidths(XfFont(xf), 0, text_.Size(), err);
  // The cap keeps the float within int range, as converting a larger one would be undefined, and
  // leaves callers headroom to add to the result.
  return *err ? 0 : static_cast<int>(std::min(w + indent_, static_cast<float>(INT32_MAX / 2)));
}

int _XLS_CELL_TEXT::CalcCharHeight(const _X_XF_STYLE* xf, int* err) {
  stacked_ = xf && xf->Stacked();
  SetFont(XfFont(xf), err);
  return *err ? 0 : fonts_->Height();
}

// Takes the largest baseline and the largest height over the fonts of [start, end), each on its
// own. A line of 10 characters with a run at 4 is looked at twice, for [0, 4) and [4, 10). The
// loop runs at least once, so an empty range still gets the height of a font.
_XLS_CELL_TEXT::Metrics _XLS_CELL_TEXT::LineMetrics(_X_FONT* font, int start, int end, int* err) {
  Metrics m{0, 0};
  int pos = start;
  do {
    const int stop = std::max(pos + 1, _XLS_CELL_FONT::RunEnd(runs_.Span(), pos, end));
    SetFont(fonts_->FontAt(font, runs_.Span(), pos), err);
    if (*err) return m;
    m.baseline = std::max(m.baseline, _X_Func::LineBaseLine(viewer_, fonts_->BaseLine(), fonts_->Height()));
    m.height = std::max(m.height, _X_Func::LineHeight(viewer_, fonts_->Height()));
    pos = stop;
  } while (pos < end);
  // A taller picture grows the line upwards, so that it stands on the bottom of the line: height
  // 100 with baseline 80 and a picture of 150 give height 150 and baseline 130.
  if (picture_pos_ >= start && picture_pos_ < end && picture_h_ > m.height) {
    m.baseline += picture_h_ - m.height;
    m.height = picture_h_;
  }
  // The band lies on top of the line, so it pushes the baseline down by its full height.
  m.baseline += band_;
  m.height += band_;
  return m;
}

// ---- segments

// The end of the word at `start`: the run's end, a format space, or just after the spaces
// that follow the first ordinary space; a line feed ends a word after it.
int _XLS_CELL_TEXT::WordEnd(int start, bool* gap) const {
  const int n = text_.Size();
  // Stopping at the end of the run keeps each segment in a single font.
  int end = _XLS_CELL_FONT::RunEnd(runs_.Span(), start, n);
  // The inline picture is a segment of its own.
  if (start == picture_pos_) {
    *gap = false;
    return start + 1;
  }
  if (picture_pos_ > start && picture_pos_ < end) end = picture_pos_;
  // The first match in array order wins, so the breaks have to ascend for the nearest one to be
  // found.
  for (int b : breaks_)
    if (b >= start && b + 1 < end) {
      end = b + 1;
      break;
    }
  *gap = false;
  // In "ab  cd" the word at 0 ends at 4, with both spaces and `gap` set; the one at 4 ends at 6
  // without a gap. A line feed behind spaces is not swallowed by them but becomes the next
  // segment.
  for (int i = start; i < end; ++i) {
    if (text_[i] == kLineFeed) return i + 1;
    if (IsSpace(text_[i])) {
      int j = i;
      while (j < end && IsSpace(text_[j])) ++j;
      *gap = true;
      return j;
    }
  }
  return end;
}

_X_FONT* _XLS_CELL_TEXT::XfFont(const _X_XF_STYLE* xf) const {
  const _X_WORKBOOK* book = _X_Func::Book(viewer_);
  return book ? book->XFFont(xf) : nullptr;
}

// Never goes below `start`: a segment of spaces alone has an empty core.
int _XLS_CELL_TEXT::CoreEnd(int start, int end) const {
  while (end > start && (IsSpace(text_[end - 1]) || text_[end - 1] == kLineFeed)) --end;
  return end;
}

// ---- layout

int _XLS_CELL_TEXT::CalcWrapLines(_X_FONT* font, int length, int* err) {
  *err = ERR_OK;
  // Holds the inputs that can change without a new text, picture or guide; those three clear
  // `wrap_kept_` themselves. `band_` adds to every line height, so `CalcPhoneticBaseline` has to
  // run before this for a text with a guide.
  const WrapKey key{font, length, font_scale_, band_, stacked_, rtl_};
  if (wrap_kept_ && key == wrap_key_) return wrap_total_;
  wrap_kept_ = false;
  line_ends_.Clear();
  line_heights_.Clear();
  const int n = text_.Size();
  const auto text = text_.Span();
  float line_w = 0;
  int line_start = 0;
  int64_t total = 0;
  // Closes the line [line_start, end) and makes `end` the start of the next, which is how the loop
  // recognises a word that opens a line. The measured range has at least one position, so an empty
  // text also gets a height.
  auto end_line = [&](int end) {
    const Metrics m = LineMetrics(font, line_start, std::max(end, line_start + 1), err);
    line_ends_.Add(end, err);
    line_heights_.Add(m.height, err);
    total += m.height;
    line_start = end;
    line_w = 0;
  };
  for (int pos = 0; pos < n && !*err;) {
    bool gap = false;
    const int end = WordEnd(pos, &gap);
    const int core = CoreEnd(pos, end);
    const bool hard = text[end - 1] == kLineFeed;
    if (pos == line_start) {
      // A word that starts a line is placed character by character; one longer than the line
      // breaks between characters, never before its first.
      float x = 0;
      int i = pos;
      for (; i < core && !*err; ++i) {
        const float cw = CalcWidths(font, i, i + 1, err);
        // Reaching the length exactly counts as full: with a length of 100 and characters 25 wide,
        // three fit and the fourth starts the next line. Testing `i > pos` places at least one
        // character, so the loop always advances, even when the length is 0.
        if (i > pos && x + cw >= length) break;
        x += cw;
      }
      if (i < core) {
        end_line(i);
        pos = i;
        continue;
      }
      line_w = x + CalcWidths(font, core, end, err);
      pos = end;
      if (hard) end_line(end);
      continue;
    }
    const float word = CalcWidths(font, pos, core, err);
    // Only the core has to fit; trailing spaces may run past the edge. With a length of 100, 60
    // used, a core of 30 and spaces of 15, the word stays (90) and the line then stands at 105, so
    // the next word with any width wraps.
    if (line_w + word < length) {
      line_w += word + CalcWidths(font, core, end, err);
      pos = end;
      if (hard) end_line(end);
    } else {
      // `pos` stays where it is, so the same word comes round again as the first of the new line.
      end_line(pos);
    }
  }
  // Closes the rest that no line feed ended, and gives an empty text its one line. A text that
  // ends in a line feed gets no extra empty line: "a" and a line feed make one.
  if (!*err && (line_start < n || line_ends_.Empty())) end_line(n);
  // `wrap_kept_` is still false here, so lines left incomplete by an error are not reused.
  if (*err) return 0;
  wrap_key_ = key;
  wrap_total_ = static_cast<int>(std::min<int64_t>(total, INT32_MAX));
  wrap_kept_ = true;
  return wrap_total_;
}

// Counts the gaps between words, leaving out the one after the last: "a b c " has 2, since nothing
// but the end follows the third space.
int _XLS_CELL_TEXT::CalcDistributCount(int start, int end) const {
  int gaps = 0;
  for (int pos = start; pos < end;) {
    bool gap = false;
    const int stop = std::min(WordEnd(pos, &gap), end);
    // Spaces after the last word leave no gap to spread.
    if (gap && CoreEnd(stop, end) > stop) ++gaps;
    // Moves on by at least one character, so the walk ends in any case.
    pos = std::max(stop, pos + 1);
  }
  return gaps;
}

float _XLS_CELL_TEXT::CalcDistributWidth(_X_FONT* font, int start, int end, int* err) {
  return CalcWidths(font, start, CoreEnd(start, end), err);
}

int _XLS_CELL_TEXT::CalcShrinkToFit(_X_FONT* font, int width, int* err) {
  const float w = CalcWidths(font, 0, text_.Size(), err);
  if (*err) return 0;
  // Relies on `indent_` from the last `Alignment` call, which must have been made for the same
  // format.
  const int64_t room = int64_t{width} - indent_;
  if (room < 0) return 0;
  // Truncating before the second factor gives whole percents, rounded down so that the text does
  // not come out too wide: room 500 for a width of 800 is 62.5, hence 6200. `w` cannot be 0 here,
  // because `room` is not negative and is smaller than it.
  if (room < w) return static_cast<int>(room * 100 / w) * 100;
  return kFullScale;
}

}  // namespace zq
