// The raster device: `_DC` over a pixel buffer in one of the sixteen pixel formats, either its own
// buffer or the host's memory with the host's stride.
//
// The device owns everything drawing needs for its whole life (fill sources, copy operators, device
// paths, scanner, clip stack, anti-aliasing buffer), so drawing allocates nothing per call. Every
// pixel it writes lies inside the buffer, whatever the coordinates, clip or stride: spans are
// clamped to the clip box and to the buffer before a fill source sees them.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/containers/array.h"
#include "base/platform/mutex.h"
#include "graphics/colour/color.h"
#include "graphics/colour/color_copy.h"
#include "graphics/colour/palette.h"
#include "graphics/colour/picture_palette.h"
#include "graphics/device/dc.h"
#include "graphics/device/line_style.h"
#include "graphics/geometry/aa_buffer.h"
#include "graphics/geometry/clip.h"
#include "graphics/geometry/dc_path.h"
#include "graphics/geometry/path.h"
#include "graphics/geometry/scanner.h"

namespace zq {

class _IMAGE_DC final : public _DC {
 public:
  ~_IMAGE_DC() override;

  /// A device over the host's buffer; `stride` is at least width x pixel bytes.
  static Ref<_IMAGE_DC> NewDC_User(void* app, void* buffer, int stride, int width, int height, int colourType,
                                   int* err);
  /// A device with its own buffer (none while a side is below 1).
  static Ref<_IMAGE_DC> NewDC(void* app, int width, int height, int colourType, int* err);
  /// A device with the given pixel format and no buffer.
  static Ref<_IMAGE_DC> NewDC(void* app, _Color* color, int* err);
  /// A device that draws into `other`'s buffer, never its own: the buffer stays `other`'s.
  static Ref<_IMAGE_DC> NewDumyDC(void* app, _IMAGE_DC* other, int* err);

  /// Builds every drawing object over the pixel format; the fill sources and copy operators keep it.
  void Construct(_Color* color, int* err);
  void destruct() override;

  // Buffer.
  void SetDeviceSize(int width, int height, int* err, char unused = 0);
  void SetDeviceSize_User(void* buffer, int stride, int width, int height, int* err);
  /// A device of `NewDumyDC` follows its other device's buffer again (status 1 for any other).
  void Update_DumyDC(_IMAGE_DC* other, int* err);
  /// Hands the device's own buffer to a picture that owns it; the device is then empty. Status 1
  /// and null for a host's buffer; the device is unchanged when the picture cannot be made.
  Ref<_Image> TakeImage(int* err);
  /// A picture over the device's buffer in the device's format that does not own the pixels:
  /// valid while the buffer is; status 1 and null without one.
  Ref<_Image> GetImage(int* err);
  unsigned char* Bits() const { return bits_; }
  int WidthBytes() const { return stride_; }
  void lockBuffer() { buffer_lock_.lock(); }
  void unLockBuffer() { buffer_lock_.unlock(); }
  /// The font engine that draws text on this device (not owned).
  void SetFontLib(_FontLib* font) { font_ = font; }

  int getDCType() override { return DC_TYPE_IMAGE; }
  void Start() override;
  /// Any thread: drawing calls on this device then return at once until the next `Start`.
  void Stop() override { stopped_.store(true, std::memory_order_relaxed); }
  bool Stopped() const { return stopped_.load(std::memory_order_relaxed); }

  void SetColorType(int type, int* err) override;
  int ColorType() override { return colour_type_; }
  _Color* DeviceColor() override { return color_.get(); }
  void SetColor(_Color* color) override;
  int PixelBytes() override { return pixel_bytes_; }
  _DC_LINE_STYLE* DCLineStyle() override { return line_style_.get(); }
  _FontLib* FontLib() override { return font_; }

  // Clip stack.
  int InsertClip(int x, int y, int w, int h, int* err) override;
  int InsertClipPath(int x, int y, _PATH* path, char evenOdd, int* err) override;
  int InsertClipRegion(int x, int y, _REGION* region, int* err) override;
  int InsertClipPath(int x, int y, const _XY_TRANSLATE* map, _PATH* path, char evenOdd, int* err) override;
  int InsertClipRegion(int x, int y, const _XY_TRANSLATE* map, _REGION* region, int* err) override;
  void ReleaseClip(int level) override;
  void ResetClip(char full) override;
  void ResetClip_UsePath(_PATH* path, int* err) override;
  int TestClip(int x, int y, int w, int h) override;
  int TestGlyph(int x, int y, int w, int h) override;
  const _CLIP* Clip() const { return clip_.get(); }

  // Device clip tests (device pixels).
  int DeviceTestClip(int x, int y, int w, int h) const;
  int DeviceTestRect(int l, int t, int r, int b) const;

  // Fill sources.
  void SetDrawXYHint(int x0, int y0, int x1, int y1, int x2, int y2) override;
  void SetClientXYHint() override { no_hint_ = true; }
  void SetSolidLineStyle(int width) override;
  void EmptyBlipPalette() override { SetSolidPalette(0x818181, 105); }
  void SetNullPalette() override;
  void SetGlyphPalette(int colour) override;
  void SetSolidPalette(int colour, int transparency) override;
  void SetInvertPalette() override;
  void SetHatchPalette(const unsigned char* pattern, int pw, int ph, int fore, int back,
                       int transparency) override;
  void SetPalette(_Palette* palette, int transparency) override;
  // Pictures: the caller holds a use of the image while the source is selected; an image without
  // pixels selects the grey of a missing picture.
  void SetTexturePalette(_VIEWER* viewer, _Image* image, int transparency) override;
  void SetStretchPicturePalette(_VIEWER* viewer, _Image* image, int transparency, int s0, int s1, int s2,
                                int s3, int p0, int p1, int p2) override;
  void SetPicturePalette(_VIEWER* viewer, _Image* image, int transparency, int c0, int c1, int c2, int c3,
                         int p0, int p1, int p2) override;
  void SetPicturePalette(_VIEWER* viewer, _Image* image, int transparency, int c0, int c1, int c2,
                         int c3) override;
  void SetMaskPalette(_VIEWER* viewer, _Image* image, int colour, int transparency, char invert) override;
  void PaletteInit() override;
  _Palette* CurrentPalette() const { return palette_; }
  bool WhiteBackground() const { return white_background_; }

  // Filling.
  void CleanPage(_PATH* path, int x, int y, int* err) override;
  void DrawFill(_PATH* path, int x, int y, int* err, char antiAlias) override;
  void DrawFill(_PATH* path, int x, int y, const _XY_TRANSLATE* map, int* err, char antiAlias) override;
  void Draw_DeviceFill(_PATH* path, int* err) override;
  void DCFill(int colour, int* err) override;
  /// Fills a path given in device pixels.
  void DrawDeviceFill(_F_PATH* path, char close, char antiAlias, int* err);
  void DrawDeviceFill(_PATH* path, char close, char antiAlias, int* err);

  // Lines.
  void DrawLine(_PATH* path, int x, int y, int* err, char antiAlias) override;
  void DrawLine(_PATH* path, int x, int y, const _XY_TRANSLATE* map, int* err, char antiAlias) override;
  void DrawSimpleLine(_PATH* path, int x, int y, int* err) override;
  /// Strokes a path given in device pixels one pixel wide.
  void DrawDeviceLine(_F_PATH* path, char antiAlias, int* err);
  void SetFlatness(double flatness) override;

  // Glyphs.
  void Set_Glyph_Rotate(int angle, int cx, int cy) override;
  void DrawGlyph(float x, float y, const unsigned char* bits, int w, int h, int pitch, int mark, float mx,
                 float my, float mr, int* err) override;
  void DrawGlyph(float x, float y, const unsigned char* bits, int w, int h, int pitch, int mark, float mx,
                 float my, float mr, int colour, int* err) override;
  void DrawRotateGlyph(int x, int y, const unsigned char* bits, int w, int h, int pitch, int mark, float mx,
                       float my, float mr, int* err) override;
  void DrawRotate270Glyph(int x, int y, const unsigned char* bits, int w, int h, int pitch, int mark,
                          float mx, float my, float mr, int* err) override;
  void DrawRotateGlyph(int x, int y, const unsigned char* bits, int w, int h, int pitch, int mark, float mx,
                       float my, float mr, int colour, int* err) override;
  void DrawRotate270Glyph(int x, int y, const unsigned char* bits, int w, int h, int pitch, int mark,
                          float mx, float my, float mr, int colour, int* err) override;
  void Draw_Emphasis_Mark(int kind, float x, float y, float r, int* err);

  // Pixel blocks, copied to the top-left corner without clip or fill source.
  void Set_Pixmap(const unsigned char* pixels, int w, int h, int stride, const unsigned char* marks) override;
  void Set_PortraitPixmap(const unsigned char* pixels, int w, int h, int stride,
                          const unsigned char* marks) override;
  /// As the two above with red, green and blue in bytes 0-2.
  void Set_PixmapFromRGB(const unsigned char* pixels, int w, int h, int stride, const unsigned char* marks);
  void Set_PortraitPixmapFromRGB(const unsigned char* pixels, int w, int h, int stride,
                                 const unsigned char* marks);

  /// Coverage (0..16 sub-samples) to alpha.
  static constexpr int kAlpha[17] = {0,   3,   11,  20,  31,  44,  58,  73, 90,
                                     107, 125, 145, 165, 186, 208, 231, 255};

 private:
  friend class LineStroker;

  // Fill-source selection.
  void Select(_Palette* source, _ColorCopy* copy);
  _ColorCopy* CopyFor(int transparency, _Color* source);
  /// The borrowed pixels of a picture, invalid when it has none.
  PicturePixels PixelsOf(const _Image* image) const;
  /// Selects the picture source with `mode` 0 crop, 1 stretch.
  void SelectPicture(_Image* image, int transparency, int mode, const int* edges, const int* params);

  // Filling (fill.cpp).
  unsigned char Mark() const { return white_background_ ? MARK_BACKGROUND : MARK_FILL; }
  /// Fills a device path. A shape fill frames a source without a draw hint by the path's bounds
  /// and prepares it for the fill's mode; a page background (`page`) keeps the frame it has and
  /// prepares the source for smoothing, though its edges stay hard.
  void DeviceFill(_DC_PATH& path, bool antiAlias, unsigned char mark, bool page, int* err);
  /// Frames the source by the device path's bounds when no draw hint was given.
  void HintFromBounds(const _DC_PATH& path);
  /// Writes the visible part of the span x0..x1 of row y through the fill source.
  void HorizonFill(int y, int x0, int x1, unsigned char mark, int* err);
  void AAHorizonFill(int y, int x0, int x1, unsigned char mark, int* err);
  /// One run of the fill source, already clipped.
  void WriteRun(int x0, int x1, int y, unsigned char* row, unsigned char mark);
  /// Anti-aliased rows of the scanned path (already scaled by 4) within rows t..b.
  void AARows(int t, int b, unsigned char mark, int* err);
  /// Rows of the clip box and the buffer within t..b; false when none.
  bool VisibleRows(int& t, int& b) const;
  unsigned char* Row(int y) const { return bits_ + static_cast<ptrdiff_t>(y) * stride_; }

  // Lines (lines.cpp, wide_lines.cpp).
  void DrawLineWith(_PATH* path, int x, int y, const _XY_TRANSLATE* map, int* err, char antiAlias);
  void DrawDeviceArrows(_DC_PATH& line, float width, int* err);
  void Draw_DeviceArrow(int kind, int arrowWidth, int arrowLength, float tx, float ty, float bx, float by,
                        float width, int* err);
  /// The path to stroke: the line itself, or its dash pieces in the device's dash path.
  _DC_PATH* MakeDashingPath(_DC_PATH& line, int* err);
  void Draw_Device_Line(_DC_PATH& stroke, int pointCount, float width, char antiAlias, int* err);
  void DeviceLine(_DC_PATH& path, float width, char antiAlias, int* err);
  void DeviceLineThin(_DC_PATH& path, int* err);
  void DeviceSimpleLine(_DC_PATH& path, int* err);
  void DeviceWideLine(_DC_PATH& path, float width, char antiAlias, int* err);
  /// Builds the outline figures of a wide stroke in the figure path; `thin` forces square caps and
  /// bevel joins (the anti-aliased thin line).
  void WideOutline(const _DC_PATH& path, float width, bool thin, int* err);
  void CompoundLine(_DC_PATH& stroke, int pointCount, float width, char antiAlias, int* err);
  void VerticalRun(int x, int y0, int y1, int* err);

  // Glyphs (glyphs.cpp).
  void GlyphRows(int x0, int y0, int rows, int cols, const unsigned char* bits, int pitch, int orientation,
                 int w, int h, int* err);
  void RotatedGlyph(float x, float y, const unsigned char* bits, int w, int h, int pitch, int* err);
  int GlyphCoverage(const unsigned char* bits, int pitch, int row, int col) const;
  /// Selects the glyph colour source in `colour`; answers the source to put back.
  _Palette* UseGlyphColour(int colour);

  void CopyPixmap(const unsigned char* pixels, int w, int h, int stride, const unsigned char* marks,
                  bool rgbFirst, bool portrait);
  void WritePixel(unsigned char* p, const unsigned char* rgb, unsigned char extra, unsigned char mark,
                  int off);

  unsigned char* bits_ = nullptr;
  size_t capacity_ = 0;  // bytes of an own buffer; 0 for the host's
  int stride_ = 0;
  int hint_[6] = {};
  int colour_type_ = 0;
  int pixel_bytes_ = 0;
  Ref<_Color> color_;
  _Palette* palette_ = nullptr;  // attached
  Ref<_ColorByteCopy> byte_copy_;
  Ref<_ColorTransCopy> trans_copy_;
  Ref<_OpacityCopy> opacity_copy_;
  Ref<_NullPalette> null_source_;
  Ref<_InvertPalette> invert_source_;
  Ref<_ColorPalette> solid_source_;
  Ref<_HatchPalette> hatch_source_;
  Ref<_ColorPalette> glyph_source_;
  Ref<_PicturePalette> picture_source_;
  Ref<_TexturePalette> texture_source_;
  Ref<_MaskPalette> mask_source_;
  Ref<_Color> gray_format_, rgba_format_;  // the pixel formats of decoded pictures
  mutable Ref<_Color> other_formats_[17];  // those of pictures taken from devices, when met
  Ref<_DC_PATH> fill_path_;
  Ref<_DC_PATH> line_path_;
  Ref<_DC_PATH> dash_path_;
  Ref<_DC_PATH> work_path_;
  Owned<DC_PATH_SCANNER> scanner_;
  Owned<_DC_LINE_STYLE> line_style_;
  bool no_hint_ = true;
  Ref<_CLIP> clip_;
  Ref<_F_PATH> figure_;
  int glyph_angle_ = 0;
  float glyph_cx_ = 0, glyph_cy_ = 0, glyph_sin_ = 0, glyph_cos_ = 1;
  Owned<_AA_BUFFER> aa_;
  Array<RegionSpan> spans_, scratch_;
  Array<unsigned char> glyph_row_;  // one row of glyph coverage, turned or unpacked
  bool host_buffer_ = false;
  bool shares_buffer_ = false;        // made by `NewDumyDC`: the buffer is another device's
  std::atomic<bool> stopped_{false};  // set by a stopping thread while another draws
  Mutex buffer_lock_;
  _FontLib* font_ = nullptr;
  bool white_background_ = false;
};

}  // namespace zq
