#include "sheet/xls/drawing_reader.h"

#include "base/limits.h"
#include "drawing/records/shape_maker.h"
#include "drawing/style/client_anchor.h"
#include "framework/reader/doc_reader.h"
#include "sheet/draw/drawing_items.h"
#include "sheet/viewer/xls_viewer.h"
#include "sheet/xls/picture_store.h"

namespace zq {

namespace {

constexpr int kImageFailed = 1;
constexpr int kImageNoMemory = 2;
constexpr int kCellAnchorSize = 18;

}  // namespace

Owned<_XLS_DRAW_READER> _XLS_DRAW_READER::New(void* app, _DOC_READER* doc, _XLS_VIEWER* viewer,
                                              _Xls_Sheet* sheet, int sheet_number, int* err) {
  return Make<_XLS_DRAW_READER>(app, err, doc, viewer, sheet, sheet_number);
}

void _XLS_DRAW_READER::Construct(_DOC_READER* doc, _XLS_VIEWER* viewer, _Xls_Sheet* sheet, int sheet_number,
                                 int* err) {
  _DRAWOBJ_READER::Construct(err);
  if (*err) return;
  Owned<_XLS_DRAW_NEW_ALGORITHM> policy = _XLS_DRAW_NEW_ALGORITHM::New(app(), err);
  if (*err) return;
  SetDrawObjNewAlgorithm(Owned<_DRAWOBJ_NEW_ALGORITHM>(policy.release()));
  doc_ = doc;
  xls_viewer_ = viewer;
  sheet_ = sheet;
  sheet_number_ = sheet_number;
}

void _XLS_DRAW_READER::Walk(std::span<const uint8_t> data, int* err) { WalkAll(xls_viewer_, data, err); }

Ref<_CLIENT_ANCHOR> _XLS_DRAW_READER::ReadClientAnchor(std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  if (data.size() == kCellAnchorSize) {
    Ref<_XLS_CLIENT_ANCHOR> anchor = _XLS_CLIENT_ANCHOR::Read(app(), data, err);
    return Ref<_CLIENT_ANCHOR>(anchor.get());
  }
  Ref<_XLS_CLIENT_ANCHOR2> position = _XLS_CLIENT_ANCHOR2::Read(app(), data, err);
  return Ref<_CLIENT_ANCHOR>(position.get());
}

void _XLS_DRAW_READER::ClientAddDrawObject(_DRAW_BASE* object, int* err) {
  *err = ERR_OK;
  if (!object || !sheet_ || !xls_viewer_ || !xls_viewer_->Drawings()) return;
  NumberCharts(object, 0);
  _XLS_SHEET_DRAWINGS* drawings = xls_viewer_->Drawings()->Get(sheet_, err);
  if (!drawings) return;
  drawings->AddDrawItem(xls_viewer_, sheet_, object, err);
  if (*err) return;
  ++added_;
  QueueImages(object, err);
}

void _XLS_DRAW_READER::NumberCharts(_DRAW_BASE* object, int depth) {
  // Chart frames stand in the drawing, grouped or not, in the order of the chart substreams
  // that follow them.
  if (object->IsGroup()) {
    auto* group = static_cast<_DRAW_GROUP*>(object);
    for (int i = 0; i < group->ChildCount() && depth < limits::kGroupDepth; ++i)
      if (_DRAW_BASE* child = group->ChildAt(i)) NumberCharts(child, depth + 1);
  } else if (object->Drawtype() == DRAW_TYPE_ITEM && object->ShapeType() == SHAPE_TYPE_HOST_CONTROL) {
    auto* item = static_cast<_DRAW_ITEM*>(object);
    if (item->host_control_id < 0) item->SettHostControlID(charts_++);
  }
}

void _XLS_DRAW_READER::QueueImages(_DRAW_BASE* object, int* err) {
  // Pictures and text boxes the object needs are queued with the reader; a failure there
  // costs only the picture.
  int step = ERR_OK;
  object->AddImageLoaderTo(doc_, &step);
  if (step) {
    xls_viewer_->AddImageState(step == ERR_NO_MEMORY ? kImageNoMemory : kImageFailed);
    if (step == ERR_NO_MEMORY) *err = step;
  }
}

Owned<_XLS_HF_DRAW_READER> _XLS_HF_DRAW_READER::New(void* app, _DOC_READER* doc, _XLS_VIEWER* viewer,
                                                    _Xls_Sheet* sheet, int* err) {
  return Make<_XLS_HF_DRAW_READER>(app, err, doc, viewer, sheet, 0);
}

void _XLS_HF_DRAW_READER::ClientAddDrawObject(_DRAW_BASE* object, int* err) {
  *err = ERR_OK;
  if (!object || !sheet_ || !xls_viewer_ || !xls_viewer_->Drawings()) return;
  _XLS_SHEET_DRAWINGS* drawings = xls_viewer_->Drawings()->Get(sheet_, err);
  if (!drawings) return;
  if (!drawings->AddHFDrawItem(xls_viewer_, object, 0, false, err)) return;
  ++added_;
  QueueImages(object, err);
}

int _XLS_HF_DRAW_READER::BlipID(int index) {
  return index > 0 ? index | (_X_PIC_LOADER::kHeaderFooterFirstId - 1) : index;
}

}  // namespace zq
