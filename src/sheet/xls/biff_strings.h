// Cell strings of BIFF records: the counted string bodies of BIFF8 (8-bit or UTF-16 characters,
// rich-text runs, phonetic block) and the code-page bytes of BIFF5/7, and the shared-string
// table that BIFF8 cells refer to.
#pragma once

#include <cstdint>

#include "sheet/model/workbook.h"
#include "sheet/xls/biff_records.h"

namespace zq {

/// The body of a BIFF8 string of `count` characters (flags byte, characters, runs, phonetic
/// block). Runs out of order or outside the text are dropped and a damaged phonetic block is
/// skipped: the text is kept. Null with status 0 when the body ends inside the characters and
/// `partial` is false; with `partial`, the characters read are kept.
Ref<_X_STRING> ReadStringBody(void* app, BiffCursor& in, int count, bool partial, int* err);

/// A counted string: the count (`count_bytes` 1 or 2) and the body by version (code-page bytes
/// below BIFF8). Null with status 0 when the record is too short for it.
Ref<_X_STRING> ReadCountedString(void* app, BiffCursor& in, int count_bytes, int biff, int codepage,
                                 int* err);

/// A string body whose count was read already, by version.
Ref<_X_STRING> ReadStringOf(void* app, BiffCursor& in, int count, int biff, int codepage, int* err);

/// The shared-string table (SST record with its continuations) into the workbook's string
/// table, in order and a slice at a time, so that a large table does not hold up loading:
/// `Begin` at the record, then `Step`s while `Pending`. The record's body must stay in place
/// meanwhile. A damaged string ends the table where the data ends; every string read before
/// stays.
class SharedStringReader {
 public:
  void Begin(_X_WORKBOOK* book, BiffCursor in, int* err);
  /// Reads strings until about `budget` bytes are used; answers the bytes used.
  int Step(_X_WORKBOOK* book, int budget, int* err);
  bool Pending() const { return left_ > 0; }
  void End() {
    in_ = BiffCursor();
    left_ = 0;
  }

 private:
  BiffCursor in_;
  uint32_t left_ = 0;  // strings still to read
};

}  // namespace zq
