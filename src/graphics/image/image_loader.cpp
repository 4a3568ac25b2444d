/*
 * Runs queued picture jobs one step at a time. A list turn steps its first item, which steps its
 * decoder and, at the end, takes over the draw item and drops the job; the list then removes the
 * item.
 */
#include "graphics/image/image_loader.h"

namespace zq {

void _IMG_PARSE_ITEM::Construct(_IMG_DECODER* job, int* err) {
  if (!job) return Fail(err, ERR_BAD_ARGUMENT);
  job_ = Ref<_IMG_DECODER>(job);
  name_.SetApp(app());
}

void _IMG_PARSE_ITEM::SetImageName(std::span<const uint16_t> name, int* err) {
  *err = ERR_OK;
  name_.Clear();
  name_.Append(name, err);
}

void _IMG_PARSE_ITEM::DoProgress(int* err) {
  *err = ERR_OK;
  if (finished_.load(std::memory_order_relaxed) || !job_) return;
  job_->DoProgress(err);
  // More steps are needed, which is no error to the caller, so the job is kept and the status
  // becomes 0.
  if (*err == ERR_CONTINUE) {
    *err = ERR_OK;
    return;
  }
  if (*err == ERR_OK) {
    draw_item_ = Ref<_IMG_DRAW_ITEM>(job_->DrawItem());
    if (draw_item_ && !name_.Empty()) draw_item_->SetImageName(job_->Registry(), name_.Span(), err);
  }
  // A failed job ends here as well, without a draw item. ImageID answers -1 from now on.
  job_.reset();
  // Published last: a drawing that sees the job finished finds its draw item in place.
  finished_.store(true, std::memory_order_release);
}

bool _IMG_PARSE_ITEM::IsEMF() const {
  if (draw_item_) return draw_item_->Type() == IMG_DRAW_ITEM_EMF;
  if (!job_) return false;
  const int type = job_->Type();
  return type == IMAGE_FILE_EMF || type == IMAGE_FILE_WMF || type == IMAGE_FILE_EMF_FILE ||
         type == IMAGE_FILE_WMF_FILE;
}

void _IMG_PARSE::AddItem(_IMG_PARSE_ITEM* item, int* err) {
  *err = ERR_OK;
  if (stopped_ || !item) return;
  items_.SetApp(app());
  items_.Add(Ref<_IMG_PARSE_ITEM>(item), err);
  Recount();
}

void _IMG_PARSE::DoProgress(int* err) {
  *err = ERR_OK;
  // The busy flag turns away a nested call made while a step is running.
  if (items_.Empty() || busy_) return;
  busy_ = true;
  // Stop only sets a flag; the list is emptied here, between steps.
  if (stopped_) {
    items_.Clear();
    Recount();
    busy_ = false;
    return;
  }
  // The item stays referenced while it runs, whatever its job does to the list.
  Ref<_IMG_PARSE_ITEM> item = items_[0];
  item->DoProgress(err);
  // AddItem appends, so items queued during the step leave this one at index 0.
  if (item->Finished()) items_.RemoveAt(0);
  Recount();
  busy_ = false;
}

}  // namespace zq
