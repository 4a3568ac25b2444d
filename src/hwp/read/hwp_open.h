// How format detection reaches the HWP reader without seeing the HWP model.
#pragma once

#include "base/objects/object.h"

namespace zq {

class _DOC_READER;
class _Storage;
class _StgPrty;

/// Whether the stream `entry` of `storage` begins with the HWP 5.0 signature.
bool HwpIsDocumentStream(void* app, _Storage* storage, _StgPrty* entry, int* err);
/// The reader of an HWP 5.0 compound file whose "FileHeader" stream is `entry`.
Ref<_DOC_READER> HwpOpenStorage(void* app, _Storage* storage, _StgPrty* entry, int* err);

}  // namespace zq
