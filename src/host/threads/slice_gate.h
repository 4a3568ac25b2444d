// The handle's slice lock: one holder at a time, and a waiting host call goes before the loading
// thread's next turn (a plain mutex would let the loading thread take it again at once).
#pragma once

#include <atomic>

#include "base/platform/mutex.h"

namespace zq {

class SliceGate {
 public:
  /// A host call or a host-driven slice. Raise the document's stop flag first, so that a running
  /// slice ends at its next check.
  void EnterHost() {
    // Counted before the mutex is taken: a loading thread that keeps retaking the mutex still
    // sees the call and waits for it.
    hosts_waiting_.fetch_add(1);
    Lock hold(mutex_);
    while (busy_) free_.Wait(mutex_);
    hosts_waiting_.fetch_sub(1);
    busy_ = true;
  }

  /// The loading thread, before a slice: waits while a host call holds or wants the lock.
  void EnterLoader() {
    Lock hold(mutex_);
    while (busy_ || hosts_waiting_.load() > 0) free_.Wait(mutex_);
    busy_ = true;
  }

  void Leave() {
    Lock hold(mutex_);
    busy_ = false;
    free_.NotifyAll();
  }

 private:
  Mutex mutex_;
  CondVar free_;
  std::atomic<int> hosts_waiting_{0};
  bool busy_ = false;
};

/// Holds the slice lock for a host call's scope.
class [[nodiscard]] HostSlice {
 public:
  explicit HostSlice(SliceGate& gate) : gate_(gate) { gate_.EnterHost(); }
  ~HostSlice() { gate_.Leave(); }
  HostSlice(const HostSlice&) = delete;
  HostSlice& operator=(const HostSlice&) = delete;

 private:
  SliceGate& gate_;
};

}  // namespace zq
