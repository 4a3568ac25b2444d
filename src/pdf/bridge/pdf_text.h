// A page's text as the engine extracted it, copied into plain arrays so that search and capture
// need neither the engine nor its lock. Boxes are in document units (1/600 inch) relative to the
// page's top-left corner. A block holds lines, a line holds UTF-16 units (a character above
// U+FFFF gives two units sharing its box).
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"

namespace zq {

struct PdfBox {
  float left = 0, top = 0, right = 0, bottom = 0;
};

struct PdfTextUnit {
  uint16_t unit = 0;
  PdfBox box;
};

struct PdfTextLine {
  int first_unit = 0;  // index into the page's units
  int unit_count = 0;
  int block = 0;  // the line's block
  PdfBox box;
};

struct PdfTextBlock {
  int first_line = 0;
  int line_count = 0;
};

class PdfTextPage final : public _BASE_CLASS {
 public:
  void Construct(int* err) {
    units.SetApp(app());
    lines.SetApp(app());
    blocks.SetApp(app());
    *err = ERR_OK;
  }

  Array<PdfTextUnit> units;
  Array<PdfTextLine> lines;
  Array<PdfTextBlock> blocks;
};

}  // namespace zq
