// Drawing a page of an HWP viewer into a white picture, as the host's drawing thread would.
#pragma once

#include <algorithm>

#include "framework/viewer/viewer.h"
#include "graphics/device/image_dc.h"

namespace zq::testing {

/// Page `page` of `viewer` drawn at 100 % and 72 dpi from the origin into a `width` x `height`
/// RGB picture; `status` takes the job's status. `rotated` draws the page turned, as for a
/// landscape page shown upright.
inline Ref<_IMAGE_DC> DrawHwpPage(_VIEWER* viewer, int page, int width, int height, int* status,
                                  bool rotated = false) {
  int err = ERR_OK;
  Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC(nullptr, width, height, COLOR_RGB24, &err);
  dc->SetDevideDPI(72, &err);
  dc->Start();
  dc->ResetClip(0);
  for (int y = 0; y < height; ++y) std::fill_n(dc->Bits() + y * dc->WidthBytes(), width * 3, 0xFF);
  Ref<_DRAW_PROGRESS> job = viewer->Create_DrawProgress(&err);
  job->SetDC(dc.get());
  job->page = page;
  job->zoom = 100;
  job->x_origin = 0;
  job->y_origin = 0;
  job->rotated = rotated;
  job->Start();
  for (int i = 0; i < 100 && job->IsDoing(); ++i) job->Progress(&err);
  *status = err;
  return dc;
}

}  // namespace zq::testing
