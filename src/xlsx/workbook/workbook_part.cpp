#include "xlsx/workbook/workbook_part.h"

#include <algorithm>

#include "base/numbers/saturate.h"
#include "ooxml/values/sheet_value.h"
#include "ooxml/values/tag_attr.h"
#include "sheet/formula/expressions.h"
#include "xlsx/workbook/reference_formula.h"

namespace zq {

void XlsxWorkbookPart::StartTag(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = tag->LocalName();
  if (name == "workbookPr" && tag->Depth() == 1) {
    book_->Set1904(XlsxBool(tag->AttrView("date1904")));
    return;
  }
  if (name == "definedName" && tag->IsParentTag("definedNames")) {
    int32_t sheet = -1;
    const std::string_view title = tag->AttrView("name");
    builtin_ = BuiltinId(title);
    name_kind_ = builtin_ == DefinedName::kPrintArea ? NameKind::kPrintArea
                 : builtin_ >= 0                     ? NameKind::kBuiltin
                                                     : NameKind::kDefined;
    name_sheet_ = tag->AttrInt("localSheetId", &sheet) && sheet >= 0 ? sheet : -1;
    name_title_ = name_kind_ == NameKind::kDefined ? XlsxText::Decode(app(), title, err) : nullptr;
    name_.Clear();
    return;
  }
  if (name == "externalReference" && tag->IsParentTag("externalReferences")) {
    const _Rship* rship = Rels()->Relationship(XlsxRelationshipId(tag));
    externals_.Add(Ref<_ZIP_Stream>(rship ? Rels()->RelationshipStream(rship) : nullptr), err);
    return;
  }
  if (name != "sheet" || !tag->IsParentTag("sheets")) return;
  // Worksheets and dialog sheets hold cells, chart sheets one chart; other kinds are not listed.
  // A sheet without a relationship or without its part is not listed.
  const _Rship* rship = Rels()->Relationship(XlsxRelationshipId(tag));
  Ref<_ZIP_Stream> part(rship ? Rels()->RelationshipStream(rship) : nullptr);
  if (!part) return;
  const int type = rship->SchemaType();
  if (type != SCHEMA_WORKSHEET && type != SCHEMA_CHARTSHEET && type != SCHEMA_DIALOGSHEET) return;
  Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(app(), err);
  if (!entry) return;
  entry->name = XlsxText::Decode(app(), tag->AttrView("name"), err);
  if (*err) return;
  entry->hidden = _XML_X_Value::ToSheetState(AttrOf(tag, "state"), 0);
  entry->kind = type == SCHEMA_CHARTSHEET ? _X_SHEET_INFO::kChart : _X_SHEET_INFO::kWorksheet;
  parts_.Add(std::move(part), err);
  if (!*err) book_->AddSheetEntry(std::move(entry), err);
}

void XlsxWorkbookPart::Text(_XML_Element_Value* text, int* err) {
  if (name_kind_ != NameKind::kNone) name_.Append(text->View(), err);
}

void XlsxWorkbookPart::EndTag(_XML_Element_Tag* tag, int* err) {
  if (name_kind_ == NameKind::kNone || tag->LocalName() != "definedName") return;
  const NameKind kind = name_kind_;
  name_kind_ = NameKind::kNone;
  Ref<_X_STRING> text = name_.Make(app(), err);
  if (!text) return;
  // Only the first reference of a list counts; a text that is no reference ("#REF!", a constant,
  // a formula) gives the name no place, and it is dropped.
  std::optional<FormulaToken> place = XlsxReference::Create_Formula(app(), book_, text->Text(), err);
  if (*err || !place) return;
  // A print area or another built-in name belongs to its scope's sheet, or else to the sheet its
  // reference names; every name but a print area must name a sheet of this workbook.
  const int xti = place->Sheet();
  if (kind != NameKind::kPrintArea && xti < 0) return;
  int position = name_sheet_;
  if (position < 0 && kind != NameKind::kDefined && xti >= 0) position = book_->XtiAt(xti)->first;
  if (kind != NameKind::kDefined && position < 0) return;
  if (kind == NameKind::kPrintArea) {
    areas_.Add({position, std::move(*place)}, err);
    return;
  }
  Ref<_XLS_EXPRESSIONS> formula = _XLS_EXPRESSIONS::New(app(), err);
  if (formula) formula->AddFormula(std::move(*place), err);
  if (*err) return;
  DefinedName defined;
  defined.name = std::move(name_title_);
  if (kind == NameKind::kBuiltin) defined.builtin = builtin_;
  defined.sheet = ClampToInt(int64_t{position} + 1);  // the scope is the file's own number
  defined.formula = std::move(formula);
  book_->AddName(std::move(defined), err);
}

int XlsxWorkbookPart::BuiltinId(std::string_view name) {
  // In the order of their codes.
  static constexpr std::string_view kBuiltins[] = {
      "Consolidate_Area", "Auto_Open",       "Auto_Close",   "Extract",  "Database",
      "Criteria",         "Print_Area",      "Print_Titles", "Recorder", "Data_Form",
      "Auto_Activate",    "Auto_Deactivate", "Sheet_Title",
  };
  constexpr std::string_view kPrefix = "_xlnm.";
  if (!name.starts_with(kPrefix)) return -1;
  name.remove_prefix(kPrefix.size());
  const auto* found = std::find(std::begin(kBuiltins), std::end(kBuiltins), name);
  return found == std::end(kBuiltins) ? -1 : static_cast<int>(found - std::begin(kBuiltins));
}

void XlsxWorkbookPart::AddPrintArea(_Xls_Sheet* sheet, int* err) {
  const int position = sheet && sheet->Entry() ? sheet->Entry()->position : -1;
  for (const PrintArea& area : areas_) {
    if (area.sheet != position) continue;
    const FormulaToken& t = area.place;
    // Whole columns and rows end where the sheet's cells end.
    const bool whole_cols = t.FirstRow() == 0 && t.LastRow() == kMaxSheetRows - 1;
    const bool whole_rows = t.FirstCol() == 0 && t.LastCol() == kMaxSheetCols - 1;
    const int last_row = whole_cols ? std::max(0, sheet->RowBound() - 1) : t.LastRow();
    const int last_col = whole_rows ? std::max(0, sheet->ColBound() - 1) : t.LastCol();
    Ref<_XLS_EXPRESSIONS> formula = _XLS_EXPRESSIONS::New(app(), err);
    if (*err) return;
    FormulaToken cut = FormulaToken::AreaRef(PTG_AREA3D, t.Class(), t.FirstRow(), last_row, t.FirstCol(),
                                             last_col, t.Sheet());
    cut.SetString(Ref<_STRING>(t.Text()));
    formula->AddFormula(std::move(cut), err);
    DefinedName name;
    name.builtin = DefinedName::kPrintArea;
    name.sheet = position + 1;
    name.formula = std::move(formula);
    if (!*err) book_->AddName(std::move(name), err);
    return;  // only the first print area
  }
}

}  // namespace zq
