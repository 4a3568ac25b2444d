/*
 * Answers questions about a section's page geometry and columns, and ties sections to their
 * paragraphs and header and footer sets. Column widths and spaces sit in two parallel arrays that
 * grow together, while the width of evenly spaced columns is computed on demand and then kept. A
 * section owns the sets made for it and points to those it inherits, so inheritance has to run in
 * document order and the earlier sections must outlive the pointers. Main-text paragraphs are held
 * by bare pointer, whereas a header or footer set holds references to both ends of its range.
 */
#include "word/model/sections.h"

#include <cstring>
#include <type_traits>

namespace zq {

// `CompareStyle` compares these fields as raw bytes; padding would let equal values compare as
// different.
static_assert(std::has_unique_object_representations_v<WSecFields>);

namespace {
constexpr WSecFields kDefaults{};
}

// ---- section properties

Ref<_W_SEC_STYLE> _W_SEC_STYLE::Clone(int* err) const {
  Ref<_W_SEC_STYLE> copy = New(app(), err);
  if (!copy) return copy;
  // Assigns only the plain fields and leaves the base object's own state alone. `common_width_` is
  // not copied either, so the clone computes its column width afresh from whatever its fields hold
  // by then.
  static_cast<WSecFields&>(*copy) = *this;
  copy->paper_code = paper_code;
  copy->widths_.SetApp(app());
  copy->spaces_.SetApp(app());
  copy->widths_.Append(widths_.Span(), err);
  if (!*err) copy->spaces_.Append(spaces_.Span(), err);
  return *err ? nullptr : copy;
}

bool _W_SEC_STYLE::CompareStyle(const _W_SEC_STYLE& other, int flags) const {
  // Works on copies so that masking the break kind leaves both styles untouched.
  WSecFields a = *this, b = other;
  if (flags & kCompareIgnoreBkc) a.bkc = b.bkc = 0;
  if (std::memcmp(&a, &b, sizeof(WSecFields)) != 0 || paper_code != other.paper_code) return false;
  // One size check serves both arrays, since `GrowColumns` keeps them equally long.
  if (widths_.Size() != other.widths_.Size()) return false;
  for (int i = 0; i < widths_.Size(); ++i)
    if (widths_[i] != other.widths_[i] || spaces_[i] != other.spaces_[i]) return false;
  return true;
}

int _W_SEC_STYLE::Columns() const {
  // A stored -5 gives 1 column and a stored 60 gives 44.
  const int n = ccolM1 + 1;
  return n < 1 ? 1 : (n > kMaxColumns ? kMaxColumns : n);
}

bool _W_SEC_STYLE::GrowColumns(int i, int* err) {
  *err = ERR_OK;
  if (i < 0 || i >= kMaxColumns) return Fail(err, ERR_BAD_ARGUMENT, false);
  // Grows to the full column count at once: with 3 columns, setting column 0 makes three entries
  // in each array, and the two not set read as -1.
  const int n = i + 1 > Columns() ? i + 1 : Columns();
  widths_.SetApp(app());
  spaces_.SetApp(app());
  // Room for both arrays is reserved before either grows, so a failed allocation cannot leave them
  // with different sizes.
  widths_.Reserve(n, err);
  if (!*err) spaces_.Reserve(n, err);
  if (*err) return false;
  while (widths_.Size() < n) {
    widths_.Add(-1, err);
    spaces_.Add(-1, err);
  }
  return true;
}

void _W_SEC_STYLE::SetColumn(int i, int width, int* err) {
  if (GrowColumns(i, err)) widths_[i] = width;
}

void _W_SEC_STYLE::SetColumnSpace(int i, int space, int* err) {
  if (GrowColumns(i, err)) spaces_[i] = space;
}

int _W_SEC_STYLE::ColumnWidthAt(int i) const {
  // For evenly spaced columns this is 0 until `CalcColumnWidth` has run.
  if (fEvenlySpaced || i < 0 || i >= widths_.Size()) return common_width_;
  return widths_[i];
}

int _W_SEC_STYLE::ColumnSpaceAt(int i) const {
  if (fEvenlySpaced || i < 0 || i >= spaces_.Size()) return dxaColumns;
  return spaces_[i];
}

int _W_SEC_STYLE::CalcColumnWidth(bool gutter_top) {
  // The first nonzero result is kept, so margins, page size and column count must be final before
  // the first call, and a later call with another `gutter_top` changes nothing.
  if (common_width_ != 0) return common_width_;
  const int gaps = Columns() - 1;
  const int64_t room = IsVertical() ? int64_t{PageHeight()} - DyaTop(gutter_top) - DyaBottom()
                                    : int64_t{PageWidth()} - DxaLeft(gutter_top) - dxaRight;
  // With the default page and two columns, 12240 - 1800 - 1800 leaves 8640; less one gap of 720
  // that is 7920, or 3960 a column.
  common_width_ = static_cast<int32_t>((room - int64_t{gaps} * dxaColumns) / Columns());
  return common_width_;
}

int _W_SEC_STYLE::GetCharWidthAlgorism() const {
  switch (textFlow) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
      return 5;
    default:
      return 1;
  }
}

int _W_SEC_STYLE::DxaLeft(bool gutter_top) const {
  // The gutter is added on exactly one side: the top if `gutter_top` is set, otherwise the right
  // for vertical text and the left for the rest.
  return IsVertical() || gutter_top ? dxaLeft : dxaLeft + dzaGutter;
}

int _W_SEC_STYLE::DxaRight(bool gutter_top) const {
  return IsVertical() && !gutter_top ? dxaRight + dzaGutter : dxaRight;
}

int _W_SEC_STYLE::DyaTop(bool gutter_top) const {
  // The sign only marks the margin as exact, so it is dropped before the gutter is added: -1440
  // with a gutter of 360 at the top gives 1800.
  const int top = dyaTop < 0 ? -dyaTop : dyaTop;
  return gutter_top ? top + dzaGutter : top;
}

// Both sides are checked here and in `PageHeight`, so a size with one bad side is replaced whole
// and a stored width is never paired with a default height.
int _W_SEC_STYLE::PageWidth() const { return xaPage > 0 && yaPage > 0 ? xaPage : kDefaults.xaPage; }

int _W_SEC_STYLE::PageHeight() const { return xaPage > 0 && yaPage > 0 ? yaPage : kDefaults.yaPage; }

bool _W_SEC_STYLE::IsEqualPage(const _W_SEC_STYLE* a, const _W_SEC_STYLE* b) {
  return a && b && a->PageWidth() == b->PageWidth() && a->PageHeight() == b->PageHeight();
}

// ---- header and footer sets

void _W_SEC_HdFooter::Construct(_W_BASE_PARA* para, int start, int end, int* err) {
  start_ = start;
  end_ = end;
  _W_BASE_PARA* first = para;
  while (first && first->Prev() && first->Prev()->first_cp >= start) first = first->Prev();
  first_ = Ref<_W_BASE_PARA>(first);
  last_ = Ref<_W_BASE_PARA>(para);
}

// ---- sections

void _W_SEC_SHEET::AssignPara(_W_BASE_PARA* para) {
  if (!para) return;
  if (!first_) {
    _W_BASE_PARA* first = para;
    while (first->Prev() && start_cp < first->first_cp) first = first->Prev();
    first_ = first;
  }
  last_ = para;
  // The paragraph that reaches the section's end CP is its last: nothing more comes. One that
  // runs on past the end belongs to the next section.
  if (end_cp <= para->end_cp) {
    while (last_->Prev() && last_ != first_ && last_->end_cp > end_cp) last_ = last_->Prev();
    complete = 1;
  }
}

void _W_SEC_SHEET::AssignPara2(_W_BASE_PARA* para) {
  if (!para) return;
  if (!first_) {
    first_ = para;
    start_cp = para->first_cp;
  }
  last_ = para;
  end_cp = para->end_cp;
}

void _W_SEC_SHEET::AssignParas2(_W_BASE_PARA* first, _W_BASE_PARA* last) {
  // If the section already has a first paragraph, it and the start CP stay, and only the end
  // moves.
  AssignPara2(first);
  AssignPara2(last);
}

void _W_SEC_SHEET::AssignHdFooter(int kind, _W_BASE_PARA* para, int start, int end, int* err) {
  if (kind < 0 || kind >= kHdFtKinds) return Fail(err, ERR_BAD_ARGUMENT);
  Owned<_W_SEC_HdFooter> set = _W_SEC_HdFooter::New(app(), para, start, end, err);
  if (!set) return;
  // Frees any earlier set of this kind. Later sections may still point to that one, so
  // `InheritHdFooters` must run on them again.
  own_[kind] = std::move(set);
  inherited_[kind] = own_[kind].get();
}

_W_SEC_HdFooter* _W_SEC_SHEET::OwnHdFooter(int kind) const {
  return kind >= 0 && kind < kHdFtKinds ? own_[kind].get() : nullptr;
}

bool _W_SEC_SHEET::IsUseHeaderFooter() const {
  for (const Owned<_W_SEC_HdFooter>& set : own_)
    if (set) return true;
  return false;
}

// Call from the first section onward. If section 1 owns an odd header and section 2 owns none,
// section 3 gets section 1's header through section 2.
void _W_SEC_SHEET::InheritHdFooters(const _W_SEC_SHEET* previous) {
  for (int kind = 0; kind < kHdFtKinds; ++kind)
    inherited_[kind] = own_[kind] ? own_[kind].get() : (previous ? previous->inherited_[kind] : nullptr);
}

_W_SEC_HdFooter* _W_SEC_SHEET::HdFooterFor(bool footer, bool first_page, bool even_page, bool facing) const {
  // Each footer kind directly follows its header in `WHdFtKind`, so adding 1 turns one into the
  // other.
  const int offset = footer ? 1 : 0;
  // Comes before the even test, so a title page that is also even shows the first-page set. A
  // missing set gives null here, with no fall back to the odd one.
  if (first_page && props_ && props_->fTitlePage) return inherited_[kFirstHeader + offset];
  if (even_page && facing) return inherited_[kEvenHeader + offset];
  return inherited_[kOddHeader + offset];
}

void _W_SEC_SHEET::SetRelationId(int kind, Ref<_STRING> id) {
  if (kind >= 0 && kind < kHdFtKinds) ids_[kind] = std::move(id);
}

_STRING* _W_SEC_SHEET::RelationId(int kind) const {
  return kind >= 0 && kind < kHdFtKinds ? ids_[kind].get() : nullptr;
}

}  // namespace zq
