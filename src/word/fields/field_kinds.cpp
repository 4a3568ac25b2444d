/*
 * Turns instruction text into numbers that layout can act on: the field's kind, what happens to
 * its result, and the values of its switches. FieldKindOf matches the first word against one
 * constant table, and the kind it returns is the key with which the other lookups find the same
 * row again. The switch parsers work on text that starts after the keyword and share the word and
 * space helpers. Nothing here keeps state or reports an error; unknown input falls back to a
 * default.
 */
#include "word/fields/field_kinds.h"

#include <algorithm>
#include <string_view>

#include "base/numbers/std_lib.h"

namespace zq {
namespace {

struct KindEntry {
  int kind;
  // Must be in upper case: matching folds the instruction text but not the keyword, so a
  // lower-case letter here would never match.
  std::string_view keyword;
  WResultUse result;
  WEndObject end;
};

using R = WResultUse;
using E = WEndObject;

// In the order the keywords are tried: a keyword that is a prefix of another still matches only
// as a whole word, so the order matters only for equal words.
constexpr KindEntry kKinds[] = {
    {1, "PAGE", R::kValue, E::kNothing},         {2, "DATE", R::kValue, E::kNothing},
    {3, "HYPERLINK", R::kShow, E::kNothing},     {4, "AUTHOR", R::kShow, E::kNothing},
    {5, "AUTOTEXT", R::kShow, E::kNothing},      {6, "AUTONUM", R::kHide, E::kAutoNumber},
    {7, "AUTONUMLGL", R::kHide, E::kAutoNumber}, {8, "AUTONUMOUT", R::kHide, E::kAutoNumber},
    {9, "CREATEDATE", R::kShow, E::kNothing},    {10, "DOCPROPERTY", R::kShow, E::kNothing},
    {11, "EDITTIME", R::kShow, E::kNothing},     {12, "FILENAME", R::kShow, E::kNothing},
    {13, "FILESIZE", R::kShow, E::kNothing},     {14, "FILLIN", R::kShow, E::kNothing},
    {16, "GOTOBUTTON", R::kHide, E::kButton},    {17, "GREETINGLINE", R::kShow, E::kNothing},
    {18, "IF", R::kShow, E::kNothing},           {19, "INCLUDEPICTURE", R::kShow, E::kNothing},
    {20, "INCLUDETEXT", R::kShow, E::kNothing},  {21, "INFO", R::kShow, E::kNothing},
    {22, "KEYWORDS", R::kShow, E::kNothing},     {23, "LASTSAVEDBY", R::kShow, E::kNothing},
    {24, "LINK", R::kShow, E::kNothing},         {25, "MACROBUTTON", R::kHide, E::kButton},
    {26, "MERGEFIELD", R::kShow, E::kNothing},   {27, "MERGEREC", R::kShow, E::kNothing},
    {28, "MERGESEQ", R::kShow, E::kNothing},     {29, "NOTEREF", R::kShow, E::kNothing},
    {30, "NUMCHARS", R::kShow, E::kNothing},     {31, "NUMPAGES", R::kValue, E::kNothing},
    {32, "NUMWORDS", R::kShow, E::kNothing},     {33, "PAGEREF", R::kShow, E::kNothing},
    {34, "PRINTDATE", R::kShow, E::kNothing},    {35, "QUOTE", R::kShow, E::kNothing},
    {36, "REF", R::kShow, E::kNothing},          {37, "REVNUM", R::kShow, E::kNothing},
    {38, "SAVEDATE", R::kShow, E::kNothing},     {39, "SECTION", R::kShow, E::kNothing},
    {40, "SECTIONPAGES", R::kShow, E::kNothing}, {41, "SEQ", R::kShow, E::kNothing},
    {42, "STYLEREF", R::kShow, E::kNothing},     {43, "SUBJECT", R::kShow, E::kNothing},
    {44, "SYMBOL", R::kHide, E::kSymbol},        {45, "TEMPLATE", R::kShow, E::kNothing},
    {46, "TIME", R::kValue, E::kNothing},        {47, "TITLE", R::kShow, E::kNothing},
    {48, "TOA", R::kShow, E::kNothing},          {49, "TOC", R::kShow, E::kNothing},
    {50, "USERADDRESS", R::kShow, E::kNothing},  {51, "USERINITIALS", R::kShow, E::kNothing},
    {52, "USERNAME", R::kShow, E::kNothing},     {53, "SHAPE", R::kShow, E::kNothing},
    {54, "EMBED", R::kShow, E::kNothing},        {55, "EQ", R::kHide, E::kEquation},
    {56, "COMMENTS", R::kShow, E::kNothing},     {57, "AUTOTEXTLIST", R::kShow, E::kNothing},
    {58, "LISTNUM", R::kHide, E::kListNumber},   {59, "FORMTEXT", R::kShow, E::kNothing},
    {60, "CONTROL", R::kShow, E::kNothing},      {61, "FORMCHECKBOX", R::kHide, E::kCheckBox},
};

// Searches by value because a kind is not an index into the table: 15, the formula kind, has no
// row. Callers must handle null for it and for unknown kinds.
const KindEntry* EntryOf(int kind) {
  for (const KindEntry& e : kKinds)
    if (e.kind == kind) return &e;
  return nullptr;
}

// Only the plain space separates words; a tab counts as part of a word.
bool IsSpace(uint16_t ch) { return ch == ' '; }

// Returns the text's size when nothing but spaces is left, so callers compare the result with the
// size before they read there.
int SkipSpaces(std::span<const uint16_t> text, int at) {
  while (at < static_cast<int>(text.size()) && IsSpace(text[at])) ++at;
  return at;
}

// Whether `word` stands at `at` as a whole word (followed by a space, a 0 or the end), compared
// upper-cased when `fold` is set, exactly otherwise.
bool WordAt(std::span<const uint16_t> text, int at, std::string_view word, bool fold) {
  const int n = static_cast<int>(word.size());
  // Keeps the loop below inside the text, also when `at` already stands at its end.
  if (static_cast<int>(text.size()) - at < n) return false;
  for (int i = 0; i < n; ++i) {
    const int ch = fold ? _StdLib::upper(text[at + i]) : text[at + i];
    if (ch != static_cast<unsigned char>(word[i])) return false;
  }
  // The size is tested first so that the character after the word is read only if there is one. In
  // "PAGEREF x" the word "PAGE" is followed by "R" and fails, which lets the search go on to the
  // PAGEREF row.
  return at + n == static_cast<int>(text.size()) || IsSpace(text[at + n]) || text[at + n] == 0;
}

struct FormatName {
  std::string_view name;
  int code;
};
// "roman" and "ROMAN" differ in case alone and have different codes, so these names must be
// compared without folding.
constexpr FormatName kFormats[] = {
    {"Arabic", 0},     {"alphabetic", 4}, {"ALPHABETIC", 3}, {"roman", 2},        {"ROMAN", 1},
    {"DBCHAR", 14},    {"DBNUM1", 41},    {"DBNUM2", 42},    {"DBNUM3", 43},      {"DBNUM4", 44},
    {"CircleNum", 18}, {"Ganada", 24},    {"Chosung", 25},   {"ArabicDash", 512},
};

struct ListName {
  std::string_view name;
  int kind;
};
constexpr ListName kListNames[] = {{"LegalDefault", 1}, {"NumberDefault", 2}, {"OutlineDefault", 3}};

// Indexed directly by the symbol code; TranslateSymbol lets only 1-31 through, so entry 0 is never
// read.
constexpr uint16_t kSymbols[32] = {
    0,      0x250C, 0x2510, 0x2514, 0x2518, 0x2502, 0x2500, 0x25CF, 0x25D8, 0x0020, 0x0020,
    0x2642, 0x2640, 0x0020, 0x266C, 0x263C, 0x253C, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x253B,
    0x252C, 0x2524, 0x2191, 0x2523, 0x2192, 0x2190, 0x0020, 0x0020, 0x0020, 0x0020,
};

// A decimal number with an optional sign and fraction at `at`, cut to an integer and held
// within +-10^9 so that later arithmetic cannot overflow.
int NumberAt(std::span<const uint16_t> text, int at, int* end) {
  const double v = _StdLib::ParseDecimal(text.data(), at, static_cast<int>(text.size()) - at, end);
  // Clamping comes before the cast because converting a double outside the range of int is
  // undefined. The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
  return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

}  // namespace

int FieldKindOf(std::span<const uint16_t> text) {
  const int at = SkipSpaces(text, 0);
  if (at >= static_cast<int>(text.size())) return kFieldUnknown;
  // Tested apart from the table since no word boundary is needed after the sign: "=1+2" is a
  // formula too.
  if (text[at] == '=') return kFieldFormula;
  for (const KindEntry& e : kKinds)
    if (WordAt(text, at, e.keyword, true)) return e.kind;
  return kFieldUnknown;
}

// Counts the keyword alone, so a caller that cuts it off has to pass the instruction's leading
// spaces first.
int KeywordLength(int kind) {
  const KindEntry* e = EntryOf(kind);
  return e ? static_cast<int>(e->keyword.size()) : 0;
}

WResultUse ResultUseOf(int kind) {
  const KindEntry* e = EntryOf(kind);
  // Kinds without a row, formulas among them, keep their stored result.
  return e ? e->result : WResultUse::kShow;
}

// In the table a row names an end object exactly when its result use is kHide; a new row should
// keep the two in agreement.
WEndObject EndObjectOf(int kind) {
  const KindEntry* e = EntryOf(kind);
  return e ? e->end : WEndObject::kNothing;
}

int ParseNumberSwitch(std::span<const uint16_t> text, int fallback) {
  int at = SkipSpaces(text, 0);
  const int size = static_cast<int>(text.size());
  // Asks for at least one character after the two of the switch. The switch must come first in
  // `text`: "\* roman" gives 2, but with another switch before it the fallback is returned.
  if (size - at <= 2 || text[at] != '\\' || text[at + 1] != '*') return fallback;
  at = SkipSpaces(text, at + 2);
  for (const FormatName& f : kFormats)
    if (WordAt(text, at, f.name, false)) return f.code;
  return fallback;
}

// Scans token by token, in whatever order the switches and the list name come; when one is
// repeated, the last one counts.
WListSwitches ParseListSwitches(std::span<const uint16_t> text) {
  WListSwitches out;
  const int size = static_cast<int>(text.size());
  int level = 0;
  int start = 0;
  int at = SkipSpaces(text, 0);
  while (at < size) {
    if (text[at] == '\\' && at + 1 < size) {
      const int letter = text[at + 1];
      if (letter == 'l' || letter == 's') {
        // Preset to just past the switch letter, the least distance the scan has to move on.
        int end = at + 2;
        const int value = NumberAt(text, SkipSpaces(text, at + 2), &end);
        (letter == 'l' ? level : start) = value;
        // The maximum ensures that the scan passes the switch even if no number follows it.
        at = SkipSpaces(text, std::max(end, at + 2));
        // `at` already stands on the next token; running on into the skip below would lose that
        // token, such as a list name after "\l 2".
        continue;
      }
    } else {
      for (const ListName& n : kListNames)
        if (WordAt(text, at, n.name, false)) out.list_kind = n.kind;
    }
    // On to the next token; always at least one character, so the scan ends.
    ++at;
    while (at < size && !IsSpace(text[at])) ++at;
    at = SkipSpaces(text, at);
  }
  // The level is 1-based in the instruction; the counters hold 9 levels.
  out.level = std::clamp(level - 1, 0, 8);
  // Unlike the level, a start out of range is not moved to the nearest limit but treated as
  // absent: 40000 gives 0, whereas a level of 12 becomes 8.
  out.start = start >= 0 && start <= 32767 ? start : 0;
  return out;
}

int TranslateSymbol(int code) { return code >= 1 && code <= 31 ? kSymbols[code] : code; }

}  // namespace zq
