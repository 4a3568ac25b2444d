// Colours of series and points, the markers of line and scatter charts, and the keys that a
// legend or data table draws before each entry.
//
// Automatic colours come from the spreadsheet palette installed on the device
// (`_DC::XlsIndexColor`): fills take entry 24 + n and pens 32 + n, where n is
// `_XLS_CHART::SeriesColorIndex` of the series, or the point number when colours vary by point.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "chart/model/chart.h"

namespace zq {

class _DC;
class _VIEWER;
class _PATH;

constexpr int kAutoFillBase = 24;
constexpr int kAutoLineBase = 32;

/// Every chart pen is set here: a line format that is present and not automatic sets width and
/// colour itself; otherwise the pen is solid, width 0, in `color` (-1 draws no line).
void SetChartPen(_DC* dc, _VIEWER* viewer, const _XLS_LINE_FMT* format, int color, int* err);
/// Every chart fill likewise: an area format that is present and not automatic, else solid
/// `color` (-1 no fill).
void SetChartFill(_DC* dc, _VIEWER* viewer, const _XLS_AREA_FMT* format, int color, int* err);
/// A solid fill source of `color`, or none for -1.
void SetSolidColor(_DC* dc, int color);

/// How a series or point is coloured: the plain source uses the series' formats with automatic
/// fills; the vary and line sources are the variants of the table below.
class _XLS_COLOR_FORMAT : public _REF_CLASS {
 public:
  static Ref<_XLS_COLOR_FORMAT> New(void* app, _XLS_CHART* chart, int* err);
  void Construct(_XLS_CHART* chart, int*) { this->chart = Ref<_XLS_CHART>(chart); }

  virtual bool IsVaried() const { return false; }
  /// Fill: the area format of the series' data format, automatic colour 24 + n.
  virtual void SetAreaPalette(_DC* dc, _VIEWER* viewer, int series, int point, int* err) const;
  /// Pen: the line format of the series, automatic colour black.
  virtual void SetLinePalette(_DC* dc, _VIEWER* viewer, int series, int point, int* err) const;

  /// A format's own fill or pen, `color` where it is missing or automatic.
  void AreaPalette(_DC* dc, _VIEWER* viewer, const _XLS_AREA_FMT* format, int color, int* err) const;
  void LinePalette(_DC* dc, _VIEWER* viewer, const _XLS_LINE_FMT* format, int color, int* err) const;

  Ref<_XLS_CHART> chart;
};

/// Fills by point: the point's area format, automatic colour 24 + point.
class _XLS_COLOR_AREA_VARY : public _XLS_COLOR_FORMAT {
 public:
  static Ref<_XLS_COLOR_AREA_VARY> New(void* app, _XLS_CHART* chart, int series, int* err);
  bool IsVaried() const override { return true; }
  void SetAreaPalette(_DC* dc, _VIEWER* viewer, int series, int point, int* err) const override;
  /// Pen: the line format of its own series, whatever series the caller names (a varied
  /// legend's entries are points, not series).
  void SetLinePalette(_DC* dc, _VIEWER* viewer, int series, int point, int* err) const override;
  int series_index = -1;
};

/// No fill at all; pens as `_XLS_COLOR_AREA_VARY`.
class _XLS_COLOR_AREA_NULL final : public _XLS_COLOR_AREA_VARY {
 public:
  static Ref<_XLS_COLOR_AREA_NULL> New(void* app, _XLS_CHART* chart, int series, int* err);
  void SetAreaPalette(_DC* dc, _VIEWER* viewer, int series, int point, int* err) const override;
};

/// Lines: no fill colour, the series' line format with automatic colour 32 + n.
class _XLS_COLOR_LINE : public _XLS_COLOR_FORMAT {
 public:
  static Ref<_XLS_COLOR_LINE> New(void* app, _XLS_CHART* chart, int* err);
  bool IsVaried() const override { return true; }
  void SetAreaPalette(_DC* dc, _VIEWER* viewer, int series, int point, int* err) const override;
  void SetLinePalette(_DC* dc, _VIEWER* viewer, int series, int point, int* err) const override;
};

/// Lines by point: automatic colour 32 + point.
class _XLS_COLOR_LINE_VARY final : public _XLS_COLOR_LINE {
 public:
  static Ref<_XLS_COLOR_LINE_VARY> New(void* app, _XLS_CHART* chart, int series, int* err);
  void SetLinePalette(_DC* dc, _VIEWER* viewer, int series, int point, int* err) const override;
  int series_index = -1;
};

/// The markers of a line, scatter or radar series. A marker's own fill and border are its
/// attached area and line formats (`_XLS_MARK_FMT::AreaPalette`, `LinePalette`); a DrawingML
/// line gives the colour of the border.
class _LEGEND_MARKER final : public _REF_CLASS {
 public:
  /// Automatic kinds by series (or point) number modulo 9.
  static constexpr int kAutoKinds[9] = {2, 1, 3, 4, 5, 8, 9, 6, 7};

  static Ref<_LEGEND_MARKER> New(void* app, _XLS_CHART* chart, _XLS_DATA_FMT* default_format, int* err);

  bool IsShowMark(const _XLS_MARK_FMT* format) const;
  /// The marker kind for a format, series and point.
  int MarkerKind(const _XLS_DATA_FMT* format, int series, int point) const;
  void MakeFillPath(_VIEWER* viewer, _PATH* path, const _XLS_DATA_FMT* format, int cx, int cy, int size,
                    int series, int point, int* err);
  void MakeLinePath(_VIEWER* viewer, _PATH* path, const _XLS_DATA_FMT* format, int cx, int cy, int size,
                    int series, int point, int* err);
  void SetAreaPalette(_DC* dc, _VIEWER* viewer, const _XLS_DATA_FMT* format, int series, int point, int* err);
  void SetLinePalette(_DC* dc, _VIEWER* viewer, const _XLS_DATA_FMT* format, int series, int point, int* err);
  /// How far from its centre the automatic-size marker of a point may ink, pen included.
  int Reach(_VIEWER* viewer, int series, int point) const;
  /// A marker centred on (cx, cy), `size` document units across.
  void DrawMarker(_DC* dc, _VIEWER* viewer, _PATH* path, int cx, int cy, int size, int series, int point,
                  int* err);

  Ref<_XLS_CHART> chart;
  Ref<_XLS_DATA_FMT> default_format;
  uint8_t vary_by_point = 0;
  int fixed_series = -1;  // the series whose points vary
  int last_kind = 0;      // the kind of the last path made, which tells how its outline is drawn

 private:
  const _XLS_MARK_FMT* MarkFormat(const _XLS_DATA_FMT* format) const;
  /// Sets the marker's own fill or pen (its mark format's, else its series line's); false when
  /// it has none and the automatic colour applies.
  bool OwnPalette(_DC* dc, _VIEWER* viewer, const _XLS_DATA_FMT* format, bool fill, int* err) const;
  /// The automatic colour of a marker: pens' entry 32 + n.
  int AutoColor(_DC* dc, const _XLS_DATA_FMT* format, int series, int point) const;
};

/// A key drawn before a legend or data-table entry.
class _LEGEND_KEY : public _REF_CLASS {
 public:
  enum Kind { kNone = 0, kRect = 1, kLineMarker = 2, kMarker = 3, kBubble = 4 };
  void Construct(int*) { allowed.SetApp(app()); }

  virtual int Type() const { return kNone; }
  /// Width in percent of the item height.
  virtual int Width() const { return 0; }
  virtual void DrawKey(_DC* dc, _VIEWER* viewer, _PATH* path, int x, int y, int width, int height, int series,
                       int point, int* err) {
    *err = ERR_OK;
  }

  /// The key serves entry `index`: it lists it, or lists none.
  bool IsAllow(int index) const;
  void Allow(int index, int* err) { allowed.Add(index, err); }
  void SetColorFormat(_XLS_COLOR_FORMAT* source) { colors = Ref<_XLS_COLOR_FORMAT>(source); }

  Array<int> allowed;
  Ref<_XLS_COLOR_FORMAT> colors;
};

/// A filled and outlined square.
class _LEGEND_KEY_RECT final : public _LEGEND_KEY {
 public:
  static Ref<_LEGEND_KEY_RECT> New(void* app, int* err) { return Make<_LEGEND_KEY_RECT>(app, err); }
  int Type() const override { return kRect; }
  int Width() const override { return 80; }
  void DrawKey(_DC* dc, _VIEWER* viewer, _PATH* path, int x, int y, int width, int height, int series,
               int point, int* err) override;
};

/// A marker.
class _LEGEND_KEY_MARKER : public _LEGEND_KEY {
 public:
  static Ref<_LEGEND_KEY_MARKER> New(void* app, int* err) { return Make<_LEGEND_KEY_MARKER>(app, err); }
  int Type() const override { return kMarker; }
  int Width() const override { return 80; }
  void DrawKey(_DC* dc, _VIEWER* viewer, _PATH* path, int x, int y, int width, int height, int series,
               int point, int* err) override;
  void SetMarker(_LEGEND_MARKER* m) { marker = Ref<_LEGEND_MARKER>(m); }
  Ref<_LEGEND_MARKER> marker;
};

/// A line segment with a marker on it.
class _LEGEND_KEY_LINE_MARKER final : public _LEGEND_KEY_MARKER {
 public:
  static Ref<_LEGEND_KEY_LINE_MARKER> New(void* app, int* err) {
    return Make<_LEGEND_KEY_LINE_MARKER>(app, err);
  }
  int Type() const override { return kLineMarker; }
  int Width() const override { return line ? 140 : 80; }
  void DrawKey(_DC* dc, _VIEWER* viewer, _PATH* path, int x, int y, int width, int height, int series,
               int point, int* err) override;
  uint8_t line = 1;
};

/// A filled and outlined circle.
class _LEGEND_KEY_BUBBLE final : public _LEGEND_KEY {
 public:
  static Ref<_LEGEND_KEY_BUBBLE> New(void* app, int* err) { return Make<_LEGEND_KEY_BUBBLE>(app, err); }
  int Type() const override { return kBubble; }
  int Width() const override { return 80; }
  void DrawKey(_DC* dc, _VIEWER* viewer, _PATH* path, int x, int y, int width, int height, int series,
               int point, int* err) override;
};

/// The keys of one drawing, in the order the chart groups added them.
class _LEGEND_KEY_CTRL final : public _BASE_CLASS {
 public:
  static Owned<_LEGEND_KEY_CTRL> New(void* app, int* err) { return Make<_LEGEND_KEY_CTRL>(app, err); }
  void Construct(int*) {
    keys.SetApp(app());
    series_map.SetApp(app());
  }
  void Add(_LEGEND_KEY* key, int* err);
  /// The first key that serves entry `index`, or null.
  _LEGEND_KEY* AllowKey(int index) const;
  /// Draws the key of entry `index`; nothing when no key serves it.
  void DrawKey(_DC* dc, _VIEWER* viewer, _PATH* path, int x, int y, int width, int height, int index,
               int* err);
  int MaxWidth() const { return max_width; }
  /// The chart's series behind legend entry `index` (entries count drawn series only).
  int ChartSeries(int index) const {
    return index >= 0 && index < series_map.Size() ? series_map[index] : index;
  }

  Array<Ref<_LEGEND_KEY>> keys;
  Array<int> series_map;  // entry -> chart series, filled by the drawer
  int max_width = 0;
};

}  // namespace zq
