// Drawing laid-out lines of text: each text item in its character shape's size, weight and
// colour, with underline and strike-out; page numbers are made as they are drawn.
#pragma once

#include <cstdint>

#include "base/objects/object.h"
#include "graphics/device/dc.h"
#include "hwp/layout/lines.h"
#include "hwp/model/doc_info.h"

namespace zq {

class _VIEWER;
class _FontStyle;

/// The match that search found, which the lines that show it highlight.
struct HwpFindMark {
  const _HWP_PARA* para = nullptr;
  int32_t start = -1, end = -1;
};

/// What one drawing of lines needs, kept by the drawing job (never in the model).
class HwpLineDrawer {
 public:
  void Bind(_VIEWER* viewer, const _HWP_DocInfo* info, int* err);
  _VIEWER* Viewer() const { return viewer_; }
  void SetFindMark(const HwpFindMark& mark) { mark_ = mark; }
  /// The extent of the find match along `line`, its items' x counted from `origin`: from its start
  /// character, or the box's edge where it goes on from the line before, to its end character or
  /// the other edge. With `dc` the characters of a text item are measured in its font; without,
  /// they are taken as equally wide.
  bool MarkedSpan(const _HWP_PARA* para, const _HWP_PARA_LINE* line, int32_t origin, int32_t* from,
                  int32_t* to, _DC* dc = nullptr);
  /// How far the pen moves over `ch` of `item`: a space by `space`, other characters by the face.
  static float PenAdvance(_FontLib* font, float space, const _HWP_P_L_ITEM_STR* item, uint16_t ch);
  /// How far text position `pos` of `item` stands from the item's x (see `MarkedSpan`).
  int64_t OffsetIn(_DC* dc, const _HWP_PARA* para, const _HWP_P_L_ITEM* item, int32_t pos);
  /// Draws `line` of `para` with its items' x counted from `x` and its top at `top`.
  /// `page_number` is shown by page-number items.
  void DrawLine(_DC* dc, const _HWP_PARA* para, const _HWP_PARA_LINE* line, int32_t x, int32_t top,
                int page_number, int* err);
  /// The character borders and backgrounds of the runs of a horizontal `line`; those of a
  /// vertical line are drawn with it.
  void DrawCharBorders(_DC* dc, const _HWP_PARA_LINE* line, int32_t x, int32_t top, int* err);
  /// Draws a vertical `line` of `para` (width type 8 or 9) whose right edge is `right` and whose
  /// items' x count down from `top`.
  void DrawVerticalLine(_DC* dc, const _HWP_PARA* para, const _HWP_PARA_LINE* line, int32_t right,
                        int32_t top, int type, int page_number, int* err);
  /// Draws `units` with the pen starting at `x` on the baseline `y` in character shape `shape`.
  /// `percent` scales the shape's size (ruby text).
  void DrawUnits(_DC* dc, const uint16_t* units, int count, float x, int32_t y, int32_t shape, int* err,
                 int percent = 100);
  /// The advance of `units` in `shape` at `percent` of its size: the sum of their widths.
  float Width(_DC* dc, const uint16_t* units, int count, int32_t shape, int percent, int* err);

 private:
  /// Where the characters of a vertical line stand across it: the line their column is centred
  /// on (type 8) or its left edge (type 9).
  static int32_t VerticalColumn(const _HWP_PARA_LINE* line, int32_t right, int type);
  /// Draws `units` down from `y` in the column `column` of a vertical line of `type`, `extra`
  /// more after each character.
  void DrawVerticalUnits(_DC* dc, const uint16_t* units, int count, int32_t column, float y, int32_t shape,
                         int type, float extra, int* err, int percent = 100);
  /// How far `units` in `shape` at `percent` of its size reach down a vertical line of `type`.
  float VerticalAdvance(_DC* dc, const uint16_t* units, int count, int32_t shape, int percent, int type,
                        int* err);
  void DrawVerticalCompose(_DC* dc, const _HWP_P_L_ITEM_COMPOSE* item, int32_t column, int32_t top, int type,
                           int* err);
  void DrawVerticalText(_DC* dc, const _HWP_PARA* para, const _HWP_P_L_ITEM_STR* item,
                        const _HWP_PARA_LINE* line, int32_t right, int32_t top, int type, int* err);
  /// The units a number item shows on page `page_number`.
  static int NumberUnits(const _HWP_P_L_ITEM_AUTO_NUMBER* number, int page_number, uint16_t* out,
                         int capacity);
  /// The text of a page-number item on page `page_number` (room for `HwpHead::kMaxText`).
  static int PageNumberUnits(const _HWP_P_L_ITEM_AUTO_NUMBER* item, int page_number, uint16_t* out);
  void DrawText(_DC* dc, const _HWP_PARA* para, const _HWP_P_L_ITEM_STR* item, int32_t x, int32_t baseline,
                int* err);
  void DrawNumber(_DC* dc, const _HWP_P_L_ITEM_AUTO_NUMBER* item, int32_t x, int32_t baseline,
                  int page_number, int* err);
  void DrawLeader(_DC* dc, const _HWP_P_L_ITEM_TAB* item, int32_t x, int32_t baseline, int* err);
  /// A ruby item: `line` is the baseline (the column of a vertical line of `type`), `start` where
  /// the line begins along its length.
  void DrawDutmal(_DC* dc, const _HWP_P_L_ITEM_DUTMAL* item, int32_t line, int32_t start, int type,
                  bool vertical, int* err);
  void DrawCompose(_DC* dc, const _HWP_P_L_ITEM_COMPOSE* item, int32_t x, int32_t baseline, int* err);
  /// The character shape of a text, tab, ruby, composed, number or drawing item; null for others.
  const HwpCharShape* ItemShape(const _HWP_P_L_ITEM* item) const;
  /// The border fill of the character shape of such an item that has a width.
  const HwpBorderFill* CharBorderOf(const _HWP_P_L_ITEM* item) const;
  void Decorate(_DC* dc, const HwpCharShape* shape, int32_t x, int32_t baseline, int32_t width, int* err);
  /// Underline and strike-out of `length` down a vertical `line` from `y0`.
  void DecorateVertical(_DC* dc, const HwpCharShape* shape, const _HWP_PARA_LINE* line, int32_t right,
                        int32_t y0, int32_t length, int type, int* err);
  _FontLib* Select(_DC* dc, int32_t shape, int* err, int percent = 100, int type = CHAR_WIDTH_HORZ);
  void DrawFindMark(_DC* dc, const _HWP_PARA* para, const _HWP_PARA_LINE* line, int32_t x, int32_t top,
                    int* err);

  _VIEWER* viewer_ = nullptr;
  const _HWP_DocInfo* info_ = nullptr;
  Owned<_FontStyle> style_;
  HwpFindMark mark_;
  int32_t text_height_ = 0;  // of the horizontal line being drawn
};

}  // namespace zq
