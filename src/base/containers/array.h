// The engine's growable array, on the engine's allocator.
//
// It grows geometrically and reports a shortage through the status, leaving itself unchanged.
// Elements are moved, never copied, when the block grows, so it holds `Ref<T>` and `Owned<T>`
// as well as plain values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include "base/platform/memory.h"
#include "base/status.h"

namespace zq {

template <class T>
class Array {
 public:
  Array() = default;
  explicit Array(void* app) : app_(app) {}
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;
  Array(Array&& other) noexcept { Swap(other); }
  Array& operator=(Array&& other) noexcept {
    if (this != &other) {
      Free();
      Swap(other);
    }
    return *this;
  }
  ~Array() { Free(); }

  /// The application pointer its blocks are taken with.
  void SetApp(void* app) { app_ = app; }

  int Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  int Capacity() const { return capacity_; }

  T& operator[](int i) { return data_[i]; }
  const T& operator[](int i) const { return data_[i]; }
  /// The element at `i`, or null when `i` is outside the array.
  T* At(int i) { return i >= 0 && i < size_ ? data_ + i : nullptr; }
  const T* At(int i) const { return i >= 0 && i < size_ ? data_ + i : nullptr; }
  T& Last() { return data_[size_ - 1]; }
  const T& Last() const { return data_[size_ - 1]; }

  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T* Data() { return data_; }
  const T* Data() const { return data_; }
  std::span<T> Span() { return {data_, static_cast<size_t>(size_)}; }
  std::span<const T> Span() const { return {data_, static_cast<size_t>(size_)}; }

  /// Makes room for `count` elements in all.
  void Reserve(int count, int* err) {
    if (count <= capacity_) return;
    if (count < 0) return Fail(err, ERR_NO_MEMORY);
    Grow(count, err);  // the status tells
  }

  /// Appends `value`; returns its slot, or null on a shortage.
  T* Add(T value, int* err) {
    if (size_ == capacity_ && !GrowFor(size_ + 1, err)) return nullptr;
    T* slot = ::new (data_ + size_) T(std::move(value));
    ++size_;
    return slot;
  }

  /// Appends every element of `values`.
  void Append(std::span<const T> values, int* err) requires std::is_trivially_copyable_v<T> {
    if (values.empty()) return;
    const int64_t want = int64_t{size_} + static_cast<int64_t>(values.size());
    if (want > INT32_MAX) return Fail(err, ERR_NO_MEMORY);
    if (want > capacity_ && !GrowFor(static_cast<int>(want), err)) return;
    std::memcpy(static_cast<void*>(data_ + size_), values.data(), values.size() * sizeof(T));
    size_ = static_cast<int>(want);
  }

  /// Inserts `value` before index `at` (0..Size()).
  T* Insert(int at, T value, int* err) {
    if (at < 0 || at > size_) return Fail(err, ERR_BAD_ARGUMENT, nullptr);
    if (size_ == capacity_ && !GrowFor(size_ + 1, err)) return nullptr;
    ::new (data_ + size_) T();
    for (int i = size_; i > at; --i) data_[i] = std::move(data_[i - 1]);
    data_[at] = std::move(value);
    ++size_;
    return data_ + at;
  }

  /// Sets the size to `count`, default-constructing new elements.
  void Resize(int count, int* err) {
    if (count > capacity_) {
      Reserve(count, err);
      if (*err) return;
    }
    while (size_ < count) ::new (data_ + size_++) T();
    while (size_ > count) data_[--size_].~T();
  }

  void RemoveAt(int at) { RemoveRange(at, 1); }

  void RemoveRange(int at, int count) {
    if (at < 0 || count <= 0 || at >= size_) return;
    if (count > size_ - at) count = size_ - at;
    for (int i = at; i + count < size_; ++i) data_[i] = std::move(data_[i + count]);
    for (int i = 0; i < count; ++i) data_[--size_].~T();
  }

  /// Removes and returns the last element.
  T Pop() {
    T value = std::move(data_[size_ - 1]);
    data_[--size_].~T();
    return value;
  }

  /// Destroys the elements and keeps the block.
  void Clear() {
    while (size_ > 0) data_[--size_].~T();
  }

  /// Destroys the elements and returns the block.
  void Free() {
    Clear();
    if (data_) ext_free(app_, data_);
    data_ = nullptr;
    capacity_ = 0;
  }

 private:
  bool GrowFor(int needed, int* err) {
    int64_t next = capacity_ < 4 ? 4 : int64_t{capacity_} * 2;
    if (next < needed) next = needed;
    if (next > INT32_MAX / static_cast<int64_t>(sizeof(T))) next = needed;
    return Grow(static_cast<int>(next), err);
  }

  bool Grow(int capacity, int* err) {
    const uint64_t bytes = static_cast<uint64_t>(capacity) * sizeof(T);
    if (bytes > SIZE_MAX / 2) return Fail(err, ERR_NO_MEMORY, false);
    T* block;
    if constexpr (std::is_trivially_copyable_v<T>) {
      block = static_cast<T*>(ext_re_alloc(app_, data_, bytes));
      if (!block) return Fail(err, ERR_NO_MEMORY, false);
    } else {
      block = static_cast<T*>(ext_alloc(app_, bytes));
      if (!block) return Fail(err, ERR_NO_MEMORY, false);
      for (int i = 0; i < size_; ++i) {
        ::new (block + i) T(std::move(data_[i]));
        data_[i].~T();
      }
      if (data_) ext_free(app_, data_);
    }
    data_ = block;
    capacity_ = capacity;
    return true;
  }

  void Swap(Array& other) {
    std::swap(app_, other.app_);
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  void* app_ = nullptr;
  T* data_ = nullptr;
  int size_ = 0;
  int capacity_ = 0;
};

}  // namespace zq
