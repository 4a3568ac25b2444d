// The stage machine of a chart drawing, its value tables, the chart area, and the pens, fills
// and texts that every chart type draws with.
#include "chart/draw/chart_drawer.h"

#include <algorithm>

#include "base/numbers/std_lib.h"
#include "drawing/presets/path_maker.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/device/line_style.h"
#include "graphics/geometry/path.h"
#include "sheet/draw/drawing_items.h"
#include "sheet/format/cell_text.h"
#include "sheet/model/facade.h"
#include "sheet/model/sheet.h"

namespace zq {
namespace {

constexpr int kChartInsetTwips = 60;
constexpr int kShadowTwips = 40;
constexpr int kFullScale = 10000;  // labels are laid out at 100 %; the device zooms

/// Without fonts a chart is drawn without its texts: the failure is not the chart's.
bool FontMissing(int* err) {
  // Other errors stay in `err` and return false, so callers still see them. A true result means
  // the error has been cleared and the text is to be passed over.
  if (*err != ERR_FONT_ENGINE && *err != ERR_FONT_FILE) return false;
  *err = ERR_OK;
  return true;
}

}  // namespace

int ChartDrawContext::Twips(int twips) const { return viewer ? viewer->DocPixeltoViewerPixel(twips) : twips; }

ChartRect ChartDrawContext::PlotPosition() const {
  const _XLS_POS* pos = primary ? primary->pos.get() : nullptr;
  // A position stored with the primary group takes precedence over the computed layout.
  return pos ? FrameBox(pos->x1, pos->y1, pos->x2, pos->y2) : LayoutBox();
}

void _CHART_DRAW_Hcy::Construct(int* err) {
  // Each object is created only if the one before it succeeded, so `err` keeps the first failure
  // and the setup below runs with all of them present.
  cx_.path = _PATH::New(app(), 40, err);
  if (!*err) cx_.formatter = _XLS_FMT_STR::New(app(), err);
  if (!*err) cx_.xf = _X_XF_STYLE::New(app(), err);
  if (!*err) cx_.keys = _LEGEND_KEY_CTRL::New(app(), err);
  if (!*err) cx_.scratch = _X_STRING::New(app(), err);
  if (*err) return;
  cx_.category_strings.SetApp(app());
  cx_.legend_strings.SetApp(app());
  cx_.text_format.shrink_to_fit = true;
}

// ---- The stages

_DRAW_Hcy* _CHART_DRAW_Hcy::DoDraw(_DC* dc, int* step, int* err) {
  // The returned node is the one to be called next: this node, a child for a drawing object, or
  // the parent once the drawing has ended.
  _DRAW_Hcy* next = DrawStage(dc, step, err);
  if (*err == ERR_OK || *err == ERR_CONTINUE) return next;
  // A damaged chart costs its own frame, never the page; a shortage of memory goes up so that
  // the page does not pass for whole. Either way the node ends at its next call, which frees all
  // it holds.
  if (!ShortOfMemory(*err)) *err = ERR_OK;
  stage_ = kDone;
  // Returning this node when there is no other gives it the further call in which the `kDone`
  // stage releases the clip and the node.
  return next ? next : this;
}

_DRAW_Hcy* _CHART_DRAW_Hcy::DrawStage(_DC* dc, int* step, int* err) {
  *err = ERR_OK;
  // What this drawing keeps in the chart is written only while the chart is held.
  Lock hold(cx_.chart->DrawLock());
  // A `return this` hands control back to the caller between pieces of work, and `stage_` tells
  // the next call where to resume. A `break` goes straight on to the next stage within the same
  // call, under the same lock.
  for (;;) {
    switch (stage_) {
      case kTables:
        Begin(dc, step, err);
        // When `Begin` finds nothing to draw it sets `kDone` without an error, and the loop goes
        // round to the clean-up in this same call.
        if (stage_ != kDone || *err) return this;  // a failure ends the node at its next call
        break;
      case kAxisFrame:
        DrawAxisFrame(dc, step, err);
        stage_ = *err ? kDone : kAxes;
        return this;
      case kAxes:
        DrawAxis(dc, step, err);
        // The stage stays `kAxes`, so the next call carries on with the axes; `DoDraw` lets this
        // code through without ending the node.
        if (*err == ERR_CONTINUE) return this;
        if (*err) {
          stage_ = kDone;
          return this;
        }
        stage_ = kTitle;
        break;
      case kTitle:
        DrawTitleBox(dc, step, err);
        if (!*err) DrawLegendArea(dc, step, err);
        stage_ = *err ? kDone : kDataTable;
        return this;
      case kDataTable:
        DrawDataTable(dc, step, err);
        if (*err) {
          stage_ = kDone;
          return this;
        }
        stage_ = kObjects;
        break;
      case kObjects:
        // One object is handled per call. Its node has this one as parent, so the drawing can come
        // back here for the next object. An item without a node returns this node, and the next
        // call takes the following item.
        if (next_object_ < cx_.chart->draw_items.Size()) {
          _DRAW_Hcy* node = DrawXlsDrawItem(dc, err);
          if (*err) stage_ = kDone;
          return node ? node : this;
        }
        stage_ = kDone;
        break;
      default: {
        // -1 means that no clip was taken; 0 counts as a valid id. `DrawChartArea` takes the clip,
        // and an end before that point has nothing to release.
        if (clip_id_ >= 0) dc->ReleaseClip(clip_id_);
        clip_id_ = -1;
        // `Release` may end this object, so the parent is read and the lock given up before it.
        // Nothing of the node may be used afterwards, which is why the parent is held in a local.
        _DRAW_Hcy* parent = Parent();
        hold.Unlock();
        Release();
        return parent;
      }
    }
  }
}

void _CHART_DRAW_Hcy::Begin(_DC* dc, int* step, int* err) {
  cx_.fonts = FontLib(cx_.viewer, dc);
  if (!cx_.text) cx_.text = _XLS_CELL_TEXT::New(app(), cx_.viewer, err);
  if (*err) {
    stage_ = kDone;
    return;
  }
  // The text object needs a font library before any measuring: the one found for the viewer and
  // device, or else its own local one.
  if (cx_.fonts) {
    cx_.text->Fonts()->SetUserFontLib(cx_.fonts, err);
  } else {
    cx_.text->Fonts()->UseLocalFontLib(err);
  }
  cx_.primary = cx_.chart->primary_group.get();
  const ChartRect& f = cx_.frame;
  // A chart without a primary group or wholly outside the clip ends here, before the cost of
  // building its value tables. `err` is still clear in those cases, so this is a normal end.
  if (*err || !cx_.primary || !dc->TestClip(f.x, f.y, f.width, f.height)) {
    stage_ = kDone;
    return;
  }
  // Set before the work, because `DrawChartArea` may itself choose `kDone` for a frame that is too
  // small; setting it afterwards would undo that.
  stage_ = kAxisFrame;
  GetSeriesValue(err);
  if (!*err) CalcPosition(err);
  if (!*err) dc->SetClientXYHint();
  if (!*err) DrawChartArea(dc, step, err);
  if (*err) stage_ = kDone;
}

void _CHART_DRAW_Hcy::GetSeriesValue(int* err) {
  *err = ERR_OK;
  _XLS_CHART* chart = cx_.chart;
  if (chart->series_values) {
    cx_.values = Ref<_SERIES_VALUES>(SeriesValuesOf(*chart));
  } else {
    cx_.values = _SERIES_VALUES::New(app(), cx_.viewer, cx_.sheet, chart, err);
    if (*err) return;
    // Only a complete table is kept in the chart for later drawings. An incomplete one serves this
    // drawing alone, so that the next one builds it again and can pick up the values still
    // lacking. The titles below follow the same rule.
    if (cx_.values->complete) chart->series_values = cx_.values;
  }
  if (chart->series_titles) {
    cx_.titles = Ref<_SERIES_STRINGS>(SeriesTitlesOf(*chart));
  } else {
    cx_.titles = _SERIES_STRINGS::New(app(), cx_.viewer, cx_.sheet, chart, false, err);
    if (*err) return;
    if (cx_.titles->complete) chart->series_titles = cx_.titles;
  }
  // Legend entries count drawn series; keys colour them by the chart's series.
  cx_.keys->series_map.Clear();
  // If the table holds the chart's series 0 and 2, the map becomes 0, 2, and the second legend key
  // takes the colours of series 2.
  for (int s = 0; s < cx_.values->SeriesCount() && !*err; ++s)
    cx_.keys->series_map.Add(cx_.values->SeriesIndex(s), err);
}

void _CHART_DRAW_Hcy::DrawChartArea(_DC* dc, int* step, int* err) {
  // A reference, not a copy: the shift at the end moves the origin for all later drawing of this
  // chart.
  ChartRect& f = cx_.frame;
  const _XLS_FRAME* frame = cx_.chart->frame.get();
  // The chart area's own area format marks rounded corners with the bit that series use for
  // inverting negative values.
  const bool rounded =
      frame && frame->area_format && (frame->area_format->flags & _XLS_AREA_FMT::kInvertNegative);
  DrawFrame(frame, rounded, frame && frame->frame_type == _XLS_FRAME::kShadow, f.x, f.y, f.width, f.height,
            0xFFFFFF, cx_.outline_color, dc, err);
  if (*err) return;
  const int d = cx_.Twips(kChartInsetTwips);
  // The inset leaves no room for contents. The frame is already drawn, so the node ends without an
  // error and before a clip is taken.
  if (d >= f.width || d >= f.height) {
    stage_ = kDone;
    return;
  }
  // Taken before the inset, so that the clip covers the whole outer frame and not just the part
  // inside the margin.
  clip_id_ = dc->InsertClip(f.x, f.y, f.width, f.height, err);
  if (*err) return;
  // Only the origin moves; the width and height keep their outer size.
  f.x += d;
  f.y += d;
  ++*step;
}

_DRAW_Hcy* _CHART_DRAW_Hcy::DrawXlsDrawItem(_DC* dc, int* err) {
  *err = ERR_OK;
  // The index advances before anything can fail, so an item that is skipped or fails is not tried
  // again.
  _XLS_DRAW_ITEM* item = cx_.chart->draw_items[next_object_++].get();
  const ChartRect& f = cx_.frame;
  // The placement is worked out once and kept in the item, relative to the frame, so the frame's
  // origin is added at each use.
  if (!item->placed) item->SetPosition(cx_.viewer, f.width, f.height, err);
  if (*err || !item->shape || !dc->TestClip(f.x + item->x, f.y + item->y, item->width, item->height))
    return nullptr;
  Owned<_DRAW_Hcy> node = _XLS_DRAW_ITEM_Hcy::New(app(), cx_.viewer, cx_.sheet, item->shape.get(),
                                                  f.x + item->x, f.y + item->y, err);
  if (*err || !node) return nullptr;
  node->SetParent(this);
  // Ownership passes to the caller here; until then an early return frees the node.
  return node.release();
}

// ---- Pens and fills

void _CHART_DRAW_Hcy::SetLinePalette(_DC* dc, const _XLS_LINE_FMT* format, int color, int* err) {
  SetChartPen(dc, cx_.viewer, format, color, err);
}

void _CHART_DRAW_Hcy::SetLinePalette(_DC* dc, const _XLS_FRAME* frame, int color, int* err) {
  SetChartPen(dc, cx_.viewer, frame ? frame->line_format.get() : nullptr, color, err);
}

void _CHART_DRAW_Hcy::SetSeriesLinePalette(_DC* dc, int series, int point, int* err) {
  const _XLS_SERIES* s = cx_.chart->SeriesAt(series);
  SetLinePalette(dc, s ? s->LineFormat(point) : nullptr, 0, err);
}

void _CHART_DRAW_Hcy::SetGroupLinePalette(_DC* dc, const _XLS_DATA_FMT* group, int series, int point,
                                          bool vary, int* err) {
  const _XLS_SERIES* owner = cx_.chart->SeriesAt(series);
  const _XLS_DATA_FMT* own = owner ? owner->DataFormat(point) : nullptr;
  const _XLS_LINE_FMT* line = own ? own->line_format.get() : nullptr;
  // The series' or point's own line comes first, then the group's unless that is automatic. If
  // neither applies, `line` stays null and the automatic colour below decides.
  if (!line && group && group->line_format && !group->line_format->fAuto()) line = group->line_format.get();
  // With varying colours each point has its own number: point 3 takes `kAutoLineBase` + 3
  // whichever series it is in. A negative point, or a group that does not vary, takes the series'
  // colour.
  const int number = point >= 0 && vary ? point : cx_.chart->SeriesColorIndex(series, point);
  SetLinePalette(dc, line, dc->XlsIndexColor(kAutoLineBase + number), err);
}

void _CHART_DRAW_Hcy::SetAreaPalette(_DC* dc, const _XLS_AREA_FMT* format, int color, int* err) {
  SetChartFill(dc, cx_.viewer, format, color, err);
}

void _CHART_DRAW_Hcy::SetAreaPalette(_DC* dc, const _XLS_FRAME* frame, int color, int* err) {
  // The frame's separate fill counts only while its area format is not automatic; otherwise the
  // plain format and the given colour decide.
  if (frame && frame->area_format && !frame->area_format->IsAuto() && frame->fill)
    return frame->SetAreaPalette(dc, cx_.viewer, color, err);
  SetChartFill(dc, cx_.viewer, frame ? frame->area_format.get() : nullptr, color, err);
}

void _CHART_DRAW_Hcy::SetSeriesAreaPalette(_DC* dc, int series, int point, int* err) {
  const _XLS_SERIES* s = cx_.chart->SeriesAt(series);
  const int color = dc->XlsIndexColor(kAutoFillBase + cx_.chart->SeriesColorIndex(series, point));
  SetAreaPalette(dc, s ? s->AreaFormat(point) : nullptr, color, err);
}

void _CHART_DRAW_Hcy::SetAreaGrayPalette(_DC* dc, const _XLS_AREA_FMT* format, int color, int level,
                                         int* err) {
  *err = ERR_OK;
  if (format && !format->IsAuto()) return format->SetGrayPalette(dc, level, cx_.viewer, err);
  // -1 is passed on as it is, since shading it would turn it into an ordinary colour.
  SetSolidColor(dc, color == -1 ? -1 : static_cast<int>(_StdLib::GrayColor(color, level)));
}

bool _CHART_DRAW_Hcy::NullLine(const _XLS_LINE_FMT* format, bool when_missing) const {
  // Without a format the caller decides, through `when_missing`, whether the line counts as
  // absent.
  return format ? format->IsNull(cx_.viewer) : when_missing;
}

void _CHART_DRAW_Hcy::DrawFrame(const _XLS_FRAME* frame, bool rounded, bool shadow, int x, int y, int w,
                                int h, int fill_color, int line_color, _DC* dc, int* err) {
  *err = ERR_OK;
  _PATH* path = cx_.path.get();
  // The path is shared by the frame and line functions of this class, so whatever the last of them
  // left has to be cleared first.
  path->RemoveAllItem();
  if (rounded) {
    // The corners scale with the box: 400 by 200 gives corner sizes of 20 and 10.
    _PATH_Maker::RoundRectangleTo(path, x, y, w, h, w / 20, h / 20, err);
  } else {
    path->MoveTo(x, y, err);
    path->LineTo(x + w, y, err);
    path->LineTo(x + w, y + h, err);
    path->LineTo(x, y + h, err);
    path->Close(err);
  }
  if (*err) return;
  // Drawn first, moved right and down by the same distance, so that the fill and outline that
  // follow lie on top of it.
  if (shadow) {
    const int s = cx_.Twips(kShadowTwips);
    dc->SetSolidPalette(0, 0);
    dc->DrawFill(path, s, s, err, 1);
    if (*err) return;
  }
  const bool own_fill = frame && frame->area_format && !frame->area_format->IsAuto();
  // A format of the frame's own is drawn even if the caller passes -1. With -1 and an automatic or
  // missing format the area is left unfilled, so what lies beneath stays visible. The outline
  // below works the same way.
  if (own_fill || fill_color != -1) {
    SetAreaPalette(dc, frame, fill_color, err);
    if (!*err) dc->DrawFill(path, 0, 0, err, 1);
    if (*err) return;
  }
  const bool own_line = frame && frame->line_format && !frame->line_format->fAuto();
  if (own_line || line_color != -1) {
    SetLinePalette(dc, frame, line_color, err);
    if (!*err) dc->DrawLine(path, 0, 0, err, 1);
  }
}

void _CHART_DRAW_Hcy::DrawPlotFrame(_DC* dc, const ChartRect& plot, int* step, int* err) {
  *err = ERR_OK;
  const int x = cx_.frame.x + plot.x, y = cx_.frame.y + plot.y;
  if (!dc->TestClip(x, y, plot.width, plot.height)) return;
  // Both colours are -1, so the plot area shows just what its frame sets explicitly.
  if (cx_.primary && cx_.primary->frame)
    DrawFrame(cx_.primary->frame.get(), false, false, x, y, plot.width, plot.height, -1, -1, dc, err);
  ++*step;
}

void _CHART_DRAW_Hcy::DrawHorzLine(_DC* dc, int x, int y, int length, int* err) {
  *err = ERR_OK;
  _PATH* path = cx_.path.get();
  // Uses whatever pen is set on the device, so the caller sets the line palette first. The shared
  // path loses its former contents.
  path->RemoveAllItem();
  path->MoveTo(x, y, err);
  path->LineTo(x + length, y, err);
  if (!*err) dc->DrawLine(path, 0, 0, err, 1);
}

void _CHART_DRAW_Hcy::DrawVertLine(_DC* dc, int x, int y, int length, int* err) {
  *err = ERR_OK;
  _PATH* path = cx_.path.get();
  path->RemoveAllItem();
  path->MoveTo(x, y, err);
  path->LineTo(x, y + length, err);
  if (!*err) dc->DrawLine(path, 0, 0, err, 1);
}

// ---- Texts

void _CHART_DRAW_Hcy::SetTextStyle(const _XLS_TEXT* text, int* err) {
  *err = ERR_OK;
  ChartTextFormat& f = cx_.text_format;
  // Resets every setting, so that the alignment, wrapping or number format of the previous text
  // does not carry over. Callers that want other settings apply them after this call.
  f = ChartTextFormat();
  f.font_index = text ? text->font_index : -1;
}

void _CHART_DRAW_Hcy::DatTextStyle(const _XLS_DAT* dat, int* err) {
  *err = ERR_OK;
  ChartTextFormat& f = cx_.text_format;
  f = ChartTextFormat();
  f.font_index = dat ? dat->FontIndex() : -1;
}

void _CHART_DRAW_Hcy::SetLabel(const _XLS_LABEL* label) {
  // Cleared first, so that a missing label, or one without the category flag, turns labels off
  // instead of leaving the last one in force. In that case the text format is left as it was.
  cx_.label = nullptr;
  cx_.show_labels = false;
  if (!label || !(label->flags & _XLS_LABEL::kCategory)) return;
  cx_.label = label;
  cx_.show_labels = true;
  ChartTextFormat& f = cx_.text_format;
  f.wrap = true;
  f.shrink_to_fit = false;
  f.font_index = -1;
  f.h_align = XF_H_CENTER;
  f.v_align = XF_V_CENTER;
}

void _CHART_DRAW_Hcy::MeasureText(std::span<const uint16_t> units, int* width, int* height, int* err) {
  *width = *height = 0;
  const ChartTextFormat& f = cx_.text_format;
  _X_XF_STYLE* xf = cx_.xf.get();
  // The style object is shared: `DrawTextBox` draws with the values written here and with the text
  // set below, so measuring has to come directly before drawing.
  xf->h_align = static_cast<uint8_t>(f.h_align);
  xf->v_align = static_cast<uint8_t>(f.v_align);
  xf->wrap = f.wrap;
  xf->shrink = f.shrink_to_fit;
  xf->font_index = f.font_index;
  cx_.text->SetText(units, CellValue::kText, {}, {}, err);
  if (!*err) *width = cx_.text->CharWidths(xf, err);
  if (!*err) *height = cx_.text->CalcCharHeight(xf, err);
  // A zero size tells callers that there is nothing to draw, while `err` is clear again.
  if (FontMissing(err)) *width = *height = 0;
}

void _CHART_DRAW_Hcy::DrawTextBox(_DC* dc, int x, int y, int w, int h, std::span<const uint16_t> units,
                                  int* err) {
  *err = ERR_OK;
  if (units.empty()) return;
  int tw = 0, th = 0;
  MeasureText(units, &tw, &th, err);
  // Zero width is also the answer when the fonts are missing, so such a text is passed over
  // quietly.
  if (*err || tw == 0) return;
  const ChartTextFormat& f = cx_.text_format;
  // A point, not a box: the alignment says on which side of it the text goes.
  if (w <= 0) {
    // A text 40 wide at x = 100 starts at 60 when right-aligned, at 100 when left-aligned and at
    // 80 when centred.
    x -= f.h_align == XF_H_RIGHT ? tw : f.h_align == XF_H_LEFT ? 0 : tw / 2;
    w = tw;
    // The box is now exactly the measured width, so there is nothing to shrink for.
    cx_.xf->shrink = 0;
  }
  if (h <= 0) {
    y -= f.v_align == XF_V_BOTTOM ? th : f.v_align == XF_V_TOP ? 0 : th / 2;
    h = th;
  }
  if (!dc->TestClip(x, y, w, h)) return;
  cx_.text->SetColorOverride(-1);
  cx_.text->SetAutoColor(0);
  cx_.text->DrawText(dc, cx_.xf.get(), x, y, w, h, kFullScale, err);
  FontMissing(err);
}

void _CHART_DRAW_Hcy::DrawText(_DC* dc, int x, int y, int width, const _X_STRING* text, int* err) {
  *err = ERR_OK;
  // Height 0 makes y a reference point: the vertical alignment decides whether the text hangs
  // below it, stands on it or is centred on it.
  if (text) DrawTextBox(dc, x, y, width, 0, text->Text(), err);
}

void _CHART_DRAW_Hcy::DrawFormatted(_DC* dc, int x, int y, int width, int height, int* err) {
  DrawTextBox(dc, x, y, width, height, cx_.formatter->Units(), err);
}

void _CHART_DRAW_Hcy::FormatValue(double value, bool percent, int* err) {
  *err = ERR_OK;
  _XLS_FMT_STR* f = cx_.formatter.get();
  // The formatter is shared with `MakeCellString`, so the previous result is closed first. The new
  // one stays in it until the next use, for `DrawFormatted` to draw.
  f->Close();
  f->Set1904(_X_Func::_1904DateSystem(cx_.viewer));
  // The number format comes from the current text format, so the text style has to be set before
  // values are formatted.
  const _XLS_NUM_FORMAT* format = _X_Func::FindNumFormat(cx_.viewer, cx_.text_format.number_format);
  if (percent) {
    f->MakePercentValue(format, value, err);
  } else {
    f->MakeValue(format, value, err);
  }
}

int _CHART_DRAW_Hcy::MakeCellString(_DC* dc, int series, int point, int width, int* err) {
  *err = ERR_OK;
  _Xls_Sheet* owner = nullptr;
  int row = -1;
  const XlsCell* cell = cx_.values->GetCell(cx_.viewer, cx_.sheet, series, point, &owner, &row);
  if (cell) {
    // As the sheet shows the cell.
    _XLS_FMT_STR* f = cx_.formatter.get();
    f->Close();
    f->Set1904(_X_Func::_1904DateSystem(cx_.viewer));
    const _X_WORKBOOK* book = _X_Func::Book(cx_.viewer);
    // A cell with a negative style index has none of its own, so the sheet is asked by the cell's
    // column.
    const int xf_id = cell->Xf() >= 0 ? cell->Xf() : owner->IdxFe(cell->col);
    f->MakeString(book ? book->XFNumFormat(_X_Func::FindXFStyle(cx_.viewer, xf_id)) : nullptr,
                  owner->Value(row, *cell), err);
  } else {
    // No cell stands behind the point, so the number from the value table is formatted in the
    // current text format.
    FormatValue(cx_.values->GetRealValue(series, point), false, err);
  }
  if (*err) return 0;
  int w = 0, h = 0;
  MeasureText(cx_.formatter->Units(), &w, &h, err);
  ChartTextFormat& f = cx_.text_format;
  // A text 70 wide in a slot of 50 starts at the left edge and keeps its size; one that fits is
  // centred. This changes the shared text format for the drawing that follows, and the text itself
  // stays in the formatter.
  const bool wide = w > width;
  f.h_align = wide ? XF_H_LEFT : XF_H_CENTER;
  f.shrink_to_fit = !wide;
  return w;
}

Ref<_XLS_AXIS> _CHART_DRAW_Hcy::Create_Value_Axis(int* err) {
  Ref<_XLS_AXIS> axis = _XLS_AXIS::New(app(), _XLS_AXIS::kValue, err);
  if (*err) return nullptr;
  Ref<_XLS_VALUERANGE> range = _XLS_VALUERANGE::New(app(), err);
  if (*err) return nullptr;
  axis->SetValueRange(range.get());
  return axis;
}

_XLS_AXIS* _CHART_DRAW_Hcy::ValueAxisOf(_XLS_AXIS_GROUP* group, int* err) {
  *err = ERR_OK;
  // Missing parts are attached to the group, so later calls find the same axis and range. An
  // existing axis can still lack its range, hence the second test below.
  if (!group->value_axis) {
    Ref<_XLS_AXIS> axis = Create_Value_Axis(err);
    if (*err) return nullptr;
    group->SetAxis(_XLS_AXIS_GROUP::kValueAxis, axis.get());
  }
  _XLS_AXIS* axis = group->value_axis.get();
  if (!axis->value_range) {
    Ref<_XLS_VALUERANGE> range = _XLS_VALUERANGE::New(app(), err);
    if (*err) return nullptr;
    axis->SetValueRange(range.get());
  }
  return axis;
}

// ---- Value scales

void _CHART_DRAW_Hcy::ValueRange_Calc(_XLS_VALUERANGE* range, _XLS_AXIS_GROUP* group) {
  // Values must have been loaded by `GetSeriesValue`; until then the range stays uncalculated and
  // a later call can still fill it.
  if (!range || range->calculated || !cx_.values) return;
  const _SERIES_VALUES& values = *cx_.values;
  double lo = 0, hi = 0;
  const int type = values.Type();
  bool by_group =
      (type == CHART_VALUE_PLAIN || type == CHART_VALUE_BUBBLE) && group && group->FormatCount() > 0;
  if (by_group) {
    // Only the chart groups of this axis group enter its range.
    bool first = true;
    for (int i = 0; i < group->FormatCount() && by_group; ++i) {
      double a = 0, b = 0;
      // One group without a range of its own ends the loop, and the range of the whole table is
      // used instead of a partial one.
      by_group = values.GroupRange(group->Zorder(i), &a, &b);
      // The first group replaces the initial zeros instead of being compared with them: groups 5
      // to 20 and 10 to 40 give 5 to 40, not 0 to 40.
      lo = first ? a : std::min(lo, a);
      hi = first ? b : std::max(hi, b);
      first = false;
    }
  }
  if (!by_group) values.GetMicMac(&lo, &hi);
  BeginValueRange(range, lo, hi, values.Type());
  // The units have to be known before the bounds are rounded to them. This free function calls the
  // free unit functions, not the members of the same names below.
  FixedUnits(range, cx_.scale.max_major);
  if (range->Has(_XLS_VALUERANGE::kAutoMax)) CalcMaxValue(range);
  if (range->Has(_XLS_VALUERANGE::kAutoMin)) CalcMinValue(range);
  HoldPercentBounds(range, values.Type());
  // Comes last because the crossing may be the final maximum. An incomplete table leaves automatic
  // bounds open, to be worked out again.
  FinishValueRange(range, values.complete);
}

void _CHART_DRAW_Hcy::CalcMajorUnit(_XLS_VALUERANGE* range) { zq::CalcMajorUnit(range, cx_.scale.max_major); }
// The `zq::` prefix is needed: inside the class the bare name finds the member itself, which would
// call itself without end.
void _CHART_DRAW_Hcy::CalcMinorUnit(_XLS_VALUERANGE* range) { zq::CalcMinorUnit(range); }
void _CHART_DRAW_Hcy::CalcCrossValue(_XLS_VALUERANGE* range) { zq::CalcCrossValue(range); }
double _CHART_DRAW_Hcy::CheckScaleValue(double unit) const { return zq::CheckScaleValue(unit); }
void _CHART_DRAW_Hcy::CalcMaxValue(_XLS_VALUERANGE* range) { RoundMaxValue(range); }
void _CHART_DRAW_Hcy::CalcMinValue(_XLS_VALUERANGE* range) { RoundMinValue(range); }

}  // namespace zq
