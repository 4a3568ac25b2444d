// The font engine over FreeType.
//
// The host's font list, in its order, is the only source of glyphs: for every character the first
// font that has it wins; face names are carried but not used. Each file has two faces: one for
// drawing, sized to the current pixel size, and one for measuring, fixed at 100 pixels, so that
// advances are measured once per character as fractions of the em and scaled, and each glyph's advance
// once for all engines. Rendered glyphs are kept in a per-engine cache, so a warm page draws without
// FreeType. The faces are the engine's own, so engines on different threads never wait for each
// other while they measure or draw.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/containers/array.h"
#include "graphics/font/font_lib.h"
#include "graphics/font/glyph_cache.h"

namespace zq {

class _FreetypeLib final : public _FontLib {
 public:
  static constexpr int kMaxPath = 2047;
  static constexpr int kMaxListLength = 204800;
  static constexpr int kEagerFonts = 11;
  static constexpr int kMeasureSize = 100;
  static constexpr int kCacheSize = 65536;

  static Owned<_FreetypeLib> NewFontLib(void* app, int* err) { return Make<_FreetypeLib>(app, err); }

  void Construct(int* err);
  void destruct() override;

  /// Replaces the font list (';' between paths, "[...]" dropped); fonts open at the next style.
  void SetFontPath(const char* list, int* err);
  /// Takes the fonts of another engine.
  void SetFont(const _FreetypeLib* other, int* err);
  const char* FontPath() const { return list_.Empty() ? nullptr : list_.Data(); }
  /// Releases the faces; the files stay open for the process.
  void CloseFont();
  /// Opens the fonts if needed; status 4096 when none can be used.
  void OpenFont(int* err);
  int FontCount() const { return fonts_.Size(); }
  /// The path of the font at `i` in the current order.
  const char* FontPathAt(int i) const { return fonts_[i].path.Data(); }

  /// The glyph index of `ch` in the first font that has it, which becomes the drawing face.
  uint32_t Get_Char_Index(uint16_t ch);
  /// The advance of `ch` in 26.6 pixels at the measuring size.
  int getWidth(uint16_t ch);

  using _FontLib::BaseLine;
  using _FontLib::CharHeight;
  using _FontLib::CharWidth;
  float CharWidth(uint16_t ch) override;
  int SetFontStyle(const _FontStyle* style, int* err, const _CHAR_WIDTH_ALGORISM* policy,
                   const void* key) override;
  /// While on, horizontal runs go right to left: the pen moves left before each glyph.
  void SetRightToLeft(char on) { rtl_ = on; }

  void DrawTextBefore(_DC* dc, int spacing, char setColour) override;
  void DrawChar(_DC* dc, int x, int y, int boxW, int boxH, uint16_t ch, int* err) override;
  void DrawChar(_DC* dc, float x, float y, uint16_t ch, int* err) override;
  float DrawText_Unicode(_DC* dc, float x, int y, const uint16_t* text, int start, int count, int spacing,
                         int* err, char setColour) override;
  float DrawText_Ascii(_DC* dc, float x, int y, const unsigned char* text, int start, int count, int spacing,
                       int* err, char setColour) override;
  float Rotate270_DrawText_Unicode(_DC* dc, int x, float y, const uint16_t* text, int start, int count,
                                   int spacing, int* err, char setColour) override;
  float Rotate270_DrawText_Ascii(_DC* dc, int x, float y, const unsigned char* text, int start, int count,
                                 int spacing, int* err, char setColour) override;
  float VertDrawText_Unicode(_DC* dc, int x, float y, const uint16_t* text, int start, int count, int spacing,
                             int* err, char setColour) override;
  float VertDrawText_Ascii(_DC* dc, int x, float y, const unsigned char* text, int start, int count,
                           int spacing, int* err, char setColour) override;
  float Vert_Center_DrawText_Unicode(_DC* dc, int x, float y, const uint16_t* text, int start, int count,
                                     int spacing, int* err, char setColour) override;
  float Vert_Center_DrawText_Ascii(_DC* dc, int x, float y, const unsigned char* text, int start, int count,
                                   int spacing, int* err, char setColour) override;

  /// How many glyphs were loaded and rendered through FreeType (the cache's misses).
  int64_t GlyphsRendered() const { return rendered_; }
  /// How many characters this engine measured (its width cache's misses); the glyphs that other
  /// engines had measured already come without FreeType (`AdvancesLoaded`).
  int64_t WidthsMeasured() const { return measured_; }

  enum class Run { Horizontal, Vertical, VerticalCentre, Turned270 };

 private:
  struct FontInfo {
    Array<char> path;
    FT_Face drawFace = nullptr;
    FT_Face measureFace = nullptr;
    int pixelW = -1;
    int pixelH = -1;
    FT_Matrix transform = {0, 0, 0, 0};
    FT_Matrix measureTransform = {0x10000, 0, 0, 0x10000};  // set on the measuring face with the flag
    bool measureHasTransform = false;
    bool Open() const { return drawFace != nullptr; }
  };

  void ParseFontList(int* err);
  bool OpenRecord(FontInfo& f, int* err);
  void CloseRecord(FontInfo& f);
  /// The record that has `ch` (the first in list order), moving a late one to position 10.
  int FindFont(uint16_t ch, uint32_t* index);
  void ClearWidthCache();
  void SetFontSize(_DC* dc, int size);
  void SetActiveFont(FontInfo& f);
  FT_Matrix CurrentTransform() const;
  /// The width of `ch` at the current character size, document units.
  float chWidth(uint16_t ch);
  uint16_t MapCapitals(uint16_t ch);
  /// The rendered glyph of `ch` at the current size and transform, from the cache or FreeType.
  const GlyphEntry* LoadGlyph(uint16_t ch);

  template <class Char>
  float DrawRun(Run kind, _DC* dc, float x, float y, const Char* text, int start, int count, int spacing,
                int* err, char setColour);
  /// Draws one glyph with the style's effects in the run's orientation.
  void DrawEffects(Run kind, _DC* dc, float x, float y, const GlyphEntry& g, float mx, float my, int* err);
  int MarkKind() const;

  Array<char> list_;
  Array<FontInfo> fonts_;
  int current_ = -1;   // record of the drawing face in use
  int lastSize_ = -1;  // size last applied to the first font
  int charSize_ = 0;   // size of the current character
  uint32_t generation_ = 1;
  FT_Matrix transform_ = {0x10000, 0, 0, 0x10000};
  bool matrixTransform_ = false;
  FT_Matrix cachedTransform_ = {0x10000, 0, 0, 0x10000};
  bool cacheHasTransform_ = false;
  /// The kerning between the previous glyph and `g` (26.6 pixels, 0 unless kerning is on for the
  /// run); `g` becomes the previous glyph.
  int KerningBefore(const GlyphEntry& g);
  /// Glyphs larger than this many pixels on either axis are not rendered.
  static constexpr float kMaxGlyphPixels = 8192.0f;
  float pixelW_ = 0;
  float pixelH_ = 0;
  float markRadius_ = 0;
  float spacingDevice_ = 0;
  bool kerningFont_ = false;
  bool kerningActive_ = false;
  uint32_t previous_ = 0;
  uint8_t renderMode_ = 0;  // 0 coverage, 1 one bit per pixel
  uint8_t loadFlags_ = 0;   // 1 ignores embedded bitmaps
  int extraSpacing_ = 0;
  int baseline_ = 0;
  char rtl_ = 0;
  bool turnedNow_ = false;  // the character being drawn lies on its side
  Array<float> widths_;
  GlyphCache glyphs_;
  GlyphEntry tiny_;
  int64_t rendered_ = 0;
  int64_t measured_ = 0;
};

}  // namespace zq
