/*
 * Runs a text search as an idle job. FindBegin copies the text and starts the job, each DoProgress
 * call makes one family step and turns its status into a result, and FindNext starts the job again
 * after a match. The job's mutex is held while the text, the count and the family's position
 * change, so helpers called under it use BaseStop rather than Stop.
 */
#include "framework/search/find_progress.h"

#include "base/platform/memory.h"

namespace zq {

void _FIND_PROGRESS::destruct() {
  ext_free(app(), text_);
  text_ = nullptr;
  _IDLE_PROGRESS::destruct();
}

void _FIND_PROGRESS::Stop() {
  Lock hold(mutex_);
  BaseStop();
}

void _FIND_PROGRESS::Reset() {
  BaseStop();  // the mutex is held here: the base, never our own Stop
  ext_free(app(), text_);
  text_ = nullptr;
  length_ = flags_ = match_count_ = 0;
  SetFindEnd();
}

void _FIND_PROGRESS::FindBegin(const uint16_t* text, int count, int flags, int* err, int start) {
  if (count <= 0 || !text || count > kMaxTextLength) return Fail(err, ERR_BAD_ARGUMENT);
  Lock hold(mutex_);
  Reset();
  auto* copy = static_cast<uint16_t*>(ext_alloc(app(), (static_cast<size_t>(count) + 1) * 2));
  if (!copy) return Fail(err, ERR_NO_MEMORY);
  int n = 0;
  // A zero inside the text ends the copy early. A leading zero leaves a length of 0, which
  // IsFindable refuses when the job starts.
  while (n < count && text[n] != 0) {
    copy[n] = text[n];
    ++n;
  }
  copy[n] = 0;
  text_ = copy;
  length_ = n;
  flags_ = flags;
  start_ = start;
  *err = ERR_OK;
  SetBeginPosition(err);
  if (*err == ERR_OK) Start();
}

void _FIND_PROGRESS::FindNext(int* err) {
  if (IsOnProgress()) return Fail(err, ERR_BUSY);
  if (IsDoing()) return Fail(err, ERR_FIND_RUNNING);
  Lock hold(mutex_);
  if (!text_) return Fail(err, ERR_FAILED);
  if (IsFindEnded()) return Fail(err, ERR_FIND_END);
  Start();
  *err = ERR_OK;
}

void _FIND_PROGRESS::FindCancel(int* err) {
  Lock hold(mutex_);
  *err = ERR_OK;
  Reset();
}

void _FIND_PROGRESS::DoStart(int* err) {
  Lock hold(mutex_);
  *err = IsFindable() ? ERR_OK : ERR_FAILED;
}

void _FIND_PROGRESS::DoProgress(int* err) {
  Lock hold(mutex_);
  if (!IsFindable()) return Fail(err, ERR_FAILED);
  DoFindProgress(err);
  // After a stop the result flags are dropped, so a match from this step is neither counted nor
  // reported.
  if (IsStop()) {
    *err &= ~ERR_FLAG_MASK;
    SetFindEnd();
    return;
  }
  const int flags = *err & ERR_FLAG_MASK;
  const int code = *err & ~ERR_FLAG_MASK;
  if (code == ERR_CONTINUE) return;
  if (code != ERR_OK) {
    SetFindEnd();
    return;
  }
  // Reaching the end after three matches gives ERR_FIND_END; reaching it with none gives
  // ERR_NOT_FOUND.
  if (flags == ERR_NOT_FOUND) {
    SetFindEnd();
    *err = match_count_ > 0 ? ERR_FIND_END : ERR_NOT_FOUND;
    return;
  }
  if (flags & ERR_FOUND) ++match_count_;
  *err = flags;
}

}  // namespace zq
