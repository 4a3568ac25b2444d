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
    in_item_ = true;
    phonetic_ = 0;
    text_.Clear();
  } else if (in_item_ && name == "rPh") {
    ++phonetic_;
  } else if (in_item_ && name == "t") {
    in_text_ = phonetic_ == 0;
  }
}

void XlsxSharedStrings::EndTag(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = tag->LocalName();
  if (tag->Depth() == 1 && name == "si" && in_item_) {
    in_item_ = false;
    in_text_ = false;
    Ref<_X_STRING> text = text_.Make(app(), err);
    if (!*err) book_->AddString(std::move(text), err);
  } else if (in_item_ && name == "rPh") {
    --phonetic_;
  } else if (name == "t") {
    in_text_ = false;
  }
}

void XlsxSharedStrings::Text(_XML_Element_Value* text, int* err) {
  if (in_text_) text_.Append(text->View(), err);
}

}  // namespace zq
