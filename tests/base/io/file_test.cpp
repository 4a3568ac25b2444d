#include "base/io/file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "base/io/data_reader.h"

namespace zq {
namespace {

TEST(MemFileTest, SeeksWithinItsLengthOnly) {
  const uint8_t data[] = {1, 2, 3, 4, 5};
  int err = 0;
  Ref<_File> file = Mem_File::Open(nullptr, data, 5, false, &err);
  uint8_t out[8];
  EXPECT_EQ(file->Seek(2, SEEK_FROM_START, &err), 2);
  EXPECT_EQ(file->Read(out, 8, &err), 3);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(file->Seek(0, SEEK_FROM_END, &err), 5);
  EXPECT_EQ(file->Read(out, 8, &err), 0);
  EXPECT_EQ(file->Seek(6, SEEK_FROM_START, &err), -1);
  EXPECT_EQ(err, ERR_FAILED);
  EXPECT_EQ(file->GetCurPosition(&err), 5);
  EXPECT_EQ(file->Seek(0, 7, &err), -1);
  EXPECT_EQ(_File::AttachFile(nullptr), 0);
  _File::CloseFile(nullptr);
}

TEST(FFileTest, RefusesDirectoriesAndReportsFailedWrites) {
  int err = 0;
  const std::string dir = std::filesystem::temp_directory_path().string();
  EXPECT_FALSE(F_File::Open(nullptr, dir.c_str(), &err));
  EXPECT_EQ(err, ERR_FILE_OPEN);
  EXPECT_FALSE(F_File::Open(nullptr, (dir + "/no-such-file-here").c_str(), &err));
  EXPECT_EQ(err, ERR_FILE_OPEN);

  const std::string path = dir + "/zq-file-test.bin";
  {
    Ref<_File> file = F_File::Create(nullptr, path.c_str(), &err);
    ASSERT_TRUE(file);
    const uint8_t bytes[] = {9, 8, 7, 6};
    EXPECT_EQ(file->Write(bytes, 4, &err), 4);
    EXPECT_EQ(err, 0);
    // Bytes still buffered count in the length, and asking leaves the position alone.
    EXPECT_EQ(file->GetFileLength(&err), 4);
    EXPECT_EQ(file->GetCurPosition(&err), 4);
    EXPECT_EQ(file->Write(bytes, 2, &err), 2);
    EXPECT_EQ(file->GetFileLength(&err), 6);
  }
  Ref<_File> file = F_File::Open(nullptr, path.c_str(), &err);
  ASSERT_TRUE(file);
  uint8_t back[6];
  EXPECT_EQ(file->Read(back, 2, &err), 2);
  EXPECT_EQ(file->GetFileLength(&err), 6);
  EXPECT_EQ(file->GetCurPosition(&err), 2);
  EXPECT_EQ(file->Read(back + 2, 4, &err), 4);
  EXPECT_EQ(back[3], 6);
  EXPECT_EQ(back[5], 8);
  // 2 GiB or more does not fit the engine's 32-bit positions: refused, not misread.
  std::error_code error;
  std::filesystem::resize_file(path, uint64_t{1} << 31, error);
  if (!error) {
    EXPECT_FALSE(F_File::Open(nullptr, path.c_str(), &err));
    EXPECT_EQ(err, ERR_FILE_OPEN);
  }
  std::remove(path.c_str());

  // A read the system refuses is a failure, not an empty read: the file is not taken as ending.
  if (Ref<_File> refusing = F_File::Open(nullptr, "/proc/self/mem", &err)) {
    uint8_t first[16];
    EXPECT_EQ(refusing->Read(first, 16, &err), 0);
    EXPECT_EQ(err, ERR_FAILED);
  }

  // A full disk is a failure, not a silent short write.
  if (FILE* probe = std::fopen("/dev/full", "wb")) {
    std::fclose(probe);
    Ref<_File> full = F_File::Create(nullptr, "/dev/full", &err);
    ASSERT_TRUE(full);
    std::vector<uint8_t> big(1 << 20, 1);
    full->Write(big.data(), static_cast<int32_t>(big.size()), &err);
    EXPECT_EQ(err, ERR_FAILED);
  }
}

TEST(DataReaderTest, WindowsStopAtTheirLength) {
  const uint8_t data[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  int err = 0;
  Ref<_BUFFER_DATA_READER> buffer = _BUFFER_DATA_READER::New(nullptr, data, 2, 6, &err);
  uint8_t out[16] = {};
  EXPECT_EQ(buffer->Read(out, 0, 16, &err), 6);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(buffer->Seek(6, &err), 6);
  EXPECT_EQ(buffer->Read(out, 0, 4, &err), 0);
  EXPECT_EQ(buffer->Seek(7, &err), -1);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);

  Ref<_EMBED_DATA_READER> embed = _EMBED_DATA_READER::New(nullptr, buffer.get(), 1, 3, &err);
  EXPECT_EQ(embed->Read(out, 0, 16, &err), 3);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(embed->Seek(2, &err), 2);
  EXPECT_EQ(embed->Read(out, 0, 16, &err), 1);
  EXPECT_EQ(out[0], 5);

  // A window placed by a file near the end of the 32-bit range is refused, not wrapped round.
  Ref<_EMBED_DATA_READER> far = _EMBED_DATA_READER::New(nullptr, buffer.get(), INT32_MAX - 2, 10, &err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(far->Seek(5, &err), -1);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
}

}  // namespace
}  // namespace zq
