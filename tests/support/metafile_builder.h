// Builds EMF and WMF metafiles in memory: records with their sizes filled in as they end.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace zq::testing {

// Builds EMF records; each record's size is filled in when it ends.
class Emf {
 public:
  // The header is built through Begin and End like a later record. Zeros fill it up to 88 bytes;
  // counting from the start of the vector works because nothing precedes it.
  Emf(int l = 0, int t = 0, int r = 1000, int b = 1000) {
    Begin(1);
    for (int v : {l, t, r, b}) I32(v);  // bounds
    for (int v : {l, t, r, b}) I32(v);  // frame
    I32(0x464D4520);
    while (bytes_.size() < 88) bytes_.push_back(0);
    End();
  }
  // Remembers where the record starts and leaves a zero where End puts the size. There is one
  // start position, so a record must end before the next begins.
  Emf& Begin(uint32_t type) {
    start_ = bytes_.size();
    I32(static_cast<int>(type));
    I32(0);
    return *this;
  }
  Emf& I32(int v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  Emf& I16(int v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  // Copies the bit pattern, not the rounded number: 1.0f goes out as 0x3F800000.
  Emf& F32(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return I32(static_cast<int>(bits));
  }
  Emf& Raw(const std::vector<uint8_t>& b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  // Pads before measuring, so the size covers type, size field, data and padding: one I16 makes 10
  // bytes, padded and recorded as 12.
  Emf& End() {
    while ((bytes_.size() - start_) % 4) bytes_.push_back(0);
    const uint32_t size = static_cast<uint32_t>(bytes_.size() - start_);
    std::memcpy(&bytes_[start_ + 4], &size, 4);
    return *this;
  }
  Emf& Record(uint32_t type, std::initializer_list<int> values) {
    Begin(type);
    for (int v : values) I32(v);
    return End();
  }
  Emf& Poly(uint32_t type, std::initializer_list<int> xy) {
    Begin(type);
    for (int i = 0; i < 4; ++i) I32(0);
    // The count is in points, not values: six values make three points.
    I32(static_cast<int>(xy.size() / 2));
    for (int v : xy) I32(v);
    return End();
  }
  std::vector<uint8_t> Finish() {
    Record(14, {0, 0, 20});
    return bytes_;
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t start_ = 0;
};

// WMF: records of 16-bit words.
class Wmf {
 public:
  explicit Wmf(bool placeable) {
    if (placeable) {
      for (int v : {0xCDD7, 0x9AC6}) W(v);
      for (int i = 0; i < 9; ++i) W(0);
    }
    W(1), W(9), W(0x300), W(0), W(0), W(0), W(0), W(0), W(0);
  }
  Wmf& W(int v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  // The size counts 16-bit words, including its own two and the function: two parameters give 5,
  // the empty closing record 3.
  Wmf& Record(int function, std::initializer_list<int> words) {
    const int size = 3 + static_cast<int>(words.size());
    W(size), W(size >> 16), W(function);
    for (int v : words) W(v);
    return *this;
  }
  std::vector<uint8_t> Finish() {
    Record(0, {});
    return bytes_;
  }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace zq::testing
