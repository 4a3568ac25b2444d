/*
 * Keeps one row's table properties as a block of scalar fields plus five parallel arrays, and
 * compares, copies and edits them as one value. For n cells the boundary array has n + 1 entries
 * and the other four have n, and each edit has to change all five together to keep that. Growing
 * and inserting reserve room in every array before changing any content, and copying builds
 * complete new arrays first, so a shortage of memory does not leave them with unequal lengths. The
 * lookups at the end settle spans, margins and borders by falling back from a cell's descriptor to
 * the row's values.
 */
#include "word/model/table_style.h"

#include <cstring>
#include <type_traits>

#include "word/model/char_style.h"
#include "word/model/document.h"
#include "word/model/field_hash.h"

namespace zq {

// Compare looks at these fields with memcmp; padding bytes would make equal records look
// different.
static_assert(std::has_unique_object_representations_v<WTableFields>);

namespace {

void SetEntry(Array<int32_t>& a, int i, int value) {
  if (i >= 0 && i < a.Size()) a[i] = value;
}

bool SameArray(const Array<int32_t>& a, const Array<int32_t>& b) {
  return a.Size() == b.Size() &&
         (a.Empty() || std::memcmp(a.Data(), b.Data(), a.Size() * sizeof(int32_t)) == 0);
}

// Copies entries [from, to) of `source` into `target`, which takes the caller's allocator.
bool CopyRange(Array<int32_t>& target, const Array<int32_t>& source, int from, int to, void* app, int* err) {
  // Filled apart and moved in at the end, so a failure leaves the target as it was. `*err` must be
  // clear on entry, because an earlier error also makes this return false.
  Array<int32_t> copy(app);
  if (to > from) copy.Append(source.Span().subspan(from, to - from), err);
  if (*err) return false;
  target = std::move(copy);
  return true;
}

}  // namespace

Ref<_W_TABLE_STYLE> _W_TABLE_STYLE::Clone(int* err) const {
  Ref<_W_TABLE_STYLE> copy = New(app(), err);
  if (!copy) return copy;
  static_cast<WTableFields&>(*copy) = Fields();
  // The name is shared with the source, whereas the cell arrays are copied.
  copy->style_ = style_;
  copy->CopyInfos(*this, err);
  return *err ? nullptr : copy;
}

int _W_TABLE_STYLE::HashKey() {
  uint32_t h = HashFields(Fields());
  for (int i = 0; i < center_.Size(); ++i) h = HashMix(h, static_cast<uint32_t>(center_[i]));
  // `shd_` is read with the index of `tc_`, which relies on both having the same length. The
  // extension and raw shading arrays are left out of the hash; records differing only there share
  // a key and are told apart by Compare.
  for (int i = 0; i < tc_.Size(); ++i) h = HashMix(h, static_cast<uint32_t>(tc_[i] * 31 + shd_[i]));
  h = HashMix(h, style_ ? style_->MakeHashKey() : 0);
  return static_cast<int>(h & 0x7FFFFFFF);
}

// Reports equality only: -1 means different and gives no order. `other` must be a
// `_W_TABLE_STYLE`, as the cast is unchecked.
int _W_TABLE_STYLE::Compare(_HASH_ITEM* other) {
  const _W_TABLE_STYLE* o = static_cast<const _W_TABLE_STYLE*>(other);
  if (std::memcmp(&Fields(), &o->Fields(), sizeof(WTableFields)) != 0) return -1;
  const bool same = SameArray(center_, o->center_) && SameArray(tc_, o->tc_) && SameArray(tcd_, o->tcd_) &&
                    SameArray(shd_, o->shd_) && SameArray(shd_raw_, o->shd_raw_) &&
                    SameName(style_.get(), o->style_.get());
  return same ? 0 : -1;
}

void _W_TABLE_STYLE::AllocTableInfo(int n, int* err) {
  *err = ERR_OK;
  const int have = ItcMac();
  // The arrays only grow here; a smaller `n` changes nothing.
  if (n <= have) return;
  for (Array<int32_t>* a : {&center_, &tc_, &tcd_, &shd_, &shd_raw_}) a->SetApp(app());
  // Reserve every array first, so that a shortage leaves all of them as they were.
  center_.Reserve(n + 1, err);
  for (Array<int32_t>* a : {&tc_, &tcd_, &shd_, &shd_raw_})
    if (!*err) a->Reserve(n, err);
  if (*err) return;
  // The first cell needs two boundaries, its left one added here and its right one in the loop.
  // Going from 0 to 2 cells gives three boundaries, all -1 until they are set.
  if (center_.Empty()) center_.Add(-1, err);
  for (int i = have; i < n; ++i) {
    center_.Add(-1, err);
    tc_.Add(0, err);
    tcd_.Add(0, err);
    shd_.Add(-1, err);
    shd_raw_.Add(0, err);
  }
}

void _W_TABLE_STYLE::DeleteAllTableInfos() {
  for (Array<int32_t>* a : {&center_, &tc_, &tcd_, &shd_, &shd_raw_}) a->Free();
}

bool _W_TABLE_STYLE::CopyArrays(const _W_TABLE_STYLE& source, int from, int to, int* err) {
  *err = ERR_OK;
  if (from < 0 || to > source.ItcMac() || from > to) return Fail(err, ERR_FAILED, false);
  Array<int32_t> center(app()), tc(app()), tcd(app()), shd(app()), raw(app());
  // Cells 1 and 2 (from 1, to 3) bring boundaries 1, 2 and 3. An empty range brings no boundary at
  // all, so a record without cells stays entirely empty.
  if (!CopyRange(center, source.center_, from, to == from ? from : to + 1, app(), err) ||
      !CopyRange(tc, source.tc_, from, to, app(), err) ||
      !CopyRange(tcd, source.tcd_, from, to, app(), err) ||
      !CopyRange(shd, source.shd_, from, to, app(), err) ||
      !CopyRange(raw, source.shd_raw_, from, to, app(), err))
    return false;
  // The members are replaced only after all five copies succeeded, which also lets `source` be
  // this record itself.
  center_ = std::move(center);
  tc_ = std::move(tc);
  tcd_ = std::move(tcd);
  shd_ = std::move(shd);
  shd_raw_ = std::move(raw);
  return true;
}

void _W_TABLE_STYLE::CopyInfos(const _W_TABLE_STYLE& source, int* err) {
  CopyArrays(source, 0, source.ItcMac(), err);
}

void _W_TABLE_STYLE::CopyInfos(const _W_TABLE_STYLE& source, int from, int to, int* err) {
  CopyArrays(source, from, to, err);
}

void _W_TABLE_STYLE::SetDxaCenter(int i, int x, int* err) {
  if (i < 0) return Fail(err, ERR_BAD_ARGUMENT);
  // Boundary `i` closes cell `i - 1`, so `i` cells are enough, while the per-cell setters below
  // need `i + 1`.
  AllocTableInfo(i, err);
  if (!*err) SetEntry(center_, i, x);
}

void _W_TABLE_STYLE::SetTc(int i, int value, int* err) {
  if (i < 0) return Fail(err, ERR_BAD_ARGUMENT);
  AllocTableInfo(i + 1, err);
  if (!*err) SetEntry(tc_, i, value);
}

void _W_TABLE_STYLE::SetTcd(int i, int value, int* err) {
  if (i < 0) return Fail(err, ERR_BAD_ARGUMENT);
  AllocTableInfo(i + 1, err);
  if (!*err) SetEntry(tcd_, i, value);
}

void _W_TABLE_STYLE::SetShd(int i, int value, int* err) {
  if (i < 0) return Fail(err, ERR_BAD_ARGUMENT);
  AllocTableInfo(i + 1, err);
  if (!*err) SetEntry(shd_, i, value);
}

void _W_TABLE_STYLE::SetShdRaw(int i, int value, int* err) {
  if (i < 0) return Fail(err, ERR_BAD_ARGUMENT);
  AllocTableInfo(i + 1, err);
  if (!*err) SetEntry(shd_raw_, i, value);
}

void _W_TABLE_STYLE::AddDxaCenter(int first, int limit, int delta, int* err) {
  *err = ERR_OK;
  const int n = ItcMac();
  if (first < 0 || first >= n || limit <= first) return Fail(err, ERR_FAILED);
  if (limit > n) limit = n;
  // With first 1 and limit 3, boundaries 2 and 3 move. Those further right stay, so the cell after
  // the range absorbs the change.
  for (int i = first; i < limit; ++i) center_[i + 1] += delta;
}

void _W_TABLE_STYLE::InsertCell(int at, int n, int width, int* err) {
  *err = ERR_OK;
  const int count = ItcMac();
  if (at < 0 || at > count || n <= 0 || width < 0) return Fail(err, ERR_FAILED);
  for (Array<int32_t>* a : {&center_, &tc_, &tcd_, &shd_, &shd_raw_}) {
    a->SetApp(app());
    // An empty boundary array needs one slot more, for the left edge added below.
    a->Reserve(a->Size() + n + (a == &center_ && a->Empty() ? 1 : 0), err);
    if (*err) return;
  }
  if (center_.Empty()) center_.Add(0, err);
  const int left = center_[at];
  // Inserting two cells of width 50 at 1 into boundaries 0, 100, 300 adds 150 and 200 after 100;
  // the loop below then moves 300 to 400.
  for (int k = 0; k < n; ++k) {
    center_.Insert(at + 1 + k, left + (k + 1) * width, err);
    tc_.Insert(at + k, 0, err);
    tcd_.Insert(at + k, 0, err);
    shd_.Insert(at + k, 0, err);
    shd_raw_.Insert(at + k, 0, err);
  }
  for (int i = at + n + 1; i < center_.Size(); ++i) center_[i] += n * width;
}

void _W_TABLE_STYLE::DeleteCell(int first, int limit, int* err) {
  *err = ERR_OK;
  const int n = ItcMac();
  if (first < 0 || first >= n || limit <= first) return Fail(err, ERR_FAILED);
  if (limit > n) limit = n;
  // Handled apart because the general path would leave one boundary behind with no cell.
  if (first == 0 && limit == n) return DeleteAllTableInfos();
  // Taken before the removal, while both edges are still in place. Deleting cell 1 from 0, 100,
  // 300, 600 gives a width of 200 and leaves 0, 100, 400.
  const int removed = center_[limit] - center_[first];
  center_.RemoveRange(first + 1, limit - first);
  for (int i = first + 1; i < center_.Size(); ++i) center_[i] -= removed;
  for (Array<int32_t>* a : {&tc_, &tcd_, &shd_, &shd_raw_}) a->RemoveRange(first, limit - first);
}

void _W_TABLE_STYLE::tripGrid(int before, int after) {
  // A count that would take every cell is ignored, not reduced. The remaining boundaries keep
  // their positions, so the row then starts at the old boundary `before`.
  if (before > 0 && before < ItcMac()) {
    center_.RemoveRange(0, before);
    for (Array<int32_t>* a : {&tc_, &tcd_, &shd_, &shd_raw_}) a->RemoveRange(0, before);
  }
  // Counted again after the front cut: of five cells, before 2 and after 1 leave cells 2 and 3,
  // but before 2 and after 3 drop only the front.
  const int n = ItcMac();
  if (after > 0 && after < n) {
    center_.RemoveRange(n - after + 1, after);
    for (Array<int32_t>* a : {&tc_, &tcd_, &shd_, &shd_raw_}) a->RemoveRange(n - after, after);
  }
}

void _W_TABLE_STYLE::SetDxaLeft(int x) {
  if (!ItcMac()) return;
  // The first boundary lies half a gap left of `x`: for x 500 and a half gap of 100 it lands on
  // 400. All boundaries shift equally, so widths are kept.
  const int delta = x - dxaGapHalf - center_[0];
  for (int32_t& c : center_) c += delta;
}

void _W_TABLE_STYLE::SetDxaGapHalf(int gap) {
  // Must run before the field is overwritten, as it needs the old gap. Raising it from 100 to 150
  // moves the first boundary 50 to the left, keeping boundary plus gap constant and widening only
  // the first cell.
  if (ItcMac()) center_[0] += dxaGapHalf - gap;
  dxaGapHalf = static_cast<int16_t>(gap);
}

int _W_TABLE_STYLE::Col_DxaCenterAt(int x) const {
  // The last boundary is not tried, since no cell starts there.
  for (int i = 0; i < ItcMac(); ++i)
    if (center_[i] == x) return i;
  return -1;
}

int _W_TABLE_STYLE::ColSpan(const _W_DOCUMENT* doc, int i) const {
  if (i < 0 || i >= ItcMac()) return 0;
  const _W_TC* tc = doc ? doc->TcAt(tc_[i]) : nullptr;
  // Without a document or a descriptor the cell counts as a single column.
  if (!tc) return 1;
  if (tc->f.fMerged || (tc->f.fVertMerge && !tc->f.fVertRestart)) return 0;
  int span = 1;
  // For descriptors plain, merged, merged, plain the spans are 3, 0, 0 and 1.
  for (int k = i + 1; k < ItcMac(); ++k) {
    const _W_TC* next = doc->TcAt(tc_[k]);
    if (!next || !next->f.fMerged) break;
    ++span;
  }
  return span;
}

// Inner boundaries and the number of cells are not compared, so rows split differently can still
// match. Two records without cells compare their edges as -1.
bool _W_TABLE_STYLE::IsSameCells(const _W_TABLE_STYLE& other) const {
  const int last = center_.Size() - 1, other_last = other.center_.Size() - 1;
  return pcVert == other.pcVert && pcHorz == other.pcHorz && dxaAbs == other.dxaAbs &&
         dyaAbs == other.dyaAbs && DxaCenterAt(0) == other.DxaCenterAt(0) &&
         DxaCenterAt(last) == other.DxaCenterAt(other_last);
}

// The codes are mapped differently here than in By: 0 gives 2 here but 0 there. The default 255
// gives 2 in both.
int _W_TABLE_STYLE::Bx() const {
  if (pcHorz == 0 || pcHorz == 255) return 2;
  return pcHorz == 2 ? 1 : 0;
}

int _W_TABLE_STYLE::By() const {
  if (pcVert == 2 || pcVert == 255) return 2;
  return pcVert == 1 ? 1 : 0;
}

int _W_TABLE_STYLE::CellMarginLeft(const _W_TC* tc) const {
  // -1 in the descriptor means no margin of its own; 0 is a real margin and overrides the row's.
  return tc && tc->f.marginLeft != -1 ? tc->f.marginLeft : dxaCellLeft;
}
int _W_TABLE_STYLE::CellMarginTop(const _W_TC* tc) const {
  return tc && tc->f.marginTop != -1 ? tc->f.marginTop : dyaCellTop;
}
int _W_TABLE_STYLE::CellMarginRight(const _W_TC* tc) const {
  return tc && tc->f.marginRight != -1 ? tc->f.marginRight : dxaCellRight;
}
int _W_TABLE_STYLE::CellMarginBottom(const _W_TC* tc) const {
  return tc && tc->f.marginBottom != -1 ? tc->f.marginBottom : dyaCellBottom;
}

int _W_TABLE_STYLE::ResolveBrc(const _W_DOCUMENT* doc, int own, int outer_style, int outer_own,
                               int inner_style, int inner_own, bool outer) const {
  // Without a document the cell's own border cannot be examined and is passed over.
  if (doc && !doc->IsBrcStyleNone(own)) return own;
  // An index of 0 from the table style counts as not given. The caller decides through `outer`
  // whether the side lies on the table's edge.
  if (outer) return outer_style ? outer_style : outer_own;
  return inner_style ? inner_style : inner_own;
}

int _W_TABLE_STYLE::CellBrcTop(const _W_DOCUMENT* doc, const _W_TC* tc, bool outer) const {
  // Top and bottom sides inside the table fall back to the horizontal inner border, left and right
  // sides to the vertical one.
  return ResolveBrc(doc, tc ? tc->f.brcTop : 0, brcTopStyle, brcTop, brcInsideHStyle, brcInsideH, outer);
}
int _W_TABLE_STYLE::CellBrcBottom(const _W_DOCUMENT* doc, const _W_TC* tc, bool outer) const {
  return ResolveBrc(doc, tc ? tc->f.brcBottom : 0, brcBottomStyle, brcBottom, brcInsideHStyle, brcInsideH,
                    outer);
}
int _W_TABLE_STYLE::CellBrcLeft(const _W_DOCUMENT* doc, const _W_TC* tc, bool outer) const {
  return ResolveBrc(doc, tc ? tc->f.brcLeft : 0, brcLeftStyle, brcLeft, brcInsideVStyle, brcInsideV, outer);
}
int _W_TABLE_STYLE::CellBrcRight(const _W_DOCUMENT* doc, const _W_TC* tc, bool outer) const {
  return ResolveBrc(doc, tc ? tc->f.brcRight : 0, brcRightStyle, brcRight, brcInsideVStyle, brcInsideV,
                    outer);
}

}  // namespace zq
