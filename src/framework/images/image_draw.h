// Drawing nodes for pictures: a decoded picture filled into its box, a gray box for a picture
// that never arrived, and the replay of a recorded metafile scaled from its bounds into the box,
// one item per call.
#pragma once

#include "base/objects/object.h"
#include "framework/jobs/draw_progress.h"
#include "graphics/geometry/path.h"
#include "graphics/geometry/xy_translate.h"
#include "graphics/image/draw_item.h"
#include "graphics/metafile/recording.h"

namespace zq {

class _VIEWER;

/// The box of a picture in document units, its viewer (borrowed) and its crop option.
class _IMG_DRAW_Hcy : public _DRAW_Hcy {
 public:
  /// The node for `item`: a gray box without one, the picture for a raster item, the replay for
  /// a metafile; status 16 for another kind of item.
  static Owned<_IMG_DRAW_Hcy> New(void* app, _VIEWER* viewer, _IMG_DRAW_ITEM* item, int left, int top,
                                  int width, int height, _IMG_DRAW_Option* option, int* err);

  void SetBox(int left, int top, int width, int height) {
    left_ = left, top_ = top, width_ = width, height_ = height;
  }
  void SetOption(_IMG_DRAW_Option* option) { option_ = Ref<_IMG_DRAW_Option>(option); }

 protected:
  /// Frees the node and answers the node to go on with.
  _DRAW_Hcy* Finish() {
    _DRAW_Hcy* parent = Parent();
    Release();
    return parent;
  }
  /// The box as a closed path.
  void BoxPath(int* err);

  _VIEWER* viewer_ = nullptr;
  Ref<_IMG_DRAW_Option> option_;
  Ref<_PATH> path_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

class _IMAGE_DRAW_Hcy final : public _IMG_DRAW_Hcy {
 public:
  _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override;
  /// The use of the picture lasts as long as the node.
  ImageUse image;
};

class _NULL_IMAGE_DRAW_Hcy final : public _IMG_DRAW_Hcy {
 public:
  _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override;
};

/// Replays a recorded metafile. The drawing is borrowed: the viewer's registry keeps it alive.
class _EMF_DRAW_Hcy final : public _IMG_DRAW_Hcy {
 public:
  static Owned<_EMF_DRAW_Hcy> New(void* app, _VIEWER* viewer, _EMF_DRAW* drawing, int transparency, int* err);
  _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override;

 private:
  enum State { kStart = 0, kItems = 1, kDone = 10 };
  void DrawItem(_DC* dc, _EMF_ITEM_BASE* item, int* err);
  void DrawShape(_DC* dc, _EMF_ITEM_DRAW* item, int* err);
  void DrawText(_DC* dc, _EMF_ITEM_TEXT* item, int* err);
  void DrawImage(_DC* dc, _EMF_ITEM_IMAGE* item, int* err);

  _EMF_DRAW* drawing_ = nullptr;
  Owned<_XY_TRANSLATE> map_;
  int transparency_ = 0;
  int next_ = 0;
  int state_ = kStart;
};

}  // namespace zq
