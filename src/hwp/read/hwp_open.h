// How format detection reaches the HWP reader without seeing the HWP model.
#pragma once

#include <cstdint>
#include <span>

#include "base/objects/object.h"

namespace zq {

class _DOC_READER;
class _File;
class _Storage;
class _StgPrty;

/// Whether the stream `entry` of `storage` begins with the HWP 5.0 signature.
bool HwpIsDocumentStream(void* app, _Storage* storage, _StgPrty* entry, int* err);
/// The reader of an HWP 5.0 compound file whose "FileHeader" stream is `entry`.
Ref<_DOC_READER> HwpOpenStorage(void* app, _Storage* storage, _StgPrty* entry, int* err);
/// The reader of an HWP 2.0, 2.1 or 3.0 file whose first bytes are `head`.
Ref<_DOC_READER> HwpOpenPlainFile(void* app, _File* file, std::span<const uint8_t> head, int* err);

}  // namespace zq
