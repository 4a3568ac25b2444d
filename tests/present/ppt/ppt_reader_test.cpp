#include <gtest/gtest.h>

#include <algorithm>

#include "../../graphics/image/picture_builders.h"
#include "graphics/image/image_loader.h"
#include "present/ppt/ppt_doc.h"
#include "present/ppt/ppt_fixture.h"
#include "present/ppt/text_records.h"
#include "support/compound_file_builder.h"
#include "support/officeart_builder.h"
#include "support/ppt_builder.h"

namespace zq {
namespace {

using testing_support::BeginTextShape;
using testing_support::OfficeArtBuilder;
using testing_support::OpenDeck;
using testing_support::PptBuilder;
using testing_support::PptRecord;

std::vector<uint8_t> Deck(PptBuilder& b, int slides) {
  const int master = b.AddMaster();
  for (int i = 0; i < slides; ++i) b.AddSlide(master, {}, {"Slide " + std::to_string(i + 1)});
  return b.Build();
}

TEST(PptReader, ReadsMastersThenSlidesAsPages) {
  PptBuilder b;
  const std::vector<uint8_t> file = Deck(b, 3);
  const auto o = OpenDeck(file);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.read_status, ERR_OK);
  EXPECT_TRUE(o.doc->IsReadingEnded());
  EXPECT_TRUE(o.doc->IsAlignDone());
  _PPT_VIEWER* v = o.viewer();
  EXPECT_EQ(v->PageCount(), 3);
  ASSERT_EQ(v->MasterCount(), 1);
  for (int page = 1; page <= 3; ++page) {
    _PPT_SLIDE* slide = v->Slide(page);
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->page_number, page);
    EXPECT_EQ(slide->width, 6000);  // 10 inches of 576 master units
    EXPECT_EQ(slide->height, 4500);
    EXPECT_EQ(slide->master_id, v->MasterAt(0)->slide_id);
    EXPECT_EQ(slide->read_complete, 1);
  }
  EXPECT_TRUE(v->FindMaster(v->MasterAt(0)->slide_id));
}

// A presentation saved with its master and no slide has no slide list at all: reading ends
// cleanly with the master read and no page, as the authoring program shows no slide either.
TEST(PptReader, MasterWithoutSlidesReadsToNoPage) {
  PptBuilder b;
  const std::vector<uint8_t> file = Deck(b, 0);
  const auto o = OpenDeck(file);
  ASSERT_TRUE(o.doc);
  EXPECT_EQ(o.read_status, ERR_OK);
  EXPECT_TRUE(o.doc->IsReadingEnded());
  EXPECT_TRUE(o.doc->IsAlignDone());
  EXPECT_EQ(o.viewer()->PageCount(), 0);
  EXPECT_EQ(o.viewer()->MasterCount(), 1);
  EXPECT_FALSE(o.viewer()->Slide(1));
}

TEST(PptReader, PagesWithoutDocumentAtomAndNumbersFromOne) {
  PptBuilder b;
  b.NoDocumentAtom();
  const std::vector<uint8_t> file = Deck(b, 1);
  const auto o = OpenDeck(file);
  ASSERT_TRUE(o.doc);
  ASSERT_EQ(o.viewer()->PageCount(), 1);
  EXPECT_EQ(o.viewer()->Slide(1)->width, _PPT_VIEWER::kDefaultWidth);
  EXPECT_EQ(o.viewer()->Slide(1)->height, _PPT_VIEWER::kDefaultHeight);

  PptBuilder zero;
  zero.FirstSlideNumber(0).SlideSize(1152, 576);
  const std::vector<uint8_t> file2 = Deck(zero, 2);
  const auto z = OpenDeck(file2);
  EXPECT_EQ(z.viewer()->FirstSlideNumber(), 1);
  EXPECT_EQ(z.viewer()->Slide(2)->page_number, 2);
  EXPECT_EQ(z.viewer()->Slide(2)->width, 1200);
}

// The Current User atom decides whether reading starts at all.
TEST(PptReader, CurrentUserAtom) {
  struct Case {
    const char* name;
    bool omit_names;
    uint32_t token;
    int status;
    int pages;
  };
  const Case cases[] = {
      {"with user names", false, 0xE391C05Fu, ERR_OK, 2},
      {"without user names", true, 0xE391C05Fu, ERR_OK, 2},
      {"unknown token", false, 0x12345678u, ERR_OK, 2},
      {"encrypted", false, 0xF3D1C4DFu, ERR_PASSWORD_REQUIRED, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PptBuilder b;
    b.omit_user_names = c.omit_names;
    b.header_token = c.token;
    const std::vector<uint8_t> file = Deck(b, 2);
    const auto o = OpenDeck(file);
    ASSERT_TRUE(o.doc);
    EXPECT_EQ(o.read_status, c.status);
    EXPECT_TRUE(o.doc->IsReadingEnded());
    EXPECT_TRUE(o.doc->IsAlignDone());
    EXPECT_EQ(o.viewer()->PageCount(), c.pages);
  }
}

// A stray or damaged text record of the slide list costs only its own text: characters with no
// text header before them, properties that do not read.
TEST(PptReader, StrayListTextsCostOnlyThemselves) {
  struct Case {
    const char* name;
    std::vector<std::vector<uint8_t>> before, after;
  };
  const auto chars = PptRecord(4000, {'x', 0});
  const auto props = PptRecord(4001, {0xFF});
  const Case cases[] = {
      {"characters without a text header", {chars}, {}},
      {"properties that do not read", {}, {props}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PptBuilder b;
    b.slide_list_before = c.before;
    b.slide_list_after = c.after;
    const std::vector<uint8_t> file = Deck(b, 2);
    const auto o = OpenDeck(file);
    ASSERT_TRUE(o.doc);
    EXPECT_EQ(o.read_status, ERR_OK);
    EXPECT_EQ(o.viewer()->PageCount(), 2);
  }
}

TEST(PptReader, NewestEditWinsAcrossSeveralEdits) {
  PptBuilder b;
  b.older_edits = 2;
  const std::vector<uint8_t> file = Deck(b, 2);
  const auto o = OpenDeck(file);
  EXPECT_EQ(o.read_status, ERR_OK);
  EXPECT_EQ(o.viewer()->PageCount(), 2);
}

// Damaged indexes end reading with a status, and loading still finishes.
TEST(PptReader, DamagedIndexEndsReading) {
  enum Damage { kEditLoop, kNoCurrentUserRecord, kNoDocumentEntry, kEditOutside };
  for (Damage d : {kEditLoop, kNoCurrentUserRecord, kNoDocumentEntry, kEditOutside}) {
    SCOPED_TRACE(d);
    PptBuilder b;
    const int master = b.AddMaster();
    b.AddSlide(master);
    std::vector<uint8_t> stream = b.DocumentStream();
    std::vector<uint8_t> user = b.CurrentUserStream();
    const uint32_t edit = b.newest_edit_offset;
    switch (d) {
      case kEditLoop:  // the previous edit is the edit itself
        zq::testing::CompoundFileBuilder::PutU32(stream, edit + 8 + 8, edit);
        break;
      case kNoCurrentUserRecord:
        zq::testing::CompoundFileBuilder::PutU16(user, 2, 4000);
        break;
      case kNoDocumentEntry:  // the document persist id names no entry
        zq::testing::CompoundFileBuilder::PutU32(stream, edit + 8 + 16, 77);
        break;
      case kEditOutside:
        zq::testing::CompoundFileBuilder::PutU32(user, 8 + 8, 0x7FFFFFF0u);
        break;
    }
    zq::testing::CompoundFileBuilder cf;
    cf.AddStream(u"PowerPoint Document", stream);
    cf.AddStream(u"Current User", user);
    const std::vector<uint8_t> file = cf.Build();
    const auto o = OpenDeck(file, 1000);
    ASSERT_TRUE(o.doc);
    EXPECT_EQ(o.read_status, ERR_CORRUPT);
    EXPECT_TRUE(o.doc->IsReadingEnded());
    EXPECT_TRUE(o.doc->IsAlignDone());
    EXPECT_LT(o.steps, 1000);
  }
}

// Containers nested past the limit end reading with a status; what was read stays.
TEST(PptReader, DeepNestingEndsReading) {
  for (int depth : {10, 200}) {
    SCOPED_TRACE(depth);
    PptBuilder b;
    const int master = b.AddMaster();
    b.AddSlide(master);
    std::vector<uint8_t> nested = testing_support::PptRecord(1002, {});
    for (int i = 0; i < depth; ++i) nested = testing_support::PptContainer(5000, {nested});
    b.Last().records.push_back(nested);
    const std::vector<uint8_t> file = b.Build();
    const auto o = OpenDeck(file);
    EXPECT_EQ(o.read_status, depth > 64 ? ERR_CORRUPT : ERR_OK);
    EXPECT_TRUE(o.doc->IsAlignDone());
    EXPECT_EQ(o.viewer()->PageCount(), 1);
  }
}

// A record claiming more than its container holds ends reading as damage, whether it is a
// container or an atom, in the document container or in a slide's; the slides read before it,
// and what the damaged slide held before it, stay.
TEST(PptReader, RecordPastItsContainerEndsReading) {
  for (const bool in_document : {true, false}) {
    for (const uint8_t version : {0x0, 0xF}) {
      SCOPED_TRACE(::testing::Message() << in_document << " " << int{version});
      PptBuilder b;
      const int master = b.AddMaster();
      b.AddSlide(master);
      b.AddSlide(master);
      std::vector<uint8_t> claiming = PptRecord(4080, std::vector<uint8_t>(16, 0), 0, version);
      zq::testing::CompoundFileBuilder::PutU32(claiming, 4, 0x7FFFFFFF);
      if (in_document) {
        b.document_records.push_back(claiming);
      } else {
        b.Last().records.push_back(claiming);
      }
      const std::vector<uint8_t> file = b.Build();
      const auto o = OpenDeck(file);
      EXPECT_EQ(o.read_status, ERR_CORRUPT);
      EXPECT_TRUE(o.doc->IsAlignDone());
      EXPECT_EQ(o.viewer()->PageCount(), in_document ? 0 : 2);
    }
  }
}

// Text master style records: one level without paragraph properties, and a size in points
// when `points` is not 0. Keys 5 and up name their level.
std::vector<uint8_t> MasterStyle(int key, int points) {
  std::vector<uint8_t> body = {1, 0};
  if (key >= 5) body.insert(body.end(), {0, 0});
  const std::vector<uint8_t> masks = OfficeArtBuilder::Ints({0, points ? 0x20000 : 0});
  body.insert(body.end(), masks.begin(), masks.end());
  if (points) body.insert(body.end(), {static_cast<uint8_t>(points), 0});
  return PptRecord(4003, body, static_cast<uint16_t>(key));
}

// A title master's centred styles start from its main master's, and the main master's body
// gives the deck its title style.
TEST(PptReader, MasterStylesDeriveAlongTheMasters) {
  PptBuilder b;
  const int main = b.AddMaster();
  b.Last().records.push_back(MasterStyle(1, 40));
  b.AddMaster();
  b.Last().master_id = main;
  b.Last().records.push_back(MasterStyle(5, 0));
  b.AddSlide(main);
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  EXPECT_EQ(o.read_status, ERR_OK);
  _PPT_VIEWER* v = o.viewer();
  ASSERT_EQ(v->MasterCount(), 2);
  const _PPT_STYLE* centred = v->MasterAt(1)->Styles()->Find(5);
  ASSERT_TRUE(centred && centred->Level(0));
  EXPECT_EQ(centred->Level(0)->chars->size, 4000);
  ASSERT_TRUE(v->TitleStyle() && v->TitleStyle()->Level(0));
  EXPECT_EQ(v->TitleStyle()->Level(0)->chars->size, 4000);
  EXPECT_EQ(v->TitleStyle()->Level(0)->para->alignment, 1);
}

// A slide placeholder whose text names no kind takes the style its master gives the kind.
TEST(PptReader, PlaceholderWithoutTextHeaderTakesTheMastersStyle) {
  for (int placeholder : {13, 14, -1}) {
    SCOPED_TRACE(placeholder);
    OfficeArtBuilder d;
    BeginTextShape(d);
    if (placeholder >= 0)
      d.Begin(0xF011).Atom(3011, 0, {0, 0, 0, 0, static_cast<uint8_t>(placeholder), 0, 0, 0}).End();
    d.Begin(0xF00D).Atom(4000, 0, OfficeArtBuilder::Utf16("Hi", false)).End();
    d.End().End().End();
    PptBuilder b;
    const int master = b.AddMaster();
    b.Last().records.push_back(MasterStyle(0, 44));
    b.Last().records.push_back(MasterStyle(1, 28));
    b.AddSlide(master, d.Bytes());
    const std::vector<uint8_t> file = b.Build();
    const auto o = OpenDeck(file);
    EXPECT_EQ(o.read_status, ERR_OK);
    _PPT_SLIDE* slide = o.viewer()->Slide(1);
    ASSERT_TRUE(slide && slide->Shapes().Count() == 1);
    const _PPT_STYLE* style = slide->Shapes().At(0)->Txbox()->Style();
    const _PPT_STYLE_LIST* styles = o.viewer()->MasterAt(0)->Styles();
    EXPECT_EQ(style, placeholder < 0 ? nullptr : styles->Find(placeholder == 13 ? 0 : 1));
  }
}

// A placeholder inside a group is laid out in its master's style as a top-level one is.
TEST(PptReader, GroupedPlaceholderTakesTheMastersStyle) {
  OfficeArtBuilder d;
  d.Begin(0xF002).Atom(0xF008, 0, OfficeArtBuilder::Ints({3, 1027}));
  d.Begin(0xF003).Begin(0xF004).GroupBox(0, 0, 0, 0).Shape(0, 1024, 0x5).End();
  d.Begin(0xF003).Begin(0xF004).GroupBox(48, 48, 528, 288).Shape(0, 1025, 0x201);
  d.Atom(0xF010, 0, {48, 0, 48, 0, 0x10, 0x02, 0x20, 0x01}).End();
  d.Begin(0xF004).Shape(202, 1026, 0xA02);
  d.Atom(0xF010, 0, {48, 0, 48, 0, 0x10, 0x02, 0x20, 0x01});
  d.Begin(0xF011).Atom(3011, 0, {0, 0, 0, 0, 14, 0, 0, 0}).End();
  d.Begin(0xF00D).Atom(4000, 0, OfficeArtBuilder::Utf16("Hi", false)).End();
  d.End().End().End().End();
  PptBuilder b;
  const int master = b.AddMaster();
  b.Last().records.push_back(MasterStyle(0, 44));
  b.Last().records.push_back(MasterStyle(1, 28));
  b.AddSlide(master, d.Bytes());
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  EXPECT_EQ(o.read_status, ERR_OK);
  _PPT_SLIDE* slide = o.viewer()->Slide(1);
  ASSERT_TRUE(slide && slide->Shapes().Count() == 1);
  _DRAW_BASE* group = slide->Shapes().At(0)->Object();
  ASSERT_TRUE(group->IsGroup());
  auto* child = static_cast<_DRAW_GROUP*>(group)->ChildAt(0);
  ASSERT_TRUE(child && child->Drawtype() == DRAW_TYPE_ITEM);
  auto* box = static_cast<_PPT_TxBx*>(static_cast<_DRAW_ITEM*>(child)->ClientTextbox());
  ASSERT_TRUE(box);
  EXPECT_EQ(box->Style(), o.viewer()->MasterAt(0)->Styles()->Find(1));
  EXPECT_TRUE(static_cast<_DRAW_ITEM*>(child)->TextStyle());
}

// A paragraph run of the file that covers several paragraphs gives each its own run; a count
// beyond the text ends at its final mark.
TEST(PptReader, ParagraphRunsAreKeptPerParagraph) {
  int err = 0;
  Ref<_STRING> text = _STRING::New(nullptr, 1, &err);
  for (char c : std::string("ab\rcd\ref")) text->Add(static_cast<uint16_t>(c), &err);
  // Runs of 4 ("ab\rc") and of all the rest, then one character run; no properties.
  std::vector<uint8_t> body = OfficeArtBuilder::Ints({4});
  body.insert(body.end(), {1, 0, 0, 0, 0, 0});
  const std::vector<uint8_t> rest = OfficeArtBuilder::Ints({100});
  body.insert(body.end(), rest.begin(), rest.end());
  body.insert(body.end(), {0, 0, 0, 0, 0, 0});
  const std::vector<uint8_t> chars = OfficeArtBuilder::Ints({9, 0});
  body.insert(body.end(), chars.begin(), chars.end());
  Ref<_PPT_StyleTxProp> runs = PptReadTextRuns(nullptr, text.get(), body, &err);
  ASSERT_EQ(err, ERR_OK);
  const int expected[][3] = {{0, 3, 1}, {3, 4, 1}, {4, 6, 0}, {6, 9, 0}};
  ASSERT_EQ(runs->ParaCount(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs->Para(i)->first, expected[i][0]);
    EXPECT_EQ(runs->Para(i)->end, expected[i][1]);
    EXPECT_EQ(runs->Para(i)->level, expected[i][2]);
  }
}

// A run that covers no character is passed over and the next run read: the second paragraph
// run and the second character run here hold the whole text.
TEST(PptReader, RunsOfNoCharactersArePassedOver) {
  int err = 0;
  Ref<_STRING> text = _STRING::New(nullptr, 1, &err);
  for (char c : std::string("ab")) text->Add(static_cast<uint16_t>(c), &err);
  std::vector<uint8_t> body;
  for (const int level : {2, 1}) {  // counts 0 and 3, no properties
    const std::vector<uint8_t> count = OfficeArtBuilder::Ints({level == 2 ? 0 : 3});
    body.insert(body.end(), count.begin(), count.end());
    body.insert(body.end(), {static_cast<uint8_t>(level), 0, 0, 0, 0, 0});
  }
  const std::vector<uint8_t> chars = OfficeArtBuilder::Ints({0, 0, 3, 0});
  body.insert(body.end(), chars.begin(), chars.end());
  Ref<_PPT_StyleTxProp> runs = PptReadTextRuns(nullptr, text.get(), body, &err);
  ASSERT_EQ(err, ERR_OK);
  ASSERT_EQ(runs->ParaCount(), 1);
  EXPECT_EQ(runs->Para(0)->first, 0);
  EXPECT_EQ(runs->Para(0)->end, 3);
  EXPECT_EQ(runs->Para(0)->level, 1);
}

// Field records name a character of the text; one that names none is dropped, and a record of
// the wrong size is damage. The ruler's fields come in their fixed order, tab sizes in 1/1152 inch.
TEST(PptReader, FieldAndRulerRecords) {
  const struct {
    int type;
    std::vector<uint8_t> body;
    int status;
    int at;  // the position that holds the field, -1 none
  } kFields[] = {
      {PPT_RECORD_SLIDE_NUMBER_FIELD, OfficeArtBuilder::Ints({1}), ERR_OK, 1},
      {PPT_RECORD_SLIDE_NUMBER_FIELD, OfficeArtBuilder::Ints({3}), ERR_OK, -1},
      {PPT_RECORD_SLIDE_NUMBER_FIELD, OfficeArtBuilder::Ints({-1}), ERR_OK, -1},
      {PPT_RECORD_SLIDE_NUMBER_FIELD, {1, 0, 0, 0, 0}, ERR_CORRUPT, -1},
      {PPT_RECORD_DATE_TIME_FIELD, OfficeArtBuilder::Ints({2, 7}), ERR_OK, 2},
  };
  for (const auto& c : kFields) {
    int err = 0;
    Ref<_PPT_TxBx> box = _PPT_TxBx::New(nullptr, &err);
    for (char ch : std::string("abc")) box->Add_Char(static_cast<uint16_t>(ch), &err);
    PptReadField(box.get(), c.type, c.body, &err);
    EXPECT_EQ(err, c.status) << c.type << " " << c.at;
    EXPECT_EQ(box->FieldCount(), c.at >= 0 ? 1 : 0) << c.type << " " << c.at;
    EXPECT_EQ(box->FieldAt(std::max(c.at, 0)), c.at >= 0 ? c.type : 0) << c.type;
  }
  auto ruler = [](std::vector<uint8_t> body, int* err) {
    Ref<_PPT_StyleTxProp> runs = _PPT_StyleTxProp::New(nullptr, false, err);
    PptReadRuler(runs.get(), body, err);
    return runs;
  };
  int err = 0;
  // Level count 2, default tab 576, then level 1's margin and indent and level 2's margin.
  std::vector<uint8_t> body = OfficeArtBuilder::Ints({0x3 | 0x8 | 0x100 | 0x10});
  body.insert(body.end(), {2, 0, 0x40, 0x02, 10, 0, 20, 0, 30, 0});
  Ref<_PPT_StyleTxProp> runs = ruler(body, &err);
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(runs->LevelCount(), 2);
  EXPECT_EQ(runs->default_tab, 1152);
  EXPECT_EQ(runs->LevelMargin(0), 10);
  EXPECT_EQ(runs->LevelIndent(0), 20);
  EXPECT_EQ(runs->LevelMargin(1), 30);
  EXPECT_EQ(runs->LevelIndent(1), -1);
  body.resize(body.size() - 1);  // the last field cut short
  ruler(body, &err);
  EXPECT_EQ(err, ERR_CORRUPT);
}

// Interactive records of the mouse passing over a shape or its text are not click links: the
// shape and its text keep the links of a click.
TEST(PptReader, MouseOverActionsAreNotLinks) {
  auto interactive = [](int instance, int id) {
    return PptRecord(4082, PptRecord(4083, OfficeArtBuilder::Ints({0, id, 0, 0})),
                     static_cast<uint16_t>(instance), 0xF);
  };
  auto link = [](int id, const char* target) {
    return testing_support::PptContainer(4055, {PptRecord(4051, OfficeArtBuilder::Ints({id})),
                                                PptRecord(4026, OfficeArtBuilder::Utf16("Name", false)),
                                                PptRecord(4026, OfficeArtBuilder::Utf16(target, false))});
  };
  std::vector<uint8_t> data = interactive(0, 1);
  const std::vector<uint8_t> hover = interactive(1, 2);
  data.insert(data.end(), hover.begin(), hover.end());
  OfficeArtBuilder d;
  BeginTextShape(d);
  d.Atom(0xF011, 0, data);
  d.Begin(0xF00D).Atom(4000, 0, OfficeArtBuilder::Utf16("Hello world", false));
  d.Begin(4082, 0).Atom(4083, 0, OfficeArtBuilder::Ints({0, 1, 0, 0})).End();
  d.Atom(4063, 0, OfficeArtBuilder::Ints({0, 5}));
  d.Begin(4082, 1).Atom(4083, 0, OfficeArtBuilder::Ints({0, 2, 0, 0})).End();
  d.Atom(4063, 1, OfficeArtBuilder::Ints({6, 11}));
  d.End().End().End().End();
  PptBuilder b;
  b.document_records = {
      testing_support::PptContainer(1033, {PptRecord(1034, OfficeArtBuilder::Ints({2})),
                                           link(1, "http://a.example"), link(2, "http://b.example")})};
  b.AddSlide(b.AddMaster(), d.Bytes());
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  EXPECT_EQ(o.read_status, ERR_OK);
  _PPT_SLIDE* slide = o.viewer()->Slide(1);
  ASSERT_TRUE(slide && slide->Shapes().Count() == 1);
  const auto* client = static_cast<_PPT_CLIENT_DATA*>(slide->Shapes().At(0)->Object()->ClientData());
  ASSERT_TRUE(client && client->hyperlink);
  EXPECT_EQ(client->hyperlink->Target()->GetAt(7), 'a');
  const _PPT_TxBx* box = slide->Shapes().At(0)->Txbox();
  ASSERT_EQ(box->InteractCount(), 1);
  EXPECT_EQ(box->Interact(0)->first, 0);
  EXPECT_EQ(box->Interact(0)->hyperlink, client->hyperlink.get());
}

TEST(PptReader, ChainLongerThanOneStepIsReadWhole) {
  PptBuilder b;
  b.older_edits = 400;  // each edit and directory is some 60 bytes: several steps
  const std::vector<uint8_t> file = Deck(b, 1);
  const auto o = OpenDeck(file);
  EXPECT_EQ(o.read_status, ERR_OK);
  EXPECT_EQ(o.viewer()->PageCount(), 1);
}

}  // namespace
// An empty client data record is no damage: the shapes after it and the slides after it are read.
// A shape container standing before a drawing's top group is a shape of its own, in the
// document's first drawing (the master's) as in a slide's.
TEST(PptReader, AShapeBeforeTheTopGroupIsMade) {
  OfficeArtBuilder d;
  d.Begin(0xF002).Atom(0xF008, 0, OfficeArtBuilder::Ints({2, 1026}));
  d.Begin(0xF004).Shape(1, 1025, 0xA00).Atom(0xF010, 0, {48, 0, 48, 0, 0x10, 0x02, 0x20, 0x01}).End();
  d.Begin(0xF003).Begin(0xF004).GroupBox(0, 0, 0, 0).Shape(0, 1024, 0x5).End().End();
  d.End();
  PptBuilder b;
  b.AddSlide(b.AddMaster(d.Bytes()), d.Bytes());
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  EXPECT_EQ(o.read_status, ERR_OK);
  ASSERT_EQ(o.viewer()->MasterCount(), 1);
  ASSERT_TRUE(o.viewer()->Slide(1));
  EXPECT_EQ(o.viewer()->MasterAt(0)->Shapes().Count(), 1);
  EXPECT_EQ(o.viewer()->Slide(1)->Shapes().Count(), 1);
}

TEST(PptReader, EmptyClientDataIsNoDamage) {
  for (size_t length : {size_t{0}, size_t{4}}) {
    SCOPED_TRACE(length);
    OfficeArtBuilder d;
    BeginTextShape(d);
    d.Atom(0xF011, 0, std::vector<uint8_t>(length, 0));
    d.Begin(0xF00D).Atom(4000, 0, OfficeArtBuilder::Utf16("One", false)).End();
    d.End();
    d.Begin(0xF004).Shape(202, 1026, 0xA00).Atom(0xF010, 0, {48, 0, 48, 0, 0x10, 0x02, 0x20, 0x01});
    d.Begin(0xF00D).Atom(4000, 0, OfficeArtBuilder::Utf16("Two", false)).End();
    d.End().End().End();
    PptBuilder b;
    const int master = b.AddMaster();
    b.AddSlide(master, d.Bytes());
    b.AddSlide(master, {}, {"Next"});
    const std::vector<uint8_t> file = b.Build();
    const auto o = OpenDeck(file);
    EXPECT_EQ(o.read_status, ERR_OK);
    ASSERT_EQ(o.viewer()->PageCount(), 2);
    ASSERT_TRUE(o.viewer()->Slide(1));
    EXPECT_EQ(o.viewer()->Slide(1)->Shapes().Count(), 2);
    EXPECT_EQ(o.viewer()->Slide(2)->read_complete, 1);
  }
}

// A group whose children carry only their slide rectangle (no child anchor) places them by it;
// a child anchor, when there is one, still wins.
TEST(PptReader, GroupChildrenAnchoredOnTheSlideKeepTheirBoxes) {
  auto slide_anchor = [](int16_t l, int16_t t, int16_t r, int16_t bottom) {
    std::vector<uint8_t> out;
    for (int16_t v : {t, l, r, bottom}) {
      out.push_back(static_cast<uint8_t>(v & 0xFF));
      out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    return out;
  };
  for (bool child_anchor : {false, true}) {
    SCOPED_TRACE(child_anchor);
    OfficeArtBuilder d;
    d.Begin(0xF002).Atom(0xF008, 0, OfficeArtBuilder::Ints({3, 1027}));
    d.Begin(0xF003).Begin(0xF004).GroupBox(0, 0, 0, 0).Shape(0, 1024, 0x5).End();
    d.Begin(0xF003).Begin(0xF004).GroupBox(48, 48, 528, 288).Shape(0, 1025, 0x201);
    d.Atom(0xF010, 0, slide_anchor(48, 48, 528, 288)).End();
    d.Begin(0xF004).Shape(1, 1026, 0xA02);
    d.Properties({{0x0181, 0x0000FF}, {0x01BF, 0x00100010}});
    if (child_anchor) d.ChildAnchor(288, 168, 528, 288);
    d.Atom(0xF010, 0, slide_anchor(48, 48, 288, 168)).End();
    d.End().End().End();
    PptBuilder b;
    b.AddSlide(b.AddMaster(), d.Bytes());
    const std::vector<uint8_t> file = b.Build();
    const auto o = OpenDeck(file);
    EXPECT_EQ(o.read_status, ERR_OK);
    _PPT_SLIDE* slide = o.viewer()->Slide(1);
    ASSERT_TRUE(slide && slide->Shapes().Count() == 1);
    _DRAW_BASE* group = slide->Shapes().At(0)->Object();
    ASSERT_TRUE(group->IsGroup());
    _DRAW_BASE* child = static_cast<_DRAW_GROUP*>(group)->ChildAt(0);
    ASSERT_TRUE(child);
    // The child fills the top-left quarter of the group, or the bottom-right one.
    EXPECT_GT(child->width, 0);
    EXPECT_NEAR(child->width * 2, group->width, 2);
    EXPECT_NEAR(child->height * 2, group->height, 2);
    EXPECT_NEAR(child->x - group->x, child_anchor ? group->width / 2 : 0, 2);
    EXPECT_NEAR(child->y - group->y, child_anchor ? group->height / 2 : 0, 2);
  }
}

// A large container is taken from the stream a bounded piece per reading step, never whole in
// one step.
TEST(PptReader, ALargeContainerIsReadOverManySteps) {
  constexpr int kFiller = 1 << 20;
  PptBuilder b;
  b.document_records = {testing_support::PptRecord(0x7777, std::vector<uint8_t>(kFiller, 0))};
  const std::vector<uint8_t> file = Deck(b, 1);
  auto o = OpenDeck(file, 0);
  ASSERT_TRUE(o.doc);
  int64_t most = 0;
  for (int n = 0; n < 100000 && !o.doc->IsReadingEnded(); ++n) {
    const int64_t before = o.root->BytesRead();
    int err = ERR_OK;
    o.doc->Reading(&err);
    ASSERT_EQ(err, ERR_OK);
    most = std::max(most, o.root->BytesRead() - before);
  }
  EXPECT_EQ(o.viewer()->PageCount(), 1);
  EXPECT_LT(most, kFiller / 4);
}

// The main stream is read a container at a time and a picture from its own record, never
// either stream whole: a deck whose streams hold a megabyte that no slide shows costs its
// reader a small part of that.
TEST(PptReader, StreamsAreReadInPieces) {
  constexpr int kFiller = 1 << 20;
  const std::vector<uint8_t> png = test::MakePng(2, 2, std::vector<uint8_t>(16, 0xFF));
  std::vector<uint8_t> blip_body(17, 0);  // identifier and tag
  blip_body.insert(blip_body.end(), png.begin(), png.end());
  const std::vector<uint8_t> blip = OfficeArtBuilder::Blip(0x6E0, blip_body);
  // One store entry: PNG on both platforms, its size at 20 and its place in the pictures at 28.
  std::vector<uint8_t> entry(36, 0);
  entry[0] = entry[1] = 6;
  for (int i = 0; i < 4; ++i) {
    entry[20 + i] = static_cast<uint8_t>(blip.size() >> (8 * i));
    entry[28 + i] = static_cast<uint8_t>(kFiller >> (8 * i));
  }
  OfficeArtBuilder group;
  group.Begin(0xF000).Atom(0xF006, 0, std::vector<uint8_t>(24, 0)).Begin(0xF001, 1).Atom(0xF007, 6, entry, 2);
  group.End().End();
  // A picture frame showing store entry 1.
  OfficeArtBuilder art;
  art.Begin(0xF002).Atom(0xF008, 0, OfficeArtBuilder::Ints({2, 1026}));
  art.Begin(0xF003).Begin(0xF004).GroupBox(0, 0, 0, 0).Shape(0, 1024, 0x5).End();
  art.Begin(0xF004).Shape(75, 1025, 0xA00).Properties({{0x4104, 1}});
  art.Atom(0xF010, 0, {48, 0, 48, 0, 0x10, 0x02, 0x20, 0x01});
  art.End().End().End();

  PptBuilder b;
  b.SlideSize(576, 432);
  b.document_records = {testing_support::PptContainer(1035, {group.Bytes()}),
                        testing_support::PptRecord(0x7777, std::vector<uint8_t>(kFiller, 0))};
  b.pictures.assign(kFiller, 0);
  b.pictures.insert(b.pictures.end(), blip.begin(), blip.end());
  const int master = b.AddMaster();
  b.AddSlide(master, art.Bytes());
  // The slide's container lies past a megabyte of the document's own records: the reader
  // reaches it without holding those again.
  const std::vector<uint8_t> file = b.Build();
  const auto o = OpenDeck(file);
  ASSERT_EQ(o.read_status, 0);
  ASSERT_EQ(o.viewer()->PageCount(), 1);
  _IMG_PARSE* loader = o.doc->ImageLoader();
  ASSERT_TRUE(loader);
  for (int guard = 0; guard < 1000 && !loader->IsEmpty(); ++guard) {
    int err = 0;
    loader->DoProgress(&err);
  }
  EXPECT_TRUE(o.viewer()->FindImage(1));
  // The document container is read once; the filler of the pictures stream never is.
  EXPECT_LT(o.root->BytesRead(), kFiller + kFiller / 4);
}

}  // namespace zq
