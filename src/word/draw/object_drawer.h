// Drawing of the objects that Word layout places: pictures and shapes, inline in a line or
// floating on the page. Pictures still being decoded are recorded on the device as undrawn, so
// that the page is drawn again once they are ready.
#pragma once

#include "framework/jobs/draw_progress.h"
#include "word/model/positioned.h"

namespace zq {

class _VIEWER;
class _DRAW_ITEM;
class _MS_GEOTEXT_STYLE;

/// WordArt text as Word draws it: whole glyphs in one line along the first edge of the shape's
/// path, turned with that edge, as large as the edge and the shape's depth allow and centred in
/// the shape. `outline` draws outline glyphs (the line pass); the palette is set.
void WDrawGeoText(_VIEWER* viewer, _DC* dc, _DRAW_ITEM* item, _MS_GEOTEXT_STYLE* style, int x, int y,
                  _PATH* path, char outline, int* err);

/// The drawing node of `object` with its box at (x, y) (device document units); null without a
/// status when nothing is to be drawn now (a table, a frame, a picture not decoded yet).
Owned<_DRAW_Hcy> WObjectDrawNode(void* app, _VIEWER* viewer, _DC* dc, _W_SPEC_DRAW_ITEM* object, int x, int y,
                                 int* err);

/// Runs `node` and what it hands on until it ends (objects drawn inside one line).
void WRunDrawNode(Owned<_DRAW_Hcy> node, _DC* dc, int* counter, int* err);

}  // namespace zq
