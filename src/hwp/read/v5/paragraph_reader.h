// Reads the paragraphs of an HWP 5.0 section stream into the paragraph model: paragraph headers,
// text, character-shape runs, line segments, range tags, and the controls with everything nested
// in them.
#pragma once

#include "hwp/model/controls.h"
#include "hwp/model/doc_info.h"
#include "hwp/read/hwp_stream.h"

namespace zq {

/// Record tags of a section stream.
enum HwpBodyTag {
  kTagParaHeader = 66,
  kTagParaText = 67,
  kTagParaCharShape = 68,
  kTagParaLineSeg = 69,
  kTagParaRangeTag = 70,
  kTagCtrlHeader = 71,
  kTagListHeader = 72,
  kTagTable = 77,
  kTagCtrlData = 87,
};

/// What every step of reading a section needs.
struct HwpBodyContext {
  void* app = nullptr;
  const _HWP_DocInfo* info = nullptr;
  _HWP_R_Reader* records = nullptr;
};

/// Reads one paragraph with everything nested in it into `para`. Returns true when more
/// paragraphs follow in its list, false when it is the last or on error. `depth` counts the lists
/// around it; beyond the limit the paragraph is `ERR_CORRUPT`.
bool ReadHwpParagraph(const HwpBodyContext& ctx, _HWP_PARA* para, int depth, int* err);

/// Reads a list header (tag 72) with the fields its kind adds, then its paragraphs up to the one
/// marked last. The paragraphs read before a failure stay in the list; the list is marked read
/// whatever the outcome.
void ReadHwpParaList(const HwpBodyContext& ctx, _HWP_PARA_LISTS* list, int depth, int* err);

/// Reads the control at `position` of `text` (its 8 units), with its records when it is an
/// extended control. A control cut off by the end of the text is `ERR_CORRUPT`.
Ref<_HWP_CHAR> ReadHwpControl(const HwpBodyContext& ctx, const _STRING& text, int position, int32_t shape,
                              int depth, int* err);

}  // namespace zq
