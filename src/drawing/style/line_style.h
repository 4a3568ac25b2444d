// Line styles of shapes: the OfficeArt line properties, and a theme line of Office Open XML.
//
// A style is filled by its reader, then interned by the viewer and shared; after that it does
// not change. Readers write the fields directly and mark each one in `mask` with its `LINE_MASK`
// bit, so that master styles can fill in what a shape did not set.
#pragma once

#include <cstdint>

#include "framework/viewer/styles.h"

namespace zq {

class _SHADE_FILL_STYLE;
class _MS_VIEWER;

enum LINE_STYLE_TYPE : int { LINE_STYLE_MS = 1, LINE_STYLE_COLOR = 2 };

/// Set-mask bits of `_MS_LINE_STYLE`, one per property read from a file.
enum LINE_MASK : uint32_t {
  LINE_MASK_COLOR = 0x1,
  LINE_MASK_OPACITY = 0x2,
  LINE_MASK_BACK_COLOR = 0x4,
  LINE_MASK_TYPE = 0x8,
  LINE_MASK_FILL_BLIP = 0x10,
  LINE_MASK_WIDTH = 0x100,
  LINE_MASK_COMPOUND = 0x200,
  LINE_MASK_DASHING = 0x400,
  LINE_MASK_START_ARROW = 0x800,
  LINE_MASK_END_ARROW = 0x1000,
  LINE_MASK_START_ARROW_WIDTH = 0x2000,
  LINE_MASK_START_ARROW_LENGTH = 0x4000,
  LINE_MASK_END_ARROW_WIDTH = 0x8000,
  LINE_MASK_END_ARROW_LENGTH = 0x10000,
  LINE_MASK_JOIN = 0x20000,
  LINE_MASK_END_CAP = 0x40000,
  LINE_MASK_BOOLEANS = 0x400000,
  LINE_MASK_GRADIENT = 0x80000000u,
};

/// Transparency 0 (opaque) to 255 (invisible) of a 16.16 opacity, clamped to 0..1.
int OpacityToTransparency(int64_t opacity);

class _MS_LINE_STYLE final : public _LINE_STYLE {
 public:
  static Ref<_MS_LINE_STYLE> New(void* app, _VIEWER* viewer, int* err) {
    return Make<_MS_LINE_STYLE>(app, err);
  }

  int Type() override { return LINE_STYLE_MS; }
  int HashKey() override;
  int Compare(_HASH_ITEM* other) override;
  bool IsNull(_VIEWER* viewer) override;
  bool IsLineFill(_DC* dc) override;
  void SetLinePalette(_DC* dc, _VIEWER* viewer, int* err) override;
  void SetLineStyle(_DC* dc, _VIEWER* viewer, char withArrows, int* err) override;
  void AddImageLoaderTo(_DOC_READER* reader, int* err) override;

  int LineOpacity() const { return OpacityToTransparency(opacity); }
  /// Takes what the master sets and this style does not, marking it as set here.
  void UpdateMasterStyle(const _MS_LINE_STYLE* master);
  /// Copies every property, the gradient and the mask of `master`.
  void MergeMasterStyle(const _MS_LINE_STYLE* master);
  Ref<_MS_LINE_STYLE> Clone(int* err) const;
  void Set_GradientFill(_SHADE_FILL_STYLE* shade);
  _SHADE_FILL_STYLE* Gradient() const { return gradient_.get(); }

  /// The width of any line style in EMU; 0 for none.
  static int LineWidth(_LINE_STYLE* style, _VIEWER* viewer);
  /// Whether a reader set anything on the style (styles of other kinds always count).
  static bool IsChanged(_LINE_STYLE* style);

  // Properties, in file order (the defaults of a new style).
  int line_type = 0;  // 0 solid, 1 pattern picture
  int colour = 0x000000;
  int back_colour = 0xFFFFFF;
  int width = 9525;  // EMU
  int opacity = 0x10000;
  int compound = 0;
  int dashing = 0;
  int start_arrow = 0, end_arrow = 0;
  int start_arrow_width = 1, start_arrow_length = 1, end_arrow_width = 1, end_arrow_length = 1;
  int join = 2;
  int end_cap = 1;
  int fill_blip = 0;  // picture of a pattern line
  int booleans = 0x00100010;
  uint32_t mask = 0;

 private:
  Ref<_SHADE_FILL_STYLE> gradient_;
};

/// A theme line of Office Open XML: the theme's line `index`, drawn in `colour`, with the
/// properties of `updated` written over it.
class _STYLE_COLOR_LineStyle final : public _LINE_STYLE {
 public:
  static Ref<_STYLE_COLOR_LineStyle> New(void* app, int colour, int index, int* err) {
    return Make<_STYLE_COLOR_LineStyle>(app, err, colour, index);
  }
  void Construct(int colour, int index, int* err) {
    style_colour = colour;
    theme_index = index;
  }

  int Type() override { return LINE_STYLE_COLOR; }
  int HashKey() override { return theme_index; }
  int Compare(_HASH_ITEM* other) override;
  bool IsNull(_VIEWER* viewer) override;
  void SetLinePalette(_DC* dc, _VIEWER* viewer, int* err) override;
  void SetLineStyle(_DC* dc, _VIEWER* viewer, char withArrows, int* err) override;

  /// Keeps `style` when it is an `_MS_LINE_STYLE`.
  void SetUpdatedStyle(_LINE_STYLE* style);
  _MS_LINE_STYLE* UpdatedStyle() const { return updated_.get(); }
  int LineWidth(_VIEWER* viewer);
  /// The bound theme line, else the viewer's theme line `index`.
  _LINE_STYLE* ThemeLine(_VIEWER* viewer) const;
  /// Binds the line of the theme in force where the style was read (documents whose pages have
  /// themes of their own); none keeps the viewer's.
  void BindTheme(_LINE_STYLE* line) { bound_ = Ref<_LINE_STYLE>(line != this ? line : nullptr); }
  /// The theme line with the updated properties over it, as one style (a new reference); null
  /// when the theme has no such line.
  Ref<_MS_LINE_STYLE> LineStyle(_VIEWER* viewer, int* err);

  int style_colour = 0;
  int theme_index = -1;

 private:
  Ref<_MS_LINE_STYLE> updated_;
  Ref<_LINE_STYLE> bound_;
};

}  // namespace zq
