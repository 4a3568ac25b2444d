// The one walk along a slide's chain of masters (slide, its layout, the layout's master...).
// Files can make a master name itself or close a ring of masters, so the walk stops at the first
// master it has already met.
#pragma once

namespace zq {

/// A master chain can be no longer than the masters of a document; the walk also stops here, far
/// beyond any real deck (two or three levels), so that a ring is cut even without a repeat test.
constexpr int kMaxMasterChain = 64;

/// Walks from the master with id `first_id`: `find(id)` answers the master with that id or
/// null, `next_id(master)` the id of the master it follows, and `visit(master)` returns true to
/// stop. Returns the master that stopped the walk, or null; `last` (when given) receives the
/// last master met.
template <class Master, class Find, class Next, class Visit>
Master* WalkMasterChain(int first_id, Find find, Next next_id, Visit visit, Master** last = nullptr) {
  Master* met[kMaxMasterChain];
  int count = 0;
  if (last) *last = nullptr;
  for (Master* master = find(first_id); master && count < kMaxMasterChain; master = find(next_id(master))) {
    for (int i = 0; i < count; ++i) {
      if (met[i] == master) return nullptr;
    }
    met[count++] = master;
    if (last) *last = master;
    if (visit(master)) return master;
  }
  return nullptr;
}

}  // namespace zq
