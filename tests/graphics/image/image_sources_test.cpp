/*
 * Checks how the image registry keeps source bytes on disk. The fixture gives each test a fresh
 * registry and an empty temporary directory, but a test has to hand that directory to the registry
 * itself before anything is written there. Run drives a decoder job to its end, and the tests then
 * compare the files left behind with the input, or close a picture and have the registry load it
 * again.
 */
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/image/decoder.h"
#include "graphics/image/image_registry.h"
#include "graphics/metafile/player.h"
#include "picture_builders.h"
#include "support/metafile_builder.h"

namespace zq {
namespace {

using Bytes = std::vector<uint8_t>;

struct Owner final : ImageRegistryOwner {
  void SetImageDrawable(int) override {}
};

// A file that cannot be opened gives an empty result, so comparing it with non-empty expected
// bytes fails without a separate existence check.
Bytes ReadFile(const std::string& path) {
  Bytes out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    // Kept as int so that EOF stays distinct from a 0xFF byte.
    int c;
    while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
  }
  return out;
}

class ImageSourcesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InstallMetafileJobs(); }
  void SetUp() override {
    int err = 0;
    registry_ = _Image_Registry::New(nullptr, &owner_, &err);
    // mkdtemp fills in the X's in place, so this must be a writable array, copied to dir_ only
    // afterwards.
    char pattern[] = "/tmp/zq-sources-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    dir_ = pattern;
  }
  void TearDown() override {
    registry_.reset();
    // rmdir removes only an empty directory, so a test that writes a new file name must add it
    // here.
    for (const char* name : {"tmp", "img7.png", "img8.emf", "img9.emf", "img10.wmf"})
      unlink((dir_ + "/" + name).c_str());
    rmdir(dir_.c_str());
  }
  // Returns the job early, without failing the test, when it cannot be created; otherwise steps it
  // until the status is no longer ERR_CONTINUE and expects 0.
  Ref<_IMG_DECODER> Run(int id, int type, const Bytes& bytes) {
    int err = 0;
    Ref<_IMG_DECODER> job = _IMG_DECODER::New(nullptr, registry_.get(), id, type, bytes, &err);
    if (err) return job;
    do job->DoProgress(&err);
    while (err == ERR_CONTINUE);
    EXPECT_EQ(err, 0);
    return job;
  }

  // Declared before the registry that points to it, so it is destroyed after it.
  Owner owner_;
  Owned<_Image_Registry> registry_;
  std::string dir_;
};

TEST_F(ImageSourcesTest, DirectoryIsSetOnceAndNamesPicturesByIdAndKind) {
  int err = 0;
  char name[_Image_Registry::kMaxSourceName];
  EXPECT_FALSE(registry_->MakeImageName(7, IMAGE_SOURCE_PNG, name));  // no directory yet
  registry_->SetImagePath(nullptr, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  registry_->SetImagePath(std::string(1024, 'a').c_str(), &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  // The two refused calls above did not use up the single chance to set the directory.
  registry_->SetImagePath(dir_.c_str(), &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(access((dir_ + "/tmp").c_str(), F_OK), 0);
  // Even the same path is refused the second time.
  registry_->SetImagePath(dir_.c_str(), &err);
  EXPECT_EQ(err, ERR_FAILED);
  ASSERT_TRUE(registry_->MakeImageName(7, IMAGE_SOURCE_PNG, name));
  EXPECT_EQ(std::string(name), dir_ + "/img7.png");
  // A kind without an extension still gets a name, ending in the bare dot.
  ASSERT_TRUE(registry_->MakeImageName(7, IMAGE_SOURCE_NONE, name));
  EXPECT_EQ(std::string(name), dir_ + "/img7.");
  EXPECT_FALSE(registry_->QueryImageName(7, IMAGE_SOURCE_PNG, name));  // not written yet
}

// Decoded pictures and played metafiles keep their bytes as files; a picture whose pixels are gone
// is decoded again from its file.
TEST_F(ImageSourcesTest, PicturesWriteTheirBytesAndLoadFromThem) {
  int err = 0;
  registry_->SetImagePath(dir_.c_str(), &err);
  ASSERT_EQ(err, 0);
  // 6 x 4 pixels of 4 channels, 96 equal bytes.
  std::vector<uint8_t> rgba(6 * 4 * 4, 0x80);
  const Bytes png = test::MakePng(6, 4, rgba);
  Ref<_IMG_DECODER> job = Run(7, IMAGE_FILE_RASTER, png);
  ASSERT_TRUE(job && job->Image());
  EXPECT_EQ(ReadFile(dir_ + "/img7.png"), png);
  Ref<_Image> image(job->Image());
  EXPECT_EQ(image->SourceType(), IMAGE_SOURCE_PNG);
  image->Close();
  registry_->LoadingImage(image.get(), &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(image->Width(), 6);
  ASSERT_TRUE(image->Row(3));
  EXPECT_EQ(image->Row(3)[0], 0x80);

  testing::Emf emf;
  emf.Record(43, {0, 0, 10, 10});
  const Bytes file = emf.Finish();
  job = Run(8, IMAGE_FILE_EMF_FILE, file);
  ASSERT_TRUE(DrawItemRecording(job->DrawItem()));
  EXPECT_EQ(DrawItemRecording(job->DrawItem())->source_kind, IMAGE_SOURCE_EMF);
  EXPECT_EQ(ReadFile(dir_ + "/img8.emf"), file);
  // A document's metafile is kept inflated, as a file of its own kind.
  uLongf packed = compressBound(file.size());
  Bytes blob(14 + packed, 0);
  // On input packed is the room available, on return the length used, so the resize below trims
  // the blob to its 14-byte header plus the real stream.
  ASSERT_EQ(compress(blob.data() + 14, &packed, file.data(), file.size()), Z_OK);
  blob.resize(14 + packed);
  job = Run(9, IMAGE_FILE_EMF, blob);
  EXPECT_EQ(ReadFile(dir_ + "/img9.emf"), file);
  testing::Wmf wmf(false);
  wmf.Record(0x041B, {10, 10, 0, 0});
  job = Run(10, IMAGE_FILE_WMF_FILE, wmf.Finish());
  EXPECT_EQ(DrawItemRecording(job->DrawItem())->source_kind, IMAGE_SOURCE_WMF);
}

TEST_F(ImageSourcesTest, WithoutADirectoryNothingIsWritten) {
  testing::Emf emf;
  emf.Record(43, {0, 0, 10, 10});
  Ref<_IMG_DECODER> job = Run(8, IMAGE_FILE_EMF_FILE, emf.Finish());
  ASSERT_TRUE(DrawItemRecording(job->DrawItem()));
  // With no file written, the recording's kind is -1.
  EXPECT_EQ(DrawItemRecording(job->DrawItem())->source_kind, -1);
  int err = 0;
  Ref<_Image> image = _Image::New(nullptr, IMAGE_FORMAT_RGBA, &err);
  // An image that never had a source is not an error to load.
  registry_->LoadingImage(image.get(), &err);
  EXPECT_EQ(err, 0);
  // A decoded picture without its file names no kind: nothing would read it back.
  job = Run(7, IMAGE_FILE_RASTER, test::MakePng(2, 2, std::vector<uint8_t>(16, 9)));
  ASSERT_TRUE(job->Image());
  EXPECT_EQ(job->Image()->SourceType(), IMAGE_SOURCE_NONE);
  Ref<_Image> decoded(job->Image());
  decoded->Close();
  registry_->LoadingImage(decoded.get(), &err);
  EXPECT_EQ(err, 0);
}

}  // namespace
}  // namespace zq
