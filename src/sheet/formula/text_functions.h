// The text results of the formula evaluator's text functions and the few numeric helpers they
// share. Every builder reads its sources, never changes them, and answers a new UTF-16 string
// (null with ERR_NO_MEMORY when it cannot be made).
//
// The byte functions count characters up to U+00FF as one byte and all others as two, as the
// double-byte code pages of East Asian spreadsheets do.
#pragma once

#include "base/objects/object.h"
#include "base/strings/string.h"

namespace zq {

class _Calc_Func final {
 public:
  _Calc_Func() = delete;

  static Ref<_STRING> LeftString(void* app, const _STRING* text, int k, int* err);
  static Ref<_STRING> LeftbString(void* app, const _STRING* text, int k, int* err);
  static Ref<_STRING> RightString(void* app, const _STRING* text, int k, int* err);
  static Ref<_STRING> RightbString(void* app, const _STRING* text, int k, int* err);
  static Ref<_STRING> MidString(void* app, const _STRING* text, int start, int k, int* err);
  static Ref<_STRING> MidbString(void* app, const _STRING* text, int start, int k, int* err);
  static Ref<_STRING> LowerString(void* app, const _STRING* text, int* err);
  static Ref<_STRING> UpperString(void* app, const _STRING* text, int* err);
  static Ref<_STRING> ProperString(void* app, const _STRING* text, int* err);
  static Ref<_STRING> TrimString(void* app, const _STRING* text, int* err);
  static Ref<_STRING> CleanString(void* app, const _STRING* text, int* err);
  static Ref<_STRING> AscString(void* app, const _STRING* text, int* err);
  static Ref<_STRING> DbcsString(void* app, const _STRING* text, int* err);
  static Ref<_STRING> ReplaceString(void* app, const _STRING* old_text, int start, int k,
                                    const _STRING* new_text, int* err);
  static Ref<_STRING> ReplacebString(void* app, const _STRING* old_text, int start, int k,
                                     const _STRING* new_text, int* err);
  static Ref<_STRING> ReptString(void* app, const _STRING* text, int k, int* err);
  /// `instance` -1 replaces every occurrence.
  static Ref<_STRING> SubstituteString(void* app, const _STRING* text, const _STRING* old_part,
                                       const _STRING* new_part, int instance, int* err);
  static Ref<_STRING> CharString(void* app, int code, int* err);
  /// Roman numeral of 0-3999 in forms 0 (classic) to 4 (simplest); other values or forms count as 0.
  static Ref<_STRING> RomanString(void* app, int value, int form, int* err);

  /// The local code of the first character; 0 without a text.
  static int Code(const _STRING* text);
  static bool CharString_Valid(int code);
  /// The factorial of the integer part of x; 1 below 1, infinite from 171 on.
  static double FactValue(double x);
};

}  // namespace zq
