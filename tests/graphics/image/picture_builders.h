// Tiny pictures built in memory for the decoder tests: PNG and JPEG through their libraries,
// TIFF through libtiff and a temporary file, GIF and DIB by hand.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>

namespace zq::test {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, int v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, int64_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

/// `rgba` holds width x height pixels; `colour_type` one of PNG_COLOR_TYPE_*.
inline Bytes MakePng(int width, int height, const std::vector<uint8_t>& rgba, bool interlaced = false,
                     int colour_type = PNG_COLOR_TYPE_RGBA) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, width, height, 8, colour_type,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const int channels = colour_type == PNG_COLOR_TYPE_RGBA ? 4 : colour_type == PNG_COLOR_TYPE_RGB ? 3 : 1;
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * channels);
  for (int i = 0; i < width * height; ++i)
    for (int c = 0; c < channels; ++c) rows[i * channels + c] = rgba[i * 4 + c];
  std::vector<png_bytep> pointers(height);
  for (int y = 0; y < height; ++y) pointers[y] = rows.data() + static_cast<size_t>(y) * width * channels;
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

/// `samples` holds width x height x components bytes; CMYK when components is 4.
inline Bytes MakeJpeg(int width, int height, const std::vector<uint8_t>& samples, int components = 3,
                      int quality = 95) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = components == 4 ? JCS_CMYK : components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row =
        const_cast<uint8_t*>(samples.data()) + static_cast<size_t>(info.next_scanline) * width * components;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  free(buffer);
  return out;
}

/// An RGBA TIFF of one strip per `rows_per_strip` rows.
inline Bytes MakeTiff(int width, int height, const std::vector<uint8_t>& rgba, int rows_per_strip) {
  char name[] = "/tmp/zqtiffXXXXXX";
  close(mkstemp(name));
  TIFF* tiff = TIFFOpen(name, "w");
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  uint16_t extra = EXTRASAMPLE_UNASSALPHA;
  TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rows_per_strip);
  for (int y = 0; y < height; ++y)
    TIFFWriteScanline(tiff, const_cast<uint8_t*>(rgba.data()) + static_cast<size_t>(y) * width * 4, y, 0);
  TIFFClose(tiff);
  Bytes out;
  FILE* f = fopen(name, "rb");
  int c;
  while ((c = fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
  fclose(f);
  unlink(name);
  return out;
}

/// LZW as GIF writes it, with a real dictionary, so that codes refer back (and to the entry
/// being defined). A full table is cleared, or, without `clear_when_full`, kept as it stands
/// while 12-bit codes go on referring to it (as some writers do).
inline Bytes GifLzw(int min_size, const std::vector<uint8_t>& indexes, bool clear_when_full = true) {
  Bytes out;
  uint32_t bits = 0;
  int count = 0;
  auto emit = [&](int code, int size) {
    bits |= static_cast<uint32_t>(code) << count;
    count += size;
    while (count >= 8) {
      out.push_back(static_cast<uint8_t>(bits));
      bits >>= 8;
      count -= 8;
    }
  };
  const int clear = 1 << min_size;
  std::map<std::pair<int, int>, int> table;
  int next = clear + 2, size = min_size + 1;
  emit(clear, size);
  int current = -1;
  for (uint8_t index : indexes) {
    if (current < 0) {
      current = index;
      continue;
    }
    auto found = table.find({current, index});
    if (found != table.end()) {
      current = found->second;
      continue;
    }
    emit(current, size);
    // The reader widens its codes one entry behind the writer's table.
    if (next >= (1 << size) && size < 12) ++size;
    if (next < 4096) {
      table[{current, index}] = next++;
    } else if (clear_when_full) {
      emit(clear, size);
      table.clear();
      next = clear + 2;
      size = min_size + 1;
    }
    current = index;
  }
  if (current >= 0) {
    emit(current, size);
    if (next >= (1 << size) && size < 12) ++size;
  }
  emit(clear + 1, size);
  if (count > 0) out.push_back(static_cast<uint8_t>(bits));
  return out;
}

/// A GIF with a global palette of `palette` (RGB triples, a power of two of them) and one frame.
inline Bytes MakeGif(int screen_w, int screen_h, const std::vector<uint8_t>& palette, int left, int top,
                     int width, int height, const Bytes& lzw, int min_size, bool interlaced = false) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  Put16(b, screen_w);
  Put16(b, screen_h);
  int entries = static_cast<int>(palette.size() / 3), bits = 0;
  while ((2 << bits) < entries) ++bits;
  b.push_back(static_cast<uint8_t>(0x80 | bits));
  b.push_back(0);
  b.push_back(0);
  b.insert(b.end(), palette.begin(), palette.end());
  // A graphic control extension and a comment, both read past.
  Bytes extensions = {'!', 0xF9, 4, 0, 0, 0, 0, 0, '!', 0xFE, 3, 'a', 'b', 'c', 0};
  b.insert(b.end(), extensions.begin(), extensions.end());
  b.push_back(',');
  Put16(b, left);
  Put16(b, top);
  Put16(b, width);
  Put16(b, height);
  b.push_back(interlaced ? 0x40 : 0);
  b.push_back(static_cast<uint8_t>(min_size));
  for (size_t at = 0; at < lzw.size(); at += 255) {
    const size_t n = std::min<size_t>(255, lzw.size() - at);
    b.push_back(static_cast<uint8_t>(n));
    b.insert(b.end(), lzw.begin() + at, lzw.begin() + at + n);
  }
  b.push_back(0);
  b.push_back(';');
  return b;
}

/// A BMP file: file header, BITMAPINFOHEADER, palette (BGRA entries), then `rows` as stored.
inline Bytes MakeBmp(int width, int height, int bits, const std::vector<uint8_t>& palette_bgra,
                     const Bytes& rows, int compression = 0, int colours_used = -1) {
  Bytes b = {'B', 'M'};
  const int64_t offset = 14 + 40 + palette_bgra.size();
  Put32(b, offset + rows.size());
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, width);
  Put32(b, height);
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, compression);
  Put32(b, rows.size());
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, colours_used < 0 ? static_cast<int64_t>(palette_bgra.size() / 4) : colours_used);
  Put32(b, 0);
  b.insert(b.end(), palette_bgra.begin(), palette_bgra.end());
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

}  // namespace zq::test
