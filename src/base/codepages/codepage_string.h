// Text strings made from byte text in a code page. They live here, beside the converters, because
// the strings themselves know nothing of code pages.
#pragma once

#include <cstdint>

#include "base/objects/object.h"
#include "base/strings/text_str.h"

namespace zq {

/// A `_UNI_STR` holding `count` bytes from `offset` converted from `codepage` (-1: up to the first
/// zero byte). Counted bytes that give no text (a code page without a converter) are `ERR_FAILED`
/// and make nothing; an empty or zero-terminated input that gives none makes an empty string.
Owned<_UNI_STR> NewCodepageString(void* app, int codepage, const uint8_t* bytes, int offset, int count,
                                  int* err);

}  // namespace zq
