/*
 * Wraps ICU's Arabic shaping together with two helpers: a test for whether text holds characters
 * that shaping affects, and an in-place clean-up of digits and special spaces. The option word is
 * checked and stored at construction, and shape() hands it whole to ICU. The test and the clean-up
 * are static and read no options, so they work without an object.
 */
#include "graphics/font/arabic_shaping.h"

#include <unicode/uchar.h>
#include <unicode/ushape.h>

#include <algorithm>

#include "base/strings/text_str.h"

namespace zq {
namespace {

constexpr int kDigitField = 0xE0;
constexpr int kVisualOrder = 0x04;
constexpr int kSpacesRelative = 1 << 26;
constexpr int kNewTail = 1 << 27;

/// Whether shaping gives `ch` a contextual form.
bool HasForms(uint16_t ch) {
  // Tested first because these marks lie inside the letter range below but have neither joining
  // type accepted there, so they would be answered false.
  if (ch >= 0x064B && ch <= 0x0652) return true;  // vowel marks
  if (ch == 0x200D || (ch >= 0x206D && ch <= 0x206F)) return false;
  const bool letters = ch >= 0x0622 && ch <= 0x06D3;
  const bool forms = ch >= 0xFE70 && ch <= 0xFEFC;
  if (!letters && !forms) return false;
  const int type = u_getIntPropertyValue(ch, UCHAR_JOINING_TYPE);
  // 0x0628 joins on both sides and passes; the digit 0x0660 lies in the same range but does not
  // join, so it fails.
  if (letters) return type == U_JT_DUAL_JOINING || type == U_JT_RIGHT_JOINING;
  // Presentation forms themselves do not join; they count when they belong to a letter's group.
  return u_getIntPropertyValue(ch, UCHAR_DECOMPOSITION_TYPE) != U_DT_NONE;
}

}  // namespace

void _ArabicShaping::Construct(int options, int* err) {
  // Must come before the digit test: -1 has every bit set, so its digit field would read 0xE0 and
  // be refused.
  if (options == -1) options = kDefaultOptions;
  options_ = options;
  if ((options & kDigitField) >= 0xA0) return Fail(err, ERR_BAD_ARGUMENT);
  logical_ = (options & kVisualOrder) == 0;
  spacesRelative_ = (options & kSpacesRelative) != 0;
  tail_ = (options & kNewTail) ? 0xFE73 : 0x200B;
}

int _ArabicShaping::shape(const uint16_t* src, int srcLen, uint16_t* dst, int dstSize, int* err) const {
  *err = ERR_OK;
  if (!src || srcLen < 0 || (dst && dstSize < 0) || (!dst && dstSize != 0))
    return Fail(err, ERR_BAD_ARGUMENT, 0);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      u_shapeArabic(reinterpret_cast<const UChar*>(src), srcLen, reinterpret_cast<UChar*>(dst), dstSize,
                    static_cast<uint32_t>(options_), &status);
  // Learning the length reports an overflow, which is the answer and no error.
  if (!dst && status == U_BUFFER_OVERFLOW_ERROR) return length;
  // A buffer too short for the result ends here too, because an overflow is excused only when dst
  // is null.
  if (U_FAILURE(status)) return Fail(err, ERR_BAD_ARGUMENT, 0);
  return length;
}

int _ArabicShaping::hasArabic(const uint16_t* chars, int n) {
  if (!chars || n <= 0) return 0;
  for (int i = n - 1; i >= 0; --i)
    if (HasForms(chars[i])) return 1;
  return 0;
}

int _ArabicShaping::hasArabic(const _TEXT_STR* s, int start, int end) {
  if (!s || s->Type() != _TEXT_STR::kUnicode) return 0;
  if (end == -1) end = s->Length();
  if (start < 0 || start > end || end > s->Length()) return 0;
  return hasArabic(s->Units() + start, end - start);
}

int _ArabicShaping::dight(uint16_t* chars, int n, int* err) {
  if (!chars || n <= 0) return Fail(err, ERR_BAD_ARGUMENT, 0);
  *err = ERR_OK;
  auto digit = [](uint16_t c) { return c >= '0' && c <= '9'; };
  for (int i = 0; i < n;) {
    if (digit(chars[i])) {
      int end = i;
      while (end < n && digit(chars[end])) ++end;
      // "a123b4" becomes "a321b4"; a lone digit has nothing to reverse.
      if (end - i >= 2) std::reverse(chars + i, chars + end);
      i = end;
      continue;
    }
    if (chars[i] == 0xFE72 || chars[i] == 0xFEFF) chars[i] = ' ';
    ++i;
  }
  return n;
}

}  // namespace zq
