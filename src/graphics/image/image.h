// A decoded picture: pixels in one pixel format, top row first, named by the image id that the
// reader gave it. Pictures are shared by reference; a separate use count, taken and given back
// through `ImageUse`, says who relies on the pixels now, and only a picture without uses may be
// swapped out to a file and its pixels freed.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "base/objects/object.h"
#include "graphics/image/image_types.h"

namespace zq {

class _Image : public _REF_CLASS {
 public:
  /// An empty picture in `format`.
  static Ref<_Image> New(void* app, int format, int* err) { return Make<_Image>(app, err, format); }
  /// A picture with room for width x height pixels; status 12 when the pixels cannot be had.
  static Ref<_Image> New(void* app, int format, int width, int height, int* err);
  /// Wraps pixels the caller keeps; such a picture is never freed or swapped.
  static Ref<_Image> Wrap(void* app, int format, int width, int height, int stride, uint8_t* pixels,
                          int* err);
  /// Takes over pixels allocated with `ext_alloc`: the picture frees them. On failure the caller
  /// still owns them.
  static Ref<_Image> Adopt(void* app, int format, int width, int height, int stride, uint8_t* pixels,
                           int* err);

  void Construct(int format, int* err);
  void destruct() override { Close(); }

  virtual bool IsMaskImage() const { return false; }
  /// Replaces the pixels by width x height new ones (cleared when `alpha`); status 12 when they
  /// cannot be had, 16 for a size that is not positive. Does nothing when the pixels are wrapped.
  virtual void CreateImage(int width, int height, bool alpha, int* err);
  /// Frees owned pixels; the picture is then empty and owns its (absent) pixels.
  void Close();

  int Id() const { return id_; }
  void SetId(int id) { id_ = id; }
  int Format() const { return format_; }
  void SetFormat(int format) { format_ = format; }
  int PixelBytes() const { return ImageFormatBytes(format_); }
  uint8_t* Pixels() const { return pixels_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }
  bool OwnsPixels() const { return owns_; }
  bool HasPixels() const { return pixels_ != nullptr; }
  uint8_t* Row(int y) const { return pixels_ + static_cast<int64_t>(y) * stride_; }
  int64_t ByteSize() const { return static_cast<int64_t>(height_) * stride_; }
  int SourceType() const { return source_type_; }
  void SetSourceType(int type) { source_type_ = type; }

  /// Sequence number in its registry (from 1), which names its swap file; -1 before registering.
  int Number() const { return number_; }
  void SetNumber(int number) { number_ = number; }
  /// The swap file holds the pixels.
  bool Saved() const { return saved_; }
  int UseCount() const { return uses_.load(std::memory_order_acquire); }

  /// Swap-file name of this picture under `prefix` into `out` (at least 2,048 + 12 bytes).
  bool SwapName(const char* prefix, char* out, int size) const;
  /// Writes the pixels to the swap file (once) and frees them; keeps them and answers false
  /// unless the whole file was written. A picture without owned pixels answers false.
  bool SaveTemporary(const char* prefix);
  /// Brings the pixels back from the swap file; answers whether the picture has pixels now.
  /// A short file or a failed allocation leaves it without pixels.
  bool LoadTemporary(const char* prefix);
  /// Writes row `row` as width x 3 bytes (R, G, B, as the pixel format reads them) to `out`;
  /// false without pixels, for a row outside the picture, or without memory.
  bool ToRgb(unsigned char* out, int row) const;
  /// Removes the swap file of a saved picture.
  void DeleteTemporary(const char* prefix);

 private:
  friend class ImageUse;
  void TakeUse() { uses_.fetch_add(1, std::memory_order_acq_rel); }
  void GiveUse() { uses_.fetch_sub(1, std::memory_order_acq_rel); }

 protected:
  void SetPixels(uint8_t* pixels, int width, int height, int stride, bool owns) {
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    stride_ = stride;
    owns_ = owns;
  }

 private:
  int id_ = 0;
  int source_type_ = IMAGE_SOURCE_NONE;
  int format_ = IMAGE_FORMAT_RGBA;
  uint8_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  bool owns_ = true;
  int number_ = -1;
  bool saved_ = false;
  std::atomic<int> uses_{0};
};

/// A picture of 8-bit coverage values, one byte per pixel.
class _Mask_Image final : public _Image {
 public:
  static Ref<_Mask_Image> New(void* app, int* err) {
    return Make<_Mask_Image>(app, err, int{IMAGE_FORMAT_GRAY});
  }
  bool IsMaskImage() const override { return true; }
  void CreateImage(int width, int height, bool alpha, int* err) override;
};

/// One use of a picture: while it lives the pixels stay in memory. Moves, never copies; gives the
/// use back exactly once. Holds a reference as well, so the picture outlives the use.
class ImageUse {
 public:
  ImageUse() = default;
  /// Takes a new use of `image` (null gives an empty handle).
  static ImageUse Take(_Image* image) {
    ImageUse use;
    if (image) {
      image->TakeUse();
      use.image_ = Ref<_Image>(image);
    }
    return use;
  }
  ImageUse(ImageUse&& other) noexcept : image_(std::move(other.image_)) {}
  ImageUse& operator=(ImageUse&& other) noexcept {
    if (this != &other) {
      reset();
      image_ = std::move(other.image_);
    }
    return *this;
  }
  ImageUse(const ImageUse&) = delete;
  ImageUse& operator=(const ImageUse&) = delete;
  ~ImageUse() { reset(); }

  void reset() {
    if (image_) {
      image_->GiveUse();
      image_.reset();
    }
  }
  _Image* get() const { return image_.get(); }
  _Image* operator->() const { return image_.get(); }
  explicit operator bool() const { return static_cast<bool>(image_); }

 private:
  Ref<_Image> image_;
};

}  // namespace zq
