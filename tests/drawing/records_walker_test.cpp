// The OfficeArt walker and shape maker over hand-built record bytes.
#include <gtest/gtest.h>

#include "base/io/file.h"
#include "base/storage/compound_file.h"
#include "drawing/records/blip_store.h"
#include "drawing/records/shape_maker.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/line_style.h"
#include "drawing/style/text_style.h"
#include "framework/reader/doc_reader.h"
#include "model_fixture.h"
#include "support/compound_file_builder.h"
#include "support/officeart_builder.h"

namespace zq {
namespace {

using testing_support::KeepingReader;
using testing_support::OartProperty;
using testing_support::OfficeArtBuilder;
using testing_support::TestViewer;
using testing_support::WalkAll;

// Builds OfficeArt records in memory, walks them with a reader, and checks the finished objects,
// their styles and the status of the walk. Containers nest: kDg is the drawing, kSpgr a group and
// kSp one shape, whose properties end up in the fill, line, geometry and text styles of the object
// made from it. The viewer is attached to the reader before the walk, and default styles and the
// object list are found there. The last tests turn to picture records and to the store that lists
// them.
constexpr uint16_t kDg = 0xF002, kSpgr = 0xF003, kSp = 0xF004;

// The viewer is declared first and so destroyed last: the reader and its objects are gone before
// this reference is released.
struct Drawing {
  Ref<TestViewer> viewer;
  Owned<KeepingReader> reader;
  int status = 0;
};

// Attaches the viewer and any policy before the walk, and leaves the walk's result in status for
// the caller to judge, because some tests expect a failure. A null policy keeps the reader's own
// default. EXPECT is used since ASSERT cannot stand in a function that returns a value.
Drawing Read(const std::vector<uint8_t>& bytes, Owned<_DRAWOBJ_NEW_ALGORITHM> policy = nullptr) {
  Drawing d;
  int err = ERR_OK;
  d.viewer = TestViewer::New(&err);
  EXPECT_EQ(err, ERR_OK);
  d.reader = Make<KeepingReader>(nullptr, &err);
  EXPECT_EQ(err, ERR_OK);
  d.reader->AddRefViewer(d.viewer.get());
  if (policy) d.reader->SetDrawObjNewAlgorithm(std::move(policy));
  d.status = WalkAll(d.reader.get(), bytes);
  return d;
}

// A group of a filled rectangle and an ellipse, the group's own shape container first.
std::vector<uint8_t> GroupDrawing() {
  OfficeArtBuilder b;
  b.Begin(kDg).Begin(kSpgr);
  // The first shape container of a group describes the group itself, so it adds no child: three
  // containers make a group with two children.
  b.Begin(kSp).GroupBox(0, 0, 1000, 1000).Shape(0, 1024, 0x5).End();
  b.Begin(kSp)
      .Shape(1, 1025, 0x2)
      .Properties({{0x181, 0x0000FF}, {0x1CB, 25400}})
      .ChildAnchor(100, 200, 500, 600)
      .End();
  b.Begin(kSp).Shape(3, 1026, 0x2).ChildAnchor(900, 900, 600, 700).End();
  b.End().End();
  return b.Bytes();
}

TEST(RecordsWalker, GroupWithChildrenBecomesOneObjectWithStylesAndBoxes) {
  Drawing d = Read(GroupDrawing());
  ASSERT_EQ(d.status, ERR_OK);
  ASSERT_EQ(d.reader->objects.size(), 1u);
  auto* group = static_cast<_DRAW_GROUP*>(d.reader->objects[0].get());
  ASSERT_TRUE(group->IsGroup());
  EXPECT_EQ(group->id, 1024);
  ASSERT_EQ(group->ChildCount(), 2);
  auto* rect = static_cast<_DRAW_ITEM*>(group->ChildAt(0));
  auto* oval = static_cast<_DRAW_ITEM*>(group->ChildAt(1));
  EXPECT_EQ(rect->ShapeType(), 1);
  EXPECT_EQ(oval->ShapeType(), 3);
  EXPECT_EQ(rect->x, 100);
  EXPECT_EQ(rect->y, 200);
  EXPECT_EQ(rect->width, 400);
  // Corners in the other order give the same box.
  EXPECT_EQ(oval->x, 600);
  // From the corners (900, 900) and (600, 700), the smaller of each pair is the origin, 600 and
  // 700, which leaves a size of 300 by 200.
  EXPECT_EQ(oval->y, 700);
  EXPECT_EQ(oval->width, 300);
  EXPECT_EQ(oval->height, 200);
  auto* fill = static_cast<_MS_FILL_STYLE*>(rect->FillStyle());
  EXPECT_EQ(fill->colour, 0x0000FF);
  EXPECT_EQ(static_cast<_MS_LINE_STYLE*>(rect->LineStyle())->width, 25400);
  // The ellipse set nothing: it has the viewer's defaults.
  EXPECT_EQ(oval->LineStyle(), d.viewer->DefaultStyle(MS_STYLE_LINE));
  EXPECT_EQ(d.viewer->Objects()->FindItem(1024), group);
}

TEST(RecordsWalker, EqualPropertiesShareOneStyle) {
  OfficeArtBuilder b;
  b.Begin(kDg);
  for (int id = 1; id <= 3; ++id) b.Begin(kSp).Shape(1, id).Properties({{0x1C0, 0x123456}}).End();
  b.End();
  Drawing d = Read(b.Bytes());
  ASSERT_EQ(d.reader->objects.size(), 3u);
  auto line = [&](int i) { return static_cast<_DRAW_ITEM*>(d.reader->objects[i].get())->LineStyle(); };
  // Pointers are compared, not contents: the three shapes must refer to one style record.
  EXPECT_EQ(line(0), line(1));
  EXPECT_EQ(line(1), line(2));
  EXPECT_EQ(d.reader->objects[2]->order, 2);
}

TEST(RecordsWalker, SheetPolicyMakesShapesInsideTheDrawingGroupTopLevel) {
  OfficeArtBuilder b;
  b.Begin(kDg).Begin(kSpgr);
  b.Begin(kSp).Shape(1, 7).End();
  b.Begin(kSp).Shape(1, 8).End();
  b.End().End();
  int err = ERR_OK;
  // With this policy the group container directly inside the drawing makes no object, and each of
  // its shapes is handed over by itself.
  Drawing d = Read(b.Bytes(), _XLS_DRAW_NEW_ALGORITHM::New(nullptr, &err));
  ASSERT_EQ(d.status, ERR_OK);
  ASSERT_EQ(d.reader->objects.size(), 2u);
  EXPECT_FALSE(d.reader->objects[0]->IsGroup());
  EXPECT_EQ(d.reader->objects[1]->id, 8);
}

TEST(RecordsWalker, WordPolicyMakesSiblingGroupsTwoObjects) {
  OfficeArtBuilder b;
  b.Begin(kDg).Begin(kSpgr);
  b.Begin(kSp).GroupBox(0, 0, 100, 100).Shape(0, 1, 5).End();
  for (int g = 0; g < 2; ++g) {
    // The last End closes just the group's own kSp; the kSpgr stays open, so the shape on the next
    // line becomes its child, and the two End calls there close both.
    b.Begin(kSpgr).Begin(kSp).GroupBox(0, 0, 10, 10).Shape(0, 10 + g, 3).ChildAnchor(0, 0, 50, 50).End();
    b.Begin(kSp).Shape(1, 20 + g, 2).ChildAnchor(0, 0, 5, 5).End().End();
  }
  b.End().End();
  int err = ERR_OK;
  Drawing d = Read(b.Bytes(), _MS_DRAWOBJ_NEW_ALGORITHM::New(nullptr, &err));
  ASSERT_EQ(d.status, ERR_OK);
  ASSERT_EQ(d.reader->objects.size(), 3u);  // the drawing's own shape, then the two groups
  EXPECT_EQ(d.reader->objects[1]->id, 10);
  EXPECT_EQ(d.reader->objects[2]->id, 11);
  EXPECT_EQ(static_cast<_DRAW_GROUP*>(d.reader->objects[2].get())->ChildCount(), 1);
}

TEST(RecordsWalker, GroupContainerWithoutOwnShapeLeavesNoPendingGroup) {
  OfficeArtBuilder b;
  b.Begin(kDg).Begin(kSpgr);
  b.Begin(kSp).GroupBox(0, 0, 100, 100).Shape(0, 1).End();
  // No shape follows inside to complete the group this container opened. If that half-made group
  // were still pending, the next kSp would be taken for its description.
  b.Begin(kSpgr).End();  // describes nothing
  b.Begin(kSp).Shape(1, 2).ChildAnchor(0, 0, 10, 10).End();
  b.End().End();
  Drawing d = Read(b.Bytes());
  ASSERT_EQ(d.status, ERR_OK);
  ASSERT_EQ(d.reader->objects.size(), 1u);
  auto* group = static_cast<_DRAW_GROUP*>(d.reader->objects[0].get());
  // The empty container still takes the first child's place, which is why shape 2 is child 1.
  ASSERT_EQ(group->ChildCount(), 2);
  EXPECT_EQ(group->ChildAt(1)->id, 2);
  EXPECT_FALSE(group->ChildAt(1)->IsGroup());
}

TEST(RecordsWalker, HyperlinkAndHiddenBitOfTheGroupsOwnShapeLandOnTheGroup) {
  std::vector<uint8_t> link(20, 0);
  OfficeArtBuilder::PutU32(link, 0x08);  // a location follows
  OfficeArtBuilder::PutU32(link, 3);
  const std::vector<uint8_t> text = OfficeArtBuilder::Utf16("S2");
  link.insert(link.end(), text.begin(), text.end());
  OfficeArtBuilder b;
  b.Begin(kDg).Begin(kSpgr);
  // Both properties sit in the shape that describes the group, and that shape becomes no object of
  // its own; the reader has to carry them over to the group.
  b.Begin(kSp).GroupBox(0, 0, 10, 10).Shape(0, 1).Properties({{0x382, 0, link}, {0x3BF, 2}}).End();
  b.Begin(kSp).Shape(1, 2).End();
  b.End().End();
  Drawing d = Read(b.Bytes());
  ASSERT_EQ(d.status, ERR_OK);
  ASSERT_EQ(d.reader->objects.size(), 1u);
  _DRAW_BASE* group = d.reader->objects[0].get();
  ASSERT_NE(group->Hyperlink(), nullptr);
  EXPECT_EQ(group->Hyperlink()->Kind(), HLINK_TARGET_LOCATION);
  EXPECT_EQ(d.viewer->bookmarks, 1);
  EXPECT_TRUE(group->IsHidden());
  EXPECT_FALSE(static_cast<_DRAW_GROUP*>(group)->ChildAt(0)->IsHidden());
}

TEST(RecordsWalker, PictureFrameHasNoOutlineUnlessALineIsGiven) {
  OfficeArtBuilder b;
  b.Begin(kDg);
  b.Begin(kSp).Shape(75, 1).Properties({{0x104, 1}}).End();
  // The line property has the value 0. Its presence alone gives the frame a line, so zero must not
  // be read as not set.
  b.Begin(kSp).Shape(75, 2).Properties({{0x104, 1}, {0x1C0, 0}}).End();
  b.End();
  Drawing d = Read(b.Bytes());
  ASSERT_EQ(d.reader->objects.size(), 2u);
  auto line = [&](int i) { return static_cast<_DRAW_ITEM*>(d.reader->objects[i].get())->LineStyle(); };
  EXPECT_TRUE(line(0)->IsNull(d.viewer.get()));
  EXPECT_FALSE(line(1)->IsNull(d.viewer.get()));
}

TEST(RecordsWalker, BooleanWordsOnlyFromThePrimaryTable) {
  OfficeArtBuilder b;
  b.Begin(kDg).Begin(kSp).Shape(1, 1).Properties({{0x1C0, 5}}).Properties({{0x1FF, 0}}, 0xF121).End().End();
  Drawing d = Read(b.Bytes());
  ASSERT_EQ(d.reader->objects.size(), 1u);
  auto* line =
      static_cast<_MS_LINE_STYLE*>(static_cast<_DRAW_ITEM*>(d.reader->objects[0].get())->LineStyle());
  // Had the 0 for 0x1FF in the 0xF121 table been taken, the word would not have these bits.
  EXPECT_EQ(line->booleans, 0x00100010);
}

TEST(RecordsWalker, RotationIsWholeDegreesInRange) {
  OfficeArtBuilder b;
  b.Begin(kDg)
      .Begin(kSp)
      .Shape(1, 1)
      .Properties({{0x0004, static_cast<int32_t>(-90 * 65536 - 0x8000)}})
      .End()
      .End();
  Drawing d = Read(b.Bytes());
  ASSERT_EQ(d.reader->objects.size(), 1u);
  // The value is 16.16 fixed point: -90.5 degrees, which is 269.5 after adding 360, and the
  // fraction is dropped. Cutting it toward zero before adding 360 would give 270 instead.
  EXPECT_EQ(d.reader->objects[0]->Rotate(), 269);
}

TEST(RecordsWalker, FreeformWithVerticesOnlyIsAnOpenPolyline) {
  const std::vector<uint8_t> vertices = OfficeArtBuilder::Array16({0, 0, 100, 0, 50, 100}, 0xFFF0, 3);
  OfficeArtBuilder b;
  b.Begin(kDg)
      .Begin(kSp)
      .Shape(0, 1)
      .Properties({{0x145, 0, vertices}, {0x142, 100}, {0x143, 100}})
      .End()
      .End();
  Drawing d = Read(b.Bytes());
  ASSERT_EQ(d.reader->objects.size(), 1u);
  auto* item = static_cast<_DRAW_ITEM*>(d.reader->objects[0].get());
  ASSERT_NE(item->GeometryStyle(), nullptr);
  ASSERT_NE(item->GeometryStyle()->ClientPath(), nullptr);
  int err = ERR_OK;
  // The path is read only after MapRectBound has fitted the outline to a box. The geometry box is
  // 100 by 100 and the target 200 by 400, so the last vertex (50, 100) becomes (100, 400).
  item->MapRectBound(d.viewer.get(), nullptr, 0, 0, 200, 400, &err, 0);
  ASSERT_EQ(err, ERR_OK);
  ASSERT_NE(item->Path(), nullptr);
  EXPECT_EQ(item->Path()->Length(), 3);
  EXPECT_EQ(item->Path()->XAt(2), 100);
  EXPECT_EQ(item->Path()->YAt(2), 400);
}

// An array that counts more elements than it has room for gives no outline; its bytes are passed
// over, so the complex values after it (here the WordArt text) still read their own.
TEST(RecordsWalker, OvercountedArrayKeepsTheLaterComplexValues) {
  // The array has its element count in bytes 0 and 1, the room in bytes 2 and 3, the element size
  // in 4 and 5, then 12 bytes of points, 18 in all. Passing over just the two elements there is
  // room for would start the text 4 bytes too early.
  std::vector<uint8_t> vertices = OfficeArtBuilder::Array16({0, 0, 100, 0, 50, 100}, 4, 3);
  vertices[2] = 2;  // room for two of the three vertices
  OfficeArtBuilder b;
  b.Begin(kDg)
      .Begin(kSp)
      .Shape(136, 1)
      .Properties({{0x145, 0, vertices}, {0xC0, 0, OfficeArtBuilder::Utf16("Hi", true)}})
      .End()
      .End();
  Drawing d = Read(b.Bytes());
  ASSERT_EQ(d.status, ERR_OK);
  ASSERT_EQ(d.reader->objects.size(), 1u);
  auto* item = static_cast<_DRAW_ITEM*>(d.reader->objects[0].get());
  EXPECT_TRUE(!item->GeometryStyle() || !item->GeometryStyle()->ClientPath());
  ASSERT_NE(item->TextStyle(), nullptr);
  ASSERT_EQ(item->TextStyle()->Type(), TEXT_STYLE_GEO);
  const std::span<const uint16_t> text = static_cast<_MS_GEOTEXT_STYLE*>(item->TextStyle())->Text();
  EXPECT_EQ(std::vector<uint16_t>(text.begin(), text.end()), (std::vector<uint16_t>{'H', 'i'}));

  // The counts are unsigned: room for 40,000 elements is room enough for three.
  vertices[2] = 0x40, vertices[3] = 0x9C;
  // The two bytes set above are 0x9C40 in little-endian order: 40,000 unsigned, but -25,536 as a
  // signed 16-bit number, which would look too small for three elements.
  OfficeArtBuilder roomy;
  roomy.Begin(kDg).Begin(kSp).Shape(0, 1).Properties({{0x145, 0, vertices}}).End().End();
  d = Read(roomy.Bytes());
  ASSERT_EQ(d.reader->objects.size(), 1u);
  // The assignment to d released the first drawing and its objects, so item has to be fetched
  // anew.
  item = static_cast<_DRAW_ITEM*>(d.reader->objects[0].get());
  ASSERT_NE(item->GeometryStyle(), nullptr);
  EXPECT_NE(item->GeometryStyle()->ClientPath(), nullptr);
}

// Damaged streams: a status or a lost shape, never a crash or a hang.
TEST(RecordsWalker, DamagedStreams) {
  // Status and object count are checked together: an error loses the shape or group still being
  // read, while top-level shapes finished before it stay with the reader.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int status;
    size_t objects;
  };
  std::vector<Case> cases;
  cases.push_back({"fewer than 8 bytes", {0x0F, 0, 0x02, 0xF0}, ERR_OK, 0});
  {
    OfficeArtBuilder b;
    b.Begin(kDg).Begin(kSp).Shape(1, 1).End();
    b.RawHeader(0xF00B, 1, 600, {1, 2, 3});  // an atom cut short ends the drawing quietly
    cases.push_back({"truncated atom", b.Bytes(), ERR_OK, 1});
  }
  {
    OfficeArtBuilder b;
    b.RawHeader(kDg, 0, 5000).Begin(kSp).Shape(1, 1).End();  // a cut container keeps its children
    std::vector<uint8_t> bytes = b.Bytes();
    // The low four bits of the first byte mark a container when all are set; without them the 5000
    // would be the length of an atom, and the shape inside would not be walked.
    bytes[0] = 0x0F;
    cases.push_back({"truncated container", bytes, ERR_OK, 1});
  }
  {
    OfficeArtBuilder b;
    b.Begin(kDg).Begin(kSp).Shape(1, 1).Properties({{0x181, 0xFF}}).End().End();
    std::vector<uint8_t> bytes = b.Bytes();
    bytes.resize(bytes.size() - 3);  // the data ends inside the shape's last record
    cases.push_back({"shape cut inside its last record", bytes, ERR_OK, 1});
  }
  {
    OfficeArtBuilder b;
    b.Begin(kDg).Begin(kSp).Shape(1, 1).End().End();
    b.Begin(kSp).Shape(1, 2).Atom(0xF00A, 1, OfficeArtBuilder::Ints({3, 0})).End();
    std::vector<uint8_t> bytes = b.Bytes();
    // A length of 8 leaves room for no more than the header of the inner kSp, whose own length
    // then reaches past the drawing's end.
    bytes[4] = 8;  // the drawing container ends inside its shape's record
    cases.push_back({"child past its container", bytes, ERR_CORRUPT, 0});
  }
  {
    OfficeArtBuilder b;
    // The record's instance is its property count: 40 properties of 6 bytes need 240 bytes, and
    // there are 6.
    b.Begin(kDg).Begin(kSp).Shape(1, 1).Atom(0xF00B, 40, {1, 2, 3, 4, 5, 6}).End().End();
    cases.push_back({"property count beyond the table", b.Bytes(), ERR_CORRUPT, 0});
  }
  {
    OfficeArtBuilder b;
    b.Begin(kDg).Begin(kSp).Shape(1, 1);
    // Neither length has bytes behind it: one is negative, the other close to the largest 32-bit
    // integer, where adding it to a position could overflow. The shape must still come out.
    b.Properties({{0x186, -8, {}, true, true}, {0x0197, 0x7FFFFFF0, {}, true, true}, {0x181, 0xFF}});
    b.End().End();
    cases.push_back({"complex lengths that do not fit", b.Bytes(), ERR_OK, 1});
  }
  {
    OfficeArtBuilder b;
    b.Begin(kDg).Begin(kSp).Shape(1, 1).End();
    b.RawHeader(0xF00B, 1, 0xFFFFFFF0, {1, 2, 3});  // a negative length is damage, not a cut atom
    // The length of 600 above is merely too long, but 0xFFFFFFF0 is -16 as a signed number. The
    // shape before it is kept all the same.
    cases.push_back({"negative atom length", b.Bytes(), ERR_CORRUPT, 1});
  }
  {
    OfficeArtBuilder b;
    b.RawHeader(kDg, 0, 0x80000000).Begin(kSp).Shape(1, 1).End();
    std::vector<uint8_t> bytes = b.Bytes();
    bytes[0] = 0x0F;
    cases.push_back({"negative container length", bytes, ERR_CORRUPT, 0});
  }
  {
    OfficeArtBuilder b;
    b.Begin(kDg).Shape(1, 99).ChildAnchor(0, 0, 1, 1).Properties({{0x181, 1}}).End();
    cases.push_back({"shape records outside a shape container", b.Bytes(), ERR_OK, 0});
  }
  {
    OfficeArtBuilder b;
    b.Begin(kDg);
    // Each round closes its kSp but leaves its kSpgr open, so the groups nest 200 deep; the second
    // loop closes them. The walk must refuse such a depth, and no object appears because the
    // outermost group is never finished.
    for (int i = 0; i < 200; ++i) b.Begin(kSpgr).Begin(kSp).Shape(0, i).End();
    for (int i = 0; i < 200; ++i) b.End();
    b.End();
    cases.push_back({"groups nested without end", b.Bytes(), ERR_CORRUPT, 0});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawing d = Read(c.bytes);
    EXPECT_EQ(d.status, c.status);
    EXPECT_EQ(d.reader->objects.size(), c.objects);
  }
}

// What the host reports when a finished shape is handed to it ends the walk with that status.
TEST(RecordsWalker, HostFailureOnAFinishedShapeEndsTheWalk) {
  // Refuses each object it is offered and counts the offers, so that the test can tell whether the
  // walk went on after the refusal.
  class RefusingReader final : public _DRAWOBJ_READER {
   public:
    void ClientAddDrawObject(_DRAW_BASE*, int* err) override {
      ++offered;
      *err = ERR_NO_MEMORY;
    }
    int offered = 0;
  };
  OfficeArtBuilder b;
  b.Begin(kDg);
  b.Begin(kSp).Shape(1, 1).End();
  b.Begin(kSp).Shape(1, 2).End();
  b.Begin(kSp).Shape(1, 3).End();
  b.End();
  int err = ERR_OK;
  Ref<TestViewer> viewer = TestViewer::New(&err);
  Owned<RefusingReader> reader = Make<RefusingReader>(nullptr, &err);
  ASSERT_EQ(err, ERR_OK);
  reader->AddRefViewer(viewer.get());
  reader->ParsingBefore(&err);
  const std::vector<uint8_t> bytes = b.Bytes();
  // A result of -1 means there is no position to go on from; the reason is in err.
  EXPECT_EQ(reader->Parsing(std::span<const uint8_t>(bytes), 0, &err), -1);
  EXPECT_EQ(err, ERR_NO_MEMORY);
  EXPECT_EQ(reader->offered, 1);
}

// A picture fill lies over the fill that was read, or over nothing; pictures without a fill of
// their own share one style.
TEST(RecordsWalker, PictureFillLiesOverTheFillReadOrNothing) {
  OfficeArtBuilder b;
  b.Begin(kDg);
  b.Begin(kSp).Shape(75, 1).Properties({{0x104, 3}}).End();
  b.Begin(kSp).Shape(75, 2).Properties({{0x104, 3}}).End();
  b.Begin(kSp).Shape(75, 3).Properties({{0x104, 3}, {0x181, 0x00FF00}}).End();
  b.End();
  Drawing d = Read(b.Bytes());
  ASSERT_EQ(d.status, ERR_OK);
  ASSERT_EQ(d.reader->objects.size(), 3u);
  auto fill = [&](int i) { return static_cast<_DRAW_ITEM*>(d.reader->objects[i].get())->FillStyle(); };
  for (int i = 0; i < 3; ++i) ASSERT_EQ(fill(i)->Type(), FILL_STYLE_BLIP) << i;
  auto base = [&](int i) { return static_cast<_MS_BLIP_FILL_STYLE*>(fill(i))->BaseFill(); };
  EXPECT_EQ(base(0), nullptr);
  EXPECT_EQ(fill(0), fill(1));
  ASSERT_NE(base(2), nullptr);
  EXPECT_EQ(static_cast<_MS_FILL_STYLE*>(base(2))->colour, 0x00FF00);
}

// Every byte of a rich drawing changed in turn, and cut at every length: the walk ends, with or
// without a status, and what it made can be placed and drawn.
TEST(RecordsWalker, MutatedDrawingsNeverBreakTheReader) {
  OfficeArtBuilder b;
  b.Begin(kDg).Begin(kSpgr);
  b.Begin(kSp).GroupBox(0, 0, 1000, 1000).Shape(0, 1, 5).End();
  b.Begin(kSp).Shape(0, 2, 2).ChildAnchor(0, 0, 500, 500);
  b.Properties(
      {{0x145, 0, OfficeArtBuilder::Array16({0, 0, 100, 0, 50, 100, 0, 0}, 0xFFF0, 4)},
       {0x146, 0, OfficeArtBuilder::Array16({0x4000, 0x0002, 0x6001, static_cast<int16_t>(0x8000)}, 2, 4)},
       {0x0C0, 0, OfficeArtBuilder::Utf16("Hi")},
       {0x186, 0, OfficeArtBuilder::Blip(0x46A, std::vector<uint8_t>(40, 0xFF))},
       {0x197, 0, std::vector<uint8_t>(22, 1)},
       {0x004, 45 << 16}});
  b.End();
  b.Begin(kSpgr).Begin(kSp).GroupBox(0, 0, 10, 10).Shape(0, 3).ChildAnchor(500, 500, 1000, 1000).End();
  b.Begin(kSp).Shape(202, 4).ChildAnchor(1, 1, 9, 9).Properties({{0x080, 9}, {0x1C0, 0xFF}}).End().End();
  b.End().End();
  const std::vector<uint8_t> good = b.Bytes();
  {
    // The unchanged drawing must give the full tree first; otherwise the changed ones below might
    // be turned away early and test little.
    Drawing d = Read(good);
    ASSERT_EQ(d.status, ERR_OK);
    ASSERT_EQ(d.reader->objects.size(), 1u);
    auto* group = static_cast<_DRAW_GROUP*>(d.reader->objects[0].get());
    ASSERT_EQ(group->ChildCount(), 2);
    auto* freeform = static_cast<_DRAW_ITEM*>(group->ChildAt(0));
    EXPECT_TRUE(freeform->IsGeoText());
    EXPECT_EQ(freeform->Rotate(), 45);
    ASSERT_NE(freeform->GeometryStyle()->ClientPath(), nullptr);
    EXPECT_EQ(static_cast<_DRAW_GROUP*>(group->ChildAt(1))->ChildCount(), 1);
  }
  // Checks no result, since a status, a lost shape or an odd box are all acceptable here. The test
  // fails by a crash or a hang, in the walk or in the placing, emptiness test and cloning that
  // follow.
  auto exercise = [&](const std::vector<uint8_t>& bytes) {
    Drawing d = Read(bytes);
    for (const Ref<_DRAW_BASE>& object : d.reader->objects) {
      int status = ERR_OK;
      object->MapRectBound(d.viewer.get(), nullptr, 0, 0, 5000, 5000, &status, 0);
      object->IsEmptyDrawing(d.viewer.get());
      Ref<_DRAW_BASE> copy = object->Clone(&status);
    }
  };
  for (size_t i = 0; i < good.size(); ++i) {
    // 0x7F and 0xFF reach the signed limits when they land in the high byte of a length, while
    // adding one finds counts that are just too large. The cast wraps, so 0xFF becomes 0x00.
    for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x7F}, static_cast<uint8_t>(good[i] + 1)}) {
      std::vector<uint8_t> bytes = good;
      bytes[i] = value;
      exercise(bytes);
    }
    exercise(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(i)));
  }
}

TEST(RecordsWalker, StepsStayNearTheBudgetAndResume) {
  OfficeArtBuilder b;
  b.Begin(kDg);
  // A shape takes 8 bytes of container header, 16 for its shape atom and 14 for a table with one
  // property: 38 bytes, or about 15,200 for all 400, which is more than three budgets of 4096.
  for (int id = 1; id <= 400; ++id) b.Begin(kSp).Shape(1, id).Properties({{0x181, id}}).End();
  b.End();
  int err = ERR_OK;
  Ref<TestViewer> viewer = TestViewer::New(&err);
  Owned<KeepingReader> reader = Make<KeepingReader>(nullptr, &err);
  reader->AddRefViewer(viewer.get());
  reader->ParsingBefore(&err);
  const std::vector<uint8_t>& bytes = b.Bytes();
  int pos = 0, steps = 0;
  while (pos != -1 && pos < static_cast<int>(bytes.size())) {
    const int before = pos;
    // Position and status both go back into the next call, which must resume where the last one
    // stopped; ERR_CONTINUE is a normal status between steps, not a failure.
    pos = reader->Parsing(bytes, pos, &err);
    ASSERT_TRUE(err == ERR_OK || err == ERR_CONTINUE);
    if (pos != -1) {
      // The 64 spare bytes let a step finish the record it is in before it stops.
      EXPECT_LE(pos - before, 4096 + 64);
    }
    ++steps;
  }
  EXPECT_GT(steps, 2);
  EXPECT_EQ(reader->objects.size(), 400u);
}

TEST(RecordsBlips, RecognisedKindsAndWindows) {
  std::vector<uint8_t> png(60, 0);
  const uint8_t head[] = {1, 2, 3, 0x89, 'P', 'N', 'G', 13, 10};
  // The signature starts at the fourth of these bytes. Placed after 17 bytes of blip header it
  // lies 20 bytes in, and the three bytes of junk before it must be skipped.
  std::copy(std::begin(head), std::end(head), png.begin() + 17);
  struct Case {
    const char* name;
    std::vector<uint8_t> record;
    bool recognised;
    int kind;
    int offset;
  };
  // Offsets count from the start of the record, with 8 for its header. Then come a 16-byte
  // identifier and one more byte, 17 in all; a second identifier moves that to 33, as it moves the
  // emf from 36 to 52. The dib window starts 14 bytes earlier, 17 - 14 = 3, which is the size of a
  // bitmap file header.
  const Case cases[] = {
      {"png after junk", OfficeArtBuilder::Blip(0x6E0, png), true, 1, 8 + 20},
      {"jpeg", OfficeArtBuilder::Blip(0x46A, std::vector<uint8_t>(40)), true, 1, 8 + 17},
      {"jpeg with two identifiers", OfficeArtBuilder::Blip(0x6E3, std::vector<uint8_t>(40)), true, 1, 8 + 33},
      {"emf with two identifiers", OfficeArtBuilder::Blip(0x3D5, std::vector<uint8_t>(80)), true, 2, 8 + 52},
      {"emf", OfficeArtBuilder::Blip(0x3D4, std::vector<uint8_t>(80)), true, 2, 8 + 36},
      {"dib starts at its file header", OfficeArtBuilder::Blip(0x7A8, std::vector<uint8_t>(80)), true, 4,
       8 + 3},
      {"tiff", OfficeArtBuilder::Blip(0x6E5, std::vector<uint8_t>(40)), true, 1, 8 + 33},
      {"unknown instance", OfficeArtBuilder::Blip(0x123, std::vector<uint8_t>(40)), false, 0, 0},
      {"too short", OfficeArtBuilder::Blip(0x46A, std::vector<uint8_t>(20)), false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlipType type{};
    EXPECT_EQ(TestBlipType(c.record, false, &type), c.recognised);
    EXPECT_EQ(type.kind, c.kind);
    if (c.recognised) {
      EXPECT_EQ(type.offset, c.offset);
      EXPECT_EQ(type.offset + type.size, static_cast<int>(c.record.size()));
    }
  }
  // A record whose length runs past the bytes: refused in memory, clamped from a stream.
  std::vector<uint8_t> cut = OfficeArtBuilder::Blip(0x46A, std::vector<uint8_t>(40));
  // The header still announces the full body. From a stream the window is cut to what is there: it
  // starts at 8 + 17 = 25 and has 5 bytes.
  cut.resize(30);
  BlipType type;
  EXPECT_FALSE(TestBlipType(cut, false, &type));
  ASSERT_TRUE(TestBlipType(cut, true, &type));
  EXPECT_EQ(type.offset + type.size, 30);
}

TEST(RecordsBlips, StoreEntriesAndConsumedIds) {
  int err = ERR_OK;
  Owned<_DRAWOBJ_BSE> store = _DRAWOBJ_BSE::New(nullptr, 1, &err);
  std::vector<uint8_t> entry(36, 0);
  entry[0] = entry[1] = 5;
  entry[20] = 0x10;  // size
  entry[28] = 0x40;  // offset
  store->SetBlipStoreEntry(-1, entry, &err);
  ASSERT_EQ(err, ERR_OK);
  store->SetBlipStoreEntry(-1, entry, &err);  // beyond the announced count: the store grows
  ASSERT_EQ(err, ERR_OK);
  EXPECT_EQ(store->Count(), 2);
  EXPECT_EQ(store->Entry(1).size, 0x10);
  EXPECT_EQ(store->Entry(1).offset, 0x40);
  EXPECT_EQ(store->Entry(1).type, 0x0505);
  EXPECT_EQ(store->Entry(7).offset, -1);
  // An entry has 36 bytes; with 20, even the size field, which starts at byte 20, is missing.
  store->SetBlipStoreEntry(-1, std::vector<uint8_t>(20), &err);
  EXPECT_EQ(err, ERR_CORRUPT);

  Ref<TestViewer> viewer = TestViewer::New(&err);
  Owned<_DRAWOBJ_READER> reader = _DRAWOBJ_READER::New(nullptr, &err);
  const int first =
      reader->AddBlipParse(viewer.get(), OfficeArtBuilder::Blip(0x123, std::vector<uint8_t>(40)), {}, &err);
  const int second =
      reader->AddBlipParse(viewer.get(), OfficeArtBuilder::Blip(0x46A, std::vector<uint8_t>(40)), {}, &err);
  // The first picture is of an unknown kind and yet uses up an id, so the numbering of later
  // pictures does not depend on whether earlier ones could be recognised.
  EXPECT_EQ(first, 0x0F000000);
  EXPECT_EQ(second, first + 1);
}

class PictureReader final : public _DOC_READER {};

TEST(RecordsBlips, StoreEntriesQueueTheirPicturesFromTheDelayStream) {
  int err = ERR_OK;
  Ref<TestViewer> viewer = TestViewer::New(&err);
  Ref<PictureReader> doc = Make<PictureReader>(nullptr, &err);
  doc->DocConstruct(&err);
  doc->SetViewer(viewer.get());
  ASSERT_EQ(err, ERR_OK);

  std::vector<uint8_t> delay(100, 0);
  const std::vector<uint8_t> blip = OfficeArtBuilder::Blip(0x46A, std::vector<uint8_t>(60, 0xFF));
  delay.insert(delay.end(), blip.begin(), blip.end());
  testing::CompoundFileBuilder builder;
  builder.AddStream(u"Pictures", delay);
  const std::vector<uint8_t> file_bytes = builder.Build();
  Ref<_File> file =
      Mem_File::Open(nullptr, file_bytes.data(), static_cast<int32_t>(file_bytes.size()), false, &err);
  Ref<_RootStorage> root = _RootStorage::OpenStorageFile(nullptr, file.get(), &err);
  Ref<_Stream> stream = root->OpenStream(u"Pictures", &err);
  ASSERT_EQ(err, ERR_OK);

  // Writes the size at byte 20 and the offset at byte 28, lowest byte first: an offset of 5000
  // (0x1388) is stored as 88 13 00 00.
  auto entry = [](uint32_t size, uint32_t offset) {
    std::vector<uint8_t> e(36, 0);
    e[0] = e[1] = 5;
    for (int i = 0; i < 4; ++i)
      e[20 + i] = static_cast<uint8_t>(size >> (8 * i)), e[28 + i] = static_cast<uint8_t>(offset >> (8 * i));
    return e;
  };
  OfficeArtBuilder b;
  b.Begin(0xF000).Begin(0xF001, 3);
  b.Atom(0xF007, 2, entry(static_cast<uint32_t>(blip.size()), 100));
  b.Atom(0xF007, 2, entry(100000, 100));  // claims more than the stream holds
  b.Atom(0xF007, 2, entry(50, 5000));     // past the stream
  b.End().End();
  Owned<KeepingReader> reader = Make<KeepingReader>(nullptr, &err);
  reader->AddRefViewer(viewer.get());
  ASSERT_EQ(WalkAll(reader.get(), b.Bytes()), ERR_OK);
  ASSERT_NE(reader->BlipStore(), nullptr);
  // Numbers in the store count from 1, and 0 stands for no picture. The first entry fits exactly;
  // the second claims too much and still gets an id; the third starts beyond the end and gives 0,
  // without an error.
  EXPECT_EQ(reader->AddStoreBlip(viewer.get(), stream.get(), 1, &err), 0x0F000000);
  EXPECT_EQ(reader->AddStoreBlip(viewer.get(), stream.get(), 2, &err), 0x0F000001);
  EXPECT_EQ(reader->AddStoreBlip(viewer.get(), stream.get(), 3, &err), 0);
  EXPECT_EQ(reader->AddStoreBlip(viewer.get(), stream.get(), 0, &err), 0);
  EXPECT_EQ(err, ERR_OK);
  EXPECT_EQ(doc->ImageLoader()->Count(), 2);
  reader->ReleaseViewer();
  doc->SetViewer(nullptr);
}

}  // namespace
}  // namespace zq
