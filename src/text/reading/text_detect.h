// Recognition of plain text: by the name of a file, or by its bytes when it has no name.
#pragma once

#include <cstdint>
#include <span>

namespace zq {

/// True when the path ends in ".txt", in any case of the ASCII letters. The first character is
/// never part of the ending, so ".txt" alone is no text file. At most 1024 bytes are looked at.
bool IsTextPath(const char* path);

/// Content test, fed block by block from the start of the file.
class TextContentTest {
 public:
  /// Looks at the next block; false once the answer is known.
  bool Feed(std::span<const uint8_t> block);
  /// The answer after the last block (true when nothing disqualified the bytes).
  bool IsText() const { return verdict_ != kNotText; }

 private:
  enum Verdict { kUnknown, kText, kNotText };
  Verdict verdict_ = kUnknown;
  bool first_ = true;
};

}  // namespace zq
