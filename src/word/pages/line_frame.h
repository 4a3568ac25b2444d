// The meeting point of the line builder and the flows that place its lines. A flow (section,
// table cell, header, note, text box) is the frame: it answers where the current column is and
// whether a line still fits, and records every placed line. The builder decides what goes on a
// line and adds the line records to the paragraph.
#pragma once

#include "base/objects/object.h"
#include "word/model/lists.h"
#include "word/model/paragraphs.h"
#include "word/model/positioned.h"

namespace zq {

struct WPageFrame;

/// Character codes that end a line and move the flow on.
enum WBreakKind : int { kBreakColumn = 4, kBreakPage = 5 };

/// What page-number fields show while a flow is laid out: the section layout answers for the
/// page it is filling.
class WPageNumbers {
 public:
  /// The shown number of the page being laid out (restarts applied).
  virtual int ShownPageNumber() = 0;
  /// The page-number format of the section being laid out.
  virtual int SectionPageFormat() = 0;
  /// The pages made so far.
  virtual int PagesSoFar() = 0;

 protected:
  ~WPageNumbers() = default;
};

class WLineFrame {
 public:
  /// The column rectangle that lines are laid out in (document units). A height of 0 means
  /// unbounded (table cells, headers). `CurColumnY` is where the next line goes in horizontal
  /// text, the column's top in vertical text.
  virtual int CurColumnX() = 0;
  virtual int CurColumnY() = 0;
  virtual int CurColumnWidth() = 0;
  virtual int CurColumnHeight() = 0;
  /// Whether lines run down the column and follow each other from its right edge to the left:
  /// the line length is then the column's height, and lines fill its width.
  virtual bool IsVerticalText() { return false; }
  /// Where the next line goes across the column: the column's y plus what it holds in
  /// horizontal text; in vertical text what it holds, from the column's right edge.
  virtual int LineAdvance() { return CurColumnY(); }
  /// The page and text area around the column, in the coordinates of the flow's lines, for
  /// objects placed against them; false when the flow has no page (the frame stays as it was).
  virtual bool PageFrame(WPageFrame* /*frame*/) { return false; }
  /// Whether a line of height `h` needs a new column: when it does not fit below what the
  /// column holds, the flow begins the next column (or page) and answers true, and the line goes
  /// at its top. A first line always fits.
  virtual bool Check_ColumnYPos(int h, int* err) = 0;
  /// A line of height `h` was added to the current paragraph.
  virtual void UserLineHeight(int h, int* err) = 0;
  /// A column (kBreakColumn) or page (kBreakPage) break character closed the line.
  virtual void DoBreakChar(int kind, int* err) = 0;
  /// The paragraph is a positioned frame: its lines are not placed in the column.
  virtual bool IsAbsolutePara() { return false; }
  /// Whether lines go round the floating objects of the page. Only the body's flow answers true:
  /// a cell, header, note or text box has its own coordinates, which the page's rectangles are
  /// not in.
  virtual bool IsCheckWrapping() { return false; }
  /// Whether the flow is a header or footer, whose page numbers take the section's format.
  virtual bool IsHeader() { return false; }
  /// A floating object met in the line, positioned on the page.
  virtual void AddAbsoluteObjectToPage(_W_SPEC_DRAW_ITEM*, int* err) { *err = ERR_OK; }
  /// Whether a floating object met in the line is given its place now: a flow that lays a column
  /// out again leaves one already on a page where it was placed.
  virtual bool IsCalcPositionAble(_W_SPEC_DRAW_ITEM* /*object*/) { return true; }
  /// A floating shape placed by its anchor: a flow on a page moves one that must stay on it
  /// (`IsPageIn`) inside the page.
  virtual void chkDrawingLayout(_W_SPEC_DRAW_ITEM* /*object*/) {}
  /// A drawing was laid out in the flow: a flow on a page records it for search, with whether
  /// its place on the page is known (`placed`: a floating one) or follows from its line.
  virtual void AddObjFindinfo(_W_SPEC_DRAW_ITEM* /*object*/, bool /*placed*/, int* err) { *err = ERR_OK; }
  /// The note whose reference character is at `cp` is to be laid out with this page.
  virtual void CreateFootnote(int /*cp*/, int* err) { *err = ERR_OK; }
  /// The builder is about to advance `counters` (a list's numbers): a flow that may lay its
  /// column out again keeps a copy, so that the numbers come out the same.
  virtual void BackupNumber(WListCounters* /*counters*/, int* err) { *err = ERR_OK; }
  /// A floating object now blocks the rectangle x, y, w, h of the flow: where it reaches up
  /// into lines already placed, the flow may lay its column out again so that they wrap too.
  virtual void Wraping_AlignedLine(int /*x*/, int /*y*/, int /*w*/, int /*h*/, int* err) { *err = ERR_OK; }

 protected:
  ~WLineFrame() = default;
};

/// Lays out the lines of one text paragraph against a frame, a bounded piece per call. The
/// builder measures what it needs itself and waits (status 2) only while the reader has not yet
/// delivered text it needs; it never shortens text.
class WLineBuilder : public _BASE_CLASS {
 public:
  /// Starts `para` at character `first` of its slice, dropping lines it had.
  virtual void Begin(_W_TEXT_PARA* para, int first, int* err) = 0;
  /// Whether `Begin` leaves out the first characters it is told to; a builder that does not
  /// reports a section's opening page break, which the flow then drops.
  virtual bool SkipsFirstChars() const { return false; }
  /// Builds further lines, adding one to `*steps` per line. True when the paragraph is done;
  /// status 2 when the builder waits for the reader (call again later).
  virtual bool Build(WLineFrame* frame, int* steps, int* err) = 0;
  /// The next paragraph begins a story of its own (a header, a note): fields left open by the
  /// story laid out before do not reach into it.
  virtual void BeginStory() {}
  /// Where page-number fields take their values from; none keeps page 1 of 1.
  virtual void SetPageNumbers(WPageNumbers* /*pages*/) {}
  /// A floating object the flow placed itself (a floating table) in `frame`'s column: later
  /// lines wrap around it.
  virtual void AddWrapObject(_W_SPEC_DRAW_ITEM* /*object*/, WLineFrame* /*frame*/, int* err) {
    *err = ERR_OK;
  }
  /// A new page begins: the objects of the last one no longer push lines aside.
  virtual void ResetWrapObjects() {}
  /// Keeps what runs on from paragraph to paragraph (the open fields and their counters), so
  /// that layout may start again at `at`, where a column begins; `ReturnToMark` puts it back.
  /// With `inside`, the point is the start of the open line of `at`, which is being built (a
  /// column begins inside it): the next `Build` after `ReturnToMark` goes on from there.
  /// False when the builder cannot come back to that point.
  virtual bool MarkRestart(const _W_BASE_PARA* /*at*/, bool inside, int* err) {
    *err = ERR_OK;
    return !inside;
  }
  virtual void ReturnToMark(int* err) { *err = ERR_OK; }
  /// The paragraphs begun next follow a table row in their cell: an empty last one of the cell
  /// takes a line of its own small height (the mark that must follow a table).
  virtual void SetAfterTable(bool /*on*/) {}
};

/// Makes line builders; the viewer answers with the family's builder.
class WLineBuilderMaker {
 public:
  virtual Owned<WLineBuilder> NewLineBuilder(int* err) = 0;
  /// The section about to be laid out has this document grid (document units; types 1-3 snap
  /// the lines of paragraphs that use it); its builders measure against it.
  virtual void SetGridRule(int /*charSpace*/, int /*linePitch*/, int /*type*/) {}

 protected:
  ~WLineBuilderMaker() = default;
};

}  // namespace zq
