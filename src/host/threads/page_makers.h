// Synchronous page images: a pool of makers, each drawing one page on its caller's thread.
//
// Closing refuses new renders, stops the running ones and waits until no maker is in use, so the
// document is never released under a drawing.
#pragma once

#include <atomic>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/platform/mutex.h"
#include "host/document/document.h"

namespace zq {

/// One synchronous renderer: drives a page job to its end unless it is killed.
class pageImageMaker final : public _REF_CLASS {
 public:
  /// Draws `request` of `doc`; a killed drawing reports ERR_PAGE_INCOMPLETE.
  void Render(HostDocument* doc, const PageRequest& request, int* err);
  /// Stops the drawing from another thread; the maker refuses work from now on.
  void KillProgress();
  bool IsKilled() const { return killed_.load(); }

 private:
  friend class PageMakerPool;
  Mutex lock_;  // guards job_ between the drawing thread and KillProgress
  Ref<PageJob> job_;
  Owned<_BASE_CLASS> engine_;  // the maker's font engine, reused while it stays in the pool
  std::atomic<bool> killed_{false};
  bool in_use_ = false;  // under the pool's mutex
};

class PageMakerPool {
 public:
  /// At most this many makers draw for one handle at once.
  static constexpr int kMaxMakers = 11;
  /// Idle makers kept between requests.
  static constexpr int kKeptMakers = 9;

  void SetApp(void* app) {
    app_ = app;
    makers_.SetApp(app);
  }

  /// A free maker, marked in use; null with ERR_TOO_MANY_RENDERERS when all are busy, or
  /// ERR_FAILED while the document is closing.
  Ref<pageImageMaker> Take(int* err);
  /// Gives a maker back.
  void Give(Ref<pageImageMaker> maker);
  /// Refuses new makers, kills the busy ones and waits until none is in use; then empties the pool.
  /// New makers stay refused until EndClose.
  void BeginClose();
  void EndClose();

 private:
  void* app_ = nullptr;
  Mutex mutex_;
  CondVar idle_;
  Array<Ref<pageImageMaker>> makers_;
  int in_use_ = 0;
  bool closing_ = false;
};

}  // namespace zq
