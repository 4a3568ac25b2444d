// The text records of a .ppt client text box besides the characters: paragraph and character
// runs, the ruler, fields and hyperlink ranges.
#pragma once

#include <span>

#include "present/text/text_box.h"

namespace zq {

enum PptTextRecord : int {
  PPT_RECORD_TEXT_PROPS = 4001,
  PPT_RECORD_TEXT_RULER = 4006,
  PPT_RECORD_SLIDE_NUMBER_FIELD = 4056,
  PPT_RECORD_TEXT_INTERACTIVE = 4063,
  PPT_RECORD_DATE_TIME_FIELD = 4087,
  PPT_RECORD_GENERIC_DATE_FIELD = 4088,
  PPT_RECORD_HEADER_FIELD = 4089,
  PPT_RECORD_FOOTER_FIELD = 4090,
};

/// The character that ends a paragraph in .ppt text.
constexpr uint16_t kParagraphMark = 0x0D;

/// Paragraph runs, then character runs, each covering the characters of `text` and its final
/// mark. A paragraph run is kept once for each paragraph it covers; runs are clamped to the
/// text. Status 256 for a run that does not fit.
Ref<_PPT_StyleTxProp> PptReadTextRuns(void* app, const _STRING* text, std::span<const uint8_t> body,
                                      int* err);
/// The ruler: level count, default tab, tab stops, margins and indents of five levels.
void PptReadRuler(_PPT_StyleTxProp* runs, std::span<const uint8_t> body, int* err);
/// A field record at its character position; status 256 for a body of the wrong length.
void PptReadField(_PPT_TxBx* box, int type, std::span<const uint8_t> body, int* err);

}  // namespace zq
