// The section aligner: the root of an HWP layout. It walks the sections as reading links them,
// fills columns and pages with the paragraphs' lines, tables and objects, keeps footnotes for the
// foot of their column, and finishes each page with its header, footer and master. Its members are
// defined by subject: the walk, pages and columns (section_align.cpp), placing lines and objects
// (section_place.cpp), notes and page furniture (section_notes.cpp).
#pragma once

#include "framework/jobs/align_progress.h"
#include "framework/wrap/wrap_rects.h"
#include "hwp/layout/measure.h"
#include "hwp/layout/numbering.h"
#include "hwp/layout/objects.h"
#include "hwp/layout/pages.h"
#include "hwp/layout/para_align.h"
#include "hwp/model/sections.h"

namespace zq {

class _VIEWER;

class _HWP_SEC_ALIGN_Hcy final : public _ALIGN_Hcy, private HwpSectionSink {
 public:
  void Construct(_VIEWER* viewer, _HWP_BODY* body, const _HWP_DocInfo* info, HwpPictureSource* pictures,
                 int* err);

  _ALIGN_Hcy* DoAlign(int* counter, int* err) override;

 private:
  /// A line may overshoot its column by this much and stay.
  static constexpr int32_t kColumnSlack = 75;
  /// Work of one layout call, in characters and nodes.
  static constexpr int64_t kWorkPerTurn = 6000;
  /// Paragraph break bits of the paragraph header.
  static constexpr uint8_t kBreakArea = 2, kBreakPage = 4, kBreakColumn = 8;
  /// Unequal column widths are shares of this.
  static constexpr int32_t kColumnShares = 32768;
  /// Section properties that hide parts of the section's first page.
  static constexpr uint32_t kHideHeader = 1, kHideFooter = 2, kHideMaster = 4;
  /// Room between the text and the notes below it, where the separator stands.
  static constexpr int32_t kNoteGap = 83;
  /// The gutter kind that only the page number makes room for.
  static constexpr int kGutterNumbersOnly = 3;
  /// Room the text keeps above the notes at the foot of its column.
  static constexpr int32_t kNoteSpace = 104;
  /// Room for the start of its notes that a line bearing note marks needs below it.
  static constexpr int32_t kNoteEntry = 187;
  /// Room a balanced column keeps beyond its share of the area.
  static constexpr int32_t kAreaGap = 104;
  /// Balancing passes an area may take before its columns are kept as they are.
  static constexpr int kBalancePasses = 3;

  enum Step { kNextSection, kLayoutMasters, kNextParagraph, kLayoutTables, kPlaceLines, kDone };

  /// Where the current column stands on the page. In a vertical section the column's x and
  /// width run down the page and its y leftwards from the text's right edge (`PageX`).
  struct Column {
    int index = 0, count = 1;
    int32_t x = 0, width = 0;
    int32_t top = 0, bottom = 0;  // of the area on this page
    int32_t y = 0;                // the next line's top
    int32_t lowest = 0;           // the lowest y any column of the area reached
  };

  // ---- The walk over the model ---------------------------------------------------------------

  /// True while the next section has not been read.
  bool NextSection(int* err);

  bool SectionComplete() const { return section_->Next() || body_->ReadingEnded(); }

  /// Lays out the section's master pages ahead of its text, a few paragraphs at a time.
  void LayoutMasters(int* err);

  /// True while the next paragraph has not been read.
  bool NextParagraph(int* err);

  void BreakBefore(int* err);

  /// Lays out the tables of the paragraph a cell at a time, over as many turns as they take; then
  /// the paragraph itself (`LayoutParagraph`), whose tables are then quickly put together.
  void LayoutTables(int* err);
  /// Puts the paragraph's objects beside its text from `from` on (null: all of them), then lays
  /// out its lines.
  void LayoutParagraph(int* err, const _HWP_CHAR* from = nullptr);
  /// What placing the paragraph lays out of a table's caption once the table is laid out, laid out
  /// now.
  void CaptionAhead(const _HWP_TABLE* table, int* err);

  // ---- Objects that text flows beside ---------------------------------------------------------

  /// Lines laid out from here on flow around the page's objects from `y` down.
  void WrapAt(int32_t y) {
    ctx_.wraps = wraps_ && wraps_->Count() > 0 ? wraps_.get() : nullptr;
    ctx_.wrap_x = column_.x;
    ctx_.wrap_y = y;
    ctx_.column_height = column_.bottom - column_.top;
  }

  /// The paragraph's objects that text flows beside go on the page before its lines are made, so
  /// that the lines can leave their rectangles free. From `from` on, where one of them moved to the
  /// top of a new page and the area is laid again from there; the ones before stay where they are.
  void PlaceBeside(int* err, const _HWP_CHAR* from = nullptr);
  /// Moves an object anchored to its paragraph that keeps clear of earlier objects below those it
  /// meets; into the next column when it would pass the text's bottom.
  void KeepClear(const _HWP_SPCH_OBJECT* object, const HwpObjectBox& box, int32_t* x, int32_t* y, int* err);

  // ---- Sections, pages and columns -----------------------------------------------------------

  void StartSection();

  /// The page x of a position `across` the columns of a vertical section.
  int32_t PageX(int32_t across) const { return page_->text_left * 2 + page_->text_width - across; }

  /// The text frame that lines run along (x, width) and stack across (y, height).
  int32_t FrameX() const { return vertical_ ? page_->text_top : page_->text_left; }
  int32_t FrameWidth() const { return vertical_ ? page_->text_height : page_->text_width; }
  int32_t FrameY() const { return vertical_ ? page_->text_left : page_->text_top; }
  int32_t FrameHeight() const { return vertical_ ? page_->text_width : page_->text_height; }

  /// Adds a line placed at column position (x, y) to the page; in a vertical section it is turned
  /// onto the page there.
  void AddLine(HwpPlacedLine placed, bool vertical, int* err);
  /// Adds a rule given in column positions, turned likewise.
  void AddRule(HwpPlacedRule rule, int* err);

  /// The layout context of a list placed on the page: the body's text direction, or horizontal.
  HwpLayoutContext ListContext(bool vertical, HwpLayer layer) const {
    HwpLayoutContext ctx = ctx_;
    ctx.sink = nullptr;
    if (!vertical) ctx.width_type = CHAR_WIDTH_HORZ;
    ctx.tabs_to_edge = layer == HwpLayer::kHeader || layer == HwpLayer::kFooter;
    return ctx;
  }

  void NewPage(int* err);

  /// The columns of the current area, starting at the area's top on this page.
  void StartColumns();

  void StartArea(bool below_previous);

  /// The lines between the columns used on this page, from the area's top down to `bottom`.
  void ColumnLines(int32_t bottom, int* err);

  /// An area of several columns that another area follows is spread evenly over its columns on
  /// the page where it ends: its piece there is laid out again, up to three times an area, with
  /// every column but the last cut at a fixed height, until that height holds it. Areas with
  /// notes and areas of vertical text stay as they are. True when a pass starts.
  bool BalanceArea(int* err);
  /// Remembers where the current area's piece on this page begins: at the area's start, and each
  /// time the area goes on to a new page.
  void StartPiece();
  /// Drops what the current area placed since its piece began: lines, tables, objects, rules and
  /// the room text kept clear of them; notes and their numbers go back to where they stood.
  void TakeBackPiece(int* err);
  /// Goes on placing from where the piece began, in the first column.
  void ResumePiece(int* err);
  /// The fixed column height of the next pass, from the columns' `height` and the `used` height
  /// of the column the area ended in.
  int32_t BalancedHeight(int32_t height, int32_t used) const;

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
  void PlaceColumn();

  void NextColumn(int* err);

  // ---- Placing lines and objects -----------------------------------------------------------

  void PlaceLines(int* err);

  /// Whether `height` more fits below the column's y; the first line of a column always does.
  bool Fits(int32_t height) const;

  void PlaceLine(int* err);

  /// Places a table or block object; false when part of it moved to the next column.
  bool PlaceBlock(int* err);
  /// The room at the column's foot that the rows [from, to) of a table need for their footnotes:
  /// the notes kept already and the start of theirs; 0 when they have none.
  int32_t RowNotesRoom(const _HWP_TABLE_LAYOUT& layout, int32_t from, int32_t to, int* err);
  /// Puts a table on the page and asks for the pictures its cells are filled with.
  void AddTable(HwpPlacedTable placed, int* err);
  /// The lines of an object's caption, from `top` down, at `left`.
  void PlaceCaption(const HwpCaptionBox& caption, int32_t left, int32_t top, int* err);

  /// A table with text beside it, laid out and placed whole at (x, y); `box` takes its laid-out
  /// size. False when it has no layout.
  bool PlaceBesideTable(const _HWP_TABLE* table, int32_t x, int32_t y, HwpObjectBox* box, int* err);

  /// A block of a vertical section, placed whole across its column.
  bool PlaceTurnedBlock(const _HWP_P_L_ITEM_OBJ* item, int* err);

  /// A paragraph and the width of the list or column it is laid out in, from `left`: objects
  /// anchored to the paragraph stand between its indents there.
  struct ParaBox {
    const _HWP_PARA* para = nullptr;
    int32_t left = 0, width = 0;
  };

  /// Inline objects of a line of `box`'s paragraph at `y`, and objects anchored in it that float
  /// over the page. In cells (`in_cell`), tables are the table drawer's; only their objects are
  /// placed.
  void PlaceObjectsOfLine(const ParaBox& box, const _HWP_PARA_LINE* line, int32_t y, int* err,
                          bool in_cell = false);

  /// Calls `fn(para, line)` for each text line in the cells of the part [from, to) of a table and
  /// in the tables nested in them, in text order: the tables of a line before the line. A vertical
  /// cell's lines go with the part where the cell starts.
  template <class Fn>
  void ForPartLines(const _HWP_TABLE_LAYOUT& layout, int32_t from, int32_t to, int depth, const Fn& fn);

  /// The objects in the cells of the part [from, to) of a table whose y `from` stands at `top`; in
  /// the body, the notes of its cells are kept for the column's foot.
  void PlaceTableObjects(const _HWP_TABLE_LAYOUT& layout, int32_t left, int32_t top, int32_t from, int32_t to,
                         int depth, int* err);

  /// The drawings standing in the lines of a vertical cell of such a part, and the objects of the
  /// tables that stand there.
  void PlaceVerticalCellObjects(const HwpCellBox& cell, int32_t left, int32_t top, int32_t from, int32_t to,
                                int depth, int* err);

  /// The box of an object placed by its references: paper, page, column or paragraph. An object
  /// anchored to its paragraph stands between the indents of `para`'s paragraph in its box (null:
  /// none known, the column instead).
  void FloatingPosition(const HwpObjectPlacement& place, const ParaBox* para, int32_t para_y, int32_t* x,
                        int32_t* y) const;
  ParaBox BodyBox() const { return ParaBox{para_, column_.x, column_.width}; }

  void AddObject(const _HWP_SPCH_OBJECT* object, int32_t x, int32_t y, int* err);

  // ---- Footnotes -----------------------------------------------------------------------------

  /// Footnote controls of `para` that stand in its `line`, in order.
  template <class Fn>
  void ForNotes(const _HWP_PARA* para, const _HWP_PARA_LINE* line, Fn fn) {
    for (const _HWP_CHAR* c = para->FirstChar(); c; c = c->Next()) {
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

  /// The room the column's notes take at its foot, with the space the text keeps above them.
  int32_t NotesRoom() const { return notes_.Empty() ? 0 : ClampToInt(int64_t{notes_height_} + kNoteSpace); }

  /// Numbers the notes of `line` and lays them out for the column; answers the room they need.
  int32_t LayoutNotes(const _HWP_PARA_LINE* line, int* err);

  /// Writes the mark of `note` in `line`: its number in the note shape, a superscript unless the
  /// shape writes symbols.
  void MarkNote(const _HWP_PARA_LINE* line, const _HWP_SPCH_FOOTNOTE* note, const HwpNoteShape* shape);

  /// Keeps the notes of a placed line of `para` (a body paragraph or one in a table cell) for the
  /// bottom of its column.
  void KeepNotes(const _HWP_PARA* para, const _HWP_PARA_LINE* line, int* err);

  /// Endnotes kept for the end of their section or of the document, each with its note shape.
  struct KeptEndnote {
    _HWP_SPCH_FOOTNOTE* note;
    const HwpNoteShape* shape;
  };
  /// The endnotes of `kept`, after the text, each under its own number; `kept` is emptied.
  void FlowEndnotes(Array<KeptEndnote>* kept, int* err);

  /// Places the kept notes at the bottom of the column, under a separator.
  void FlushNotes(int* err);
  struct PendingNote;
  /// The lines of `note` from where it goes on, from `y` down while they fit above `bottom` (the
  /// first always does when `first`); answers the y below them and leaves in `note` what is left.
  int32_t PlaceNoteLines(PendingNote* note, int32_t y, int32_t bottom, bool first, int* err);

  // ---- Headers, footers, finished pages ------------------------------------------------------

  void AssignHeaderFooter(_HWP_SPCH_LISTED* control) override {
    const int kind = static_cast<int>(control->properties & 3);
    if (kind > 2 || !control->list) return;
    Ref<_HWP_PARA_LISTS>* slots = control->Id() == kCtrlHeader ? headers_ : footers_;
    slots[kind] = control->list;
  }
  /// A page-number position holds in its section from the page it stands on.
  void AssignPageNumberPos(_HWP_SPCH_NUMBER* control) override {
    if (section_) const_cast<_HWP_SEC*>(section_)->Set_PageNumberPos(control);
  }

  int NoteMarkText(const _HWP_SPCH_FOOTNOTE* note, int ahead, uint16_t* out, bool* raised) const override;

  /// A header or footer of the page's parity, else the one for both kinds of page (slots: both,
  /// even, odd).
  _HWP_PARA_LISTS* Pick(Ref<_HWP_PARA_LISTS>* slots) const {
    _HWP_PARA_LISTS* own = slots[physical_ % 2 ? 2 : 1].get();
    return own ? own : slots[0].get();
  }
  /// The master of the page: an odd page takes the odd one, else as an even page does, the even
  /// one, else the one for both.
  _HWP_PARA_LISTS* PickMaster() const {
    if (physical_ % 2 && masters_[2]) return masters_[2].get();
    return masters_[1] ? masters_[1].get() : masters_[0].get();
  }

  /// Places a whole list (header, footer) at (x, y) without breaking it across pages; `vertical`
  /// lists (notes of a vertical section) take column positions. With `area` above 0 (a master
  /// page), the paragraph whose line first ends below it is the last placed.
  void PlaceList(_HWP_PARA_LISTS* list, int32_t x, int32_t y, int32_t width, HwpLayer layer, int* err,
                 bool vertical = false, int32_t area = 0);

  /// A block line placed whole where it stands: a table, or an object text stands above and below.
  void PlaceWholeBlock(const _HWP_PARA_LINE* line, int32_t x, int32_t top, HwpLayer layer, int* err);

  /// The master page behind the text (`PickMaster`).
  void PlaceMaster(int* err);

  void FinishPage(int* err);
  /// Puts the page's objects in their stacking order, as each list of them holds it: those with
  /// a z-order of 1 or more before the first object of their list above them, the others on top
  /// in the order they were placed.
  void StackObjects(int* err);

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
  int32_t table_from_ = 0;                 // how much of the current table is placed
  const _HWP_CHAR* table_item_ = nullptr;  // the paragraph's table or drawing being laid out
  HwpTableAligner tables_;
  HwpDrawingTexts texts_;   // of the paragraph's drawing being laid out
  int master_ = 0;          // the master slot being laid out ahead
  bool in_master_ = false;  // `master_text_` is begun on it
  HwpListAligner master_text_;
  int32_t line_end_ = 0;                     // where the paragraph's last placed line ends in the paragraph
  const _HWP_CHAR* beside_ = nullptr;        // the object being kept clear of others beside the text
  HwpLayer object_layer_ = HwpLayer::kBody;  // of the list whose objects are being placed
  HwpPageDef geometry_;
  bool vertical_ = false;  // the section's text runs down the page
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
    // Where a note that did not fit its column goes on (null: from its start), and the height
    // of what is left.
    const _HWP_PARA* para = nullptr;
    const _HWP_PARA_LINE* line = nullptr;
  };
  Array<PendingNote> notes_;
  int32_t notes_height_ = 0;
  int note_counter_ = -1;  // the number of the last footnote; -1 just after its numbering restarts
  int notes_placed_ = 0;   // footnotes placed in all
  // Where the current area's piece on this page begins, for balancing it.
  struct Piece {
    int page = 0;                       // the page it stands on; 0 none
    bool usable = false;                // false where it cannot be laid again from where it began
    _HWP_PARA* done = nullptr;          // the last paragraph placed before it
    const _HWP_PARA* para = nullptr;    // the paragraph it begins inside of; null: the one after `done`
    const _HWP_CHAR* beside = nullptr;  // the object of `para` beside its text it begins with
    int32_t line_start = 0;             // of the line of `para` it begins with
    bool block = false;                 // that line is a table or object standing apart
    int32_t table_from = 0, line_end = 0;
    int lines = 0, tables = 0, objects = 0, rules = 0;  // the page's before it
    int note_counter = -1, endnote_counter = -1, endnotes = 0, section_endnotes = 0;
    Array<PendingNote> notes;  // carried into it from the column before
    int32_t notes_height = 0;
  };
  Piece piece_;
  int area_notes_ = 0;                   // footnotes placed before the current area
  int32_t share_ = 0;                    // the column height of the area's balancing pass; 0 outside one
  int balance_passes_ = 0;               // passes the current area has taken
  Array<KeptEndnote> endnotes_;          // for the end of the document
  Array<KeptEndnote> section_endnotes_;  // for the end of the section
  int endnote_counter_ = -1;
};

}  // namespace zq
