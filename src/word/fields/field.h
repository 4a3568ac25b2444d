// One field of a story as layout meets it: the begin mark, the instruction text gathered from
// the runs that hold it (with the run and offset of every character), the separator and end
// marks, and the field's kind. Also the context through which a field asks layout for page
// numbers, the time and measured sizes, and the value a field makes in place of its result.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/numbers/date_names.h"
#include "base/objects/object.h"
#include "base/strings/text_str.h"
#include "word/fields/equation.h"
#include "word/model/runs.h"

namespace zq {

/// What a field needs to know of the layout that meets it.
class WFieldContext {
 public:
  /// Measured size of characters [from, to) of a run, document units.
  struct Metrics {
    float width = 0;
    int height = 0;
    int ascent = 0;
  };

  /// The number of the page being laid out, as shown (restarts applied).
  virtual int PageNumber() const { return 1; }
  /// The page-number format code of the current section.
  virtual int PageNumberFormat() const { return 0; }
  /// The pages counted so far.
  virtual int PageCount() const { return 1; }
  /// The local date and time; false when the clock cannot be read.
  virtual bool Now(CalendarTime* out) const;
  virtual Metrics Measure(_W_BASE_CHAR* run, int from, int to) const { return {}; }

 protected:
  ~WFieldContext() = default;
};

/// Which part of its field the walk is in.
enum class WFieldPart : uint8_t { kInstruction, kResult };

/// Where one piece of instruction text lies: characters [text_from, text_from + count) of the
/// instruction are characters [run_from, run_from + count) of `run`.
struct WCodeSpan {
  _W_BASE_CHAR* run = nullptr;
  int run_from = 0;
  int text_from = 0;
  int count = 0;
};

class _W_FIELD final : public _REF_CLASS {
 public:
  /// A field opened by the begin mark at `offset` of `run`, `level` fields deep (0 outermost).
  static Ref<_W_FIELD> New(void* app, _W_BASE_CHAR* run, int offset, int level, int* err) {
    return Make<_W_FIELD>(app, err, run, offset, level);
  }
  void Construct(_W_BASE_CHAR* run, int offset, int level, int* err);

  /// A copy with its own instruction text.
  Ref<_W_FIELD> Clone(int* err) const;

  /// The kind by the instruction's first word, found once the instruction has ended.
  int Kind() const { return state_.kind; }
  int Level() const { return level_; }
  WFieldPart Part() const { return state_.part; }
  bool HasSeparator() const { return state_.separator_run != nullptr; }
  /// Whether the stored result is laid out (false while it is hidden for a value of its own).
  bool ResultShown() const { return state_.part == WFieldPart::kResult && state_.result_shown; }

  /// The instruction text (nested fields contribute their results, not their instructions).
  std::span<const uint16_t> Instruction() const { return text_.Span(); }
  std::span<const WCodeSpan> Spans() const { return spans_.Span(); }
  /// The run and offset of instruction character `i`; false out of range.
  bool Locate(int i, _W_BASE_CHAR** run, int* offset) const;

  _W_BASE_CHAR* BeginRun() const { return begin_run_; }
  int BeginOffset() const { return begin_offset_; }
  _W_BASE_CHAR* SeparatorRun() const { return state_.separator_run; }
  int SeparatorOffset() const { return state_.separator_offset; }
  _W_BASE_CHAR* EndRun() const { return state_.end_run; }
  int EndOffset() const { return state_.end_offset; }

  /// A check-box field whose stored state is checked (a special character 1 before its end).
  bool Checked() const { return state_.checked; }
  /// Properties for text the field generates: those of the last instruction text run that is
  /// not special, else of the begin mark's run.
  _W_CHAR_STYLE* CharStyle() const;

  /// The quoted picture of a `\@` switch; empty when there is none.
  std::span<const uint16_t> DateTimePicture() const;

 private:
  friend class _W_FIELD_STACK;
  void AddCode(_W_BASE_CHAR* run, int offset, int ch, int* err);
  /// The instruction has ended (at a separator or an end mark): the kind is found.
  void EndInstruction();

  /// What the walk learns of the field after its begin mark; a clone takes it whole.
  struct State {
    _W_BASE_CHAR* separator_run = nullptr;
    int separator_offset = -1;
    _W_BASE_CHAR* end_run = nullptr;
    int end_offset = -1;
    _W_BASE_CHAR* props_run = nullptr;
    int kind = 0;
    WFieldPart part = WFieldPart::kInstruction;
    bool result_shown = true;
    bool checked = false;
  };

  Array<uint16_t> text_;
  Array<WCodeSpan> spans_;
  _W_BASE_CHAR* begin_run_ = nullptr;  // runs are borrowed: the document owns them until it closes
  int begin_offset_ = 0;
  int level_ = 0;
  State state_;
};

/// What a field makes in place of its result, for layout to turn into a line item.
enum class WValueKind : uint8_t {
  kPageNumber,  // `text` is the number; drawing makes it again for the page drawn
  kPageCount,   // likewise for the page count
  kText,        // automatic and list numbers, dates and times
  kSymbol,      // `text` holds the one character; `run`/`from` the number in the instruction
  kButton,      // characters [from, to) of `run`, laid out as one word
  kEquation,    // `equation`, placed and measured
  kCheckBox,    // a square of side `box_side`, `checked` or not
};

class _W_FIELD_VALUE final : public _BASE_CLASS {
 public:
  static Owned<_W_FIELD_VALUE> New(void* app, WValueKind kind, int* err) {
    return Make<_W_FIELD_VALUE>(app, err, kind);
  }
  void Construct(WValueKind value_kind, int* err) { kind = value_kind; }
  ~_W_FIELD_VALUE() override;

  WValueKind kind = WValueKind::kText;
  Ref<_W_FIELD> field;
  Owned<_TEXT_STR> text;
  _W_CHAR_STYLE* props = nullptr;  // borrowed from one of the field's runs
  int number_format = 0;
  _W_BASE_CHAR* run = nullptr;
  int from = 0;
  int to = 0;
  int box_side = 0;
  bool checked = false;
  Owned<_W_EQ_FORMULA> equation;
};

}  // namespace zq
