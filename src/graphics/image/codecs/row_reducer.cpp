/*
 * Shrinks a picture by averaging blocks of source pixels while its rows arrive one at a time. Init
 * assigns the source columns to output columns, AddRow adds a row into sums kept per output
 * column, and once a group of rows is complete Emit divides the sums, writes one output row and
 * clears them for the next group. When source and target sizes are equal no sums are kept and rows
 * go straight through WriteRow. Init must run before the first row, and rows must come in order.
 */
#include "graphics/image/codecs/row_reducer.h"

#include <cstring>

namespace zq {
namespace {

// The weights add up to 255, so white stays 255 and a grey pixel keeps its value.
inline uint8_t Gray(uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<uint8_t>((77 * r + 150 * g + 28 * b) / 255);
}

}  // namespace

void RowReducer::Init(void* app, int src_width, int src_height, _Image* target, int* err) {
  *err = ERR_OK;
  target_ = target;
  src_width_ = src_width;
  src_height_ = src_height;
  out_width_ = target->Width();
  out_height_ = target->Height();
  reducing_ = out_width_ != src_width || out_height_ != src_height;
  if (!reducing_) return;
  column_of_.SetApp(app);
  column_count_.SetApp(app);
  sums_.SetApp(app);
  column_of_.Resize(src_width, err);
  if (!*err) column_count_.Resize(out_width_, err);
  if (!*err) sums_.Resize(out_width_ * 4, err);
  if (*err) return Fail(err, ERR_NO_IMAGE_MEMORY);
  // Columns: q source columns per output column, one more whenever the remainder adds up.
  const int q = src_width / out_width_, r = src_width % out_width_;
  int x = 0, acc = 0;
  for (int ox = 0; ox < out_width_; ++ox) {
    int k = q;
    // For 10 source columns and 4 outputs, q and r are both 2, so acc reaches 2, 4 and 2, and the
    // columns get 2, 3, 2 and, as the rest, 3.
    acc += r;
    if (acc >= out_width_) {
      acc -= out_width_;
      ++k;
    }
    if (k < 1) k = 1;
    if (ox == out_width_ - 1) k = src_width - x;  // the last column takes what is left
    column_count_[ox] = k;
    for (int i = 0; i < k && x < src_width; ++i) column_of_[x++] = ox;
  }
  std::memset(sums_.Data(), 0, sums_.Size() * sizeof(uint64_t));
}

void RowReducer::WriteRow(uint8_t* out, const uint8_t* rgba) const {
  if (target_->Format() == IMAGE_FORMAT_RGBA) {
    std::memcpy(out, rgba, static_cast<size_t>(src_width_) * 4);
    return;
  }
  for (int x = 0; x < src_width_; ++x, rgba += 4) out[x] = Gray(rgba[0], rgba[1], rgba[2]);
}

void RowReducer::AddRow(const uint8_t* rgba) {
  if (Done()) return;
  ++src_rows_;
  if (!reducing_) {
    WriteRow(target_->Row(out_row_++), rgba);
    return;
  }
  if (rows_in_group_ == 0) {
    const int q = src_height_ / out_height_, r = src_height_ % out_height_;
    group_rows_ = q;
    row_remainder_ += r;
    if (row_remainder_ >= out_height_) {
      row_remainder_ -= out_height_;
      ++group_rows_;
    }
    if (group_rows_ < 1) group_rows_ = 1;
    // src_rows_ already counts the current row, hence the 1 taken off; the last output row takes
    // all rows still to come.
    if (out_row_ == out_height_ - 1) group_rows_ = src_height_ - (src_rows_ - 1);
  }
  uint64_t* sums = sums_.Data();
  const int32_t* column_of = column_of_.Data();
  for (int x = 0; x < src_width_; ++x, rgba += 4) {
    uint64_t* s = sums + column_of[x] * 4;
    s[0] += rgba[0];
    s[1] += rgba[1];
    s[2] += rgba[2];
    s[3] += rgba[3];
  }
  if (++rows_in_group_ >= group_rows_ || Done()) Emit();
}

void RowReducer::Emit() {
  if (out_row_ < out_height_) {
    uint8_t* out = target_->Row(out_row_);
    const bool rgba = target_->Format() == IMAGE_FORMAT_RGBA;
    for (int ox = 0; ox < out_width_; ++ox) {
      // Dividing by the rows really added, not by group_rows_, keeps the mean right if the source
      // ends inside a group.
      const uint64_t n = static_cast<uint64_t>(column_count_[ox]) * static_cast<uint64_t>(rows_in_group_);
      const uint64_t* s = sums_.Data() + ox * 4;
      const uint32_t r = static_cast<uint32_t>(s[0] / n), g = static_cast<uint32_t>(s[1] / n),
                     b = static_cast<uint32_t>(s[2] / n), a = static_cast<uint32_t>(s[3] / n);
      if (rgba) {
        out[ox * 4 + 0] = static_cast<uint8_t>(r);
        out[ox * 4 + 1] = static_cast<uint8_t>(g);
        out[ox * 4 + 2] = static_cast<uint8_t>(b);
        out[ox * 4 + 3] = static_cast<uint8_t>(a);
      } else {
        out[ox] = Gray(r, g, b);
      }
    }
    ++out_row_;
  }
  rows_in_group_ = 0;
  std::memset(sums_.Data(), 0, sums_.Size() * sizeof(uint64_t));
}

}  // namespace zq
