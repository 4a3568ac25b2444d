// Builds HWP 5.0 documents in memory for tests: records, a DocInfo stream with its tables, section
// streams and BinData pictures, compressed with raw deflate or plain, inside a compound file.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zq::testing {

/// The data of one record, written field by field.
class HwpFields {
 public:
  HwpFields& U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  HwpFields& U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
  HwpFields& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  /// A 16-bit length and the UTF-16 units.
  HwpFields& Str(const std::u16string& s) {
    U16(static_cast<uint16_t>(s.size()));
    for (char16_t ch : s) U16(ch);
    return *this;
  }
  HwpFields& Zeros(size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
  }
  std::vector<uint8_t> bytes;
};

/// One record: header word (the size in a further word from 4095 bytes up) and data.
std::vector<uint8_t> HwpRecord(int tag, int level, const std::vector<uint8_t>& data);

/// A DocInfo stream, table by table. Counts are taken from what was added unless set.
class HwpDocInfoBuilder {
 public:
  HwpDocInfoBuilder& BinItem(uint16_t properties, uint16_t id, const std::u16string& ext);
  HwpDocInfoBuilder& Face(int script, const std::u16string& name);
  HwpDocInfoBuilder& BorderFill(const std::vector<uint8_t>& data) { return Add(8, data); }
  /// A character shape of the full 72 bytes with this base size and properties.
  HwpDocInfoBuilder& CharShape(int32_t base_size, uint32_t properties, uint32_t colour = 0);
  HwpDocInfoBuilder& CharShapeData(const std::vector<uint8_t>& data) { return Add(9, data); }
  HwpDocInfoBuilder& Tabs(uint32_t properties, const std::vector<std::pair<int32_t, uint8_t>>& tabs);
  HwpDocInfoBuilder& Numbering(const std::u16string& format, uint16_t start);
  HwpDocInfoBuilder& Bullet(uint16_t character);
  HwpDocInfoBuilder& ParaShape(uint32_t properties, int32_t left, int32_t indent, uint16_t tabs = 0);
  HwpDocInfoBuilder& Style(const std::u16string& local, const std::u16string& english, uint16_t para,
                           int32_t char_shape);
  /// Overrides an ID-mapping count.
  HwpDocInfoBuilder& Count(int index, int32_t value) {
    forced_[index] = value;
    forced_set_[index] = true;
    return *this;
  }
  HwpDocInfoBuilder& Sections(uint16_t n) {
    sections_ = n;
    return *this;
  }

  std::vector<uint8_t> Build() const;

 private:
  HwpDocInfoBuilder& Add(int table, const std::vector<uint8_t>& data) {
    records_[table].push_back(data);
    return *this;
  }
  std::vector<std::vector<uint8_t>> records_[15];
  int32_t forced_[15] = {};
  bool forced_set_[15] = {};
  uint16_t sections_ = 1;
};

/// A whole file.
class HwpFileBuilder {
 public:
  HwpFileBuilder& Compressed(bool on) {
    compressed_ = on;
    return *this;
  }
  HwpFileBuilder& Password(bool on) {
    password_ = on;
    return *this;
  }
  HwpFileBuilder& Signature(const std::string& s) {
    signature_ = s;
    return *this;
  }
  HwpFileBuilder& DocInfo(std::vector<uint8_t> stream) {
    doc_info_ = std::move(stream);
    return *this;
  }
  HwpFileBuilder& Section(std::vector<uint8_t> stream) {
    sections_.push_back(std::move(stream));
    return *this;
  }
  /// A stream in BinData, stored as given (the test compresses it when it means to).
  HwpFileBuilder& Picture(const std::u16string& name, std::vector<uint8_t> data) {
    pictures_.emplace_back(name, std::move(data));
    return *this;
  }
  HwpFileBuilder& NoBodyText() {
    body_ = false;
    return *this;
  }

  std::vector<uint8_t> Build() const;

 private:
  bool compressed_ = true;
  bool password_ = false;
  bool body_ = true;
  std::string signature_ = "HWP Document File";
  std::vector<uint8_t> doc_info_;
  std::vector<std::vector<uint8_t>> sections_;
  std::vector<std::pair<std::u16string, std::vector<uint8_t>>> pictures_;
};

}  // namespace zq::testing
