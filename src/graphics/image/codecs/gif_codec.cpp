// GIF, the engine's own: the first frame of the file over a transparent screen.
#include <cstring>

#include "base/io/byte_cursor.h"
#include "base/limits.h"
#include "graphics/image/codecs/codec_base.h"

namespace zq {
namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;
// Tested only between blocks, so a single long extension or a frame may run past it.
constexpr int kBlockBytesPerStep = 4096;

struct Rgb {
  uint8_t r, g, b;
};

// LZW of one frame: writes at most `out.size()` indexes; the count written, -1 for a damaged
// stream (a code size above 11, or a code beyond the next one the table will define).
int64_t DecodeLzw(int min_size, std::span<const uint8_t> in, std::span<uint8_t> out) {
  // The first code width is one bit more than min_size, so 11 is the largest that stays within 12
  // bits.
  if (min_size < 1 || min_size > 11) return -1;
  // Both control codes follow the literals: a min_size of 8 gives clear 256, end 257 and first
  // free entry 258.
  const int clear = 1 << min_size, end = clear + 1;
  uint16_t prefix[kTableSize];
  uint8_t suffix[kTableSize];
  uint8_t first[kTableSize];  // first byte of each entry's string
  uint8_t stack[kTableSize + 1];
  for (int i = 0; i < clear; ++i) {
    prefix[i] = 0;
    suffix[i] = first[i] = static_cast<uint8_t>(i);
  }
  int size = min_size + 1, next = clear + 2, previous = -1;
  uint32_t bits = 0;
  int bit_count = 0;
  size_t in_pos = 0;
  int64_t written = 0;
  const int64_t limit = static_cast<int64_t>(out.size());
  while (written < limit) {
    while (bit_count < size && in_pos < in.size()) {
      // Codes are packed lowest bit first and may straddle bytes, so new bytes enter above the
      // bits still waiting.
      bits |= uint32_t{in[in_pos++]} << bit_count;
      bit_count += 8;
    }
    if (bit_count < size) break;  // the data ran out
    const int code = static_cast<int>(bits & ((1u << size) - 1));
    bits >>= size;
    bit_count -= size;
    if (code == clear) {
      size = min_size + 1;
      next = clear + 2;
      // With no previous string, the next code can only be a literal and defines no entry.
      previous = -1;
      continue;
    }
    if (code == end) break;
    if (previous < 0) {
      if (code >= clear) return -1;  // a first code must be a literal
      out[written++] = static_cast<uint8_t>(code);
      previous = code;
      continue;
    }
    if (code > next || (code == next && next >= kTableSize)) return -1;
    // Unwind the string into the stack; a code not yet defined is the previous string plus its
    // own first byte.
    int depth = 0;
    int walk = code;
    // With min_size 2, a clear, then code 1, then code 6 (the next free one) gives first[1] = 1 on
    // top of string 1, so the output is 1 1.
    if (code == next) {
      stack[depth++] = first[previous];
      walk = previous;
    }
    // The prefix of an entry is a lower code than the entry itself, so the walk must reach a
    // literal, and the stack cannot overflow. Bytes come out last first, hence the stack.
    while (walk >= clear) {
      stack[depth++] = suffix[walk];
      walk = prefix[walk];
    }
    stack[depth++] = static_cast<uint8_t>(walk);
    const uint8_t head = static_cast<uint8_t>(walk);
    while (depth > 0 && written < limit) out[written++] = stack[--depth];
    // A full table takes no more entries and the codes stay 12 bits wide until a clear.
    if (next < kTableSize) {
      prefix[next] = static_cast<uint16_t>(previous);
      suffix[next] = head;
      first[next] = first[previous];
      ++next;
      // The width grows as soon as the next free code needs it: at 9 bits, when next reaches 512.
      if (next == (1 << size) && size < kMaxCodeBits) ++size;
    }
    previous = code;
  }
  return written;
}

class GifCodec final : public RasterCodec {
 public:
  void Construct(uint32_t limit, std::span<const uint8_t> data, _Image* target, int* err) {
    Bind(limit, data, target);
    in_ = ByteCursor(data);
    in_.Skip(6);
    const int width = in_.U16(), height = in_.U16();
    const int flags = in_.U8();
    // The background index and the aspect ratio are not used.
    in_.Skip(2);
    if (!in_.Ok()) return Fail(err, ERR_FAILED);
    // The low three bits give the table size: 7 means 256 entries, 2 means 8.
    if (flags & 0x80) {
      if (!ReadPalette(1 << ((flags & 7) + 1), &global_)) return Fail(err, ERR_FAILED);
    } else {
      // Without a global table the indexes are shown as greys, unless the frame brings its own
      // table.
      for (int i = 0; i < 256; ++i)
        global_.colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
      global_.count = 256;
    }
    BeginOutput(width, height, true, err);
    if (*err) return;
    row_.SetApp(app());
    row_.Resize(width * 4, err);
    if (*err) return Fail(err, ERR_NO_IMAGE_MEMORY);
  }
  int Type() const override { return IMAGE_SOURCE_GIF; }

  void Decoding(int* err) override {
    *err = ERR_OK;
    // Scanning stops after about this many bytes and resumes at the cursor on the next call. A
    // frame is decoded whole in one call and ends the work.
    const size_t stop = in_.Offset() + kBlockBytesPerStep;
    while (in_.Offset() < stop) {
      if (in_.AtEnd()) return Fail(err, ERR_FAILED);
      const uint8_t mark = in_.U8();
      // A trailer before any frame still succeeds, with a fully transparent picture.
      if (mark == ';') return Finish(nullptr, err);
      if (mark == '!') {
        in_.U8();  // the label: every extension is skipped by its sub-blocks
        if (!SkipSubBlocks()) return Fail(err, ERR_FAILED);
      } else if (mark == ',') {
        return DecodeFrame(err);
      }
    }
    Fail(err, ERR_CONTINUE);
  }

 private:
  struct Palette {
    Rgb colours[256];
    int count = 0;
  };

  bool ReadPalette(int count, Palette* palette) {
    std::span<const uint8_t> bytes = in_.Bytes(int64_t{count} * 3);
    if (bytes.empty()) return false;
    for (int i = 0; i < count; ++i) palette->colours[i] = {bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]};
    palette->count = count;
    return true;
  }

  // Each sub-block is a length byte and that many bytes; a length of 0 ends the chain. False means
  // the data ended first.
  bool SkipSubBlocks() {
    for (;;) {
      const int size = in_.U8();
      if (!in_.Ok()) return false;
      if (size == 0) return true;
      if (!in_.Has(size)) return false;
      in_.Skip(size);
    }
  }

  void DecodeFrame(int* err) {
    const int left = in_.U16(), top = in_.U16(), width = in_.U16(), height = in_.U16();
    const int flags = in_.U8();
    // Finish writes the frame into a row of screen width without further checks, so a frame
    // reaching outside the screen must fail here.
    if (!in_.Ok() || width <= 0 || height <= 0 || left + width > src_width_ || top + height > src_height_)
      return Fail(err, ERR_FAILED);
    Palette local;
    const Palette* palette = &global_;
    if (flags & 0x80) {
      if (!ReadPalette(1 << ((flags & 7) + 1), &local)) return Fail(err, ERR_FAILED);
      palette = &local;
    }
    const int min_size = in_.U8();
    if (!in_.Ok()) return Fail(err, ERR_FAILED);
    // Join the sub-blocks.
    Array<uint8_t> packed(app());
    // A code may cross from one sub-block to the next, so the decoder needs them as one run.
    for (;;) {
      const int size = in_.U8();
      if (!in_.Ok()) return Fail(err, ERR_FAILED);
      if (size == 0) break;
      std::span<const uint8_t> block = in_.Bytes(size);
      if (block.empty()) return Fail(err, ERR_FAILED);
      packed.Append(block, err);
      if (*err) return Fail(err, ERR_NO_IMAGE_MEMORY);
    }
    Array<uint8_t> indexes(app());
    indexes.Resize(width * height, err);  // the frame lies within the screen, already bounded
    if (*err) return Fail(err, ERR_NO_IMAGE_MEMORY);
    std::memset(indexes.Data(), 0xFF, indexes.Size());
    const int64_t written = DecodeLzw(min_size, packed.Span(), indexes.Span());
    // Only damage fails. Data that merely runs out returns a smaller count, and the remaining
    // pixels stay transparent.
    if (written < 0) return Fail(err, ERR_FAILED);
    // The frame borrows the palette and indexes, which may be locals here, so it must not outlive
    // this call.
    Frame frame{left, top, width, height, (flags & 0x40) != 0, palette, indexes.Data()};
    indexes_written_ = written;
    Finish(&frame, err);
  }

  struct Frame {
    int left, top, width, height;
    bool interlaced;
    const Palette* palette;
    const uint8_t* indexes;  // in stream order
  };

  // The stream row that holds screen row `y` of the frame.
  static int StreamRow(const Frame& f, int y) {
    if (!f.interlaced) return y;
    // Four passes store rows 0, 8, ..., then 4, 12, ..., then 2, 6, ..., then the odd ones. For
    // height 10 and y = 1, the earlier passes hold 2 + 1 + 2 rows, so the result is 5.
    static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    int before = 0;
    for (int pass = 0; pass < 4; ++pass) {
      if (y >= kStart[pass] && (y - kStart[pass]) % kStep[pass] == 0)
        return before + (y - kStart[pass]) / kStep[pass];
      if (f.height > kStart[pass]) before += (f.height - kStart[pass] + kStep[pass] - 1) / kStep[pass];
    }
    return y;
  }

  // Feeds every screen row to the reducer: the frame's pixels, transparent elsewhere.
  void Finish(const Frame* frame, int* err) {
    *err = ERR_OK;
    // All screen rows go in, with or without a frame, so the reducer gets the full source height
    // in one call.
    for (int y = 0; y < src_height_; ++y) {
      std::memset(row_.Data(), 0, row_.Size());
      if (frame && y >= frame->top && y < frame->top + frame->height) {
        const int64_t base = int64_t{StreamRow(*frame, y - frame->top)} * frame->width;
        uint8_t* out = row_.Data() + frame->left * 4;
        for (int x = 0; x < frame->width; ++x, out += 4) {
          if (base + x >= indexes_written_) break;
          const int index = frame->indexes[base + x];
          // An index without a palette entry leaves its pixel transparent.
          if (index >= frame->palette->count) continue;
          const Rgb& c = frame->palette->colours[index];
          out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = 255;
        }
      }
      reducer_.AddRow(row_.Data());
    }
  }

  // Keeps the scan position between Decoding calls.
  ByteCursor in_;
  Palette global_;
  Array<uint8_t> row_;
  int64_t indexes_written_ = 0;
};

}  // namespace

// The version digits are not compared; a header too short for its fields fails in Construct.
bool IsGif(std::span<const uint8_t> data) {
  return data.size() >= 3 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F';
}

Owned<_Decoder> NewGifCodec(void* app, uint32_t limit, std::span<const uint8_t> data, _Image* target,
                            int* err) {
  return Make<GifCodec>(app, err, limit, data, target);
}

}  // namespace zq
