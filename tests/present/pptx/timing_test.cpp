// The animation timing reader, driven directly: slides are read without it.
#include <gtest/gtest.h>

#include "../../ooxml/drawingml_fixture.h"
#include "present/pptx/timing/timing.h"

namespace zq::testing {
namespace {

const char* kTiming =
    "<p:timing xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><p:tnLst><p:par><p:cTn id=\"1\" "
    "nodeType=\"tmRoot\"><p:childTnLst><p:seq><p:cTn id=\"2\" nodeType=\"mainSeq\"><p:childTnLst><p:par/>"
    "<p:anim calcmode=\"lin\" valueType=\"num\"><p:cBhvr><p:cTn id=\"3\"/><p:tgtEl><p:spTgt spid=\"4\"/>"
    "</p:tgtEl><p:attrNameLst><p:attrName>ppt_x</p:attrName></p:attrNameLst></p:cBhvr><p:tavLst>"
    "<p:tav tm=\"0\"><p:val><p:strVal val=\"#ppt_x\"/></p:val></p:tav><p:tav tm=\"100000\"><p:val/></p:tav>"
    "<p:tav tm=\"50000\"><p:val><p:clrVal><a:srgbClr val=\"FF0000\"/></p:clrVal></p:val></p:tav></p:tavLst>"
    "</p:anim></p:childTnLst></p:cTn><p:nextCondLst><p:cond evt=\"onNext\" delay=\"0\"><p:tgtEl><p:sldTgt/>"
    "</p:tgtEl></p:cond><p:cond delay=\"5\"/></p:nextCondLst></p:seq></p:childTnLst></p:cTn></p:par>"
    "</p:tnLst><p:bldLst/></p:timing>";

TEST(PptxTiming, TheTreeOfNodesConditionsAndValues) {
  int err = 0;
  Ref<TestViewer> viewer = TestViewer::New(&err, VIEWER_TYPE_PPTX);
  Owned<_PPT_PAGE_SLIDE> slide = _PPT_PAGE_SLIDE::New(nullptr, nullptr, 0, &err);
  Ref<_P_Timing_Hcy> handler = _P_Timing_Hcy::New(nullptr, viewer.get(), &err);
  ASSERT_EQ(err, 0);
  err = ReadFragment(kTiming, [&](_XML_Element_Tag* tag, int* e) -> _XML_Prog_Hcy* {
    handler->Begin(slide.get(), tag, e);
    return handler.get();
  });
  ASSERT_EQ(err, 0);
  ASSERT_TRUE(slide->timing && slide->timing->nodes);
  ASSERT_EQ(slide->timing->nodes->nodes.Size(), 1);
  auto* root = static_cast<_A_TimeNode*>(slide->timing->nodes->nodes[0].get());
  EXPECT_EQ(root->Type(), _A_TnBase::kParallel);
  ASSERT_TRUE(root->time && root->time->children);
  auto* seq = static_cast<_A_TimeNode*>(root->time->children->nodes[0].get());
  ASSERT_EQ(seq->Type(), _A_TnBase::kSequence);
  // An empty condition adds nothing.
  ASSERT_TRUE(seq->next);
  ASSERT_EQ(seq->next->conds.Size(), 1);
  EXPECT_EQ(seq->next->conds[0]->target->kind, _A_TgEl::kSlide);
  // An empty node is kept with a common time of its own.
  ASSERT_EQ(seq->time->children->nodes.Size(), 2);
  auto* empty = static_cast<_A_TimeNode*>(seq->time->children->nodes[0].get());
  EXPECT_EQ(empty->Type(), _A_TnBase::kParallel);
  EXPECT_TRUE(empty->time);
  auto* anim = static_cast<_A_TimeNode*>(seq->time->children->nodes[1].get());
  ASSERT_EQ(anim->Type(), _A_TnBase::kAnim);
  ASSERT_TRUE(anim->behaviour && anim->behaviour->target && anim->behaviour->names);
  EXPECT_EQ(anim->behaviour->target->shape_id, 4);
  EXPECT_EQ(anim->behaviour->names->names.Size(), 1);
  // The pair without a value is dropped.
  ASSERT_TRUE(anim->values);
  ASSERT_EQ(anim->values->items.Size(), 2);
  EXPECT_EQ(anim->values->items[0]->value.kind, TimeValue::kString);
  EXPECT_EQ(anim->values->items[1]->value.kind, TimeValue::kColour);
  EXPECT_EQ(anim->values->items[1]->time & 0x7FFFFFFFu, 50000u);
}

}  // namespace
}  // namespace zq::testing
