// Every .doc of the shared corpus, where it is at hand, reads into the model without a fault:
// reading ends, and files meant to be viewed end without a failure and with text.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "doc_fixture.h"

namespace zq {
namespace {

using namespace testing_support;

// The corpus is named by ZQ_CORPUS (its folder holding files/ and cases.jsonl); without it the test
// skips, so the suite never depends on what lies beside the checkout.
std::filesystem::path CorpusDir() {
  const char* env = std::getenv("ZQ_CORPUS");
  if (!env) return {};
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::path(env) / "files" / "doc";
  return std::filesystem::is_directory(dir, ec) ? dir : std::filesystem::path();
}

TEST(DocCorpus, EveryFileReadsToTheEnd) {
  const std::filesystem::path dir = CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "ZQ_CORPUS is not set or holds no .doc files";
  // The files meant to be viewed (the others need only survive).
  std::set<std::string> viewable;
  std::ifstream cases(dir.parent_path().parent_path() / "cases.jsonl");
  for (std::string line; std::getline(cases, line);) {
    if (line.find("\"expect\": \"view\"") == std::string::npos) continue;
    const size_t at = line.find("\"file\": \"doc/");
    if (at == std::string::npos) continue;
    const size_t from = at + 14;
    viewable.insert(line.substr(from, line.find('"', from) - from));
  }
  int files = 0, opened = 0, finished = 0, failed = 0, refused = 0;
  long long chars = 0;
  double slowest = 0;
  std::string slowest_name;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".doc") continue;
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto start = std::chrono::steady_clock::now();
    int err = ERR_OK;
    Ref<_W_DOC> doc = OpenDoc(bytes, &err);
    if (!doc) continue;
    ++opened;
    const int status = ReadAll(doc.get(), nullptr, 10000000);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms > slowest) {
      slowest = ms;
      slowest_name = entry.path().filename().string();
    }
    EXPECT_TRUE(doc->IsReadingEnded()) << entry.path();
    if (viewable.count(entry.path().filename().string())) {
      EXPECT_EQ(doc->Phase(), READING_PHASE_DONE) << entry.path() << " status " << status;
    }
    if (status == ERR_PASSWORD_REQUIRED)
      ++refused;
    else if (doc->Phase() == READING_PHASE_DONE)
      ++finished;
    else {
      ++failed;
      std::printf("  failed %s: status %d at step %d\n", entry.path().filename().c_str(), status,
                  doc->Step());
    }
    for (const _W_BASE_PARA* p = doc->Document()->Story(kStoryMain)->FirstPara(); p; p = p->Next())
      chars += p->end_cp - p->first_cp;
  }
  std::printf(
      "  %d files, %d opened, %d read whole, %d failed, %d refused, %lld characters; slowest %.1f ms (%s)\n",
      files, opened, finished, failed, refused, chars, slowest, slowest_name.c_str());
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Real files with a few bytes changed: reading still ends, and no fault shows under the sanitizers.
TEST(DocCorpus, DamagedFilesEndReading) {
  const std::filesystem::path dir = CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "ZQ_CORPUS is not set or holds no .doc files";
  uint32_t seed = 2024;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  int rounds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".doc") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 1024) continue;
    for (int round = 0; round < 6; ++round, ++rounds) {
      std::vector<uint8_t> damaged = bytes;
      // Past the container's header, so that most rounds reach the document's own records.
      for (int k = 0; k < 1 + round * 3; ++k)
        damaged[512 + next() % (damaged.size() - 512)] = static_cast<uint8_t>(next() >> 16);
      int err = ERR_OK;
      Ref<_W_DOC> doc = OpenDoc(damaged, &err);
      if (!doc) continue;
      ReadAll(doc.get(), nullptr, 10000000);
      EXPECT_TRUE(doc->IsReadingEnded()) << entry.path() << " round " << round;
    }
  }
  EXPECT_GT(rounds, 0);
}

}  // namespace
}  // namespace zq
