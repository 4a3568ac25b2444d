// Number formats of lists, pages and notes, and the numbering vocabularies.
#include "ooxml/values/name_table.h"
#include "ooxml/values/word_value.h"

namespace zq {
namespace {

// Codes below 2000 are the number formats of the Word model shared with binary documents; the
// formats it lacks take 2001-2016 in alphabetical order.
ZQ_NAMES(kNumberFormats, {"aiueo", 12}, {"aiueoFullWidth", 20}, {"arabicAbjad", 48}, {"arabicAlpha", 46},
         {"bullet", 23}, {"cardinalText", 6}, {"chicago", 2001}, {"chineseCounting", 2002},
         {"chineseCountingThousand", 2003}, {"chineseLegalSimplified", 2004}, {"chosung", 25}, {"decimal", 0},
         {"decimalEnclosedCircle", 18}, {"decimalEnclosedCircleChinese", 18},
         {"decimalEnclosedFullstop", 2005}, {"decimalEnclosedParen", 2006}, {"decimalFullWidth", 14},
         {"decimalFullWidth2", 14}, {"decimalHalfWidth", 0}, {"decimalZero", 22}, {"ganada", 24},
         {"hebrew1", 45}, {"hebrew2", 47}, {"hex", 2007}, {"hindiConsonants", 50}, {"hindiCounting", 52},
         {"hindiNumbers", 51}, {"hindiVowels", 49}, {"ideographDigital", 11},
         {"ideographEnclosedCircle", 2008}, {"ideographLegalTraditional", 2009},
         {"ideographTraditional", 2010}, {"ideographZodiac", 2011}, {"ideographZodiacTraditional", 2012},
         {"iroha", 13}, {"irohaFullWidth", 21}, {"japaneseCounting", 10}, {"japaneseDigitalTenThousand", 11},
         {"japaneseLegal", 2013}, {"koreanCounting", 42}, {"koreanDigital", 42}, {"koreanDigital2", 42},
         {"koreanLegal", 43}, {"lowerLetter", 4}, {"lowerRoman", 2}, {"none", -1}, {"numberInDash", 512},
         {"ordinal", 5}, {"ordinalText", 7}, {"russianLower", 58}, {"russianUpper", 59},
         {"taiwaneseCounting", 2014}, {"taiwaneseCountingThousand", 2015}, {"taiwaneseDigital", 2016},
         {"thaiCounting", 55}, {"thaiLetters", 53}, {"thaiNumbers", 54}, {"upperLetter", 3},
         {"upperRoman", 1}, {"vietnameseCounting", 56});

ZQ_NAMES(kNumberRestarts, {"eachPage", 2}, {"eachSect", 1}, {"continuous", 0});
ZQ_NAMES(kNotePositions, {"docEnd", 3}, {"sectEnd", 0}, {"beneathText", 2}, {"pageBottom", 1});
ZQ_NAMES(kChapterSeparators, {"colon", 1}, {"emDash", 2}, {"enDash", 3}, {"hyphen", 4}, {"period", 5});
ZQ_NAMES(kLevelTypes, {"hybridMultilevel", 2}, {"multilevel", 0}, {"singleLevel", 1});
ZQ_NAMES(kLevelSuffixes, {"nothing", 2}, {"space", 1}, {"tab", 0});

}  // namespace

int _XML_W_Value::ToNumberFormat(AttrText text, int dflt) { return kNumberFormats.Lookup(text, dflt, 0); }
int _XML_W_Value::ToNumberRestart(AttrText text, int dflt) { return kNumberRestarts.Lookup(text, dflt, 0); }
int _XML_W_Value::ToNumberPosition(AttrText text, int dflt) { return kNotePositions.Lookup(text, dflt, -1); }
int _XML_W_Value::ToChapterSeparator(AttrText text, int dflt) {
  return kChapterSeparators.Lookup(text, dflt, 0);
}
int _XML_W_Value::ToLevelType(AttrText text, int dflt) { return kLevelTypes.Lookup(text, dflt, 0); }
int _XML_W_Value::ToLevelSuffix(AttrText text, int dflt) { return kLevelSuffixes.Lookup(text, dflt, 0); }

std::string_view _XML_W_Value::ToNumberFormatStr(int code) { return kNumberFormats.NameOf(code, "decimal"); }
std::string_view _XML_W_Value::ToNumberRestartStr(int code) {
  return kNumberRestarts.NameOf(code, "continuous");
}
std::string_view _XML_W_Value::ToNumberPositionStr(int code) { return kNotePositions.NameOf(code, "none"); }
std::string_view _XML_W_Value::ToChapterSeparatorStr(int code) {
  return kChapterSeparators.NameOf(code, "none");
}
std::string_view _XML_W_Value::ToLevelTypeStr(int code) { return kLevelTypes.NameOf(code, "multilevel"); }
std::string_view _XML_W_Value::ToLevelSuffixStr(int code) { return kLevelSuffixes.NameOf(code, "tab"); }

}  // namespace zq
