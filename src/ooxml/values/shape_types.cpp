// DrawingML preset geometry names and the shape numbers of the drawing model.
#include "ooxml/values/name_table.h"
#include "ooxml/values/xml_value.h"

namespace zq {
namespace {

// Numbers up to 200 are the OfficeArt shape types under which the drawing model builds the same
// outline; 203-256 go to the presets that OfficeArt lacks. Ten presets ("blockArc", "quadArrow",
// "trapezoid", "arc", "bentArrow", "uturnArrow", "circularArrow", "leftRightUpArrow",
// "quadArrowCallout", "heart") have numbers above 200 although an OfficeArt namesake is lower:
// their DrawingML outlines differ from the binary ones. The numbers are plain here until the
// drawing layer names them.
ZQ_NAMES(kPresetShapes, {"rect", 1}, {"roundRect", 2}, {"ellipse", 3}, {"diamond", 4}, {"triangle", 5},
         {"rtTriangle", 6}, {"parallelogram", 7}, {"hexagon", 9}, {"octagon", 10}, {"plus", 11},
         {"rightArrow", 13}, {"homePlate", 15}, {"cube", 16}, {"star5", 18}, {"line", 20}, {"plaque", 21},
         {"can", 22}, {"donut", 23}, {"straightConnector1", 32}, {"bentConnector2", 33},
         {"bentConnector3", 34}, {"bentConnector4", 35}, {"bentConnector5", 36}, {"curvedConnector2", 37},
         {"curvedConnector3", 38}, {"curvedConnector4", 39}, {"curvedConnector5", 40}, {"callout1", 41},
         {"callout2", 42}, {"callout3", 43}, {"accentCallout1", 44}, {"accentCallout2", 45},
         {"accentCallout3", 46}, {"borderCallout1", 47}, {"borderCallout2", 48}, {"borderCallout3", 49},
         {"accentBorderCallout1", 50}, {"accentBorderCallout2", 51}, {"accentBorderCallout3", 52},
         {"ribbon", 53}, {"ribbon2", 54}, {"chevron", 55}, {"pentagon", 56}, {"noSmoking", 57}, {"star8", 58},
         {"star16", 59}, {"star32", 60}, {"wedgeRectCallout", 61}, {"wedgeRoundRectCallout", 62},
         {"wedgeEllipseCallout", 63}, {"wave", 64}, {"foldedCorner", 65}, {"leftArrow", 66},
         {"downArrow", 67}, {"upArrow", 68}, {"leftRightArrow", 69}, {"upDownArrow", 70},
         {"irregularSeal1", 71}, {"irregularSeal2", 72}, {"lightningBolt", 73}, {"leftArrowCallout", 77},
         {"rightArrowCallout", 78}, {"upArrowCallout", 79}, {"downArrowCallout", 80},
         {"leftRightArrowCallout", 81}, {"upDownArrowCallout", 82}, {"bevel", 84}, {"leftBracket", 85},
         {"rightBracket", 86}, {"leftBrace", 87}, {"rightBrace", 88}, {"leftUpArrow", 89},
         {"bentUpArrow", 90}, {"star24", 92}, {"stripedRightArrow", 93}, {"notchedRightArrow", 94},
         {"smileyFace", 96}, {"verticalScroll", 97}, {"horizontalScroll", 98}, {"curvedRightArrow", 102},
         {"curvedLeftArrow", 103}, {"curvedUpArrow", 104}, {"curvedDownArrow", 105}, {"cloudCallout", 106},
         {"ellipseRibbon", 107}, {"ellipseRibbon2", 108}, {"flowChartProcess", 109},
         {"flowChartDecision", 110}, {"flowChartInputOutput", 111}, {"flowChartPredefinedProcess", 112},
         {"flowChartInternalStorage", 113}, {"flowChartDocument", 114}, {"flowChartMultidocument", 115},
         {"flowChartTerminator", 116}, {"flowChartPreparation", 117}, {"flowChartManualInput", 118},
         {"flowChartManualOperation", 119}, {"flowChartConnector", 120}, {"flowChartPunchedCard", 121},
         {"flowChartPunchedTape", 122}, {"flowChartSummingJunction", 123}, {"flowChartOr", 124},
         {"flowChartCollate", 125}, {"flowChartSort", 126}, {"flowChartExtract", 127},
         {"flowChartMerge", 128}, {"flowChartOfflineStorage", 129}, {"flowChartOnlineStorage", 130},
         {"flowChartMagneticTape", 131}, {"flowChartMagneticDisk", 132}, {"flowChartMagneticDrum", 133},
         {"flowChartDisplay", 134}, {"flowChartDelay", 135}, {"flowChartAlternateProcess", 176},
         {"flowChartOffpageConnector", 177}, {"sun", 183}, {"moon", 184}, {"bracketPair", 185},
         {"bracePair", 186}, {"star4", 187}, {"doubleWave", 188}, {"actionButtonBlank", 189},
         {"actionButtonHome", 190}, {"actionButtonHelp", 191}, {"actionButtonInformation", 192},
         {"actionButtonForwardNext", 193}, {"actionButtonBackPrevious", 194}, {"actionButtonEnd", 195},
         {"actionButtonBeginning", 196}, {"actionButtonReturn", 197}, {"actionButtonDocument", 198},
         {"actionButtonSound", 199}, {"actionButtonMovie", 200}, {"chartPlus", 203}, {"chartStar", 204},
         {"chartX", 205}, {"chord", 206}, {"cloud", 207}, {"corner", 208}, {"cornerTabs", 209},
         {"decagon", 210}, {"diagStripe", 211}, {"dodecagon", 212}, {"frame", 213}, {"funnel", 214},
         {"gear6", 215}, {"gear9", 216}, {"halfFrame", 217}, {"heptagon", 218}, {"leftCircularArrow", 219},
         {"leftRightCircularArrow", 220}, {"leftRightRibbon", 221}, {"lineInv", 222}, {"mathDivide", 223},
         {"mathEqual", 224}, {"mathMinus", 225}, {"mathMultiply", 226}, {"mathNotEqual", 227},
         {"mathPlus", 228}, {"nonIsoscelesTrapezoid", 229}, {"pie", 230}, {"pieWedge", 231},
         {"plaqueTabs", 232}, {"blockArc", 233}, {"round1Rect", 234}, {"round2DiagRect", 235},
         {"round2SameRect", 236}, {"snip1Rect", 237}, {"snip2DiagRect", 238}, {"snip2SameRect", 239},
         {"snipRoundRect", 240}, {"squareTabs", 241}, {"star10", 242}, {"star12", 243}, {"star6", 244},
         {"star7", 245}, {"swooshArrow", 246}, {"teardrop", 247}, {"quadArrow", 248}, {"trapezoid", 249},
         {"arc", 250}, {"bentArrow", 251}, {"uturnArrow", 252}, {"circularArrow", 253},
         {"leftRightUpArrow", 254}, {"quadArrowCallout", 255}, {"heart", 256});
static_assert(kPresetShapes.size() == 187);

// Shapes that are lines or brackets: not filled unless a fill is given.
constexpr int kUnfilledShapes[] = {20, 85, 86, 87, 88, 185, 186, 222, 250};

}  // namespace

int _XML_Value::ToShapeType(AttrText text, int dflt) { return kPresetShapes.Lookup(text, dflt, dflt); }

int _XML_Value::Default_Fill(int shape_type) {
  for (int unfilled : kUnfilledShapes)
    if (shape_type == unfilled) return 0;
  return 1;
}

}  // namespace zq
