/*
 * Checks the parser that turns the text of a VML path, or a list of points, into an outline. It
 * runs twice over a text: without a path it only counts the points, then it fills a path made for
 * that many, and both runs must give the same count. A count of 0 means that there is nothing to
 * draw and is not an error. The builders tested last give the finished path in one call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/strings/string.h"
#include "graphics/geometry/path.h"
#include "ooxml/vml/vml_path.h"

namespace zq {
namespace {

struct Point {
  int x, y, kind;
  bool operator==(const Point&) const = default;
};

std::vector<Point> Points(const _PATH& path) {
  std::vector<Point> out;
  for (int i = 0; i < path.Length(); ++i) out.push_back({path.XAt(i), path.YAt(i), PathKind(path.FlagAt(i))});
  return out;
}

Ref<_STRING> Text(const char* ascii) {
  int err = 0;
  Ref<_STRING> s = _STRING::New(nullptr, 2, &err);
  s->Text()->AddAsciiStr(ascii, &err);
  return s;
}

// Counts, then draws, as the builders do.
std::vector<Point> Drawn(const char* text, int* count) {
  int err = 0;
  *count = _V_PATH_Parse::Parse(text, nullptr, &err);
  // The size is at least 1, so the second run has a path to write to even when nothing was
  // counted.
  Ref<_PATH> path = _PATH::New(nullptr, *count > 0 ? *count : 1, &err);
  EXPECT_EQ(_V_PATH_Parse::Parse(text, path.get(), &err), *count) << text;
  EXPECT_EQ(err, 0);
  return Points(*path);
}

constexpr int L = PATH_KIND_LINE, C = PATH_KIND_CURVE;

TEST(VmlPathTest, CommandsDrawTheOutline) {
  struct Case {
    const char* text;
    int count;
    // A curve adds two control points of kind C and its end point of kind L. The offsets of v
    // count from the start of each curve: 5 + 1, 5 + 2 and 5 + 3, then on from 8. Moves in a row
    // leave one point, so "t10,10,5,5" gives (15, 15). A close adds the starting point again.
    std::vector<Point> points;
  } cases[] = {
      {"m0,0l21600,0,21600,21600xe", 4, {{0, 0, L}, {21600, 0, L}, {21600, 21600, L}, {0, 0, L}}},
      {"m0,0r10,0,0,10", 3, {{0, 0, L}, {10, 0, L}, {10, 10, L}}},
      {"m5,5c1,1,2,2,3,3e", 4, {{5, 5, L}, {1, 1, C}, {2, 2, C}, {3, 3, L}}},
      {"m5,5v1,1,2,2,3,3,1,0,2,0,3,0",
       7,
       {{5, 5, L}, {6, 6, C}, {7, 7, C}, {8, 8, L}, {9, 8, C}, {10, 8, C}, {11, 8, L}}},
      {"t10,10,5,5l1,1", 2, {{15, 15, L}, {1, 1, L}}},
      {"m0,0l10,0nfnsl10,10haxe", 4, {{0, 0, L}, {10, 0, L}, {10, 10, L}, {0, 0, L}}},
      {"m-5,+5l-10,-10", 2, {{-5, 5, L}, {-10, -10, L}}},
      // A path that draws before it moves starts at (0, 0).
      {"l10,0,10,10", 3, {{0, 0, L}, {10, 0, L}, {10, 10, L}}},
      // After a close the next segment starts where the sub-path began.
      {"m1,1l5,1xl5,5e", 5, {{1, 1, L}, {5, 1, L}, {1, 1, L}, {1, 1, L}, {5, 5, L}}},
      {"m99999999999,0l1,1", 2, {{INT32_MAX, 0, L}, {1, 1, L}}},
  };
  for (const Case& c : cases) {
    int count = 0;
    const std::vector<Point> points = Drawn(c.text, &count);
    EXPECT_EQ(count, c.count) << c.text;
    EXPECT_EQ(points, c.points) << c.text;
  }
}

// One unreadable spot discards the whole path, with the commands before it: a blank, an @
// reference, a fraction, a capital letter or a curve that is short of numbers.
TEST(VmlPathTest, WhatCannotBeReadGivesNoPoints) {
  for (const char* text : {"m0,0 l10,10", "m@1,@2l3,3", "m0,0l10", "m0.5,0", "m0,0L10,10", "m0,0qx10,10",
                           "m0,0c1,1,2,2l3,3", "m0,0nx", "m0,0h", "m", "", "xe", "e"}) {
    int err = 0;
    EXPECT_EQ(_V_PATH_Parse::Parse(text, nullptr, &err), 0) << text;
    EXPECT_EQ(err, 0);
  }
}

TEST(VmlPathTest, PointListsInTwips) {
  struct Case {
    const char* text;
    int count;
    // A point is 20 twips, so 1.5pt is 30, and a bare number is taken as it is. After a complete
    // pair, a blank or an unknown unit ends the list and keeps the pairs read so far; an x that
    // cannot be read leaves no points at all.
    std::vector<Point> points;
  } cases[] = {
      {"1.5pt,1.5pt,73.5pt,1.5pt", 2, {{30, 30, L}, {1470, 30, L}}},
      {"0,0,1in,2.54cm,25.4mm,-10", 3, {{0, 0, L}, {1440, 1440, L}, {1440, -10, L}}},
      // A comma after the last y value asks for another x: the list cannot be read.
      {"0,0,10,10,", 0, {}},
      {"5,5 6,6", 1, {{5, 5, L}}},
      {"1pc,10px", 0, {}},
      {"1pt,10px", 1, {{20, 10, L}}},
  };
  for (const Case& c : cases) {
    int err = 0;
    ASSERT_EQ(_V_PATH_Parse::ParsePoints(c.text, nullptr, &err), c.count) << c.text;
    if (c.count == 0) continue;  // the caller makes no path
    Ref<_PATH> path = _PATH::New(nullptr, c.count, &err);
    EXPECT_EQ(_V_PATH_Parse::ParsePoints(c.text, path.get(), &err), c.count);
    EXPECT_EQ(Points(*path), c.points) << c.text;
  }
  int err = 0;
  EXPECT_EQ(_V_PATH_Parse::ParsePoints("1,2,3", nullptr, &err), 0);  // ends after an x
  EXPECT_EQ(_V_PATH_Parse::ParsePoints("", nullptr, &err), 0);
  EXPECT_EQ(_V_PATH_Parse::ParsePoints("1em,1em", nullptr, &err), 0);
  // A character beyond ASCII is no unit letter, whatever its low byte.
  int err2 = 0;
  Ref<_STRING> wide = _STRING::New(nullptr, 2, &err2);
  // The low byte of 0x170 is 0x70, the letter p. Cut to bytes, the text would read "1pt,2" and
  // give a point.
  for (int ch : {int{'1'}, 0x170, int{'t'}, int{','}, int{'2'}}) wide->Add(ch, &err2);
  EXPECT_EQ(_V_PATH_Parse::ParsePoints(wide.get(), nullptr, &err), 0);
}

TEST(VmlPathTest, BuildersKeepTheTextsAndRefuseNothing) {
  int err = 0;
  Ref<_STRING> text = Text("m0,0l100,0,100,50xe"), size = Text("100,50");
  Ref<_PATH> path = _V_PATH_Parse::Create_Path(nullptr, text.get(), &err, size.get());
  ASSERT_TRUE(path);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(path->Length(), 4);
  // The path refers to the very string objects passed in, not to copies of them.
  EXPECT_EQ(path->PathStr(), text.get());
  EXPECT_EQ(path->SizeStr(), size.get());

  // An empty or unreadable path is no error: there is just no outline.
  for (const char* empty : {"", "e", "m0,0 l1,1"}) {
    err = 0;
    EXPECT_FALSE(_V_PATH_Parse::Create_Path(nullptr, Text(empty).get(), &err, nullptr)) << empty;
    EXPECT_EQ(err, 0);
  }
  // A missing text is a failure, unlike an empty one.
  EXPECT_FALSE(_V_PATH_Parse::Create_Path(nullptr, nullptr, &err, nullptr));
  EXPECT_EQ(err, ERR_FAILED);

  err = 0;
  Ref<_PATH> line = _V_PATH_Parse::Create_Points(nullptr, Text("0,0,72pt,0").get(), &err);
  ASSERT_TRUE(line);
  EXPECT_EQ(Points(*line), (std::vector<Point>{{0, 0, L}, {1440, 0, L}}));

  // Out of memory is reported, not taken for an empty path.
  testing::FailAllocationAfter(1);
  // The text was made earlier, so the allocation that fails is one needed by Create_Path.
  Ref<_PATH> none = _V_PATH_Parse::Create_Path(nullptr, text.get(), &err, nullptr);
  testing::FailAllocationAfter(0);
  EXPECT_FALSE(none);
  EXPECT_EQ(err, ERR_NO_MEMORY);
}

}  // namespace
}  // namespace zq
