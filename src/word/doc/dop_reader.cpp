/*
 * Fills a `_W_DOP` from the bytes of one record, whose later parts are present only when the
 * record is long enough. `WReadDop` first takes the base fields through `ReadLayoutFields`, then
 * walks three tables that pair a byte offset with a member pointer, skipping entries whose part is
 * missing. Last it merges values that the record holds more than once, so these steps must follow
 * the table loops. Fields of a missing part keep what the caller had in them.
 */
#include "word/doc/dop_reader.h"

#include "base/io/byte_cursor.h"

namespace zq {
namespace {

// A part of the record is there when the record reaches the next part's start.
constexpr int kDop97Size = 500;
constexpr int kDop2000Size = 544;
// The last field read, the short at 608, ends exactly here, and bytes beyond it are ignored.
// `NeededSize` answers this size for every higher offset too, so a table entry reaching past 610
// would need a new part size first.
constexpr int kDop2002Size = 610;

// Parts count as whole: offset 508 needs 544 bytes, so a record of 520 bytes yields nothing from
// 500 on, although bytes 508 to 511 are there.
constexpr int NeededSize(int offset) {
  return offset < kDopBaseSize   ? kDopBaseSize
         : offset < kDop97Size   ? kDop97Size
         : offset < kDop2000Size ? kDop2000Size
                                 : kDop2002Size;
}

/// Bits [shift, shift + bits) of the little-endian word of `size` bytes at `offset`.
struct DopBits {
  uint16_t offset;
  uint8_t size;
  uint8_t shift;
  uint8_t bits;
  // The target is one signed byte, so `bits` may be at most 8, and an 8-bit value above 127 is
  // stored negative: 0xFF becomes -1.
  int8_t _W_DOP::*field;
};
struct DopShort {
  uint16_t offset;
  int16_t _W_DOP::*field;
};
struct DopLong {
  uint16_t offset;
  int32_t _W_DOP::*field;
};

// Entries may share a word, and a word may also be kept whole elsewhere: the one at 410 gives
// `lvlDop` here and `grfDop97` in `kShorts`. `shift` counts from the low bit of the word as read
// with `size`, so changing an entry's `size` or `offset` means recomputing its `shift`.
constexpr DopBits kBits[] = {
    {0, 1, 2, 1, &_W_DOP::fPMHMainDoc},
    {0, 1, 3, 2, &_W_DOP::grfSuppression},
    {1, 1, 0, 8, &_W_DOP::grpfIhdt},
    {4, 1, 0, 1, &_W_DOP::fOutlineDirtySave},
    {5, 1, 0, 1, &_W_DOP::fOnlyMacPics},
    {5, 1, 1, 1, &_W_DOP::fOnlyWinPics},
    {5, 1, 2, 1, &_W_DOP::fLabelDoc},
    {5, 1, 3, 1, &_W_DOP::fHyphCapitals},
    {5, 1, 4, 1, &_W_DOP::fAutoHyphen},
    {5, 1, 5, 1, &_W_DOP::fFormNoFields},
    {5, 1, 6, 1, &_W_DOP::fLinkStyles},
    {5, 1, 7, 1, &_W_DOP::fRevMarking},
    {6, 1, 0, 1, &_W_DOP::fBackup},
    {6, 1, 1, 1, &_W_DOP::fExactCWords},
    {6, 1, 2, 1, &_W_DOP::fPagHidden},
    {6, 1, 3, 1, &_W_DOP::fPagResults},
    {6, 1, 4, 1, &_W_DOP::fLockAtn},
    {6, 1, 5, 1, &_W_DOP::fMirrorMargins},
    {6, 1, 7, 1, &_W_DOP::fDfltTrueType},
    {7, 1, 0, 1, &_W_DOP::fPagSuppressTopSpacing},
    {7, 1, 1, 1, &_W_DOP::fProtEnabled},
    {7, 1, 2, 1, &_W_DOP::fDispFormFldSel},
    {7, 1, 3, 1, &_W_DOP::fRMView},
    {7, 1, 4, 1, &_W_DOP::fRMPrint},
    {7, 1, 6, 1, &_W_DOP::fLockRev},
    {7, 1, 7, 1, &_W_DOP::fEmbedFonts},
    {54, 2, 2, 4, &_W_DOP::nfcFtnRef95},
    {54, 2, 6, 4, &_W_DOP::nfcEdnRef95},
    {54, 2, 10, 1, &_W_DOP::fPrintFormData},
    {54, 2, 11, 1, &_W_DOP::fSaveFormData},
    {54, 2, 12, 1, &_W_DOP::fShadeFormData},
    {54, 2, 15, 1, &_W_DOP::fIncludeSubdocsInStats},
    {82, 2, 0, 3, &_W_DOP::wvkoSaved},
    {82, 2, 3, 5, &_W_DOP::pctWwdSaved},
    {82, 2, 12, 2, &_W_DOP::zkSaved},
    {82, 2, 14, 1, &_W_DOP::fProtectedLink},
    {82, 2, 15, 1, &_W_DOP::fGutterAtTop},
    {410, 2, 1, 4, &_W_DOP::lvlDop},
    {412, 1, 0, 2, &_W_DOP::grfDop97b},
    {438, 4, 0, 1, &_W_DOP::fVirusPrompted},
    {438, 4, 1, 1, &_W_DOP::fVirusLoadSafe},
    {500, 1, 0, 8, &_W_DOP::ilvlLastBulletMain},
    {501, 1, 0, 8, &_W_DOP::ilvlLastNumberMain},
    {548, 2, 8, 3, &_W_DOP::iTextLineEnding},
    {596, 1, 0, 8, &_W_DOP::grfDop2003b},
    {606, 1, 0, 8, &_W_DOP::dop2003Byte},
};

// Values are stored signed, so a word of 0x8000 or more turns negative.
constexpr DopShort kShorts[] = {
    {14, &_W_DOP::dxaHotZ},
    {16, &_W_DOP::cConsecHypLim},
    {32, &_W_DOP::nRevision},
    {68, &_W_DOP::cPgWithSubdocs},
    {88, &_W_DOP::adt},
    {410, &_W_DOP::grfDop97},
    {496, &_W_DOP::hpsZoomFontPag},
    {498, &_W_DOP::dywDispPag},
    {502, &_W_DOP::istdClickParaType},
    {504, &_W_DOP::grfWebOptions},
    {506, &_W_DOP::grfWebPixels},
    {540, &_W_DOP::dop2000Value},
    {542, &_W_DOP::grfDop2000b},
    {548, &_W_DOP::grfDop2002},
    {550, &_W_DOP::istdTableDflt},
    {552, &_W_DOP::verCompat},
    {554, &_W_DOP::grfFmtFilter},
    {556, &_W_DOP::iFolioPages},
    {558, &_W_DOP::cpgText},
    {598, &_W_DOP::dop2003Short1},
    {600, &_W_DOP::dop2003Short2},
    {608, &_W_DOP::dop2003Last},
};

// Offsets need not be multiples of four, as 34 and 38 show; the cursor reads at byte positions, so
// the record can't simply be overlaid with a struct.
constexpr DopLong kLongs[] = {
    {20, &_W_DOP::dttmCreated},
    {24, &_W_DOP::dttmRevised},
    {28, &_W_DOP::dttmLastPrint},
    {34, &_W_DOP::tmEdited},
    {38, &_W_DOP::cWords},
    {42, &_W_DOP::cCh},
    {48, &_W_DOP::cParas},
    {56, &_W_DOP::cLines},
    {60, &_W_DOP::cWordsWithSubdocs},
    {64, &_W_DOP::cChWithSubdocs},
    {70, &_W_DOP::cParasWithSubdocs},
    {74, &_W_DOP::cLinesWithSubdocs},
    {78, &_W_DOP::lKeyProtDoc},
    {84, &_W_DOP::copts80},
    {426, &_W_DOP::cChWS},
    {430, &_W_DOP::cChWSWithSubdocs},
    {434, &_W_DOP::grfDocEvents},
    {480, &_W_DOP::cDBC},
    {484, &_W_DOP::cDBCWithSubdocs},
    {508, &_W_DOP::copts},
    {512, &_W_DOP::grfDop2000},
    {544, &_W_DOP::dop2002Value},
    {560, &_W_DOP::cpMinRMText},
    {564, &_W_DOP::cpMinRMFtn},
    {568, &_W_DOP::cpMinRMHdd},
    {572, &_W_DOP::cpMinRMAtn},
    {576, &_W_DOP::cpMinRMEdn},
    {580, &_W_DOP::cpMinRMTxbx},
    {584, &_W_DOP::cpMinRMHdrTxbx},
    {592, &_W_DOP::grfDop2003},
    {602, &_W_DOP::dop2003Value},
};

// Seeks before each read, so the order of table entries doesn't matter. Any size other than 1 or 2
// reads four bytes. Callers check beforehand that the record reaches the field.
uint32_t WordAt(ByteCursor& in, int offset, int size) {
  in.Seek(offset);
  return size == 1 ? in.U8() : size == 2 ? in.U16() : in.U32();
}

/// The fields layout reads, from the base part.
void ReadLayoutFields(ByteCursor& in, _W_DOP* dop) {
  // The remaining bits of this byte that are used come from `kBits`. A byte of 0x23 gives
  // `fFacingPages` 1, `fWidowControl` 1 and `fpc` 1.
  const uint8_t b0 = static_cast<uint8_t>(WordAt(in, 0, 1));
  dop->fFacingPages = b0 & 1;
  dop->fWidowControl = (b0 >> 1) & 1;
  dop->fpc = (b0 >> 5) & 3;
  // Two bits of numbering rule lie below a 14-bit number: 0x0005 gives `rncFtn` 1 and `nFtn` 1.
  // The shift is made on the unsigned word, so the number can't come out negative.
  const uint16_t ftn = static_cast<uint16_t>(WordAt(in, 2, 2));
  dop->rncFtn = ftn & 3;
  dop->nFtn = static_cast<int16_t>(ftn >> 2);
  const int16_t tab = static_cast<int16_t>(WordAt(in, 10, 2));
  // A zero or negative tab width leaves the value already in `dop`.
  if (tab > 0) dop->dxaTab = tab;
  dop->copts60 = static_cast<int16_t>(WordAt(in, 8, 2) & 0x0FFF);
  // Widened from an unsigned word, so counts up to 65535 stay positive.
  dop->cPg = static_cast<int32_t>(WordAt(in, 46, 2));
  const uint16_t edn = static_cast<uint16_t>(WordAt(in, 52, 2));
  dop->rncEdn = edn & 3;
  dop->nEdn = static_cast<int16_t>(edn >> 2);
  const uint16_t notes = static_cast<uint16_t>(WordAt(in, 54, 2));
  dop->epc = notes & 3;
  // Provisional formats of four bits each; a record with the later part replaces them at the end
  // of `WReadDop`, while `nfcFtnRef95` and `nfcEdnRef95` keep these.
  dop->nfcFtnRef = (notes >> 2) & 0xF;
  dop->nfcEdnRef = (notes >> 6) & 0xF;
}

}  // namespace

bool WReadDop(std::span<const uint8_t> bytes, _W_DOP* dop) {
  const int size = bytes.size() > INT32_MAX ? INT32_MAX : static_cast<int>(bytes.size());
  // A record shorter than the base part is refused before anything is written, so `dop` is
  // unchanged on false.
  if (size < kDopBaseSize) return false;
  ByteCursor in(bytes);
  ReadLayoutFields(in, dop);
  for (const DopBits& f : kBits) {
    if (size < NeededSize(f.offset)) continue;
    const uint32_t word = WordAt(in, f.offset, f.size);
    // For `nfcEdnRef95`, shift 6 and 4 bits, a word of 0x0080 becomes 2 after the shift and is
    // masked with 15.
    dop->*f.field = static_cast<int8_t>((word >> f.shift) & ((1u << f.bits) - 1));
  }
  for (const DopShort& f : kShorts) {
    if (size >= NeededSize(f.offset)) dop->*f.field = static_cast<int16_t>(WordAt(in, f.offset, 2));
  }
  for (const DopLong& f : kLongs) {
    if (size >= NeededSize(f.offset)) dop->*f.field = static_cast<int32_t>(WordAt(in, f.offset, 4));
  }
  // The later compatibility words repeat the first twelve flags, all but the third, which has a
  // meaning of its own there; the latest word present wins.
  constexpr uint32_t kRepeatedCopts = 0x0FFB;
  // Needs `copts60` from `ReadLayoutFields` and `copts80` from the `kLongs` loop. The mask leaves
  // out bit 2, so `copts60` 0x0004 with `copts80` 0x0003 gives 0x0007.
  dop->copts60 = static_cast<int16_t>((dop->copts60 & ~kRepeatedCopts) | (dop->copts80 & kRepeatedCopts));
  // Offset 508 asks for 544 bytes, the same test that let the loop read `copts`; without it a
  // shorter record would have its flags overwritten by a word it doesn't hold.
  if (size >= NeededSize(508))
    dop->copts60 = static_cast<int16_t>((dop->copts60 & ~kRepeatedCopts) | (dop->copts & kRepeatedCopts));
  if (size >= kDop97Size) {
    // The later part keeps the note formats as whole words.
    dop->nfcFtnRef = static_cast<int16_t>(WordAt(in, 492, 2));
    dop->nfcEdnRef = static_cast<int16_t>(WordAt(in, 494, 2));
    // The two low bits of this word are the flags `kBits` takes at 438; the upper 30 are kept
    // here, never negative after the unsigned shift.
    dop->KeyVirusSession30 = static_cast<int32_t>(WordAt(in, 438, 4) >> 2);
  }
  // True means only that the base part was read; later parts may still be absent.
  return true;
}

}  // namespace zq
