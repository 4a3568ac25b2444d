#include "xlsx/drawing/comments_part.h"

#include "sheet/formula/formula_text.h"

namespace zq {

void XlsxCommentsPart::StartTag(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = tag->LocalName();
  if (name == "author" && tag->IsParentTag("authors")) {
    in_ = In::kAuthor;
    text_.Clear();
    return;
  }
  if (name == "comment" && tag->IsParentTag("commentList")) {
    note_.reset();
    const std::string_view ref = tag->AttrView("ref");
    int col = -1, row = -1;
    Ref<_STRING> text = _STRING::New(app(), reinterpret_cast<const uint8_t*>(ref.data()), 0,
                                     static_cast<int>(ref.size()), 1, err);
    if (*err) return;
    const int end = text ? ParseCellAddress(text.get(), 0, text->Length(), &col, &row) : -1;
    if (end < 0 || end != text->Length()) return;  // no cell: the comment is passed over
    note_ = _X_NoteSh::New(app(), err);
    if (*err) return;
    note_->row = row;
    note_->col = col;
    note_->id = _X_NoteSh::KeyOf(row, col);
    int32_t author = -1;
    author_ = tag->AttrInt("authorId", &author) ? author : -1;
    text_.Clear();
    phonetic_ = 0;
    return;
  }
  if (!note_) return;
  if (name == "rPh") ++phonetic_;
  if (name == "t" && !phonetic_) in_ = In::kText;
}

void XlsxCommentsPart::Text(_XML_Element_Value* text, int* err) {
  if (in_ != In::kNone) text_.Append(text->View(), err);
}

void XlsxCommentsPart::EndTag(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = tag->LocalName();
  if (name == "author" && in_ == In::kAuthor) {
    in_ = In::kNone;
    // An empty author keeps its place, so the ids after it stay right.
    Ref<_X_STRING> author = text_.Make(app(), err);
    if (!*err) authors_.Add(std::move(author), err);
    return;
  }
  if (!note_) return;
  if (name == "t") in_ = In::kNone;
  if (name == "rPh" && phonetic_ > 0) --phonetic_;
  if (name == "comment") EndComment(err);
}

void XlsxCommentsPart::EndComment(int* err) {
  Ref<_X_NoteSh> note = std::move(note_);
  note->content = text_.Make(app(), err);
  if (*err) return;
  if (author_ >= 0 && author_ < authors_.Size()) note->author = authors_[author_];
  sheet_->AddNote(std::move(note), err);
}

}  // namespace zq
