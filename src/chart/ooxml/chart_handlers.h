// The element handlers of a chart part: the chart, its plot area with the chart groups and axes,
// the series with their cached data, shape properties, titles, legend, data table, manual
// layouts, the 3D view, walls and the extras of chart groups.
//
// Each handler is made once per reader and reused for every element of its kind: `Begin` starts
// it clean, and the parent takes its result when the element has ended. Enumerated values that
// a handler does not know leave the model's default; numbers are clamped to the ranges the
// chart model accepts. An element a handler does not read is skipped with all it holds.
#pragma once

#include "base/containers/array.h"
#include "chart/model/chart.h"
#include "ooxml/drawingml/fills.h"
#include "ooxml/drawingml/nested.h"
#include "ooxml/drawingml/shape_properties.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "ooxml/xml/handler.h"

namespace zq {

/// Makes the handler in `slot` on first use; null on failure.
template <class H>
Ref<H> PrepareChartHandler(void* app, _7_VIEWER* viewer, Ref<H>* slot, int* err) {
  if (!*slot) *slot = Make<H>(app, err, viewer);
  return *err ? nullptr : *slot;
}

/// The base of the chart handlers: the viewer they read for.
class _C_Hcy : public _XML_Prog_Hcy {
 public:
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }

 protected:
  /// Begins the child kept in `slot` (made on first use) with `begin`, then hands it `tag`.
  template <class H, class F>
  _XML_Prog_Hcy* StartChild(Ref<H>* slot, _XML_Element_Tag* tag, int* err, F begin) {
    Ref<H> child = PrepareChartHandler(app(), viewer_, slot, err);
    if (!child) return this;
    begin(child.get());
    if (*err) return this;
    return Begin_Child(std::move(child), tag, err);
  }

  _7_VIEWER* viewer_ = nullptr;
};

// ---- shape properties

/// Any "c:spPr": a frame with the line and area formats that its outline and fill make.
class _C_ShapePrty_Hcy final : public _C_Hcy {
 public:
  void Begin(int* err);
  void Close() override;
  _XLS_FRAME* Frame() const { return frame_.get(); }
  _XLS_LINE_FMT* LineFormat() const { return frame_ ? frame_->line_format.get() : nullptr; }
  _XLS_AREA_FMT* AreaFormat() const { return frame_ ? frame_->area_format.get() : nullptr; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  _MS_LINE_STYLE* Use_LineStyle(int* err);
  void Set_FillStyle(_FILL_STYLE* fill, int* err);
  void Set_NoFill(int* err);

  Ref<_XLS_FRAME> frame_;
  Ref<_7_OLine_Hcy> line_;
  Ref<_7_PicFill_Hcy> picture_;
  Ref<_7_PatFill_Hcy> pattern_;
  Ref<_7_GradFill_Hcy> gradient_;
  Ref<_7_SolidFill_Hcy> solid_;
};

// ---- 3D view, walls, lines, up/down bars, custom split, band formats

class _View3D_Hcy final : public _C_Hcy {
 public:
  void Begin(int* err);
  void Close() override { view_.reset(); }
  _XLS_3D* View() const { return view_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;

 private:
  Ref<_XLS_3D> view_;
};

/// "c:serLines", "c:dropLines", "c:hiLowLines" and the gridlines: one line format, null when
/// the element's shape properties draw no line.
class _C_Lines_Hcy final : public _C_Hcy {
 public:
  /// An empty element is a line in the default format; one with content has what it says.
  void Begin(_XML_Element_Tag* tag, int* err);
  void Close() override { line_.reset(); }
  _XLS_LINE_FMT* Line() const { return line_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  Ref<_XLS_LINE_FMT> line_;
  Ref<_C_ShapePrty_Hcy> properties_;
};

/// "c:upBars" and "c:downBars".
class _C_Bar_Hcy final : public _C_Hcy {
 public:
  void Begin(int* err);
  void Close() override { bar_.reset(); }
  _XLS_DROPBAR* Bar() const { return bar_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  Ref<_XLS_DROPBAR> bar_;
  Ref<_C_ShapePrty_Hcy> properties_;
};

class _C_UpDownBars_Hcy final : public _C_Hcy {
 public:
  void Begin(int* err) { Close(); }
  void Close() override;
  _XLS_DROPBAR* UpBar() const { return up_.get(); }
  _XLS_DROPBAR* DownBar() const { return down_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  Ref<_XLS_DROPBAR> up_, down_;
  int gap_width_ = -1;
  bool reading_up_ = false;
  Ref<_C_Bar_Hcy> bar_;
};

class _C_CustomSplit_Hcy final : public _C_Hcy {
 public:
  void Begin(int* err);
  void Close() override { split_.reset(); }
  _BOPPOP_CUSTOM_2007* Split() const { return split_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;

 private:
  Ref<_BOPPOP_CUSTOM_2007> split_;
};

class _C_Marker_Hcy;

/// The base of "c:ser", "c:dPt" and "c:bandFmt": a data format that their "c:spPr" and
/// "c:marker" fill.
class _C_DataFormat_Hcy : public _C_Hcy {
 public:
  _XLS_DATA_FMT* Format() const { return format_.get(); }

 protected:
  /// The handler of a "c:spPr" or "c:marker" child; null for any other element.
  _XML_Prog_Hcy* StartFormatPart(_XML_Element_Tag* tag, int* err);
  /// Puts what such a child read into the format; false for a child of another kind.
  bool TakeFormatPart(_XML_Prog_Hcy* child);

  Ref<_XLS_DATA_FMT> format_;

 private:
  Ref<_C_ShapePrty_Hcy> properties_;
  Ref<_C_Marker_Hcy> marker_;
};

/// "c:dPt" and "c:bandFmt": a data format for one point (or band).
class _C_Data_Hcy final : public _C_DataFormat_Hcy {
 public:
  void Begin(int* err);
  void Close() override { format_.reset(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
};

class _C_BandFmts_Hcy final : public _C_Hcy {
 public:
  void Begin(_XLS_CHART* chart, int* err);
  void Close() override { formats_.reset(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  _XLS_CHART* chart_ = nullptr;
  Ref<_X_DataFmt_Array> formats_;
  Ref<_C_Data_Hcy> band_;
};

// ---- series

class _C_Marker_Hcy final : public _C_Hcy {
 public:
  void Begin(int* err);
  void Close() override { marker_.reset(); }
  _XLS_MARK_FMT* Marker() const { return marker_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  Ref<_XLS_MARK_FMT> marker_;
  Ref<_C_ShapePrty_Hcy> properties_;
};

/// One cached point of a reference or a literal.
struct ChartPoint {
  int index = 0;
  double value = 0;
  Ref<_X_STRING> text;  // a text point; null for a number
};

/// "c:numRef", "c:strRef", "c:numLit", "c:strLit": the cached points, in file order, and the
/// declared count. Points with an index outside what a chart can hold are dropped.
class _C_DataRef_Hcy final : public _C_Hcy, protected NestedOwner {
 public:
  void Construct(_7_VIEWER* viewer, int* err) {
    _C_Hcy::Construct(viewer, err);
    points_.SetApp(app());
  }
  void Begin(_XML_Element_Tag* tag, int* err);
  void Close() override;

  const Array<ChartPoint>& Points() const { return points_; }
  /// "c:ptCount", -1 when absent.
  int Count() const { return count_; }
  /// The text of the point with the lowest index; null when that point has none.
  _X_STRING* FirstText() const;

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override;
  void NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) override;

 private:
  enum { kCache, kPoint, kLevel, kLevels };
  _XML_Prog_Hcy* ParsePoints(_XML_Prog_Hcy* at, _XML_Element_Tag* tag, int* err);
  _XML_Prog_Hcy* Start_Point(_XML_Prog_Hcy* at, _XML_Element_Tag* tag, int* err);

  bool strings_ = false;
  bool level_read_ = false;  // multi-level labels: the first level, the one nearest the axis, is read
  Array<ChartPoint> points_;
  int count_ = -1;
  int last_ = -1;
  Ref<_XML_Text_Hcy> value_;
  Ref<_7_Nested_Hcy> nested_[kLevels];
};

/// "c:tx" of a series: a literal name or a string reference's first cached text.
class _S_Text_Hcy final : public _C_Hcy {
 public:
  void Begin(int* err) { Close(); }
  void Close() override { name_.reset(); }
  _X_STRING* Name() const { return name_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  Ref<_X_STRING> name_;
  Ref<_XML_Text_Hcy> value_;
  Ref<_C_DataRef_Hcy> reference_;
};

/// "c:cat", "c:xVal", "c:val", "c:yVal": the data handed to the chart's cache of `kind`.
class _S_Values_Hcy final : public _C_Hcy {
 public:
  void Begin(_XLS_CHART* chart, int kind, int series, int* err);
  void Close() override {}

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  _XLS_CHART* chart_ = nullptr;
  int kind_ = 0;
  int series_ = 0;
  Ref<_C_DataRef_Hcy> data_;
};

class _C_Series_Hcy final : public _C_DataFormat_Hcy {
 public:
  void Begin(_XLS_CHART* chart, int group, int* err);
  void Close() override;
  _XLS_SERIES* Series() const { return series_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  _XLS_CHART* chart_ = nullptr;
  int index_ = 0;
  Ref<_XLS_SERIES> series_;
  Ref<_C_Data_Hcy> point_;
  Ref<_S_Text_Hcy> name_;
  Ref<_S_Values_Hcy> values_;
};

// ---- chart groups

class _ChartFormat_Hcy final : public _C_Hcy {
 public:
  void Construct(_7_VIEWER* viewer, int* err) {
    _C_Hcy::Construct(viewer, err);
    formats_.SetApp(app());
  }
  /// A chart-kind element ("c:barChart" and the rest); `index` counts the groups of the plot area.
  void Begin(_XLS_CHART* chart, int index, _XML_Element_Tag* tag, int* err);
  void Close() override;
  _XLS_CHARTFORMAT* Format() const { return format_.get(); }
  const int* AxisIds() const { return axis_ids_; }

  /// Whether `tag` names a chart kind.
  static bool IsChartKind(const _XML_Element_Tag* tag);

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  void Create_ChartFormat(_XML_Element_Tag* tag, int* err);
  bool Parse_Setting(_XML_Element_Tag* tag, int* err);
  _XLS_DATA_FMT* Use_DataFormat(int* err);
  void Use_Marker(int* err);
  void Use_Smooth(int* err);
  void Set_Lines(_XML_Element_Tag* tag, _XLS_LINE_FMT* line);
  int TypeId() const;

  _XLS_CHART* chart_ = nullptr;
  Ref<_XLS_CHARTFORMAT> format_;
  int axis_ids_[3] = {-1, -1, -1};
  int riser_ = -1, taper_ = -1;
  int lines_kind_ = -1;
  Array<Ref<_XLS_DATA_FMT>> formats_;  // of the group's series, for the bar shape
  Ref<_C_Series_Hcy> series_;
  Ref<_C_Lines_Hcy> lines_;
  Ref<_C_UpDownBars_Hcy> bars_;
  Ref<_C_CustomSplit_Hcy> split_;
  Ref<_C_BandFmts_Hcy> bands_;
};

// ---- axes

/// Where an axis crosses the axis it stands on: "c:crosses" and "c:crossesAt" of the part. The chart
/// model keeps a crossing on the axis that is crossed, so the plot area moves it there.
struct ChartCrossing {
  enum Kind : uint8_t { kAuto, kMax, kAt };
  Kind kind = kAuto;
  double at = 0;
};

/// An axis read with its id; the plot area attaches it by the ids its chart groups name.
struct ChartAxisData {
  int id = -1;
  Ref<_XLS_AXIS> axis;
  bool between = false;
  ChartCrossing crossing;
};

class _C_Axis_Hcy final : public _C_Hcy {
 public:
  void Begin(_XML_Element_Tag* tag, int* err);
  void Close() override;
  /// The axis with its id; an axis without "c:axId" is none.
  ChartAxisData Result() const;

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  _XLS_TICK* Use_Tick(int* err);
  void Parse_Setting(_XML_Element_Tag* tag, int* err);

  Ref<_XLS_AXIS> axis_;
  int type_ = 0;
  int id_ = -1;
  bool between_ = false;
  ChartCrossing crossing_;
  int gridline_slot_ = 0;
  Ref<_C_ShapePrty_Hcy> properties_;
  Ref<_C_Lines_Hcy> lines_;
};

// ---- titles, legend, data table, layout

/// "c:layout": the manual layout as a position in 1/4200 of the chart; none without a manual part.
class _C_Layout_Hcy final : public _C_Hcy, protected NestedOwner {
 public:
  void Begin(int* err);
  void Close() override;
  /// The position, or null when the layout gave no manual corner.
  Ref<_XLS_POS> Position(int* err) const;

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override;

 private:
  bool manual_ = false;
  int values_[4] = {0, 0, 0, 0};  // x, y, w, h
  Ref<_7_Nested_Hcy> nested_;
};

/// "c:rich": the run texts, one line feed between paragraphs that both hold text.
class _C_RichText_Hcy final : public _C_Hcy, protected NestedOwner {
 public:
  void Construct(_7_VIEWER* viewer, int* err) {
    _C_Hcy::Construct(viewer, err);
    text_.SetApp(app());
  }
  void Begin(int* err) { Close(); }
  void Close() override;
  /// The text as a new string; null when it is empty.
  Ref<_X_STRING> TakeString(int* err);

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override;
  void NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) override;
  void NestedEnded(int which, int* err) override;

 private:
  enum { kParagraph, kRun, kLevels };
  Array<uint16_t> text_;
  bool paragraph_ended_ = false;
  Ref<_XML_Text_Hcy> run_text_;
  Ref<_7_Nested_Hcy> nested_[kLevels];
};

class _C_Title_Hcy final : public _C_Hcy, protected NestedOwner {
 public:
  void Begin(int* err);
  void Close() override { text_.reset(); }
  using _C_Hcy::Text;
  _XLS_TEXT* Text() const { return text_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override;
  void NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) override;

 private:
  Ref<_XLS_TEXT> text_;
  Ref<_C_Layout_Hcy> layout_;
  Ref<_7_Nested_Hcy> tx_;
  Ref<_C_RichText_Hcy> rich_;
  Ref<_C_DataRef_Hcy> reference_;
};

class _Legend_Hcy final : public _C_Hcy {
 public:
  void Begin(int* err);
  void Close() override { legend_.reset(); }
  _XLS_LEGEND* Legend() const { return legend_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  Ref<_XLS_LEGEND> legend_;
  Ref<_C_Layout_Hcy> layout_;
  Ref<_C_ShapePrty_Hcy> properties_;
};

class _C_DataTable_Hcy final : public _C_Hcy {
 public:
  void Begin(int* err);
  void Close() override { table_.reset(); }
  _XLS_DAT* Table() const { return table_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  Ref<_XLS_DAT> table_;
  Ref<_C_ShapePrty_Hcy> properties_;
};

// ---- plot area and chart

class _PlotArea_Hcy final : public _C_Hcy {
 public:
  void Construct(_7_VIEWER* viewer, int* err) {
    _C_Hcy::Construct(viewer, err);
    axes_.SetApp(app());
  }
  void Begin(_XLS_CHART* chart, int* err);
  void Close() override;
  _XLS_AXIS_GROUP* Primary() const { return groups_[0].get(); }
  _XLS_AXIS_GROUP* Secondary() const { return groups_[1].get(); }
  _XLS_DAT* Table() const { return table_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  void Set_ChartFormat(int* err);
  bool IsPrimaryAxis(const int* ids) const;
  _XLS_AXIS* FindAxis(int id, bool* between) const;
  /// Gives each axis of the group the crossing that the other axis of its pair names.
  void MoveCrossings(_XLS_AXIS_GROUP* group, const int* ids) const;

  _XLS_CHART* chart_ = nullptr;
  int next_group_ = 0;
  Ref<_XLS_AXIS_GROUP> groups_[2];
  int group_ids_[2][3] = {{-1, -1, -1}, {-1, -1, -1}};
  Ref<_XLS_DAT> table_;
  Array<ChartAxisData> axes_;
  Ref<_ChartFormat_Hcy> format_;
  Ref<_C_Axis_Hcy> axis_;
  Ref<_C_DataTable_Hcy> table_handler_;
  Ref<_C_ShapePrty_Hcy> properties_;
  Ref<_C_Layout_Hcy> layout_;
};

class _Chart_Hcy final : public _C_Hcy, protected NestedOwner {
 public:
  void Begin(int* err);
  void Close() override;
  Ref<_XLS_CHART> TakeChart() { return std::move(chart_); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override;
  void NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) override;

 private:
  enum { kBackWall, kSideWall, kWalls };
  Ref<_XLS_CHART> chart_;
  Ref<_XLS_LEGEND> legend_;
  Ref<_XLS_3D> view_;
  Ref<_XLS_AREA_FMT> walls_[kWalls];
  Ref<_PlotArea_Hcy> plot_area_;
  Ref<_Legend_Hcy> legend_handler_;
  Ref<_View3D_Hcy> view_handler_;
  Ref<_C_Title_Hcy> title_;
  Ref<_C_ShapePrty_Hcy> wall_properties_;
  Ref<_7_Nested_Hcy> wall_[kWalls];
};

/// "c:chartSpace": the chart, the chart area's look and the user shapes' relationship.
class _C_ChartSpace_Hcy final : public _C_Hcy {
 public:
  void Begin() { Close(); }
  void Close() override;
  /// The chart with the chart area's frame.
  Ref<_XLS_CHART> TakeChart();
  Ref<_Rship> TakeUserShapes() { return std::move(user_shapes_); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  Ref<_XLS_CHART> chart_;
  Ref<_XLS_FRAME> frame_;
  Ref<_Rship> user_shapes_;
  Ref<_Chart_Hcy> chart_handler_;
  Ref<_C_ShapePrty_Hcy> properties_;
};

}  // namespace zq
