// The byte source of the XML parser: a package entry, a buffer, or XML kept deflated in memory.
//
// A source delivers its bytes in order. `Read` answers fewer bytes than asked only at the end of
// the data (0 then, and for ever after); a damaged or cut-off source sets a status instead.
#pragma once

#include <cstdint>

#include "base/objects/object.h"

namespace zq {

class _XML_Reader : public _REF_CLASS {
 public:
  /// Copies up to `count` bytes into `buffer + offset`; answers the bytes copied.
  virtual int32_t Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) = 0;
  /// Bytes delivered so far.
  virtual int64_t CurPosition() const = 0;
  /// The length the source announces (a package entry's uncompressed size); -1 when unknown.
  virtual int64_t StreamLength() const { return -1; }
  /// Starts again from the first byte. Sources that cannot answer `ERR_FAILED`.
  virtual void Rewind(int* err) { *err = ERR_FAILED; }

  /// Passes over `count` bytes; answers how many were passed.
  int64_t SkipBytes(int64_t count, int* err);
  /// Moves to `target`: forwards by skipping, backwards by starting again and skipping.
  /// Answers the new position, or -1 with a status when `target` lies beyond the data.
  int64_t Seek(int64_t target, int* err);
};

}  // namespace zq
