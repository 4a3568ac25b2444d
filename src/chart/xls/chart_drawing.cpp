#include "chart/xls/chart_drawing.h"

#include "base/io/byte_cursor.h"
#include "drawing/records/shape_maker.h"
#include "drawing/style/client_anchor.h"
#include "drawing/viewer/ms_viewer.h"
#include "framework/reader/doc_reader.h"

namespace zq {

namespace {

constexpr int kChartAnchorSize = 18;
constexpr int kFileUnits = 4000;   // a chart anchor's fractions of the chart area
constexpr int kChartUnits = 4200;  // those of items placed on charts
constexpr int kImageFailed = 1;
constexpr int kImageNoMemory = 2;

int ToChartUnits(int32_t v) { return ClampToInt(int64_t{v} * kChartUnits / kFileUnits); }

}  // namespace

void _CHART_EMBED_DRAW_READER::Construct(_MS_VIEWER* viewer, _XLS_CHART* chart, int* err) {
  _DRAWOBJ_READER::Construct(err);
  if (*err) return;
  Owned<_CHART_EMBED_DRAW_NEW_ALGORITHM> policy = _CHART_EMBED_DRAW_NEW_ALGORITHM::New(app(), err);
  if (*err) return;
  SetDrawObjNewAlgorithm(Owned<_DRAWOBJ_NEW_ALGORITHM>(policy.release()));
  viewer_ = viewer;
  chart_ = chart;
}

void _CHART_EMBED_DRAW_READER::Walk(std::span<const uint8_t> data, int* err) {
  AddRefViewer(viewer_);
  ParsingBefore(err);
  int pos = 0;
  // Every step moves on or ends the walk; the data's size bounds the steps.
  for (size_t steps = 0; !*err && pos >= 0 && pos < static_cast<int>(data.size()) && steps <= data.size();
       ++steps) {
    pos = Parsing(data, pos, err);
    if (*err == ERR_CONTINUE) *err = ERR_OK;
  }
  if (!*err) Maker()->SetRecordDepth(0, err);
  ReleaseViewer();
}

Ref<_CLIENT_ANCHOR> _CHART_EMBED_DRAW_READER::ReadClientAnchor(std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  if (data.size() != kChartAnchorSize) return nullptr;
  ByteCursor in(data);
  Ref<_XLS_CLIENT_ANCHOR> anchor = _XLS_CLIENT_ANCHOR::New(app(), err);
  if (*err) return nullptr;
  anchor->flags = in.U16();
  anchor->first_column = ToChartUnits(in.I32());
  anchor->first_row = ToChartUnits(in.I32());
  anchor->last_column = ToChartUnits(in.I32());
  anchor->last_row = ToChartUnits(in.I32());
  return Ref<_CLIENT_ANCHOR>(anchor.get());
}

void _CHART_EMBED_DRAW_READER::ClientAddDrawObject(_DRAW_BASE* object, int* err) {
  *err = ERR_OK;
  if (!object || !chart_) return;
  chart_->AddDrawItem(viewer_, object, err);
  if (*err) return;
  // A picture that cannot be queued costs only itself.
  int step = ERR_OK;
  object->AddImageLoaderTo(viewer_ ? viewer_->DocReader() : nullptr, &step);
  if (!step) return;
  if (viewer_) viewer_->AddImageState(step == ERR_NO_MEMORY ? kImageNoMemory : kImageFailed);
  if (step == ERR_NO_MEMORY) *err = step;
}

}  // namespace zq
