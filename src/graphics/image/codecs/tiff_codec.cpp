// TIFF over libtiff, read from memory. libtiff's own blocks cannot come from the engine's
// allocator; a per-handle cap bounds them, and its messages are dropped per handle.
#include <cstring>

#include <tiffio.h>

#include "base/limits.h"
#include "graphics/image/codecs/codec_base.h"

namespace zq {
namespace {

// Limits each single libtiff allocation to 64 MiB; it does not limit their sum.
constexpr tmsize_t kTiffMaxAlloc = 64 << 20;

struct MemoryFile {
  const uint8_t* data;
  uint64_t size;
  uint64_t pos;
};

// SeekProc clamps pos to size, so size - pos cannot wrap; a read near the end copies only what is
// left, and one at the end returns 0.
tmsize_t ReadProc(thandle_t handle, void* out, tmsize_t size) {
  auto* f = static_cast<MemoryFile*>(handle);
  if (size <= 0) return 0;
  uint64_t count = static_cast<uint64_t>(size);
  if (count > f->size - f->pos) count = f->size - f->pos;
  std::memcpy(out, f->data + f->pos, count);
  f->pos += count;
  return static_cast<tmsize_t>(count);
}
tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return 0; }
toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(handle);
  // With pos at 100, an offset of -8 arrives as 2^64 - 8, is cast back to -8 and gives 92. A
  // target outside the data is clamped to 0 or to size.
  int64_t base = whence == SEEK_CUR   ? static_cast<int64_t>(f->pos)
                 : whence == SEEK_END ? static_cast<int64_t>(f->size)
                                      : 0;
  // Offsets arrive unsigned; a backward move from the current or end position wraps.
  int64_t target = base + static_cast<int64_t>(offset);
  if (target < 0) target = 0;
  if (static_cast<uint64_t>(target) > f->size) target = static_cast<int64_t>(f->size);
  f->pos = static_cast<uint64_t>(target);
  return f->pos;
}
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t handle) { return static_cast<MemoryFile*>(handle)->size; }
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}
// Returning 1 marks a message as handled, which keeps libtiff from passing it on to its global
// handler.
int SilentHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

TIFF* OpenTiff(MemoryFile* file) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, kTiffMaxAlloc);
  TIFFOpenOptionsSetErrorHandlerExtR(options, SilentHandler, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, SilentHandler, nullptr);
  TIFF* tiff = TIFFClientOpenExt("tiff-embed", "rm", file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                                 MapProc, UnmapProc, options);
  TIFFOpenOptionsFree(options);
  return tiff;
}

class TiffCodec final : public RasterCodec {
 public:
  void Construct(uint32_t limit, std::span<const uint8_t> data, _Image* target, int* err) {
    Bind(limit, data, target);
    // The handle given to libtiff is the address of file_, so this object must not move while
    // tiff_ is open.
    file_ = {data.data(), data.size(), 0};
    tiff_ = OpenTiff(&file_);
    char message[1024];
    if (!tiff_ || !TIFFRGBAImageOK(tiff_, message)) return Fail(err, ERR_NOT_SUPPORTED);
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff_, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff_, TIFFTAG_IMAGELENGTH, &height);
    // The width limit keeps the byte count of a row of four-byte pixels within int.
    if (width == 0 || height == 0 || width > INT32_MAX / 4 || height > INT32_MAX)
      return Fail(err, ERR_NO_IMAGE_MEMORY);
    BeginOutput(static_cast<int>(width), static_cast<int>(height), true, err);
    if (*err) return;
    if (!TIFFRGBAImageBegin(&rgba_, tiff_, 1, message)) return Fail(err, ERR_FAILED);
    begun_ = true;
    // TIFFRGBAImageBegin sets a bottom-left orientation of its own, so this must come after it;
    // the reducer needs the rows from the top.
    rgba_.req_orientation = ORIENTATION_TOPLEFT;
    // Rows come a strip (or a row of tiles) at a time, so that each is decoded once.
    uint32_t chunk = 0;
    if (TIFFIsTiled(tiff_)) {
      TIFFGetField(tiff_, TIFFTAG_TILELENGTH, &chunk);
    } else {
      TIFFGetFieldDefaulted(tiff_, TIFFTAG_ROWSPERSTRIP, &chunk);
    }
    // A file without a rows-per-strip tag yields 2^32 - 1 here, which becomes the whole height.
    if (chunk == 0 || chunk > height) chunk = height;
    if (int64_t{chunk} * width > limits::kImagePixels)
      chunk = static_cast<uint32_t>(limits::kImagePixels / width);
    // A row wider than the pixel limit makes the division give 0, but a step must decode at least
    // one row.
    if (chunk == 0) chunk = 1;
    chunk_ = static_cast<int>(chunk);
    rows_.SetApp(app());
    rows_.Resize(static_cast<int>(int64_t{chunk_} * width), err);
    if (*err) return Fail(err, ERR_NO_IMAGE_MEMORY);
  }
  void destruct() override {
    // rgba_ refers to tiff_, so it is released before the handle closes; begun_ is set only once
    // TIFFRGBAImageBegin has succeeded.
    if (begun_) TIFFRGBAImageEnd(&rgba_);
    if (tiff_) TIFFClose(tiff_);
  }
  int Type() const override { return IMAGE_SOURCE_TIFF; }

  void Decoding(int* err) override {
    *err = ERR_OK;
    // The reducer's row count is the record of progress between steps. With 100 rows and a chunk_
    // of 32, the steps take 32, 32, 32 and 4 rows.
    const int row = reducer_.SourceRows();
    int count = src_height_ - row < chunk_ ? src_height_ - row : chunk_;
    rgba_.row_offset = row;
    rgba_.col_offset = 0;
    if (!TIFFRGBAImageGet(&rgba_, rows_.Data(), static_cast<uint32_t>(src_width_),
                          static_cast<uint32_t>(count)))
      return Fail(err, ERR_FAILED);
    for (int y = 0; y < count; ++y) {
      auto* px = reinterpret_cast<uint8_t*>(rows_.Data() + int64_t{y} * src_width_);
      Unpremultiply(px);
      reducer_.AddRow(px);
    }
    if (!reducer_.Done()) Fail(err, ERR_CONTINUE);
  }

 private:
  // libtiff's words hold R, G, B, A from the low byte up, premultiplied by alpha.
  void Unpremultiply(uint8_t* px) const {
    const uint32_t* words = reinterpret_cast<const uint32_t*>(px);
    for (int x = 0; x < src_width_; ++x) {
      // The word is read whole before its four bytes are overwritten, so the conversion can work
      // in place.
      const uint32_t w = words[x];
      uint32_t r = TIFFGetR(w), g = TIFFGetG(w), b = TIFFGetB(w);
      const uint32_t a = TIFFGetA(w);
      // With alpha 128, a stored 64 becomes 64 * 255 / 128 = 127; a stored value above alpha would
      // pass 255 and is capped. Alpha 0 would divide by zero, and alpha 255 changes nothing.
      if (a != 0 && a != 255) {
        r = r * 255 / a > 255 ? 255 : r * 255 / a;
        g = g * 255 / a > 255 ? 255 : g * 255 / a;
        b = b * 255 / a > 255 ? 255 : b * 255 / a;
      }
      px[x * 4] = static_cast<uint8_t>(r);
      px[x * 4 + 1] = static_cast<uint8_t>(g);
      px[x * 4 + 2] = static_cast<uint8_t>(b);
      px[x * 4 + 3] = static_cast<uint8_t>(a);
    }
  }

  MemoryFile file_{};
  TIFF* tiff_ = nullptr;
  TIFFRGBAImage rgba_{};
  bool begun_ = false;
  int chunk_ = 1;
  Array<uint32_t> rows_;
};

}  // namespace

// Accepts the byte order mark II or MM followed by 42, or 43 for BigTIFF, as a 16-bit number in
// that order.
bool IsTiff(std::span<const uint8_t> data) {
  return data.size() >= 4 &&
         ((data[0] == 'I' && data[1] == 'I' && (data[2] == 42 || data[2] == 43) && data[3] == 0) ||
          (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && (data[3] == 42 || data[3] == 43)));
}

Owned<_Decoder> NewTiffCodec(void* app, uint32_t limit, std::span<const uint8_t> data, _Image* target,
                             int* err) {
  return Make<TiffCodec>(app, err, limit, data, target);
}

}  // namespace zq
