// A worker thread that its creator owns: started once, joined by the creator.
#pragma once

#include <pthread.h>

#include "base/platform/mutex.h"

namespace zq {

class Thread {
 public:
  using Body = void (*)(void* arg);

  Thread() = default;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  ~Thread() { Join(); }

  /// Starts `body(arg)`; false when the system has no thread to give.
  bool Start(Body body, void* arg);
  /// Waits for the thread to end. From the thread itself (its own callback closing it) the thread
  /// is detached instead and ends by itself once its body returns; a later Join from a thread
  /// that runs no body of this one waits for that too, so what the body uses outlives it.
  void Join();
  bool Running() const { return started_; }

 private:
  static void* Trampoline(void* self);

  pthread_t id_{};
  bool started_ = false;
  // Read by the new thread before its body runs; a restart comes only after a join.
  Body body_ = nullptr;
  void* arg_ = nullptr;
  // Bodies that have not returned, detached ones among them.
  Mutex bodies_mutex_;
  CondVar body_ended_;
  int bodies_ = 0;
};

}  // namespace zq
