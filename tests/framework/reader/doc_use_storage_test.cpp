/*
 * Loads a scripted document family from a compound file built in memory and follows its reading
 * phases from header through body to done or failed. The fixture opens the storage, attaches it
 * and a fake viewer to the reader, and begins the header phase last. From then on IdleProgress
 * calls the two reading hooks, and the hooks move the phase on themselves.
 */
#include "framework/reader/doc_use_storage.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/io/file.h"
#include "framework/fake_family.h"
#include "support/compound_file_builder.h"

namespace zq {
namespace {

using testing_support::FakeViewer;

// A family with a header of one step and a body of `body_steps` steps.
class StorageReader final : public _DOC_USE_STORAGE {
 public:
  // The body phase begins only after a successful header; any other status goes back to the caller
  // and ends reading.
  void Reading_Header(int* err) override {
    ++headers;
    *err = header_result;
    if (*err == ERR_OK) BeginBody();
  }
  void Reading_Body(int* err) override {
    // ERR_CONTINUE goes through Fail but means "call again": with body_steps = 3 the first two
    // calls return it, and the third ends the phase.
    if (++bodies < body_steps) return Fail(err, ERR_CONTINUE);
    ReadingDone();
    *err = ERR_OK;
  }
  int header_result = ERR_OK;
  int body_steps = 3;
  int headers = 0, bodies = 0;
};

struct Fixture {
  Fixture() {
    bytes = testing::CompoundFileBuilder().AddStream(u"WordDocument", std::string(3000, 'w')).Build();
    file = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, &err);
    root = _RootStorage::OpenStorageFile(nullptr, file.get(), &err);
    reader = Make<StorageReader>(nullptr, &err);
    reader->UseStorageConstruct(&err);
    viewer = FakeViewer::New(nullptr, &err);
    reader->SetViewer(viewer.get());
    reader->SetStorage(root.get());
    reader->BeginHeader();
  }
  int err = 0;
  // Declared before the file opened on its data, so it is destroyed after the file and the objects
  // built on it.
  std::vector<uint8_t> bytes;
  Ref<_File> file;
  Ref<_RootStorage> root;
  Ref<StorageReader> reader;
  Ref<FakeViewer> viewer;
};

TEST(DocUseStorage, PhasesRunInOrderAndLoadingFinishes) {
  Fixture f;
  ASSERT_EQ(f.err, ERR_OK);
  EXPECT_GT(f.reader->TotalBytes(), 0);
  for (int i = 0; i < 5 && !f.reader->IsReadingFinished(); ++i) f.reader->IdleProgress(100, &f.err);
  EXPECT_EQ(f.err, ERR_OK);
  EXPECT_EQ(f.reader->headers, 1);
  EXPECT_EQ(f.reader->bodies, 3);
  EXPECT_EQ(f.reader->Phase(), READING_PHASE_DONE);
  EXPECT_EQ(f.reader->UserFlag(), -1);
  EXPECT_EQ(f.viewer->DocFlags() & 3, 3);
  EXPECT_TRUE(f.reader->IsReadingFinished());  // no layout job: done when reading ended
}

// Stopping before the first turn puts the reader in the failed phase, so the header hook is never
// called. The user flag then stays at -1, even when 7 is set.
TEST(DocUseStorage, StopAndFailureEndReading) {
  Fixture f;
  f.reader->StopReading();
  EXPECT_EQ(f.reader->Phase(), READING_PHASE_FAILED);
  f.reader->Set_User_Flag(7);
  EXPECT_EQ(f.reader->UserFlag(), -1);
  f.reader->IdleProgress(100, &f.err);
  EXPECT_EQ(f.reader->headers, 0);
  EXPECT_TRUE(f.reader->IsReadingFinished());

  // A second fixture is needed because the first reader is already in its failed phase.
  Fixture g;
  g.reader->header_result = ERR_CORRUPT;  // a damaged header
  g.reader->IdleProgress(100, &g.err);
  EXPECT_EQ(g.err, ERR_CORRUPT);
  EXPECT_TRUE(g.reader->IsReadingFinished());
}

// A null stream with ERR_OK means the stream is not there, so callers have to test the pointer as
// well as the status. The initial 99 shows that the status is written in that case too.
TEST(DocUseStorage, MissingStreamIsNoError) {
  Fixture f;
  int err = 99;
  EXPECT_EQ(f.reader->OpenStream(u"Data", &err), nullptr);
  EXPECT_EQ(err, ERR_OK);
  Ref<_Stream> stream = f.reader->OpenStream(u"WordDocument", &err);
  EXPECT_EQ(err, ERR_OK);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->Size(), 3000);
}

}  // namespace
}  // namespace zq
