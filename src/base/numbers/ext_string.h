// The engine's own byte-string, character, conversion and formatting functions, so that their
// behaviour is the same on every platform: ASCII classes of the "C" locale only, no locale in
// number texts, and a formatter without width padding. Byte strings are zero-terminated.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace zq {

// ---- character classes (the low 8 bits of `ch` are classified; nothing at 0x80 or above)

int ext_isspace(int ch);
int ext_isdigit(int ch);
int ext_isalpha(int ch);
int ext_isupper(int ch);
int ext_islower(int ch);
int ext_isalnum(int ch);
int ext_isxdigit(int ch);
int ext_toupper(int ch);
int ext_tolower(int ch);
void ext_strtoupper(char* s);
/// Whether a UTF-16 unit separates words when text is captured.
bool is_space_char(int unit);

// ---- byte strings and memory (unsigned comparisons)

size_t ext_strlen(const char* s);
int ext_strcmp(const char* a, const char* b);
int ext_strncmp(const char* a, const char* b, size_t n);
char* ext_strcpy(char* d, const char* s);
char* ext_strcat(char* d, const char* s);
/// Copies at most `n` bytes and fills the rest of the `n` with zeros.
char* ext_strncpy(char* d, const char* s, size_t n);
const char* ext_strchr(const char* s, int ch);
const char* ext_strstr(const char* s, const char* t);
size_t ext_strcspn(const char* s, const char* set);
/// Tokeniser; a non-null `s` starts a new string. The position is kept per thread.
char* ext_strtok(char* s, const char* delimiters);
void* ext_memcpy(void* d, const void* s, size_t n);
void* ext_memset(void* p, int v, size_t n);
int ext_memcmp(const void* a, const void* b, size_t n);
void* ext_memmove(void* d, const void* s, size_t n);
void vorn_fixed_cpy(float* destination, int destination_index, const float* source, int source_index,
                    int count);

// ---- numbers

/// Base 0 or 2-36; saturates at the 32-bit range but consumes every digit.
int32_t ext_strtol(const char* s, const char** end, int base);
inline int32_t ext_atoi(const char* s) { return ext_strtol(s, nullptr, 10); }
/// The engine's decimal parser (exponents bounded: the value stops at 0 or infinity).
double ext_strtod(const char* s, const char** end);
inline double ext_atof(const char* s) { return ext_strtod(s, nullptr); }
/// A negative base converts signed, a positive one unsigned; |base| 2-36, else nothing is written.
char* ext_itoa(int32_t value, char* buffer, int base);
char* ext_ltoa(int32_t value, char* buffer, int base);
/// Appends the signed text of `value` in base 2-16 ("0" for another base), padded with zeros
/// after the sign to `minimum` characters.
void ext_intcat(char* buffer, int32_t value, int base, int minimum);

// ---- sorting

void ext_qsort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*));

// ---- formatted text

/// printf-style into at most `size` bytes (terminator included); answers the bytes the whole
/// text takes, the terminator not counted. Widths are read but do not pad; doubles are fixed
/// notation with six decimals and 15 significant digits.
int ext_vsnprintf(char* buffer, size_t size, const char* format, va_list args);
int ext_vsprintf(char* buffer, const char* format, va_list args);

/// scanf-style; answers the values assigned, -1 for an empty input.
int ext_vsscanf(const char* input, const char* format, va_list args);
int ext_sscanf(const char* input, const char* format, ...);

}  // namespace zq
