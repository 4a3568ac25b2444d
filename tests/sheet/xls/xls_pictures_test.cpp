// Pictures of built workbooks: the blip store of the drawing group, the picture jobs shapes
// ask for, and sheet backgrounds from BITMAP records.
#include <gtest/gtest.h>

#include <thread>

#include "graphics/image/image_loader.h"
#include "sheet/draw/drawing_items.h"
#include "support/biff_builder.h"
#include "support/officeart_builder.h"
#include "xls_fixture.h"

namespace zq {
namespace {

using testing::BiffBody;
using testing::BiffBuilder;
using namespace testing_support;

constexpr int kDrawingGroup = 0x00EB, kBitmap = 0x00E9;

/// A PNG blip record whose picture data is `payload`.
std::vector<uint8_t> PngBlip(std::vector<uint8_t> payload) {
  std::vector<uint8_t> body(17, 0);  // identifier and tag
  for (uint8_t byte : payload) body.push_back(byte);
  return OfficeArtBuilder::Blip(0x6E0, body);
}

/// A blip-store entry: the fixed fields, then the embedded blip (none when empty).
OfficeArtBuilder& Bse(OfficeArtBuilder& art, const std::vector<uint8_t>& blip) {
  std::vector<uint8_t> body(36, 0);
  body[0] = body[1] = 6;  // PNG on both platforms
  for (uint8_t byte : blip) body.push_back(byte);
  return art.Atom(0xF007, 6, body, 2);
}

/// A drawing group whose store holds a PNG, an entry without blip and a second PNG, with a
/// record between the entries that takes no id.
std::vector<uint8_t> ThreePictureGroup() {
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3, 4};
  OfficeArtBuilder art;
  art.Begin(0xF000).Atom(0xF006, 0, std::vector<uint8_t>(16, 0)).Begin(0xF001, 3);
  Bse(art, PngBlip(png));
  art.Atom(0xF118, 0, {1, 2, 3, 4});
  Bse(art, {});
  Bse(art, PngBlip(png));
  art.End().End();
  return art.Bytes();
}

/// A workbook whose drawing group is `group`, with continuations where `breaks` say.
std::vector<uint8_t> GroupWorkbook(const std::vector<uint8_t>& group, std::vector<size_t> breaks = {}) {
  BiffBuilder b;
  b.Global(kDrawingGroup, BiffBody().Raw(group), std::move(breaks));
  const int s = b.AddSheet(u"S");
  b.Number(s, 0, 0, 7);
  return b.Build();
}

/// A picture's entry body as the store reads it from the stream.
std::vector<uint8_t> EntryBytes(const _X_PIC_LOADER& store, int id) {
  std::vector<uint8_t> out(static_cast<size_t>(store.EntryLength(id)));
  int err = ERR_OK;
  const int32_t got = store.ReadEntry(id, 0, out.data(), static_cast<int32_t>(out.size()), &err);
  EXPECT_EQ(err, ERR_OK);
  out.resize(static_cast<size_t>(got));
  return out;
}

TEST(XlsPictures, StoreIndexesEntriesInOrderAndRefusesDamage) {
  const auto group = ThreePictureGroup();
  // Collected over a record and its continuation, as a long drawing group comes.
  const auto bytes = GroupWorkbook(group, {20});
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.doc);
  ASSERT_TRUE(o.doc->Pictures());
  const _X_PIC_LOADER& store = *o.doc->Pictures();
  ASSERT_EQ(store.Count(), 3);
  EXPECT_EQ(store.EntryLength(2), 36);
  EXPECT_GT(store.EntryLength(1), 36);
  EXPECT_EQ(store.EntryLength(1), store.EntryLength(3));
  const std::vector<uint8_t> first = EntryBytes(store, 1);
  ASSERT_GT(first.size(), 38u);
  EXPECT_EQ(first[36 + 2], 0x1E);  // the blip record's type follows the fixed part
  EXPECT_EQ(first, EntryBytes(store, 3));
  EXPECT_EQ(store.EntryLength(0), 0);
  EXPECT_EQ(store.EntryLength(4), 0);

  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    int entries;
  };
  std::vector<Case> cases;
  {
    // The store declares fewer bytes than its entries take.
    OfficeArtBuilder art;
    Bse(art, PngBlip({1, 2, 3}));
    std::vector<uint8_t> entry = art.Bytes();
    OfficeArtBuilder group2;
    group2.RawHeader(0xF000, 0, static_cast<uint32_t>(entry.size() + 8));
    group2.RawHeader(0xF001, 1, static_cast<uint32_t>(entry.size() - 4), entry);
    cases.push_back({"children past the container", group2.Bytes(), 1});
  }
  {
    OfficeArtBuilder art;
    art.RawHeader(0xF000, 0, 48).RawHeader(0xF007, 6, 40, std::vector<uint8_t>(20, 0));
    cases.push_back({"entry past the data", art.Bytes(), 0});
  }
  cases.push_back({"header only", std::vector<uint8_t>(8, 0), 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto damaged = GroupWorkbook(c.data);
    OpenedBook d = OpenBook(damaged);
    ASSERT_TRUE(d.doc);
    ASSERT_TRUE(d.doc->Pictures());
    EXPECT_EQ(d.doc->Pictures()->Count(), c.entries);
  }
}

TEST(XlsPictures, ShapesGetTheirPicturesOnceAndMissingOnesAreNoted) {
  BiffBuilder b;
  const auto group = ThreePictureGroup();
  b.Global(kDrawingGroup, BiffBody().Raw(group), {30, 70});  // over two CONTINUE records
  const int s = b.AddSheet(u"S");
  b.Number(s, 0, 0, 1);
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.read_status, ERR_OK);
  ASSERT_TRUE(o.doc->Pictures());
  EXPECT_EQ(o.doc->Pictures()->Count(), 3);
  _XLS_VIEWER* viewer = o.doc->XlsViewer();
  ASSERT_TRUE(o.doc->ImageLoader());
  const int queued = o.doc->ImageLoader()->Count();

  int err = ERR_OK;
  o.doc->AddImageLoader(1, &err);
  EXPECT_EQ(err, ERR_OK);
  o.doc->AddImageLoader(1, &err);  // a second shape with the same picture
  o.doc->AddImageLoader(3, &err);
  EXPECT_EQ(o.doc->ImageLoader()->Count(), queued + 2);
  EXPECT_EQ(viewer->ImageState(), 0);

  for (int id : {2, 4}) {  // an entry without blip, an id past the store
    SCOPED_TRACE(id);
    o.doc->AddImageLoader(id, &err);
    EXPECT_EQ(err, ERR_OK);
    EXPECT_EQ(o.doc->ImageLoader()->Count(), queued + 2);
  }
  EXPECT_EQ(viewer->ImageState(), IMAGE_STATE_PICTURE_FAILED);

  // A damaged shape naming a picture below the first id has none in the store either.
  OpenedBook other = OpenBook(bytes);
  ASSERT_TRUE(other.doc);
  other.doc->AddImageLoader(-5, &err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(other.doc->XlsViewer()->ImageState(), IMAGE_STATE_PICTURE_FAILED);
}

TEST(XlsPictures, PictureJobsReadTheirDataFromTheStreamAcrossContinuations) {
  // A 2x2 blue bitmap whose entry is cut by continuations inside its pixel rows, after the
  // workbook has been read to its end.
  OfficeArtBuilder art;
  art.Begin(0xF000).Begin(0xF001, 1);
  Bse(art, OfficeArtBuilder::DibBlip(0x0000FF));
  art.End().End();
  const auto bytes = GroupWorkbook(art.Bytes(), {40, 90, 101, 103});
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.doc);
  ASSERT_TRUE(o.doc->IsReadingEnded());
  int err = ERR_OK;
  o.doc->AddImageLoader(1, &err);
  ASSERT_EQ(err, ERR_OK);
  ASSERT_FALSE(o.doc->ImageLoader()->IsEmpty());
  for (int turn = 0; turn < 100 && !o.doc->ImageLoader()->IsEmpty(); ++turn) {
    o.doc->ImageLoader()->DoProgress(&err);
    ASSERT_EQ(err, ERR_OK);
  }
  EXPECT_EQ(o.doc->XlsViewer()->ImageState(), 0);
  ImageUse image = o.doc->XlsViewer()->Images()->FindImage(1);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->Width(), 2);
  ASSERT_EQ(image->Height(), 2);
  ASSERT_TRUE(image->HasPixels());
  for (int y = 0; y < 2; ++y) {
    const uint8_t* row = image->Row(y);
    for (int x = 0; x < 2; ++x) {
      SCOPED_TRACE(::testing::Message() << x << "," << y);
      const uint8_t* px = row + x * image->PixelBytes();
      EXPECT_EQ(px[0], 0);  // red
      EXPECT_EQ(px[1], 0);
      EXPECT_EQ(px[2], 255);  // blue
    }
  }
}

TEST(XlsPictures, PictureDataIsReadWhileTheSheetsAreStillRead) {
  OfficeArtBuilder art;
  art.Begin(0xF000).Begin(0xF001, 2);
  Bse(art, OfficeArtBuilder::DibBlip(0x00FF00));
  Bse(art, OfficeArtBuilder::DibBlip(0xFF0000));
  art.End().End();
  const std::vector<uint8_t> group = art.Bytes();
  BiffBuilder b;
  b.Global(kDrawingGroup, BiffBody().Raw(group), {50, 150});
  const int s = b.AddSheet(u"S");
  for (int row = 0; row < 20000; ++row) b.Number(s, row, 0, row);
  const auto bytes = b.Build();
  // The globals are read; the sheet's records are not yet.
  OpenedBook o = OpenBook(bytes, 3);
  ASSERT_TRUE(o.doc);
  ASSERT_FALSE(o.doc->IsReadingEnded());
  const _X_PIC_LOADER& store = *o.doc->Pictures();
  ASSERT_EQ(store.Count(), 2);
  // Two picture jobs on page threads read the stream while loading reads it too; each reads
  // its own entry (the bodies follow the two container headers and their own header).
  const int length = store.EntryLength(1);
  ASSERT_EQ(store.EntryLength(2), length);
  bool same[2] = {true, true};
  std::vector<std::thread> jobs;
  for (int id = 1; id <= 2; ++id) {
    const size_t at = 16 + 8 + static_cast<size_t>(id - 1) * (8 + static_cast<size_t>(length));
    const std::vector<uint8_t> want(group.begin() + static_cast<long>(at),
                                    group.begin() + static_cast<long>(at) + length);
    int err = ERR_OK;
    Ref<_X_PIC_Strm_Reader> view = store.EntryReader(id, 0, length, &err);
    ASSERT_TRUE(view);
    jobs.emplace_back([view, want, length, ok = &same[id - 1]] {
      std::vector<uint8_t> got(static_cast<size_t>(length));
      for (int pass = 0; pass < 2000 && *ok; ++pass) {
        int status = ERR_OK;
        view->Seek(0, &status);
        const int32_t n = view->Read(got.data(), 0, length, &status);
        *ok = status == ERR_OK && n == length && got == want;
      }
    });
  }
  const int read = ReadAll(o.doc.get());
  for (std::thread& job : jobs) job.join();
  EXPECT_EQ(read, ERR_OK);
  EXPECT_TRUE(same[0]);
  EXPECT_TRUE(same[1]);
  EXPECT_EQ(o.Cell(0, 0, 19999), u"19999");
}

TEST(XlsPictures, ADamagedStoreKeepsItsFirstEntriesAndTheWorkbookReadsOn) {
  // Two good entries, then one that claims more bytes than the store holds.
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3, 4};
  OfficeArtBuilder entries;
  Bse(entries, PngBlip(png));
  Bse(entries, PngBlip(png));
  entries.RawHeader(0xF007, 6, 4000, std::vector<uint8_t>(40, 0));
  const std::vector<uint8_t> inner = entries.Bytes();
  OfficeArtBuilder group;
  group.RawHeader(0xF000, 0, static_cast<uint32_t>(inner.size() + 8));
  group.RawHeader(0xF001, 3, static_cast<uint32_t>(inner.size()), inner);
  BiffBuilder b;
  b.Global(kDrawingGroup, BiffBody().Raw(group.Bytes()));
  const int s = b.AddSheet(u"S");
  b.Number(s, 0, 0, 7);
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.read_status, ERR_OK);
  ASSERT_TRUE(o.sheet(0));
  EXPECT_EQ(o.Cell(0, 0, 0), u"7");
  ASSERT_TRUE(o.doc->Pictures());
  EXPECT_EQ(o.doc->Pictures()->Count(), 2);
  int err = ERR_OK;
  const int queued = o.doc->ImageLoader()->Count();
  o.doc->AddImageLoader(2, &err);
  EXPECT_EQ(o.doc->ImageLoader()->Count(), queued + 1);
  EXPECT_EQ(o.doc->XlsViewer()->ImageState(), 0);
  o.doc->AddImageLoader(3, &err);  // the damaged entry is lost
  EXPECT_EQ(o.doc->XlsViewer()->ImageState(), IMAGE_STATE_PICTURE_FAILED);
}

TEST(XlsPictures, BitmapRecordsBecomeSheetBackgrounds) {
  // A 1x1 picture: core header (size 12, width, height, planes, 24 bits), then one padded row.
  BiffBody picture;
  picture.U32(12).U16(1).U16(1).U16(1).U16(24).Raw({0, 0, 255, 0});
  auto bitmap = [&](int format) {
    return BiffBody().U16(format).U16(1).U32(static_cast<uint32_t>(picture.Size())).Raw(picture.bytes);
  };
  BiffBuilder b;
  const int first = b.AddSheet(u"A");
  const int second = b.AddSheet(u"B");
  const int third = b.AddSheet(u"C");
  b.Number(first, 0, 0, 1).Number(second, 0, 0, 2).Number(third, 0, 0, 3);
  b.Record(first, kBitmap, bitmap(9), {10});  // the picture runs on into a CONTINUE record
  b.Record(second, kBitmap, bitmap(9));
  b.Record(third, kBitmap, bitmap(1));  // not a bitmap: no background
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.sheet(2));
  EXPECT_EQ(o.read_status, ERR_OK);
  _XLS_DRAWINGS* all = o.doc->XlsViewer()->Drawings();
  ASSERT_TRUE(all);
  auto background = [&](int i) {
    _XLS_SHEET_DRAWINGS* d = all->Find(o.sheet(i));
    return d ? d->BackgroundImage() : -1;
  };
  EXPECT_EQ(background(0), -2);
  EXPECT_EQ(background(1), -3);
  EXPECT_EQ(background(2), -1);
  EXPECT_EQ(o.Cell(2, 0, 0), u"3");

  // The pictures are read from the stream as they decode, the first across its continuation.
  int err = ERR_OK;
  ASSERT_EQ(o.doc->ImageLoader()->Count(), 2);
  for (int turn = 0; turn < 100 && !o.doc->ImageLoader()->IsEmpty(); ++turn) {
    o.doc->ImageLoader()->DoProgress(&err);
    ASSERT_EQ(err, ERR_OK);
  }
  EXPECT_TRUE(o.doc->ImageLoader()->IsEmpty());
  EXPECT_EQ(o.doc->XlsViewer()->ImageState(), 0);
  // Each decoded background is found under its sheet's id, as the drawer asks for it.
  for (int id : {-2, -3}) {
    EXPECT_TRUE(o.doc->XlsViewer()->Images()->HasImage(id)) << id;
    ImageUse found = o.doc->XlsViewer()->FindImage(id);
    ASSERT_TRUE(found) << id;
    EXPECT_EQ(found->Width(), 1);
  }
}

/// A header/footer picture record: the future-record header and flags word, then `data`.
BiffBody HeaderPictureRecord(const std::vector<uint8_t>& data, int flags) {
  return BiffBody().U16(0x0866).U16(0).U32(0).U32(0).U16(static_cast<uint16_t>(flags)).Raw(data);
}

/// The drawing of header/footer pictures: a group shape, then picture shapes of blip `blips`,
/// each 96 x 48 pixels; `cell_anchored` gives the last one a cell anchor instead.
std::vector<uint8_t> HeaderPictureDrawing(const std::vector<int>& blips, bool cell_anchored) {
  OfficeArtBuilder art;
  art.Begin(0xF002).Atom(0xF008, 2, OfficeArtBuilder::Ints({2, 3074})).Begin(0xF003);
  art.Begin(0xF004).GroupBox(0, 0, 0, 0).Shape(0, 3072, 5).End();
  for (size_t i = 0; i < blips.size(); ++i) {
    art.Begin(0xF004).Shape(75, 3073 + static_cast<int>(i), 0xA00);
    art.Properties({{0x4104, blips[i]}});
    if (cell_anchored && i + 1 == blips.size()) {
      art.Atom(0xF010, 0, std::vector<uint8_t>(18, 0));
    } else {
      art.Atom(0xF010, 0, BiffBody().U16(96).U16(0).U16(48).U16(0).bytes);
    }
    art.End();
  }
  art.End().End();
  return art.Bytes();
}

TEST(XlsPictures, HeaderAndFooterPicturesOfWorksheetsAndChartSheets) {
  const auto group = ThreePictureGroup();
  BiffBuilder b;
  // The store runs over two records, as a continued one does.
  b.Global(0x0866, HeaderPictureRecord({group.begin(), group.begin() + 30}, 2));
  b.Global(0x0866, HeaderPictureRecord({group.begin() + 30, group.end()}, 6));
  const int sheet = b.AddSheet(u"S");
  const int chart = b.AddSheet(u"C", 0x20);
  b.Number(sheet, 0, 0, 1);
  b.Record(sheet, 0x0866, HeaderPictureRecord(HeaderPictureDrawing({3, 1}, true), 1));
  b.Record(sheet, 0x0866, BiffBody().U16(0x0866));  // too short to carry anything
  b.Record(chart, 0x0866, HeaderPictureRecord(HeaderPictureDrawing({1}, false), 1));
  BiffBody picture;
  picture.U32(12).U16(1).U16(1).U16(1).U16(24).Raw({0, 0, 255, 0});
  b.Record(chart, kBitmap,
           BiffBody().U16(9).U16(1).U32(static_cast<uint32_t>(picture.Size())).Raw(picture.bytes));
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.sheet(1));
  EXPECT_EQ(o.read_status, ERR_OK);
  _XLS_DRAWINGS* all = o.doc->XlsViewer()->Drawings();
  _XLS_SHEET_DRAWINGS* on_sheet = all->Find(o.sheet(0));
  _XLS_SHEET_DRAWINGS* on_chart = all->Find(o.sheet(1));
  ASSERT_TRUE(on_sheet && on_chart);
  // Only absolutely placed shapes are pictures there; pixels become document units.
  ASSERT_EQ(on_sheet->HFPictures(0).items.Size(), 1);
  EXPECT_EQ(on_sheet->HFPictures(0).items[0]->width, 600);
  EXPECT_EQ(on_sheet->HFPictures(0).items[0]->height, 300);
  EXPECT_EQ(on_sheet->Count(), 0);  // nothing joins the sheet's own objects
  EXPECT_EQ(on_chart->HFPictures(0).items.Size(), 1);
  EXPECT_EQ(on_chart->BackgroundImage(), -2);
  EXPECT_EQ(o.Cell(0, 0, 0), u"1");

  // The pictures were queued from their own store, whose ids never meet the workbook's.
  _XLS_VIEWER* viewer = o.doc->XlsViewer();
  EXPECT_EQ(viewer->ImageState(), 0);
  const int queued = o.doc->ImageLoader()->Count();
  int err = ERR_OK;
  o.doc->AddImageLoader(_X_PIC_LOADER::kHeaderFooterFirstId + 2, &err);  // queued already
  EXPECT_EQ(o.doc->ImageLoader()->Count(), queued);
  o.doc->AddImageLoader(1, &err);  // the workbook has no drawing group
  EXPECT_EQ(viewer->ImageState(), IMAGE_STATE_PICTURE_FAILED);
  EXPECT_EQ(o.doc->ImageLoader()->Count(), queued);
}

// Phonetic ranges name rows as unsigned numbers: rows past 32,767 keep their marks.
TEST(XlsPictures, PhoneticRangesReachRowsPastSignedSixteenBits) {
  BiffBody sst;
  sst.U32(1).U32(1);
  sst.U16(2).U8(0x04).U32(20).Raw({'A', 'B'});
  sst.U16(1).U16(0).U16(0).U32(0).U16(0).U16(2).U16(2).U16('a').U16('b');
  BiffBuilder b;
  b.Global(0x00FC, sst);
  const int s = b.AddSheet(u"S");
  b.LabelSst(s, 40000, 1, 0);
  b.LabelSst(s, 5, 1, 0);
  b.Record(s, 0x00EF, BiffBody().U16(0).U16(0).U16(1).U16(39000).U16(50000).U16(1).U16(1));
  const auto bytes = b.Build();
  OpenedBook o = OpenBook(bytes);
  ASSERT_TRUE(o.sheet(0));
  ASSERT_TRUE(o.sheet(0)->FindCell(40000, 1));
  EXPECT_TRUE(o.sheet(0)->FindCell(40000, 1)->Has(XlsCell::kPhonetic));
  EXPECT_FALSE(o.sheet(0)->FindCell(5, 1)->Has(XlsCell::kPhonetic));
}

}  // namespace
}  // namespace zq
