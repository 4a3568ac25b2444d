/*
 * Builds the objects laid out in place of a field's stored result. MakeSeparatorValue and
 * MakeEndValue pick a maker by the field's kind; the maker checks what it needs, creates the value
 * through NewValue and fills in finished text, a character range inside a run, an equation, or a
 * box's size and state. Automatic and list numbers also use the WFieldCounters passed in, so
 * MakeEndValue has to be called once for each such field, in reading order.
 */
#include "word/fields/field_values.h"

#include <algorithm>

#include "base/numbers/std_lib.h"
#include "word/fields/date_time_picture.h"
#include "word/fields/equation.h"

namespace zq {
namespace {

// Number formats, prefixes and suffixes of the nine levels of the two list-number schemes.
struct ListScheme {
  // Indexed by the zero-based level; a prefix or suffix of 0 means no character.
  int format[9];
  char prefix[9];
  char suffix[9];
};
// At level 3 the format is Arabic between brackets, so a counter of 4 reads "(4)"; at level 6 it
// reads "4.".
constexpr ListScheme kDefaultScheme = {{0, 4, 2, 0, 4, 2, 0, 4, 2},
                                       {0, 0, 0, '(', '(', '(', 0, 0, 0},
                                       {')', ')', ')', ')', ')', ')', '.', '.', '.'}};
constexpr ListScheme kOutlineScheme = {{1, 3, 0, 4, 0, 4, 2, 4, 2},
                                       {0, 0, 0, 0, '(', '(', '(', '(', '('},
                                       {'.', '.', '.', ')', ')', ')', ')', ')', ')'}};
constexpr int kLegalList = 1;
constexpr int kOutlineList = 3;
constexpr int kFormatArabic = 0;

void AddNumber(int format, int number, _TEXT_STR* out, int* err) {
  // The first call, without a buffer, only measures; the second writes into a buffer of that
  // length. A number that gives no characters adds nothing and is not an error.
  const int n = _StdLib::number_format(format, number, nullptr, 0);
  if (n <= 0) return;
  Array<uint16_t> units(out->app());
  units.Resize(n, err);
  if (*err) return;
  _StdLib::number_format(format, number, units.Data(), 0);
  out->AddUniStr(units.Data(), err, n);
}

Owned<_TEXT_STR> NumberText(void* app, int format, int number, int suffix, int* err) {
  Owned<_TEXT_STR> text = _TEXT_STR::New(app, _TEXT_STR::kUnicode, err);
  if (*err) return nullptr;
  AddNumber(format, number, text.get(), err);
  if (!*err && suffix) text->Add(suffix, err);
  if (*err) return nullptr;
  return text;
}

// The instruction after the keyword of the field's kind.
std::span<const uint16_t> Arguments(const _W_FIELD* field) {
  // The span returned is a tail of the instruction, so callers find its index by subtracting
  // sizes: 20 characters with 8 left means that the arguments start at 12.
  std::span<const uint16_t> s = field->Instruction();
  size_t at = 0;
  while (at < s.size() && s[at] == ' ') ++at;
  // The cap gives an empty span, not an out-of-range start, when the instruction is shorter than
  // the keyword.
  at = std::min(s.size(), at + KeywordLength(field->Kind()));
  return s.subspan(at);
}

int SkipSpaces(std::span<const uint16_t> s, int at) {
  while (at < static_cast<int>(s.size()) && s[at] == ' ') ++at;
  return at;
}

int SkipWord(std::span<const uint16_t> s, int at) {
  while (at < static_cast<int>(s.size()) && s[at] != ' ') ++at;
  return at;
}

Owned<_W_FIELD_VALUE> NewValue(void* app, _W_FIELD* field, WValueKind kind, _W_CHAR_STYLE* props, int* err) {
  Owned<_W_FIELD_VALUE> value = _W_FIELD_VALUE::New(app, kind, err);
  if (*err) return nullptr;
  // The counted reference keeps the field alive after the stack has popped it and moved on.
  value->field = Ref<_W_FIELD>(field);
  value->props = props;
  return value;
}

Owned<_W_FIELD_VALUE> PageValue(void* app, _W_FIELD* field, WValueKind kind, int number, int format,
                                int* err) {
  // The stack stores the separator's run before it asks for a value, and the number takes that
  // run's formatting.
  _W_CHAR_STYLE* props = field->SeparatorRun()->CharStyle();
  if (!props || number < 1) return nullptr;
  Owned<_W_FIELD_VALUE> value = NewValue(app, field, kind, props, err);
  if (*err) return nullptr;
  value->number_format = format;
  value->text = NumberText(app, format, number, 0, err);
  if (*err) return nullptr;
  return value;
}

Owned<_W_FIELD_VALUE> DateTimeValue(void* app, _W_FIELD* field, const WFieldContext& context, int* err) {
  const std::span<const uint16_t> picture = field->DateTimePicture();
  CalendarTime now;
  // A missing picture or time is not an error: null lets the stored result show.
  if (picture.empty() || !context.Now(&now)) return nullptr;
  _W_CHAR_STYLE* props = field->SeparatorRun()->CharStyle();
  if (!props) props = field->CharStyle();
  Owned<_TEXT_STR> text = MakeDateTimeString(app, picture, now, err);
  if (*err || text->Length() == 0) return nullptr;
  Owned<_W_FIELD_VALUE> value = NewValue(app, field, WValueKind::kText, props, err);
  if (*err) return nullptr;
  value->text = std::move(text);
  return value;
}

Owned<_W_FIELD_VALUE> AutoNumberValue(void* app, _W_FIELD* field, WFieldCounters* counters, int* err) {
  _W_CHAR_STYLE* props = field->CharStyle();
  // Checked before TakeAutoNumber, so that a field that shows nothing does not make the next
  // paragraph's number move on.
  if (!props || counters->auto_number < 1) return nullptr;
  const bool outline = field->Kind() == kFieldAutoNumOut;
  // The outline kind ignores number switches and adds a full stop, so 3 reads "3."; otherwise it
  // reads "3" unless a switch picks another format.
  const int format = outline ? kFormatArabic : ParseNumberSwitch(Arguments(field), kFormatArabic);
  Owned<_W_FIELD_VALUE> value = NewValue(app, field, WValueKind::kText, props, err);
  if (*err) return nullptr;
  value->text = NumberText(app, format, counters->TakeAutoNumber(), outline ? '.' : 0, err);
  if (*err) return nullptr;
  return value;
}

Owned<_W_FIELD_VALUE> ListNumberValue(void* app, _W_FIELD* field, WFieldCounters* counters, int* err) {
  _W_CHAR_STYLE* props = field->CharStyle();
  if (!props) return nullptr;
  const WListSwitches switches = ParseListSwitches(Arguments(field));
  // The counters have to move first, because WriteListNumber prints them as they stand. A field
  // without properties has returned by now and is not counted.
  counters->AdvanceList(switches.level, switches.start);
  Owned<_W_FIELD_VALUE> value = NewValue(app, field, WValueKind::kText, props, err);
  if (*err) return nullptr;
  value->text = _TEXT_STR::New(app, _TEXT_STR::kUnicode, err);
  if (!*err) WriteListNumber(*counters, switches, value->text.get(), err);
  if (*err) return nullptr;
  return value;
}

// The instruction characters [from, to) as one run's characters; false when they lie in more
// than one run.
bool LocateRange(const _W_FIELD* field, int from, int to, _W_BASE_CHAR** run, int* run_from) {
  _W_BASE_CHAR* last_run = nullptr;
  int last = 0;
  // Only the two ends are compared: for [5, 9), indices 5 and 8 have to be in one run and 3 apart
  // there too, which fails when other characters of the run lie between them.
  if (!field->Locate(from, run, run_from) || !field->Locate(to - 1, &last_run, &last)) return false;
  return last_run == *run && last - *run_from == to - 1 - from;
}

Owned<_W_FIELD_VALUE> SymbolValue(void* app, _W_FIELD* field, int* err) {
  _W_CHAR_STYLE* props = field->CharStyle();
  const std::span<const uint16_t> s = field->Instruction();
  const int args = static_cast<int>(s.size() - Arguments(field).size());
  const int at = SkipSpaces(s, args);
  if (!props || static_cast<int>(s.size()) - at < 1) return nullptr;
  int end = at;
  const double number = _StdLib::ParseDecimal(s.data(), at, static_cast<int>(s.size()) - at, &end);
  // Fractions are cut, so 65.9 becomes 65. The range test comes before the cast because converting
  // a double that int cannot hold is undefined.
  const int code = number >= 1 && number <= 0xFFFF ? static_cast<int>(number) : 0;
  if (code == 0) return nullptr;
  Owned<_W_FIELD_VALUE> value = NewValue(app, field, WValueKind::kSymbol, props, err);
  if (*err) return nullptr;
  // The range marks just the first character of the number; the symbol itself is in the text.
  field->Locate(at, &value->run, &value->from);
  value->to = value->from + 1;
  value->text = _TEXT_STR::New(app, _TEXT_STR::kUnicode, err);
  if (!*err) value->text->Add(TranslateSymbol(code), err);
  if (*err) return nullptr;
  return value;
}

// A button shows its display text: what follows the macro or bookmark name. A quoted text keeps
// its quotation marks.
Owned<_W_FIELD_VALUE> ButtonValue(void* app, _W_FIELD* field, int* err) {
  const std::span<const uint16_t> s = field->Instruction();
  const int size = static_cast<int>(s.size());
  // With " Run Click me  " after the keyword, `name` lands on the R and `from` on the C, and the
  // trailing spaces are dropped, which leaves "Click me".
  const int name = SkipSpaces(s, size - static_cast<int>(Arguments(field).size()));
  const int from = SkipSpaces(s, SkipWord(s, name));
  if (from >= size) return nullptr;
  int to = size;
  if (field->Kind() == kFieldMacroButton && (s[from] == '"' || s[from] == '\'')) {
    // The range includes the closing quotation mark; without one it runs to the end of the
    // instruction, trailing spaces included.
    const auto close = std::find(s.begin() + from + 1, s.end(), s[from]);
    to = close == s.end() ? size : static_cast<int>(close - s.begin()) + 1;
  } else {
    while (to > from && s[to - 1] == ' ') --to;
  }
  // The text is laid out as characters of its run: keep the part in the run where it starts.
  _W_BASE_CHAR* run = nullptr;
  int run_from = 0;
  if (!field->Locate(from, &run, &run_from)) return nullptr;
  while (to > from + 1 && !LocateRange(field, from, to, &run, &run_from)) --to;
  Owned<_W_FIELD_VALUE> value = NewValue(app, field, WValueKind::kButton, run->CharStyle(), err);
  if (*err) return nullptr;
  value->run = run;
  value->from = run_from;
  value->to = run_from + (to - from);
  return value;
}

Owned<_W_FIELD_VALUE> CheckBoxValue(void* app, _W_FIELD* field, int* err) {
  _W_CHAR_STYLE* props = field->CharStyle();
  if (!props) return nullptr;
  Owned<_W_FIELD_VALUE> value = NewValue(app, field, WValueKind::kCheckBox, props, err);
  if (*err) return nullptr;
  // Multiplying first keeps the integer division from losing the value: 24 gives 100, while 24 /
  // 144 alone would be 0.
  value->box_side = props->hps * 600 / 144;
  value->checked = field->Checked();
  return value;
}

Owned<_W_FIELD_VALUE> EquationValue(void* app, _W_FIELD* field, const WFieldContext& context, int* err) {
  Owned<_W_EQ_FORMULA> formula = _W_EQ_FORMULA::Make(app, *field, context, err);
  if (!formula) return nullptr;
  Owned<_W_FIELD_VALUE> value = NewValue(app, field, WValueKind::kEquation, field->CharStyle(), err);
  if (*err) return nullptr;
  // Run and offset are read before the move below, which leaves `formula` null.
  value->run = formula->run;
  value->from = formula->offset;
  value->equation = std::move(formula);
  return value;
}

}  // namespace

void WriteListNumber(const WFieldCounters& counters, const WListSwitches& switches, _TEXT_STR* out,
                     int* err) {
  // The same clamp as in AdvanceList, so the counter read is the one just advanced.
  const int level = std::clamp(switches.level, 0, WFieldCounters::kLevels - 1);
  if (switches.list_kind == kLegalList) {
    // Each level down to this one is printed with a dot after it: counters 2, 1, 3 at level 2 read
    // "2.1.3.".
    for (int l = 0; l <= level && !*err; ++l) {
      AddNumber(kFormatArabic, counters.list[l], out, err);
      if (!*err) out->Add('.', err);
    }
    return;
  }
  const ListScheme& scheme = switches.list_kind == kOutlineList ? kOutlineScheme : kDefaultScheme;
  if (scheme.prefix[level]) out->Add(scheme.prefix[level], err);
  if (!*err) AddNumber(scheme.format[level], counters.list[level], out, err);
  if (!*err && scheme.suffix[level]) out->Add(scheme.suffix[level], err);
}

Owned<_W_FIELD_VALUE> MakeSeparatorValue(void* app, _W_FIELD* field, const WFieldContext& context, int* err) {
  switch (field->Kind()) {
    case kFieldPage:
      return PageValue(app, field, WValueKind::kPageNumber, context.PageNumber(), context.PageNumberFormat(),
                       err);
    case kFieldNumPages:
      return PageValue(app, field, WValueKind::kPageCount, context.PageCount(), context.PageNumberFormat(),
                       err);
    case kFieldDate:
    case kFieldTime:
      return DateTimeValue(app, field, context, err);
  }
  return nullptr;
}

// The stack calls this after popping the field and only when its surroundings are visible, so
// number fields in hidden text do not advance the counters.
Owned<_W_FIELD_VALUE> MakeEndValue(void* app, _W_FIELD* field, WFieldCounters* counters,
                                   const WFieldContext& context, int* err) {
  switch (EndObjectOf(field->Kind())) {
    case WEndObject::kNothing:
      return nullptr;
    case WEndObject::kAutoNumber:
      return AutoNumberValue(app, field, counters, err);
    case WEndObject::kListNumber:
      return ListNumberValue(app, field, counters, err);
    case WEndObject::kSymbol:
      return SymbolValue(app, field, err);
    case WEndObject::kButton:
      return ButtonValue(app, field, err);
    case WEndObject::kEquation:
      return EquationValue(app, field, context, err);
    case WEndObject::kCheckBox:
      return CheckBoxValue(app, field, err);
  }
  return nullptr;
}

}  // namespace zq
