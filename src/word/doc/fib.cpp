/*
 * Fills the block's fields from fixed byte offsets in the main stream. Read takes the leading
 * flags one by one, then runs through two lists that pair an offset with a member pointer, one for
 * story lengths and one for table places; TotalCcp adds up lengths that Read has stored.
 */
#include "word/doc/fib.h"

#include "base/io/byte_cursor.h"

namespace zq {
namespace {

struct FcLcbAt {
  int offset;
  WFcLcb _W_FIB::*field;
};

// Where each table's offset and length stand in the block.
constexpr FcLcbAt kTables[] = {
    {162, &_W_FIB::stshf},          {170, &_W_FIB::plcffndRef},  {178, &_W_FIB::plcffndTxt},
    {186, &_W_FIB::plcfandRef},     {194, &_W_FIB::plcfandTxt},  {202, &_W_FIB::plcfSed},
    {242, &_W_FIB::plcfHdd},        {250, &_W_FIB::plcfBteChpx}, {258, &_W_FIB::plcfBtePapx},
    {274, &_W_FIB::sttbfFfn},       {322, &_W_FIB::sttbfBkmk},   {330, &_W_FIB::plcfBkf},
    {338, &_W_FIB::plcfBkl},        {402, &_W_FIB::dop},         {418, &_W_FIB::clx},
    {474, &_W_FIB::plcSpaMom},      {482, &_W_FIB::plcSpaHdr},   {490, &_W_FIB::plcfAtnBkf},
    {498, &_W_FIB::plcfAtnBkl},     {522, &_W_FIB::plcfendRef},  {530, &_W_FIB::plcfendTxt},
    {554, &_W_FIB::dggInfo},        {602, &_W_FIB::plcftxbxTxt}, {618, &_W_FIB::plcfHdrtxbxTxt},
    {738, &_W_FIB::plcfLst},        {746, &_W_FIB::plfLfo},      {754, &_W_FIB::plcftxbxBkd},
    {762, &_W_FIB::plcfTxbxHdrBkd},
};

struct CcpAt {
  int offset;
  int32_t _W_FIB::*field;
};

constexpr CcpAt kStories[] = {
    {76, &_W_FIB::ccpText}, {80, &_W_FIB::ccpFtn}, {84, &_W_FIB::ccpHdd},   {88, &_W_FIB::ccpMcr},
    {92, &_W_FIB::ccpAtn},  {96, &_W_FIB::ccpEdn}, {100, &_W_FIB::ccpTxbx}, {104, &_W_FIB::ccpHdrTxbx},
};

}  // namespace

void _W_FIB::Read(std::span<const uint8_t> main, int* err) {
  *err = ERR_OK;
  // The fields up to fcMac end at byte 32; a stream that stops before that is refused, and the
  // object keeps its values.
  if (main.size() < 32) return Fail(err, ERR_CORRUPT);
  ByteCursor in(main);
  wIdent = in.U16();
  nFib = in.I16();
  in.Seek(6);
  lid = in.I16();
  in.Seek(10);
  fComplex = (in.U8() & 4) != 0;
  // The read of byte 10 has moved the cursor on, so this is byte 11.
  const uint8_t flags = in.U8();
  fEncrypted = (flags & 1) != 0;
  fWhichTblStm = (flags & 2) != 0;
  in.Seek(24);
  fcMin = in.I32();
  fcMac = in.I32();
  for (const CcpAt& s : kStories) {
    in.Seek(s.offset);
    // A negative length is no story at all.
    const int32_t v = in.I32();
    this->*s.field = v > 0 ? v : 0;
  }
  for (const FcLcbAt& t : kTables) {
    in.Seek(t.offset);
    WFcLcb& entry = this->*t.field;
    entry.fc = in.U32();
    entry.lcb = in.U32();
  }
}

int64_t _W_FIB::TotalCcp() const {
  // Widening the first term makes the whole sum 64-bit: two stories of 2,000,000,000 would
  // overflow 32 bits. ccpMcr is left out.
  return int64_t{ccpText} + ccpFtn + ccpHdd + ccpAtn + ccpEdn + ccpTxbx + ccpHdrTxbx;
}

}  // namespace zq
