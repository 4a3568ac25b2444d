// Charts of binary workbooks are read by the chart family, which builds on the spreadsheet
// engine: it gives the workbook reader a factory of chart readers here. Each reader takes the
// records of one chart substream (a chart sheet, or a chart embedded in a worksheet) and makes
// the chart that the sheet keeps. Without a factory, chart substreams are passed over.
#pragma once

#include "drawing/model/draw_object.h"
#include "sheet/xls/biff_records.h"
#include "sheet/xls/globals_reader.h"

namespace zq {

class _Xls_Sheet;

/// Reads one chart substream.
class XlsChartReader : public _BASE_CLASS {
 public:
  /// Each record between the chart's BOF and its EOF, those of substreams inside it included.
  /// A status other than ERR_NO_MEMORY drops this chart only.
  virtual void ParseRecord(const BiffRecord& record, int* err) = 0;
  /// At the chart's EOF, before `Finish`: one slice of the work that ends the chart, so a large
  /// one is spread over reading steps; true once none is left. A status ends the chart as
  /// `ParseRecord`'s do.
  virtual bool FinishStep(int* err) {
    *err = ERR_OK;
    return true;
  }
  /// The chart, or null when the records made none; work `FinishStep` left is done here first.
  virtual Ref<_DRAW_CHART> Finish(int* err) = 0;
};

struct XlsChartHooks {
  /// A reader for a chart of `sheet` (a chart sheet, or the worksheet a chart is embedded
  /// in); null passes the substream over.
  Owned<XlsChartReader> (*make_reader)(void* app, const XlsReadContext& context, _Xls_Sheet* sheet,
                                       bool embedded, int* err) = nullptr;
};

/// Set once at start-up, before any workbook is read.
void SetXlsChartHooks(const XlsChartHooks& hooks);
const XlsChartHooks& CurrentXlsChartHooks();

}  // namespace zq
