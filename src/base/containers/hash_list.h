// Chained hash tables of the engine, and a short-window interning array.
//
// - `_HASH_LIST` holds `_HASH_ITEM`s that hash and compare themselves; with `UseCompare` an item
//   equal to one already held is not added and the held one is returned (how styles are shared).
// - `_ID_HASH_LIST` holds `_ID_HASH_ITEM`s keyed by an integer id, unique in the list.
// - `_BASECLS_HASH_LIST` maps integer keys to objects it does not own.
// - `_ARRAY_HASH_LIST` addresses items by 1-based index and reuses an equal one among the last 20.
//
// Bucket counts are fixed by the creator and chains are newest first, which enumeration shows.
// Lookups by id go through a side index that grows with the list.
#pragma once

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "base/objects/object.h"

namespace zq {

class _HASH_LIST;
class _ID_HASH_LIST;

class _HASH_ITEM : public _REF_CLASS {
 public:
  void destruct() override { next_ = nullptr; }
  /// Non-zero when an equal held item is to be shared instead of adding this one.
  virtual int UseCompare() { return 0; }
  virtual int HashKey() { return 0; }
  /// 0 when `other` equals this item.
  virtual int Compare(_HASH_ITEM* other) { return -1; }

  _HASH_ITEM* Next() const { return next_; }

 private:
  friend class _HASH_LIST;
  _HASH_ITEM* next_ = nullptr;
};

class _HASH_LIST : public _BASE_CLASS {
 public:
  static Owned<_HASH_LIST> New(void* app, int buckets, int* err) {
    return Make<_HASH_LIST>(app, err, buckets);
  }
  void Construct(int buckets, int* err) { hash_Construct(buckets, err); }
  void hash_Construct(int buckets, int* err);
  void destruct() override;

  int Count() const { return count_; }
  int BucketCount() const { return buckets_.Size(); }

  /// Adds `item`, or returns an equal held one when the item asks for sharing.
  _HASH_ITEM* AddItem(_HASH_ITEM* item);
  /// The first held item that `Compare`s equal to `key`, or null.
  _HASH_ITEM* FindItem(_HASH_ITEM* key);
  /// Removes this very item; 1 when it was held.
  int RemoveItem(_HASH_ITEM* item);
  void RemoveAllItem();

  _HASH_ITEM* EnumFirst();
  _HASH_ITEM* EnumNext();
  _HASH_ITEM* TableRootItem(int bucket) const {
    return bucket >= 0 && bucket < BucketCount() ? buckets_[bucket] : nullptr;
  }

 private:
  static constexpr int kInternWindow = 20;
  int BucketOf(_HASH_ITEM* item) const;
  void ResetEnum() {
    enum_bucket_ = -1;
    enum_item_ = nullptr;
  }

  Array<_HASH_ITEM*> buckets_;
  int count_ = 0;
  int enum_bucket_ = -1;
  _HASH_ITEM* enum_item_ = nullptr;
};

class _ID_HASH_ITEM : public _REF_CLASS {
 public:
  void destruct() override { next_ = nullptr; }
  int id = -1;

  _ID_HASH_ITEM* Next() const { return next_; }

 private:
  friend class _ID_HASH_LIST;
  friend class _ID_HASH_Finder;
  _ID_HASH_ITEM* next_ = nullptr;
};

class _ID_HASH_LIST : public _REF_CLASS {
 public:
  static Ref<_ID_HASH_LIST> New(void* app, int buckets, int* err) {
    return Make<_ID_HASH_LIST>(app, err, buckets);
  }
  void Construct(int buckets, int* err) { hash_Construct(buckets, err); }
  void hash_Construct(int buckets, int* err);
  void destruct() override;

  /// The key an id is bucketed by.
  virtual int HashKey(int id) { return id; }

  int Count() const { return count_; }
  int BucketCount() const { return buckets_.Size(); }

  /// Adds `item`, releasing a held item with the same id first.
  void AddItem(_ID_HASH_ITEM* item);
  _ID_HASH_ITEM* FindItem(int id);
  int RemoveItem(_ID_HASH_ITEM* item);
  int RemoveItem(int id);
  void RemoveAllItem();

  _ID_HASH_ITEM* EnumFirst();
  _ID_HASH_ITEM* EnumNext();
  _ID_HASH_ITEM* FirstItem(int bucket) const {
    return bucket >= 0 && bucket < BucketCount() ? buckets_[bucket] : nullptr;
  }

  /// A walk whose state the caller holds, so several can run at once. A cursor of -1 starts one;
  /// at the end it answers null and leaves the cursor past the buckets.
  _ID_HASH_ITEM* Enum(_ID_HASH_ITEM** current, int* cursor) const;

  /// Takes every item of `other` (same bucket count only; else 0); items whose id is held here
  /// already are released. `other` is left empty.
  int MoveFrom(_ID_HASH_LIST* other);

 private:
  friend class _ID_HASH_Finder;
  int BucketOf(int id) { return static_cast<int>(static_cast<uint16_t>(HashKey(id)) % BucketCount()); }
  _ID_HASH_ITEM* ChainFind(int id);
  void Unlink(_ID_HASH_ITEM* item, _ID_HASH_ITEM* previous, int bucket);
  void IndexPut(_ID_HASH_ITEM* item);

  Array<_ID_HASH_ITEM*> buckets_;
  int count_ = 0;
  int enum_bucket_ = -1;
  _ID_HASH_ITEM* enum_item_ = nullptr;
  // Id to item, for lookups over thousands of shapes or pages; given up (and the chains walked)
  // if it once cannot grow.
  HashMap<int, _ID_HASH_ITEM*> index_;
  bool index_ok_ = true;
};

/// Walks an `_ID_HASH_LIST` from outside, holding a reference on it.
class _ID_HASH_Finder : public _BASE_CLASS {
 public:
  static Owned<_ID_HASH_Finder> New(void* app, _ID_HASH_LIST* list, int* err) {
    return Make<_ID_HASH_Finder>(app, err, list);
  }
  void Construct(_ID_HASH_LIST* list, int* err) { list_ = Ref<_ID_HASH_LIST>(list); }

  /// Moves to the first item; `more` tells whether there is one.
  int EnumFirst(bool* more);
  /// Returns the current item and moves on; `more` tells whether a further one exists.
  _ID_HASH_ITEM* EnumNext(bool* more, int* end);

 private:
  void SkipEmpty();
  Ref<_ID_HASH_LIST> list_;
  int bucket_ = -1;
  _ID_HASH_ITEM* item_ = nullptr;
};

/// Integer keys to objects that the list does not own; several items may share a key.
class _BASECLS_HASH_LIST : public _BASE_CLASS {
 public:
  static Owned<_BASECLS_HASH_LIST> New(void* app, int buckets, int* err) {
    return Make<_BASECLS_HASH_LIST>(app, err, buckets);
  }
  void Construct(int buckets, int* err);
  void destruct() override { RemoveAllKeys(); }

  void Add(int key, _BASE_CLASS* object, int* err);
  /// The object most recently added under `key`, or null.
  _BASE_CLASS* LookUp(int key) const;
  void RemoveKey(int key);
  void RemoveAllKeys();

  int BucketOf(int key) const {
    const int n = buckets_.Size();
    const int r = key % n;
    return r < 0 ? r + n : r;
  }

 private:
  struct Item {
    Item* next;
    _BASE_CLASS* object;
    int key;
  };
  Array<Item*> buckets_;
};

class _ARRAY_HASH_ITEM : public _REF_CLASS {
 public:
  /// 0 when `other` equals this item.
  virtual int Compare(_ARRAY_HASH_ITEM* other) { return -1; }
};

class _ARRAY_HASH_LIST : public _BASE_CLASS {
 public:
  static Owned<_ARRAY_HASH_LIST> New(void* app, int* err) { return Make<_ARRAY_HASH_LIST>(app, err); }
  void destruct() override { RemoveAllItem(); }

  /// The 1-based index of `item`, or of an equal one among the last 20; 0 on a shortage.
  int AddItem(_ARRAY_HASH_ITEM* item, int* err);
  _ARRAY_HASH_ITEM* ItemAt(int index) const {
    return index >= 1 && index <= items_.Size() ? items_[index - 1].get() : nullptr;
  }
  int Count() const { return items_.Size(); }
  int Capacity() const { return capacity_; }
  void SetSize(int n, int* err);
  void RemoveAllItem() { items_.Clear(); }

 private:
  static constexpr int kInternWindow = 20;
  Array<Ref<_ARRAY_HASH_ITEM>> items_;
  int capacity_ = 0;
};

}  // namespace zq
