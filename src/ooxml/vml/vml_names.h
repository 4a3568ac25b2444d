// The VML element and attribute names that the VML readers compare with.
#pragma once

#include <string_view>

namespace zq::_VML_CStr {

inline constexpr std::string_view c_v_shape = "v:shape";
inline constexpr std::string_view c_v_imagedata = "v:imagedata";
inline constexpr std::string_view c_o_spid = "o:spid";
inline constexpr std::string_view c_id = "id";
inline constexpr std::string_view c_style = "style";
inline constexpr std::string_view c_o_relid = "o:relid";

}  // namespace zq::_VML_CStr
