// Paragraph, frame and ruby vocabularies.
#include "ooxml/values/name_table.h"
#include "ooxml/values/word_value.h"

namespace zq {
namespace {

// Lookup answers its second argument for an absent attribute and its third for text that matches
// no name. A name that means the third value therefore needs no entry: "auto" is missing here, and
// ToRule still reads it as 0.
ZQ_NAMES(kRules, {"atLeast", 1}, {"exact", 2});
// "column" and "text" share code 0, so a round trip through the code cannot tell which one the
// file held. The vertical table numbers its names differently: "page" is 2 here but 1 there.
ZQ_NAMES(kHAnchors, {"page", 2}, {"column", 0}, {"text", 0});
ZQ_NAMES(kVAnchors, {"page", 1}, {"text", 2});
ZQ_NAMES(kFrameWraps, {"around", 2}, {"none", 3}, {"notBeside", 6}, {"through", 5}, {"tight", 4});
ZQ_NAMES(kXAligns, {"center", -4}, {"inside", -12}, {"left", 0}, {"outside", -16}, {"right", -8});
// These codes are not interchangeable with the horizontal ones: -4 is "top" here but "center" in
// kXAligns, and -16 is "inside" here but "outside" there.
ZQ_NAMES(kYAligns, {"center", -8}, {"inside", -16}, {"top", -4}, {"outside", -20}, {"bottom", -12},
         {"inline", 0});
ZQ_NAMES(kRubyAligns, {"center", 0}, {"distributeLetter", 1}, {"distributeSpace", 2}, {"left", 3},
         {"right", 4}, {"rightVertical", 5});

constexpr int kJustified = 3;
// "start" and "end" are the current names of left and right; "just" is DrawingML's justified.
ZQ_NAMES(kParagraphAligns, {"center", 1}, {"ctr", 1}, {"distribute", 4}, {"dist", 4}, {"highKashida", 7},
         {"left", 0}, {"l", 0}, {"start", 0}, {"both", kJustified}, {"just", kJustified}, {"lowKashida", 8},
         {"justLow", 8}, {"mediumKashida", 5}, {"numTab", 6}, {"right", 2}, {"r", 2}, {"end", 2},
         {"thaiDistribute", 9}, {"thaiDist", 9});

constexpr int kMarginAnchor = 1;
constexpr int kRubyLeft = 3;

}  // namespace

int _XML_W_Value::ToRule(AttrText text) { return kRules.Lookup(text, 0, 0); }
int _XML_W_Value::hAnchor(AttrText text) { return kHAnchors.Lookup(text, kMarginAnchor, kMarginAnchor); }
int _XML_W_Value::vAnchor(AttrText text) { return kVAnchors.Lookup(text, 0, 0); }
int _XML_W_Value::TextWrapping(AttrText text) { return kFrameWraps.Lookup(text, 0, 0); }
int _XML_W_Value::xAlign(AttrText text) { return kXAligns.Lookup(text, 0, 0); }
int _XML_W_Value::yAlign(AttrText text) { return kYAligns.Lookup(text, 0, 0); }

// Code 0 passes, because "left" is in the table, while -20 fails here and passes isyAlign as the
// vertical "outside".
bool _XML_W_Value::isxAlign(int code) {
  for (const NameCode& entry : kXAligns)
    if (entry.code == code) return true;
  return false;
}

bool _XML_W_Value::isyAlign(int code) {
  for (const NameCode& entry : kYAligns)
    if (entry.code == code) return true;
  return false;
}

int _XML_W_Value::RubyAlign(AttrText text) { return kRubyAligns.Lookup(text, kRubyLeft, kRubyLeft); }
// An absent attribute gives 3 (justified), not 0 (left), so a caller that needs to know whether
// the attribute was present must test that itself.
int _XML_W_Value::ParaAlign(AttrText text) { return kParagraphAligns.Lookup(text, kJustified, kJustified); }

// Code 0 has no entry and comes back as "auto", which ToRule reads as 0 again.
std::string_view _XML_W_Value::ToRuleStr(int code) { return kRules.NameOf(code, "auto"); }
// The margin anchor has no name of its own: the converter reads "margin", as any other text, so.
std::string_view _XML_W_Value::hAnchorStr(int code) { return kHAnchors.NameOf(code, "margin"); }
std::string_view _XML_W_Value::vAnchorStr(int code) { return kVAnchors.NameOf(code, "margin"); }
std::string_view _XML_W_Value::TextWrappingStr(int code) { return kFrameWraps.NameOf(code, "auto"); }
std::string_view _XML_W_Value::xAlignStr(int code) { return kXAligns.NameOf(code, "left"); }
std::string_view _XML_W_Value::yAlignStr(int code) { return kYAligns.NameOf(code, "inline"); }
std::string_view _XML_W_Value::ParaAlignStr(int code) { return kParagraphAligns.NameOf(code, "both"); }

}  // namespace zq
