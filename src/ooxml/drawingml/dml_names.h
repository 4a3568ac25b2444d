// The DrawingML element and attribute names that the shared DrawingML handlers compare with.
#pragma once

#include <string_view>

namespace zq::_A_CStr {

// Colours.
inline constexpr std::string_view c_a_srgbClr = "a:srgbClr";
inline constexpr std::string_view c_a_scrgbClr = "a:scrgbClr";
inline constexpr std::string_view c_a_hslClr = "a:hslClr";
inline constexpr std::string_view c_a_sysClr = "a:sysClr";
inline constexpr std::string_view c_a_schemeClr = "a:schemeClr";
inline constexpr std::string_view c_a_prstClr = "a:prstClr";
inline constexpr std::string_view c_a_alpha = "a:alpha";
inline constexpr std::string_view c_a_alphaMod = "a:alphaMod";
inline constexpr std::string_view c_a_alphaOff = "a:alphaOff";

// Fills.
inline constexpr std::string_view c_a_solidFill = "a:solidFill";
inline constexpr std::string_view c_a_gradFill = "a:gradFill";
inline constexpr std::string_view c_a_blipFill = "a:blipFill";
inline constexpr std::string_view c_a_pattFill = "a:pattFill";
inline constexpr std::string_view c_a_noFill = "a:noFill";
inline constexpr std::string_view c_a_grpFill = "a:grpFill";
inline constexpr std::string_view c_a_blip = "a:blip";
inline constexpr std::string_view c_a_srcRect = "a:srcRect";
inline constexpr std::string_view c_a_stretch = "a:stretch";
inline constexpr std::string_view c_a_fillRect = "a:fillRect";
inline constexpr std::string_view c_a_tile = "a:tile";
inline constexpr std::string_view c_a_duotone = "a:duotone";
inline constexpr std::string_view c_a_alphaModFix = "a:alphaModFix";
inline constexpr std::string_view c_a_gsLst = "a:gsLst";
inline constexpr std::string_view c_a_gs = "a:gs";
inline constexpr std::string_view c_a_lin = "a:lin";
inline constexpr std::string_view c_a_path = "a:path";
inline constexpr std::string_view c_a_fillToRect = "a:fillToRect";
inline constexpr std::string_view c_a_fgClr = "a:fgClr";
inline constexpr std::string_view c_a_bgClr = "a:bgClr";

// Shape properties.
inline constexpr std::string_view c_a_xfrm = "a:xfrm";
inline constexpr std::string_view c_a_off = "a:off";
inline constexpr std::string_view c_a_ext = "a:ext";
inline constexpr std::string_view c_a_chOff = "a:chOff";
inline constexpr std::string_view c_a_chExt = "a:chExt";
inline constexpr std::string_view c_a_prstGeom = "a:prstGeom";
inline constexpr std::string_view c_a_custGeom = "a:custGeom";
inline constexpr std::string_view c_a_ln = "a:ln";
inline constexpr std::string_view c_a_bevel = "a:bevel";
inline constexpr std::string_view c_a_miter = "a:miter";
inline constexpr std::string_view c_a_round = "a:round";
inline constexpr std::string_view c_a_prstDash = "a:prstDash";
inline constexpr std::string_view c_a_headEnd = "a:headEnd";
inline constexpr std::string_view c_a_tailEnd = "a:tailEnd";
inline constexpr std::string_view c_a_fillRef = "a:fillRef";
inline constexpr std::string_view c_a_lnRef = "a:lnRef";
inline constexpr std::string_view c_a_fontRef = "a:fontRef";
inline constexpr std::string_view c_a_noAutofit = "a:noAutofit";
inline constexpr std::string_view c_a_spAutoFit = "a:spAutoFit";
inline constexpr std::string_view c_a_normAutofit = "a:normAutofit";

// Geometry.
inline constexpr std::string_view c_a_avLst = "a:avLst";
inline constexpr std::string_view c_a_gd = "a:gd";
inline constexpr std::string_view c_a_pathLst = "a:pathLst";
inline constexpr std::string_view c_a_close = "a:close";
inline constexpr std::string_view c_a_moveTo = "a:moveTo";
inline constexpr std::string_view c_a_lnTo = "a:lnTo";
inline constexpr std::string_view c_a_cubicBezTo = "a:cubicBezTo";
inline constexpr std::string_view c_a_quadBezTo = "a:quadBezTo";
inline constexpr std::string_view c_a_pt = "a:pt";

// Themes.
inline constexpr std::string_view c_a_theme = "a:theme";
inline constexpr std::string_view c_a_themeElements = "a:themeElements";
inline constexpr std::string_view c_a_clrScheme = "a:clrScheme";
inline constexpr std::string_view c_a_fmtScheme = "a:fmtScheme";
inline constexpr std::string_view c_a_fontScheme = "a:fontScheme";
inline constexpr std::string_view c_a_fillStyleLst = "a:fillStyleLst";
inline constexpr std::string_view c_a_lnStyleLst = "a:lnStyleLst";
inline constexpr std::string_view c_a_bgFillStyleLst = "a:bgFillStyleLst";
inline constexpr std::string_view c_a_majorFont = "a:majorFont";
inline constexpr std::string_view c_a_minorFont = "a:minorFont";
inline constexpr std::string_view c_a_latin = "a:latin";
inline constexpr std::string_view c_a_ea = "a:ea";
inline constexpr std::string_view c_a_font = "a:font";

}  // namespace zq::_A_CStr
