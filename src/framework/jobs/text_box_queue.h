// Text boxes read in the background, after the main text: one item per text box, run in order.
#pragma once

#include <atomic>

#include "base/containers/array.h"
#include "base/objects/object.h"

namespace zq {

/// One queued text-box reader. `DoProgress` reads a bounded piece and calls `Finish` at the end.
class _TEXT_ReaderItem : public _REF_CLASS {
 public:
  static constexpr int kFinished = -1;

  virtual void DoProgress(int* err) { *err = ERR_OK; }
  int State() const { return state_; }
  void Finish() { state_ = kFinished; }

 protected:
  int state_ = 0;
};

/// The queue that the idle slice gives a turn. Stopping it (low memory, cancel) throws the
/// remaining items away at its next turn.
class _EXT_TEXT_READER final : public _BASE_CLASS {
 public:
  static Owned<_EXT_TEXT_READER> New(void* app, int* err) { return Make<_EXT_TEXT_READER>(app, err); }
  void Construct(int* err) {
    queue_.SetApp(app());
    *err = ERR_OK;
  }

  void Add(Ref<_TEXT_ReaderItem> item, int* err) { queue_.Add(std::move(item), err); }
  /// Runs the first item once; drops it when it has finished.
  void DoProgress(int* err);
  void SetStop() { stop_.store(true); }
  bool IsEmpty() const { return queue_.Empty(); }
  int Count() const { return queue_.Size(); }

 private:
  Array<Ref<_TEXT_ReaderItem>> queue_;
  bool running_ = false;
  std::atomic<bool> stop_{false};
};

}  // namespace zq
