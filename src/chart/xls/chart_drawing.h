// `_CHART_EMBED_DRAW_READER`: the OfficeArt drawing of a binary workbook's chart (text boxes and
// shapes over the chart). Its shapes are placed by chart anchors, in fractions of the chart area,
// and join the chart's drawing objects.
#pragma once

#include <cstdint>
#include <span>

#include "chart/model/chart.h"
#include "drawing/records/drawobj_reader.h"

namespace zq {

class _CHART_EMBED_DRAW_READER final : public _DRAWOBJ_READER {
 public:
  static Owned<_CHART_EMBED_DRAW_READER> New(void* app, _MS_VIEWER* viewer, _XLS_CHART* chart, int* err) {
    return Make<_CHART_EMBED_DRAW_READER>(app, err, viewer, chart);
  }
  void Construct(_MS_VIEWER* viewer, _XLS_CHART* chart, int* err);

  void ClientAddDrawObject(_DRAW_BASE* object, int* err) override;
  /// A chart anchor: flags, then the two corners in 1/4000 of the chart area.
  Ref<_CLIENT_ANCHOR> ReadClientAnchor(std::span<const uint8_t> data, int* err) override;

 private:
  _MS_VIEWER* viewer_ = nullptr;
  _XLS_CHART* chart_ = nullptr;  // the chart reader holds it
};

/// The fill of a chart element's picture-fill data (the property tables of GelFrame records):
/// a gradient, picture or pattern fill over its area format; null when the tables set none.
Ref<_FILL_STYLE> ReadGelFrameFill(void* app, _MS_VIEWER* viewer, std::span<const uint8_t> data, int* err);

}  // namespace zq
