/*
 * Builds, copies and transforms outlines kept as a chain of point chunks, for int and float
 * coordinates. Appends other than MoveTo go through BeginAppend, which gets room from GrowItem,
 * notes where the open sub-path starts and clears the previous end bit; Store then writes at
 * count_. Readers take a chunk's capacity as its length, so a chunk is trimmed to its points
 * before another is linked behind it. A path needs a point, normally from MoveTo, before lines,
 * curves or arcs. A memory shortage while building sticks in short_ until the path is emptied.
 */
#include "graphics/geometry/path.h"

#include <cstring>
#include <limits>

#include "base/numbers/saturate.h"
#include "base/numbers/std_lib.h"

namespace zq {
namespace {

/// New chunks start small and double up to this many points.
constexpr int kChunkMax = 4096;
constexpr int kChunkMin = 8;

// Int paths clamp here because a plain cast of an out-of-range double to int is undefined.
template <class T>
T Narrow(double v) {
  if constexpr (std::is_same_v<T, int>)
    return Saturate<int>(v);
  else
    return static_cast<T>(v);
}

// Ints multiply before dividing: 7 scaled by 100 / 30 gives 700 / 30 = 23, where dividing first
// would give 21. The quotient truncates towards zero, and den must not be 0.
template <class T>
T Scale(T v, T num, T den) {
  if constexpr (std::is_same_v<T, int>)
    return ClampToInt(int64_t{num} * v / den);
  else
    return v * (num / den);
}

}  // namespace

// One block holds the header and the three arrays, so a single free releases them together. With
// 4-byte coordinates and capacity 8 the arrays take 72 bytes after the header: x at 0, y at 32,
// flags at 64. The new chunk is not linked; the caller does that.
template <class T>
typename PathOf<T>::Chunk* PathOf<T>::NewChunk(int first, int capacity, int* err) {
  if (capacity < 1) capacity = 1;
  const size_t bytes = sizeof(Chunk) + size_t(capacity) * (2 * sizeof(T) + 1);
  auto* block = static_cast<unsigned char*>(ext_alloc(app(), bytes));
  if (!block) return Fail(err, ERR_NO_MEMORY, nullptr);
  auto* c = reinterpret_cast<Chunk*>(block);
  c->next = nullptr;
  c->x = reinterpret_cast<T*>(block + sizeof(Chunk));
  c->y = c->x + capacity;
  c->flags = reinterpret_cast<uint8_t*>(c->y + capacity);
  c->first = first;
  c->capacity = capacity;
  return c;
}

template <class T>
void PathOf<T>::FreeChunk(Chunk* chunk) {
  ext_free(app(), chunk);
}

template <class T>
void PathOf<T>::SetSize(int n, int* err) {
  *err = ERR_OK;
  // Existing storage is kept whatever its size, and that counts as success.
  if (first_) return;
  Chunk* c = NewChunk(0, n, err);
  if (!c) return;
  first_ = last_ = c;
}

template <class T>
void PathOf<T>::GrowItem(int n, int* err) {
  *err = ERR_OK;
  // Room is counted in the last chunk alone, so an element is not split. With 7 of 8 places used,
  // a curve needing 3 leaves the last place empty and starts a new chunk at index 7.
  if (last_ && last_->first + last_->capacity - count_ >= n) return;
  // The new chunk is as large as the path so far, within 8 to 4096, so the total doubles: 8, 16,
  // 32 points. A larger n overrides the upper limit.
  int capacity = count_ < kChunkMin ? kChunkMin : count_ > kChunkMax ? kChunkMax : count_;
  if (capacity < n) capacity = n;
  Chunk* c = NewChunk(count_, capacity, err);
  if (!c) return;
  if (!last_) {
    first_ = last_ = c;
    return;
  }
  // The finished chunk's capacity becomes what it holds: a reader takes its capacity as its length,
  // and its points stay where they are.
  last_->capacity = count_ - last_->first;
  last_->next = c;
  last_ = c;
}

template <class T>
void PathOf<T>::RemoveAllItem() {
  for (Chunk* c = first_; c;) {
    Chunk* next = c->next;
    FreeChunk(c);
    c = next;
  }
  first_ = last_ = open_chunk_ = nullptr;
  count_ = open_start_ = 0;
  // An emptied path can be built again after a shortage.
  short_ = false;
}

template <class T>
void PathOf<T>::SetZeroLength() {
  short_ = false;
  if (!first_) return;
  for (Chunk* c = first_->next; c;) {
    Chunk* next = c->next;
    FreeChunk(c);
    c = next;
  }
  // The kept chunk has its present capacity, which is the trimmed one if other chunks followed it.
  first_->next = nullptr;
  last_ = first_;
  count_ = open_start_ = 0;
  open_chunk_ = nullptr;
}

template <class T>
void PathOf<T>::Pack(int* err) {
  if (count_ == 0) return Fail(err, ERR_FAILED);
  *err = ERR_OK;
  const int held = count_ - last_->first;
  if (held == last_->capacity) return;
  // Unlike the trim in GrowItem, this gives the spare memory back, by copying into a smaller
  // block. If the allocation fails, the path is unchanged.
  Chunk* trimmed = NewChunk(last_->first, held, err);
  if (!trimmed) return;
  std::memcpy(trimmed->x, last_->x, sizeof(T) * held);
  std::memcpy(trimmed->y, last_->y, sizeof(T) * held);
  std::memcpy(trimmed->flags, last_->flags, held);
  // The chain is singly linked, so the pointer leading to last_ is searched from the head; it may
  // be first_ itself.
  Chunk** link = &first_;
  while (*link != last_) link = &(*link)->next;
  *link = trimmed;
  // MarkClosed writes through open_chunk_, so it must not keep pointing at the block about to be
  // freed.
  if (open_chunk_ == last_) open_chunk_ = trimmed;
  FreeChunk(last_);
  last_ = trimmed;
}

template <class T>
typename PathOf<T>::Chunk* PathOf<T>::ChunkOf(int index) const {
  // Appends and closes look at the last points: try the last chunk before walking the chain.
  if (last_ && index >= last_->first && index < last_->first + last_->capacity) return last_;
  for (Chunk* c = first_; c; c = c->next)
    if (index >= c->first && index < c->first + c->capacity) return c;
  return nullptr;
}

template <class T>
T PathOf<T>::XAt(int i) const {
  const Chunk* c = ChunkOf(i);
  return c->x[i - c->first];
}
template <class T>
T PathOf<T>::YAt(int i) const {
  const Chunk* c = ChunkOf(i);
  return c->y[i - c->first];
}
template <class T>
uint8_t PathOf<T>::FlagAt(int i) const {
  const Chunk* c = ChunkOf(i);
  return c->flags[i - c->first];
}

// Does not check for room: c must be the last chunk and have a free place, which GrowItem ensures
// beforehand.
template <class T>
void PathOf<T>::Store(Chunk* c, T x, T y, uint8_t flag) {
  const int i = count_ - c->first;
  c->x[i] = x;
  c->y[i] = y;
  c->flags[i] = flag;
  ++count_;
}

template <class T>
typename PathOf<T>::Chunk* PathOf<T>::BeginAppend(int n, int* err) {
  if (count_ == 0) return Fail(err, ERR_FAILED, nullptr);
  GrowItem(n, err);
  if (*err) return nullptr;
  // GrowItem may have replaced last_, so the start of a new open sub-path is recorded after it,
  // when last_ is the chunk that takes the next point.
  if (!open_chunk_) {
    open_chunk_ = last_;
    open_start_ = count_;
  }
  // The previous point sits in an earlier chunk when GrowItem has just linked a new one.
  Chunk* prev = ChunkOf(count_ - 1);
  prev->flags[count_ - 1 - prev->first] &= static_cast<uint8_t>(~PATH_END);
  return last_;
}

template <class T>
void PathOf<T>::MoveTo(T x, T y, int* err) {
  if (IsShort(err)) return;
  // A MoveTo straight after another overwrites the lone start point instead of leaving an empty
  // sub-path behind.
  if (open_chunk_ && count_ - open_start_ == 1) {
    const int i = open_start_ - open_chunk_->first;
    open_chunk_->x[i] = x;
    open_chunk_->y[i] = y;
    return;
  }
  GrowItem(1, err);
  if (*err) return NoteShortage(*err);
  open_chunk_ = last_;
  open_start_ = count_;
  Store(last_, x, y, PATH_START | PATH_END);
}

template <class T>
void PathOf<T>::LineTo(T x, T y, int* err) {
  if (IsShort(err)) return;
  Chunk* c = BeginAppend(1, err);
  if (!c) return NoteShortage(*err);
  Store(c, x, y, PATH_KIND_LINE | PATH_END);
}

template <class T>
void PathOf<T>::CurveTo(T x1, T y1, T x2, T y2, T x3, T y3, int* err) {
  if (IsShort(err)) return;
  Chunk* c = BeginAppend(3, err);
  if (!c) return NoteShortage(*err);
  Store(c, x1, y1, PATH_KIND_CURVE);
  Store(c, x2, y2, PATH_KIND_CURVE);
  Store(c, x3, y3, PATH_KIND_LINE | PATH_END);
}

template <class T>
void PathOf<T>::AddPair(uint8_t kind, T xe, T ye, T xc, T yc, int* err) {
  if (IsShort(err)) return;
  Chunk* c = BeginAppend(2, err);
  if (!c) return NoteShortage(*err);
  // The centre is stored before the end point, the reverse of the parameter order, so the element
  // finishes on the point where the next one begins.
  Store(c, xc, yc, kind);
  Store(c, xe, ye, PATH_KIND_LINE | PATH_END);
}

template <class T>
void PathOf<T>::AddEllipse(uint8_t kind, T x1, T y1, T x2, T y2, T x3, T y3, T start, T end, int* err) {
  if (IsShort(err)) return;
  Chunk* c = BeginAppend(4, err);
  if (!c) return NoteShortage(*err);
  Store(c, x1, y1, kind);
  Store(c, x2, y2, kind);
  Store(c, x3, y3, kind);
  // The angles travel as a fourth point whose kind makes ForEachPoint skip it, so moving or
  // scaling the path leaves them alone.
  Store(c, start, end, PATH_PARAM_END);
}

// Needs an open sub-path. Flagging the start as well lets a reader know there that the figure
// closes; for a single point both writes hit the same byte.
template <class T>
void PathOf<T>::MarkClosed() {
  open_chunk_->flags[open_start_ - open_chunk_->first] |= PATH_CLOSED;
  Chunk* c = ChunkOf(count_ - 1);
  c->flags[count_ - 1 - c->first] |= PATH_CLOSED;
  open_chunk_ = nullptr;
  open_start_ = 0;
}

template <class T>
void PathOf<T>::Close(int* err) {
  if (IsShort(err)) return;
  if (count_ == 0 || !open_chunk_) return;
  const int i = open_start_ - open_chunk_->first;
  const T sx = open_chunk_->x[i], sy = open_chunk_->y[i];
  // A lone point gets a line to itself, a segment of zero length. Points (0,0), (10,0), (10,10)
  // gain a fourth at (0,0); had the last one been (0,0) already, just the flags would change.
  if (count_ - open_start_ == 1 || LastX() != sx || LastY() != sy) {
    LineTo(sx, sy, err);
    if (*err) return;
  }
  MarkClosed();
}

template <class T>
void PathOf<T>::SetClose(int* err) {
  *err = ERR_OK;
  if (count_ == 0 || !open_chunk_) return;
  MarkClosed();
}

template <class T>
T PathOf<T>::LastX() const {
  // -1 is also a legal coordinate, so use Length() to recognise an empty path.
  return count_ ? XAt(count_ - 1) : T(-1);
}
template <class T>
T PathOf<T>::LastY() const {
  return count_ ? YAt(count_ - 1) : T(-1);
}

// Measures the stored points, control points and arc centres included, not the drawn curve. A half
// circle from (0,10) around (10,10) to (20,10) reports a height of 0.
template <class T>
void PathOf<T>::QueryBoundrect(T& left, T& top, T& right, T& bottom) const {
  T l = std::numeric_limits<T>::max(), t = l, r = -l, b = -l;
  bool any = false;
  ForEachPoint([&](T x, T y, uint8_t) {
    any = true;
    if (x < l) l = x;
    if (x > r) r = x;
    if (y < t) t = y;
    if (y > b) b = y;
  });
  if (!any) l = t = r = b = 0;
  left = l, top = t, right = r, bottom = b;
}

template <class T>
void PathOf<T>::getCenter(T& x, T& y) const {
  T l, t, r, b;
  QueryBoundrect(l, t, r, b);
  if constexpr (std::is_same_v<T, int>) {
    // The width is taken in 64 bits because r - l can overflow an int. Limits -3 and 4 give -3 + 7
    // / 2 = 0.
    x = ClampToInt(l + (int64_t{r} - l) / 2);
    y = ClampToInt(t + (int64_t{b} - t) / 2);
  } else {
    x = l + (r - l) / 2;
    y = t + (b - t) / 2;
  }
}

template <class T>
void PathOf<T>::GetSize(T& w, T& h) const {
  T mw = 0, mh = 0;
  ForEachPoint([&](T x, T y, uint8_t) {
    if (x > mw) mw = x;
    if (y > mh) mh = y;
  });
  w = mw, h = mh;
}

template <class T>
bool PathOf<T>::IsRectangle() const {
  // The five points are read straight from the first chunk, so a rectangle spread over two chunks
  // is answered with false.
  if (count_ != 5 || !first_ || first_->capacity <= 4) return false;
  const T* x = first_->x;
  const T* y = first_->y;
  const uint8_t* f = first_->flags;
  if (!(f[4] & PATH_CLOSED) || x[4] != x[0] || y[4] != y[0]) return false;
  // Zero flags mean plain line ends, which rules out curves, arcs and a second sub-path starting
  // among these points.
  if (f[1] || f[2] || f[3]) return false;
  return (x[0] == x[1] && y[1] == y[2] && x[2] == x[3] && y[3] == y[0]) ||
         (y[0] == y[1] && x[1] == x[2] && y[2] == y[3] && x[3] == x[0]);
}

template <class T>
bool PathOf<T>::getRectBound(T& x0, T& y0, T& x1, T& y1, T& x3, T& y3) const {
  // Checks just that five points lie in the first chunk, not that they form a rectangle;
  // IsRectangle answers that.
  if (count_ <= 4 || !first_ || first_->capacity <= 4) {
    x0 = y0 = x1 = y1 = x3 = y3 = 0;
    return false;
  }
  x0 = first_->x[0], y0 = first_->y[0];
  x1 = first_->x[1], y1 = first_->y[1];
  x3 = first_->x[3], y3 = first_->y[3];
  return true;
}

// The last chunk must already be trimmed, or readers would count its unused places as points. Flag
// bytes are copied, but the other path's open sub-path is not taken over.
template <class T>
void PathOf<T>::CopyPoints(const PathOf& other, int* err) {
  *err = ERR_OK;
  if (other.count_ == 0) return;
  Chunk* c = NewChunk(count_, other.count_, err);
  if (!c) return;
  int at = 0;
  other.ForEachChunk([&](const Chunk& from, int n) {
    std::memcpy(c->x + at, from.x, sizeof(T) * n);
    std::memcpy(c->y + at, from.y, sizeof(T) * n);
    std::memcpy(c->flags + at, from.flags, n);
    at += n;
  });
  if (last_) {
    last_->next = c;
  } else {
    first_ = c;
  }
  last_ = c;
  count_ += other.count_;
}

template <class T>
void PathOf<T>::Append(const PathOf& other, int* err) {
  *err = ERR_OK;
  if (count_ > 0) {
    Pack(err);
    if (*err) return;
  } else {
    // An empty path may still own a chunk with spare capacity, which would break the walk if the
    // copy were linked behind it.
    RemoveAllItem();
  }
  CopyPoints(other, err);
}

// The old points go first, so other must be a different path.
template <class T>
void PathOf<T>::CopyFrom(const PathOf& other, int* err) {
  RemoveAllItem();
  CopyPoints(other, err);
}

template <class T>
void PathOf<T>::SetPath(const PathOf* other) {
  SetZeroLength();
  // Nothing is allocated or reported when the room is too small; compare Length() afterwards to
  // learn whether the copy took place.
  if (!other || !first_ || first_->capacity < other->count_) return;
  int at = 0;
  other->ForEachChunk([&](const Chunk& from, int n) {
    std::memcpy(first_->x + at, from.x, sizeof(T) * n);
    std::memcpy(first_->y + at, from.y, sizeof(T) * n);
    std::memcpy(first_->flags + at, from.flags, n);
    at += n;
  });
  count_ = other->count_;
}

template <class T>
void PathOf<T>::Merge(PathOf& other) {
  if (other.count_ == 0) return;
  if (count_ == 0)
    RemoveAllItem();
  else
    last_->capacity = count_ - last_->first;  // trimmed in place, as a full chunk is
  // Drop empty chunks at the end of other's chain, then shift the indexes.
  int walked = 0;
  Chunk* tail = nullptr;
  // Nothing is copied, so merging needs no memory. Onto 5 points, chunks holding 8 and 3 get first
  // indexes 5 and 13, and the total becomes 16.
  for (Chunk* c = other.first_; c && walked < other.count_; c = c->next) {
    c->first = count_ + walked;
    walked += c->capacity < other.count_ - walked ? c->capacity : other.count_ - walked;
    tail = c;
  }
  for (Chunk* c = tail->next; c;) {
    Chunk* next = c->next;
    other.FreeChunk(c);
    c = next;
  }
  tail->next = nullptr;
  if (last_)
    last_->next = other.first_;
  else
    first_ = other.first_;
  last_ = tail;
  // The other path's open sub-path becomes the current one, its start shifted by the old count;
  // this must precede the change to count_.
  if (other.open_chunk_) {
    open_chunk_ = other.open_chunk_;
    open_start_ = other.open_start_ + count_;
  }
  count_ += other.count_;
  other.first_ = other.last_ = other.open_chunk_ = nullptr;
  other.count_ = other.open_start_ = 0;
}

template <class T>
void PathOf<T>::Move(T dx, T dy) {
  ForEachPoint([&](T& x, T& y, uint8_t) {
    if constexpr (std::is_same_v<T, int>) {
      x = ClampToInt(int64_t{x} + dx);
      y = ClampToInt(int64_t{y} + dy);
    } else {
      x += dx;
      y += dy;
    }
  });
}

template <class T>
void PathOf<T>::Sizing(T oldW, T oldH, T newW, T newH) {
  if (oldW == 0 || oldH == 0) return;
  ForEachPoint([&](T& x, T& y, uint8_t) {
    x = Scale<T>(x, newW, oldW);
    y = Scale<T>(y, newH, oldH);
  });
}

template <class T>
void PathOf<T>::SizeTo(T w, T h) {
  const bool wide = w > 0, tall = h > 0;
  ForEachPoint([&](T& x, T& y, uint8_t) {
    // A size of 0 or less scales by 1 / 43200 instead, so 21600 becomes 0.5 in a float path and
    // truncates to 0 in an int path.
    x = wide ? Scale<T>(x, w, T(21600)) : Scale<T>(x, T(1), T(43200));
    y = tall ? Scale<T>(y, h, T(21600)) : Scale<T>(y, T(1), T(43200));
  });
}

template <class T>
void PathOf<T>::SizeTo2(T w, T h, T left, T top, T right, T bottom) {
  if constexpr (std::is_same_v<T, int>) {
    // Mapping the box (100,100)-(300,200) onto 50 x 50 gives factors 0.25 and 0.5, so x = 200
    // becomes 25. An empty or inverted box leaves the path untouched.
    if (int64_t{right} - left < 1 || int64_t{bottom} - top < 1) return;
    const float sx = static_cast<float>(w) / static_cast<float>(int64_t{right} - left);
    const float sy = static_cast<float>(h) / static_cast<float>(int64_t{bottom} - top);
    ForEachPoint([&](int& x, int& y, uint8_t) {
      x = Saturate(sx * static_cast<float>(int64_t{x} - left));
      y = Saturate(sy * static_cast<float>(int64_t{y} - top));
    });
  } else {
    T mx, my;
    GetSize(mx, my);
    if (mx == 0 || my == 0) return;
    const float sx = w / mx, sy = h / my;
    ForEachPoint([&](float& x, float& y, uint8_t) {
      x *= sx;
      y *= sy;
    });
  }
}

template <class T>
void PathOf<T>::Transform(T dx, T dy, T w, T h, int angle, bool flipV, bool flipH, int) {
  const int a = _StdLib::angle(angle);
  const float sn = static_cast<float>(_StdLib::angle2sin(a)), cs = static_cast<float>(_StdLib::angle2cos(a));
  const double hw = static_cast<double>(w) * 0.5, hh = static_cast<double>(h) * 0.5;
  ForEachPoint([&](T& x, T& y, uint8_t) {
    double px = x, py = y;
    if constexpr (!std::is_same_v<T, int>) {
      // Float paths flip before the turn and int paths after it; the order matters, because a
      // single flip and a turn do not commute.
      if (flipV) py = h - py;
      if (flipH) px = w - px;
    }
    if (a != 0) {
      // Both offsets from the box centre are taken before px changes, since py needs the old px.
      const double X = px - hw, Y = py - hh;
      px = cs * X + sn * Y + hw;
      py = -sn * X + cs * Y + hh;
    }
    if constexpr (std::is_same_v<T, int>) {
      int ix = Saturate(px), iy = Saturate(py);
      if (flipV) iy = ClampToInt(int64_t{h} - iy);
      if (flipH) ix = ClampToInt(int64_t{w} - ix);
      x = ClampToInt(int64_t{ix} + dx);
      y = ClampToInt(int64_t{iy} + dy);
    } else {
      x = static_cast<float>(px + dx);
      y = static_cast<float>(py + dy);
    }
  });
}

template <class T>
void PathOf<T>::ExpRotate(T cx, T cy, int tenths) {
  const int a = _StdLib::exp_angle(tenths);
  // Returning early keeps the coordinates exact, with no trip through floating point.
  if (a == 0) return;
  const float sn = static_cast<float>(_StdLib::exp_angle2sin(a));
  const float cs = static_cast<float>(_StdLib::exp_angle2cos(a));
  ForEachPoint([&](T& x, T& y, uint8_t) {
    const double X = static_cast<double>(x) - cx, Y = static_cast<double>(y) - cy;
    x = Narrow<T>(cs * X + sn * Y + cx);
    y = Narrow<T>(-sn * X + cs * Y + cy);
  });
}

// The member definitions are visible in this source alone, so another coordinate type would need
// its own instantiation here.
template class PathOf<int>;
template class PathOf<float>;

// Out of line, so that the class's virtual table lives with its template's.
_PATH::~_PATH() = default;
_F_PATH::~_F_PATH() = default;

// A failure in either step returns null, and the half-built path is released with its reference.
Ref<_PATH> _PATH::New(void* app, int n, int* err) {
  Ref<_PATH> path = New(app, err);
  if (path) path->SetSize(n, err);
  return *err ? Ref<_PATH>() : path;
}

// The path and size texts of the markup reader are not carried over to the copy.
Ref<_PATH> _PATH::Clone(int* err) const {
  Ref<_PATH> copy = New(app(), err);
  if (copy) copy->CopyFrom(*this, err);
  return *err ? Ref<_PATH>() : copy;
}

Ref<_F_PATH> _F_PATH::New(void* app, int n, int* err) {
  Ref<_F_PATH> path = New(app, err);
  if (path) path->SetSize(n, err);
  return *err ? Ref<_F_PATH>() : path;
}

Ref<_F_PATH> _F_PATH::Clone(int* err) const {
  Ref<_F_PATH> copy = New(app(), err);
  if (copy) copy->CopyFrom(*this, err);
  return *err ? Ref<_F_PATH>() : copy;
}

}  // namespace zq
