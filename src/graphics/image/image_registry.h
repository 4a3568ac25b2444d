// The pictures of one document: decoded images by id, their cache and swap files, recorded
// metafile drawings by id, and picture names. The document's viewer holds one registry and tells
// it, through `ImageRegistryOwner`, which page trackers to wake when a picture becomes drawable.
//
// Locking: the image mutex guards the lists and the cache; the cache's own mutex is taken inside
// it, after the image mutex. Uses are taken under the image mutex and given back on any thread.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "base/objects/object.h"
#include "base/platform/mutex.h"
#include "graphics/image/image.h"
#include "graphics/image/image_cache.h"

namespace zq {

class _DATA_READER;

/// What the viewer lends its registry.
class ImageRegistryOwner {
 public:
  /// A picture with this id can now be drawn.
  virtual void SetImageDrawable(int id) = 0;
  /// The pixel format of the viewer's drawing device.
  virtual int DeviceFormat() const { return IMAGE_FORMAT_RGBA; }

 protected:
  ~ImageRegistryOwner() = default;
};

class _Image_Registry final : public _BASE_CLASS {
 public:
  /// The host's default size limit of one picture, in bytes of RGBA pixels.
  static constexpr uint32_t kDefaultSizeLimit = 0x500000;

  static Owned<_Image_Registry> New(void* app, ImageRegistryOwner* owner, int* err) {
    return Make<_Image_Registry>(app, err, owner);
  }
  void Construct(ImageRegistryOwner* owner, int* err);
  void destruct() override;

  /// Pictures larger than this many bytes as RGBA are reduced while decoded; 0 or 1 means none.
  void SetSizeLimit(uint32_t bytes) { size_limit_ = bytes; }
  uint32_t SizeLimit() const { return size_limit_; }
  int DeviceFormat() const { return owner_ ? owner_->DeviceFormat() : IMAGE_FORMAT_RGBA; }

  /// Registers a decoded picture under its id and wakes the pages waiting for it.
  void AddImage(_Image* image, int* err);
  /// One use of the picture with `id`, its pixels in memory; empty when there is none or its
  /// pixels cannot be brought back.
  ImageUse FindImage(int id);
  /// The same for a picture already at hand.
  ImageUse UseImage(_Image* image);
  bool HasImage(int id);
  void DeleteAllImage();
  int ImageCount();

  /// A recorded drawing (a played metafile) under the picture's id; the metafile layer keeps
  /// the type.
  void AddRecording(int id, Ref<_REF_CLASS> recording, int* err);
  _REF_CLASS* FindRecording(int id);
  int RecordingCount();

  /// The metafile layer's shared objects of this document (created by the first player).
  _REF_CLASS* MetafileObjects();
  void SetMetafileObjects(Ref<_REF_CLASS> pool);

  /// Picture names that readers refer to later; UTF-16 without terminator.
  void AddImageName(std::span<const uint16_t> name, int id, int* err);
  /// The id of the first picture of that name; 0 when none.
  int FindImageId(std::span<const uint16_t> name);
  /// The same for 8-bit names (each byte one character), of at most 1,024 bytes.
  void AddImageName(const uint8_t* name, int length, int id, int* err);
  /// `length` -1 takes the name up to its terminator, within 1,024 bytes.
  int FindImageId(const uint8_t* bytes, int offset, int length);

  /// The directory for swap files and this viewer's slot (1-10).
  void SetTemporary(const char* dir, int slot, int* err);
  /// Called when the allocator is short: frees the pixels of one unused picture when it can;
  /// answers whether it did. Answers 0 on a thread that already holds the image mutex.
  int LowMemory();
  /// Removes the swap files of pictures that are not in use.
  void DeleteSavedTemporary();

  _Image_Cache* Cache() const { return cache_.get(); }

  // Source files: a host may give a directory where the pictures keep their bytes, one file each,
  // named by id and kind. The registry makes no directory of its own.
  /// Sets the directory, once: status 1 when one is set, 16 for no name or one of more than
  /// 1,023 bytes; a file "tmp" is created in it to try it.
  void SetImagePath(const char* dir, int* err);
  /// The source file of picture `id` of `IMAGE_SOURCE_TYPE` `type` into `out` (terminated);
  /// false without a directory or room.
  bool MakeImageName(int id, int type, std::span<char> out) const;
  /// The same, only when that file can be read.
  bool QueryImageName(int id, int type, std::span<char> out) const;
  /// Writes the picture's bytes as its source file; true when all were written.
  bool WImage(int id, std::span<const uint8_t> data, int type) const;
  /// The same from a byte source, copied from its start in blocks.
  bool WImage(int id, _DATA_READER* reader, int type) const;
  /// Decodes `image` again from its source file when it has one; nothing otherwise.
  void LoadingImage(_Image* image, int* err);
  /// Room for a source file's name.
  static constexpr int kMaxSourceName = 1024 + 40;

 private:
  struct Name {
    Array<uint16_t> text;
    int id = 0;
  };
  class Hold;
  ImageUse UseLocked(_Image* image);

  ImageRegistryOwner* owner_ = nullptr;
  uint32_t size_limit_ = kDefaultSizeLimit;
  Mutex mutex_;
  Array<Ref<_Image>> images_;
  HashMap<int, _Image*> by_id_;
  HashMap<int, Ref<_REF_CLASS>> recordings_;
  Array<Name> names_;
  Ref<_REF_CLASS> metafile_objects_;
  Owned<_Image_Cache> cache_;
  int next_number_ = 1;
  Array<char> image_path_;  // the source-file directory, terminated; empty when none
};

}  // namespace zq
