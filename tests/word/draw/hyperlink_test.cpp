// Hyperlink targets, kinds and hit areas.
#include "word/pages/hyperlink.h"

#include "draw_fixture.h"

namespace zq {
namespace {

using testing_support::AddRun;
using testing_support::DrawDoc;

// Each byte becomes one 16-bit unit. The cast to unsigned char keeps a byte above 0x7F from being
// sign-extended.
Ref<_STRING> Str(const std::string& s) {
  int err = 0;
  Ref<_STRING> out = _STRING::New(nullptr, kStrUnicode, &err);
  for (char c : s) out->Add(static_cast<unsigned char>(c), &err);
  return out;
}

// A null string gives "", so a missing target and an empty one compare alike.
std::string Ascii(const _STRING* s) {
  std::string out;
  for (int i = 0; s && i < s->Length(); ++i) out += static_cast<char>(s->GetAt(i));
  return out;
}

TEST(HyperlinkTest, TargetIsTheFirstQuotedTextAcrossRuns) {
  DrawDoc d;
  _W_TEXT_AREA* story = d.doc->Story(kStoryMain);
  struct Case {
    std::vector<std::string> runs;
    const char* target;
  };
  const Case cases[] = {
      {{" HYPERLINK \"http://ex", "ample.org\" \\o \"tip\" "}, "http://example.org"},
      {{" HYPERLINK \\l \"Intro\" "}, "Intro"},
      {{" HYPERLINK nowhere "}, ""},
  };
  // Runs on across the cases, because they all append to the same story.
  int cp = 0;
  for (const Case& c : cases) {
    _W_BASE_CHAR* first = nullptr;
    _W_BASE_CHAR* last = nullptr;
    for (const std::string& text : c.runs) {
      last = AddRun(story, d.doc->BaseCStyle(), text, cp);
      cp += static_cast<int>(text.size());
      // With a single run, first and last are the same run, and the range is that run from 0 to
      // its length.
      if (!first) first = last;
    }
    int err = 0;
    Ref<_STRING> target = _W_HyperLink::QueryTarget(nullptr, first, 0, last, last->Length(), &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(Ascii(target.get()), c.target);
  }
}

TEST(HyperlinkTest, KindFollowsTheTarget) {
  DrawDoc d;
  int err = 0;
  // The only name registered, which is what sets "Intro" apart from "Outro" below.
  d.doc->BookmarkNames().Add(Str("Intro"), &err);
  struct Case {
    const char* target;
    WLinkKind kind;
  };
  const Case cases[] = {
      {"HtTp://example.org", kLinkWeb},
      {"mailto:someone@example.org", kLinkMail},
      {"Intro", kLinkBookmark},
      {"Outro", kLinkOther},
      {"", kLinkOther},
      {"file.doc", kLinkOther},
  };
  for (const Case& c : cases) {
    // The case's own address stands in for the link's source.
    Ref<_W_HyperLink> link = _W_HyperLink::New(nullptr, d.doc.get(), &c, Str(c.target), &err);
    EXPECT_EQ(link->Kind(), c.kind) << c.target;
  }
  // Without source and target the kind is none, while an empty target with a source is kLinkOther
  // above.
  Ref<_W_HyperLink> none = _W_HyperLink::New(nullptr, d.doc.get(), nullptr, nullptr, &err);
  EXPECT_EQ(none->Kind(), kLinkNone);
}

TEST(HyperlinkTest, PagesKeepOneLinkPerSourceAndFindItByBox) {
  DrawDoc d;
  int err = 0;
  // Only the addresses matter: they are the keys by which the page tells links apart.
  int field = 0, other = 0;
  Ref<_W_HyperLink> link = _W_HyperLink::New(nullptr, d.doc.get(), &field, Str("http://a"), &err);
  link->AddRect(10, 10, 50, 20, &err);  // the result drawn over two lines
  link->AddRect(0, 20, 30, 30, &err);
  WHyperlinkList page;
  page.Add(link.get(), &err);
  page.Add(link.get(), &err);
  Ref<_W_HyperLink> bare = _W_HyperLink::New(nullptr, d.doc.get(), &other, nullptr, &err);
  page.Add(bare.get(), &err);
  EXPECT_EQ(page.Count(), 1) << "a second copy and a link without target are not kept";
  EXPECT_TRUE(page.Has(&field));
  EXPECT_FALSE(page.Has(&other));
  // The box meets the first rectangle only at the point (50, 10).
  EXPECT_EQ(page.At(50, 5, 60, 10), link.get()) << "touching corners count";
  EXPECT_EQ(page.At(5, 25, 6, 26), link.get()) << "second line";
  // Inside the bounds of both rectangles together (0-50, 10-30) but in neither: right of the
  // second, which ends at 30, and below the first, which ends at 20.
  EXPECT_EQ(page.At(35, 22, 40, 28), nullptr);
  // One unit past the first rectangle's right edge at 50.
  EXPECT_EQ(page.At(51, 10, 60, 20), nullptr);
}

}  // namespace
}  // namespace zq
