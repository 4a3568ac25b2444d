// `_W_LInfo_Align`: turns text paragraphs into laid-out lines, and is the base of every Word
// aligner (section, cell, header and footer, note, text box). The base decides what goes on a
// line: it walks the paragraph's runs, groups characters into items, ends lines, places items
// (indents, tabs, alignment, justification, wrapping around floating objects) and gives each
// line its height and ascent. Subclasses decide where lines go through the frame operations.
//
// Everything is in document units of 1/600 inch: horizontal positions and widths are floats,
// heights and vertical positions integers.
#pragma once

#include <cstdint>

#include <optional>
#include "framework/jobs/align_progress.h"

#include "framework/wrap/wrap_rects.h"
#include "word/fields/field_stack.h"
#include "word/lines/line_items.h"
#include "word/lines/text_measure.h"
#include "word/model/document.h"

namespace zq {

/// The page and column a builder fills, for positioning floating objects; document units, in
/// the coordinates of the flow's lines (the page's for the body; a header measures from its own
/// top, so that its page lies above it).
struct WPageFrame {
  int32_t page_x = 0, page_y = 0;
  int32_t margin_left = 0, margin_top = 0;
  int32_t column_left = 0;
  int32_t page_width = 0, page_height = 0;
  int32_t margin_width = 0, margin_height = 0;
};

/// The wrap mode (`WrapFlag`) of objects that leave text only above and below them, or in
/// vertical text only before and after them: lines that meet one move past it whole.
constexpr int kWrapTopBottom = 1;

/// Horizontal place of a frame or floating table of `width` from Word's frame position value
/// (-4 centre, -8 right, -12 inside, -16 outside, else an offset; other negative values count as
/// 0) within reference `ref` (0 text area, 1 page, 2 column of `column_width`). `alt` receives
/// the other page side's place for inside and outside, else -1.
int WFrameX(const WPageFrame& frame, int column_width, int value, int ref, int width, int* alt);
/// Vertical place from the frame value (-4 top, -8 centre, -12 bottom, -16 inside, -20 outside,
/// else an offset) within reference 0 text area, 1 page or 2 the paragraph, whose top is at
/// `para_y`; a code counts as 0 against the paragraph.
int WFrameY(const WPageFrame& frame, int para_y, int value, int ref, int height, int* alt);

/// The builder is also the context its fields ask for page numbers and measures; the aligners
/// that know the page override those.
class _W_LInfo_Align : public _ALIGN_Hcy, public WFieldContext {
 public:
  /// Node type of the line builder that speaks for the section flow, which notes are asked of
  /// (the ASCII letters "secl"). Only line builders answer it: the section aligner's own code
  /// differs, since that node is no line builder.
  static constexpr int kSectionAlignerType = 0x7365636C;
  /// Closing attempts at a paragraph's end while items keep being carried to a further line.
  static constexpr int kMaxEndCloses = 4;

  void destruct() override;
  /// Records the document and the measuring host (both borrowed; they outlive the builder).
  void ConstructLineInfoAlign(_W_DOCUMENT* document, WTextMeasure* measure, int* err);

  // --- driving a paragraph ---

  /// Starts `para`: its first run and offset (`skip` characters on, so that a page break that
  /// a section opens with makes no line), its lines cleared of any open state, the first line
  /// opened, heights 0 and the paragraph's top at `curY`.
  void BeginPara(_W_TEXT_PARA* para, int* err, int skip = 0);
  /// Lays out the rest of the current paragraph. ERR_CONTINUE when text is not read or measured
  /// yet: every position is kept and the next call resumes at the same character. `steps` grows
  /// by one per line closed and per inline object.
  void DoLineinfoAlign(int* steps, int* err);
  /// Whether the current paragraph is finished (node state 3).
  bool IsParaDone() const { return para_done_; }
  /// Grows the last line so that the lines, with the space before and after, fill the height the
  /// paragraph was given.
  void chkParagraphHeight(_W_BASE_PARA* para);

  /// Where the walk stands in its paragraph and what it carries from line to line: a line start
  /// keeps it whole.
  struct WalkState {
    int para_y = 0;  // the lines above, with the space before
    int para_top = 0;
    // A numbered paragraph's indents, units: its list level's, unless the paragraph states its own.
    int list_indent = -1, list_first_line = -1;
    // The stop the last tab reached, with its leader and kind.
    int tab_stop = 0, tab_leader = 0, tab_kind = 0;
  };

  /// The start of the open line of a paragraph, as the walk can come back to it: where a column
  /// that begins inside the paragraph is laid out again from. It keeps the open fields and
  /// counters of the paragraph's start, from which the walk finds again those of the line.
  struct LineStart {
    _W_TEXT_PARA* para = nullptr;
    _W_BASE_CHAR* run = nullptr;  // the character the line's first item came from
    int idx = 0;
    /// Marks at (run, idx) whose items the line above holds (a value that went on alone).
    int marks_above = 0;
    /// The line opens with the paragraph's list number, pushed off the line above with all the
    /// text after it: the walk goes on from the paragraph's start behind the same number.
    bool number = false;
    _W_BASE_CHAR* begin_run = nullptr;  // where the walk began the paragraph
    int begin_idx = 0;
    WalkState walk;
    std::optional<_W_FIELD_STACK> fields;  // as the paragraph began
  };
  /// Takes the start of the open line of `para`. False when the walk could not come back there:
  /// it is the paragraph's first line, items wait to be carried, the line opens with a generated
  /// item whose origin is unknown (its record could not be kept), or the copy cannot be made.
  bool MarkLineStart(const _W_TEXT_PARA* para, LineStart* mark);
  /// Lays the paragraph of `mark` out again from there: its lines from that line on are dropped,
  /// the fields and counters become those at the line's start, and a new line opens at the
  /// column the frame now gives.
  void ResumeAtLine(const LineStart& mark, int* err);
  /// The paragraph begun last, and the fields and counters it began with.
  const _W_TEXT_PARA* StartedPara() const { return start_para_; }
  const _W_FIELD_STACK& FieldsAtParaStart() const { return *fields_at_start_; }

  // --- frame operations (the subclasses of the page flows override them) ---

  /// A floating object has its place; the aligner puts it on its page.
  virtual void AddAbsoluteObjectToPage(_W_SPEC_DRAW_ITEM* /*object*/, int* err) { *err = ERR_OK; }
  /// Called after each line height is added.
  virtual void UserLineHeight(int /*height*/, int* err) { *err = ERR_OK; }
  virtual int XPos() const { return static_cast<int>(pen_x_); }
  virtual int YPos() const { return cur_y_; }
  virtual int CurColumnX() const { return 0; }
  virtual int CurColumnY() const { return 0; }
  virtual int CurColumnWidth() const { return column_width_; }
  virtual int CurColumnHeight() const { return column_height_; }
  /// 1 after the aligner moved on to the next column or page because a line of `height` no
  /// longer fits where it was; 0 when it fits.
  virtual int Check_ColumnYPos(int /*height*/, int* err) {
    *err = ERR_OK;
    return 0;
  }
  /// A column (class 4) or page (class 5) break character was met.
  virtual void DoBreakChar(int /*cls*/, int* err) { *err = ERR_OK; }
  /// Whether lines advance `curY` and wrap around floating objects.
  virtual bool IsCheckWrapping() const { return false; }
  virtual bool IsHeader() const { return false; }
  /// Reports an object's place for finding and drawing; `flag` is its `PosAbsolute`.
  virtual void AddObjFindinfo(_W_SPEC_DRAW_ITEM* object, int flag, int* err);
  /// A new wrap rectangle lies over lines already placed; the aligner may lay them out again.
  virtual void Wraping_AlignedLine(int /*x*/, int /*y*/, int /*w*/, int /*h*/, int* err) { *err = ERR_OK; }
  virtual void UpdatePageWidth(int /*x*/) {}
  virtual bool IsAbsolutePara() const { return false; }
  /// Gives a floating shape its page position from its anchor and the current frame, then lets
  /// the aligner keep it on its page; other objects keep the position they have (their aligners
  /// place frames and floating tables by `FrameX` and `FrameY`).
  virtual void CalcObjectPosition(_W_SPEC_DRAW_ITEM* object);
  /// A shape's position from its anchor, in horizontal or vertical text.
  void CalcObjPosition_v(_W_SPEC_DRAW_ITEM* object);
  /// Horizontal position of a frame or floating table from Word's frame position value (-4
  /// centre, -8 right, -12 inside, -16 outside, else an offset) within reference `ref` (0 text
  /// area, 1 page, 2 column). `alt` receives the other page side's position for inside and outside.
  int FrameX(int value, int ref, int width, int* alt) const;
  /// Vertical position from the frame value within reference 0 text area, 1 page or 2
  /// paragraph (`WFrameY`). The paragraph reference adds the position in the column once.
  int FrameY(int value, int ref, int height, int* alt) const;
  /// An object placed by the aligner itself, at its final place: later lines wrap around it,
  /// and those it placed before stay as they are.
  void AddWrapObject(_W_SPEC_DRAW_ITEM* object, int* err) { PlaceWrapRect(object, false, err); }
  /// Keeps a placed shape on its page.
  virtual void chkDrawingLayout(_W_SPEC_DRAW_ITEM* /*object*/) {}
  virtual void SetBeginFlag() { para_done_ = false; }
  virtual bool IsCalcPositionAble(_W_SPEC_DRAW_ITEM* /*object*/) const { return true; }
  /// Saves a list's counters before a paragraph advances them, so that a page laid out again
  /// numbers the same.
  virtual void BackupNumber(_W_LIST_LFO* /*lfo*/, int /*level*/, int* err) { *err = ERR_OK; }
  /// Whether the current paragraph is read to its end: something follows it, it ends with its
  /// mark, or the reader has finished.
  virtual bool IsCurParaReaded() const;
  /// Lays out the note whose reference sits at `cp` (the section aligner does).
  virtual void CreateFootnote(int /*cp*/, int* /*steps*/, int* err) { *err = ERR_OK; }
  /// A bookmark was laid out on the current line.
  virtual void AddBookmark(_W_BMK_CHAR* /*bookmark*/, int* err) { *err = ERR_OK; }

  // --- state the aligners set and read ---

  void SetFrame(const WPageFrame& frame) { frame_ = frame; }
  const WPageFrame& Frame() const { return frame_; }
  void SetColumn(int width, int height) {
    column_width_ = width;
    column_height_ = height;
  }
  void SetCurY(int y) { cur_y_ = y; }
  int CurY() const { return cur_y_; }
  void SetVertical(bool on) { vertical_ = on; }
  bool IsVertical() const { return vertical_; }
  void SetAfterTable(bool on) { after_table_ = on; }
  int ParaY() const { return walk_.para_y; }
  void SetParaY(int y) { walk_.para_y = y; }
  int ParaTop() const { return walk_.para_top; }
  int ParaHeight() const { return para_height_; }
  float PenX() const { return pen_x_; }
  _W_TEXT_PARA* CurPara() const { return cur_para_; }
  _W_P_Line* CurLine() const { return cur_line_; }
  /// What the last closing fit test did.
  enum LastBreak : int { kMovedNone = 255, kMovedColumn = 2, kMovedPage = 1 };
  int LastBreakKind() const { return last_break_; }
  void SetLastBreak(int kind) { last_break_ = kind; }
  _Wrap_Rect_Array* WrapRects() const { return wrap_rects_.get(); }
  void ResetWrapRects() { wrap_rects_->Clear(); }
  _W_DOCUMENT* Document() const { return document_; }
  /// The fields open at the walk's position; they run on across paragraphs, so a story's
  /// aligner resets them when it starts.
  _W_FIELD_STACK& Fields() { return *fields_; }

  // Field context: the page number the reader reports, widths from the runs.
  int PageNumber() const override;
  Metrics Measure(_W_BASE_CHAR* run, int from, int to) const override;
  WTextMeasure* Measure() const { return measure_; }
  /// The line builder that speaks for the section flow among this node's ancestors (or this
  /// node), else none.
  _W_LInfo_Align* QuerySecAligner();

  // --- pieces the aligners and the field code use ---

  /// Appends an item to the open line; answers it.
  _W_P_L_Item* AddLineItem(Owned<_W_P_L_Item> item);
  /// Whether a character of `width` at `penX` still fits on the line.
  bool IsLineBreak(float width) const;
  /// The line's height with the space before (first line) and, with `with_after`, after.
  int LineHeight(_W_TEXT_PARA* para, bool with_after) const;
  /// Maxima of height and ascent over the line's items, with line spacing.
  void CalcLineBaseLine(_W_TEXT_PARA* para, _W_P_Line* line);
  /// A measured text run of `number` in `format` plus `suffix` (0 none), in `props`.
  Ref<_W_TEXT_CHAR> MakeNumChar(_W_CHAR_STYLE* props, int format, int number, int suffix, int* err);
  /// Width of one character in the style's font.
  float CharWidth(_W_CHAR_STYLE* props, int ch, int* err);
  /// Gives a run its widths (text runs) and its ascent and height, through the measuring host.
  void MeasureRun(_W_BASE_CHAR* run, int* err);

 protected:
  /// A run that layout shows: not deleted revision text, not hidden unless it references an
  /// object.
  static bool IsShowChar(const _W_BASE_CHAR* run);

 private:
  struct TabStopEntry {
    int32_t pos;
    uint8_t type;
  };

  void NewLineInfo(_W_TEXT_PARA* para, int* err);
  int CharEndIndex(const _W_BASE_CHAR* run) const;
  void CurrentCharWidth(_W_TEXT_PARA* para, int* steps, int* err);
  void TextCharWidth(_W_TEXT_PARA* para, int* steps, int* err);
  void SpecCharWidth(_W_TEXT_PARA* para, int* steps, int* err);
  void TabWidth(_W_TEXT_PARA* para, int* err);
  void Bookmark(int* err);
  void NewLineItem(int* err);
  int Check_LineEnd(_W_TEXT_PARA* para, bool last_line, int* err);
  void CalcParaAlignment(_W_TEXT_PARA* para, bool last_line);
  void AlignSegment(_W_P_L_Item* first, _W_P_L_Item* last, bool last_segment, bool last_line, int jc);
  void Check_LineHeight(_W_TEXT_PARA* para, bool last_line, int* err);
  void AddLineHeight(int height, int* err);
  /// Nothing but marks of no width (bookmarks, field marks) is on the line yet.
  bool IsLineFirstChar() const;
  /// Something that takes room stands before `item` on the open line.
  bool TakesRoomBefore(const _W_P_L_Item* item) const;
  void RaiseLine(int ascent, int raw_height, int height);

  // Fields: every special character, and every character inside a field, goes through the
  // field stack; true when it took the character (a mark, or hidden text).
  bool FeedField(_W_TEXT_PARA* para, int* steps, int* err);
  void PlaceFieldValue(Owned<_W_FIELD_VALUE> value, int* err);
  /// The item of a value shown as text (text, page number or count, button label); null for
  /// other kinds or an empty value. `fixed`: a page number or count keeps the text made now.
  /// `metrics` receives the run whose measures the item takes.
  Owned<_W_P_L_Item> MakeTextValueItem(_W_FIELD_VALUE* value, bool fixed, _W_BASE_CHAR** metrics, int* err);
  /// The item of a field's begin or end mark, at the pen.
  void AddFieldMark(const WFieldStep& step, int* err);
  void PlaceValueItem(Owned<_W_P_L_Item> item, const _W_BASE_CHAR* metrics, int* err);
  bool InField() const { return fields_->Depth() > 0; }
  /// Feeds the fields, as the walk did, every character from the paragraph's beginning up to
  /// (run, idx) of `mark`; answers the layout code of the group the last one was in (0 none).
  int ReplayTo(const LineStart& mark, int* err);

  // Tabs.
  void BuildTabs(_W_TEXT_PARA* para, int* err);
  int SeekTab(int x);
  int SpaceAllowance(const _W_CHAR_STYLE* props) const;
  void ReCalcTabPos(bool set_pen, bool from_last);
  static bool IsWordBlockItem(const _W_P_L_Item* item);
  _W_P_L_Item* SeekWordBlockEnd(int kind, _W_P_L_Item* first) const;
  float WordBlockWidth(_W_P_L_Item* first, _W_P_L_Item* last, bool decimal) const;

  // Wrapping.
  int Check_WrappingObject(int* err);
  int Check_WrappingColumn(int* err);
  int WrapCheckItem(int edge, float left, float right, int depth, int* err);
  void MoveItem(_W_P_L_Item* item, float x, int edge, int* err);
  void SplitItem(_W_P_L_Item* item, float x, int edge, float next_x, int* err);

  // Floating objects.
  void AddDrawItem(_W_BASE_CHAR* run, _W_SPEC_DRAW_ITEM* object, int* steps, int* err);
  void AddAbsoluteObject(_W_SPEC_DRAW_ITEM* object, int* err);
  /// Lets lines wrap around `object`; with `relayout`, a new or moved rectangle is reported to
  /// the aligner (`Wraping_AlignedLine`), which may lay out again what lies under it.
  void PlaceWrapRect(_W_SPEC_DRAW_ITEM* object, bool relayout, int* err);
  /// Snaps a wrap rectangle to column edges it nearly touches.
  void calcWrapRect(int* x, int* y, int* w, int* h) const;
  void temporarilyToPage(int* err);

  // East Asian layout groups.
  bool HasFELayout() const { return HasFELayoutAt(cur_run_, cur_idx_); }
  /// Whether character `idx` of `run` is laid out in an East Asian layout group.
  static bool HasFELayoutAt(const _W_BASE_CHAR* run, int idx);
  void Align_FELayout(_W_TEXT_PARA* para, int* steps, int* err);
  /// Fills `group` from the builder's position; answers whether any character was taken.
  bool FillFELayout(_W_FELayout_Item* group, WItemChain* chain, int code, int* steps, int* ended, int* err);
  int CharFELayout(_W_FELayout_Item* group, WItemChain* chain, int* steps, int* err);
  /// The value a field made inside a group, on the group's line being filled.
  void AddGroupValue(_W_FELayout_Item* group, WItemChain* chain, int* err);
  /// Whether (run) belongs to the stretch of layout code `code`.
  static bool InStretch(const _W_BASE_CHAR* run, int code);

  // Numbers and symbols.
  int CreateBulletNumber(_W_TEXT_PARA* para, int* err);
  /// Puts the paragraph's list number made before at the head of the open line, as a line that
  /// it was pushed on to holds it.
  void ReopenWithNumber(_W_TEXT_PARA* para, int* err);
  /// Where the text goes after a tab-followed number ending at `end`, past the list tab.
  int NumberTabStop(int end, int64_t first);
  /// Records how far on from the list number just made the first line's text begins.
  void KeepNumberLead(_W_TEXT_PARA* para);
  void NewFootnoteAutoNumber(int* err);
  void NewSymbolChar(int* err);

  _W_DOCUMENT* document_ = nullptr;  // borrowed
  WTextMeasure* measure_ = nullptr;  // borrowed
  bool vertical_ = false;
  bool after_table_ = false;
  bool para_done_ = false;
  _W_TEXT_PARA* cur_para_ = nullptr;
  WalkState walk_;
  _W_P_Line* cur_line_ = nullptr;  // owned by the paragraph once linked
  _W_P_L_Item* cur_item_ = nullptr;
  _W_BASE_CHAR* cur_run_ = nullptr;
  int cur_idx_ = -1;
  int cur_class_ = kClassNone;
  int end_class_ = kClassNone;  // class of the character that closed the line
  WPageFrame frame_;
  int para_height_ = 0;
  float pen_x_ = 0;
  float right_limit_ = 0;
  int cur_y_ = 0;
  int column_width_ = 0, column_height_ = 0;
  Owned<_Wrap_Rect_Array> wrap_rects_;
  Owned<_Wrap_LRect_Array> band_;
  WItemChain carried_items_;
  float align_limit_ = 0;
  std::optional<_W_FIELD_STACK> fields_;
  // The fields open where the last paragraph began, so that laying it out again starts alike.
  std::optional<_W_FIELD_STACK> fields_at_start_;
  const _W_TEXT_PARA* start_para_ = nullptr;
  _W_BASE_CHAR* begin_run_ = nullptr;  // where the walk began it
  int begin_idx_ = 0;
  // Where the open line's first item came from, so that the walk can make it again.
  struct LineOrigin {
    _W_BASE_CHAR* run = nullptr;
    int idx = 0;
    int marks_above = 0;
    bool known = false;
    bool number = false;  // the paragraph's list number, made where the paragraph begins
  };
  LineOrigin line_origin_;
  LineOrigin value_origin_;  // of the generated item being placed
  // The generated items of the open line and those pushed off the line above, each with the
  // character that made it: a line that one of them opens is laid out again from there.
  struct ValueOrigin {
    const _W_P_L_Item* item;
    LineOrigin origin;
  };
  Array<ValueOrigin> value_origins_;
  /// Where the generated `item` came from; unknown when it was not recorded.
  LineOrigin OriginOf(const _W_P_L_Item* item) const;
  /// The line is final: only the origins of the items that go on to the next line are kept.
  void KeepCarriedOrigins();
  // A mark whose item the line above holds, met again as a line is laid out again.
  const _W_BASE_CHAR* mark_above_run_ = nullptr;
  int mark_above_idx_ = -1;
  // Tab table of the current paragraph.
  Array<TabStopEntry> tabs_;
  int default_tab_ = 1;
  bool break_char_line_ = false;
  int last_break_ = kMovedNone;
  Ref<_W_SPEC_DRAW_ARRAY> float_objects_;
  int note_cp_asked_ = -1;
  // While a group is filled: X inside it, its limit (-1 none), its text size in thousandths.
  int prev_layout_value_ = 0;
  int layout_pen_x_ = 0;
  int layout_limit_ = -1;
  int layout_scale_ = 1000;
  _W_P_L_Item* layout_item_ = nullptr;
  int layout_class_ = kClassNone;
};

}  // namespace zq
