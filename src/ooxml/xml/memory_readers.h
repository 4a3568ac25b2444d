// Part text kept in memory: plain, or zlib-wrapped (the built-in table styles).
#pragma once

#include <cstdint>

#include "base/io/zlib.h"
#include "ooxml/xml/xml_reader.h"

namespace zq {

/// Bytes that the caller keeps alive for the reader's lifetime.
class _XML_Buffer_Reader final : public _XML_Reader {
 public:
  static Ref<_XML_Buffer_Reader> New(void* app, const uint8_t* data, int64_t length, int* err) {
    return Make<_XML_Buffer_Reader>(app, err, data, length);
  }
  void Construct(const uint8_t* data, int64_t length, int* err);

  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) override;
  int64_t CurPosition() const override { return position_; }
  int64_t StreamLength() const override { return length_; }
  void Rewind(int* err) override {
    *err = ERR_OK;
    position_ = 0;
  }

 private:
  const uint8_t* data_ = nullptr;
  int64_t length_ = 0;
  int64_t position_ = 0;
};

/// A zlib-wrapped buffer, inflated as it is read. A stream that stops before zlib's end is
/// `ERR_FAILED`.
class _XML_ZLib_Reader final : public _XML_Reader {
 public:
  /// `text_length` is the length of the inflated text, as its creator knows it.
  static Ref<_XML_ZLib_Reader> New(void* app, const uint8_t* data, int32_t length, int64_t text_length,
                                   int* err) {
    return Make<_XML_ZLib_Reader>(app, err, data, length, text_length);
  }
  void Construct(const uint8_t* data, int32_t length, int64_t text_length, int* err);

  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) override;
  int64_t CurPosition() const override { return position_; }
  int64_t StreamLength() const override { return text_length_; }
  void Rewind(int* err) override;

 private:
  const uint8_t* data_ = nullptr;
  int32_t length_ = 0;
  int64_t text_length_ = -1;
  int64_t position_ = 0;
  Owned<_ZLib> zlib_;
  bool ended_ = false;
};

}  // namespace zq
