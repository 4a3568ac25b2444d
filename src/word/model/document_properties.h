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

  int8_t fFacingPages = 0;
  int8_t fWidowControl = 1;
  int8_t fMirrorMargins = 0;
  int8_t fGutterAtTop = 0;
  uint8_t fpc = 1;     // footnote position
  uint8_t rncFtn = 0;  // footnote numbering restart
  uint8_t epc = 0;     // endnote position
  uint8_t rncEdn = 0;
  int16_t nFtn = 1;  // first footnote number
  int16_t nEdn = 1;
  int16_t nfcFtnRef = 0;  // note number formats
  int16_t nfcEdnRef = 2;
  int16_t dxaTab = 800;  // default tab stop, twips
  int16_t dxaHotZ = 0;
  int32_t cPg = 0;  // stored page count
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
