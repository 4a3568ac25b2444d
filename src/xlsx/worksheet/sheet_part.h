// A worksheet part: the first sheet view, the column widths, the rows and their cells with their formulas,
// the merged ranges, the hyperlinks, the page setup and the header and footer texts. Rows and cells without a
// position continue from the one before; positions outside the grid are skipped, as are ranges that do not
// read as ranges.
#pragma once

#include <optional>

#include "sheet/model/page_setup.h"
#include "sheet/model/workbook.h"
#include "xlsx/part/part.h"
#include "xlsx/styles/rich_text.h"
#include "xlsx/viewer/xlsx_viewer.h"

namespace zq {

class XlsxSheetPart final : public XlsxPart {
 public:
  static Ref<XlsxSheetPart> New(void* app, _7_X_VIEWER* viewer, _Xls_Sheet* sheet, int* err) {
    return Make<XlsxSheetPart>(app, err, viewer, sheet);
  }
  void Construct(_7_X_VIEWER* viewer, _Xls_Sheet* sheet, int* err);
  /// The units of their own texts a sheet's cells keep whole, and what a cell keeps beyond them.
  static constexpr int64_t kOwnTextUnits = int64_t{1} << 22;
  static constexpr int kShownUnits = 1024;
  void destruct() override;

  /// The parts the sheet names, read after it: its drawing, its legacy (VML) drawing, its
  /// comments. Null when it names none or the part is missing.
  _ZIP_Stream* DrawingPart() const { return drawing_.get(); }
  _ZIP_Stream* LegacyDrawingPart() const { return legacy_.get(); }
  _ZIP_Stream* CommentsPart() const { return comments_.get(); }
  /// The VML part with the pictures of the page headers and footers.
  _ZIP_Stream* HeaderPicturesPart() const { return header_pictures_.get(); }
  /// The table parts, in the order of their "tablePart" elements.
  std::span<const Ref<_ZIP_Stream>> TableParts() const { return tables_.Span(); }

  /// "A1:C4" or "B2" as a range; false for anything else.
  static bool ReadRange(void* app, std::string_view text, CellRange* range, int* err);
  /// A cell address ("B7", "$B$7") of the whole text, within the grid; false otherwise.
  static bool ReadAddress(std::string_view text, int* col, int* row);

 protected:
  void Begun(int* err) override;
  void StartTag(_XML_Element_Tag* tag, int* err) override;
  void EndTag(_XML_Element_Tag* tag, int* err) override;
  void Text(_XML_Element_Value* text, int* err) override;

 private:
  enum class CellType { kNumber, kShared, kInline, kFormulaText, kBool, kError, kDate };
  void StartRow(_XML_Element_Tag* tag, int* err);
  void StartCell(_XML_Element_Tag* tag, int* err);
  void EndCell(int* err);
  /// The column of a cell's "r" (and its row, where the row element gives none); false when the
  /// text names no column of the grid.
  bool ReadCellPlace(std::string_view at);
  void ReadCol(_XML_Element_Tag* tag, int* err);
  void ReadView(_XML_Element_Tag* tag, int* err);
  void ReadLink(_XML_Element_Tag* tag, int* err);
  void ReadDimension(_XML_Element_Tag* tag, int* err);
  void ReadBackground(_XML_Element_Tag* tag, int* err);
  void ReadMargins(_XML_Element_Tag* tag);
  void ReadPageSetup(_XML_Element_Tag* tag);
  void ReadPrintOptions(_XML_Element_Tag* tag);
  void ReadFitToPage(_XML_Element_Tag* tag);
  void StartHeaderFooter(_XML_Element_Tag* tag);
  void EndHeaderFooterText(int* err);
  void EndHeaderFooter(int* err);
  /// A cell's own text (inline, formula result or date) as the sheet keeps it: whole while the
  /// sheet's own texts stay within `kOwnTextUnits`, afterwards its first `kShownUnits` units.
  /// A text cell of the cell's own string, which is shortened as `ShownText` says.
  XlsCell OwnText(Ref<_X_STRING> text, int* err);
  /// The serial of a date cell's value: a serial number, or a calendar date with its time.
  std::optional<double> DateCellSerial(std::string_view raw) const;
  Ref<_X_STRING> ShownText(Ref<_X_STRING> text, int* err);
  /// The cell's formula as tokens; null for one the engine does not read.
  Ref<_XLS_EXPRESSIONS> CompileFormula(int* err);

  _7_X_VIEWER* viewer_ = nullptr;
  _X_WORKBOOK* book_ = nullptr;
  _Xls_Sheet* sheet_ = nullptr;
  int row_ = -1;               // the row being read
  bool row_numbered_ = false;  // its element gave its number
  int col_ = -1;               // the last cell's column
  bool in_cell_ = false;
  bool skip_cell_ = false;
  CellType type_ = CellType::kNumber;
  int xf_ = 0;
  bool phonetic_ = false;  // the cell shows its string's phonetic guide
  bool in_value_ = false;  // "v"
  bool has_value_ = false;
  XlsxText value_;
  XlsxRichText inline_;         // "is", the cell's own string
  Ref<_X_STRING> inline_text_;  // as read
  bool in_formula_ = false;
  XlsxText formula_;  // the text of the cell's "f"; empty for none
  Ref<_ZIP_Stream> drawing_, legacy_, comments_, header_pictures_;
  Array<Ref<_ZIP_Stream>> tables_;
  PageInfo page_;
  bool has_page_ = false;
  // Header and footer texts: the element being read (-1 none), its text, and the switches.
  int hf_text_ = -1;
  XlsxText hf_;
  bool different_first_ = false, different_odd_even_ = false;
  int64_t own_text_units_ = 0;  // the units of the cells' own texts kept so far
};

}  // namespace zq
