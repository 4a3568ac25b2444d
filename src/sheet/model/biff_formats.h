// Cell formats, fonts, rows, columns, page setups and windows from their BIFF records, for
// both record versions (7: BIFF5/7, 8: BIFF8). The records' bodies come in a cursor; a body too
// short for its fields is ERR_CORRUPT and makes nothing.
#pragma once

#include "base/io/byte_cursor.h"
#include "sheet/model/workbook.h"

namespace zq {

/// The font id of the n-th FONT record (from 0): the format has no font 4, so cell formats
/// name the fifth record 5. Fonts are registered under these ids.
constexpr int FontIdOfRecord(int n) { return n < 4 ? n : n + 1; }

/// The largest font height a FONT record keeps, in twips: 409 points.
constexpr int kMaxFontHeight = 409 * 20;

/// A FONT record, its height held to `kMaxFontHeight`. The name is read by version (BIFF8: 8-bit or UTF-16 by
/// its flags byte; BIFF5/7: bytes in the workbook's code page); bold is flag bit 0 or a weight of 700 and
/// more; colour index 0x7FFF is palette index 64.
Ref<_X_FONT> ReadFontRecord(void* app, ByteCursor body, int biff, int codepage, int* err);
/// An XF record; its fill and border set are interned in the workbook. The id is left for
/// the caller (the record's position).
Ref<_X_XF_STYLE> ReadXfRecord(_X_WORKBOOK* book, ByteCursor body, int biff, int* err);
/// A ROW record into the sheet's row (its number from the record).
void ReadRowRecord(_Xls_Sheet* sheet, ByteCursor body, int* err);
/// A COLINFO record.
void ReadColRecord(_Xls_Sheet* sheet, ByteCursor body, int* err);
/// A SETUP record.
void ReadPageSetup(ByteCursor body, PageInfo* info, int* err);
/// A WINDOW2 record.
void ReadWindow(ByteCursor body, int biff, WindowInfo* info, int* err);

}  // namespace zq
