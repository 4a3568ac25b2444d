/*
 * Writes one pixel or a run of pixels in one of three ways, chosen once by the factory: raw bytes,
 * conversion through an RGBA quad, or a blend over what is already there. The coverage blends mix
 * in scratch quads first and hand the result to the virtual Rgb2Color, so an opacity copy applies
 * its own weight on top. The quads are members that later calls overwrite, so two threads must not
 * use one operator at the same time.
 */
#include "graphics/colour/color_copy.h"

#include <cstring>

namespace zq {

Ref<_ColorCopy> _ColorCopy::New(void* app, _Color* src, _Color* dst, int opacity, int* err) {
  // Opacity is tested before the formats because a blend has to read the destination even when
  // both formats agree.
  if (opacity != 0) return _OpacityCopy::New(app, src, dst, opacity, err);
  if (src->ColorType() == dst->ColorType()) return _ColorByteCopy::New(app, dst, err);
  return _ColorTransCopy::New(app, src, dst, err);
}

void _ColorCopy::Color2AlphaColor(const unsigned char* src, int srcOff, unsigned char* dst, int dstOff,
                                  int alpha, unsigned char obj) {
  if (alpha <= 0) return;
  src_->Color2RGB(src, srcOff, srcQuad_, 0);
  dst_->Color2RGB(dst, dstOff, dstQuad_, 0);
  Blend(srcQuad_, dstQuad_, alpha > 255 ? 255 : alpha);
  // The destination still holds its old pixel here, so in an opacity copy the two weights
  // multiply: coverage 128 with weight 128 acts like about 64.
  Rgb2Color(dstQuad_, dst, dstOff, obj);
}

void _ColorCopy::RGB2AlphaColor(const unsigned char* quad, unsigned char* dst, int dstOff, int alpha,
                                unsigned char obj) {
  if (alpha <= 0) return;
  if (alpha >= 255) {
    // A full-weight blend is the source itself: no need to read the destination back.
    dstQuad_[0] = quad[0], dstQuad_[1] = quad[1], dstQuad_[2] = quad[2], dstQuad_[3] = 255;
    return Rgb2Color(dstQuad_, dst, dstOff, obj);
  }
  dst_->Color2RGB(dst, dstOff, dstQuad_, 0);
  Blend(quad, dstQuad_, alpha > 255 ? 255 : alpha);
  Rgb2Color(dstQuad_, dst, dstOff, obj);
}

void _ColorByteCopy::Color2Color(const unsigned char* src, int srcOff, unsigned char* dst, int dstOff,
                                 unsigned char obj) {
  std::memcpy(dst + dstOff, src + srcOff, static_cast<size_t>(bytes_));
  // Replaces any object byte that came along with the source pixel.
  dst_->SetObject(dst + dstOff, obj);
}

void _ColorByteCopy::Color2Colors(const unsigned char* src, unsigned char* dst, int dstOff, int count,
                                  unsigned char obj) {
  if (count <= 0) return;
  unsigned char* p = dst + dstOff;
  // Write the first pixel, then double the written stretch: a few memcpy calls per run.
  std::memcpy(p, src, static_cast<size_t>(bytes_));
  // Marked before the doubling below, so the object byte is repeated together with the colour.
  dst_->SetObject(p, obj);
  size_t done = static_cast<size_t>(bytes_);
  const size_t total = done * static_cast<size_t>(count);
  while (done < total) {
    // Never longer than the stretch already written, so the two ranges cannot overlap; 5 pixels of
    // 4 bytes grow as 4, 8, 16, 20 bytes.
    const size_t step = done < total - done ? done : total - done;
    std::memcpy(p + done, p, step);
    done += step;
  }
}

void _ColorByteCopy::Rgb2Color(const unsigned char* quad, unsigned char* dst, int dstOff, unsigned char obj) {
  dst_->RGB2Color(quad, 0, dst, dstOff);
  dst_->SetObject(dst + dstOff, obj);
}

void _ColorTransCopy::Color2Color(const unsigned char* src, int srcOff, unsigned char* dst, int dstOff,
                                  unsigned char obj) {
  src_->Color2RGB(src, srcOff, quad_, 0);
  // Drops whatever alpha the source pixel had, so the destination is written as opaque.
  quad_[3] = 255;
  dst_->RGB2Color(quad_, 0, dst, dstOff);
  dst_->SetObject(dst + dstOff, obj);
}

void _ColorTransCopy::Color2Colors(const unsigned char* src, unsigned char* dst, int dstOff, int count,
                                   unsigned char obj) {
  src_->Color2RGB(src, 0, quad_, 0);
  quad_[3] = 255;
  const int step = dst_->ColorBytes();
  for (int i = 0; i < count; ++i, dstOff += step) {
    dst_->RGB2Color(quad_, 0, dst, dstOff);
    dst_->SetObject(dst + dstOff, obj);
  }
}

void _ColorTransCopy::Rgb2Color(const unsigned char* quad, unsigned char* dst, int dstOff,
                                unsigned char obj) {
  dst_->RGB2Color(quad, 0, dst, dstOff);
  dst_->SetObject(dst + dstOff, obj);
}

void _OpacityCopy::Color2Color(const unsigned char* src, int srcOff, unsigned char* dst, int dstOff,
                               unsigned char obj) {
  src_->Color2RGB(src, srcOff, s_, 0);
  Rgb2Color(s_, dst, dstOff, obj);
}

void _OpacityCopy::Color2Colors(const unsigned char* src, unsigned char* dst, int dstOff, int count,
                                unsigned char obj) {
  src_->Color2RGB(src, 0, s_, 0);
  const int step = dst_->ColorBytes();
  // Each pixel blends with its own old colour, so a finished pixel cannot simply be repeated along
  // the run.
  for (int i = 0; i < count; ++i, dstOff += step) Rgb2Color(s_, dst, dstOff, obj);
}

void _OpacityCopy::Rgb2Color(const unsigned char* quad, unsigned char* dst, int dstOff, unsigned char obj) {
  dst_->Color2RGB(dst, dstOff, d_, 0);
  // Opacity 55 gives weight 200, so a source channel of 255 over 0 becomes 200; the source's alpha
  // plays no part.
  Blend(quad, d_, k_);
  dst_->RGB2Color(d_, 0, dst, dstOff);
  dst_->SetObject(dst + dstOff, obj);
}

}  // namespace zq
