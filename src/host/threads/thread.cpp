#include "host/threads/thread.h"

namespace zq {

void* Thread::Trampoline(void* self) {
  auto* thread = static_cast<Thread*>(self);
  const Body body = thread->body_;
  void* const arg = thread->arg_;
  body(arg);
  return nullptr;
}

bool Thread::Start(Body body, void* arg) {
  Join();
  body_ = body;
  arg_ = arg;
  // Set before the thread runs: its own callback may restart it and must find it started.
  started_ = true;
  if (pthread_create(&id_, nullptr, Trampoline, this) == 0) return true;
  started_ = false;
  return false;
}

void Thread::Join() {
  if (!started_) return;
  started_ = false;
  if (pthread_equal(pthread_self(), id_)) {
    pthread_detach(id_);
  } else {
    pthread_join(id_, nullptr);
  }
}

}  // namespace zq
