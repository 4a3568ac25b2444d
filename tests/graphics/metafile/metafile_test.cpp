#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "base/limits.h"
#include "base/platform/memory.h"
#include "graphics/geometry/dc_path.h"
#include "graphics/geometry/scanner.h"
#include "graphics/image/image_registry.h"
#include "graphics/metafile/player.h"
#include "support/metafile_builder.h"

namespace zq {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::Emf;
using testing::Wmf;
// EMF items are recorded in viewport units times this.
constexpr int kSub = _EMF_TRANSFORM::kSubunits;

struct Owner final : ImageRegistryOwner {
  void SetImageDrawable(int) override {}
};

class MetafileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InstallMetafileJobs(); }
  void SetUp() override {
    int err = 0;
    registry_ = _Image_Registry::New(nullptr, &owner_, &err);
  }
  // Plays to the end; the drawing, or null with the status in `status_`.
  _EMF_DRAW* Play(const Bytes& bytes, int type = IMAGE_FILE_EMF_FILE) {
    int err = 0;
    job_ = _IMG_DECODER::New(nullptr, registry_.get(), next_id_++, type, bytes, &err);
    steps_ = 0;
    if (!err) {
      do {
        job_->DoProgress(&err);
        ++steps_;
      } while (err == ERR_CONTINUE && steps_ < 100000);
    }
    status_ = err;
    return job_ ? DrawItemRecording(job_->DrawItem()) : nullptr;
  }

  Owner owner_;
  Owned<_Image_Registry> registry_;
  Ref<_IMG_DECODER> job_;
  int next_id_ = 1;
  int status_ = 0;
  int steps_ = 0;
};

_EMF_ITEM_DRAW* DrawAt(_EMF_DRAW* d, int i) {
  return d->items[i]->Type() == EMF_ITEM_DRAW ? static_cast<_EMF_ITEM_DRAW*>(d->items[i].get()) : nullptr;
}

TEST_F(MetafileTest, FiguresGroupByPenBrushAndMoves) {
  Emf emf;
  emf.Record(38, {1, 0, 5, 0, 0xFF})     // pen 1: red
      .Record(38, {2, 0, 5, 0, 0xFF00})  // pen 2: green
      .Record(37, {1})
      .Record(27, {10, 10})
      .Record(54, {100, 10})
      .Record(54, {100, 100})  // same item
      .Record(37, {2})
      .Record(54, {200, 100})  // a new pen: a new item
      .Record(27, {0, 0})
      .Record(54, {5, 5})  // a move: a new item
      .Record(39, {3, 0, 0x123456, 0})
      .Record(37, {3})
      .Record(43, {50, 60, 300, 400});  // filled: a new item with the brush
  _EMF_DRAW* d = Play(emf.Finish());
  ASSERT_EQ(status_, 0);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->items.Size(), 4);
  EXPECT_EQ(DrawAt(d, 0)->pen->colour, 0xFF);
  EXPECT_EQ(DrawAt(d, 0)->path->Length(), 3);
  EXPECT_FALSE(DrawAt(d, 0)->brush);
  EXPECT_EQ(DrawAt(d, 1)->pen->colour, 0xFF00);
  EXPECT_EQ(DrawAt(d, 1)->path->XAt(0), 100 * kSub);  // starts at the current position
  EXPECT_EQ(DrawAt(d, 2)->path->XAt(0), 0);
  ASSERT_TRUE(DrawAt(d, 3)->brush);
  EXPECT_EQ(DrawAt(d, 3)->brush->colour, 0x123456);
  EXPECT_EQ(d->left, 0);
  EXPECT_EQ(d->right, 300 * kSub);  // the content is far from the frame's size: fitted to the content
  EXPECT_EQ(registry_->FindRecording(1), d);
}

// A line of very many records is kept in items of a bounded length, each starting where the one
// before ends, so that no item's outline outgrows memory.
TEST_F(MetafileTest, ALineOfManyRecordsIsKeptInItemsThatJoin) {
  Emf emf;
  emf.Record(27, {0, 0});
  for (int i = 1; i <= 40000; ++i) emf.Record(54, {i, i % 2});
  _EMF_DRAW* d = Play(emf.Finish());
  ASSERT_EQ(status_, 0);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->items.Size(), 3);
  int points = 0;
  for (int i = 0; i < d->items.Size(); ++i) {
    const _PATH* path = DrawAt(d, i)->path.get();
    EXPECT_LE(path->Length(), 1 << 14);
    points += path->Length();
    if (i > 0) {
      const _PATH* before = DrawAt(d, i - 1)->path.get();
      EXPECT_EQ(path->XAt(0), before->XAt(before->Length() - 1));
    }
  }
  EXPECT_EQ(points, 40001 + 2);  // each later item repeats the point it starts from
}

TEST_F(MetafileTest, EqualObjectsAreSharedAcrossRecordsAndPictures) {
  auto build = [](const char16_t* face_a, const char16_t* face_b) {
    Emf emf;
    emf.Record(38, {1, 0, 5, 0, 0xFF}).Record(38, {2, 0, 5, 0, 0xFF});  // two equal pens
    for (const char16_t* face : {face_a, face_b}) {
      emf.Begin(82).I32(3).I32(-20).I32(0).I32(0).I32(0).I32(400).I32(0).I32(0);
      for (int i = 0; i < 32; ++i) emf.I16(i < 5 ? face[i] : 0);
      emf.End();
    }
    return emf.Record(37, {1})
        .Record(27, {0, 0})
        .Record(54, {1, 1})
        .Record(37, {2})
        .Record(54, {2, 2})
        .Finish();
  };
  _EMF_DRAW* d = Play(build(u"Arial", u"Times"));
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(d->items.Size(), 1);  // the second pen is the first one: the line goes on
  const int pooled = static_cast<_EMF_OBJECT_POOL*>(registry_->MetafileObjects())->Count();
  EXPECT_EQ(pooled, 3);  // one pen, two fonts that differ only in face
  Play(build(u"Arial", u"Arial"));
  EXPECT_EQ(static_cast<_EMF_OBJECT_POOL*>(registry_->MetafileObjects())->Count(), pooled);
}

// An object made again at an index in use takes that index's place, as the writer's own player
// overwrites its handle slot: once deleted, the index holds nothing, not the object made first.
TEST_F(MetafileTest, AnIndexMadeTwiceHoldsOnlyItsLastObject) {
  Emf emf;
  emf.Record(39, {1, 0, 0x0000FF, 0})   // red brush at 1
      .Record(39, {1, 0, 0xFF0000, 0})  // blue brush at 1
      .Record(37, {1})
      .Record(43, {0, 0, 10, 10})
      .Record(40, {1})              // delete 1
      .Record(37, {INT32_MIN + 5})  // the stock null brush
      .Record(37, {1})              // nothing left at 1: the null brush stays
      .Record(43, {20, 0, 30, 10});
  _EMF_DRAW* d = Play(emf.Finish());
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(d->items.Size(), 2);
  ASSERT_TRUE(DrawAt(d, 0) && DrawAt(d, 0)->HasBrush());
  EXPECT_EQ(DrawAt(d, 0)->brush->colour, 0xFF0000);
  ASSERT_TRUE(DrawAt(d, 1));
  EXPECT_FALSE(DrawAt(d, 1)->HasBrush());
}

TEST_F(MetafileTest, PolyRecordsAndTheirChecks) {
  Emf emf;
  emf.Poly(2, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6})  // 7 points: two Beziers
      .Poly(3, {0, 0, 10, 0, 10, 10});
  // PolyDraw: move, line, line.
  emf.Begin(56);
  for (int i = 0; i < 4; ++i) emf.I32(0);
  emf.I32(3).I32(0).I32(0).I32(9).I32(0).I32(9).I32(9).Raw({6, 2, 2}).End();
  _EMF_DRAW* d = Play(emf.Finish());
  ASSERT_EQ(status_, 0);
  ASSERT_TRUE(d);
  EXPECT_EQ(DrawAt(d, 0)->path->Length() >= 7, true);

  Emf bad;
  bad.Poly(3, {});  // count 0
  EXPECT_FALSE(Play(bad.Finish()));
  EXPECT_EQ(status_, ERR_CORRUPT);
}

TEST_F(MetafileTest, BracketFiguresStartAtMovesAndStrokedRecordsAreLineItems) {
  auto starts = [](_PATH* p) {
    int n = 0;
    for (int i = 0; i < p->Length(); ++i) n += (p->FlagAt(i) & PATH_START) != 0;
    return n;
  };
  Emf emf;
  emf.Record(39, {1, 0, 0x123456, 0}).Record(37, {1});  // a brush that filled items would take
  emf.Record(59, {})
      .Record(27, {0, 0})
      .Record(54, {10, 0})
      .Poly(5, {20, 0, 20, 10, 10, 10})  // a Bezier that goes on from the line
      .Record(27, {50, 50})              // a move: the next figure
      .Record(54, {60, 50})
      .Record(60, {})
      .Record(64, {0, 0, 0, 0});
  emf.Poly(2, {0, 0, 1, 1, 2, 2, 3, 3});
  emf.Record(45, {0, 0, 100, 100, 100, 50, 50, 0});             // an arc: stroked only
  emf.Record(47, {0, 0, 100, 100, 100, 50, 50, 0});             // a pie: filled
  emf.Record(43, {0, 0, 50, 50}).Record(43, {10, 10, 60, 60});  // each filled record its own item
  // One poly-polygon: its two polygons stay one figure set.
  emf.Begin(8);
  for (int i = 0; i < 4; ++i) emf.I32(0);
  emf.I32(2).I32(6).I32(3).I32(3);
  for (int v : {0, 0, 10, 0, 10, 10, 2, 2, 8, 2, 8, 8}) emf.I32(v);
  emf.End();
  _EMF_DRAW* d = Play(emf.Finish());
  ASSERT_EQ(status_, 0);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->items.Size(), 6);
  EXPECT_EQ(starts(DrawAt(d, 5)->path.get()), 2);
  _EMF_ITEM_DRAW* bracket = DrawAt(d, 0);
  EXPECT_EQ(starts(bracket->path.get()), 2);
  EXPECT_EQ(bracket->path->XAt(bracket->path->Length() - 2), 50 * kSub);
  EXPECT_FALSE(DrawAt(d, 1)->brush);  // the Bezier and the arc share one line item
  ASSERT_TRUE(DrawAt(d, 2)->brush);
  EXPECT_EQ(DrawAt(d, 2)->brush->colour, 0x123456);
}

TEST_F(MetafileTest, SaveRestoreAndWorldTransform) {
  Emf emf;
  emf.Record(38, {1, 0, 1, 0, 0x11})
      .Record(37, {1})
      .Record(33, {})
      .Record(38, {2, 0, 1, 0, 0x22})
      .Record(37, {2})
      .Record(34, {-2})  // restores one level, whatever the value
      .Record(27, {0, 0})
      .Record(54, {10, 0});
  // Identity, then a left multiply: exactly the second matrix.
  emf.Begin(36).F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).I32(1).End();
  emf.Begin(36).F32(2).F32(0).F32(0).F32(3).F32(100).F32(200).I32(2).End();
  emf.Record(27, {10, 10}).Record(54, {20, 20});
  _EMF_DRAW* d = Play(emf.Finish());
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(d->items.Size(), 2);
  EXPECT_EQ(DrawAt(d, 0)->pen->colour, 0x11);
  EXPECT_EQ(DrawAt(d, 1)->path->XAt(0), 120 * kSub);
  EXPECT_EQ(DrawAt(d, 1)->path->YAt(0), 230 * kSub);
  EXPECT_EQ(DrawAt(d, 1)->path->XAt(1), 140 * kSub);

  Emf twice;
  twice.Record(33, {}).Record(34, {-1}).Record(34, {-1});
  EXPECT_FALSE(Play(twice.Finish()));
  EXPECT_EQ(status_, ERR_NOT_FOUND);
}

// Saved states cost a bounded amount whatever a picture asks: saves beyond the depth limit are only
// counted, and a saved state shares its clip with the current one until either changes it.
TEST_F(MetafileTest, SavedStatesAreBounded) {
  Emf deep;
  deep.Record(30, {0, 0, 500, 500});
  for (int i = 0; i < 1000000; ++i) deep.Record(33, {});
  deep.Record(43, {0, 0, 10, 10});
  const uint64_t before = ext_bytes_in_use();
  _EMF_DRAW* d = Play(deep.Finish());
  ASSERT_EQ(status_, 0);
  EXPECT_EQ(d->items.Size(), 1);
  EXPECT_LT(ext_bytes_in_use() - before, uint64_t{16} << 20);  // the file's own 8 MB and little more
  job_.reset();

  // Past the limit, restores still pair with their saves: the pen of the outermost state comes back.
  const int saves = limits::kMetafileSaveDepth + 5;
  auto balanced = [&](int restores) {
    Emf emf;
    emf.Record(38, {1, 0, 1, 0, 0x11}).Record(38, {2, 0, 1, 0, 0x22}).Record(37, {1});
    for (int i = 0; i < saves; ++i) emf.Record(33, {});
    emf.Record(37, {2});
    for (int i = 0; i < restores; ++i) emf.Record(34, {-1});
    return emf.Record(27, {0, 0}).Record(54, {10, 0}).Finish();
  };
  d = Play(balanced(saves));
  ASSERT_EQ(status_, 0);
  EXPECT_EQ(DrawAt(d, 0)->pen->colour, 0x11);
  EXPECT_FALSE(Play(balanced(saves + 1)));
  EXPECT_EQ(status_, ERR_NOT_FOUND);

  // A clip narrowed after a save leaves the saved one whole.
  Emf clip;
  clip.Record(39, {1, 0, 0xFF, 0}).Record(37, {1}).Record(30, {0, 0, 400, 400});
  clip.Record(33, {}).Record(30, {0, 0, 100, 100}).Record(43, {0, 0, 300, 300});
  clip.Record(34, {-1}).Record(43, {0, 0, 300, 300});
  d = Play(clip.Finish());
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(d->items.Size(), 2);
  EXPECT_EQ(DrawAt(d, 0)->clip->region->right, 100 * kSub);
  EXPECT_EQ(DrawAt(d, 1)->clip->region->right, 400 * kSub);
}

TEST_F(MetafileTest, WindowAndViewportMapItemsWhenFinished) {
  Emf emf(0, 0, 100, 100);
  emf.Record(17, {8})           // the scalable map mode: extents count
      .Record(9, {1000, 1000})  // window extent
      .Record(11, {100, 100})   // viewport extent
      .Record(43, {0, 0, 500, 1000})
      .Record(10, {500, 0})  // a new window origin: items made before keep theirs
      .Record(43, {500, 0, 1000, 1000});
  _EMF_DRAW* d = Play(emf.Finish());
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(d->items.Size(), 2);
  EXPECT_EQ(DrawAt(d, 0)->path->XAt(1), 50 * kSub);
  EXPECT_EQ(DrawAt(d, 1)->path->XAt(0), 0);
  EXPECT_EQ(DrawAt(d, 1)->path->XAt(1), 50 * kSub);
  EXPECT_EQ(d->right, 100 * kSub);
  EXPECT_EQ(d->bottom, 100 * kSub);
  // Text heights follow the window and viewport too.
  Emf text(0, 0, 100, 100);
  text.Record(17, {8}).Record(9, {1000, 1000}).Record(11, {100, 100});
  text.Begin(82).I32(1).I32(-200);
  for (int i = 0; i < 5 + 16; ++i) text.I32(0);
  text.End().Record(37, {1});
  text.Begin(84);
  for (int v : {-1, -1, -1, -1, 1, 0, 0, 100, 500, 1, 76, 0, 0, 0, 0, 0, 0}) text.I32(v);
  text.I16('a').End();
  _EMF_DRAW* t = Play(text.Finish());
  ASSERT_EQ(status_, 0);
  auto* item = static_cast<_EMF_ITEM_TEXT*>(t->items[0].get());
  EXPECT_EQ(item->height, 20 * kSub);
  EXPECT_EQ(item->x, 10 * kSub);

  // Bounds at the far end of the range from the reference point: the text stands at its point.
  Emf far;
  far.Begin(84);
  for (int v : {INT32_MIN, INT32_MIN, 0, 0, 1, 0, 0, 100, 100, 1, 76, 0, 0, 0, 0, 0, 0}) far.I32(v);
  far.I16('a').End();
  _EMF_DRAW* fd = Play(far.Finish());
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(fd->items.Size(), 1);

  // A window four times its viewport: a shallow diagonal keeps its slope instead of a step.
  Emf fine(0, 0, 100, 100);
  fine.Record(17, {8}).Record(9, {400, 400}).Record(11, {100, 100});
  fine.Record(38, {1, 0, 1, 0, 0}).Record(37, {1}).Record(27, {0, 0}).Record(54, {3, 1});
  _EMF_DRAW* f = Play(fine.Finish());
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(f->items.Size(), 1);
  _PATH* line = DrawAt(f, 0)->path.get();
  ASSERT_EQ(line->Length(), 2);
  EXPECT_EQ(line->XAt(1), 3 * kSub / 4);
  EXPECT_EQ(line->YAt(1), kSub / 4);
  EXPECT_EQ(line->XAt(1), 3 * line->YAt(1));

  Emf zero;
  zero.Record(17, {8}).Record(32, {1, 0, 1, 1});  // a zero denominator
  EXPECT_FALSE(Play(zero.Finish()));
  EXPECT_EQ(status_, ERR_FAILED);
}

TEST_F(MetafileTest, TextAndBitmapRecords) {
  Emf emf;
  emf.Record(22, {24});  // baseline alignment
  // EXTTEXTOUTA with the bytes 0xC4 0xE9.
  emf.Begin(83);
  for (int v : {-1, -1, -1, -1, 1, 0, 0, 40, 50, 2, 76, 0, 0, 0, 0, 0, 0}) emf.I32(v);
  emf.Raw({0xC4, 0xE9}).End();
  // BITBLT without a bitmap paints the brush; with a zero width nothing.
  auto bitblt = [&](int cx) {
    emf.Begin(76);
    for (int i = 0; i < 4; ++i) emf.I32(0);
    emf.I32(10).I32(10).I32(cx).I32(20).I32(0xF00021).I32(0).I32(0);
    for (float f : {1.f, 0.f, 0.f, 1.f, 0.f, 0.f}) emf.F32(f);
    for (int i = 0; i < 6; ++i) emf.I32(0);
    emf.End();
  };
  bitblt(30);
  bitblt(0);
  // STRETCHDIBITS with a 2 x 1 24-bit bitmap.
  Bytes dib;
  auto put = [&](int v, int n) {
    for (int i = 0; i < n; ++i) dib.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put(40, 4), put(2, 4), put(1, 4), put(1, 2), put(24, 2), put(0, 4), put(8, 4), put(0, 4), put(0, 4),
      put(0, 4), put(0, 4);
  const Bytes bits = {0, 0, 255, 255, 0, 0, 0, 0};
  emf.Begin(81);
  for (int i = 0; i < 4; ++i) emf.I32(0);
  emf.I32(0)
      .I32(0)
      .I32(0)
      .I32(0)
      .I32(2)
      .I32(1)
      .I32(80)
      .I32(40)
      .I32(120)
      .I32(8)
      .I32(0)
      .I32(0xCC0020)
      .I32(200)
      .I32(100);
  emf.Raw(dib).Raw(bits).End();
  _EMF_DRAW* d = Play(emf.Finish());
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(d->items.Size(), 3);
  auto* text = static_cast<_EMF_ITEM_TEXT*>(d->items[0].get());
  ASSERT_EQ(text->Type(), EMF_ITEM_TEXT);
  ASSERT_EQ(text->text.Size(), 2);
  EXPECT_EQ(text->text[0], 0xC4);
  EXPECT_EQ(text->text[1], 0xE9);
  EXPECT_EQ(text->y, 50 * kSub);  // the reference is the baseline
  auto* brush_block = static_cast<_EMF_ITEM_IMAGE*>(d->items[1].get());
  ASSERT_EQ(brush_block->Type(), EMF_ITEM_IMAGE);
  EXPECT_FALSE(brush_block->image);
  EXPECT_TRUE(brush_block->brush);
  EXPECT_EQ(brush_block->Opacity(0), 0);
  auto* picture = static_cast<_EMF_ITEM_IMAGE*>(d->items[2].get());
  ASSERT_TRUE(picture->image);
  EXPECT_EQ(picture->image->Width(), 2);
  EXPECT_EQ(picture->image->Row(0)[0], 255);  // red, then blue
  EXPECT_EQ(picture->image->Row(0)[4 + 2], 255);
  EXPECT_EQ(picture->right, 200 * kSub);
}

TEST_F(MetafileTest, LongMetafilesTakeSeveralStepsAndDocumentBlobsInflate) {
  Emf emf;
  for (int i = 0; i < 3000; ++i) emf.Record(43, {i, i, i + 10, i + 10});
  const Bytes file = emf.Finish();
  _EMF_DRAW* d = Play(file);
  ASSERT_EQ(status_, 0);
  EXPECT_GT(steps_, 3);
  ASSERT_EQ(d->items.Size(), 3000);  // filled records never merge
  EXPECT_EQ(DrawAt(d, 2999)->path->Length(), 5);
  // The same metafile as a document blob: a 14-byte header, then zlib.
  uLongf packed_size = compressBound(file.size());
  Bytes blob(14 + packed_size, 0);
  ASSERT_EQ(compress(blob.data() + 14, &packed_size, file.data(), file.size()), Z_OK);
  blob.resize(14 + packed_size);
  _EMF_DRAW* again = Play(blob, IMAGE_FILE_EMF);
  ASSERT_EQ(status_, 0);
  EXPECT_EQ(again->items.Size(), 3000);
  EXPECT_GE(steps_, static_cast<int>(file.size() / 8192));  // inflated a block a step
  EXPECT_FALSE(Play(Bytes(10, 0), IMAGE_FILE_EMF));
  EXPECT_EQ(status_, ERR_CORRUPT);
}

TEST_F(MetafileTest, RecordsThatDoNotMoveOnAreDamage) {
  Emf emf;
  Bytes bytes = emf.Finish();
  bytes.insert(bytes.end() - 20, {43, 0, 0, 0, 0, 0, 0, 0});  // a rectangle record of size 0
  EXPECT_FALSE(Play(bytes));
  EXPECT_EQ(status_, ERR_CORRUPT);
}

TEST_F(MetafileTest, DamagedMetafilesEndWithAStatusAndNoLeak) {
  Emf emf;
  emf.Record(38, {1, 0, 1, 0, 0x11}).Record(37, {1}).Record(33, {}).Record(43, {0, 0, 10, 10});
  emf.Begin(84);
  for (int v : {0, 0, 9, 9, 1, 0, 0, 4, 5, 3, 76, 0, 0, 0, 0, 0, 0}) emf.I32(v);
  emf.I16('a').I16('b').I16('c').End();
  const Bytes good = emf.Finish();
  registry_.reset();
  const uint64_t before = ext_bytes_in_use();
  std::mt19937 random(11);
  for (int round = 0; round < 400; ++round) {
    Bytes bytes = good;
    for (int k = 0; k < 3; ++k) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
    if (round % 7 == 0) bytes.resize(random() % bytes.size());
    int err = 0;
    registry_ = _Image_Registry::New(nullptr, &owner_, &err);
    Play(bytes);
    job_.reset();
    registry_.reset();
    ASSERT_EQ(ext_bytes_in_use(), before) << round;
  }
}

TEST_F(MetafileTest, WmfMappingObjectsAndText) {
  auto build = [](bool placeable) {
    Wmf wmf(placeable);
    wmf.Record(0x020C, {200, 100})           // window extent (y, x): 100 x 200
        .Record(0x00F7, {})                  // palette: index 0
        .Record(0x02FA, {0, 1, 0, 0xFF, 0})  // pen: index 1
        .Record(0x012D, {1})
        .Record(0x01F0, {0})
        .Record(0x02FC, {0, 0x00FF, 0, 0})  // brush: index 0 again
        .Record(0x012D, {0})
        .Record(0x041B, {200, 100, 0, 0})             // rectangle (bottom, right, top, left)
        .Record(0x0214, {10, 5})                      // move to (5, 10)
        .Record(0x0521, {2, 'h' | 'i' << 8, 20, 30})  // "hi" at (30, 20): a move does not shift it
        .Record(0x012E, {1})                          // text from the current position on
        .Record(0x0521, {1, 'x', 20, 30});
    return wmf.Finish();
  };
  _EMF_DRAW* d = Play(build(true), IMAGE_FILE_WMF_FILE);
  ASSERT_EQ(status_, 0);
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->wmf);
  ASSERT_EQ(d->items.Size(), 3);
  _EMF_ITEM_DRAW* rect = DrawAt(d, 0);
  EXPECT_EQ(rect->pen->colour, 0xFF);
  EXPECT_EQ(rect->brush->colour, 0xFF);
  EXPECT_EQ(rect->path->XAt(1), 21600);  // the window maps onto 0..21600
  EXPECT_EQ(rect->path->YAt(2), 21600);
  auto* text = static_cast<_EMF_ITEM_TEXT*>(d->items[1].get());
  EXPECT_EQ(text->left, (30 * 21600) / 100);
  EXPECT_EQ(text->text.Size(), 2);
  EXPECT_EQ(static_cast<_EMF_ITEM_TEXT*>(d->items[2].get())->left, (5 * 21600) / 100);
  _EMF_DRAW* plain = Play(build(false), IMAGE_FILE_WMF_FILE);
  ASSERT_EQ(status_, 0);
  EXPECT_EQ(plain->right, d->right);
  EXPECT_EQ(plain->items.Size(), d->items.Size());

  Wmf fonts(false);
  fonts.Record(0x020E, {3, 2});  // viewport extent (y, x)
  fonts.Record(0x02FB, {12, 0, 0, 0, 400, 0, 0, 0, 0, 'S' | 'y' << 8, 'm' | 'b' << 8, 'o' | 'l' << 8, 0});
  fonts.Record(0x012D, {0});
  fonts.Record(0x0A32, {0, 0, 1, 4, 1, 2, 3, 4, 'x'});       // clipped: the rectangle is skipped
  fonts.Record(0x012E, {6});                                 // centred
  fonts.Record(0x0A32, {0, 0, 1, 2, 1, 2, 3, 4, 'y'});       // opaque: a rectangle as well
  fonts.Record(0x0A32, {0, 0, 2, 0, 'a' | 'b' << 8, 7, 9});  // two characters and their advances
  _EMF_DRAW* f = Play(fonts.Finish(), IMAGE_FILE_WMF_FILE);
  ASSERT_EQ(status_, 0);
  auto* t = static_cast<_EMF_ITEM_TEXT*>(f->items[0].get());
  ASSERT_TRUE(t->font);
  EXPECT_EQ(t->font->char_set, 2);
  ASSERT_EQ(t->text.Size(), 1);
  EXPECT_EQ(t->text[0], 0xF000 + 'x');  // a symbol font's bytes map into the symbol area
  ASSERT_EQ(f->items.Size(), 3);
  auto* spaced = static_cast<_EMF_ITEM_TEXT*>(f->items[2].get());
  ASSERT_EQ(spaced->dx.Size(), 2);
  EXPECT_LT(spaced->dx[0], spaced->dx[1]);
  EXPECT_GT(spaced->dx[0], 0);
  auto* opaque = static_cast<_EMF_ITEM_TEXT*>(f->items[1].get());
  ASSERT_EQ(opaque->text.Size(), 1);
  EXPECT_EQ(opaque->text[0], 0xF000 + 'y');
  EXPECT_EQ(opaque->align, TEXT_ALIGN_CENTRE);
  EXPECT_EQ(t->align, TEXT_ALIGN_LEFT);
}

// A picture placed inside another: the outer one halves its viewport and clips to a quarter, the
// inner one sets its own window. The inner picture fills that quarter, neither shrunk nor moved.
TEST_F(MetafileTest, WmfPictureInsideAnotherFillsItsPlace) {
  Wmf wmf(true);
  wmf.Record(0x020C, {1000, 2000})  // the outer window: 2000 x 1000 (y, x)
      .Record(0x02FA, {0, 1, 0, 0, 0})
      .Record(0x012D, {0})
      .Record(0x0214, {0, 0})
      .Record(0x0213, {1000, 2000})  // a diagonal over the whole
      .Record(0x001E, {})
      .Record(0x0416, {1000, 2000, 500, 1000})  // clip to the lower right quarter (b, r, t, l)
      .Record(0x0412, {2, 1, 2, 1})             // the viewport halved (yd, yn, xd, xn)
      .Record(0x020B, {-100, -100})             // the inner window: its origin at the quarter
      .Record(0x020C, {100, 100})
      .Record(0x02FC, {0, 0xFF, 0, 0})
      .Record(0x012D, {2})
      .Record(0x041B, {100, 100, 0, 0})  // the inner content, all of its window
      .Record(0x0127, {-1});
  _EMF_DRAW* d = Play(wmf.Finish(), IMAGE_FILE_WMF_FILE);
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(d->items.Size(), 2);
  EXPECT_EQ(d->right, 21600);
  EXPECT_EQ(d->bottom, 21600);
  _EMF_ITEM_DRAW* inner = DrawAt(d, 1);
  ASSERT_TRUE(inner && inner->clip && inner->clip->region);
  for (int v : {inner->left, inner->top, inner->clip->region->left, inner->clip->region->top})
    EXPECT_EQ(v, 10800);
  for (int v : {inner->right, inner->bottom, inner->clip->region->right, inner->clip->region->bottom})
    EXPECT_EQ(v, 21600);
}

// An overlay drawn past the picture's own window (the viewport doubled, then a window of its own)
// does not shrink the picture into a corner of its box: the bounds stay the first window and what
// lies past it is cut. Content within the window keeps the union of its items.
TEST_F(MetafileTest, WmfDrawnPastItsWindowKeepsThatWindow) {
  auto build = [](bool overlay) {
    Wmf wmf(true);
    wmf.Record(0x020C, {1000, 1000})  // window 1000 x 1000
        .Record(0x02FC, {0, 0xFF, 0, 0})
        .Record(0x012D, {0})
        .Record(0x041B, {1000, 1000, 0, 0});  // the background: all of the window
    if (overlay)
      wmf.Record(0x0412, {1, 2, 1, 2})        // the viewport doubled (yd, yn, xd, xn)
          .Record(0x020C, {600, 800})         // a window of the overlay's own
          .Record(0x041B, {600, 800, 0, 0});  // drawn to twice 21600 each way
    return wmf.Finish();
  };
  _EMF_DRAW* d = Play(build(true), IMAGE_FILE_WMF_FILE);
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(d->items.Size(), 2);
  EXPECT_EQ(DrawAt(d, 1)->right, 43200);
  EXPECT_EQ(DrawAt(d, 1)->bottom, 43200);
  EXPECT_EQ(d->left, 0);
  EXPECT_EQ(d->top, 0);
  EXPECT_EQ(d->right, 21600);
  EXPECT_EQ(d->bottom, 21600);
  EXPECT_TRUE(d->cut);
  _EMF_DRAW* plain = Play(build(false), IMAGE_FILE_WMF_FILE);
  ASSERT_EQ(status_, 0);
  EXPECT_EQ(plain->right, 21600);
  EXPECT_FALSE(plain->cut);
}

// The icon of an embedded object and its label: the icon is a blended copy of a 32-bit bitmap
// with alpha, and a label alone is measured by its characters, not as a point that the picture's
// box would stretch it from.
TEST_F(MetafileTest, BlendedBitmapsAndLabelsAlone) {
  Bytes dib;
  auto put = [&](int v, int n) {
    for (int i = 0; i < n; ++i) dib.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put(40, 4), put(2, 4), put(1, 4), put(1, 2), put(32, 2), put(0, 4), put(8, 4), put(0, 4), put(0, 4),
      put(0, 4), put(0, 4);
  const Bytes bits = {0, 0, 255, 255, 255, 0, 0, 0};  // opaque red, then clear blue
  struct Case {
    int blend;  // the blend function: operation, flags, constant opacity, alpha format
    int opacity;
    bool alpha;
  } cases[] = {{0x01FF0000, 255, true}, {0x00800000, 128, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blend);
    Emf emf;
    emf.Begin(114);
    for (int i = 0; i < 4; ++i) emf.I32(0);
    emf.I32(10).I32(20).I32(40).I32(30).I32(c.blend).I32(0).I32(0);
    for (float f : {1.f, 0.f, 0.f, 1.f, 0.f, 0.f}) emf.F32(f);
    emf.I32(0).I32(0).I32(108).I32(40).I32(148).I32(8).I32(2).I32(1);
    emf.Raw(dib).Raw(bits).End();
    _EMF_DRAW* d = Play(emf.Finish());
    ASSERT_EQ(status_, 0);
    ASSERT_EQ(d->items.Size(), 1);
    auto* icon = static_cast<_EMF_ITEM_IMAGE*>(d->items[0].get());
    ASSERT_EQ(icon->Type(), EMF_ITEM_IMAGE);
    ASSERT_TRUE(icon->image);
    EXPECT_EQ(icon->image->Width(), 2);
    EXPECT_EQ(icon->image->Row(0)[0], 255);
    EXPECT_EQ(icon->image->Row(0)[4 + 3], c.alpha ? 0 : 255);  // the clear pixel
    EXPECT_EQ(icon->blend, c.opacity);
    EXPECT_EQ(icon->right - icon->left, 40 * kSub);
    EXPECT_EQ(d->bottom - d->top, 30 * kSub);
  }

  // A label alone, placed at a point: EMF with its font 20 high, WMF with its advances.
  Emf emf;
  emf.Begin(82).I32(1).I32(-20);
  for (int i = 0; i < 8; ++i) emf.I32(0);
  emf.End();
  emf.Record(37, {1});
  emf.Record(22, {6});  // centred
  emf.Begin(84);
  for (int v : {-1, -1, -1, -1, 1, 0, 0, 100, 50, 4, 76, 0, 0, 0, 0, 0, 0}) emf.I32(v);
  emf.I16('I').I16('c').I16('o').I16('n').End();
  _EMF_DRAW* label = Play(emf.Finish());
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(label->items.Size(), 1);
  EXPECT_EQ(label->right - label->left, 40 * kSub);  // four characters of half the height
  EXPECT_EQ(label->left, 80 * kSub);
  EXPECT_GE(label->bottom - label->top, 20 * kSub);

  Wmf wmf(true);
  wmf.Record(0x020C, {100, 100}).Record(0x0A32, {10, 20, 3, 0, 'a' | 'b' << 8, 'c', 7, 9, 8});
  _EMF_DRAW* w = Play(wmf.Finish(), IMAGE_FILE_WMF_FILE);
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(w->items.Size(), 1);
  EXPECT_EQ(w->right - w->left, 24 * 216);  // the advances, 7 + 9 + 8, mapped
}

TEST_F(MetafileTest, WmfPatternBrushKeepsItsPicture) {
  // A 2 x 2 one-bit packed DIB: header, black and white palette, two padded rows (bottom first).
  const std::initializer_list<int> brush = {5, 0, 40, 0, 2, 0, 2, 0, 1, 1,      0,      0,      0, 0,      0,
                                            0, 0, 0,  2, 0, 0, 0, 0, 0, 0xFFFF, 0x00FF, 0x0080, 0, 0x0040, 0};
  Wmf wmf(false);
  wmf.Record(0x020C, {100, 100}).Record(0x0142, brush).Record(0x012D, {0}).Record(0x041B, {100, 100, 0, 0});
  _EMF_DRAW* d = Play(wmf.Finish(), IMAGE_FILE_WMF_FILE);
  ASSERT_EQ(status_, 0);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->items.Size(), 1);
  _EMF_BRUSH* b = DrawAt(d, 0)->brush.get();
  ASSERT_TRUE(b && b->pattern);
  EXPECT_EQ(b->style, BS_DIBPATTERN);
  ASSERT_EQ(b->pattern->Width(), 2);
  ASSERT_EQ(b->pattern->Height(), 2);
  // Top row: set bit first, so white then black; the bottom row the other way round.
  EXPECT_EQ(b->pattern->Row(0)[0], 0);
  EXPECT_EQ(b->pattern->Row(0)[4], 255);
  EXPECT_EQ(b->pattern->Row(1)[0], 255);

  // A brush whose bitmap is cut short has no picture and paints its colour; the picture goes on.
  Wmf cut(false);
  cut.Record(0x0142, {5, 0, 40, 0, 2, 0}).Record(0x012D, {0}).Record(0x041B, {100, 100, 0, 0});
  d = Play(cut.Finish(), IMAGE_FILE_WMF_FILE);
  ASSERT_EQ(status_, 0);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->items.Size(), 1);
  EXPECT_FALSE(DrawAt(d, 0)->brush->pattern);
}

TEST_F(MetafileTest, RoundRectangleHasFourRoundCorners) {
  Emf emf;
  emf.Record(39, {1, 0, 0x123456, 0}).Record(37, {1});
  emf.Record(44, {0, 0, 100, 100, 40, 40});  // corners of radius 20
  _EMF_DRAW* d = Play(emf.Finish());
  ASSERT_EQ(status_, 0);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->items.Size(), 1);
  int err = 0;
  Ref<_DC_PATH> flat = _DC_PATH::New(nullptr, &err);
  flat->MakeDCPath(*DrawAt(d, 0)->path, 1, nullptr, &err);
  flat->Sort();
  Owned<DC_PATH_SCANNER> scanner = DC_PATH_SCANNER::NewScanner(nullptr, &err);
  ASSERT_EQ(err, 0);
  // Near the bottom and the top, a quarter ellipse reaches well beyond a corner cut straight across.
  for (int row : {5, 95}) {
    const int y = row * kSub;
    scanner->ScanPath(flat.get(), 0);
    int x0 = 0, x1 = 0, low = 1000, high = -1000;
    while (scanner->NextHorizon(y, x0, x1, &err)) low = std::min(low, x0), high = std::max(high, x1);
    EXPECT_LT(low, 10 * kSub) << "row " << row;
    EXPECT_GT(high, 90 * kSub) << "row " << row;
  }
}

// The header's reference device: `pixels` wide and high over `millimetres`.
Bytes WithDevice(Bytes emf, int px, int py, int mx, int my) {
  const int values[4] = {px, py, mx, my};
  for (int i = 0; i < 4; ++i) std::memcpy(&emf[72 + 4 * i], &values[i], 4);
  return emf;
}

// Frame (hundredths of a millimetre) against content (device pixels): a frame of 100 x 50 mm on a
// device of 10 pixels a millimetre is 1000 x 500 pixels.
TEST_F(MetafileTest, FrameIsComparedInDevicePixels) {
  struct Case {
    int right, bottom;  // the content's far corner, in pixels
    bool keeps_frame;
  };
  for (const Case& c : {Case{900, 450, true}, Case{800, 100, true}, Case{300, 100, false}}) {
    Emf emf(0, 0, 10000, 5000);
    emf.Record(39, {1, 0, 0, 0}).Record(37, {1}).Record(43, {100, 50, c.right, c.bottom});
    _EMF_DRAW* d = Play(WithDevice(emf.Finish(), 1000, 500, 100, 50));
    ASSERT_TRUE(d);
    SCOPED_TRACE(c.right);
    if (c.keeps_frame) {
      EXPECT_EQ(d->left, 0);
      EXPECT_EQ(d->right, 1000 * kSub);
      EXPECT_EQ(d->bottom, 500 * kSub);
    } else {
      EXPECT_EQ(d->left, 100 * kSub);
      EXPECT_EQ(d->right, c.right * kSub);
    }
  }
  // A frame and a device as large as the fields hold: the conversion saturates.
  Emf huge(0, 0, INT32_MAX, INT32_MAX);
  huge.Record(39, {1, 0, 0, 0}).Record(37, {1}).Record(43, {0, 0, 10, 10});
  _EMF_DRAW* d = Play(WithDevice(huge.Finish(), INT32_MAX, INT32_MAX, 1, 1));
  ASSERT_EQ(status_, 0);
  EXPECT_EQ(d->right, 10 * kSub);  // nowhere near such a frame
}

// A picture of labels alone (an object's icon whose picture is not drawn): each text record's
// bounds give the text's width, so the labels fill the frame instead of their start points alone.
TEST_F(MetafileTest, TextBoundsCountTowardsTheFrame) {
  Emf emf(0, 0, 10000, 6000);  // 100 x 60 mm: 1000 x 600 pixels at 10 a millimetre
  for (int line : {0, 1}) {
    const int top = 300 + 120 * line;
    emf.Begin(84);
    for (int v :
         {100 - 100 * line, top, 900 + 100 * line, top + 110, 1, 0, 0, 100 - 100 * line, top, 1, 76, 0})
      emf.I32(v);
    for (int i = 0; i < 5; ++i) emf.I32(0);
    emf.I16('a').End();
  }
  _EMF_DRAW* d = Play(WithDevice(emf.Finish(), 1000, 600, 100, 60));
  ASSERT_EQ(status_, 0);
  EXPECT_EQ(d->left, 0);
  EXPECT_EQ(d->top, 0);
  EXPECT_EQ(d->right, 1000 * kSub);
  EXPECT_EQ(d->bottom, 600 * kSub);
}

// The clip is kept in the drawing's space from the moment it is made: saving the state, clipping
// again and moving the world between shapes neither clips a later shape away nor moves the clip.
TEST_F(MetafileTest, ClipsSurviveSavesAndWorldChanges) {
  Emf emf(0, 0, 1000, 1000);
  emf.Record(17, {8}).Record(9, {2000, 2000}).Record(11, {1000, 1000});  // half scale
  emf.Record(39, {1, 0, 0xFF, 0}).Record(37, {1});
  for (int i = 0; i < 3; ++i) {
    emf.Record(33, {});
    emf.Begin(35).F32(1).F32(0).F32(0).F32(1).F32(200.0f * i).F32(0).End();
    emf.Record(30, {0, 0, 400, 400});  // the clip, moved by the world like the shape
    emf.Record(43, {100, 100, 300, 300});
    emf.Record(34, {-1});
  }
  // After the restore the world is the identity again.
  emf.Record(43, {0, 0, 10, 10});
  _EMF_DRAW* d = Play(emf.Finish());
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(d->items.Size(), 4);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    _EMF_ITEM_DRAW* item = DrawAt(d, i);
    ASSERT_TRUE(item && item->clip && item->clip->region);
    const _REGION& clip = *item->clip->region;
    // Each clip holds its shape: 100 to 300 after the shift, halved.
    EXPECT_EQ(item->left, (100 + 200 * i) / 2 * kSub);
    EXPECT_LE(clip.left, item->left);
    EXPECT_GE(clip.right, item->right);
    EXPECT_LE(clip.top, item->top);
    EXPECT_GE(clip.bottom, item->bottom);
  }
  EXPECT_EQ(DrawAt(d, 3)->left, 0);
  EXPECT_EQ(DrawAt(d, 3)->right, 5 * kSub);

  // Offsetting a clip moves it by a distance: the world's own offset does not add to it.
  Emf offset(0, 0, 1000, 1000);
  offset.Record(30, {0, 0, 100, 100});
  offset.Begin(35).F32(2).F32(0).F32(0).F32(2).F32(500).F32(0).End();
  offset.Record(26, {10, 0});
  offset.Record(39, {1, 0, 0xFF, 0}).Record(37, {1}).Record(43, {0, 0, 10, 10});
  d = Play(offset.Finish());
  ASSERT_EQ(status_, 0);
  ASSERT_TRUE(DrawAt(d, 0)->clip && DrawAt(d, 0)->clip->region);
  EXPECT_EQ(DrawAt(d, 0)->clip->region->left, 20 * kSub);
  Wmf moved(false);
  moved.Record(0x020B, {50, 50}).Record(0x020C, {100, 100});  // window origin (50, 50)
  moved.Record(0x0416, {100, 100, 50, 50}).Record(0x0220, {0, 10});
  moved.Record(0x02FC, {0, 0xFF, 0, 0}).Record(0x012D, {0}).Record(0x041B, {100, 100, 50, 50});
  d = Play(moved.Finish(), IMAGE_FILE_WMF_FILE);
  ASSERT_EQ(status_, 0);
  ASSERT_TRUE(DrawAt(d, 0)->clip && DrawAt(d, 0)->clip->region);
  EXPECT_EQ(DrawAt(d, 0)->clip->region->left, 10 * 216);

  // Text keeps within the clip, as a label cut at its frame stays cut.
  Emf label(0, 0, 100, 100);
  label.Record(30, {0, 0, 65, 61});
  label.Begin(84);
  for (int v : {-1, -1, -1, -1, 1, 0, 0, 3, 2, 1, 76, 0, 0, 0, 0, 0, 0}) label.I32(v);
  label.I16('a').End();
  d = Play(label.Finish());
  ASSERT_EQ(status_, 0);
  ASSERT_TRUE(d->items[0]->clip && d->items[0]->clip->region);
  EXPECT_EQ(d->items[0]->clip->region->right, 65 * kSub);

  // A region record is in device pixels: the world and the window leave it where it is.
  Emf region(0, 0, 1000, 1000);
  region.Record(17, {8}).Record(9, {2000, 2000}).Record(11, {1000, 1000});
  region.Begin(35).F32(1).F32(0).F32(0).F32(1).F32(300).F32(0).End();
  region.Record(75, {48, 5, 32, 1, 1, 16, 0, 0, 400, 400, 0, 0, 400, 400});
  region.Record(39, {1, 0, 0xFF, 0}).Record(37, {1}).Record(43, {0, 0, 100, 100});
  d = Play(region.Finish());
  ASSERT_EQ(status_, 0);
  ASSERT_TRUE(DrawAt(d, 0)->clip && DrawAt(d, 0)->clip->region);
  EXPECT_EQ(DrawAt(d, 0)->clip->region->left, 0);
  EXPECT_EQ(DrawAt(d, 0)->clip->region->right, 400 * kSub);
}

// The map mode decides what the extent records do: the plain text mode, which a picture has until
// it says otherwise, keeps a unit a pixel; the fixed modes turn the y axis up.
TEST_F(MetafileTest, MapModeDecidesWhetherExtentsScale) {
  auto play = [&](std::initializer_list<int> modes) {
    Emf emf(0, 0, 1000, 1000);
    for (int mode : modes) emf.Record(17, {mode});
    emf.Record(9, {2388, 761});  // a window extent without a viewport
    emf.Record(39, {1, 0, 0, 0}).Record(37, {1}).Record(43, {0, 0, 200, 100});
    emf.Begin(82).I32(1).I32(-100);
    for (int i = 0; i < 5 + 16; ++i) emf.I32(0);
    emf.End().Record(37, {1});
    emf.Begin(84);
    for (int v : {-1, -1, -1, -1, 1, 0, 0, 0, 90, 1, 76, 0, 0, 0, 0, 0, 0}) emf.I32(v);
    emf.I16('a').End();
    return Play(WithDevice(emf.Finish(), 1000, 1000, 100, 100));
  };
  _EMF_DRAW* d = play({});
  ASSERT_EQ(status_, 0);
  EXPECT_EQ(DrawAt(d, 0)->right, 200 * kSub);
  EXPECT_EQ(DrawAt(d, 0)->bottom, 100 * kSub);
  auto* text = static_cast<_EMF_ITEM_TEXT*>(d->items[1].get());
  EXPECT_EQ(text->height, 100 * kSub);   // the text keeps the scale of the shapes
  EXPECT_EQ(text->y, (90 + 82) * kSub);  // top-aligned: the baseline 0.82 of the height lower

  // Tenths of a millimetre on 10 pixels a millimetre: a unit is a pixel, y grows upwards.
  d = play({2});
  ASSERT_EQ(status_, 0);
  EXPECT_EQ(DrawAt(d, 0)->right, 200 * kSub);
  EXPECT_EQ(DrawAt(d, 0)->top, -100 * kSub);
  EXPECT_EQ(static_cast<_EMF_ITEM_TEXT*>(d->items[1].get())->height, 100 * kSub);

  // The scalable mode takes the extent: 2388 units on a one-pixel viewport.
  d = play({8});
  ASSERT_EQ(status_, 0);
  EXPECT_EQ(DrawAt(d, 0)->right, 200 * kSub / 2388);
  // A mode that is none of the eight is refused: the scalable one stays.
  d = play({8, 0});
  ASSERT_EQ(status_, 0);
  EXPECT_EQ(DrawAt(d, 0)->right, 200 * kSub / 2388);
}

// Where the player draws as the programs that wrote the pictures do rather than by the letter of
// its description: each row of records shows one such choice.
TEST_F(MetafileTest, RecordsDrawnAsTheirWritersDrawThem) {
  // A turned world moves points through the whole matrix, not its scale and offset alone.
  Emf turned;
  turned.Begin(35).F32(0).F32(1).F32(-1).F32(0).F32(100).F32(0).End();  // a quarter turn
  turned.Record(38, {1, 0, 1, 0, 0}).Record(37, {1}).Record(27, {10, 0}).Record(54, {10, 20});
  _EMF_DRAW* d = Play(turned.Finish());
  ASSERT_EQ(status_, 0);
  _PATH* line = DrawAt(d, 0)->path.get();
  EXPECT_EQ(line->XAt(0), 100 * kSub);
  EXPECT_EQ(line->YAt(0), 10 * kSub);
  EXPECT_EQ(line->XAt(1), 80 * kSub);

  // Beziers, arcs and point-typed figures are lines: the brush never fills them.
  Emf curves;
  curves.Record(39, {1, 0, 0xFF, 0}).Record(37, {1});
  curves.Poly(2, {0, 0, 10, 10, 20, 10, 30, 0});
  curves.Record(45, {0, 0, 100, 100, 100, 50, 0, 50});
  curves.Begin(56).I32(0).I32(0).I32(0).I32(0).I32(3);
  for (int v : {0, 0, 10, 0, 10, 10}) curves.I32(v);
  curves.Raw({6, 2, 2}).End();
  d = Play(curves.Finish());
  ASSERT_EQ(status_, 0);
  ASSERT_GE(d->items.Size(), 1);
  for (int i = 0; i < d->items.Size(); ++i) EXPECT_FALSE(DrawAt(d, i)->HasBrush()) << i;

  // A colour adjustment of any size is passed over: nothing is made of it.
  Emf adjusted;
  adjusted.Record(23, {20, 0, 0, 0}).Record(43, {0, 0, 10, 10});
  d = Play(adjusted.Finish());
  ASSERT_EQ(status_, 0);
  EXPECT_EQ(d->items.Size(), 1);

  // A WMF region's scans are where they say, not offsets from its bounding box.
  Wmf region(false);
  region.Record(0x020C, {1000, 1000});
  region.Record(0x012C, {0, 6, 1, 0, 0, 1, 1, 100, 100, 200, 200, 1, 100, 200, 100, 200, 1});
  region.Record(0x02FC, {0, 0xFF, 0, 0}).Record(0x012D, {0}).Record(0x041B, {1000, 1000, 0, 0});
  d = Play(region.Finish(), IMAGE_FILE_WMF_FILE);
  ASSERT_EQ(status_, 0);
  ASSERT_TRUE(DrawAt(d, 0)->clip && DrawAt(d, 0)->clip->region);
  EXPECT_EQ(DrawAt(d, 0)->clip->region->left, 100 * 21600 / 1000);
  EXPECT_EQ(DrawAt(d, 0)->clip->region->bottom, 200 * 21600 / 1000);

  // WMF advances run along the line: a window twice as tall as it is wide maps them by its width,
  // so the characters keep the places their writer gave them.
  Wmf spaced(false);
  spaced.Record(0x020C, {200, 100}).Record(0x0A32, {0, 0, 2, 0, 'a' | 'b' << 8, 7, 9});
  d = Play(spaced.Finish(), IMAGE_FILE_WMF_FILE);
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(d->items.Size(), 1);
  EXPECT_EQ(d->items[0]->right - d->items[0]->left, (7 + 9) * 216);
}

// A geometric pen strokes with a solid or hatched brush only: a hollow one draws nothing, and one
// of a picture is left out rather than stroked with a colour the record does not give.
TEST(MetafilePen, GeometricPensPaintWithSolidOrHatchedBrushes) {
  struct Case {
    bool extended;
    int style, brush_style;
    bool paints;
  };
  const Case cases[] = {
      {false, 0, BS_NULL, true},               // a plain pen ignores the brush style
      {true, 0, BS_DIBPATTERN, true},          // a cosmetic extended pen too
      {true, PS_GEOMETRIC, BS_SOLID, true},    //
      {true, PS_GEOMETRIC, BS_HATCHED, true},  //
      {true, PS_GEOMETRIC, BS_NULL, false},    //
      {true, PS_GEOMETRIC, BS_DIBPATTERN, false},
  };
  for (const Case& c : cases) {
    int err = 0;
    Ref<_EMF_PEN> pen = _EMF_PEN::New(nullptr, c.style, 3, 0xFF, c.extended, c.brush_style, &err);
    EXPECT_EQ(pen->Paints(), c.paints) << c.extended << " " << c.style << " " << c.brush_style;
  }
}

// A font whose mapped height is the most negative int still gives a height, not an overflow.
TEST_F(MetafileTest, ExtremeFontHeightsStayHeights) {
  Wmf wmf(false);
  wmf.Record(0x020E, {-32768, 1});  // viewport extent (y, x): y turned over, as far as it goes
  wmf.Record(0x02FB, {-32768, 0, 0, 0, 400, 0, 0, 0, 0, 0});
  wmf.Record(0x012D, {0}).Record(0x0521, {1, 'x', 0, 0});
  _EMF_DRAW* d = Play(wmf.Finish(), IMAGE_FILE_WMF_FILE);
  ASSERT_EQ(status_, 0);
  ASSERT_EQ(d->items.Size(), 1);
  EXPECT_EQ(static_cast<_EMF_ITEM_TEXT*>(d->items[0].get())->height, INT32_MAX);
}

// A window and viewport of any 32-bit values map every point into the int range: the product of a
// point's distance and an extent needs more than 64 bits.
TEST(MetafileTransform, ExtremeWindowsAndViewportsSaturate) {
  _EMF_TRANSFORM t;
  t.wx = INT32_MIN, t.wcx = 1, t.vx = 0, t.vcx = INT32_MAX;
  t.wy = 0, t.wcy = 1, t.vy = INT32_MIN, t.vcy = INT32_MIN;
  EXPECT_EQ(t.X(INT32_MAX), INT32_MAX);
  EXPECT_EQ(t.Y(INT32_MAX), INT32_MIN);
  EXPECT_EQ(t.Height(INT32_MIN), INT32_MAX);  // a height, whichever way the y axis runs
  t.wcx = 2, t.vcx = 4;
  EXPECT_EQ(t.X(INT32_MIN + 3), 6 * kSub);
}

}  // namespace
}  // namespace zq
