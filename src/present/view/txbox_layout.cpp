#include "present/view/txbox_layout.h"

#include <algorithm>

#include "drawing/style/text_style.h"
#include "present/model/slide.h"
#include "present/text/txbox_align.h"

namespace zq {

namespace {
constexpr int kEmuPerUnit = 1500;
enum VerticalAnchor { kTop = 0, kMiddle = 1, kBottom = 2 };
}  // namespace

void PptTxboxAlign(PptTextHost* host, _DRAW_ITEM* item, _TEXT_STYLE* style, int width, int height,
                   const PptFieldTexts* fields, int page, int* err) {
  *err = ERR_OK;
  auto* box = item ? static_cast<_PPT_TxBx*>(item->ClientTextbox()) : nullptr;
  if (!box || !box->String() || !style || style->Type() != TEXT_STYLE_MS) return;
  auto* ms = static_cast<_MS_TEXT_STYLE*>(style);
  box->CheckParaInfo(err);
  if (*err) return;
  PptAlignRequest request;
  request.host = host;
  request.text_style = style;
  request.width = std::max(1, width - (ms->inset_left + ms->inset_right) / kEmuPerUnit);
  request.height = std::max(1, height - (ms->inset_top + ms->inset_bottom) / kEmuPerUnit);
  const int type = style->CharWidthAlgorismType();
  request.width_type = type == 1 || type == 5 ? type : 1;
  request.wrap = ms->wrap != 2;
  request.centre = style->CenterLine() != 0;
  request.fields = fields;
  request.slide_number = page;
  if (item->ClientData()) {
    const auto* data = static_cast<_PPT_CLIENT_DATA*>(item->ClientData());
    request.extra_props = data->text_props9.Span();
  }
  Owned<_P_Txbx_Align> align = _P_Txbx_Align::New(item->app(), box, request, err);
  if (*err) return;
  align->Run(err);
  if (*err) return;
  const bool vertical = request.width_type == 5;
  const int extent = vertical ? request.width : request.height;
  const int text = vertical ? box->text_width : box->text_height;
  switch (style->Aligment()) {
    case kTop:
      box->vertical_offset = 0;
      break;
    case kMiddle:
      box->vertical_offset = (extent - text) / 2;
      break;
    case kBottom:
      box->vertical_offset = extent - text;
      break;
    default:
      break;
  }
}

}  // namespace zq
