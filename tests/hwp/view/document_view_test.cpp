/*
 * Small 3.0 files are built in memory, read and laid out to the end, and then searched or drawn,
 * while other tests assemble a page by hand and ask only for its search units. Doc carries the
 * first kind: its constructor alternates reading and layout, FindAll drives the stepwise search to
 * its end, and Ink draws page 1 and counts pixels. Searching and drawing rely on the finished
 * layout that the constructor waits for. The hand-built pages skip reading and layout altogether,
 * which lets a test place each object, line or table slice exactly where it wants it.
 */
#include "hwp/view/hwp_find.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/io/file.h"
#include "graphics/device/image_dc.h"
#include "hwp/draw/para_drawer.h"
#include "hwp/layout/pages.h"
#include "hwp/layout/table_align.h"
#include "hwp/model/drawing.h"
#include "hwp/model/table.h"
#include "hwp/read/hwp_doc.h"
#include "hwp/view/hwp_viewer.h"
#include "support/hwp_builder.h"
#include "support/hwp_page.h"
#include "support/metafile_builder.h"

namespace zq {
namespace {

using testing::Hwp30FileBuilder;
using testing::Hwp30List;
using testing::Hwp30ParaBuilder;
using testing::HwpFields;

using testing::Join;

// Code 10: a one-cell table holding `text`.
std::vector<uint8_t> Table(const std::u16string& text) {
  // The order of the parts is the format: 90 bytes for the table, 27 for its one cell, the cell's
  // paragraph list, and a second list left empty. The size of 400 by 100 is written both for the
  // table and for the cell. The text must bring its own closing \r.
  HwpFields t;
  t.Zeros(14);
  t.U8(0).U8(0).U16(0).U16(0).U16(0).U16(10).Zeros(24).U16(400).U16(100).Zeros(28);
  t.U16(0).U16(1).U16(0).U16(1).U16(0);
  HwpFields cell;
  cell.U16(0).U16(0).U16(0).U16(0).U16(400).U16(100).Zeros(15);
  return Join({t.bytes, cell.bytes, Hwp30List(30, {Hwp30ParaBuilder().Codes(text)}), Hwp30List(30, {})});
}

// A 3.0 document read and laid out to its end.
struct Doc {
  explicit Doc(const Hwp30FileBuilder& file) {
    bytes = file.Build();
    int err = ERR_OK;
    Ref<_File> f = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, &err);
    // The reader is given the first 160 bytes separately, so a built file must be at least that
    // long.
    reader = _HWP_DOC::OpenFile(nullptr, f.get(), std::span<const uint8_t>(bytes.data(), 160), &err);
    EXPECT_EQ(err, ERR_OK);
    viewer = static_cast<_HWP_DOC*>(reader.get())->HwpViewer();
    // Pages draw with the host's fonts (fonts-dejavu-core is a build dependency).
    viewer->SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &err);
    // Layout advances alongside reading, one step each per turn. Its status goes to a separate
    // variable, so that it does not reach the next Reading call through err. The cap keeps a
    // document that never finishes from hanging the test.
    for (int i = 0; i < 100000 && !reader->IsReadingEnded(); ++i) {
      reader->Reading(&err);
      int step = ERR_OK;
      viewer->DoProgress(&step);
    }
    // Reading may end before layout does, so the remaining layout steps run here; the check below
    // turns an exhausted cap into a failure.
    for (int i = 0; i < 100000 && !viewer->IsAlignDone(); ++i) viewer->DoProgress(&err);
    EXPECT_TRUE(viewer->IsAlignDone());
  }

  // "text of the paragraph @ start" for each match, in order.
  std::vector<std::string> FindAll(const std::u16string& pattern, int flags) {
    std::vector<std::string> found;
    int err = ERR_OK;
    viewer->EventFindBegin(reinterpret_cast<const uint16_t*>(pattern.data()),
                           static_cast<int>(pattern.size()), flags, &err, 0);
    // The error is returned as an entry, not as an empty list, so tests that expect no matches
    // fail on it too.
    if (err) return {"error " + std::to_string(err)};
    // The cap counts steps over the whole search, not per match.
    for (int guard = 0; guard < 1000; ++guard) {
      viewer->DoProgress(&err);
      // The status combines a base code with flag bits. The flags are masked off before the
      // comparison, and a step that only asks to continue has no match to record yet.
      if ((err & ~ERR_FLAG_MASK) == ERR_CONTINUE) continue;
      if (err & ERR_FOUND) {
        const HwpFindBlock& b = viewer->FindBlock();
        std::string text;
        // Only printable ASCII is kept, which drops the \r and other control units. The start
        // added after the @ still counts every unit of the paragraph, so it can lie beyond the
        // position seen in the text.
        for (int i = 0; i < b.para->Text()->Length(); ++i) {
          const int ch = b.para->Text()->GetAt(i);
          if (ch >= 32 && ch < 127) text += static_cast<char>(ch);
        }
        found.push_back(text + "@" + std::to_string(b.start));
        // This only requests the next match; the DoProgress at the top of the loop finds it.
        viewer->EventFindNext(&err);
        if (err) break;
        continue;
      }
      if (err & (ERR_NOT_FOUND | ERR_FIND_END)) break;
    }
    return found;
  }

  // Pixels of page 1 that are not white.
  int Ink() {
    int err = ERR_OK;
    Ref<_IMAGE_DC> dc = testing::DrawHwpPage(viewer, 1, 600, 400, &err);
    EXPECT_EQ(err, ERR_OK);
    // Pure red pixels, in either byte order.
    red = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 600; ++x) {
        // Rows are WidthBytes() apart, which need not equal three bytes times the width.
        const uint8_t* px = dc->Bits() + y * dc->WidthBytes() + x * 3;
        red += px[0] == 255 && px[1] == 0 && px[2] == 0;
        red += px[2] == 255 && px[1] == 0 && px[0] == 0;
      }
    int ink = 0;
    // This counts bytes, not whole pixels: a black pixel adds three and a pure red one adds two.
    // That is enough for telling whether two drawings differ.
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 600 * 3; ++x) ink += dc->Bits()[y * dc->WidthBytes() + x] != 0xFF;
    return ink;
  }

  // Filled in by Ink(), so it stays 0 until a test has called that.
  int red = 0;
  // Declared ahead of reader, and therefore destroyed after it, because the file was opened on
  // this buffer.
  std::vector<uint8_t> bytes;
  Ref<_DOC_READER> reader;
  // Obtained from the reader and never released here; use it only while the Doc lives.
  _HWP_VIEWER* viewer = nullptr;
};

// Holds "cat" four times: alone, inside "cats", after a tab and inside a table cell. Three of
// these are whole words.
Hwp30FileBuilder Sample() {
  Hwp30FileBuilder file;
  file.Para(Hwp30ParaBuilder().Codes(u"cat sat\r"));
  HwpFields tab;
  tab.U16(100).U16(0).U16(0);
  file.Para(Hwp30ParaBuilder().Codes(u"cats").Code(9, tab.bytes, 4).Codes(u"cat A\r"));
  file.Para(Hwp30ParaBuilder().Code(10, Table(u"cat in a cell\r"), 4).Codes(u"\r"));
  return file;
}

// "cats" is rejected for the s that follows, while the tab counts as a word boundary. The tab
// fills units 4 to 11 of its paragraph, so the next "cat" starts at 12, although the filtered text
// shows it at 8.
TEST(HwpFind, WholeWordsStartAndEndAtParagraphEndsAndTabs) {
  Doc doc(Sample());
  EXPECT_EQ(doc.FindAll(u"cat", FIND_FLAG_WHOLE_WORD),
            (std::vector<std::string>{"cat sat@0", "cats    cat A@12", "cat in a cell@0"}));
  EXPECT_EQ(doc.FindAll(u"CAT", 0).size(), 4u);
  EXPECT_EQ(doc.FindAll(u"CAT", FIND_FLAG_MATCH_CASE).size(), 0u);
  // Upward from the first page: the same matches in reverse order.
  EXPECT_EQ(doc.FindAll(u"cat", FIND_FLAG_WHOLE_WORD | FIND_FLAG_UP),
            (std::vector<std::string>{"cat in a cell@0", "cats    cat A@12", "cat sat@0"}));
}

// The capital A is at 16, four units after the "cat" at 12. "scat" could match only if the search
// skipped the tab between "cats" and "cat".
TEST(HwpFind, WidthAndCaseAndControlsAndNothingFound) {
  Doc doc(Sample());
  // Case kept, width ignored: the full-width capital A matches the ASCII capital only.
  EXPECT_EQ(doc.FindAll(u"\uFF21", FIND_FLAG_MATCH_CASE), (std::vector<std::string>{"cats    cat A@16"}));
  // The tab's own units take part in no match.
  EXPECT_EQ(doc.FindAll(u"scat", 0).size(), 0u);
  EXPECT_EQ(doc.FindAll(u"dog", 0).size(), 0u);
}

TEST(HwpFind, TheMatchIsHighlightedOnItsPage) {
  Doc doc(Sample());
  const int plain = doc.Ink();
  // The block is filled in by hand, so the highlight is tested without a search. Its end is
  // exclusive: 0 to 3 covers "cat".
  HwpFindBlock block;
  block.para = doc.viewer->Body()->FirstSec()->FirstPara();
  block.start = 0;
  block.end = 3;
  block.page = 1;
  doc.viewer->SetFindBlock(block);
  EXPECT_NE(doc.Ink(), plain);
  // Clearing the block must restore the very same count, which shows that the mark leaves nothing
  // behind.
  doc.viewer->CleanFindBlock();
  EXPECT_EQ(doc.Ink(), plain);
}

// A hit over three lines is marked from its first character to the box's right, across the
// whole box, then from the box's left to its last character; a hit inside one line is its own.
TEST(HwpFind, HitsOverSeveralLinesReachTheBoxEdges) {
  Hwp30FileBuilder file;
  std::u16string words;
  // 300 characters are meant to wrap onto at least three lines; the assertions below stop the test
  // if they do not.
  for (int i = 0; i < 60; ++i) words += u"word ";
  file.Para(Hwp30ParaBuilder().Codes(words + u"\r"));
  Doc doc(file);
  const _HWP_PARA* para = doc.viewer->Body()->FirstSec()->FirstPara();
  const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(para);
  ASSERT_NE(laid, nullptr);
  const _HWP_PARA_LINE* line[3] = {laid->FirstLine(), nullptr, nullptr};
  ASSERT_NE(line[0], nullptr);
  for (int i = 1; i < 3; ++i) {
    line[i] = line[i - 1]->Next();
    ASSERT_NE(line[i], nullptr);
  }
  struct Case {
    int32_t start, end;
    bool reaches_left[3], reaches_right[3];
  };
  const Case cases[] = {
      {line[0]->start + 2, line[2]->start + 3, {false, true, true}, {true, true, false}},
      {line[0]->start + 2, line[0]->start + 3, {false, false, false}, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end - c.start);
    HwpLineDrawer drawer;
    drawer.SetFindMark(HwpFindMark{para, c.start, c.end});
    for (int i = 0; i < 3; ++i) {
      int32_t from = 0, to = 0;
      // 100 is the left edge of the box, so a span touching the right edge ends at 100 +
      // laid->width.
      const bool marked = drawer.MarkedSpan(para, line[i], 100, &from, &to);
      // The end is exclusive, so a line that starts exactly there holds none of the hit.
      if (c.end <= line[i]->start) {
        EXPECT_FALSE(marked) << i;
        continue;
      }
      ASSERT_TRUE(marked) << i;
      EXPECT_LT(from, to) << i;
      EXPECT_EQ(from == 100, c.reaches_left[i]) << i;
      EXPECT_EQ(to == 100 + laid->width, c.reaches_right[i]) << i;
    }
  }
}

// The picture of a 3.0 file reaches the page under the id its name was given.
TEST(HwpDocument, EmbeddedPictureOfAnOldFileIsDrawn) {
  Hwp30FileBuilder file;
  file.Para(Hwp30ParaBuilder().Codes(u"x").Code(11, testing::Hwp30PictureData("photo.bmp"), 4).Codes(u"\r"));
  // Name and extension are given apart here but must join to the "photo.bmp" that the paragraph
  // refers to.
  file.Picture("photo", ".bmp", testing::RedBmp());
  Doc doc(file);
  // Called for its side effect of setting doc.red; the returned count is not needed.
  doc.Ink();
  EXPECT_GT(doc.red, 20);
  EXPECT_EQ(doc.viewer->ImageState(), 0);
}

// A page shown upright in portrait presentation is the same drawing turned a quarter: the
// picture's pixel at column c, row r of the page lands at column r, row (width - 1 - c).
TEST(HwpDocument, APageDrawnTurnedIsThePageTurned) {
  Hwp30FileBuilder file;
  file.Para(Hwp30ParaBuilder().Codes(u"x").Code(11, testing::Hwp30PictureData("photo.bmp"), 4).Codes(u"\r"));
  file.Picture("photo", ".bmp", testing::RedBmp());
  Doc doc(file);
  // Unequal sides make a mix-up of rows and columns show.
  constexpr int kWidth = 300, kHeight = 200;
  int err = ERR_OK;
  Ref<_IMAGE_DC> plain = testing::DrawHwpPage(doc.viewer, 1, kWidth, kHeight, &err);
  ASSERT_EQ(err, ERR_OK);
  // Width and height are swapped to fit the turned page, and the last argument asks for the turn.
  Ref<_IMAGE_DC> turned = testing::DrawHwpPage(doc.viewer, 1, kHeight, kWidth, &err, true);
  ASSERT_EQ(err, ERR_OK);
  int different = 0, inked = 0;
  for (int row = 0; row < kHeight; ++row) {
    for (int col = 0; col < kWidth; ++col) {
      const uint8_t* from = plain->Bits() + row * plain->WidthBytes() + col * 3;
      // With a width of 300, the pixel at column 0, row 0 is looked up at column 0, row 299, and
      // the one at column 299, row 10 at column 10, row 0.
      const uint8_t* to = turned->Bits() + (kWidth - 1 - col) * turned->WidthBytes() + row * 3;
      different += !std::equal(from, from + 3, to);
      inked += from[0] != 0xFF || from[1] != 0xFF || from[2] != 0xFF;
    }
  }
  // Two blank pages would also be equal, so some ink is required before the comparison means
  // anything.
  EXPECT_GT(inked, 20);
  EXPECT_EQ(different, 0);
}

// Metafile pictures are played into their frame, as raster ones are drawn: neither kind leaves a
// grey box or a page waiting for a picture that has long arrived.
TEST(HwpDocument, EmbeddedMetafilePicturesAreDrawn) {
  // A red brush (COLORREF 0x0000FF) filling the whole picture.
  const std::vector<uint8_t> emf = testing::Emf(0, 0, 100, 100)
                                       .Record(39, {1, 0, 0x0000FF, 0})
                                       .Record(37, {1})
                                       .Record(43, {0, 0, 100, 100})
                                       .Finish();
  // The window origin and extent come first, then the brush is created, selected and used, so the
  // records cannot change places. Rectangle corners run bottom, right, top, left here, unlike the
  // left, top, right, bottom of the other format.
  const std::vector<uint8_t> wmf = testing::Wmf(false)
                                       .Record(0x020B, {0, 0})
                                       .Record(0x020C, {100, 100})
                                       .Record(0x02FC, {0, 0x00FF, 0, 0})
                                       .Record(0x012D, {0})
                                       .Record(0x041B, {100, 100, 0, 0})
                                       .Finish();
  struct Case {
    const char* ext;
    // A reference, so the vectors above have to outlive the cases.
    const std::vector<uint8_t>& data;
  };
  for (const Case& c : {Case{".emf", emf}, Case{".wmf", wmf}}) {
    SCOPED_TRACE(c.ext);
    Hwp30FileBuilder file;
    file.Para(Hwp30ParaBuilder()
                  .Codes(u"x")
                  .Code(11, testing::Hwp30PictureData(std::string("art") + c.ext), 4)
                  .Codes(u"\r"));
    file.Picture("art", c.ext, c.data);
    Doc doc(file);
    doc.Ink();
    EXPECT_GT(doc.red, 20);
    int err = ERR_OK;
    // Drawn again because Ink() keeps its device context to itself, and the flag for undrawn
    // images is read from that context.
    Ref<_IMAGE_DC> dc = testing::DrawHwpPage(doc.viewer, 1, 600, 400, &err);
    EXPECT_EQ(err, ERR_OK);
    EXPECT_FALSE(dc->HasImageUndrawed());
  }
}

// Of the objects on a page, only the text boxes of closed shapes in the body are searched: not
// those of lines, nor any in headers, footers, notes or master pages.
TEST(HwpFind, PlacedObjectsOfferTheTextBoxesOfBodyShapes) {
  struct Case {
    uint32_t kind;
    HwpLayer layer;
    bool searched;
  };
  const Case cases[] = {
      {kDrawRectangle, HwpLayer::kBody, true},    {kDrawEllipse, HwpLayer::kBody, true},
      {kDrawLine, HwpLayer::kBody, false},        {kDrawRectangle, HwpLayer::kHeader, false},
      {kDrawRectangle, HwpLayer::kFooter, false}, {kDrawRectangle, HwpLayer::kMaster, false},
      {kDrawRectangle, HwpLayer::kNote, false},
  };
  for (const Case& c : cases) {
    int err = ERR_OK;
    Ref<_HWP_PARA> para = _HWP_PARA::New(nullptr, &err);
    const std::u16string text = u"boxed\r";
    // The length of 6 includes the closing \r.
    para->Set_String(_STRING::New(nullptr, reinterpret_cast<const uint16_t*>(text.data()), 6, &err));
    Ref<_HWP_PARA_LISTS> box = _HWP_PARA_LISTS::New(nullptr, HwpListKind::kTextbox, &err);
    box->Append(para);
    Ref<_HWP_DRAWING_ITEM> shape = _HWP_DRAWING_ITEM::New(nullptr, c.kind, &err);
    // Lines get a text box as well, so when they yield no unit the reason is their kind and not a
    // lack of text.
    static_cast<_HWP_DRAWING_SHAPE*>(shape.get())->text_box = box;
    Ref<_HWP_SPCH_COMPLEX> control = NewHwpControl(nullptr, kCtrlDrawing, -1, 0, 8, &err);
    auto* object = static_cast<_HWP_SPCH_OBJECT*>(control.get());
    object->body = shape;
    Owned<_HWP_PAGE> page = Make<_HWP_PAGE>(nullptr, &err);
    HwpPlacedObject placed;
    placed.object = object;
    placed.layer = c.layer;
    page->objects.Add(placed, &err);
    ASSERT_EQ(err, ERR_OK);
    Array<HwpFindUnit> units(nullptr);
    HwpPageFindUnits(*page, &units, &err);
    EXPECT_EQ(err, ERR_OK);
    ASSERT_EQ(units.Size(), c.searched ? 1 : 0) << static_cast<int>(c.layer) << " " << c.kind;
    if (c.searched) {
      EXPECT_EQ(units[0].para, para.get());
    }
  }
}

// Drawings with a z-order are searched in reading order, by y then x; the others follow as placed.
TEST(HwpFind, PlacedDrawingsAreSearchedInReadingOrder) {
  struct Placed {
    int32_t x, y, z;
  };
  // By y, then x, the numbered drawings come as 3 (y 100), 2 (y 300, x 10) and 1 (y 300, x 50).
  // Sorting by z would give 3, 1, 2 instead. Entry 0 has no z-order, so it comes last although it
  // lies highest on the page.
  const Placed placed[] = {{0, 0, 0}, {50, 300, 2}, {10, 300, 3}, {0, 100, 1}};
  int err = ERR_OK;
  Owned<_HWP_PAGE> page = Make<_HWP_PAGE>(nullptr, &err);
  // The page is given plain pointers to the objects, so this vector keeps the controls alive until
  // the search units are checked.
  std::vector<Ref<_HWP_SPCH_COMPLEX>> controls;
  std::vector<const _HWP_PARA*> paras;
  for (const Placed& p : placed) {
    Ref<_HWP_PARA> para = _HWP_PARA::New(nullptr, &err);
    const uint16_t text[2] = {'a', '\r'};
    para->Set_String(_STRING::New(nullptr, text, 2, &err));
    paras.push_back(para.get());
    Ref<_HWP_PARA_LISTS> box = _HWP_PARA_LISTS::New(nullptr, HwpListKind::kTextbox, &err);
    box->Append(para);
    Ref<_HWP_DRAWING_ITEM> shape = _HWP_DRAWING_ITEM::New(nullptr, kDrawRectangle, &err);
    static_cast<_HWP_DRAWING_SHAPE*>(shape.get())->text_box = box;
    controls.push_back(NewHwpControl(nullptr, kCtrlDrawing, -1, 0, 8, &err));
    auto* object = static_cast<_HWP_SPCH_OBJECT*>(controls.back().get());
    object->body = shape;
    object->place.z_order = p.z;
    HwpPlacedObject at;
    at.object = object;
    at.x = p.x;
    at.y = p.y;
    page->objects.Add(at, &err);
  }
  ASSERT_EQ(err, ERR_OK);
  Array<HwpFindUnit> units(nullptr);
  HwpPageFindUnits(*page, &units, &err);
  ASSERT_EQ(units.Size(), 4);
  const int order[] = {3, 2, 1, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(units[i].para, paras[order[i]]) << i;
}

// A table's cells are searched where the table stands among the lines; a table split over two
// pages offers each cell on the page where the cell starts.
TEST(HwpFind, TableCellsStandAmongTheLinesOfEachPageThatShowsThem) {
  int err = ERR_OK;
  auto para = [&](const char16_t* text) {
    Ref<_HWP_PARA> p = _HWP_PARA::New(nullptr, &err);
    const std::u16string t = text;
    p->Set_String(
        _STRING::New(nullptr, reinterpret_cast<const uint16_t*>(t.data()), static_cast<int>(t.size()), &err));
    return p;
  };
  Ref<_HWP_PARA> above = para(u"above\r"), below = para(u"below\r");
  Ref<_HWP_PARA> first_cell = para(u"one\r"), second_cell = para(u"two\r");
  Ref<_HWP_SPCH_COMPLEX> control = NewHwpControl(nullptr, kCtrlTable, -1, 0, 0, &err);
  Ref<_HWP_TABLE_LAYOUT> layout = _HWP_TABLE_LAYOUT::New(nullptr, &err);
  layout->width = 400;
  layout->height = 600;
  // Keeps the cell lists alive, since each cell box gets only a plain pointer to its list.
  std::vector<Ref<_HWP_PARA_LISTS>> cells;
  // Two cells of height 300, at 0 and 300, fill the layout's height of 600.
  for (const auto& [p, y] : {std::pair{first_cell.get(), 0}, std::pair{second_cell.get(), 300}}) {
    cells.push_back(_HWP_PARA_LISTS::New(nullptr, HwpListKind::kCell, &err));
    cells.back()->Append(Ref<_HWP_PARA>(p));
    HwpCellBox box;
    box.list = cells.back().get();
    box.y = y;
    box.width = 400;
    box.height = 300;
    layout->cells.Add(box, &err);
  }
  struct Case {
    int32_t from, to;
    const _HWP_PARA* expected[3];
  };
  // Each slice is half-open: the cell at 300 is left out of 0 to 300 and belongs to 300 to 600,
  // where the cell at 0 no longer starts.
  const Case cases[] = {
      {0, 300, {above.get(), first_cell.get(), below.get()}},
      {300, 600, {above.get(), second_cell.get(), below.get()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    Owned<_HWP_PAGE> page = Make<_HWP_PAGE>(nullptr, &err);
    // The lines stand at 0 and 500 and the table at 100, so its cell has to come between them,
    // even though the table is added to the page last.
    for (const auto& [p, y] : {std::pair{above.get(), 0}, std::pair{below.get(), 500}}) {
      HwpPlacedLine line;
      line.line = _HWP_PARA_LINE::New(nullptr, 0, 6, &err);
      line.para = p;
      line.y = y;
      page->lines.Add(line, &err);
    }
    HwpPlacedTable table;
    table.layout = layout;
    table.table = static_cast<const _HWP_TABLE*>(control.get());
    table.y = 100;
    table.from = c.from;
    table.to = c.to;
    page->tables.Add(table, &err);
    ASSERT_EQ(err, ERR_OK);
    Array<HwpFindUnit> units(nullptr);
    HwpPageFindUnits(*page, &units, &err);
    EXPECT_EQ(err, ERR_OK);
    ASSERT_EQ(units.Size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(units[i].para, c.expected[i]) << i;
  }
}

// The viewer answers for the flags its search honours, and a hit scrolls into view: the view's
// top moves to the line that holds it.
TEST(HwpFind, TheViewerTakesEveryFlagOfItsSearchAndScrollsToTheHit) {
  Hwp30FileBuilder file;
  // Only paragraph 80 matches, far enough down to fall beyond the first page.
  for (int i = 0; i < 120; ++i) file.Para(Hwp30ParaBuilder().Codes(i == 80 ? u"mark here\r" : u"filler\r"));
  Doc doc(file);
  for (int flag : {FIND_FLAG_UP, FIND_FLAG_DOWN, FIND_FLAG_WHOLE_WORD, FIND_FLAG_MATCH_CASE,
                   FIND_FLAG_MATCH_WIDTH, FIND_FLAG_WILDCARD})
    EXPECT_TRUE(doc.viewer->SupportFindFlag(flag)) << flag;
  EXPECT_FALSE(doc.viewer->SupportFindFlag(0x1000));
  int err = ERR_OK;
  doc.viewer->EventFindBegin(reinterpret_cast<const uint16_t*>(u"mark"), 4, 0, &err, 0);
  ASSERT_EQ(err, ERR_OK);
  for (int guard = 0; guard < 1000 && !(err & ERR_FOUND); ++guard) doc.viewer->DoProgress(&err);
  // Tells a real hit from a loop that merely ran out of steps.
  ASSERT_TRUE(err & ERR_FOUND);
  const HwpFindBlock& hit = doc.viewer->FindBlock();
  // A hit on page 1 might need little or no scrolling and would prove less.
  ASSERT_GE(hit.page, 2);
  const auto* page = static_cast<const _HWP_PAGE*>(doc.viewer->GetPage(hit.page));
  ASSERT_NE(page, nullptr);
  // Stays at -1 if the page has no line of the hit's paragraph, and the assertion after the loop
  // then fails.
  int32_t top = -1;
  for (const HwpPlacedLine& placed : page->lines)
    if (placed.para == hit.para) top = page->top + placed.y + placed.line->y;
  ASSERT_GT(top, 0);
  EXPECT_EQ(doc.viewer->ScrollY(), static_cast<int>(doc.viewer->View_Size(top)));
}

TEST(HwpFind, EveryPageOnceFromTheCurrentOne) {
  Hwp30FileBuilder file;
  // Paragraphs 0, 40 and 80 match, which makes three hits.
  for (int i = 0; i < 120; ++i)
    file.Para(Hwp30ParaBuilder().Codes(i % 40 == 0 ? u"mark here\r" : u"filler\r"));
  Doc doc(file);
  // With a single page, starting from the last one would be no different from starting at the
  // first.
  ASSERT_GE(doc.viewer->TotalPageNumber(), 2);
  EXPECT_EQ(doc.FindAll(u"mark", 0).size(), 3u);
  // Pages count from 1, so the total is also the number of the last page. The search from there
  // must wrap round to the earlier pages and still report three hits, with none missed or
  // repeated; their order is not checked.
  doc.viewer->SetCurPageIndex(doc.viewer->TotalPageNumber());
  const std::vector<std::string> from_last = doc.FindAll(u"mark", 0);
  EXPECT_EQ(from_last.size(), 3u);
}

}  // namespace
}  // namespace zq
