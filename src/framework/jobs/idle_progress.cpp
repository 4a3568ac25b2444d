/*
 * Advances a job one step per `Progress` call, choosing its next state from the status that
 * `DoStart` or `DoProgress` reports. `DoEnd` runs before the job is marked done or failed, and the
 * in-progress flag turns nested calls away.
 */
#include "framework/jobs/idle_progress.h"

namespace zq {

void _IDLE_PROGRESS::Stop() {
  int state = state_.load();
  while (state == PROGRESS_STARTED || state == PROGRESS_DOING) {
    // A failed exchange reloads `state`, so the loop ends if the job has finished meanwhile.
    if (state_.compare_exchange_weak(state, PROGRESS_STOPPED)) return;
  }
}

void _IDLE_PROGRESS::Progress(int* err) {
  if (in_progress_.exchange(true)) {
    *err = ERR_OK;
    return;
  }
  switch (state_.load()) {
    case PROGRESS_STARTED:
      DoStart(err);
      if (*err == ERR_OK) {
        // A Stop that came during DoStart wins.
        int expected = PROGRESS_STARTED;
        state_.compare_exchange_strong(expected, PROGRESS_DOING);
      } else {
        DoEnd();
        state_.store(PROGRESS_FAILED);
      }
      break;
    case PROGRESS_DOING: {
      DoProgress(err);
      const int flags = *err & ERR_FLAG_MASK;
      const int code = *err & ~ERR_FLAG_MASK;
      if (*err == ERR_INTERRUPTED) {
        *err = ERR_OK;
      } else if (code == ERR_OK) {
        DoEnd();
        // Stored before `DoFinishedOK`, which may call `Start`; stored after it, this would undo
        // the restart.
        state_.store(PROGRESS_DONE);
        in_progress_.store(false);
        DoFinishedOK();
        return;
      } else if (code == ERR_CONTINUE) {
        *err = flags;
      } else {
        DoEnd();
        state_.store(PROGRESS_FAILED);
      }
      break;
    }
    case PROGRESS_CREATED:
    case PROGRESS_FAILED:
    case PROGRESS_STOPPED:
    case PROGRESS_DONE:
      *err = ERR_OK;
      break;
    default:
      *err = ERR_FAILED;
      break;
  }
  in_progress_.store(false);
}

}  // namespace zq
