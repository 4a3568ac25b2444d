// The one lock of a document (and of the handle's slices, which use the same class). Every
// loading turn and every host call that changes the document runs under it, and so does every
// drawing step of a page that layout may still change. A host call or a drawing that waits goes
// before the loading thread's next turn: the loading thread takes the lock only when nobody else
// waits, and its slice ends between turns as soon as someone does.
//
// Once nothing but pictures is left to load (the owner's settled check says so when a hold ends),
// drawings of finished pages and host queries share the lock: with each other and with the
// loading turns, which then only decode pictures into the image registry, guarded by its own lock.
// A host call's hold waits until the shared holders have gone, so a change of the document never
// meets a drawing; the check at its end decides whether sharing may go on.
#pragma once

#include <atomic>

#include "base/platform/mutex.h"

namespace zq {

class DocumentLock {
 public:
  /// Asked with the lock held, as each hold or turn ends: whether only pictures are left to load.
  using SettledCheck = bool (*)(void* owner);

  DocumentLock() = default;
  DocumentLock(const DocumentLock&) = delete;
  DocumentLock& operator=(const DocumentLock&) = delete;

  void SetSettledCheck(SettledCheck check, void* owner) {
    Lock hold(mutex_);
    check_ = check;
    owner_ = owner;
    settled_ = false;
  }

  /// For host calls and drawing steps: goes before the loading thread; waits for shared holders.
  void Acquire() {
    // Counted before the mutex is taken: a loading thread that keeps retaking the mutex still
    // sees the waiter and lets it go first.
    waiting_.fetch_add(1);
    Lock hold(mutex_);
    while (held_ || loading_ || shared_ > 0) free_.Wait(mutex_);
    waiting_.fetch_sub(1);
    held_ = true;
  }
  /// For the loading thread: waits while anybody else waits or holds the lock; shared holders
  /// do not hold it up.
  void AcquireForLoading() {
    Lock hold(mutex_);
    while (held_ || loading_ || waiting_.load() > 0) free_.Wait(mutex_);
    loading_ = true;
  }
  /// Ends a hold or a turn.
  void Release() {
    const bool settled = check_ && check_(owner_);
    Lock hold(mutex_);
    held_ = false;
    loading_ = false;
    settled_ = settled;
    free_.NotifyAll();
  }
  /// A shared hold, when the document is settled or the holder reads nothing that a loading
  /// turn writes (`beside_turns`); false (nothing held) otherwise.
  bool AcquireShared(bool beside_turns = false) {
    Lock hold(mutex_);
    while (held_ || waiting_.load() > 0) free_.Wait(mutex_);
    if (!settled_ && !beside_turns) return false;
    ++shared_;
    return true;
  }
  void ReleaseShared() {
    Lock hold(mutex_);
    if (--shared_ == 0) free_.NotifyAll();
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

  /// Holds the lock for a scope that only reads the document: shared once it is settled, the
  /// whole lock before.
  class [[nodiscard]] ReadHold {
   public:
    /// `beside_turns` as for `AcquireShared`.
    explicit ReadHold(DocumentLock& lock, bool beside_turns = false)
        : lock_(lock), shared_(lock.AcquireShared(beside_turns)) {
      if (!shared_) lock_.Acquire();
    }
    ~ReadHold() {
      if (shared_) {
        lock_.ReleaseShared();
      } else {
        lock_.Release();
      }
    }
    ReadHold(const ReadHold&) = delete;
    ReadHold& operator=(const ReadHold&) = delete;
    bool IsShared() const { return shared_; }

   private:
    DocumentLock& lock_;
    const bool shared_;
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
  bool held_ = false;     // a host call or a drawing step
  bool loading_ = false;  // a loading turn
  bool settled_ = false;
  int shared_ = 0;
  SettledCheck check_ = nullptr;
  void* owner_ = nullptr;
  std::atomic<int> waiting_{0};
};

}  // namespace zq
