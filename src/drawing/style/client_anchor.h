// Client anchors: where a top-level shape sits in its host's own terms (cells of a sheet, the
// rectangle of a slide). Each host reads its anchor record through these.
#pragma once

#include <cstdint>
#include <span>

#include "framework/viewer/styles.h"

namespace zq {

enum CLIENT_ANCHOR_TYPE : int {
  CLIENT_ANCHOR_XLS = 10,
  CLIENT_ANCHOR_XLS_POSITION = 11,
  CLIENT_ANCHOR_PPT = 20,
};

/// The comment box of a cell, filled by the spreadsheet engine.
class _XLS_NOTE_INFO : public _REF_CLASS {
 public:
  int values[4] = {-1, -1, -1, -1};  // row, column, shown, fill; -1 until the note is read
};

/// A shape anchored to cells.
class _XLS_CLIENT_ANCHOR final : public _CLIENT_ANCHOR {
 public:
  static Ref<_XLS_CLIENT_ANCHOR> New(void* app, int* err) { return Make<_XLS_CLIENT_ANCHOR>(app, err); }
  /// Reads the 18-byte cell-anchor record; null (status 0) for another length.
  static Ref<_XLS_CLIENT_ANCHOR> Read(void* app, std::span<const uint8_t> record, int* err);

  int Type() override { return CLIENT_ANCHOR_XLS; }
  int HashKey() override { return (first_column + last_column) >> 4; }
  int Compare(_HASH_ITEM* other) override;
  void SetNote(_XLS_NOTE_INFO* note) { note_ = Ref<_XLS_NOTE_INFO>(note); }
  _XLS_NOTE_INFO* Note() const { return note_.get(); }

  static constexpr int kFromRecord = 128;
  int flags = 0;
  char move_with_cells = 0, size_with_cells = 0;
  // Rows and columns are unsigned in the record: sheets have more than 32767 rows.
  int first_column = 0, first_column_offset = 0, first_row = 0, first_row_offset = 0;
  int last_column = 0, last_column_offset = 0, last_row = 0, last_row_offset = 0;
  int extra[2] = {0, 0};

 private:
  Ref<_XLS_NOTE_INFO> note_;
};

/// A shape placed by position on a sheet.
class _XLS_CLIENT_ANCHOR2 final : public _CLIENT_ANCHOR {
 public:
  static Ref<_XLS_CLIENT_ANCHOR2> New(void* app, int* err) { return Make<_XLS_CLIENT_ANCHOR2>(app, err); }
  /// Reads the 8-byte position-anchor record; null (status 0) for another length.
  static Ref<_XLS_CLIENT_ANCHOR2> Read(void* app, std::span<const uint8_t> record, int* err);

  int Type() override { return CLIENT_ANCHOR_XLS_POSITION; }
  int HashKey() override { return (x + y) >> 4; }
  int Compare(_HASH_ITEM* other) override;

  static constexpr int kFromRecord = 12;
  int flags = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

/// A shape on a slide: its rectangle in master units.
class _PPT_CLIENT_ANCHOR final : public _CLIENT_ANCHOR {
 public:
  static Ref<_PPT_CLIENT_ANCHOR> New(void* app, int* err) { return Make<_PPT_CLIENT_ANCHOR>(app, err); }
  /// Reads the slide anchor: four int16 (top, left, right, bottom) in an 8-byte record, four
  /// int32 in a 16-byte one; status 256 for a record under 8 bytes.
  static Ref<_PPT_CLIENT_ANCHOR> Read(void* app, std::span<const uint8_t> record, int* err);

  int Type() override { return CLIENT_ANCHOR_PPT; }
  int HashKey() override { return (left + top) >> 4; }
  int Compare(_HASH_ITEM* other) override;

  int left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace zq
