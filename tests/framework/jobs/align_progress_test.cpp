/*
 * Drives a layout job over a one-node tree that never completes, to pin down what ends a single
 * Progress call. The fixture makes the setup call itself, so the first Progress in a test already
 * steps the node. The node reports through a counter it shares with the fixture, and through
 * optional pointers it stops the job or raises the reader's flag from inside a step.
 */
#include "framework/jobs/align_progress.h"

#include <gtest/gtest.h>

#include "framework/fake_family.h"

namespace zq {
namespace {

using testing_support::FakeReader;

// A node that never finishes; it counts its calls and may stop its job or raise the stop flag.
class EndlessNode final : public _ALIGN_Hcy {
 public:
  _ALIGN_Hcy* DoAlign(int*, int* err) override {
    ++*calls;
    *err = result;
    if (stop_job) stop_job->Stop();
    if (reader) reader->SetStopFlag();
    return this;
  }
  int* calls = nullptr;
  int result = ERR_OK;
  _ALIGN_PROGRESS* stop_job = nullptr;
  _DOC_READER* reader = nullptr;
};

struct Fixture {
  Fixture() {
    reader = FakeReader::New(nullptr, &err);
    job = Make<_ALIGN_PROGRESS>(nullptr, &err, static_cast<_VIEWER*>(reader->Viewer()));
    Owned<EndlessNode> node = Make<EndlessNode>(nullptr, &err);
    node->calls = &calls;
    root = node.get();
    job->SetRoot(node.release());
    job->Start();
    job->Progress(&err);  // started -> doing
  }
  int err = 0;
  int calls = 0;
  Ref<FakeReader> reader;
  Ref<_ALIGN_PROGRESS> job;
  // Borrowed: the job took the node in SetRoot, so this is usable only while the job keeps its
  // tree.
  EndlessNode* root;
};

TEST(AlignProgress, EndlessTreeRuns402StepsPerCall) {
  Fixture f;
  f.job->Progress(&f.err);
  EXPECT_EQ(f.calls, 402);
  EXPECT_EQ(f.err, ERR_OK);
  EXPECT_EQ(f.job->ProgressType(), PROGRESS_DOING);
}

// The flag goes up during the first step, so that step completes and the call returns after 1 step
// instead of 402. An interruption is not an error: the status is ERR_OK and the job stays in
// doing.
TEST(AlignProgress, StopFlagInterruptsAndTheJobResumes) {
  Fixture f;
  f.root->reader = f.reader.get();
  f.job->Progress(&f.err);
  EXPECT_EQ(f.calls, 1);
  EXPECT_EQ(f.err, ERR_OK);
  EXPECT_EQ(f.job->ProgressType(), PROGRESS_DOING);
}

TEST(AlignProgress, StopDuringAStepStopsTheJob) {
  Fixture f;
  f.root->stop_job = f.job.get();
  f.job->Progress(&f.err);
  EXPECT_EQ(f.calls, 1);
  EXPECT_EQ(f.job->ProgressType(), PROGRESS_STOPPED);
  f.job->Progress(&f.err);
  EXPECT_EQ(f.calls, 1);
}

TEST(AlignProgress, WaitingForInputBuysReadingTurns) {
  Fixture f;
  f.root->result = ERR_CONTINUE;
  f.job->Progress(&f.err);
  EXPECT_EQ(f.calls, 1);
  // The next 50 turns read, whatever the rotation says.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(f.reader->ProcessPriority(i), IDLE_JOB_READ);
  // The same argument gives two different answers, so the reader moves its rotation on with each
  // call.
  EXPECT_EQ(f.reader->ProcessPriority(0), IDLE_JOB_READ);  // rotation slot 0
  EXPECT_EQ(f.reader->ProcessPriority(0), IDLE_JOB_TEXTBOX);
}

// Each node takes the previous top as its parent, so the job receives the last node of a chain
// 200000 long. A destructor that recursed along it could exhaust the stack; getting past reset()
// is the whole check.
TEST(AlignProgress, DeepTreeIsFreedWithoutRecursion) {
  int err = 0;
  Ref<_ALIGN_PROGRESS> job = Make<_ALIGN_PROGRESS>(nullptr, &err, static_cast<_VIEWER*>(nullptr));
  int calls = 0;
  _ALIGN_Hcy* top = nullptr;
  for (int i = 0; i < 200000; ++i) {
    Owned<EndlessNode> node = Make<EndlessNode>(nullptr, &err);
    node->calls = &calls;
    node->SetParent(top);
    top = node.release();
  }
  job->SetRoot(top);
  job.reset();  // frees 200000 nodes in a loop
  SUCCEED();
}

}  // namespace
}  // namespace zq
