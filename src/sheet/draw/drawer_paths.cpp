// Rectangles, lines and triangles built on the node's own path.
#include "sheet/draw/drawer_common.h"

namespace zq {

using sheet_draw::Clamp;
using sheet_draw::kZoom;

// Starts from an empty path on each call, since the rectangles, lines and triangles here share the
// one path_; a path built earlier is gone afterwards.
void _XLS_DRAW_Hcy::RectPath(int x, int y, int w, int h, int* err) {
  path_->SetZeroLength();
  path_->MoveTo(x, y, err);
  path_->LineTo(x + w, y, err);
  path_->LineTo(x + w, y + h, err);
  path_->LineTo(x, y + h, err);
  path_->Close(err);
}

// Width or height of 0 or less draws nothing and leaves path_ and err as they were.
void _XLS_DRAW_Hcy::FillRect(_DC* dc, int x, int y, int w, int h, int* err) {
  if (w <= 0 || h <= 0) return;
  RectPath(x, y, w, h, err);
  if (!*err) dc->DrawFill(path_.get(), 0, 0, err, 0);
}

// Unlike FillRect it takes a zero width or height, which leaves a flat outline.
void _XLS_DRAW_Hcy::StrokeRect(_DC* dc, int x, int y, int w, int h, int* err) {
  RectPath(x, y, w, h, err);
  if (!*err) dc->DrawLine(path_.get(), 0, 0, err, 0);
}

void _XLS_DRAW_Hcy::StrokeLine(_DC* dc, int x0, int y0, int x1, int y1, int* err) {
  path_->SetZeroLength();
  path_->MoveTo(x0, y0, err);
  path_->LineTo(x1, y1, err);
  if (!*err) dc->DrawLine(path_.get(), 0, 0, err, 0);
}

// Close brings the outline back to the first corner before it is filled.
void _XLS_DRAW_Hcy::FillTriangle(_DC* dc, int x0, int y0, int x1, int y1, int x2, int y2, int* err) {
  path_->SetZeroLength();
  path_->MoveTo(x0, y0, err);
  path_->LineTo(x1, y1, err);
  path_->LineTo(x2, y2, err);
  path_->Close(err);
  if (!*err) dc->DrawFill(path_.get(), 0, 0, err, 0);
}

}  // namespace zq
