// Laid-out pages of an HWP document: what stands where on each page. The page keeps references
// to the lines and tables it shows, so that laying a header out again for another width leaves
// the pages made before as they were. Lengths are document units from the page's top-left corner.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "framework/viewer/pages.h"
#include "graphics/font/char_width.h"
#include "hwp/layout/lines.h"
#include "hwp/layout/table_align.h"

namespace zq {

class _HWP_SEC;
class _HWP_SPCH_SEC;
class _HWP_SPCH_NUMBER;

/// Which layer of the page a placement belongs to.
enum class HwpLayer : uint8_t { kBody, kHeader, kFooter, kNote, kMaster };

/// A line of text, with the left edge of its column and the top of its paragraph. A vertical
/// line (`width_type` 8 or 9) runs down from y = `x`, and its own y counts leftwards from x = `y`.
struct HwpPlacedLine {
  Ref<_HWP_PARA_LINE> line;
  const _HWP_PARA* para = nullptr;
  int32_t x = 0, y = 0;  // the line's origin: its items' x and the line's own y count from here
  HwpLayer layer = HwpLayer::kBody;
  uint8_t width_type = CHAR_WIDTH_HORZ;

  bool IsVertical() const { return width_type != CHAR_WIDTH_HORZ; }
};

/// The part of a table between two of its y positions, with the table's top-left corner.
struct HwpPlacedTable {
  Ref<_HWP_TABLE_LAYOUT> layout;
  const _HWP_TABLE* table = nullptr;
  int32_t x = 0, y = 0;  // where the table's y `from` stands on the page
  int32_t from = 0, to = 0;
  HwpLayer layer = HwpLayer::kBody;
};

/// A drawing object at its box on the page.
struct HwpPlacedObject {
  const _HWP_SPCH_OBJECT* object = nullptr;
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool behind = false;               // drawn before the text
  HwpLayer layer = HwpLayer::kBody;  // of the list the object stands in
};

/// A straight rule: the separator above footnotes, or a line between columns (`vertical`).
struct HwpPlacedRule {
  int32_t x = 0, y = 0, length = 0;
  HwpLine line;
  bool vertical = false;
};

class _HWP_PAGE final : public _PAGE_STYLE {
 public:
  void Construct(int* err) {
    lines.SetApp(app());
    tables.SetApp(app());
    objects.SetApp(app());
    rules.SetApp(app());
    *err = ERR_OK;
  }

  /// The number the page shows (the section may start its own numbering).
  int32_t shown_number = 1;
  /// The section the page belongs to, and the page-number position in force.
  const _HWP_SEC* section = nullptr;
  const _HWP_SPCH_NUMBER* number_pos = nullptr;
  /// The body's frame.
  int32_t text_left = 0, text_top = 0, text_width = 0, text_height = 0;
  /// Where the page number is set across: the body's frame, but for a gutter the body ignores.
  int32_t number_left = 0, number_width = 0;
  /// Header and footer frames.
  int32_t header_y = 0, footer_y = 0, header_height = 0, footer_height = 0;
  /// Where the header's text starts and how wide header and footer run (from `text_left`).
  int32_t list_top = 0, list_width = 0;
  /// The page border fill (1-based, 0 none) and its gaps; the fill whose brush, gradient or
  /// picture covers the paper (1-based, 0 none, or the section hides the background).
  int32_t border_fill = 0;
  int32_t background_fill = 0;
  int32_t border_gap[4] = {};  // left, right, top, bottom
  bool border_from_paper = false;

  Array<HwpPlacedLine> lines;
  Array<HwpPlacedTable> tables;
  Array<HwpPlacedObject> objects;
  Array<HwpPlacedRule> rules;
};

}  // namespace zq
