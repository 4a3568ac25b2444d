#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "present/ppt/ppt_fixture.h"
#include "present/view/ppt_find.h"
#include "support/officeart_builder.h"
#include "support/ppt_builder.h"

namespace zq {
namespace {

using testing_support::OfficeArtBuilder;
using testing_support::OpenDeck;
using testing_support::PptBuilder;

// A text shape's text with its optional style runs and a field record for character 0.
struct BoxText {
  BoxText(const char* t, std::vector<uint8_t> r = {}, int f = -1) : text(t), runs(std::move(r)), field(f) {}
  std::string text;
  std::vector<uint8_t> runs;
  int field;
};

std::vector<uint8_t> TextShapes(const std::vector<BoxText>& boxes) {
  OfficeArtBuilder b;
  b.Begin(0xF002).Atom(0xF008, 0, OfficeArtBuilder::Ints({2, 1026}));
  b.Begin(0xF003).Begin(0xF004).GroupBox(0, 0, 0, 0).Shape(0, 1024, 0x5).End();
  int id = 1025;
  for (const BoxText& box : boxes) {
    b.Begin(0xF004).Shape(202, id++, 0xA00);
    b.Atom(0xF010, 0, {48, 0, 48, 0, 0x10, 0x02, 0x20, 0x01});
    b.Begin(0xF00D).Atom(4000, 0, OfficeArtBuilder::Utf16(box.text.c_str(), false));
    if (!box.runs.empty()) b.Atom(4001, 0, box.runs);
    if (box.field >= 0) b.Atom(static_cast<uint16_t>(box.field), 0, {0, 0, 0, 0});
    b.End().End();
  }
  b.End().End();
  return b.Bytes();
}

// Each hit as page and first character, shapes in drawing order.
std::vector<std::pair<int, int>> Find(_PPT_VIEWER* viewer, const std::u16string& text, int flags) {
  int err = 0;
  viewer->CreateFindProgress(&err);
  EXPECT_EQ(err, 0);
  auto* job = static_cast<_PPT_FIND_PROGRESS*>(viewer->FindJob());
  job->FindBegin(reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()), flags, &err,
                 0);
  EXPECT_EQ(err, 0);
  std::vector<std::pair<int, int>> hits;
  for (int steps = 0; steps < 1000 && hits.size() < 20; ++steps) {
    job->DoProgress(&err);
    if (err & ERR_FOUND) hits.emplace_back(viewer->FoundPage(), viewer->FindBlock()->first);
    if ((err & ERR_NOT_FOUND) || err == ERR_FIND_END || (err & ~ERR_FOUND & ~ERR_CONTINUE)) break;
  }
  return hits;
}

TEST(PptFind, FindsTextOnEverySlideInOrder) {
  PptBuilder b;
  b.SlideSize(576, 432);
  const int master = b.AddMaster();
  b.AddSlide(master, TextShapes({"Hello world", "worldly"}));
  b.AddSlide(master, TextShapes({"WORLD peace"}));
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  using Hits = std::vector<std::pair<int, int>>;
  EXPECT_EQ(Find(o.viewer(), u"world", 0), (Hits{{1, 0}, {1, 6}, {2, 0}}));
  EXPECT_EQ(Find(o.viewer(), u"world", FIND_FLAG_MATCH_CASE | FIND_FLAG_MATCH_WIDTH), (Hits{{1, 0}, {1, 6}}));
  // Edges of a text box are word boundaries; "worldly" is not the word.
  EXPECT_EQ(Find(o.viewer(), u"world", FIND_FLAG_WHOLE_WORD), (Hits{{1, 6}, {2, 0}}));
  EXPECT_EQ(Find(o.viewer(), u"absent", 0), Hits{});
  // Text that is not laid out has no place to show a match: it is passed over.
  o.viewer()->Slide(2)->Shapes().At(0)->Txbox()->TextProp()->ResetAlign();
  EXPECT_EQ(Find(o.viewer(), u"world", 0), (Hits{{1, 0}, {1, 6}}));
  EXPECT_TRUE(o.viewer()->SupportFindFlag(FIND_FLAG_WHOLE_WORD));
  EXPECT_FALSE(o.viewer()->SupportFindFlag(FIND_FLAG_WHOLE_WORD | FIND_FLAG_MATCH_CASE));
}

// The found text's rectangle lies on its line inside the shape, and its page becomes current.
TEST(PptFind, FoundTextHasItsRectangle) {
  PptBuilder b;
  b.SlideSize(576, 432);
  const int master = b.AddMaster();
  b.AddSlide(master, TextShapes({"Hi"}));
  b.AddSlide(master, TextShapes({"Hello world"}));
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  _PPT_VIEWER* v = o.viewer();
  // The rectangle of the first hit, while it is the found text.
  auto rect = [&](const std::u16string& text) {
    int err = 0;
    v->CreateFindProgress(&err);
    auto* job = static_cast<_PPT_FIND_PROGRESS*>(v->FindJob());
    job->FindBegin(reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()), 0, &err, 0);
    for (int steps = 0; steps < 100 && !(err & ERR_FOUND); ++steps) job->DoProgress(&err);
    EXPECT_TRUE(err & ERR_FOUND);
    return v->FoundRect();
  };
  const HitRect hello = rect(u"Hello");
  EXPECT_EQ(v->CurrentPage(), 2);
  const HitRect world = rect(u"world");
  const HitRect both = rect(u"lo wo");
  // The shape spans 50-550 across and 50-300 down the page.
  for (const HitRect& r : {hello, world, both}) {
    EXPECT_GE(r.left, 50);
    EXPECT_LE(r.right, 550);
    EXPECT_GE(r.top, 50);
    EXPECT_LE(r.bottom, 300);
    EXPECT_LT(r.left, r.right);
    EXPECT_LT(r.top, r.bottom);
  }
  EXPECT_LT(hello.right - hello.left, 500);
  // A match across a line end reaches from its start to the line's end, over both lines.
  EXPECT_EQ(both.top, hello.top);
  EXPECT_EQ(both.bottom, world.bottom);
  v->CleanFindBlock();
  EXPECT_EQ(v->FoundRect().left, -1);
}

// Search reads the text as laid out: a bullet before its paragraph and a slide number in place
// of its field character can be found, and whole words still end at paragraph marks and bullets.
TEST(PptFind, BulletsAndFieldsAreFound) {
  // One paragraph run over both paragraphs with a "*" bullet; one plain character run.
  std::vector<uint8_t> bulleted = OfficeArtBuilder::Ints({11});
  bulleted.insert(bulleted.end(), {0, 0});
  const std::vector<uint8_t> mask = OfficeArtBuilder::Ints({0x81});
  bulleted.insert(bulleted.end(), mask.begin(), mask.end());
  bulleted.insert(bulleted.end(), {1, 0, '*', 0});
  const std::vector<uint8_t> chars = OfficeArtBuilder::Ints({11, 0});
  bulleted.insert(bulleted.end(), chars.begin(), chars.end());
  PptBuilder b;
  b.SlideSize(576, 432);
  const int master = b.AddMaster();
  b.AddSlide(master, TextShapes({{"Alpha\rBeta", bulleted}, {"# of 9", {}, PPT_FIELD_SLIDE_NUMBER}}));
  b.AddSlide(master, TextShapes({{"# of 9", {}, PPT_FIELD_SLIDE_NUMBER}}));
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  using Hits = std::vector<std::pair<int, int>>;
  EXPECT_EQ(Find(o.viewer(), u"*", 0), (Hits{{1, 0}, {1, 6}}));
  EXPECT_EQ(Find(o.viewer(), u"Beta", FIND_FLAG_WHOLE_WORD), (Hits{{1, 6}}));
  EXPECT_EQ(Find(o.viewer(), u"AlphaBeta", 0), Hits{});
  // Each slide shows its own number; the stored field character is not what is shown.
  EXPECT_EQ(Find(o.viewer(), u"2 of", FIND_FLAG_WHOLE_WORD), (Hits{{2, 0}}));
  EXPECT_EQ(Find(o.viewer(), u"1 of 9", 0), (Hits{{1, 0}}));
  EXPECT_EQ(Find(o.viewer(), u"#", 0), Hits{});

  // What was found is where it is shown: a bullet before its paragraph's text, a field in its
  // place.
  _PPT_VIEWER* v = o.viewer();
  auto rect = [&](const std::u16string& text) {
    EXPECT_FALSE(Find(v, text, 0).empty());
    // The last hit stays the found text: search again up to the first.
    int err = 0;
    v->CreateFindProgress(&err);
    auto* job = static_cast<_PPT_FIND_PROGRESS*>(v->FindJob());
    job->FindBegin(reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()), 0, &err, 0);
    for (int steps = 0; steps < 100 && !(err & ERR_FOUND); ++steps) job->DoProgress(&err);
    EXPECT_TRUE(err & ERR_FOUND);
    return v->FoundRect();
  };
  v->SetCurPageIndex(1);
  const HitRect star = rect(u"*");
  const HitRect alpha = rect(u"Alpha");
  ASSERT_NE(star.left, -1);
  EXPECT_LE(star.right, alpha.left);
  v->SetCurPageIndex(1);
  const HitRect number = rect(u"1");
  ASSERT_NE(number.left, -1);
  EXPECT_LT(number.left, number.right);
}

// A match that begins or ends inside the text a field shows says where, so that only its own
// digits are highlighted.
TEST(PptFind, MatchesInsideAFieldKeepTheirCharacters) {
  PptBuilder b;
  b.SlideSize(576, 432);
  const int master = b.AddMaster();
  for (int i = 0; i < 12; ++i) b.AddSlide(master, TextShapes({{"# of 9", {}, PPT_FIELD_SLIDE_NUMBER}}));
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  _PPT_VIEWER* v = o.viewer();
  const struct {
    std::u16string text;
    int lead, tail;
  } kCases[] = {
      {u"2 of", 1, -1},  // from the second digit, on into the stored text
      {u"12", 0, 2},     // the whole number
      {u"1", 0, 1},      // its first digit only
      {u"2", 1, 2},      // its second digit only
  };
  for (const auto& c : kCases) {
    v->SetCurPageIndex(12);
    const auto hits = Find(v, c.text, 0);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0], (std::pair<int, int>{12, 0}));
    // The search stopped at its last hit: search again for the first one.
    v->SetCurPageIndex(12);
    int err = 0;
    v->CreateFindProgress(&err);
    auto* job = static_cast<_PPT_FIND_PROGRESS*>(v->FindJob());
    job->FindBegin(reinterpret_cast<const uint16_t*>(c.text.data()), static_cast<int>(c.text.size()), 0, &err,
                   0);
    for (int steps = 0; steps < 100 && !(err & ERR_FOUND); ++steps) job->DoProgress(&err);
    ASSERT_TRUE(err & ERR_FOUND);
    ASSERT_EQ(v->FoundPage(), 12);
    EXPECT_EQ(v->FindBlock()->lead, c.lead) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(v->FindBlock()->tail, c.tail) << std::string(c.text.begin(), c.text.end());
  }
}

// Search runs from the current page to the last, then from the first up to the page before it;
// from the first page it ends after the last without coming round again.
TEST(PptFind, SearchGoesRoundFromTheCurrentPage) {
  PptBuilder b;
  b.SlideSize(576, 432);
  const int master = b.AddMaster();
  for (int i = 0; i < 5; ++i) b.AddSlide(master, TextShapes({"mark"}));
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  using Hits = std::vector<std::pair<int, int>>;
  o.viewer()->SetCurPageIndex(3);
  EXPECT_EQ(Find(o.viewer(), u"mark", 0), (Hits{{3, 0}, {4, 0}, {5, 0}, {1, 0}, {2, 0}}));
  o.viewer()->SetCurPageIndex(1);
  EXPECT_EQ(Find(o.viewer(), u"mark", 0), (Hits{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
}

// Without "match width" full-width letters fold to their ASCII forms; without "match case" ASCII
// capitals fold to small letters.
TEST(PptFind, CaseAndWidthFoldByTheirFlags) {
  PptBuilder b;
  b.SlideSize(576, 432);
  const int master = b.AddMaster();
  b.AddSlide(master, TextShapes({"world", "WORLD"}));
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  using Hits = std::vector<std::pair<int, int>>;
  const std::u16string wide = u"\uFF57\uFF4F\uFF52\uFF4C\uFF44";  // full-width "world"
  const struct {
    const char* what;
    std::u16string text;
    int flags;
    size_t hits;
  } kCases[] = {
      {"fold both", wide, 0, 2},
      {"fold width only", wide, FIND_FLAG_MATCH_CASE, 1},
      {"fold case only", wide, FIND_FLAG_MATCH_WIDTH, 0},
      {"fold case only, ASCII", u"world", FIND_FLAG_MATCH_WIDTH, 2},
      {"fold nothing", wide, FIND_FLAG_MATCH_CASE | FIND_FLAG_MATCH_WIDTH, 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(Find(o.viewer(), c.text, c.flags).size(), c.hits) << c.what;
  EXPECT_EQ(Find(o.viewer(), wide, FIND_FLAG_MATCH_CASE), (Hits{{1, 0}}));
}

}  // namespace
}  // namespace zq
