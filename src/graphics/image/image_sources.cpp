// Source files of pictures: the bytes of each picture kept as a file in a directory that the host
// gives, named by the picture's id and kind, and decoded again from there on request.
#include <cstdio>
#include <cstring>

#include "base/io/data_reader.h"
#include "base/io/file.h"
#include "graphics/image/decoder.h"
#include "graphics/image/image_registry.h"

namespace zq {
namespace {

constexpr int kMaxDirectory = 1023;
constexpr int32_t kCopyBlock = 4096;

/// The file extension of a picture kind; empty for kinds without one.
const char* Extension(int type) {
  static constexpr const char* kNames[] = {"jpeg", "png", "gif", "wmf", "emf", "tiff", "bmp", "dib"};
  return type >= IMAGE_SOURCE_JPEG && type <= IMAGE_SOURCE_DIB ? kNames[type - IMAGE_SOURCE_JPEG] : "";
}

/// Writes `count` bytes at the end of `file`; false when not all were written.
bool WriteAll(_File* file, const uint8_t* data, int32_t count) {
  int err = 0;
  return file->Write(data, count, &err) == count && !err;
}

}  // namespace

void _Image_Registry::SetImagePath(const char* dir, int* err) {
  *err = ERR_OK;
  if (!image_path_.Empty()) return Fail(err, ERR_FAILED);
  const size_t length = dir ? std::strlen(dir) : 0;
  if (length < 1 || length > kMaxDirectory) return Fail(err, ERR_BAD_ARGUMENT);
  image_path_.Append(std::span<const char>(dir, length + 1), err);
  if (*err) return;
  char probe[kMaxDirectory + 8];
  std::snprintf(probe, sizeof probe, "%s/tmp", dir);
  Ref<_File> file = F_File::Create(app(), probe, err);
  if (*err) image_path_.Free();  // a directory that takes no file is none
}

bool _Image_Registry::MakeImageName(int id, int type, std::span<char> out) const {
  if (image_path_.Empty() || out.empty()) return false;
  const int n = std::snprintf(out.data(), out.size(), "%s/img%d.%s", image_path_.Data(), id, Extension(type));
  return n > 0 && static_cast<size_t>(n) < out.size();
}

bool _Image_Registry::QueryImageName(int id, int type, std::span<char> out) const {
  if (!MakeImageName(id, type, out)) return false;
  int err = 0;
  return static_cast<bool>(F_File::Open(app(), out.data(), &err));
}

bool _Image_Registry::WImage(int id, std::span<const uint8_t> data, int type) const {
  char name[kMaxSourceName];
  if (data.empty() || data.size() > INT32_MAX || !MakeImageName(id, type, name)) return false;
  int err = 0;
  Ref<_File> file = F_File::Create(app(), name, &err);
  return file && WriteAll(file.get(), data.data(), static_cast<int32_t>(data.size()));
}

bool _Image_Registry::WImage(int id, _DATA_READER* reader, int type) const {
  char name[kMaxSourceName];
  if (!reader || !MakeImageName(id, type, name)) return false;
  int err = 0;
  Ref<_File> file = F_File::Create(app(), name, &err);
  if (!file) return false;
  uint8_t block[kCopyBlock];
  const int32_t length = reader->DataLength();
  reader->Seek(0, &err);
  if (err) return false;
  for (int32_t at = 0; at < length;) {
    const int32_t got = reader->Read(block, 0, length - at < kCopyBlock ? length - at : kCopyBlock, &err);
    if (err || got <= 0 || !WriteAll(file.get(), block, got)) return false;
    at += got;
  }
  return true;
}

void _Image_Registry::LoadingImage(_Image* image, int* err) {
  *err = ERR_OK;
  char name[kMaxSourceName];
  if (!image || !QueryImageName(image->Id(), image->SourceType(), name)) return;
  Ref<_FILE_DATA_READER> reader = _FILE_DATA_READER::New(app(), name, err);
  if (*err) return;
  Ref<_IMG_DECODER> job =
      _IMG_DECODER::New(app(), this, image->Id(), _IMG_DECODER::ImageFileType(name), reader.get(), err);
  if (*err) return;
  job->SetImage(image);
  do job->DoProgress(err);
  while (*err == ERR_CONTINUE);
}

}  // namespace zq
