// JPEG over libjpeg. libjpeg leaves by longjmp on errors, so every call into it sits in a function
// whose frame holds no object with a destructor, and the step that failed reports status 1.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "graphics/image/codecs/codec_base.h"

namespace zq {
namespace {

// libjpeg's own working memory cannot come from the engine's allocator; this bounds it.
constexpr long kJpegWorkingMemory = 16L << 20;

struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
};

void ErrorExit(j_common_ptr info) { longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }
void SilentMessage(j_common_ptr, int) {}
void SilentOutput(j_common_ptr) {}

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}
boolean FillInput(j_decompress_ptr info) {
  // Everything was handed over at the start; a truncated stream ends as if its image ended.
  info->src->next_input_byte = kEndOfImage;
  info->src->bytes_in_buffer = 2;
  return TRUE;
}
void SkipInput(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  if (static_cast<size_t>(count) > info->src->bytes_in_buffer) {
    FillInput(info);
    return;
  }
  info->src->next_input_byte += count;
  info->src->bytes_in_buffer -= static_cast<size_t>(count);
}
void TermSource(j_decompress_ptr) {}

// A decompressor over memory, with the engine's error manager, in one plain block.
struct JpegState {
  jpeg_decompress_struct info;
  ErrorManager error;
  jpeg_source_mgr source;
  bool created;
};

// Creates the decompressor and reads the header; false on any error.
bool OpenJpeg(JpegState* s, std::span<const uint8_t> data) {
  s->info.err = jpeg_std_error(&s->error.base);
  s->error.base.error_exit = ErrorExit;
  s->error.base.emit_message = SilentMessage;
  s->error.base.output_message = SilentOutput;
  s->error.base.trace_level = 0;
  if (setjmp(s->error.jump)) return false;
  jpeg_create_decompress(&s->info);
  s->created = true;
  s->info.mem->max_memory_to_use = kJpegWorkingMemory;
  s->source.init_source = InitSource;
  s->source.fill_input_buffer = FillInput;
  s->source.skip_input_data = SkipInput;
  s->source.resync_to_restart = jpeg_resync_to_restart;
  s->source.term_source = TermSource;
  s->source.next_input_byte = data.data();
  s->source.bytes_in_buffer = data.size();
  s->info.src = &s->source;
  if (data.empty()) return false;
  if (jpeg_read_header(&s->info, TRUE) != JPEG_HEADER_OK) return false;
  return s->info.image_width > 0 && s->info.image_height > 0;
}

void CloseJpeg(JpegState* s) {
  if (!s->created) return;
  if (setjmp(s->error.jump) == 0) jpeg_destroy_decompress(&s->info);
  s->created = false;
}

class JpegCodec final : public RasterCodec {
 public:
  void Construct(uint32_t limit, std::span<const uint8_t> data, _Image* target, int* err) {
    Bind(limit, data, target);
    if (!OpenJpeg(&state_, data)) return Fail(err, ERR_FAILED);
    BeginOutput(static_cast<int>(state_.info.image_width), static_cast<int>(state_.info.image_height), false,
                err);
    if (*err) return;
    row_.SetApp(app());
    row_.Resize(src_width_ * 4, err);
    if (*err) return Fail(err, ERR_NO_IMAGE_MEMORY);
  }
  void destruct() override { CloseJpeg(&state_); }
  int Type() const override { return IMAGE_SOURCE_JPEG; }

  void Decoding(int* err) override {
    *err = ERR_OK;
    if (!started_) {
      if (!Start()) return Fail(err, ERR_FAILED);
      started_ = true;
    }
    const int rows = ReadRows(RowsPerStep(src_width_));
    if (rows < 0) return Fail(err, ERR_FAILED);
    if (!reducer_.Done()) return Fail(err, ERR_CONTINUE);
    Finish();
  }

 private:
  bool Start() {
    if (setjmp(state_.error.jump)) return false;
    cmyk_ = state_.info.jpeg_color_space == JCS_CMYK || state_.info.jpeg_color_space == JCS_YCCK;
    state_.info.out_color_space = cmyk_ ? JCS_CMYK : JCS_EXT_RGBA;
    state_.info.raw_data_out = FALSE;
    state_.info.do_fancy_upsampling = FALSE;
    if (!jpeg_start_decompress(&state_.info)) return false;
    // Adobe writes CMYK inverted, and says so with its marker.
    inverted_ = cmyk_ && state_.info.saw_Adobe_marker;
    return static_cast<int>(state_.info.output_width) == src_width_ && state_.info.output_components == 4;
  }

  // Reads up to `count` rows into the reducer; the number read, -1 on an error.
  int ReadRows(int count) {
    volatile int done = 0;
    if (setjmp(state_.error.jump)) return -1;
    while (done < count && !reducer_.Done()) {
      JSAMPROW row = row_.Data();
      if (jpeg_read_scanlines(&state_.info, &row, 1) != 1) return -1;
      if (cmyk_) ToRgb(row_.Data());
      reducer_.AddRow(row_.Data());
      done = done + 1;
    }
    return done;
  }

  void ToRgb(uint8_t* p) const {
    for (int x = 0; x < src_width_; ++x, p += 4) {
      int c = p[0], m = p[1], y = p[2], k = p[3];
      if (inverted_) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
      // red = 255 (1 - c) (1 - k), in integers.
      p[0] = static_cast<uint8_t>((255 - c) * (255 - k) / 255);
      p[1] = static_cast<uint8_t>((255 - m) * (255 - k) / 255);
      p[2] = static_cast<uint8_t>((255 - y) * (255 - k) / 255);
      p[3] = 255;
    }
  }

  void Finish() {
    if (setjmp(state_.error.jump) == 0) jpeg_abort_decompress(&state_.info);
  }

  JpegState state_{};
  Array<uint8_t> row_;
  bool started_ = false;
  bool cmyk_ = false;
  bool inverted_ = false;
};

}  // namespace

// The start-of-image marker and the next marker's lead byte decide; a damaged header then fails
// in the codec with status 1.
bool IsJpeg(std::span<const uint8_t> data) {
  return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

Owned<_Decoder> NewJpegCodec(void* app, uint32_t limit, std::span<const uint8_t> data, _Image* target,
                             int* err) {
  return Make<JpegCodec>(app, err, limit, data, target);
}

}  // namespace zq
