/*
 * Checks how gradient, pattern and picture fills written in DrawingML turn into the fill styles
 * used for drawing. Each fill handler is begun with the root tag of its fragment, reads the
 * children, and is then asked for the finished style. The picture test also builds a small package
 * in memory, so that relationship ids lead through targets to package entries and from there to
 * picture numbers in the viewer. Those numbers build up in one viewer over the whole test, so the
 * order of its lookups matters.
 */
#include <gtest/gtest.h>

#include "base/io/file.h"
#include "drawingml_fixture.h"
#include "ooxml/document/zip_doc_reader.h"
#include "ooxml/drawingml/fills.h"
#include "ooxml/package/zip_archive.h"
#include "support/package_builder.h"

namespace zq {
namespace {

using testing::Rgb;

TEST(DrawingMLFill, LinearAnglesSnapToEightDirections) {
  struct Case {
    // Angles are in 60000ths of a degree and snap to the nearest 45. Exactly 22.5 degrees
    // (1350000) still counts as 0 and gives 900, while 22.6 (1356000) goes to 45 and gives 450.
    // Whole turns drop out: -2147483647 is about -35791.4 degrees, which is 208.6 after adding 100
    // turns, snaps to 225 and gives 2250.
    int ang, want;
  } cases[] = {{5400000, 1800}, {0, 900},        {-2700000, 1350},   {1350000, 900},
               {1356000, 450},  {21600000, 900}, {-2147483647, 2250}};
  for (const Case& c : cases) EXPECT_EQ(_7_GradFill_Hcy::LinearAngle(c.ang), c.want) << c.ang;
}

TEST(DrawingMLFill, GradientStopsAndPaths) {
  int err = 0;
  Ref<testing::TestViewer> viewer = testing::TestViewer::New(&err);
  Ref<_7_GradFill_Hcy> grad = _7_GradFill_Hcy::New(nullptr, viewer.get(), &err);
  const std::string xml = R"(<a:gradFill rotWithShape="1">
      <a:gsLst>
        <a:gs pos="100000"><a:srgbClr val="0000FF"/></a:gs>
        <a:gs pos="50000"/>
        <a:gs pos="50000"><a:srgbClr val="00FF00"><a:alpha val="50000"/></a:srgbClr></a:gs>
        <a:gs pos="50000"><a:srgbClr val="FF0000"/></a:gs>
      </a:gsLst>
      <a:path path="circle"><a:fillToRect l="50000" t="50000" r="50000" b="50000"/></a:path>
    </a:gradFill>)";
  ASSERT_EQ(testing::ReadFragment(xml,
                                  [&](_XML_Element_Tag* tag, int* e) -> _XML_Prog_Hcy* {
                                    // Begin takes the root tag here, because a fill can carry
                                    // attributes of its own. The tag exists only once parsing has
                                    // started, so ReadWith, which wants a handler already begun,
                                    // does not fit.
                                    grad->Begin(tag, e);
                                    return grad.get();
                                  }),
            0);
  _SHADE_FILL_STYLE* shade = grad->Shade();
  ASSERT_TRUE(shade);
  // Kind 6 is the gradient whose fillToRect has all four sides at 50000, the exact centre; the
  // other path gradients tested in this file give 5.
  EXPECT_EQ(shade->kind, 6);
  EXPECT_EQ(shade->ellipse_mode, 1);  // "circle" draws elliptic on every shape
  EXPECT_EQ(shade->focus_flag, 100);
  EXPECT_EQ(shade->focus_x, 32768);
  // The empty stop is passed over; equal positions keep document order.
  ASSERT_EQ(shade->StopCount(), 3);
  EXPECT_EQ(shade->StopAt(0).position, 32768);
  EXPECT_EQ(shade->StopAt(0).colour, Rgb(0, 255, 0));
  EXPECT_EQ(shade->StopAt(0).opacity, 32768);
  EXPECT_EQ(shade->StopAt(1).colour, Rgb(255, 0, 0));
  // Blue is written first but comes last, since stops are sorted by position: 100000 becomes
  // 65536.
  EXPECT_EQ(shade->StopAt(2).position, 65536);
}

TEST(DrawingMLFill, PathFocusAndShape) {
  struct Case {
    const char* path;
    // The focus is the left and top of fillToRect scaled from 100000 to 65536, so l 25000 gives
    // 16384 and t 75000 gives 49152. The right side takes no part in it, and even -5 is kept as
    // written in fill_to. The ellipse mode is 0 for "rect", 1 for "circle" and 2 for "shape". A
    // later a:lin changes only the kind, to 4, and leaves mode and focus as the path set them.
    int kind, ellipse, focus_x, focus_y, left, top, right;
  } cases[] = {
      {R"(<a:path path="rect"><a:fillToRect l="100000" r="-5"/></a:path>)", 5, 0, 65536, 0, 100000, 0, -5},
      {R"(<a:path path="shape"><a:fillToRect l="25000" t="75000" r="50000" b="50000"/></a:path>)", 5, 2,
       16384, 49152, 25000, 75000, 50000},
      {R"(<a:path path="circle"/>)", 5, 1, 0, 0, 0, 0, 0},
      // A later direction makes the gradient linear again.
      {R"(<a:path path="circle"><a:fillToRect l="50000" t="50000" r="50000" b="50000"/></a:path><a:lin/>)", 4,
       1, 32768, 32768, 50000, 50000, 50000},
  };
  for (const Case& c : cases) {
    int err = 0;
    Ref<testing::TestViewer> viewer = testing::TestViewer::New(&err);
    Ref<_7_GradFill_Hcy> grad = _7_GradFill_Hcy::New(nullptr, viewer.get(), &err);
    const std::string xml = std::string("<a:gradFill>") + c.path + "</a:gradFill>";
    ASSERT_EQ(testing::ReadFragment(xml,
                                    [&](_XML_Element_Tag* tag, int* e) -> _XML_Prog_Hcy* {
                                      grad->Begin(tag, e);
                                      return grad.get();
                                    }),
              0)
        << c.path;
    const _SHADE_FILL_STYLE* shade = grad->Shade();
    ASSERT_TRUE(shade);
    EXPECT_EQ(shade->kind, c.kind) << c.path;
    EXPECT_EQ(shade->ellipse_mode, c.ellipse) << c.path;
    EXPECT_EQ(shade->focus_x, c.focus_x) << c.path;
    EXPECT_EQ(shade->focus_y, c.focus_y) << c.path;
    EXPECT_EQ(shade->fill_to[0], c.left) << c.path;
    EXPECT_EQ(shade->fill_to[1], c.top) << c.path;
    EXPECT_EQ(shade->fill_to[2], c.right) << c.path;
  }
}

TEST(DrawingMLFill, PatternColours) {
  int err = 0;
  Ref<testing::TestViewer> viewer = testing::TestViewer::New(&err);
  Ref<_7_PatFill_Hcy> pat = _7_PatFill_Hcy::New(nullptr, viewer.get(), &err);
  const std::string xml =
      R"(<a:pattFill prst="ltHorz"><a:fgClr><a:srgbClr val="FF0000"/></a:fgClr><a:bgClr/></a:pattFill>)";
  ASSERT_EQ(testing::ReadFragment(xml,
                                  [&](_XML_Element_Tag* tag, int* e) -> _XML_Prog_Hcy* {
                                    pat->Begin(tag, e);
                                    return pat.get();
                                  }),
            0);
  ASSERT_TRUE(pat->PatFill());
  EXPECT_EQ(pat->PatFill()->fill_type, FILL_PRESET_PATTERN);
  // The preset name ltHorz sits on the root element, so it reaches the handler through Begin and
  // is mapped to pattern number 20.
  EXPECT_EQ(pat->PatFill()->pattern, 20);
  EXPECT_EQ(pat->PatFill()->colour, Rgb(255, 0, 0));
  EXPECT_EQ(pat->PatFill()->back_colour, 0xFFFFFF);  // the empty background sets nothing
  // The mask tells a background that was given from the white default, which the colour value
  // alone cannot do.
  EXPECT_FALSE(pat->PatFill()->mask & FILL_MASK_BACK_COLOR);
}

// A package whose part names two pictures, one of them twice, and a target that is absent.
/// A package reader with no picture loader: every picture decoding it is asked to queue fails.
class NoLoaderReader final : public _DOC_USE_ZIP_READER {
 public:
  // Make passes its extra arguments and then err to Construct, which hands the archive on to the
  // base class.
  void Construct(_ZIP_READER* archive, int* err) { ZipConstruct(archive, err); }
};

// Members are destroyed in reverse order, so the bytes go last, after the archive and the
// relationships that were opened over them.
struct PictureCase {
  std::vector<uint8_t> bytes;
  Ref<_ZIP_READER> archive;
  Ref<_XML_Rship_Parse> rships;
};

TEST(DrawingMLFill, PicturesByPackageEntry) {
  testing::PackageBuilder builder;
  builder.Add("word/document.xml", "<w:document/>");
  builder.Add("word/_rels/document.xml.rels",
              R"(<Relationships><Relationship Id="r1" Target="media/image1.png" Type="x"/>)"
              R"(<Relationship Id="r2" Target="./media/image1.png" Type="x"/>)"
              R"(<Relationship Id="r3" Target="other/image1.png" Type="x"/>)"
              R"(<Relationship Id="r4" Target="media/none.png" Type="x"/>)"
              R"(<Relationship Id="r5" Target="media/image2.png" Type="x"/></Relationships>)");
  // All three pictures have the same content, so only the entry name can tell them apart.
  builder.Add("word/media/image1.png", "png");
  builder.Add("word/media/image2.png", "png");
  builder.Add("word/other/image1.png", "png");
  PictureCase pc;
  pc.bytes = builder.Build();
  int err = 0;
  Ref<_File> file =
      Mem_File::Open(nullptr, pc.bytes.data(), static_cast<int32_t>(pc.bytes.size()), false, &err);
  pc.archive = _ZIP_READER::Open(nullptr, file.get(), &err);
  ASSERT_EQ(err, 0);
  pc.rships = _XML_Rship_Parse::New(nullptr, &err);
  // The relationships are begun with the document part, and their targets are relative to its
  // folder: media/image1.png means word/media/image1.png.
  pc.rships->Begin(pc.archive->Stream("word/document.xml"), &err);
  ASSERT_EQ(err, 0);
  Ref<testing::TestViewer> viewer = testing::TestViewer::New(&err);
  viewer->SetRelationship(pc.rships.get());
  auto blip = [&](const char* id, const std::string& more = "") {
    Ref<_7_PicFill_Hcy> pic = _7_PicFill_Hcy::New(nullptr, viewer.get(), &err);
    const std::string xml = std::string(R"(<a:blipFill><a:blip r:embed=")") + id +
                            R"("><a:alphaModFix/></a:blip>)" + more + "</a:blipFill>";
    // EXPECT is used because the lambda returns a value, and the ASSERT macros work only in
    // functions returning void.
    EXPECT_EQ(testing::ReadFragment(xml,
                                    [&](_XML_Element_Tag* tag, int* e) -> _XML_Prog_Hcy* {
                                      pic->Begin(tag, e);
                                      return pic.get();
                                    }),
              0);
    return pic;
  };
  // Picture numbers start at 1 and are given out at the first use of an entry; 0 stands for no
  // picture.
  EXPECT_EQ(blip("r1")->PicFill()->blip, 1);
  EXPECT_EQ(blip("r2")->PicFill()->blip, 1);  // the same entry through another Id
  EXPECT_EQ(blip("r3")->PicFill()->blip, 2);  // same name, other folder: another picture
  EXPECT_EQ(blip("r4")->PicFill()->blip, 0);  // absent target: no picture, no failure
  // Four lookups leave two pictures: r2 reuses the first one and r4 adds none.
  EXPECT_EQ(viewer->ImageCount(), 2);
  Ref<_7_PicFill_Hcy> tiled =
      blip("r1", R"(<a:srcRect l="1000" b="2000"/><a:tile/><a:stretch><a:fillRect r="5"/></a:stretch>)");
  _MS_FILL_STYLE* fill = tiled->PicFill();
  EXPECT_EQ(fill->opacity, 65536);  // a bare alphaModFix is opaque
  // The stretch after the tile does not undo it, so the fill stays a texture, yet its fillRect is
  // still read. Sides are indexed left, top, right, bottom.
  EXPECT_EQ(fill->fill_type, FILL_TEXTURE);
  EXPECT_EQ(fill->crop[0], 1000);
  EXPECT_EQ(fill->crop[3], 2000);
  EXPECT_EQ(fill->stretch[2], 5);
  Ref<_7_PicFill_Hcy> duotone = _7_PicFill_Hcy::New(nullptr, viewer.get(), &err);
  const std::string xml =
      R"(<a:blipFill><a:blip r:embed="r1"><a:duotone><a:prstClr val="black"/><a:srgbClr val="FF0000"/></a:duotone></a:blip><a:tile/></a:blipFill>)";
  ASSERT_EQ(testing::ReadFragment(xml,
                                  [&](_XML_Element_Tag* tag, int* e) -> _XML_Prog_Hcy* {
                                    duotone->Begin(tag, e);
                                    return duotone.get();
                                  }),
            0);
  // A tiled duotone is drawn as a two-colour pattern: the first colour, black, becomes the
  // background and the second, red, the foreground.
  EXPECT_EQ(duotone->PicFill()->fill_type, FILL_PATTERN);
  EXPECT_EQ(duotone->PicFill()->colour, Rgb(255, 0, 0));
  EXPECT_EQ(duotone->PicFill()->back_colour, 0);
  // Untiled, the duotone keeps the picture type with the same colours.
  Ref<_7_PicFill_Hcy> plain = _7_PicFill_Hcy::New(nullptr, viewer.get(), &err);
  const std::string untiled =
      R"(<a:blipFill><a:blip r:embed="r1"><a:alphaModFix amt="50000"/><a:duotone><a:prstClr val="black"/><a:srgbClr val="00FF00"/></a:duotone></a:blip></a:blipFill>)";
  ASSERT_EQ(testing::ReadFragment(untiled,
                                  [&](_XML_Element_Tag* tag, int* e) -> _XML_Prog_Hcy* {
                                    plain->Begin(tag, e);
                                    return plain.get();
                                  }),
            0);
  EXPECT_EQ(plain->PicFill()->fill_type, FILL_PICTURE);
  EXPECT_EQ(plain->PicFill()->colour, Rgb(0, 255, 0));
  EXPECT_EQ(plain->PicFill()->back_colour, 0);
  EXPECT_EQ(plain->PicFill()->opacity, 65536);  // the duotone's alpha replaces the 50 % read before it

  // A picture whose decoding cannot be queued keeps its id and is marked in the image state;
  // the part reads on.
  Ref<NoLoaderReader> reader = Make<NoLoaderReader>(nullptr, &err, pc.archive.get());
  ASSERT_EQ(err, 0);
  viewer->SetPackageReader(reader.get());
  // The earlier lookups ran without a package reader and left this bit clear, so a set bit below
  // can only come from r5.
  EXPECT_EQ(viewer->ImageState() & IMAGE_STATE_PICTURE_FAILED, 0);
  // r5 names the one picture not used so far. An entry that already had its number would not show
  // a failed queueing.
  EXPECT_EQ(blip("r5")->PicFill()->blip, 3);
  EXPECT_NE(viewer->ImageState() & IMAGE_STATE_PICTURE_FAILED, 0);
  // Locals are destroyed in reverse order, the reader's reference before the viewer's, so the
  // viewer is made to let go of both helpers first.
  viewer->SetPackageReader(nullptr);
  viewer->SetRelationship(nullptr);
}

}  // namespace
}  // namespace zq
