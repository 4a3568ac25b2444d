#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "pdf_support.h"

namespace zq::testing {
namespace {

/// Runs the search job until it reports; the status flags it ended with.
int RunFind(_PDF_DOC* doc) {
  _VIEWER* viewer = doc->Viewer();
  for (int i = 0; i < 10000; ++i) {
    int err = 0;
    DocumentLock::Hold hold(doc->DocLock());
    viewer->FindProgress(&err);
    if (err) return err;
    if (!viewer->IsdoFinding()) return 0;
  }
  return -1;
}

int Find(_PDF_DOC* doc, const std::u16string& text, int flags) {
  int err = 0;
  {
    DocumentLock::Hold hold(doc->DocLock());
    doc->Viewer()->EventFindBegin(reinterpret_cast<const uint16_t*>(text.data()),
                                  static_cast<int>(text.size()), flags, &err, 0);
  }
  if (err) return err;
  return RunFind(doc);
}

int FindNext(_PDF_DOC* doc) {
  int err = 0;
  {
    DocumentLock::Hold hold(doc->DocLock());
    doc->Viewer()->EventFindNext(&err);
  }
  if (err) return err;
  return RunFind(doc);
}

class PdfSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<PdfTestPage> pages;
    pages.push_back({612, 792, TextAt(72, 700, "alpha beta") + TextAt(72, 600, "gamma")});
    pages.push_back({612, 792, TextAt(72, 700, "Hello world") + TextAt(72, 650, "second line")});
    pages.push_back({612, 792, TextAt(72, 700, "worldwide")});
    int err = 0;
    pdf_ = OpenPdf(BuildPdf(pages), &err);
    ASSERT_EQ(err, 0);
    LoadAll(pdf_.doc.get());
    viewer_ = pdf_.doc->PdfViewer();
  }
  OpenedPdf pdf_;
  _PDF_VIEWER* viewer_ = nullptr;
};

TEST_F(PdfSearch, FindsAcrossPagesAndWrapsAround) {
  EXPECT_EQ(Find(pdf_.doc.get(), u"world", 0), ERR_FOUND);
  ASSERT_NE(viewer_->FindBlock(), nullptr);
  EXPECT_EQ(viewer_->FindBlock()->page, 2);
  EXPECT_EQ(viewer_->FindBlock()->RectCount(), 1);
  EXPECT_EQ(viewer_->CurrentPage(), 2);
  // "world" in "Hello world": right of "Hello", on the line 92 points from the top.
  EXPECT_GT(viewer_->FindBlock()->left, 72 * 600 / 72 + 500);
  EXPECT_NEAR(viewer_->FindBlock()->bottom, (792 - 700) * 600 / 72, 150);
  // The view scrolls to show the match.
  const _PAGE_STYLE* second = viewer_->GetPage(2);
  EXPECT_EQ(viewer_->FindRectangle().top, viewer_->FindBlock()->top + second->top);
  EXPECT_EQ(viewer_->ScrollY(), static_cast<int>(viewer_->View_Size(viewer_->FindRectangle().top)));
  EXPECT_EQ(FindNext(pdf_.doc.get()), ERR_FOUND);
  EXPECT_EQ(viewer_->FindBlock()->page, 3);
  EXPECT_EQ(FindNext(pdf_.doc.get()), ERR_FIND_END);
}

TEST_F(PdfSearch, EachPageIsSearchedOnce) {
  // The only "alpha" stands on the page the search begins at: the next search finds no other.
  EXPECT_EQ(Find(pdf_.doc.get(), u"alpha", 0), ERR_FOUND);
  EXPECT_EQ(viewer_->FindBlock()->page, 1);
  EXPECT_EQ(FindNext(pdf_.doc.get()), ERR_FIND_END);
  // Begun on the last page, the search wraps round to the first and finds "gamma" there.
  {
    DocumentLock::Hold hold(pdf_.doc->DocLock());
    viewer_->SetCurPageIndex(3);
  }
  EXPECT_EQ(Find(pdf_.doc.get(), u"gamma", 0), ERR_FOUND);
  EXPECT_EQ(viewer_->FindBlock()->page, 1);
  EXPECT_EQ(FindNext(pdf_.doc.get()), ERR_FIND_END);
}

TEST_F(PdfSearch, WholeWordsEndAtSpacesAndLineEnds) {
  const int kWord = FIND_FLAG_WHOLE_WORD;
  EXPECT_EQ(Find(pdf_.doc.get(), u"world", kWord), ERR_FOUND);
  EXPECT_EQ(viewer_->FindBlock()->page, 2);
  EXPECT_EQ(FindNext(pdf_.doc.get()), ERR_FIND_END);  // not "worldwide"
  // The first word of a line and the last one are whole words.
  EXPECT_EQ(Find(pdf_.doc.get(), u"alpha", kWord), ERR_FOUND);
  EXPECT_EQ(Find(pdf_.doc.get(), u"gamma", kWord), ERR_FOUND);
  EXPECT_EQ(Find(pdf_.doc.get(), u"alp", kWord), ERR_NOT_FOUND);
}

TEST_F(PdfSearch, FlagsCaseAndWildcards) {
  EXPECT_EQ(Find(pdf_.doc.get(), u"HELLO", 0), ERR_FOUND);
  EXPECT_EQ(Find(pdf_.doc.get(), u"HELLO", FIND_FLAG_MATCH_CASE), ERR_NOT_FOUND);
  EXPECT_EQ(Find(pdf_.doc.get(), u"w?rld", FIND_FLAG_WILDCARD), ERR_FOUND);
  EXPECT_EQ(Find(pdf_.doc.get(), u"\uFF48ello", 0), ERR_FOUND);  // a full-width h
  EXPECT_TRUE(viewer_->SupportFindFlag(FIND_FLAG_WHOLE_WORD));
  EXPECT_FALSE(viewer_->SupportFindFlag(FIND_FLAG_WHOLE_WORD | FIND_FLAG_MATCH_CASE));
}

TEST_F(PdfSearch, MatchOverTwoLinesHasARectangleEach) {
  // Lines join without a space: "worldsecond".
  EXPECT_EQ(Find(pdf_.doc.get(), u"worldsecond", 0), ERR_FOUND);
  EXPECT_EQ(viewer_->FindBlock()->RectCount(), 2);
  int err = 0;
  DocumentLock::Hold hold(pdf_.doc->DocLock());
  viewer_->EventFindClose(&err);
  EXPECT_EQ(viewer_->FindBlock()->page, -1);
}

// A document without pages takes the search and answers "not found" at its first step.
TEST(PdfSearchBegin, NoPagesAnswersNotFoundWhenSearched) {
  int err = 0;
  OpenedPdf pdf = OpenPdf(BuildPdf({}), &err);
  ASSERT_EQ(err, 0);
  LoadAll(pdf.doc.get());
  ASSERT_EQ(pdf.doc->Viewer()->PageCount(), 0);
  const std::u16string word = u"alpha";
  {
    DocumentLock::Hold hold(pdf.doc->DocLock());
    pdf.doc->Viewer()->EventFindBegin(reinterpret_cast<const uint16_t*>(word.data()),
                                      static_cast<int>(word.size()), 0, &err, 0);
  }
  EXPECT_EQ(err, 0);
  EXPECT_EQ(RunFind(pdf.doc.get()), ERR_NOT_FOUND);
}

TEST_F(PdfSearch, CapturesTheFirstLine) {
  uint16_t buffer[32] = {};
  int err = 0;
  DocumentLock::Hold hold(pdf_.doc->DocLock());
  EXPECT_EQ(viewer_->CapturePageFirstLine(2, buffer, 5, &err), 5);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buffer), 5), u"Hello");
  EXPECT_EQ(viewer_->CapturePageFirstLine(2, nullptr, 0, &err), 11);
  viewer_->CapturePageFirstLine(9, buffer, 5, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
}

// Lines of one text block, each a run of units 10 wide; an empty line keeps its box.
Owned<PdfTextPage> LinesOfText(std::initializer_list<const char*> lines) {
  int err = 0;
  Owned<PdfTextPage> page = Make<PdfTextPage>(nullptr, &err);
  float top = 0;
  for (const char* text : lines) {
    PdfTextLine line;
    line.first_unit = page->units.Size();
    line.unit_count = static_cast<int>(std::strlen(text));
    const float width = line.unit_count > 0 ? 10.0f * static_cast<float>(line.unit_count) : 40.0f;
    line.box = {100, top, 100 + width, top + 20};
    for (int i = 0; i < line.unit_count; ++i) {
      const float left = 100 + 10.0f * static_cast<float>(i);
      page->units.Add({static_cast<uint16_t>(text[i]), {left, top, left + 10, top + 20}}, &err);
    }
    page->lines.Add(line, &err);
    top += 30;
  }
  page->blocks.Add({0, page->lines.Size()}, &err);
  EXPECT_EQ(err, 0);
  return page;
}

// A match over lines gets one rectangle for every line it crosses, an empty one too, and the
// rectangle around it is its first line's, from the match's first character to the line's end.
TEST(PdfSearchHighlight, RectanglesOfAMatchOverLines) {
  Owned<PdfTextPage> page = LinesOfText({"abcd", "", "efgh", "ijkl"});
  const PdfPageText text(page.get());
  int err = 0;
  Owned<_PDF_FINDER_BLOCK> block = Make<_PDF_FINDER_BLOCK>(nullptr, &err);
  struct Case {
    int start, end, rects;
    std::array<int, 4> around;
  };
  const Case cases[] = {
      {1, 3, 1, {110, 0, 130, 20}},   // "bc" on the first line
      {2, 6, 3, {120, 0, 140, 20}},   // "cd", the empty line, "ef"
      {3, 12, 4, {130, 0, 140, 20}},  // "d" .. "l": every line
      {4, 8, 1, {100, 60, 140, 80}},  // "efgh" ends with its line
  };
  for (const Case& c : cases) {
    block->SetBlock(2, text, c.start, c.end, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(block->RectCount(), c.rects) << c.start;
    EXPECT_EQ((std::array<int, 4>{block->left, block->top, block->right, block->bottom}), c.around)
        << c.start;
    EXPECT_EQ(block->page, 2);
  }
  block->SetBlock(2, text, 5, 5, &err);
  EXPECT_EQ(err, ERR_FAILED);
  EXPECT_EQ(block->page, -1);
}

/// The box of pixels that differ between two drawings of one size: left, top, right, bottom.
std::array<int, 4> ChangedBox(const Picture& a, const Picture& b) {
  std::array<int, 4> box{a.width, a.height, -1, -1};
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (std::memcmp(a.At(x, y), b.At(x, y), 3) == 0) continue;
      box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    }
  return box;
}

// A match on a page presented turned is marked where the turned page shows it.
TEST(PdfSearchHighlight, MarksTheMatchOnAPageDrawnTurned) {
  int err = 0;
  OpenedPdf pdf = OpenPdf(BuildPdf({{400, 200, TextAt(40, 150, "alpha") + TextAt(250, 40, "world")}}), &err);
  ASSERT_EQ(err, 0);
  LoadAll(pdf.doc.get());
  // At 72 dpi and 100 % a point is a pixel; turned, page column x is device row 399 - x.
  const Picture upright = DrawPage(pdf.doc.get(), 1, 100, 400, 200);
  const Picture turned = DrawPage(pdf.doc.get(), 1, 100, 200, 400, 0, 0, true);
  ASSERT_EQ(Find(pdf.doc.get(), u"world", 0), ERR_FOUND);
  const Picture upright_marked = DrawPage(pdf.doc.get(), 1, 100, 400, 200);
  const Picture turned_marked = DrawPage(pdf.doc.get(), 1, 100, 200, 400, 0, 0, true);
  const std::array<int, 4> a = ChangedBox(upright, upright_marked);
  const std::array<int, 4> b = ChangedBox(turned, turned_marked);
  ASSERT_GT(a[2], a[0]);
  EXPECT_GT(a[0], 240);  // the match, not the first word
  ASSERT_GT(b[2], b[0]) << "no highlight on the turned page";
  EXPECT_NEAR(b[0], a[1], 2);
  EXPECT_NEAR(b[2], a[3], 2);
  EXPECT_NEAR(b[1], 399 - a[2], 2);
  EXPECT_NEAR(b[3], 399 - a[0], 2);
}

}  // namespace
}  // namespace zq::testing
