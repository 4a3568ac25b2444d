// The laid-out text of a paragraph, plain and as an outline entry.
#include <gtest/gtest.h>

#include "line_fixture.h"
#include "word/lines/outline_text.h"

namespace zq {
namespace {

using testing_support::LineDoc;
using testing_support::Lines;

// A one-level decimal list "<n>." followed by nothing, so the text starts right after it.
Ref<_W_PARA_STYLE> ListProps(LineDoc& d) {
  int err = ERR_OK;
  Ref<_W_LIST_SHEET> sheet = _W_LIST_SHEET::New(nullptr, 5, &err);
  Owned<_W_LIST_LEVEL> level = _W_LIST_LEVEL::New(nullptr, &err);
  level->iStartAt = 1;
  const uint16_t text[] = {0, '.'};
  level->SetNumberText(text, 2, &err);
  level->ixchFollow = 2;
  sheet->AddLevel(std::move(level), &err);
  Ref<_W_LIST_LFO> lfo = _W_LIST_LFO::New(nullptr, 1, &err);
  lfo->lsid = 5;
  d.doc->AddList(sheet.get());
  d.doc->AddLfo(lfo.get());
  Ref<_W_PARA_STYLE> props = d.Props();
  props->ilfo = 1;
  props->ilvl = 0;
  return props;
}

std::string Out(int (*fn)(const _W_TEXT_PARA&, uint16_t*, int), const _W_TEXT_PARA* para, int max = 64) {
  uint16_t buffer[64] = {};
  const int n = fn(*para, buffer, max);
  EXPECT_EQ(buffer[n], 0) << "terminated";
  return std::string(buffer, buffer + n);
}

TEST(OutlineText, LinesJoinInOrderAndTheNumberLeads) {
  LineDoc d(1000);
  _W_TEXT_PARA* listed = d.Para(d.Text("abcd efgh\r"), ListProps(d));
  _W_TEXT_PARA* plain = d.Para(d.Text("xy\r"));
  _W_TEXT_PARA* unlaid = d.Para(d.Text("zz\r"));
  ASSERT_EQ(d.Layout(listed), ERR_OK);
  ASSERT_EQ(d.Layout(plain), ERR_OK);
  ASSERT_EQ(Lines(listed).size(), 2u) << "the text wraps";

  EXPECT_EQ(Out(toOutString, listed), "1.abcd efgh");
  EXPECT_EQ(Out(toOutline, listed), "1. abcd efgh");
  EXPECT_EQ(Out(toOutline, plain), "xy") << "no number, no space";
  EXPECT_EQ(Out(toOutString, unlaid), "");
  int err = ERR_OK;
  EXPECT_EQ(OutlineLen(*listed, &err), 12);

  // A short buffer takes what fits and stays terminated, the number's space included.
  EXPECT_EQ(Out(toOutline, listed, 4), "1. ");
  EXPECT_EQ(Out(toOutString, listed, 5), "1.ab");
  EXPECT_EQ(Out(toOutline, listed, 1), "");
}

}  // namespace
}  // namespace zq
