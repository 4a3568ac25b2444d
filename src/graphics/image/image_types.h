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
/// Decoders write gray or RGBA; a picture taken from a device keeps the device's format (1-16).
enum ImagePixelFormat : int {
  IMAGE_FORMAT_GRAY = 1,   // one byte per pixel
  IMAGE_FORMAT_AGRAY = 2,  // gray, alpha
  IMAGE_FORMAT_RGBA = 11,  // R, G, B, A
  IMAGE_FORMAT_LAST = 16,
};

/// Bytes per pixel of the pixel formats 1-16; 0 for other numbers.
constexpr int ImageFormatBytes(int format) {
  return format == 1                  ? 1
         : format >= 2 && format <= 8 ? 2
         : format <= 10 && format > 0 ? 3
         : format <= 15 && format > 0 ? 4
         : format == 16               ? 2
                                      : 0;
}

/// The format a picture with transparency takes when its pixels are made in `format`: the gray
/// ones gain alpha, those with alpha stay, every other becomes RGBA.
constexpr int ImageAlphaFormat(int format) {
  return format == 1 || format == 16                     ? IMAGE_FORMAT_AGRAY
         : format == 2 || (format >= 11 && format <= 14) ? format
                                                         : IMAGE_FORMAT_RGBA;
}

}  // namespace zq
