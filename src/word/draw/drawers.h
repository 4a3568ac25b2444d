// The drawing tree of Word pages. `_W_DRAW_PROGRESS` is the job; its root is a `_W_Page_Drawer`,
// which walks one page layer by layer and hands every column, note and frame to a
// `_W_Para_Drawer`. The paragraph drawer draws one paragraph's decorations or one line per call,
// along either axis: horizontal text, and vertical text against a baseline or on the line's centre.
//
// Each step runs under the document lock, and a page that layout can still change is drawn in one
// hold of it, so nodes may keep line pointers between calls. Everything that belongs to one
// drawing (the page, the shown page number, cursors, positions) lives in the nodes; the model is
// only read.
#pragma once

#include "base/containers/array.h"
#include "framework/jobs/draw_progress.h"
#include "graphics/font/arabic_shaping.h"
#include "word/draw/decorations.h"
#include "word/lines/line_items.h"
#include "word/pages/content_page.h"
#include "word/pages/pages.h"
#include "word/pages/table_lines.h"

namespace zq {

class _FontLib;
class _W_FIELD;
class _W_LINEINFO_EQ;
class _W_LInfo_Field;

/// How a paragraph drawer lays its lines out.
enum WTextKind : int {
  kTextHorizontal = 0,
  kTextVertical = 1,  // glyphs against a baseline at the line's ascent, lines right to left
  kTextCentred = 2,   // vertical, glyphs on the line's centre
};

/// The base of every Word drawing node: the viewer, the document's tables and the painter.
class _W_Drawer : public _DRAW_Hcy {
 public:
  static constexpr int kPageDrawerType = static_cast<int>(0x98236237u);
  static constexpr int kContentDrawerType = static_cast<int>(0xA8D3C2B7u);

  _VIEWER* Viewer() const { return viewer_; }
  _W_DOCUMENT* Document() const { return doc_; }
  /// The viewer as an Office viewer of the Word family, else null: other viewers draw no
  /// decorations.
  _MS_VIEWER* MSViewer() const { return ms_viewer_; }
  /// The page drawn by the nearest page drawer above this node; null when none.
  _W_PAGE* QueryPage();
  /// The band drawn by the nearest content drawer above this node; null when none.
  _W_P_Pos* QueryContent();
  /// The hit areas of what the nearest page or content drawer above this node draws.
  WHyperlinkList* QueryLinks();
  /// Gives the page a hit area over `object` drawn at (x, y) when its shape has a hyperlink and
  /// the page has none for it yet.
  void AddShapeLink(_W_SPEC_DRAW_ITEM* object, int x, int y, int* err);
  /// Whether the drawing runs in the document lock's whole hold: only then may it bring the
  /// model up to date (a shape's new size). A page or content drawer follows its job's flag; a
  /// tree without one counts as held.
  bool DocumentHeld();
  void FollowDocumentHold(const bool* held) { document_held_ = held; }

 protected:
  void InitDrawer(_VIEWER* viewer, _DC* dc, int* err);
  /// Gives the device back the background colour it had when this drawer was made, so that a
  /// shading drawn here does not colour the automatic text of what is drawn after it.
  void RestoreBackColor(_DC* dc) const;
  /// Fills the rectangle with the page colour (the plain background colour where it is shown),
  /// then draws a background that is a shape of more than a colour; answers the rectangle's
  /// outline.
  Ref<_PATH> CleanArea(_DC* dc, int left, int top, int right, int bottom, int* err);
  /// Draws the document background over the area when it is a gradient or pattern shape.
  void DrawBackground(_DC* dc, int x, int y, int w, int h, int* err);
  /// Makes `child` this node's child and answers it; null when it was not made (status set).
  _DRAW_Hcy* AdoptChild(Owned<_DRAW_Hcy> child, int* err);
  /// The child node that draws a floating object placed at (x0, y0) + its position, on page
  /// side `side`: a table's rows, a shape, a framed paragraph along `kind`. Null when the object
  /// draws nothing now (the status tells a failure).
  _DRAW_Hcy* ObjectChild(_DC* dc, _W_SPEC_DRAW_ITEM* object, int x0, int y0, int side, WTextKind kind,
                         int* err);

  _VIEWER* viewer_ = nullptr;
  _MS_VIEWER* ms_viewer_ = nullptr;
  _W_DOCUMENT* doc_ = nullptr;
  WPainter painter_;
  int back_color_ = 0xFFFFFF;            // the device's background colour when this drawer was made
  const bool* document_held_ = nullptr;  // the job's flag, on the root drawer
};

/// Draws a range of laid-out paragraphs: from (first, first offset) to (last, last offset),
/// offsets from the paragraphs' tops with their space before.
class _W_Para_Drawer final : public _W_Drawer {
 public:
  struct Range {
    _W_BASE_PARA* first = nullptr;
    int first_offset = 0;
    _W_BASE_PARA* last = nullptr;
    int last_offset = -1;  // -1: to the end of `last`
  };
  /// Where the lines go. Horizontal: `origin` the left edge, `cross` the top, `length` the line
  /// length. Vertical: `origin` the top, `cross` the right edge of the first line, `length` the
  /// column's height.
  struct Place {
    int origin = 0;
    int cross = 0;
    int length = 0;
  };

  static Owned<_W_Para_Drawer> New(void* app, _VIEWER* viewer, _DC* dc, const Range& range,
                                   const Place& place, WTextKind kind, bool columnFlag, int* err) {
    return Make<_W_Para_Drawer>(app, err, viewer, dc, range, place, kind, columnFlag);
  }
  void Construct(_VIEWER* viewer, _DC* dc, const Range& range, const Place& place, WTextKind kind,
                 bool columnFlag, int* err);

  _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override;

  /// Framed paragraphs met in the range are drawn (frames and text boxes), or skipped because the
  /// page draws them as objects (columns and notes).
  bool draw_frames = true;
  /// The character-width kind of centred vertical text, 4 or 5: the one its lines were measured
  /// with, so that every glyph stands where layout put it.
  int centred_width_kind = kCentredWidthKind;
  static constexpr int kCentredWidthKind = 5;

 private:
  enum State { kBeginPara, kStartPara, kLines, kRowPieces, kEndPara };

  _DRAW_Hcy* Finish(_DC* dc);
  void StartPara(_DC* dc, int* counter, int* err);
  void DrawParaDecorations(_DC* dc, _W_TEXT_PARA* para, int height, bool top, bool bottom, int* err);
  void DrawLine(_DC* dc, int* counter, int* err);
  /// The borders of an inline picture drawn at x, y, around its shown size.
  void DrawPictureBorders(_DC* dc, const _W_PICTURE* picture, int x, int y, int* err);
  /// The picture a list number's run shows in place of its text; false when it shows its text.
  bool DrawBulletPicture(_DC* dc, const _W_LInfo_Num* item, int along, int* err);
  void DrawItem(_DC* dc, _W_P_L_Item* item, int* err);
  /// Draws the text runs of an item; answers the width drawn. `para_end`: the item closes its
  /// paragraph, so its last character takes no justification extra after it.
  float DrawRuns(_DC* dc, _W_P_L_Item* item, _W_BASE_CHAR* run, int from, _W_BASE_CHAR* end, int end_idx,
                 float extra, bool para_end, int* err);
  /// Draws characters [from, to) of a text run at `along`, `spaced` of them followed by `extra`;
  /// answers the width drawn.
  float DrawTextRun(_DC* dc, _W_BASE_CHAR* run, int from, int to, float along, float extra, int spaced,
                    int* err);
  /// Whether `item` is the last thing of its paragraph: the last item of the paragraph's last line.
  bool EndsPara(const _W_P_L_Item* item) const { return !item->Next() && line_ && !line_->NextLine(); }
  void DrawSymbol(_DC* dc, _W_LInfo_Symbol* item, int* err);
  /// Characters [from, to) of a text run at `along`; `across` is the baseline, or the line's centre
  /// in centred vertical text.
  void DrawChars(_DC* dc, const _W_BASE_CHAR* run, int from, int to, float along, int across, int spacing,
                 int* err);
  void DrawEquation(_DC* dc, const _W_LINEINFO_EQ* item, int* err);
  /// East Asian groups: two lines in one, and horizontal text in a vertical line.
  void DrawFELayout(_DC* dc, const _W_LInfo_FELayout* item, int* err);
  /// The text items of a group's line from `along`, at `scale` per thousand of their size; turned
  /// a quarter left (running up from `along`) when `rotated`.
  void DrawGroupLine(_DC* dc, const WItemChain& items, float along, int across, int scale, bool rotated,
                     int* err);
  /// Underline and strike-through of scaled text on its own baseline, `size` being its drawn size.
  void DrawScaledLines(_DC* dc, const _W_CHAR_STYLE* style, int left, int baseline, int length, int size,
                       int scale, int* err);
  /// The table drawer for the row's table line at the current offset; null when there is none.
  /// Draws the next piece of the row `para_` that the range shows, from `row_pos_` on.
  _DRAW_Hcy* CreateTblDrawer(_DC* dc, _W_TABLE_PARA* row, int* err);
  /// The runs of an item with the width each takes, for its decorations; answers the count.
  int DecoRuns(const _W_P_L_Item* item, float drawn_width, WDecoRun* runs, int capacity) const;
  /// Moves the items packed against `item` by the difference between `drawn` and its laid-out
  /// width, for the rest of this line's drawing.
  void Replace(const _W_P_L_Item* item, float drawn);
  /// Makes the text of a page-number or page-count item for the page drawn; answers its width.
  float MakePageNumber(_DC* dc, const _W_P_L_Item* item, int* err);
  void DrawPageNumber(_DC* dc, const _W_P_L_Item* item, int along, float width, int* err);
  /// Hyperlinks: a HYPERLINK field's begin mark opens a hit area (unless the page has it), every
  /// piece drawn until its end mark adds a rectangle, and the end hands it to the page.
  void StartLink(const _W_LInfo_Field* item, int* err);
  void AddLinkRect(int along, float width);
  void EndLink(const _W_FIELD* field);
  /// The search hit: at each line start whether the line holds part of it, after each item the
  /// part of the item inside it, and at the line end the highlight over what was found.
  void CheckFindBlockLine();
  void AddFindRect(const _W_P_L_Item* item, int along, float width);
  void DrawFindBlock(_DC* dc, int* err);
  /// Where an item begins along the line: its left edge, or its right edge on a right-to-left
  /// line, where items run leftwards from `rtl_start_`.
  float ItemAlong(const _W_P_L_Item* item) const {
    return rtl_ ? static_cast<float>(rtl_start_) - (item->x + shift_)
                : static_cast<float>(place_.origin) + item->x + shift_;
  }
  int ItemStart(const _W_P_L_Item* item) const { return static_cast<int>(ItemAlong(item)); }
  /// The item's left edge when it takes `width`.
  int ItemLeft(const _W_P_L_Item* item, float width) const {
    return rtl_ ? static_cast<int>(ItemAlong(item) - width) : ItemStart(item);
  }
  /// Whether the paragraph's lines from `first` to `last` are drawn right to left: in a
  /// right-to-left document, or where they hold right-to-left letters.
  bool RightToLeft(const _W_P_Line* first, const _W_P_Line* last) const;
  /// Characters [from, to) of a UTF-16 text in the order they are drawn on a right-to-left line:
  /// shaped where Arabic, reversed, digits kept in reading order. Null when the characters are
  /// drawn as stored (no right-to-left letters among them).
  const uint16_t* VisualUnits(const _TEXT_STR* text, int from, int to, int* err);
  int NextItemBrc(const _W_P_L_Item* item) const;
  WDecoLine LineFrame() const;
  WAxis Axis() const { return kind_ == kTextHorizontal ? kAxisHorizontal : kAxisVertical; }
  int CharWidthKind() const {
    return kind_ == kTextHorizontal ? 1 : kind_ == kTextVertical ? 2 : centred_width_kind;
  }
  /// Moves the across-position on by `d` (down, or left in vertical text).
  void Advance(int d) { cross_ = kind_ == kTextHorizontal ? cross_ + d : cross_ - d; }

  Range range_;
  Place place_;
  WTextKind kind_ = kTextHorizontal;
  bool column_flag_ = false;
  State state_ = kBeginPara;
  _W_BASE_PARA* para_ = nullptr;
  int offset_ = 0;    // where this paragraph's part starts
  int para_end_ = 0;  // where it ends
  int row_pos_ = 0;   // a row's next piece to draw, from its top
  bool top_pending_ = true;
  bool ends_para_ = false;
  bool rtl_ = false;   // the paragraph's lines run right to left
  int rtl_start_ = 0;  // where a right-to-left line starts: its right end
  Owned<_ArabicShaping> shaper_;
  Array<uint16_t> visual_;
  int space_after_ = 0;
  _W_P_Line* line_ = nullptr;
  _W_P_Line* last_line_ = nullptr;
  int cross_ = 0;
  WDecorator deco_{nullptr, nullptr};
  _FontLib* font_ = nullptr;
  // How far the items of this line up to `shift_last_` move, in this drawing only, for text drawn
  // wider or narrower than laid out (page numbers, shaped right-to-left text).
  float shift_ = 0;
  const _W_P_L_Item* shift_last_ = nullptr;
  static constexpr int kMaxNumber = 32;
  uint16_t number_[kMaxNumber] = {};
  int number_length_ = 0;
  struct FindLine {
    bool on = false;      // the line holds part of the hit
    bool first = false;   // the hit starts on it
    bool last = false;    // and ends on it
    bool inside = false;  // the item walk is inside the hit
    bool found = false;   // left and right hold what the walk found
    float left = 0, right = 0;
  };
  FindLine find_;
  Ref<_W_HyperLink> link_;
  const _W_FIELD* link_field_ = nullptr;
};

/// Draws one table line of a row: cell by cell its shading and borders, its content through a
/// paragraph drawer and then its diagonals.
class _W_Tbl_Drawer final : public _W_Drawer {
 public:
  struct Frame {
    int left = 0;
    int top = 0;
    bool force_top = false;     // the row is the first thing its drawer draws
    bool force_bottom = false;  // the row is its drawer's last paragraph
    int width = 0;              // the row's width
    bool mirrored = false;      // right-to-left document: cells run from the right end
  };
  static Owned<_W_Tbl_Drawer> New(void* app, _VIEWER* viewer, _DC* dc, _W_TABLE_PARA* row,
                                  const _W_Tbl_LInfo* line, const Frame& frame, int* err) {
    return Make<_W_Tbl_Drawer>(app, err, viewer, dc, row, line, frame);
  }
  void Construct(_VIEWER* viewer, _DC* dc, _W_TABLE_PARA* row, const _W_Tbl_LInfo* line, const Frame& frame,
                 int* err);

  _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override;

 private:
  _DRAW_Hcy* Finish(_DC* dc);
  /// The slice of the cell that lies in this table line; null when the cell has none here.
  const _W_Cell_LInfo* SliceOf(const _W_CellLInfo_Item* item) const;
  _DRAW_Hcy* DrawCell(_DC* dc, const _W_CellLInfo_Item* item, int* err);
  void DrawDiagonals(_DC* dc, const _W_CellLInfo_Item* item, int* err);
  int CellHeight(const _W_CellLInfo_Item* item) const;
  /// The cell's left edge on the page.
  int CellLeft(const _W_CellLInfo_Item* item) const;

  _W_TABLE_PARA* row_ = nullptr;
  const _W_Tbl_LInfo* line_ = nullptr;
  Frame frame_;
  int cell_ = 0;
  bool after_cell_ = false;
};

/// Draws pages from `first` to `last` (1-based), layer by layer: page fill and border; header and
/// footer objects behind their text, the text, objects in front of it; then the body's objects
/// behind the text, its columns with their footnotes, and its objects in front.
class _W_Page_Drawer final : public _W_Drawer {
 public:
  static Owned<_W_Page_Drawer> New(void* app, _VIEWER* viewer, _DC* dc, int first, int last, int* err) {
    return Make<_W_Page_Drawer>(app, err, viewer, dc, first, last);
  }
  void Construct(_VIEWER* viewer, _DC* dc, int first, int last, int* err);

  int ClassType() override { return kPageDrawerType; }
  _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override;
  _W_PAGE* Page() const { return page_; }

 private:
  enum Phase {
    kBeginPage,
    kHeaderObjectsBehind,
    kHeaderColumns,
    kHeaderObjectsFront,
    kObjectsBehind,
    kBodyColumns,
    kFootnotes,
    kObjectsFront,
    kEndPage,
    kFailed,
  };

  _DRAW_Hcy* Child(Owned<_W_Para_Drawer> child, int* err);
  bool BeginPage(_DC* dc, int* err);
  void DrawPageLayout(_DC* dc, int* err);
  _DRAW_Hcy* NextHeaderColumn(_DC* dc, int* err);
  _DRAW_Hcy* NextObject(_DC* dc, const _W_SPEC_DRAW_ARRAY* objects, bool behind, int* err);
  _DRAW_Hcy* NextBodyColumn(_DC* dc, int* err);
  _DRAW_Hcy* NextFootnote(_DC* dc, int* err);
  void DrawFootnoteSeparator(_DC* dc, const _PAGE_COLUMN_FTN* block, int* err);
  /// A column's rectangle meets the clip, widened by a margin for overhanging glyphs.
  bool ColumnVisible(_DC* dc, const _PAGE_COLUMN* column) const;
  WTextKind BodyKind() const;

  int first_ = 1;
  int last_ = 1;
  Phase phase_ = kBeginPage;
  _W_PAGE* page_ = nullptr;
  int clip_id_ = -1;
  int column_cursor_ = 0;
  int object_cursor_ = 0;
  _PAGE_COLUMN_FTN* notes_ = nullptr;
  int note_cursor_ = 0;
  int note_offset_ = 0;
};

/// The continuous page that `viewer` shows, or null in print view.
_W_Page* ShownContinuousPage(_VIEWER* viewer);

/// Draws the continuous view: from document y `top`, `height` units of the bands of the viewer's
/// continuous page, each band its objects behind the text, its paragraphs, then its objects in
/// front. The page and its bands are looked up by the first step, under the document lock, so
/// that nothing laid out or replaced since the job started is drawn.
class _W_Content_Drawer final : public _W_Drawer {
 public:
  /// Starts at the top edge of the band that holds `top` (the height grows by the difference).
  static Owned<_W_Content_Drawer> New(void* app, _VIEWER* viewer, _DC* dc, int top, int height, int* err) {
    return Make<_W_Content_Drawer>(app, err, viewer, dc, top, height);
  }
  void Construct(_VIEWER* viewer, _DC* dc, int top, int height, int* err);

  int ClassType() override { return kContentDrawerType; }
  _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override;
  _W_P_Pos* Content() const { return content_; }
  int Top() const { return top_; }

 private:
  enum Phase { kBegin, kObjectsBehind, kText, kObjectsFront, kNextContent, kFailed };

  /// Finds the page and the band holding `top_`, and starts from that band's top edge.
  void FindFirstBand();
  _DRAW_Hcy* NextObject(_DC* dc, const _W_SPEC_DRAW_ARRAY* objects, int* err);
  _DRAW_Hcy* End();

  Phase phase_ = kBegin;
  int object_cursor_ = 0;
  int top_ = 0;
  int remaining_ = 0;
  _W_Page* page_ = nullptr;
  int content_index_ = 0;
  _W_P_Pos* content_ = nullptr;
};

/// The job that draws one Word page; both Word viewers create it.
class _W_DRAW_PROGRESS final : public _DRAW_PROGRESS {
 public:
  static Ref<_W_DRAW_PROGRESS> New(void* app, _DC* dc, _VIEWER* viewer, int* err) {
    return Make<_W_DRAW_PROGRESS>(app, err, dc, viewer);
  }
  void Construct(_DC* dc, _VIEWER* viewer, int* err) { _DRAW_PROGRESS::Construct(viewer, dc, err); }
  /// Starts the device and makes the root: the page drawer for the job's page, or, while the
  /// viewer shows its continuous page, a content drawer over the stretch of it that the device
  /// shows. The view is asked at every start, so a job follows the viewer's switch.
  void DoStart(int* err) override;
  /// Waits for a layout or reading step to end, then draws the whole page in one hold of the
  /// document lock, so that no line the nodes point at goes away between calls.
  void DoProgress(int* err) override;

 private:
  Owned<_DRAW_Hcy> NewRoot(_VIEWER* viewer, _DC* dc, bool continuous, int* err);
};

}  // namespace zq
