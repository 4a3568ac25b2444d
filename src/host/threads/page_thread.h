// The asynchronous page renderer: one request at a time, drawn on a thread of its own and ended
// by the image callback. It also watches pages that were drawn with parts missing and announces
// them once those parts are ready.
#pragma once

#include <atomic>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/platform/mutex.h"
#include "host/document/document.h"
#include "host/threads/thread.h"
#include "zqviewer.h"

namespace zq {

class Page_Creater final : public _BASE_CLASS {
 public:
  void Construct(int* err) { *err = 0; }
  ~Page_Creater() override { Cancel(); }

  /// Ends any earlier request, then starts drawing `request`; `callback` ends it.
  void Create(Ref<HostDocument> doc, const PageRequest& request, ZqImageCallback callback, void* user,
              int* err);
  /// Ends the running request (its callback reports ERR_PAGE_INCOMPLETE) and waits for its thread.
  /// Called from the request's own callback, the thread is left to end by itself.
  void Cancel();
  /// Ends the running request and refuses new ones until EndClose.
  void BeginClose();
  void EndClose();

  void SetPageUpdated(ZqPageUpdatedCallback callback, void* user) {
    Lock hold(updated_mutex_);
    updated_ = callback;
    updated_user_ = user;
  }
  /// Tells the host about every watched page that can now be drawn whole (the document keeps them).
  void AnnounceReadyPages(HostDocument* doc);
  /// Once loading has ended nothing becomes ready later: pages are then announced when watched.
  void SetLoadingEnded(bool ended) { loading_ended_ = ended; }

 private:
  static void Body(void* self);
  void Run();
  /// Takes the turn to change the request. Host calls wait for it; the image callback waits only
  /// for another callback's request, and answers false while a host call holds or awaits the turn.
  bool LockRequests();
  void UnlockRequests();
  void CancelLocked();

  // The turn that serialises Create and Cancel, from host threads and the image callback. A host
  // call that has it may be joining the very thread whose callback asks, so a callback never
  // waits behind a host call.
  Mutex gate_mutex_;
  CondVar gate_idle_;
  bool busy_ = false;        // someone has the turn
  bool host_holds_ = false;  // ... and it is a host call
  int hosts_waiting_ = 0;    // host calls waiting for the turn
  bool closing_ = false;     // read and written with the turn
  Thread thread_;
  Mutex lock_;  // guards job_ between the page thread and Cancel
  Ref<PageJob> job_;
  Ref<HostDocument> doc_;
  Owned<_BASE_CLASS> engine_;  // the page thread's font engine, kept while a document is open
  std::atomic<bool> killed_{false};
  int page_ = -1;
  ZqImageCallback callback_ = nullptr;
  void* user_ = nullptr;

  Mutex updated_mutex_;  // the page-updated callback, set by host threads
  ZqPageUpdatedCallback updated_ = nullptr;
  void* updated_user_ = nullptr;
  std::atomic<bool> loading_ended_{false};
};

}  // namespace zq
