#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "drawing/style/fill_style.h"
#include "graphics/device/image_dc.h"
#include "graphics/font/char_width.h"
#include "present/ppt/ppt_fixture.h"
#include "present/pptx/pptx_fixture.h"
#include "present/view/slide_drawer.h"
#include "support/officeart_builder.h"
#include "support/ppt_builder.h"

namespace zq {
namespace {

using testing_support::BeginTextShape;
using testing_support::OartProperty;
using testing_support::OfficeArtBuilder;
using testing_support::OpenDeck;
using testing_support::PptBuilder;

constexpr int kRed = 0x0000FF;  // 0xBBGGRR
constexpr int kBlue = 0xFF0000;
constexpr int kWhite = 0xFFFFFF;

// A drawing with one filled rectangle in master units (the first shape describes the group),
// of fill type `fill_type` when it is not -1.
std::vector<uint8_t> Rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom, int colour,
                               int fill_type = -1) {
  OfficeArtBuilder b;
  b.Begin(0xF002).Atom(0xF008, 0, OfficeArtBuilder::Ints({2, 1026}));
  b.Begin(0xF003).Begin(0xF004).GroupBox(0, 0, 0, 0).Shape(0, 1024, 0x5).End();
  b.Begin(0xF004).Shape(1, 1025, 0xA00);
  if (fill_type == -1)
    b.Properties({{0x0181, colour}, {0x01BF, 0x00100010}, {0x01FF, 0x00080000}});
  else
    b.Properties({{0x0180, fill_type}, {0x0181, colour}, {0x01BF, 0x00100010}, {0x01FF, 0x00080000}});
  std::vector<uint8_t> anchor;
  for (int16_t v : {top, left, right, bottom}) {
    anchor.push_back(static_cast<uint8_t>(v));
    anchor.push_back(static_cast<uint8_t>(v >> 8));
  }
  b.Atom(0xF010, 0, anchor);
  b.End().End().End();
  return b.Bytes();
}

// A drawing with one text shape: its text either in the client text box or, with `outline_ref`
// set, named by index from the slide list; `field` names the record of a field at character 0.
std::vector<uint8_t> TextShape(const char* text, int outline_ref = -1, const std::vector<uint8_t>& runs = {},
                               int placeholder = -1, int field = -1) {
  OfficeArtBuilder b;
  BeginTextShape(b);
  if (placeholder >= 0) {
    const std::vector<uint8_t> atom = {0, 0, 0, 0, static_cast<uint8_t>(placeholder), 0, 0, 0};
    b.Begin(0xF011).Atom(3011, 0, atom).End();
  }
  b.Begin(0xF00D);
  if (outline_ref >= 0) {
    b.Atom(3998, 0, OfficeArtBuilder::Ints({outline_ref}));
  } else {
    b.Atom(3999, 0, OfficeArtBuilder::Ints({4}));
    std::vector<uint8_t> units = OfficeArtBuilder::Utf16(text, false);
    b.Atom(4000, 0, units);
    if (!runs.empty()) b.Atom(4001, 0, runs);
    if (field >= 0) b.Atom(static_cast<uint16_t>(field), 0, {0, 0, 0, 0});
  }
  b.End();
  b.End().End().End();
  return b.Bytes();
}

struct Canvas {
  explicit Canvas(_VIEWER* viewer, int w = 600, int h = 450) {
    dc = _IMAGE_DC::NewDC(nullptr, w, h, COLOR_RGB24, &err);
    dc->SetDevideDPI(600, &err);
    dc->Start();
    dc->ResetClip(0);
    job = viewer->Create_DrawProgress(&err);
  }
  void Draw(int page) {
    job->SetDC(dc.get());
    job->page = page;
    job->zoom = 100;
    job->x_origin = job->y_origin = 0;
    job->DoStart(&err);
    ASSERT_EQ(err, 0);
    for (int guard = 0; guard < 10000 && !err && job->CurrentNode(); ++guard) {
      job->DoProgress(&err);
      if (err == ERR_CONTINUE) err = 0;
    }
    EXPECT_EQ(err, 0);
    EXPECT_FALSE(job->CurrentNode());
    job->DoEnd();
  }
  int At(int x, int y) const {
    const unsigned char* p = dc->Bits() + y * dc->WidthBytes() + x * 3;
    return p[0] | p[1] << 8 | p[2] << 16;
  }
  int err = 0;
  Ref<_IMAGE_DC> dc;
  Ref<_DRAW_PROGRESS> job;
};

TEST(SlideDrawing, MasterShapesUnderSlideShapes) {
  PptBuilder b;
  b.SlideSize(576, 432);                                             // one inch: 600 x 450 document units
  const int master = b.AddMaster(Rectangle(0, 0, 288, 432, kBlue));  // left half blue
  b.AddSlide(master, Rectangle(96, 96, 192, 192, kRed));
  b.AddSlide(master);
  b.Last().flags = 0;  // this slide does not show the master's objects
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  ASSERT_TRUE(o.doc);
  ASSERT_EQ(o.viewer()->PageCount(), 2);

  Canvas c(o.viewer());
  c.Draw(1);
  EXPECT_EQ(c.At(150, 150), kRed);    // the slide's shape over the master's
  EXPECT_EQ(c.At(50, 400), kBlue);    // the master's shape
  EXPECT_EQ(c.At(500, 400), kWhite);  // the white page

  Canvas d(o.viewer());
  d.Draw(2);
  EXPECT_EQ(d.At(50, 400), kWhite);
}

// A shape filled with the background shows the slide's background, not its own colour.
TEST(SlideDrawing, BackgroundFilledShapesShowTheBackground) {
  PptBuilder b;
  b.SlideSize(576, 432);
  const int master = b.AddMaster(Rectangle(0, 0, 288, 432, kBlue));
  b.AddSlide(master, Rectangle(96, 96, 192, 192, kRed, FILL_BACKGROUND));
  b.Last().flags = 0x4;  // the master's background, not its objects
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  _PPT_SLIDE* m = o.viewer()->FindMaster(master);
  ASSERT_TRUE(m && m->Shapes().Count() == 1);
  m->SetBackgroundDraw(m->Shapes().At(0));  // blue over the whole slide
  Canvas c(o.viewer());
  c.Draw(1);
  EXPECT_EQ(c.At(500, 400), kBlue);
  EXPECT_EQ(c.At(150, 150), kBlue);
}

// A master that follows itself, or two that follow each other, are drawn once.
TEST(SlideDrawing, MasterRingEnds) {
  PptBuilder b;
  b.SlideSize(576, 432);
  const int m1 = b.AddMaster(Rectangle(0, 0, 288, 432, kBlue));
  const int m2 = b.AddMaster();
  b.AddSlide(m1, Rectangle(96, 96, 192, 192, kRed));
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  ASSERT_EQ(o.viewer()->MasterCount(), 2);
  _PPT_SLIDE* a = o.viewer()->FindMaster(m1);
  _PPT_SLIDE* z = o.viewer()->FindMaster(m2);
  ASSERT_TRUE(a && z);
  // The chain is set on the read masters: the first names itself, then the two name each other.
  for (int ring : {0, 1}) {
    SCOPED_TRACE(ring);
    a->master_id = ring ? m2 : m1;
    a->slide_flags = 0x7;
    z->master_id = m1;
    z->slide_flags = 0x7;
    Canvas c(o.viewer());
    c.Draw(1);
    EXPECT_EQ(c.At(150, 150), kRed);
    EXPECT_EQ(c.At(50, 400), kBlue);
  }
}

int DarkPixels(const Canvas& c, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += c.At(x, y) != kWhite;
  }
  return n;
}

// Text of the client text box and text named from the slide list are laid out when read, shown
// by first-line capture and drawn inside the shape.
TEST(SlideDrawing, TextBoxesAreLaidOutAndDrawn) {
  for (int outline : {-1, 0}) {
    SCOPED_TRACE(outline);
    PptBuilder b;
    b.SlideSize(576, 432);
    const int master = b.AddMaster();
    // Text takes the scheme's text colour (entry 1): black on white.
    b.Last().records.push_back(testing_support::PptRecord(
        2032, OfficeArtBuilder::Ints({0xFFFFFF, 0, 0x808080, 0, 0xFF, 0xFF00, 0xFF0000, 0x00FFFF}), 1));
    b.AddSlide(master, TextShape("Hello", outline), {"Hello"});
    const std::vector<uint8_t> file = b.Build();
    const auto o = OpenDeck(file);
    ASSERT_EQ(o.viewer()->PageCount(), 1);
    uint16_t line[8] = {};
    int err = 0;
    ASSERT_EQ(o.viewer()->CapturePageFirstLine(1, line, 8, &err), 5);
    EXPECT_EQ(std::u16string(line, line + 5), u"Hello");
    EXPECT_EQ(o.viewer()->CapturePageFirstLine(1, line, 2, &err), 1);
    EXPECT_EQ(line[1], 0);
    EXPECT_EQ(o.viewer()->CapturePageFirstLine(1, line, 1, &err), 0);
    EXPECT_EQ(err, ERR_BAD_ARGUMENT);

    _PPT_SLIDE* slide = o.viewer()->Slide(1);
    ASSERT_EQ(slide->Shapes().Count(), 1);
    _PPT_DRAW_ITEM* item = slide->Shapes().At(0);
    EXPECT_GT(item->Txbox()->text_height, 0);
    Canvas c(o.viewer());
    c.Draw(1);
    EXPECT_GT(DarkPixels(c, 50, 50, 550, 300), 20);  // glyphs inside the shape
    EXPECT_EQ(DarkPixels(c, 0, 320, 600, 450), 0);   // nothing below it
  }
}

// The host asks for the first line by page, not by the number the deck gives its slide.
TEST(SlideDrawing, FirstLineOfADeckNumberedFromFive) {
  PptBuilder b;
  b.FirstSlideNumber(5).SlideSize(576, 432);
  b.AddSlide(b.AddMaster(), TextShape("Hello", -1), {"Hello"});
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  uint16_t line[8] = {};
  int err = 0;
  EXPECT_EQ(o.viewer()->CapturePageFirstLine(1, line, 8, &err), 5);
  EXPECT_EQ(std::u16string(line, line + 5), u"Hello");
}

// Character runs set the size the text is laid out in; runs that do not fit are dropped and the
// text keeps its master's look.
TEST(SlideDrawing, TextRunsAreRead) {
  auto height = [](const std::vector<uint8_t>& runs) {
    PptBuilder b;
    b.SlideSize(576, 432);
    b.AddSlide(b.AddMaster(), TextShape("Hello", -1, runs));
    const std::vector<uint8_t> file = b.Build();
    const auto o = OpenDeck(file);
    EXPECT_EQ(o.read_status, ERR_OK);
    _PPT_SLIDE* slide = o.viewer()->Slide(1);
    return slide && slide->Shapes().Count() ? slide->Shapes().At(0)->Txbox()->text_height : -1;
  };
  // Paragraph run over the 5 characters and the mark, no properties; then a character run.
  std::vector<uint8_t> big = OfficeArtBuilder::Ints({6});
  big.insert(big.end(), {0, 0, 0, 0, 0, 0});
  const std::vector<uint8_t> chars = OfficeArtBuilder::Ints({6, 0x20000});
  big.insert(big.end(), chars.begin(), chars.end());
  big.insert(big.end(), {60, 0});  // 60 points
  const int plain = height({});
  EXPECT_GT(plain, 0);
  EXPECT_GT(height(big), plain * 2);
  EXPECT_EQ(height({6, 0, 0}), plain);  // a cut run
}

// The master's footer placeholder is drawn on slides that show the master's objects.
TEST(SlideDrawing, FooterPlaceholderOfMaster) {
  PptBuilder b;
  b.SlideSize(576, 432);
  const int master = b.AddMaster(TextShape("Footer", -1, {}, 9));
  b.Last().records.push_back(testing_support::PptRecord(
      2032, OfficeArtBuilder::Ints({0xFFFFFF, 0, 0x808080, 0, 0xFF, 0xFF00, 0xFF0000, 0x00FFFF}), 1));
  b.AddSlide(master);
  b.AddSlide(master);
  b.Last().flags = 0;
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  ASSERT_EQ(o.viewer()->PageCount(), 2);
  ASSERT_EQ(o.viewer()->MasterAt(0)->Shapes().Count(), 0);  // kept apart as a placeholder
  // The placeholder is laid out again for the page with the drawing's own state: the viewer's
  // width policy, which the reader uses meanwhile, stays as it is.
  int err = 0;
  o.viewer()->SetCharWidthAlgorism(CHAR_WIDTH_VERT, &err);
  Canvas shown(o.viewer());
  shown.Draw(1);
  EXPECT_GT(DarkPixels(shown, 50, 50, 550, 300), 20);
  EXPECT_EQ(o.viewer()->CharWidthAlgorismType(), CHAR_WIDTH_VERT);
  Canvas hidden(o.viewer());
  hidden.Draw(2);
  EXPECT_EQ(DarkPixels(hidden, 50, 50, 550, 300), 0);
}

// A footer field of a master placeholder shows the footer text of the document's settings,
// whatever text id the placeholder's text style names.
TEST(SlideDrawing, FooterFieldShowsTheSettingsText) {
  using testing_support::PptContainer;
  using testing_support::PptRecord;
  for (bool with_settings : {true, false}) {
    SCOPED_TRACE(with_settings);
    PptBuilder b;
    b.SlideSize(576, 432);
    if (with_settings)
      b.document_records = {PptContainer(
          4057,
          {PptRecord(4058, {0, 0, 0x20, 0}),
           PptRecord(4026, OfficeArtBuilder::Utf16("Footer text", false), _PPT_HdFooters::kFooterText)},
          3)};
    const int master = b.AddMaster(TextShape("*", -1, {}, 9, PPT_FIELD_FOOTER));
    b.Last().records.push_back(testing_support::PptRecord(
        2032, OfficeArtBuilder::Ints({0xFFFFFF, 0, 0x808080, 0, 0xFF, 0xFF00, 0xFF0000, 0x00FFFF}), 1));
    b.AddSlide(master);
    const std::vector<uint8_t> file = b.Build();
    const auto o = OpenDeck(file);
    ASSERT_EQ(o.viewer()->PageCount(), 1);
    Canvas c(o.viewer());
    c.Draw(1);
    if (with_settings)
      EXPECT_GT(DarkPixels(c, 50, 50, 550, 300), 100);
    else
      EXPECT_EQ(DarkPixels(c, 50, 50, 550, 300), 0);
  }
}

// Extra text properties stand inside tags of the shape's client data; they reach the shape, and
// one too short for its layout is damage.
TEST(SlideDrawing, ExtraTextPropertiesInClientData) {
  for (size_t size : {12u, 6u}) {
    SCOPED_TRACE(size);
    OfficeArtBuilder b;
    BeginTextShape(b);
    b.Begin(0xF011).Begin(5000).Begin(5002).Begin(5003);
    b.Atom(4012, 0, std::vector<uint8_t>(size, 1));
    b.End().End().End().End();
    b.Begin(0xF00D).Atom(4000, 0, OfficeArtBuilder::Utf16("Hi", false)).End();
    b.End().End().End();
    PptBuilder deck;
    deck.AddSlide(deck.AddMaster(), b.Bytes());
    const std::vector<uint8_t> file = deck.Build();
    const auto o = OpenDeck(file);
    if (size < 12) {
      EXPECT_EQ(o.read_status, ERR_CORRUPT);
      continue;
    }
    EXPECT_EQ(o.read_status, ERR_OK);
    _PPT_SLIDE* slide = o.viewer()->Slide(1);
    ASSERT_TRUE(slide && slide->Shapes().Count() == 1);
    const auto* data = static_cast<_PPT_CLIENT_DATA*>(slide->Shapes().At(0)->Object()->ClientData());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text_props9.Size(), 12);
  }
}

// The document's fonts and picture bullets are kept by id; a damaged picture or font record
// is dropped without failing the document.
TEST(SlideDrawing, FontsAndPictureBulletsOfTheDocument) {
  using testing_support::PptContainer;
  using testing_support::PptRecord;
  std::vector<uint8_t> font = OfficeArtBuilder::Utf16("Wingdings", false);
  font.resize(64, 0);
  font.insert(font.end(), {2, 0, 4, 2});
  std::vector<uint8_t> picture = {0, 0};  // picture kind and a reserved byte
  const std::vector<uint8_t> blip = OfficeArtBuilder::DibBlip(0xFF0000);
  picture.insert(picture.end(), blip.begin(), blip.end());
  PptBuilder b;
  b.SlideSize(576, 432);
  b.document_records = {
      PptContainer(2005, {PptRecord(4023, font, 0), PptRecord(4023, {1, 2, 3}, 1)}),
      PptContainer(
          5000, {PptContainer(
                    5002, {PptContainer(5003, {PptContainer(2040, {PptRecord(2041, picture, 3),
                                                                   PptRecord(2041, {0, 0, 1, 2}, 4)})})})}),
  };
  b.AddSlide(b.AddMaster());
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  ASSERT_EQ(o.read_status, ERR_OK);
  _PPT_VIEWER* v = o.viewer();
  const _STRING* face = v->FontName(0);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->Length(), 9);
  EXPECT_EQ(face->GetAt(0), 'W');
  EXPECT_FALSE(v->FontName(1));
  EXPECT_FALSE(v->FontName(7));
  EXPECT_TRUE(v->HasBulletPicture(3));
  EXPECT_FALSE(v->HasBulletPicture(4));
  EXPECT_FALSE(v->HasBulletPicture(0));

  Canvas c(v);
  int err = 0;
  EXPECT_TRUE(v->DrawBulletPicture(c.dc.get(), 3, 100, 100, 50, 50, &err));
  EXPECT_EQ(err, 0);
  EXPECT_EQ(c.At(125, 125), kRed);
  EXPECT_TRUE(v->DrawBulletPicture(c.dc.get(), 4, 300, 100, 50, 50, &err));
  EXPECT_NE(c.At(325, 125), kRed);
}

// The document's header and footer settings of slides and of notes are kept apart.
TEST(SlideDrawing, HeaderSettingsOfSlidesAndNotes) {
  using testing_support::PptContainer;
  using testing_support::PptRecord;
  auto settings = [](uint16_t kind, uint16_t flags, const char* footer) {
    return PptContainer(
        4057,
        {PptRecord(4058, {0, 0, static_cast<uint8_t>(flags), 0}),
         PptRecord(4026, OfficeArtBuilder::Utf16(footer, false), _PPT_HdFooters::kFooterText)},
        kind);
  };
  PptBuilder b;
  b.document_records = {settings(3, 0x21, "Slides"), settings(4, 0x08, "Notes!"), settings(5, 0x01, "None")};
  b.AddSlide(b.AddMaster());
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  ASSERT_EQ(o.read_status, ERR_OK);
  const _PPT_HdFooters* slides = o.viewer()->Headers(_PPT_VIEWER::kSlideHeaders);
  const _PPT_HdFooters* notes = o.viewer()->Headers(_PPT_VIEWER::kNotesHeaders);
  ASSERT_TRUE(slides && notes);
  EXPECT_EQ(slides, o.viewer()->SlideHeaders());
  EXPECT_EQ(slides->flags, 0x21u);
  EXPECT_EQ(notes->flags, 0x08u);
  ASSERT_TRUE(slides->texts[_PPT_HdFooters::kFooterText] && notes->texts[_PPT_HdFooters::kFooterText]);
  EXPECT_EQ(slides->texts[_PPT_HdFooters::kFooterText]->Length(), 6);
  EXPECT_EQ(notes->texts[_PPT_HdFooters::kFooterText]->GetAt(5), '!');
  EXPECT_FALSE(o.viewer()->Headers(5));
}

// A linked range of slide text leaves its hit area on the page when drawn, once however often
// the page is drawn.
// A text shape whose first word links to the document's link 1; a placeholder of that type
// unless `placeholder` is -1.
std::vector<uint8_t> LinkedText(int placeholder = -1) {
  OfficeArtBuilder art;
  BeginTextShape(art);
  if (placeholder >= 0) {
    const std::vector<uint8_t> atom = {0, 0, 0, 0, static_cast<uint8_t>(placeholder), 0, 0, 0};
    art.Begin(0xF011).Atom(3011, 0, atom).End();
  }
  art.Begin(0xF00D).Atom(3999, 0, OfficeArtBuilder::Ints({4}));
  art.Atom(4000, 0, OfficeArtBuilder::Utf16("Hello world", false));
  art.Begin(4082).Atom(4083, 0, OfficeArtBuilder::Ints({0, 1, 0, 0})).End();
  art.Atom(4063, 0, OfficeArtBuilder::Ints({0, 5}));
  art.End().End().End().End();
  return art.Bytes();
}

std::vector<uint8_t> DocumentLinks() {
  using testing_support::PptContainer;
  using testing_support::PptRecord;
  const std::vector<uint8_t> link =
      PptContainer(4055, {PptRecord(4051, OfficeArtBuilder::Ints({1})),
                          PptRecord(4026, OfficeArtBuilder::Utf16("Home", false)),
                          PptRecord(4026, OfficeArtBuilder::Utf16("http://a.example", false))});
  return PptContainer(1033, {PptRecord(1034, OfficeArtBuilder::Ints({1})), link});
}

TEST(SlideDrawing, LinksOfMasterFooterPlaceholdersLeaveHitAreas) {
  PptBuilder b;
  b.SlideSize(576, 432);
  b.document_records = {DocumentLinks()};
  b.AddSlide(b.AddMaster(LinkedText(9)));
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  ASSERT_EQ(o.read_status, ERR_OK);
  _PPT_SLIDE* slide = o.viewer()->Slide(1);
  ASSERT_TRUE(slide);
  for (int drawing = 0; drawing < 2; ++drawing) {
    Canvas c(o.viewer());
    c.Draw(1);
    ASSERT_EQ(slide->HyperlinkCount(), 1) << "the slide keeps the footer's link once";
    _MS_HLink* area = slide->Hyperlink(40, 40, 520, 260);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->RectCount(), 1);
  }
}

TEST(SlideDrawing, TextLinksLeaveHitAreas) {
  PptBuilder b;
  b.SlideSize(576, 432);
  b.document_records = {DocumentLinks()};
  b.AddSlide(b.AddMaster(), LinkedText());
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  ASSERT_EQ(o.read_status, ERR_OK);
  _PPT_SLIDE* slide = o.viewer()->Slide(1);
  ASSERT_TRUE(slide);
  EXPECT_EQ(slide->HyperlinkCount(), 0);
  int rects = 0;
  for (int drawing = 0; drawing < 2; ++drawing) {
    Canvas c(o.viewer());
    c.Draw(1);
    ASSERT_EQ(slide->HyperlinkCount(), 1);
    _MS_HLink* area = slide->Hyperlink(40, 40, 520, 260);
    ASSERT_TRUE(area);
    if (drawing == 0) rects = area->RectCount();
    EXPECT_EQ(area->RectCount(), rects);
    // The text wraps after "Hello "; the area covers the linked word on the first line only.
    const _PPT_TxBx* box = slide->Shapes().At(0)->Txbox();
    ASSERT_EQ(area->RectCount(), 1);
    const HitRect& r = area->RectAt(0);
    EXPECT_GT(r.right, r.left);
    EXPECT_LT(r.right - r.left, box->text_width);
    EXPECT_LT(r.bottom - r.top, box->text_height);
    EXPECT_FALSE(slide->Hyperlink(0, 350, 600, 100));
  }
  EXPECT_GE(rects, 1);
}

// A shape's click link (its client data's) leaves the shape's box as a hit area, once however
// often the page is drawn; the group around it has no link of its own.
TEST(SlideDrawing, ShapeClickLinksLeaveHitAreas) {
  OfficeArtBuilder art;
  BeginTextShape(art);
  art.Begin(0xF011).Begin(4082).Atom(4083, 0, OfficeArtBuilder::Ints({0, 1, 4, 0})).End().End();
  art.End().End().End();
  PptBuilder b;
  b.SlideSize(576, 432);
  b.document_records = {DocumentLinks()};
  b.AddSlide(b.AddMaster(), art.Bytes());
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  ASSERT_EQ(o.read_status, ERR_OK);
  _PPT_SLIDE* slide = o.viewer()->Slide(1);
  ASSERT_TRUE(slide);
  for (int drawing = 0; drawing < 2; ++drawing) {
    Canvas c(o.viewer());
    c.Draw(1);
    ASSERT_EQ(slide->HyperlinkCount(), 1);
    _MS_HLink* area = slide->Hyperlink(250, 150, 0, 0);
    ASSERT_TRUE(area);
    ASSERT_TRUE(area->Hyperlink()->Target());
    EXPECT_EQ(area->Hyperlink()->Kind(), HLINK_TARGET_HTTP);
    ASSERT_EQ(area->RectCount(), 1);
    // The anchor's 48 to 528 by 48 to 288 master units, in document units.
    const HitRect& r = area->RectAt(0);
    EXPECT_EQ(r.left, 48 * 600 / 576);
    EXPECT_EQ(r.right, 528 * 600 / 576);
    EXPECT_EQ(r.top, 48 * 600 / 576);
    EXPECT_EQ(r.bottom, 288 * 600 / 576);
  }
}

TEST(SlideDrawing, MissingPageDrawsNothing) {
  PptBuilder b;
  b.SlideSize(576, 432);
  b.AddSlide(b.AddMaster());
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  Canvas c(o.viewer());
  c.Draw(5);
}

// Coordinates, sizes and insets at the ends of their range read, lay out and draw without
// arithmetic leaving it: every sum saturates.
TEST(SlideDrawing, ExtremeGeometryStaysInRange) {
  constexpr int32_t kMax = 0x7FFFFFFF;
  auto ppt_page = [](const std::vector<uint8_t>& drawing) {
    PptBuilder b;
    b.SlideSize(576, 432);
    b.AddSlide(b.AddMaster(), drawing);
    const std::vector<uint8_t> file = b.Build();
    const auto o = OpenDeck(file);
    EXPECT_EQ(o.read_status, ERR_OK);
    ASSERT_EQ(o.viewer()->PageCount(), 1);
    Canvas c(o.viewer());
    c.Draw(1);
  };
  {
    SCOPED_TRACE("text insets");
    OfficeArtBuilder d;
    BeginTextShape(d);
    d.Properties({{0x0081, kMax}, {0x0082, kMax}, {0x0083, 91440}, {0x0084, 91440}});
    d.Begin(0xF00D).Atom(4000, 0, OfficeArtBuilder::Utf16("Inset", false)).End();
    d.End().End().End();
    ppt_page(d.Bytes());
  }
  {
    SCOPED_TRACE("group child as wide as the range");
    OfficeArtBuilder d;
    d.Begin(0xF002).Atom(0xF008, 0, OfficeArtBuilder::Ints({3, 1027}));
    d.Begin(0xF003).Begin(0xF004).GroupBox(0, 0, 0, 0).Shape(0, 1024, 0x5).End();
    d.Begin(0xF003).Begin(0xF004).GroupBox(0, 0, 1, 1).Shape(0, 1025, 0x201);
    d.Atom(0xF010, 0, {48, 0, 48, 0, 0x10, 0x02, 0x20, 0x01}).End();
    d.Begin(0xF004).Shape(1, 1026, 0xA02);
    d.Properties({{0x0181, kBlue}, {0x01BF, 0x00100010}, {0x01C0, 0}, {0x01FF, 0x00080008}});
    d.ChildAnchor(0, 0, kMax, 1).End();
    d.End().End().End();
    ppt_page(d.Bytes());
  }
  // A group's child space at the lowest offset, and one so small its children scale past the range.
  for (const char* child_space :
       {"<a:chOff x=\"-2147483648\" y=\"-2147483648\"/><a:chExt cx=\"914400\" cy=\"914400\"/>",
        "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"1\" cy=\"1\"/>"}) {
    SCOPED_TRACE(child_space);
    testing::DeckParts deck;
    const std::string group =
        std::string(
            "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"5\" name=\"g\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
            "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1828800\" cy=\"1828800\"/>") +
        child_space + "</a:xfrm></p:grpSpPr>" +
        testing::Shape("", "<a:p><a:r><a:t>Far</a:t></a:r></a:p>", 0, 0, 2147483647, 457200) + "</p:grpSp>";
    deck.slides = {testing::SlideOf(group)};
    testing::ReadPptx read = testing::ReadDeck(deck);
    ASSERT_EQ(read.status, 0);
    ASSERT_EQ(read.Viewer()->PageCount(), 1);
    Canvas c(read.Viewer());
    c.Draw(1);
  }
}

// A linear gradient runs along its angle: 0 from left to right, 90 degrees from top to bottom,
// 270 from bottom to top; theme fills and the shape's own fill alike.
TEST(SlideDrawing, LinearGradientsRunAlongTheirAngle) {
  struct Case {
    const char* angle;
    bool vertical;
    bool reversed;
  } cases[] = {
      {"0", false, false}, {"5400000", true, false}, {"10800000", false, true}, {"16200000", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    std::string shape = testing::Shape("", "", 0, 0, 914400, 685800);
    const std::string fill = std::string(
                                 "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs>"
                                 "<a:gs pos=\"100000\"><a:srgbClr val=\"0000FF\"/></a:gs></a:gsLst>"
                                 "<a:lin ang=\"") +
                             c.angle + "\" scaled=\"0\"/></a:gradFill>";
    shape.insert(shape.find("</p:spPr>"), fill);
    testing::DeckParts deck;
    deck.presentation_extra = "<p:sldSz cx=\"914400\" cy=\"685800\"/>";  // an inch wide: the canvas
    deck.slides = {testing::SlideOf(shape)};
    testing::ReadPptx read = testing::ReadDeck(deck);
    ASSERT_EQ(read.status, 0);
    Canvas canvas(read.Viewer(), 600, 450);
    canvas.Draw(1);
    const int first = c.vertical ? canvas.At(300, 10) : canvas.At(10, 225);
    const int last = c.vertical ? canvas.At(300, 440) : canvas.At(590, 225);
    const int start = c.reversed ? last : first, end = c.reversed ? first : last;
    EXPECT_GT(start & 0xFF, 0xC0) << std::hex << start;  // red
    EXPECT_LT(start >> 16, 0x40) << std::hex << start;
    EXPECT_GT(end >> 16, 0xC0) << std::hex << end;  // blue
    EXPECT_LT(end & 0xFF, 0x40) << std::hex << end;
  }
}

// Open XML shapes store their unturned box: a bar turned a quarter stands upright, one turned
// a half lies as it was.
TEST(SlideDrawing, OpenXmlShapesTurnedAQuarterStandUpright) {
  struct Case {
    const char* rot;
    bool upright;
  } cases[] = {{"0", false}, {"5400000", true}, {"10800000", false}, {"16200000", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rot);
    // 0.8 x 0.2 inch, centred on the one-inch slide.
    std::string shape = testing::Shape("", "", 91440, 251460, 731520, 182880);
    shape.replace(shape.find("<a:xfrm>"), 8, std::string("<a:xfrm rot=\"") + c.rot + "\">");
    shape.insert(shape.find("</p:spPr>"), "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>");
    testing::DeckParts deck;
    deck.presentation_extra = "<p:sldSz cx=\"914400\" cy=\"685800\"/>";
    deck.slides = {testing::SlideOf(shape)};
    testing::ReadPptx read = testing::ReadDeck(deck);
    ASSERT_EQ(read.status, 0);
    Canvas canvas(read.Viewer(), 600, 450);
    canvas.Draw(1);
    EXPECT_EQ(canvas.At(300, 225), kRed);
    EXPECT_EQ(canvas.At(300, 40), c.upright ? kRed : kWhite);
    EXPECT_EQ(canvas.At(100, 225), c.upright ? kWhite : kRed);
  }
}

int CountPixels(const Canvas& c, bool red) {
  int n = 0;
  for (int y = 0; y < 450; ++y)
    for (int x = 0; x < 600; ++x) {
      const int v = c.At(x, y), r = v & 0xFF, b = v >> 16 & 0xFF, g = v >> 8 & 0xFF;
      if (g < 0x60 && (red ? r > 0xA0 && b < 0x60 : b > 0xA0 && r < 0x60)) ++n;
    }
  return n;
}

// The master's footer is drawn in the master's colours, the slide's shapes in the slide's own;
// the slide's master becomes the viewer's current master.
TEST(SlideDrawing, MasterFootersTakeTheMastersColours) {
  using testing_support::PptRecord;
  // Background white, text and lines red on the master, blue on the slide.
  const auto scheme = [](int text) {
    return PptRecord(
        2032, OfficeArtBuilder::Ints({0xFFFFFF, text, 0x808080, 0, 0xFF, 0xFF00, 0xFF0000, 0x00FFFF}), 1);
  };
  PptBuilder b;
  b.SlideSize(576, 432);
  const int master = b.AddMaster(TextShape("WWWWWW", -1, {}, 9));
  b.Last().records.push_back(scheme(kRed));
  b.AddSlide(master);
  b.Last().flags = 0x5;  // the master's objects and background, its own colours
  b.Last().records.push_back(scheme(kBlue));
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  ASSERT_EQ(o.viewer()->PageCount(), 1);
  EXPECT_EQ(o.viewer()->CurrentMaster(), nullptr);
  Canvas c(o.viewer());
  c.Draw(1);
  EXPECT_GT(CountPixels(c, true), 20);
  EXPECT_EQ(CountPixels(c, false), 0);
  EXPECT_EQ(o.viewer()->CurrentMaster(), o.viewer()->MasterAt(0));
}

// Open XML vertical text gives each digit a cell of its own: the column is as long as both.
// The shape keeps the size of its laid-out text, across and along its lines.
TEST(SlideDrawing, OpenXmlVerticalDigitsAndTheLaidOutTextSize) {
  for (const char* flow : {"horz", "vert", "vert270", "eaVert"}) {
    SCOPED_TRACE(flow);
    std::string body = "<a:p><a:r><a:t>12</a:t></a:r></a:p>";
    for (int i = 0; i < 5; ++i) body += "<a:p><a:r><a:t>3</a:t></a:r></a:p>";
    std::string shape = testing::Shape("", body, 0, 0, 914400, 914400);
    shape.replace(shape.find("<a:bodyPr/>"), 11, std::string("<a:bodyPr vert=\"") + flow + "\"/>");
    testing::DeckParts deck;
    deck.slides = {testing::SlideOf(shape)};
    testing::ReadPptx read = testing::ReadParts(testing::Parts(deck), 100000, testing_support::kDeckFont);
    ASSERT_EQ(read.status, 0);
    _DRAW_ITEM* item = testing::FirstItem(read.Slide(1));
    ASSERT_TRUE(item);
    auto* box = static_cast<_PPT_TxBx*>(item->ClientTextbox());
    ASSERT_TRUE(box && box->widths.Size() >= 2);
    ASSERT_GT(box->widths[1], 0);
    EXPECT_EQ(box->text_width, box->widths[0] + box->widths[1]);
    const bool vertical = std::string(flow) != "horz";
    EXPECT_EQ(item->content_width, vertical ? box->text_height : box->text_width);
    EXPECT_EQ(item->content_height, vertical ? box->text_width : box->text_height);
    // Six lines of 18-point text overflow an inch.
    EXPECT_GT(vertical ? item->content_width : item->content_height, item->width);
  }
}

// Text whose flow carries the older "vertical" name is still shown, down its column as the
// other downward flows are, rather than dropped from the slide.
TEST(SlideDrawing, OpenXmlTextOfTheOlderVerticalFlowIsDrawn) {
  for (const char* flow : {"horz", "vert", "vertical"}) {
    SCOPED_TRACE(flow);
    std::string shape = testing::Shape("", "<a:p><a:r><a:t>WWWW</a:t></a:r></a:p>", 0, 0, 914400, 914400);
    shape.replace(shape.find("<a:bodyPr/>"), 11, std::string("<a:bodyPr vert=\"") + flow + "\"/>");
    testing::DeckParts deck;
    deck.presentation_extra = "<p:sldSz cx=\"914400\" cy=\"914400\"/>";
    deck.slides = {testing::SlideOf(shape)};
    testing::ReadPptx read = testing::ReadParts(testing::Parts(deck), 100000, testing_support::kDeckFont);
    ASSERT_EQ(read.status, 0);
    Canvas canvas(read.Viewer(), 600, 600);
    canvas.Draw(1);
    int ink = 0, wide = 0, tall = 0;
    int left = 600, right = -1, top = 600, bottom = -1;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 600; ++x) {
        if (canvas.At(x, y) == kWhite) continue;
        ++ink;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    EXPECT_GT(ink, 200) << "the text is drawn";
    wide = right - left;
    tall = bottom - top;
    if (std::string(flow) == "horz")
      EXPECT_GT(wide, tall);
    else
      EXPECT_GT(tall, wide) << "down a column";
  }
}

// A slide whose layout relationship is missing follows no master, but its scheme colours still
// come from the deck's theme rather than from none at all.
TEST(SlideDrawing, OpenXmlSlideWithoutALayoutKeepsTheDecksTheme) {
  std::string shape = testing::Shape("", "", 0, 0, 914400, 914400);
  shape.insert(shape.find("</p:spPr>"), "<a:solidFill><a:schemeClr val=\"accent2\"/></a:solidFill>");
  testing::DeckParts deck;
  deck.presentation_extra = "<p:sldSz cx=\"914400\" cy=\"914400\"/>";
  deck.slides = {testing::SlideOf(shape), testing::SlideOf(shape)};
  std::map<std::string, std::string> parts = testing::Parts(deck);
  parts["ppt/slides/_rels/slide2.xml.rels"] = testing::Rels({});
  testing::ReadPptx read = testing::ReadParts(parts);
  ASSERT_EQ(read.status, 0);
  ASSERT_EQ(read.Viewer()->PageCount(), 2);
  constexpr int kAccent2 = 0x4D50C0;  // C0504D as 0xBBGGRR
  for (int page : {1, 2}) {
    Canvas canvas(read.Viewer(), 600, 600);
    canvas.Draw(page);
    EXPECT_EQ(canvas.At(300, 300), kAccent2) << page;
  }
}

}  // namespace
}  // namespace zq
