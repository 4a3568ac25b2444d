/*
 * Checks the readers that turn a stored stream into bytes and records, running several cases
 * twice, over the plain bytes and over a deflated copy, with the same expectations. A test builds
 * a compound file in memory, wraps its one stream in a plain or inflating reader, and may put a
 * record reader or a seeking reader on top. Status travels through an err argument, which the
 * tests set back to ERR_OK after an expected failure before they go on checking. The body of a 3.0
 * file is tested apart, because it is read from a position in a file and not from a compound
 * stream.
 */
#include "hwp/read/hwp_stream.h"
#include "hwp/read/hwp_data_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/io/file.h"
#include "base/platform/memory.h"
#include "support/compound_file_builder.h"
#include "support/deflate.h"
#include "support/hwp_builder.h"

namespace zq {
namespace {

using testing::HwpRecord;

// A compound file holding one stream "S", kept open for the test.
struct OneStream {
  // The built image goes into a member because Mem_File gets a raw pointer to it. Members are
  // destroyed in reverse order of declaration, so bytes outlives the stream, the storage and the
  // file opened over it.
  explicit OneStream(const std::vector<uint8_t>& data) {
    testing::CompoundFileBuilder builder;
    builder.AddStream(u"S", data);
    bytes = builder.Build();
    int err = ERR_OK;
    file = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, &err);
    root = _RootStorage::OpenStorageFile(nullptr, file.get(), &err);
    stream = root->OpenStream(u"S", &err);
    EXPECT_EQ(err, ERR_OK);
  }
  // Each call makes a new wrapper over the same stream. The records test relies on this: one
  // wrapper reads to the end, and the next one finds the first record again.
  Ref<_HWP_Stream> Plain() {
    int err = ERR_OK;
    return _HWP_UnCompress_Strm::New(nullptr, stream.get(), &err);
  }
  Ref<_HWP_Stream> Inflating() {
    int err = ERR_OK;
    return _HWP_Compressed_Strm::New(nullptr, stream.get(), &err);
  }
  std::vector<uint8_t> bytes;
  Ref<_File> file;
  Ref<_RootStorage> root;
  Ref<_Stream> stream;
};

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> data(n);
  // The shifted term tells blocks of 256 bytes apart, since i * 7 alone repeats its low byte every
  // 256 positions: data[0] is 0, but data[256] is 1. A read that is off by a whole block therefore
  // shows.
  for (size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>((i * 7) ^ (i >> 8));
  return data;
}

TEST(HwpRecords, HeadersSizesHoldingAndLevelsReadTheSameFromPlainAndCompressedStreams) {
  const std::vector<uint8_t> records = Concat({
      HwpRecord(66, 0, std::vector<uint8_t>(4094, 1)),  // just below the extended size
      HwpRecord(67, 1, Pattern(5000)),                  // extended size word
      HwpRecord(68, 2, {}),
      HwpRecord(69, 1, {1, 2}),
      HwpRecord(70, 0, {9, 9, 9, 9}),
  });
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    OneStream file(compressed ? testing::Deflate(records) : records);
    int err = ERR_OK;
    Ref<_HWP_R_Reader> reader = _HWP_R_Reader::New(nullptr, &err);
    // The wrapper's Ref is a temporary released at the end of this statement, so the reads below
    // rely on the reader holding a reference of its own.
    reader->Start((compressed ? file.Inflating() : file.Plain()).get(), &err);
    EXPECT_EQ(reader->ReadRecord(66, &err), 66);
    EXPECT_EQ(reader->Size(), 4094);
    EXPECT_EQ(reader->ReadRecord(&err), 67);
    EXPECT_EQ(reader->Level(), 1);
    ASSERT_EQ(reader->Size(), 5000);
    ByteCursor c = reader->Record();
    EXPECT_EQ(std::vector<uint8_t>(c.Rest().begin(), c.Rest().end()), Pattern(5000));
    // An empty record is exhausted at once; a non-matching tag is held with all it carries.
    EXPECT_TRUE(reader->IsRecord(68, &err));
    EXPECT_FALSE(reader->Record().Has(2));
    EXPECT_FALSE(reader->IsRecord(71, &err));
    EXPECT_EQ(reader->ReadRecord(&err), 69);
    EXPECT_EQ(reader->Level(), 1);
    EXPECT_EQ(reader->Record().Size(), 2u);
    reader->SkipLevel(0, &err);  // stops at the level-0 record, holding it
    EXPECT_EQ(reader->ReadRecord(&err), 70);
    reader->SkipLevel(0, &err);  // and at the end of the stream, without a status
    // The end of the stream gives -1 and leaves err alone, while a failure gives -1 with a status,
    // so a caller has to look at both.
    EXPECT_EQ(reader->ReadRecord(&err), -1);
    EXPECT_EQ(err, ERR_OK);
    // A wrong tag where one is expected.
    Ref<_HWP_R_Reader> again = _HWP_R_Reader::New(nullptr, &err);
    again->Start((compressed ? file.Inflating() : file.Plain()).get(), &err);
    EXPECT_EQ(again->ReadRecord(67, &err), -1);
    EXPECT_EQ(err, ERR_CORRUPT);
  }
}

TEST(HwpRecords, CutOffHeadersFailCutOffDataIsCorruptAndASizeClaimAllocatesOnlyWhatArrives) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int status;
  };
  // A header of 4 bytes and 300 of data. The "data cut" case drops the last ten, so the header
  // promises 300 bytes and 290 follow.
  const std::vector<uint8_t> whole = HwpRecord(66, 0, Pattern(300));
  // Read low byte first, the first word is 0xFFF00042: tag 66 in the low ten bits, level 0 in the
  // next ten, and 0xFFF in the top twelve, which says that a separate size word follows. That word
  // is 0x7FFFFFFF, with three bytes of data behind it.
  std::vector<uint8_t> huge = {0x42, 0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
  // A record whose data is cut off is corrupt rather than short: read as a short record, a
  // truncated stream would pass for a whole one (see EveryTruncationOfTheDocInfoEndsWithAStatus).
  const Case cases[] = {
      {"two header bytes", {0x42, 0x00}, ERR_FAILED},
      {"extended size cut", {0x42, 0x00, 0xF0, 0xFF, 0x10}, ERR_FAILED},
      {"data cut", std::vector<uint8_t>(whole.begin(), whole.end() - 10), ERR_CORRUPT},
      {"size of 2 GiB over 3 bytes", huge, ERR_CORRUPT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool compressed : {false, true}) {
      OneStream file(compressed ? testing::Deflate(c.bytes) : c.bytes);
      int err = ERR_OK;
      Ref<_HWP_R_Reader> reader = _HWP_R_Reader::New(nullptr, &err);
      reader->Start((compressed ? file.Inflating() : file.Plain()).get(), &err);
      // Measured once the stream and the reader exist, so the difference below is what ReadRecord
      // holds on to. It must stay under 1 MiB even where the header claims 2 GiB.
      const uint64_t before = ext_bytes_in_use();
      EXPECT_EQ(reader->ReadRecord(&err), -1);
      EXPECT_EQ(err, c.status);
      EXPECT_LT(ext_bytes_in_use(), before + (1u << 20));
    }
  }
}

TEST(HwpCompressedStream, DamagedDataEndsTheStreamAfterWhatWasInflated) {
  const std::vector<uint8_t> data = Pattern(20000);
  std::vector<uint8_t> packed = testing::Deflate(data);
  // Cut: the bytes that were inflated come out, then nothing, and reading ends.
  OneStream cut(std::vector<uint8_t>(packed.begin(), packed.begin() + packed.size() / 2));
  Ref<_HWP_Stream> s = cut.Inflating();
  std::vector<uint8_t> out(30000);
  int err = ERR_OK;
  // More is asked for than the whole data has, so the count returned is what could be inflated
  // from half of the packed bytes.
  const int32_t got = s->Read(out.data(), 30000, &err);
  EXPECT_GT(got, 0);
  EXPECT_LT(got, 20000);
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + got, data.begin()));
  EXPECT_EQ(s->Read(out.data(), 10, &err), 0);
  // Garbage: the inflater's status, never a hang.
  OneStream junk(std::vector<uint8_t>(5000, 0xFF));
  // Read as deflate data, 0xFF sets both block-type bits, a type that deflate reserves, so
  // inflating fails at the first block.
  s = junk.Inflating();
  err = ERR_OK;
  s->Read(out.data(), 30000, &err);
  EXPECT_EQ(err, ERR_FAILED);
}

TEST(HwpCompressedStream, MovesBackWithinItsBlockAndCountsItsLengthOnlyWithinTheBudget) {
  const std::vector<uint8_t> data = Pattern(10000);
  OneStream file(testing::Deflate(data));
  Ref<_HWP_Stream> s = file.Inflating();
  int err = ERR_OK;
  EXPECT_EQ(s->Query_DataLength(&err), 10000);
  uint8_t buf[16];
  ASSERT_EQ(s->Read(buf, 16, &err), 16);  // counting restarted the stream
  EXPECT_EQ(buf[3], data[3]);
  EXPECT_TRUE(s->Backword(10));
  EXPECT_EQ(s->CurPosition(), 6);
  // The position is 6 by now, so 100 bytes back would lie before the start; the move is refused.
  EXPECT_FALSE(s->Backword(100));
  EXPECT_EQ(s->Query_DataLength(&err), -1);  // not after reading
  EXPECT_EQ(err, ERR_FAILED);
  EXPECT_FALSE(file.Plain()->Backword(1));

  // 64 MiB of zeros deflate to a few kilobytes; counting stops at the budget.
  OneStream bomb(testing::Deflate(std::vector<uint8_t>(64u << 20, 0)));
  // Lowered only after the 64 MiB of zeros are built and packed, so that the limit of 8 MiB meets
  // the counting and not the setup.
  ext_set_useable_space(8u << 20);
  err = ERR_OK;
  EXPECT_EQ(bomb.Inflating()->Query_DataLength(&err), -1);
  EXPECT_EQ(err, ERR_CORRUPT);
  // The budget is not tied to an object of this test; without this call, later tests would run
  // under the 8 MiB limit.
  ext_init_useable_space();
}

TEST(HwpStream, PictureKindFollowsTheStreamExtension) {
  const std::pair<const char16_t*, int> cases[] = {{u"BIN0001.wmf", kHwpImageWmf},
                                                   {u"BIN0002.EMF", kHwpImageEmf},
                                                   {u"BIN0003.bmp", kHwpImageBmp},
                                                   {u"BIN0004.jpeg", kHwpImageRaster},
                                                   {u"BIN0005", kHwpImageRaster}};
  for (const auto& [name, kind] : cases) {
    testing::CompoundFileBuilder builder;
    // The content is ten zero bytes for each name, so the kind can come from nothing but the
    // extension. Both letter cases appear, and a name without an extension counts as a raster
    // picture.
    builder.AddStream(name, std::vector<uint8_t>(10, 0));
    const std::vector<uint8_t> bytes = builder.Build();
    int err = ERR_OK;
    Ref<_File> f = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, &err);
    Ref<_RootStorage> root = _RootStorage::OpenStorageFile(nullptr, f.get(), &err);
    Ref<_Stream> stream = root->OpenStream(name, &err);
    EXPECT_EQ(_HWP_UnCompress_Strm::New(nullptr, stream.get(), &err)->ImageType(), kind);
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(HwpDataReader, SeeksForwardAlwaysAndBackOnlyWhereTheStreamCan) {
  const std::vector<uint8_t> data = Pattern(9000);
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    OneStream file(compressed ? testing::Deflate(data) : data);
    int err = ERR_OK;
    Ref<_HWP_DATA_READER> reader =
        _HWP_DATA_READER::New(nullptr, (compressed ? file.Inflating() : file.Plain()).get(), &err);
    ASSERT_EQ(err, ERR_OK);
    EXPECT_EQ(reader->DataLength(), 9000);
    uint8_t b[4] = {};
    EXPECT_EQ(reader->Seek(5000, &err), 5000);
    // The second argument is the offset in the buffer and the third the count, so b[0] stays
    // untouched and the position moves on to 5002.
    EXPECT_EQ(reader->Read(b, 1, 2, &err), 2);
    EXPECT_EQ(b[1], data[5000]);
    EXPECT_EQ(b[2], data[5001]);
    // Three bytes back from 5002. The inflating stream still holds them in its current block; the
    // plain one does not move back.
    EXPECT_EQ(reader->Seek(4999, &err), compressed ? 4999 : -1);
    EXPECT_EQ(err, compressed ? ERR_OK : ERR_FAILED);
    err = ERR_OK;
    EXPECT_EQ(reader->Seek(10, &err), -1);  // behind the current block
    EXPECT_EQ(err, ERR_FAILED);
    err = ERR_OK;
    // One past the length of 9000, which is refused instead of being cut to the end.
    EXPECT_EQ(reader->Seek(9001, &err), -1);
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(Hwp30Body, PlainAndCompressedBodiesStartAtTheFilePositionAndWindowsStopAtTheirLength) {
  const std::vector<uint8_t> body = Pattern(6000);
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    std::vector<uint8_t> bytes(128, 0xEE);  // the header before the body
    const std::vector<uint8_t> stored = compressed ? testing::Deflate(body) : body;
    bytes.insert(bytes.end(), stored.begin(), stored.end());
    int err = ERR_OK;
    Ref<_File> file = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, &err);
    // The body has no offset argument: it starts where the file stands when the stream is made,
    // here just behind the 128 header bytes.
    file->Seek(128, 0, &err);
    Ref<_HWP_Stream> s = compressed ? Ref<_HWP_Stream>(_HWP30_Compressed::New(nullptr, file.get(), &err))
                                    : Ref<_HWP_Stream>(_HWP30_UnCompress::New(nullptr, file.get(), &err));
    ASSERT_EQ(err, ERR_OK);
    uint8_t b[8];
    ASSERT_EQ(s->Read(b, 8, &err), 8);
    EXPECT_EQ(b[5], body[5]);
    file->Seek(0, 0, &err);  // another reader of the file moves it; the body does not care
    // With the 8 bytes already read, this puts the body at 1000, where the picture window begins.
    EXPECT_EQ(s->Skip(992, &err), 992);
    EXPECT_GT(s->IngBytes(), 128);
    // A picture of 100 bytes inside the body.
    Ref<_HWP30_ImageFile> picture = _HWP30_ImageFile::New(nullptr, s.get(), 100, &err);
    std::vector<uint8_t> out(300);
    // The window gives its 100 bytes and stops, though the body has more. Its reads move the body
    // along, to 1100.
    EXPECT_EQ(picture->Read(out.data(), 300, &err), 100);
    EXPECT_EQ(out[0], body[1000]);
    EXPECT_EQ(out[99], body[1099]);
    EXPECT_EQ(picture->CurPosition(), 100);
    EXPECT_EQ(picture->Read(out.data(), 1, &err), 0);
    EXPECT_EQ(picture->Query_DataLength(&err), 100);
    EXPECT_EQ(s->Skip(100000, &err), 6000 - 1100);
    EXPECT_EQ(s->Read(b, 1, &err), 0);
    EXPECT_EQ(err, ERR_OK);
    // IngBytes counts stored bytes from the start of the file, header included, so in the
    // compressed case the end is 128 plus the packed size and not 6128.
    EXPECT_EQ(s->IngBytes(), static_cast<int64_t>(bytes.size()));
  }
}

}  // namespace
}  // namespace zq
