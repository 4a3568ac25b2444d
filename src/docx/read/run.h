// The run reader: writes the text, the control characters, the field marks, the note and
// comment references, symbols, absolute tabs and anchored objects of one "w:r".
#pragma once

#include <cstdint>
#include <string_view>

#include "docx/props/run_props.h"
#include "docx/read/creater.h"
#include "docx/read/object_record.h"
#include "docx/read/ruby.h"
#include "ooxml/xml/handler.h"

namespace zq {

class _7_W_CONTEXT;

class _W_Run_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_W_Run_Hcy> New(void* app, _7_W_CONTEXT* context, int* err) {
    return Make<_W_Run_Hcy>(app, err, context);
  }
  void Construct(_7_W_CONTEXT* context, int* err) { context_ = context; }
  void Close() override;

  /// Sets up the run: text goes into the creater's open paragraph in properties that start from
  /// `run_base`. Call before entering the "w:r".
  void BeginRun(_W_Char_Creater* creater, _W_CHAR_STYLE* run_base);
  /// The run's properties (interned).
  _W_CHAR_STYLE* RunStyle(int* err);

  /// Writes text of the run (a "w:t" piece).
  void WriteText(std::string_view utf8, int* err);
  /// A check box whose state decides the next field mark.
  void SetCheckBox(bool checked) { creater_->SetCheckBox(checked); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  void Special(uint16_t code, int* err);
  void FieldChar(_XML_Element_Tag* tag, int* err);
  void NoteReference(_XML_Element_Tag* tag, bool endnote, int* err);
  void CommentReference(_XML_Element_Tag* tag, int* err);
  void Symbol(_XML_Element_Tag* tag, int* err);
  void AbsoluteTab(_XML_Element_Tag* tag, int* err);
  void AddObject(const WObjectRecord& record, int* err);
  _XML_Prog_Hcy* StartObject(int kind, _XML_Element_Tag* tag, int* err);

  _7_W_CONTEXT* context_ = nullptr;
  _W_Char_Creater* creater_ = nullptr;
  Ref<_W_CHAR_STYLE> base_;
  Ref<_W_CHAR_STYLE> style_;  // interned on first use
  Ref<_XML_Prog_Hcy> text_;
  Ref<_XML_Prog_Hcy> fld_char_;
  Ref<_7_W_Char_P_Hcy> props_;
  Ref<_W_Ruby_Hcy> ruby_;
  Ref<_7_W_Object_Hcy> objects_[kObjectKinds];
};

}  // namespace zq
