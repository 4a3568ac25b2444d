/*
 * Runs one search step, then one drawing step, and merges both results into one status.
 */
#include "framework/viewer/loading_turn.h"

namespace zq {

void FindThenDraw(_VIEWER* viewer, int* err) {
  int find = ERR_OK;
  viewer->FindProgress(&find);
  const int flags = find & ERR_FLAG_MASK;
  if (find & ~ERR_FLAG_MASK) return Fail(err, find);
  viewer->DrawProgress(err);
  *err |= flags;
}

}  // namespace zq
