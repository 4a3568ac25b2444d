// `_W_Sec_Align`: the root of the Word layout tree. It walks the sections in order, turns each
// into pages and columns and places every paragraph of the section line by line, while the
// reader is still adding text: it waits (status 2) exactly where the text runs out, and the
// pages before that point are final. Each paragraph is built and placed before the next one is
// looked at, so list numbers and notes come out in document order, and the pages are the same
// however the time slices fall.
#pragma once

#include <cstdint>

#include "framework/jobs/align_progress.h"
#include "word/model/document.h"
#include "word/model/table_nodes.h"
#include "word/pages/block_layout.h"
#include "word/pages/line_frame.h"
#include "word/pages/pages.h"

namespace zq {

class _VIEWER;

/// Paragraph states of a flow.
enum WParaState : int {
  kParaStateSectionStart = 0,
  kParaStateNext = 1,
  kParaStateLines = 2,
  kParaStateLinesDone = 3,
  kParaStateDone = 4,
  kParaStateRow = 100,
};

/// Kind of the last column end: a new page or the next column.
enum WLastBreak : int { kLastBreakNone = 255, kLastBreakPage = 1, kLastBreakColumn = 2 };

class _W_Sec_Align final : public _ALIGN_Hcy, public WLineFrame, public WPageNumbers {
 public:
  /// `viewer` receives the pages; `maker` makes the line builders. Both are borrowed.
  static Owned<_W_Sec_Align> New(void* app, _VIEWER* viewer, _W_DOCUMENT* document, WLineBuilderMaker* maker,
                                 int* err) {
    return Make<_W_Sec_Align>(app, err, viewer, document, maker);
  }
  void Construct(_VIEWER* viewer, _W_DOCUMENT* document, WLineBuilderMaker* maker, int* err);

  /// The ASCII letters "sect".
  static constexpr int kClassType = 0x73656374;
  int Class_TypeInt() override { return kClassType; }
  _ALIGN_Hcy* DoAlign(int* counter, int* err) override;

  // ---- Frame services for the line builder -------------------------------------------------
  int CurColumnX() override { return column_ ? column_->x : 0; }
  int CurColumnY() override {
    return column_ ? column_->y + (IsVerticalText() ? 0 : column_->usedHeight) : 0;
  }
  int CurColumnWidth() override { return column_ ? column_->width : 0; }
  int CurColumnHeight() override { return column_ ? column_->height : 0; }
  bool Check_ColumnYPos(int h, int* err) override;
  void UserLineHeight(int h, int* err) override;
  void DoBreakChar(int kind, int* err) override;
  bool IsAbsolutePara() override { return absolute_para_; }
  bool IsCheckWrapping() override { return !absolute_para_; }

  // ---- Page numbers of the page being laid out ----------------------------------------------
  int ShownPageNumber() override { return page_ ? page_->shown_number : next_page_no_; }
  int SectionPageFormat() override { return sec_style_ ? sec_style_->nfcPgn : 0; }
  int PagesSoFar() override;
  bool IsVerticalText() override { return sec_style_ && sec_style_->IsVertical(); }
  /// How far the column's lines may reach from its start: its height, or in vertical text its
  /// width.
  int FlowExtent() const {
    return column_ ? (sec_style_ && sec_style_->IsVertical() ? column_->width : column_->height) : 0;
  }
  int LineAdvance() override { return IsVerticalText() ? (column_ ? column_->usedHeight : 0) : CurColumnY(); }
  /// The page being filled around the current column.
  bool PageFrame(WPageFrame* frame) override;
  /// A floating shape or picture goes on the page being filled, once.
  void AddAbsoluteObjectToPage(_W_SPEC_DRAW_ITEM* object, int* err) override;
  void chkDrawingLayout(_W_SPEC_DRAW_ITEM* object) override;
  /// An object already on a page keeps the place it got there, unless the section is being laid
  /// out into balanced columns, whose later columns place their objects again.
  bool IsCalcPositionAble(_W_SPEC_DRAW_ITEM* object) override;
  void AddObjFindinfo(_W_SPEC_DRAW_ITEM* object, bool placed, int* err) override;
  /// Queues the note whose reference is on the line being built; it is placed with that line.
  void CreateFootnote(int cp, int* err) override;
  void BackupNumber(WListCounters* counters, int* err) override;
  /// An object that reaches up into the lines a column of the section on this page holds has
  /// them laid out again, from the section's first column on the page, so that they wrap
  /// around it.
  void Wraping_AlignedLine(int x, int y, int w, int h, int* err) override;

  // ---- State that tests and the viewer read -------------------------------------------------
  _W_PAGE* CurrentPage() const { return page_; }
  int LastBreak() const { return last_break_; }

 private:
  // Sections.
  _ALIGN_Hcy* NextSection(int* err);
  bool ReadingEnded() const;
  bool IsSecContinuous() const;
  /// The section is still being read and `para` is its last paragraph so far.
  bool IsParaDoneReading(const _W_BASE_PARA* para) const;
  /// The next section is not there yet while reading goes on.
  bool IsNeedWaiting() const;
  void EndSection();
  /// Balancing: a section of several columns that a continuous section follows on the page is
  /// laid out again into columns of about equal height. True when the new pass has begun.
  bool BalanceColumns(int* err);
  void BackupColumnBegin();
  /// Takes back what the section placed on the page since its first column began, and begins
  /// that column again where it began: at a paragraph, or at a line inside one.
  void RestoreColumnBegin(int* err);
  /// Whether the column can be laid out again: its beginning was kept, and re-layouts are left
  /// on the page.
  bool CanRelayoutColumn() const;
  /// Whether the rectangle comes down into the lines `column` holds.
  static bool CoversPlacedLines(const _PAGE_COLUMN* column, bool vertical, int x, int y, int w, int h);
  /// Lays out as body text the next queued endnote that ends its section (or, with
  /// `document_end`, the document); false when none is left.
  bool StartEndnote(bool document_end);
  /// Whether the section's endnotes follow its own text rather than the document's.
  bool EndnotesEndSection() const;
  /// Queues the endnote referenced at `cp`, to follow the current section or the document as
  /// the section says.
  void QueueEndnote(_W_Footnote_Item* note, int32_t cp, int* err);
  /// Gives the automatically numbered note referenced at `cp` the number its restart rule
  /// selects and its section's number format, once: a column laid out again shows the same.
  void NumberNote(int cp);

  // Footnotes: a block at the foot of the column that holds the reference; a note that does not
  // fit is cut between its lines and continues in the next column.
  struct NoteCarry {
    _W_BASE_PARA* first;
    _W_BASE_PARA* last;
    int from;
    int total;
  };
  void PlaceNotes(int* err);
  void PlaceNotePart(const NoteCarry& part, bool starts, int* err);
  void PlaceCarriedNotes(int* err);
  /// Closes the current column's footnote block: where notes sit beneath the text rather than
  /// at the column's foot, the block moves up under the text and the column takes its height.
  void DoneCurrentFtn();
  bool NotesBeneathText() const;

  // Paragraph flow: one state step per call.
  void FlowStep(int* counter, int* err);
  void StartParagraph(int* counter, int* err);
  void FinishParagraph(int* err);
  /// Turns the finished frame paragraph into a floating object of the page.
  void CreateAbsolutePara(int* err);

  // Pages and columns.
  void InitPageBegin(int kind, bool mayContinue, int* err);
  void BeginNewPage(int kind, int* err);
  void Drop(int* err);
  void InitColumn(int* err);
  void DoColumnBreak(int* err);
  int NextColumnIndex() const;
  /// Nothing is in the column yet, so that any line goes in.
  bool IsColumnEmpty() const;
  int SecFirstChar() const;
  bool GutterAtTop() const;
  WLineBuilder* AuxBuilder(int* err);
  int Twips(int v) const { return static_cast<int>(int64_t{v} * 600 / 1440); }

  // Tables.
  /// Places the next piece of the current row: all of it when it fits, else the part whose
  /// cell lines fit (cut between lines), continuing in the next column.
  void PlaceRow(int* counter, int* err);
  void PlacePiece(_W_TABLE_PARA* row, int height, int x, const int* ends, bool starts, int* err);
  /// Moves the objects anchored in rows [top, top + height) of `row` onto the page, at the
  /// column's current foot, and registers them there.
  void PlaceRowPieceObjects(_W_TABLE_PARA* row, int height, int top, int* err);
  /// Returns the row the column begins in to what it was there: the pieces of earlier columns
  /// stay, its cells go on from their ends, and its cells' objects are back in it.
  void RestoreRowStart(int* err);
  void DropColumnLines();
  /// Records for search the drawings laid out in the cells of `row`, as the row goes on the page.
  void AddRowObjectsFindinfo(const _W_TABLE_PARA* row, int* err);
  /// A row of a floating table: collected, with the rows that follow it at the same position,
  /// into one object placed on the page; it takes no room in the column.
  bool IsFloatingRow(const _W_BASE_PARA* para) const;
  void CollectFloatingRow(_W_TABLE_PARA* row, int* err);
  /// Where a table of a vertical section begins: an inline row in the flow, a floating one by
  /// its frame position values.
  WTablePlace VerticalTablePlace(const _W_TABLE_PARA* row) const;
  /// Puts the collected floating table on the page; later lines wrap around it.
  void AddWrapTable(int* err);

  /// Lays out the header (footer) the new page shows and adds its column; answers its height.
  int LayoutHeaderFooter(bool footer, int* err);
  /// The page's geometry for a flow whose y = 0 lies `origin` below the page's top.
  WPageFrame FrameAt(int origin) const;

  _VIEWER* viewer_ = nullptr;        // borrowed
  _W_DOCUMENT* document_ = nullptr;  // borrowed
  WLineBuilderMaker* maker_ = nullptr;
  Owned<WLineBuilder> builder_;
  /// Headers, footers and notes are laid out while a body paragraph may be half built (a page
  /// begins inside it), so they have a builder of their own.
  Owned<WLineBuilder> aux_builder_;

  int sec_index_ = -1;
  int sec_state_ = 0;
  _W_SEC_SHEET* sec_ = nullptr;
  _W_SEC_STYLE* sec_style_ = nullptr;
  Ref<_W_SEC_STYLE> default_style_;  // for a section without properties
  int section_pages_ = 0;            // pages the section has begun

  _W_BASE_PARA* para_ = nullptr;
  int para_state_ = kParaStateSectionStart;
  int para_y_ = 0;
  int para_top_ = 0;
  bool absolute_para_ = false;
  bool skip_first_char_ = false;
  bool skip_break_pending_ = false;
  bool page_just_started_ = false;

  _W_PAGE* page_ = nullptr;         // owned by the viewer's page array
  _PAGE_COLUMN* column_ = nullptr;  // owned by the page
  bool column_open_ = false;        // the column begins at the top of the column area
  int section_column_ = 0;          // columns of the section begun on this page
  int section_first_index_ = 1;     // index of the section's first column on this page
  int column_advance_ = 0;          // offset of the column from the body edge
  int column_count_ = 1;
  int next_page_no_ = 1;
  int page_count_ = 0;  // pages begun
  int last_break_ = kLastBreakNone;

  int page_width_ = 0, page_height_ = 0;
  int body_left_ = 0, body_top_ = 0;
  int text_top_ = 0, text_height_ = 0;  // the text area by the margins, before headers push it
  int margin_v_ = 0, margin_h_ = 0;
  // What earlier sections on the page took across their lines: where this section's columns
  // begin below the body top, or in vertical text left of the body's right edge.
  int section_top_ = 0;
  int section_height_on_page_ = 0;
  // The start of the section's first column on the page, to lay the section out again from.
  struct ListBackup {
    WListCounters* counters;
    WListCounters saved;
  };
  struct ColumnBackup {
    _W_BASE_PARA* para = nullptr;
    int para_y = 0;  // where in it the column begins
    bool skip_first_char = false;
    Array<const _W_SPEC_DRAW_ITEM*> made_objects;  // the page's frames and floating tables
    int note_blocks = 0;                           // footnote blocks the page had before
    bool valid = false;
    // A column that begins inside a row: the objects its cells still held, and where.
    struct HeldObject {
      Ref<_W_SPEC_DRAW_ITEM> object;
      int x = 0, y = 0;
    };
    Array<HeldObject> row_objects;
  } balance_start_;
  Array<NoteCarry> carries_at_start_;  // notes that waited for the column
  Array<ListBackup> list_backups_;
  const _PAGE_COLUMN* relayout_column_ = nullptr;  // to be laid out again at the next step
  int relayout_count_ = 0;                         // re-layouts on this page
  bool balancing_ = false;
  int balanced_height_ = 0;
  int balance_passes_ = 0;
  int full_column_height_ = 0;
  // Note numbers by restart: -1 until the first note after the restart.
  struct NoteCounters {
    int footnote_page = -1, footnote_section = -1, footnote_document = -1;
    int endnote_section = -1, endnote_document = -1;
  } note_counters_;
  int ftn_reserve_ = 0;                    // the current column's footnote block height
  int page_note_space_ = 0;                // notes that earlier sections placed on the page
  int page_note_blocks_ = 0;               // the note blocks of the page counted in it
  _PAGE_COLUMN_FTN* ftn_block_ = nullptr;  // owned by the page
  Array<int32_t> pending_notes_;
  Array<NoteCarry> carries_;
  Array<Ref<_W_Footnote_Item>> endnotes_;
  Array<int32_t> endnote_refs_;     // the reference CP of each queued endnote
  Array<uint8_t> endnote_doc_end_;  // whether it waits for the document's end, not its section's
  int endnote_next_[2] = {0, 0};    // the next to look at for a section's end and the document's
  bool endnote_flow_ = false;
  _W_BASE_PARA* flow_last_ = nullptr;
  Ref<_W_TABLE> wrap_table_;  // the floating table being collected
};

}  // namespace zq
