#include "text/view/line_walk.h"

namespace zq {

namespace {

// Advances stop growing here: a line of nothing but tabs never breaks, and nothing past this lies
// on any page.
constexpr int64_t kMaxAdvance = INT32_MAX / 2;

// Calls `step(document index, advance before it, advance after it)` for each character until it
// returns false.
template <class Step>
void EachChar(const _TEXT_LINE_ITEM& line, float scale, bool tab_stops, Step&& step) {
  int x = 0;
  int left = line.count;
  int index = line.offset;
  for (const _TEXT_STRING* run = line.run; run && left > 0; run = run->Next(), index = 0) {
    for (; index < run->Length() && left > 0; ++index, --left) {
      const char16_t ch = run->GetAt(index);
      const int64_t wide = ch == u'\t'
                               ? (tab_stops ? TextTabPos(x) : x)
                               : x + static_cast<int64_t>(static_cast<float>(run->WidthAt(index)) * scale);
      const int next = static_cast<int>(wide < kMaxAdvance ? wide : kMaxAdvance);
      if (!step(run->StartOffset() + index, x, next)) return;
      x = next;
    }
  }
  step(-1, x, x);  // the end of the line
}

}  // namespace

int LineAdvanceTo(const _TEXT_LINE_ITEM& line, int target, float scale, bool tab_stops) {
  int result = 0;
  EachChar(line, scale, tab_stops, [&](int at, int x, int) {
    result = x;
    return at != target && at >= 0;
  });
  return result;
}

int LineIndexAt(const _TEXT_LINE_ITEM& line, int x, float scale, bool tab_stops) {
  int result = line.run ? line.run->StartOffset() + line.offset : 0;
  EachChar(line, scale, tab_stops, [&](int at, int, int next) {
    if (at < 0) return false;
    result = at;
    return next < x;
  });
  return result;
}

}  // namespace zq
