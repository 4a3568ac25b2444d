// Reads every stream of the readable compound documents of a corpus of real files. Unit tests do
// not depend on files outside the tree, so this runs only when ZQ_CORPUS names the corpus folder
// (the one with cases.jsonl and files/).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/limits.h"
#include "base/storage/compound_file.h"

namespace zq {
namespace {

struct Tally {
  int files = 0, streams = 0, failures = 0, oversized = 0;
  int64_t bytes = 0;
};

void ReadTree(_Storage* storage, int depth, const std::string& file, Tally* tally) {
  int err = 0;
  Owned<_StgPrtyFinder> finder = storage->CreatePrtyFinder(&err);
  if (!finder) {
    ADD_FAILURE() << file << ": directory status " << err;
    ++tally->failures;
    return;
  }
  bool more = false;
  finder->EnumFirst(&more);
  while (more) {
    Ref<_StgPrty> entry = finder->EnumNext(&more, &err);
    if (!entry) break;
    if (entry->IsStorage() && depth < limits::kStorageDepth) {
      Ref<_Storage> child = storage->OpenStorage(entry->GetName(), &err);
      if (child) ReadTree(child.get(), depth + 1, file, tally);
    } else if (entry->IsStream()) {
      Ref<_Stream> stream = storage->OpenStream(*entry, &err);
      Array<uint8_t> data;
      if (stream) stream->ReadAll(&data, &err);
      ++tally->streams;
      if (entry->Entry().size_capped) {
        // A size beyond the file is damage: reading must end, with ERR_CORRUPT.
        ++tally->oversized;
        EXPECT_EQ(err, ERR_CORRUPT) << file;
      } else if (err || !stream || data.Size() != static_cast<int>(entry->Size())) {
        ADD_FAILURE() << file << ": stream of " << entry->Size() << " bytes, status " << err;
        ++tally->failures;
      } else {
        tally->bytes += data.Size();
      }
    }
  }
}

TEST(CorpusStreamsTest, ReadsEveryStreamToItsStatedLength) {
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
    int err = 0;
    Ref<_File> file = F_File::Open(nullptr, path.c_str(), &err);
    if (!file) continue;
    uint8_t magic[8] = {};
    file->Read(magic, 8, &err);
    if (!_RootStorage::IsStorageMagic(magic, 8)) continue;
    ext_set_useable_space(0x40000000);
    Ref<_RootStorage> storage = _RootStorage::OpenStorageFile(nullptr, file.get(), &err);
    ++tally.files;
    if (!storage) {
      ADD_FAILURE() << name << ": open status " << err;
      ++tally.failures;
      continue;
    }
    ReadTree(storage.get(), 0, name, &tally);
  }
  ext_init_useable_space();
  std::printf("compound files %d, streams %d, bytes %lld, failures %d, sizes beyond the file %d\n",
              tally.files, tally.streams, static_cast<long long>(tally.bytes), tally.failures,
              tally.oversized);
  EXPECT_EQ(tally.failures, 0);
}

}  // namespace
}  // namespace zq
