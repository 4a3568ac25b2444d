#include "framework/jobs/text_box_queue.h"

namespace zq {

void _EXT_TEXT_READER::DoProgress(int* err) {
  *err = ERR_OK;
  if (queue_.Empty() || running_) return;
  running_ = true;
  if (stop_.load()) {
    queue_.Clear();
  } else {
    Ref<_TEXT_ReaderItem> item = queue_[0];  // the item may queue others while it runs
    item->DoProgress(err);
    if (item->State() == _TEXT_ReaderItem::kFinished) queue_.RemoveAt(0);
  }
  running_ = false;
}

}  // namespace zq
