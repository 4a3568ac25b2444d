// Drives a converter over the whole document file, a buffer at a time, appending the text to the
// viewer's chain of runs so that layout can start on the first runs while the rest is converted.
#pragma once

#include <cstdint>

#include "base/codepages/charset_convert.h"
#include "base/containers/array.h"
#include "base/io/file.h"
#include "base/objects/object.h"
#include "text/model/text_run.h"

namespace zq {

class _TEXT_VIEWER;

class _TEXT_CHAR_CONVERT final : public _BASE_CLASS {
 public:
  static constexpr int kBufferSize = 4096;
  /// A run takes converted text while it holds no more than this; then a new run starts.
  static constexpr int kRunFill = 4086;

  static Owned<_TEXT_CHAR_CONVERT> New(void* app, _TEXT_VIEWER* viewer, _File* file, int codepage,
                                       int substitute, int* err) {
    return Make<_TEXT_CHAR_CONVERT>(app, err, viewer, file, codepage, substitute);
  }
  void Construct(_TEXT_VIEWER* viewer, _File* file, int codepage, int substitute, int* err);

  /// One buffer: ERR_CONTINUE while the file has more, 0 once it is all converted.
  void Progress(int* err);

  /// Bytes read since the last call.
  int64_t TakeReadBytes() {
    const int64_t n = read_since_;
    read_since_ = 0;
    return n;
  }

 private:
  enum State { kFirst = 0, kLater = 1, kEnded = -1 };

  void Fill(int* err);
  /// Converts the buffer from `position`; returns the bytes consumed.
  int ConvertBuffer(int position, int* err);
  void End(int* err);

  _TEXT_VIEWER* viewer_ = nullptr;
  _File* file_ = nullptr;
  Owned<_CHARSET_CONVERT> converter_;
  _TEXT_STRING* run_ = nullptr;
  int64_t left_ = 0;
  int64_t read_since_ = 0;
  State state_ = kFirst;
  Array<uint8_t> buffer_;
  int filled_ = 0;
};

}  // namespace zq
