/*
 * Numbers list paragraphs and builds the text they show. A level is looked up through an override,
 * which either replaces it or falls back to its list. AdvanceListCounter moves the override's
 * chosen counters on, and ParseNumberformat only reads them, so the advance comes first. Overrides
 * that don't restart share their list's counters and so continue one sequence.
 */
#include "word/model/lists.h"

#include "base/numbers/std_lib.h"

namespace zq {

// ---- levels

Owned<_W_LIST_LEVEL> _W_LIST_LEVEL::New(void* app, const _W_LIST_LEVEL& source, int* err) {
  Owned<_W_LIST_LEVEL> level = New(app, err);
  if (!level) return level;
  level->CopyLevel(source, err);
  return *err ? nullptr : std::move(level);
}

void _W_LIST_LEVEL::CopyLevel(const _W_LIST_LEVEL& source, int* err) {
  iStartAt = source.iStartAt;
  dxaIndentSav = source.dxaIndentSav;
  dxaSpace = source.dxaSpace;
  ilvlRestartLim = source.ilvlRestartLim;
  nfc = source.nfc;
  jc = source.jc;
  fLegal = source.fLegal;
  fNoRestart = source.fNoRestart;
  fIndentSav = source.fIndentSav;
  fConverted = source.fConverted;
  ixchFollow = source.ixchFollow;
  cbGrpprlChpx = source.cbGrpprlChpx;
  cbGrpprlPapx = source.cbGrpprlPapx;
  for (int i = 0; i < kListLevels; ++i) rgbxchNums[i] = source.rgbxchNums[i];
  pbiIBullet = source.pbiIBullet;
  position_parsed = source.position_parsed;
  left_indent = source.left_indent;
  first_indent = source.first_indent;
  number_pos = source.number_pos;
  // The one step that can fail, so on error the plain fields are already taken while the old text
  // stays.
  SetNumberText(source.text_.Data(), source.text_.Size(), err);
}

// The number sits at the first tab stop, or at the left indent when there is none.
void _W_LIST_LEVEL::ParseLevelPos(const _W_PARA_STYLE& props) {
  left_indent = props.dxaLeft;
  first_indent = props.dxaLeft1;
  number_pos = props.TabCount() > 0 ? props.TabPosAt(0) : props.dxaLeft;
  position_parsed = 1;
}

void _W_LIST_LEVEL::SetNumberText(const uint16_t* units, int n, int* err) {
  *err = ERR_OK;
  // Built aside and moved in only on success; n of 0 or less leaves the text empty.
  Array<uint16_t> text(app());
  if (n > 0) text.Append(std::span<const uint16_t>(units, static_cast<size_t>(n)), err);
  if (!*err) text_ = std::move(text);
}

// ---- lists and overrides

void _W_LIST_SHEET::AddLevel(Owned<_W_LIST_LEVEL> level, int* err) {
  if (levels_.Size() >= kListLevels) return Fail(err, ERR_FAILED);
  levels_.SetApp(app());
  *err = ERR_OK;
  levels_.Add(std::move(level), err);
}

_W_LFO_LEVEL* _W_LIST_LFO::LfoLevel(int level) const {
  for (const Owned<_W_LFO_LEVEL>& l : levels_)
    if (l->Level() == level) return l.get();
  return nullptr;
}

_W_LIST_LEVEL* _W_LIST_LFO::LevelItem(int level) const {
  const _W_LFO_LEVEL* over = LfoLevel(level);
  if (over && over->Replaces()) return over->level.get();
  if (!list_) return nullptr;
  // A simple list has its one level for all.
  return list_->LevelItem(list_->LevelCount() == 1 ? 0 : level);
}

int _W_LIST_LFO::getLevelnfc(int level, int fallback) const {
  const _W_LIST_LEVEL* item = LevelItem(level);
  return item ? item->nfc : fallback;
}

WListCounters* _W_LIST_LFO::Counters(int level) {
  if (counters_) return counters_;
  const _W_LFO_LEVEL* over = LfoLevel(ClampListLevel(level));
  counters_ = (over && over->RestartsAt()) || !list_ ? &own_ : list_->Counters();
  return counters_;
}

// With every level starting at 1, paragraphs at levels 0, 0, 1, 0, 1 get 1, 2, 1, 3, 1. Levels
// deeper than last_level are always unstarted, which is why a deeper level begins afresh after
// each return.
int AdvanceListCounter(_W_LIST_LFO* lfo, int level) {
  level = ClampListLevel(level);
  WListCounters* c = lfo->Counters(level);
  const int last = c->last_level;
  if (last >= 0 && level < last) {
    for (int i = level + 1; i < kListLevels; ++i) {
      c->value[i] = 0;
      c->started[i] = false;
    }
  } else if (level > last) {
    // Skipped levels get 1 whatever start value they define: a first paragraph at level 2 sets
    // levels 0 and 1 to 1, and a following level 0 shows 2.
    for (int i = last + 1; i < level; ++i) {
      if (i < 0) continue;
      c->value[i] = 1;
      c->started[i] = true;
    }
  }
  if (c->started[level]) {
    // Holds at the largest value instead of overflowing.
    if (c->value[level] < INT32_MAX) ++c->value[level];
  } else {
    const _W_LFO_LEVEL* over = lfo->LfoLevel(level);
    const _W_LIST_LEVEL* item = lfo->LevelItem(level);
    // The override's restart value wins over the level's own start; with neither the count begins
    // at 0.
    c->value[level] = over && over->RestartsAt() ? over->StartAt() : (item ? item->StartAt() : 0);
    c->started[level] = true;
  }
  c->last_level = level;
  return c->value[level];
}

// For number text 0, '.', 1, '.' and decimal counters 2 and 3 this appends "2.3." and answers 4.
// On error it answers 0, though `out` may already hold part of the text.
int ParseNumberformat(const _W_LIST_LFO* lfo, const _W_LIST_LEVEL& level, int ilvl,
                      const WListCounters& counters, _W_CHAR_STYLE* props, Array<uint16_t>* out, int* err) {
  *err = ERR_OK;
  int length = 0;
  auto put_number = [&](int nfc, int number) {
    // Measures first with no buffer, so `out` grows by exactly the units written at offset `at`.
    const int n = _StdLib::number_format(nfc, number, nullptr, 0);
    if (out && n > 0) {
      const int at = out->Size();
      out->Resize(at + n, err);
      if (!*err) _StdLib::number_format(nfc, number, out->Data(), at);
    }
    length += n;
  };
  const int count = level.NumberTextLength();
  if (count == 0) {
    // A level without number text shows its bare number.
    put_number(level.nfc, counters.value[ClampListLevel(ilvl)]);
    return *err ? 0 : length;
  }
  for (int i = 0; i < count && !*err; ++i) {
    const uint16_t ch = level.NumberTextAt(i);
    if (ch < kListLevels) {
      // Each referenced level uses its own format through `lfo`; without one, all take this
      // level's.
      put_number(lfo ? lfo->getLevelnfc(ch, level.nfc) : level.nfc, counters.value[ch]);
    } else {
      if (out) out->Add(level.TransBulletChar(props, ch), err);
      ++length;
    }
  }
  return *err ? 0 : length;
}

// ---- a paragraph's number

void _W_Numbering::SetChar(Ref<_W_TEXT_CHAR> run) {
  run_ = std::move(run);
  width = run_ ? static_cast<int32_t>(run_->Widths()) : 0;
}

// Writes no terminator itself. For a length of 5, `max` 5 copies 4 units and `max` 6 copies all 5.
int _W_Numbering::toString(uint16_t* buffer, int max) const {
  const int n = Length();
  if (max <= 0) return 0;
  const int copy = max <= n ? max - 1 : n;
  for (int i = 0; i < copy; ++i) buffer[i] = static_cast<uint16_t>(run_->CharAt(i));
  return copy;
}

}  // namespace zq
