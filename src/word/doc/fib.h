// `_W_FIB`: the File Information Block at the start of the main stream of a Word 97-2003 file:
// its flags, the lengths of the stories and where each table lies in the table stream.
#pragma once

#include <cstdint>
#include <span>

#include "base/objects/object.h"

namespace zq {

/// One table of the table stream: its offset and length.
struct WFcLcb {
  uint32_t fc = 0;
  uint32_t lcb = 0;
  bool Empty() const { return lcb == 0; }
};

class _W_FIB final : public _BASE_CLASS {
 public:
  static Owned<_W_FIB> New(void* app, int* err) { return Make<_W_FIB>(app, err); }

  /// The bytes there are of the block (a shorter stream leaves the rest 0).
  void Read(std::span<const uint8_t> main, int* err);

  /// The sum of the story lengths that take a place in CP space.
  int64_t TotalCcp() const;

  uint16_t wIdent = 0;
  int16_t nFib = 0;
  int16_t lid = 0;
  bool fComplex = false;
  bool fEncrypted = false;
  bool fWhichTblStm = false;
  int32_t fcMin = 0, fcMac = 0;
  // Story lengths.
  int32_t ccpText = 0, ccpFtn = 0, ccpHdd = 0, ccpMcr = 0, ccpAtn = 0, ccpEdn = 0, ccpTxbx = 0,
          ccpHdrTxbx = 0;
  WFcLcb stshf, plcffndRef, plcffndTxt, plcfandRef, plcfandTxt, plcfSed, plcfHdd, plcfBteChpx, plcfBtePapx,
      sttbfFfn, sttbfBkmk, plcfBkf, plcfBkl, dop, clx, plcSpaMom, plcSpaHdr, plcfendRef, plcfendTxt, dggInfo,
      plcftxbxTxt, plcfHdrtxbxTxt, plcfLst, plfLfo, plcfAtnBkf, plcfAtnBkl, plcftxbxBkd, plcfTxbxHdrBkd;

  static constexpr int kSize = 898;
};

}  // namespace zq
