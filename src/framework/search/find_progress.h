// The base of every family's search job and the find flags.
#pragma once

#include <cstdint>

#include "base/platform/mutex.h"
#include "framework/jobs/idle_progress.h"

namespace zq {

enum FindFlag : int {
  FIND_FLAG_UP = 1,
  FIND_FLAG_DOWN = 2,
  FIND_FLAG_WHOLE_WORD = 0x100,
  FIND_FLAG_MATCH_CASE = 0x200,
  FIND_FLAG_MATCH_WIDTH = 0x400,
  FIND_FLAG_WILDCARD = 0x800,
};

/// Keeps the search text and flags, counts matches and turns a family's step results into
/// `ERR_FOUND`, `ERR_NOT_FOUND` and `ERR_FIND_END`. Each run ends at the next match; `FindNext`
/// runs it again from there. The job's mutex serialises `FindBegin`, `FindCancel`, `Stop` and
/// every search step.
///
/// Families implement `SetBeginPosition` (place the start), `DoFindProgress` (search a bounded
/// amount of text: `ERR_FOUND` at a match, `ERR_NOT_FOUND` at the end, `ERR_CONTINUE` otherwise),
/// `SetFindEnd` and `IsFindEnded`; these run with the job's mutex held, so they never call
/// `Stop`, `FindBegin` or `FindCancel` themselves.
class _FIND_PROGRESS : public _IDLE_PROGRESS {
 public:
  static constexpr int kMaxTextLength = 1023;

  void destruct() override;

  /// Stops the job under its mutex.
  void Stop() override;
  void DoStart(int* err) override;
  void DoProgress(int* err) override;

  virtual void SetBeginPosition(int* err) { *err = ERR_FAILED; }
  virtual void DoFindProgress(int* err) { *err = ERR_FAILED; }
  virtual void SetFindEnd() {}
  virtual bool IsFindEnded() { return true; }
  /// Whether the family's search can honour `flags`.
  virtual bool SupportFindFlag(int) { return true; }

  /// Forgets any earlier search and starts a new one (1 to 1023 code units of text).
  void FindBegin(const uint16_t* text, int count, int flags, int* err, int start);
  void FindNext(int* err);
  void FindCancel(int* err);

  bool IsFindable() { return length_ >= 1 && !IsFindEnded(); }
  int FindResultCount() const { return match_count_; }
  const uint16_t* Text() const { return text_; }
  int TextLength() const { return length_; }
  int Flags() const { return flags_; }
  int StartValue() const { return start_; }

 private:
  void Reset();  // with the mutex held
  void BaseStop() { _IDLE_PROGRESS::Stop(); }

  Mutex mutex_;
  uint16_t* text_ = nullptr;
  int length_ = 0;
  int flags_ = 0;
  int match_count_ = 0;
  int start_ = -1;
};

}  // namespace zq
