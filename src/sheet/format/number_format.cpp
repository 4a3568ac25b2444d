/*
 * Turns the code of a number format into sections made of items and templates, and picks the
 * section that serves a given number or text. A format cuts its code at semicolons. For each piece
 * a short-lived parser first settles the kind (number, date or text), then adds literals, fills,
 * spaces, fields and at most one number template. Literal text lies in the section's pool, and
 * items refer to it by offset. Default sign conditions come last, because they depend on how many
 * number sections the code turned out to have; lookups then test the conditions in code order. A
 * list keeps formats by id.
 */
#include "sheet/format/number_format.h"

#include "base/numbers/std_lib.h"

namespace zq {
namespace {

// One unit of a code: a character, or a construct that reads as one (a quoted run, an escaped
// character, "*x", "_x", a bracket). Every scan of a code walks these, so that nothing inside
// quotes, escapes or brackets is ever taken for a placeholder, a separator or a date letter.
struct Unit {
  enum Kind : uint8_t { kChar, kQuoted, kEscape, kFill, kSpace, kBracket };
  Kind kind = kChar;
  uint16_t ch = 0;  // the character (kChar, kEscape, kFill, kSpace)
  int begin = 0;    // content of kQuoted and kBracket
  int end = 0;
  int next = 0;  // where the next unit starts
};

// Needs `pos` < `end`. `next` lies beyond `pos` in every case, so a scan that follows it comes to
// an end. `begin` and `end` leave out the quotes or brackets themselves; a run that is not closed
// reaches to the end of the range.
Unit NextUnit(std::span<const uint16_t> code, int pos, int end) {
  Unit u;
  const uint16_t c = code[pos];
  u.ch = c;
  u.next = pos + 1;
  auto close = [&](uint16_t mark) {
    int k = pos + 1;
    while (k < end && code[k] != mark) ++k;
    u.begin = pos + 1;
    u.end = k;
    u.next = k < end ? k + 1 : end;
  };
  switch (c) {
    case '"':
      u.kind = Unit::kQuoted;
      close('"');
      break;
    case '[':
      u.kind = Unit::kBracket;
      close(']');
      break;
    case '\\':
    case '*':
    case '_':
      u.kind = c == '\\' ? Unit::kEscape : c == '*' ? Unit::kFill : Unit::kSpace;
      // A mark in the last place has no character to act on: a lone backslash gives 0, which
      // `Item` and `Entry` drop, while a lone "*" or "_" acts on a space.
      u.ch = pos + 1 < end ? code[pos + 1] : (c == '\\' ? 0 : ' ');
      u.next = pos + 1 < end ? pos + 2 : end;
      break;
    default:
      break;
  }
  return u;
}

int Lower(int c) { return _StdLib::lower(c); }
bool IsPlaceholder(int c) { return c == '0' || c == '#' || c == '?'; }
bool IsSlash(int c) { return c == kFormatSlash; }

// The locale number of "[$-412]" as the country code reads it (its hex digits as decimal).
constexpr int kKoreanCountry = 412;

// Whether `word` (lower case ASCII, slash as '/') stands at `pos`, letters in either case and the
// slash in reader or file form.
bool WordAt(std::span<const uint16_t> code, int pos, int end, const char* word) {
  for (int i = 0; word[i]; ++i) {
    if (pos + i >= end) return false;
    const int c = code[pos + i];
    // Reader form replaces a plain "/" by `kFormatSlash`, so "AM/PM" has to match with either one.
    if (word[i] == '/' ? !(c == '/' || IsSlash(c)) : Lower(c) != word[i]) return false;
  }
  return true;
}

// Red sits in the low byte and blue in the third: Red is 0x0000FF, Blue is 0xFF0000.
struct ColourName {
  const char* name;
  int colour;
};
constexpr ColourName kColours[] = {
    {"Black", 0x000000},   {"Green", 0x00FF00},  {"White", 0xFFFFFF}, {"Blue", 0xFF0000},
    {"Magenta", 0xFF00FF}, {"Yellow", 0x00FFFF}, {"Cyan", 0xFFFF00},  {"Red", 0x0000FF},
};

bool SpanIs(std::span<const uint16_t> s, const char* word) {
  size_t i = 0;
  for (; word[i]; ++i)
    if (i >= s.size() || s[i] != static_cast<uint8_t>(word[i])) return false;
  // Reaching the end of `word` is not enough: the span must end there too, or "Redder" would pass
  // for "Red".
  return i == s.size();
}

// [h], [hh], [mm], [ss]...: the letter of an elapsed-time bracket, or 0.
int ElapsedLetter(std::span<const uint16_t> inside) {
  if (inside.empty()) return 0;
  const int c = Lower(inside[0]);
  if (c != 'h' && c != 'm' && c != 's') return 0;
  // One differing letter rules the bracket out, so "[hm]" is no elapsed time, while "[HH]" is, as
  // case does not count.
  for (uint16_t u : inside)
    if (Lower(u) != c) return 0;
  return c;
}

// Beyond the usual letters, "e" and "g" stand for era fields and "b" for the Buddhist year;
// `LetterField` turns a run of each into its field.
bool IsDateLetter(int c) {
  switch (Lower(c)) {
    case 'y':
    case 'm':
    case 'd':
    case 'h':
    case 's':
    case 'e':
    case 'g':
    case 'b':
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- reader form

void MakeFormatString(std::span<const uint16_t> file_code, Array<uint16_t>* out, int* err) {
  const int n = static_cast<int>(file_code.size());
  // Text is appended to what `out` already holds. Each file unit gives exactly one output unit, so
  // this single reservation covers the whole loop.
  out->Reserve(out->Size() + n, err);
  bool quoted = false;
  for (int i = 0; i < n && !*err; ++i) {
    uint16_t c = file_code[i];
    if (c == '"') {
      // Inside quotes neither a backslash nor a slash is special. Outside, an escaped character is
      // copied along with its backslash, so an escaped quote does not toggle this flag and an
      // escaped slash stays "/".
      quoted = !quoted;
    } else if (!quoted && c == '\\' && i + 1 < n) {
      out->Add(c, err);  // the escape stays; the parser makes the next character literal
      c = file_code[++i];
    } else if (!quoted && c == '/') {
      c = kFormatSlash;
    }
    out->Add(c, err);
  }
}

// ---- conditions

bool FormatCondition::Holds(double x) const {
  switch (op) {
    case kEqual:
      return x == value;
    case kGreater:
      return x > value;
    case kLess:
      return x < value;
    case kGreaterEqual:
      return x >= value;
    case kLessEqual:
      return x <= value;
    case kNotEqual:
      return x != value;
    // An op that is none of the comparisons sets no limit, so the section takes whatever number
    // reaches it.
    default:
      return true;
  }
}

// True when no number from zero up can meet the condition. The bound differs by operator: "[<0]"
// qualifies, "[<=0]" does not because it admits zero, and "[=-5]" does.
bool FormatCondition::OnlyNegatives() const {
  switch (op) {
    case kLess:
      return value <= 0;
    case kLessEqual:
    case kEqual:
      return value < 0;
    default:
      return false;
  }
}

// ---- one section

class SectionParser {
 public:
  SectionParser(_NUM_FORMAT_ITEM* s, std::span<const uint16_t> code, int start, int end)
      : s_(s), code_(code), start_(start), end_(end) {}

  // The order matters. `Classify` comes first because the later steps branch on the kind, and it
  // runs even for an empty section, so an empty fourth section still serves text. The number
  // stretch must be known before `Item` meets its first position. The last literal run is still
  // open after the loop and needs the flush. Minutes are settled at the end, when the fields on
  // both sides exist.
  void Run(bool text_slot, int* err) {
    Classify(text_slot);
    if (start_ == end_) return;  // an empty section writes nothing
    if (s_->kind_ == _NUM_FORMAT_ITEM::kNumber) FindNumberStretch();
    for (int pos = start_; pos < end_ && !*err;) pos = Item(pos, err);
    FlushLiteral(err);
    if (s_->kind_ == _NUM_FORMAT_ITEM::kDateTime) ResolveMinutes();
  }

 private:
  std::span<const uint16_t> Inside(const Unit& u) const {
    return code_.subspan(static_cast<size_t>(u.begin), static_cast<size_t>(u.end - u.begin));
  }
  bool GeneralAt(int pos) const { return WordAt(code_, pos, end_, "general"); }
  bool AmPmAt(int pos, int* length) const {
    if (WordAt(code_, pos, end_, "am/pm")) return *length = 5, true;
    if (WordAt(code_, pos, end_, "a/p")) return *length = 3, true;
    return false;
  }
  // The sign is what tells an exponent from the era letter: "0.00E+00" is a number, while a bare
  // "e" makes the section a date.
  bool ExponentAt(int pos) const {
    return (code_[pos] == 'E' || code_[pos] == 'e') && pos + 1 < end_ &&
           (code_[pos + 1] == '+' || code_[pos + 1] == '-');
  }

  // The section's kind, and what its brackets say.
  void Classify(bool text_slot) {
    bool at = false, date = false;
    for (int pos = start_; pos < end_;) {
      const Unit u = NextUnit(code_, pos, end_);
      int skip = u.next;
      if (u.kind == Unit::kBracket) {
        Bracket(Inside(u));
        if (ElapsedLetter(Inside(u))) date = true;
      } else if (u.kind == Unit::kChar) {
        int n = 0;
        // Whole words are tested before single letters and skipped in one go. Otherwise the "G"
        // and "e" of "General", the "M" of "AM/PM" or the "E" of "E+" would each turn the section
        // into a date.
        if (u.ch == '@') {
          at = true;
        } else if ((u.ch == 'G' || u.ch == 'g') && GeneralAt(pos)) {
          skip = pos + 7;
        } else if (AmPmAt(pos, &n)) {
          date = true;
          skip = pos + n;
        } else if (ExponentAt(pos)) {
          skip = pos + 2;
        } else if (IsDateLetter(u.ch)) {
          date = true;
        } else if (u.ch == '%') {
          // Each bare "%" counts, so "0%%" scales by 10000. A quoted or escaped one is another
          // kind of unit and only shows as text. The sign itself is written later, as a literal.
          s_->scale_ *= 100;
        }
      }
      pos = skip;
    }
    // Text wins over date: an "@" or the fourth place decides the kind even when date letters are
    // present.
    s_->kind_ = at || text_slot ? _NUM_FORMAT_ITEM::kText
                : date          ? _NUM_FORMAT_ITEM::kDateTime
                                : _NUM_FORMAT_ITEM::kNumber;
    // The scale belongs to number sections; a "%" in a date or text section is just a character.
    if (s_->kind_ != _NUM_FORMAT_ITEM::kNumber) s_->scale_ = 1;
  }

  // The first character decides: a comparison sign opens a condition, "$" a currency and locale,
  // and anything else is tried as a colour name. Elapsed times such as "[h]" match no colour and
  // pass through unchanged.
  void Bracket(std::span<const uint16_t> in) {
    if (in.empty()) return;
    const int c = in[0];
    if (c == '<' || c == '>' || c == '=') {
      FormatCondition cond;
      const int second = in.size() > 1 ? in[1] : 0;
      // Length of the operator, so that parsing starts at the number: "[>=100]" gives
      // `kGreaterEqual`, skip 2 and the value 100.
      int skip = 1;
      if (c == '=')
        cond.op = FormatCondition::kEqual;
      else if (c == '>' && second == '=')
        cond.op = FormatCondition::kGreaterEqual, skip = 2;
      else if (c == '>')
        cond.op = FormatCondition::kGreater;
      else if (second == '=')
        cond.op = FormatCondition::kLessEqual, skip = 2;
      else if (second == '>')
        cond.op = FormatCondition::kNotEqual, skip = 2;
      else
        cond.op = FormatCondition::kLess;
      cond.value = _StdLib::ParseDecimal(in.data(), skip, static_cast<int>(in.size()) - skip, nullptr);
      s_->condition_ = cond;
      // One such section is enough to make the format leave out the default sign conditions for
      // all its sections.
      s_->own_condition_ = true;
      return;
    }
    if (c == '$') {
      size_t dash = 1;
      while (dash < in.size() && in[dash] != '-') ++dash;
      // Reads the decimal digits after the dash and stops at the first other character, so
      // "[$-412]" gives 412 and "[$-F800]" gives nothing. The bound is tested before each step,
      // which keeps the result at 9999999 or below and within an int.
      int64_t code = 0;
      bool digits = false;
      for (size_t k = dash + 1; k < in.size() && _StdLib::isdigit(in[k]) && code < 1000000;
           ++k, digits = true)
        code = code * 10 + (in[k] - '0');
      // The first locale with a nonzero number stays; later ones are ignored.
      if (digits && code != 0 && s_->country_ < 0) s_->country_ = static_cast<int>(code);
      return;
    }
    for (const auto& colour : kColours) {
      if (SpanIs(in, colour.name)) {
        // Unlike the locale, a later colour in the same section replaces an earlier one.
        s_->colour_ = colour.colour;
        return;
      }
    }
  }

  // The number part runs from the first digit placeholder (or a point before one) to the last
  // placeholder, a fixed denominator's digits included; trailing commas scale by 1000.
  void FindNumberStretch() {
    // For "#,##0.00,," the first placeholder is at 0 and the last at 7. The two commas after it
    // divide the scale by a million and move the end of the stretch to 10. Commas between
    // placeholders are left to `NumberTemplate`.
    int first = -1, last = -1;
    bool after_slash = false;
    for (int pos = start_; pos < end_;) {
      const Unit u = NextUnit(code_, pos, end_);
      if (u.kind == Unit::kChar) {
        // After a slash, plain digits count as places, so that in "# ?/16" the stretch takes in
        // the 16 instead of leaving it behind as literal text.
        const bool place = IsPlaceholder(u.ch) || (after_slash && _StdLib::isdigit(u.ch));
        if (IsSlash(u.ch) && first >= 0) after_slash = true;
        if (place || (u.ch == '.' && first < 0 && u.next < end_ && IsPlaceholder(code_[u.next]))) {
          if (first < 0) first = pos;
          last = pos;
        } else if ((u.ch == 'G' || u.ch == 'g') && GeneralAt(pos)) {
          pos += 7;
          continue;
        }
      }
      pos = u.next;
    }
    // Without a placeholder the stretch stays at -1, which no position equals, so `Item` never
    // builds a number template for this section.
    if (first < 0) return;
    int stop = last + 1;
    while (stop < end_ && code_[stop] == ',') {
      s_->scale_ /= 1000;
      ++stop;
    }
    stretch_begin_ = first;
    // Two ends are kept: the template stops after the last placeholder, while `Item` resumes after
    // the scaling commas, which would otherwise be written as text.
    stretch_last_ = last + 1;
    stretch_end_ = stop;
  }

  // Adds the item that starts at `pos`; answers where the next one starts.
  int Item(int pos, int* err) {
    // The whole stretch becomes one item, including quoted text and spaces between its
    // placeholders; those go into the template instead of the item list.
    if (pos == stretch_begin_) {
      FlushLiteral(err);
      NumberTemplate(err);
      AddItem({FormatItem::kNumber}, err);
      return stretch_end_;
    }
    const Unit u = NextUnit(code_, pos, end_);
    switch (u.kind) {
      case Unit::kQuoted:
        for (int k = u.begin; k < u.end; ++k) Literal(code_[k], err);
        return u.next;
      case Unit::kEscape:
        if (u.ch) Literal(u.ch, err);
        return u.next;
      case Unit::kFill:
      case Unit::kSpace: {
        FlushLiteral(err);
        FormatItem item{u.kind == Unit::kFill ? FormatItem::kFill : FormatItem::kSpace};
        item.ch = u.ch;
        AddItem(item, err);
        return u.next;
      }
      case Unit::kBracket:
        BracketItem(u, err);
        return u.next;
      case Unit::kChar:
        break;
    }
    const int c = u.ch;
    const int kind = s_->kind_;
    if ((c == 'G' || c == 'g') && GeneralAt(pos)) {
      FlushLiteral(err);
      // In a text section "General" stands for the cell's text, just as "@" does.
      AddItem({kind == _NUM_FORMAT_ITEM::kText ? FormatItem::kText : FormatItem::kGeneral}, err);
      return pos + 7;
    }
    if (c == '@' && kind == _NUM_FORMAT_ITEM::kText) {
      FlushLiteral(err);
      AddItem({FormatItem::kText}, err);
      return u.next;
    }
    // Only date sections read letters as fields. In number and text sections what is left, such as
    // "(", "-" or "%", is written as it stands.
    if (kind == _NUM_FORMAT_ITEM::kDateTime) return DateItem(pos, err);
    Literal(c, err);
    return u.next;
  }

  // Brackets are visited twice. `Classify` has already taken conditions, colours and locales from
  // them; this pass adds only what they write, so "[$US-409]" contributes "US" and "[Red]"
  // nothing.
  void BracketItem(const Unit& u, int* err) {
    const auto in = Inside(u);
    if (in.empty()) return;
    if (in[0] == '$') {  // the currency text before the locale's "-"
      for (size_t k = 1; k < in.size() && in[k] != '-'; ++k) Literal(in[k], err);
      return;
    }
    if (s_->kind_ != _NUM_FORMAT_ITEM::kDateTime) return;
    const int letter = ElapsedLetter(in);
    if (!letter) return;
    // [h] writes at least one digit, [hh], [mm] or [ss] at least two.
    Field(letter == 'h'   ? kElapsedHours
          : letter == 'm' ? kElapsedMinutes
                          : kElapsedSeconds,
          err, in.size() > 1 ? 2 : 1);
  }

  int DateItem(int pos, int* err) {
    const int c = code_[pos];
    int n = 0;
    if (AmPmAt(pos, &n)) {
      // The open literal run must be closed before the texts below enter the pool: its length is
      // measured up to the end of the pool, so it would swallow them.
      FlushLiteral(err);
      if (s_->am_at_ < 0) {  // the texts as the code writes them: "AM"/"PM" or "a"/"p"
        const int half = n == 5 ? 2 : 1;
        s_->am_at_ = s_->pool_.Size();
        s_->am_length_ = half;
        s_->pm_at_ = s_->am_at_ + half;
        s_->pm_length_ = half;
        // The two halves are stored back to back, which is what `pm_at_` relies on; the extra 1 in
        // the second loop steps over the slash. A second marker in the section reuses the texts of
        // the first.
        for (int k = 0; k < half; ++k) s_->pool_.Add(code_[pos + k], err);
        for (int k = 0; k < half; ++k) s_->pool_.Add(code_[pos + half + 1 + k], err);
      }
      s_->twelve_hour_ = true;
      Field(kAmPm, err);
      return pos + n;
    }
    // Zeros after a point are fractions of a second. "ss.00" gives the seconds, a literal point
    // and hundredths; three or more zeros are all consumed and give milliseconds.
    if (c == '.' && pos + 1 < end_ && code_[pos + 1] == '0') {
      int zeros = 0;
      while (pos + 1 + zeros < end_ && code_[pos + 1 + zeros] == '0') ++zeros;
      Literal('.', err);
      Field(zeros == 1 ? kTenths : zeros == 2 ? kHundredths : kMilliseconds, err);
      return pos + 1 + zeros;
    }
    // The remainder looks at the last three digits of the locale number only, so 412 and 1000412
    // both give a hyphen, and 409 gives a slash.
    if (IsSlash(c)) {
      // The date separator of the section's locale: a hyphen in Korean (and where the code
      // names none), a slash in the locales a code names otherwise.
      Literal(s_->country_ < 0 || s_->country_ % 1000 == kKoreanCountry ? '-' : '/', err);
      return pos + 1;
    }
    const int letter = Lower(c);
    if (!IsDateLetter(letter)) {
      Literal(c < 0x20 ? ' ' : c, err);
      return pos + 1;
    }
    // Letters of either case belong to one run, so "Mm" counts as two.
    int run = 1;
    while (pos + run < end_ && Lower(code_[pos + run]) == letter) ++run;
    Field(LetterField(letter, run), err);
    return pos + run;
  }

  // Lengths without a form of their own fall to a longer one: "yyy" is a four-digit year, and
  // "mmmm" or six and more "m" the full month name. One or two "m" start as months here, and
  // `ResolveMinutes` may change them.
  static DateField LetterField(int letter, int run) {
    switch (letter) {
      case 'y':
        return run <= 2 ? kYear2 : kYear4;
      case 'm':
        return run == 1   ? kMonth1
               : run == 2 ? kMonth2
               : run == 3 ? kMonthShort
               : run == 5 ? kMonthInitial
                          : kMonthFull;
      case 'd':
        return run == 1 ? kDay1 : run == 2 ? kDay2 : run == 3 ? kWeekShort : kWeekFull;
      case 'h':
        return run == 1 ? kHour1 : kHour2;
      case 's':
        return run == 1 ? kSecond1 : kSecond2;
      case 'e':
        return kEraYear;
      case 'g':
        return run == 1 ? kEraLetter : run == 2 ? kEraFirst : kEraName;
      default:
        return run <= 2 ? kBuddhist2 : kBuddhist4;  // 'b'
    }
  }

  // "m" and "mm" are minutes right after an hour or right before a second, else months.
  void ResolveMinutes() {
    // Neighbours are the nearest fields; literals and spaces between them are passed over. In
    // "h:mm" the hour before decides, in "mm:ss" the second after, and in "yyyy-mm-dd" neither
    // applies. Fields are changed in place without a chain: in "h:mm mm" the second "mm" follows a
    // minute, not an hour, and stays a month.
    auto items = s_->items_.Span();
    const int n = static_cast<int>(items.size());
    auto neighbour = [&](int i, int step) -> int {
      for (int k = i + step; k >= 0 && k < n; k += step)
        if (items[k].type == FormatItem::kField) return items[k].field;
      return -1;
    };
    for (int i = 0; i < n; ++i) {
      FormatItem& item = items[i];
      // Three or more "m" are month names wherever they stand, even right after an hour.
      if (item.type != FormatItem::kField || (item.field != kMonth1 && item.field != kMonth2)) continue;
      const int before = neighbour(i, -1), after = neighbour(i, 1);
      const bool hour = before == kHour1 || before == kHour2 || before == kElapsedHours;
      const bool second = after == kSecond1 || after == kSecond2 || after == kElapsedSeconds;
      if (hour || second) item.field = item.field == kMonth1 ? kMinute1 : kMinute2;
    }
  }

  // ---- the number template

  void NumberTemplate(int* err) {
    NumberPart& p = s_->number_;
    // A fraction when a slash stands between placeholders.
    int slash = -1;
    // Walking by units keeps a slash in quotes or after a backslash from turning the number into a
    // fraction.
    for (int pos = stretch_begin_; pos < stretch_last_;) {
      const Unit u = NextUnit(code_, pos, stretch_last_);
      if (u.kind == Unit::kChar && IsSlash(u.ch)) {
        slash = pos;
        break;
      }
      pos = u.next;
    }
    if (slash >= 0) return FractionTemplate(slash, err);
    // Entries go to the current target, which moves from integer to decimal at the point and to
    // the exponent at "E+" or "E-". "#,##0.00" gives four integer places with `thousands` set, and
    // a decimal template of the point and two zeros. Literals stay in the part where they stand.
    Array<int32_t>* target = &p.integer;
    for (int pos = stretch_begin_; pos < stretch_last_ && !*err;) {
      const Unit u = NextUnit(code_, pos, stretch_last_);
      pos = u.next;
      if (u.kind != Unit::kChar) {
        Entry(target, u, err);
        continue;
      }
      const int c = u.ch;
      if (IsPlaceholder(c)) {
        target->Add(c == '0' ? kDigitZero : c == '#' ? kDigitHash : kDigitSpace, err);
        // Exponent placeholders enter the template but are not counted in either total.
        if (target == &p.integer)
          ++p.integer_places;
        else if (target == &p.decimal)
          ++p.decimal_places;
      } else if (c == '.' && target == &p.integer) {
        target = &p.decimal;
        target->Add('.', err);
      } else if (c == ',' && target == &p.integer && !target->Empty() &&
                 (target->Last() == kDigitZero || target->Last() == kDigitHash ||
                  target->Last() == kDigitSpace)) {
        // A comma right after an integer placeholder only switches grouping on and leaves no
        // entry. Elsewhere it falls through to the last branch and is kept as a literal.
        p.thousands = true;
      } else if ((c == 'E' || c == 'e') && pos < stretch_last_ && (code_[pos] == '+' || code_[pos] == '-') &&
                 target != &p.exponent) {
        p.kind = NumberPart::kScientific;
        target = &p.exponent;
        // The first exponent entry records which sign the code asked for: positive for "E+",
        // negated for "E-". `pos` is already past the "E", so the step below consumes the sign.
        target->Add(code_[pos] == '+' ? kExponentSign : -kExponentSign, err);
        ++pos;
      } else {
        target->Add(c < 0x20 ? ' ' : c, err);
      }
    }
  }

  void FractionTemplate(int slash, int* err) {
    NumberPart& p = s_->number_;
    p.kind = NumberPart::kFraction;
    // The numerator is the run of placeholders just before the slash (with what lies between).
    int num_begin = slash;
    while (num_begin > stretch_begin_ && !IsPlaceholder(code_[num_begin - 1])) --num_begin;
    while (num_begin > stretch_begin_ && IsPlaceholder(code_[num_begin - 1])) --num_begin;
    // A whole-number part when placeholders stand before it; the gap goes to the numerator.
    int whole_end = num_begin;
    while (whole_end > stretch_begin_ && !IsPlaceholder(code_[whole_end - 1])) --whole_end;
    if (whole_end > stretch_begin_) {
      p.whole = true;
      Template(&p.integer, stretch_begin_, whole_end, &p.integer_places, err);
      Template(&p.decimal, whole_end, slash, &p.decimal_places, err);
    } else {
      Template(&p.decimal, stretch_begin_, slash, &p.decimal_places, err);
    }
    p.exponent.Add('/', err);
    int64_t fixed = 0;
    bool fixed_digits = false;
    for (int pos = slash + 1; pos < stretch_last_ && !*err;) {
      const Unit u = NextUnit(code_, pos, stretch_last_);
      pos = u.next;
      // A "0" is a placeholder until a nonzero digit has come: "/10" is the fixed denominator 10,
      // "/00" two places. Once a placeholder has been counted, later nonzero digits are plain
      // literals.
      if (u.kind == Unit::kChar && _StdLib::isdigit(u.ch) && (fixed_digits || u.ch != '0') &&
          p.denominator_places == 0) {
        fixed_digits = true;
        // Testing before the step keeps the value at 999999999 or below, so the cast to int
        // further down cannot overflow.
        if (fixed < 100000000) fixed = fixed * 10 + (u.ch - '0');
        p.exponent.Add(u.ch, err);
      } else if (u.kind == Unit::kChar && IsPlaceholder(u.ch)) {
        p.exponent.Add(u.ch == '0' ? kDigitZero : u.ch == '#' ? kDigitHash : kDigitSpace, err);
        ++p.denominator_places;
      } else {
        Entry(&p.exponent, u, err);
      }
    }
    // Zero means that the denominator is not fixed. Placeholders take precedence: "/1?" counts one
    // place, and the 1 remains as text only.
    p.fixed_denominator = p.denominator_places == 0 ? static_cast<int>(fixed) : 0;
  }

  // Placeholders and literals of [from, to) into `t`, counting the placeholders.
  void Template(Array<int32_t>* t, int from, int to, int* places, int* err) {
    for (int pos = from; pos < to && !*err;) {
      const Unit u = NextUnit(code_, pos, to);
      pos = u.next;
      if (u.kind == Unit::kChar && IsPlaceholder(u.ch)) {
        t->Add(u.ch == '0' ? kDigitZero : u.ch == '#' ? kDigitHash : kDigitSpace, err);
        ++*places;
      } else {
        Entry(t, u, err);
      }
    }
  }

  // A unit that is no placeholder, as a template entry.
  void Entry(Array<int32_t>* t, const Unit& u, int* err) {
    switch (u.kind) {
      case Unit::kQuoted:
        for (int k = u.begin; k < u.end; ++k) t->Add(code_[k] < 0x20 ? ' ' : code_[k], err);
        break;
      case Unit::kEscape:
        if (u.ch) t->Add(u.ch < 0x20 ? ' ' : u.ch, err);
        break;
      case Unit::kFill:
        // The number part has room for one fill character, so a later fill replaces an earlier
        // one; the mark entry only records the position.
        s_->number_.fill = u.ch;
        t->Add(kFillMark, err);
        break;
      case Unit::kSpace:
        // The flag and the character whose width is wanted share one entry.
        t->Add(kSpaceOf | u.ch, err);
        break;
      case Unit::kBracket:
        break;
      case Unit::kChar:
        t->Add(IsSlash(u.ch) ? '/' : u.ch < 0x20 ? ' ' : u.ch, err);
        break;
    }
  }

  // ---- items

  void Literal(int c, int* err) {
    // Consecutive literals share one run in the pool, and `literal_at_` remembers its start until
    // `FlushLiteral` makes the item. Nothing else may be added to the pool while a run is open.
    if (literal_at_ < 0) literal_at_ = s_->pool_.Size();
    s_->pool_.Add(static_cast<uint16_t>(IsSlash(c) ? '/' : c), err);
  }
  void FlushLiteral(int* err) {
    if (literal_at_ < 0) return;
    FormatItem item{FormatItem::kLiteral};
    item.at = literal_at_;
    item.length = s_->pool_.Size() - literal_at_;
    literal_at_ = -1;
    s_->items_.Add(item, err);
  }
  void AddItem(FormatItem item, int* err) {
    // Closing the run first keeps the items in the order of the code.
    FlushLiteral(err);
    s_->items_.Add(item, err);
  }
  // For fields, `length` carries the minimum number of digits instead of a text length; only the
  // elapsed times pass one.
  void Field(DateField f, int* err, int digits = 0) {
    FormatItem item{FormatItem::kField};
    item.field = f;
    item.length = digits;
    AddItem(item, err);
  }

  _NUM_FORMAT_ITEM* s_;
  std::span<const uint16_t> code_;
  int start_, end_;
  int stretch_begin_ = -1, stretch_last_ = -1, stretch_end_ = -1;
  int literal_at_ = -1;
};

void _NUM_FORMAT_ITEM::Construct(std::span<const uint16_t> code, int start, int length, bool text_slot,
                                 int* err) {
  items_.SetApp(app());
  pool_.SetApp(app());
  number_.integer.SetApp(app());
  number_.decimal.SetApp(app());
  number_.exponent.SetApp(app());
  const int size = static_cast<int>(code.size());
  // Subtracting instead of adding `start` and `length` avoids overflow, and the test before it
  // makes sure the difference is not negative. The parser copies what it needs, so the section
  // keeps no reference to `code`.
  if (start < 0 || length < 0 || start > size || length > size - start) return Fail(err, ERR_BAD_ARGUMENT);
  SectionParser(this, code, start, start + length).Run(text_slot, err);
}

// Empty when the section has no AM/PM marker. The span points into the pool and does not own its
// text.
std::span<const uint16_t> _NUM_FORMAT_ITEM::AmPm(bool pm) const {
  const int at = pm ? pm_at_ : am_at_, n = pm ? pm_length_ : am_length_;
  if (at < 0) return {};
  return pool_.Span().subspan(static_cast<size_t>(at), static_cast<size_t>(n));
}

// ---- the format

Ref<_XLS_NUM_FORMAT> _XLS_NUM_FORMAT::New(void* app, int id, const char16_t* code, int* err) {
  // `code` must end with a zero unit, which is not counted.
  int n = 0;
  while (code[n]) ++n;
  static_assert(sizeof(char16_t) == sizeof(uint16_t));
  return New(app, id,
             std::span<const uint16_t>(reinterpret_cast<const uint16_t*>(code), static_cast<size_t>(n)), err);
}

void _XLS_NUM_FORMAT::Construct(int id, std::span<const uint16_t> code, int* err) {
  id_ = id;
  code_.SetApp(app());
  sections_.SetApp(app());
  code_.Append(code, err);
  if (*err) return;
  const int n = code_.Size();
  int start = 0;
  // Sections end at ";" outside quotes, escapes and brackets; a final ";" leaves an empty last
  // section (so `;;;` hides text as well).
  while (start <= n && !*err) {
    // For ";;;" the pieces start at 0, 1, 2 and 3. The last start equals the length, which is why
    // the outer loop admits `start` == `n`, and it yields the empty fourth section that serves
    // text.
    int pos = start;
    while (pos < n) {
      const Unit u = NextUnit(code_.Span(), pos, n);
      if (u.kind == Unit::kChar && u.ch == ';') break;
      pos = u.next;
    }
    // No section is made at all here, so both lookups answer null.
    if (start == n && sections_.Empty() && n == 0) break;  // an empty code: General
    auto section = _NUM_FORMAT_ITEM::New(app(), code_.Span(), start, pos - start, sections_.Size() == 3, err);
    if (*err) return;
    sections_.Add(std::move(section), err);
    if (pos >= n) break;
    start = pos + 1;
  }
  if (*err) return;
  // Default conditions for the number sections, unless one carries its own.
  bool own = false;
  int numbers[3];
  int count = 0;
  for (auto& s : sections_) {
    own = own || s->HasOwnCondition();
    // Text sections are left out of the count: "0;@" has a single number section and gets no
    // default condition.
    if (s->Type() != _NUM_FORMAT_ITEM::kText && count < 3)
      numbers[count++] = static_cast<int>(&s - sections_.begin());
  }
  if (own || count < 2) return;
  using C = FormatCondition;
  if (count == 2) {
    // With two sections zero belongs to the first: "0;(0)" sends 5 and 0 there and -5 to the
    // second. With three, zero has the last one to itself.
    sections_[numbers[0]]->SetCondition({C::kGreaterEqual, 0});
    sections_[numbers[1]]->SetCondition({C::kLess, 0});
  } else {
    sections_[numbers[0]]->SetCondition({C::kGreater, 0});
    sections_[numbers[1]]->SetCondition({C::kLess, 0});
    sections_[numbers[2]]->SetCondition({C::kEqual, 0});
  }
}

// The first number section whose condition holds wins, and those after the third are not
// considered. A code made of text sections alone lends its first one to numbers. Null means that
// there are no sections or that no condition held, as for 50 with "[>100]0".
const _NUM_FORMAT_ITEM* _XLS_NUM_FORMAT::ForNumber(double value) const {
  int seen = 0;
  const _NUM_FORMAT_ITEM* text = nullptr;
  for (const auto& s : sections_) {
    if (s->Type() == _NUM_FORMAT_ITEM::kText) {
      if (!text) text = s.get();
      continue;
    }
    if (++seen > 3) break;
    if (s->Condition().Holds(value)) return s.get();
  }
  return seen == 0 ? text : nullptr;
}

// The text section stands last in a code, so a text cell takes the last one that serves text.
const _NUM_FORMAT_ITEM* _XLS_NUM_FORMAT::ForText() const {
  for (int i = sections_.Size() - 1; i >= 0; --i)
    if (sections_[i]->Type() == _NUM_FORMAT_ITEM::kText) return sections_[i].get();
  return nullptr;
}

// ---- the list

void _X_NUM_FMT_LIST::Construct(int*) { formats_.SetApp(app()); }

void _X_NUM_FMT_LIST::Add(Ref<_XLS_NUM_FORMAT> format, int* err) {
  if (!format) return Fail(err, ERR_BAD_ARGUMENT);
  // The id is read before the reference is moved away, since the order in which arguments are
  // evaluated is not fixed.
  const int id = format->Id();
  formats_.Put(id, std::move(format), err);
}

// Answers a borrowed pointer, or null for an unknown id; the reference stays with the list.
_XLS_NUM_FORMAT* _X_NUM_FMT_LIST::Find(int id) const {
  const auto* f = formats_.Find(id);
  return f ? f->get() : nullptr;
}

}  // namespace zq
