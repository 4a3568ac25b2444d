// `_W_TXTBOX_READER`: the queued job of one text box of a .doc file. The reader queues one for
// each shape whose text lies in a text-box story as it meets the shape's anchor; the loading
// turns run the queue, and the job lays the box's text out within the shape in one step. Until
// it has run, the box draws as not laid out yet and its page is drawn again once it is.
#pragma once

#include "base/objects/object.h"
#include "drawing/model/draw_object.h"
#include "framework/jobs/text_box_queue.h"

namespace zq {

class _W_DOC;

class _W_TXTBOX_READER final : public _TEXT_ReaderItem {
 public:
  /// The box of `shape` (held) over CPs [first_cp, end_cp) of `story`, with `width` x `height`
  /// (document units) inside the shape's insets. `reader` owns the queue and so outlives the job.
  static Ref<_W_TXTBOX_READER> New(void* app, _W_DOC* reader, int story, int first_cp, int end_cp,
                                   _DRAW_ITEM* shape, int width, int height, int* err) {
    return Make<_W_TXTBOX_READER>(app, err, reader, story, first_cp, end_cp, shape, width, height);
  }
  void Construct(_W_DOC* reader, int story, int first_cp, int end_cp, _DRAW_ITEM* shape, int width,
                 int height, int* err) {
    *err = ERR_OK;
    reader_ = reader;
    story_ = story;
    first_cp_ = first_cp;
    end_cp_ = end_cp;
    shape_ = Ref<_DRAW_ITEM>(shape);
    width_ = width;
    height_ = height;
  }

  /// Reads and lays out the whole box, then the job has finished.
  void DoProgress(int* err) override;

  int Story() const { return story_; }
  int FirstCp() const { return first_cp_; }
  int EndCp() const { return end_cp_; }
  _DRAW_ITEM* Shape() const { return shape_.get(); }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  _W_DOC* reader_ = nullptr;
  int story_ = 0;
  int first_cp_ = 0;
  int end_cp_ = 0;
  Ref<_DRAW_ITEM> shape_;
  int width_ = 1;
  int height_ = 1;
};

}  // namespace zq
