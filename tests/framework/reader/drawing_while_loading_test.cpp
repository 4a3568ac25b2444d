#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/fake_family.h"

namespace zq {
namespace {

using testing_support::FakeReader;

// Reads the viewer's pages while it draws: what a drawing step may touch of the model.
class PageCountNode final : public _DRAW_Hcy {
 public:
  _DRAW_Hcy* DoDraw(_DC* dc, int*, int* err) override {
    *err = ERR_OK;
    _PAGE_STYLE* page = viewer->GetPage(1);
    if (page) sum += page->width;
    if (skip) dc->AddImageUndrawID(skip, err);
    if (--pieces > 0) return this;
    _DRAW_Hcy* parent = Parent();
    Release();
    return parent;
  }
  _VIEWER* viewer = nullptr;
  int pieces = 20;
  int skip = 0;
  int64_t sum = 0;
};

class CountJob final : public _DRAW_PROGRESS {
 public:
  void DoStart(int* err) override {
    _DRAW_PROGRESS::DoStart(err);
    if (*err) return;
    Owned<PageCountNode> node = Make<PageCountNode>(app(), err);
    if (*err) return;
    node->viewer = Viewer();
    node->skip = skip;
    SetRoot(node.release());
  }
  int skip = 0;
};

Ref<CountJob> NewJob(_DOC_READER* reader, int page, int skip) {
  int err = 0;
  Ref<_NULL_DC> dc = _NULL_DC::New(nullptr, &err);
  Ref<CountJob> job = Make<CountJob>(nullptr, &err, reader->Viewer(), static_cast<_DC*>(dc.get()));
  job->page = page;
  job->skip = skip;
  job->watch_stop = false;
  job->Start();
  return job;
}

TEST(DrawingWhileLoading, EightDrawersAndTheLoadingThreadShareTheDocumentLock) {
  int err = 0;
  Ref<FakeReader> reader = FakeReader::New(nullptr, &err);
  reader->steps = 200;
  reader->fake_viewer()->StartLayout(300, &err);
  std::atomic<bool> loaded{false};
  std::thread loading([&] {
    while (!reader->IsReadingFinished()) {
      DocumentLock::Turn turn(reader->DocLock());
      int e = 0;
      reader->IdleProgress(100, &e);
    }
    loaded = true;
  });
  std::vector<std::thread> drawers;
  std::atomic<int> drawn{0};
  for (int t = 0; t < 8; ++t) {
    drawers.emplace_back([&, t] {
      for (int n = 0; n < 20; ++n) {
        Ref<CountJob> job = NewJob(reader.get(), t + 1, 0);
        int e = 0;
        while (reader->DrawStep(job.get(), &e)) {
        }
        EXPECT_EQ(e, ERR_OK);
        if (job->IsDone()) ++drawn;
      }
    });
  }
  for (auto& d : drawers) d.join();
  loading.join();
  EXPECT_TRUE(loaded.load());
  EXPECT_EQ(drawn.load(), 160);
  EXPECT_EQ(reader->Viewer()->PageCount(), 300);
  EXPECT_EQ(reader->Viewer()->PolledPageCount(), 300);
}

TEST(DrawingWhileLoading, IncompletePagesAreKeptUntilTheirPicturesAreReady) {
  int err = 0;
  Ref<FakeReader> reader = FakeReader::New(nullptr, &err);
  Ref<CountJob> job = NewJob(reader.get(), 3, 77);
  while (reader->DrawStep(job.get(), &err)) {
  }
  ASSERT_TRUE(job->IsDone());
  EXPECT_TRUE(reader->NoteDrawnPage(job.get(), &err));
  _PAGE_UnDrawed_Manager* undrawn = reader->Viewer()->UndrawnPages();
  ASSERT_EQ(undrawn->RecordCount(), 1);
  undrawn->WatchPage(3, &err);
  Array<int> ready;
  undrawn->TakeReadyPages(&ready, false, &err);
  EXPECT_EQ(ready.Size(), 0);
  reader->Viewer()->SetImageDrawable(77);
  undrawn->TakeReadyPages(&ready, false, &err);
  ASSERT_EQ(ready.Size(), 1);
  EXPECT_EQ(ready[0], 3);

  // Drawn whole, the page's record goes.
  Ref<CountJob> whole = NewJob(reader.get(), 4, 0);
  while (reader->DrawStep(whole.get(), &err)) {
  }
  Ref<CountJob> again = NewJob(reader.get(), 4, 5);
  while (reader->DrawStep(again.get(), &err)) {
  }
  EXPECT_TRUE(reader->NoteDrawnPage(again.get(), &err));
  EXPECT_FALSE(reader->NoteDrawnPage(whole.get(), &err));
  EXPECT_EQ(undrawn->RecordCount(), 0);
}

}  // namespace
}  // namespace zq
