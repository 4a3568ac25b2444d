// The 8-byte header of an OfficeArt record, and the record types the walker knows.
#pragma once

#include <cstdint>

#include "base/io/byte_cursor.h"

namespace zq {

enum OFFICEART_RECORD : int {
  OART_DGG_CONTAINER = 0xF000,
  OART_BSTORE_CONTAINER = 0xF001,
  OART_DG_CONTAINER = 0xF002,
  OART_SPGR_CONTAINER = 0xF003,
  OART_SP_CONTAINER = 0xF004,
  OART_SOLVER_CONTAINER = 0xF005,
  OART_DGG = 0xF006,
  OART_BSE = 0xF007,
  OART_DG = 0xF008,
  OART_SPGR = 0xF009,
  OART_SP = 0xF00A,
  OART_OPT = 0xF00B,
  OART_CLIENT_TEXTBOX = 0xF00D,
  OART_ANCHOR = 0xF00E,
  OART_CHILD_ANCHOR = 0xF00F,
  OART_CLIENT_ANCHOR = 0xF010,
  OART_CLIENT_DATA = 0xF011,
  OART_CONNECTOR_RULE = 0xF012,
  OART_ALIGN_RULE = 0xF013,
  OART_ARC_RULE = 0xF014,
  OART_CLIENT_RULE = 0xF015,
  OART_CALLOUT_RULE = 0xF017,
  OART_BLIP_FIRST = 0xF018,
  OART_BLIP_LAST = 0xF117,
  OART_SECONDARY_OPT = 0xF121,
  OART_TERTIARY_OPT = 0xF122,
};

constexpr int kRecordHeaderSize = 8;

/// A record header as stored: version (4 bits), instance (12 bits), type, data length.
struct _MS_RECORD {
  int version = 0;
  int instance = 0;
  int type = 0;
  uint32_t length = 0;  // unsigned: a length is never negative

  /// Reads a header; false when fewer than 8 bytes remain.
  bool Read(ByteCursor& in) {
    if (!in.Has(kRecordHeaderSize)) return false;
    const int word = in.U16();
    version = word & 0xF;
    instance = (word >> 4) & 0xFFF;
    type = in.U16();
    length = in.U32();
    return true;
  }
};

}  // namespace zq
