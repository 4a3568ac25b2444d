/*
 * Drives the loader's queue by hand, one DoProgress call at a time, then checks what the items and
 * the registry hold. A job wraps encoded bytes under an id, an item wraps a job and may carry a
 * name, and the loader takes items until its queue is empty. Pictures and names are then looked up
 * in the registry given to the jobs; the stop test gives none, as its jobs never run.
 */
#include <gtest/gtest.h>

#include "graphics/image/image_loader.h"
#include "graphics/image/image_registry.h"
#include "graphics/metafile/player.h"
#include "picture_builders.h"

namespace zq {
namespace {

struct Owner final : ImageRegistryOwner {
  void SetImageDrawable(int) override {}
};

// n counts pixels, not bytes: 300 * 200 gives 240000 bytes.
std::vector<uint8_t> Opaque(int n) { return std::vector<uint8_t>(static_cast<size_t>(n) * 4, 200); }

TEST(ImageLoaderTest, JobsRunInOrderAndFailuresBecomeImageStates) {
  Owner owner;
  int err = 0;
  Owned<_Image_Registry> registry = _Image_Registry::New(nullptr, &owner, &err);
  Owned<_IMG_PARSE> loader = _IMG_PARSE::New(nullptr, &err);
  const test::Bytes png = test::MakePng(300, 200, Opaque(300 * 200));
  const test::Bytes bad = {0xFF, 0xD8, 0xFF, 0xC0, 0, 0};
  // The bad job sits before the last good one, so a failure that halted the queue would leave
  // items[3] without a picture.
  struct Job {
    int id;
    const test::Bytes* bytes;
  } jobs[] = {{7, &png}, {7, &png}, {8, &bad}, {9, &png}};
  Array<Ref<_IMG_PARSE_ITEM>> items;
  items.SetApp(nullptr);
  for (const Job& j : jobs) {
    Ref<_IMG_DECODER> job =
        _IMG_DECODER::New(nullptr, registry.get(), j.id, IMAGE_FILE_RASTER, *j.bytes, &err);
    Ref<_IMG_PARSE_ITEM> item = _IMG_PARSE_ITEM::New(nullptr, job.get(), &err);
    // Works for one-digit ids only; id 9 becomes p9, which the lookups below rely on.
    const uint16_t name[] = {'p', static_cast<uint16_t>('0' + j.id)};
    item->SetImageName(name, &err);
    loader->AddItem(item.get(), &err);
    items.Add(item, &err);
  }
  EXPECT_EQ(items[0]->ImageID(), 7);
  int state = 0, turns = 0;
  // The turn limit turns a stuck queue into failed checks instead of a hang.
  while (!loader->IsEmpty() && turns < 1000) {
    loader->DoProgress(&err);
    // Gathered with OR, since a later turn may overwrite err and hide the failure of job 8.
    state |= ImageStateOf(err);
    ++turns;
  }
  EXPECT_EQ(state, IMAGE_STATE_FAILED);
  ASSERT_TRUE(items[0]->Image());
  EXPECT_EQ(items[1]->Image(), items[0]->Image());  // the same id reuses the first picture
  EXPECT_FALSE(items[2]->DrawItem());
  ASSERT_TRUE(items[3]->Image());
  EXPECT_EQ(items[3]->ImageID(), -1);  // the job is gone
  const uint16_t name[] = {'p', '9'};
  EXPECT_EQ(registry->FindImageId(name), 9);
  // Names of 8-bit characters find the same pictures: a given length, or up to the terminator.
  const uint8_t bytes[] = "xxp9";
  // Offset 2 skips "xx" and -1 reads on to the terminator, giving p9; length 1 gives just p, which
  // is unknown, hence 0.
  EXPECT_EQ(registry->FindImageId(bytes, 2, -1), 9);
  EXPECT_EQ(registry->FindImageId(bytes, 2, 1), 0);
  // Length 4 registers "logo" without its extension.
  registry->AddImageName(reinterpret_cast<const uint8_t*>("logo.png"), 4, 11, &err);
  EXPECT_EQ(err, 0);
  const uint16_t logo[] = {'l', 'o', 'g', 'o'};
  EXPECT_EQ(registry->FindImageId(logo), 11);
  EXPECT_EQ(registry->FindImageId(reinterpret_cast<const uint8_t*>("logo"), 0, -1), 11);
  EXPECT_EQ(registry->FindImageId(nullptr, 0, -1), 0);
  EXPECT_EQ(ImageStateOf(ERR_NO_IMAGE_MEMORY), IMAGE_STATE_NO_MEMORY);
  EXPECT_EQ(ImageStateOf(ERR_NO_MEMORY), IMAGE_STATE_NO_MEMORY);
}

TEST(ImageLoaderTest, StopDropsTheQueueAndRefusesNewItems) {
  int err = 0;
  Owned<_IMG_PARSE> loader = _IMG_PARSE::New(nullptr, &err);
  const test::Bytes png = test::MakePng(2, 2, Opaque(4));
  InstallMetafileJobs();
  // PNG bytes will do here: IsEMF is asked before any job runs, so the answer has to come from the
  // file type.
  Ref<_IMG_DECODER> wmf = _IMG_DECODER::New(nullptr, nullptr, 1, IMAGE_FILE_WMF, png, &err);
  ASSERT_EQ(err, 0);
  Ref<_IMG_PARSE_ITEM> metafile = _IMG_PARSE_ITEM::New(nullptr, wmf.get(), &err);
  EXPECT_TRUE(metafile->IsEMF());  // known before the job has run
  // A metafile read from a file of its own is a metafile too, before its job runs as after.
  Ref<_IMG_DECODER> file = _IMG_DECODER::New(nullptr, nullptr, 2, IMAGE_FILE_EMF_FILE, png, &err);
  ASSERT_EQ(err, 0);
  EXPECT_TRUE(_IMG_PARSE_ITEM::New(nullptr, file.get(), &err)->IsEMF());
  Ref<_IMG_DECODER> job = _IMG_DECODER::New(nullptr, nullptr, 1, IMAGE_FILE_RASTER, png, &err);
  Ref<_IMG_PARSE_ITEM> item = _IMG_PARSE_ITEM::New(nullptr, job.get(), &err);
  EXPECT_FALSE(item->IsEMF());
  loader->AddItem(item.get(), &err);
  loader->Stop();
  // Refused without an error; the count of 1 is the item queued before Stop.
  loader->AddItem(item.get(), &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(loader->Count(), 1);
  // This turn empties the queue without running the job, so the item stays unfinished.
  loader->DoProgress(&err);
  EXPECT_TRUE(loader->IsEmpty());
  EXPECT_FALSE(item->Finished());
}

}  // namespace
}  // namespace zq
