// Dividing the frame among title, legend and plot area, and drawing title and legend.
#include <algorithm>

#include "chart/draw/chart_drawer.h"
#include "drawing/viewer/ms_viewer.h"
#include "sheet/format/cell_text.h"

namespace zq {
namespace {

// Divides the layout area in chart units (1/4200 of the frame): the title takes a strip off the
// top, the legend takes a side or corner of what remains, and the margin insets the rest for the
// plot. These calculations shrink the same `layout_*` fields in the context, so their order
// matters, and repeating one would take its room twice. Title and legend boxes are written into
// the chart's own records, which is why this needs the chart's lock. The drawing methods later
// read those records back, convert them to document units and fill them.
constexpr int kLegendRowTwips = 270;
constexpr int kLegendGap = 10;       // document units between legend entries
constexpr int kMinLegendKey = 120;   // percent of the item height
// Dividing by the frame size turns 80 document units into chart units: 80 x 4200 = 336000.
constexpr int kSafeMargin = 336000;  // 80 document units, in chart units x frame size

}  // namespace

_XLS_LEGEND* _CHART_DRAW_Hcy::Legend() const { return cx_.primary ? cx_.primary->Legend(0) : nullptr; }

// Unlike `FrameBox`, this adds the frame's corner, so the result can go straight to the device.
// With a frame at x 100 and 2100 wide, chart position 75 becomes 100 + 37 = 137, the fraction
// being cut off.
ChartRect _CHART_DRAW_Hcy::ChartBox(int x, int y, int width, int height) const {
  const ChartRect& f = cx_.frame;
  return {f.x + ChartUnits(f.width, x), f.y + ChartUnits(f.height, y), ChartUnits(f.width, width),
          ChartUnits(f.height, height)};
}

// Reads the legend strings, so these must be made before the title is laid out; with none or
// several of them the title is the fixed word.
Ref<_X_STRING> _CHART_DRAW_Hcy::Create_TitleString(const _XLS_TEXT*, int* err) {
  *err = ERR_OK;
  // A chart of one series is titled with its name.
  if (cx_.legend_strings.Size() == 1) return cx_.legend_strings[0];
  return _X_STRING::FromAscii(app(), "Title", err);
}

void _CHART_DRAW_Hcy::Calc_TitleArea(_DC*, int* err) {
  *err = ERR_OK;
  _XLS_TEXT* title = cx_.chart->TitleText();
  if (!title) return;
  if (!title->string) {
    Ref<_X_STRING> text = Create_TitleString(title, err);
    if (*err) return;
    // The made text stays in the chart's title record, where the measuring below and
    // `DrawTitleBox` read it.
    title->SetString(text.get());
  }
  SetTextStyle(title, err);
  int w = 0, h = 0;
  if (!*err) MeasureText(title->string->Text(), &w, &h, err);
  if (*err) return;
  // A text 60 high in a frame 2100 high takes 60 x 4200 / 2100 = 120 chart units; a frame of
  // height 0 gives 0.
  const int t = MulDiv(h, kChartUnits, cx_.frame.height);
  if (!title->UsePos()) {
    title->x = cx_.layout_x, title->y = cx_.layout_y;
    title->dx = cx_.layout_width, title->dy = t;
  } else {
    // A title placed by its corner only keeps the size it would have had.
    if (title->dx == 0) title->dx = cx_.layout_width;
    if (title->dy == 0) title->dy = t;
  }
  // The strip is taken off the top whether or not the title has a position of its own.
  cx_.layout_y += t;
  cx_.layout_height -= t;
}

// The height comes from a fixed row size, not from the measured text. The text style must be set
// beforehand, as the widths depend on its font. A null string counts as width 0.
void _CHART_DRAW_Hcy::CalcMacLegendItem(int min_key, bool with_key, int* err) {
  *err = ERR_OK;
  cx_.legend_item_width = cx_.legend_item_height = 0;
  // The widest string, not the one of most characters: no entry is squeezed into its cell.
  for (const Ref<_X_STRING>& s : cx_.legend_strings) {
    int w = 0, h = 0;
    if (s) MeasureText(s->Text(), &w, &h, err);
    if (*err) return;
    cx_.legend_item_width = std::max(cx_.legend_item_width, w);
  }
  cx_.legend_item_height = cx_.Twips(kLegendRowTwips);
  // Key widths are percentages of the item height, and the widest claim wins: at height 100, a
  // minimum of 120 and keys of 90 add 120 to the width.
  const int key = std::max({min_key, cx_.keys->MaxWidth(), cx_.legend_key_width});
  if (with_key) cx_.legend_item_width += cx_.legend_item_height * key / 100;
}

void _CHART_DRAW_Hcy::Calc_LegendArea(_DC*, int* err) {
  *err = ERR_OK;
  _XLS_LEGEND* legend = Legend();
  if (!legend) return;
  SetTextStyle(legend->text.get(), err);
  if (!*err) CalcMacLegendItem(kMinLegendKey, true, err);
  if (*err) return;
  // An empty legend still gets room for one entry. The count is 64-bit so that the products below
  // cannot overflow before they are clamped.
  const int64_t n = std::max(cx_.legend_strings.Size(), 1);
  const int iw = cx_.legend_item_width, ih = cx_.legend_item_height;
  const bool across = legend->placement == _XLS_LEGEND::kBottom || legend->placement == _XLS_LEGEND::kTop;
  const int width = ClampToInt(across ? n * (iw + kLegendGap) : iw);
  const int height = ClampToInt(across ? ih : n * (ih + kLegendGap));
  // Three entries 200 wide side by side need 3 x (200 + 10) = 630 document units, or 1260 chart
  // units in a frame 2100 wide. The cap keeps the legend from taking more than the area has left.
  const int w = std::min(MulDiv(width, kChartUnits, cx_.frame.width), cx_.layout_width);
  const int h = std::min(MulDiv(height, kChartUnits, cx_.frame.height), cx_.layout_height);
  // Copies of the area as it was, because the cases below change the fields while still computing
  // from the old values.
  const int X = cx_.layout_x, Y = cx_.layout_y, W = cx_.layout_width, H = cx_.layout_height;
  int x = X, y = Y;
  // An overlaid legend takes nothing from the layout area, so the plot may lie beneath it; its
  // default place is the area's top left corner.
  if (!legend->overlay) {
    switch (legend->placement) {
      case _XLS_LEGEND::kBottom:
        x = X + (W - w) / 2, y = Y + H - h;
        cx_.layout_height = H - h;
        break;
      // A corner legend sits at the top right and costs the plot both its height and its width.
      case _XLS_LEGEND::kCorner:
        x = X + W - w, y = Y;
        cx_.layout_y = Y + h, cx_.layout_height = H - h, cx_.layout_width = W - w;
        break;
      case _XLS_LEGEND::kTop:
        x = X + (W - w) / 2, y = Y;
        cx_.layout_y = Y + h, cx_.layout_height = H - h;
        break;
      case _XLS_LEGEND::kLeft:
        x = X, y = Y + (H - h) / 2;
        cx_.layout_x = X + w, cx_.layout_width = W - w;
        break;
      // Any other placement is treated as the right side.
      default:
        x = X + W - w, y = Y + (H - h) / 2;
        cx_.layout_width = W - w;
        break;
    }
  }
  if (!legend->UsePos()) {
    legend->x = x, legend->y = y, legend->dx = w, legend->dy = h;
  } else {
    if (legend->dx == 0) legend->dx = w;
    if (legend->dy == 0) legend->dy = h;
  }
}

void _CHART_DRAW_Hcy::Calc_SafePlotArea(int* err) {
  *err = ERR_OK;
  const int a = cx_.frame.width ? kSafeMargin / cx_.frame.width : 0;
  const int b = cx_.frame.height ? kSafeMargin / cx_.frame.height : 0;
  cx_.layout_x += a, cx_.layout_width -= 2 * a;
  cx_.layout_y += b, cx_.layout_height -= 2 * b;
}

void _CHART_DRAW_Hcy::DrawTitleBox(_DC* dc, int* step, int* err) {
  *err = ERR_OK;
  _XLS_TEXT* title = cx_.chart->TitleText();
  if (!title || !title->string || !title->UsePos()) return;
  const ChartRect box = ChartBox(title->x, title->y, title->dx, title->dy);
  if (!dc->TestClip(box.x, box.y, box.width, box.height)) return;
  SetTextStyle(title, err);
  if (*err) return;
  const int clip = dc->InsertClip(box.x, box.y, box.width, box.height, err);
  if (*err) return;
  DrawTextBox(dc, box.x, box.y, box.width, box.height, title->string->Text(), err);
  // Released before the error is looked at, so a failed text draw does not leave the clip on the
  // device.
  dc->ReleaseClip(clip);
  if (!*err) ++*step;
}

void _CHART_DRAW_Hcy::DrawLegendArea(_DC* dc, int* step, int* err) {
  *err = ERR_OK;
  _XLS_LEGEND* legend = Legend();
  if (!legend || !legend->UsePos()) return;
  const ChartRect box = ChartBox(legend->x, legend->y, legend->dx, legend->dy);
  if (!dc->TestClip(box.x, box.y, box.width, box.height)) return;
  // The frame is drawn before the clip is inserted, so the clip applies to the entries alone.
  // White and black are the automatic fill and line colours.
  DrawFrame(legend->frame.get(), false, false, box.x, box.y, box.width, box.height, 0xFFFFFF, 0, dc, err);
  if (*err) return;
  const int clip = dc->InsertClip(box.x, box.y, box.width, box.height, err);
  if (*err) return;
  DrawLegendStr(dc, legend, box.x, box.y, box.width, box.height, err);
  dc->ReleaseClip(clip);
  if (!*err) ++*step;
}

void _CHART_DRAW_Hcy::DrawLegendStr(_DC* dc, const _XLS_LEGEND* legend, int x, int y, int width, int height,
                                    int* err) {
  SetTextStyle(legend->text.get(), err);
  cx_.text_format.h_align = XF_H_LEFT;
  const int n = cx_.legend_strings.Size();
  if (*err || n == 0) return;
  // Measures again without the 120 percent minimum used for layout, so the items may come out
  // narrower than the room reserved for them.
  CalcMacLegendItem(0, true, err);
  if (*err) return;
  const int iw = cx_.legend_item_width, ih = cx_.legend_item_height;
  int columns = n, rows = 1;
  // One row if all entries fit side by side, else a grid. Five entries 300 wide in a box 700 wide
  // give 2 columns and need 3 rows; if the height fits just 2, four entries are drawn and the
  // fifth is left out.
  if (int64_t{n} * iw >= width) {
    columns = iw > 0 ? std::max(width / iw, 1) : 1;
    // As many rows as the entries need, within those that fit: no entry is lost to rounding.
    const int fit = ih > 0 ? std::max(height / ih, 1) : 1;
    rows = std::min((n + columns - 1) / columns, fit);
  }
  // Cell sizes stay fractional and are rounded per position, so rounding errors do not add up
  // across the grid.
  const double cw = static_cast<double>(width) / columns, rh = static_cast<double>(height) / rows;
  for (int i = 0; i < rows * columns && i < n && !*err; ++i) {
    const int entry = cx_.reversed_legend ? n - 1 - i : i;
    const int row = i / columns, column = i % columns;
    DrawLegendItem(dc, x + ToCoord(cw * column), y + ToCoord(rh * row), ToCoord(cw), ToCoord(rh), entry, err);
  }
}

void _CHART_DRAW_Hcy::DrawLegendItem(_DC* dc, int x, int y, int cell_width, int cell_height, int index,
                                     int* err) {
  const int iw = cx_.legend_item_width, ih = cx_.legend_item_height;
  if (iw < cell_width) x += (cell_width - iw) / 2;
  if (ih < cell_height) y += (cell_height - ih) / 2;
  int k = ih * cx_.keys->MaxWidth() / 100;
  // A box the file sized for other type metrics: the key gives up room before the text does.
  if (iw > cell_width) k = std::max(std::min(k, cell_width - (iw - k)), std::min(k, ih / 2));
  cx_.keys->DrawKey(dc, cx_.viewer, cx_.path.get(), x, y, k, ih, index, err);
  if (*err) return;
  const _X_STRING* text = cx_.legend_strings[index].get();
  cx_.text_format.h_align = XF_H_LEFT;
  cx_.text_format.v_align = XF_V_CENTER;
  if (text) DrawTextBox(dc, x + k, y, iw - k, ih, text->Text(), err);
}

}  // namespace zq
