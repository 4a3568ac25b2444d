/*
 * Shares equal pens, brushes and fonts between metafiles, keeps a metafile's objects under their
 * index, and copies and maps clips. A new object goes through the pool, where a hash picks a
 * bucket and a full comparison picks the object, and the one that comes out can then be put into
 * the index table. Both hold counted references, so deleting an index leaves the object alive
 * wherever else it is held.
 */
#include "graphics/metafile/objects.h"

#include "graphics/font/font_style.h"

namespace zq {

// The spans point at static arrays, so they outlive the call. An extended geometric pen answers no
// dashes whatever its low bits say; any other pen with style 3 answers 4, 3, 1, 3.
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
  // Without the flag Transform would map the copied coordinates a second time.
  if (copy) copy->mapped = mapped;
  return copy;
}

// A null transform still scales: MapX turns 5 into 5 * 16 = 80, and a second run would make that
// 1280.
void _EMF_CLIP::Transform(const _EMF_TRANSFORM* transform) {
  if (mapped) return;
  mapped = true;
  struct Map {
    const _EMF_TRANSFORM* t;
    int X(int x) const { return _EMF_TRANSFORM::MapX(t, x); }
    int Y(int y) const { return _EMF_TRANSFORM::MapY(t, y); }
  } map{transform};
  if (region) region->Transform(map);
  if (path) path->TransformBy(map);
}

// Leaves out italic, escapement and some other font fields, which only puts such fonts into one
// bucket for Equal to tell apart. A field mixed in here has to be compared in Equal too, or equal
// objects would land in different buckets.
uint64_t _EMF_OBJECT_POOL::Key(const _EMF_OBJECT& object) {
  uint64_t key = static_cast<uint64_t>(object.Type()) << 56;
  auto mix = [&key](int64_t v) { key = (key ^ static_cast<uint64_t>(v)) * 0x100000001B3ull; };
  switch (object.Type()) {
    case EMF_OBJECT_BRUSH: {
      const auto& b = static_cast<const _EMF_BRUSH&>(object);
      mix(b.style), mix(b.colour), mix(b.hatch);
      break;
    }
    case EMF_OBJECT_PEN: {
      const auto& p = static_cast<const _EMF_PEN&>(object);
      mix(p.style), mix(p.width), mix(p.colour), mix(p.extended), mix(p.brush_style);
      break;
    }
    case EMF_OBJECT_FONT: {
      const auto& f = static_cast<const _EMF_FONT&>(object);
      mix(f.height), mix(f.width), mix(f.weight), mix(f.char_set), mix(f.face.Size());
      for (uint16_t c : f.face) mix(c);
      break;
    }
    default:
      break;
  }
  return key;
}

bool _EMF_OBJECT_POOL::Equal(const _EMF_OBJECT& a, const _EMF_OBJECT& b) {
  if (a.Type() != b.Type()) return false;
  switch (a.Type()) {
    case EMF_OBJECT_BRUSH: {
      const auto &x = static_cast<const _EMF_BRUSH&>(a), &y = static_cast<const _EMF_BRUSH&>(b);
      return !x.pattern && !y.pattern && x.style == y.style && x.colour == y.colour && x.hatch == y.hatch;
    }
    case EMF_OBJECT_PEN: {
      const auto &x = static_cast<const _EMF_PEN&>(a), &y = static_cast<const _EMF_PEN&>(b);
      return x.style == y.style && x.width == y.width && x.colour == y.colour && x.extended == y.extended &&
             x.brush_style == y.brush_style;
    }
    case EMF_OBJECT_FONT: {
      const auto &x = static_cast<const _EMF_FONT&>(a), &y = static_cast<const _EMF_FONT&>(b);
      if (x.height != y.height || x.width != y.width || x.escapement != y.escapement ||
          x.orientation != y.orientation || x.weight != y.weight || x.italic != y.italic ||
          x.underline != y.underline || x.strike_out != y.strike_out || x.char_set != y.char_set ||
          x.face.Size() != y.face.Size())
        return false;
      // The lengths are equal by now, so one index serves both faces.
      for (int i = 0; i < x.face.Size(); ++i)
        if (x.face[i] != y.face[i]) return false;
      return true;
    }
    default:
      return false;  // empty objects stand only for their index
  }
}

Ref<_EMF_OBJECT> _EMF_OBJECT_POOL::Intern(Ref<_EMF_OBJECT> object, int* err) {
  *err = ERR_OK;
  if (!object || object->Type() == EMF_OBJECT_EMPTY) return object;
  if (object->Type() == EMF_OBJECT_BRUSH && static_cast<_EMF_BRUSH*>(object.get())->pattern) return object;
  Array<Ref<_EMF_OBJECT>>* bucket = buckets_.GetOrAdd(Key(*object), err);
  if (*err) return object;  // not shared, still usable
  // GetOrAdd may just have made the bucket, which gets its app before the first Add.
  if (bucket->Empty()) bucket->SetApp(app());
  for (const Ref<_EMF_OBJECT>& held : *bucket)
    if (Equal(*held, *object)) return held;
  if (bucket->Add(object, err)) ++count_;
  *err = ERR_OK;
  return object;
}

int EmfObjectTable::Create(Ref<_EMF_OBJECT> object, int index, int* err) {
  *err = ERR_OK;
  if (index < 0) index = LowestFree();
  int at = 0;
  while (at < entries_.Size() && entries_[at].index < index) ++at;
  if (at < entries_.Size() && entries_[at].index == index) {
    // A record that reuses an index replaces it, as the writer's player overwrites its handle
    // slot: deleting the index later leaves nothing there, not the older object.
    entries_[at].object = std::move(object);
    return index;
  }
  if (!entries_.Insert(at, Entry{index, std::move(object)}, err)) return -1;
  return index;
}

// The pointer is borrowed: a caller that keeps the object past Delete takes its own reference.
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

// Relies on Create keeping the indices sorted, unique and not negative: with 0, 1 and 3 held,
// position 2 holds 3, so 2 is free.
int EmfObjectTable::LowestFree() const {
  for (int i = 0; i < entries_.Size(); ++i)
    if (entries_[i].index != i) return i;
  return entries_.Size();
}

void _EMF_FONT::ToFontStyle(_FontStyle* style, int size, int width, int* err) const {
  *err = ERR_OK;
  style->bold = Bold();
  style->italic = italic;
  style->widthPercent = width == -1 ? this->width : width;
  style->size = size > 0 ? size : height;
  // An empty face leaves the font name already in the style.
  if (!face.Empty()) style->SetFontName(face.Data(), face.Size(), err);
}

}  // namespace zq
