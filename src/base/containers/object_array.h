// Arrays of object pointers: `_BASECLS_ARRAY` owns its objects, `_REFCLS_ARRAY` holds a reference
// on each. Subclasses give an order by overriding `Compare`, which sorting and sorted insertion use.
//
// The block grows geometrically underneath; `Capacity` is the number of slots the array has been
// asked for (five more at a time when it fills), which is what callers see.
#pragma once

#include <array>

#include "base/containers/array.h"
#include "base/objects/object.h"

namespace zq {

/// What the two object arrays share. `Item` is `_BASE_CLASS` or `_REF_CLASS`.
template <class Item>
class PointerArray : public _BASE_CLASS {
 public:
  void destruct() override { RemoveAllItems(); }

  int Count() const { return items_.Size(); }
  int Capacity() const { return capacity_; }

  /// Reserves `n` slots in all; never shrinks.
  void SetSize(int n, int* err) {
    *err = ERR_OK;
    if (n <= capacity_) return;
    items_.SetApp(app());
    items_.Reserve(n, err);
    if (*err) return;
    capacity_ = n;
  }

  /// Appends `item`; returns its index, or -1 on a shortage.
  virtual int Add(Item* item, int* err) { return Insert(Count(), item, err); }

  /// Stores `item` at `index`, moving the rest up; an index at or past the end appends.
  virtual int Insert(int index, Item* item, int* err) {
    if (index < 0) index = 0;
    if (index > Count()) index = Count();
    if (!Room(err)) {
      Refuse(item);
      return -1;
    }
    Take(item);
    items_.Insert(index, item, err);
    return index;
  }

  /// Negative when `a` sorts before `b`, 0 when equal; the base finds every pair equal.
  virtual int Compare(Item* a, Item* b) { return 0; }

  /// Inserts into an array kept ascending by `Compare`; returns the index, or -1 on a shortage.
  int AscendAdd(Item* item, int* err) {
    const int at = Search(item, /*find=*/false);
    return at < 0 ? Add(item, err) : Insert(at, item, err);
  }

  /// The index of an item that `Compare` finds equal to `item`, by the same search; -1 when none.
  int FindItem(Item* item) { return Search(item, /*find=*/true); }

  Item* ElementAt(int index) const { return index >= 0 && index < Count() ? items_[index] : nullptr; }
  Item* operator[](int index) const { return ElementAt(index); }

  void Swap(int i, int j) { std::swap(items_[i], items_[j]); }

  /// Selection sort of [first, last]: the last of equal largest items goes to the end.
  void ShortSort(int first, int last) {
    while (last > first) {
      int largest = first;
      for (int i = first + 1; i <= last; ++i)
        if (Compare(items_[i], items_[largest]) >= 0) largest = i;
      Swap(largest, last);
      --last;
    }
  }

  /// Sorts ascending by `Compare`, not stably; needs no memory.
  void Sort(int* err);

  /// Lets go of `n` items from `index`; nothing unless the whole run lies inside the array.
  void RemoveItems(int index, int n) {
    if (n < 1 || index < 0 || int64_t{index} + n > Count()) return;
    for (int i = index; i < index + n; ++i) Drop(items_[i]);
    items_.RemoveRange(index, n);
  }

  void RemoveAllItems() {
    for (Item* item : items_) Drop(item);
    items_.Free();
    capacity_ = 0;
  }

 protected:
  /// An item enters the array.
  virtual void Take(Item* item) = 0;
  /// An item leaves the array.
  virtual void Drop(Item* item) = 0;
  /// An item could not be stored.
  virtual void Refuse(Item* item) = 0;

  Array<Item*>& items() { return items_; }

 private:
  bool Room(int* err) {
    if (Count() < capacity_) return true;
    const int want = capacity_ + 5;
    items_.SetApp(app());
    if (items_.Capacity() < want) {
      // Grow the block geometrically; the visible capacity still moves by five.
      int64_t block = int64_t{items_.Capacity()} * 2;
      if (block < want) block = want;
      if (block > INT32_MAX / 16) block = want;
      int status = ERR_OK;
      items_.Reserve(static_cast<int>(block), &status);
      if (status) return Fail(err, status, false);
    }
    capacity_ = want;
    return true;
  }

  // The sorted search: halving to a lower bound, then a scan of at most five items from it.
  int Search(Item* item, bool find) {
    const int count = Count();
    if (count == 0) return -1;
    int lo = 0, hi = count - 1;
    while (hi > lo) {
      const int step = (hi - lo) / 2;
      if (step == 0) break;
      const int mid = lo + step;
      if (Compare(item, items_[mid]) < 0)
        hi = mid;
      else
        lo = mid;
    }
    const int end = lo + 5 < count ? lo + 5 : count;
    for (int i = lo; i < end; ++i) {
      const int order = Compare(item, items_[i]);
      if (find ? order == 0 : order <= 0) return i;
    }
    return -1;
  }

  Array<Item*> items_;
  int capacity_ = 0;
};

template <class Item>
void PointerArray<Item>::Sort(int* err) {
  *err = ERR_OK;
  if (Count() < 2) return;
  // Continuing with the smaller range keeps the pending ranges within 30 entries.
  std::array<int, 30> lows, highs;
  int depth = 0;
  int lo = 0, hi = Count() - 1;
  for (;;) {
    if (hi - lo <= 8) {
      ShortSort(lo, hi);
    } else {
      Swap(lo + (hi - lo) / 2, lo);
      Item* pivot = items_[lo];
      int up = lo, down = hi + 1, limit = hi + 1;
      for (;;) {
        do ++up;
        while (up <= hi && Compare(items_[up], pivot) <= 0);
        down = limit - 1;
        while (down > lo && Compare(items_[down], pivot) >= 0) --down;
        if (down < up) break;
        Swap(up, down);
        limit = down;
      }
      Swap(lo, down);
      int next_lo = -1, next_hi = -1;
      if (down - 1 - lo < hi - up) {
        if (up < hi) lows[depth] = up, highs[depth++] = hi;
        if (lo + 1 < down) next_lo = lo, next_hi = down - 1;
      } else {
        if (lo + 1 < down) lows[depth] = lo, highs[depth++] = down - 1;
        if (up < hi) next_lo = up, next_hi = hi;
      }
      if (next_lo >= 0) {
        lo = next_lo, hi = next_hi;
        continue;
      }
    }
    if (depth == 0) return;
    --depth;
    lo = lows[depth], hi = highs[depth];
  }
}

/// An array that owns its objects: whatever it removes or still holds at the end it deletes.
class _BASECLS_ARRAY : public PointerArray<_BASE_CLASS> {
 public:
  static Owned<_BASECLS_ARRAY> New(void* app, int* err) { return Make<_BASECLS_ARRAY>(app, err); }

 protected:
  void Take(_BASE_CLASS*) override {}
  void Drop(_BASE_CLASS* item) override {
    if (item) item->delete_this(app());
  }
  // The caller handed the object over; it must not be lost or leak.
  void Refuse(_BASE_CLASS* item) override { Drop(item); }
};

/// An array that holds one reference per slot.
class _REFCLS_ARRAY : public PointerArray<_REF_CLASS> {
 public:
  static Owned<_REFCLS_ARRAY> New(void* app, int* err) { return Make<_REFCLS_ARRAY>(app, err); }
  static Owned<_REFCLS_ARRAY> New(void* app, int capacity, int* err) {
    return Make<_REFCLS_ARRAY>(app, err, capacity);
  }
  void Construct(int capacity, int* err) { SetSize(capacity, err); }

  int Add(_REF_CLASS* item, int* err) override {
    *err = ERR_OK;
    return PointerArray::Add(item, err);
  }
  int Insert(int index, _REF_CLASS* item, int* err) override {
    *err = ERR_OK;
    return PointerArray::Insert(index, item, err);
  }

  /// Removes the slot that holds this very pointer; 1 when it was held.
  int RemoveItem(_REF_CLASS* item) {
    if (!item) return 0;
    for (int i = 0; i < Count(); ++i) {
      if (items()[i] != item) continue;
      items().RemoveAt(i);
      ReleaseItem(item);
      return 1;
    }
    return 0;
  }

  /// Lets go of one item's reference; pools override it.
  virtual void ReleaseItem(_REF_CLASS* item) { item->Release(); }

 protected:
  void Take(_REF_CLASS* item) override {
    if (item) item->AddRef();
  }
  void Drop(_REF_CLASS* item) override {
    if (item) ReleaseItem(item);
  }
  void Refuse(_REF_CLASS*) override {}
};

}  // namespace zq
