// The one lock of a document (and of the handle's slices, which use the same class). Every
// loading turn, every drawing step and every host query of the model runs under it. A host call or a drawing
// that waits goes before the loading thread's next turn: the loading thread takes the lock only when nobody
// else waits, and its slice ends between turns as soon as someone does.
#pragma once

#include <atomic>

#include "base/platform/mutex.h"

namespace zq {

class DocumentLock {
 public:
  DocumentLock() = default;
  DocumentLock(const DocumentLock&) = delete;
  DocumentLock& operator=(const DocumentLock&) = delete;

  /// For host calls and drawing steps: goes before the loading thread.
  void Acquire() {
    // Counted before the mutex is taken: a loading thread that keeps retaking the mutex still
    // sees the waiter and lets it go first.
    waiting_.fetch_add(1);
    Lock hold(mutex_);
    while (held_) free_.Wait(mutex_);
    waiting_.fetch_sub(1);
    held_ = true;
  }
  /// For the loading thread: waits while anybody else waits or holds the lock.
  void AcquireForLoading() {
    Lock hold(mutex_);
    while (held_ || waiting_.load() > 0) free_.Wait(mutex_);
    held_ = true;
  }
  void Release() {
    Lock hold(mutex_);
    held_ = false;
    free_.NotifyAll();
  }
  /// Somebody waits for the lock: the running slice should end at its next turn.
  bool HasWaiters() const { return waiting_.load() > 0; }

  /// Holds the lock for a scope, as a host call or drawing step.
  class [[nodiscard]] Hold {
   public:
    explicit Hold(DocumentLock& lock) : lock_(lock) { lock_.Acquire(); }
    ~Hold() { lock_.Release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    DocumentLock& lock_;
  };

  /// Holds the lock for one idle slice of the loading thread.
  class [[nodiscard]] Turn {
   public:
    explicit Turn(DocumentLock& lock) : lock_(lock) { lock_.AcquireForLoading(); }
    ~Turn() { lock_.Release(); }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

   private:
    DocumentLock& lock_;
  };

 private:
  Mutex mutex_;
  CondVar free_;
  bool held_ = false;
  std::atomic<int> waiting_{0};
};

}  // namespace zq
