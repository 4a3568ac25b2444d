// `_XML_W_Value`: converters of WordprocessingML values, and of the VML objects of word-processing
// and spreadsheet documents, into the codes and units of the Word model.
//
// Most codes are those that a binary Word document stores for the same property. The converters
// without a default answer their vocabulary's fixed value for an absent attribute as well.
#pragma once

#include <array>
#include <string_view>

#include "ooxml/values/xml_value.h"

namespace zq {

class _XML_W_Value : public _XML_Value {
 public:
  // ---- paragraphs and frames (no default)

  /// Line spacing: "atLeast" 1, "exact" 2, else 0 (auto).
  static int ToRule(AttrText text);
  /// Frame anchors: horizontal "page" 2, "column"/"text" 0, else 1 (margin); vertical "page" 1,
  /// "text" 2, else 0 (margin).
  static int hAnchor(AttrText text);
  static int vAnchor(AttrText text);
  static int TextWrapping(AttrText text);
  /// Frame positions: 0 or a negative position code.
  static int xAlign(AttrText text);
  static int yAlign(AttrText text);
  static bool isxAlign(int code);
  static bool isyAlign(int code);
  static int RubyAlign(AttrText text);
  /// Paragraph justification, WordprocessingML and DrawingML names: left 0, centre 1, right 2,
  /// justified 3 (also for other text), distributed 4, then the kashida and Thai forms.
  static int ParaAlign(AttrText text);

  // ---- borders, shading, tabs and characters

  static int ToBrcType(AttrText text, int dflt);
  static int ToShdType(AttrText text, int dflt);
  static int ToTabLeader(AttrText text, int dflt);
  static int ToTabType(AttrText text, int dflt);
  static int ToBracket(AttrText text, int dflt);
  static int ToEmphasis(AttrText text, int dflt);
  static int ToHighlight(AttrText text, int dflt);
  static int ToUnderline(AttrText text, int dflt);
  static int ToVerticalAlign(AttrText text, int dflt);

  // ---- numbering

  static int ToNumberFormat(AttrText text, int dflt);
  static int ToNumberRestart(AttrText text, int dflt);
  static int ToNumberPosition(AttrText text, int dflt);
  static int ToChapterSeparator(AttrText text, int dflt);
  static int ToLevelType(AttrText text, int dflt);
  static int ToLevelSuffix(AttrText text, int dflt);

  // ---- sections, headers, breaks and fields

  static int ToHeaderType(AttrText text, int dflt);
  static int ToPageOrientation(AttrText text, int dflt);
  static int ToTextFlow(AttrText text, int dflt);
  static int ToSecMark(AttrText text, int dflt);
  static int ToVTextAlign(AttrText text, int dflt);
  static int ToDocGrid(AttrText text, int dflt);
  /// The control character that a break puts into the text: column 14, page 12, line 11.
  static int ToBreakChar(AttrText text, int dflt);
  /// The field characters: begin 19, separate 20, end 21.
  static int ToFieldChar(AttrText text, int dflt);

  // ---- tables and cells

  static int ToTableOverlap(AttrText text, int dflt);
  static int vAlign(AttrText text, int dflt);

  // ---- drawings and VML objects

  static int ToPosHorizontal(AttrText text, int dflt);
  static int ToPosVertical(AttrText text, int dflt);
  static int ToPosHorizontalRel(AttrText text, int dflt);
  static int ToPosVerticalRel(AttrText text, int dflt);
  static int ToAnchorX(AttrText text, int dflt);
  static int ToAnchorY(AttrText text, int dflt);
  static int ToWrapType(AttrText text, int dflt);
  static int ToWrapSide(AttrText text, int dflt);
  static int ToJoinStyle(AttrText text, int dflt);
  static int ToRelative(AttrText text, int dflt);

  // ---- the way back: a name that the converter of the same name reads as `code`, or the
  // vocabulary's name for a code without one (empty where there is none); no reader needs them

  static std::string_view ToRuleStr(int code);
  static std::string_view hAnchorStr(int code);
  static std::string_view vAnchorStr(int code);
  static std::string_view TextWrappingStr(int code);
  static std::string_view xAlignStr(int code);
  static std::string_view yAlignStr(int code);
  static std::string_view ParaAlignStr(int code);
  static std::string_view ToBrcTypeStr(int code);
  static std::string_view ToShdTypeStr(int code);
  static std::string_view ToTabLeaderStr(int code);
  static std::string_view ToTabTypeStr(int code);
  static std::string_view ToBracketStr(int code);
  static std::string_view ToEmphasisStr(int code);
  static std::string_view ToUnderlineStr(int code);
  static std::string_view ToVerticalAlignStr(int code);
  /// "none" when `highlighted` is 0, else the name of `code`, "black" for a code without one.
  static std::string_view ToHighlightStr(int highlighted, int code);
  static std::string_view ToNumberFormatStr(int code);
  static std::string_view ToNumberRestartStr(int code);
  static std::string_view ToNumberPositionStr(int code);
  static std::string_view ToChapterSeparatorStr(int code);
  static std::string_view ToLevelTypeStr(int code);
  static std::string_view ToLevelSuffixStr(int code);
  static std::string_view ToPageOrientationStr(int code);
  static std::string_view ToTextFlowStr(int code);
  static std::string_view ToSecMarkStr(int code);
  static std::string_view ToVTextAlignStr(int code);
  static std::string_view ToDocGridStr(int code);
  static std::string_view ToTableOverlapStr(int code);
  static std::string_view vAlignStr(int code);
  static std::string_view ToPosHorizontalStr(int code);
  static std::string_view ToPosVerticalStr(int code);
  static std::string_view ToPosHorizontalRelStr(int code);
  static std::string_view ToPosVerticalRelStr(int code);
  static std::string_view ToAnchorXStr(int code);
  static std::string_view ToAnchorYStr(int code);
  static std::string_view ToWrapTypeStr(int code);
  static std::string_view ToWrapSideStr(int code);
  static std::string_view ToJoinStyleStr(int code);

  // ---- lengths

  /// A VML line width with an optional unit, in EMU; `dflt` for an unknown unit.
  static int ToLineWidth(AttrText text, int dflt);
  /// One piece of a VML text-box inset, in 1/900000 inch; 0 when absent or of an unknown unit.
  static int ToTxbxMargin(AttrText piece);
  /// The four comma-separated pieces of a VML "inset" (left, top, right, bottom); a piece that
  /// is missing or empty keeps its entry of `insets`, one without a unit before a comma is 0.
  static void ToTxbxMargins(AttrText list, std::array<int, 4>& insets);
  /// An integer of EMU in twips (635 EMU each); 0 when absent.
  static int ToUnit(AttrText text);
  /// One piece of a comma-separated list of lengths, in twips: the number from `start` (0 for a
  /// negative one) read while below `end`, then its unit read where the number stopped, even past
  /// `end`. Only the last piece of the text may leave the unit out; anything else without a known
  /// unit is 0, as is an absent text.
  static int ToUnit(AttrText text, int start, int end);

  // ---- dates

  /// The serial date of a moment: days from 1900-01-01 (day 1, counting 29 February 1900 as
  /// the sheets do) and the time as a fraction of the day; 0 for a year outside 1900-9999 or a
  /// month outside 1-12. The day is not checked: past the month's end it counts on.
  static double DateTimeValue(int year, int month, int day, int hour, int minute, int second);
  /// The serial date of an ISO text "YYYY[-MM[-DD[THH[:MM[:SS]]]]]"; `dflt` for any other text,
  /// an impossible day or a minute or second above 59.
  static double ToDate(AttrText text, double dflt);
};

}  // namespace zq
