/*
 * Walks a layout tree by replacing the current node with whatever its `DoAlign` returns, until a
 * status, a stop or the work limit ends the call. That node is the job's only handle on the tree,
 * so teardown and `SetRoot` work upward from it through the parent links.
 */
#include "framework/jobs/align_progress.h"

#include "framework/viewer/viewer.h"

namespace zq {

void _ALIGN_Hcy::Release(_ALIGN_Hcy* node) {
  if (node && node->delete_on_release_) node->delete_this(node->app());
}

void _ALIGN_Hcy::DeleteHcy(_ALIGN_Hcy* node) {
  while (node) {
    _ALIGN_Hcy* parent = node->parent_;
    Release(node);
    node = parent;
  }
}

void _ALIGN_PROGRESS::destruct() {
  _IDLE_PROGRESS::destruct();  // DoEnd frees the tree
  viewer_ = nullptr;
}

void _ALIGN_PROGRESS::Stop() {
  _IDLE_PROGRESS::Stop();
  killed_.store(true);
}

void _ALIGN_PROGRESS::DoEnd() {
  _ALIGN_Hcy::DeleteHcy(current_);
  current_ = nullptr;
}

void _ALIGN_PROGRESS::SetRoot(_ALIGN_Hcy* root) {
  DoEnd();
  current_ = root;
}

bool _ALIGN_PROGRESS::IsUserKilled() const { return viewer_ && viewer_->IsUserKillIdleProgress(); }

void _ALIGN_PROGRESS::DoProgress(int* err) {
  killed_.store(false);
  *err = ERR_OK;
  if (!current_) return;
  work_counter_ = 0;
  while (current_) {
    current_ = current_->DoAlign(&work_counter_, err);
    if (killed_.load()) {
      *err = ERR_INTERRUPTED;
      break;
    }
    if (*err != ERR_OK) break;
    // Nodes that leave the counter alone get 402 calls: it reads 401 here after the last.
    if (work_counter_ > kWorkPerCall) break;
    if (IsUserKilled()) {
      *err = ERR_INTERRUPTED;
      return;
    }
    ++work_counter_;
  }
  if (current_) {
    if (*err == ERR_CONTINUE && viewer_) viewer_->AddReadBoost(kReadBoost);
    // Nodes are left, so `ERR_OK` here would make `Progress` call `DoEnd` and free the unfinished
    // tree.
    if (*err == ERR_OK) *err = ERR_CONTINUE;
  } else if (*err == ERR_CONTINUE) {
    *err = ERR_OK;
  }
}

}  // namespace zq
