// The table-row modifiers: the row's cells and their descriptors, borders, shading, margins
// and position.
#include "word/doc/sprm.h"

#include <algorithm>
#include <optional>

#include "word/doc/sprm_common.h"

namespace zq {

namespace {

/// The cell descriptor of cell `i` as a fresh copy to change.
Ref<_W_TC> EditTc(_W_DOCUMENT* doc, const _W_TABLE_STYLE* table, int i, int* err) {
  // The row holds indexes into the document's descriptors, and another cell may hold the same
  // index. Editing a copy keeps a change from reaching that cell. An index with no descriptor
  // behind it starts from a new one.
  const _W_TC* old = doc->TcAt(table->TcAt(i));
  return old ? old->Clone(err) : _W_TC::New(doc->app(), err);
}

/// Cells [first, limit) of a modifier, held to the row.
bool CellRange(const WSprm& s, const _W_TABLE_STYLE* table, int* first, int* limit) {
  // Byte 0 is the first cell, byte 1 the one past the last, cut to the row. Bytes 2 and 9 in a row
  // of 5 cells give cells 2, 3 and 4.
  if (!Fits(s, 2)) return false;
  *first = s.operand[0];
  *limit = std::min<int>(s.operand[1], table->ItcMac());
  // False for an empty or reversed range and for one that starts past the row. The outputs are
  // already written by then, so callers use them only after a true result.
  return *first < *limit;
}

// Each cell goes through copy, edit, add to the document, and store the new index in the row.
// `edit` gets the copy and the cell number. The caller must keep the range inside the row. A
// failure stops the loop, and cells already stored keep their change.
template <class Edit>
void EditCells(_W_DOCUMENT* doc, _W_TABLE_STYLE* table, int first, int limit, Edit edit, int* err) {
  for (int i = first; i < limit && !*err; ++i) {
    Ref<_W_TC> tc = EditTc(doc, table, i, err);
    if (*err) return;
    edit(*tc, i);
    // `edit` may set `*err` itself through its capture; the half-changed copy is then dropped and
    // the cell keeps its old descriptor.
    if (*err) return;
    const int index = doc->AddTc(tc.get(), err);
    if (!*err) table->SetTc(i, index, err);
  }
}

/// The flags and width that both cell descriptor forms begin with.
void ReadTcFlags(ByteCursor* rec, _W_TC* tc) {
  // Reads 4 bytes and leaves the cursor at the first border. For 0x0660, bits 5 and 6 set
  // `fVertMerge` and `fVertRestart`, `vertAlign` (bits 7-8) is 0 and `ftsWidth` (bits 9-11) is 3.
  const uint16_t bits = rec->U16();
  tc->f.fFirstMerged = bits & 1;
  tc->f.fMerged = (bits >> 1) & 1;
  tc->f.fVertical = (bits >> 2) & 1;
  tc->f.fBackward = (bits >> 3) & 1;
  tc->f.fRotateFont = (bits >> 4) & 1;
  tc->f.fVertMerge = (bits >> 5) & 1;
  tc->f.fVertRestart = (bits >> 6) & 1;
  tc->f.vertAlign = (bits >> 7) & 3;
  tc->f.ftsWidth = (bits >> 9) & 7;
  tc->f.fFitText = (bits >> 12) & 1;
  tc->f.fNoWrap = (bits >> 13) & 1;
  tc->f.wWidth = rec->I16();
}

/// The row's cells, boundaries and descriptors. The current form keeps 20-byte descriptors
/// with 4-byte borders, the oldest 12-byte ones with 2-byte borders.
void DefTable(_W_DOCUMENT* doc, const WSprm& s, _W_TABLE_STYLE* table, int* err) {
  ByteCursor in(s.operand);
  const int n = in.U8();
  constexpr int kMaxCells = 63;
  // Everything that can reject the definition is tested before the old row is thrown away. The
  // boundaries must be complete, one more than the cells: 3 cells need 4 of them, 8 bytes.
  if (n == 0 || n > kMaxCells || !in.Has(2 * (n + 1))) return;
  const bool old_form = s.code == kSprmTDefTable10;
  // Both sizes are 4 bytes of flags and width plus four borders: 4 + 4 * 2 = 12 and 4 + 4 * 4 =
  // 20. `ReadTcFlags` and the border loop together must consume exactly this.
  const int tc_size = old_form ? 12 : 20;
  // The former cells go, so modifiers that address cells take effect on the new row only if they
  // come after this one in the list.
  table->DeleteAllTableInfos();
  table->AllocTableInfo(n, err);
  // Cell `i` lies between boundaries `i` and `i + 1`, hence the loop up to and including `n`.
  for (int i = 0; i <= n && !*err; ++i) table->SetDxaCenter(i, in.I16(), err);
  for (int i = 0; i < n && !*err; ++i) {
    Ref<_W_TC> tc = _W_TC::New(doc->app(), err);
    if (*err) return;
    // Descriptors may be fewer than cells. A cell without a complete one still gets a new
    // descriptor with its default values, so each cell ends up with an index of its own.
    if (in.Has(tc_size)) {
      ByteCursor rec = in.Sub(tc_size);
      ReadTcFlags(&rec, tc.get());
      int32_t* sides[4] = {&tc->f.brcTop, &tc->f.brcLeft, &tc->f.brcBottom, &tc->f.brcRight};
      for (int k = 0; k < 4 && !*err; ++k)
        *sides[k] =
            old_form ? _W_SPRM::AddBrc10(doc, rec.U16(), err) : _W_SPRM::AddBrc80(doc, rec.Bytes(4), err);
    }
    // After a failed border the descriptor is not added, and the test on the next line keeps the
    // placeholder 0 out of the row.
    const int index = *err ? 0 : doc->AddTc(tc.get(), err);
    if (!*err) table->SetTc(i, index, err);
  }
}

// The operand is six borders in a row, 24 bytes or 48 when `wide`. It is taken whole or not at
// all: a shorter one changes no side.
void SetBorders(_W_DOCUMENT* doc, const WSprm& s, _W_TABLE_STYLE* table, bool wide, int* err) {
  const size_t size = wide ? 8 : 4;
  if (!Fits(s, 6 * size)) return;
  int32_t* sides[6] = {&table->brcTop,   &table->brcLeft,    &table->brcBottom,
                       &table->brcRight, &table->brcInsideH, &table->brcInsideV};
  for (int i = 0; i < 6 && !*err; ++i) {
    // With 8-byte borders, side 2 (bottom) is read from bytes 16 to 23.
    std::span<const uint8_t> b = s.operand.subspan(i * size, size);
    *sides[i] = wide ? _W_SPRM::AddBrc(doc, b, err) : _W_SPRM::AddBrc80(doc, b, err);
  }
}

/// The border forms of the cell-border modifiers, by the size of one border.
enum class BrcForm { kWord2 = 2, kOld = 4, kWide = 8 };

// The caller passes at least as many bytes as the form's value says.
int AddBrcOf(_W_DOCUMENT* doc, BrcForm form, std::span<const uint8_t> b, int* err) {
  switch (form) {
    case BrcForm::kWord2:
      return _W_SPRM::AddBrc10(doc, ByteCursor(b).U16(), err);
    case BrcForm::kOld:
      return _W_SPRM::AddBrc80(doc, b, err);
    case BrcForm::kWide:
      return _W_SPRM::AddBrc(doc, b, err);
  }
  return 0;
}

// The operand is the cell range, a byte of side bits and one border, so it needs 5, 7 or 11 bytes
// by form.
void SetCellBrc(_W_DOCUMENT* doc, const WSprm& s, _W_TABLE_STYLE* table, BrcForm form, int* err) {
  int first = 0, limit = 0;
  const size_t size = static_cast<size_t>(form);
  if (!Fits(s, 3 + size) || !CellRange(s, table, &first, &limit)) return;
  const uint8_t sides = s.operand[2];
  // The border is added to the document once, and the chosen sides of the cells in the range share
  // the result.
  const int brc = AddBrcOf(doc, form, s.operand.subspan(3, size), err);
  if (*err) return;
  // The oldest form knows no diagonals.
  const bool diagonals = form != BrcForm::kWord2;
  EditCells(
      doc, table, first, limit,
      [&](_W_TC& tc, int) {
        // Sides whose bit is clear keep their border: a value of 5 changes the top and bottom
        // only.
        if (sides & 1) tc.f.brcTop = brc;
        if (sides & 2) tc.f.brcLeft = brc;
        if (sides & 4) tc.f.brcBottom = brc;
        if (sides & 8) tc.f.brcRight = brc;
        if (diagonals && (sides & 0x10)) tc.f.brcTL2BR = brc;
        if (diagonals && (sides & 0x20)) tc.f.brcTR2BL = brc;
      },
      err);
}

/// One value of `size` bytes per cell from cell `first`, cut to the row: `edit(tc, cell, bytes)`
/// changes each descriptor.
template <class Edit>
void EditEachCell(_W_DOCUMENT* doc, const WSprm& s, _W_TABLE_STYLE* table, size_t size, int first, Edit edit,
                  int* err) {
  // A trailing piece shorter than `size` is dropped: 10 bytes with a size of 4 serve two cells.
  const int n = static_cast<int>(s.operand.size() / size);
  // When `first` lies past the row, `limit` is not above it and the edit loop does not run.
  // Callers may therefore pass a fixed starting cell without checking the row.
  const int limit = std::min(first + n, table->ItcMac());
  EditCells(
      doc, table, first, limit,
      [&](_W_TC& tc, int i) { edit(tc, i, s.operand.subspan(static_cast<size_t>(i - first) * size, size)); },
      err);
}

/// Diagonal borders per cell from `first`: stored as the row's diagonal records and in each
/// cell's descriptor, which drawing reads.
void DiagonalLines(_W_DOCUMENT* doc, const WSprm& s, _W_TABLE_STYLE* table, int first, bool wide, int* err) {
  // Each cell has two borders of equal size, the top-left to bottom-right one first.
  const size_t size = wide ? 16 : 8;
  const BrcForm form = wide ? BrcForm::kWide : BrcForm::kOld;
  EditEachCell(
      doc, s, table, size, first,
      [&](_W_TC& tc, int cell, std::span<const uint8_t> b) {
        Ref<_W_TCD> tcd = _W_TCD::New(doc->app(), err);
        // This returns from the lambda only; `EditCells` then sees `*err` and ends the loop.
        if (*err) return;
        tcd->brcTL2BR = AddBrcOf(doc, form, b.subspan(0, size / 2), err);
        if (!*err) tcd->brcTR2BL = AddBrcOf(doc, form, b.subspan(size / 2), err);
        if (*err) return;
        tc.f.brcTL2BR = tcd->brcTL2BR;
        tc.f.brcTR2BL = tcd->brcTR2BL;
        const int index = doc->AddTcd(tcd.get(), err);
        if (!*err) table->SetTcd(cell, index, err);
      },
      err);
}

// Unlike borders, shading is kept by the row itself, so no cell descriptor is copied. Values are
// laid out one per cell from `first`, and those past the row are ignored: three values from cell
// 22 reach cells 22 to 24 if the row has them. `raw` selects which of the row's two shading
// setters receives the result.
void CellShading(_W_DOCUMENT* doc, const WSprm& s, _W_TABLE_STYLE* table, int first, bool wide, bool raw,
                 int* err) {
  const size_t size = wide ? 10 : 2;
  const int n = static_cast<int>(s.operand.size() / size);
  for (int i = 0; i < n && first + i < table->ItcMac() && !*err; ++i) {
    std::span<const uint8_t> b = s.operand.subspan(i * size, size);
    const int shd = wide ? _W_SPRM::AddShd(doc, b, err) : _W_SPRM::AddShd80(doc, ByteCursor(b).U16(), err);
    // Leaves before the result of a failed add could be stored in the row.
    if (*err) break;
    if (raw)
      table->SetShdRaw(first + i, shd, err);
    else
      table->SetShd(first + i, shd, err);
  }
}

/// One shading for cells [first, limit) (every other one from `first` with `alternate`); the
/// shading follows the cell range at `at`.
void RangeShading(_W_DOCUMENT* doc, const WSprm& s, _W_TABLE_STYLE* table, size_t at, bool wide,
                  bool alternate, bool raw, int* err) {
  const size_t size = wide ? 10 : 2;
  int first = 0, limit = 0;
  if (!Fits(s, at + size) || !CellRange(s, table, &first, &limit)) return;
  std::span<const uint8_t> b = s.operand.subspan(at, size);
  // Added once, and the cells share the result. If this fails, the loop condition below keeps it
  // from being stored.
  const int shd = wide ? _W_SPRM::AddShd(doc, b, err) : _W_SPRM::AddShd80(doc, ByteCursor(b).U16(), err);
  // With `alternate`, a range from 1 to 6 shades cells 1, 3 and 5; the parity follows `first`, not
  // the start of the row.
  for (int i = first; i < limit && !*err; i += alternate ? 2 : 1) {
    if (raw) {
      table->SetShdRaw(i, shd, err);
    } else {
      table->SetShd(i, shd, err);
    }
  }
}

/// The sides of a cell margin modifier: flag byte at 2, width at 4.
struct MarginSides {
  uint8_t sides;
  int16_t width;
};
// Bytes 0 and 1 are left to the caller, which may read them as a cell range, and byte 3 is
// skipped. Nothing is returned for fewer than 6 bytes.
std::optional<MarginSides> ReadMarginSides(const WSprm& s) {
  if (!Fits(s, 6)) return std::nullopt;
  ByteCursor in(s.operand.subspan(2));
  const uint8_t sides = in.U8();
  in.Skip(1);
  return MarginSides{sides, in.I16()};
}

/// Sets the widths of cells [first, limit); the boundaries after them move with them.
void SetColumnWidths(const WSprm& s, _W_TABLE_STYLE* table, int* err) {
  int first = 0, limit = 0;
  if (!Fits(s, 4) || !CellRange(s, table, &first, &limit)) return;
  // A negative width becomes 0, so a cell's right boundary cannot end up left of its left one.
  const int width = std::max<int>(0, ByteCursor(s.operand.subspan(2)).I16());
  for (int i = first; i < limit && !*err; ++i) {
    // The change in width is applied to each boundary on the right, so later cells shift without
    // changing size. With boundaries 0, 1000, 2500 and width 1500 for cell 0, the difference is
    // 500 and they become 0, 1500, 3000. It is worked out anew for each cell, since earlier passes
    // have moved its boundaries.
    const int delta = table->DxaCenterAt(i) + width - table->DxaCenterAt(i + 1);
    for (int j = i + 1; j <= table->ItcMac() && !*err; ++j)
      table->SetDxaCenter(j, table->DxaCenterAt(j) + delta, err);
  }
}

}  // namespace

void ApplyTable(_W_DOCUMENT* doc, const WSprm& s, _W_TABLE_STYLE* table, int* err) {
  int first = 0, limit = 0;
  // Counts each table modifier handed in, including unknown codes and operands too short to be
  // used.
  ++table->cModifiers;
  switch (s.code) {
    case 0x3403:
      table->fCantSplit = U8(s) ? 1 : 0;
      break;
    case 0x3404:
      table->fTableHeader = U8(s) ? 1 : 0;
      break;
    case 0x3619:
      table->fKeepFollow = U8(s) ? 1 : 0;
      break;
    case 0x3465:
      table->fNoAllowOverlap = U8(s) ? 1 : 0;
      break;
    case 0x360D:
      SetPositionCodes(U8(s), &table->pcVert, &table->pcHorz);
      break;
    case 0x3663:
      table->fNeverBeenAutofit = U8(s) ? 1 : 0;
      break;
    case 0x347C:
      table->vertAlignStyle = static_cast<int8_t>(U8(s));
      break;
    case 0x347D:
      table->fNoWrapStyle = U8(s) ? 1 : 0;
      break;
    case 0x3488:
      table->cHorzBands = static_cast<int8_t>(U8(s));
      break;
    case 0x3489:
      table->cVertBands = static_cast<int8_t>(U8(s));
      break;
    case 0x5664:
      table->fBiDi = I16(s) ? 1 : 0;
      break;
    case 0x740A:
      table->tlp = I32(s);
      break;
    case 0xD68B:
    case 0xD68C:
    case 0xD68D:
    case 0xD68E:
    case 0xD68F:
    case 0xD690: {
      // The six codes follow this order: 0xD68D - 0xD68B = 2 is the bottom border.
      int32_t* own[6] = {&table->brcTop,   &table->brcLeft,    &table->brcBottom,
                         &table->brcRight, &table->brcInsideH, &table->brcInsideV};
      *own[s.code - 0xD68B] = _W_SPRM::AddBrc(doc, s.operand, err);
      break;
    }
    case 0xD47F:
    case 0xD680:
    case 0xD681:
    case 0xD682:
    case 0xD683:
    case 0xD684:
    case 0xD685:
    case 0xD686: {
      // This run goes top, bottom, left, right, unlike the other border arrays here. The top has a
      // code outside the run and takes slot 0, so the rest start at 1: 0xD680 is the bottom and
      // 0xD686 the last slot, 7.
      int32_t* by_style[8] = {&table->brcTopStyle,   &table->brcBottomStyle,  &table->brcLeftStyle,
                              &table->brcRightStyle, &table->brcInsideHStyle, &table->brcInsideVStyle,
                              &table->brcTL2BRStyle, &table->brcTR2BLStyle};
      *by_style[s.code == 0xD47F ? 0 : s.code - 0xD680 + 1] = _W_SPRM::AddBrc(doc, s.operand, err);
      break;
    }
    case 0xD687:
      table->shdCellStyle = _W_SPRM::AddShd(doc, s.operand, err);
      break;
    case 0xD660:
    case 0xD66B:
      table->shdTable = _W_SPRM::AddShd(doc, s.operand, err);
      break;
    case 0xD670:
      CellShading(doc, s, table, 0, true, true, err);
      break;
    // A row's shadings are split over three codes that start at cells 0, 22 and 44. A row of 22
    // cells or fewer is not touched by the later two.
    case 0xD671:
      CellShading(doc, s, table, 22, true, true, err);
      break;
    case 0xD672:
      CellShading(doc, s, table, 44, true, true, err);
      break;
    case 0xD626:
      SetCellBrc(doc, s, table, BrcForm::kWord2, err);
      break;
    case 0xD61A:
    case 0xD61B:
    case 0xD61C:
    case 0xD61D: {
      // One code per side, in the order of the array below: 0 top, 1 left, 2 bottom, 3 right.
      const int side = s.code - 0xD61A;
      // The new value is combined with the border the cell already has, so this works on what
      // earlier modifiers left. A full border that comes later replaces the result.
      EditEachCell(
          doc, s, table, 4, 0,
          [&](_W_TC& tc, int, std::span<const uint8_t> b) {
            int32_t* sides[4] = {&tc.f.brcTop, &tc.f.brcLeft, &tc.f.brcBottom, &tc.f.brcRight};
            *sides[side] = _W_SPRM::BrcCv(doc, *sides[side], ByteCursor(b).U32(), err);
          },
          err);
      break;
    }
    case 0xD662:
      EditEachCell(
          doc, s, table, 4, 0,
          [&](_W_TC& tc, int, std::span<const uint8_t> b) {
            int32_t* sides[4] = {&tc.f.brcTop, &tc.f.brcLeft, &tc.f.brcBottom, &tc.f.brcRight};
            // Each cell has four bytes, one for each side, and the side's present border is passed
            // in to be changed.
            for (int k = 0; k < 4 && !*err; ++k) *sides[k] = _W_SPRM::BrcType(doc, *sides[k], b[k], err);
          },
          err);
      break;
    case 0xD635:
      if (Fits(s, 5) && CellRange(s, table, &first, &limit)) {
        const int8_t kind = static_cast<int8_t>(s.operand[2]);
        const int16_t width = ByteCursor(s.operand.subspan(3)).I16();
        EditCells(
            doc, table, first, limit,
            [&](_W_TC& tc, int) {
              tc.f.ftsWidth = kind;
              tc.f.wWidth = width;
            },
            err);
      }
      break;
    case 0xD639:
      // The operand names a single cell, not a range, so the index is checked against the row here
      // instead of in `CellRange`.
      if (Fits(s, 2) && s.operand[0] < table->ItcMac()) {
        const int8_t no_wrap = s.operand[1] ? 1 : 0;
        EditCells(
            doc, table, s.operand[0], s.operand[0] + 1, [&](_W_TC& tc, int) { tc.f.fNoWrap = no_wrap; }, err);
      }
      break;
    case 0xF636:
      if (Fits(s, 3) && CellRange(s, table, &first, &limit)) {
        const int8_t fit = s.operand[2] ? 1 : 0;
        EditCells(
            doc, table, first, limit, [&](_W_TC& tc, int) { tc.f.fFitText = fit; }, err);
      }
      break;
    case 0xD630:
      DiagonalLines(doc, s, table, 0, true, err);
      break;
    case 0xD66C:
    case 0xD66D:
    case 0xD66E:
    case 0xD66F:
      // Each code starts 15 cells after the one before: 15, 30, 45 and 60. The code for the first
      // cells is 0xD630 above.
      DiagonalLines(doc, s, table, 15 * (s.code - 0xD66C + 1), true, err);
      break;
    case 0xD62A:
      DiagonalLines(doc, s, table, 0, false, err);
      break;
    case 0x5400:
      // The mask keeps the alignment in 0..3 whatever the operand holds. The next code stores the
      // same field from a single byte.
      table->jc = static_cast<int16_t>(U16(s) & 3);
      break;
    case 0x548A:
      table->jc = static_cast<int16_t>(U8(s) & 3);
      break;
    case 0x560B:
      table->fBiDi = I16(s) ? 1 : 0;
      break;
    case 0x563A:
      table->istd = I16(s);
      break;
    case 0x9407:
      table->dyaRowHeight = I16(s);
      break;
    case 0x940E:
      table->dxaAbs = I16(s);
      table->grfPos |= kPosDxaAbs;
      break;
    case 0x940F:
      table->dyaAbs = I16(s);
      table->grfPos |= kPosDyaAbs;
      break;
    case 0x9410:
      table->dxaFromText = I16(s);
      break;
    case 0x9411:
      table->dyaFromText = I16(s);
      break;
    case 0x941E:
      table->dxaFromTextRight = I16(s);
      break;
    case 0x941F:
      table->dyaFromTextBottom = I16(s);
      break;
    case 0x9601:
      table->SetDxaLeft(I16(s));
      break;
    case 0x9602:
      table->SetDxaGapHalf(I16(s));
      break;
    case 0xD605:
      SetBorders(doc, s, table, false, err);
      break;
    case 0xD613:
      SetBorders(doc, s, table, true, err);
      break;
    case 0xD606:
    case 0xD608:
      // Both codes share one reader, which tells the descriptor size from `s.code`.
      DefTable(doc, s, table, err);
      break;
    case 0xD609:
      CellShading(doc, s, table, 0, false, false, err);
      break;
    case 0xD612:
      CellShading(doc, s, table, 0, true, false, err);
      break;
    // The plain shading codes cover cells 0, 22 and 44 onward like the raw ones, but their code
    // values are not in cell order.
    case 0xD616:
      CellShading(doc, s, table, 22, true, false, err);
      break;
    case 0xD60C:
      CellShading(doc, s, table, 44, true, false, err);
      break;
    case 0xD620:
      SetCellBrc(doc, s, table, BrcForm::kOld, err);
      break;
    case 0xD62F:
      SetCellBrc(doc, s, table, BrcForm::kWide, err);
      break;
    case 0xD62B:
      // Bit 0 marks a merged cell, bit 1 the cell that begins the merge; other values are not
      // merge states and leave the cell as it is.
      if (Fits(s, 2) && s.operand[0] < table->ItcMac() && s.operand[1] <= 3) {
        const uint8_t how = s.operand[1];
        EditCells(
            doc, table, s.operand[0], s.operand[0] + 1,
            [&](_W_TC& tc, int) {
              tc.f.fVertMerge = how & 1;
              tc.f.fVertRestart = (how >> 1) & 1;
            },
            err);
      }
      break;
    case 0xD62C:
      if (Fits(s, 3) && CellRange(s, table, &first, &limit)) {
        const int8_t align = static_cast<int8_t>(s.operand[2] & 3);
        EditCells(
            doc, table, first, limit, [&](_W_TC& tc, int) { tc.f.vertAlign = align; }, err);
      }
      break;
    case 0x5624:  // merge: the first cell leads, the others join it
      // For cells 1 to 3, cell 1 gets `fFirstMerged` and cells 2 and 3 get `fMerged`. Both flags
      // are written on each cell, so traces of an earlier merge inside the range disappear.
      if (CellRange(s, table, &first, &limit)) {
        EditCells(
            doc, table, first, limit,
            [&](_W_TC& tc, int i) {
              tc.f.fFirstMerged = i == first;
              tc.f.fMerged = i != first;
            },
            err);
      }
      break;
    case 0x5625:
      // Only cells in the range are cleared; a merge that reaches beyond it keeps its flags there.
      if (CellRange(s, table, &first, &limit)) {
        EditCells(
            doc, table, first, limit,
            [&](_W_TC& tc, int) {
              tc.f.fFirstMerged = 0;
              tc.f.fMerged = 0;
            },
            err);
      }
      break;
    case 0x7629:  // text flow: the flags are the word after the cell range
      if (Fits(s, 4) && CellRange(s, table, &first, &limit)) {
        const uint16_t flow = ByteCursor(s.operand.subspan(2)).U16();
        EditCells(
            doc, table, first, limit,
            [&](_W_TC& tc, int) {
              tc.f.fVertical = flow & 1;
              tc.f.fBackward = (flow >> 1) & 1;
              tc.f.fRotateFont = (flow >> 2) & 1;
            },
            err);
      }
      break;
    case 0x7621:
      if (Fits(s, 4)) {
        const int at = s.operand[0];
        const int count = s.operand[1];
        const int width = ByteCursor(s.operand.subspan(2)).I16();
        // `at` may equal the cell count, which appends. The total is held to 63, the limit
        // `DefTable` uses, and an insertion that would pass it is refused whole: 4 cells into a
        // row of 60 adds none.
        if (at <= table->ItcMac() && count > 0 && table->ItcMac() + count <= 63 && width >= 0) {
          table->InsertCell(at, count, width, err);
          // A refused insertion counts as no change and the list goes on; other errors still end
          // the walk. Deletion below does the same.
          if (*err == ERR_FAILED) *err = ERR_OK;
        }
      }
      break;
    case 0x5622:
      if (CellRange(s, table, &first, &limit)) {
        table->DeleteCell(first, limit, err);
        if (*err == ERR_FAILED) *err = ERR_OK;
      }
      break;
    case 0x7623:
      SetColumnWidths(s, table, err);
      break;
    case 0xD634:
      // Sets the row's own cell margins, so the two range bytes are not used. Sides without their
      // bit keep their value.
      if (const std::optional<MarginSides> m = ReadMarginSides(s)) {
        if (m->sides & 1) table->dyaCellTop = m->width;
        if (m->sides & 2) table->dxaCellLeft = m->width;
        if (m->sides & 4) table->dyaCellBottom = m->width;
        if (m->sides & 8) table->dxaCellRight = m->width;
      }
      break;
    case 0xD632: {
      // The same operand as the row margins above, but here the first two bytes choose the cells,
      // and the width goes into their descriptors.
      const std::optional<MarginSides> m = ReadMarginSides(s);
      if (m && CellRange(s, table, &first, &limit)) {
        EditCells(
            doc, table, first, limit,
            [&](_W_TC& tc, int) {
              if (m->sides & 1) tc.f.marginTop = m->width;
              if (m->sides & 2) tc.f.marginLeft = m->width;
              if (m->sides & 4) tc.f.marginBottom = m->width;
              if (m->sides & 8) tc.f.marginRight = m->width;
            },
            err);
      }
      break;
    }
    case 0xD62D:
    case 0xD62E:
      // The shading follows the range directly, at byte 2. Of each pair of codes here, the second
      // shades alternate cells.
      RangeShading(doc, s, table, 2, true, s.code == 0xD62E, false, err);
      break;
    case 0xD63B:
    case 0xD63C:
      // The shading starts at byte 3 in this form, and byte 2 is not read.
      RangeShading(doc, s, table, 3, true, s.code == 0xD63C, true, err);
      break;
    case 0x7627:
    case 0x7628:
      RangeShading(doc, s, table, 2, false, s.code == 0x7628, false, err);
      break;
    default:
      // Cell spacing, outer padding and the preferred widths of the table and around it are
      // known but not laid out.
      break;
  }
}

}  // namespace zq
