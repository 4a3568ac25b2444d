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
  if (pthread_create(&id_, nullptr, Trampoline, this) != 0) return false;
  started_ = true;
  return true;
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
