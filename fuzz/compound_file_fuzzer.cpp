// Opens the input as a compound file and reads everything in it: every stream of every storage,
// whole and by seeks, and the two property-set streams of the root.
#include <cstddef>
#include <cstdint>

#include "base/io/file.h"
#include "base/limits.h"
#include "base/storage/compound_file.h"
#include "base/storage/property_set.h"

namespace zq {
namespace {

// Errors are not looked at between the steps, so the later reads are also tried on a stream whose
// earlier read failed.
void ReadStream(_Stream* stream) {
  int err = 0;
  Array<uint8_t> data;
  stream->ReadAll(&data, &err);
  // Longer than a 512-byte sector, so a full read in a file with such sectors crosses at least one
  // sector edge.
  uint8_t chunk[700];
  // Goes from the end towards the start in shrinking steps: a size of 1000 seeks to 999, 332, 110,
  // 36, 11, 3 and 0. The first read has a single byte left to get, and an empty stream skips the
  // loop.
  for (int32_t at = stream->Size(); at > 0; at /= 3) {
    stream->Seek(at - 1, 0, &err);
    stream->Read(chunk, sizeof chunk, &err);
  }
  // Starts two bytes before the end, or at a negative position when the stream is shorter than
  // that.
  stream->ReadAt_int(stream->Size() - 2, &err);
}

void Walk(_Storage* storage, int depth) {
  // Bounds the recursion, since storages in a malformed file may nest very deeply.
  if (depth > limits::kStorageDepth) return;
  int err = 0;
  Owned<_StgPrtyFinder> finder = storage->CreatePrtyFinder(&err);
  if (err) return;
  bool more = true;
  while (more) {
    Ref<_StgPrty> entry = finder->EnumNext(&more, &err);
    // A missing entry ends the walk even while more is still true.
    if (err || !entry) return;
    if (entry->IsStream()) {
      Ref<_Stream> stream = storage->OpenStream(*entry, &err);
      if (!err) ReadStream(stream.get());
    } else if (entry->IsStorage()) {
      Ref<_Storage> child = storage->OpenStorage(entry->GetName(), &err);
      if (!err) Walk(child.get(), depth + 1);
    }
  }
}

}  // namespace
}  // namespace zq

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zq;
  // Inputs above 16 MiB are passed over, which also keeps the cast to int32_t exact.
  if (size > (1u << 24)) return 0;
  int err = 0;
  Ref<_File> file = Mem_File::Open(nullptr, data, static_cast<int32_t>(size), false, &err);
  if (err) return 0;
  Ref<_RootStorage> root = _RootStorage::OpenStorageFile(nullptr, file.get(), &err);
  if (err) return 0;
  Walk(root.get(), 0);
  Ref<_Summary_Info> info = _Summary_Info::New(nullptr, &err);
  Owned<_Summary_Reader> reader = _Summary_Reader::New(nullptr, &err);
  if (info && reader) reader->ParseStorage(root.get(), info.get(), &err);
  return 0;
}
