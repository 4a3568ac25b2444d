// `_XLS_ChartReader` reads one chart substream of a binary workbook, record by record, into an
// `_XLS_CHART`: an embedded chart inside its worksheet's substream, or the chart of a chart sheet,
// whose page set-up, header and footer records it hands to the sheet's own record reader.
//
// Begin and End records nest the chart's nodes. Every record that makes a node (series, data
// format, text, frame, axis, axis group, chart group, legend, data table, drop bar) puts it on
// the stack at the current level, and the records of its block go to it; a record whose parent
// is of another kind is dropped. Cached cells (Number and Label records after SIIndex) go to
// the chart's own cache, row = point and column = series. Substreams nested inside a chart are
// passed over. The chart's own drawing (text boxes and shapes over it) is walked at its end.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "chart/model/chart.h"
#include "chart/xls/chart_drawing.h"
#include "sheet/xls/chart_hooks.h"
#include "sheet/xls/sheet_reader.h"

namespace zq {

/// Chart record ids of the substream.
enum ChartRecordId : uint16_t {
  CHART_PRINTSIZE = 0x0033,
  CHART_SCL = 0x00A0,
  CHART_UNITS = 0x1001,
  CHART_CHART = 0x1002,
  CHART_SERIES = 0x1003,
  CHART_DATAFORMAT = 0x1006,
  CHART_LINEFORMAT = 0x1007,
  CHART_MARKERFORMAT = 0x1009,
  CHART_AREAFORMAT = 0x100A,
  CHART_PIEFORMAT = 0x100B,
  CHART_ATTACHEDLABEL = 0x100C,
  CHART_SERIESTEXT = 0x100D,
  CHART_CHARTFORMAT = 0x1014,
  CHART_LEGEND = 0x1015,
  CHART_BAR = 0x1017,
  CHART_LINE = 0x1018,
  CHART_PIE = 0x1019,
  CHART_AREA = 0x101A,
  CHART_SCATTER = 0x101B,
  CHART_CRTLINE = 0x101C,
  CHART_AXIS = 0x101D,
  CHART_TICK = 0x101E,
  CHART_VALUERANGE = 0x101F,
  CHART_CATSERRANGE = 0x1020,
  CHART_AXISLINE = 0x1021,
  CHART_DEFAULTTEXT = 0x1024,
  CHART_TEXT = 0x1025,
  CHART_FONTX = 0x1026,
  CHART_OBJECTLINK = 0x1027,
  CHART_FRAME = 0x1032,
  CHART_BEGIN = 0x1033,
  CHART_END = 0x1034,
  CHART_3D = 0x103A,
  CHART_DROPBAR = 0x103D,
  CHART_RADAR = 0x103E,
  CHART_SURF = 0x103F,
  CHART_RADARAREA = 0x1040,
  CHART_AXISPARENT = 0x1041,
  CHART_SHTPROPS = 0x1044,
  CHART_SERTOCRT = 0x1045,
  CHART_AXESUSED = 0x1046,
  CHART_SERPARENT = 0x104A,
  CHART_IFMT = 0x104E,
  CHART_POS = 0x104F,
  CHART_BRAI = 0x1051,
  CHART_SERAUXERRBAR = 0x105B,
  CHART_SERFMT = 0x105D,
  CHART_3DBARSHAPE = 0x105F,
  CHART_FBI = 0x1060,
  CHART_BOPPOP = 0x1061,
  CHART_AXCEXT = 0x1062,
  CHART_DAT = 0x1063,
  CHART_PLOTGROWTH = 0x1064,
  CHART_SIINDEX = 0x1065,
  CHART_GELFRAME = 0x1066,
  CHART_BOPPOPCUSTOM = 0x1067,
  CHART_YMULT = 0x0857,
};

class _XLS_ChartReader final : public XlsChartReader {
 public:
  static Owned<XlsChartReader> New(void* app, const XlsReadContext& context, _Xls_Sheet* sheet, bool embedded,
                                   int* err);
  void Construct(const XlsReadContext& context, _Xls_Sheet* sheet, bool embedded, int* err);

  void ParseRecord(const BiffRecord& record, int* err) override;
  /// The series' counts first, then the drawing over the chart, a slice of it at a time.
  bool FinishStep(int* err) override;
  Ref<_DRAW_CHART> Finish(int* err) override;

  _XLS_CHART* Chart() const { return chart_.get(); }

 private:
  struct Handler {
    uint16_t id;
    uint8_t min_length;
    void (_XLS_ChartReader::*read)(ByteCursor& in, const BiffRecord& record, int* err);
  };
  static const Handler kHandlers[];

  _CHART_ITEM_BASE* Parent(int type) const { return parent_ && parent_->Type() == type ? parent_ : nullptr; }
  int ParentType() const { return parent_ ? parent_->Type() : CHART_ITEM_BASE; }
  void AddHcy(_CHART_ITEM_BASE* node, int* err);
  void HcyBegin();
  void HcyEnd();

  // Nodes.
  void ReadSeries(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadDataFormat(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadText(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadFrame(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadAxis(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadAxisParent(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadChartFormat(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadLegend(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadDat(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadDropBar(ByteCursor& in, const BiffRecord& record, int* err);
  // Formats.
  void ReadLineFormat(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadAreaFormat(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadMarkerFormat(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadPieFormat(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadLabel(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadSerFmt(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadBarShape(ByteCursor& in, const BiffRecord& record, int* err);
  // Chart types.
  void ReadChartType(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadBopPop(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadBopPopCustom(ByteCursor& in, const BiffRecord& record, int* err);
  void Read3D(ByteCursor& in, const BiffRecord& record, int* err);
  // Axes.
  void ReadTick(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadValueRange(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadCatSerRange(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadAxcExt(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadYMult(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadNumberFormat(ByteCursor& in, const BiffRecord& record, int* err);
  // Series, texts and links.
  void ReadSeriesText(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadBrai(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadSeriesLink(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadErrBar(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadObjectLink(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadFontX(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadPos(ByteCursor& in, const BiffRecord& record, int* err);
  // The chart.
  void ReadChart(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadChartSetting(ByteCursor& in, const BiffRecord& record, int* err);
  /// Records the chart does not keep, checked for their length only.
  void ReadIgnored(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadFbi(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadPending(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadCell(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadBegin(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadEnd(ByteCursor& in, const BiffRecord& record, int* err);
  void ReadSheetRecord(ByteCursor& in, const BiffRecord& record, int* err);

  void ApplyGelFrame(int* err);
  void SetLineFormat(_XLS_LINE_FMT* format);
  void SetAreaFormat(_XLS_AREA_FMT* format);

  XlsReadContext context_;
  _Xls_Sheet* sheet_ = nullptr;
  bool embedded_ = false;
  Ref<_XLS_CHART> chart_;
  Owned<XlsSheetReader> sheet_records_;  // the page set-up of a chart sheet
  Array<Ref<_CHART_ITEM_BASE>> stack_;   // the nodes whose blocks are open
  _CHART_ITEM_BASE* parent_ = nullptr;   // held by the stack or the chart
  int level_ = 0;
  int nested_ = 0;  // depth of substreams inside the chart, passed over
  int pending_text_id_ = -1;
  int pending_axis_line_ = -1;
  int pending_chart_line_ = -1;
  int cell_kind_ = CHART_CELLS_VALUES;
  int drop_bars_ = 0;
  int axis_count_ = 0;
  Array<uint8_t> drawing_;  // the OfficeArt data of the chart's shapes
  bool finishing_ = false;  // the counts are set; the drawing's walk, if any, is under way
  Owned<_CHART_EMBED_DRAW_READER> walker_;
  Array<uint8_t> gel_;  // picture-fill data for the current parent, applied at its next Begin or End
};

/// Gives the workbook reader this chart reader; once, at start-up.
void InstallXlsChartReader();

}  // namespace zq
