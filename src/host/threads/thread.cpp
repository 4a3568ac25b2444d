#include "host/threads/thread.h"

namespace zq {
namespace {

// The Thread whose body runs on this thread, if any.
thread_local const Thread* tl_running = nullptr;
// Set on a worker that left the work to a new one: it ends after its body.
thread_local bool tl_left = false;

}  // namespace

Thread::~Thread() {
  Join();
  pthread_t worker{};
  bool join = false;
  {
    Lock hold(mutex_);
    quit_ = true;
    changed_.NotifyAll();
    if (has_worker_) {
      worker = worker_;
      join = !pthread_equal(pthread_self(), worker_);
      if (!join) pthread_detach(worker_);
      has_worker_ = false;
    }
  }
  if (join) pthread_join(worker, nullptr);
}

void* Thread::WorkerMain(void* self) {
  static_cast<Thread*>(self)->Serve();
  return nullptr;
}

void Thread::Serve() {
  mutex_.lock();
  for (;;) {
    while (!pending_ && !quit_) changed_.Wait(mutex_);
    if (!pending_) break;
    const Body body = pending_;
    void* const arg = pending_arg_;
    pending_ = nullptr;
    mutex_.unlock();
    tl_running = this;
    body(arg);
    tl_running = nullptr;
    mutex_.lock();
    --bodies_;
    // A worker that left the work has handed `busy_` to the new one.
    if (!tl_left) busy_ = false;
    changed_.NotifyAll();
    if (tl_left) break;
  }
  mutex_.unlock();
}

bool Thread::Start(Body body, void* arg) {
  Join();
  Lock hold(mutex_);
  if (has_worker_ && pthread_equal(pthread_self(), worker_)) {
    // Restarted from its own body: this thread is busy until the body returns.
    pthread_detach(worker_);
    tl_left = true;
    has_worker_ = false;
  }
  if (!has_worker_) {
    quit_ = false;
    if (pthread_create(&worker_, nullptr, &WorkerMain, this) != 0) return false;
    has_worker_ = true;
  }
  pending_ = body;
  pending_arg_ = arg;
  busy_ = true;
  ++bodies_;
  // Woken with the mutex let go, the worker does not wait for it at once.
  hold.Unlock();
  changed_.NotifyAll();
  return true;
}

void Thread::Rouse() {
  Lock hold(mutex_);
  // The idle worker finds nothing to run and waits again.
  const bool idle = has_worker_ && !busy_;
  hold.Unlock();
  if (idle) changed_.NotifyAll();
}

void Thread::Join() {
  Lock hold(mutex_);
  if (has_worker_ && !pthread_equal(pthread_self(), worker_)) {
    while (busy_) changed_.Wait(mutex_);
  }
  // Only a thread that runs no body of this one waits for the bodies of threads that left the
  // work: one of them may be what called it.
  if (tl_running == this) return;
  while (bodies_ > 0) changed_.Wait(mutex_);
}

}  // namespace zq
