/*
 * Turns shading, highlight, border and rule descriptions into device state and then into filled
 * rectangles or stroked lines. Each drawing method first selects a palette, and a pen where it
 * strokes, then passes coordinates to FillRect or StrokeSegments, which rebuild the one shared
 * path and issue the device call. The palette setters return 0 when there is nothing to paint, and
 * their callers then skip the drawing. Init must succeed before anything is drawn, and because the
 * path and the pattern mask are reused by successive calls, one painter cannot serve two threads
 * at once.
 */
#include "word/draw/paint.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/numbers/saturate.h"
#include "graphics/colour/index_color.h"
#include "graphics/device/dc.h"
#include "graphics/device/line_style.h"

namespace zq {
namespace {

// Stands in for the paper: a white background counts as none for percentage shading, and patterns
// without a background are laid on it.
constexpr int kWhite = 0xFFFFFF;
// Negative, so it cannot be confused with black, which is 0.
constexpr int kNoColor = -1;

// The sixteen Word highlight colours, 0x00BBGGRR.
constexpr std::array<int, 16> kHighlight = {
    0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
    0x800000, 0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0,
};

// Shading masks: '#' foreground, '.' background, rows separated by '/'.
struct PatternRow {
  // An index must appear in one row only, since the search takes the first match.
  uint8_t first, second, third;  // the pattern indices sharing the mask (0: unused slot)
  std::string_view mask;
};
constexpr PatternRow kPatterns[] = {
    {2, 35, 36, "......../.#....../......../......../......../.....#../......../........"},
    {3, 0, 0, "....#.../......../#......./........"},
    {37, 0, 0, ".......#/......../...#..../........"},
    {38, 39, 0, "...#..../......../.......#/........"},
    {4, 40, 0, "...#/..../.#../...."},
    {5, 41, 0, ".#../...#/.#../...#"},
    {6, 42, 0, ".#.#/#.../.#.#/..#."},
    {43, 0, 0, "#.#./.#.#/#.#./.#.."},
    {44, 0, 0, ".#.#/#.#./.#.#/#..."},
    {7, 45, 0, "#.#.#.#./.#.#.#.#/#.#.#.#./...#.#.#/#.#.#.#./.#.#.#.#/#.#.#.#./.#.#...#"},
    {46, 47, 0, "#.#.#.#./.#.#.#.#/#.#...#./.#.#.#.#/#.#.#.#./.#.#.#.#/..#.#.#./.#.#.#.#"},
    {8, 48, 0, ".#.#/#.#./.#.#/#.#."},
    {49, 50, 0, "#.#./.#.#/#.#./.#.#"},
    {9, 0, 0, ".#.#/#.##/.#.#/###."},
    {51, 0, 0, "##.#/#.#./.###/#.#."},
    {52, 53, 0, "#.##/.#.#/###./.#.#"},
    {10, 54, 0, "#.##/###./#.##/###."},
    {11, 55, 0, ".###/####/##.#/####"},
    {12, 56, 0, "##.#####/########/######.#/########"},
    {57, 0, 0, ".#######/########/##.#####/########/####.###/########/######.#/########"},
    {58, 0, 0, "###.####/########/#####.##/########/#######./########/#.######/########"},
    {13, 59, 0, "########/.#######/########/########/########/####.###/########/########"},
    {60, 61, 62, "########/########/########/#######./########/########/########/###.####"},
    {14, 0, 0, "####/####/..../...."},
    {15, 0, 0, ".##./.##./.##./.##."},
    {16, 0, 0, ".##./..##/#..#/##.."},
    {17, 26, 0, "#..#/..##/.##./##.."},
    {18, 0, 0, "##../..##/..##/##.."},
    {19, 0, 0, "####/..##/####/##.."},
    {20, 0, 0, "####/..../..../...."},
    {21, 0, 0, ".#../.#../.#../.#.."},
    {22, 0, 0, ".#../..#./...#/#..."},
    {23, 0, 0, "#.../...#/..#./.#.."},
    {24, 27, 0, "####/.#../.#../.#.."},
    {25, 0, 0, ".#../#.#./...#/#.#."},
};

// Border line styles: width factor, compound kind and dash pattern (in units of the line width).
struct BorderKind {
  // Multiplies the base line width to give the whole pen; 0 gives a pen of width 0.
  uint8_t factor;
  uint8_t compound;
  uint8_t dash_kind;
  // Number of entries used in `dashes`, alternately on and off; 0 leaves the line solid.
  uint8_t dash_count;
  uint8_t dashes[6];
};
constexpr BorderKind kSingle = {1, LINE_SINGLE, 0, 0, {}};

// Types without a case of their own draw as a plain single line, so an unknown type still shows.
BorderKind BorderKindOf(int type) {
  switch (type) {
    case 2:
      return {2, LINE_SINGLE, 0, 0, {}};
    case 3:
      return {3, LINE_DOUBLE, 0, 0, {}};
    case 5:
      return {0, LINE_SINGLE, 0, 0, {}};
    case 6:
      return {1, LINE_SINGLE, 2, 2, {1, 2}};
    case 7:
      return {1, LINE_SINGLE, 1, 2, {4, 4}};
    case 8:
      return {1, LINE_SINGLE, 3, 4, {1, 4, 4, 4}};
    case 9:
      return {1, LINE_SINGLE, 4, 6, {1, 4, 1, 4, 4, 4}};
    case 22:
      return {1, LINE_SINGLE, 2, 2, {4, 2}};
    case 23:
      return {1, LINE_SINGLE, 3, 4, {4, 4, 1, 2}};
    case 11:
      return {3, LINE_THIN_THICK, 0, 0, {}};
    case 12:
    case 14:
    case 15:
    case 17:
    case 18:
      return {3, LINE_THICK_THIN, 0, 0, {}};
    case 10:
    case 13:
    case 16:
    case 19:
    case 20:
    case 21:
    case 24:
    case 25:
      return {3, LINE_TRIPLE, 0, 0, {}};
    default:
      return kSingle;  // 1, 4 and the art borders above 25
  }
}

/// The mirrored thin-thick kinds draw alike.
int CanonicalBrcType(int type) {
  // Folds 12 into 11, 15 into 14 and 18 into 17 for IsEqualBrc only; BorderKindOf is given the raw
  // type.
  switch (type) {
    case 12:
      return 11;
    case 15:
      return 14;
    case 18:
      return 17;
    default:
      return type;
  }
}

}  // namespace

void WPainter::Init(void* app, const _W_DOCUMENT* doc, int* err) {
  *err = ERR_OK;
  // The document may be null: shading and borders then draw nothing, while highlights, rules and
  // check boxes, which need no document records, still work.
  doc_ = doc;
  path_ = _PATH::New(app, 16, err);
}

int WPainter::HighlightColor(int index) {
  // Indices count from 1, so 7 reads entry 6, 0x00FFFF, which is yellow in this byte order. Zero
  // and anything above 16 mean no highlight.
  return index >= 1 && index <= static_cast<int>(kHighlight.size()) ? kHighlight[index - 1] : kNoColor;
}

// Expands the mask text for `ipat` into one byte per cell, 1 for foreground, and reports its size.
// The largest masks are 8 by 8, so `mask` needs room for 64 bytes. Returns false, with the outputs
// untouched, for an index that has no row, 0 and 1 among them.
bool WPainter::PatternMask(int ipat, uint8_t* mask, int* w, int* h) {
  for (const PatternRow& row : kPatterns) {
    // The zero tests keep an unused slot from matching an `ipat` of 0.
    if (ipat != row.first && (row.second == 0 || ipat != row.second) && (row.third == 0 || ipat != row.third))
      continue;
    int x = 0, y = 0, width = 0;
    for (char c : row.mask) {
      // A separator ends a row, and the last row has none; hence the height is y + 1, and a mask
      // of a single row would take its width from x.
      if (c == '/') {
        width = x;
        x = 0;
        ++y;
        continue;
      }
      mask[y * 8 + x] = c == '#' ? 1 : 0;
      ++x;
    }
    *w = width ? width : x;
    *h = y + 1;
    // Pack the rows tightly: they were written eight bytes apart.
    for (int r = 1; r < *h; ++r)
      for (int c = 0; c < *w; ++c) mask[r * *w + c] = mask[r * 8 + c];
    // Packing in place works because a cell never moves forward: in a mask 4 wide, row 1 goes from
    // offset 8 to offset 4, over cells already copied or unused.
    return true;
  }
  return false;
}

// The colour word `cv` wins; the palette index `ico` counts only when `cv` is not set. An
// automatic background means no colour, so nothing is painted behind the text, while an automatic
// foreground takes the device's own automatic colour, or black if that is negative.
int WPainter::ResolveColor(_DC* dc, int32_t cv, int ico, bool background) {
  if (cv == kWordColorNotSet) {
    if (ico == 0) return background ? kNoColor : dc->AutoColor(0) < 0 ? 0 : dc->AutoColor(0);
    return _IndexColor::DocFaceColor(ico);
  }
  if (cv == kNoColor) return kNoColor;
  if (cv == kWordColorAuto) return background ? kNoColor : dc->AutoColor(0) < 0 ? 0 : dc->AutoColor(0);
  return dc->Color(cv, background ? 1 : 0);
}

// Selects the fill for a shading and returns 1, or returns 0 when nothing is to be filled. The
// order of the tests matters: percentages of black on white become a flat grey before the pattern
// index is looked at.
int WPainter::SetShdPalette(_DC* dc, const _W_SHD* shd, int* err) {
  *err = ERR_OK;
  if (!shd) return 0;
  const int back = ResolveColor(dc, shd->cvBack, shd->icoBack, true);
  const int fore = ResolveColor(dc, shd->cvFore, shd->icoFore, false);
  if ((back == kNoColor || back == kWhite) && fore == 0 && shd->IsPercent()) {
    // Percent() counts in thousandths: 250 gives 63 after truncation, so g is 192 and the grey
    // 0xC0C0C0.
    const int g = 255 - shd->Percent() * 255 / 1000;
    const int grey = g | g << 8 | g << 16;
    dc->SetBackColor(grey);
    dc->SetSolidPalette(grey, 0);
    return 1;
  }
  const int ipat = shd->ipat;
  // Index 0 shows the background alone, so without a background there is nothing to fill.
  if (ipat == 0) {
    if (back == kNoColor) return 0;
    dc->SetBackColor(back);
    dc->SetSolidPalette(back, 0);
    return 1;
  }
  if (fore == kNoColor) return 0;
  // Index 1 covers the area with the foreground; the background colour is still told to the device
  // if there is one.
  if (ipat == 1) {
    if (back != kNoColor) dc->SetBackColor(back);
    dc->SetSolidPalette(fore, 0);
    return 1;
  }
  int w = 0, h = 0;
  // The mask goes into a member, not a local array, because the device still reads it when
  // FillRect runs after this method has returned.
  if (!PatternMask(ipat, mask_, &w, &h)) return 0;
  const int fill = back == kNoColor ? kWhite : back;
  dc->SetBackColor(fill);
  // The device borrows the mask until the next fill source is selected.
  dc->SetHatchPalette(mask_, w, h, fore, fill, 0);
  return 1;
}

// Sets up pen and palette for a border record. A 0 means draw nothing, either because the border
// is absent or has no colour, or because `err` was set while the dashes were added; callers
// therefore check both.
int WPainter::SetBrcPalette(_DC* dc, const _W_BRC* brc, int* err) {
  *err = ERR_OK;
  _DC_LINE_STYLE* line = dc->DCLineStyle();
  if (!line || !brc || brc->IsNone()) return 0;
  const int colour = ResolveColor(dc, brc->cv, brc->ico, false);
  if (colour == kNoColor) return 0;
  // Integer scaling with a floor of 1: a LineWidth() of 48 gives 50, and 0 gives 1. BrcLineWidth
  // repeats this formula, so the two must change together.
  const int w = std::max(1, brc->LineWidth() * 600 / 576);
  const BorderKind kind = BorderKindOf(brc->brcType);
  line->Close();
  line->width = w * kind.factor;
  line->compound = kind.compound;
  if (kind.dash_count) {
    line->SetDashingSize(kind.dash_count, err);
    // Dashes scale with the base width, not the multiplied one: type 7 at w = 10 is 40 on and 40
    // off.
    for (int i = 0; i < kind.dash_count && !*err; ++i) line->AddDashing(kind.dashes[i] * w, err);
    if (*err) return 0;
    line->dash_kind = kind.dash_kind;
  }
  dc->SetSolidPalette(colour, 0);
  return 1;
}

// Fills with whatever palette is selected, so the caller must set it first. The far edges are
// added in 64 bits and clamped, so a huge rectangle cannot wrap round to negative coordinates.
void WPainter::FillRect(_DC* dc, int x, int y, int w, int h, int* err) {
  _PATH* p = path_.get();
  p->RemoveAllItem();
  const int right = ClampToInt(int64_t{x} + w), bottom = ClampToInt(int64_t{y} + h);
  p->MoveTo(x, y, err);
  if (!*err) p->LineTo(right, y, err);
  if (!*err) p->LineTo(right, bottom, err);
  if (!*err) p->LineTo(x, bottom, err);
  if (!*err) p->Close(err);
  if (*err) return Fail(err, ERR_NO_MEMORY);
  dc->DrawFill(p, 0, 0, err, 0);
  // Ends the pattern frame that DrawShd may have set, so that it does not carry over to later
  // fills.
  dc->SetClientXYHint();
}

// Strokes one connected line through `points` x, y pairs with the pen and palette already
// selected; separate segments need separate calls. At least one point is required, as the first is
// read unconditionally.
void WPainter::StrokeSegments(_DC* dc, const int* xy, int points, int* err) {
  _PATH* p = path_.get();
  p->RemoveAllItem();
  p->MoveTo(xy[0], xy[1], err);
  for (int i = 1; i < points && !*err; ++i) p->LineTo(xy[2 * i], xy[2 * i + 1], err);
  if (*err) return Fail(err, ERR_NO_MEMORY);
  dc->DrawLine(p, 0, 0, err, 0);
}

void WPainter::DrawShd(_DC* dc, int x, int y, int w, int h, int index, int* err) {
  *err = ERR_OK;
  if (index <= 0 || !doc_ || w <= 0 || h <= 0) return;
  // Patterns start at the rectangle's corner: the frame is given before the source is selected.
  dc->SetDrawXYHint(x, y, ClampToInt(int64_t{x} + w), y, x, ClampToInt(int64_t{y} + h));
  // FillRect is not reached on this path, so the frame set above has to be withdrawn here.
  if (!SetShdPalette(dc, doc_->ShdAt(index), err) || *err) return dc->SetClientXYHint();
  FillRect(dc, x, y, w, h, err);
}

void WPainter::DrawHighlight(_DC* dc, int x, int y, int w, int h, int index, int* err) {
  *err = ERR_OK;
  const int colour = HighlightColor(index);
  if (colour == kNoColor || w <= 0 || h <= 0) return;
  dc->SetSolidPalette(colour, 0);
  FillRect(dc, x, y, w, h, err);
}

// Draws the box as two pairs, left with top and right with bottom, each edge once. The arguments
// are border indices in the document; 0 or less leaves that edge out.
void WPainter::DrawBorder(_DC* dc, int x, int y, int w, int h, int left, int top, int right, int bottom,
                          int* err) {
  *err = ERR_OK;
  if (!doc_) return;
  const int x1 = ClampToInt(int64_t{x} + w), y1 = ClampToInt(int64_t{y} + h);
  // Draws one edge or a corner of two equal edges; `a` and `b` are the edges' indices.
  auto corner = [&](int a, int b, const int* joined, const int* first, const int* second) {
    // Equal indices stroke both edges as one path of three points, so the device joins them at the
    // corner. Only the index is compared: two records with the same contents but different indices
    // are stroked separately.
    if (a > 0 && a == b) {
      if (SetBrcPalette(dc, doc_->BrcAt(a), err) && !*err) StrokeSegments(dc, joined, 3, err);
      return;
    }
    if (a > 0 && SetBrcPalette(dc, doc_->BrcAt(a), err) && !*err) StrokeSegments(dc, first, 2, err);
    if (*err) return;
    if (b > 0 && SetBrcPalette(dc, doc_->BrcAt(b), err) && !*err) StrokeSegments(dc, second, 2, err);
  };
  // The single edges below run in the same direction as in the joined path: top and bottom
  // leftwards, left and right downwards.
  const int top_left[] = {x1, y, x, y, x, y1};
  const int left_edge[] = {x, y, x, y1};
  const int top_edge[] = {x1, y, x, y};
  corner(left, top, top_left, left_edge, top_edge);
  if (*err) return;
  const int bottom_right[] = {x1, y, x1, y1, x, y1};
  const int right_edge[] = {x1, y, x1, y1};
  const int bottom_edge[] = {x1, y1, x, y1};
  corner(right, bottom, bottom_right, right_edge, bottom_edge);
}

// Strokes the cell's diagonals: `down` from top left to bottom right, `up` from bottom left to top
// right. Both are drawn in full if both are set, with the rising one on top.
void WPainter::DrawCellInsideBorder(_DC* dc, int x, int y, int w, int h, int down, int up, int* err) {
  *err = ERR_OK;
  if (!doc_) return;
  const int x1 = ClampToInt(int64_t{x} + w), y1 = ClampToInt(int64_t{y} + h);
  const int falling[] = {x, y, x1, y1};
  const int rising[] = {x1, y, x, y1};
  if (down > 0 && SetBrcPalette(dc, doc_->BrcAt(down), err) && !*err) StrokeSegments(dc, falling, 2, err);
  if (*err) return;
  if (up > 0 && SetBrcPalette(dc, doc_->BrcAt(up), err) && !*err) StrokeSegments(dc, rising, 2, err);
}

// Here `axis` is the direction in which bar positions are measured, not the one the bars run in:
// with the horizontal axis each bar stands at x + p and runs down for `length`. `mirrored` counts
// the positions the other way, so 100 becomes -100.
void WPainter::DrawBars(const _W_TEXT_PARA* para, _DC* dc, WAxis axis, int x, int y, int length, int* err,
                        bool mirrored) {
  *err = ERR_OK;
  if (!para || length <= 0) return;
  for (int i = 0; i < para->BarCount() && !*err; ++i) {
    const int p = mirrored ? -para->BarPos(i) : para->BarPos(i);
    // A position of 0 means no bar.
    if (p == 0) continue;
    dc->SetSolidLineStyle(0);
    dc->SetSolidPalette(0, 0);
    if (axis == kAxisHorizontal) {
      const int bar[] = {x + p, y, x + p, ClampToInt(int64_t{y} + length)};
      StrokeSegments(dc, bar, 2, err);
    } else {
      const int bar[] = {x, y + p, ClampToInt(int64_t{x} + length), y + p};
      StrokeSegments(dc, bar, 2, err);
    }
  }
}

// Kind 0 is a solid line, 1 is dashed and any other kind is dotted. Dashes and gaps follow the
// width: at width 5, kind 1 is 20 on and 15 off, the dotted kinds 5 on and 15 off.
int WPainter::SetTabLinePalette(_DC* dc, int kind, int width, int colour, int* err) {
  *err = ERR_OK;
  _DC_LINE_STYLE* line = dc->DCLineStyle();
  if (!line) return 0;
  width = std::max(1, width);
  line->Close();
  line->width = width;
  if (kind != 0) {
    const int on = kind == 1 ? 4 * width : width;
    line->SetDashingSize(2, err);
    if (!*err) line->AddDashing(on, err);
    if (!*err) line->AddDashing(3 * width, err);
    if (*err) return 0;
    line->dash_kind = kind == 1 ? 1 : 2;
  }
  dc->SetSolidPalette(colour, 0);
  return 1;
}

void WPainter::DrawTabLeader(_DC* dc, WAxis axis, int x, int y, int length, int kind, int width, int colour,
                             int* err) {
  *err = ERR_OK;
  if (length <= 0) return;
  // Both axes resolve the colour word: a tagged palette colour is no colour for the device.
  if (!SetTabLinePalette(dc, kind, width, dc->Color(colour, 0), err) || *err) return;
  const int end_x = axis == kAxisHorizontal ? ClampToInt(int64_t{x} + length) : x;
  const int end_y = axis == kAxisHorizontal ? y : ClampToInt(int64_t{y} + length);
  const int segment[] = {x, y, end_x, end_y};
  StrokeSegments(dc, segment, 2, err);
}

// The colour goes to the device as given, without the lookup DrawTabLeader makes, so callers must
// pass a plain colour and not a document colour word.
void WPainter::DrawRule(_DC* dc, WAxis axis, int x, int y, int length, int width, int colour, int* err) {
  *err = ERR_OK;
  if (length <= 0) return;
  dc->SetSolidLineStyle(width);
  dc->SetSolidPalette(colour, 0);
  const int end_x = axis == kAxisHorizontal ? ClampToInt(int64_t{x} + length) : x;
  const int end_y = axis == kAxisHorizontal ? y : ClampToInt(int64_t{y} + length);
  const int segment[] = {x, y, end_x, end_y};
  StrokeSegments(dc, segment, 2, err);
}

// Fills a grey square, then strokes a frame 6 units inside it and, when checked, a cross between
// the frame's corners. With a side of 20 the frame runs from 6 to 14.
void WPainter::DrawCheckBox(_DC* dc, int x, int y, int side, int colour, bool checked, int* err) {
  *err = ERR_OK;
  constexpr int kFill = 0xD0D0D0;
  constexpr int kInset = 6;
  constexpr int kStroke = 4;
  if (side <= 0) return;
  dc->SetSolidPalette(kFill, 0);
  FillRect(dc, x, y, side, side, err);
  const int l = x + kInset, t = y + kInset, r = x + side - kInset, b = y + side - kInset;
  // A side of 12 or less leaves no room inside the insets, so only the grey square is drawn.
  if (*err || r <= l || b <= t) return;
  dc->SetSolidLineStyle(kStroke);
  dc->SetSolidPalette(colour < 0 ? 0 : colour, 0);
  // Five points, because the path is not closed: the last repeats the first to draw the left side.
  const int frame[] = {l, t, r, t, r, b, l, b, l, t};
  StrokeSegments(dc, frame, 5, err);
  if (!checked || *err) return;
  const int falling[] = {l, t, r, b};
  const int rising[] = {r, t, l, b};
  StrokeSegments(dc, falling, 2, err);
  if (!*err) StrokeSegments(dc, rising, 2, err);
}

bool WPainter::IsEqualBrc(int a, int b) const {
  const _W_BRC* p = doc_ && a > 0 ? doc_->BrcAt(a) : nullptr;
  const _W_BRC* q = doc_ && b > 0 ? doc_->BrcAt(b) : nullptr;
  // Two missing borders are equal, and a missing one never equals an existing record, even one
  // that IsNone().
  if (!p || !q) return !p && !q;
  return p->fShadow == q->fShadow && p->fFrame == q->fFrame && p->dptLineWidth == q->dptLineWidth &&
         p->dptSpace == q->dptSpace && p->ico == q->ico && p->cv == q->cv &&
         CanonicalBrcType(p->brcType) == CanonicalBrcType(q->brcType);
}

bool WPainter::IsDrawnBrc(int index) const {
  const _W_BRC* brc = doc_ && index > 0 ? doc_->BrcAt(index) : nullptr;
  return brc && !brc->IsNone();
}

// The thickness SetBrcPalette gives the pen: a LineWidth() of 48 with type 3 is 50 * 3 = 150.
// Borders that are not drawn measure 0, and so does type 5, whose factor is 0.
int WPainter::BrcLineWidth(int index) const {
  if (!IsDrawnBrc(index)) return 0;
  const _W_BRC* brc = doc_->BrcAt(index);
  return std::max(1, brc->LineWidth() * 600 / 576) * BorderKindOf(brc->brcType).factor;
}

// Unlike the width, the space is reported even for a record that IsNone(). A dptSpace of 24 gives
// 200, and 4 gives 33 after truncation.
int WPainter::BrcSpace(int index) const {
  const _W_BRC* brc = doc_ && index > 0 ? doc_->BrcAt(index) : nullptr;
  return brc ? brc->dptSpace * 600 / 72 : 0;
}

}  // namespace zq
