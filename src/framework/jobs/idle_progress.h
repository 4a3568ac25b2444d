// The base of every time-sliced job: layout, drawing and search advance one bounded step per call.
#pragma once

#include <atomic>

#include "base/objects/object.h"
#include "base/status.h"

namespace zq {

/// States of a job.
enum PROGRESS_TYPE : int {
  PROGRESS_CREATED = 0,
  PROGRESS_STARTED = 1,
  PROGRESS_DOING = 2,
  PROGRESS_FAILED = 3,
  PROGRESS_STOPPED = 4,
  PROGRESS_DONE = 5,
};

/// A small state machine that a driver advances with `Progress`. A step returns 0 when the work
/// is finished, `ERR_CONTINUE` while some is left, `ERR_INTERRUPTED` when its stop flag cut it
/// short (the job resumes later) and any other status to fail; the top four bits pass through.
///
/// One thread drives a job at a time; `Stop` may come from any thread, so the state is atomic.
class _IDLE_PROGRESS : public _REF_CLASS {
 public:
  void destruct() override { DoEnd(); }

  /// Started or doing becomes stopped; other states stay.
  virtual void Stop();
  /// Any state becomes started; the next `Progress` runs `DoStart`.
  virtual void Start() { state_.store(PROGRESS_STARTED); }
  /// One step. A nested call (from inside a step of the same job) does nothing.
  virtual void Progress(int* err);

  virtual void DoStart(int* err) { *err = ERR_OK; }
  virtual void DoProgress(int* err) { *err = ERR_OK; }
  /// Ends a run; called after a failed start, after the last step, and at destruction, so it must
  /// tolerate a job that has already ended.
  virtual void DoEnd() {}
  /// Runs after a successful last step, with the in-progress flag already clear: it may restart.
  virtual void DoFinishedOK() {}

  bool IsDone() const { return state_.load() == PROGRESS_DONE; }
  bool IsStop() const {
    const int s = state_.load();
    return s == PROGRESS_FAILED || s == PROGRESS_STOPPED;
  }
  bool IsDoing() const {
    const int s = state_.load();
    return s == PROGRESS_STARTED || s == PROGRESS_DOING;
  }
  bool IsFail() const { return state_.load() == PROGRESS_FAILED; }
  bool IsOnProgress() const { return in_progress_.load(); }
  int ProgressType() const { return state_.load(); }

 protected:
  void SetState(int state) { state_.store(state); }

 private:
  std::atomic<int> state_{PROGRESS_CREATED};
  std::atomic<bool> in_progress_{false};
};

}  // namespace zq
