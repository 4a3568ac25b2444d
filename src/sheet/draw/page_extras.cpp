// What a page shows besides its cells: background pictures, the found cell, headings, and
// the header and footer of a printed page.
#include "sheet/draw/drawer_common.h"

#include "base/numbers/date_time.h"
#include "framework/reader/doc_reader.h"
#include "framework/viewer/viewer.h"
#include "sheet/draw/header_footer.h"
#include "sheet/model/cell_paint.h"
#include "sheet/model/facade.h"

namespace zq {

using sheet_draw::Clamp;
using sheet_draw::kZoom;

void _XLS_DRAW_Hcy::DrawBackground(_DC* dc, int* err) {
  if (area_.first_col > area_.last_col || area_.first_row > area_.last_row) return;
  // The picture is tiled from the sheet's top-left corner.
  const int x0 = Clamp(area_.x - ColOffset(0)), y0 = Clamp(area_.y - RowOffset(0));
  const int64_t w = area_.sheet->ColWidth(area_.first_col, area_.last_col, kZoom);
  const int64_t h = area_.sheet->RowHeight(area_.first_row, area_.last_row, kZoom);
  FillWithBackground(dc, x0, y0, area_.x, area_.y, Clamp(w), Clamp(h), err);
}

void _XLS_DRAW_Hcy::DrawChartSheetBackground(_DC* dc, int* err) {
  const int* box = area_.chart_box;
  if (box[2] <= 0 || box[3] <= 0) return;
  FillWithBackground(dc, box[0], box[1], box[0], box[1], box[2], box[3], err);
}

void _XLS_DRAW_Hcy::FillWithBackground(_DC* dc, int x0, int y0, int x, int y, int w, int h, int* err) {
  *err = ERR_OK;
  // -1 is no picture; .xls backgrounds take ids from -2 down, so that they never meet blip ids.
  const int id = area_.drawings ? area_.drawings->BackgroundImage() : -1;
  if (id == -1 || !viewer_) return;
  ImageUse image = viewer_->FindImage(id);
  if (!image) return dc->AddImageUndrawID(id, err);  // drawn again once it is decoded
  constexpr int kFrame = 10000;
  dc->SetDrawXYHint(x0, y0, x0 + kFrame, y0, x0, y0 + kFrame);
  dc->SetTexturePalette(viewer_, image.get(), 0);
  FillRect(dc, x, y, w, h, err);
  dc->SetClientXYHint();
}

void _XLS_DRAW_Hcy::DrawExtras(_DC* dc, int* err) {
  if (!area_.page_view) DrawFindFrame(dc, err);
  if (!*err && area_.headings) DrawHeadings(dc, err);
}

void _XLS_DRAW_Hcy::DrawFindFrame(_DC* dc, int* err) {
  const int* r = area_.find_rect;
  if (r[0] < 0 || !viewer_ || viewer_->FindOpacity() == 100 || !dc->find_highlight) return;
  // Inverting, or the host's find colour at its transparency, as every viewer frames a find.
  viewer_->SetSelectionPalette(dc);
  // Cells start after the heading bands.
  const int x = Clamp(int64_t{r[0]} + area_.heading_width), y = Clamp(int64_t{r[1]} + area_.heading_height);
  const int w = r[2] - r[0], height = r[3] - r[1];
  const int t = std::max(static_cast<int>(viewer_->Real_Size(3.0) + 0.5), 1);
  const int half = t / 2;
  const int a = x + w + half;
  const int bars[5][4] = {
      {x - half, y - half, a, y - half + t},
      {x - half, y + height - half, a - t, y + height - half + t},
      {x - half, y - half + t, x - half + t, y + height - half},
      {a - t, y - half + t, a, y + height - half},
      {a - t + 1, y + height - half + 1, a, y + height - half + t},
  };
  for (const auto& bar : bars) {
    path_->SetZeroLength();
    path_->MoveTo(bar[0], bar[1], err);
    path_->LineTo(bar[2], bar[1], err);
    path_->LineTo(bar[2], bar[3], err);
    path_->LineTo(bar[0], bar[3], err);
    path_->Close(err);
    if (*err) return;
    dc->DrawFindBlock(path_.get(), 0, 0, err);
    if (*err) return;
  }
}

void _XLS_DRAW_Hcy::DrawHeadings(_DC* dc, int* err) {
  kept_owner_ = KeptOwner{};  // the heading texts reuse the cells' formatter and text box
  const int hw = area_.heading_width, hh = area_.heading_height;
  const int saved_x = dc->origin_x, saved_y = dc->origin_y;
  // Printed headings stand just left of and above the page's cells. In sheet view the column
  // band stays at the top of the device while the sheet scrolls, the row band at its left edge.
  const bool fixed = !area_.page_view;
  const int band_x = fixed ? 0 : area_.x - hw, band_y = fixed ? 0 : area_.y - hh;
  // Printed headings are white boxes outlined in black, the screen's grey ones.
  const int fill = fixed ? kHeadingFill : 0xFFFFFF, line = fixed ? kHeadingLine : 0;
  auto box = [&](int x, int y, int w, int h) {
    dc->SetSolidPalette(fill, 0);
    FillRect(dc, x, y, w, h, err);
    if (*err) return;
    SetBorderPalette(dc, BORDER_THIN, line, 1, err);
    if (!*err) StrokeRect(dc, x, y, w, h, err);
  };
  heading_xf_->h_align = XF_H_CENTER;
  heading_xf_->v_align = XF_V_CENTER;
  heading_xf_->wrap = 0;
  // An image cut from the sheet shows the headings only along the sheet's own top and left
  // edges.
  const bool edge = fixed && area_.edge_headings;
  const bool columns = !edge || saved_y == 0, rows = !edge || saved_x == 0;
  if (fixed) dc->origin_y = 0;
  int x = area_.x;
  for (int col = area_.first_col; columns && col <= area_.last_col && !*err; ++col) {
    const int w = area_.sheet->ColPixel(col, kZoom);
    if (w <= 0) continue;
    box(x, band_y, w, hh);
    format_->Close();
    format_->MakeColumnHeaderString(col, err);
    if (!*err) DrawHeadingText(dc, format_->Units(), x, band_y, w, hh, err);
    x = Clamp(int64_t{x} + w);
  }
  dc->origin_y = saved_y;
  if (fixed) dc->origin_x = 0;
  int y = area_.y;
  for (int row = area_.first_row; rows && row <= area_.last_row && !*err; ++row) {
    const int h = area_.sheet->RowPixel(row, kZoom);
    if (h <= 0) continue;
    box(band_x, y, hw, h);
    format_->Close();
    format_->AddInt(row + 1, 1, err);
    if (!*err) DrawHeadingText(dc, format_->Units(), band_x, y, hw, h, err);
    y = Clamp(int64_t{y} + h);
  }
  if (fixed) dc->origin_y = 0;
  if (!*err && columns && rows) box(band_x, band_y, hw, hh);
  if (!*err && !fixed) {
    // A printed grid is framed whole, headings included.
    SetBorderPalette(dc, BORDER_THIN, line, 1, err);
    if (!*err) StrokeRect(dc, band_x, band_y, Clamp(int64_t{x} - band_x), Clamp(int64_t{y} - band_y), err);
  }
  dc->origin_x = saved_x;
  dc->origin_y = saved_y;
}

void _XLS_DRAW_Hcy::DrawHeadingText(_DC* dc, std::span<const uint16_t> text, int x, int y, int w, int h,
                                    int* err) {
  if (no_fonts_) return;
  text_->SetText(text, CellValue::kText, {}, {}, err);
  if (*err) return;
  text_->SetColorOverride(-1);
  const int clip = dc->InsertClip(x, y, w, h, err);
  if (*err) return;
  text_->DrawText(dc, heading_xf_.get(), x, y, w, h, kZoom, err);
  dc->ReleaseClip(clip);
  FontsMissing(err);
}

const _XLS_HF_DRAW_ITEM* _XLS_DRAW_Hcy::NextHeaderPicture(bool footer, bool begin) {
  if (begin) {
    const _Xls_Sheet* sheet = area_.sheet;
    if (!area_.drawings || !area_.drawings->IsUseHeaderFooterImage()) {
      hf_pictures_ = nullptr;
      return nullptr;
    }
    // The first-page and even-page pictures go with the sheet's own texts for those pages.
    const int kind = area_.header_kind;
    const _X_STRING* own =
        kind == 1 || kind == 2 ? (footer ? sheet->FooterStr(kind) : sheet->HeaderStr(kind)) : nullptr;
    const _XLS_HF_DRAW_ARRAY* pictures = &area_.drawings->HFPictures(own ? kind : 0);
    // The footer goes on from where the header stopped, unless it has pictures of its own.
    if (!footer || pictures != hf_pictures_) hf_next_ = footer ? std::max(0, pictures->first_footer) : 0;
    hf_pictures_ = pictures;
    return nullptr;
  }
  if (!hf_pictures_ || hf_next_ < 0) return nullptr;
  if (hf_next_ >= hf_pictures_->items.Size()) {
    hf_next_ = -1;
    return nullptr;
  }
  return hf_pictures_->items[hf_next_++].get();
}

void _XLS_DRAW_Hcy::DrawHeaderPicture(_DC* dc, const _XLS_HF_DRAW_ITEM& picture, int x, int y, int* err) {
  if (!picture.shape || picture.shape->Drawtype() != DRAW_TYPE_ITEM || picture.width <= 0 ||
      picture.height <= 0)
    return;
  auto* shape = static_cast<_DRAW_ITEM*>(picture.shape.get());
  _FILL_STYLE* fill = shape->FillStyle();
  if (_FILL_STYLE::IsNull(fill, viewer_)) return;
  dc->SetDrawXYHint(x, y, x + picture.width, y, x, y + picture.height);
  fill->SetFillPalette(dc, viewer_, shape->ShapeType(), err, nullptr);
  if (!*err) FillRect(dc, x, y, picture.width, picture.height, err);
  dc->SetClientXYHint();
}

void _XLS_DRAW_Hcy::DrawHeaderFooter(_DC* dc, bool footer, int* err) {
  kept_owner_ = KeptOwner{};  // the texts below reuse the cells' formatter and text box
  NextHeaderPicture(footer, true);
  const int* band = footer ? area_.footer_band : area_.header_band;
  if (band[2] <= 0 || band[3] <= 0 || no_fonts_) return;
  _Xls_Sheet* sheet = area_.sheet;
  // The first-page and even-page texts only where the sheet has them.
  auto text_of = [&](int kind) { return footer ? sheet->FooterStr(kind) : sheet->HeaderStr(kind); };
  // A page kind with a text of its own shows it even when it is empty.
  const _X_STRING* code = text_of(area_.header_kind);
  if (!code) code = text_of(0);
  if (!code || code->Length() == 0) return;
  Owned<_XLS_HEADER> header = _XLS_HEADER::New(app(), err);
  if (*err) return;
  header->Parse(book_, code->Text(), err);
  if (*err) {
    *err = *err == ERR_NO_MEMORY ? *err : ERR_OK;  // a header that does not parse is left out
    return;
  }
  const int base_font = HeaderBaseFont(book_, err);
  if (*err) return;
  HeaderFields fields;
  fields.sheet_name = sheet->SheetName();
  if (_DOC_READER* reader = viewer_ ? viewer_->DocReader() : nullptr) {
    fields.file_name = reader->FileName().Span();
    fields.file_path = reader->Directory().Span();
  }
  fields.page_number = area_.page_number;
  fields.page_count = viewer_ ? viewer_->PageCount() : 0;
  fields.now = book_->OpeningClock();
  heading_xf_->font_index = base_font >= 0 ? base_font : 0;
  heading_xf_->wrap = 1;
  heading_xf_->v_align = footer ? XF_V_BOTTOM : XF_V_TOP;
  static constexpr uint8_t kAlign[3] = {XF_H_LEFT, XF_H_CENTER, XF_H_RIGHT};
  HeaderText runs;
  runs.runs.SetApp(app());
  const int clip = dc->InsertClip(band[0], band[1], band[2], band[3], err);
  if (*err) return;
  for (int section = 0; section < 3 && !*err; ++section) {
    const _XLS_HEADER_ITEM* item = header->At(section);
    if (!item || item->Empty()) continue;
    MakeHeaderString(*item, fields, format_.get(), &runs, err);
    if (*err || format_->Length() == 0) continue;
    std::span<const uint16_t> shown = format_->Units();
    const _XLS_HF_DRAW_ITEM* picture = runs.picture_pos >= 0 ? NextHeaderPicture(footer, false) : nullptr;
    if (runs.picture_pos >= 0 && !picture) {
      // A picture code without a picture: the text closes up over the placeholder.
      text_units_.Clear();
      text_units_.Append(shown.first(static_cast<size_t>(runs.picture_pos)), err);
      text_units_.Append(shown.subspan(static_cast<size_t>(runs.picture_pos) + 1), err);
      for (TextRun& run : runs.runs)
        if (run.pos > runs.picture_pos) --run.pos;
      if (*err) break;
      shown = text_units_.Span();
    }
    text_->SetText(shown, CellValue::kText, runs.runs.Span(), {}, err);
    if (*err) break;
    if (picture) text_->SetInlinePicture(runs.picture_pos, picture->width, picture->height);
    text_->SetColorOverride(-1);
    heading_xf_->h_align = kAlign[section];
    text_->DrawText(dc, heading_xf_.get(), band[0], band[1], band[2], band[3], kZoom, err);
    if (FontsMissing(err)) break;
    int px = 0, py = 0;
    if (picture && text_->PictureBox(&px, &py)) DrawHeaderPicture(dc, *picture, px, py, err);
  }
  dc->ReleaseClip(clip);
  heading_xf_->font_index = 0;
}

}  // namespace zq
