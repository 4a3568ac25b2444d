// The most-recently-used table of a registry's pictures and their swap prefix. When memory runs
// short, pictures that nobody uses are written to swap files and their pixels freed; using a
// picture again brings its pixels back. The table holds no references: the registry's list does.
#pragma once

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/platform/mutex.h"
#include "graphics/image/image.h"

namespace zq {

class _Image_Cache final : public _BASE_CLASS {
 public:
  static constexpr int kMaxSlots = 20;
  static constexpr int kMinSlots = 5;
  static constexpr int kMaxDirectory = 2048;

  static Owned<_Image_Cache> New(void* app, int capacity, int* err) {
    return Make<_Image_Cache>(app, err, capacity);
  }
  void Construct(int capacity, int* err) { BuildTable(capacity, err); }
  void destruct() override;

  /// Sets the slot count: below 1 none, 1-4 become 5, above 20 become 20; entries stay.
  void BuildTable(int capacity, int* err);
  int Capacity() const { return slots_.Size(); }
  bool Caching() const { return caching_; }

  /// The prefix of swap files: the directory (backslashes as "/"), one "/", the slot and "-".
  void SetTemporary(const char* dir, int slot, int* err);
  const char* Prefix() const { return prefix_; }

  /// `image` is used now: it moves to slot 0, an evicted unused picture is swapped out, and the
  /// answer is whether `image` has its pixels.
  bool AddCache(_Image* image);
  /// `image` was just registered: it takes a free slot (or the last one), without reordering.
  void AddUnusedCache(_Image* image);
  /// Turns caching on: fills the slots in list order, swapping out unused pictures beyond them.
  bool BuildCaching(const Array<Ref<_Image>>& images);
  /// Frees the pixels of one unused picture, preferring the oldest slot (never slots 0 and 1).
  bool SavingUnused(const Array<Ref<_Image>>& images);
  void Forget(_Image* image);
  void ClearAll();
  _Image* Slot(int i) const { return slots_[i]; }

 private:
  bool SaveOut(_Image* image);

  Array<_Image*> slots_;
  bool caching_ = false;
  char* prefix_ = nullptr;
  Mutex mutex_;
};

}  // namespace zq
