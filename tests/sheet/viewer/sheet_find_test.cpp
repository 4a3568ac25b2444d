/*
 * Builds small workbooks in memory, searches them and checks which cells are reported and on which
 * status the search ends. Book holds the workbook, and its Find makes a new Host and a new search
 * job per call, so no search position carries over. The job is begun once and then stepped; it
 * hands its matches to the Host, which keeps them as sheet, row and column, counted from 0. The
 * order of that list is part of what the tests check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/viewer/sheet_find.h"

namespace zq {
namespace {

struct Host final : SheetFindHost {
  int StartSheet() override { return start; }
  void OnMatch(const SheetFindMatch& m, int* err) override {
    *err = 0;
    found.push_back({m.sheet, m.row, m.col});
  }
  int start = 0;
  std::vector<std::vector<int>> found;
};

struct Book {
  Book() { book = _X_WORKBOOK::New(nullptr, nullptr, WorkbookFormat::Xls(), &err); }
  _Xls_Sheet* Sheet() {
    Ref<_X_SHEET_INFO> entry = _X_SHEET_INFO::New(nullptr, &err);
    // Taken before the move, because `entry` gives up its reference there and NewSheet still has
    // to be told which entry the sheet belongs to.
    _X_SHEET_INFO* e = entry.get();
    book->AddSheetEntry(std::move(entry), &err);
    return book->NewSheet(e, 0, &err).get();
  }
  void Text(_Xls_Sheet* s, int row, int col, const std::u16string& text) {
    s->AddCell(
        row,
        XlsCell::Text(
            col, -1,
            book->AddString(
                _X_STRING::New(nullptr, {reinterpret_cast<const uint16_t*>(text.data()), text.size()}, &err),
                &err)),
        &err);
  }
  /// Runs a search to its end (at most `limit` matches) and answers the matches.
  std::vector<std::vector<int>> Find(const std::u16string& text, int flags, int start = 0, int limit = 20) {
    // Declared before the job, so that it is destroyed after the job's reference is dropped; the
    // job holds a pointer to it.
    Host host;
    host.start = start;
    Ref<_XLS_FIND_PROGRESS> job = _XLS_FIND_PROGRESS::New(nullptr, book.get(), &host, &err);
    int status = 0;
    job->FindBegin(reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()), flags,
                   &status, 0);
    EXPECT_EQ(status, 0);
    // A wrapping search goes round without end once it has a match, so `limit` stops it; the step
    // cap ends a search that neither finishes nor finds enough.
    for (int steps = 0; steps < 10000 && static_cast<int>(host.found.size()) < limit; ++steps) {
      job->DoProgress(&status);
      // The mask leaves 0 for a status made up only of the found and continue bits, so those go
      // on. A remaining bit is a failure and ends the loop as well.
      if (status == ERR_NOT_FOUND || status == ERR_FIND_END || (status & ~ERR_FOUND & ~ERR_CONTINUE)) break;
    }
    last_status = status;
    return host.found;
  }
  int err = 0;
  // Status of the last step of the latest Find; the next Find overwrites it.
  int last_status = 0;
  Owned<_X_WORKBOOK> book;
};

using Hits = std::vector<std::vector<int>>;

TEST(SheetFind, TextValueAndWholeCellMatches) {
  Book b;
  _Xls_Sheet* s = b.Sheet();
  b.Text(s, 0, 0, u"abc");
  b.Text(s, 0, 1, u"abcd");
  b.Text(s, 0, 2, u"xabc");
  b.Text(s, 1, 0, u"12");
  s->AddCell(1, XlsCell::Number(1, -1, 12.0), &b.err);
  s->AddCell(1, XlsCell::Number(2, -1, 12.5), &b.err);
  b.Text(s, 2, 0, u"1.2.3");
  EXPECT_EQ(b.Find(u"abc", FIND_FLAG_NO_WRAP), (Hits{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}));
  EXPECT_EQ(b.last_status, ERR_FIND_END);
  EXPECT_EQ(b.Find(u"abc", FIND_FLAG_NO_WRAP | FIND_FLAG_WHOLE_CELL), (Hits{{0, 0, 0}}));
  // 12.5 is not expected either, although it starts with the same digits: a number has to be
  // equal, not just contain the text.
  EXPECT_EQ(b.Find(u"12", FIND_FLAG_NO_WRAP), (Hits{{0, 1, 1}}));  // numbers, not the text "12"
  EXPECT_EQ(b.Find(u"1.2.3", FIND_FLAG_NO_WRAP), (Hits{{0, 2, 0}}));
  EXPECT_EQ(b.Find(u"zzz", FIND_FLAG_NO_WRAP), Hits{});
  // With no match at all the end is ERR_NOT_FOUND; after at least one it is ERR_FIND_END, as for
  // "abc" above.
  EXPECT_EQ(b.last_status, ERR_NOT_FOUND);
}

TEST(SheetFind, CaseAndWidthFolding) {
  Book b;
  _Xls_Sheet* s = b.Sheet();
  b.Text(s, 0, 0, u"A");
  b.Text(s, 0, 1, u"\uFF41");  // full-width a
  b.Text(s, 0, 2, u"\uFF21");  // full-width A
  b.Text(s, 0, 3, u"a");
  // The full-width capital in column 2 differs from "a" in both case and width, and is not
  // expected: one difference is overlooked, the two together are not.
  EXPECT_EQ(b.Find(u"a", FIND_FLAG_NO_WRAP), (Hits{{0, 0, 0}, {0, 0, 1}, {0, 0, 3}}));
  EXPECT_EQ(b.Find(u"a", FIND_FLAG_NO_WRAP | FIND_FLAG_MATCH_CASE | FIND_FLAG_MATCH_WIDTH),
            (Hits{{0, 0, 3}}));
  EXPECT_EQ(b.Find(u"a", FIND_FLAG_NO_WRAP | FIND_FLAG_MATCH_WIDTH), (Hits{{0, 0, 0}, {0, 0, 3}}));
}

TEST(SheetFind, OrderHiddenCellsMergesAndSheets) {
  Book b;
  _Xls_Sheet* s = b.Sheet();
  b.Text(s, 0, 1, u"x");
  b.Text(s, 1, 0, u"x");
  b.Text(s, 2, 0, u"x");
  s->FindRow(2)->hidden = 1;
  b.Text(s, 3, 0, u"x");
  b.Text(s, 3, 1, u"x");  // inside a merged area that starts at (3, 0)
  s->AddMergeCells({3, 4, 0, 1}, &b.err);
  EXPECT_EQ(b.Find(u"x", FIND_FLAG_NO_WRAP), (Hits{{0, 0, 1}, {0, 1, 0}, {0, 3, 0}}));
  // Column 0 is read from top to bottom before column 1, so the match in row 0 comes last.
  EXPECT_EQ(b.Find(u"x", FIND_FLAG_NO_WRAP | FIND_FLAG_BY_COLUMNS), (Hits{{0, 1, 0}, {0, 3, 0}, {0, 0, 1}}));
  // The flag brings back the hidden row 2, but not (3, 1), which stays covered by the merged area.
  EXPECT_EQ(b.Find(u"x", FIND_FLAG_NO_WRAP | FIND_FLAG_HIDDEN_CELLS),
            (Hits{{0, 0, 1}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}}));

  // Five sheets from the third, one pass: 3, 4, 5, 1, 2.
  Book five;
  for (int i = 0; i < 5; ++i) five.Text(five.Sheet(), 0, 0, u"hit");
  EXPECT_EQ(five.Find(u"hit", FIND_FLAG_NO_WRAP | FIND_FLAG_ALL_SHEETS, 2),
            (Hits{{2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {0, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(five.last_status, ERR_FIND_END);
  EXPECT_EQ(five.Find(u"miss", FIND_FLAG_NO_WRAP | FIND_FLAG_ALL_SHEETS, 2), Hits{});
  EXPECT_EQ(five.last_status, ERR_NOT_FOUND);
  // Wrapping keeps going round once something was found.
  EXPECT_EQ(five.Find(u"hit", FIND_FLAG_ALL_SHEETS, 4, 7).size(), 7u);
  EXPECT_EQ(five.Find(u"hit", 0, 1, 3), (Hits{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}));
  EXPECT_TRUE(_XLS_FIND_PROGRESS::SupportsFlag(FIND_FLAG_WHOLE_CELL));
  EXPECT_FALSE(_XLS_FIND_PROGRESS::SupportsFlag(FIND_FLAG_WHOLE_WORD));
}

}  // namespace
}  // namespace zq
