/*
 * Tests the slide model directly, without a file reader: searches along the chain of masters, the
 * placing of shapes, and the reading of raw records. A small document of masters answers lookups
 * by id, and a search starts at one id and follows each master's link to the next. Shapes are
 * built as drawing items, added to a slide or master, and looked for in its shapes, its background
 * or its placeholder styles. Errors come back through an `err` argument, which the tests set to 0
 * again after an expected failure before going on.
 */
#include "present/model/slide.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "drawing/style/client_anchor.h"
#include "drawing/style/geometry_style.h"
#include "present/model/master_chain.h"

namespace zq {
namespace {

// Writes each number as four bytes, lowest first, whatever the host's byte order: 256 becomes 0,
// 1, 0, 0. The cast to unsigned comes before the shift so that negative values are split by their
// bit pattern.
std::vector<uint8_t> Ints(std::initializer_list<int32_t> values) {
  std::vector<uint8_t> out;
  for (int32_t v : values)
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  return out;
}

// A document's masters by id, for the searches along the chain.
struct Masters : PptMasterFinder {
  std::map<int, Owned<_PPT_MASTER_SLIDE>> by_id;
  // `follows` is the id of the next master in the chain; -1 names none and ends it. Adding an id
  // again would replace and destroy the earlier master, so pointers returned for it would dangle.
  _PPT_MASTER_SLIDE* Add(int id, int follows) {
    int err = 0;
    auto persist = _SlidePersistAtom::New(nullptr, &err);
    persist->slide_id = id;
    auto master = _PPT_MASTER_SLIDE::New(nullptr, persist.get(), 0, &err);
    master->master_id = follows;
    // Taken before the move, which leaves `master` empty. The map owns the object, and the pointer
    // is good for as long as the map holds it.
    _PPT_MASTER_SLIDE* raw = master.get();
    by_id[id] = std::move(master);
    return raw;
  }
  _PPT_SLIDE* Master(int id) const override {
    auto it = by_id.find(id);
    return it == by_id.end() ? nullptr : it->second.get();
  }
};

// A shape with a placeholder, an anchor and a text box of the given style.
Ref<_DRAW_ITEM> Shape(int placement, _PPT_STYLE* style = nullptr, int left = 0, int top = 0, int right = 576,
                      int bottom = 576) {
  int err = 0;
  Ref<_DRAW_ITEM> item = _DRAW_ITEM::New(nullptr, &err);
  item->SetShapeType(1);  // a rectangle
  item->SetGeometryStyle(_GEOMETRY_STYLE::New(nullptr, &err).get());
  auto data = _PPT_CLIENT_DATA::New(nullptr, &err);
  // A negative placement leaves the placeholder out altogether, which makes an ordinary shape.
  // Zero would still set one.
  if (placement >= 0) {
    PPT_OeplaceAtom atom;
    atom.placement = static_cast<uint8_t>(placement);
    data->SetPlaceholder(atom);
  }
  item->SetClientData(data.get());
  auto anchor = _PPT_CLIENT_ANCHOR::New(nullptr, &err);
  // The default anchor of 576 by 576 is one inch square in the format's units. The edges are
  // stored as given, so a test can pass them reversed.
  anchor->left = left;
  anchor->top = top;
  anchor->right = right;
  anchor->bottom = bottom;
  item->SetClientAnchor(anchor.get());
  auto box = _PPT_TxBx::New(nullptr, &err);
  box->SetStyle(style);
  item->SetClientTextbox(box.get());
  return item;
}

TEST(PresentMasterChain, StopsAtARepeatedMaster) {
  Masters doc;
  doc.Add(1, 2);
  doc.Add(2, 3);
  doc.Add(3, 1);  // a ring
  doc.Add(7, 7);  // names itself
  for (int start : {1, 7}) {
    int visits = 0;
    _PPT_SLIDE* last = nullptr;
    // The visitor answers false each time, so the walk can end only at a master already seen. From
    // 1 it visits 1, 2 and 3 and stops when 3 leads back to 1; from 7 it visits one master. `last`
    // is set even though nothing was found.
    _PPT_SLIDE* hit = WalkMasterChain<_PPT_SLIDE>(
        start, [&](int id) { return doc.Master(id); }, [](_PPT_SLIDE* m) { return m->master_id; },
        [&](_PPT_SLIDE*) {
          ++visits;
          return false;
        },
        &last);
    EXPECT_EQ(hit, nullptr);
    EXPECT_EQ(visits, start == 1 ? 3 : 1);
    EXPECT_NE(last, nullptr);
  }
  // A master counts as a layout when it follows another one. Number 7 follows only itself and so
  // does not.
  EXPECT_TRUE(doc.IsLayout(doc.Master(1)));
  EXPECT_FALSE(doc.IsLayout(doc.Master(7)));
  int err = 0;
  auto style = _PPT_STYLE::New(nullptr, 1, &err);
  // Nothing answers in a ring: the searches end.
  EXPECT_EQ(doc.FindMasterDrawItem(1, 16), nullptr);
  EXPECT_EQ(doc.FindTextStyle(1, 14, nullptr, nullptr), nullptr);
  // No master in the chain has a style for a centred title, so the title style passed in as the
  // viewer's is the last resort.
  EXPECT_EQ(doc.FindTextStyle(7, 15, style.get(), nullptr), style.get());
}

TEST(PresentMasterChain, SubtitleFallsBackOnTheBodyPlaceholder) {
  Masters doc;
  _PPT_MASTER_SLIDE* layout = doc.Add(10, 20);
  _PPT_MASTER_SLIDE* master = doc.Add(20, -1);
  int err = 0;
  Ref<_DRAW_ITEM> body = Shape(2);
  master->AddDrawItem(nullptr, body.get(), &err);
  ASSERT_EQ(err, 0);
  // On a master a placeholder goes into the list of styles that slides inherit from and not among
  // the shapes the master draws itself.
  ASSERT_EQ(master->MasterDrawStyles().Count(), 1);
  EXPECT_EQ(master->Shapes().Count(), 0);
  // The search asks for the slide's kind, 16, while the master's shape carries its own kind, 2 for
  // the body. The layout has nothing yet, so the answer comes from the master one step further on.
  EXPECT_EQ(doc.FindMasterDrawItem(10, 16)->Object(), body.get());  // subtitle: body
  EXPECT_EQ(doc.FindMasterDrawItem(10, 13), nullptr);               // no title anywhere
  EXPECT_EQ(doc.FindMasterDrawItem(10, -1), nullptr);

  Ref<_DRAW_ITEM> subtitle = Shape(4);
  layout->AddDrawItem(nullptr, subtitle.get(), &err);
  // The subtitle on the layout, kind 4, now answers before the body on the master is reached.
  EXPECT_EQ(doc.FindMasterDrawItem(10, 16)->Object(), subtitle.get());  // the nearest master wins
}

TEST(PresentMasterChain, TextStyleFallbackUsesThePptKeys) {
  Masters doc;
  _PPT_MASTER_SLIDE* master = doc.Add(20, -1);
  int err = 0;
  auto title = _PPT_STYLE::New(nullptr, PPT_TEXT_TITLE, &err);
  auto body = _PPT_STYLE::New(nullptr, PPT_TEXT_BODY, &err);
  auto centred = _PPT_STYLE::New(nullptr, PPT_TEXT_CENTRE_TITLE, &err);
  // A second style with the same key as the master's title. As results are compared by address, it
  // shows whether an answer came from the master or from the viewer.
  auto viewer_title = _PPT_STYLE::New(nullptr, PPT_TEXT_TITLE, &err);
  master->Styles()->Put(title.get(), &err);
  master->Styles()->Put(body.get(), &err);
  struct Case {
    int placeholder;
    _PPT_STYLE* want;
  };
  const Case cases[] = {
      {13, title.get()}, {14, body.get()},  {17, title.get()},
      {18, body.get()},  {15, title.get()},  // no centred title: the title of the last master
      {16, body.get()},                      // no centred body: the body
      {12, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(doc.FindTextStyle(20, c.placeholder, viewer_title.get(), nullptr), c.want) << c.placeholder;
  master->Styles()->Put(centred.get(), &err);
  // Kind 15 gave the plain title a moment ago. Once the master has a centred title style, the
  // exact match comes first.
  EXPECT_EQ(doc.FindTextStyle(20, 15, viewer_title.get(), nullptr), centred.get());

  // A master placeholder with a style wins over the style lists.
  auto own = _PPT_STYLE::New(nullptr, PPT_TEXT_BODY, &err);
  Ref<_DRAW_ITEM> placeholder = Shape(2, own.get());
  master->AddDrawItem(nullptr, placeholder.get(), &err);
  EXPECT_EQ(doc.FindTextStyle(20, 14, nullptr, nullptr), own.get());
  EXPECT_EQ(doc.FindTextStyle(20, 16, nullptr, nullptr), own.get());

  // Without masters: the viewer's title for centred kinds, the document's list for the rest.
  auto document = _PPT_STYLE_LIST::New(nullptr, &err);
  auto doc_body = _PPT_STYLE::New(nullptr, PPT_TEXT_BODY, &err);
  document->Put(doc_body.get(), &err);
  // No master has the id 99, so the chain is empty from the start. For the centred body the
  // viewer's title is chosen even though the document does have a body style.
  EXPECT_EQ(doc.FindTextStyle(99, 14, viewer_title.get(), document.get()), doc_body.get());
  EXPECT_EQ(doc.FindTextStyle(99, 16, viewer_title.get(), document.get()), viewer_title.get());
}

TEST(PresentSlide, ShapesPlacementAndOrder) {
  int err = 0;
  auto slide = _PPT_PAGE_SLIDE::New(nullptr, nullptr, 3, &err);
  EXPECT_EQ(slide->instance, 3);
  // A reversed anchor gives the rectangle of the corrected one.
  Ref<_DRAW_ITEM> reversed = Shape(-1, nullptr, 1152, 576, 0, 0);
  reversed->order = 0;
  slide->AddDrawItem(nullptr, reversed.get(), &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(slide->Shapes().Count(), 1);
  const _PPT_DRAW_ITEM* item = slide->Shapes().At(0);
  EXPECT_EQ(item->left, 0);
  EXPECT_EQ(item->top, 0);
  // The anchor is 1152 by 576 in units of 576 to the inch, and the slide is laid out at 600 to the
  // inch, so two inches become 1200 and one inch becomes 600. The swapped edges are put right
  // first, or the sizes would be negative.
  EXPECT_EQ(item->width, 1200);
  EXPECT_EQ(item->height, 600);

  // A footer placeholder on an ordinary slide is not one of its shapes; a background shape
  // becomes the background.
  Ref<_DRAW_ITEM> footer = Shape(9);
  slide->AddDrawItem(nullptr, footer.get(), &err);
  Ref<_DRAW_ITEM> back = Shape(-1);
  back->shape_flags = 0x400;
  slide->AddDrawItem(nullptr, back.get(), &err);
  EXPECT_EQ(slide->Shapes().Count(), 1);
  EXPECT_EQ(slide->Background()->Object(), back.get());
  slide->Background()->SetSize(nullptr, 10, 20, 300, 400, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(slide->Background()->width, 300);

  // Ordered shapes stay sorted; unordered ones keep reading order at the end.
  _PPT_DRAW_ARRAY array;
  int orders[] = {3, 1, 0, 2, -1};
  std::vector<Ref<_DRAW_ITEM>> objects;
  for (int z : orders) {
    objects.push_back(Shape(-1));
    objects.back()->order = z;
    array.Add(_PPT_DRAW::New(nullptr, objects.back().get(), &err).get(), &err);
  }
  std::vector<int> got;
  for (int i = 0; i < array.Count(); ++i) got.push_back(array.At(i)->ZOrder());
  // Only orders above 0 count as ordered, so 3, 1 and 2 are sorted to the front. The shapes with 0
  // and -1 follow in the order they were added; by plain sorting they would have come first.
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 0, -1}));
  // The array was declared before `objects` and would outlive it at the end of the test, so it is
  // emptied while the shapes are still held.
  array.Clear();
}

// A shape keeps its outline's geometry once placed: a master placeholder is placed again at the
// size of every slide that shows it.
TEST(PresentSlide, PlacedShapesCanBePlacedAgain) {
  int err = 0;
  auto master = _PPT_MASTER_SLIDE::New(nullptr, nullptr, 0, &err);
  auto slide = _PPT_PAGE_SLIDE::New(nullptr, nullptr, 0, &err);
  Ref<_DRAW_ITEM> footer = Shape(9);
  Ref<_DRAW_ITEM> oval = Shape(-1);
  for (_DRAW_ITEM* item : {footer.get(), oval.get()}) item->SetShapeType(3);  // an ellipse
  master->AddDrawItem(nullptr, footer.get(), &err);
  slide->AddDrawItem(nullptr, oval.get(), &err);
  ASSERT_EQ(err, 0);
  _PPT_DRAW_STYLE* placeholder = master->FindMasterDrawStyle(9);
  ASSERT_TRUE(placeholder);
  ASSERT_EQ(slide->Shapes().Count(), 1);
  // The cast gives both pointers one type, which the braced list needs. One item is a master's
  // placeholder and the other a slide's own shape, so both kinds go through the same placing.
  for (_PPT_DRAW_ITEM* item : {static_cast<_PPT_DRAW_ITEM*>(placeholder), slide->Shapes().At(0)}) {
    // The second width is smaller than the first, so a size that only grew, or was set only once,
    // would be noticed. The width must reach the drawing item behind the placed shape as well.
    for (int width : {1200, 300}) {
      item->SetSize(nullptr, 10, 20, width, 600, &err);
      EXPECT_EQ(err, 0);
      EXPECT_EQ(item->width, width);
      EXPECT_EQ(static_cast<_DRAW_ITEM*>(item->Object())->width, width);
    }
  }
}

TEST(PresentSlide, FirstTextboxIsTheTopmost) {
  int err = 0;
  auto slide = _PPT_PAGE_SLIDE::New(nullptr, nullptr, 0, &err);
  std::vector<Ref<_DRAW_ITEM>> shapes;
  for (int top : {300, 100, 100, 50}) {
    shapes.push_back(Shape(-1, nullptr, 0, top, 100, top + 100));
    // The box at 50 is the highest but is left without text, so it is passed over. Of the two at
    // 100, the one added first wins.
    if (top != 50) static_cast<_PPT_TxBx*>(shapes.back()->ClientTextbox())->Add_Char('a', &err);
    slide->AddDrawItem(nullptr, shapes.back().get(), &err);
  }
  _PPT_DRAW_ITEM* first = slide->QueryFirstTextbox();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Object(), shapes[1].get());  // the empty box above it does not count
}

TEST(PresentSlide, RecordLengths) {
  int err = 0;
  auto slide = _PPT_PAGE_SLIDE::New(nullptr, nullptr, 0, &err);
  // Six numbers make the 24 bytes the record needs; the five given further down make 20 and are
  // refused. The master's id has its top bit set and must come through as the same negative
  // number.
  slide->SetSlideInfo(Ints({2, 0, 0, INT32_MIN + 1, 256, 7}), &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(slide->layout, 2);
  EXPECT_EQ(slide->master_id, INT32_MIN + 1);
  EXPECT_EQ(slide->notes_id, 256);
  EXPECT_EQ(slide->slide_flags, 7u);
  slide->SetSlideInfo(Ints({1, 2, 3, 4, 5}), &err);
  EXPECT_EQ(err, ERR_CORRUPT);

  err = 0;
  std::vector<uint8_t> scheme = Ints({0xFFFFFF, 0, 0x808080, 0, 0x00FF00, 0, 0, 0});
  slide->AddColorScheme(scheme, &err);
  EXPECT_EQ(slide->SchemeCount(), 8);
  EXPECT_EQ(slide->SchemeColour(0), 0xFFFFFFu);
  // A scheme record is eight colours of four bytes, 32 in all. One byte less or more is refused,
  // and the scheme read before stays in place.
  for (size_t n : {31u, 33u}) {
    std::vector<uint8_t> bad(n, 0x11);
    err = 0;
    slide->AddColorScheme(bad, &err);
    EXPECT_EQ(err, ERR_CORRUPT);
    EXPECT_EQ(slide->SchemeColour(0), 0xFFFFFFu);
  }
  err = 0;
  slide->Alloc_ColorScheme(13, &err);
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
  err = 0;
  slide->Alloc_ColorScheme(12, &err);
  // The argument is the highest index, not the count: 12 makes 13 entries, and 13 is refused. The
  // new last entry is unset, and asking for one past the end gives the same answer instead of
  // reading outside the array.
  EXPECT_EQ(slide->SchemeCount(), 13);
  EXPECT_EQ(slide->SchemeColour(12), ppt_colour::kUnset);
  EXPECT_EQ(slide->SchemeColour(13), ppt_colour::kUnset);

  std::vector<uint8_t> show(12, 0);
  slide->SSSetSlideInfo(show, &err);
  EXPECT_EQ(err, ERR_CORRUPT);
  err = 0;
  // Twelve bytes were too short. The added thirteenth is the last one the record needs, and it
  // holds the speed.
  show.push_back(9);
  slide->SSSetSlideInfo(show, &err);
  EXPECT_EQ(slide->show_info.speed, 9);

  auto master = _PPT_MASTER_SLIDE::New(nullptr, nullptr, 0, &err);
  master->AddExtColorScheme(scheme, &err);
  master->AddExtColorScheme(scheme, &err);
  // Extra schemes are collected, even when they are equal, whereas a slide's main scheme is a
  // single one.
  EXPECT_EQ(master->ExtSchemeCount(), 2);
  master->AddExtColorScheme(std::vector<uint8_t>(8, 0), &err);
  EXPECT_EQ(err, ERR_CORRUPT);
}

// Scheme colours are plain colours: whatever a record holds in a colour's top byte, the device
// would read as the kind of colour word (a palette entry, a computed colour) and draw another
// colour or none.
TEST(PresentSlide, SchemeColoursKeepOnlyTheirColour) {
  int err = 0;
  auto slide = _PPT_PAGE_SLIDE::New(nullptr, nullptr, 0, &err);
  // The third colour does not fit a signed number, so without the cast the braced list would not
  // compile. In each of the first three only the top byte goes: 0x080000FF is kept as 0x0000FF.
  slide->AddColorScheme(Ints({0x080000FF, 0x04FF0000, static_cast<int>(0xFE00FF00u), 0x00123456, 0, 0, 0, 0}),
                        &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(slide->SchemeColour(0), 0x0000FFu);
  EXPECT_EQ(slide->SchemeColour(1), 0xFF0000u);
  EXPECT_EQ(slide->SchemeColour(2), 0x00FF00u);
  EXPECT_EQ(slide->SchemeColour(3), 0x123456u);
}

TEST(PresentSlide, HeadersAndFootersFollowTheDocument) {
  int err = 0;
  auto document = _PPT_HdFooters::New(nullptr, &err);
  document->flags = _PPT_HdFooters::kSlideNumber | _PPT_HdFooters::kToday;
  document->format_id = 4;
  auto slide = _PPT_PAGE_SLIDE::New(nullptr, nullptr, 0, &err);
  EXPECT_EQ(slide->HeaderFooter(document.get()), document.get());

  const std::vector<uint8_t> text = {'H', 0, 'i', 0};
  slide->AddHeadersFootersString(_PPT_HdFooters::kFooterText, text, &err);
  // The slide was given only a footer text, but now answers with a record of its own. Its flags
  // and date format are filled in from the document's, so one changed text does not lose the other
  // settings.
  _PPT_HdFooters* own = slide->HeaderFooter(document.get());
  ASSERT_NE(own, document.get());
  EXPECT_EQ(own->flags, document->flags);
  EXPECT_EQ(own->format_id, 4);
  EXPECT_EQ(own->DateType(), 2);
  ASSERT_TRUE(own->Text(_PPT_HdFooters::kFooterText));
  EXPECT_EQ(own->Text(_PPT_HdFooters::kFooterText)->Length(), 2);

  auto other = _PPT_PAGE_SLIDE::New(nullptr, nullptr, 0, &err);
  other->AddHeadersFootersAtom(std::vector<uint8_t>{1, 0}, &err);  // too short: ignored
  EXPECT_EQ(other->OwnHeaderFooter(), nullptr);
  // Two 16-bit numbers, low byte first: the date format 2 and then the flags 0x24. With flags of
  // its own the slide no longer takes the document's.
  other->AddHeadersFootersAtom(std::vector<uint8_t>{2, 0, 0x24, 0}, &err);
  EXPECT_EQ(other->HeaderFooter(document.get())->flags, 0x24u);
  EXPECT_EQ(other->HeaderFooter(document.get())->DateType(), 1);
  EXPECT_EQ(err, 0);
}

TEST(PresentSlide, LinkAreasAreRecordedOncePerSlide) {
  int err = 0;
  auto slide = _PPT_PAGE_SLIDE::New(nullptr, nullptr, 0, &err);
  auto link = _MS_Hyperlink::New(nullptr, &err);
  const uint16_t url[] = {'h', 't', 't', 'p', ':', '/', '/', 'a'};
  link->Set_Target(_STRING::New(nullptr, url, 8, &err).get(), 0);
  auto no_target = _MS_Hyperlink::New(nullptr, &err);
  for (int drawing = 0; drawing < 3; ++drawing) {
    auto area = _MS_HLink::New(nullptr, link.get(), &err);
    area->AddRect(100, 100, 200, 150, &err);
    slide->AddHyperlink(area.get(), &err);
    slide->AddHyperlink(_MS_HLink::New(nullptr, no_target.get(), &err).get(), &err);
  }
  // Each of the three rounds stands for one drawing of the slide and adds the same link again, yet
  // it is kept once. A link without a target is never recorded, since there is nowhere to go.
  EXPECT_EQ(slide->HyperlinkCount(), 1);
  EXPECT_TRUE(slide->IsHasHyperlink(link.get()));
  EXPECT_FALSE(slide->IsHasHyperlink(no_target.get()));
  ASSERT_TRUE(slide->Hyperlink(150, 120, 0, 0));
  EXPECT_EQ(slide->Hyperlink(150, 120, 0, 0)->Hyperlink(), link.get());
  EXPECT_EQ(slide->Hyperlink(300, 120, 10, 10), nullptr);
  EXPECT_EQ(err, 0);
}

TEST(PresentSlide, OpenXmlPlaceholderMatching) {
  int err = 0;
  auto master = _PPT_MASTER_SLIDE::New(nullptr, nullptr, 0, &err);
  struct Holder {
    int type, idx;
  };
  std::vector<Ref<_DRAW_ITEM>> shapes;
  for (Holder h : {Holder{2, 1}, Holder{2, 0}, Holder{7, 1}}) {
    shapes.push_back(Shape(h.type));
    auto* data = static_cast<_PPT_CLIENT_DATA*>(shapes.back()->ClientData());
    data->placeholder.master_index = static_cast<uint8_t>(h.idx);
    // The three placeholders overlap on purpose: the first two share a type, the first and third
    // an index. All of them are kept, so a lookup has to choose.
    master->AddDrawItem2(nullptr, shapes.back().get(), &err);
  }
  ASSERT_EQ(master->MasterDrawStyles().Count(), 3);
  PPT_OeplaceAtom asked;
  asked.position = 2;
  asked.index = 1;
  EXPECT_EQ(master->FindMasterDrawStyle(&asked)->Object(), shapes[0].get());  // type and index
  asked.index = 5;
  // No placeholder has index 5, so type 2 alone decides between the first two, and the later is
  // taken. For type 9 nothing matches by type, and index 1 picks the third over the first in the
  // same way.
  EXPECT_EQ(master->FindMasterDrawStyle(&asked)->Object(), shapes[1].get());  // type only, last wins
  asked.position = 9;
  asked.index = 1;
  EXPECT_EQ(master->FindMasterDrawStyle(&asked)->Object(), shapes[2].get());  // index only
  EXPECT_EQ(master->FindMasterDrawStyle(nullptr), nullptr);
}

}  // namespace
}  // namespace zq
