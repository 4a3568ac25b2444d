#include "text/reading/text_detect.h"

namespace zq {

namespace {

constexpr int kMaxPathBytes = 1024;

// Bytes that no text holds: control characters other than NUL, tab, line feed and carriage return.
constexpr bool IsBinaryByte(uint8_t b) {
  return (b >= 1 && b <= 8) || b == 11 || b == 12 || (b >= 14 && b <= 31);
}

constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

}  // namespace

bool IsTextPath(const char* path) {
  if (!path) return false;
  int length = 0;
  while (length < kMaxPathBytes && path[length]) ++length;
  constexpr char kEnding[] = ".txt";
  constexpr int kEndingLength = 4;
  // The ending is looked for after the first character only.
  if (length - 1 < kEndingLength) return false;
  for (int i = 0; i < kEndingLength; ++i) {
    if (Lower(path[length - kEndingLength + i]) != kEnding[i]) return false;
  }
  return true;
}

bool TextContentTest::Feed(std::span<const uint8_t> block) {
  if (verdict_ != kUnknown) return false;
  if (first_) {
    first_ = false;
    // A UTF-16 byte-order mark settles it at once.
    if (block.size() >= 2 &&
        ((block[0] == 0xFF && block[1] == 0xFE) || (block[0] == 0xFE && block[1] == 0xFF))) {
      verdict_ = kText;
      return false;
    }
  }
  for (uint8_t b : block) {
    if (IsBinaryByte(b)) {
      verdict_ = kNotText;
      return false;
    }
  }
  return true;
}

}  // namespace zq
