// The device line style that drawers fill in before each stroke: width, dash pattern, compound kind,
// arrow heads, join and cap.
#pragma once

#include "base/containers/array.h"
#include "base/objects/object.h"

namespace zq {

enum DC_LINE_COMPOUND {
  LINE_SINGLE = 0,
  LINE_DOUBLE = 1,
  LINE_THICK_THIN = 2,
  LINE_THIN_THICK = 3,
  LINE_TRIPLE = 4
};
enum DC_LINE_JOIN { JOIN_BEVEL = 0, JOIN_MITER = 1, JOIN_ROUND = 2 };
enum DC_LINE_CAP { CAP_ROUND = 0, CAP_SQUARE = 1, CAP_FLAT = 2 };
/// Arrow heads; any kind not listed draws as the filled ellipse.
enum DC_ARROW {
  ARROW_NONE = 0,
  ARROW_TRIANGLE = 1,
  ARROW_NOTCHED = 2,
  ARROW_DIAMOND = 3,
  ARROW_OVAL = 4,
  ARROW_OPEN = 5,
  ARROW_RECT = 6,
  ARROW_DIAMOND_OUTLINE = 7,
  ARROW_OVAL_OUTLINE = 8,
  ARROW_RECT_OUTLINE = 9,
};
/// Arrow sizes, for width and length alike.
enum DC_ARROW_SIZE { ARROW_SMALL = 0, ARROW_MEDIUM = 1, ARROW_LARGE = 2 };

class _DC_LINE_STYLE final : public _BASE_CLASS {
 public:
  static Owned<_DC_LINE_STYLE> New(void* app, int* err) { return Make<_DC_LINE_STYLE>(app, err); }
  void Construct(int* err) { dashes_.SetApp(app()); }

  /// A plain solid line of width 1 with rounded join and cap.
  void Close() {
    DashingRemoveAll();
    width = 1;
    compound = LINE_SINGLE;
    start_arrow = start_arrow_width = start_arrow_length = 0;
    end_arrow = end_arrow_width = end_arrow_length = 0;
    join = JOIN_ROUND;
    cap = CAP_ROUND;
    dash_kind = -1;
    dash_offset = 0;
  }

  void DashingRemoveAll() { dashes_.Free(); }
  /// Empties the pattern and reserves `n` entries.
  void SetDashingSize(int n, int* err) {
    dashes_.Clear();
    *err = ERR_OK;
    dashes_.Reserve(n, err);
  }
  /// Appends one dash or gap length (document units); a shortage leaves the pattern as it was.
  void AddDashing(int length, int* err) {
    *err = ERR_OK;
    dashes_.Add(length, err);
  }
  int DashingCount() const { return dashes_.Size(); }
  int DashingAt(int i) const { return dashes_[i]; }

  /// Copies everything but the drawer's dash kind.
  void CopyTo(_DC_LINE_STYLE& other, int* err) const {
    *err = ERR_OK;
    other.dashes_.Clear();
    other.dashes_.Append(dashes_.Span(), err);
    if (*err) return;
    other.width = width;
    other.compound = compound;
    other.start_arrow = start_arrow;
    other.start_arrow_width = start_arrow_width;
    other.start_arrow_length = start_arrow_length;
    other.end_arrow = end_arrow;
    other.end_arrow_width = end_arrow_width;
    other.end_arrow_length = end_arrow_length;
    other.join = join;
    other.cap = cap;
    other.dash_offset = dash_offset;
  }
  Owned<_DC_LINE_STYLE> Clone(int* err) const {
    Owned<_DC_LINE_STYLE> copy = New(app(), err);
    if (copy) CopyTo(*copy, err);
    return *err ? Owned<_DC_LINE_STYLE>() : std::move(copy);
  }

  int width = 0;  // document units
  int compound = LINE_SINGLE;
  int start_arrow = 0;  // DC_ARROW
  int start_arrow_width = 0;
  int start_arrow_length = 0;
  int end_arrow = 0;
  int end_arrow_width = 0;
  int end_arrow_length = 0;
  int join = JOIN_ROUND;
  int cap = CAP_ROUND;
  int dash_kind = -1;   // kept for the drawer; the device does not read it
  int dash_offset = 0;  // phase into the pattern, device pixels

 private:
  Array<int> dashes_;  // dash, gap, dash, ... in document units
};

}  // namespace zq
