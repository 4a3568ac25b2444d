/*
 * Checks the state changes of a background job with a subclass whose hooks return scripted
 * statuses and count their runs. After Start, the first Progress runs DoStart and the next runs
 * DoProgress, whose status decides between doing, done and failed. Some hooks call Start, Stop or
 * Progress themselves, to show that a change made in the middle of a call is respected.
 */
#include "framework/jobs/idle_progress.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// A job whose start and step report given statuses and count what ran.
class ScriptedJob final : public _IDLE_PROGRESS {
 public:
  void DoStart(int* err) override {
    // The stop is made before a successful status is returned, so a caller that moved to doing
    // without looking at the state again would lose it.
    if (stop_in_start) Stop();  // as a cancel from another thread would, mid-start
    *err = start_result;
  }
  void DoProgress(int* err) override {
    ++steps;
    // The nested call writes to the same err, so the scripted status has to be stored after it.
    if (nested) Progress(err);  // re-entry must do nothing
    *err = step_result;
  }
  void DoEnd() override { ++ends; }
  void DoFinishedOK() override {
    ++finished;
    if (restart) Start();
  }
  int start_result = ERR_OK;
  int step_result = ERR_OK;
  int steps = 0, ends = 0, finished = 0;
  bool nested = false, restart = false, stop_in_start = false;
};

Ref<ScriptedJob> NewJob() {
  int err = 0;
  return Make<ScriptedJob>(nullptr, &err);
}

TEST(IdleProgress, CreatedJobDoesNothing) {
  auto job = NewJob();
  // Starts at 99 to show that Progress writes a status even when it has nothing to do.
  int err = 99;
  job->Progress(&err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(job->ProgressType(), PROGRESS_CREATED);
}

TEST(IdleProgress, FailingStartEndsOnceAndKeepsItsStatus) {
  auto job = NewJob();
  job->start_result = ERR_CORRUPT;
  job->Start();
  int err = 0;
  job->Progress(&err);
  EXPECT_EQ(err, ERR_CORRUPT);
  EXPECT_EQ(job->ProgressType(), PROGRESS_FAILED);
  EXPECT_EQ(job->ends, 1);
}

// ERR_CONTINUE keeps the job in doing and is removed from the reported status, so ERR_FOUND |
// ERR_CONTINUE comes back as ERR_FOUND. ERR_NOT_FOUND finishes the job rather than failing it, yet
// is still reported. ERR_INTERRUPTED keeps the job alive and reads as ERR_OK.
TEST(IdleProgress, StepResultsDecideTheState) {
  struct Row {
    int step;
    int state;
    int status;
  } rows[] = {
      {ERR_CONTINUE, PROGRESS_DOING, ERR_OK},        {ERR_FOUND | ERR_CONTINUE, PROGRESS_DOING, ERR_FOUND},
      {ERR_NOT_FOUND, PROGRESS_DONE, ERR_NOT_FOUND}, {ERR_OK, PROGRESS_DONE, ERR_OK},
      {ERR_INTERRUPTED, PROGRESS_DOING, ERR_OK},     {ERR_CORRUPT, PROGRESS_FAILED, ERR_CORRUPT},
  };
  for (const Row& row : rows) {
    auto job = NewJob();
    job->step_result = row.step;
    job->Start();
    int err = 0;
    job->Progress(&err);  // start
    ASSERT_EQ(job->ProgressType(), PROGRESS_DOING);
    job->Progress(&err);
    EXPECT_EQ(job->ProgressType(), row.state) << row.step;
    EXPECT_EQ(err, row.status) << row.step;
  }
}

// The step calls Progress on its own job, and steps stays 1 because that call is ignored. The
// state set by Start inside the finish hook must not be overwritten with done afterwards.
TEST(IdleProgress, NestedCallDoesNothingAndFinishedJobMayRestart) {
  auto job = NewJob();
  job->nested = true;
  job->restart = true;
  job->Start();
  int err = 0;
  job->Progress(&err);
  job->Progress(&err);
  EXPECT_EQ(job->steps, 1);
  EXPECT_EQ(job->finished, 1);
  EXPECT_EQ(job->ProgressType(), PROGRESS_STARTED);  // restarted from DoFinishedOK
}

TEST(IdleProgress, StopOnlyFromStartedOrDoing) {
  auto job = NewJob();
  job->Stop();
  EXPECT_EQ(job->ProgressType(), PROGRESS_CREATED);
  job->Start();
  job->Stop();
  EXPECT_TRUE(job->IsStop());
  int err = 0;
  job->Progress(&err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(job->ProgressType(), PROGRESS_STOPPED);
}

TEST(IdleProgress, AStopThatComesWhileStartingIsKept) {
  auto job = NewJob();
  job->stop_in_start = true;
  job->Start();
  int err = 0;
  job->Progress(&err);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(job->ProgressType(), PROGRESS_STOPPED);
  job->Progress(&err);
  EXPECT_EQ(job->steps, 0);  // a cancelled job never steps
}

}  // namespace
}  // namespace zq
