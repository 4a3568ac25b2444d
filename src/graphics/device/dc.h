// The drawing device: the one interface through which every document family draws.
//
// Drawers work in document units of 1/600 inch; the device holds zoom, resolution and a pixel origin
// and converts through its position transform. Beside that it carries the per-page state drawers
// share: the page number, the draw cost, the document colour table, the page background, the line
// style and the ids of pictures and text boxes that could not be drawn yet.
//
// Every drawing operation is virtual. The base class draws nothing and reports no error, so a plain
// `_DC` is a device that draws nothing; `_IMAGE_DC` is the raster device.
#pragma once

#include <cstdint>

#include "base/objects/object.h"
#include "graphics/device/pos_trans.h"
#include "graphics/device/undrawn_ids.h"

namespace zq {

class _Color;
class _Palette;
class _FontLib;
class _Image;
class _IndexColor;
class _VIEWER;
class _STRING;
class _PATH;
class _F_PATH;
class _REGION;
class _XY_TRANSLATE;
class _DC_LINE_STYLE;
class _DC;

enum DC_TYPE { DC_TYPE_BASE = 0, DC_TYPE_IMAGE = 1 };

/// Pixel formats of device buffers (numbers chosen by the host).
constexpr int COLOR_TYPE_MIN = 1;
constexpr int COLOR_TYPE_MAX = 16;

/// A page background that installs its fill source on a device; the framework's fill style is one.
class _BACKGROUND_FILL {
 public:
  /// Selects the fill source of the background on `dc`.
  virtual void SetFillPalette(_DC* dc, _VIEWER* viewer, int kind, int* err) = 0;

 protected:
  ~_BACKGROUND_FILL() = default;
};

class _DC : public _REF_CLASS {
 public:
  static void AddRefDC(_DC* dc) {
    if (dc) dc->AddRef();
  }
  static void ReleaseDC(_DC* dc) {
    if (dc) dc->Release();
  }

  /// Creates the two undrawn-id lists.
  void Construct(int* err);
  void destruct() override;

  virtual int getDCType() { return DC_TYPE_BASE; }
  /// Opens a page drawing: empties the undrawn lists, clears the drawing-background flag.
  virtual void Start();
  /// Ends drawing early: fills, lines and clip tests do nothing until `Start`.
  virtual void Stop() {}

  // Pixel format.
  virtual void SetColorType(int type, int* err) { *err = ERR_OK; }
  virtual int ColorType() { return -1; }
  virtual _Color* DeviceColor() { return nullptr; }
  virtual void SetColor(_Color* color) {}

  // Clip stack: each insert returns its level; `ReleaseClip(level)` pops down to below it.
  virtual int InsertClip(int x, int y, int w, int h, int* err) { return Ok(err, 1); }
  virtual int InsertClipPath(int x, int y, _PATH* path, char evenOdd, int* err) { return Ok(err, 1); }
  virtual int InsertClipRegion(int x, int y, _REGION* region, int* err) { return Ok(err, 1); }
  virtual int InsertClipPath(int x, int y, const _XY_TRANSLATE* map, _PATH* path, char evenOdd, int* err) {
    return Ok(err, 1);
  }
  virtual int InsertClipRegion(int x, int y, const _XY_TRANSLATE* map, _REGION* region, int* err) {
    return Ok(err, 1);
  }
  virtual void ReleaseClip(int level) {}
  /// Pops every clip and resets the base clip to the device (one pixel wider and taller when `full`).
  virtual void ResetClip(char full) {}
  /// As `ResetClip(0)`, then restricts the base clip to `path`, given in device pixels.
  virtual void ResetClip_UsePath(_PATH* path, int* err) { *err = ERR_OK; }
  /// Nonzero when a box in document units may be visible.
  virtual int TestClip(int x, int y, int w, int h);
  /// As `TestClip`, for a glyph box; 2 means every pixel must be tested.
  virtual int TestGlyph(int x, int y, int w, int h) { return TestClip(x, y, w, h); }

  // Frame of the next picture or gradient fill (document units): origin, end of the first axis, end
  // of the second. Set it before the source is selected.
  virtual void SetDrawXYHint(int x0, int y0, int x1, int y1, int x2, int y2) {}
  /// Forgets the frame; fills then use the bounds of each filled path.
  virtual void SetClientXYHint() {}
  /// A solid line of `width` document units (1 when not positive).
  virtual void SetSolidLineStyle(int width) {}

  // Fill sources. Transparency runs from 0 (opaque) to 255 (nothing drawn); colours are finished
  // colour words 0x00BBGGRR, already resolved through `Color`.
  virtual void EmptyBlipPalette() {}
  virtual void SetNullPalette() {}
  virtual void SetGlyphPalette(int colour) {}
  virtual void SetSolidPalette(int colour, int transparency) {}
  virtual void SetInvertPalette() {}
  virtual void SetTexturePalette(_VIEWER* viewer, _Image* image, int transparency) {}
  virtual void SetStretchPicturePalette(_VIEWER* viewer, _Image* image, int transparency, int s0, int s1,
                                        int s2, int s3, int p0, int p1, int p2) {}
  virtual void SetPicturePalette(_VIEWER* viewer, _Image* image, int transparency, int c0, int c1, int c2,
                                 int c3, int p0, int p1, int p2) {}
  virtual void SetPicturePalette(_VIEWER* viewer, _Image* image, int transparency, int c0, int c1, int c2,
                                 int c3) {}
  virtual void SetHatchPalette(const unsigned char* pattern, int pw, int ph, int fore, int back,
                               int transparency) {}
  virtual void SetMaskPalette(_VIEWER* viewer, _Image* image, int colour, int transparency, char mode) {}
  /// Any prepared fill source (gradients).
  virtual void SetPalette(_Palette* palette, int transparency) {}

  // Drawing. Paths are in document units, placed at (x, y).
  virtual void CleanPage(_PATH* path, int x, int y, int* err) { *err = ERR_OK; }
  virtual void DrawFill(_PATH* path, int x, int y, int* err, char antiAlias) { *err = ERR_OK; }
  virtual void DrawLine(_PATH* path, int x, int y, int* err, char antiAlias) { *err = ERR_OK; }
  virtual void DrawFill(_PATH* path, int x, int y, const _XY_TRANSLATE* map, int* err, char antiAlias) {
    *err = ERR_OK;
  }
  virtual void DrawLine(_PATH* path, int x, int y, const _XY_TRANSLATE* map, int* err, char antiAlias) {
    *err = ERR_OK;
  }
  /// One-pixel horizontal and vertical segments, no style.
  virtual void DrawSimpleLine(_PATH* path, int x, int y, int* err) { *err = ERR_OK; }
  /// Fills the whole clipped device with a colour.
  virtual void DCFill(int colour, int* err) { *err = ERR_OK; }
  /// Prepares the current fill source for drawing.
  virtual void PaletteInit() {}

  // Glyphs. Bitmaps hold one coverage byte per pixel, or one bit per pixel (most significant first)
  // when the device's anti-alias-text flag is off. Positions are device pixels; `mark` is the
  // emphasis mark kind (0 none, 1 dot, other a ring) at (mx, my) with radius mr.
  /// Rotation of following glyphs about (cx, cy) in document units, tenths of a degree; 0 ends it.
  virtual void Set_Glyph_Rotate(int angle, int cx, int cy) {}
  virtual void DrawGlyph(float x, float y, const unsigned char* bits, int w, int h, int pitch, int mark,
                         float mx, float my, float mr, int* err) {
    *err = ERR_OK;
  }
  virtual void DrawGlyph(float x, float y, const unsigned char* bits, int w, int h, int pitch, int mark,
                         float mx, float my, float mr, int colour, int* err) {
    *err = ERR_OK;
  }
  /// Turned 90 degrees clockwise (vertical text); x is the rightmost device column.
  virtual void DrawRotateGlyph(int x, int y, const unsigned char* bits, int w, int h, int pitch, int mark,
                               float mx, float my, float mr, int* err) {
    *err = ERR_OK;
  }
  /// Turned 90 degrees counter-clockwise; x is the leftmost device column.
  virtual void DrawRotate270Glyph(int x, int y, const unsigned char* bits, int w, int h, int pitch, int mark,
                                  float mx, float my, float mr, int* err) {
    *err = ERR_OK;
  }
  virtual void DrawRotateGlyph(int x, int y, const unsigned char* bits, int w, int h, int pitch, int mark,
                               float mx, float my, float mr, int colour, int* err) {
    *err = ERR_OK;
  }
  virtual void DrawRotate270Glyph(int x, int y, const unsigned char* bits, int w, int h, int pitch, int mark,
                                  float mx, float my, float mr, int colour, int* err) {
    *err = ERR_OK;
  }

  /// Curve flattening tolerance in device pixels.
  virtual void SetFlatness(double flatness) {}
  virtual int PixelBytes() { return 0; }
  /// The style that drawers fill in before `DrawLine`.
  virtual _DC_LINE_STYLE* DCLineStyle() { return nullptr; }
  /// Fills a path given in device pixels, without anti-aliasing.
  virtual void Draw_DeviceFill(_PATH* path, int* err) { *err = ERR_OK; }
  /// Copies a block of 4-byte pixels (red, green, blue in bytes 1-3) to the top-left corner; `marks`
  /// holds one object mark per source pixel, or is null.
  virtual void Set_Pixmap(const unsigned char* pixels, int w, int h, int stride, const unsigned char* marks) {
  }
  /// As `Set_Pixmap`, turned by 90 degrees for a page held in portrait orientation.
  virtual void Set_PortraitPixmap(const unsigned char* pixels, int w, int h, int stride,
                                  const unsigned char* marks) {}
  /// Highlight of a search hit.
  virtual void DrawFindBlock(_PATH* path, int x, int y, int* err) { DrawFill(path, x, y, err, 0); }
  // Text capture hooks; drawing devices keep these.
  virtual void Bookmark(int a, int b, _STRING* text, int* err) { *err = ERR_OK; }
  virtual _FontLib* FontLib() { return nullptr; }
  virtual int IsCaptureString() { return 0; }
  virtual void SkipLine() {}

  // Device settings.
  /// 50..1440 dpi; not positive gives ERR_BAD_ARGUMENT, out of range ERR_FAILED, unchanged.
  void SetDevideDPI(int dpi, int* err);
  /// Percent; not positive gives ERR_BAD_ARGUMENT. Also sets the draw cost.
  void SetDeviceZoom(double zoom, int* err);
  /// Selects the single-precision transform when nonzero, else the double one.
  void SetPosTrans(int useFloat);
  /// 1 while the single-precision transform is selected.
  int PosTrans() const { return trans_ == &fixed_trans_ ? 1 : 0; }
  int Dpi() const { return dpi_; }
  double Zoom() const { return zoom_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int DrawCost() const { return draw_cost_; }
  const _POS_TRANS& Trans() const { return *trans_; }

  // Conversions: positions add the origin, lengths do not.
  int ToDeviceXPixel(int x) const { return ClampToInt(int64_t{trans_->ToDevicePixel(x)} + origin_x); }
  int ToDeviceYPixel(int y) const { return ClampToInt(int64_t{trans_->ToDevicePixel(y)} + origin_y); }
  int ToDevicePixel(int a) const { return trans_->ToDevicePixel(a); }
  int ToDocPixel(int a) const { return trans_->ToDocPixel(a); }
  int LineToDevicePixel2(int width, int unit) const {
    return trans_->ToDevicePixel(unit == 1 ? ClampToInt(int64_t{width} * 3) : width);
  }
  float ToDeviceXPixel2(int x) const { return trans_->ToDeviceXPixel2(x, origin_x); }
  float ToDeviceYPixel2(int y) const { return trans_->ToDeviceYPixel2(y, origin_y); }
  float ToDeviceXPixel2(float x) const { return trans_->ToDeviceXPixel2(x, origin_x); }
  float ToDeviceYPixel2(float y) const { return trans_->ToDeviceYPixel2(y, origin_y); }
  float ToDeviceXPixelF(float x) const { return trans_->ToDevicePixelF(x) + static_cast<float>(origin_x); }
  float ToDeviceYPixelF(float y) const { return trans_->ToDevicePixelF(y) + static_cast<float>(origin_y); }

  // Undrawn items.
  void AddImageUndrawID(int id, int* err);
  void AddTxtboxUndrawID(int id, int* err);
  bool HasImageUndrawed() const { return images_ && images_->HasUndrawed(); }
  bool HasTxboxUndrawed() const { return boxes_ && boxes_->HasUndrawed(); }
  /// The page is complete: both lists exist and are empty.
  bool isUnDrawed() const;
  /// Something was skipped and every skipped id is drawable now.
  bool isReDrawable() const;
  /// Hands the non-empty lists to the caller (null for an empty one) and puts fresh empty lists in
  /// their place, for the page's redraw record. Both null when nothing was skipped. On a shortage the
  /// device keeps its lists and both results are null.
  void TakeUndrawnLists(Ref<_UN_DRAW_ID_LIST>* images, Ref<_UN_DRAW_ID_LIST>* boxes, int* err);

  // Background.
  void SetBackgroundFillStyle(_BACKGROUND_FILL* style, int x, int y, int w, int h);
  /// Selects the background's fill source; 1 when there is a background.
  int SetBackgroundPalette(_VIEWER* viewer, int* err);
  bool DrawingBackground() const { return drawing_background_; }

  // Document colour table.
  void setIndexColor(_IndexColor* table, char takeRef);
  void releaseIndexColor();
  _IndexColor* IndexColorTable() const { return colour_table_; }
  int Color(int value, char flag);
  int IndexColor(int index);
  int XlsIndexColor(int index);
  int AutoColor(char kind);
  int FaceIndexColor(int index);
  void Set_Style_Color(int colour);
  void SetBackColor(int colour);
  int BackColor();

  // Per-page state that drawers share.
  int page_number = -1;         // the page being drawn; -1 none
  bool find_highlight = true;   // viewers' find highlight draws only when set
  bool anti_alias_fill = true;  // allows anti-aliased filling
  bool anti_alias_text = true;  // glyphs carry grey levels
  int origin_x = 0;             // pixel offset added to every converted position
  int origin_y = 0;

 protected:
  _DC();
  static int Ok(int* err, int value) {
    *err = ERR_OK;
    return value;
  }

  int draw_cost_ = 1;
  int width_ = 0;
  int height_ = 0;
  int dpi_ = 96;
  double zoom_ = 100.0;
  _DOUBLE_TRANS double_trans_;
  _FIXED_TRANS fixed_trans_;
  _POS_TRANS* trans_ = &double_trans_;
  bool drawing_background_ = false;

 private:
  Ref<_UN_DRAW_ID_LIST> images_;
  Ref<_UN_DRAW_ID_LIST> boxes_;
  _BACKGROUND_FILL* background_ = nullptr;  // not owned
  int background_x_ = 0, background_y_ = 0, background_w_ = 0, background_h_ = 0;
  bool owns_colour_table_ = false;
  _IndexColor* colour_table_ = nullptr;
};

/// A device that draws nothing; the base behaviour of every operation.
class _NULL_DC final : public _DC {
 public:
  static Ref<_NULL_DC> New(void* app, int* err) { return Make<_NULL_DC>(app, err); }
  ~_NULL_DC() override;
};

}  // namespace zq
