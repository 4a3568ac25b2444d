#include "xlsx/drawing/comments_part.h"

#include "sheet/formula/formula_text.h"

namespace zq {

void XlsxCommentsPart::StartTag(_XML_Element_Tag* tag, int* err) {
  if (text_.Open()) return text_.StartTag(tag, err);
  const std::string_view name = tag->LocalName();
  if (name == "author" && tag->IsParentTag("authors")) {
    in_author_ = true;
    author_text_.Clear();
  } else if (name == "comment" && tag->IsParentTag("commentList")) {
    StartComment(tag, err);
  } else if (name == "text" && note_ && tag->IsParentTag("comment")) {
    text_.Begin(tag->Depth());
  }
}

void XlsxCommentsPart::StartComment(_XML_Element_Tag* tag, int* err) {
  note_.reset();
  const std::string_view ref = tag->AttrView("ref");
  int col = -1, row = -1;
  Ref<_STRING> text = _STRING::New(app(), reinterpret_cast<const uint8_t*>(ref.data()), 0,
                                   static_cast<int>(ref.size()), 1, err);
  if (*err) return;
  const int end = text ? ParseCellAddress(text.get(), 0, text->Length(), &col, &row) : -1;
  // The cell is read up to the first character that is neither its letters nor its digits, so a range
  // such as "B3:C4" is read as its first cell; a "ref" that names no cell is passed over.
  if (end < 0) return;
  note_ = _X_NoteSh::New(app(), err);
  if (*err) return;
  note_->row = row;
  note_->col = col;
  note_->id = _X_NoteSh::KeyOf(row, col);
  int32_t author = -1;
  author_ = tag->AttrInt("authorId", &author) ? author : -1;
}

void XlsxCommentsPart::Text(_XML_Element_Value* text, int* err) {
  if (text_.Open()) return text_.Text(text, err);
  if (in_author_) author_text_.Append(text->View(), err);
}

void XlsxCommentsPart::EndTag(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = tag->LocalName();
  if (text_.Open()) {
    if (name != "text" || tag->Depth() != text_.Depth()) return text_.EndTag(tag, err);
    Ref<_X_STRING> content = text_.Finish(err);
    if (note_) note_->content = std::move(content);
    return;
  }
  if (name == "author" && in_author_) {
    in_author_ = false;
    // An empty author keeps its place, so the ids after it stay right.
    Ref<_X_STRING> author = author_text_.Make(app(), err);
    if (!*err) authors_.Add(std::move(author), err);
  } else if (name == "comment" && note_) {
    EndComment(err);
  }
}

void XlsxCommentsPart::EndComment(int* err) {
  Ref<_X_NoteSh> note = std::move(note_);
  if (!note->content) note->content = _X_STRING::New(app(), err);
  if (*err) return;
  if (author_ >= 0 && author_ < authors_.Size()) note->author = authors_[author_];
  sheet_->AddNote(std::move(note), err);
}

}  // namespace zq
