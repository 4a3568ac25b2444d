// Word model: bookmarks, text-box shapes and note contents.
#include <gtest/gtest.h>

#include "model_fixture.h"
#include "word/model/notes_bookmarks.h"

namespace zq {
namespace {

// Checks how bookmarks, text-box shapes, notes and comments are found by CP, by text or by id, and
// which notes hold references to their paragraphs. Name makes a new _STRING on each call, so a
// match between the results of two calls can only come from the text. Each test fills its own
// tables and reads them back, and the order of adding and asking is often part of what is checked.
Ref<_STRING> Name(const char* text) {
  int err = ERR_OK;
  Ref<_STRING> s = _STRING::New(nullptr, kStrUnicode, &err);
  for (const char* p = text; *p; ++p) s->Add(*p, &err);
  return s;
}

TEST(WordBookmarks, QueriesStepThroughConsecutiveCpsAndJumpAnywhere) {
  int err = ERR_OK;
  Owned<_W_BOOKMARK> marks = _W_BOOKMARK::New(nullptr, &err);
  EXPECT_EQ(marks->QueryBookmark(0), nullptr);
  // Starts are added in rising order, which gives indices 0 and 1 at CP 5, index 2 at CP 9 and
  // index 3 at CP 40.
  for (int start : {5, 5, 9, 40}) marks->Add(WBookmark{Name("b"), start, start + 1, 0}, &err);

  // Keep these queries in order: those from 3 to 9 step through consecutive CPs, and the later
  // ones depend on coming after a jump.
  EXPECT_EQ(marks->QueryBookmark(3), nullptr);
  EXPECT_EQ(marks->QueryBookmark(4), nullptr);
  EXPECT_EQ(marks->QueryBookmark(5), marks->At(0));  // the first of two at one CP
  EXPECT_EQ(marks->QueryBookmark(6), nullptr);       // the second is not answered later
  EXPECT_EQ(marks->QueryBookmark(7), nullptr);
  EXPECT_EQ(marks->QueryBookmark(8), nullptr);
  EXPECT_EQ(marks->QueryBookmark(9), marks->At(2));
  EXPECT_EQ(marks->QueryBookmark(40), marks->At(3));  // a jump
  EXPECT_EQ(marks->QueryBookmark(9), marks->At(2));   // and back
  EXPECT_EQ(marks->QueryBookmark(100), nullptr);
}

TEST(WordBookmarks, NamesAreFoundByText) {
  int err = ERR_OK;
  WBookmarkNames names;
  names.Add(Name("_Toc1"), &err);
  names.Add(Name("Intro"), &err);
  EXPECT_TRUE(names.FindBookmark(Name("Intro").get()));
  EXPECT_FALSE(names.FindBookmark(Name("intro").get()));
  EXPECT_FALSE(names.FindBookmark(nullptr));
}

TEST(WordTextBoxes, ShapesByFullIdReplaceTheirNamesakes) {
  int err = ERR_OK;
  WTextBoxShapes shapes;
  Ref<_DRAW_ITEM> a = _DRAW_ITEM::New(nullptr, &err);
  a->id = 0x10005;
  Ref<_DRAW_ITEM> b = _DRAW_ITEM::New(nullptr, &err);
  b->id = 0x20005;  // same low 16 bits
  Ref<_DRAW_ITEM> c = _DRAW_ITEM::New(nullptr, &err);
  c->id = 0x10005;
  shapes.AddItem(a.get(), &err);
  shapes.AddItem(b.get(), &err);
  EXPECT_EQ(shapes.FindItem(0x10005), a.get());
  EXPECT_EQ(shapes.FindItem(0x20005), b.get());
  // c carries a's full id, so it takes a's place and the count stays at 2; b shares just the low
  // bits 0x0005 and remains.
  shapes.AddItem(c.get(), &err);
  EXPECT_EQ(shapes.FindItem(0x10005), c.get());
  EXPECT_EQ(shapes.Count(), 2);
  EXPECT_EQ(shapes.RemoveItem(0x20005), 1);
  EXPECT_EQ(shapes.RemoveItem(0x20005), 0);
}

TEST(WordNotes, OwningNotesFreeTheirContent) {
  int err = ERR_OK;
  Ref<_W_TEXT_PARA> kept = _W_TEXT_PARA::New(nullptr, &err);
  {
    Ref<_W_Footnote_Item> note = _W_Footnote_Item::NewOwning(nullptr, 3, &err);
    // One reference is the test's own and this adds the note's, which goes when the block ends and
    // the note is freed.
    note->AppendPara(kept.get());
    EXPECT_EQ(note->First(), kept.get());
    EXPECT_EQ(kept->RefCount(), 2);
  }
  EXPECT_EQ(kept->RefCount(), 1);
  Ref<_W_Footnote_Item> borrowed = _W_Footnote_Item::New(nullptr, 120, kept.get(), kept.get(), &err);
  borrowed->AppendPara(kept.get());  // a borrowing note takes nothing
  EXPECT_EQ(kept->RefCount(), 1);
  EXPECT_EQ(borrowed->Last(), kept.get());
}

TEST(WordNotes, ReferencesAndCommentsByCp) {
  int err = ERR_OK;
  WNoteTable notes;
  notes.Add(WNoteRef{.cp = 40}, &err);
  notes.Add(WNoteRef{.cp = 7}, &err);
  // A note that brings its own number uses up none of the running ones: 40 and 7 get 1 and 2, and
  // 95 still gets 3.
  notes.Add(WNoteRef{.cp = 90, .number = 12}, &err);
  notes.Add(WNoteRef{.cp = 95}, &err);
  ASSERT_NE(notes.Find(7), nullptr);
  EXPECT_EQ(notes.Find(40)->number, 1);  // running numbers in the order read
  EXPECT_EQ(notes.Find(7)->number, 2);
  EXPECT_EQ(notes.Find(95)->number, 3);
  EXPECT_EQ(notes.Find(8), nullptr);

  WCommentTable comments;
  Ref<_W_ANT> c = _W_ANT::New(nullptr, &err);
  c->cp = 5;
  c->id = 2;
  comments.Add(c, &err);
  comments.AddIdItem(c, &err);
  EXPECT_EQ(comments.Find(5), c.get());
  // Taking an entry by id also removes it, so a second take with the same id answers null.
  EXPECT_EQ(comments.takeIdItem(2).get(), c.get());
  EXPECT_EQ(comments.takeIdItem(2).get(), nullptr);
}

}  // namespace
}  // namespace zq
