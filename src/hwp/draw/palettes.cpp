/*
 * Turns HWP fill and line records into device state: a palette for the inside of a shape and a
 * line style with a colour for its outline. Callers set the state here and then draw the path
 * themselves. Pictures held as recorded metafiles are the exception: HwpDrawMetafileFill plays
 * them straight into the path, so it is tried first and HwpSetFillPalette follows when it returns
 * false. Images are looked up through the viewer by picture id.
 */
#include "hwp/draw/palettes.h"

#include <array>

#include "base/numbers/saturate.h"
#include "framework/images/image_draw.h"
#include "framework/viewer/viewer.h"
#include "graphics/device/dc.h"
#include "graphics/device/line_style.h"
#include "graphics/geometry/path.h"
#include "graphics/image/image.h"
#include "graphics/image/image_registry.h"
#include "hwp/draw/shade_palette.h"

namespace zq {
namespace {

// A `cap` of 0 selects round ends and any other value square ones. A pattern that fills all six
// entries has no closing 0, so a reader must also stop at six.
struct DashKind {
  int code;                 // the drawer's dash kind
  std::array<int, 6> dash;  // multiples of the width; 0 ends the pattern
  int cap;
};

// Line kinds 2-7: dashed and dotted patterns.
constexpr DashKind kDashes[] = {
    {1, {4, 2}, 1}, {2, {1, 2}, 1}, {3, {4, 4, 1, 2}, 1}, {4, {4, 4, 1, 2, 1, 2}, 1},
    {1, {7, 4}, 1}, {2, {1, 2}, 0},
};

// The compound kind of line kinds 8-13.
constexpr int kCompounds[] = {LINE_DOUBLE, LINE_THIN_THICK, LINE_THICK_THIN,
                              LINE_TRIPLE, LINE_TRIPLE,     LINE_TRIPLE};

// 4 x 4 hatches of brush patterns 0-5: horizontal, vertical, back diagonal, diagonal, cross,
// diagonal cross.
constexpr uint8_t kHatches[6][16] = {
    {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0},
    {1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1},
};

int CapOf(int file_cap) { return file_cap == 1 ? CAP_FLAT : file_cap == 2 ? CAP_SQUARE : CAP_ROUND; }

// `use` holds the image while the palette is set. When no image is found, an empty picture palette
// is set and a positive id is noted on the device as not yet drawn.
void SetPicture(_DC* dc, _VIEWER* viewer, const HwpFill& fill, int transparency, int* err) {
  ImageUse use = viewer ? viewer->FindImage(fill.picture_id) : ImageUse();
  if (use.get()) return dc->SetPicturePalette(viewer, use.get(), transparency, 0, 0, 0, 0);
  dc->EmptyBlipPalette();
  if (fill.picture_id > 0) dc->AddImageUndrawID(fill.picture_id, err);
}

void SetShade(_DC* dc, const HwpFill& fill, int transparency, int* err) {
  bool same = true;
  // At most the first ten colours are compared. A gradient of one colour, or of equal colours,
  // becomes a solid fill and needs no shade palette.
  for (int i = 1; i < fill.colour_count && i < 10; ++i) same &= fill.colours[i] == fill.colours[0];
  if (same) return dc->SetSolidPalette(fill.colour_count > 0 ? fill.colours[0] : 0xFFFFFF, transparency);
  Ref<_HWP_SHADE_Palette> palette = _HWP_SHADE_Palette::New(dc->app(), dc->DeviceColor(), err);
  if (*err) return;
  palette->CreateShade(fill, err);
  if (*err) return;
  dc->SetPalette(palette.get(), transparency);
}

void SetBrush(_DC* dc, const HwpFill& fill, int transparency) {
  // Any pattern outside 0 to 5 means no hatch, and the background colour alone fills the shape.
  if (fill.pattern >= 0 && fill.pattern < 6)
    return dc->SetHatchPalette(kHatches[fill.pattern], 4, 4, static_cast<int>(fill.pattern_colour),
                               static_cast<int>(fill.background), transparency);
  dc->SetSolidPalette(static_cast<int>(fill.background), transparency);
}

// The recorded metafile of a picture id, which the viewer's registry keeps alive.
_EMF_DRAW* FindMetafile(_VIEWER* viewer, int32_t id) {
  if (!viewer || id <= 0 || !viewer->Images()) return nullptr;
  return static_cast<_EMF_DRAW*>(viewer->Images()->FindRecording(id));
}

}  // namespace

// Returns false only when there is nothing to play, which leaves the fill to the caller. Once a
// recording is found the result is true even on failure, so callers must check `err` as well.
bool HwpDrawMetafileFill(_DC* dc, _VIEWER* viewer, const HwpFill& fill, _PATH* path, int x, int y,
                         int transparency, int* err) {
  *err = ERR_OK;
  if (!fill.HasPicture() || !path || path->Length() == 0) return false;
  _EMF_DRAW* drawing = FindMetafile(viewer, fill.picture_id);
  if (!drawing) return false;
  int left = 0, top = 0, right = 0, bottom = 0;
  path->QueryBoundrect(left, top, right, bottom);
  Owned<_EMF_DRAW_Hcy> node = _EMF_DRAW_Hcy::New(dc->app(), viewer, drawing, transparency, err);
  if (*err) return true;
  // The picture is stretched over the path's bounds, moved by x and y: bounds from 10 to 60 with x
  // 100 give a left of 110 and a width of 50. Sums are made in 64 bits and clamped, so extreme
  // coordinates can't overflow.
  node->SetBox(ClampToInt(int64_t{x} + left), ClampToInt(int64_t{y} + top), ClampToInt(int64_t{right} - left),
               ClampToInt(int64_t{bottom} - top));
  // Confines the picture to the path's outline, since the box covers only its bounds. If this
  // fails, `node` still owns the player and frees it.
  const int clip = dc->InsertClipPath(x, y, path, 0, err);
  if (*err) return true;
  // The player draws one item per call and frees itself after the last (or on a failure).
  int counter = 0;
  // Ownership leaves `node` here. Each call returns the item to run next, and null ends the loop,
  // so the whole picture is played before returning.
  for (_DRAW_Hcy* at = node.release(); at;) {
    at = at->DoDraw(dc, &counter, err);
    // ERR_CONTINUE only says that more is left to draw; it is cleared so that it doesn't count as
    // a failure.
    if (*err == ERR_CONTINUE) *err = ERR_OK;
    if (*err) {
      _DRAW_Hcy::DeleteHcy(at);
      break;
    }
  }
  // Reached after a failed item too, so the clip never stays on the device for later drawing.
  dc->ReleaseClip(clip);
  return true;
}

void HwpSetLinePalette(_DC* dc, int kind, int width, uint32_t colour, int transparency, int* err) {
  *err = ERR_OK;
  _DC_LINE_STYLE* style = dc->DCLineStyle();
  if (kind == 0) return dc->SetNullPalette();
  if (style) {
    const int w = width > 0 ? width : 1;
    style->Close();
    style->width = w;
    style->cap = CAP_SQUARE;
    // The style is shared between lines, so a compound kind left by an earlier one must be reset.
    style->compound = LINE_SINGLE;
    if (kind >= 2 && kind <= 7) {
      const DashKind& d = kDashes[kind - 2];
      int n = 0;
      while (n < 6 && d.dash[n]) ++n;
      style->SetDashingSize(n, err);
      // Kind 3 at width 3 turns {1, 2} into a dash of 3 and a gap of 6.
      for (int i = 0; i < n && !*err; ++i) style->AddDashing(d.dash[i] * w, err);
      if (*err) return;
      style->dash_kind = d.code;
      style->cap = d.cap == 0 ? CAP_ROUND : CAP_SQUARE;
    } else if (kind >= 8 && kind <= 13) {
      style->compound = kCompounds[kind - 8];
    }
  }
  dc->SetSolidPalette(static_cast<int>(colour & 0xFFFFFF), transparency);
}

bool HwpSetShapeLinePalette(_DC* dc, const HwpLineStyle& line, int transparency, int* err) {
  // Widths are divided by 12 with the remainder dropped: 120 becomes 10, while anything under 12
  // becomes 0 and is then raised to 1.
  HwpSetLinePalette(dc, line.Kind(), line.width / 12, line.colour, transparency, err);
  if (*err || line.Kind() == 0) return false;
  if (_DC_LINE_STYLE* style = dc->DCLineStyle()) {
    // Replaces the cap chosen from the line kind, so this must come after HwpSetLinePalette.
    style->cap = CapOf(line.EndCap());
    style->start_arrow = HwpLineStyle::ArrowType(line.StartArrow(), line.StartArrowFilled());
    style->start_arrow_width = HwpLineStyle::ArrowWidth(line.StartArrowSize());
    style->start_arrow_length = HwpLineStyle::ArrowLength(line.StartArrowSize());
    style->end_arrow = HwpLineStyle::ArrowType(line.EndArrow(), line.EndArrowFilled());
    style->end_arrow_width = HwpLineStyle::ArrowWidth(line.EndArrowSize());
    style->end_arrow_length = HwpLineStyle::ArrowLength(line.EndArrowSize());
  }
  return true;
}

// A picture wins over a gradient, and a gradient over a brush. True means the caller should draw
// the path; a picture that isn't available yet also gives true, with the empty palette set.
bool HwpSetFillPalette(_DC* dc, _VIEWER* viewer, const HwpFill& fill, int transparency, int* err) {
  *err = ERR_OK;
  if (fill.HasPicture()) {
    SetPicture(dc, viewer, fill, transparency, err);
    return !*err;
  }
  if (fill.HasShade() && fill.colour_count > 0) {
    SetShade(dc, fill, transparency, err);
    // Only ERR_FAILED goes on to the brush; any other error is returned to the caller.
    if (*err != ERR_FAILED) return !*err;
    *err = ERR_OK;  // an unusable gradient falls back to the brush
  }
  if (fill.HasBrush()) {
    SetBrush(dc, fill, transparency);
    return true;
  }
  dc->SetNullPalette();
  return false;
}

}  // namespace zq
