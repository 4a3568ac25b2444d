// DrawingML text bodies ("a:txBody", "dsp:txBody") of the shapes that the shared readers make
// inside a Word document, such as the shapes of a SmartArt drawing: each "a:p" becomes a Word
// paragraph of the text-box story, and the shape shows them as its text box.
#include <string_view>

#include "docx/objects/object_base.h"
#include "docx/props/dml_props.h"
#include "ooxml/drawingml/nested.h"
#include "ooxml/drawingml/shape_properties.h"
#include "word/model/records.h"

namespace zq {
namespace {

constexpr uint16_t kLineBreak = 11;
constexpr uint16_t kParaMark = 13;

/// One "a:p": its properties, its runs ("a:r", "a:fld"), line breaks and the mark's properties.
class _W_Txbox_Para_Hcy final : public _XML_Prog_Hcy, protected NestedOwner {
 public:
  static Ref<_W_Txbox_Para_Hcy> New(void* app, _7_W_CONTEXT* context, int* err) {
    return Make<_W_Txbox_Para_Hcy>(app, err, context);
  }
  void Construct(_7_W_CONTEXT* context, int* err) { context_ = context; }

  /// Writes with `creater`; `colour` (0x80000000 none) is the text colour of the shape's style.
  void Begin(_W_Char_Creater* creater, int colour) {
    Close();
    creater_ = creater;
    colour_ = colour;
  }
  void Close() override {
    para_.reset();
    done_.reset();
    para_style_.reset();
    run_style_.reset();
    mark_style_.reset();
    coloured_.reset();
    open_ = false;
  }
  /// The finished paragraph, once the element has ended.
  Ref<_W_TEXT_PARA> TakePara() { return std::move(done_); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override;
  void NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  /// The paragraph is begun before its first character, in the properties read so far.
  void Open(int* err);
  /// Run properties over the paragraph's: read from `tag` in `*into`, or the plain ones.
  _XML_Prog_Hcy* StartRunProps(_XML_Element_Tag* tag, Ref<_W_CHAR_STYLE>* into, int* err);
  _W_CHAR_STYLE* PlainRun(int* err);

  _7_W_CONTEXT* context_ = nullptr;
  _W_Char_Creater* creater_ = nullptr;
  int colour_ = kWordColorNotSet;
  bool open_ = false;
  Ref<_W_TEXT_PARA> para_;
  Ref<_W_TEXT_PARA> done_;
  Ref<_W_PARA_STYLE> para_style_;
  Ref<_W_CHAR_STYLE> run_style_;           // of the run being read
  Ref<_W_CHAR_STYLE> mark_style_;          // "a:endParaRPr"
  Ref<_W_CHAR_STYLE> coloured_;            // the plain run in the shape style's colour
  Ref<_W_CHAR_STYLE>* reading_ = nullptr;  // where the run properties being read go
  Ref<_W_ParaPrty_Hcy> para_props_;
  Ref<_W_TextPrty_Hcy> run_props_;
  Ref<_XML_Text_Hcy> text_;
  Ref<_7_Nested_Hcy> run_;
};

_W_CHAR_STYLE* _W_Txbox_Para_Hcy::PlainRun(int* err) {
  _W_CHAR_STYLE* plain = context_->DefaultRunStyle();
  if (colour_ == kWordColorNotSet || !plain) return plain;
  // Runs that state no colour take the shape style's.
  if (!coloured_) coloured_ = plain->CloneRecord(err);
  if (*err) return nullptr;
  coloured_->cv = colour_;
  return coloured_.get();
}

void _W_Txbox_Para_Hcy::Open(int* err) {
  if (open_ || *err) return;
  Ref<_W_PARA_STYLE> props = para_style_ ? context_->Document()->InternPara(para_style_.get())
                                         : Ref<_W_PARA_STYLE>(context_->DefaultParaStyle());
  para_ = creater_->BeginPara(std::move(props), err);
  open_ = !*err;
}

_XML_Prog_Hcy* _W_Txbox_Para_Hcy::StartRunProps(_XML_Element_Tag* tag, Ref<_W_CHAR_STYLE>* into, int* err) {
  if (!run_props_) run_props_ = _W_TextPrty_Hcy::New(app(), context_->Props(), err);
  if (*err) return nullptr;
  _W_CHAR_STYLE* plain = PlainRun(err);
  if (!*err) run_props_->Begin(plain, tag, colour_, err);
  if (*err) return nullptr;
  reading_ = into;
  return run_props_.get();
}

_XML_Prog_Hcy* _W_Txbox_Para_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!creater_) return Start_NoDefinition(tag, err);
  if (tag->IsTag("a:pPr") && !open_) {
    if (!para_props_) para_props_ = _W_ParaPrty_Hcy::New(app(), context_->Props(), err);
    if (!*err) para_props_->Begin(context_->DefaultParaStyle(), tag, err);
    if (*err) return this;
    return Begin_Child(para_props_, tag, err);
  }
  if (tag->IsTag("a:endParaRPr")) {
    _XML_Prog_Hcy* props = StartRunProps(tag, &mark_style_, err);
    return props ? Begin_Child(Ref<_XML_Prog_Hcy>(props), tag, err) : this;
  }
  if (tag->IsTag("a:br")) {
    Open(err);
    _W_CHAR_STYLE* plain = *err ? nullptr : PlainRun(err);
    if (!*err) creater_->AddChar(context_->InternRun(plain).get(), kLineBreak, err);
    if (*err) return this;
    return Start_NoDefinition(tag, err);
  }
  if ((tag->IsTag("a:r") || tag->IsTag("a:fld")) && !tag->IsEmptyTag()) {
    run_style_.reset();
    return Begin_Child(PrepareNested(app(), &run_, this, 0, err), tag, err);
  }
  return Start_NoDefinition(tag, err);
}

_XML_Prog_Hcy* _W_Txbox_Para_Hcy::ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) {
  if (tag->IsTag("a:rPr")) {
    _XML_Prog_Hcy* props = StartRunProps(tag, &run_style_, err);
    return props ? at->Child(Ref<_XML_Prog_Hcy>(props), tag, err) : at;
  }
  if (tag->IsTag("a:t") && !tag->IsEmptyTag()) {
    if (!text_) text_ = _XML_Text_Hcy::New(app(), err);
    if (*err) return at;
    text_->Begin();
    return at->Child(text_, tag, err);
  }
  return at->Skip(tag, err);
}

void _W_Txbox_Para_Hcy::NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) {
  if (child == run_props_.get()) return Update_Child(child, err);
  if (child != text_.get()) return;
  const std::string_view text = text_->View();
  if (!text.empty()) {
    Open(err);
    _W_CHAR_STYLE* style = *err || run_style_ ? run_style_.get() : PlainRun(err);
    if (*err) return;
    creater_->AddText(context_->InternRun(style).get(), text, err);
  }
  text_->Close();
}

void _W_Txbox_Para_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == para_props_.get()) {
    if (para_props_->Result()) para_style_ = Ref<_W_PARA_STYLE>(para_props_->Result());
    para_props_->Close();
  } else if (child == run_props_.get()) {
    if (reading_ && run_props_->Result()) *reading_ = Ref<_W_CHAR_STYLE>(run_props_->Result());
    reading_ = nullptr;
    run_props_->Close();
  }
}

void _W_Txbox_Para_Hcy::End(int* err) {
  Open(err);
  _W_CHAR_STYLE* style = *err || mark_style_ ? mark_style_.get() : PlainRun(err);
  if (*err) return;
  Ref<_W_CHAR_STYLE> mark = context_->InternRun(style);
  done_ = creater_->EndPara(mark.get(), kParaMark, err);
  open_ = false;
  para_.reset();
}

/// The text body of one shape.
class _W_TextBody_Hcy final : public _7_TextBody_Hcy {
 public:
  static Ref<_W_TextBody_Hcy> New(void* app, _7_W_OBJECTS* objects, int* err) {
    return Make<_W_TextBody_Hcy>(app, err, objects);
  }
  void Construct(_7_W_OBJECTS* objects, int* err) { objects_ = objects; }

  void Begin(_DRAW_ITEM* shape, _XML_Element_Tag* tag, int colour, int* err) override {
    Close();
    if (!shape) return Fail(err, ERR_BAD_ARGUMENT);
    *err = ERR_OK;
    shape_ = Ref<_DRAW_ITEM>(shape);
    colour_ = colour;
    // Inside a text box the text-box story is being written: such shapes show no text.
    _7_W_CONTEXT* context = objects_->Context();
    creater_ = context && !objects_->OpenBox() ? context->Creater(kRangeTextBoxes) : nullptr;
  }
  void Close() override {
    shape_.reset();
    creater_ = nullptr;
    first_ = last_ = nullptr;
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (!shape_) return Start_NoDefinition(tag, err);
    if (tag->IsTag("a:bodyPr")) {
      if (!body_) body_ = _7_TextPrty_Hcy::New(app(), objects_->Viewer(), err);
      if (!*err) body_->Begin(tag, err);
      if (*err) return this;
      return Begin_Child(body_, tag, err);
    }
    if ((tag->IsTag("a:p") || tag->IsTag("w:p")) && !tag->IsEmptyTag() && creater_) {
      if (!para_) para_ = _W_Txbox_Para_Hcy::New(app(), objects_->Context(), err);
      if (*err) return this;
      para_->Begin(creater_, colour_);
      return Begin_Child(para_, tag, err);
    }
    return Start_NoDefinition(tag, err);
  }
  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    if (child == body_.get()) {
      if (body_->TextStyle()) shape_->SetTextStyle(body_->TextStyle());
      body_->Close();
    } else if (child == para_.get()) {
      Ref<_W_TEXT_PARA> para = para_->TakePara();
      para_->Close();
      if (!para) return;
      creater_->Story()->AppendPara(para.get());
      if (!first_) first_ = para.get();
      last_ = para.get();
    }
  }
  void End(int* err) override {
    if (!first_) return;
    // The shape's box is in EMU of the frame it stands in.
    const int width = EmuToTwips(shape_->frame_width), height = EmuToTwips(shape_->frame_height);
    objects_->AddTextBox(shape_.get(), first_, last_, width, height, err);
  }

 private:
  _7_W_OBJECTS* objects_ = nullptr;
  Ref<_DRAW_ITEM> shape_;
  int colour_ = _A_ShapeStyle_Hcy::kNoFontColour;
  _W_Char_Creater* creater_ = nullptr;
  _W_BASE_PARA* first_ = nullptr;  // the story holds them
  _W_BASE_PARA* last_ = nullptr;
  Ref<_7_TextPrty_Hcy> body_;
  Ref<_W_Txbox_Para_Hcy> para_;
};

}  // namespace

Ref<_7_TextBody_Hcy> NewTextBodyHandler(void* app, _7_W_OBJECTS* objects, int* err) {
  Ref<_W_TextBody_Hcy> handler = _W_TextBody_Hcy::New(app, objects, err);
  return *err ? nullptr : Ref<_7_TextBody_Hcy>(handler.get());
}

}  // namespace zq
