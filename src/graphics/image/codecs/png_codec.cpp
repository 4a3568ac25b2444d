// PNG over libpng, with the engine's allocator. libpng leaves by longjmp on errors, so every call
// into it sits in a function whose frame holds no object with a destructor.
#include <csetjmp>
#include <cstring>

#include <png.h>

#include "base/limits.h"
#include "graphics/image/codecs/codec_base.h"

namespace zq {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// No real picture has a side beyond this; libpng refuses such headers itself.
constexpr uint32_t kMaxSide = 1u << 20;

struct Source {
  const uint8_t* data;
  size_t size;
  size_t pos;
  void* app;
};

void ReadData(png_structp png, png_bytep out, size_t length) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (source->pos >= source->size) png_error(png, "short read");  // leaves by longjmp
  // A picture cut short reads zeros past its end: the rows its bytes hold still decode, and the
  // zeros stop the decompression at once.
  const size_t have = length < source->size - source->pos ? length : source->size - source->pos;
  std::memcpy(out, source->data + source->pos, have);
  std::memset(out + have, 0, length - have);
  source->pos += have;
}
void ErrorFn(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void WarningFn(png_structp, png_const_charp) {}
png_voidp AllocFn(png_structp png, png_alloc_size_t size) {
  return ext_alloc(static_cast<Source*>(png_get_mem_ptr(png))->app, size);
}
void FreeFn(png_structp png, png_voidp block) {
  ext_free(static_cast<Source*>(png_get_mem_ptr(png))->app, block);
}

struct PngState {
  Source source;
  png_structp png;
  png_infop info;
  int passes;
};

// Creates the reader, reads the header and sets the transformations to 8-bit RGBA.
bool OpenPng(PngState* s, void* app, std::span<const uint8_t> data) {
  s->source = {data.data(), data.size(), 0, app};
  if (data.size() < 8 || std::memcmp(data.data(), kSignature, 8) != 0) return false;
  s->png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &s->source, ErrorFn, WarningFn, &s->source,
                                    AllocFn, FreeFn);
  if (!s->png) return false;
  s->info = png_create_info_struct(s->png);
  if (!s->info) return false;
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_set_read_fn(s->png, &s->source, ReadData);
  png_set_user_limits(s->png, kMaxSide, kMaxSide);
  // Nor does a wrong chunk checksum: the chunk's data is used as it stands.
  png_set_crc_action(s->png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
  // A wrong checksum at the end of the compressed rows spoils none of them.
  png_set_option(s->png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_read_info(s->png, s->info);
  const int colour = png_get_color_type(s->png, s->info);
  const int depth = png_get_bit_depth(s->png, s->info);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s->png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(s->png);
  if (png_get_valid(s->png, s->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(s->png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s->png);
  png_set_filler(s->png, 0xFF, PNG_FILLER_AFTER);
  png_set_expand(s->png);
  png_set_strip_16(s->png);
  s->passes = png_set_interlace_handling(s->png);
  png_read_update_info(s->png, s->info);
  return png_get_rowbytes(s->png, s->info) == png_get_image_width(s->png, s->info) * 4;
}

void ClosePng(PngState* s) {
  if (s->png) png_destroy_read_struct(&s->png, s->info ? &s->info : nullptr, nullptr);
  s->png = nullptr;
  s->info = nullptr;
}

class PngCodec final : public RasterCodec {
 public:
  void Construct(uint32_t limit, std::span<const uint8_t> data, _Image* target, int* err) {
    Bind(limit, data, target);
    std::memset(&state_, 0, sizeof state_);
    if (!OpenPng(&state_, app(), data)) return Fail(err, ERR_FAILED);
    BeginOutput(static_cast<int>(png_get_image_width(state_.png, state_.info)),
                static_cast<int>(png_get_image_height(state_.png, state_.info)), true, err);
    if (*err) return;
    rows_.SetApp(app());
    // Interlaced pictures need every row until the last pass; plain ones one row.
    const int64_t bytes = int64_t{src_width_} * 4 * (state_.passes > 1 ? src_height_ : 1);
    if (bytes > limits::kImagePixels * 4) return Fail(err, ERR_NO_IMAGE_MEMORY);
    rows_.Resize(static_cast<int>(bytes), err);
    if (*err) return Fail(err, ERR_NO_IMAGE_MEMORY);
    if (state_.passes > 1) std::memset(rows_.Data(), 0, rows_.Size());
  }
  void destruct() override { ClosePng(&state_); }
  int Type() const override { return IMAGE_SOURCE_PNG; }

  void Decoding(int* err) override {
    *err = ERR_OK;
    if (!ReadRows(RowsPerStep(src_width_))) return KeepDecodedRows(err);
    if (pass_ < state_.passes) return Fail(err, ERR_CONTINUE);
    if (state_.passes > 1) {
      for (int y = 0; y < src_height_; ++y) reducer_.AddRow(rows_.Data() + int64_t{y} * src_width_ * 4);
    }
    if (!ReadEnd()) return Fail(err, ERR_FAILED);
  }

 private:
  // Reads up to `count` rows of the current pass; false on a codec error.
  bool ReadRows(int count) {
    if (setjmp(png_jmpbuf(state_.png))) return false;
    for (int i = 0; i < count && pass_ < state_.passes; ++i) {
      uint8_t* row = state_.passes > 1 ? rows_.Data() + int64_t{row_} * src_width_ * 4 : rows_.Data();
      png_read_row(state_.png, row, nullptr);
      if (state_.passes == 1) reducer_.AddRow(row);
      if (++row_ == src_height_) {
        row_ = 0;
        ++pass_;
      }
    }
    return true;
  }

  // After damage the rows that decoded are kept and the others left clear, as a picture cut short
  // still shows its top; damage before the first row loses the picture.
  void KeepDecodedRows(int* err) {
    if (pass_ == 0 && row_ == 0) return Fail(err, ERR_FAILED);
    if (state_.passes > 1) {
      for (int y = 0; y < src_height_; ++y) reducer_.AddRow(rows_.Data() + int64_t{y} * src_width_ * 4);
    } else {
      std::memset(rows_.Data(), 0, rows_.Size());
      for (; row_ < src_height_; ++row_) reducer_.AddRow(rows_.Data());
    }
    pass_ = state_.passes;
    *err = ERR_OK;
  }

  bool ReadEnd() {
    if (setjmp(png_jmpbuf(state_.png))) return true;  // trailing chunks do not spoil the rows
    png_read_end(state_.png, nullptr);
    return true;
  }

  PngState state_;
  Array<uint8_t> rows_;
  int pass_ = 0;
  int row_ = 0;
};

}  // namespace

bool IsPng(std::span<const uint8_t> data) {
  return data.size() >= 8 && std::memcmp(data.data(), kSignature, 8) == 0;
}

Owned<_Decoder> NewPngCodec(void* app, uint32_t limit, std::span<const uint8_t> data, _Image* target,
                            int* err) {
  return Make<PngCodec>(app, err, limit, data, target);
}

}  // namespace zq
