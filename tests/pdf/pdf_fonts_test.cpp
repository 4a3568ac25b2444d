#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/platform/memory.h"
#include "graphics/font/font_files.h"
#include "pdf/bridge/engine_fonts.h"
#include "pdf/fonts/host_fonts.h"
#include "pdf_support.h"

namespace zq {
namespace {

bool Exists(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// The system's DejaVu and Nanum fonts stand in for a host's font files.
TEST(HostFonts, RegistersFacesByNameAndEncoding) {
  const std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
  const std::string hangul = "/usr/share/fonts/truetype/nanum/NanumGothicCodingBold.ttf";
  if (!Exists(sans) || !Exists(bold)) GTEST_SKIP() << "no DejaVu fonts";
  extReleaseGlobalFonts();
  // A bracketed part is ignored, a repeated path and an empty one are skipped, a missing file too.
  extInitGlobalFonts((sans + "[x];;" + bold + ";/no/such.ttf;" + sans).c_str());
  EXPECT_STREQ(queryFontPathFromfamily("DejaVu Sans Book"), sans.c_str());  // its style is "Book"
  EXPECT_STREQ(queryFontPathFromfamily("DejaVu Sans Condensed,Bold"), bold.c_str());
  EXPECT_EQ(queryFontPathFromfamily("DejaVu"), nullptr);
  EXPECT_EQ(queryFontPathFromfamily(std::string(121, 'a').c_str()), nullptr);
  EXPECT_EQ(queryFromEncoding(FontTag('u', 'n', 'i', 'c')), nullptr);
  EXPECT_EQ(queryFromEncoding(kEncodingSjis), nullptr);
  if (Exists(hangul)) {
    // Without a Shift-JIS face, the Korean fallback answers.
    extInitGlobalFonts(hangul.c_str());
    EXPECT_STREQ(queryFromEncoding(kEncodingSjis), hangul.c_str());
    EXPECT_STREQ(queryFromEncoding(kEncodingWansung), hangul.c_str());
  }
  extReleaseGlobalFonts();
  EXPECT_EQ(queryFontPathFromfamily("DejaVu Sans Book"), nullptr);

  // A path that merely begins a registered one is a file of its own.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zq-host-fonts-test";
  std::filesystem::create_directories(dir);
  const std::string longer = (dir / "face.ttfx").string(), shorter = (dir / "face.ttf").string();
  std::filesystem::copy_file(bold, longer, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(sans, shorter, std::filesystem::copy_options::overwrite_existing);
  extInitGlobalFonts((longer + ";" + shorter).c_str());
  EXPECT_STREQ(queryFontPathFromfamily("DejaVu Sans Condensed,Bold"), longer.c_str());
  EXPECT_STREQ(queryFontPathFromfamily("DejaVu Sans Book"), shorter.c_str());
  extReleaseGlobalFonts();
  std::filesystem::remove_all(dir);
}

/// A font collection of the TrueType files `faces`, in that order.
std::string Collection(const std::vector<std::string>& faces) {
  auto put32 = [](std::string* s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*s)[at + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  auto get = [](const std::string& s, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
  };
  std::string out = "ttcf" + std::string(8 + 4 * faces.size(), '\0');
  put32(&out, 4, 0x00010000);
  put32(&out, 8, static_cast<uint32_t>(faces.size()));
  for (size_t i = 0; i < faces.size(); ++i) {
    std::ifstream in(faces[i], std::ios::binary);
    std::string face((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out.resize((out.size() + 3) / 4 * 4, '\0');
    const auto base = static_cast<uint32_t>(out.size());
    put32(&out, 12 + 4 * i, base);
    // Table offsets count from the start of the file, which is now the collection's.
    for (uint32_t t = 0, tables = get(face, 4, 2); t < tables; ++t)
      put32(&face, 12 + 16 * t + 8, get(face, 12 + 16 * t + 8, 4) + base);
    out += face;
  }
  return out;
}

// Every face of a collection is registered, each with its index in the file.
TEST(HostFonts, RegistersEveryFaceOfACollection) {
  const std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const std::string serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
  const std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  if (!Exists(sans) || !Exists(serif) || !Exists(bold)) GTEST_SKIP() << "no DejaVu fonts";
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zq-font-collection-test";
  std::filesystem::create_directories(dir);
  const std::string both = (dir / "both.ttc").string();
  std::ofstream(both, std::ios::binary) << Collection({serif, bold});
  extReleaseGlobalFonts();
  extInitGlobalFonts((sans + ";" + both + "[x];" + sans).c_str());
  const struct {
    const char* name;
    const std::string& file;
    int index;
  } cases[] = {{"DejaVu Sans Book", sans, 0}, {"DejaVu Serif Book", both, 0}, {"DejaVu Sans,Bold", both, 1}};
  for (const auto& c : cases) {
    int index = -1;
    EXPECT_STREQ(queryFontFaceFromFamily(c.name, &index), c.file.c_str()) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
  }
  extReleaseGlobalFonts();
  std::filesystem::remove_all(dir);
}

/// A CID font of an Adobe character collection that the file does not embed, with two-byte
/// Unicode codes (`cmap`).
std::string CjkFont(const std::string& name, const std::string& ordering, const std::string& cmap) {
  return "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /" + cmap +
         " /DescendantFonts [<< /Type /Font /Subtype /CIDFontType0 /BaseFont /" + name +
         " /CIDSystemInfo << /Registry (Adobe) /Ordering (" + ordering + ") /Supplement 0 >>" +
         " /FontDescriptor << /Type /FontDescriptor /FontName /" + name +
         " /Flags 4 /FontBBox [0 -120 1000 880] /ItalicAngle 0 /Ascent 880 /Descent -120" +
         " /CapHeight 700 /StemV 80 >> /DW 1000 >>] >>";
}

/// The page of one line of `codes` (hex) in `font`, drawn at 72 dpi.
testing::Picture DrawLine(const std::string& font, const std::string& codes) {
  int err = 0;
  const std::string content = "BT /F1 72 Tf 72 600 Td <" + codes + "> Tj ET";
  testing::OpenedPdf pdf = testing::OpenPdf(testing::BuildPdf({{612, 792, content}}, font), &err);
  if (err) return {};
  testing::LoadAll(pdf.doc.get());
  return testing::DrawPage(pdf.doc.get(), 1, 100, 612, 792);
}

int DarkPixels(const testing::Picture& picture) {
  int dark = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) dark += picture.IsDark(x, y);
  return dark;
}

// The library carries no CJK face: text of a CJK font that a file does not embed is drawn from
// the host's fonts, by the font's family name, else by its character collection's encoding.
TEST(HostFonts, DrawTheCjkTextOfFontsNotEmbedded) {
  const std::string fallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
  const std::string myeongjo = "/usr/share/fonts/truetype/nanum/NanumMyeongjo.ttf";
  if (!Exists(fallback) || !Exists(myeongjo)) GTEST_SKIP() << "no Droid and Nanum fonts";
  const struct {
    const char* ordering;
    const char* cmap;
    const char* codes;
  } cases[] = {
      {"Korea1", "UniKS-UCS2-H", "AC00"},
      {"GB1", "UniGB-UCS2-H", "4E014E2D"},
      {"CNS1", "UniCNS-UCS2-H", "4E014E2D"},
      {"Japan1", "UniJIS-UCS2-H", "30423044"},
  };
  extReleaseGlobalFonts();
  extInitGlobalFonts((fallback + ";" + myeongjo).c_str());
  std::vector<testing::Picture> drawn;
  for (const auto& c : cases) {
    drawn.push_back(DrawLine(CjkFont("NoSuchMincho", c.ordering, c.cmap), c.codes));
    EXPECT_GT(DarkPixels(drawn.back()), 500) << c.ordering;
    // The face with the most glyphs of the script is the default of each encoding.
    const std::string named = CjkFont("Droid#20Sans#20Fallback", c.ordering, c.cmap);
    EXPECT_EQ(drawn.back().pixels, DrawLine(named, c.codes).pixels) << c.ordering;
  }
  // A face registered under the font's name comes before the encoding's default.
  const testing::Picture serif = DrawLine(CjkFont("NanumMyeongjo", "Korea1", "UniKS-UCS2-H"), "AC00");
  EXPECT_GT(DarkPixels(serif), 500);
  EXPECT_NE(serif.pixels, drawn[0].pixels);
  // Without the host's fonts no face of the library draws the same.
  extReleaseGlobalFonts();
  for (size_t i = 0; i < drawn.size(); ++i) {
    const testing::Picture bare =
        DrawLine(CjkFont("NoSuchMincho", cases[i].ordering, cases[i].cmap), cases[i].codes);
    EXPECT_NE(bare.pixels, drawn[i].pixels) << cases[i].ordering;
  }
}

// A host font file is opened once for the process and shared by every document that draws with
// it: neither a second font of the file nor a second document reads it again, and its bytes are
// not charged to the memory the documents use.
TEST(HostFonts, ReadEachFileOncePerProcess) {
  const std::string fallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
  if (!Exists(fallback)) GTEST_SKIP() << "no Droid font";
  // A path of its own, which nothing in this process has read yet.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zq-font-once-test";
  std::filesystem::create_directories(dir);
  const std::string font = (dir / "fallback.ttf").string();
  std::filesystem::copy_file(fallback, font, std::filesystem::copy_options::overwrite_existing);
  const auto file_size = static_cast<uint64_t>(std::filesystem::file_size(font));
  extReleaseGlobalFonts();
  const int unread = FontFilesOpened();
  extInitGlobalFonts(font.c_str());
  // The registry reads its faces from the file's one mapping, which the documents then share.
  EXPECT_EQ(FontFilesOpened(), unread + 1);
  const std::string content = "BT /F1 72 Tf 72 600 Td <4E014E2D> Tj ET";
  const std::string bytes =
      testing::BuildPdf({{612, 792, content}}, CjkFont("NoSuchMing", "GB1", "UniGB-UCS2-H"));
  int err = 0;
  testing::OpenedPdf first = testing::OpenPdf(bytes, &err);
  ASSERT_EQ(err, 0);
  testing::LoadAll(first.doc.get());
  const uint64_t before = ext_bytes_in_use();
  const testing::Picture drawn = testing::DrawPage(first.doc.get(), 1, 100, 612, 792);
  ASSERT_GT(DarkPixels(drawn), 1000);
  EXPECT_LT(ext_bytes_in_use() - before, file_size / 2);
  const int opened = FontFilesOpened();
  testing::OpenedPdf second = testing::OpenPdf(bytes, &err);
  ASSERT_EQ(err, 0);
  testing::LoadAll(second.doc.get());
  EXPECT_EQ(testing::DrawPage(second.doc.get(), 1, 100, 612, 792).pixels, drawn.pixels);
  EXPECT_EQ(FontFilesOpened(), opened);
  EXPECT_EQ(opened, unread + 1);
  EXPECT_EQ(MappedFontFile(font.c_str()).data(), MappedFontFile(font.c_str()).data());
  EXPECT_TRUE(MappedFontFile("/nonexistent/font.ttf").empty());
  extReleaseGlobalFonts();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zq
