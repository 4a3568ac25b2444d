/*
 * Turns the stored properties of a shape's line into the palette and line settings of a drawing
 * device, and compares styles so that equal ones can be shared. A plain style draws from its own
 * fields; a theme-based one finds its theme line, lays its updated properties over it and hands
 * the drawing to the merged plain style. Inheritance and comparison walk one field list whose
 * order matches a table of mask bits. The mask has to be right before a master is applied, because
 * an unmarked field gives way to any value the master marks.
 */
#include "drawing/style/line_style.h"

#include <algorithm>

#include "drawing/style/fill_style.h"
#include "drawing/style/style_hash.h"
#include "drawing/viewer/ms_viewer.h"
#include "framework/reader/doc_reader.h"
#include "graphics/device/dc.h"
#include "graphics/device/line_style.h"

namespace zq {

// The division rounds down, so 255 comes out only for an opacity of 0 or less: 0x10000 gives 0,
// 0x8000 gives 127 and 1 gives 254. IsNull relies on this when it takes 255 for an invisible line.
int OpacityToTransparency(int64_t opacity) {
  opacity = std::clamp<int64_t>(opacity, 0, 0x10000);
  return static_cast<int>((0xFF0000 - opacity * 255) / 65536);
}

namespace {

// The fields from line type to boolean word, in order.
// clang-format off
#define ZQ_LINE_FIELDS(F) \
  F(line_type) \
  F(colour) \
  F(back_colour) \
  F(width) \
  F(opacity) \
  F(compound) \
  F(dashing) \
  F(start_arrow) \
  F(end_arrow) F(start_arrow_width) F(start_arrow_length) F(end_arrow_width) F(end_arrow_length) F(join) \
      F(end_cap) F(fill_blip) F(booleans)
// clang-format on

// Mask bit of each property, in the order of ZQ_LINE_FIELDS (booleans last).
constexpr uint32_t kLineBits[] = {
    LINE_MASK_TYPE,
    LINE_MASK_COLOR,
    LINE_MASK_BACK_COLOR,
    LINE_MASK_WIDTH,
    LINE_MASK_OPACITY,
    LINE_MASK_COMPOUND,
    LINE_MASK_DASHING,
    LINE_MASK_START_ARROW,
    LINE_MASK_END_ARROW,
    LINE_MASK_START_ARROW_WIDTH,
    LINE_MASK_START_ARROW_LENGTH,
    LINE_MASK_END_ARROW_WIDTH,
    LINE_MASK_END_ARROW_LENGTH,
    LINE_MASK_JOIN,
    LINE_MASK_END_CAP,
    LINE_MASK_FILL_BLIP,
    LINE_MASK_BOOLEANS,
};

// Entry i here and kLineBits[i] must name the same property. The count comes from the bit table,
// so a new property has to go into both lists at the same place. The returned pointer leads into
// `s` and lives as long as `s` does.
int* LineField(_MS_LINE_STYLE& s, int i) {
  int* fields[] = {
#define ZQ_ADDR(f) &s.f,
      ZQ_LINE_FIELDS(ZQ_ADDR)
#undef ZQ_ADDR
  };
  return fields[i];
}
constexpr int kLineFieldCount = sizeof(kLineBits) / sizeof(kLineBits[0]);

// Dash patterns in multiples of the device width, by dashing kind.
struct DashPattern {
  int count;
  int lengths[6];
};
// Lengths alternate between dash and gap, so each count is even. A kind outside 1 to 10 gives a
// count of 0, which SetLineStyle takes as a line without dashes.
DashPattern DashOf(int dashing) {
  switch (dashing) {
    case 1:
    case 6:
      return {2, {4, 3}};
    case 2:
    case 5:
      return {2, {1, 2}};
    case 3:
    case 8:
      return {4, {4, 3, 1, 3}};
    case 4:
      return {6, {4, 3, 1, 3, 1, 3}};
    case 7:
      return {2, {7, 3}};
    case 9:
      return {4, {7, 3, 1, 3}};
    case 10:
      return {6, {7, 3, 1, 3, 1, 3}};
    default:
      return {0, {}};
  }
}

}  // namespace

// Fields left out here, such as join and compound, only make more styles share a key; Compare
// still tells them apart. A field that Compare ignores must not be added, or equal styles would
// get different keys.
int _MS_LINE_STYLE::HashKey() {
  return StyleHash(
      {line_type, colour, back_colour, width, opacity, dashing, booleans, start_arrow, end_arrow});
}

// The result is 0 for equal and -1 for anything else; it gives no order. A style with a gradient
// equals nothing, not even itself, so gradients are never matched by their contents.
int _MS_LINE_STYLE::Compare(_HASH_ITEM* item) {
  auto* other = static_cast<_LINE_STYLE*>(item);
  if (other->Type() != LINE_STYLE_MS) return -1;
  auto* o = static_cast<_MS_LINE_STYLE*>(other);
  if (gradient_ || o->gradient_) return -1;
  for (int i = 0; i < kLineFieldCount; ++i)
    if (*LineField(*this, i) != *LineField(*o, i)) return -1;
  return 0;
}

// A gradient makes the line visible whatever the opacity field says. The viewer is asked last, and
// without one a line that is not fully transparent counts as visible.
bool _MS_LINE_STYLE::IsNull(_VIEWER* viewer) {
  if (gradient_) return false;
  if (LineOpacity() == 255) return true;
  if (!viewer) return false;
  return static_cast<_MS_VIEWER*>(viewer)->IsNullLine(this);
}

// Arrowheads decide the answer before the device is asked. Otherwise the width is scaled down by
// whole division (the default 9525 becomes 6), and the line counts as filled when that covers more
// than one device pixel.
bool _MS_LINE_STYLE::IsLineFill(_DC* dc) {
  if (start_arrow || end_arrow) return true;
  return dc->LineToDevicePixel2(width / 1524, compound) > 1;
}

void _MS_LINE_STYLE::SetLinePalette(_DC* dc, _VIEWER* viewer, int* err) {
  *err = ERR_OK;
  if (IsNull(viewer)) return dc->SetNullPalette();
  dc->SetSolidLineStyle(0);
  const int transparency = LineOpacity();
  // A gradient comes before the line type and colours, which are then not used at all. Opacity
  // still applies, through the transparency passed with the palette.
  if (gradient_) {
    Ref<_ShadePalette2> palette = viewer->MakeShadePalette2(dc, gradient_->Shading(), 0, err);
    if (*err) return;
    return dc->SetPalette(palette.get(), transparency);
  }
  const int fore = dc->Color(colour, 0);
  // A pattern line needs a picture. With none, or when the viewer returns no hatch without an
  // error, control falls through to the solid foreground colour below.
  if (line_type == 1 && fill_blip) {
    Ref<_HatchPalette> hatch = viewer->MakeHatchPalette(dc, fill_blip, fore, dc->Color(back_colour, 0), err);
    if (*err) return;
    if (hatch) return dc->SetPalette(hatch.get(), transparency);
  }
  dc->SetSolidPalette(fore, transparency);
}

void _MS_LINE_STYLE::SetLineStyle(_DC* dc, _VIEWER* viewer, char withArrows, int* err) {
  *err = ERR_OK;
  _DC_LINE_STYLE* line = dc->DCLineStyle();
  if (!line) return;
  line->Close();
  // Thin lines are raised to one pixel, which also keeps the dash lengths below from becoming
  // zero.
  const int w = std::max(1, viewer->LineWidthtoViewerPixel(width));
  line->width = w;
  line->compound = compound;
  // Without arrows the six arrow fields are not written, so they stay as Close left them.
  if (withArrows) {
    line->start_arrow = start_arrow;
    line->start_arrow_width = start_arrow_width;
    line->start_arrow_length = start_arrow_length;
    line->end_arrow = end_arrow;
    line->end_arrow_width = end_arrow_width;
    line->end_arrow_length = end_arrow_length;
  }
  line->join = join;
  line->cap = end_cap;
  line->dash_kind = dashing;
  const DashPattern dash = DashOf(dashing);
  if (dash.count == 0) return;
  // This replaces the compound value written above, so it has to come after it.
  if ((dashing == 2 || dashing == 5) && join == 2) line->compound = 0;
  line->SetDashingSize(dash.count, err);
  // Dashes scale with the line: kind 1 at a width of 3 gives a dash of 12 and a gap of 9. The
  // product is taken in 64 bits and clamped, so a huge width cannot overflow.
  for (int i = 0; i < dash.count && !*err; ++i)
    line->AddDashing(ClampToInt(int64_t{dash.lengths[i]} * w), err);
}

void _MS_LINE_STYLE::AddImageLoaderTo(_DOC_READER* reader, int* err) {
  if (fill_blip != 0 && reader) reader->AddImageLoader(fill_blip, err);
}

void _MS_LINE_STYLE::UpdateMasterStyle(const _MS_LINE_STYLE* master) {
  if (!master) return;
  // The cast is there because LineField takes a mutable style; the master is only read.
  auto& m = const_cast<_MS_LINE_STYLE&>(*master);
  for (int i = 0; i < kLineFieldCount; ++i) {
    const uint32_t bit = kLineBits[i];
    if ((m.mask & bit) && !(mask & bit)) {
      *LineField(*this, i) = *LineField(m, i);
      // Marking the value as set keeps a master applied later from replacing it, so the nearest
      // master goes first. With only the width set here (0x100) and a master setting width and
      // colour (0x101), the own width stays, the colour is taken and the mask becomes 0x101.
      mask |= bit;
    }
  }
  if (master->gradient_ && !gradient_) Set_GradientFill(master->gradient_.get());
}

// Unlike UpdateMasterStyle, this overwrites values already set here and replaces the mask, so
// nothing of the old style survives. Clone uses it to fill a new style; the gradient object is
// shared, not duplicated.
void _MS_LINE_STYLE::MergeMasterStyle(const _MS_LINE_STYLE* master) {
  if (!master) return;
  auto& m = const_cast<_MS_LINE_STYLE&>(*master);
  for (int i = 0; i < kLineFieldCount; ++i) *LineField(*this, i) = *LineField(m, i);
  gradient_ = master->gradient_;
  mask = master->mask;
}

Ref<_MS_LINE_STYLE> _MS_LINE_STYLE::Clone(int* err) const {
  Ref<_MS_LINE_STYLE> copy = New(app(), nullptr, err);
  if (copy) copy->MergeMasterStyle(this);
  return copy;
}

void _MS_LINE_STYLE::Set_GradientFill(_SHADE_FILL_STYLE* shade) {
  gradient_ = Ref<_SHADE_FILL_STYLE>(shade);
  mask |= LINE_MASK_GRADIENT;
}

// An invisible line has width 0 whatever its field holds. A theme-based style answers through its
// own LineWidth, which comes back here with the theme line.
int _MS_LINE_STYLE::LineWidth(_LINE_STYLE* style, _VIEWER* viewer) {
  if (!style || style->IsNull(viewer)) return 0;
  if (style->Type() == LINE_STYLE_MS) return static_cast<_MS_LINE_STYLE*>(style)->width;
  if (style->Type() == LINE_STYLE_COLOR)
    return static_cast<_STYLE_COLOR_LineStyle*>(style)->LineWidth(viewer);
  return 0;
}

bool _MS_LINE_STYLE::IsChanged(_LINE_STYLE* style) {
  if (!style) return false;
  if (style->Type() == LINE_STYLE_MS) return static_cast<_MS_LINE_STYLE*>(style)->mask != 0;
  return true;
}

// ---- Theme lines ----------------------------------------------------------------------------

int _STYLE_COLOR_LineStyle::Compare(_HASH_ITEM* item) {
  auto* other = static_cast<_LINE_STYLE*>(item);
  if (other->Type() != LINE_STYLE_COLOR) return -1;
  auto* o = static_cast<_STYLE_COLOR_LineStyle*>(other);
  return o->style_colour == style_colour && o->theme_index == theme_index && o->bound_ == bound_ &&
                 !updated_ && !o->updated_
             ? 0
             : -1;
}

// The pointer is borrowed from the binding or the viewer. The viewer may be null only when a line
// is bound.
_LINE_STYLE* _STYLE_COLOR_LineStyle::ThemeLine(_VIEWER* viewer) const {
  return bound_ ? bound_.get() : viewer->Theme_LineStyle(theme_index);
}

// Only the theme line is asked. A merged style that turns out fully transparent is caught later,
// when its own SetLinePalette calls IsNull.
bool _STYLE_COLOR_LineStyle::IsNull(_VIEWER* viewer) {
  return _LINE_STYLE::IsNull(ThemeLine(viewer), viewer);
}

void _STYLE_COLOR_LineStyle::SetUpdatedStyle(_LINE_STYLE* style) {
  updated_ = style && style->Type() == LINE_STYLE_MS
                 ? Ref<_MS_LINE_STYLE>(static_cast<_MS_LINE_STYLE*>(style))
                 : Ref<_MS_LINE_STYLE>();
}

int _STYLE_COLOR_LineStyle::LineWidth(_VIEWER* viewer) {
  // The mask is tested because the width field holds a default of 9525 even when no reader set it.
  if (updated_ && (updated_->mask & LINE_MASK_WIDTH)) return updated_->width;
  return _MS_LINE_STYLE::LineWidth(ThemeLine(viewer), viewer);
}

// With no plain theme line the result is the updated style alone, which may be null. With no
// updates it is the theme line itself, not a copy, so callers must not write to it. Only when both
// exist is a new style built.
Ref<_MS_LINE_STYLE> _STYLE_COLOR_LineStyle::LineStyle(_VIEWER* viewer, int* err) {
  *err = ERR_OK;
  _LINE_STYLE* theme = ThemeLine(viewer);
  if (!theme || theme->Type() != LINE_STYLE_MS) return updated_;
  auto* base = static_cast<_MS_LINE_STYLE*>(theme);
  if (!updated_) return Ref<_MS_LINE_STYLE>(base);
  // Merging into a clone keeps the theme's values and mask bits out of updated_, which would
  // otherwise hold on to them for later calls.
  Ref<_MS_LINE_STYLE> merged = updated_->Clone(err);
  if (merged) merged->UpdateMasterStyle(base);
  return merged;
}

void _STYLE_COLOR_LineStyle::SetLinePalette(_DC* dc, _VIEWER* viewer, int* err) {
  *err = ERR_OK;
  _LINE_STYLE* theme = ThemeLine(viewer);
  if (!theme) return dc->SetNullPalette();
  // The style colour goes to the device first, so that it is in place when the merged style looks
  // up its colours through dc->Color.
  dc->Set_Style_Color(dc->Color(style_colour, 0));
  Ref<_MS_LINE_STYLE> merged = LineStyle(viewer, err);
  if (*err) return;
  if (merged) return merged->SetLinePalette(dc, viewer, err);
  // Reached when the theme line is not a plain style and there are no updates to draw instead.
  theme->SetLinePalette(dc, viewer, err);
}

void _STYLE_COLOR_LineStyle::SetLineStyle(_DC* dc, _VIEWER* viewer, char withArrows, int* err) {
  *err = ERR_OK;
  _LINE_STYLE* theme = ThemeLine(viewer);
  if (!theme) return dc->SetSolidLineStyle(1);
  Ref<_MS_LINE_STYLE> merged = LineStyle(viewer, err);
  if (*err) return;
  if (merged) return merged->SetLineStyle(dc, viewer, withArrows, err);
  theme->SetLineStyle(dc, viewer, withArrows, err);
}

}  // namespace zq
