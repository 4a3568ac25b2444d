// Arabic shaping: replaces the nominal Arabic letters of a run, stored in logical order, by their
// contextual presentation forms before the run is drawn. The shaping itself is ICU's; this object
// carries the options, tells whether a run needs shaping, and tidies the shaped text.
#pragma once

#include <cstdint>

#include "base/objects/object.h"

namespace zq {

class _TEXT_STR;

class _ArabicShaping final : public _BASE_CLASS {
 public:
  /// Shape letters, keep the length with the freed spaces near the ligatures, logical order.
  static constexpr int kDefaultOptions = 9;

  /// `options` -1 stands for the default; a digit field of 0xA0 or more gives status 16.
  static Owned<_ArabicShaping> New(void* app, int* err, int options = -1) {
    return Make<_ArabicShaping>(app, err, options);
  }
  void Construct(int options, int* err);

  int Options() const { return options_; }
  bool LogicalOrder() const { return logical_; }
  uint16_t TailCharacter() const { return tail_; }

  /// Shapes `srcLen` units into `dst`; answers the result's length. With no output (null, 0) it
  /// answers the length needed and reports no error.
  int shape(const uint16_t* src, int srcLen, uint16_t* dst, int dstSize, int* err) const;
  /// 1 when the units hold a character that shaping changes.
  static int hasArabic(const uint16_t* chars, int n);
  /// The same over characters [start, end) of a UTF-16 string (end -1: its length); 0 for a
  /// byte string or a range outside the text.
  static int hasArabic(const _TEXT_STR* s, int start, int end);
  /// Reverses runs of two or more ASCII digits and turns U+FE72 and U+FEFF into spaces; answers n.
  static int dight(uint16_t* chars, int n, int* err);

 private:
  int options_ = kDefaultOptions;
  bool logical_ = true;
  bool spacesRelative_ = false;
  uint16_t tail_ = 0x200B;
};

}  // namespace zq
