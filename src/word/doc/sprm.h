// `_W_SPRM`: the property modifiers of Word 97-2003 files. Every character, paragraph, table-row
// and section property is stored as a list of modifiers (a grpprl); these decoders apply such a
// list to the model's property records. Borders, shading and cell descriptors are interned in the
// document's shared tables so that the records hold indexes.
//
// Operands are read through a bounds-checked cursor: a modifier whose operand runs past the list
// ends the walk, and one whose operand is too short for its kind is skipped.
#pragma once

#include <cstdint>
#include <span>

#include "base/io/byte_cursor.h"
#include "word/model/document.h"

namespace zq {

/// One modifier: its code and operand bytes.
struct WSprm {
  uint16_t code = 0;
  std::span<const uint8_t> operand;
  /// The property group: 1 paragraph, 2 character, 3 picture, 4 section, 5 table.
  int Group() const { return (code >> 10) & 7; }
};

/// Walks a grpprl modifier by modifier.
class WSprmWalker {
 public:
  explicit WSprmWalker(std::span<const uint8_t> grpprl) : in_(grpprl) {}
  /// The next modifier; false at the end or at one that does not fit.
  bool Next(WSprm* sprm);

 private:
  ByteCursor in_;
};

/// The first modifier with `code` in `grpprl`; false when there is none.
bool QuerySprm(std::span<const uint8_t> grpprl, uint16_t code, WSprm* found);

class _W_SPRM {
 public:
  /// Applies the character modifiers of `grpprl` to `props`. Toggles that refer to the style
  /// ("as the style", "opposite of the style") read `style`, the style's own record, when given.
  static void ParseCharStyle(_W_DOCUMENT* doc, std::span<const uint8_t> grpprl, _W_CHAR_STYLE* props,
                             const _W_CHAR_STYLE* style, int* err);
  /// Applies paragraph modifiers to `para` and table modifiers to `table` (may be null).
  static void ParseParaAndTable(_W_DOCUMENT* doc, std::span<const uint8_t> grpprl, _W_PARA_STYLE* para,
                                _W_TABLE_STYLE* table, int* err);
  static void ParseSecStyle(_W_DOCUMENT* doc, std::span<const uint8_t> grpprl, _W_SEC_STYLE* sec, int* err);
  /// Applies picture modifiers (border style, scale and crops, the four borders) to `pic`.
  static void ParsePicture(_W_DOCUMENT* doc, std::span<const uint8_t> grpprl, _W_PICTURE_STYLE* pic,
                           int* err);

  // Small records of the format, decoded and interned; 0 when nothing is stored.
  /// An 8-byte border; a nil border (last four bytes 0xFF) becomes type 255, width 0.
  static int AddBrc(_W_DOCUMENT* doc, std::span<const uint8_t> bytes, int* err);
  /// A 4-byte border of the older form; nil (0xFFFFFFFF) likewise.
  static int AddBrc80(_W_DOCUMENT* doc, std::span<const uint8_t> bytes, int* err);
  /// A 2-byte border of the oldest form (line widths and spacing in three bit fields).
  static int AddBrc10(_W_DOCUMENT* doc, uint16_t value, int* err);
  /// A 2-byte border of the width-code form; its colour and spacing word is read only when
  /// `bytes` holds it.
  static int AddBrc70(_W_DOCUMENT* doc, std::span<const uint8_t> bytes, int* err);
  /// Border `index` with its line style, or colour, replaced; a fresh border when `index` names
  /// none.
  static int BrcType(_W_DOCUMENT* doc, int index, uint8_t type, int* err);
  static int BrcCv(_W_DOCUMENT* doc, int index, uint32_t colorref, int* err);
  static int AddShd(_W_DOCUMENT* doc, std::span<const uint8_t> bytes, int* err);
  /// A packed date (minutes, hours, day; month, year from 1900, weekday) into the date table.
  static int AddDttm(_W_DOCUMENT* doc, uint32_t packed, int* err);
  static int AddShd80(_W_DOCUMENT* doc, uint16_t value, int* err);

  /// A colour word (0x00BBGGRR) from a stored COLORREF; "auto" is not set.
  static int32_t ColorOf(uint32_t colorref);
  /// The colour word of a palette index of the format (1 black, 2 blue, ... 16 light grey).
  static int32_t IcoColor(int ico);
};

}  // namespace zq
