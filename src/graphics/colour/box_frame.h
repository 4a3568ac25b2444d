// The frame that picture and gradient fills place themselves in: the draw hint's origin, the
// rotation of its first axis and the side its second axis lies on, so rotated and mirrored boxes
// are both followed.
#pragma once

#include <cstdint>

#include "base/numbers/std_lib.h"
#include "graphics/colour/palette.h"

namespace zq {

struct BoxFrame {
  static constexpr int kUnit = 0x10000;

  int w = 0, h = 0;          // box size in device pixels
  int sin = 0, cos = kUnit;  // of the rotation, 16.16
  int vSign = 1;             // -1 for a mirrored box
  int x0 = 0, y0 = 0;

  void Place(const int* hint) {
    x0 = hint[0], y0 = hint[1];
    const int x1 = hint[2], y1 = hint[3], x2 = hint[4], y2 = hint[5];
    w = _Palette::distance(x0, y0, x1, y1);
    h = _Palette::distance(x0, y0, x2, y2);
    // The first axis's direction, 0 up and turning clockwise, turned into the box's rotation; the
    // engine's sine turns the other way, as angles run clockwise in y-down space.
    const int a = _StdLib::exp_angle(4500 - _StdLib::get_exp_angle(x0, y0, x1, y1));
    sin = static_cast<int>(_StdLib::exp_angle2sin(a) * kUnit);
    cos = static_cast<int>(_StdLib::exp_angle2cos(a) * kUnit);
    // A second axis on the counter-clockwise side of the first is a mirrored box.
    const int64_t cross = (int64_t{x1} - x0) * (int64_t{y2} - y0) - (int64_t{y1} - y0) * (int64_t{x2} - x0);
    vSign = cross < 0 ? -1 : 1;
  }

  /// Device pixel (x, y) in the box's frame, 16.16 device pixels along each axis.
  void Project(int x, int y, int64_t* u, int64_t* v) const {
    const int64_t dx = int64_t{x} - x0, dy = int64_t{y} - y0;
    *u = dx * cos + dy * sin;
    *v = vSign * (dy * cos - dx * sin);
  }
};

}  // namespace zq
