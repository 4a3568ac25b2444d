/*
 * Joins the shared spreadsheet viewer to the Open XML colour table and to the presentation code
 * that lays out and draws shape text. Construction runs in stages and ends with a colour table
 * that calls back through the colour source, for palette colours from the workbook and computed
 * ones from the viewer. Layout walks a drawing tree and sizes the text of its items; drawing hands
 * one item on, and both go through the same text host. Layout and the string test share one rule
 * for what counts as text: a text box of non-zero length.
 */
#include "xlsx/viewer/xlsx_viewer.h"

#include "base/numbers/saturate.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/text_style.h"
#include "present/text/txbox_align.h"
#include "present/text/txbox_draw.h"
#include "sheet/layout/sheet_page.h"
#include "sheet/viewer/xls_viewer_impl.h"
#include "xlsx/viewer/text_body.h"

namespace zq {

template class XlsViewerBase<_7_VIEWER>;

void _7_X_VIEWER::Construct(int* err) {
  Construct_2007(err);
  if (!*err) SheetConstruct(WorkbookFormat::Xlsx(), err);
  if (!*err) colour_table_ = _X7IndexColor::New(app(), &colour_source_, err);
}

int XlsxColourSource::IndexColor(int index) { return viewer_->Workbook()->IndexColor(index); }
int XlsxColourSource::TransColor(int n) { return viewer_->TransColor(n); }
int XlsxColourSource::TransColor(_IndexColor* table, int n) { return viewer_->TransColor(table, n); }

Ref<_7_TextBody_Hcy> _7_X_VIEWER::NewTextBodyHandler(int* err) {
  Ref<_X_TextBody_Hcy> handler = _X_TextBody_Hcy::New(app(), this, err);
  return *err ? nullptr : Ref<_7_TextBody_Hcy>(handler.get());
}

// ---- Text boxes

_MS_VIEWER* XlsxTextHost::Viewer() { return viewer_; }
const _STRING* XlsxTextHost::FontName(int id) { return viewer_->TextFontName(id); }

namespace {

_PPT_TxBx* TextBoxOf(_DRAW_ITEM* item) {
  auto* box = item ? static_cast<_PPT_TxBx*>(item->ClientTextbox()) : nullptr;
  return box && box->Length() > 0 ? box : nullptr;
}

/// Groups nest only as deep as linking allows, so the walk is bounded.
void AlignTree(PptTextHost* host, _DRAW_BASE* object, int* err) {
  *err = ERR_OK;
  if (!object) return;
  if (object->IsGroup()) {
    auto* group = static_cast<_DRAW_GROUP*>(object);
    // The check of err has to stay in the loop condition: the recursive call starts by setting it
    // to ERR_OK, so going on to the next child would wipe out a failure.
    for (int i = 0; i < group->ChildCount() && !*err; ++i) AlignTree(host, group->ChildAt(i), err);
    return;
  }
  if (object->Drawtype() != DRAW_TYPE_ITEM) return;
  auto* item = static_cast<_DRAW_ITEM*>(object);
  if (!TextBoxOf(item)) return;
  // The text rectangle is a fraction of the item's size, so a text_width equal to c_TextRectScale
  // gives the full width. The product is taken in 64 bits because two ints can overflow before the
  // division.
  const int w = ClampToInt(int64_t{item->width} * item->text_width / c_TextRectScale);
  const int h = ClampToInt(int64_t{item->height} * item->text_height / c_TextRectScale);
  TxboxAlignShape(host, item, item->TextStyle(), w, h, nullptr, -1, {}, err);
}

}  // namespace

void _7_X_VIEWER::TxboxAlign(_DRAW_BASE* object, int* err) { AlignTree(&text_host_, object, err); }

bool _7_X_VIEWER::IsThumbnailable(int page) {
  if (Workbook()->Settings().view_mode != 0) return true;
  // Reached in sheet view only; a page that cannot be resolved to a sheet makes no thumbnail.
  const _XLS_PAGE* shown = _XLS_PAGE::Of(GetPage(page));
  return shown && shown->Sheet() && shown->Sheet()->Kind() == _Xls_Sheet::kChartSheet;
}

bool _7_X_VIEWER::HasString(_TEXT_STYLE*, _DRAW_ITEM* item) { return TextBoxOf(item) != nullptr; }

void _7_X_VIEWER::DrawTxtbox(_DRAW_Hcy* step, _DC* dc, _TEXT_STYLE* style, _DRAW_ITEM* item, int x, int y,
                             int w, int h, int* err) {
  DrawShapeTxbox(&text_host_, step, dc, style, item, x, y, w, h, err);
}

}  // namespace zq
