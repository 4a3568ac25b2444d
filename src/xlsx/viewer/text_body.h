// The text of a sheet's drawing shapes ("xdr:txBody"), and of SmartArt and chart shapes read for a
// workbook: the body properties become the shape's text style, the paragraphs go into one
// presentation text box with the paragraph handlers that slides use. Sheets have no masters, so
// every run starts from the text box's defaults and the shape style's font colour.
#pragma once

#include "drawing/model/draw_object.h"
#include "ooxml/drawingml/shape_properties.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "present/text/text_runs.h"

namespace zq {

class _X_TextBody_Hcy final : public _7_TextBody_Hcy {
 public:
  static Ref<_X_TextBody_Hcy> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_X_TextBody_Hcy>(app, err, viewer);
  }
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }
  /// Starts on the text body of `shape`; `fontColour` (an Open XML colour word, 0x80000000 none:
  /// the theme's text colour) is the colour of runs that set none. ERR_BAD_ARGUMENT without a
  /// shape.
  void Begin(_DRAW_ITEM* shape, _XML_Element_Tag* tag, int fontColour, int* err) override;
  void Close() override;

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  _PPT_TxBx* Box(int* err);
  int DefaultTextColour() const;

  _7_VIEWER* viewer_ = nullptr;
  Ref<_DRAW_ITEM> item_;
  int font_colour_ = _A_ShapeStyle_Hcy::kNoFontColour;
  Ref<_PPT_CHAR_STYLE_7> base_;
  Ref<_7_TextPrty_Hcy> body_;
  Ref<_P_Paras_Hcy> paragraph_;
};

}  // namespace zq
