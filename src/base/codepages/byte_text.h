// The converter of text stored one byte a character in a single-byte code page.
#pragma once

#include <cstdint>

#include "base/strings/text_str.h"

namespace zq {

/// Reads one byte a character through a single-byte code page. A byte the code page leaves
/// unassigned reads as the character of its own value, so that nothing stored is lost.
class _BUFFER_TO_CODEPAGE final : public _BASE_BUFFER_TO_TEXT {
 public:
  static Ref<_BUFFER_TO_CODEPAGE> New(void* app, int codepage, int* err) {
    return Make<_BUFFER_TO_CODEPAGE>(app, err, codepage);
  }
  void Construct(int codepage, int* err);

  int GetText(const uint8_t* buffer, int offset) override {
    const uint8_t b = buffer[offset];
    return b < 0x80 ? b : high_[b - 0x80];
  }

 private:
  uint16_t high_[128] = {};  // the characters of bytes 0x80-0xFF
};

}  // namespace zq
