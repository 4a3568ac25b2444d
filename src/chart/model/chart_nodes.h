// The nodes of a chart's tree: axis groups, chart groups, series, axes, texts, legends, frames,
// data formats, drop bars and the data table. Every class is named after the record of a binary
// chart that it holds; the chart-part reader fills the same classes.
//
// Nodes are shared objects. A node holds its children by `Ref` and never points back to its
// parent; setters replace what they held. `Type` answers the node kind, which readers and
// drawers test before every cast.
#pragma once

#include <array>
#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "chart/model/chart_types.h"
#include "chart/model/format_records.h"
#include "framework/viewer/styles.h"
#include "sheet/formula/expressions.h"
#include "sheet/model/x_string.h"

namespace zq {

class _DC;
class _VIEWER;
class _FILL_STYLE;

enum CHART_ITEM_TYPE {
  CHART_ITEM_BASE = 0,
  CHART_ITEM_SERIES = 1,
  CHART_ITEM_DATA_FMT = 2,
  CHART_ITEM_TEXT = 3,
  CHART_ITEM_FRAME = 4,
  CHART_ITEM_AXIS = 5,
  CHART_ITEM_AXIS_GROUP = 6,
  CHART_ITEM_CHARTFORMAT = 7,
  CHART_ITEM_LEGEND = 8,
  CHART_ITEM_DAT = 9,
  CHART_ITEM_DROPBAR = 10,
};

class _CHART_ITEM_BASE : public _REF_CLASS {
 public:
  virtual int Type() const { return CHART_ITEM_BASE; }
  int depth = -1;  // nesting depth while the binary reader has the node open
};

/// The links of a series or text (the formulas that name its title, values, categories and
/// bubble sizes), by link id.
enum CHART_LINK_ID {
  CHART_LINK_TITLE = 0,
  CHART_LINK_VALUES = 1,
  CHART_LINK_CATEGORIES = 2,
  CHART_LINK_BUBBLES = 3
};

class ChartLinks {
 public:
  /// Keeps `link` under its id, replacing one held there; a link of another id is dropped.
  void Add(_XLS_LINKED_DATA* link);
  _XLS_LINKED_DATA* Find(int id) const {
    return id >= 0 && id < static_cast<int>(links_.size()) ? links_[id].get() : nullptr;
  }

 private:
  std::array<Ref<_XLS_LINKED_DATA>, 4> links_;
};

/// A frame around the chart area, plot area, a text or a legend.
class _XLS_FRAME final : public _CHART_ITEM_BASE {
 public:
  enum FrameType { kPlain = 0, kShadow = 4 };
  static Ref<_XLS_FRAME> New(void* app, int* err) { return New(app, kPlain, 3, err); }
  /// Flags bit 0 auto size, bit 1 auto position.
  static Ref<_XLS_FRAME> New(void* app, int frame_type, int flags, int* err);
  int Type() const override { return CHART_ITEM_FRAME; }

  void SetLineFormat(_XLS_LINE_FMT* f) { line_format = Ref<_XLS_LINE_FMT>(f); }
  void SetAreaFormat(_XLS_AREA_FMT* f) { area_format = Ref<_XLS_AREA_FMT>(f); }
  void SetFillStyle(_FILL_STYLE* fill);
  /// The outline: `auto_color` solid at width 0 without a format or with an automatic one.
  void SetLinePalette(_DC* dc, _VIEWER* viewer, int auto_color, int* err) const;
  /// The fill: `auto_color` without a format or with an automatic one, else the frame's fill,
  /// else the area format.
  void SetAreaPalette(_DC* dc, _VIEWER* viewer, int auto_color, int* err) const;

  uint8_t auto_size = 1, auto_position = 1;
  int frame_type = kPlain;
  Ref<_XLS_LINE_FMT> line_format;
  Ref<_XLS_AREA_FMT> area_format;
  Ref<_FILL_STYLE> fill;  // a picture or gradient over the area format
};

/// The formatting of a whole series (point -1), one point, or a chart group's default.
class _XLS_DATA_FMT final : public _CHART_ITEM_BASE {
 public:
  static Ref<_XLS_DATA_FMT> New(void* app, int* err) { return New(app, -1, 0, -1, err); }
  static Ref<_XLS_DATA_FMT> New(void* app, int point, int series, int number, int* err);
  int Type() const override { return CHART_ITEM_DATA_FMT; }

  void SetLineFormat(_XLS_LINE_FMT* f) { line_format = Ref<_XLS_LINE_FMT>(f); }
  void SetAreaFormat(_XLS_AREA_FMT* f) { area_format = Ref<_XLS_AREA_FMT>(f); }
  void SetMarkerFormat(_XLS_MARK_FMT* f) { marker_format = Ref<_XLS_MARK_FMT>(f); }
  void SetLabel(_XLS_LABEL* l) { label = Ref<_XLS_LABEL>(l); }
  void SetSerFmt(_XLS_SERFMT* s) { ser_fmt = Ref<_XLS_SERFMT>(s); }
  /// Hands the fill to the area format; nothing without one.
  void SetFillStyle(_FILL_STYLE* fill);

  uint8_t bar_shape = 0;   // 3D riser: 0 box, 1 cylinder
  uint8_t bar_taper = 0;   // 0 flat, 1 to its own value, 2 to the largest
  int explosion = -1;      // percent of the radius; -1 not given
  int point_index = -1;    // -1 the whole series
  int series_index = 0;    // series index in the chart
  int series_number = -1;  // series number of the record; -1 in a point's format
  Ref<_XLS_LINE_FMT> line_format;
  Ref<_XLS_AREA_FMT> area_format;
  Ref<_XLS_MARK_FMT> marker_format;
  Ref<_XLS_LABEL> label;
  Ref<_XLS_SERFMT> ser_fmt;
};

/// Up and down bars of a line chart.
class _XLS_DROPBAR final : public _CHART_ITEM_BASE {
 public:
  static Ref<_XLS_DROPBAR> New(void* app, int* err) { return New(app, 100, err); }
  static Ref<_XLS_DROPBAR> New(void* app, int gap_width, int* err);
  int Type() const override { return CHART_ITEM_DROPBAR; }

  void SetLineFormat(_XLS_LINE_FMT* f) { line_format = Ref<_XLS_LINE_FMT>(f); }
  void SetAreaFormat(_XLS_AREA_FMT* f) { area_format = Ref<_XLS_AREA_FMT>(f); }
  void SetFillStyle(_FILL_STYLE* fill);
  void SetLinePalette(_DC* dc, _VIEWER* viewer, int auto_color, int* err) const;
  void SetAreaPalette(_DC* dc, _VIEWER* viewer, int auto_color, int* err) const;

  int gap_width = 100;  // percent
  Ref<_XLS_LINE_FMT> line_format;
  Ref<_XLS_AREA_FMT> area_format;
};

/// A title, an attached label or a default text.
class _XLS_TEXT final : public _CHART_ITEM_BASE {
 public:
  enum Flag { kDeleted = 0x40 };
  static Ref<_XLS_TEXT> New(void* app, int default_text_id, int* err);
  int Type() const override { return CHART_ITEM_TEXT; }

  void SetPos(_XLS_POS* p) { pos = Ref<_XLS_POS>(p); }
  void SetFrame(_XLS_FRAME* f) { frame = Ref<_XLS_FRAME>(f); }
  void SetString(_X_STRING* s) { string = Ref<_X_STRING>(s); }
  void SetObjectLink(_XLS_OBJECTLINK* o) { object_link = Ref<_XLS_OBJECTLINK>(o); }
  void AddLinkedData(_XLS_LINKED_DATA* link) { links.Add(link); }
  /// The object the text belongs to (`_XLS_OBJECTLINK::Target`); 0 without an object link.
  int LinkedObject() const { return object_link ? object_link->linked_object : 0; }
  /// Whether the text stands where the file placed it (see `ManualBox`).
  bool UsePos();

  uint8_t h_align = 2, v_align = 2;  // 2 centre
  uint8_t reading_order = 0;
  uint8_t label_placement = 0;
  int default_text_id = -1;
  int background_mode = 1;  // 1 transparent, 2 opaque
  int color = 0;
  int x = 0, y = 0, dx = 0, dy = 0;
  int flags = 0xB1;
  int rotation = 0;
  int font_index = -1;
  Ref<_XLS_POS> pos;
  ChartLinks links;
  Ref<_X_STRING> string;
  Ref<_XLS_OBJECTLINK> object_link;
  Ref<_XLS_FRAME> frame;
};

/// A legend of a chart group, or the keys shown in a data table.
class _XLS_LEGEND final : public _CHART_ITEM_BASE {
 public:
  enum Placement { kBottom = 0, kCorner = 1, kTop = 2, kRight = 3, kLeft = 4, kFloating = 7 };
  static Ref<_XLS_LEGEND> New(void* app, int* err) { return New(app, kRight, 0, 0, 0, 0, 0, 0x1D, err); }
  /// Flags: bit 0 auto position, bit 2 auto x, bit 3 auto y, bit 4 vertical, bit 5 was a data table.
  static Ref<_XLS_LEGEND> New(void* app, int placement, int x, int y, int dx, int dy, int spacing, int flags,
                              int* err);
  int Type() const override { return CHART_ITEM_LEGEND; }

  void SetPos(_XLS_POS* p) { pos = Ref<_XLS_POS>(p); }
  void SetFrame(_XLS_FRAME* f) { frame = Ref<_XLS_FRAME>(f); }
  void SetText(_XLS_TEXT* t) { text = Ref<_XLS_TEXT>(t); }
  bool UsePos();
  /// The font of the legend's text (a data table's font hangs here too); -1 the default.
  int FontIndex() const { return text ? text->font_index : -1; }

  uint8_t placement = kRight;
  uint8_t overlay = 0;  // placed without shrinking the plot area
  uint8_t auto_position = 1, auto_pos_x = 1, auto_pos_y = 1, vertical = 1, was_data_table = 0;
  uint8_t spacing = 0;
  int x = 0, y = 0, dx = 0, dy = 0;
  Ref<_XLS_POS> pos;
  Ref<_XLS_FRAME> frame;
  Ref<_XLS_TEXT> text;
};

/// The data table below the plot area.
class _XLS_DAT final : public _CHART_ITEM_BASE {
 public:
  static Ref<_XLS_DAT> New(void* app, int* err) { return New(app, 0xF, err); }
  /// Flags bits 0-3: horizontal borders, vertical borders, outline, series keys.
  static Ref<_XLS_DAT> New(void* app, int flags, int* err);
  int Type() const override { return CHART_ITEM_DAT; }
  void SetLegend(_XLS_LEGEND* l) { legend = Ref<_XLS_LEGEND>(l); }
  /// The font of the table's texts; -1 the default.
  int FontIndex() const { return legend ? legend->FontIndex() : -1; }

  uint8_t horizontal_borders = 1, vertical_borders = 1, outline_border = 1, show_series_keys = 1;
  Ref<_XLS_LEGEND> legend;
};

/// Where an axis lies by the file's own word (chart parts only); the drawers place axes by
/// `_XLS_CHART::CalcPosition`.
enum CHART_AXIS_POS {
  CHART_AXIS_POS_NONE = 0,
  CHART_AXIS_POS_LEFT = 1,
  CHART_AXIS_POS_TOP = 2,
  CHART_AXIS_POS_RIGHT = 3,
  CHART_AXIS_POS_BOTTOM = 4
};

/// Sides of axes and their labels as `CalcPosition` sets them.
enum CHART_SIDE {
  CHART_SIDE_NONE = 0,
  CHART_SIDE_LEFT = 1,
  CHART_SIDE_RIGHT = 2,
  CHART_SIDE_TOP = 3,
  CHART_SIDE_BOTTOM = 4,
  CHART_SIDE_LOW = 5
};

class _XLS_AXIS final : public _CHART_ITEM_BASE {
 public:
  /// -1 for a date axis of a chart part, which has no scale record.
  enum Kind { kDate = -1, kCategory = 0, kValue = 1, kSeries = 2 };
  enum Line { kAxisLine = 0, kMajorGrid = 1, kMinorGrid = 2, kWallLine = 3 };
  static Ref<_XLS_AXIS> New(void* app, int kind, int* err);
  int Type() const override { return CHART_ITEM_AXIS; }

  void SetCatSerRange(_XLS_CATSERRANGE* r) { cat_ser_range = Ref<_XLS_CATSERRANGE>(r); }
  void SetAxcExt(_XLS_AXCEXT* a) { axc_ext = Ref<_XLS_AXCEXT>(a); }
  void SetTick(_XLS_TICK* t) { tick = Ref<_XLS_TICK>(t); }
  void SetAreaFormat(_XLS_AREA_FMT* f) { area_format = Ref<_XLS_AREA_FMT>(f); }
  void SetValueRange(_XLS_VALUERANGE* r) { value_range = Ref<_XLS_VALUERANGE>(r); }
  void SetYMulti(_XLS_YMULTI* y) { y_multi = Ref<_XLS_YMULTI>(y); }
  /// 0 axis line, 1 major, 2 minor gridlines, 3 wall or floor border; others are ignored.
  void SetLineFormat(int index, _XLS_LINE_FMT* format);
  _XLS_LINE_FMT* LineFormat(int index) const;

  /// The axis is shown: the axis line's "shown" bit, 1 without an axis line.
  bool ShowValue() const;
  bool CategoryReverse() const { return cat_ser_range && cat_ser_range->reverse; }
  /// The crossing axis lies at the low end: no range, or crosses-at-maximum equals reverse.
  bool ValuePosLow() const;

  int kind = kCategory;
  int position = CHART_AXIS_POS_NONE;  // `CHART_AXIS_POS`, kept apart from the kind
  int font_index = -1;
  int number_format = -1;
  int axis_side = CHART_SIDE_NONE;
  int label_side = CHART_SIDE_NONE;
  Ref<_XLS_CATSERRANGE> cat_ser_range;
  Ref<_XLS_AXCEXT> axc_ext;
  Ref<_XLS_TICK> tick;
  Ref<_XLS_LINE_FMT> axis_line, major_grid, minor_grid, wall_line;
  Ref<_XLS_AREA_FMT> area_format;
  Ref<_XLS_VALUERANGE> value_range;
  Ref<_XLS_YMULTI> y_multi;
};

class _BOPPOP_CUSTOM;

/// One chart group: a chart type with the formatting of its series.
class _XLS_CHARTFORMAT final : public _CHART_ITEM_BASE {
 public:
  enum Line { kDropLine = 0, kHighLowLine = 1, kSeriesLine = 2, kLeaderLine = 3 };
  static Ref<_XLS_CHARTFORMAT> New(void* app, int* err) { return New(app, -1, 0, err); }
  /// Flags bit 0: vary colours by point.
  static Ref<_XLS_CHARTFORMAT> New(void* app, int draw_order, int flags, int* err);
  int Type() const override { return CHART_ITEM_CHARTFORMAT; }

  void SetType(_XLS_CHART_TYPE* t) { type = Ref<_XLS_CHART_TYPE>(t); }
  void Set3D(_XLS_3D* d) { three_d = Ref<_XLS_3D>(d); }
  void SetLegend(_XLS_LEGEND* l) { legend = Ref<_XLS_LEGEND>(l); }
  void SetDataFormat(_XLS_DATA_FMT* f) { data_format = Ref<_XLS_DATA_FMT>(f); }
  void SetText(_XLS_TEXT* t) { text = Ref<_XLS_TEXT>(t); }
  void SetBopPopCustom(_BOPPOP_CUSTOM* c);
  /// 0 drop lines, 1 high-low lines, 2 series lines, 3 leader lines, any other the other slot.
  void SetLineFormat(int index, _XLS_LINE_FMT* format);
  /// 0 the up bar, any other the down bar.
  void SetDropBar(int which, _XLS_DROPBAR* bar);
  bool Is3D() const { return static_cast<bool>(three_d); }
  int TypeID() const { return type ? type->Type() : CHART_TYPE_NONE; }

  uint8_t varied = 0;
  int draw_order = -1;
  Ref<_XLS_CHART_TYPE> type;
  Ref<_XLS_3D> three_d;
  Ref<_XLS_LEGEND> legend;
  Ref<_XLS_DATA_FMT> data_format;
  Ref<_XLS_LINE_FMT> other_line;
  Ref<_XLS_TEXT> text;
  Ref<_XLS_LINE_FMT> drop_line, high_low_line, series_line, leader_line;
  Ref<_XLS_DROPBAR> up_bar, down_bar;
  Ref<_BOPPOP_CUSTOM> bop_pop_custom;
};

using _XLS_CHART_FMT_ARRAY = Array<Ref<_XLS_CHARTFORMAT>>;
using _XLS_TEXT_ARRAY = Array<Ref<_XLS_TEXT>>;
using _XLS_DATAFORMAT_ARRAY = Array<Ref<_XLS_DATA_FMT>>;

/// A set of axes with the chart groups drawn on them. Queries on chart group i take -1 for the
/// group that `SetFormatIdx` selected; drawers that draw several groups pass the index itself,
/// since the selection is shared by every drawing of the chart.
class _XLS_AXIS_GROUP final : public _CHART_ITEM_BASE {
 public:
  enum Slot { kCategoryAxis = 0, kValueAxis = 1, kSeriesAxis = 2 };
  static Ref<_XLS_AXIS_GROUP> New(void* app, int index, int* err) { return New(app, index, 0, 0, 0, 0, err); }
  static Ref<_XLS_AXIS_GROUP> New(void* app, int index, int x, int y, int dx, int dy, int* err);
  void Construct(int*);
  int Type() const override { return CHART_ITEM_AXIS_GROUP; }

  /// Slot 0 category, 1 value, 2 series axis; any other slot is ignored.
  void SetAxis(int slot, _XLS_AXIS* axis);
  void SetPos(_XLS_POS* p) { pos = Ref<_XLS_POS>(p); }
  void SetFrame(_XLS_FRAME* f) { frame = Ref<_XLS_FRAME>(f); }
  void AddFormat(_XLS_CHARTFORMAT* format, int* err) { formats.Add(Ref<_XLS_CHARTFORMAT>(format), err); }
  void AddText(_XLS_TEXT* text, int* err) { texts.Add(Ref<_XLS_TEXT>(text), err); }
  /// On chart group i; nothing when it does not exist.
  void SetLegend(_XLS_LEGEND* legend, int i);
  void Set3D(_XLS_3D* three_d, int i);

  void SetFormatIdx(int i) { current_ = i; }
  int FormatIdx() const { return current_; }
  int FormatCount() const { return formats.Size(); }
  _XLS_CHARTFORMAT* FormatAt(int i) const;

  int Zorder(int i) const;
  _XLS_CHART_TYPE* ChartType(int i) const;
  int ChartTypeID(int i) const;
  _XLS_LEGEND* Legend(int i) const;
  _XLS_DATA_FMT* DataFormat(int i) const;
  _BOPPOP_CUSTOM* BopPopCustom(int i) const;
  _XLS_3D* _3D(int i) const;
  bool Is3D(int i) const;
  bool IsVaried(int i) const;
  _XLS_LINE_FMT* SeriesLine(int i) const;
  _XLS_LINE_FMT* DropLine(int i) const;
  _XLS_LINE_FMT* HighLowLine(int i) const;
  _XLS_LINE_FMT* LeaderLine(int i) const;
  _XLS_DROPBAR* UpDropBar(int i) const;
  _XLS_DROPBAR* DownDropBar(int i) const;
  /// Both up and down bars exist.
  bool IsDropBar(int i) const;
  /// The "3D bubbles" bit of the series format of the group's default data format.
  bool _3DBubbles(int i) const;
  /// The value type of the group's chart type (`CHART_VALUE_TYPE`); plain without one.
  int ValueType(int i = -1) const;
  /// Horizontal bars.
  bool RotateChartType(int i = -1) const;

  int index = -1;  // 0 primary, other secondary
  int x = 0, y = 0, dx = 0, dy = 0;
  Ref<_XLS_AXIS> value_axis, category_axis, series_axis;
  Ref<_XLS_POS> pos;
  Ref<_XLS_FRAME> frame;
  _XLS_CHART_FMT_ARRAY formats;
  _XLS_TEXT_ARRAY texts;

 private:
  int current_ = 0;
};

/// Per-point data formats in ascending point order. Shared: the band formats of a surface chart
/// are one array that every series holds.
class _X_DataFmt_Array final : public _REF_CLASS {
 public:
  static Ref<_X_DataFmt_Array> New(void* app, int* err) { return Make<_X_DataFmt_Array>(app, err); }
  void Construct(int*) { formats.SetApp(app()); }
  /// Inserts in point order; a format for a point already held replaces it.
  void Add(_XLS_DATA_FMT* format, int* err);
  /// The format of `point`, or null.
  _XLS_DATA_FMT* Find(int point) const;
  int Count() const { return formats.Size(); }

  _XLS_DATAFORMAT_ARRAY formats;
};

class _XLS_SERIES final : public _CHART_ITEM_BASE {
 public:
  /// Types: 0 dates, 1 numbers, 2 sequence, 3 text.
  static Ref<_XLS_SERIES> New(void* app, int* err) { return New(app, 0, 0, 0, 0, 0, 0, err); }
  static Ref<_XLS_SERIES> New(void* app, int category_type, int value_type, int category_count,
                              int value_count, int bubble_type, int bubble_count, int* err);
  void Construct(int* err);
  int Type() const override { return CHART_ITEM_SERIES; }

  /// Point -1 replaces the whole-series format; any other goes to the per-point formats.
  void SetDataFormat(_XLS_DATA_FMT* format, int* err);
  /// The format of `point`, else the whole-series format.
  _XLS_DATA_FMT* DataFormat(int point = -1) const;
  _XLS_LINE_FMT* LineFormat(int point) const;
  _XLS_AREA_FMT* AreaFormat(int point) const;
  /// Replaces the per-point formats; a null holder is ignored.
  void SetDataFmtArray(_X_DataFmt_Array* holder);
  void SetErrBar(_XLS_ERRBAR* e) { error_bar = Ref<_XLS_ERRBAR>(e); }
  void SetString(_X_STRING* s) { title = Ref<_X_STRING>(s); }
  void AddLinkedData(_XLS_LINKED_DATA* link) { links.Add(link); }
  _XLS_LINKED_DATA* LinkedData(int id) const { return links.Find(id); }

  /// A series of its own, drawn with a title and a legend entry. Error-bar and trend-line series
  /// belong to a parent and are not; an error bar is never drawn as a series, even naming no parent.
  bool IsDrawn() const { return parent < 0 && !error_bar; }
  bool IsErrorBar() const { return error_bar.get() != nullptr; }

  int group_index = 0;
  int category_type = 0, value_type = 0;
  int category_count = 0, value_count = 0;
  int bubble_type = 0, bubble_count = 0;
  int parent = -1;  // 1-based index of the series this error bar or trend line belongs to
  Ref<_XLS_DATA_FMT> data_format;
  ChartLinks links;
  Ref<_X_STRING> title;
  Ref<_XLS_ERRBAR> error_bar;
  Ref<_X_DataFmt_Array> point_formats;
};

using _XLS_SERIES_ARRAY = Array<Ref<_XLS_SERIES>>;

}  // namespace zq
