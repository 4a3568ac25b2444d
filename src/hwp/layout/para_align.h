// Paragraph layout: breaks a paragraph into lines of items for a given width, measuring its
// text, placing tabs, inline objects and the blocks of objects that stand on lines of their own
// (tables and drawing objects that text does not flow beside), then aligning each line and
// giving it its height and baseline. Tables are laid out on the way (`HwpLayoutTable`).
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/numbers/saturate.h"
#include "framework/wrap/wrap_rects.h"
#include "hwp/layout/lines.h"
#include "hwp/layout/measure.h"
#include "hwp/model/controls.h"

namespace zq {

class _HWP_TABLE;

/// What the section being laid out takes from the paragraphs it holds.
class HwpSectionSink {
 public:
  /// A header or footer control met in the text.
  virtual void AssignHeaderFooter(_HWP_SPCH_LISTED* control) = 0;
  /// A page-number position control met in the text.
  virtual void AssignPageNumberPos(_HWP_SPCH_NUMBER* control) = 0;
  /// The mark `note` will show when `ahead` notes of its kind come before it in its paragraph,
  /// into `out` (`HwpHead::kMaxText` units); its length, and whether it is raised.
  virtual int NoteMarkText(const _HWP_SPCH_FOOTNOTE* note, int ahead, uint16_t* out, bool* raised) const = 0;

 protected:
  ~HwpSectionSink() = default;
};

/// What every paragraph of one layout shares.
struct HwpLayoutContext {
  HwpMeasure* measure = nullptr;
  const _HWP_DocInfo* info = nullptr;
  HwpSectionSink* sink = nullptr;  // null inside cells and notes
  int32_t default_tab = 667;       // document units
  /// Headers and footers: a tab past the last stop goes to one right-aligned stop at the right
  /// edge, so that what follows it ends there.
  bool tabs_to_edge = false;
  /// The text of a shape's text box, where nothing flows around objects.
  bool in_box = false;
  /// The character-width type of the text: 1 horizontal, 8 or 9 vertical (`HwpWidthType`). In
  /// vertical text a line's x runs down the column and its y leftwards across it.
  int width_type = CHAR_WIDTH_HORZ;
  int32_t line_grid = 0;
  /// The numberings' counters (null: no heads) and the section's outline numbering.
  HwpNumberCounters* counters = nullptr;
  int outline = 0;
  /// The rectangles text flows around on the page (null: none), with where the paragraph's
  /// column and top stand on the page.
  const _Wrap_Rect_Array* wraps = nullptr;
  int32_t wrap_x = 0, wrap_y = 0;
  /// The rectangles are those of the paragraph list being laid out (a cell, header, footer, note
  /// or master), in its own frame: its text flows round them though it stands outside the body.
  bool list_wraps = false;
  /// The height of the body's column; 0 in cells, notes and lists.
  int32_t column_height = 0;
  /// Inside a note: its number and the note shape it is written in, shown by the note's own
  /// number.
  int note_number = 0;
  const HwpNoteShape* note_shape = nullptr;
  /// Work done, in characters and nodes; the driver ends its turn by it.
  int64_t work = 0;
};

/// A placed object's size and gaps in document units.
struct HwpObjectBox {
  int32_t width = 0, height = 0;
  int32_t margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
};
HwpObjectBox HwpObjectBoxOf(const HwpObjectPlacement& place);

/// The rectangle that text keeps clear of round an object whose box stands at (`x`, `y`), beside a
/// column `column_width` across from `column_x`. Text above and below it (text-flow kind 1) takes
/// the column's whole width where it lies in the column. Otherwise the box grows by
/// `HwpWrapMargin` on every side, and an edge that leaves the column's edge a sliver too narrow
/// for text (`kHwpWrapSnap`) moves onto it.
struct HwpWrapRect {
  int32_t left = 0, top = 0, width = 0, height = 0;
};
HwpWrapRect HwpWrapRectOf(const HwpObjectPlacement& place, const HwpObjectBox& box, int32_t x, int32_t y,
                          int32_t column_x, int32_t column_width);
/// Room left round a squarely wrapped object (text-flow kind 0); none round the others.
inline int32_t HwpWrapMargin(const HwpObjectPlacement& place) { return place.WrapKind() == 0 ? 8 : 0; }
/// The widest gap between a wrap rectangle and its column's edge that is closed.
inline constexpr int32_t kHwpWrapSnap = 65;

/// How far an object standing in a line reaches above the line's baseline.
inline int32_t HwpObjectAscent(int32_t height) { return static_cast<int32_t>(int64_t{height} * 80 / 100); }

/// The left edge of an object `width` across that stands in a vertical `line` of width type
/// `type` whose right edge is `right`: centred on the line (type 8), or from the characters' left
/// edge (type 9), where layout gave it its width as ascent.
inline int32_t HwpVerticalObjectX(const _HWP_PARA_LINE* line, int32_t right, int type, int32_t width) {
  if (type == CHAR_WIDTH_HWP_VERT) return ClampToInt(int64_t{right} - line->height / 2 - width / 2);
  return ClampToInt(int64_t{right} - line->baseline);
}

/// Whether an object stands in the line like a character.
inline bool HwpIsInline(const HwpObjectPlacement& place) { return place.properties & 1; }
/// Whether its vertical offset counts from the top of its paragraph (reference 2 in bits 3-4).
inline bool HwpIsFromParagraph(const HwpObjectPlacement& place) { return ((place.properties >> 3) & 3) == 2; }
/// Whether text flows round it on either side: square wrapping (kind 0), or flow along its
/// outline (kind 4), which follows its box.
inline bool HwpFlowsAround(const HwpObjectPlacement& place) {
  return !HwpIsInline(place) && (place.WrapKind() == 0 || place.WrapKind() == 4);
}
/// Whether text flows beside it (a drawing object that text flows around): the page keeps its
/// rectangle, and lines leave it free.
inline bool HwpIsBeside(const HwpObjectPlacement& place, uint32_t id) {
  return HwpFlowsAround(place) && id == kCtrlDrawing;
}
/// Whether a table of the body's text, laid out `width` by `height`, stands apart with text beside
/// it as such drawing objects do: when text flows around it and it fits its column, which is
/// `column_width` by `column_height` (0: outside the body). Others stand on lines of their own,
/// where they can split.
inline bool HwpIsBesideTable(const HwpObjectPlacement& place, uint32_t id, int32_t width, int32_t height,
                             int32_t column_width, int32_t column_height) {
  return HwpFlowsAround(place) && id == kCtrlTable && height <= column_height && width < column_width;
}
/// Whether it is a drawing with text above and below it (text-flow kind 1) placed from the page or
/// the paper down: in the body it stands at its place on the page, and the lines of its band go
/// below it across the whole column.
inline bool HwpIsApartOnPage(const HwpObjectPlacement& place, uint32_t id) {
  return !HwpIsInline(place) && place.WrapKind() == 1 && id == kCtrlDrawing && !HwpIsFromParagraph(place);
}
/// Whether it takes no room in the line: behind or in front of text, or with text beside it.
inline bool HwpIsFloating(const HwpObjectPlacement& place, uint32_t id) {
  return !HwpIsInline(place) && (place.WrapKind() == 2 || place.WrapKind() == 3 || HwpIsBeside(place, id));
}

/// Where an object anchored in a paragraph list stands when it counts from the list and not
/// from the page: across from the list's frame (`left`, `width`), or from the paragraph's frame
/// inside it (the indents of `shape`), by its alignment and offset; down at its offset below the
/// paragraph's top `para_top`. False for an object placed from the page or paper.
bool HwpListObjectPosition(const HwpObjectPlacement& place, const HwpParaShape* shape, int32_t left,
                           int32_t width, int32_t para_top, int32_t* x, int32_t* y);

/// Lays `para` out for `width`, unless it already is for that width; `depth` counts the tables
/// around it.
void HwpLayoutParagraph(HwpLayoutContext& ctx, _HWP_PARA* para, int32_t width, int depth, int* err);
/// Makes the numbering head of a paragraph not laid out yet, so that it counts before what its
/// layout would count after it; its first layout keeps that head.
void HwpLayoutHead(HwpLayoutContext& ctx, _HWP_PARA* para, int* err);
/// Lays the rest of `para` out again for `width`, from text position `from` on: a paragraph that
/// moves on into a column of another width.
void HwpLayoutParagraphFrom(HwpLayoutContext& ctx, _HWP_PARA* para, int32_t width, int32_t from, int* err);
/// Lays out a chain of paragraphs (a cell or note); answers their total height.
int32_t HwpLayoutParaList(HwpLayoutContext& ctx, _HWP_PARA* first, int32_t width, int depth, int* err);

/// Lays out a chain of paragraphs a few at a time, so that a long cell can take several turns of
/// layout; `HwpLayoutParaList` runs one to its end.
class HwpNestedTable;

class HwpListAligner {
 public:
  HwpListAligner();
  ~HwpListAligner();
  HwpListAligner(const HwpListAligner&) = delete;
  HwpListAligner& operator=(const HwpListAligner&) = delete;

  void Start(_HWP_PARA* first, int32_t width, int depth);
  /// Lays out paragraphs, at least one, until the context's work reaches `budget`; true when the
  /// list is laid out.
  bool Step(HwpLayoutContext& ctx, int64_t budget, int* err);
  /// The height of the list laid out.
  int32_t Height() const;

 private:
  _HWP_PARA* next_ = nullptr;
  int32_t width_ = 1;
  int depth_ = 0;
  int64_t height_ = 0, reach_ = 0;
  /// Lays out the tables and drawing texts of `p` ahead of its lines, a cell, a text box or a few
  /// paragraphs of one at a time (its head first, so that numbers keep their order); false when
  /// the budget ran out first.
  bool TablesAhead(HwpLayoutContext& ctx, _HWP_PARA* p, int64_t budget, int* err);

  const _HWP_PARA_LAYOUT* last_ = nullptr;
  Owned<_Wrap_Rect_Array> wraps_;
  Owned<HwpNestedTable> nested_;  // made when a paragraph of the list holds a table or drawing
};

/// An object's caption as laid out, on one side of the object: above or below it as wide as the
/// object, or beside it as wide as the caption says. Captions in vertical text are not laid out.
struct HwpCaptionBox {
  enum Side { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };
  const _HWP_PARA_LISTS* list = nullptr;
  int side = kBottom;
  int32_t gap = 0, width = 0, height = 0;

  /// The room the caption adds beside and below its object, and where the object stands in the
  /// box of both.
  int32_t ExtraWidth() const { return list && side <= kRight ? gap + width : 0; }
  int32_t ExtraHeight() const { return list && side >= kTop ? gap + height : 0; }
  int32_t ObjectDx() const { return list && side == kLeft ? gap + width : 0; }
  int32_t ObjectDy() const { return list && side == kTop ? gap + height : 0; }
  /// The caption's top-left corner for an object at `x`, `y` of `object_width` x `object_height`.
  int32_t X(int32_t x, int32_t object_width) const {
    return side == kLeft ? x - gap - width : side == kRight ? x + object_width + gap : x;
  }
  int32_t Y(int32_t y, int32_t object_height) const {
    return side == kTop ? y - gap - height : side == kBottom ? y + object_height + gap : y;
  }
};
/// Lays the caption of `object` out for an object `width` wide and answers its box.
HwpCaptionBox HwpLayoutCaption(HwpLayoutContext& ctx, const _HWP_SPCH_OBJECT* object, int32_t width,
                               int depth, int* err);
/// The caption's box as it was laid out; empty when it was not.
HwpCaptionBox HwpCaptionOf(const _HWP_SPCH_OBJECT* object);

/// Codes that stay in the text but stand for characters: hyphen, non-breaking and fixed-width
/// spaces become them; every other code is itself.
uint16_t HwpVisibleChar(uint16_t ch);

/// Whether a line is one block object (a table, or an object text stands above and below).
bool HwpIsBlockLine(const _HWP_PARA_LINE* line);

}  // namespace zq
