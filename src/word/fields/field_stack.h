// The field stack of a layout walk. Layout hands it, in reading order, every special character
// and every character met while a field is open; the stack answers whether the character is laid
// out, and where a field makes a value of its own (page number, date, list number, symbol,
// button, equation, check box) it holds that value until layout takes it. Nested fields, in
// results and in instructions alike, each have their own entry, so an inner field's marks never
// close an outer one.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "word/fields/field.h"

namespace zq {

/// Counters that fields number with; plain values, so that layout can save and restore them
/// when it lays a column out again.
struct WFieldCounters {
  static constexpr int kLevels = 9;

  /// Paragraph `para` starts: the automatic number moves on when a field showed it. A paragraph
  /// laid out again from a point saved after its start is not counted twice.
  void ParagraphStarted(const void* para) {
    if (para && para == counted_para) return;
    counted_para = para;
    if (auto_used) {
      auto_used = false;
      ++auto_number;
    }
  }
  /// The automatic number shown by a field (every field of one paragraph shows the same).
  int TakeAutoNumber() {
    auto_used = true;
    return auto_number;
  }
  /// Advances the list-number counters for a field of `level` with start value `start` (0 none).
  void AdvanceList(int level, int start);

  int auto_number = 1;
  bool auto_used = false;
  const void* counted_para = nullptr;  // the paragraph last counted; only compared
  int list[kLevels] = {};
  int list_level = -1;  // level of the previous list-number field; -1 before the first
};

/// The mark a fed character was, when the stack acted on it.
enum class WFieldMark : uint8_t { kNone, kBegin, kSeparator, kEnd };

struct WFieldStep {
  WFieldMark mark = WFieldMark::kNone;
  /// Whether layout lays the character out; marks are never laid out.
  bool visible = true;
  /// The field whose mark this was (borrowed; the stack or a value holds it).
  _W_FIELD* field = nullptr;
  /// A value waits in `TakeValue()`, to be placed at this mark.
  bool has_value = false;
};

class _W_FIELD_STACK {
 public:
  explicit _W_FIELD_STACK(void* app) : app_(app), open_(app) {}
  _W_FIELD_STACK(const _W_FIELD_STACK&) = delete;
  _W_FIELD_STACK& operator=(const _W_FIELD_STACK&) = delete;

  /// Feeds character `offset` of `run`. Call it for every character of special runs, and for
  /// every character of other runs while `Depth()` is above 0 (outside fields a text character is
  /// always visible). A stray separator or end mark is passed over, hidden.
  WFieldStep Feed(_W_BASE_CHAR* run, int offset, const WFieldContext& context, int* err);

  /// Fields open at this point; 0 outside every field.
  int Depth() const { return open_.Size() + overflow_; }
  /// Whether characters at this point are laid out: inside no field, or inside shown results only.
  bool Visible() const { return hidden_ == 0 && overflow_ == 0; }
  /// Inside the result of a SHAPE field, whose inline pictures are not laid out.
  bool HidesPictures() const { return shape_results_ > 0; }
  /// The innermost open field, or null.
  _W_FIELD* Top() const { return open_.Empty() ? nullptr : open_.Last().get(); }

  /// The value made at the last mark fed, once.
  Owned<_W_FIELD_VALUE> TakeValue() { return std::move(value_); }

  /// Closes every field (a new story begins); counters stay.
  void Reset();
  /// Becomes a copy of `other`, open fields and counters included, so that layout can return to
  /// a point it saved and walk on from there.
  void CopyFrom(const _W_FIELD_STACK& other, int* err);

  WFieldCounters counters;

 private:
  void Begin(_W_BASE_CHAR* run, int offset, WFieldStep* step, int* err);
  void Separator(_W_BASE_CHAR* run, int offset, const WFieldContext& context, WFieldStep* step, int* err);
  void End(_W_BASE_CHAR* run, int offset, const WFieldContext& context, WFieldStep* step, int* err);
  void Recount();

  void* app_;
  Array<Ref<_W_FIELD>> open_;
  Owned<_W_FIELD_VALUE> value_;
  Ref<_W_FIELD> closed_;   // the field of the last end mark, alive until the next feed
  int overflow_ = 0;       // begin marks beyond the nesting limit, not kept
  int hidden_ = 0;         // open fields whose text is not laid out
  int shape_results_ = 0;  // open SHAPE fields in their result
};

}  // namespace zq
