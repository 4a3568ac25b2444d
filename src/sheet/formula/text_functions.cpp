/*
 * Builds the results of spreadsheet text functions one character at a time. Each string builder
 * fills an Out and returns its Take(), directly or, for one-character mappings, through MapEach.
 * The state they share is the caller's err: once it holds a failure, appends do nothing and Take()
 * answers null, so the builders need no check after each step. Start positions count from 1, and a
 * null source reads as an empty text. The byte variants measure with Width and put a space where a
 * cut splits a wide character.
 */
#include "sheet/formula/text_functions.h"

#include <cmath>

#include "base/codepages/codepage.h"
#include "base/numbers/std_lib.h"

namespace zq {
namespace {

int Len(const _STRING* s) { return s ? s->Length() : 0; }
int At(const _STRING* s, int i) { return s ? s->GetAt(i) : 0; }
int Width(int ch) { return ch <= 0xFF ? 1 : 2; }

// The result under construction: appends stop at the first failure, whose status is kept.
class Out {
 public:
  Out(void* app, int* err) : err_(err) { text_ = _STRING::New(app, 2, err); }
  void Add(int ch) {
    if (!*err_) text_->Add(ch, err_);
  }
  void Add(const _STRING* s, int from, int to) {
    for (int i = from; i < to && !*err_; ++i) Add(At(s, i));
  }
  void AddAll(const _STRING* s) { Add(s, 0, Len(s)); }
  // Moves the text out, so call it once and append nothing afterwards. A partly built text is
  // dropped on failure, not returned.
  Ref<_STRING> Take() { return *err_ ? Ref<_STRING>() : std::move(text_); }

 private:
  Ref<_STRING> text_;
  int* err_;
};

// Calls map once per character, from left to right; a negative answer drops the character.
// ProperString relies on that order, CleanString on the dropping.
template <class Map>
Ref<_STRING> MapEach(void* app, const _STRING* text, int* err, Map map) {
  Out out(app, err);
  for (int i = 0; i < Len(text); ++i) {
    const int ch = map(At(text, i));
    if (ch >= 0) out.Add(ch);
  }
  return out.Take();
}

}  // namespace

Ref<_STRING> _Calc_Func::LeftString(void* app, const _STRING* text, int k, int* err) {
  Out out(app, err);
  out.Add(text, 0, k <= 0 ? 0 : (k < Len(text) ? k : Len(text)));
  return out.Take();
}

Ref<_STRING> _Calc_Func::RightString(void* app, const _STRING* text, int k, int* err) {
  Out out(app, err);
  const int n = Len(text), take = k <= 0 ? 0 : (k < n ? k : n);
  out.Add(text, n - take, n);
  return out.Take();
}

// A start below 1 counts as 1, and one past the end leaves nothing to take. k is compared with n -
// p instead of being added to p, which could overflow. For "abcde", start 4 and k 9, p is 3 and
// take is 2: "de".
Ref<_STRING> _Calc_Func::MidString(void* app, const _STRING* text, int start, int k, int* err) {
  Out out(app, err);
  const int n = Len(text);
  const int p = start > n ? n : (start < 1 ? 0 : start - 1);
  const int take = k < n - p ? k : n - p;
  if (take > 0) out.Add(text, p, p + take);
  return out.Take();
}

// With one wide character between "a" and "b" and k = 2, "a" uses one byte and the wide character
// does not fit in the other, so the result is "a" and a space. A negative k gives an empty text.
Ref<_STRING> _Calc_Func::LeftbString(void* app, const _STRING* text, int k, int* err) {
  Out out(app, err);
  const int n = Len(text);
  // The doubling is done in 64 bits because 2 * n may not fit an int.
  if (int64_t{k} > 2 * int64_t{n}) {
    out.AddAll(text);
    return out.Take();
  }
  int left = k;
  for (int i = 0; i < n; ++i) {
    const int w = Width(At(text, i));
    if (w > left) {
      if (left == 1) out.Add(' ');  // half of a wide character
      break;
    }
    out.Add(At(text, i));
    left -= w;
  }
  return out.Take();
}

// Walks back from the end to find where the kept part begins, and appends only afterwards, because
// Out can grow only at its end. The space for a split wide character therefore goes in front of
// the kept text.
Ref<_STRING> _Calc_Func::RightbString(void* app, const _STRING* text, int k, int* err) {
  Out out(app, err);
  const int n = Len(text);
  if (int64_t{k} > 2 * int64_t{n}) {
    out.AddAll(text);
    return out.Take();
  }
  int left = k, first = n;
  bool space = false;
  while (first > 0) {
    const int w = Width(At(text, first - 1));
    if (w > left) {
      space = left == 1;
      break;
    }
    left -= w;
    --first;
  }
  if (space) out.Add(' ');
  out.Add(text, first, n);
  return out.Take();
}

// The space for a split character uses up one of the k bytes. With a wide character between "a"
// and "b", start 3 and k 2, the skip ends inside the wide character, so the result is a space and
// "b".
Ref<_STRING> _Calc_Func::MidbString(void* app, const _STRING* text, int start, int k, int* err) {
  Out out(app, err);
  const int n = Len(text);
  if (int64_t{start} > 2 * int64_t{n} || k <= 0) return out.Take();
  int skip = start < 1 ? 0 : start - 1, i = 0;
  while (i < n && skip > 0) {
    const int w = Width(At(text, i));
    if (w > skip) {
      // Exactly one byte left to skip at a wide character: its second half becomes a space.
      ++i;
      out.Add(' ');
      --k;
      break;
    }
    skip -= w;
    ++i;
  }
  for (; i < n && k > 0; ++i) {
    const int w = Width(At(text, i));
    if (w > k) {
      if (k == 1) out.Add(' ');
      break;
    }
    out.Add(At(text, i));
    k -= w;
  }
  return out.Take();
}

Ref<_STRING> _Calc_Func::LowerString(void* app, const _STRING* text, int* err) {
  return MapEach(app, text, err, [](int ch) { return _StdLib::lower(ch); });
}

Ref<_STRING> _Calc_Func::UpperString(void* app, const _STRING* text, int* err) {
  return MapEach(app, text, err, [](int ch) { return _StdLib::upper(ch); });
}

Ref<_STRING> _Calc_Func::ProperString(void* app, const _STRING* text, int* err) {
  // Captured by reference, so it carries over from one character to the next; a non-letter clears
  // it and the next letter is upper-cased again.
  bool in_word = false;
  return MapEach(app, text, err, [&](int ch) {
    if (!_StdLib::isletter(ch)) {
      in_word = false;
      return ch;
    }
    const int mapped = in_word ? _StdLib::lower(ch) : _StdLib::upper(ch);
    in_word = true;
    return mapped;
  });
}

// Strips ASCII and ideographic spaces from both ends. The second scan stops at from, so a text of
// spaces alone ends as an empty range.
Ref<_STRING> _Calc_Func::TrimString(void* app, const _STRING* text, int* err) {
  auto space = [](int ch) { return ch == 0x20 || ch == 0x3000; };
  int from = 0, to = Len(text);
  while (from < to && space(At(text, from))) ++from;
  while (to > from && space(At(text, to - 1))) --to;
  Out out(app, err);
  out.Add(text, from, to);
  return out.Take();
}

Ref<_STRING> _Calc_Func::CleanString(void* app, const _STRING* text, int* err) {
  return MapEach(app, text, err, [](int ch) { return ch < 0x20 ? -1 : ch; });
}

Ref<_STRING> _Calc_Func::AscString(void* app, const _STRING* text, int* err) {
  return MapEach(app, text, err, [](int ch) { return ch == 0x3000 ? 0x20 : _StdLib::acs(ch); });
}

Ref<_STRING> _Calc_Func::DbcsString(void* app, const _STRING* text, int* err) {
  return MapEach(app, text, err, [](int ch) {
    if (ch == 0x20) return 0x3000;
    // The full-width forms lie at a fixed distance from ASCII: "A", 0x41, becomes 0xFF21. The
    // space is outside that row and is mapped separately above.
    return ch >= 0x21 && ch <= 0x7E ? ch + 0xFEE0 : ch;
  });
}

Ref<_STRING> _Calc_Func::ReplaceString(void* app, const _STRING* old_text, int start, int k,
                                       const _STRING* new_text, int* err) {
  Out out(app, err);
  const int n = Len(old_text);
  const int p = start < 1 ? 0 : start - 1;
  // A start beyond the end appends the new text to the whole old one.
  if (p > n) {
    out.AddAll(old_text);
    out.AddAll(new_text);
    return out.Take();
  }
  out.Add(old_text, 0, p);
  out.AddAll(new_text);
  // First old character to keep after the replacement; a negative k removes nothing. For "abcdef",
  // start 3 and k 2, p is 2 and rest is 4, so "X" gives "abXef". The sum is taken in 64 bits since
  // k may be close to the int limit.
  const int64_t rest = k < 0 ? p : (int64_t{p} + k < n ? p + k : n);
  out.Add(old_text, static_cast<int>(rest), n);
  return out.Take();
}

Ref<_STRING> _Calc_Func::ReplacebString(void* app, const _STRING* old_text, int start, int k,
                                        const _STRING* new_text, int* err) {
  Out out(app, err);
  const int n = Len(old_text);
  int keep = start < 1 ? 0 : start - 1;
  int remove = k < 0 ? 0 : k;
  if (int64_t{keep} > 2 * int64_t{n}) {
    out.AddAll(old_text);
    out.AddAll(new_text);
    return out.Take();
  }
  int i = 0;
  for (; i < n && keep > 0; ++i) {
    const int w = Width(At(old_text, i));
    if (w > keep) {  // one byte left at a wide character: a space in its place, the character removed
      out.Add(' ');
      ++i;
      --remove;
      break;
    }
    out.Add(At(old_text, i));
    keep -= w;
  }
  bool trailing = false;
  // Only moves i past the removed bytes. If the last byte falls inside a wide character, the whole
  // character goes and a space follows the new text: removing one byte from a wide character and
  // "b" gives the new text, a space and "b".
  for (; i < n && remove > 0; ++i) {
    const int w = Width(At(old_text, i));
    if (w > remove) {
      trailing = true;
      ++i;
      break;
    }
    remove -= w;
  }
  out.AddAll(new_text);
  if (trailing) out.Add(' ');
  out.Add(old_text, i, n);
  return out.Take();
}

Ref<_STRING> _Calc_Func::ReptString(void* app, const _STRING* text, int k, int* err) {
  Out out(app, err);
  for (int i = 0; i < k && !*err; ++i) out.AddAll(text);
  return out.Take();
}

Ref<_STRING> _Calc_Func::SubstituteString(void* app, const _STRING* text, const _STRING* old_part,
                                          const _STRING* new_part, int instance, int* err) {
  Out out(app, err);
  const int n = Len(text), m = Len(old_part);
  // An empty old_part would match without moving i forward, so the loop below would not end. A
  // match takes at least one character, so there cannot be more than n of them.
  if (m == 0 || instance > n) {
    out.AddAll(text);
    return out.Take();
  }
  // from marks the start of the text not yet copied, number counts the matches. Matches do not
  // overlap: in "aaa", "aa" is found once, and the last "a" is copied after the loop.
  int from = 0, number = 0;
  for (int i = 0; i + m <= n;) {
    bool match = true;
    for (int j = 0; j < m && match; ++j) match = At(text, i + j) == At(old_part, j);
    if (!match) {
      ++i;
      continue;
    }
    ++number;
    out.Add(text, from, i);
    if (instance == -1 || instance == number)
      out.AddAll(new_part);
    else
      out.Add(text, i, i + m);
    i += m;
    from = i;
  }
  out.Add(text, from, n);
  return out.Take();
}

// CharString does not test its code, so this is the check to make before calling it.
bool _Calc_Func::CharString_Valid(int code) {
  return code > 0 && code <= 0xFFFF && ext_local_2_uni_char(code) != 0;
}

Ref<_STRING> _Calc_Func::CharString(void* app, int code, int* err) {
  Out out(app, err);
  out.Add(ext_local_2_uni_char(code));
  return out.Take();
}

int _Calc_Func::Code(const _STRING* text) {
  return text ? ext_uni_2_local_char(static_cast<uint16_t>(At(text, 0))) : 0;
}

Ref<_STRING> _Calc_Func::RomanString(void* app, int value, int form, int* err) {
  static const char kSymbols[] = "IVXLCDM";
  auto symbol_value = [](int i) {
    int v = (i % 2) ? 5 : 1;
    for (int j = 0; j < i / 2; ++j) v *= 10;
    return v;
  };
  Out out(app, err);
  // A value out of range becomes 0, which leaves the result empty.
  if (value < 0 || value > 3999) value = 0;
  if (form < 0 || form > 4) form = 0;
  int power = 1000;  // 10^(k-1)
  // On entry to each round value is below 10 * power, so q is at most 9. At k = 4 the limit of
  // 3999 keeps q at 3 or less, so the symbols after M, which do not exist, are not asked for.
  for (int k = 4; k >= 1 && value > 0; --k, power /= 10) {
    const int u = 2 * k - 2, t = 2 * k;
    // Shortcut: a symbol i followed by the next power of ten, taken off 10^k.
    int s = 2 * k - form > 2 ? u - form : 0;
    if (s > 4 - form) s = 4 - form;
    if (s < 0) s = 0;
    bool shortcut = false;
    if (t <= 6) {
      for (int i = s; i <= 2 * k - 1; ++i) {
        const int r = power * 10 - symbol_value(i);
        // Skips the fives: 10 - 5 is 5 again, which is written V and not VX.
        if (symbol_value(i) == r) continue;
        if (value >= r) {
          out.Add(kSymbols[i]);
          out.Add(kSymbols[t]);
          value -= r;
          shortcut = true;
          break;
        }
      }
    }
    if (shortcut) continue;
    const int q = value / power;
    if (q >= 1 && q <= 3) {
      for (int j = 0; j < q; ++j) out.Add(kSymbols[u]);
    } else if (q == 4) {
      out.Add(kSymbols[u]);
      out.Add(kSymbols[u + 1]);
    } else if (q >= 5 && q <= 8) {
      out.Add(kSymbols[u + 1]);
      for (int j = 5; j < q; ++j) out.Add(kSymbols[u]);
    } else if (q == 9) {
      out.Add(kSymbols[u]);
      out.Add(kSymbols[t]);
    }
    value -= q * power;
  }
  return out.Take();
}

double _Calc_Func::FactValue(double x) {
  const double v = std::trunc(x);
  if (!(v >= 1)) return 1;  // also a value that is not a number
  // 170! is the largest factorial a double can hold. This test also keeps the cast to int below in
  // range.
  if (v >= 171) return HUGE_VAL;
  double f = 1;
  for (int i = static_cast<int>(v); i >= 1; --i) f *= i;
  return f;
}

}  // namespace zq
