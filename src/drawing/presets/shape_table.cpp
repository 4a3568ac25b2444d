// The preset shape table: every shape number with its Office Open XML preset name, the builder of
// its outline and the modes it is asked for. Numbers 1-202 are the OfficeArt shape types; 203-256
// are the Office Open XML presets that have no OfficeArt number.
#include <array>

#include "drawing/presets/builder.h"
#include "drawing/presets/path_maker.h"

namespace zq {
namespace {

using namespace presets;

// A row with a null `builder` still has its name, but `UsePath` is false and `MakePath` gives no
// path for it. An empty `name` marks a number that has no preset name and cannot be looked up by
// one.
struct Preset {
  int type;
  std::string_view name;
  Builder builder;
  int param;  // the apex x of `Triangle`, the point count of `SealN`
};

// Rows may stand in any order, since `kIndex` finds them by `type`, but each number should appear
// once: for a repeated number the later row would win in `Find`, while a search by name could
// still return the earlier one. The numbers 14, 17, 24-31 and 136-175 have no row and are treated
// like numbers out of range.
constexpr Preset kPresets[] = {
    {1, "rect", Rectangle, 0},
    {2, "roundRect", RoundRectangle, 0},
    {3, "ellipse", Ellipse, 0},
    {4, "diamond", Diamond, 0},
    {5, "triangle", IsocelesTriangle, 0},
    {6, "rtTriangle", Triangle, 0},
    {7, "parallelogram", Parallelogram, 0},
    {8, "", Trapezoid, 0},
    {9, "hexagon", Hexagon, 0},
    {10, "octagon", Octagon, 0},
    {11, "plus", Plus, 0},
    {12, "", Star, 0},
    {13, "rightArrow", PointedArrow, 0},
    {15, "homePlate", HomePlate, 0},
    {16, "cube", Cube, 0},
    {18, "star5", Seal5, 0},
    {19, "", Arc, 0},
    {20, "line", nullptr, 0},
    {21, "plaque", Plaque, 0},
    {22, "can", Can, 0},
    {23, "donut", Donut, 0},
    {32, "straightConnector1", StraightConnector1, 0},
    {33, "bentConnector2", BentConnector, 0},
    {34, "bentConnector3", BentConnector, 0},
    {35, "bentConnector4", BentConnector, 0},
    {36, "bentConnector5", BentConnector, 0},
    {37, "curvedConnector2", CurvedConnector, 0},
    {38, "curvedConnector3", CurvedConnector, 0},
    {39, "curvedConnector4", CurvedConnector, 0},
    {40, "curvedConnector5", CurvedConnector, 0},
    {41, "callout1", LineCallout, 0},
    {42, "callout2", LineCallout, 0},
    {43, "callout3", LineCallout, 0},
    {44, "accentCallout1", LineCallout, 0},
    {45, "accentCallout2", LineCallout, 0},
    {46, "accentCallout3", LineCallout, 0},
    {47, "borderCallout1", LineCallout, 0},
    {48, "borderCallout2", LineCallout, 0},
    {49, "borderCallout3", LineCallout, 0},
    {50, "accentBorderCallout1", LineCallout, 0},
    {51, "accentBorderCallout2", LineCallout, 0},
    {52, "accentBorderCallout3", LineCallout, 0},
    {53, "ribbon", Ribbon, 0},
    {54, "ribbon2", Ribbon, 0},
    {55, "chevron", Chevron, 0},
    {56, "pentagon", Pentagon, 0},
    {57, "noSmoking", NoSmoking, 0},
    {58, "star8", SealRing, 0},
    {59, "star16", SealRing, 0},
    {60, "star32", SealRing, 0},
    {61, "wedgeRectCallout", WedgeRectCallout, 0},
    {62, "wedgeRoundRectCallout", WedgeRRectCallout, 0},
    {63, "wedgeEllipseCallout", WedgeEllipseCallout, 0},
    {64, "wave", Wave, 0},
    {65, "foldedCorner", FoldedCorner, 0},
    {66, "leftArrow", PointedArrow, 0},
    {67, "downArrow", PointedArrow, 0},
    {68, "upArrow", PointedArrow, 0},
    {69, "leftRightArrow", DoubleArrow, 0},
    {70, "upDownArrow", DoubleArrow, 0},
    {71, "irregularSeal1", IrregularSeal1, 0},
    {72, "irregularSeal2", IrregularSeal2, 0},
    {73, "lightningBolt", LightningBolt, 0},
    {74, "", Heart, 0},
    {75, "", nullptr, 0},  // picture frame: the shape's own rectangle
    {76, "", QuadArrow, 0},
    {77, "leftArrowCallout", ArrowCallout, 0},
    {78, "rightArrowCallout", ArrowCallout, 0},
    {79, "upArrowCallout", ArrowCallout, 0},
    {80, "downArrowCallout", ArrowCallout, 0},
    {81, "leftRightArrowCallout", ArrowCallout, 0},
    {82, "upDownArrowCallout", ArrowCallout, 0},
    {83, "", ArrowCallout, 0},
    {84, "bevel", Bevel, 0},
    {85, "leftBracket", LeftBracket, 0},
    {86, "rightBracket", RightBracket, 0},
    {87, "leftBrace", LeftBrace, 0},
    {88, "rightBrace", RightBrace, 0},
    {89, "leftUpArrow", LeftUpArrow, 0},
    {90, "bentUpArrow", BentUpArrow, 0},
    {91, "", BentArrow, 0},
    {92, "star24", SealRing, 0},
    {93, "stripedRightArrow", StripedRightArrow, 0},
    {94, "notchedRightArrow", NotchedRightArrow, 0},
    {95, "", BlockArc, 0},
    {96, "smileyFace", SmileyFace, 0},
    {97, "verticalScroll", Scroll, 0},
    {98, "horizontalScroll", Scroll, 0},
    {99, "", CircularArrow, 0},
    {100, "", NotchedCircularArrow2, 0},
    {101, "", UturnArrow, 0},
    {102, "curvedRightArrow", CurvedArrow, 0},
    {103, "curvedLeftArrow", CurvedArrow, 0},
    {104, "curvedUpArrow", CurvedArrow, 0},
    {105, "curvedDownArrow", CurvedArrow, 0},
    {106, "cloudCallout", Cloud, 0},
    {107, "ellipseRibbon", EllipseRibbon, 0},
    {108, "ellipseRibbon2", EllipseRibbon, 0},
    {109, "flowChartProcess", Rectangle, 0},
    {110, "flowChartDecision", Diamond, 0},
    {111, "flowChartInputOutput", FlowChart, 0},
    {112, "flowChartPredefinedProcess", FlowChart, 0},
    {113, "flowChartInternalStorage", FlowChart, 0},
    {114, "flowChartDocument", FlowChart, 0},
    {115, "flowChartMultidocument", FlowChart, 0},
    {116, "flowChartTerminator", FlowChart, 0},
    {117, "flowChartPreparation", FlowChart, 0},
    {118, "flowChartManualInput", FlowChart, 0},
    {119, "flowChartManualOperation", FlowChart, 0},
    {120, "flowChartConnector", FlowChart, 0},
    {121, "flowChartPunchedCard", FlowChart, 0},
    {122, "flowChartPunchedTape", FlowChart, 0},
    {123, "flowChartSummingJunction", FlowChart, 0},
    {124, "flowChartOr", FlowChart, 0},
    {125, "flowChartCollate", FlowChart, 0},
    {126, "flowChartSort", FlowChart, 0},
    {127, "flowChartExtract", FlowChart, 0},
    {128, "flowChartMerge", FlowChart, 0},
    {129, "flowChartOfflineStorage", nullptr, 0},
    {130, "flowChartOnlineStorage", FlowChart, 0},
    {131, "flowChartMagneticTape", FlowChart, 0},
    {132, "flowChartMagneticDisk", FlowChart, 0},
    {133, "flowChartMagneticDrum", FlowChart, 0},
    {134, "flowChartDisplay", FlowChart, 0},
    {135, "flowChartDelay", FlowChart, 0},
    {176, "flowChartAlternateProcess", FlowChart, 0},
    {177, "flowChartOffpageConnector", FlowChart, 0},
    {178, "", LineCallout, 0},
    {179, "", LineCallout, 0},
    {180, "", LineCallout, 0},
    {181, "", LineCallout, 0},
    {182, "", LeftRightUpArrow, 0},
    {183, "sun", Sun, 0},
    {184, "moon", Moon, 0},
    {185, "bracketPair", BracketPair, 0},
    {186, "bracePair", BracePair, 0},
    {187, "star4", Seal4, 0},
    {188, "doubleWave", DoubleWave, 0},
    {189, "actionButtonBlank", ActionButton, 0},
    {190, "actionButtonHome", ActionButton, 0},
    {191, "actionButtonHelp", ActionButton, 0},
    {192, "actionButtonInformation", ActionButton, 0},
    {193, "actionButtonForwardNext", ActionButton, 0},
    {194, "actionButtonBackPrevious", ActionButton, 0},
    {195, "actionButtonEnd", ActionButton, 0},
    {196, "actionButtonBeginning", ActionButton, 0},
    {197, "actionButtonReturn", ActionButton, 0},
    {198, "actionButtonDocument", ActionButton, 0},
    {199, "actionButtonSound", ActionButton, 0},
    {200, "actionButtonMovie", ActionButton, 0},
    {201, "", nullptr, 0},  // host control (chart frames)
    {202, "", nullptr, 0},  // text box
    {203, "chartPlus", nullptr, 0},
    {204, "chartStar", nullptr, 0},
    {205, "chartX", nullptr, 0},
    {206, "chord", Chord, 0},
    {207, "cloud", Cloud, 0},
    {208, "corner", Corner, 0},
    {209, "cornerTabs", nullptr, 0},
    {210, "decagon", Decagon, 0},
    {211, "diagStripe", DiagStripe, 0},
    {212, "dodecagon", Dodecagon, 0},
    {213, "frame", Frame, 0},
    {214, "funnel", nullptr, 0},
    {215, "gear6", nullptr, 0},
    {216, "gear9", nullptr, 0},
    {217, "halfFrame", HalfFrame, 0},
    {218, "heptagon", Heptagon, 0},
    {219, "leftCircularArrow", nullptr, 0},
    {220, "leftRightCircularArrow", nullptr, 0},
    {221, "leftRightRibbon", nullptr, 0},
    {222, "lineInv", nullptr, 0},
    {223, "mathDivide", MathDivide, 0},
    {224, "mathEqual", MathEqual, 0},
    {225, "mathMinus", MathMinus, 0},
    {226, "mathMultiply", MathMultiply, 0},
    {227, "mathNotEqual", MathNotEqual, 0},
    {228, "mathPlus", MathPlus, 0},
    {229, "nonIsoscelesTrapezoid", nullptr, 0},
    {230, "pie", Pie, 0},
    {231, "pieWedge", nullptr, 0},
    {232, "plaqueTabs", nullptr, 0},
    {233, "blockArc", BlockArc2, 0},
    {234, "round1Rect", Round1Rect, 0},
    {235, "round2DiagRect", Round2DiagRect, 0},
    {236, "round2SameRect", Round2SameRect, 0},
    {237, "snip1Rect", Snip1Rect, 0},
    {238, "snip2DiagRect", Snip2DiagRect, 0},
    {239, "snip2SameRect", Snip2SameRect, 0},
    {240, "snipRoundRect", SnipRoundRect, 0},
    {241, "squareTabs", nullptr, 0},
    {242, "star10", SealN, 10},
    {243, "star12", SealN, 12},
    {244, "star6", SealN, 6},
    {245, "star7", SealN, 7},
    {246, "swooshArrow", nullptr, 0},
    {247, "teardrop", Teardrop, 0},
    {248, "quadArrow", QuadArrow2, 0},
    {249, "trapezoid", Trapezoid2, 0},
    {250, "arc", Arc2, 0},
    {251, "bentArrow", BentArrow2, 0},
    {252, "uturnArrow", UturnArrow2, 0},
    {253, "circularArrow", CircularArrow2, 0},
    {254, "leftRightUpArrow", LeftRightUpArrow2, 0},
    {255, "quadArrowCallout", QuadArrowCallout2, 0},
    {256, "heart", Heart2, 0},
};

// Must be at least the highest number in `kPresets`. It sizes `kIndex`, and a row beyond it would
// write outside the array while the index is computed, which stops the build because the index is
// a constant expression.
constexpr int kMaxType = 256;

/// Index of each shape number in `kPresets`, -1 for numbers that are not listed.
constexpr std::array<short, kMaxType + 1> kIndex = [] {
  std::array<short, kMaxType + 1> index{};
  // Zero is the position of the first row, so empty slots need a value of their own. Afterwards
  // slot 1 holds 0, slot 14 stays -1 and slot 15 holds 13, because the row for 14 is left out.
  for (short& i : index) i = -1;
  for (size_t i = 0; i < std::size(kPresets); ++i) index[kPresets[i].type] = static_cast<short>(i);
  return index;
}();

// The range test has to come first, as it guards the array access; the default type -1 of a
// `PresetShape` ends there. The pointer refers to the constant table and stays valid for the whole
// run, so nobody frees it.
const Preset* Find(int type) {
  if (type < 1 || type > kMaxType || kIndex[type] < 0) return nullptr;
  return &kPresets[kIndex[type]];
}

// Both ends belong to the range; a single number is written with `from` equal to `to`.
struct Range {
  int from, to;
};

// Tries the ranges one after another, so they need not be sorted, and a number outside all of them
// gives false. The array size comes from the argument, so a range can be added without touching a
// count.
template <size_t N>
constexpr bool In(const Range (&ranges)[N], int type) {
  for (const Range& r : ranges)
    if (type >= r.from && type <= r.to) return true;
  return false;
}

// The modes beyond the outline that each shape number is asked for.
constexpr Range kArrowLine[] = {{19, 19}, {32, 52}, {85, 88}, {178, 181}, {250, 250}};
// These lists are separate from `kPresets` and are not checked against it. Adding a number here
// makes callers ask for the mode, and the shape's builder then has to draw something fitting for
// it: `Can`, for type 22, leaves out the lid's front edge in this mode.
constexpr Range kFill[] = {{16, 16},   {19, 19},   {22, 22},   {41, 46},   {50, 54},   {65, 65},   {84, 84},
                           {96, 98},   {100, 100}, {102, 108}, {115, 115}, {123, 124}, {126, 126}, {132, 133},
                           {178, 179}, {185, 186}, {189, 200}, {207, 207}, {250, 250}};
// Serves both the light gray and the gray gate, so a shape has either both facets or neither. The
// same ranges stand in `kFill` and `kDark`, because the bevel's inner face and right side are
// drawn in those modes.
constexpr Range kShaded[] = {{84, 84}, {189, 200}};
// Wider than `kShaded`: the cube (16), for example, has a dark side face but no light or gray one,
// and so has a fill region and a single facet.
constexpr Range kDark[] = {{16, 16}, {53, 54},   {65, 65},   {84, 84},
                           {96, 98}, {102, 105}, {107, 108}, {189, 200}};

}  // namespace

// Being listed is not enough. Type 20 has the name "line" but no builder, so the answer is false,
// the same as for type 14, which has no row.
bool _PATH_Maker::UsePath(int type) {
  const Preset* p = Find(type);
  return p && p->builder;
}
bool _PATH_Maker::UseArrowLine(int type) { return In(kArrowLine, type); }
bool _PATH_Maker::UseFill(int type) { return In(kFill, type); }
bool _PATH_Maker::UseLightGrayFill(int type) { return In(kShaded, type); }
bool _PATH_Maker::UseGrayFill(int type) { return In(kShaded, type); }
bool _PATH_Maker::UseDarkGrayFill(int type) { return In(kDark, type); }

// Lets a caller loop over the modes from 0 to `kPathModeCount` - 1 and ask for just those the
// shape has. The outline is decided by the table, the other modes by the range lists; a new mode
// needs a case here, since anything else is refused.
bool _PATH_Maker::UseMode(int type, int mode) {
  switch (mode) {
    case PATH_MODE_OUTLINE:
      return UsePath(type);
    case PATH_MODE_ARROW_LINE:
      return UseArrowLine(type);
    case PATH_MODE_FILL:
      return UseFill(type);
    case PATH_MODE_LIGHT_GRAY:
      return UseLightGrayFill(type);
    case PATH_MODE_GRAY:
      return UseGrayFill(type);
    case PATH_MODE_DARK_GRAY:
      return UseDarkGrayFill(type);
    default:
      return false;
  }
}

// An unlisted number such as 14 and a nameless row such as 8 both give an empty view, so the
// result does not tell them apart. The view points at a literal in the table and does not expire.
std::string_view _PATH_Maker::PresetName(int type) {
  const Preset* p = Find(type);
  return p ? p->name : std::string_view();
}

int _PATH_Maker::PresetType(std::string_view name, int fallback) {
  // Without this test an empty name would match the first nameless row and return 8 in place of
  // `fallback`.
  if (name.empty()) return fallback;
  // Walks the whole table, since there is no index by name, and returns the first exact match.
  // Looking up "star10" gives 242, while "Star10" gives `fallback`.
  for (const Preset& p : kPresets)
    if (p.name == name) return p.type;
  return fallback;
}

// Finds the row, bundles the arguments into a `Build` and lets the row's builder draw the
// requested mode. The text area comes back through `shape`, which the builder writes to directly,
// so it may have changed even when no path is returned. A null result has two meanings, and `err`
// separates them: status 0 means there is nothing to draw, any other status that drawing failed.
Ref<_PATH> _PATH_Maker::MakePath(void* app, PresetShape& shape, const _GEOMETRY_STYLE* geo, int mode,
                                 int* err) {
  *err = ERR_OK;
  const Preset* p = Find(shape.type);
  // Leaves with the status still 0. The gates are not consulted: a valid mode the shape is not
  // listed for still reaches the builder, which draws whatever its branches give. Callers who want
  // just the intended modes ask `UseMode` first.
  if (!p || !p->builder || mode < 0 || mode >= kPathModeCount) return nullptr;
  // `param` lets one builder serve several rows: `SealN` gets 10 for type 242 and 6 for type 244.
  // A null `geo` is accepted, and the builder's default adjust values then apply.
  Build b{app, shape, geo, mode, p->param, err};
  Ref<_PATH> path = p->builder(b);
  // A facet that collapses to nothing (a bevel without depth) is no path at all.
  if (*err || !path || path->Length() == 0) return nullptr;
  return path;
}

}  // namespace zq
