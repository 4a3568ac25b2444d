// The look of a DrawingML shape: its shape properties (placement, geometry, fill, outline), the
// style references into the theme's format scheme, and the text-body properties of its text box.
//
// `_A_ShapePrty_Hcy` and `_A_ShapeStyle_Hcy` write straight into the object they were begun
// with; the placement, outline and text-body handlers keep their result for the host to take.
// Explicit properties, read before the style element, win over the style's references; an
// explicit outline that gives only some properties is drawn over the style's line.
#pragma once

#include "drawing/model/draw_object.h"
#include "drawing/style/line_style.h"
#include "drawing/style/text_style.h"
#include "ooxml/drawingml/colour.h"
#include "ooxml/drawingml/fills.h"
#include "ooxml/drawingml/geometry.h"

namespace zq {

/// `a:xfrm`: offset, extents, child offset and extents (EMU), rotation in whole degrees, flips.
class _7_Trans_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_7_Trans_Hcy> New(void* app, int* err) { return Make<_7_Trans_Hcy>(app, err); }
  enum Bits : int { kAttrs = 1, kChildOffset = 2, kChildExtent = 4, kOffset = 0x20, kExtent = 0x40 };

  void Begin(_XML_Element_Tag* tag, int* err);
  void Close() override;
  bool Has(int bit) const { return (set & bit) != 0; }

  int set = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  int ch_x = 0, ch_y = 0, ch_cx = 0, ch_cy = 0;
  int rotation = 0;
  bool flip_h = false, flip_v = false;

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
};

/// `a:ln` into an `_MS_LINE_STYLE`: a given one is edited in place, else a new one is made.
class _7_OLine_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_7_OLine_Hcy> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_7_OLine_Hcy>(app, err, viewer);
  }
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }

  void Begin(_MS_LINE_STYLE* line, _XML_Element_Tag* tag, int* err);
  void Close() override { line_.reset(); }
  _MS_LINE_STYLE* Line() const { return line_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  _7_VIEWER* viewer_ = nullptr;
  Ref<_MS_LINE_STYLE> line_;
  Ref<_7_Color_Hcy> colour_;
  Ref<_7_GradFill_Hcy> gradient_;
};

/// `a:bodyPr` into an `_MS_TEXT_STYLE` (a copy of a given base, else a new one).
class _7_TextPrty_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_7_TextPrty_Hcy> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_7_TextPrty_Hcy>(app, err, viewer);
  }
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }

  void Begin(_XML_Element_Tag* tag, int* err, _MS_TEXT_STYLE* base = nullptr);
  void Close() override { style_.reset(); }
  _MS_TEXT_STYLE* TextStyle() const { return style_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;

 private:
  _7_VIEWER* viewer_ = nullptr;
  Ref<_MS_TEXT_STYLE> style_;
};

/// The shape-properties element ("wps:spPr", "dsp:spPr", ...) of a shape or group.
class _A_ShapePrty_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_A_ShapePrty_Hcy> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_A_ShapePrty_Hcy>(app, err, viewer);
  }
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }
  enum Seen : int { kPreset = 1, kPrstGeom = 2, kCustGeom = 4, kFill = 8, kLine = 0x10, kXfrm = 0x20 };

  /// Status 16 without an object.
  void Begin(_DRAW_BASE* object, _XML_Element_Tag* tag, int* err);
  void Close() override;

  /// The placement of the last `a:xfrm`.
  const _7_Trans_Hcy* Transform() const { return trans_.get(); }
  bool Seen(int bits) const { return (seen_ & bits) != 0; }
  /// The origin of a group's child coordinates: the child offset, else the offset, else 0.
  int CoordOriginX() const;
  int CoordOriginY() const;

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  _DRAW_ITEM* Item() const;
  template <class H>
  _XML_Prog_Hcy* BeginFill(Ref<H>* slot, _XML_Element_Tag* tag, int* err);
  _XML_Prog_Hcy* BeginGeometry(_XML_Element_Tag* tag, int* err);
  void Set_NoFill(bool explicitly);

  _7_VIEWER* viewer_ = nullptr;
  _DRAW_BASE* object_ = nullptr;  // the host holds it
  int seen_ = 0;
  bool made_none_ = false;  // an explicit no-fill made for a shape without fill
  Ref<_7_Trans_Hcy> trans_;
  Ref<_7_Geo_Hcy> geometry_;
  Ref<_7_OLine_Hcy> line_;
  Ref<_7_PicFill_Hcy> picture_;
  Ref<_7_GradFill_Hcy> gradient_;
  Ref<_7_PatFill_Hcy> pattern_;
  Ref<_7_SolidFill_Hcy> solid_;
};

/// The style element of a shape: fill, line and font references with their colours.
class _A_ShapeStyle_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_A_ShapeStyle_Hcy> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_A_ShapeStyle_Hcy>(app, err, viewer);
  }
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }
  static constexpr int kNoFontColour = static_cast<int>(0x80000000u);

  /// Status 16 without an item.
  void Begin(_DRAW_ITEM* item, _XML_Element_Tag* tag, int* err);
  void Close() override;
  /// The colour of the font reference; `kNoFontColour` when none.
  int FontColour() const { return font_colour_; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  enum Ref_ : int { kNone, kFillRef, kLineRef, kFontRef };
  void ApplyFill(int colour, int* err);
  void ApplyLine(int colour, int* err);

  _7_VIEWER* viewer_ = nullptr;
  _DRAW_ITEM* item_ = nullptr;
  int font_colour_ = kNoFontColour;
  int fill_index_ = -1, line_index_ = -1, font_index_ = -1;
  int pending_ = kNone;
  Ref<_7_Color_Hcy> colour_;
};

}  // namespace zq
