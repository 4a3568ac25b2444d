/*
 * Supplies the colours that fills and text put into pixels: a table of hatch bitmaps built during
 * compilation, a solid-colour brush and a two-colour hatch brush. Both brushes convert their
 * colours to the device format once, when set, and the hatch brush then writes through its copy
 * operator, which carries the opacity. A hatch cell selects foreground, background or no write at
 * all. A null bitmap_ means there is nothing to draw, and the drawing methods test it first
 * because w_ and h_ are then 0 and would be divisors.
 */
#include <cmath>
#include <cstring>

#include "graphics/colour/palette.h"

namespace zq {
namespace {

/// One bitmap as written: rows of '#' (foreground) and '.' (background), separated by spaces.
struct HatchRows {
  // Cells per row; w times h must equal the number of '#' and '.' characters in rows and may not
  // exceed kMaxCells.
  int w;
  int h;
  const char* rows;
};

// The position in this table is the pattern id passed to Get, so reordering entries changes which
// bitmap an id draws.
constexpr HatchRows kHatchRows[HATCH_COUNT] = {
    {8, 8, "...#.... ..###... .#####.. #######. .#####.. ..###... ...#.... ........"},
    {8, 8, ".###.### #...#..# #...#### #...#### .###.### #..##... #####... #####..."},
    {8, 8, "#.#.#.#. .#.#.#.# #.#.#.#. .#.#.#.# ####.... ####.... ####.... ####...."},
    {8, 8, "#.##...# ..##.... ......## ...##.## ##.##... ##...... ....##.. #...##.#"},
    {8, 8, "#.....## .....### ....###. ...###.. ..###... .###.... ###..... ##.....#"},
    {8, 8, "#.....#. .#...#.. ..#.#... ...#.... ..#.#... .#...#.. #.....#. .......#"},
    {8, 8, "######## .##..##. ######## #..##..# ######## .##..##. ######## #..##..#"},
    {8, 8, "#...#... .#.#.#.. ..#...#. .#...#.# #...#... ...#.#.. ..#...#. .#.#...#"},
    {8, 8, "#....... ....#... .#...... ......#. ...#.... .......# ..#..... .....#.."},
    {8, 8, "##.....# ###..... .###.... ..###... ...###.. ....###. .....### #.....##"},
    {8, 8, "####.... ####.... ####.... ####.... ....#### ....#### ....#### ....####"},
    {8, 8, "......## #....#.. .#..#... ..##.... ....##.. ......#. .......# .......#"},
    {8, 8, "######## #....... #....... #....... ######## ....#... ....#... ....#..."},
    {8, 8, "#....... #....... #....... #....... ....#... ....#... ....#... ....#..."},
    {4, 4, "#### .... #### ...."},
    {8, 8, "#..##..# .##..##. .##..##. #..##..# #..##..# .##..##. .##..##. #..##..#"},
    {8, 8, "#....... ........ ..#...#. ........ ....#... ........ ..#...#. ........"},
    {8, 8, ".......# ......#. .....#.. ....#... ...##... ..#..#.. .#....#. #......#"},
    {8, 8, "####.... ........ ........ ........ ....#### ........ ........ ........"},
    {4, 4, ".#.# .#.# .#.# .#.#"},
    {8, 8, "######## #....... #....... #....... #....... #....... #....... #......."},
    {8, 8, "#.#.#.#. ........ #....... ........ #....... ........ #....... ........"},
    {8, 8, "........ ...##... ..#..#.# ##...... ........ ...##... ..#..#.# ##......"},
    {8, 8, "........ ........ ...#...# ..#...#. .#...#.. #...#... ........ ........"},
    {8, 8, "######## #...#... #...#... #...#... ######## #...#... #...#... #...#..."},
    {8, 8, "........ ...#.... ....#... ...#.... ........ #....... .......# #......."},
    {8, 8, "#......# .#....#. ..#..#.. ...##... #......# .#....#. ..#..#.. ...##..."},
    {8, 8, "........ ........ #...#... .#...#.. ..#...#. ...#...# ........ ........"},
    {4, 4, "...# #### ...# ...#"},
    {4, 4, ".### ##.# .### ##.#"},
    {4, 4, ".#.. #.#. ...# #.#."},
    {4, 4, "#### .#.. .#.. .#.."},
    {4, 4, "#... ...# ..#. .#.."},
    {4, 4, ".#.. ..#. ...# #..."},
    {4, 4, ".#.. .#.. .#.. .#.."},
    {4, 4, "#### .... .... ...."},
    {4, 4, "#### ..## #### ##.."},
    {4, 4, "##.. ..## ..## ##.."},
    {4, 4, "#..# ..## .##. ##.."},
    {4, 4, ".##. ..## #..# ##.."},
    {4, 4, ".##. .##. .##. .##."},
    {4, 4, "#### #### .... ...."},
    {8, 4, ".....#.. ........ .#...... ........"},
    {4, 4, ".#.. .... ...# ...."},
    {4, 4, ".#.. ...# .#.. ...#"},
    {4, 4, ".#.# #.#. .#.# #.#."},
    {4, 4, ".### ##.# .### ##.#"},
    {8, 8, "######## ######## ######## #######. ######## ######## ######## ###.####"},
    {8, 8, "######## .####### ######## ######## ######## ####.### ######## ########"},
    {8, 8, "###.#### ######## #####.## ######## #######. ######## #.###### ########"},
    {8, 8, ".####### ######## ##.##### ######## ####.### ######## ######.# ########"},
    {8, 4, "##.##### ######## ######.# ########"},
    {4, 4, ".### #### ##.# ####"},
    {4, 4, "#.## ###. #.## ###."},
    {4, 4, "#.## .#.# ###. .#.#"},
    {4, 4, "##.# #.#. .### #.#."},
    {4, 4, ".#.# #.## .#.# ###."},
    {4, 4, "#.#. .#.# #.#. .#.#"},
    {8, 8, "#.#.#.#. .#.#.#.# #.#...#. .#.#.#.# #.#.#.#. .#.#.#.# ..#.#.#. .#.#.#.#"},
    {8, 8, "#.#.#.#. .#.#.#.# #.#.#.#. ...#.#.# #.#.#.#. .#.#.#.# #.#.#.#. .#.#...#"},
    {4, 4, ".#.# #.#. .#.# #..."},
    {4, 4, "#.#. .#.# #.#. .#.."},
    {4, 4, ".#.# #... .#.# ..#."},
    {4, 4, "...# .... .#.. ...."},
    {8, 4, "...#.... ........ .......# ........"},
    {8, 4, ".......# ........ ...#.... ........"},
    {8, 4, "....#... ........ #....... ........"},
    {8, 8, "........ .#...... ........ ........ ........ .....#.. ........ ........"},
};

// Room for the largest bitmap, 8 by 8; a 4 by 4 pattern fills the first 16 cells and leaves the
// rest 0.
constexpr int kMaxCells = 64;

/// Not constexpr: reaching it while the table is built stops the compilation.
inline void HatchBitmapOfTheWrongSize() {}

// Cells are packed by the pattern's own width, not by 8: row 1 of a 4 by 4 pattern starts at cell
// 4.
struct HatchCells {
  unsigned char cells[HATCH_COUNT][kMaxCells] = {};
};

// Runs entirely in the compiler, so a malformed pattern fails the build instead of drawing
// wrongly. Writing past the 64 cells of a pattern also stops the build, as constant evaluation
// rejects out-of-range access.
consteval HatchCells BuildCells() {
  HatchCells out;
  for (int i = 0; i < HATCH_COUNT; ++i) {
    int n = 0;
    for (const char* p = kHatchRows[i].rows; *p; ++p) {
      if (*p == ' ') continue;
      // Any character other than '#' and the space counts as a background cell.
      out.cells[i][n++] = *p == '#' ? 1 : 0;
    }
    // A 4 by 4 pattern with one character missing counts 15 instead of 16 and ends up in the call
    // that cannot be evaluated.
    if (n != kHatchRows[i].w * kHatchRows[i].h) HatchBitmapOfTheWrongSize();
  }
  return out;
}

// Static storage, so the cell pointers handed out by Get stay valid for the whole run of the
// program.
constexpr HatchCells kHatchCells = BuildCells();
constexpr unsigned char kEmptyCells[kMaxCells] = {};

/// A true modulo in 0..m-1, also for negative values.
int Wrap(int v, int m) {
  // The % operator keeps the sign of v: -3 % 8 is -3, which becomes 5 here. m must be positive.
  const int r = v % m;
  return r < 0 ? r + m : r;
}

}  // namespace

HatchBitmap _HATCH_PATTERN::Get(int id) {
  // An unknown id yields an 8 by 8 bitmap of background cells, so callers get usable sizes and a
  // non-null pointer.
  if (id < 0 || id >= HATCH_COUNT) return {kEmptyCells, 8, 8};
  return {kHatchCells.cells[id], kHatchRows[id].w, kHatchRows[id].h};
}

int _Palette::distance(int x1, int y1, int x2, int y2) {
  // Converted to double before subtracting, so the differences cannot overflow int.
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  // The length is cut, not rounded: from (0,0) to (1,1) gives 1.
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

// Builds a ready solid brush. err must not be null, as it is read after each step, and a failed
// step returns null instead of a half-built brush.
Ref<_ColorPalette> _ColorPalette::New(void* app, _Color* format, int colour, int opacity, int* err) {
  Ref<_ColorPalette> p = New(app, format, err);
  if (*err) return nullptr;
  // Source and destination are the same format, so this gives a byte copy at opacity 0 and an
  // opacity copy otherwise, never a translating one.
  Ref<_ColorCopy> copy = _ColorCopy::New(app, format, format, opacity, err);
  if (*err) return nullptr;
  p->SetColorCopy(copy.get());
  p->SetColor(colour);
  return p;
}

void _ColorPalette::SetColor(int colour) {
  _Color::ColorToRGB(colour, quad_);
  quad_[3] = 255;
  format_->RGB2Color(quad_, 0, pixel_, 0);
  // Reads the converted pixel back, so colour_ holds what the format can actually store. Glyph
  // edges then blend towards the same colour that solid pixels get, even where the conversion
  // loses precision.
  unsigned char q[4];
  format_->Color2RGB(pixel_, 0, q, 0);
  colour_[0] = q[0], colour_[1] = q[1], colour_[2] = q[2];
  // The entries are the byte offsets of red, green, blue, alpha and the object byte, with -1 for
  // one the format lacks, and then the pixel size. In BGRA32, for instance, red is at byte 2 and
  // alpha at byte 3.
  switch (format_->ColorType()) {
    case COLOR_RGB24:
      layout_ = {0, 1, 2, -1, -1, 3};
      break;
    case COLOR_BGR24:
      layout_ = {2, 1, 0, -1, -1, 3};
      break;
    case COLOR_RGBA32:
      layout_ = {0, 1, 2, 3, -1, 4};
      break;
    case COLOR_ABGR32:
      layout_ = {3, 2, 1, 0, -1, 4};
      break;
    case COLOR_BGRA32:
      layout_ = {2, 1, 0, 3, -1, 4};
      break;
    case COLOR_ARGB32:
      layout_ = {1, 2, 3, 0, -1, 4};
      break;
    case COLOR_BGRO32:
      layout_ = {2, 1, 0, -1, 3, 4};
      break;
    default:
      // Clears the offsets, so none from an earlier format remain in use.
      layout_ = Layout{};
      break;
  }
}

// Blends a run of glyph coverage into the buffer. The direct path ignores x and y because a solid
// colour is the same everywhere; other layouts take the general path of the base class.
void _ColorPalette::SetGlyphPixels(int x, int y, unsigned char* buf, int off, const unsigned char* coverage,
                                   int count) {
  if (!Direct()) return _Palette::SetGlyphPixels(x, y, buf, off, coverage, count);
  // Copies: a store through the pixel bytes could otherwise alias the layout and the colour, and
  // make every pixel read them again.
  const Layout l = layout_;
  const int colour[3] = {colour_[0], colour_[1], colour_[2]};
  unsigned char* p = buf + off;
  // coverage[i] belongs to the i-th pixel from off; with 4-byte pixels, i = 3 lands 12 bytes
  // further on.
  for (int i = 0; i < count; ++i, p += l.bytes) Blend(p, coverage[i], l, colour);
}

Ref<_HatchPalette> _HatchPalette::New(void* app, _Color* format, const unsigned char* bitmap, int w, int h,
                                      int fg, int bg, int opacity, int* err) {
  Ref<_HatchPalette> p = New(app, format, err);
  if (*err) return nullptr;
  Ref<_ColorCopy> copy = _ColorCopy::New(app, format, format, opacity, err);
  if (*err) return nullptr;
  p->SetColorCopy(copy.get());
  // The bitmap is copied, so the caller may release its own afterwards. An empty bitmap is no
  // error: the brush is created but paints nothing.
  p->CreateHatch(bitmap, w, h, fg, bg, err);
  if (*err) return nullptr;
  return p;
}

void _HatchPalette::SetColors(int fg, int bg) {
  format_->ToColor(fg, fgPixel_);
  format_->ToColor(bg, bgPixel_);
  fg_ = fg;
  bg_ = bg;
  // Without a background, cells of value 0 leave the destination as it was, and SetPixels does not
  // use bgPixel_.
  hasBackground_ = bg != HATCH_NO_COLOR;
}

// Borrows the bitmap without copying it, so the caller must keep it alive until the hatch is
// replaced or freed. It must not be the block this brush owns, since that is released first.
void _HatchPalette::SetHatch(const unsigned char* bitmap, int w, int h, int fg, int bg) {
  FreeHatchBuffer();
  if (bitmap && w > 0 && h > 0) {
    bitmap_ = bitmap;
    w_ = w;
    h_ = h;
  }
  SetColors(fg, bg);
}

void _HatchPalette::CreateHatch(const unsigned char* bitmap, int w, int h, int fg, int bg, int* err) {
  FreeHatchBuffer();
  SetColors(fg, bg);
  if (!bitmap || w <= 0 || h <= 0) return;
  // Multiplied in 64 bits, since the product of two int sizes may not fit in an int.
  const int64_t cells = int64_t{w} * h;
  auto* block = static_cast<unsigned char*>(ext_alloc(app(), static_cast<size_t>(cells)));
  // The old hatch is already gone and the new colours are set, so after a failure the brush draws
  // nothing.
  if (!block) return Fail(err, ERR_NO_MEMORY);
  std::memcpy(block, bitmap, static_cast<size_t>(cells));
  owned_ = block;
  bitmap_ = block;
  w_ = w;
  h_ = h;
}

// Builds the cells from an image, one byte per pixel: its grey level. When drawing, any nonzero
// cell counts as foreground, so only almost black pixels become background.
void _HatchPalette::CreateHatch(const unsigned char* pixels, int stride, int w, int h, const _Color* format,
                                int fg, int bg, int* err) {
  FreeHatchBuffer();
  SetColors(fg, bg);
  if (!pixels || !format || w <= 0 || h <= 0) return;
  const int bytes = format->ColorBytes();
  // A row must hold all its pixels: 10 pixels of 4 bytes need a stride of at least 40. A negative
  // stride is refused by the same test.
  if (int64_t{w} * bytes > stride) return Fail(err, ERR_BAD_ARGUMENT);
  const int64_t cells = int64_t{w} * h;
  auto* block = static_cast<unsigned char*>(ext_alloc(app(), static_cast<size_t>(cells)));
  if (!block) return Fail(err, ERR_NO_MEMORY);
  unsigned char quad[4];
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = pixels + int64_t{y} * stride;
    for (int x = 0; x < w; ++x) {
      // Cells run from the row's last pixel back to its first.
      const int off = (w - 1 - x) * bytes;
      unsigned char value;
      if (format->ColorType() == COLOR_GRAY) {
        // A grey pixel already is its level and needs no weighting.
        value = row[off];
      } else {
        format->Color2RGB(row, off, quad, 0);
        // The weights add up to 255 and the shift divides by 256, so white gives 254 and a grey of
        // 1 gives 0, which is background, while a grey of 2 gives 1.
        value = static_cast<unsigned char>((76 * quad[0] + 150 * quad[1] + 29 * quad[2]) >> 8);
      }
      block[int64_t{y} * w + x] = value;
    }
  }
  // Set only once every cell is filled, so the brush never points at a partly written block.
  owned_ = block;
  bitmap_ = block;
  w_ = w;
  h_ = h;
}

void _HatchPalette::FreeHatchBuffer() {
  // Only a block allocated by CreateHatch is released; a borrowed bitmap is merely forgotten.
  // Clearing owned_ makes a second call harmless.
  if (owned_) ext_free(app(), owned_);
  owned_ = nullptr;
  bitmap_ = nullptr;
  w_ = h_ = 0;
}

// Cell index relative to the hatch origin. With an 8 by 8 bitmap and origin (3,0), the point
// (1,10) falls in row 2 and column 6, cell 22. Callers must have checked bitmap_.
int _HatchPalette::Idx(int x, int y) const { return Wrap(y - originY_, h_) * w_ + Wrap(x - originX_, w_); }

void _HatchPalette::SetPixel(int x, int y, unsigned char* buf, int off, unsigned char obj) {
  if (!bitmap_) return;
  // A null from CellPixel means this cell is not painted, and the destination keeps both its
  // colour and its object byte.
  if (const unsigned char* px = CellPixel(Idx(x, y))) copy_->Color2Color(px, 0, buf, off, obj);
}

void _HatchPalette::SetAlphaPixel(int x, int y, unsigned char* buf, int off, int alpha, unsigned char obj) {
  if (!bitmap_) return;
  // The cell's colour is weighted by alpha, so the edges of a hatched shape blend into what lies
  // beneath.
  if (const unsigned char* px = CellPixel(Idx(x, y))) copy_->Color2AlphaColor(px, 0, buf, off, alpha, obj);
}

void _HatchPalette::SetGlyphPixel(int x, int y, unsigned char* buf, int off, int coverage) {
  if (!bitmap_) return;
  if (const unsigned char* px = CellPixel(Idx(x, y))) copy_->Color2GlyphColor(px, 0, buf, off, coverage);
}

// Fills x1 to x2 inclusive, with off pointing at the pixel of x1; nothing is written if x2 is less
// than x1.
void _HatchPalette::SetPixels(int x1, int x2, int y, unsigned char* buf, int off, unsigned char obj) {
  if (!bitmap_) return;
  // Runs are placed in device coordinates, not from the origin.
  const unsigned char* row = bitmap_ + Wrap(y, h_) * w_;
  const int step = format_->ColorBytes();
  // The modulo is taken once and the column then counts up, which spares a division per pixel:
  // with width 8 and x1 = -2 it runs 6, 7, 0, 1.
  int column = Wrap(x1, w_);
  for (int x = x1; x <= x2; ++x, off += step) {
    // Skipped cells still advance off and the column, so the pattern stays aligned across gaps.
    if (const unsigned char* px = row[column] ? fgPixel_ : hasBackground_ ? bgPixel_ : nullptr)
      copy_->Color2Color(px, 0, buf, off, obj);
    if (++column == w_) column = 0;
  }
}

}  // namespace zq
