// A handle that opens and closes a thousand documents of mixed formats, some closed while they
// still load and some after a page was drawn, ends with the bytes and threads it began with.
#include <dirent.h>

#include "base/platform/memory.h"
#include "samples.h"

namespace zq::test {
namespace {

int ThreadCount() {
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return -1;
  int count = 0;
  while (const dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
  closedir(tasks);
  return count;
}

TEST(OpenClose, AThousandDocumentsLeaveNoBytesOrThreadsBehind) {
  std::vector<Bytes> documents;
  for (const Sample& sample : kSamples) documents.push_back(sample.build(1));
  const int formats = static_cast<int>(documents.size());

  int status = -1;
  ZqViewer* viewer = _CreateViewer(nullptr, &status);
  ASSERT_EQ(status, 0);
  _SetFontPath(viewer, kSampleFont, &status);
  ASSERT_EQ(status, 0);
  // The round that opens, loads, draws and closes the document at `i`; one of three rounds closes
  // it at once, one draws its first page before closing.
  auto round = [&](int i) {
    Bytes& bytes = documents[i % formats];
    Events events;
    int open = -1;
    _OpenFileFromBuffer(viewer, bytes.data(), static_cast<unsigned>(bytes.size()), 0, &Events::Load, nullptr,
                        nullptr, nullptr, &events, &open);
    EXPECT_EQ(open, 0) << i;
    if (i % 3 != 0 && !WaitFor([&] { return events.finished.load() == 1; })) ADD_FAILURE() << "round " << i;
    if (i % 3 == 2) {
      std::vector<uint32_t> pixels(64 * 64);
      int drawn = -1;
      _Create_PageImage2(viewer, 1, 10, 0, 0, 64, 64, 64 * 4, pixels.data(), &drawn);
      EXPECT_EQ(drawn, 0) << i;
    }
    int closed = -1;
    _CloseFile(viewer, &closed);
    EXPECT_EQ(closed, 0) << i;
  };
  for (int i = 0; i < 3 * formats; ++i) round(i);  // fills the caches that outlive a document

  const uint64_t bytes_before = ext_bytes_in_use();
  const int threads_before = ThreadCount();
  for (int i = 0; i < 1000 && !HasFailure(); ++i) round(i);
  EXPECT_EQ(ext_bytes_in_use(), bytes_before);
  EXPECT_EQ(ThreadCount(), threads_before);

  _DeleteViewer(viewer, &status);
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace zq::test
