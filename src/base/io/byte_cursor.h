// The one way to read bytes that came from a file: a bounds-checked cursor.
//
// A read past the end yields zeros, leaves the position at the end and marks the cursor failed,
// so a parser can read a whole record and test `Ok()` once. Counts taken from a file are checked
// with `Has` before anything is allocated for them.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

namespace zq {

class ByteCursor {
 public:
  ByteCursor() = default;
  ByteCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit ByteCursor(std::span<const uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {}

  size_t Size() const { return size_; }
  size_t Offset() const { return pos_; }
  size_t Left() const { return size_ - pos_; }
  bool AtEnd() const { return pos_ >= size_; }
  bool Ok() const { return !failed_; }
  /// Whether `count` more bytes can be read; a negative count never can.
  bool Has(int64_t count) const { return count >= 0 && static_cast<uint64_t>(count) <= Left(); }

  /// Moves to `offset` from the start; past the end it fails and stays at the end.
  void Seek(size_t offset) {
    if (offset > size_) {
      failed_ = true;
      offset = size_;
    }
    pos_ = offset;
  }
  void Skip(int64_t count) {
    if (!Has(count)) {
      failed_ = true;
      pos_ = size_;
      return;
    }
    pos_ += static_cast<size_t>(count);
  }

  uint8_t U8() { return static_cast<uint8_t>(Read(1)); }
  int8_t I8() { return static_cast<int8_t>(U8()); }
  uint16_t U16() { return static_cast<uint16_t>(Read(2)); }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  uint32_t U32() { return static_cast<uint32_t>(Read(4)); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint64_t U64() { return Read(8); }
  int64_t I64() { return static_cast<int64_t>(U64()); }
  uint16_t U16BE() { return static_cast<uint16_t>(ReadBE(2)); }
  uint32_t U32BE() { return static_cast<uint32_t>(ReadBE(4)); }
  float F32() {
    const uint32_t bits = U32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  double F64() {
    const uint64_t bits = U64();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  /// The next `count` bytes, or an empty span (and failure) when fewer are left.
  std::span<const uint8_t> Bytes(int64_t count) {
    if (!Has(count)) {
      failed_ = true;
      pos_ = size_;
      return {};
    }
    std::span<const uint8_t> bytes(data_ + pos_, static_cast<size_t>(count));
    pos_ += static_cast<size_t>(count);
    return bytes;
  }

  /// A cursor over the next `count` bytes, which this one skips.
  ByteCursor Sub(int64_t count) { return ByteCursor(Bytes(count)); }

  /// The bytes from the position to the end, without moving.
  std::span<const uint8_t> Rest() const { return {data_ + pos_, Left()}; }
  /// The byte at `offset` from the position without moving; 0 past the end.
  uint8_t Peek(size_t offset = 0) const { return offset < Left() ? data_[pos_ + offset] : 0; }

 private:
  uint64_t Read(int width) {
    if (!Has(width)) {
      failed_ = true;
      pos_ = size_;
      return 0;
    }
    uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | data_[pos_ + i];
    pos_ += width;
    return value;
  }
  uint64_t ReadBE(int width) {
    if (!Has(width)) {
      failed_ = true;
      pos_ = size_;
      return 0;
    }
    uint64_t value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | data_[pos_ + i];
    pos_ += width;
    return value;
  }

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace zq
