/*
 * Instantiates the shared workbook viewer on the binary base and adds what that format needs:
 * finding the text object behind a shape's text style, drawing it as wrapped cell text, and
 * judging fills and thumbnails. HasString and DrawTxtbox both go through TextObjectOf, so a style
 * without a non-empty text object counts as textless and draws nothing. DrawTxtbox builds its
 * layout and style anew on each call and stores nothing in the viewer.
 */
#include "sheet/viewer/xls_viewer_impl.h"

#include <algorithm>
#include <cstdint>

#include "base/numbers/saturate.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/text_style.h"
#include "framework/jobs/draw_progress.h"
#include "sheet/text/cell_text_box.h"

namespace zq {

template class XlsViewerBase<_MS_VIEWER>;

const _X_TxO* _XLS_VIEWER::TextObjectOf(_TEXT_STYLE* style) {
  if (!style || style->Type() != TEXT_STYLE_MS || !Workbook()) return nullptr;
  const _X_TxO* text = Workbook()->FindTxO(static_cast<_MS_TEXT_STYLE*>(style)->text_id);
  return text && text->text && text->text->Length() > 0 ? text : nullptr;
}

bool _XLS_VIEWER::IsThumbnailable(int page) {
  if (Workbook()->Settings().view_mode != 0) return true;
  const _XLS_PAGE* p = _XLS_PAGE::Of(GetPage(page));
  return p && p->Sheet() && p->Sheet()->Kind() == _Xls_Sheet::kChartSheet;
}

int _XLS_VIEWER::IsNullFill(_MS_FILL_STYLE* fill) {
  if (!fill) return 1;
  // The shade range is tested before the flag bits, so a shaded fill with both bits clear still
  // returns 0, meaning it paints.
  if (fill->fill_type >= FILL_SHADE_FIRST && fill->fill_type <= FILL_SHADE_LAST) return 0;
  if (fill->fill_type == FILL_PRESET_PATTERN) return fill->pattern == kPatternNone ? 1 : 0;
  return (fill->booleans & 0x10) || (fill->booleans & 0x02) ? 0 : 1;
}

bool _XLS_VIEWER::HasString(_TEXT_STYLE* style, _DRAW_ITEM*) { return TextObjectOf(style) != nullptr; }

void _XLS_VIEWER::DrawTxtbox(_DRAW_Hcy*, _DC* dc, _TEXT_STYLE* style, _DRAW_ITEM*, int x, int y, int w, int h,
                             int* err) {
  *err = ERR_OK;
  constexpr int kZoom = 10000;
  const _X_TxO* text = TextObjectOf(style);
  if (!text) return;
  // The text stands inside the shape's own insets (EMU; 914400 to the inch). A box smaller than
  // its insets still draws its text, clipped to the shape.
  const auto* insets = static_cast<const _MS_TEXT_STYLE*>(style);
  // Converts to 600 units per inch: 91440 EMU give 60. The product is 64-bit because emu * 600 can
  // overflow an int, and a negative inset counts as 0.
  auto units = [](int emu) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{emu} * 600 / 914400, 0, 1 << 20));
  };
  const int left = units(insets->inset_left), top = units(insets->inset_top);
  const int inner_w = static_cast<int>(std::max<int64_t>(int64_t{w} - left - units(insets->inset_right), 1));
  const int inner_h = static_cast<int>(std::max<int64_t>(int64_t{h} - top - units(insets->inset_bottom), 1));
  // Drawing threads share the viewer: the layout of one box lives only for its drawing.
  Owned<_XLS_CELL_TEXT> box = _XLS_CELL_TEXT::New(app(), this, err);
  if (*err) return;
  Ref<_X_XF_STYLE> xf = _X_XF_STYLE::New(app(), err);
  if (*err) return;
  if (_FontLib* lib = _DRAW_Hcy::FontLib(this, dc)) {
    box->Fonts()->SetUserFontLib(lib, err);
  } else {
    box->Fonts()->UseLocalFontLib(err);
  }
  if (*err) return;
  xf->font_index = 0;
  xf->wrap = 1;
  text->ToStyle(xf.get());
  box->SetText(text->text->Text(), CellValue::kText, text->text->Runs(), {}, err);
  if (*err) return;
  box->SetColorOverride(-1);
  // The clip goes in after the steps that can fail, so no early return leaves it on the device; it
  // is released even when DrawText fails.
  const int clip = dc->InsertClip(x, y, w, h, err);
  if (*err) return;
  box->DrawText(dc, xf.get(), Saturate<int>(int64_t{x} + left), Saturate<int>(int64_t{y} + top), inner_w,
                inner_h, kZoom, err);
  dc->ReleaseClip(clip);
  // A missing font costs the text, not the page.
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
}

}  // namespace zq
