// What the modifier decoders of `_W_SPRM` share across their files (sprm.cpp and one
// sprm_*.cpp per property group): the codes the walker sizes by a 16-bit count, the operand
// readers, and the table modifiers, which paragraph lists carry too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/io/byte_cursor.h"
#include "word/doc/sprm.h"

namespace zq {

// Codes whose variable operand has a 16-bit size (the size plus one).
constexpr uint16_t kSprmTDefTable10 = 0xD606;
constexpr uint16_t kSprmTDefTable = 0xD608;
constexpr uint16_t kSprmPChgTabs = 0xC615;

inline uint8_t U8(const WSprm& s) { return s.operand.empty() ? 0 : s.operand[0]; }
inline int16_t I16(const WSprm& s) { return ByteCursor(s.operand).I16(); }
inline uint16_t U16(const WSprm& s) { return ByteCursor(s.operand).U16(); }
inline int32_t I32(const WSprm& s) { return ByteCursor(s.operand).I32(); }
inline bool Fits(const WSprm& s, size_t n) { return s.operand.size() >= n; }
/// A position-code operand: bits 4-5 the vertical anchor, bits 6-7 the horizontal one; 3 leaves
/// that anchor as it was.
inline void SetPositionCodes(uint8_t operand, uint8_t* vert, uint8_t* horz) {
  constexpr uint8_t kUnchanged = 3;
  if (((operand >> 4) & 3) != kUnchanged) *vert = (operand >> 4) & 3;
  if (((operand >> 6) & 3) != kUnchanged) *horz = (operand >> 6) & 3;
}

/// Applies one table modifier to `table`.
void ApplyTable(_W_DOCUMENT* doc, const WSprm& s, _W_TABLE_STYLE* table, int* err);

}  // namespace zq
