/*
 * Builds the text of the spreadsheet model from UTF-16 units, Latin-1 characters or code-page
 * bytes, and attaches font runs and a phonetic guide to it. The factories start from an empty
 * string, fill `text_` and return null once `err` is set, so a half-filled string is not handed
 * out. Font runs and phonetics go through `MakeExtra`, which creates their side block on first
 * need. Both are checked against the current length of `text_`, so the text has to be set before
 * them.
 */
#include "sheet/model/x_string.h"

#include <algorithm>
#include <cstring>

#include "base/codepages/codepage_string.h"

namespace zq {

Ref<_X_STRING> _X_STRING::New(void* app, std::span<const uint16_t> text, int* err) {
  Ref<_X_STRING> s = New(app, err);
  if (s) s->SetText(text, err);
  return *err ? Ref<_X_STRING>() : s;
}

Ref<_X_STRING> _X_STRING::FromAscii(void* app, const char* text, int* err) {
  Ref<_X_STRING> s = New(app, err);
  if (!s) return s;
  const size_t n = std::strlen(text);
  s->text_.Reserve(static_cast<int>(n), err);
  // The cast to unsigned char keeps Latin-1 intact: where char is signed, 0xE9 would otherwise
  // widen to 0xFFE9 instead of 0x00E9.
  for (size_t i = 0; i < n && !*err; ++i) s->text_.Add(static_cast<unsigned char>(text[i]), err);
  return *err ? Ref<_X_STRING>() : s;
}

Ref<_X_STRING> _X_STRING::FromBytes(void* app, int codepage, std::span<const uint8_t> bytes, int* err) {
  constexpr int kWestern = 1252;
  constexpr int kMacWestern = 0x8001;
  Ref<_X_STRING> s = New(app, err);
  if (!s || bytes.empty()) return s;
  const int count = static_cast<int>(bytes.size());
  // The page asked for comes first, then 1252 as a second chance. A failed conversion stays in
  // `step` and leaves `err` alone; only lack of memory ends the attempt at once.
  for (int page : {codepage == 0 || codepage == kMacWestern ? kWestern : codepage, kWestern}) {
    int step = 0;
    Owned<_UNI_STR> text = NewCodepageString(app, page, bytes.data(), 0, count, &step);
    if (step == ERR_NO_MEMORY) return Fail(err, step, Ref<_X_STRING>());
    if (!step && text) {
      s->text_.Reserve(text->Length(), err);
      for (int i = 0; i < text->Length() && !*err; ++i)
        s->text_.Add(static_cast<uint16_t>(text->GetAt(i)), err);
      return *err ? Ref<_X_STRING>() : s;
    }
  }
  // Without any converter the bytes stand for themselves.
  s->text_.Reserve(count, err);
  for (uint8_t b : bytes) s->text_.Add(b, err);
  return *err ? Ref<_X_STRING>() : s;
}

void _X_STRING::SetText(std::span<const uint16_t> text, int* err) {
  text_.Clear();
  text_.Append(text, err);
}

bool _X_STRING::MakeExtra(int* err) {
  if (!extra_) {
    extra_ = Make<Extra>(app(), err);
    if (extra_) {
      extra_->runs.SetApp(app());
      extra_->phonetic.SetApp(app());
      extra_->phonetic_runs.SetApp(app());
    }
  }
  return extra_.get() != nullptr;
}

void _X_STRING::AddFormat(int pos, int font, int* err) {
  if (pos < 0 || pos > text_.Size()) return;
  // Positions must strictly ascend, because `FontAt` finds its run by binary search.
  if (extra_ && !extra_->runs.Empty() && extra_->runs.Last().pos >= pos) return;
  if (MakeExtra(err)) extra_->runs.Add({pos, font}, err);
}

void _X_STRING::AddOrReplaceFormat(int pos, int font, int* err) {
  if (extra_ && !extra_->runs.Empty() && extra_->runs.Last().pos == pos) {
    extra_->runs.Last().font = font;
    return;
  }
  AddFormat(pos, font, err);
}

int _X_STRING::FontAt(int pos) const {
  const auto runs = Runs();
  // Finds the first run after `pos` and steps back one. With runs at 0 (font 5) and 3 (font 7),
  // unit 2 gets 5 and unit 3 gets 7.
  auto it =
      std::upper_bound(runs.begin(), runs.end(), pos, [](int p, const TextRun& r) { return p < r.pos; });
  return it == runs.begin() ? -1 : (it - 1)->font;
}

void _X_STRING::SetPhonetic(const PhoneticGuide& guide, int* err) {
  // An empty guide on a plain string allocates nothing; on a string with a side block it goes on
  // and clears the old guide.
  if (guide.text.empty() && !extra_) return;
  if (!MakeExtra(err)) return;
  extra_->phonetic.Clear();
  extra_->phonetic_runs.Clear();
  extra_->phonetic.Append(guide.text, err);
  extra_->phonetic_font = guide.font;
  extra_->phonetic_align = guide.align >= 0 && guide.align <= PhoneticGuide::kDistributed ? guide.align : 0;
  extra_->phonetic_type = guide.type >= 0 && guide.type <= PhoneticGuide::kNoConversion
                              ? guide.type
                              : PhoneticGuide::kNoConversion;
  guide.ForEachSoundRun(text_.Size(), [&](const PhoneticRun& r) {
    extra_->phonetic_runs.Add(r, err);
    return !*err;
  });
}

PhoneticGuide _X_STRING::Guide() const {
  PhoneticGuide g;
  if (!extra_) return g;
  // The spans view the arrays in `extra_`, so the guide must not outlive this string or a change
  // of its phonetics.
  g.text = extra_->phonetic.Span();
  g.runs = extra_->phonetic_runs.Span();
  g.font = extra_->phonetic_font;
  g.align = extra_->phonetic_align;
  g.type = extra_->phonetic_type;
  return g;
}

bool _X_STRING::SameText(std::span<const uint16_t> other) const {
  // Sizes are compared first, since `std::equal` reads as many units from `text_` as `other` has.
  return other.size() == static_cast<size_t>(text_.Size()) &&
         std::equal(other.begin(), other.end(), text_.begin());
}

bool _X_STRING::SameText(const _X_STRING* other) const { return other && SameText(other->Text()); }

Ref<_STRING> _X_STRING::ToString(int* err) const {
  return _STRING::New(app(), text_.Data(), text_.Size(), err);
}

}  // namespace zq
