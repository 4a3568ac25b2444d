/*
 * Reads characters across run borders, copies stretches of runs and trims text runs. A run without
 * a string counts as length 0, and the neighbour searches pass over it like an empty one. In a
 * text run width i belongs to character i, but the widths may stop short of the text, so width
 * code is bounded by their own count. A copied run starts with no widths and no neighbours.
 */
#include "word/model/runs.h"

namespace zq {

// An index of -1 asks for this run's own first character. Runs of length 0 are passed over, so a
// bookmark between two letters does not hide the second.
int _W_BASE_CHAR::NextChar(int i) const {
  if (i + 1 < Length()) return CharAt(i + 1);
  for (const _W_BASE_CHAR* run = next_; run; run = run->next_)
    if (run->Length() > 0) return run->CharAt(0);
  return 0;
}

// An index equal to the length gives this run's last character: with 5 characters, 5 reads index
// 4, while 0 goes back to the runs before.
int _W_BASE_CHAR::PrevChar(int i) const {
  if (i - 1 >= 0 && i - 1 < Length()) return CharAt(i - 1);
  for (const _W_BASE_CHAR* run = prev_; run; run = run->prev_)
    if (run->Length() > 0) return run->CharAt(run->Length() - 1);
  return 0;
}

bool _W_BASE_CHAR::HasLink(const _W_BASE_CHAR* start, const _W_BASE_CHAR* a, const _W_BASE_CHAR* b) {
  for (const _W_BASE_CHAR* run = start; run; run = run->next_) {
    // Tested before `a`, so when both are the same run the answer is true.
    if (run == b) return true;
    if (run == a) return false;
  }
  return false;
}

void _W_BASE_CHAR::CreateStr(int kind, int* err) {
  text_ = _TEXT_STR::New(app(), kind == kStrBytes ? kStrBytes : kStrUnicode, err);
}

void _W_BASE_CHAR::AddChar(int ch, int* err) {
  if (!text_) return Fail(err, ERR_FAILED);
  *err = ERR_OK;
  text_->Add(ch, err);
}

Ref<_W_BASE_CHAR> _W_BASE_CHAR::New(void* app, const _W_BASE_CHAR* source, int from, int to, int* err) {
  if (!source) return Fail(err, ERR_BAD_ARGUMENT, Ref<_W_BASE_CHAR>());
  // The copy shares the source's property object, so a change made inside that object shows in
  // both runs.
  Ref<_W_CHAR_STYLE> props(source->CharStyle());
  Ref<_W_BASE_CHAR> run;
  switch (source->Type()) {
    case kRunText:
      run = Make<_W_TEXT_CHAR>(app, err, props, -1);
      break;
    case kRunSpec:
      run = Make<_W_SPEC_CHAR>(app, err, props, -1);
      break;
    case kRunTab: {
      Ref<_W_TAB_CHAR> tab = Make<_W_TAB_CHAR>(app, err, props, -1);
      if (tab) tab->tab = static_cast<const _W_TAB_CHAR*>(source)->tab;
      run = std::move(tab);
      break;
    }
    default:
      return Fail(err, ERR_FAILED, Ref<_W_BASE_CHAR>());
  }
  if (!run || !source->Text()) return run;
  const int n = source->Length();
  if (to < 0 || to > n) to = n;
  if (from < 0) from = 0;
  // With 10 characters, `from` 4 and `to` -1, `to` has become 10 and six characters are copied. A
  // reversed range asks for a count of 0.
  run->text_ = source->Text()->Copy(from, err, to > from ? to - from : 0);
  return *err ? Ref<_W_BASE_CHAR>() : run;
}

Ref<_W_TEXT_CHAR> _W_TEXT_CHAR::NewEmpty(void* app, Ref<_W_CHAR_STYLE> props, int* err, int kind) {
  Ref<_W_TEXT_CHAR> run = New(app, std::move(props), -1, err);
  if (run) run->CreateStr(kind, err);
  return *err ? nullptr : run;
}

float _W_TEXT_CHAR::Widths(int from, int to) const {
  if (from < 0) from = 0;
  // Characters not yet measured add nothing to the sum.
  if (to > widths_.Size()) to = widths_.Size();
  float sum = 0;
  for (int i = from; i < to; ++i) sum += widths_[i];
  return sum;
}

void _W_TEXT_CHAR::DeleteString(int from, int to) {
  if (!text_ || from < 0 || to - from < 1) return;
  if (to > Length()) to = Length();
  if (to <= from) return;
  text_->DeleteString(from, to);
  // Text and widths are cut at the same indexes to stay in step. With 6 characters, 4 widths and
  // the range 2 to 10, the text loses 2 to 5 and the widths lose 2 and 3.
  if (from < widths_.Size()) widths_.RemoveRange(from, (to < widths_.Size() ? to : widths_.Size()) - from);
}

Ref<_W_TAB_CHAR> _W_TAB_CHAR::New(void* app, const _W_TAB_CHAR& source, int* err) {
  Ref<_W_TAB_CHAR> run = New(app, Ref<_W_CHAR_STYLE>(source.CharStyle()), -1, err);
  if (!run) return run;
  run->tab = source.tab;
  run->CreateStr(kStrBytes, err);
  if (!*err) run->AddChar(kCharTab, err);
  return *err ? nullptr : run;
}

}  // namespace zq
