/*
 * Runs the flow line builder on small documents against a stub column that never breaks and only
 * adds up line heights. A builder is made, given its paragraph once with Begin, then called
 * through Build until it answers true; false with ERR_OK means call again. The checks between
 * calls show that measuring is spread over calls and comes before any line is built.
 */
#include "word/pages/flow_lines.h"

#include <gtest/gtest.h>

#include "../lines/line_fixture.h"

namespace zq {
namespace {

/// A column 2000 units wide and tall enough for everything.
class OpenColumn final : public WLineFrame {
 public:
  int CurColumnX() override { return 0; }
  int CurColumnY() override { return used; }
  int CurColumnWidth() override { return 2000; }
  int CurColumnHeight() override { return 0; }
  bool Check_ColumnYPos(int, int* err) override {
    *err = ERR_OK;
    return false;
  }
  void UserLineHeight(int h, int* err) override {
    *err = ERR_OK;
    // The sum feeds CurColumnY, so each line starts below the last, and it is the total the test
    // reads at the end.
    used += h;
  }
  void DoBreakChar(int, int* err) override { *err = ERR_OK; }
  int used = 0;
};

TEST(FlowLines, MeasuresALongParagraphOverSeveralCallsBeforeBuildingItsLines) {
  testing_support::LineDoc d;
  _W_TEXT_CHAR* one = d.Text(std::string(300, 'a'));
  _W_TEXT_CHAR* two = d.Text(std::string(1200, 'b') + "\r");
  _W_TEXT_PARA* para = d.Para(one);
  int err = ERR_OK;
  Owned<WLineBuilder> builder = WFlowLines::New(nullptr, d.doc.get(), &d.measure, &err);
  ASSERT_EQ(err, ERR_OK);
  OpenColumn column;
  builder->Begin(para, 0, &err);
  // About 500 characters a call, over run ends; no line before the text is all measured.
  const int measured[][2] = {{300, 200}, {300, 700}, {300, 1200}};
  int steps = 0;
  for (const auto& m : measured) {
    EXPECT_FALSE(builder->Build(&column, &steps, &err));
    ASSERT_EQ(err, ERR_OK);
    EXPECT_EQ(one->WidthCount(), m[0]);
    EXPECT_EQ(two->WidthCount(), m[1]);
    EXPECT_EQ(para->Line(), nullptr);
  }
  EXPECT_TRUE(builder->Build(&column, &steps, &err));
  EXPECT_EQ(err, ERR_OK);
  EXPECT_TRUE(two->IsComplateAlign());
  // 1500 characters of 100 units in lines of 2000: 75 single-spaced lines of 108.
  EXPECT_EQ(column.used, 75 * 108);
}

TEST(FlowLines, SpecialRunsAreMarkedDoneOnceLaidOutAndTextKeepsItsCharacters) {
  testing_support::LineDoc d;
  _W_TEXT_CHAR* text = d.Text("ab");
  _W_SPEC_CHAR* mark = d.Spec({3});
  _W_TEXT_CHAR* tail = d.Text("cd\r");
  _W_TEXT_PARA* para = d.Para(text);
  EXPECT_FALSE(mark->IsComplateAlign());
  int err = ERR_OK;
  Owned<WLineBuilder> builder = WFlowLines::New(nullptr, d.doc.get(), &d.measure, &err);
  ASSERT_EQ(err, ERR_OK);
  OpenColumn column;
  builder->Begin(para, 0, &err);
  int steps = 0;
  // The limit of 10 makes a builder that never finishes fail the checks below instead of hanging
  // the test.
  for (int i = 0; i < 10 && !builder->Build(&column, &steps, &err); ++i) ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_TRUE(mark->IsComplateAlign());
  // Text runs are measured, never cut to what was measured.
  EXPECT_EQ(text->Length(), 2);
  // The paragraph mark counts as a character, so "cd" has length 3.
  EXPECT_EQ(tail->Length(), 3);
  EXPECT_TRUE(tail->IsComplateAlign());
}

}  // namespace
}  // namespace zq
