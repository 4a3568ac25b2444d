// Element and attribute names of the main document vocabulary that the story readers compare
// with; a constant's name is "c_" and the string with every character but letters, digits and
// '_' written as '_'.
#pragma once

#include <string_view>

namespace zq::_W_CStr {

// Stories and blocks.
inline constexpr std::string_view c_w_body = "w:body";
// Stands before "w:body" as its sibling, so it has to be caught before the body starts.
inline constexpr std::string_view c_w_background = "w:background";
inline constexpr std::string_view c_w_p = "w:p";
inline constexpr std::string_view c_w_tbl = "w:tbl";
inline constexpr std::string_view c_w_tr = "w:tr";
inline constexpr std::string_view c_w_tc = "w:tc";
// Root elements of parts of their own, each with its own relationship table; a section reaches
// them through its header and footer references.
inline constexpr std::string_view c_w_hdr = "w:hdr";
inline constexpr std::string_view c_w_ftr = "w:ftr";
inline constexpr std::string_view c_w_footnote = "w:footnote";
inline constexpr std::string_view c_w_endnote = "w:endnote";
inline constexpr std::string_view c_w_comment = "w:comment";

// Wrappers read through.
inline constexpr std::string_view c_w_sdt = "w:sdt";
// Counts as a wrapper level of its own: for a paragraph in a control, `wrappers_` is 2 and the
// paragraph lies three levels below the container.
inline constexpr std::string_view c_w_sdtContent = "w:sdtContent";
// Listing a name in this group does not make it transparent; `_W_Container_Hcy::IsTransparent` has
// its own list, which must be kept in step.
inline constexpr std::string_view c_w_customXml = "w:customXml";
inline constexpr std::string_view c_w_smartTag = "w:smartTag";
// Inserted text and the destination of a move belong to the text as it now stands, so their
// content is read as if unwrapped.
inline constexpr std::string_view c_w_ins = "w:ins";
inline constexpr std::string_view c_w_moveTo = "w:moveTo";
inline constexpr std::string_view c_w_dir = "w:dir";
inline constexpr std::string_view c_w_bdo = "w:bdo";

// Properties.
inline constexpr std::string_view c_w_pPr = "w:pPr";
inline constexpr std::string_view c_w_rPr = "w:rPr";
inline constexpr std::string_view c_w_sectPr = "w:sectPr";
inline constexpr std::string_view c_w_tblPr = "w:tblPr";
// Table properties overridden for a single row; they sit inside "w:tr", unlike "w:tblPr", which
// belongs to the table.
inline constexpr std::string_view c_w_tblPrEx = "w:tblPrEx";
inline constexpr std::string_view c_w_tblGrid = "w:tblGrid";
// One per grid column, in order from the leading edge, with the width in "w:w".
inline constexpr std::string_view c_w_gridCol = "w:gridCol";
inline constexpr std::string_view c_w_trPr = "w:trPr";
inline constexpr std::string_view c_w_tcPr = "w:tcPr";
// "w:type" tells which pages the header serves (default, first or even) and "r:id" names its part.
inline constexpr std::string_view c_w_headerReference = "w:headerReference";
inline constexpr std::string_view c_w_footerReference = "w:footerReference";
// A first-page header or footer is shown only in a section where this is on.
inline constexpr std::string_view c_w_titlePg = "w:titlePg";

// Inline content.
inline constexpr std::string_view c_w_r = "w:r";
inline constexpr std::string_view c_w_t = "w:t";
// Deleted runs carry their text under this name instead of "w:t", so the two can be told apart
// without knowing the enclosing element.
inline constexpr std::string_view c_w_delText = "w:delText";
inline constexpr std::string_view c_w_instrText = "w:instrText";
inline constexpr std::string_view c_w_tab = "w:tab";
inline constexpr std::string_view c_w_cr = "w:cr";
inline constexpr std::string_view c_w_br = "w:br";
inline constexpr std::string_view c_w_noBreakHyphen = "w:noBreakHyphen";
inline constexpr std::string_view c_w_softHyphen = "w:softHyphen";
inline constexpr std::string_view c_w_annotationRef = "w:annotationRef";
inline constexpr std::string_view c_w_commentReference = "w:commentReference";
inline constexpr std::string_view c_w_footnoteRef = "w:footnoteRef";
inline constexpr std::string_view c_w_endnoteRef = "w:endnoteRef";
inline constexpr std::string_view c_w_footnoteReference = "w:footnoteReference";
inline constexpr std::string_view c_w_endnoteReference = "w:endnoteReference";
// Begin, separator and end are separate elements, often in different runs or paragraphs, so field
// state must outlast one run.
inline constexpr std::string_view c_w_fldChar = "w:fldChar";
inline constexpr std::string_view c_w_ffData = "w:ffData";
inline constexpr std::string_view c_w_checkBox = "w:checkBox";
// The current state of a check box; "w:default" counts only when this element is absent.
inline constexpr std::string_view c_w_checked = "w:checked";
inline constexpr std::string_view c_w_default = "w:default";
inline constexpr std::string_view c_w_sym = "w:sym";
inline constexpr std::string_view c_w_ptab = "w:ptab";
inline constexpr std::string_view c_w_drawing = "w:drawing";
inline constexpr std::string_view c_w_pict = "w:pict";
inline constexpr std::string_view c_w_object = "w:object";
// Offers the same content in alternative forms, of which only one may be taken, or the object
// would appear twice.
inline constexpr std::string_view c_mc_AlternateContent = "mc:AlternateContent";
inline constexpr std::string_view c_w_ruby = "w:ruby";
inline constexpr std::string_view c_w_rubyPr = "w:rubyPr";
inline constexpr std::string_view c_w_rt = "w:rt";
inline constexpr std::string_view c_w_rubyBase = "w:rubyBase";
// In half-points: a value of 12 means ruby text of 6 points.
inline constexpr std::string_view c_w_hps = "w:hps";
inline constexpr std::string_view c_w_rubyAlign = "w:rubyAlign";
inline constexpr std::string_view c_w_fldSimple = "w:fldSimple";
inline constexpr std::string_view c_w_hyperlink = "w:hyperlink";
inline constexpr std::string_view c_w_bookmarkStart = "w:bookmarkStart";
// Start and end are empty elements paired by "w:id", not by nesting, so a range may cross
// paragraphs.
inline constexpr std::string_view c_w_commentRangeStart = "w:commentRangeStart";
inline constexpr std::string_view c_w_commentRangeEnd = "w:commentRangeEnd";

// Attributes.
inline constexpr std::string_view c_w_val = "w:val";
// Numbers bookmarks, comments and notes separately: equal values on different kinds of element are
// unrelated.
inline constexpr std::string_view c_w_id = "w:id";
inline constexpr std::string_view c_w_name = "w:name";
inline constexpr std::string_view c_w_type = "w:type";
inline constexpr std::string_view c_w_instr = "w:instr";
inline constexpr std::string_view c_w_anchor = "w:anchor";
// Resolved in the relationship table of the part being read, so the same id can mean different
// targets in different parts.
inline constexpr std::string_view c_r_id = "r:id";
inline constexpr std::string_view c_w_fldCharType = "w:fldCharType";
inline constexpr std::string_view c_w_customMarkFollows = "w:customMarkFollows";
// Written in hexadecimal: "F0B7" is the code 0xF0B7, looked up in the font that "w:font" names.
inline constexpr std::string_view c_w_char = "w:char";
inline constexpr std::string_view c_w_font = "w:font";
inline constexpr std::string_view c_w_alignment = "w:alignment";
inline constexpr std::string_view c_w_leader = "w:leader";
inline constexpr std::string_view c_w_relativeTo = "w:relativeTo";
inline constexpr std::string_view c_w_author = "w:author";
inline constexpr std::string_view c_w_initials = "w:initials";
inline constexpr std::string_view c_w_w = "w:w";

}  // namespace zq::_W_CStr
