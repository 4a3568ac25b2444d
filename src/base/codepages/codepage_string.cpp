/*
 * Builds a string from code-page bytes in two passes, first measuring the units and then
 * converting into a temporary array that is appended to the new string.
 */
#include "base/codepages/codepage_string.h"

#include "base/codepages/codepage.h"
#include "base/containers/array.h"

namespace zq {

Owned<_UNI_STR> NewCodepageString(void* app, int codepage, const uint8_t* bytes, int offset, int count,
                                  int* err) {
  // The null buffer makes this call only count; the second call must use the same bytes and code
  // page for the size to fit.
  const int units = ext_bytestr_2_unistr(codepage, bytes, offset, count, nullptr, 0, 0);
  if (count >= 1 && units < 1) return Fail(err, ERR_FAILED, Owned<_UNI_STR>());
  Owned<_UNI_STR> text = _UNI_STR::New(app, err);
  if (!text || units < 1) return text;
  Array<uint16_t> converted(app);
  converted.Resize(units + 1, err);  // the conversion writes a terminating zero when room remains
  if (*err) return nullptr;
  const int written = ext_bytestr_2_unistr(codepage, bytes, offset, count, converted.Data(), units + 1, 0);
  text->SetSize(units + 1, err);
  if (*err) return nullptr;
  text->AddUniStr(converted.Data(), err, written > 0 ? written : 0);
  if (*err) return nullptr;
  return text;
}

}  // namespace zq
