// Editing text paragraphs: inserting, deleting and splitting, with a run shared between
// neighbours kept right for both.
#include <gtest/gtest.h>

#include <string>

#include "model_fixture.h"

namespace zq {
namespace {

using testing_support::AddRun;
using testing_support::DocSource;
using testing_support::TestLine;
using testing_support::TextOf;

std::u16string U(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

struct EditTest : ::testing::Test {
  EditTest() {
    int err = ERR_OK;
    doc = _W_DOCUMENT::New(nullptr, &source, &err);
    main = doc->Story(kStoryMain);
    // "One\rTwo\r" in one run, split between two paragraphs.
    run = AddRun(main, doc->BaseCStyle(), "One\rTwo\r", 0);
    one = Para(0, 4);
    two = Para(4, -1);
  }
  _W_TEXT_PARA* Para(int from, int to) {
    int err = ERR_OK;
    Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(doc->BasePStyle()), &err);
    para->AssignText(run, from, to);
    main->AppendPara(para.get());
    return para.get();
  }
  void Insert(_W_TEXT_PARA* para, int at, const char* text, int expected = ERR_OK) {
    int err = ERR_OK;
    const std::u16string s = U(text);
    para->InsertString(run, at, reinterpret_cast<const uint16_t*>(s.data()), static_cast<int>(s.size()),
                       &err);
    EXPECT_EQ(err, expected) << text;
  }

  DocSource source;
  Owned<_W_DOCUMENT> doc;
  _W_TEXT_AREA* main = nullptr;
  _W_TEXT_CHAR* run = nullptr;
  _W_TEXT_PARA* one = nullptr;
  _W_TEXT_PARA* two = nullptr;
};

TEST_F(EditTest, InsertingAndDeletingKeepTheNextParagraphWhole) {
  one->AddLine(TestLine::New(100));
  Insert(one, 4, "!!");  // aimed at the end: before the mark
  EXPECT_EQ(TextOf(one), "One!!\r");
  EXPECT_EQ(TextOf(two), "Two\r");
  EXPECT_EQ(one->Line(), nullptr) << "laid out anew";
  Insert(one, 0, "<");
  Insert(two, run->Length(), "?");
  EXPECT_EQ(TextOf(one), "<One!!\r");
  EXPECT_EQ(TextOf(two), "Two?\r");

  one->DeleteString(1, 99);  // everything but the paragraph mark
  EXPECT_EQ(TextOf(one), "<\r");
  EXPECT_EQ(TextOf(two), "Two?\r");
  two->DeleteString(0, 1);
  EXPECT_EQ(TextOf(two), "wo?\r");
  EXPECT_EQ(two->Length(), 4);

  // Places outside the slice, and characters an 8-bit run cannot hold, change nothing.
  Insert(one, 5, "x", ERR_BAD_ARGUMENT);
  int err = ERR_OK;
  Ref<_W_TEXT_CHAR> bytes =
      _W_TEXT_CHAR::NewEmpty(nullptr, Ref<_W_CHAR_STYLE>(doc->BaseCStyle()), &err, kStrBytes);
  const uint16_t dash = 0x2014;
  bytes->InsertString(0, &dash, 1, &err);
  EXPECT_EQ(err, ERR_FAILED);
  EXPECT_EQ(bytes->Length(), 0);
}

TEST_F(EditTest, ABreakSplitsTheParagraphAndItsSlice) {
  int err = ERR_OK;
  Ref<_W_TEXT_PARA> tail = two->CreateBreak(run, 6, &err);  // "Tw|o"
  ASSERT_EQ(err, ERR_OK);
  main->InsertParaAfter(two, tail.get());
  EXPECT_EQ(TextOf(two), "Tw\r");
  EXPECT_EQ(TextOf(tail.get()), "o\r");
  EXPECT_EQ(tail->ParaStyle(), two->ParaStyle());
  EXPECT_EQ(main->LastPara(), tail.get());

  // A break in the first paragraph moves both that follow it.
  Ref<_W_TEXT_PARA> mid = one->CreateBreak(run, 1, &err);
  main->InsertParaAfter(one, mid.get());
  EXPECT_EQ(TextOf(one), "O\r");
  EXPECT_EQ(TextOf(mid.get()), "ne\r");
  EXPECT_EQ(TextOf(two), "Tw\r");
  EXPECT_EQ(TextOf(tail.get()), "o\r");
  EXPECT_EQ(one->Next(), mid.get());
  EXPECT_EQ(mid->Next(), two);

  // At the end, the new paragraph is the empty one after it.
  Ref<_W_TEXT_PARA> empty = tail->CreateBreak(run, run->Length(), &err);
  EXPECT_EQ(TextOf(tail.get()), "o\r");
  EXPECT_EQ(TextOf(empty.get()), "\r");
  EXPECT_EQ(run->RefCount(), 6) << "the story and each of the five slices";
}

}  // namespace
}  // namespace zq
