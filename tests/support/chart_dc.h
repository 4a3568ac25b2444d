// A device that records what a chart drawer asks of it: every fill and stroke with the box of
// its path (offset applied), the fill source and pen that were set for it, clips and texts. So
// tests can ask where bars, points and slices lie and in which colour.
#pragma once

#include <climits>
#include <utility>
#include <vector>

#include "graphics/device/dc.h"
#include "graphics/device/line_style.h"
#include "graphics/geometry/path.h"

namespace zq::testing {

class ChartRecordingDC final : public _DC {
 public:
  /// Source of the fill or pen at the time of a call.
  enum Source { kShade = -4, kNoSource = -3, kHatch = -2, kNull = -1 };  // else the solid colour

  struct Call {
    char kind;  // 'f' fill, 'l' stroke
    int left, top, right, bottom;
    int colour;  // solid colour or a `Source`
    int pen_width;
    int points;                           // of the path
    std::vector<std::pair<int, int>> at;  // every point of the path, offset applied
    char anti_alias = 0;
  };

  static Ref<ChartRecordingDC> New(int* err) { return Make<ChartRecordingDC>(nullptr, err); }
  void Construct(int* err) {
    _DC::Construct(err);
    if (!*err) pen_ = _DC_LINE_STYLE::New(nullptr, err);
  }

  void SetSolidPalette(int colour, int) override { source_ = colour; }
  void SetNullPalette() override { source_ = kNull; }
  void SetHatchPalette(const unsigned char*, int, int, int, int, int) override { source_ = kHatch; }
  void SetPalette(_Palette*, int) override { source_ = kShade; }
  void SetSolidLineStyle(int width) override {
    if (pen_) pen_->width = width;
  }
  _DC_LINE_STYLE* DCLineStyle() override { return pen_.get(); }

  void DrawFill(_PATH* path, int x, int y, int* err, char aa) override {
    Add('f', path, x, y, err, aa);
    if (fills_before_failure >= 0 && fills_before_failure-- == 0) *err = fail_with;
  }
  void DrawLine(_PATH* path, int x, int y, int* err, char aa) override { Add('l', path, x, y, err, aa); }
  void DrawSimpleLine(_PATH* path, int x, int y, int* err) override { Add('l', path, x, y, err); }

  int InsertClip(int x, int y, int w, int h, int* err) override {
    *err = 0;
    clips.push_back({x, y, w, h});
    return static_cast<int>(clips.size());
  }
  void ReleaseClip(int) override { ++released; }
  int TestClip(int x, int y, int w, int h) override {
    if (!visible || seen.w <= 0) return visible;
    return x < seen.x + seen.w && seen.x < x + w && y < seen.y + seen.h && seen.y < y + h;
  }

  void DrawGlyph(float x, float y, const unsigned char*, int w, int h, int, int, float, float, float,
                 int* err) override {
    *err = 0;
    ++glyphs;
    glyph_boxes.push_back({static_cast<int>(x), static_cast<int>(y), w, h});
  }
  void DrawGlyph(float x, float y, const unsigned char*, int w, int h, int, int, float, float, float, int,
                 int* err) override {
    *err = 0;
    ++glyphs;
    glyph_boxes.push_back({static_cast<int>(x), static_cast<int>(y), w, h});
  }

  /// The calls of one kind.
  std::vector<Call> Of(char kind) const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.kind == kind) out.push_back(c);
    return out;
  }

  struct Box {
    int x, y, w, h;
  };
  std::vector<Call> calls;
  std::vector<Box> clips;
  int released = 0;
  int glyphs = 0;
  std::vector<Box> glyph_boxes;  // device pixels
  int visible = 1;
  Box seen{0, 0, 0, 0};  // with a width, only boxes meeting it are visible
  /// After this many fills the next one fails with `fail_with` (-1: none fails).
  int fills_before_failure = -1;
  int fail_with = 0;

 private:
  void Add(char kind, _PATH* path, int x, int y, int* err, char anti_alias = 0) {
    *err = 0;
    int l = 0, t = 0, r = 0, b = 0;
    if (path && path->Length() > 0) path->QueryBoundrect(l, t, r, b);
    Call call{
        kind, l + x,     t + y, r + x, b + y, source_, pen_ ? pen_->width : 0, path ? path->Length() : 0,
        {},   anti_alias};
    for (int i = 0; path && i < path->Length(); ++i) call.at.emplace_back(path->XAt(i) + x, path->YAt(i) + y);
    calls.push_back(std::move(call));
  }

  Owned<_DC_LINE_STYLE> pen_;
  int source_ = kNoSource;
};

}  // namespace zq::testing
