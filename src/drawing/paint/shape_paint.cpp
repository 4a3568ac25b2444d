/*
 * Paints one shape onto a device context in separate passes: fill, line, text box, and text shaped
 * by a path. Each pass clears *err first and gives up when the shape has nothing for it. The fill
 * and line passes load a palette into the device before drawing, since the draw calls take no
 * colour. Paths are looked up by mode, so facets, outline and arrow line are separate paths of one
 * shape. A picture fill gets only its base fill here, and ShapeIsEMF reports that same case.
 */
#include "drawing/paint/draw_steps.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/line_style.h"
#include "drawing/style/text_style.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/device/dc.h"

namespace zq {
namespace {

// Facet paths and the gray level each is filled with, in drawing order.
struct Facet {
  int mode;
  int level;
};
constexpr Facet kFacets[] = {{PATH_MODE_DARK_GRAY, 192}, {PATH_MODE_GRAY, 223}, {PATH_MODE_LIGHT_GRAY, 290}};

void FillFacets(_DRAW_ITEM* item, _FILL_STYLE* fill, _DC* dc, _MS_VIEWER* viewer, int x, int y, int* err) {
  // Modes the shape has no path for are skipped, so a shape without facets draws nothing here. The
  // palette is set again for each facet because the level changes, and the first error ends the
  // loop.
  for (const Facet& facet : kFacets) {
    _PATH* path = item->PathOf(facet.mode);
    if (!path) continue;
    fill->SetGrayPalette(dc, viewer, facet.level);
    dc->DrawFill(path, x, y, err, 1);
    if (*err) return;
  }
}

}  // namespace

bool DrawShapeFill(_DRAW_ITEM* item, _DC* dc, _MS_VIEWER* viewer, int x, int y, int* err) {
  *err = ERR_OK;
  _FILL_STYLE* fill = item->FillStyle();
  _PATH* path = item->FillPath();
  if (!fill || item->IsConnector() || fill->IsNull(viewer) || !path) return false;
  if (fill->IsEMF(viewer)) {
    // The picture is played by the next stage; what lies under it is the base fill.
    _FILL_STYLE* base =
        fill->Type() == FILL_STYLE_BLIP ? static_cast<_MS_BLIP_FILL_STYLE*>(fill)->BaseFill() : nullptr;
    if (base && !base->IsNull(viewer)) {
      base->SetFillPalette(dc, viewer, item->ShapeType(), err, item->GivenPicture().get());
      if (!*err) dc->DrawFill(path, x, y, err, 1);
    }
    // True even when the base fill was missing or failed; a failure shows only in *err.
    return true;
  }
  // facets_below puts the facets either under the body or over it. An error in the facets below
  // stops the body fill.
  if (item->facets_below) {
    FillFacets(item, fill, dc, viewer, x, y, err);
    if (*err) return false;
  }
  fill->SetFillPalette(dc, viewer, item->ShapeType(), err, item->GivenPicture().get());
  if (!*err) dc->DrawFill(path, x, y, err, 1);
  if (*err) return false;
  if (!item->facets_below) FillFacets(item, fill, dc, viewer, x, y, err);
  return !*err;
}

bool DrawShapeLine(_DRAW_ITEM* item, _DC* dc, _MS_VIEWER* viewer, int x, int y, int* err) {
  *err = ERR_OK;
  _LINE_STYLE* line = item->LineStyle();
  _PATH* outline = item->PathOf(PATH_MODE_OUTLINE);
  _PATH* arrows = item->PathOf(PATH_MODE_ARROW_LINE);
  if (!line || line->IsNull(viewer) || (!outline && !arrows)) return false;
  const int half = viewer->LineWidthtoViewerPixel(_MS_LINE_STYLE::LineWidth(line, viewer)) / 2;
  // Sums are made in 64 bits and clamped afterwards, so a position near the int limit cannot wrap.
  // The hint is three corners (top-left, top-right, bottom-left) of the box grown by half the
  // line: 6 pixels wide at bx 100 gives left 97.
  const int64_t bx = int64_t{x} + item->x, by = int64_t{y} + item->y;
  const int left = ClampToInt(bx - half), top = ClampToInt(by - half);
  dc->SetDrawXYHint(left, top, ClampToInt(bx + item->width + half), top, left,
                    ClampToInt(by + item->height + half));
  line->SetLinePalette(dc, viewer, err);
  if (*err) return false;
  if (outline) {
    line->SetLineStyle(dc, viewer, 0, err);
    if (!*err) dc->DrawLine(outline, x, y, err, 1);
    if (*err) return false;
  }
  // The style is set again because the arrow path takes 1 where the outline takes 0.
  if (arrows) {
    line->SetLineStyle(dc, viewer, 1, err);
    if (!*err) dc->DrawLine(arrows, x, y, err, 1);
  }
  return !*err;
}

bool DrawShapeText(_DRAW_ITEM* item, _DRAW_Hcy* step, _DC* dc, _MS_VIEWER* viewer, int x, int y, int* err) {
  *err = ERR_OK;
  _TEXT_STYLE* text = item->TextStyle();
  if (!text) return false;
  const int bx = ClampToInt(int64_t{x} + item->x), by = ClampToInt(int64_t{y} + item->y);
  if (item->Rotate() != 0 && viewer->isRotateTxbx()) {
    text->DrawText(step, dc, viewer, item, bx, by, item->width, item->height, err);
  } else {
    // With a width of 200, a text_left of a quarter of c_TextRectScale gives 50.
    auto part = [](int size, int fraction) { return ClampToInt(int64_t{size} * fraction / c_TextRectScale); };
    text->DrawText(step, dc, viewer, item, ClampToInt(int64_t{bx} + part(item->width, item->text_left)),
                   ClampToInt(int64_t{by} + part(item->height, item->text_top)),
                   part(item->width, item->text_width), part(item->height, item->text_height), err);
  }
  return true;
}

bool DrawShapeGeoText(_DRAW_ITEM* item, _DC* dc, _MS_VIEWER* viewer, int x, int y, int* err) {
  *err = ERR_OK;
  _TEXT_STYLE* text = item->TextStyle();
  if (!text || text->Type() != TEXT_STYLE_GEO || text->IsEmpty()) return false;
  auto* style = static_cast<_MS_GEOTEXT_STYLE*>(text);
  // The path is resolved into a local: drawing never writes the shape.
  Ref<_PATH> own;
  _PATH* path = item->FillPath();
  if (!path) {
    int mode = 0;
    own = item->BuildDefaultPath(&mode, err);
    if (*err) return false;
    path = own.get();
  }
  _LINE_STYLE* line = item->LineStyle();
  // The line goes down first and the fill over it. Both use the same path; the 1 or 0 passed to
  // DrawGeoText tells the passes apart.
  if (line && !line->IsNull(viewer)) {
    line->SetLinePalette(dc, viewer, err);
    if (!*err) viewer->DrawGeoText(dc, item, style, x, y, path, 1, err);
    if (*err) return false;
  }
  _FILL_STYLE* fill = item->FillStyle();
  if (fill && !fill->IsNull(viewer)) {
    fill->SetFillPalette(dc, viewer, item->ShapeType(), err, item->GivenPicture().get());
    if (!*err) viewer->DrawGeoText(dc, item, style, x, y, path, 0, err);
  }
  return !*err;
}

// These tests match the ones DrawShapeFill makes before its picture branch, so the two must change
// together.
bool ShapeIsEMF(_DRAW_ITEM* item, _MS_VIEWER* viewer) {
  _FILL_STYLE* fill = item->FillStyle();
  return fill && !fill->IsNull(viewer) && !item->IsConnector() && item->FillPath() && fill->IsEMF(viewer);
}

}  // namespace zq
