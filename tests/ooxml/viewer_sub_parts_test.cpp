// Nested parts: read in the package reader's steps where it steps them, whole elsewhere, and a
// damaged part leaves no drawing behind.
#include <gtest/gtest.h>

#include "base/status.h"
#include "ooxml/viewer/sub_parts.h"

namespace zq {
namespace {

/// A part of `steps` steps that ends with `status` and, when read, a drawing.
class FakePart final : public _7_SubPart_Reader {
 public:
  void Construct(int steps, int status, int* err) {
    steps_ = steps;
    status_ = status;
  }
  void Progress(int* err) override {
    ++taken;
    *err = taken < steps_ ? ERR_CONTINUE : status_;
  }
  Ref<_DRAW_BASE> Finish(int* err) override {
    Ref<_DRAW_ITEM> item = _DRAW_ITEM::New(app(), err);
    return Ref<_DRAW_BASE>(item.get());
  }
  void Close() override { closed = true; }

  int taken = 0;
  bool closed = false;

 private:
  int steps_ = 0;
  int status_ = ERR_OK;
};

TEST(NestedParts, SteppedPartsWaitForTheReaderAndWholeOnesDoNot) {
  for (bool stepped : {true, false}) {
    _7_SubParts parts;
    parts.SetStepped(stepped);
    int err = ERR_OK;
    Ref<FakePart> part = Make<FakePart>(nullptr, &err, 4, ERR_OK);
    parts.Start(Ref<_7_SubPart_Reader>(part.get()), &err);
    ASSERT_EQ(err, ERR_OK);
    EXPECT_EQ(parts.Reading(), stepped);
    EXPECT_EQ(part->taken, stepped ? 0 : 4);
    // A second part while one is being read is dropped and the first goes on; a part read whole
    // is over already.
    Ref<FakePart> other = Make<FakePart>(nullptr, &err, 1, ERR_OK);
    parts.Start(Ref<_7_SubPart_Reader>(other.get()), &err);
    EXPECT_EQ(other->taken, stepped ? 0 : 1);
    int steps = 0;
    for (; parts.Reading() && steps < 10; ++steps) parts.Step(&err);
    EXPECT_EQ(err, ERR_OK);
    EXPECT_EQ(steps, stepped ? 4 : 0);
    EXPECT_TRUE(part->closed);
    EXPECT_TRUE(parts.TakeShape());
    EXPECT_FALSE(parts.TakeShape());  // handed over once
  }
}

TEST(NestedParts, ADamagedPartLeavesNoDrawingAndOnlyAMemoryShortageIsAnswered) {
  for (int status : {static_cast<int>(ERR_CORRUPT), static_cast<int>(ERR_NO_MEMORY)}) {
    _7_SubParts parts;
    parts.SetStepped(true);
    int err = ERR_OK;
    Ref<FakePart> part = Make<FakePart>(nullptr, &err, 2, status);
    parts.Start(Ref<_7_SubPart_Reader>(part.get()), &err);
    parts.Step(&err);
    EXPECT_EQ(err, ERR_OK);
    parts.Step(&err);
    EXPECT_EQ(err, status == ERR_NO_MEMORY ? status : ERR_OK);
    EXPECT_FALSE(parts.Reading());
    EXPECT_TRUE(part->closed);
    EXPECT_FALSE(parts.TakeShape());
  }
}

TEST(NestedParts, AScopeReadsPartsWholeAndGivesSteppingBack) {
  _7_SubParts parts;
  parts.SetStepped(true);
  {
    ScopedWholeParts whole(&parts);
    int err = ERR_OK;
    Ref<FakePart> part = Make<FakePart>(nullptr, &err, 3, ERR_OK);
    parts.Start(Ref<_7_SubPart_Reader>(part.get()), &err);
    EXPECT_FALSE(parts.Reading());
    EXPECT_EQ(part->taken, 3);
  }
  EXPECT_TRUE(parts.Stepped());
}

}  // namespace
}  // namespace zq
