/*
 * Provides C-library style character tests, string and memory operations, number conversion,
 * sorting, and formatted output and input, with rules of its own where the code departs from the
 * standard. Characters are compared as unsigned bytes through `U`, and digits in any base go
 * through `DigitValue` and `WriteInBase`, which the number routines and both formatters share.
 * `ext_vsnprintf` sends its text through a `Sink` that limits and counts it; `ext_vsscanf` moves a
 * `Scanner` along the input until a conversion fails. Most routines keep no state; `ext_strtok`
 * remembers its place per thread.
 */
#include "base/numbers/ext_string.h"

#include <cmath>
#include <cstring>

#include "base/numbers/saturate.h"
#include "base/numbers/std_lib.h"

namespace zq {

// ---- character classes

namespace {
// The class depends on the low 8 bits alone: a negative `char` such as -1 is looked up as 255, and
// 0x161 is classed like 0x61, the letter a.
int Class(int ch, int mask) { return _StdLib::isctype(ch & 0xFF, mask); }
}  // namespace

int ext_isspace(int ch) { return Class(ch, _StdLib::kSpace) != 0; }
int ext_isdigit(int ch) { return Class(ch, _StdLib::kDigit) != 0; }
int ext_isalpha(int ch) { return Class(ch, _StdLib::kUpper | _StdLib::kLower) != 0; }
int ext_isupper(int ch) { return Class(ch, _StdLib::kUpper) != 0; }
int ext_islower(int ch) { return Class(ch, _StdLib::kLower) != 0; }
int ext_isalnum(int ch) { return Class(ch, _StdLib::kUpper | _StdLib::kLower | _StdLib::kDigit) != 0; }
int ext_isxdigit(int ch) { return Class(ch, _StdLib::kHexDigit) != 0; }
int ext_toupper(int ch) { return ext_islower(ch) ? ch - 32 : ch; }
int ext_tolower(int ch) { return ext_isupper(ch) ? ch + 32 : ch; }

void ext_strtoupper(char* s) {
  for (; s && *s; ++s) *s = static_cast<char>(ext_toupper(static_cast<uint8_t>(*s)));
}

// Takes in controls and punctuation as well as blanks. The gaps between the ranges leave out ASCII
// digits and letters and their full-width forms at 0xFF10, 0xFF21 and 0xFF41. Negative values
// count as space.
bool is_space_char(int u) {
  static constexpr struct {
    int from, to;
  } kRanges[] = {{0x0000, 0x002F}, {0x003A, 0x0040}, {0x005B, 0x0060}, {0x007B, 0x00BF},
                 {0x2000, 0x27FF}, {0x3000, 0x303F}, {0xFE30, 0xFE6F}, {0xFF00, 0xFF0F},
                 {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}};
  if (u < 0) return true;
  for (const auto& range : kRanges)
    if (u >= range.from && u <= range.to) return true;
  return false;
}

// ---- byte strings and memory

namespace {
// Without the cast, bytes from 0x80 up would be negative where `char` is signed, and would sort
// before ASCII.
int U(const char* s, size_t i) { return static_cast<uint8_t>(s[i]); }
}  // namespace

size_t ext_strlen(const char* s) { return s ? std::strlen(s) : 0; }

// Testing `a` for its end is enough: while the bytes are equal, `b` has not ended either. Neither
// string may be null.
int ext_strcmp(const char* a, const char* b) {
  size_t i = 0;
  while (a[i] && a[i] == b[i]) ++i;
  return U(a, i) - U(b, i);
}

int ext_strncmp(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i] || !a[i]) return U(a, i) - U(b, i);
  return 0;
}

// The byte is stored before it is tested, so the terminator is copied too. The caller provides the
// room.
char* ext_strcpy(char* d, const char* s) {
  size_t i = 0;
  while ((d[i] = s[i])) ++i;
  return d;
}

char* ext_strcat(char* d, const char* s) {
  ext_strcpy(d + ext_strlen(d), s);
  return d;
}

// Fills the rest of the `n` bytes with zeros. When `s` has `n` or more characters, no terminator
// is written.
char* ext_strncpy(char* d, const char* s, size_t n) {
  size_t i = 0;
  for (; i < n && s[i]; ++i) d[i] = s[i];
  for (; i < n; ++i) d[i] = 0;
  return d;
}

const char* ext_strchr(const char* s, int ch) {
  const char c = static_cast<char>(ch);
  for (;; ++s) {
    // The match is tested before the end, so searching for 0 finds the terminator.
    if (*s == c) return s;
    if (!*s) return nullptr;
  }
}

const char* ext_strstr(const char* s, const char* t) {
  if (!*t) return s;
  const size_t n = ext_strlen(t);
  // The comparison stops at the terminator of `s`, so it does not read past a tail shorter than
  // `t`.
  for (; *s; ++s)
    if (ext_strncmp(s, t, n) == 0) return s;
  return nullptr;
}

size_t ext_strcspn(const char* s, const char* set) {
  size_t n = 0;
  while (s[n] && !ext_strchr(set, U(s, n))) ++n;
  return n;
}

// Cuts tokens out of the caller's string by writing zeros over delimiters. Pass the string first
// and null afterwards; runs of delimiters count as one, so "a,,b" gives a, b, then null. There is
// one saved place per thread, so two strings cannot be split in turns.
char* ext_strtok(char* s, const char* delimiters) {
  thread_local char* position = nullptr;
  if (s) position = s;
  if (!position) return nullptr;
  while (*position && ext_strchr(delimiters, U(position, 0))) ++position;
  if (!*position) return position = nullptr;
  char* token = position;
  position += ext_strcspn(position, delimiters);
  if (*position)
    *position++ = 0;
  else
    position = nullptr;
  return token;
}

// With a count of 0 the library is not called, because it does not allow null pointers even then.
void* ext_memcpy(void* d, const void* s, size_t n) { return n ? std::memcpy(d, s, n) : d; }
void* ext_memset(void* p, int v, size_t n) { return n ? std::memset(p, v, n) : p; }
int ext_memcmp(const void* a, const void* b, size_t n) {
  const auto* x = static_cast<const uint8_t*>(a);
  const auto* y = static_cast<const uint8_t*>(b);
  for (size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return x[i] - y[i];
  return 0;
}
void* ext_memmove(void* d, const void* s, size_t n) { return n ? std::memmove(d, s, n) : d; }

void vorn_fixed_cpy(float* destination, int destination_index, const float* source, int source_index,
                    int count) {
  // `memmove` allows both ranges to overlap in one array. Indices and count are in floats, and a
  // count of 0 or less copies nothing.
  if (count > 0) std::memmove(destination + destination_index, source + source_index, sizeof(float) * count);
}

// ---- numbers

namespace {

int DigitValue(int ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'Z') return ch - 'A' + 10;
  // Larger than any base up to 36, so the digit loops stop on it.
  return 99;
}

}  // namespace

int32_t ext_strtol(const char* s, const char** end, int base) {
  const char* p = s;
  while (ext_isspace(U(p, 0))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // The prefix is taken only when a hex digit follows: "0xg" reads as 0 and ends at the x.
  if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(U(p, 2)) < 16) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    base = p[0] == '0' ? 8 : 10;
  }
  int64_t value = 0;
  bool any = false, overflow = false;
  if (base >= 2 && base <= 36) {
    // Digits beyond the overflow are still consumed, so `end` lands after the whole number.
    // Accumulation stops once the value passes 2147483648, long before 64 bits could overflow.
    for (int digit; (digit = DigitValue(U(p, 0))) < base; ++p, any = true) {
      if (!overflow) value = value * base + digit;
      // One more than `INT32_MAX` is let through, being the magnitude of `INT32_MIN`; without a
      // minus sign the check after the loop clamps it.
      if (value > int64_t{INT32_MAX} + 1) overflow = true;
    }
  }
  // Without digits, `end` goes back to the very start, before blanks and sign.
  if (end) *end = any ? p : s;
  if (negative) value = -value;
  if (overflow || value > INT32_MAX) return value < 0 ? INT32_MIN : INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

double ext_strtod(const char* s, const char** end) {
  int stop = 0;
  // The start index is 0, so `stop` serves directly as the distance from `s`.
  const double value = _StdLib::ParseDecimal(reinterpret_cast<const uint8_t*>(s), 0, INT32_MAX, &stop);
  if (end) *end = s + stop;
  return value;
}

namespace {

// Produces digits from the lowest up, then reverses them. Zero still gives one digit, and no
// terminator is written. Base 2 needs 32 of the 40 places.
int WriteInBase(char* out, uint32_t magnitude, int base, bool upper_case) {
  const char* digits =
      upper_case ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" : "0123456789abcdefghijklmnopqrstuvwxyz";
  char reversed[40];
  int n = 0;
  do reversed[n++] = digits[magnitude % base];
  while ((magnitude /= base) > 0);
  for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  return n;
}

}  // namespace

// A negative base asks for signed output: -1 in base -10 gives "-1", while in base 16 the bits are
// written as unsigned, "ffffffff". For a base whose magnitude is outside 2-36 the buffer is left
// untouched.
char* ext_itoa(int32_t value, char* buffer, int base) {
  const int magnitude = base < 0 ? -base : base;
  if (magnitude < 2 || magnitude > 36) return buffer;
  int n = 0;
  uint32_t bits = static_cast<uint32_t>(value);
  if (base < 0 && value < 0) {
    buffer[n++] = '-';
    // Negating as unsigned also works for `INT32_MIN`, which has no positive counterpart in
    // `int32_t`.
    bits = 0u - bits;
  }
  n += WriteInBase(buffer + n, bits, magnitude, false);
  buffer[n] = 0;
  return buffer;
}

char* ext_ltoa(int32_t value, char* buffer, int base) { return ext_itoa(value, buffer, base); }

// Appends to the text already in `buffer`. The sign counts towards `minimum`: -5 with a minimum of
// 4 gives "-005", and 7 with 3 gives "007".
void ext_intcat(char* buffer, int32_t value, int base, int minimum) {
  char* out = buffer + ext_strlen(buffer);
  if (base < 2 || base > 16) {
    ext_strcpy(out, "0");
    return;
  }
  int n = 0;
  uint32_t magnitude = static_cast<uint32_t>(value);
  if (value < 0) {
    out[n++] = '-';
    magnitude = 0u - magnitude;
  }
  char digits[40];
  const int count = WriteInBase(digits, magnitude, base, false);
  while (n + count < minimum) out[n++] = '0';
  for (int i = 0; i < count; ++i) out[n++] = digits[i];
  out[n] = 0;
}

// ---- sorting

namespace {

void SwapBytes(char* a, char* b, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    const char t = a[i];
    a[i] = b[i];
    b[i] = t;
  }
}

using Comparer = int (*)(const void*, const void*);

// Quicksort down to partitions of fewer than four elements, which the insertion pass finishes.
void Partition(char* lo, size_t count, size_t size, Comparer compare) {
  while (count >= 4) {
    char* hi = lo + (count - 1) * size;
    char* mid = lo + (count / 2) * size;
    if (count >= 6) {  // median of three into the middle
      if (compare(mid, lo) < 0) SwapBytes(mid, lo, size);
      if (compare(hi, mid) < 0) SwapBytes(hi, mid, size);
      if (compare(mid, lo) < 0) SwapBytes(mid, lo, size);
    }
    // The pivot waits at the front, out of the way of both scans.
    SwapBytes(lo, mid, size);
    char* i = lo;
    char* j = hi + size;
    for (;;) {
      // The upward scan needs its bound because there may be no larger element. The downward scan
      // needs none, as it stops at the pivot itself. Both stop on equal elements, which keeps runs
      // of duplicates evenly split.
      do i += size;
      while (i <= hi && compare(i, lo) < 0);
      do j -= size;
      while (compare(j, lo) > 0);
      if (i >= j) break;
      SwapBytes(i, j, size);
    }
    // `j` ends on the last element not above the pivot, so this swap puts the pivot in its final
    // place.
    SwapBytes(lo, j, size);
    const size_t left = static_cast<size_t>(j - lo) / size;
    const size_t right = count - left - 1;
    // Recursing into the smaller side and looping on the larger keeps the stack depth to about
    // log2 of the count.
    if (left < right) {
      Partition(lo, left, size, compare);
      lo = j + size;
      count = right;
    } else {
      Partition(j + size, right, size, compare);
      count = left;
    }
  }
}

}  // namespace

// Sorts in place, and equal elements may change their order. After `Partition`, elements are out
// of order only within small groups, so the insertion pass moves each a short way.
void ext_qsort(void* base, size_t count, size_t size, Comparer compare) {
  if (count < 2 || size == 0) return;
  char* first = static_cast<char*>(base);
  Partition(first, count, size, compare);
  // The smallest of the first four goes to the front and serves as the insertion pass's sentinel.
  char* smallest = first;
  for (size_t i = 1; i < count && i < 4; ++i)
    if (compare(first + i * size, smallest) < 0) smallest = first + i * size;
  if (smallest != first) SwapBytes(smallest, first, size);
  // Starts at 2 because the smallest is already at 0. The inner loop needs no lower bound: nothing
  // compares below that first element.
  for (size_t i = 2; i < count; ++i)
    for (char* p = first + i * size; compare(p, p - size) < 0; p -= size) SwapBytes(p, p - size, size);
}

// ---- formatted output

namespace {

// Counts the characters offered but stores only what fits, keeping one place for the terminator.
// With size 4, "hello" leaves "hel" and `Finish` returns 5. A null buffer only counts.
class Sink {
 public:
  Sink(char* buffer, size_t size) : buffer_(buffer), size_(size) {}
  void Put(char c) {
    if (buffer_ && written_ + 1 < size_) buffer_[written_] = c;
    ++written_;
  }
  void Put(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i) Put(s[i]);
  }
  int Finish() {
    if (buffer_ && size_ > 0) buffer_[written_ < size_ ? written_ : size_ - 1] = 0;
    return static_cast<int>(written_);
  }

 private:
  char* buffer_;
  size_t size_;
  size_t written_ = 0;
};

// A star takes the number from the arguments. It may be negative, and a negative precision then
// acts as none.
int ReadNumber(const char*& f, va_list& args) {
  if (*f == '*') {
    ++f;
    return va_arg(args, int);
  }
  int n = 0;
  while (*f >= '0' && *f <= '9') n = n * 10 + (*f++ - '0');
  return n;
}

}  // namespace

// Returns the full length of the text, even when the buffer was too small for it. Flags and width
// are parsed but change nothing: "%5d" of 42 writes "42".
int ext_vsnprintf(char* buffer, size_t size, const char* format, va_list arguments) {
  va_list args;
  // Works on a copy, so the caller's list is not advanced.
  va_copy(args, arguments);
  Sink out(buffer, size);
  for (const char* f = format; *f; ++f) {
    if (*f != '%') {
      out.Put(*f);
      continue;
    }
    ++f;
    while (*f == '-' || *f == '+' || *f == ' ' || *f == '#' || *f == '0') ++f;
    // The call must stay even so, because a star width uses up an argument and the later ones
    // would shift.
    ReadNumber(f, args);  // the width: read, never padded
    int precision = -1;
    if (*f == '.') {
      ++f;
      precision = ReadNumber(f, args);
    }
    int longs = 0;
    while (*f == 'l') ++f, ++longs;
    // An integer argument: 'l' and 'll' read the wider slot, and its low 32 bits count.
    auto integer = [&]() -> uint32_t {
      if (longs >= 2) return static_cast<uint32_t>(va_arg(args, long long));
      if (longs == 1) return static_cast<uint32_t>(va_arg(args, long));
      return static_cast<uint32_t>(va_arg(args, int));
    };
    char text[_StdLib::kMaxDoubleText + 4];
    int n = 0;
    // For conversions other than floating point, precision is a maximum length: "%.3d" of 12345
    // writes "123".
    bool cut = true;
    switch (*f) {
      case 'd':
      case 'i': {
        const int32_t v = static_cast<int32_t>(integer());
        n = _StdLib::numtostr(text, 0, v);
        break;
      }
      case 'u':
        n = WriteInBase(text, integer(), 10, false);
        break;
      case 'o':
        n = WriteInBase(text, integer(), 8, false);
        break;
      case 'x':
      case 'R':
        n = WriteInBase(text, integer(), 16, false);
        break;
      case 'X':
        n = WriteInBase(text, integer(), 16, true);
        break;
      case 'b':
        n = WriteInBase(text, integer(), 2, false);
        break;
      case 'p':
      case 'r':
      case 'P': {
        const bool upper_case = *f == 'P';
        // Only `p` takes a pointer; `r` and `P` take an integer and show its low 32 bits.
        const uint64_t v = *f == 'p' ? reinterpret_cast<uintptr_t>(va_arg(args, void*)) : integer();
        text[0] = '0';
        text[1] = upper_case ? 'X' : 'x';
        n = 2;
        char digits[20];
        int count = 0;
        uint64_t rest = v;
        do digits[count++] = (upper_case ? "0123456789ABCDEF" : "0123456789abcdef")[rest & 15];
        while ((rest >>= 4) > 0);
        while (count > 0) text[n++] = digits[--count];
        break;
      }
      case 'c':
        text[n++] = static_cast<char>(va_arg(args, int));
        break;
      case 's': {
        const char* s = va_arg(args, const char*);
        if (!s) s = "(null)";
        // The whole string is measured first, so it must be terminated even when a precision
        // shortens it. It goes straight to the sink, as it may be longer than `text`.
        size_t length = ext_strlen(s);
        if (precision >= 0 && static_cast<size_t>(precision) < length) length = precision;
        out.Put(s, length);
        continue;
      }
      case '%':
        text[n++] = '%';
        break;
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G': {
        // All these letters give the same form; a stated precision is read but neither changes nor
        // cuts the text.
        cut = false;
        const double v = va_arg(args, double);
        if (std::isnan(v))
          n = static_cast<int>(ext_strlen(ext_strcpy(text, "NaN")));
        else if (std::isinf(v))
          n = static_cast<int>(ext_strlen(ext_strcpy(text, v < 0 ? "-Infinity" : "Infinity")));
        else
          n = _StdLib::doubletostr(text, 0, v, 6, false);
        break;
      }
      case 0:
        // Stepping back lets the loop's increment land on the terminator instead of beyond it.
        --f;  // a lone '%' at the end
        continue;
      // An unknown letter is written as itself and takes no argument.
      default:
        out.Put(*f);
        continue;
    }
    if (cut && precision >= 0 && precision < n) n = precision;
    out.Put(text, n);
  }
  va_end(args);
  return out.Finish();
}

int ext_vsprintf(char* buffer, const char* format, va_list args) {
  // No limit applies here, so the buffer must hold the whole result and its terminator.
  return ext_vsnprintf(buffer, SIZE_MAX, format, args);
}

// ---- formatted input

namespace {

struct Scanner {
  const char* start;
  const char* p;
  void SkipSpace() {
    while (ext_isspace(U(p, 0))) ++p;
  }
};

}  // namespace

// Returns the number of values stored, or -1 for null or empty input. The first mismatch ends the
// scan, and what was stored before it stays.
int ext_vsscanf(const char* input, const char* format, va_list arguments) {
  if (!input || !*input) return -1;
  if (!format || !*format) return 0;
  va_list args;
  va_copy(args, arguments);
  Scanner in{input, input};
  int assigned = 0;
  for (const char* f = format; *f; ++f) {
    // A blank in the format matches any run of blanks in the input, including none.
    if (ext_isspace(U(f, 0))) {
      in.SkipSpace();
      continue;
    }
    if (*f != '%') {
      if (*in.p != *f) break;
      ++in.p;
      continue;
    }
    ++f;
    // A star reads the field but takes no argument and adds nothing to the result.
    const bool store = *f != '*';
    if (!store) ++f;
    int width = 0;
    while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
    const size_t limit = width > 0 ? static_cast<size_t>(width) : SIZE_MAX;
    // What a prefix means depends on the conversion: `l` makes a float target `double` and text 32
    // bits per character, but leaves integers at 32 bits. `I64` alone selects a 64-bit integer.
    bool half = false, wide = false, sixty_four = false, long_float = false;
    for (;; ++f) {
      if (*f == 'h') {
        half = true;
      } else if (*f == 'l') {
        wide = long_float = true;
      } else if (*f == 'L') {
        long_float = true;
      } else if (*f == 'w') {
        wide = true;
      } else if (f[0] == 'I' && f[1] == '6' && f[2] == '4') {
        sixty_four = true;
        f += 2;
      } else {
        break;
      }
    }
    const char conversion = *f;
    if (!conversion) break;
    bool ok = true;
    switch (conversion) {
      case 'd':
      case 'i':
      case 'u':
      case 'o':
      case 'x':
      case 'X': {
        in.SkipSpace();
        const bool is_signed = conversion == 'd' || conversion == 'i';
        // `i` reads decimal just as `d` does, without looking for a base prefix.
        const int base = conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X') ? 16 : 10;
        size_t used = 0;
        bool negative = false;
        // The sign and the hex prefix count towards the width.
        if (is_signed && (*in.p == '+' || *in.p == '-') && used < limit) negative = *in.p++ == '-', ++used;
        if (base == 16 && in.p[0] == '0' && (in.p[1] == 'x' || in.p[1] == 'X') && used + 2 <= limit)
          in.p += 2, used += 2;
        // Collected in a double, so a long run of digits cannot overflow an integer on the way.
        double value = 0;
        bool any = false;
        for (int d; used < limit && (d = DigitValue(U(in.p, 0))) < base; ++in.p, ++used, any = true)
          value = value * base + d;
        if (!any) {
          ok = false;
          break;
        }
        if (negative) value = -value;
        if (!store) break;
        // The narrower stores keep the low bits: FFFFFFFF read with `x` is 4294967295 here and
        // fills all 32 bits of the target.
        const int64_t whole = Saturate<int64_t>(value);
        if (sixty_four)
          *va_arg(args, int64_t*) = whole;
        else if (half)
          *va_arg(args, int16_t*) = static_cast<int16_t>(whole);
        else
          *va_arg(args, int32_t*) = static_cast<int32_t>(whole);
        ++assigned;
        break;
      }
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G': {
        in.SkipSpace();
        int stop = 0;
        const double value = _StdLib::ParseDecimal(reinterpret_cast<const uint8_t*>(in.p), 0,
                                                   width > 0 ? width : INT32_MAX, &stop);
        const char* before = in.p;
        in.p += stop;
        bool digits = false;
        // A result of 0 does not tell a real zero from no number at all, so the text taken is
        // searched for a digit. If there is none, the position goes back.
        for (const char* q = before; q < in.p; ++q) digits |= ext_isdigit(U(q, 0)) != 0;
        if (!digits) {
          in.p = before;
          ok = false;
          break;
        }
        if (!store) break;
        if (long_float)
          *va_arg(args, double*) = value;
        else
          *va_arg(args, float*) = static_cast<float>(value);
        ++assigned;
        break;
      }
      case 's':
      case 'S': {
        in.SkipSpace();
        // `S` stores 32-bit units unless `h` is given, `s` only with `l`. Each input byte becomes
        // one unit.
        const bool units32 = conversion == 'S' ? !half : wide;
        void* target = store ? va_arg(args, void*) : nullptr;
        size_t n = 0;
        // The width does not count the terminator, so the target needs room for one unit more.
        for (; in.p[n] && !ext_isspace(U(in.p, n)) && n < limit; ++n) {
          if (!target) continue;
          if (units32)
            static_cast<uint32_t*>(target)[n] = U(in.p, n);
          else
            static_cast<char*>(target)[n] = in.p[n];
        }
        if (n == 0) {
          ok = false;
          break;
        }
        if (target) {
          if (units32)
            static_cast<uint32_t*>(target)[n] = 0;
          else
            static_cast<char*>(target)[n] = 0;
          ++assigned;
        }
        in.p += n;
        break;
      }
      case 'c':
      case 'C': {
        // Blanks are not skipped here: the next character is taken whatever it is. The width is
        // not used and no terminator is stored.
        if (!*in.p) {
          ok = false;
          break;
        }
        const bool units32 = conversion == 'C' ? !half : wide;
        if (store) {
          if (units32)
            *va_arg(args, uint32_t*) = U(in.p, 0);
          else
            *va_arg(args, char*) = *in.p;
          ++assigned;
        }
        ++in.p;
        break;
      }
      case '[': {
        // The set is skipped; the conversion takes what the input holds, up to the width.
        ++f;
        if (*f == '^') ++f;
        // A bracket straight after the opening one, or after the caret, belongs to the set and
        // does not close it.
        if (*f == ']') ++f;
        while (*f && *f != ']') ++f;
        char* target = store ? va_arg(args, char*) : nullptr;
        size_t n = 0;
        for (; in.p[n] && n < limit; ++n)
          if (target) target[n] = in.p[n];
        if (n == 0) {
          ok = false;
          break;
        }
        if (target) {
          target[n] = 0;
          ++assigned;
        }
        in.p += n;
        // For a set left open, steps back so that the loop's increment meets the end of the
        // format.
        if (!*f) --f;
        break;
      }
      case 'n':
        // Gives the characters consumed so far and is not counted in the result.
        if (store) *va_arg(args, int*) = static_cast<int>(in.p - in.start);
        break;
      default:  // '%%' and unknown conversions match themselves
        in.SkipSpace();
        if (*in.p != conversion)
          ok = false;
        else
          ++in.p;
        break;
    }
    if (!ok) break;
  }
  va_end(args);
  return assigned;
}

int ext_sscanf(const char* input, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = ext_vsscanf(input, format, args);
  va_end(args);
  return n;
}

}  // namespace zq
