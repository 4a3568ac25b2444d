// The animation timing reader, driven directly: slides are read without it.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "../../ooxml/drawingml_fixture.h"
#include "ooxml/values/presentation_value.h"
#include "present/pptx/timing/timing.h"

namespace zq::testing {
namespace {

// A main sequence inside a root node, with gaps on purpose: an empty parallel node, a key time
// without a value and a next condition without any children. The key times are written as 0,
// 100000 and 50000, so they are not in rising order. The namespaces must be declared here because
// the fragment is parsed on its own.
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

/// A slide and the timing reader, begun on the root of each fragment read.
struct TimingReader {
  // The viewer has to exist before the handler, which is given it. All three calls report into the
  // one `err`, so a test checks that once before it reads anything.
  TimingReader() {
    viewer = TestViewer::New(&err, VIEWER_TYPE_PPTX);
    slide = _PPT_PAGE_SLIDE::New(nullptr, nullptr, 0, &err);
    handler = _P_Timing_Hcy::New(nullptr, viewer.get(), &err);
  }
  /// The status of reading `xml`; `begun` gets that of `Begin`.
  int Read(const char* xml, bool with_slide = true, int* begun = nullptr) {
    // The callback runs on the fragment's root element: it begins the handler there and then hands
    // it over to take the children. `begun` is copied at that moment, so the status of Begin can
    // be told apart from that of the whole read.
    return ReadFragment(xml, [&](_XML_Element_Tag* tag, int* e) -> _XML_Prog_Hcy* {
      handler->Begin(with_slide ? slide.get() : nullptr, tag, e);
      if (begun) *begun = *e;
      return handler.get();
    });
  }
  int err = 0;
  Ref<TestViewer> viewer;
  Owned<_PPT_PAGE_SLIDE> slide;
  // Members are destroyed in reverse order, so the handler goes before the slide and the viewer it
  // was given.
  Ref<_P_Timing_Hcy> handler;
};

TEST(PptxTiming, TheTreeOfNodesConditionsAndValues) {
  TimingReader r;
  ASSERT_EQ(r.err, 0);
  Owned<_PPT_PAGE_SLIDE>& slide = r.slide;
  ASSERT_EQ(r.Read(kTiming), 0);
  ASSERT_TRUE(slide->timing && slide->timing->nodes);
  ASSERT_EQ(slide->timing->nodes->nodes.Size(), 1);
  auto* root = static_cast<_A_TimeNode*>(slide->timing->nodes->nodes[0].get());
  EXPECT_EQ(root->Type(), _A_TnBase::kParallel);
  ASSERT_TRUE(root->time && root->time->children);
  auto* seq = static_cast<_A_TimeNode*>(root->time->children->nodes[0].get());
  ASSERT_EQ(seq->Type(), _A_TnBase::kSequence);
  // An empty condition adds nothing.
  ASSERT_TRUE(seq->next);
  // Two conditions were written. The one left is the one with an event and a slide target; the
  // other had only a delay and no children.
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
  // Three key times were written. The one at 100000 has an empty value and is left out, and the
  // other two keep their order in the file.
  ASSERT_EQ(anim->values->items.Size(), 2);
  EXPECT_EQ(anim->values->items[0]->value.kind, TimeValue::kString);
  EXPECT_EQ(anim->values->items[1]->value.kind, TimeValue::kColour);
  // The top bit of the time is masked off, so only the lower 31 bits are compared. Times are
  // thousandths of a percent, which makes 50000 the halfway point.
  EXPECT_EQ(anim->values->items[1]->time & 0x7FFFFFFFu, 50000u);
}

// Every behaviour kind with its attributes and children, conditions with their fields, and an
// exclusive node's sub-node list.
const char* kBehaviours =
    "<p:timing xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:tnLst>"
    "<p:excl><p:cTn nodeType=\"clickEffect\"><p:stCondLst><p:cond delay=\"250\" evt=\"onBegin\">"
    "<p:rtn val=\"all\"/></p:cond><p:cond><p:tn val=\"7\"/></p:cond></p:stCondLst>"
    "<p:endCondLst><p:cond><p:tgtEl><p:inkTgt spid=\"9\"/></p:tgtEl></p:cond></p:endCondLst>"
    "<p:subTnLst><p:animEffect transition=\"in\" filter=\"fade\" prLst=\"x:1\"><p:cBhvr><p:cTn/>"
    "</p:cBhvr><p:progress><p:fltVal val=\"0.5\"/></p:progress></p:animEffect>"
    "<p:animMotion origin=\"layout\" rAng=\"90\"><p:by x=\"1\" y=\"2\"/><p:from x=\"3\" y=\"4\"/>"
    "<p:to x=\"5\" y=\"6\"/><p:rCtr x=\"7\" y=\"8\"/></p:animMotion>"
    "<p:animRot by=\"10\" from=\"20\" to=\"30\"/>"
    "<p:animScale zoomContents=\"1\"><p:by x=\"11\" y=\"12\"/><p:to x=\"13\" y=\"14\"/></p:animScale>"
    "<p:cmd type=\"verb\" cmd=\"play\"><p:cBhvr><p:tgtEl><p:sndTgt/></p:tgtEl></p:cBhvr></p:cmd>"
    "<p:set><p:to><p:intVal val=\"42\"/></p:to></p:set><p:animClr/><p:audio><p:cMediaNode/></p:audio>"
    "</p:subTnLst></p:cTn></p:excl></p:tnLst></p:timing>";

TEST(PptxTiming, BehavioursConditionsAndTheirFields) {
  TimingReader r;
  ASSERT_EQ(r.err, 0);
  Owned<_PPT_PAGE_SLIDE>& slide = r.slide;
  ASSERT_EQ(r.Read(kBehaviours), 0);
  ASSERT_TRUE(slide->timing && slide->timing->nodes && slide->timing->nodes->nodes.Size() == 1);
  auto* excl = static_cast<_A_TimeNode*>(slide->timing->nodes->nodes[0].get());
  ASSERT_EQ(excl->Type(), _A_TnBase::kExclusive);
  const _A_CommonTime* time = excl->time.get();
  // The expected codes come from the same conversion functions the model's values are defined by,
  // so the test does not repeat their numbers. The check against 0 that follows rules out that
  // both sides agree only because the name was not recognised.
  EXPECT_EQ(time->node_type, _XML_P_Value::ToTimeNodeType(AttrText{"clickEffect"}));
  EXPECT_NE(time->node_type, 0);
  ASSERT_TRUE(time->start && time->start->conds.Size() == 2);
  const _A_Cond* begin = time->start->conds[0].get();
  EXPECT_EQ(begin->delay, 250);
  EXPECT_EQ(begin->event, _XML_P_Value::ToTriggerEvent(AttrText{"onBegin"}));
  EXPECT_EQ(begin->runtime_node, _XML_P_Value::ToTriggerRuntimeNode(AttrText{"all"}));
  // -1 stands for a field that was not given. The first condition names a runtime node and the
  // second a time node, so each leaves the other's field at -1.
  EXPECT_EQ(begin->time_node, -1);
  EXPECT_EQ(time->start->conds[1]->time_node, 7);
  EXPECT_EQ(time->start->conds[1]->runtime_node, -1);
  ASSERT_TRUE(time->end && time->end->conds.Size() == 1 && time->end->conds[0]->target);
  EXPECT_EQ(time->end->conds[0]->target->kind, _A_TgEl::kInk);
  EXPECT_EQ(time->end->conds[0]->target->shape_id, 9);

  // The colour, audio and video nodes are passed over.
  ASSERT_TRUE(time->sub_nodes);
  const auto& nodes = time->sub_nodes->nodes;
  // Eight children were written in the sub-node list. The last two, a colour animation and a
  // sound, are dropped, which leaves six with their indices unchanged.
  ASSERT_EQ(nodes.Size(), 6);
  auto node = [&](int i) { return static_cast<const _A_TimeNode*>(nodes[i].get()); };
  auto text = [](const Ref<_STRING>& s) {
    std::u16string out;
    for (int i = 0; s && i < s->Length(); ++i) out += static_cast<char16_t>(s->GetAt(i));
    return out;
  };
  ASSERT_EQ(node(0)->Type(), _A_TnBase::kAnimEffect);
  EXPECT_EQ(node(0)->mode, _XML_P_Value::ToAnimEffectTransition(AttrText{"in"}));
  EXPECT_EQ(text(node(0)->filter), u"fade");
  EXPECT_EQ(text(node(0)->properties), u"x:1");
  EXPECT_EQ(node(0)->value.kind, TimeValue::kFloat);
  EXPECT_FLOAT_EQ(node(0)->value.real, 0.5f);
  ASSERT_TRUE(node(0)->behaviour && node(0)->behaviour->time);

  ASSERT_EQ(node(1)->Type(), _A_TnBase::kAnimMotion);
  EXPECT_EQ(node(1)->mode, _XML_P_Value::ToAnimMotionOrigin(AttrText{"layout"}));
  EXPECT_EQ(node(1)->angle, 90);
  // The attributes in the file are numbered 1 to 8 in this order, x before y, so any swapped pair
  // or axis shows up as a wrong number in the loop.
  const int motion[8] = {node(1)->by[0], node(1)->by[1], node(1)->from[0],   node(1)->from[1],
                         node(1)->to[0], node(1)->to[1], node(1)->centre[0], node(1)->centre[1]};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(motion[i], i + 1);

  ASSERT_EQ(node(2)->Type(), _A_TnBase::kAnimRot);
  // A rotation has one number where a motion has a pair, so only the first element of each array
  // is used.
  EXPECT_EQ(node(2)->by[0], 10);
  EXPECT_EQ(node(2)->from[0], 20);
  EXPECT_EQ(node(2)->to[0], 30);

  ASSERT_EQ(node(3)->Type(), _A_TnBase::kAnimScale);
  EXPECT_EQ(node(3)->zoom_contents, 1);
  EXPECT_EQ(node(3)->by[1], 12);
  EXPECT_EQ(node(3)->to[0], 13);
  // The scale has no starting pair in the file, and the field stays at 0. Nothing is carried over
  // from the nodes read before it, whose starting values were not 0.
  EXPECT_EQ(node(3)->from[0], 0);

  ASSERT_EQ(node(4)->Type(), _A_TnBase::kCommand);
  EXPECT_EQ(node(4)->mode, _XML_P_Value::ToACommandType(AttrText{"verb"}));
  EXPECT_EQ(text(node(4)->command), u"play");
  ASSERT_TRUE(node(4)->behaviour && node(4)->behaviour->target);
  EXPECT_EQ(node(4)->behaviour->target->kind, _A_TgEl::kSound);

  ASSERT_EQ(node(5)->Type(), _A_TnBase::kSet);
  // The target of a set node is a typed value and goes into `value`, whereas the targets of a
  // motion or a scale are pairs and go into `to`.
  EXPECT_EQ(node(5)->value.kind, TimeValue::kInt);
  EXPECT_EQ(node(5)->value.number, 42);
}

TEST(PptxTiming, NoSlideOrAnEmptyElementIsRefused) {
  TimingReader r;
  ASSERT_EQ(r.err, 0);
  Owned<_PPT_PAGE_SLIDE>& slide = r.slide;
  for (const auto& [xml, with_slide, status] :
       {std::tuple{kBehaviours, false, ERR_BAD_ARGUMENT},
        std::tuple{"<p:timing xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"/>", true,
                   ERR_CORRUPT}}) {
    // Reset for each case, so that a callback that never ran would leave 0 and fail the
    // comparison. The result of Read is left aside, since only the status of Begin is in question.
    int begun = 0;
    r.Read(xml, with_slide, &begun);
    EXPECT_EQ(begun, status);
    // A refusal must leave no half-made timing on the slide. The same slide serves both cases, so
    // the second also relies on the first having left nothing.
    EXPECT_FALSE(slide->timing);
  }
}

}  // namespace
}  // namespace zq::testing
