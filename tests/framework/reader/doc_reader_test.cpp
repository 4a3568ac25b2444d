#include <gtest/gtest.h>

#include <string>

#include "framework/fake_family.h"

namespace zq {
namespace {

using testing_support::FakeReader;
using testing_support::QueuePicture;

Ref<FakeReader> NewReader() {
  int err = 0;
  return FakeReader::New(nullptr, &err);
}

std::u16string Text(const Array<uint16_t>& a) { return std::u16string(a.begin(), a.end()); }

TEST(DocReader, PercentageIsMonotonicOnlyWhenAsked) {
  auto reader = NewReader();
  EXPECT_EQ(reader->LoadingPercent(1), 0);  // total 0
  reader->SetTotalBytes(200);
  reader->AddProcessedBytes(100);
  EXPECT_EQ(reader->LoadingPercent(1), 50);
  reader->AddProcessedBytes(-50);  // a family that recounts
  EXPECT_EQ(reader->LoadingPercent(0), 25);
  EXPECT_EQ(reader->LoadingPercent(1), 50);
  reader->AddProcessedBytes(150);
  EXPECT_EQ(reader->LoadingPercent(0), 100);
}

TEST(DocReader, StopKinds) {
  struct Row {
    int kind;
    int status;
    int stop_reading;
    int stop_aligning;
    bool images_stopped;  // the queue is dropped at its next turn
  } rows[] = {
      {STOP_IMAGES, ERR_OK, 0, 0, true},
      {STOP_ALL, ERR_OK, 1, 1, true},
      {STOP_READ_AND_LAYOUT, ERR_OK, 1, 1, false},
      {5, ERR_BAD_ARGUMENT, 0, 0, false},
  };
  for (const Row& row : rows) {
    auto reader = NewReader();
    QueuePicture(reader.get(), {ERR_CONTINUE, ERR_CONTINUE});
    int err = 0;
    reader->StopLoading(row.kind, &err);
    EXPECT_EQ(err, row.status) << row.kind;
    EXPECT_EQ(reader->stop_reading, row.stop_reading) << row.kind;
    EXPECT_EQ(reader->fake_viewer()->stop_aligning, row.stop_aligning) << row.kind;
    EXPECT_FALSE(reader->IsWorking());
    reader->ImageLoader()->DoProgress(&err);
    EXPECT_EQ(reader->ImageLoader()->IsEmpty(), row.images_stopped) << row.kind;
  }
}

TEST(DocReader, Password) {
  auto reader = NewReader();
  const uint16_t text[] = {'p', 'w', 0, 'x'};
  int err = 0;
  reader->SetPasswordString(text, 4, &err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(Text(reader->Password()), u"pw");
  reader->SetPasswordString(text, 0, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  EXPECT_FALSE(reader->HasPassword());
}

TEST(DocReader, FileNameAndDirectory) {
  struct Row {
    const char* path;
    std::u16string name;
    std::u16string directory;
  } rows[] = {
      {"/a.doc", u"a.doc", u"/"},
      {"a.doc", u"a.doc", u""},
      {"/x/y/", u"", u"/x/y"},
      {"c:\\docs\\b.xls", u"b.xls", u"c:\\docs"},
      {"/d/\xed\x95\x9c.txt", u"\ud55c.txt", u"/d"},
  };
  for (const Row& row : rows) {
    auto reader = NewReader();
    int err = 0;
    reader->SetFileName(row.path, &err);
    EXPECT_EQ(err, ERR_OK);
    EXPECT_EQ(Text(reader->FileName()), row.name) << row.path;
    EXPECT_EQ(Text(reader->Directory()), row.directory) << row.path;
  }
}

TEST(DocReader, AQueuedPictureKeepsReadingUnfinished) {
  auto reader = NewReader();
  QueuePicture(reader.get(), {ERR_OK});
  reader->Viewer()->SetAlignDone();
  EXPECT_FALSE(reader->IsReadingFinished());
  EXPECT_TRUE(reader->HasImage());
  int err = 0;
  reader->ImageLoader()->DoProgress(&err);
  EXPECT_TRUE(reader->IsReadingFinished());
}

TEST(DocReader, LowMemoryStopsBackgroundWorkAndLayout) {
  auto reader = NewReader();
  QueuePicture(reader.get(), {ERR_CONTINUE});
  reader->LowMem_Process();
  int err = 0;
  reader->ImageLoader()->DoProgress(&err);
  EXPECT_TRUE(reader->ImageLoader()->IsEmpty());
  EXPECT_TRUE(reader->IsLowMemory());
  EXPECT_TRUE(reader->Viewer()->IsLowMemory());
  EXPECT_EQ(reader->fake_viewer()->stop_aligning, 1);
}

}  // namespace
}  // namespace zq
