// `_W_DOP`: the document-wide settings that layout reads (facing pages, note placement and
// numbering, the default tab stop, where the gutter lies), filled by either reader; and `_W_DTTM`,
// an interned revision date.
#pragma once

#include <cstdint>

#include "base/containers/hash_list.h"
#include "base/objects/object.h"

namespace zq {

class _W_DOP final : public _BASE_CLASS {
 public:
  static Owned<_W_DOP> New(void* app, int* err) { return Make<_W_DOP>(app, err); }

  // What layout reads.
  int8_t fFacingPages = 0;
  int8_t fWidowControl = 1;
  int8_t fMirrorMargins = 0;
  int8_t fGutterAtTop = 0;
  int8_t fAlwaysShowPlaceholderText = 0;  // content controls show their placeholder even when filled
  uint8_t fpc = 1;                        // footnote position
  uint8_t rncFtn = 0;                     // footnote numbering restart
  uint8_t epc = 0;                        // endnote position
  uint8_t rncEdn = 0;
  int16_t nFtn = 1;  // first footnote number
  int16_t nEdn = 1;
  int16_t nfcFtnRef = 0;  // note number formats
  int16_t nfcEdnRef = 2;
  int16_t dxaTab = 800;  // default tab stop, twips
  int16_t dxaHotZ = 0;
  int32_t cPg = 0;  // stored page count

  // Kept as the file stores them; nothing here acts on them.
  int8_t fPMHMainDoc = 0;
  int8_t grfSuppression = 0;
  int8_t grpfIhdt = 0;
  int8_t fOutlineDirtySave = 0;
  int8_t fOnlyMacPics = 0, fOnlyWinPics = 0, fLabelDoc = 0, fHyphCapitals = 0;
  int8_t fAutoHyphen = 0, fFormNoFields = 0, fLinkStyles = 0, fRevMarking = 0;
  int8_t fBackup = 0, fExactCWords = 0, fPagHidden = 0, fPagResults = 0, fLockAtn = 0;
  int8_t fDfltTrueType = 0;
  int8_t fPagSuppressTopSpacing = 0, fProtEnabled = 0, fDispFormFldSel = 0, fRMView = 0, fRMPrint = 0;
  int8_t fLockRev = 0, fEmbedFonts = 0;
  int16_t copts60 = 0;  // twelve compatibility flags
  int16_t cConsecHypLim = 0;
  int32_t dttmCreated = 0, dttmRevised = 0, dttmLastPrint = 0;  // packed dates
  int16_t nRevision = 0;
  int32_t tmEdited = 0, cWords = 0, cCh = 0, cParas = 0;
  int8_t nfcFtnRef95 = 0, nfcEdnRef95 = 0;  // the four-bit formats of the older part
  int8_t fPrintFormData = 0, fSaveFormData = 0, fShadeFormData = 0, fIncludeSubdocsInStats = 0;
  int32_t cLines = 0, cWordsWithSubdocs = 0, cChWithSubdocs = 0;
  int16_t cPgWithSubdocs = 0;
  int32_t cParasWithSubdocs = 0, cLinesWithSubdocs = 0, lKeyProtDoc = 0;
  int8_t wvkoSaved = 0, pctWwdSaved = 0, zkSaved = 0, fProtectedLink = 0;
  int32_t copts80 = 0;
  // From a 500-byte record on.
  int16_t adt = 0;
  int8_t lvlDop = 0;
  int16_t grfDop97 = 0;  // the flags around lvlDop
  int8_t grfDop97b = 0;
  int32_t cChWS = 0, cChWSWithSubdocs = 0, grfDocEvents = 0;
  int8_t fVirusPrompted = 0, fVirusLoadSafe = 0;
  int32_t KeyVirusSession30 = 0;
  int32_t cDBC = 0, cDBCWithSubdocs = 0;
  int16_t hpsZoomFontPag = 0, dywDispPag = 0;
  // From a 544-byte record on.
  int8_t ilvlLastBulletMain = 0, ilvlLastNumberMain = 0;
  int16_t istdClickParaType = 0;
  int16_t grfWebOptions = 0;  // flags and screen size
  int16_t grfWebPixels = 0;   // flags and pixels per inch
  int32_t copts = 0;
  int32_t grfDop2000 = 0;
  int16_t dop2000Value = 0, grfDop2000b = 0;
  // From a 610-byte record on.
  int32_t dop2002Value = 0;
  int16_t grfDop2002 = 0;  // flags and iTextLineEnding
  int8_t iTextLineEnding = 0;
  int16_t istdTableDflt = 0, verCompat = 0, grfFmtFilter = 0, iFolioPages = 0, cpgText = 0;
  int32_t cpMinRMText = 0, cpMinRMFtn = 0, cpMinRMHdd = 0, cpMinRMAtn = 0, cpMinRMEdn = 0;
  int32_t cpMinRMTxbx = 0, cpMinRMHdrTxbx = 0;
  int32_t grfDop2003 = 0;
  int8_t grfDop2003b = 0;
  int16_t dop2003Short1 = 0, dop2003Short2 = 0;
  int32_t dop2003Value = 0;
  int8_t dop2003Byte = 0;
  int16_t dop2003Last = 0;
};

class _W_DTTM final : public _ARRAY_HASH_ITEM {
 public:
  static Ref<_W_DTTM> New(void* app, int* err) { return Make<_W_DTTM>(app, err); }
  int Compare(_ARRAY_HASH_ITEM* other) override {
    const _W_DTTM* o = static_cast<const _W_DTTM*>(other);
    return minute == o->minute && hour == o->hour && day == o->day && month == o->month &&
                   weekday == o->weekday && year == o->year
               ? 0
               : -1;
  }

  int8_t minute = 0, hour = 0, day = 0, month = 0, weekday = 0;
  int16_t year = 0;
};

}  // namespace zq
