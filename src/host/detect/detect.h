// Format detection: the first bytes of a file (and, for text and XPS, its path) choose the family
// whose reader opens it. The families are reached through one table of openers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "host/document/document.h"

namespace zq {

/// The formats that detection tells apart, in the order they are tested.
enum class Signature {
  kNone,
  kCompound,  // OLE2 storage: Word, Excel, PowerPoint 97-2003 or HWP 5.0
  kPdf,
  kPicture,  // a stand-alone PNG, JPEG or TIFF picture
  kXps,
  kZip,  // an Office Open XML package
  kHwp30,
  kHwp21,
  kHwp20,
  kText,
};

/// Detection looks at this many bytes of the start, zero-padded.
constexpr int kDetectBytes = 1024;

/// The signature of `head` (the first bytes, zero-padded to kDetectBytes) and `path` (may be null).
Signature DetectSignature(std::span<const uint8_t> head, const char* path);

/// Opens `source` with the reader of its family; null with a status when none takes it.
Ref<HostDocument> OpenDocument(void* app, const DocumentSource& source, int* err);

}  // namespace zq
