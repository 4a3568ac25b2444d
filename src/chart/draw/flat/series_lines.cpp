/*
 * Prepares one chart group for drawing and for the legend. `BeginGroup` must run first: it binds
 * the group to its axis group and collects the series that the other methods walk. The format
 * tests then tell whether colours vary by point and whether lines or markers are seen, and
 * `AddLineKey` turns such answers into a legend key. It reads `g.vary`, so that flag has to be
 * settled before the call, and it makes the marker that `DrawMarkerAt` uses later.
 */
#include "chart/draw/flat/series_lines.h"

#include "drawing/viewer/ms_viewer.h"
#include "graphics/device/dc.h"
#include "graphics/geometry/path.h"

namespace zq {

void _2D_SERIES_LINE_DRAW::BeginGroup(SeriesGroup& g, _XLS_AXIS_GROUP* axes, int format, int* err) {
  *err = ERR_OK;
  g.axes = axes;
  g.format = format;
  // A negative order counts as 0, so such a group collects the series whose mode is 0.
  g.number = std::max(axes->Zorder(format), 0);
  g.series.SetApp(app());
  cx_.current_group = format;
  // Without a value table the series list stays empty and no error is set.
  const _SERIES_VALUES* values = cx_.values.get();
  for (int s = 0; values && s < values->SeriesCount() && !*err; ++s)
    if (values->SeriesMode(s) == g.number) g.series.Add(s, err);
}

const _XLS_DATA_FMT* _2D_SERIES_LINE_DRAW::GroupFormat(const SeriesGroup& g) const {
  const _XLS_DATA_FMT* format = g.axes->DataFormat(g.format);
  // The fallback takes the primary group's format 0, whatever index `g.format` holds; the result
  // may still be null.
  if (!format && g.axes == cx_.secondary && cx_.primary) format = cx_.primary->DataFormat(0);
  return format;
}

bool _2D_SERIES_LINE_DRAW::VariesByPoint(const SeriesGroup& g, bool null_counts) const {
  // The size test comes before `g.series[0]` is read, so an empty group returns here.
  if (!g.axes->IsVaried(g.format) || g.series.Size() != 1) return false;
  const _XLS_SERIES* only = cx_.chart->SeriesAt(cx_.values->SeriesIndex(g.series[0]));
  if (!only || only->LineFormat(-1)) return false;
  const _XLS_DATA_FMT* format = GroupFormat(g);
  const _XLS_LINE_FMT* line = format ? format->line_format.get() : nullptr;
  return !line || line->fAuto() || (null_counts && line->IsNull(cx_.viewer));
}

bool _2D_SERIES_LINE_DRAW::AnyLineShown(const SeriesGroup& g, int points) const {
  // A point's line is its own format's (else the series'), or else the group's; a series shows
  // a line when any of its points does. Points without a format of their own all share the
  // series' answer, so each format is looked at once.
  const _XLS_DATA_FMT* format = GroupFormat(g);
  const _XLS_LINE_FMT* group = format ? format->line_format.get() : nullptr;
  const auto shown = [&](const _XLS_LINE_FMT* line) {
    if (!line) line = group;
    // With no line format at either level the line is automatic and counts as shown.
    return !line || !line->IsNull(cx_.viewer);
  };
  for (int s : g.series) {
    const _XLS_SERIES* series = cx_.chart->SeriesAt(cx_.values->SeriesIndex(s));
    if (!series) {
      if (points > 0 && shown(nullptr)) return true;
      continue;
    }
    // Counts the distinct points that have a format of their own. With 5 points and formats for 0,
    // 2 and 2 again, `own` is 2, so three points still depend on the series' line; at 5 that line
    // would no longer matter.
    int own = 0;
    for (const Ref<_XLS_DATA_FMT>& f : series->point_formats->formats) {
      if (f->point_index < 0 || f->point_index >= points) continue;
      if (series->point_formats->Find(f->point_index) != f.get()) continue;  // a repeat
      ++own;
      if (shown(f->line_format.get())) return true;
    }
    if (own < points && shown(series->LineFormat(-1))) return true;
  }
  return false;
}

bool _2D_SERIES_LINE_DRAW::SeriesHaveMarkers(const SeriesGroup& g) const {
  // Binary charts give markers to each series rather than to the group.
  for (int s : g.series) {
    const _XLS_SERIES* series = cx_.chart->SeriesAt(cx_.values->SeriesIndex(s));
    if (!series) continue;
    if (series->data_format && series->data_format->marker_format) return true;
    for (const Ref<_XLS_DATA_FMT>& f : series->point_formats->formats)
      if (f->marker_format) return true;
  }
  return false;
}

void _2D_SERIES_LINE_DRAW::AddLineKey(SeriesGroup& g, bool line_shown, int* err) {
  const _XLS_DATA_FMT* format = GroupFormat(g);
  // The group must hold at least one series here.
  const int first = cx_.values->SeriesIndex(g.series[0]);
  g.markers = (format && format->marker_format) || SeriesHaveMarkers(g);
  if (g.markers) {
    g.marker = _LEGEND_MARKER::New(app(), cx_.chart, const_cast<_XLS_DATA_FMT*>(format), err);
    if (*err) return;
    if (g.vary) {
      g.marker->vary_by_point = 1;
      // `DrawMarker` looks up formats under this series when colours vary, whatever series number
      // it is given.
      g.marker->fixed_series = first;
    }
  }
  Ref<_LEGEND_KEY_LINE_MARKER> key = _LEGEND_KEY_LINE_MARKER::New(app(), err);
  if (*err) return;
  key->SetMarker(g.marker.get());
  key->line = line_shown;
  if (g.vary) {
    key->SetColorFormat(_XLS_COLOR_LINE_VARY::New(app(), cx_.chart, first, err).get());
  } else {
    key->SetColorFormat(_XLS_COLOR_LINE::New(app(), cx_.chart, err).get());
  }
  if (!*err) AddKey(g, key.get(), err);
}

void _2D_SERIES_LINE_DRAW::AddKey(const SeriesGroup& g, _LEGEND_KEY* key, int* err) {
  // Listing the series is what restricts the key: `IsAllow` takes an empty list as a match for
  // every index.
  for (int s : g.series) {
    key->Allow(cx_.values->SeriesIndex(s), err);
    if (*err) return;
  }
  cx_.keys->Add(key, err);
}

void _2D_SERIES_LINE_DRAW::SeriesLinePalette(_DC* dc, const SeriesGroup& g, int s, int point, int* err) {
  SetGroupLinePalette(dc, g.axes->DataFormat(g.format), cx_.values->SeriesIndex(s), point, g.vary, err);
}

void _2D_SERIES_LINE_DRAW::AddTick(_PATH* path, bool vertical, int at, int pos, int mark, int outward,
                                   int length, int* err) {
  // With `at` 100, `outward` -1 and `length` 5, an outside tick runs from 100 to 95, an inside one
  // from 100 to 105, and a cross from 95 to 105. Other marks add nothing to the path.
  int from = at, to = at;
  switch (mark) {
    case _XLS_TICK::kMarkOutside:
      to = at + outward * length;
      break;
    case _XLS_TICK::kMarkInside:
      to = at - outward * length;
      break;
    case _XLS_TICK::kMarkCross:
      from = at - length, to = at + length;
      break;
    default:
      return;
  }
  if (vertical) {
    path->MoveTo(from, pos, err);
    path->LineTo(to, pos, err);
  } else {
    path->MoveTo(pos, from, err);
    path->LineTo(pos, to, err);
  }
}

void _2D_SERIES_LINE_DRAW::DrawMarkerAt(_DC* dc, const SeriesGroup& g, int x, int y, int series, int point,
                                        int* err) {
  *err = ERR_OK;
  // A marker whose box, pen included, the device clips away is not built.
  const int reach = g.marker->Reach(cx_.viewer, series, point);
  if (!dc->TestClip(x - reach, y - reach, 2 * reach, 2 * reach)) return;
  // Size -1 lets the marker take its size from its format, the same size that `Reach` measured for
  // the clip test.
  g.marker->DrawMarker(dc, cx_.viewer, cx_.path.get(), x, y, -1, series, point, err);
}

}  // namespace zq
