// Runs of plain text for the tests, measured with a fixed advance per character.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text/model/text_lines.h"
#include "text/model/text_run.h"

namespace zq::testtext {

/// Advance of every character at font size 10000; with scale 0.01 each takes 10 units.
constexpr int kAdvance = 1000;

/// A chain of runs, one per piece, each measured.
class Runs {
 public:
  explicit Runs(const std::vector<std::u16string>& pieces) {
    int err = 0;
    for (const std::u16string& piece : pieces) {
      Ref<_TEXT_STRING> run = _TEXT_STRING::New(nullptr, TEXT_STORAGE_UTF16, 16, &err);
      run->AddUniStr({reinterpret_cast<const uint16_t*>(piece.data()), piece.size()}, &err);
      run->Create_Widths([](char16_t) { return kAdvance; }, &err);
      EXPECT_EQ(err, 0);
      if (!first_) {
        first_ = run;
      } else {
        _TEXT_STRING* last = first_->Last();
        run->SetStartOffset(last->StartOffset() + last->Length());
        last->LinkNext(run);
      }
    }
  }
  ~Runs() { _TEXT_STRING::Delete_Strings(std::move(first_)); }
  _TEXT_STRING* First() const { return first_.get(); }
  _TEXT_STRING* At(int i) const {
    _TEXT_STRING* r = first_.get();
    while (r && i-- > 0) r = r->Next();
    return r;
  }

 private:
  Ref<_TEXT_STRING> first_;
};

/// The characters of a line, read across runs.
inline std::u16string LineText(const _TEXT_LINE_ITEM& line) {
  std::u16string out;
  const _TEXT_STRING* r = line.run;
  int at = line.offset;
  for (int left = line.count; r && left > 0; r = r->Next(), at = 0) {
    for (; at < r->Length() && left > 0; ++at, --left) out += r->GetAt(at);
  }
  return out;
}

/// Every line of a page, in order.
inline std::vector<std::u16string> PageText(const TextPageLines& page) {
  std::vector<std::u16string> out;
  for (const _TEXT_LINE_INFO* b = page.First(); b; b = b->Next()) {
    for (int i = 0; i < b->Count(); ++i) out.push_back(LineText(*b->ItemAt(i)));
  }
  return out;
}

}  // namespace zq::testtext
