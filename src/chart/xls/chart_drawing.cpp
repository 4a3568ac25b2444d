#include "chart/xls/chart_drawing.h"

#include <algorithm>

#include "base/io/byte_cursor.h"
#include "drawing/records/record_header.h"
#include "drawing/records/shape_maker.h"
#include "drawing/style/client_anchor.h"
#include "drawing/style/fill_style.h"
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

namespace {

/// Reads the property tables of a fill as those of one shape, and keeps the shape's fill.
class GelFrameReader final : public _DRAWOBJ_READER {
 public:
  void Construct(int* err) { _DRAWOBJ_READER::Construct(err); }
  void ClientAddDrawObject(_DRAW_BASE* object, int* err) override {
    *err = ERR_OK;
    if (!object || object->Drawtype() != DRAW_TYPE_ITEM) return;
    _FILL_STYLE* given = static_cast<_DRAW_ITEM*>(object)->FillStyle();
    // A shape's fill that no property set is the default, not the element's.
    if (given && given->Type() == FILL_STYLE_MS && static_cast<_MS_FILL_STYLE*>(given)->mask == 0) return;
    fill = Ref<_FILL_STYLE>(given);
    // A picture fill's picture is queued like a shape's; one that cannot be costs only itself.
    _MS_VIEWER* viewer = Maker()->Viewer();
    object->AddImageLoaderTo(viewer ? viewer->DocReader() : nullptr, err);
    if (*err != ERR_NO_MEMORY) *err = ERR_OK;
  }
  Ref<_FILL_STYLE> fill;
};

void PutHeader(Array<uint8_t>* out, int ver_inst, int type, size_t length, int* err) {
  const uint32_t n = static_cast<uint32_t>(length);
  const uint8_t bytes[8] = {static_cast<uint8_t>(ver_inst), static_cast<uint8_t>(ver_inst >> 8),
                            static_cast<uint8_t>(type),     static_cast<uint8_t>(type >> 8),
                            static_cast<uint8_t>(n),        static_cast<uint8_t>(n >> 8),
                            static_cast<uint8_t>(n >> 16),  static_cast<uint8_t>(n >> 24)};
  out->Append(std::span<const uint8_t>(bytes), err);
}

// The three property tables at the top of `data`, in order; every other record, a container
// with all it holds among them, is passed over whole. A table cut short is kept as it stands.
void KeepPropertyTables(std::span<const uint8_t> data, Array<uint8_t>* out, int* err) {
  ByteCursor in(data);
  _MS_RECORD record;
  while (!*err && record.Read(in)) {
    const size_t start = in.Offset() - kRecordHeaderSize;
    const size_t length = std::min<size_t>(record.length, in.Left());
    const bool table =
        record.type == OART_OPT || record.type == OART_SECONDARY_OPT || record.type == OART_TERTIARY_OPT;
    if (table) out->Append(data.subspan(start, kRecordHeaderSize + length), err);
    in.Skip(static_cast<int64_t>(length));
  }
}

}  // namespace

Ref<_FILL_STYLE> ReadGelFrameFill(void* app, _MS_VIEWER* viewer, std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  constexpr int kContainer = 0xF004, kShape = 0xF00A, kRectangle = 1;
  constexpr size_t kShapeRecord = 8 + 8;
  if (data.empty() || data.size() > static_cast<size_t>(INT32_MAX) - kShapeRecord - 8) return nullptr;
  // The tables become those of a rectangle: a shape container holding its shape record and them.
  Array<uint8_t> tables;
  tables.SetApp(app);
  KeepPropertyTables(data, &tables, err);
  if (*err || tables.Empty()) return nullptr;
  Array<uint8_t> shape;
  shape.SetApp(app);
  PutHeader(&shape, 0x000F, kContainer, kShapeRecord + static_cast<size_t>(tables.Size()), err);
  if (!*err) PutHeader(&shape, 0x0002 | kRectangle << 4, kShape, 8, err);
  const uint8_t ids[8] = {1, 4, 0, 0, 0, 0x0A, 0, 0};  // shape id 1025, flags: has a shape type
  if (!*err) shape.Append(std::span<const uint8_t>(ids), err);
  if (!*err) shape.Append(tables.Span(), err);
  if (*err) return nullptr;
  Owned<GelFrameReader> reader = Make<GelFrameReader>(app, err);
  if (*err) return nullptr;
  reader->WalkAll(viewer, shape.Span(), err);
  if (*err) return nullptr;
  return std::move(reader->fill);
}

}  // namespace zq
