// The drawing node of a sheet page: its construction and the steps it takes, call by call.
#include "sheet/draw/drawer_common.h"

#include "framework/viewer/viewer.h"
#include "sheet/model/facade.h"

namespace zq {

using sheet_draw::Clamp;
using sheet_draw::kZoom;

namespace {

constexpr int kRowsPerCall = 2;

}  // namespace

void _XLS_DRAW_Hcy::Construct(_VIEWER* viewer, const SheetDrawArea& area, int* err) {
  viewer_ = viewer;
  book_ = _X_Func::Book(viewer);
  area_ = area;
  if (!area_.sheet) book_ = nullptr;
  path_ = _PATH::New(app(), err);
  if (*err) return;
  format_ = _XLS_FMT_STR::New(app(), err);
  if (!*err) text_ = _XLS_CELL_TEXT::New(app(), viewer, err);
  if (!*err) plain_xf_ = _X_XF_STYLE::New(app(), err);
  if (!*err) heading_xf_ = _X_XF_STYLE::New(app(), err);
  if (*err) return;
  plain_xf_->font_index = 0;
  heading_xf_->font_index = 0;
  captured_.SetApp(app());
  text_units_.SetApp(app());
  part_runs_.SetApp(app());
  col_widths_.SetApp(app());
}

_DRAW_Hcy* _XLS_DRAW_Hcy::DoDraw(_DC* dc, int* counter, int* err) {
  *err = ERR_OK;
  switch (state_) {
    case State::kStart:
      if (!area_.sheet || !book_ || !dc) {
        state_ = State::kFailed;
        return Fail(err, ERR_FAILED, this);
      }
      // References without a sheet read the sheet being drawn.
      _X_Func::QueryStringBegin(viewer_, area_.sheet);
      in_bracket_ = true;
      if (_FontLib* lib = FontLib(viewer_, dc)) {
        text_->Fonts()->SetUserFontLib(lib, err);
      } else {
        text_->Fonts()->UseLocalFontLib(err);
      }
      FontsMissing(err);
      if (*err) break;
      if (!area_.cells) {
        state_ = State::kExtras;
        return this;
      }
      dc->DCFill(0xFFFFFF, err);
      if (area_.sheet->Kind() == _Xls_Sheet::kChartSheet) {
        // The chart's own fill may cover it; a transparent chart area shows it.
        DrawChartSheetBackground(dc, err);
        // A printed chart sheet carries its header and footer around the chart.
        if (area_.page_view && !*err) DrawHeaderFooter(dc, false, err);
        if (area_.page_view && !*err) DrawHeaderFooter(dc, true, err);
        if (*err) break;
        return DrawChartSheet(err);
      }
      if (!area_.page_view) {
        DrawBackground(dc, err);
      } else {
        // The header and footer go on the paper before the cells, which stand over them.
        DrawHeaderFooter(dc, false, err);
        if (!*err) DrawHeaderFooter(dc, true, err);
      }
      if (*err) break;
      MeasureColumns(err);
      if (*err) break;
      row_ = area_.first_row;
      y_ = area_.y;
      state_ = area_.first_row <= area_.last_row && area_.first_col <= area_.last_col ? State::kRows
                                                                                      : State::kExtras;
      return this;
    case State::kRows:
    case State::kBorders: {
      // Fills and texts of every row first, then the borders: a border stroked on a cell's
      // edge reaches into the neighbours, whose fills must not cover it.
      const bool borders = state_ == State::kBorders;
      int drawn = 0;
      while (row_ <= area_.last_row && drawn < kRowsPerCall && !*err) {
        if (area_.sheet->RowPixel(row_, kZoom) > 0) ++drawn;
        DrawRow(dc, row_, borders, counter, err);
        ++row_;
      }
      if (*err) break;
      if (row_ > area_.last_row && !borders) {
        state_ = State::kBorders;
        row_ = area_.first_row;
        y_ = area_.y;
      } else if (row_ > area_.last_row) {
        state_ = State::kObjects;
        object_ = 0;
        // Objects are clipped to the cells of the page.
        const int64_t w = area_.sheet->ColWidth(area_.first_col, area_.last_col, kZoom);
        const int64_t h = area_.sheet->RowHeight(area_.first_row, area_.last_row, kZoom);
        object_clip_ = dc->InsertClip(area_.x, area_.y, Clamp(w), Clamp(h), err);
        if (*err) break;
      }
      return this;
    }
    case State::kObjects:
      if (_DRAW_Hcy* step = NextObject(dc, err)) return step;
      if (*err) break;
      dc->ReleaseClip(object_clip_);
      object_clip_ = -1;
      state_ = State::kExtras;
      return this;
    case State::kExtras:
      DrawExtras(dc, err);
      if (*err) break;
      ++*counter;
      state_ = State::kDone;
      [[fallthrough]];
    case State::kDone: {
      CloseQueryBracket();
      _DRAW_Hcy* parent = Parent();
      Release();
      return parent;
    }
    case State::kFailed:
      return Fail(err, ERR_FAILED, this);
  }
  CloseQueryBracket();
  state_ = State::kFailed;
  return this;
}

void _XLS_DRAW_Hcy::CloseQueryBracket() {
  if (!in_bracket_) return;
  in_bracket_ = false;
  _X_Func::QueryStringEnd(viewer_);
}

}  // namespace zq
