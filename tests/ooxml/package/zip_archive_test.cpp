/*
 * Tests the archive reader on packages built in memory, from finding the end record to seeking
 * inside an entry. Opening reads the end record and the central directory, and damage there
 * refuses the whole archive. An entry's local header and data are looked at only when that entry
 * is read, so damage there costs that entry alone. Many tests therefore build a package, patch its
 * bytes at offsets the builder gives, open it, and then read both the damaged entry and an intact
 * neighbour.
 */
#include "ooxml/package/zip_archive.h"

#include <gtest/gtest.h>

#include <string>

#include "package_fixture.h"
#include "support/package_builder.h"

namespace zq {
namespace {

using testing::OpenPackage;
using testing::PackageBuilder;
using testing::ReadEntry;

// Makes repeatable text that compresses well, yet whose rising numbers make a read from the wrong
// position show up. For i = 3 it adds <c r="A3"><v>21</v></c>.
std::string Sample(size_t size) {
  std::string text;
  for (size_t i = 0; text.size() < size; ++i)
    text += "<c r=\"A" + std::to_string(i) + "\"><v>" + std::to_string(i * 7) + "</v></c>";
  // The loop adds whole cells and may overshoot, so the text is cut to the exact size, often in
  // the middle of a cell.
  text.resize(size);
  return text;
}

TEST(ZipArchive, ReadsStoredAndDeflatedEntriesBack) {
  const std::string big = Sample(300000);
  PackageBuilder builder;
  // The false stores the picture uncompressed, so both ways of holding data are read in one
  // package.
  builder.Add("word/document.xml", big).Add("word/media/image1.png", "PNGDATA", false).Add("empty.xml", "");
  auto package = OpenPackage(builder.Build());
  ASSERT_EQ(package.status, 0);
  EXPECT_EQ(package.archive->Count(), 3);
  // One byte at a time, a common block size, and a block larger than the whole 300000-byte entry:
  // the result must not depend on how reads are divided.
  for (int32_t block : {1, 4096, 1 << 20}) {
    int err = 0;
    EXPECT_EQ(ReadEntry(package.archive->Stream("word/document.xml"), &err, block), big);
    EXPECT_EQ(err, 0);
  }
  int err = 0;
  EXPECT_EQ(ReadEntry(package.archive->Stream("word/media/image1.png"), &err), "PNGDATA");
  // An empty entry still has a stream; its first read returns nothing and sets no error.
  EXPECT_EQ(ReadEntry(package.archive->Stream("empty.xml"), &err), "");
  EXPECT_EQ(err, 0);
}

TEST(ZipArchive, FindsEntriesByTheirWholePath) {
  PackageBuilder builder;
  // Eight records: three directories, marked by a trailing slash, a Unix mode or a DOS attribute,
  // and five files. The two xl entries differ only in case, and "Dir" is a file despite its name.
  builder.AddDirectory("word/")
      .Add("word\\media\\a.png", "a")
      .Add("ppt/media/a.png", "b")
      .Add("xl/Media/B.png", "c")
      .Add("xl/media/b.png", "d")
      .Add("Dir", "not a folder")
      .AddDirectory("unixdir", 3, 0040755u << 16)
      .AddDirectory("dosdir", 0, 0x10);
  auto package = OpenPackage(builder.Build());
  ASSERT_EQ(package.status, 0);
  _ZIP_READER* archive = package.archive.get();
  EXPECT_EQ(archive->Count(), 5);  // directory records add nothing
  ASSERT_NE(archive->Stream("word/media/a.png"), nullptr);
  // "." and empty segments are skipped, so different spellings reach the same stream object.
  EXPECT_EQ(archive->Stream("./word//media/a.png"), archive->Stream("word/media/a.png"));
  EXPECT_EQ(archive->Stream("word\\media\\a.png"), archive->Stream("word/media/a.png"));
  EXPECT_NE(archive->Stream("ppt/media/a.png"), archive->Stream("word/media/a.png"));
  // Must stay ahead of FindPathsInAnyCase, which changes lookups for this archive from then on.
  EXPECT_EQ(archive->Stream("Word/media/a.png"), nullptr);  // case-sensitive
  // Where the reader asks for it, a path written in another case finds the entry, unless one is
  // written exactly so; of two entries that differ only in case, the first answers the others.
  archive->FindPathsInAnyCase();
  EXPECT_EQ(archive->Stream("Word/MEDIA/a.PNG"), archive->Stream("word/media/a.png"));
  ASSERT_NE(archive->Stream("xl/media/b.png"), nullptr);
  EXPECT_NE(archive->Stream("xl/Media/B.png"), archive->Stream("xl/media/b.png"));
  EXPECT_EQ(archive->Stream("XL/MEDIA/B.PNG"), archive->Stream("xl/Media/B.png"));
  // Loosening the case does not loosen the rest: the whole name must still match, and folders have
  // no stream.
  EXPECT_EQ(archive->Stream("word/media/a.pn"), nullptr);
  EXPECT_EQ(archive->Stream("word"), nullptr);
  EXPECT_EQ(archive->Stream("unixdir"), nullptr);
  EXPECT_NE(archive->Stream("Dir"), nullptr);
  // Name gives only the last segment, even though this path was stored with backslashes.
  EXPECT_EQ(archive->Stream("word/media/a.png")->Name(), "a.png");
}

// Where the host system gives attributes, they say whether a record is a folder; elsewhere, or
// when they are all clear, a name ending in a separator does.
TEST(ZipArchive, TheHostSystemsAttributesMarkFolders) {
  struct Case {
    const char* name;
    // The number a zip record carries for the system that made it; it decides how the attributes
    // are to be understood.
    uint8_t host;
    // DOS-style hosts mark a folder with 0x10, so 0x30 is one and 0x20 is not. Unix keeps its mode
    // in the upper 16 bits, hence the shifts, with 0040000 for a directory. 0140755 contains that
    // bit and so counts as a folder.
    uint32_t attributes;
    bool folder;
  };
  const Case cases[] = {
      {"dos", 0, 0x10, true},
      {"dos-file", 0, 0x20, false},
      {"hpfs", 6, 0x10, true},
      {"mvs", 11, 0x10, true},
      {"alt-mvs", 15, 0x10, true},
      {"mac", 7, 0x30, true},
      {"mac-archive", 20, 0x20, false},
      {"unix", 3, 0040755u << 16, true},
      {"unix-file", 3, 0100644u << 16, false},
      {"unix-fifo", 3, 0140755u << 16, true},  // the directory bit alone decides
      {"ntfs", 10, 0x10, false},               // this host's attributes are not read
      {"osx", 19, 0040755u << 16, false},
  };
  PackageBuilder builder;
  // AddDirectory is used for the rows expected to be files as well, because it lets host and
  // attributes be set.
  for (const Case& c : cases) builder.AddDirectory(c.name, c.host, c.attributes);
  builder.AddDirectory("slashed/", 10, 0x10).AddDirectory("unix-slashed/", 3, 0100777u << 16);
  auto package = OpenPackage(builder.Build());
  ASSERT_EQ(package.status, 0);
  // A folder adds no entry, so a null stream is the sign that the record was taken as one.
  for (const Case& c : cases) EXPECT_EQ(package.archive->Stream(c.name) == nullptr, c.folder) << c.name;
  // Neither name answers without its slash, even the second, whose Unix mode is that of a regular
  // file.
  EXPECT_EQ(package.archive->Stream("slashed"), nullptr);
  EXPECT_EQ(package.archive->Stream("unix-slashed"), nullptr);
}

TEST(ZipArchive, RefusesDamagedAndUnsupportedArchives) {
  struct Case {
    const char* what;
    // Changes the finished bytes in place; the builder that made them is passed along for its
    // record offsets.
    void (*damage)(std::vector<uint8_t>&, const PackageBuilder&);
    int status;
  };
  // ERR_CORRUPT is for fields that contradict the file, ERR_NOT_SUPPORTED for values that point to
  // zip64 records. The "too short" case leaves 21 bytes, one less than the smallest end record of
  // 22.
  const Case cases[] = {
      {"no damage", [](std::vector<uint8_t>&, const PackageBuilder&) {}, 0},
      {"too short", [](std::vector<uint8_t>& b, const PackageBuilder&) { b.resize(21); }, ERR_CORRUPT},
      {"no end record", [](std::vector<uint8_t>& b, const PackageBuilder& p) { b[p.EndRecordOffset()] = 0; },
       ERR_CORRUPT},
      {"zero entries",
       [](std::vector<uint8_t>& b, const PackageBuilder& p) {
         // Offset 10 of the end record holds the total number of entries.
         PackageBuilder::PutU16(b, p.EndRecordOffset() + 10, 0);
       },
       ERR_CORRUPT},
      {"zip64 count",
       [](std::vector<uint8_t>& b, const PackageBuilder& p) {
         // A field filled with ones is zip's sign that the real value stands in a zip64 record, so
         // this is not taken as a count of 65535.
         PackageBuilder::PutU16(b, p.EndRecordOffset() + 10, 0xFFFF);
       },
       ERR_NOT_SUPPORTED},
      {"zip64 offset",
       [](std::vector<uint8_t>& b, const PackageBuilder& p) {
         PackageBuilder::PutU32(b, p.EndRecordOffset() + 16, 0xFFFFFFFF);
       },
       ERR_NOT_SUPPORTED},
      {"directory past the end record",
       [](std::vector<uint8_t>& b, const PackageBuilder& p) {
         // Still positive as a signed 32-bit number, so it must be refused for lying past the end
         // record, not for its sign.
         PackageBuilder::PutU32(b, p.EndRecordOffset() + 16, 0x7FFFFFF0);
       },
       ERR_CORRUPT},
      {"more entries than the directory holds",
       [](std::vector<uint8_t>& b, const PackageBuilder& p) {
         // Only two records exist, so looking for a third runs into the end record.
         PackageBuilder::PutU16(b, p.EndRecordOffset() + 10, 3);
       },
       ERR_CORRUPT},
      {"bad central signature",
       [](std::vector<uint8_t>& b, const PackageBuilder& p) { b[p.CentralRecordOffset(1)] = 'X'; },
       ERR_CORRUPT},
      {"name running out of the directory",
       [](std::vector<uint8_t>& b, const PackageBuilder& p) {
         PackageBuilder::PutU16(b, p.CentralRecordOffset(1) + 28, 900);
       },
       ERR_CORRUPT},
      // The second entry's central extra fields: one whole block of 4 data bytes.
      {"an extra block longer than the fields",
       [](std::vector<uint8_t>& b, const PackageBuilder& p) {
         // The extra fields follow 46 fixed bytes and the 5 of "b.xml", and the block's size comes
         // after its 2-byte id. The size becomes 5 where only 4 data bytes remain.
         PackageBuilder::PutU16(b, p.CentralRecordOffset(1) + 46 + 5 + 2, 5);
       },
       ERR_CORRUPT},
      {"an extra block header cut short",
       [](std::vector<uint8_t>& b, const PackageBuilder& p) {
         // With size 1 the block takes 5 of the 8 bytes. The 3 left over are too few for another
         // 4-byte block header.
         PackageBuilder::PutU16(b, p.CentralRecordOffset(1) + 46 + 5 + 2, 1);
       },
       ERR_CORRUPT},
      // The records are read up to the end record, whatever size the end record states.
      {"a directory size too small",
       [](std::vector<uint8_t>& b, const PackageBuilder& p) {
         PackageBuilder::PutU32(b, p.EndRecordOffset() + 12, 10);
       },
       0},
      // Where an entry's local header lies is looked at when the entry is opened.
      {"a local header offset beyond the directory",
       [](std::vector<uint8_t>& b, const PackageBuilder& p) {
         PackageBuilder::PutU32(b, p.CentralRecordOffset(0) + 42, 0x7FFFFFF0);
       },
       0},
  };
  for (const Case& c : cases) {
    PackageBuilder builder;
    PackageBuilder::Entry b;
    b.path = "b.xml";
    b.data = "<b/>";
    // The length 8 is given because the bytes contain zeros. The literal is in two pieces because
    // "abcd" are hex digits and would otherwise be read as part of the \x00 escape.
    b.central_extra = std::string(
        "\x55\x54\x04\x00"
        "abcd",
        8);
    // b.xml goes in second, which is why the cases above patch central record 1.
    builder.Add("a.xml", "<a/>").Add(b);
    std::vector<uint8_t> bytes = builder.Build();
    c.damage(bytes, builder);
    EXPECT_EQ(OpenPackage(bytes).status, c.status) << c.what;
  }
}

// A bad local header offset or broken local extra fields cost their own entry only.
TEST(ZipArchive, ALocalHeaderThatCannotBeReadFailsItsEntryOnly) {
  const struct {
    const char* what;
    // In the first row a 2-byte block (4 + 2) and an empty one (4) use up all 10 bytes. The second
    // row leaves one byte over and the third claims 9 data bytes but has 2; neither is accepted.
    std::string local_extra;
    uint32_t local_offset;  // 0: as built
    int status;
  } cases[] = {
      {"whole extra blocks", std::string("\x0A\x00\x02\x00xy\x01\x00\x00\x00", 10), 0, 0},
      {"padding after the blocks", std::string("\x0A\x00\x02\x00xy\x00", 7), 0, ERR_CORRUPT},
      {"a block longer than the fields", std::string("\x0A\x00\x09\x00xy", 6), 0, ERR_CORRUPT},
      {"an offset beyond the file", "", 0x7FFFFFF0, ERR_CORRUPT},
      {"an offset into the directory", "", 1, ERR_CORRUPT},
  };
  for (const auto& c : cases) {
    PackageBuilder builder;
    PackageBuilder::Entry x;
    x.path = "x.xml";
    x.data = "<x/>";
    x.local_extra = c.local_extra;
    builder.Add(x).Add("ok.xml", "<ok/>");
    std::vector<uint8_t> bytes = builder.Build();
    if (c.local_offset) {
      // A local_offset of 1 stands for the start of the central directory, which is known only
      // after the build.
      const uint32_t offset =
          c.local_offset == 1 ? static_cast<uint32_t>(builder.CentralRecordOffset(0)) : c.local_offset;
      // The patch goes into the central record, as that is where the reader learns the position of
      // the local header.
      PackageBuilder::PutU32(bytes, builder.CentralRecordOffset(0) + 42, offset);
    }
    auto package = OpenPackage(bytes);
    ASSERT_EQ(package.status, 0) << c.what;
    int err = 0;
    const std::string data = ReadEntry(package.archive->Stream("x.xml"), &err);
    EXPECT_EQ(err, c.status) << c.what;
    if (!c.status) {
      EXPECT_EQ(data, "<x/>");
    }
    // err still holds the status of x.xml here, and reading ok.xml is expected to replace it with
    // 0.
    EXPECT_EQ(ReadEntry(package.archive->Stream("ok.xml"), &err), "<ok/>") << c.what;
    EXPECT_EQ(err, 0) << c.what;
  }
}

TEST(ZipArchive, FindsTheEndRecordBehindACommentOfUpTo129Bytes) {
  // With its 22 fixed bytes, an end record before a 129-byte comment starts 151 bytes from the end
  // of the file. One byte more puts it out of the search's reach.
  for (const auto& [length, status] : {std::pair{0, 0}, {129, 0}, {130, ERR_CORRUPT}}) {
    PackageBuilder builder;
    builder.Add("a.xml", "<a/>").Comment(std::string(static_cast<size_t>(length), 'c'));
    EXPECT_EQ(OpenPackage(builder.Build()).status, status) << length;
  }
  // A comment that holds the record's signature, with a comment length that cannot fit after it:
  // that is no end record, and the real one before it is found.
  PackageBuilder builder;
  // The signature and 16 zeros fill the first 20 bytes of a false end record, and FF 7F then
  // states a comment of 32767 bytes. Only the 4 of "tail" follow, so the search must go on past
  // it.
  builder.Add("a.xml", "<a/>")
      .Comment(std::string("PK\x05\x06", 4) + std::string(16, '\0') + "\xFF\x7F" + "tail");
  const auto package = OpenPackage(builder.Build());
  EXPECT_EQ(package.status, 0);
}

TEST(ZipArchive, EntriesThatCannotBeReadGiveTheirStatusAndLeaveTheOthers) {
  struct Case {
    const char* what;
    PackageBuilder::Entry entry;
    int status;
  };
  // Starts each case from the same 100000-character x.xml and lets the caller change one property,
  // so a status can come only from that change.
  auto entry = [](auto change) {
    PackageBuilder::Entry e;
    e.path = "x.xml";
    e.data = Sample(100000);
    change(e);
    return e;
  };
  // The statuses tell the causes apart: a feature the reader lacks, deflate data the inflater
  // rejects, or sizes that disagree, such as 100000 bytes coming out where 5000 were declared.
  const Case cases[] = {
      {"plain", entry([](auto&) {}), 0},
      {"data descriptor", entry([](auto& e) { e.data_descriptor = true; }), 0},
      {"encrypted", entry([](auto& e) { e.flags = 1; }), ERR_NOT_SUPPORTED},
      {"method 12", entry([](auto& e) { e.method = 12; }), ERR_NOT_SUPPORTED},
      // Compressed bytes that run out before the deflate data ends: the entry ends at the cut.
      {"cut-off deflate data", entry([](auto& e) { e.cut = 20; }), 0},
      {"damaged deflate data", entry([](auto& e) { e.reserved_block = true; }), ERR_FAILED},
      {"more data than declared", entry([](auto& e) { e.declared_size = 5000; }), ERR_CORRUPT},
  };
  for (const Case& c : cases) {
    PackageBuilder builder;
    builder.Add(c.entry).Add("ok.xml", "<ok/>");
    auto package = OpenPackage(builder.Build());
    ASSERT_EQ(package.status, 0) << c.what;
    int err = 0;
    const std::string data = ReadEntry(package.archive->Stream("x.xml"), &err);
    EXPECT_EQ(err, c.status) << c.what;
    // The cut entry ends with status 0, so only its length shows the loss. What did arrive must be
    // an exact prefix and more than half of the text.
    if (!c.status && c.entry.cut) {
      EXPECT_GT(data.size(), c.entry.data.size() / 2) << c.what;
      EXPECT_LT(data.size(), c.entry.data.size()) << c.what;
      EXPECT_EQ(data, c.entry.data.substr(0, data.size())) << c.what;
    } else if (!c.status) {
      EXPECT_EQ(data, c.entry.data) << c.what;
    }
    EXPECT_EQ(ReadEntry(package.archive->Stream("ok.xml"), &err), "<ok/>") << c.what;
    EXPECT_EQ(err, 0);
  }
}

TEST(ZipArchive, LocalHeadersAreCheckedAgainstTheDirectory) {
  struct Case {
    const char* what;
    // Offset of the damaged field from the start of the local header; wide chooses a 4-byte write
    // over a 2-byte one.
    size_t at;
    uint32_t value;
    bool wide;
  };
  // Method and compressed size are given values that disagree with the central directory. In the
  // last row the name length becomes 65535, which pushes the start of the data beyond the file.
  const Case cases[] = {
      {"signature", 0, 0x12345678, true},
      {"method", 8, 0, false},
      {"compressed size", 18, 3, true},
      {"offset of the data outside the file", 26, 0xFFFF, false},
  };
  for (const Case& c : cases) {
    PackageBuilder builder;
    builder.Add("x.xml", "<x/>").Add("ok.xml", "<ok/>");
    std::vector<uint8_t> bytes = builder.Build();
    if (c.wide)
      PackageBuilder::PutU32(bytes, builder.LocalHeaderOffset(0) + c.at, c.value);
    else
      PackageBuilder::PutU16(bytes, builder.LocalHeaderOffset(0) + c.at, static_cast<uint16_t>(c.value));
    auto package = OpenPackage(bytes);
    ASSERT_EQ(package.status, 0);
    int err = 0;
    ReadEntry(package.archive->Stream("x.xml"), &err);
    EXPECT_EQ(err, ERR_CORRUPT) << c.what;
  }
  // The local header is looked at before the encryption: an encrypted entry with a damaged one
  // is damaged.
  PackageBuilder builder;
  PackageBuilder::Entry locked;
  locked.path = "x.xml";
  locked.data = "<x/>";
  // The encryption flag alone would give ERR_NOT_SUPPORTED. With the signature broken as well,
  // ERR_CORRUPT shows which check comes first.
  locked.flags = 1;
  builder.Add(locked);
  std::vector<uint8_t> bytes = builder.Build();
  PackageBuilder::PutU32(bytes, builder.LocalHeaderOffset(0), 0x12345678);
  auto package = OpenPackage(bytes);
  ASSERT_EQ(package.status, 0);
  int err = 0;
  ReadEntry(package.archive->Stream("x.xml"), &err);
  EXPECT_EQ(err, ERR_CORRUPT);
}

TEST(ZipArchive, ADeflatedEntrySeeksBackByReadingAgain) {
  const std::string text = Sample(50000);
  PackageBuilder builder;
  builder.Add("p.bin", text);
  auto package = OpenPackage(builder.Build());
  int err = 0;
  Ref<_ZIP_DATA_READER> reader = _ZIP_DATA_READER::New(nullptr, package.archive->Stream("p.bin"), true, &err);
  ASSERT_EQ(err, 0);
  // The length is that of the inflated data, not of the bytes stored in the file.
  EXPECT_EQ(reader->DataLength(), 50000);
  uint8_t bytes[16];
  // Forward, back, to the very start, then to the last 10 bytes: 49990 + 10 is exactly the length.
  // Deflate data can only be inflated forwards, so each step back has to begin the entry again.
  for (int32_t at : {40000, 123, 0, 49990}) {
    EXPECT_EQ(reader->Seek(at, &err), at);
    EXPECT_EQ(reader->Read(bytes, 0, 10, &err), 10);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 10), text.substr(static_cast<size_t>(at), 10));
  }
  // One byte past the end is refused with -1 and an error, not moved to the end.
  EXPECT_EQ(reader->Seek(50001, &err), -1);
  EXPECT_NE(err, 0);
  EXPECT_GT(package.archive->ConsumedBytes(), 0);
  // Holds even though the entry was inflated several times, so bytes read again must not push the
  // count above the file's length.
  EXPECT_LE(package.archive->ConsumedBytes(), package.archive->FileLength());
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Every allocation of opening and reading an entry in turn fails: the read either completes or
// reports the shortage, never a damaged entry or a bad argument.
TEST(ZipArchive, AShortageWhileReadingAnEntryIsReportedAsSuch) {
  const std::string text = Sample(60000);
  PackageBuilder builder;
  // One deflated and one stored copy, since the two are read in different ways and need not
  // allocate alike.
  builder.Add("x.xml", text).Add("s.xml", text, false);
  const std::vector<uint8_t> bytes = builder.Build();
  for (const char* path : {"x.xml", "s.xml"}) {
    bool completed = false;
    // n moves the failure one allocation further each round, until a read gets through untouched.
    // The limit of 200 only keeps the loop finite; the check after it demands that some round
    // completed.
    for (int64_t n = 1; n < 200 && !completed; ++n) {
      auto package = OpenPackage(bytes);
      ASSERT_EQ(package.status, 0);
      int err = 0;
      // Armed after the package is open, so only the work on the entry is put short of memory.
      testing::FailAllocationAfter(n);
      const std::string data = ReadEntry(package.archive->Stream(path), &err, 4096);
      // Switched off before the assertions, so that the checks and the next package are not hit by
      // the failure.
      testing::FailAllocationAfter(0);
      ASSERT_TRUE(err == ERR_OK || err == ERR_NO_MEMORY) << path << " allocation " << n << ": " << err;
      // A status of ERR_OK with wrong or missing text does not count as completed.
      completed = err == ERR_OK && data == text;
    }
    EXPECT_TRUE(completed) << path;
  }
  // The same while a picture decoder seeks back, which inflates the entry again.
  bool completed = false;
  for (int64_t n = 1; n < 200 && !completed; ++n) {
    auto package = OpenPackage(bytes);
    int err = 0;
    testing::FailAllocationAfter(n);
    Ref<_ZIP_DATA_READER> reader =
        _ZIP_DATA_READER::New(nullptr, package.archive->Stream("x.xml"), false, &err);
    uint8_t bytes_read[64];
    // The second seek goes back from 50000 to 10 and runs only if the first arrived, so the first
    // error is the one that gets checked.
    if (!err && reader->Seek(50000, &err) == 50000) reader->Seek(10, &err);
    // Skipped after an error; got is then 0 and the round cannot count as completed.
    const int32_t got = err ? 0 : reader->Read(bytes_read, 0, 20, &err);
    testing::FailAllocationAfter(0);
    ASSERT_TRUE(err == ERR_OK || err == ERR_NO_MEMORY) << "allocation " << n << ": " << err;
    completed = err == ERR_OK && got == 20 &&
                std::string(reinterpret_cast<char*>(bytes_read), 20) == text.substr(10, 20);
  }
  EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace zq
