// The workbook-globals substream: sheet entries, code page and date system, fonts, number
// formats, cell formats, palette, shared strings, supporting books, external sheets and
// defined names, into the shared workbook.
#pragma once

#include <cstdint>

#include "sheet/model/workbook.h"
#include "sheet/xls/biff_records.h"

namespace zq {

class _MS_VIEWER;
class _X_PIC_LOADER;

/// What the record handlers of one workbook stream share.
struct XlsReadContext {
  _X_WORKBOOK* book = nullptr;
  _MS_VIEWER* viewer = nullptr;        // the workbook's
  _X_PIC_LOADER* pictures = nullptr;   // collects the drawing group; null takes none
  int biff = 0;                        // 7 or 8
  int codepage = 0;                    // of BIFF5/7 byte strings; 0 reads as 1252
  int fonts = 0;                       // FONT records so far
  int xfs = 0;                         // XF records so far
  bool current_book_external = false;  // the last SUPBOOK names another workbook
  int external_sheet = -1;             // of that book, from the last XCT
};

/// One record of the globals. ERR_PASSWORD_REQUIRED for an encrypted or write-reserved
/// workbook, ERR_CORRUPT for a record too short for its fields.
void ReadGlobalsRecord(XlsReadContext* context, const BiffRecord& record, int* err);

/// The defined-name records: SUPBOOK (with the sheet names of another workbook), XCT and CRN
/// (the cells cached of that workbook's sheets), EXTERNSHEET and NAME.
void ReadSupBook(XlsReadContext* context, const BiffRecord& record, int* err);
void ReadExternalCount(XlsReadContext* context, const BiffRecord& record);
void ReadCachedCells(XlsReadContext* context, const BiffRecord& record, int* err);
void ReadExternSheet(XlsReadContext* context, const BiffRecord& record, int* err);
void ReadName(XlsReadContext* context, const BiffRecord& record, int* err);

}  // namespace zq
