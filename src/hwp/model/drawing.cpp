#include "hwp/model/drawing.h"

namespace zq {
namespace {

template <class T>
Ref<_HWP_DRAWING_ITEM> MakeItem(void* app, int* err) {
  return Make<T>(app, err);
}

struct DrawingClass {
  uint32_t id;
  _HWP_DRAWING_ITEM::Family family;
  Ref<_HWP_DRAWING_ITEM> (*make)(void*, int*);
};

constexpr DrawingClass kDrawingClasses[] = {
    {kDrawLine, _HWP_DRAWING_ITEM::kShape, MakeItem<_HWP_DRAWING_SHAPE>},
    {kDrawRectangle, _HWP_DRAWING_ITEM::kShape, MakeItem<_HWP_DRAWING_SHAPE>},
    {kDrawEllipse, _HWP_DRAWING_ITEM::kShape, MakeItem<_HWP_DRAWING_SHAPE>},
    {kDrawArc, _HWP_DRAWING_ITEM::kShape, MakeItem<_HWP_DRAWING_SHAPE>},
    {kDrawPolygon, _HWP_DRAWING_ITEM::kShape, MakeItem<_HWP_DRAWING_SHAPE>},
    {kDrawCurve, _HWP_DRAWING_ITEM::kShape, MakeItem<_HWP_DRAWING_SHAPE>},
    {kDrawConnector, _HWP_DRAWING_ITEM::kShape, MakeItem<_HWP_DRAWING_SHAPE>},
    {kDrawTextArt, _HWP_DRAWING_ITEM::kShape, MakeItem<_HWP_DRAWING_SHAPE>},
    {kDrawPicture, _HWP_DRAWING_ITEM::kPicture, MakeItem<_HWP_DRAWING_PICTURE>},
    {kDrawOle, _HWP_DRAWING_ITEM::kOle, MakeItem<_HWP_DRAWING_OLE>},
    {kDrawGroup, _HWP_DRAWING_ITEM::kGroup, MakeItem<_HWP_DRAWING_GROUP>},
};

constexpr double kHwpToDoc = 600.0 / 7200.0;

}  // namespace

HwpMatrix HwpMatrix::Mul(const HwpMatrix& o) const {
  HwpMatrix r;
  r.m[0] = m[0] * o.m[0] + m[1] * o.m[3];
  r.m[1] = m[0] * o.m[1] + m[1] * o.m[4];
  r.m[2] = m[0] * o.m[2] + m[1] * o.m[5] + m[2];
  r.m[3] = m[3] * o.m[0] + m[4] * o.m[3];
  r.m[4] = m[3] * o.m[1] + m[4] * o.m[4];
  r.m[5] = m[3] * o.m[2] + m[4] * o.m[5] + m[5];
  return r;
}

Ref<_HWP_DRAWING_ITEM> _HWP_DRAWING_ITEM::New(void* app, uint32_t id, int* err) {
  Family family = kBare;
  Ref<_HWP_DRAWING_ITEM> (*make)(void*, int*) = MakeItem<_HWP_DRAWING_ITEM>;
  for (const DrawingClass& c : kDrawingClasses)
    if (c.id == id) {
      family = c.family;
      make = c.make;
    }
  Ref<_HWP_DRAWING_ITEM> item = make(app, err);
  if (*err) return nullptr;
  item->Init(id, family);
  return item;
}

HwpMatrix _HWP_DRAWING_ITEM::BuildMatrix() const {
  HwpMatrix work = translation;
  for (const HwpMatrixPair& p : pairs) work = work.Mul(p.rotation.Mul(p.scale));
  work.m[2] *= kHwpToDoc;
  work.m[5] *= kHwpToDoc;
  return work;
}

bool _HWP_DRAWING_GROUP::HasText() const {
  for (const _HWP_DRAWING_ITEM* child = first_.get(); child; child = child->Next())
    if (child->HasText()) return true;
  return false;
}

}  // namespace zq
