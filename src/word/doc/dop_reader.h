// The document properties record of a .doc file into `_W_DOP`. The record has grown with each
// version of the format; its length says which parts a file has.
#pragma once

#include <cstdint>
#include <span>

#include "word/model/document_properties.h"

namespace zq {

/// The shortest record that holds the base part.
constexpr int kDopBaseSize = 88;

/// Reads every field the record's length covers; a record shorter than the base part changes
/// nothing and answers false.
bool WReadDop(std::span<const uint8_t> bytes, _W_DOP* dop);

}  // namespace zq
