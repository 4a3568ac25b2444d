// Decodes the input as a picture, the way the background loader runs a picture job: step by step
// to its end, under a small size limit so that large pictures are reduced while they decode. The
// first byte picks the job: found by content, a BMP file, a bare DIB, or a sheet background.
#include <cstddef>
#include <cstdint>
#include <span>

#include "graphics/image/decoder.h"
#include "graphics/image/image_registry.h"

namespace zq {
namespace {

struct Owner final : ImageRegistryOwner {
  void SetImageDrawable(int) override {}
};

constexpr int kTypes[] = {IMAGE_FILE_RASTER, IMAGE_FILE_BMP, IMAGE_FILE_DIB, _XLS_BACKGROUND_DECODER::kType};

}  // namespace
}  // namespace zq

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zq;
  if (size < 1 || size > (1u << 22)) return 0;
  const int type = kTypes[data[0] % std::size(kTypes)];
  const std::span<const uint8_t> picture(data + 1, size - 1);
  Owner owner;
  int err = 0;
  Owned<_Image_Registry> registry = _Image_Registry::New(nullptr, &owner, &err);
  if (err) return 0;
  registry->SetSizeLimit(1u << 20);
  Ref<_IMG_DECODER> job;
  if (type == _XLS_BACKGROUND_DECODER::kType)
    job = _XLS_BACKGROUND_DECODER::New(nullptr, registry.get(), 1, picture, &err);
  else
    job = _IMG_DECODER::New(nullptr, registry.get(), 1, type, picture, &err);
  if (err) return 0;
  job->SetUseAlpha(data[0] & 0x10);
  int steps = 0;
  do {
    job->DoProgress(&err);
  } while (err == ERR_CONTINUE && ++steps < 1000000);
  // Every row of a finished picture is there to be read, to its last byte.
  const ImageUse image = registry->FindImage(1);
  if (image && image->HasPixels() && image->PixelBytes() > 0) {
    const int row_bytes = image->Width() * image->PixelBytes();
    unsigned sum = 0;
    for (int y = 0; y < image->Height(); ++y) sum += image->Row(y)[0] + image->Row(y)[row_bytes - 1];
    if (sum == 0xFFFFFFFFu) __builtin_trap();
  }
  return 0;
}
