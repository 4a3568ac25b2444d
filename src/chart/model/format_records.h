// The leaves of the chart tree: small shared records, one per record kind of a chart (line, area
// and marker formats, positions, value scale, category range, date axis, ticks, 3D view, error
// bars, display units, series format, attached label, object link). Both readers make them and
// the drawers read them.
//
// The line, area and marker formats set up the device for what they describe, so every drawer
// colours a chart element the same way. Every chart pen goes through `_XLS_LINE_FMT::SetPalette`
// (or the DrawingML line that replaces it), which sets width and colour together.
//
// Colours are 0x00BBGGRR; -1 means no colour.
#pragma once

#include <cstdint>

#include "base/containers/hash_list.h"
#include "base/objects/object.h"
#include "framework/viewer/styles.h"

namespace zq {

class _DC;
class _VIEWER;
class _LINE_STYLE;
class _FILL_STYLE;
class _X_FONT;

/// A line (LineFormat). A DrawingML line from a chart part replaces the fields when attached.
class _XLS_LINE_FMT final : public _REF_CLASS {
 public:
  enum Pattern {
    kSolid = 0,
    kDash = 1,
    kDot = 2,
    kDashDot = 3,
    kDashDotDot = 4,
    kNone = 5,
    kDarkGray = 6,
    kMediumGray = 7,
    kLightGray = 8
  };
  enum Flag { kAuto = 1, kAxisShown = 4, kAutoColor = 8 };

  static Ref<_XLS_LINE_FMT> New(void* app, int* err) { return New(app, 0, kSolid, 0, 13, err); }
  static Ref<_XLS_LINE_FMT> New(void* app, int color, int pattern, int weight, int flags, int* err);

  void SetLineStyle(_LINE_STYLE* style);
  _LINE_STYLE* LineStyle() const { return line_style.get(); }
  /// 0 with an attached line style, else the automatic bit.
  bool fAuto() const;
  /// Nothing would be drawn: the attached style's answer, else pattern 5.
  bool IsNull(_VIEWER* viewer) const;
  /// Sets the device pen (see the algorithm in the source); status 0 unless the style says otherwise.
  void SetPalette(_DC* dc, _VIEWER* viewer, int* err) const;

  int color = 0;
  int pattern = kSolid;
  int weight = 0;  // -1 hairline, 0 narrow, 1 medium, 2 wide
  int flags = 13;
  Ref<_LINE_STYLE> line_style;
};

/// A fill (AreaFormat). A picture, gradient or DrawingML fill replaces the fields when attached.
class _XLS_AREA_FMT final : public _REF_CLASS {
 public:
  enum Flag { kAuto = 1, kInvertNegative = 2 };

  static Ref<_XLS_AREA_FMT> New(void* app, int* err) { return New(app, 0xFFFFFF, 0xFFFFFF, 1, kAuto, err); }
  static Ref<_XLS_AREA_FMT> New(void* app, int fore_color, int back_color, int pattern, int flags, int* err);

  /// Attaching a fill clears the automatic bit; removing one sets it.
  void SetFillStyle(_FILL_STYLE* fill);
  _FILL_STYLE* FillStyle() const { return fill_style.get(); }
  bool IsAuto() const { return flags & kAuto; }
  /// Pattern 0 no fill, any other pattern solid in the fore colour; an attached fill wins.
  void SetPalette(_DC* dc, _VIEWER* viewer, int* err) const;
  /// As `SetPalette`, the solid colour turned grey by `grey` (`_StdLib::GrayColor`).
  void SetGrayPalette(_DC* dc, int grey, _VIEWER* viewer, int* err) const;

  int fore_color = 0xFFFFFF;
  int back_color = 0xFFFFFF;
  int pattern = 1;  // 0 none, 1 solid, others pattern fills (drawn solid)
  int flags = kAuto;
  Ref<_FILL_STYLE> fill_style;
};

/// A data-point marker (MarkerFormat). Chart parts give its border and fill as formats.
class _XLS_MARK_FMT final : public _REF_CLASS {
 public:
  enum Type { kNone = 0, kSquare, kDiamond, kTriangle, kX, kStar, kDowJones, kStdDev, kCircle, kPlus };
  enum Flag {
    kAuto = 1,
    kNoBackground = 16,
    kNoForeground = 32,
    /// Not of the record: the shape is given but the colours are automatic (a chart part's
    /// marker without shape properties).
    kAutoColours = 0x10000,
  };

  static Ref<_XLS_MARK_FMT> New(void* app, int* err) {
    return New(app, 0, 0xFFFFFF, kSquare, kAuto, 100, err);
  }
  /// Flags come before size, as in the record.
  static Ref<_XLS_MARK_FMT> New(void* app, int fore_color, int back_color, int marker_type, int flags,
                                int size, int* err);

  void SetLineFormat(_XLS_LINE_FMT* format) { line_format = Ref<_XLS_LINE_FMT>(format); }
  void SetAreaFormat(_XLS_AREA_FMT* format) { area_format = Ref<_XLS_AREA_FMT>(format); }
  /// The border pen: the attached line format, else solid in the fore colour.
  void LinePalette(_DC* dc, _VIEWER* viewer, int* err) const;
  /// The fill: the attached area format, else solid in the back colour.
  void AreaPalette(_DC* dc, _VIEWER* viewer, int* err) const;

  int fore_color = 0;
  int back_color = 0xFFFFFF;
  int marker_type = kSquare;
  int size = 100;  // twips
  int flags = kAuto;
  Ref<_XLS_LINE_FMT> line_format;
  Ref<_XLS_AREA_FMT> area_format;
};

/// The font basis of one font index (Fbi). Nothing draws from the basis; it keeps the font.
class _CHART_FONT final : public _ID_HASH_ITEM {
 public:
  /// A font index of -1 or one that the workbook lacks still makes a record (without a font):
  /// the basis is optional information and must not cost the chart.
  static Ref<_CHART_FONT> New(void* app, _VIEWER* viewer, int x_basis, int y_basis, int height_basis,
                              int scale_basis, int font_index, int* err);

  int FontIndex() const { return id; }

  int x_basis = 0, y_basis = 0;
  int height_basis = 0;  // twips at the basis size
  int scale_basis = 0;   // 0 chart area, 1 plot area
  Ref<_X_FONT> font;
};

/// A position record (Pos).
class _XLS_POS final : public _REF_CLASS {
 public:
  static Ref<_XLS_POS> New(void* app, int* err) { return New(app, 2, 2, 0, 0, 0, 0, err); }
  static Ref<_XLS_POS> New(void* app, int top_left_mode, int bottom_right_mode, int x1, int y1, int x2,
                           int y2, int* err);

  int16_t top_left_mode = 2, bottom_right_mode = 2;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

/// A value scale (ValueRange). The numbers the drawers compute live in `calc_*`, apart from the
/// file's, so a redraw starts again from what the file said.
class _XLS_VALUERANGE final : public _REF_CLASS {
 public:
  enum Flag {
    kAutoMin = 0x01,
    kAutoMax = 0x02,
    kAutoMajor = 0x04,
    kAutoMinor = 0x08,
    kAutoCross = 0x10,
    kLog = 0x20,
    kReverse = 0x40,
    kCrossMax = 0x80,
  };

  static Ref<_XLS_VALUERANGE> New(void* app, int* err) { return New(app, 0, 0, 0, 0, 0, 31, err); }
  /// On a logarithmic scale each bound or unit that is not automatic is stored as a base-10
  /// exponent: it becomes 10 to that exponent truncated toward zero. crossAt stays as given.
  static Ref<_XLS_VALUERANGE> New(void* app, double minimum, double maximum, double major_unit,
                                  double minor_unit, double cross_at, int flags, int* err);

  bool Has(Flag f) const { return flags & f; }

  int flags = 31;
  double minimum = 0, maximum = 0, major_unit = 0, minor_unit = 0, cross_at = 0;
  /// Filled by the axis scale: the automatic numbers computed for the data, and whether they
  /// are final (`calculated`, set when the series table was complete).
  uint8_t calculated = 0;
  /// Made by a drawer for a value axis of the file that had none; later drawings of the chart
  /// treat it as the drawer's, as the first did.
  uint8_t made_by_drawer = 0;
  double calc_minimum = 0, calc_maximum = 0, calc_major_unit = 0, calc_minor_unit = 0, calc_cross_at = 0;
};

/// A category range (CatSerRange).
class _XLS_CATSERRANGE final : public _REF_CLASS {
 public:
  static Ref<_XLS_CATSERRANGE> New(void* app, int* err) { return New(app, 1, 1, 1, 0, err); }
  /// Flags bit 0 between, bit 1 crosses at maximum, bit 2 reverse.
  static Ref<_XLS_CATSERRANGE> New(void* app, int cross_at, int label_interval, int mark_interval, int flags,
                                   int* err);

  int cross_at = 1, label_interval = 1, mark_interval = 1;
  uint8_t between = 0, crosses_at_max = 0, reverse = 0;
};

/// A date-axis extension (AxcExt). Unit kinds: 0 days, 1 months, 2 years.
class _XLS_AXCEXT final : public _REF_CLASS {
 public:
  /// Flag bits 0-7 to the eight bytes in their order.
  static Ref<_XLS_AXCEXT> New(void* app, int category_min, int category_max, int major_unit,
                              int major_unit_kind, int minor_unit, int minor_unit_kind, int base_unit_kind,
                              int cross_date, int flags, int* err);

  int category_min = 0, category_max = 0, major_unit = 0, major_unit_kind = 0, minor_unit = 0;
  int minor_unit_kind = 0, base_unit_kind = 0, cross_date = 0;
  uint8_t auto_min = 0, auto_max = 0, auto_major = 0, auto_minor = 0, date_axis = 0, auto_base = 0;
  uint8_t auto_cross = 0, auto_date = 0;
};

/// Tick marks and labels of an axis (Tick).
class _XLS_TICK final : public _REF_CLASS {
 public:
  enum Mark { kMarkNone = 0, kMarkOutside = 1, kMarkInside = 2, kMarkCross = 3 };
  enum Label { kLabelNone = 0, kLabelLow = 1, kLabelHigh = 2, kLabelNextToAxis = 3 };

  static Ref<_XLS_TICK> New(void* app, int* err) { return New(app, 1, 0, 3, 0, 0, 0x23, 0, err); }
  /// Flags: bit 0 auto colour, bit 1 auto mode, bits 2-4 rotation code, bit 5 auto rotate,
  /// bits 14-15 reading order.
  static Ref<_XLS_TICK> New(void* app, int major_mark, int minor_mark, int label_position,
                            int background_mode, int color, int flags, int rotation, int* err);

  int color = 0;
  int rotation = 0;
  uint8_t major_mark = kMarkOutside, minor_mark = kMarkNone;
  uint8_t background_mode = 0;  // 1 transparent, 2 opaque
  uint8_t label_position = kLabelNextToAxis;
  uint8_t auto_color = 1, auto_mode = 1, auto_rotate = 1;
  uint8_t rotation_code = 0;  // 0 none, 1 stacked letters, 2 turned left, 3 turned right
  uint8_t reading_order = 0;
};

/// The 3D view of a chart group (Chart3d); its presence makes the group 3D.
class _XLS_3D final : public _REF_CLASS {
 public:
  static Ref<_XLS_3D> New(void* app, int* err) { return New(app, 20, 15, 30, 100, 100, 150, 0x15, err); }
  /// Flags: bit 0 perspective, 1 cluster, 2 auto scaling, 4 not a pie, 5 2D walls.
  static Ref<_XLS_3D> New(void* app, int rotation, int elevation, int distance, int height, int depth,
                          int gap, int flags, int* err);

  int rotation = 20, elevation = 15, distance = 30;
  int height = 100, depth = 100, gap = 150;  // percent
  uint8_t perspective = 1, cluster = 0, auto_scaling = 1, not_pie_chart = 1, walls_2d = 0;
};

/// What makes a series an error-bar series (SerAuxErrBar).
class _XLS_ERRBAR final : public _REF_CLASS {
 public:
  enum Kind { kXPlus = 1, kXMinus = 2, kYPlus = 3, kYMinus = 4 };
  enum Source { kPercent = 1, kFixed = 2, kStdDev = 3, kCustom = 4, kStdError = 5 };

  static Ref<_XLS_ERRBAR> New(void* app, int kind, int source, int tee_top, double value, int value_count,
                              int* err);

  uint8_t kind = 0, source = 0, tee_top = 0;
  double value = 0;
  int value_count = 0;
};

/// Display units of a value axis (YMult).
class _XLS_YMULTI final : public _REF_CLASS {
 public:
  static Ref<_XLS_YMULTI> New(void* app, int unit_id, int flags, double multiplier, int* err);

  int unit_id = 0;  // -1 custom, 0 none, 1-9 hundreds to trillions
  int flags = 0;    // bit 0 show the units label
  double multiplier = 0;
};

/// Series format (SerFmt): bit 0 smoothed line, bit 1 3D bubbles, bit 2 shadow.
class _XLS_SERFMT final : public _REF_CLASS {
 public:
  enum Flag { kSmooth = 1, k3DBubbles = 2, kShadow = 4 };
  static Ref<_XLS_SERFMT> New(void* app, int* err) { return New(app, 0, err); }
  static Ref<_XLS_SERFMT> New(void* app, int flags, int* err);
  int flags = 0;
};

/// What a data label shows (AttachedLabel).
class _XLS_LABEL final : public _REF_CLASS {
 public:
  enum Flag {
    kValue = 1,
    kPercent = 2,
    kLabelAndPercent = 4,
    kCategory = 16,
    kBubbleSize = 32,
    kSeriesName = 64
  };
  static Ref<_XLS_LABEL> New(void* app, int flags, int* err);
  int flags = 0;
};

/// What a text is attached to (ObjectLink).
class _XLS_OBJECTLINK final : public _REF_CLASS {
 public:
  enum Target {
    kChartTitle = 1,
    kValueAxisTitle = 2,
    kCategoryAxisTitle = 3,
    kDataLabel = 4,
    kSeriesAxisTitle = 7
  };
  static Ref<_XLS_OBJECTLINK> New(void* app, int linked_object, int series_index, int point_index, int* err);

  int linked_object = 0;
  int series_index = 0;
  int point_index = 0;
};

}  // namespace zq
