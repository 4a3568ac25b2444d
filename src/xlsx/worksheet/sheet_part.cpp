#include "xlsx/worksheet/sheet_part.h"

#include <algorithm>
#include <cmath>

#include "drawing/style/hyperlink.h"
#include "ooxml/values/number_text.h"
#include "ooxml/values/sheet_value.h"
#include "ooxml/values/tag_attr.h"
#include "sheet/format/cell_text.h"
#include "sheet/format/serial_date.h"
#include "sheet/formula/formula_text.h"

namespace zq {

namespace {

constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;
/// Kinds of page of the header and footer texts beside the default one.
constexpr int kFirstPage = 1, kEvenPages = 2;

}  // namespace

bool XlsxSheetPart::ReadAddress(std::string_view text, int* col, int* row) {
  *col = *row = -1;
  size_t at = 0;
  if (at < text.size() && text[at] == '$') ++at;
  int64_t c = 0, r = 0;
  const size_t letters_from = at;
  while (at < text.size() && text[at] >= 'A' && text[at] <= 'Z' && at - letters_from < 4)
    c = c * 26 + (text[at++] - 'A' + 1);
  if (at == letters_from) return false;
  if (at < text.size() && text[at] == '$') ++at;
  const size_t digits_from = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - digits_from < 8)
    r = r * 10 + (text[at++] - '0');
  if (at == digits_from || at != text.size()) return false;
  if (c < 1 || c > kMaxCols || r < 1 || r > kMaxRows) return false;
  *col = static_cast<int>(c - 1);
  *row = static_cast<int>(r - 1);
  return true;
}

void XlsxSheetPart::Construct(_7_X_VIEWER* viewer, _Xls_Sheet* sheet, int* err) {
  XlsxPart::Construct(err);
  viewer_ = viewer;
  book_ = viewer->Workbook();
  sheet_ = sheet;
  value_.SetApp(app());
  formula_.SetApp(app());
  inline_.Construct(app(), book_, viewer);
  hf_.SetApp(app());
  tables_.SetApp(app());
}

void XlsxSheetPart::destruct() {
  tables_.Free();
  inline_.Free();
  inline_text_.reset();
  XlsxPart::destruct();
}

bool XlsxSheetPart::ReadRange(void* app, std::string_view text, CellRange* range, int* err) {
  const size_t colon = text.find(':');
  int c1 = -1, r1 = -1, c2 = -1, r2 = -1;
  if (!ReadAddress(text.substr(0, colon), &c1, &r1)) return false;
  if (colon == std::string_view::npos) {
    c2 = c1;
    r2 = r1;
  } else if (!ReadAddress(text.substr(colon + 1), &c2, &r2)) {
    return false;
  }
  range->first_row = r1 < r2 ? r1 : r2;
  range->last_row = r1 < r2 ? r2 : r1;
  range->first_col = c1 < c2 ? c1 : c2;
  range->last_col = c1 < c2 ? c2 : c1;
  return range->Valid();
}

void XlsxSheetPart::Begun(int* err) {
  // The comments part is named by its relationship alone.
  comments_ = Ref<_ZIP_Stream>(Rels()->RelationshipStream(Rels()->Relationship_F_Type(SCHEMA_COMMENTS)));
}

void XlsxSheetPart::StartTag(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = tag->LocalName();
  if (in_cell_) {
    if (inline_.Open()) return inline_.StartTag(tag, err);
    // A cell's own string serves the string types.
    const bool text_type =
        type_ == CellType::kInline || type_ == CellType::kShared || type_ == CellType::kFormulaText;
    if (name == "is" && text_type && !tag->IsEmptyTag()) {
      inline_.Begin(tag->Depth());
      has_value_ = true;
    } else if (name == "v") {
      in_value_ = true;
      has_value_ = true;
    } else if (name == "f" && tag->IsParentTag("c")) {
      in_formula_ = true;  // an empty "f" (a shared formula's later cell) leaves no text
    }
    return;
  }
  if (hf_text_ >= 0) return;
  if (tag->Depth() == 2 && tag->IsParentTag("headerFooter")) {
    // A text written as an empty tag sets none.
    if (tag->IsEmptyTag()) return;
    static constexpr std::string_view kTexts[] = {"oddHeader",   "oddFooter",  "firstHeader",
                                                  "firstFooter", "evenHeader", "evenFooter"};
    for (int i = 0; i < 6; ++i) {
      if (name == kTexts[i]) {
        hf_text_ = i;
        hf_.Clear();
      }
    }
    return;
  }
  if (name == "row" && tag->IsParentTag("sheetData")) return StartRow(tag, err);
  if (name == "c" && tag->IsParentTag("row")) return StartCell(tag, err);
  if (name == "col" && tag->IsParentTag("cols")) return ReadCol(tag, err);
  if (name == "mergeCell" && tag->IsParentTag("mergeCells")) {
    CellRange range;
    if (ReadRange(app(), tag->AttrView("ref"), &range, err)) sheet_->AddMergeCells(range, err);
    return;
  }
  if (name == "sheetView" && tag->IsParentTag("sheetViews")) return ReadView(tag, err);
  if (name == "hyperlink" && tag->IsParentTag("hyperlinks")) return ReadLink(tag, err);
  if (tag->Depth() == 1 && (name == "drawing" || name == "legacyDrawing" || name == "legacyDrawingHF")) {
    Ref<_ZIP_Stream> part(Rels()->RelationshipStream(tag->AttrView("r:id")));
    // The first of each counts.
    Ref<_ZIP_Stream>& slot = name == "drawing"         ? drawing_
                             : name == "legacyDrawing" ? legacy_
                                                       : header_pictures_;
    if (!slot) slot = std::move(part);
    return;
  }
  if (name == "tablePart" && tag->IsParentTag("tableParts")) {
    Ref<_ZIP_Stream> part(Rels()->RelationshipStream(tag->AttrView("r:id")));
    if (part) tables_.Add(std::move(part), err);
    return;
  }
  if (name == "dimension" && tag->Depth() == 1) return ReadDimension(tag, err);
  if (name == "picture" && tag->Depth() == 1) return ReadBackground(tag, err);
  if (name == "pageSetUpPr" && tag->Depth() == 2 && tag->IsParentTag("sheetPr")) return ReadFitToPage(tag);
  // The sheet's own page settings; those of custom views, deeper down, are not the sheet's.
  if (tag->Depth() != 1) return;
  if (name == "pageMargins") return ReadMargins(tag);
  if (name == "pageSetup") return ReadPageSetup(tag);
  if (name == "printOptions") return ReadPrintOptions(tag);
  if (name == "headerFooter") return StartHeaderFooter(tag);
  if (name == "sheetFormatPr") {
    double height = 0;
    // Points to twips, truncated as the rows' own heights are.
    if (ParseXlsxNumber(tag->AttrView("defaultRowHeight"), &height) && height > 0 && height < 410) {
      sheet_->SetDefaultRowHeight(1, static_cast<int>(height * 20));
    }
  }
}

void XlsxSheetPart::StartRow(_XML_Element_Tag* tag, int* err) {
  int32_t number = 0;
  const bool numbered = tag->AttrInt("r", &number);
  // A number outside the grid is damage: the cells' own references place them.
  row_numbered_ = numbered && number >= 1 && number <= kMaxRows;
  // Kept within the grid's reach, so that counting on from a damaged number cannot overflow.
  const int64_t next = numbered ? int64_t{number} - 1 : int64_t{row_} + 1;
  row_ = next < -1 ? -1 : (next > kMaxRows ? kMaxRows : static_cast<int>(next));
  col_ = -1;
  if (row_ < 0 || row_ >= kMaxRows) return;
  double height = 0;
  const bool custom = XlsxBool(tag->AttrView("customHeight"));
  const bool hidden = XlsxBool(tag->AttrView("hidden"));
  const bool has_height = ParseXlsxNumber(tag->AttrView("ht"), &height) && height >= 0 && height < 410;
  int32_t xf = -1;
  const bool formatted =
      XlsxBool(tag->AttrView("customFormat")) && tag->AttrInt("s", &xf) && xf >= 0 && xf < book_->XFCount();
  int32_t level = 0;
  const bool outlined = tag->AttrInt("outlineLevel", &level) && level > 0 && level <= 7;
  const bool collapsed = XlsxBool(tag->AttrView("collapsed"));
  if (!has_height && !hidden && !formatted && !outlined && !collapsed) return;
  _XLS_ROW* row = sheet_->GetRow(row_, err);
  if (!row) return;
  if (has_height) row->height = static_cast<int>(height * 20);  // twips, truncated
  row->custom_height = custom;
  row->hidden = hidden;
  if (outlined) row->outline = static_cast<uint8_t>(level);
  row->collapsed = collapsed;
  if (formatted) {
    row->xf = xf;
    row->has_format = 1;
  }
}

void XlsxSheetPart::StartCell(_XML_Element_Tag* tag, int* err) {
  in_cell_ = true;
  has_value_ = false;
  inline_text_.reset();
  in_value_ = false;
  in_formula_ = false;
  value_.Clear();
  formula_.Clear();
  const std::string_view at = tag->AttrView("r");
  bool placed = true;
  if (at.empty()) {
    if (col_ < kMaxCols) ++col_;
  } else {
    placed = ReadCellPlace(at);
  }
  if (*err) return;
  skip_cell_ = !placed || row_ < 0 || row_ >= kMaxRows || col_ < 0 || col_ >= kMaxCols;
  int32_t xf = 0;
  xf_ = tag->AttrInt("s", &xf) && xf >= 0 && xf < book_->XFCount() && xf < XlsCell::kNoXf ? xf : 0;
  phonetic_ = XlsxBool(tag->AttrView("ph"));
  const std::string_view t = tag->AttrView("t");
  type_ = t == "s"           ? CellType::kShared
          : t == "inlineStr" ? CellType::kInline
          : t == "str"       ? CellType::kFormulaText
          : t == "b"         ? CellType::kBool
          : t == "e"         ? CellType::kError
          : t == "d"         ? CellType::kDate
                             : CellType::kNumber;
}

void XlsxSheetPart::EndTag(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = tag->LocalName();
  if (in_cell_ && name == "c" && tag->IsParentTag("row")) return EndCell(err);
  if (inline_.Open()) {
    if (name == "is" && tag->Depth() == inline_.Depth()) {
      inline_text_ = inline_.Finish(err);
    } else {
      inline_.EndTag(tag, err);
    }
    return;
  }
  if (name == "v") in_value_ = false;
  if (name == "f") in_formula_ = false;
  if (hf_text_ >= 0 && tag->Depth() == 2 && tag->IsParentTag("headerFooter")) EndHeaderFooterText(err);
  if (name == "headerFooter" && tag->Depth() == 1) EndHeaderFooter(err);
}

void XlsxSheetPart::Text(_XML_Element_Value* text, int* err) {
  if (skip_cell_ && in_cell_) return;
  if (inline_.Open())
    inline_.Text(text, err);
  else if (in_value_)
    value_.Append(text->View(), err);
  else if (in_formula_)
    formula_.Append(text->View(), err);
  else if (hf_text_ >= 0)
    hf_.Append(text->View(), err);
}

void XlsxSheetPart::EndCell(int* err) {
  in_cell_ = false;
  in_value_ = false;
  // A string left open by damaged markup ends with its cell.
  if (inline_.Open()) inline_text_ = inline_.Finish(err);
  if (*err) return;
  if (skip_cell_) return;
  XlsCell cell = XlsCell::Blank(col_, xf_);
  if (has_value_) {
    std::string_view raw = {reinterpret_cast<const char*>(value_.Bytes().data()), value_.Bytes().size()};
    switch (type_) {
      case CellType::kShared: {
        if (inline_text_) {
          cell = OwnText(std::move(inline_text_), err);
          break;
        }
        // The index is truncated; one beyond the table, or no number, leaves a cell without text
        // that keeps its format and formula.
        double index = -1;
        if (ParseXlsxNumber(raw, &index) && index >= 0 && index < book_->StringCount())
          cell = XlsCell::Text(col_, xf_, static_cast<uint32_t>(index));
        break;
      }
      case CellType::kInline:
      case CellType::kFormulaText:
        // A cell's own string, with its runs; some writers put it in "v" instead.
        cell = OwnText(inline_text_ ? std::move(inline_text_) : value_.Make(app(), err), err);
        break;
      case CellType::kDate: {
        // A date of the calendar is its serial; a text that is none stays as it stands.
        const std::optional<double> serial = DateCellSerial(raw);
        cell = serial ? XlsCell::Number(col_, xf_, *serial) : OwnText(value_.Make(app(), err), err);
        break;
      }
      case CellType::kBool:
        cell = XlsCell::Bool(col_, xf_, XlsxCachedBool(raw));
        break;
      case CellType::kError:
        cell = XlsCell::Error(col_, xf_, _XML_X_Value::XlsError(raw));
        break;
      case CellType::kNumber: {
        // A text that is no number reads as far as it is one: "12abc" is 12, "abc" and an
        // empty value are 0. A value beyond the doubles stays blank.
        double value = 0;
        if (!ParseXlsxNumber(raw, &value) || !std::isfinite(value)) value = xml_number::LeadingNumber(raw);
        if (!std::isfinite(value)) break;
        cell = XlsCell::Number(col_, xf_, value);
        break;
      }
    }
    if (*err) return;
  }
  // Every formula is compiled, whatever its result's kind. A number or text formula without a
  // stored result is worked out (the evaluator answers either kind), and stays blank when the
  // engine cannot work it out; a stored result of any kind stands as it is.
  Ref<_XLS_EXPRESSIONS> formula = formula_.Empty() ? nullptr : CompileFormula(err);
  if (*err) return;
  const bool worked_out = type_ == CellType::kNumber || type_ == CellType::kFormulaText;
  const bool can_evaluate = formula && FormulaCell::CanEvaluate(formula.get());
  if (!has_value_ && worked_out && can_evaluate) cell = XlsCell::Number(col_, xf_, 0);
  // A shared-string result that named no string is an empty text until the formula is worked
  // out, so the cell shows what its formula gives.
  const bool lost_text = has_value_ && type_ == CellType::kShared && cell.IsBlank() && can_evaluate;
  if (lost_text) cell = XlsCell::Number(col_, xf_, 0);
  if (phonetic_) cell.flags |= XlsCell::kPhonetic;
  sheet_->AddCell(row_, cell, err);
  if (!*err && formula) sheet_->SetFormula(row_, col_, std::move(formula), err);
  if (*err || !lost_text) return;
  if (FormulaCell* f = sheet_->Formula(row_, col_)) f->SetString(nullptr);
}

bool XlsxSheetPart::ReadCellPlace(std::string_view at) {
  // The column is the run of capital letters; the row is the row element's, and the digits after
  // the letters give it only where that element has no number.
  size_t i = 0;
  int64_t col = 0;
  for (; i < at.size() && at[i] >= 'A' && at[i] <= 'Z' && i < 4; ++i) col = col * 26 + (at[i] - 'A' + 1);
  if (col < 1 || col > kMaxCols) return false;  // no letters, or beyond the grid
  col_ = static_cast<int>(col - 1);
  if (row_numbered_) return true;
  int64_t row = 0;
  const size_t digits = i;
  for (; i < at.size() && at[i] >= '0' && at[i] <= '9' && i - digits < 8; ++i) row = row * 10 + (at[i] - '0');
  if (i > digits) row_ = row >= 1 && row <= kMaxRows ? static_cast<int>(row - 1) : -1;
  return true;
}

XlsCell XlsxSheetPart::OwnText(Ref<_X_STRING> text, int* err) {
  if (!*err) text = ShownText(std::move(text), err);
  if (*err) return XlsCell::Blank(col_, xf_);
  const uint32_t index = book_->AddString(std::move(text), err);
  return *err ? XlsCell::Blank(col_, xf_) : XlsCell::Text(col_, xf_, index);
}

std::optional<double> XlsxSheetPart::DateCellSerial(std::string_view raw) const {
  double number = 0;
  if (ParseXlsxNumber(raw, &number) && std::isfinite(number)) return number;
  // "2024-03-05T14:30:00", a date alone or a time of day alone ("14:30:00"); a zone mark of UTC
  // and fractions of a second are dropped.
  if (raw.size() > 40) return std::nullopt;
  if (!raw.empty() && raw.back() == 'Z') raw.remove_suffix(1);
  const size_t fraction = raw.find('.');
  if (fraction != std::string_view::npos && raw.find(':') < fraction) raw = raw.substr(0, fraction);
  if (raw.find('-') == std::string_view::npos) {
    // A time of day: hours, minutes and seconds of digits.
    int parts[3] = {0, 0, 0}, count = 0, digits = 0;
    for (char ch : raw) {
      if (ch == ':' && digits > 0 && count < 2) {
        ++count;
        digits = 0;
      } else if (ch >= '0' && ch <= '9' && digits < 4) {
        parts[count] = parts[count] * 10 + (ch - '0');
        ++digits;
      } else {
        return std::nullopt;
      }
    }
    if (count == 0 || digits == 0) return std::nullopt;
    return TimeFunction(parts[0], parts[1], parts[2]);
  }
  uint16_t units[40];
  size_t n = 0;
  for (char ch : raw) units[n++] = static_cast<uint16_t>(ch == 'T' ? ' ' : static_cast<unsigned char>(ch));
  return DateTextSerial(std::span<const uint16_t>(units, n), book_->Date1904());
}

Ref<_X_STRING> XlsxSheetPart::ShownText(Ref<_X_STRING> text, int* err) {
  // A cell's own text is kept whole while the sheet's own texts stay within their budget. Past
  // it (sheets that repeat long results over thousands of cells would hold more text than memory
  // allows) only the first units are kept, which the page, the host's cell text and search then
  // see; shared strings are kept whole.
  if (!text) return text;
  if (text->Length() <= kShownUnits || own_text_units_ + text->Length() <= kOwnTextUnits) {
    own_text_units_ += text->Length();
    return text;
  }
  Ref<_X_STRING> shown = _X_STRING::New(app(), text->Text().first(kShownUnits), err);
  for (const TextRun& run : text->Runs()) {
    if (*err || run.pos >= kShownUnits) break;
    shown->AddFormat(run.pos, run.font, err);
  }
  return *err ? nullptr : shown;
}

Ref<_XLS_EXPRESSIONS> XlsxSheetPart::CompileFormula(int* err) {
  Ref<_X_STRING> text = formula_.Make(app(), err);
  Ref<_STRING> units = *err ? nullptr : _STRING::New(app(), text->Text().data(), text->Length(), err);
  if (!units) return nullptr;
  // A formula the engine cannot read keeps the stored result alone.
  return FormulaText::Compile(app(), book_, units.get(), err);
}

void XlsxSheetPart::ReadView(_XML_Element_Tag* tag, int* err) {
  // Only the first view counts; the others are of other windows.
  if (sheet_->Window()) return;
  WindowInfo info;
  // Gridlines and headings show unless the view turns them off.
  info.show_grid = tag->HasAttr("showGridLines") ? XlsxBool(tag->AttrView("showGridLines")) : 1;
  info.show_headings = tag->HasAttr("showRowColHeaders") ? XlsxBool(tag->AttrView("showRowColHeaders")) : 1;
  info.show_zeros = tag->HasAttr("showZeros") ? XlsxBool(tag->AttrView("showZeros")) : 1;
  info.show_formulas = XlsxBool(tag->AttrView("showFormulas"));
  info.right_to_left = XlsxBool(tag->AttrView("rightToLeft"));
  info.selected = XlsxBool(tag->AttrView("tabSelected"));
  info.page_break_preview = tag->AttrView("view") == "pageBreakPreview";
  int32_t zoom = 0;
  if (tag->AttrInt("zoomScale", &zoom) && zoom >= 10 && zoom <= 400) info.zoom = zoom;
  int col = -1, row = -1;
  if (ReadAddress(tag->AttrView("topLeftCell"), &col, &row)) {
    info.top_row = row;
    info.left_col = col;
  }
  // Pages drawn while the sheet is read show its gridlines and headings as they were.
  const bool grid = book_->ShowGrid(sheet_), headings = book_->ShowHeadings(sheet_);
  sheet_->SetWindowInfo(info);
  if (grid != book_->ShowGrid(sheet_) || headings != book_->ShowHeadings(sheet_)) viewer_->RedrawBegun();
}

void XlsxSheetPart::ReadLink(_XML_Element_Tag* tag, int* err) {
  CellRange range;
  if (!ReadRange(app(), tag->AttrView("ref"), &range, err)) return;
  // An outside target comes through the relationship; a place in the workbook is a location. A
  // link whose relationship is missing goes nowhere, whatever location it also names.
  const bool related = tag->HasAttr("r:id");
  const _Rship* rship = related ? Rels()->Relationship(tag->AttrView("r:id")) : nullptr;
  const std::string_view location = tag->AttrView("location");
  if (related ? !rship : location.empty()) return;
  Ref<_X_STRING> text = XlsxText::Decode(app(), rship ? rship->Target() : location, err);
  Ref<_STRING> target = *err ? nullptr : _STRING::New(app(), text->Text().data(), text->Length(), err);
  Ref<_MS_Hyperlink> link = *err ? nullptr : _MS_Hyperlink::New(app(), err);
  if (!link) return;
  link->Set_Target(target.get(), rship ? 0 : HLINK_TARGET_LOCATION);
  if (!rship) book_->AddBookmark(target.get(), err);
  if (!*err) sheet_->AddHLink(range, std::move(link), err);
}

void XlsxSheetPart::ReadDimension(_XML_Element_Tag* tag, int* err) {
  CellRange range;
  // A used range that does not read is ignored: the cells give the range as they come.
  if (!ReadRange(app(), tag->AttrView("ref"), &range, err)) return;
  int ignored = ERR_OK;
  sheet_->SetCellSize(range.first_row, range.last_row + 1, range.first_col, range.last_col + 1, &ignored);
}

void XlsxSheetPart::ReadBackground(_XML_Element_Tag* tag, int* err) {
  _ZIP_Stream* part = Rels()->RelationshipStream(tag->AttrView("r:id"));
  if (!part) return;
  const int id = viewer_->RelationBlipID(part, err);
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;  // a picture that cannot be queued is marked, not fatal
  if (*err || id <= 0) return;
  _XLS_SHEET_DRAWINGS* drawings = viewer_->Drawings()->Get(sheet_, err);
  if (drawings) drawings->SetBackgroundImage(id);
}

void XlsxSheetPart::ReadCol(_XML_Element_Tag* tag, int* err) {
  int32_t first = 0, last = 0;
  if (!tag->AttrInt("min", &first) || !tag->AttrInt("max", &last)) return;
  if (first < 1 || last < first || first > kMaxCols) return;
  if (last > kMaxCols) last = kMaxCols;
  ColInfo info;
  info.first = first - 1;
  info.last = last - 1;
  double width = 0;
  // A column without a width keeps the default width; it may carry only a style or a level.
  info.width = ParseXlsxNumber(tag->AttrView("width"), &width) && width >= 0 && width < 256
                   ? static_cast<int>(width * 256 + 0.5)
                   : book_->Format().sheet.default_col_width;
  int32_t xf = -1;
  if (tag->AttrInt("style", &xf) && xf >= 0 && xf < book_->XFCount()) info.xf = xf;
  info.hidden = XlsxBool(tag->AttrView("hidden"));
  int32_t level = 0;
  if (tag->AttrInt("outlineLevel", &level) && level >= 0 && level <= 7)
    info.outline = static_cast<uint8_t>(level);
  info.collapsed = XlsxBool(tag->AttrView("collapsed"));
  sheet_->AddColInfo(info, err);
}

}  // namespace zq

namespace zq {

namespace {

/// A number attribute into `value`; unchanged when absent or unreadable.
void ReadDouble(const _XML_Element_Tag* tag, std::string_view name, double* value) {
  double v = 0;
  if (ParseXlsxNumber(tag->AttrView(name), &v) && std::isfinite(v)) *value = v;
}

void ReadInt(const _XML_Element_Tag* tag, std::string_view name, int* value) {
  int32_t v = 0;
  if (tag->AttrInt(name, &v)) *value = v;
}

void ReadFlag(const _XML_Element_Tag* tag, std::string_view name, uint8_t* flag) {
  if (tag->HasAttr(name)) *flag = XlsxBool(tag->AttrView(name));
}

/// A margin in inches; negative and absurd ones are passed over.
void ReadMargin(const _XML_Element_Tag* tag, std::string_view name, double* value) {
  double v = *value;
  ReadDouble(tag, name, &v);
  if (v >= 0 && v < 100) *value = v;
}

}  // namespace

void XlsxSheetPart::ReadMargins(_XML_Element_Tag* tag) {
  ReadMargin(tag, "left", &sheet_->left_margin);
  ReadMargin(tag, "right", &sheet_->right_margin);
  ReadMargin(tag, "top", &sheet_->top_margin);
  ReadMargin(tag, "bottom", &sheet_->bottom_margin);
  ReadMargin(tag, "header", &sheet_->header_margin);
  ReadMargin(tag, "footer", &sheet_->footer_margin);
}

void XlsxSheetPart::ReadPageSetup(_XML_Element_Tag* tag) {
  PageInfo& info = page_;
  ReadFlag(tag, "blackAndWhite", &info.black_white);
  ReadFlag(tag, "draft", &info.draft);
  ReadInt(tag, "copies", &info.copies);
  ReadInt(tag, "firstPageNumber", &info.first_page);
  ReadInt(tag, "horizontalDpi", &info.h_resolution);
  ReadInt(tag, "verticalDpi", &info.v_resolution);
  int scale = info.scale;
  ReadInt(tag, "scale", &scale);
  if (scale >= 10 && scale <= 400) info.scale = scale;
  // An unknown name keeps what the page setup holds.
  info.error_printing =
      static_cast<uint8_t>(_XML_X_Value::ToPrintError(AttrOf(tag, "errors"), info.error_printing));
  // Fit counts of 0 mean "as many pages as it takes"; they hold whatever the switch below says.
  for (auto [name, count] :
       {std::pair{"fitToWidth", &info.fit_width}, std::pair{"fitToHeight", &info.fit_height}}) {
    if (!tag->HasAttr(name)) continue;
    int32_t v = 1;
    *count = tag->AttrInt(name, &v) && v >= 0 && v <= 32767 ? v : 1;
  }
  // "default" (-1) leaves the orientation as it is.
  const int orientation = _XML_X_Value::ToOrientation(AttrOf(tag, "orientation"), info.portrait);
  if (orientation >= 0) info.portrait = static_cast<uint8_t>(orientation);
  int32_t paper = 1;
  info.paper = tag->AttrInt("paperSize", &paper) && paper > 0 ? paper : 1;
  if (tag->HasAttr("usePrinterDefaults")) {
    info.no_printer_data = XlsxBool(tag->AttrView("usePrinterDefaults"));
  } else {
    static constexpr std::string_view kPrinterData[] = {"horizontalDpi", "copies",    "verticalDpi",
                                                        "orientation",   "paperSize", "scale"};
    info.no_printer_data = 1;
    for (std::string_view name : kPrinterData) {
      if (tag->HasAttr(name)) info.no_printer_data = 0;
    }
  }
  if (tag->HasAttr("pageOrder")) info.left_to_right = tag->AttrView("pageOrder") == "overThenDown";
  info.header_margin = sheet_->header_margin;
  info.footer_margin = sheet_->footer_margin;
  has_page_ = true;
  sheet_->SetPageInfo(info);
}

void XlsxSheetPart::ReadPrintOptions(_XML_Element_Tag* tag) {
  ReadFlag(tag, "gridLines", &sheet_->print_grid);
  ReadFlag(tag, "headings", &sheet_->print_headings);
  ReadFlag(tag, "horizontalCentered", &sheet_->center_h);
  ReadFlag(tag, "verticalCentered", &sheet_->center_v);
}

void XlsxSheetPart::ReadFitToPage(_XML_Element_Tag* tag) {
  ReadFlag(tag, "fitToPage", &sheet_->fit_to_page);
  // Fitting needs a page setup of the file, with its defaults when the part has none.
  if (sheet_->fit_to_page && !has_page_) {
    page_.header_margin = sheet_->header_margin;
    page_.footer_margin = sheet_->footer_margin;
    sheet_->SetPageInfo(page_);
  }
}

void XlsxSheetPart::StartHeaderFooter(_XML_Element_Tag* tag) {
  different_first_ = XlsxBool(tag->AttrView("differentFirst"));
  different_odd_even_ = XlsxBool(tag->AttrView("differentOddEven"));
  hf_text_ = -1;
}

void XlsxSheetPart::EndHeaderFooter(int* err) {
  // Pages that the switches set apart show their own texts, even none: an empty text stands
  // where the file gives none, so that they never show the default one.
  for (const int kind : {kEvenPages, kFirstPage}) {
    if (!(kind == kFirstPage ? different_first_ : different_odd_even_)) continue;
    for (const bool footer : {true, false}) {
      if (footer ? sheet_->FooterStr(kind) : sheet_->HeaderStr(kind)) continue;
      Ref<_X_STRING> empty = _X_STRING::New(app(), err);
      if (*err) return;
      if (footer)
        sheet_->SetFooter(kind, std::move(empty));
      else
        sheet_->SetHeader(kind, std::move(empty));
    }
  }
}

void XlsxSheetPart::EndHeaderFooterText(int* err) {
  // Texts in the order of the element names: odd (default), first, even; header, then footer.
  const int which = hf_text_;
  hf_text_ = -1;
  const int kind = which / 2 == 0 ? 0 : which / 2 == 1 ? kFirstPage : kEvenPages;
  if ((kind == kFirstPage && !different_first_) || (kind == kEvenPages && !different_odd_even_)) return;
  Ref<_X_STRING> text = hf_.Make(app(), err);
  if (*err || !text || text->Length() == 0) return;  // a text without content sets none
  if (which % 2 == 0) {
    sheet_->SetHeader(kind, std::move(text));
  } else {
    sheet_->SetFooter(kind, std::move(text));
  }
}

}  // namespace zq
