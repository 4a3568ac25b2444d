/*
 * Builds the chart-type records and answers which points a custom bar-of-pie split sends to the
 * second plot. Line and area records keep their flag word whole and decode it when the value type
 * is asked for; the others unpack it into separate bytes once, at creation. A factory whose
 * allocation yields nothing hands back the empty reference, so callers test the result before
 * using it. The two split classes give the same answers from different storage, a padded bit
 * string or a list of indexes.
 */
#include "chart/model/chart_types.h"

#include <algorithm>

namespace zq {

namespace {
uint8_t Bit(int flags, int bit) { return static_cast<uint8_t>((flags >> bit) & 1); }
}  // namespace

// Percent is tested first, so flags 3 (both bits) gives CHART_VALUE_PERCENT. Higher bits play no
// part: flags 5, stacked with shadow, gives CHART_VALUE_STACKED.
int StackValueType(int flags) {
  if (flags & 2) return CHART_VALUE_PERCENT;
  if (flags & 1) return CHART_VALUE_STACKED;
  return CHART_VALUE_PLAIN;
}

Ref<_XLS_LINE> _XLS_LINE::New(void* app, int flags, int* err) {
  Ref<_XLS_LINE> t = Make<_XLS_LINE>(app, err);
  if (t) t->flags = flags;
  return t;
}

Ref<_XLS_AREA> _XLS_AREA::New(void* app, int flags, int* err) {
  Ref<_XLS_AREA> t = Make<_XLS_AREA>(app, err);
  if (t) t->flags = flags;
  return t;
}

Ref<_XLS_BAR> _XLS_BAR::New(void* app, int overlap, int gap, int flags, int* err) {
  Ref<_XLS_BAR> t = Make<_XLS_BAR>(app, err);
  if (!t) return t;
  t->overlap = overlap;
  t->gap = gap;
  t->transposed = Bit(flags, 0);
  t->stacked = Bit(flags, 1);
  t->percent = Bit(flags, 2);
  t->shadow = Bit(flags, 3);
  return t;
}

// The percent byte decides alone, so a bar with percent set and stacked clear is still tabled as
// percent.
int _XLS_BAR::ValueType() const {
  if (percent) return CHART_VALUE_PERCENT;
  return stacked ? CHART_VALUE_STACKED : CHART_VALUE_PLAIN;
}

Ref<_XLS_PIE> _XLS_PIE::New(void* app, int first_angle, int hole_size, int flags, int* err) {
  Ref<_XLS_PIE> t = Make<_XLS_PIE>(app, err);
  if (!t) return t;
  t->first_angle = first_angle;
  t->hole_size = hole_size;
  t->shadow = Bit(flags, 0);
  t->leader_lines = Bit(flags, 1);
  return t;
}

Ref<_XLS_BOPPOP> _XLS_BOPPOP::New(void* app, int kind, int auto_split, int shadow, int split_type,
                                  int split_position, int split_percent, int second_size, int gap,
                                  double split_value, int* err) {
  Ref<_XLS_BOPPOP> t = Make<_XLS_BOPPOP>(app, err);
  if (!t) return t;
  t->kind = static_cast<uint8_t>(kind);
  t->auto_split = static_cast<uint8_t>(auto_split);
  t->shadow = static_cast<uint8_t>(shadow);
  t->split_type = split_type;
  t->split_position = split_position;
  t->split_percent = split_percent;
  t->second_size = second_size;
  t->gap = gap;
  t->split_value = split_value;
  return t;
}

Ref<_XLS_SCATTER> _XLS_SCATTER::New(void* app, int bubble_scale, int bubble_size_kind, int flags, int* err) {
  Ref<_XLS_SCATTER> t = Make<_XLS_SCATTER>(app, err);
  if (!t) return t;
  t->bubble_scale = bubble_scale;
  t->bubble_size_kind = bubble_size_kind;
  t->bubbles = Bit(flags, 0);
  t->show_negative_bubbles = Bit(flags, 1);
  t->shadow = Bit(flags, 2);
  return t;
}

Ref<_XLS_RADAR> _XLS_RADAR::Make(void* app, bool filled, int flags, int* err) {
  // The qualifier is needed because the class's own static Make hides the namespace template of
  // that name.
  Ref<_XLS_RADAR> t = zq::Make<_XLS_RADAR>(app, err);
  if (!t) return t;
  t->filled = filled;
  t->axis_labels = Bit(flags, 0);
  t->shadow = Bit(flags, 1);
  return t;
}

Ref<_XLS_SURFACE> _XLS_SURFACE::New(void* app, int flags, int* err) {
  Ref<_XLS_SURFACE> t = Make<_XLS_SURFACE>(app, err);
  if (!t) return t;
  t->fill = Bit(flags, 0);
  t->phong_shade = Bit(flags, 1);
  return t;
}

// ---- Custom splits

Ref<_BOPPOP_CUSTOM_97> _BOPPOP_CUSTOM_97::New(void* app, int count, std::span<const uint8_t> bits, int* err) {
  Ref<_BOPPOP_CUSTOM_97> c = Make<_BOPPOP_CUSTOM_97>(app, err);
  if (!c) return c;
  c->bits.SetApp(app);
  c->bits.Append(bits, err);
  if (*err) return nullptr;
  // A count beyond the bits given describes only the points that have a bit.
  const int64_t available = int64_t{c->bits.Size()} * 8;
  // Clamping keeps every accepted point inside the bits held: with 2 bytes, a count of 20 becomes
  // 16 and a negative count becomes 0.
  c->count = static_cast<int>(std::clamp<int64_t>(count, 0, available));
  // The unused bits come first, so 10 points in 2 bytes leave 6 to skip.
  c->pad_bits = static_cast<int>(available - c->count);
  return c;
}

// With count 10 and pad_bits 6, point 0 reads bit 6 of byte 0 (shift 1) and point 9 reads bit 7 of
// byte 1 (shift 0). Points outside the count answer 0 before any byte is touched.
int _BOPPOP_CUSTOM_97::PositionType(int point) const {
  if (point < 0 || point >= count) return 0;
  const int g = point + pad_bits;
  return (bits[g / 8] >> (7 - g % 8)) & 1;
}

// The search starts from 0, so an empty list gives 0.
int _BOPPOP_CUSTOM_2007::Count(int n) const {
  if (n > 0) return n;
  int largest = 0;
  for (int p : points) largest = std::max(largest, p);
  return largest;
}

int _BOPPOP_CUSTOM_2007::PositionType(int point) const {
  return std::find(points.begin(), points.end(), point) != points.end() ? 1 : 0;
}

}  // namespace zq
