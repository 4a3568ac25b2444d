// Rectangles of floating objects that text flows around, and the blocked intervals of one line
// band. Word and HWP layout both keep the rectangles placed so far on a page here and fill a line
// only in the free spans between the intervals that a band answers.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"

namespace zq {

/// One blocked interval of a band: [left, right), and how far the blocking object reaches beyond
/// the band's start, so that a line can skip below it.
struct WrapInterval {
  int32_t left = 0;
  int32_t right = 0;
  int32_t depth = 0;
};

/// The blocked intervals of one band, in ascending order of left. Intervals that overlap or leave
/// a gap too narrow for text are merged.
class _Wrap_LRect_Array final : public _BASE_CLASS {
 public:
  static Owned<_Wrap_LRect_Array> New(void* app, int* err) { return Make<_Wrap_LRect_Array>(app, err); }

  /// Gaps up to this width (about a quarter of an inch) hold no text: both sides merge.
  static constexpr int kMergeGap = 146;

  /// Adds an interval, growing a conflicting one to the union; answers the index that holds it,
  /// -1 on shortage.
  int AddRect(int left, int right, int depth, int* err);
  int AddRect(const WrapInterval& interval, int* err) {
    return AddRect(interval.left, interval.right, interval.depth, err);
  }
  /// Whether `a` and `b` overlap or lie at most `kMergeGap` apart.
  static bool IsConflict(const WrapInterval& a, const WrapInterval& b);
  /// Index of an interval that conflicts with `interval`, else -1.
  int FindConflict(const WrapInterval& interval) const;

  int Count() const { return items_.Size(); }
  const WrapInterval& At(int i) const { return items_[i]; }
  void Clear() { items_.Clear(); }

 private:
  Array<WrapInterval> items_;
};

/// The rectangles placed on a page, in ascending order of top. A rectangle may be keyed by the
/// object that placed it: placing that object again replaces its rectangle, so an object blocks
/// text once however often layout positions it.
class _Wrap_Rect_Array final : public _BASE_CLASS {
 public:
  static Owned<_Wrap_Rect_Array> New(void* app, int* err) { return Make<_Wrap_Rect_Array>(app, err); }

  struct Rect {
    const void* owner = nullptr;                       // the object that placed it; null for none
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  };

  /// Adds the rectangle (x, y, width, height); with an owner, replaces the owner's rectangle.
  /// Answers false and adds nothing (removing the owner's old one) when the size is empty, or on
  /// shortage (status set).
  bool AddRect(int x, int y, int width, int height, int* err, const void* owner = nullptr);
  /// Removes the owner's rectangle; false when it has none.
  bool RemoveOwner(const void* owner);
  const Rect* Find(const void* owner) const;
  void Clear() { rects_.Clear(); }
  int Count() const { return rects_.Size(); }
  const Rect& At(int i) const { return rects_[i]; }

  /// Fills `out` with the intervals that block the horizontal band [top, top + height). A band
  /// that only touches a rectangle's top edge is blocked by it; one that starts at its bottom is not.
  void LineArray(int top, int height, _Wrap_LRect_Array* out, int* err) const;
  /// The same for the vertical band [x, x + width): a rectangle blocks it when either edge of the
  /// band lies inside the rectangle's horizontal extent; intervals run along Y.
  void VertLineArray(int x, int width, _Wrap_LRect_Array* out, int* err) const;

 private:
  int IndexOf(const void* owner) const;
  Array<Rect> rects_;
};

}  // namespace zq
