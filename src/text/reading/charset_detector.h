// Finds the code page of a plain-text file by feeding its bytes, a block at a time, to the
// platform's detector, a few blocks per step so that a large file does not hold up the first page.
#pragma once

#include <cstdint>

#include "base/codepages/codepage.h"
#include "base/containers/array.h"
#include "base/io/file.h"
#include "base/objects/object.h"

namespace zq {

class _CHARSET_DETECTOR final : public _BASE_CLASS {
 public:
  static constexpr int kBlockSize = 4096;
  static constexpr int kBlocksPerStep = 6;

  /// Starts at the beginning of `file` (not owned); `hint` is the host's code page or -1.
  static Owned<_CHARSET_DETECTOR> New(void* app, _File* file, int hint, int* err) {
    return Make<_CHARSET_DETECTOR>(app, err, file, hint);
  }
  void Construct(_File* file, int hint, int* err);

  /// One step: ERR_CONTINUE while more is to be read, 0 once `Result` is known; a read error ends
  /// detection with that error.
  void Progress(int* err);

  /// The code page; -1 for an empty file (read as bytes).
  int Result() const { return result_; }
  bool Finished() const { return finished_; }

 private:
  void Finish();

  _File* file_ = nullptr;
  int result_ = -1;
  int candidates_ = -1;
  bool finished_ = false;
  Array<uint8_t> buffer_;
  int filled_ = 0;
  int default_codepage_ = CODEPAGE_LOCAL;
  int state_[kDetectorStateSize] = {};
};

}  // namespace zq
