// The inline dispatcher: reads the content of a paragraph, and of the hyperlinks and simple
// fields inside it, into the paragraph that the creater has open. Runs, fields, bookmarks and
// comment ranges are read the same way whatever container holds them; wrappers (content
// controls, smart tags, custom XML, insertions, moves) are read through.
#pragma once

#include <cstdint>

#include "docx/props/para_props.h"
#include "docx/read/container.h"
#include "docx/read/creater.h"
#include "docx/read/run.h"

namespace zq {

class _7_W_CONTEXT;

class _W_Para_Hcy final : public _W_Container_Hcy {
 public:
  enum Mode : int { kParagraph = 0, kHyperlink = 1, kSimpleField = 2 };

  static Ref<_W_Para_Hcy> New(void* app, _7_W_CONTEXT* context, int* err) {
    return Make<_W_Para_Hcy>(app, err, context);
  }
  void Construct(_7_W_CONTEXT* context, int* err) { context_ = context; }
  void Close() override;

  /// A paragraph ("w:p") written with `creater`, ended by `mark`; call before entering `tag`.
  void BeginParagraph(_W_Char_Creater* creater, _XML_Element_Tag* tag, uint16_t mark, int* err);
  /// The finished paragraph, taken once after the handler has ended.
  Ref<_W_TEXT_PARA> TakePara() { return std::move(done_); }

 protected:
  _XML_Prog_Hcy* ParseChild(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  /// A hyperlink or simple field inside this container: its field begin is written now.
  /// Its marks and instruction take `current`, the style of the run before it (or its base).
  void BeginField(int mode, _W_Char_Creater* creater, _W_CHAR_STYLE* run_base, _W_CHAR_STYLE* current,
                  _XML_Element_Tag* tag, int* err);
  void WriteInstruction(_XML_Element_Tag* tag, int* err);
  _XML_Prog_Hcy* StartRun(_XML_Element_Tag* tag, int* err);
  _XML_Prog_Hcy* StartField(int mode, _XML_Element_Tag* tag, int* err);
  void Bookmark(_XML_Element_Tag* tag, int* err);
  _W_CHAR_STYLE* MarkStyle() const;
  /// The style in force: the last finished run's, else what runs start from.
  _W_CHAR_STYLE* CurrentStyle() const { return last_run_ ? last_run_.get() : run_base_.get(); }

  _7_W_CONTEXT* context_ = nullptr;
  _W_Char_Creater* creater_ = nullptr;
  int mode_ = kParagraph;
  uint16_t mark_ = kCharParaMark;
  bool field_begun_ = false;
  Ref<_W_CHAR_STYLE> run_base_;    // what runs start from: the paragraph style's run properties
  Ref<_W_CHAR_STYLE> mark_props_;  // the paragraph mark's own properties
  Ref<_W_CHAR_STYLE> last_run_;    // the last run's properties, for field marks and bookmarks
  Ref<_W_TEXT_PARA> done_;
  Ref<_W_Run_Hcy> run_;
  Ref<_W_Para_Hcy> nested_;  // hyperlinks and simple fields inside this container
  Ref<_W_Para_Style_Hcy> props_;
};

}  // namespace zq
