#include "host/threads/page_thread.h"

namespace zq {
namespace {
// Set on a page thread while it runs its image callback.
thread_local bool t_in_image_callback = false;
}  // namespace

bool Page_Creater::LockRequests() {
  Lock hold(gate_mutex_);
  if (!t_in_image_callback) {
    ++hosts_waiting_;
    while (busy_) gate_idle_.Wait(gate_mutex_);
    --hosts_waiting_;
    busy_ = host_holds_ = true;
    return true;
  }
  // From the image callback: a host call with the turn may be joining this very thread, and
  // its call supersedes this one. Another callback's request only needs to finish.
  while (busy_ && !host_holds_ && hosts_waiting_ == 0) gate_idle_.Wait(gate_mutex_);
  if (busy_ || hosts_waiting_ > 0) return false;
  busy_ = true;
  return true;
}

void Page_Creater::UnlockRequests() {
  Lock hold(gate_mutex_);
  busy_ = host_holds_ = false;
  gate_idle_.NotifyAll();
}

void Page_Creater::Create(Ref<HostDocument> doc, const PageRequest& request, ZqImageCallback callback,
                          void* user, int* err) {
  if (!LockRequests()) return Fail(err, ERR_BUSY);
  CancelLocked();
  *err = closing_ ? ERR_FAILED : 0;
  PageRequest own = request;
  own.engine = &engine_;
  own.note_undrawn = true;
  Ref<PageJob> job = *err ? nullptr : doc->CreatePageJob(own, err);
  if (!*err && !job) *err = ERR_FAILED;
  if (!*err) {
    Lock hold(lock_);
    job_ = job;
    doc_ = doc;
    page_ = request.page;
    callback_ = callback;
    user_ = user;
    killed_ = false;
  }
  if (!*err && !thread_.Start(&Body, this)) {
    Lock hold(lock_);
    job_.reset();
    doc_.reset();
    page_ = -1;
    *err = ERR_THREAD_CREATE;
  }
  UnlockRequests();
}

void Page_Creater::Cancel() {
  if (!LockRequests()) return;
  CancelLocked();
  UnlockRequests();
}

// A close from the image callback itself finds the turn taken only by a host call that is
// closing as well, and must not wait for it.
void Page_Creater::BeginClose() {
  const bool turn = LockRequests();
  closing_ = true;
  CancelLocked();
  engine_ = nullptr;  // the next document may have other fonts
  if (turn) UnlockRequests();
}

void Page_Creater::EndClose() {
  const bool turn = LockRequests();
  closing_ = false;
  if (turn) UnlockRequests();
}

void Page_Creater::CancelLocked() {
  killed_ = true;
  {
    Lock hold(lock_);
    if (job_) job_->Stop();
  }
  thread_.Join();
  killed_ = false;
}

void Page_Creater::Body(void* self) { static_cast<Page_Creater*>(self)->Run(); }

void Page_Creater::Run() {
  Ref<PageJob> job;
  Ref<HostDocument> doc;
  int page;
  {
    Lock hold(lock_);
    job = job_;
    doc = doc_;
    page = page_;
  }
  int status = 0;
  bool finished = false;
  while (!killed_) {
    const bool more = job->Step(&status);
    if (status == ERR_INTERRUPTED) status = 0;
    // A stopped job may end its walk early and look done: only an unkilled end is finished.
    if (status || killed_) break;
    if (!more) {
      finished = true;
      break;
    }
  }
  // A page drawn whole whose missing parts could not be recorded is still the page, with that
  // status: only it is not announced again.
  if (!finished && !killed_ && status && job->Drawn()) finished = true;
  const bool undrawn = finished && job->HasUndrawn();
  if (!finished) status |= ERR_PAGE_INCOMPLETE;
  if (finished) doc->WatchPage(page, undrawn);
  ZqImageCallback callback;
  void* user;
  {
    Lock hold(lock_);
    job_.reset();
    doc_.reset();
    callback = callback_;
    user = user_;
    page_ = -1;
  }
  job.reset();
  if (finished && undrawn && loading_ended_) AnnounceReadyPages(doc.get());
  // No lock is held while the host hears of the result, and nothing of this object is touched
  // afterwards: the callback may cancel, restart or close.
  if (callback && (finished || status)) {
    t_in_image_callback = true;
    callback(user, finished ? page : -1, undrawn, status);
    t_in_image_callback = false;
  }
}

void Page_Creater::AnnounceReadyPages(HostDocument* doc) {
  if (!doc) return;
  Array<int> ready(app());
  doc->TakeReadyPages(&ready, loading_ended_);
  if (ready.Empty()) return;
  ZqPageUpdatedCallback updated;
  void* user;
  {
    Lock hold(updated_mutex_);
    updated = updated_;
    user = updated_user_;
  }
  // No lock is held while the host hears of the pages.
  for (int page : ready) {
    if (updated) updated(user, page);
  }
}

}  // namespace zq
