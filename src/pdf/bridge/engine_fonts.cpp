#include "pdf/bridge/engine_fonts.h"

#include <cstring>
#include <span>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/ucdn.h>
}

#include "graphics/font/font_files.h"
#include "pdf/fonts/host_fonts.h"

// The engine's own table of built-in fonts holds some 160 faces (40 MB, most of them CJK and
// historic scripts), and every one of them is linked once anything asks that table. This file
// defines all of the table's lookups instead, so the linker never takes the table: the standard
// fourteen faces are served from their own objects, and the rest answer "none", which sends the
// engine to the hooks below. The library's map file shows what is linked (tests/pdf).

// The standard fourteen, as the engine's archive holds them.
// clang-format off
#define ZQ_STANDARD_FACES(X)                                                                    \
  X("Courier", NimbusMonoPS_Regular)          X("Courier-Oblique", NimbusMonoPS_Italic)         \
  X("Courier-Bold", NimbusMonoPS_Bold)        X("Courier-BoldOblique", NimbusMonoPS_BoldItalic) \
  X("Helvetica", NimbusSans_Regular)          X("Helvetica-Oblique", NimbusSans_Italic)         \
  X("Helvetica-Bold", NimbusSans_Bold)        X("Helvetica-BoldOblique", NimbusSans_BoldItalic) \
  X("Times-Roman", NimbusRoman_Regular)       X("Times-Italic", NimbusRoman_Italic)             \
  X("Times-Bold", NimbusRoman_Bold)           X("Times-BoldItalic", NimbusRoman_BoldItalic)     \
  X("Symbol", StandardSymbolsPS)              X("ZapfDingbats", Dingbats)
// clang-format on

#define ZQ_DECLARE_FACE(name, file)                                                \
  extern "C" const unsigned char _binary_resources_fonts_urw_##file##_cff_start[]; \
  extern "C" const unsigned char _binary_resources_fonts_urw_##file##_cff_end[];
ZQ_STANDARD_FACES(ZQ_DECLARE_FACE)
#undef ZQ_DECLARE_FACE

namespace zq {
namespace {

struct StandardFace {
  const char* name;
  const unsigned char* start;
  const unsigned char* end;
};

#define ZQ_FACE_ENTRY(name, file) \
  {name, _binary_resources_fonts_urw_##file##_cff_start, _binary_resources_fonts_urw_##file##_cff_end},
const StandardFace kStandardFaces[] = {ZQ_STANDARD_FACES(ZQ_FACE_ENTRY)};
#undef ZQ_FACE_ENTRY
#undef ZQ_STANDARD_FACES

// The first of each family in kStandardFaces, then its Oblique (Italic), Bold and BoldOblique.
struct StandardFamily {
  const char* family;
  int first;
  bool styled;
};
constexpr StandardFamily kStandardFamilies[] = {
    {"Courier", 0, true},  {"Helvetica", 4, true},      {"Times", 8, true},
    {"Symbol", 12, false}, {"ZapfDingbats", 13, false}, {"Dingbats", 13, false},
};

const unsigned char* FaceData(const StandardFace& face, int* len) {
  *len = static_cast<int>(face.end - face.start);
  return face.start;
}

const unsigned char* None(int* len, int* index = nullptr) {
  *len = 0;
  if (index) *index = 0;
  return nullptr;
}

/// The bytes of a host font file: its process-wide mapping, else (where it cannot be mapped) a
/// copy read for this font; null when it cannot be had.
fz_buffer* FontFileBytes(fz_context* ctx, const char* path) {
  const std::span<const unsigned char> mapped = MappedFontFile(path);
  fz_buffer* bytes = nullptr;
  fz_var(bytes);
  fz_try(ctx) {
    bytes = mapped.empty() ? fz_read_file(ctx, path)
                           : fz_new_buffer_from_shared_data(ctx, mapped.data(), mapped.size());
  }
  fz_catch(ctx) { bytes = nullptr; }
  return bytes;
}

/// A face of a host font file; null when it cannot be read.
fz_font* LoadFace(fz_context* ctx, const char* path, int index) {
  if (!path) return nullptr;
  fz_buffer* bytes = FontFileBytes(ctx, path);
  if (!bytes) return nullptr;
  fz_font* font = nullptr;
  fz_var(font);
  fz_try(ctx) { font = fz_new_font_from_buffer(ctx, nullptr, bytes, index, 0); }
  fz_catch(ctx) { font = nullptr; }
  fz_drop_buffer(ctx, bytes);
  return font;
}

/// The face registered under `name`, or under `name` with the style the engine asks for.
fz_font* FaceByName(fz_context* ctx, const char* name, bool bold, bool italic) {
  if (!name) return nullptr;
  // A subset's tag ("ABCDEF+") is no part of the family.
  if (std::strlen(name) > 7 && name[6] == '+') name += 7;
  int index = 0;
  if (const char* path = queryFontFaceFromFamily(name, &index)) return LoadFace(ctx, path, index);
  if ((!bold && !italic) || std::strchr(name, ',')) return nullptr;
  char styled[160];
  const char* suffix = bold && italic ? ",BoldItalic" : bold ? ",Bold" : ",Italic";
  if (std::strlen(name) + std::strlen(suffix) >= sizeof styled) return nullptr;
  std::strcpy(styled, name);
  std::strcat(styled, suffix);
  const char* path = queryFontFaceFromFamily(styled, &index);
  return path ? LoadFace(ctx, path, index) : nullptr;
}

uint32_t EncodingOfOrdering(int ordering) {
  switch (ordering) {
    case FZ_ADOBE_CNS:
      return kEncodingBig5;
    case FZ_ADOBE_GB:
      return kEncodingGb2312;
    case FZ_ADOBE_JAPAN:
      return kEncodingSjis;
    case FZ_ADOBE_KOREA:
      return kEncodingWansung;
    default:
      return 0;
  }
}

fz_font* FaceOfEncoding(fz_context* ctx, uint32_t tag) { return LoadFace(ctx, queryFromEncoding(tag), 0); }

fz_font* LoadSystemFont(fz_context* ctx, const char* name, int bold, int italic, int) {
  return FaceByName(ctx, name, bold, italic);
}

fz_font* LoadSystemCjkFont(fz_context* ctx, const char* name, int ordering, int) {
  if (fz_font* font = FaceByName(ctx, name, false, false)) return font;
  const uint32_t tag = EncodingOfOrdering(ordering);
  return tag ? FaceOfEncoding(ctx, tag) : nullptr;
}

/// For a character no font of the text has: the CJK scripts from the host's CJK faces.
fz_font* LoadFallbackFont(fz_context* ctx, int script, int language, int, int, int) {
  switch (script) {
    case UCDN_SCRIPT_HANGUL:
      return FaceOfEncoding(ctx, kEncodingWansung);
    case UCDN_SCRIPT_HIRAGANA:
    case UCDN_SCRIPT_KATAKANA:
      return FaceOfEncoding(ctx, kEncodingSjis);
    case UCDN_SCRIPT_HAN:
    case UCDN_SCRIPT_BOPOMOFO:
      return FaceOfEncoding(ctx, language == FZ_LANG_ja        ? kEncodingSjis
                                 : language == FZ_LANG_ko      ? kEncodingWansung
                                 : language == FZ_LANG_zh_Hant ? kEncodingBig5
                                                               : kEncodingGb2312);
    default:
      return nullptr;
  }
}

}  // namespace

void InstallHostFonts(fz_context* ctx) {
  fz_install_load_system_font_funcs(ctx, &LoadSystemFont, &LoadSystemCjkFont, &LoadFallbackFont);
}

}  // namespace zq

// The engine's lookups of its built-in fonts.

extern "C" const unsigned char* fz_lookup_base14_font(fz_context*, const char* name, int* len) {
  for (const zq::StandardFace& face : zq::kStandardFaces)
    if (std::strcmp(face.name, name) == 0) return zq::FaceData(face, len);
  return zq::None(len);
}

extern "C" const unsigned char* fz_lookup_builtin_font(fz_context*, const char* name, int bold, int italic,
                                                       int* len) {
  for (const zq::StandardFamily& family : zq::kStandardFamilies) {
    if (fz_strcasecmp(family.family, name) != 0) continue;
    const int style = family.styled ? (italic ? 1 : 0) + (bold ? 2 : 0) : 0;
    return zq::FaceData(zq::kStandardFaces[family.first + style], len);
  }
  return zq::None(len);
}

extern "C" const unsigned char* fz_lookup_cjk_font(fz_context*, int, int* len, int* index) {
  return zq::None(len, index);
}

extern "C" const unsigned char* fz_lookup_cjk_font_by_language(fz_context*, const char*, int* len,
                                                               int* subfont) {
  return zq::None(len, subfont);
}

extern "C" int fz_lookup_cjk_ordering_by_language(const char* name) {
  struct Language {
    const char* name;
    int ordering;
  };
  static constexpr Language kLanguages[] = {
      {"zh-Hant", FZ_ADOBE_CNS}, {"zh-TW", FZ_ADOBE_CNS}, {"zh-HK", FZ_ADOBE_CNS}, {"zh-Hans", FZ_ADOBE_GB},
      {"zh-CN", FZ_ADOBE_GB},    {"ja", FZ_ADOBE_JAPAN},  {"ko", FZ_ADOBE_KOREA},
  };
  if (!name) return -1;
  for (const Language& language : kLanguages)
    if (std::strcmp(language.name, name) == 0) return language.ordering;
  return -1;
}

extern "C" const unsigned char* fz_lookup_noto_font(fz_context*, int, int, int* len, int* subfont) {
  return zq::None(len, subfont);
}

extern "C" const unsigned char* fz_lookup_noto_math_font(fz_context*, int* len) { return zq::None(len); }
extern "C" const unsigned char* fz_lookup_noto_music_font(fz_context*, int* len) { return zq::None(len); }
extern "C" const unsigned char* fz_lookup_noto_symbol1_font(fz_context*, int* len) { return zq::None(len); }
extern "C" const unsigned char* fz_lookup_noto_symbol2_font(fz_context*, int* len) { return zq::None(len); }
extern "C" const unsigned char* fz_lookup_noto_emoji_font(fz_context*, int* len) { return zq::None(len); }
