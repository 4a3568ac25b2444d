// Where the PDF engine finds the fonts a document names without embedding them. The library
// carries only the standard fourteen faces; every other face comes from the host's font files
// through the host font registry, first by family name, then for CJK text by its encoding. A host
// that passes no CJK font shows no text of a CJK font that a document does not embed.
#pragma once

extern "C" {
#include <mupdf/fitz.h>
}

namespace zq {

/// Lets `ctx`, and the contexts cloned from it, ask the host font registry for fonts. A host font
/// file is mapped once for the process and shared by every document: fonts made from it hold no
/// copy of its bytes.
void InstallHostFonts(fz_context* ctx);

}  // namespace zq
