// The background picture loader of a reader: a first-in, first-out list of picture jobs, one
// step of the first job per turn of the reader's slice, so that pictures appear while the
// document is still read and laid out.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "graphics/image/decoder.h"

namespace zq {

/// What went wrong with a document's pictures, as bits of the viewer's image state.
enum IMAGE_STATE : int {
  IMAGE_STATE_PICTURE_FAILED = 1,  // a reader could not set a picture up
  IMAGE_STATE_NO_MEMORY = 2,
  IMAGE_STATE_FAILED = 4,
};

/// The image-state bit for a loader status that is not 0: memory (4 and 12) or other.
constexpr int ImageStateOf(int status) {
  return status == ERR_OK ? 0 : (status & ERR_NO_MEMORY) ? IMAGE_STATE_NO_MEMORY : IMAGE_STATE_FAILED;
}

class _IMG_PARSE_ITEM final : public _REF_CLASS {
 public:
  static Ref<_IMG_PARSE_ITEM> New(void* app, _IMG_DECODER* job, int* err) {
    return Make<_IMG_PARSE_ITEM>(app, err, job);
  }
  void Construct(_IMG_DECODER* job, int* err);

  /// The name readers give the picture, registered once the job has its draw item.
  void SetImageName(std::span<const uint16_t> name, int* err);
  /// One step of the job; status 0 while it wants more, its final status once it ends.
  void DoProgress(int* err);

  /// Any thread: once true, the draw item is set and stays as it is. Drawings of finished pages
  /// ask while a loading turn decodes the picture.
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  /// The decoded picture; ask only once `Finished` (or on the loading thread).
  _IMG_DRAW_ITEM* DrawItem() const { return draw_item_.get(); }
  _Image* Image() const { return DrawItemImage(draw_item_.get()); }
  int ImageID() const { return job_ ? job_->ImageId() : -1; }
  /// A metafile: by its draw item once there is one, else by the job's kind.
  bool IsEMF() const;

 private:
  Ref<_IMG_DECODER> job_;
  Ref<_IMG_DRAW_ITEM> draw_item_;
  Array<uint16_t> name_;
  std::atomic<bool> finished_{false};
};

class _IMG_PARSE final : public _BASE_CLASS {
 public:
  static Owned<_IMG_PARSE> New(void* app, int* err) { return Make<_IMG_PARSE>(app, err); }

  /// Queues `item`; once stopped, the item is not taken and the status stays 0.
  void AddItem(_IMG_PARSE_ITEM* item, int* err);
  /// Any thread: the count is kept apart from the list, which only loading turns change.
  bool IsEmpty() const { return count_.load(std::memory_order_acquire) == 0; }
  int Count() const { return count_.load(std::memory_order_acquire); }
  /// One turn: one step of the first item. Its status is passed on for the image state.
  void DoProgress(int* err);
  /// Drops the remaining items at the next turn and takes no new ones.
  void Stop() { stopped_ = true; }

 private:
  void Recount() { count_.store(items_.Size(), std::memory_order_release); }

  Array<Ref<_IMG_PARSE_ITEM>> items_;
  std::atomic<int> count_{0};
  bool busy_ = false;
  bool stopped_ = false;
};

}  // namespace zq
