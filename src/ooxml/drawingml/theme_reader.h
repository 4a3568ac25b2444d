// The reader of a theme part (`a:theme`) into a `_Theme`: the colour scheme, the fill, line and
// background style lists, and the font scheme. Effect styles are not kept.
//
// Colours inside the theme are read before the theme is installed, so scheme colours there (the
// placeholder colour of the style lists above all) stay tokens resolved when drawing.
#pragma once

#include "ooxml/drawingml/fills.h"
#include "ooxml/drawingml/nested.h"
#include "ooxml/drawingml/shape_properties.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "ooxml/xml/part_reader.h"

namespace zq {

/// `a:fillStyleLst` or `a:bgFillStyleLst`: each fill appended to its list.
class _FillStyle_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void Begin(_Theme* theme, bool background) {
    theme_ = theme;
    background_ = background;
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  void Append(_FILL_STYLE* fill, int* err);
  _7_VIEWER* viewer_ = nullptr;
  _Theme* theme_ = nullptr;  // the elements handler holds it
  bool background_ = false;
  Ref<_7_PicFill_Hcy> picture_;
  Ref<_7_GradFill_Hcy> gradient_;
  Ref<_7_PatFill_Hcy> pattern_;
  Ref<_7_SolidFill_Hcy> solid_;
};

/// `a:lnStyleLst`: each `a:ln` appended to the line list.
class _LineStyle_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void Begin(_Theme* theme) { theme_ = theme; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  _7_VIEWER* viewer_ = nullptr;
  _Theme* theme_ = nullptr;
  Ref<_7_OLine_Hcy> line_;
};

/// `a:theme`; its `a:themeElements` make the theme.
class _Theme_Hcy final : public _XML_Prog_Hcy, protected NestedOwner {
 public:
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void Close() override { theme_.reset(); }
  Ref<_Theme> TakeTheme() { return std::move(theme_); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override;
  void NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) override;

 private:
  // Nested elements, each with its own handler slot.
  enum Which { kElements, kColours, kFormats, kFonts, kMajor, kMinor, kWhich };
  _XML_Prog_Hcy* Enter(_7_Nested_Hcy* at, Which which, _XML_Element_Tag* tag, int* err);
  void AddFont(int group, _XML_Element_Tag* tag, int* err);

  _7_VIEWER* viewer_ = nullptr;
  Ref<_Theme> theme_;
  Ref<_ColorScheme> scheme_;
  Ref<_7_Nested_Hcy> nested_[kWhich];
  Ref<_7_Color_Hcy> colour_;
  int slot_ = -1;
  Ref<_FillStyle_Hcy> fills_;
  Ref<_LineStyle_Hcy> lines_;
};

class _THEME_PARSE final : public _XML_Part_Reader {
 public:
  static Ref<_THEME_PARSE> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_THEME_PARSE>(app, err, viewer);
  }
  void Construct(_7_VIEWER* viewer, int* err);

  /// Opens the part with its relationships.
  void Begin(_ZIP_Stream* part, int* err);
  /// One step; `ERR_CONTINUE` while the part goes on. The part's relationships are the viewer's
  /// current table only while a step runs.
  void Progress(int* err);
  void Close();
  /// The theme read; null before the end or when the part had no theme elements.
  _Theme* Theme() const { return theme_.get(); }

 protected:
  _XML_Parse* Parser() override { return rships_ ? rships_->Parser() : nullptr; }
  _XML_Prog_Hcy* Parse_Root(_XML_Element_Tag* tag, int* err) override;
  void Root_Ended(int* err) override;
  void ClosePart() override;

 private:
  _7_VIEWER* viewer_ = nullptr;
  Ref<_XML_Rship_Parse> rships_;
  Ref<_Theme> theme_;
  Ref<_Theme_Hcy> root_;
};

}  // namespace zq
