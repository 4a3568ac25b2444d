// Layout jobs and the nodes of their step trees.
#pragma once

#include <atomic>

#include "base/objects/object.h"
#include "framework/jobs/idle_progress.h"

namespace zq {

class _VIEWER;

/// One node of a layout tree. `DoAlign` does a bounded piece of work and returns the node to go
/// on with: itself, a new child (whose parent is this node), its parent when it is finished, or
/// null when the whole tree is finished. A finished node frees itself (`Release(this)`, touching
/// nothing after it) and returns its parent.
class _ALIGN_Hcy : public _BASE_CLASS {
 public:
  void destruct() override { parent_ = nullptr; }

  /// The family's node type; -1 for the base.
  virtual int Class_TypeInt() { return -1; }
  /// `counter` is the job's work counter; heavy pieces of work may advance it themselves.
  virtual _ALIGN_Hcy* DoAlign(int* counter, int* err) = 0;
  virtual int DoContinueable(_ALIGN_Hcy*) { return 0; }
  /// A parent's hook for work after a child ended.
  virtual _ALIGN_Hcy* ChildDoingAfter(int*, int* err) {
    *err = ERR_OK;
    return this;
  }

  _ALIGN_Hcy* Parent() const { return parent_; }
  void SetParent(_ALIGN_Hcy* parent) { parent_ = parent; }
  /// Nodes that another object owns clear this so that the tree does not free them.
  void SetDeleteOnRelease(bool on) { delete_on_release_ = on; }

  /// Frees `node` when it may be freed; null does nothing.
  static void Release(_ALIGN_Hcy* node);
  /// Frees `node` and every ancestor, in a loop (trees can be deep).
  static void DeleteHcy(_ALIGN_Hcy* node);

 private:
  _ALIGN_Hcy* parent_ = nullptr;
  bool delete_on_release_ = true;
};

/// The job that walks a layout tree. A call ends when the work counter passes `kWorkPerCall`,
/// when a node reports a status, when `Stop` comes or when the reader's stop flag is raised.
/// Families derive from it and install the root node with `SetRoot`.
class _ALIGN_PROGRESS : public _IDLE_PROGRESS {
 public:
  static constexpr int kWorkPerCall = 400;
  /// Turns of reading that a node waiting for input buys.
  static constexpr int kReadBoost = 50;

  void Construct(_VIEWER* viewer, int* err) {
    viewer_ = viewer;
    *err = ERR_OK;
  }
  void destruct() override;

  void Stop() override;
  void DoProgress(int* err) override;
  void DoEnd() override;

  /// The reader's stop flag.
  bool IsUserKilled() const;

  _VIEWER* Viewer() const { return viewer_; }
  /// Installs the root of a new tree, freeing what is left of an older one.
  void SetRoot(_ALIGN_Hcy* root);
  _ALIGN_Hcy* CurrentNode() const { return current_; }
  int* WorkCounter() { return &work_counter_; }

 private:
  _VIEWER* viewer_ = nullptr;  // borrowed: the viewer owns the job
  _ALIGN_Hcy* current_ = nullptr;
  int work_counter_ = 0;
  std::atomic<bool> killed_{false};
};

}  // namespace zq
