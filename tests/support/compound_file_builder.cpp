/*
 * Lays out a tree of named entries as a sector-based compound file. Adding a path creates nodes in
 * a flat list whose index doubles as the directory index. Building links siblings into search
 * trees, reserves sectors for the contents, then emits header, contents, FAT and DIFAT. Sector
 * numbers are handed out before bytes are written, so the order of placing and of writing must
 * agree. The position queries answer for the latest build.
 */
#include "compound_file_builder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zq::testing {
namespace {

constexpr size_t kSector = 512;
constexpr size_t kMini = 64;
constexpr size_t kCutoff = 4096;
// A start of -2 becomes kEnd and a link of -1 becomes kFree when cast to uint32_t, which Build
// relies on.
constexpr uint32_t kEnd = 0xFFFFFFFE;
constexpr uint32_t kFree = 0xFFFFFFFF;
constexpr uint32_t kFatMark = 0xFFFFFFFD;
constexpr uint32_t kDifatMark = 0xFFFFFFFC;

// Rounds up: 513 bytes in units of 512 take 2, and 0 bytes take 0.
size_t Sectors(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit; }

// Directory order: shorter names first, then by upper-cased units.
bool NameLess(const std::u16string& a, const std::u16string& b) {
  // Only ASCII letters are folded. Names that differ just in their case compare as equal here,
  // though Find tells them apart.
  if (a.size() != b.size()) return a.size() < b.size();
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x -= 32;
    if (y >= u'a' && y <= u'z') y -= 32;
    if (x != y) return x < y;
  }
  return false;
}

}  // namespace

void CompoundFileBuilder::PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes.at(at) = value & 0xFF;
  bytes.at(at + 1) = value >> 8;
}

void CompoundFileBuilder::PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = (value >> (8 * i)) & 0xFF;
}

int CompoundFileBuilder::Find(int parent, const std::u16string& name) const {
  for (int child : nodes_[parent].children) {
    if (nodes_[child].name == name) return child;
  }
  return -1;
}

// Walks the path one component at a time, creating what is missing and registering each new prefix
// in paths_: "a/b" registers "a" and "a/b". Only a new last component takes the storage flag; an
// existing node keeps its kind.
int CompoundFileBuilder::Ensure(const std::u16string& path, bool storage) {
  int parent = 0;
  size_t from = 0;
  while (true) {
    const size_t slash = path.find(u'/', from);
    const std::u16string name = path.substr(from, slash == std::u16string::npos ? path.npos : slash - from);
    const bool last = slash == std::u16string::npos;
    int at = Find(parent, name);
    if (at < 0) {
      Node node;
      node.name = name;
      node.storage = !last || storage;
      nodes_.push_back(node);
      at = static_cast<int>(nodes_.size() - 1);
      // The parent is reached by index, since the push_back above may move the nodes.
      nodes_[parent].children.push_back(at);
      paths_[path.substr(0, last ? path.size() : slash)] = at;
    }
    if (last) return at;
    parent = at;
    from = slash + 1;
  }
}

CompoundFileBuilder& CompoundFileBuilder::AddStream(const std::u16string& path, std::vector<uint8_t> data) {
  // Adding the same path again replaces its contents.
  nodes_[Ensure(path, false)].data = std::move(data);
  return *this;
}

CompoundFileBuilder& CompoundFileBuilder::AddStream(const std::u16string& path, const std::string& text) {
  return AddStream(path, std::vector<uint8_t>(text.begin(), text.end()));
}

CompoundFileBuilder& CompoundFileBuilder::AddStorage(const std::u16string& path) {
  Ensure(path, true);
  return *this;
}

// Makes the middle of [from, to) the root of a subtree and returns its node index, or -1 for an
// empty range. Three sorted children give the second as root, with the first and third on its
// sides.
int CompoundFileBuilder::Tree(std::vector<int> sorted, size_t from, size_t to) {
  if (from >= to) return -1;
  const size_t mid = (from + to) / 2;
  Node& node = nodes_[sorted[mid]];
  node.left = Tree(sorted, from, mid);
  nodes_[sorted[mid]].right = Tree(sorted, mid + 1, to);
  return sorted[mid];
}

std::vector<uint8_t> CompoundFileBuilder::Build() {
  // Sibling trees, balanced over the directory order.
  for (Node& node : nodes_) node.left = node.right = node.child = -1;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    std::vector<int> kids = nodes_[i].children;
    std::sort(kids.begin(), kids.end(),
              [&](int a, int b) { return NameLess(nodes_[a].name, nodes_[b].name); });
    nodes_[i].child = Tree(kids, 0, kids.size());
  }

  // Mini stream of the small streams; big streams get their own sectors.
  std::vector<uint8_t> mini;
  std::vector<uint32_t> mini_fat;
  std::vector<std::vector<uint8_t>> chains;  // contents placed in big sectors, in order
  std::vector<int*> chain_owner;
  std::vector<int32_t> starts(nodes_.size(), -2);
  size_t next_sector = 0;
  std::vector<uint32_t> fat;
  // Reserves consecutive sectors and chains them in the FAT. With next_sector at 4, 1025 bytes
  // need three sectors, get the entries 5, 6 and kEnd, and the call returns 4. Empty contents take
  // no sector.
  auto place = [&](const std::vector<uint8_t>& bytes) -> int32_t {
    if (bytes.empty()) return -2;
    const size_t count = Sectors(bytes.size(), kSector);
    const int32_t first = static_cast<int32_t>(next_sector);
    for (size_t i = 0; i < count; ++i) fat.push_back(i + 1 < count ? next_sector + i + 1 : kEnd);
    next_sector += count;
    chains.push_back(bytes);
    return first;
  };
  // Index 0 is skipped: the root's start belongs to the mini stream, which is placed once it is
  // complete.
  for (size_t i = 1; i < nodes_.size(); ++i) {
    Node& node = nodes_[i];
    if (node.storage || node.data.empty()) continue;
    if (node.data.size() >= kCutoff) {
      starts[i] = place(node.data);
    } else {
      const size_t count = Sectors(node.data.size(), kMini);
      // mini is kept padded to whole units, so its size gives the next mini sector number, which
      // is also the next index in mini_fat. A first stream of 100 bytes takes mini sectors 0 and
      // 1; the next starts at 2.
      starts[i] = static_cast<int32_t>(mini.size() / kMini);
      for (size_t k = 0; k < count; ++k) {
        mini_fat.push_back(k + 1 < count ? static_cast<uint32_t>(mini_fat.size() + 1) : kEnd);
      }
      mini.insert(mini.end(), node.data.begin(), node.data.end());
      mini.resize(Sectors(mini.size(), kMini) * kMini, 0);
    }
  }
  starts[0] = place(mini);

  // The directory, then the mini FAT.
  std::vector<uint8_t> directory(Sectors(nodes_.size() * 128, kSector) * kSector, 0);
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const Node& node = nodes_[i];
    const size_t at = i * 128;
    // 31 units plus the terminator fill the 64-byte name field.
    if (node.name.size() > 31) throw std::invalid_argument("entry name too long");
    for (size_t k = 0; k < node.name.size(); ++k) PutU16(directory, at + 2 * k, node.name[k]);
    PutU16(directory, at + 64, static_cast<uint16_t>((node.name.size() + 1) * 2));
    directory[at + 66] = i == 0 ? 5 : node.storage ? 1 : 2;
    directory[at + 67] = 1;
    PutU32(directory, at + 68, static_cast<uint32_t>(node.left));
    PutU32(directory, at + 72, static_cast<uint32_t>(node.right));
    PutU32(directory, at + 76, static_cast<uint32_t>(node.child));
    PutU32(directory, at + 116, static_cast<uint32_t>(starts[i]));
    PutU32(directory, at + 120, static_cast<uint32_t>(i == 0 ? mini.size() : node.data.size()));
  }
  // The rest of the last directory sector holds unused entries. Their links must be kFree because
  // 0 would name the root entry.
  for (size_t i = nodes_.size(); i < directory.size() / 128; ++i) {
    PutU32(directory, i * 128 + 68, kFree);
    PutU32(directory, i * 128 + 72, kFree);
    PutU32(directory, i * 128 + 76, kFree);
  }
  directory_sector_ = place(directory);
  // Filling with 0xFF makes the slots past the last entry read as kFree.
  std::vector<uint8_t> mini_fat_bytes(Sectors(mini_fat.size() * 4, kSector) * kSector, 0xFF);
  for (size_t i = 0; i < mini_fat.size(); ++i) PutU32(mini_fat_bytes, i * 4, mini_fat[i]);
  const int32_t mini_fat_sector = place(mini_fat_bytes);

  // FAT and DIFAT sectors describe themselves too: grow until the counts settle.
  size_t fat_count = 0, difat_count = 0;
  // A FAT sector holds 128 entries. With 128 content sectors, the first pass wants 1 FAT sector,
  // the second 2 for a total of 129, and the third confirms 2 for 130. The header lists 109 FAT
  // sectors; a DIFAT sector lists 127 more and a link.
  while (true) {
    const size_t total = next_sector + fat_count + difat_count;
    const size_t want_fat = Sectors(total, 128);
    const size_t want_difat = want_fat > 109 ? Sectors(want_fat - 109, 127) : 0;
    if (want_fat == fat_count && want_difat == difat_count) break;
    fat_count = want_fat;
    difat_count = want_difat;
  }
  fat_sectors_.clear();
  for (size_t i = 0; i < fat_count; ++i) {
    fat_sectors_.push_back(static_cast<int32_t>(next_sector + i));
    // fat has next_sector entries when this loop starts, so each mark lands on the index of its
    // own sector.
    fat.push_back(kFatMark);
  }
  const size_t first_difat = next_sector + fat_count;
  for (size_t i = 0; i < difat_count; ++i) fat.push_back(kDifatMark);
  fat.resize(fat_count * 128, kFree);

  // Header.
  std::vector<uint8_t> out(kSector, 0);
  const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(out.data(), signature, 8);
  PutU16(out, 24, 0x3E);
  PutU16(out, 26, 3);
  PutU16(out, 28, 0xFFFE);
  PutU16(out, 30, 9);
  PutU16(out, 32, 6);
  PutU32(out, 44, static_cast<uint32_t>(fat_count));
  PutU32(out, 48, static_cast<uint32_t>(directory_sector_));
  PutU32(out, 56, kCutoff);
  PutU32(out, 60, mini_fat.empty() ? kEnd : static_cast<uint32_t>(mini_fat_sector));
  PutU32(out, 64, static_cast<uint32_t>(Sectors(mini_fat.size() * 4, kSector)));
  PutU32(out, 68, difat_count ? static_cast<uint32_t>(first_difat) : kEnd);
  PutU32(out, 72, static_cast<uint32_t>(difat_count));
  for (size_t k = 0; k < 109; ++k) {
    PutU32(out, 76 + 4 * k, k < fat_count ? static_cast<uint32_t>(fat_sectors_[k]) : kFree);
  }

  // Sector 0 starts right behind the header, so contents, FAT and DIFAT must follow in the order
  // they were numbered.
  for (const std::vector<uint8_t>& chain : chains) {
    out.insert(out.end(), chain.begin(), chain.end());
    out.resize(Sectors(out.size(), kSector) * kSector, 0);
  }
  for (size_t i = 0; i < fat.size(); ++i) {
    const uint8_t bytes[4] = {uint8_t(fat[i]), uint8_t(fat[i] >> 8), uint8_t(fat[i] >> 16),
                              uint8_t(fat[i] >> 24)};
    out.insert(out.end(), bytes, bytes + 4);
  }
  for (size_t d = 0; d < difat_count; ++d) {
    std::vector<uint8_t> sector(kSector, 0xFF);
    for (size_t slot = 0; slot < 127; ++slot) {
      const size_t k = 109 + d * 127 + slot;
      if (k < fat_count) PutU32(sector, slot * 4, static_cast<uint32_t>(fat_sectors_[k]));
    }
    PutU32(sector, 127 * 4, d + 1 < difat_count ? static_cast<uint32_t>(first_difat + d + 1) : kEnd);
    out.insert(out.end(), sector.begin(), sector.end());
  }
  for (size_t i = 0; i < nodes_.size(); ++i) nodes_[i].start = starts[i];
  return out;
}

// For a stream below kCutoff the answer is a mini sector number instead, and an entry without
// contents gives -2. An unknown path throws.
int32_t CompoundFileBuilder::StartSector(const std::u16string& path) const {
  if (path.empty()) return nodes_[0].start;
  return nodes_.at(paths_.at(path)).start;
}

size_t CompoundFileBuilder::FatEntryOffset(int32_t sector) const {
  // The added 1 skips the header. Sector 130 is entry 2 of the second FAT sector, 8 bytes in.
  return (fat_sectors_.at(sector / 128) + 1) * kSector + (sector % 128) * 4;
}

size_t CompoundFileBuilder::DirectoryEntryOffset(int index) const {
  // The directory occupies consecutive sectors from its first.
  return (directory_sector_ + 1) * kSector + index * 128;
}

int CompoundFileBuilder::EntryIndex(const std::u16string& path) const { return paths_.at(path); }

}  // namespace zq::testing
