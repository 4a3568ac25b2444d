#include "graphics/image/image_registry.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zq {

namespace {
// The registry whose image mutex this thread holds, so that a low-memory call raised by an
// allocation under that mutex answers at once instead of waiting for itself.
thread_local const void* t_holding = nullptr;
}  // namespace

class _Image_Registry::Hold {
 public:
  /// Takes the image mutex; with `try_only` only when it is free (see `Held`).
  explicit Hold(_Image_Registry* registry, bool try_only = false) : mutex_(&registry->mutex_) {
    if (try_only) {
      held_ = mutex_->try_lock();
    } else {
      mutex_->lock();
    }
    if (held_) previous_ = std::exchange(t_holding, registry);
  }
  ~Hold() {
    if (!held_) return;
    t_holding = previous_;
    mutex_->unlock();
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  bool Held() const { return held_; }

 private:
  Mutex* mutex_;
  bool held_ = true;
  const void* previous_ = nullptr;
};

void _Image_Registry::Construct(ImageRegistryOwner* owner, int* err) {
  owner_ = owner;
  images_.SetApp(app());
  by_id_.SetApp(app());
  recordings_.SetApp(app());
  names_.SetApp(app());
  image_path_.SetApp(app());
  cache_ = _Image_Cache::New(app(), _Image_Cache::kMaxSlots, err);
}

void _Image_Registry::destruct() {
  DeleteSavedTemporary();
  Hold hold(this);
  if (cache_) cache_->ClearAll();
  by_id_.Free();
  images_.Free();
  recordings_.Free();
  names_.Free();
  metafile_objects_.reset();
}

void _Image_Registry::AddImage(_Image* image, int* err) {
  *err = ERR_OK;
  if (!image) return Fail(err, ERR_BAD_ARGUMENT);
  {
    Hold hold(this);
    images_.Reserve(images_.Size() + 1, err);
    if (*err) return;
    by_id_.Put(image->Id(), image, err);
    if (*err) return;
    images_.Add(Ref<_Image>(image), err);
    image->SetNumber(next_number_++);
    cache_->AddUnusedCache(image);
  }
  if (owner_) owner_->SetImageDrawable(image->Id());
}

ImageUse _Image_Registry::UseLocked(_Image* image) {
  if (!image) return {};
  // A picture never registered (a metafile's bitmap) is held only by its owner: the cache, which
  // holds no references, must not keep it, and it has no swap file of its own.
  if (image->Number() < 0) return image->HasPixels() ? ImageUse::Take(image) : ImageUse();
  // The use is taken first, so that the cache cannot choose this picture while it reloads.
  ImageUse use = ImageUse::Take(image);
  if (!cache_->AddCache(image)) return {};
  return use;
}

ImageUse _Image_Registry::FindImage(int id) {
  Hold hold(this);
  _Image** found = by_id_.Find(id);
  return found ? UseLocked(*found) : ImageUse();
}

ImageUse _Image_Registry::UseImage(_Image* image) {
  if (!image) return {};
  Hold hold(this);
  return UseLocked(image);
}

bool _Image_Registry::HasImage(int id) {
  Hold hold(this);
  return by_id_.Contains(id);
}

void _Image_Registry::DeleteAllImage() {
  Hold hold(this);
  cache_->ClearAll();
  by_id_.Clear();
  images_.Clear();
}

int _Image_Registry::ImageCount() {
  Hold hold(this);
  return images_.Size();
}

void _Image_Registry::AddRecording(int id, Ref<_REF_CLASS> recording, int* err) {
  *err = ERR_OK;
  {
    Hold hold(this);
    recordings_.Put(id, std::move(recording), err);
    if (*err) return;
  }
  if (owner_) owner_->SetImageDrawable(id);
}

_REF_CLASS* _Image_Registry::FindRecording(int id) {
  Hold hold(this);
  Ref<_REF_CLASS>* found = recordings_.Find(id);
  return found ? found->get() : nullptr;
}

int _Image_Registry::RecordingCount() {
  Hold hold(this);
  return recordings_.Size();
}

_REF_CLASS* _Image_Registry::MetafileObjects() {
  Hold hold(this);
  return metafile_objects_.get();
}

void _Image_Registry::SetMetafileObjects(Ref<_REF_CLASS> pool) {
  Hold hold(this);
  metafile_objects_ = std::move(pool);
}

void _Image_Registry::AddImageName(std::span<const uint16_t> name, int id, int* err) {
  *err = ERR_OK;
  Name entry;
  entry.text.SetApp(app());
  entry.text.Append(name, err);
  if (*err) return;
  entry.id = id;
  Hold hold(this);
  names_.Add(std::move(entry), err);
}

int _Image_Registry::FindImageId(std::span<const uint16_t> name) {
  Hold hold(this);
  for (const Name& entry : names_) {
    if (entry.text.Size() == static_cast<int>(name.size()) &&
        (name.empty() || std::memcmp(entry.text.Data(), name.data(), name.size() * 2) == 0))
      return entry.id;
  }
  return 0;
}

namespace {
constexpr int kLongestByteName = 1024;

// An 8-bit name as 16-bit units; false for no name.
bool WidenName(const uint8_t* bytes, int length, uint16_t* out, int* n) {
  if (!bytes) return false;
  if (length < 0) {
    length = 0;
    while (length < kLongestByteName && bytes[length] != 0) ++length;
  }
  *n = std::min(length, kLongestByteName);
  for (int i = 0; i < *n; ++i) out[i] = bytes[i];
  return true;
}
}  // namespace

void _Image_Registry::AddImageName(const uint8_t* name, int length, int id, int* err) {
  *err = ERR_OK;
  uint16_t units[kLongestByteName];
  int n = 0;
  if (!WidenName(name, length < 0 ? 0 : length, units, &n)) return Fail(err, ERR_BAD_ARGUMENT);
  AddImageName(std::span<const uint16_t>(units, static_cast<size_t>(n)), id, err);
}

int _Image_Registry::FindImageId(const uint8_t* bytes, int offset, int length) {
  uint16_t units[kLongestByteName];
  int n = 0;
  if (offset < 0 || !WidenName(bytes ? bytes + offset : nullptr, length, units, &n)) return 0;
  return FindImageId(std::span<const uint16_t>(units, static_cast<size_t>(n)));
}

void _Image_Registry::SetTemporary(const char* dir, int slot, int* err) {
  Hold hold(this);
  cache_->SetTemporary(dir, slot, err);
}

int _Image_Registry::LowMemory() {
  if (t_holding == this) return 0;
  // A thread that holds another registry's mutex only tries: two viewers short of memory at once
  // would otherwise wait for each other.
  Hold hold(this, t_holding != nullptr);
  if (!hold.Held()) return 0;
  if (!cache_->Prefix() || cache_->Capacity() == 0) return 0;
  if (!cache_->Caching() && cache_->BuildCaching(images_)) return 1;
  return cache_->SavingUnused(images_) ? 1 : 0;
}

void _Image_Registry::DeleteSavedTemporary() {
  Hold hold(this);
  if (!cache_ || !cache_->Prefix()) return;
  for (const Ref<_Image>& image : images_)
    if (image->UseCount() < 1) image->DeleteTemporary(cache_->Prefix());
}

}  // namespace zq
