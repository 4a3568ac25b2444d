/*
 * Makes formula tokens and converts 3-D references to areas. Each maker starts from a token of its
 * kind and fills just the fields that kind uses, so the others keep their defaults, mostly -1 or
 * 0. Fields are shared between kinds: what index_, data_, row1_ and flags_ mean depends on kind_,
 * which should be checked before reading them.
 */
#include "sheet/formula/token.h"

namespace zq {

// The low 14 bits are the column; the top two tell whether row and column are relative, so the
// row's flag travels in the column word too. Words 0xC002 and 0x0005 give columns 2 and 5 and
// flags 1 | 4 = 5. Replaces flags_ as a whole.
void FormulaToken::SetColumns(int col_word1, int col_word2) {
  col1_ = col_word1 & 0x3FFF;
  col2_ = col_word2 & 0x3FFF;
  flags_ = static_cast<uint8_t>(
      ((col_word1 & 0x8000) ? kFirstRowRelative : 0) | ((col_word2 & 0x8000) ? kLastRowRelative : 0) |
      ((col_word1 & 0x4000) ? kFirstColRelative : 0) | ((col_word2 & 0x4000) ? kLastColRelative : 0));
}

FormulaToken FormulaToken::Exp(int kind, int row, int col) {
  FormulaToken t(kind);
  t.row1_ = t.row2_ = row;
  t.col1_ = t.col2_ = col;
  return t;
}

FormulaToken FormulaToken::Str(Ref<_STRING> text) {
  FormulaToken t(PTG_STR);
  t.text_ = std::move(text);
  return t;
}

FormulaToken FormulaToken::Bool(bool value) {
  FormulaToken t(PTG_BOOL);
  t.number_ = value ? 1 : 0;
  return t;
}

FormulaToken FormulaToken::Int(int value) {
  FormulaToken t(PTG_INT);
  t.number_ = value;
  return t;
}

FormulaToken FormulaToken::Num(double value) {
  FormulaToken t(PTG_NUM);
  t.number_ = value;
  return t;
}

// The code is stored twice, so Number() and Index() both answer it.
FormulaToken FormulaToken::Err(int code) {
  FormulaToken t(PTG_ERR);
  t.number_ = code;
  t.index_ = code;
  return t;
}

FormulaToken FormulaToken::Attr(int bits, int data) {
  FormulaToken t(PTG_ATTR);
  t.index_ = bits;
  t.data_ = data;
  return t;
}

FormulaToken FormulaToken::AttrChoose(int count, int first_jump) {
  FormulaToken t(PTG_ATTRCHOOSE);
  t.index_ = ATTR_CHOOSE;
  t.data_ = count;
  // The row field is reused for the jump position; FirstJump() reads it back for this kind only.
  t.row1_ = first_jump;
  return t;
}

FormulaToken FormulaToken::Func(uint8_t cls, int number) {
  FormulaToken t(PTG_FUNC);
  t.class_ = cls;
  t.index_ = number;
  return t;
}

FormulaToken FormulaToken::FuncVar(uint8_t cls, int count, int command, int number) {
  FormulaToken t(PTG_FUNCVAR);
  t.class_ = cls;
  t.index_ = number;
  t.data_ = count & 0xFF;
  // Here flags_ holds the command bit that Command() reads, not relative flags.
  t.flags_ = command ? 1 : 0;
  return t;
}

FormulaToken FormulaToken::Name(uint8_t cls, int index) {
  FormulaToken t(PTG_NAME);
  t.class_ = cls;
  t.index_ = index;
  return t;
}

FormulaToken FormulaToken::NameX(uint8_t cls, int sheet, int index) {
  FormulaToken t(PTG_NAMEX);
  t.class_ = cls;
  t.sheet_ = sheet;
  t.index_ = index;
  return t;
}

FormulaToken FormulaToken::CellRef(int kind, uint8_t cls, int row, int col_word, int sheet) {
  FormulaToken t(kind);
  t.class_ = cls;
  t.sheet_ = sheet;
  t.row1_ = t.row2_ = row;
  // Passing the same word twice sets the first and last flags alike, as for an area of one cell.
  t.SetColumns(col_word, col_word);
  return t;
}

FormulaToken FormulaToken::AreaRef(int kind, uint8_t cls, int row1, int row2, int col_word1, int col_word2,
                                   int sheet) {
  FormulaToken t(kind);
  t.class_ = cls;
  t.sheet_ = sheet;
  t.row1_ = row1;
  t.row2_ = row2;
  t.SetColumns(col_word1, col_word2);
  return t;
}

FormulaToken FormulaToken::UnsetArea3D() { return FormulaToken(PTG_AREA3D); }

FormulaToken FormulaToken::Deleted(int kind, uint8_t cls, int sheet) {
  FormulaToken t(kind);
  t.class_ = cls;
  t.sheet_ = sheet;
  return t;
}

FormulaToken FormulaToken::ElfRef(int sub_id, int row, int col_word) {
  FormulaToken t(PTG_ELFREF);
  t.index_ = sub_id;
  t.row1_ = t.row2_ = row;
  t.col1_ = t.col2_ = col_word & 0x3FFF;
  // Keeps the top two bits as a number from 0 to 3, column bit lowest, which is not the flag
  // layout of SetColumns: column word 0x4003 gives column 3 and flags 1.
  t.flags_ = static_cast<uint8_t>((col_word >> 14) & 3);
  return t;
}

FormulaToken FormulaToken::ElfLel(int sub_id, int label, bool quoted) {
  FormulaToken t(PTG_ELFLEL);
  t.index_ = sub_id;
  t.data_ = label;
  t.flags_ = quoted ? 1 : 0;
  return t;
}

FormulaToken FormulaToken::SxName(int index) {
  FormulaToken t(PTG_SXNAME);
  t.index_ = index;
  return t;
}

// The token is reset before the fields are copied, so other must be a different object. Position,
// number, index and data are not taken over and return to their defaults.
bool FormulaToken::CopyAreaFrom(const FormulaToken& other) {
  if (other.kind_ != PTG_REF3D && other.kind_ != PTG_AREA3D) return false;
  const uint8_t rel = other.flags_;
  *this = FormulaToken(PTG_AREA3D);
  class_ = other.class_;
  sheet_ = other.sheet_;
  row1_ = other.row1_;
  row2_ = other.row2_;
  col1_ = other.col1_;
  col2_ = other.col2_;
  text_ = other.text_;
  if (other.kind_ == PTG_REF3D) {
    // Both corners of the one-cell area take the cell's flags.
    const bool row_rel = rel & kFirstRowRelative, col_rel = rel & kFirstColRelative;
    // A cell with only its row relative gets 1 | 2 = 3, one with only its column relative 4 | 8 =
    // 12.
    flags_ = static_cast<uint8_t>((row_rel ? kFirstRowRelative | kLastRowRelative : 0) |
                                  (col_rel ? kFirstColRelative | kLastColRelative : 0));
  } else {
    flags_ = rel;
  }
  return true;
}

}  // namespace zq
