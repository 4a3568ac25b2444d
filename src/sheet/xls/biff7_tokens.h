// The token streams of BIFF5/7 formulas in the BIFF8 layout, which the token reader takes.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/io/byte_cursor.h"

namespace zq {

/// Rewrites the BIFF5/7 token stream `in` in the BIFF8 layout: shorter cell and area
/// references, longer name tokens, strings in the workbook's code page. A reference into this
/// workbook names its sheet by position, which is also the external-sheet entry of a BIFF5/7
/// workbook (the globals reader makes one entry per sheet); references into other workbooks
/// or over several sheets become deleted references, so such formulas keep their stored
/// results. False, with what was rewritten so far in `out`, when a token is cut short or has
/// no BIFF5/7 layout here; the status reports only a shortage of memory.
bool Biff8TokenStream(void* app, ByteCursor in, int codepage, Array<uint8_t>* out, int* err);

}  // namespace zq
