// The scanline converter: for one pixel row at a time, which pixels a sorted device path covers.
//
// Coverage is generous: a pixel is covered when the outline passes through it, and the interior
// between crossings under the non-zero winding or the even-odd rule. Rows are normally asked in
// increasing order; an active-edge list keeps the work per row proportional to the segments that
// cross it. Asking for a row above the last one starts again from the top.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "graphics/geometry/aa_buffer.h"
#include "graphics/geometry/dc_path.h"

namespace zq {

/// One segment's columns on the scanned row and its crossing count there.
struct HorizonEntry {
  int x0, x1;
  int weight;
};

class DC_PATH_SCANNER final : public _BASE_CLASS {
 public:
  static Owned<DC_PATH_SCANNER> NewScanner(void* app, int* err) { return Make<DC_PATH_SCANNER>(app, err); }
  void Construct(int* err) {
    entries_.SetApp(app());
    active_.SetApp(app());
  }
  void destruct() override { Close(); }

  /// Holds `path`, which must have been sorted after its last change; `evenOdd` 0 is the winding rule.
  void ScanPath(_DC_PATH* path, char evenOdd);
  void Close();
  _DC_PATH* Path() const { return path_.get(); }

  /// Builds the entries of row y.
  void ScanHorizon(int y, int* err);
  /// The next covered span of row y, left to right; false when the row has no more.
  bool NextHorizon(int y, int& x0, int& x1, int* err);
  /// Sets the covered sub-samples of device row y (the path scaled by 4) and gives the pixel columns
  /// touched, within the buffer; x0 > x1 when nothing is covered.
  void RenderAALine(_AA_BUFFER& buffer, int y, int& x0, int& x1, int* err);
  /// Clears the sub-samples of pixel columns x0..x1 of row y that lie outside this path.
  void ClipAALine(_AA_BUFFER& buffer, int y, int x0, int x1, int* err);
  bool Test(int x, int y, int* err);
  /// Every pixel x0..x1 of row y is covered.
  bool TestSpan(int x0, int x1, int y, int* err);
  /// Calls `f(x0, x1)` for every covered span of row y.
  template <class F>
  void ForEachSpan(int y, F f, int* err) {
    int x0, x1;
    while (NextHorizon(y, x0, x1, err)) f(x0, x1);
  }
  void BoundRect(int& left, int& top, int& right, int& bottom) const;
  /// Bounds of a path scaled by 4, in device pixels.
  void AABoundRect(int& left, int& top, int& right, int& bottom) const;

 private:
  bool Inside(int sum) const { return even_odd_ ? (sum & 1) != 0 : sum != 0; }
  /// Reads the next merged span from the read position.
  bool ReadSpan(int& x0, int& x1);
  bool EnsureRow(int y, int* err);

  Ref<_DC_PATH> path_;
  Array<HorizonEntry> entries_;
  Array<int> active_;  // segments that may cross the rows from `row_` on
  int next_ = 0;       // first segment not yet active
  int read_ = 0;
  int row_ = INT32_MIN;
  int sum_ = 0;
  bool even_odd_ = false;
};

}  // namespace zq
