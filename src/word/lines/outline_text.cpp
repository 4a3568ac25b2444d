#include "word/lines/outline_text.h"

#include "base/containers/array.h"
#include "word/lines/line_items.h"

namespace zq {
namespace {

int LaidOutText(const _W_TEXT_PARA& para, uint16_t* buffer, int max, bool with_numbers) {
  if (!buffer || max <= 0) return 0;
  int count = 0;
  buffer[0] = 0;
  // Each line writes its terminator inside what is left, so the last one stands at the end.
  for (const _W_LINE_REC* rec = para.Line(); rec && count < max - 1; rec = rec->Next())
    count += static_cast<const _W_P_Line*>(rec)->Query_Strings(buffer + count, max - count, with_numbers);
  return count;
}

}  // namespace

int toOutString(const _W_TEXT_PARA& para, uint16_t* buffer, int max) {
  return LaidOutText(para, buffer, max, true);
}

int toOutline(const _W_TEXT_PARA& para, uint16_t* buffer, int max) {
  if (!buffer || max <= 0) return 0;
  int count = 0;
  if (const _W_Numbering* numbering = para.Numbering(); numbering && numbering->Char()) {
    // The number's own follow character (a tab, usually) gives way to the one space.
    const _W_TEXT_CHAR* run = numbering->Char();
    for (int i = 0; i < run->Length() && count < max - 1; ++i)
      if (run->CharAt(i) > 31) buffer[count++] = static_cast<uint16_t>(run->CharAt(i));
    if (count > 0 && count < max - 1) buffer[count++] = ' ';
  }
  buffer[count] = 0;
  return count + LaidOutText(para, buffer + count, max - count, false);
}

int OutlineLen(const _W_TEXT_PARA& para, int* err) {
  *err = ERR_OK;
  Array<uint16_t> buffer(para.app());
  // Generated field text can outgrow the slice: grow until the entry fits with room to spare.
  for (int size = para.Length() + 64;; size *= 2) {
    buffer.Resize(size, err);
    if (*err) return 0;
    const int n = toOutline(para, buffer.Data(), size);
    if (n < size - 1) return n;
  }
}

}  // namespace zq
