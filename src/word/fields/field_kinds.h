// Field kinds: the keyword that opens a field's instruction decides whether layout shows the
// stored result, replaces it by a value of its own (page number, date, ...), or shows nothing,
// and what the instruction's switches mean.
#pragma once

#include <cstdint>
#include <span>

namespace zq {

enum WFieldKind : int {
  kFieldUnknown = 0,
  kFieldPage = 1,
  kFieldDate = 2,
  kFieldHyperlink = 3,
  kFieldAutoNum = 6,
  kFieldAutoNumLgl = 7,
  kFieldAutoNumOut = 8,
  kFieldFormula = 15,
  kFieldGotoButton = 16,
  kFieldMacroButton = 25,
  kFieldNumPages = 31,
  kFieldPageRef = 33,
  kFieldSymbol = 44,
  kFieldTime = 46,
  kFieldShape = 53,
  kFieldEq = 55,
  kFieldListNum = 58,
  kFieldFormCheckBox = 61,
  kFieldKindCount = 62,
};

/// What layout does with a field's result when it meets the separator.
enum class WResultUse : uint8_t {
  kShow,   // the stored result is laid out
  kValue,  // a value made at the separator replaces it (page number, page count, date)
  kHide,   // hidden; the value, if any, is made at the end mark
};

/// What a field makes at its end mark when it had no separator (check boxes: always).
enum class WEndObject : uint8_t {
  kNothing,
  kAutoNumber,
  kButton,
  kSymbol,
  kEquation,
  kListNumber,
  kCheckBox,
};

/// The kind of the instruction text `text` (leading spaces skipped): its first word matched as a
/// whole word in any letter case, "=" for formulas; kFieldUnknown otherwise.
int FieldKindOf(std::span<const uint16_t> text);
/// The length of the keyword of `kind` (0 for unknown and formulas).
int KeywordLength(int kind);

WResultUse ResultUseOf(int kind);
WEndObject EndObjectOf(int kind);

/// The number-format code of a `\*` switch at the start of `text` (spaces skipped), or
/// `fallback` when there is none or its argument is unknown. Names compare with exact case.
int ParseNumberSwitch(std::span<const uint16_t> text, int fallback);

/// The list-number switches of a LISTNUM instruction (the text after its keyword).
struct WListSwitches {
  int level = 0;      // 0-8: the `\l` value minus one
  int list_kind = 0;  // 0 none, 1 LegalDefault, 2 NumberDefault, 3 OutlineDefault
  int start = 0;      // the `\s` value, 0 when absent; 0-32767
};
WListSwitches ParseListSwitches(std::span<const uint16_t> text);

/// The character a SYMBOL field shows for `code`: codes 1-31 map to line-drawing and other
/// symbols, the rest pass unchanged.
int TranslateSymbol(int code);

}  // namespace zq
