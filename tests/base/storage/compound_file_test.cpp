#include "base/storage/compound_file.h"
#include "base/storage/stream_data_reader.h"
#include "base/storage/stream_window.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "support/compound_file_builder.h"

namespace zq {
namespace {

using testing::CompoundFileBuilder;

std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 9));
  return bytes;
}

Ref<_RootStorage> Open(const std::vector<uint8_t>& bytes, int* err) {
  Ref<_File> file = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, err);
  EXPECT_EQ(*err, 0);
  return _RootStorage::OpenStorageFile(nullptr, file.get(), err);
}

std::vector<uint8_t> ReadWhole(_Stream* stream, int* err) {
  Array<uint8_t> data;
  stream->ReadAll(&data, err);
  return std::vector<uint8_t>(data.begin(), data.end());
}

TEST(CompoundFileTest, ReadsStreamsOnBothSidesOfTheMiniCutoff) {
  CompoundFileBuilder builder;
  const struct {
    std::u16string path;
    size_t size;
  } streams[] = {{u"WordDocument", 4096},     {u"small", 4095},
                 {u"1Table", 70000},          {u"Pictures/one.png", 100},
                 {u"Pictures/two.emf", 5000}, {u"empty", 0}};
  for (const auto& s : streams) builder.AddStream(s.path, Pattern(s.size, s.size & 0xFF));
  const std::vector<uint8_t> bytes = builder.Build();
  int err = 0;
  Ref<_RootStorage> root = Open(bytes, &err);
  ASSERT_EQ(err, 0);
  for (const auto& s : streams) {
    SCOPED_TRACE(std::string(s.path.begin(), s.path.end()));
    _Storage* parent = root.get();
    Ref<_Storage> pictures;
    std::u16string name = s.path;
    if (name.starts_with(u"Pictures/")) {
      pictures = root->OpenStorage(u"Pictures", &err);
      ASSERT_EQ(err, 0);
      parent = pictures.get();
      name = name.substr(9);
    }
    Ref<_Stream> stream = parent->OpenStream(name, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(stream->Size(), static_cast<int32_t>(s.size));
    EXPECT_EQ(ReadWhole(stream.get(), &err), Pattern(s.size, s.size & 0xFF));
    EXPECT_EQ(err, 0);
    // A read asking for more ends at the stream's size, not at the end of its last sector.
    std::vector<uint8_t> more(s.size + 600);
    stream->Seek(0, SEEK_FROM_START, &err);
    EXPECT_EQ(stream->Read(more.data(), static_cast<int32_t>(more.size()), &err),
              static_cast<int32_t>(s.size));
  }
  // Names match without regard to case (some writers store them in lower case), and a storage
  // is not a stream.
  Ref<_Stream> lower = root->OpenStream(u"worddocument", &err);
  ASSERT_TRUE(lower);
  EXPECT_EQ(lower->Size(), 4096);
  EXPECT_FALSE(root->OpenStream(u"WordDocumen", &err));
  EXPECT_EQ(err, ERR_NOT_FOUND);
  EXPECT_FALSE(root->OpenStream(u"Pictures", &err));
  EXPECT_EQ(err, ERR_NOT_FOUND);
  EXPECT_GT(root->ReadingBytes(), 70000);
}

TEST(CompoundFileTest, SeeksBackwardsAndReadsAtOffsets) {
  CompoundFileBuilder builder;
  const std::vector<uint8_t> data = Pattern(20000, 3);
  builder.AddStream(u"big", data);
  int err = 0;
  const std::vector<uint8_t> bytes = builder.Build();
  Ref<_RootStorage> root = Open(bytes, &err);
  Ref<_Stream> stream = root->OpenStream(u"big", &err);
  ASSERT_EQ(err, 0);
  uint8_t buffer[700];
  for (int32_t at : {15000, 100, 511, 19990, 0}) {
    EXPECT_EQ(stream->Seek(at, SEEK_FROM_START, &err), at);
    const int32_t got = stream->Read(buffer, 700, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(got, std::min<int32_t>(700, 20000 - at));
    EXPECT_TRUE(std::equal(buffer, buffer + got, data.begin() + at));
  }
  EXPECT_EQ(stream->ReadAt_int(4, &err),
            int32_t(data[4] | data[5] << 8 | data[6] << 16 | uint32_t(data[7]) << 24));
  EXPECT_EQ(stream->Seek(20001, SEEK_FROM_START, &err), 8);  // unchanged
  EXPECT_EQ(err, ERR_FAILED);
}

TEST(CompoundFileTest, FindsPictureByStemAndWalksChildrenInOrder) {
  CompoundFileBuilder builder;
  builder.AddStream(u"BIN0001.jpg", "jpeg").AddStream(u"b", "1").AddStream(u"a", "2");
  builder.AddStream(u"ccc", "3");
  int err = 0;
  const std::vector<uint8_t> bytes = builder.Build();
  Ref<_RootStorage> root = Open(bytes, &err);
  Ref<_Stream> picture = root->OpenStream_TitleName(u"BIN0001", &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(picture->Extension(), "JPG");
  EXPECT_FALSE(root->OpenStream_TitleName(u"BIN000", &err));
  EXPECT_EQ(err, ERR_NOT_FOUND);

  Owned<_StgPrtyFinder> finder = root->CreatePrtyFinder(&err);
  ASSERT_EQ(err, 0);
  std::vector<std::u16string> names;
  bool more = false;
  finder->EnumFirst(&more);
  while (more) {
    Ref<_StgPrty> entry = finder->EnumNext(&more, &err);
    ASSERT_EQ(err, 0);
    names.emplace_back(entry->GetName());
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"a", u"b", u"ccc", u"BIN0001.jpg"}));
  EXPECT_FALSE(finder->EnumNext(&more, &err));
  EXPECT_EQ(err, ERR_FAILED);
}

TEST(CompoundFileTest, ReachesFatSectorsThroughTheDifat) {
  // More than 109 FAT sectors: about 7 MB of data.
  CompoundFileBuilder builder;
  const std::vector<uint8_t> data = Pattern(110 * 128 * 512, 9);
  builder.AddStream(u"huge", data);
  int err = 0;
  const std::vector<uint8_t> bytes = builder.Build();
  Ref<_RootStorage> root = Open(bytes, &err);
  ASSERT_EQ(err, 0);
  Ref<_Stream> stream = root->OpenStream(u"huge", &err);
  ASSERT_EQ(err, 0);
  uint8_t tail[1000];
  stream->Seek(-1000, SEEK_FROM_END, &err);
  EXPECT_EQ(stream->Read(tail, 1000, &err), 1000);
  EXPECT_TRUE(std::equal(tail, tail + 1000, data.end() - 1000));

  // Without its DIFAT chain the file still opens and reads up to the sectors the 109 listed FAT
  // sectors describe; a read that goes further fails (not damage found: a step it cannot take).
  std::vector<uint8_t> cut = bytes;
  CompoundFileBuilder::PutU32(cut, 68, 0xFFFFFFFE);
  root = Open(cut, &err);
  ASSERT_EQ(err, 0);
  stream = root->OpenStream(u"huge", &err);
  ASSERT_EQ(err, 0);
  std::vector<uint8_t> head(109 * 128 * 512 - 512 * 8);
  EXPECT_EQ(stream->Read(head.data(), static_cast<int32_t>(head.size()), &err),
            static_cast<int32_t>(head.size()));
  EXPECT_EQ(err, ERR_OK);
  EXPECT_TRUE(std::equal(head.begin(), head.end(), data.begin()));
  stream->Seek(-1000, SEEK_FROM_END, &err);
  EXPECT_EQ(stream->Read(tail, 1000, &err), 0);
  EXPECT_EQ(err, ERR_FAILED);
}

// A file that ends inside a stream's last sector gives the bytes it still holds, then the damage.
TEST(CompoundFileTest, AFileCutInsideAStreamsSectorKeepsTheBytesBeforeTheCut) {
  const std::vector<uint8_t> big = Pattern(20400, 3);
  CompoundFileBuilder builder;
  builder.AddStream(u"Big", big);
  std::vector<uint8_t> bytes = builder.Build();
  // The stream's fortieth and last sector moves to a sector that the file's end cuts at 100 bytes.
  const int32_t start = builder.StartSector(u"Big");
  const uint32_t last = static_cast<uint32_t>(bytes.size() / 512 - 1);
  CompoundFileBuilder::PutU32(bytes, builder.FatEntryOffset(start + 38), last);
  bytes.insert(bytes.end(), big.begin() + 39 * 512, big.begin() + 39 * 512 + 100);
  int err = 0;
  Ref<_RootStorage> root = Open(bytes, &err);
  ASSERT_EQ(err, 0);
  Ref<_Stream> stream = root->OpenStream(u"Big", &err);
  ASSERT_EQ(err, 0);
  std::vector<uint8_t> out(big.size());
  EXPECT_EQ(stream->Read(out.data(), static_cast<int32_t>(out.size()), &err), 39 * 512 + 100);
  EXPECT_EQ(err, ERR_CORRUPT);
  EXPECT_TRUE(std::equal(big.begin(), big.begin() + 39 * 512 + 100, out.begin()));
}

// Damage of every kind the reader must survive with a status, never a crash or a hang.
TEST(CompoundFileTest, DamagedFilesGiveCorrupt) {
  enum Damage { kLoop, kOutside, kDirectoryCycle, kShortHeader, kBigSectors, kNoRoot, kNesting };
  for (Damage damage : {kLoop, kOutside, kDirectoryCycle, kShortHeader, kBigSectors, kNoRoot, kNesting}) {
    SCOPED_TRACE(damage);
    CompoundFileBuilder builder;
    builder.AddStream(u"a", Pattern(9000, 1)).AddStream(u"b", "x").AddStream(u"c", "y");
    builder.AddStream(u"S/T/z", "z");
    std::vector<uint8_t> bytes = builder.Build();
    const int32_t start = builder.StartSector(u"a");
    switch (damage) {
      case kLoop:
        CompoundFileBuilder::PutU32(bytes, builder.FatEntryOffset(start + 3), start);
        break;
      case kOutside:
        CompoundFileBuilder::PutU32(bytes, builder.FatEntryOffset(start + 1), 0x7FFFFFF0);
        break;
      case kDirectoryCycle: {
        // The root's child tree: make a leaf point back at the top of the tree.
        const int top = bytes[builder.DirectoryEntryOffset(0) + 76];
        for (int i = 1; i <= 3; ++i) {
          const size_t at = builder.DirectoryEntryOffset(i);
          if (i != top) CompoundFileBuilder::PutU32(bytes, at + 68, top);
        }
        break;
      }
      case kShortHeader:
        bytes.resize(300);
        break;
      case kBigSectors:
        CompoundFileBuilder::PutU16(bytes, 30, 12);
        break;
      case kNoRoot:
        bytes[builder.DirectoryEntryOffset(0) + 66] = 1;
        break;
      case kNesting:
        // T lists its own parent S as its child: S/T/S/T/... would never end.
        CompoundFileBuilder::PutU32(bytes, builder.DirectoryEntryOffset(builder.EntryIndex(u"S/T")) + 76,
                                    builder.EntryIndex(u"S"));
        break;
    }
    int err = 0;
    Ref<_RootStorage> root = Open(bytes, &err);
    if (root && damage == kNesting) {
      Ref<_Storage> s = root->OpenStorage(u"S", &err);
      ASSERT_EQ(err, 0);
      Ref<_Storage> t = s->OpenStorage(u"T", &err);
      ASSERT_EQ(err, 0);
      t->OpenStorage(u"S", &err);
    } else if (root) {
      Ref<_Stream> stream = root->OpenStream(u"a", &err);
      if (stream) {
        // A capped size: the stream is never longer than the file, and reading it ends.
        EXPECT_LE(stream->Size(), static_cast<int32_t>(bytes.size()));
        ReadWhole(stream.get(), &err);
      }
    }
    EXPECT_EQ(err, ERR_CORRUPT);
  }
}

// Damage is met where a read reaches it: what lies before a broken link reads as it stands, and
// a chain that simply ends early gives what it holds without an error.
TEST(CompoundFileTest, DamageCostsOnlyWhatLiesBehindIt) {
  const std::vector<uint8_t> big = Pattern(20000, 1), small = Pattern(3000, 2);
  enum Damage { kOutside, kLoop, kEndsEarly, kHugeSize, kMiniOutside, kMiniEndsEarly };
  const struct {
    Damage damage;
    const char16_t* stream;
    int32_t kept;    // bytes readable from the start
    int whole_err;   // status of a read of the whole stream
    int beyond_err;  // status of a read that starts 1,000 bytes past what is kept
  } cases[] = {
      {kOutside, u"Big", 3072, ERR_CORRUPT, ERR_CORRUPT},  // the sixth sector's link leaves the file
      {kLoop, u"Big", 3072, ERR_CORRUPT, ERR_CORRUPT},     // ... or leads back to the first
      {kEndsEarly, u"Big", 3072, ERR_OK, ERR_CORRUPT},     // ... or ends the chain
      {kHugeSize, u"Big", 20480, ERR_OK, ERR_CORRUPT},     // a size beyond the file: capped
      {kMiniOutside, u"Small", 640, ERR_CORRUPT, ERR_CORRUPT},
      {kMiniEndsEarly, u"Small", 640, ERR_OK, ERR_CORRUPT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    CompoundFileBuilder builder;
    builder.AddStream(u"Big", big).AddStream(u"Small", small);
    std::vector<uint8_t> bytes = builder.Build();
    const int32_t start = builder.StartSector(u"Big");
    // The mini FAT: one sector, whose number the header holds at 60.
    const size_t mini_fat = (size_t{bytes[60]} + 1) * 512;
    const size_t tenth_mini_link = mini_fat + 4 * 9;  // "Small" is the mini stream's only stream
    switch (c.damage) {
      case kOutside:
        CompoundFileBuilder::PutU32(bytes, builder.FatEntryOffset(start + 5), 0x7FFFFFF0);
        break;
      case kLoop:
        CompoundFileBuilder::PutU32(bytes, builder.FatEntryOffset(start + 5), static_cast<uint32_t>(start));
        break;
      case kEndsEarly:
        CompoundFileBuilder::PutU32(bytes, builder.FatEntryOffset(start + 5), 0xFFFFFFFE);
        break;
      case kHugeSize:
        CompoundFileBuilder::PutU32(bytes, builder.DirectoryEntryOffset(builder.EntryIndex(u"Big")) + 120,
                                    0xFFFFFF00);
        break;
      case kMiniOutside:
        CompoundFileBuilder::PutU32(bytes, tenth_mini_link, 0x7FFFFFF0);
        break;
      case kMiniEndsEarly:
        CompoundFileBuilder::PutU32(bytes, tenth_mini_link, 0xFFFFFFFE);
        break;
    }
    int err = 0;
    Ref<_RootStorage> root = Open(bytes, &err);
    ASSERT_TRUE(root);
    Ref<_Stream> stream = root->OpenStream(c.stream, &err);
    ASSERT_TRUE(stream);
    const std::vector<uint8_t>& data = c.damage >= kMiniOutside ? small : big;
    std::vector<uint8_t> out(stream->Size() + 1000);
    EXPECT_EQ(stream->Read(out.data(), c.kept, &err), c.kept);
    EXPECT_EQ(err, ERR_OK);
    const size_t same = std::min<size_t>(c.kept, data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + same, out.begin()));
    stream->Seek(0, SEEK_FROM_START, &err);
    EXPECT_EQ(stream->Read(out.data(), stream->Size(), &err), c.kept);
    EXPECT_EQ(err, c.whole_err);
    if (c.kept + 1000 < stream->Size()) {
      stream->Seek(c.kept + 1000, SEEK_FROM_START, &err);
      EXPECT_EQ(stream->Read(out.data(), 10, &err), 0);
      EXPECT_EQ(err, c.beyond_err);
    }
    EXPECT_EQ(ReadWhole(stream.get(), &err).size(), static_cast<size_t>(c.kept));
    EXPECT_EQ(err, c.whole_err);
  }
}

// A FAT sector or a directory sector that cannot be read breaks only what passes through it.
TEST(CompoundFileTest, AnUnreadableFatOrDirectorySectorLeavesTheRestReadable) {
  const std::vector<uint8_t> big = Pattern(70000, 3);  // more sectors than one FAT sector describes
  CompoundFileBuilder builder;
  builder.AddStream(u"Big", big).AddStream(u"Small", "tiny");
  std::vector<uint8_t> bytes = builder.Build();
  CompoundFileBuilder::PutU32(bytes, 76 + 4, 0x7FFFFFF0);  // the second FAT sector, outside the file
  int err = 0;
  Ref<_RootStorage> root = Open(bytes, &err);
  ASSERT_TRUE(root);
  EXPECT_EQ(ReadWhole(root->OpenStream(u"Small", &err).get(), &err).size(), 4u);
  EXPECT_EQ(err, ERR_OK);
  Ref<_Stream> stream = root->OpenStream(u"Big", &err);
  ASSERT_TRUE(stream);
  const std::vector<uint8_t> got = ReadWhole(stream.get(), &err);
  EXPECT_EQ(err, ERR_CORRUPT);
  ASSERT_EQ(got.size(), 129u * 512);  // up to the sector whose link the lost FAT sector held
  EXPECT_TRUE(std::equal(got.begin(), got.end(), big.begin()));

  // Seven entries take two directory sectors; the link to the second is lost. The streams whose
  // entries and tree lie in the first are found, the others are damage.
  CompoundFileBuilder tree;
  for (const char16_t* name : {u"A", u"B", u"C", u"D", u"E", u"F"}) tree.AddStream(name, "x");
  bytes = tree.Build();
  const int32_t directory = static_cast<int32_t>(bytes[48] | bytes[49] << 8);
  CompoundFileBuilder::PutU32(bytes, tree.FatEntryOffset(directory), 0x7FFFFFF0);
  root = Open(bytes, &err);
  ASSERT_TRUE(root);
  // The root's tree: D (entry 4, lost) at its top, so nothing can be found...
  EXPECT_FALSE(root->OpenStream(u"A", &err));
  EXPECT_EQ(err, ERR_CORRUPT);
  // ... until the top is one of the first sector's entries.
  CompoundFileBuilder::PutU32(bytes, tree.DirectoryEntryOffset(0) + 76, 2);  // B, whose left is A
  CompoundFileBuilder::PutU32(bytes, tree.DirectoryEntryOffset(2) + 72, 5);  // and right E, lost
  root = Open(bytes, &err);
  ASSERT_TRUE(root);
  EXPECT_TRUE(root->OpenStream(u"A", &err));
  EXPECT_TRUE(root->OpenStream(u"B", &err));
  EXPECT_FALSE(root->OpenStream(u"F", &err));
  EXPECT_EQ(err, ERR_CORRUPT);
}

// Moves big sector `sector` to the file's end, cut to its first `keep` bytes; returns its new number.
int32_t MoveToACutEnd(CompoundFileBuilder& builder, std::vector<uint8_t>& bytes, int32_t sector,
                      size_t keep) {
  const int32_t moved = static_cast<int32_t>(bytes.size() / 512 - 1);
  const size_t from = (static_cast<size_t>(sector) + 1) * 512;
  const std::vector<uint8_t> head(bytes.begin() + from, bytes.begin() + from + keep);
  CompoundFileBuilder::PutU32(bytes, builder.FatEntryOffset(moved), 0xFFFFFFFE);
  bytes.insert(bytes.end(), head.begin(), head.end());
  return moved;
}

// Where the file ends inside the directory or the mini FAT, the entries and links past the cut are
// not there: read as zeros they would make an empty stream of a cut entry, and a link past the cut
// would lead into the first small stream's bytes.
TEST(CompoundFileTest, AFileCutInsideTheDirectoryOrMiniFatMakesNothingUp) {
  const std::vector<uint8_t> first = Pattern(640, 5), small = Pattern(3000, 6);
  CompoundFileBuilder builder;
  builder.AddStream(u"First", first).AddStream(u"Small", small);
  const std::vector<uint8_t> whole = builder.Build();

  // The mini FAT keeps its first 25 links; "Small" starts at mini sector 10 and breaks at 25.
  std::vector<uint8_t> bytes = whole;
  const int32_t mini_fat = MoveToACutEnd(builder, bytes, static_cast<int32_t>(bytes[60]), 100);
  CompoundFileBuilder::PutU32(bytes, 60, static_cast<uint32_t>(mini_fat));
  int err = 0;
  Ref<_RootStorage> root = Open(bytes, &err);
  ASSERT_TRUE(root);
  EXPECT_EQ(ReadWhole(root->OpenStream(u"First", &err).get(), &err), first);
  EXPECT_EQ(err, ERR_OK);
  Ref<_Stream> stream = root->OpenStream(u"Small", &err);
  ASSERT_TRUE(stream);
  const std::vector<uint8_t> got = ReadWhole(stream.get(), &err);
  EXPECT_EQ(err, ERR_CORRUPT);
  EXPECT_EQ(got, std::vector<uint8_t>(small.begin(), small.begin() + 16 * 64));

  // The directory ends 120 bytes into "Small"'s entry, the top of the root's tree, before its size.
  bytes = whole;
  const int32_t directory = static_cast<int32_t>(bytes[48]);
  CompoundFileBuilder::PutU32(bytes, 48,
                              static_cast<uint32_t>(MoveToACutEnd(builder, bytes, directory, 376)));
  root = Open(bytes, &err);
  ASSERT_TRUE(root);
  EXPECT_FALSE(root->OpenStream(u"Small", &err));
  EXPECT_EQ(err, ERR_CORRUPT);
}

// A stream stated at 4,096 bytes or more lies in big sectors even where the file is shorter than
// that, and the mini stream is the root entry's whole chain whatever size the entry states.
TEST(CompoundFileTest, TheChainsNotTheCappedSizesSayWhereAStreamLies) {
  const std::vector<uint8_t> big = Pattern(4096, 8);
  CompoundFileBuilder builder;
  builder.AddStream(u"Big", big);
  std::vector<uint8_t> bytes = builder.Build();
  // Sectors 0-7 "Big", 8 the directory, 9 the FAT. The directory and the FAT move into sectors 2
  // and 3, "Big" ends after two sectors, and the file after four.
  ASSERT_EQ(bytes.size(), 11u * 512);
  std::copy(bytes.begin() + 9 * 512, bytes.begin() + 10 * 512, bytes.begin() + 3 * 512);
  std::copy(bytes.begin() + 10 * 512, bytes.begin() + 11 * 512, bytes.begin() + 4 * 512);
  CompoundFileBuilder::PutU32(bytes, 48, 2);
  CompoundFileBuilder::PutU32(bytes, 76, 3);
  const size_t fat = 4 * 512;
  CompoundFileBuilder::PutU32(bytes, fat + 4 * 1, 0xFFFFFFFE);
  CompoundFileBuilder::PutU32(bytes, fat + 4 * 2, 0xFFFFFFFE);
  CompoundFileBuilder::PutU32(bytes, fat + 4 * 3, 0xFFFFFFFD);
  bytes.resize(5 * 512);
  int err = 0;
  Ref<_RootStorage> root = Open(bytes, &err);
  ASSERT_TRUE(root);
  Ref<_Stream> stream = root->OpenStream(u"Big", &err);
  ASSERT_TRUE(stream);
  EXPECT_EQ(ReadWhole(stream.get(), &err), std::vector<uint8_t>(big.begin(), big.begin() + 1024));
  EXPECT_EQ(err, ERR_OK);  // the chain simply ends early

  for (const uint32_t root_size : {0u, 1000u}) {
    SCOPED_TRACE(root_size);
    const std::vector<uint8_t> small = Pattern(3000, 9);
    CompoundFileBuilder minis;
    minis.AddStream(u"Small", small);
    bytes = minis.Build();
    CompoundFileBuilder::PutU32(bytes, minis.DirectoryEntryOffset(0) + 120, root_size);
    root = Open(bytes, &err);
    ASSERT_TRUE(root);
    EXPECT_EQ(ReadWhole(root->OpenStream(u"Small", &err).get(), &err), small);
    EXPECT_EQ(err, ERR_OK);
  }
}

// The root entry is looked for among the first forty entries only.
TEST(CompoundFileTest, TheRootEntryIsOneOfTheFirstForty) {
  for (const int root_at : {39, 40}) {
    SCOPED_TRACE(root_at);
    CompoundFileBuilder builder;
    for (int i = 1; i <= root_at; ++i) {
      const std::string name = "s" + std::to_string(i);
      builder.AddStream(std::u16string(name.begin(), name.end()), name);
    }
    std::vector<uint8_t> bytes = builder.Build();
    // Entry `root_at` becomes the root, out of every tree; entry 0 loses its name and so its role.
    auto u32 = [&](size_t at) {
      return uint32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16) | uint32_t(bytes[at + 3]) << 24;
    };
    const size_t old_root = builder.DirectoryEntryOffset(0), root = builder.DirectoryEntryOffset(root_at);
    for (int i = 0; i <= root_at; ++i) {
      for (size_t link : {68, 72, 76}) {
        const size_t at = builder.DirectoryEntryOffset(i) + link;
        if (u32(at) == static_cast<uint32_t>(root_at)) CompoundFileBuilder::PutU32(bytes, at, 0xFFFFFFFF);
      }
    }
    for (size_t at : {76, 116, 120}) CompoundFileBuilder::PutU32(bytes, root + at, u32(old_root + at));
    bytes[root + 66] = 5;
    CompoundFileBuilder::PutU16(bytes, old_root + 64, 0);
    int err = 0;
    Ref<_RootStorage> opened = Open(bytes, &err);
    if (root_at < 40) {
      ASSERT_TRUE(opened);
      EXPECT_EQ(ReadWhole(opened->OpenStream(u"s7", &err).get(), &err), std::vector<uint8_t>({'s', '7'}));
    } else {
      EXPECT_FALSE(opened);
      EXPECT_EQ(err, ERR_CORRUPT);
    }
  }
}

TEST(CompoundFileTest, RefusesWhatIsNotACompoundFile) {
  std::vector<uint8_t> bytes(1024, 'x');
  int err = 0;
  EXPECT_FALSE(Open(bytes, &err));
  EXPECT_EQ(err, ERR_UNKNOWN_FORMAT);
  EXPECT_FALSE(_RootStorage::IsStorageMagic(bytes.data(), 1024));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(StreamDataReaderTest, ReadsAWindowOfAStream) {
  testing::CompoundFileBuilder builder;
  builder.AddStream(u"Pictures", Pattern(6000, 5));
  const std::vector<uint8_t> bytes = builder.Build();
  int err = 0;
  Ref<_RootStorage> root = Open(bytes, &err);
  Ref<_Stream> stream = root->OpenStream(u"Pictures", &err);
  Ref<_STREAM_DATA_READER> reader = _STREAM_DATA_READER::New(nullptr, stream.get(), 5000, 2000, &err);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->DataLength(), 2000);
  uint8_t out[3000];
  EXPECT_EQ(reader->Read(out, 0, 3000, &err), 1000);  // the stream ends first
  EXPECT_EQ(out[0], Pattern(6000, 5)[5000]);
  EXPECT_EQ(reader->Seek(2000, &err), 2000);

  // A window that a file places near the end of the 32-bit range reads nothing.
  Ref<_STREAM_DATA_READER> far = _STREAM_DATA_READER::New(nullptr, stream.get(), INT32_MAX - 1, 100, &err);
  ASSERT_TRUE(far);
  EXPECT_EQ(far->Seek(50, &err), 50);
  EXPECT_EQ(far->Read(out, 0, 10, &err), 0);
  EXPECT_NE(err, ERR_OK);
}

TEST(StreamWindowTest, ReadsAroundTheLastReadOnly) {
  testing::CompoundFileBuilder builder;
  const std::vector<uint8_t> pattern = Pattern(20000, 3);
  builder.AddStream(u"Text", pattern);
  const std::vector<uint8_t> bytes = builder.Build();
  int err = 0;
  Ref<_RootStorage> root = Open(bytes, &err);
  Ref<_Stream> stream = root->OpenStream(u"Text", &err);
  ASSERT_TRUE(stream);
  StreamWindow window;
  window.Open(stream.get(), 4096);
  const struct {
    int64_t offset;
    int32_t count;
    int status;
    int64_t read_after;  // the stream's bytes read so far
  } reads[] = {
      {100, 8, ERR_OK, 4096},     // a window from the first byte asked for
      {4000, 96, ERR_OK, 4096},   // inside it: nothing read
      {4000, 200, ERR_OK, 8192},  // past its end: the window moves
      {19990, 10, ERR_OK, 8202},  // the last one stops at the stream's end
      {19990, 11, ERR_CORRUPT, 8202},
      {-1, 4, ERR_CORRUPT, 8202},
      {INT64_MAX - 2, 4, ERR_CORRUPT, 8202},  // an offset no sum may wrap back into the stream
      {0, 10000, ERR_OK, 18202},              // a read larger than the window takes what it needs
  };
  for (const auto& r : reads) {
    SCOPED_TRACE(r.offset);
    std::span<const uint8_t> got = window.Bytes(r.offset, r.count, &err);
    EXPECT_EQ(err, r.status);
    EXPECT_EQ(stream->BytesRead(), r.read_after);
    if (r.status) continue;
    ASSERT_EQ(got.size(), static_cast<size_t>(r.count));
    EXPECT_TRUE(std::equal(got.begin(), got.end(), pattern.begin() + r.offset));
  }
  // A copy from elsewhere leaves the window in place.
  uint8_t page[512];
  window.Copy(15000, page, &err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(page[0], pattern[15000]);
  window.Bytes(20, 4, &err);
  EXPECT_EQ(stream->BytesRead(), 18202 + 512);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Walks and reads everything a damaged file still offers; must end, whatever the status.
void ReadEverything(_Storage* storage, int depth) {
  int err = 0;
  Owned<_StgPrtyFinder> finder = storage->CreatePrtyFinder(&err);
  if (!finder) return;
  bool more = false;
  finder->EnumFirst(&more);
  while (more) {
    Ref<_StgPrty> entry = finder->EnumNext(&more, &err);
    if (!entry) return;
    if (entry->IsStorage() && depth < 8) {
      if (Ref<_Storage> child = storage->OpenStorage(entry->GetName(), &err)) {
        ReadEverything(child.get(), depth + 1);
      }
    } else if (Ref<_Stream> stream = storage->OpenStream(*entry, &err)) {
      Array<uint8_t> data;
      stream->ReadAll(&data, &err);
      EXPECT_LE(stream->Size(), static_cast<int32_t>(storage->FileLength()));
    }
  }
}

TEST(CompoundFileTest, SurvivesRandomDamageAndTruncation) {
  testing::CompoundFileBuilder builder;
  builder.AddStream(u"WordDocument", Pattern(9000, 1)).AddStream(u"1Table", Pattern(300, 2));
  builder.AddStream(u"ObjectPool/_1/\x0001Ole", Pattern(20, 3));
  builder.AddStream(u"ObjectPool/_1/CONTENTS", Pattern(5000, 4));
  const std::vector<uint8_t> good = builder.Build();
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245 + 12345; };
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes = good;
    if (round % 10 == 0) {
      bytes.resize(512 + (next() >> 8) % (good.size() - 512));
    } else {
      for (int k = 0, n = 1 + (next() >> 8) % 8; k < n; ++k) {
        // Mostly the header, FAT and directory, where damage changes the structure.
        const size_t regions[] = {0, builder.FatEntryOffset(0), builder.DirectoryEntryOffset(0),
                                  (next() >> 8) % bytes.size()};
        const size_t at = std::min(bytes.size() - 1, regions[next() >> 30] + (next() >> 8) % 512);
        bytes[at] = static_cast<uint8_t>(next() >> 16);
      }
    }
    int err = 0;
    if (Ref<_RootStorage> root = Open(bytes, &err)) ReadEverything(root.get(), 0);
  }
}

}  // namespace
}  // namespace zq
