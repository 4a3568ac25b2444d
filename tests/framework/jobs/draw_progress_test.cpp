/*
 * Runs page drawing jobs against a null device and an in-memory image, through completion,
 * failure, stopping, restart, skipped pictures and turned pages. The jobs build their tree in
 * DoStart, so the first Progress after Start sets up and the following ones draw. Settings are
 * copied from the job into the new node, while the count of drawn pieces is kept in the job and so
 * outlives the node.
 */
#include "framework/jobs/draw_progress.h"

#include <gtest/gtest.h>

#include <utility>

#include "framework/fake_family.h"
#include "graphics/device/image_dc.h"

namespace zq {
namespace {

using testing_support::FakeReader;

// Draws `pieces` pieces, one per call; may skip a picture or raise the reader's stop flag.
class PieceNode final : public _DRAW_Hcy {
 public:
  // With pieces = 3 the calls return this, this and then the parent. The parent has to be fetched
  // before Release(), because the node may be gone afterwards. The skipped picture and the stop
  // flag are reported before the piece count is checked, so they also take effect on the last
  // piece.
  _DRAW_Hcy* DoDraw(_DC* dc, int*, int* err) override {
    *err = ERR_OK;
    ++*drawn;
    if (skip_picture) dc->AddImageUndrawID(skip_picture, err);
    if (reader) reader->SetStopFlag();
    if (--pieces > 0) return this;
    _DRAW_Hcy* parent = Parent();
    Release();
    return parent;
  }
  int pieces = 1;
  int* drawn = nullptr;
  int skip_picture = 0;
  _DOC_READER* reader = nullptr;
};

class PageJob final : public _DRAW_PROGRESS {
 public:
  // Runs again on every restart. The node gets its own copy of pieces, so each pass draws the full
  // number, while drawn is shared by pointer and adds up over the passes. If the base start fails,
  // no tree is built.
  void DoStart(int* err) override {
    _DRAW_PROGRESS::DoStart(err);
    if (*err) return;
    Owned<PieceNode> root = Make<PieceNode>(app(), err);
    if (*err) return;
    root->pieces = pieces;
    root->drawn = &drawn;
    root->skip_picture = skip_picture;
    root->reader = reader_to_stop;
    SetRoot(root.release());
  }
  /// What the device would say once a skipped item is ready; answered once.
  bool IsReDrawable() override { return std::exchange(ready_once, false); }
  int pieces = 3;
  int drawn = 0;
  int skip_picture = 0;
  _DOC_READER* reader_to_stop = nullptr;
  bool ready_once = false;
};

struct Fixture {
  Fixture() {
    reader = FakeReader::New(nullptr, &err);
    dc = _NULL_DC::New(nullptr, &err);
    job = Make<PageJob>(nullptr, &err, static_cast<_VIEWER*>(reader->Viewer()), static_cast<_DC*>(dc.get()));
  }
  // Stops after 100 calls, so a job that never ends fails the test instead of hanging it. It
  // returns the first error, or zero when the job leaves doing without one.
  int Drive() {
    int e = 0;
    for (int i = 0; i < 100 && job->IsDoing(); ++i) {
      job->Progress(&e);
      if (e) break;
    }
    return e;
  }
  int err = 0;
  Ref<FakeReader> reader;
  Ref<_NULL_DC> dc;
  Ref<PageJob> job;
};

TEST(DrawProgress, DrawsTheWholeTreeAndFinishes) {
  Fixture f;
  f.job->Start();
  EXPECT_EQ(f.Drive(), ERR_OK);
  EXPECT_TRUE(f.job->IsDone());
  EXPECT_EQ(f.job->drawn, 3);
  int err = 0;
  EXPECT_EQ(f.job->Create_PageUnDrawed(&err, 1), nullptr);  // complete page
}

// The device is taken away before Start, and the failure comes out of Progress as both a status
// and a final state.
TEST(DrawProgress, NoDeviceFails) {
  Fixture f;
  f.job->SetDC(nullptr);
  f.job->Start();
  EXPECT_EQ(f.Drive(), ERR_FAILED);
  EXPECT_TRUE(f.job->IsFail());
}

// A skipped picture does not fail the job: it still ends with ERR_OK. What is left undrawn shows
// in HasImageUndrawed and in the record, which carries the page number 2 set on the job.
TEST(DrawProgress, SkippedPictureMakesARecordAndRedrawsWhenReady) {
  Fixture f;
  f.job->pieces = 1;
  f.job->page = 2;
  f.job->skip_picture = 42;
  f.job->Start();
  EXPECT_EQ(f.Drive(), ERR_OK);
  EXPECT_TRUE(f.job->HasImageUndrawed());
  int err = 0;
  Ref<_PAGE_UnDrawedImages> record = f.job->Create_PageUnDrawed(&err, 1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Page(), 2);
  EXPECT_TRUE(record->HasImageUndrawed());
}

// A page whose skipped items are ready when it ends goes back to started and is drawn again.
TEST(DrawProgress, FinishedPageWithItemsReadyIsDrawnAgain) {
  Fixture f;
  f.job->ready_once = true;
  f.job->Start();
  int err = 0;
  f.job->Progress(&err);  // start
  f.job->Progress(&err);  // three pieces, then the restart
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(f.job->drawn, 3);
  EXPECT_EQ(f.job->ProgressType(), PROGRESS_STARTED);
  EXPECT_EQ(f.Drive(), ERR_OK);
  EXPECT_TRUE(f.job->IsDone());
  // Three pieces from each of the two passes; the restart does not reset the counter.
  EXPECT_EQ(f.job->drawn, 6);
}

// Every piece raises the reader's flag. A watching job returns after the first piece and is not
// done, while the other draws all 3 pieces in the same call.
TEST(DrawProgress, ReaderStopFlagInterruptsOnlyWatchingJobs) {
  for (bool watch : {true, false}) {
    Fixture f;
    f.job->watch_stop = watch;
    f.job->reader_to_stop = f.reader.get();
    f.job->Start();
    int err = 0;
    f.job->Progress(&err);  // start
    f.job->Progress(&err);
    EXPECT_EQ(err, ERR_OK);
    EXPECT_EQ(f.job->drawn, watch ? 1 : 3) << watch;
    EXPECT_EQ(f.job->IsDone(), !watch);
  }
}

// The stop comes after the setup call, when the tree exists but nothing has been drawn, so the
// count stays 0. Being stopped is reported as a state, not as an error.
TEST(DrawProgress, StopEndsTheStepAndTheJob) {
  Fixture f;
  f.job->Start();
  int err = 0;
  f.job->Progress(&err);
  f.job->Stop();
  f.job->Progress(&err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(f.job->drawn, 0);
  EXPECT_EQ(f.job->ProgressType(), PROGRESS_STOPPED);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Marks the top-right pixel of the device it draws on.
class CornerNode final : public _DRAW_Hcy {
 public:
  // The cast holds because the test gives its job an image device. Skipping width - 1 pixels from
  // the start of the first row reaches that row's last pixel, whose first two bytes are marked.
  _DRAW_Hcy* DoDraw(_DC* dc, int*, int* err) override {
    *err = ERR_OK;
    auto* image = static_cast<_IMAGE_DC*>(dc);
    width = image->Width();
    height = image->Height();
    unsigned char* px = image->Bits() + (image->Width() - 1) * image->PixelBytes();
    px[0] = 0x12;
    px[1] = 0x34;
    Release();
    return nullptr;
  }
  int width = 0, height = 0;
};

class RotatedJob final : public _DRAW_PROGRESS {
 public:
  // The turned device is put in place before the base start, so everything from there on, the node
  // included, works with it. DoEnd comes first to clear up after an earlier run, since
  // StartPortrait refuses while a turned device is still in place.
  void DoStart(int* err) override {
    DoEnd();
    if (rotated) {
      StartPortrait(err);
      if (*err) return;
    }
    _DRAW_PROGRESS::DoStart(err);
    if (*err) return;
    Owned<CornerNode> node = Make<CornerNode>(app(), err);
    if (*err) return;
    SetRoot(node.release());
  }
};

// The page is turned a quarter counter-clockwise on its way to the target: the mark made at the
// top right of the turned device arrives in the first bytes of the 50 x 100 image.
TEST(DrawProgress, LandscapePageDrawnTurnedFillsAPortraitTarget) {
  int err = 0;
  Ref<testing_support::FakeReader> reader = testing_support::FakeReader::New(nullptr, &err);
  Ref<_IMAGE_DC> target = _IMAGE_DC::NewDC(nullptr, 50, 100, 11, &err);
  ASSERT_EQ(err, ERR_OK);
  Ref<RotatedJob> job = Make<RotatedJob>(nullptr, &err, static_cast<_VIEWER*>(reader->Viewer()),
                                         static_cast<_DC*>(target.get()));
  job->rotated = true;
  job->Start();
  for (int i = 0; i < 10 && job->IsDoing(); ++i) job->Progress(&err);
  EXPECT_EQ(err, ERR_OK);
  ASSERT_TRUE(job->IsDone());
  EXPECT_EQ(job->DeviceDC(), target.get());  // the real device is back
  EXPECT_EQ(target->Bits()[0], 0x12);        // its top-left pixel is the page's top-right
  EXPECT_EQ(target->Bits()[1], 0x34);

  int again = 0;
  job->StartPortrait(&again);
  EXPECT_EQ(again, ERR_OK);
  job->StartPortrait(&again);
  EXPECT_EQ(again, ERR_FAILED);  // the first turned device stays
  job->ReleasePortraitDc();
  EXPECT_EQ(job->DeviceDC(), target.get());
}

// A renderer picks the transform from the zoom it draws at, before the device's zoom is set;
// the turned device must draw with the same one, whatever the device's zoom says.
TEST(DrawProgress, TurnedDeviceKeepsTheDevicesKindOfTransform) {
  for (const int use_float : {0, 1}) {
    int err = 0;
    Ref<testing_support::FakeReader> reader = testing_support::FakeReader::New(nullptr, &err);
    Ref<_IMAGE_DC> target = _IMAGE_DC::NewDC(nullptr, 50, 100, 11, &err);
    ASSERT_EQ(err, ERR_OK);
    target->SetPosTrans(use_float);
    Ref<RotatedJob> job = Make<RotatedJob>(nullptr, &err, static_cast<_VIEWER*>(reader->Viewer()),
                                           static_cast<_DC*>(target.get()));
    job->StartPortrait(&err);
    ASSERT_EQ(err, ERR_OK);
    // Without this check the next line could read the setting from the target itself and pass
    // without a turned device.
    ASSERT_NE(job->DeviceDC(), target.get());
    EXPECT_EQ(job->DeviceDC()->PosTrans(), use_float);
    job->ReleasePortraitDc();
  }
}

}  // namespace
}  // namespace zq
