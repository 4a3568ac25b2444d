// The page, note-shape and page-border definitions a section carries, and the line of a drawing
// object. Plain data, filled from the section-level records.
#pragma once

#include <cstdint>

#include "base/io/byte_cursor.h"

namespace zq {

/// Section-level record tags.
enum HwpSectionTag { kTagPageDef = 73, kTagNoteShape = 74, kTagPageBorder = 75 };

struct HwpPageDef {
  int32_t width = 59528, height = 84188;  // A4
  int32_t left = 8504, right = 8504, top = 5668, bottom = 4252;
  int32_t header = 4252, footer = 4252, gutter = 0;
  uint32_t properties = 0;
  bool Landscape() const { return properties & 1; }
  /// The page as laid out: a landscape definition turns the paper.
  int32_t PageWidth() const { return Landscape() ? height : width; }
  int32_t PageHeight() const { return Landscape() ? width : height; }
};

struct HwpNoteShape {
  uint32_t properties = 0;  // the low byte is the number shape
  uint16_t user_symbol = 0, prefix = 0, suffix = ')', start = 1;
  int32_t separator_length = 0;
  int16_t above = 0, below = 0, between = 0;
  uint8_t separator_kind = 0, separator_width = 0;
  uint32_t separator_colour = 0;
  int NumberShape() const { return properties & 0xFF; }
};

struct HwpPageBorder {
  uint32_t properties = 0;
  int16_t gap_left = 0, gap_right = 0, gap_top = 0, gap_bottom = 0;
  int32_t border_fill = 0;  // 1-based, 0 none
};

/// The line of a drawing object.
struct HwpLineStyle {
  uint32_t colour = 0;
  int32_t width = 0;
  uint32_t properties = 0;
  int Kind() const { return properties & 0x3F; }
  int EndCap() const { return (properties >> 6) & 0xF; }
  int StartArrow() const { return (properties >> 10) & 0x3F; }
  int EndArrow() const { return (properties >> 16) & 0x3F; }
  int StartArrowSize() const { return (properties >> 22) & 0xF; }
  int EndArrowSize() const { return (properties >> 26) & 0xF; }
  bool StartArrowFilled() const { return properties & (1u << 30); }
  bool EndArrowFilled() const { return properties & (1u << 31); }

  /// Arrowhead width and length classes (0-2) of a size 0-8; 1 for other sizes.
  static int ArrowWidth(int size) { return size >= 0 && size <= 8 ? size % 3 : 1; }
  static int ArrowLength(int size) { return size >= 0 && size <= 8 ? size / 3 : 1; }
  /// The device's arrowhead for a file's arrow kind; kinds 4-6 have an open and a filled form.
  static int ArrowType(int kind, bool filled);
};

// Each reads what its record holds; fields a short record lacks keep their defaults.
void ReadHwpPageDef(ByteCursor c, HwpPageDef* page);
void ReadHwpNoteShape(ByteCursor c, HwpNoteShape* note);
void ReadHwpPageBorder(ByteCursor c, HwpPageBorder* border);
void ReadHwpLineStyle(ByteCursor* c, HwpLineStyle* line);

}  // namespace zq
