#include "xlsx/viewer/text_body.h"

#include "drawing/style/text_style.h"

namespace zq {

void _X_TextBody_Hcy::Begin(_DRAW_ITEM* shape, _XML_Element_Tag*, int fontColour, int* err) {
  Close();
  *err = ERR_OK;
  if (!shape) return Fail(err, ERR_BAD_ARGUMENT);
  item_ = Ref<_DRAW_ITEM>(shape);
  font_colour_ = fontColour != _A_ShapeStyle_Hcy::kNoFontColour ? fontColour : DefaultTextColour();
  // Every run starts from the shape style's font colour, also a run without properties.
  base_ = _PPT_CHAR_STYLE_7::New(app(), err);
  if (*err) return Close();
  base_->colour = ppt_colour::FromOpenXml(font_colour_);
  base_->presence |= PPT_CF_COLOUR;
}

// A sheet's colour table reads scheme tokens as palette indexes, so the text colour of a shape
// without a style is resolved here: the theme's first dark colour, black without a theme.
int _X_TextBody_Hcy::DefaultTextColour() const {
  constexpr int kDark1 = 1, kBlack = 0;
  const int colour = viewer_ ? viewer_->ThemeColor(kDark1) : kBlack;
  return colour < 0 || (colour & ~0xFFFFFF) != 0 ? kBlack : colour;
}

void _X_TextBody_Hcy::Close() {
  item_.reset();
  base_.reset();
  font_colour_ = _A_ShapeStyle_Hcy::kNoFontColour;
  if (body_) body_->Close();
  if (paragraph_) paragraph_->Close();
}

_PPT_TxBx* _X_TextBody_Hcy::Box(int* err) {
  if (auto* box = static_cast<_PPT_TxBx*>(item_->ClientTextbox())) return box;
  Ref<_PPT_TxBx> made = _PPT_TxBx::New7(app(), err);
  if (*err) return nullptr;
  item_->SetClientTextbox(made.get());
  return made.get();
}

_XML_Prog_Hcy* _X_TextBody_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!item_) return Start_NoDefinition(tag, err);
  if (tag->IsTag("a:bodyPr")) {
    if (!body_) body_ = _7_TextPrty_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    body_->Begin(tag, err);
    return Begin_Child(body_, tag, err);
  }
  // List styles carry bullets and level defaults, which sheet text boxes do not show.
  if (!tag->IsTag("a:p") || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  _PPT_TxBx* box = Box(err);
  if (!box) return this;
  if (!paragraph_) paragraph_ = _P_Paras_Hcy::New(app(), viewer_, err);
  if (*err) return this;
  paragraph_->Begin(box, base_.get(), font_colour_, false);  // sheet text boxes show no bullets
  return Begin_Child(paragraph_, tag, err);
}

void _X_TextBody_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == body_.get()) {
    if (_MS_TEXT_STYLE* style = body_->TextStyle()) item_->SetTextStyle(style);
    body_->Close();
  } else if (child == paragraph_.get()) {
    paragraph_->Close();
  }
}

void _X_TextBody_Hcy::End(int* err) {
  if (!item_ || !Box(err)) return;
  if (!item_->TextStyle() || item_->TextStyle()->Type() != TEXT_STYLE_MS) {
    Ref<_MS_TEXT_STYLE> style = _MS_TEXT_STYLE::New(app(), viewer_, err);
    if (*err) return;
    item_->SetTextStyle(style.get());
  }
  static_cast<_MS_TEXT_STYLE*>(item_->TextStyle())->text_id = 1;
}

}  // namespace zq
