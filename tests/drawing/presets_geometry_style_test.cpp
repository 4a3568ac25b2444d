// The geometry record: interning by content, and custom outlines built from OfficeArt vertex and
// segment arrays, whose damage drops the outline and never fails the reader.
#include "drawing/style/geometry_style.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/platform/memory.h"

namespace zq {
namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, int v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, int v) {
  Put16(b, v);
  Put16(b, v >> 16);
}

/// An OfficeArt array: count, allocated count, element size, then the elements.
Bytes Vertices(std::initializer_list<std::pair<int, int>> points, int element = 4, int count = -1) {
  Bytes b;
  Put16(b, count >= 0 ? count : static_cast<int>(points.size()));
  Put16(b, static_cast<int>(points.size()));
  Put16(b, element);
  for (auto [x, y] : points) {
    if (element == 8) {
      Put32(b, x), Put32(b, y);
    } else {
      Put16(b, x), Put16(b, y);
    }
  }
  return b;
}

Bytes Segments(std::initializer_list<int> entries) {
  Bytes b;
  Put16(b, static_cast<int>(entries.size()));
  Put16(b, static_cast<int>(entries.size()));
  Put16(b, 2);
  for (int e : entries) Put16(b, e);
  return b;
}

struct Point {
  int x, y;
  uint8_t flag;
};

std::vector<Point> Points(const _PATH* path) {
  std::vector<Point> out;
  for (int i = 0; i < path->Length(); ++i) out.push_back({path->XAt(i), path->YAt(i), path->FlagAt(i)});
  return out;
}

Ref<_GEOMETRY_STYLE> Built(const Bytes& vertices, const Bytes& segments, int* err) {
  Ref<_GEOMETRY_STYLE> geo = _GEOMETRY_STYLE::New(nullptr, err);
  geo->NewClientPath(vertices, segments, err);
  return geo;
}

constexpr int kMove = 0x4000, kClose = 0x6001, kEnd = 0x8000;
int Line(int n) { return n; }
int Curve(int n) { return 0x2000 | n; }

TEST(GeometryStyleTest, FreshRecordsInternByContent) {
  int err = 0;
  Ref<_GEOMETRY_STYLE> a = _GEOMETRY_STYLE::New(nullptr, &err), b = _GEOMETRY_STYLE::New(nullptr, &err);
  EXPECT_FALSE(a->IsUseAdj());
  EXPECT_EQ(a->Compare(b.get()), 0);
  EXPECT_EQ(a->HashKey(), 0x0101);  // the sum of two unset values wraps
  EXPECT_EQ(a->Right(), c_GeoSize);
  EXPECT_EQ(a->Flag(1), 1);
  b->SetFlag(3, 0);  // property 0x17c
  EXPECT_NE(a->Compare(b.get()), 0);
  b->SetFlag(3, 1);
  b->SetAdjust(10, 5);
  EXPECT_TRUE(b->IsUseAdj());
  EXPECT_NE(a->Compare(b.get()), 0);
  b->SetAdjust(10, c_AdjNotSet);
  // Every custom outline is a record of its own, even when the paths are alike.
  a->NewClientPath(Vertices({{0, 0}, {5, 5}}), {}, &err);
  b->NewClientPath(Vertices({{0, 0}, {5, 5}}), {}, &err);
  ASSERT_TRUE(a->ClientPath() && b->ClientPath());
  EXPECT_NE(a->Compare(b.get()), 0);
}

TEST(GeometryStyleTest, OutlinesFromVertexAndSegmentArrays) {
  int err = 0;
  // No segment array: an open polyline through every vertex.
  Ref<_GEOMETRY_STYLE> geo = Built(Vertices({{0, 0}, {100, 0}, {100, 50}}), {}, &err);
  ASSERT_EQ(err, 0);
  ASSERT_TRUE(geo->ClientPath());
  std::vector<Point> p = Points(geo->ClientPath());
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[2].x, 100);
  EXPECT_EQ(p[2].y, 50);
  EXPECT_FALSE(p[2].flag & PATH_CLOSED);

  // Move, a line, a curve, close.
  geo = Built(Vertices({{0, 0}, {10, 0}, {20, 5}, {20, 15}, {10, 20}}),
              Segments({kMove, Line(1), Curve(1), kClose, kEnd}), &err);
  ASSERT_TRUE(geo->ClientPath());
  EXPECT_TRUE(geo->ClientPathClosed());
  p = Points(geo->ClientPath());
  EXPECT_EQ(PathKind(p[2].flag), PATH_KIND_CURVE);
  EXPECT_TRUE(p.back().flag & PATH_CLOSED);

  // 32-bit vertices; element size 0xFFF0 is 16-bit, and 6 is read as 4.
  geo = Built(Vertices({{70000, -70000}, {1, 2}}, 8), {}, &err);
  ASSERT_TRUE(geo->ClientPath());
  EXPECT_EQ(Points(geo->ClientPath())[0].x, 70000);
  for (int element : {0xFFF0, 6}) {
    Bytes v = Vertices({{-3, 7}, {1, 2}});
    v[4] = static_cast<uint8_t>(element), v[5] = static_cast<uint8_t>(element >> 8);
    geo = Built(v, {}, &err);
    ASSERT_TRUE(geo->ClientPath()) << element;
    EXPECT_EQ(Points(geo->ClientPath())[0].x, -3);
  }

  // The element count is unsigned: an outline of more than 32767 points is read whole, where a
  // signed count would make it negative and leave an empty outline.
  Bytes many;
  Put16(many, 40000), Put16(many, 40000), Put16(many, 4);
  for (int i = 0; i < 40000; ++i) Put16(many, i % 1000), Put16(many, i / 1000);
  geo = Built(many, {}, &err);
  ASSERT_TRUE(geo->ClientPath());
  EXPECT_EQ(geo->ClientPath()->Length(), 40000);

  // Segments that make no point, and no vertices at all, still give the shape its (empty) outline.
  for (const auto& [vertices, segments] :
       {std::pair{Vertices({{0, 0}, {1, 1}}), Segments({kEnd, kEnd, kEnd})},
        std::pair{Vertices({{5, 5}}, 4, 0), Bytes{}}}) {
    geo = Built(vertices, segments, &err);
    EXPECT_EQ(err, 0);
    ASSERT_TRUE(geo->ClientPath());
    EXPECT_EQ(geo->ClientPath()->Length(), 0);
  }

  // An escape owns vertices (the count in its low byte): the line after it takes the point after them.
  const int ellipticalQuadrant = 0xA000 | (7 << 8) | 2;
  geo = Built(Vertices({{0, 0}, {1, 1}, {2, 2}, {30, 40}}), Segments({kMove, ellipticalQuadrant, Line(1)}),
              &err);
  ASSERT_TRUE(geo->ClientPath());
  p = Points(geo->ClientPath());
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[1].x, 30);
  EXPECT_EQ(p[1].y, 40);
}

TEST(GeometryStyleTest, DamagedArraysLeaveNoOutlineAndNoFailure) {
  const Bytes three = Vertices({{0, 0}, {10, 0}, {10, 10}});
  struct Case {
    const char* what;
    Bytes vertices, segments;
  } cases[] = {
      {"vertex array one byte short", Bytes(three.begin(), three.end() - 1), {}},
      {"vertex array too small for its header", Bytes(6, 0), {}},
      {"count 0xFFFF read unsigned, far beyond the bytes", Vertices({{1, 1}}, 4, 0xFFFF), {}},
      {"segment array of 1 to 10 bytes", three, Bytes(10, 1)},
      {"segment count 0", three, Segments({})},
      {"close with a repeat count of 2", three, Segments({kMove, Line(2), 0x6002})},
      {"line repeated past the vertices", three, Segments({kMove, Line(5)})},
      {"curve without three vertices left", three, Segments({kMove, Curve(1)})},
      {"escape claiming more vertices than left", three, Segments({kMove, 0xA000 | 9})},
  };
  for (const Case& c : cases) {
    int err = 77;
    Ref<_GEOMETRY_STYLE> geo = Built(c.vertices, c.segments, &err);
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_FALSE(geo->ClientPath()) << c.what;
  }
  // The exact size is accepted, and a record with an outline keeps it.
  int err = 0;
  Ref<_GEOMETRY_STYLE> geo = Built(three, {}, &err);
  ASSERT_TRUE(geo->ClientPath());
  _PATH* kept = geo->ClientPath();
  geo->NewClientPath(Vertices({{5, 5}, {6, 6}}), {}, &err);
  EXPECT_EQ(geo->ClientPath(), kept);
  geo->SetClientPath(nullptr);
  EXPECT_FALSE(geo->ClientPath());
}

// A shortage while the outline's points are added is a shortage, not a broken outline: the reader
// learns of it, where a silent drop would leave the shape drawn without its outline.
TEST(GeometryStyleTest, AShortageWhileBuildingTheOutlineIsReported) {
  // Twenty points and a close that adds a twenty-first, past the room made for the vertices.
  Bytes vertices;
  Put16(vertices, 20), Put16(vertices, 20), Put16(vertices, 4);
  for (int i = 0; i < 20; ++i) Put16(vertices, i * 10), Put16(vertices, i * 3 + 1);
  const Bytes segments = Segments({kMove, Line(19), kClose});
  bool short_seen = false;
  for (int n = 1; n <= 6; ++n) {
    int err = ERR_OK;
    Ref<_GEOMETRY_STYLE> geo = _GEOMETRY_STYLE::New(nullptr, &err);
    ASSERT_TRUE(geo);
    testing::FailAllocationAfter(n);
    geo->NewClientPath(vertices, segments, &err);
    const bool failed = testing::AllocationsBeforeFailure() == 0;
    testing::FailAllocationAfter(0);
    if (!failed) {
      EXPECT_EQ(err, ERR_OK) << n;
      ASSERT_TRUE(geo->ClientPath()) << n;
      EXPECT_EQ(geo->ClientPath()->Length(), 21) << n;
      continue;
    }
    short_seen = true;
    EXPECT_EQ(err, ERR_NO_MEMORY) << n;
    EXPECT_FALSE(geo->ClientPath()) << n;
  }
  EXPECT_TRUE(short_seen);
}

}  // namespace
}  // namespace zq
