// Reads every stream of the readable compound documents of a corpus of real files and holds the
// reader's bytes and statuses against a second, plain reading that walks each chain one sector
// at a time through the FAT, the DIFAT and the mini FAT. Unit tests do not depend on files
// outside the tree, so this runs only when ZQ_CORPUS names the corpus folder (the one with
// cases.jsonl and files/).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "base/limits.h"
#include "base/storage/compound_file.h"

namespace zq {
namespace {

/// How a plain reading of one stream ended.
enum class Ending { kWhole, kEnded, kBroken, kUnlisted, kRefused };

struct Reading {
  std::vector<uint8_t> bytes;
  Ending end = Ending::kWhole;
};

/// A compound file read the simple way: every link looked up in the file when it is needed.
class PlainReading {
 public:
  explicit PlainReading(std::vector<uint8_t> file) : file_(std::move(file)) {
    sectors_ = static_cast<int64_t>((file_.size() - 512 + 511) / 512);
    fat_count_ = U32(44);
    first_mini_fat_ = I32(60);
    first_difat_ = I32(68);
  }

  /// Stream `entry` as far as its chain and the file hold it, and how the walk ended.
  Reading Stream(const StorageEntry& entry, const StorageEntry& root) {
    Reading out;
    const int64_t size = entry.stated_size;
    if (entry.start == -2) {
      out.end = size ? Ending::kRefused : Ending::kWhole;
      return out;
    }
    if (size >= 4096) {
      Walk(entry.start, size, false, &out);
      return out;
    }
    // The mini stream is the root entry's whole chain.
    Reading mini;
    Walk(root.start, sectors_ * 512, false, &mini);
    mini_ = mini.bytes;
    mini_sectors_ = static_cast<int64_t>(mini_.size() / 512) * 8;
    Walk(entry.start, size, true, &out);
    return out;
  }

 private:
  int32_t I32(int64_t at) const {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | file_[static_cast<size_t>(at + i)];
    return static_cast<int32_t>(v);
  }
  uint32_t U32(int64_t at) const { return static_cast<uint32_t>(I32(at)); }
  // Whether big sector `s` lies whole in the file.
  bool Whole(int32_t s) const {
    return s >= 0 && (int64_t{s} + 2) * 512 <= static_cast<int64_t>(file_.size());
  }

  // The FAT's link from big sector `s`, or in `end` how looking it up failed.
  bool NextBig(int32_t s, int32_t* next, Ending* end) const {
    const int64_t k = s / 128;
    *end = Ending::kBroken;
    if (k >= fat_count_) return false;
    int32_t fat;
    if (k < 109) {
      fat = I32(76 + 4 * k);
    } else {
      if (first_difat_ == -2) return void(*end = Ending::kUnlisted), false;
      int32_t difat = first_difat_;
      for (int64_t hop = 0; hop < (k - 109) / 127; ++hop) {
        if (!Whole(difat)) return false;
        difat = I32((int64_t{difat} + 1) * 512 + 127 * 4);
      }
      if (!Whole(difat)) return false;
      fat = I32((int64_t{difat} + 1) * 512 + (k - 109) % 127 * 4);
    }
    if (!Whole(fat)) return false;
    *next = I32((int64_t{fat} + 1) * 512 + s % 128 * 4);
    return true;
  }

  // The mini FAT's link from mini sector `m`: the mini FAT chain followed to the sector holding it.
  bool NextMini(int32_t m, int32_t* next, Ending* end) const {
    *end = Ending::kBroken;
    int32_t at = first_mini_fat_;
    std::set<int32_t> seen;
    for (int64_t hop = 0; hop < int64_t{m} * 4 / 512; ++hop) {
      if (at < 0 || !seen.insert(at).second || !NextBig(at, &at, end)) return false;
    }
    if (at < 0 || at >= sectors_) return false;
    const int64_t pos = (int64_t{at} + 1) * 512 + int64_t{m} * 4 % 512;
    if (pos + 4 > static_cast<int64_t>(file_.size())) return false;
    *next = I32(pos);
    return true;
  }

  void Walk(int32_t start, int64_t size, bool mini, Reading* out) const {
    const int64_t block = mini ? 64 : 512;
    const int64_t count = mini ? mini_sectors_ : sectors_;
    const std::vector<uint8_t>& from = mini ? mini_ : file_;
    std::set<int32_t> seen;
    int32_t at = start;
    while (static_cast<int64_t>(out->bytes.size()) < size) {
      if (at == -2) return void(out->end = Ending::kEnded);
      if (at < 0 || at >= count || !seen.insert(at).second) return void(out->end = Ending::kBroken);
      const int64_t pos = mini ? int64_t{at} * 64 : (int64_t{at} + 1) * 512;
      const int64_t take = std::min<int64_t>(block, size - static_cast<int64_t>(out->bytes.size()));
      const int64_t have = std::min<int64_t>(take, static_cast<int64_t>(from.size()) - pos);
      out->bytes.insert(out->bytes.end(), from.begin() + pos, from.begin() + pos + have);
      if (have < take) return void(out->end = Ending::kBroken);
      if (static_cast<int64_t>(out->bytes.size()) >= size) return;
      Ending failed = Ending::kBroken;
      if (!(mini ? NextMini(at, &at, &failed) : NextBig(at, &at, &failed))) return void(out->end = failed);
    }
  }

  std::vector<uint8_t> file_;
  std::vector<uint8_t> mini_;
  int64_t sectors_ = 0, mini_sectors_ = 0;
  uint32_t fat_count_ = 0;
  int32_t first_mini_fat_ = -2, first_difat_ = -2;
};

/// The status a read must end with after the plain reading ended so.
int StatusAfter(Ending end) {
  switch (end) {
    case Ending::kWhole:
    case Ending::kEnded:
      return ERR_OK;
    case Ending::kUnlisted:
      return ERR_FAILED;
    case Ending::kBroken:
    case Ending::kRefused:
      return ERR_CORRUPT;
  }
  return -1;
}

struct Tally {
  int files = 0, streams = 0, failures = 0, short_chains = 0, damaged = 0;
  int64_t bytes = 0;
};

void ReadTree(_Storage* storage, int depth, const std::string& file, PlainReading* plain, Tally* tally) {
  int err = 0;
  Owned<_StgPrtyFinder> finder = storage->CreatePrtyFinder(&err);
  if (!finder) {
    ADD_FAILURE() << file << ": directory status " << err;
    ++tally->failures;
    return;
  }
  const StorageEntry& root = *storage->Root()->EntryAt(storage->Root()->Entry());
  bool more = false;
  finder->EnumFirst(&more);
  while (more) {
    Ref<_StgPrty> entry = finder->EnumNext(&more, &err);
    if (!entry) break;
    if (entry->IsStorage() && depth < limits::kStorageDepth) {
      Ref<_Storage> child = storage->OpenStorage(entry->GetName(), &err);
      if (child) ReadTree(child.get(), depth + 1, file, plain, tally);
      continue;
    }
    if (!entry->IsStream()) continue;
    ++tally->streams;
    const Reading expected = plain->Stream(entry->Entry(), root);
    Ref<_Stream> stream = storage->OpenStream(*entry, &err);
    Array<uint8_t> data;
    if (stream) stream->ReadAll(&data, &err);
    const std::vector<uint8_t> got(data.begin(), data.end());
    const bool same = expected.end == Ending::kRefused ? !stream : stream && got == expected.bytes;
    if (!same || err != StatusAfter(expected.end)) {
      ADD_FAILURE() << file << ": stream of " << entry->Entry().stated_size << " bytes gave " << got.size()
                    << " with status " << err << "; a plain reading gives " << expected.bytes.size()
                    << " then status " << StatusAfter(expected.end);
      ++tally->failures;
    }
    if (expected.end == Ending::kEnded) ++tally->short_chains;
    if (StatusAfter(expected.end) != ERR_OK) ++tally->damaged;
    tally->bytes += static_cast<int64_t>(got.size());
  }
}

TEST(CorpusStreamsTest, ReadsEveryStreamAsFarAsItsChainHoldsIt) {
  const char* env = std::getenv("ZQ_CORPUS");
  if (!env) GTEST_SKIP() << "ZQ_CORPUS is not set";
  const std::filesystem::path root(env);
  std::ifstream cases(root / "cases.jsonl");
  if (!cases) GTEST_SKIP() << "no corpus at " << root;
  Tally tally;
  std::string line;
  while (std::getline(cases, line)) {
    if (line.find("\"expect\": \"view\"") == std::string::npos) continue;
    const size_t from = line.find("\"file\": \"") + 9;
    const std::string name = line.substr(from, line.find('"', from) - from);
    const std::string path = (root / "files" / name).string();
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!_RootStorage::IsStorageMagic(bytes.data(), static_cast<int32_t>(bytes.size()))) continue;
    int err = 0;
    Ref<_File> file = F_File::Open(nullptr, path.c_str(), &err);
    ASSERT_TRUE(file) << name;
    ext_set_useable_space(0x40000000);
    Ref<_RootStorage> storage = _RootStorage::OpenStorageFile(nullptr, file.get(), &err);
    ++tally.files;
    if (!storage) {
      ADD_FAILURE() << name << ": open status " << err;
      ++tally.failures;
      continue;
    }
    PlainReading plain(std::move(bytes));
    ReadTree(storage.get(), 0, name, &plain, &tally);
  }
  ext_init_useable_space();
  std::printf("compound files %d, streams %d, bytes %lld, chains shorter than their size %d, damaged %d\n",
              tally.files, tally.streams, static_cast<long long>(tally.bytes), tally.short_chains,
              tally.damaged);
  EXPECT_EQ(tally.failures, 0);
}

}  // namespace
}  // namespace zq
