// The record layer of a BIFF stream: records with their CONTINUE records joined, record ids,
// and a cursor that knows where the continuations begin (strings that run on into a CONTINUE
// record repeat their flags byte there).
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/io/byte_cursor.h"
#include "sheet/xls/stream_data.h"

namespace zq {

enum BiffRecordId : uint16_t {
  BIFF_FORMULA = 0x0006,
  BIFF_FORMULA3 = 0x0206,  // older ids of FORMULA, which some writers still use
  BIFF_FORMULA4 = 0x0406,
  BIFF_EOF = 0x000A,
  BIFF_HEADER = 0x0014,
  BIFF_FOOTER = 0x0015,
  BIFF_EXTERNSHEET = 0x0017,
  BIFF_NAME = 0x0018,
  BIFF_NOTE = 0x001C,
  BIFF_DATEMODE = 0x0022,
  BIFF_LEFTMARGIN = 0x0026,
  BIFF_RIGHTMARGIN = 0x0027,
  BIFF_TOPMARGIN = 0x0028,
  BIFF_BOTTOMMARGIN = 0x0029,
  BIFF_PRINTHEADERS = 0x002A,
  BIFF_PRINTGRIDLINES = 0x002B,
  BIFF_FILEPASS = 0x002F,
  BIFF_FONT = 0x0031,
  BIFF_CONTINUE = 0x003C,
  BIFF_CODEPAGE = 0x0042,
  BIFF_DEFCOLWIDTH = 0x0055,
  BIFF_XCT = 0x0059,
  BIFF_CRN = 0x005A,
  BIFF_OBJ = 0x005D,
  BIFF_COLINFO = 0x007D,
  BIFF_RK5 = 0x007E,
  BIFF_WSBOOL = 0x0081,
  BIFF_HCENTER = 0x0083,
  BIFF_VCENTER = 0x0084,
  BIFF_BOUNDSHEET = 0x0085,
  BIFF_WRITEPROT = 0x0086,
  BIFF_HIDEOBJ = 0x008D,
  BIFF_PALETTE = 0x0092,
  BIFF_SETUP = 0x00A1,
  BIFF_MULRK = 0x00BD,
  BIFF_MULBLANK = 0x00BE,
  BIFF_RSTRING = 0x00D6,
  BIFF_XF = 0x00E0,
  BIFF_INTERFACEHDR = 0x00E1,
  BIFF_MERGECELLS = 0x00E5,
  BIFF_BITMAP = 0x00E9,
  BIFF_MSODRAWINGGROUP = 0x00EB,
  BIFF_MSODRAWING = 0x00EC,
  BIFF_PHONETIC = 0x00EF,
  BIFF_SST = 0x00FC,
  BIFF_LABELSST = 0x00FD,
  BIFF_USERSVIEWBEGIN = 0x01AA,
  BIFF_USERSVIEWEND = 0x01AB,
  BIFF_SUPBOOK = 0x01AE,
  BIFF_TXO = 0x01B6,
  BIFF_HLINK = 0x01B8,
  BIFF_DIMENSIONS = 0x0200,
  BIFF_BLANK = 0x0201,
  BIFF_NUMBER = 0x0203,
  BIFF_LABEL = 0x0204,
  BIFF_BOOLERR = 0x0205,
  BIFF_STRING = 0x0207,
  BIFF_ROW = 0x0208,
  BIFF_INDEX = 0x020B,
  BIFF_ARRAY = 0x0221,
  BIFF_DEFAULTROWHEIGHT = 0x0225,
  BIFF_FONT2 = 0x0231,
  BIFF_TABLE = 0x0236,
  BIFF_RK = 0x027E,
  BIFF_WINDOW2 = 0x023E,
  BIFF_FORMAT = 0x041E,
  BIFF_SHRFMLA = 0x04BC,
  BIFF_BOF = 0x0809,
  BIFF_HFPICTURE = 0x0866,
  BIFF_XFEXT = 0x087D,
};

/// BIFF versions as the reader numbers them.
constexpr int kBiff7 = 7;  // BIFF5 and BIFF7
constexpr int kBiff8 = 8;

/// BOF substream types.
enum BiffSubstream : int {
  SUBSTREAM_GLOBALS = 0x0005,
  SUBSTREAM_MODULE = 0x0006,
  SUBSTREAM_WORKSHEET = 0x0010,
  SUBSTREAM_CHART = 0x0020,
  SUBSTREAM_MACRO = 0x0040,
  SUBSTREAM_WORKSPACE = 0x0100,
};
bool IsKnownSubstream(int type);

/// A record body with the offsets at which its CONTINUE records begin.
class BiffCursor {
 public:
  BiffCursor() = default;
  BiffCursor(std::span<const uint8_t> body, std::span<const uint32_t> breaks) : in_(body), breaks_(breaks) {}

  ByteCursor& In() { return in_; }
  /// The bytes left before the next continuation (or the end).
  size_t LeftInPiece() const;
  /// Reads `count` characters of a BIFF8 string body into `out`; at each continuation the
  /// characters go on after a new flags byte, whose bit 0 picks their width. False when the
  /// body ends first (what was read stays in `out`).
  bool ReadChars(int count, bool wide, Array<uint16_t>* out, int* err);

 private:
  ByteCursor in_;
  std::span<const uint32_t> breaks_;
};

/// One record: id, position of its header, body with joined continuations, and the
/// continuations kept apart as drawing data (those of OBJ records, and OfficeArt data after a
/// text object).
struct BiffRecord {
  int id = 0;
  uint32_t start = 0;
  std::span<const uint8_t> body;
  Array<uint32_t> breaks;
  Array<uint8_t> drawing;
  /// Where the body's bytes lie in the stream: the record's own, then each joined continuation.
  Array<StreamPiece> pieces;

  BiffCursor Cursor() const { return BiffCursor(body, breaks.Span()); }
  ByteCursor Body() const { return ByteCursor(body); }
};

/// Walks the records of a stream, reading the stream only as far as the records asked for
/// need it: the first records are at hand without the whole stream being read. Only a window
/// of the stream is held, from the current record on, so a workbook takes no more memory
/// than its largest record and the read-ahead; a body handed out lasts until the next `Read`.
class BiffRecordReader {
 public:
  void SetApp(void* app) {
    bytes_.SetApp(app);
    joined_.SetApp(app);
  }
  /// Reads the records of `stream` from its start.
  void Open(_XLS_STREAM* stream, int* err);
  /// Lets the stream and its bytes go; the bodies handed out end with them.
  void Close();
  /// Position of the record after the last one read.
  size_t Next() const { return next_; }
  bool AtEnd() const { return next_ + 4 > size_; }
  /// Reads the next record; false at the end of the stream, and false with the stream's status
  /// when its bytes cannot be read. A body cut short by the stream's end is kept as far as it goes.
  bool Read(BiffRecord* record, int* err);

 private:
  /// Bytes read ahead of what a record needs, so that a step reads the stream a few times.
  static constexpr size_t kReadAhead = 65536;

  /// Makes the bytes before `end` (at most the stream's size) available.
  bool Load(size_t end, int* err);
  /// Lets the bytes before `position` go once enough of them have gathered.
  void DropBefore(size_t position);
  uint16_t U16At(size_t position) const;
  /// The stream's bytes from `position` on, `count` of them, from the window.
  std::span<const uint8_t> Bytes(size_t position, size_t count) const {
    return bytes_.Span().subspan(position - base_, count);
  }

  Ref<_XLS_STREAM> source_;
  Array<uint8_t> bytes_;  // the stream's bytes from `base_` on, as far as they were read
  size_t base_ = 0;       // the stream position of the window's first byte
  size_t size_ = 0;       // the stream's size
  size_t next_ = 0;
  Array<uint8_t> joined_;
};

}  // namespace zq
