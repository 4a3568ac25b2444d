// The element names of chart parts ("c:") and of their user-shape drawings ("cdr:") that the
// chart handlers compare with. A name with a prefix matches the same prefix or none.
#pragma once

#include <string_view>

namespace zq::_CHART_CStr {

// The chart space and the chart.
inline constexpr std::string_view c_c_chartSpace = "c:chartSpace";
// Inside a chart space this element has content. A host drawing uses the same name for an empty
// element that only carries the "r:id" of a chart part.
inline constexpr std::string_view c_c_chart = "c:chart";
// Shared by many parents, such as the chart space, the plot area, series and axes, so the name
// alone does not tell which object gets the formatting.
inline constexpr std::string_view c_c_spPr = "c:spPr";
// Normally an empty element whose only content is an "r:id", so a test for empty tags must not
// come before the test for this name.
inline constexpr std::string_view c_c_userShapes = "c:userShapes";
inline constexpr std::string_view c_c_plotArea = "c:plotArea";
inline constexpr std::string_view c_c_legend = "c:legend";
inline constexpr std::string_view c_c_view3D = "c:view3D";
inline constexpr std::string_view c_c_title = "c:title";
inline constexpr std::string_view c_c_backWall = "c:backWall";
inline constexpr std::string_view c_c_sideWall = "c:sideWall";

// The plot area.
inline constexpr std::string_view c_c_catAx = "c:catAx";
// Scatter and bubble groups use two of these and no category axis, so a plot area may hold
// several.
inline constexpr std::string_view c_c_valAx = "c:valAx";
inline constexpr std::string_view c_c_serAx = "c:serAx";
// Takes the place of "c:catAx" when the categories are dates.
inline constexpr std::string_view c_c_dateAx = "c:dateAx";
inline constexpr std::string_view c_c_dTable = "c:dTable";
// Occurs under the plot area, titles and the legend. Without a manual layout inside, the position
// is automatic.
inline constexpr std::string_view c_c_layout = "c:layout";

// Chart groups.
inline constexpr std::string_view c_c_area3DChart = "c:area3DChart";
// One plot area may hold several groups, for example bars and lines together.
inline constexpr std::string_view c_c_areaChart = "c:areaChart";
inline constexpr std::string_view c_c_bar3DChart = "c:bar3DChart";
// Covers both columns and horizontal bars; "c:barDir" tells them apart.
inline constexpr std::string_view c_c_barChart = "c:barChart";
inline constexpr std::string_view c_c_bubbleChart = "c:bubbleChart";
inline constexpr std::string_view c_c_doughnutChart = "c:doughnutChart";
inline constexpr std::string_view c_c_line3DChart = "c:line3DChart";
inline constexpr std::string_view c_c_lineChart = "c:lineChart";
inline constexpr std::string_view c_c_ofPieChart = "c:ofPieChart";
inline constexpr std::string_view c_c_pie3DChart = "c:pie3DChart";
inline constexpr std::string_view c_c_pieChart = "c:pieChart";
inline constexpr std::string_view c_c_radarChart = "c:radarChart";
inline constexpr std::string_view c_c_scatterChart = "c:scatterChart";
inline constexpr std::string_view c_c_stockChart = "c:stockChart";
inline constexpr std::string_view c_c_surface3DChart = "c:surface3DChart";
inline constexpr std::string_view c_c_surfaceChart = "c:surfaceChart";

// Occurs in a group and in an axis, and equal values tie the two together. Groups precede the axes
// in a plot area, so a group's axes are not yet known when it is read.
inline constexpr std::string_view c_c_axId = "c:axId";
inline constexpr std::string_view c_c_barDir = "c:barDir";
inline constexpr std::string_view c_c_gapDepth = "c:gapDepth";
// A percentage of the bar width: 150 with bars 20 wide leaves a gap of 30.
inline constexpr std::string_view c_c_gapWidth = "c:gapWidth";
inline constexpr std::string_view c_c_grouping = "c:grouping";
// A percentage from -100 to 100. Negative values part the bars of a cluster, and 100 puts them
// fully over each other, as stacked bars need.
inline constexpr std::string_view c_c_overlap = "c:overlap";
inline constexpr std::string_view c_c_shape = "c:shape";
inline constexpr std::string_view c_c_ser = "c:ser";
inline constexpr std::string_view c_c_serLines = "c:serLines";
inline constexpr std::string_view c_c_dropLines = "c:dropLines";
inline constexpr std::string_view c_c_hiLowLines = "c:hiLowLines";
inline constexpr std::string_view c_c_varyColors = "c:varyColors";
inline constexpr std::string_view c_c_bubble3D = "c:bubble3D";
inline constexpr std::string_view c_c_bubbleScale = "c:bubbleScale";
inline constexpr std::string_view c_c_showNegBubbles = "c:showNegBubbles";
inline constexpr std::string_view c_c_firstSliceAng = "c:firstSliceAng";
inline constexpr std::string_view c_c_holeSize = "c:holeSize";
// Has two forms: in a line group it is a plain on/off value, while in a series or a data point it
// is a container for the symbol, its size and its formatting.
inline constexpr std::string_view c_c_marker = "c:marker";
inline constexpr std::string_view c_c_smooth = "c:smooth";
inline constexpr std::string_view c_c_upDownBars = "c:upDownBars";
inline constexpr std::string_view c_c_scatterStyle = "c:scatterStyle";
inline constexpr std::string_view c_c_custSplit = "c:custSplit";
inline constexpr std::string_view c_c_ofPieType = "c:ofPieType";
inline constexpr std::string_view c_c_secondPieSize = "c:secondPieSize";
// The number has no meaning without "c:splitType", which makes it a count of points, a percentage
// or a value.
inline constexpr std::string_view c_c_splitPos = "c:splitPos";
inline constexpr std::string_view c_c_splitType = "c:splitType";
inline constexpr std::string_view c_c_radarStyle = "c:radarStyle";
inline constexpr std::string_view c_c_wireframe = "c:wireframe";
inline constexpr std::string_view c_c_bandFmts = "c:bandFmts";
inline constexpr std::string_view c_c_bandFmt = "c:bandFmt";

// Series and their data.
inline constexpr std::string_view c_c_idx = "c:idx";
inline constexpr std::string_view c_c_cat = "c:cat";
// Scatter and bubble series keep their data in "c:xVal" and "c:yVal", where other series use
// "c:cat" and "c:val".
inline constexpr std::string_view c_c_xVal = "c:xVal";
inline constexpr std::string_view c_c_val = "c:val";
inline constexpr std::string_view c_c_yVal = "c:yVal";
// Names a series or gives the text of a title, depending on the parent.
inline constexpr std::string_view c_c_tx = "c:tx";
inline constexpr std::string_view c_c_dPt = "c:dPt";
// A reference holds a formula and a cache of the last values, whereas a literal holds its points
// directly.
inline constexpr std::string_view c_c_numRef = "c:numRef";
inline constexpr std::string_view c_c_strRef = "c:strRef";
inline constexpr std::string_view c_c_numLit = "c:numLit";
inline constexpr std::string_view c_c_strLit = "c:strLit";
inline constexpr std::string_view c_c_multiLvlStrRef = "c:multiLvlStrRef";
inline constexpr std::string_view c_c_multiLvlStrCache = "c:multiLvlStrCache";
// Levels run from the innermost labels, next to the axis, outwards.
inline constexpr std::string_view c_c_lvl = "c:lvl";
inline constexpr std::string_view c_c_numCache = "c:numCache";
inline constexpr std::string_view c_c_strCache = "c:strCache";
// Counts blanks too, which have no "c:pt" of their own. A count of 5 with points at idx 0 and 3
// means three blanks, so points must be placed by idx and not by order.
inline constexpr std::string_view c_c_ptCount = "c:ptCount";
inline constexpr std::string_view c_c_pt = "c:pt";
inline constexpr std::string_view c_c_v = "c:v";
inline constexpr std::string_view c_c_size = "c:size";
inline constexpr std::string_view c_c_symbol = "c:symbol";

// Axes.
inline constexpr std::string_view c_c_axPos = "c:axPos";
inline constexpr std::string_view c_c_crosses = "c:crosses";
// An alternative to "c:crosses": this one gives a number on the crossing axis, the other a
// keyword.
inline constexpr std::string_view c_c_crossesAt = "c:crossesAt";
inline constexpr std::string_view c_c_crossBetween = "c:crossBetween";
// The presence of the element turns the lines on, so even an empty one matters.
inline constexpr std::string_view c_c_majorGridlines = "c:majorGridlines";
inline constexpr std::string_view c_c_minorGridlines = "c:minorGridlines";
inline constexpr std::string_view c_c_majorTickMark = "c:majorTickMark";
inline constexpr std::string_view c_c_minorTickMark = "c:minorTickMark";
// When absent, the step between major marks is automatic.
inline constexpr std::string_view c_c_majorUnit = "c:majorUnit";
inline constexpr std::string_view c_c_minorUnit = "c:minorUnit";
inline constexpr std::string_view c_c_tickLblPos = "c:tickLblPos";

// Titles, legends, data tables and layouts.
inline constexpr std::string_view c_c_rich = "c:rich";
inline constexpr std::string_view c_c_legendPos = "c:legendPos";
inline constexpr std::string_view c_c_overlay = "c:overlay";
inline constexpr std::string_view c_c_showHorzBorder = "c:showHorzBorder";
inline constexpr std::string_view c_c_showVertBorder = "c:showVertBorder";
inline constexpr std::string_view c_c_showOutline = "c:showOutline";
inline constexpr std::string_view c_c_showKeys = "c:showKeys";
// Its x, y, w and h are fractions of the chart's size: a width of 0.25 in a chart 400 wide is 100.
inline constexpr std::string_view c_c_manualLayout = "c:manualLayout";
inline constexpr std::string_view c_c_x = "c:x";
inline constexpr std::string_view c_c_y = "c:y";
inline constexpr std::string_view c_c_w = "c:w";
inline constexpr std::string_view c_c_h = "c:h";
// Text uses the main drawing prefix: paragraphs hold runs, and runs hold the text itself.
inline constexpr std::string_view c_a_p = "a:p";
inline constexpr std::string_view c_a_r = "a:r";
inline constexpr std::string_view c_a_t = "a:t";

// The 3D view and chart-group extras.
inline constexpr std::string_view c_c_depthPercent = "c:depthPercent";
inline constexpr std::string_view c_c_hPercent = "c:hPercent";
inline constexpr std::string_view c_c_perspective = "c:perspective";
// With right-angle axes on, the perspective value has no effect.
inline constexpr std::string_view c_c_rAngAx = "c:rAngAx";
inline constexpr std::string_view c_c_rotX = "c:rotX";
inline constexpr std::string_view c_c_rotY = "c:rotY";
inline constexpr std::string_view c_c_upBars = "c:upBars";
inline constexpr std::string_view c_c_downBars = "c:downBars";
// Listed inside "c:custSplit"; each gives the zero-based index of a point that goes to the second
// plot.
inline constexpr std::string_view c_c_secondPiePt = "c:secondPiePt";

// User shapes.
inline constexpr std::string_view c_cdr_relSizeAnchor = "cdr:relSizeAnchor";
// Has a start point and a fixed extent, so it keeps its size when the chart is resized; the
// relative anchor has two corner points and scales along.
inline constexpr std::string_view c_cdr_absSizeAnchor = "cdr:absSizeAnchor";
inline constexpr std::string_view c_cdr_from = "cdr:from";
inline constexpr std::string_view c_cdr_to = "cdr:to";
// Anchor coordinates are fractions of the chart from 0 to 1, not lengths: 0.5 is the middle.
inline constexpr std::string_view c_cdr_x = "cdr:x";
inline constexpr std::string_view c_cdr_y = "cdr:y";
inline constexpr std::string_view c_cdr_grpSp = "cdr:grpSp";
inline constexpr std::string_view c_cdr_grpSpPr = "cdr:grpSpPr";
inline constexpr std::string_view c_cdr_sp = "cdr:sp";
inline constexpr std::string_view c_cdr_pic = "cdr:pic";
inline constexpr std::string_view c_cdr_cxnSp = "cdr:cxnSp";
inline constexpr std::string_view c_cdr_graphicFrame = "cdr:graphicFrame";
inline constexpr std::string_view c_cdr_spPr = "cdr:spPr";
inline constexpr std::string_view c_cdr_style = "cdr:style";
inline constexpr std::string_view c_cdr_txBody = "cdr:txBody";
inline constexpr std::string_view c_cdr_blipFill = "cdr:blipFill";
// Belongs to a graphic frame directly. Shapes and pictures keep their transform inside "cdr:spPr",
// under the "a:" prefix.
inline constexpr std::string_view c_cdr_xfrm = "cdr:xfrm";
inline constexpr std::string_view c_cdr_oleObj = "cdr:oleObj";

}  // namespace zq::_CHART_CStr
