// The code-page detector: every candidate scans each block from where it stopped, drops out at the
// first byte it cannot read, and counts the characters it could; the counts decide among the
// candidates left.
#include "base/codepages/codepage.h"
#include "base/codepages/tables.h"

namespace zq {
namespace {

// Candidates in the order of the state's slots.
enum Slot { k949, k932, k936, k950, k720, kUtf8, k775, kSlots };
constexpr int kCodepage[kSlots] = {949, 932, 936, 950, 720, CODEPAGE_UTF8, 775};
constexpr int kRunSlots = 5;  // 949, 932, 936, 950 and 720 keep runs

// Layout of the caller's state.
struct State {
  int* count;    // valid characters
  int* resume;   // where the next block's scan starts, relative to it
  int* longest;  // longest run of consecutive valid characters
  int* run;      // the current run
  explicit State(int* s) : count(s), resume(s + 7), longest(s + 14), run(s + 19) {}
};

const codepages::DoubleByteTable* TableOf(Slot slot) {
  switch (slot) {
    case k949:
      return &codepages::kCp949;
    case k932:
      return &codepages::kCp932;
    case k936:
      return &codepages::kCp936;
    default:
      return &codepages::kCp950;
  }
}

void Extend(State& st, Slot slot) {
  ++st.count[slot];
  if (++st.run[slot] > st.longest[slot]) st.longest[slot] = st.run[slot];
}

// Returns false when the candidate drops out; `at` is where it stopped.
bool ScanDoubleByte(Slot slot, const uint8_t* b, int length, int* at, State& st) {
  const codepages::DoubleByteTable& table = *TableOf(slot);
  int i = *at;
  bool ok = true;
  while (length - i >= 2) {
    const uint8_t lead = b[i];
    if (lead <= 0x80) {
      st.run[slot] = 0;
      ++i;
      continue;
    }
    if (slot == k932 && lead >= 0xA1 && lead <= 0xDF) {  // half-width katakana
      ++i;
      continue;
    }
    const int row = table.lead_row[lead];
    if (row <= 0 || !table.rows[row][b[i + 1]]) {
      ok = false;
      break;
    }
    Extend(st, slot);
    i += 2;
  }
  *at = i;
  return ok;
}

bool ScanSingleByte(Slot slot, const uint8_t* b, int length, int* at, State& st) {
  const codepages::SingleByteTable& table = slot == k720 ? codepages::kCp720 : codepages::kCp775;
  int i = *at;
  bool ok = true;
  for (; i < length; ++i) {
    if (b[i] <= 0x80) {
      if (slot == k720) st.run[slot] = 0;
      continue;
    }
    if (table.high[b[i] - 0x80] == 0xFFFE) {
      ok = false;
      break;
    }
    if (slot == k720) {
      Extend(st, slot);
    } else {
      ++st.count[slot];
    }
  }
  *at = i;
  return ok;
}

bool ScanUtf8(const uint8_t* b, int length, int* at, State& st) {
  int i = *at;
  while (length - i >= 2) {
    const uint8_t lead = b[i];
    int extra;
    if (lead < 0x80) {
      extra = 0;
    } else if (lead >= 0xC0 && lead <= 0xDF) {
      extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
    } else {
      *at = i;
      return false;  // a lone continuation byte or an impossible lead
    }
    if (extra == 0) {
      ++i;
      continue;
    }
    if (length - i < extra + 1) break;  // the sequence goes on in the next block
    for (int k = 1; k <= extra; ++k) {
      if ((b[i + k] & 0xC0) != 0x80) {
        *at = i;
        return false;
      }
    }
    ++st.count[kUtf8];
    i += extra + 1;
  }
  *at = i;
  return true;
}

bool Plausible(Slot slot, const State& st) {
  if (slot < kRunSlots) return st.longest[slot] >= 2 && st.count[slot] >= 1;
  return st.count[slot] >= 1;
}

int Decide(int set, const State& st, int* codepage) {
  int left = 0, only = -1;
  for (int s = 0; s < kSlots; ++s) {
    if (set & (1 << s)) {
      ++left;
      only = s;
    }
  }
  if (left == 1) {
    *codepage = kCodepage[only];
    return 1;
  }
  *codepage = CODEPAGE_UNDECIDED;
  bool plausible[kSlots];
  int plausible_count = 0, single = -1;
  for (int s = 0; s < kSlots; ++s) {
    plausible[s] = (set & (1 << s)) && Plausible(static_cast<Slot>(s), st);
    if (plausible[s]) {
      ++plausible_count;
      single = s;
    }
  }
  if (plausible_count == 1) {
    *codepage = kCodepage[single];
    return 0;
  }
  // Valid UTF-8 with any multi-byte sequence wins: text in a double-byte page is seldom also
  // valid UTF-8, while UTF-8 text is often valid in some double-byte page.
  if (plausible[kUtf8]) {
    *codepage = CODEPAGE_UTF8;
    return 0;
  }
  // The double-byte candidate with the most characters; a tie goes to the first in the order
  // 949, 932, 936, 950, so that Japanese text valid in 936 as well is not left to a default that
  // cannot read it.
  int best = -1;
  for (int s = k949; s <= k950; ++s) {
    if (plausible[s] && (best < 0 || st.count[s] > st.count[best])) best = s;
  }
  if (best >= 0) {
    *codepage = kCodepage[best];
    return 0;
  }
  if (plausible[k775]) *codepage = 775;
  return 0;
}

}  // namespace

int ext_detector_codepage(const uint8_t* bytes, int offset, int length, int* consumed, int* codepage,
                          int* candidates, int* state) {
  const uint8_t* b = bytes + offset;
  *consumed = length;
  if (length <= 0) return 0;
  State st(state);
  if (*candidates == -1) {
    for (int i = 0; i < kDetectorStateSize; ++i) state[i] = 0;
    *candidates = DETECT_ALL;
    int mark = 0, found = 0;
    if (length >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
      mark = 2;
      found = CODEPAGE_UTF16LE;
    } else if (length >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
      mark = 2;
      found = CODEPAGE_UTF16BE;
    } else if (length >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
      mark = 3;
      found = CODEPAGE_UTF8;
    }
    if (mark) {
      *codepage = found;
      *candidates = found;
      *consumed = mark;
      return 1;
    }
  }
  int set = *candidates & DETECT_ALL;
  for (int s = 0; s < kSlots; ++s) {
    if (!(set & (1 << s))) continue;
    const Slot slot = static_cast<Slot>(s);
    int at = st.resume[s] > 0 ? st.resume[s] : 0;
    if (at > length) at = length;
    bool ok;
    if (slot == kUtf8) {
      ok = ScanUtf8(b, length, &at, st);
    } else if (slot == k720 || slot == k775) {
      ok = ScanSingleByte(slot, b, length, &at, st);
    } else {
      ok = ScanDoubleByte(slot, b, length, &at, st);
    }
    st.resume[s] = at;
    if (!ok) set &= ~(1 << s);
  }
  const int result = Decide(set, st, codepage);
  *candidates = set;
  int smallest = length;
  for (int s = 0; s < kSlots; ++s) {
    if ((set & (1 << s)) && st.resume[s] < smallest) smallest = st.resume[s];
  }
  if (smallest == 0) smallest = length;
  for (int s = 0; s < kSlots; ++s) {
    st.resume[s] = (set & (1 << s)) && st.resume[s] > smallest ? st.resume[s] - smallest : 0;
  }
  *consumed = smallest;
  return result;
}

}  // namespace zq
