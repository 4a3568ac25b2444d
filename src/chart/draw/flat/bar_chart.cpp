/*
 * Lays out the series of one bar group within a category slot, then paints a rectangle per visible
 * value, its error bars and the lines between stacked pieces. `DrawAxisChart` drives the work:
 * `SeriesInfoInitial` fills `layout_` and `width_`, then `DrawBars` turns values into offsets and
 * sends them straight to `DrawPiece` or, for very thin bars, through `runs_`. Positions stay
 * offsets along the category and value axes until a path is built, where `Horizontal()` decides
 * which becomes x. The painters share the one path in `cx_.path`, so a shape has to be drawn
 * before the next is begun.
 */
#include "chart/draw/flat/bar_chart.h"

#include <algorithm>

#include "drawing/viewer/ms_viewer.h"
#include "graphics/geometry/path.h"

namespace zq {
namespace {

// Full length of the cross stroke at the end of an error bar: 80 twips are 4 points.
constexpr int kErrorCapTwips = 80;
constexpr int kMaxErrorBars = 3;

// Varying needs a lone series in the group; with two or more, colour has to tell the series apart,
// so the flag is ignored.
bool VariesByPoint(const _XLS_AXIS_GROUP* group, int format, const _SERIES_VALUES& values) {
  return group->IsVaried(format) && values.SeriesMode_Count(group->Zorder(format)) == 1;
}

}  // namespace

_2D_BAR_DRAW::_2D_BAR_DRAW(_2D_CHART_DRAW& chart)
    : d_(chart), cx_(chart.cx_), layout_(chart.app()), runs_(chart.app()) {}

// Looks at the first format of the primary group only, and applies the same test as the painting,
// so that legend entries and bar colours agree.
void _2D_BAR_DRAW::MakeLegendString(_2D_CHART_DRAW& chart, int* err) {
  ChartDrawContext& cx = chart.cx_;
  if (VariesByPoint(cx.primary, 0, *cx.values))
    return cx.categories->MakeCategoryStrings(cx.viewer, &cx.legend_strings, err);
  cx.titles->MakeSeriesStrings(&cx.legend_strings, err);
}

// `group_`, `format_` and `bar_` have to be set before `SeriesInfoInitial`, which reads the gap
// and overlap from `bar_`, and `vary_` before `DrawBars`, which reads it to choose colours and to
// decide on merging. A group of another chart type is left without painting or counting a step;
// the type test is also what makes the cast to `_XLS_BAR` valid.
void _2D_BAR_DRAW::DrawAxisChart(_XLS_AXIS_GROUP* group, int format, _DC* dc, int* step, int* err) {
  *err = ERR_OK;
  const _XLS_CHART_TYPE* type = group->ChartType(format);
  if (!type || type->Type() != CHART_TYPE_BAR) return;
  group_ = group;
  format_ = format;
  bar_ = static_cast<const _XLS_BAR*>(type);
  SeriesInfoInitial(group->Zorder(format), err);
  if (*err) return;
  if (layout_.Empty()) {
    ++*step;  // a format with nothing to draw still takes its step
    return;
  }
  vary_ = VariesByPoint(group, format, *cx_.values);
  // Only stacking sends pieces onto each other: a shadow leaves them side by side. Beside a second
  // axis group the table holds plain values, and each piece runs on from the top of the one before.
  const bool piled = !vary_ && (bar_->stacked || bar_->percent);
  const bool stacked = piled && cx_.values->Type() != CHART_VALUE_PLAIN;
  DrawBars(stacked, piled && !stacked, dc, err);
  if (!*err && piled) SeriesLines(dc, err);
  if (!*err) ++*step;
}

// Offsets are fractions of the category axis, relative to a category's position. With two series,
// gap 150 and overlap 0, `q` is 100 + 150 + 100 = 350, so a bar takes 100/350 of the slot and the
// offsets are -100/350 and 0 of it. Returning early leaves `layout_` empty without an error, which
// the caller takes as nothing to draw.
void _2D_BAR_DRAW::SeriesInfoInitial(int z_order, int* err) {
  layout_.Clear();
  _CATEGORY_TEXT_VALUES* categories = d_.Categories();
  const _SERIES_VALUES& values = *cx_.values;
  const int n = values.SeriesMode_Count(z_order);
  if (!categories || n == 0) return;
  // Distance between two neighbouring categories: the slot that the bars and the gap share.
  const double k = categories->GetMajorPos(1, cx_.between) - categories->GetMajorPos(0, cx_.between);
  const double gap = bar_->gap, overlap = bar_->overlap;
  // The slot measured in hundredths of a bar. The overlap is added to the step, so a negative one
  // pushes bars together: at -100 the step is 0 and the series lie exactly on top of each other,
  // as stacking wants.
  const double q = 100 + gap + (n - 1) * (100 + overlap);
  width_ = q != 0 ? k * 100 / q : 0;
  const double step = q != 0 ? k * (100 + overlap) / q : 0;
  Ref<_LEGEND_KEY_RECT> key = _LEGEND_KEY_RECT::New(d_.app(), err);
  if (*err) return;
  // Half the width of the whole cluster to the left, which centres it on the category position.
  double offset = -(width_ + step * (n - 1)) / 2;
  // On a reversed category axis the series are taken from last to first. The order in `layout_` is
  // also the painting order, and the order in which chained pieces build on each other.
  const bool backwards = d_.categories_reversed_;
  for (int i = 0; i < values.SeriesCount() && !*err; ++i) {
    const int s = backwards ? values.SeriesCount() - 1 - i : i;
    if (values.SeriesMode(s) != z_order) continue;
    layout_.Add({offset, s}, err);
    key->Allow(s, err);
    offset += step;
  }
  if (*err) return;
  // Worked out here again because `vary_` is set only after this method returns. A count of 1 also
  // guarantees that `layout_[0]` exists below.
  const bool varied = group_->IsVaried(format_) && n == 1;
  Ref<_XLS_COLOR_FORMAT> colors;
  if (varied) {
    colors = _XLS_COLOR_AREA_VARY::New(d_.app(), cx_.chart, values.SeriesIndex(layout_[0].series), err);
  } else {
    colors = _XLS_COLOR_FORMAT::New(d_.app(), cx_.chart, err);
  }
  if (*err) return;
  key->SetColorFormat(colors.get());
  cx_.keys->Add(key.get(), err);
}

// Walks the categories outside and the series inside, so that the pieces of one category follow
// each other, which chaining depends on. `runs_` doubles as the switch: it stays empty when pieces
// are painted singly, and otherwise holds an entry for each one in `layout_`.
void _2D_BAR_DRAW::DrawBars(bool stacked, bool chained, _DC* dc, int* err) {
  _CATEGORY_TEXT_VALUES* categories = d_.Categories();
  const _SERIES_VALUES& values = *cx_.values;
  const int base = d_.ValuePos(d_.BarBase());
  bar_width_ = ToCoord(d_.CategoryLength() * width_);
  // A million categories in a few thousand pixels: paint each pixel column once per series.
  // Colours that vary by point and error bars need every piece of their own.
  bool merge = !vary_ && dc->ToDevicePixel(bar_width_) < 1;
  // `AddToRun` draws no error bars, so one series that has them turns merging off for the whole
  // group.
  for (const _SERIES_INFO_ITEM& item : layout_)
    if (values.GetErrorSeriesIdx(values.SeriesIndex(item.series), 0) >= 0) merge = false;
  runs_.Clear();
  for (int k = 0; merge && k < layout_.Size() && !*err; ++k) runs_.Add({}, err);
  for (int i = 0; i < d_.CategoryCount() && !*err; ++i) {
    const int point = d_.PointAt(i);
    const double pos = categories->GetPos(i, cx_.between);
    int run_end = base;  // where a chained piece starts
    for (int k = 0; k < layout_.Size() && !*err; ++k) {
      const _SERIES_INFO_ITEM& item = layout_[k];
      const double v = values.GetValue(item.series, point);
      // A value that cannot be placed is skipped without touching `run_end`; the next chained
      // piece then builds on the last one that was placed.
      if (!std::isfinite(v)) continue;
      const int top = d_.ValuePos(v);
      // A stacked piece runs from the sum of the series below it (of its sign) to its own sum; a
      // chained one from the top before it while both lie on one side of the base.
      int from = base;
      if (stacked) {
        from = d_.ValuePos(values.GetStackStart(item.series, point));
      } else if (chained) {
        // With the base at 200 and tops at 150, 120 and 230, the pieces run 200 to 150, 150 to
        // 120, and 200 to 230: the third lies on the other side of the base and starts afresh
        // there. A top exactly on the base counts as neither side.
        if ((run_end < base) == (top < base) && run_end != base && top != base) from = run_end;
        run_end = top;
      }
      if (runs_.Empty()) {
        DrawPiece(dc, item.series, point, pos + item.offset, from, top, err);
      } else {
        AddToRun(dc, runs_[k], item.series, point, pos + item.offset, from, top, err);
      }
    }
  }
  // The last run of a series has no successor to end it, so it is still open here and would be
  // lost without this pass.
  for (int k = 0; k < runs_.Size() && !*err; ++k) PaintRun(dc, runs_[k], layout_[k].series, err);
}

// Leaves the closed outline in `cx_.path`, replacing what was there. The two value offsets may
// come in either order.
void _2D_BAR_DRAW::Rect(int along0, int along1, int value0, int value1) {
  const ChartRect& f = cx_.frame;
  const ChartRect& in = d_.Inner();
  int err = ERR_OK;
  _PATH* path = cx_.path.get();
  path->RemoveAllItem();
  const auto point = [&](int along, int value, bool first) {
    const int x = f.x + in.x + (d_.Horizontal() ? value : along);
    const int y = f.y + in.y + (d_.Horizontal() ? along : value);
    if (first) {
      path->MoveTo(x, y, &err);
    } else {
      path->LineTo(x, y, &err);
    }
  };
  point(along0, value0, true);
  point(along1, value0, false);
  point(along1, value1, false);
  point(along0, value1, false);
  path->Close(&err);
}

// Offsets count from the edge of the inner plot, so the visible value range is 0 to `length`. With
// a length of 100, a piece from 50 to 150 is in sight, but one from 100 to 130 is not, though it
// touches the edge.
bool _2D_BAR_DRAW::InSight(int left, int right, int base, int top) const {
  if (right < 0 || left > d_.CategoryLength()) return false;
  const int length = d_.ValueLength();
  // A piece that starts on the plot's edge and runs away from it would leave only its outline
  // along that edge.
  if ((base == 0 && top < 0) || (base == length && top > base)) return false;
  return std::max(base, top) >= 0 && std::min(base, top) <= length;
}

void _2D_BAR_DRAW::DrawPiece(_DC* dc, int s, int point, double pos, int base, int top, int* err) {
  const int left = d_.CategoryPos(pos), right = left + bar_width_;
  if (!InSight(left, right, base, top)) return;
  PaintRect(dc, s, point, left, right, base, top, err);
  if (!*err) DrawErrorBars(dc, s, point, left + bar_width_ / 2, top, err);
}

void _2D_BAR_DRAW::PaintRect(_DC* dc, int s, int point, int along0, int along1, int value0, int value1,
                             int* err) {
  // One path serves fill and outline. The fill goes first so that the outline stays visible on top
  // of it.
  Rect(along0, along1, value0, value1);
  const int series = cx_.values->SeriesIndex(s);
  AreaPalette(dc, series, point, err);
  if (!*err) dc->DrawFill(cx_.path.get(), 0, 0, err, 1);
  if (!*err) d_.SetSeriesLinePalette(dc, series, point, err);
  if (!*err) dc->DrawLine(cx_.path.get(), 0, 0, err, 1);
}

// A piece joins the open run only if its left edge falls into the same device column, it has the
// very same format object, and its span touches the run's. A run over 100 to 150 grows to 100 to
// 180 with a piece from 150 to 180; one from 160 to 180 ends it, since joining would paint the
// hole between.
void _2D_BAR_DRAW::AddToRun(_DC* dc, ColumnRun& run, int s, int point, double pos, int base, int top,
                            int* err) {
  const int left = d_.CategoryPos(pos), right = left + bar_width_;
  if (!InSight(left, right, base, top)) return;
  const int low = std::min(base, top), high = std::max(base, top);
  // The column is measured across the bars, so horizontal bars compare device rows instead.
  const int column = d_.Horizontal() ? dc->ToDeviceYPixel(cx_.frame.y + d_.Inner().y + left)
                                     : dc->ToDeviceXPixel(cx_.frame.x + d_.Inner().x + left);
  const _XLS_SERIES* owner = cx_.chart->SeriesAt(cx_.values->SeriesIndex(s));
  const _XLS_DATA_FMT* format = owner ? owner->DataFormat(point) : nullptr;
  if (run.open && run.column == column && run.format == format && low <= run.high && high >= run.low) {
    run.along0 = std::min(run.along0, left), run.along1 = std::max(run.along1, right);
    run.low = std::min(run.low, low), run.high = std::max(run.high, high);
    return;
  }
  PaintRun(dc, run, s, err);
  // The first piece lends its point to the whole run, and `PaintRect` looks up the format with it.
  run = {true, column, left, right, low, high, point, format};
}

void _2D_BAR_DRAW::PaintRun(_DC* dc, ColumnRun& run, int s, int* err) {
  if (!run.open || *err) return;
  // Closing the run before painting keeps it from being painted twice.
  run.open = false;
  PaintRect(dc, s, run.point, run.along0, run.along1, run.low, run.high, err);
}

void _2D_BAR_DRAW::AreaPalette(_DC* dc, int series, int point, int* err) {
  const _XLS_SERIES* s = cx_.chart->SeriesAt(series);
  // When colours vary, the third point (index 2) gets automatic colour `kAutoFillBase` + 2;
  // otherwise the index comes from the series. It counts only as the automatic colour handed along
  // with the format.
  const int n = vary_ ? point : cx_.chart->SeriesColorIndex(series, point);
  d_.SetAreaPalette(dc, s ? s->AreaFormat(point) : nullptr, dc->XlsIndexColor(kAutoFillBase + n), err);
}

void _2D_BAR_DRAW::DrawErrorBars(_DC* dc, int s, int point, int centre, int top, int* err) {
  const _SERIES_VALUES& values = *cx_.values;
  const int cap = cx_.Twips(kErrorCapTwips);
  const ChartRect& f = cx_.frame;
  const ChartRect& in = d_.Inner();
  int e = -1;
  for (int n = 0; n < kMaxErrorBars && !*err; ++n) {
    // The search resumes just after the last hit; starting from -1 makes the first one begin at 0.
    // A negative result means there are no more.
    e = values.GetErrorSeriesIdx(values.SeriesIndex(s), e + 1);
    if (e < 0) return;
    const double end = values.GetErrorValue(e, point);
    if (!std::isfinite(end)) continue;
    const int far = d_.ValuePos(end);
    // The bar starts at a value of its own if the table provides one, else at the top of the
    // piece.
    const int near = values.ErrorUseValue0(e) ? d_.ValuePos(values.ErrorValue0(e)) : top;
    const _XLS_SERIES* bar_series = cx_.chart->SeriesAt(values.ErrorSeriesIndex(e));
    d_.SetLinePalette(dc, bar_series ? bar_series->LineFormat(point) : nullptr, 0, err);
    if (*err) return;
    _PATH* path = cx_.path.get();
    path->RemoveAllItem();
    const auto at = [&](int along, int value, bool move) {
      const int x = f.x + in.x + (d_.Horizontal() ? value : along);
      const int y = f.y + in.y + (d_.Horizontal() ? along : value);
      if (move) {
        path->MoveTo(x, y, err);
      } else {
        path->LineTo(x, y, err);
      }
    };
    at(centre, near, true);
    at(centre, far, false);
    if (bar_series && bar_series->error_bar && bar_series->error_bar->tee_top) {
      at(centre - cap / 2, far, true);
      // Subtracting the halved cap keeps the full length when it is odd: a cap of 5 reaches from
      // -2 to +3.
      at(centre + cap - cap / 2, far, false);
    }
    if (!*err) dc->DrawLine(path, 0, 0, err, 1);
  }
}

// Uses the offsets and `bar_width_` left by `DrawBars`, so it has to run after it. One line format
// serves the whole group and is set once.
void _2D_BAR_DRAW::SeriesLines(_DC* dc, int* err) {
  const _XLS_LINE_FMT* line = group_->SeriesLine(format_);
  if (!line || line->IsNull(cx_.viewer)) return;
  d_.SetLinePalette(dc, line, 0, err);
  if (*err) return;
  _CATEGORY_TEXT_VALUES* categories = d_.Categories();
  const ChartRect& f = cx_.frame;
  const ChartRect& in = d_.Inner();
  _PATH* path = cx_.path.get();
  const int n = d_.CategoryCount();
  for (const _SERIES_INFO_ITEM& item : layout_) {
    path->RemoveAllItem();
    // Each segment joins the far edge of one piece's top to the near edge of the next one's.
    for (int j = 0; j < n && !*err; ++j) {
      const int along = d_.CategoryPos(categories->GetPos(j, cx_.between) + item.offset);
      const int value = d_.ValuePos(cx_.values->GetValue(item.series, d_.PointAt(j)));
      const int x = f.x + in.x + (d_.Horizontal() ? value : along);
      const int y = f.y + in.y + (d_.Horizontal() ? along : value);
      if (j == 0) {
        path->MoveTo(x, y, err);
      } else {
        path->LineTo(x, y, err);
      }
      // Moves to the far edge of this piece without drawing, so that the line leaves a gap across
      // the bar itself. The last category has no follower and needs no such move.
      if (j + 1 < n) {
        const int xe = d_.Horizontal() ? x : x + bar_width_, ye = d_.Horizontal() ? y + bar_width_ : y;
        path->MoveTo(xe, ye, err);
      }
    }
    // With a single category the path holds only its opening move, and there is nothing to join.
    if (!*err && path->Length() > 1) dc->DrawLine(path, 0, 0, err, 1);
    if (*err) return;
  }
}

}  // namespace zq
