// Builds ZIP packages in memory for tests: entries stored or deflated, with the switches that
// real and damaged packages show (data descriptors, foreign hosts, encryption flags, lying sizes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zq::testing {

class PackageBuilder {
 public:
  struct Entry {
    std::string path;
    std::string data;
    bool deflate = true;
    int method = -1;     // the method written; -1 the one used
    uint16_t flags = 0;  // general-purpose flags, e.g. 1 (encrypted)
    uint8_t host = 0;    // version made by: 0 DOS, 3 Unix
    uint32_t external_attributes = 0;
    bool data_descriptor = false;  // flag bit 3 with zero CRC and sizes in the local header
    int64_t declared_size = -1;    // uncompressed size written; -1 the true one
    int64_t cut = 0;               // compressed bytes left out (the sizes say so)
    bool reserved_block = false;   // the deflate data opens with a block of the reserved type
    std::string local_extra;       // extra fields as written after the name, blocks or not
    std::string central_extra;
  };

  /// Adds an entry with its content, deflated.
  PackageBuilder& Add(const std::string& path, const std::string& data, bool deflate = true);
  PackageBuilder& Add(Entry entry);
  /// A directory record (a trailing '/' unless `path` has none and the attributes say it).
  PackageBuilder& AddDirectory(const std::string& path, uint8_t host = 0, uint32_t attributes = 0x10);
  PackageBuilder& Comment(const std::string& text);

  std::vector<uint8_t> Build();

  // Where things went in the last build, for tests that damage a package on purpose.
  size_t LocalHeaderOffset(int index) const { return local_offsets_.at(static_cast<size_t>(index)); }
  size_t CentralRecordOffset(int index) const { return central_offsets_.at(static_cast<size_t>(index)); }
  size_t EndRecordOffset() const { return end_offset_; }

  static void PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value);
  static void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);

 private:
  std::vector<Entry> entries_;
  std::string comment_;
  std::vector<size_t> local_offsets_;
  std::vector<size_t> central_offsets_;
  size_t end_offset_ = 0;
};

/// The smallest packages of each family, with the app properties naming `application` (none
/// when empty).
std::vector<uint8_t> MinimalPackage(const std::string& main_part, const std::string& application = "");

}  // namespace zq::testing
