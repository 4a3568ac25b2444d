// A small document family for the framework's tests: a reader that reads a given number of
// steps (or fails), a viewer whose layout job adds one page per step, and counters of what ran.
#pragma once

#include <functional>
#include <vector>

#include "framework/jobs/align_progress.h"
#include "framework/reader/doc_reader.h"
#include "framework/viewer/viewer.h"

namespace zq::testing_support {

class FakeViewer;

/// A layout node that adds one page per call until `pages` are laid out.
class PageNode final : public _ALIGN_Hcy {
 public:
  void Set(FakeViewer* viewer, int pages) {
    viewer_ = viewer;
    pages_ = pages;
  }
  _ALIGN_Hcy* DoAlign(int* counter, int* err) override;

 private:
  FakeViewer* viewer_ = nullptr;
  int pages_ = 0;
  int done_ = 0;
};

class FakeLayout final : public _ALIGN_PROGRESS {
 public:
  void DoStart(int* err) override;
  int pages = 0;
};

class FakeViewer final : public _VIEWER {
 public:
  static Ref<FakeViewer> New(void* app, int* err) {
    Ref<FakeViewer> v = Make<FakeViewer>(app, err);
    if (*err) return nullptr;
    v->DocConstruct(err);
    if (*err) return nullptr;
    return v;
  }

  int ViewerType() override { return VIEWER_TYPE_TEXT; }
  /// Starts a layout of `pages` pages; runs when the slice gives the viewer a turn.
  void StartLayout(int pages, int* err) {
    layout_ = Make<FakeLayout>(app(), err, static_cast<_VIEWER*>(this));
    if (*err) return;
    layout_->pages = pages;
    layout_->Start();
  }
  void DoProgress(int* err) override {
    ++viewer_turns;
    if (step_hook) return step_hook(err);
    if (step_result) {
      *err = step_result;
      return;
    }
    *err = ERR_OK;
    if (layout_ && layout_->IsDoing()) {
      layout_->Progress(err);
      if (!*err && layout_->IsDone()) SetAlignDone();
    }
  }
  bool IsAligning() override { return layout_ && layout_->IsDoing(); }
  void StopAligning(int* err) override {
    *err = ERR_OK;
    ++stop_aligning;
    if (layout_) layout_->Stop();
  }
  void SetTextPageSize(int width, int height) override {
    text_width = width;
    text_height = height;
  }
  void SetTextMargins(int l, int t, int r, int b) override { margins = {l, t, r, b}; }
  bool DrawsFinishedPagesAtOnce() const override { return at_once; }

  int viewer_turns = 0;
  bool at_once = false;  // drawings of finished pages may share the document lock
  int stop_aligning = 0;
  int step_result = 0;                  // a status every viewer step reports, when set
  std::function<void(int*)> step_hook;  // runs in place of the viewer step, when set
  int text_width = 0;
  int text_height = 0;
  std::vector<int> margins;
  Ref<FakeLayout> layout_;
};

/// A reader that succeeds `steps` times with ERR_CONTINUE (one byte each), then ends reading,
/// or fails with `fail_with` at step `fail_at`.
class FakeReader final : public _DOC_READER {
 public:
  static Ref<FakeReader> New(void* app, int* err) {
    Ref<FakeReader> r = Make<FakeReader>(app, err);
    if (*err) return nullptr;
    r->DocConstruct(err);
    if (*err) return nullptr;
    Ref<FakeViewer> v = FakeViewer::New(app, err);
    if (*err) return nullptr;
    r->SetViewer(v.get());
    return r;
  }
  FakeViewer* fake_viewer() { return static_cast<FakeViewer*>(Viewer()); }

  void Reading(int* err) override {
    ++reads;
    if (read_hook) read_hook();
    if (fail_at >= 0 && reads > fail_at) {
      *err = fail_with;
      return;
    }
    AddProcessedBytes(1);
    if (reads >= steps) {
      *err = ERR_OK;
      fake_viewer()->SetDocFlag(DOC_FLAG_READ_DONE | DOC_FLAG_DRAWABLE);
      SetReadingEnded();
      return;
    }
    *err = ERR_CONTINUE;
  }
  void StopReading() override { ++stop_reading; }

  int steps = 1000000;
  int reads = 0;
  int fail_at = -1;
  int fail_with = ERR_CORRUPT;
  int stop_reading = 0;
  std::function<void()> read_hook;
};

/// A picture job that reports the given statuses, one per step.
class ScriptedDecoder final : public _IMG_DECODER {
 public:
  void DoProgress(int* err) override {
    *err = results.empty() ? ERR_OK : results.front();
    if (!results.empty()) results.erase(results.begin());
  }
  std::vector<int> results;
};

/// Queues one picture job on the reader whose steps report `results`.
inline void QueuePicture(_DOC_READER* reader, std::vector<int> results) {
  int err = 0;
  Ref<ScriptedDecoder> job = Make<ScriptedDecoder>(nullptr, &err);
  job->results = std::move(results);
  Ref<_IMG_PARSE_ITEM> item = _IMG_PARSE_ITEM::New(nullptr, job.get(), &err);
  reader->ImageLoader()->AddItem(item.get(), &err);
}

inline _ALIGN_Hcy* PageNode::DoAlign(int*, int* err) {
  *err = ERR_OK;
  if (done_ >= pages_) {
    _ALIGN_Hcy* parent = Parent();
    Release(this);
    return parent;
  }
  ++done_;
  Owned<_PAGE_STYLE> page = Make<_PAGE_STYLE>(app(), err);
  if (*err) return this;
  page->page_number = done_;
  page->width = 5100;
  page->height = 6600;
  viewer_->AddPage(std::move(page), err);
  return this;
}

inline void FakeLayout::DoStart(int* err) {
  Owned<PageNode> root = Make<PageNode>(app(), err);
  if (*err) return;
  root->Set(static_cast<FakeViewer*>(Viewer()), pages);
  SetRoot(root.release());
}

}  // namespace zq::testing_support
