// The values fields make in place of their results: page numbers and counts, dates and times at
// the separator; automatic and list numbers, symbols, buttons, equations and check boxes at the
// end mark. Each answers null (status unchanged) when the field cannot make its value, and the
// stack then shows the stored result, or nothing for a field without one.
#pragma once

#include "word/fields/field.h"
#include "word/fields/field_kinds.h"
#include "word/fields/field_stack.h"

namespace zq {

Owned<_W_FIELD_VALUE> MakeSeparatorValue(void* app, _W_FIELD* field, const WFieldContext& context, int* err);
Owned<_W_FIELD_VALUE> MakeEndValue(void* app, _W_FIELD* field, WFieldCounters* counters,
                                   const WFieldContext& context, int* err);

/// The text of a list-number field after the counters have advanced for it.
void WriteListNumber(const WFieldCounters& counters, const WListSwitches& switches, _TEXT_STR* out, int* err);

}  // namespace zq
