/*
 * Resolves tagged colour words for each document family. Color looks at the tag in the top byte,
 * sends the lower 24 bits to a fixed table, a scheme or the viewer, and passes on words whose tag
 * the family does not handle. The page background and the style colour are state of the table:
 * AutoColor and StyleColor read them, so they must be set before colours that depend on them are
 * resolved.
 */
#include "graphics/colour/index_color.h"

#include <cstdlib>

namespace zq {
namespace {

constexpr int kFaceCount = 16;

// Face colours 1-16 in the Office Open XML order, which its highlight names follow.
constexpr int kFaceColors[kFaceCount] = {
    0x000000, 0x0000FF, 0x00FFFF, 0x008000, 0xFF00FF, 0xFF0000, 0xFFFF00, 0xFFFFFF,
    0x00008B, 0x008B8B, 0x006400, 0x8B008B, 0x8B0000, 0x8B8B00, 0xA9A9A9, 0xD3D3D3,
};

// The same colours in the order of the binary word-processing `ico` values: 2 blue, 3 cyan,
// 6 red, 7 yellow, 9 dark blue, 10 dark cyan, 13 dark red, 14 dark yellow.
constexpr int kDocFaceColors[kFaceCount] = {
    0x000000, 0xFF0000, 0xFFFF00, 0x008000, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
    0x8B0000, 0x8B8B00, 0x006400, 0x8B008B, 0x00008B, 0x008B8B, 0xA9A9A9, 0xD3D3D3,
};

/// A colour word from red, green and blue.
constexpr int Rgb(int rgb) { return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16; }

}  // namespace

// The default spreadsheet palette: eight basic colours, the 56 colours of the standard
// workbook palette, then the system window text and window background.
const int c_ColorPalette[DEFAULT_PALETTE_SIZE] = {
    Rgb(0x000000), Rgb(0xFFFFFF), Rgb(0xFF0000), Rgb(0x00FF00), Rgb(0x0000FF), Rgb(0xFFFF00), Rgb(0xFF00FF),
    Rgb(0x00FFFF), Rgb(0x000000), Rgb(0xFFFFFF), Rgb(0xFF0000), Rgb(0x00FF00), Rgb(0x0000FF), Rgb(0xFFFF00),
    Rgb(0xFF00FF), Rgb(0x00FFFF), Rgb(0x800000), Rgb(0x008000), Rgb(0x000080), Rgb(0x808000), Rgb(0x800080),
    Rgb(0x008080), Rgb(0xC0C0C0), Rgb(0x808080), Rgb(0x9999FF), Rgb(0x993366), Rgb(0xFFFFCC), Rgb(0xCCFFFF),
    Rgb(0x660066), Rgb(0xFF8080), Rgb(0x0066CC), Rgb(0xCCCCFF), Rgb(0x000080), Rgb(0xFF00FF), Rgb(0xFFFF00),
    Rgb(0x00FFFF), Rgb(0x800080), Rgb(0x800000), Rgb(0x008080), Rgb(0x0000FF), Rgb(0x00CCFF), Rgb(0xCCFFFF),
    Rgb(0xCCFFCC), Rgb(0xFFFF99), Rgb(0x99CCFF), Rgb(0xFF99CC), Rgb(0xCC99FF), Rgb(0xFFCC99), Rgb(0x3366FF),
    Rgb(0x33CCCC), Rgb(0x99CC00), Rgb(0xFFCC00), Rgb(0xFF9900), Rgb(0xFF6600), Rgb(0x666699), Rgb(0x969696),
    Rgb(0x003366), Rgb(0x339966), Rgb(0x003300), Rgb(0x333300), Rgb(0x993300), Rgb(0x993366), Rgb(0x333399),
    Rgb(0x333333), Rgb(0x000000), Rgb(0xFFFFFF),
};

// Indexes start at 1, so 0 and 17 both give -1, which callers replace with their own fallback.
int _IndexColor::FaceColor(int index) {
  return index >= 1 && index <= kFaceCount ? kFaceColors[index - 1] : -1;
}

// The same index can mean another colour than in FaceColor: 2 is blue here and red there.
int _IndexColor::DocFaceColor(int index) {
  return index >= 1 && index <= kFaceCount ? kDocFaceColors[index - 1] : -1;
}

int _IndexColor::DefaultPaletteColor(int index) {
  // Without this case 81 would wrap to entry 15.
  if (index == 81) return c_ColorPalette[0];
  // Widened before taking the absolute value, because the smallest int has no positive counterpart
  // in 32 bits; -3 selects entry 3 and 66 selects entry 0.
  const int64_t magnitude = std::llabs(int64_t{index});
  return c_ColorPalette[magnitude % DEFAULT_PALETTE_SIZE];
}

int _IndexColor::AutoColor(char background) const {
  if (background) return kWhite;
  // Red is in the lowest byte of a colour word.
  const int r = background_ & 0xFF, g = background_ >> 8 & 0xFF, b = background_ >> 16 & 0xFF;
  const int luminance = static_cast<int>(0.299f * r + 0.587f * g + 0.114f * b);
  // A mid-grey page of 128 per channel gets black text; pure red has luminance 76 and gets white.
  return luminance > 119 ? 0 : kWhite;
}

int _WIndexColor::Color(int colour, char background) {
  if (ColorTagOf(colour) != COLOR_TAG_FACE) return colour;
  // The word 0x10000006 gives red, while 0x10000000 has value 0, outside 1-16, and so becomes the
  // automatic colour.
  const int c = DocFaceColor(ColorTagValue(colour));
  return c < 0 ? AutoColor(background) : c;
}

int _WIndexColor::IndexColor(int index) {
  const int c = DocFaceColor(index);
  // A bare index carries no background flag, so the fallback is chosen by contrast with the page.
  return c < 0 ? AutoColor(0) : c;
}

Ref<_IndexColor> _WIndexColor::Clone(int* err) {
  Ref<_WIndexColor> copy = New(app(), err);
  // Copies the page background and style colour only; later changes to either table do not affect
  // the other.
  if (copy) copy->copyFrom(this);
  return copy;
}

int _PIndexColor::Color(int colour, char background) {
  if (ColorTagOf(colour) != COLOR_TAG_INDEX) return colour;
  const int n = ColorTagValue(colour);
  // The masked value cannot be negative, so the upper bound is enough. The scheme is borrowed and
  // must stay alive while it is set here.
  return scheme_ && n <= 7 ? scheme_[n] : kWhite;
}

int _XIndexColor::Color(int colour, char background) {
  switch (ColorTagOf(colour)) {
    case COLOR_TAG_INDEX:
      return IndexColor(ColorTagValue(colour));
    case COLOR_TAG_FACE:
      // Face words hold the index shifted up by 8: value 10 asks for index 2. Values below 8 reach
      // the viewer as negative indexes.
      return IndexColor(ColorTagValue(colour) - 8);
    default:
      return colour;
  }
}

Ref<_IndexColor> _XIndexColor::Clone(int* err) {
  // The copy uses the same viewer pointer, so the viewer must outlive both tables.
  Ref<_XIndexColor> copy = New(app(), viewer_, err);
  if (copy) copy->copyFrom(this);
  return copy;
}

int _7IndexColor::Color(int colour, char background) {
  // This word and -1 both have 0xFF as their top byte, which matches no tag below; this one has to
  // become plain black here.
  if (colour == static_cast<int>(0xFF000000u)) return 0;
  if (colour == -1) return -1;
  switch (ColorTagOf(colour)) {
    case COLOR_TAG_TRANSFORMED:
      // Passes this table along so that the viewer can resolve the underlying colours through it.
      return viewer_->TransColor(this, ColorTagValue(colour));
    case COLOR_TAG_INDEX: {
      const int n = ColorTagValue(colour);
      // The virtual IndexColor lets each Open XML family apply its own palette or scheme.
      return n == STYLE_COLOR_INDEX ? StyleColor() : IndexColor(n);
    }
    default:
      return colour;
  }
}

int _W7IndexColor::IndexColor(int index) {
  // Tested here as well as in Color, since callers can pass a bare index directly.
  if (index == STYLE_COLOR_INDEX) return StyleColor();
  const int c = FaceColor(index);
  return c < 0 ? AutoColor(0) : c;
}

Ref<_IndexColor> _W7IndexColor::Clone(int* err) {
  Ref<_W7IndexColor> copy = New(app(), viewer_, err);
  if (copy) copy->copyFrom(this);
  return copy;
}

int _P7IndexColor::IndexColor(int index) {
  // Must precede the range check, which would turn 501 into white.
  if (index == STYLE_COLOR_INDEX) return StyleColor();
  return index >= 0 && index < kSchemeSize ? scheme_[index] : kWhite;
}

void _P7IndexColor::SetColorScheme(const int* values, int count) {
  // Resets every slot first, so a shorter scheme leaves none of the previous colours behind; a
  // null list leaves all twelve white.
  for (int& c : scheme_) c = kWhite;
  if (!values) return;
  // Stops at the first -1 even if more values follow: a, b, -1, c sets only slots 0 and 1.
  for (int i = 0; i < count && i < kSchemeSize && values[i] != -1; ++i) scheme_[i] = values[i];
}

Ref<_IndexColor> _X7IndexColor::Clone(int* err) {
  Ref<_X7IndexColor> copy = New(app(), viewer_, err);
  if (copy) copy->copyFrom(this);
  return copy;
}

}  // namespace zq
