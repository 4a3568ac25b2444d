// `_W_TABLE_STYLE`: the properties of one table row: cell boundaries and the per-cell indices of
// descriptors and shading, row height, cell gaps and margins, borders and the position of a
// floating table. Shared and interned like the other property records.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/strings/string.h"
#include "framework/viewer/styles.h"

namespace zq {

class _W_TC;
class _W_DOCUMENT;

/// The compared scalar fields, laid out without padding.
struct WTableFields {
  int32_t tlp = 0;
  int32_t shdTable = 0;
  int32_t brcLeftStyle = 0;  // borders given by the table style
  int32_t brcTopStyle = 0;
  int32_t brcRightStyle = 0;
  int32_t brcBottomStyle = 0;
  int32_t brcInsideHStyle = 0;
  int32_t brcInsideVStyle = 0;
  int32_t brcTL2BRStyle = 0;
  int32_t brcTR2BLStyle = 0;
  int32_t shdCellStyle = 0;
  int32_t brcLeft = 0;  // the table's own borders
  int32_t brcTop = 0;
  int32_t brcRight = 0;
  int32_t brcBottom = 0;
  int32_t brcInsideV = 0;
  int32_t brcInsideH = 0;
  int32_t cModifiers = 0;
  int32_t reserved = 0;
  int32_t cnfStyle = 0;  // conditional-format code of a .docx table style
  int16_t dyaRowHeight = 0;
  int16_t dxaAbs = -1;
  int16_t dxaFromText = 0;
  int16_t dxaFromTextRight = 0;
  int16_t dyaAbs = -1;
  int16_t dyaFromText = 0;
  int16_t dyaFromTextBottom = 0;
  int16_t dxaGapHalf = 0;
  int16_t istd = 0;
  int16_t jc = 0;
  int16_t fBiDi = 0;
  int16_t dxaCellLeft = 0;
  int16_t dyaCellTop = 0;
  int16_t dxaCellRight = 0;
  int16_t dyaCellBottom = 0;
  int16_t reserved16 = 0;
  int8_t fCantSplit = 0;
  int8_t fTableHeader = 0;
  int8_t fKeepFollow = 0;
  int8_t fNeverBeenAutofit = 0;
  int8_t fNoAllowOverlap = 0;
  int8_t vertAlignStyle = 0;
  int8_t fNoWrapStyle = 0;
  int8_t cHorzBands = 0;
  int8_t cVertBands = 0;
  uint8_t pcVert = 255;  // 255: not a floating table
  uint8_t pcHorz = 255;
  uint8_t grfPos = 0;
};

class _W_TABLE_STYLE final : public _STYLE_ITEM, public WTableFields {
 public:
  static Ref<_W_TABLE_STYLE> New(void* app, int* err) { return Make<_W_TABLE_STYLE>(app, err); }
  Ref<_W_TABLE_STYLE> Clone(int* err) const;

  int HashKey() override;
  int Compare(_HASH_ITEM* other) override;

  void SetStyle(Ref<_STRING> name) { style_ = std::move(name); }
  _STRING* Style() const { return style_.get(); }

  // The cell arrays: boundaries (`itcMac` + 1), descriptor, extension, shading, raw shading.
  void AllocTableInfo(int n, int* err);
  void DeleteAllTableInfos();
  void CopyInfos(const _W_TABLE_STYLE& source, int* err);
  /// Copies cells [from, to) of `source` with their boundaries from..to.
  void CopyInfos(const _W_TABLE_STYLE& source, int from, int to, int* err);
  void SetDxaCenter(int i, int x, int* err);
  void SetTc(int i, int value, int* err);
  void SetTcd(int i, int value, int* err);
  void SetShd(int i, int value, int* err);
  void SetShdRaw(int i, int value, int* err);
  /// Adds `delta` to the right boundaries of cells [first, limit).
  void AddDxaCenter(int first, int limit, int delta, int* err);
  /// Inserts `n` cells of `width` before cell `at` (`at` may be `itcMac`: appending).
  void InsertCell(int at, int n, int width, int* err);
  /// Removes cells [first, limit); later boundaries move left by the removed width.
  void DeleteCell(int first, int limit, int* err);
  /// Drops `before` cells at the front and `after` at the back, keeping at least one cell.
  void tripGrid(int before, int after);
  void SetDxaLeft(int x);
  void SetDxaGapHalf(int gap);

  int ItcMac() const { return tc_.Size(); }
  int DxaLeft() const { return ItcMac() ? center_[0] : 0; }
  int DxaCenterAt(int i) const { return i >= 0 && i < center_.Size() ? center_[i] : -1; }
  int DxaAt(int i) const { return i >= 0 && i < center_.Size() ? center_[i] - center_[0] : -1; }
  /// The first cell whose left boundary is exactly `x`; -1 when none.
  int Col_DxaCenterAt(int x) const;
  int TcAt(int i) const { return Entry(tc_, i, 0); }
  int TcdAt(int i) const { return Entry(tcd_, i, 0); }
  int ShdAt(int i) const { return Entry(shd_, i, -1); }
  int ShdRawAt(int i) const { return Entry(shd_raw_, i, 0); }

  /// Span of cell `i` by the descriptors of `doc`: 0 for a merged continuation.
  int ColSpan(const _W_DOCUMENT* doc, int i) const;
  /// Same table block: same anchors, positions and outer boundaries.
  bool IsSameCells(const _W_TABLE_STYLE& other) const;
  bool IsWrapTable() const { return pcVert != 255; }
  int Bx() const;
  int By() const;

  int CellMarginLeft(const _W_TC* tc) const;
  int CellMarginTop(const _W_TC* tc) const;
  int CellMarginRight(const _W_TC* tc) const;
  int CellMarginBottom(const _W_TC* tc) const;
  int CellShd(int index) const { return index > 0 ? index : shdCellStyle; }
  /// The border index that a cell side draws: its own, else the table style's, else the table's.
  int CellBrcTop(const _W_DOCUMENT* doc, const _W_TC* tc, bool outer) const;
  int CellBrcBottom(const _W_DOCUMENT* doc, const _W_TC* tc, bool outer) const;
  int CellBrcLeft(const _W_DOCUMENT* doc, const _W_TC* tc, bool outer) const;
  int CellBrcRight(const _W_DOCUMENT* doc, const _W_TC* tc, bool outer) const;

  const WTableFields& Fields() const { return *this; }

 private:
  static int Entry(const Array<int32_t>& a, int i, int none) { return i >= 0 && i < a.Size() ? a[i] : none; }
  int ResolveBrc(const _W_DOCUMENT* doc, int own, int outer_style, int outer_own, int inner_style,
                 int inner_own, bool outer) const;
  bool CopyArrays(const _W_TABLE_STYLE& source, int from, int to, int* err);

  Array<int32_t> center_;
  Array<int32_t> tc_;
  Array<int32_t> tcd_;
  Array<int32_t> shd_;
  Array<int32_t> shd_raw_;
  Ref<_STRING> style_;
};

}  // namespace zq
