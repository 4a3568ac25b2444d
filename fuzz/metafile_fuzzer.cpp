// Plays the input as a metafile, the way the background loader runs a metafile job, step by step
// to its end. The first byte picks the form: an EMF or WMF file (WMF with or without its
// placeable header), or the bare records that documents embed.
#include <cstddef>
#include <cstdint>
#include <span>

#include "graphics/image/decoder.h"
#include "graphics/image/image_registry.h"
#include "graphics/metafile/player.h"

namespace zq {
namespace {

struct Owner final : ImageRegistryOwner {
  void SetImageDrawable(int) override {}
};

constexpr int kTypes[] = {IMAGE_FILE_EMF_FILE, IMAGE_FILE_WMF_FILE, IMAGE_FILE_EMF, IMAGE_FILE_WMF};

}  // namespace
}  // namespace zq

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zq::InstallMetafileJobs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zq;
  if (size < 1 || size > (1u << 22)) return 0;
  Owner owner;
  int err = 0;
  Owned<_Image_Registry> registry = _Image_Registry::New(nullptr, &owner, &err);
  if (err) return 0;
  registry->SetSizeLimit(1u << 18);
  const int type = kTypes[data[0] % std::size(kTypes)];
  Ref<_IMG_DECODER> job =
      _IMG_DECODER::New(nullptr, registry.get(), 1, type, std::span<const uint8_t>(data + 1, size - 1), &err);
  if (err) return 0;
  int steps = 0;
  do {
    job->DoProgress(&err);
  } while (err == ERR_CONTINUE && ++steps < 1000000);
  return 0;
}
