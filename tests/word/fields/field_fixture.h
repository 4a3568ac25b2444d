// Feeds marked-up text through a field stack the way layout walks a story, and writes what
// layout would show.
//   {  |  }   field begin, separator and end marks (special runs)
//   ^         a special character 1 (inline picture; a checked box in a check-box field)
//   ~         a run boundary inside text
//   \n        a new paragraph (shown as /)
#pragma once

#include <string>
#include <vector>

#include "word/fields/field_stack.h"

namespace zq::testing_support {

/// Page numbers, a fixed clock (Tuesday 5 March 2024, 13:05:09) and widths of 10 per character.
class FakeFieldContext final : public WFieldContext {
 public:
  int PageNumber() const override { return page; }
  int PageNumberFormat() const override { return format; }
  int PageCount() const override { return pages; }
  bool Now(CalendarTime* out) const override {
    *out = {2024, 3, 5, 2, 13, 5, 9};
    return true;
  }
  Metrics Measure(_W_BASE_CHAR* run, int from, int to) const override {
    return {10.0f * (to - from), 20, 16};
  }
  int page = 3;
  int pages = 12;
  int format = 0;
};

class FieldStory {
 public:
  explicit FieldStory(const std::string& markup) {
    int err = ERR_OK;
    props_ = _W_CHAR_STYLE::New(nullptr, &err);
    Ref<_W_BASE_CHAR> text;
    for (char c : markup) {
      if (c == '{' || c == '|' || c == '}' || c == '^') {
        Ref<_W_SPEC_CHAR> spec = _W_SPEC_CHAR::New(nullptr, props_, -1, &err);
        spec->CreateStr(kStrUnicode, &err);
        spec->AddChar(c == '{'   ? kSpecFieldBegin
                      : c == '|' ? kSpecFieldSeparator
                      : c == '}' ? kSpecFieldEnd
                                 : kSpecPicture,
                      &err);
        runs_.push_back(Ref<_W_BASE_CHAR>(spec.get()));
        text = nullptr;
      } else if (c == '~' || c == '\n') {
        if (c == '\n') runs_.push_back(nullptr);
        text = nullptr;
      } else {
        if (!text) {
          Ref<_W_TEXT_CHAR> run = _W_TEXT_CHAR::New(nullptr, props_, -1, &err);
          run->CreateStr(kStrUnicode, &err);
          text = Ref<_W_BASE_CHAR>(run.get());
          runs_.push_back(text);
        }
        text->AddChar(static_cast<unsigned char>(c), &err);
      }
    }
  }

  /// Walks runs [from, to) into `stack`, appending what is shown to `out`; answers the status.
  int Walk(_W_FIELD_STACK* stack, std::u16string* out, const WFieldContext& context, size_t from = 0,
           size_t to = SIZE_MAX) {
    int err = ERR_OK;
    for (size_t r = from; r < runs_.size() && r < to; ++r) {
      _W_BASE_CHAR* run = runs_[r].get();
      if (!run) {
        stack->counters.ParagraphStarted(nullptr);
        *out += u'/';
        continue;
      }
      for (int i = 0; i < run->Length(); ++i) {
        const WFieldStep step = stack->Feed(run, i, context, &err);
        if (err) return err;
        if (step.mark == WFieldMark::kNone && step.visible)
          *out += run->Type() == kRunSpec ? u'*' : static_cast<char16_t>(run->CharAt(i));
        if (step.has_value) Render(stack->TakeValue().get(), out);
      }
    }
    return err;
  }

  std::u16string Show(const WFieldContext& context) {
    _W_FIELD_STACK stack(nullptr);
    std::u16string out;
    EXPECT_EQ(Walk(&stack, &out, context), ERR_OK);
    return out;
  }

  size_t RunCount() const { return runs_.size(); }
  _W_BASE_CHAR* Run(size_t i) const { return runs_[i].get(); }
  _W_CHAR_STYLE* Props() const { return props_.get(); }

 private:
  void Render(_W_FIELD_VALUE* value, std::u16string* out) {
    switch (value->kind) {
      case WValueKind::kButton:
        for (int i = value->from; i < value->to; ++i) *out += static_cast<char16_t>(value->run->CharAt(i));
        break;
      case WValueKind::kEquation:
        *out += u"<eq>";
        break;
      case WValueKind::kCheckBox:
        *out += value->checked ? u"[x]" : u"[ ]";
        break;
      default:
        for (int i = 0; i < value->text->Length(); ++i) *out += static_cast<char16_t>(value->text->GetAt(i));
    }
  }

  Ref<_W_CHAR_STYLE> props_;
  std::vector<Ref<_W_BASE_CHAR>> runs_;
};

inline std::u16string U(const std::string& s) {
  std::u16string out;
  for (char c : s) out += static_cast<char16_t>(static_cast<unsigned char>(c));
  return out;
}

}  // namespace zq::testing_support
