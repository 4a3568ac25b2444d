#include "sheet/xls/globals_reader.h"

#include <algorithm>

#include "sheet/format/number_format.h"
#include "sheet/model/biff_formats.h"
#include "sheet/xls/biff_strings.h"
#include "sheet/xls/gradient_fill.h"
#include "sheet/xls/picture_store.h"

namespace zq {

namespace {

constexpr int kPaletteFirst = 8;  // PALETTE records set entries 8 to 63
constexpr int kPaletteColours = 56;
constexpr int kExtGradient = 6;
constexpr int kExtIndent = 15;

void ReadBoundSheet(XlsReadContext* cx, const BiffRecord& record, int* err) {
  BiffCursor in = record.Cursor();
  ByteCursor& c = in.In();
  if (!c.Has(7)) return Fail(err, ERR_CORRUPT);
  Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(cx->book->app(), err);
  if (!entry) return;
  entry->stream_offset = c.U32();
  entry->hidden = c.U8() & 3;
  entry->kind = c.U8();
  entry->name = ReadCountedString(cx->book->app(), in, 1, cx->biff, cx->codepage, err);
  if (*err) return;
  if (!entry->name) entry->name = _X_STRING::New(cx->book->app(), err);
  if (*err) return;
  const int position = cx->book->SheetEntryCount();
  cx->book->AddSheetEntry(std::move(entry), err);
  // BIFF5/7 references name a sheet by its position: the external-sheet table is the identity.
  if (!*err && cx->biff < kBiff8) cx->book->AddXti(Xti{0, position, position}, err);
}

void ReadFont(XlsReadContext* cx, const BiffRecord& record, int* err) {
  Ref<_X_FONT> font = ReadFontRecord(cx->book->app(), record.Body(), cx->biff, cx->codepage, err);
  if (!font) return;
  font->id = FontIdOfRecord(cx->fonts++);
  cx->book->AddFont(std::move(font), err);
}

void ReadFormat(XlsReadContext* cx, const BiffRecord& record, int* err) {
  // Id, count and the flags byte of a BIFF8 code. A BIFF5/7 code has no flags byte, and the
  // one-character codes ("@", "0") of that version take 4 bytes.
  BiffCursor in = record.Cursor();
  ByteCursor& c = in.In();
  if (!c.Has(cx->biff >= kBiff8 ? 5 : 3)) return Fail(err, ERR_CORRUPT);
  const int id = c.U16();
  Ref<_X_STRING> code =
      ReadCountedString(cx->book->app(), in, cx->biff >= 8 ? 2 : 1, cx->biff, cx->codepage, err);
  if (*err || !code) return;
  Array<uint16_t> reader_form(cx->book->app());
  MakeFormatString(code->Text(), &reader_form, err);
  if (*err) return;
  Ref<_XLS_NUM_FORMAT> format = _XLS_NUM_FORMAT::New(cx->book->app(), id, reader_form.Span(), err);
  if (format) cx->book->AddNumFormat(std::move(format), err);
}

void ReadXf(XlsReadContext* cx, const BiffRecord& record, int* err) {
  Ref<_X_XF_STYLE> xf = ReadXfRecord(cx->book, record.Body(), cx->biff, err);
  if (!xf) return;
  xf->id = cx->xfs++;
  cx->book->AddXF(std::move(xf), err);
}

void ReadPalette(XlsReadContext* cx, const BiffRecord& record, int* err) {
  ByteCursor c = record.Body();
  if (!c.Has(2)) return Fail(err, ERR_CORRUPT);
  const int count = c.U16();
  if (!c.Has(int64_t{count} * 4)) return Fail(err, ERR_CORRUPT);
  cx->book->NewColorPalette(err);
  if (*err) return;
  for (int i = 0; i < std::min(count, kPaletteColours); ++i) {
    const int colour = static_cast<int>(c.U32() & 0x00FFFFFF);
    cx->book->SetColorPalette(kPaletteFirst + i, colour);
    // The first eight also stand for the fixed entries 0-7, which cells may name as well.
    if (i < kPaletteFirst) cx->book->SetColorPalette(i, colour);
  }
}

/// FILEPASS: an encrypted workbook, which is refused; a body that names no known method is
/// damage.
void ReadFilePass(const BiffRecord& record, int biff, int* err) {
  if (biff < kBiff8) return Fail(err, ERR_PASSWORD_REQUIRED);  // one method only
  ByteCursor c = record.Body();
  if (!c.Has(2)) return Fail(err, ERR_CORRUPT);
  const int type = c.U16();
  return Fail(err, type <= 1 ? ERR_PASSWORD_REQUIRED : ERR_CORRUPT);
}

void ReadXfExtension(XlsReadContext* cx, const BiffRecord& record, int* err) {
  ByteCursor c = record.Body();
  if (!c.Has(20)) return Fail(err, ERR_CORRUPT);
  c.Skip(14);
  const int index = c.U16();
  c.Skip(2);
  const int count = c.U16();
  _X_XF_STYLE* xf = cx->book->FindXF(index);
  if (!xf) return;
  for (int i = 0; i < count && c.Has(4) && !*err; ++i) {
    const int type = c.U16();
    const int size = c.U16();
    if (size < 4 || !c.Has(size - 4)) return;
    ByteCursor data = c.Sub(size - 4);
    switch (type) {
      case kExtGradient: {
        // A damaged gradient loses itself: the cell keeps its pattern fill.
        int step = ERR_OK;
        Ref<_SHADE_FILL_STYLE> gradient = ReadCellGradient(cx->book->app(), data, &step);
        if (step == ERR_NO_MEMORY) return Fail(err, step);
        if (gradient) cx->book->SetFillStyle(xf, Ref<_FILL_STYLE>(gradient.get()), err);
        break;
      }
      case kExtIndent:
        if (data.Has(2)) xf->indent = data.U16();
        break;
      case 0:
      case 1:
        // The fill's foreground and background as plain RGB words.
        if (size - 4 == 4) cx->book->SetRGBColor(xf, type, static_cast<int>(data.U32()), err);
        break;
      case 4:
      case 5:
      case 7:
      case 8:
      case 9:
      case 10:
      case 11:
      case 13: {
        // Colour properties: type (2), tint (2), value (4), reserved (8).
        if (!data.Has(8)) break;
        ColorExt ext;
        ext.type = data.U16();
        ext.tint = data.I16();
        const uint32_t value = data.U32();
        ext.value =
            ext.type == ColorExt::kRgb ? static_cast<int>(value & 0x00FFFFFF) : static_cast<int>(value);
        cx->book->SetColorExtension(xf, type, ext, err);
        break;
      }
      default:
        break;  // font scheme and others the cells do not show
    }
  }
}

}  // namespace

void ReadGlobalsRecord(XlsReadContext* cx, const BiffRecord& record, int* err) {
  switch (record.id) {
    case BIFF_BOUNDSHEET:
      return ReadBoundSheet(cx, record, err);
    case BIFF_CODEPAGE: {
      ByteCursor c = record.Body();
      if (c.Size() != 2) return Fail(err, ERR_CORRUPT);
      cx->codepage = c.U16();
      return;
    }
    case BIFF_INTERFACEHDR: {
      ByteCursor c = record.Body();
      if (c.Size() == 1) return Fail(err, ERR_CORRUPT);
      if (c.Has(2)) cx->codepage = c.U16();
      return;
    }
    case BIFF_DATEMODE: {
      ByteCursor c = record.Body();
      if (!c.Has(2)) return Fail(err, ERR_CORRUPT);
      cx->book->Set1904(c.U16() == 1);
      return;
    }
    case BIFF_HIDEOBJ: {
      // The mode is kept and nothing draws by it: a short body costs nothing.
      ByteCursor c = record.Body();
      if (c.Has(2)) cx->book->SetHideObjects(c.U16());
      return;
    }
    case BIFF_FILEPASS:
      return ReadFilePass(record, cx->biff, err);
    case BIFF_WRITEPROT:
      return Fail(err, ERR_PASSWORD_REQUIRED);
    case BIFF_FONT:
    case BIFF_FONT2:
      return ReadFont(cx, record, err);
    case BIFF_FORMAT:
      return ReadFormat(cx, record, err);
    case BIFF_XF:
      return ReadXf(cx, record, err);
    case BIFF_XFEXT:
      return ReadXfExtension(cx, record, err);
    case BIFF_PALETTE:
      return ReadPalette(cx, record, err);
    case BIFF_SUPBOOK:
      return ReadSupBook(cx, record, err);
    case BIFF_XCT:
      return ReadExternalCount(cx, record);
    case BIFF_CRN:
      return ReadCachedCells(cx, record, err);
    case BIFF_EXTERNSHEET:
      return ReadExternSheet(cx, record, err);
    case BIFF_NAME:
      return ReadName(cx, record, err);
    case BIFF_MSODRAWINGGROUP:
      // Drawings exist from BIFF8 on.
      if (cx->pictures && cx->biff >= kBiff8) cx->pictures->AddDataBlock(record.pieces.Span(), 0, err);
      return;
    default:
      // The records whose values are passed over (protection, window, recalculation and
      // style records) are not checked for length: a value nobody reads never costs the
      // workbook.
      return;
  }
}

}  // namespace zq
