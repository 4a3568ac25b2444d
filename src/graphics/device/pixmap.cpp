// Pixel blocks: rasterised content (PDF pages and bands) copied straight into the buffer at the
// top-left corner, upright or turned for a page held in portrait orientation.
#include <algorithm>

#include "graphics/device/image_dc.h"

namespace zq {

void _IMAGE_DC::WritePixel(unsigned char* p, const unsigned char* rgb, unsigned char extra,
                           unsigned char mark, int off) {
  const unsigned char r = rgb[0], g = rgb[1], b = rgb[2];
  switch (colour_type_) {
    case COLOR_RGB24:
      p[0] = r, p[1] = g, p[2] = b;
      break;
    case COLOR_BGR24:
      p[0] = b, p[1] = g, p[2] = r;
      break;
    case COLOR_RGBA32:
      p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
      break;
    case COLOR_ABGR32:
      p[0] = 255, p[1] = b, p[2] = g, p[3] = r;
      break;
    case COLOR_BGRA32:
      p[0] = b, p[1] = g, p[2] = r, p[3] = 255;
      break;
    case COLOR_BGRO32:
      p[0] = b, p[1] = g, p[2] = r, p[3] = mark;
      break;
    case COLOR_GRAYO:
      p[0] = static_cast<unsigned char>((77 * r + 150 * g + 28 * b) / 255), p[1] = mark;
      break;
    default: {
      const unsigned char quad[4] = {r, g, b, 255};
      byte_copy_->Rgb2Color(quad, p - off, off, extra);
    }
  }
}

void _IMAGE_DC::CopyPixmap(const unsigned char* pixels, int w, int h, int stride, const unsigned char* marks,
                           bool rgbFirst, bool portrait) {
  if (!pixels || !bits_ || w <= 0 || h <= 0 || int64_t{stride} < int64_t{w} * 4) return;
  const int colour = rgbFirst ? 0 : 1, extra = rgbFirst ? 3 : 0;
  // Upright: device (x, y) shows source (column x, row y). Turned: n device rows; device (x, y)
  // shows source (row x, column n - 1 - y), so the source's right edge becomes the top row.
  const int rows = portrait ? std::min(w, height_) : std::min(h, height_);
  const int cols = portrait ? std::min(h, width_) : std::min(w, width_);
  for (int y = 0; y < rows; ++y) {
    unsigned char* row = Row(y);
    for (int x = 0; x < cols; ++x) {
      const int sr = portrait ? x : y, sc = portrait ? rows - 1 - y : x;
      const unsigned char* src =
          pixels + static_cast<ptrdiff_t>(sr) * stride + static_cast<ptrdiff_t>(sc) * 4;
      const unsigned char mark =
          marks ? marks[static_cast<ptrdiff_t>(sr) * w + sc] : static_cast<unsigned char>(MARK_BACKGROUND);
      const int off = x * pixel_bytes_;
      WritePixel(row + off, src + colour, src[extra], mark, off);
    }
  }
}

void _IMAGE_DC::Set_Pixmap(const unsigned char* pixels, int w, int h, int stride,
                           const unsigned char* marks) {
  CopyPixmap(pixels, w, h, stride, marks, false, false);
}
void _IMAGE_DC::Set_PortraitPixmap(const unsigned char* pixels, int w, int h, int stride,
                                   const unsigned char* marks) {
  CopyPixmap(pixels, w, h, stride, marks, false, true);
}
void _IMAGE_DC::Set_PixmapFromRGB(const unsigned char* pixels, int w, int h, int stride,
                                  const unsigned char* marks) {
  CopyPixmap(pixels, w, h, stride, marks, true, false);
}
void _IMAGE_DC::Set_PortraitPixmapFromRGB(const unsigned char* pixels, int w, int h, int stride,
                                          const unsigned char* marks) {
  CopyPixmap(pixels, w, h, stride, marks, true, true);
}

}  // namespace zq
