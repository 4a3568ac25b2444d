/*
 * Holds what the sheets of a workbook share, such as fonts, cell formats, borders, fills, palette,
 * strings, references and names, and answers questions that need several of them together.
 * Construct runs first: it gives the lists their app pointer and puts the default border set and
 * fill at id 0. Records are then added by id or in order, and lookups by id give null where
 * nothing is held. Border lines, border sets and fills are interned, so formats share them and
 * change them through a clone. Formula evaluation runs under formula_lock_, with eval_sheet_ as
 * the sheet that references without a sheet mean.
 */
#include "sheet/model/workbook.h"

#include <algorithm>
#include <cmath>

#include "base/numbers/date_time.h"
#include "framework/viewer/viewer.h"
#include "sheet/format/builtin_formats.h"
#include "sheet/model/facade.h"

namespace zq {

namespace {

// RowPixel and ColPixel take their zoom on this scale: 10000 is full size, 5000 half of it.
constexpr int kFullZoom = 10000;
constexpr int kDefaultRowTwips = 270;

// Slots skipped by a high id stay null, so readers of these lists must check for that, and an id
// used twice keeps the later item. The limit of 0xFFFF holds a list to 65536 slots. *err must be
// clear on entry, since an earlier error also stops the store.
template <class T>
void PutById(Array<Ref<T>>* list, int id, Ref<T> item, int* err) {
  if (id < 0 || id > 0xFFFF) return Fail(err, ERR_BAD_ARGUMENT);
  if (id >= list->Size()) list->Resize(id + 1, err);
  if (*err) return;
  (*list)[id] = std::move(item);
}

}  // namespace

void _X_WORKBOOK::Construct(_VIEWER* viewer, const WorkbookFormat& format, int* err) {
  viewer_ = viewer;
  format_ = format;
  void* a = app();
  fonts_.SetApp(a);
  drawn_fonts_.SetApp(a);
  drawn_keys_.SetApp(a);
  xfs_.SetApp(a);
  dxfs_.SetApp(a);
  lines_.SetApp(a);
  line_list_.SetApp(a);
  borders_.SetApp(a);
  fills_.SetApp(a);
  fill_index_.SetApp(a);
  border_index_.SetApp(a);
  strings_.SetApp(a);
  entries_.SetApp(a);
  sheets_.SetApp(a);
  books_.SetApp(a);
  xtis_.SetApp(a);
  names_.SetApp(a);
  bookmarks_.SetApp(a);
  text_objects_.SetApp(a);
  std::copy_n(c_ColorPalette, kPaletteSize, palette_);
  // NOW and TODAY show the time of opening; a clock that cannot be read leaves serial 0.
  int clock = 0;
  // The clock reports into a local error, so failing to read it does not fail Construct.
  if (Owned<_DateTime> now = _DateTime::GetDate(a, &clock))
    opening_ = SerialOf(*now, false, true).value_or(0);
  SetOpeningTime(opening_, err);
  if (*err) return;
  formats_ = _X_NUM_FMT_LIST::New(a, err);
  if (*err) return;
  BuildDefaultNum(formats_.get(), err);
  if (*err) return;
  highest_format_ = 163;  // the first id a workbook gives its own formats is 164
  colour_table_ = _XIndexColor::New(a, this, err);
  if (*err) return;
  // Border set 0 and fill 0 are the defaults that formats without their own share.
  Ref<_X_BORDER_STYLE> none = _X_BORDER_STYLE::New(a, BORDER_NONE, -1, err);
  if (*err) return;
  Ref<_X_BORDERS_7> set = _X_BORDERS_7::New(a, err);
  if (*err) return;
  Ref<_X_FILL_97> fill = _X_FILL_97::New(a, err);
  if (*err) return;
  // The line is interned before it goes into the set, because AddXBorder builds its key from line
  // addresses. The border and fill lists are still empty here, which is what gives the set and the
  // fill id 0.
  none = InternBorderLine(std::move(none), err);
  if (*err) return;
  for (int e = 0; e <= _X_BORDERS_7::kDiagonal; ++e) set->lines[e] = none;
  AddXBorder(std::move(set), err);
  if (!*err) AddXFill(std::move(fill), err);
}

void _X_WORKBOOK::destruct() {
  // Sheets first: they point back into the entries and the string table.
  sheets_.Free();
  entries_.Free();
}

// ---- Fonts and formats

void _X_WORKBOOK::SetOpeningTime(double serial, int* err) {
  *err = ERR_OK;
  opening_ = serial;
  // Dropping the old clock first means that a serial that does not split, or has day 0, leaves
  // opening_ set with no clock, rather than with the clock of an earlier serial.
  opening_clock_.reset();
  SerialParts parts;
  if (!SplitSerial(serial, false, &parts) || parts.day == 0) return;
  // The fields are taken as they stand: converting them through the time zone would move the
  // hour where daylight saving starts or ends, and takes the C library's process-wide lock.
  opening_clock_ = Make<_DateTime>(app(), err);
  if (*err) return;
  _DateTime& clock = *opening_clock_;
  clock.year = parts.year;
  clock.month = parts.month;
  clock.day = parts.day;
  // SplitSerial numbers weekdays one lower than _DateTime does.
  clock.weekday = parts.weekday + 1;
  clock.hour = parts.hour;
  clock.minute = parts.minute;
  clock.second = parts.second;
}

void _X_WORKBOOK::AddFont(Ref<_X_FONT> font, int* err) {
  if (!font) return Fail(err, ERR_BAD_ARGUMENT);
  // The id is read in a statement of its own: inside the call, std::move could empty font before
  // font->id is read, as C++ leaves the order of arguments open.
  const int id = font->id;
  PutById(&fonts_, id, std::move(font), err);
}

// Ids fall into two ranges: below kDrawnFontBase they index the workbook's own fonts, from there
// on the fonts registered by InternDrawnFont. The acquire load pairs with the release store there,
// so a thread that sees the new count also sees the slot filled, without taking the lock.
_X_FONT* _X_WORKBOOK::FindFont(int id) const {
  if (id >= kDrawnFontBase) {
    const int k = id - kDrawnFontBase;
    return k < drawn_count_.load(std::memory_order_acquire) ? drawn_fonts_[k].get() : nullptr;
  }
  const Ref<_X_FONT>* f = fonts_.At(id);
  return f ? f->get() : nullptr;
}

// Returns the id of a font that the caller's test finds equal, trying the workbook's own fonts
// first, or registers a clone under a new id. When all kMaxDrawnFonts slots are taken the result
// is -1 with *err unchanged, so callers must test the result as well as the error.
int _X_WORKBOOK::InternDrawnFont(const _X_FONT& font, bool (*same)(const _X_FONT&, const _X_FONT&),
                                 int* err) {
  Lock hold(drawn_font_lock_);
  for (int i = 0; i < fonts_.Size(); ++i)
    if (fonts_[i] && same(*fonts_[i], font)) return i;
  // Registered fonts are compared by a copy of their own: drawing resolves the colour of the
  // one it uses, which would then no longer match the next drawing's unresolved font.
  const int count = drawn_count_.load(std::memory_order_relaxed);
  for (int k = 0; k < count; ++k)
    if (same(*drawn_keys_[k], font)) return kDrawnFontBase + k;
  if (count >= kMaxDrawnFonts) return -1;
  // Both arrays get their full size before the first font is published. Growing them later could
  // move the storage while FindFont reads it without the lock.
  if (drawn_fonts_.Size() == 0) {
    drawn_fonts_.Resize(kMaxDrawnFonts, err);
    if (!*err) drawn_keys_.Resize(kMaxDrawnFonts, err);
    if (*err) return -1;
  }
  // Both clones are made before a slot is written, so a failure leaves the registered fonts and
  // their count as they were.
  Ref<_X_FONT> copy = font.Clone(err);
  if (*err) return -1;
  Ref<_X_FONT> key = font.Clone(err);
  if (*err) return -1;
  copy->id = kDrawnFontBase + count;
  drawn_keys_[count] = std::move(key);
  drawn_fonts_[count] = std::move(copy);
  // The count goes up last; until then FindFont answers null for the new id.
  drawn_count_.store(count + 1, std::memory_order_release);
  return kDrawnFontBase + count;
}

// The font's own id is overwritten with the next one past the list: with 5 slots in use it becomes
// font 5.
int _X_WORKBOOK::AddHeaderFont(Ref<_X_FONT> font, int* err) {
  if (!font) return Fail(err, ERR_BAD_ARGUMENT, -1);
  font->id = fonts_.Size();
  const int id = font->id;
  AddFont(std::move(font), err);
  return *err ? -1 : id;
}

void _X_WORKBOOK::AddXF(Ref<_X_XF_STYLE> xf, int* err) {
  if (!xf) return Fail(err, ERR_BAD_ARGUMENT);
  const int id = xf->id;
  PutById(&xfs_, id, std::move(xf), err);
}

_X_XF_STYLE* _X_WORKBOOK::FindXF(int id) const {
  const Ref<_X_XF_STYLE>* x = xfs_.At(id);
  return x ? x->get() : nullptr;
}

// Differential formats have a list of their own, so a dxf id and an xf id with the same number are
// different formats.
void _X_WORKBOOK::AddDXF(Ref<_X_XF_STYLE> dxf, int* err) {
  if (!dxf) return Fail(err, ERR_BAD_ARGUMENT);
  const int id = dxf->id;
  PutById(&dxfs_, id, std::move(dxf), err);
}

_X_XF_STYLE* _X_WORKBOOK::FindDXF(int id) const {
  const Ref<_X_XF_STYLE>* x = dxfs_.At(id);
  return x ? x->get() : nullptr;
}

// A null format, a font id beyond the list and an empty slot all lead to the default font.
_X_FONT* _X_WORKBOOK::XFFont(const _X_XF_STYLE* xf) const {
  _X_FONT* f = xf ? FindFont(xf->font_index) : nullptr;
  return f ? f : DefaultFont();
}

// Gives back one shared object for lines of equal content, so equal lines end up as the same
// pointer. Callers must go on with the returned line, not the one passed in, and must check *err,
// because the line comes back even when storing it failed. A null line passes through.
Ref<_X_BORDER_STYLE> _X_WORKBOOK::InternBorderLine(Ref<_X_BORDER_STYLE> line, int* err) {
  if (!line) return line;
  const uint64_t key = line->Key();
  if (Ref<_X_BORDER_STYLE>* held = lines_.Find(key); held && (*held)->Same(*line)) return *held;
  // Keys that collide keep the first line in the map; the rest are searched in the list.
  if (lines_.Find(key)) {
    for (const Ref<_X_BORDER_STYLE>& l : line_list_)
      if (l->Same(*line)) return l;
  } else {
    lines_.Put(key, line, err);
  }
  line_list_.Add(line, err);
  return line;
}

Ref<_X_BORDERS_7> _X_WORKBOOK::AddXBorder(Ref<_X_BORDERS_7> borders, int* err) {
  if (!borders) return borders;
  // The key mixes the diagonal value with the address of each line in turn, so the same line on
  // another edge gives another key. line_list_ holds a reference to each interned line, which
  // keeps its address from being reused.
  uint64_t key = borders->diagonal;
  for (const Ref<_X_BORDER_STYLE>& l : borders->lines)
    key = key * 0x100000001B3ull ^ reinterpret_cast<uintptr_t>(l.get());
  if (int* at = border_index_.Find(key); at && borders_[*at]->SameLines(*borders)) return borders_[*at];
  // The index leads to one set per key, so a set that merely shares a key with another is found
  // only by this full search, newest first. Without it an equal set could be stored twice.
  for (int i = borders_.Size(); i-- > 0;)
    if (borders_[i]->SameLines(*borders)) return borders_[i];
  // The id is the position in borders_, so it has to be taken before Add.
  borders->id = borders_.Size();
  border_index_.Put(key, borders->id, err);
  borders_.Add(borders, err);
  return borders;
}

// Works like AddXBorder, with a key that the fill supplies itself. The returned fill may belong to
// many formats and must not be edited in place.
Ref<_X_FILL_97> _X_WORKBOOK::AddXFill(Ref<_X_FILL_97> fill, int* err) {
  if (!fill) return fill;
  const uint64_t key = fill->Key();
  if (int* at = fill_index_.Find(key); at && fills_[*at]->Same(*fill)) return fills_[*at];
  for (int i = fills_.Size(); i-- > 0;)
    if (fills_[i]->Same(*fill)) return fills_[i];
  fill->id = fills_.Size();
  fill_index_.Put(key, fill->id, err);
  fills_.Add(fill, err);
  return fill;
}

// Kind 13 sets the text colour, 4 and 5 the fore and back colour of the fill, and 7 to 11 a border
// edge in the order of kEdges: 9 gives kEdges[2], the left edge. Other kinds, and formats lacking
// the part concerned, are passed over without an error. The plain colour that an extension
// replaces becomes -1.
void _X_WORKBOOK::SetColorExtension(_X_XF_STYLE* xf, int kind, const ColorExt& ext, int* err) {
  if (!xf) return;
  if (kind == 13) {
    xf->text_ext = ext;
    xf->text_colour = -1;
    return;
  }
  if (kind == 4 || kind == 5) {
    if (!xf->fill) return;
    // Other formats may hold this same fill, so the change goes into a clone, and AddXFill returns
    // an equal fill instead if there is one already.
    Ref<_X_FILL_97> fill = xf->fill->Clone(err);
    if (!fill) return;
    if (kind == 4) {
      fill->fore_ext = ext;
      fill->fore = -1;
    } else {
      fill->back_ext = ext;
      fill->back = -1;
    }
    xf->fill = AddXFill(std::move(fill), err);
    return;
  }
  static constexpr _X_BORDERS_7::Edge kEdges[] = {_X_BORDERS_7::kTop, _X_BORDERS_7::kBottom,
                                                  _X_BORDERS_7::kLeft, _X_BORDERS_7::kRight,
                                                  _X_BORDERS_7::kDiagonal};
  if (kind < 7 || kind > 11 || !xf->borders) return;
  const _X_BORDERS_7::Edge edge = kEdges[kind - 7];
  if (!xf->borders->Line(edge)) return;
  // The line and the set are both shared, so changing one edge of one format takes a clone of
  // each.
  Ref<_X_BORDER_STYLE> line = xf->borders->Line(edge)->Clone(err);
  Ref<_X_BORDERS_7> set = xf->borders->Clone(err);
  if (*err) return;
  line->ext = ext;
  line->colour = -1;
  set->SetLine(edge, InternBorderLine(std::move(line), err));
  if (*err) return;
  xf->borders = AddXBorder(std::move(set), err);
}

// Here 0 selects the fore colour and 1 the back colour, and only the low 24 bits of the colour are
// kept. A format without a fill stays without one, whereas SetFillStyle makes a new fill for it.
void _X_WORKBOOK::SetRGBColor(_X_XF_STYLE* xf, int which, int colour, int* err) {
  if (!xf || !xf->fill || (which != 0 && which != 1)) return;
  Ref<_X_FILL_97> fill = xf->fill->Clone(err);
  if (!fill) return;
  (which == 0 ? fill->fore : fill->back) = colour & 0x00FFFFFF;
  xf->fill = AddXFill(std::move(fill), err);
}

void _X_WORKBOOK::SetFillStyle(_X_XF_STYLE* xf, Ref<_FILL_STYLE> style, int* err) {
  if (!xf) return;
  Ref<_X_FILL_97> fill = xf->fill ? xf->fill->Clone(err) : _X_FILL_97::New(app(), err);
  if (!fill) return;
  fill->style = std::move(style);
  xf->fill = AddXFill(std::move(fill), err);
}

// A format with id -1 is made anew under the next free id: 164 for the first one, or 171 once a
// format with id 170 has been added. highest_format_ only grows, so a lower id added later does
// not cause a number to be given twice.
void _X_WORKBOOK::AddNumFormat(Ref<_XLS_NUM_FORMAT> format, int* err) {
  if (!format) return Fail(err, ERR_BAD_ARGUMENT);
  if (format->Id() == -1) {
    Ref<_XLS_NUM_FORMAT> numbered = _XLS_NUM_FORMAT::New(app(), highest_format_ + 1, format->Code(), err);
    if (*err) return;
    format = std::move(numbered);
  }
  highest_format_ = std::max(highest_format_, format->Id());
  formats_->Add(std::move(format), err);
}

// ---- Palette

void _X_WORKBOOK::NewColorPalette(int*) { std::copy_n(c_ColorPalette, kPaletteSize, palette_); }

// Indexes outside 0-63 are ignored. Entries 64 and 65 repeat entries 0 and 1, so they have to
// follow a change of those two.
void _X_WORKBOOK::SetColorPalette(int index, int colour) {
  if (index < 0 || index > 63) return;
  palette_[index] = colour & 0x00FFFFFF;
  if (index == 0) palette_[64] = palette_[0];
  if (index == 1) palette_[65] = palette_[1];
}

// Takes any int: 81 means entry 0, a negative index loses its sign, so -3 reads entry 3, and the
// remainder keeps the rest inside the palette. The sign is dropped in 64 bits because the smallest
// int has no positive counterpart in 32.
int _X_WORKBOOK::IndexColor(int index) {
  if (index == 81) index = 0;
  const int64_t i = index < 0 ? -int64_t{index} : index;
  return palette_[i % kPaletteSize];
}

// ---- Strings

uint32_t _X_WORKBOOK::AddString(Ref<_X_STRING> text, int* err) {
  // A null text is stored as a new string object rather than skipped, because strings are found by
  // position and a gap would shift the later ones.
  if (!text) text = _X_STRING::New(app(), err);
  if (*err) return 0;
  const uint32_t index = static_cast<uint32_t>(strings_.Size());
  strings_.Add(std::move(text), err);
  return index;
}

_X_STRING* _X_WORKBOOK::String(uint32_t index) const {
  return index < static_cast<uint32_t>(strings_.Size()) ? strings_[static_cast<int>(index)].get() : nullptr;
}

// ---- Sheets

void _X_WORKBOOK::AddSheetEntry(Ref<_X_SHEET_INFO> entry, int* err) {
  if (!entry) return Fail(err, ERR_BAD_ARGUMENT);
  // References and built-in names speak of a sheet by this position in entries_. It is not the
  // index in sheets_, which follows the order in which sheets are made.
  entry->position = entries_.Size();
  entries_.Add(std::move(entry), err);
}

_X_SHEET_INFO* _X_WORKBOOK::SheetEntry(int index) const {
  const Ref<_X_SHEET_INFO>* e = entries_.At(index);
  return e ? e->get() : nullptr;
}

Ref<_Xls_Sheet> _X_WORKBOOK::NewSheet(_X_SHEET_INFO* entry, int kind, int* err) {
  Ref<_Xls_Sheet> sheet = _Xls_Sheet::New(app(), this, entry, kind, err);
  if (!sheet) return sheet;
  // The host's page settings hold for every sheet read from now on.
  if (const _USER_PAGE_INFO* host = viewer_ ? viewer_->UserPageInfo() : nullptr) {
    // Errors from the page settings go into step, not *err, so a setting that is refused does not
    // cost the sheet.
    int step = 0;
    // The host's flag is kept as "sides swapped": the long side lies across when exactly one
    // of a wide page and the flag holds.
    const bool across = (host->width > host->height) != (host->landscape != 0);
    if (host->width > 0 && host->height > 0) sheet->SetPageSize(host->width, host->height, !across, &step);
    step = 0;
    // One positive margin is enough for all four to be passed on, including those that are 0 or
    // less.
    if (host->margin_left > 0 || host->margin_top > 0 || host->margin_right > 0 || host->margin_bottom > 0)
      sheet->SetPageMargin(host->margin_left, host->margin_top, host->margin_right, host->margin_bottom,
                           &step);
    if (host->fit != -1) sheet->SetPageFit(host->fit != 0);
    if (host->scale > 0) sheet->SetPageScale(host->scale);
    if (host->center_horizontal != -1 || host->center_vertical != -1)
      sheet->SetPageCenter(host->center_horizontal, host->center_vertical);
    sheet->SetUserPageInfo(true);
  }
  sheets_.Add(sheet, err);
  return *err ? Ref<_Xls_Sheet>() : sheet;
}

_Xls_Sheet* _X_WORKBOOK::SheetAt(int index) const {
  const Ref<_Xls_Sheet>* s = sheets_.At(index);
  return s ? s->get() : nullptr;
}

int _X_WORKBOOK::SheetIndex(const _Xls_Sheet* sheet) const {
  for (int i = 0; i < sheets_.Size(); ++i)
    if (sheets_[i].get() == sheet) return i;
  return -1;
}

// Pages count from 1 over the sheets that are not hidden, and a sheet without an entry counts as
// shown. With sheets shown, hidden, shown, page 2 is sheet index 2; a page below 1 or past the end
// gives -1.
int _X_WORKBOOK::SheetOfViewPage(int page) const {
  for (int i = 0, n = 0; i < sheets_.Size(); ++i) {
    const _X_SHEET_INFO* e = sheets_[i]->Entry();
    if ((!e || !e->hidden) && ++n == page) return i;
  }
  return -1;
}

// The reverse of SheetOfViewPage: in the same example sheet index 2 gives page 2, and index 1,
// being hidden, gives -1.
int _X_WORKBOOK::ViewPageOfSheet(int sheet) const {
  if (sheet < 0 || sheet >= sheets_.Size()) return -1;
  int n = 0;
  for (int i = 0; i <= sheet; ++i) {
    const _X_SHEET_INFO* e = sheets_[i]->Entry();
    if (!e || !e->hidden)
      ++n;
    else if (i == sheet)
      return -1;
  }
  return n;
}

// Takes a position in entries_, not an index into sheets_. The result can be null for an entry
// that has no sheet yet, so callers must check.
_Xls_Sheet* _X_WORKBOOK::SheetOfEntry(int position) const {
  const _X_SHEET_INFO* e = SheetEntry(position);
  return e ? e->sheet : nullptr;
}

// ---- References and names

_Xls_Sheet* _X_WORKBOOK::XtiSheet(int index) const {
  const Xti* x = xtis_.At(index);
  if (!x) return nullptr;
  // A reference into another workbook reads nothing of this one.
  if (const SupBook* book = books_.At(x->book); book && !book->self) return nullptr;
  // A reference whose book is not in the list counts as one into this workbook. Only the first
  // sheet of the reference is used.
  return SheetOfEntry(x->first);
}

// Finds the reference to a sheet of this workbook by name, or adds one. With *err clear, -1 means
// that no entry has the name.
int _X_WORKBOOK::XtiOfSheet(const uint16_t* name, int length, int* err) {
  if (!name || length <= 0) return -1;
  const std::span<const uint16_t> wanted(name, static_cast<size_t>(length));
  int position = -1;
  for (const Ref<_X_SHEET_INFO>& e : entries_) {
    if (e->name && e->name->SameText(wanted)) {
      position = e->position;
      break;
    }
  }
  if (position < 0) return -1;
  for (int i = 0; i < xtis_.Size(); ++i) {
    const SupBook* book = books_.At(xtis_[i].book);
    if (xtis_[i].first == position && (!book || book->self)) return i;
  }
  if (books_.Empty()) AddSupBook({}, err);
  int own = 0;
  while (own < books_.Size() && !books_[own].self) ++own;
  // If no book is marked self, own now equals the count, which is the index the appended book
  // takes.
  if (own == books_.Size()) AddSupBook({}, err);
  if (*err) return -1;
  xtis_.Add({own, position, position}, err);
  return *err ? -1 : xtis_.Size() - 1;
}

// The result -1 means there was nothing to search, -2 that the book has no sheet of this name.
int SupBook::QueryTabIdx(std::span<const uint16_t> name) const {
  if (name.empty() || self) return -1;
  for (int i = 0; i < sheets.Size(); ++i)
    if (sheets[i].name && sheets[i].name->SameText(name)) return i;
  return -2;
}

// The number counts external books only, from 1: with books self, A and B, number 2 is index 2.
// Unlike XtiOfSheet this adds no book, only a reference into one already listed.
int _X_WORKBOOK::XtiOfExternalSheet(int number, const uint16_t* name, int length, int* err) {
  if (!name || length <= 0 || number < 1) return -1;
  int book = -1;
  for (int i = 0, seen = 0; i < books_.Size(); ++i) {
    if (!books_[i].self && ++seen == number) {
      book = i;
      break;
    }
  }
  if (book < 0) return -1;
  const int position = books_[book].QueryTabIdx(std::span<const uint16_t>(name, static_cast<size_t>(length)));
  if (position < 0) return -1;
  for (int i = 0; i < xtis_.Size(); ++i) {
    if (xtis_[i].book == book && xtis_[i].first == position) return i;
  }
  xtis_.Add({book, position, position}, err);
  return *err ? -1 : xtis_.Size() - 1;
}

// Null stands alike for a bad reference, one into this workbook and a cell that was not cached, so
// QueryCell checks the book itself before it calls this.
const CachedCell* _X_WORKBOOK::ExternalCell(int xti, int row, int col) const {
  const Xti* x = xtis_.At(xti);
  const SupBook* book = x ? books_.At(x->book) : nullptr;
  if (!book || book->self) return nullptr;
  const BookSheet* sheet = book->sheets.At(x->first);
  return sheet ? sheet->cells.Find(CachedCellKey(row, col)) : nullptr;
}

const DefinedName* _X_WORKBOOK::FindBuiltinName(int code, const _Xls_Sheet* sheet) const {
  // Names hold their sheet as entry position + 1, so the third entry is 3. A sheet without an
  // entry finds no built-in name.
  const int number = sheet && sheet->Entry() ? sheet->Entry()->position + 1 : -1;
  if (number < 0) return nullptr;
  // A name given again for the same sheet replaces the earlier one: the last one counts.
  for (int i = names_.Size() - 1; i >= 0; --i)
    if (names_[i].builtin == code && names_[i].sheet == number) return &names_[i];
  return nullptr;
}

// Uses the first reference in the name's formula; a reference to a single cell becomes an area of
// one cell. If that first one is invalid the answer is false, and later ones are not tried. *area
// is written only on success.
bool _X_WORKBOOK::PrintArea(const _Xls_Sheet* sheet, CellRange* area) const {
  const DefinedName* name = FindBuiltinName(DefinedName::kPrintArea, sheet);
  if (!name || !name->formula) return false;
  for (const FormulaToken& t : name->formula->Tokens()) {
    if (t.Type() != PTG_AREA3D && t.Type() != PTG_AREA && t.Type() != PTG_REF3D && t.Type() != PTG_REF)
      continue;
    const bool area_token = t.IsArea();
    CellRange r{t.FirstRow(), area_token ? t.LastRow() : t.FirstRow(), t.FirstCol(),
                area_token ? t.LastCol() : t.FirstCol()};
    if (!r.Valid()) return false;
    r.last_row = std::min(r.last_row, kMaxSheetRows - 1);
    r.last_col = std::min(r.last_col, kMaxSheetCols - 1);
    *area = r;
    return true;  // only the first area counts
  }
  return false;
}

namespace {

bool SameUnits(const _STRING* text, int from, int to, std::span<const uint16_t> name) {
  if (static_cast<size_t>(to - from) != name.size()) return false;
  for (int i = from; i < to; ++i)
    if (text->GetAt(i) != name[static_cast<size_t>(i - from)]) return false;
  return true;
}

}  // namespace

void _X_WORKBOOK::AddBookmark(const _STRING* text, int* err) {
  *err = ERR_OK;
  // Each text is kept once. Text that leads to no cell is dropped with *err clear, so a caller
  // learns of it only by asking FindBookmark.
  if (!text || text->Length() == 0 || FindBookmark(text)) return;
  const int length = text->Length();
  Bookmark mark;
  // "Sheet!A1", "'Sheet name'!A1:B2" or "A1": a cell reference.
  int bang = -1;
  // The search runs from the end because a quoted sheet name may contain a '!' of its own.
  for (int i = length - 1; i >= 0 && bang < 0; --i)
    if (text->GetAt(i) == '!') bang = i;
  int from = 0;
  if (bang > 0) {
    int a = 0, b = bang;
    // For "'My Sheet'!A1" bang is 10, and a and b move from 0 and 10 to 1 and 9, the bounds of the
    // bare name.
    if (b - a >= 2 && text->GetAt(a) == '\'' && text->GetAt(b - 1) == '\'') ++a, --b;
    for (const Ref<_X_SHEET_INFO>& e : entries_) {
      if (e->name && e->sheet && SameUnits(text, a, b, e->name->Text())) {
        mark.sheet = SheetIndex(e->sheet);
        break;
      }
    }
    if (mark.sheet < 0) return;  // no such sheet
    from = bang + 1;
  }
  int col, row;
  // The result is the index just past the address. In "A1:C4" that is 2, where the ':' stands, so
  // the second address is read from 3 and ends at 5, the length of the text.
  const int end = ParseCellAddress(text, from, length, &col, &row);
  bool cell = end > 0 && (end == length || text->GetAt(end) == ':');
  if (cell && end < length) {
    // "A1:C4": the second cell must be one as well.
    int col2, row2;
    const int end2 = ParseCellAddress(text, end + 1, length, &col2, &row2);
    cell = end2 > 0 && (end2 == length || text->GetAt(end2) == ':');
  }
  if (cell) {
    mark.row = row;
    mark.col = col;
  } else if (bang < 0) {
    // A defined name: its first cell.
    for (const DefinedName& n : names_) {
      // Built-in names are passed over. A name whose formula gives no area, or whose sheet cannot
      // be found, does not end the search either; a later name with the same text may still serve.
      if (!n.name || n.builtin >= 0 || !SameUnits(text, 0, length, n.name->Text()) || !n.formula) continue;
      FormulaToken area;
      if (!n.formula->GetArea3D(&area)) continue;
      mark.sheet = SheetIndex(XtiSheet(area.Sheet()));
      if (mark.sheet < 0) continue;
      mark.row = area.FirstRow();
      mark.col = area.FirstCol();
      break;
    }
    // The row tells whether a name was found, since it is set only after the sheet has been
    // resolved.
    if (mark.row < 0) return;
  } else {
    return;
  }
  mark.text = text->Clone(err);
  if (*err) return;
  bookmarks_.Add(std::move(mark), err);
}

const Bookmark* _X_WORKBOOK::FindBookmark(const _STRING* text) const {
  if (!text) return nullptr;
  for (const Bookmark& b : bookmarks_) {
    if (b.text->Length() != text->Length()) continue;
    int i = 0;
    while (i < text->Length() && b.text->GetAt(i) == text->GetAt(i)) ++i;
    if (i == text->Length()) return &b;
  }
  return nullptr;
}

void _X_WORKBOOK::AddTxO(Ref<_X_TxO> text, int* err) {
  if (!text) return Fail(err, ERR_BAD_ARGUMENT);
  const int id = text->id;
  text_objects_.Put(id, std::move(text), err);
}

_X_TxO* _X_WORKBOOK::FindTxO(int id) const {
  const Ref<_X_TxO>* t = text_objects_.Find(id);
  return t ? t->get() : nullptr;
}

// Content the note already has is kept, and an unknown id leaves the note as it is.
void _X_WORKBOOK::LinkNoteText(_X_NoteSh* note, int text_id) const {
  if (!note || note->content) return;
  if (const _X_TxO* text = FindTxO(text_id)) note->content = text->text;
}

// ---- View options

namespace {

/// Options bits: 0 hidden, 1 and 2 shown, 3 as the sheet says.
bool Decide(int bits, const WindowInfo* window, uint8_t WindowInfo::*field, uint8_t print_option) {
  if (bits == 0) return false;
  if (bits != 3) return true;
  // A sheet without a window record counts as undecided, which hands the choice to its print
  // option.
  const uint8_t own = window ? window->*field : WindowInfo::kUndecided;
  return own == WindowInfo::kUndecided ? print_option != 0 : own != 0;
}

}  // namespace

bool _X_WORKBOOK::ShowHeadings(const _Xls_Sheet* sheet) const {
  if (!sheet) return false;
  return Decide(_X_Func::RowColHeader(viewer_), sheet->Window(), &WindowInfo::show_headings,
                sheet->print_headings);
}

bool _X_WORKBOOK::ShowGrid(const _Xls_Sheet* sheet) const {
  if (!sheet) return false;
  return Decide(_X_Func::GridLines(viewer_), sheet->Window(), &WindowInfo::show_grid, sheet->print_grid);
}

// The heading band of sheet view is as wide as the digits of the last row the sheet reaches
// (four at least), and one default row high.
int64_t _X_WORKBOOK::ViewSheetWidth(const _Xls_Sheet* sheet) const {
  if (!sheet) return 0;
  if (!ShowHeadings(sheet)) return sheet->SheetWidth();
  int digits = 1;
  // A bound of 12345 has 5 digits and gives 5 * 256 = 1280 width units; bounds up to 9999 get the
  // minimum of 4 * 256 = 1024.
  for (int n = std::max(sheet->RowBound(), sheet->DrawingRowBound()); n >= 10; n /= 10) ++digits;
  return sheet->SheetWidth() + ColPixel(std::max(4, digits) * 256, kFullZoom);
}

int64_t _X_WORKBOOK::ViewSheetHeight(const _Xls_Sheet* sheet) const {
  if (!sheet) return 0;
  return sheet->SheetHeight() + (ShowHeadings(sheet) ? RowPixel(kDefaultRowTwips, kFullZoom) : 0);
}

// ---- Units

int _X_WORKBOOK::RowPixel(int twips, int zoom) const {
  // Full zoom gives k = 600, so 270 twips become 270 * 600 / 1500 = 108. The division truncates,
  // so a positive zoom below 17 gives k = 0 and with it a height of 0. The product is taken in 64
  // bits and clamped: negative results become 0, and large ones stop at INT32_MAX.
  const int64_t k = int64_t{zoom} * 600 / 10000;
  return static_cast<int>(std::clamp<int64_t>(twips * k / 1500, 0, INT32_MAX));
}

int _X_WORKBOOK::ColPixel(int width, int zoom) const {
  // The zoom is scaled as in RowPixel, but the divisor comes from the format given to Construct
  // and must not be 0.
  const int64_t k = int64_t{zoom} * 600 / 10000;
  return static_cast<int>(std::clamp<int64_t>(width * k / format_.width_divisor, 0, INT32_MAX));
}

// ---- Cell values

int _X_WORKBOOK::FormatCell(_Xls_Sheet* sheet, int row, const XlsCell& cell, _XLS_FMT_STR* out, int* err) {
  // Evaluation comes first so that sheet->Value below reads the new result and not the one stored
  // before.
  if (cell.Has(XlsCell::kExtra)) Evaluate(sheet, row, cell.col, err);
  if (*err) return 0;
  return FormatValue(sheet, cell, sheet->Value(row, cell), out, err);
}

int _X_WORKBOOK::FormatValue(_Xls_Sheet* sheet, const XlsCell& cell, const CellValue& value,
                             _XLS_FMT_STR* out, int* err) {
  out->Close();
  out->Set1904(date1904_);
  // A cell with no format index of its own takes the one the sheet gives for its column.
  const int xf_index = cell.Xf() >= 0 ? cell.Xf() : sheet->IdxFe(cell.col);
  return out->MakeString(XFNumFormat(FindXF(xf_index)), value, err);
}

// The column comes before the row here. With a null text the result is the full length, so a
// caller can ask first and then pass a size of length + 1. With a buffer the result is size - 1,
// whatever the text: "Total" with size 4 gives "Tot" and 3, with size 8 the five letters, two
// zeros and 7.
int _X_WORKBOOK::GetCellString(int sheet_index, int col, int row, uint16_t* text, int size) {
  const _Xls_Sheet* sheet = SheetAt(sheet_index);
  if (!sheet) return kNoSheet;
  const XlsCell* cell = sheet->FindCell(row, col);
  if (!cell) return kNoCell;
  // What the cell holds, numbers in General. Asking does not evaluate: a formula gives the
  // result stored in the file until drawing (or a formula reading it) has evaluated the cell,
  // then the value the page shows: the evaluated number or text, or the error the cell draws.
  std::span<const uint16_t> units;
  // units may point into this string, so it has to live until the copy at the end.
  Ref<_STRING> made;
  if (cell->kind == CELL_NUMBER) {
    int err = 0;
    const CellValue value = sheet->Value(row, *cell);
    if (value.kind == CellValue::kText) {
      units = value.text;
    } else if (value.kind == CellValue::kError) {
      made = _STRING::New(app(), 2, &err);
      if (const char* name = CellErrorText(value.code); made && name) (*made)->AddAsciiStr(name, &err);
    } else {
      made = ValueString(value.number, &err);
    }
    if (err) return kNoText;
    const _TEXT_STR* t = made ? made->Text() : nullptr;
    if (t && t->Length()) units = {t->Units(), static_cast<size_t>(t->Length())};
  } else if (const _X_STRING* s = sheet->CellString(*cell)) {
    units = s->Text();
  } else {
    return kNoText;
  }
  const int n = static_cast<int>(units.size());
  if (!text) return n;
  if (size < 1) return 0;
  // Exactly size - 1 units: the text, cut or padded with zeros; the last unit is not touched.
  const int room = size - 1;
  for (int i = 0; i < room; ++i) text[i] = i < n ? units[static_cast<size_t>(i)] : 0;
  return room;
}

int _X_WORKBOOK::GetSheetName(int sheet_index, uint16_t* name, int* kind) const {
  // Index -1 asks for the current sheet. *kind packs the sheet kind into bits 8-15 and the hidden
  // state into bits 0-7: kind 2 with hidden 1 gives 0x201. The name buffer must hold the whole
  // text, whose length a call with a null name returns, and no closing zero is written.
  const _Xls_Sheet* sheet = sheet_index == -1 ? CurrentSheet() : SheetAt(sheet_index);
  if (!sheet) return -1;
  const _X_SHEET_INFO* e = sheet->Entry();
  if (kind) *kind = e ? (e->kind & 0xFF) << 8 | (e->hidden & 0xFF) : 0;
  const std::span<const uint16_t> text = sheet->SheetName();
  if (name) std::copy(text.begin(), text.end(), name);
  return static_cast<int>(text.size());
}

// ---- Formula cells

void _X_WORKBOOK::QueryCell(int sheet_index, int row, int col, int depth, FormulaValue* value, int* err) {
  *value = FormulaValue();
  // The index is one into the references, as XtiSheet takes it; -1 means the sheet of the formula
  // being evaluated or, outside an evaluation, the current sheet. formula_lock_ must be held,
  // because eval_sheet_ is shared.
  _Xls_Sheet* sheet = sheet_index != -1 ? XtiSheet(sheet_index) : eval_sheet_ ? eval_sheet_ : CurrentSheet();
  if (!sheet) {
    // Another workbook answers with what the file cached of it; the cells it did not cache
    // are empty.
    const Xti* x = sheet_index == -1 ? nullptr : xtis_.At(sheet_index);
    const SupBook* book = x ? books_.At(x->book) : nullptr;
    // The reference leads to no sheet that could answer, here or in a cached book, so the value is
    // marked as not final.
    if (!book || book->self || !book->sheets.At(x->first)) {
      value->final = false;
      return;
    }
    if (const CachedCell* cached = ExternalCell(sheet_index, row, col)) {
      value->type = cached->type;
      value->number = cached->number;
      if (cached->text) value->text = cached->text->ToString(err);
    }
    return;
  }
  const XlsCell* cell = sheet->FindCell(row, col);
  if (!cell) {
    // While the sheet is still being read the cell may yet arrive, so an empty answer is final
    // only once the sheet is complete.
    value->final = sheet->IsComplete();
    return;
  }
  switch (cell->kind) {
    case CELL_NUMBER:
      // Formula cells also have the kind CELL_NUMBER, so a formula is looked for first and the
      // plain number serves only when there is none.
      if (FormulaCell* f = sheet->Formula(row, col)) {
        // References without a sheet inside that formula are to its own sheet.
        _Xls_Sheet* outer = eval_sheet_;
        eval_sheet_ = sheet;
        f->CalcFuncValue(this, row, col, depth, err);
        // Formulas can nest across sheets. Putting the outer sheet back lets the calling formula's
        // remaining references without a sheet mean its own sheet again.
        eval_sheet_ = outer;
        f->Read(value);
        return;
      }
      value->type = FormulaValue::kNumber;
      value->number = cell->number;
      return;
    case CELL_BOOL:
      value->type = FormulaValue::kBool;
      value->number = cell->code ? 1 : 0;
      return;
    case CELL_ERROR:
      value->type = FormulaValue::kError;
      value->number = cell->code;
      return;
    case CELL_TEXT:
      if (const _X_STRING* s = sheet->CellString(*cell)) {
        value->type = FormulaValue::kText;
        // A text cell whose string cannot be found skips this and answers with the empty value set
        // at the start.
        value->text = s->ToString(err);
      }
      return;
    default:
      value->final = sheet->IsComplete();
      return;
  }
}

// Each call formats with a formatter of its own: host queries and evaluations may run at once.
Ref<_STRING> _X_WORKBOOK::ValueString(double value, int* err) {
  Owned<_XLS_FMT_STR> formatter = _XLS_FMT_STR::New(app(), err);
  if (*err) return {};
  formatter->ValueString(value, err);
  if (*err) return {};
  const auto units = formatter->Units();
  return _STRING::New(app(), units.data(), static_cast<int>(units.size()), err);
}

Ref<_STRING> _X_WORKBOOK::FormatString(double value, const _STRING* code, int* err) {
  Owned<_XLS_FMT_STR> formatter = _XLS_FMT_STR::New(app(), err);
  if (*err) return {};
  formatter->Set1904(date1904_);
  Array<uint16_t> units(app());
  // A null code leaves units empty, and copying stops at the first failed Add.
  for (int i = 0; code && i < code->Length() && !*err; ++i)
    units.Add(static_cast<uint16_t>(code->GetAt(i)), err);
  Array<uint16_t> reader_form(app());
  // The formatter takes the code in the form MakeFormatString produces, not as the caller wrote
  // it.
  MakeFormatString(units.Span(), &reader_form, err);
  if (*err) return {};
  formatter->FormatString(value, reader_form.Span(), err);
  if (*err) return {};
  const auto out = formatter->Units();
  return _STRING::New(app(), out.data(), static_cast<int>(out.size()), err);
}

void _X_WORKBOOK::Evaluate(_Xls_Sheet* sheet, int row, int col, int* err) {
  FormulaCell* f = sheet ? sheet->Formula(row, col) : nullptr;
  // A settled formula returns without waiting for the lock. The second test, made under the lock,
  // catches a formula that another thread evaluated in the meantime, so it is not calculated
  // twice.
  if (!f || f->IsSettled()) return;
  Lock hold(formula_lock_);
  if (f->evaluated) return;
  eval_sheet_ = sheet;
  int status = 0;
  f->CalcFuncValue(this, row, col, 0, &status);
  // eval_sheet_ is cleared here, not put back, so this is for the outermost call only. Cells read
  // during a calculation go through QueryCell, which restores it.
  eval_sheet_ = nullptr;
  // A circular reference or an area that misses the cell shows as the cell's error; only a
  // shortage of memory reaches the caller.
  if (status == ERR_NO_MEMORY) *err = status;
}

// Takes the lock for callers outside an evaluation and starts at depth 0. The sheet is a reference
// index or -1 as in QueryCell, not an index into sheets_.
void _X_WORKBOOK::QueryCellValue(int sheet, int row, int col, FormulaValue* value, int* err) {
  Lock hold(formula_lock_);
  QueryCell(sheet, row, col, 0, value, err);
}

}  // namespace zq
