// `_CHART_PARSE` reads one chart part (a DrawingML chart space) into an `_XLS_CHART`, then the
// chart's user-shapes drawing if it names one, and makes the chart frame that the document's
// reader places like any other shape.
//
// The .docx, .xlsx and .pptx graphic frames start it on the relationship that their "c:chart"
// names through `StartChartPart`, as the viewer's nested part: the package reader steps it with
// its own steps while the part that named it waits, and the frame takes the chart at its end.
// While a step runs, the chart part's relationships are the viewer's current ones; they are
// given back at the end of every step, whatever happened in it. A damaged chart part ends with
// its status and no chart: it costs its frame only.
#pragma once

#include "chart/model/chart.h"
#include "chart/ooxml/chart_handlers.h"
#include "chart/ooxml/user_shapes.h"
#include "ooxml/package/relationships.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "ooxml/xml/part_reader.h"

namespace zq {

class _CHART_PARSE final : public _XML_Part_Reader {
 public:
  static Ref<_CHART_PARSE> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_CHART_PARSE>(app, err, viewer);
  }
  void Construct(_7_VIEWER* viewer, int* err);

  /// Starts on the part `rship` targets (of the viewer's current relationships); `ERR_FAILED`
  /// when the package lacks it. An earlier chart is dropped first.
  void Begin(_Rship* rship, int* err);
  /// The same on a part the caller has found.
  void BeginPart(_ZIP_Stream* part, int* err);
  /// One step: `ERR_CONTINUE` while work remains, 0 once the chart and its user shapes are read.
  void Progress(int* err);
  /// Reads the rest in one call.
  void ReadAll(int* err);
  void Close();

  /// The chart read, or null.
  _XLS_CHART* Chart() const { return chart_.get(); }
  /// A chart frame (shape type 201) holding the chart; null, with status 0, when the chart is not
  /// drawable. Its box is the caller's to set.
  Ref<_DRAW_ITEM> Create_Shape(int* err);

  /// The next shape id of the viewer, for families that number their drawing objects; else -1.
  static int ShapeId(_7_VIEWER* viewer);

 protected:
  _XML_Parse* Parser() override { return part_ ? part_->Parser() : nullptr; }
  _XML_Prog_Hcy* Parse_Root(_XML_Element_Tag* tag, int* err) override;
  void Root_Ended(int* err) override;

 private:
  enum State { kIdle = -1, kChart = 1, kUserShapes = 3 };
  void Start_UserShapes(int* err);
  void Add_UserShapes(int* err);

  _7_VIEWER* viewer_ = nullptr;
  int state_ = kIdle;
  Ref<_XML_Rship_Parse> part_;
  Ref<_C_ChartSpace_Hcy> root_;
  Ref<_XLS_CHART> chart_;
  Ref<_Rship> user_shapes_;
  Ref<_C_DRAWING_PARSE> drawing_;
};

/// Starts reading the chart part that `rship` names as the viewer's nested part: true when it
/// began, and the handler takes the frame from `NestedParts()` when its element ends. A
/// missing or damaged part leaves no frame, with status 0 unless memory ran out.
bool StartChartPart(void* app, _7_VIEWER* viewer, _Rship* rship, int* err);

}  // namespace zq
