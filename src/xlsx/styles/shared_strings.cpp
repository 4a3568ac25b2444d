#include "xlsx/styles/shared_strings.h"

namespace zq {

void XlsxSharedStrings::StartTag(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = tag->LocalName();
  if (tag->Depth() == 0 && name == "sst") {
    int32_t count = 0;
    // The announced count is a hint only; a false one reserves no more than a bounded amount.
    if (tag->AttrInt("uniqueCount", &count) && count > 0) {
      int ignored = ERR_OK;
      book_->ReserveStrings(count < 1 << 20 ? count : 1 << 20, &ignored);
    }
  } else if (tag->Depth() == 1 && name == "si") {
    item_.Begin(1);
  } else {
    item_.StartTag(tag, err);
  }
}

void XlsxSharedStrings::EndTag(_XML_Element_Tag* tag, int* err) {
  if (!item_.Open()) return;
  if (tag->Depth() == 1 && tag->LocalName() == "si") {
    Ref<_X_STRING> text = item_.Finish(err);
    if (!*err) book_->AddString(std::move(text), err);
  } else {
    item_.EndTag(tag, err);
  }
}

void XlsxSharedStrings::Text(_XML_Element_Value* text, int* err) { item_.Text(text, err); }

}  // namespace zq
