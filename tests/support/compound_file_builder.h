// Builds compound files in memory for tests: storages and streams by path, laid out the way
// Office writes them (512-byte sectors, small streams in the mini stream, DIFAT when needed).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zq::testing {

class CompoundFileBuilder {
 public:
  /// Adds a stream; `path` names storages and the stream with "/" between them ("ObjectPool/_1/x").
  /// Missing storages on the way are made.
  CompoundFileBuilder& AddStream(const std::u16string& path, std::vector<uint8_t> data);
  CompoundFileBuilder& AddStream(const std::u16string& path, const std::string& text);
  CompoundFileBuilder& AddStorage(const std::u16string& path);

  /// The whole file.
  std::vector<uint8_t> Build();

  // Where things went in the last build, for tests that damage a file on purpose.
  /// The first sector of a stream kept in big sectors (or of the mini stream for "").
  int32_t StartSector(const std::u16string& path) const;
  /// The file offset of the FAT entry of big sector `sector`.
  size_t FatEntryOffset(int32_t sector) const;
  /// The file offset of directory entry `index` (0 is the root; others in the order added).
  size_t DirectoryEntryOffset(int index) const;
  /// The directory index of `path`.
  int EntryIndex(const std::u16string& path) const;

  static void PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value);
  static void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);

 private:
  struct Node {
    std::u16string name;
    bool storage = false;
    std::vector<uint8_t> data;
    std::vector<int> children;
    int32_t start = -2;
    int32_t left = -1, right = -1, child = -1;
  };
  int Find(int parent, const std::u16string& name) const;
  int Ensure(const std::u16string& path, bool storage);
  int Tree(std::vector<int> sorted, size_t from, size_t to);

  std::vector<Node> nodes_{Node{u"Root Entry", true, {}, {}, -2, -1, -1, -1}};
  std::map<std::u16string, int> paths_;
  std::vector<int32_t> fat_sectors_;
  int32_t directory_sector_ = -2;
};

}  // namespace zq::testing
