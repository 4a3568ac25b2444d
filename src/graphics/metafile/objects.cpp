#include "graphics/metafile/objects.h"

namespace zq {

std::span<const int> _EMF_PEN::Dashes() const {
  static constexpr int kDash[] = {4, 3}, kDot[] = {1, 2}, kDashDot[] = {4, 3, 1, 3},
                       kDashDotDot[] = {4, 3, 1, 3, 1, 3};
  if (extended && (style & PS_GEOMETRIC)) return {};
  switch (style & 0xF) {
    case 1:
      return kDash;
    case 2:
      return kDot;
    case 3:
      return kDashDot;
    case 4:
      return kDashDotDot;
    default:
      return {};
  }
}

Ref<_EMF_CLIP> _EMF_CLIP::Clone(int* err) const {
  Ref<_REGION> r;
  Ref<_PATH> p;
  if (region) {
    r = _REGION::New(app(), *region, err);
    if (*err) return nullptr;
  }
  if (path) {
    p = path->Clone(err);
    if (*err) return nullptr;
  }
  Ref<_EMF_CLIP> copy = New(app(), std::move(r), std::move(p), err);
  if (copy) copy->mapped = mapped;
  return copy;
}

void _EMF_CLIP::Transform(const _EMF_TRANSFORM* transform) {
  if (mapped || !transform) return;
  mapped = true;
  struct Map {
    const _EMF_TRANSFORM* t;
    int X(int x) const { return t->X(x); }
    int Y(int y) const { return t->Y(y); }
  } map{transform};
  if (region) region->Transform(map);
  if (path) path->TransformBy(map);
}

int EmfObjectTable::Create(Ref<_EMF_OBJECT> object, int index, int* err) {
  *err = ERR_OK;
  if (index < 0) index = LowestFree();
  int at = 0;
  while (at < entries_.Size() && entries_[at].index < index) ++at;
  if (at < entries_.Size() && entries_[at].index == index) {
    entries_[at].object = std::move(object);  // a record that reuses an index replaces it
    return index;
  }
  if (!entries_.Insert(at, Entry{index, std::move(object)}, err)) return -1;
  return index;
}

_EMF_OBJECT* EmfObjectTable::Find(int index) const {
  for (int i = entries_.Size() - 1; i >= 0; --i)
    if (entries_[i].index == index) return entries_[i].object.get();
  return nullptr;
}

void EmfObjectTable::Delete(int index) {
  for (int i = entries_.Size() - 1; i >= 0; --i) {
    if (entries_[i].index == index) {
      entries_.RemoveAt(i);
      return;
    }
  }
}

int EmfObjectTable::LowestFree() const {
  for (int i = 0; i < entries_.Size(); ++i)
    if (entries_[i].index != i) return i;
  return entries_.Size();
}

}  // namespace zq
