/*
 * Gathers a field's instruction one character at a time into a flat text, with spans that lead
 * from each text position back to its run and offset. AddCode fills both arrays in step, and
 * EndInstruction then looks up the kind, which stays 0 until that call. Locate searches the spans,
 * while DateTimePicture cuts its view out of the text itself.
 */
#include "word/fields/field.h"

#include <algorithm>

#include "base/limits.h"
#include "base/numbers/date_time.h"
#include "word/fields/equation.h"
#include "word/fields/field_kinds.h"

namespace zq {

bool WFieldContext::Now(CalendarTime* out) const {
  _DateTime now;  // read in place: asking the clock needs no memory
  now.getTime();
  *out = {now.year, now.month, now.day, now.weekday - 1, now.hour, now.minute, now.second};
  return true;
}

_W_FIELD_VALUE::~_W_FIELD_VALUE() = default;

void _W_FIELD::Construct(_W_BASE_CHAR* run, int offset, int level, int* err) {
  text_.SetApp(app());
  spans_.SetApp(app());
  begin_run_ = run;
  begin_offset_ = offset;
  level_ = level;
}

void _W_FIELD::AddCode(_W_BASE_CHAR* run, int offset, int ch, int* err) {
  if (run->CharStyle() && !run->CharStyle()->fSpec && run->Type() != kRunSpec) state_.props_run = run;
  // Past the limit a character is dropped without an error, yet its run has already been noted
  // above for the properties.
  if (text_.Size() >= limits::kFieldInstruction) return;
  const int at = text_.Size();
  text_.Add(static_cast<uint16_t>(ch), err);
  if (*err) return;
  if (!spans_.Empty()) {
    WCodeSpan& last = spans_.Last();
    if (last.run == run && last.run_from + last.count == offset && last.text_from + last.count == at) {
      ++last.count;
      return;
    }
  }
  spans_.Add({run, offset, at, 1}, err);
  // Text and spans must cover the same characters, so one that got no span is taken out again.
  if (*err) text_.RemoveAt(at);
}

void _W_FIELD::EndInstruction() {
  state_.part = WFieldPart::kResult;
  state_.kind = FieldKindOf(text_.Span());
}

bool _W_FIELD::Locate(int i, _W_BASE_CHAR** run, int* offset) const {
  if (i < 0 || i >= text_.Size()) return false;
  // The last span that starts at or before `i`.
  const WCodeSpan* first = spans_.begin();
  // Finds the first span that starts after `i`; the one before it is the candidate. With spans
  // starting at 0 and 5, `i` = 5 gives the second.
  const WCodeSpan* it =
      std::upper_bound(first, spans_.end(), i, [](int v, const WCodeSpan& s) { return v < s.text_from; });
  if (it == first) return false;
  const WCodeSpan& span = *(it - 1);
  if (i >= span.text_from + span.count) return false;
  *run = span.run;
  *offset = span.run_from + (i - span.text_from);
  return true;
}

_W_CHAR_STYLE* _W_FIELD::CharStyle() const {
  if (state_.props_run) return state_.props_run->CharStyle();
  return begin_run_ ? begin_run_->CharStyle() : nullptr;
}

// The first `\@` decides. The result is a view into `text_`, not a copy, and without a closing
// quote it runs to the end of the text.
std::span<const uint16_t> _W_FIELD::DateTimePicture() const {
  const std::span<const uint16_t> s = text_.Span();
  const int n = static_cast<int>(s.size());
  for (int i = 0; i + 1 < n; ++i) {
    if (s[i] != '\\' || s[i + 1] != '@') continue;
    int open = i + 2;
    while (open < n && s[open] != '"') ++open;
    if (open >= n) return {};
    int close = open + 1;
    while (close < n && s[close] != '"') ++close;
    return s.subspan(open + 1, close - open - 1);
  }
  return {};
}

Ref<_W_FIELD> _W_FIELD::Clone(int* err) const {
  Ref<_W_FIELD> copy = New(app(), begin_run_, begin_offset_, level_, err);
  if (*err) return nullptr;
  copy->text_.Reserve(text_.Size(), err);
  copy->spans_.Reserve(spans_.Size(), err);
  if (*err) return nullptr;
  for (uint16_t ch : text_) copy->text_.Add(ch, err);
  for (const WCodeSpan& s : spans_) copy->spans_.Add(s, err);
  copy->state_ = state_;
  return copy;
}

}  // namespace zq
