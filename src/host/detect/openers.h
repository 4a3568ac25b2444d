// The one table that knows every document family. A family adds one line here.
#pragma once

#include <span>

#include "host/detect/detect.h"

namespace zq {

/// Opens a document whose signature matched; `head` holds its first kDetectBytes bytes.
using OpenerFn = Ref<HostDocument> (*)(void* app, const DocumentSource& source, std::span<const uint8_t> head,
                                       int* err);

struct Opener {
  Signature signature;
  OpenerFn open;
};

/// The families built into this library; a signature without a line gives ERR_UNKNOWN_FORMAT.
std::span<const Opener> Openers();

/// Used by the tests to stand a family of their own in for the built ones; null restores them.
void SetOpenersForTesting(std::span<const Opener> openers);

}  // namespace zq
