// The built-in number formats 1-58 that workbooks refer to by id without defining them, and the
// host's locale and date-format replacements of some of them.
#pragma once

#include <cstdint>
#include <span>

#include "sheet/format/number_format.h"

namespace zq {

/// The host's locales: "ko" 1, "ja" 2, "zh" 3, "en" 4, anything else 255.
enum FormatLocale : int {
  kLocaleKorean = 1,
  kLocaleJapanese = 2,
  kLocaleChinese = 3,
  kLocaleEnglish = 4,
  kLocaleOther = 255
};

/// Adds formats 1-58; every id is attempted and the status is the OR of theirs.
void BuildDefaultNum(_X_NUM_FMT_LIST* list, int* err);
/// Replaces a format by id with `code`, used as given (a "/" in it is literal text).
void UpdateNumFormat(_X_NUM_FMT_LIST* list, int id, std::span<const uint16_t> code, int* err);
/// Replaces the date and time formats 31-33 for the host's locale.
void UpdateLocale(_X_NUM_FMT_LIST* list, int locale, int* err);

}  // namespace zq
