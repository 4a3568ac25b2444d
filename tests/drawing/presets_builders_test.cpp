// Outlines of single presets and the primitives they are built from, checked on their points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "drawing/presets/path_maker.h"

namespace zq {
namespace {

constexpr int S = c_GeoSize, C = c_GeoSize / 2;

struct Point {
  int x, y;
  uint8_t flag;
  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

/// The coordinate points of a path (arc parameters left out).
std::vector<Point> Points(const _PATH* path) {
  std::vector<Point> out;
  if (!path) return out;
  for (int i = 0; i < path->Length(); ++i)
    if (PathKind(path->FlagAt(i)) != PATH_KIND_PARAM)
      out.push_back({path->XAt(i), path->YAt(i), path->FlagAt(i)});
  return out;
}

/// The points that lie on the outline: line ends and curve ends, not centres or control points.
std::vector<std::pair<int, int>> Corners(const _PATH* path) {
  std::vector<std::pair<int, int>> out;
  for (const Point& p : Points(path))
    if (PathKind(p.flag) == PATH_KIND_LINE) out.push_back({p.x, p.y});
  return out;
}

int SubPaths(const _PATH* path) {
  int n = 0;
  for (const Point& p : Points(path)) n += (p.flag & PATH_START) != 0;
  return n;
}

struct Made {
  Ref<_PATH> path;
  PresetShape shape;
  int err = 0;
};

Made Make(int type, int mode = 0, std::initializer_list<int> adjust = {}, int w = 1000, int h = 1000) {
  Made m;
  Ref<_GEOMETRY_STYLE> geo = _GEOMETRY_STYLE::New(nullptr, &m.err);
  int n = 1;
  for (int v : adjust) geo->SetAdjust(n++, v);
  m.shape.type = type, m.shape.width = w, m.shape.height = h;
  m.path = _PATH_Maker::MakePath(nullptr, m.shape, geo.get(), mode, &m.err);
  return m;
}

using Corners_t = std::vector<std::pair<int, int>>;

TEST(PresetPrimitivesTest, EllipsesRoundRectanglesCurvesAndBevels) {
  int err = 0;
  Ref<_PATH> p = _PATH::New(nullptr, &err);
  _PATH_Maker::EllipseTo(p.get(), 0, 0, S, S, &err);
  std::vector<Point> pts = Points(p.get());
  ASSERT_EQ(err, 0);
  EXPECT_EQ(pts.front().x, C);
  EXPECT_EQ(pts.front().y, 0);
  EXPECT_EQ(pts[1].x, C);  // the centre
  EXPECT_EQ(pts[1].y, C);
  EXPECT_EQ(p->XAt(p->Length() - 2), 0);  // angles 0 to 3600: a full clockwise turn from the top
  EXPECT_EQ(p->YAt(p->Length() - 2), 3600);
  EXPECT_TRUE(pts.back().flag & PATH_CLOSED);

  p = _PATH::New(nullptr, &err);
  _PATH_Maker::RoundRectangleTo(p.get(), 0, 0, 100, 50, 10, 10, &err);
  Corners_t corners = Corners(p.get());
  EXPECT_EQ(corners.front(), std::pair(0, 10));
  EXPECT_EQ(corners[1], std::pair(10, 0));  // the first arc ends on the top edge
  EXPECT_EQ(corners.back(), std::pair(0, 10));
  EXPECT_TRUE(Points(p.get()).back().flag & PATH_CLOSED);

  EXPECT_EQ(_PATH_Maker::Calc_Ellipse(0, S, 500), 500);
  EXPECT_EQ(_PATH_Maker::Calc_Ellipse(C, S, 1000), 866);
  EXPECT_EQ(_PATH_Maker::Calc_Ellipse(S, S, 1000), 0);
  EXPECT_EQ(_PATH_Maker::Calc_Ellipse(5, 0, 1000), 1000);

  // From 350 degrees to 10 degrees the one-Bezier arc sweeps clockwise over the top.
  p = _PATH::New(nullptr, &err);
  const int x1 = C - 1875, x2 = C + 1875, y = 164;
  _PATH_Maker::Arc_CurveTo(p.get(), 0, 0, S, S, x1, y, x2, y, false, &err);
  pts = Points(p.get());
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_LT(pts[1].x, C);
  EXPECT_GT(pts[2].x, C);
  EXPECT_LT(pts[1].y, 0);
  EXPECT_LT(pts[2].y, 0);

  for (int mode : {3, 4, 5}) {
    p = _PATH::New(nullptr, &err);
    _PATH_Maker::BevelTo(p.get(), 0, 0, mode, &err, S, S);
    EXPECT_EQ(p->Length(), 0) << mode;
  }
  p = _PATH::New(nullptr, &err);
  _PATH_Maker::BevelTo(p.get(), 0, 0, 0, &err, S, S);
  EXPECT_EQ(SubPaths(p.get()), 1);
  EXPECT_TRUE(p->IsRectangle());
}

TEST(PresetBuildersTest, ConnectorsAndArcs) {
  Made m = Make(35, 1);
  EXPECT_EQ(Corners(m.path.get()), (Corners_t{{0, 0}, {C, 0}, {C, C}, {S, C}, {S, S}}));
  EXPECT_FALSE(Make(35, 0).path);  // a connector has no outline
  EXPECT_EQ(Make(35, 0).err, 0);
  // Every curved connector runs from the top-left to the bottom-right corner; the two-point one
  // is a single quarter arc.
  for (int type = 37; type <= 40; ++type) {
    m = Make(type, 1);
    Corners_t c = Corners(m.path.get());
    ASSERT_FALSE(c.empty()) << type;
    EXPECT_EQ(c.front(), std::pair(0, 0)) << type;
    EXPECT_EQ(c.back(), std::pair(S, S)) << type;
  }
  EXPECT_EQ(Corners(Make(37, 1).path.get()).size(), 2u);
  // The four- and five-point ones follow their bent connector's turns and only ever run down.
  struct Turns {
    int type;
    std::initializer_list<int> adjust;
    Corners_t through;
  } turns[] = {
      {39, {5400, 10800}, {{5400, 5400}, {13500, 10800}}},
      {40, {5400, 10800, 16200}, {{5400, 5400}, {C, C}, {16200, 16200}}},
  };
  for (const Turns& t : turns) {
    const Corners_t c = Corners(Make(t.type, 1, t.adjust).path.get());
    for (const auto& p : t.through) EXPECT_NE(std::find(c.begin(), c.end(), p), c.end()) << t.type;
    for (size_t i = 1; i < c.size(); ++i) EXPECT_GE(c[i].second, c[i - 1].second) << t.type << " at " << i;
  }
  // The arcs: nothing as an outline; the OfficeArt arc is the quarter circle about (0, 21600), the
  // Office Open XML one the quarter from 12 to 3 o'clock.
  m = Make(19, 0);
  EXPECT_FALSE(m.path);
  EXPECT_EQ(m.err, 0);
  EXPECT_EQ(Corners(Make(19, 1).path.get()), (Corners_t{{0, 0}, {S, S}}));
  EXPECT_EQ(Corners(Make(250, 1).path.get()), (Corners_t{{C, 0}, {S, C}}));
  Corners_t closed = Corners(Make(250, 2).path.get());
  EXPECT_EQ(closed[2], std::pair(C, C));
}

TEST(PresetBuildersTest, CalloutsAndWedges) {
  // Callout1's leader starts below-left of the box, like its siblings.
  Made m = Make(41, 1);
  EXPECT_EQ(Corners(m.path.get()).front(), std::pair(-8280, 24300));
  EXPECT_FALSE(Make(41, 0).path);
  EXPECT_FALSE(Make(47, 2).path);  // a border callout's box is its outline
  EXPECT_TRUE(Make(47, 0).path);
  // An accent callout's outline is the bar at the leader's last x.
  EXPECT_EQ(Corners(Make(46, 0).path.get()), (Corners_t{{23400, 0}, {23400, S}}));
  // A wedge callout with its tip inside the box is the plain box.
  m = Make(61, 0, {C, C});
  for (auto [x, y] : Corners(m.path.get()))
    EXPECT_TRUE(x == 0 || x == S || y == 0 || y == S) << x << "," << y;
  // With the tip below, the bottom edge carries it.
  Corners_t c = Corners(Make(61, 0).path.get());
  EXPECT_NE(std::find(c.begin(), c.end(), std::pair(1350, 25920)), c.end());
}

TEST(PresetBuildersTest, PolygonsClampAndKeepCornersSquare) {
  EXPECT_EQ(Corners(Make(9, 0, {12000}).path.get()), Corners(Make(9, 0, {C}).path.get()));
  // An octagon in a box twice as wide as high keeps its corners square.
  Corners_t c = Corners(Make(10, 0, {}, 2000, 1000).path.get());
  EXPECT_EQ(c[0], std::pair(3163, 0));
  EXPECT_EQ(c[2], std::pair(S, 6326));
  // A donut without thickness, or all thickness, has no hole.
  EXPECT_EQ(SubPaths(Make(23, 0, {0}).path.get()), 1);
  EXPECT_EQ(SubPaths(Make(23, 0, {C}).path.get()), 1);
  EXPECT_EQ(SubPaths(Make(23, 0).path.get()), 2);
  EXPECT_EQ(Make(8, 0, {4500}).shape.text[0], 2083);
  EXPECT_EQ(Make(8, 0, {7200}).shape.text[0], 3333);
  // The default pie runs clockwise from 3 o'clock to 12 o'clock and back through the centre.
  EXPECT_EQ(Corners(Make(230).path.get()), (Corners_t{{S, C}, {C, 0}, {C, C}, {S, C}}));
  // The right triangle's text lies inside it.
  Made m = Make(6);
  EXPECT_EQ(m.shape.text[2], 5000);
  EXPECT_EQ(m.shape.text[3], 3333);
  EXPECT_LE(m.shape.text[1] + m.shape.text[3], c_TextRectScale);
  // The sort symbol's fill region leaves the text rectangle alone.
  m = Make(126, 2);
  EXPECT_TRUE(m.path);
  EXPECT_FALSE(m.shape.text_set);
  // The cube's fill region starts at the outline's corner.
  EXPECT_EQ(Corners(Make(16, 2, {}, 1000, 2000).path.get()).front(), std::pair(0, 2700));
  // A half frame with a top bar of half the height is one triangle.
  EXPECT_EQ(Corners(Make(217, 0, {C}).path.get()), (Corners_t{{0, 0}, {S, 0}, {0, S}, {0, 0}}));
}

TEST(PresetBuildersTest, StarsSymbolsAndShadedFacets) {
  // A four-point star with full depth collapses its inner points onto the centre.
  Corners_t c = Corners(Make(187, 0, {C}).path.get());
  EXPECT_EQ(c[1], std::pair(C, C));
  EXPECT_EQ(Make(184, 0, {C}).shape.text[2], 100);
  // An equals sign with the thickest bars has no gap.
  c = Corners(Make(224, 0, {100000}).path.get());
  EXPECT_EQ(c[2].second, c[5].second);
  // Star rings close on their first outer point.
  for (int type : {58, 59, 60, 92, 242, 243, 244, 245}) {
    c = Corners(Make(type).path.get());
    EXPECT_EQ(c.front(), c.back()) << type;
    // Every one has its outer point straight above the centre, on the top edge.
    EXPECT_NE(std::find(c.begin(), c.end(), std::pair(C, 0)), c.end()) << type;
  }
  // The eight-point star's outer points at 45-degree steps, truncated from the circle.
  c = Corners(Make(58).path.get());
  for (std::pair<int, int> corner :
       Corners_t{{S, C}, {18436, 18436}, {C, S}, {3163, 18436}, {0, C}, {3163, 3163}, {C, 0}, {18436, 3163}})
    EXPECT_NE(std::find(c.begin(), c.end(), corner), c.end()) << corner.first << "," << corner.second;
  // A bevel without depth has only its outline; its facets are no paths.
  EXPECT_TRUE(Make(84, 0, {0}).path);
  for (int mode : {3, 4, 5}) {
    Made m = Make(84, mode, {0});
    EXPECT_FALSE(m.path) << mode;
    EXPECT_EQ(m.err, 0);
  }
  // The mirrored curved arrows are the right arrow's mirror image (the head's base measured from
  // the other side), and the down arrow its transpose.
  int l1, t1, r1, b1, l2, t2, r2, b2;
  Make(102, 0).path->QueryBoundrect(l1, t1, r1, b1);
  Make(103, 0).path->QueryBoundrect(l2, t2, r2, b2);
  EXPECT_EQ(l2, S - r1);
  EXPECT_EQ(r2, S - l1);
  EXPECT_EQ(t2, t1);
  Make(105, 0).path->QueryBoundrect(l2, t2, r2, b2);
  EXPECT_EQ(l2, t1);
  EXPECT_EQ(b2, r1);
  EXPECT_TRUE(Make(102, 2).shape.facets_below);
  EXPECT_FALSE(Make(103, 2).shape.facets_below);
}

TEST(PresetBuildersTest, ActionButtonSymbols) {
  // The four arrow buttons stretch their symbol with the box: in a box twice as wide as high the
  // forward triangle fills the 21600 square less a short-side inset of 675 across and 1350 down.
  Corners_t c = Corners(Make(193, 0, {}, 2000, 1000).path.get());
  for (std::pair<int, int> corner : {std::pair(18225, 10800), std::pair(3375, 4050), std::pair(3375, 17550)})
    EXPECT_NE(std::find(c.begin(), c.end(), corner), c.end()) << corner.first << "," << corner.second;
  // The Information button's i lies on the dark facet with its disc, and its dot also on the light.
  for (auto [mode, extra] : {std::pair(3, 1), std::pair(5, 3)}) {
    const int blank = SubPaths(Make(189, mode).path.get());
    EXPECT_EQ(SubPaths(Make(192, mode).path.get()), blank + extra) << mode;
  }
  // A button far flatter than any frame the path's coordinates can hold still centres its symbol:
  // the home's roof rises from the middle of the box, not from its edge.
  c = Corners(Make(190, 5, {}, 400000, 1).path.get());
  EXPECT_NE(
      std::find_if(c.begin(), c.end(), [](std::pair<int, int> p) { return p.first == C && p.second > 0; }),
      c.end());
}

// The home button draws in a frame of the box's proportions and is then scaled to the square: in
// a box twice as wide as high (frame 43200 x 21600, inset 1350, symbol side 13500 from (14850,
// 4050)) its walls and door come out at half their frame x, so the house stays square on the page.
TEST(PresetBuildersTest, TheHomeButtonKeepsItsProportions) {
  struct Case {
    int mode;
    Corners_t corners;  // in the frame, before it is scaled to the square
  };
  const Case cases[] = {
      {4, {{16537, 10800}, {16537, 17550}, {26662, 17550}, {26662, 10800}}},  // walls
      {5, {{21600, 4050}, {14850, 10800}, {28350, 10800}}},                   // roof
      {5, {{20756, 17550}, {20756, 14175}, {22443, 14175}, {22443, 17550}}},  // door
  };
  for (const Case& k : cases) {
    const Corners_t c = Corners(Make(190, k.mode, {}, 2000, 1000).path.get());
    for (auto [fx, fy] : k.corners) {
      const auto near = [&](std::pair<int, int> p) {
        return std::abs(p.first - fx / 2) <= 1 && p.second == fy;
      };
      EXPECT_NE(std::find_if(c.begin(), c.end(), near), c.end()) << k.mode << ": " << fx << "," << fy;
    }
  }
}

TEST(PresetBuildersTest, FoldsAndMouthsFollowTheirAdjustValues) {
  // A folded corner without a fold collapses its flap onto the bottom-right corner.
  for (const Point& p : Points(Make(65, 5, {S}).path.get())) EXPECT_EQ(p, (Point{S, S, 0}));
  // The default fold of 2700: the flap's curve ends on the right edge at 21600 - 2700.
  EXPECT_EQ(Corners(Make(65, 5).path.get())[1], std::pair(S, S - 2700));
  // The smile's control points lie at 2 x adjust - 16395: straight at 16395, curved below it at
  // the default.
  for (auto [adjust, y] : {std::pair(16395, 16395), std::pair(17520, 18645)}) {
    const std::vector<Point> pts = Points(Make(96, 0, {adjust}).path.get());
    ASSERT_GE(pts.size(), 4u);
    const Point* mouth = &pts[pts.size() - 4];
    EXPECT_EQ(mouth[0], (Point{4960, 16395, 0}));
    EXPECT_EQ(mouth[1], (Point{8853, y, 0})) << adjust;
    EXPECT_EQ(mouth[2], (Point{12747, y, 0})) << adjust;
    EXPECT_EQ(mouth[3], (Point{16640, 16395, 0}));
  }
}

// The Office Open XML four-way arrow measures its heads in 1/21600 of the box height: square with
// the defaults (half head 4860, head 4860, half shaft 2430), and in a box twice as wide built in
// a 43200 frame and halved across, so each head keeps its size against the height.
TEST(PresetBuildersTest, TheOpenXmlQuadArrowsHeadsFollowTheHeight) {
  struct Case {
    int w;
    Corners_t corners;  // the top head and the right head, from the top point clockwise
  };
  const Case cases[] = {
      {1000, {{C, 0}, {15660, 4860}, {13230, 4860}, {13230, 8370}, {16740, 8370}, {16740, 5940}, {S, C}}},
      {2000, {{C, 0}, {13230, 4860}, {12015, 4860}, {12015, 8370}, {19170, 8370}, {19170, 5940}, {S, C}}},
  };
  for (const Case& k : cases) {
    const Made m = Make(248, 0, {}, k.w, 1000);
    const Corners_t c = Corners(m.path.get());
    ASSERT_GE(c.size(), k.corners.size());
    for (size_t i = 0; i < k.corners.size(); ++i) {
      EXPECT_NEAR(c[i].first, k.corners[i].first, 1) << k.w << " #" << i;
      EXPECT_EQ(c[i].second, k.corners[i].second) << k.w << " #" << i;
    }
  }
  // A head whose base lies on the point of the up-left arrow divides by nothing: the text starts
  // at the left edge.
  EXPECT_EQ(Make(89, 0, {S}).shape.text[0], 0);
}

// A wave's shift past the centre mirrors the shift short of it: with 12000 the bottom edge runs
// from the right edge to 2400 and the top edge from the left edge to 19200; with 9600 the bottom
// runs from 19200 to the left edge and the top from 2400 to the right edge.
TEST(PresetBuildersTest, AWavesShiftMirrorsAboutTheCentre) {
  constexpr int l = 2809;  // the default amplitude
  struct Case {
    int shift;
    Corners_t ends;
    int text_left, text_width;
  };
  const Case cases[] = {
      {12000, {{S, S - l}, {2400, S - l}, {0, l}, {19200, l}}, 1111, 7777},
      {9600, {{19200, S - l}, {0, S - l}, {2400, l}, {S, l}}, 1111, 7777},
      {C, {{S, S - l}, {0, S - l}, {0, l}, {S, l}}, 0, 10000},
  };
  for (const Case& k : cases) {
    const Made m = Make(64, 0, {l, k.shift});
    Corners_t c = Corners(m.path.get());
    ASSERT_GE(c.size(), 4u);
    c.resize(4);
    EXPECT_EQ(c, k.ends) << k.shift;
    EXPECT_EQ(m.shape.text[0], k.text_left) << k.shift;
    EXPECT_EQ(m.shape.text[2], k.text_width) << k.shift;
  }
}

TEST(PresetBuildersTest, TheOpenXmlBentArrowsHeadIsTwiceItsHalfWidth) {
  // With the defaults (shaft 5400, head value 5400, head length 5400) the head spans 0 to 10800
  // about the shaft's centre line at 5400, so it stands out by half the shaft on either side.
  const Corners_t c = Corners(Make(251, 0).path.get());
  ASSERT_GE(c.size(), 3u);
  EXPECT_EQ(c[0], std::pair(S, 5400));                // the tip
  EXPECT_EQ(c[1], std::pair(S - 5400, 10800));        // the head's lower corner
  EXPECT_EQ(c[2], std::pair(S - 5400, 5400 + 2700));  // the shaft's lower edge
  EXPECT_NE(std::find(c.begin(), c.end(), std::pair(S - 5400, 0)), c.end());
}

// Text rectangles in 1/10000 of the box.
TEST(PresetBuildersTest, ArrowAndMathTextRectangles) {
  // The down arrow's text is the right arrow's turned: it reaches halfway into the head, so it
  // grows as the shaft grows.
  for (int base : {5400, 16200, 21600}) {
    const PresetShape right = Make(13, 0, {base}).shape, down = Make(67, 0, {base}).shape;
    EXPECT_EQ(right.text[2], (S - (S - base) / 2) * c_TextRectScale / S) << base;
    EXPECT_EQ(down.text[1], right.text[0]) << base;
    EXPECT_EQ(down.text[3], right.text[2]) << base;
  }
  // Every math symbol, the multiplication sign too, keeps its text to the same span across.
  for (int type : {223, 224, 225, 226, 227, 228}) {
    for (int w : {1000, 3000}) {
      const PresetShape m = Make(type, 0, {}, w, 1000).shape;
      EXPECT_EQ(m.text[0], 1325) << type << " " << w;
      EXPECT_EQ(m.text[2], 7349) << type << " " << w;
    }
  }
}

}  // namespace
}  // namespace zq
