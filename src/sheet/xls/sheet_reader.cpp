#include "sheet/xls/sheet_reader.h"

#include <algorithm>
#include <cstring>

#include "sheet/formula/expressions.h"
#include "sheet/model/biff_formats.h"
#include "sheet/xls/biff7_tokens.h"
#include "sheet/xls/biff_strings.h"

namespace zq {

namespace {

constexpr int kDefColWidthUnits = 280;
constexpr int kNoteIdBase = 1024;
enum FormulaResult : int { kResultText = 0, kResultBool = 1, kResultError = 2, kResultEmpty = 3 };
constexpr int kObjCommon = 0x15;  // the OBJ sub-record that names the object

/// An RK number: bit 0 divides by 100, bit 1 makes the upper 30 bits a signed integer, else
/// they are the upper bits of a double.
double RkToDouble(uint32_t rk) {
  double value;
  if (rk & 2) {
    value = static_cast<double>(static_cast<int32_t>(rk) >> 2);
  } else {
    const uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return rk & 1 ? value / 100 : value;
}

struct CellAt {
  int row, col, xf;
};

CellAt ReadPrefix(ByteCursor& in) {
  CellAt at;
  at.row = in.U16();
  at.col = in.U16();
  at.xf = in.U16();
  return at;
}

bool Short(ByteCursor in, int need, int* err) {
  if (in.Has(need)) return false;
  Fail(err, ERR_CORRUPT);
  return true;
}

}  // namespace

void XlsSheetReader::AddCell(int row, const XlsCell& cell, int* err) {
  // The grid ends here; a cell beyond it is damage that hides nothing else.
  if (cell.col >= kMaxSheetCols || row >= kMaxSheetRows) return;
  sheet_->AddCell(row, cell, err);
}

void XlsSheetReader::ParseRecord(const BiffRecord& record, int* err) {
  const bool keeps_pending = record.id == BIFF_STRING || record.id == BIFF_SHRFMLA ||
                             record.id == BIFF_ARRAY || record.id == BIFF_TABLE;
  if (!keeps_pending) pending_row_ = pending_col_ = -1;
  // A saved custom view repeats the page setup (header, footer, margins, print options) as it
  // was in that view; the sheet's own settings come before it and stay.
  if (record.id == BIFF_USERSVIEWBEGIN) in_custom_view_ = true;
  if (record.id == BIFF_USERSVIEWEND) in_custom_view_ = false;
  if (in_custom_view_ || record.id == BIFF_USERSVIEWEND) return;
  ByteCursor in = record.Body();
  if (record.id == BIFF_MSODRAWING) drawing_.Append(record.body, err);
  if (!record.drawing.Empty()) drawing_.Append(record.drawing.Span(), err);
  if (*err) return;
  switch (record.id) {
    case BIFF_NUMBER: {
      if (Short(in, 14, err)) return;
      const CellAt at = ReadPrefix(in);
      return AddCell(at.row, XlsCell::Number(at.col, at.xf, in.F64()), err);
    }
    case BIFF_RK:
    case BIFF_RK5: {
      if (Short(in, 10, err)) return;
      const CellAt at = ReadPrefix(in);
      return AddCell(at.row, XlsCell::Number(at.col, at.xf, RkToDouble(in.U32())), err);
    }
    case BIFF_MULRK:
      return ReadMulRk(in, err);
    case BIFF_BLANK: {
      if (Short(in, 6, err)) return;
      const CellAt at = ReadPrefix(in);
      return AddCell(at.row, XlsCell::Blank(at.col, at.xf), err);
    }
    case BIFF_MULBLANK:
      return ReadMulBlank(in, err);
    case BIFF_BOOLERR: {
      if (Short(in, 8, err)) return;
      const CellAt at = ReadPrefix(in);
      const int value = in.U8();
      const bool error = in.U8() != 0;
      return AddCell(at.row,
                     error ? XlsCell::Error(at.col, at.xf, value) : XlsCell::Bool(at.col, at.xf, value), err);
    }
    case BIFF_LABELSST: {
      if (Short(in, 10, err)) return;
      const CellAt at = ReadPrefix(in);
      const uint32_t index = in.U32();
      if (!context_->book->String(index)) return;  // no such shared string
      return AddCell(at.row, XlsCell::Text(at.col, at.xf, index), err);
    }
    case BIFF_LABEL:
    case BIFF_NAME:  // in a worksheet this id is the old label record
      return ReadLabel(record, err);
    case BIFF_RSTRING:
      return ReadRichString(record, err);
    case BIFF_FORMULA:
    case BIFF_FORMULA3:
    case BIFF_FORMULA4:
      return ReadFormula(in, err);
    case BIFF_STRING:
      return ReadFormulaString(record, err);
    case BIFF_ROW:
      return ReadRowRecord(sheet_, in, err);
    case BIFF_COLINFO:
      return ReadColRecord(sheet_, in, err);
    case BIFF_INDEX:
      return ReadRowIndex(in, err);
    case BIFF_DIMENSIONS: {
      const bool wide = context_->biff >= kBiff8;
      if (Short(in, wide ? 14 : 10, err)) return;
      const int64_t first_row = wide ? in.U32() : in.U16();
      const int64_t row_bound = wide ? in.U32() : in.U16();
      const int first_col = in.U16();
      const int col_bound = in.U16();
      // A range the grid cannot hold says nothing; the cells set the bounds.
      if (first_row > kMaxSheetRows || row_bound > kMaxSheetRows) return;
      int ignored = ERR_OK;
      sheet_->SetCellSize(static_cast<int>(first_row), static_cast<int>(row_bound), first_col, col_bound,
                          &ignored);
      return;
    }
    case BIFF_DEFCOLWIDTH:
      if (Short(in, 2, err)) return;
      sheet_->SetDefaultColWidth(in.U16() * kDefColWidthUnits);
      return;
    case BIFF_DEFAULTROWHEIGHT: {
      if (Short(in, 4, err)) return;
      const int options = in.U16();
      sheet_->SetDefaultRowHeight(options, in.U16());
      return;
    }
    case BIFF_MERGECELLS:
      return ReadMergeCells(in, err);
    case BIFF_HEADER:
    case BIFF_FOOTER:
      return ReadHeaderFooter(record, err);
    case BIFF_SETUP: {
      PageInfo info = sheet_->FilePageInfo();
      ReadPageSetup(in, &info, err);
      if (!*err) sheet_->SetPageInfo(info);
      return;
    }
    case BIFF_LEFTMARGIN:
    case BIFF_RIGHTMARGIN:
    case BIFF_TOPMARGIN:
    case BIFF_BOTTOMMARGIN: {
      if (Short(in, 8, err)) return;
      const double inches = in.F64();
      if (!(inches >= 0 && inches < 40)) return;  // beyond a metre is damage
      double* margins[] = {&sheet_->left_margin, &sheet_->right_margin, &sheet_->top_margin,
                           &sheet_->bottom_margin};
      *margins[record.id - BIFF_LEFTMARGIN] = inches;
      return;
    }
    case BIFF_HCENTER:
    case BIFF_VCENTER:
      if (Short(in, 2, err)) return;
      (record.id == BIFF_HCENTER ? sheet_->center_h : sheet_->center_v) = in.U16() ? 1 : 0;
      return;
    case BIFF_PRINTHEADERS:
    case BIFF_PRINTGRIDLINES:
      if (Short(in, 2, err)) return;
      (record.id == BIFF_PRINTHEADERS ? sheet_->print_headings : sheet_->print_grid) = in.U16() ? 1 : 0;
      return;
    case BIFF_WSBOOL:
      if (Short(in, 2, err)) return;
      sheet_->SetWorkspaceInfo(in.U16());
      return;
    case BIFF_WINDOW2: {
      WindowInfo info;
      ReadWindow(in, context_->biff, &info, err);
      if (!*err) sheet_->SetWindowInfo(info);
      return;
    }
    case BIFF_OBJ:
      return ReadObject(in);
    case BIFF_TXO:
      return ReadTextObject(record, err);
    case BIFF_NOTE:
      return ReadNote(record, err);
    case BIFF_HLINK:
      return ReadHyperlink(in, err);
    case BIFF_PHONETIC: {
      // Font and settings (4), then the ranges whose cells show their phonetic text.
      if (Short(in, 6, err)) return;
      in.Skip(4);
      const int count = in.U16();
      if (!in.Has(int64_t{count} * 8)) return Fail(err, ERR_CORRUPT);
      return sheet_->ParsePhoneticInfo(in.Rest(), count, err);
    }
    case BIFF_CONTINUE:
      return ReadLoneContinue(record.body, err);
    default:
      return;
  }
}

void XlsSheetReader::ReadLoneContinue(std::span<const uint8_t> body, int* err) {
  // A CONTINUE that follows no record of its own (an embedded chart's end came before it) may
  // carry the next shape of the sheet's drawing: a whole shape container joins the drawing.
  constexpr uint16_t kShapeContainer = 0xF004;
  constexpr int kHeaderSize = 8;
  if (drawing_.Empty()) return;
  ByteCursor in(body);
  if (!in.Has(kHeaderSize)) return;
  in.Skip(2);  // version and instance
  const uint16_t type = in.U16();
  const uint32_t length = in.U32();
  if (type != kShapeContainer || body.size() < length) return;
  drawing_.Append(body, err);
}

void XlsSheetReader::ReadMulRk(ByteCursor in, int* err) {
  if (Short(in, 12, err)) return;
  const int row = in.U16();
  int col = in.U16();
  // (XF, RK) pairs, then the last column; a writer that leaves that out loses no cell.
  while (in.Left() > 5 && !*err) {
    const int xf = in.U16();
    AddCell(row, XlsCell::Number(col++, xf, RkToDouble(in.U32())), err);
  }
}

void XlsSheetReader::ReadMulBlank(ByteCursor in, int* err) {
  if (Short(in, 6, err)) return;
  const int row = in.U16();
  int col = in.U16();
  while (in.Left() > 2 && !*err) AddCell(row, XlsCell::Blank(col++, in.U16()), err);
}

void XlsSheetReader::ReadLabel(const BiffRecord& record, int* err) {
  BiffCursor cursor = record.Cursor();
  ByteCursor& in = cursor.In();
  // The prefix and the count alone are an empty label, as BIFF5/7 writers store one.
  if (Short(in, 8, err)) return;
  const CellAt at = ReadPrefix(in);
  const int count = in.U16();
  // A body of exactly the counted bytes has no flags byte: 8-bit text, as some writers leave it.
  const int biff = count > 0 && static_cast<int64_t>(in.Left()) == count ? kBiff7 : context_->biff;
  Ref<_X_STRING> text = ReadStringOf(context_->book->app(), cursor, count, biff, context_->codepage, err);
  if (*err) return;
  if (!text) return Fail(err, ERR_CORRUPT);
  const uint32_t index = context_->book->AddString(std::move(text), err);
  if (!*err) AddCell(at.row, XlsCell::Text(at.col, at.xf, index), err);
}

void XlsSheetReader::ReadRichString(const BiffRecord& record, int* err) {
  BiffCursor cursor = record.Cursor();
  ByteCursor& in = cursor.In();
  if (Short(in, 10, err)) return;
  const CellAt at = ReadPrefix(in);
  const int count = in.U16();
  Ref<_X_STRING> text;
  int runs = 0;
  int run_size = 2;
  if (context_->biff >= kBiff8) {
    text = ReadStringBody(context_->book->app(), cursor, count, false, err);
    if (!text || !in.Has(2)) return Fail(err, ERR_CORRUPT);
    runs = in.U16();
    run_size = 4;
  } else {
    if (!in.Has(int64_t{count} + 1)) return Fail(err, ERR_CORRUPT);
    text = _X_STRING::FromBytes(context_->book->app(), context_->codepage, in.Bytes(count), err);
    runs = in.U8();
  }
  if (*err || !text) return;
  if (!in.Has(int64_t{runs} * run_size)) return Fail(err, ERR_CORRUPT);
  for (int i = 0; i < runs && !*err; ++i) {
    const int pos = run_size == 4 ? in.U16() : in.U8();
    const int font = run_size == 4 ? in.U16() : in.U8();
    text->AddFormat(pos, font, err);
  }
  const uint32_t index = context_->book->AddString(std::move(text), err);
  if (!*err) AddCell(at.row, XlsCell::Text(at.col, at.xf, index), err);
}

void XlsSheetReader::ReadFormula(ByteCursor in, int* err) {
  if (Short(in, 22, err)) return;
  const CellAt at = ReadPrefix(in);
  ByteCursor result = in.Sub(8);
  in.Skip(6);  // options, reserved
  const int cce = in.U16();
  XlsCell cell;
  const uint8_t kind = result.Peek(0);
  const uint8_t value = result.Peek(2);
  if (result.Peek(6) == 0xFF && result.Peek(7) == 0xFF) {
    switch (kind) {
      case kResultText:
        // The text follows in a STRING record; until then the cell shows nothing.
        cell = XlsCell::Blank(at.col, at.xf);
        pending_row_ = at.row;
        pending_col_ = at.col;
        pending_xf_ = at.xf;
        break;
      case kResultBool:
        cell = XlsCell::Bool(at.col, at.xf, value != 0);
        break;
      case kResultError:
        cell = XlsCell::Error(at.col, at.xf, value);
        break;
      default: {  // kResultEmpty, and kinds the format does not name: an empty text
        const uint32_t index = context_->book->AddString(nullptr, err);
        if (*err) return;
        cell = XlsCell::Text(at.col, at.xf, index);
        break;
      }
    }
  } else {
    cell = XlsCell::Number(at.col, at.xf, result.F64());
  }
  AddCell(at.row, cell, err);
  if (*err || (cell.kind != CELL_NUMBER && cell.kind != CELL_ERROR) || !in.Has(cce)) return;
  // The cell keeps its stored result unless the whole token stream is read.
  std::span<const uint8_t> tokens = in.Bytes(cce);
  Array<uint8_t> rewritten(context_->book->app());
  if (context_->biff < kBiff8) {
    if (!Biff8TokenStream(context_->book->app(), ByteCursor(tokens), context_->codepage, &rewritten, err))
      return;
    tokens = rewritten.Span();
  }
  Ref<_XLS_EXPRESSIONS> formula = _XLS_EXPRESSIONS::New(context_->book->app(), tokens, err);
  if (formula && !formula->CutShort()) sheet_->SetFormula(at.row, at.col, std::move(formula), err);
}

void XlsSheetReader::ReadRowIndex(ByteCursor in, int* err) {
  const bool wide = context_->biff >= kBiff8;
  if (Short(in, wide ? 16 : 12, err)) return;
  in.Skip(4);
  _Xls_Sheet::RowIndex index;
  index.first_row = static_cast<int>(wide ? std::min<uint32_t>(in.U32(), kMaxSheetRows) : in.U16());
  index.row_bound = static_cast<int>(wide ? std::min<uint32_t>(in.U32(), kMaxSheetRows) : in.U16());
  // The index only describes the rows that follow: a reversed one is passed over.
  if (index.row_bound < index.first_row) return;
  in.Skip(4);
  index.offsets.SetApp(context_->book->app());
  while (in.Has(4) && !*err) index.offsets.Add(in.U32(), err);
  if (!*err) sheet_->SetRowIndex(std::move(index));
}

void XlsSheetReader::ReadFormulaString(const BiffRecord& record, int* err) {
  const int row = pending_row_, col = pending_col_;
  pending_row_ = pending_col_ = -1;
  if (row < 0 || !sheet_->FindCell(row, col)) return;
  BiffCursor cursor = record.Cursor();
  ByteCursor& in = cursor.In();
  if (Short(in, 2, err)) return;
  const int count = in.U16();
  int biff = context_->biff;
  if (biff >= kBiff8 && static_cast<int64_t>(in.Left()) == count && count > 0) biff = kBiff7;
  Ref<_X_STRING> text = ReadStringOf(context_->book->app(), cursor, count, biff, context_->codepage, err);
  if (*err || !text) return;
  const uint32_t index = context_->book->AddString(std::move(text), err);
  if (!*err) AddCell(row, XlsCell::Text(col, pending_xf_, index), err);
}

void XlsSheetReader::ReadMergeCells(ByteCursor in, int* err) {
  if (Short(in, 2, err)) return;
  const int count = in.U16();
  if (!in.Has(int64_t{count} * 8)) return Fail(err, ERR_CORRUPT);
  for (int i = 0; i < count && !*err; ++i) {
    CellRange range;
    range.first_row = in.U16();
    range.last_row = in.U16();
    range.first_col = in.U16();
    range.last_col = in.U16();
    if (range.Valid()) sheet_->AddMergeCells(range, err);
  }
}

void XlsSheetReader::ReadHeaderFooter(const BiffRecord& record, int* err) {
  if (record.body.empty()) return;  // no header or footer
  BiffCursor cursor = record.Cursor();
  ByteCursor& in = cursor.In();
  const bool wide = context_->biff >= kBiff8;
  if (Short(in, wide ? 2 : 1, err)) return;
  const int count = wide ? in.U16() : in.U8();
  Ref<_X_STRING> text =
      ReadStringOf(context_->book->app(), cursor, count, context_->biff, context_->codepage, err);
  if (*err || !text) return;
  if (record.id == BIFF_HEADER)
    sheet_->SetHeader(0, std::move(text));
  else
    sheet_->SetFooter(0, std::move(text));
}

void XlsSheetReader::ReadHyperlink(ByteCursor in, int* err) {
  if (Short(in, 32, err)) return;
  CellRange range;
  range.first_row = in.U16();
  range.last_row = in.U16();
  range.first_col = in.U16();
  range.last_col = in.U16();
  if (!range.Valid()) return;
  Ref<_MS_Hyperlink> link = _MS_Hyperlink::New(context_->book->app(), err);
  if (!link) return;
  // The stored hyperlink object follows the range; one without a target links nowhere.
  link->Reading(context_->viewer, in.Rest(), err);
  if (*err || !link->Target()) return;
  sheet_->AddHLink(range, std::move(link), err);
}

void XlsSheetReader::ReadObject(ByteCursor in) {
  last_object_ = -1;
  if (in.Has(8) && in.U16() == kObjCommon) {
    in.Skip(4);  // size, object type
    last_object_ = in.U16();
  }
}

void XlsSheetReader::ReadTextObject(const BiffRecord& record, int* err) {
  // Options, rotation, reserved (6), text length, runs length, the empty text's font, the
  // length of an embedded formula.
  BiffCursor cursor = record.Cursor();
  ByteCursor& in = cursor.In();
  if (Short(in, 18, err)) return;
  const int options = in.U16();
  const int rotation = in.U16();
  in.Skip(6);
  const int count = in.U16();
  in.Skip(2);
  const int empty_font = in.U16();
  const int object = last_object_;
  last_object_ = -1;
  Ref<_X_TxO> txo = _X_TxO::New(context_->book->app(), err);
  if (!txo) return;
  // Text objects are numbered in reading order under the sheet's number, as the shapes that
  // show them number their texts.
  txo->id = sheet_number_ << 16 | text_objects_++;
  txo->h_align = static_cast<uint8_t>((options >> 1) & 7);
  txo->v_align = static_cast<uint8_t>((options >> 4) & 7);
  txo->lock_text = (options >> 9) & 1;
  txo->justify_last = (options >> 14) & 1;
  txo->secret = (options >> 15) & 1;
  txo->empty_font = empty_font;
  txo->rotation = rotation <= 3 ? rotation : 0;
  if (count > 0 && !record.breaks.Empty()) {
    in.Seek(record.breaks[0]);  // the text begins with the first continuation
    Array<uint16_t> text(context_->book->app());
    cursor.ReadChars(count, false, &text, err);
    if (*err) return;
    txo->text = _X_STRING::New(context_->book->app(), text.Span(), err);
    if (*err) return;
    // The formatting runs follow in the next continuation: position, font, 4 reserved bytes;
    // the last one only marks the end of the text.
    if (record.breaks.Size() >= 2) {
      in.Seek(record.breaks[1]);
      while (in.Has(8) && !*err) {
        const int pos = in.U16();
        const int font = in.U16();
        in.Skip(4);
        if (pos >= count) break;
        txo->text->AddOrReplaceFormat(pos, font, err);
      }
      if (*err) return;
    }
    if (object >= 0) texts_.Put(object, txo->text, err);
  }
  if (!*err) context_->book->AddTxO(std::move(txo), err);
}

void XlsSheetReader::ReadNote(const BiffRecord& record, int* err) {
  // BIFF5/7 notes have another layout and carry their text themselves: not read.
  if (context_->biff < kBiff8) return;
  BiffCursor cursor = record.Cursor();
  ByteCursor& in = cursor.In();
  if (Short(in, 10, err)) return;
  Ref<_X_NoteSh> note = _X_NoteSh::New(context_->book->app(), err);
  if (!note) return;
  note->row = in.U16();
  note->col = in.U16();
  const int options = in.U16();
  note->shown = (options >> 1) & 1;
  note->row_hidden = (options >> 7) & 1;
  note->col_hidden = (options >> 8) & 1;
  const int object = in.U16();
  note->id = object + kNoteIdBase;
  note->author = ReadCountedString(context_->book->app(), cursor, 2, kBiff8, 0, err);
  if (*err) return;
  if (const Ref<_X_STRING>* text = texts_.Find(object)) note->content = *text;
  sheet_->AddNote(std::move(note), err);
}

}  // namespace zq
