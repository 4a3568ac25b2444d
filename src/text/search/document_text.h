// The document text read by character index, and the laid-out line that holds an index.
//
// Search compares through the framework's shared comparers, which read a text by index. Lines never
// copy or reorder text, so the laid-out order is the document order: an index over the run chain
// is a position in the laid-out text, and a match maps back to its page and line.
#pragma once

#include <cstdint>

#include "text/model/text_lines.h"
#include "text/model/text_run.h"

namespace zq {

/// The characters of the run chain by document index (runs carry their start offsets).
/// Reading forwards or backwards from the last index read costs nothing.
class TextDocumentText {
 public:
  /// The text from `first` on, of which the first `length` characters are readable.
  TextDocumentText(_TEXT_STRING* first, int length) : cursor_(first), length_(length) {}

  int Length() const { return length_; }
  uint16_t At(int i) const {
    int offset = 0;
    _TEXT_STRING* run = Locate(i, &offset);
    return run ? run->GetAt(offset) : 0;
  }
  /// The run holding document index `i` and the offset in it; null outside the text.
  _TEXT_STRING* Locate(int i, int* offset) const;

 private:
  mutable _TEXT_STRING* cursor_;
  int length_;
};

/// Document index of a line's first character.
inline int LineStart(const _TEXT_LINE_ITEM& line) {
  return line.run ? line.run->StartOffset() + line.offset : 0;
}

/// Where a line lies: its page (0-based), block, index in the block and the blocks' height above.
struct TextLinePlace {
  int page = -1;
  const _TEXT_LINE_INFO* block = nullptr;
  int item = -1;
  int block_y = 0;
};

/// The first line of `page`; false when it has none.
bool FirstLineOf(const TextPageLines& page, TextLinePlace* place);
/// The line of `page` at `y` (from the first block's top), the last one above when y is past the end.
bool LineAtY(const TextPageLines& page, int y, TextLinePlace* place);
/// The line that holds document index `index` on `page`; false when none does.
bool LineHolding(const TextPageLines& page, int index, TextLinePlace* place);
/// End of the laid-out text of `page` (one past its last line's last character), or -1.
int PageTextEnd(const TextPageLines& page);

}  // namespace zq
