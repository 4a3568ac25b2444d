/*
 * Serves part text from memory through Read, either copied straight from a buffer or inflated on
 * demand. In both readers position_ counts the text bytes delivered so far.
 */
#include "ooxml/xml/memory_readers.h"

#include <cstring>

namespace zq {

void _XML_Buffer_Reader::Construct(const uint8_t* data, int64_t length, int* err) {
  if (!data && length > 0) return Fail(err, ERR_BAD_ARGUMENT);
  data_ = data;
  length_ = length > 0 ? length : 0;
}

int32_t _XML_Buffer_Reader::Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) {
  *err = ERR_OK;
  const int64_t left = length_ - position_;
  // With 10 bytes, position 8 and count 5, left is 2 and n becomes 2; a negative count gives 0.
  const int32_t n = count < left ? (count > 0 ? count : 0) : static_cast<int32_t>(left);
  if (n > 0) std::memcpy(buffer + offset, data_ + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

void _XML_ZLib_Reader::Construct(const uint8_t* data, int32_t length, int64_t text_length, int* err) {
  data_ = data;
  length_ = length;
  text_length_ = text_length;
  Rewind(err);
}

void _XML_ZLib_Reader::Rewind(int* err) {
  // An inflating stream cannot step back, so a rewind starts a new one on the same input.
  zlib_ = _ZLib::NewZLib(app(), data_, length_, err);
  position_ = 0;
  ended_ = false;
}

int32_t _XML_ZLib_Reader::Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) {
  *err = ERR_OK;
  if (ended_ || !zlib_ || count <= 0) return 0;
  int32_t total = 0;
  while (total < count) {
    const int32_t got = zlib_->Inflate(buffer + offset + total, count - total, err);
    // ERR_CONTINUE is no failure here: the loop clears it and asks for more output.
    if (*err != ERR_OK && *err != ERR_CONTINUE) return 0;
    *err = ERR_OK;
    total += got;
    if (zlib_->StreamEnded()) {
      ended_ = true;
      break;
    }
    // The whole input is in the stream from the start: no output and no end means it was cut.
    if (got == 0) return Fail(err, ERR_FAILED, 0);
  }
  position_ += total;
  return total;
}

}  // namespace zq
