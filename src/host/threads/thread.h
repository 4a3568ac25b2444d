// A worker thread that its creator owns. The thread stays between bodies, so that a handle that
// opens document after document starts one thread, not one per document; it is joined when its
// owner goes.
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
  ~Thread();

  /// Runs `body(arg)` on the worker, once the body before it has ended; false when the system
  /// has no thread to give. Started from a body of its own (its callback reopening), the
  /// running thread leaves the work to a new one and ends by itself once its body returns.
  bool Start(Body body, void* arg);
  /// Wakes an idle worker without giving it work, ahead of a `Start` that is about to come: a
  /// processor that has idled long answers slowly. The worker finds nothing and waits again, and
  /// its processor, having just run, answers the `Start` quickly.
  void Rouse();
  /// Waits for the body to end. From the body itself (its own callback closing it) it returns
  /// at once; a later Join from a thread that runs no body of this one waits for that body too,
  /// so what the body uses outlives it.
  void Join();

 private:
  static void* WorkerMain(void* self);
  void Serve();

  Mutex mutex_;
  CondVar changed_;
  pthread_t worker_{};
  bool has_worker_ = false;
  bool quit_ = false;
  // The worker's next body, and whether it has one to run or running.
  Body pending_ = nullptr;
  void* pending_arg_ = nullptr;
  bool busy_ = false;
  // Bodies that have not returned, those of threads that left the work among them.
  int bodies_ = 0;
};

}  // namespace zq
