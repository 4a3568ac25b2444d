// Fixed fields of a record that may end early.
#pragma once

#include "base/io/byte_cursor.h"

namespace zq {

/// Reads a fixed field when the record still holds it; otherwise the field keeps its default.
/// Early files end several records before fields that later versions added.
template <class T>
void Take(ByteCursor& c, T* field) {
  if (!c.Has(sizeof(T))) return;
  if constexpr (sizeof(T) == 1) {
    *field = static_cast<T>(c.U8());
  } else if constexpr (sizeof(T) == 2) {
    *field = static_cast<T>(c.U16());
  } else {
    *field = static_cast<T>(c.U32());
  }
}

}  // namespace zq
