#include "word/pages/section_layout.h"

#include <algorithm>
#include <cstdlib>

#include "base/containers/hash_map.h"
#include "framework/viewer/viewer.h"
#include "word/lines/line_builder.h"
#include "word/pages/block_layout.h"

namespace zq {

namespace {

constexpr int kPageBreakChar = kCharPageBreak;
/// The character-width policy of horizontal text.
constexpr int kHorizontalPolicy = 1;
/// Page numbers a restart may set.
constexpr int kMaxPageStart = 32767;

/// Whether a header's or footer's object stands down the page by the block's text, rather than
/// by the page: a footer grows up from its edge, so such an object goes up with the text.
bool FollowsBlockText(const _W_SPEC_DRAW_ITEM* object) {
  if (object->Type() == kObjTable) {
    const _W_TABLE_PARA* row = static_cast<const _W_TABLE*>(object)->FirstRow();
    return row && row->TableStyle() && row->TableStyle()->By() == 2;
  }
  if (object->Type() == kObjKeepPara) {
    const _W_BASE_PARA* para = static_cast<const _W_KEEP_PARA*>(object)->Para();
    return !para || !para->ParaStyle() || para->ParaStyle()->By() == 2;
  }
  return WFollowsTextY(object);
}

/// Moves the objects a header or footer block laid out (objects[from..]) onto the page, `dy`
/// for those that stand by the page and `text_dy` for those that follow the block's text. An
/// object in a floating table's cell that follows its text there goes where its table goes.
void MoveBlockObjects(_W_SPEC_DRAW_ARRAY* objects, int from, int dy, int text_dy, int* err) {
  *err = ERR_OK;
  HashMap<int32_t, bool> table_follows(objects->app());
  for (int i = from; i < objects->Count() && !*err; ++i) {
    const _W_SPEC_DRAW_ITEM* object = objects->At(i);
    if (object->Type() == kObjTable) table_follows.Put(object->key, FollowsBlockText(object), err);
  }
  if (*err) return;
  for (int i = from; i < objects->Count(); ++i) {
    _W_SPEC_DRAW_ITEM* object = objects->At(i);
    bool follows = FollowsBlockText(object);
    const bool* table = object->carried_by >= 0 && WFollowsTextY(object) && object->Type() != kObjTable
                            ? table_follows.Find(object->carried_by)
                            : nullptr;
    if (table) follows = *table;
    object->Move(0, follows ? text_dy : dy);
  }
}

}  // namespace

void _W_Sec_Align::Construct(_VIEWER* viewer, _W_DOCUMENT* document, WLineBuilderMaker* maker, int* err) {
  viewer_ = viewer;
  document_ = document;
  maker_ = maker;
  pending_notes_.SetApp(app());
  list_backups_.SetApp(app());
  carries_.SetApp(app());
  carries_at_start_.SetApp(app());
  endnotes_.SetApp(app());
  endnote_refs_.SetApp(app());
  endnote_doc_end_.SetApp(app());
  if (!viewer_ || !document_ || !maker_) return Fail(err, ERR_BAD_ARGUMENT);
  builder_ = maker_->NewLineBuilder(err);
  if (!*err && !builder_) *err = ERR_FAILED;
  if (!*err) builder_->SetPageNumbers(this);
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
  if (!previous || !previous->SecStyle() || !_W_SEC_STYLE::IsEqualPage(previous->SecStyle(), sec_style_))
    return false;
  // Text that runs the other way finds no room beside or below what the page holds: it needs a
  // page of its own.
  return previous->SecStyle()->IsVertical() == sec_style_->IsVertical();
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
  // Endnotes referenced where the section kept them follow its last text, before the next
  // section.
  if (sec_ && StartEndnote(false)) return this;
  endnote_flow_ = false;
  const int next = sec_index_ + 1;
  _W_SEC_SHEET* section = document_->SectionAt(next);
  if (!section || !section->FirstPara() || !section->LastPara()) {
    if (!ReadingEnded()) {
      *err = ERR_CONTINUE;
      return this;
    }
    if (StartEndnote(true)) return this;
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
  note_counters_.footnote_section = note_counters_.endnote_section = -1;
  sec_style_ = style;
  // A restart always sets the shown number; the page indexes run on regardless.
  const int restart = section->PageStartNO();
  if (restart >= 0) next_page_no_ = std::min(restart, kMaxPageStart);
  maker_->SetGridRule(Twips(style->dxtCharSpace), Twips(style->dyaLinePitch), style->clm);
  column_count_ = style->Columns();
  section_pages_ = 0;
  style->CalcColumnWidth(GutterAtTop());
  sec_state_ = 1;
  para_state_ = kParaStateSectionStart;
  return this;
}

int _W_Sec_Align::PagesSoFar() { return viewer_ ? std::max(viewer_->PageCount(), 1) : 1; }

WLineBuilder* _W_Sec_Align::AuxBuilder(int* err) {
  *err = ERR_OK;
  if (!aux_builder_) aux_builder_ = maker_->NewLineBuilder(err);
  if (!*err && !aux_builder_) *err = ERR_FAILED;
  if (!*err) aux_builder_->SetPageNumbers(this);
  return aux_builder_.get();
}

bool _W_Sec_Align::GutterAtTop() const { return document_->Dop() && document_->Dop()->fGutterAtTop; }

void _W_Sec_Align::EndSection() {
  DoneCurrentFtn();
  int err = ERR_OK;
  AddWrapTable(&err);  // a shortage costs the table, not the section
  // The tallest column of the section on this page, so that a continuous section that follows
  // starts below it whatever else (notes, vertical text) the page holds.
  int tallest = 0;
  if (page_) {
    const WColumnList& columns = page_->Columns();
    const bool vertical = sec_style_ && sec_style_->IsVertical();
    for (int i = 0; i < columns.Count(); ++i) {
      const _PAGE_COLUMN* column = columns.At(i);
      if (!column->IsColumn() || column->index < section_first_index_) continue;
      // Endnote columns stand below the section's own: what counts is how far down they reach.
      const int reach =
          vertical ? column->usedHeight : column->y + column->usedHeight - body_top_ - section_top_;
      tallest = std::max(tallest, reach);
    }
  }
  section_height_on_page_ = tallest;
  sec_state_ = 0;
}

// ---- Paragraph flow ------------------------------------------------------------------------

void _W_Sec_Align::FlowStep(int* counter, int* err) {
  if (relayout_column_) {
    const bool same = relayout_column_ == column_;
    relayout_column_ = nullptr;
    if (same && CanRelayoutColumn()) {
      ++relayout_count_;
      RestoreColumnBegin(err);
      return;
    }
  }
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
  if (_W_BASE_PARA::IsWhollyDeleted(para_)) {
    // Deleted with all its text: no lines, no room.
    static_cast<_W_TEXT_PARA*>(para_)->DeleteLines(0);
    para_->height = 0;
    para_state_ = kParaStateDone;
    skip_first_char_ = false;
    return;
  }
  if (para_->IsTextPara()) {
    auto* text = static_cast<_W_TEXT_PARA*>(para_);
    const _W_PARA_STYLE* props = text->ParaStyle();
    if (!page_just_started_ && props && props->Has(kPapPageBreakBefore)) {
      InitPageBegin(-1, false, err);
      if (*err) return;
    }
    builder_->Begin(text, skip_first_char_ ? 1 : 0, err);
    skip_break_pending_ = skip_first_char_ && !builder_->SkipsFirstChars();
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
    WBlockLayout::MeasureRow(row, builder_.get(), this, document_, 1, counter, err);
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
      EndSection();  // the next endnote, the next section or the end; a continuous one goes below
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
  // The frame's box on the page: in vertical text its lines run down it, so the line length is
  // its height and the laid-out height its width.
  const bool vertical = IsVerticalText();
  const int box_width = vertical ? height : text->Width();
  const int box_height = vertical ? text->Width() : height;
  // With the axes of vertical text, as for shapes, the paragraph reference counts from the
  // column's top.
  const int para_y = column_->y + (vertical ? 0 : para_top_);
  int alt_x = -1, alt_y = -1;
  // Negative values are position codes, the rest offsets in twips.
  const int x =
      WFrameX(page, column_->width, dx < 0 ? dx : Twips(dx), props ? props->Bx() : 2, box_width, &alt_x);
  const int y = WFrameY(page, para_y, dy < 0 ? dy : Twips(dy), props ? props->By() : 2, box_height, &alt_y);
  Ref<_W_KEEP_PARA> frame = _W_KEEP_PARA::New(app(), text, x, y, box_width, box_height, dx, dy, err);
  if (*err) return;
  // The page drawer picks the other side's place for inside and outside on even pages.
  if (alt_x >= 0) frame->alt_x[0] = x, frame->alt_x[1] = alt_x;
  if (alt_y >= 0) frame->alt_y[0] = y, frame->alt_y[1] = alt_y;
  // The frame's wrap code decides, not keep-with-next: only "no wrap" lets text run past it.
  frame->wrap = props && props->wr == kFrameNoWrap ? 0 : 1;
  page_->AddDrawing(frame.get(), err);
  // Later lines flow around a wrapping frame rather than over it.
  if (!*err && frame->WrapObject()) builder_->AddWrapObject(frame.get(), this, err);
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
  // A column laid out again meets its objects again: one already on a page stays there.
  if (!page_ || !object || object->placed > 0) return;
  page_->AddDrawing(object, err);
  // Met on a line that went on to the next page, a drawing was recorded for search with the
  // page before: the page that shows it counts.
  if (!*err) AddObjFindinfo(object, true, err);
}

bool _W_Sec_Align::IsCalcPositionAble(_W_SPEC_DRAW_ITEM* object) {
  if (balancing_ && section_column_ > 1 && relayout_count_ <= 1) return true;
  return !object || object->placed == 0;
}

void _W_Sec_Align::chkDrawingLayout(_W_SPEC_DRAW_ITEM* object) {
  if (!page_ || !object || !object->IsPageIn()) return;
  const WPageFrame f = FrameAt(0);
  // A shape larger than the page keeps its top-left corner on it.
  const int x = std::max(f.page_x, std::min(object->x, f.page_x + f.page_width - object->width));
  const int y = std::max(f.page_y, std::min(object->y, f.page_y + f.page_height - object->height));
  object->Move(x - object->x, y - object->y);
}

void _W_Sec_Align::AddObjFindinfo(_W_SPEC_DRAW_ITEM* object, bool placed, int* err) {
  *err = ERR_OK;
  const _DRAW_BASE* shape = object ? object->Shape() : nullptr;
  if (!page_ || !shape) return;
  Ref<_W_FIND_OBJINFO> info =
      _W_FIND_OBJINFO::New(app(), shape->id, object, placed, viewer_->PageCount() - 1, err);
  if (info) document_->AddFindObject(info.get());
}

// ---- Pages and columns ---------------------------------------------------------------------

void _W_Sec_Align::InitPageBegin(int kind, bool mayContinue, int* err) {
  *err = ERR_OK;
  bool new_page = true;
  if (mayContinue && page_ && IsSecContinuous()) new_page = false;
  // A section that begins a page anyway drops the page break it opens with; one that continues
  // the page keeps it, and the break moves it on.
  if (mayContinue && page_ && new_page && SecFirstChar() == kPageBreakChar) skip_first_char_ = true;
  if (new_page) {
    BeginNewPage(kind, err);
    if (*err) return;
  } else {
    // Below the previous section, and above the notes it placed and the space before them: each
    // section's notes stand on those of the sections before it.
    section_top_ += section_height_on_page_;
    int section_notes = 0;
    const int blocks = page_->FootnoteBlockCount();
    for (int i = page_note_blocks_; i < blocks; ++i)
      section_notes = std::max(section_notes, page_->FootnoteBlock(i)->usedHeight + kFootnoteGap);
    page_note_space_ += section_notes;
    page_note_blocks_ = blocks;
  }
  section_height_on_page_ = 0;
  section_column_ = 0;
  balancing_ = false;
  balance_passes_ = 0;
  // A section that goes on below another on the page may lay its own columns out again.
  relayout_count_ = 0;
  section_first_index_ = NextColumnIndex();
  column_advance_ = 0;
  InitColumn(err);
  page_just_started_ = true;
}

void _W_Sec_Align::BeginNewPage(int kind, int* err) {
  DoneCurrentFtn();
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
  // A negative top or bottom margin is exact (the model gives its size): a header or footer that
  // reaches past it does not move the body.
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
  page_note_blocks_ = 0;
  page->shown_number = next_page_no_;
  page->nfc = sec_style_->nfcPgn;
  page->page_start_kind = kind;
  page_ = page.get();
  // Headers and footers are laid out horizontally whatever the section's text flow; only in
  // horizontal sections does the body begin below the header and end above the footer where
  // they reach past the margins.
  const int header = LayoutHeaderFooter(false, err);
  if (*err) return Drop(err);
  const int footer = LayoutHeaderFooter(true, err);
  if (*err) return Drop(err);
  if (!sec_style_->IsVertical()) {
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
  note_counters_.footnote_page = -1;
  relayout_count_ = 0;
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
    block.header = true;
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
    // Headers and footers run across the page whatever the section's flow: they are measured
    // with the horizontal width policy, and the section's comes back after them.
    const int policy = viewer_->CharWidthAlgorismType();
    int ignored = ERR_OK;
    viewer_->SetCharWidthAlgorism(kHorizontalPolicy, &ignored);
    height = block.Layout(set->First(), set->Last(), &steps, err);
    viewer_->SetCharWidthAlgorism(policy, &ignored);
    if (*err) {
      height = -1;
      if (*err == ERR_CONTINUE) *err = ERR_OK;  // what is not read yet stays out of the header
      return 0;
    }
    laid_width = width;
    MoveBlockObjects(set->objects.get(), had, origin, footer ? origin - height : origin, err);
    if (*err) {
      height = -1;
      return 0;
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
  DoneCurrentFtn();
  const int i = section_column_++;
  Ref<_PAGE_COLUMN> column = _PAGE_COLUMN::New(app(), NextColumnIndex(), para_, para_y_, err);
  if (*err) return;
  const int extent = Twips(sec_style_->ColumnWidthAt(i));
  if (i > 0)
    column_advance_ += Twips(sec_style_->ColumnWidthAt(i - 1)) + Twips(sec_style_->ColumnSpaceAt(i - 1));
  const int body_height = std::max(1, page_height_ - margin_v_ - section_top_ - page_note_space_);
  if (sec_style_->IsVertical()) {
    // Vertical lines follow each other from the right: earlier sections on the page took the
    // body's right-hand part, and the notes they placed stand at its left edge.
    column->x = body_left_ + page_note_space_;
    column->y = body_top_ + column_advance_;
    column->width = std::max(1, page_width_ - margin_h_ - section_top_ - page_note_space_);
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
  while (!*err && column_ && !IsColumnEmpty() && column_->usedHeight + ftn_reserve_ + h > FlowExtent()) {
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

}  // namespace zq
