// The clip: an inclusive device rectangle plus exact shapes (scanned paths, regions) that every
// drawing operation of the raster device is limited by. The device keeps clips as a stack: a push
// clones the top clip, which shares its items by reference, and narrows the clone.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "graphics/geometry/aa_buffer.h"
#include "graphics/geometry/region.h"
#include "graphics/geometry/scanner.h"

namespace zq {

/// One exact clip shape.
class _CLIP_ITEM : public _REF_CLASS {
 public:
  virtual bool Test(int x, int y, int* err) = 0;
  /// Every pixel x0..x1 of row y is inside.
  virtual bool TestSpan(int x0, int x1, int y, int* err) = 0;
  /// Clears the sub-samples of pixel columns x0..x1 of row y outside the shape.
  virtual void ClipAALine(_AA_BUFFER& buffer, int y, int x0, int x1, int* err) = 0;
  /// The inside spans of row y, ascending and disjoint, within x0..x1.
  virtual void RowSpans(int y, int x0, int x1, Array<RegionSpan>& out, int* err) = 0;
};

/// A scanned device path.
class _CLIP_PATH_ITEM final : public _CLIP_ITEM {
 public:
  static Ref<_CLIP_PATH_ITEM> New(void* app, _DC_PATH* path, char evenOdd, int* err);
  bool Test(int x, int y, int* err) override { return scanner_->Test(x, y, err); }
  bool TestSpan(int x0, int x1, int y, int* err) override { return scanner_->TestSpan(x0, x1, y, err); }
  void ClipAALine(_AA_BUFFER& buffer, int y, int x0, int x1, int* err) override {
    scanner_->ClipAALine(buffer, y, x0, x1, err);
  }
  void RowSpans(int y, int x0, int x1, Array<RegionSpan>& out, int* err) override;

 private:
  Owned<DC_PATH_SCANNER> scanner_;
};

/// A region in device pixels.
class _CLIP_REGION_ITEM final : public _CLIP_ITEM {
 public:
  static Ref<_CLIP_REGION_ITEM> New(void* app, _REGION* region, int* err);
  bool Test(int x, int y, int* err) override { return Ok(err, region_->Test(x, y)); }
  bool TestSpan(int x0, int x1, int y, int* err) override { return Ok(err, region_->TestSpan(x0, x1, y)); }
  void ClipAALine(_AA_BUFFER& buffer, int y, int x0, int x1, int* err) override {
    *err = ERR_OK;
    region_->ClipAALine(buffer, x0, x1, y);
  }
  void RowSpans(int y, int x0, int x1, Array<RegionSpan>& out, int* err) override;

 private:
  static bool Ok(int* err, bool value) {
    *err = ERR_OK;
    return value;
  }
  Ref<_REGION> region_;
};

/// Span classes of a row test.
enum CLIP_SPAN { SPAN_HIDDEN = 0, SPAN_INSIDE = 1, SPAN_PARTIAL = 2 };

class _CLIP final : public _REF_CLASS {
 public:
  static Ref<_CLIP> New(void* app, int* err) { return Make<_CLIP>(app, err); }
  void Construct(int* err) {
    items_.SetApp(app());
    merged_.SetApp(app());
  }

  /// Removes every item; the rectangle becomes the box of the two corners.
  void Reset(int x0, int y0, int x1, int y1);
  /// Intersects the rectangle with the box of the two corners; it may become empty.
  void SetRect(int x0, int y0, int x1, int y1);
  /// Narrows to a sorted device path; adds a path item unless it is an axis rectangle.
  void SetPath(_DC_PATH* path, char evenOdd, int* err);
  static bool IsRect(const _DC_PATH& path);
  /// Narrows to a region in device pixels; adds a region item when it has bands.
  void SetRegion(_REGION* region, int* err);

  bool Test(int x, int y, int* err);
  /// SPAN_HIDDEN, SPAN_INSIDE or SPAN_PARTIAL for pixels x0..x1 of row y.
  int TestSpan(int x0, int x1, int y, int* err);
  /// 0 outside the rectangle, 1 inside it, 2 across its edge; the items are not consulted.
  int TestRect(int x0, int y0, int x1, int y1) const;
  /// Clears the sub-samples outside the clip on row y and narrows x0..x1 to the rectangle; false
  /// when nothing of the row is visible.
  bool ClipAALine(_AA_BUFFER& buffer, int y, int& x0, int& x1, int* err);
  /// The visible runs of pixels x0..x1 of row y (x0..x1 already inside the rectangle), ascending.
  void VisibleSpans(int y, int x0, int x1, Array<RegionSpan>& out, Array<RegionSpan>& scratch, int* err);

  /// A new clip with the same rectangle and items; level -1, no previous clip.
  Ref<_CLIP> Clone(int* err) const;
  bool HasItems() const { return !items_.Empty(); }
  bool IsEmpty() const { return left > right || top > bottom; }

  int left = -1, right = -1, top = -1, bottom = -1;
  int level = -1;
  Ref<_CLIP> previous;  // the clip below on the device's stack

 private:
  Array<Ref<_CLIP_ITEM>> items_;
  Array<RegionSpan> merged_;  // working list of `VisibleSpans`, kept between rows
};

}  // namespace zq
