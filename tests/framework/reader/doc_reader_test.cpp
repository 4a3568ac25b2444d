/*
 * Tests the parts of a document reader that need no real document: progress figures, stop
 * requests, password and path handling, text conversion and picture loading. A fake reader with a
 * fake viewer stands behind each case. Background pictures are queued with scripted statuses, and
 * a turn of the image loader is what carries out a stop or completes a picture, so several tests
 * run one turn before they look at the queue.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

// With 200 bytes in total, 100 processed gives 50 percent, and taking 50 back gives 25. Argument 0
// returns the current 25, while argument 1 holds on to the 50 it has already shown. Adding 150
// brings the count to 200, which is 100 percent. A total of 0 gives 0 instead of a division.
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
    // A picture that still has work left does not leave the queue after one turn, so an empty
    // queue below can only come from the stop.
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

// The text ends at the first zero even though the length is 4, which gives "pw". A length of 0 is
// refused and also clears the password set before.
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

// The directory loses its trailing separator except at the root, where "/" stays. A path that ends
// in a separator has an empty name, and backslashes separate as well. In the last row C7 would
// open a two-byte UTF-8 sequence but D1 cannot continue one, so the bytes fall back to the code
// page and give the same character as the row above.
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
      {"/d/\xc7\xd1.txt", u"\ud55c.txt", u"/d"},  // not UTF-8: the local code page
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

// Layout is marked as done, so the queued picture is the one thing still holding the reader back;
// its single successful turn releases it.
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

// The offset counts bytes, not characters: for kind 0, offset 1 joins D5 and 00 into 0x00D5. For
// kind 2, offset 0 joins 41 and D5 into 0xD541, low byte first.
TEST(DocReader, TextConvertersOfStoredText) {
  auto reader = NewReader();
  const uint8_t bytes[] = {0x41, 0xD5, 0x00};
  struct Row {
    int kind;
    int offset;
    int expected;
  } rows[] = {
      {1, 1, 0xD5},    // one byte a character, passed through
      {2, 0, 0xD541},  // UTF-16 little-endian
      {0, 1, 0x00D5},  // any other kind is UTF-16 too
  };
  for (const Row& row : rows) {
    _BASE_BUFFER_TO_TEXT* converter = reader->GetTextParse(row.kind);
    ASSERT_NE(converter, nullptr) << row.kind;
    EXPECT_EQ(converter->GetText(bytes, row.offset), row.expected) << row.kind;
  }
}

/// A 24-bit BMP of `width` x 1 pixels, all of one colour (blue, green, red).
std::vector<uint8_t> SolidBmp(int width, uint8_t b, uint8_t g, uint8_t r) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 1 needs 3 bytes and takes 4, while a
  // width of 4000 needs 12000 and gets no padding.
  const int row = (width * 3 + 3) / 4 * 4;
  // The pixels follow a 14-byte file header and a 40-byte info header, hence the 54 here, in the
  // pixel offset field and in the loop below.
  const int size = 54 + row;
  std::vector<uint8_t> out(static_cast<size_t>(size), 0);
  // Writes the lowest byte first, the order BMP header fields use whatever the host's own order
  // is.
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(at + i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, 1);
  out[26] = 1;
  out[28] = 24;
  put32(34, row);
  for (int x = 0; x < width; ++x) {
    out[static_cast<size_t>(54 + 3 * x)] = b;
    out[static_cast<size_t>(55 + 3 * x)] = g;
    out[static_cast<size_t>(56 + 3 * x)] = r;
  }
  return out;
}

// Ids count down from -4, one for each file opened, and 0 marks a file that could not be opened.
// The same path queued twice gets two ids and two places in the queue.
TEST(DocReader, PictureFilesAreQueuedUnderIdsFromMinusFour) {
  // Wider than one read block, so the decoder reads the file over several steps.
  const std::vector<uint8_t> bmp = SolidBmp(4000, 0, 0, 255);
  char path[] = "/tmp/zq_picture_XXXXXX.bmp";
  // The 4 is the length of ".bmp", which mkstemps has to leave in place behind the part it fills
  // in.
  const int fd = mkstemps(path, 4);
  ASSERT_GE(fd, 0);
  FILE* f = fdopen(fd, "wb");
  ASSERT_EQ(fwrite(bmp.data(), 1, bmp.size(), f), bmp.size());
  // Closing flushes the buffered pixels, so the reader finds the whole file when it opens the path
  // by name.
  fclose(f);

  auto reader = NewReader();
  int err = 0;
  EXPECT_EQ(reader->CreateImageReader(path, &err), -4);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(reader->CreateImageReader(path, &err), -5);
  EXPECT_EQ(reader->CreateImageReader("/tmp/zq_no_such_picture.bmp", &err), 0);
  EXPECT_NE(err, ERR_OK);
  remove(path);  // the open file stays readable

  EXPECT_TRUE(reader->HasImage());
  EXPECT_EQ(reader->ImageLoader()->Count(), 2);
  // Both decode in the background without a failure in the image state.
  for (int i = 0; i < 100 && !reader->ImageLoader()->IsEmpty(); ++i) reader->IdleProgress(100, &err);
  EXPECT_TRUE(reader->ImageLoader()->IsEmpty());
  EXPECT_EQ(reader->Viewer()->ImageState(), 0);
}

}  // namespace
}  // namespace zq
