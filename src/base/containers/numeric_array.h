// Arrays of plain numbers: `_INT_ARRAY`, `_SHORT_ARRAY`, `_FLOAT_ARRAY`, `_DOUBLE_ARRAY` and
// `_FIXED_ARRAY` (32-bit floats), all one template.
//
// `Capacity` is the number of elements asked for (`SetSize`, or one more per `Add`); `SetAt` writes
// only below it. The block underneath grows geometrically so that adding one by one stays linear.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"

namespace zq {

template <class T, class Sum, class Self>
class NumericArray : public _BASE_CLASS {
 public:
  /// An array with room for `capacity` elements.
  static Owned<Self> New(void* app, int capacity, int* err) { return Make<Self>(app, err, capacity); }
  void Construct(int capacity, int* err) { SetSize(capacity, err); }

  void destruct() override { items_.Free(); }

  int Count() const { return items_.Size(); }
  int Capacity() const { return capacity_; }
  const T* Data() const { return items_.Data(); }
  T* Data() { return items_.Data(); }

  /// Sets the capacity to exactly `n` (below 1: frees the block); the count is cut to it.
  void SetSize(int n, int* err) {
    *err = ERR_OK;
    if (n < 1) {
      items_.Free();
      capacity_ = 0;
      return;
    }
    if (n > items_.Capacity()) {
      items_.SetApp(app());
      items_.Reserve(n, err);
      if (*err) return;
    }
    if (Count() > n) items_.Resize(n, err);
    capacity_ = n;
  }

  /// Makes the capacity at least `n`.
  void Grow(int n, int* err) {
    *err = ERR_OK;
    if (n <= capacity_) return;
    if (n > items_.Capacity()) {
      int64_t block = int64_t{items_.Capacity()} * 2;
      if (block < n) block = n;
      if (block > INT32_MAX / static_cast<int64_t>(sizeof(T))) block = n;
      items_.SetApp(app());
      items_.Reserve(static_cast<int>(block), err);
      if (*err) return;
    }
    capacity_ = n;
  }

  void Add(T value, int* err) {
    Grow(Count() + 1, err);
    if (*err) return;
    items_.Add(value, err);
  }

  /// Stores `value` at `index` below the capacity, zero-filling up to it; never grows.
  void SetAt(int index, T value) {
    if (index < 0 || index >= capacity_) return;
    int err = ERR_OK;
    while (Count() <= index) items_.Add(T(0), &err);  // within the block: cannot fail
    items_[index] = value;
  }

  T GetAt(int index) const { return index >= 0 && index < Count() ? items_[index] : T(0); }

  /// The sum of `n` elements from `first`; 0 unless the run lies inside the array.
  Sum GetPlus(int first, int n) const {
    if (!Inside(first, n)) return Sum(0);
    Sum sum = Sum(0);
    for (int i = first; i < first + n; ++i) sum = Wrap(sum, items_[i]);
    return sum;
  }

  /// 1 when an element equals `value` (a NaN never does).
  int HasValue(T value) const { return ValueIndex(value) >= 0; }

  int ValueIndex(T value) const {
    for (int i = 0; i < Count(); ++i)
      if (items_[i] == value) return i;
    return -1;
  }

  /// The largest element, never below 0.
  T MaxValue() const {
    T best = T(0);
    for (T value : items_)
      if (value > best) best = value;
    return best;
  }

  void RemoveAt(int first, int n) {
    if (Inside(first, n)) items_.RemoveRange(first, n);
  }

  /// Empties the array, keeping blocks of up to 2048 elements for the next fill.
  void RemoveAll() {
    if (capacity_ > kKeptBlock) {
      items_.Free();
      capacity_ = 0;
    } else {
      items_.Clear();
    }
  }

  /// A copy with capacity equal to the count.
  Owned<Self> Clon(int* err) const {
    Owned<Self> copy = New(app(), Count(), err);
    if (!copy) return copy;
    copy->items_.Append(items_.Span(), err);
    return copy;
  }

 private:
  static constexpr int kKeptBlock = 2048;

  /// Whether the run of `n` from `first` lies inside the array (without overflowing).
  bool Inside(int first, int n) const { return n >= 1 && first >= 0 && int64_t{first} + n <= Count(); }

  // Integer sums wrap around as 32-bit values; float sums are plain.
  static Sum Wrap(Sum sum, T value) {
    if constexpr (std::is_integral_v<Sum>)
      return static_cast<Sum>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(value));
    else
      return sum + value;
  }

  Array<T> items_;
  int capacity_ = 0;
};

class _INT_ARRAY final : public NumericArray<int32_t, int32_t, _INT_ARRAY> {
 public:
  using NumericArray::New;
  static Owned<_INT_ARRAY> New(void* app, int* err) { return Make<_INT_ARRAY>(app, err); }
};
class _SHORT_ARRAY final : public NumericArray<int16_t, int32_t, _SHORT_ARRAY> {};
class _FLOAT_ARRAY final : public NumericArray<float, float, _FLOAT_ARRAY> {};
class _DOUBLE_ARRAY final : public NumericArray<double, double, _DOUBLE_ARRAY> {};
class _FIXED_ARRAY final : public NumericArray<float, float, _FIXED_ARRAY> {};

}  // namespace zq
