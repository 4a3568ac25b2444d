/*
 * Reads a c:spPr element into a chart frame, which holds an outline and an area fill. The outline
 * handler writes straight into a line style that the frame already holds, while each fill handler
 * builds its own fill, which Update_Child moves to the frame when the element ends. The line and
 * area formats are added on first use, and the caller must take what it needs from the frame
 * before Close drops it.
 */
#include "chart/ooxml/chart_handlers.h"
#include "chart/ooxml/chart_names.h"
#include "ooxml/drawingml/dml_names.h"

namespace zq {

using namespace _A_CStr;

void _C_ShapePrty_Hcy::Begin(int* err) {
  Close();
  frame_ = _XLS_FRAME::New(app(), err);
}

void _C_ShapePrty_Hcy::Close() {
  frame_.reset();
  // The child handlers are closed but kept, so the next shape properties can use them again.
  if (line_) line_->Close();
  if (picture_) picture_->Close();
  if (pattern_) pattern_->Close();
  if (gradient_) gradient_->Close();
  if (solid_) solid_->Close();
}

_MS_LINE_STYLE* _C_ShapePrty_Hcy::Use_LineStyle(int* err) {
  if (!frame_->line_format) {
    Ref<_XLS_LINE_FMT> format = _XLS_LINE_FMT::New(app(), err);
    if (*err) return nullptr;
    frame_->SetLineFormat(format.get());
  }
  _XLS_LINE_FMT* format = frame_->line_format.get();
  _LINE_STYLE* style = format->LineStyle();
  // An existing style of the right type is used again, so a second outline element adds to it;
  // another type is replaced.
  if (style && style->Type() == LINE_STYLE_MS) return static_cast<_MS_LINE_STYLE*>(style);
  Ref<_MS_LINE_STYLE> line = _MS_LINE_STYLE::New(app(), viewer_, err);
  if (*err) return nullptr;
  format->SetLineStyle(line.get());
  // The local reference ends here, so the returned pointer relies on the line format keeping the
  // style alive.
  return line.get();
}

void _C_ShapePrty_Hcy::Set_FillStyle(_FILL_STYLE* fill, int* err) {
  // A fill element that produced nothing leaves the earlier fill in place.
  if (!fill) return;
  if (!frame_->area_format) {
    Ref<_XLS_AREA_FMT> format = _XLS_AREA_FMT::New(app(), err);
    if (*err) return;
    frame_->SetAreaFormat(format.get());
  }
  frame_->area_format->SetFillStyle(fill);
}

void _C_ShapePrty_Hcy::Set_NoFill(int* err) {
  // Marked as set, so that nothing replaces it with a fill of its own.
  Ref<_MS_FILL_STYLE> none = _MS_FILL_STYLE::New(app(), err);
  if (*err) return;
  none->booleans = 0;
  // The mask bit is what tells a fill switched off from one never set; zero booleans alone would
  // not show it.
  none->mask |= FILL_MASK_BOOLEANS;
  Set_FillStyle(none.get(), err);
}

_XML_Prog_Hcy* _C_ShapePrty_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!frame_) return Start_NoDefinition(tag, err);
  // a:noFill and a:ln come before the check for empty tags: the first normally has no content, and
  // the second can carry settings in its attributes.
  if (tag->IsTag(c_a_noFill)) {
    Set_NoFill(err);
    return Start_NoDefinition(tag, err);
  }
  if (tag->IsTag(c_a_ln)) {
    _MS_LINE_STYLE* line = Use_LineStyle(err);
    if (!line) return this;
    if (!line_) line_ = _7_OLine_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    line_->Begin(line, tag, err);
    return Begin_Child(line_, tag, err);
  }
  // An empty fill element sets nothing.
  if (tag->IsEmptyTag()) return this;
  if (tag->IsTag(c_a_solidFill)) return Begin_Child(PrepareFill(app(), viewer_, &solid_, tag, err), tag, err);
  if (tag->IsTag(c_a_gradFill))
    return Begin_Child(PrepareFill(app(), viewer_, &gradient_, tag, err), tag, err);
  if (tag->IsTag(c_a_pattFill))
    return Begin_Child(PrepareFill(app(), viewer_, &pattern_, tag, err), tag, err);
  if (tag->IsTag(c_a_blipFill))
    return Begin_Child(PrepareFill(app(), viewer_, &picture_, tag, err), tag, err);
  return Start_NoDefinition(tag, err);
}

void _C_ShapePrty_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  // The last fill element wins; the outline was written in place.
  if (child == solid_.get()) {
    // Set the fill before Close, while the handler still holds it.
    Set_FillStyle(solid_->Fill(), err);
    solid_->Close();
  } else if (child == gradient_.get()) {
    Set_FillStyle(gradient_->Fill(), err);
    gradient_->Close();
  } else if (child == pattern_.get()) {
    Set_FillStyle(pattern_->Fill(), err);
    pattern_->Close();
  } else if (child == picture_.get()) {
    Set_FillStyle(picture_->Fill(), err);
    picture_->Close();
  } else if (child == line_.get()) {
    // Only the handler is released; the style it wrote to stays in the frame.
    line_->Close();
  }
}

}  // namespace zq
