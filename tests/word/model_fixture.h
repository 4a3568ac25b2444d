// Builds small Word documents through the model's own operations.
#pragma once

#include <string>

#include "word/model/document.h"
#include "word/model/table_nodes.h"

namespace zq::testing_support {

/// A source that answers like a .doc reader that has finished.
class DocSource final : public _W_SOURCE {
 public:
  bool IsCurrentReading() const override { return reading; }
  bool IsBrcStyleNone(const _W_BRC& brc) const override { return brc.brcType == 0; }
  bool reading = false;
};

/// A text run of `text` (ASCII) at `cp`, appended to `story`.
inline _W_TEXT_CHAR* AddRun(_W_TEXT_AREA* story, _W_CHAR_STYLE* props, const std::string& text, int cp) {
  int err = ERR_OK;
  Ref<_W_TEXT_CHAR> run = _W_TEXT_CHAR::New(nullptr, Ref<_W_CHAR_STYLE>(props), cp, &err);
  run->CreateStr(kStrUnicode, &err);
  for (char c : text) run->AddChar(static_cast<unsigned char>(c), &err);
  story->AppendRun(run.get());
  return run.get();
}

/// The slice text of a paragraph, '\r' for the paragraph mark.
inline std::string TextOf(const _W_TEXT_PARA* para) {
  uint16_t buffer[512];
  const int n = para->toString(buffer, 512);
  std::string out;
  for (int i = 0; i < n; ++i) out += buffer[i] == kCharParaMark ? '\r' : static_cast<char>(buffer[i]);
  return out;
}

/// A line record of a fixed height.
class TestLine final : public _W_LINE_REC {
 public:
  static Owned<_W_LINE_REC> New(int height, int width = 0) {
    int err = ERR_OK;
    Owned<TestLine> line = Make<TestLine>(nullptr, &err);
    line->SetHeight(height);
    line->width = width;
    return Owned<_W_LINE_REC>(std::move(line));
  }
  int Width() const override { return width; }
  int width = 0;
};

}  // namespace zq::testing_support
