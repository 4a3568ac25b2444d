#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "graphics/image/decoder.h"
#include "graphics/image/image_registry.h"
#include "picture_builders.h"

namespace zq {
namespace {

using test::Bytes;

struct Owner final : ImageRegistryOwner {
  void SetImageDrawable(int) override { ++drawable; }
  int drawable = 0;
};

struct Decoded {
  int status = -100;
  int steps = 0;
  Ref<_Image> image;
};

// Runs a job to its end, as the background loader would.
Decoded RunJob(_Image_Registry* registry, int type, const Bytes& bytes, int id = 1) {
  Decoded out;
  int err = 0;
  Ref<_IMG_DECODER> job = _IMG_DECODER::New(nullptr, registry, id, type, bytes, &err);
  if (err) {
    out.status = err;
    return out;
  }
  do {
    job->DoProgress(&err);
    ++out.steps;
  } while (err == ERR_CONTINUE && out.steps < 100000);
  out.status = err;
  out.image = Ref<_Image>(job->Image());
  return out;
}

class DecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int err = 0;
    registry_ = _Image_Registry::New(nullptr, &owner_, &err);
    registry_->SetSizeLimit(0);
    // Pictures name their kind once their bytes are kept as a file.
    char pattern[] = "/tmp/zq-decoded-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    dir_ = pattern;
    registry_->SetImagePath(dir_.c_str(), &err);
    ASSERT_EQ(err, 0);
  }
  void TearDown() override {
    registry_.reset();
    std::filesystem::remove_all(dir_);
  }
  Decoded Decode(const Bytes& bytes, int type = IMAGE_FILE_RASTER) {
    return RunJob(registry_.get(), type, bytes, next_id_++);
  }

  Owner owner_;
  Owned<_Image_Registry> registry_;
  std::string dir_;
  int next_id_ = 1;
};

std::vector<uint8_t> Pattern(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x * 13), p[1] = static_cast<uint8_t>(y * 29),
      p[2] = static_cast<uint8_t>(x ^ y), p[3] = static_cast<uint8_t>(255 - x);
    }
  return rgba;
}

void ExpectPixels(const _Image* image, int width, int height, const std::vector<uint8_t>& rgba,
                  bool alpha = true) {
  ASSERT_EQ(image->Width(), width);
  ASSERT_EQ(image->Height(), height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < (alpha ? 4 : 3); ++c)
        ASSERT_EQ(image->Row(y)[x * 4 + c], rgba[(static_cast<size_t>(y) * width + x) * 4 + c])
            << x << "," << y << " c" << c;
}

TEST_F(DecoderTest, PngPlainAndInterlacedDecodeExactly) {
  const std::vector<uint8_t> rgba = Pattern(37, 23);
  for (bool interlaced : {false, true}) {
    Decoded d = Decode(test::MakePng(37, 23, rgba, interlaced));
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.image->SourceType(), IMAGE_SOURCE_PNG);
    ExpectPixels(d.image.get(), 37, 23, rgba);
  }
  // Gray and RGB pictures come out opaque RGBA.
  Decoded gray = Decode(test::MakePng(5, 4, rgba, false, PNG_COLOR_TYPE_GRAY));
  ASSERT_EQ(gray.status, 0);
  EXPECT_EQ(gray.image->Row(1)[4 * 2 + 3], 255);
  EXPECT_EQ(gray.image->Row(1)[4 * 2 + 1], gray.image->Row(1)[4 * 2]);
}

// Damage before the first row loses the picture; damage after it keeps the rows that decoded.
TEST_F(DecoderTest, DamagedPngKeepsTheRowsThatDecodeAndFreesEverything) {
  const std::vector<uint8_t> rgba = Pattern(64, 64);
  const Bytes png = test::MakePng(64, 64, rgba);
  const uint64_t before = ext_bytes_in_use();
  for (size_t cut : {size_t{20}, size_t{60}}) {
    Decoded d = Decode(Bytes(png.begin(), png.begin() + cut));
    EXPECT_EQ(d.status, ERR_FAILED) << cut;
    EXPECT_FALSE(d.image);
  }
  for (bool interlaced : {false, true}) {
    const Bytes source = test::MakePng(64, 64, rgba, interlaced);
    Decoded d = Decode(Bytes(source.begin(), source.begin() + source.size() / 2));
    ASSERT_EQ(d.status, 0) << interlaced;
    ASSERT_TRUE(d.image);
    EXPECT_EQ(d.image->Height(), 64);
    if (!interlaced) {
      EXPECT_EQ(d.image->Row(0)[4], rgba[4]);  // the first rows as they were
      EXPECT_EQ(d.image->Row(63)[3], 0);       // the lost ones clear
    }
  }
  // A wrong checksum of the compressed rows (the last four bytes of the last data chunk, whose own
  // check is made right): every row is there.
  Bytes wrong_sum = png;
  const uint8_t kData[] = {'I', 'D', 'A', 'T'};
  const auto at = std::find_end(wrong_sum.begin(), wrong_sum.end(), kData, kData + 4) - wrong_sum.begin();
  const uint32_t length = uint32_t{wrong_sum[at - 4]} << 24 | wrong_sum[at - 3] << 16 |
                          wrong_sum[at - 2] << 8 | wrong_sum[at - 1];
  wrong_sum[at + 4 + length - 1] ^= 0x55;
  const uint32_t crc = static_cast<uint32_t>(crc32(0, wrong_sum.data() + at, 4 + length));
  for (int i = 0; i < 4; ++i) wrong_sum[at + 4 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  Decoded d = Decode(wrong_sum);
  ASSERT_EQ(d.status, 0);
  ExpectPixels(d.image.get(), 64, 64, rgba);
  // The rows split over five data chunks whose own checks are all wrong: still every row.
  Bytes chunked(png.begin(), png.begin() + (at - 4));
  const Bytes rows(png.begin() + at + 4, png.begin() + at + 4 + length);
  for (size_t from = 0; from < rows.size();) {
    const size_t n = std::min<size_t>(rows.size() / 5 + 1, rows.size() - from);
    for (int i = 0; i < 4; ++i) chunked.push_back(static_cast<uint8_t>(n >> (24 - 8 * i)));
    chunked.insert(chunked.end(), kData, kData + 4);
    chunked.insert(chunked.end(), rows.begin() + from, rows.begin() + from + n);
    for (int i = 0; i < 4; ++i) chunked.push_back(0xA5);
    from += n;
  }
  chunked.insert(chunked.end(), png.begin() + at + 8 + length, png.end());
  d = Decode(chunked);
  ASSERT_EQ(d.status, 0);
  ExpectPixels(d.image.get(), 64, 64, rgba);
  d = Decoded();
  Bytes flipped = png;
  flipped[png.size() / 2] ^= 0x55;
  Decode(flipped);    // whatever decodes, nothing leaks
  registry_.reset();  // the pictures kept
  EXPECT_LE(ext_bytes_in_use(), before);
}

TEST_F(DecoderTest, JpegRgbAndAdobeCmyk) {
  std::vector<uint8_t> rgb(16 * 16 * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 200, rgb[i + 1] = 40, rgb[i + 2] = 90;
  Decoded d = Decode(test::MakeJpeg(16, 16, rgb));
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.image->SourceType(), IMAGE_SOURCE_JPEG);
  const uint8_t* p = d.image->Row(8) + 8 * 4;
  EXPECT_NEAR(p[0], 200, 3);
  EXPECT_NEAR(p[1], 40, 3);
  EXPECT_NEAR(p[2], 90, 3);
  EXPECT_EQ(p[3], 255);
  // Full cyan ink, stored inverted as Adobe writes it (the library marks CMYK as Adobe's).
  std::vector<uint8_t> cmyk(8 * 8 * 4);
  for (size_t i = 0; i < cmyk.size(); i += 4)
    cmyk[i] = 0, cmyk[i + 1] = 255, cmyk[i + 2] = 255, cmyk[i + 3] = 255;
  Decoded c = Decode(test::MakeJpeg(8, 8, cmyk, 4));
  ASSERT_EQ(c.status, 0);
  p = c.image->Row(4) + 4 * 4;
  EXPECT_LE(p[0], 3);
  EXPECT_GE(p[1], 252);
  EXPECT_GE(p[2], 252);
}

TEST_F(DecoderTest, DamagedJpegGivesAStatusWithoutLeaks) {
  std::vector<uint8_t> rgb(64 * 64 * 3, 128);
  const Bytes jpeg = test::MakeJpeg(64, 64, rgb);
  const uint64_t before = ext_bytes_in_use();
  Bytes header_only(jpeg.begin(), jpeg.begin() + 30);
  EXPECT_NE(Decode(header_only).status, 0);
  // A picture cut in the middle still ends (the rest reads as an ended stream).
  Bytes cut(jpeg.begin(), jpeg.begin() + jpeg.size() / 2);
  Decoded d = Decode(cut);
  EXPECT_TRUE(d.status == 0 || d.status == ERR_FAILED) << d.status;
  d.image.reset();
  registry_->DeleteAllImage();
  EXPECT_EQ(ext_bytes_in_use(), before);
}

TEST_F(DecoderTest, LargePicturesAreReducedByTheSquareRootOfTheLimit) {
  struct Case {
    uint32_t limit;
    int width, height, out_width, out_height;
  } cases[] = {{0x500000, 4000, 3000, 1321, 991}, {0, 4000, 3000, 4000, 3000},
               {1, 4000, 3000, 4000, 3000},       {0x500000, 100000, 2, 100000, 2},
               {0x500000, 2, 1000000, 1, 809543}, {0x500000, 1000, 1000, 1000, 1000}};
  for (const Case& c : cases) {
    int w, h;
    _Decoder::CalcImageSize(c.limit, c.width, c.height, &w, &h);
    EXPECT_EQ(w, c.out_width) << c.width << "x" << c.height;
    EXPECT_EQ(h, c.out_height);
    EXPECT_LE(int64_t{w} * h * 4,
              c.limit > 1 && c.width >= 2 && c.height >= 2 ? int64_t{c.limit} : INT64_MAX);
  }
  // Reduction averages exactly: white stays white, and halves blend to their mean.
  const int W = 300, H = 200;
  std::vector<uint8_t> rgba(W * H * 4, 255);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; x += 2) rgba[(y * W + x) * 4 + 2] = 1;  // blue alternates 1 and 255
  registry_->SetSizeLimit(W * H * 4 / 9 + 100);
  Decoded d = Decode(test::MakePng(W, H, rgba));
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.image->Width(), 100);
  EXPECT_EQ(d.image->Height(), 66);
  for (int y = 0; y < 66; ++y) {
    const uint8_t* p = d.image->Row(y);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[3], 255);
  }
  EXPECT_GT(d.steps, 2);  // rows are converted a step at a time
}

TEST_F(DecoderTest, GifFramesOverATransparentScreen) {
  const std::vector<uint8_t> palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
  std::mt19937 random(5);
  // Runs of one colour and alternation make codes refer to the entry being defined.
  std::vector<uint8_t> indexes(40 * 30);
  for (size_t i = 0; i < indexes.size(); ++i)
    indexes[i] = i < 300 ? 1 : i < 600 ? static_cast<uint8_t>(i & 1) : static_cast<uint8_t>(random() % 4);
  const Bytes gif = test::MakeGif(50, 40, palette, 5, 6, 40, 30, test::GifLzw(2, indexes), 2);
  Decoded d = Decode(gif);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.image->SourceType(), IMAGE_SOURCE_GIF);
  ASSERT_EQ(d.image->Width(), 50);
  EXPECT_EQ(d.image->Row(0)[3], 0);  // outside the frame
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const uint8_t* p = d.image->Row(6 + y) + (5 + x) * 4;
      const int index = indexes[y * 40 + x];
      ASSERT_EQ(p[0], palette[index * 3]) << x << "," << y;
      ASSERT_EQ(p[2], palette[index * 3 + 2]);
      ASSERT_EQ(p[3], 255);
    }
  // Interlaced: stream rows 0, 1, 2 are the screen rows 0, 2, 1.
  const Bytes three = test::MakeGif(1, 3, palette, 0, 0, 1, 3, test::GifLzw(2, {0, 1, 2}), 2, true);
  Decoded i = Decode(three);
  ASSERT_EQ(i.status, 0);
  EXPECT_EQ(i.image->Row(0)[0], 255);
  EXPECT_EQ(i.image->Row(2)[1], 255);
  EXPECT_EQ(i.image->Row(1)[2], 255);
  // A screen beyond the size limit is reduced like any other picture, not refused for want of
  // memory: a quarter of its bytes gives half of each side.
  registry_->SetSizeLimit(50 * 40 * 4 / 4);
  Decoded reduced = Decode(gif);
  ASSERT_EQ(reduced.status, 0);
  EXPECT_EQ(reduced.image->Width(), 25);
  EXPECT_EQ(reduced.image->Height(), 20);
  registry_->SetSizeLimit(0);
}

TEST_F(DecoderTest, DamagedGifGivesStatus1) {
  const std::vector<uint8_t> palette = {0, 0, 0, 255, 255, 255, 1, 1, 1, 2, 2, 2};
  const Bytes good = test::GifLzw(2, std::vector<uint8_t>(64, 1));
  struct Case {
    const char* what;
    Bytes gif;
  } cases[] = {
      {"frame outside the screen", test::MakeGif(8, 8, palette, 4, 0, 8, 8, good, 2)},
      {"code size 12", test::MakeGif(8, 8, palette, 0, 0, 8, 8, good, 12)},
      {"code size 0", test::MakeGif(8, 8, palette, 0, 0, 8, 8, good, 0)},
      // clear, literal 1, then code 7 while 6 is the next to define.
      {"undefined code", test::MakeGif(8, 8, palette, 0, 0, 8, 8, Bytes{0xCC, 0x01}, 2)},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.gif).status, ERR_FAILED) << c.what;
  const Bytes whole = test::MakeGif(8, 8, palette, 0, 0, 8, 8, good, 2);
  for (size_t cut : {size_t{7}, size_t{13}, size_t{30}, whole.size() - 3})
    EXPECT_EQ(Decode(Bytes(whole.begin(), whole.begin() + cut)).status, ERR_FAILED) << cut;
  // More data than pixels: output stops at the frame's last pixel.
  const Bytes many =
      test::MakeGif(4, 4, palette, 0, 0, 4, 4, test::GifLzw(2, std::vector<uint8_t>(5000, 3)), 2);
  Decoded d = Decode(many);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.image->Row(3)[3 * 4], 2);
}

TEST_F(DecoderTest, AFullGifTableWithoutAClearGoesOnDecoding) {
  // 8-bit codes over noise: the table fills after about 3,800 codes and the writer never clears
  // it, so some 9,000 more codes follow with no entry added. Stopping once the table would hold
  // 8,191 entries loses the picture's lower two thirds, though every code still refers to it.
  std::vector<uint8_t> palette(256 * 3);
  for (int i = 0; i < 256; ++i) {
    palette[i * 3] = static_cast<uint8_t>(i);
    palette[i * 3 + 2] = static_cast<uint8_t>(255 - i);
  }
  std::mt19937 random(11);
  std::vector<uint8_t> indexes(128 * 128);
  for (uint8_t& index : indexes) index = static_cast<uint8_t>(random());
  for (bool clears : {true, false}) {
    const Bytes gif = test::MakeGif(128, 128, palette, 0, 0, 128, 128, test::GifLzw(8, indexes, clears), 8);
    Decoded d = Decode(gif);
    ASSERT_EQ(d.status, 0) << clears;
    for (int y : {0, 64, 127})
      for (int x = 0; x < 128; ++x) {
        const uint8_t* p = d.image->Row(y) + x * 4;
        ASSERT_EQ(p[0], indexes[y * 128 + x]) << clears << " " << x << "," << y;
        ASSERT_EQ(p[2], 255 - indexes[y * 128 + x]);
      }
  }
}

TEST_F(DecoderTest, DibRowsPalettesAndDirection) {
  // 4 bits: the high nibble is the left pixel. Palette BGRA.
  const std::vector<uint8_t> palette4 = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0};
  Decoded d4 = Decode(test::MakeBmp(2, 1, 4, palette4, Bytes{0x12, 0, 0, 0}), IMAGE_FILE_BMP);
  ASSERT_EQ(d4.status, 0);
  EXPECT_EQ(d4.image->Row(0)[0], 255);      // entry 1: red
  EXPECT_EQ(d4.image->Row(0)[4 + 1], 255);  // entry 2: green
  // 24 bits bottom-up and top-down: the first stored row is the bottom, or the top.
  const Bytes rows = {0, 0, 255, 0, 0, 255, 0, 0};  // two rows of one pixel: red, then green
  for (int sign : {1, -1}) {
    Decoded d = Decode(test::MakeBmp(1, 2 * sign, 24, {}, rows), IMAGE_FILE_BMP);
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.image->Row(sign > 0 ? 1 : 0)[0], 255) << sign;
    EXPECT_EQ(d.image->Row(sign > 0 ? 0 : 1)[1], 255) << sign;
  }
  // 1 bit honours its palette: here entry 0 is white and entry 1 black.
  const std::vector<uint8_t> palette1 = {255, 255, 255, 0, 0, 0, 0, 0};
  Decoded d1 = Decode(test::MakeBmp(8, 1, 1, palette1, Bytes{0x0F, 0, 0, 0}), IMAGE_FILE_BMP);
  ASSERT_EQ(d1.status, 0);
  EXPECT_EQ(d1.image->Format(), IMAGE_FORMAT_GRAY);
  EXPECT_EQ(d1.image->Row(0)[0], 255);
  EXPECT_EQ(d1.image->Row(0)[7], 0);
  // 8 bits with 0 colours used reads all 256 entries.
  std::vector<uint8_t> palette8(1024, 0);
  palette8[200 * 4 + 1] = 77;
  Decoded d8 = Decode(test::MakeBmp(1, 1, 8, palette8, Bytes{200, 0, 0, 0}, 0, 0), IMAGE_FILE_BMP);
  ASSERT_EQ(d8.status, 0);
  EXPECT_EQ(d8.image->Row(0)[1], 77);
  // A BMP found by content in a raster job.
  Decoded found = Decode(test::MakeBmp(1, 2, 24, {}, rows));
  ASSERT_EQ(found.status, 0);
  EXPECT_EQ(found.image->Row(0)[1], 255);
}

TEST_F(DecoderTest, DibsThatAreNoPicture) {
  const uint64_t before = ext_bytes_in_use();
  struct Case {
    const char* what;
    Bytes bmp;
  } cases[] = {
      {"RLE", test::MakeBmp(2, 2, 8, std::vector<uint8_t>(8, 0), Bytes(8, 0), 1)},
      {"2 bits", test::MakeBmp(2, 2, 2, {}, Bytes(8, 0))},
      {"billions of rows", test::MakeBmp(1, 2000000000, 24, {}, Bytes(8, 0))},
      {"wide rows", test::MakeBmp(0x7FFFFFFF, 1, 32, {}, Bytes(8, 0))},
      {"no rows at all", test::MakeBmp(4, 4, 24, {}, {})},
  };
  for (const Case& c : cases) {
    Decoded d = Decode(c.bmp, IMAGE_FILE_BMP);
    EXPECT_EQ(d.status, 0) << c.what;
    EXPECT_FALSE(d.image) << c.what;
  }
  EXPECT_EQ(ext_bytes_in_use(), before);
}

TEST_F(DecoderTest, TiffInStripsUnpremultiplied) {
  std::vector<uint8_t> rgba = Pattern(21, 17);
  for (size_t i = 0; i < rgba.size(); i += 4) rgba[i + 3] = 255;
  rgba[3] = 128;
  for (int rows_per_strip : {1, 4, 17}) {
    Decoded d = Decode(test::MakeTiff(21, 17, rgba, rows_per_strip));
    ASSERT_EQ(d.status, 0) << rows_per_strip;
    EXPECT_EQ(d.image->SourceType(), IMAGE_SOURCE_TIFF);
    ASSERT_EQ(d.image->Width(), 21);
    for (int y = 0; y < 17; ++y)
      for (int x = 1; x < 21; ++x)
        ASSERT_EQ(d.image->Row(y)[x * 4 + 1], rgba[(y * 21 + x) * 4 + 1]) << x << "," << y;
    EXPECT_EQ(d.image->Row(0)[3], 128);
  }
  Bytes tiff = test::MakeTiff(21, 17, rgba, 4);
  tiff.resize(tiff.size() / 3);
  EXPECT_NE(Decode(tiff).status, 0);
}

TEST_F(DecoderTest, RegisteredPictureIsReusedWithoutDecoding) {
  const Bytes png = test::MakePng(3, 3, Pattern(3, 3));
  Decoded first = RunJob(registry_.get(), IMAGE_FILE_RASTER, png, 42);
  ASSERT_EQ(first.status, 0);
  EXPECT_EQ(first.image->Id(), 42);
  Decoded second = RunJob(registry_.get(), IMAGE_FILE_RASTER, Bytes{1, 2, 3}, 42);
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.steps, 1);
  EXPECT_EQ(second.image.get(), first.image.get());
  EXPECT_EQ(first.image->UseCount(), 0);  // the job gave its use back
  EXPECT_EQ(registry_->ImageCount(), 1);
}

TEST_F(DecoderTest, TypesAndContent) {
  int err = 0;
  EXPECT_FALSE(_IMG_DECODER::New(nullptr, registry_.get(), 1, 5, Bytes{}, &err));
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  EXPECT_EQ(Decode(Bytes{'x', 'y', 'z', 'w'}).status, ERR_NOT_SUPPORTED);
  struct Name {
    const char* path;
    int type;
  } names[] = {{"a.WMF", 7},
               {"b.emf", 6},
               {"c.Bmp", 8},
               {"d.dib", 4},
               {"e.jpeg", 1},
               {"f", 1},
               {"g.tiff", 1},
               {"h.abcde", 1},
               // The whole extension names the kind: a short one is no metafile or bitmap.
               {"i.w", 1},
               {"j.", 1},
               {"k.bm", 1}};
  for (const Name& n : names) EXPECT_EQ(_IMG_DECODER::ImageFileType(n.path), n.type) << n.path;
  EXPECT_EQ(_Decoder::GetImageType(test::MakePng(1, 1, Pattern(1, 1))), IMAGE_SOURCE_PNG);
  EXPECT_EQ(_Decoder::GetImageType(Bytes{'G', 'I', 'F'}), IMAGE_SOURCE_GIF);
}

TEST_F(DecoderTest, EveryAllocationFailureGivesAStatusAndNoLeak) {
  const Bytes pictures[] = {test::MakePng(20, 20, Pattern(20, 20), true),
                            test::MakeJpeg(20, 20, std::vector<uint8_t>(20 * 20 * 3, 50)),
                            test::MakeGif(4, 4, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}, 0, 0, 4, 4,
                                          test::GifLzw(2, std::vector<uint8_t>(16, 2)), 2),
                            test::MakeTiff(9, 9, Pattern(9, 9), 3),
                            test::MakeBmp(1, 2, 24, {}, Bytes{0, 0, 255, 0, 0, 255, 0, 0})};
  for (const Bytes& picture : pictures) {
    for (int n = 1; n < 60; ++n) {
      const uint64_t before = ext_bytes_in_use();
      int status;
      {
        int err = 0;
        Owned<_Image_Registry> registry = _Image_Registry::New(nullptr, &owner_, &err);
        testing::FailAllocationAfter(n);
        status = RunJob(registry.get(), IMAGE_FILE_RASTER, picture, 1).status;
        testing::FailAllocationAfter(0);
      }
      EXPECT_EQ(ext_bytes_in_use(), before) << n;
      if (status == 0) break;
      EXPECT_TRUE(status == ERR_NO_MEMORY || status == ERR_NO_IMAGE_MEMORY || status == ERR_FAILED) << status;
    }
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(DecoderReaderTest, JobsReadTheirSourceInBlocks) {
  int err = 0;
  Owned<_Image_Registry> registry = _Image_Registry::New(nullptr, nullptr, &err);
  registry->SetSizeLimit(0);
  std::vector<uint8_t> rgba(200 * 150 * 4);
  std::mt19937 random(3);
  for (uint8_t& b : rgba) b = static_cast<uint8_t>(random());
  const test::Bytes png = test::MakePng(200, 150, rgba);
  ASSERT_GT(png.size(), 3 * 8192u);
  // The picture sits in a larger buffer, as a stream inside a document does.
  test::Bytes document(100, 0xAB);
  document.insert(document.end(), png.begin(), png.end());
  Ref<_BUFFER_DATA_READER> reader =
      _BUFFER_DATA_READER::New(nullptr, document.data(), 100, static_cast<int32_t>(png.size()), &err);
  ASSERT_EQ(err, 0);
  Ref<_IMG_DECODER> job =
      _IMG_DECODER::New(nullptr, registry.get(), 3, IMAGE_FILE_RASTER, reader.get(), &err);
  ASSERT_EQ(err, 0);
  int steps = 0;
  do {
    job->DoProgress(&err);
    ++steps;
  } while (err == ERR_CONTINUE && steps < 10000);
  ASSERT_EQ(err, 0);
  EXPECT_GT(steps, 4);
  ASSERT_TRUE(job->Image());
  EXPECT_EQ(std::memcmp(job->Image()->Row(149), &rgba[149 * 200 * 4], 200 * 4), 0);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(DecoderReaderTest, SheetBackgroundsReadACoreHeader) {
  int err = 0;
  Owned<_Image_Registry> registry = _Image_Registry::New(nullptr, nullptr, &err);
  auto core = [](int bits) {
    test::Bytes b;
    test::Put32(b, 12);
    test::Put16(b, 1);
    test::Put16(b, 2);
    test::Put16(b, 1);
    test::Put16(b, bits);
    const test::Bytes rows = {0, 0, 255, 0, 0, 255, 0, 0};  // bottom row red, top row green
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
  };
  for (int bits : {24, 8}) {
    Ref<_XLS_BACKGROUND_DECODER> job =
        _XLS_BACKGROUND_DECODER::New(nullptr, registry.get(), 10 + bits, core(bits), &err);
    ASSERT_EQ(err, 0);
    int steps = 0;
    do {
      job->DoProgress(&err);
    } while (err == ERR_CONTINUE && ++steps < 100);
    EXPECT_EQ(err, 0);
    if (bits == 8) {
      EXPECT_FALSE(job->Image());  // palettes are not read from a core header
      continue;
    }
    ASSERT_TRUE(job->Image());
    EXPECT_EQ(job->Type(), 5);
    EXPECT_EQ(job->Image()->Row(0)[1], 255);
    EXPECT_EQ(job->Image()->Row(1)[0], 255);
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(DecoderReaderTest, AbsurdSizesGiveStatus12WithoutAllocating) {
  int err = 0;
  Owned<_Image_Registry> registry = _Image_Registry::New(nullptr, nullptr, &err);
  registry->SetSizeLimit(0);
  // A JPEG whose frame header claims 65500 x 65500 pixels.
  test::Bytes jpeg = test::MakeJpeg(8, 8, std::vector<uint8_t>(8 * 8 * 3, 9));
  for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = jpeg[i + 7] = 0xFF;
      jpeg[i + 6] = jpeg[i + 8] = 0xDC;
      break;
    }
  }
  const test::Bytes gif =
      test::MakeGif(65535, 65535, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}, 0, 0, 1, 1, test::GifLzw(2, {1}), 2);
  const uint64_t before = ext_bytes_in_use();
  const test::Bytes* pictures[] = {&jpeg, &gif};
  for (const test::Bytes* picture : pictures) {
    Ref<_IMG_DECODER> job = _IMG_DECODER::New(nullptr, registry.get(), 1, IMAGE_FILE_RASTER, *picture, &err);
    job->DoProgress(&err);
    EXPECT_EQ(err, ERR_NO_IMAGE_MEMORY);
    EXPECT_FALSE(job->Image());
  }
  EXPECT_EQ(ext_bytes_in_use(), before);
}

}  // namespace
}  // namespace zq
