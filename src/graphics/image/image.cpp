/*
 * Manages the pixel buffer behind a picture: allocating it, wrapping or adopting a caller's,
 * freeing it, and moving it to and from a swap file. CreateImage, Wrap, Adopt and Close go through
 * SetPixels, so pointer, size, stride and ownership change together. Swapping touches the pointer
 * alone: width, height and stride stay, and ByteSize, computed from them, tells LoadTemporary how
 * much to read back. SaveTemporary has to succeed before LoadTemporary can restore anything.
 */
#include "graphics/image/image.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/limits.h"
#include "base/platform/platform.h"
#include "graphics/colour/color.h"

namespace zq {
namespace {

// Rows are padded to four bytes, as every pixel format of the device expects.
int64_t PaddedStride(int64_t width, int bytes) { return (width * bytes + 3) / 4 * 4; }

// Whether width x height pixels of `stride` bytes can be held at all (before asking the budget).
bool Fits(int width, int height, int64_t stride) {
  if (width <= 0 || height <= 0) return false;
  if (int64_t{width} * height > limits::kImagePixels) return false;
  // The stride is later stored as an int, hence the first test. It also keeps the product within
  // 64 bits, since a 31-bit stride times an int height cannot overflow.
  return stride <= INT32_MAX && stride * height <= INT64_C(1) << 32;
}

bool WriteAll(int fd, const uint8_t* data, int64_t size) {
  while (size > 0) {
    const ssize_t done = write(fd, data, static_cast<size_t>(size > (1 << 30) ? (1 << 30) : size));
    // A write may take fewer bytes than asked, so the loop advances by what was taken; zero or an
    // error ends it as a failure.
    if (done <= 0) return false;
    data += done;
    size -= done;
  }
  return true;
}

bool ReadAll(int fd, uint8_t* data, int64_t size) {
  while (size > 0) {
    const ssize_t done = read(fd, data, static_cast<size_t>(size > (1 << 30) ? (1 << 30) : size));
    // Zero means the file ended early, so a short file fails here instead of leaving the rest of
    // the buffer unfilled.
    if (done <= 0) return false;
    data += done;
    size -= done;
  }
  return true;
}

}  // namespace

Ref<_Image> _Image::New(void* app, int format, int width, int height, int* err) {
  Ref<_Image> image = New(app, format, err);
  if (*err) return nullptr;
  image->CreateImage(width, height, false, err);
  if (*err) return nullptr;
  return image;
}

Ref<_Image> _Image::Wrap(void* app, int format, int width, int height, int stride, uint8_t* pixels,
                         int* err) {
  Ref<_Image> image = New(app, format, err);
  if (*err) return nullptr;
  // The product is taken in 64 bits so that a huge width cannot wrap past the check. The stride
  // may exceed the row: 5 pixels of 3 bytes need at least 15.
  if (!pixels || width <= 0 || height <= 0 || stride < int64_t{width} * image->PixelBytes())
    return Fail(err, ERR_BAD_ARGUMENT, Ref<_Image>());
  image->SetPixels(pixels, width, height, stride, false);
  return image;
}

Ref<_Image> _Image::Adopt(void* app, int format, int width, int height, int stride, uint8_t* pixels,
                          int* err) {
  Ref<_Image> image = Wrap(app, format, width, height, stride, pixels, err);
  // Wrap has checked the arguments and marked the pixels as not owned. Ownership moves only after
  // it succeeds, so a refused call never frees the caller's buffer.
  if (image) image->SetPixels(pixels, width, height, stride, true);
  return image;
}

void _Image::Construct(int format, int* err) {
  if (ImageFormatBytes(format) == 0) return Fail(err, ERR_BAD_ARGUMENT);
  format_ = format;
}

void _Image::CreateImage(int width, int height, bool alpha, int* err) {
  *err = ERR_OK;
  if (!owns_) return;
  // The old pixels go before the new size is checked, so a failure below leaves the picture empty,
  // not unchanged.
  Close();
  // The format must change before the stride is computed, because PixelBytes reads it. With 3
  // bytes per pixel, width 5 gives 15 bytes, padded to 16.
  if (alpha) format_ = ImageAlphaFormat(format_);
  const int64_t stride = PaddedStride(width, PixelBytes());
  if (width <= 0 || height <= 0) return Fail(err, ERR_BAD_ARGUMENT);
  if (!Fits(width, height, stride)) return Fail(err, ERR_NO_IMAGE_MEMORY);
  const size_t bytes = static_cast<size_t>(stride * height);
  auto* pixels = static_cast<uint8_t*>(ext_alloc(app(), bytes));
  if (!pixels) return Fail(err, ERR_NO_IMAGE_MEMORY);
  if (alpha) std::memset(pixels, 0, bytes);
  SetPixels(pixels, width, height, static_cast<int>(stride), true);
}

void _Mask_Image::CreateImage(int width, int height, bool, int* err) {
  *err = ERR_OK;
  if (!OwnsPixels()) return;
  Close();
  SetFormat(IMAGE_FORMAT_GRAY);
  // Mask rows are padded to eight bytes, not four: width 13 gives a stride of 16. The alpha
  // argument is ignored and the pixels are not cleared here.
  const int64_t stride = (int64_t{width} + 7) / 8 * 8;
  if (width <= 0 || height <= 0) return Fail(err, ERR_BAD_ARGUMENT);
  if (!Fits(width, height, stride)) return Fail(err, ERR_NO_IMAGE_MEMORY);
  auto* pixels = static_cast<uint8_t*>(ext_alloc(app(), static_cast<size_t>(stride * height)));
  if (!pixels) return Fail(err, ERR_NO_IMAGE_MEMORY);
  SetPixels(pixels, width, height, static_cast<int>(stride), true);
}

void _Image::Close() {
  if (owns_ && pixels_) ext_free(app(), pixels_);
  // Resetting the pointer makes a second Close harmless. Setting ownership back to true lets
  // CreateImage give pixels to a picture that was wrapped before.
  SetPixels(nullptr, 0, 0, 0, true);
}

bool _Image::SwapName(const char* prefix, char* out, int size) const {
  if (!prefix || number_ < 0) return false;  // only registered pictures have a swap file
  const int written = std::snprintf(out, static_cast<size_t>(size), "%s%d", prefix, number_);
  // snprintf returns the length the full name needs, so a result of `size` or more means the name
  // was cut off and must not be used.
  return written > 0 && written < size;
}

bool _Image::SaveTemporary(const char* prefix) {
  if (!pixels_ || !owns_) return false;
  // Loading leaves the file in place, so a later swap-out skips the write and just frees the
  // buffer; the file keeps what the first save wrote.
  if (!saved_) {
    char name[2048 + 16];
    if (!SwapName(prefix, name, sizeof name)) return false;
    // Created anew and never through a link: a file already there is not ours to trust.
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      zqlog("Do not save Temporary id(%d)", number_);
      return false;
    }
    const bool whole = WriteAll(fd, pixels_, ByteSize());
    // The result of close counts too, because some file systems report a failed write only then.
    const bool closed = close(fd) == 0;
    if (!whole || !closed) {
      // A partial file has to go, or O_EXCL would make the next attempt fail.
      unlink(name);
      zqlog("Do not save Temporary id(%d)", number_);
      return false;  // the pixels stay
    }
    saved_ = true;
  }
  // Close is not used here, as it would also clear the size and stride that LoadTemporary needs.
  ext_free(app(), pixels_);
  pixels_ = nullptr;
  return true;
}

bool _Image::LoadTemporary(const char* prefix) {
  if (pixels_ || !owns_) return pixels_ != nullptr;
  if (!saved_) {
    zqlog("Do not load Temporary id(%d)", number_);
    return false;
  }
  char name[2048 + 16];
  if (!SwapName(prefix, name, sizeof name)) return false;
  const int fd = open(name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  auto* pixels = static_cast<uint8_t*>(ext_alloc(app(), static_cast<size_t>(ByteSize())));
  // The new buffer stays local until it is completely filled, so a failed read never shows up as
  // pixels of the picture.
  const bool whole = pixels && ReadAll(fd, pixels, ByteSize());
  close(fd);
  if (!whole) {
    if (pixels) ext_free(app(), pixels);
    return false;
  }
  pixels_ = pixels;
  return true;
}

bool _Image::ToRgb(unsigned char* out, int row) const {
  if (!out || !pixels_ || row < 0 || row >= height_) return false;
  int err = ERR_OK;
  Ref<_Color> colour = _Color::New(app(), format_, &err);
  if (!colour) return false;
  const uint8_t* src = Row(row);
  const int bytes = PixelBytes();
  unsigned char quad[4];
  for (int x = 0; x < width_; ++x) {
    colour->Color2RGB(src, x * bytes, quad, 0);
    // Three of the four scratch bytes are copied, so `out` needs exactly width x 3 bytes; pixel 2
    // lands in bytes 6 to 8.
    std::memcpy(out + int64_t{x} * 3, quad, 3);
  }
  return true;
}

void _Image::DeleteTemporary(const char* prefix) {
  if (!saved_) return;
  char name[2048 + 16];
  if (SwapName(prefix, name, sizeof name)) unlink(name);
  // From here LoadTemporary refuses a picture whose pixels are swapped out, while one that still
  // has them can be saved to a new file.
  saved_ = false;
}

}  // namespace zq
