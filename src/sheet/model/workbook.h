// `_X_WORKBOOK`: the workbook that the .xls and the .xlsx viewer both hold. It owns what the
// readers fill and every later step reads: fonts, cell formats and number formats, the
// interned border lines, border sets and fills, the palette, the sheets and their entries in
// workbook order, the string table, supporting books and external-sheet entries, names, text
// objects, the date system and the host's spreadsheet settings. Formulas read cells through
// it, and the host's sheet and cell queries are answered by it.
//
// Reading and layout run under the document lock. Drawings of finished pages and host queries
// may read at once: what they write is the formula results, evaluated one at a time under the
// formula lock, and the current sheet, an atomic; per-drawing state belongs to the drawing's
// own formatter.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "base/numbers/date_time.h"
#include "base/objects/object.h"
#include "graphics/colour/index_color.h"
#include "sheet/format/cell_text.h"
#include "sheet/format/number_format.h"
#include "sheet/format/serial_date.h"
#include "sheet/formula/evaluator.h"
#include "sheet/formula/formula_text.h"
#include "sheet/model/cell_format.h"
#include "sheet/model/sheet.h"

namespace zq {

class _VIEWER;

/// What differs between the two formats' workbooks.
struct WorkbookFormat {
  int viewer_type;    // VIEWER_TYPE_XLS or VIEWER_TYPE_XLSX
  int width_divisor;  // column units to document units: width x scale' / divisor
  int font_divisor;   // font height (twips) x 600 / divisor = document units
  SheetFormat sheet;
  bool names_sheets;  // formula text names its sheets (the binary format's tokens hold entries)
  // Both formats store column widths in the same unit (1/256 of a digit's width, padding
  // included), so one divisor serves both: the same workbook saved either way prints alike.
  static constexpr WorkbookFormat Xls() { return {7, 3200, 1600, SheetFormat::Xls(), false}; }
  static constexpr WorkbookFormat Xlsx() { return {263, 3200, 1440, SheetFormat::Xlsx(), true}; }
};

/// An external-sheet entry: a supporting book and a sheet range in it.
struct Xti {
  int book = 0;
  int first = -1;
  int last = -1;
};

/// A value another workbook had in a cell when this one was saved, kept for the formulas that
/// refer to it.
struct CachedCell {
  int type = FormulaValue::kEmpty;  // as FormulaValue
  double number = 0;
  Ref<_X_STRING> text;
};

/// A sheet of another workbook: its name and its cached cells by `CachedCellKey`.
struct BookSheet {
  Ref<_X_STRING> name;
  HashMap<uint64_t, CachedCell> cells;
};

inline uint64_t CachedCellKey(int row, int col) {
  return static_cast<uint64_t>(static_cast<uint32_t>(row)) << 32 | static_cast<uint32_t>(col);
}

/// A supporting book: this workbook, or another one named by its path, with the sheets and
/// cached cells that the file keeps of it (Office Open XML workbooks keep them; the binary
/// reader leaves the list empty).
struct SupBook {
  /// The position of the sheet called `name` (every UTF-16 unit alike, so case counts); -1
  /// for no name or a book of its own, -2 when no sheet is called so.
  int QueryTabIdx(std::span<const uint16_t> name) const;

  bool self = true;
  Ref<_X_STRING> path;  // the file name alone: the encoded folders are dropped
  Array<BookSheet> sheets;
};

/// A defined name; built-in names carry their code (6 print area, 7 print titles, ...).
struct DefinedName {
  static constexpr int kPrintArea = 6;
  Ref<_X_STRING> name;
  int builtin = -1;
  int sheet = 0;  // 1-based position in the sheet entries; 0 for a workbook-wide name
  Ref<_XLS_EXPRESSIONS> formula;
};

/// A place in the workbook that a hyperlink names: a cell reference ("Sheet2!B3", "'My
/// sheet'!A1:C4", "D7") or a defined name, resolved to a sheet, row and column.
struct Bookmark {
  Ref<_STRING> text;
  int sheet = -1;  // among the workbook's sheets; -1 the sheet the link is on
  int row = -1;
  int col = -1;
};

/// The host's spreadsheet settings and the view options.
struct WorkbookSettings {
  enum Options : int { kHeadingsMask = 3, kGridMask = 0x30, kFreeScroll = 0x100 };
  int options = 0x133;  // headings and gridlines as the sheet says, free scrolling
  int view_mode = 0;    // 0 sheet view, 1 page view
  int sheet_paging = 0;
  uint8_t use_print_area = 1;
  int print_sheet = -1;  // the one sheet to lay out, -1 all
  // The heading bands of the sheet-view page drawn last; drawings on several threads set them.
  std::atomic<int> header_row_height{0};
  std::atomic<int> header_col_width{0};
  int locale = 255;
};

class _X_WORKBOOK final : public _BASE_CLASS, public FormulaCells, public FormulaSheets, public _ColorSource {
 public:
  static constexpr int kPaletteSize = DEFAULT_PALETTE_SIZE;

  static Owned<_X_WORKBOOK> New(void* app, _VIEWER* viewer, const WorkbookFormat& format, int* err) {
    return Make<_X_WORKBOOK>(app, err, viewer, format);
  }
  void Construct(_VIEWER* viewer, const WorkbookFormat& format, int* err);
  void destruct() override;

  _VIEWER* Viewer() const { return viewer_; }
  const WorkbookFormat& Format() const { return format_; }
  WorkbookSettings& Settings() { return settings_; }
  const WorkbookSettings& Settings() const { return settings_; }

  // ---- Fonts and formats
  /// Fonts by id (replacing one of the same id). The .xls reader numbers fonts by their file
  /// index (0, 1, 2, 3, 5, ...: the format has no font 4); font 0 is the default font.
  void AddFont(Ref<_X_FONT> font, int* err);
  _X_FONT* FindFont(int id) const;
  _X_FONT* DefaultFont() const { return FindFont(0); }
  int HighestFontId() const { return fonts_.Size() - 1; }
  /// Registers a font made for a header or footer under the next free id and answers it.
  int AddHeaderFont(Ref<_X_FONT> font, int* err);
  /// The id of a font that `same` finds equal to `font`, registering a copy when there is
  /// none: for the fonts of header and footer texts, which drawings make. Drawings of several
  /// pages may ask at once, so they take turns; a font registered so is found without waiting.
  /// -1 once the fonts so registered have reached their limit.
  int InternDrawnFont(const _X_FONT& font, bool (*same)(const _X_FONT&, const _X_FONT&), int* err);
  void AddXF(Ref<_X_XF_STYLE> xf, int* err);
  _X_XF_STYLE* FindXF(int id) const;
  int XFCount() const { return xfs_.Size(); }
  /// Differential formats (the "dxfs" of Office Open XML workbooks) by id: partial formats
  /// that tables and conditional formats lay over a cell's own. Binary workbooks have none.
  void AddDXF(Ref<_X_XF_STYLE> dxf, int* err);
  _X_XF_STYLE* FindDXF(int id) const;
  /// The shared object equal to the one given (which is registered when new).
  Ref<_X_BORDER_STYLE> InternBorderLine(Ref<_X_BORDER_STYLE> line, int* err);
  Ref<_X_BORDERS_7> AddXBorder(Ref<_X_BORDERS_7> borders, int* err);
  Ref<_X_FILL_97> AddXFill(Ref<_X_FILL_97> fill, int* err);
  /// Applies an XF-extension colour: 4 fill foreground, 5 fill background, 7-11 top, bottom,
  /// left, right and diagonal border, 13 text. Shared fills and border sets are cloned, changed
  /// and interned, so other formats keep their colours; a format without that fill or line,
  /// and any other kind, stays as it is.
  void SetColorExtension(_X_XF_STYLE* xf, int kind, const ColorExt& ext, int* err);
  /// An XF's fill gets `colour` (0x00BBGGRR) as its foreground (`which` 0) or background (1)
  /// colour; an XF without a fill stays as it is.
  void SetRGBColor(_X_XF_STYLE* xf, int which, int colour, int* err);
  /// Gives the format a drawing fill (a gradient), over a clone of its fill or a new one.
  void SetFillStyle(_X_XF_STYLE* xf, Ref<_FILL_STYLE> style, int* err);
  /// Number formats by id; the built-in ones are present from the start.
  _X_NUM_FMT_LIST* NumFormats() const { return formats_.get(); }
  /// Null (General) for an unknown id.
  _XLS_NUM_FORMAT* NumFormat(int id) const { return formats_->Find(id); }
  /// The number format of a cell format; null (General) without one.
  _XLS_NUM_FORMAT* XFNumFormat(const _X_XF_STYLE* xf) const {
    return xf ? NumFormat(xf->format_id) : nullptr;
  }
  _X_FONT* XFFont(const _X_XF_STYLE* xf) const;
  /// Adds a format; id -1 takes the highest id seen + 1.
  void AddNumFormat(Ref<_XLS_NUM_FORMAT> format, int* err);

  // ---- Palette
  /// Makes the workbook's own palette (or resets it) to the defaults.
  void NewColorPalette(int* err);
  /// Indexes 0-63; 0 and 1 also set the window text and background entries 64 and 65.
  void SetColorPalette(int index, int colour);
  /// 81 counts as 0, others by absolute value modulo the palette size.
  int IndexColor(int index) override;
  _IndexColor* ColorTable() const { return colour_table_.get(); }

  // ---- Strings
  /// Appends a string to the string table (shared strings first, then texts of single cells)
  /// and answers its index. A null string is stored as an empty one.
  uint32_t AddString(Ref<_X_STRING> text, int* err);
  _X_STRING* String(uint32_t index) const;
  int StringCount() const { return strings_.Size(); }
  void ReserveStrings(int count, int* err) { strings_.Reserve(count, err); }

  // ---- Sheets
  /// Sheet entries in BOUNDSHEET order; the entry's position is set.
  void AddSheetEntry(Ref<_X_SHEET_INFO> entry, int* err);
  int SheetEntryCount() const { return entries_.Size(); }
  _X_SHEET_INFO* SheetEntry(int index) const;
  /// Makes the sheet of an entry (kind 0 worksheet, 1 chart sheet) and appends it.
  Ref<_Xls_Sheet> NewSheet(_X_SHEET_INFO* entry, int kind, int* err);
  /// Sheets that exist, in workbook order (macro and module entries make no sheet).
  int SheetCount() const { return sheets_.Size(); }
  _Xls_Sheet* SheetAt(int index) const;
  int SheetIndex(const _Xls_Sheet* sheet) const;
  /// In sheet view every visible sheet is one page, in workbook order: the sheet of a page
  /// (from 1) and the page of a sheet; -1 when there is none.
  int SheetOfViewPage(int page) const;
  int ViewPageOfSheet(int sheet) const;
  /// The sheet of entry `position`, null when it has none.
  _Xls_Sheet* SheetOfEntry(int position) const;

  // ---- References and names
  void AddSupBook(SupBook book, int* err) { books_.Add(std::move(book), err); }
  int SupBookCount() const { return books_.Size(); }
  SupBook* SupBookAt(int index) { return books_.At(index); }
  void AddXti(const Xti& xti, int* err) { xtis_.Add(xti, err); }
  int XtiCount() const { return xtis_.Size(); }
  const Xti* XtiAt(int index) const { return xtis_.At(index); }
  /// The sheet of an external-sheet entry: its first sheet as a position among the sheet
  /// entries. Null for an unknown entry or sheet, and for a book of its own (a reference into
  /// another workbook reads nothing of this one).
  _Xls_Sheet* XtiSheet(int index) const;
  /// The entry for one sheet position of this workbook, made when absent; -1 when no sheet
  /// entry has the name.
  int XtiOfSheet(const uint16_t* name, int length, int* err) override;
  /// The entry for a sheet of the `number`-th other workbook (from 1, in the order of its
  /// supporting book among the others), made when absent; -1 when that book has no such sheet.
  int XtiOfExternalSheet(int number, const uint16_t* name, int length, int* err) override;
  /// The cached cell of another workbook that an external-sheet entry reaches; null when the
  /// entry is of this workbook, or nothing was cached there.
  const CachedCell* ExternalCell(int xti, int row, int col) const;
  void AddName(DefinedName name, int* err) { names_.Add(std::move(name), err); }
  int NameCount() const { return names_.Size(); }
  const DefinedName* NameAt(int index) const { return names_.At(index); }
  /// The built-in name of `code` for the sheet (numbered by its entry position, from 1).
  const DefinedName* FindBuiltinName(int code, const _Xls_Sheet* sheet) const;
  /// The first print area of a sheet as a cell range; false without one.
  bool PrintArea(const _Xls_Sheet* sheet, CellRange* area) const;

  /// Records the place a hyperlink names when it is a cell reference or a defined name;
  /// any other text is left alone. Only a shortage of memory is reported.
  void AddBookmark(const _STRING* text, int* err);
  /// The bookmark of a link text, null when none was recorded.
  const Bookmark* FindBookmark(const _STRING* text) const;

  // ---- Text objects of BIFF sheets
  void AddTxO(Ref<_X_TxO> text, int* err);
  _X_TxO* FindTxO(int id) const;
  /// Gives a note without content the text of the text object its shape refers to.
  void LinkNoteText(_X_NoteSh* note, int text_id) const;

  // ---- Dates
  void Set1904(bool on) { date1904_ = on; }
  bool Date1904() const override { return date1904_; }
  /// The moment the workbook was opened (read from the clock when it is made), as a serial of
  /// the workbook's date system: NOW and TODAY show it.
  double OpeningTime() const override { return date1904_ ? opening_ - kSerial1904Offset : opening_; }
  /// Sets that moment as a serial of the 1900 system.
  void SetOpeningTime(double serial, int* err);
  /// That moment in calendar fields, for the date and time of headers and footers. Made once with
  /// the moment, so that drawings, however many at once, neither read the clock nor convert it in
  /// the time zone. Null when the moment is unknown.
  const _DateTime* OpeningClock() const { return opening_clock_.get(); }

  // ---- View options
  /// How drawing objects show: 0 all, 1 as placeholders, 2 not at all; other values read as 0.
  void SetHideObjects(int mode) { hide_objects_ = mode >= 0 && mode <= 2 ? mode : 0; }
  int HideObjects() const { return hide_objects_; }
  /// Whether a sheet shows row and column headings and gridlines: the options word decides,
  /// or, where it leaves it to the sheet, the sheet's window settings, and where those are
  /// undecided, the sheet's print options.
  bool ShowHeadings(const _Xls_Sheet* sheet) const;
  bool ShowGrid(const _Xls_Sheet* sheet) const;
  /// A sheet's extent in sheet view, with the heading bands where they show.
  int64_t ViewSheetWidth(const _Xls_Sheet* sheet) const;
  int64_t ViewSheetHeight(const _Xls_Sheet* sheet) const;

  // ---- Units
  /// A row of `twips` and a column of `width` (1/256 characters) in document units at `zoom`
  /// (hundredths of a percent), the inner quotient truncated first.
  int RowPixel(int twips, int zoom) const;
  int ColPixel(int width, int zoom) const;

  // ---- Cell values
  /// Formats a cell with its format into `out` (reset first), evaluating a kept formula on
  /// first use. Answers the formatter's kind.
  int FormatCell(_Xls_Sheet* sheet, int row, const XlsCell& cell, _XLS_FMT_STR* out, int* err);
  /// Formats `value` as the format of `cell` shows it (the cell's value or a part of its text).
  int FormatValue(_Xls_Sheet* sheet, const XlsCell& cell, const CellValue& value, _XLS_FMT_STR* out,
                  int* err);
  /// Answers of `GetCellString` without a text.
  static constexpr int kNoSheet = -3, kNoCell = -4, kNoText = -5;
  /// The text of a cell (sheet by position) for the host, numbers in General and text cells as
  /// they stand; booleans, errors and blanks have none. A formula cell answers what it holds
  /// without being evaluated: the stored result, or the evaluated value once drawing has made it. With a
  /// buffer exactly size - 1 units are written (the text, cut or padded with zeros) and size - 1 answered;
  /// without one the text's length.
  int GetCellString(int sheet, int col, int row, uint16_t* text, int size);
  /// A sheet's name (-1: the sheet formulas are read on); its length, -1 without the sheet.
  /// `kind` gets the entry's sheet type in the high byte and its visibility in the low one.
  int GetSheetName(int sheet, uint16_t* name, int* kind) const;

  // ---- FormulaCells
  void QueryCell(int sheet, int row, int col, int depth, FormulaValue* value, int* err) override;
  Ref<_STRING> ValueString(double value, int* err) override;
  Ref<_STRING> FormatString(double value, const _STRING* code, int* err) override;
  /// The sheet that references without a sheet read outside an evaluation (the one laid out
  /// or drawn last); an evaluation reads its own cell's sheet.
  void SetCurrentSheet(_Xls_Sheet* sheet) { current_.store(sheet, std::memory_order_relaxed); }
  _Xls_Sheet* CurrentSheet() const { return current_.load(std::memory_order_relaxed); }
  /// Evaluates a kept formula once, keeping its stored result where it cannot be computed.
  void Evaluate(_Xls_Sheet* sheet, int row, int col, int* err);
  /// `QueryCell` from outside an evaluation: under the formula lock.
  void QueryCellValue(int sheet, int row, int col, FormulaValue* value, int* err);
  /// Held by every evaluation; readers of a formula result that has not settled take it.
  Mutex& FormulaLock() const { return formula_lock_; }

 private:
  _VIEWER* viewer_ = nullptr;
  WorkbookFormat format_{};
  WorkbookSettings settings_;
  Array<Ref<_X_FONT>> fonts_;  // by id
  // Fonts that drawings register, by id from `kDrawnFontBase`: room for all is made once, so
  // that readers find them while another drawing adds one.
  static constexpr int kDrawnFontBase = 0xFF00;
  static constexpr int kMaxDrawnFonts = 0x100;  // ids up to 0xFFFF, what a header text can hold
  Array<Ref<_X_FONT>> drawn_fonts_;
  Array<Ref<_X_FONT>> drawn_keys_;  // the same fonts as registered, for comparing
  std::atomic<int> drawn_count_{0};
  Mutex drawn_font_lock_;
  Array<Ref<_X_XF_STYLE>> xfs_;                    // by id
  Array<Ref<_X_XF_STYLE>> dxfs_;                   // by id
  HashMap<uint64_t, Ref<_X_BORDER_STYLE>> lines_;  // by key; equal keys chain through `Same`
  Array<Ref<_X_BORDER_STYLE>> line_list_;
  Array<Ref<_X_BORDERS_7>> borders_;
  Array<Ref<_X_FILL_97>> fills_;
  HashMap<uint64_t, int> fill_index_;    // key -> newest fill with that key
  HashMap<uint64_t, int> border_index_;  // key -> newest set with that key
  Owned<_X_NUM_FMT_LIST> formats_;
  int highest_format_ = 0;
  int palette_[kPaletteSize];
  Ref<_XIndexColor> colour_table_;
  Array<Ref<_X_STRING>> strings_;
  Array<Ref<_X_SHEET_INFO>> entries_;
  Array<Ref<_Xls_Sheet>> sheets_;
  Array<SupBook> books_;
  Array<Xti> xtis_;
  Array<DefinedName> names_;
  Array<Bookmark> bookmarks_;
  HashMap<int, Ref<_X_TxO>> text_objects_;
  std::atomic<_Xls_Sheet*> current_{nullptr};
  mutable Mutex formula_lock_;
  _Xls_Sheet* eval_sheet_ = nullptr;  // the sheet of the formula being evaluated, under the lock
  bool date1904_ = false;
  int hide_objects_ = 0;
  double opening_ = 0;  // 1900 system
  Owned<_DateTime> opening_clock_;
};

}  // namespace zq
