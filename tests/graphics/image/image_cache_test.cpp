#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/image/image.h"
#include "graphics/image/image_cache.h"
#include "graphics/image/image_registry.h"

namespace zq {
namespace {

struct Owner final : ImageRegistryOwner {
  void SetImageDrawable(int id) override { last_drawable = id; }
  int last_drawable = 0;
};

std::string TempDir() {
  char pattern[] = "/tmp/zqimgXXXXXX";
  return mkdtemp(pattern);
}

Ref<_Image> Picture(int id, int width, int height, uint8_t seed) {
  int err = 0;
  Ref<_Image> image = _Image::New(nullptr, IMAGE_FORMAT_RGBA, width, height, &err);
  EXPECT_EQ(err, 0);
  for (int64_t i = 0; i < image->ByteSize(); ++i) image->Pixels()[i] = static_cast<uint8_t>(seed + i * 7);
  image->SetId(id);
  return image;
}

TEST(ImageTest, SizesThatCannotFitGiveStatus12AndNoBlock) {
  const uint64_t before = ext_bytes_in_use();
  struct Case {
    int width, height, status;
  } cases[] = {{65536, 65536, ERR_NO_IMAGE_MEMORY},   // 16 GiB: wraps in 32 bits
               {0x40000001, 1, ERR_NO_IMAGE_MEMORY},  // stride beyond int
               {8192, 8193, ERR_NO_IMAGE_MEMORY},     // beyond the pixel limit
               {0, 10, ERR_BAD_ARGUMENT},
               {-3, 10, ERR_BAD_ARGUMENT},
               {3, 2, ERR_OK}};
  for (const Case& c : cases) {
    int err = 0;
    Ref<_Image> image = _Image::New(nullptr, IMAGE_FORMAT_RGBA, c.width, c.height, &err);
    EXPECT_EQ(err, c.status) << c.width << " x " << c.height;
    if (!err) {
      EXPECT_EQ(image->Stride(), 12);
    }
  }
  EXPECT_EQ(ext_bytes_in_use(), before);
  // Beyond the budget: status 12 as well.
  int err = 0;
  testing::FailAllocationAfter(2);  // the object comes, the pixels do not
  Ref<_Image> image = _Image::New(nullptr, IMAGE_FORMAT_RGBA, 100, 100, &err);
  testing::FailAllocationAfter(0);
  EXPECT_EQ(err, ERR_NO_IMAGE_MEMORY);
  EXPECT_FALSE(image);
  EXPECT_EQ(ext_bytes_in_use(), before);
}

TEST(ImageTest, MaskStrideIsAMultipleOfEight) {
  int err = 0;
  Ref<_Mask_Image> mask = _Mask_Image::New(nullptr, &err);
  mask->CreateImage(9, 3, false, &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(mask->Stride(), 16);
  EXPECT_TRUE(mask->IsMaskImage());
  EXPECT_EQ(mask->Format(), IMAGE_FORMAT_GRAY);
}

// Pixels made with transparency take the alpha form of the picture's format: gray ones gain
// alpha, those with alpha keep theirs, the rest become RGBA.
TEST(ImageTest, PixelsWithTransparencyTakeAnAlphaFormat) {
  const int cases[][3] = {{1, 2, 2}, {16, 2, 2}, {2, 2, 2}, {9, 11, 4}, {3, 11, 4}, {13, 13, 4}, {11, 11, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    int err = 0;
    Ref<_Image> image = _Image::New(nullptr, c[0], &err);
    ASSERT_EQ(err, 0);
    image->CreateImage(3, 2, true, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(image->Format(), c[1]);
    EXPECT_EQ(image->PixelBytes(), c[2]);
    EXPECT_EQ(image->Row(1)[0], 0);  // cleared
  }
  int err = 0;
  EXPECT_FALSE(_Image::New(nullptr, 17, &err));
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
}

TEST(ImageTest, SwappedOutPictureComesBackIdentical) {
  const std::string dir = TempDir();
  const std::string prefix = dir + "/1-";
  Ref<_Image> image = Picture(5, 37, 11, 3);
  image->SetNumber(7);
  Ref<_Image> copy = Picture(5, 37, 11, 3);
  ASSERT_TRUE(image->SaveTemporary(prefix.c_str()));
  EXPECT_FALSE(image->HasPixels());
  EXPECT_TRUE(image->Saved());
  struct stat info;
  ASSERT_EQ(stat((prefix + "7").c_str(), &info), 0);
  EXPECT_EQ(info.st_size, image->ByteSize());
  ASSERT_TRUE(image->LoadTemporary(prefix.c_str()));
  EXPECT_EQ(std::memcmp(image->Pixels(), copy->Pixels(), copy->ByteSize()), 0);
  // A second swap-out writes nothing and loses nothing.
  ASSERT_TRUE(image->SaveTemporary(prefix.c_str()));
  ASSERT_TRUE(image->LoadTemporary(prefix.c_str()));
  EXPECT_EQ(std::memcmp(image->Pixels(), copy->Pixels(), copy->ByteSize()), 0);
  image->DeleteTemporary(prefix.c_str());
  EXPECT_NE(stat((prefix + "7").c_str(), &info), 0);
  rmdir(dir.c_str());
}

TEST(ImageTest, FailedSwapKeepsThePixels) {
  const std::string dir = TempDir();
  Ref<_Image> copy = Picture(1, 8, 8, 9);
  {
    // No such directory.
    Ref<_Image> image = Picture(1, 8, 8, 9);
    image->SetNumber(1);
    EXPECT_FALSE(image->SaveTemporary((dir + "/missing/1-").c_str()));
    ASSERT_TRUE(image->HasPixels());
    EXPECT_EQ(std::memcmp(image->Pixels(), copy->Pixels(), copy->ByteSize()), 0);
  }
  {
    // A link planted where the swap file goes is never followed, nor its target written.
    const std::string target = dir + "/target";
    close(open(target.c_str(), O_CREAT | O_WRONLY, 0600));
    ASSERT_EQ(symlink(target.c_str(), (dir + "/1-2").c_str()), 0);
    Ref<_Image> image = Picture(1, 8, 8, 9);
    image->SetNumber(2);
    EXPECT_FALSE(image->SaveTemporary((dir + "/1-").c_str()));
    EXPECT_TRUE(image->HasPixels());
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 0);
    unlink((dir + "/1-2").c_str());
    unlink(target.c_str());
  }
  {
    // A short swap file reads as missing.
    Ref<_Image> image = Picture(1, 8, 8, 9);
    image->SetNumber(3);
    ASSERT_TRUE(image->SaveTemporary((dir + "/1-").c_str()));
    ASSERT_EQ(truncate((dir + "/1-3").c_str(), 100), 0);
    EXPECT_FALSE(image->LoadTemporary((dir + "/1-").c_str()));
    EXPECT_FALSE(image->HasPixels());
    image->DeleteTemporary((dir + "/1-").c_str());
  }
  {
    // A wrapped host buffer is never written.
    uint8_t host[64] = {};
    int err = 0;
    Ref<_Image> image = _Image::Wrap(nullptr, IMAGE_FORMAT_RGBA, 4, 4, 16, host, &err);
    ASSERT_EQ(err, 0);
    image->SetNumber(4);
    EXPECT_FALSE(image->SaveTemporary((dir + "/1-").c_str()));
    EXPECT_EQ(image->Pixels(), host);
  }
  rmdir(dir.c_str());
}

TEST(ImageCacheTest, CapacityAndPrefix) {
  struct Case {
    int asked, slots;
  } cases[] = {{3, 5}, {30, 20}, {0, 0}, {-2, 0}, {7, 7}};
  for (const Case& c : cases) {
    int err = 0;
    Owned<_Image_Cache> cache = _Image_Cache::New(nullptr, c.asked, &err);
    EXPECT_EQ(cache->Capacity(), c.slots) << c.asked;
  }
  struct Prefix {
    const char* dir;
    int slot;
    const char* prefix;
  } prefixes[] = {
      {"/tmp/", 3, "/tmp/3-"}, {"/data/tmp", 2, "/data/tmp/2-"}, {"C:\\tmp\\x", 1, "C:/tmp/x/1-"}};
  for (const Prefix& p : prefixes) {
    int err = 0;
    Owned<_Image_Cache> cache = _Image_Cache::New(nullptr, 20, &err);
    cache->SetTemporary(p.dir, p.slot, &err);
    EXPECT_STREQ(cache->Prefix(), p.prefix);
  }
}

TEST(ImageRegistryTest, UsesKeepPicturesInMemoryAndLowMemorySwapsTheOthers) {
  const std::string dir = TempDir();
  Owner owner;
  int err = 0;
  Owned<_Image_Registry> registry = _Image_Registry::New(nullptr, &owner, &err);
  ASSERT_EQ(err, 0);
  for (int id = 1; id <= 4; ++id) {
    Ref<_Image> image = Picture(id * 10, 16, 16, static_cast<uint8_t>(id));
    registry->AddImage(image.get(), &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(owner.last_drawable, id * 10);
  }
  EXPECT_FALSE(registry->FindImage(99));
  // Without a swap directory nothing is ever freed.
  EXPECT_EQ(registry->LowMemory(), 0);
  registry->SetTemporary(dir.c_str(), 2, &err);
  registry->Cache()->BuildTable(5, &err);

  ImageUse held = registry->FindImage(10);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->UseCount(), 1);
  // The first call turns caching on; the next ones free pictures nobody uses, never the two
  // newest slots and never a picture in use.
  for (int i = 0; i < 10; ++i) registry->LowMemory();
  // Once nothing is left to free the answer is 0: a picture already swapped out is no memory
  // won, and an answer of 1 would have the allocator try again for ever.
  EXPECT_EQ(registry->LowMemory(), 0);
  ImageUse again = registry->FindImage(10);
  EXPECT_EQ(again->UseCount(), 2);
  EXPECT_TRUE(again->HasPixels());
  again.reset();
  held.reset();

  // Every picture comes back, identical.
  for (int id = 1; id <= 4; ++id) {
    ImageUse use = registry->FindImage(id * 10);
    ASSERT_TRUE(use);
    Ref<_Image> copy = Picture(id * 10, 16, 16, static_cast<uint8_t>(id));
    EXPECT_EQ(std::memcmp(use->Pixels(), copy->Pixels(), copy->ByteSize()), 0) << id;
  }
  for (int id = 1; id <= 4; ++id) EXPECT_EQ(registry->FindImage(id * 10)->UseCount(), 1);
  registry.reset();  // removes the swap files of pictures not in use
  EXPECT_EQ(rmdir(dir.c_str()), 0);
}

TEST(ImageRegistryTest, UnregisteredPicturesStayOutOfTheCacheAndAreNeverSwapped) {
  const std::string dir = TempDir();
  Owner owner;
  int err = 0;
  Owned<_Image_Registry> registry = _Image_Registry::New(nullptr, &owner, &err);
  registry->SetTemporary(dir.c_str(), 2, &err);
  registry->Cache()->BuildTable(2, &err);
  ASSERT_EQ(err, 0);
  // Metafile bitmaps have no id: each use leaves them out of the table, so none is swapped out
  // under another's name or kept after its owner lets it go.
  std::vector<Ref<_Image>> bitmaps;
  for (int i = 0; i < 4; ++i) {
    bitmaps.push_back(Picture(-1, 8, 8, static_cast<uint8_t>(i + 1)));
    ImageUse use = registry->UseImage(bitmaps.back().get());
    ASSERT_TRUE(use);
  }
  for (int i = 0; i < 10; ++i) registry->LowMemory();
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(bitmaps[static_cast<size_t>(i)]->HasPixels()) << i;
    EXPECT_EQ(bitmaps[static_cast<size_t>(i)]->Pixels()[0], i + 1);
    EXPECT_FALSE(bitmaps[static_cast<size_t>(i)]->SaveTemporary(dir.c_str()));
  }
  bitmaps.clear();  // freed while the registry lives on: nothing may point at them
  for (int i = 0; i < 10; ++i) registry->LowMemory();
  registry.reset();
  EXPECT_EQ(rmdir(dir.c_str()), 0);
}

TEST(ImageCacheTest, AddCacheMovesToFrontAndEvictsOnlyUnused) {
  const std::string dir = TempDir();
  int err = 0;
  Owned<_Image_Cache> cache = _Image_Cache::New(nullptr, 5, &err);
  cache->SetTemporary(dir.c_str(), 1, &err);
  Array<Ref<_Image>> images;
  for (int i = 0; i < 6; ++i) {
    images.Add(Picture(i, 4, 4, 1), &err);
    images[i]->SetNumber(i + 1);
  }
  EXPECT_TRUE(cache->BuildCaching(images));  // five slots, then the sixth picture...
  EXPECT_FALSE(images[5]->HasPixels());      // ...was swapped out
  EXPECT_TRUE(cache->Caching());
  // The picture in slot 4 moves to slot 0 and nothing leaves.
  EXPECT_TRUE(cache->AddCache(images[4].get()));
  EXPECT_EQ(cache->Slot(0), images[4].get());
  EXPECT_EQ(cache->Slot(1), images[0].get());
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(images[i]->HasPixels());
  // Bringing the sixth back evicts the oldest slot's picture.
  ImageUse use = ImageUse::Take(images[3].get());
  EXPECT_TRUE(cache->AddCache(images[5].get()));
  EXPECT_TRUE(images[5]->HasPixels());
  EXPECT_TRUE(images[3]->HasPixels());  // in use: it just left the table
  EXPECT_EQ(cache->Slot(0), images[5].get());
  use.reset();
  for (auto& image : images) image->DeleteTemporary(cache->Prefix());
  rmdir(dir.c_str());
}

TEST(ImageRegistryTest, PicturesInUseStayWhileOtherThreadsSwap) {
  const std::string dir = TempDir();
  Owner owner;
  int err = 0;
  Owned<_Image_Registry> registry = _Image_Registry::New(nullptr, &owner, &err);
  registry->SetTemporary(dir.c_str(), 4, &err);
  registry->Cache()->BuildTable(5, &err);
  constexpr int kPictures = 12;
  for (int id = 1; id <= kPictures; ++id)
    registry->AddImage(Picture(id, 24, 24, static_cast<uint8_t>(id)).get(), &err);
  std::atomic<bool> done{false};
  std::atomic<int> wrong{0}, missing{0};
  std::thread swapper([&] {
    while (!done.load()) registry->LowMemory();
  });
  std::vector<std::thread> users;
  for (int t = 0; t < 4; ++t) {
    users.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        const int id = 1 + (i * 7 + t) % kPictures;
        ImageUse use = registry->FindImage(id);
        if (!use) {
          ++missing;
          continue;
        }
        Ref<_Image> expected = Picture(id, 24, 24, static_cast<uint8_t>(id));
        if (std::memcmp(use->Pixels(), expected->Pixels(), expected->ByteSize()) != 0) ++wrong;
      }
    });
  }
  for (std::thread& user : users) user.join();
  done = true;
  swapper.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(missing.load(), 0);
  registry.reset();
  EXPECT_EQ(rmdir(dir.c_str()), 0);
}

}  // namespace
}  // namespace zq
