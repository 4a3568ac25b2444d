/*
 * Builds the head of a paragraph in three steps: count, write, measure. `HwpMakeHead` finds the
 * numbering or bullet that the paragraph shape names and, for a number, has
 * `HwpNumberCounters::Count` advance the counters. `HwpNumberingText` then expands the level's
 * format with them. The text is measured in the head's character shape to get its room and shift.
 * Counting changes state, so paragraphs must come in document order and each may be counted only
 * once.
 */
#include "hwp/layout/numbering.h"

#include <algorithm>

#include "base/numbers/std_lib.h"
#include "hwp/layout/units.h"

namespace zq {

namespace {

enum HeadKind { kHeadNone = 0, kHeadOutline = 1, kHeadNumbering = 2, kHeadBullet = 3 };
/// Gap and width correction given in units rather than in percent of the character size.
constexpr uint32_t kGapInUnits = 1u << 4;

struct BulletMap {
  uint16_t stored, shown;
};
constexpr BulletMap kBullets[] = {
    {0xF046, 0x261E}, {0xF06C, 0x25CF}, {0xF06D, 0x274D}, {0xF06E, 0x25A0}, {0xF06F, 0x25A1},
    {0xF070, 0x25FB}, {0xF071, 0x2751}, {0xF072, 0x2752}, {0xF073, 0x2666}, {0xF074, 0x29EB},
    {0xF075, 0x25C6}, {0xF076, 0x2725}, {0xF077, 0x2666}, {0xF078, 0x2612}, {0xF09F, 0x25CF},
    {0xF0A1, 0x25CB}, {0xF0A4, 0x25CE}, {0xF0A7, 0x2585}, {0xF0AB, 0x272D}, {0xF0FC, 0x2713},
    {0xF0FE, 0x25A3},
};

/// Appends the counter in a level's number format, as far as room allows.
int PutNumber(int format, int32_t number, uint16_t* out, int n, int room) {
  // The first call only measures. A number that does not fit is left out whole, never cut to a few
  // of its digits.
  if (_StdLib::number_format(format, number, nullptr, 0) > room - n) return n;
  return n + _StdLib::number_format(format, number, out, n);
}

}  // namespace

// A level's counter survives deeper paragraphs and is cleared by a shallower one. After {3}, a
// paragraph at level 2 gives {3, 1, 1}; one at level 1 then gives {3, 2, 0}. The result points
// into the stored state, so the next count of the same numbering changes it.
const int32_t* HwpNumberCounters::Count(const _HWP_DocInfo& info, int id, int level, int* err) {
  *err = ERR_OK;
  const HwpNumbering* numbering = info.NumberingAt(id);
  if (!numbering || level < 0 || level >= kHwpNumberLevels) return nullptr;
  State* state = nullptr;
  for (State& s : states_)
    if (s.id == id) state = &s;
  if (!state) {
    State fresh;
    fresh.id = id;
    state = states_.Add(fresh, err);
    if (!state) return nullptr;
  }
  if (level < state->level) {
    for (int l = level + 1; l < kLevels; ++l) state->counters[l] = 0;
  } else {
    // Levels jumped over show 1 rather than 0.
    for (int l = state->level + 1; l < level; ++l)
      if (state->counters[l] == 0) state->counters[l] = 1;
  }
  int32_t& counter = state->counters[level];
  // `start` matters only for the first count at level 0: a start of 5 gives 5, then 6, and a start
  // of 0 gives 1.
  counter = level == 0 && counter == 0 ? std::max<int32_t>(1, numbering->start) : counter + 1;
  state->level = level;
  return state->counters;
}

// `^1` to `^7` stand for the counter of that level in its own format, `^N` and `^n` for the path
// down to `level`. Any other printable character after `^` is written without the caret. `room`
// must be at least 1; an empty format gives just the space.
int HwpNumberingText(const HwpNumbering& numbering, int level, const int32_t* counters, uint16_t* out,
                     int room) {
  int n = 0;
  const _STRING* format = numbering.levels[level].format.get();
  const int length = format ? format->Length() : 0;
  room -= 1;  // the space that ends every head
  for (int i = 0; i < length && n < room; ++i) {
    const uint16_t ch = static_cast<uint16_t>(format->GetAt(i));
    if (ch != '^') {
      out[n++] = ch;
      continue;
    }
    if (++i >= length) break;
    const uint16_t code = static_cast<uint16_t>(format->GetAt(i));
    if (code >= '1' && code <= '7') {
      const int l = code - '1';
      n = PutNumber(HwpNumberFormat(numbering.levels[l].Shape()), counters[l], out, n, room);
    } else if (code == 'N' || code == 'n') {
      // With counters {3, 1, 2} at level 2, `^N` writes "3.1.2." and `^n` writes "3.1.2"; at level
      // 0 both write "3.".
      for (int l = 0; l <= level && n < room; ++l) {
        n = PutNumber(0, counters[l], out, n, room);
        const bool last = l == level;
        if ((!last || code == 'N' || level == 0) && n < room) out[n++] = '.';
      }
    } else if (code >= 32) {
      out[n++] = code;
    } else {
      break;
    }
  }
  out[n++] = ' ';
  return n;
}

uint16_t HwpBulletChar(uint16_t stored) {
  for (const BulletMap& b : kBullets)
    if (b.stored == stored) return b.shown;
  return stored;
}

bool HwpMakeHead(const _HWP_DocInfo& info, const HwpParaShape& shape, int outline, HwpHeadShapes shapes,
                 HwpNumberCounters* counters, HwpMeasure* measure, HwpHead* head, int* err) {
  *err = ERR_OK;
  const int kind = shape.HeadKind();
  const int level = static_cast<int>((shape.properties >> 25) & 7);
  uint32_t flags = 0;
  int32_t adjust = 0, gap = 0;
  if (kind == kHeadOutline || kind == kHeadNumbering) {
    const int id = kind == kHeadOutline ? outline : shape.head_id;
    const HwpNumbering* numbering = info.NumberingAt(id);
    if (!numbering || level >= kHwpNumberLevels || !counters) return false;
    // The checks above come first, so a paragraph refused there advances no counter.
    const int32_t* counts = counters->Count(info, id, level, err);
    if (*err || !counts) return false;
    const HwpNumberLevel& def = numbering->levels[level];
    head->length = HwpNumberingText(*numbering, level, counts, head->text, HwpHead::kMaxText);
    head->shape = info.CharShapeAt(def.char_shape) ? def.char_shape : shapes.style;
    flags = def.properties;
    adjust = def.width_adjust;
    gap = def.text_offset;
  } else if (kind == kHeadBullet) {
    const HwpBullet* bullet = info.BulletAt(shape.head_id);
    if (!bullet) return false;
    head->text[0] = HwpBulletChar(bullet->character);
    head->text[1] = ' ';
    head->length = 2;
    head->shape = info.CharShapeAt(bullet->char_shape) ? bullet->char_shape : shapes.text;
    flags = bullet->properties;
    adjust = bullet->width_adjust;
    gap = bullet->text_offset;
  } else {
    return false;
  }
  const HwpFontMetric m = measure->Select(head->shape, err);
  if (*err) return false;
  float text = 0;
  for (int i = 0; i < head->length; ++i) text += measure->Advance(head->text[i]);
  const int32_t text_width = static_cast<int32_t>(text);
  const int32_t room = flags & kGapInUnits ? HwpToDoc(gap) : m.size * gap / 100;
  // With text 60, adjustment 40 and gap 20 the width is 120 and 40 is spare: the shift is 20 for
  // alignment 1 and 40 for alignment 2. A negative adjustment never makes the head narrower than
  // its text.
  head->width = std::max(text_width, HwpToDoc(adjust) + text_width + room);
  const int align = static_cast<int>(flags & 3);
  const int32_t spare = std::max(0, head->width - text_width - room);
  head->shift = align == 1 ? spare / 2 : align == 2 ? spare : 0;
  return true;
}

}  // namespace zq
