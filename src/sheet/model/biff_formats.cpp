/*
 * Decodes the workbook's binary records for fonts, cell formats, rows, columns, page setup and
 * windows into model objects. Fields are read strictly in sequence, so the order of the reads is
 * the record layout, and a skipped or reordered read shifts everything after it. Each reader first
 * checks for a minimum length and reports ERR_CORRUPT when the record is shorter. Where the layout
 * depends on the format version, biff of 8 and up takes one branch and older versions the other.
 * Fills and borders go through the workbook, and a cell format keeps what the workbook hands back.
 */
#include "sheet/model/biff_formats.h"

#include <algorithm>

namespace zq {

namespace {

// Five 16-bit fields, three single bytes and one skipped byte make 14; the length check adds one
// for the name length itself.
constexpr int kFontFixed = 14;  // bytes before the name length
constexpr int kAutoFontColour = 0x7FFF;
constexpr int kWindowTextIndex = 64;

/// A border line of a style and colour index, shared through the workbook.
Ref<_X_BORDER_STYLE> Line(_X_WORKBOOK* book, int style, int colour, int* err) {
  return book->InternBorderLine(_X_BORDER_STYLE::New(book->app(), style, colour, err), err);
}

// Both arrays run left, top, right, bottom, diagonal, the order of kEdges; callers must rearrange
// the record's own order to match. On an error the format is left partly filled, and ReadXfRecord
// then discards it.
void InternFormat(_X_WORKBOOK* book, _X_XF_STYLE* xf, int pattern, int fore, int back, const int styles[5],
                  const int colours[5], int diagonal, int* err) {
  Ref<_X_FILL_97> fill = _X_FILL_97::New(book->app(), err);
  if (!fill) return;
  fill->pattern = pattern;
  fill->fore_index = fore;
  fill->back_index = back;
  xf->fill = book->AddXFill(std::move(fill), err);
  Ref<_X_BORDERS_7> set = _X_BORDERS_7::New(book->app(), err);
  if (!set) return;
  set->diagonal = static_cast<uint8_t>(diagonal);
  static constexpr _X_BORDERS_7::Edge kEdges[5] = {_X_BORDERS_7::kLeft, _X_BORDERS_7::kTop,
                                                   _X_BORDERS_7::kRight, _X_BORDERS_7::kBottom,
                                                   _X_BORDERS_7::kDiagonal};
  for (int i = 0; i < 5 && !*err; ++i) set->lines[kEdges[i]] = Line(book, styles[i], colours[i], err);
  if (*err) return;
  xf->borders = book->AddXBorder(std::move(set), err);
}

}  // namespace

Ref<_X_FONT> ReadFontRecord(void* app, ByteCursor in, int biff, int codepage, int* err) {
  if (!in.Has(kFontFixed + 1)) return Fail(err, ERR_CORRUPT, Ref<_X_FONT>());
  Ref<_X_FONT> font = _X_FONT::New(app, err);
  if (!font) return font;
  // The authoring program offers sizes up to 409 points; a larger height is damage, and each
  // of its letters would be rendered whole although a page shows a slice of it.
  font->height = std::min<int>(in.U16(), kMaxFontHeight);
  font->flags = in.U16();
  const int colour = in.I16();
  // The automatic colour is stored as an ordinary index, so users of the font need no special case
  // for it.
  font->colour_index = colour == kAutoFontColour ? kWindowTextIndex : colour;
  font->weight = in.U16();
  font->escapement = in.I16();
  font->underline = in.U8();
  font->family = in.U8();
  font->charset = in.U8();
  in.Skip(1);
  const int length = in.U8();
  if (biff >= 8) {
    // Bit 0 of this byte selects 16-bit characters: a name of length 5 then needs 10 bytes,
    // otherwise 5, each widened to 16 bits.
    const bool wide = in.U8() & 1;
    if (!in.Has(int64_t{length} * (wide ? 2 : 1))) return font;  // no name: a default face draws
    Array<uint16_t> name(app);
    for (int i = 0; i < length && !*err; ++i) name.Add(wide ? in.U16() : in.U8(), err);
    font->SetFontName(name.Span(), err);
  } else if (in.Has(length)) {
    // Older names are bytes in the workbook's code page and have to be converted before they can
    // be stored.
    Ref<_X_STRING> name = _X_STRING::FromBytes(app, codepage, in.Bytes(length), err);
    if (name) font->SetFontName(name->Text(), err);
  }
  return *err ? Ref<_X_FONT>() : font;
}

Ref<_X_XF_STYLE> ReadXfRecord(_X_WORKBOOK* book, ByteCursor in, int biff, int* err) {
  // The sizes are the sums of the reads below: eight 16-bit words and one of 32 bits make 20, and
  // eight 16-bit words make 16.
  const int need = biff >= 8 ? 20 : 16;
  if (!in.Has(need)) return Fail(err, ERR_CORRUPT, Ref<_X_XF_STYLE>());
  Ref<_X_XF_STYLE> xf = _X_XF_STYLE::New(book->app(), err);
  if (!xf) return xf;
  xf->font_index = in.U16();
  xf->format_id = in.U16();
  // Four flags fill the low bits and the parent index the upper twelve: 0x0015 gives locked,
  // style_xf and parent 1.
  const int protection = in.U16();
  xf->locked = protection & 1;
  xf->hidden = (protection >> 1) & 1;
  xf->style_xf = (protection >> 2) & 1;
  xf->quote_prefix = (protection >> 3) & 1;
  xf->parent = protection >> 4;
  const int align = in.U16();
  xf->h_align = align & 7;
  xf->wrap = (align >> 3) & 1;
  xf->v_align = (align >> 4) & 7;
  xf->justify_last = (align >> 7) & 1;
  if (biff >= 8) {
    const int angle = align >> 8;
    // Values up to 180 pass unchanged; anything above becomes 255, the same value the older
    // layout's table uses for its second orientation.
    xf->SetRotate(angle > 180 ? 255 : angle);
    const int more = in.U16();
    xf->indent = more & 15;
    xf->shrink = (more >> 4) & 1;
    xf->merge = (more >> 5) & 1;
    xf->reading_order = (more >> 6) & 3;
    xf->used_attributes = static_cast<uint8_t>(more >> 10);
    const int lines = in.U16();
    const int colours1 = in.U16();
    const uint32_t colours2 = in.U32();
    const int fills = in.U16();
    xf->has_extension = (colours2 >> 25) & 1;
    xf->pivot_button = (fills >> 14) & 1;
    // The record packs left, right, top, bottom from the lowest four bits up, so top and right are
    // swapped here. A lines value of 0x4321 gives left 1, top 3, right 2, bottom 4. The diagonal
    // style sits apart, in bits 21 to 24 of the second colour word.
    const int styles[5] = {lines & 15, (lines >> 8) & 15, (lines >> 4) & 15, (lines >> 12) & 15,
                           static_cast<int>((colours2 >> 21) & 15)};
    // Left and right colours come from the first colour word, the other three from the second,
    // seven bits each.
    const int colours[5] = {colours1 & 0x7F, static_cast<int>(colours2 & 0x7F), (colours1 >> 7) & 0x7F,
                            static_cast<int>((colours2 >> 7) & 0x7F),
                            static_cast<int>((colours2 >> 14) & 0x7F)};
    InternFormat(book, xf.get(), static_cast<int>(colours2 >> 26), fills & 0x7F, (fills >> 7) & 0x7F, styles,
                 colours, (colours1 >> 14) & 3, err);
  } else {
    // Older records hold a two-bit choice instead of an angle; the table turns it into the value
    // SetRotate gets in the newer layout.
    static constexpr int kOrientation[] = {0, 255, 90, 180};
    xf->SetRotate(kOrientation[(align >> 8) & 3]);
    xf->used_attributes = static_cast<uint8_t>(align >> 10);
    const int colours = in.U16();
    const int fill_bottom = in.U16();
    const int top_left_right = in.U16();
    const int side_colours = in.U16();
    xf->pivot_button = (colours >> 13) & 1;
    // Line styles have only three bits here, and top comes before left: a low byte of 0x51 gives
    // top 1, left 2, right 1. The bottom style shares a word with the fill pattern. This layout
    // carries no diagonal, hence style 0 and colour -1.
    const int styles[5] = {(top_left_right >> 3) & 7, top_left_right & 7, (top_left_right >> 6) & 7,
                           (fill_bottom >> 6) & 7, 0};
    const int line_colours[5] = {side_colours & 0x7F, (top_left_right >> 9) & 0x7F,
                                 (side_colours >> 7) & 0x7F, (fill_bottom >> 9) & 0x7F, -1};
    InternFormat(book, xf.get(), fill_bottom & 0x3F, colours & 0x7F, (colours >> 7) & 0x3F, styles,
                 line_colours, 0, err);
  }
  // An error yields an empty reference, so a half-built format never reaches the caller.
  return *err ? Ref<_X_XF_STYLE>() : xf;
}

void ReadRowRecord(_Xls_Sheet* sheet, ByteCursor in, int* err) {
  if (!in.Has(16)) return Fail(err, ERR_CORRUPT);
  const int number = in.U16();
  in.Skip(4);  // first column and bound: recomputed from the cells
  const int height = in.U16();
  const int reserved = in.U16();
  in.Skip(2);
  const int options = in.U16();
  const int xf_word = in.U16();
  _XLS_ROW* row = sheet->GetRow(number, err);
  if (!row) return;
  // A height of 0 on a row that is not hidden says nothing of the height (some writers leave
  // only the high bit, which is no part of it): the row has the sheet's default, rather than
  // vanishing.
  const bool hidden = (options >> 5) & 1;
  // The high bit is masked off: 0x80FF means 255. For 0x8000 the result is 0, which becomes -1 on
  // a visible row and stays 0 on a hidden one.
  const int twips = height & 0x7FFF;
  row->height = twips == 0 && !hidden ? -1 : twips;
  row->reserved = reserved;
  row->outline = options & 7;
  row->collapsed = (options >> 4) & 1;
  row->hidden = (options >> 5) & 1;
  row->custom_height = (options >> 6) & 1;
  row->has_format = (options >> 7) & 1;
  // The format index is the low twelve bits and counts only when the option flag is set; otherwise
  // -1 marks a row without its own format. The two thick-border bits of the same word are taken
  // either way.
  row->xf = row->has_format ? xf_word & 0xFFF : -1;
  row->thick_top = (xf_word >> 12) & 1;
  row->thick_bottom = (xf_word >> 13) & 1;
  sheet->SizesChanged();
}

void ReadColRecord(_Xls_Sheet* sheet, ByteCursor in, int* err) {
  if (!in.Has(10)) return Fail(err, ERR_CORRUPT);
  ColInfo c;
  c.first = in.U16();
  c.last = in.U16();
  c.width = in.U16();
  c.xf = in.U16();
  const int options = in.U16();
  c.hidden = options & 1;
  c.outline = (options >> 8) & 7;
  c.collapsed = (options >> 12) & 1;
  // An empty range says nothing, and columns past the grid never show: neither costs the sheet.
  if (c.last < c.first || c.first >= kMaxSheetCols) return;
  // A range that starts inside the grid but ends beyond it is passed on with its end unclipped.
  sheet->AddColInfo(c, err);
}

void ReadPageSetup(ByteCursor in, PageInfo* info, int* err) {
  if (!in.Has(34)) return Fail(err, ERR_CORRUPT);
  info->paper = in.U16();
  info->scale = in.U16();
  info->first_page = in.I16();
  info->fit_width = in.U16();
  info->fit_height = in.U16();
  info->SetOptions(in.U16());
  info->h_resolution = in.U16();
  info->v_resolution = in.U16();
  // Margins from 0 up to but not including 40 are kept; -1 or 40 becomes 0.5. A NaN fails both
  // comparisons and so becomes 0.5 too.
  const double header = in.F64();
  const double footer = in.F64();
  // Margins beyond a metre are damage, not a page.
  info->header_margin = header >= 0 && header < 40 ? header : 0.5;
  info->footer_margin = footer >= 0 && footer < 40 ? footer : 0.5;
  info->copies = in.U16();
}

// Only the first 6 bytes are required. The header colour and the zooms are read when present;
// otherwise those fields of info keep the values the caller gave them.
void ReadWindow(ByteCursor in, int biff, WindowInfo* info, int* err) {
  if (!in.Has(6)) return Fail(err, ERR_CORRUPT);
  info->SetOptions(in.U16(), biff);
  info->top_row = in.U16();
  info->left_col = in.U16();
  if (!in.Has(4)) return;  // chart sheets may end here
  if (biff >= 8) {
    info->header_index = static_cast<int>(in.U32());
    // The two zooms are taken together or not at all.
    if (in.Has(4)) {
      info->preview_zoom = in.U16();
      info->zoom = in.U16();
    }
  } else {
    // Older records store the colour itself rather than an index; the mask keeps its low 24 bits.
    info->header_rgb = static_cast<int>(in.U32() & 0x00FFFFFF);
  }
}

}  // namespace zq
