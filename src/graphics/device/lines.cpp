// Lines: arrow heads, dash patterns, thin lines with and without anti-aliasing, and the one-pixel
// simple line. Wide and compound strokes are in wide_lines.cpp.
#include <algorithm>
#include <cmath>

#include "base/numbers/saturate.h"
#include "graphics/device/image_dc.h"
#include "graphics/device/point_maps.h"

namespace zq {
namespace {

// Head width and length both come from this as multiples of the head unit: with a unit of 4
// pixels, small is 8, medium 12 and large 20. A size that is neither large nor medium counts as
// small.
int ArrowSize(int size, int unit) {
  return size == ARROW_LARGE ? 5 * unit : size == ARROW_MEDIUM ? 3 * unit : 2 * unit;
}

/// How far the line is cut back behind the tip.
int ArrowDist(int kind, int length, int unit) {
  // The cut must end under the head, or the line shows past it or leaves a gap. Diamonds and ovals
  // are centred on the tip and reach half their length back, so the line stops one unit short of
  // that: a medium head with unit 4 is 12 long and cuts 12 / 2 - 4 = 2 pixels; a small one cuts 0.
  switch (kind) {
    case ARROW_NOTCHED:
      return length / 2;
    case ARROW_DIAMOND:
    case ARROW_OVAL:
    case ARROW_DIAMOND_OUTLINE:
    case ARROW_OVAL_OUTLINE:
      return length / 2 - unit;
    case ARROW_OPEN:
    case ARROW_RECT:
    case ARROW_RECT_OUTLINE:
      return unit;
    case ARROW_TRIANGLE:
      return length;
    default:
      // Kinds outside the table draw the oval about the tip, so they are cut back as the oval:
      // cutting the whole length would leave a gap between the line and its head.
      return kind > ARROW_RECT_OUTLINE || kind < 0 ? length / 2 - unit : length;
  }
}

// Coinciding end points give 0, which the arrow code has to catch before it divides by the length.
float SegLength(const tag_DC_PATH_ITEM& s) {
  return static_cast<float>(
      std::sqrt(static_cast<double>((s.x1 - s.x0) * (s.x1 - s.x0) + (s.y1 - s.y0) * (s.y1 - s.y0))));
}

}  // namespace

void _IMAGE_DC::DrawLine(_PATH* path, int x, int y, int* err, char antiAlias) {
  DrawLineWith(path, x, y, nullptr, err, antiAlias);
}

void _IMAGE_DC::DrawLine(_PATH* path, int x, int y, const _XY_TRANSLATE* map, int* err, char antiAlias) {
  DrawLineWith(path, x, y, map, err, antiAlias);
}

// The order matters: the path is mapped to device pixels, arrow heads are drawn and the line cut
// back, and only then are dashes made. The heads therefore stay undashed, and the pattern runs
// over the shortened line.
void _IMAGE_DC::DrawLineWith(_PATH* path, int x, int y, const _XY_TRANSLATE* map, int* err, char antiAlias) {
  *err = ERR_OK;
  if (stopped_ || !palette_ || palette_->IsNull() || !path) return;
  // A rectangle is stroked without smoothing, whatever the caller asked for.
  if (path->IsRectangle()) antiAlias = 0;
  const DocPointMap points(*this, x, y, map);
  line_path_->MakeDCPath(*path, 0, &points, err);
  if (*err || line_path_->Count() == 0) return;
  float width = trans_->ToDevicePixel2(line_style_->width);
  // Written as a negated test so that a NaN width also becomes 1. Together with the next line it
  // keeps the width within 1 to 1e6 pixels.
  if (!(width >= 1.0f)) width = 1.0f;
  if (width > 1e6f) width = 1e6f;
  DrawDeviceArrows(*line_path_, width, err);
  if (*err) return;
  _DC_PATH* stroke = MakeDashingPath(*line_path_, err);
  if (*err || !stroke) return;
  Draw_Device_Line(*stroke, path->Length(), width, antiAlias, err);
}

// Arrow heads.

void _IMAGE_DC::DrawDeviceArrows(_DC_PATH& line, float width, int* err) {
  *err = ERR_OK;
  const _DC_LINE_STYLE& style = *line_style_;
  if ((style.start_arrow == 0 && style.end_arrow == 0) || line.Count() == 0) return;
  // The head grows with the line but has a floor: at least 2 pixels, at least 12 document units,
  // and never less than the stroke width.
  const int unit = std::max({2, ToDevicePixel(12), Saturate(width)});
  // Only the first and last points of the whole path get heads. The second pass works on the line
  // as the first left it, so a single segment can be shortened from both sides.
  for (int end = 0; end < 2; ++end) {
    const int kind = end ? style.end_arrow : style.start_arrow;
    if (kind == 0 || line.Count() == 0) continue;
    const int aw = ArrowSize(end ? style.end_arrow_width : style.start_arrow_width, unit);
    const int al = ArrowSize(end ? style.end_arrow_length : style.start_arrow_length, unit);
    float cut = static_cast<float>(ArrowDist(kind, al, unit));
    float rest = static_cast<float>(al);
    // The tip is the path's first (or last) point before the cut.
    const tag_DC_PATH_ITEM& tip_seg = *line.ItemAt(end ? line.Count() - 1 : 0);
    // The tip is copied by value because the segment it comes from is changed and may be removed
    // below.
    const float tx = end ? tip_seg.x1 : tip_seg.x0, ty = end ? tip_seg.y1 : tip_seg.y0;
    int walked = 0;
    const int n = line.Count();
    auto seg = [&](int k) -> tag_DC_PATH_ITEM& { return *line.ItemAt(end ? n - 1 - k : k); };
    // Walks over segments that the cut swallows whole, but never the last one left. With segments
    // of 3, 4 and 20 pixels and a cut of 10, the first two are passed and the third loses its
    // first 3 pixels. `rest` shrinks alike and ends as the distance still to go to the base of the
    // head.
    while (walked < n - 1 && SegLength(seg(walked)) <= cut) {
      const float len = SegLength(seg(walked));
      cut -= len;
      rest -= len;
      ++walked;
    }
    tag_DC_PATH_ITEM& s = seg(walked);
    const float len = SegLength(s);
    // Move the segment's near end toward its far end.
    float& nx = end ? s.x1 : s.x0;
    float& ny = end ? s.y1 : s.y0;
    const float fx = end ? s.x0 : s.x1, fy = end ? s.y0 : s.y1;
    float bx, by;
    // The remaining segment is too short for the cut, so it collapses to its far end. It stays in
    // the path with zero length, and this branch also keeps the division below away from a zero
    // length.
    if (len <= cut || len == 0) {
      bx = fx, by = fy;
      nx = fx, ny = fy;
    } else {
      const float kb = std::max(rest, 0.0f) / len, kc = std::max(cut, 0.0f) / len;
      bx = nx + (fx - nx) * kb, by = ny + (fy - ny) * kb;
      nx = nx + (fx - nx) * kc, ny = ny + (fy - ny) * kc;
    }
    // The shortened segment replaces itself and the segments walked over; its slope is recomputed.
    tag_DC_PATH_ITEM copy = s;
    // The segments removed held the sub-path's start or end, so the survivor takes over those
    // flags; without them the sub-path would lose its boundary and its cap. `copy` is needed
    // because removing items can invalidate `s`.
    if (walked > 0) {
      copy.flags |= end ? (SEG_LAST | SEG_END_CAP) : (SEG_FIRST | SEG_START_CAP);
      line.RemoveItems(end ? n - walked : 0, walked);
    }
    const int at = end ? line.Count() - 1 : 0;
    line.RemoveItems(at, 1);
    line.InsertItem(at, copy.x0, copy.y0, copy.x1, copy.y1, copy.flags, err);
    if (*err) return;
    Draw_DeviceArrow(kind, aw, al, tx, ty, bx, by, width, err);
    if (*err) return;
  }
}

// Builds the head in the shared figure path from the tip (tx, ty) and the base centre (bx, by),
// then fills it, strokes its outline, or strokes it as an open V. The figure must be converted to
// a device path before any stroke, since building a wide outline reuses the same figure path.
void _IMAGE_DC::Draw_DeviceArrow(int kind, int arrowWidth, int arrowLength, float tx, float ty, float bx,
                                 float by, float width, int* err) {
  _F_PATH& f = *figure_;
  f.SetZeroLength();
  float ax = bx - tx, ay = by - ty;
  float d = std::sqrt(ax * ax + ay * ay);
  // Tip and base coincide when the line has no length there; the head then lies along the x axis
  // instead of dividing by zero.
  if (!(d > 0)) ax = 1, ay = 0, d = 1;
  ax /= d, ay /= d;
  // On a bent or short line the base can be nearer than the head is long, so it is pushed out
  // along the axis. Tip (0,0), base (3,4) and length 10 give a base of (6,8).
  if (d < arrowLength) bx = tx + ax * arrowLength, by = ty + ay * arrowLength;
  // The unit normal of the axis; the corners lie half the head's width along it on either side.
  const float nx = -ay, ny = ax;
  const float h = arrowWidth * 0.5f, half = arrowLength * 0.5f;
  bool outline = false, open = false;
  switch (kind) {
    case ARROW_TRIANGLE:
      f.MoveTo(tx, ty, err);
      f.LineTo(bx + nx * h, by + ny * h, err);
      f.LineTo(bx - nx * h, by - ny * h, err);
      break;
    case ARROW_NOTCHED:
      f.MoveTo(tx, ty, err);
      f.LineTo(bx + nx * h, by + ny * h, err);
      f.LineTo(tx + ax * half, ty + ay * half, err);
      f.LineTo(bx - nx * h, by - ny * h, err);
      break;
    case ARROW_DIAMOND_OUTLINE:
      outline = true;
      [[fallthrough]];
    case ARROW_DIAMOND:
      f.MoveTo(tx - ax * half, ty - ay * half, err);
      f.LineTo(tx + nx * h, ty + ny * h, err);
      f.LineTo(tx + ax * half, ty + ay * half, err);
      f.LineTo(tx - nx * h, ty - ny * h, err);
      break;
    case ARROW_OPEN:
      open = true;
      f.MoveTo(bx + nx * h, by + ny * h, err);
      f.LineTo(tx, ty, err);
      f.LineTo(bx - nx * h, by - ny * h, err);
      break;
    case ARROW_RECT_OUTLINE:
      outline = true;
      [[fallthrough]];
    case ARROW_RECT:
      f.MoveTo(tx - nx * h, ty - ny * h, err);
      f.LineTo(tx + nx * h, ty + ny * h, err);
      f.LineTo(bx + nx * h, by + ny * h, err);
      f.LineTo(bx - nx * h, by - ny * h, err);
      break;
    case ARROW_OVAL_OUTLINE:
    default:
      outline = kind == ARROW_OVAL_OUTLINE;
      // An ellipse about the tip: h across, half the length along.
      f.MoveTo(tx + nx * h, ty + ny * h, err);
      f.EllipseTo(tx, ty, tx + nx * h, ty + ny * h, tx + ax * half, ty + ay * half, 0, 3600, err);
      break;
  }
  if (*err) return;
  // The open head is two strokes at the line's own width and must not be closed. It gets a path of
  // its own because the device's line path still holds the line being drawn.
  if (open) {
    Ref<_DC_PATH> v = _DC_PATH::New(app(), err);
    if (!v) return;
    v->MakeDCPath(f, 0, nullptr, err);
    if (!*err) DeviceWideLine(*v, width, 1, err);
    return;
  }
  f.Close(err);
  if (*err) return;
  if (outline)
    DrawDeviceLine(&f, 1, err);
  else
    DrawDeviceFill(&f, 1, 1, err);
}

// Dashes.

_DC_PATH* _IMAGE_DC::MakeDashingPath(_DC_PATH& line, int* err) {
  *err = ERR_OK;
  // Returns a borrowed path: either `line` itself when there is nothing to dash, or the device's
  // dash path, which the next call overwrites. The dash path may come back empty when no dash
  // falls near the clip box.
  const _DC_LINE_STYLE& style = *line_style_;
  const int count = style.DashingCount();
  if (style.width == 0 || count == 0) return &line;
  int lengths_store[32];
  Array<int> heap(app());
  int* lengths = lengths_store;
  if (count > 32) {
    heap.Resize(count, err);
    if (*err) return nullptr;
    lengths = heap.Data();
  }
  // If the line width rounds to zero pixels, dash lengths are taken as multiples of that width
  // instead of being scaled to the device: width 5 and dash 20 give 4 pixels. Negative lengths
  // count as 0.
  const bool wide = ToDevicePixel(style.width) != 0;
  int64_t total = 0;
  for (int i = 0; i < count; ++i) {
    const int v = style.DashingAt(i);
    lengths[i] = std::max(0, wide ? ToDevicePixel(v) : Saturate(v * (1.0 / style.width)));
    total += lengths[i];
  }
  // A pattern with nothing in it is drawn solid.
  if (total <= 0) return &line;

  _DC_PATH& out = *dash_path_;
  out.RemoveAllItems();
  double phase0 = std::fmod(static_cast<double>(style.dash_offset), static_cast<double>(total));
  if (phase0 < 0) phase0 += static_cast<double>(total);  // a phase before the start wraps round
  // The pattern state at the start of a sub-path.
  int start_entry = 0;
  double start_left = 0;
  bool start_on = true;
  {
    double p = phase0;
    // Finds where in the pattern the phase falls. With lengths 6 and 4 and an offset of -3, the
    // phase wraps to 7: the dash of 6 is used up, leaving 1 pixel into the gap, so the sub-path
    // starts off with 3 pixels of gap left.
    for (int guard = 0; guard < 2 * count && p >= lengths[start_entry]; ++guard) {
      p -= lengths[start_entry];
      start_entry = (start_entry + 1) % count;
      start_on = !start_on;
    }
    start_left = lengths[start_entry] - p;
  }
  // Only pieces near the clip box are made: beyond it the pattern is advanced arithmetically.
  const double margin = 4.0 + line_style_->width;
  const double left = (clip_ ? clip_->left : 0) - margin, right = (clip_ ? clip_->right : width_) + margin;
  const double top = (clip_ ? clip_->top : 0) - margin, bottom = (clip_ ? clip_->bottom : height_) + margin;

  int entry = start_entry;
  double entry_left = start_left;
  bool on = start_on;
  bool run_open = false;  // the current dash began in an earlier piece
  int sub_first_piece = -1;
  auto advance = [&](double d) {
    // Skips d pixels of the pattern without making pieces.
    d = std::fmod(d, static_cast<double>(total) * 2);  // two periods keep on/off parity
    // With lengths 6 and 4 at the start of the dash, skipping 13 pixels uses up the dash and the
    // gap and ends 3 pixels into the next dash, with 3 left. Zero-length entries are stepped over,
    // which ends because the total is above 0.
    while (d > 0 && !*err) {
      if (d < entry_left) {
        entry_left -= d;
        return;
      }
      d -= entry_left;
      entry = (entry + 1) % count;
      entry_left = lengths[entry];
      on = !on;
      run_open = false;
    }
  };
  for (int i = 0; i < line.Count() && !*err; ++i) {
    const tag_DC_PATH_ITEM s = *line.ItemAt(i);
    // Each sub-path starts the pattern afresh at the phase.
    if (s.flags & SEG_FIRST) {
      entry = start_entry, entry_left = start_left, on = start_on;
      run_open = false;
      sub_first_piece = -1;
    }
    const double dx = double{s.x1} - s.x0, dy = double{s.y1} - s.y0;
    const double len = std::sqrt(dx * dx + dy * dy);
    // The stretch of the segment inside the expanded clip box (Liang-Barsky).
    double t0 = 0, t1 = 1;
    // Narrows t0..t1 against one edge. Negative `p` enters the box and raises t0, positive `p`
    // leaves it and lowers t1, and zero runs parallel and passes only on the inner side. From x =
    // -100 to 100 with the edge at 0, p = -200 and q = -100 give t0 = 0.5.
    auto clipT = [&](double p, double q) {
      if (p == 0) return q >= 0;
      const double r = q / p;
      if (p < 0) {
        if (r > t1) return false;
        t0 = std::max(t0, r);
      } else {
        if (r < t0) return false;
        t1 = std::min(t1, r);
      }
      return true;
    };
    const bool visible = clipT(-dx, s.x0 - left) && clipT(dx, right - s.x0) && clipT(-dy, s.y0 - top) &&
                         clipT(dy, bottom - s.y0) && t0 <= t1;
    // A segment out of view still uses up its length of the pattern, so dashes further on do not
    // shift as the clip changes.
    if (!visible || len == 0) {
      advance(len);
      continue;
    }
    advance(t0 * len);
    double pos = t0 * len;
    const double end = t1 * len;
    const bool last_of_sub = (s.flags & SEG_LAST) != 0;
    bool closing_open = false;
    // Cuts the visible stretch at pattern boundaries. A 20 pixel segment with lengths 6 and 4
    // yields pieces 0 to 6 and 10 to 16.
    while (pos < end && !*err) {
      const double take = std::min(entry_left, end - pos);
      const bool ends_entry = take >= entry_left;
      if (on && take > 0) {
        const double a = pos / len, b = (pos + take) / len;
        // A dash running round a corner becomes several pieces, and only its true ends get caps. A
        // dash of 6 over a first segment of 4 gives a piece of 4 with a start and no end, then a
        // piece of 2 with an end and no start.
        const bool starts = !run_open;
        const bool ends = ends_entry || (last_of_sub && pos + take >= len);
        // Remembered only when the sub-path begins inside a dash at its very first point, as only
        // that piece can join a dash reaching the closing point. It is an index because the output
        // path grows afterwards.
        if (starts && sub_first_piece < 0 && pos == 0 && (s.flags & SEG_FIRST)) sub_first_piece = out.Count();
        out.SegmentTo(static_cast<float>(s.x0 + dx * a), static_cast<float>(s.y0 + dy * a),
                      static_cast<float>(s.x0 + dx * b), static_cast<float>(s.y0 + dy * b),
                      _DC_PATH::SegmentFlag(starts, ends, starts, ends), err);
        run_open = !ends;
        closing_open = last_of_sub && !ends_entry && pos + take >= len;
      }
      pos += take;
      if (ends_entry) {
        entry = (entry + 1) % count;
        entry_left = lengths[entry];
        on = !on;
        run_open = false;
      } else {
        entry_left -= take;
      }
    }
    // The dash left the visible stretch, so the next piece made is a new start and not a
    // continuation.
    if (end < len) advance(len - end), run_open = false;
    // A dash crossing the closing point of a closed sub-path gets no caps there.
    if (closing_open && !(s.flags & SEG_END_CAP) && sub_first_piece >= 0) {
      out.ItemAt(out.Count() - 1)->flags &= ~SEG_END_CAP;
      out.ItemAt(sub_first_piece)->flags &= ~SEG_START_CAP;
    }
  }
  return &out;
}

// Thin lines.

void _IMAGE_DC::DeviceLine(_DC_PATH& path, float width, char antiAlias, int* err) {
  *err = ERR_OK;
  if (stopped_ || !palette_ || palette_->IsNull()) return;
  palette_->Init(1);
  // The smoothed line is a filled outline, whereas the other branch writes pixels directly and
  // ignores the width.
  if (antiAlias && anti_alias_fill) {
    WideOutline(path, width, true, err);
    if (*err) return;
    fill_path_->MakeDCPath(*figure_, 1, nullptr, err);
    if (*err) return;
    fill_path_->OrientSubPaths();
    DeviceFill(*fill_path_, true, Mark(), false, err);
  } else {
    DeviceLineThin(path, err);
  }
}

// Takes its ends in either order. `VisibleRows` narrows t and b in place, and that with the check
// on x keeps the write inside the buffer. The clip's right edge is inclusive.
void _IMAGE_DC::VerticalRun(int x, int y0, int y1, int* err) {
  if (x < 0 || x >= width_ || x < clip_->left || x > clip_->right) return;
  int t = std::min(y0, y1), b = std::max(y0, y1);
  if (!VisibleRows(t, b)) return;
  for (int y = t; y <= b && !*err; ++y) {
    // The clip box alone does not decide when the clip holds items, so each pixel is then tested.
    if (clip_->HasItems() && !clip_->Test(x, y, err)) continue;
    palette_->SetPixel(x, y, Row(y), x * pixel_bytes_, MARK_FILL);
  }
}

void _IMAGE_DC::DeviceLineThin(_DC_PATH& path, int* err) {
  for (int i = 0; i < path.Count() && !*err; ++i) {
    const tag_DC_PATH_ITEM& s = *path.ItemAt(i);
    const int X0 = Saturate(s.x0), Y0 = Saturate(s.y0), X1 = Saturate(s.x1), Y1 = Saturate(s.y1);
    if (!DeviceTestRect(std::min(X0, X1), std::min(Y0, Y1), std::max(X0, X1), std::max(Y0, Y1))) continue;
    if (Y0 == Y1) {
      HorizonFill(Y0, std::min(X0, X1), std::max(X0, X1), MARK_FILL, err);
    } else if (X0 == X1) {
      VerticalRun(X0, Y0, Y1, err);
    } else {
      // Columns per row. Equal rows were handled above, so the divisor is not zero, and the
      // subtraction in double cannot overflow for saturated coordinates.
      const double k = (static_cast<double>(X1) - X0) / (static_cast<double>(Y1) - Y0);
      int t = std::min(Y0, Y1), b = std::max(Y0, Y1);
      if (!VisibleRows(t, b)) continue;
      const int lo = std::min(X0, X1), hi = std::max(X0, X1);
      for (int y = t; y <= b && !*err; ++y) {
        const double dy = static_cast<double>(y) - Y0;
        // Each row covers the columns from its own crossing to the next row's, so flat slopes show
        // no gaps. From (0,0) to (10,5), k is 2: row 0 fills 0 to 2, row 1 fills 2 to 4, and row 5
        // is clamped to column 10 alone.
        int a = Saturate(X0 + dy * k), c = Saturate(X0 + (dy + 1) * k);
        a = std::clamp(a, lo, hi), c = std::clamp(c, lo, hi);
        HorizonFill(y, std::min(a, c), std::max(a, c), MARK_FILL, err);
      }
    }
  }
}

void _IMAGE_DC::DrawDeviceLine(_F_PATH* path, char antiAlias, int* err) {
  *err = ERR_OK;
  if (!path) return;
  // A path of its own, because outlined arrow heads come through here while the device's line path
  // is still in use.
  Ref<_DC_PATH> device = _DC_PATH::New(app(), err);
  if (!device) return;
  device->MakeDCPath(*path, 0, nullptr, err);
  if (!*err) DeviceLine(*device, 1.0f, antiAlias, err);
}

// Uses nothing of the line style: no arrow heads, dashes or width.
void _IMAGE_DC::DrawSimpleLine(_PATH* path, int x, int y, int* err) {
  *err = ERR_OK;
  if (stopped_ || !palette_ || palette_->IsNull() || !path) return;
  const DocPointMap points(*this, x, y, nullptr);
  line_path_->MakeDCPath(*path, 0, &points, err);
  if (!*err) DeviceSimpleLine(*line_path_, err);
}

// Draws only segments flagged horizontal or vertical; sloping ones are skipped without an error.
// The caller must have checked that a fill source is selected.
void _IMAGE_DC::DeviceSimpleLine(_DC_PATH& path, int* err) {
  if (!clip_) return Fail(err, ERR_FAILED);
  *err = ERR_OK;
  palette_->Init(1);
  for (int i = 0; i < path.Count() && !*err; ++i) {
    const tag_DC_PATH_ITEM& s = *path.ItemAt(i);
    const int X0 = Saturate(s.x0), Y0 = Saturate(s.y0), X1 = Saturate(s.x1), Y1 = Saturate(s.y1);
    if (s.flags & SEG_HORIZONTAL)
      HorizonFill(Y0, std::min(X0, X1), std::max(X0, X1), MARK_FILL, err);
    else if (s.flags & SEG_VERTICAL)
      VerticalRun(X0, Y0, Y1, err);
  }
}

}  // namespace zq
