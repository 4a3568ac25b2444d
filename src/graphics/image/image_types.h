// The kinds of picture a reader hands to a decoder job, and the kinds a codec reports.
#pragma once

namespace zq {

/// What a reader says a picture is when it makes a decoder job.
enum IMAGE_FILE_TYPE : int {
  IMAGE_FILE_RASTER = 1,  // JPEG, PNG, GIF, TIFF or BMP, found by content
  IMAGE_FILE_EMF = 2,
  IMAGE_FILE_WMF = 3,
  IMAGE_FILE_DIB = 4,
  IMAGE_FILE_EMF_FILE = 6,
  IMAGE_FILE_WMF_FILE = 7,
  IMAGE_FILE_BMP = 8,
};

/// What a codec found the picture to be.
enum IMAGE_SOURCE_TYPE : int {
  IMAGE_SOURCE_NONE = -1,
  IMAGE_SOURCE_JPEG = 1,
  IMAGE_SOURCE_PNG = 2,
  IMAGE_SOURCE_GIF = 3,
  IMAGE_SOURCE_WMF = 4,
  IMAGE_SOURCE_EMF = 5,
  IMAGE_SOURCE_TIFF = 6,
  IMAGE_SOURCE_BMP = 7,
  IMAGE_SOURCE_DIB = 8,
};

/// Pixel formats of decoded pictures, as `COLOR_TYPE` numbers of the colour layer.
enum ImagePixelFormat : int {
  IMAGE_FORMAT_GRAY = 1,   // one byte per pixel
  IMAGE_FORMAT_RGBA = 11,  // R, G, B, A
};

/// Bytes per pixel of the pixel formats pictures are decoded into; 0 for others.
constexpr int ImageFormatBytes(int format) {
  return format == IMAGE_FORMAT_GRAY ? 1 : format == IMAGE_FORMAT_RGBA ? 4 : 0;
}

}  // namespace zq
