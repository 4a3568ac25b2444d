/*
 * Turns the XML events of one external link into a supporting book holding a path, sheet names and
 * cached cell values. Begun resets the state, the tag handlers fill the book, and Finish moves it
 * into the workbook. A cell is collected in steps: its start tag fixes place and type, text events
 * gather the value, and its end tag converts and stores it. Sheet names must come before the cell
 * data, which refers to them by position.
 */
#include "xlsx/workbook/external_link.h"

#include "ooxml/values/sheet_value.h"

#include <cmath>

#include "xlsx/worksheet/sheet_part.h"

namespace zq {

void XlsxExternalLinkPart::Begun(int* err) {
  link_ = SupBook();
  // Also marks the part as begun: Finish takes a book whose flag is still set for one that was
  // never started.
  link_.self = false;
  link_.sheets.SetApp(app());
  added_ = false;
  in_book_ = false;
  sheet_ = -1;
  in_cell_ = false;
}

void XlsxExternalLinkPart::Finish(int* err) {
  // A repeated call adds nothing until Begun clears the flag, so one part cannot take two book
  // numbers.
  if (added_) return;
  added_ = true;
  sheet_ = -1;
  if (link_.self) {  // never begun: the part is missing
    link_.self = false;
    link_.sheets.SetApp(app());
  }
  book_->AddSupBook(std::move(link_), err);
  link_ = SupBook();
}

void XlsxExternalLinkPart::StartTag(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = tag->LocalName();
  if (name == "externalBook" && tag->Depth() == 1) {
    in_book_ = true;
    if (const _Rship* rship = Rels()->Relationship(tag->AttrView("r:id"))) {
      link_.path = XlsxText::Decode(app(), rship->Target(), err);
    }
    return;
  }
  if (!in_book_) return;  // DDE and OLE links keep no cells
  if (name == "sheetName" && tag->IsParentTag("sheetNames")) {
    BookSheet sheet;
    sheet.cells.SetApp(app());
    sheet.name = XlsxText::Decode(app(), tag->AttrView("val"), err);
    if (!*err) link_.sheets.Add(std::move(sheet), err);
    return;
  }
  if (name == "sheetData" && tag->IsParentTag("sheetDataSet")) {
    // Cells of a sheet the list does not name have nowhere to go.
    int32_t id = -1;
    // The id is a zero-based place in the list of names: sheetId 1 is the second "sheetName".
    sheet_ = tag->AttrInt("sheetId", &id) && link_.sheets.At(id) ? id : -1;
    row_ = -1;
    return;
  }
  if (sheet_ < 0) return;
  if (name == "row") {
    int32_t r = 0;
    // Row numbers in the file start at 1, so r="5" is stored as 4. A bad or absent number leaves
    // -1, and the row's cells are dropped unless they carry addresses of their own.
    row_ = tag->AttrInt("r", &r) && r >= 1 && r <= kMaxSheetRows ? r - 1 : -1;
    col_ = -1;
  } else if (name == "cell") {
    StartCell(tag);
  } else if (name == "v" && in_cell_) {
    in_value_ = true;
    // Set by the tag and not by its text, so an empty "v" still counts as a value, while a cell
    // without one is dropped in EndCell.
    has_value_ = true;
  }
}

void XlsxExternalLinkPart::StartCell(_XML_Element_Tag* tag) {
  in_cell_ = true;
  has_value_ = in_value_ = false;
  value_.Clear();
  int col = -1, row = -1;
  const std::string_view at = tag->AttrView("r");
  if (at.empty()) {
    // A cell without an address follows the one before it: after column 1 comes column 2, and the
    // first in a row gets 0 because the row tag set -1.
    col_ = col_ + 1;
  } else if (XlsxSheetPart::ReadAddress(at, &col, &row)) {
    row_ = row;
    col_ = col;
  } else {
    col_ = -1;  // not a place in the grid: the cell is dropped
  }
  const std::string_view t = tag->AttrView("t");
  shared_ = t == "s";
  type_ = t == "s" || t == "str" || t == "inlineStr" ? FormulaValue::kText
          : t == "b"                                 ? FormulaValue::kBool
          : t == "e"                                 ? FormulaValue::kError
                                                     : FormulaValue::kNumber;
}

void XlsxExternalLinkPart::EndCell(int* err) {
  in_cell_ = in_value_ = false;
  BookSheet* sheet = link_.sheets.At(sheet_);
  if (!sheet || !has_value_ || row_ < 0 || col_ < 0 || col_ >= kMaxSheetCols) return;
  std::span<const uint8_t> bytes = value_.Bytes();
  const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  CachedCell cell;
  cell.type = type_;
  switch (type_) {
    case FormulaValue::kText:
      if (shared_) {
        // As in a sheet's cells: the index is truncated, and one beyond the table gives no cell.
        double index = -1;
        // Written as a negated range so that NaN fails too. An index of 2.7 reads string 2, while
        // -0.5 is refused before the cast could turn it into 0.
        if (!ParseXlsxNumber(raw, &index) || !(index >= 0 && index < book_->StringCount())) return;
        cell.text = Ref<_X_STRING>(book_->String(static_cast<uint32_t>(index)));
        if (!cell.text) return;
        break;
      }
      cell.text = value_.Make(app(), err);
      if (*err) return;
      break;
    case FormulaValue::kBool:
      cell.number = XlsxCachedBool(raw) ? 1 : 0;
      break;
    case FormulaValue::kError:
      cell.number = _XML_X_Value::XlsError(raw);
      break;
    default:
      if (!ParseXlsxNumber(raw, &cell.number) || !std::isfinite(cell.number)) return;
  }
  sheet->cells.Put(CachedCellKey(row_, col_), std::move(cell), err);
}

void XlsxExternalLinkPart::EndTag(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = tag->LocalName();
  if (name == "externalBook" && tag->Depth() == 1) {
    in_book_ = false;
    sheet_ = -1;
  } else if (name == "sheetData") {
    sheet_ = -1;
  } else if (name == "cell" && in_cell_) {
    EndCell(err);
  } else if (name == "v") {
    in_value_ = false;
  }
}

void XlsxExternalLinkPart::Text(_XML_Element_Value* text, int* err) {
  // Appends, since a value may arrive in several pieces; StartCell empties the buffer for the next
  // cell.
  if (in_value_ && sheet_ >= 0) value_.Append(text->View(), err);
}

}  // namespace zq
