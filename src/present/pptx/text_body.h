// The text of PresentationML shapes and table cells, and the text styles of the presentation,
// of masters and of text bodies. Inheritance is resolved while reading: a text box's style is
// its own list style laid over the style of its master placeholder (or the masters' title, body
// or other style), and each paragraph starts from that style's level.
#pragma once

#include "ooxml/drawingml/colour.h"
#include "ooxml/drawingml/shape_properties.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "present/model/slide.h"
#include "present/text/styles.h"
#include "present/text/text_box.h"
#include "present/text/text_runs.h"

namespace zq {

class _7_P_VIEWER;

/// Placeholder types of PresentationML shapes (the "type" of `p:ph`).
enum PptxPlaceholder : int {
  kPlaceholderTitle = 1,
  kPlaceholderBody = 2,
  kPlaceholderCentredTitle = 3,
  kPlaceholderSubtitle = 4,
  kPlaceholderDate = 7,
  kPlaceholderHeader = 10,
};

/// A text style (`a:lstStyle`, `p:titleStyle`, `p:bodyStyle`, `p:otherStyle`,
/// `p:defaultTextStyle`): its levels, each over the base style's level of the same number; the
/// levels it lacks are copied from the base when it ends.
class _P_Styles_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_Styles_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_Styles_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }
  /// `mode` 1 halves and 2 quarters the sizes of levels copied from `base`; -1 copies them as
  /// they are.
  void Begin(_PPT_STYLE* base, int mode, int* err);
  void Close() override;
  Ref<_PPT_STYLE> TakeStyle() { return std::move(style_); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  _7_P_VIEWER* viewer_ = nullptr;
  Ref<_PPT_STYLE> style_;
  Ref<_PPT_STYLE> base_;
  int mode_ = -1;
  int pending_level_ = -2;
  Ref<_XML_Prog_Hcy> level_;  // a `_P_Level_Hcy`
};

/// The text body of a shape (`p:txBody`) or cell (`a:txBody`).
class _P_TextBody_Hcy final : public _7_TextBody_Hcy {
 public:
  static Ref<_P_TextBody_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_TextBody_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }
  /// A text body of a shape outside any page (SmartArt, chart user shapes).
  void Begin(_DRAW_ITEM* shape, _XML_Element_Tag* tag, int fontColour, int* err) override {
    Begin(shape, false, nullptr, fontColour, err);
  }
  /// `master`: the shape lies on a layout or master; `base` the character style every run starts
  /// from (a table's text style), or none.
  void Begin(_DRAW_ITEM* shape, bool master, const _PPT_CHAR_STYLE* base, int fontColour, int* err);
  void Close() override;

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  const PPT_OeplaceAtom* Placeholder() const;
  /// The style the text body inherits: its master placeholder's, else the masters' style of its
  /// placeholder type, else (no placeholder) the default.
  _PPT_STYLE* Master_Style() const;
  _PPT_TxBx* Box(int* err);

  _7_P_VIEWER* viewer_ = nullptr;
  Ref<_DRAW_ITEM> item_;
  Ref<_PPT_CHAR_STYLE> base_;
  bool master_ = false;
  int font_colour_ = _A_ShapeStyle_Hcy::kNoFontColour;
  bool has_list_style_ = false;
  Ref<_7_TextPrty_Hcy> body_;
  Ref<_P_Styles_Hcy> styles_;
  Ref<_XML_Prog_Hcy> paragraph_;
};

}  // namespace zq
