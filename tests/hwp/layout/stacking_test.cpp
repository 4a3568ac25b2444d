// The drawing order of a page's objects, checked against the insertion rule done the slow way.
#include "hwp/layout/stacking.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zq {
namespace {

using Keys = std::vector<HwpStackKey>;

/// The rule as it reads: each object in turn goes immediately before the first object already
/// stacked of its layer whose z-order is greater, when its own is at least 1; else at the end.
std::vector<int32_t> InsertOneByOne(const Keys& keys) {
  std::vector<int32_t> stacked;
  for (int32_t i = 0; i < static_cast<int32_t>(keys.size()); ++i) {
    auto at = stacked.end();
    if (keys[i].z_order >= 1)
      for (auto it = stacked.begin(); it != stacked.end(); ++it)
        if (keys[*it].layer == keys[i].layer && keys[*it].z_order > keys[i].z_order) {
          at = it;
          break;
        }
    stacked.insert(at, i);
  }
  return stacked;
}

std::vector<int32_t> Stack(const Keys& keys) {
  int err = ERR_OK;
  Array<int32_t> order(nullptr);
  HwpStackOrder(nullptr, keys, &order, &err);
  EXPECT_EQ(err, ERR_OK);
  return {order.begin(), order.end()};
}

Keys Body(std::initializer_list<int32_t> z) {
  Keys keys;
  for (const int32_t v : z) keys.push_back({HwpLayer::kBody, v});
  return keys;
}

constexpr HwpLayer kBody = HwpLayer::kBody, kNote = HwpLayer::kNote, kHeader = HwpLayer::kHeader;

TEST(HwpStacking, FollowsTheInsertionRule) {
  struct Case {
    const char* name;
    Keys keys;
    std::vector<int32_t> stacked;  // worked by hand
  };
  const Case cases[] = {
      {"none", {}, {}},
      {"ties go after their equals", Body({2, 1, 2, 1}), {1, 3, 0, 2}},
      {"below 1 always at the end", Body({0, 3, -1, 2, 0, 1}), {0, 5, 3, 1, 2, 4}},
      {"before the earliest of the least greater", Body({1, 3, 3, 2}), {0, 3, 1, 2}},
      {"nested anchors", Body({5, 3, 4, 1, 2}), {3, 4, 1, 2, 0}},
      {"strictly decreasing", Body({4, 3, 2, 1}), {3, 2, 1, 0}},
      {"all equal", Body({2, 2, 2}), {0, 1, 2}},
      {"all zero", Body({0, 0, 0}), {0, 1, 2}},
      {"layers apart",
       {{kBody, 3}, {kNote, 2}, {kBody, 1}, {kNote, 1}, {kHeader, 5}, {kBody, 2}},
       {2, 5, 0, 3, 1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InsertOneByOne(c.keys), c.stacked);
    EXPECT_EQ(Stack(c.keys), c.stacked);
  }
}

TEST(HwpStacking, MatchesTheRuleOnRandomPages) {
  std::mt19937 random(38);
  const HwpLayer layers[] = {HwpLayer::kBody, HwpLayer::kHeader, HwpLayer::kFooter, HwpLayer::kNote,
                             HwpLayer::kMaster};
  for (int round = 0; round < 3000; ++round) {
    // Few layers and a narrow z range make ties and cross-layer neighbours common.
    const int count = static_cast<int>(random() % 40);
    const int layer_count = 1 + static_cast<int>(random() % 3);
    const int32_t z_span = 1 + static_cast<int32_t>(random() % 8);
    Keys keys;
    for (int i = 0; i < count; ++i)
      keys.push_back({layers[random() % layer_count], static_cast<int32_t>(random() % (z_span + 2)) - 1});
    SCOPED_TRACE(round);
    ASSERT_EQ(Stack(keys), InsertOneByOne(keys));
  }
}

// A page of many objects in falling z-order: each goes before the one placed just before it, a
// chain of anchors as long as the page, and the page ends up in rising order.
TEST(HwpStacking, LongChainsOfAnchors) {
  const int32_t count = 100000;
  Keys keys;
  for (int32_t i = 0; i < count; ++i) keys.push_back({HwpLayer::kBody, count - i});
  const std::vector<int32_t> stacked = Stack(keys);
  ASSERT_EQ(stacked.size(), size_t{count});
  for (int32_t i = 0; i < count; ++i) ASSERT_EQ(stacked[i], count - 1 - i);
}

}  // namespace
}  // namespace zq
