/*
 * Keeps bare picture pointers in a small table, most recently used first, and swaps out the pixels
 * of pictures that fall off its end unless they are in use. Swapping needs a prefix from
 * SetTemporary, and AddCache and AddUnusedCache leave the table alone until BuildCaching has
 * turned caching on. Since the table owns nothing, Forget or ClearAll must run before a listed
 * picture is destroyed.
 */
#include "graphics/image/image_cache.h"

#include <cstdio>
#include <cstring>

namespace zq {

void _Image_Cache::destruct() {
  if (prefix_) ext_free(app(), prefix_);
  prefix_ = nullptr;
}

void _Image_Cache::BuildTable(int capacity, int* err) {
  *err = ERR_OK;
  slots_.SetApp(app());
  capacity = capacity <= 0          ? 0
             : capacity < kMinSlots ? kMinSlots
             : capacity > kMaxSlots ? kMaxSlots
                                    : capacity;
  Lock hold(mutex_);
  const int old = slots_.Size();
  slots_.Resize(capacity, err);
  // Added slots must be null, because null is what marks a slot as free.
  for (int i = old; i < slots_.Size(); ++i) slots_[i] = nullptr;
}

void _Image_Cache::SetTemporary(const char* dir, int slot, int* err) {
  *err = ERR_OK;
  Lock hold(mutex_);
  if (prefix_) ext_free(app(), prefix_);
  // With a null directory, or when the allocation below fails, the prefix stays null and SwapName
  // refuses to form a file name.
  prefix_ = nullptr;
  if (!dir) return;
  const size_t length = strnlen(dir, kMaxDirectory);
  // The 16 extra bytes cover a slash, an int of up to 11 characters, the dash and the terminator,
  // 14 in all.
  auto* prefix = static_cast<char*>(ext_alloc(app(), length + 16));
  if (!prefix) return Fail(err, ERR_NO_MEMORY);
  for (size_t i = 0; i < length; ++i) prefix[i] = dir[i] == '\\' ? '/' : dir[i];
  size_t at = length;
  // Directory "C:\tmp" with slot 3 becomes "C:/tmp/3-", and picture number 12 then swaps to
  // "C:/tmp/3-12".
  if (at == 0 || prefix[at - 1] != '/') prefix[at++] = '/';
  std::snprintf(prefix + at, 16, "%d-", slot);
  prefix_ = prefix;
}

bool _Image_Cache::SaveOut(_Image* image) { return image->UseCount() <= 0 && image->SaveTemporary(prefix_); }

bool _Image_Cache::AddCache(_Image* image) {
  if (!caching_ || slots_.Empty()) return image->HasPixels();
  {
    Lock hold(mutex_);
    const int count = slots_.Size();
    int at = count - 1;
    for (int i = 0; i < count; ++i) {
      if (!slots_[i] || slots_[i] == image) {
        at = i;
        break;
      }
    }
    // In a full table A B C, using C gives C A B and evicts nothing; using a new D gives D A B and
    // evicts C.
    _Image* evicted = slots_[at] == image ? nullptr : slots_[at];
    for (int i = at; i > 0; --i) slots_[i] = slots_[i - 1];
    slots_[0] = image;
    // An evicted picture still in use keeps its pixels; SavingUnused can find it later through the
    // registry's list.
    if (evicted) SaveOut(evicted);
  }
  return image->LoadTemporary(prefix_);
}

void _Image_Cache::AddUnusedCache(_Image* image) {
  if (!caching_ || slots_.Empty()) return;
  Lock hold(mutex_);
  const int count = slots_.Size();
  for (int i = 0; i < count; ++i) {
    if (slots_[i] == image) return;
    if (!slots_[i]) {
      slots_[i] = image;
      return;
    }
  }
  // No slot was free, so the last one holds a picture and the pointer cannot be null.
  _Image* evicted = slots_[count - 1];
  slots_[count - 1] = image;
  SaveOut(evicted);
}

bool _Image_Cache::BuildCaching(const Array<Ref<_Image>>& images) {
  if ((caching_ && !slots_.Empty()) || !prefix_ || slots_.Empty()) return false;
  Lock hold(mutex_);
  caching_ = true;
  bool freed = false;
  int slot = 0;
  for (const Ref<_Image>& image : images) {
    if (slot < slots_.Size()) {
      slots_[slot++] = image.get();
    } else if (image->HasPixels() && SaveOut(image.get())) {
      // Caching stays on even if nothing is freed. With 20 slots and 25 pictures, only the last
      // five are candidates here.
      freed = true;
    }
  }
  return freed;
}

bool _Image_Cache::SavingUnused(const Array<Ref<_Image>>& images) {
  Lock hold(mutex_);
  for (int i = slots_.Size() - 1; i >= 2; --i) {
    _Image* image = slots_[i];
    if (!image || !image->HasPixels() || image->UseCount() > 0) continue;
    if (SaveOut(image)) {
      // The emptied slot is free for the next picture.
      slots_[i] = nullptr;
      return true;
    }
  }
  // Beyond the table: any picture with pixels that nobody uses, except the two newest slots.
  for (const Ref<_Image>& image : images) {
    if (!image->HasPixels() || image->UseCount() > 0) continue;
    if (!slots_.Empty() && image.get() == slots_[0]) continue;
    if (slots_.Size() > 1 && image.get() == slots_[1]) continue;
    if (SaveOut(image.get())) return true;
  }
  return false;
}

void _Image_Cache::Forget(_Image* image) {
  Lock hold(mutex_);
  for (_Image*& slot : slots_)
    if (slot == image) slot = nullptr;
}

void _Image_Cache::ClearAll() {
  Lock hold(mutex_);
  for (_Image*& slot : slots_) slot = nullptr;
}

}  // namespace zq
