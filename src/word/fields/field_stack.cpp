/*
 * Turns a stream of characters into show-or-hide answers by keeping a stack of open fields. Feed
 * dispatches the marks: Begin pushes a field, Separator ends its instruction and decides whether
 * its stored result shows, and End pops it; text inside an instruction is gathered by the field.
 * The hidden and SHAPE counts are derived from the stack, so Recount has to follow each change to
 * it or to a shown flag.
 */
#include "word/fields/field_stack.h"

#include <algorithm>

#include "base/limits.h"
#include "word/fields/field_kinds.h"
#include "word/fields/field_values.h"

namespace zq {

void WFieldCounters::AdvanceList(int level, int start) {
  level = std::clamp(level, 0, kLevels - 1);
  // A start value at the same or a shallower level restarts the whole list, shallower levels
  // included: with counters 2, 3, 1 and last level 2, level 1 with start 5 leaves 0, 5, 0.
  if (start >= 1 && list_level >= level) {
    std::fill(list, list + kLevels, 0);
  } else if (level < list_level) {
    std::fill(list + level + 1, list + kLevels, 0);
  } else if (level > list_level) {
    // Levels jumped over count as 1, so a first field at level 2 gives 1, 1, 1.
    for (int l = std::max(list_level + 1, 0); l < level; ++l) list[l] = 1;
  }
  list[level] = start >= 1 ? start : std::min(list[level] + 1, 32767);
  list_level = level;
}

WFieldStep _W_FIELD_STACK::Feed(_W_BASE_CHAR* run, int offset, const WFieldContext& context, int* err) {
  value_ = nullptr;
  closed_ = nullptr;
  WFieldStep step;
  const int ch = run->CharAt(offset);
  if (run->Type() == kRunSpec) {
    switch (ch) {
      case kSpecFieldBegin:
        Begin(run, offset, &step, err);
        return step;
      case kSpecFieldSeparator:
        Separator(run, offset, context, &step, err);
        return step;
      case kSpecFieldEnd:
        End(run, offset, context, &step, err);
        return step;
      case kSpecPicture:
        // A check-box field from a .docx file carries its checked state as this character.
        if (_W_FIELD* top = Top()) top->state_.checked = true;
        step.visible = Visible() && !HidesPictures();
        return step;
      default:
        step.visible = Visible();
        return step;
    }
  }
  step.visible = Visible();
  if (Depth() == 0 || overflow_ > 0) return step;
  // The innermost field still in its instruction takes the character, unless a field nested
  // there is in its own instruction: nested instructions are not part of the outer one.
  for (int i = open_.Size() - 1; i >= 0; --i) {
    // Fields already in their result are passed over, so the result of a field nested in an
    // instruction becomes part of the outer instruction.
    _W_FIELD* field = open_[i].get();
    if (field->Part() == WFieldPart::kInstruction) {
      field->AddCode(run, offset, ch, err);
      break;
    }
  }
  return step;
}

void _W_FIELD_STACK::Begin(_W_BASE_CHAR* run, int offset, WFieldStep* step, int* err) {
  step->mark = WFieldMark::kBegin;
  step->visible = false;
  // Once one begin mark overflows, later ones are only counted too, so that end marks use up the
  // count before a kept field closes.
  if (open_.Size() >= limits::kFieldDepth || overflow_ > 0) {
    ++overflow_;
    return;
  }
  Ref<_W_FIELD> field = _W_FIELD::New(app_, run, offset, Depth(), err);
  if (*err) return;
  step->field = field.get();
  open_.Add(std::move(field), err);
  Recount();
}

void _W_FIELD_STACK::Separator(_W_BASE_CHAR* run, int offset, const WFieldContext& context, WFieldStep* step,
                               int* err) {
  step->visible = false;
  _W_FIELD* field = Top();
  if (overflow_ > 0 || !field || field->Part() != WFieldPart::kInstruction) return;
  step->mark = WFieldMark::kSeparator;
  step->field = field;
  field->state_.separator_run = run;
  field->state_.separator_offset = offset;
  // Until the recount at the end, hidden_ still includes this field for its instruction, so 1
  // means that nothing around it is hidden.
  field->EndInstruction();
  // Only a field whose surroundings are laid out makes a value.
  const bool outer_visible = hidden_ == 1;
  switch (ResultUseOf(field->Kind())) {
    case WResultUse::kShow:
      field->state_.result_shown = true;
      break;
    case WResultUse::kHide:
      field->state_.result_shown = false;
      break;
    case WResultUse::kValue:
      // Without a value of its own the stored result stands.
      if (outer_visible) value_ = MakeSeparatorValue(app_, field, context, err);
      field->state_.result_shown = !value_;
      break;
  }
  step->has_value = static_cast<bool>(value_);
  Recount();
}

void _W_FIELD_STACK::End(_W_BASE_CHAR* run, int offset, const WFieldContext& context, WFieldStep* step,
                         int* err) {
  step->visible = false;
  if (overflow_ > 0) {
    --overflow_;
    step->mark = WFieldMark::kEnd;
    return;
  }
  if (open_.Empty()) return;  // an end mark without a begin mark closes nothing
  closed_ = std::move(open_.Last());
  open_.RemoveAt(open_.Size() - 1);
  // Recounted before Visible() is asked below, so that the answer is about the surroundings and
  // not the closed field.
  Recount();
  _W_FIELD* field = closed_.get();
  step->mark = WFieldMark::kEnd;
  step->field = field;
  field->state_.end_run = run;
  field->state_.end_offset = offset;
  const bool had_separator = field->HasSeparator();
  if (!had_separator) field->EndInstruction();
  // A check box waits for its end mark even after a separator, because its checked state is
  // collected from the characters before it.
  if (Visible() && (!had_separator || field->Kind() == kFieldFormCheckBox))
    value_ = MakeEndValue(app_, field, &counters, context, err);
  step->has_value = static_cast<bool>(value_);
}

void _W_FIELD_STACK::Recount() {
  hidden_ = 0;
  shape_results_ = 0;
  for (const Ref<_W_FIELD>& f : open_) {
    if (!f->ResultShown()) ++hidden_;
    if (f->ResultShown() && f->Kind() == kFieldShape) ++shape_results_;
  }
}

void _W_FIELD_STACK::Reset() {
  open_.Clear();
  overflow_ = 0;
  value_ = nullptr;
  closed_ = nullptr;
  Recount();
}

// `other` has to be a different stack, since Reset empties this one first. The fields are cloned
// so that each walk changes its own; a failed copy leaves no open field and the old counters.
void _W_FIELD_STACK::CopyFrom(const _W_FIELD_STACK& other, int* err) {
  Reset();
  for (const Ref<_W_FIELD>& f : other.open_) {
    Ref<_W_FIELD> copy = f->Clone(err);
    if (*err) return Reset();
    open_.Add(std::move(copy), err);
    if (*err) return Reset();
  }
  overflow_ = other.overflow_;
  counters = other.counters;
  Recount();
}

}  // namespace zq
