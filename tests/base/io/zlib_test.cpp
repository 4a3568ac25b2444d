#include "base/io/zlib.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "base/platform/memory.h"
#include "support/deflate.h"

namespace zq {
namespace {

std::vector<uint8_t> Compress(const std::vector<uint8_t>& data, int window_bits) {
  return testing::Deflate(data, window_bits);
}

std::vector<uint8_t> Text(size_t size) {
  std::vector<uint8_t> data(size);
  for (size_t i = 0; i < size; ++i) data[i] = "the tail of the data "[i % 21];
  return data;
}

// Highly compressible data is consumed long before its output is out: the tail must still come.
TEST(ZLibTest, InflatesTheTailAfterTheInputIsUsedUp) {
  const std::vector<uint8_t> data = Text(100000);
  const std::vector<uint8_t> packed = Compress(data, -15);
  int err = 0;
  Owned<_ZLib> zlib = _ZLib::NewZLib(nullptr, -15, &err);
  ASSERT_TRUE(zlib);
  zlib->Set_InBytes(packed.data(), static_cast<int32_t>(packed.size()));
  std::vector<uint8_t> out;
  uint8_t chunk[1000];
  do {
    const int32_t got = zlib->Inflate(chunk, sizeof chunk, &err);
    out.insert(out.end(), chunk, chunk + got);
  } while (err == ERR_CONTINUE);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(out, data);
  EXPECT_EQ(zlib->Total_InBytes(), static_cast<int32_t>(packed.size()));
  EXPECT_EQ(zlib->Inflate(chunk, sizeof chunk, &err), 0);
  EXPECT_EQ(err, 0);
}

TEST(ZLibTest, DamagedDataFails) {
  std::vector<uint8_t> packed = Compress(Text(5000), MAX_WBITS);
  packed[packed.size() - 2] ^= 0xFF;  // the checksum
  int err = 0;
  Owned<_ZLib> zlib = _ZLib::NewZLib(nullptr, packed.data(), static_cast<int32_t>(packed.size()), &err);
  std::vector<uint8_t> out(10000);
  zlib->Inflate(out.data(), 10000, &err);
  EXPECT_EQ(err, ERR_FAILED);
}

// zlib takes its window when a call stops inside the stream. A shortage there is a shortage, not damage: the
// picture decoders tell the host "no picture memory" and may try again once memory is freed.
TEST(ZLibTest, AShortageWhileInflatingIsNoMemory) {
  const std::vector<uint8_t> packed = Compress(Text(5000), MAX_WBITS);
  int err = 0;
  Owned<_ZLib> zlib = _ZLib::NewZLib(nullptr, packed.data(), static_cast<int32_t>(packed.size()), &err);
  ASSERT_TRUE(zlib);
  std::vector<uint8_t> out(10000);
  testing::FailAllocationAfter(1);
  const int32_t got = zlib->Inflate(out.data(), 1000, &err);
  testing::FailAllocationAfter(0);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(err, ERR_NO_MEMORY);
}

TEST(ZLibDataReaderTest, ReadsWhatThereIsAndSeeksWithinItsBuffer) {
  const std::vector<uint8_t> data = Text(5000);
  const std::vector<uint8_t> packed = Compress(data, MAX_WBITS);
  int err = 0;
  Ref<_ZLIB_DATA_READER> reader =
      _ZLIB_DATA_READER::New(nullptr, packed.data(), static_cast<int32_t>(packed.size()), &err);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->Seek(0, &err), 0);
  std::vector<uint8_t> out(10000);
  EXPECT_EQ(reader->Read(out.data(), 0, 10000, &err), 5000);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin()));
  EXPECT_EQ(reader->Seek(4500, &err), 4500);  // inside the last buffer
  EXPECT_EQ(reader->Read(out.data(), 0, 10, &err), 10);
  EXPECT_EQ(out[0], data[4500]);
  EXPECT_EQ(reader->Seek(100, &err), -1);  // before it
  EXPECT_EQ(err, ERR_FAILED);

  // Forward from a new reader, inside what its first buffer will hold or beyond it: a seek
  // forward is served by inflating up to the target.
  for (const int32_t target : {100, 4096, 4500}) {
    reader = _ZLIB_DATA_READER::New(nullptr, packed.data(), static_cast<int32_t>(packed.size()), &err);
    EXPECT_EQ(reader->Seek(target, &err), target);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(reader->Read(out.data(), 0, 1, &err), 1);
    EXPECT_EQ(out[0], data[static_cast<size_t>(target)]) << target;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(ZLibTest, DeflatesRawDataThatInflatesBack) {
  const std::vector<uint8_t> data = Text(20000);
  int err = 0;
  Owned<_ZLib> deflater = _ZLib::CreateZLib(nullptr, &err);
  ASSERT_TRUE(deflater);
  std::vector<uint8_t> packed(30000);
  int32_t left = static_cast<int32_t>(data.size());
  int32_t size = deflater->Deflate(data.data(), &left, packed.data(), 30000, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(left, 0);
  int32_t none = 0;
  size += deflater->CloseDeflate(nullptr, &none, packed.data() + size, 30000 - size, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(_ZLib::zcrc32(0, reinterpret_cast<const uint8_t*>("abc"), 0, 3), 0x352441C2u);

  Owned<_ZLib> inflater = _ZLib::NewZLib(nullptr, -15, &err);
  inflater->Set_InBytes(packed.data(), size);
  std::vector<uint8_t> out(25000);
  EXPECT_EQ(inflater->Inflate(out.data(), 25000, &err), 20000);
  EXPECT_EQ(err, 0);
  out.resize(20000);
  EXPECT_EQ(out, data);
}

}  // namespace
}  // namespace zq
