// Drawing a page of a Word-family viewer to its end on a device, as the host's drawing thread
// would: the job's steps run until its tree of nodes is done.
#pragma once

#include "base/status.h"
#include "graphics/device/dc.h"
#include "word/draw/drawers.h"

namespace zq::testing_support {

/// Draws page `page` (1-based) of `viewer` at 100% from the origin; answers the job's status.
inline int DrawWordPage(_DC* dc, _VIEWER* viewer, int page) {
  int err = ERR_OK;
  Ref<_W_DRAW_PROGRESS> job = _W_DRAW_PROGRESS::New(nullptr, dc, viewer, &err);
  if (err) return err;
  job->page = page;
  job->zoom = 100;
  job->x_origin = job->y_origin = 0;
  job->DoStart(&err);
  for (int guard = 0; guard < 100000 && !err && job->CurrentNode(); ++guard) {
    job->DoProgress(&err);
    if (err == ERR_CONTINUE) err = ERR_OK;
  }
  job->DoEnd();
  return err;
}

}  // namespace zq::testing_support
