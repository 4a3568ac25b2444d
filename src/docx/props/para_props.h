// Paragraph properties: "w:pPr" of styles, document defaults and list levels into a
// `_W_PARA_STYLE` (`_7_W_Para_P_Hcy`), and that of body paragraphs with the run properties of the
// paragraph mark (`_W_Para_Style_Hcy`). Their children: tab stops and the list reference.
#pragma once

#include "docx/props/borders.h"
#include "docx/props/run_props.h"

namespace zq {

/// The justification code of a "w:jc" value (paragraphs, tables and list levels); the newer
/// "start" and "end" are left and right.
int WordParaAlign(AttrText value);

/// "w:numPr": the level and the list instance a paragraph names (-1 for each not given).
class _7_W_NumberInfo_P_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_7_W_NumberInfo_P_Hcy> New(void* app, int* err) { return Make<_7_W_NumberInfo_P_Hcy>(app, err); }
  void Begin() { level_ = id_ = -1; }
  int Level() const { return level_; }
  int Id() const { return id_; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;

 private:
  int level_ = -1;
  int id_ = -1;
};

/// "w:tabs": adds and clears stops of the properties it is begun on; inherited stops stay.
class _7_W_Tabs_P_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_7_W_Tabs_P_Hcy> New(void* app, int* err) { return Make<_7_W_Tabs_P_Hcy>(app, err); }
  void Begin(_W_PARA_STYLE* target) { target_ = target; }
  void Close() override { target_ = nullptr; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;

 private:
  _W_PARA_STYLE* target_ = nullptr;  // the parent's result
};

/// Bits of `_7_W_Para_P_Hcy::SetMask`: the properties an element stated.
enum W7ParaSet : uint32_t {
  k7ParaContextual = 0x1,
  k7ParaFrame = 0x2,
  k7ParaIndent = 0x4,
  k7ParaJustify = 0x8,
  k7ParaNumbering = 0x10,
  k7ParaPageBreak = 0x20,
  k7ParaBorders = 0x40,
  k7ParaShading = 0x100,
  k7ParaSpacing = 0x200,
  k7ParaTabs = 0x400,
};

class _7_W_Para_P_Hcy : public _XML_Prog_Hcy {
 public:
  static Ref<_7_W_Para_P_Hcy> New(void* app, _7_W_PROPS* props, int* err) {
    return Make<_7_W_Para_P_Hcy>(app, err, props);
  }
  void Construct(_7_W_PROPS* props, int* err) { props_ = props; }

  /// Starts a result copied from `inherited`, or from the document defaults when it is null.
  void Begin(const _W_PARA_STYLE* inherited, int* err);
  void Close() override;
  /// The properties read; the handler holds them until it is begun again.
  _W_PARA_STYLE* Result() const { return result_.get(); }
  uint32_t SetMask() const { return set_; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  /// "w:pStyle" named `style` (null when no style has the id): its paragraph properties replace
  /// all the result holds but what the element stated before the reference.
  virtual void SetStyle(_7_W_STYLE* style, int* err);

  _7_W_PROPS* props_ = nullptr;

 private:
  void ParseIndent(const _XML_Element_Tag* tag);
  void ParseSpacing(const _XML_Element_Tag* tag);
  void ParseFrame(const _XML_Element_Tag* tag);

  Ref<_W_PARA_STYLE> result_;
  uint32_t set_ = 0;
  uint32_t stated_ = 0;  // the properties stated so far, one bit each (`ParaStated`)
  Ref<_7_W_NumberInfo_P_Hcy> numbering_;
  Ref<_7_W_Border_P_Hcy> borders_;
  Ref<_7_W_Tabs_P_Hcy> tabs_;
};

/// "w:pPr" of a body paragraph. Besides the paragraph's properties it tells what its runs start
/// from (the run properties of its style, else of the default paragraph style, else the
/// document defaults) and the run properties of its mark, which apply to the mark alone. Its
/// indent flags (`grfIndSet`) tell only the indents the paragraph states itself.
class _W_Para_Style_Hcy final : public _7_W_Para_P_Hcy {
 public:
  static Ref<_W_Para_Style_Hcy> New(void* app, _7_W_PROPS* props, int* err) {
    return Make<_W_Para_Style_Hcy>(app, err, props);
  }

  /// Starts from the default paragraph style (the one the paragraph has without "w:pStyle").
  void BeginPara(int* err);
  void Close() override;

  /// The paragraph style named, or null.
  _7_W_STYLE* Style() const { return style_; }
  /// What the paragraph's runs start from.
  _W_CHAR_STYLE* RunBase() const { return run_base_.get(); }
  /// The run properties of the mark; null when the element gave none (the mark then takes
  /// `RunBase`). A tracked deletion of the mark is kept there: whether the paragraph goes with
  /// it depends on what else it holds, which only the body reader knows.
  _W_CHAR_STYLE* MarkCharStyle() const { return mark_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void SetStyle(_7_W_STYLE* style, int* err) override;

 private:
  _7_W_STYLE* style_ = nullptr;  // lives in the style list
  Ref<_W_CHAR_STYLE> run_base_;
  Ref<_W_CHAR_STYLE> mark_;
  Ref<_7_W_Char_P_Hcy> run_;
};

}  // namespace zq
