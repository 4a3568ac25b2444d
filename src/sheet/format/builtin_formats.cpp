/*
 * Builds the list of built-in number formats from a table of format codes, and swaps single
 * entries when the host supplies its own code or locale. A format is parsed from its code under an
 * id and only then moved into the list. The status of that work is gathered into the caller's err
 * with OR, so one bad code does not stop the ids after it.
 */
#include "sheet/format/builtin_formats.h"

namespace zq {
namespace {

// In reader form: the fraction and AM/PM slashes are U+0001; "\" inside quotes is a character of
// its own (the won sign in Korean fonts).
constexpr const char16_t* kBuiltin[58] = {
    u"0",
    u"0.00",
    u"#,##0",
    u"#,##0.00",
    u"\"\\\"#,##0;\"\\\"-#,##0",
    u"\"\\\"#,##0;[Red]-\"\\\"#,##0",
    u"\"\\\"#,##0.00;-\"\\\"#,##0.00",
    u"\"\\\"#,##0.00;[Red]-\"\\\"#,##0.00",
    u"0%",
    u"0.00%",
    u"0.00E+00",
    u"# ?\x01?",
    u"# ?\?\x01??",
    u"yyyy-mm-dd",
    u"dd-mmm-yy",
    u"dd-mmm",
    u"mmm-yy",
    u"h:mm AM\x01PM",
    u"h:mm:ss AM\x01PM",
    u"h:mm",
    u"h:mm:ss",
    u"yyyy-mm-dd h:mm",
    u"$#,##0_);($#,##0)",
    u"$#,##0_);($#,##0)",
    u"$#,##0.00_);($#,##0.00)",
    u"$#,##0.00_);[Red]($#,##0.00)",
    u"yyyy\"YEAR\" mm\"MONTH\" dd\"DAY\"",
    u"mm-dd",
    u"mm-dd",
    u"mm-dd-yy",
    u"yyyy\"\uB144\" mm\"\uC6D4\" dd\"\uC77C\"",
    u"h\"\uC2DC\" mm\"\uBD84\"",
    u"h\"\uC2DC\" mm\"\uBD84\" ss\"\uCD08\"",
    u"yy/mm/dd",
    u"yyyy-mm-dd",
    u"yyyy\"YEAR\" mm\"MONTH\" dd\"DAY\"",
    u"#,##0;-#,##0",
    u"#,##0;[Red]-#,##0",
    u"#,##0.00;-#,##0.00",
    u"#,##0.00;[Red]-#,##0.00",
    u"_-* #,##0_-;-* #,##0_-;_-* \"-\"_-;_-@_-",
    u"_-\"\\\"* #,##0_-;-\"\\\"* #,##0_-;_-\"\\\"* \"-\"_-;_-@_-",
    u"_-* #,##0.00_-;-* #,##0.00_-;_-* \"-\"_-;_-@_-",
    u"_-\"\\\"* #,##0.00_-;-\"\\\"* #,##0.00_-;_-\"\\\"* \"-\"_-;_-@_-",
    u"mm:ss",
    u"[h]:mm:ss",
    u"mm:ss\".0\"",
    u"##0.0E+0",
    u"@",
    u"@",
    u"@",
    u"@",
    u"@",
    u"@",
    u"yyyy/mm/dd",
    u"yyyy-mm-dd",
    u"yyyy\"\u5E74\" mm\"\u6708\" dd\"\u65E5\"",
    u"mm-dd",
};

// The codes of the three formats that follow the locale. Korean needs no entry of this type, as
// its codes stand in kBuiltin.
struct LocaleCodes {
  const char16_t* date;  // id 31
  const char16_t* hm;    // id 32
  const char16_t* hms;   // id 33
};
constexpr LocaleCodes kChineseJapanese = {u"yyyy\"\u5E74\" mm\"\u6708\" dd\"\u65E5\"",
                                          u"h\"\u65F6\" mm\"\u5206\"",
                                          u"h\"\u65F6\" mm\"\u5206\" ss\"\u79D2\""};
constexpr LocaleCodes kWestern = {u"mm-dd-yyyy", u"h:mm", u"h:mm:ss"};

// Works on a status of its own, so an error already in err does not keep this id from being tried.
void Replace(_X_NUM_FMT_LIST* list, int id, const char16_t* code, int* err) {
  int status = 0;
  auto format = _XLS_NUM_FORMAT::New(list->app(), id, code, &status);
  if (!status) list->Add(std::move(format), &status);
  *err |= status;  // a format that cannot be made leaves the old one of its id
}

}  // namespace

// Ids start at 1 and the table at 0: id 14 takes kBuiltin[13], yyyy-mm-dd.
void BuildDefaultNum(_X_NUM_FMT_LIST* list, int* err) {
  for (int id = 1; id <= 58; ++id) Replace(list, id, kBuiltin[id - 1], err);
}

// Takes units with a length, so the code needs no terminator; err is only added to, never cleared.
void UpdateNumFormat(_X_NUM_FMT_LIST* list, int id, std::span<const uint16_t> code, int* err) {
  int status = 0;
  auto format = _XLS_NUM_FORMAT::New(list->app(), id, code, &status);
  if (!status) list->Add(std::move(format), &status);
  *err |= status;
}

// Korean goes back to the table's own codes, which also undoes an earlier change to another
// locale.
void UpdateLocale(_X_NUM_FMT_LIST* list, int locale, int* err) {
  if (locale == kLocaleKorean) {
    for (int id = 31; id <= 33; ++id) Replace(list, id, kBuiltin[id - 1], err);
    return;
  }
  const LocaleCodes& codes =
      locale == kLocaleJapanese || locale == kLocaleChinese ? kChineseJapanese : kWestern;
  Replace(list, 31, codes.date, err);
  Replace(list, 32, codes.hm, err);
  Replace(list, 33, codes.hms, err);
}

}  // namespace zq
