// What FreeType holds for the whole process: the library, the table of open font files, the table of
// measured advances and the lock that guards them. Files are opened once per process, read by
// offset (or straight from their mapping), shared by every face, engine and PDF document, and
// closed only at exit.
//
// A face belongs to the engine that opened it, and an engine to one thread at a time, so sizing,
// looking up, loading and rendering on a face need no lock: each face reads its file through a
// stream of its own. Only what the faces share is locked: the library while a face is opened or
// released, the file table and the advance table.
#pragma once

#include <cstdint>
#include <span>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/platform/mutex.h"

namespace zq {

/// The lock around the library's face list, the file table and the advance table.
Mutex& FontMutex();

/// The FreeType library, created on first use; null when it cannot be had. Call under the lock.
FT_Library FontLibrary();

/// Opens face 0 of the font file at `path` over the shared file, with a character map chosen.
/// Takes the lock itself. Status 2048 without a library, 4096 when the file or face cannot be had.
FT_Face OpenFontFace(const char* path, int* err);

/// Releases a face of `OpenFontFace` (null is ignored). Takes the lock itself.
void CloseFontFace(FT_Face face);

/// The horizontal advance, in 26.6 pixels, of glyph `index` of the measuring face `face` (only ever
/// sized to the measuring size) loaded with the default flags; `transform` is the one set on the face.
/// Since every measuring face of a file is sized alike, the advance is kept for the process by file,
/// glyph and transform, and a glyph that one engine has measured costs the others no loading. False
/// when the glyph cannot be loaded. The caller owns the face; the table is locked here.
bool MeasuredAdvance(FT_Face face, uint32_t index, const FT_Matrix& transform, int* advance);

/// How many advances `MeasuredAdvance` has loaded through FreeType in this process.
int64_t AdvancesLoaded();

/// The bytes of the font file at `path`, mapped once for the life of the process and shared by
/// every engine and document (no copy is made); null when the file cannot be opened or mapped.
/// Takes the lock itself.
std::span<const unsigned char> MappedFontFile(const char* path);

/// How many font files this process has opened.
int FontFilesOpened();

}  // namespace zq
