// HWP layout through the document reader: built files are read, laid out to the end without a
// font engine (fixed metrics: Latin half the drawn size, Hangul the whole), and their lines,
// columns, tables and pages are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/io/file.h"
#include "base/platform/memory.h"
#include "base/storage/compound_file.h"
#include "graphics/device/image_dc.h"
#include "hwp/draw/para_drawer.h"
#include "hwp/draw/table_drawer.h"
#include "hwp/layout/pages.h"
#include "hwp/layout/units.h"
#include "hwp/model/table.h"
#include "hwp/read/hwp_doc.h"
#include "hwp/view/hwp_viewer.h"
#include "support/hwp_builder.h"
#include "support/hwp_page.h"

namespace zq {
namespace {

using testing::HwpDocInfoBuilder;
using testing::HwpFields;
using testing::HwpFileBuilder;
using testing::HwpList;
using testing::HwpParaBuilder;
using testing::HwpRecord;

using testing::Join;

// Pages of 1200 x 1200 document units without margins; 12-point text is 100 high, its Latin
// characters 45 wide, and lines at 160 % are 160 apart: seven lines to a page.
constexpr int32_t kText = 1200;
constexpr int32_t kLine = 160;
constexpr int32_t kSpacing = 60;  // of a line, below its text
constexpr int32_t kLatin = 45;
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// A paragraph in the 12-point shape.
HwpParaBuilder P(std::u16string text) { return std::move(HwpParaBuilder(std::move(text)).Shape(0, 0)); }

/// The section definition; `properties` bits 16-17 give the text direction.
HwpParaBuilder& WithSection(HwpParaBuilder& para, uint32_t properties = 0) {
  HwpFields sec;
  sec.U32(properties).Zeros(20);
  HwpFields page;
  page.U32(kText * 12).U32(kText * 12).Zeros(28).U32(0);
  return para.Control("secd", sec.bytes, HwpRecord(73, 2, page.bytes), 2);
}

std::vector<uint8_t> Paras(int n, bool ends = true) {
  std::vector<uint8_t> out;
  for (int i = 0; i < n; ++i) {
    const std::vector<uint8_t> p = P(u"a").Last(ends && i + 1 == n).Build();
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

HwpDocInfoBuilder Info(uint32_t para_properties = 0) {
  HwpDocInfoBuilder info;
  info.CharShape(1200, 0).ParaShape(para_properties, 0, 0);
  return info;
}

/// A file read and laid out to the end through the document reader.
struct Laid {
  /// With `font`, layout measures in that face instead of the fixed metrics.
  /// `more` are the streams of the sections after the first.
  Laid(const HwpDocInfoBuilder& info, std::vector<uint8_t> section, bool password = false,
       const char* font = nullptr, std::vector<std::vector<uint8_t>> more = {}) {
    HwpFileBuilder file;
    file.DocInfo(info.Build()).Section(std::move(section)).Password(password);
    for (std::vector<uint8_t>& next : more) file.Section(std::move(next));
    bytes = file.Build();
    int err = ERR_OK;
    mem = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, &err);
    root = _RootStorage::OpenStorageFile(nullptr, mem.get(), &err);
    EXPECT_EQ(err, ERR_OK);
    Ref<_DOC_READER> reader = _HWP_DOC::OpenFile(nullptr, root.get(), nullptr, &err);
    EXPECT_EQ(err, ERR_OK);
    doc = Ref<_HWP_DOC>(static_cast<_HWP_DOC*>(reader.get()));
    if (font) doc->Viewer()->SetFontPath(font, &err);
    for (int i = 0; i < 100000 && !doc->IsReadingFinished(); ++i) {
      DocumentLock::Turn turn(doc->DocLock());
      doc->IdleProgress(100, &err);
      if (err & ~ERR_FLAG_MASK) {
        status = err;
        statuses.push_back(err & ~ERR_FLAG_MASK);
      }
    }
    EXPECT_TRUE(doc->IsReadingFinished());
    EXPECT_TRUE(doc->Viewer()->IsAlignDone());
  }
  int Pages() const { return doc->Viewer()->PageCount(); }
  const _HWP_PAGE* Page(int n) const { return static_cast<const _HWP_PAGE*>(doc->Viewer()->GetPage(n)); }
  _HWP_PARA* Para(int n) const {
    _HWP_PARA* p = doc->Body()->FirstSec()->FirstPara();
    for (int i = 0; i < n && p; ++i) p = p->Next();
    return p;
  }
  /// The box of what page 1 draws at 72 dpi, in pixels of a 200 x 200 image; right < left when
  /// nothing is drawn.
  struct Box {
    int left = 200, top = 200, right = -1, bottom = -1;
  };
  Box Inked() const {
    int err = ERR_OK;
    doc->Viewer()->SetFontPath(kDejaVu, &err);
    Ref<_IMAGE_DC> dc = testing::DrawHwpPage(doc->Viewer(), 1, 200, 200, &err);
    EXPECT_EQ(err, ERR_OK);
    Box box;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        const uint8_t* px = dc->Bits() + y * dc->WidthBytes() + x * 3;
        if (px[0] == 0xFF && px[1] == 0xFF && px[2] == 0xFF) continue;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
      }
    return box;
  }
  int BodyLines(int page) const {
    int n = 0;
    for (const HwpPlacedLine& l : Page(page)->lines) n += l.layer == HwpLayer::kBody;
    return n;
  }

  std::vector<uint8_t> bytes;
  Ref<_File> mem;
  Ref<_RootStorage> root;
  Ref<_HWP_DOC> doc;
  int status = ERR_OK;
  std::vector<int> statuses;  // every status other than 0 and continue, in order
};

/// A border fill without lines, of a solid brush in `colour` (0x00BBGGRR).
std::vector<uint8_t> SolidFill(uint32_t colour) {
  HwpFields f;
  f.U16(0).Zeros(24).Zeros(6).U32(1).U32(colour).U32(0).U32(0xFFFFFFFF);
  return f.bytes;
}

/// The colour drawn at (x, y) of page 1 (at 72 dpi), as 0xRRGGBB.
uint32_t PixelAt(const Laid& laid, int x, int y) {
  int err = ERR_OK;
  laid.doc->Viewer()->SetFontPath(kDejaVu, &err);
  Ref<_IMAGE_DC> dc = testing::DrawHwpPage(laid.doc->Viewer(), 1, 200, 200, &err);
  EXPECT_EQ(err, ERR_OK);
  const uint8_t* px = dc->Bits() + y * dc->WidthBytes() + x * 3;
  return uint32_t{px[0]} << 16 | uint32_t{px[1]} << 8 | px[2];
}

std::vector<uint8_t> CellFields(uint16_t row) {
  HwpFields f;
  f.U16(0).U16(row).U16(1).U16(1).U32(12000).U32(500);
  f.U16(0).U16(0).U16(0).U16(0).U16(0).U32(0);
  return f.bytes;
}

/// The records of a one-column table of `rows` rows, each cell holding the paragraphs
/// `cell(row)`, after its caption's list when it has one; the cells of the `vertical` row run
/// their text down the page.
std::vector<uint8_t> TableOf(int rows, const std::function<std::vector<HwpParaBuilder>(int)>& cell,
                             std::vector<uint8_t> caption = {}, int vertical = -1) {
  HwpFields record;
  record.U32(0).U16(static_cast<uint16_t>(rows)).U16(1).U16(0).Zeros(8);
  for (int r = 0; r < rows; ++r) record.U16(1);
  record.U16(0);
  std::vector<uint8_t> body = std::move(caption);
  const std::vector<uint8_t> table = HwpRecord(77, 2, record.bytes);
  body.insert(body.end(), table.begin(), table.end());
  for (int r = 0; r < rows; ++r) {
    const std::vector<uint8_t> list =
        HwpList(2, r == vertical ? 1 : 0, CellFields(static_cast<uint16_t>(r)), cell(r));
    body.insert(body.end(), list.begin(), list.end());
  }
  return body;
}

struct Span {
  int32_t left, right;  // of the visible items
};
std::vector<Span> LineSpans(const _HWP_PARA* para) {
  std::vector<Span> out;
  for (const _HWP_PARA_LINE* line = _HWP_PARA_LAYOUT::Of(para)->FirstLine(); line; line = line->Next()) {
    Span s{-1, -1};
    for (const _HWP_P_L_ITEM* it = line->FirstItem(); it; it = it->Next()) {
      if (it->IsSpaceChar()) continue;
      if (s.left < 0) s.left = it->x;
      s.right = it->x + it->width;
    }
    out.push_back(s);
  }
  return out;
}

// Twelve words of four letters (45 units a letter at the drawn size of 90) and spaces of half the
// size of 100: five fit a line (5 x 180 + 4 x 50 = 1100), the sixth moves whole to the next line.
// Divide spreads a paragraph's last line word by word too, as the authoring program shows it;
// justify and unnamed values leave it.
TEST(HwpLineLayout, WordsWrapAndLinesAlign) {
  struct Case {
    const char* name;
    uint32_t alignment;
    std::vector<Span> spans;
  };
  const Case cases[] = {
      {"left", 1, {{0, 1100}, {0, 1100}, {0, 410}}},
      {"right", 2, {{100, 1200}, {100, 1200}, {790, 1200}}},
      {"centre", 3, {{50, 1150}, {50, 1150}, {395, 805}}},
      {"justify", 0, {{0, 1200}, {0, 1200}, {0, 410}}},
      {"divide", 5, {{0, 1200}, {0, 1200}, {0, 1200}}},
      {"unnamed value", 6, {{0, 1200}, {0, 1200}, {0, 410}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HwpParaBuilder para = P(u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll");
    Laid laid(Info(c.alignment << 2), WithSection(para).Build());
    const std::vector<Span> spans = LineSpans(laid.Para(0));
    ASSERT_EQ(spans.size(), c.spans.size());
    for (size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].left, c.spans[i].left) << i;
      EXPECT_EQ(spans[i].right, c.spans[i].right) << i;
    }
  }
}

// Measured in a face, a word space still takes half the character size (50 of 100), not the
// face's own space, so lines break where they do without one.
TEST(HwpLineLayout, SpacesAreHalfTheSizeInAnyFace) {
  int32_t right[2] = {};
  const char16_t* texts[2] = {u"iiii", u"ii ii"};
  for (int i = 0; i < 2; ++i) {
    HwpParaBuilder para = P(texts[i]);
    Laid laid(Info(1 << 2), WithSection(para).Build(), false, kDejaVu);
    const std::vector<Span> spans = LineSpans(laid.Para(0));
    ASSERT_EQ(spans.size(), 1u);
    right[i] = spans[0].right;
  }
  EXPECT_EQ(right[1] - right[0], 50);
}

// Text stands on the baseline of the font that measures it: the engine's ascent of the face
// (capped at 90 % of the em) in the size it is given, 90 of the 100-unit shape. Snapped to the
// grid, the line takes half of it and 45 % of the size. With no font the ascent is 85 %.
TEST(HwpLineLayout, LinesTakeTheAscentOfTheirFont) {
  struct Case {
    const char* name;
    const char* font;
    uint32_t properties;
    int32_t baseline;
  };
  const Case cases[] = {
      {"measured", kDejaVu, 1 << 2, 90 * 5760 / 6400},
      {"measured, on the grid", kDejaVu, (1 << 2) | (1 << 8), 90 * 5760 / 6400 / 2 + 45},
      {"no font", nullptr, 1 << 2, 85},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HwpParaBuilder para = P(u"ab");
    Laid laid(Info(c.properties), WithSection(para).Build(), false, c.font);
    const _HWP_PARA_LAYOUT* layout = _HWP_PARA_LAYOUT::Of(laid.Para(0));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->FirstLine()->baseline, c.baseline);
    EXPECT_EQ(layout->FirstLine()->char_height, 100);
  }
}

// A search match inside an item of several words is measured in the item's font: the narrow
// letters before "WWWW" take less of the item than their count says.
TEST(HwpLineLayout, MatchesInsideAnItemAreMeasured) {
  HwpParaBuilder para = P(u"iiiiiiii WWWW");
  Laid laid(Info(1 << 2), WithSection(para).Build());
  int err = ERR_OK;
  laid.doc->Viewer()->SetFontPath(kDejaVu, &err);
  Ref<_IMAGE_DC> dc = testing::DrawHwpPage(laid.doc->Viewer(), 1, 200, 200, &err);
  ASSERT_EQ(err, ERR_OK);
  const _HWP_PARA_LINE* line = _HWP_PARA_LAYOUT::Of(laid.Para(0))->FirstLine();
  ASSERT_NE(line, nullptr);
  const _HWP_P_L_ITEM* item = line->FirstItem();
  ASSERT_EQ(item->end - item->begin, 13);  // one item for both words
  HwpLineDrawer drawer;
  drawer.Bind(laid.doc->Viewer(), nullptr, &err);
  drawer.SetFindMark(HwpFindMark{laid.Para(0), 9, 13});
  int32_t equal_from = 0, measured_from = 0, to = 0;
  ASSERT_TRUE(drawer.MarkedSpan(laid.Para(0), line, 0, &equal_from, &to));
  ASSERT_TRUE(drawer.MarkedSpan(laid.Para(0), line, 0, &measured_from, &to, dc.get()));
  EXPECT_EQ(equal_from, item->width * 9 / 13);
  EXPECT_LT(measured_from, equal_from * 3 / 4);
  EXPECT_EQ(to, item->x + item->width);

  // In a justified line the mark of a word stands where the left-aligned one does, moved by
  // what the spaces before it gained; the item's font does not spread that gain over its letters.
  const std::u16string words = u"iiii WWWW iiii WWWW iiii WWWW iiii WWWW iiii WWWW iiii WWWW iiii WWWW";
  int32_t from[2] = {}, space_gain = 0;
  for (uint32_t alignment : {1u, 0u}) {
    HwpParaBuilder text = P(words);
    Laid in_font(Info(alignment << 2), WithSection(text).Build(), false, kDejaVu);
    Ref<_IMAGE_DC> page = testing::DrawHwpPage(in_font.doc->Viewer(), 1, 200, 200, &err);
    ASSERT_EQ(err, ERR_OK);
    const _HWP_PARA_LINE* first = _HWP_PARA_LAYOUT::Of(in_font.Para(0))->FirstLine();
    ASSERT_NE(first, nullptr);
    const auto* merged = static_cast<const _HWP_P_L_ITEM_STR*>(first->FirstItem());
    ASSERT_GE(merged->end, 19);  // the fourth word, after three spaces, ends the first item
    if (alignment == 0) space_gain = static_cast<int32_t>(merged->space_extra);
    HwpLineDrawer marks;
    marks.Bind(in_font.doc->Viewer(), in_font.doc->HwpViewer()->Info(), &err);
    marks.SetFindMark(HwpFindMark{in_font.Para(0), 15, 19});
    ASSERT_TRUE(marks.MarkedSpan(in_font.Para(0), first, 0, &from[alignment], &to, page.get()));
  }
  ASSERT_GT(space_gain, 10);
  EXPECT_NEAR(from[0], from[1] + 3 * space_gain, 3);
}

// Character sizes and line spacings that a damaged file may state: every line stays within the
// limit and below the one before it, however far the numbers go.
TEST(HwpLineLayout, OutsizedShapesKeepLinesInRange) {
  struct Case {
    const char* name;
    int32_t char_size;
    uint32_t spacing_kind;  // percent, fixed, added
    int32_t spacing;
  };
  const Case cases[] = {
      {"huge characters", INT32_MAX, 0, 160},         {"huge percent", kText, 0, INT32_MAX},
      {"huge fixed, in points", kText, 1, INT32_MAX}, {"huge added", kText, 2, INT32_MAX - 1},
      {"negative fixed", kText, 1, INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HwpDocInfoBuilder info;
    info.CharShape(c.char_size, 0).ParaShape(c.spacing_kind | 1 << 2, 0, 0, 0, 0, c.spacing);
    HwpParaBuilder para = P(u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll");
    Laid laid(info, WithSection(para).Build());
    const _HWP_PARA_LAYOUT* layout = _HWP_PARA_LAYOUT::Of(laid.Para(0));
    ASSERT_NE(layout, nullptr);
    int lines = 0;
    int64_t bottom = 0;
    for (const _HWP_PARA_LINE* line = layout->FirstLine(); line; line = line->Next(), ++lines) {
      EXPECT_GE(line->height, 1) << lines;
      EXPECT_LE(line->height, kHwpLineHeightLimit) << lines;
      EXPECT_GE(line->y, bottom) << lines;
      bottom = int64_t{line->y} + line->height;
    }
    EXPECT_GE(lines, 3);
    EXPECT_GE(laid.Pages(), 1);
  }
}

// A drawing placed like a character is as wide as its control says, whatever outer margins it
// stores: 300 wide with margins 20 and 30, the text after it starts 300 on.
TEST(HwpLineLayout, ObjectsInTheLineTakeTheirOwnWidth) {
  HwpFields object;
  object.U32(1).U32(0).U32(0).U32(300 * 12).U32(100 * 12).U32(0);
  object.U16(20 * 12).U16(30 * 12).U16(0).U16(0).U32(0);  // outer margins left, right, top, bottom
  HwpParaBuilder para = P(u"");
  WithSection(para).Control("gso ", object.bytes);
  para.Text(u"ab");
  Laid laid(Info(1 << 2), para.Build());
  const _HWP_PARA_LAYOUT* layout = _HWP_PARA_LAYOUT::Of(laid.Para(0));
  ASSERT_NE(layout, nullptr);
  const _HWP_P_L_ITEM* text = layout->FirstLine()->FirstItem();
  while (text && text->Type() != kLineItemString) text = text->Next();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->x, 300);
}

// A laid-out line holds one text item per run: each word takes in the spaces after it, those
// ending the line stay apart, and a justified line keeps its widened spaces. Hundreds of pages of
// justified text then need a few kilobytes of layout a page, not one item for every word and space.
TEST(HwpLineLayout, WordsOfOneRunShareAnItem) {
  struct Case {
    const char* name;
    uint32_t alignment;
    const char16_t* text;
    int32_t end;    // of the first line's words (without the space after them)
    int32_t right;  // of the first line's text
  };
  const char16_t* long_words = u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll";
  // Short words spread 130 over 22 gaps: what each item gains is rounded once for the line, not
  // once for each of its 15 items, and the words still end at the limit.
  const char16_t* short_words = u"ab cd ef gh ij kl mn op qr st uv wx yz ab cd ef";
  const Case cases[] = {{"left", 1, long_words, 24, 1100},
                        {"justify", 0, long_words, 24, 1200},
                        {"distribute", 4, long_words, 24, 1200},
                        {"distribute short words", 4, short_words, 23, 1200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HwpParaBuilder para = P(c.text);
    Laid laid(Info(c.alignment << 2), WithSection(para).Build());
    const _HWP_PARA_LINE* line = _HWP_PARA_LAYOUT::Of(laid.Para(0))->FirstLine();
    ASSERT_NE(line, nullptr);
    const auto* words = static_cast<const _HWP_P_L_ITEM_STR*>(line->FirstItem());
    ASSERT_EQ(words->Type(), kLineItemString);
    EXPECT_EQ(words->begin, 0);
    EXPECT_EQ(words->end, c.end);
    EXPECT_EQ(words->x + words->width, c.right);
    EXPECT_TRUE(!words->Next() || words->Next()->IsSpaceChar());
    if (c.alignment == 0) {
      EXPECT_FLOAT_EQ(words->space_extra, 25);  // 100 over four spaces
    }
  }

  std::vector<uint8_t> section;
  HwpParaBuilder first = P(u"x").Last(false);
  section = WithSection(first).Build();
  std::u16string words;
  for (int i = 0; i < 60; ++i) words += u"word ";
  for (int i = 0; i < 2000; ++i) section = Join({section, P(words).Last(i == 1999).Build()});
  const uint64_t before = ext_bytes_in_use();
  Laid laid(Info(), std::move(section));
  ASSERT_GE(laid.Pages(), 700);
  int lines = 0;
  for (int page = 1; page <= laid.Pages(); ++page) lines += laid.BodyLines(page);
  EXPECT_LT((ext_bytes_in_use() - before) / static_cast<uint64_t>(lines), 400u);
}

TEST(HwpLineLayout, LongWordsBreakAndSpaceCodesTakeRoom) {
  HwpParaBuilder word = P(std::u16string(40, u'x'));
  Laid breaks(Info(1 << 2), WithSection(word).Build());
  const std::vector<Span> spans = LineSpans(breaks.Para(0));
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].right, 26 * kLatin);
  EXPECT_EQ(spans[1].right, 14 * kLatin);

  // Hyphen, non-breaking and fixed-width spaces stand for characters of their own.
  HwpParaBuilder codes = P(u"ab");
  codes.Text(std::u16string{0x18, u'c', 0x1E, u'd', 0x1F, u'e'});
  Laid spaced(Info(1 << 2), WithSection(codes).Build());
  const std::vector<Span> line = LineSpans(spaced.Para(0));
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].right, 6 * kLatin + 2 * 50);  // the two spaces take half the size of 100
}

// Without stops of its own a tab goes to the default grid (667), at least half a space (50) on.
// A tab that ends a full line goes on to the next, where it seeks its stop again.
TEST(HwpLineLayout, TabsGoToTheDefaultGrid) {
  struct Case {
    int letters;      // before the tab, 45 wide each
    int32_t after_x;  // of the letter after it
    int line;         // that letter's line
  };
  const Case cases[] = {{0, 667, 0}, {13, 667, 0}, {14, 667, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters);
    HwpParaBuilder para = P(std::u16string(c.letters, u'a'));
    WithSection(para).Inline(9, 0).Text(u"b");
    Laid laid(Info(1 << 2), para.Build());
    int line = 0;
    int32_t x = -1;
    for (const _HWP_PARA_LINE* l = _HWP_PARA_LAYOUT::Of(laid.Para(0))->FirstLine(); l; l = l->Next(), ++line)
      for (const _HWP_P_L_ITEM* it = l->FirstItem(); it; it = it->Next())
        if (it->Type() == kLineItemString && it->end - it->begin == 1 &&
            laid.Para(0)->Text()->GetAt(it->begin) == 'b') {
          x = it->x;
          EXPECT_EQ(line, c.line);
        }
    EXPECT_EQ(x, c.after_x);
  }
}

// A decimal stop at 600: text with a digit after it ends at the stop as after a right stop;
// text without one starts there as after a left stop.
TEST(HwpLineLayout, DecimalTabsAlignOnlyTextWithDigits) {
  struct Case {
    const char16_t* after;
    int32_t x;  // of the text after the tab
  };
  const Case cases[] = {{u"ab1", 600 - 3 * 45}, {u"abc", 600}};
  for (const Case& c : cases) {
    HwpDocInfoBuilder info;
    info.CharShape(1200, 0)
        .Tabs(0, {{1200 * 12, 3}})
        .ParaShape(1 << 2, 0, 0, 0);  // 600 as a paragraph length
    HwpParaBuilder para = P(u"");
    WithSection(para).Inline(9, 0).Text(c.after);
    Laid laid(info, para.Build());
    int32_t x = -1;
    for (const _HWP_P_L_ITEM* it = _HWP_PARA_LAYOUT::Of(laid.Para(0))->FirstLine()->FirstItem(); it;
         it = it->Next())
      if (it->Type() == kLineItemString && !it->IsSpaceChar() && x < 0) x = it->x;
    EXPECT_EQ(x, c.x) << static_cast<char>(c.after[2]);
  }
}

TEST(HwpPageLayout, PagesFillAndBreak) {
  struct Case {
    const char* name;
    int paragraphs;
    int page_break_at;  // -1 none
    std::vector<int> lines_per_page;
  };
  const Case cases[] = {
      {"flow", 20, -1, {7, 7, 6}},
      {"break", 20, 3, {3, 7, 7, 3}},
      {"break on a fresh page", 9, 7, {7, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HwpFields head;
    head.U32(0);
    HwpParaBuilder first = P(u"a");
    WithSection(first).Control("head", head.bytes, HwpList(2, 0, {}, {P(u"top")}), 16);
    std::vector<uint8_t> section = first.Last(false).Build();
    for (int i = 1; i < c.paragraphs; ++i) {
      HwpParaBuilder p = P(u"a");
      if (i == c.page_break_at) p.Break(4);
      const std::vector<uint8_t> bytes = p.Last(i + 1 == c.paragraphs).Build();
      section.insert(section.end(), bytes.begin(), bytes.end());
    }
    Laid laid(Info(1 << 2), section);
    ASSERT_EQ(laid.Pages(), static_cast<int>(c.lines_per_page.size()));
    for (int page = 1; page <= laid.Pages(); ++page) {
      EXPECT_EQ(laid.BodyLines(page), c.lines_per_page[page - 1]) << page;
      EXPECT_EQ(laid.Page(page)->shown_number, page);
      int headers = 0;
      for (const HwpPlacedLine& l : laid.Page(page)->lines) headers += l.layer == HwpLayer::kHeader;
      EXPECT_EQ(headers, 1) << "every page shows the header";
    }
  }
}

TEST(HwpPageLayout, ColumnsShareTheTextWidth) {
  struct Case {
    const char* name;
    std::vector<uint16_t> fields;  // of the column definition
    int32_t second_x, second_width;
  };
  const Case cases[] = {
      // A count of 0 is one column.
      {"no count", {0 << 2, 0, 0, 0, 0, 0, 0, 0}, -1, kText},
      {"equal", {(2 << 2) | (1 << 12), 120 * 12, 0, 0, 0, 0, 0}, 660, 540},
      // Stated widths are shares: 20000 and 10000 with a gap of 2768 fill the text width.
      {"shares", {2 << 2, 0, 20000, 2768, 10000, 0, 0, 0, 0}, 833, 366},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HwpFields cold;
    for (uint16_t v : c.fields) cold.U16(v);
    HwpParaBuilder first = P(u"a");
    WithSection(first).Control("cold", cold.bytes);
    std::vector<uint8_t> section = Join({first.Last(false).Build(), Paras(8)});
    Laid laid(Info(1 << 2), section);
    // Seven lines fill a column; the eighth opens the second column, or the next page.
    const bool one_column = c.second_x < 0;
    ASSERT_EQ(laid.Pages(), one_column ? 2 : 1);
    const HwpPlacedLine& eighth = one_column ? laid.Page(2)->lines[0] : laid.Page(1)->lines[7];
    EXPECT_EQ(eighth.x, one_column ? 0 : c.second_x);
    EXPECT_EQ(_HWP_PARA_LAYOUT::Of(eighth.para)->width, c.second_width);
  }
}

// A column definition with a separator line: the line stands between the columns though the
// text fills only the first.
TEST(HwpPageLayout, SeparatorsStandBetweenEmptyColumnsToo) {
  HwpFields cold;
  cold.U16((3 << 2) | (1 << 12)).U16(0).U16(0).U8(1).U8(1).U32(0);
  HwpParaBuilder first = P(u"a");
  WithSection(first).Control("cold", cold.bytes);
  Laid laid(Info(1 << 2), Join({first.Last(false).Build(), Paras(2)}));
  ASSERT_EQ(laid.Pages(), 1);
  const _HWP_PAGE* page = laid.Page(1);
  ASSERT_EQ(page->rules.Size(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(page->rules[i].vertical);
    EXPECT_EQ(page->rules[i].x, (i + 1) * kText / 3);
  }
}

// Space above a paragraph counts at the top of a page as anywhere else.
TEST(HwpPageLayout, SpaceAboveStaysAtTheTopOfAColumn) {
  HwpDocInfoBuilder info = Info(1 << 2);
  HwpFields above;  // left-aligned, 50 above (paragraph spacing is stored doubled)
  above.U32(1 << 2).U32(0).U32(0).U32(0).U32(1200).U32(0).U32(160).U16(0).U16(0).U16(1);
  above.U16(0).U16(0).U16(0).U16(0).U32(0);
  info.ParaShapeData(above.bytes);
  HwpParaBuilder first = P(u"a").ParaShape(1);
  WithSection(first);
  // Seven lines fill the first page; the paragraph after them starts the second.
  Laid laid(info, Join({first.Last(false).Build(), Paras(6, false), P(u"b").ParaShape(1).Build()}));
  ASSERT_EQ(laid.Pages(), 2);
  for (int page = 1; page <= 2; ++page) {
    const HwpPlacedLine& top = laid.Page(page)->lines[0];
    EXPECT_EQ(top.y + top.line->y, 50) << page;
  }
}

// An area of two columns that another area follows shares its lines between its columns. Six
// lines of 160 on a column 1200 high: with equal widths the first pass cuts the columns at
// 960 / 2 + 104 = 584, with unequal ones at 960 x 1.2 / 2 = 576; either takes four lines (a
// line may pass the cut by 75), and the second pass finds the height holds (a fifth more than
// the share, and 104, reach it). The next area starts right below the taller column, and so
// below a single column: no room is left between areas (the authoring program's pages show
// none, where 104 more would stand out).
TEST(HwpPageLayout, ColumnsBeforeAnotherAreaAreBalanced) {
  HwpFields one;
  one.U16(1 << 2).U16(0).U16(0).U32(0);
  struct Case {
    int count;
    bool equal;
    int first_column, next_area;
  };
  for (const Case& c : {Case{2, true, 4, 4}, Case{2, false, 4, 4}, Case{1, true, 6, 6}}) {
    SCOPED_TRACE(::testing::Message() << c.count << (c.equal ? " equal" : " unequal"));
    HwpFields columns;
    if (c.count == 1)
      columns = one;
    else if (c.equal)
      columns.U16((2 << 2) | (1 << 12)).U16(0).U16(0).U32(0);
    else
      columns.U16(2 << 2).U16(0).U16(16384).U16(0).U16(16384).U16(0).U32(0);
    HwpParaBuilder first = P(u"a");
    WithSection(first).Control("cold", columns.bytes);
    HwpParaBuilder after = P(u"b");
    after.Control("cold", one.bytes);
    Laid laid(Info(1 << 2), Join({first.Last(false).Build(), Paras(5, false), after.Build()}));
    ASSERT_EQ(laid.Pages(), 1);
    const _HWP_PAGE* page = laid.Page(1);
    ASSERT_EQ(page->lines.Size(), 7);
    for (int i = 0; i < 6; ++i) {
      const int row = i < c.first_column ? i : i - c.first_column;
      EXPECT_EQ(page->lines[i].x, i < c.first_column ? 0 : kText / 2) << i;
      EXPECT_EQ(page->lines[i].y + page->lines[i].line->y, row * kLine) << i;
    }
    EXPECT_EQ(page->lines[6].y + page->lines[6].line->y, c.next_area * kLine);
  }
}

// A numbered list in an area that is balanced: its heads are counted when the area is first laid
// out, and the pass that lays it out again over shorter columns shows the same numbers, one to six.
TEST(HwpPageLayout, ABalancedAreaKeepsItsListNumbers) {
  HwpDocInfoBuilder info = Info(1 << 2);
  info.Numbering(u"^1.", 1);
  HwpFields numbered;  // numbering 1 at level 0 (circled digits)
  numbered.U32((1u << 2) | (2u << 23)).Zeros(20).U32(160).U16(0).U16(1).U16(0).Zeros(12);
  info.ParaShapeData(numbered.bytes);
  HwpFields two, one;
  two.U16((2 << 2) | (1 << 12)).U16(0).U16(0).U32(0);
  one.U16(1 << 2).U16(0).U16(0).U32(0);
  HwpParaBuilder first = P(u"a").ParaShape(1);
  WithSection(first).Control("cold", two.bytes);
  std::vector<uint8_t> section = first.Last(false).Build();
  for (int i = 1; i < 6; ++i) section = Join({section, P(u"a").ParaShape(1).Last(false).Build()});
  HwpParaBuilder after = P(u"b");
  after.Control("cold", one.bytes);
  Laid laid(info, Join({section, after.Build()}));
  ASSERT_EQ(laid.Pages(), 1);
  const _HWP_PAGE* page = laid.Page(1);
  ASSERT_EQ(page->lines.Size(), 7);
  EXPECT_EQ(page->lines[4].x, kText / 2) << "balanced: four lines in the first column";
  for (int i = 0; i < 6; ++i) {
    const _HWP_PARA_LAYOUT* l = _HWP_PARA_LAYOUT::Of(laid.Para(i));
    ASSERT_TRUE(l && l->has_head) << i;
    EXPECT_TRUE(std::u16string(l->head.text, l->head.text + l->head.length) ==
                std::u16string(1, static_cast<char16_t>(0x2460 + i)) + u". ")
        << i;
  }
}

// An area holding a table is balanced like one of lines alone, its table placed once: a line, a
// table of one line and four lines more share two columns, and the next area starts below the
// taller column, not below all of them.
TEST(HwpPageLayout, AnAreaWithATableIsBalancedToo) {
  HwpFields two, one;
  two.U16((2 << 2) | (1 << 12)).U16(0).U16(0).U32(0);
  one.U16(1 << 2).U16(0).U16(0).U32(0);
  HwpParaBuilder first = P(u"a");
  WithSection(first).Control("cold", two.bytes);
  HwpFields object;
  object.Zeros(36);
  HwpParaBuilder holder(u"");
  holder.Control("tbl ", object.bytes, TableOf(1, [](int) { return std::vector<HwpParaBuilder>{P(u"c")}; }));
  HwpParaBuilder after = P(u"b");
  after.Control("cold", one.bytes);
  Laid laid(Info(1 << 2),
            Join({first.Last(false).Build(), holder.Last(false).Build(), Paras(4, false), after.Build()}));
  ASSERT_EQ(laid.Pages(), 1);
  const _HWP_PAGE* page = laid.Page(1);
  ASSERT_EQ(page->tables.Size(), 1);
  EXPECT_EQ(page->tables[0].x, 0);
  EXPECT_EQ(page->tables[0].y, kLine);
  const int32_t table = page->tables[0].layout->height;
  int in_second = 0;
  int32_t bottom[2] = {kLine + table, 0}, next_area = -1;
  for (const HwpPlacedLine& l : page->lines) {
    const int32_t top = l.y + l.line->y;
    if (l.para == laid.Para(6)) {
      next_area = top;
      continue;
    }
    const int column = l.x == 0 ? 0 : 1;
    in_second += column;
    bottom[column] = std::max(bottom[column], top + l.line->height);
  }
  EXPECT_GE(in_second, 1);
  EXPECT_EQ(next_area, std::max(bottom[0], bottom[1]));
  EXPECT_LT(next_area, 5 * kLine + table);
}

// Lines of 160, 480 and 160 in two columns: the first pass cuts the columns at 800 / 2 + 104 =
// 504, which puts the last two lines (640) in the second column. The last column still reaches
// the page's bottom, so balancing never sends the end of an area that fits its page to a new one.
TEST(HwpPageLayout, BalancingKeepsTheAreaOnItsPage) {
  HwpDocInfoBuilder info = Info(1 << 2);
  info.CharShape(3600, 0);
  HwpFields two, one;
  two.U16((2 << 2) | (1 << 12)).U16(0).U16(0).U32(0);
  one.U16(1 << 2).U16(0).U16(0).U32(0);
  HwpParaBuilder first = P(u"a");
  WithSection(first).Control("cold", two.bytes);
  HwpParaBuilder tall(u"a");
  tall.Shape(0, 1);
  HwpParaBuilder after = P(u"b");
  after.Control("cold", one.bytes);
  Laid laid(info, Join({first.Last(false).Build(), tall.Last(false).Build(), P(u"a").Last(false).Build(),
                        after.Build()}));
  ASSERT_EQ(laid.Pages(), 1);
  const _HWP_PAGE* page = laid.Page(1);
  ASSERT_EQ(page->lines.Size(), 4);
  const int32_t xs[] = {0, kText / 2, kText / 2}, ys[] = {0, 0, 3 * kLine};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(page->lines[i].x, xs[i]) << i;
    EXPECT_EQ(page->lines[i].y + page->lines[i].line->y, ys[i]) << i;
  }
  EXPECT_EQ(page->lines[3].y + page->lines[3].line->y, 4 * kLine);
}

// An area of two columns that fills a page and goes on over the next is balanced on the page
// where it ends, from where it began there; the full page before keeps its seven lines to a
// column. Six lines are left for the second page, as in the area that fits one page: the first
// pass cuts the columns at 960 / 2 + 104 = 584 (four lines), the second finds the height holds.
// The area goes on to the new page between paragraphs, inside a paragraph, and after a page break.
TEST(HwpPageLayout, AnAreaThatRanOverAPageIsBalancedOnItsLastPage) {
  HwpFields two, one;
  two.U16((2 << 2) | (1 << 12)).U16(0).U16(0).U32(0);
  one.U16(1 << 2).U16(0).U16(0).U32(0);
  // Thirteen Latin characters of 45 fill a line of a 600-wide column.
  std::u16string seven_lines;
  for (int i = 0; i < 7; ++i) seven_lines += u"aaaaaaaaaaaa ";
  struct Case {
    const char* name;
    std::function<std::vector<uint8_t>()> body;  // the area's paragraphs after its first
    int first_page;                              // lines of the area on the first page
  };
  const Case cases[] = {
      {"between paragraphs", [] { return Paras(19, false); }, 14},
      {"inside a paragraph",
       [&] {
         return Join({Paras(12, false), P(seven_lines).Last(false).Build()});
       },
       14},
      {"at a page break",
       [] {
         return Join({Paras(3, false), P(u"a").Break(4).Last(false).Build(), Paras(5, false)});
       },
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HwpParaBuilder first = P(u"a");
    WithSection(first).Control("cold", two.bytes);
    HwpParaBuilder after = P(u"b");
    after.Control("cold", one.bytes);
    Laid laid(Info(1 << 2), Join({first.Last(false).Build(), c.body(), after.Build()}));
    ASSERT_EQ(laid.Pages(), 2);
    const _HWP_PAGE* full = laid.Page(1);
    ASSERT_EQ(full->lines.Size(), c.first_page);
    for (int i = 0; i < c.first_page; ++i) {
      EXPECT_EQ(full->lines[i].x, i < 7 ? 0 : kText / 2) << i;
      EXPECT_EQ(full->lines[i].y + full->lines[i].line->y, (i % 7) * kLine) << i;
    }
    const _HWP_PAGE* last = laid.Page(2);
    ASSERT_EQ(last->lines.Size(), 7);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(last->lines[i].x, i < 4 ? 0 : kText / 2) << i;
      EXPECT_EQ(last->lines[i].y + last->lines[i].line->y, (i % 4) * kLine) << i;
    }
    EXPECT_EQ(last->lines[6].y + last->lines[6].line->y, 4 * kLine);
  }
}

// An area whose second page begins where a paragraph's objects are put beside its text: the
// paragraph opens the second column of page 1 with a drawing 200 x 600 at that column's right,
// and a second one, 100 x 700 and 50 below the paragraph's top, that keeps clear of it moves
// below it (608), past the page's bottom, to the top of page 2 (at 450 in the first column, its
// offset left behind). The area's six lines there are balanced as any others (cut at 960 / 2 +
// 104 = 584: four and two, the next area at 640), and each drawing stands once, where it stood.
TEST(HwpPageLayout, AnAreaGoingOnWhereItsObjectsArePlacedIsBalancedToo) {
  HwpFields two, one;
  two.U16((2 << 2) | (1 << 12)).U16(0).U16(0).U32(0);
  one.U16(1 << 2).U16(0).U16(0).U32(0);
  const uint32_t anchored = (2u << 3) | (2u << 8);
  HwpFields first, second;
  first.U32(anchored).U32(0).U32(400 * 12).U32(200 * 12).U32(600 * 12).Zeros(16);
  second.U32(anchored | (1u << 13)).U32(50 * 12).U32(450 * 12).U32(100 * 12).U32(700 * 12).Zeros(16);
  HwpParaBuilder start = P(u"a");
  WithSection(start).Control("cold", two.bytes);
  HwpParaBuilder holder = P(u"a");
  holder.Break(8).Control("gso ", first.bytes).Control("gso ", second.bytes);
  HwpParaBuilder after = P(u"b");
  after.Control("cold", one.bytes);
  Laid laid(Info(1 << 2), Join({start.Last(false).Build(), Paras(6, false), holder.Last(false).Build(),
                                Paras(5, false), after.Build()}));
  ASSERT_EQ(laid.Pages(), 2);
  struct Placed {
    int page;
    int32_t x, y;
  };
  std::vector<Placed> objects;
  for (int page = 1; page <= 2; ++page)
    for (const HwpPlacedObject& o : laid.Page(page)->objects) objects.push_back({page, o.x, o.y});
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].page, 1);
  EXPECT_EQ(objects[0].x, 1000);
  EXPECT_EQ(objects[0].y, 0);
  EXPECT_EQ(objects[1].page, 2);
  EXPECT_EQ(objects[1].x, 450);
  EXPECT_EQ(objects[1].y, 0);
  EXPECT_EQ(laid.Page(1)->lines.Size(), 7);
  const _HWP_PAGE* last = laid.Page(2);
  ASSERT_EQ(last->lines.Size(), 7);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(last->lines[i].x, i < 4 ? 0 : kText / 2) << i;
    EXPECT_EQ(last->lines[i].y + last->lines[i].line->y, (i % 4) * kLine) << i;
  }
  EXPECT_EQ(last->lines[6].y + last->lines[6].line->y, 4 * kLine);
}

// The endnote of an area laid out again when it is balanced is kept once, under its own number.
TEST(HwpPageLayout, ABalancedAreaKeepsItsEndnotesOnce) {
  HwpFields two, one, note;
  two.U16((2 << 2) | (1 << 12)).U16(0).U16(0).U32(0);
  one.U16(1 << 2).U16(0).U16(0).U32(0);
  note.U16(1).Zeros(10);
  HwpParaBuilder first = P(u"a");
  WithSection(first)
      .Control("cold", two.bytes)
      .Control("en  ", note.bytes, HwpList(2, 0, {}, {P(u"end")}), 17);
  HwpParaBuilder after = P(u"b");
  after.Control("cold", one.bytes);
  Laid laid(Info(1 << 2), Join({first.Last(false).Build(), Paras(5, false), after.Build()}));
  ASSERT_EQ(laid.Pages(), 1);
  const _HWP_PAGE* page = laid.Page(1);
  EXPECT_EQ(page->lines[1].x, 0);  // balanced: the second line is still in the first column
  int notes = 0;
  for (const HwpPlacedLine& l : page->lines) notes += l.layer == HwpLayer::kNote;
  EXPECT_EQ(notes, 1);
  const _HWP_SPCH_FOOTNOTE* endnote = nullptr;
  for (const _HWP_CHAR* c = laid.Para(0)->FirstChar(); c; c = c->Next())
    if (c->Type() == kItemFootnote) endnote = static_cast<const _HWP_SPCH_FOOTNOTE*>(c);
  ASSERT_NE(endnote, nullptr);
  EXPECT_EQ(endnote->shown, 1);
}

// A footnote of the area above that goes to the foot of the first column of a balanced area is
// placed there once, on every pass: taking the pass back does not lose it.
TEST(HwpPageLayout, ANoteCarriedIntoABalancedAreaIsKept) {
  HwpFields two, one, note;
  two.U16((2 << 2) | (1 << 12)).U16(0).U16(0).U32(0);
  one.U16(1 << 2).U16(0).U16(0).U32(0);
  note.U16(1).Zeros(10);
  HwpParaBuilder first = P(u"a");
  WithSection(first)
      .Control("cold", one.bytes)
      .Control("fn  ", note.bytes, HwpList(2, 0, {}, {P(u"note")}), 17);
  HwpParaBuilder columns = P(u"a");
  columns.Control("cold", two.bytes);
  HwpParaBuilder after = P(u"b");
  after.Control("cold", one.bytes);
  Laid laid(Info(1 << 2),
            Join({first.Last(false).Build(), columns.Last(false).Build(), Paras(5, false), after.Build()}));
  ASSERT_EQ(laid.Pages(), 1);
  int notes = 0, in_second = 0;
  for (const HwpPlacedLine& l : laid.Page(1)->lines) {
    notes += l.layer == HwpLayer::kNote;
    in_second += l.layer == HwpLayer::kBody && l.x == kText / 2;
  }
  EXPECT_EQ(notes, 1);
  EXPECT_EQ(in_second, 2);  // balanced: four lines and two
}

// A drawing object that text flows round, 600 wide and three lines high at the column's left
// edge: the lines beside it start after it, the lines below it at the edge again. Square wrapping
// keeps 8 units clear on every side, so the fourth line, which starts 480 down, still goes round
// it; flow along the outline keeps to the box.
TEST(HwpPageLayout, TextFlowsBesideSquarelyWrappedObjects) {
  for (const auto& [wrap, margin] : {std::pair{0u, 8}, std::pair{4u, 0}}) {
    SCOPED_TRACE(wrap);
    HwpFields object;
    object.U32((2u << 3) | (2u << 8) | (wrap << 21))
        .U32(0)
        .U32(0)
        .U32(600 * 12)
        .U32(3 * kLine * 12)
        .Zeros(16);
    HwpParaBuilder para = P(u"");
    WithSection(para).Control("gso ", object.bytes);
    for (int i = 0; i < 20; ++i) para.Text(u"aaaa ");
    Laid laid(Info(1 << 2), para.Build());
    ASSERT_EQ(laid.Pages(), 1);
    const _HWP_PAGE* page = laid.Page(1);
    ASSERT_EQ(page->objects.Size(), 1);
    EXPECT_EQ(page->objects[0].x, 0);
    EXPECT_EQ(page->objects[0].y, 0);
    ASSERT_GE(page->lines.Size(), 5);
    int beside = 0;
    for (const HwpPlacedLine& placed : page->lines) {
      const int32_t top = placed.y + placed.line->y;
      int32_t left = -1;
      for (const _HWP_P_L_ITEM* it = placed.line->FirstItem(); it && left < 0; it = it->Next())
        if (it->Type() == kLineItemString && !it->IsSpaceChar()) left = it->x;
      if (left < 0) continue;
      const bool next_to = top < 3 * kLine + margin;
      beside += next_to;
      if (next_to)
        EXPECT_EQ(left, 600 + margin) << top;
      else
        EXPECT_EQ(left, 0) << top;
    }
    EXPECT_EQ(beside, margin ? 4 : 3);
  }
}

// The text beside an object keeps the wrap margin of its kind from it (8 units for square
// wrapping, none along the outline), whatever outer margins the object stores (here 60 on its
// right).
TEST(HwpPageLayout, TextBesideAnObjectKeepsTheWrapMargin) {
  struct Case {
    const char* name;
    uint32_t wrap;
    int32_t offset;  // of the object from the column's left edge
    int32_t text;    // where the lines beside it start
  };
  const Case cases[] = {
      {"square", 0, 0, 608},
      {"square, 30 from the edge", 0, 30, 638},
      {"outline", 4, 0, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HwpFields object;
    object.U32((2u << 3) | (2u << 8) | (c.wrap << 21)).U32(0).U32(c.offset * 12).U32(600 * 12);
    object.U32(3 * kLine * 12).U32(0);
    object.U16(0).U16(60 * 12).U16(0).U16(0).U32(0);  // outer margins left, right, top, bottom
    HwpParaBuilder para = P(u"");
    WithSection(para).Control("gso ", object.bytes);
    for (int i = 0; i < 20; ++i) para.Text(u"a ");
    Laid laid(Info(1 << 2), para.Build());
    ASSERT_EQ(laid.Pages(), 1);
    const _HWP_PAGE* page = laid.Page(1);
    int beside = 0;
    for (const HwpPlacedLine& placed : page->lines) {
      if (placed.y + placed.line->y >= 3 * kLine) continue;
      const _HWP_P_L_ITEM* it = placed.line->FirstItem();
      while (it && (it->Type() != kLineItemString || it->IsSpaceChar())) it = it->Next();
      if (!it) continue;
      ++beside;
      EXPECT_EQ(it->x, c.text) << placed.y;
    }
    EXPECT_EQ(beside, 3);
  }
}

// Wrap rectangles round a box 300 x 200 beside a column from 100, 1000 across: square wrapping
// grows by 8 on every side, and an edge within 65 of the column's edge moves onto it; text above
// and below takes the whole column; flow along the outline keeps to the box.
TEST(HwpPageLayout, WrapRectanglesGrowAndCloseNarrowGaps) {
  struct Case {
    const char* name;
    uint32_t wrap;
    int32_t x;
    int32_t left, top, width, height;
  };
  const Case cases[] = {
      {"square, in the middle", 0, 500, 492, 42, 316, 216},
      {"square, 65 from the left", 0, 173, 100, 42, 381, 216},
      {"square, 66 from the left", 0, 174, 166, 42, 316, 216},
      {"square, 65 from the right", 0, 727, 719, 42, 381, 216},
      {"square, outside the column", 0, 0, -8, 42, 316, 216},
      {"outline, 65 from the right", 4, 735, 735, 50, 365, 200},
      {"outline, 66 from the right", 4, 734, 734, 50, 300, 200},
      {"above and below", 1, 500, 100, 50, 1000, 200},
      {"above and below, beside the column", 1, 1100, 1100, 50, 300, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HwpObjectPlacement place;
    place.properties = c.wrap << 21;
    HwpObjectBox box;
    box.width = 300;
    box.height = 200;
    box.margin_left = box.margin_top = box.margin_right = box.margin_bottom = 40;  // stored, not used
    const HwpWrapRect r = HwpWrapRectOf(place, box, c.x, 50, 100, 1000);
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, c.top);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
  }
}

// An object with text above and below it, anchored to its paragraph, stands on a line of its own
// inside its stored outer margins, as the authoring program sets tables apart from text: 30
// above a drawing 200 high and 20 below it, the text after it starts 250 down.
TEST(HwpPageLayout, ObjectsOnTheirOwnLineKeepTheirOuterMargins) {
  HwpFields object;
  object.U32((2u << 3) | (2u << 8) | (1u << 21)).U32(0).U32(0).U32(600 * 12).U32(200 * 12).U32(0);
  object.U16(0).U16(0).U16(30 * 12).U16(20 * 12).U32(0);  // outer margins left, right, top, bottom
  HwpParaBuilder para = P(u"");
  WithSection(para).Control("gso ", object.bytes);
  para.Text(u"ab");
  Laid laid(Info(1 << 2), para.Build());
  ASSERT_EQ(laid.Pages(), 1);
  const _HWP_PAGE* page = laid.Page(1);
  ASSERT_EQ(page->objects.Size(), 1);
  EXPECT_EQ(page->objects[0].y, 30);
  int32_t text_top = -1;
  for (const HwpPlacedLine& placed : page->lines)
    for (const _HWP_P_L_ITEM* it = placed.line->FirstItem(); it; it = it->Next())
      if (it->Type() == kLineItemString && !it->IsSpaceChar()) text_top = placed.y + placed.line->y;
  EXPECT_EQ(text_top, 250);
}

// A drawing that text wraps squarely, 300 wide and three lines high, anchored at the left of a
// paragraph in a table cell or a header: it is placed there, the list's lines beside it start
// after it, and a cell holding it grows to its bottom though its text is shorter.
TEST(HwpPageLayout, ListsHoldAndFlowRoundTheirObjects) {
  for (const bool header : {false, true}) {
    for (const int words : {1, 20}) {
      SCOPED_TRACE(header ? "header" : "cell");
      SCOPED_TRACE(words);
      HwpFields drawing;
      drawing.U32((2u << 3) | (2u << 8)).U32(0).U32(0).U32(300 * 12).U32(3 * kLine * 12).Zeros(16);
      HwpParaBuilder inner = P(u"");
      inner.Control("gso ", drawing.bytes);
      for (int i = 0; i < words; ++i) inner.Text(u"aaaa ");
      HwpParaBuilder para = P(u"x");
      if (header) {
        WithSection(para).Control("head", HwpFields().U32(0).bytes, HwpList(2, 0, {}, {inner}), 16);
      } else {
        HwpFields object;
        object.U32(1).Zeros(32);  // placed like a character
        HwpFields record;
        record.U32(0).U16(1).U16(1).U16(0).Zeros(8).U16(1).U16(0);
        HwpFields cell;
        cell.U16(0).U16(0).U16(1).U16(1).U32(1000 * 12).U32(100 * 12);
        cell.U16(0).U16(0).U16(0).U16(0).U16(0).U32(0);
        WithSection(para).Control("tbl ", object.bytes,
                                  Join({HwpRecord(77, 2, record.bytes), HwpList(2, 0, cell.bytes, {inner})}));
      }
      Laid laid(Info(1 << 2), para.Build());
      ASSERT_GE(laid.Pages(), 1);
      const _HWP_PAGE* page = laid.Page(1);
      ASSERT_EQ(page->objects.Size(), 1);
      int32_t left = 0, top = 0;
      const _HWP_PARA* list = nullptr;
      if (header) {
        left = page->text_left;
        top = page->header_y;
        for (const HwpPlacedLine& l : page->lines)
          if (l.layer == HwpLayer::kHeader) list = l.para;
      } else {
        ASSERT_EQ(page->tables.Size(), 1);
        left = page->tables[0].x;
        top = page->tables[0].y;
        const _HWP_TABLE_LAYOUT* table = page->tables[0].layout.get();
        EXPECT_GE(table->height, 3 * kLine);
        list = table->cells[0].list->First();
      }
      EXPECT_EQ(page->objects[0].x, left);
      EXPECT_EQ(page->objects[0].y, top);
      ASSERT_NE(list, nullptr);
      int beside = 0;
      for (const _HWP_PARA_LINE* line = _HWP_PARA_LAYOUT::Of(list)->FirstLine(); line; line = line->Next()) {
        const _HWP_P_L_ITEM* text = line->FirstItem();
        while (text && (text->Type() != kLineItemString || text->IsSpaceChar())) text = text->Next();
        if (!text) continue;
        // The wrap margin of 8 below the drawing takes in the fourth line too.
        if (line->y < 3 * kLine + 8) {
          ++beside;
          EXPECT_EQ(text->x, 308) << line->y;
        } else {
          EXPECT_EQ(text->x, 0) << line->y;
        }
      }
      EXPECT_EQ(beside, words == 1 ? 1 : 4);
    }
  }
}

// An object in the middle of the column, 300 wide and three lines high: the lines beside it
// are split across both sides; a table that wraps text squarely stands apart likewise. Right
// alignment moves only the part after the object, up to the column's edge.
TEST(HwpPageLayout, LinesBesideAnObjectUseBothSides) {
  for (const auto& [table, alignment] : {std::pair{false, 1u}, std::pair{true, 1u}, std::pair{false, 2u}}) {
    SCOPED_TRACE(table ? "table" : "drawing");
    SCOPED_TRACE(alignment);
    HwpFields object;
    object.U32((2u << 3) | (2u << 8)).U32(0).U32(400 * 12).U32(300 * 12).U32(3 * kLine * 12).Zeros(16);
    HwpParaBuilder para = P(u"");
    if (table) {
      HwpFields record;
      record.U32(0).U16(1).U16(1).U16(0).Zeros(8).U16(1).U16(0);
      HwpFields cell;
      cell.U16(0).U16(0).U16(1).U16(1).U32(300 * 12).U32(3 * kLine * 12);
      cell.U16(0).U16(0).U16(0).U16(0).U16(0).U32(0);
      WithSection(para).Control(
          "tbl ", object.bytes,
          Join({HwpRecord(77, 2, record.bytes), HwpList(2, 0, cell.bytes, {P(u"in")})}));
    } else {
      WithSection(para).Control("gso ", object.bytes);
    }
    for (int i = 0; i < 20; ++i) para.Text(u"aaaa ");
    Laid laid(Info(alignment << 2), para.Build());
    ASSERT_EQ(laid.Pages(), 1);
    const _HWP_PAGE* page = laid.Page(1);
    ASSERT_EQ(table ? page->tables.Size() : page->objects.Size(), 1);
    EXPECT_EQ(table ? page->tables[0].x : page->objects[0].x, 400);
    int beside = 0;
    for (const HwpPlacedLine& placed : page->lines) {
      const int32_t top = placed.y + placed.line->y;
      bool left = false, right = false, over = false;
      int32_t first = -1, end = 0;
      for (const _HWP_P_L_ITEM* it = placed.line->FirstItem(); it; it = it->Next()) {
        if (it->Type() != kLineItemString || it->IsSpaceChar()) continue;
        left |= it->x + it->width <= 400;
        right |= it->x >= 700;
        over |= it->x < 700 && it->x + it->width > 400;
        if (first < 0) first = it->x;
        end = it->x + it->width;
      }
      if (top >= 3 * kLine) continue;
      ++beside;
      EXPECT_TRUE(left && right) << top;
      EXPECT_FALSE(over) << top;
      EXPECT_EQ(first, 0) << top;
      if (alignment == 2) {
        EXPECT_EQ(end, kText) << top;
      }
    }
    EXPECT_EQ(beside, 3);
  }
}

// Two footnotes on two pages: numbered on through the document, or from 1 on every page.
TEST(HwpPageLayout, FootnotesNumberAsTheirShapeSays) {
  for (const uint32_t mode : {0u, 2u}) {
    SCOPED_TRACE(mode);
    HwpFields sec;
    sec.U32(0).Zeros(20);
    HwpFields page;
    page.U32(kText * 12).U32(kText * 12).Zeros(28).U32(0);
    HwpFields shape;
    shape.U32(mode << 10).U16(0).U16(0).U16(')').U16(1);
    // The notes store 5 and 9: a numbering that has just restarted takes the stored number.
    HwpFields note_one, note_two;
    note_one.U16(5).Zeros(10);
    note_two.U16(9).Zeros(10);
    HwpParaBuilder first = P(u"a");
    first.Control("secd", sec.bytes, Join({HwpRecord(73, 2, page.bytes), HwpRecord(74, 2, shape.bytes)}), 2);
    first.Control("fn  ", note_one.bytes, HwpList(2, 0, {}, {P(u"one")}), 17);
    HwpParaBuilder second = P(u"b");
    second.Break(4).Control("fn  ", note_two.bytes, HwpList(2, 0, {}, {P(u"two")}), 17);
    Laid laid(Info(1 << 2), Join({first.Last(false).Build(), second.Build()}));
    ASSERT_EQ(laid.Pages(), 2);
    auto note_of = [](const _HWP_PARA* p) -> const _HWP_SPCH_FOOTNOTE* {
      for (const _HWP_CHAR* c = p->FirstChar(); c; c = c->Next())
        if (c->Type() == kItemFootnote) return static_cast<const _HWP_SPCH_FOOTNOTE*>(c);
      return nullptr;
    };
    const _HWP_SPCH_FOOTNOTE* one = note_of(laid.Para(0));
    const _HWP_SPCH_FOOTNOTE* two = note_of(laid.Para(1));
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->shown, 5);
    EXPECT_EQ(two->shown, mode == 2 ? 9 : 6);
    // Each note stands at the foot of its own page: its one line without its spacing is 100
    // high, and the 83 above it hold the separator halfway down.
    for (int n = 1; n <= 2; ++n) {
      int notes = 0;
      for (const HwpPlacedLine& l : laid.Page(n)->lines) {
        if (l.layer != HwpLayer::kNote) continue;
        ++notes;
        EXPECT_EQ(l.y + l.line->y, kText - 100) << n;
      }
      EXPECT_EQ(notes, 1) << n;
      ASSERT_EQ(laid.Page(n)->rules.Size(), 1) << n;
      EXPECT_EQ(laid.Page(n)->rules[0].y, kText - 100 - 83 + 83 / 2) << n;
    }
  }
}

// The line over a page's notes is drawn as the note shape stores it: its length (a third of
// the column when none is stored), kind, width and colour, as the authoring program shows it
// (a short black rule in its own pages), not a grey rule across the column.
TEST(HwpPageLayout, NoteSeparatorsTakeTheirNoteShape) {
  struct Case {
    int32_t length;  // HWP units
    uint32_t colour;
    int32_t drawn;
  };
  for (const Case& c : {Case{2400, 0x0000FF, 200}, Case{0, 0, kText / 3}}) {
    SCOPED_TRACE(c.length);
    HwpFields sec;
    sec.U32(0).Zeros(20);
    HwpFields page;
    page.U32(kText * 12).U32(kText * 12).Zeros(28).U32(0);
    HwpFields shape;
    shape.U32(0).U16(0).U16(0).U16(')').U16(1).U32(static_cast<uint32_t>(c.length));
    shape.U16(0).U16(0).U16(0).U8(1).U8(2).U32(c.colour);
    HwpFields note;
    note.U16(1).Zeros(10);
    HwpParaBuilder para = P(u"a");
    para.Control("secd", sec.bytes, Join({HwpRecord(73, 2, page.bytes), HwpRecord(74, 2, shape.bytes)}), 2);
    para.Control("fn  ", note.bytes, HwpList(2, 0, {}, {P(u"one")}), 17);
    Laid laid(Info(1 << 2), para.Build());
    ASSERT_EQ(laid.Pages(), 1);
    ASSERT_EQ(laid.Page(1)->rules.Size(), 1);
    const HwpPlacedRule& rule = laid.Page(1)->rules[0];
    EXPECT_EQ(rule.length, c.drawn);
    EXPECT_EQ(rule.line.colour, c.colour);
    EXPECT_EQ(rule.line.kind, 1);
    EXPECT_EQ(rule.line.width, 2);
  }
}

// A footnote of twelve lines on pages of seven: what does not fit below the text goes on at the
// foot of the next page, and no note line leaves its page. A note after it follows its rest, and
// no line of either is lost or placed twice.
TEST(HwpPageLayout, LongFootnotesGoOnInTheNextColumn) {
  struct Case {
    const char* name;
    std::vector<int> notes;  // the lines of each note of the paragraph
  };
  const Case cases[] = {{"one note", {12}}, {"a note after one that goes on", {12, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HwpFields note;
    note.U16(1).Zeros(10);
    HwpParaBuilder first = P(u"a");
    WithSection(first);
    std::u16string wanted;
    for (size_t k = 0; k < c.notes.size(); ++k) {
      const char16_t mark = static_cast<char16_t>(u'n' + k);
      std::vector<HwpParaBuilder> lines;
      for (int i = 0; i < c.notes[k]; ++i)
        lines.push_back(P(std::u16string(1, mark)).Last(i + 1 == c.notes[k]));
      wanted += std::u16string(c.notes[k], mark);
      first.Control("fn  ", note.bytes, HwpList(2, 0, {}, lines), 17);
    }
    Laid laid(Info(1 << 2), first.Build());
    ASSERT_GE(laid.Pages(), 2);
    std::u16string seen;
    for (int page = 1; page <= laid.Pages(); ++page) {
      int here = 0;
      for (const HwpPlacedLine& l : laid.Page(page)->lines) {
        if (l.layer != HwpLayer::kNote) continue;
        ++here;
        seen += static_cast<char16_t>(l.para->Text()->GetAt(l.line->start));
        const int32_t top = l.y + l.line->y;
        EXPECT_GE(top, 0) << page;
        EXPECT_LE(top + l.line->height, kText + 80) << page;
      }
      EXPECT_GT(here, 0) << page;
    }
    EXPECT_TRUE(seen == wanted) << seen.size() << " note lines, not " << wanted.size();
  }
}

// A footnote of twelve lines on the first line, with text after it that runs over the page: the
// column that the text fills ends by moving on, and the page ends with it. Its notes are placed
// once there, under one separator, their lines one below the other and inside the page; the
// rest goes on at the foot of the next page. With two columns the note goes on in the second
// column first, which is the page's last.
TEST(HwpPageLayout, NotesGoingOnPastAPagesLastColumnArePlacedOnce) {
  for (const int columns : {1, 2}) {
    SCOPED_TRACE(columns);
    HwpFields note, cold;
    note.U16(1).Zeros(10);
    cold.U16(static_cast<uint16_t>((columns << 2) | (1 << 12))).U16(0).U16(0).U32(0);
    std::vector<HwpParaBuilder> lines;
    std::u16string wanted;
    for (int i = 0; i < 12; ++i) {
      const char16_t mark = static_cast<char16_t>(u'A' + i);
      lines.push_back(P(std::u16string(1, mark)).Last(i + 1 == 12));
      wanted += mark;
    }
    HwpParaBuilder first = P(u"a");
    WithSection(first).Control("cold", cold.bytes).Control("fn  ", note.bytes, HwpList(2, 0, {}, lines), 17);
    Laid laid(Info(1 << 2), Join({first.Last(false).Build(), Paras(16)}));
    ASSERT_GE(laid.Pages(), 2);
    std::u16string seen;
    for (int page = 1; page <= laid.Pages(); ++page) {
      struct Span {
        int32_t x, top, bottom;
        bool operator<(const Span& o) const { return x != o.x ? x < o.x : top < o.top; }
      };
      std::vector<Span> spans;  // of each note line
      for (const HwpPlacedLine& l : laid.Page(page)->lines) {
        if (l.layer != HwpLayer::kNote) continue;
        seen += static_cast<char16_t>(l.para->Text()->GetAt(l.line->start));
        const int32_t top = l.y + l.line->y;
        spans.push_back({l.x, top, top + 100});
        EXPECT_LE(top + 100, kText) << page;
      }
      // One separator over the notes of each column that holds some.
      std::vector<int32_t> separated, noted;
      for (const HwpPlacedRule& rule : laid.Page(page)->rules)
        if (!rule.vertical) separated.push_back(rule.x);
      for (const Span& span : spans) noted.push_back(span.x);
      std::sort(separated.begin(), separated.end());
      std::sort(noted.begin(), noted.end());
      noted.erase(std::unique(noted.begin(), noted.end()), noted.end());
      EXPECT_EQ(separated, noted) << page;
      std::sort(spans.begin(), spans.end());
      for (size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].x != spans[i - 1].x) continue;
        EXPECT_GE(spans[i].top, spans[i - 1].bottom) << page;
      }
    }
    EXPECT_TRUE(seen == wanted) << seen.size() << " note lines, not " << wanted.size();
  }
}

// The text keeps 104 units above the notes at the foot of its column, besides the 83 of their
// separator: with two notes of 100 under the first line, lines of 160 may end at 1200 - 83 - 200
// - 104 (and the 75 a line may overshoot), so five lines stand on the page, not six.
TEST(HwpPageLayout, TextKeepsItsDistanceFromTheNotesBelowIt) {
  HwpFields note;
  note.U16(1).Zeros(10);
  HwpParaBuilder first = P(u"a");
  WithSection(first);
  first.Control("fn  ", note.bytes, HwpList(2, 0, {}, {P(u"n")}), 17);
  first.Control("fn  ", note.bytes, HwpList(2, 0, {}, {P(u"m")}), 17);
  Laid laid(Info(1 << 2), Join({first.Last(false).Build(), Paras(7)}));
  ASSERT_EQ(laid.Pages(), 2);
  EXPECT_EQ(laid.BodyLines(1), 5);
  std::vector<int32_t> notes;
  for (const HwpPlacedLine& l : laid.Page(1)->lines)
    if (l.layer == HwpLayer::kNote) notes.push_back(l.y + l.line->y);
  EXPECT_EQ(notes, (std::vector<int32_t>{kText - 200, kText - 100}));
}

// A line bearing a note of three lines after five lines of text: it and the 187 units the start
// of its note needs fit the page (960 + 187), though the whole note (83 + 3 x 160) would not. The
// line stays, the note begins at the foot of its page and goes on at the foot of the next.
TEST(HwpPageLayout, ALineStaysWhereTheStartOfItsNoteFits) {
  HwpFields note;
  note.U16(1).Zeros(10);
  HwpParaBuilder first = P(u"a");
  WithSection(first);
  HwpParaBuilder marked = P(u"b");
  marked.Control("fn  ", note.bytes, HwpList(2, 0, {}, {P(u"n").Last(false), P(u"n").Last(false), P(u"n")}),
                 17);
  Laid laid(Info(1 << 2), Join({first.Last(false).Build(), Paras(4, false), marked.Build()}));
  ASSERT_EQ(laid.Pages(), 2);
  int notes[2] = {}, text[2] = {};
  for (int page = 1; page <= 2; ++page)
    for (const HwpPlacedLine& l : laid.Page(page)->lines) {
      const bool note_line = l.layer == HwpLayer::kNote;
      ++(note_line ? notes : text)[page - 1];
      if (note_line) {
        EXPECT_LE(l.y + l.line->y + 100, kText) << page;
      }
    }
  EXPECT_EQ(text[0], 6);
  EXPECT_EQ(text[1], 0);
  EXPECT_EQ(notes[0] + notes[1], 3);
  EXPECT_GE(notes[0], 1);
  EXPECT_GE(notes[1], 1);
}

// Text of a vertical section runs down the page in lines stacked from the right. With direction
// 1 Latin letters turn sideways and advance by their width; with direction 2 every character
// stands upright and advances by a full em (90 at the drawn size).
TEST(HwpVerticalLayout, SectionsRunDownThePageFromTheRight) {
  struct Case {
    uint32_t direction;
    int width_type;
    std::vector<int32_t> lengths;  // of the lines, in letters
  };
  const Case cases[] = {
      {0, CHAR_WIDTH_HORZ, {26, 14}},
      {1, CHAR_WIDTH_HWP_VERT, {26, 14}},
      {2, CHAR_WIDTH_HWP_VERT_ENG, {13, 13, 13, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    HwpParaBuilder para = P(std::u16string(40, u'a'));
    Laid laid(Info(1 << 2), WithSection(para, c.direction << 16).Build());
    ASSERT_EQ(laid.Pages(), 1);
    const _HWP_PAGE* page = laid.Page(1);
    ASSERT_EQ(page->lines.Size(), static_cast<int>(c.lengths.size()));
    const bool vertical = c.direction != 0;
    for (int i = 0; i < page->lines.Size(); ++i) {
      const HwpPlacedLine& placed = page->lines[i];
      EXPECT_EQ(placed.width_type, c.width_type) << i;
      int letters = 0;
      for (const _HWP_P_L_ITEM* it = placed.line->FirstItem(); it; it = it->Next())
        if (it->Type() == kLineItemString && !it->IsSpaceChar()) letters += it->CharLength();
      EXPECT_EQ(letters, c.lengths[i]) << i;
      // The line's own y counts down a horizontal page and leftwards from a vertical one's right.
      const int32_t edge = vertical ? placed.y - placed.line->y : placed.y + placed.line->y;
      EXPECT_EQ(edge, vertical ? kText - i * kLine : i * kLine) << i;
      EXPECT_EQ(placed.x, 0) << i;
    }
    // Drawn (the page is 144 pixels square), the ink is a tall strip from the right edge, or a
    // wide one at the top.
    const Laid::Box box = laid.Inked();
    ASSERT_GE(box.right, box.left);
    if (vertical) {
      EXPECT_GT(box.right, 130);
      EXPECT_GT(box.bottom - box.top, 100);
    } else {
      EXPECT_LT(box.bottom, 40);
      EXPECT_GT(box.right - box.left, 100);
    }
  }
}

// A paragraph with a red border of two lines: around the lines' band across the top of a
// horizontal page, and turned with them, down the right edge, on a vertical one.
TEST(HwpVerticalLayout, ParagraphBordersTurnWithTheirLines) {
  HwpFields border;
  border.U16(0);
  for (int side = 0; side < 4; ++side) border.U8(1).U8(1).U32(0x0000FF);
  border.U8(0).U8(0).U32(0).U32(0);
  for (const uint32_t direction : {0u, 1u}) {
    SCOPED_TRACE(direction);
    HwpDocInfoBuilder info = Info(1 << 2);
    info.BorderFill(border.bytes);
    HwpParaBuilder para = P(std::u16string(40, u'a'));
    Laid laid(info, WithSection(para, direction << 16).Build());
    ASSERT_EQ(laid.Pages(), 1);
    int err = ERR_OK;
    laid.doc->Viewer()->SetFontPath(kDejaVu, &err);
    Ref<_IMAGE_DC> dc = testing::DrawHwpPage(laid.doc->Viewer(), 1, 200, 200, &err);
    ASSERT_EQ(err, ERR_OK);
    Laid::Box red;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        const uint8_t* px = dc->Bits() + y * dc->WidthBytes() + x * 3;
        if (!((px[0] > 200 && px[1] < 60 && px[2] < 60) || (px[2] > 200 && px[1] < 60 && px[0] < 60)))
          continue;
        red = {std::min(red.left, x), std::min(red.top, y), std::max(red.right, x), std::max(red.bottom, y)};
      }
    ASSERT_GE(red.right, red.left) << "no border drawn";
    const int wide = red.right - red.left, high = red.bottom - red.top;
    // Two lines of 160 units are 38 pixels; the lines run 140 pixels.
    if (direction == 0) {
      EXPECT_GT(wide, 120);
      EXPECT_LT(high, 50);
    } else {
      EXPECT_GT(high, 120);
      EXPECT_LT(wide, 50);
      EXPECT_GT(red.right, 130);
    }
  }
}

// The gaps of a paragraph's border keep their sides of the page in vertical text: on a page with
// 240 margins, a paragraph of three turned lines (16, 16 and 8 letters of 45 down the 720 column,
// 480 across) with gaps left 120 and top 60 has its box from 360 to 960 across and from 180 to
// 960 down: 43 to 115 and 22 to 115 pixels at 72 dpi.
TEST(HwpVerticalLayout, ParagraphBorderGapsKeepTheirSides) {
  HwpFields border;  // green on the left, red on the other sides
  border.U16(0);
  for (int side = 0; side < 4; ++side) border.U8(1).U8(1).U32(side == 0 ? 0x00FF00 : 0x0000FF);
  border.U8(0).U8(0).U32(0).U32(0);
  HwpDocInfoBuilder info;
  info.CharShape(1200, 0).BorderFill(border.bytes);
  HwpFields shape;
  shape.U32(1 << 2).Zeros(20).U32(160).U16(0).U16(0).U16(1);
  shape.U16(120 * 12).U16(0).U16(60 * 12).U16(0).U32(0);
  info.ParaShapeData(shape.bytes);
  HwpFields sec;
  sec.U32(1u << 16).Zeros(20);
  HwpFields page;
  page.U32(kText * 12).U32(kText * 12);
  for (int i = 0; i < 4; ++i) page.U32(240 * 12);
  page.Zeros(12).U32(0);
  HwpParaBuilder para = P(std::u16string(40, u'a'));
  para.Control("secd", sec.bytes, HwpRecord(73, 2, page.bytes), 2);
  Laid laid(info, para.Build());
  ASSERT_EQ(laid.Pages(), 1);
  ASSERT_EQ(_HWP_PARA_LAYOUT::Of(laid.Para(0))->height, 3 * kLine);
  int err = ERR_OK;
  laid.doc->Viewer()->SetFontPath(kDejaVu, &err);
  Ref<_IMAGE_DC> dc = testing::DrawHwpPage(laid.doc->Viewer(), 1, 200, 200, &err);
  ASSERT_EQ(err, ERR_OK);
  Laid::Box red;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const uint8_t* px = dc->Bits() + y * dc->WidthBytes() + x * 3;
      if (px[0] > 200 && px[1] < 60 && px[2] < 60)
        red = {std::min(red.left, x), std::min(red.top, y), std::max(red.right, x), std::max(red.bottom, y)};
    }
  EXPECT_NEAR(red.left, 43, 1);
  EXPECT_NEAR(red.right, 115, 1);
  EXPECT_NEAR(red.top, 22, 1);
  EXPECT_NEAR(red.bottom, 115, 1);
  int green = -1;  // the left side's column, halfway down
  for (int x = 0; x < 200 && green < 0; ++x) {
    const uint8_t* px = dc->Bits() + 70 * dc->WidthBytes() + x * 3;
    if (px[1] > 200 && px[0] < 60 && px[2] < 60) green = x;
  }
  EXPECT_NEAR(green, 43, 1);
}

// A master page of ten one-line paragraphs on a page of seven lines: it stops after the
// paragraph whose line first ends below the page, which is finished.
// Ten master lines of 160 on a square frame of 1200: the eighth overflows and is kept, the rest
// dropped, whether the lines stack down the page or, in vertical text, leftwards across it.
TEST(HwpPageLayout, MasterPagesStopAtTheirAreasBottom) {
  for (const uint32_t direction : {0u, 1u}) {
    SCOPED_TRACE(direction);
    HwpFields sec;
    sec.U32((direction << 16) | (1u << 28)).Zeros(20);
    HwpFields page;
    page.U32(kText * 12).U32(kText * 12).Zeros(28).U32(0);
    std::vector<HwpParaBuilder> master;
    for (int i = 0; i < 10; ++i) master.push_back(P(u"m").Last(i == 9));
    HwpParaBuilder para = P(u"a");
    para.Control("secd", sec.bytes, Join({HwpRecord(73, 2, page.bytes), HwpList(2, 0, {}, master)}), 2);
    Laid laid(Info(1 << 2), para.Build());
    ASSERT_EQ(laid.Pages(), 1);
    int lines = 0;
    for (const HwpPlacedLine& l : laid.Page(1)->lines) lines += l.layer == HwpLayer::kMaster;
    EXPECT_EQ(lines, 8);
  }
}

// Masters are kept kind by kind: a section with a master for both sides of its own still shows,
// on its odd pages, the odd master of the section before, and one with none keeps them all.
TEST(HwpPageLayout, SectionsKeepEachKindOfMasterTheyHaveNoneOf) {
  auto section = [](uint32_t masters, std::vector<std::u16string> texts, std::u16string body) {
    HwpFields sec;
    sec.U32(masters).Zeros(20);
    HwpFields page;
    page.U32(kText * 12).U32(kText * 12).Zeros(28).U32(0);
    std::vector<uint8_t> children = HwpRecord(73, 2, page.bytes);
    for (const std::u16string& t : texts) children = Join({children, HwpList(2, 0, {}, {P(t)})});
    HwpParaBuilder para = P(body);
    para.Control("secd", sec.bytes, children, 2);
    return para.Build();
  };
  constexpr uint32_t kBoth = 1u << 28, kOdd = 1u << 30;
  Laid laid(Info(1 << 2), section(kBoth | kOdd, {u"both 1", u"odd 1"}, u"a"), false, nullptr,
            {section(kBoth, {u"both 2"}, u"b"), section(0, {}, u"c")});
  ASSERT_EQ(laid.Pages(), 3);
  for (int n = 1; n <= 3; ++n) {
    std::u16string shown;
    for (const HwpPlacedLine& l : laid.Page(n)->lines)
      if (l.layer == HwpLayer::kMaster)
        for (int i = 0; i < l.para->Text()->Length(); ++i)
          shown += static_cast<char16_t>(l.para->Text()->GetAt(i));
    EXPECT_TRUE(shown.find(u"odd 1") == 0) << n;
  }
}

// The master of a page by its parity: an odd page takes the odd master, else as an even page
// does, the even one, else the one for both kinds of page.
TEST(HwpPageLayout, EachPageTakesTheMasterOfItsParity) {
  constexpr uint32_t kBoth = 1u << 28, kEven = 1u << 29, kOdd = 1u << 30;
  struct Case {
    uint32_t masters;
    std::u16string shown[2];  // on pages 1 and 2
  };
  const Case cases[] = {{kBoth, {u"both", u"both"}},
                        {kEven, {u"even", u"even"}},
                        {kOdd, {u"odd", u""}},
                        {kBoth | kOdd, {u"odd", u"both"}},
                        {kBoth | kEven, {u"even", u"even"}},
                        {kBoth | kEven | kOdd, {u"odd", u"even"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.masters);
    HwpFields sec;
    sec.U32(c.masters).Zeros(20);
    HwpFields page;
    page.U32(kText * 12).U32(kText * 12).Zeros(28).U32(0);
    std::vector<uint8_t> children = HwpRecord(73, 2, page.bytes);
    for (const auto& [bit, text] : {std::pair{kBoth, u"both"}, {kEven, u"even"}, {kOdd, u"odd"}})
      if (c.masters & bit) children = Join({children, HwpList(2, 0, {}, {P(text)})});
    HwpParaBuilder first = P(u"a");
    first.Control("secd", sec.bytes, children, 2);
    HwpParaBuilder second = P(u"b");
    second.Break(4);
    Laid laid(Info(1 << 2), Join({first.Last(false).Build(), second.Build()}));
    ASSERT_EQ(laid.Pages(), 2);
    for (int n = 0; n < 2; ++n) {
      std::u16string shown;
      for (const HwpPlacedLine& l : laid.Page(n + 1)->lines)
        if (l.layer == HwpLayer::kMaster)
          for (int i = 0; i < l.para->Text()->Length(); ++i)
            shown += static_cast<char16_t>(l.para->Text()->GetAt(i));
      EXPECT_EQ(shown.substr(0, c.shown[n].size()), c.shown[n]) << n;
      EXPECT_EQ(shown.empty(), c.shown[n].empty()) << n;
    }
  }
}

// Endnotes go where the shape of their section places them: an endnote of the first section, kept
// for the document's end, is placed after the last section's text, and not at the end of the
// second section, whose own endnote goes there. Each keeps the number shape of its own section
// (its suffix here) where it is placed.
TEST(HwpPageLayout, EndnotesWaitForTheEndTheirSectionGivesThem) {
  auto section = [](uint32_t placement, std::u16string note, std::u16string body, char16_t suffix = ')') {
    HwpFields sec;
    sec.U32(0).Zeros(20);
    HwpFields page;
    page.U32(kText * 12).U32(kText * 12).Zeros(28).U32(0);
    HwpFields footnote, endnote;
    footnote.U32(0).U16(0).U16(0).U16(')').U16(1);
    endnote.U32(placement << 8).U16(0).U16(0).U16(suffix).U16(1);
    HwpParaBuilder para = P(body);
    para.Control("secd", sec.bytes,
                 Join({HwpRecord(73, 2, page.bytes), HwpRecord(74, 2, footnote.bytes),
                       HwpRecord(74, 2, endnote.bytes)}),
                 2);
    if (!note.empty()) {
      HwpParaBuilder text = P(u"");
      text.Control("atno", HwpFields().U32(2).U16(0).U16(0).U16(0).U16(0).bytes, {}, 18).Text(note);
      para.Control("en  ", HwpFields().U16(1).Zeros(10).bytes, HwpList(2, 0, {}, {text}), 17);
    }
    return para.Build();
  };
  Laid laid(Info(1 << 2), section(0, u"one", u"a", u']'), false, nullptr,
            {section(1, u"two", u"b"), section(0, u"", u"c")});
  ASSERT_EQ(laid.Pages(), 3);
  const std::u16string expected[3] = {u"", u"two", u"one"}, marks[3] = {u"", u"2)", u"1]"};
  for (int n = 1; n <= 3; ++n) {
    std::u16string notes, shown;
    for (const HwpPlacedLine& l : laid.Page(n)->lines) {
      if (l.layer != HwpLayer::kNote) continue;
      for (int i = 0; i < l.para->Text()->Length(); ++i) {
        const int unit = l.para->Text()->GetAt(i);
        if (unit == 18) i += 7;  // the number's control
        if (unit >= 32) notes += static_cast<char16_t>(unit);
      }
      for (const _HWP_P_L_ITEM* it = l.line->FirstItem(); it; it = it->Next())
        if (it->Type() == kLineItemAutoNumber) {
          const auto* mark = static_cast<const _HWP_P_L_ITEM_AUTO_NUMBER*>(it);
          shown.append(mark->text, mark->text + mark->text_length);
        }
    }
    EXPECT_TRUE(notes == expected[n - 1]) << n;
    EXPECT_TRUE(shown == marks[n - 1]) << n;
  }
}

// In a header a tab past the last stop goes to the right edge: what follows it ends there.
TEST(HwpPageLayout, HeaderTabsGoToTheRightEdge) {
  HwpParaBuilder top = P(u"a");
  top.Inline(9, 0).Text(u"b");
  HwpParaBuilder para = P(u"x");
  WithSection(para).Control("head", HwpFields().U32(0).bytes, HwpList(2, 0, {}, {top}), 16);
  Laid laid(Info(1 << 2), para.Build());
  ASSERT_EQ(laid.Pages(), 1);
  const HwpPlacedLine* header = nullptr;
  for (const HwpPlacedLine& l : laid.Page(1)->lines)
    if (l.layer == HwpLayer::kHeader) header = &l;
  ASSERT_NE(header, nullptr);
  int32_t right = 0;
  for (const _HWP_P_L_ITEM* it = header->line->FirstItem(); it; it = it->Next())
    if (it->Type() == kLineItemString && !it->IsSpaceChar()) right = it->x + it->width;
  EXPECT_EQ(right, kText);
}

// Headers stand at the margins whatever the gutter does to the body: a gutter of 240 at the left
// (kind 0), on facing pages (1), along the top (2, moving the header down on odd pages only) or
// for the page number (3) narrows the header, but for the top one. A tab in the header pushes
// its last letter to the header's right edge.
TEST(HwpPageLayout, HeadersKeepToTheMarginsBesideAGutter) {
  struct Case {
    uint32_t kind;
    int32_t x[2], y[2], width;  // on pages 1 and 2
  };
  const Case cases[] = {{0, {240, 240}, {0, 0}, 960},
                        {1, {240, 0}, {0, 0}, 960},
                        {2, {0, 0}, {240, 0}, kText},
                        {3, {0, 0}, {0, 0}, 960}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    HwpFields sec;
    sec.U32(0).Zeros(20);
    HwpFields page;
    page.U32(kText * 12).U32(kText * 12).Zeros(24).U32(240 * 12).U32(c.kind << 1);
    HwpParaBuilder top = P(u"a");
    top.Inline(9, 0).Text(u"b");
    HwpParaBuilder first = P(u"x");
    first.Control("secd", sec.bytes, HwpRecord(73, 2, page.bytes), 2);
    first.Control("head", HwpFields().U32(0).bytes, HwpList(2, 0, {}, {top}), 16);
    HwpParaBuilder second = P(u"y");
    second.Break(4);
    Laid laid(Info(1 << 2), Join({first.Last(false).Build(), second.Build()}));
    ASSERT_EQ(laid.Pages(), 2);
    for (int n = 0; n < 2; ++n) {
      const HwpPlacedLine* header = nullptr;
      for (const HwpPlacedLine& l : laid.Page(n + 1)->lines)
        if (l.layer == HwpLayer::kHeader) header = &l;
      ASSERT_NE(header, nullptr) << n;
      EXPECT_EQ(header->x, c.x[n]) << n;
      EXPECT_EQ(header->y + header->line->y, c.y[n]) << n;
      int32_t right = 0;
      for (const _HWP_P_L_ITEM* it = header->line->FirstItem(); it; it = it->Next())
        if (it->Type() == kLineItemString && !it->IsSpaceChar()) right = it->x + it->width;
      EXPECT_EQ(right, c.width) << n;
    }
  }
}

// A master page runs in its section's direction: upright from the right edge in a vertical one.
TEST(HwpVerticalLayout, MasterPagesFollowTheirSection) {
  for (const uint32_t direction : {0u, 1u}) {
    SCOPED_TRACE(direction);
    HwpFields sec;
    sec.U32((direction << 16) | (1u << 28)).Zeros(20);
    HwpFields page;
    page.U32(kText * 12).U32(kText * 12).Zeros(28).U32(0);
    HwpParaBuilder para = P(u"a");
    para.Control("secd", sec.bytes, Join({HwpRecord(73, 2, page.bytes), HwpList(2, 0, {}, {P(u"master")})}),
                 2);
    Laid laid(Info(1 << 2), para.Build());
    ASSERT_EQ(laid.Pages(), 1);
    const HwpPlacedLine* master = nullptr;
    for (const HwpPlacedLine& l : laid.Page(1)->lines)
      if (l.layer == HwpLayer::kMaster) master = &l;
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->IsVertical(), direction != 0);
    if (direction != 0) {
      EXPECT_EQ(master->width_type, CHAR_WIDTH_HWP_VERT);
      EXPECT_EQ(master->y - master->line->y, kText);  // its right edge
    }
  }
}

// A vertical text box lays its text out down the box, as long as the box is high.
TEST(HwpVerticalLayout, TextBoxesOfVerticalDirection) {
  for (const uint32_t direction : {0u, 2u}) {
    SCOPED_TRACE(direction);
    HwpFields object;
    object.U32((2u << 3) | (2u << 8) | (1u << 21)).U32(0).U32(0).U32(900 * 12).U32(450 * 12).Zeros(16);
    // The component: a rectangle of 900 x 450 with a text box (bit 24), unscaled.
    HwpFields component;
    component.U32(HwpCtrlId("$rec")).U32(HwpCtrlId("$rec")).U32(0).U32(0).U16(0).U16(1);
    component.U32(900 * 12).U32(450 * 12).U32(900 * 12).U32(450 * 12).U32(1u << 24);
    component.U16(0).U32(0).U32(0).U16(0);
    for (double v : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0}) {
      uint64_t bits;
      std::memcpy(&bits, &v, 8);
      component.U32(static_cast<uint32_t>(bits)).U32(static_cast<uint32_t>(bits >> 32));
    }
    component.U32(0).U32(30).U32(0).U8(0).U32(0).U32(0).Zeros(22);
    HwpFields margins;
    margins.U16(0).U16(0).U16(0).U16(0).U32(900 * 12).Zeros(13);
    HwpFields rect;
    rect.U8(0).Zeros(32);
    std::vector<uint8_t> shape = Join({HwpRecord(76, 2, component.bytes),
                                       HwpList(3, direction, margins.bytes, {P(std::u16string(10, u'a'))}),
                                       HwpRecord(79, 3, rect.bytes)});
    HwpParaBuilder para = P(u"x");
    WithSection(para).Control("gso ", object.bytes, shape);
    Laid laid(Info(1 << 2), para.Build());
    ASSERT_EQ(laid.Pages(), 1);
    ASSERT_EQ(laid.Page(1)->objects.Size(), 1);
    const _HWP_SPCH_OBJECT* gso = laid.Page(1)->objects[0].object;
    const auto* item = static_cast<const _HWP_DRAWING_ITEM*>(gso->body.get());
    ASSERT_TRUE(item && item->family() == _HWP_DRAWING_ITEM::kShape) << "no shape read";
    const _HWP_PARA_LISTS* text = static_cast<const _HWP_DRAWING_SHAPE*>(item)->text_box.get();
    ASSERT_TRUE(text);
    const _HWP_PARA_LAYOUT* laid_text = _HWP_PARA_LAYOUT::Of(text->First());
    ASSERT_TRUE(laid_text);
    // Ten letters: one line of a 900-wide box; 450 high upright ones take two lines of 5.
    EXPECT_EQ(laid_text->width, direction ? 450 : 900);
    EXPECT_EQ(laid_text->line_count, direction ? 2 : 1);
  }
}

// The 22 bytes after a shape's fill are its shadow: kind, colour, offsets and the shadow's own
// transparency. A shadowed rectangle with a black outline still draws its outline and fill.
TEST(HwpShapeLayout, ShadowBytesLeaveTheShapeOpaque) {
  struct Case {
    const char* name;
    uint32_t fill_kinds;  // 0 none, 1 a red brush
  };
  for (const Case& c : {Case{"outline", 0}, Case{"filled", 1}}) {
    SCOPED_TRACE(c.name);
    HwpFields object;
    object.U32((2u << 3) | (2u << 8) | (1u << 21)).U32(0).U32(0).U32(600 * 12).U32(600 * 12).Zeros(16);
    HwpFields component;
    component.U32(HwpCtrlId("$rec")).U32(HwpCtrlId("$rec")).U32(0).U32(0).U16(0).U16(1);
    component.U32(600 * 12).U32(600 * 12).U32(600 * 12).U32(600 * 12).U32(0);
    component.U16(0).U32(0).U32(0).U16(0);
    for (double v : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0}) {
      uint64_t bits;
      std::memcpy(&bits, &v, 8);
      component.U32(static_cast<uint32_t>(bits)).U32(static_cast<uint32_t>(bits >> 32));
    }
    component.U32(0).U32(60).U32(1).U8(0);  // a black solid line
    component.U32(c.fill_kinds);
    if (c.fill_kinds) component.U32(0x0000FF).U32(0).U32(0xFFFFFFFF);
    component.U32(0);
    // The shadow: kind 3, grey, 2 mm right and down, five reserved bytes, fully transparent.
    component.U32(3).U32(0x808080).U32(567).U32(567).Zeros(5).U8(255);
    HwpFields rect;
    rect.U8(0).U32(0).U32(0).U32(600 * 12).U32(0).U32(600 * 12).U32(600 * 12).U32(0).U32(600 * 12);
    HwpParaBuilder para = P(u"");
    WithSection(para).Control("gso ", object.bytes,
                              Join({HwpRecord(76, 2, component.bytes), HwpRecord(79, 3, rect.bytes)}));
    Laid laid(Info(1 << 2), para.Build());
    ASSERT_EQ(laid.Page(1)->objects.Size(), 1);
    const auto* shape = static_cast<const _HWP_DRAWING_SHAPE*>(laid.Page(1)->objects[0].object->body.get());
    ASSERT_TRUE(shape && shape->family() == _HWP_DRAWING_ITEM::kShape);
    EXPECT_EQ(shape->fill_alpha, 0);
    EXPECT_EQ(shape->line_alpha, 0);
    const Laid::Box box = laid.Inked();
    EXPECT_GT(box.right - box.left, 40);
    EXPECT_GT(box.bottom - box.top, 40);
  }
}

/// The component record of a rectangle `size` square (HWP units): `properties` (bit 24: a text
/// box follows), no outline, and a solid fill of `fill` (0x00BBGGRR) unless it is negative.
std::vector<uint8_t> RectComponent(int32_t size, uint32_t properties, int64_t fill) {
  HwpFields c;
  c.U32(HwpCtrlId("$rec")).U32(HwpCtrlId("$rec")).U32(0).U32(0).U16(0).U16(1);
  c.U32(size).U32(size).U32(size).U32(size).U32(properties);
  c.U16(0).U32(0).U32(0).U16(0);
  for (double v : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0}) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    c.U32(static_cast<uint32_t>(bits)).U32(static_cast<uint32_t>(bits >> 32));
  }
  c.U32(0).U32(0).U32(0).U8(0);
  c.U32(fill >= 0 ? 1 : 0);
  if (fill >= 0) c.U32(static_cast<uint32_t>(fill)).U32(0).U32(0xFFFFFFFF);
  c.U32(0).Zeros(22);
  return c.bytes;
}

std::vector<uint8_t> RectCorners(int32_t size) {
  HwpFields r;
  r.U8(0).U32(0).U32(0).U32(size).U32(0).U32(size).U32(size).U32(0).U32(size);
  return r.bytes;
}

// A drawing set as a character in a text box's paragraph is drawn in the box.
TEST(HwpShapeLayout, DrawingsInTextBoxesAreDrawn) {
  const int32_t inner = 300 * 12, outer = 900 * 12;
  HwpFields inner_object;
  inner_object.U32(1).U32(0).U32(0).U32(inner).U32(inner).Zeros(16);
  HwpParaBuilder in_box = P(u"");
  in_box.Control(
      "gso ", inner_object.bytes,
      Join({HwpRecord(76, 2, RectComponent(inner, 0, 0x0000FF)), HwpRecord(79, 3, RectCorners(inner))}));
  HwpFields margins;
  margins.U16(0).U16(0).U16(0).U16(0).U32(outer).Zeros(13);
  HwpFields object;
  object.U32((2u << 3) | (2u << 8) | (1u << 21)).U32(0).U32(0).U32(outer).U32(outer).Zeros(16);
  std::vector<uint8_t> shape =
      Join({HwpRecord(76, 2, RectComponent(outer, 1u << 24, -1)), HwpList(3, 0, margins.bytes, {in_box}),
            HwpRecord(79, 3, RectCorners(outer))});
  HwpParaBuilder para = P(u"x");
  WithSection(para).Control("gso ", object.bytes, shape);
  Laid laid(Info(1 << 2), para.Build());
  ASSERT_EQ(laid.Page(1)->objects.Size(), 1);
  // The inner square covers 0-300 of the page (36 pixels at 72 dpi), below the line of "x".
  bool red = false;
  for (int y = 0; y < 60 && !red; y += 2)
    for (int x = 0; x < 40 && !red; x += 2) red = PixelAt(laid, x, y) == 0xFF0000u;
  EXPECT_TRUE(red);
}

/// Any colour but white, for `PixelsOf`.
constexpr uint32_t kAnyInk = 1u << 24;

/// The extent of the pixels of `colour` (0xRRGGBB, or `kAnyInk`) on page 1 of `laid`, 200 x 200
/// at 72 dpi, looked for from `from` to `to` on both axes.
Laid::Box PixelsOf(const Laid& laid, uint32_t colour, int from = 0, int to = 200) {
  int err = ERR_OK;
  laid.doc->Viewer()->SetFontPath(kDejaVu, &err);
  Ref<_IMAGE_DC> dc = testing::DrawHwpPage(laid.doc->Viewer(), 1, 200, 200, &err);
  EXPECT_EQ(err, ERR_OK);
  Laid::Box box;
  for (int y = from; y < to; ++y)
    for (int x = from; x < to; ++x) {
      const uint8_t* px = dc->Bits() + y * dc->WidthBytes() + x * 3;
      const uint32_t pixel = uint32_t{px[0]} << 16 | uint32_t{px[1]} << 8 | px[2];
      if (colour == kAnyInk ? pixel == 0xFFFFFFu : pixel != colour) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    }
  return box;
}

/// A 900-square rectangle at the page's origin with a text box of `direction` holding `paras`.
HwpParaBuilder BoxOnPage(uint32_t direction, const std::vector<HwpParaBuilder>& paras) {
  const int32_t outer = 900 * 12;
  HwpFields margins;
  margins.U16(0).U16(0).U16(0).U16(0).U32(outer).Zeros(13);
  HwpFields object;
  object.U32((2u << 3) | (2u << 8) | (1u << 21)).U32(0).U32(0).U32(outer).U32(outer).Zeros(16);
  HwpParaBuilder para = P(u"");
  WithSection(para).Control(
      "gso ", object.bytes,
      Join({HwpRecord(76, 2, RectComponent(outer, 1u << 24, -1)), HwpList(3, direction, margins.bytes, paras),
            HwpRecord(79, 3, RectCorners(outer))}));
  return para;
}

/// A table at the page's origin of one 900-square cell of `direction` holding `paras`.
HwpParaBuilder CellOnPage(uint32_t direction, const std::vector<HwpParaBuilder>& paras) {
  HwpFields object;
  object.Zeros(36);
  HwpFields record;
  record.U32(kSplitCells).U16(1).U16(1).U16(0).Zeros(8).U16(1).U16(0);
  HwpFields cell;
  cell.U16(0).U16(0).U16(1).U16(1).U32(900 * 12).U32(900 * 12);
  cell.U16(0).U16(0).U16(0).U16(0).U16(0).U32(0);
  HwpParaBuilder para(u"");
  WithSection(para).Control("tbl ", object.bytes,
                            Join({HwpRecord(77, 2, record.bytes), HwpList(2, direction, cell.bytes, paras)}));
  return para;
}

// A paragraph's border spans its column, whatever its indents: the box is the paragraph's whole
// width widened by the border's gaps.
TEST(HwpPageLayout, ParagraphBordersSpanTheColumn) {
  HwpFields border;
  border.U16(0);
  for (int side = 0; side < 4; ++side) border.U8(1).U8(1).U32(0x0000FF);
  border.U8(0).U8(0).U32(0).U32(0);
  HwpDocInfoBuilder info;
  info.CharShape(1200, 0).ParaShape(1 << 2, 2400, 0, 0, 2400);  // indents of 24 pixels each
  info.BorderFill(border.bytes);
  HwpParaBuilder para = P(u"a");
  Laid laid(info, WithSection(para).Build());
  const Laid::Box red = PixelsOf(laid, 0xFF0000u);
  ASSERT_LE(red.left, red.right) << "no border drawn";
  EXPECT_LE(red.left, 2);
  EXPECT_GE(red.right, 141);  // the column is 144 pixels wide
}

// A drawing or a table set as a character in a vertical text box or cell stands in its line:
// down from the top, in the first line at the right edge, and inside the box.
TEST(HwpVerticalLayout, ObjectsInVerticalTextBoxesAreDrawn) {
  const int32_t inner = 300 * 12;
  HwpFields inline_object;
  inline_object.U32(1).U32(0).U32(0).U32(inner).U32(inner).Zeros(16);
  HwpParaBuilder drawing = P(u"");
  drawing.Control(
      "gso ", inline_object.bytes,
      Join({HwpRecord(76, 2, RectComponent(inner, 0, 0x0000FF)), HwpRecord(79, 3, RectCorners(inner))}));
  // A table of one red cell, 300 square.
  HwpFields record;
  record.U32(0).U16(1).U16(1).U16(0).Zeros(8).U16(1).U16(1).U16(0);
  HwpFields cell;
  cell.U16(0).U16(0).U16(1).U16(1).U32(inner).U32(inner).Zeros(8).U16(3).U32(0);
  HwpParaBuilder table = P(u"");
  table.Control("tbl ", inline_object.bytes,
                Join({HwpRecord(77, 2, record.bytes), HwpList(2, 0, cell.bytes, {P(u"")})}));
  struct Case {
    const char* name;
    uint32_t direction;
    HwpParaBuilder para;
    bool in_cell;
  };
  for (const Case& c :
       {Case{"drawing, sideways Latin", 1, drawing, false}, Case{"drawing, all upright", 2, drawing, false},
        Case{"table, sideways Latin", 1, table, false}, Case{"drawing in a cell", 1, drawing, true},
        Case{"table in a cell", 2, table, true}}) {
    SCOPED_TRACE(c.name);
    // The paragraphs' own fill and the characters' (which the objects in the line take), empty;
    // then the cell's red one.
    HwpDocInfoBuilder info = Info(1 << 2);
    const std::vector<uint8_t> empty = HwpFields().U16(0).Zeros(30).U32(0).bytes;
    info.BorderFill(empty).BorderFill(empty).BorderFill(SolidFill(0x0000FF));
    Laid laid(info, (c.in_cell ? CellOnPage : BoxOnPage)(c.direction, {c.para}).Build());
    // The square is 36 pixels wide; the box spans 0-108.
    const Laid::Box red = PixelsOf(laid, 0xFF0000u);
    ASSERT_LE(red.left, red.right) << "nothing drawn";
    EXPECT_LE(red.top, 2);
    EXPECT_NEAR(red.bottom - red.top, 36, 3);
    EXPECT_NEAR(red.right - red.left, 36, 3);
    EXPECT_GE(red.left, 54);
    EXPECT_LE(red.right, 108);
  }
}

// A drawing set as a character in a vertical section stands in its line at the page's right:
// centred on the line when Latin letters turn sideways, from the characters' left edge when all
// stand upright.
TEST(HwpVerticalLayout, ObjectsInVerticalSectionsStandInTheirLine) {
  const int32_t size = 300;
  HwpFields object;
  object.U32(1).U32(0).U32(0).U32(size * 12).U32(size * 12).Zeros(16);
  for (const uint32_t direction : {1u, 2u}) {
    SCOPED_TRACE(direction);
    HwpParaBuilder para = P(u"");
    WithSection(para, direction << 16)
        .Control("gso ", object.bytes,
                 Join({HwpRecord(76, 2, RectComponent(size * 12, 0, 0x0000FF)),
                       HwpRecord(79, 3, RectCorners(size * 12))}));
    Laid laid(Info(1 << 2), para.Build());
    const _HWP_PAGE* page = laid.Page(1);
    ASSERT_EQ(page->objects.Size(), 1);
    ASSERT_GE(page->lines.Size(), 1);
    const _HWP_PARA_LINE* line = page->lines[0].line.get();
    EXPECT_EQ(page->objects[0].y, 0);
    EXPECT_EQ(page->objects[0].x,
              direction == 1 ? kText - line->height / 2 - size / 2 : kText - line->baseline);
    EXPECT_GE(page->objects[0].x, kText - line->height);
  }
}

// An object standing in its line with a size at the edge of the range, in text of either
// direction, is laid out and drawn without its ascent or place passing the range.
TEST(HwpVerticalLayout, OutsizedObjectsInTheirLineStayInRange) {
  for (const uint32_t direction : {0u, 1u, 2u}) {
    for (const uint32_t size : {0x7FFFFFFFu, 0x80000000u}) {
      SCOPED_TRACE(std::to_string(direction) + " " + std::to_string(size));
      HwpFields object;
      object.U32(1).U32(0).U32(0).U32(size).U32(size).Zeros(16);
      HwpParaBuilder para = P(u"a");
      WithSection(para, direction << 16)
          .Control("gso ", object.bytes,
                   Join({HwpRecord(76, 2, RectComponent(300 * 12, 0, 0x0000FF)),
                         HwpRecord(79, 3, RectCorners(300 * 12))}));
      Laid laid(Info(1 << 2), para.Build());
      EXPECT_GE(laid.Pages(), 1);
      laid.Inked();
    }
  }
}

// A character shape's border fill (the built shapes name fill 2) paints its runs' background in
// vertical text too: down the run, across its whole line at the box's right edge.
TEST(HwpVerticalLayout, CharacterBackgroundsFillTheirRuns) {
  for (const uint32_t direction : {1u, 2u}) {
    SCOPED_TRACE(direction);
    HwpDocInfoBuilder info = Info(1 << 2);
    info.BorderFill(HwpFields().U16(0).Zeros(30).U32(0).bytes).BorderFill(SolidFill(0x0000FF));
    Laid laid(info, BoxOnPage(direction, {P(u"\uAC00\uAC00\uAC00\uAC00")}).Build());
    const Laid::Box red = PixelsOf(laid, 0xFF0000u);
    ASSERT_LE(red.left, red.right) << "no background";
    // Four characters of 100 units, measured at 90 % (11 pixels each), down from the top, in a
    // line at the right of the 108-pixel box, as thick as the line.
    EXPECT_LE(red.top, 1);
    EXPECT_NEAR(red.bottom - red.top, 43, 3);
    EXPECT_LE(red.right, 108);
    EXPECT_GE(red.left, 108 - 24);
    EXPECT_GE(red.right - red.left, 10);
  }
}

// Ruby in vertical text stands beside its text: on the right over it (position 0), on the left
// under it. Composed characters overlap on one spot rather than following each other down.
TEST(HwpVerticalLayout, RubyAndComposedCharactersInVerticalText) {
  const auto ink = [](const HwpParaBuilder& para) {
    Laid laid(Info(1 << 2), BoxOnPage(2, {para}).Build());
    return PixelsOf(laid, kAnyInk, 3, 105);  // inside the box's outline
  };
  const auto ruby = [](const std::u16string& over, uint32_t position) {
    HwpParaBuilder para = P(u"");
    para.Control("tdut", HwpFields().Str(u"\uAC00").Str(over).U32(position).U32(50).U32(0).U32(0).bytes, {},
                 23);
    return para;
  };
  for (const uint32_t position : {0u, 1u}) {
    SCOPED_TRACE(position);
    const Laid::Box plain = ink(ruby(u"", position)), with = ink(ruby(u"a", position));
    ASSERT_LE(plain.left, plain.right);
    if (position == 0) {
      EXPECT_GT(with.right, plain.right + 2);
      EXPECT_EQ(with.left, plain.left);
    } else {
      EXPECT_LT(with.left, plain.left - 2);
      EXPECT_EQ(with.right, plain.right);
    }
  }

  HwpParaBuilder composed = P(u"");
  composed.Control("tcps", HwpFields().Str(u"\uAC00\uAC00\uAC00").bytes, {}, 23);
  const Laid::Box one = ink(composed);
  ASSERT_LE(one.left, one.right);
  EXPECT_LT(one.bottom - one.top, 14);  // one character of 10 pixels, not three
}

// In vertical text an underline stands on the right of the characters; type 2 runs through
// them, half the character height further left, as it runs through horizontal text.
TEST(HwpVerticalLayout, UnderlinesThroughVerticalText) {
  for (const uint32_t direction : {1u, 2u}) {
    SCOPED_TRACE(direction);
    int lines[3] = {};
    for (const uint32_t kind : {1u, 2u, 3u}) {
      // White text, so that inside the box's outline only the black underline is drawn.
      HwpDocInfoBuilder info;
      info.CharShape(2400, kind << 2, 0xFFFFFF).ParaShape(0, 0, 0);
      Laid laid(info, BoxOnPage(direction, {P(u"\uAC00\uAC00\uAC00")}).Build());
      const Laid::Box black = PixelsOf(laid, 0, 3, 105);  // inside the box's outline
      ASSERT_LE(black.left, black.right) << "no underline for type " << kind;
      EXPECT_LE(black.right - black.left, 2) << "a line down the text";
      EXPECT_GE(black.bottom - black.top, 20);
      lines[kind - 1] = black.left;
    }
    // 2400 is 24 pixels high: type 2 stands 12 left of type 1, type 3 (over the text) 24.
    EXPECT_NEAR(lines[0] - lines[1], 12, 2);
    EXPECT_NEAR(lines[0] - lines[2], 24, 2);
  }
}

// The marks of two footnotes take the note shape: digits with its prefix and suffix, raised, or
// the symbols of shape 128 on the line.
TEST(HwpPageLayout, NoteMarksTakeTheNoteShape) {
  struct Case {
    uint32_t shape;
    uint16_t prefix, suffix;
    std::u16string marks[2];
    bool raised;
  };
  const Case cases[] = {
      {0, 0, ')', {u"1)", u"2)"}, true},
      {0, '[', ']', {u"[1]", u"[2]"}, true},
      {128, 0, 0, {u"*", u"\u2020"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    HwpFields sec;
    sec.U32(0).Zeros(20);
    HwpFields page;
    page.U32(kText * 12).U32(kText * 12).Zeros(28).U32(0);
    HwpFields shape;
    shape.U32(c.shape).U16(0).U16(c.prefix).U16(c.suffix).U16(1);
    HwpFields note;
    note.Zeros(12);
    HwpParaBuilder para = P(u"a");
    para.Control("secd", sec.bytes, Join({HwpRecord(73, 2, page.bytes), HwpRecord(74, 2, shape.bytes)}), 2);
    para.Control("fn  ", note.bytes, HwpList(2, 0, {}, {P(u"one")}), 17);
    para.Control("fn  ", note.bytes, HwpList(2, 0, {}, {P(u"two")}), 17);
    Laid laid(Info(1 << 2), para.Build());
    ASSERT_EQ(laid.Pages(), 1);
    std::vector<std::u16string> marks;
    for (const HwpPlacedLine& placed : laid.Page(1)->lines) {
      if (placed.layer != HwpLayer::kBody) continue;
      for (const _HWP_P_L_ITEM* it = placed.line->FirstItem(); it; it = it->Next()) {
        if (it->Type() != kLineItemAutoNumber) continue;
        const auto* mark = static_cast<const _HWP_P_L_ITEM_AUTO_NUMBER*>(it);
        marks.emplace_back(mark->text, mark->text + mark->text_length);
        EXPECT_EQ(mark->raised, c.raised);
        // Each mark takes the room of its own text: half of the 90-unit drawn size per character,
        // at 65 % when raised.
        EXPECT_NEAR(mark->width, mark->text_length * 45 * (c.raised ? 0.65 : 1.0), 1.0) << marks.size();
      }
    }
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_TRUE(marks[0] == c.marks[0]);
    EXPECT_TRUE(marks[1] == c.marks[1]);
  }
}

// A bullet whose definition has no character shape of its own is drawn in the shape of the text
// it stands before, not in that of the paragraph's style: the authoring program shows a dash head
// as large as its large text. Its room grows with that text (bullet, space and a half-size gap).
TEST(HwpPageLayout, AHeadWithoutAShapeTakesItsTextsShape) {
  struct Case {
    int32_t run_shape;  // the style's shape is 0, of size 1200
    int32_t size;
  } cases[] = {{0, 1200}, {1, 3000}};
  int32_t widths[2] = {};
  for (int i = 0; i < 2; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.run_shape);
    HwpDocInfoBuilder info = Info();
    info.CharShape(3000, 0).Bullet(u'-').Style(u"body", u"Normal", 0, 0);
    HwpFields bulleted;  // bullet 1, no border
    bulleted.U32(3u << 23).Zeros(20).U32(160).U16(0).U16(1).U16(0).Zeros(12);
    info.ParaShapeData(bulleted.bytes);
    HwpParaBuilder para(u"text");
    WithSection(para).ParaShape(1).Shape(0, c.run_shape);
    Laid laid(info, para.Build());
    ASSERT_GE(laid.Pages(), 1);
    const _HWP_PARA_LAYOUT* layout = _HWP_PARA_LAYOUT::Of(laid.Para(0));
    ASSERT_TRUE(layout && layout->has_head);
    EXPECT_EQ(layout->head.shape, c.run_shape);
    widths[i] = layout->head.width;
  }
  EXPECT_GT(widths[0], 0);
  EXPECT_NEAR(widths[1] * 1200.0 / 3000.0, widths[0], 2);
}

// A number whose level has no character shape of its own takes that of the paragraph's style,
// not of its text (at 3000 here); the document's first shape where the style names none there is.
TEST(HwpPageLayout, ANumberWithoutAShapeTakesItsStylesShape) {
  const std::pair<int32_t, int32_t> cases[] = {{2, 2}, {9, 0}};  // the style's shape, the head's
  for (const auto& [style_shape, head_shape] : cases) {
    SCOPED_TRACE(style_shape);
    HwpDocInfoBuilder info = Info();
    info.CharShape(3000, 0).CharShape(2400, 0).Numbering(u"^1.", 1).Style(u"body", u"Normal", 0, style_shape);
    HwpFields numbered;  // numbering 1, no border
    numbered.U32(2u << 23).Zeros(20).U32(160).U16(0).U16(1).U16(0).Zeros(12);
    info.ParaShapeData(numbered.bytes);
    HwpParaBuilder para(u"text");
    WithSection(para).ParaShape(1).Shape(0, 1);
    Laid laid(info, para.Build());
    ASSERT_GE(laid.Pages(), 1);
    const _HWP_PARA_LAYOUT* layout = _HWP_PARA_LAYOUT::Of(laid.Para(0));
    ASSERT_TRUE(layout && layout->has_head);
    EXPECT_EQ(layout->head.shape, head_shape);
  }
}

// A note mark in a table cell shows and takes the room of its own text, as in the body: "1)" and
// "2)" raised, at 65 % of two characters of 45. Outside the body's text (here a header) a note
// shows the number stored in it, "12)".
TEST(HwpPageLayout, NoteMarksInCellsTakeTheirOwnText) {
  auto noted = [](uint16_t stored, int notes) {
    HwpFields note;
    note.U16(stored).Zeros(10);
    HwpParaBuilder p = P(u"a");
    for (int i = 0; i < notes; ++i) p.Control("fn  ", note.bytes, HwpList(2, 0, {}, {P(u"one")}), 17);
    return p;
  };
  HwpFields object;
  object.Zeros(36);
  HwpFields head;
  head.U32(0);
  HwpParaBuilder para(u"");
  WithSection(para).Control("head", head.bytes, HwpList(2, 0, {}, {noted(12, 1)}), 16);
  para.Control("tbl ", object.bytes,
               TableOf(1, [&](int) { return std::vector<HwpParaBuilder>{noted(0, 2)}; }));
  Laid laid(Info(1 << 2), para.Build());
  ASSERT_EQ(laid.Pages(), 1);
  auto marks = [](const _HWP_PARA* p) {
    std::vector<std::u16string> out;
    for (const _HWP_P_L_ITEM* it = _HWP_PARA_LAYOUT::Of(p)->FirstLine()->FirstItem(); it; it = it->Next()) {
      if (it->Type() != kLineItemAutoNumber) continue;
      const auto* mark = static_cast<const _HWP_P_L_ITEM_AUTO_NUMBER*>(it);
      out.emplace_back(mark->text, mark->text + mark->text_length);
      EXPECT_TRUE(mark->raised);
      EXPECT_NEAR(mark->width, mark->text_length * kLatin * 0.65, 1.0) << out.size();
    }
    return out;
  };
  ASSERT_EQ(laid.Page(1)->tables.Size(), 1);
  EXPECT_TRUE(marks(laid.Page(1)->tables[0].layout->cells[0].list->First()) ==
              (std::vector<std::u16string>{u"1)", u"2)"}));
  const _HWP_PARA* header = nullptr;
  for (const _HWP_CHAR* c = laid.Para(0)->FirstChar(); c; c = c->Next())
    if (c->Type() == static_cast<int>(kCtrlHeader))
      header = static_cast<const _HWP_SPCH_LISTED*>(c)->list->First();
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(marks(header) == std::vector<std::u16string>{u"12)"});
}

// Notes in a body table's cells are the section's notes: numbered in text order with the body's
// (the cell's two, then the note after the table), their marks written with those numbers, and
// their text placed at the foot of the column.
TEST(HwpPageLayout, NotesInTableCellsAreTheSectionsNotes) {
  HwpFields note;
  note.U16(0).Zeros(10);
  auto noted = [&](const char16_t* text, const char16_t* note_text, int notes) {
    HwpParaBuilder p = P(text);
    for (int i = 0; i < notes; ++i) p.Control("fn  ", note.bytes, HwpList(2, 0, {}, {P(note_text)}), 17);
    return p;
  };
  HwpFields object;
  object.Zeros(36);
  HwpParaBuilder para(u"");
  WithSection(para).Control("tbl ", object.bytes, TableOf(1, [&](int) {
                              return std::vector<HwpParaBuilder>{noted(u"a", u"cell", 2)};
                            }));
  HwpParaBuilder after = noted(u"b", u"body", 1);
  Laid laid(Info(1 << 2), Join({para.Last(false).Build(), after.Build()}));
  ASSERT_EQ(laid.Pages(), 1);
  ASSERT_EQ(laid.Page(1)->tables.Size(), 1);
  std::vector<int> shown;
  auto collect = [&](const _HWP_PARA* p) {
    for (const _HWP_CHAR* c = p->FirstChar(); c; c = c->Next())
      if (c->Type() == kItemFootnote) shown.push_back(static_cast<const _HWP_SPCH_FOOTNOTE*>(c)->shown);
  };
  const _HWP_PARA* cell = laid.Page(1)->tables[0].layout->cells[0].list->First();
  collect(cell);
  collect(laid.Para(1));
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
  std::vector<std::u16string> marks;
  for (const _HWP_P_L_ITEM* it = _HWP_PARA_LAYOUT::Of(cell)->FirstLine()->FirstItem(); it; it = it->Next())
    if (it->Type() == kLineItemAutoNumber) {
      const auto* mark = static_cast<const _HWP_P_L_ITEM_AUTO_NUMBER*>(it);
      marks.emplace_back(mark->text, mark->text + mark->text_length);
    }
  EXPECT_TRUE(marks == (std::vector<std::u16string>{u"1)", u"2)"}));
  // Three note lines at the foot, in their order, below every body line.
  std::vector<int32_t> note_tops;
  int32_t lowest_body = 0;
  for (const HwpPlacedLine& l : laid.Page(1)->lines) {
    if (l.layer == HwpLayer::kNote)
      note_tops.push_back(l.y + l.line->y);
    else
      lowest_body = std::max(lowest_body, l.y + l.line->y + l.line->height);
  }
  ASSERT_EQ(note_tops.size(), 3u);
  EXPECT_TRUE(std::is_sorted(note_tops.begin(), note_tops.end()));
  EXPECT_GT(note_tops[0], lowest_body);
  EXPECT_EQ(laid.Page(1)->rules.Size(), 1);
}

// A table row whose cell holds a footnote keeps room for the start of its note at the foot of
// the column before the rows are placed: sixteen rows of 100 from the top, the first with a note
// of one line, in its cell, in a vertical cell, or in a table nested in its cell. Twelve rows
// would fill the page to its foot and leave the note no room there; with 83 + 160 (at most 187)
// kept, the rows up to 1088 (1275 - 187) stay and the note's line stands on the page below them:
// ten rows, after the first of 100 or after a vertical one of its stored 41.
TEST(HwpPageLayout, ATableRowKeepsRoomForItsNotes) {
  HwpFields note;
  note.U16(0).Zeros(10);
  HwpFields object;
  object.Zeros(36);
  auto noted = [&] {
    HwpParaBuilder p = P(u"a");
    p.Control("fn  ", note.bytes, HwpList(2, 0, {}, {P(u"note")}), 17);
    return p;
  };
  enum Where { kCell, kVerticalCell, kNestedTable };
  const std::pair<Where, int32_t> cases[] = {{kCell, 1000}, {kVerticalCell, 1041}, {kNestedTable, 1000}};
  for (const auto& [where, part_bottom] : cases) {
    SCOPED_TRACE(where);
    HwpParaBuilder para(u"");
    WithSection(para).Control("tbl ", object.bytes,
                              TableOf(
                                  16,
                                  [&](int row) {
                                    if (row > 0) return std::vector<HwpParaBuilder>{P(u"a")};
                                    if (where != kNestedTable) return std::vector<HwpParaBuilder>{noted()};
                                    HwpParaBuilder holder(u"");
                                    holder.Control("tbl ", object.bytes, TableOf(1, [&](int) {
                                                     return std::vector<HwpParaBuilder>{noted()};
                                                   }));
                                    return std::vector<HwpParaBuilder>{holder};
                                  },
                                  {}, where == kVerticalCell ? 0 : -1));
    Laid laid(Info(1 << 2), para.Build());
    ASSERT_EQ(laid.Pages(), 2);
    const _HWP_PAGE* page = laid.Page(1);
    ASSERT_EQ(page->tables.Size(), 1);
    const HwpPlacedTable& part = page->tables[0];
    const int32_t bottom = part.y + part.to - part.from;
    EXPECT_EQ(bottom, part_bottom);
    std::vector<int32_t> notes;
    for (const HwpPlacedLine& l : page->lines)
      if (l.layer == HwpLayer::kNote) notes.push_back(l.y + l.line->y);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_GE(notes[0], bottom);
    EXPECT_LT(notes[0], kText);
  }
}

// Ruby over the text adds its height to the main text's (100 + 50); ruby under it tucks into
// the main text's descent and adds to 91 % of it (91 + 50).
TEST(HwpLineLayout, RubyAboveOrBelowTakesItsShareOfTheLine) {
  int32_t heights[2] = {};
  for (uint32_t position = 0; position < 2; ++position) {
    HwpParaBuilder para = P(u"");
    WithSection(para);
    para.Control("tdut", HwpFields().Str(u"ab").Str(u"r").U32(position).U32(50).U32(0).U32(0).bytes, {}, 23);
    Laid laid(Info(), para.Build());
    const _HWP_PARA_LAYOUT* laid_para = _HWP_PARA_LAYOUT::Of(laid.Para(0));
    ASSERT_TRUE(laid_para && laid_para->FirstLine());
    heights[position] = laid_para->FirstLine()->height;
  }
  EXPECT_GT(heights[0], heights[1]);
  EXPECT_NEAR(static_cast<double>(heights[1]) / heights[0], 141.0 / 150.0, 0.02);
}

// A line keeps its highest baseline and its tallest item apart. Ruby of half its main text's
// size h = 200, beside the paragraph mark of a 100 text (baseline 85): over the text, a line of
// 300 with its baseline at 90 % (270); under it, 182 + 100 = 282 with its baseline at 56 % (85 /
// 150 as a whole percent: 157), so the main text stands higher than its own ascent would put it.
TEST(HwpLineLayout, RubyLinesKeepTheirBaselineApartFromTheirHeight) {
  struct Case {
    uint32_t position;
    int32_t height, baseline;
  };
  for (const Case& c : {Case{0, 300, 270}, Case{1, 282, 157}}) {
    SCOPED_TRACE(c.position);
    HwpDocInfoBuilder info;
    info.CharShape(1200, 0).CharShape(2400, 0).ParaShape(0, 0, 0, 0, 0, 100);
    HwpParaBuilder para(u"");
    para.Shape(0, 0).Shape(8, 1).Shape(16, 0);
    WithSection(para);
    para.Control("tdut", HwpFields().Str(u"ab").Str(u"r").U32(c.position).U32(50).U32(0).U32(0).bytes, {},
                 23);
    Laid laid(info, para.Build());
    const _HWP_PARA_LAYOUT* laid_para = _HWP_PARA_LAYOUT::Of(laid.Para(0));
    ASSERT_TRUE(laid_para && laid_para->FirstLine());
    EXPECT_EQ(laid_para->FirstLine()->height, c.height);
    EXPECT_EQ(laid_para->FirstLine()->baseline, c.baseline);
  }
}

// A ruby size far beyond any real one (the file's value is a 32-bit percent) is held to a ruby a
// few times its text's size: the line keeps a sensible height and the page draws.
TEST(HwpLineLayout, OversizedRubyIsBounded) {
  const auto height = [](uint32_t ratio) {
    HwpParaBuilder para = P(u"");
    WithSection(para);
    para.Control("tdut", HwpFields().Str(u"ab").Str(u"r").U32(0).U32(ratio).U32(0).U32(0).bytes, {}, 23);
    Laid laid(Info(), para.Build());
    PixelsOf(laid, kAnyInk);  // draws the page without failing
    const _HWP_PARA_LAYOUT* laid_para = _HWP_PARA_LAYOUT::Of(laid.Para(0));
    return laid_para && laid_para->FirstLine() ? laid_para->FirstLine()->height : -1;
  };
  const int32_t plain = height(100);
  ASSERT_GT(plain, 0);
  for (const uint32_t ratio : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(ratio);
    const int32_t h = height(ratio);
    EXPECT_GT(h, plain);
    EXPECT_LE(h, plain * 6);
  }
}

// Page numbers of an empty page: positions past the named ones stand at the top left, as
// position 1 does; 0 draws no number.
TEST(HwpPageLayout, PageNumbersStandWhereTheirPositionSays) {
  struct Case {
    int place;
    bool inked, left, top;
  };
  const Case cases[] = {
      {0, false, false, false}, {1, true, true, true},  {3, true, false, true},
      {6, true, false, false},  {13, true, true, true}, {15, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    HwpParaBuilder para = P(u"");
    WithSection(para);
    para.Control("pgnp",
                 HwpFields().U32(static_cast<uint32_t>(c.place) << 8).U16(0).U16(0).U16(0).U16(0).bytes, {},
                 21);
    Laid laid(Info(), para.Build());
    const Laid::Box box = laid.Inked();
    ASSERT_EQ(box.right >= box.left, c.inked);
    if (!c.inked) continue;
    EXPECT_EQ(box.left < 100, c.left);
    EXPECT_EQ(box.top < 100, c.top);
  }
}

// A gutter of 240 and a page number at the top left: the number moves right by the gutter for
// the first kind (which moves the body too) and the fourth (which leaves the body), not for the
// gutter at the top.
TEST(HwpPageLayout, PageNumbersMakeRoomForTheGutter) {
  struct Case {
    uint32_t kind;
    bool moved;
  };
  for (const Case& c : {Case{0, true}, Case{2, false}, Case{3, true}}) {
    SCOPED_TRACE(c.kind);
    HwpFields sec;
    sec.U32(0).Zeros(20);
    HwpFields page;
    page.U32(kText * 12).U32(kText * 12).Zeros(24).U32(240 * 12).U32(c.kind << 1);
    HwpParaBuilder para = P(u"");
    para.Control("secd", sec.bytes, HwpRecord(73, 2, page.bytes), 2);
    para.Control("pgnp", HwpFields().U32(1u << 8).U16(0).U16(0).U16(0).U16(0).bytes, {}, 21);
    Laid laid(Info(), para.Build());
    const Laid::Box box = laid.Inked();
    ASSERT_GE(box.right, box.left);
    // 240 units are 28.8 pixels at the 72 dpi the page is drawn at.
    EXPECT_EQ(box.left >= 26, c.moved) << box.left;
    EXPECT_LT(box.left, c.moved ? 36 : 8) << box.left;
  }
}

// A page-number position holds from the page it stands on: the pages before it show no number.
TEST(HwpPageLayout, PageNumbersStartWhereTheirPositionStands) {
  HwpParaBuilder first = P(u"a");
  WithSection(first);
  HwpParaBuilder later = P(u"b");
  later.Control("pgnp", HwpFields().U32(1u << 8).U16(0).U16(0).U16(0).U16(0).bytes, {}, 21);
  Laid laid(Info(), Join({first.Last(false).Build(), Paras(7, false), later.Build()}));
  ASSERT_EQ(laid.Pages(), 2);
  EXPECT_EQ(laid.Page(1)->number_pos, nullptr);
  EXPECT_NE(laid.Page(2)->number_pos, nullptr);
}

// A drawing behind the text, 300 x 240, placed by its references on the first (odd) page.
TEST(HwpPageLayout, FloatingObjectsStandByTheirReferences) {
  struct Case {
    const char* name;
    uint32_t properties;
    int32_t dx, dy;  // HWP units
    int32_t x, y;
    int32_t indents = 0;     // of the paragraph, left and right, tagged
    bool in_header = false;  // anchored in the header's paragraph rather than the body's
  };
  const uint32_t page = 1u << 8, paragraph = 2u << 3, behind = 2u << 21;
  const uint32_t in_paragraph = 3u << 8;
  const Case cases[] = {
      {"paragraph top, its vertical alignment ignored", paragraph | (1u << 5), 0, 120, 0, 10},
      {"right", page | (2u << 10), 1200, 0, 800, 0},
      {"inside of an odd page is its left", page | (3u << 10), 1200, 0, 100, 0},
      {"outside of an odd page is its right", page | (4u << 10), 1200, 0, 800, 0},
      {"left of the paragraph is its left indent", in_paragraph, 0, 0, 100, 0, 2400},
      {"right of the paragraph is its right indent", in_paragraph | (2u << 10), 0, 0, 800, 0, 2400},
      {"a header's paragraph gives its indents too", in_paragraph, 0, 0, 100, 0, 2400, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HwpFields object;
    object.U32(c.properties | behind).U32(c.dy).U32(c.dx).U32(300 * 12).U32(240 * 12).Zeros(16);
    HwpParaBuilder para = P(u"a");
    WithSection(para);
    if (c.in_header) {
      HwpParaBuilder top = P(u"top");
      top.Control("gso ", object.bytes);
      para.Control("head", HwpFields().U32(0).bytes, HwpList(2, 0, {}, {top}), 16);
    } else {
      para.Control("gso ", object.bytes);
    }
    HwpDocInfoBuilder info;
    info.CharShape(1200, 0).ParaShape(1 << 2, c.indents, 0, 0, c.indents);
    Laid laid(info, para.Build());
    ASSERT_EQ(laid.Pages(), 1);
    ASSERT_EQ(laid.Page(1)->objects.Size(), 1);
    EXPECT_EQ(laid.Page(1)->objects[0].x, c.x);
    EXPECT_EQ(laid.Page(1)->objects[0].y, c.y);
  }
}

// A page's objects stack by their z-order as they are placed: one of order 1 or more goes below
// the first object above it; one below 1 goes on top of all placed before it.
TEST(HwpPageLayout, ObjectsStackByTheirZOrder) {
  struct Case {
    std::vector<int32_t> placed, stacked;
  };
  const Case cases[] = {{{2, 1}, {1, 2}}, {{0, 2, 1}, {0, 1, 2}}, {{2, 0, 1}, {1, 2, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.placed));
    HwpParaBuilder para = P(u"a");
    WithSection(para);
    for (const int32_t z : c.placed) {
      HwpFields object;  // on the page, behind the text
      object.U32((1u << 8) | (2u << 21)).U32(0).U32(0).U32(300 * 12).U32(240 * 12).U32(z).Zeros(12);
      para.Control("gso ", object.bytes);
    }
    Laid laid(Info(1 << 2), para.Build());
    ASSERT_EQ(laid.Pages(), 1);
    std::vector<int32_t> stacked;
    for (const HwpPlacedObject& o : laid.Page(1)->objects) stacked.push_back(o.object->place.z_order);
    EXPECT_EQ(stacked, c.stacked);
  }
}

// Nothing of a page is drawn past its edge: a square that its offset puts half off the page's
// right shows only on the page.
TEST(HwpPageLayout, ObjectsAreClippedToTheirPage) {
  const int32_t square = 1100 * 12;
  HwpFields object;
  object.U32((1u << 8) | (2u << 21)).U32(0).U32(800 * 12).U32(square).U32(square).Zeros(16);
  HwpParaBuilder para = P(u"");
  WithSection(para).Control(
      "gso ", object.bytes,
      Join({HwpRecord(76, 2, RectComponent(square, 0, 0xFF0000)), HwpRecord(79, 3, RectCorners(square))}));
  Laid laid(Info(), para.Build());
  ASSERT_EQ(laid.Pages(), 1);
  EXPECT_EQ(PixelAt(laid, 120, 20), 0x0000FFu);  // the page is 144 pixels square
  EXPECT_EQ(PixelAt(laid, 170, 20), 0xFFFFFFu);
}

// Two drawings anchored to the paragraph, text beside them: the first 300 x 600 at the column's
// left, keeping 8 clear round it. The second, 300 wide, keeps clear of it when its flag says so: below it
// where they meet, and at the top of the next page when that would pass the text's bottom, its
// offset from the paragraph left behind.
TEST(HwpPageLayout, ObjectsThatKeepClearMoveBelowEarlierOnes) {
  struct Case {
    const char* name;
    int32_t x, offset, height;
    bool keep_clear;
    int page;
    int32_t y;
  };
  const Case cases[] = {
      {"overlapping", 200, 0, 300, false, 1, 0},
      {"overlapping below its offset", 200, 100, 300, false, 1, 100},
      {"moved below, past its wrap margin", 200, 100, 300, true, 1, 608},
      {"clear already", 400, 0, 300, true, 1, 0},
      {"past the bottom", 200, 0, 700, true, 2, 0},
      {"past the bottom from its offset", 200, 100, 700, true, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t anchored = (2u << 3) | (2u << 8);
    HwpFields first, second;
    first.U32(anchored).U32(0).U32(0).U32(300 * 12).U32(600 * 12).Zeros(16);
    second.U32(anchored | (c.keep_clear ? 1u << 13 : 0))
        .U32(c.offset * 12)
        .U32(c.x * 12)
        .U32(300 * 12)
        .U32(c.height * 12)
        .Zeros(16);
    HwpParaBuilder para = P(u"");
    WithSection(para).Control("gso ", first.bytes).Control("gso ", second.bytes).Text(u"aaaa");
    Laid laid(Info(1 << 2), para.Build());
    ASSERT_GE(laid.Pages(), c.page);
    const HwpPlacedObject* found = nullptr;
    for (const HwpPlacedObject& placed : laid.Page(c.page)->objects)
      if (placed.height == c.height) found = &placed;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->x, c.x);
    EXPECT_EQ(found->y, c.y);
  }
}

// Table, picture and equation numbers show their stored number in the control's shape.
TEST(HwpLineLayout, AutomaticNumbersShowTheirNumber) {
  struct Case {
    uint32_t properties;  // kind 3 (table), format byte in bits 4-11
    uint16_t prefix, suffix;
    std::u16string text;
  };
  const Case cases[] = {
      {3, 0, 0, u"7"},
      {3, '(', ')', u"(7)"},
      {3 | (128u << 4), 0, 0, u"\u2021"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.properties);
    HwpFields number;
    number.U32(c.properties).U16(7).U16(0).U16(c.prefix).U16(c.suffix);
    HwpParaBuilder para = P(u"a");
    WithSection(para).Control("atno", number.bytes, {}, 18);
    Laid laid(Info(1 << 2), para.Build());
    std::u16string shown;
    for (const _HWP_PARA_LINE* line = _HWP_PARA_LAYOUT::Of(laid.Para(0))->FirstLine(); line;
         line = line->Next())
      for (const _HWP_P_L_ITEM* it = line->FirstItem(); it; it = it->Next())
        if (it->Type() == kLineItemAutoNumber) {
          const auto* item = static_cast<const _HWP_P_L_ITEM_AUTO_NUMBER*>(it);
          shown.append(item->text, item->text + item->text_length);
          EXPECT_GT(item->width, 0);
        }
    EXPECT_TRUE(shown == c.text);
  }
}

// A cell's list header fields after the base part: one cell of 1000 x 500 HWP units.

// A cell of 30 lines runs over five pages; each page takes what fits of it, and the row after
// it follows where the cell ends.
TEST(HwpTableLayout, LongCellsSplitOnEveryPage) {
  HwpFields object;
  object.Zeros(36);
  HwpFields record;
  record.U32(kSplitCells).U16(2).U16(1).U16(0).Zeros(8).U16(1).U16(1).U16(0);
  std::vector<HwpParaBuilder> lines;
  for (int i = 0; i < 30; ++i) lines.push_back(P(u"a").Last(i == 29));
  HwpParaBuilder para(u"");
  WithSection(para).Control("tbl ", object.bytes,
                            Join({HwpRecord(77, 2, record.bytes), HwpList(2, 0, CellFields(0), lines),
                                  HwpList(2, 0, CellFields(1), {P(u"after")})}));
  Laid laid(Info(1 << 2), para.Build());
  ASSERT_GE(laid.Pages(), 5);
  int32_t covered = 0, height = 0;
  for (int page = 1; page <= laid.Pages(); ++page) {
    for (const HwpPlacedTable& part : laid.Page(page)->tables) {
      EXPECT_EQ(part.from, covered) << page;
      EXPECT_GT(part.to, part.from) << page;
      EXPECT_LE(part.to - part.from, kText) << page;
      covered = part.to;
      height = part.layout->height;
      if (covered < height) {
        EXPECT_EQ(part.to - part.from, 7 * kLine) << "whole lines on page " << page;
      }
      if (covered >= height) break;
    }
  }
  EXPECT_EQ(covered, height);
  // Each cell ends at its last line's text, without the spacing below it: stored tables have
  // rows that high, where keeping a fifth of the spacing makes every row taller than they are.
  EXPECT_EQ(height, 31 * kLine - 2 * kSpacing);
}

// A long table is laid out a few cells at a time, over several turns of layout, so that a turn
// stays short; put together at the end, its rows are those of a table laid out at once. So it is
// in vertical text, after a drawing that text flows beside or a table with a caption, and a
// cell of many paragraphs is laid out a few paragraphs at a time; so is a table in a cell, in a
// master page and in a shape's text box.
TEST(HwpTableLayout, ALongTableIsLaidOutOverSeveralTurns) {
  std::u16string words;
  for (int i = 0; i < 150; ++i) words += u"a ";
  HwpFields beside;  // square wrapping, 300 across, from the paragraph
  beside.U32((2u << 3) | (2u << 8)).U32(0).U32(0).U32(300 * 12).U32(300 * 12).Zeros(16);
  HwpFields caption;
  caption.U32(3).U32(100 * 12).U16(10 * 12).U32(100 * 12);
  HwpFields small;
  small.U32(1u << 29).Zeros(32);
  const std::vector<uint8_t> captioned = TableOf(
      1, [](int) { return std::vector<HwpParaBuilder>{P(u"cell")}; },
      HwpList(2, 0, caption.bytes, {P(u"cap")}));
  enum Where { kBody, kCell, kMaster, kBox, kBoxInCell };
  struct Case {
    const char* name;
    uint32_t direction;
    int before;                     // 0 nothing, 1 a drawing beside the text, 2 a captioned table
    int rows = 40, paragraphs = 1;  // and of each cell
    Where where = kBody;            // where the table stands
  };
  const Case cases[] = {{"alone", 0, 0},
                        {"vertical", 1, 0},
                        {"after a drawing", 0, 1},
                        {"after a captioned table", 0, 2},
                        {"one long cell", 0, 0, 1, 40},
                        {"in a cell", 0, 0, 40, 1, kCell},
                        {"in a master page", 0, 0, 40, 1, kMaster},
                        {"in a text box", 0, 0, 40, 1, kBox},
                        {"in a text box in a cell", 0, 0, 40, 1, kBoxInCell}};
  // A rectangle as wide as the text, with a text box (bit 24), floating over it.
  HwpFields floating;
  floating.U32((2u << 3) | (2u << 8) | (3u << 21)).U32(0).U32(0).U32(kText * 12).U32(kText * 12).Zeros(16);
  HwpFields component;
  component.U32(HwpCtrlId("$rec")).U32(HwpCtrlId("$rec")).U32(0).U32(0).U16(0).U16(1);
  component.U32(kText * 12).U32(kText * 12).U32(kText * 12).U32(kText * 12).U32(1u << 24);
  component.U16(0).U32(0).U32(0).U16(0);
  for (double v : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0}) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    component.U32(static_cast<uint32_t>(bits)).U32(static_cast<uint32_t>(bits >> 32));
  }
  component.U32(0).U32(30).U32(0).U8(0).U32(0).U32(0).Zeros(22);
  HwpFields margins;
  margins.U16(0).U16(0).U16(0).U16(0).U32(kText * 12).Zeros(13);
  HwpFields rect;
  rect.U8(0).Zeros(32);
  // The table a case is about, once reading has reached it.
  auto last_table = [](const _HWP_PARA* p) -> const _HWP_TABLE* {
    const _HWP_TABLE* table = nullptr;
    for (const _HWP_CHAR* ch = p ? p->FirstChar() : nullptr; ch; ch = ch->Next())
      if (ch->Type() == static_cast<int>(kCtrlTable)) table = static_cast<const _HWP_TABLE*>(ch);
    return table;
  };
  auto box_table = [&](const _HWP_PARA* p) -> const _HWP_TABLE* {
    for (const _HWP_CHAR* ch = p ? p->FirstChar() : nullptr; ch; ch = ch->Next()) {
      if (ch->Type() != static_cast<int>(kCtrlDrawing)) continue;
      const auto* item =
          static_cast<const _HWP_DRAWING_ITEM*>(static_cast<const _HWP_SPCH_OBJECT*>(ch)->body.get());
      if (!item || item->family() != _HWP_DRAWING_ITEM::kShape) return nullptr;
      const _HWP_PARA_LISTS* box = static_cast<const _HWP_DRAWING_SHAPE*>(item)->text_box.get();
      return box ? last_table(box->First()) : nullptr;
    }
    return nullptr;
  };
  auto find = [&](const _HWP_DOC* doc, Where where) -> const _HWP_TABLE* {
    const _HWP_SEC* sec = doc->Body()->FirstSec();
    const _HWP_PARA* p = sec ? sec->FirstPara() : nullptr;
    if (!p) return nullptr;
    const _HWP_TABLE* outer = last_table(p);
    const _HWP_PARA* in_cell = outer && outer->CellCount() == 1 ? outer->CellAt(0)->First() : nullptr;
    const _HWP_SPCH_SEC* def = sec->SecStyle();
    switch (where) {
      case kBody:
        return outer;
      case kCell:
        return last_table(in_cell);
      case kMaster:
        return def && def->masters[0] ? last_table(def->masters[0]->First()) : nullptr;
      case kBox:
        return box_table(p);
      case kBoxInCell:
        return box_table(in_cell);
    }
    return nullptr;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HwpFields object;
    object.Zeros(36);
    const std::vector<uint8_t> long_table = TableOf(c.rows, [&](int) {
      std::vector<HwpParaBuilder> cell;
      for (int i = 0; i < c.paragraphs; ++i) cell.push_back(P(words).Last(i + 1 == c.paragraphs));
      return cell;
    });
    HwpParaBuilder holder(u"");
    holder.Control("tbl ", object.bytes, long_table);
    HwpParaBuilder para(u"");
    if (c.where == kMaster) {
      HwpFields sec;
      sec.U32((c.direction << 16) | (1u << 28)).Zeros(20);
      HwpFields page;
      page.U32(kText * 12).U32(kText * 12).Zeros(28).U32(0);
      para.Control("secd", sec.bytes, Join({HwpRecord(73, 2, page.bytes), HwpList(2, 0, {}, {holder})}), 2);
    } else {
      WithSection(para, c.direction << 16);
    }
    if (c.before == 1) para.Control("gso ", beside.bytes);
    if (c.before == 2) para.Control("tbl ", small.bytes, captioned);
    if (c.where == kBody) para.Control("tbl ", object.bytes, long_table);
    if (c.where == kCell)
      para.Control("tbl ", object.bytes,
                   TableOf(1, [&](int) { return std::vector<HwpParaBuilder>{holder}; }));
    // A floating drawing whose text box holds the table, at record level `level`.
    auto drawing = [&](HwpParaBuilder& at, uint16_t level) {
      at.Control("gso ", floating.bytes,
                 Join({HwpRecord(76, level, component.bytes), HwpList(level + 1, 0, margins.bytes, {holder}),
                       HwpRecord(79, level + 1, rect.bytes)}));
    };
    if (c.where == kBox) drawing(para, 2);
    if (c.where == kBoxInCell) {
      HwpParaBuilder boxed(u"");
      drawing(boxed, 2);
      para.Control("tbl ", object.bytes, TableOf(1, [&](int) { return std::vector<HwpParaBuilder>{boxed}; }));
    }
    HwpFileBuilder file;
    file.DocInfo(Info().Build()).Section(para.Build());
    const std::vector<uint8_t> bytes = file.Build();
    int err = ERR_OK;
    Ref<_File> mem = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, &err);
    Ref<_RootStorage> root = _RootStorage::OpenStorageFile(nullptr, mem.get(), &err);
    Ref<_DOC_READER> reader = _HWP_DOC::OpenFile(nullptr, root.get(), nullptr, &err);
    ASSERT_EQ(err, ERR_OK);
    auto* doc = static_cast<_HWP_DOC*>(reader.get());
    const _HWP_TABLE* table = nullptr;
    int partly = 0;  // turns that ended with some paragraphs of the cells laid out and others not
    for (int turn = 0; turn < 1000 && !doc->IsReadingFinished(); ++turn) {
      {
        DocumentLock::Turn hold(doc->DocLock());
        doc->IdleProgress(100, &err);
      }
      ASSERT_EQ(err & ~ERR_FLAG_MASK, ERR_OK);
      if (!table || table->CellCount() < c.rows) table = find(doc, c.where);
      if (!table || table->CellCount() < c.rows) continue;
      int laid = 0;
      for (int i = 0; i < table->CellCount(); ++i)
        for (const _HWP_PARA* p = table->CellAt(i)->First(); p; p = p->Next())
          laid += _HWP_PARA_LAYOUT::Of(p) != nullptr;
      partly += laid > 0 && laid < c.rows * c.paragraphs;
    }
    ASSERT_TRUE(doc->IsReadingFinished());
    EXPECT_GE(partly, 1);
    const _HWP_TABLE_LAYOUT* layout = _HWP_TABLE_LAYOUT::Of(table);
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->RowCount(), c.rows);
    const int32_t row = layout->row_top[1];
    EXPECT_GT(row, 3 * kLine * c.paragraphs);  // every paragraph holds several lines
    for (int r = 0; r <= c.rows; ++r) EXPECT_EQ(layout->row_top[r], r * row) << r;
    // A cell is as high as its paragraphs, less the spacing below its last line.
    int32_t sum = 0;
    const _HWP_PARA_LAYOUT* last = nullptr;
    for (const _HWP_PARA* p = table->CellAt(0)->First(); p; p = p->Next()) {
      last = _HWP_PARA_LAYOUT::Of(p);
      ASSERT_NE(last, nullptr);
      sum += last->height;
    }
    EXPECT_EQ(row, sum - last->LastLine()->spacing);
  }
}

// A numbered paragraph that holds a table whose cells are numbered too counts first, its cells
// after it in their order, whether its tables are laid out ahead of it or not, across the page or
// down it.
TEST(HwpTableLayout, ANumberedParagraphCountsBeforeItsTablesCells) {
  for (const uint32_t direction : {0u, 1u}) {
    SCOPED_TRACE(direction);
    HwpDocInfoBuilder info = Info(1 << 2);
    info.Numbering(u"^1.", 1);
    HwpFields numbered;  // numbering 1 at level 0 (circled digits), no border
    numbered.U32((1u << 2) | (2u << 23)).Zeros(20).U32(160).U16(0).U16(1).U16(0).Zeros(12);
    info.ParaShapeData(numbered.bytes);
    HwpParaBuilder para(u"");
    WithSection(para, direction << 16).ParaShape(1);
    HwpFields object;
    object.Zeros(36);
    para.Control("tbl ", object.bytes,
                 TableOf(3, [](int) { return std::vector<HwpParaBuilder>{P(u"c").ParaShape(1)}; }));
    Laid laid(info, para.Build());
    ASSERT_GE(laid.Pages(), 1);
    auto head = [](const _HWP_PARA* p) {
      const _HWP_PARA_LAYOUT* l = _HWP_PARA_LAYOUT::Of(p);
      return l && l->has_head ? std::u16string(l->head.text, l->head.text + l->head.length)
                              : std::u16string();
    };
    EXPECT_TRUE(head(laid.Para(0)) == u"\u2460. ");
    const _HWP_TABLE* table = nullptr;
    for (const _HWP_CHAR* ch = laid.Para(0)->FirstChar(); ch; ch = ch->Next())
      if (ch->Type() == static_cast<int>(kCtrlTable)) table = static_cast<const _HWP_TABLE*>(ch);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->CellCount(), 3);
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(head(table->CellAt(i)->First()) ==
                  std::u16string(1, static_cast<char16_t>(0x2461 + i)) + u". ")
          << i;
  }
}

// A head narrower than its room (its width correction) stands at the room's left, centre or right
// by its alignment, and the gap to the text stays after the room whatever the alignment: a right
// or centred number does not run into its text. Heads with a correction of 100 and a gap of 50.
TEST(HwpPageLayout, AlignedHeadsKeepTheirGapToTheText) {
  struct Case {
    uint32_t align;  // 0 left, 1 centre, 2 right
    int16_t adjust;  // width correction, HWP units
    int32_t x;       // of the head in its line
  } cases[] = {{0, 1200, 0}, {1, 1200, 50}, {2, 1200, 100}, {2, 0, 0}};
  constexpr uint32_t kGapInUnits = 1u << 4;
  constexpr int32_t kGap = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.align << " " << c.adjust);
    HwpDocInfoBuilder info = Info(1 << 2);
    info.Numbering(u"^1.", 1, c.align | kGapInUnits, c.adjust, kGap * 12);
    HwpFields numbered;  // numbering 1 at level 0, no border
    numbered.U32((1u << 2) | (2u << 23)).Zeros(20).U32(160).U16(0).U16(1).U16(0).Zeros(12);
    info.ParaShapeData(numbered.bytes);
    HwpParaBuilder para(u"text");
    WithSection(para).ParaShape(1).Shape(0, 0);
    Laid laid(info, para.Build());
    ASSERT_GE(laid.Pages(), 1);
    const _HWP_PARA_LAYOUT* layout = _HWP_PARA_LAYOUT::Of(laid.Para(0));
    ASSERT_TRUE(layout && layout->has_head);
    const int32_t room = c.adjust / 12;
    const int32_t text = layout->head.width - room - kGap;  // the head's measured text
    ASSERT_GT(text, 0);
    const _HWP_P_L_ITEM* head = layout->FirstLine()->FirstItem();
    ASSERT_TRUE(head && head->Type() == kLineItemAutoNumber);
    EXPECT_EQ(head->x, c.x);
    EXPECT_EQ(head->x + head->width, layout->head.width);
    ASSERT_TRUE(head->Next());
    EXPECT_EQ(head->Next()->x, room + text + kGap);  // the text starts past the gap
  }
}

// A table standing between text lines (text above and below it), placed from its paragraph: it
// stands its offset below the paragraph's top, never above it nor off the page, and a paragraph
// holding nothing else ends at the table's bottom, its empty line beside the table rather than
// under it. Text after the table still takes a line below it.
TEST(HwpTableLayout, BlockTablesStandAtTheirOffset) {
  struct Case {
    const char* name;
    uint32_t reference;    // vertical reference, bits 3-4
    int32_t offset;        // HWP units
    const char16_t* text;  // after the table
    int lines;             // of the table's paragraph
    int32_t table_y;
  };
  const int32_t kDeep = 0x7FFFFFF0;  // an offset no page holds: the table stays at the top
  const Case cases[] = {
      {"from the paragraph", 2, 1200, u"", 1, 100},        {"from the page", 1, 1200, u"", 1, 100},
      {"rising above the paragraph", 2, -1200, u"", 1, 0}, {"deeper than a page", 2, kDeep, u"", 1, 0},
      {"text after it", 2, 1200, u"more", 2, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HwpFields object;
    object.U32(1u << 21 | c.reference << 3).U32(static_cast<uint32_t>(c.offset)).Zeros(28);
    HwpFields record;
    record.U32(0).U16(1).U16(1).U16(0).Zeros(8).U16(1).U16(0);
    HwpParaBuilder first = P(u"");
    WithSection(first).Control(
        "tbl ", object.bytes,
        Join({HwpRecord(77, 2, record.bytes), HwpList(2, 0, CellFields(0), {P(u"a")})}));
    if (*c.text) first.Text(c.text);
    HwpParaBuilder second = P(u"after");
    Laid laid(Info(1 << 2), Join({first.Last(false).Build(), second.Build()}));
    ASSERT_EQ(laid.Page(1)->tables.Size(), 1);
    const HwpPlacedTable& table = laid.Page(1)->tables[0];
    const int32_t bottom = table.y + table.layout->height;
    EXPECT_EQ(table.y, c.table_y);
    int lines = 0;
    for (const _HWP_PARA_LINE* l = _HWP_PARA_LAYOUT::Of(laid.Para(0))->FirstLine(); l; l = l->Next()) ++lines;
    EXPECT_EQ(lines, c.lines);
    int32_t next = -1;
    for (const HwpPlacedLine& placed : laid.Page(1)->lines)
      if (placed.para == laid.Para(1)) next = placed.y + placed.line->y;
    if (c.lines == 1)
      EXPECT_EQ(next, bottom);
    else
      EXPECT_EQ(next, bottom + kLine);
  }

  // Placed 100 down the page after a line of text that already reaches 160: it stands below the
  // text, not over it.
  HwpFields object;
  object.U32(1u << 21 | 1u << 3).U32(1200).Zeros(28);
  HwpFields record;
  record.U32(0).U16(1).U16(1).U16(0).Zeros(8).U16(1).U16(0);
  HwpParaBuilder before = P(u"before");
  HwpParaBuilder holder = P(u"");
  holder.Control("tbl ", object.bytes,
                 Join({HwpRecord(77, 2, record.bytes), HwpList(2, 0, CellFields(0), {P(u"a")})}));
  Laid laid(Info(1 << 2), Join({WithSection(before).Last(false).Build(), holder.Build()}));
  ASSERT_EQ(laid.Page(1)->tables.Size(), 1);
  EXPECT_EQ(laid.Page(1)->tables[0].y, kLine);
}

// A table on a line of its own, 500 wide, in a paragraph indented 100 on its left and 50 on its
// right, on the first (odd) page of a column 1200 wide: it stands
// across by its reference and alignment, as objects placed apart from the text do.
TEST(HwpTableLayout, BlockTablesStandAcrossByTheirReference) {
  struct Case {
    const char* name;
    uint32_t across;  // reference in bits 8-9, alignment in bits 10-12
    int32_t offset;   // HWP units
    int32_t x;
  };
  const uint32_t column = 2u << 8, paragraph = 3u << 8;
  const Case cases[] = {
      {"column, right", column | (2u << 10), 0, 700},
      {"column, inside of an odd page", column | (3u << 10), 1200, 100},
      {"column, outside of an odd page", column | (4u << 10), 1200, 600},
      {"paragraph, left", paragraph, 0, 100},
      {"paragraph, centre", paragraph | (1u << 10), 0, 375},
      {"paragraph, right", paragraph | (2u << 10), 0, 650},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HwpFields object;
    object.U32(1u << 21 | 2u << 3 | c.across)
        .U32(0)
        .U32(static_cast<uint32_t>(c.offset))
        .U32(500 * 12)
        .Zeros(20);
    HwpFields record;
    record.U32(0).U16(1).U16(1).U16(0).Zeros(8).U16(1).U16(0);
    HwpFields cell;
    cell.U16(0).U16(0).U16(1).U16(1).U32(500 * 12).U32(500).Zeros(10).U32(0);
    HwpParaBuilder para = P(u"");
    WithSection(para).Control("tbl ", object.bytes,
                              Join({HwpRecord(77, 2, record.bytes), HwpList(2, 0, cell.bytes, {P(u"a")})}));
    HwpDocInfoBuilder info;
    info.CharShape(1200, 0).ParaShape(1 << 2, 2400, 0, 0, 1200);
    Laid laid(info, para.Build());
    ASSERT_EQ(laid.Page(1)->tables.Size(), 1);
    EXPECT_EQ(laid.Page(1)->tables[0].x, c.x);
  }
}

// A drawing with text above and below it, placed 330 down the page and at its right: it stands
// there, the lines before its band keep their place, and those of its band go below it across the
// whole column.
TEST(HwpPageLayout, DrawingsApartStandAtTheirPlaceOnThePage) {
  HwpFields object;
  object.U32(1u << 21 | 1u << 3 | 1u << 8 | 2u << 10)
      .U32(330 * 12)
      .U32(0)
      .U32(300 * 12)
      .U32(200 * 12)
      .Zeros(16);
  HwpParaBuilder para = P(u"");
  WithSection(para).Control("gso ", object.bytes);
  for (int i = 0; i < 20; ++i) para.Text(u"aaaa ");
  Laid laid(Info(1 << 2), para.Build());
  ASSERT_EQ(laid.Pages(), 1);
  const _HWP_PAGE* page = laid.Page(1);
  ASSERT_EQ(page->objects.Size(), 1);
  EXPECT_EQ(page->objects[0].x, kText - 300);
  EXPECT_EQ(page->objects[0].y, 330);
  std::vector<int32_t> tops;
  for (const HwpPlacedLine& placed : page->lines) {
    bool text = false;
    for (const _HWP_P_L_ITEM* it = placed.line->FirstItem(); it; it = it->Next())
      text |= it->Type() == kLineItemString && !it->IsSpaceChar();
    if (text) tops.push_back(placed.y + placed.line->y);
  }
  ASSERT_GE(tops.size(), 4u);
  EXPECT_EQ(tops[0], 0);
  EXPECT_EQ(tops[1], kLine);
  EXPECT_EQ(tops[2], 530);
}

// A cell without a border fill of its own is filled with the table's; one with its own keeps it.
TEST(HwpTableDrawing, CellsWithoutAFillTakeTheTables) {
  struct Case {
    const char* name;
    uint16_t cell_fill;
    uint32_t drawn;
  };
  const Case cases[] = {{"the table's", 0, 0xFF0000}, {"its own", 2, 0x0000FF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HwpDocInfoBuilder info = Info(1 << 2);
    info.BorderFill(SolidFill(0x0000FF)).BorderFill(SolidFill(0xFF0000));
    HwpFields object;
    object.Zeros(36);
    HwpFields record;
    record.U32(kSplitCells).U16(1).U16(1).U16(0).Zeros(8).U16(1).U16(1).U16(0);
    HwpFields cell;
    cell.U16(0).U16(0).U16(1).U16(1).U32(kText * 12).U32(6000).Zeros(8).U16(c.cell_fill).U32(0);
    HwpParaBuilder para(u"");
    WithSection(para).Control("tbl ", object.bytes,
                              Join({HwpRecord(77, 2, record.bytes), HwpList(2, 0, cell.bytes, {P(u"a")})}));
    Laid laid(info, para.Build());
    EXPECT_EQ(PixelAt(laid, 100, 40), c.drawn);  // the page is 144 pixels square, the cell 144 x 60
  }
}

// An object behind the text of a filled cell is drawn over the cell's fill, under the cell's clip:
// a square wider than its cell shows inside the cell and nowhere past it.
TEST(HwpTableDrawing, ObjectsInCellsStandOverTheFillWithinTheCell) {
  HwpDocInfoBuilder info = Info(1 << 2);
  info.BorderFill(HwpFields().U16(0).Zeros(30).U32(0).bytes).BorderFill(SolidFill(0x00FF00));
  const int32_t square = 1100 * 12;  // the cell is 900 wide: 108 pixels
  HwpFields behind;
  behind.U32((2u << 3) | (3u << 8) | (2u << 21)).U32(0).U32(0).U32(square).U32(square).Zeros(16);
  HwpParaBuilder drawing = P(u"");
  drawing.Control(
      "gso ", behind.bytes,
      Join({HwpRecord(76, 2, RectComponent(square, 0, 0xFF0000)), HwpRecord(79, 3, RectCorners(square))}));
  HwpFields object;
  object.Zeros(36);
  HwpFields record;
  record.U32(kSplitCells).U16(1).U16(1).U16(0).Zeros(8).U16(1).U16(0);
  HwpFields cell;
  cell.U16(0).U16(0).U16(1).U16(1).U32(900 * 12).U32(900 * 12).Zeros(8).U16(2).U32(0);
  HwpParaBuilder para(u"");
  WithSection(para).Control("tbl ", object.bytes,
                            Join({HwpRecord(77, 2, record.bytes), HwpList(2, 0, cell.bytes, {drawing})}));
  Laid laid(info, para.Build());
  const uint32_t inside = PixelAt(laid, 50, 50), past = PixelAt(laid, 120, 50);
  EXPECT_EQ(inside, 0x0000FFu);  // the square, not the cell's green
  EXPECT_EQ(past, 0xFFFFFFu);
}

// Cells are drawn one after another, each its fill, then its objects and text: where two cells
// overlap, the second one's fill covers what the first drew in it.
TEST(HwpTableDrawing, EachCellIsFilledBeforeItsTextAfterTheCellsBeforeIt) {
  HwpDocInfoBuilder info = Info(1 << 2);
  info.BorderFill(HwpFields().U16(0).Zeros(30).U32(0).bytes).BorderFill(SolidFill(0x00FF00));
  const int32_t square = 900 * 12;
  HwpFields behind;
  behind.U32((2u << 3) | (3u << 8) | (2u << 21)).U32(0).U32(0).U32(square).U32(square).Zeros(16);
  HwpParaBuilder drawing = P(u"");
  drawing.Control(
      "gso ", behind.bytes,
      Join({HwpRecord(76, 2, RectComponent(square, 0, 0xFF0000)), HwpRecord(79, 3, RectCorners(square))}));
  HwpFields object;
  object.Zeros(36);
  HwpFields record;
  record.U32(kSplitCells).U16(1).U16(1).U16(0).Zeros(8).U16(2).U16(1);
  auto cell = [](uint16_t fill) {
    HwpFields f;
    f.U16(0).U16(0).U16(1).U16(1).U32(900 * 12).U32(900 * 12).Zeros(8).U16(fill).U32(0);
    return f.bytes;
  };
  HwpParaBuilder para(u"");
  WithSection(para).Control("tbl ", object.bytes,
                            Join({HwpRecord(77, 2, record.bytes), HwpList(2, 0, cell(1), {drawing}),
                                  HwpList(2, 0, cell(2), {P(u"")})}));
  Laid laid(info, para.Build());
  EXPECT_EQ(PixelAt(laid, 50, 50), 0x00FF00u);  // the second cell's fill over the first's square
}

// A table's drawing can stop between its cells: each step draws one cell, its fill and text, and
// a last step every border. Two rows of 300, red then green, drawn one document unit a pixel.
TEST(HwpTableDrawing, ATableIsDrawnACellAtATime) {
  HwpDocInfoBuilder info = Info(1 << 2);
  info.BorderFill(SolidFill(0x0000FF)).BorderFill(SolidFill(0x00FF00));
  HwpFields object;
  object.Zeros(36);
  HwpFields record;
  record.U32(kSplitCells).U16(2).U16(1).U16(0).Zeros(8).U16(1).U16(1).U16(0);
  auto cell = [](uint16_t row) {
    HwpFields f;
    f.U16(0).U16(row).U16(1).U16(1).U32(kText * 12).U32(300 * 12).Zeros(8).U16(row + 1).U32(0);
    return f.bytes;
  };
  HwpParaBuilder para(u"");
  WithSection(para).Control("tbl ", object.bytes,
                            Join({HwpRecord(77, 2, record.bytes), HwpList(2, 0, cell(0), {P(u"a")}),
                                  HwpList(2, 0, cell(1), {P(u"b")})}));
  Laid laid(info, para.Build());
  ASSERT_EQ(laid.Page(1)->tables.Size(), 1);
  const HwpPlacedTable& placed = laid.Page(1)->tables[0];
  int err = ERR_OK;
  Ref<_IMAGE_DC> dc = _IMAGE_DC::NewDC(nullptr, kText, 700, COLOR_RGB24, &err);
  dc->SetDevideDPI(600, &err);
  dc->Start();
  dc->ResetClip(0);
  for (int y = 0; y < 700; ++y) std::fill_n(dc->Bits() + y * dc->WidthBytes(), kText * 3, 0xFF);
  laid.doc->Viewer()->SetFontPath(kDejaVu, &err);
  HwpLineDrawer lines;
  lines.Bind(laid.doc->Viewer(), laid.doc->HwpViewer()->Info(), &err);
  ASSERT_EQ(err, ERR_OK);
  auto at = [&](int x, int y) {
    const uint8_t* px = dc->Bits() + y * dc->WidthBytes() + x * 3;
    return uint32_t{px[0]} << 16 | uint32_t{px[1]} << 8 | px[2];
  };
  std::vector<std::pair<uint32_t, uint32_t>> seen;  // the middle of each row after each step
  for (int next = 0; next >= 0 && seen.size() < 10;) {
    HwpDrawTableStep(dc.get(), lines, laid.doc->HwpViewer()->Info(), placed.table, *placed.layout, 0, 0,
                     placed.from, placed.to, 1, 0, &next, &err);
    ASSERT_EQ(err, ERR_OK);
    seen.emplace_back(at(900, 150), at(900, 450));
  }
  const std::vector<std::pair<uint32_t, uint32_t>> wanted = {
      {0xFF0000u, 0xFFFFFFu}, {0xFF0000u, 0x00FF00u}, {0xFF0000u, 0x00FF00u}};
  EXPECT_EQ(seen, wanted);
}

// A paragraph's fill (the built shapes name border fill 1) lies under the table standing in it,
// as under its text: the table's cells show their own fill.
TEST(HwpTableDrawing, ParagraphFillsLieUnderTheirTables) {
  HwpDocInfoBuilder info = Info(1 << 2);
  info.BorderFill(SolidFill(0x00FF00)).BorderFill(SolidFill(0x0000FF));
  HwpFields object;
  object.Zeros(36);
  HwpFields record;
  record.U32(kSplitCells).U16(1).U16(1).U16(0).Zeros(8).U16(1).U16(2).U16(0);
  HwpFields cell;
  cell.U16(0).U16(0).U16(1).U16(1).U32(kText * 12).U32(6000).Zeros(8).U16(0).U32(0);
  HwpParaBuilder para(u"");
  WithSection(para).Control("tbl ", object.bytes,
                            Join({HwpRecord(77, 2, record.bytes), HwpList(2, 0, cell.bytes, {P(u"a")})}));
  Laid laid(info, para.Build());
  EXPECT_EQ(PixelAt(laid, 100, 40), 0xFF0000u);  // within the cell, clear of its text
}

// A table placed like a character stands in its line, inside the paragraph's fill: the fill is
// drawn first and the table's own fill shows over it, with the paragraph's beside it.
TEST(HwpTableDrawing, TablesInALineStandOverTheirParagraphsFill) {
  HwpDocInfoBuilder info = Info(1 << 2);
  info.BorderFill(SolidFill(0x00FF00)).BorderFill(SolidFill(0x0000FF));
  HwpFields object;
  object.U32(1).U32(0).U32(0).U32(720).U32(480).Zeros(16);  // placed like a character, 60 x 40
  HwpFields record;
  record.U32(kSplitCells).U16(1).U16(1).U16(0).Zeros(8).U16(1).U16(2).U16(0);
  HwpFields cell;
  cell.U16(0).U16(0).U16(1).U16(1).U32(720).U32(480).Zeros(8).U16(0).U32(0);
  HwpParaBuilder para(u"ab");
  WithSection(para).Control("tbl ", object.bytes,
                            Join({HwpRecord(77, 2, record.bytes), HwpList(2, 0, cell.bytes, {P(u"a")})}));
  Laid laid(info, para.Build());
  EXPECT_EQ(PixelAt(laid, 16, 11), 0xFF0000u);  // the table's fill, below its text
  EXPECT_EQ(PixelAt(laid, 30, 11), 0x00FF00u);  // the paragraph's, beside the table
}

// A paragraph's gradient runs over the whole paragraph: where the paragraph goes on over a
// second page, that page's part starts partway along the gradient, not at its first colour.
TEST(HwpPageDrawing, AParagraphGradientRunsOnOverItsPages) {
  HwpDocInfoBuilder info = Info(1 << 2);
  HwpFields gradient;  // linear, top to bottom, from red to blue (stored as BGR)
  gradient.U16(0).Zeros(24).Zeros(6).U32(4).U8(1).U32(0).U32(0).U32(0).U32(0).U32(2);
  gradient.U32(0x0000FF).U32(0xFF0000).U32(0);
  info.BorderFill(gradient.bytes);
  std::u16string words;
  for (int i = 0; i < 150; ++i) words += u"a ";
  HwpParaBuilder para = P(words);
  Laid laid(info, WithSection(para).Build());
  ASSERT_EQ(laid.Pages(), 2);
  int err = ERR_OK;
  laid.doc->Viewer()->SetFontPath(kDejaVu, &err);
  uint32_t top[2];
  for (int page = 1; page <= 2; ++page) {
    Ref<_IMAGE_DC> dc = testing::DrawHwpPage(laid.doc->Viewer(), page, 200, 200, &err);
    ASSERT_EQ(err, ERR_OK);
    const uint8_t* px = dc->Bits() + 1 * dc->WidthBytes() + 100 * 3;
    top[page - 1] = uint32_t{px[0]} << 16 | uint32_t{px[1]} << 8 | px[2];
  }
  EXPECT_GE(top[0] >> 16, 0xF0u) << std::hex << top[0];  // page 1 starts red
  EXPECT_LE(top[0] & 0xFF, 0x10u) << std::hex << top[0];
  EXPECT_LE(top[1] >> 16, 0xD0u) << std::hex << top[1];  // page 2 starts well on towards blue
  EXPECT_GE(top[1] & 0xFF, 0x30u) << std::hex << top[1];
}

// The page border's fill covers the whole paper, not only the box its lines stand on, unless
// the section hides the background.
TEST(HwpPageDrawing, TheBackgroundCoversThePaper) {
  struct Case {
    const char* name;
    uint32_t section_properties;
    uint32_t corner, middle;  // drawn at (5, 5) and (72, 72) of the 144-pixel page
  };
  const Case cases[] = {{"shown", 0, 0xFF0000, 0xFF0000}, {"hidden", 1u << 4, 0xFFFFFF, 0xFFFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HwpDocInfoBuilder info = Info(1 << 2);
    info.BorderFill(SolidFill(0x0000FF));
    HwpFields sec;
    sec.U32(c.section_properties).Zeros(20);
    HwpFields page;  // margins of 200 all round
    page.U32(kText * 12).U32(kText * 12).U32(2400).U32(2400).U32(2400).U32(2400).Zeros(12).U32(0);
    HwpFields border;
    border.U32(0).U16(0).U16(0).U16(0).U16(0).U16(1);
    HwpParaBuilder para = P(u"");
    para.Control("secd", sec.bytes, Join({HwpRecord(73, 2, page.bytes), HwpRecord(75, 2, border.bytes)}), 2);
    Laid laid(info, para.Build());
    EXPECT_EQ(PixelAt(laid, 5, 5), c.corner);
    EXPECT_EQ(PixelAt(laid, 72, 72), c.middle);
  }
}

// A border measured from the paper stands inside it by its gaps, as the authoring program sets
// it; widened by them it would lie off the paper and never show. Gaps of 100 are 12 pixels of
// the 144-pixel page; the red line stands there on each side.
TEST(HwpPageDrawing, APaperBorderStandsInsideThePaperByItsGaps) {
  HwpFields lines;
  lines.U16(0);
  for (int side = 0; side < 4; ++side) lines.U8(1).U8(1).U32(0x0000FF);
  lines.U8(0).U8(0).U32(0).U32(0);
  HwpDocInfoBuilder info = Info(1 << 2);
  info.BorderFill(lines.bytes);
  HwpFields sec;
  sec.U32(0).Zeros(20);
  HwpFields page;
  page.U32(kText * 12).U32(kText * 12).U32(2400).U32(2400).U32(2400).U32(2400).Zeros(12).U32(0);
  HwpFields border;  // from the paper, 100 on every side
  border.U32(1).U16(1200).U16(1200).U16(1200).U16(1200).U16(1);
  HwpParaBuilder para = P(u"");
  para.Control("secd", sec.bytes, Join({HwpRecord(73, 2, page.bytes), HwpRecord(75, 2, border.bytes)}), 2);
  Laid laid(info, para.Build());
  int err = ERR_OK;
  laid.doc->Viewer()->SetFontPath(kDejaVu, &err);
  Ref<_IMAGE_DC> dc = testing::DrawHwpPage(laid.doc->Viewer(), 1, 200, 200, &err);
  ASSERT_EQ(err, ERR_OK);
  const auto red = [&](int x, int y) {
    const uint8_t* px = dc->Bits() + y * dc->WidthBytes() + x * 3;
    return px[0] > 0xC0 && px[1] < 0x40 && px[2] < 0x40;
  };
  // The first red pixel along the middle row and column, from each edge.
  const auto first = [&](bool across, bool from_end) {
    for (int i = 0; i < 72; ++i) {
      const int at = from_end ? 143 - i : i;
      if (across ? red(at, 72) : red(72, at)) return i;
    }
    return -1;
  };
  for (const bool across : {true, false})
    for (const bool from_end : {false, true}) {
      const int at = first(across, from_end);
      EXPECT_GE(at, 10) << across << from_end;
      EXPECT_LE(at, 14) << across << from_end;
    }
}

// The master page lies under the page border: a blue square of the master, behind the text at
// the body's top left corner (24 pixels in), 600 across, leaves the border's thick red left side
// on the frame's edge on top of it.
TEST(HwpPageDrawing, TheMasterPageLiesUnderThePageBorder) {
  HwpFields lines;
  lines.U16(0);
  for (int side = 0; side < 4; ++side) lines.U8(1).U8(13).U32(0x0000FF);
  lines.U8(0).U8(0).U32(0).U32(0);
  HwpDocInfoBuilder info = Info(1 << 2);
  HwpFields empty;
  empty.U16(0).Zeros(24).Zeros(6).U32(0).U32(0);
  info.BorderFill(empty.bytes).BorderFill(lines.bytes);
  HwpFields sec;
  sec.U32(1u << 28).Zeros(20);
  HwpFields page;  // margins of 200 all round
  page.U32(kText * 12).U32(kText * 12).U32(2400).U32(2400).U32(2400).U32(2400).Zeros(12).U32(0);
  HwpFields border;  // around the text, no gaps, lines of border fill 2
  border.U32(0).U16(0).U16(0).U16(0).U16(0).U16(2);
  const int32_t size = 600 * 12;
  HwpFields object;
  object.U32((1u << 3) | (1u << 8) | (2u << 21)).U32(0).U32(0).U32(size).U32(size).Zeros(16);
  HwpParaBuilder in_master = P(u"");
  in_master.Control(
      "gso ", object.bytes,
      Join({HwpRecord(76, 2, RectComponent(size, 0, 0xFF0000)), HwpRecord(79, 3, RectCorners(size))}));
  HwpParaBuilder para = P(u"");
  para.Control(
      "secd", sec.bytes,
      Join({HwpRecord(73, 2, page.bytes), HwpRecord(75, 2, border.bytes), HwpList(2, 0, {}, {in_master})}),
      2);
  Laid laid(info, para.Build());
  ASSERT_EQ(laid.Pages(), 1);
  EXPECT_EQ(PixelAt(laid, 60, 60), 0x0000FFu);  // the master's square
  EXPECT_EQ(PixelAt(laid, 26, 60), 0xFF0000u);  // the border's side over it
}

// Superscript (bit 15) and subscript (bit 16) text is drawn smaller, above or below the
// baseline.
TEST(HwpTextDrawing, ScriptsLeaveTheBaseline) {
  struct Case {
    const char* name;
    uint32_t properties;
  };
  const Case cases[] = {{"plain", 0}, {"superscript", 1u << 15}, {"subscript", 1u << 16}};
  Laid::Box boxes[3];
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].name);
    HwpDocInfoBuilder info;
    info.CharShape(2400, cases[i].properties).ParaShape(1 << 2, 0, 0);
    HwpParaBuilder para = P(u"xxxx");
    Laid laid(info, WithSection(para).Build());
    boxes[i] = laid.Inked();
    ASSERT_GE(boxes[i].right, boxes[i].left);
  }
  // Both are smaller than plain text; the superscript stands higher than the subscript.
  for (int i = 1; i < 3; ++i) {
    EXPECT_LT(boxes[i].bottom - boxes[i].top, boxes[0].bottom - boxes[0].top) << i;
    EXPECT_LT(boxes[i].right, boxes[0].right) << i;
  }
  EXPECT_LT(boxes[1].bottom, boxes[2].top);
}

// An enclosed number (a composed character U+2776, a solid circle round "1") shows its digit in
// the inverted colour in the middle of its frame. Drawing the frame at twice the text's size and
// lowered by half a size, with the digit two thirds into the item's free width on the baseline,
// puts the digit in the frame's upper left corner, off its middle.
TEST(HwpTextDrawing, EnclosedNumbersShowTheirDigitInTheMiddleOfTheFrame) {
  HwpDocInfoBuilder info;
  info.CharShape(2400, 0).ParaShape(1 << 2, 0, 0);
  HwpParaBuilder para = P(u"");
  para.Control("tcps", HwpFields().Str(u"\u2776").bytes, {}, 23);
  Laid laid(info, WithSection(para).Build());
  const Laid::Box frame = laid.Inked();
  ASSERT_GT(frame.right - frame.left, 8);
  ASSERT_GT(frame.bottom - frame.top, 8);
  // The digit: the pixels inside the frame that are not the frame's black.
  int32_t left = 200, right = -1, top = 200, bottom = -1;
  for (int y = frame.top + 2; y < frame.bottom - 2; ++y)
    for (int x = frame.left + 2; x < frame.right - 2; ++x) {
      const uint32_t px = PixelAt(laid, x, y);
      // Inside the circle's outline only: its rim is grey where it meets the white around it.
      const double dx = (x - (frame.left + frame.right) / 2.0) / (frame.right - frame.left);
      const double dy = (y - (frame.top + frame.bottom) / 2.0) / (frame.bottom - frame.top);
      if (px == 0 || dx * dx + dy * dy > 0.12) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  ASSERT_GE(right, left);
  const double width = frame.right - frame.left, height = frame.bottom - frame.top;
  EXPECT_NEAR((left + right) / 2.0, (frame.left + frame.right) / 2.0, width * 0.15);
  EXPECT_NEAR((top + bottom) / 2.0, (frame.top + frame.bottom) / 2.0, height * 0.15);
}

// A character shape's border fill (the built shapes name fill 2) paints its runs' background,
// the line's height high.
// A tab is underlined over its whole width in its character shape, as text is: the line runs
// on unbroken from the letter before it to the letter after it.
TEST(HwpTextDrawing, TabsAreUnderlinedWithTheirText) {
  HwpDocInfoBuilder info;
  info.CharShape(1200, 1u << 2, 0xFFFFFF).ParaShape(0, 0, 0);  // white text: only the line is black
  HwpParaBuilder para = P(u"a");
  WithSection(para).Inline(9, 0).Text(u"b");
  Laid laid(info, para.Build());
  const Laid::Box line = PixelsOf(laid, 0);
  ASSERT_LE(line.left, line.right);
  EXPECT_GE(line.right, 80);  // the tab reaches 667 units, 80 pixels
  bool under_tab = false;
  for (int y = line.top; y <= line.bottom; ++y) under_tab |= PixelAt(laid, 40, y) == 0;
  EXPECT_TRUE(under_tab);
}

// A line of a 96-point run and a 12-point one, both underlined, in white: the underline of
// each run stands by the line's text height, so both lie at one depth.
TEST(HwpTextDrawing, RunsOfALineAreUnderlinedAtOneDepth) {
  HwpDocInfoBuilder info;
  info.CharShape(9600, 1u << 2, 0xFFFFFF).CharShape(1200, 1u << 2, 0xFFFFFF).ParaShape(0, 0, 0);
  HwpParaBuilder para = P(u"ab");
  WithSection(para).Shape(1, 1);
  Laid laid(info, para.Build());
  const Laid::Box line = PixelsOf(laid, 0);
  ASSERT_LE(line.left, line.right);
  EXPECT_LE(line.bottom - line.top, 1);
}

TEST(HwpTextDrawing, CharacterBackgroundsFillTheirRuns) {
  HwpDocInfoBuilder info = Info(1 << 2);
  info.BorderFill(SolidFill(0xFFFFFF)).BorderFill(SolidFill(0x0000FF));
  HwpParaBuilder para = P(u"aaaa");
  Laid laid(info, WithSection(para).Build());
  EXPECT_EQ(PixelAt(laid, 2, 1), 0xFF0000u);    // above the letters, within the line
  EXPECT_EQ(PixelAt(laid, 100, 1), 0xFFFFFFu);  // beyond the run
}

// A table's caption (property bit 29, its list before the table's own records) is laid out on
// its side: above or below the table as wide as it, or beside it as wide as it says, with its gap.
// A cell's text stands inside the cell's own margins, even where they are 0 and the table's
// inner margins are not.
TEST(HwpTableLayout, CellsKeepTheirOwnMargins) {
  for (const int16_t margin : {int16_t{0}, int16_t{20}}) {
    SCOPED_TRACE(margin);
    HwpFields object;
    object.Zeros(36);
    HwpFields record;
    record.U32(kSplitCells).U16(1).U16(1).U16(0);
    for (int i = 0; i < 4; ++i) record.U16(50 * 12);  // the table's inner margins
    record.U16(1).U16(1).U16(0);
    HwpFields cell;
    cell.U16(0).U16(0).U16(1).U16(1).U32(12000).U32(500);
    for (int i = 0; i < 4; ++i) cell.U16(static_cast<uint16_t>(margin * 12));
    cell.U16(0).U32(0);
    HwpParaBuilder para(u"");
    WithSection(para).Control(
        "tbl ", object.bytes,
        Join({HwpRecord(77, 2, record.bytes), HwpList(2, 0, cell.bytes, {P(u"cell")})}));
    Laid laid(Info(1 << 2), para.Build());
    ASSERT_GE(laid.Pages(), 1);
    const _HWP_PAGE* page = laid.Page(1);
    ASSERT_EQ(page->tables.Size(), 1);
    const _HWP_TABLE_LAYOUT* table = page->tables[0].layout.get();
    ASSERT_EQ(table->cells.Size(), 1);
    EXPECT_EQ(table->cells[0].pad_left, margin);
    EXPECT_EQ(table->cells[0].pad_top, margin);
    // The cell holds its text and its own margins.
    EXPECT_EQ(table->height, table->cells[0].content + 2 * margin);
  }
}

TEST(HwpTableLayout, CaptionsStandOnTheirSide) {
  struct Case {
    const char* name;
    uint32_t side;
    int32_t table_x, table_y;      // of the table on the page
    int32_t caption_x, caption_y;  // of the caption's line
    bool full_width = false;       // as wide as the page: no text beside it
  };
  // The table is 1000 wide and as high as its cell's text (100); a caption beside it is 100 wide,
  // and every caption stands 10 from the table. A caption line is 160 high.
  const Case cases[] = {
      {"left", 0, 110, 0, 0, 0},
      {"right", 1, 0, 0, 1010, 0},
      {"top", 2, 0, kLine + 10, 0, 0},
      {"bottom", 3, 0, 0, 0, 110},
      {"top, full width", 2, 0, kLine + 10, 0, 0, true},
      {"bottom, full width", 3, 0, 0, 0, 110, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HwpFields object;
    object.U32(1u << 29).Zeros(32);
    HwpFields caption;
    caption.U32(c.side).U32(100 * 12).U16(10 * 12).U32(100 * 12);
    HwpFields record;
    record.U32(kSplitCells).U16(1).U16(1).U16(0).Zeros(8).U16(1).U16(1).U16(0);
    HwpFields cell;
    cell.U16(0).U16(0).U16(1).U16(1).U32(c.full_width ? kText * 12 : 12000).U32(500).Zeros(14);
    HwpParaBuilder para(u"");
    WithSection(para).Control("tbl ", object.bytes,
                              Join({HwpList(2, 0, caption.bytes, {P(u"cap")}), HwpRecord(77, 2, record.bytes),
                                    HwpList(2, 0, cell.bytes, {P(u"cell")})}));
    Laid laid(Info(1 << 2), para.Build());
    ASSERT_GE(laid.Pages(), 1);
    const _HWP_PAGE* page = laid.Page(1);
    ASSERT_EQ(page->tables.Size(), 1);
    EXPECT_EQ(page->tables[0].x, c.table_x);
    EXPECT_EQ(page->tables[0].y, c.table_y);
    const HwpPlacedLine* shown = nullptr;
    for (const HwpPlacedLine& placed : page->lines)
      if (placed.para->Text() && placed.para->Text()->GetAt(0) == 'c' && placed.para->Text()->GetAt(1) == 'a')
        if (!shown) shown = &placed;
    if (!shown) {
      ADD_FAILURE() << "the caption is not on the page";
      continue;
    }
    EXPECT_EQ(shown->x, c.caption_x);
    EXPECT_EQ(shown->y + shown->line->y, c.caption_y);
  }
}

// A cell whose one line is taller than the page, in a table that splits its cells: the line moves
// whole with the first part, however far it reaches past the page, and is never cut.
TEST(HwpTableLayout, ALineTallerThanThePageIsNotCut) {
  HwpFields object;
  object.Zeros(36);
  HwpFields record;
  record.U32(kSplitCells).U16(1).U16(1).U16(0).Zeros(8).U16(1).U16(1).U16(0);
  HwpParaBuilder para(u"");
  WithSection(para).Control("tbl ", object.bytes,
                            Join({HwpRecord(77, 2, record.bytes), HwpList(2, 0, CellFields(0), {P(u"a")})}));
  HwpDocInfoBuilder info;
  info.CharShape(18000, 0).ParaShape(1 << 2, 0, 0);  // 1500 high
  Laid laid(info, para.Build());
  ASSERT_GE(laid.Pages(), 1);
  ASSERT_EQ(laid.Page(1)->tables.Size(), 1);
  const HwpPlacedTable& part = laid.Page(1)->tables[0];
  EXPECT_GT(part.layout->height, kText);
  EXPECT_EQ(part.from, 0);
  EXPECT_EQ(part.to, part.layout->height);
}

// A table that may not split but is taller than a whole page still goes on over the pages
// after, between whole rows: kept as one part it would run off its first page and lose the rows
// below the page's foot.
TEST(HwpTableLayout, ATableThatMayNotSplitButOutgrowsAPageGoesOnOverTheNext) {
  constexpr int kRows = 20;
  HwpFields object;
  object.Zeros(36);
  HwpFields record;
  record.U32(kSplitNever).U16(kRows).U16(1).U16(0).Zeros(8);
  for (int r = 0; r < kRows; ++r) record.U16(1);
  record.U16(0);
  std::vector<uint8_t> cells = HwpRecord(77, 2, record.bytes);
  for (int r = 0; r < kRows; ++r) {
    const std::vector<uint8_t> cell = HwpList(2, 0, CellFields(static_cast<uint16_t>(r)), {P(u"a")});
    cells.insert(cells.end(), cell.begin(), cell.end());
  }
  HwpParaBuilder para(u"");
  WithSection(para).Control("tbl ", object.bytes, cells);
  Laid laid(Info(1 << 2), para.Build());
  ASSERT_GE(laid.Pages(), 2);
  int32_t covered = 0, height = -1;
  for (int page = 1; page <= laid.Pages(); ++page)
    for (const HwpPlacedTable& part : laid.Page(page)->tables) {
      EXPECT_EQ(part.from, covered) << page;
      EXPECT_LE(part.to - part.from, kText + kLine / 2) << page;
      const int32_t* edge = std::find(part.layout->row_top.begin(), part.layout->row_top.end(), part.to);
      EXPECT_NE(edge, part.layout->row_top.end()) << "a row edge on page " << page;
      covered = part.to;
      height = part.layout->height;
    }
  EXPECT_EQ(covered, height);
}

// A short row of two lines over a row of ten, on pages of seven lines. Cells that may split
// use the page up to a line of the long row; whole rows end the page below the short one; and a
// row edge that a cell spans across is no place to cut, so the table starts on the next page.
TEST(HwpTableLayout, TablesSplitWhereTheirModeAllows) {
  struct Case {
    const char* name;
    int mode;
    bool spanning;  // a second column with one cell over both rows
    int first_page;
    bool inside_second_row;  // the first part ends inside the long row, else at its top
  };
  const Case cases[] = {
      {"cells split", kSplitCells, false, 1, true},
      {"whole rows", kSplitRows, false, 1, false},
      {"spanned edge", kSplitRows, true, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto cell = [](uint16_t column, uint16_t row, uint16_t rows) {
      HwpFields f;
      f.U16(column).U16(row).U16(1).U16(rows).U32(6000).U32(500);
      f.U16(0).U16(0).U16(0).U16(0).U16(0).U32(0);
      return f.bytes;
    };
    std::vector<HwpParaBuilder> two, ten;
    for (int i = 0; i < 2; ++i) two.push_back(P(u"a").Last(i == 1));
    for (int i = 0; i < 10; ++i) ten.push_back(P(u"a").Last(i == 9));
    HwpFields object;
    object.Zeros(36);
    HwpFields record;
    record.U32(static_cast<uint32_t>(c.mode)).U16(2).U16(c.spanning ? 2 : 1).U16(0).Zeros(8);
    record.U16(c.spanning ? 2 : 1).U16(1).U16(0);
    std::vector<uint8_t> cells = HwpList(2, 0, cell(0, 0, 1), two);
    if (c.spanning) cells = Join({cells, HwpList(2, 0, cell(1, 0, 2), {P(u"b")})});
    cells = Join({cells, HwpList(2, 0, cell(0, 1, 1), ten)});
    HwpParaBuilder before = P(u"x").Last(false);
    WithSection(before);
    HwpParaBuilder para(u"");
    para.Control("tbl ", object.bytes, Join({HwpRecord(77, 2, record.bytes), cells}));
    Laid laid(Info(1 << 2), Join({before.Build(), para.Last(true).Build()}));
    ASSERT_GE(laid.Pages(), c.first_page + 1);
    for (int page = 1; page < c.first_page; ++page) EXPECT_EQ(laid.Page(page)->tables.Size(), 0) << page;
    ASSERT_EQ(laid.Page(c.first_page)->tables.Size(), 1);
    const HwpPlacedTable& part = laid.Page(c.first_page)->tables[0];
    const int32_t second_row = part.layout->row_top[1];
    EXPECT_EQ(part.from, 0);
    if (c.inside_second_row)
      EXPECT_GT(part.to, second_row);
    else
      EXPECT_EQ(part.to, second_row);
    EXPECT_LE(part.to - part.from, kText + kLine / 2);
    // No line of any cell is cut: the part ends on a line's edge or between lines.
    for (const HwpCellBox& box : part.layout->cells) {
      int32_t y = box.y + box.pad_top;
      for (const _HWP_PARA* p = box.list->First(); p; p = p->Next()) {
        const _HWP_PARA_LAYOUT* laid_para = _HWP_PARA_LAYOUT::Of(p);
        for (const _HWP_PARA_LINE* line = laid_para->FirstLine(); line; line = line->Next()) {
          const int32_t top = y + line->y, bottom = std::min(top + line->height, box.y + box.height);
          EXPECT_FALSE(top < part.to && part.to < bottom);
        }
        y += laid_para->height;
      }
    }
  }
}

// A cell whose list runs vertically, 400 wide and 600 high: its lines run down the stated
// height (13 turned letters of 45), the cell keeps that height, and the text stands upright
// from the cell's right edge, inset by the cell's left margin (the right one does not count).
TEST(HwpTableLayout, VerticalCellsRunDownTheirHeight) {
  struct Case {
    int16_t left, right;  // margins
    int ink_right;        // in pixels, of 48 across the cell
  };
  const Case cases[] = {{0, 0, 48}, {0, 200, 48}, {200, 0, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.left << " " << c.right);
    HwpFields object;
    object.Zeros(36);
    HwpFields record;
    record.U32(kSplitCells).U16(1).U16(1).U16(0).Zeros(8).U16(1).U16(0);
    HwpFields cell;
    cell.U16(0).U16(0).U16(1).U16(1).U32(400 * 12).U32(600 * 12);
    cell.U16(static_cast<uint16_t>(c.left * 12)).U16(static_cast<uint16_t>(c.right * 12)).U16(0).U16(0);
    cell.U16(0).U32(0);
    HwpParaBuilder para(u"");
    WithSection(para).Control("tbl ", object.bytes,
                              Join({HwpRecord(77, 2, record.bytes),
                                    HwpList(2, /*vertical*/ 1, cell.bytes, {P(std::u16string(20, u'a'))})}));
    Laid laid(Info(1 << 2), para.Build());
    ASSERT_EQ(laid.Pages(), 1);
    ASSERT_EQ(laid.Page(1)->tables.Size(), 1);
    const _HWP_TABLE_LAYOUT& table = *laid.Page(1)->tables[0].layout;
    ASSERT_EQ(table.cells.Size(), 1);
    const HwpCellBox& box = table.cells[0];
    EXPECT_EQ(box.width_type, CHAR_WIDTH_HWP_VERT);
    EXPECT_EQ(box.height, 600);
    std::vector<int> letters;
    for (const _HWP_PARA_LINE* line = _HWP_PARA_LAYOUT::Of(box.list->First())->FirstLine(); line;
         line = line->Next()) {
      letters.push_back(0);
      for (const _HWP_P_L_ITEM* it = line->FirstItem(); it; it = it->Next())
        if (it->Type() == kLineItemString && !it->IsSpaceChar()) letters.back() += it->CharLength();
    }
    EXPECT_EQ(letters, (std::vector<int>{13, 7}));
    // 400 x 600 units are 48 x 72 pixels: upright lines (160 across, 19 pixels) from the edge
    // where the lines start, down the cell's height.
    const Laid::Box ink = laid.Inked();
    ASSERT_GE(ink.right, ink.left);
    EXPECT_LE(ink.right, c.ink_right + 1);
    EXPECT_GT(ink.right, c.ink_right - 10);
    EXPECT_GT(ink.left, 5);
    EXPECT_GT(ink.bottom - ink.top, 40);
  }
}

// Column edges are sums of stored widths: eight of the widest cells stay a bounded extent instead
// of running past the 32-bit range.
TEST(HwpTableLayout, WidestCellsKeepTheTableBounded) {
  HwpFields object;
  object.Zeros(36);
  HwpFields record;
  record.U32(kSplitCells).U16(1).U16(8).U16(0).Zeros(8).U16(8).U16(0);
  std::vector<uint8_t> cells;
  for (uint16_t column = 0; column < 8; ++column) {
    HwpFields f;
    f.U16(column).U16(0).U16(1).U16(1).U32(0xFFFFFFFFu).U32(500);
    f.U16(0).U16(0).U16(0).U16(0).U16(0).U32(0);
    cells = Join({cells, HwpList(2, 0, f.bytes, {P(u"x")})});
  }
  HwpParaBuilder para(u"");
  WithSection(para).Control("tbl ", object.bytes, Join({HwpRecord(77, 2, record.bytes), cells}));
  Laid laid(Info(1 << 2), para.Build());
  ASSERT_GE(laid.Pages(), 1);
  ASSERT_EQ(laid.Page(1)->tables.Size(), 1);
  const _HWP_TABLE_LAYOUT& table = *laid.Page(1)->tables[0].layout;
  EXPECT_GT(table.width, 0);
  EXPECT_LE(table.width, INT32_MAX / 4);
  for (const HwpCellBox& cell : table.cells) EXPECT_GE(cell.width, 0);
}

TEST(HwpDocument, FailedOrRefusedReadingStillEndsLoading) {
  // Three paragraphs, then a paragraph header too short to read.
  Laid damaged(Info(), Join({Paras(3, /*ends=*/false), HwpRecord(66, 0, {1, 2, 3})}));
  EXPECT_EQ(damaged.status, ERR_CORRUPT);
  ASSERT_EQ(damaged.Pages(), 1);
  EXPECT_EQ(damaged.BodyLines(1), 3);

  // An encrypted file first asks for a password, then ends reading: it is never decrypted.
  Laid refused(Info(), Paras(3), /*password=*/true);
  EXPECT_EQ(refused.statuses, (std::vector<int>{ERR_PASSWORD_REQUIRED, ERR_ENCRYPTED}));
  EXPECT_EQ(refused.Pages(), 0);
}

// Every cut and a byte flipped at every offset of a section with a table, a footnote, a header,
// columns and a page break: reading ends, layout ends, and what was read is laid out.
TEST(HwpDocument, DamagedSectionsLayOutWhatWasRead) {
  HwpFields object;
  object.Zeros(36);
  HwpFields record;
  record.U32(kSplitCells).U16(1).U16(1).U16(0).Zeros(8).U16(1).U16(0);
  HwpFields note;
  note.Zeros(12);
  HwpFields head;
  head.U32(0);
  HwpFields cold;
  cold.U16(2 << 2).U16(0);
  HwpParaBuilder first = P(u"ab cd");
  WithSection(first).Control("cold", cold.bytes);
  first.Control("tbl ", object.bytes,
                Join({HwpRecord(77, 2, record.bytes), HwpList(2, 0, CellFields(0), {P(u"cell")})}));
  first.Control("fn  ", note.bytes, HwpList(2, 0, {}, {P(u"note")}), 17);
  first.Control("head", head.bytes, HwpList(2, 0, {}, {P(u"top")}), 16);
  const std::vector<uint8_t> section =
      Join({first.Last(false).Build(), P(u"next").Break(4).Last(false).Build(), Paras(3)});
  for (size_t at = 0; at < section.size(); ++at) {
    for (int flip = 0; flip < 2; ++flip) {
      std::vector<uint8_t> bytes(section.begin(), section.begin() + (flip ? section.size() : at));
      if (flip) bytes[at] ^= 0xA5;
      Laid laid(Info(1 << 2), bytes);
      EXPECT_TRUE(laid.status == ERR_OK || laid.status == ERR_CORRUPT || laid.status == ERR_FAILED)
          << at << " " << laid.status;
      if (laid.doc->Body()->ParagraphCount() > 0) {
        EXPECT_GE(laid.Pages(), 1) << at;
      }
    }
  }
}

}  // namespace
}  // namespace zq
