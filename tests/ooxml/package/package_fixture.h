// Opens packages built in memory and reads their entries back.
#pragma once

#include <string>
#include <vector>

#include "base/io/file.h"
#include "ooxml/package/entry_reader.h"
#include "ooxml/package/zip_archive.h"

namespace zq::testing {

/// Keeps the bytes of a built package alive with the archive over them.
struct OpenedPackage {
  std::vector<uint8_t> bytes;
  Ref<_ZIP_READER> archive;
  int status = 0;
};

inline OpenedPackage OpenPackage(std::vector<uint8_t> bytes) {
  OpenedPackage package;
  package.bytes = std::move(bytes);
  Ref<_File> file = Mem_File::Open(nullptr, package.bytes.data(), static_cast<int32_t>(package.bytes.size()),
                                   false, &package.status);
  if (!package.status) package.archive = _ZIP_READER::Open(nullptr, file.get(), &package.status);
  return package;
}

/// The entry's bytes, read in blocks of `block`; `*err` receives the final status.
inline std::string ReadEntry(_ZIP_Stream* entry, int* err, int32_t block = 777) {
  std::string out;
  Ref<_ZIP_Stream_Reader> reader = _ZIP_Stream_Reader::New(nullptr, entry, false, err);
  if (*err) return out;
  std::vector<uint8_t> buffer(static_cast<size_t>(block));
  for (;;) {
    const int32_t got = reader->Read(buffer.data(), 0, block, err);
    if (*err || got <= 0) break;
    out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(got));
  }
  return out;
}

}  // namespace zq::testing
