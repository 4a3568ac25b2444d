// DrawingML text properties of text bodies shown inside a Word document (shapes, charts,
// SmartArt): run properties ("a:rPr", "a:defRPr", "a:endParaRPr") into a `_W_CHAR_STYLE`,
// paragraph properties ("a:pPr" with its spacing and tab list) into a `_W_PARA_STYLE`. Each
// handler ends at the element it was begun on, whatever its name.
#pragma once

#include "docx/props/styles.h"
#include "drawing/style/fill_style.h"
#include "ooxml/drawingml/colour.h"
#include "ooxml/xml/handler.h"

namespace zq {

class _W_TextPrty_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_W_TextPrty_Hcy> New(void* app, _7_W_PROPS* props, int* err) {
    return Make<_W_TextPrty_Hcy>(app, err, props);
  }
  void Construct(_7_W_PROPS* props, int* err) { props_ = props; }

  /// Starts from `inherited` (null: the document defaults) with the attributes of `tag`; a
  /// `colour` other than 0x80000000 (the shape style's font colour) is the text colour first.
  void Begin(const _W_CHAR_STYLE* inherited, const _XML_Element_Tag* tag, int colour, int* err);
  void Close() override { result_.reset(); }
  _W_CHAR_STYLE* Result() const { return result_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  void ParseAttributes(const _XML_Element_Tag* tag);

  _7_W_PROPS* props_ = nullptr;
  Ref<_W_CHAR_STYLE> result_;
  Ref<_7_Color_Hcy> colour_;
};

/// "a:lnSpc", "a:spcBef", "a:spcAft": one spacing, in percent of a line or in twips.
class _W_LineSpacing_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_W_LineSpacing_Hcy> New(void* app, int* err) { return Make<_W_LineSpacing_Hcy>(app, err); }
  void Begin(int which) {
    which_ = which;
    value_ = -1;
    percent_ = false;
  }
  int Which() const { return which_; }
  /// The value read; -1 when none.
  int Value() const { return value_; }
  bool IsPercent() const { return percent_; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;

 private:
  int which_ = 0;
  int value_ = -1;
  bool percent_ = false;
};

class _W_ParaPrty_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_W_ParaPrty_Hcy> New(void* app, _7_W_PROPS* props, int* err) {
    return Make<_W_ParaPrty_Hcy>(app, err, props);
  }
  void Construct(_7_W_PROPS* props, int* err) { props_ = props; }

  /// Starts from `inherited` (null: the document defaults) with the attributes of `tag`.
  void Begin(const _W_PARA_STYLE* inherited, const _XML_Element_Tag* tag, int* err);
  void Close() override { result_.reset(); }
  _W_PARA_STYLE* Result() const { return result_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  void ParseAttributes(const _XML_Element_Tag* tag);

  _7_W_PROPS* props_ = nullptr;
  Ref<_W_PARA_STYLE> result_;
  Ref<_W_LineSpacing_Hcy> spacing_;
  Ref<_XML_Prog_Hcy> tabs_;
};

}  // namespace zq
