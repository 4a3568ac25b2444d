/*
 * Compares, hashes, copies and edits paragraph property records, and answers layout's questions
 * about anchors, framing and spacing. HashKey and Compare look at the same parts (fields, tabs,
 * name and table properties), so equal records hash alike; a new compared part belongs in both.
 * Tab stops live in two parallel arrays, position and kind, which must keep the same length and
 * order through every edit. Copying goes from CloneRecord through CopyPStyle to CopyTabs, which
 * reserves room before it changes anything.
 */
#include "word/model/para_style.h"

#include <cstring>
#include <type_traits>

#include "word/model/char_style.h"
#include "word/model/field_hash.h"
#include "word/model/paragraphs.h"

namespace zq {

// Compare runs memcmp over the whole struct, so padding bytes with stray values would make equal
// records differ. `pad_` fills the tail explicitly for this reason.
static_assert(std::has_unique_object_representations_v<WParaFields>);

int _W_PARA_STYLE::HashKey() {
  uint32_t h = HashFields(Fields());
  for (int i = 0; i < tab_pos_.Size(); ++i)
    h = HashMix(h, static_cast<uint32_t>(tab_pos_[i]) * 257u + tab_kind_[i]);
  h = HashMix(h, style_ ? style_->MakeHashKey() : 0);
  if (table_) h = HashMix(h, static_cast<uint32_t>(table_->HashKey()));
  // The top bit is dropped so that the key is never negative.
  return static_cast<int>(h & 0x7FFFFFFF);
}

// Answers only equal (0) or different (-1), not an order. `other` must be a _W_PARA_STYLE, since
// the cast is unchecked.
int _W_PARA_STYLE::Compare(_HASH_ITEM* other) {
  const _W_PARA_STYLE* o = static_cast<const _W_PARA_STYLE*>(other);
  if (std::memcmp(&Fields(), &o->Fields(), sizeof(WParaFields)) != 0) return -1;
  if (!IsEqualTabs(*o) || !SameName(style_.get(), o->style_.get())) return -1;
  if (table_.get() != o->table_.get()) {
    if (!table_ || !o->table_ || table_->Compare(o->table_.get()) != 0) return -1;
  }
  return 0;
}

void _W_PARA_STYLE::CopyPStyle(const _W_PARA_STYLE& source, int* err) {
  const uint8_t own_ind = grfIndSet;
  // Tabs go first because only they can fail, which leaves the fields untouched on error.
  CopyTabs(source, err);
  if (*err) return;
  static_cast<WParaFields&>(*this) = source.Fields();
  grfIndSet = own_ind;
}

Ref<_W_PARA_STYLE> _W_PARA_STYLE::CloneRecord(int* err) const {
  Ref<_W_PARA_STYLE> copy = New(app(), err);
  if (!copy) return copy;
  // The indent marks and the large block's place belong to the record that was read, not to
  // the records built on it.
  copy->CopyPStyle(*this, err);
  if (*err) return nullptr;
  copy->style_ = style_;
  return copy;
}

Ref<_PARA_STYLE> _W_PARA_STYLE::Clone(int* err) { return CloneRecord(err); }

void _W_PARA_STYLE::SetTableStyle(Ref<_W_TABLE_STYLE> table) { table_ = std::move(table); }

void _W_PARA_STYLE::AddTab(int pos, uint8_t kind, int* err) {
  *err = ERR_OK;
  // Searching from the end puts a new stop after those at the same position: adding 1440 to 720,
  // 1440, 2160 inserts at index 2.
  int at = tab_pos_.Size();
  while (at > 0 && tab_pos_[at - 1] > pos) --at;
  // Both arrays grow by the one entry, or neither does.
  tab_pos_.SetApp(app());
  tab_kind_.SetApp(app());
  tab_pos_.Reserve(tab_pos_.Size() + 1, err);
  if (!*err) tab_kind_.Reserve(tab_kind_.Size() + 1, err);
  if (*err) return;
  tab_pos_.Insert(at, pos, err);
  tab_kind_.Insert(at, kind, err);
}

int _W_PARA_STYLE::DeleteTabs(int from, int to, int* err) {
  *err = ERR_OK;
  int first = -1, last = -1;
  // Takes the first stop at `from` and the last at `to`, so with 720, 1440, 1440, 2160, deleting
  // 720 to 1440 leaves only 2160.
  for (int i = 0; i < tab_pos_.Size(); ++i) {
    if (first < 0 && tab_pos_[i] == from) first = i;
    if (tab_pos_[i] == to) last = i;
  }
  if (first < 0) return -1;
  // `last` is still -1 when `to` is no stop, so this one test covers both failures.
  if (last < first) return Fail(err, ERR_FAILED, 0);
  tab_pos_.RemoveRange(first, last - first + 1);
  tab_kind_.RemoveRange(first, last - first + 1);
  return 0;
}

void _W_PARA_STYLE::DelAllTabs() {
  if (tab_pos_.Capacity() > kKeptTabCapacity) {
    tab_pos_.Free();
    tab_kind_.Free();
  } else {
    tab_pos_.Clear();
    tab_kind_.Clear();
  }
}

void _W_PARA_STYLE::CopyTabs(const _W_PARA_STYLE& source, int* err) {
  *err = ERR_OK;
  // Clearing the arrays below would empty the source too if it were this record.
  if (&source == this) return;
  tab_pos_.SetApp(app());
  tab_kind_.SetApp(app());
  tab_pos_.Reserve(source.tab_pos_.Size(), err);
  if (!*err) tab_kind_.Reserve(source.tab_kind_.Size(), err);
  if (*err) return;
  tab_pos_.Clear();
  tab_kind_.Clear();
  tab_pos_.Append(source.tab_pos_.Span(), err);
  tab_kind_.Append(source.tab_kind_.Span(), err);
}

bool _W_PARA_STYLE::IsEqualTabs(const _W_PARA_STYLE& other) const {
  const int n = tab_pos_.Size();
  if (n != other.tab_pos_.Size()) return false;
  return n == 0 || (std::memcmp(tab_pos_.Data(), other.tab_pos_.Data(), n * sizeof(int32_t)) == 0 &&
                    std::memcmp(tab_kind_.Data(), other.tab_kind_.Data(), n) == 0);
}

int _W_PARA_STYLE::seekTabwithType(int kind, int from) const {
  for (int i = from < 0 ? 0 : from; i < tab_pos_.Size(); ++i)
    if (tab_kind_[i] == kind) return tab_pos_[i];
  return 0;
}

int _W_PARA_STYLE::Bx() const {
  // The two anchor codes are numbered differently: 0 gives 2 here but 0 in By. An unset 255 gives
  // 2 in both.
  if (pcHorz == 0 || pcHorz == 255) return 2;
  return pcHorz == 2 ? 1 : 0;
}

int _W_PARA_STYLE::By() const {
  if (pcVert == 2 || pcVert == 255) return 2;
  return pcVert == 1 ? 1 : 0;
}

bool _W_PARA_STYLE::IsAbsolute() const {
  // With this bit set the other bits do not count: `grfPos` 0x11 with `fFrame` 0 is not absolute,
  // while `grfPos` 1 is.
  if (grfPos & kPosBySwitch) return fFrame != 0;
  return grfPos != 0;
}

bool _W_PARA_STYLE::IsTextPStyle(const _W_PARA_STYLE* props) {
  return props && !props->Has(kPapInTable | kPapInnerTableCell) && !props->IsAbsolute();
}

int _W_PARA_STYLE::dyaBeforeOf(const _W_BASE_PARA* para, const _W_PARA_STYLE* props) {
  if (!props) return 0;
  if (props->Has(kPapDyaBeforeAuto) && (!para || !para->Prev())) return 0;
  // Scales 1440 units to 600, so 240 becomes 100. The 64-bit product keeps large values from
  // overflowing before the division.
  return static_cast<int>(int64_t{props->dyaBefore} * 600 / 1440);
}

int _W_PARA_STYLE::dyaAfterOf(const _W_BASE_PARA* para, const _W_PARA_STYLE* props) {
  if (!props) return 0;
  // Without a paragraph, auto spacing counts as standing at the chain's end and gives 0.
  if (props->Has(kPapDyaAfterAuto) && (!para || !para->Next())) return 0;
  return static_cast<int>(int64_t{props->dyaAfter} * 600 / 1440);
}

}  // namespace zq
