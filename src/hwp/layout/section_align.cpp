#include "hwp/layout/section_align.h"

#include <algorithm>

#include "base/limits.h"
#include "framework/viewer/viewer.h"
#include "hwp/layout/pages.h"
#include "hwp/layout/para_align.h"
#include "hwp/layout/units.h"
#include "hwp/model/table.h"

namespace zq {

namespace {

/// A line may overshoot its column by this much and stay.
constexpr int32_t kColumnSlack = 75;
/// Work of one layout call, in characters and nodes.
constexpr int64_t kWorkPerTurn = 6000;
/// Paragraph break bits of the paragraph header.
constexpr uint8_t kBreakArea = 2, kBreakPage = 4, kBreakColumn = 8;
/// Unequal column widths are shares of this.
constexpr int32_t kColumnShares = 32768;
/// Section properties that hide parts of the section's first page.
constexpr uint32_t kHideHeader = 1, kHideFooter = 2, kHideMaster = 4;
/// Room between the text and the notes below it, where the separator stands.
constexpr int32_t kNoteGap = 104;

enum Step { kNextSection, kNextParagraph, kPlaceLines, kDone };

/// Where the current column stands on the page.
struct Column {
  int index = 0, count = 1;
  int32_t x = 0, width = 0;
  int32_t top = 0, bottom = 0;  // of the area on this page
  int32_t y = 0;                // the next line's top
  int32_t lowest = 0;           // the lowest y any column of the area reached
};

class SectionAligner final : public _ALIGN_Hcy, private HwpSectionSink {
 public:
  void Construct(_VIEWER* viewer, _HWP_BODY* body, const _HWP_DocInfo* info, HwpPictureSource* pictures,
                 int* err) {
    viewer_ = viewer;
    pictures_ = pictures;
    body_ = body;
    info_ = info;
    measure_.Bind(viewer, info, err);
    notes_.SetApp(app());
    endnotes_.SetApp(app());
    counters_.SetApp(app());
    ctx_.counters = &counters_;
    ctx_.measure = &measure_;
    ctx_.info = info;
    ctx_.sink = this;
  }

  _ALIGN_Hcy* DoAlign(int* counter, int* err) override {
    *err = ERR_OK;
    ctx_.work = 0;
    while (ctx_.work < kWorkPerTurn && !*err) {
      bool wait = false;
      switch (step_) {
        case kNextSection:
          wait = NextSection(err);
          break;
        case kNextParagraph:
          wait = NextParagraph(err);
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

 private:
  // ---- The walk over the model ---------------------------------------------------------------

  /// True while the next section has not been read.
  bool NextSection(int* err) {
    _HWP_SEC* next = section_ ? section_->Next() : body_->FirstSec();
    if (!next || !body_->SectionReady(next)) {
      if (!body_->ReadingEnded()) return true;
      if (next) {  // an empty last section adds nothing
        section_ = next;
        return false;
      }
      FlowEndnotes(err);
      FinishPage(err);
      step_ = kDone;
      return false;
    }
    // Endnotes kept for the end of their section come before the next one.
    if (section_ && section_->SecStyle() && NoteMode(section_->SecStyle()->endnote, kPlaceShift) == 1)
      FlowEndnotes(err);
    FinishPage(err);
    if (*err) return false;
    section_ = next;
    if (const _HWP_SPCH_SEC* def = next->SecStyle()) {
      if (NoteMode(def->footnote, kNumberShift) == kPerSection) note_counter_ = 0;
      if (NoteMode(def->endnote, kNumberShift) == kPerSection) endnote_counter_ = 0;
    }
    area_ = nullptr;
    done_ = nullptr;
    share_ = 0;
    StartSection();
    NewPage(err);
    step_ = kNextParagraph;
    return false;
  }

  bool SectionComplete() const { return section_->Next() || body_->ReadingEnded(); }

  /// True while the next paragraph has not been read.
  bool NextParagraph(int* err) {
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
        if (BalanceArea()) return false;  // the area is laid out again over shorter columns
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
    PlaceBeside(err);
    if (*err) return false;
    WrapAt(column_.y);
    HwpLayoutParagraph(ctx_, para_, column_.width, 0, err);
    if (*err) return false;
    const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(para_);
    line_ = laid ? laid->FirstLine() : nullptr;
    table_from_ = 0;
    step_ = kPlaceLines;
    return false;
  }

  void BreakBefore(int* err) {
    if (column_.y <= column_.top) return;
    if (para_->break_kind & kBreakPage) {
      NewPage(err);
      StartColumns();
    } else if (para_->break_kind & (kBreakColumn | kBreakArea)) {
      NextColumn(err);
    }
  }

  // ---- Objects that text flows beside ---------------------------------------------------------

  /// Lines laid out from here on flow around the page's objects from `y` down.
  void WrapAt(int32_t y) {
    ctx_.wraps = wraps_ && wraps_->Count() > 0 ? wraps_.get() : nullptr;
    ctx_.wrap_x = column_.x;
    ctx_.wrap_y = y;
  }

  /// The paragraph's objects that text flows beside go on the page before its lines are made, so
  /// that the lines can leave their rectangles free.
  void PlaceBeside(int* err) {
    for (const _HWP_CHAR* c = para_->FirstChar(); c && !*err; c = c->Next()) {
      if (c->Type() != static_cast<int>(kCtrlDrawing)) continue;
      const auto* object = static_cast<const _HWP_SPCH_OBJECT*>(c);
      if (!HwpIsBeside(object->place, object->Id())) continue;
      int32_t x = 0, y = 0;
      FloatingPosition(object->place, column_.y, &x, &y);
      AddObject(object, x, y, err);
      if (*err) return;
      if (!wraps_) {
        wraps_ = _Wrap_Rect_Array::New(app(), err);
        if (*err) return;
      }
      const HwpObjectBox box = HwpObjectBoxOf(object->place);
      wraps_->AddRect(x - box.margin_left, y - box.margin_top, box.width + box.margin_left + box.margin_right,
                      box.height + box.margin_top + box.margin_bottom, err, object);
    }
  }

  // ---- Sections, pages and columns -----------------------------------------------------------

  void StartSection() {
    const _HWP_SPCH_SEC* def = section_->SecStyle();
    const HwpPageDef page = def ? def->page : HwpPageDef();
    geometry_ = page;
    if (def) {
      ctx_.default_tab = def->tab_interval > 0 ? std::max(1, HwpToDoc(def->tab_interval)) : 667;
      ctx_.line_grid = def->vertical_grid > 0 ? HwpToDoc(def->vertical_grid) : 0;
      if (def->start_page > 0) next_number_ = std::max<int32_t>(next_number_, def->start_page);
      ctx_.outline = def->outline_numbering;
    }
    // A section without masters of its own keeps the ones before it.
    if (def && (def->masters[0] || def->masters[1] || def->masters[2]))
      for (int i = 0; i < 3; ++i) masters_[i] = def->masters[i];
    if (next_number_ < 1) next_number_ = 1;
    const_cast<_HWP_SEC*>(section_)->start_page = next_number_;
    physical_ = 0;
  }

  void NewPage(int* err) {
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
    p->header_y = HwpToDoc(g.top);
    p->header_height = HwpToDoc(g.header);
    p->footer_height = HwpToDoc(g.footer);
    p->footer_y = p->height - HwpToDoc(int64_t{g.footer} + g.bottom);
    if (const _HWP_SPCH_SEC* def = section_->SecStyle()) {
      const HwpPageBorder& border = def->Border(physical_);
      p->border_fill = def->HideBorder(physical_) ? 0 : border.border_fill;
      p->border_gap[0] = HwpToDoc(border.gap_left);
      p->border_gap[1] = HwpToDoc(border.gap_right);
      p->border_gap[2] = HwpToDoc(border.gap_top);
      p->border_gap[3] = HwpToDoc(border.gap_bottom);
      p->border_from_paper = border.properties & 1;
    }
    column_.top = p->text_top;
    column_.bottom = p->text_top + p->text_height;
    column_.lowest = column_.top;
    if (wraps_) wraps_->Clear();
    if (const _HWP_SPCH_SEC* def = section_ ? section_->SecStyle() : nullptr)
      if (NoteMode(def->footnote, kNumberShift) == kPerPage) note_counter_ = 0;
  }

  /// The columns of the current area, starting at the area's top on this page.
  void StartColumns() {
    column_.index = 0;
    column_.count = area_ ? area_->ColumnCount() : 1;
    column_.y = column_.top;
    column_.lowest = column_.top;
    PlaceColumn();
  }

  void StartArea(bool below_previous) {
    if (below_previous && page_) column_.top = std::max({column_.top, column_.lowest, column_.y});
    StartColumns();
    area_page_ = page_index_;
    if (page_) {
      area_lines_ = page_->lines.Size();
      area_tables_ = page_->tables.Size();
      area_objects_ = page_->objects.Size();
    }
    area_notes_ = notes_placed_;
  }

  /// The lines between the columns used on this page, from the area's top down to `bottom`.
  void ColumnLines(int32_t bottom, int* err) {
    const _HWP_SPCH_COLUMN* def = area_ ? area_->ColumnStyle() : nullptr;
    if (!def || def->line_kind == 0 || column_.count <= 1 || !page_ || bottom <= column_.top) return;
    const int used = column_.index;
    const Column saved = column_;
    for (int i = 1; i <= used && !*err; ++i) {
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
      page_->rules.Add(rule, err);
    }
    column_ = saved;
  }

  /// An area of several columns that another area follows on its page is spread evenly over its
  /// columns: it is laid out once more with every column but the last cut at an equal share of its
  /// height. Areas with tables, objects or notes, and areas that ran over a page, stay as they are.
  /// True when the second pass starts.
  bool BalanceArea() {
    if (share_ > 0) {  // the second pass has ended
      share_ = 0;
      return false;
    }
    if (column_.count <= 1 || !page_ || area_page_ != page_index_ || notes_placed_ != area_notes_ ||
        page_->tables.Size() != area_tables_ || page_->objects.Size() != area_objects_)
      return false;
    int64_t total = 0;
    for (int i = area_lines_; i < page_->lines.Size(); ++i) total += Advance(page_->lines[i]);
    if (total <= 0) return false;
    int err = ERR_OK;
    page_->lines.Resize(area_lines_, &err);
    share_ = static_cast<int32_t>((total + column_.count - 1) / column_.count);
    done_ = area_->FirstPara() ? area_->FirstPara()->Prev() : nullptr;
    StartColumns();
    return true;
  }

  /// Space above a placed line: its paragraph's, for the paragraph's first line.
  static int32_t Above(const HwpPlacedLine& placed) {
    const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(placed.para);
    return laid && placed.line.get() == laid->FirstLine() ? laid->above : 0;
  }
  /// How far a placed line moves the next one down.
  static int32_t Advance(const HwpPlacedLine& placed) {
    const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(placed.para);
    const bool last = laid && placed.line.get() == laid->LastLine();
    return Above(placed) + placed.line->height + (last ? laid->below : 0);
  }

  /// The x and width of column `column_.index`: equal shares, or the stated shares scaled to
  /// fill the text width.
  void PlaceColumn() {
    const int32_t text = page_->text_width;
    const int count = column_.count;
    const _HWP_SPCH_COLUMN* def = area_ ? area_->ColumnStyle() : nullptr;
    if (count <= 1 || !def) {
      column_.x = page_->text_left;
      column_.width = text;
      return;
    }
    if (def->SameWidths() || def->widths.Size() < count) {
      const int32_t gap = std::max(0, HwpToDoc(def->gap));
      const int32_t width = std::max<int32_t>(1, (text - gap * (count - 1)) / count);
      column_.x = page_->text_left + column_.index * (width + gap);
      column_.width = width;
      return;
    }
    int64_t total = 0;
    for (int i = 0; i < count; ++i) total += def->ColumnWidth(i) + (i + 1 < count ? def->ColumnSpace(i) : 0);
    if (total <= 0) total = kColumnShares;
    int64_t x = 0;
    for (int i = 0; i < column_.index; ++i) x += def->ColumnWidth(i) + def->ColumnSpace(i);
    column_.x = page_->text_left + static_cast<int32_t>(x * text / total);
    column_.width =
        std::max<int32_t>(1, static_cast<int32_t>(int64_t{def->ColumnWidth(column_.index)} * text / total));
  }

  void NextColumn(int* err) {
    FlushNotes(err);
    if (*err) return;
    column_.lowest = std::max(column_.lowest, column_.y);
    if (column_.index + 1 < column_.count) {
      ++column_.index;
      column_.y = column_.top;
      PlaceColumn();
      return;
    }
    column_.lowest = column_.bottom;  // the full columns reach the page's bottom
    NewPage(err);
    if (!*err) StartColumns();
  }

  // ---- Placing lines -------------------------------------------------------------------------

  void PlaceLines(int* err) {
    while (line_ && !*err && ctx_.work < kWorkPerTurn) {
      ++ctx_.work;
      if (HwpIsBlockLine(line_)) {
        if (!PlaceBlock(err)) continue;  // the rest of the block goes on in the next column
      } else {
        PlaceLine(err);
      }
      line_ = line_->Next();
      table_from_ = 0;
    }
    if (*err || line_) return;
    const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(para_);
    if (laid) column_.y += laid->below;
    done_ = para_;
    step_ = kNextParagraph;
  }

  /// Whether `height` more fits below the column's y; the first line of a column always does.
  bool Fits(int32_t height) const {
    if (column_.y <= column_.top) return true;
    // While an area is balanced, its columns but the last end at their share.
    if (share_ > 0 && column_.index + 1 < column_.count)
      return column_.y + height / 2 <= column_.top + share_;
    return column_.y + height <= column_.bottom - notes_height_ + kColumnSlack;
  }

  void PlaceLine(int* err) {
    const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(para_);
    const int32_t above = line_ == laid->FirstLine() ? laid->above : 0;
    const int32_t notes = LayoutNotes(line_, err);
    if (*err) return;
    if (!Fits(above + line_->height + notes)) {
      NextColumn(err);
      if (*err) return;
      // A paragraph that goes on in a column of another width is laid out again for it: whole
      // when it starts there, else from the line that moves.
      if (laid->width != column_.width || laid->wrapped) {
        WrapAt(column_.y);
        if (line_ == laid->FirstLine())
          HwpLayoutParagraph(ctx_, para_, column_.width, 0, err);
        else
          HwpLayoutParagraphFrom(ctx_, para_, column_.width, line_->start, err);
        if (*err) return;
        laid = _HWP_PARA_LAYOUT::Of(para_);
        line_ = laid->FirstLine();
      }
    }
    if (column_.y > column_.top || line_ != laid->FirstLine()) column_.y += above;
    HwpPlacedLine placed;
    placed.line = Ref<_HWP_PARA_LINE>(line_);
    placed.para = para_;
    placed.x = column_.x;
    placed.y = column_.y - line_->y;
    page_->lines.Add(std::move(placed), err);
    if (*err) return;
    PlaceObjectsOfLine(line_, column_.x, column_.y, err);
    column_.y += line_->height;
    if (!*err) KeepNotes(line_, err);
  }

  // ---- Footnotes -----------------------------------------------------------------------------

  /// Footnote controls of the current paragraph that stand in `line`, in order.
  template <class Fn>
  void ForNotes(const _HWP_PARA_LINE* line, Fn fn) {
    for (const _HWP_CHAR* c = para_->FirstChar(); c; c = c->Next()) {
      if (c->Start() >= line->end) break;
      if (c->Type() != kItemFootnote || c->Start() < line->start) continue;
      auto* note = const_cast<_HWP_SPCH_FOOTNOTE*>(static_cast<const _HWP_SPCH_FOOTNOTE*>(c));
      if (note->list) fn(note);
    }
  }

  /// Note shapes: how numbers restart (bits 10-11: 1 per section, 2 per page) and where endnotes
  /// go (bits 8-9: 1 the end of their section).
  enum { kPlaceShift = 8, kNumberShift = 10, kPerSection = 1, kPerPage = 2 };
  static int NoteMode(const HwpNoteShape& shape, int shift) {
    return static_cast<int>((shape.properties >> shift) & 3);
  }

  /// Numbers the notes of `line` and lays them out for the column; answers the room they need.
  int32_t LayoutNotes(const _HWP_PARA_LINE* line, int* err) {
    int32_t need = 0;
    int next = note_counter_;
    ForNotes(line, [&](_HWP_SPCH_FOOTNOTE* note) {
      if (*err || note->IsEndnote()) return;
      note->number = static_cast<uint16_t>(++next);
      HwpLayoutContext ctx = ctx_;
      ctx.sink = nullptr;
      ctx.note_number = next;
      const _HWP_SPCH_SEC* def = section_->SecStyle();
      ctx.note_suffix = def ? def->footnote.suffix : ')';
      need += HwpLayoutParaList(ctx, note->list->First(), column_.width, 0, err);
    });
    if (need > 0 && notes_.Empty()) need += kNoteGap;
    return need;
  }

  /// Keeps the notes of a placed line for the bottom of its column.
  void KeepNotes(const _HWP_PARA_LINE* line, int* err) {
    ForNotes(line, [&](_HWP_SPCH_FOOTNOTE* note) {
      if (*err) return;
      if (note->IsEndnote()) {
        note->number = static_cast<uint16_t>(++endnote_counter_);
        endnotes_.Add(note, err);
        return;
      }
      ++note_counter_;
      ++notes_placed_;
      if (notes_.Empty()) notes_height_ = kNoteGap;
      const int32_t height = HwpLayoutParaList(ctx_, note->list->First(), column_.width, 0, err);
      notes_.Add(PendingNote{note->list.get(), column_.x, column_.width, height}, err);
      notes_height_ += height;
    });
  }

  /// The endnotes met so far, after the text, each under its own number.
  void FlowEndnotes(int* err) {
    if (endnotes_.Empty() || !page_) return;
    const _HWP_SPCH_SEC* def = section_ ? section_->SecStyle() : nullptr;
    for (_HWP_SPCH_FOOTNOTE* note : endnotes_) {
      HwpLayoutContext ctx = ctx_;
      ctx.sink = nullptr;
      ctx.note_number = note->number;
      ctx.note_suffix = def ? def->endnote.suffix : ')';
      for (_HWP_PARA* p = note->list->First(); p && !*err; p = p->Next()) {
        HwpLayoutParagraph(ctx, p, column_.width, 0, err);
        const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p);
        for (_HWP_PARA_LINE* line = laid ? laid->FirstLine() : nullptr; line && !*err; line = line->Next()) {
          if (HwpIsBlockLine(line)) continue;
          if (!Fits(line->height)) NextColumn(err);
          if (*err) return;
          HwpPlacedLine placed;
          placed.line = Ref<_HWP_PARA_LINE>(line);
          placed.para = p;
          placed.x = column_.x;
          placed.y = column_.y - line->y;
          placed.layer = HwpLayer::kNote;
          page_->lines.Add(std::move(placed), err);
          column_.y += line->height;
        }
      }
    }
    endnotes_.Clear();
  }

  /// Places the kept notes at the bottom of the column, under a separator.
  void FlushNotes(int* err) {
    if (notes_.Empty() || !page_) return;
    int32_t y = column_.bottom - notes_height_;
    HwpPlacedRule rule;
    rule.x = notes_[0].x;
    rule.y = y + kNoteGap / 2;
    rule.length = notes_[0].width / 3;
    rule.line.kind = 1;
    rule.line.colour = 0;
    if (const _HWP_SPCH_SEC* def = section_->SecStyle()) {
      const HwpNoteShape& shape = def->footnote;
      if (shape.separator_length > 0) rule.length = HwpToDoc(shape.separator_length);
      rule.line.kind = shape.separator_kind;
      rule.line.width = shape.separator_width;
      rule.line.colour = shape.separator_colour;
    }
    page_->rules.Add(rule, err);
    y += kNoteGap;
    for (const PendingNote& note : notes_) {
      if (*err) break;
      PlaceList(note.list, note.x, y, note.width, HwpLayer::kNote, err);
      y += note.height;
    }
    notes_.Clear();
    notes_height_ = 0;
  }

  /// Places a table or block object; false when part of it moved to the next column.
  bool PlaceBlock(int* err) {
    const auto* item = static_cast<const _HWP_P_L_ITEM_OBJ*>(line_->FirstItem());
    const int32_t top_gap = item->y;
    if (item->Type() != kLineItemTable) {
      if (!Fits(line_->height)) NextColumn(err);
      if (*err) return true;
      AddObject(item->object, column_.x + item->x, column_.y + top_gap, err);
      column_.y += line_->height;
      return true;
    }
    const auto* table = static_cast<const _HWP_TABLE*>(item->object);
    const _HWP_TABLE_LAYOUT* layout = _HWP_TABLE_LAYOUT::Of(table);
    if (!layout) return true;
    if (table_from_ == 0) column_.y += top_gap;
    const int32_t room = column_.bottom + kColumnSlack - column_.y;
    const int32_t rest = layout->height - table_from_;
    int32_t to = layout->height;
    if (rest > room) {
      const bool at_top = column_.y <= column_.top + top_gap;
      const bool splits = table->SplitMode() != kSplitNever || at_top;
      if (!splits) {
        NextColumn(err);
        return false;
      }
      to = layout->CutBelow(table_from_, std::max<int32_t>(room, 0));
      // Nothing of the rest fits here: try again at the top of the next column.
      if (to <= table_from_ || (!at_top && to - table_from_ > room)) {
        NextColumn(err);
        return false;
      }
    }
    HwpPlacedTable placed;
    placed.layout = _HWP_TABLE_LAYOUT::Hold(layout);
    placed.table = table;
    placed.x = column_.x + item->x;
    placed.y = column_.y;
    placed.from = table_from_;
    placed.to = to;
    page_->tables.Add(std::move(placed), err);
    if (*err) return true;
    PlaceTableObjects(*layout, column_.x + item->x, column_.y, table_from_, to, 0, err);
    column_.y += to - table_from_;
    if (to < layout->height) {
      table_from_ = to;
      NextColumn(err);
      return false;
    }
    column_.y += line_->height - layout->height - top_gap;
    return true;
  }

  /// Inline objects of a line, and objects anchored in it that float over the page.
  /// In cells (`in_cell`), tables are the table drawer's; only their objects are placed.
  void PlaceObjectsOfLine(const _HWP_PARA_LINE* line, int32_t x, int32_t y, int* err, bool in_cell = false) {
    for (const _HWP_P_L_ITEM* it = line->FirstItem(); it && !*err; it = it->Next()) {
      if (it->Type() != kLineItemTable && it->Type() != kLineItemDrawing) continue;
      const auto* item = static_cast<const _HWP_P_L_ITEM_OBJ*>(it);
      const _HWP_SPCH_OBJECT* object = item->object;
      if (HwpIsBeside(object->place, object->Id())) continue;  // placed with its paragraph
      int32_t ox = x + item->x, oy = y + line->baseline - HwpObjectAscent(item->height);
      if (!HwpIsInline(object->place)) FloatingPosition(object->place, y, &ox, &oy);
      if (it->Type() == kLineItemDrawing) {
        AddObject(object, ox, oy, err);
      } else if (in_cell) {
        if (const _HWP_TABLE_LAYOUT* inner = _HWP_TABLE_LAYOUT::Of(static_cast<const _HWP_TABLE*>(object)))
          PlaceTableObjects(*inner, ox, oy, 0, inner->height, 1, err);
      } else if (const _HWP_TABLE_LAYOUT* layout =
                     _HWP_TABLE_LAYOUT::Of(static_cast<const _HWP_TABLE*>(object))) {
        HwpPlacedTable placed;
        placed.layout = _HWP_TABLE_LAYOUT::Hold(layout);
        placed.table = static_cast<const _HWP_TABLE*>(object);
        placed.x = ox;
        placed.y = oy;
        placed.to = layout->height;
        page_->tables.Add(std::move(placed), err);
        if (!*err) PlaceTableObjects(*layout, ox, oy, 0, layout->height, 0, err);
      }
    }
  }

  /// The objects in the cells of the part [from, to) of a table whose y `from` stands at `top`.
  void PlaceTableObjects(const _HWP_TABLE_LAYOUT& layout, int32_t left, int32_t top, int32_t from, int32_t to,
                         int depth, int* err) {
    if (depth > limits::kHwpListDepth) return;
    for (const HwpCellBox& cell : layout.cells) {
      if (*err) return;
      int32_t y = cell.y + cell.pad_top;
      const int32_t x = left + cell.x + cell.pad_left;
      for (const _HWP_PARA* p = cell.list ? cell.list->First() : nullptr; p && !*err; p = p->Next()) {
        const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p);
        if (!laid) continue;
        for (const _HWP_PARA_LINE* line = laid->FirstLine(); line && !*err; line = line->Next()) {
          const int32_t line_top = y + line->y;
          if (line_top < from || line_top >= to) continue;
          const int32_t page_y = top + line_top - from;
          if (!HwpIsBlockLine(line)) {
            PlaceObjectsOfLine(line, x, page_y, err, true);
            continue;
          }
          const auto* item = static_cast<const _HWP_P_L_ITEM_OBJ*>(line->FirstItem());
          if (item->Type() != kLineItemTable) {
            AddObject(item->object, x + item->x, page_y + item->y, err);
          } else if (const _HWP_TABLE_LAYOUT* inner =
                         _HWP_TABLE_LAYOUT::Of(static_cast<const _HWP_TABLE*>(item->object))) {
            PlaceTableObjects(*inner, x + item->x, page_y + item->y, 0, inner->height, depth + 1, err);
          }
        }
        y += laid->height;
      }
    }
  }

  /// The box of an object placed by its references: paper, page, column or paragraph.
  void FloatingPosition(const HwpObjectPlacement& place, int32_t para_y, int32_t* x, int32_t* y) const {
    const HwpObjectBox box = HwpObjectBoxOf(place);
    const int vert_ref = static_cast<int>((place.properties >> 3) & 3);
    const int vert_align = static_cast<int>((place.properties >> 5) & 7);
    const int horz_ref = static_cast<int>((place.properties >> 8) & 3);
    const int horz_align = static_cast<int>((place.properties >> 10) & 7);
    int32_t left = 0, width = page_->width, top = 0, height = page_->height;
    if (horz_ref == 1) {
      left = page_->text_left;
      width = page_->text_width;
    } else if (horz_ref >= 2) {
      left = column_.x;
      width = column_.width;
    }
    if (vert_ref == 1) {
      top = page_->text_top;
      height = page_->text_height;
    } else if (vert_ref == 2) {
      top = para_y;
      height = 0;
    }
    const int32_t dx = HwpToDoc(place.x), dy = HwpToDoc(place.y);
    *x = horz_align == 1   ? left + (width - box.width) / 2 + dx
         : horz_align == 2 ? left + width - box.width - dx
                           : left + dx;
    *y = vert_align == 1   ? top + (height - box.height) / 2 + dy
         : vert_align == 2 ? top + height - box.height - dy
                           : top + dy;
  }

  void AddObject(const _HWP_SPCH_OBJECT* object, int32_t x, int32_t y, int* err) {
    const HwpObjectBox box = HwpObjectBoxOf(object->place);
    HwpPlacedObject placed;
    placed.object = object;
    placed.x = x;
    placed.y = y;
    placed.width = box.width;
    placed.height = box.height;
    placed.behind = object->place.WrapKind() == 2;
    page_->objects.Add(placed, err);
    if (!*err && object->Id() == kCtrlDrawing)
      HwpPrepareDrawing(ctx_, pictures_, static_cast<const _HWP_DRAWING_ITEM*>(object->body.get()), 0, err);
  }

  // ---- Headers, footers, finished pages ------------------------------------------------------

  void AssignHeaderFooter(_HWP_SPCH_LISTED* control) override {
    const int kind = static_cast<int>(control->properties & 3);
    if (kind > 2 || !control->list) return;
    Ref<_HWP_PARA_LISTS>* slots = control->Id() == kCtrlHeader ? headers_ : footers_;
    slots[kind] = control->list;
  }
  void AssignPageNumberPos(_HWP_SPCH_NUMBER*) override {}

  _HWP_PARA_LISTS* Pick(Ref<_HWP_PARA_LISTS>* slots) const {
    _HWP_PARA_LISTS* own = slots[physical_ % 2 ? 2 : 1].get();
    return own ? own : slots[0].get();
  }

  /// Places a whole list (header, footer) at (x, y) without breaking it across pages.
  void PlaceList(_HWP_PARA_LISTS* list, int32_t x, int32_t y, int32_t width, HwpLayer layer, int* err) {
    if (!list) return;
    HwpLayoutContext ctx = ctx_;
    ctx.sink = nullptr;
    HwpLayoutParaList(ctx, list->First(), width, 0, err);
    for (_HWP_PARA* p = list->First(); p && !*err; p = p->Next()) {
      const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p);
      if (!laid) continue;
      for (_HWP_PARA_LINE* line = laid->FirstLine(); line && !*err; line = line->Next()) {
        const int32_t top = y + line->y;
        if (HwpIsBlockLine(line)) {
          PlaceWholeBlock(line, x, top, layer, err);
          continue;
        }
        HwpPlacedLine placed;
        placed.line = Ref<_HWP_PARA_LINE>(line);
        placed.para = p;
        placed.x = x;
        placed.y = y;
        placed.layer = layer;
        page_->lines.Add(std::move(placed), err);
        if (!*err) PlaceObjectsOfLine(line, x, top, err);
      }
      y += laid->height;
    }
  }

  /// A block line placed whole where it stands: a table, or an object text stands above and below.
  void PlaceWholeBlock(const _HWP_PARA_LINE* line, int32_t x, int32_t top, HwpLayer layer, int* err) {
    const auto* item = static_cast<const _HWP_P_L_ITEM_OBJ*>(line->FirstItem());
    if (item->Type() != kLineItemTable) return AddObject(item->object, x + item->x, top + item->y, err);
    const auto* table = static_cast<const _HWP_TABLE*>(item->object);
    const _HWP_TABLE_LAYOUT* layout = _HWP_TABLE_LAYOUT::Of(table);
    if (!layout) return;
    HwpPlacedTable placed;
    placed.layout = _HWP_TABLE_LAYOUT::Hold(layout);
    placed.table = table;
    placed.x = x + item->x;
    placed.y = top + item->y;
    placed.to = layout->height;
    placed.layer = layer;
    page_->tables.Add(std::move(placed), err);
  }

  /// The master page behind the text: the page parity's own, else the one for both.
  void PlaceMaster(int* err) {
    _HWP_PARA_LISTS* master = Pick(masters_);
    if (!master || *err) return;
    const int objects = page_->objects.Size();
    PlaceList(master, page_->text_left, page_->text_top, page_->text_width, HwpLayer::kMaster, err);
    for (int i = objects; i < page_->objects.Size(); ++i) page_->objects[i].behind = true;
  }

  void FinishPage(int* err) {
    if (!page_ || *err) return;
    FlushNotes(err);
    if (*err) return;
    ColumnLines(std::max(column_.lowest, column_.y), err);
    if (*err) return;
    _HWP_PAGE* p = page_.get();
    p->number_pos = section_ ? section_->PageNumberPos() : nullptr;
    // The section's first page may hide its header, footer and master.
    const _HWP_SPCH_SEC* def = section_ ? section_->SecStyle() : nullptr;
    const uint32_t hidden = def && physical_ == 1 ? def->properties : 0;
    if (!(hidden & kHideMaster)) PlaceMaster(err);
    if (!(hidden & kHideHeader))
      PlaceList(Pick(headers_), p->text_left, p->header_y, p->text_width, HwpLayer::kHeader, err);
    // A footer stands on the bottom of its area.
    _HWP_PARA_LISTS* footer = hidden & kHideFooter ? nullptr : Pick(footers_);
    if (footer) {
      HwpLayoutContext ctx = ctx_;
      ctx.sink = nullptr;
      const int32_t height = HwpLayoutParaList(ctx, footer->First(), p->text_width, 0, err);
      const int32_t y = std::max(p->footer_y, p->footer_y + p->footer_height - height);
      PlaceList(footer, p->text_left, y, p->text_width, HwpLayer::kFooter, err);
    }
    if (*err) return;
    viewer_->AddPage(std::move(page_), err);
    if (*err) return;
    viewer_->cbPagecount(viewer_->PageCount());
  }

  _VIEWER* viewer_ = nullptr;
  HwpPictureSource* pictures_ = nullptr;
  _HWP_BODY* body_ = nullptr;
  const _HWP_DocInfo* info_ = nullptr;
  HwpMeasure measure_;
  HwpNumberCounters counters_;
  HwpLayoutContext ctx_;
  Step step_ = kNextSection;
  const _HWP_SEC* section_ = nullptr;
  _HWP_COLUMN_AREA* area_ = nullptr;
  _HWP_PARA* done_ = nullptr;  // the last paragraph placed in the area
  _HWP_PARA* para_ = nullptr;
  _HWP_PARA_LINE* line_ = nullptr;
  int32_t table_from_ = 0;  // how much of the current table is placed
  HwpPageDef geometry_;
  Owned<_HWP_PAGE> page_;
  Owned<_Wrap_Rect_Array> wraps_;  // of the objects text flows beside on the current page
  Column column_;
  int physical_ = 0;
  int page_index_ = 0;
  int32_t next_number_ = 1;
  Ref<_HWP_PARA_LISTS> headers_[3], footers_[3], masters_[3];
  // Footnotes kept for the bottom of the current column.
  struct PendingNote {
    _HWP_PARA_LISTS* list;
    int32_t x, width, height;
  };
  Array<PendingNote> notes_;
  int32_t notes_height_ = 0;
  int note_counter_ = 0;  // the number of the last footnote, as its numbering restarts
  int notes_placed_ = 0;  // footnotes placed in all
  // Where the current area began on its page, for balancing.
  int area_page_ = 0, area_lines_ = 0, area_tables_ = 0, area_objects_ = 0, area_notes_ = 0;
  int32_t share_ = 0;  // the column height of the area's balancing pass; 0 outside one
  Array<_HWP_SPCH_FOOTNOTE*> endnotes_;
  int endnote_counter_ = 0;
};

}  // namespace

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
  Owned<SectionAligner> root = Make<SectionAligner>(app(), err, Viewer(), body_.get(), info_, pictures_);
  if (*err) return;
  SetRoot(root.release());
}

void _HWP_ALIGN_PROGRESS::DoEnd() {
  if (Viewer()) Viewer()->cbPagecount(Viewer()->PageCount());
  _ALIGN_PROGRESS::DoEnd();
}

}  // namespace zq
