#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/platform/memory.h"
#include "graphics/image/picture_builders.h"
#include "pdf_support.h"

namespace zq::testing {
namespace {

std::vector<uint8_t> Head(const std::string& text) {
  std::vector<uint8_t> head(text.begin(), text.end());
  head.resize(1024, 0);
  return head;
}

TEST(PdfRecognition, SignatureAndVersion) {
  struct Case {
    std::string head;
    bool pdf;
  } cases[] = {
      {"%PDF-1.4\n", true},
      {std::string(20, 'x') + "%PDF-1.7\r\n", true},
      {"%PDF-x.y\n", false},
      {"%PDF-1.4", false},                  // no end before the end of the head
      {"%PDF-1.a\n... %PDF-1.4\n", false},  // judged by the first occurrence only
      {"junk", false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> head(c.head.begin(), c.head.end());
    EXPECT_EQ(_PDF_DOC::IsPDFMagic(head), c.pdf) << c.head;
  }
  // The magic in the last five bytes of the head has no version.
  std::vector<uint8_t> tail(1024, ' ');
  std::memcpy(tail.data() + 1019, "%PDF-", 5);
  EXPECT_FALSE(_PDF_DOC::IsPDFMagic(tail));
  const std::vector<uint8_t> v = Head("%PDF-1.4\n");
  EXPECT_DOUBLE_EQ(_PDF_DOC::PDFVersion(v, 0), 1.4);
}

TEST(PdfRecognition, PicturesAndXps) {
  EXPECT_TRUE(_PDF_DOC::IsImageMagic(Head("\x89PNG\r\n\x1a\n")));
  EXPECT_TRUE(_PDF_DOC::IsImageMagic(Head("\xFF\xD8\xFF")));
  EXPECT_TRUE(_PDF_DOC::IsImageMagic(Head(std::string("MM\0\x2A", 4))));
  EXPECT_TRUE(_PDF_DOC::IsImageMagic(Head(std::string("II\x2A\0", 4))));
  EXPECT_FALSE(_PDF_DOC::IsImageMagic(Head("GIF89a")));
  EXPECT_TRUE(_PDF_DOC::IsXps("/docs/A.XPS"));
  EXPECT_FALSE(_PDF_DOC::IsXps("/docs/a.xpsx"));
  EXPECT_TRUE(_PDF_DOC::IsXps("a.xps"));
  EXPECT_FALSE(_PDF_DOC::IsXps(".xps"));
  EXPECT_FALSE(_PDF_DOC::IsXps(nullptr));
  // The name's ending counts however deep its folder lies.
  EXPECT_TRUE(_PDF_DOC::IsXps(("/" + std::string(1100, 'd') + "/a.xps").c_str()));
}

// Sizes in document units (600 an inch) of the page as shown: turned by /Rotate, cut to the
// crop box, scaled by the user unit. Layout measures them without loading the pages; a page that
// drawing has loaded measures the same.
TEST(PdfReader, LaysOutEveryPageWithItsSize) {
  const std::vector<PdfTestPage> pages = {
      {612, 792, ""},
      {792, 612, ""},
      {72, 144, ""},
      {612, 792, BlackBox(0, 0, 36, 36), "/Rotate 90"},
      {612, 792, "", "/CropBox [36 72 396 288]"},
      {612, 792, "", "/Rotate 270 /CropBox [36 72 396 288]"},
      {144, 72, "", "/UserUnit 2"},
  };
  const int sizes[][2] = {{5100, 6600}, {6600, 5100}, {600, 1200}, {6600, 5100},
                          {3000, 1800}, {1800, 3000}, {2400, 1200}};
  int err = 0;
  OpenedPdf pdf = OpenPdf(BuildPdf(pages), &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(LoadAll(pdf.doc.get()), 0);
  EXPECT_EQ(pdf.doc->ReadingState(), _PDF_DOC::kDone);
  _VIEWER* viewer = pdf.doc->Viewer();
  ASSERT_EQ(viewer->PageCount(), 7);
  EXPECT_EQ(viewer->TotalPageFigure(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(viewer->GetPage(i + 1)->width, sizes[i][0]) << i;
    EXPECT_EQ(viewer->GetPage(i + 1)->height, sizes[i][1]) << i;
    // Drawn, the page is loaded into the cache, which then answers the size.
    const Picture drawn = DrawPage(pdf.doc.get(), i + 1, 10, 80, 80);
    EXPECT_EQ(drawn.status, 0) << i;
    int width = 0, height = 0;
    pdf.doc->Engine()->MeasurePage(i, &width, &height, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(width, sizes[i][0]) << i;
    EXPECT_EQ(height, sizes[i][1]) << i;
    // The box in the bottom-left corner of the turned page stands in the top-left corner.
    if (i == 3) {
      EXPECT_TRUE(drawn.IsDark(1, 1));
    }
  }
  EXPECT_EQ(pdf.doc->LoadingPercent(1), 100);
}

// The host hears of page 1 as soon as it is laid out: the slice that lays it out ends there,
// however many pages are left and however much of the slice's time remains. The next slices lay
// out the rest.
TEST(PdfReader, FirstPageIsReportedBeforeTheOthersAreMeasured) {
  int err = 0;
  OpenedPdf pdf = OpenPdf(BuildPdf(std::vector<PdfTestPage>(300, {612, 792, ""})), &err);
  ASSERT_EQ(err, 0);
  std::vector<int> reported;
  pdf.doc->SetCbPagecount(
      [](void* user, int count) { static_cast<std::vector<int>*>(user)->push_back(count); }, &reported);
  for (int slice = 0; slice < 100 && reported.empty(); ++slice) {
    DocumentLock::Turn turn(pdf.doc->DocLock());
    pdf.doc->IdleProgress(100, &err);
    ASSERT_EQ(err, 0);
  }
  EXPECT_EQ(reported, std::vector<int>{1});
  EXPECT_EQ(pdf.doc->Viewer()->PageCount(), 1);
  LoadAll(pdf.doc.get());
  EXPECT_EQ(pdf.doc->Viewer()->PageCount(), 300);
  EXPECT_EQ(reported.back(), 300);
}

// A loading turn of the viewer counts as having done nothing, and so costs no look at the slice
// clock, only while no layout, search or view drawing is under way.
TEST(PdfReader, ViewerTurnsAreIdleOnlyWithNothingUnderWay) {
  int err = 0;
  OpenedPdf pdf = OpenPdf(BuildPdf(std::vector<PdfTestPage>(300, {612, 792, TextAt(72, 700, "cat")})), &err);
  ASSERT_EQ(err, 0);
  int reported = 0;
  pdf.doc->SetCbPagecount([](void* user, int count) { *static_cast<int*>(user) = count; }, &reported);
  _VIEWER* viewer = pdf.doc->Viewer();
  EXPECT_TRUE(viewer->IsTurnIdle());  // layout has not started
  for (int slice = 0; slice < 100 && reported == 0; ++slice) {
    DocumentLock::Turn turn(pdf.doc->DocLock());
    pdf.doc->IdleProgress(100, &err);
    ASSERT_EQ(err, 0);
  }
  ASSERT_EQ(viewer->PageCount(), 1);
  EXPECT_FALSE(viewer->IsTurnIdle());  // 299 pages still to measure
  LoadAll(pdf.doc.get());
  ASSERT_EQ(viewer->PageCount(), 300);
  EXPECT_TRUE(viewer->IsTurnIdle());
  const uint16_t cat[] = {'c', 'a', 't'};
  viewer->EventFindBegin(cat, 3, 0, &err, 0);
  ASSERT_EQ(err, 0);
  EXPECT_FALSE(viewer->IsTurnIdle());  // the search walks the pages in later turns
}

TEST(PdfReader, BrokenFilesFailToOpenOrEndReadingWithAStatus) {
  int err = 0;
  OpenedPdf garbage = OpenPdf("%PDF-1.4\n" + std::string(300, '\x01'), &err);
  if (err == 0) {
    // The engine may repair a file into an empty one; then reading must still end.
    LoadAll(garbage.doc.get());
    EXPECT_TRUE(garbage.doc->IsReadingFinished());
  } else {
    EXPECT_EQ(err, ERR_CORRUPT);
  }
  // A page tree whose kid is no page: the count or the page fails, never an empty success.
  std::string tree = BuildPdf({{612, 792, ""}, {612, 792, ""}});
  const size_t at = tree.find("/Type /Page /Parent");
  ASSERT_NE(at, std::string::npos);
  tree.replace(at, 10, "/Type /Xyz");
  OpenedPdf broken = OpenPdf(tree, &err);
  ASSERT_EQ(err, 0);
  LoadAll(broken.doc.get());
  EXPECT_TRUE(broken.doc->IsReadingFinished());
}

// A page tree whose last kid is the tree itself: layout stops there with a status, and the pages laid
// out before it stay and are drawn.
TEST(PdfReader, APageThatCannotBeLoadedLeavesTheEarlierPagesViewable) {
  std::string tree = BuildPdf({{612, 792, BlackBox(0, 0, 612, 792)}, {612, 792, ""}, {612, 792, ""}});
  const size_t at = tree.find("8 0 R ]");
  ASSERT_NE(at, std::string::npos);
  tree.replace(at, 5, "2 0 R");
  int err = 0;
  OpenedPdf pdf = OpenPdf(tree, &err);
  ASSERT_EQ(err, 0);
  EXPECT_NE(LoadAll(pdf.doc.get()) & ~ERR_FLAG_MASK, 0);
  EXPECT_TRUE(pdf.doc->IsReadingFinished());
  _VIEWER* viewer = pdf.doc->Viewer();
  EXPECT_EQ(viewer->PageCount(), 2);
  const Picture drawn = DrawPage(pdf.doc.get(), 1, 10, 40, 40);
  EXPECT_EQ(drawn.status, 0);
  EXPECT_TRUE(drawn.IsDark(20, 20));
}

// A file cut short inside its last stream, as a download broken off: the engine repairs it by
// skipping each stream by its stated length, and a skip past the end reads nothing there rather
// than failing the repair, so the pages before the cut are drawn.
TEST(PdfReader, AFileCutShortInItsLastStreamShowsThePagesBefore) {
  std::string boxes;
  for (int i = 0; i < 200; ++i) boxes += "0 0 0 rg " + std::to_string(i % 150) + " 10 1 1 re f\n";
  const std::string whole = BuildPdf(
      {{200, 200, BlackBox(0, 100, 100, 100)}, {200, 200, BlackBox(100, 0, 100, 100)}, {200, 200, boxes}});
  const size_t last_stream = whole.find("stream\n", whole.find("9 0 obj"));
  ASSERT_NE(last_stream, std::string::npos);
  for (size_t into : {20u, 2000u}) {
    SCOPED_TRACE(into);
    int err = 0;
    OpenedPdf pdf = OpenPdf(whole.substr(0, last_stream + into), &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(LoadAll(pdf.doc.get()) & ~ERR_FLAG_MASK, 0);
    ASSERT_GE(pdf.doc->Viewer()->PageCount(), 2);
    Picture first = DrawPage(pdf.doc.get(), 1, 100, 200, 200);
    Picture second = DrawPage(pdf.doc.get(), 2, 100, 200, 200);
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(second.status, 0);
    EXPECT_TRUE(first.IsDark(10, 10));
    EXPECT_TRUE(second.IsDark(190, 190));
  }
}

// A memory file that counts the reads that bring bytes.
class CountingFile final : public _File {
 public:
  void Construct(std::string bytes, int* err) {
    bytes_ = std::move(bytes);
    *err = ERR_OK;
  }
  int32_t Read(uint8_t* buffer, int32_t count, int* err) override {
    *err = ERR_OK;
    const int n = std::clamp<int>(static_cast<int>(bytes_.size()) - position_, 0, count);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    reads += n > 0;
    return n;
  }
  int32_t Seek(int32_t offset, int, int* err) override {
    *err = ERR_OK;
    position_ = offset;
    return offset;
  }
  int32_t GetFileLength(int* err) override {
    *err = ERR_OK;
    ++lengths;
    return static_cast<int32_t>(bytes_.size());
  }
  int reads = 0;
  int lengths = 0;

 private:
  std::string bytes_;
  int position_ = 0;
};

// The engine seeks from object to object. The file is measured once, and a small one is read
// about once, however often the engine goes back; a big one drawn page by page in any order gives
// every page its own content.
TEST(PdfReader, ServesTheEngineFromTheBytesLastRead) {
  struct Case {
    int pages;
    int most_reads;  // for opening, laying out and drawing every page; 0 for no limit
  };
  for (const Case& c : {Case{3, 3}, Case{120, 0}}) {
    std::vector<PdfTestPage> pages;
    // Page i has its box i * 4 points from the left: a byte served from the wrong place moves it.
    for (int i = 0; i < c.pages; ++i)
      pages.push_back({400, 100, BlackBox(i % 90 * 4, 0, 4, 100) + "% " + std::string(i % 7 * 40, 'x')});
    const std::string bytes = BuildPdf(pages);
    ASSERT_EQ(bytes.size() > 16384, c.pages > 100);
    int err = 0;
    Ref<CountingFile> file = Make<CountingFile>(nullptr, &err, bytes);
    ASSERT_EQ(err, 0);
    Ref<_PDF_DOC> doc = _PDF_DOC::OpenFile(nullptr, file.get(), "pdf", &err);
    ASSERT_EQ(err, 0);
    // Measured once: the length the engine opened with is what the loading percentage counts.
    EXPECT_EQ(file->lengths, 1);
    EXPECT_EQ(doc->TotalBytes(), static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(LoadAll(doc.get()), 0);
    ASSERT_EQ(doc->Viewer()->PageCount(), c.pages);
    // From the last page back to the first, then every seventh again.
    std::vector<int> order;
    for (int i = c.pages - 1; i >= 0; --i) order.push_back(i);
    for (int i = 0; i < c.pages; i += 7) order.push_back(i);
    for (int i : order) {
      const Picture drawn = DrawPage(doc.get(), i + 1, 100, 400, 100);
      ASSERT_EQ(drawn.status, 0) << i;
      const int x = i % 90 * 4;
      EXPECT_TRUE(drawn.IsDark(x + 2, 50)) << i;
      EXPECT_TRUE(drawn.IsWhite(x == 0 ? 8 : x - 3, 50)) << i;
    }
    if (c.most_reads) {
      EXPECT_LE(file->reads, c.most_reads);
    }
  }
}

TEST(PdfReader, DrawsThePageInBands) {
  int err = 0;
  // A black box over the top-left quarter of a 200 x 200 point page.
  OpenedPdf pdf = OpenPdf(BuildPdf({{200, 200, BlackBox(0, 100, 100, 100)}}), &err);
  ASSERT_EQ(err, 0);
  LoadAll(pdf.doc.get());
  Picture picture = DrawPage(pdf.doc.get(), 1, 100, 200, 200);
  ASSERT_EQ(picture.status, 0);
  EXPECT_TRUE(picture.IsDark(10, 10));
  EXPECT_TRUE(picture.IsDark(90, 90));
  EXPECT_TRUE(picture.IsWhite(150, 150));
  EXPECT_TRUE(picture.IsWhite(150, 10));
  EXPECT_TRUE(picture.IsWhite(10, 150));
  // An offset buffer shows the page shifted.
  Picture shifted = DrawPage(pdf.doc.get(), 1, 100, 100, 100, 50, 50);
  ASSERT_EQ(shifted.status, 0);
  EXPECT_TRUE(shifted.IsDark(10, 10));
  EXPECT_TRUE(shifted.IsWhite(80, 80));
  // A page drawn bigger than 5 MB goes in several bands, in order.
  Picture big = DrawPage(pdf.doc.get(), 1, 800, 1600, 1600);
  ASSERT_EQ(big.status, 0);
  EXPECT_TRUE(big.IsDark(10, 10));
  EXPECT_TRUE(big.IsDark(790, 790));
  EXPECT_TRUE(big.IsWhite(810, 810));
  EXPECT_TRUE(big.IsWhite(1590, 10));
  EXPECT_TRUE(big.IsWhite(10, 1590));
  // So does one with a picture, which bands cannot draw whole.
  OpenedPdf pictured =
      OpenPdf(BuildPdf({{200, 200, BlackBox(0, 100, 100, 100) + InlinePicture(190, 0)}}), &err);
  ASSERT_EQ(err, 0);
  LoadAll(pictured.doc.get());
  Picture banded = DrawPage(pictured.doc.get(), 1, 800, 1600, 1600);
  ASSERT_EQ(banded.status, 0);
  EXPECT_TRUE(banded.IsDark(10, 10));
  EXPECT_TRUE(banded.IsDark(790, 790));
  EXPECT_TRUE(banded.IsWhite(810, 810));
  EXPECT_TRUE(banded.IsWhite(1590, 10));
  EXPECT_FALSE(banded.IsWhite(1590, 1590));  // the gray picture in the last band
  // A missing page fails.
  EXPECT_NE(DrawPage(pdf.doc.get(), 2, 100, 10, 10).status, 0);
}

// A device just over 5 MB is drawn in two bands of 656 and 655 rows, each the page's box that a
// device of the band's own size shows. Drawn in one band instead, a page's anti-aliased strokes
// come out a level apart, and its pictures are scaled for another box.
TEST(PdfReader, TwoBandsAreThePageDrawnBandByBand) {
  // A 4 x 4 picture of sixteen greys over the whole page, so that the band edge crosses it.
  std::string greys;
  for (int i = 0; i < 16; ++i) greys += static_cast<char>(0x18 + i * 13);
  const std::string picture = "q 200 0 0 264 0 0 cm BI /W 4 /H 4 /CS /G /BPC 8 ID " + greys + " EI Q\n";
  const std::string lines = "2 w 0 0 m 200 264 l S 0 264 m 200 0 l S\n" + TextAt(20, 131, "Band edge");
  struct Case {
    const char* what;
    std::string content;
  } cases[] = {{"paths and text", lines}, {"a picture", picture}};
  for (const Case& c : cases) {
    int err = 0;
    OpenedPdf pdf = OpenPdf(BuildPdf({{200, 264, c.content}}), &err);
    ASSERT_EQ(err, 0) << c.what;
    LoadAll(pdf.doc.get());
    const Picture whole = DrawPage(pdf.doc.get(), 1, 500, 1000, 1311);
    const Picture top = DrawPage(pdf.doc.get(), 1, 500, 1000, 656);
    const Picture bottom = DrawPage(pdf.doc.get(), 1, 500, 1000, 655, 0, 656);
    ASSERT_EQ(whole.status | top.status | bottom.status, 0) << c.what;
    const size_t cut = top.pixels.size();
    EXPECT_TRUE(std::equal(top.pixels.begin(), top.pixels.end(), whole.pixels.begin())) << c.what;
    EXPECT_TRUE(std::equal(bottom.pixels.begin(), bottom.pixels.end(), whole.pixels.begin() + cut)) << c.what;
  }
}

// One text object whose lines run down the whole page, so that every band gets it, and a row of
// glyphs that steps down across the band edge by a quarter of a pixel. Each band gives the draw
// device only the glyphs that reach it, and draws the same pixels as the page drawn whole: the
// glyphs the band edge crosses or nearly touches are drawn by both bands, upright or turned.
TEST(PdfReader, ABandFillsOnlyTheGlyphsThatReachIt) {
  constexpr int kLines = 26;
  constexpr int kLineGlyphs = 11;
  constexpr int kSteps = 60;
  std::string lines;
  for (int i = 0; i < kLines; ++i) lines += "(Bandedge" + std::to_string(100 + i) + ") Tj T*\n";
  std::string steps = "BT /F1 9 Tf 100 140 Td (x) Tj\n";
  for (int i = 1; i < kSteps; ++i) steps += "1.5 -0.25 Td (x) Tj\n";
  steps += "ET\n";
  constexpr int kGlyphs = kLines * kLineGlyphs + kSteps;
  struct Case {
    const char* what;
    std::string matrix;  // of the lines, in points from the bottom-left corner
  } cases[] = {{"upright", "1 0 0 1 10 250"}, {"turned", "0.966 0.259 -0.259 0.966 12 236"}};
  for (const Case& c : cases) {
    const std::string content = "BT /F1 9 Tf 9 TL " + c.matrix + " Tm\n" + lines + "ET\n" + steps;
    int err = 0;
    OpenedPdf pdf = OpenPdf(BuildPdf({{200, 264, content}}), &err);
    ASSERT_EQ(err, 0) << c.what;
    LoadAll(pdf.doc.get());
    _pdfInternal* engine = pdf.doc->Engine();
    auto filled = [&](auto draw) {
      const int64_t before = engine->GlyphsDrawnForTesting();
      const Picture picture = draw();
      EXPECT_EQ(picture.status, 0) << c.what;
      return std::pair{picture, engine->GlyphsDrawnForTesting() - before};
    };
    // Small enough for one band, which has every glyph.
    EXPECT_EQ(filled([&] { return DrawPage(pdf.doc.get(), 1, 100, 200, 264); }).second, kGlyphs) << c.what;
    // The page's halves, each one band with its edge across the page, against its left and right
    // columns, each one band with no edge across.
    const auto [top, by_top] = filled([&] { return DrawPage(pdf.doc.get(), 1, 500, 1000, 656); });
    const auto [bottom, by_bottom] =
        filled([&] { return DrawPage(pdf.doc.get(), 1, 500, 1000, 655, 0, 656); });
    const Picture columns[] = {DrawPage(pdf.doc.get(), 1, 500, 500, 1311),
                               DrawPage(pdf.doc.get(), 1, 500, 500, 1311, 500)};
    int differing_rows = 0;
    for (int y = 0; y < 1311; ++y) {
      const Picture& half = y < 656 ? top : bottom;
      for (int side = 0; side < 2; ++side) {
        const uint8_t* in_half = half.At(side * 500, y < 656 ? y : y - 656);
        differing_rows += !std::equal(in_half, in_half + 500 * 4, columns[side].At(0, y));
      }
    }
    EXPECT_EQ(differing_rows, 0) << c.what;
    // Each half has about half the lines; the steps and the lines near the edge go to both.
    for (int64_t half : {by_top, by_bottom}) {
      EXPECT_GT(half, kLines / 3 * kLineGlyphs) << c.what;
      EXPECT_LT(half, kLines * 2 / 3 * kLineGlyphs + kSteps) << c.what;
    }
    EXPECT_LE(by_top + by_bottom, kGlyphs + 4 * kLineGlyphs + kSteps) << c.what;
  }
}

// A tiling pattern over the whole page whose cell holds text, and inside it a smaller pattern
// before the text. The draw device draws one cell where the pattern's origin puts it, which may
// lie in the other band, and repeats it over the band: the cell's glyphs belong to every band, so
// a band drawing that cell must not drop them as lying outside it. Each band of the page is then
// the page drawn as one band.
TEST(PdfReader, TextInATilingPatternReachesEveryBand) {
  auto pattern = [](const std::string& entries, const std::string& content) {
    return "<< /Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 " + entries + " /Length " +
           std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
  };
  const std::string fill = "/Pattern cs /P1 scn 0 0 200 264 re f\n";
  const std::string inner = pattern("/BBox [0 0 4 4] /XStep 4 /YStep 4", "0 0 0.6 rg 0 0 2 2 re f");
  const std::string group =
      "<< /Type /XObject /Subtype /Form /BBox [0 0 200 264] /Group << /S /Transparency >> "
      "/Resources << /Pattern << /P1 6 0 R >> >> /Length " +
      std::to_string(fill.size()) + " >>\nstream\n" + fill + "\nendstream";
  struct Case {
    const char* what;
    int cell_y;       // where the pattern puts its first cell, in points from the page's foot
    bool in_a_group;  // the pattern filled inside a transparency group
  } cases[] = {{"the cell at the page's foot", 0, false}, {"the cell at its head, in a group", 224, true}};
  for (const Case& c : cases) {
    const std::string outer =
        pattern("/BBox [0 0 60 40] /XStep 60 /YStep 40 /Matrix [1 0 0 1 0 " + std::to_string(c.cell_y) +
                    "] /Resources << /Font << /F1 3 0 R >> /Pattern << /P2 7 0 R >> >>",
                "/Pattern cs /P2 scn 2 2 56 8 re f 0 0 0 rg BT /F1 12 Tf 4 16 Td (Tile) Tj ET");
    const std::string bytes =
        c.in_a_group
            ? BuildPdf({{200, 264, "/G1 Do\n", "", "/XObject << /G1 8 0 R >>"}}, kHelvetica,
                       {outer, inner, group})
            : BuildPdf({{200, 264, fill, "", "/Pattern << /P1 6 0 R >>"}}, kHelvetica, {outer, inner});
    // Each drawing on an opening of its own, so that none finds a cell another one kept.
    std::vector<OpenedPdf> openings;
    auto draw = [&](int width, int height, int y) {
      int err = 0;
      openings.push_back(OpenPdf(bytes, &err));
      if (err) {
        Picture failed;
        failed.status = err;
        return failed;
      }
      LoadAll(openings.back().doc.get());
      return DrawPage(openings.back().doc.get(), 1, 500, width, height, 0, y);
    };
    // The two bands of 656 and 655 rows, against the page's left column drawn as one band.
    const Picture halves[] = {draw(1000, 656, 0), draw(1000, 655, 656)};
    const Picture column = draw(500, 1311, 0);
    ASSERT_EQ(halves[0].status | halves[1].status | column.status, 0) << c.what;
    int differing_rows = 0;
    int inked_rows[2] = {0, 0};  // in the column's top and bottom half
    for (int y = 0; y < 1311; ++y) {
      const int half = y < 656 ? 0 : 1;
      const uint8_t* row = halves[half].At(0, y - half * 656);
      differing_rows += !std::equal(row, row + 500 * 4, column.At(0, y));
      bool inked = false;
      for (int x = 0; x < 500 && !inked; ++x) inked = column.IsDark(x, y);
      inked_rows[half] += inked;
    }
    EXPECT_EQ(differing_rows, 0) << c.what;
    EXPECT_GT(inked_rows[0], 50) << c.what;
    EXPECT_GT(inked_rows[1], 50) << c.what;
  }
}

// A page that is one picture, drawn in two bands. A picture whose decoder starts from the top
// (JPEG, fax, or a stream filter such as deflate) of at most 8 MiB decoded is decoded whole by the
// first band and kept for the second, where the second band's part would cost a decoding of every
// row above it as well; each band's part decoded on its own comes out scaled for that part, so
// the stripes' edges drift from where the page puts them by up to a third of a pixel and jump at
// the band edge. A bigger picture is decoded band by band, and so is a filtered one in a colour
// space converted through a function, which drawn whole would be converted at the drawn size.
TEST(PdfReader, APictureOverTwoBandsIsDecodedOnceAndDrawnWhereThePagePutsIt) {
  // A spot colour shown through a function, from white at 0 to black at 1.
  static constexpr char kSpot[] =
      "[/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0 0 0] /N 1 >>]";
  enum Kind { kJpeg, kDeflate, kDeflateSpot, kFax };
  struct Case {
    const char* what;
    Kind kind;
    int width, height;
    bool whole;
    double edge_error = 0.15;  // pixels; a one-bit picture is sampled, so its edges fall on whole rows
  };
  const Case cases[] = {
      {"JPEG", kJpeg, 1400, 1800, true},
      {"big JPEG", kJpeg, 1500, 1900, false},
      {"deflate", kDeflate, 1400, 1800, true},
      {"big deflate", kDeflate, 1500, 1900, false},
      {"deflate in a spot colour", kDeflateSpot, 1400, 1800, false},
      {"fax", kFax, 64, 1800, true, 0.5},
  };
  for (const Case& c : cases) {
    const int components = c.kind == kDeflateSpot || c.kind == kFax ? 1 : 3;
    const uint64_t decoded = uint64_t{static_cast<uint32_t>(components)} * c.width * c.height;
    // Black and white stripes of 100 rows, black first.
    std::vector<uint8_t> samples(decoded);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = i / components / c.width / 100 % 2 ? 255 : 0;
    std::string picture;
    if (c.kind == kJpeg) {
      const zq::test::Bytes jpeg = zq::test::MakeJpeg(c.width, c.height, samples);
      picture = JpegObject(c.width, c.height, std::string(jpeg.begin(), jpeg.end()));
    } else if (c.kind == kFax) {
      picture = FaxPicture(c.height, [](int row) { return row / 100 % 2 == 0; });
    } else {
      picture = DeflatedPicture(c.width, c.height, c.kind == kDeflate ? "/DeviceRGB" : kSpot, samples);
    }
    int err = 0;
    OpenedPdf pdf =
        OpenPdf(BuildPdf({{200, 264, "q 200 0 0 264 0 0 cm /P Do Q\n", "", "/XObject << /P 6 0 R >>"}},
                         kHelvetica, {picture}),
                &err);
    ASSERT_EQ(err, 0) << c.what;
    LoadAll(pdf.doc.get());
    // What each band alone leaves decoded.
    uint64_t held = ext_bytes_in_use();
    ASSERT_EQ(DrawPage(pdf.doc.get(), 1, 500, 1000, 656).status, 0) << c.what;
    const uint64_t by_top = ext_bytes_in_use() - held;
    held = ext_bytes_in_use();
    ASSERT_EQ(DrawPage(pdf.doc.get(), 1, 500, 1000, 655, 0, 656).status, 0) << c.what;
    const uint64_t by_bottom = ext_bytes_in_use() - held;
    if (!c.whole) {
      EXPECT_LT(by_top, decoded * 3 / 4) << c.what;  // about the top band's half
      continue;
    }
    EXPECT_GE(by_top, decoded) << c.what;
    EXPECT_LT(by_bottom, decoded / 8) << c.what;

    // The page is 1320 rows high at this zoom; the edge below picture row r stands at r x 1320 / height.
    const Picture page = DrawPage(pdf.doc.get(), 1, 500, 1000, 1311);
    ASSERT_EQ(page.status, 0) << c.what;
    std::vector<double> edges;
    for (int y = 1; y < page.height; ++y) {
      const double above = page.At(500, y - 1)[0], below = page.At(500, y)[0];
      if ((above - 127.5) * (below - 127.5) < 0) edges.push_back(y - 0.5 + (127.5 - above) / (below - above));
    }
    ASSERT_EQ(edges.size(), 17u) << c.what;
    for (size_t i = 0; i < edges.size(); ++i)
      EXPECT_NEAR(edges[i], 100.0 * (i + 1) * 1320 / c.height, c.edge_error) << c.what << " " << i;
  }
}

TEST(PdfReader, PortraitDrawingTurnsThePageAndKeepsBandsInOrder) {
  int err = 0;
  // Black over the left half of a wide page; turned, the page's right edge is at the top.
  OpenedPdf pdf = OpenPdf(BuildPdf({{400, 200, BlackBox(0, 0, 200, 200)}}), &err);
  ASSERT_EQ(err, 0);
  LoadAll(pdf.doc.get());
  for (double zoom : {100.0, 700.0}) {  // 700: several bands
    const int w = static_cast<int>(200 * zoom / 100), h = static_cast<int>(400 * zoom / 100);
    Picture turned = DrawPage(pdf.doc.get(), 1, zoom, w, h, 0, 0, true);
    ASSERT_EQ(turned.status, 0);
    EXPECT_TRUE(turned.IsWhite(w / 2, h / 10)) << zoom;
    EXPECT_TRUE(turned.IsWhite(w / 2, h / 2 - h / 20)) << zoom;
    EXPECT_TRUE(turned.IsDark(w / 2, h / 2 + h / 20)) << zoom;
    EXPECT_TRUE(turned.IsDark(w / 2, h - 2)) << zoom;
  }
}

TEST(PdfReader, PixelFormatsKeepTheirByteOrder) {
  int err = 0;
  OpenedPdf pdf = OpenPdf(BuildPdf({{100, 100, "1 0 0 rg 0 0 100 100 re f\n"}}), &err);
  ASSERT_EQ(err, 0);
  LoadAll(pdf.doc.get());
  // Four-byte formats the engine writes in place, and one that goes through the device's copy.
  struct Case {
    int type;
    int red_byte;
  } cases[] = {{COLOR_RGBA32, 0}, {COLOR_BGRA32, 2}, {COLOR_BGRO32, 2}};
  for (const Case& c : cases) {
    Picture picture = DrawPage(pdf.doc.get(), 1, 100, 50, 50, 0, 0, false, c.type);
    ASSERT_EQ(picture.status, 0) << c.type;
    const uint8_t* p = picture.At(25, 25);
    for (int b = 0; b < 4; ++b) {
      const bool alpha = b == 3;  // or the object byte of the background
      if (alpha || b == c.red_byte)
        EXPECT_EQ(p[b], 255) << c.type << " byte " << b;
      else
        EXPECT_EQ(p[b], 0) << c.type << " byte " << b;
    }
  }
  // Three-byte formats, in place too: the whole row and nothing past it.
  for (const Case& c : {Case{COLOR_RGB24, 0}, Case{COLOR_BGR24, 2}}) {
    Picture picture = DrawPage(pdf.doc.get(), 1, 100, 50, 50, 0, 0, false, c.type);
    ASSERT_EQ(picture.status, 0) << c.type;
    for (int y : {0, 25, 49}) {
      const uint8_t* row = &picture.pixels[static_cast<size_t>(y) * 50 * 4];
      for (int x : {0, 25, 49})
        for (int b = 0; b < 3; ++b)
          EXPECT_EQ(row[x * 3 + b], b == c.red_byte ? 255 : 0) << c.type << " " << x;
      EXPECT_EQ(row[50 * 3], 0x55) << c.type;  // the row's stride is the caller's
    }
  }
}

TEST(PdfReader, BandLayout) {
  int count = 0, rows = 0;
  _Divide_Drawer::BandLayout(1000, 1310, &count, &rows);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(rows, 1310);
  _Divide_Drawer::BandLayout(1000, 1311, &count, &rows);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(rows, 656);
}

TEST(PdfReader, EmptyDocumentReadsToTheEnd) {
  int err = 0;
  OpenedPdf pdf = OpenPdf(BuildPdf({}), &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(LoadAll(pdf.doc.get()) & ~ERR_FLAG_MASK, 0);
  EXPECT_TRUE(pdf.doc->IsReadingFinished());
  EXPECT_EQ(pdf.doc->Viewer()->PageCount(), 0);
}

}  // namespace
}  // namespace zq::testing
