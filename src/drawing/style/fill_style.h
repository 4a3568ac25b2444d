// Fill styles of shapes: the OfficeArt fill properties, a picture fill, a gradient of Office Open
// XML, and the theme references (background, style colour over a fill, theme fill).
//
// Like line styles, fill styles are written by their reader, then interned and shared unchanged.
// `FILL_MASK` names the set-mask bits of `_MS_FILL_STYLE`.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "framework/viewer/styles.h"
#include "framework/viewer/viewer.h"
#include "graphics/image/image.h"

namespace zq {

class _IndexColor;
class _Palette;

enum FILL_STYLE_TYPE : int {
  FILL_STYLE_MS = 1,
  FILL_STYLE_BLIP = 2,
  FILL_STYLE_SHADE = 3,
  FILL_STYLE_BACKGROUND = 4,
  FILL_STYLE_COLOR = 5,
  FILL_STYLE_THEME = 6,
};

/// Fill types of `_MS_FILL_STYLE::fill_type`.
enum FILL_TYPE : int {
  FILL_SOLID = 0,
  FILL_PATTERN = 1,
  FILL_TEXTURE = 2,
  FILL_PICTURE = 3,
  FILL_SHADE_FIRST = 4,  // 4-7 gradients
  FILL_SHADE_LAST = 7,
  FILL_SHADE_TITLE = 8,
  FILL_BACKGROUND = 9,
  FILL_PRESET_PATTERN = 10,
};

/// Pattern numbers of fill type 10 with a meaning of their own.
constexpr int kPatternBackColour = 0;
constexpr int kPatternNone = 1005;

enum FILL_MASK : uint32_t {
  FILL_MASK_TYPE = 0x1,
  FILL_MASK_COLOR = 0x2,
  FILL_MASK_OPACITY = 0x4,
  FILL_MASK_BACK_COLOR = 0x8,
  FILL_MASK_BACK_OPACITY = 0x10,
  FILL_MASK_BLIP = 0x20,
  FILL_MASK_ANGLE = 0x100,
  FILL_MASK_FOCUS = 0x200,
  FILL_MASK_TO_LEFT = 0x400,
  FILL_MASK_TO_TOP = 0x800,
  FILL_MASK_TO_RIGHT = 0x1000,
  FILL_MASK_TO_BOTTOM = 0x2000,
  FILL_MASK_RECT_LEFT = 0x4000,
  FILL_MASK_RECT_TOP = 0x8000,
  FILL_MASK_RECT_RIGHT = 0x10000,
  FILL_MASK_RECT_BOTTOM = 0x20000,
  FILL_MASK_SIZE_TYPE = 0x40000,
  FILL_MASK_SHADE_PRESET = 0x80000,
  FILL_MASK_SHADE_COLORS_PROPERTY = 0x100000,
  FILL_MASK_ORIGIN = 0x200000,  // origin x and y together
  FILL_MASK_SHADE_TYPE = 0x400000,
  FILL_MASK_STRETCH = 0x1000000,
  FILL_MASK_BOOLEANS = 0x10000000,
  FILL_MASK_PATTERN = 0x20000000,
  FILL_MASK_CROP = 0x40000000,
  FILL_MASK_SHADE_COLORS = 0x80000000u,
};

/// A picture kept inline in a fill's property table until the reader hands it over. The bytes
/// are borrowed from the reader and live only while it reads that table.
struct InlineBlip {
  std::span<const uint8_t> record;
  std::span<const uint8_t> name;  // UTF-16 little-endian, may be empty
  bool present = false;
};

struct ShadeStop {
  int colour;
  int position;  // 16.16
};

class _MS_FILL_STYLE final : public _FILL_STYLE {
 public:
  static Ref<_MS_FILL_STYLE> New(void* app, int* err) { return Make<_MS_FILL_STYLE>(app, err); }

  int Type() override { return FILL_STYLE_MS; }
  int HashKey() override;
  int Compare(_HASH_ITEM* other) override;
  bool IsEMF(_VIEWER* viewer) override;
  bool IsNull(_VIEWER* viewer) override;
  /// `image` is the picture the shape carries itself (picture index 1 then means it), or null.
  void SetFillPalette(_DC* dc, _VIEWER* viewer, int shapeType, int* err, _Image* image) override;
  void SetGrayPalette(_DC* dc, _VIEWER* viewer, int level) override;
  void AddImageLoaderTo(_DOC_READER* reader, int* err) override;
  _DRAW_Hcy* Create_EMFDrawer(int x, int y, int w, int h, _VIEWER* viewer, int* err) override;

  int FillOpacity() const;
  bool IsStretch() const { return stretch[0] || stretch[1] || stretch[2] || stretch[3]; }

  // Shade colours (fillShadeColors); each change sets `FILL_MASK_SHADE_COLORS`.
  int ShadeColorCount() const { return shade_colours_.Size(); }
  int ShadeColorAt(int i) const { return i >= 0 && i < shade_colours_.Size() ? shade_colours_[i].colour : 0; }
  int ShadeColorPosAt(int i) const {
    return i >= 0 && i < shade_colours_.Size() ? shade_colours_[i].position : 0;
  }
  void AddShadeColor(int colour, int position, int* err);
  /// Reads the fillShadeColors array; a damaged or unordered array leaves the colours unset.
  void NewFillShadeColors(std::span<const uint8_t> data, int* err);

  void UpdateMasterStyle(const _MS_FILL_STYLE* master, int* err);
  void MergeMasterStyle(const _MS_FILL_STYLE* master, int* err);
  Ref<_MS_FILL_STYLE> Clone(int* err) const;
  /// Whether a reader set anything on the style (styles of other kinds always count).
  static bool IsChanged(_FILL_STYLE* style) {
    if (!style) return false;
    return style->Type() != FILL_STYLE_MS || static_cast<_MS_FILL_STYLE*>(style)->mask != 0;
  }

  /// The gradient of this fill as the framework's gradient builder reads it; `stops` must stay
  /// alive while the result is used.
  ShadeFill GetShadeFill(Array<int>* stops) const;

  // Properties, in file order, with the defaults of a new style.
  char embedded_drawing = 0;  // a drawing embedded as a picture: drawn in print view only
  int fill_type = FILL_SOLID;
  int colour = 0xFFFFFF;
  int opacity = 0x10000;
  int back_colour = 0xFFFFFF;
  int back_opacity = 0x10000;
  int blip = 0;  // file picture index, or the viewer's picture id after hand-over
  int angle = 0, focus = 0;
  int to_left = 0, to_top = 0, to_right = 0, to_bottom = 0;
  int rect_left = 0, rect_top = 0, rect_right = 0, rect_bottom = 0;
  int size_type = 0, shade_preset = 0;
  int origin_x = 0, origin_y = 0;
  int shade_type = 0x40000003;
  int booleans = 0x00120012;
  int pattern = 1;
  int crop[4] = {0, 0, 0, 0};     // left, top, right, bottom, in crop units
  int stretch[4] = {0, 0, 0, 0};  // left, top, right, bottom
  uint32_t mask = 0;
  /// Until the maker hands the picture over; not part of the style's value.
  InlineBlip inline_blip;

 private:
  _Image* Picture(_VIEWER* viewer, _Image* given, ImageUse* use);
  Array<ShadeStop> shade_colours_;
};

class _MS_BLIP_FILL_STYLE final : public _FILL_STYLE {
 public:
  static Ref<_MS_BLIP_FILL_STYLE> New(void* app, int* err) { return Make<_MS_BLIP_FILL_STYLE>(app, err); }

  int Type() override { return FILL_STYLE_BLIP; }
  int HashKey() override { return blip; }
  int Compare(_HASH_ITEM* other) override;
  bool IsEMF(_VIEWER* viewer) override;
  bool IsNull(_VIEWER*) override { return blip == 0 || blip == -1; }
  void SetFillPalette(_DC* dc, _VIEWER* viewer, int shapeType, int* err, _Image* image) override;
  void AddImageLoaderTo(_DOC_READER* reader, int* err) override;
  _DRAW_Hcy* Create_EMFDrawer(int x, int y, int w, int h, _VIEWER* viewer, int* err) override;

  /// The plain fill drawn under the picture.
  void SetFillStyle(_FILL_STYLE* base) { base_ = Ref<_FILL_STYLE>(base); }
  _FILL_STYLE* BaseFill() const { return base_.get(); }

  int blip = 0;  // the pib property; 0 and -1 mean no picture
  int crop_top = 0, crop_bottom = 0, crop_left = 0, crop_right = 0;
  int transparent_colour = -1;
  int contrast = 0, brightness = 0, gamma = 0, picture_id = 0;
  int extra[2] = {0, 0};

 private:
  Ref<_FILL_STYLE> base_;
};

/// One stop of a gradient: colour, position (16.16) and opacity (0x10000 opaque).
using GradientStop = ShadeFill2::Stop;

/// A gradient of Office Open XML. Never shared: `Compare` answers unequal.
class _SHADE_FILL_STYLE final : public _FILL_STYLE {
 public:
  static Ref<_SHADE_FILL_STYLE> New(void* app, int* err) { return Make<_SHADE_FILL_STYLE>(app, err); }

  int Type() override { return FILL_STYLE_SHADE; }
  int HashKey() override { return kind; }
  int Compare(_HASH_ITEM*) override { return -1; }
  bool IsNull(_VIEWER*) override { return kind == -1; }
  void SetFillPalette(_DC* dc, _VIEWER* viewer, int shapeType, int* err, _Image* image) override;

  /// Inserts a stop, keeping stops of equal position in the order they came.
  void AddColor(int position, int colour, int opacity, int* err);
  int StopCount() const { return stops_.Size(); }
  const GradientStop& StopAt(int i) const { return stops_[i]; }
  /// The gradient as the viewer builds its fill source from it; it borrows the stops.
  ShadeFill2 Shading() const;

  int kind = -1;  // -1 none; 4-7 as the fill types
  int angle = 0;  // tenths of a degree
  int focus_x = 0, focus_y = 0;
  int fill_to[4] = {0, 0, 0, 0};  // left, top, right, bottom, in 1/100000
  char focus_flag = 0;            // 100 for a gradient from the centre
  char ellipse_mode = 0;          // 0 never, 1 always ("circle"), 2 by shape type ("shape")

 private:
  Array<GradientStop> stops_;
};

/// The theme's background fill `index`.
class _BG_STYLE_FILL final : public _FILL_STYLE {
 public:
  static Ref<_BG_STYLE_FILL> New(void* app, int index, int* err) {
    return Make<_BG_STYLE_FILL>(app, err, index);
  }
  void Construct(int index, int* err) { theme_index = index; }
  int Type() override { return FILL_STYLE_BACKGROUND; }
  int Compare(_HASH_ITEM*) override { return -1; }
  bool IsNull(_VIEWER*) override { return theme_index == -1; }
  void SetFillPalette(_DC* dc, _VIEWER* viewer, int shapeType, int* err, _Image* image) override;

  int theme_index = -1;
};

/// A fill drawn in a style colour that replaces the theme's placeholder colour.
class _STYLE_COLOR_FILL final : public _FILL_STYLE {
 public:
  static Ref<_STYLE_COLOR_FILL> New(void* app, int colour, _FILL_STYLE* base, int* err) {
    return Make<_STYLE_COLOR_FILL>(app, err, colour, base);
  }
  void Construct(int colour, _FILL_STYLE* base, int* err) {
    style_colour = colour;
    base_ = Ref<_FILL_STYLE>(base);
  }
  int Type() override { return FILL_STYLE_COLOR; }
  int Compare(_HASH_ITEM*) override { return -1; }
  bool IsNull(_VIEWER* viewer) override { return _FILL_STYLE::IsNull(base_.get(), viewer); }
  void SetFillPalette(_DC* dc, _VIEWER* viewer, int shapeType, int* err, _Image* image) override;
  _FILL_STYLE* BaseFill() const { return base_.get(); }

  int style_colour = 0;

 private:
  Ref<_FILL_STYLE> base_;
};

/// The theme's fill `index`, drawn in a style colour.
class _STYLE_COLOR_FillStyle final : public _FILL_STYLE {
 public:
  static Ref<_STYLE_COLOR_FillStyle> New(void* app, int colour, int index, int* err) {
    return Make<_STYLE_COLOR_FillStyle>(app, err, colour, index);
  }
  void Construct(int colour, int index, int* err) {
    style_colour = colour;
    theme_index = index;
  }
  int Type() override { return FILL_STYLE_THEME; }
  int HashKey() override { return theme_index; }
  int Compare(_HASH_ITEM* other) override;
  bool IsNull(_VIEWER* viewer) override;
  void SetFillPalette(_DC* dc, _VIEWER* viewer, int shapeType, int* err, _Image* image) override;
  void SetGrayPalette(_DC* dc, _VIEWER* viewer, int level) override;
  /// The bound theme fill, else the viewer's theme fill `index`.
  _FILL_STYLE* ThemeFill(_VIEWER* viewer) const;
  /// Binds the fill of the theme in force where the style was read (documents whose pages have
  /// themes of their own); none keeps the viewer's.
  void BindTheme(_FILL_STYLE* fill) { bound_ = Ref<_FILL_STYLE>(fill != this ? fill : nullptr); }

  int style_colour = 0;
  int theme_index = -1;

 private:
  Ref<_FILL_STYLE> bound_;
};

}  // namespace zq
