/*
 * Files items into singly linked chains, one per bucket, with new ones pushed at the head; the
 * last class uses a flat array instead. `_HASH_LIST` and `_ID_HASH_LIST` take a reference when an
 * item enters and give it back when it leaves. The id list also mirrors its chains in a hash map
 * of plain pointers, and walks the chains if that map cannot grow. Walk state lives in the list,
 * in a caller's cursor, or in a finder that looks one item ahead. Construction has to succeed
 * first: without buckets, adds, lookups and removals do nothing.
 */
#include "base/containers/hash_list.h"

namespace zq {
namespace {

// Creators name the bucket count; a table always has at least one bucket.
template <class T>
void MakeBuckets(Array<T*>& buckets, void* app, int count, int* err) {
  buckets.SetApp(app);
  // New slots are value-initialised, so each chain starts as null. If the block cannot be had the
  // array stays empty, and later calls test for that before they take a remainder by the bucket
  // count.
  buckets.Resize(count < 1 ? 1 : count, err);
}

}  // namespace

// ---- _HASH_LIST

void _HASH_LIST::hash_Construct(int buckets, int* err) { MakeBuckets(buckets_, app(), buckets, err); }

void _HASH_LIST::destruct() {
  RemoveAllItem();
  buckets_.Free();
}

// The 16-bit cast makes negative keys usable: -1 becomes 65535, which in 100 buckets gives 35. The
// bucket is worked out anew for add, find and removal, so an item's hash key must not change while
// it is held.
int _HASH_LIST::BucketOf(_HASH_ITEM* item) const {
  return static_cast<int>(static_cast<uint16_t>(item->HashKey()) % BucketCount());
}

_HASH_ITEM* _HASH_LIST::AddItem(_HASH_ITEM* item) {
  ResetEnum();
  if (!item || BucketCount() == 0) return nullptr;
  const int bucket = BucketOf(item);
  // The window bounds the cost of an add on a long chain; an equal item further down is not
  // noticed and the new one is held beside it. When a held item is returned, no reference is taken
  // on it or on `item`.
  if (item->UseCompare()) {
    int seen = 0;
    for (_HASH_ITEM* held = buckets_[bucket]; held && seen < kInternWindow; held = held->next_, ++seen)
      if (held->Compare(item) == 0) return held;
  }
  item->next_ = buckets_[bucket];
  buckets_[bucket] = item;
  item->AddRef();
  ++count_;
  return item;
}

_HASH_ITEM* _HASH_LIST::FindItem(_HASH_ITEM* key) {
  if (!key || BucketCount() == 0) return nullptr;
  // Unlike the add, this searches the full chain. `key` must hash like the item sought, or another
  // chain is searched.
  for (_HASH_ITEM* held = buckets_[BucketOf(key)]; held; held = held->next_)
    if (held->Compare(key) == 0) return held;
  return nullptr;
}

int _HASH_LIST::RemoveItem(_HASH_ITEM* item) {
  ResetEnum();
  if (!item || BucketCount() == 0) return 0;
  // `link` is the address of the pointer that leads to the current item, either the bucket head or
  // a neighbour's `next_`, so the first item needs no special case.
  for (_HASH_ITEM** link = &buckets_[BucketOf(item)]; *link; link = &(*link)->next_) {
    if (*link != item) continue;
    *link = item->next_;
    // Cleared before the release, which may drop the last reference.
    item->next_ = nullptr;
    --count_;
    item->Release();
    return 1;
  }
  return 0;
}

void _HASH_LIST::RemoveAllItem() {
  ResetEnum();
  for (_HASH_ITEM*& head : buckets_) {
    // A loop, not recursion: chains can be long.
    while (_HASH_ITEM* item = head) {
      head = item->next_;
      item->next_ = nullptr;
      item->Release();
    }
  }
  count_ = 0;
}

_HASH_ITEM* _HASH_LIST::EnumFirst() {
  ResetEnum();
  return EnumNext();
}

_HASH_ITEM* _HASH_LIST::EnumNext() {
  // The reset state is bucket -1 with no item, so the increment below begins at bucket 0. The end
  // resets it too: a call after the null starts a new walk. Adding or removing an item also
  // restarts it.
  if (enum_item_) enum_item_ = enum_item_->next_;
  while (!enum_item_ && ++enum_bucket_ < BucketCount()) enum_item_ = buckets_[enum_bucket_];
  if (!enum_item_) ResetEnum();
  return enum_item_;
}

// ---- _ID_HASH_LIST

void _ID_HASH_LIST::hash_Construct(int buckets, int* err) {
  index_.SetApp(app());
  MakeBuckets(buckets_, app(), buckets, err);
}

void _ID_HASH_LIST::destruct() {
  RemoveAllItem();
  buckets_.Free();
  index_.Free();
}

void _ID_HASH_LIST::IndexPut(_ID_HASH_ITEM* item) {
  if (!index_ok_) return;
  int err = ERR_OK;
  index_.Put(item->id, item, &err);
  // An index lacking one item would make `FindItem` miss it, so the index is dropped whole. The
  // chains hold every item and answer until the list is emptied.
  if (err) {
    index_ok_ = false;
    index_.Free();
  }
}

_ID_HASH_ITEM* _ID_HASH_LIST::ChainFind(int id) {
  for (_ID_HASH_ITEM* item = buckets_[BucketOf(id)]; item; item = item->next_)
    if (item->id == id) return item;
  return nullptr;
}

_ID_HASH_ITEM* _ID_HASH_LIST::FindItem(int id) {
  if (BucketCount() == 0) return nullptr;
  if (!index_ok_) return ChainFind(id);
  _ID_HASH_ITEM* const* found = index_.Find(id);
  return found ? *found : nullptr;
}

void _ID_HASH_LIST::AddItem(_ID_HASH_ITEM* item) {
  if (!item || BucketCount() == 0) return;
  // Done before linking, so an id occurs once in the chain and the index. The id must stay fixed
  // while the item is held, since both places are found by it.
  RemoveItem(item->id);
  const int bucket = BucketOf(item->id);
  item->next_ = buckets_[bucket];
  buckets_[bucket] = item;
  item->AddRef();
  ++count_;
  IndexPut(item);
}

void _ID_HASH_LIST::Unlink(_ID_HASH_ITEM* item, _ID_HASH_ITEM* previous, int bucket) {
  (previous ? previous->next_ : buckets_[bucket]) = item->next_;
  item->next_ = nullptr;
  --count_;
  // Must precede the release: the entry is found through `item->id`, and the index holds no
  // reference of its own.
  if (index_ok_) index_.Remove(item->id);
  // A walk standing on this item starts over at the next `EnumNext`; one standing elsewhere
  // carries on.
  if (enum_item_ == item) {
    enum_item_ = nullptr;
    enum_bucket_ = -1;
  }
  item->Release();
}

int _ID_HASH_LIST::RemoveItem(_ID_HASH_ITEM* item) {
  if (!item || BucketCount() == 0) return 0;
  const int bucket = BucketOf(item->id);
  for (_ID_HASH_ITEM *held = buckets_[bucket], *previous = nullptr; held;
       previous = held, held = held->next_) {
    if (held != item) continue;
    Unlink(held, previous, bucket);
    return 1;
  }
  return 0;
}

int _ID_HASH_LIST::RemoveItem(int id) {
  if (BucketCount() == 0) return 0;
  if (index_ok_ && !index_.Find(id)) return 0;
  const int bucket = BucketOf(id);
  for (_ID_HASH_ITEM *held = buckets_[bucket], *previous = nullptr; held;
       previous = held, held = held->next_) {
    if (held->id != id) continue;
    Unlink(held, previous, bucket);
    return 1;
  }
  return 0;
}

void _ID_HASH_LIST::RemoveAllItem() {
  for (_ID_HASH_ITEM*& head : buckets_) {
    while (_ID_HASH_ITEM* item = head) {
      head = item->next_;
      item->next_ = nullptr;
      item->Release();
    }
  }
  count_ = 0;
  enum_bucket_ = -1;
  enum_item_ = nullptr;
  index_.Clear();
  // Chains and index are both empty and agree again, so an index given up earlier is back in use.
  index_ok_ = true;
}

_ID_HASH_ITEM* _ID_HASH_LIST::EnumFirst() {
  enum_bucket_ = -1;
  enum_item_ = nullptr;
  return EnumNext();
}

_ID_HASH_ITEM* _ID_HASH_LIST::EnumNext() {
  if (enum_item_) enum_item_ = enum_item_->next_;
  while (!enum_item_ && ++enum_bucket_ < BucketCount()) enum_item_ = buckets_[enum_bucket_];
  if (!enum_item_) enum_bucket_ = -1;
  return enum_item_;
}

// With three buckets and one item in bucket 1, a cursor of -1 becomes 0, then 1, and the item is
// returned. The next call runs past bucket 2 and leaves 4, one more than the count, which makes
// further calls answer null. `*current` must still be alive, as its `next_` is read.
_ID_HASH_ITEM* _ID_HASH_LIST::Enum(_ID_HASH_ITEM** current, int* cursor) const {
  if (!current || !cursor) return nullptr;
  const int buckets = BucketCount();
  if (*cursor > buckets) return nullptr;
  _ID_HASH_ITEM* item = nullptr;
  if (*cursor < 0) {
    *cursor = 0;
    item = buckets ? buckets_[0] : nullptr;
  } else if (*current) {
    item = (*current)->next_;
  }
  while (!item && ++*cursor < buckets) item = buckets_[*cursor];
  if (!item) *cursor = buckets + 1;
  *current = item;
  return item;
}

int _ID_HASH_LIST::MoveFrom(_ID_HASH_LIST* other) {
  if (!other || other == this || other->BucketCount() != BucketCount()) return 0;
  for (int bucket = 0; bucket < BucketCount(); ++bucket) {
    _ID_HASH_ITEM* incoming = other->buckets_[bucket];
    other->buckets_[bucket] = nullptr;
    _ID_HASH_ITEM* const before = buckets_[bucket];  // the chain as it was before this bucket moved
    // References move along with the items, so none is added. With four buckets, ids 1, 5 and 9
    // share bucket 1: if this chain is 5 and the other is 9, 5, 1, the result is 1, 9, 5 and the
    // incoming 5 is released. Checking against `before` is enough because ids within `other` are
    // already unique.
    while (_ID_HASH_ITEM* item = incoming) {
      incoming = item->next_;
      item->next_ = nullptr;
      bool held = false;
      for (_ID_HASH_ITEM* mine = before; mine && !held; mine = mine->next_) held = mine->id == item->id;
      if (held) {
        item->Release();
        continue;
      }
      item->next_ = buckets_[bucket];
      buckets_[bucket] = item;
      ++count_;
      IndexPut(item);
    }
  }
  other->count_ = 0;
  other->enum_bucket_ = -1;
  other->enum_item_ = nullptr;
  other->index_.Clear();
  other->index_ok_ = true;
  return 1;
}

// ---- _ID_HASH_Finder

void _ID_HASH_Finder::SkipEmpty() {
  // A `bucket_` of -1 marks a finished walk; the test for it keeps the loop from starting again at
  // bucket 0.
  const int buckets = list_->BucketCount();
  while (!item_ && bucket_ >= 0 && ++bucket_ < buckets) item_ = list_->buckets_[bucket_];
  if (!item_) bucket_ = -1;
}

int _ID_HASH_Finder::EnumFirst(bool* more) {
  bucket_ = 0;
  item_ = list_->FirstItem(0);
  if (!item_) SkipEmpty();
  if (more) *more = item_ != nullptr;
  return item_ ? 1 : 0;
}

// The finder already stands on the following item when `current` is returned, so the caller may
// remove `current`, but not that following item. `end` is written only when nothing is left.
_ID_HASH_ITEM* _ID_HASH_Finder::EnumNext(bool* more, int* end) {
  _ID_HASH_ITEM* current = item_;
  if (!current) {
    if (more) *more = false;
    if (end) *end = 1;
    return nullptr;
  }
  item_ = current->next_;
  if (!item_) SkipEmpty();
  if (more) *more = item_ != nullptr;
  return current;
}

// ---- _BASECLS_HASH_LIST

void _BASECLS_HASH_LIST::Construct(int buckets, int* err) { MakeBuckets(buckets_, app(), buckets, err); }

// Duplicates are not looked for; the newest hides the older ones. After adding a and then b under
// 7, `LookUp(7)` gives b, and one `RemoveKey(7)` brings a back.
void _BASECLS_HASH_LIST::Add(int key, _BASE_CLASS* object, int* err) {
  if (buckets_.Empty()) return Fail(err, ERR_FAILED);
  auto* item = static_cast<Item*>(ext_alloc(app(), sizeof(Item)));
  if (!item) return Fail(err, ERR_NO_MEMORY);
  *err = ERR_OK;
  Item*& head = buckets_[BucketOf(key)];
  *item = Item{head, object, key};
  head = item;
}

_BASE_CLASS* _BASECLS_HASH_LIST::LookUp(int key) const {
  if (buckets_.Empty()) return nullptr;
  for (Item* item = buckets_[BucketOf(key)]; item; item = item->next)
    if (item->key == key) return item->object;
  return nullptr;
}

void _BASECLS_HASH_LIST::RemoveKey(int key) {
  if (buckets_.Empty()) return;
  for (Item** link = &buckets_[BucketOf(key)]; *link; link = &(*link)->next) {
    if ((*link)->key != key) continue;
    Item* item = *link;
    *link = item->next;
    ext_free(app(), item);
    return;
  }
}

void _BASECLS_HASH_LIST::RemoveAllKeys() {
  for (Item*& head : buckets_) {
    while (Item* item = head) {
      head = item->next;
      ext_free(app(), item);
    }
  }
}

// ---- _ARRAY_HASH_LIST

void _ARRAY_HASH_LIST::SetSize(int n, int* err) {
  *err = ERR_OK;
  if (n <= capacity_) return;
  items_.SetApp(app());
  items_.Reserve(n, err);
  if (!*err) capacity_ = n;
}

int _ARRAY_HASH_LIST::AddItem(_ARRAY_HASH_ITEM* item, int* err) {
  *err = ERR_OK;
  const int count = items_.Size();
  // Newest first: with 25 items held, positions 24 down to 5 are compared, which are indices 25 to
  // 6.
  for (int i = count - 1; i >= 0 && i >= count - kInternWindow; --i)
    if (items_[i] && items_[i]->Compare(item) == 0) return i + 1;
  if (count == items_.Capacity()) {
    // The block grows geometrically; the capacity callers see moves one at a time.
    items_.SetApp(app());
    // Reserving here means the `Add` below finds room and need not grow.
    items_.Reserve(count < 8 ? 8 : count * 2, err);
    if (*err) return 0;
  }
  items_.Add(Ref<_ARRAY_HASH_ITEM>(item), err);
  if (capacity_ < count + 1) capacity_ = count + 1;
  return count + 1;
}

}  // namespace zq
