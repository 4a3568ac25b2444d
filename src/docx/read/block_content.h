// The block dispatcher: reads the paragraphs and tables of any story container (the body of a
// section, a cell, a note, a header or footer, a comment, a text box) and hands each finished
// block, in document order, to the container's owner. Content controls, custom XML, insertions
// and moves are read through as if they were not there.
#pragma once

#include "base/objects/object.h"
#include "docx/read/container.h"
#include "docx/read/creater.h"
#include "docx/read/paragraph.h"

namespace zq {

class _7_W_CONTEXT;
class _W_Table_Hcy;

/// Takes the blocks of one container: text paragraphs and table rows.
class WParaSink {
 public:
  virtual void TakePara(_W_BASE_PARA* para, int* err) = 0;

 protected:
  ~WParaSink() = default;
};

class _W_Paras_Hcy : public _W_Container_Hcy {
 public:
  static Ref<_W_Paras_Hcy> New(void* app, _7_W_CONTEXT* context, int* err) {
    return Make<_W_Paras_Hcy>(app, err, context);
  }
  void Construct(_7_W_CONTEXT* context, int* err) { context_ = context; }

  /// Sets up the reading of `tag`'s content with `creater` into `sink`; `level` is the table
  /// nesting of the container (0 outside tables). Then hand `tag` to `Enter` or `Begin_Child`.
  void Begin(_W_Char_Creater* creater, WParaSink* sink, int level);
  void Close() override;

  /// Blocks handed over since `Begin`.
  int BlockCount() const { return blocks_; }
  _7_W_CONTEXT* Context() const { return context_; }
  _W_Char_Creater* Creater() const { return creater_; }
  int Level() const { return level_; }

 protected:
  _XML_Prog_Hcy* ParseChild(_XML_Element_Tag* tag, int* err) final;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  /// A child that is neither a paragraph nor a table (a cell's properties); skipped here.
  virtual _XML_Prog_Hcy* ParseOther(_XML_Element_Tag* tag, int* err) { return Start_NoDefinition(tag, err); }

 private:
  _7_W_CONTEXT* context_ = nullptr;
  _W_Char_Creater* creater_ = nullptr;
  WParaSink* sink_ = nullptr;
  int level_ = 0;
  int blocks_ = 0;
  Ref<_W_Para_Hcy> para_;
  Ref<_XML_Prog_Hcy> table_;  // a `_W_Table_Hcy`
};

}  // namespace zq
