// The DrawingML text of shapes, read into the presentation text-box model: paragraphs
// (`a:p`), their properties (`a:pPr` and the levels of list styles), runs, breaks and fields,
// and character properties. Slides, table cells and the text boxes of workbooks share them; what
// a format adds (list styles from masters, placeholders) is laid over them by the caller.
#pragma once

#include <algorithm>
#include <string_view>

#include "ooxml/drawingml/colour.h"
#include "ooxml/drawingml/shape_properties.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "present/text/styles.h"
#include "present/text/text_box.h"

namespace zq {

/// Passes over an element with everything inside it, noting the first picture it holds (the
/// stand-in picture of an embedded object, whatever wraps it, or a picture bullet).
class _P_BlipFinder_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_BlipFinder_Hcy> New(void* app, int* err) { return Make<_P_BlipFinder_Hcy>(app, err); }
  void Begin() { embed.clear(); }
  _XML_Prog_Hcy* Progress(_XML_Element* item, int* err) override {
    *err = ERR_OK;
    if (item->Depth() < Depth()) return Fail(err, ERR_CORRUPT, this);
    _XML_Element_Tag* tag = AsTag(item);
    if (tag && tag->IsEndTag() && tag->Depth() == Depth()) return _XML_Prog_Hcy::Progress(item, err);
    if (tag && !tag->IsEndTag() && embed.empty() && tag->IsTag("a:blip")) {
      if (const AttrText id = AttrOf(tag, "r:embed")) embed.assign(id->data(), id->size());
    }
    return this;
  }
  // Relationship ids are short; a longer one is no id of this package.
  struct Id {
    char text[64];
    size_t size = 0;
    void clear() { size = 0; }
    bool empty() const { return size == 0; }
    void assign(const char* d, size_t n) {
      size = std::min(n, sizeof text);
      std::copy(d, d + size, text);
    }
    std::string_view view() const { return {text, size}; }
  } embed;
};

class _7_GradFill_Hcy;

/// The target a link of Open XML text or shapes keeps: "ppaction://hlinksldjump?N" for a jump to
/// the slide part numbered N, the action itself for other jumps within the show, else the
/// relationship's target (none when empty).
Ref<_STRING> PptxLinkTarget(void* app, AttrText action, std::string_view target, int* err);

/// Character properties (`a:rPr`, `a:defRPr`, `a:endParaRPr`) over a copy of a base style:
/// attributes, fonts, the text fill (solid or gradient), the underline's own colour
/// (`a:uFill`), the outer and inner shadows of `a:effectLst` and the run's link. Text outlines
/// are not read.
class _P_TextPrty_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_TextPrty_Hcy> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_P_TextPrty_Hcy>(app, err, viewer);
  }
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }
  /// A new style copied from `base` (or fresh), `colour` (an Open XML colour word, 0x80000000
  /// none) laid over it, then the element's attributes.
  void Begin(const _PPT_CHAR_STYLE* base, _XML_Element_Tag* tag, int colour, int* err);
  void Close() override;
  Ref<_PPT_CHAR_STYLE> TakeStyle() { return std::move(style_); }
  _XML_Prog_Hcy* Progress(_XML_Element* item, int* err) override;

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  void ReadAttributes(_XML_Element_Tag* tag);
  /// A child of `a:uFill` or `a:effectLst`.
  _XML_Prog_Hcy* ParseInside(_XML_Element_Tag* tag, int* err);
  _XML_Prog_Hcy* ReadColour(_XML_Element_Tag* tag, bool underline, int* err);
  void Hyperlink(_XML_Element_Tag* tag, int* err);

  /// Where the reader is: directly inside the element, inside `a:uFill` or inside
  /// `a:effectLst`.
  enum class Inside { kTop, kUnderlineFill, kEffects };

  _7_VIEWER* viewer_ = nullptr;
  Ref<_PPT_CHAR_STYLE_7> style_;
  Ref<_7_Color_Hcy> colour_;
  Ref<_7_GradFill_Hcy> gradient_;
  Inside inside_ = Inside::kTop;
  int inside_depth_ = 0;           // the depth of the `a:uFill` or `a:effectLst` being read
  bool underline_colour_ = false;  // the colour being read is the underline's
};

/// `a:lnSpc`, `a:spcBef`, `a:spcAft`: percent, or points /12 with bit 31; -1 when none.
class _P_LineSpacing_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_LineSpacing_Hcy> New(void* app, _7_VIEWER*, int* err) {
    return Make<_P_LineSpacing_Hcy>(app, err);
  }
  void Begin(_XML_Element_Tag* tag) {
    value = -1;
    line = tag->IsTag("a:lnSpc");
  }
  int value = -1;
  bool line = false;

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
};

/// `a:tabLst`: the stops replace those of the paragraph style.
class _TabList_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_TabList_Hcy> New(void* app, _7_VIEWER*, int* err) { return Make<_TabList_Hcy>(app, err); }
  void Begin(_PPT_PARA_STYLE* style) {
    style_ = style;
    style_->tabs.Close();
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;

 private:
  _PPT_PARA_STYLE* style_ = nullptr;
};

/// Paragraph properties: a list-style level (`a:defPPr`, `a:lvlNpPr`) with its character
/// properties, or the `a:pPr` of one paragraph.
class _P_Level_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_Level_Hcy> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_P_Level_Hcy>(app, err, viewer);
  }
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }

  /// A level `number` (-1 the default level) over a copy of `base`.
  void BeginLevel(const _PPT_STYLE_LEVEL* base, int number, int mode, _XML_Element_Tag* tag, int* err) {
    Close();
    level_ = _PPT_STYLE_LEVEL::New(app(), number, true, err);
    if (*err) return;
    if (base) level_->CopyFrom(base, err, mode);
    para_ = level_->para;
    if (!*err) ReadAttributes(tag);
  }
  /// One paragraph's properties over a copy of `base`; without `bullets` its bullet and
  /// numbering elements are passed over.
  void BeginPara(const _PPT_PARA_STYLE* base, _XML_Element_Tag* tag, bool bullets, int* err) {
    Close();
    bullets_ = bullets;
    para_ = _PPT_PARA_STYLE::New(app(), err);
    if (*err) return;
    if (base) para_->CopyFrom(base, err, -1);
    if (!*err) ReadAttributes(tag);
  }
  void Close() override {
    level_.reset();
    para_.reset();
    bullets_ = true;
    pending_ = nullptr;
    if (picture_) picture_->Begin();
  }
  Ref<_PPT_STYLE_LEVEL> TakeLevel() { return std::move(level_); }
  Ref<_PPT_PARA_STYLE> TakePara() { return std::move(para_); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  void ReadAttributes(_XML_Element_Tag* tag);

  _7_VIEWER* viewer_ = nullptr;
  Ref<_PPT_STYLE_LEVEL> level_;
  bool bullets_ = true;
  Ref<_PPT_PARA_STYLE> para_;
  const char* pending_ = nullptr;  // the colour element being read
  Ref<_7_Color_Hcy> colour_;
  Ref<_P_LineSpacing_Hcy> spacing_;
  Ref<_TabList_Hcy> tabs_;
  Ref<_P_TextPrty_Hcy> chars_;
  Ref<_P_BlipFinder_Hcy> picture_;  // the picture of `a:buBlip`
};

/// A run (`a:r`), a break (`a:br`) or a field (`a:fld`): its character style and text.
class _P_Chars_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_Chars_Hcy> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_P_Chars_Hcy>(app, err, viewer);
  }
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void Begin(_PPT_CHAR_STYLE* style, int colour, _XML_Element_Tag* tag) {
    Close();
    style_ = Ref<_PPT_CHAR_STYLE>(style);
    colour_ = colour;
    field = tag->IsTag("a:fld") ? _XML_P_Value::ToFieldType(AttrOf(tag, "type"), -1) : -1;
  }
  void Close() override {
    style_.reset();
    text_.reset();
    if (t_) t_->Close();
  }
  _PPT_CHAR_STYLE* Style() const { return style_.get(); }
  using _XML_Prog_Hcy::Text;
  _STRING* Text() const { return text_.get(); }
  int field = -1;

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  _7_VIEWER* viewer_ = nullptr;
  Ref<_PPT_CHAR_STYLE> style_;
  Ref<_STRING> text_;
  int colour_ = _A_ShapeStyle_Hcy::kNoFontColour;
  Ref<_P_TextPrty_Hcy> props_;
  Ref<_XML_Text_Hcy> t_;
};

/// One paragraph (`a:p`) appended to a text box.
class _P_Paras_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_Paras_Hcy> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_P_Paras_Hcy>(app, err, viewer);
  }
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }
  /// Appends to `box`; runs start from `base` (or the box's style level) with `colour` laid
  /// over their properties. Without `bullets` the paragraph shows no bullet or number.
  void Begin(_PPT_TxBx* box, const _PPT_CHAR_STYLE* base, int colour, bool bullets = true) {
    Close();
    box_ = box;
    bullets_ = bullets;
    base_ = Ref<_PPT_CHAR_STYLE>(const_cast<_PPT_CHAR_STYLE*>(base));
    colour_ = colour;
    first_ = box->Length();
  }
  /// The colour (an Open XML colour word) of runs to which neither the box's style nor the
  /// shape gives one; kNoFontColour leaves them without. Lasts until the next `Begin`.
  void SetFallbackColour(int colour) { fallback_colour_ = colour; }
  void Close() override {
    box_ = nullptr;
    fallback_colour_ = _A_ShapeStyle_Hcy::kNoFontColour;
    level_ = -1;
    para_.reset();
    chars_.reset();
    base_.reset();
    if (run_) run_->Close();
    if (props_) static_cast<_P_Level_Hcy*>(props_.get())->Close();
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  /// The paragraph and character style of the level `level_` of the box's style.
  void GetStyleLevel(int* err);
  void Add(const _STRING* text, uint16_t ch, int field, _PPT_CHAR_STYLE* style, int* err);

  _7_VIEWER* viewer_ = nullptr;
  _PPT_TxBx* box_ = nullptr;
  int level_ = -1;
  int first_ = 0;
  int colour_ = _A_ShapeStyle_Hcy::kNoFontColour;
  int fallback_colour_ = _A_ShapeStyle_Hcy::kNoFontColour;
  Ref<_PPT_PARA_STYLE> para_;
  Ref<_PPT_CHAR_STYLE> chars_;
  Ref<_PPT_CHAR_STYLE> base_;
  Ref<_P_Chars_Hcy> run_;
  Ref<_XML_Prog_Hcy> props_;  // a `_P_Level_Hcy`
  Ref<_P_TextPrty_Hcy> end_props_;
  bool break_ = false;
  bool bullets_ = true;
};

}  // namespace zq
