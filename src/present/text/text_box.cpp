/*
 * Stores the text of a shape and the runs that format it, and resolves the formatting of .ppt runs
 * on demand. Readers append characters, fields and links to the text box and add runs to its
 * property object; default runs fill in where there are none. Runs, fields and links refer to the
 * text by character index, and fields and links are kept sorted as they are inserted. To resolve a
 * .ppt run, the master style goes into a scratch style first and the run's record is parsed over
 * it, so the result lasts only until that scratch is used again.
 */
#include "present/text/text_box.h"

#include <algorithm>

namespace zq {

namespace {

// [first, first + count) with both ends at 0 or above, in 64 bits so that no sum overflows.
void Span(int first, int count, int* from, int* to) {
  // A negative start is cut off rather than shifted: first -3 with count 5 gives [0, 2), and first
  // 4 with count -1 gives the empty run [4, 4).
  const int64_t a = std::max(first, 0);
  const int64_t b = std::clamp<int64_t>(int64_t{first} + std::max(count, 0), a, INT32_MAX);
  *from = static_cast<int>(a);
  *to = static_cast<int>(b);
}

}  // namespace

// Must run before Update_Style, which only overlays the record. Mode -1 copies sizes unscaled, and
// without a master the scratch is reset so that nothing of the previously resolved run shows
// through.
void _PPT_ParaItem_97::Update_MasterStyle(_PPT_PARA_STYLE* scratch, const _PPT_PARA_STYLE* master, int* err) {
  if (master)
    scratch->CopyFrom(master, err, -1);
  else
    scratch->Close();
}

_PPT_PARA_STYLE* _PPT_ParaItem_97::Update_Style(_PPT_PARA_STYLE* scratch, int mode, int* err) {
  ByteCursor in(record.Data(), static_cast<size_t>(record.Size()));
  int status = ERR_OK;
  if (!record.Empty()) scratch->Parse(mode, in, &status);  // a short record keeps what it gave
  // Only a shortage of memory reaches the caller; a corrupt record still yields a usable style.
  if (status == ERR_NO_MEMORY) *err = status;
  return scratch;
}

void _PPT_CharItem_97::Update_MasterStyle(_PPT_CHAR_STYLE* scratch, const _PPT_CHAR_STYLE* master, int* err) {
  if (master)
    scratch->CopyFrom(master, -1);
  else
    scratch->Close();
}

_PPT_CHAR_STYLE* _PPT_CharItem_97::Update_Style(_PPT_CHAR_STYLE* scratch, int mode, int* err) {
  ByteCursor in(record.Data(), static_cast<size_t>(record.Size()));
  int status = ERR_OK;
  if (!record.Empty()) scratch->Parse(in, &status);
  return scratch;
}

// Runs and ruler.

void _PPT_StyleTxProp::Construct(bool open_xml, int* err) {
  tabs.SetApp(app());
  paras_.SetApp(app());
  chars_.SetApp(app());
  scratch_para = _PPT_PARA_STYLE::New(app(), err);
  if (!scratch_para) return;
  if (open_xml)
    scratch_char = _PPT_CHAR_STYLE_7::New(app(), err);
  else
    scratch_char = _PPT_CHAR_STYLE::New(app(), err);
}

template <class Item, class List>
static Item* Append(void* app, List& list, int* err) {
  Owned<Item> item = Make<Item>(app, err);
  if (!item) return nullptr;
  // The pointer is taken before ownership moves into the list. It stays valid when the list grows,
  // because the list holds owners and not the items themselves.
  Item* raw = item.get();
  if (!list.Add(std::move(item), err)) return nullptr;
  return raw;
}

void _PPT_StyleTxProp::Add_Para(int first, int count, int level, _PPT_PARA_STYLE* style, int* err) {
  auto* run = Append<_PPT_ParaItem_7>(app(), paras_, err);
  if (!run) return;
  Span(first, count, &run->first, &run->end);
  run->level = level;
  run->style = Ref<_PPT_PARA_STYLE>(style);
}

void _PPT_StyleTxProp::Add_Char(int first, int count, _PPT_CHAR_STYLE* style, int* err) {
  auto* run = Append<_PPT_CharItem_7>(app(), chars_, err);
  if (!run) return;
  Span(first, count, &run->first, &run->end);
  run->style = Ref<_PPT_CHAR_STYLE>(style);
}

void _PPT_StyleTxProp::Add_Para97(int first, int count, int level, std::span<const uint8_t> record,
                                  int* err) {
  // Built here and not through Append, since the item takes its record bytes at construction.
  Owned<_PPT_ParaItem_97> run = Make<_PPT_ParaItem_97>(app(), err, record);
  if (!run) return;
  Span(first, count, &run->first, &run->end);
  run->level = level;
  paras_.Add(std::move(run), err);
}

void _PPT_StyleTxProp::Add_Char97(int first, int count, std::span<const uint8_t> record, int* err) {
  Owned<_PPT_CharItem_97> run = Make<_PPT_CharItem_97>(app(), err, record);
  if (!run) return;
  Span(first, count, &run->first, &run->end);
  chars_.Add(std::move(run), err);
}

void _PPT_StyleTxProp::CreateDefaultTextProp(const _STRING* text, int length, int* err) {
  *err = ERR_OK;
  if (paras_.Empty()) {
    auto add = [&](int first, int end) {
      auto* run = Append<_PPT_ParaItem>(app(), paras_, err);
      if (!run) return;
      Span(first, end - first, &run->first, &run->end);
      run->level = 0;
    };
    // Each paragraph gets a run of its own, so that each takes its level's bullet and spacing.
    constexpr uint16_t kParagraphMark = 13;
    const int marks = text ? std::min(length, text->Length()) : 0;
    int first = 0;
    for (int i = 0; i < marks && !*err; ++i) {
      // The mark belongs to the paragraph it ends: "ab", mark, "cd" with length 5 gives [0, 3) and
      // then [3, 5).
      if (text->GetAt(i) != kParagraphMark) continue;
      add(first, i + 1);
      first = i + 1;
    }
    // Text that ends in a mark gets no extra run, while empty text still gets [0, 0), so there is
    // at least one paragraph.
    if (!*err && (first < length || first == 0)) add(first, length);
    if (*err) return;
  }
  // An empty record overrides nothing, so the run resolves to the plain master style.
  if (chars_.Empty()) Add_Char97(0, length, {}, err);
}

void _PPT_StyleTxProp::ClampRuns(int length) {
  length = std::max(length, 0);
  for (auto& run : paras_) {
    // The start is lowered first because it is the lower bound for the end. With length 10, [4,
    // 20) becomes [4, 10) and [12, 20) becomes the empty [10, 10).
    run->first = std::min(run->first, length);
    run->end = std::clamp(run->end, run->first, length);
  }
  for (auto& run : chars_) {
    run->first = std::min(run->first, length);
    run->end = std::clamp(run->end, run->first, length);
  }
}

void _PPT_StyleTxProp::ResetAlign() {
  for (auto& run : paras_) run->lines.reset();
}

// Clears margins and indents already set, so call it before the setters. A count outside 1 to 5
// leaves the ruler as it was.
void _PPT_StyleTxProp::AllocLevels(int count) {
  if (count < 1 || count > kMaxRulerLevels) return;
  level_count_ = count;
  std::fill(std::begin(margins_), std::end(margins_), -1);
  std::fill(std::begin(indents_), std::end(indents_), -1);
}

void _PPT_StyleTxProp::SetLevelMargin(int level, int value) {
  if (InRuler(level)) margins_[level] = value;
}

void _PPT_StyleTxProp::SetLevelIndent(int level, int value) {
  if (InRuler(level)) indents_[level] = value;
}

// Text box.

void _PPT_TxBx::Construct(bool open_xml, int* err) {
  open_xml_ = open_xml;
  widths.SetApp(app());
  fields_.SetApp(app());
  links_.SetApp(app());
  runs_ = _PPT_StyleTxProp::New(app(), open_xml, err);
}

void _PPT_TxBx::Widen(int* err) {
  Ref<_STRING> wide = _STRING::New(app(), 2, err);
  if (!wide) return;
  const int n = text_->Length();
  // The copy is completed before it replaces the text, so a failure midway leaves the old string
  // in place.
  for (int i = 0; i < n && *err == ERR_OK; ++i) wide->Add(text_->GetAt(i), err);
  if (*err) return;
  text_ = std::move(wide);
}

void _PPT_TxBx::Add_Char(uint16_t ch, int* err) {
  if (!text_) {
    text_ = _STRING::New(app(), ch < 128 ? 1 : 2, err);
    if (!text_) return;
  } else if (ch >= 128 && text_->Type() == 1) {
    Widen(err);
    if (*err) return;
  }
  text_->Add(ch, err);
}

void _PPT_TxBx::Add_String(const _STRING* s, int* err) {
  if (!s) return;
  const int n = s->Length();
  if (!text_) {
    text_ = _STRING::New(app(), s->Type() == 1 ? 1 : 2, err);
    if (!text_) return;
  }
  // The characters decide, not the source's type: a one-byte source may hold values of 128 and
  // above, which also need wide text.
  bool narrow = true;
  for (int i = 0; i < n && narrow; ++i) narrow = s->GetAt(i) < 128;
  if (text_->Type() == 1 && !narrow) {
    Widen(err);
    if (*err) return;
  }
  for (int i = 0; i < n && *err == ERR_OK; ++i) text_->Add(s->GetAt(i), err);
}

void _PPT_TxBx::AddField(int kind, int position, int* err) {
  int at = fields_.Size();
  while (at > 0 && fields_[at - 1].position > position) --at;
  if (at > 0 && fields_[at - 1].position == position) {
    fields_[at - 1].kind = kind;
    return;
  }
  fields_.Insert(at, Field{position, kind}, err);
}

void _PPT_TxBx::Add_Field(int kind, int* err) {
  // Recorded before the "*" is added, so that the current length is the index the "*" will take.
  AddField(kind, Length(), err);
  if (*err) return;
  Add_Char('*', err);
}

int _PPT_TxBx::FieldAt(int position) const {
  const Field* begin = fields_.begin();
  const Field* end = fields_.end();
  const Field* hit =
      std::lower_bound(begin, end, position, [](const Field& f, int p) { return f.position < p; });
  return hit != end && hit->position == position ? hit->kind : 0;
}

void _PPT_TxBx::CheckParaInfo(int* err) {
  if (runs_->IsEmpty()) runs_->CreateDefaultTextProp(text_.get(), Length(), err);
}

void _PPT_TxBx::CreateEmptyPara(int* err) {
  // Tests character runs, where CheckParaInfo tests paragraph runs; runs of the other sort that
  // already exist are kept.
  if (runs_->CharCount() > 0) return;
  if (!text_) {
    text_ = _STRING::New(app(), 1, err);
    if (!text_) return;
  }
  runs_->CreateDefaultTextProp(text_.get(), Length(), err);
}

void _PPT_TxBx::AddInteract(int first, int end, _MS_Hyperlink* link, int* err) {
  // Links with an equal start keep the order in which they were added, and queries return the
  // earliest.
  int at = links_.Size();
  while (at > 0 && links_[at - 1].first > first) --at;
  links_.Insert(at, PptTxInteract{first, end, link}, err);
}

const PptTxInteract* _PPT_TxBx::QueryTxInteractive(int first, int end) const {
  if (end < first || first < 0) return nullptr;
  for (const PptTxInteract& r : links_) {
    // Both ends count as inside, so a link from 3 to 5 matches a query from 5 to 8.
    const bool starts_in = r.first >= first && r.first <= end;
    const bool ends_in = r.end >= first && r.end <= end;
    const bool encloses = r.first <= first && r.end >= end;
    if (starts_in || ends_in || encloses) return &r;
  }
  return nullptr;
}

int _PPT_TxBx::CharWidths(int first, int end) const {
  if (first < 0 || first >= end || widths.Size() < end) return 0;
  int64_t sum = 0;
  for (int i = first; i < end; ++i) sum += widths[i];
  return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace zq
