#include "sheet/model/table.h"

namespace zq {

namespace {

/// The decimal number that fills `rest` (first digit 1-9), or -1.
int WholeNumber(std::span<const uint16_t> rest) {
  if (rest.empty() || rest.size() > 3 || rest[0] < '1' || rest[0] > '9') return -1;
  int n = 0;
  for (uint16_t c : rest) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool StartsWith(std::span<const uint16_t> s, const char* prefix, size_t n) {
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (s[i] != static_cast<unsigned char>(prefix[i])) return false;
  return true;
}

}  // namespace

int _X_TABLE::StyleIndex(std::span<const uint16_t> name) {
  struct Family {
    const char* prefix;
    size_t length;
    int count;
    int base;
  };
  static constexpr Family kFamilies[] = {
      {"TableStyleLight", 15, 21, -1},
      {"TableStyleMedium", 16, 28, 20},
      {"TableStyleDark", 14, 11, 48},
  };
  for (const Family& f : kFamilies) {
    if (!StartsWith(name, f.prefix, f.length)) continue;
    const int n = WholeNumber(name.subspan(f.length));
    return n >= 1 && n <= f.count ? n + f.base : -1;
  }
  return -1;
}

}  // namespace zq
