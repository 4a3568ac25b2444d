#include "xlsx/workbook/workbook_part.h"

#include <algorithm>

#include "base/numbers/saturate.h"
#include "sheet/formula/expressions.h"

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
    const _Rship* rship = Rels()->Relationship(tag->AttrView("r:id"));
    externals_.Add(Ref<_ZIP_Stream>(rship ? Rels()->RelationshipStream(rship) : nullptr), err);
    return;
  }
  if (name != "sheet" || !tag->IsParentTag("sheets")) return;
  // Worksheets and dialog sheets hold cells, chart sheets one chart; other kinds are not listed.
  // A sheet without a relationship or without its part is not listed.
  const _Rship* rship = Rels()->Relationship(tag->AttrView("r:id"));
  Ref<_ZIP_Stream> part(rship ? Rels()->RelationshipStream(rship) : nullptr);
  if (!part) return;
  const int type = rship->SchemaType();
  if (type != SCHEMA_WORKSHEET && type != SCHEMA_CHARTSHEET && type != SCHEMA_DIALOGSHEET) return;
  Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(app(), err);
  if (!entry) return;
  entry->name = XlsxText::Decode(app(), tag->AttrView("name"), err);
  if (*err) return;
  const std::string_view state = tag->AttrView("state");
  entry->hidden = state == "hidden" ? 1 : (state == "veryHidden" ? 2 : 0);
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
  PrintArea area;
  area.sheet = name_sheet_;
  std::span<const uint8_t> bytes = name_.Bytes();
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Only the first area of a list counts; an area that does not read ("#REF!") is ignored.
  // A print area names its sheet by "localSheetId"; other names by the text before the "!".
  std::string_view sheet;
  if (!SplitSheet(text, &sheet, &text) && kind != NameKind::kPrintArea) return;
  text = text.substr(0, text.find(','));
  if (!ReadArea(text, &area)) return;
  if (kind == NameKind::kPrintArea) {
    // A print area belongs to one sheet: its scope, or else the sheet its reference names.
    if (area.sheet < 0) {
      Ref<_X_STRING> name = SheetName(sheet, err);
      for (int i = 0; name && i < book_->SheetEntryCount() && area.sheet < 0; ++i) {
        const _X_SHEET_INFO* entry = book_->SheetEntry(i);
        if (entry->name && entry->name->SameText(name->Text())) area.sheet = entry->position;
      }
      if (area.sheet < 0) return;
    }
    areas_.Add(area, err);
  } else {
    AddDefinedName(kind, sheet, area, err);
  }
}

bool XlsxWorkbookPart::SplitSheet(std::string_view text, std::string_view* sheet, std::string_view* rest) {
  *sheet = {};
  if (!text.empty() && text.front() == '\'') {
    // A quoted name ends at an apostrophe that is not doubled.
    size_t at = 1;
    while (at < text.size() && !(text[at] == '\'' && (at + 1 >= text.size() || text[at + 1] != '\''))) {
      at += text[at] == '\'' ? 2 : 1;
    }
    if (at >= text.size() || at + 1 >= text.size() || text[at + 1] != '!') return false;
    *sheet = text.substr(1, at - 1);
    *rest = text.substr(at + 2);
    return true;
  }
  const size_t bang = text.find('!');
  if (bang == std::string_view::npos) return false;
  *sheet = text.substr(0, bang);
  *rest = text.substr(bang + 1);
  return true;
}

Ref<_X_STRING> XlsxWorkbookPart::SheetName(std::string_view sheet, int* err) {
  if (sheet.empty()) return nullptr;
  // The quoted form doubles its apostrophes.
  Array<uint8_t> plain(app());
  for (size_t i = 0; i < sheet.size() && !*err; ++i) {
    plain.Add(static_cast<uint8_t>(sheet[i]), err);
    if (sheet[i] == '\'' && i + 1 < sheet.size() && sheet[i + 1] == '\'') ++i;
  }
  if (*err) return nullptr;
  return XlsxText::Decode(
      app(), {reinterpret_cast<const char*>(plain.Data()), static_cast<size_t>(plain.Size())}, err);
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

void XlsxWorkbookPart::AddDefinedName(NameKind kind, std::string_view sheet, const PrintArea& area,
                                      int* err) {
  Ref<_X_STRING> name = SheetName(sheet, err);
  if (!name) return;
  const int xti = book_->XtiOfSheet(name->Text().data(), name->Length(), err);
  if (*err || xti < 0) return;  // not a sheet of this workbook
  // A built-in name belongs to its scope's sheet, or else to the sheet its reference names.
  int position = area.sheet;
  for (int i = 0; kind == NameKind::kBuiltin && position < 0 && i < book_->SheetEntryCount(); ++i) {
    const _X_SHEET_INFO* entry = book_->SheetEntry(i);
    if (entry->name && entry->name->SameText(name->Text())) position = entry->position;
  }
  if (kind == NameKind::kBuiltin && position < 0) return;
  Ref<_XLS_EXPRESSIONS> formula = _XLS_EXPRESSIONS::New(app(), err);
  if (*err) return;
  const CellRange& r = area.range;
  formula->AddFormula(
      FormulaToken::AreaRef(PTG_AREA3D, PTG_CLASS_REF, r.first_row, r.last_row, r.first_col, r.last_col, xti),
      err);
  DefinedName defined;
  defined.name = std::move(name_title_);
  if (kind == NameKind::kBuiltin) defined.builtin = builtin_;
  defined.sheet = ClampToInt(int64_t{position} + 1);  // the scope is the file's own number
  defined.formula = std::move(formula);
  if (!*err) book_->AddName(std::move(defined), err);
}

namespace {

/// Column letters ("$AB") or row digits ("$12") from `at`; answers the position after them.
size_t ReadPart(std::string_view text, size_t at, int* col, int* row) {
  *col = *row = -1;
  if (at < text.size() && text[at] == '$') ++at;
  int64_t c = 0, r = 0;
  size_t letters = 0, digits = 0;
  while (at < text.size() && text[at] >= 'A' && text[at] <= 'Z' && letters < 4) {
    c = c * 26 + (text[at++] - 'A' + 1);
    ++letters;
  }
  if (letters && at < text.size() && text[at] == '$') ++at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 8) {
    r = r * 10 + (text[at++] - '0');
    ++digits;
  }
  if (letters) *col = c >= 1 && c <= kMaxSheetCols ? static_cast<int>(c - 1) : -2;
  if (digits) *row = r >= 1 && r <= kMaxSheetRows ? static_cast<int>(r - 1) : -2;
  return at;
}

}  // namespace

bool XlsxWorkbookPart::ReadArea(std::string_view text, PrintArea* area) {
  int c1, r1, c2, r2;
  size_t at = ReadPart(text, 0, &c1, &r1);
  if (at < text.size() && text[at] == ':') {
    at = ReadPart(text, at + 1, &c2, &r2);
  } else {
    c2 = c1;
    r2 = r1;
  }
  if (at != text.size() || c1 == -2 || c2 == -2 || r1 == -2 || r2 == -2) return false;
  // Both ends name the same kind of place: cells, whole columns or whole rows.
  if ((c1 < 0) != (c2 < 0) || (r1 < 0) != (r2 < 0) || (c1 < 0 && r1 < 0)) return false;
  area->whole_rows = c1 < 0;
  area->whole_cols = r1 < 0;
  CellRange& r = area->range;
  r.first_col = c1 < 0 ? 0 : std::min(c1, c2);
  r.last_col = c1 < 0 ? kMaxSheetCols - 1 : std::max(c1, c2);
  r.first_row = r1 < 0 ? 0 : std::min(r1, r2);
  r.last_row = r1 < 0 ? kMaxSheetRows - 1 : std::max(r1, r2);
  return r.Valid();
}

void XlsxWorkbookPart::AddPrintArea(_Xls_Sheet* sheet, int* err) {
  const int position = sheet && sheet->Entry() ? sheet->Entry()->position : -1;
  for (const PrintArea& area : areas_) {
    if (area.sheet != position) continue;
    CellRange r = area.range;
    // Whole columns and rows end where the sheet's cells end.
    if (area.whole_cols) r.last_row = std::max(r.first_row, sheet->RowBound() - 1);
    if (area.whole_rows) r.last_col = std::max(r.first_col, sheet->ColBound() - 1);
    Ref<_XLS_EXPRESSIONS> formula = _XLS_EXPRESSIONS::New(app(), err);
    if (*err) return;
    formula->AddFormula(
        FormulaToken::AreaRef(PTG_AREA3D, PTG_CLASS_REF, r.first_row, r.last_row, r.first_col, r.last_col, 0),
        err);
    DefinedName name;
    name.builtin = DefinedName::kPrintArea;
    name.sheet = position + 1;
    name.formula = std::move(formula);
    if (!*err) book_->AddName(std::move(name), err);
    return;  // only the first print area
  }
}

}  // namespace zq
