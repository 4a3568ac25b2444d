// `_W_STYLE_SHEET`: one named style of a Word document with its resolved properties, and the
// order in which a reader resolves styles so that every style sees its base complete.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "word/model/char_style.h"
#include "word/model/para_style.h"
#include "word/model/table_style.h"

namespace zq {

enum WStyleKind : int8_t { kStylePara = 1, kStyleChar = 2, kStyleTable = 3, kStyleNumbering = 4 };

class _W_STYLE_SHEET final : public _STYLE_SHEET {
 public:
  static Ref<_W_STYLE_SHEET> New(void* app, int istd, int* err) {
    return Make<_W_STYLE_SHEET>(app, err, istd);
  }
  void Construct(int istd, int* err) { id = istd; }

  _W_CHAR_STYLE* CharStyle() const { return static_cast<_W_CHAR_STYLE*>(char_style.get()); }
  _W_PARA_STYLE* ParaStyle() const { return static_cast<_W_PARA_STYLE*>(para_style.get()); }
  _W_TABLE_STYLE* TableStyle() const { return table_style_.get(); }

  /// Character properties cloned from `base`'s, or new ones with the three font ids.
  void CreateCharStyle(int* err, const _W_STYLE_SHEET* base, int ftcAscii, int ftcFE, int ftcOther);
  /// Paragraph properties cloned from `base`'s, or new defaults.
  void CreateParaStyle(int* err, const _W_STYLE_SHEET* base);
  /// Table properties cloned from `base`'s or new, then character and paragraph properties.
  void CreateTableStyle(int* err, const _W_STYLE_SHEET* base);
  /// 1 paragraph, 2 character, 3 table style, by the properties it holds.
  int StyleType() const;

  void SetName(Ref<_STRING> name) { name_ = std::move(name); }
  _STRING* Name() const { return name_.get(); }

  int16_t sti = -1;
  int16_t istdBase = -1;
  int16_t istdNext = -1;
  int8_t fScratch = 0;
  int8_t fInvalHeight = 0;
  int8_t fHasUpe = 0;
  int8_t fMassCopy = 0;
  int8_t stk = kStylePara;
  int8_t cupx = 0;  // property blocks the entry holds

 private:
  Ref<_W_TABLE_STYLE> table_style_;
  Ref<_STRING> name_;
};

/// Fills `order` with the style indexes 0..bases.size()-1 so that each style follows its base
/// (`bases[i]`, -1 or out of range for none). A base chain that loops is cut where it closes.
void StyleResolveOrder(void* app, std::span<const int16_t> bases, Array<int32_t>* order, int* err);

}  // namespace zq
