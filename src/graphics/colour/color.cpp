// The sixteen pixel formats, made from one table of layouts by one template.
#include "graphics/colour/color.h"

#include <array>
#include <utility>

namespace zq {
namespace {

// Each pixel format becomes a stateless class, built by one template from its row in a constant
// table. The layout is known at compile time, so the `if constexpr` branches leave only one
// format's code in each class. `_Color::New` picks the class through a table of factory functions
// indexed by type number. The two functions that choose a format with alpha go through `New`, or
// hand back the format they were given when it already serves.
enum class Kind { Gray, Packed, Bytes };
enum class Word { RGB565, ARGB1555, RGAB5515 };

/// How one format lays out its pixel. Byte offsets are -1 where the format has no such byte.
struct Layout {
  int type;
  int bytes;
  Kind kind;
  // Gray and byte formats.
  int r, g, b, a, obj;
  // Packed formats.
  Word word;
  bool bigEndian;
};

// Indexed directly by type number, so the rows must stay in the order of `COLOR_TYPE`; row 0 only
// fills the slot that no format uses. In rows that are not `Packed`, the word and the byte order
// are placeholders that no code path reads.
constexpr Layout kLayouts[COLOR_TYPE_COUNT + 1] = {
    {0, 0, Kind::Gray, -1, -1, -1, -1, -1, Word::RGB565, false},
    {COLOR_GRAY, 1, Kind::Gray, 0, 0, 0, -1, -1, Word::RGB565, false},
    {COLOR_AGRAY, 2, Kind::Gray, 0, 0, 0, 1, -1, Word::RGB565, false},
    {COLOR_RGB16, 2, Kind::Packed, -1, -1, -1, -1, -1, Word::RGB565, false},
    {COLOR_BE_RGB16, 2, Kind::Packed, -1, -1, -1, -1, -1, Word::RGB565, true},
    {COLOR_ARGB16, 2, Kind::Packed, -1, -1, -1, -1, -1, Word::ARGB1555, false},
    {COLOR_BE_ARGB16, 2, Kind::Packed, -1, -1, -1, -1, -1, Word::ARGB1555, true},
    {COLOR_RGAB16, 2, Kind::Packed, -1, -1, -1, -1, -1, Word::RGAB5515, false},
    {COLOR_BE_RGAB16, 2, Kind::Packed, -1, -1, -1, -1, -1, Word::RGAB5515, true},
    {COLOR_RGB24, 3, Kind::Bytes, 0, 1, 2, -1, -1, Word::RGB565, false},
    {COLOR_BGR24, 3, Kind::Bytes, 2, 1, 0, -1, -1, Word::RGB565, false},
    {COLOR_RGBA32, 4, Kind::Bytes, 0, 1, 2, 3, -1, Word::RGB565, false},
    {COLOR_ABGR32, 4, Kind::Bytes, 3, 2, 1, 0, -1, Word::RGB565, false},
    {COLOR_BGRA32, 4, Kind::Bytes, 2, 1, 0, 3, -1, Word::RGB565, false},
    {COLOR_ARGB32, 4, Kind::Bytes, 1, 2, 3, 0, -1, Word::RGB565, false},
    {COLOR_BGRO32, 4, Kind::Bytes, 2, 1, 0, -1, 3, Word::RGB565, false},
    {COLOR_GRAYO, 2, Kind::Gray, 0, 0, 0, -1, 1, Word::RGB565, false},
};

/// The alpha bit of the packed words that have one.
constexpr unsigned AlphaMask(Word word) {
  // Zero means the word has no alpha bit; `AlphaBit` tests for that, and in `Invert` it makes the
  // OR change nothing.
  return word == Word::ARGB1555 ? 0x8000u : word == Word::RGAB5515 ? 0x20u : 0u;
}

template <int kType>
class FormatColor final : public _Color {
  static constexpr Layout L = kLayouts[kType];

  // Built byte by byte, so the pixel needs no alignment and the host's byte order does not matter.
  // Bytes 0x12, 0x34 load as 0x1234 when the high byte comes first, else as 0x3412.
  static unsigned LoadWord(const unsigned char* p) {
    return L.bigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
  }
  static void StoreWord(unsigned char* p, unsigned w) {
    if constexpr (L.bigEndian) {
      p[0] = static_cast<unsigned char>(w >> 8);
      p[1] = static_cast<unsigned char>(w);
    } else {
      p[0] = static_cast<unsigned char>(w);
      p[1] = static_cast<unsigned char>(w >> 8);
    }
  }

 public:
  int ColorType() const override { return kType; }
  int ColorBytes() const override { return L.bytes; }

  int AlphaBit(const unsigned char* buf, int off) const override {
    if constexpr (L.kind == Kind::Packed) {
      // The answer here is 0 or 1, not 0 or 255, so 1 is the opaque value for these formats;
      // callers must not compare it with a byte alpha.
      if constexpr (AlphaMask(L.word) != 0) return (LoadWord(buf + off) & AlphaMask(L.word)) ? 1 : 0;
      return 255;
    } else if constexpr (L.a >= 0) {
      return buf[off + L.a];
    }
    return 255;
  }

  void RGB2Color(const unsigned char* rgba, int rgbaOff, unsigned char* buf, int off) const override {
    const unsigned char* q = rgba + rgbaOff;
    unsigned char* p = buf + off;
    if constexpr (L.kind == Kind::Gray) {
      // The weights add up to 255, so the result cannot overflow and a gray input keeps its value:
      // 200 in all three gives 200 * 255 / 255 = 200. Pure red gives 77.
      p[0] = static_cast<unsigned char>((77 * q[0] + 150 * q[1] + 28 * q[2]) / 255);
      // The quad's own alpha is not carried into this format; the pixel becomes opaque.
      if constexpr (L.a >= 0) p[L.a] = 255;
    } else if constexpr (L.kind == Kind::Packed) {
      // Only the lowest bit of alpha counts: 255 and the 1 that `Color2RGB` yields for these words
      // both set the bit, while 0 or any other even value clears it.
      const unsigned r = q[0] >> 3, b = q[2] >> 3, a = q[3] & 1u;
      unsigned w;
      if constexpr (L.word == Word::RGB565) {
        // Quad (255, 128, 8) gives r = 31, green 32 and b = 1, so the word is 0xF800 | 0x0400 |
        // 0x0001 = 0xFC01.
        w = r << 11 | (q[1] >> 2) << 5 | b;
      } else if constexpr (L.word == Word::ARGB1555) {
        w = a << 15 | r << 10 | (q[1] >> 3) << 5 | b;
      } else {
        w = r << 11 | (q[1] >> 3) << 6 | a << 5 | b;
      }
      StoreWord(p, w);
    } else {
      p[L.r] = q[0];
      p[L.g] = q[1];
      p[L.b] = q[2];
      if constexpr (L.a >= 0) p[L.a] = q[3];
    }
  }

  void Color2RGB(const unsigned char* buf, int off, unsigned char* rgba, int rgbaOff) const override {
    const unsigned char* p = buf + off;
    unsigned char* q = rgba + rgbaOff;
    if constexpr (L.kind == Kind::Gray) {
      q[0] = q[1] = q[2] = p[0];
      // Both arms of a plain conditional are compiled for every format, so the inner one keeps the
      // index from being -1 where there is no alpha.
      q[3] = L.a >= 0 ? p[L.a > 0 ? L.a : 0] : 255;
    } else if constexpr (L.kind == Kind::Packed) {
      const unsigned w = LoadWord(p);
      if constexpr (L.word == Word::RGB565) {
        // Scaling back does not refill the bits dropped when packing: full red reads as 31 * 8 =
        // 248 and full green as 63 * 4 = 252, so white does not come back as 255.
        q[0] = static_cast<unsigned char>((w >> 11 & 31) * 8);
        q[1] = static_cast<unsigned char>((w >> 5 & 63) * 4);
        q[3] = 255;
      } else if constexpr (L.word == Word::ARGB1555) {
        q[0] = static_cast<unsigned char>((w >> 10 & 31) * 8);
        q[1] = static_cast<unsigned char>((w >> 5 & 31) * 8);
        q[3] = static_cast<unsigned char>(w >> 15 & 1);
      } else {
        q[0] = static_cast<unsigned char>((w >> 11 & 31) * 8);
        q[1] = static_cast<unsigned char>((w >> 6 & 31) * 8);
        q[3] = static_cast<unsigned char>(w >> 5 & 1);
      }
      q[2] = static_cast<unsigned char>((w & 31) * 8);
    } else {
      q[0] = p[L.r];
      q[1] = p[L.g];
      q[2] = p[L.b];
      q[3] = L.a >= 0 ? p[L.a >= 0 ? L.a : 0] : 255;
    }
  }

  void Invert(unsigned char* buf, int off) const override {
    unsigned char* p = buf + off;
    if constexpr (L.kind == Kind::Gray) {
      p[0] = static_cast<unsigned char>(255 - p[0]);
      if constexpr (L.a >= 0) p[L.a] = 255;
    } else if constexpr (L.kind == Kind::Packed) {
      // `~` also sets the bits above the word, hence the mask. The OR then forces alpha on: opaque
      // black 0x8000 in 1-5-5-5 becomes 0x7FFF | 0x8000 = 0xFFFF, opaque white.
      StoreWord(p, (~LoadWord(p) & 0xFFFFu) | AlphaMask(L.word));
    } else {
      p[L.r] = static_cast<unsigned char>(255 - p[L.r]);
      p[L.g] = static_cast<unsigned char>(255 - p[L.g]);
      p[L.b] = static_cast<unsigned char>(255 - p[L.b]);
      if constexpr (L.a >= 0) p[L.a] = 255;
    }
  }

  void Inverts(unsigned char* buf, int off, int count) const override {
    for (int i = 0; i < count; ++i, off += L.bytes) Invert(buf, off);
  }

  void SetObject(unsigned char* pixel, unsigned char value) const override {
    if constexpr (L.obj >= 0) pixel[L.obj] = value;
  }

  void PixelsToRGB(const unsigned char* row, const int* offsets, int count,
                   unsigned char* quads) const override {
    // The qualified name bypasses virtual dispatch, so the conversion can be inlined into the
    // loop.
    for (int i = 0; i < count; ++i) FormatColor::Color2RGB(row, offsets[i], quads, i * 4);
  }

  void RGBs2Colors(const unsigned char* quads, int count, unsigned char* buf, int off,
                   unsigned char obj) const override {
    for (int i = 0; i < count; ++i, off += L.bytes) {
      FormatColor::RGB2Color(quads, i * 4, buf, off);
      // `RGB2Color` leaves the object byte untouched, so without this call a pixel would keep its
      // previous mark. For formats without that byte it does nothing.
      FormatColor::SetObject(buf + off, obj);
    }
  }
};

template <int kType>
Ref<_Color> MakeFormat(void* app, int* err) {
  // Gives every format a function of the same signature, so that their addresses fit in one array.
  return Make<FormatColor<kType>>(app, err);
}

using Factory = Ref<_Color> (*)(void*, int*);

template <int... kTypes>
constexpr auto MakeFactories(std::integer_sequence<int, kTypes...>) {
  // The sequence starts at 0 and types at 1, so entry 0 makes type 1 and entry 15 makes type 16.
  return std::array<Factory, sizeof...(kTypes)>{&MakeFormat<kTypes + 1>...};
}

constexpr auto kFactories = MakeFactories(std::make_integer_sequence<int, COLOR_TYPE_COUNT>());

}  // namespace

Ref<_Color> _Color::New(void* app, int type, int* err) {
  if (type < 1 || type > COLOR_TYPE_COUNT) return Fail(err, ERR_NO_MEMORY, Ref<_Color>());
  return kFactories[type - 1](app, err);
}

// `format` must not be null. Packed formats, even those with an alpha bit, and the colour formats
// without alpha take the default and widen to a full alpha byte.
Ref<_Color> _Color::NewImgAlpha(void* app, _Color* format, int* err) {
  switch (format->ColorType()) {
    case COLOR_GRAY:
    case COLOR_GRAYO:
      return New(app, COLOR_AGRAY, err);
    case COLOR_AGRAY:
    case COLOR_RGBA32:
    case COLOR_ABGR32:
    case COLOR_BGRA32:
    case COLOR_ARGB32:
      *err = ERR_OK;
      // `New` does not run on this path, so the status is set here.
      return Ref<_Color>(format);
    default:
      return New(app, COLOR_RGBA32, err);
  }
}

// Unlike `NewImgAlpha`, this keeps 16-bit pixels at two bytes: 5-6-5 moves to 1-5-5-5, giving up
// one green bit for alpha. Byte order may change, as both 5-6-5 formats lead to the low-byte-first
// word, so pixels must be written through the returned format.
Ref<_Color> _Color::NewAlpha(void* app, _Color* format, int* err) {
  switch (format->ColorType()) {
    case COLOR_RGB24:
    case COLOR_BGR24:
    case COLOR_BGRO32:
      return New(app, COLOR_RGBA32, err);
    case COLOR_GRAY:
    case COLOR_GRAYO:
      return New(app, COLOR_AGRAY, err);
    case COLOR_RGB16:
    case COLOR_BE_RGB16:
      return New(app, COLOR_ARGB16, err);
    default:
      *err = ERR_OK;
      // Reached by the formats that already hold alpha, including the packed ones with a single
      // bit.
      return Ref<_Color>(format);
  }
}

}  // namespace zq
