/*
 * Builds the object tree of one chart in a binary workbook from its flat run of records.
 * ParseRecord looks a record up in a handler table; the handler decodes the fields, makes an
 * object and attaches it to the node whose Begin/End block is open, found with the help of a stack
 * of nodes and their depths. Some records only leave a value behind for a later one, so records
 * must come in file order. Drawing and picture-fill bytes are gathered on the side: a fill is
 * applied at the next Begin or End, the drawing after the last record, by FinishStep in slices or
 * by Finish in one go.
 */
#include "chart/xls/chart_substream.h"

#include "chart/xls/chart_drawing.h"
#include "drawing/viewer/ms_viewer.h"
#include "sheet/xls/biff7_tokens.h"
#include "sheet/xls/biff_strings.h"

namespace zq {

namespace {

/// A 16.16 fixed-point number.
double Fixed(ByteCursor& in) { return static_cast<double>(in.I32()) / 65536.0; }

/// The file's tick marks code inside as 1 and outside as 2; the model the other way round.
int TickMark(int code) {
  // Only 1 and 2 are mapped; other codes, such as 0 and 3, go through with their value unchanged.
  return code == 1 ? _XLS_TICK::kMarkInside : code == 2 ? _XLS_TICK::kMarkOutside : code;
}

// Dimensions of a BIFF8 workbook and of the earlier ones.
constexpr int kDimensions = 14, kShortDimensions = 10;

}  // namespace

// Each record with its smallest length; a shorter one is damage (ERR_CORRUPT). Records not in
// the table carry nothing the chart shows.
const _XLS_ChartReader::Handler _XLS_ChartReader::kHandlers[] = {
    {CHART_SERIES, 8, &_XLS_ChartReader::ReadSeries},
    {CHART_DATAFORMAT, 8, &_XLS_ChartReader::ReadDataFormat},
    {CHART_TEXT, 26, &_XLS_ChartReader::ReadText},
    {CHART_FRAME, 4, &_XLS_ChartReader::ReadFrame},
    {CHART_AXIS, 2, &_XLS_ChartReader::ReadAxis},
    {CHART_AXISPARENT, 18, &_XLS_ChartReader::ReadAxisParent},
    {CHART_CHARTFORMAT, 20, &_XLS_ChartReader::ReadChartFormat},
    {CHART_LEGEND, 20, &_XLS_ChartReader::ReadLegend},
    {CHART_DAT, 2, &_XLS_ChartReader::ReadDat},
    {CHART_DROPBAR, 2, &_XLS_ChartReader::ReadDropBar},
    {CHART_LINEFORMAT, 10, &_XLS_ChartReader::ReadLineFormat},
    {CHART_AREAFORMAT, 12, &_XLS_ChartReader::ReadAreaFormat},
    {CHART_MARKERFORMAT, 12, &_XLS_ChartReader::ReadMarkerFormat},
    {CHART_PIEFORMAT, 2, &_XLS_ChartReader::ReadPieFormat},
    {CHART_ATTACHEDLABEL, 2, &_XLS_ChartReader::ReadLabel},
    {CHART_SERFMT, 2, &_XLS_ChartReader::ReadSerFmt},
    {CHART_3DBARSHAPE, 2, &_XLS_ChartReader::ReadBarShape},
    {CHART_BAR, 0, &_XLS_ChartReader::ReadChartType},
    {CHART_PIE, 0, &_XLS_ChartReader::ReadChartType},
    {CHART_SCATTER, 0, &_XLS_ChartReader::ReadChartType},
    {CHART_LINE, 2, &_XLS_ChartReader::ReadChartType},
    {CHART_AREA, 2, &_XLS_ChartReader::ReadChartType},
    {CHART_RADAR, 2, &_XLS_ChartReader::ReadChartType},
    {CHART_RADARAREA, 2, &_XLS_ChartReader::ReadChartType},
    {CHART_SURF, 2, &_XLS_ChartReader::ReadChartType},
    {CHART_BOPPOP, 22, &_XLS_ChartReader::ReadBopPop},
    {CHART_BOPPOPCUSTOM, 3, &_XLS_ChartReader::ReadBopPopCustom},
    {CHART_3D, 14, &_XLS_ChartReader::Read3D},
    {CHART_TICK, 26, &_XLS_ChartReader::ReadTick},
    {CHART_VALUERANGE, 42, &_XLS_ChartReader::ReadValueRange},
    {CHART_CATSERRANGE, 8, &_XLS_ChartReader::ReadCatSerRange},
    {CHART_AXCEXT, 18, &_XLS_ChartReader::ReadAxcExt},
    {CHART_YMULT, 16, &_XLS_ChartReader::ReadYMult},
    {CHART_IFMT, 2, &_XLS_ChartReader::ReadNumberFormat},
    {CHART_SERIESTEXT, 3, &_XLS_ChartReader::ReadSeriesText},
    {CHART_BRAI, 8, &_XLS_ChartReader::ReadBrai},
    {CHART_SERTOCRT, 2, &_XLS_ChartReader::ReadSeriesLink},
    {CHART_SERPARENT, 2, &_XLS_ChartReader::ReadSeriesLink},
    {CHART_SERAUXERRBAR, 14, &_XLS_ChartReader::ReadErrBar},
    {CHART_OBJECTLINK, 6, &_XLS_ChartReader::ReadObjectLink},
    {CHART_FONTX, 2, &_XLS_ChartReader::ReadFontX},
    {CHART_POS, 20, &_XLS_ChartReader::ReadPos},
    {CHART_CHART, 16, &_XLS_ChartReader::ReadChart},
    {CHART_SCL, 4, &_XLS_ChartReader::ReadChartSetting},
    {CHART_SHTPROPS, 3, &_XLS_ChartReader::ReadChartSetting},
    {CHART_AXESUSED, 2, &_XLS_ChartReader::ReadChartSetting},
    {CHART_PLOTGROWTH, 8, &_XLS_ChartReader::ReadChartSetting},
    {CHART_PRINTSIZE, 2, &_XLS_ChartReader::ReadIgnored},
    {BIFF_DIMENSIONS, kShortDimensions, &_XLS_ChartReader::ReadIgnored},
    {CHART_FBI, 10, &_XLS_ChartReader::ReadFbi},
    {CHART_DEFAULTTEXT, 2, &_XLS_ChartReader::ReadPending},
    {CHART_AXISLINE, 2, &_XLS_ChartReader::ReadPending},
    {CHART_CRTLINE, 2, &_XLS_ChartReader::ReadPending},
    {CHART_SIINDEX, 2, &_XLS_ChartReader::ReadPending},
    {BIFF_NUMBER, 14, &_XLS_ChartReader::ReadCell},
    {BIFF_LABEL, 8, &_XLS_ChartReader::ReadCell},
    {CHART_BEGIN, 0, &_XLS_ChartReader::ReadBegin},
    {CHART_END, 0, &_XLS_ChartReader::ReadEnd},
    {BIFF_HEADER, 0, &_XLS_ChartReader::ReadSheetRecord},
    {BIFF_FOOTER, 0, &_XLS_ChartReader::ReadSheetRecord},
    {BIFF_SETUP, 0, &_XLS_ChartReader::ReadSheetRecord},
    {BIFF_LEFTMARGIN, 0, &_XLS_ChartReader::ReadSheetRecord},
    {BIFF_RIGHTMARGIN, 0, &_XLS_ChartReader::ReadSheetRecord},
    {BIFF_TOPMARGIN, 0, &_XLS_ChartReader::ReadSheetRecord},
    {BIFF_BOTTOMMARGIN, 0, &_XLS_ChartReader::ReadSheetRecord},
    {BIFF_HCENTER, 0, &_XLS_ChartReader::ReadSheetRecord},
    {BIFF_VCENTER, 0, &_XLS_ChartReader::ReadSheetRecord},
};

// The owned pointer is released and wrapped again as the base type, so callers hold the reader
// only through the XlsChartReader interface.
Owned<XlsChartReader> _XLS_ChartReader::New(void* app, const XlsReadContext& context, _Xls_Sheet* sheet,
                                            bool embedded, int* err) {
  Owned<_XLS_ChartReader> reader = Make<_XLS_ChartReader>(app, err, context, sheet, embedded);
  return Owned<XlsChartReader>(reader.release());
}

// Sets up the buffers first, then the chart. When this fails early chart_ stays null, which
// ParseRecord and FinishStep test before doing any work on it.
void _XLS_ChartReader::Construct(const XlsReadContext& context, _Xls_Sheet* sheet, bool embedded, int* err) {
  context_ = context;
  sheet_ = sheet;
  embedded_ = embedded;
  stack_.SetApp(app());
  drawing_.SetApp(app());
  gel_.SetApp(app());
  if (!sheet) return Fail(err, ERR_FAILED);
  // An embedded chart is numbered by the sheet's present chart count: with two counted, the new
  // one gets 2. The chart of a chart sheet gets 0.
  chart_ = _XLS_CHART::New(app(), embedded ? sheet->ChartCount() : 0, err);
  if (*err) return;
  chart_->SetHostSheet(sheet);
  // Only a chart sheet has page set-up records to pass on; for an embedded chart this stays null
  // and ReadSheetRecord does nothing. The helper gets the address of this reader's own copy of the
  // context, not of the caller's argument, which may be gone after this call.
  if (!embedded) sheet_records_ = XlsSheetReader::New(app(), &context_, sheet, 0, err);
}

// Takes the next record of the chart. After the nesting test and the gathering of raw bytes, the
// handler table is searched from the top; an id without an entry ends the call with ERR_OK.
void _XLS_ChartReader::ParseRecord(const BiffRecord& record, int* err) {
  *err = ERR_OK;
  // A substream inside the chart is passed over; the workbook reader bounds the nesting.
  if (record.id == BIFF_BOF) {
    // A BOF seen here counts as the start of an inner substream, and records are ignored until the
    // matching EOF. The chart's own BOF passed in here would therefore mute the whole chart.
    ++nested_;
    return;
  }
  // An EOF at count 0 is the chart's own end. It triggers nothing: the closing work waits for
  // FinishStep.
  if (record.id == BIFF_EOF) {
    if (nested_ > 0) --nested_;
    return;
  }
  if (nested_ > 0 || !chart_) return;
  // Drawing bytes come in pieces, from drawing records and from those attached to other records.
  // They are joined in order of arrival and read as one stream in FinishStep.
  if (record.id == BIFF_MSODRAWING) drawing_.Append(record.body, err);
  if (!record.drawing.Empty()) drawing_.Append(record.drawing.Span(), err);
  // One fill can be spread over several records, so the bytes pile up until the next Begin or End
  // hands them to ApplyGelFrame. The handler table has no entry for this id.
  if (record.id == CHART_GELFRAME) gel_.Append(record.body, err);
  if (*err) return;
  for (const Handler& h : kHandlers) {
    if (h.id != record.id) continue;
    ByteCursor in = record.Body();
    // This check is what lets handlers read their fixed fields without testing. Fields beyond the
    // smallest length are optional, and a handler must ask in.Has before it relies on them.
    if (!in.Has(h.min_length)) return Fail(err, ERR_CORRUPT);
    return (this->*h.read)(in, record, err);
  }
}

// Does one portion of the closing work and returns true when nothing is left. The first call
// closes the nesting, sets the cell counts and starts the drawing walk; each later call walks one
// slice. Callers repeat while it returns false and take err from the first call that returns true.
bool _XLS_ChartReader::FinishStep(int* err) {
  *err = ERR_OK;
  if (!chart_) return true;
  if (!finishing_) {
    finishing_ = true;
    // The stack holds references to the nodes while parent_ is a bare pointer to one of them, so
    // the two are cleared together.
    stack_.Clear();
    parent_ = nullptr;
    // The declared point counts bound the cached series.
    ChartCellCache& cells = chart_->Cells();
    for (int s = 0; s < chart_->SeriesCount() && !*err; ++s) {
      const _XLS_SERIES* series = chart_->SeriesAt(s);
      // Indexed by kind - 1, so the order here must match the kinds from CHART_CELLS_VALUES, which
      // has to be 1, to CHART_CELLS_BUBBLES: kind 2 takes category_count.
      const int counts[] = {series->value_count, series->category_count, series->bubble_count};
      for (int kind = CHART_CELLS_VALUES; kind <= CHART_CELLS_BUBBLES && !*err; ++kind) {
        // Series without cached cells of this kind are passed over, so no count is set for them.
        if (cells.HasSeries(kind, s)) cells.SetCount(kind, s, counts[kind - 1], err);
      }
    }
    // An error from the cell cache is reported as it is, unlike one from the drawing below, which
    // is dropped unless memory ran out.
    if (*err) return true;
    if (drawing_.Empty()) return true;
    // The walk is only prepared here; returning false makes the caller come back for the first
    // slice. If the set-up fails, control drops to the end of the method, where the walker is let
    // go and the chart kept.
    walker_ = _CHART_EMBED_DRAW_READER::New(app(), context_.viewer, chart_.get(), err);
    if (walker_) walker_->BeginWalk(context_.viewer, err);
    if (!*err) return false;
  } else if (walker_ && walker_->WalkSlice(drawing_.Span(), err)) {
    // WalkSlice returning true means there is more to walk. Each slice is given the same bytes
    // again, so drawing_ must not change until the walk ends.
    return false;
  }
  // The walk has ended. Shapes over the chart are an extra: a damaged drawing keeps the chart.
  walker_.reset();
  // Running out of memory is the one failure of the walk that callers see.
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
  return true;
}

// Runs whatever closing work is left without a pause, also after some FinishStep calls, and
// returns a new reference to the chart. The result is null on error, and also when there is no
// chart.
Ref<_DRAW_CHART> _XLS_ChartReader::Finish(int* err) {
  while (!FinishStep(err)) {
  }
  if (*err || !chart_) return nullptr;
  return Ref<_DRAW_CHART>(chart_.get());
}

// ---- nesting

void _XLS_ChartReader::AddHcy(_CHART_ITEM_BASE* node, int* err) {
  // The depth is the level the node's own block will have. At level 1 a series gets depth 2; the
  // Begin after it raises the level to 2 and finds the series as parent. parent_ is left alone
  // here, so a handler can still attach the new node to the enclosing one after this call.
  node->depth = level_ + 1;
  // The stack's reference keeps the node alive for the records in its block, even when no parent
  // takes it.
  stack_.Add(Ref<_CHART_ITEM_BASE>(node), err);
}

// The fill comes first because its bytes belong to the node open until now, and HcyBegin replaces
// parent_. The level is raised even if the fill fails, so that nesting stays in step.
void _XLS_ChartReader::ReadBegin(ByteCursor& in, const BiffRecord& record, int* err) {
  ApplyGelFrame(err);
  HcyBegin();
}

// The last moment for a fill gathered in this block: HcyEnd moves parent_ to the enclosing node.
void _XLS_ChartReader::ReadEnd(ByteCursor& in, const BiffRecord& record, int* err) {
  ApplyGelFrame(err);
  HcyEnd();
}

// Turns the gathered fill bytes into a fill style and gives it to the open node. Node types
// without a case below take no fill, and it is dropped.
void _XLS_ChartReader::ApplyGelFrame(int* err) {
  if (gel_.Empty()) return;
  // A fill that does not read is dropped: the element keeps its area format.
  Ref<_FILL_STYLE> fill = ReadGelFrameFill(app(), context_.viewer, gel_.Span(), err);
  // Cleared whether or not the fill was read; otherwise these bytes would run into the fill of the
  // next element.
  gel_.Clear();
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
  if (!fill) return;
  switch (ParentType()) {
    case CHART_ITEM_DATA_FMT:
      return static_cast<_XLS_DATA_FMT*>(parent_)->SetFillStyle(fill.get());
    case CHART_ITEM_FRAME:
      return static_cast<_XLS_FRAME*>(parent_)->SetFillStyle(fill.get());
    case CHART_ITEM_AXIS:
      // An axis passes the fill to its area format, so the area format record must have come
      // before the end of the gathering. Without one the fill is dropped.
      if (_XLS_AREA_FMT* area = static_cast<_XLS_AXIS*>(parent_)->area_format.get())
        area->SetFillStyle(fill.get());
      return;
    case CHART_ITEM_DROPBAR:
      return static_cast<_XLS_DROPBAR*>(parent_)->SetFillStyle(fill.get());
  }
}

// Only a node added for exactly this level becomes the parent. A Begin after a record that makes
// no node leaves parent_ null: the Chart record is one, so inside its block, at level 1, a null
// parent stands for the chart itself.
void _XLS_ChartReader::HcyBegin() {
  ++level_;
  parent_ = nullptr;
  if (!stack_.Empty() && stack_[stack_.Size() - 1]->depth == level_)
    parent_ = stack_[stack_.Size() - 1].get();
}

// Goes back to the enclosing block: nodes deeper than the new level are popped and a node at that
// level becomes the parent. With depths 2, 3, 4 on the stack, an End from level 3 to 2 pops 4 and
// 3 and makes the node of depth 2 the parent.
void _XLS_ChartReader::HcyEnd() {
  // Unbalanced records are no damage: the level may fall below 0 and the stack empties.
  --level_;
  parent_ = nullptr;
  while (!stack_.Empty()) {
    _CHART_ITEM_BASE* top = stack_[stack_.Size() - 1].get();
    if (top->depth == level_) {
      parent_ = top;
      return;
    }
    // The block being returned to belongs to a record without a node. parent_ stays null, and the
    // shallower node stays on the stack until its own level is reached again.
    if (top->depth < level_) return;
    stack_.Resize(stack_.Size() - 1, nullptr);
  }
}

// ---- nodes

void _XLS_ChartReader::ReadSeries(ByteCursor& in, const BiffRecord& record, int* err) {
  // Fields go into locals first, here and in the other handlers, because C++ does not fix the
  // order in which call arguments are evaluated; declarators run from left to right, which is file
  // order.
  const int category_type = in.U16(), value_type = in.U16();
  const int category_count = in.U16(), value_count = in.U16();
  int bubble_type = -1, bubble_count = -1;
  // The 8-byte form has no bubble fields, and -1 marks them as missing, which a read value, 0 to
  // 65535, cannot be.
  if (in.Has(4)) bubble_type = in.U16(), bubble_count = in.U16();
  // NewSeries both makes the series and gives it to the chart, so what remains here is to open it
  // for the records in its block.
  _XLS_SERIES* series = chart_->NewSeries(category_type, value_type, category_count, value_count, bubble_type,
                                          bubble_count, err);
  if (series) AddHcy(series, err);
}

void _XLS_ChartReader::ReadDataFormat(ByteCursor& in, const BiffRecord& record, int* err) {
  // The point is signed: 0xFFFF reads as -1, and every other negative value is folded into -1
  // below.
  const int point = in.I16(), series = in.U16(), number = in.U16();
  Ref<_XLS_DATA_FMT> format = _XLS_DATA_FMT::New(app(), point < 0 ? -1 : point, series, number, err);
  if (*err) return;
  AddHcy(format.get(), err);
  if (*err) return;
  // With no open node the format goes to the chart itself. Under a node that is neither a series
  // nor a chart format nothing keeps it, but it is already on the stack, so the records in its
  // block still find their parent.
  if (!parent_) return chart_->AddDataFormat(format.get(), err);
  // The static_cast relies on Parent being asked for this very type and giving null when the open
  // node is of another one. The same pattern is used throughout the handlers.
  if (auto* s = static_cast<_XLS_SERIES*>(Parent(CHART_ITEM_SERIES)))
    return s->SetDataFormat(format.get(), err);
  if (auto* g = static_cast<_XLS_CHARTFORMAT*>(Parent(CHART_ITEM_CHARTFORMAT)))
    g->SetDataFormat(format.get());
}

void _XLS_ChartReader::ReadText(ByteCursor& in, const BiffRecord& record, int* err) {
  Ref<_XLS_TEXT> text = _XLS_TEXT::New(app(), pending_text_id_, err);
  // The id left by a CHART_DEFAULTTEXT record serves one text only. It is reset even when making
  // the text failed, so the next text does not inherit it.
  pending_text_id_ = -1;
  if (*err) return;
  text->h_align = in.U8();
  text->v_align = in.U8();
  text->background_mode = in.U16();
  text->color = in.I32();
  text->x = in.I32(), text->y = in.I32(), text->dx = in.I32(), text->dy = in.I32();
  text->flags = in.U16();
  // The fields so far fill the smallest length of 26 bytes; the longer form adds 6 more, and
  // without them the text keeps its initial placement, reading order and rotation.
  if (in.Has(6)) {
    in.Skip(2);  // colour index
    const int flags2 = in.U16();
    // The placement is in the low four bits and the reading order in the top two: 0x8003 gives
    // placement 3 and reading order 2.
    text->label_placement = flags2 & 0x0F;
    text->reading_order = (flags2 >> 14) & 3;
    text->rotation = in.U16();
  }
  AddHcy(text.get(), err);
  if (*err) return;
  // The chart takes the text only when no node is open; the extra test of parent_ keeps out an
  // open node that reports the base type.
  switch (ParentType()) {
    case CHART_ITEM_BASE:
      if (!parent_) chart_->AddText(text.get(), err);
      return;
    case CHART_ITEM_AXIS_GROUP:
      return static_cast<_XLS_AXIS_GROUP*>(parent_)->AddText(text.get(), err);
    case CHART_ITEM_CHARTFORMAT:
      return static_cast<_XLS_CHARTFORMAT*>(parent_)->SetText(text.get());
    case CHART_ITEM_LEGEND:
      return static_cast<_XLS_LEGEND*>(parent_)->SetText(text.get());
  }
}

void _XLS_ChartReader::ReadFrame(ByteCursor& in, const BiffRecord& record, int* err) {
  const int type = in.U16(), flags = in.U16();
  Ref<_XLS_FRAME> frame = _XLS_FRAME::New(app(), type, flags, err);
  if (*err) return;
  // The frame is attached while still empty. Its line format, area format and fill come later,
  // inside its own block, and reach it as parent_.
  AddHcy(frame.get(), err);
  if (*err) return;
  switch (ParentType()) {
    case CHART_ITEM_BASE:
      if (!parent_) chart_->SetFrame(frame.get());
      return;
    case CHART_ITEM_TEXT:
      return static_cast<_XLS_TEXT*>(parent_)->SetFrame(frame.get());
    case CHART_ITEM_AXIS_GROUP:
      return static_cast<_XLS_AXIS_GROUP*>(parent_)->SetFrame(frame.get());
    case CHART_ITEM_LEGEND:
      return static_cast<_XLS_LEGEND*>(parent_)->SetFrame(frame.get());
  }
}

void _XLS_ChartReader::ReadAxis(ByteCursor& in, const BiffRecord& record, int* err) {
  Ref<_XLS_AXIS> axis = _XLS_AXIS::New(app(), in.U16(), err);
  if (*err) return;
  // Goes on the stack before a slot is sought, so that ticks, ranges and formats find a parent
  // even for an axis its group does not keep.
  AddHcy(axis.get(), err);
  if (*err) return;
  // The axes of a group come in slot order: category, value, series; a fourth is not kept.
  if (auto* g = static_cast<_XLS_AXIS_GROUP*>(Parent(CHART_ITEM_AXIS_GROUP)))
    g->SetAxis(axis_count_++, axis.get());
}

void _XLS_ChartReader::ReadAxisParent(ByteCursor& in, const BiffRecord& record, int* err) {
  const int index = in.U16();
  const int x = in.I32(), y = in.I32(), dx = in.I32(), dy = in.I32();
  Ref<_XLS_AXIS_GROUP> group = _XLS_AXIS_GROUP::New(app(), index, x, y, dx, dy, err);
  if (*err) return;
  // Slots are counted per group, so the first axis of each group lands in slot 0. Without the
  // reset a second group would go on where the first stopped.
  axis_count_ = 0;
  // Given to the chart directly, whatever node is open.
  chart_->SetAxisGroup(group.get());
  AddHcy(group.get(), err);
}

void _XLS_ChartReader::ReadChartFormat(ByteCursor& in, const BiffRecord& record, int* err) {
  // Drop bars are counted per chart format, so the first one after this record is the up bar
  // again.
  drop_bars_ = 0;
  in.Skip(16);
  const int flags = in.U16(), order = in.U16();
  Ref<_XLS_CHARTFORMAT> format = _XLS_CHARTFORMAT::New(app(), order, flags, err);
  if (*err) return;
  AddHcy(format.get(), err);
  if (*err) return;
  if (auto* g = static_cast<_XLS_AXIS_GROUP*>(Parent(CHART_ITEM_AXIS_GROUP))) g->AddFormat(format.get(), err);
}

// Kept by the chart format or the DAT node that is open. Under another parent only the stack holds
// it, until the nesting closes over it.
void _XLS_ChartReader::ReadLegend(ByteCursor& in, const BiffRecord& record, int* err) {
  const int x = in.I32(), y = in.I32(), dx = in.I32(), dy = in.I32();
  const int placement = in.U8(), spacing = in.U8(), flags = in.U16();
  Ref<_XLS_LEGEND> legend = _XLS_LEGEND::New(app(), placement, x, y, dx, dy, spacing, flags, err);
  if (*err) return;
  AddHcy(legend.get(), err);
  if (*err) return;
  if (auto* g = static_cast<_XLS_CHARTFORMAT*>(Parent(CHART_ITEM_CHARTFORMAT)))
    return g->SetLegend(legend.get());
  if (auto* d = static_cast<_XLS_DAT*>(Parent(CHART_ITEM_DAT))) d->SetLegend(legend.get());
}

void _XLS_ChartReader::ReadDat(ByteCursor& in, const BiffRecord& record, int* err) {
  Ref<_XLS_DAT> dat = _XLS_DAT::New(app(), in.U16(), err);
  if (*err) return;
  chart_->SetDat(dat.get());
  // Opened as a node because a legend inside its block looks for a parent of this type.
  AddHcy(dat.get(), err);
}

void _XLS_ChartReader::ReadDropBar(ByteCursor& in, const BiffRecord& record, int* err) {
  Ref<_XLS_DROPBAR> bar = _XLS_DROPBAR::New(app(), in.U16(), err);
  if (*err) return;
  AddHcy(bar.get(), err);
  if (*err) return;
  // The first is the up bar; any later one the down bar.
  if (auto* g = static_cast<_XLS_CHARTFORMAT*>(Parent(CHART_ITEM_CHARTFORMAT)))
    g->SetDropBar(drop_bars_++, bar.get());
}

// ---- formats

void _XLS_ChartReader::SetLineFormat(_XLS_LINE_FMT* format) {
  switch (ParentType()) {
    case CHART_ITEM_DATA_FMT:
      return static_cast<_XLS_DATA_FMT*>(parent_)->SetLineFormat(format);
    case CHART_ITEM_FRAME:
      return static_cast<_XLS_FRAME*>(parent_)->SetLineFormat(format);
    case CHART_ITEM_DROPBAR:
      return static_cast<_XLS_DROPBAR*>(parent_)->SetLineFormat(format);
    case CHART_ITEM_AXIS:
      static_cast<_XLS_AXIS*>(parent_)->SetLineFormat(pending_axis_line_, format);
      pending_axis_line_ = -1;
      return;
    case CHART_ITEM_CHARTFORMAT:
      // Works like the axis line above, with the number left by CHART_CRTLINE.
      static_cast<_XLS_CHARTFORMAT*>(parent_)->SetLineFormat(pending_chart_line_, format);
      pending_chart_line_ = -1;
      return;
  }
}

// For an axis the area format set here is also the holder that ApplyGelFrame later puts a picture
// fill into. A chart format takes line formats but no area format.
void _XLS_ChartReader::SetAreaFormat(_XLS_AREA_FMT* format) {
  switch (ParentType()) {
    case CHART_ITEM_DATA_FMT:
      return static_cast<_XLS_DATA_FMT*>(parent_)->SetAreaFormat(format);
    case CHART_ITEM_FRAME:
      return static_cast<_XLS_FRAME*>(parent_)->SetAreaFormat(format);
    case CHART_ITEM_AXIS:
      return static_cast<_XLS_AXIS*>(parent_)->SetAreaFormat(format);
    case CHART_ITEM_DROPBAR:
      return static_cast<_XLS_DROPBAR*>(parent_)->SetAreaFormat(format);
  }
}

void _XLS_ChartReader::ReadLineFormat(ByteCursor& in, const BiffRecord& record, int* err) {
  const int color = in.I32(), pattern = in.U16(), weight = in.I16(), flags = in.U16();
  Ref<_XLS_LINE_FMT> format = _XLS_LINE_FMT::New(app(), color, pattern, weight, flags, err);
  if (!*err) SetLineFormat(format.get());
}

void _XLS_ChartReader::ReadAreaFormat(ByteCursor& in, const BiffRecord& record, int* err) {
  const int fore = in.I32(), back = in.I32(), pattern = in.U16(), flags = in.U16();
  Ref<_XLS_AREA_FMT> format = _XLS_AREA_FMT::New(app(), fore, back, pattern, flags, err);
  if (!*err) SetAreaFormat(format.get());
}

void _XLS_ChartReader::ReadMarkerFormat(ByteCursor& in, const BiffRecord& record, int* err) {
  auto* data = static_cast<_XLS_DATA_FMT*>(Parent(CHART_ITEM_DATA_FMT));
  if (!data) return;
  constexpr int kNoColourIndex = 78;  // the marker takes the series' colour
  int fore = in.I32(), back = in.I32();
  const int type = in.U16(), flags = in.U16();
  // Stands for the size when the record is the 12-byte form, which has no size field.
  int size = 100;
  if (in.Has(8)) {
    // Each index overrides the colour read above with -1 when it is 78. Both must be read, match
    // or not, to bring the cursor to the size.
    if (in.U16() == kNoColourIndex) fore = -1;
    if (in.U16() == kNoColourIndex) back = -1;
    size = in.I32();
  }
  Ref<_XLS_MARK_FMT> format = _XLS_MARK_FMT::New(app(), fore, back, type, flags, size, err);
  if (!*err) data->SetMarkerFormat(format.get());
}

void _XLS_ChartReader::ReadPieFormat(ByteCursor& in, const BiffRecord& record, int* err) {
  if (auto* data = static_cast<_XLS_DATA_FMT*>(Parent(CHART_ITEM_DATA_FMT))) data->explosion = in.I16();
}

void _XLS_ChartReader::ReadLabel(ByteCursor& in, const BiffRecord& record, int* err) {
  auto* data = static_cast<_XLS_DATA_FMT*>(Parent(CHART_ITEM_DATA_FMT));
  if (!data) return;
  Ref<_XLS_LABEL> label = _XLS_LABEL::New(app(), in.U16(), err);
  if (!*err) data->SetLabel(label.get());
}

void _XLS_ChartReader::ReadSerFmt(ByteCursor& in, const BiffRecord& record, int* err) {
  auto* data = static_cast<_XLS_DATA_FMT*>(Parent(CHART_ITEM_DATA_FMT));
  if (!data) return;
  Ref<_XLS_SERFMT> format = _XLS_SERFMT::New(app(), in.U16(), err);
  if (!*err) data->SetSerFmt(format.get());
}

void _XLS_ChartReader::ReadBarShape(ByteCursor& in, const BiffRecord& record, int* err) {
  auto* data = static_cast<_XLS_DATA_FMT*>(Parent(CHART_ITEM_DATA_FMT));
  if (!data) return;
  data->bar_shape = in.U8();
  data->bar_taper = in.U8();
}

// ---- chart types

void _XLS_ChartReader::ReadChartType(ByteCursor& in, const BiffRecord& record, int* err) {
  // One handler serves eight record types, since their data starts with up to three 16-bit fields;
  // which of them count, and whether they are signed, is settled per case.
  auto* group = static_cast<_XLS_CHARTFORMAT*>(Parent(CHART_ITEM_CHARTFORMAT));
  if (!group) return;
  // Bar, pie and scatter records may be short: the missing fields read as 0.
  const int a = in.I16(), b = in.I16(), flags = in.U16();
  Ref<_XLS_CHART_TYPE> type;
  switch (record.id) {
    case CHART_BAR:
      // The mask undoes the sign extension of the 16-bit read: a stored 40000 arrives as -25536
      // and leaves as 40000. The first field stays signed.
      type = _XLS_BAR::New(app(), a, b & 0xFFFF, flags, err);
      break;
    case CHART_PIE:
      type = _XLS_PIE::New(app(), a, b, flags, err);
      break;
    case CHART_SCATTER:
      type = _XLS_SCATTER::New(app(), a, b, flags, err);
      break;
    case CHART_LINE:
      // For this type and those below, the first word is the only one used, and it is unsigned,
      // hence the mask.
      type = _XLS_LINE::New(app(), a & 0xFFFF, err);
      break;
    case CHART_AREA:
      type = _XLS_AREA::New(app(), a & 0xFFFF, err);
      break;
    case CHART_RADAR:
      type = _XLS_RADAR::New(app(), a & 0xFFFF, err);
      break;
    case CHART_RADARAREA:
      // Shares its class with the plain radar chart; only the factory differs.
      type = _XLS_RADAR::NewFilled(app(), a & 0xFFFF, err);
      break;
    case CHART_SURF:
      type = _XLS_SURFACE::New(app(), a & 0xFFFF, err);
      break;
  }
  if (type && !*err) group->SetType(type.get());
}

void _XLS_ChartReader::ReadBopPop(ByteCursor& in, const BiffRecord& record, int* err) {
  auto* group = static_cast<_XLS_CHARTFORMAT*>(Parent(CHART_ITEM_CHARTFORMAT));
  if (!group) return;
  const int kind = in.U8(), auto_split = in.U8(), split_type = in.U16();
  const int position = in.I16(), percent = in.I16(), second = in.I16(), gap = in.I16();
  const double value = in.F64();
  // Bit 0 is the only flag passed on. The record's last byte, the 22nd, is not read.
  const int flags = in.U8();
  Ref<_XLS_BOPPOP> type = _XLS_BOPPOP::New(app(), kind, auto_split, flags & 1, split_type, position, percent,
                                           second, gap, value, err);
  if (!*err) group->SetType(type.get());
}

void _XLS_ChartReader::ReadBopPopCustom(ByteCursor& in, const BiffRecord& record, int* err) {
  const int count = in.U16();
  // Room for more than count bits, with at least one byte: a count of 7 takes 1 byte, 8 takes 2
  // and 10 takes 2.
  const int bytes = count / 8 + 1;
  // Checked before the parent is looked up, so a record cut short is damage even where no chart
  // format would take it.
  if (!in.Has(bytes)) return Fail(err, ERR_CORRUPT);
  auto* group = static_cast<_XLS_CHARTFORMAT*>(Parent(CHART_ITEM_CHARTFORMAT));
  if (!group) return;
  Ref<_BOPPOP_CUSTOM_97> split = _BOPPOP_CUSTOM_97::New(app(), count, in.Rest().first(bytes), err);
  if (!*err) group->SetBopPopCustom(split.get());
}

void _XLS_ChartReader::Read3D(ByteCursor& in, const BiffRecord& record, int* err) {
  auto* group = static_cast<_XLS_CHARTFORMAT*>(Parent(CHART_ITEM_CHARTFORMAT));
  if (!group) return;
  // The elevation alone is signed and may be negative; the other six fields read as 0 to 65535.
  const int rotation = in.U16(), elevation = in.I16(), distance = in.U16();
  const int height = in.U16(), depth = in.U16(), gap = in.U16(), flags = in.U16();
  Ref<_XLS_3D> view = _XLS_3D::New(app(), rotation, elevation, distance, height, depth, gap, flags, err);
  if (!*err) group->Set3D(view.get());
}

// ---- axes

void _XLS_ChartReader::ReadTick(ByteCursor& in, const BiffRecord& record, int* err) {
  auto* axis = static_cast<_XLS_AXIS*>(Parent(CHART_ITEM_AXIS));
  if (!axis) return;
  const int major = TickMark(in.U8()), minor = TickMark(in.U8());
  const int label = in.U8(), background = in.U8();
  const int color = in.I32();
  in.Skip(16);
  const int flags = in.U16();
  int rotation = 0;
  // The fixed part ends after 26 bytes. The rotation sits behind two more skipped bytes in the
  // longer form and is 0 without them.
  if (in.Has(4)) {
    in.Skip(2);
    rotation = in.U16();
  }
  Ref<_XLS_TICK> tick = _XLS_TICK::New(app(), major, minor, label, background, color, flags, rotation, err);
  if (!*err) axis->SetTick(tick.get());
}

void _XLS_ChartReader::ReadValueRange(ByteCursor& in, const BiffRecord& record, int* err) {
  auto* axis = static_cast<_XLS_AXIS*>(Parent(CHART_ITEM_AXIS));
  if (!axis) return;
  const double min = in.F64(), max = in.F64(), major = in.F64(), minor = in.F64(), cross = in.F64();
  // The flags may be read inside the argument list because this is the call's only read; the five
  // numbers before it are already in locals.
  Ref<_XLS_VALUERANGE> range = _XLS_VALUERANGE::New(app(), min, max, major, minor, cross, in.U16(), err);
  if (!*err) axis->SetValueRange(range.get());
}

void _XLS_ChartReader::ReadCatSerRange(ByteCursor& in, const BiffRecord& record, int* err) {
  auto* axis = static_cast<_XLS_AXIS*>(Parent(CHART_ITEM_AXIS));
  if (!axis) return;
  const int cross = in.I16(), labels = in.I16(), marks = in.I16(), flags = in.U16();
  Ref<_XLS_CATSERRANGE> range = _XLS_CATSERRANGE::New(app(), cross, labels, marks, flags, err);
  if (!*err) axis->SetCatSerRange(range.get());
}

void _XLS_ChartReader::ReadAxcExt(ByteCursor& in, const BiffRecord& record, int* err) {
  auto* axis = static_cast<_XLS_AXIS*>(Parent(CHART_ITEM_AXIS));
  if (!axis) return;
  int v[9];
  // Nine 16-bit words, the full 18 bytes of the smallest length, handed on in file order.
  for (int& x : v) x = in.U16();
  Ref<_XLS_AXCEXT> ext = _XLS_AXCEXT::New(app(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], err);
  if (!*err) axis->SetAxcExt(ext.get());
}

void _XLS_ChartReader::ReadYMult(ByteCursor& in, const BiffRecord& record, int* err) {
  auto* axis = static_cast<_XLS_AXIS*>(Parent(CHART_ITEM_AXIS));
  if (!axis) return;
  in.Skip(4);
  // Cast to signed so that 0xFFFF becomes -1 and not 65535.
  const int unit = static_cast<int16_t>(in.U16());
  const double multiplier = in.F64();
  Ref<_XLS_YMULTI> units = _XLS_YMULTI::New(app(), unit, in.U16(), multiplier, err);
  if (!*err) axis->SetYMulti(units.get());
}

void _XLS_ChartReader::ReadNumberFormat(ByteCursor& in, const BiffRecord& record, int* err) {
  if (auto* axis = static_cast<_XLS_AXIS*>(Parent(CHART_ITEM_AXIS))) axis->number_format = in.U16();
}

// ---- series, texts and links

void _XLS_ChartReader::ReadSeriesText(ByteCursor& in, const BiffRecord& record, int* err) {
  in.Skip(2);
  const int count = in.U8();
  // An empty string leaves the series or text as it was, without a string set.
  if (count == 0) return;
  // The string is read through a second cursor that starts at the front of the record, so the
  // three bytes already read through the first one are skipped again.
  BiffCursor body = record.Cursor();
  body.In().Skip(3);
  Ref<_X_STRING> text = ReadStringOf(app(), body, count, context_.biff, context_.codepage, err);
  if (*err || !text) return;
  // The same record names a series or fills a text, depending on which is open; under another node
  // the string is dropped.
  if (auto* s = static_cast<_XLS_SERIES*>(Parent(CHART_ITEM_SERIES))) return s->SetString(text.get());
  if (auto* t = static_cast<_XLS_TEXT*>(Parent(CHART_ITEM_TEXT))) t->SetString(text.get());
}

void _XLS_ChartReader::ReadBrai(ByteCursor& in, const BiffRecord& record, int* err) {
  const int id = in.U8(), type = in.U8(), flags = in.U16(), format = in.U16(), length = in.U16();
  // The stated token length is checked against the bytes left before the span is cut, and before
  // the parent is looked up, so a false length is always ERR_CORRUPT.
  if (!in.Has(length)) return Fail(err, ERR_CORRUPT);
  auto* series = static_cast<_XLS_SERIES*>(Parent(CHART_ITEM_SERIES));
  auto* text = static_cast<_XLS_TEXT*>(Parent(CHART_ITEM_TEXT));
  if (!series && !text) return;
  std::span<const uint8_t> tokens = in.Rest().first(length);
  // Declared outside the branch because tokens may point into it until the link has been made.
  Array<uint8_t> rewritten(app());
  if (context_.biff < kBiff8) {
    // BIFF5/7 links are read in the BIFF8 layout, as far as it can be rewritten.
    Biff8TokenStream(app(), ByteCursor(tokens), context_.codepage, &rewritten, err);
    if (*err) return;
    tokens = rewritten.Span();
  }
  Ref<_XLS_LINKED_DATA> link =
      _XLS_LINKED_DATA::New(app(), id, static_cast<uint8_t>(type), flags & 1, format, tokens, err);
  if (*err) return;
  // One of the two is not null here, after the test above, and they cannot both be set since a
  // single node is open.
  series ? series->AddLinkedData(link.get()) : text->AddLinkedData(link.get());
}

void _XLS_ChartReader::ReadSeriesLink(ByteCursor& in, const BiffRecord& record, int* err) {
  auto* series = static_cast<_XLS_SERIES*>(Parent(CHART_ITEM_SERIES));
  if (!series) return;
  const int value = in.U16();
  // CHART_SERTOCRT and CHART_SERPARENT have the same layout, one 16-bit value, and differ only in
  // the field it goes to.
  if (record.id == CHART_SERTOCRT) {
    series->group_index = value;
  } else {
    series->parent = value;  // 1-based: 0 names no series, and such a series belongs to none
  }
}

void _XLS_ChartReader::ReadErrBar(ByteCursor& in, const BiffRecord& record, int* err) {
  auto* series = static_cast<_XLS_SERIES*>(Parent(CHART_ITEM_SERIES));
  if (!series) return;
  const int kind = in.U8(), source = in.U8(), tee = in.U8();
  in.Skip(1);
  const double value = in.F64();
  Ref<_XLS_ERRBAR> bar = _XLS_ERRBAR::New(app(), kind, source, tee, value, in.U16(), err);
  if (!*err) series->SetErrBar(bar.get());
}

void _XLS_ChartReader::ReadObjectLink(ByteCursor& in, const BiffRecord& record, int* err) {
  auto* text = static_cast<_XLS_TEXT*>(Parent(CHART_ITEM_TEXT));
  if (!text) return;
  const int object = in.U16(), series = in.U16(), point = in.U16();
  Ref<_XLS_OBJECTLINK> link = _XLS_OBJECTLINK::New(app(), object, series, point, err);
  if (!*err) text->SetObjectLink(link.get());
}

void _XLS_ChartReader::ReadFontX(ByteCursor& in, const BiffRecord& record, int* err) {
  const int font = in.U16();
  // The void cast lets the assignment be returned from a void method, which ends it before the
  // axis is tried.
  if (auto* t = static_cast<_XLS_TEXT*>(Parent(CHART_ITEM_TEXT))) return void(t->font_index = font);
  if (auto* a = static_cast<_XLS_AXIS*>(Parent(CHART_ITEM_AXIS))) a->font_index = font;
}

void _XLS_ChartReader::ReadPos(ByteCursor& in, const BiffRecord& record, int* err) {
  const int top_left = in.U16(), bottom_right = in.U16();
  int v[4];
  for (int& x : v) {
    // Each value takes four bytes, of which the low two count, as a signed number: the bytes FE FF
    // 00 00 give -2, where a 32-bit read would give 65534.
    x = in.I16();
    in.Skip(2);
  }
  Ref<_XLS_POS> pos = _XLS_POS::New(app(), top_left, bottom_right, v[0], v[1], v[2], v[3], err);
  if (*err) return;
  switch (ParentType()) {
    case CHART_ITEM_TEXT:
      return static_cast<_XLS_TEXT*>(parent_)->SetPos(pos.get());
    case CHART_ITEM_AXIS_GROUP:
      return static_cast<_XLS_AXIS_GROUP*>(parent_)->SetPos(pos.get());
    case CHART_ITEM_LEGEND:
      return static_cast<_XLS_LEGEND*>(parent_)->SetPos(pos.get());
  }
}

// ---- the chart and its cache

void _XLS_ChartReader::ReadChart(ByteCursor& in, const BiffRecord& record, int* err) {
  // Position and size are 16.16 fixed-point: a raw 0x00018000 is 98304 / 65536 = 1.5.
  const double x = Fixed(in), y = Fixed(in), w = Fixed(in), h = Fixed(in);
  chart_->SetPosition(x, y, w, h);
}

void _XLS_ChartReader::ReadChartSetting(ByteCursor& in, const BiffRecord& record, int* err) {
  switch (record.id) {
    case CHART_SCL: {
      const int numerator = in.U16(), denominator = in.U16();
      // Only a zoom record directly in the chart's own block, at level 1, counts; at other levels
      // it is ignored.
      if (level_ == 1) chart_->zoom_numerator = numerator, chart_->zoom_denominator = denominator;
      return;
    }
    case CHART_SHTPROPS: {
      const int flags = in.U16();
      return chart_->SetShtProps(flags, in.U8());
    }
    case CHART_AXESUSED:
      chart_->axes_used = in.U16();
      return;
    case CHART_PLOTGROWTH:
      chart_->plot_growth_x = Fixed(in);
      chart_->plot_growth_y = Fixed(in);
      return;
  }
}

// The records sent here have no effect on the chart but are still checked for length. The table
// holds the 10 bytes of the older dimensions record, so the 14 bytes that BIFF8 needs are asked
// for here.
void _XLS_ChartReader::ReadIgnored(ByteCursor& in, const BiffRecord& record, int* err) {
  // Workbooks before BIFF8 hold the dimensions in 16-bit rows.
  if (record.id == BIFF_DIMENSIONS && context_.biff >= kBiff8 && !in.Has(kDimensions)) Fail(err, ERR_CORRUPT);
}

void _XLS_ChartReader::ReadFbi(ByteCursor& in, const BiffRecord& record, int* err) {
  const int x = in.U16(), y = in.U16(), height = in.U16(), scale = in.U16(), font = in.U16();
  Ref<_CHART_FONT> basis = _CHART_FONT::New(app(), context_.viewer, x, y, height, scale, font, err);
  // A missing font without an error is passed over and does not stop the chart.
  if (!*err && basis) chart_->AddFont(basis.get());
}

// Stores values that later records need. The text id and the two line numbers are used up by the
// next text or line format that takes them, and go back to -1.
void _XLS_ChartReader::ReadPending(ByteCursor& in, const BiffRecord& record, int* err) {
  const int value = in.U16();
  switch (record.id) {
    case CHART_DEFAULTTEXT:
      pending_text_id_ = value;
      return;
    case CHART_AXISLINE:
      pending_axis_line_ = value;
      return;
    case CHART_CRTLINE:
      pending_chart_line_ = value;
      return;
    case CHART_SIINDEX:
      // Unlike the others this one is not reset: it applies to all the cells that follow, until
      // the next CHART_SIINDEX.
      cell_kind_ = value;
      return;
  }
}

void _XLS_ChartReader::ReadCell(ByteCursor& in, const BiffRecord& record, int* err) {
  // Row = point, column = series.
  const int point = in.U16(), series = in.U16(), format = in.U16();
  ChartCell cell;
  cell.format = static_cast<int16_t>(format);
  if (record.id == BIFF_NUMBER) {
    cell.number = in.F64();
    cell.kind = CELL_NUMBER;
  } else {
    const int count = in.U16();
    // An empty label adds no cell, so its point stays without one.
    if (count == 0) return;
    BiffCursor body = record.Cursor();
    // Passes over the row, column, format and text length, four 16-bit fields, to the start of the
    // characters.
    body.In().Skip(8);
    Ref<_X_STRING> text = ReadStringOf(app(), body, count, context_.biff, context_.codepage, err);
    if (*err || !text) return;
    // The text itself goes into the chart's cell cache, and the cell keeps what AddText returns
    // for it.
    cell.text = chart_->Cells().AddText(std::move(text), err);
    if (*err) return;
    cell.kind = CELL_TEXT;
  }
  // The kind comes from the last CHART_SIINDEX record. Cells are added as they come; FinishStep
  // later sets the counts from what the series declared.
  chart_->AddCell(cell_kind_, series, point, cell, err);
}

void _XLS_ChartReader::ReadSheetRecord(ByteCursor& in, const BiffRecord& record, int* err) {
  // A chart sheet's page set-up is the sheet's, read as a worksheet's is.
  if (sheet_records_) sheet_records_->ParseRecord(record, err);
}

// ---- the hook

namespace {

// A plain function in front of New, so that its address can be put in the hook table.
Owned<XlsChartReader> MakeChartReader(void* app, const XlsReadContext& context, _Xls_Sheet* sheet,
                                      bool embedded, int* err) {
  return _XLS_ChartReader::New(app, context, sheet, embedded, err);
}

}  // namespace

// Starts from the hooks already installed and replaces only make_reader, so the other hooks keep
// their present values.
void InstallXlsChartReader() {
  XlsChartHooks hooks = CurrentXlsChartHooks();
  hooks.make_reader = &MakeChartReader;
  SetXlsChartHooks(hooks);
}

}  // namespace zq
