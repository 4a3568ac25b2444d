#include "xlsx/workbook/workbook_part.h"

namespace zq {

void XlsxWorkbookPart::StartTag(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = tag->LocalName();
  if (name == "workbookPr" && tag->Depth() == 1) {
    book_->Set1904(XlsxBool(tag->AttrView("date1904")));
    return;
  }
  if (name != "sheet" || !tag->IsParentTag("sheets")) return;
  Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(app(), err);
  if (!entry) return;
  entry->name = XlsxText::Decode(app(), tag->AttrView("name"), err);
  if (*err) return;
  const std::string_view state = tag->AttrView("state");
  entry->hidden = state == "hidden" ? 1 : (state == "veryHidden" ? 2 : 0);
  entry->kind = _X_SHEET_INFO::kWorksheet;
  Ref<_ZIP_Stream> part(Rels()->RelationshipStream(tag->AttrView("r:id")));
  parts_.Add(std::move(part), err);
  if (!*err) book_->AddSheetEntry(std::move(entry), err);
}

}  // namespace zq
