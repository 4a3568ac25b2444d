/*
 * Builds page columns and footnote blocks, keeps them sorted by index, and answers lookups by
 * scanning that order. `_W_PAGE::Construct` has to succeed before drawings are added, because it
 * creates the arrays that hold them. Text columns and footnote blocks share one list, so lookups
 * tell them apart by type.
 */
#include "word/pages/pages.h"

namespace zq {

void _PAGE_COLUMN::Construct(int index_, _W_BASE_PARA* para, int y_, int* err) {
  index = index_;
  // Both marks start at the same place; `SetEnd` later moves the end one.
  firstPara = lastPara = Ref<_W_BASE_PARA>(para);
  firstY = lastY = y_;
  *err = ERR_OK;
}

bool _PAGE_COLUMN::HasPara(const _W_BASE_PARA* para) const {
  return Para_InRange(firstPara.get(), lastPara.get(), para);
}

void _PAGE_COLUMN_FTN::Construct(bool starts, int* err) {
  _PAGE_COLUMN::Construct(kColumnFootnotes, nullptr, -1, err);
  items_.SetApp(app());
  startsNote = starts ? 1 : 0;
  // The separator counts from the start: notes of 100 and 50 bring the used height to 83 + 100 +
  // 50 = 233.
  usedHeight = kFootnoteSeparator;
}

void _PAGE_COLUMN_FTN::AddItem(Owned<_COLUMN_FTN_ITEM> item, int* err) {
  // Read before the move empties `item`. A height changed after this call is not counted.
  const int h = item ? item->height : 0;
  items_.Add(std::move(item), err);
  if (!*err) usedHeight += h;
}

void WColumnList::Add(_PAGE_COLUMN* column, int* err) {
  // Searching from the back keeps equal indexes in order of arrival: adding 1 to -5, 1, 2 inserts
  // at position 2. Changing a column's index afterwards would break the sorting.
  int at = columns_.Size();
  while (at > 0 && columns_[at - 1]->index > column->index) --at;
  columns_.Insert(at, Ref<_PAGE_COLUMN>(column), err);
}

void WColumnList::Remove(const _PAGE_COLUMN* column) {
  for (int i = 0; i < columns_.Size(); ++i) {
    if (columns_[i].get() == column) {
      columns_.RemoveAt(i);
      return;
    }
  }
}

void _W_PAGE::Construct(int pageNumber, _W_SEC_SHEET* sheet, int* err) {
  page_number = pageNumber;
  section_ = Ref<_W_SEC_SHEET>(sheet);
  columns_.SetApp(app());
  header_footer_.SetApp(app());
  links_.SetApp(app());
  if (const _W_SEC_STYLE* style = SecStyle()) {
    // A width of 12240 twips gives 5100 units; the 64-bit product cannot overflow, and fractions
    // are dropped.
    width = static_cast<int>(int64_t{style->PageWidth()} * 600 / 1440);
    height = static_cast<int>(int64_t{style->PageHeight()} * 600 / 1440);
  }
  drawings_ = _W_SPEC_DRAW_ARRAY::NewPlaced(app(), err);
  if (*err) return;
  header_footer_drawings_ = _W_SPEC_DRAW_ARRAY::New(app(), err);
}

void _W_PAGE::AddDrawing(_W_SPEC_DRAW_ITEM* item, int* err) { drawings_->Add(item, err); }

_PAGE_COLUMN* _W_PAGE::FirstColumn() const {
  for (int i = 0; i < columns_.Count(); ++i) {
    // Footnote blocks have a negative index and sort first, so they are passed over here.
    if (columns_.At(i)->IsColumn()) return columns_.At(i);
  }
  return nullptr;
}

_PAGE_COLUMN* _W_PAGE::LastColumn() const {
  for (int i = columns_.Count() - 1; i >= 0; --i) {
    if (columns_.At(i)->IsColumn()) return columns_.At(i);
  }
  return nullptr;
}

_PAGE_COLUMN* _W_PAGE::FindColumn(const _W_BASE_PARA* para) const {
  for (int i = 0; i < columns_.Count(); ++i) {
    _PAGE_COLUMN* column = columns_.At(i);
    if (column->IsColumn() && column->HasPara(para)) return column;
  }
  return nullptr;
}

void _W_PAGE::DeleteColumns(WColumnList* list) {
  if (!list) return;
  // `list` still holds its references during the loop, so it is cleared last. It must not be the
  // page's own list, where each removal would shift the entries.
  for (int i = 0; i < list->Count(); ++i) columns_.Remove(list->At(i));
  list->Clear();
}

_W_KEEP_PARA* _W_PAGE::FindAbsolutePara(const _W_BASE_PARA* para) const {
  return drawings_ ? drawings_->FindAbsolutePara(para) : nullptr;
}

_W_TABLE* _W_PAGE::FindTable(const _W_BASE_PARA* row) const {
  return drawings_ ? drawings_->FindTable(row) : nullptr;
}

_PAGE_COLUMN_FTN* _W_PAGE::FootnoteBlock(int n) const {
  for (int i = 0; i < columns_.Count(); ++i) {
    _PAGE_COLUMN* column = columns_.At(i);
    // `n` drops only at footnote blocks, since the type is tested first; a negative `n` finds
    // none.
    if (column->Type() == 1 && n-- == 0) return static_cast<_PAGE_COLUMN_FTN*>(column);
  }
  return nullptr;
}

int _W_PAGE::FootnoteBlockCount() const {
  int n = 0;
  for (int i = 0; i < columns_.Count(); ++i) n += columns_.At(i)->Type() == 1;
  return n;
}

}  // namespace zq
