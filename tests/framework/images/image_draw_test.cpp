/*
 * Exercises the picture drawing nodes against a fake device that writes what it is asked into a
 * list of strings. A test builds a viewer, wraps an image or a metafile drawing in an item, makes
 * a node for a target box and steps it until it returns null. The expected strings then show which
 * palette, clip and fill calls were made, in what order and with which mapped coordinates. Text is
 * checked through a fake font engine, held either by the device or by the viewer. Use counts on
 * the images show whether a node gave back what it took.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/fake_family.h"
#include "framework/images/image_draw.h"
#include "graphics/font/font_lib.h"
#include "graphics/font/font_style.h"

namespace zq {
namespace {

using testing_support::FakeViewer;

// Records what the picture nodes ask of a device.
class RecordingDC final : public _DC {
 public:
  // Accepts a box that overlaps the square from 0 to 10000 on both axes. A box that merely touches
  // an edge fails, and so does one starting at x = 20000, which the tests use to get a node
  // clipped away.
  int TestClip(int x, int y, int w, int h) override {
    return x < 10000 && y < 10000 && x + w > 0 && y + h > 0;
  }
  void EmptyBlipPalette() override { calls.push_back("blip"); }
  void SetSolidPalette(int colour, int transparency) override {
    calls.push_back("solid " + std::to_string(colour) + " " + std::to_string(transparency));
  }
  // Samples the image's use count at the moment of the call, so a test can tell that the node
  // holds a use while the palette is set; -1 stands for a null image.
  void SetPicturePalette(_VIEWER*, _Image* image, int transparency, int c0, int c1, int c2, int c3) override {
    uses_while_set = image ? image->UseCount() : -1;
    calls.push_back("picture " + std::to_string(transparency) + " " + std::to_string(c0) + " " +
                    std::to_string(c1) + " " + std::to_string(c2) + " " + std::to_string(c3));
  }
  void DrawFill(_PATH* path, int x, int y, int* err, char) override {
    *err = ERR_OK;
    // Left unset because QueryBoundrect fills them in. The log keeps just the path's bounds
    // shifted by the offset, so paths of different shape but equal bounds log the same.
    int l, t, r, b;
    path->QueryBoundrect(l, t, r, b);
    calls.push_back("fill " + std::to_string(l + x) + "," + std::to_string(t + y) + "," +
                    std::to_string(r + x) + "," + std::to_string(b + y));
  }
  // The map is applied to the path's own coordinates first and the offset added after. Two
  // opposite corners are enough for a map that scales and shifts each axis on its own.
  void DrawFill(_PATH* path, int x, int y, const _XY_TRANSLATE* map, int* err, char) override {
    *err = ERR_OK;
    int l, t, r, b;
    path->QueryBoundrect(l, t, r, b);
    calls.push_back("mapped fill " + std::to_string(map->X(l) + x) + "," + std::to_string(map->Y(t) + y) +
                    "," + std::to_string(map->X(r) + x) + "," + std::to_string(map->Y(b) + y));
  }
  int InsertClip(int x, int y, int w, int h, int* err) override {
    *err = ERR_OK;
    calls.push_back("clip " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
                    std::to_string(h));
    // Levels count up and are not reused after a release, so a "release 2" in the log can belong
    // to the second clip alone.
    return ++clips;
  }
  void ReleaseClip(int level) override { calls.push_back("release " + std::to_string(level)); }
  void SetPalette(_Palette* palette, int transparency) override {
    calls.push_back("source " + std::to_string(palette->Type()) + " " + std::to_string(transparency));
  }
  // Creates the colour format on first use and keeps it in the device, so the returned raw pointer
  // stays valid while the device holds it.
  _Color* DeviceColor() override {
    int err = 0;
    if (!format) format = _Color::New(nullptr, COLOR_RGBA32, &err);
    return format.get();
  }
  _FontLib* FontLib() override { return fonts; }
  std::vector<std::string> calls;
  int uses_while_set = 0;
  int clips = 0;
  Ref<_Color> format;
  // Not owned: the test must keep the engine alive while nodes draw. Left null, it makes metafile
  // text fall back to the viewer's engine.
  _FontLib* fonts = nullptr;
};

// The cast is unchecked, so the drawing's first item must exist and be a text item with a font.
int FirstTextFontHeight(_EMF_DRAW* drawing) {
  return static_cast<_EMF_ITEM_TEXT*>(drawing->items[0].get())->font->height;
}

// Makes an RGBA image, gives it an id and puts it in the viewer's image list; the returned
// reference lets the test watch the use count after drawing.
Ref<_Image> Picture(_VIEWER* viewer, int id, int width, int height) {
  int err = 0;
  Ref<_Image> image = _Image::New(nullptr, IMAGE_FORMAT_RGBA, width, height, &err);
  image->SetId(id);
  viewer->Images()->AddImage(image.get(), &err);
  return image;
}

// Runs a node until it hands over to its parent (here none).
void RunNode(Owned<_IMG_DRAW_Hcy> node, _DC* dc, int* counter, int* err) {
  // Ownership leaves the smart pointer here because DoDraw decides which node runs next; this
  // helper frees nothing itself.
  _DRAW_Hcy* current = node.release();
  // The cap of 1000 calls ends the test if a node never hands over. A null node, as from a failed
  // New, skips the loop, so callers look at err or the log.
  for (int i = 0; current && i < 1000; ++i) current = current->DoDraw(dc, counter, err);
}

// The cases share one viewer, image, device and counter, so counter carries over from case to case
// and the call log has to be cleared where a case needs a fresh one.
TEST(ImageDrawTest, PictureNodesFillTheirBoxAndGiveTheirUseBack) {
  int err = 0;
  Ref<FakeViewer> viewer = FakeViewer::New(nullptr, &err);
  ASSERT_EQ(err, 0);
  Ref<_Image> image = Picture(viewer.get(), 5, 40, 20);
  Ref<_IMG_IMAGE_ITEM> item = _IMG_IMAGE_ITEM::New(nullptr, image.get(), &err);
  Ref<_IMG_DRAW_Option> option = _IMG_DRAW_Option::New(nullptr, &err);
  // crop[1] is the top margin in shares of 1/2300, so 1150 cuts off half the height. It comes back
  // as the second of the four crop numbers in the log, after the transparency.
  option->crop[1] = 1150;
  Ref<RecordingDC> dc = Make<RecordingDC>(nullptr, &err);
  int counter = 0;
  RunNode(_IMG_DRAW_Hcy::New(nullptr, viewer.get(), item.get(), 100, 200, 300, 400, option.get(), &err),
          dc.get(), &counter, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(counter, 1);
  // One use while the palette was set and none afterwards: the node took it and gave it back. The
  // count is separate from references, since the test still holds one when it reads 0.
  EXPECT_EQ(dc->uses_while_set, 1);
  EXPECT_EQ(image->UseCount(), 0);
  ASSERT_EQ(dc->calls.size(), 2u);
  EXPECT_EQ(dc->calls[0], "picture 0 0 1150 0 0");
  // The log holds edges, not sizes: 100 + 300 = 400 and 200 + 400 = 600.
  EXPECT_EQ(dc->calls[1], "fill 100,200,400,600");
  // Outside the clip: nothing drawn, nothing counted, the use given back.
  dc->calls.clear();
  RunNode(_IMG_DRAW_Hcy::New(nullptr, viewer.get(), item.get(), 20000, 0, 10, 10, nullptr, &err), dc.get(),
          &counter, &err);
  EXPECT_TRUE(dc->calls.empty());
  EXPECT_EQ(counter, 1);
  EXPECT_EQ(image->UseCount(), 0);
  // No item: the gray box of a missing picture.
  RunNode(_IMG_DRAW_Hcy::New(nullptr, viewer.get(), nullptr, 0, 0, 10, 10, nullptr, &err), dc.get(), &counter,
          &err);
  ASSERT_EQ(dc->calls.size(), 2u);
  EXPECT_EQ(dc->calls[0], "blip");
  // A picture whose pixels cannot come back draws as missing and takes no use.
  const char* nowhere = "/nonexistent-directory/for/swap";
  // The unusable folder must be in place before Close drops the pixels, so that the node's attempt
  // to get them back has to fail.
  viewer->Images()->SetTemporary(nowhere, 1, &err);
  image->Close();
  dc->calls.clear();
  RunNode(_IMG_DRAW_Hcy::New(nullptr, viewer.get(), item.get(), 0, 0, 10, 10, nullptr, &err), dc.get(),
          &counter, &err);
  // Stops the test before the index below would read an empty vector.
  ASSERT_FALSE(dc->calls.empty());
  EXPECT_EQ(dc->calls[0], "blip");
  EXPECT_EQ(image->UseCount(), 0);
  // Another kind of item is refused.
  class Other final : public _IMG_DRAW_ITEM {
   public:
    int Type() const override { return 7; }
  };
  // err keeps the refusal's code after this case, so anything added below it should reset err
  // first.
  Ref<Other> other = Make<Other>(nullptr, &err);
  EXPECT_FALSE(_IMG_DRAW_Hcy::New(nullptr, viewer.get(), other.get(), 0, 0, 1, 1, nullptr, &err));
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
}

// The bounds run from -500,-300 to 500,700, that is 1000 by 1000 units, and the box is 500 by 500
// at 1000,2000. A point therefore lands at 1000 + (x + 500) / 2 and 2000 + (y + 300) / 2.
TEST(ImageDrawTest, MetafileReplayFitsTheBoundsIntoTheBoxOneItemPerCall) {
  int err = 0;
  Ref<FakeViewer> viewer = FakeViewer::New(nullptr, &err);
  Ref<_EMF_DRAW> drawing = _EMF_DRAW::New(nullptr, false, &err);
  for (int i = 0; i < 2; ++i) {
    Owned<_EMF_ITEM_DRAW> shape = _EMF_ITEM_DRAW::New(nullptr, &err);
    shape->brush = _EMF_BRUSH::New(nullptr, BS_HATCHED, 0x0000FF, 3, nullptr, &err);
    shape->path->MoveTo(-500, -300, &err);
    // The first shape ends at x = 0 and the second at x = 500, so they fill half and all of the
    // box's width.
    shape->path->LineTo(500 * i, 700, &err);
    drawing->items.Add(Owned<_EMF_ITEM_BASE>(std::move(shape)), &err);
  }
  // A brush block whose raster operation ends in 0x29 paints at transparency 100, except the one
  // that leaves the destination alone.
  for (int rop : {0x00AA0029, 0x00EA0029}) {
    Owned<_EMF_ITEM_IMAGE> block = _EMF_ITEM_IMAGE::New(nullptr, &err);
    block->left = -500, block->top = -300, block->right = 500, block->bottom = 700;
    block->brush = _EMF_BRUSH::New(nullptr, BS_SOLID, 0x00FF00, 0, nullptr, &err);
    block->rop = rop;
    drawing->items.Add(Owned<_EMF_ITEM_BASE>(std::move(block)), &err);
  }
  // Has to follow the last Add, because the bounds are worked out from the items and set the scale
  // of the replay.
  drawing->CalcBoundRect(false);
  EXPECT_EQ(drawing->left, -500);
  Ref<_IMG_EMF_ITEM> item = _IMG_EMF_ITEM::New(nullptr, drawing.get(), &err);
  Ref<RecordingDC> dc = Make<RecordingDC>(nullptr, &err);
  Owned<_IMG_DRAW_Hcy> node =
      _IMG_DRAW_Hcy::New(nullptr, viewer.get(), item.get(), 1000, 2000, 500, 500, nullptr, &err);
  ASSERT_EQ(err, 0);
  int counter = 0, calls = 0;
  // Stepped by hand instead of through RunNode because the number of DoDraw calls is itself under
  // test.
  _DRAW_Hcy* current = node.release();
  while (current && calls < 100) {
    current = current->DoDraw(dc.get(), &counter, &err);
    ++calls;
  }
  // Four items take four calls: the block that paints nothing still uses up a turn, and the last
  // item's call already returns the null parent.
  EXPECT_EQ(calls, 4);
  // Three items paint, with a palette call and a fill for each; the skipped block leaves no trace.
  ASSERT_EQ(dc->calls.size(), 6u);
  EXPECT_EQ(dc->calls[0], "solid 255 0");  // a hatched brush paints solid
  // The right edge x = 0 maps to 1000 + 500 / 2 = 1250, and the bottom y = 700 to 2000 + 1000 / 2
  // = 2500.
  EXPECT_EQ(dc->calls[1], "mapped fill 1000,2000,1250,2500");
  EXPECT_EQ(dc->calls[3], "mapped fill 1000,2000,1500,2500");
  // 65280 is 0x00FF00, the block's brush colour. Its fill below is logged without a map, so its
  // rectangle reaches the device already in box coordinates.
  EXPECT_EQ(dc->calls[4], "solid 65280 100");
  EXPECT_EQ(dc->calls[5], "fill 1000,2000,1500,2500");
}

// A picture cut at its window keeps every item within its box; a blended bitmap is copied with
// what its constant opacity lets through.
TEST(ImageDrawTest, CutPicturesClipTheirItemsAndBlendsAreSeeThrough) {
  int err = 0;
  Ref<FakeViewer> viewer = FakeViewer::New(nullptr, &err);
  Ref<_EMF_DRAW> drawing = _EMF_DRAW::New(nullptr, true, &err);
  // Opacity 255 gives transparency 0, and 128 gives 255 - 128 = 127.
  for (int blend : {255, 128}) {
    Owned<_EMF_ITEM_IMAGE> icon = _EMF_ITEM_IMAGE::New(nullptr, &err);
    icon->left = 0, icon->top = 0, icon->right = 200, icon->bottom = 200;
    // Adding blend keeps the two ids in the viewer's list apart: 260 and 133.
    icon->image = Picture(viewer.get(), 5 + blend, 2, 2);
    icon->rop = 0x00CC0020;
    icon->blend = blend;
    drawing->items.Add(Owned<_EMF_ITEM_BASE>(std::move(icon)), &err);
  }
  // The bounds are set by hand rather than by CalcBoundRect, since the window has to be smaller
  // than the 200 unit items.
  drawing->left = drawing->top = 0;
  drawing->right = drawing->bottom = 100;  // the window: the items reach past it
  drawing->cut = true;
  Ref<_IMG_EMF_ITEM> item = _IMG_EMF_ITEM::New(nullptr, drawing.get(), &err);
  Ref<RecordingDC> dc = Make<RecordingDC>(nullptr, &err);
  int counter = 0;
  RunNode(_IMG_DRAW_Hcy::New(nullptr, viewer.get(), item.get(), 1000, 2000, 500, 500, nullptr, &err),
          dc.get(), &counter, &err);
  EXPECT_EQ(err, 0);
  // The window of 100 units fills a box of 500, a scale of 5, so a 200 unit item is drawn 1000
  // wide, from 1000 to 2000. The fill itself is not trimmed; the clip of 500 by 500 set before it
  // does that, and it is released before the next item.
  const std::vector<std::string> expected = {
      "clip 1000,2000,500,500", "picture 0 0 0 0 0",   "fill 1000,2000,2000,3000", "release 1",
      "clip 1000,2000,500,500", "picture 127 0 0 0 0", "fill 1000,2000,2000,3000", "release 2"};
  EXPECT_EQ(dc->calls, expected);
}

TEST(ImageDrawTest, MetafileSourceRectanglesCropByTheirShareOfThePicture) {
  // A blit of pixels 50-149 by 0-49 of a 200 x 100 bitmap: the picture source reads its margins
  // as shares of the picture in 1/2300, so a quarter of the width is 575 and half the height 1150.
  int err = 0;
  Ref<FakeViewer> viewer = FakeViewer::New(nullptr, &err);
  Ref<_EMF_DRAW> drawing = _EMF_DRAW::New(nullptr, false, &err);
  Owned<_EMF_ITEM_IMAGE> blit = _EMF_ITEM_IMAGE::New(nullptr, &err);
  // The target equals the bounds set below and the box is 100 by 100 too, so the scale is 1 and
  // the fill stays 0,0,100,100.
  blit->left = 0, blit->top = 0, blit->right = 100, blit->bottom = 100;
  blit->image = Picture(viewer.get(), 9, 200, 100);
  blit->rop = 0x00CC0020;
  // The right margin is what the source leaves over: 200 - (50 + 100) = 50 pixels, and 50 * 2300 /
  // 200 = 575. Below it 100 - 50 = 50 rows remain, and 50 * 2300 / 100 = 1150.
  blit->src_x = 50, blit->src_y = 0, blit->src_w = 100, blit->src_h = 50;
  drawing->items.Add(Owned<_EMF_ITEM_BASE>(std::move(blit)), &err);
  drawing->left = drawing->top = 0;
  drawing->right = drawing->bottom = 100;
  Ref<_IMG_EMF_ITEM> item = _IMG_EMF_ITEM::New(nullptr, drawing.get(), &err);
  Ref<RecordingDC> dc = Make<RecordingDC>(nullptr, &err);
  int counter = 0;
  RunNode(_IMG_DRAW_Hcy::New(nullptr, viewer.get(), item.get(), 0, 0, 100, 100, nullptr, &err), dc.get(),
          &counter, &err);
  EXPECT_EQ(err, 0);
  // After the transparency come the left, top, right and bottom margins.
  const std::vector<std::string> expected = {"picture 0 575 0 575 1150", "fill 0,0,100,100"};
  EXPECT_EQ(dc->calls, expected);
}

// Keeps the last style the picture nodes set, and the runs they draw.
class RecordingFonts final : public _FontLib {
 public:
  float CharWidth(uint16_t) override { return 10.0f; }
  // Copies the fields it needs during the call and keeps no pointer to the style, so later changes
  // to the caller's style do not show here.
  int SetFontStyle(const _FontStyle* style, int* err, const _CHAR_WIDTH_ALGORISM*, const void*) override {
    *err = ERR_OK;
    size = style->size;
    percent = style->widthPercent;
    bold = style->bold, italic = style->italic;
    name_length = static_cast<int>(style->Name().size());
    return 1;
  }
  float DrawText_Unicode(_DC*, float x, int, const uint16_t*, int, int count, int, int* err, char) override {
    *err = ERR_OK;
    // first_x is taken only while runs is 0, so a test that draws again must reset runs to see the
    // new start. runs adds up characters, not calls.
    if (!runs) first_x = x;
    last_x = x;
    runs += count;
    return -10.0f * count;
  }
  int size = 0, percent = 0, runs = 0;
  // -1 cannot come from a style that was set, so it marks that SetFontStyle has not run yet.
  int bold = -1, italic = -1, name_length = -1;
  float first_x = 0, last_x = 0;
};

// The viewer's metafile-font service starts from the defaults each time, then takes the font:
// its own width as the percent unless one is given, the size given when above 0.
TEST(ImageDrawTest, TheViewerSetsItsEngineFromAMetafileFontOverTheDefaults) {
  int err = 0;
  Ref<FakeViewer> viewer = FakeViewer::New(nullptr, &err);
  Owned<RecordingFonts> owned = Make<RecordingFonts>(nullptr, &err);
  // Taken before the move below: the viewer then owns the engine, and this pointer is good only as
  // long as the viewer keeps it.
  RecordingFonts* fonts = owned.get();
  viewer->SetFontEngine(std::move(owned));
  Ref<_EMF_FONT> font = _EMF_FONT::New(nullptr, &err);
  font->height = 300, font->width = 40, font->weight = 700, font->italic = true;
  for (uint16_t c : {'A', 'b'}) font->face.Add(c, &err);
  // extra is the size asked for, with 0 meaning the font's height of 300; width is the percent
  // asked for, with -1 meaning the font's own 40. The name length of 2 comes from the two face
  // characters.
  struct Case {
    const _EMF_FONT* font;
    int extra, width;
    int size, percent, bold, italic, name_length;
  } cases[] = {
      {font.get(), 0, -1, 300, 40, 1, 1, 2},
      {font.get(), 120, -1, 120, 40, 1, 1, 2},
      {font.get(), 120, 75, 120, 75, 1, 1, 2},
      {nullptr, 120, -1, _FontStyle::kDefaultSize, 100, 0, 0, 0},  // the defaults alone
  };
  // The order matters: the null font comes after bold, italic, named ones, so a style left over
  // from an earlier call would show up in the last row.
  for (const Case& c : cases) {
    viewer->SetFontStyle(c.font, &err, c.extra, c.width);
    EXPECT_EQ(err, ERR_OK);
    EXPECT_EQ(fonts->size, c.size) << c.extra << " " << c.width;
    EXPECT_EQ(fonts->percent, c.percent) << c.extra << " " << c.width;
    EXPECT_EQ(fonts->bold, c.bold);
    EXPECT_EQ(fonts->italic, c.italic);
    EXPECT_EQ(fonts->name_length, c.name_length);
  }
  font->weight = 500;  // only 600 to 900 in hundreds are bold
  viewer->SetFontStyle(font.get(), &err, 0);
  EXPECT_EQ(fonts->bold, 0);
}

// A device without a font engine of its own draws metafile text with the viewer's, whose style
// the viewer sets under its font lock.
TEST(ImageDrawTest, MetafileTextWithoutADeviceEngineUsesTheViewers) {
  int err = 0;
  Ref<FakeViewer> viewer = FakeViewer::New(nullptr, &err);
  Owned<RecordingFonts> owned = Make<RecordingFonts>(nullptr, &err);
  RecordingFonts* fonts = owned.get();
  viewer->SetFontEngine(std::move(owned));
  Ref<_EMF_DRAW> drawing = _EMF_DRAW::New(nullptr, false, &err);
  Owned<_EMF_ITEM_TEXT> text = _EMF_ITEM_TEXT::New(nullptr, &err);
  text->font = _EMF_FONT::New(nullptr, &err);
  // Height 1000 and width 40 differ from the expected size 200 and percent 100 on purpose, so that
  // the checks tell the item's values from the font's.
  text->font->height = 1000, text->font->width = 40, text->font->weight = 700;
  text->height = 200;
  for (uint16_t c : {'a', 'b'}) text->text.Add(c, &err);
  text->left = 0, text->top = 0, text->right = 1000, text->bottom = 1000;
  drawing->items.Add(Owned<_EMF_ITEM_BASE>(std::move(text)), &err);
  drawing->CalcBoundRect(false);
  Ref<_IMG_EMF_ITEM> item = _IMG_EMF_ITEM::New(nullptr, drawing.get(), &err);
  // Its fonts member stays null, which sends the text to the viewer's engine.
  Ref<RecordingDC> dc = Make<RecordingDC>(nullptr, &err);
  int counter = 0;
  RunNode(_IMG_DRAW_Hcy::New(nullptr, viewer.get(), item.get(), 0, 0, 1000, 1000, nullptr, &err), dc.get(),
          &counter, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(fonts->runs, 2);
  EXPECT_EQ(fonts->size, 200);
  EXPECT_EQ(fonts->percent, 100);  // the drawer's width, not the font's logical one
  EXPECT_EQ(fonts->bold, 1);
  EXPECT_EQ(viewer->CurrentFontStyle()->size, 200);
}

TEST(ImageDrawTest, MetafileTextKeepsItsMappedHeightAndIgnoresTheFontWidth) {
  int err = 0;
  Ref<FakeViewer> viewer = FakeViewer::New(nullptr, &err);
  Ref<_EMF_DRAW> drawing = _EMF_DRAW::New(nullptr, false, &err);
  Owned<_EMF_ITEM_TEXT> text = _EMF_ITEM_TEXT::New(nullptr, &err);
  text->font = _EMF_FONT::New(nullptr, &err);
  text->font->height = 1000;
  text->font->width = 40;  // logical units: no percentage
  text->height = 200;
  for (uint16_t c : {'a', 'b'}) text->text.Add(c, &err);
  text->left = 0, text->top = 0, text->right = 1000, text->bottom = 1000;
  drawing->items.Add(Owned<_EMF_ITEM_BASE>(std::move(text)), &err);
  drawing->CalcBoundRect(false);
  Ref<_IMG_EMF_ITEM> item = _IMG_EMF_ITEM::New(nullptr, drawing.get(), &err);
  Ref<RecordingDC> dc = Make<RecordingDC>(nullptr, &err);
  Owned<RecordingFonts> fonts = Make<RecordingFonts>(nullptr, &err);
  // The device only borrows the engine, so fonts must outlive the RunNode calls below.
  dc->fonts = fonts.get();
  int counter = 0;
  RunNode(_IMG_DRAW_Hcy::New(nullptr, viewer.get(), item.get(), 0, 0, 1000, 1000, nullptr, &err), dc.get(),
          &counter, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(fonts->runs, 2);
  EXPECT_EQ(fonts->size, 200);  // the item's mapped height, over a box the size of the bounds
  EXPECT_EQ(fonts->percent, 100);
  EXPECT_EQ(FirstTextFontHeight(drawing.get()), 1000);  // the shared font is not rewritten
  EXPECT_FLOAT_EQ(fonts->first_x, 0.0f);

  // Centred and right-aligned text is shifted by its measured width (10 per character here).
  const float starts[] = {-10.0f, -20.0f};
  // Two characters of width 10 measure 20. Centred text starts half of that before its reference x
  // of 0, at -10, and right-aligned text the whole of it, at -20.
  const int aligns[] = {TEXT_ALIGN_CENTRE, TEXT_ALIGN_RIGHT};
  for (int k = 0; k < 2; ++k) {
    // The item refers to this same drawing, so the new alignment reaches the next node without
    // building another item.
    static_cast<_EMF_ITEM_TEXT*>(drawing->items[0].get())->align = aligns[k];
    // Without this reset first_x would keep the value of the previous pass.
    fonts->runs = 0;
    RunNode(_IMG_DRAW_Hcy::New(nullptr, viewer.get(), item.get(), 0, 0, 1000, 1000, nullptr, &err), dc.get(),
            &counter, &err);
    EXPECT_FLOAT_EQ(fonts->first_x, starts[k]) << k;
  }
}

// A WMF drawn into a box twice as wide as high: the characters' advances widen with the x axis,
// not with the heights, or the text of a wide picture piles up.
TEST(ImageDrawTest, MetafileAdvancesScaleWithTheWidth) {
  int err = 0;
  Ref<FakeViewer> viewer = FakeViewer::New(nullptr, &err);
  Ref<_EMF_DRAW> drawing = _EMF_DRAW::New(nullptr, true, &err);
  Owned<_EMF_ITEM_TEXT> text = _EMF_ITEM_TEXT::New(nullptr, &err);
  text->font = _EMF_FONT::New(nullptr, &err);
  text->height = 100;
  for (uint16_t c : {'a', 'b', 'c'}) text->text.Add(c, &err);
  // One advance of 100 units per character, so the third starts at 200 units, after two advances.
  for (int d : {100, 100, 100}) text->dx.Add(d, &err);
  text->left = 0, text->top = 0, text->right = 1000, text->bottom = 1000;
  drawing->items.Add(Owned<_EMF_ITEM_BASE>(std::move(text)), &err);
  drawing->CalcBoundRect(false);
  Ref<_IMG_EMF_ITEM> item = _IMG_EMF_ITEM::New(nullptr, drawing.get(), &err);
  Ref<RecordingDC> dc = Make<RecordingDC>(nullptr, &err);
  Owned<RecordingFonts> fonts = Make<RecordingFonts>(nullptr, &err);
  dc->fonts = fonts.get();
  int counter = 0;
  RunNode(_IMG_DRAW_Hcy::New(nullptr, viewer.get(), item.get(), 0, 0, 2000, 1000, nullptr, &err), dc.get(),
          &counter, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(fonts->runs, 3);
  EXPECT_EQ(fonts->size, 100);
  // The box is 2000 wide for 1000 units, so 200 units become 400. Scaled by the height, which maps
  // one to one and leaves the size at 100, it would be 200.
  EXPECT_FLOAT_EQ(fonts->last_x, 400.0f);
}

TEST(ImageDrawTest, MetafilePatternBrushesFillWithTheirPicture) {
  int err = 0;
  Ref<FakeViewer> viewer = FakeViewer::New(nullptr, &err);
  Ref<_EMF_DRAW> drawing = _EMF_DRAW::New(nullptr, false, &err);
  Ref<_Image> pattern = _Image::New(nullptr, IMAGE_FORMAT_RGBA, 8, 8, &err);
  ASSERT_EQ(err, 0);
  // Made without a width and height, so it has no pixels to paint with, although the brush does
  // hold a picture.
  Ref<_Image> empty = _Image::New(nullptr, IMAGE_FORMAT_RGBA, &err);
  // The picture paints whatever painting style the brush has (the first here has the pattern one).
  for (_Image* picture : {pattern.get(), empty.get()}) {
    Owned<_EMF_ITEM_DRAW> shape = _EMF_ITEM_DRAW::New(nullptr, &err);
    const int style = picture == pattern.get() ? BS_PATTERN : BS_DIBPATTERN;
    shape->brush = _EMF_BRUSH::New(nullptr, style, 0x0000FF, 0, picture, &err);
    shape->path->MoveTo(0, 0, &err);
    shape->path->LineTo(100, 100, &err);
    drawing->items.Add(Owned<_EMF_ITEM_BASE>(std::move(shape)), &err);
  }
  drawing->CalcBoundRect(false);
  Ref<_IMG_EMF_ITEM> item = _IMG_EMF_ITEM::New(nullptr, drawing.get(), &err);
  Ref<RecordingDC> dc = Make<RecordingDC>(nullptr, &err);
  int counter = 0;
  RunNode(_IMG_DRAW_Hcy::New(nullptr, viewer.get(), item.get(), 0, 0, 100, 100, nullptr, &err), dc.get(),
          &counter, &err);
  EXPECT_EQ(err, 0);
  // Each shape logs its palette and then its fill, which puts the second shape's palette at index
  // 2.
  ASSERT_GE(dc->calls.size(), 4u);
  EXPECT_EQ(dc->calls[0], "source " + std::to_string(PALETTE_HATCH) + " 0");
  EXPECT_EQ(dc->calls[2], "solid 255 0");  // no pixels: the brush colour
  // The pattern's use is given back as well, just as for a picture drawn directly.
  EXPECT_EQ(pattern->UseCount(), 0);
}

}  // namespace
}  // namespace zq
