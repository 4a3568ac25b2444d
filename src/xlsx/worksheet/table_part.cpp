/*
 * Builds one table from the tag events of its XML and hands it to the sheet. The root start tag
 * creates the table, the tags nested in it fill in its filter, columns and style, and the root's
 * end tag moves it into the sheet, which leaves the member null. While it is null, tags other than
 * the root are ignored.
 */
#include "xlsx/worksheet/table_part.h"

#include <algorithm>

#include "xlsx/worksheet/sheet_part.h"

namespace zq {

namespace {

// When the attribute does not read as a number the target keeps its value, so the default set by
// the model stands.
void ReadInt(const _XML_Element_Tag* tag, std::string_view name, int* value) {
  int32_t v = 0;
  if (tag->AttrInt(name, &v)) *value = v;
}

void ReadFlag(const _XML_Element_Tag* tag, std::string_view name, uint8_t* flag) {
  if (tag->HasAttr(name)) *flag = XlsxBool(tag->AttrView(name));
}

Ref<_STRING> NewString(void* app, std::string_view text, int* err) {
  Ref<_X_STRING> decoded = XlsxText::Decode(app, text, err);
  return *err ? nullptr : _STRING::New(app, decoded->Text().data(), decoded->Length(), err);
}

}  // namespace

void XlsxTablePart::StartTag(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = tag->LocalName();
  // The depth test keeps a nested element of the same name from replacing the table being filled.
  if (name == "table" && tag->Depth() == 0) return StartTable(tag, err);
  if (!table_) return;
  if (name == "autoFilter" && tag->IsParentTag("table")) {
    CellRange range;
    if (XlsxSheetPart::ReadRange(app(), tag->AttrView("ref"), &range, err)) table_->filter = range;
  } else if (name == "tableColumn" && tag->IsParentTag("tableColumns")) {
    ReadColumn(tag, err);
  } else if (name == "tableStyleInfo" && tag->IsParentTag("table")) {
    ReadStyle(tag, err);
  }
}

void XlsxTablePart::StartTable(_XML_Element_Tag* tag, int* err) {
  table_ = _X_TABLE::New(app(), err);
  if (*err) return;
  _X_TABLE& t = *table_;
  ReadInt(tag, "id", &t.id);
  ReadInt(tag, "dataDxfId", &t.data_dxf);
  ReadInt(tag, "headerRowBorderDxfId", &t.header_border_dxf);
  ReadInt(tag, "headerRowDxfId", &t.header_dxf);
  ReadInt(tag, "tableBorderDxfId", &t.table_border_dxf);
  ReadInt(tag, "totalsRowBorderDxfId", &t.totals_border_dxf);
  ReadInt(tag, "totalsRowDxfId", &t.totals_dxf);
  ReadInt(tag, "headerRowCount", &t.header_rows);
  ReadInt(tag, "totalsRowCount", &t.totals_rows);
  // Counts outside 0 to 1 are pulled in: 3 becomes 1 and -1 becomes 0.
  t.header_rows = std::clamp(t.header_rows, 0, 1);
  t.totals_rows = std::clamp(t.totals_rows, 0, 1);
  ReadFlag(tag, "totalsRowShown", &t.totals_shown);
  if (tag->HasAttr("displayName")) t.name = NewString(app(), tag->AttrView("displayName"), err);
  if (*err) return;
  CellRange range;
  // A "ref" that does not read as a range leaves the table's range at its default.
  if (XlsxSheetPart::ReadRange(app(), tag->AttrView("ref"), &range, err)) {
    CutToCells(&range);
    t.range = range;
  }
}

// Uses the sheet's bounds as they stand when the root tag is read, so cells added later do not
// widen the range. With a row bound of 10 the last row allowed is 10 - 1 + 256 = 265: rows 0 to
// 5000 end at 265, while a table starting at row 500 keeps that one row, because the end never
// falls before the start.
void XlsxTablePart::CutToCells(CellRange* range) const {
  const int64_t last_row = int64_t{sheet_->RowBound()} - 1 + kRowMargin;
  const int64_t last_col = int64_t{sheet_->ColBound()} - 1 + kColMargin;
  range->last_row =
      static_cast<int>(std::max<int64_t>(range->first_row, std::min<int64_t>(range->last_row, last_row)));
  range->last_col =
      static_cast<int>(std::max<int64_t>(range->first_col, std::min<int64_t>(range->last_col, last_col)));
}

void XlsxTablePart::ReadStyle(_XML_Element_Tag* tag, int* err) {
  Ref<_X_STRING> name = XlsxText::Decode(app(), tag->AttrView("name"), err);
  if (*err) return;
  table_->style = _X_TABLE::StyleIndex(name->Text());
  ReadFlag(tag, "showColumnStripes", &table_->column_stripes);
  ReadFlag(tag, "showRowStripes", &table_->row_stripes);
  ReadFlag(tag, "showFirstColumn", &table_->first_column);
  ReadFlag(tag, "showLastColumn", &table_->last_column);
}

void XlsxTablePart::ReadColumn(_XML_Element_Tag* tag, int* err) {
  // "count" of the column list is not trusted: columns are added as they come.
  TableColumn column;
  ReadInt(tag, "id", &column.id);
  // A negative id gives way to the column's one-based place: after two columns, the next becomes
  // 3.
  if (column.id < 0) column.id = table_->columns.Size() + 1;
  ReadInt(tag, "dataDxfId", &column.data_dxf);
  ReadInt(tag, "headerRowDxfId", &column.header_dxf);
  column.name = NewString(app(), tag->AttrView("name"), err);
  // A column whose name failed to convert is not added.
  if (!*err) table_->columns.Add(std::move(column), err);
}

void XlsxTablePart::EndTag(_XML_Element_Tag* tag, int* err) {
  if (!table_ || tag->LocalName() != "table" || tag->Depth() != 0) return;
  sheet_->AddTable(std::move(table_), err);
}

}  // namespace zq
