#include "host/threads/thread.h"

namespace zq {
namespace {

// The Thread whose body runs on this thread, if any.
thread_local const Thread* tl_running = nullptr;

}  // namespace

void* Thread::Trampoline(void* self) {
  auto* thread = static_cast<Thread*>(self);
  const Body body = thread->body_;
  void* const arg = thread->arg_;
  tl_running = thread;
  body(arg);
  tl_running = nullptr;
  Lock hold(thread->bodies_mutex_);
  --thread->bodies_;
  thread->body_ended_.NotifyAll();
  return nullptr;
}

bool Thread::Start(Body body, void* arg) {
  Join();
  body_ = body;
  arg_ = arg;
  // Set before the thread runs: its own callback may restart it and must find it started.
  started_ = true;
  {
    Lock hold(bodies_mutex_);
    ++bodies_;
  }
  if (pthread_create(&id_, nullptr, Trampoline, this) == 0) return true;
  started_ = false;
  Lock hold(bodies_mutex_);
  --bodies_;
  return false;
}

void Thread::Join() {
  if (started_) {
    started_ = false;
    if (pthread_equal(pthread_self(), id_)) {
      pthread_detach(id_);
    } else {
      pthread_join(id_, nullptr);
    }
  }
  // Only a thread that runs no body of this one waits for the detached ones: one of them may be
  // what called it.
  if (tl_running == this) return;
  Lock hold(bodies_mutex_);
  while (bodies_ > 0) body_ended_.Wait(bodies_mutex_);
}

}  // namespace zq
