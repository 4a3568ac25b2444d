// What a finished picture job leaves for the drawers: a small shared handle on a decoded image
// (`_IMG_IMAGE_ITEM`) or on a recorded metafile drawing (made by the metafile layer), and the
// crop options a family gives a picture.
#pragma once

#include <cstdint>
#include <span>

#include "base/objects/object.h"
#include "graphics/image/image.h"

namespace zq {

class _Image_Registry;

enum IMG_DRAW_ITEM_TYPE : int {
  IMG_DRAW_ITEM_NONE = 0,
  IMG_DRAW_ITEM_IMAGE = 1,
  IMG_DRAW_ITEM_EMF = 2,
};

class _IMG_DRAW_ITEM : public _REF_CLASS {
 public:
  virtual int Type() const { return IMG_DRAW_ITEM_NONE; }
  virtual int ImageId() const { return 0; }
  /// Registers `name` for the picture so that readers can find it by name later.
  virtual void SetImageName(_Image_Registry*, std::span<const uint16_t>, int* err) { *err = 0; }
};

class _IMG_IMAGE_ITEM final : public _IMG_DRAW_ITEM {
 public:
  static Ref<_IMG_IMAGE_ITEM> New(void* app, _Image* image, int* err) {
    return Make<_IMG_IMAGE_ITEM>(app, err, image);
  }
  void Construct(_Image* image, int* err) {
    if (!image) return Fail(err, ERR_BAD_ARGUMENT);
    image_ = Ref<_Image>(image);
  }
  int Type() const override { return IMG_DRAW_ITEM_IMAGE; }
  int ImageId() const override { return image_->Id(); }
  void SetImageName(_Image_Registry* registry, std::span<const uint16_t> name, int* err) override;
  _Image* Image() const { return image_.get(); }

 private:
  Ref<_Image> image_;
};

/// The image of a raster draw item; null for other items.
inline _Image* DrawItemImage(_IMG_DRAW_ITEM* item) {
  return item && item->Type() == IMG_DRAW_ITEM_IMAGE ? static_cast<_IMG_IMAGE_ITEM*>(item)->Image() : nullptr;
}

/// Crops of a picture, each a fraction of the picture in 1/2300 (left, top, right, bottom); any
/// value that is not 0 turns cropping on.
class _IMG_DRAW_Option final : public _REF_CLASS {
 public:
  static constexpr int kCropUnit = 2300;
  static Ref<_IMG_DRAW_Option> New(void* app, int* err) { return Make<_IMG_DRAW_Option>(app, err); }
  int crop[4] = {0, 0, 0, 0};
  bool Crops() const { return crop[0] || crop[1] || crop[2] || crop[3]; }
};

}  // namespace zq
