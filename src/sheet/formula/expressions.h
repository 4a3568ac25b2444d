// Parsed formulas. `_XLS_LINKED_DATA` is the token list of one BIFF token stream (a cell or name
// formula, or a chart's series link) with the link's descriptive fields; `_XLS_EXPRESSIONS` is
// its form for cell and name formulas, with the queries by which the evaluator decides whether
// a formula can be evaluated.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/io/byte_cursor.h"
#include "base/objects/object.h"
#include "sheet/formula/token.h"

namespace zq {

class _XLS_LINKED_DATA : public _REF_CLASS {
 public:
  /// A holder for a chart link (or, through `_XLS_EXPRESSIONS`, a formula), parsing `stream`.
  static Ref<_XLS_LINKED_DATA> New(void* app, int id, uint8_t reference_type, uint8_t own_format,
                                   int format_index, std::span<const uint8_t> stream, int* err);
  /// An empty holder: reference type 0, own format 0, format index -1.
  static Ref<_XLS_LINKED_DATA> New(void* app, int id, int* err);

  void Construct(int id, uint8_t reference_type, uint8_t own_format, int format_index, int* err);

  /// Appends the tokens of a BIFF8 token stream. A damaged or unknown token ends reading without
  /// a status (what was read before stays) and marks the list as cut short; only a shortage of
  /// memory is reported.
  void ParseFormula(ByteCursor stream, int* err);
  void AddFormula(FormulaToken token, int* err) { tokens_.Add(std::move(token), err); }

  int Count() const { return tokens_.Size(); }
  const FormulaToken* At(int index) const { return tokens_.At(index); }
  std::span<const FormulaToken> Tokens() const { return tokens_.Span(); }
  /// Whether the token stream ended inside a token or at a token this reader does not know.
  bool CutShort() const { return cut_short_; }

  /// The index of the first token of `kind` at or after `from`, or -1; writes the positions of
  /// the tokens passed over.
  int FindFormulaIndex(int kind, int from);
  const FormulaToken* FindFormula(int kind, int from) { return At(FindFormulaIndex(kind, from)); }
  /// Copies the first 3-D area (else the first 3-D cell, as a one-cell area) into `area`;
  /// false when the formula has neither. With `prefer_original`, a 3-D area that keeps the token
  /// it was derived from gives that token instead.
  bool GetArea3D(FormulaToken* area, bool prefer_original = false) const;
  /// Keeps `original` as the token from which the token at `index` was derived (chart links of
  /// Office Open XML keep their source reference so).
  void SetOriginal(int index, FormulaToken original, int* err);
  /// The token kept for `index`, or null.
  const FormulaToken* Original(int index) const;
  /// The jump offsets of a choose attribute of this formula, in stream order; empty for any
  /// other token.
  std::span<const uint16_t> JumpOffsets(const FormulaToken& choose) const;

  int id = -1;
  uint8_t reference_type = 0;
  uint8_t own_format = 0;
  int format_index = -1;

 protected:
  struct Derived {
    int index;
    FormulaToken original;
  };

  Array<FormulaToken> tokens_;
  Array<Derived> originals_;  // rare: only chart links have them
  Array<uint16_t> jumps_;     // the offsets of every choose attribute, one after the other
  bool cut_short_ = false;
};

class _XLS_EXPRESSIONS final : public _XLS_LINKED_DATA {
 public:
  /// A cell or name formula from its BIFF token stream: parsed, attribute tokens removed.
  static Ref<_XLS_EXPRESSIONS> New(void* app, std::span<const uint8_t> stream, int* err);
  /// An empty formula, for makers that append tokens (formula text, defined names).
  static Ref<_XLS_EXPRESSIONS> New(void* app, int* err);

  void Construct(int* err) { _XLS_LINKED_DATA::Construct(0, 1, 0, -1, err); }

  /// Removes the attribute tokens that only steer a calculator (volatile, if, skip, spaces).
  /// The SUM attribute is an operation of its own and stays, as does the choose form, so
  /// ABS(SUM(A1:A5)) never reads as ABS(A1:A5).
  void RemoveAttr();

  int Find2FormulaIndex(int first_kind, int second_kind, int from);
  /// The first function token at or after `from`, or null.
  const FormulaToken* FindFunc(int from) { return At(Find2FormulaIndex(PTG_FUNC, PTG_FUNCVAR, from)); }
  bool IsFunc(int index) const { return At(index) && At(index)->IsFunction(); }
  /// Whether any token is one of + - * / < <= = >= > <>.
  bool HasCalculater() const;
  /// Whether a token of index max(from, 0) .. min(count, n) - 1 is a cell or area reference.
  bool HasReference(int n, int from) const;
};

}  // namespace zq
