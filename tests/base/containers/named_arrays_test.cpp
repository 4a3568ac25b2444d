/*
 * Checks containers through their public calls: arrays that delete their elements, arrays that
 * hold counted references, numeric arrays, and hash lists that share, replace or stack entries
 * with equal keys. Lifetimes are observed from outside, through RefCount() and g_deleted, which
 * Num and Box raise in destruct(), so a test that checks it sets it to 0 first. A temporary Ref
 * passed with get() ends with its statement, and the object lives on only if the container took a
 * reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/containers/hash_list.h"
#include "base/containers/numeric_array.h"
#include "base/containers/object_array.h"

namespace zq {
namespace {

int g_deleted = 0;

class Num final : public _REF_CLASS {
 public:
  void destruct() override { ++g_deleted; }
  int value = 0;
};

class Box final : public _BASE_CLASS {
 public:
  void destruct() override { ++g_deleted; }
  int value = 0;
};

/// A reference array ordered by value, counting its comparisons.
class SortedNums final : public _REFCLS_ARRAY {
 public:
  int Compare(_REF_CLASS* a, _REF_CLASS* b) override {
    ++compares;
    // The sign of the difference gives the order. This holds while the difference fits an int; the
    // values used here stay between -250 and 252.
    return static_cast<Num*>(a)->value - static_cast<Num*>(b)->value;
  }
  int compares = 0;
};

Ref<Num> NewNum(int value) {
  int err = 0;
  Ref<Num> n = Make<Num>(nullptr, &err);
  n->value = value;
  return n;
}

TEST(ObjectArrayTest, OwningArrayDeletesWhatItRemovesAndWhatItCannotStore) {
  g_deleted = 0;
  int err = 0;
  Owned<_BASECLS_ARRAY> array = _BASECLS_ARRAY::New(nullptr, &err);
  for (int i = 0; i < 5; ++i) array->Add(Make<Box>(nullptr, &err).release(), &err);
  EXPECT_EQ(array->Capacity(), 5);
  // Null is stored like any other element: it is the sixth, the block of 5 is full, and the
  // capacity goes to 10.
  array->Add(nullptr, &err);
  EXPECT_EQ(array->Capacity(), 10);
  EXPECT_EQ(array->ElementAt(-1), nullptr);
  EXPECT_EQ(array->ElementAt(array->Count()), nullptr);

  array->RemoveItems(3, 4);  // passes the end: nothing
  EXPECT_EQ(array->Count(), 6);
  array->RemoveItems(1, 3);
  EXPECT_EQ(array->Count(), 3);
  EXPECT_EQ(g_deleted, 3);

  // When the block cannot grow, the handed-over object is deleted, not leaked.
  int refused_at = -1;
  // The failure is armed after the box exists, so the refused allocation is the array's. An Add
  // that fits the spare capacity needs no allocation, hence the loop until one has to grow the
  // block.
  for (int i = 0; i < 100 && refused_at < 0; ++i) {
    Box* box = Make<Box>(nullptr, &err).release();
    testing::FailAllocationAfter(1);
    if (array->Add(box, &err) < 0) refused_at = i;
    testing::FailAllocationAfter(0);
  }
  ASSERT_GE(refused_at, 0);
  EXPECT_EQ(err, ERR_NO_MEMORY);
  EXPECT_EQ(g_deleted, 4);
  const int stored = array->Count();
  array.reset();
  EXPECT_EQ(g_deleted, 4 + stored - 1);  // the one null slot deletes nothing
}

TEST(ObjectArrayTest, AscendAddFindAndSortKeepTheOrder) {
  int err = 0;
  Owned<SortedNums> array = Make<SortedNums>(nullptr, &err);
  for (int v : {1, 3, 5}) array->AscendAdd(NewNum(v).get(), &err);
  EXPECT_EQ(array->AscendAdd(NewNum(4).get(), &err), 2);
  EXPECT_EQ(array->AscendAdd(NewNum(6).get(), &err), 4);
  Ref<Num> key = NewNum(5);
  // key was never stored, so the match comes from Compare, not from the address: 5 sits at index 3
  // of 1, 3, 4, 5, 6.
  EXPECT_EQ(array->FindItem(key.get()), 3);
  key->value = 2;
  EXPECT_EQ(array->FindItem(key.get()), -1);

  // A large shuffled array comes out ascending and keeps its references.
  array->RemoveAllItems();
  std::vector<int> values;
  // 503 is prime and does not divide 7919, so the 500 remainders all differ: the values are
  // shuffled, without ties, within -250 to 252.
  for (int i = 0; i < 500; ++i) values.push_back((i * 7919) % 503 - 250);
  for (int v : values) array->Add(NewNum(v).get(), &err);
  array->Sort(&err);
  ASSERT_EQ(err, 0);
  std::sort(values.begin(), values.end());
  for (int i = 0; i < 500; ++i) ASSERT_EQ(static_cast<Num*>(array->ElementAt(i))->value, values[i]);
  // Each temporary reference ended with its Add, so exactly 1 shows that sorting neither kept an
  // extra reference nor dropped the array's own.
  EXPECT_EQ(array->ElementAt(0)->RefCount(), 1);

  // Nine items are sorted by selection alone: exactly 8+7+...+1 comparisons.
  array->RemoveAllItems();
  for (int v : {9, 3, 7, 1, 8, 2, 6, 4, 5}) array->Add(NewNum(v).get(), &err);
  array->compares = 0;
  array->Sort(&err);
  EXPECT_EQ(array->compares, 36);
  EXPECT_EQ(static_cast<Num*>(array->ElementAt(8))->value, 9);
}

TEST(ObjectArrayTest, ReferenceArrayReleasesOnlyThePointerItHolds) {
  g_deleted = 0;
  int err = 0;
  Owned<_REFCLS_ARRAY> array = _REFCLS_ARRAY::New(nullptr, 3, &err);
  EXPECT_EQ(array->Capacity(), 3);
  Ref<Num> kept = NewNum(1);
  array->Add(kept.get(), &err);
  array->Add(NewNum(1).get(), &err);
  EXPECT_EQ(kept->RefCount(), 2);
  Ref<Num> stranger = NewNum(1);
  // stranger has the same value as both stored items but another address, so nothing matches:
  // removal goes by pointer, unlike FindItem in SortedNums.
  EXPECT_EQ(array->RemoveItem(stranger.get()), 0);
  EXPECT_EQ(array->RemoveItem(kept.get()), 1);
  EXPECT_EQ(kept->RefCount(), 1);
  EXPECT_EQ(array->Count(), 1);
  array.reset();
  EXPECT_EQ(g_deleted, 1);
}

TEST(NumericArrayTest, CapacityGovernsSetAtAndRemoveAllKeepsSmallBlocks) {
  int err = 0;
  Owned<_INT_ARRAY> ints = _INT_ARRAY::New(nullptr, 8, &err);
  ints->Add(1, &err);
  ints->Add(2, &err);
  // Index 5 is past the count of 2 but below the capacity of 8, so the count becomes 6 and the
  // skipped slots 2 to 4 read as 0.
  ints->SetAt(5, 9);
  EXPECT_EQ(ints->Count(), 6);
  EXPECT_EQ(ints->GetAt(3), 0);
  EXPECT_EQ(ints->GetAt(5), 9);
  ints->SetAt(8, 7);  // at the capacity: nothing
  EXPECT_EQ(ints->Count(), 6);
  EXPECT_EQ(ints->GetAt(6), 0);
  EXPECT_EQ(ints->GetAt(-1), 0);
  // The arguments are a start and a length: 1 + 2 + 0 + 0 + 0 + 9 = 12. Starting at 1, six
  // elements would reach index 6, beyond the last, and the result is 0, not a partial sum.
  EXPECT_EQ(ints->GetPlus(0, 6), 12);
  EXPECT_EQ(ints->GetPlus(1, 6), 0);
  EXPECT_EQ(ints->ValueIndex(9), 5);

  ints->SetSize(3, &err);
  EXPECT_EQ(ints->Count(), 3);
  EXPECT_EQ(ints->Capacity(), 3);
  for (int i = 0; i < 3000; ++i) ints->Add(i, &err);
  EXPECT_EQ(ints->Capacity(), 3003);  // one more per Add, whatever the block does
  // A capacity of 3003 is given up while 2048 below is kept, so the limit for keeping the block
  // lies between them.
  ints->RemoveAll();
  EXPECT_EQ(ints->Capacity(), 0);
  ints->SetSize(2048, &err);
  ints->RemoveAll();
  EXPECT_EQ(ints->Capacity(), 2048);

  Owned<_SHORT_ARRAY> shorts = _SHORT_ARRAY::New(nullptr, 2, &err);
  shorts->Add(-3, &err);
  shorts->Add(-7, &err);
  EXPECT_EQ(shorts->MaxValue(), 0);
  EXPECT_EQ(shorts->GetPlus(0, 2), -10);

  Owned<_DOUBLE_ARRAY> doubles = _DOUBLE_ARRAY::New(nullptr, 2, &err);
  doubles->Add(NAN, &err);
  doubles->Add(-0.0, &err);
  // The search follows ==: NaN equals nothing, itself included, while -0.0 equals 0.0.
  EXPECT_EQ(doubles->HasValue(NAN), 0);
  EXPECT_EQ(doubles->HasValue(0.0), 1);
  Owned<_DOUBLE_ARRAY> copy = doubles->Clon(&err);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Capacity(), 2);
  EXPECT_TRUE(std::signbit(copy->GetAt(1)));

  testing::FailAllocationAfter(1);
  Owned<_FLOAT_ARRAY> none = _FLOAT_ARRAY::New(nullptr, 4, &err);
  testing::FailAllocationAfter(0);
  EXPECT_FALSE(none);
  EXPECT_EQ(err, ERR_NO_MEMORY);
}

// ---- hash lists

class Style final : public _HASH_ITEM {
 public:
  int UseCompare() override { return 1; }
  int HashKey() override { return key; }
  // 0 means equal and 1 different, with no order. The key is left out, so a test can give unequal
  // items the same key and crowd them into one chain.
  int Compare(_HASH_ITEM* other) override { return static_cast<Style*>(other)->value == value ? 0 : 1; }
  int key = 0, value = 0;
};

Ref<Style> NewStyle(int key, int value) {
  int err = 0;
  Ref<Style> s = Make<Style>(nullptr, &err);
  s->key = key;
  s->value = value;
  return s;
}

TEST(HashListTest, InterningSharesEqualItemsWithinTheWindow) {
  int err = 0;
  Owned<_HASH_LIST> list = _HASH_LIST::New(nullptr, 1, &err);
  Ref<Style> first = NewStyle(1, 10);
  EXPECT_EQ(list->AddItem(first.get()), first.get());
  Ref<Style> equal = NewStyle(1, 10);
  // AddItem returns the item the list really holds, so a caller must go on with the result. equal
  // was not taken in, and its count stays 1.
  EXPECT_EQ(list->AddItem(equal.get()), first.get());
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(equal->RefCount(), 1);
  // 20 other items in the one chain push the first out of the window.
  for (int i = 0; i < 20; ++i) list->AddItem(NewStyle(1, 100 + i).get());
  EXPECT_EQ(list->AddItem(equal.get()), equal.get());
  EXPECT_EQ(list->Count(), 22);

  // Keys that differ only above bit 15 share a bucket.
  Owned<_HASH_LIST> wide = _HASH_LIST::New(nullptr, 7, &err);
  // The low 16 bits of both keys are 3, hence bucket 3 of 7. The whole second key, 65539, would
  // give 65539 % 7 = 5.
  Ref<Style> low = NewStyle(3, 1), high = NewStyle(3 + 0x10000, 2);
  wide->AddItem(low.get());
  wide->AddItem(high.get());
  int walked = 0;
  for (_HASH_ITEM* item = wide->EnumFirst(); item; item = wide->EnumNext()) ++walked;
  EXPECT_EQ(walked, 2);
  EXPECT_EQ(wide->TableRootItem(3), high.get());  // newest first
  EXPECT_EQ(wide->TableRootItem(3)->Next(), low.get());
  EXPECT_EQ(wide->RemoveItem(low.get()), 1);
  EXPECT_EQ(low->RefCount(), 1);

  // A bucket count of 0 or less still gives one working bucket rather than a division by zero,
  // and negative keys find their bucket in the id and pointer tables.
  for (int buckets : {0, -5}) {
    Owned<_HASH_LIST> none = _HASH_LIST::New(nullptr, buckets, &err);
    ASSERT_EQ(err, ERR_OK);
    EXPECT_EQ(none->AddItem(low.get()), low.get());
    EXPECT_EQ(none->FindItem(low.get()), low.get());
    Ref<_ID_HASH_LIST> ids = _ID_HASH_LIST::New(nullptr, buckets, &err);
    Ref<_ID_HASH_ITEM> item = Make<_ID_HASH_ITEM>(nullptr, &err);
    item->id = -9;
    ids->AddItem(item.get());
    EXPECT_EQ(ids->FindItem(-9), item.get());
    Owned<_BASECLS_HASH_LIST> map = _BASECLS_HASH_LIST::New(nullptr, buckets, &err);
    map->Add(-3, none.get(), &err);
    EXPECT_EQ(map->LookUp(-3), none.get());
  }
}

Ref<_ID_HASH_ITEM> NewIdItem(int id) {
  int err = 0;
  Ref<_ID_HASH_ITEM> item = Make<_ID_HASH_ITEM>(nullptr, &err);
  item->id = id;
  return item;
}

TEST(HashListTest, IdListReplacesEnumeratesAndMoves) {
  g_deleted = 0;
  int err = 0;
  Ref<_ID_HASH_LIST> list = _ID_HASH_LIST::New(nullptr, 5, &err);
  EXPECT_EQ(list->RefCount(), 1);

  _ID_HASH_ITEM* cursor_item = nullptr;
  int cursor = -1;
  EXPECT_EQ(list->Enum(&cursor_item, &cursor), nullptr);
  EXPECT_EQ(cursor, 6);

  Ref<_ID_HASH_ITEM> a = NewIdItem(7), b = NewIdItem(7);
  list->AddItem(a.get());
  // Same id, so b takes the place of a and the list's reference to a is released. The plain hash
  // list above keeps the first instead.
  list->AddItem(b.get());
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(a->RefCount(), 1);
  EXPECT_EQ(list->FindItem(7), b.get());

  for (int id = 0; id < 3000; ++id) list->AddItem(NewIdItem(id * 3).get());
  EXPECT_EQ(list->Count(), 3001);
  EXPECT_EQ(list->FindItem(2997)->id, 2997);
  EXPECT_EQ(list->FindItem(7), b.get());
  int seen = 0;
  cursor = -1;
  cursor_item = nullptr;
  while (list->Enum(&cursor_item, &cursor)) ++seen;
  EXPECT_EQ(seen, 3001);

  Owned<_ID_HASH_Finder> finder = _ID_HASH_Finder::New(nullptr, list.get(), &err);
  bool more = false;
  int end = 0, walked = 0;
  ASSERT_EQ(finder->EnumFirst(&more), 1);
  while (finder->EnumNext(&more, &end)) ++walked;
  EXPECT_EQ(walked, seen);
  EXPECT_EQ(end, 1);

  Ref<_ID_HASH_LIST> other = _ID_HASH_LIST::New(nullptr, 5, &err);
  Ref<_ID_HASH_LIST> odd = _ID_HASH_LIST::New(nullptr, 6, &err);
  other->AddItem(NewIdItem(7).get());      // held in `list` already: released
  other->AddItem(NewIdItem(10000).get());  // new
  // With six buckets against five, odd is turned down. A successful move empties the source even
  // where an id was already present, and there the existing item wins, the reverse of AddItem.
  EXPECT_EQ(list->MoveFrom(odd.get()), 0);
  EXPECT_EQ(list->MoveFrom(other.get()), 1);
  EXPECT_EQ(other->Count(), 0);
  EXPECT_EQ(list->Count(), seen + 1);
  EXPECT_EQ(list->FindItem(7), b.get());
  EXPECT_NE(list->FindItem(10000), nullptr);
  EXPECT_EQ(list->RemoveItem(10000), 1);
  EXPECT_EQ(list->FindItem(10000), nullptr);
}

TEST(HashListTest, BasePointerListAndArrayList) {
  int err = 0;
  Owned<_BASECLS_HASH_LIST> map = _BASECLS_HASH_LIST::New(nullptr, 7, &err);
  // In C++ -1 % 7 is -1, which is no index; adding 7 gives bucket 6.
  EXPECT_EQ(map->BucketOf(-1), 6);
  Owned<Box> one = Make<Box>(nullptr, &err), two = Make<Box>(nullptr, &err);
  map->Add(-1, one.get(), &err);
  // Equal keys stack up here: the newest is found first, and RemoveKey takes off just that one.
  // The map holds bare pointers, since one and two remain owned by this test.
  map->Add(-1, two.get(), &err);
  EXPECT_EQ(map->LookUp(-1), two.get());
  map->RemoveKey(-1);
  EXPECT_EQ(map->LookUp(-1), one.get());
  // Key 6 falls into the same bucket as -1, so the key itself must be compared too.
  EXPECT_EQ(map->LookUp(6), nullptr);

  class Entry final : public _ARRAY_HASH_ITEM {
   public:
    int Compare(_ARRAY_HASH_ITEM* other) override {
      return static_cast<Entry*>(other)->value == value ? 0 : 1;
    }
    int value = 0;
  };
  Owned<_ARRAY_HASH_LIST> list = _ARRAY_HASH_LIST::New(nullptr, &err);
  auto entry = [](int value) {
    int e = 0;
    Ref<Entry> item = Make<Entry>(nullptr, &e);
    item->value = value;
    return item;
  };
  EXPECT_EQ(list->ItemAt(0), nullptr);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(list->AddItem(entry(i).get(), &err), i + 1);
  Ref<Entry> late = entry(20);
  EXPECT_EQ(list->AddItem(late.get(), &err), 21);  // within the window: shared
  Ref<Entry> early = entry(0);
  EXPECT_EQ(list->AddItem(early.get(), &err), 22);  // beyond it: added again
  EXPECT_EQ(list->Capacity(), 22);
  EXPECT_EQ(list->ItemAt(22), early.get());
  EXPECT_EQ(list->ItemAt(23), nullptr);
}

}  // namespace
}  // namespace zq
