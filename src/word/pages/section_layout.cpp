#include "word/pages/section_layout.h"

#include <algorithm>

#include "framework/viewer/viewer.h"
#include "word/lines/line_builder.h"
#include "word/pages/block_layout.h"

namespace zq {

namespace {

constexpr int kPageBreakChar = kCharPageBreak;
/// Page numbers a restart may set.
constexpr int kMaxPageStart = 32767;
/// The frame wrap code that keeps text above and below the frame.
constexpr int kFrameNoWrap = 1;

}  // namespace

void _W_Sec_Align::Construct(_VIEWER* viewer, _W_DOCUMENT* document, WLineBuilderMaker* maker, int* err) {
  viewer_ = viewer;
  document_ = document;
  maker_ = maker;
  pending_notes_.SetApp(app());
  list_backups_.SetApp(app());
  carries_.SetApp(app());
  endnotes_.SetApp(app());
  endnote_refs_.SetApp(app());
  if (!viewer_ || !document_ || !maker_) return Fail(err, ERR_BAD_ARGUMENT);
  builder_ = maker_->NewLineBuilder(err);
  if (!*err && !builder_) *err = ERR_FAILED;
}

// ---- Reading state -------------------------------------------------------------------------

bool _W_Sec_Align::ReadingEnded() const {
  if (viewer_->DocFlags() & DOC_FLAG_READ_DONE) return true;
  return !document_->Source() || !document_->Source()->IsCurrentReading();
}

bool _W_Sec_Align::IsParaDoneReading(const _W_BASE_PARA* para) const {
  return ReadingEnded() || (sec_ && sec_->complete) || !sec_ || para != sec_->LastPara();
}

bool _W_Sec_Align::IsNeedWaiting() const {
  if (ReadingEnded()) return false;
  // A reader may know every section before their text is read: a section that is not complete
  // still grows, whether or not the next one is there.
  if (sec_ && !sec_->complete) return true;
  return document_->SectionAt(sec_index_ + 1) == nullptr;
}

bool _W_Sec_Align::IsSecContinuous() const {
  if (sec_index_ <= 0 || !sec_style_ || sec_style_->bkc != 0) return false;
  const _W_SEC_SHEET* previous = document_->SectionAt(sec_index_ - 1);
  return previous && _W_SEC_STYLE::IsEqualPage(previous->SecStyle(), sec_style_);
}

int _W_Sec_Align::SecFirstChar() const {
  if (!para_ || !para_->IsTextPara()) return 0;
  const auto* text = static_cast<const _W_TEXT_PARA*>(para_);
  return text->FirstRun() && text->FirstRun()->Type() == kRunText ? text->CharAt(0) : 0;
}

// ---- Sections ------------------------------------------------------------------------------

_ALIGN_Hcy* _W_Sec_Align::DoAlign(int* counter, int* err) {
  *err = ERR_OK;
  if (sec_state_ == 1) {
    FlowStep(counter, err);
    return this;
  }
  return NextSection(err);
}

_ALIGN_Hcy* _W_Sec_Align::NextSection(int* err) {
  const int next = sec_index_ + 1;
  _W_SEC_SHEET* section = document_->SectionAt(next);
  if (!section || !section->FirstPara() || !section->LastPara()) {
    if (!ReadingEnded()) {
      *err = ERR_CONTINUE;
      return this;
    }
    if (StartEndnote()) return this;
    _ALIGN_Hcy* parent = Parent();
    Release(this);
    return parent;
  }
  _W_SEC_STYLE* style = section->SecStyle();
  if (!style) {
    if (!default_style_) default_style_ = _W_SEC_STYLE::New(app(), err);
    if (*err) return this;
    style = default_style_.get();
  }
  viewer_->SetCharWidthAlgorism(style->GetCharWidthAlgorism(), err);
  if (*err == ERR_NO_MEMORY) return this;
  *err = ERR_OK;  // without a font engine the builder measures with its own policy

  sec_index_ = next;
  sec_ = section;
  sec_style_ = style;
  // A restart always sets the shown number; the page indexes run on regardless.
  const int restart = section->PageStartNO();
  if (restart >= 0) next_page_no_ = std::min(restart, kMaxPageStart);
  column_count_ = style->Columns();
  section_pages_ = 0;
  style->CalcColumnWidth(GutterAtTop());
  sec_state_ = 1;
  para_state_ = kParaStateSectionStart;
  return this;
}

bool _W_Sec_Align::StartEndnote() {
  if (endnote_next_ >= endnotes_.Size() || !sec_ || !page_) return false;
  const int index = endnote_next_++;
  _W_Footnote_Item* note = endnotes_[index].get();
  // The note's own mark shows its number and format: the reader answers them for its reference.
  bool endnote = false;
  if (_W_SOURCE* source = document_->Source()) source->NoteOfReference(endnote_refs_[index], &endnote);
  builder_->BeginStory();
  endnote_flow_ = true;
  para_ = note->First();
  flow_last_ = note->Last();
  para_y_ = 0;
  // The note's story is not the body's: its lines go in a column of their own, below what the
  // current column holds.
  int err = ERR_OK;
  if (para_ && column_) {
    Ref<_PAGE_COLUMN> column = _PAGE_COLUMN::New(app(), NextColumnIndex(), para_, 0, &err);
    if (!err) {
      column->x = column_->x;
      column->width = column_->width;
      column->y = column_->y + column_->usedHeight;
      column->height = std::max(0, column_->height - column_->usedHeight - ftn_reserve_);
      page_->Columns().Add(column.get(), &err);
    }
    if (err) {
      endnote_next_ = endnotes_.Size();  // out of memory: the notes stay out
      return false;
    }
    column_ = column.get();
    column_open_ = false;
    ftn_block_ = nullptr;
    ftn_reserve_ = 0;
  }
  sec_state_ = 1;
  para_state_ = para_ ? kParaStateNext : kParaStateDone;
  if (!para_) sec_state_ = 0;
  return true;
}

WLineBuilder* _W_Sec_Align::AuxBuilder(int* err) {
  *err = ERR_OK;
  if (!aux_builder_) aux_builder_ = maker_->NewLineBuilder(err);
  if (!*err && !aux_builder_) *err = ERR_FAILED;
  return aux_builder_.get();
}

bool _W_Sec_Align::GutterAtTop() const { return document_->Dop() && document_->Dop()->fGutterAtTop; }

void _W_Sec_Align::EndSection() {
  int err = ERR_OK;
  AddWrapTable(&err);  // a shortage costs the table, not the section
  // The tallest column of the section on this page, so that a continuous section that follows
  // starts below it whatever else (notes, vertical text) the page holds.
  int tallest = 0;
  if (page_) {
    const WColumnList& columns = page_->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
      const _PAGE_COLUMN* column = columns.At(i);
      if (column->IsColumn() && column->index >= section_first_index_)
        tallest = std::max(tallest, column->usedHeight);
    }
  }
  section_height_on_page_ = tallest;
  sec_state_ = 0;
}

// ---- Paragraph flow ------------------------------------------------------------------------

void _W_Sec_Align::FlowStep(int* counter, int* err) {
  switch (para_state_) {
    case kParaStateSectionStart:
      para_ = sec_->FirstPara();
      para_y_ = 0;
      skip_first_char_ = false;
      InitPageBegin(-1, true, err);
      if (!*err) para_state_ = kParaStateNext;
      return;
    case kParaStateNext:
      StartParagraph(counter, err);
      return;
    case kParaStateLines:
      if (builder_->Build(this, counter, err) && !*err) para_state_ = kParaStateLinesDone;
      return;
    case kParaStateLinesDone:
      para_state_ = kParaStateDone;
      return;
    case kParaStateRow:
      PlaceRow(counter, err);
      return;
    default:
      FinishParagraph(err);
      return;
  }
}

void _W_Sec_Align::StartParagraph(int* counter, int* err) {
  para_y_ = 0;
  absolute_para_ = false;
  // The floating table collected so far ends where something other than its rows follows.
  if (wrap_table_ && !IsFloatingRow(para_)) {
    AddWrapTable(err);
    if (*err) return;
  }
  if (para_->IsTextPara()) {
    auto* text = static_cast<_W_TEXT_PARA*>(para_);
    const _W_PARA_STYLE* props = text->ParaStyle();
    if (!page_just_started_ && props && props->Has(kPapPageBreakBefore)) {
      InitPageBegin(-1, false, err);
      if (*err) return;
    }
    builder_->Begin(text, skip_first_char_ ? 1 : 0, err);
    skip_break_pending_ = skip_first_char_;
    if (*err) return;
    text->height = -1;
    para_top_ = column_->usedHeight;
    absolute_para_ = text->IsAbsolute();
    para_state_ = kParaStateLines;
  } else if (para_->IsTable()) {
    // A row at the read frontier may still be growing: wait for what follows it.
    if (!IsParaDoneReading(para_) && !para_->Next()) {
      *err = ERR_CONTINUE;
      return;
    }
    auto* row = static_cast<_W_TABLE_PARA*>(para_);
    WBlockLayout::MeasureRow(row, builder_.get(), document_, 1, counter, err);
    if (*err) return;
    row->height = 0;
    para_top_ = column_->usedHeight;
    para_state_ = kParaStateRow;
    if (IsFloatingRow(row)) {
      CollectFloatingRow(row, err);
      if (*err) return;
      para_state_ = kParaStateDone;
    } else {
      row->SetTable(nullptr);  // laid out again inline
    }
  } else {
    para_state_ = kParaStateDone;
  }
  page_just_started_ = false;
  skip_first_char_ = false;
}

void _W_Sec_Align::FinishParagraph(int* err) {
  skip_break_pending_ = false;
  if (absolute_para_) {
    absolute_para_ = false;
    CreateAbsolutePara(err);
    if (*err) return;
  }
  if (para_->IsTextPara()) para_->height = WLaidOutHeight(para_);
  if (endnote_flow_) {
    if (para_ == flow_last_ || !para_->Next()) {
      sec_state_ = 0;  // the next endnote, or the end
      return;
    }
  } else if (para_ == sec_->LastPara()) {
    if (IsNeedWaiting()) {
      *err = ERR_CONTINUE;  // the section may still grow
      return;
    }
    if (BalanceColumns(err) || *err) return;
    EndSection();
    return;
  }
  _W_BASE_PARA* next = para_->Next();
  if (!next) {
    if (!ReadingEnded()) {
      *err = ERR_CONTINUE;
      return;
    }
    EndSection();
    return;
  }
  para_ = next;
  para_y_ = 0;
  para_state_ = kParaStateNext;
}

void _W_Sec_Align::CreateAbsolutePara(int* err) {
  auto* text = static_cast<_W_TEXT_PARA*>(para_);
  const _W_PARA_STYLE* props = text->ParaStyle();
  const int height = WLaidOutHeight(text);
  const int dx = props ? props->dxaAbs : 0;
  const int dy = props ? props->dyaAbs : 0;
  const WPageFrame page = FrameAt(0);
  int alt_x = -1, alt_y = -1;
  // Negative values are position codes, the rest offsets in twips.
  const int x =
      WFrameX(page, column_->width, dx < 0 ? dx : Twips(dx), props ? props->Bx() : 2, text->Width(), &alt_x);
  const int y =
      WFrameY(page, column_->y + para_top_, dy < 0 ? dy : Twips(dy), props ? props->By() : 2, height, &alt_y);
  Ref<_W_KEEP_PARA> frame = _W_KEEP_PARA::New(app(), text, x, y, text->Width(), height, dx, dy, err);
  if (*err) return;
  // The page drawer picks the other side's place for inside and outside on even pages.
  if (alt_x >= 0) frame->alt_x[0] = x, frame->alt_x[1] = alt_x;
  if (alt_y >= 0) frame->alt_y[0] = y, frame->alt_y[1] = alt_y;
  // The frame's wrap code decides, not keep-with-next: only "no wrap" lets text run past it.
  frame->wrap = props && props->wr == kFrameNoWrap ? 0 : 1;
  page_->AddDrawing(frame.get(), err);
}

WPageFrame _W_Sec_Align::FrameAt(int origin) const {
  WPageFrame f;
  f.page_y = -origin;
  f.margin_left = body_left_;
  f.margin_top = text_top_ - origin;
  f.column_left = column_ ? column_->x : body_left_;
  f.page_width = page_width_;
  f.page_height = page_height_;
  f.margin_width = std::max(1, page_width_ - margin_h_);
  f.margin_height = text_height_;
  return f;
}

bool _W_Sec_Align::PageFrame(WPageFrame* frame) {
  if (!page_) return false;
  *frame = FrameAt(0);
  return true;
}

void _W_Sec_Align::AddAbsoluteObjectToPage(_W_SPEC_DRAW_ITEM* object, int* err) {
  *err = ERR_OK;
  if (!page_ || !object) return;
  // A column laid out again meets its objects again.
  _W_SPEC_DRAW_ARRAY* drawings = page_->Drawings();
  for (int i = 0; drawings && i < drawings->Count(); ++i)
    if (drawings->At(i) == object) return;
  page_->AddDrawing(object, err);
}

// ---- Pages and columns ---------------------------------------------------------------------

void _W_Sec_Align::InitPageBegin(int kind, bool mayContinue, int* err) {
  *err = ERR_OK;
  bool new_page = true;
  if (mayContinue && page_ && IsSecContinuous()) new_page = false;
  if (mayContinue && page_ && SecFirstChar() == kPageBreakChar) skip_first_char_ = true;
  if (new_page) {
    BeginNewPage(kind, err);
    if (*err) return;
  } else {
    // Below the previous section, and above the notes it placed.
    section_top_ += section_height_on_page_;
    for (int i = 0; i < page_->FootnoteBlockCount(); ++i)
      page_note_space_ = std::max(page_note_space_, page_->FootnoteBlock(i)->usedHeight);
  }
  section_height_on_page_ = 0;
  section_column_ = 0;
  balancing_ = false;
  balance_passes_ = 0;
  section_first_index_ = NextColumnIndex();
  column_advance_ = 0;
  InitColumn(err);
  page_just_started_ = true;
}

void _W_Sec_Align::BeginNewPage(int kind, int* err) {
  column_ = nullptr;
  builder_->ResetWrapObjects();
  Owned<_W_PAGE> page = _W_PAGE::New(app(), page_count_ + 1, sec_, err);
  if (*err) {
    page_ = nullptr;
    return;
  }
  const bool gutter = GutterAtTop();
  page_width_ = page->width;
  page_height_ = page->height;
  const int top = Twips(sec_style_->DyaTop(gutter));
  const int left = Twips(sec_style_->DxaLeft(gutter));
  const int right = Twips(sec_style_->DxaRight(gutter));
  const int bottom = Twips(sec_style_->DyaBottom());
  margin_v_ = top + bottom;
  margin_h_ = left + right;
  body_left_ = left;
  body_top_ = top;
  text_top_ = top;
  text_height_ = std::max(1, page_height_ - top - bottom);
  section_top_ = 0;
  page_note_space_ = 0;
  page->shown_number = next_page_no_;
  page->nfc = sec_style_->nfcPgn;
  page->page_start_kind = kind;
  page_ = page.get();
  if (!sec_style_->IsVertical()) {
    // The body begins below the header and ends above the footer where they reach past the
    // margins.
    const int header = LayoutHeaderFooter(false, err);
    if (*err) return Drop(err);
    const int footer = LayoutHeaderFooter(true, err);
    if (*err) return Drop(err);
    const int header_bottom = Twips(sec_style_->dyaHdrTop) + header;
    if (header > 0 && header_bottom > top && !sec_style_->IsExactTop()) {
      body_top_ = header_bottom;
      margin_v_ += header_bottom - top;
    }
    const int footer_top = Twips(sec_style_->dyaHdrBottom) + footer;
    if (footer > 0 && footer_top > bottom && !sec_style_->IsExactBottom()) margin_v_ += footer_top - bottom;
  }
  page->marginLeft = body_left_;
  page->marginTop = body_top_;
  page->marginRight = margin_h_ - body_left_;
  page->marginBottom = margin_v_ - body_top_;
  viewer_->AddPage(Owned<_PAGE_STYLE>(std::move(page)), err);
  if (*err) {
    page_ = nullptr;
    return;
  }
  ++page_count_;
  ++section_pages_;
  ++next_page_no_;
  last_break_ = kLastBreakPage;
}

void _W_Sec_Align::Drop(int*) { page_ = nullptr; }  // the page was never added: it is freed

int _W_Sec_Align::LayoutHeaderFooter(bool footer, int* err) {
  *err = ERR_OK;
  const bool facing = document_->Dop() && document_->Dop()->fFacingPages;
  _W_SEC_HdFooter* set = sec_->HdFooterFor(footer, section_pages_ == 0, next_page_no_ % 2 == 0, facing);
  if (!set || !set->First()) return 0;
  const int width = std::max(1, page_width_ - margin_h_);
  // A set's lines serve every page that shows it.
  int& height = set->layout[0];
  int& laid_width = set->layout[1];
  // Laid out once: pages already final show the same lines, so a later section of another
  // width shows the set as it was laid out.
  if (height < 0) {
    WLineBuilder* aux = AuxBuilder(err);
    if (*err) return 0;
    int steps = 0;
    WBlockLayout block(aux, document_, body_left_, width, 0);
    if (!set->objects) set->objects = _W_SPEC_DRAW_ARRAY::New(app(), err);
    if (*err) return 0;
    block.SetObjects(set->objects.get());
    // A header grows down from its distance to the page's top, a footer up from its distance
    // to the bottom: the block is laid out from that edge and its objects moved onto the page.
    const int origin = footer ? page_height_ - Twips(sec_style_->dyaHdrBottom) : Twips(sec_style_->dyaHdrTop);
    block.SetPageFrame(FrameAt(origin));
    aux->BeginStory();
    aux->ResetWrapObjects();  // the objects of another story push none of these lines
    const int had = set->objects->Count();
    height = block.Layout(set->First(), set->Last(), &steps, err);
    if (*err) {
      height = -1;
      if (*err == ERR_CONTINUE) *err = ERR_OK;  // what is not read yet stays out of the header
      return 0;
    }
    laid_width = width;
    for (int i = had; i < set->objects->Count(); ++i) {
      _W_SPEC_DRAW_ITEM* object = set->objects->At(i);
      // Shapes placed against the paragraph or line go where the footer's text ends up.
      const bool follows_text = !object->anchor.set || object->anchor.v_rel == 2 || object->anchor.v_rel == 3;
      object->Move(0, footer && follows_text ? origin - height : origin);
    }
  }
  Ref<_PAGE_COLUMN> column = _PAGE_COLUMN::New(app(), kColumnHeaderFooter, set->First(), 0, err);
  if (*err) return 0;
  column->SetEnd(set->Last(), WLaidOutHeight(set->Last()));
  column->x = body_left_;
  column->width = width;
  column->height = column->usedHeight = height;
  column->y = footer ? page_height_ - Twips(sec_style_->dyaHdrBottom) - height : Twips(sec_style_->dyaHdrTop);
  page_->HeaderFooterColumns().Add(column.get(), err);
  if (!*err && set->objects) page_->HeaderFooterDrawings()->Add(*set->objects, err);
  return *err ? 0 : height;
}

int _W_Sec_Align::NextColumnIndex() const {
  int index = 0;
  const WColumnList& columns = page_->Columns();
  for (int i = 0; i < columns.Count(); ++i) index = std::max(index, columns.At(i)->index);
  return index + 1;
}

void _W_Sec_Align::InitColumn(int* err) {
  if (!page_) return Fail(err, ERR_FAILED);
  const int i = section_column_++;
  Ref<_PAGE_COLUMN> column = _PAGE_COLUMN::New(app(), NextColumnIndex(), para_, para_y_, err);
  if (*err) return;
  const int extent = Twips(sec_style_->ColumnWidthAt(i));
  if (i > 0)
    column_advance_ += Twips(sec_style_->ColumnWidthAt(i - 1)) + Twips(sec_style_->ColumnSpaceAt(i - 1));
  const int body_height = std::max(1, page_height_ - margin_v_ - section_top_ - page_note_space_);
  if (sec_style_->IsVertical()) {
    column->x = body_left_;
    column->y = body_top_ + column_advance_;
    column->width = std::max(1, page_width_ - margin_h_);
    column->height = std::max(1, extent);
  } else {
    column->x = body_left_ + column_advance_;
    column->y = body_top_ + section_top_;
    column->width = std::max(1, extent);
    column->height = balancing_ ? std::min(balanced_height_, body_height) : body_height;
    full_column_height_ = body_height;
  }
  page_->Columns().Add(column.get(), err);
  if (*err) return;
  column_ = column.get();
  // Below an earlier section the first line must fit too: when none does, the page is full.
  column_open_ = section_top_ == 0;
  para_top_ = 0;
  if (section_column_ == 1) BackupColumnBegin();
  ftn_block_ = nullptr;
  ftn_reserve_ = 0;
  if (!carries_.Empty()) PlaceCarriedNotes(err);
}

void _W_Sec_Align::DoColumnBreak(int* err) {
  if (section_column_ < column_count_) {
    InitColumn(err);
    page_just_started_ = true;
    last_break_ = kLastBreakColumn;
  } else {
    InitPageBegin(-1, false, err);
  }
}

bool _W_Sec_Align::IsColumnEmpty() const {
  // A first line always goes in, unless notes or earlier text already took the column's top.
  return column_->usedHeight == 0 && column_open_ && (!ftn_block_ || ftn_block_->ItemCount() == 0);
}

bool _W_Sec_Align::Check_ColumnYPos(int h, int* err) {
  *err = ERR_OK;
  if (absolute_para_ || !column_) return false;
  // Notes carried into a new column may fill it again: go on until the line fits or the column
  // is empty. Every new column takes at least one line of a carried note, so this ends.
  bool moved = false;
  // While balancing, the last column takes what is left, so that the next pass knows how much.
  if (balancing_ && section_column_ >= column_count_) return false;
  // Lines fill the column's height, or in vertical text its width.
  auto limit = [this] { return IsVerticalText() ? column_->width : column_->height; };
  while (!*err && column_ && !IsColumnEmpty() && column_->usedHeight + ftn_reserve_ + h > limit()) {
    DoColumnBreak(err);
    moved = true;
  }
  return moved;
}

void _W_Sec_Align::UserLineHeight(int h, int* err) {
  *err = ERR_OK;
  para_y_ += h;
  if (para_y_ != h) skip_break_pending_ = false;  // only the first line may open with it
  if (absolute_para_ || !column_) return;
  column_->SetEnd(para_, para_y_);
  column_->usedHeight += h;
  // The notes referenced on this line go with the column that holds it.
  if (!pending_notes_.Empty()) PlaceNotes(err);
}

// ---- Balancing -----------------------------------------------------------------------------

void _W_Sec_Align::BackupColumnBegin() {
  // Only a column that begins a paragraph can be laid out again from there: the paragraph's
  // earlier lines would lie on an earlier page.
  balance_start_.valid = para_y_ == 0 && para_ && !endnote_flow_;
  balance_start_.para = para_;
  balance_start_.skip_first_char = skip_first_char_;
  balance_start_.drawings = page_->Drawings()->Count();
  list_backups_.Clear();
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

  // Lay the section out again from the start of its first column on this page.
  for (int i = page_->Columns().Count() - 1; i >= 0; --i) {
    _PAGE_COLUMN* column = page_->Columns().At(i);
    if (column->IsColumn() && column->index >= section_first_index_) page_->Columns().Remove(column);
  }
  while (page_->Drawings()->Count() > balance_start_.drawings)
    page_->Drawings()->RemoveAt(page_->Drawings()->Count() - 1);
  for (const ListBackup& b : list_backups_) *b.counters = b.saved;
  ++balance_passes_;
  balancing_ = !full;
  balanced_height_ = full ? full_column_height_ : fixed;
  para_ = balance_start_.para;
  para_y_ = 0;
  skip_first_char_ = balance_start_.skip_first_char;
  section_column_ = 0;
  column_advance_ = 0;
  column_ = nullptr;
  InitColumn(err);
  if (*err) return false;
  page_just_started_ = true;
  para_state_ = kParaStateNext;
  return true;
}

// ---- Footnotes -----------------------------------------------------------------------------

void _W_Sec_Align::CreateFootnote(int cp, int* err) { pending_notes_.Add(cp, err); }

void _W_Sec_Align::PlaceNotes(int* err) {
  for (int i = 0; i < pending_notes_.Size() && !*err; ++i) {
    bool endnote = false;
    _W_Footnote_Item* note =
        document_->Source() ? document_->Source()->NoteOfReference(pending_notes_[i], &endnote) : nullptr;
    if (!note || !note->First()) continue;
    if (endnote) {
      // Endnotes follow the document's text, each once.
      bool known = false;
      for (const Ref<_W_Footnote_Item>& e : endnotes_) known = known || e.get() == note;
      if (!known && !endnote_flow_) {
        endnote_refs_.Add(pending_notes_[i], err);
        if (!*err) endnotes_.Add(Ref<_W_Footnote_Item>(note), err);
        if (*err && endnote_refs_.Size() > endnotes_.Size()) endnote_refs_.RemoveAt(endnote_refs_.Size() - 1);
      }
      continue;
    }
    WLineBuilder* aux = AuxBuilder(err);
    if (*err) break;
    int steps = 0;
    WBlockLayout block(aux, document_, column_->x, column_->width, 0);
    aux->BeginStory();
    aux->ResetWrapObjects();  // the objects of another story push none of these lines
    const int total = block.Layout(note->First(), note->Last(), &steps, err);
    if (*err == ERR_CONTINUE) *err = ERR_OK;  // the rest of the note is not read: what is, shows
    if (*err) break;
    NoteCarry part{note->First(), note->Last(), 0, total};
    if (!carries_.Empty()) {
      carries_.Add(part, err);  // earlier notes wait for the next column: keep the order
    } else {
      PlaceNotePart(part, true, err);
    }
  }
  pending_notes_.Clear();
}

void _W_Sec_Align::PlaceNotePart(const NoteCarry& part, bool starts, int* err) {
  if (!ftn_block_) {
    Ref<_PAGE_COLUMN_FTN> block = _PAGE_COLUMN_FTN::New(app(), starts, err);
    if (*err) return;
    page_->Columns().Add(block.get(), err);
    if (*err) return;
    ftn_block_ = block.get();
    ftn_reserve_ = ftn_block_->usedHeight;
  }
  const int room = column_->height - column_->usedHeight - ftn_reserve_;
  const bool force = column_->usedHeight == 0 && ftn_block_->ItemCount() == 0;
  const int end = part.total - part.from <= room
                      ? part.total
                      : WFitRange(part.first, part.last, part.from, room, 0, part.total, force);
  if (end <= part.from) {
    carries_.Add(part, err);
    return;
  }
  int first_y = 0, last_y = 0;
  _W_BASE_PARA* first = WLocate(part.first, part.last, part.from, &first_y);
  _W_BASE_PARA* last = WLocate(part.first, part.last, end - 1, &last_y);
  Owned<_COLUMN_FTN_ITEM> item = _COLUMN_FTN_ITEM::New(app(), first, first_y, err);
  if (*err) return;
  item->lastPara = Ref<_W_BASE_PARA>(last);
  item->lastY = last_y + 1;
  item->height = end - part.from;
  ftn_block_->AddItem(std::move(item), err);
  if (*err) return;
  ftn_reserve_ = ftn_block_->usedHeight;
  ftn_block_->x = column_->x;
  ftn_block_->width = column_->width;
  ftn_block_->height = ftn_block_->usedHeight;
  ftn_block_->y = column_->y + column_->height - ftn_block_->usedHeight;
  if (end < part.total) carries_.Add(NoteCarry{part.first, part.last, end, part.total}, err);
}

void _W_Sec_Align::PlaceCarriedNotes(int* err) {
  Array<NoteCarry> carried = std::move(carries_);
  carries_.SetApp(app());
  for (int i = 0; i < carried.Size() && !*err; ++i) {
    if (!carries_.Empty()) {
      carries_.Add(carried[i], err);  // an earlier note is still waiting
    } else {
      PlaceNotePart(carried[i], false, err);
    }
  }
}

void _W_Sec_Align::DoBreakChar(int kind, int* err) {
  *err = ERR_OK;
  // The page break that opens a section continued on a page was made by the section start; a
  // builder that does not skip it reports it here.
  const bool skip = skip_break_pending_ && kind == kBreakPage;
  skip_break_pending_ = false;
  if (skip) return;
  if (kind == kBreakColumn) {
    DoColumnBreak(err);
  } else if (kind == kBreakPage) {
    InitPageBegin(1, false, err);
  }
}

// ---- Table rows ----------------------------------------------------------------------------

void _W_Sec_Align::PlaceRow(int* counter, int* err) {
  auto* row = static_cast<_W_TABLE_PARA*>(para_);
  if (RowDone(row)) {
    para_state_ = kParaStateDone;
    return;
  }
  const _W_TABLE_STYLE* style = row->TableStyle();
  const int x = column_->x + (style ? Twips(style->DxaCenterAt(0) + style->dxaGapHalf) : 0);
  const bool empty = IsColumnEmpty();
  const int avail = column_->height - column_->usedHeight - ftn_reserve_;
  const int rest = RemainingHeight(row);
  if (rest <= avail) {
    PlacePiece(row, rest, x, nullptr, empty, err);
    if (!*err) para_state_ = kParaStateDone;
    return;
  }
  // Cut the row where the lines of its cells allow; an empty column takes at least one line of
  // each cell, so the row always moves on.
  Array<int> ends(app());
  int piece = 0;
  bool progress = false;
  for (_W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell()) {
    int end = cell->content_height;
    if (WBlockLayout::IsLaidOutCell(cell)) {
      end = WFitCell(cell, avail, empty);
      if (end > cell->used_height) progress = true;
      piece = std::max(piece, PieceHeight(cell, end));
    }
    ends.Add(end, err);
    if (*err) return;
  }
  if (!progress && empty) {
    // Even an empty column takes no line: what is left of the cells holds no line (only the
    // space below the last ones), so the row ends here rather than starting page after page.
    ends.Clear();
    for (_W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell()) {
      ends.Add(cell->content_height, err);
      if (*err) return;
    }
    PlacePiece(row, std::min(rest, std::max(avail, 0)), x, ends.Data(), empty, err);
    if (!*err) para_state_ = kParaStateDone;
    ++*counter;
    return;
  }
  if (!progress) {
    // Nothing of the row fits below what the column holds: continue in the next column.
    DoColumnBreak(err);
    ++*counter;
    return;
  }
  PlacePiece(row, piece, x, ends.Data(), empty, err);
  if (*err) return;
  ++*counter;
  if (RowDone(row)) para_state_ = kParaStateDone;
}

bool _W_Sec_Align::IsFloatingRow(const _W_BASE_PARA* para) const {
  if (!para || !para->IsTable() || endnote_flow_ || !sec_style_ || sec_style_->IsVertical()) return false;
  return static_cast<const _W_TABLE_PARA*>(para)->IsWrapTable();
}

void _W_Sec_Align::CollectFloatingRow(_W_TABLE_PARA* row, int* err) {
  const _W_TABLE_STYLE* style = row->TableStyle();
  const int dx = style->dxaAbs, dy = style->dyaAbs;
  if (wrap_table_ && (dx != wrap_table_->xcode || dy != wrap_table_->ycode)) {
    AddWrapTable(err);  // a row at another place begins a table of its own
    if (*err) return;
  }
  row->height = RemainingHeight(row);
  const int width = static_cast<int>(int64_t{row->Width()} * 600 / 1440);
  if (!wrap_table_) {
    // Negative values are position codes, the rest offsets in twips; against the paragraph,
    // the position in the column counts once.
    const WPageFrame page = FrameAt(0);
    int alt_x = -1, alt_y = -1;
    const int x = WFrameX(page, column_->width, dx < 0 ? dx : Twips(dx), style->Bx(), width, &alt_x);
    const int y = WFrameY(page, column_->y + column_->usedHeight, dy < 0 ? dy : Twips(dy), style->By(),
                          RemainingHeight(row), &alt_y);
    wrap_table_ = _W_TABLE::New(app(), row, x, y, width, dx, dy, err);
    if (*err) return;
    if (alt_x >= 0) wrap_table_->alt_x[0] = x, wrap_table_->alt_x[1] = alt_x;
  } else {
    wrap_table_->width = std::max(wrap_table_->width, width);
    wrap_table_->SetEndTable(row);
  }
  row->SetTable(wrap_table_);
  WAddRowPiece(row, row->height, wrap_table_->x, nullptr, true, err);
}

void _W_Sec_Align::AddWrapTable(int* err) {
  *err = ERR_OK;
  if (!wrap_table_) return;
  Ref<_W_TABLE> table = std::move(wrap_table_);
  if (!page_) return;
  page_->AddDrawing(table.get(), err);
  if (!*err) builder_->AddWrapObject(table.get(), err);
}

int _W_Sec_Align::PieceHeight(const _W_CELL_PARA* cell, int end) {
  if (end <= cell->used_height && cell->used_height > 0) return 0;
  const int top = cell->used_height == 0 ? cell->margin_top : 0;
  const int bottom = end >= cell->content_height ? cell->margin_bottom : 0;
  return end - cell->used_height + top + bottom;
}

int _W_Sec_Align::RemainingHeight(const _W_TABLE_PARA* row) {
  int h = 0;
  for (const _W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell()) {
    if (WBlockLayout::IsLaidOutCell(cell)) h = std::max(h, PieceHeight(cell, cell->content_height));
  }
  return h;
}

bool _W_Sec_Align::RowDone(const _W_TABLE_PARA* row) const {
  for (const _W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell()) {
    if (WBlockLayout::IsLaidOutCell(cell) && cell->used_height < cell->content_height) return false;
  }
  return true;
}

void _W_Sec_Align::PlacePiece(_W_TABLE_PARA* row, int height, int x, const int* ends, bool starts, int* err) {
  WAddRowPiece(row, height, x, ends, starts, err);
  if (*err) return;
  row->height = std::max(0, row->height) + height;
  UserLineHeight(height, err);
}

}  // namespace zq
