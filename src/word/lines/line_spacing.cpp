#include "word/lines/text_measure.h"

namespace zq {

void WTextMeasure::calcLine(const _W_PARA_STYLE* props, int* ascent, int* height) const {
  const int b0 = *ascent;
  const int h0 = *height;
  if (fe_layout_mode) {
    *ascent = static_cast<int>(b0 * 1.12);
    return;
  }
  if (!props) return;
  const int64_t s = props->dyaLine;
  int64_t h = h0;
  if (props->Has(kPapMultLinespace)) {
    // Our own line-height rule: the font's height plus 8%, times the spacing in 240ths.
    // A multiple of zero or less (damaged files) would stack every line on one place: single.
    h = (static_cast<int64_t>(h0) * 108 / 100) * (s > 0 ? s : 240) / 240;
    if (props->Has(kPapUsePgsuSettings) && grid.pitch > 0 && grid.type >= 1 && grid.type <= 3 && h > 0)
      h = grid.Snap(h);
  } else if (s < 0) {
    h = -s * 600 / 1440;
  } else {
    h = s * 600 / 1440;
    if (h < h0) h = h0;
  }
  if (h < 1 && h0 > 0) h = 1;  // every line moves the next one down
  int64_t b = props->Has(kPapUsePgsuSettings) ? static_cast<int64_t>(h0) * 450 / 1000 + b0 / 2
                                              : static_cast<int64_t>(b0 * 1.2);
  if (h < h0) b += h - h0;
  *ascent = static_cast<int>(b);
  *height = static_cast<int>(h);
}

}  // namespace zq
