// The laid-out text of a paragraph as a reader sees it, for outlines and text views: the
// characters of its string, field-result and number items, line after line. A paragraph that is
// not laid out yet has none.
#pragma once

#include <cstdint>

#include "word/model/paragraphs.h"

namespace zq {

/// Copies at most `max` - 1 laid-out characters of `para` into `buffer`, terminated; answers the
/// count.
int toOutString(const _W_TEXT_PARA& para, uint16_t* buffer, int max);

/// The paragraph as an outline entry: its number (when it has one), one space, then its laid-out
/// text without the number. Copies at most `max` - 1 characters, terminated; answers the count.
int toOutline(const _W_TEXT_PARA& para, uint16_t* buffer, int max);

/// The length of the outline entry, however long.
int OutlineLen(const _W_TEXT_PARA& para, int* err);

}  // namespace zq
