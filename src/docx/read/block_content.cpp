#include "docx/read/block_content.h"

#include "docx/read/context.h"
#include "docx/read/names.h"
#include "docx/read/paragraph.h"
#include "docx/read/table.h"

namespace zq {

void _W_Paras_Hcy::Begin(_W_Char_Creater* creater, WParaSink* sink, int level) {
  ResetWrappers();
  creater_ = creater;
  sink_ = sink;
  level_ = level;
  blocks_ = 0;
}

void _W_Paras_Hcy::Close() {
  creater_ = nullptr;
  sink_ = nullptr;
  blocks_ = 0;
}

_XML_Prog_Hcy* _W_Paras_Hcy::ParseChild(_XML_Element_Tag* tag, int* err) {
  using namespace _W_CStr;
  if (tag->IsTag(c_w_p)) {
    if (!para_) para_ = _W_Para_Hcy::New(app(), context_, err);
    if (*err) return this;
    para_->BeginParagraph(creater_, tag, kCharParaMark, err);
    if (*err) return this;
    return Begin_Child(para_, tag, err);
  }
  if (tag->IsTag(c_w_tbl)) {
    if (tag->IsClosed()) return this;
    if (!table_) table_ = _W_Table_Hcy::New(app(), context_, err);
    if (*err) return this;
    static_cast<_W_Table_Hcy*>(table_.get())->BeginTable(creater_, sink_, level_);
    return Begin_Child(table_, tag, err);
  }
  return ParseOther(tag, err);
}

void _W_Paras_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == para_.get()) {
    Ref<_W_TEXT_PARA> para = para_->TakePara();
    if (!para || !sink_) return;
    sink_->TakePara(para.get(), err);
    ++blocks_;
  } else if (child == table_.get()) {
    blocks_ += static_cast<_W_Table_Hcy*>(table_.get())->RowCount();
  }
}

}  // namespace zq
