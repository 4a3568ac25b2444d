#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/fake_family.h"
#include "framework/images/image_draw.h"

namespace zq {
namespace {

using testing_support::FakeViewer;

// Records what the picture nodes ask of a device.
class RecordingDC final : public _DC {
 public:
  int TestClip(int x, int y, int w, int h) override {
    return x < 10000 && y < 10000 && x + w > 0 && y + h > 0;
  }
  void EmptyBlipPalette() override { calls.push_back("blip"); }
  void SetSolidPalette(int colour, int transparency) override {
    calls.push_back("solid " + std::to_string(colour) + " " + std::to_string(transparency));
  }
  void SetPicturePalette(_VIEWER*, _Image* image, int transparency, int c0, int c1, int c2, int c3) override {
    uses_while_set = image ? image->UseCount() : -1;
    calls.push_back("picture " + std::to_string(transparency) + " " + std::to_string(c0) + " " +
                    std::to_string(c1) + " " + std::to_string(c2) + " " + std::to_string(c3));
  }
  void DrawFill(_PATH* path, int x, int y, int* err, char) override {
    *err = ERR_OK;
    int l, t, r, b;
    path->QueryBoundrect(l, t, r, b);
    calls.push_back("fill " + std::to_string(l + x) + "," + std::to_string(t + y) + "," +
                    std::to_string(r + x) + "," + std::to_string(b + y));
  }
  void DrawFill(_PATH* path, int x, int y, const _XY_TRANSLATE* map, int* err, char) override {
    *err = ERR_OK;
    int l, t, r, b;
    path->QueryBoundrect(l, t, r, b);
    calls.push_back("mapped fill " + std::to_string(map->X(l) + x) + "," + std::to_string(map->Y(t) + y) +
                    "," + std::to_string(map->X(r) + x) + "," + std::to_string(map->Y(b) + y));
  }
  std::vector<std::string> calls;
  int uses_while_set = 0;
};

Ref<_Image> Picture(_VIEWER* viewer, int id, int width, int height) {
  int err = 0;
  Ref<_Image> image = _Image::New(nullptr, IMAGE_FORMAT_RGBA, width, height, &err);
  image->SetId(id);
  viewer->Images()->AddImage(image.get(), &err);
  return image;
}

// Runs a node until it hands over to its parent (here none).
void RunNode(Owned<_IMG_DRAW_Hcy> node, _DC* dc, int* counter, int* err) {
  _DRAW_Hcy* current = node.release();
  for (int i = 0; current && i < 1000; ++i) current = current->DoDraw(dc, counter, err);
}

TEST(ImageDrawTest, PictureNodesFillTheirBoxAndGiveTheirUseBack) {
  int err = 0;
  Ref<FakeViewer> viewer = FakeViewer::New(nullptr, &err);
  ASSERT_EQ(err, 0);
  Ref<_Image> image = Picture(viewer.get(), 5, 40, 20);
  Ref<_IMG_IMAGE_ITEM> item = _IMG_IMAGE_ITEM::New(nullptr, image.get(), &err);
  Ref<_IMG_DRAW_Option> option = _IMG_DRAW_Option::New(nullptr, &err);
  option->crop[1] = 1150;
  Ref<RecordingDC> dc = Make<RecordingDC>(nullptr, &err);
  int counter = 0;
  RunNode(_IMG_DRAW_Hcy::New(nullptr, viewer.get(), item.get(), 100, 200, 300, 400, option.get(), &err),
          dc.get(), &counter, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(counter, 1);
  EXPECT_EQ(dc->uses_while_set, 1);
  EXPECT_EQ(image->UseCount(), 0);
  ASSERT_EQ(dc->calls.size(), 2u);
  EXPECT_EQ(dc->calls[0], "picture 0 0 1150 0 0");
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
  viewer->Images()->SetTemporary(nowhere, 1, &err);
  image->Close();
  dc->calls.clear();
  RunNode(_IMG_DRAW_Hcy::New(nullptr, viewer.get(), item.get(), 0, 0, 10, 10, nullptr, &err), dc.get(),
          &counter, &err);
  ASSERT_FALSE(dc->calls.empty());
  EXPECT_EQ(dc->calls[0], "blip");
  EXPECT_EQ(image->UseCount(), 0);
  // Another kind of item is refused.
  class Other final : public _IMG_DRAW_ITEM {
   public:
    int Type() const override { return 7; }
  };
  Ref<Other> other = Make<Other>(nullptr, &err);
  EXPECT_FALSE(_IMG_DRAW_Hcy::New(nullptr, viewer.get(), other.get(), 0, 0, 1, 1, nullptr, &err));
  EXPECT_EQ(err, ERR_BAD_ARGUMENT);
}

TEST(ImageDrawTest, MetafileReplayFitsTheBoundsIntoTheBoxOneItemPerCall) {
  int err = 0;
  Ref<FakeViewer> viewer = FakeViewer::New(nullptr, &err);
  Ref<_EMF_DRAW> drawing = _EMF_DRAW::New(nullptr, false, &err);
  for (int i = 0; i < 2; ++i) {
    Owned<_EMF_ITEM_DRAW> shape = _EMF_ITEM_DRAW::New(nullptr, &err);
    shape->brush = _EMF_BRUSH::New(nullptr, BS_HATCHED, 0x0000FF, 3, nullptr, &err);
    shape->path->MoveTo(-500, -300, &err);
    shape->path->LineTo(500 * i, 700, &err);
    drawing->items.Add(Owned<_EMF_ITEM_BASE>(std::move(shape)), &err);
  }
  // A brush block whose raster operation ends in 0x29 paints at transparency 100.
  Owned<_EMF_ITEM_IMAGE> block = _EMF_ITEM_IMAGE::New(nullptr, &err);
  block->left = -500, block->top = -300, block->right = 500, block->bottom = 700;
  block->brush = _EMF_BRUSH::New(nullptr, BS_SOLID, 0x00FF00, 0, nullptr, &err);
  block->rop = 0x00AA0029;
  drawing->items.Add(Owned<_EMF_ITEM_BASE>(std::move(block)), &err);
  drawing->CalcBoundRect(false);
  EXPECT_EQ(drawing->left, -500);
  Ref<_IMG_EMF_ITEM> item = _IMG_EMF_ITEM::New(nullptr, drawing.get(), &err);
  Ref<RecordingDC> dc = Make<RecordingDC>(nullptr, &err);
  Owned<_IMG_DRAW_Hcy> node =
      _IMG_DRAW_Hcy::New(nullptr, viewer.get(), item.get(), 1000, 2000, 500, 500, nullptr, &err);
  ASSERT_EQ(err, 0);
  int counter = 0, calls = 0;
  _DRAW_Hcy* current = node.release();
  while (current && calls < 100) {
    current = current->DoDraw(dc.get(), &counter, &err);
    ++calls;
  }
  EXPECT_EQ(calls, 3);
  ASSERT_EQ(dc->calls.size(), 6u);
  EXPECT_EQ(dc->calls[0], "solid 255 0");  // a hatched brush paints solid
  EXPECT_EQ(dc->calls[1], "mapped fill 1000,2000,1250,2500");
  EXPECT_EQ(dc->calls[3], "mapped fill 1000,2000,1500,2500");
  EXPECT_EQ(dc->calls[4], "solid 65280 100");
  EXPECT_EQ(dc->calls[5], "fill 1000,2000,1500,2500");
}

}  // namespace
}  // namespace zq
