// Device-independent bitmaps, the engine's own: uncompressed 1, 4, 8, 16, 24 and 32 bits.
#include <cstring>

#include "base/io/byte_cursor.h"
#include "base/limits.h"
#include "graphics/image/codecs/codec_base.h"

namespace zq {
namespace {

constexpr int kInfoHeaderSize = 40;
constexpr int kCoreHeaderSize = 12;
constexpr int kStepBytes = 16384;

// Construct checks the header and the data size once; Decoding then relies on those checks and
// converts rows top first, a step per call.
class DibCodec final : public RasterCodec {
 public:
  /// Reads the header; `*accepted` is false (and the status 0) for a header it does not decode.
  void Construct(uint32_t limit, std::span<const uint8_t> data, int header_offset, int bits_offset,
                 bool alpha, bool core, _Image* target, bool* accepted, int* err) {
    // Only a span is kept, and Decoding reads through it, so the bytes must outlive the codec.
    Bind(limit, data, target);
    *accepted = false;
    ByteCursor in(data);
    in.Seek(static_cast<size_t>(header_offset));
    const int64_t header_size = in.U32();
    int32_t width, height;
    int planes;
    uint32_t compression = 0, colours_used = 0;
    if (core) {
      // BITMAPCOREHEADER: 16-bit sizes, direct colours only.
      width = in.U16(), height = in.U16(), planes = in.U16(), bits_ = in.U16();
      if (!in.Ok() || header_size < kCoreHeaderSize || (bits_ != 16 && bits_ != 24 && bits_ != 32)) return;
    } else {
      width = in.I32(), height = in.I32(), planes = in.U16(), bits_ = in.U16();
      compression = in.U32();
      in.Skip(12);
      colours_used = in.U32();
      if (!in.Ok() || header_size < kInfoHeaderSize) return;
    }
    // INT32_MIN is refused because its magnitude does not fit the int that the sides are cast back
    // to below.
    if (compression != 0 || planes != 1 || width == 0 || height == 0 || width == INT32_MIN ||
        height == INT32_MIN)
      return;
    if (bits_ != 1 && bits_ != 4 && bits_ != 8 && bits_ != 16 && bits_ != 24 && bits_ != 32) return;
    const int64_t w = width < 0 ? -int64_t{width} : width;
    const int64_t h = height < 0 ? -int64_t{height} : height;
    // A negative height marks rows stored top first; otherwise the bottom row comes first.
    top_down_ = height < 0;
    // The palette: 1, 4 and 8 bits, `colours used` entries (0: all), 4 bytes each.
    palette_count_ = 0;
    if (bits_ <= 8) {
      const int full = 1 << bits_;
      palette_count_ = colours_used == 0 || colours_used > static_cast<uint32_t>(full)
                           ? full
                           : static_cast<int>(colours_used);
      // The palette starts where the header says it ends, so headers longer than 40 bytes work
      // too.
      in.Seek(static_cast<size_t>(header_offset + header_size));
      std::span<const uint8_t> entries = in.Bytes(int64_t{palette_count_} * 4);
      if (entries.empty()) return;
      for (int i = 0; i < palette_count_; ++i) {
        // Entries are stored blue, green, red and an unused byte; the table holds red first.
        palette_[i][0] = entries[i * 4 + 2];
        palette_[i][1] = entries[i * 4 + 1];
        palette_[i][2] = entries[i * 4];
      }
    }
    // A negative offset means the pixels follow the palette directly: header at 14, 40 bytes long,
    // 256 entries gives 14 + 40 + 1024 = 1078.
    bits_at_ = bits_offset >= 0 ? bits_offset : header_offset + header_size + int64_t{palette_count_} * 4;
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, giving 3 words or 12 bytes.
    stride_ = (w * bits_ + 31) / 32 * 4;
    // Rows the data cannot hold are not a picture: a 40-byte header may claim billions.
    const int64_t available = static_cast<int64_t>(data.size()) - bits_at_;
    // The last row needs only its used bytes, 9 rather than 12 in that example, so a file without
    // the final padding is accepted.
    if (available <= 0 || stride_ * (h - 1) + (w * bits_ + 7) / 8 > available) return;
    // Unlike the returns above, this one sets a status: the header is understood but the picture
    // is too large.
    if (w * h > limits::kImageSourcePixels) return Fail(err, ERR_NO_IMAGE_MEMORY);
    *accepted = true;
    if (alpha) target->SetFormat(IMAGE_FORMAT_RGBA);
    if (bits_ == 1) target->SetFormat(IMAGE_FORMAT_GRAY);
    // A 32-bit bitmap drawn with its alpha (a blended copy) keeps the fourth byte as coverage.
    alpha_ = alpha && bits_ == 32;
    BeginOutput(static_cast<int>(w), static_cast<int>(h), alpha_, err);
    if (*err) return;
    row_.SetApp(app());
    row_.Resize(static_cast<int>(w) * 4, err);
    if (*err) return Fail(err, ERR_NO_IMAGE_MEMORY);
  }
  int Type() const override { return IMAGE_SOURCE_DIB; }

  void Decoding(int* err) override {
    *err = ERR_OK;
    // The budget is tested after a row, so each call converts at least one. With a stride of 6000
    // it goes 10384, 4384, -1616, which makes three rows.
    int64_t budget = kStepBytes;
    do {
      const int y = reducer_.SourceRows();  // screen row, top first
      // For a bottom-up picture of height 10, screen row 0 is stored row 9.
      const int64_t stored = top_down_ ? y : src_height_ - 1 - y;
      ConvertRow(data_.subspan(static_cast<size_t>(bits_at_ + stored * stride_)));
      reducer_.AddRow(row_.Data());
      budget -= stride_;
    } while (budget > 0 && !reducer_.Done());
    if (!reducer_.Done()) Fail(err, ERR_CONTINUE);
  }

 private:
  void ConvertRow(std::span<const uint8_t> src) {
    uint8_t* out = row_.Data();
    const size_t n = src.size();
    // Reads past the data give 0; the span runs to the end of the data, not of the row.
    auto byte = [&](int64_t i) -> uint8_t {
      return static_cast<size_t>(i) < n ? src[static_cast<size_t>(i)] : 0;
    };
    for (int x = 0; x < src_width_; ++x, out += 4) {
      uint8_t r, g, b, a = 255;
      if (bits_ <= 8) {
        const int per_byte = 8 / bits_;
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0.
        const int shift = 8 - bits_ * (x % per_byte + 1);
        int index = (byte(x / per_byte) >> shift) & ((1 << bits_) - 1);
        // A short palette can leave indexes without an entry; they take the first colour.
        if (index >= palette_count_) index = 0;
        r = palette_[index][0], g = palette_[index][1], b = palette_[index][2];
      } else if (bits_ == 16) {
        // Little-endian, 5 bits per channel with red highest. The shift by 3 makes the brightest
        // value 248, not 255.
        const int word = byte(x * 2) | byte(x * 2 + 1) << 8;
        r = static_cast<uint8_t>(((word >> 10) & 31) << 3);
        g = static_cast<uint8_t>(((word >> 5) & 31) << 3);
        b = static_cast<uint8_t>((word & 31) << 3);
      } else {
        const int64_t at = int64_t{x} * (bits_ / 8);
        b = byte(at), g = byte(at + 1), r = byte(at + 2);
        if (alpha_) a = byte(at + 3);
      }
      out[0] = r, out[1] = g, out[2] = b, out[3] = a;
    }
  }

  int bits_ = 0;
  bool alpha_ = false;
  bool top_down_ = false;
  int palette_count_ = 0;
  uint8_t palette_[256][3] = {};
  int64_t bits_at_ = 0;
  int64_t stride_ = 0;
  Array<uint8_t> row_;
};

}  // namespace

bool IsBmp(std::span<const uint8_t> data) {
  return data.size() >= 14 + kInfoHeaderSize && data[0] == 'B' && data[1] == 'M';
}

Owned<_Decoder> _Decoder::NewDib(void* app, uint32_t limit, std::span<const uint8_t> data, int header_offset,
                                 int bits_offset, bool alpha, _Image* target, int* err, bool core) {
  bool accepted = false;
  Owned<_Decoder> codec =
      Make<DibCodec>(app, err, limit, data, header_offset, bits_offset, alpha, core, target, &accepted);
  // A null result with status 0 says the header was declined, which the caller can tell from a
  // failure.
  if (*err || !accepted) return nullptr;
  return codec;
}

}  // namespace zq
