/*
 * Draws a pie chart as a tilted disc with a side wall, one slice at a time. CalcPosition has to
 * run first, because DrawAxisChart lays out the disc from the plot_ and room_ it leaves behind.
 * DrawAxisChart then picks the series, turns the points' shares into slices sorted from back to
 * front, and paints slices before labels. PieDisc holds the geometry and appends outlines to the
 * one shared path in cx_, which is emptied before each outline and moved to the page by the frame
 * offset at painting.
 */
#include "chart/draw/pie/pie3d_drawer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/numbers/saturate.h"
#include "chart/draw/pie/pie_series.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/device/dc.h"
#include "graphics/geometry/path.h"

namespace zq {

namespace {

constexpr int kTurn = 3600;
constexpr int kSampleStep = 5;    // the explosion limit is sampled every half degree
constexpr int kShadeLevel = 128;  // walls and cut faces are this much darker
constexpr int kLabelWidth = 500, kLabelHeight = 250, kLabelRight = 125;
constexpr double kLabelRadius = 0.7;
/// The depth of the wall at elevations up to 20 degrees, as a share of the radius, at 100 % height.
const double kWallDepth = 1.4 * std::sin(10.0 * M_PI / 180.0);

// The remainder keeps the sign of a negative angle, hence the added turn and second remainder: -50
// gives 3550, and 3700 gives 100.
int Norm(int64_t angle) { return static_cast<int>(((angle % kTurn) + kTurn) % kTurn); }
/// The end of a span, past its start; equal angles are a whole turn.
int SpanEnd(int start, int end) { return end <= start ? end + kTurn : end; }

}  // namespace

// ---- The disc

PieDisc PieDisc::LayOut(const ChartRect& plot, int elevation, int height, const PieRoom& room, int largest) {
  const int e = std::clamp(elevation, 10, 80);
  const int h = std::clamp(height, 5, 500);
  const double sine = std::sin(e * M_PI / 180.0);
  // Up to 20 degrees the wall keeps its full depth; above that it tapers by (90 - e) / 70, which
  // is 1 at 20 degrees, so there is no jump, and a half at 55. With radius 1000, height 100 and
  // elevation 30, 243 becomes 208.
  auto depth_of = [&](int rx) {
    const int64_t d = int64_t{Saturate(rx * kWallDepth)} * 100 / h;
    return ClampToInt(e > 20 ? d * (90 - e) / 70 : d);
  };
  PieDisc disc;
  disc.rx = std::max(plot.width / 2, 0);
  disc.ry = Saturate(disc.rx * sine);
  disc.depth = depth_of(disc.rx);
  const int64_t tall = 2 * int64_t{disc.ry} + disc.depth;
  // Top face and wall both scale with rx, so one proportional step is enough to fit. If rx 1000
  // needs 1208 units and the plot has 604, rx becomes 500 and the other two are derived again from
  // it. The test for a positive total keeps the division away from zero.
  if (tall > plot.height && tall > 0) {
    disc.rx = ClampToInt(int64_t{disc.rx} * std::max(plot.height, 0) / tall);
    disc.ry = Saturate(disc.rx * sine);
    disc.depth = depth_of(disc.rx);
  }
  // Centred in the plot, as the flat pies are.
  disc.cx = plot.x + plot.width / 2;
  // Top face and wall are centred together, so the centre of the top face lies half the wall depth
  // above the middle of the plot.
  disc.cy = ClampToInt(plot.y + (plot.height - (2 * int64_t{disc.ry} + disc.depth)) / 2 + disc.ry);
  disc.room = room;
  // Explosion measures the rim of the top face only; lowering the limit by the depth leaves space
  // for the wall hanging below it. This changes the disc's own copy of the room.
  disc.room.bottom -= disc.depth;
  disc.room.radius_scale = PieRoom::ScaleFor(largest);
  return disc;
}

// Limits the wished explosion by finding the direction, among those the moved slice covers, in
// which the border is nearest to the disc's centre, then comparing the rim's reach in that
// direction. Zero and negative wishes give 0. The outline methods call this themselves, so callers
// pass the unlimited percentage.
int PieDisc::Explosion(int percent, int start, int end) const {
  const int p = std::max(percent, 0);
  if (p == 0) return 0;
  const int centre = PieAngles::Center(start, end);
  const int half = PieAngles::Distance(centre, end);
  // Seen from the disc's centre, a slice covers a narrower angle the further it moves out, so
  // fewer directions matter. At 100 percent a half span of 900 shrinks to 450.
  const int delta = Saturate(100.0 / (p + 100.0) * half);
  int nearest = INT32_MAX, at = centre;
  for (int64_t a = int64_t{centre} - delta;; a += kSampleStep) {
    // The last step is cut back to the far edge exactly, so that edge is sampled too and the loop
    // ends there.
    if (a > centre + delta) a = centre + delta;
    const int d = room.BorderDistance(cx, cy, Norm(a));
    if (d < nearest) nearest = d, at = Norm(a);
    if (a == centre + delta) break;
  }
  const double ra = rx * room.radius_scale, rb = ry * room.radius_scale;
  const double s = PieAngles::Sin(at), c = PieAngles::Cos(at);
  auto reach = [&](double grow) {
    return static_cast<int>(std::hypot(Saturate(ra * grow * s), Saturate(rb * grow * c)));
  };
  // A wish that stays inside is returned unchanged; otherwise the gap beyond the rim is expressed
  // in percent of the rim's distance. With the rim at 400 and the border at 500, a wish of 50
  // reaches 600 and is reduced to 25. A border closer than the rim gives 0.
  if (reach(1.0 + p / 100.0) < nearest) return p;
  const int d0 = reach(1.0);
  if (d0 <= 0) return 0;
  return ClampToInt(int64_t{std::max(nearest - d0, 0)} * 100 / d0);
}

int PieDisc::Key(int start, int end) const {
  // Equal angles would count as a whole turn, whose centre is on the opposite side, so a slice of
  // no width uses its own angle. The explosion does not enter the key.
  const int mid = start == end ? start : PieAngles::Center(start, end);
  return Saturate(cy - ry * room.radius_scale * PieAngles::Cos(mid));
}

PiePoint PieDisc::Rim(double ex, double ey, double a, double b, int angle) const {
  return {Saturate(ex + a * PieAngles::Sin(angle)), Saturate(ey - b * PieAngles::Cos(angle))};
}

// The shift uses the ellipse's own radii, so it is foreshortened like the disc: with radii 400 and
// 200, 25 percent moves a slice by 100 to the right but only by 50 towards the front.
void PieDisc::Centre(int percent, int start, int end, double* ex, double* ey) const {
  const int e = Explosion(percent, start, end);
  const int t = PieAngles::Center(start, end);
  const double a = rx * room.radius_scale, b = ry * room.radius_scale;
  *ex = Saturate(cx + a * e / 100.0 * PieAngles::Sin(t));
  *ey = Saturate(cy - b * e / 100.0 * PieAngles::Cos(t));
}

void PieDisc::Top(_PATH* path, int percent, int start, int end, int* err) const {
  double ex, ey;
  Centre(percent, start, end, &ex, &ey);
  const double a = rx * room.radius_scale, b = ry * room.radius_scale;
  const PiePoint p = Rim(ex, ey, a, b, start);
  path->MoveTo(Saturate(ex), Saturate(ey), err);
  path->LineTo(p.x, p.y, err);
  path->EllipseTo(Saturate(ex), Saturate(ey), Saturate(a), Saturate(b), start, SpanEnd(start, end), err);
  path->Close(err);
}

void PieDisc::Sides(_PATH* path, int percent, int start, int end, int* err) const {
  double ex, ey;
  Centre(percent, start, end, &ex, &ey);
  const double a = rx * room.radius_scale, b = ry * room.radius_scale;
  const int stop = SpanEnd(start, end);
  // The front half, this turn and the next: a slice meets at most two of its parts.
  for (int front : {900, 900 + kTurn}) {
    // A slice from 2000 to 1500 has its stop at 5100 and gets two walls, 2000..2700 and
    // 4500..5100. The second front range is needed because a stop past the turn is not wrapped
    // back.
    const int from = std::max(start, front), to = std::min(stop, front + 1800);
    if (from < to) AddWall(path, ex, ey, a, b, from, to, err);
  }
  // A cut face faces the viewer when its outward side points down the page.
  const int s = Norm(start), e = Norm(end);
  // A start edge at 2700 has its slice above it, so its face looks down the page; an end edge at
  // 900 does likewise. Edges at 0 and 1800 are seen edge-on and have no area, hence the strict
  // comparisons.
  if (s > 1800) AddCut(path, ex, ey, a, b, s, err);
  if (e > 0 && e < 1800) AddCut(path, ex, ey, a, b, e, err);
}

void PieDisc::CutFace(_PATH* path, int percent, int angle, int* err) const {
  double ex, ey;
  Centre(percent, angle, angle, &ex, &ey);
  // A slice of no width explodes along its own angle, not the opposite one.
  const int e = Explosion(percent, angle, angle);
  const double a = rx * room.radius_scale, b = ry * room.radius_scale;
  ex = Saturate(cx + a * e / 100.0 * PieAngles::Sin(angle));
  ey = Saturate(cy - b * e / 100.0 * PieAngles::Cos(angle));
  AddCut(path, ex, ey, a, b, angle, err);
}

// Goes down at one end, along the lower arc, up at the other end and back along the upper arc, so
// the outline does not cross itself. The reversed arc takes the same from and to as the forward
// one.
void PieDisc::AddWall(_PATH* path, double ex, double ey, double a, double b, int from, int to,
                      int* err) const {
  const PiePoint p1 = Rim(ex, ey, a, b, from), p2 = Rim(ex, ey, a, b, to);
  const int x = Saturate(ex), y = Saturate(ey), ia = Saturate(a), ib = Saturate(b);
  path->MoveTo(p1.x, p1.y, err);
  path->LineTo(p1.x, ClampToInt(int64_t{p1.y} + depth), err);
  path->EllipseTo(x, ClampToInt(int64_t{y} + depth), ia, ib, from, to, err);
  path->LineTo(p2.x, p2.y, err);
  path->ReverseEllipseTo(x, y, ia, ib, from, to, err);
  path->Close(err);
}

void PieDisc::AddCut(_PATH* path, double ex, double ey, double a, double b, int angle, int* err) const {
  const PiePoint r = Rim(ex, ey, a, b, angle);
  const int x = Saturate(ex), y = Saturate(ey);
  path->MoveTo(x, y, err);
  path->LineTo(r.x, r.y, err);
  path->LineTo(r.x, ClampToInt(int64_t{r.y} + depth), err);
  path->LineTo(x, ClampToInt(int64_t{y} + depth), err);
  path->Close(err);
}

ChartRect PieDisc::LabelBox(int percent, int start, int end) const {
  const int mid = PieAngles::Center(start, end);
  const int e = Explosion(percent, mid, mid);
  const double la = rx * room.radius_scale * kLabelRadius, lb = ry * room.radius_scale * kLabelRadius;
  const double s = PieAngles::Sin(mid), c = PieAngles::Cos(mid);
  const double lx = cx + la * e / 100.0 * s, ly = cy - lb * e / 100.0 * c;
  const int ax = Saturate(lx + la * s), ay = Saturate(ly - lb * c);
  // An anchor at (1000, 800) gives a box starting at (625, 675) and ending at x 1125.
  return {ClampToInt(int64_t{ax} - (kLabelWidth - kLabelRight)), ClampToInt(int64_t{ay} - kLabelHeight / 2),
          kLabelWidth, kLabelHeight};
}

// ---- The drawer

Owned<_CHART_DRAW_Hcy> _3D_PIE_DRAW::New(void* app, int* err) {
  return Owned<_CHART_DRAW_Hcy>(Make<_3D_PIE_DRAW>(app, err));
}

// The categories come first because MakeLegendString reads them. Any error stops the chain before
// plot_ and room_ are set.
void _3D_PIE_DRAW::CalcPosition(int* err) {
  categories_ = PieCategories(app(), cx_, err);
  if (*err) return;
  MakeLegendString(err);
  if (!*err) Calc_TitleArea(nullptr, err);
  if (!*err) Calc_LegendArea(nullptr, err);
  if (!*err) Calc_SafePlotArea(err);
  if (!*err) PiePlotArea(cx_, false, &plot_, &room_);
}

// When colours vary by point the legend lists categories; otherwise, or when there are no
// categories, it lists series.
void _3D_PIE_DRAW::MakeLegendString(int* err) {
  *err = ERR_OK;
  const _XLS_AXIS_GROUP* p = cx_.primary;
  if (p && p->IsVaried(0) && categories_)
    return categories_->MakeCategoryStrings(cx_.viewer, &cx_.legend_strings, err);
  if (cx_.titles) cx_.titles->MakeSeriesStrings(&cx_.legend_strings, err);
}

void _3D_PIE_DRAW::DrawAxisFrame(_DC* dc, int* step, int* err) { DrawPlotFrame(dc, plot_, step, err); }

void _3D_PIE_DRAW::DrawAxis(_DC* dc, int* step, int* err) {
  *err = ERR_OK;
  if (!cx_.primary || !cx_.primary->ChartType(0)) return;
  DrawAxisChart(dc, 0, err);
  if (!*err) ++*step;
}

void _3D_PIE_DRAW::DrawAxisChart(_DC* dc, int format, int* err) {
  _XLS_AXIS_GROUP* axes = cx_.primary;
  format_ = format;
  cx_.current_group = format;
  const int number = std::max(axes->Zorder(format), 0);
  series_ = PieFirstSeries(cx_, number);
  vary_ = axes->IsVaried(format);
  // A group without a series still has its legend key.
  AddPieKey(app(), cx_, vary_, series_, err);
  if (*err || series_ < 0) return;
  // Labels of the series' own format, else of the group's.
  const _XLS_SERIES* series = cx_.chart->SeriesAt(cx_.values->SeriesIndex(series_));
  const _XLS_DATA_FMT* own = series ? series->DataFormat(-1) : nullptr;
  const _XLS_DATA_FMT* shared = axes->DataFormat(format);
  const _XLS_LABEL* label = own && own->label ? own->label.get() : shared ? shared->label.get() : nullptr;
  SetLabel(label);

  static const _XLS_3D kDefaultView;
  const _XLS_3D* view = axes->_3D(format);
  if (!view) view = &kDefaultView;
  const int points = cx_.values->PointCount();
  // Point -1 asks for the series' largest explosion, from which the radius scale is set. The disc
  // must be ready before the loop below, which takes each slice's key from it.
  disc_ = PieDisc::LayOut(plot_, view->elevation, view->height, room_,
                          PieExplosion(cx_, axes, format, series_, -1));
  const int first = Norm(int64_t{view->rotation} * 10);
  slices_.SetApp(app());
  slices_.Clear();
  slices_.Reserve(std::max(points, 0), err);
  double cum = 0;
  for (int p = 0; p < points && !*err; ++p) {
    Slice s;
    s.point = p;
    s.share = PieShare(cx_, series_, p);
    // Start and end come from the same running sum, so each slice begins exactly where the one
    // before it ended, with no gap from separate rounding.
    s.start = PieAngles::Angle(cum, first);
    cum += s.share;
    s.end = PieAngles::Angle(cum, first);
    s.explode = PieExplosion(cx_, axes, format, series_, p);
    s.key = disc_.Key(s.start, s.end);
    slices_.Add(s, err);
  }
  if (*err) return;
  // Back to front; of two at one height the later point first.
  std::stable_sort(slices_.begin(), slices_.end(), [](const Slice& a, const Slice& b) {
    return a.key != b.key ? a.key < b.key : a.point > b.point;
  });
  if (points <= 0) return;
  Draw3DPie(dc, err);
  if (!*err) DrawLabels(dc, err);
}

void _3D_PIE_DRAW::Draw3DPie(_DC* dc, int* err) {
  _PATH* path = cx_.path.get();
  // A share too small to move the angle also counts as empty, while a share of 1 has equal angles
  // but is the whole disc. Writing the test as a negation makes a NaN share empty as well.
  const auto empty = [](const Slice& s) { return s.start == s.end && !(s.share >= 1.0); };
  for (int i = 0; i < slices_.Size(); ++i) {
    const Slice& s = slices_[i];
    const bool line = empty(s);
    // Of empty slices drawn one after another at one angle only the last shows: the others
    // would be painted over by the same face.
    if (line && i + 1 < slices_.Size()) {
      const Slice& next = slices_[i + 1];
      if (empty(next) && next.start == s.start && next.explode == s.explode) continue;
    }
    // The disc's methods only append, so without this the previous outline would be painted again
    // in this slice's colour.
    path->SetZeroLength();
    if (line) {
      disc_.CutFace(path, s.explode, s.start, err);
    } else {
      disc_.Sides(path, s.explode, s.start, s.end, err);
    }
    if (!*err && path->Length() > 0) FillAndStroke(dc, s.point, true, err);
    if (*err) return;
    if (line) continue;
    path->SetZeroLength();
    disc_.Top(path, s.explode, s.start, s.end, err);
    if (!*err) FillAndStroke(dc, s.point, false, err);
    if (*err) return;
  }
}

// Paints whatever the shared path holds, so the outline must be built beforehand. The pen follows
// the fill, which would otherwise cover the inner half of the line.
void _3D_PIE_DRAW::FillAndStroke(_DC* dc, int point, bool shade, int* err) {
  SetSliceFill(dc, point, shade, err);
  if (!*err) dc->DrawFill(cx_.path.get(), cx_.frame.x, cx_.frame.y, err, 1);
  if (!*err) SetSeriesLinePalette(dc, cx_.values->SeriesIndex(series_), point, err);
  if (!*err) dc->DrawLine(cx_.path.get(), cx_.frame.x, cx_.frame.y, err, 1);
}

// Without varied colours the automatic entry is 24 plus the series' colour index, for example 26
// for index 2; the point is passed along in both cases.
void _3D_PIE_DRAW::SetSliceFill(_DC* dc, int point, bool shade, int* err) {
  const _XLS_AREA_FMT* format = PieAreaFormat(cx_, series_, point);
  // A slice's own format may name the series whose colour it takes.
  const int index =
      vary_ ? PieColorIndex(cx_, true, series_, point)
            : kAutoFillBase + cx_.chart->SeriesColorIndex(cx_.values->SeriesIndex(series_), point);
  const int colour = dc->XlsIndexColor(index);
  if (shade) return SetAreaGrayPalette(dc, format, colour, kShadeLevel, err);
  SetAreaPalette(dc, format, colour, err);
}

void _3D_PIE_DRAW::DrawLabels(_DC* dc, int* err) {
  if (!cx_.show_labels || !categories_) return;
  _X_STRING_Array names(app());
  categories_->MakeCategoryStrings(cx_.viewer, &names, err);
  if (*err) return;
  for (const Slice& s : slices_) {
    if (s.point >= names.Size() || !names[s.point]) continue;
    Array<uint16_t> text(app());
    for (uint16_t unit : names[s.point]->Text()) text.Add(unit, err);
    text.Add(10, err);
    char percent[24];
    // Half a percent is added before the conversion to an integer: a share of 0.256 becomes 26.1
    // and prints as 26%. The buffer holds any 32-bit integer with its sign and the percent
    // character, so n never exceeds what was written.
    const int n = std::snprintf(percent, sizeof percent, "%d%%", Saturate((s.share + 0.005) * 100));
    for (int i = 0; i < n; ++i) text.Add(static_cast<uint16_t>(percent[i]), err);
    if (*err) return;
    const ChartRect box = disc_.LabelBox(s.explode, s.start, s.end);
    DrawTextBox(dc, cx_.frame.x + box.x, cx_.frame.y + box.y, box.width, box.height, text.Span(), err);
    if (*err) return;
  }
}

}  // namespace zq
