// DrawingML preset colour names.
#include "ooxml/values/name_table.h"
#include "ooxml/values/xml_value.h"

namespace zq {
namespace {

// A CSS colour written #RRGGBB, stored 0x00BBGGRR.
constexpr int Css(int rrggbb) { return RgbColor(rrggbb >> 16 & 0xFF, rrggbb >> 8 & 0xFF, rrggbb & 0xFF); }

// The CSS colour keywords, with "dk", "lt" and "med" for dark, light and medium.
ZQ_NAMES(kPresetColors, {"aliceBlue", Css(0xF0F8FF)}, {"antiqueWhite", Css(0xFAEBD7)},
         {"aqua", Css(0x00FFFF)}, {"aquamarine", Css(0x7FFFD4)}, {"azure", Css(0xF0FFFF)},
         {"beige", Css(0xF5F5DC)}, {"bisque", Css(0xFFE4C4)}, {"black", Css(0x000000)},
         {"blanchedAlmond", Css(0xFFEBCD)}, {"blue", Css(0x0000FF)}, {"blueViolet", Css(0x8A2BE2)},
         {"brown", Css(0xA52A2A)}, {"burlyWood", Css(0xDEB887)}, {"cadetBlue", Css(0x5F9EA0)},
         {"chartreuse", Css(0x7FFF00)}, {"chocolate", Css(0xD2691E)}, {"coral", Css(0xFF7F50)},
         {"cornflowerBlue", Css(0x6495ED)}, {"cornsilk", Css(0xFFF8DC)}, {"crimson", Css(0xDC143C)},
         {"cyan", Css(0x00FFFF)}, {"deepPink", Css(0xFF1493)}, {"deepSkyBlue", Css(0x00BFFF)},
         {"dimGray", Css(0x696969)}, {"dkBlue", Css(0x00008B)}, {"dkCyan", Css(0x008B8B)},
         {"dkGoldenrod", Css(0xB8860B)}, {"dkGray", Css(0xA9A9A9)}, {"dkGreen", Css(0x006400)},
         {"dkKhaki", Css(0xBDB76B)}, {"dkMagenta", Css(0x8B008B)}, {"dkOliveGreen", Css(0x556B2F)},
         {"dkOrange", Css(0xFF8C00)}, {"dkOrchid", Css(0x9932CC)}, {"dkRed", Css(0x8B0000)},
         {"dkSalmon", Css(0xE9967A)}, {"dkSeaGreen", Css(0x8FBC8F)}, {"dkSlateBlue", Css(0x483D8B)},
         {"dkSlateGray", Css(0x2F4F4F)}, {"dkTurquoise", Css(0x00CED1)}, {"dkViolet", Css(0x9400D3)},
         {"dodgerBlue", Css(0x1E90FF)}, {"firebrick", Css(0xB22222)}, {"floralWhite", Css(0xFFFAF0)},
         {"forestGreen", Css(0x228B22)}, {"fuchsia", Css(0xFF00FF)}, {"gainsboro", Css(0xDCDCDC)},
         {"ghostWhite", Css(0xF8F8FF)}, {"gold", Css(0xFFD700)}, {"goldenrod", Css(0xDAA520)},
         {"gray", Css(0x808080)}, {"green", Css(0x008000)}, {"greenYellow", Css(0xADFF2F)},
         {"honeydew", Css(0xF0FFF0)}, {"hotPink", Css(0xFF69B4)}, {"indianRed", Css(0xCD5C5C)},
         {"indigo", Css(0x4B0082)}, {"ivory", Css(0xFFFFF0)}, {"khaki", Css(0xF0E68C)},
         {"lavender", Css(0xE6E6FA)}, {"lavenderBlush", Css(0xFFF0F5)}, {"lawnGreen", Css(0x7CFC00)},
         {"lemonChiffon", Css(0xFFFACD)}, {"lime", Css(0x00FF00)}, {"limeGreen", Css(0x32CD32)},
         {"linen", Css(0xFAF0E6)}, {"ltBlue", Css(0xADD8E6)}, {"ltCoral", Css(0xF08080)},
         {"ltCyan", Css(0xE0FFFF)}, {"ltGoldenrodYellow", Css(0xFAFAD2)}, {"ltGray", Css(0xD3D3D3)},
         {"ltGreen", Css(0x90EE90)}, {"ltPink", Css(0xFFB6C1)}, {"ltSalmon", Css(0xFFA07A)},
         {"ltSeaGreen", Css(0x20B2AA)}, {"ltSkyBlue", Css(0x87CEFA)}, {"ltSlateGray", Css(0x778899)},
         {"ltSteelBlue", Css(0xB0C4DE)}, {"ltYellow", Css(0xFFFFE0)}, {"magenta", Css(0xFF00FF)},
         {"maroon", Css(0x800000)}, {"medAquamarine", Css(0x66CDAA)}, {"medBlue", Css(0x0000CD)},
         {"medOrchid", Css(0xBA55D3)}, {"medPurple", Css(0x9370DB)}, {"medSeaGreen", Css(0x3CB371)},
         {"medSlateBlue", Css(0x7B68EE)}, {"medSpringGreen", Css(0x00FA9A)}, {"medTurquoise", Css(0x48D1CC)},
         {"medVioletRed", Css(0xC71585)}, {"midnightBlue", Css(0x191970)}, {"mintCream", Css(0xF5FFFA)},
         {"mistyRose", Css(0xFFE4E1)}, {"moccasin", Css(0xFFE4B5)}, {"navajoWhite", Css(0xFFDEAD)},
         {"navy", Css(0x000080)}, {"oldLace", Css(0xFDF5E6)}, {"olive", Css(0x808000)},
         {"oliveDrab", Css(0x6B8E23)}, {"orange", Css(0xFFA500)}, {"orangeRed", Css(0xFF4500)},
         {"orchid", Css(0xDA70D6)}, {"paleGoldenrod", Css(0xEEE8AA)}, {"paleGreen", Css(0x98FB98)},
         {"paleTurquoise", Css(0xAFEEEE)}, {"paleVioletRed", Css(0xDB7093)}, {"papayaWhip", Css(0xFFEFD5)},
         {"peachPuff", Css(0xFFDAB9)}, {"peru", Css(0xCD853F)}, {"pink", Css(0xFFC0CB)},
         {"plum", Css(0xDDA0DD)}, {"powderBlue", Css(0xB0E0E6)}, {"purple", Css(0x800080)},
         {"red", Css(0xFF0000)}, {"rosyBrown", Css(0xBC8F8F)}, {"royalBlue", Css(0x4169E1)},
         {"saddleBrown", Css(0x8B4513)}, {"salmon", Css(0xFA8072)}, {"sandyBrown", Css(0xF4A460)},
         {"seaGreen", Css(0x2E8B57)}, {"seaShell", Css(0xFFF5EE)}, {"sienna", Css(0xA0522D)},
         {"silver", Css(0xC0C0C0)}, {"skyBlue", Css(0x87CEEB)}, {"slateBlue", Css(0x6A5ACD)},
         {"slateGray", Css(0x708090)}, {"snow", Css(0xFFFAFA)}, {"springGreen", Css(0x00FF7F)},
         {"steelBlue", Css(0x4682B4)}, {"tan", Css(0xD2B48C)}, {"teal", Css(0x008080)},
         {"thistle", Css(0xD8BFD8)}, {"tomato", Css(0xFF6347)}, {"turquoise", Css(0x40E0D0)},
         {"violet", Css(0xEE82EE)}, {"wheat", Css(0xF5DEB3)}, {"white", Css(0xFFFFFF)},
         {"whiteSmoke", Css(0xF5F5F5)}, {"yellow", Css(0xFFFF00)}, {"yellowGreen", Css(0x9ACD32)});
// One entry for each CSS keyword, the grays in their "gray" spelling only. Two colours appear
// under two names, "aqua" with "cyan" and "fuchsia" with "magenta"; that compiles because
// `ZQ_NAMES` refuses repeated names, not repeated codes. The count catches an entry lost or added
// while editing the list. It does not notice a mistyped colour value, nor one name replaced by
// another, so a changed entry has to be compared with the CSS value by eye.
static_assert(kPresetColors.size() == 140);

}  // namespace

// Absent and unknown text both give `dflt`. The match is exact, so "dkBlue" is found while
// "darkBlue", the CSS form, and "DkBlue" are not. The result has red in the low byte: "coral" is
// written FF7F50, split into FF, 7F and 50, and comes back as 0x00507FFF. "black" is 0, so a
// caller passing 0 as `dflt` cannot tell black from a missing name; a value outside 0 to 0xFFFFFF,
// such as -1, keeps them apart. The table is sorted when compiled, so a call takes at most eight
// steps of binary search.
int _XML_Value::ToPresetColor(AttrText text, int dflt) { return kPresetColors.Lookup(text, dflt, dflt); }

}  // namespace zq
