// Lists of a Word document: list definitions with one or nine levels, the overrides that
// paragraphs name by `ilfo`, the running counters, and the number a paragraph shows.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/containers/hash_list.h"
#include "word/model/para_style.h"
#include "word/model/runs.h"

namespace zq {

constexpr int kListLevels = 9;
/// Number format code of a bullet.
constexpr int kNfcBullet = 23;
/// The largest start value kept: beyond it letter and Roman numbers only grow long.
constexpr int kListStartMax = 32767;

/// A level index from a file, held to 0..8.
inline int ClampListLevel(int level) {
  return level < 0 ? 0 : (level >= kListLevels ? kListLevels - 1 : level);
}
inline int ClampListStart(int64_t start) {
  return start < 0 ? 0 : (start > kListStartMax ? kListStartMax : static_cast<int>(start));
}

/// The running numbers of one list, or of an override that restarts it.
struct WListCounters {
  int32_t value[kListLevels] = {};
  bool started[kListLevels] = {};  // a level that started at 0 shows 0, then 1, ...
  int32_t last_level = -1;         // the level numbered last
};

class _W_LIST_LEVEL : public _BASE_CLASS {
 public:
  static Owned<_W_LIST_LEVEL> New(void* app, int* err) { return Make<_W_LIST_LEVEL>(app, err); }
  /// A copy of `source`'s numbers, number text and positions.
  static Owned<_W_LIST_LEVEL> New(void* app, const _W_LIST_LEVEL& source, int* err);
  /// Takes `source`'s numbers, number text and positions.
  void CopyLevel(const _W_LIST_LEVEL& source, int* err);

  /// Maps a literal character of the number text (bullet fonts); unchanged here.
  virtual uint16_t TransBulletChar(_W_CHAR_STYLE* props, uint16_t ch) const { return ch; }
  /// The properties the number of a paragraph with run properties `base` is drawn with: `base`
  /// here; a format whose levels carry run properties of their own applies them over it.
  virtual Ref<_W_CHAR_STYLE> NumberCharStyle(_W_CHAR_STYLE* base, int* err) {
    *err = ERR_OK;
    return Ref<_W_CHAR_STYLE>(base);
  }

  /// Indents and number position from the level's paragraph properties.
  void ParseLevelPos(const _W_PARA_STYLE& props);
  /// Sets the number text: values 0-8 stand for the number of that level.
  void SetNumberText(const uint16_t* units, int n, int* err);
  int NumberTextLength() const { return text_.Size(); }
  uint16_t NumberTextAt(int i) const { return i >= 0 && i < text_.Size() ? text_[i] : 0; }

  int32_t iStartAt = 0;  // held to 0..32767 by `StartAt`
  int32_t dxaIndentSav = 0;
  int32_t dxaSpace = 0;
  int32_t ilvlRestartLim = 0;
  uint8_t nfc = 0;
  uint8_t jc = 0;
  int8_t fLegal = 0, fNoRestart = 0, fIndentSav = 0, fConverted = 0;
  uint8_t ixchFollow = 255;  // 0 tab, 1 space, 2 nothing
  uint8_t cbGrpprlChpx = 0, cbGrpprlPapx = 0;
  uint8_t rgbxchNums[kListLevels] = {};
  int32_t pbiIBullet = -1;  // picture bullet of a .docx level, -1 none
  int8_t position_parsed = 0;
  int32_t left_indent = 0;   // twips
  int32_t first_indent = 0;  // twips
  int32_t number_pos = 0;    // twips

  int StartAt() const { return ClampListStart(iStartAt); }

 private:
  Array<uint16_t> text_;
};

/// A list definition.
class _W_LIST_SHEET : public _ID_HASH_ITEM {
 public:
  static Ref<_W_LIST_SHEET> New(void* app, int lsid, int* err) { return Make<_W_LIST_SHEET>(app, err, lsid); }
  void Construct(int lsid_value, int* err) {
    id = lsid_value;
    lsid = lsid_value;
  }

  /// Takes a level at the end; at most nine.
  void AddLevel(Owned<_W_LIST_LEVEL> level, int* err);
  int LevelCount() const { return levels_.Size(); }
  _W_LIST_LEVEL* LevelItem(int i) const { return i >= 0 && i < levels_.Size() ? levels_[i].get() : nullptr; }
  WListCounters* Counters() { return &counters_; }

  int32_t lsid = 0;
  int32_t tplc = 0;
  int32_t rgistd[kListLevels] = {};
  int8_t fSimpleList = 0;
  int8_t flags[4] = {};
  uint8_t grfhic = 0;

 private:
  Array<Owned<_W_LIST_LEVEL>> levels_;
  WListCounters counters_;
};

/// One level override of a list override.
class _W_LFO_LEVEL final : public _BASE_CLASS {
 public:
  static Owned<_W_LFO_LEVEL> New(void* app, int* err) { return Make<_W_LFO_LEVEL>(app, err); }
  static constexpr int32_t kStartAt = 0x10;
  static constexpr int32_t kFormatting = 0x20;

  int Level() const { return flags & 0xF; }
  bool RestartsAt() const { return (flags & kStartAt) != 0; }
  bool Replaces() const { return (flags & kFormatting) != 0 && level; }
  int StartAt() const { return ClampListStart(iStartAt); }

  int32_t iStartAt = 0;
  int32_t flags = 0;
  Owned<_W_LIST_LEVEL> level;  // the replacing level, or none
};

/// A list override: what a paragraph's `ilfo` names.
class _W_LIST_LFO final : public _ID_HASH_ITEM {
 public:
  static Ref<_W_LIST_LFO> New(void* app, int ilfo, int* err) { return Make<_W_LIST_LFO>(app, err, ilfo); }
  void Construct(int ilfo, int* err) { id = ilfo; }

  void SetList(_W_LIST_SHEET* list) { list_ = list; }
  _W_LIST_SHEET* ListSheet() const { return list_; }
  void AddLfoLevel(Owned<_W_LFO_LEVEL> level, int* err) { levels_.Add(std::move(level), err); }
  /// The level override for `level`, or none.
  _W_LFO_LEVEL* LfoLevel(int level) const;
  /// The replacing level where the override formats it, else the list's level.
  _W_LIST_LEVEL* LevelItem(int level) const;
  int getLevelnfc(int level, int fallback) const;
  /// The counters this override numbers with. They are chosen at the first call, once: the
  /// list's shared counters unless that first level restarts (or there is no list), then its own.
  /// Later levels that restart start from their own value in whichever counters were chosen.
  WListCounters* Counters(int level);

  int32_t lsid = 0;
  uint8_t ibstFltAutoNum = 0;
  uint8_t grfhic = 0;

 private:
  _W_LIST_SHEET* list_ = nullptr;  // lives in the document's list table
  Array<Owned<_W_LFO_LEVEL>> levels_;
  WListCounters own_;
  WListCounters* counters_ = nullptr;  // `own_` or the list's, once chosen
};

/// Advances the counters for a paragraph of `level` and answers its number. Returning to a
/// higher level clears the deeper ones; skipping levels sets those between to 1.
int AdvanceListCounter(_W_LIST_LFO* lfo, int level);

/// The number text of `level` (level `ilvl` of its list) from `counters` (values 0-8 of the level text become
/// the numbers of those levels, in their formats); answers its length. `out` null only counts.
int ParseNumberformat(const _W_LIST_LFO* lfo, const _W_LIST_LEVEL& level, int ilvl,
                      const WListCounters& counters, _W_CHAR_STYLE* props, Array<uint16_t>* out, int* err);

/// The number one paragraph shows: its run, and where layout put it.
class _W_Numbering final : public _REF_CLASS {
 public:
  static Ref<_W_Numbering> New(void* app, int format, int* err) {
    return Make<_W_Numbering>(app, err, format);
  }
  void Construct(int format_value, int* err) { format = format_value; }

  /// Installs the number run and takes its width.
  void SetChar(Ref<_W_TEXT_CHAR> run);
  _W_TEXT_CHAR* Char() const { return run_.get(); }
  int Length() const { return run_ ? run_->Length() : 0; }
  /// Copies the number text, leaving room for a terminator when `max` is not above the length.
  int toString(uint16_t* buffer, int max) const;

  int32_t x = 0;      // document units, set by layout
  int32_t width = 0;  // document units
  int32_t lead = 0;   // from x to where the paragraph's text starts on the number's line
  int32_t format = -1;

 private:
  Ref<_W_TEXT_CHAR> run_;
};

}  // namespace zq
