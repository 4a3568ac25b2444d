#include "word/lines/paragraph_walk.h"

#include <gtest/gtest.h>

#include "line_fixture.h"

namespace zq {
namespace {

using testing_support::AddRun;

/// An aligner that lays out nothing and records what the walk hands it.
class Recorder final : public _ALIGN_Hcy {
 public:
  _ALIGN_Hcy* DoAlign(int*, int* err) override {
    *err = ERR_OK;
    return nullptr;
  }
  _ALIGN_Hcy* ChildDoingAfter(int*, int* err) override {
    *err = busy > 0 ? ERR_CONTINUE : ERR_OK;
    if (busy > 0) {
      --busy;
      return this;
    }
    handed.push_back(walk->Current());
    return this;
  }
  _W_PARA_ALIGN* walk = nullptr;
  std::vector<_W_BASE_PARA*> handed;
  int busy = 0;
};

struct Walk {
  testing_support::ReadingSource source;
  testing_support::FixedMeasure measure;
  Owned<_W_DOCUMENT> doc;
  _W_TEXT_AREA* story = nullptr;
  Owned<Recorder> parent;
  _W_PARA_ALIGN* walk = nullptr;
  Walk() {
    int err = ERR_OK;
    doc = _W_DOCUMENT::New(nullptr, &source, &err);
    story = doc->Story(kStoryMain);
    parent = Make<Recorder>(nullptr, &err);
  }
  _W_TEXT_PARA* Para(const std::string& text) {
    int err = ERR_OK;
    _W_TEXT_CHAR* run = AddRun(story, doc->BaseCStyle(), text, 0);
    Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, Ref<_W_PARA_STYLE>(doc->BasePStyle()), &err);
    para->AssignBeginText(run, 0);
    para->AssignText(run, 0, -1);
    story->AppendPara(para.get());
    return para.get();
  }
  void Start(_W_BASE_PARA* first, _W_BASE_PARA* last) {
    int err = ERR_OK;
    walk = _W_PARA_ALIGN::New(nullptr, doc.get(), &measure, &err).release();
    walk->SetParent(parent.get());
    parent->walk = walk;
    ASSERT_TRUE(walk->First(first, last));
  }
  /// Steps until the walk hands back to its parent or asks to wait; answers the last status.
  int Step(int max_calls = 100) {
    int err = ERR_OK, counter = 0;
    for (int i = 0; i < max_calls; ++i) {
      _ALIGN_Hcy* next = walk->DoAlign(&counter, &err);
      if (next != walk) {
        walk = nullptr;
        return err;
      }
      if (err) return err;
    }
    return err;
  }
};

TEST(ParagraphWalk, MeasuresInSlicesAndHandsOverEveryParagraphInOrder) {
  Walk w;
  _W_TEXT_PARA* one = w.Para(std::string(1200, 'a') + "\r");
  _W_TEXT_PARA* two = w.Para("b\r");
  w.Start(one, two);
  int err = ERR_OK, counter = 0;
  // 1201 characters at 500 a call: two calls leave the run unmeasured and hand over nothing.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(w.walk->DoAlign(&counter, &err), w.walk);
    EXPECT_EQ(err, ERR_OK);
    EXPECT_TRUE(w.parent->handed.empty());
  }
  EXPECT_EQ(w.Step(), ERR_OK);
  EXPECT_EQ(w.parent->handed, (std::vector<_W_BASE_PARA*>{one, two}));
  EXPECT_TRUE(one->FirstRun()->IsComplateAlign());
  EXPECT_EQ(one->FirstRun()->font_height, 100);
}

TEST(ParagraphWalk, WaitsForTextBeingReadForAsLongAsItTakes) {
  Walk w;
  _W_TEXT_PARA* one = w.Para("abc");  // no paragraph mark yet
  w.source.reading = true;
  w.Start(one, one);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(w.Step(1), ERR_CONTINUE);
  EXPECT_TRUE(w.parent->handed.empty());
  int err = ERR_OK;
  static_cast<_W_TEXT_CHAR*>(one->FirstRun())->AddChar('d', &err);
  static_cast<_W_TEXT_CHAR*>(one->FirstRun())->AddChar(kCharParaMark, &err);
  one->AssignText(one->FirstRun(), 0, -1);
  // The parent may ask to be called again too; the walk keeps the paragraph.
  w.parent->busy = 3;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(w.Step(1), ERR_CONTINUE);
  EXPECT_EQ(w.Step(), ERR_OK);
  ASSERT_EQ(w.parent->handed.size(), 1u);
  EXPECT_EQ(static_cast<_W_TEXT_CHAR*>(one->FirstRun())->WidthCount(), 5);  // all of it, none cut
}

TEST(ParagraphWalk, EachStretchOfOneScriptIsMeasuredInItsOwnFont) {
  // Latin letters are 100 wide in the Latin font, ideographs 300 in the East Asian one; any
  // character in the other script's font would be 1 wide.
  struct ScriptMeasure final : WTextMeasure {
    void SelectFont(const _W_CHAR_STYLE*, int s, int* ascent, int* height, int* err) override {
      script = s;
      *ascent = s == kScriptLatin ? 80 : 90;
      *height = s == kScriptLatin ? 100 : 120;
      *err = ERR_OK;
    }
    float CharAdvance(int ch) override {
      const bool latin = ch < 0x80;
      return latin == (script == kScriptLatin) ? (latin ? 100.0f : 300.0f) : 1.0f;
    }
    int script = kScriptLatin;
  } measure;
  Walk w;
  _W_TEXT_PARA* para = w.Para("ab");
  auto* run = static_cast<_W_TEXT_CHAR*>(para->FirstRun());
  int err = ERR_OK;
  for (int ch : {0x4E00, 0x4E8C, int{'c'}, int{kCharParaMark}}) run->AddChar(ch, &err);
  para->AssignText(run, 0, -1);
  EXPECT_EQ(MeasureRunChars(&measure, run, 500, &err), 6);
  ASSERT_EQ(err, ERR_OK);
  const float widths[] = {100, 100, 300, 300, 100};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(run->WidthAt(i), widths[i]) << i;
  // The run is as high as its tallest script.
  EXPECT_EQ(run->font_height, 120);
  EXPECT_EQ(run->ascent, 90);
}

}  // namespace
}  // namespace zq
