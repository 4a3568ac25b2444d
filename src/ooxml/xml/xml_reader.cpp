/*
 * Builds skipping and seeking on `Read`, `Rewind` and `CurPosition` alone, so skipped bytes are
 * still read, into a scratch buffer.
 */
#include "ooxml/xml/xml_reader.h"

namespace zq {

int64_t _XML_Reader::SkipBytes(int64_t count, int* err) {
  *err = ERR_OK;
  uint8_t scratch[1024];
  int64_t skipped = 0;
  while (skipped < count) {
    const int64_t want = count - skipped;
    const int32_t got = Read(scratch, 0, want < 1024 ? static_cast<int32_t>(want) : 1024, err);
    if (*err || got <= 0) break;
    skipped += got;
  }
  return skipped;
}

int64_t _XML_Reader::Seek(int64_t target, int* err) {
  *err = ERR_OK;
  if (target < 0) return Fail(err, ERR_FAILED, int64_t{-1});
  if (target < CurPosition()) {
    Rewind(err);
    if (*err) return -1;
  }
  // From position 5000, a target of 3000 has rewound to 0 and skips 3000 bytes here.
  const int64_t want = target - CurPosition();
  if (SkipBytes(want, err) != want) return *err ? -1 : Fail(err, ERR_FAILED, int64_t{-1});
  return CurPosition();
}

}  // namespace zq
