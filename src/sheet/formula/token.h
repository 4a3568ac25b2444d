// Formula tokens: one small value per token of a formula, in the order of the BIFF8 token stream
// (reverse Polish: operands first, the outermost operator or function last).
//
// Every token kind is one tagged value; only constants, references, functions and the presence
// of an operator are ever read, so a token carries just the fields those readers need.
#pragma once

#include <cstdint>

#include "base/objects/object.h"
#include "base/strings/string.h"

namespace zq {

/// Token kinds: the BIFF8 id without its class bits; extended tokens add 256 x their sub-id.
enum FormulaKind : int {
  PTG_NONE = 0,
  PTG_EXP = 0x01,
  PTG_TBL = 0x02,
  PTG_ADD = 0x03,
  PTG_SUB = 0x04,
  PTG_MUL = 0x05,
  PTG_DIV = 0x06,
  PTG_POWER = 0x07,
  PTG_CONCAT = 0x08,
  PTG_LT = 0x09,
  PTG_LE = 0x0A,
  PTG_EQ = 0x0B,
  PTG_GE = 0x0C,
  PTG_GT = 0x0D,
  PTG_NE = 0x0E,
  PTG_ISECT = 0x0F,
  PTG_UNION = 0x10,
  PTG_RANGE = 0x11,
  PTG_UPLUS = 0x12,
  PTG_UMINUS = 0x13,
  PTG_PERCENT = 0x14,
  PTG_PAREN = 0x15,
  PTG_MISSARG = 0x16,
  PTG_STR = 0x17,
  PTG_ATTR = 0x19,
  PTG_ATTRCHOOSE = 0x19 + 256 * 0x04,
  PTG_ERR = 0x1C,
  PTG_BOOL = 0x1D,
  PTG_INT = 0x1E,
  PTG_NUM = 0x1F,
  PTG_FUNC = 0x21,
  PTG_FUNCVAR = 0x22,
  PTG_NAME = 0x23,
  PTG_REF = 0x24,
  PTG_AREA = 0x25,
  PTG_REFERR = 0x2A,
  PTG_AREAERR = 0x2B,
  PTG_REFN = 0x2C,
  PTG_AREAN = 0x2D,
  PTG_NAMEX = 0x39,
  PTG_REF3D = 0x3A,
  PTG_AREA3D = 0x3B,
  PTG_REFERR3D = 0x3C,
  PTG_AREAERR3D = 0x3D,
  PTG_ELFLEL = 0x18 + 256 * 0x01,
  PTG_ELFREF = 0x18 + 256 * 0x02,
  PTG_SXNAME = 0x18 + 256 * 0x1D,
};

/// Attribute bits of PTG_ATTR.
enum FormulaAttr : int {
  ATTR_VOLATILE = 0x01,
  ATTR_IF = 0x02,
  ATTR_CHOOSE = 0x04,
  ATTR_SKIP = 0x08,
  ATTR_SUM = 0x10,
  ATTR_ASSIGN = 0x20,
  ATTR_SPACE = 0x40,
};

/// Token classes: 1 reference, 2 value, 3 array, 0 made from formula text, 255 unset.
enum FormulaClass : uint8_t {
  PTG_CLASS_TEXT = 0,
  PTG_CLASS_REF = 1,
  PTG_CLASS_VALUE = 2,
  PTG_CLASS_ARRAY = 3,
  PTG_CLASS_UNSET = 255,
};

class FormulaToken {
 public:
  // Relative flags of references (bit 14 of a column word: column relative, bit 15: row relative).
  enum : uint8_t {
    kFirstRowRelative = 1,
    kLastRowRelative = 2,
    kFirstColRelative = 4,
    kLastColRelative = 8,
  };

  FormulaToken() = default;
  explicit FormulaToken(int kind) : kind_(kind) {}

  // ---- makers, by family; column words carry the relative bits
  static FormulaToken Operator(int kind) { return FormulaToken(kind); }
  static FormulaToken Exp(int kind, int row, int col);  // PTG_EXP or PTG_TBL
  static FormulaToken Str(Ref<_STRING> text);
  static FormulaToken Bool(bool value);
  static FormulaToken Int(int value);
  static FormulaToken Num(double value);
  static FormulaToken Err(int code);
  static FormulaToken Attr(int bits, int data);
  /// The choose attribute with `count` + 1 jump offsets, kept by its formula from `first_jump` on
  /// (-1: none kept).
  static FormulaToken AttrChoose(int count, int first_jump = -1);
  static FormulaToken Func(uint8_t cls, int number);
  static FormulaToken FuncVar(uint8_t cls, int count, int command, int number);
  static FormulaToken Name(uint8_t cls, int index);
  static FormulaToken NameX(uint8_t cls, int sheet, int index);
  /// PTG_REF or PTG_REFN; PTG_REF3D with a sheet index.
  static FormulaToken CellRef(int kind, uint8_t cls, int row, int col_word, int sheet = -1);
  /// PTG_AREA or PTG_AREAN; PTG_AREA3D with a sheet index.
  static FormulaToken AreaRef(int kind, uint8_t cls, int row1, int row2, int col_word1, int col_word2,
                              int sheet = -1);
  /// An unset 3-D area: class 255, every coordinate -1.
  static FormulaToken UnsetArea3D();
  /// Deleted references: PTG_REFERR, PTG_AREAERR (sheet -1) and their 3-D forms.
  static FormulaToken Deleted(int kind, uint8_t cls, int sheet = -1);
  static FormulaToken ElfRef(int sub_id, int row, int col_word);
  static FormulaToken ElfLel(int sub_id, int label, bool quoted);
  static FormulaToken SxName(int index);

  /// The kind number (never the class).
  int Type() const { return kind_; }
  uint8_t Class() const { return class_; }
  /// The function number of PTG_FUNC and PTG_FUNCVAR; -1 for any other token.
  int FuncType() const { return IsFunction() ? index_ : -1; }
  bool IsFunction() const { return kind_ == PTG_FUNC || kind_ == PTG_FUNCVAR; }
  /// The whole argument-count byte of PTG_FUNCVAR; 0 for any other token.
  int FuncParams() const { return kind_ == PTG_FUNCVAR ? data_ : 0; }
  bool Command() const { return kind_ == PTG_FUNCVAR && (flags_ & 1); }
  /// A cell or area reference on this or another sheet.
  bool IsReference() const {
    return kind_ == PTG_REF || kind_ == PTG_AREA || kind_ == PTG_REF3D || kind_ == PTG_AREA3D;
  }
  bool IsArea() const { return kind_ == PTG_AREA || kind_ == PTG_AREA3D; }
  /// +, -, *, /, and the six comparisons: a formula with one of them is a calculation.
  bool IsCalculation() const {
    return (kind_ >= PTG_ADD && kind_ <= PTG_DIV) || (kind_ >= PTG_LT && kind_ <= PTG_NE);
  }

  // ---- fields
  double Number() const { return number_; }      // PTG_NUM, PTG_INT, PTG_BOOL (0/1), PTG_ERR (code)
  _STRING* Text() const { return text_.get(); }  // PTG_STR, or the text form of a 3-D reference
  int Sheet() const { return sheet_; }           // external-sheet index of 3-D tokens and PTG_NAMEX
  int Row() const { return row1_; }
  int Col() const { return col1_; }
  int FirstRow() const { return row1_; }
  int LastRow() const { return row2_; }
  int FirstCol() const { return col1_; }
  int LastCol() const { return col2_; }
  uint8_t Relative() const { return flags_; }
  int Index() const { return index_; }  // name index, attribute bits, sub-id, label index
  int Data() const { return data_; }    // attribute data word, choose count, owner row / column
  int FirstJump() const { return kind_ == PTG_ATTRCHOOSE ? row1_ : -1; }
  int Position() const { return position_; }
  void SetPosition(int position) { position_ = position; }
  void SetString(Ref<_STRING> text) { text_ = std::move(text); }

  /// Turns a one-cell 3-D reference into a one-cell 3-D area; an area is copied as it is.
  /// Answers false (and changes nothing) for any other token.
  bool CopyAreaFrom(const FormulaToken& other);

 private:
  void SetColumns(int col_word1, int col_word2);

  Ref<_STRING> text_;
  double number_ = 0;
  int kind_ = PTG_NONE;
  int index_ = -1;
  int data_ = 0;
  int sheet_ = -1;
  int row1_ = -1, row2_ = -1, col1_ = -1, col2_ = -1;
  int position_ = -1;
  uint8_t class_ = PTG_CLASS_UNSET;
  uint8_t flags_ = 0;
};

// A formula keeps one token per operand and operator; many cells carry formulas.
static_assert(sizeof(FormulaToken) <= 56);

}  // namespace zq
