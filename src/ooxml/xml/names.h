// The element and attribute names that the package layer's handlers compare with. Each
// vocabulary keeps its names in a table of its own beside its handlers; a constant's name is
// "c_" and the string with every character but letters, digits and '_' written as '_'.
#pragma once

#include <string_view>

namespace zq::_XML_CStr {

// Relationships parts.
inline constexpr std::string_view c_Relationship = "Relationship";
inline constexpr std::string_view c_Id = "Id";
inline constexpr std::string_view c_Target = "Target";
inline constexpr std::string_view c_Type = "Type";

// Core properties.
inline constexpr std::string_view c_cp_coreProperties = "cp:coreProperties";
inline constexpr std::string_view c_dc_title = "dc:title";
inline constexpr std::string_view c_dc_subject = "dc:subject";
inline constexpr std::string_view c_dc_creator = "dc:creator";
inline constexpr std::string_view c_cp_keywords = "cp:keywords";
inline constexpr std::string_view c_dc_description = "dc:description";
inline constexpr std::string_view c_cp_lastModifiedBy = "cp:lastModifiedBy";
inline constexpr std::string_view c_cp_category = "cp:category";
inline constexpr std::string_view c_cp_contentStatus = "cp:contentStatus";
inline constexpr std::string_view c_dcterms_created = "dcterms:created";
inline constexpr std::string_view c_dcterms_modified = "dcterms:modified";
inline constexpr std::string_view c_cp_lastPrinted = "cp:lastPrinted";

// Extended properties.
inline constexpr std::string_view c_Properties = "Properties";
inline constexpr std::string_view c_Application = "Application";
inline constexpr std::string_view c_Lines = "Lines";
inline constexpr std::string_view c_Words = "Words";
inline constexpr std::string_view c_Characters = "Characters";

}  // namespace zq::_XML_CStr
