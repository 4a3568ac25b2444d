/*
 * Turns the children of a paragraph, hyperlink or simple field into calls on one shared creater,
 * which holds the paragraph being written. BeginParagraph or BeginField sets the state, ParseChild
 * picks what handles a child tag, Update_Child takes back the style that a finished child leaves,
 * and End writes the closing mark. A hyperlink or simple field goes to a nested handler of this
 * same class, which writes to the same creater and hands its last style up. Two styles carry the
 * state: the base that runs start from, and the last run's, which field marks and bookmarks take.
 */
#include "docx/read/paragraph.h"

#include "docx/read/context.h"
#include "docx/read/names.h"
#include "docx/read/run.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/values/xml_value.h"

namespace zq {

// Drops what belongs to one paragraph or field, including a finished paragraph that was not taken.
// The child handlers stay, to be set up again at their next use.
void _W_Para_Hcy::Close() {
  creater_ = nullptr;
  run_base_.reset();
  mark_props_.reset();
  last_run_.reset();
  done_.reset();
  field_begun_ = false;
}

void _W_Para_Hcy::BeginParagraph(_W_Char_Creater* creater, _XML_Element_Tag* tag, uint16_t mark, int* err) {
  Close();
  ResetWrappers();
  creater_ = creater;
  mode_ = kParagraph;
  mark_ = mark;
  // Runs start from the paragraph style's run properties, never from the mark's or from the
  // run before them.
  run_base_ = Ref<_W_CHAR_STYLE>(context_->DefaultRunStyle());
  creater_->BeginPara(Ref<_W_PARA_STYLE>(context_->DefaultParaStyle()), err);
}

void _W_Para_Hcy::BeginField(int mode, _W_Char_Creater* creater, _W_CHAR_STYLE* run_base,
                             _W_CHAR_STYLE* current, _XML_Element_Tag* tag, int* err) {
  Close();
  ResetWrappers();
  creater_ = creater;
  mode_ = mode;
  run_base_ = Ref<_W_CHAR_STYLE>(run_base);
  // Left empty when the two are the same style: CurrentStyle() then falls back to the base.
  if (current != run_base) last_run_ = Ref<_W_CHAR_STYLE>(current);
  // Without an instruction no field is written, but the runs inside are still read. field_begun_
  // stays false, so End() writes no end mark either.
  if (mode == kSimpleField && !tag->HasAttr(_W_CStr::c_w_instr)) return;
  WriteInstruction(tag, err);
  if (*err) return;
  field_begun_ = true;
  // An empty element has no result: the field ends at once.
  if (!tag->IsClosed()) {
    Ref<_W_CHAR_STYLE> special = context_->SpecialStyle(CurrentStyle(), err);
    if (!*err) creater_->AddSpecial(special.get(), kSpecFieldSeparator, err);
  }
}

void _W_Para_Hcy::WriteInstruction(_XML_Element_Tag* tag, int* err) {
  using namespace _W_CStr;
  // Both styles are made before the first mark, so a failure here leaves no begin mark behind.
  Ref<_W_CHAR_STYLE> special = context_->SpecialStyle(CurrentStyle(), err);
  Ref<_W_CHAR_STYLE> plain = context_->InternRun(CurrentStyle());
  if (*err) return;
  creater_->AddSpecial(special.get(), kSpecFieldBegin, err);
  if (*err) return;
  if (mode_ == kSimpleField) return creater_->AddText(plain.get(), tag->AttrView(c_w_instr), err);
  creater_->AddText(plain.get(), "HYPERLINK", err);
  std::string_view target;
  // A relationship id decides alone; the anchor is read only without one. A target x gives
  // HYPERLINK "x", and an empty target leaves the bare word HYPERLINK.
  if (tag->HasAttr(c_r_id)) {
    if (_Rship* rship = context_->Relationship(tag->AttrView(c_r_id))) target = rship->Target();
  } else {
    target = tag->AttrView(c_w_anchor);
  }
  if (target.empty() || *err) return;
  creater_->AddText(plain.get(), " \"", err);
  if (!*err) creater_->AddText(plain.get(), target, err);
  if (!*err) creater_->AddText(plain.get(), "\"", err);
}

_XML_Prog_Hcy* _W_Para_Hcy::ParseChild(_XML_Element_Tag* tag, int* err) {
  using namespace _W_CStr;
  if (tag->IsTag(c_w_r)) return StartRun(tag, err);
  // Only a paragraph takes these properties; inside a hyperlink or simple field the tag falls
  // through to the end and is passed over.
  if (tag->IsTag(c_w_pPr) && mode_ == kParagraph) {
    if (!props_) props_ = _W_Para_Style_Hcy::New(app(), context_->Props(), err);
    if (!*err) props_->BeginPara(err);
    if (*err) return this;
    return Begin_Child(props_, tag, err);
  }
  if (tag->IsTag(c_w_hyperlink)) return StartField(kHyperlink, tag, err);
  if (tag->IsTag(c_w_fldSimple)) return StartField(kSimpleField, tag, err);
  if (tag->IsTag(c_w_bookmarkStart)) {
    Bookmark(tag, err);
  } else if (tag->IsTag(c_w_commentRangeStart)) {
    creater_->CommentRangeStart(_XML_Value::ToInt(AttrOf(tag, c_w_id), -1), err);
  } else if (tag->IsTag(c_w_commentRangeEnd)) {
    creater_->CommentRangeEnd(_XML_Value::ToInt(AttrOf(tag, c_w_id), -1));
  }
  // Deleted text, moved-away text and everything unknown are passed over.
  return Start_NoDefinition(tag, err);
}

_XML_Prog_Hcy* _W_Para_Hcy::StartRun(_XML_Element_Tag* tag, int* err) {
  if (tag->IsClosed()) return this;
  if (!run_) run_ = _W_Run_Hcy::New(app(), context_, err);
  if (*err) return this;
  run_->BeginRun(creater_, run_base_.get());
  return Begin_Child(run_, tag, err);
}

_XML_Prog_Hcy* _W_Para_Hcy::StartField(int mode, _XML_Element_Tag* tag, int* err) {
  if (!nested_) nested_ = New(app(), context_, err);
  if (*err) return this;
  nested_->BeginField(mode, creater_, run_base_.get(), CurrentStyle(), tag, err);
  if (*err) return this;
  return Begin_Child(nested_, tag, err);
}

void _W_Para_Hcy::Bookmark(_XML_Element_Tag* tag, int* err) {
  if (!tag->HasAttr(_W_CStr::c_w_name)) return;
  Ref<_STRING> name(tag->Attr_Value(_W_CStr::c_w_name, err));
  Ref<_W_CHAR_STYLE> props = context_->InternRun(CurrentStyle());
  if (*err) return;
  // The name is registered first because the next call moves it away.
  context_->Document()->BookmarkNames().Add(name, err);
  if (!*err) creater_->AddBookmark(props.get(), std::move(name), err);
}

void _W_Para_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == run_.get()) {
    last_run_ = Ref<_W_CHAR_STYLE>(run_->RunStyle(err));
  } else if (child == nested_.get()) {
    // The field's last run stays the style in force after it.
    if (nested_->last_run_) last_run_ = nested_->last_run_;
  } else if (child == props_.get() && props_->Result()) {
    _W_TEXT_PARA* para = creater_->OpenPara();
    // The paragraph was opened with the default style, so the one just read replaces it in place.
    // Runs read after this start from the new base; runs already written keep theirs.
    if (para) para->SetParaStyle(context_->Document()->InternPara(props_->Result()));
    if (props_->RunBase()) run_base_ = Ref<_W_CHAR_STYLE>(props_->RunBase());
    mark_props_ = Ref<_W_CHAR_STYLE>(props_->MarkCharStyle());
  }
}

_W_CHAR_STYLE* _W_Para_Hcy::MarkStyle() const { return mark_props_ ? mark_props_.get() : run_base_.get(); }

void _W_Para_Hcy::End(int* err) {
  if (*err) return;
  if (mode_ == kParagraph) {
    // A deleted mark joins the paragraph to the next; text before it survives, so only a
    // paragraph of nothing but its mark goes with it.
    _W_CHAR_STYLE* props = MarkStyle();
    Ref<_W_CHAR_STYLE> kept;
    if (props && props->fRMarkDel && creater_->OpenPara() && creater_->OpenPara()->Length() > 0) {
      // The flag is cleared in a copy, since the record itself is still held as the mark's style
      // or the run base. With 5 characters in the paragraph a deleted mark loses its flag; with
      // none it keeps it.
      kept = props->CloneRecord(err);
      if (*err) return;
      kept->fRMarkDel = 0;
      props = kept.get();
    }
    Ref<_W_CHAR_STYLE> mark = context_->InternRun(props);
    done_ = creater_->EndPara(mark.get(), mark_, err);
    return;
  }
  if (!field_begun_) return;
  Ref<_W_CHAR_STYLE> special = context_->SpecialStyle(CurrentStyle(), err);
  if (!*err) creater_->AddSpecial(special.get(), kSpecFieldEnd, err);
}

}  // namespace zq
