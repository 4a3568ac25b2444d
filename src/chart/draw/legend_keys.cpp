/*
 * Draws legend keys and point markers and picks their pens and fills. A key asks its colour source
 * for a palette; the source passes on the series' own format, or an automatic colour when that
 * format is missing or automatic. A marker builds a path, sets a palette and paints, first for its
 * interior and then for its outline. The palette step reads `last_kind`, which the path step
 * leaves behind, so that order must be kept. The path handed in is scratch space, emptied before a
 * new shape is built. `_LEGEND_KEY_CTRL` chooses which key draws a legend entry.
 */
#include "chart/draw/legend_keys.h"

#include "drawing/presets/path_maker.h"
#include "framework/viewer/viewer.h"
#include "graphics/device/dc.h"
#include "graphics/device/line_style.h"
#include "graphics/geometry/path.h"

namespace zq {

// ---- Pens and fills

void SetSolidColor(_DC* dc, int color) {
  // Colour -1 stands for no paint, so callers can switch a fill off without a separate call.
  if (color == -1) {
    dc->SetNullPalette();
  } else {
    dc->SetSolidPalette(color, 0);
  }
}

void SetChartPen(_DC* dc, _VIEWER* viewer, const _XLS_LINE_FMT* format, int color, int* err) {
  *err = ERR_OK;
  // A format that isn't automatic sets the whole pen, and `color` is then ignored. A null format
  // counts as automatic.
  if (format && !format->fAuto()) return format->SetPalette(dc, viewer, err);
  // The line style belongs to the device and outlasts a single drawing, so it is closed and set to
  // solid before the automatic colour goes on.
  if (_DC_LINE_STYLE* pen = dc->DCLineStyle()) pen->Close();
  dc->SetSolidLineStyle(0);
  SetSolidColor(dc, color);
}

void SetChartFill(_DC* dc, _VIEWER* viewer, const _XLS_AREA_FMT* format, int color, int* err) {
  *err = ERR_OK;
  if (format && !format->IsAuto()) return format->SetPalette(dc, viewer, err);
  SetSolidColor(dc, color);
}

// ---- Colour sources

Ref<_XLS_COLOR_FORMAT> _XLS_COLOR_FORMAT::New(void* app, _XLS_CHART* chart, int* err) {
  return Make<_XLS_COLOR_FORMAT>(app, err, chart);
}

void _XLS_COLOR_FORMAT::AreaPalette(_DC* dc, _VIEWER* viewer, const _XLS_AREA_FMT* format, int color,
                                    int* err) const {
  SetChartFill(dc, viewer, format, color, err);
}

void _XLS_COLOR_FORMAT::LinePalette(_DC* dc, _VIEWER* viewer, const _XLS_LINE_FMT* format, int color,
                                    int* err) const {
  SetChartPen(dc, viewer, format, color, err);
}

// `point` plays no part here: the fill comes from the format of the whole series (-1), and the
// automatic colour from the series' colour index.
void _XLS_COLOR_FORMAT::SetAreaPalette(_DC* dc, _VIEWER* viewer, int series, int point, int* err) const {
  const _XLS_SERIES* s = chart->SeriesAt(series);
  const _XLS_AREA_FMT* format = s ? s->AreaFormat(-1) : nullptr;
  AreaPalette(dc, viewer, format, dc->XlsIndexColor(kAutoFillBase + chart->SeriesColorIndex(series)), err);
}

void _XLS_COLOR_FORMAT::SetLinePalette(_DC* dc, _VIEWER* viewer, int series, int point, int* err) const {
  const _XLS_SERIES* s = chart->SeriesAt(series);
  // An automatic outline gets colour 0 as it stands, without a lookup through `XlsIndexColor`.
  LinePalette(dc, viewer, s ? s->LineFormat(-1) : nullptr, 0, err);
}

Ref<_XLS_COLOR_AREA_VARY> _XLS_COLOR_AREA_VARY::New(void* app, _XLS_CHART* chart, int series, int* err) {
  Ref<_XLS_COLOR_AREA_VARY> source = Make<_XLS_COLOR_AREA_VARY>(app, err, chart);
  // On failure `source` is null and is returned as such.
  if (source) source->series_index = series;
  return source;
}

// The series argument is ignored in favour of `series_index`. Point 3 takes its own area format or
// automatic colour `kAutoFillBase` + 3; a negative point has no format of its own and takes the
// colour of point 0.
void _XLS_COLOR_AREA_VARY::SetAreaPalette(_DC* dc, _VIEWER* viewer, int, int point, int* err) const {
  const _XLS_SERIES* s = chart->SeriesAt(series_index);
  const _XLS_AREA_FMT* format = s && point >= 0 ? s->AreaFormat(point) : nullptr;
  AreaPalette(dc, viewer, format, dc->XlsIndexColor(kAutoFillBase + (point < 0 ? 0 : point)), err);
}

// Only the fill varies by point; the outline is the same for all points of the series.
void _XLS_COLOR_AREA_VARY::SetLinePalette(_DC* dc, _VIEWER* viewer, int, int, int* err) const {
  const _XLS_SERIES* s = chart->SeriesAt(series_index);
  LinePalette(dc, viewer, s ? s->LineFormat(-1) : nullptr, 0, err);
}

Ref<_XLS_COLOR_AREA_NULL> _XLS_COLOR_AREA_NULL::New(void* app, _XLS_CHART* chart, int series, int* err) {
  Ref<_XLS_COLOR_AREA_NULL> source = Make<_XLS_COLOR_AREA_NULL>(app, err, chart);
  if (source) source->series_index = series;
  return source;
}

// Switches the fill off whatever area format the series has.
void _XLS_COLOR_AREA_NULL::SetAreaPalette(_DC* dc, _VIEWER*, int, int, int* err) const {
  *err = ERR_OK;
  dc->SetNullPalette();
}

Ref<_XLS_COLOR_LINE> _XLS_COLOR_LINE::New(void* app, _XLS_CHART* chart, int* err) {
  return Make<_XLS_COLOR_LINE>(app, err, chart);
}

void _XLS_COLOR_LINE::SetAreaPalette(_DC* dc, _VIEWER*, int, int, int* err) const {
  *err = ERR_OK;
  SetSolidColor(dc, -1);
}

// The automatic colour is counted from the line base, not the fill base. `point` is ignored, so a
// point's own line format has no effect on the key.
void _XLS_COLOR_LINE::SetLinePalette(_DC* dc, _VIEWER* viewer, int series, int point, int* err) const {
  const _XLS_SERIES* s = chart->SeriesAt(series);
  LinePalette(dc, viewer, s ? s->LineFormat(-1) : nullptr,
              dc->XlsIndexColor(kAutoLineBase + chart->SeriesColorIndex(series)), err);
}

Ref<_XLS_COLOR_LINE_VARY> _XLS_COLOR_LINE_VARY::New(void* app, _XLS_CHART* chart, int series, int* err) {
  Ref<_XLS_COLOR_LINE_VARY> source = Make<_XLS_COLOR_LINE_VARY>(app, err, chart);
  if (source) source->series_index = series;
  return source;
}

// A line format of the series that isn't automatic still wins, and then all points look alike;
// only the automatic colour follows the point number.
void _XLS_COLOR_LINE_VARY::SetLinePalette(_DC* dc, _VIEWER* viewer, int, int point, int* err) const {
  const _XLS_SERIES* s = chart->SeriesAt(series_index);
  LinePalette(dc, viewer, s ? s->LineFormat(-1) : nullptr,
              dc->XlsIndexColor(kAutoLineBase + (point < 0 ? 0 : point)), err);
}

// ---- Markers

namespace {

// These kinds have no interior. Their fill path is a box behind the strokes, which
// `SetAreaPalette` leaves unpainted unless a format gives it a colour.
bool IsStrokeOnly(int kind) {
  return kind == _XLS_MARK_FMT::kX || kind == _XLS_MARK_FMT::kStar || kind == _XLS_MARK_FMT::kPlus;
}
// Bars are thin boxes that `DrawMarker` fills with the palette of the line; they get no separate
// interior.
bool IsBar(int kind) { return kind == _XLS_MARK_FMT::kDowJones || kind == _XLS_MARK_FMT::kStdDev; }

void Box(_PATH* path, int left, int top, int right, int bottom, int* err) {
  path->MoveTo(left, top, err);
  path->LineTo(right, top, err);
  path->LineTo(right, bottom, err);
  path->LineTo(left, bottom, err);
  path->Close(err);
}

void Segment(_PATH* path, int x0, int y0, int x1, int y1, int* err) {
  path->MoveTo(x0, y0, err);
  path->LineTo(x1, y1, err);
}

// The closed outline of a square, diamond, triangle or circle of radius r.
void Outline(_PATH* path, int kind, int cx, int cy, int r, int* err) {
  // Every shape fits the square from the centre minus `r` to the centre plus `r`. Kinds not listed
  // leave the path as it was, which the drawing code reads as nothing to draw.
  switch (kind) {
    case _XLS_MARK_FMT::kSquare:
      return Box(path, cx - r, cy - r, cx + r, cy + r, err);
    case _XLS_MARK_FMT::kDiamond:
      path->MoveTo(cx, cy - r, err);
      path->LineTo(cx + r, cy, err);
      path->LineTo(cx, cy + r, err);
      path->LineTo(cx - r, cy, err);
      return path->Close(err);
    case _XLS_MARK_FMT::kTriangle:
      path->MoveTo(cx, cy - r, err);
      path->LineTo(cx + r, cy + r, err);
      path->LineTo(cx - r, cy + r, err);
      return path->Close(err);
    case _XLS_MARK_FMT::kCircle:
      return _PATH_Maker::EllipseTo(path, cx - r, cy - r, 2 * r, 2 * r, err);
    default:
      return;
  }
}

}  // namespace

Ref<_LEGEND_MARKER> _LEGEND_MARKER::New(void* app, _XLS_CHART* chart, _XLS_DATA_FMT* default_format,
                                        int* err) {
  Ref<_LEGEND_MARKER> marker = Make<_LEGEND_MARKER>(app, err);
  if (!marker) return marker;
  marker->chart = Ref<_XLS_CHART>(chart);
  // The default format may be null; points without a mark format then get automatic markers.
  marker->default_format = Ref<_XLS_DATA_FMT>(default_format);
  return marker;
}

// Null means that neither the point nor the group has a mark format, which callers treat as an
// automatic marker.
const _XLS_MARK_FMT* _LEGEND_MARKER::MarkFormat(const _XLS_DATA_FMT* format) const {
  if (format && format->marker_format) return format->marker_format.get();
  return default_format ? default_format->marker_format.get() : nullptr;
}

bool _LEGEND_MARKER::IsShowMark(const _XLS_MARK_FMT* mark) const {
  // Only an explicit format with a type of 0 or less hides the marker.
  return !mark || (mark->flags & _XLS_MARK_FMT::kAuto) || mark->marker_type > 0;
}

int _LEGEND_MARKER::MarkerKind(const _XLS_DATA_FMT* format, int series, int point) const {
  const _XLS_MARK_FMT* mark = MarkFormat(format);
  if (mark && !(mark->flags & _XLS_MARK_FMT::kAuto)) return mark->marker_type;
  // Negative numbers are raised to 0 first, because the remainder of a negative number would index
  // before the table. The shapes repeat after nine: number 10 gives 10 % 9 = 1, the same shape as
  // number 1.
  const int n = vary_by_point ? (point < 0 ? 0 : point) : (series < 0 ? 0 : series);
  return kAutoKinds[n % 9];
}

void _LEGEND_MARKER::MakeFillPath(_VIEWER* viewer, _PATH* path, const _XLS_DATA_FMT* format, int cx, int cy,
                                  int size, int series, int point, int* err) {
  *err = ERR_OK;
  path->RemoveAllItem();
  const _XLS_MARK_FMT* mark = MarkFormat(format);
  // The path is already empty at this point, so a hidden marker draws nothing; `last_kind` keeps
  // its earlier value.
  if (!IsShowMark(mark)) return;
  // Size -1 asks for the format's own size, or 100 without a format, converted from document to
  // viewer pixels. Any other size is taken as viewer units already.
  if (size == -1) size = viewer->DocPixeltoViewerPixel(mark ? mark->size : 100);
  last_kind = MarkerKind(format, series, point);
  // A size of 120 gives `r` 48 and `half` 60, so the box behind a stroked marker reaches a little
  // beyond its strokes.
  const int r = static_cast<int>(size * 0.4), half = static_cast<int>(size * 0.5);
  if (IsStrokeOnly(last_kind)) return Box(path, cx - half, cy - half, cx + half, cy + half, err);
  // For a bar the path stays empty, and `DrawMarker` skips the fill step.
  if (!IsBar(last_kind)) Outline(path, last_kind, cx, cy, r, err);
}

void _LEGEND_MARKER::MakeLinePath(_VIEWER* viewer, _PATH* path, const _XLS_DATA_FMT* format, int cx, int cy,
                                  int size, int series, int point, int* err) {
  *err = ERR_OK;
  path->RemoveAllItem();
  const _XLS_MARK_FMT* mark = MarkFormat(format);
  if (!IsShowMark(mark)) return;
  // The size rule has to match that of `MakeFillPath`, or outline and interior would drift apart.
  if (size == -1) size = viewer->DocPixeltoViewerPixel(mark ? mark->size : 100);
  last_kind = MarkerKind(format, series, point);
  const int r = static_cast<int>(size * 0.4);
  // At size 120, `h` is 12 and `w` is 60: a `kDowJones` bar is 24 high and runs 60 to the right of
  // the centre, while a `kStdDev` bar runs 60 to both sides.
  const int h = static_cast<int>(size * 0.1), w = static_cast<int>(size * 0.5);
  switch (last_kind) {
    case _XLS_MARK_FMT::kX:
    case _XLS_MARK_FMT::kStar:
      Segment(path, cx - r, cy - r, cx + r, cy + r, err);
      Segment(path, cx - r, cy + r, cx + r, cy - r, err);
      if (last_kind == _XLS_MARK_FMT::kStar) Segment(path, cx, cy - r, cx, cy + r, err);
      return;
    case _XLS_MARK_FMT::kPlus:
      Segment(path, cx, cy - r, cx, cy + r, err);
      return Segment(path, cx - r, cy, cx + r, cy, err);
    case _XLS_MARK_FMT::kDowJones:
      return Box(path, cx, cy - h, cx + w, cy + h, err);
    case _XLS_MARK_FMT::kStdDev:
      return Box(path, cx - w, cy - h, cx + w, cy + h, err);
    default:
      return Outline(path, last_kind, cx, cy, r, err);
  }
}

int _LEGEND_MARKER::AutoColor(_DC* dc, const _XLS_DATA_FMT* format, int series, int point) const {
  const int n = vary_by_point ? (point < 0 ? 0 : point) : chart->SeriesColorIndex(series, point);
  // The line base serves for the marker's interior too, as it does for automatic series lines.
  return dc->XlsIndexColor(kAutoLineBase + n);
}

bool _LEGEND_MARKER::OwnPalette(_DC* dc, _VIEWER* viewer, const _XLS_DATA_FMT* format, bool fill,
                                int* err) const {
  // The mark format that shapes the marker colours it too: the point's, else the group's.
  const _XLS_MARK_FMT* mark = MarkFormat(format);
  const bool attached = fill ? static_cast<bool>(mark && mark->area_format) : mark && mark->line_format;
  // An attached format for the part being painted is enough, even on a mark flagged automatic.
  // Without one, the mark colours itself only when both automatic flags are clear. A mark with
  // `kAutoColours` and just an area format thus has its own fill, while its outline goes on to the
  // tests below.
  const bool own =
      mark && (attached || !(mark->flags & (_XLS_MARK_FMT::kAuto | _XLS_MARK_FMT::kAutoColours)));
  if (own) {
    if (fill) {
      mark->AreaPalette(dc, viewer, err);
    } else {
      mark->LinePalette(dc, viewer, err);
    }
    // True means that a palette was chosen, not that setting it succeeded; failure is reported in
    // `err`.
    return true;
  }
  // Else a series line of its own colours the marker; a DrawingML line sets that colour itself.
  // A line that draws nothing (a scatter of bare markers) leaves the marker its own colour.
  const _XLS_LINE_FMT* line = format ? format->line_format.get() : nullptr;
  if (!line || line->fAuto() || line->IsNull(viewer)) return false;
  // `format` can't be null here, since `line` came from it.
  format->line_format->SetPalette(dc, viewer, err);
  return true;
}

void _LEGEND_MARKER::SetAreaPalette(_DC* dc, _VIEWER* viewer, const _XLS_DATA_FMT* format, int series,
                                    int point, int* err) {
  *err = ERR_OK;
  // `last_kind` must be the kind that `MakeFillPath` has just stored. A cross, star or plus
  // without a palette of its own gets no fill, so its box stays invisible.
  if (!OwnPalette(dc, viewer, format, true, err))
    SetSolidColor(dc, IsStrokeOnly(last_kind) ? -1 : AutoColor(dc, format, series, point));
}

void _LEGEND_MARKER::SetLinePalette(_DC* dc, _VIEWER* viewer, const _XLS_DATA_FMT* format, int series,
                                    int point, int* err) {
  *err = ERR_OK;
  // Passing a null format forces the solid automatic pen in the given colour.
  if (!OwnPalette(dc, viewer, format, false, err))
    SetChartPen(dc, viewer, nullptr, AutoColor(dc, format, series, point), err);
}

int _LEGEND_MARKER::Reach(_VIEWER* viewer, int series, int point) const {
  // Half the marker's size, plus room for a wide pen and a shadowless outline's joins.
  constexpr int kPenRoom = 100;
  // The series and format are chosen as in `DrawMarker`, so that the reach belongs to the marker
  // that will be drawn.
  const _XLS_SERIES* s = chart ? chart->SeriesAt(vary_by_point ? fixed_series : series) : nullptr;
  const _XLS_MARK_FMT* mark = MarkFormat(s ? s->DataFormat(point) : nullptr);
  const int size = viewer->DocPixeltoViewerPixel(mark ? mark->size : 100);
  // Half the size is enough because no shape goes further from its centre. A viewer size of 61
  // gives 30 + 100 = 130; a negative size counts as 0.
  return std::max(size, 0) / 2 + kPenRoom;
}

void _LEGEND_MARKER::DrawMarker(_DC* dc, _VIEWER* viewer, _PATH* path, int cx, int cy, int size, int series,
                                int point, int* err) {
  *err = ERR_OK;
  // When colours vary, the formats all come from the group's one series, while `point` still
  // selects the shape and colour.
  if (vary_by_point) series = fixed_series;
  const _XLS_SERIES* s = chart->SeriesAt(series);
  if (!s) return;
  const _XLS_DATA_FMT* format = s->DataFormat(point);
  MakeFillPath(viewer, path, format, cx, cy, size, series, point, err);
  // The interior is painted first, so that the outline lies on top of it.
  if (!*err && path->Length() > 0) {
    SetAreaPalette(dc, viewer, format, series, point, err);
    if (!*err) dc->DrawFill(path, 0, 0, err, 1);
  }
  // The path is built again because the two can differ: a cross has a box for its interior, and a
  // bar has none at all.
  if (!*err) MakeLinePath(viewer, path, format, cx, cy, size, series, point, err);
  if (*err || path->Length() == 0) return;
  SetLinePalette(dc, viewer, format, series, point, err);
  if (*err) return;
  // A bar is filled, not stroked, in the colour `SetLinePalette` has just set.
  if (IsBar(last_kind)) {
    dc->DrawFill(path, 0, 0, err, 1);
  } else {
    dc->DrawLine(path, 0, 0, err, 1);
  }
}

// ---- Keys

bool _LEGEND_KEY::IsAllow(int index) const {
  // A key that lists no series serves every index.
  if (allowed.Empty()) return true;
  for (int i : allowed)
    if (i == index) return true;
  return false;
}

namespace {

// The sample of a key: a square (or circle) of 40 % of the key's height, centred in it.
void KeySample(_DC* dc, _VIEWER* viewer, _PATH* path, const _XLS_COLOR_FORMAT& colors, bool circle, int x,
               int y, int width, int height, int series, int point, int* err) {
  // In a key 300 wide and 200 high at the origin, the sample is 80 across with its corner at (110,
  // 60).
  const int s = height * 40 / 100;
  const int left = x + (width - s) / 2, top = y + (height - s) / 2;
  path->RemoveAllItem();
  if (circle) {
    _PATH_Maker::EllipseTo(path, left, top, s, s, err);
  } else {
    Box(path, left, top, left + s, top + s, err);
  }
  if (!*err) colors.SetAreaPalette(dc, viewer, series, point, err);
  if (!*err) dc->DrawFill(path, 0, 0, err, 1);
  // The same path is used again for the outline, after the fill so that the fill can't cover it.
  if (!*err) colors.SetLinePalette(dc, viewer, series, point, err);
  if (!*err) dc->DrawLine(path, 0, 0, err, 1);
}

}  // namespace

void _LEGEND_KEY_RECT::DrawKey(_DC* dc, _VIEWER* viewer, _PATH* path, int x, int y, int width, int height,
                               int series, int point, int* err) {
  *err = ERR_OK;
  if (colors) KeySample(dc, viewer, path, *colors, false, x, y, width, height, series, point, err);
}

void _LEGEND_KEY_BUBBLE::DrawKey(_DC* dc, _VIEWER* viewer, _PATH* path, int x, int y, int width, int height,
                                 int series, int point, int* err) {
  *err = ERR_OK;
  // A key without a colour source draws nothing.
  if (colors) KeySample(dc, viewer, path, *colors, true, x, y, width, height, series, point, err);
}

void _LEGEND_KEY_MARKER::DrawKey(_DC* dc, _VIEWER* viewer, _PATH* path, int x, int y, int width, int height,
                                 int series, int point, int* err) {
  *err = ERR_OK;
  if (marker)
    marker->DrawMarker(dc, viewer, path, x + width / 2, y + height / 2, height * 40 / 100, series, point,
                       err);
}

void _LEGEND_KEY_LINE_MARKER::DrawKey(_DC* dc, _VIEWER* viewer, _PATH* path, int x, int y, int width,
                                      int height, int series, int point, int* err) {
  *err = ERR_OK;
  // Without a colour source the marker is left out as well as the line.
  if (!colors) return;
  if (line) {
    // The line takes 90 % of the width and is centred: for a width of 200 it runs from `x` + 10 to
    // `x` + 190.
    const int length = width * 90 / 100, mid = y + height / 2;
    path->RemoveAllItem();
    Segment(path, x + (width - length) / 2, mid, x + (width - length) / 2 + length, mid, err);
    if (!*err) colors->SetLinePalette(dc, viewer, series, point, err);
    if (!*err) dc->DrawLine(path, 0, 0, err, 1);
    if (*err) return;
  }
  // The marker comes last so that it covers the middle of the line.
  _LEGEND_KEY_MARKER::DrawKey(dc, viewer, path, x, y, width, height, series, point, err);
}

void _LEGEND_KEY_CTRL::Add(_LEGEND_KEY* key, int* err) {
  keys.Add(Ref<_LEGEND_KEY>(key), err);
  // The widest key sets the width; a key that could not be stored doesn't count.
  if (!*err && key->Width() > max_width) max_width = key->Width();
}

// The first match wins, so the order in which keys were added matters where their series overlap,
// and an unrestricted key hides those after it. Null when no key accepts the index.
_LEGEND_KEY* _LEGEND_KEY_CTRL::AllowKey(int index) const {
  for (const Ref<_LEGEND_KEY>& k : keys)
    if (k->IsAllow(index)) return k.get();
  return nullptr;
}

void _LEGEND_KEY_CTRL::DrawKey(_DC* dc, _VIEWER* viewer, _PATH* path, int x, int y, int width, int height,
                               int index, int* err) {
  *err = ERR_OK;
  // A single key draws all entries without asking `IsAllow`. If its colours vary, an entry stands
  // for a point, so entry 3 is drawn as point 3; otherwise -1 selects the whole series.
  if (keys.Size() == 1) {
    _LEGEND_KEY* key = keys[0].get();
    const bool varied = key->colors && key->colors->IsVaried();
    return key->DrawKey(dc, viewer, path, x, y, width, height, ChartSeries(index), varied ? index : -1, err);
  }
  // With several keys, entries are drawn as whole series, and an index that no key accepts leaves
  // its place blank.
  if (_LEGEND_KEY* key = AllowKey(index))
    key->DrawKey(dc, viewer, path, x, y, width, height, ChartSeries(index), -1, err);
}

}  // namespace zq
