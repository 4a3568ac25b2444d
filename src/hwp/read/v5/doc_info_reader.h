// Fills the document-information tables from the records of an HWP 5.0 "DocInfo" stream.
#pragma once

#include "base/io/byte_cursor.h"
#include "hwp/model/doc_info.h"
#include "hwp/read/hwp_stream.h"

namespace zq {

/// DocInfo record tags, in the order the stream holds them.
enum HwpDocInfoTag {
  kTagDocProperties = 16,
  kTagIdMappings = 17,
  kTagBinData = 18,
  kTagFaceName = 19,
  kTagBorderFill = 20,
  kTagCharShape = 21,
  kTagTabDef = 22,
  kTagNumbering = 23,
  kTagBullet = 24,
  kTagParaShape = 25,
  kTagStyle = 26,
};

/// Reads the document properties, the ID mappings and every table, in stream order. Each table
/// expects exactly its count of records; another tag, a stream that ends early or a record whose
/// variable part runs past its end is `ERR_CORRUPT`, and the entries read so far stay.
void ReadHwpDocInfo(void* app, _HWP_R_Reader* records, _HWP_DocInfo* info, int* err);

// One record each; a record shorter than its fixed fields keeps the defaults of the missing ones.
void ReadHwpBinItem(void* app, ByteCursor c, HwpBinItem* item, int* err);
void ReadHwpFaceName(void* app, ByteCursor c, HwpFaceName* face, int* err);
void ReadHwpBorderFill(ByteCursor c, HwpBorderFill* fill);
void ReadHwpCharShape(ByteCursor c, HwpCharShape* shape);
void ReadHwpTabDef(void* app, ByteCursor c, HwpTabDef* tabs, int* err);
void ReadHwpNumbering(void* app, ByteCursor c, HwpNumbering* numbering, int* err);
void ReadHwpBullet(ByteCursor c, HwpBullet* bullet);
void ReadHwpParaShape(ByteCursor c, HwpParaShape* shape);
void ReadHwpStyle(void* app, ByteCursor c, HwpStyle* style, int* err);

/// A fill as border fills and shapes store it; a fill the record cuts short keeps the defaults.
void ReadHwpFill(ByteCursor* c, HwpFill* fill);

/// A 16-bit length and that many UTF-16 units; `ERR_CORRUPT` when the record ends first.
Ref<_STRING> ReadHwpString(void* app, ByteCursor* c, int* err);

}  // namespace zq
