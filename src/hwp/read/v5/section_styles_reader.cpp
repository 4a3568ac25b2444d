/*
 * Fills page, note, border and line settings by taking fields from a byte cursor one after
 * another, so the order of the calls is the file's field order and must not change.
 */
#include "hwp/model/section_styles.h"
#include "hwp/read/record_fields.h"

namespace zq {

void ReadHwpPageDef(ByteCursor c, HwpPageDef* page) {
  // File order: paper, then the margins left, right, top, bottom.
  for (int32_t* field : {&page->width, &page->height, &page->left, &page->right, &page->top, &page->bottom,
                         &page->header, &page->footer, &page->gutter})
    Take(c, field);
  Take(c, &page->properties);
}

void ReadHwpNoteShape(ByteCursor c, HwpNoteShape* note) {
  Take(c, &note->properties);
  Take(c, &note->user_symbol);
  Take(c, &note->prefix);
  Take(c, &note->suffix);
  Take(c, &note->start);
  Take(c, &note->separator_length);
  Take(c, &note->above);
  Take(c, &note->below);
  Take(c, &note->between);
  Take(c, &note->separator_kind);
  Take(c, &note->separator_width);
  Take(c, &note->separator_colour);
}

void ReadHwpPageBorder(ByteCursor c, HwpPageBorder* border) {
  Take(c, &border->properties);
  Take(c, &border->gap_left);
  Take(c, &border->gap_right);
  Take(c, &border->gap_top);
  Take(c, &border->gap_bottom);
  // Taken through a 16-bit local, so border_fill receives a value from 0 to 65535.
  uint16_t fill = 0;
  Take(c, &fill);
  border->border_fill = fill;
}

// Takes the cursor by pointer, unlike the readers above, so the caller's cursor moves on and can
// read what follows the line style.
void ReadHwpLineStyle(ByteCursor* c, HwpLineStyle* line) {
  Take(*c, &line->colour);
  Take(*c, &line->width);
  Take(*c, &line->properties);
}

}  // namespace zq
