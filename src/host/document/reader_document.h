// The host's face of a family reader: what the handle asks of an open document, carried out on
// the family's `_DOC_READER` and `_VIEWER` under the document's lock.
#pragma once

#include <span>

#include "host/document/document.h"

namespace zq {

class _DOC_READER;

/// A family's entry in the opener table: makes its reader, or null with status 0 when the
/// bytes are not of its kind.
using ReaderOpenFn = Ref<_DOC_READER> (*)(void* app, const DocumentSource& source,
                                          std::span<const uint8_t> head, int* err);

/// Wraps a reader for the handle; null when `reader` is null. A document opened from a path
/// learns its file name and folder from `path` (headers and footers print them); null for bytes.
Ref<HostDocument> HostDocumentOf(void* app, Ref<_DOC_READER> reader, const char* path, int* err);

/// The opener of a family whose entry is `Open`: `{Signature::kText, &ReaderOpener<&Open>}`.
template <ReaderOpenFn Open>
Ref<HostDocument> ReaderOpener(void* app, const DocumentSource& source, std::span<const uint8_t> head,
                               int* err) {
  Ref<_DOC_READER> reader = Open(app, source, head, err);
  if (*err || !reader) return nullptr;
  return HostDocumentOf(app, std::move(reader), source.path, err);
}

}  // namespace zq
