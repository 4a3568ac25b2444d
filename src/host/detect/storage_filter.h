// The storage filter: a compound file holds Word, Excel, PowerPoint or HWP 5.0 documents alike,
// so the names of the root storage's streams choose the family. One table names them.
#pragma once

#include <span>
#include <string_view>

#include "base/objects/object.h"

namespace zq {

class _DOC_READER;
class _Storage;
class _StgPrty;

/// Makes a family's reader over `storage`, whose stream `entry` is the family's main stream.
using StorageOpenFn = Ref<_DOC_READER> (*)(void* app, _Storage* storage, _StgPrty* entry, int* err);
/// Whether a stream of that name really is the family's (HWP's "FileHeader").
using StorageAcceptFn = bool (*)(void* app, _Storage* storage, _StgPrty* entry, int* err);

enum class StreamRole {
  kMain,         // the family's main stream: the walk stops here
  kMainOrLater,  // an older main stream ("Book"): a later main stream replaces its reader
  kEncrypted,    // an encrypted package: refused
  kChecked,      // the family's only when its test accepts the stream
};

struct StorageOpener {
  std::u16string_view name;
  StreamRole role;
  StorageOpenFn open;  // null for a stream that refuses the file
  StorageAcceptFn accepts = nullptr;
};

/// The reader of a compound file, or null with ERR_UNKNOWN_FORMAT (no family's stream), ERR_PASSWORD_REQUIRED
/// (encrypted) or ERR_FAILED (an empty storage).
Ref<_DOC_READER> OpenStorageReader(void* app, _Storage* storage, int* err);

/// The same over a table of one's own (tests).
Ref<_DOC_READER> OpenStorageReader(void* app, _Storage* storage, std::span<const StorageOpener> openers,
                                   int* err);

}  // namespace zq
