#include "hwp/layout/section_align.h"

#include "hwp/layout/section_aligner.h"

#include <algorithm>
#include <span>

#include "base/limits.h"
#include "framework/viewer/viewer.h"
#include "hwp/layout/units.h"
#include "hwp/model/table.h"

namespace zq {

void _HWP_SEC_ALIGN_Hcy::Construct(_VIEWER* viewer, _HWP_BODY* body, const _HWP_DocInfo* info,
                                   HwpPictureSource* pictures, int* err) {
  viewer_ = viewer;
  pictures_ = pictures;
  body_ = body;
  info_ = info;
  measure_.Bind(viewer, info, err);
  notes_.SetApp(app());
  endnotes_.SetApp(app());
  section_endnotes_.SetApp(app());
  piece_.notes.SetApp(app());
  tables_.SetApp(app());
  counters_.SetApp(app());
  ctx_.counters = &counters_;
  ctx_.measure = &measure_;
  ctx_.info = info;
  ctx_.sink = this;
}

_ALIGN_Hcy* _HWP_SEC_ALIGN_Hcy::DoAlign(int* counter, int* err) {
  *err = ERR_OK;
  ctx_.work = 0;
  while (ctx_.work < kWorkPerTurn && !*err) {
    bool wait = false;
    switch (step_) {
      case kNextSection:
        wait = NextSection(err);
        break;
      case kLayoutMasters:
        LayoutMasters(err);
        break;
      case kNextParagraph:
        wait = NextParagraph(err);
        break;
      case kLayoutTables:
        LayoutTables(err);
        break;
      case kPlaceLines:
        PlaceLines(err);
        break;
      case kDone: {
        _ALIGN_Hcy* parent = Parent();
        Release(this);
        return parent;
      }
    }
    ++ctx_.work;
    if (wait) {
      *counter = _ALIGN_PROGRESS::kWorkPerCall;
      return Fail(err, ERR_CONTINUE, this);
    }
  }
  // The turn's work is done; the job goes on in the next turn without waiting for reading.
  if (!*err) *counter = _ALIGN_PROGRESS::kWorkPerCall + 1;
  return this;
}

bool _HWP_SEC_ALIGN_Hcy::NextSection(int* err) {
  _HWP_SEC* next = section_ ? section_->Next() : body_->FirstSec();
  if (!next || !body_->SectionReady(next)) {
    if (!body_->ReadingEnded()) return true;
    if (next) {  // an empty last section adds nothing
      section_ = next;
      return false;
    }
    FlowEndnotes(&section_endnotes_, err);
    if (!*err) FlowEndnotes(&endnotes_, err);
    FinishPage(err);
    // Footnotes that went on past the last page get pages of their own; each page takes at
    // least a line of them.
    while (!notes_.Empty() && !*err) {
      NewPage(err);
      if (*err) break;
      StartColumns();
      FinishPage(err);
    }
    step_ = kDone;
    return false;
  }
  // Endnotes kept for the end of their section come before the next one.
  FlowEndnotes(&section_endnotes_, err);
  FinishPage(err);
  if (*err) return false;
  section_ = next;
  if (const _HWP_SPCH_SEC* def = next->SecStyle()) {
    if (NoteMode(def->footnote, kNumberShift) == kPerSection) note_counter_ = -1;
    if (NoteMode(def->endnote, kNumberShift) == kPerSection) endnote_counter_ = -1;
  }
  area_ = nullptr;
  done_ = nullptr;
  share_ = 0;
  StartSection();
  NewPage(err);
  step_ = kLayoutMasters;
  master_ = 0;
  return false;
}

void _HWP_SEC_ALIGN_Hcy::LayoutMasters(int* err) {
  // Each master the section shows is laid out before its text, over as many turns as it takes,
  // for the frame it is placed in (`PlaceMaster`), which then finds it laid out.
  for (; master_ < 3; ++master_) {
    _HWP_PARA_LISTS* master = masters_[master_].get();
    if (!master || !master->First()) continue;
    HwpLayoutContext ctx = ListContext(vertical_, HwpLayer::kMaster);
    if (!in_master_) {
      if (ctx_.work >= kWorkPerTurn) return;
      master_text_.Start(master->First(), FrameWidth(), 0);
      in_master_ = true;
    }
    const bool done = master_text_.Step(ctx, kWorkPerTurn, err);
    ctx_.work = ctx.work;
    if (*err || !done) return;  // goes on next turn
    in_master_ = false;
  }
  step_ = kNextParagraph;
}

bool _HWP_SEC_ALIGN_Hcy::NextParagraph(int* err) {
  if (!area_) {
    area_ = section_->FirstArea();
    if (!area_) {
      if (!SectionComplete()) return true;
      step_ = kNextSection;
      return false;
    }
    StartArea(false);
  }
  if (done_ == area_->LastPara() && done_) {
    if (area_->Next()) {
      if (BalanceArea(err) || *err) return false;  // the area is laid out again over shorter columns
      ColumnLines(std::max(column_.lowest, column_.y), err);
      area_ = area_->Next();
      StartArea(true);
    } else if (SectionComplete()) {
      step_ = kNextSection;
      return false;
    } else {
      return true;
    }
  }
  _HWP_PARA* next = done_ ? done_->Next() : area_->FirstPara();
  if (!next) {
    if (!SectionComplete()) return true;
    step_ = kNextSection;
    return false;
  }
  para_ = next;
  BreakBefore(err);
  if (*err) return false;
  table_item_ = nullptr;
  texts_.Start(nullptr);
  step_ = kLayoutTables;
  return false;
}

void _HWP_SEC_ALIGN_Hcy::LayoutTables(int* err) {
  // Numbered paragraphs count in the order their texts are first laid out: the paragraph's own
  // head, then what it holds in the order of its text. So the head is made first, and the tables,
  // the text boxes of its drawings and the captions of tables that text flows beside go ahead in
  // their order, each over as many turns as it takes.
  while (!*err) {
    if (tables_.Table()) {
      if (!tables_.Step(ctx_, 1, kWorkPerTurn, err)) return;  // goes on next turn
      if (*err) return;
      CaptionAhead(static_cast<const _HWP_TABLE*>(static_cast<const _HWP_SPCH_OBJECT*>(table_item_)), err);
      if (*err) return;
    }
    if (texts_.Begun()) {
      if (!texts_.Step(ctx_, kWorkPerTurn, err)) return;
      if (*err) return;
    }
    const _HWP_CHAR* c = table_item_ ? table_item_->Next() : para_->FirstChar();
    while (c && c->Type() != static_cast<int>(kCtrlTable) && c->Type() != static_cast<int>(kCtrlDrawing))
      c = c->Next();
    if (!c) break;
    HwpLayoutHead(ctx_, para_, err);
    if (*err) return;
    table_item_ = c;
    const auto* object = static_cast<const _HWP_SPCH_OBJECT*>(c);
    if (c->Type() == static_cast<int>(kCtrlTable))
      tables_.Start(const_cast<_HWP_TABLE*>(static_cast<const _HWP_TABLE*>(object)), err);
    else  // its text only: its pictures are asked for when it is placed
      texts_.Start(static_cast<const _HWP_DRAWING_ITEM*>(object->body.get()));
  }
  if (!*err) LayoutParagraph(err);
}

void _HWP_SEC_ALIGN_Hcy::CaptionAhead(const _HWP_TABLE* table, int* err) {
  const _HWP_TABLE_LAYOUT* layout = _HWP_TABLE_LAYOUT::Of(table);
  if (vertical_ || !layout || !table->caption ||
      !HwpIsBesideTable(table->place, table->Id(), layout->width, layout->height, column_.width,
                        column_.bottom - column_.top))
    return;
  HwpLayoutCaption(ctx_, table, layout->width, 1, err);
}

void _HWP_SEC_ALIGN_Hcy::LayoutParagraph(int* err, const _HWP_CHAR* from) {
  PlaceBeside(err, from);
  if (*err) return;
  WrapAt(column_.y);
  HwpLayoutParagraph(ctx_, para_, column_.width, 0, err);
  if (*err) return;
  const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(para_);
  line_ = laid ? laid->FirstLine() : nullptr;
  table_from_ = 0;
  step_ = kPlaceLines;
}

void _HWP_SEC_ALIGN_Hcy::BreakBefore(int* err) {
  if (column_.y <= column_.top) return;
  if (para_->break_kind & kBreakPage) {
    NewPage(err);
    StartColumns();
  } else if (para_->break_kind & (kBreakColumn | kBreakArea)) {
    NextColumn(err);
  }
}

void _HWP_SEC_ALIGN_Hcy::StartSection() {
  const _HWP_SPCH_SEC* def = section_->SecStyle();
  const HwpPageDef page = def ? def->page : HwpPageDef();
  geometry_ = page;
  if (def) {
    ctx_.default_tab = def->tab_interval > 0 ? std::max(1, HwpToDoc(def->tab_interval)) : 667;
    ctx_.line_grid = def->vertical_grid > 0 ? HwpToDoc(def->vertical_grid) : 0;
    if (def->start_page > 0) next_number_ = std::max<int32_t>(next_number_, def->start_page);
    ctx_.outline = def->outline_numbering;
  }
  ctx_.width_type = HwpWidthType(def ? def->direction : 0);
  vertical_ = HwpIsVerticalType(ctx_.width_type);
  // Each kind of master the section has none of is kept from the sections before it.
  if (def)
    for (int i = 0; i < 3; ++i)
      if (def->masters[i]) masters_[i] = def->masters[i];
  if (next_number_ < 1) next_number_ = 1;
  const_cast<_HWP_SEC*>(section_)->start_page = next_number_;
  // Its page-number position is the one its text has reached.
  const_cast<_HWP_SEC*>(section_)->Set_PageNumberPos(nullptr);
  physical_ = 0;
}

void _HWP_SEC_ALIGN_Hcy::NewPage(int* err) {
  FinishPage(err);
  if (*err) return;
  page_ = Make<_HWP_PAGE>(viewer_->app(), err);
  if (*err) return;
  ++physical_;
  ++page_index_;
  _HWP_PAGE* p = page_.get();
  p->page_number = page_index_;
  p->shown_number = next_number_++;
  p->section = section_;
  const HwpPageDef& g = geometry_;
  p->width = HwpToDoc(g.PageWidth());
  p->height = HwpToDoc(g.PageHeight());
  const int gutter_kind = static_cast<int>((g.properties >> 1) & 3);
  const bool odd = physical_ % 2 == 1;
  int32_t left = HwpToDoc(g.left), top = HwpToDoc(int64_t{g.top} + g.header);
  int32_t width = p->width - HwpToDoc(int64_t{g.left} + g.right);
  int32_t height = p->height - HwpToDoc(int64_t{g.top} + g.bottom + g.header + g.footer);
  const int32_t gutter = HwpToDoc(g.gutter);
  if (gutter_kind == 0 || gutter_kind == 1) {
    width -= gutter;
    if (gutter_kind == 0 || odd) left += gutter;
  } else if (gutter_kind == 2) {
    height -= gutter;
    if (odd) top += gutter;
  }
  p->text_left = left;
  p->text_top = top;
  p->text_width = std::max(1, width);
  p->text_height = std::max(1, height);
  // The fourth gutter kind leaves the body where it is but moves the page number as the first.
  p->number_left = gutter_kind == kGutterNumbersOnly ? left + gutter : left;
  p->number_width = std::max(1, gutter_kind == kGutterNumbersOnly ? width - gutter : width);
  p->header_y = HwpToDoc(g.top);
  // Headers and footers stand at the margins: a gutter along the top moves the header down on
  // the pages it binds, and every other gutter narrows them, the fourth kind too.
  p->list_top = p->header_y + (gutter_kind == 2 && odd ? gutter : 0);
  p->list_width = std::max(1, gutter_kind == kGutterNumbersOnly ? width - gutter : width);
  p->header_height = HwpToDoc(g.header);
  p->footer_height = HwpToDoc(g.footer);
  p->footer_y = p->height - HwpToDoc(int64_t{g.footer} + g.bottom);
  if (const _HWP_SPCH_SEC* def = section_->SecStyle()) {
    const HwpPageBorder& border = def->Border(physical_);
    p->border_fill = def->HideBorder(physical_) ? 0 : border.border_fill;
    p->background_fill = def->HideBackground(physical_) ? 0 : border.border_fill;
    const HwpBorderFill* background = ctx_.info ? ctx_.info->BorderFillAt(p->background_fill) : nullptr;
    if (pictures_ && background && background->fill.HasPicture())
      pictures_->RequestPicture(background->fill.picture_id, err);
    p->border_gap[0] = HwpToDoc(border.gap_left);
    p->border_gap[1] = HwpToDoc(border.gap_right);
    p->border_gap[2] = HwpToDoc(border.gap_top);
    p->border_gap[3] = HwpToDoc(border.gap_bottom);
    p->border_from_paper = border.properties & 1;
  }
  column_.top = FrameY();
  column_.bottom = FrameY() + FrameHeight();
  column_.lowest = column_.top;
  if (wraps_) wraps_->Clear();
  if (const _HWP_SPCH_SEC* def = section_ ? section_->SecStyle() : nullptr)
    if (NoteMode(def->footnote, kNumberShift) == kPerPage) note_counter_ = -1;
  // Columns cut for balancing stand on the page they were balanced on; the area's piece on the
  // new page is balanced, if at all, for itself.
  share_ = 0;
  if (area_) StartPiece();
}

void _HWP_SEC_ALIGN_Hcy::StartColumns() {
  column_.index = 0;
  column_.count = area_ ? area_->ColumnCount() : 1;
  column_.y = column_.top;
  column_.lowest = column_.top;
  PlaceColumn();
}

void _HWP_SEC_ALIGN_Hcy::StartArea(bool below_previous) {
  // The next area starts right below the lowest column: the authoring program leaves no room
  // between areas, whatever height the columns were balanced to.
  if (below_previous && page_) column_.top = std::max({column_.top, column_.lowest, column_.y});
  share_ = 0;
  balance_passes_ = 0;
  StartColumns();
  area_notes_ = notes_placed_;
  StartPiece();
}

void _HWP_SEC_ALIGN_Hcy::StartPiece() {
  Piece& p = piece_;
  p.page = page_ ? page_index_ : 0;
  // The area goes on to a new page between paragraphs, at a line or table part it is placing, or
  // at an object beside a paragraph's text that moved there to keep clear of the ones before it.
  p.beside = step_ == kLayoutTables ? beside_ : nullptr;
  p.usable = step_ == kNextParagraph || (step_ == kPlaceLines && line_) || p.beside;
  p.done = done_;
  p.para = step_ == kPlaceLines || p.beside ? para_ : nullptr;
  p.line_start = p.para && line_ ? line_->start : 0;
  p.block = p.para && line_ && HwpIsBlockLine(line_);
  p.table_from = table_from_;
  p.line_end = line_end_;
  p.lines = page_ ? page_->lines.Size() : 0;
  p.tables = page_ ? page_->tables.Size() : 0;
  p.objects = page_ ? page_->objects.Size() : 0;
  p.rules = page_ ? page_->rules.Size() : 0;
  p.note_counter = note_counter_;
  p.endnote_counter = endnote_counter_;
  p.endnotes = endnotes_.Size();
  p.section_endnotes = section_endnotes_.Size();
  p.notes.Clear();
  int err = ERR_OK;
  p.notes.Append(std::span<const PendingNote>(notes_.begin(), notes_.end()), &err);
  p.notes_height = notes_height_;
  // Short of memory for the notes it carries, the piece stays as it is first laid.
  if (err) p.usable = false;
}

void _HWP_SEC_ALIGN_Hcy::ColumnLines(int32_t bottom, int* err) {
  const _HWP_SPCH_COLUMN* def = area_ ? area_->ColumnStyle() : nullptr;
  if (!def || def->line_kind == 0 || column_.count <= 1 || !page_ || bottom <= column_.top) return;
  // Lines stand between every two columns of the area, filled or not.
  const Column saved = column_;
  for (int i = 1; i < saved.count && !*err; ++i) {
    column_.index = i - 1;
    PlaceColumn();
    const int32_t right = column_.x + column_.width;
    column_.index = i;
    PlaceColumn();
    HwpPlacedRule rule;
    rule.vertical = true;
    rule.x = (right + column_.x) / 2;
    rule.y = saved.top;
    rule.length = bottom - saved.top;
    rule.line.kind = def->line_kind;
    rule.line.width = def->line_width;
    rule.line.colour = def->line_colour;
    AddRule(rule, err);
  }
  column_ = saved;
}

int32_t _HWP_SEC_ALIGN_Hcy::BalancedHeight(int32_t height, int32_t used) const {
  const int count = column_.count;
  const _HWP_SPCH_COLUMN* def = area_ ? area_->ColumnStyle() : nullptr;
  const bool equal = !def || def->SameWidths() || def->widths.Size() < count;
  if (balance_passes_ == 0 && equal)
    return ClampToInt((int64_t{height} * column_.index + used) / count + kAreaGap);
  // Later passes leave a fifth more than the share; an area that outgrew its columns takes half
  // as much again of what overflowed.
  const int64_t total = int64_t{used} + int64_t{height} * column_.index;
  const int64_t all = int64_t{height} * count;
  if (total < all) {
    const int64_t fixed = static_cast<int64_t>(static_cast<double>(total) * 1.2 / count);
    return fixed + kAreaGap >= height ? height : ClampToInt(fixed);
  }
  const int64_t over = static_cast<int64_t>(static_cast<double>(total - all) * 1.5);
  return ClampToInt(height + static_cast<int64_t>(static_cast<double>(over) * 1.2 / count));
}

bool _HWP_SEC_ALIGN_Hcy::BalanceArea(int* err) {
  if (column_.count <= 1 || vertical_ || !page_ || notes_placed_ != area_notes_ ||
      balance_passes_ >= kBalancePasses)
    return false;
  // Only the area's piece on this page is laid again; the pages it filled before stay.
  if (piece_.page != page_index_ || !piece_.usable) return false;
  const int32_t height = share_ > 0 ? share_ : column_.bottom - column_.top;
  const int32_t fixed = BalancedHeight(height, column_.y - column_.top);
  if (fixed >= height) return false;
  TakeBackPiece(err);
  if (*err) return false;
  share_ = std::max<int32_t>(1, fixed);
  ++balance_passes_;
  StartColumns();
  ResumePiece(err);
  return !*err;
}

void _HWP_SEC_ALIGN_Hcy::TakeBackPiece(int* err) {
  const Piece& p = piece_;
  // Text flowed round the piece's objects where they stood; placed again, they stand elsewhere.
  if (wraps_) {
    for (int i = p.objects; i < page_->objects.Size(); ++i) wraps_->RemoveOwner(page_->objects[i].object);
    for (int i = p.tables; i < page_->tables.Size(); ++i)
      wraps_->RemoveOwner(static_cast<const _HWP_SPCH_OBJECT*>(page_->tables[i].table));
  }
  // Shrinking allocates nothing.
  page_->lines.Resize(p.lines, err);
  page_->tables.Resize(p.tables, err);
  page_->objects.Resize(p.objects, err);
  page_->rules.Resize(p.rules, err);
  endnotes_.Resize(std::min(p.endnotes, endnotes_.Size()), err);
  section_endnotes_.Resize(std::min(p.section_endnotes, section_endnotes_.Size()), err);
  note_counter_ = p.note_counter;
  endnote_counter_ = p.endnote_counter;
  // Notes carried in from the column before are placed again with the piece.
  notes_.Clear();
  notes_.Append(std::span<const PendingNote>(p.notes.begin(), p.notes.end()), err);
  notes_height_ = p.notes_height;
}

void _HWP_SEC_ALIGN_Hcy::ResumePiece(int* err) {
  const Piece& p = piece_;
  done_ = p.done;
  table_from_ = 0;
  if (!p.para) {
    step_ = kNextParagraph;
    return;
  }
  para_ = const_cast<_HWP_PARA*>(p.para);
  line_end_ = p.line_end;
  if (p.beside) {
    // The paragraph's objects before it stand on the page before; its own text is not laid yet.
    LayoutParagraph(err, p.beside);
    return;
  }
  step_ = kPlaceLines;
  const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(para_);
  line_ = laid ? laid->FirstLine() : nullptr;
  while (line_ && (line_->start != p.line_start || HwpIsBlockLine(line_) != p.block)) line_ = line_->Next();
  if (!line_) {
    // The paragraph was laid out again from a later line since: lay it from the piece's line.
    WrapAt(column_.y);
    HwpLayoutParagraphFrom(ctx_, para_, column_.width, p.line_start, err);
    if (*err) return;
    laid = _HWP_PARA_LAYOUT::Of(para_);
    line_ = laid ? laid->FirstLine() : nullptr;
    line_end_ = 0;
  }
  table_from_ = p.table_from;
}

void _HWP_SEC_ALIGN_Hcy::PlaceColumn() {
  const int32_t text = FrameWidth();
  const int count = column_.count;
  const _HWP_SPCH_COLUMN* def = area_ ? area_->ColumnStyle() : nullptr;
  if (count <= 1 || !def) {
    column_.x = FrameX();
    column_.width = text;
    return;
  }
  if (def->SameWidths() || def->widths.Size() < count) {
    const int32_t gap = std::max(0, HwpToDoc(def->gap));
    const int32_t width = std::max<int32_t>(1, (text - gap * (count - 1)) / count);
    column_.x = FrameX() + column_.index * (width + gap);
    column_.width = width;
    return;
  }
  int64_t total = 0;
  for (int i = 0; i < count; ++i) total += def->ColumnWidth(i) + (i + 1 < count ? def->ColumnSpace(i) : 0);
  if (total <= 0) total = kColumnShares;
  int64_t x = 0;
  for (int i = 0; i < column_.index; ++i) x += def->ColumnWidth(i) + def->ColumnSpace(i);
  column_.x = FrameX() + static_cast<int32_t>(x * text / total);
  column_.width =
      std::max<int32_t>(1, static_cast<int32_t>(int64_t{def->ColumnWidth(column_.index)} * text / total));
}

void _HWP_SEC_ALIGN_Hcy::NextColumn(int* err) {
  column_.lowest = std::max(column_.lowest, column_.y);
  if (column_.index + 1 < column_.count) {
    FlushNotes(err);
    if (*err) return;
    ++column_.index;
    column_.y = column_.top;
    PlaceColumn();
    return;
  }
  column_.lowest = column_.bottom;  // the full columns reach the page's bottom
  // Finishing the page places the last column's notes: each column's notes are placed once.
  NewPage(err);
  if (!*err) StartColumns();
}

bool _HWP_SEC_ALIGN_Hcy::Fits(int32_t height) const {
  if (column_.y <= column_.top) return true;
  // While an area is balanced, its columns but the last end at their share.
  if (share_ > 0 && column_.index + 1 < column_.count)
    return column_.y + height <= column_.top + share_ + kColumnSlack;
  return column_.y + height <= column_.bottom - NotesRoom() + kColumnSlack;
}

void _HWP_ALIGN_PROGRESS::Construct(_VIEWER* viewer, _HWP_BODY* body, const _HWP_DocInfo* info,
                                    HwpPictureSource* pictures, int* err) {
  _ALIGN_PROGRESS::Construct(viewer, err);
  body_ = Ref<_HWP_BODY>(body);
  info_ = info;
  pictures_ = pictures;
}

void _HWP_ALIGN_PROGRESS::DoStart(int* err) {
  DoEnd();
  *err = ERR_OK;
  Viewer()->DeleteAllPages();
  Owned<_HWP_SEC_ALIGN_Hcy> root =
      Make<_HWP_SEC_ALIGN_Hcy>(app(), err, Viewer(), body_.get(), info_, pictures_);
  if (*err) return;
  SetRoot(root.release());
}

void _HWP_ALIGN_PROGRESS::DoEnd() {
  if (Viewer()) Viewer()->cbPagecount(Viewer()->PageCount());
  _ALIGN_PROGRESS::DoEnd();
}

}  // namespace zq
