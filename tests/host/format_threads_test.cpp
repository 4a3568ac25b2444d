// Pages of every format drawn by eight threads at once: while the document still loads every
// drawing of a page that exists succeeds, and once loading has ended each picture is, pixel for
// pixel, the page drawn by one thread alone.
#include <atomic>
#include <thread>

#include "graphics/image/picture_builders.h"
#include "samples.h"

namespace zq::test {
namespace {

constexpr int kThreads = 8;

/// Runs `draw(thread, round)` on eight threads at once.
template <class Draw>
void OnEightThreads(int rounds, Draw draw) {
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < rounds; ++round) draw(t, round);
    });
  for (std::thread& thread : threads) thread.join();
}

TEST(FormatThreads, EightThreadsDrawEachFormatAsOneThreadDoes) {
  for (const Sample& sample : kSamples) {
    SCOPED_TRACE(sample.name);
    OpenDocument doc(sample.build(12));
    ASSERT_EQ(doc.status(), 0);
    ASSERT_TRUE(WaitFor([&] { return _PageCount(doc.viewer()) >= 1 || doc.Finished(); }));

    // While loading goes on: any page counted so far draws.
    std::atomic<int> failures{0};
    OnEightThreads(4, [&](int t, int round) {
      const int count = _PageCount(doc.viewer());
      if (count < 1) return;
      const int page = 1 + (t + round * kThreads) % count;
      if (doc.Draw(page).status) ++failures;
    });
    EXPECT_EQ(failures.load(), 0);

    ASSERT_TRUE(doc.WaitLoaded());
    ASSERT_EQ(doc.LoadStatus(), 0);
    const int count = _PageCount(doc.viewer());
    ASSERT_GE(count, 2);
    std::vector<Picture> alone;
    for (int page = 1; page <= count; ++page) {
      alone.push_back(doc.Draw(page));
      ASSERT_EQ(alone.back().status, 0) << page;
    }

    std::atomic<int> mismatches{0};
    OnEightThreads(3, [&](int t, int round) {
      const int page = 1 + (t * 3 + round) % count;
      const Picture picture = doc.Draw(page);
      if (picture.status || picture.pixels != alone[page - 1].pixels) ++mismatches;
    });
    EXPECT_EQ(mismatches.load(), 0);
  }
}

// Documents whose finished pages share what their drawings read: a .doc with a header on every
// page, one with an inline picture on every page, a deck whose master shape stands on every
// slide, and the built samples of the other formats.
Bytes DocWithHeaders(int pages) {
  zq::testing::DocBuilder doc;
  int length = 0;
  for (int p = 1; p <= pages; ++p)
    for (int l = 0; l < kLinesPerPage; ++l) {
      const std::u16string text = Wide(SampleLine(p, l)) + u"\r";
      doc.Para(text);
      length += static_cast<int>(text.size());
    }
  doc.Section(length);
  doc.Headers({u"", u"Odd head\r", u"", u"Odd foot\r", u"", u""});
  return doc.Build();
}

/// A picture record of the "Data" stream: a WordArt shape filled with the picture its host gives
/// it, then the blip store entry with a decodable 4 x 4 PNG of `colour` (red, green, blue).
Bytes InlineWordArtPicture(uint32_t colour) {
  using zq::testing_support::OfficeArtBuilder;
  Bytes out(68, 0);
  auto put16 = [&](size_t at, int v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  put16(4, 68);     // header size
  put16(6, 0x64);   // a picture of the Data stream
  put16(28, 1440);  // one inch square, at full scale
  put16(30, 1440);
  put16(32, 1000);
  put16(34, 1000);
  OfficeArtBuilder art;
  art.Begin(0xF004).Shape(136, 1025, 0xA00);
  art.Properties({{0x0104, 1}, {0x0180, 3}, {0x4186, 1}, {0x01BF, 0x00100010}, {0x01FF, 0x00080000}}).End();
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 16; ++i)
    rgba.insert(rgba.end(), {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour), 0xFF});
  Bytes body(17, 0);
  const Bytes png = test::MakePng(4, 4, rgba);
  body.insert(body.end(), png.begin(), png.end());
  const Bytes blip = OfficeArtBuilder::Blip(0x6E0, body);
  Bytes fbse(36, 0);
  fbse[0] = fbse[1] = 6;
  for (int i = 0; i < 4; ++i) fbse[20 + i] = static_cast<uint8_t>(blip.size() >> (8 * i));
  fbse.insert(fbse.end(), blip.begin(), blip.end());
  art.Atom(0xF007, 6, fbse, 2);
  out.insert(out.end(), art.Bytes().begin(), art.Bytes().end());
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(out.size() >> (8 * i));
  return out;
}

/// A .doc whose pages each begin with an inline WordArt picture: the first drawing of its page
/// hands the decoded picture to the shape.
Bytes DocWithInlinePictures(int pages) {
  using zq::testing::Sprm32;
  using zq::testing::Sprm8;
  constexpr uint16_t kSprmCFSpec = 0x0855, kSprmCPicLocation = 0x6A03;
  zq::testing::DocBuilder doc;
  Bytes data(8, 0);
  int cp = 0;
  for (int p = 1; p <= pages; ++p) {
    const std::u16string first = u"\x01 picture\r";
    doc.Para(first).Chars(
        cp, 1,
        zq::testing::Concat(
            {Sprm8(kSprmCFSpec, 1), Sprm32(kSprmCPicLocation, static_cast<uint32_t>(data.size()))}));
    cp += static_cast<int>(first.size());
    const Bytes picture = InlineWordArtPicture(p % 2 ? 0xFF0000 : 0x0000FF);
    data.insert(data.end(), picture.begin(), picture.end());
    for (int l = 1; l < kLinesPerPage; ++l) {
      const std::u16string text = Wide(SampleLine(p, l)) + u"\r";
      doc.Para(text);
      cp += static_cast<int>(text.size());
    }
  }
  doc.DataStream(data);
  return doc.Build();
}

/// A slide drawing of one rectangle filled with `colour` (0xBBGGRR), in master units.
Bytes RectangleDrawing(int16_t left, int16_t top, int16_t right, int16_t bottom, int colour) {
  using zq::testing_support::OfficeArtBuilder;
  OfficeArtBuilder b;
  b.Begin(0xF002).Atom(0xF008, 0, OfficeArtBuilder::Ints({2, 1026}));
  b.Begin(0xF003).Begin(0xF004).GroupBox(0, 0, 0, 0).Shape(0, 1024, 0x5).End();
  b.Begin(0xF004).Shape(1, 1025, 0xA00);
  b.Properties({{0x0181, colour}, {0x01BF, 0x00100010}, {0x01FF, 0x00080000}});
  Bytes anchor;
  for (int16_t v : {top, left, right, bottom}) {
    anchor.push_back(static_cast<uint8_t>(v));
    anchor.push_back(static_cast<uint8_t>(v >> 8));
  }
  b.Atom(0xF010, 0, anchor);
  b.End().End().End();
  return b.Bytes();
}

Bytes DeckWithMasterShape(int pages) {
  zq::testing_support::PptBuilder deck;
  deck.SlideSize(5760, 4320);  // ten inches by seven and a half
  const int master = deck.AddMaster(RectangleDrawing(0, 0, 2880, 4320, 0xFF0000));
  for (int p = 1; p <= pages; ++p) {
    const int16_t at = static_cast<int16_t>(400 * p);
    deck.AddSlide(master, RectangleDrawing(at, 960, static_cast<int16_t>(at + 800), 1920, 0x0000FF));
  }
  return deck.Build();
}

// Once loading has ended, the pages of each format are drawn by eight threads at once before any
// thread draws one alone (so that what a first drawing hands over is handed over by several at
// once), and each picture is the page drawn alone afterwards. The thread sanitizer watches it.
TEST(FormatThreads, FinishedPagesDrawnFirstByEightThreadsAreThePagesDrawnAlone) {
  struct Case {
    const char* name;
    Bytes (*build)(int pages);
    bool coloured;  // pictures or shapes in colour stand on page 1
  };
  const Case samples[] = {
      {"doc", &DocWithHeaders, false}, {"doc pictures", &DocWithInlinePictures, true},
      {"docx", &DocxSample, false},    {"ppt", &DeckWithMasterShape, true},
      {"pptx", &PptxSample, false},    {"hwp", &HwpSample, false},
      {"pdf", &PdfSample, false},
  };

  constexpr int kZoom = 50;
  for (const Case& sample : samples) {
    SCOPED_TRACE(sample.name);
    OpenDocument doc(sample.build(6));
    ASSERT_EQ(doc.status(), 0);
    ASSERT_TRUE(doc.WaitLoaded());
    ASSERT_EQ(doc.LoadStatus(), 0);
    const int count = _PageCount(doc.viewer());
    ASSERT_GE(count, 4);
    std::vector<std::vector<Picture>> drawn(kThreads);
    std::atomic<int> failures{0};
    OnEightThreads(count, [&](int t, int round) {
      const int page = 1 + (t + round) % count;
      int w = 0, h = 0, err = -1;
      _PageImageSize(doc.viewer(), page, kZoom, &w, &h, &err);
      if (err || _IsPortrait(doc.viewer(), page) < 0) ++failures;
      drawn[t].push_back(doc.Draw(page, kZoom));
    });
    EXPECT_EQ(failures.load(), 0);
    std::vector<Picture> alone;
    for (int page = 1; page <= count; ++page) {
      alone.push_back(doc.Draw(page, kZoom));
      ASSERT_EQ(alone.back().status, 0) << page;
    }
    EXPECT_EQ(ColouredPixels(alone[0]) > 0, sample.coloured);
    ASSERT_NE(alone[0].pixels, alone[1].pixels)
        << "the pages must differ for the comparison to mean anything";
    int mismatches = 0;
    for (int t = 0; t < kThreads; ++t)
      for (int round = 0; round < count; ++round) {
        const Picture& picture = drawn[t][round];
        mismatches += picture.status != 0 || picture.pixels != alone[(t + round) % count].pixels;
      }
    EXPECT_EQ(mismatches, 0);
  }
}

}  // namespace
}  // namespace zq::test
