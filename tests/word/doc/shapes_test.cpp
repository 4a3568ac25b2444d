// Pictures and shapes of built .doc files: inline picture records in the "Data" stream, the
// drawing group with its shapes, and the anchors that place them.
#include <gtest/gtest.h>

#include "../../graphics/image/picture_builders.h"
#include "base/platform/memory.h"
#include "doc_fixture.h"
#include "drawing/model/draw_object.h"
#include "graphics/image/image_loader.h"
#include "support/doc_builder.h"
#include "support/officeart_builder.h"
#include "word/pages/pages.h"
#include "word/viewer/word_view.h"

namespace zq {
namespace {

using testing::Bytes;
using testing::Concat;
using testing::DocBuilder;
using testing::Sprm32;
using testing::Sprm8;
using testing_support::OartProperty;
using testing_support::OfficeArtBuilder;
using namespace testing_support;

constexpr uint16_t kSprmCFSpec = 0x0855;
constexpr uint16_t kSprmCPicLocation = 0x6A03;

void Put16(Bytes& b, size_t at, int v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

/// A PNG blip record: of `png` when given, else a signature only (it need not decode for
/// reading).
Bytes PngBlip(const Bytes& png = {}) {
  const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes body(17 + sizeof signature + 40, 0);
  std::copy(std::begin(signature), std::end(signature), body.begin() + 17);
  if (!png.empty()) {
    body.resize(17);
    body.insert(body.end(), png.begin(), png.end());
  }
  return OfficeArtBuilder::Blip(0x6E0, body);
}

/// An EMF blip record: ids, the 34-byte metafile header, then the data.
Bytes EmfBlip() {
  Bytes body(16 + 34 + 40, 0);
  return OfficeArtBuilder::Blip(0x3D4, body);
}

struct PicfSpec {
  int cb_header = 68;
  int goal_x = 2880, goal_y = 720;
  int crop_left = 720, crop_right = 720;
  int shape_type = 75;  // 0: no shape container
  bool metafile = false;
  int padding = 0;  // bytes of extra shape properties
  int64_t lcb_extra = 0;
  bool top_and_right_borders = false;
  bool blip = true;  // false: the shape container alone
  Bytes png = {};    // a picture that decodes
};

/// A picture record: the header, a shape container and the blip store entry with its blip.
Bytes Picf(const PicfSpec& s) {
  Bytes out(68, 0);
  Put16(out, 4, s.cb_header);
  Put16(out, 6, 0x64);
  Put16(out, 28, s.goal_x);
  Put16(out, 30, s.goal_y);
  Put16(out, 32, 1000);
  Put16(out, 34, 1000);
  Put16(out, 36, s.crop_left);
  Put16(out, 40, s.crop_right);
  if (s.top_and_right_borders) {
    // Single lines, 1 and 3 points wide, red.
    const uint8_t top[] = {8, 1, 6, 0}, right[] = {24, 1, 6, 0};
    std::copy(std::begin(top), std::end(top), out.begin() + 46);
    std::copy(std::begin(right), std::end(right), out.begin() + 58);
  }
  if (s.cb_header > 68) out.resize(static_cast<size_t>(s.cb_header), 0);
  OfficeArtBuilder art;
  if (s.shape_type) {
    art.Begin(0xF004).Shape(static_cast<uint16_t>(s.shape_type), 1025, 0xA00);
    std::vector<OartProperty> props = {{0x0104, 1}};
    if (s.padding) props.push_back({0x0380, 0, Bytes(static_cast<size_t>(s.padding), 'a')});
    art.Properties(props).End();
  }
  if (s.blip) {
    const Bytes blip = s.metafile ? EmfBlip() : PngBlip(s.png);
    Bytes fbse(36, 0);
    fbse[0] = fbse[1] = s.metafile ? 2 : 6;
    fbse[20] = static_cast<uint8_t>(blip.size());
    fbse.insert(fbse.end(), blip.begin(), blip.end());
    art.Atom(0xF007, s.metafile ? 2 : 6, fbse, 2);
  }
  out.insert(out.end(), art.Bytes().begin(), art.Bytes().end());
  const int64_t lcb = static_cast<int64_t>(out.size()) + s.lcb_extra;
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(lcb >> (8 * i));
  return out;
}

/// A document whose first character is an inline picture at Data offset 8.
Ref<_W_DOC> PictureDoc(const Bytes& picf, int* err) {
  static std::vector<Bytes> keep;  // the file bytes outlive the reader
  Bytes data(8, 0);
  data.insert(data.end(), picf.begin(), picf.end());
  DocBuilder b;
  b.Para(u"\x01 picture\r").Chars(0, 1, Concat({Sprm8(kSprmCFSpec, 1), Sprm32(kSprmCPicLocation, 8)}));
  b.DataStream(data);
  keep.push_back(b.Build());
  Ref<_W_DOC> doc = OpenDoc(keep.back(), err);
  if (*err) return nullptr;
  *err = ReadAll(doc.get());
  return doc;
}

_W_SPEC_CHAR* SpecRun(_W_DOC* doc) {
  const _W_BASE_CHAR* run = RunAt(doc->Document()->Story(kStoryMain)->FirstPara(), 0);
  return run && run->Type() == kRunSpec ? const_cast<_W_SPEC_CHAR*>(static_cast<const _W_SPEC_CHAR*>(run))
                                        : nullptr;
}

TEST(DocPictures, InlinePictureRecords) {
  const struct {
    const char* name;
    PicfSpec spec;
    int status;
    int type;  // -1: no object
  } cases[] = {
      {"a picture record makes a picture", {}, ERR_OK, kObjPicture},
      {"a header below 68 bytes holds no picture", {.cb_header = 60}, ERR_OK, -1},
      {"a record longer than the stream is damage", {.lcb_extra = 100000}, ERR_CORRUPT, -1},
      {"an inline WordArt shape becomes a drawing", {.shape_type = 136}, ERR_OK, kObjEmbedDraw},
      {"any other shape stays a picture", {.shape_type = 1}, ERR_OK, kObjPicture},
      {"a metafile keeps the picture", {.shape_type = 136, .metafile = true}, ERR_OK, kObjPicture},
      {"a shape beyond the first bytes read is read whole",
       {.shape_type = 150, .padding = 6000},
       ERR_OK,
       kObjEmbedDraw},
      {"a shape without a picture keeps its room", {.blip = false}, ERR_OK, kObjPicture},
      {"WordArt without a picture is still drawn", {.shape_type = 140, .blip = false}, ERR_OK, kObjEmbedDraw},
      {"nothing at all is no object", {.shape_type = 0, .blip = false}, ERR_OK, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int err = 0;
    Ref<_W_DOC> doc = PictureDoc(Picf(c.spec), &err);
    ASSERT_EQ(err, 0);
    _W_SPEC_CHAR* run = SpecRun(doc.get());
    ASSERT_TRUE(run);
    const int queued = doc->ImageLoader()->Count();
    Ref<_W_SPEC_DRAW_ITEM> object = doc->CreatePic(run, 0, &err);
    EXPECT_EQ(err, c.status);
    ASSERT_EQ(object ? object->Type() : -1, c.type);
    if (!object) continue;
    // 2880 twips less both crops, at 100 percent: one inch.
    EXPECT_EQ(object->width, 600);
    EXPECT_EQ(object->height, 300);
    EXPECT_EQ(doc->ImageLoader()->Count(), queued + (c.spec.blip ? 1 : 0))
        << "a picture is queued for decoding";
    if (object->Type() == kObjEmbedDraw) {
      auto* drawing = static_cast<_W_EMBED_DRAW*>(object.get());
      ASSERT_TRUE(drawing->Shape());
      EXPECT_EQ(drawing->Shape()->ShapeType(), c.spec.shape_type);
      EXPECT_EQ(drawing->Picture() != nullptr, c.spec.blip);
    }
  }
}

// Dropping the document's images (to give memory back) drops what its pictures decoded: the
// picture then has nothing to draw and waits for no decoding.
TEST(DocPictures, DroppingTheImagesDropsThePictures) {
  int err = 0;
  Ref<_W_DOC> doc = PictureDoc(Picf({.png = test::MakePng(2, 2, std::vector<uint8_t>(16, 0xFF))}), &err);
  ASSERT_EQ(err, 0);
  Ref<_W_SPEC_DRAW_ITEM> object = doc->CreatePic(SpecRun(doc.get()), 0, &err);
  ASSERT_TRUE(object && object->Type() == kObjPicture);
  auto* picture = static_cast<_W_PICTURE*>(object.get());
  auto* viewer = static_cast<_MS_VIEWER*>(doc->Viewer());
  EXPECT_TRUE(picture->IsDecoding(viewer));
  for (int n = 0; n < 100 && !doc->ImageLoader()->IsEmpty(); ++n) doc->ImageLoader()->DoProgress(&err);
  ASSERT_FALSE(picture->IsDecoding(viewer));
  Ref<_IMG_DRAW_ITEM> decoded = picture->DrawItem(viewer);
  ASSERT_TRUE(decoded);
  EXPECT_FALSE(picture->IsEMF(viewer));
  decoded = nullptr;
  viewer->DeleteAllImage();
  EXPECT_FALSE(picture->DrawItem(viewer));
  EXPECT_FALSE(picture->IsDecoding(viewer));
}

TEST(DocPictures, APictureIsReadWithoutTheRestOfTheDataStream) {
  // The picture's record stands first; other records fill the stream far beyond the budget.
  constexpr size_t kFiller = 24u << 20;
  Bytes data(8, 0);
  const Bytes picf = Picf({});
  data.insert(data.end(), picf.begin(), picf.end());
  data.resize(data.size() + kFiller, 0x5A);
  DocBuilder b;
  b.Para(u"\x01 picture\r").Chars(0, 1, Concat({Sprm8(kSprmCFSpec, 1), Sprm32(kSprmCPicLocation, 8)}));
  b.DataStream(std::move(data));
  const Bytes file = b.Build();
  ext_set_useable_space(8u << 20);
  int err = 0;
  Ref<_W_DOC> doc = OpenDoc(file, &err);
  if (doc) err = ReadAll(doc.get());
  Ref<_W_SPEC_DRAW_ITEM> object;
  if (!err && doc) object = doc->CreatePic(SpecRun(doc.get()), 0, &err);
  ext_init_useable_space();
  ASSERT_EQ(err, ERR_OK);
  ASSERT_TRUE(object && object->Type() == kObjPicture);
  EXPECT_LT(doc->DataWindow(&err).Stream()->BytesRead(), 1 << 20);
}

TEST(DocPictures, PictureBordersComeFromThePictureRecord) {
  int err = 0;
  Ref<_W_DOC> doc = PictureDoc(Picf({.top_and_right_borders = true}), &err);
  ASSERT_EQ(err, 0);
  Ref<_W_SPEC_DRAW_ITEM> object = doc->CreatePic(SpecRun(doc.get()), 0, &err);
  ASSERT_EQ(err, ERR_OK);
  ASSERT_TRUE(object && object->Type() == kObjPicture);
  const _W_PICTURE_STYLE* style = static_cast<_W_PICTURE*>(object.get())->Style();
  ASSERT_TRUE(style);
  const _W_DOCUMENT* model = doc->Document();
  ASSERT_TRUE(model->BrcAt(style->brc[0]));
  ASSERT_TRUE(model->BrcAt(style->brc[3]));
  EXPECT_EQ(model->BrcAt(style->brc[0])->LineWidth(), 8);
  EXPECT_EQ(model->BrcAt(style->brc[3])->LineWidth(), 24);
  EXPECT_EQ(style->brc[1], 0) << "no left border";
  EXPECT_EQ(style->brc[2], 0) << "no bottom border";
}

/// The drawing group (with a blip store of one delayed entry) and the main drawing: a group
/// holding red rectangle 1025 (with the given group-shape booleans) and ellipse 1026.
Bytes Drawings(int64_t blip_offset, int group_booleans = 0) {
  OfficeArtBuilder art;
  art.Begin(0xF000).Atom(0xF006, 0, OfficeArtBuilder::Ints({1027, 2, 2, 1, 1, 3}));
  Bytes fbse(36, 0);
  fbse[0] = fbse[1] = 6;
  fbse[20] = 80;
  for (int i = 0; i < 4; ++i) fbse[28 + i] = static_cast<uint8_t>(blip_offset >> (8 * i));
  art.Begin(0xF001, 1).Atom(0xF007, 6, fbse, 2).End();
  art.End();
  Bytes out = art.Bytes();
  out.push_back(0);  // the drawing's label
  OfficeArtBuilder dg;
  dg.Begin(0xF002, 1).Atom(0xF008, 1, OfficeArtBuilder::Ints({3, 1026}));
  dg.Begin(0xF003);
  dg.Begin(0xF004).GroupBox(0, 0, 0, 0).Shape(0, 1024, 0x5).End();
  std::vector<OartProperty> rectangle = {{0x0181, 0x0000FF}, {0x01BF, 0x00100010}};
  if (group_booleans) rectangle.push_back({0x03BF, group_booleans});
  dg.Begin(0xF004).Shape(1, 1025, 0xA00).Properties(rectangle).End();
  dg.Begin(0xF004).Shape(3, 1026, 0xA00).Properties({{0x0181, 0x00FF00}, {0x0186, 1}}).End();
  dg.End().End();
  out.insert(out.end(), dg.Bytes().begin(), dg.Bytes().end());
  return out;
}

Ref<_W_DOC> ShapeDoc(uint16_t flags, int32_t spid, Bytes drawings, int* err) {
  static std::vector<Bytes> keep;
  DocBuilder b;
  b.Para(u"\x08 anchored\r").Chars(0, 1, Sprm8(kSprmCFSpec, 1));
  b.ShapeAnchor(0, spid, 1440, 720, 2880, 1440, flags);
  b.Drawings(std::move(drawings));
  keep.push_back(b.Build());
  Ref<_W_DOC> doc = OpenDoc(keep.back(), err);
  if (*err) return nullptr;
  *err = ReadAll(doc.get());
  return doc;
}

/// The flag word of an anchor: frames, wrap kind and whether the shape lies behind the text.
constexpr uint16_t Flags(int bx, int by, int wr, bool below) {
  return static_cast<uint16_t>(bx << 1 | by << 3 | wr << 5 | (below ? 1 << 14 : 0));
}

TEST(DocShapes, AnchoredShapesComeFromTheDrawingGroup) {
  const struct {
    const char* name;
    uint16_t flags;
    int32_t spid;
    bool made, behind, wraps;
    int h_rel, v_rel;
    int group_booleans = 0;
  } cases[] = {
      {"in front, page frames", Flags(1, 1, 3, false), 1025, true, false, false, 1, 1},
      {"behind the text", Flags(1, 1, 3, true), 1025, true, true, false, 1, 1},
      {"behind the document by the shape's own bit", Flags(1, 1, 3, false), 1025, true, true, false, 1, 1,
       0x00200020},
      {"the shape's bit cleared", Flags(1, 1, 3, false), 1025, true, false, false, 1, 1, 0x00200000},
      {"square wrap, column and paragraph", Flags(2, 2, 2, false), 1025, true, false, true, 2, 2},
      // The first wrap kind of a .doc anchor floats with text around it, as its authoring
      // program shows it; it never stands in the line.
      {"wrap around", Flags(2, 2, 0, false), 1025, true, false, true, 2, 2},
      {"a wrap kind past the known ones", Flags(2, 2, 9, false), 1025, true, false, false, 2, 2},
      {"a shape the drawings do not have", Flags(1, 1, 3, false), 4000, false, false, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int err = 0;
    Ref<_W_DOC> doc = ShapeDoc(c.flags, c.spid, Drawings(-1, c.group_booleans), &err);
    ASSERT_EQ(err, 0);
    _W_SPEC_CHAR* run = SpecRun(doc.get());
    ASSERT_TRUE(run);
    EXPECT_FALSE(doc->CreateDraw(run, 5, &err)) << "no anchor at that character";
    Ref<_W_SPEC_DRAW_ITEM> object = doc->CreateDraw(run, 0, &err);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(object != nullptr, c.made);
    if (!object) continue;
    ASSERT_EQ(object->Type(), kObjDraw);
    auto* drawing = static_cast<_W_DRAW*>(object.get());
    EXPECT_EQ(drawing->Shape()->id, 1025);
    EXPECT_EQ(drawing->width, 600);
    EXPECT_EQ(drawing->height, 300);
    EXPECT_EQ(drawing->anchor.off_x, 600);
    EXPECT_EQ(drawing->anchor.off_y, 300);
    EXPECT_EQ(drawing->anchor.h_rel, c.h_rel);
    EXPECT_EQ(drawing->anchor.v_rel, c.v_rel);
    EXPECT_EQ(drawing->BehindText(), c.behind);
    EXPECT_TRUE(drawing->PosAbsolute());
    EXPECT_EQ(drawing->WrapObject(), c.wraps);
    EXPECT_EQ(drawing->WrapFlag(), (c.flags >> 5) & 0xF);
    EXPECT_EQ(drawing->WrapMargin(), 50);  // 1/12 inch between the shape and the text
    // Placed at the anchor's size for drawing.
    EXPECT_EQ(drawing->Shape()->width, 600);
    EXPECT_EQ(drawing->Shape()->height, 300);
  }
}

// Only the character an anchor names gets its shape: one lying between two anchors takes
// neither, so no shape is drawn twice.
TEST(DocShapes, AnAnchorBelongsToItsOwnCharacterOnly) {
  static std::vector<Bytes> keep;
  DocBuilder b;
  b.Para(u"\x08 \x08 \x08\r").Chars(0, 5, Sprm8(kSprmCFSpec, 1));
  b.ShapeAnchor(0, 1025, 1440, 720, 2880, 1440, Flags(1, 1, 3, false));
  b.ShapeAnchor(4, 1025, 1440, 720, 2880, 1440, Flags(1, 1, 3, false));
  b.Drawings(Drawings(-1));
  keep.push_back(b.Build());
  int err = ERR_OK;
  Ref<_W_DOC> doc = OpenDoc(keep.back(), &err);
  ASSERT_EQ(err, ERR_OK);
  ASSERT_EQ(ReadAll(doc.get()), ERR_OK);
  _W_SPEC_CHAR* run = SpecRun(doc.get());
  ASSERT_TRUE(run);
  EXPECT_TRUE(doc->CreateDraw(run, 0, &err));
  EXPECT_FALSE(doc->CreateDraw(run, 2, &err));
  EXPECT_TRUE(doc->CreateDraw(run, 4, &err));
  EXPECT_EQ(err, ERR_OK);
}

TEST(DocShapes, DamagedDrawingsLeaveTheText) {
  // A drawing container longer than the group, and a group too short to hold a record.
  Bytes long_container = Drawings(-1);
  long_container.resize(long_container.size() - 20);
  for (const Bytes& drawings : {long_container, Bytes(7, 0)}) {
    int err = 0;
    Ref<_W_DOC> doc = ShapeDoc(Flags(1, 1, 3, false), 1026, drawings, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(Narrow(TextOf(doc->Document()->Story(kStoryMain)->FirstPara())), "\x08 anchored/");
    _W_SPEC_CHAR* run = SpecRun(doc.get());
    ASSERT_TRUE(run);
    EXPECT_FALSE(doc->CreateDraw(run, 0, &err));
    EXPECT_EQ(err, 0);
  }
}

TEST(DocShapes, BlipStoreEntryOutsideTheFileMarksTheImageState) {
  int err = 0;
  Ref<_W_DOC> doc = ShapeDoc(Flags(1, 1, 3, false), 1025, Drawings(-1), &err);
  ASSERT_EQ(err, 0);
  const int queued = doc->ImageLoader()->Count();
  doc->AddImageLoader(1, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(doc->ImageLoader()->Count(), queued);
  EXPECT_TRUE(doc->Viewer()->ImageState() & IMAGE_STATE_PICTURE_FAILED);
}

/// The drawing group and one main drawing whose text boxes (shape type 202) are numbered from
/// 1025 and carry the given properties.
Bytes TextBoxDrawings(const std::vector<std::vector<OartProperty>>& boxes) {
  const int n = static_cast<int>(boxes.size());
  OfficeArtBuilder art;
  art.Begin(0xF000).Atom(0xF006, 0, OfficeArtBuilder::Ints({1025 + n, 2, 1, 1, 1, 1 + n})).End();
  Bytes drawings = art.Bytes();
  drawings.push_back(0);
  OfficeArtBuilder dg;
  dg.Begin(0xF002, 1).Atom(0xF008, 1, OfficeArtBuilder::Ints({1 + n, 1024 + n}));
  dg.Begin(0xF003).Begin(0xF004).GroupBox(0, 0, 0, 0).Shape(0, 1024, 0x5).End();
  for (int i = 0; i < n; ++i) dg.Begin(0xF004).Shape(202, 1025 + i, 0xA00).Properties(boxes[i]).End();
  dg.End().End();
  drawings.insert(drawings.end(), dg.Bytes().begin(), dg.Bytes().end());
  return drawings;
}

/// Runs the queued text-box jobs, as the loading turns do.
int RunTextBoxJobs(_W_DOC* doc) {
  int err = ERR_OK;
  for (int n = 0; n < 100 && !doc->TextBoxQueue()->IsEmpty() && !err; ++n)
    doc->TextBoxQueue()->DoProgress(&err);
  return err;
}

/// Lays the document out to the end, the text-box jobs taking their turns between layout steps.
void LayOut(_W_DOC* doc) {
  int err = ERR_OK;
  _VIEWER* viewer = doc->Viewer();
  viewer->AlignStart(&err);
  for (int n = 0; n < 1000 && !viewer->IsAlignDone(); ++n) {
    doc->TextBoxQueue()->DoProgress(&err);
    viewer->DoProgress(&err);
  }
}

_DRAW_ITEM* ShapeOf(_W_DOC* doc, int id) {
  return static_cast<_DRAW_ITEM*>(static_cast<_MS_VIEWER*>(doc->Viewer())->Objects()->FindItem(id));
}

// A text box's anchor queues its job: the box is laid out when the job runs, once however often
// layout meets the anchor, and until then its pages are not final.
TEST(DocShapes, TextBoxesAreLaidOutFromTheirStory) {
  const Bytes drawings = TextBoxDrawings({{{0x0080, 0x00010000}}});
  static Bytes file;
  DocBuilder b;
  b.Para(u"\x08 anchored\r").Chars(0, 1, Sprm8(kSprmCFSpec, 1));
  b.ShapeAnchor(0, 1025, 0, 0, 2880, 1440, Flags(1, 1, 3, false));
  b.Drawings(drawings);
  b.TextBox(1025, u"inside the box\rsecond\r");
  file = b.Build();
  int err = 0;
  Ref<_W_DOC> doc = OpenDoc(file, &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(ReadAll(doc.get()), 0);
  _W_SPEC_CHAR* run = SpecRun(doc.get());
  ASSERT_TRUE(run);
  Ref<_W_SPEC_DRAW_ITEM> object = doc->CreateDraw(run, 0, &err);
  ASSERT_EQ(err, 0);
  ASSERT_TRUE(object);
  EXPECT_EQ(doc->Document()->TextBoxShapes().FindItem(1025), ShapeOf(doc.get(), 1025));
  EXPECT_FALSE(doc->Document()->TextBoxAt(1025)) << "the box waits for its turn";
  EXPECT_EQ(doc->TextBoxQueue()->Count(), 1);
  EXPECT_TRUE(doc->Viewer()->IsAligning()) << "layout goes on while a box waits";
  // Meeting the anchor again queues nothing more.
  EXPECT_TRUE(doc->CreateDraw(run, 0, &err));
  EXPECT_EQ(doc->TextBoxQueue()->Count(), 1);
  ASSERT_EQ(RunTextBoxJobs(doc.get()), 0);
  EXPECT_TRUE(doc->TextBoxQueue()->IsEmpty());
  const _W_TXTBOX_INFO* box = doc->Document()->TextBoxAt(1025);
  ASSERT_TRUE(box) << "the box's text is laid out for drawing";
  EXPECT_EQ(Narrow(TextOf(box->first)), "inside the box/");
  EXPECT_EQ(Narrow(TextOf(box->last)), "second/");
  EXPECT_GT(box->first->height, 0);
  // Meeting the anchor again keeps the layout.
  Ref<_W_SPEC_DRAW_ITEM> again = doc->CreateDraw(run, 0, &err);
  EXPECT_TRUE(again);
  EXPECT_TRUE(doc->TextBoxQueue()->IsEmpty());
  EXPECT_EQ(doc->Document()->TextBoxAt(1025), box);
}

// A shape that carries no text is known as a text-box shape all the same, but gets no job; nor
// does one whose id no text-box table names.
TEST(DocShapes, OnlyShapesWithAStoryRangeAreQueued) {
  const Bytes drawings = TextBoxDrawings({{}, {{0x0080, 0x00010000}}});
  static Bytes file;
  DocBuilder b;
  b.Para(u"\x08\x08 anchored\r").Chars(0, 2, Sprm8(kSprmCFSpec, 1));
  b.ShapeAnchor(0, 1025, 0, 0, 2880, 1440, Flags(1, 1, 3, false));
  b.ShapeAnchor(1, 1026, 0, 2000, 2880, 1440, Flags(1, 1, 3, false));
  b.Drawings(drawings);
  file = b.Build();
  int err = 0;
  Ref<_W_DOC> doc = OpenDoc(file, &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(ReadAll(doc.get()), 0);
  _W_SPEC_CHAR* run = SpecRun(doc.get());
  ASSERT_TRUE(run);
  for (int cp : {0, 1}) EXPECT_TRUE(doc->CreateDraw(run, cp, &err));
  _DRAW_ITEM* plain = ShapeOf(doc.get(), 1025);
  ASSERT_TRUE(plain);
  EXPECT_EQ(doc->AddTextboxReader(plain, plain->TextStyle(), 100, 100, &err), -1);
  EXPECT_EQ(doc->Document()->TextBoxShapes().FindItem(1025), plain);
  EXPECT_TRUE(doc->TextBoxQueue()->IsEmpty()) << "1026 has text but no range in the text-box story";
  EXPECT_EQ(doc->Document()->TextBoxShapes().FindItem(1026), ShapeOf(doc.get(), 1026));
}

// A box that grows to fit its text takes the height of its lines, not of the closing mark.
// The text box is measured whatever its switches say; the text's own fit switch decides whether
// it grows.
TEST(DocShapes, ATextBoxGrowsToFitItsText) {
  struct Case {
    const char* what;
    std::vector<OartProperty> switches;
    bool fits;
  };
  const Case cases[] = {
      {"a text box without the setting", {}, false},
      {"the fit-shape word alone", {{0x00BE, 0x00010001}}, false},
      {"the text's fit switch", {{0x00BF, 0x00020002}}, true},
      {"the switch given but off", {{0x00BF, 0x00000002}}, false},
  };
  for (const Case& c : cases) {
    // Without the setting a text box keeps the size it was saved with, as in its authoring
    // program: its text is cut at the box's edge.
    SCOPED_TRACE(c.what);
    const bool fits = c.fits;
    std::vector<OartProperty> props = {{0x0080, 0x00010000}};
    props.insert(props.end(), c.switches.begin(), c.switches.end());
    const Bytes drawings = TextBoxDrawings({props});
    static Bytes file;
    DocBuilder b;
    b.Para(u"\x08 anchored\r").Chars(0, 1, Sprm8(kSprmCFSpec, 1));
    b.ShapeAnchor(0, 1025, 0, 0, 2880, 144, Flags(1, 1, 3, false));  // a tenth of an inch high
    b.Drawings(drawings);
    b.TextBox(1025, u"one\rtwo\rthree\r\r");
    file = b.Build();
    int err = 0;
    Ref<_W_DOC> doc = OpenDoc(file, &err);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(ReadAll(doc.get()), 0);
    Ref<_W_SPEC_DRAW_ITEM> object = doc->CreateDraw(SpecRun(doc.get()), 0, &err);
    ASSERT_EQ(err, 0);
    ASSERT_TRUE(object);
    ASSERT_EQ(RunTextBoxJobs(doc.get()), 0);
    const _W_TXTBOX_INFO* box = doc->Document()->TextBoxAt(1025);
    ASSERT_TRUE(box);
    int lines = 0;
    for (const _W_BASE_PARA* p = box->first; p != box->last; p = p->Next()) lines += p->height;
    ASSERT_GT(box->last->height, 0);
    // Default insets: 0.05 inch above and below.
    const int height = fits ? lines + 2 * (45720 / 1500) : 144 * 600 / 1440;
    _DRAW_ITEM* shape = ShapeOf(doc.get(), 1025);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->height, height);
    // The grown shape is placed again at its new size: it keeps an outline to stroke and fill.
    ASSERT_TRUE(shape->Path()) << "the outline went with the old size";
    EXPECT_GT(shape->Path()->Length(), 0);
    // The drawing placed before takes the size in the job, not when a page is drawn (finished
    // pages are drawn on several threads at once); one made after has it at once.
    EXPECT_EQ(object->height, height);
    Ref<_W_SPEC_DRAW_ITEM> again = doc->CreateDraw(SpecRun(doc.get()), 0, &err);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->height, height);
  }
}

// A text box inside a group is placed by its group: even set to fit its text it keeps the size
// its group gives it, as its authoring program saved it.
TEST(DocShapes, ATextBoxInAGroupKeepsTheSizeItsGroupGivesIt) {
  OfficeArtBuilder art;
  art.Begin(0xF000).Atom(0xF006, 0, OfficeArtBuilder::Ints({1027, 2, 2, 1, 1, 3})).End();
  Bytes drawings = art.Bytes();
  drawings.push_back(0);
  OfficeArtBuilder dg;
  dg.Begin(0xF002, 1).Atom(0xF008, 1, OfficeArtBuilder::Ints({3, 1026}));
  dg.Begin(0xF003).Begin(0xF004).GroupBox(0, 0, 0, 0).Shape(0, 1024, 0x5).End();
  dg.Begin(0xF003);
  dg.Begin(0xF004).GroupBox(0, 0, 1000, 1000).Shape(0, 1025, 0x201).End();
  dg.Begin(0xF004)
      .Shape(202, 1026, 0xA02)
      .ChildAnchor(0, 0, 1000, 100)
      .Properties({{0x0080, 0x00010000}, {0x00BE, 0x00010001}, {0x00BF, 0x00020002}})
      .End();
  dg.End();
  dg.End().End();
  drawings.insert(drawings.end(), dg.Bytes().begin(), dg.Bytes().end());
  static Bytes file;
  DocBuilder b;
  b.Para(u"\x08 anchored\r").Chars(0, 1, Sprm8(kSprmCFSpec, 1));
  b.ShapeAnchor(0, 1025, 0, 0, 2880, 1440, Flags(1, 1, 3, false));
  b.Drawings(drawings);
  b.TextBox(1026, u"one\rtwo\rthree\r\r");
  file = b.Build();
  int err = 0;
  Ref<_W_DOC> doc = OpenDoc(file, &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(ReadAll(doc.get()), 0);
  ASSERT_TRUE(doc->CreateDraw(SpecRun(doc.get()), 0, &err));
  _DRAW_ITEM* box = doc->Document()->TextBoxShapes().FindItem(1026);
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->is_child);
  const int height = box->height;
  ASSERT_GT(height, 0);
  ASSERT_EQ(RunTextBoxJobs(doc.get()), 0);
  ASSERT_TRUE(doc->Document()->TextBoxAt(1026)) << "the member's text is laid out";
  EXPECT_EQ(box->height, height);
}

// A floating shape that is not a group makes room for a least amount of text when its text asks
// it to fit itself to the text: 104 units plus its insets (EMU / 1500 each), down the shape for
// text across it, across for text that runs down. The object takes the size it grows to. A group
// is never sized, whatever its members ask.
TEST(DocShapes, AFloatingShapeSetToFitItsTextMakesRoomForSomeText) {
  struct Case {
    const char* what;
    bool group;
    std::vector<OartProperty> props;
    int width_twips, height_twips;
    int width, height;  // the object's size after it is made, document units
  };
  const OartProperty fit = {0x00BF, 0x00020002};
  const Case cases[] = {
      {"set to fit, a tenth of an inch high", false, {fit}, 2880, 144, 1200, 104 + 30 + 30},
      {"not set to fit", false, {}, 2880, 144, 1200, 60},
      {"the switch given but off", false, {{0x00BF, 0x00000002}}, 2880, 144, 1200, 60},
      {"already tall enough", false, {fit}, 2880, 720, 1200, 300},
      {"text running down grows across", false, {fit, {0x0088, 1}}, 144, 2880, 104 + 60 + 60, 1200},
      {"a group whose member is set to fit", true, {fit}, 2880, 144, 1200, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OfficeArtBuilder art;
    art.Begin(0xF000).Atom(0xF006, 0, OfficeArtBuilder::Ints({1027, 2, 2, 1, 1, 3})).End();
    Bytes drawings = art.Bytes();
    drawings.push_back(0);
    OfficeArtBuilder dg;
    dg.Begin(0xF002, 1).Atom(0xF008, 1, OfficeArtBuilder::Ints({3, 1026}));
    dg.Begin(0xF003).Begin(0xF004).GroupBox(0, 0, 0, 0).Shape(0, 1024, 0x5).End();
    if (c.group) {
      dg.Begin(0xF003);
      dg.Begin(0xF004).GroupBox(0, 0, 1000, 100).Shape(0, 1025, 0x201).End();
      dg.Begin(0xF004).Shape(1, 1026, 0xA02).ChildAnchor(0, 0, 1000, 100).Properties(c.props).End();
      dg.End();
    } else {
      dg.Begin(0xF004).Shape(1, 1025, 0xA00).Properties(c.props).End();
    }
    dg.End().End();
    drawings.insert(drawings.end(), dg.Bytes().begin(), dg.Bytes().end());
    static Bytes file;
    DocBuilder b;
    b.Para(u"\x08 anchored\r").Chars(0, 1, Sprm8(kSprmCFSpec, 1));
    b.ShapeAnchor(0, 1025, 0, 0, c.width_twips, c.height_twips, Flags(1, 1, 3, false));
    b.Drawings(drawings);
    file = b.Build();
    int err = 0;
    Ref<_W_DOC> doc = OpenDoc(file, &err);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(ReadAll(doc.get()), 0);
    Ref<_W_SPEC_DRAW_ITEM> object = doc->CreateDraw(SpecRun(doc.get()), 0, &err);
    ASSERT_EQ(err, 0);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->width, c.width);
    EXPECT_EQ(object->height, c.height);
    if (c.group) {
      auto* group = static_cast<_DRAW_BASE*>(ShapeOf(doc.get(), 1025));
      ASSERT_TRUE(group && group->IsGroup());
      const _DRAW_BASE* member = static_cast<_DRAW_GROUP*>(group)->ChildAt(0);
      ASSERT_TRUE(member);
      EXPECT_EQ(member->height, 60) << "the member keeps the size its group gives it";
      continue;
    }
    _DRAW_ITEM* shape = ShapeOf(doc.get(), 1025);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->width, c.width);
    EXPECT_EQ(shape->height, c.height);
    // The grown shape is placed again at its new size: it keeps an outline to stroke and fill.
    ASSERT_TRUE(shape->Path());
    EXPECT_GT(shape->Path()->Length(), 0);
  }
}

// Linked boxes share one story, which flows on from a full box into the next; a chain that
// links back to its head ends there.
TEST(DocShapes, LinkedTextBoxesShareTheirStory) {
  const Bytes drawings = TextBoxDrawings(
      {{{0x0080, 0x00010000}, {0x008A, 1026}, {0x0181, 0x0000FF}}, {{0x0080, 0x00010001}, {0x008A, 1025}}});
  static Bytes file;
  DocBuilder b;
  b.Para(u"\x08\x08 anchored\r").Chars(0, 2, Sprm8(kSprmCFSpec, 1));
  // The first box holds a single line; the second is tall.
  b.ShapeAnchor(0, 1025, 0, 0, 2880, 144 + 200, Flags(1, 1, 3, false));
  b.ShapeAnchor(1, 1026, 0, 2000, 2880, 8000, Flags(1, 1, 3, false));
  b.Drawings(drawings);
  b.TextBox(1025, u"one\rtwo\rthree\r");
  file = b.Build();
  int err = 0;
  Ref<_W_DOC> doc = OpenDoc(file, &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(ReadAll(doc.get()), 0);
  Ref<_W_SPEC_DRAW_ITEM> head = doc->CreateDraw(SpecRun(doc.get()), 0, &err);
  ASSERT_EQ(err, 0);
  ASSERT_TRUE(head);
  // The head's job queues the chain, which the loading steps lay out.
  LayOut(doc.get());
  const _W_TXTBOX_INFO* first = doc->Document()->TextBoxAt(1025);
  const _W_TXTBOX_INFO* second = doc->Document()->TextBoxAt(1026);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second) << "the next box of the chain shows the rest of the story";
  EXPECT_EQ(Narrow(TextOf(first->first)), "one/");
  EXPECT_EQ(Narrow(TextOf(first->last)), "one/");
  EXPECT_EQ(Narrow(TextOf(second->first)), "two/");
  EXPECT_EQ(Narrow(TextOf(second->last)), "three/");
  // The second box sets no fill and shows the first box's.
  ASSERT_TRUE(ShapeOf(doc.get(), 1025)->FillStyle());
  EXPECT_EQ(ShapeOf(doc.get(), 1026)->FillStyle(), ShapeOf(doc.get(), 1025)->FillStyle());
  // Meeting the second box's anchor keeps the chain's layout.
  Ref<_W_SPEC_DRAW_ITEM> next = doc->CreateDraw(SpecRun(doc.get()), 1, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(doc->Document()->TextBoxAt(1026), second);
}

// A chain waits for a box whose anchor layout has not met yet, and takes it once layout meets
// it; a box that never comes leaves the rest of the text unplaced once the main layout has ended.
TEST(DocShapes, ALinkedChainWaitsForItsNextBox) {
  const Bytes drawings = TextBoxDrawings({{{0x0080, 0x00010000}, {0x008A, 1026}}, {{0x0080, 0x00010001}}});
  for (const bool met : {true, false}) {
    SCOPED_TRACE(met ? "the next box is met" : "the next box never comes");
    static Bytes file;
    DocBuilder b;
    b.Para(u"\x08\x08 anchored\r").Chars(0, 2, Sprm8(kSprmCFSpec, 1));
    b.ShapeAnchor(0, 1025, 0, 0, 2880, 144 + 200, Flags(1, 1, 3, false));
    if (met) b.ShapeAnchor(1, 1026, 0, 2000, 2880, 8000, Flags(1, 1, 3, false));
    b.Drawings(drawings);
    b.TextBox(1025, u"one\rtwo\rthree\r");
    file = b.Build();
    int err = 0;
    Ref<_W_DOC> doc = OpenDoc(file, &err);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(ReadAll(doc.get()), 0);
    _VIEWER* viewer = doc->Viewer();
    ASSERT_TRUE(doc->CreateDraw(SpecRun(doc.get()), 0, &err));
    ASSERT_EQ(RunTextBoxJobs(doc.get()), 0);
    WWordView* word = viewer->WordView();
    ASSERT_TRUE(word->HasLinkedChains());
    // While the main layout runs, the chain does not go on without its next box.
    viewer->AlignStart(&err);
    ASSERT_FALSE(word->MainLayoutEnded());
    for (int n = 0; n < 20; ++n) word->AdvanceLinkedChains(&err);
    EXPECT_TRUE(word->HasLinkedChains());
    EXPECT_FALSE(doc->Document()->TextBoxAt(1025));
    EXPECT_TRUE(viewer->IsAligning());
    LayOut(doc.get());
    EXPECT_FALSE(word->HasLinkedChains());
    const _W_TXTBOX_INFO* first = doc->Document()->TextBoxAt(1025);
    ASSERT_TRUE(first);
    EXPECT_EQ(Narrow(TextOf(first->last)), "one/");
    const _W_TXTBOX_INFO* second = doc->Document()->TextBoxAt(1026);
    ASSERT_EQ(second != nullptr, met);
    if (second) {
      EXPECT_EQ(Narrow(TextOf(second->last)), "three/");
    }
  }
}

// A box is a member of a linked chain when it links on to a next box or when its text id places
// it after the first box of a chain: its text then flows as a chain's, which keeps the box's
// size, where a box of its own grows to fit its text.
TEST(DocShapes, ABoxPlacedInAChainIsLaidOutAsAChain) {
  struct Case {
    const char* what;
    int text_id;
    bool chain;
  };
  const Case cases[] = {{"first of its own", 0x00010000, false}, {"second of a chain", 0x00010001, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes drawings = TextBoxDrawings({{{0x0080, c.text_id}, {0x00BF, 0x00020002}}});
    static Bytes file;
    DocBuilder b;
    b.Para(u"\x08 anchored\r").Chars(0, 1, Sprm8(kSprmCFSpec, 1));
    // Lower than three lines, taller than the least a shape set to fit makes room for.
    b.ShapeAnchor(0, 1025, 0, 0, 2880, 400, Flags(1, 1, 3, false));
    b.Drawings(drawings);
    b.TextBox(1025, u"one\rtwo\rthree\r");
    file = b.Build();
    int err = 0;
    Ref<_W_DOC> doc = OpenDoc(file, &err);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(ReadAll(doc.get()), 0);
    ASSERT_TRUE(doc->CreateDraw(SpecRun(doc.get()), 0, &err));
    ASSERT_EQ(RunTextBoxJobs(doc.get()), 0);
    EXPECT_EQ(doc->Viewer()->WordView()->HasLinkedChains(), c.chain);
    LayOut(doc.get());
    const _W_TXTBOX_INFO* box = doc->Document()->TextBoxAt(1025);
    ASSERT_TRUE(box);
    EXPECT_EQ(Narrow(TextOf(box->last)), "three/") << "the last box of a chain takes the rest";
    const int saved = 400 * 600 / 1440;
    if (c.chain) {
      EXPECT_EQ(ShapeOf(doc.get(), 1025)->height, saved);
    } else {
      EXPECT_GT(ShapeOf(doc.get(), 1025)->height, saved);
    }
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A shape anchored in a cell against the column stands where the cell's text begins, offset
// from there, whether or not text came before the table to set the page up.
TEST(DocShapes, AShapeInACellStandsInItsColumn) {
  for (const bool lead : {false, true}) {
    SCOPED_TRACE(lead ? "after a paragraph" : "the document opens with the table");
    static Bytes file;
    DocBuilder b;
    if (lead) b.Para(u"before\r");
    const Bytes def = {1, 0, 0, 0xB8, 0x0B};  // one cell from 0 to 3000 twips
    const Bytes row = Concat({Sprm8(0x2416, 1), Sprm8(0x2417, 1), testing::SprmVar(0xD608, def)});
    const int at = lead ? 7 : 0;
    b.Para(u"\x08 in a cell\a", Sprm8(0x2416, 1)).Chars(at, 1, Sprm8(kSprmCFSpec, 1)).Para(u"\a", row);
    b.Para(u"after\r");
    // Square wrap, against the column and the paragraph, 1440 twips right of the cell's text.
    b.ShapeAnchor(at, 1025, 1440, 720, 2880, 1440, Flags(2, 2, 2, false));
    b.Drawings(Drawings(-1));
    file = b.Build();
    int err = 0;
    Ref<_W_DOC> doc = OpenDoc(file, &err);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(ReadAll(doc.get()), 0);
    LayOut(doc.get());
    auto* page = static_cast<_W_PAGE*>(doc->Viewer()->GetPage(1));
    ASSERT_TRUE(page);
    ASSERT_EQ(page->Drawings()->Count(), 1);
    EXPECT_EQ(page->Drawings()->At(0)->x, page->FirstColumn()->x + 600);
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Shapes stack in the order the drawing lists them, whichever of their anchors layout meets
// first; the first shape too, where no group record stands before it to take the lowest place.
TEST(DocShapes, ShapesStackInTheirDrawingsOrder) {
  OfficeArtBuilder art;
  art.Begin(0xF000).Atom(0xF006, 0, OfficeArtBuilder::Ints({1027, 2, 2, 1, 1, 3})).End();
  Bytes drawings = art.Bytes();
  drawings.push_back(0);  // the drawing's label
  OfficeArtBuilder dg;
  dg.Begin(0xF002, 1).Atom(0xF008, 1, OfficeArtBuilder::Ints({2, 1026})).Begin(0xF003);
  dg.Begin(0xF004).Shape(1, 1025, 0xA00).Properties({{0x0181, 0x0000FF}}).End();
  dg.Begin(0xF004).Shape(3, 1026, 0xA00).Properties({{0x0181, 0x00FF00}}).End();
  dg.End().End();
  drawings.insert(drawings.end(), dg.Bytes().begin(), dg.Bytes().end());
  static Bytes file;
  DocBuilder b;
  b.Para(u"\x08\x08 anchored\r").Chars(0, 2, Sprm8(kSprmCFSpec, 1));
  b.ShapeAnchor(0, 1026, 0, 0, 1440, 1440, Flags(1, 1, 3, false));  // the upper one first
  b.ShapeAnchor(1, 1025, 0, 0, 1440, 1440, Flags(1, 1, 3, false));
  b.Drawings(drawings);
  file = b.Build();
  int err = 0;
  Ref<_W_DOC> doc = OpenDoc(file, &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(ReadAll(doc.get()), 0);
  LayOut(doc.get());
  auto* page = static_cast<_W_PAGE*>(doc->Viewer()->GetPage(1));
  ASSERT_TRUE(page);
  ASSERT_EQ(page->Drawings()->Count(), 2);
  EXPECT_EQ(page->Drawings()->At(0)->Shape()->id, 1025) << "drawn first, below";
  EXPECT_EQ(page->Drawings()->At(1)->Shape()->id, 1026);
}

}  // namespace
}  // namespace zq
