// Laying the section's first column on a page out again: to balance the columns before a
// continuous section, and when a floating object comes down into lines already placed.
#include "word/pages/section_layout.h"

#include <algorithm>
#include <cstdint>

#include "word/pages/table_lines.h"

namespace zq {

namespace {

/// Re-layouts of a column a page allows: each takes back what the column placed.
constexpr int kMaxRelayouts = 3;

/// Objects that layout makes of the text (frames, floating tables), not read with it.
bool IsMadeByLayout(const _W_SPEC_DRAW_ITEM* object) {
  return object->Type() == kObjTable || object->Type() == kObjKeepPara;
}

}  // namespace

void _W_Sec_Align::BackupColumnBegin() {
  // A column that begins inside a paragraph is laid out again from the line it begins with,
  // when the builder can come back there; one that begins inside a table row from the part
  // of the row placed before it.
  const bool inside = para_y_ > 0;
  const bool in_row = inside && para_ && para_->IsTable();
  balance_start_.valid = para_ && !endnote_flow_ && (!inside || para_->IsTextPara() || in_row);
  balance_start_.row_objects.SetApp(app());
  balance_start_.row_objects.Clear();
  const _W_SPEC_DRAW_ARRAY* held = in_row ? static_cast<_W_TABLE_PARA*>(para_)->Objects() : nullptr;
  for (int i = 0; held && i < held->Count() && balance_start_.valid; ++i) {
    _W_SPEC_DRAW_ITEM* object = held->At(i);
    int add_err = ERR_OK;
    balance_start_.row_objects.Add({Ref<_W_SPEC_DRAW_ITEM>(object), object->x, object->y}, &add_err);
    if (add_err) balance_start_.valid = false;
  }
  balance_start_.para = para_;
  balance_start_.para_y = para_y_;
  balance_start_.skip_first_char = skip_first_char_;
  // Frames and floating tables are made anew as they are laid out again; shapes and pictures
  // stay where they were placed.
  balance_start_.made_objects.SetApp(app());
  balance_start_.made_objects.Clear();
  for (int i = 0; i < page_->Drawings()->Count() && balance_start_.valid; ++i) {
    _W_SPEC_DRAW_ITEM* object = page_->Drawings()->At(i);
    int add_err = ERR_OK;
    if (IsMadeByLayout(object)) balance_start_.made_objects.Add(object, &add_err);
    if (add_err) balance_start_.valid = false;
  }
  balance_start_.note_blocks = page_->FootnoteBlockCount();
  list_backups_.Clear();
  int err = ERR_OK;
  // The notes carried to this column are placed again with it.
  carries_at_start_.Clear();
  for (int i = 0; i < carries_.Size() && !err; ++i) carries_at_start_.Add(carries_[i], &err);
  if (balance_start_.valid && !err)
    balance_start_.valid = builder_->MarkRestart(para_, inside && !in_row, &err);
  if (err) balance_start_.valid = false;  // without the mark the column is not laid out again
}

void _W_Sec_Align::BackupNumber(WListCounters* counters, int* err) {
  *err = ERR_OK;
  if (!counters || !balance_start_.valid) return;
  for (const ListBackup& b : list_backups_)
    if (b.counters == counters) return;  // the first state in the column is what counts
  list_backups_.Add(ListBackup{counters, *counters}, err);
}

bool _W_Sec_Align::BalanceColumns(int* err) {
  *err = ERR_OK;
  const _W_SEC_SHEET* next = document_->SectionAt(sec_index_ + 1);
  const _W_SEC_STYLE* next_style = next ? next->SecStyle() : nullptr;
  if (!next_style || next_style->bkc != 0 || !_W_SEC_STYLE::IsEqualPage(next_style, sec_style_)) return false;
  if (column_count_ < 2 || sec_style_->IsVertical() || !balance_start_.valid || balance_passes_ > 2)
    return false;
  if (page_->FootnoteBlockCount() > 0) return false;  // a page with notes is not balanced
  const int n = column_count_;
  const int height = column_->height;
  const int64_t total = int64_t{height} * (section_column_ - 1) + column_->usedHeight;
  int fixed = 0;
  if (total < int64_t{height} * n) {
    fixed = static_cast<int>(static_cast<double>(total) * 1.2 / n);
    if (fixed + 104 >= height) fixed = height;
  } else {
    // The last pass overflowed its last column: grow by the overflow.
    fixed = height + static_cast<int>(
                         static_cast<int>(static_cast<double>(total - int64_t{height} * n) * 1.5) * 1.2 / n);
  }
  if (!balancing_ && fixed >= height) return false;
  if (balancing_ && fixed == height && total <= int64_t{height} * n) return false;  // the balanced pass fits
  const bool full = fixed >= full_column_height_;
  ++balance_passes_;
  balancing_ = !full;
  // The balanced columns are new ones: shapes met in them may ask for re-layouts of their own.
  relayout_count_ = 0;
  balanced_height_ = full ? full_column_height_ : fixed;
  RestoreColumnBegin(err);
  return !*err;
}

void _W_Sec_Align::RestoreColumnBegin(int* err) {
  for (int i = page_->Columns().Count() - 1; i >= 0; --i) {
    _PAGE_COLUMN* column = page_->Columns().At(i);
    if (column->IsColumn() && column->index >= section_first_index_) page_->Columns().Remove(column);
  }
  // Footnote blocks come in the order they were opened: the section's are the last ones.
  for (int n = page_->FootnoteBlockCount(); n > balance_start_.note_blocks; --n)
    page_->Columns().Remove(page_->FootnoteBlock(n - 1));
  for (int i = page_->Drawings()->Count() - 1; i >= 0; --i) {
    const _W_SPEC_DRAW_ITEM* object = page_->Drawings()->At(i);
    if (!IsMadeByLayout(object)) continue;
    bool kept = false;
    for (const _W_SPEC_DRAW_ITEM* before : balance_start_.made_objects) kept = kept || before == object;
    if (!kept) page_->Drawings()->RemoveAt(i);
  }
  for (const ListBackup& b : list_backups_) *b.counters = b.saved;
  builder_->ReturnToMark(err);
  if (*err) return;
  // Floating rows are collected again as they are met.
  wrap_table_.reset();
  pending_notes_.Clear();
  carries_.Clear();
  for (int i = 0; i < carries_at_start_.Size() && !*err; ++i) carries_.Add(carries_at_start_[i], err);
  if (*err) return;
  ftn_block_ = nullptr;
  ftn_reserve_ = 0;
  DropColumnLines();
  para_ = balance_start_.para;
  para_y_ = balance_start_.para_y;
  skip_first_char_ = balance_start_.skip_first_char;
  skip_break_pending_ = false;
  absolute_para_ = false;
  section_column_ = 0;
  column_advance_ = 0;
  column_ = nullptr;
  const bool in_row = para_y_ > 0 && para_ && para_->IsTable();
  if (in_row) RestoreRowStart(err);
  if (*err) return;
  InitColumn(err);
  if (*err) return;
  page_just_started_ = true;
  // Inside a paragraph the builder goes on from the column's first line at its next step; a
  // row goes on being cut from where the earlier columns left it.
  para_state_ = in_row ? kParaStateRow : para_y_ > 0 ? kParaStateLines : kParaStateNext;
}

void _W_Sec_Align::DropColumnLines() {
  // What the column placed, from where it began to the paragraph reached, is laid out again. A
  // column that begins inside a paragraph's lines has that paragraph cut by the builder, at the
  // line it goes back to.
  _W_BASE_PARA* first = balance_start_.para;
  if (!first || !para_ || !Para_InRange(first, para_, para_)) return;
  const bool in_text = balance_start_.para_y > 0 && first->IsTextPara();
  if (in_text && first == para_) return;
  _W_BASE_PARA* from = in_text ? first->Next() : first;
  _W_BASE_PARA::DeleteLines(from, in_text ? 0 : std::max(0, balance_start_.para_y), para_, false);
}

void _W_Sec_Align::RestoreRowStart(int* err) {
  *err = ERR_OK;
  auto* row = static_cast<_W_TABLE_PARA*>(para_);
  row->DeleteLines(para_y_);
  const int kept = std::max(0, row->height);
  for (_W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell()) {
    cell->KeepLinesAbove(kept);
    const auto* last = static_cast<const _W_Cell_LInfo*>(cell->LastLine());
    cell->used_height = last ? last->cellY + last->contentHeight : 0;
  }
  // The objects the later pieces took go back into the row, where they stood in it.
  _W_SPEC_DRAW_ARRAY* held = row->Objects();
  for (int i = 0; held && i < balance_start_.row_objects.Size() && !*err; ++i) {
    const auto& saved = balance_start_.row_objects[i];
    _W_SPEC_DRAW_ITEM* object = saved.object.get();
    object->Move(saved.x - object->x, saved.y - object->y);
    bool known = false;
    for (int k = 0; k < held->Count() && !known; ++k) known = held->At(k) == object;
    if (!known) held->Add(object, err);
  }
}

bool _W_Sec_Align::CanRelayoutColumn() const {
  // Any column of the section on the page: the page's part of the section is laid out again from
  // its first column.
  if (!column_ || !balance_start_.valid || endnote_flow_) return false;
  return sec_style_ && relayout_count_ < kMaxRelayouts;
}

void _W_Sec_Align::Wraping_AlignedLine(int x, int y, int w, int h, int* err) {
  *err = ERR_OK;
  if (absolute_para_ || !CanRelayoutColumn()) return;
  const WColumnList& columns = page_->Columns();
  for (int i = 0; i < columns.Count(); ++i) {
    const _PAGE_COLUMN* column = columns.At(i);
    if (!column->IsColumn() || column->index < section_first_index_) continue;
    if (CoversPlacedLines(column, IsVerticalText(), x, y, w, h)) {
      relayout_column_ = column_;
      return;
    }
  }
}

bool _W_Sec_Align::CoversPlacedLines(const _PAGE_COLUMN* column, bool vertical, int x, int y, int w, int h) {
  // Only an object that reaches into what the column already holds, no longer than the column
  // across its lines, and over them. Vertical lines follow each other from the column's right
  // edge to the left.
  if (vertical) {
    const int right = column->x + column->width;
    const int placed_left = right - column->usedHeight;
    if (x + w <= placed_left || x >= right || w > column->width) return false;
    return y < column->y + column->height && y + h > column->y;
  }
  const int placed_bottom = column->y + column->usedHeight;
  if (y >= placed_bottom || y + h <= column->y || h > column->height) return false;
  return x < column->x + column->width && x + w > column->x;
}

}  // namespace zq
