// The geometry record of one shape: the adjust values of its preset outline, the coordinate box
// of a custom outline, and that outline itself when the shape has one.
//
// Readers fill a fresh record and hand it to the shape; the Office viewer interns equal records,
// so from then on a record is shared and never changed.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/hash_list.h"
#include "graphics/geometry/path.h"

namespace zq {

/// Preset outlines are built in a square of this side (centre c_GeoSize / 2).
constexpr int c_GeoSize = 21600;
/// An adjust value that was never set: the preset's default applies.
constexpr int c_AdjNotSet = static_cast<int>(0x80808080u);
/// Text rectangles are kept in 1/c_TextRectScale of the shape box.
constexpr int c_TextRectScale = 10000;

class _GEOMETRY_STYLE final : public _HASH_ITEM {
 public:
  static constexpr int kAdjustCount = 10;
  static constexpr int kFlagCount = 7;

  static Ref<_GEOMETRY_STYLE> New(void* app, int* err) { return Make<_GEOMETRY_STYLE>(app, err); }

  void destruct() override;
  int UseCompare() override { return 1; }
  int HashKey() override;
  /// 0 when equal; a record with a custom outline equals no other.
  int Compare(_HASH_ITEM* other) override;

  // Adjust values, 1-based as in the file formats; stored exactly as the reader gave them.
  int Adjust(int n) const { return n >= 1 && n <= kAdjustCount ? adjust_[n - 1] : c_AdjNotSet; }
  void SetAdjust(int n, int value) {
    if (n >= 1 && n <= kAdjustCount) adjust_[n - 1] = value;
  }
  /// Whether any adjust value is set.
  bool IsUseAdj() const;

  // The coordinate box of the custom outline (default 0, 0, 21600, 21600).
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Right() const { return right_; }
  int Bottom() const { return bottom_; }
  void SetGeometryBox(int left, int top, int right, int bottom) {
    left_ = left, top_ = top, right_ = right, bottom_ = bottom;
  }

  // Properties that are kept and compared but not drawn (OfficeArt 0x151, 0x152, 0x179-0x17f).
  int Extra(int n) const { return n == 0 ? extra_[0] : n == 1 ? extra_[1] : 0; }
  void SetExtra(int n, int value) {
    if (n == 0 || n == 1) extra_[n] = value;
  }
  int Flag(int n) const { return n >= 0 && n < kFlagCount ? flags_[n] : 0; }
  void SetFlag(int n, int value) {
    if (n >= 0 && n < kFlagCount) flags_[n] = value;
  }

  // The custom outline, in geometry-box coordinates.
  _PATH* ClientPath() const { return client_path_.get(); }
  bool ClientPathClosed() const { return client_path_closed_; }
  /// Replaces the custom outline (null removes it); the closed flag stays as it was.
  void SetClientPath(_PATH* path) { client_path_ = Ref<_PATH>(path); }
  /// Builds the custom outline from OfficeArt vertex and segment arrays (an empty segment array
  /// means a polyline through every vertex). A damaged outline leaves the record without one and
  /// the status at 0; only running out of memory is reported.
  void NewClientPath(std::span<const uint8_t> vertices, std::span<const uint8_t> segments, int* err);

 private:
  Ref<_PATH> client_path_;
  bool client_path_closed_ = false;
  int left_ = 0, top_ = 0, right_ = c_GeoSize, bottom_ = c_GeoSize;
  int adjust_[kAdjustCount] = {c_AdjNotSet, c_AdjNotSet, c_AdjNotSet, c_AdjNotSet, c_AdjNotSet,
                               c_AdjNotSet, c_AdjNotSet, c_AdjNotSet, c_AdjNotSet, c_AdjNotSet};
  int extra_[2] = {0, 0};
  int flags_[kFlagCount] = {0, 1, 1, 1, 0, 0, 1};
};

}  // namespace zq
