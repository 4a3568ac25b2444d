#include "hwp/layout/stacking.h"

#include <algorithm>

namespace zq {

namespace {

constexpr int32_t kNone = -1;
// Ranks a tree of marks can cover: its nodes are counted in int32_t.
constexpr int64_t kMostRanks = int64_t{1} << 29;

/// A set of ranks that only grows, answering "the first rank in the set at or after r" in log time:
/// a binary tree over the ranks whose node is marked when any rank below it is.
class RankSet {
 public:
  explicit RankSet(void* app) : marks_(app) {}

  void Reset(int32_t ranks, int* err) {
    if (ranks > kMostRanks) return Fail(err, ERR_NO_MEMORY);
    leaves_ = 1;
    while (leaves_ < ranks) leaves_ *= 2;
    marks_.Resize(2 * leaves_, err);
  }

  void Mark(int32_t rank) {
    for (int32_t node = rank + leaves_; node >= 1 && !marks_[node]; node >>= 1) marks_[node] = 1;
  }

  /// The first marked rank at or after `rank`, or kNone.
  int32_t FirstFrom(int32_t rank) const {
    if (rank >= leaves_) return kNone;
    int32_t node = rank + leaves_;
    // Up to the lowest left child whose right neighbour holds a mark, then down its leftmost marks.
    if (!marks_[node]) {
      while (node > 1 && ((node & 1) || !marks_[node + 1])) node >>= 1;
      if (node == 1) return kNone;
      ++node;
    }
    while (node < leaves_) node = marks_[2 * node] ? 2 * node : 2 * node + 1;
    return node - leaves_;
  }

 private:
  Array<uint8_t> marks_;
  int32_t leaves_ = 1;
};

bool Before(const HwpStackKey& a, const HwpStackKey& b) {
  return a.layer != b.layer ? a.layer < b.layer : a.z_order < b.z_order;
}

bool Same(const HwpStackKey& a, const HwpStackKey& b) { return a.layer == b.layer && a.z_order == b.z_order; }

/// An object in the forest of anchors: the objects that went immediately before it, in
/// placement order, are its children.
struct StackNode {
  int32_t parent = kNone, first = kNone, last = kNone, next = kNone;
  int32_t rank = kNone;  // of its (layer, z-order) among the objects that take part in stacking
};

/// The distinct (layer, z-order) keys of the objects with a z-order of at least 1, in ascending
/// order, with each such object's rank among them, and for each rank the end of its layer's ranks.
void RankKeys(void* app, std::span<const HwpStackKey> keys, Array<StackNode>* nodes,
              Array<int32_t>* layer_end, int* err) {
  Array<int32_t> sorted(app);
  sorted.Reserve(static_cast<int>(keys.size()), err);
  for (int32_t i = 0; i < static_cast<int32_t>(keys.size()) && !*err; ++i)
    if (keys[i].z_order >= 1) sorted.Add(i, err);
  if (*err) return;
  std::sort(sorted.begin(), sorted.end(), [&](int32_t a, int32_t b) { return Before(keys[a], keys[b]); });
  int32_t ranks = 0;
  for (int i = 0; i < sorted.Size(); ++i) {
    if (i > 0 && !Same(keys[sorted[i - 1]], keys[sorted[i]])) ++ranks;
    (*nodes)[sorted[i]].rank = ranks;
  }
  if (!sorted.Empty()) ++ranks;
  layer_end->Resize(ranks, err);
  if (*err) return;
  // Walking back from the highest key, a layer's end is where the next layer's first key stands.
  int32_t end = ranks;
  for (int i = sorted.Size() - 1; i >= 0; --i) {
    const int32_t rank = (*nodes)[sorted[i]].rank;
    if (i + 1 < sorted.Size() && keys[sorted[i + 1]].layer != keys[sorted[i]].layer) end = rank + 1;
    (*layer_end)[rank] = end;
  }
}

/// Each object's anchor is the earliest placed one, among those of its layer already stacked, with
/// the least z-order above its own: the objects of a layer with a z-order of 1 or more stay in
/// non-decreasing z-order, ties in placement order, so that is the first greater one in the stack.
void FindAnchors(void* app, Array<StackNode>* nodes, const Array<int32_t>& layer_end, Array<int32_t>* roots,
                 int* err) {
  Array<int32_t> owner(app);  // the earliest placed object of each rank
  owner.Resize(layer_end.Size(), err);
  RankSet stacked(app);
  stacked.Reset(layer_end.Size(), err);
  if (*err) return;
  std::fill(owner.begin(), owner.end(), kNone);
  for (int32_t i = 0; i < nodes->Size() && !*err; ++i) {
    StackNode& node = (*nodes)[i];
    int32_t anchor = kNone;
    if (node.rank != kNone) {
      const int32_t above = stacked.FirstFrom(node.rank + 1);
      if (above != kNone && above < layer_end[node.rank]) anchor = owner[above];
      if (owner[node.rank] == kNone) {
        owner[node.rank] = i;
        stacked.Mark(node.rank);
      }
    }
    if (anchor == kNone) {
      roots->Add(i, err);
      continue;
    }
    StackNode& parent = (*nodes)[anchor];
    node.parent = anchor;
    if (parent.last == kNone)
      parent.first = i;
    else
      (*nodes)[parent.last].next = i;
    parent.last = i;
  }
}

/// Writes the tree under `root`, each object after the objects anchored to it; a loop, not
/// recursion, as a chain of anchors can be as long as the page has objects.
void WalkTree(const Array<StackNode>& nodes, int32_t root, Array<int32_t>* order, int* err) {
  int32_t at = root;
  for (;;) {
    while (nodes[at].first != kNone) at = nodes[at].first;
    order->Add(at, err);
    while (at != root && nodes[at].next == kNone) {
      at = nodes[at].parent;
      order->Add(at, err);
    }
    if (at == root || *err) return;
    at = nodes[at].next;
  }
}

}  // namespace

void HwpStackOrder(void* app, std::span<const HwpStackKey> keys, Array<int32_t>* order, int* err) {
  order->Clear();
  if (*err) return;
  if (keys.size() > static_cast<size_t>(INT32_MAX)) return Fail(err, ERR_NO_MEMORY);
  Array<StackNode> nodes(app);
  nodes.Resize(static_cast<int>(keys.size()), err);
  Array<int32_t> layer_end(app), roots(app);
  if (!*err) RankKeys(app, keys, &nodes, &layer_end, err);
  if (!*err) FindAnchors(app, &nodes, layer_end, &roots, err);
  if (!*err) order->Reserve(nodes.Size(), err);
  for (const int32_t root : roots) {
    if (*err) return;
    WalkTree(nodes, root, order, err);
  }
}

}  // namespace zq
