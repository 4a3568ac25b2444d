/*
 * Lends out makers that draw on the calling thread: Take marks one in use, Render steps its job to
 * the end, and Give returns it and wakes a waiting BeginClose. The pool's mutex is not held while
 * drawing, so makers run side by side and a close can reach them.
 */
#include "host/threads/page_makers.h"

namespace zq {

void pageImageMaker::Render(HostDocument* doc, const PageRequest& given, int* err) {
  *err = 0;
  PageRequest request = given;
  request.engine = &engine_;
  Ref<PageJob> job = doc->CreatePageJob(request, err);
  if (*err) return;
  if (!job) return Fail(err, ERR_FAILED);
  {
    Lock hold(lock_);
    if (killed_) return Fail(err, ERR_PAGE_INCOMPLETE);
    job_ = job;
  }
  for (;;) {
    const bool more = job->Step(err);
    if (*err == ERR_INTERRUPTED) *err = 0;
    if (*err) break;
    // A stopped job may end its walk early and look done: a kill always means half a picture.
    if (killed_) {
      *err = ERR_PAGE_INCOMPLETE;
      break;
    }
    if (!more) break;
  }
  Lock hold(lock_);
  job_.reset();
}

void pageImageMaker::KillProgress() {
  // Set before the lock is taken: Render either sees the flag before it publishes its job, or has
  // published it and the job is stopped here.
  killed_ = true;
  Lock hold(lock_);
  if (job_) job_->Stop();
}

Ref<pageImageMaker> PageMakerPool::Take(int* err) {
  Lock hold(mutex_);
  if (closing_) return Fail(err, ERR_FAILED, Ref<pageImageMaker>());
  for (int i = makers_.Size() - 1; i >= 0; --i) {
    if (makers_[i]->in_use_) continue;
    makers_[i]->in_use_ = true;
    ++in_use_;
    return makers_[i];
  }
  if (in_use_ >= kMaxMakers) return Fail(err, ERR_TOO_MANY_RENDERERS, Ref<pageImageMaker>());
  Ref<pageImageMaker> maker = Make<pageImageMaker>(app_, err);
  if (!maker) return maker;
  if (!makers_.Insert(0, maker, err)) return Ref<pageImageMaker>();
  maker->in_use_ = true;
  ++in_use_;
  return maker;
}

void PageMakerPool::Give(Ref<pageImageMaker> maker) {
  if (!maker) return;
  Lock hold(mutex_);
  maker->in_use_ = false;
  --in_use_;
  // A killed maker, or one beyond those kept, leaves the pool.
  if (maker->IsKilled() || makers_.Size() > kKeptMakers) {
    for (int i = 0; i < makers_.Size(); ++i) {
      if (makers_[i] == maker) {
        makers_.RemoveAt(i);
        break;
      }
    }
  }
  if (in_use_ == 0) idle_.NotifyAll();
}

void PageMakerPool::BeginClose() {
  Lock hold(mutex_);
  closing_ = true;
  // The wait below lets go of the mutex, so Give can count the busy makers down to zero.
  for (auto& maker : makers_) {
    if (maker->in_use_) maker->KillProgress();
  }
  while (in_use_ > 0) idle_.Wait(mutex_);
  makers_.Clear();
}

void PageMakerPool::EndClose() {
  Lock hold(mutex_);
  closing_ = false;
}

}  // namespace zq
