#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "pdf/fonts/host_fonts.h"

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

}  // namespace
}  // namespace zq
