// The chart-type record of a chart group. Its class answers the two questions the rest of the
// charts turn on: the type id, which picks the drawer, and the value type, which picks the
// series-value table. The record also carries the settings of its type (bar gap and overlap,
// pie angle and hole, bar-of-pie split, bubbles, radar labels, surface fill).
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"

namespace zq {

/// Which drawer family a chart group belongs to.
enum CHART_TYPE_ID {
  CHART_TYPE_NONE = 0,
  CHART_TYPE_LINE = 1,
  CHART_TYPE_BAR = 2,  // bars and columns
  CHART_TYPE_AREA = 3,
  CHART_TYPE_PIE = 4,      // pies and doughnuts
  CHART_TYPE_BOPPOP = 5,   // bar of pie, pie of pie
  CHART_TYPE_SCATTER = 6,  // scatter and bubbles
  CHART_TYPE_RADAR = 7,
  CHART_TYPE_RADAR_AREA = 8,
  CHART_TYPE_SURFACE = 9,
};

/// How a chart's values are tabled.
enum CHART_VALUE_TYPE {
  CHART_VALUE_PLAIN = 1,
  CHART_VALUE_STACKED = 2,
  CHART_VALUE_PERCENT = 3,  // stacked to 100 %
  CHART_VALUE_BUBBLE = 4,
  CHART_VALUE_PIE = 5,
};

class _XLS_CHART_TYPE : public _REF_CLASS {
 public:
  virtual int Type() const { return CHART_TYPE_NONE; }
  virtual int ValueType() const { return CHART_VALUE_PLAIN; }
};

/// Value type of the line and area flags: bit 1 100 %, else bit 0 stacked, else plain.
int StackValueType(int flags);

class _XLS_LINE final : public _XLS_CHART_TYPE {
 public:
  enum Flag { kStacked = 1, kPercent = 2, kShadow = 4 };
  static Ref<_XLS_LINE> New(void* app, int* err) { return New(app, 0, err); }
  static Ref<_XLS_LINE> New(void* app, int flags, int* err);
  int Type() const override { return CHART_TYPE_LINE; }
  int ValueType() const override { return StackValueType(flags); }
  int flags = 0;
};

class _XLS_AREA final : public _XLS_CHART_TYPE {
 public:
  enum Flag { kStacked = 1, kPercent = 2, kShadow = 4 };
  static Ref<_XLS_AREA> New(void* app, int* err) { return New(app, 0, err); }
  static Ref<_XLS_AREA> New(void* app, int flags, int* err);
  int Type() const override { return CHART_TYPE_AREA; }
  int ValueType() const override { return StackValueType(flags & 0xFF); }
  int flags = 0;
};

class _XLS_BAR final : public _XLS_CHART_TYPE {
 public:
  static Ref<_XLS_BAR> New(void* app, int* err) { return New(app, 0, 150, 0, err); }
  /// Flags bits 0-3: transposed, stacked, percent, shadow.
  static Ref<_XLS_BAR> New(void* app, int overlap, int gap, int flags, int* err);
  int Type() const override { return CHART_TYPE_BAR; }
  int ValueType() const override;
  int overlap = 0;  // percent of the bar width, signed
  int gap = 150;    // percent of the bar width
  uint8_t transposed = 0, stacked = 0, percent = 0, shadow = 0;
};

class _XLS_PIE final : public _XLS_CHART_TYPE {
 public:
  static Ref<_XLS_PIE> New(void* app, int* err) { return New(app, 0, 0, 2, err); }
  /// Flags bit 0 shadow, bit 1 leader lines.
  static Ref<_XLS_PIE> New(void* app, int first_angle, int hole_size, int flags, int* err);
  int Type() const override { return CHART_TYPE_PIE; }
  int ValueType() const override { return CHART_VALUE_PIE; }
  int first_angle = 0;  // degrees
  int hole_size = 0;    // percent; 0 a pie
  uint8_t shadow = 0, leader_lines = 1;
};

class _XLS_BOPPOP final : public _XLS_CHART_TYPE {
 public:
  enum Kind { kPieOfPie = 1, kBarOfPie = 2 };
  enum Split { kByPosition = 0, kByValue = 1, kByPercent = 2, kCustom = 3 };
  static Ref<_XLS_BOPPOP> New(void* app, int* err) {
    return New(app, kPieOfPie, 1, 0, kByPosition, 2, 33, 75, 100, 0.0, err);
  }
  static Ref<_XLS_BOPPOP> New(void* app, int kind, int auto_split, int shadow, int split_type,
                              int split_position, int split_percent, int second_size, int gap,
                              double split_value, int* err);
  int Type() const override { return CHART_TYPE_BOPPOP; }
  int ValueType() const override { return CHART_VALUE_PIE; }
  uint8_t kind = kPieOfPie, auto_split = 1, shadow = 0;
  int split_type = kByPosition;
  int split_position = 2;  // points in the second plot; may be anything in a file
  int split_percent = 33;
  int second_size = 75;  // percent of the first plot
  int gap = 100;         // percent
  double split_value = 0;
};

class _XLS_SCATTER final : public _XLS_CHART_TYPE {
 public:
  static Ref<_XLS_SCATTER> New(void* app, int* err) { return New(app, 100, 1, 0, err); }
  /// Flags bit 0 bubbles, bit 1 show negative bubbles, bit 2 shadow.
  static Ref<_XLS_SCATTER> New(void* app, int bubble_scale, int bubble_size_kind, int flags, int* err);
  int Type() const override { return CHART_TYPE_SCATTER; }
  int ValueType() const override { return bubbles ? CHART_VALUE_BUBBLE : CHART_VALUE_PLAIN; }
  int bubble_scale = 100;    // percent
  int bubble_size_kind = 1;  // 1 area, 2 width
  uint8_t bubbles = 0, show_negative_bubbles = 0, shadow = 0;
};

/// Radar (type 7) and filled radar (type 8) share their fields.
class _XLS_RADAR final : public _XLS_CHART_TYPE {
 public:
  static Ref<_XLS_RADAR> New(void* app, int* err) { return New(app, 1, err); }
  /// Flags bit 0 axis labels, bit 1 shadow.
  static Ref<_XLS_RADAR> New(void* app, int flags, int* err) { return Make(app, false, flags, err); }
  static Ref<_XLS_RADAR> NewFilled(void* app, int flags, int* err) { return Make(app, true, flags, err); }
  int Type() const override { return filled ? CHART_TYPE_RADAR_AREA : CHART_TYPE_RADAR; }
  uint8_t filled = 0, axis_labels = 1, shadow = 0;

 private:
  static Ref<_XLS_RADAR> Make(void* app, bool filled, int flags, int* err);
};
using _XLS_RADARAREA = _XLS_RADAR;

class _XLS_SURFACE final : public _XLS_CHART_TYPE {
 public:
  static Ref<_XLS_SURFACE> New(void* app, int* err) { return New(app, 1, err); }
  /// Flags bit 0 fill, bit 1 Phong shading.
  static Ref<_XLS_SURFACE> New(void* app, int flags, int* err);
  int Type() const override { return CHART_TYPE_SURFACE; }
  uint8_t fill = 1, phong_shade = 0;
};

/// A custom split of a bar-of-pie: which points go to the second plot.
class _BOPPOP_CUSTOM : public _REF_CLASS {
 public:
  /// How many points the split describes, for a series of `n` points.
  virtual int Count(int n) const { return 0; }
  /// 1 when `point` goes to the second plot.
  virtual int PositionType(int point) const { return 0; }
};

/// The split as a bit string (BopPopCustom): after `pad_bits` leading bits, bit i belongs to
/// point i, read from the most significant bit of the first byte.
class _BOPPOP_CUSTOM_97 final : public _BOPPOP_CUSTOM {
 public:
  static Ref<_BOPPOP_CUSTOM_97> New(void* app, int count, std::span<const uint8_t> bits, int* err);
  int Count(int) const override { return count; }
  int PositionType(int point) const override;
  int count = 0;
  int pad_bits = 0;
  Array<uint8_t> bits;
};

/// The split as a list of point indexes (from a chart part).
class _BOPPOP_CUSTOM_2007 final : public _BOPPOP_CUSTOM {
 public:
  static Ref<_BOPPOP_CUSTOM_2007> New(void* app, int* err) { return Make<_BOPPOP_CUSTOM_2007>(app, err); }
  void Construct(int*) { points.SetApp(app()); }
  void AddPoint(int point, int* err) { points.Add(point, err); }
  /// n when positive, else the largest listed index.
  int Count(int n) const override;
  int PositionType(int point) const override;
  Array<int32_t> points;
};

}  // namespace zq
