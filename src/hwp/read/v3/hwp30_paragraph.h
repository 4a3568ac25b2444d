// The paragraphs of HWP 2.0, 2.1 and 3.0 bodies and their control characters: each paragraph is a
// fixed header, its shapes, line information and per-character shapes, then its 16-bit character
// codes, where control characters carry their data inline and nested texts (cells, text boxes,
// headers, footers, notes, captions) follow as whole paragraph lists.
#pragma once

#include <cstdint>

#include "hwp/model/controls.h"
#include "hwp/model/drawing.h"
#include "hwp/read/v3/hwp30_input.h"

namespace zq {

/// Reads one paragraph into `para`. Answers false when it ends its list: a paragraph of no
/// characters (which is still the list's last paragraph), or a body that ends between paragraphs.
/// A paragraph whose header says so takes `previous_shape`, the paragraph shape of the paragraph
/// before it in the same list. Beyond the nesting limit the paragraph is `ERR_CORRUPT`.
bool ReadHwp30Paragraph(Hwp30Context& ctx, _HWP_PARA* para, int32_t previous_shape, int depth, int* err);

/// Reads a paragraph list up to and with its terminating paragraph; what was read before a
/// failure stays in the list, which is marked read either way.
void ReadHwp30ParaList(Hwp30Context& ctx, _HWP_PARA_LISTS* list, int depth, int* err);
/// Reads a list and drops it.
void SkipHwp30ParaList(Hwp30Context& ctx, int depth, int* err);

// Placed objects, read after their control code.

/// The frame that tables, text boxes and pictures share.
struct Hwp30Frame {
  uint8_t anchor = 0, wrap = 0;
  int16_t h_pos = 0, v_pos = 0;
  uint16_t flags = 0, kind = 0;
  int32_t outer[4] = {};  // left, right, top, bottom
  int32_t inner[4] = {};
  int32_t cell[4] = {};
  int32_t width = 0, height = 0;
  int32_t length38 = 0, length46 = 0;
  uint16_t caption_kind = 0;
};

void ReadHwp30Frame(Hwp30Context& ctx, Hwp30Frame* frame, int* err);
/// Places an object by its frame; `drawing_value` is the drawing header's value (-1 for none).
void ApplyHwp30Frame(Hwp30Context& ctx, const Hwp30Frame& frame, int32_t drawing_value,
                     HwpObjectPlacement* p);
/// The paragraph list after every table and picture: the object's caption when the frame says so.
void ReadHwp30Caption(Hwp30Context& ctx, const Hwp30Frame& frame, _HWP_SPCH_OBJECT* object, int depth,
                      int* err);

/// Code 10: a table (null for an equation or a hypertext box, which are skipped).
Ref<_HWP_SPCH_COMPLEX> ReadHwp30Table(Hwp30Context& ctx, int depth, int* err);
/// Code 11: a picture, an OLE object or drawing objects, as a drawing control.
Ref<_HWP_SPCH_COMPLEX> ReadHwp30Picture(Hwp30Context& ctx, int depth, int* err);
/// The drawing objects of a 3.0 drawing: one object and, for a group, its children. `more` tells
/// whether another object follows in the same group.
Ref<_HWP_DRAWING_ITEM> ReadHwp30Drawing(Hwp30Context& ctx, int depth, bool* more, int* err);

}  // namespace zq
