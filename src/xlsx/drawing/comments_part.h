// The comments part of a worksheet: every "comment" becomes the note of its cell, with its author
// and its text, whose runs keep their fonts as cell strings do. A comment whose "ref" does not name a cell of
// the grid is passed over; the later of two comments on one cell wins. Notes are keyed by their cell, so rows
// beyond 65,535 keep theirs.
#pragma once

#include "sheet/model/sheet.h"
#include "xlsx/part/part.h"
#include "xlsx/styles/rich_text.h"

namespace zq {

class XlsxCommentsPart final : public XlsxPart {
 public:
  static Ref<XlsxCommentsPart> New(void* app, _7_VIEWER* viewer, _Xls_Sheet* sheet, int* err) {
    return Make<XlsxCommentsPart>(app, err, viewer, sheet);
  }
  void Construct(_7_VIEWER* viewer, _Xls_Sheet* sheet, int* err) {
    XlsxPart::Construct(err);
    sheet_ = sheet;
    authors_.SetApp(app());
    author_text_.SetApp(app());
    text_.Construct(app(), sheet->Book(), viewer);
  }
  void destruct() override {
    authors_.Free();
    text_.Free();
    note_.reset();
    XlsxPart::destruct();
  }

 protected:
  void StartTag(_XML_Element_Tag* tag, int* err) override;
  void EndTag(_XML_Element_Tag* tag, int* err) override;
  void Text(_XML_Element_Value* text, int* err) override;

 private:
  void StartComment(_XML_Element_Tag* tag, int* err);
  void EndComment(int* err);

  _Xls_Sheet* sheet_ = nullptr;
  Array<Ref<_X_STRING>> authors_;  // by author id
  bool in_author_ = false;
  XlsxText author_text_;
  Ref<_X_NoteSh> note_;  // the comment being read
  int author_ = -1;
  XlsxRichText text_;  // its "text"
};

}  // namespace zq
