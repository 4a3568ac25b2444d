// The process-wide registry of the font faces in the host's font files: one entry per face with
// a family-and-style name, its file and face index, and for the CJK encodings a default face. It
// is filled once, when the first PDF document is read, with a FreeType library of its own (the
// drawing engine's fonts are apart). The PDF engine asks it for the fonts a document names without
// embedding them (pdf/bridge/engine_fonts.h). Registering and releasing hold the registry's mutex; the
// queries take none, so they are asked only once registering has ended.
#pragma once

#include <cstdint>

namespace zq {

/// FreeType's tags of the four CJK encodings (FT_ENCODING_BIG5 and the rest).
constexpr uint32_t FontTag(char a, char b, char c, char d) {
  return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(b) << 16) |
         (static_cast<uint32_t>(c) << 8) | static_cast<uint32_t>(d);
}
constexpr uint32_t kEncodingBig5 = FontTag('b', 'i', 'g', '5');
constexpr uint32_t kEncodingGb2312 = FontTag('g', 'b', ' ', ' ');
constexpr uint32_t kEncodingSjis = FontTag('s', 'j', 'i', 's');
constexpr uint32_t kEncodingWansung = FontTag('w', 'a', 'n', 's');

/// Registers the faces of the ";"-separated files of `paths` (a part from "[" on is ignored, a
/// path already registered is skipped). Null does nothing.
void extInitGlobalFonts(const char* paths);
/// Registers `paths` the first time only, for the whole process; later calls do nothing.
void extInitGlobalFontsOnce(const char* paths);
/// Forgets every face and file and shuts the registry's FreeType library down.
void extReleaseGlobalFonts();
/// The file of the face named `name` ("Arial", "Arial,Bold", "Arial Condensed,Bold"); null when none.
const char* queryFontPathFromfamily(const char* name);
/// The same, with the face's index within its file in `index` (untouched when there is none).
const char* queryFontFaceFromFamily(const char* name, int* index);
/// The file of the default face of a CJK encoding, or of a face holding its characters; null.
const char* queryFromEncoding(uint32_t tag);

}  // namespace zq
