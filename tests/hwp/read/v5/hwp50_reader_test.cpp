/*
 * Builds small HWP 5.0 files in memory and checks what the reader makes of their header, DocInfo
 * tables, section streams and embedded pictures. A test describes the tables with a DocInfo
 * builder, wraps the bytes in a compound file and opens it through `Opened`. It then calls
 * CheckHeader, ReadDocInfo and, where needed, SecDataReader or a picture call, in that order, with
 * one status variable passed along. Damaged input is judged by its status and by what the tables
 * still hold. The last test runs the same calls over a directory of real files and prints counts.
 */
#include "hwp/read/v5/hwp50_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/io/file.h"
#include "base/platform/memory.h"
#include "framework/reader/doc_reader.h"
#include "framework/viewer/viewer.h"
#include "graphics/image/image_loader.h"
#include "hwp/read/v5/doc_info_reader.h"
#include "support/deflate.h"
#include "support/hwp_builder.h"

namespace zq {
namespace {

using testing::HwpDocInfoBuilder;
using testing::HwpFields;
using testing::HwpFileBuilder;
using testing::HwpRecord;

// Keeps the whole chain from raw bytes to reader alive for one test. The file is opened over
// `bytes.data()`, so `bytes` is declared first: members are destroyed in reverse order, and the
// reader, storage and file go before the buffer. The status of creating the reader is not checked
// here; tests see trouble from CheckHeader on.
struct Opened {
  explicit Opened(const std::vector<uint8_t>& built) : bytes(built) {
    int err = ERR_OK;
    file = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, &err);
    root = _RootStorage::OpenStorageFile(nullptr, file.get(), &err);
    EXPECT_EQ(err, ERR_OK);
    reader = _H50_F_Reader::New(nullptr, root.get(), &err);
  }
  std::vector<uint8_t> bytes;
  Ref<_File> file;
  Ref<_RootStorage> root;
  Owned<_H50_F_Reader> reader;
};

// Keeps the low byte of each unit, so the result can be compared with ASCII literals only. A null
// string gives an empty result.
std::string Utf8(const Ref<_STRING>& s) {
  std::string out;
  for (int i = 0; s && i < s->Length(); ++i) out.push_back(static_cast<char>(s->GetAt(i)));
  return out;
}

// A gradient fill of `n` colours after plain borders.
std::vector<uint8_t> GradientBorderFill(int32_t n) {
  // The part before the fill is 32 bytes: 2 of flags, four sides of 6 and one more line of 6. The
  // sides get type 1 and width 2, which the tests look for later.
  HwpFields f;
  f.U16(0);
  for (int side = 0; side < 4; ++side) f.U8(1).U8(2).U32(0x112233);
  f.U8(0).U8(0).U32(0);
  f.U32(4).U8(1).U32(90).U32(0).U32(0).U32(0).U32(static_cast<uint32_t>(n));
  // Positions are stored for three or more colours only. With n = 3 they are 0, 30 and 60; with n
  // = 2 nothing is written and the reader has to supply them.
  if (n > 2 && n <= 9)
    for (int i = 0; i < n; ++i) f.U32(static_cast<uint32_t>(i * 30));
  // Above 9 colours the count is written but neither positions nor colours follow, so n = 12 gives
  // a record that claims far more than it holds.
  for (int i = 0; i < n && n <= 9; ++i) f.U32(0x10101u * static_cast<uint32_t>(i));
  // One extra fill byte follows, the blur centre of 70. It comes after the colours, so reading it
  // correctly also shows that the positions and colours were consumed at the right length.
  f.U32(1).U8(70);
  return f.bytes;
}

// The shared sample with at least one entry in each table that the first test looks at. Several
// tests depend on its counts (three binary items, three border fills, two character shapes, one
// style), so a change here means changing their expectations too.
HwpDocInfoBuilder FullDocInfo() {
  HwpDocInfoBuilder info;
  info.BinItem(0x0001, 1, u"png").BinItem(0x0011, 2, u"bmp").BinItem(0x0021, 0x1A, u"jpg");
  for (int script = 0; script < 7; ++script) info.Face(script, u"Batang");
  HwpFields brush;
  // The 2 + 30 zero bytes cover the same 32 bytes of flags and lines as in the gradient fill, so
  // this entry has a colour brush and no borders.
  brush.U16(0).Zeros(30).U32(1).U32(0xABCDEF).U32(0).U32(0xFFFFFFFF).U32(0);
  info.BorderFill(brush.bytes).BorderFill(GradientBorderFill(2)).BorderFill(GradientBorderFill(3));
  info.CharShape(1000, 0x3, 0x0000FF).CharShape(2400, 1u << 15);
  info.Tabs(1, {{4000, 0}, {8000, 1}});
  info.Numbering(u"^1.", 3).Bullet(0x25CF);
  info.ParaShape(2u << 23, 100, -200).ParaShape(0, 0, 0);
  info.Style(u"Bar", u"Normal", 0, 0);
  return info;
}

// The smallest section content: one paragraph header record, tag 66 at level 0, with 22 zero
// bytes.
std::vector<uint8_t> Paragraph() { return HwpRecord(66, 0, std::vector<uint8_t>(22, 0)); }

// Runs the same expectations over a compressed and a plain file, so a difference between the two
// ways of reading a stream shows up under the trace name.
TEST(Hwp50Reader, ReadsEveryTableFromCompressedAndPlainFiles) {
  for (bool compressed : {true, false}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    Opened doc(
        HwpFileBuilder().Compressed(compressed).DocInfo(FullDocInfo().Build()).Section(Paragraph()).Build());
    int err = ERR_OK;
    doc.reader->CheckHeader(&err);
    ASSERT_EQ(err, ERR_OK);
    EXPECT_EQ(doc.reader->Compressed(), compressed);
    doc.reader->ReadDocInfo(&err);
    ASSERT_EQ(err, ERR_OK);
    const _HWP_DocInfo& info = *doc.reader->Info();
    EXPECT_EQ(info.section_count, 1);
    ASSERT_EQ(info.bin_items.Size(), 3);
    // The third item carries 0x1A as its id while its place in the table is 2. Position and id are
    // separate numbers, and picture stream names are built from the id.
    EXPECT_EQ(info.bin_items[2].id, 0x1A);
    EXPECT_EQ(Utf8(info.bin_items[0].name), "png");
    for (int script = 0; script < 7; ++script) EXPECT_EQ(Utf8(info.faces[script][0].name), "Batang");
    ASSERT_EQ(info.border_fills.Size(), 3);
    // Border fills, numberings and bullets are looked up from 1, while character shapes, tabs,
    // paragraph shapes and styles are looked up from 0. With three border fills, 3 is the last
    // valid number and 4 gives null.
    const HwpBorderFill* brush = info.BorderFillAt(1);
    EXPECT_TRUE(brush->fill.HasBrush());
    EXPECT_EQ(brush->fill.background, 0xABCDEFu);
    EXPECT_TRUE(brush->IsBorderNull());
    const HwpBorderFill* two = info.BorderFillAt(2);
    EXPECT_TRUE(two->IsBorderAll());
    EXPECT_EQ(two->fill.PosAt(0), 0);  // two colours take their positions without reading any
    EXPECT_EQ(two->fill.PosAt(1), 10000);
    EXPECT_EQ(two->fill.colours[1], 0x10101u);
    EXPECT_EQ(two->fill.blur_centre, 70);
    EXPECT_EQ(info.BorderFillAt(3)->fill.PosAt(2), 60);
    EXPECT_EQ(info.BorderFillAt(4), nullptr);
    ASSERT_EQ(info.char_shapes.Size(), 2);
    // The property word 0x3 sets both the bold and the italic bit. The second shape has just bit
    // 15 set, which reads back as script type 1.
    EXPECT_TRUE(info.CharShapeAt(0)->Bold() && info.CharShapeAt(0)->Italic());
    EXPECT_EQ(info.CharShapeAt(0)->text_colour, 0xFFu);
    EXPECT_EQ(info.CharShapeAt(0)->border_fill, 2);
    EXPECT_EQ(info.CharShapeAt(1)->ScriptType(), 1);
    EXPECT_EQ(info.CharShapeAt(1)->base_size, 2400);
    ASSERT_EQ(info.TabsAt(0)->tabs.Size(), 2);
    EXPECT_EQ(info.TabsAt(0)->tabs[1].position, 8000);
    EXPECT_EQ(info.NumberingAt(1)->start, 3);
    EXPECT_EQ(info.NumberingAt(1)->levels[6].Shape(), 7);
    EXPECT_EQ(Utf8(info.NumberingAt(1)->levels[0].format), "^1.");
    EXPECT_EQ(info.BulletAt(1)->character, 0x25CF);
    // The head kind sits at bit 23 of the paragraph shape's properties, so `2u << 23` reads back
    // as 2. The negative indent checks that the field keeps its sign.
    EXPECT_EQ(info.ParaShapeAt(0)->HeadKind(), 2);
    EXPECT_EQ(info.ParaShapeAt(0)->indent, -200);
    EXPECT_EQ(Utf8(info.StyleAt(0)->english_name), "Normal");
    // The file has one section, so index 0 opens and its first record is the paragraph header, tag
    // 66. Index 1 has no stream and gives ERR_FAILED rather than ERR_CORRUPT.
    doc.reader->SecDataReader(0, &err);
    EXPECT_EQ(doc.reader->Records()->ReadRecord(66, &err), 66);
    doc.reader->SecDataReader(1, &err);
    EXPECT_EQ(err, ERR_FAILED);
  }
}

TEST(Hwp50Reader, RefusesForeignHeadersMissingBodiesAndEncryptedFiles) {
  struct Case {
    const char* name;
    HwpFileBuilder file;
    int status;
  };
  // The first signature lacks the final letter of "HWP Document File". A password is reported by a
  // status of its own, so a caller can tell an encrypted file from a damaged one.
  Case cases[] = {
      {"foreign signature", HwpFileBuilder().Signature("HWP Document Fil"), ERR_CORRUPT},
      {"no body", HwpFileBuilder().NoBodyText(), ERR_CORRUPT},
      {"password", HwpFileBuilder().Password(true), ERR_ENCRYPTED},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Opened doc(c.file.DocInfo(FullDocInfo().Build()).Section(Paragraph()).Build());
    int err = ERR_OK;
    doc.reader->CheckHeader(&err);
    EXPECT_EQ(err, c.status);
    // Nothing of a refused file is read, and no stream of it is ever wrapped.
    err = ERR_OK;
    // The status is reset before each call, so the ERR_FAILED seen here comes from this call and
    // not from the header check before it.
    doc.reader->ReadDocInfo(&err);
    EXPECT_EQ(err, ERR_FAILED);
    EXPECT_EQ(doc.reader->Info()->char_shapes.Size(), 0);
    err = ERR_OK;
    doc.reader->SecDataReader(0, &err);
    EXPECT_EQ(err, ERR_FAILED);
  }
}

TEST(Hwp50Reader, ShortOlderRecordsKeepDefaultsAndAnUnusableGradientDropsOnlyItsFill) {
  HwpDocInfoBuilder info;
  HwpFields early;  // a character shape of an early file: no border fill id after the colours
  // The base size lies at offset 42 and the text colour at 42 + 4 + 4 + 1 + 1 = 52. Four colours
  // of 4 bytes end the record at 68, which the assertion below confirms.
  early.Zeros(42).U32(1200).U32(2).U8(0).U8(0).U32(0x00FF00).U32(0).U32(0).U32(0);
  ASSERT_EQ(early.bytes.size(), 68u);
  info.CharShapeData(early.bytes).BorderFill(GradientBorderFill(12));
  Opened doc(HwpFileBuilder().DocInfo(info.Build()).Section(Paragraph()).Build());
  int err = ERR_OK;
  doc.reader->CheckHeader(&err);
  doc.reader->ReadDocInfo(&err);
  ASSERT_EQ(err, ERR_OK);
  const _HWP_DocInfo& read = *doc.reader->Info();
  EXPECT_EQ(read.CharShapeAt(0)->base_size, 1200);
  EXPECT_EQ(read.CharShapeAt(0)->text_colour, 0x00FF00u);
  // The record ends before this field, so it keeps its default of 0 instead of failing the read.
  EXPECT_EQ(read.CharShapeAt(0)->border_fill, 0);
  const HwpBorderFill* fill = read.BorderFillAt(1);
  ASSERT_NE(fill, nullptr);
  // The border lines come before the fill in the record and survive. Only the gradient is given
  // up, leaving no fill kind set, and the status stays ERR_OK.
  EXPECT_EQ(fill->sides[3].width, 2);
  EXPECT_EQ(fill->fill.kinds, 0u);
}

TEST(Hwp50Reader, DamagedTablesGiveCorruptAndKeepWhatWasRead) {
  struct Case {
    const char* name;
    std::vector<uint8_t> doc_info;
  };
  HwpDocInfoBuilder more_styles = FullDocInfo();
  // Index 14 is the style count in the ID mappings. The sample holds a single style record, so
  // reading runs out of records after the first.
  more_styles.Count(14, 1000000);  // far more styles than records
  HwpDocInfoBuilder tab_count;
  HwpFields tabs;
  tabs.U32(0).U32(0x20000000).U32(100).U32(0);  // half a billion tabs in 16 bytes
  tab_count.CharShape(1000, 0);
  // The count at index 10 announces one tab definition, and its record is appended by hand because
  // the builder would write a consistent one. The inner tab count of 0x20000000 times the 8 bytes
  // left for a tab is 2^32, which wraps to 0 in 32-bit arithmetic.
  std::vector<uint8_t> bad_tabs = tab_count.Count(10, 1).Build();
  const std::vector<uint8_t> tab_record = HwpRecord(22, 1, tabs.bytes);
  bad_tabs.insert(bad_tabs.end(), tab_record.begin(), tab_record.end());
  HwpDocInfoBuilder order;
  order.CharShape(1000, 0).Count(8, 1);  // a border fill is due where a character shape comes
  HwpDocInfoBuilder string_cut;
  HwpFields face;
  // The name claims 500 units but one follows, so the string reaches past the end of its 5-byte
  // record.
  face.U8(0).U16(500).U16('A');
  string_cut.CharShape(1000, 0).Count(1, 1);
  std::vector<uint8_t> cut = string_cut.Build();
  // The insertion offset below is 94: a 4-byte header and 26 bytes of document properties, then a
  // 4-byte header and 60 bytes of ID mappings, which are 15 counts of 4 bytes (indexes 0 to 14).
  const std::vector<uint8_t> face_record = HwpRecord(19, 1, face.bytes);
  // The face belongs before the character shape: put it right after the ID mappings.
  cut.insert(cut.begin() + 4 + 26 + 4 + 60, face_record.begin(), face_record.end());
  const Case cases[] = {
      {"count beyond records", more_styles.Build()},
      {"tab count beyond record", bad_tabs},
      {"tag out of order", order.Build()},
      {"string beyond record", cut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool compressed : {true, false}) {
      Opened doc(HwpFileBuilder().Compressed(compressed).DocInfo(c.doc_info).Section(Paragraph()).Build());
      int err = ERR_OK;
      doc.reader->CheckHeader(&err);
      doc.reader->ReadDocInfo(&err);
      EXPECT_EQ(err, ERR_CORRUPT);
    }
  }
  // Reads the overstated style table once more to look at the result. Tables hold the records
  // actually read, not the stated count: one style out of a million, and both character shapes
  // from before it.
  Opened doc(HwpFileBuilder().DocInfo(more_styles.Build()).Section(Paragraph()).Build());
  int err = ERR_OK;
  doc.reader->CheckHeader(&err);
  doc.reader->ReadDocInfo(&err);
  EXPECT_EQ(doc.reader->Info()->styles.Size(), 1);
  EXPECT_EQ(doc.reader->Info()->char_shapes.Size(), 2);
}

TEST(Hwp50Reader, EveryTruncationOfTheDocInfoEndsWithAStatus) {
  const std::vector<uint8_t> whole = FullDocInfo().Build();
  // Steps of 3 against 4-byte record headers make the cuts fall at each of the four offsets within
  // a word. The first round is an empty stream.
  for (size_t n = 0; n < whole.size(); n += 3) {
    for (bool compressed : {true, false}) {
      Opened doc(HwpFileBuilder()
                     .Compressed(compressed)
                     .DocInfo(std::vector<uint8_t>(whole.begin(), whole.begin() + n))
                     .Section(Paragraph())
                     .Build());
      int err = ERR_OK;
      doc.reader->CheckHeader(&err);
      doc.reader->ReadDocInfo(&err);
      // A cut header is a failed read, cut data a corrupt record: never success.
      EXPECT_TRUE(err == ERR_CORRUPT || err == ERR_FAILED) << n << " " << err;
    }
  }
}

TEST(Hwp50Reader, DamagedBytesAnywhereInTheDocInfoEndReading) {
  // Every byte in turn set to 0xFF: sizes, counts, string lengths and tags all go wrong somewhere.
  const std::vector<uint8_t> whole = FullDocInfo().Build();
  for (size_t at = 0; at < whole.size(); ++at) {
    std::vector<uint8_t> damaged = whole;
    damaged[at] = 0xFF;
    // The stream is stored plain so that the changed byte reaches the record parser instead of
    // being caught by inflating.
    Opened doc(HwpFileBuilder().Compressed(false).DocInfo(damaged).Section(Paragraph()).Build());
    int err = ERR_OK;
    doc.reader->CheckHeader(&err);
    doc.reader->ReadDocInfo(&err);
    // ERR_OK is accepted because many bytes are plain values, such as a colour, where 0xFF is as
    // good as any other.
    EXPECT_TRUE(err == ERR_OK || err == ERR_CORRUPT) << at << " " << err;
  }
}

TEST(Hwp50Reader, PicturesHonourTheirItemsCompressionBits) {
  const std::vector<uint8_t> raw(3000, 0x5A);
  const std::vector<uint8_t> packed = testing::Deflate(raw);
  // Item 1 follows the file (compressed), item 2 says "never", item 3 "always", item 4 is a link.
  HwpDocInfoBuilder info;
  // Pictures are opened by item number, and the stream name comes from the item's id in four hex
  // digits: item 3 has id 0x1A and is found in BIN001A.
  info.BinItem(0x0001, 1, u"png").BinItem(0x0021, 2, u"png").BinItem(0x0011, 0x1A, u"png");
  info.BinItem(0x0000, 0, u"C:\\x.png");
  for (bool file_compressed : {true, false}) {
    SCOPED_TRACE(file_compressed ? "compressed file" : "plain file");
    Opened doc(HwpFileBuilder()
                   .Compressed(file_compressed)
                   .DocInfo(info.Build())
                   .Section(Paragraph())
                   .Picture(u"BIN0001.png", file_compressed ? packed : raw)
                   .Picture(u"BIN0002.png", raw)
                   .Picture(u"BIN001A.png", packed)
                   .Build());
    int err = ERR_OK;
    doc.reader->CheckHeader(&err);
    doc.reader->ReadDocInfo(&err);
    ASSERT_EQ(err, ERR_OK);
    for (int number = 1; number <= 3; ++number) {
      Ref<_HWP_Stream> s = doc.reader->OpenEmbedStream(number, &err);
      ASSERT_TRUE(s) << number;
      // The length is that of the inflated data. A packed stream handed over as it is would give a
      // much smaller number than 3000.
      EXPECT_EQ(s->Query_DataLength(&err), 3000) << number;
      uint8_t b = 0;
      EXPECT_EQ(s->Read(&b, 1, &err), 1);
      EXPECT_EQ(b, 0x5A);
    }
    EXPECT_FALSE(doc.reader->OpenEmbedStream(4, &err));  // a link has no stream
    // Number 9 lies beyond the four items. Like the link, it yields an empty reference and leaves
    // the status at ERR_OK.
    EXPECT_FALSE(doc.reader->OpenEmbedStream(9, &err));
    EXPECT_EQ(err, ERR_OK);
  }
}

class PictureViewer final : public _VIEWER {};
class PictureDoc final : public _DOC_READER {};

// A picture that cannot be set up marks it as failed (state 1) and reading goes on. Only a real
// shortage of memory reports state 2, "out of memory": a damaged stream is not one, and neither
// stops the document.
TEST(Hwp50Reader, PicturesThatCannotBeHadOnlyMarkTheImageState) {
  // Item 1 is a picture, 2 has no stream, 3 is a link, 4 inflates far beyond the budget, 5 is
  // no deflate data at all.
  HwpDocInfoBuilder info;
  // The item order matters here because the calls below go by number. Number 7 is used as well and
  // has no item at all.
  info.BinItem(0x0001, 1, u"png").BinItem(0x0001, 2, u"png").BinItem(0x0000, 0, u"x.png");
  info.BinItem(0x0001, 4, u"png").BinItem(0x0001, 5, u"png");
  Opened file(HwpFileBuilder()
                  .DocInfo(info.Build())
                  .Section(Paragraph())
                  .Picture(u"BIN0001.png", testing::Deflate(std::vector<uint8_t>(300, 0x89)))
                  .Picture(u"BIN0004.png", testing::Deflate(std::vector<uint8_t>(32u << 20, 0)))
                  .Picture(u"BIN0005.png", std::vector<uint8_t>(64, 0xFF))
                  .Build());
  int err = ERR_OK;
  file.reader->CheckHeader(&err);
  file.reader->ReadDocInfo(&err);
  Ref<PictureViewer> viewer = Make<PictureViewer>(nullptr, &err);
  viewer->DocConstruct(&err);
  Ref<PictureDoc> doc = Make<PictureDoc>(nullptr, &err);
  doc->DocConstruct(&err);
  // Create_ImageLoader is given the viewer alone, yet the loader is later found on the document,
  // so the two must be linked first.
  doc->SetViewer(viewer.get());
  ASSERT_EQ(err, ERR_OK);
  // The 300 bytes inflate well but are no real PNG. Success here means that the loader was set up
  // from the stream, not that the picture was decoded.
  file.reader->Create_ImageLoader(1, viewer.get(), &err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(doc->ImageLoader()->Count(), 1);
  EXPECT_EQ(viewer->ImageState(), 0);
  // The limit of 4 MiB is set after the good picture is in place. Item 4 inflates to 32 MiB and
  // cannot fit.
  ext_set_useable_space(4u << 20);
  for (int number : {2, 3, 4, 5, 7}) {
    file.reader->Create_ImageLoader(number, viewer.get(), &err);
    // A non-fatal check, so the loop finishes and the memory limit is lifted even when one number
    // fails.
    EXPECT_EQ(err, ERR_OK) << number;
  }
  ext_init_useable_space();
  EXPECT_EQ(doc->ImageLoader()->Count(), 1);
  EXPECT_EQ(viewer->ImageState(), IMAGE_STATE_PICTURE_FAILED);
  doc->SetViewer(nullptr);
}

// Reads the header, the DocInfo and the record structure of every section of the corpus's HWP 5.0
// files, and prints the figures.
TEST(Hwp50Corpus, StreamsAndDocInfoOfRealFiles) {
  const char* env = std::getenv("ZQ_CORPUS");
  if (!env) GTEST_SKIP() << "ZQ_CORPUS is not set";
  const std::filesystem::path dir = std::filesystem::path(env) / "files" / "hwp";
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  int files = 0, not_compound = 0;
  int64_t records = 0;
  std::map<std::string, int> failures;
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) paths.push_back(entry.path());
  // Directory iteration has no defined order; sorting keeps the printed list comparable between
  // runs.
  std::sort(paths.begin(), paths.end());
  ext_set_useable_space(0x40000000);
  for (const auto& path : paths) {
    int err = ERR_OK;
    Ref<_File> file = F_File::Open(nullptr, path.c_str(), &err);
    if (!file) continue;
    // Zeroed first, so a file shorter than 8 bytes is compared with zeros and not with stale
    // memory.
    uint8_t magic[8] = {};
    file->Read(magic, 8, &err);
    if (!_RootStorage::IsStorageMagic(magic, 8)) {
      ++not_compound;
      continue;
    }
    // The magic check moved the read position, so it goes back to the start before the storage is
    // opened.
    file->Seek(0, 0, &err);
    Ref<_RootStorage> root = _RootStorage::OpenStorageFile(nullptr, file.get(), &err);
    ++files;
    const std::string name = path.filename().string();
    if (!root) {
      ++failures["compound file " + std::to_string(err)];
      continue;
    }
    Owned<_H50_F_Reader> reader = _H50_F_Reader::New(nullptr, root.get(), &err);
    reader->CheckHeader(&err);
    if (err) {
      ++failures["header " + std::to_string(err)];
      std::printf("  %s: header status %d\n", name.c_str(), err);
      continue;
    }
    reader->ReadDocInfo(&err);
    // Added before the status check, so records read ahead of a failure are counted too.
    records += reader->Records()->RecordCount();
    if (err) {
      ++failures["doc info " + std::to_string(err)];
      std::printf("  %s: doc info status %d\n", name.c_str(), err);
      continue;
    }
    // At least section 0 is tried, even when the document properties state no sections.
    const int sections = std::max(1, reader->Info()->section_count);
    int index = 0;
    for (; index < sections && !err; ++index) {
      // The record count runs on across streams of one reader, so a section's share is the
      // difference taken around it.
      const int64_t before = reader->Records()->RecordCount();
      reader->SecDataReader(index, &err);
      while (!err && reader->Records()->ReadRecord(&err) >= 0) {
      }
      records += reader->Records()->RecordCount() - before;
    }
    if (err) {
      ++failures["section " + std::to_string(err)];
      // The loop increments `index` once more after a failure, hence the `- 1` to name the section
      // that failed.
      std::printf("  %s: section %d of %d, status %d\n", name.c_str(), index - 1, sections, err);
    }
  }
  ext_init_useable_space();
  std::printf("HWP 5.0 files %d (other files %d), records %lld\n", files, not_compound,
              static_cast<long long>(records));
  // Failures are printed by cause and do not fail the test.
  for (const auto& [cause, count] : failures) std::printf("  failures, %s: %d\n", cause.c_str(), count);
}

}  // namespace
}  // namespace zq
