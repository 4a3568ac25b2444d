#include "chart/draw3d/surface_cells.h"

#include <algorithm>
#include <cmath>

namespace zq {

namespace {

/// The band search gives up after this many major steps from the starting bound.
constexpr int kBandSearchSteps = 30;

}  // namespace

double SurfaceBands::ValueTo(double v, double upper, double lower, int* band) const {
  double t = reversed ? minimum : maximum;
  double next = t;
  int i = 0;
  for (; i < kBandSearchSteps; ++i) {
    if (reversed) {
      next = log ? t * major : t + major;
      if (t <= v && v < next) break;
    } else {
      next = log ? t / major : t - major;
      if (next < v && v <= t) break;
    }
    t = next;
  }
  *band = std::max(0, count - i - 1);
  return reversed ? std::min(next, upper) : std::max(next, lower);
}

// ---- triangles

void _3D_OBJ_SURFACE::SetAreaPalette(_DC* dc, _VIEWER* viewer, int item, int* err) {
  *err = ERR_OK;
  if (palette_) palette_->SetBandFill(dc, viewer, BandOf(item), err);
}

void _3D_OBJ_SURFACE::SetLinePalette(_DC* dc, _VIEWER* viewer, int item, int* err) {
  *err = ERR_OK;
  if (palette_) palette_->SetBandPen(dc, viewer, BandOf(item), err);
}

// ---- cells

int SurfaceCellMaker::SurfaceFlag(double value, double lowest, double highest) const {
  if (bands_.reversed) return value == highest ? 2 : value == lowest ? 0 : 1;
  return value == lowest ? 0 : value == highest ? 2 : 1;
}

void SurfaceCellMaker::Make(const SurfaceCell& c, int* err) {
  *err = ERR_OK;
  const double values[4] = {c.a0, c.a1, c.b1, c.b0};
  for (double v : values)
    if (!std::isfinite(v)) return;
  const auto [lo, hi] = std::minmax_element(values, values + 4);
  const double lowest = *lo, highest = *hi;
  const double x[4] = {c.x0, c.x1, c.x1, c.x0};
  const double z[4] = {c.z - c.half_depth, c.z - c.half_depth, c.z + c.half_depth, c.z + c.half_depth};
  for (int i = 0; i < 4; ++i)
    corners_[i] = {static_cast<float>(x[i]), static_cast<float>(values[i]), static_cast<float>(z[i]),
                   SurfaceFlag(values[i], lowest, highest)};
  GetVectorMicMacIdx();
  const Triangle first{&corners_[start_], &corners_[Vector_Index(start_ - 1)], &corners_[end_]};
  const Triangle second{&corners_[start_], &corners_[Vector_Index(start_ + 1)], &corners_[end_]};
  if (lowest == highest) {
    MakeFlatTriangle(first, lowest, highest, lowest, err);
    if (!*err) MakeFlatTriangle(second, lowest, highest, lowest, err);
    return;
  }
  MakeTriangle(first, highest, lowest, err);
  if (!*err) MakeTriangle(second, highest, lowest, err);
}

void SurfaceCellMaker::GetVectorMicMacIdx() {
  // The walk starts at the highest value (the lowest with the axis reversed).
  const int first_flag = bands_.reversed ? 0 : 2, last_flag = 2 - first_flag;
  int firsts = 0, lasts = 0, top_first = -1, a_last = -1;
  for (int i = 0; i < 4; ++i) {
    if (corners_[i].flag == first_flag) ++firsts, top_first = i;
    if (corners_[i].flag == last_flag) ++lasts, a_last = i;
  }
  if (firsts == 0) {  // all four equal
    start_ = bands_.reversed ? 0 : 2;
    end_ = DiagonalIdx(start_);
  } else if (lasts == 1 && firsts >= 2) {
    end_ = a_last;
    start_ = DiagonalIdx(end_);
  } else {
    start_ = top_first;
    end_ = DiagonalIdx(start_);
  }
}

void SurfaceCellMaker::MakeTriangle(const Triangle& t, double highest, double lowest, int* err) {
  Owned<_3D_OBJ_SURFACE> object = _3D_OBJ_SURFACE::New(app_, palette_, err);
  if (*err) return;
  const double end = bands_.reversed ? highest : lowest;
  // Every step moves the level strictly towards the end, through a finite set of band boundaries,
  // or answers the end itself; so the walk always ends.
  double current = bands_.reversed ? lowest : highest;
  for (;;) {
    const double next = Vector_Making(t, current, highest, lowest);
    if (point_count_ > 0) {
      object->AddFace(kFaceTop, std::span(polygon_.data(), point_count_), {}, err, band_);
      if (*err) return;
    }
    if (next == end) break;
    current = next;
  }
  if (object->FaceCount() == 0) return;
  object->SetCentre(Vector_Center(t));
  scene_->Add(std::move(object), err);
}

void SurfaceCellMaker::MakeFlatTriangle(const Triangle& t, double value, double highest, double lowest,
                                        int* err) {
  Owned<_3D_OBJ_SURFACE> object = _3D_OBJ_SURFACE::New(app_, palette_, err);
  if (*err) return;
  bands_.ValueTo(value, highest, lowest, &band_);
  const _3D_VECTOR points[] = {PointOf(*t.start), PointOf(*t.middle), PointOf(*t.end)};
  object->AddFace(kFaceTop, points, {}, err, band_);
  if (*err) return;
  object->SetCentre(Vector_Center(t));
  scene_->Add(std::move(object), err);
}

double SurfaceCellMaker::Vector_Making(const Triangle& t, double current, double highest, double lowest) {
  point_count_ = 0;
  const double a = t.start->value, b = t.middle->value, c = t.end->value;
  double next;
  if (!bands_.reversed) {
    const double low = std::min({a, b, c});
    if (!(current > low)) return lowest;
    next = bands_.ValueTo(current, highest, low, &band_);
    // A search that gives up (data far beyond the axis, a zero or non-finite unit) makes no progress:
    // the rest of the triangle becomes one last band.
    if (!(next < current)) next = low;
    BandPolygon(t, next, current);
  } else {
    const double high = std::max({a, b, c});
    if (!(current < high)) return highest;
    next = bands_.ValueTo(current, high, lowest, &band_);
    if (!(next > current)) next = high;
    BandPolygon(t, current, next);
  }
  return next;
}

void SurfaceCellMaker::BandPolygon(const Triangle& t, double lo, double hi) {
  // The triangle clipped by value <= hi, then by value >= lo; values vary linearly along each edge,
  // and so do the heights between the two ends' heights.
  constexpr uint8_t kDiagonal = 1, kStartMiddle = 2, kMiddleEnd = 4;
  const auto corner = [&](const Corner& c, uint8_t edges) { return BandPoint{PointOf(c), c.value, edges}; };
  std::array<BandPoint, 8> ring = {corner(*t.end, kDiagonal | kMiddleEnd),
                                   corner(*t.start, kDiagonal | kStartMiddle),
                                   corner(*t.middle, kStartMiddle | kMiddleEnd)};
  int n = 3;
  const auto clip = [&](double level, bool keep_below) {
    std::array<BandPoint, 8> out;
    int m = 0;
    const auto inside = [&](const BandPoint& p) { return keep_below ? p.value <= level : p.value >= level; };
    for (int i = 0; i < n; ++i) {
      const BandPoint& p = ring[i];
      const BandPoint& q = ring[(i + 1) % n];
      if (inside(p)) out[m++] = p;
      if (inside(p) != inside(q)) {
        const auto r = static_cast<float>((level - p.value) / (q.value - p.value));
        const _3D_VECTOR at = {p.at.x + r * (q.at.x - p.at.x), p.at.y + r * (q.at.y - p.at.y),
                               p.at.z + r * (q.at.z - p.at.z)};
        out[m++] = {at, level, static_cast<uint8_t>(p.edges & q.edges)};
      }
    }
    ring = out;
    n = m;
  };
  clip(hi, true);
  clip(lo, false);

  // Drop repeated points, which a band touching a corner or a level through a corner leaves.
  int m = 0;
  for (int i = 0; i < n; ++i)
    if (m == 0 || !(ring[m - 1].at == ring[i].at)) ring[m++] = ring[i];
  while (m > 1 && ring[m - 1].at == ring[0].at) --m;
  if (m < 3) return;

  // Start after the polygon's side on the diagonal, so that side is the open one; a band that does
  // not reach the diagonal is closed by repeating its first point.
  int first = 0;
  bool open_side = false;
  for (int i = 0; i < m && !open_side; ++i) {
    if (ring[i].edges & ring[(i + 1) % m].edges & kDiagonal) {
      first = (i + 1) % m;
      open_side = true;
    }
  }
  for (int i = 0; i < m; ++i) polygon_[point_count_++] = ring[(first + i) % m].at;
  if (!open_side) polygon_[point_count_++] = polygon_[0];
}

_3D_VECTOR SurfaceCellMaker::PointOf(const Corner& c) const {
  return {c.x, static_cast<float>(heights_.ValuePos(c.value)), c.z};
}

_3D_VECTOR SurfaceCellMaker::Vector_Center(const Triangle& t) const {
  const _3D_VECTOR a = PointOf(*t.start), b = PointOf(*t.middle), c = PointOf(*t.end);
  return {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
}

}  // namespace zq
