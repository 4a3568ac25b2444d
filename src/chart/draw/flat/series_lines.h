// What the drawers of scatter and radar charts share: the series of a chart group, their
// legend key with its marker, the pen of a series or point, and the walk over major ticks.
#pragma once

#include <cmath>

#include "chart/draw/chart_drawer.h"

namespace zq {

class _2D_SERIES_LINE_DRAW : public _CHART_DRAW_Hcy {
 protected:
  /// One chart group being drawn.
  struct SeriesGroup {
    _XLS_AXIS_GROUP* axes = nullptr;
    int format = 0;  // index of the chart group in its axis group
    int number = 0;  // its drawing order, which its series name
    bool markers = false, vary = false;
    Array<int> series;  // series arrays of the value table
    Ref<_LEGEND_MARKER> marker;
  };

  /// Major values from major step `first` up to the maximum, at most `limit` of them.
  template <class F>
  static void ForEachMajor(const ValueScale& s, F&& f, int limit = kMaxMajor, int first = 0) {
    if (!(s.range > 0) || !(s.major_unit > 0)) return;
    for (int i = first; i < first + limit; ++i) {
      const double v = s.MajorValue(i);
      if (!std::isfinite(v) || v > s.maximum + s.range * 1e-9) break;
      f(v);
    }
  }

  /// Minor values between the minimum and the maximum, at most `kMaxMinor`, leaving out the
  /// major ones when `skip_majors`; none on a logarithmic scale.
  template <class F>
  static void ForEachMinor(const ValueScale& s, F&& f, bool skip_majors = true) {
    if (s.logarithmic || !(s.range > 0) || !(s.minor_unit > 0)) return;
    for (int k = 1; k <= kMaxMinor; ++k) {
      const double v = s.minimum + k * s.minor_unit;
      if (!(v < s.maximum)) break;
      const double steps = s.major_unit > 0 ? (v - s.minimum) / s.major_unit : 0.5;
      if (!skip_majors || std::fabs(steps - std::round(steps)) > 1e-9) f(v);
    }
  }

  /// Appends a tick across `at` (x of a vertical axis, `vertical`; else y of a horizontal one)
  /// at `pos` along it: `mark` outside (away from the plot, on the side `outward` points to),
  /// inside, or across the axis.
  static void AddTick(_PATH* path, bool vertical, int at, int pos, int mark, int outward, int length,
                      int* err);

  /// Starts a group: its index, number and series (in value-table order).
  void BeginGroup(SeriesGroup& g, _XLS_AXIS_GROUP* axes, int format, int* err);
  /// The default data format of the group; a secondary group without one uses the primary's.
  const _XLS_DATA_FMT* GroupFormat(const SeriesGroup& g) const;
  /// Colours vary by point: the group says so, it has one series, and neither that series nor
  /// the group gives a line of its own (`null_counts`: a line that draws nothing counts as none).
  bool VariesByPoint(const SeriesGroup& g, bool null_counts) const;
  /// Some series of the group draws its line at one of its first `points` points: the point's
  /// line format, else the series', else the group's, draws something. Keys of groups whose
  /// lines are all hidden show the marker alone, in less room.
  bool AnyLineShown(const SeriesGroup& g, int points) const;
  /// A listed series, or one of its points, has a marker format of its own.
  bool SeriesHaveMarkers(const SeriesGroup& g) const;
  /// The line-and-marker key of the group, with the group's marker when it or one of its
  /// series shows markers.
  void AddLineKey(SeriesGroup& g, bool line_shown, int* err);
  /// Allows the group's series on `key` and adds it to the drawing's keys.
  void AddKey(const SeriesGroup& g, _LEGEND_KEY* key, int* err);
  /// The pen of series array s (point -1 the whole series): its own line format, else the
  /// group's unless automatic; automatic colour 32 + the series' number (the point's when
  /// colours vary).
  void SeriesLinePalette(_DC* dc, const SeriesGroup& g, int s, int point, int* err);

  /// The group's marker of a point at (x, y); nothing where the device would clip it all.
  void DrawMarkerAt(_DC* dc, const SeriesGroup& g, int x, int y, int series, int point, int* err);

  static constexpr int kMaxMajor = 20;
  static constexpr int kMaxMinor = 200;
};

}  // namespace zq
