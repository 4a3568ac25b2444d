// The built-in table styles. Each family is one template, in which "A" (and "B" for the paired
// accents of one family) stands for the variant's colour; a style is made from its family's
// template when a table first names it, as a one-style table-style document that the ordinary
// table-style handler reads.
//
// Template lines: `part|text|borders|fill`.
//   text     "" none, "b" bold, ":X" colour X, "b:X" both.
//   borders  "sides=line;..." with line "none", "X W" (solid, W EMU wide), "X W dbl", "refN X"
//            (theme line N); every part has a border element, an empty one without lines.
//   fill     "" none given, "none", "X" solid, "refN X" (theme fill N).
//   colour   a scheme colour with an optional modifier: "accent1~tint20000".
// The line `tblBg|refN X` is the table background.
#include <string_view>

#include "present/pptx/table/table_styles.h"

namespace zq {

namespace {

// The first field of tblBg is its fill, so "ref2 A" becomes a fillRef with idx 2 in the variant's
// colour. The cells of wholeTbl are given "none", a written noFill, so that this background shows
// through them. Parts such as band2H leave all three fields empty and still produce an element,
// holding just an empty border element.
constexpr std::string_view kThemed1 =
    "tblBg|ref2 A\n"
    "wholeTbl|:dk1|left right top bottom insideH insideV=ref1 A|none\n"
    "band1H|||A~alpha40000\n"
    "band2H|||\n"
    "band1V||top bottom=ref1 A|A~alpha40000\n"
    "band2V|||\n"
    "lastCol|b|left=ref2 A;right top bottom insideH=ref1 A;insideV=none|\n"
    "firstCol|b|left top bottom insideH=ref1 A;right=ref2 A;insideV=none|\n"
    "lastRow|b|left right=ref1 A;top bottom=ref2 A;insideH insideV=none|none\n"
    "firstRow|b:lt1|left right top=ref1 A;bottom=ref2 lt1;insideH insideV=none|A\n";

// The text and most rules are lt1, drawn over the theme-filled table background. The corner parts
// switch off the lines that would otherwise meet there: seCell drops the left line of lastCol and
// the top line of lastRow, swCell the right line of firstCol and the same top line, neCell the
// bottom line of firstRow.
constexpr std::string_view kThemed2 =
    "tblBg|ref3 A\n"
    "wholeTbl|:lt1|left right top bottom=ref1 A~tint50000;insideH insideV=none|none\n"
    "band1H|||lt1~alpha20000\n"
    "band1V|||lt1~alpha20000\n"
    "lastCol|b|left=ref2 lt1|\n"
    "firstCol|b|right=ref2 lt1|\n"
    "lastRow|b|top=ref2 lt1|none\n"
    "seCell||left top=none|\n"
    "swCell||right top=none|\n"
    "firstRow|b|bottom=ref3 lt1|none\n"
    "neCell||bottom=none|\n";

// Widths are in EMU, 12700 to the point, so these rules are 1 pt wide. Modifier values are
// thousandths of a percent: alpha20000 leaves a band 20% opaque, and what lies beneath it stays
// visible.
constexpr std::string_view kLight1 =
    "wholeTbl|:tx1|left right insideH insideV=none;top bottom=A 12700|none\n"
    "band1H|||A~alpha20000\n"
    "band2H|||\n"
    "band1V|||A~alpha20000\n"
    "lastCol|b||\n"
    "firstCol|b||\n"
    "lastRow|b|top=A 12700|none\n"
    "firstRow|b|bottom=A 12700|none\n";

// Bands are set apart by lines here, not by fills. Both vertical bands carry left and right lines,
// while for rows band1H alone has top and bottom lines, which also border the rows between.
constexpr std::string_view kLight2 =
    "wholeTbl|:tx1|left right top bottom=ref1 A;insideH insideV=none|none\n"
    "band1H||top bottom=ref1 A|\n"
    "band1V||left right=ref1 A|\n"
    "band2V||left right=ref1 A|\n"
    "lastCol|b||\n"
    "firstCol|b||\n"
    "lastRow|b|top=A 50800 dbl|\n"
    "firstRow|b:bg1||ref1 A\n";

// The line under the header, 25400, is twice the width of the 12700 grid, and the double line over
// the last row is 50800, or 4 pt in all.
constexpr std::string_view kLight3 =
    "wholeTbl|:tx1|left right top bottom insideH insideV=A 12700|none\n"
    "band1H|||A~alpha20000\n"
    "band1V|||A~alpha20000\n"
    "lastCol|b||\n"
    "firstCol|b||\n"
    "lastRow|b|top=A 50800 dbl|none\n"
    "firstRow|b|bottom=A 25400|none\n";

// Rows are ruled by insideH while insideV is switched off, so columns have no lines between them.
// The lt1 fill is a real fill, unlike the "none" of the light families.
constexpr std::string_view kMedium1 =
    "wholeTbl|:dk1|left right top bottom insideH=A 12700;insideV=none|lt1\n"
    "band1H|||A~tint20000\n"
    "band1V|||A~tint20000\n"
    "lastCol|b||\n"
    "firstCol|b||\n"
    "lastRow|b|top=A 50800 dbl|lt1\n"
    "firstRow|b:lt1||A\n";

// The body is a 20% tint of the variant's colour and the first band of each direction a 40% tint;
// band2H and band2V add nothing and so keep the body's tint.
constexpr std::string_view kMedium2 =
    "wholeTbl|:dk1|left right top bottom insideH insideV=lt1 12700|A~tint20000\n"
    "band1H|||A~tint40000\n"
    "band2H|||\n"
    "band1V|||A~tint40000\n"
    "band2V|||\n"
    "lastCol|b:lt1||A\n"
    "firstCol|b:lt1||A\n"
    "lastRow|b:lt1|top=lt1 38100|A\n"
    "firstRow|b:lt1|bottom=lt1 38100|A\n";

// Lines and bands use dk1 in every variant; A colours just the header row and the outer columns.
// seCell and swCell set dk1 text because the outer columns set lt1 text, which would be unreadable
// on the lt1 fill of the last row.
constexpr std::string_view kMedium3 =
    "wholeTbl|:dk1|left right insideH insideV=none;top bottom=dk1 25400|lt1\n"
    "band1H|||dk1~tint20000\n"
    "band1V|||dk1~tint20000\n"
    "lastCol|b:lt1||A\n"
    "firstCol|b:lt1||A\n"
    "lastRow|b|top=dk1 50800 dbl|lt1\n"
    "seCell|b:dk1||\n"
    "swCell|b:dk1||\n"
    "firstRow|b:lt1|bottom=dk1 25400|A\n";

// The header and last rows repeat the body's 20% tint, so they stand out by bold text, by the
// absence of banding and, for the last row, by a 25400 line above it.
constexpr std::string_view kMedium4 =
    "wholeTbl|:dk1|left right top bottom insideH insideV=A 12700|A~tint20000\n"
    "band1H|||A~tint40000\n"
    "band1V|||A~tint40000\n"
    "lastCol|b||\n"
    "firstCol|b||\n"
    "lastRow|b|top=A 25400|A~tint20000\n"
    "firstRow|b||A~tint20000\n";

// Dark style 1 fills its plain variant with tints of dk1 where the accents take shades.
#define ZQ_DARK1(WHOLE, BAND, COLUMN, LAST_ROW)                     \
  "wholeTbl|:lt1|left right top bottom insideH insideV=none|" WHOLE \
  "\n"                                                              \
  "band1H|||" BAND                                                  \
  "\n"                                                              \
  "band1V|||" BAND                                                  \
  "\n"                                                              \
  "lastCol|b|left=lt1 25400|" COLUMN                                \
  "\n"                                                              \
  "firstCol|b|right=lt1 25400|" COLUMN                              \
  "\n"                                                              \
  "lastRow|b|top=lt1 25400|" LAST_ROW                               \
  "\n"                                                              \
  "seCell||left=none|\n"                                            \
  "swCell||right=none|\n"                                           \
  "firstRow|b|bottom=lt1 25400|dk1\n"                               \
  "neCell||left=none|\n"                                            \
  "nwCell||right=none|\n"
// The arguments must be string literals, since they are joined with the literals around them
// before the view is made. For accent1 the body is the full colour, bands and outer columns are
// shaded to 60% and the last row to 40%; the header is dk1 whatever the variant. The corner parts
// remove the column line there and keep the row line.
constexpr std::string_view kDark1 = ZQ_DARK1("A", "A~shade60000", "A~shade60000", "A~shade40000");
constexpr std::string_view kDark1Plain =
    ZQ_DARK1("dk1~tint20000", "dk1~tint40000", "dk1~tint60000", "dk1~tint60000");
#undef ZQ_DARK1

// The one template that uses B, and only for the header fill. The accent1 and accent2 pair
// therefore has a body tinted from accent1 under a header of solid accent2.
constexpr std::string_view kDark2 =
    "wholeTbl|:dk1|left right top bottom insideH insideV=none|A~tint20000\n"
    "band1H|||A~tint40000\n"
    "band1V|||A~tint40000\n"
    "lastCol|b||\n"
    "firstCol|b||\n"
    "lastRow|b|top=dk1 50800 dbl|A~tint20000\n"
    "firstRow|b:lt1||B\n";

// The sides are written as explicit noFill lines. Leaving the field empty would give an empty
// border element, which says nothing about the lines.
constexpr std::string_view kNoGrid = "wholeTbl|:tx1|left right top bottom insideH insideV=none|none\n";
// Neither this template nor the one above mentions A, so the colour in their table rows has no
// effect on the result.
constexpr std::string_view kGrid = "wholeTbl|:tx1|left right top bottom insideH insideV=tx1 12700|none\n";

// One row of the style table. The views point to string literals, so a row can be kept by
// reference for as long as the program runs.
struct BuiltIn {
  std::string_view id;
  std::string_view family;
  std::string_view a;
  // Empty for families whose template has no B; a template that used B with an empty value here
  // would write a scheme colour without a name.
  std::string_view b;
};

// Expands to six rows with no comma after the last, so the use supplies it. The ids must be given
// in accent order, because position alone ties an id to its accent.
#define ZQ_ACCENTS(FAMILY, I1, I2, I3, I4, I5, I6)                                       \
  {I1, FAMILY, "accent1", ""}, {I2, FAMILY, "accent2", ""}, {I3, FAMILY, "accent3", ""}, \
      {I4, FAMILY, "accent4", ""}, {I5, FAMILY, "accent5", ""}, {                        \
    I6, FAMILY, "accent6", ""                                                            \
  }

// The variant without an accent has a row of its own, as its colour is tx1 or dk1 depending on the
// family. Ids are compared as exact text, braces and upper-case digits included.
constexpr BuiltIn kStyles[] = {
    {"{2D5ABB26-0587-4C30-8999-92F81FD0307C}", kNoGrid, "tx1", ""},
    {"{5940675A-B579-460E-94D1-54222C63F5DA}", kGrid, "tx1", ""},
    ZQ_ACCENTS(kThemed1, "{3C2FFA5D-87B4-456A-9821-1D502468CF0F}", "{284E427A-3D55-4303-BF80-6455036E1DE7}",
               "{69C7853C-536D-4A76-A0AE-DD22124D55A5}", "{775DCB02-9BB8-47FD-8907-85C794F793BA}",
               "{35758FB7-9AC5-4552-8A53-C91805E547FA}", "{08FB837D-C827-4EFA-A057-4D05807E0F7C}"),
    ZQ_ACCENTS(kThemed2, "{D113A9D2-9D6B-4929-AA2D-F23B5EE8CBE7}", "{18603FDC-E32A-4AB5-989C-0864C3EAD2B8}",
               "{306799F8-075E-4A3A-A7F6-7FBC6576F1A4}", "{E269D01E-BC32-4049-B463-5C60D7B0CCD2}",
               "{327F97BB-C833-4FB7-BDE5-3F7075034690}", "{638B1855-1B75-4FBE-930C-398BA8C253C6}"),
    {"{9D7B26C5-4107-4FEC-AEDC-1716B250A1EF}", kLight1, "tx1", ""},
    ZQ_ACCENTS(kLight1, "{3B4B98B0-60AC-42C2-AFA5-B58CD77FA1E5}", "{0E3FDE45-AF77-4B5C-9715-49D594BDF05E}",
               "{C083E6E3-FA7D-4D7B-A595-EF9225AFEA82}", "{D27102A9-8310-4765-A935-A1911B00CA55}",
               "{5FD0F851-EC5A-4D38-B0AD-8093EC10F338}", "{68D230F3-CF80-4859-8CE7-A43EE81993B5}"),
    {"{7E9639D4-E3E2-4D34-9284-5A2195B3D0D7}", kLight2, "tx1", ""},
    ZQ_ACCENTS(kLight2, "{69012ECD-51FC-41F1-AA8D-1B2483CD663E}", "{72833802-FEF1-4C79-8D5D-14CF1EAF98D9}",
               "{F2DE63D5-997A-4646-A377-4702673A728D}", "{17292A2E-F333-43FB-9621-5CBBE7FDCDCB}",
               "{5A111915-BE36-4E01-A7E5-04B1672EAD32}", "{912C8C85-51F0-491E-9774-3900AFEF0FD7}"),
    {"{616DA210-FB5B-4158-B5E0-FEB733F419BA}", kLight3, "tx1", ""},
    ZQ_ACCENTS(kLight3, "{BC89EF96-8CEA-46FF-86C4-4CE0E7609802}", "{5DA37D80-6434-44D0-A028-1B22A696006F}",
               "{8799B23B-EC83-4686-B30A-512413B5E67A}", "{ED083AE6-46FA-4A59-8FB0-9F97EB10719F}",
               "{BDBED569-4797-4DF1-A0F4-6AAB3CD982D8}", "{E8B1032C-EA38-4F05-BA0D-38AFFFC7BED3}"),
    {"{793D81CF-94F2-401A-BA57-92F5A7B2D0C5}", kMedium1, "dk1", ""},
    ZQ_ACCENTS(kMedium1, "{B301B821-A1FF-4177-AEE7-76D212191A09}", "{9DCAF9ED-07DC-4A11-8D7F-57B35C25682E}",
               "{1FECB4D8-DB02-4DC6-A0A2-4F2EBAE1DC90}", "{1E171933-4619-4E11-9A3F-F7608DF75F80}",
               "{FABFCF23-3B69-468F-B69F-88F6DE6A72F2}", "{10A1B5D5-9B99-4C35-A422-299274C87663}"),
    {"{073A0DAA-6AF3-43AB-8588-CEC1D06C72B9}", kMedium2, "dk1", ""},
    ZQ_ACCENTS(kMedium2, "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}", "{21E4AEA4-8DFA-4A89-87EB-49C32662AFE0}",
               "{F5AB1C69-6EDB-4FF4-983F-18BD219EF322}", "{00A15C55-8517-42AA-B614-E9B94910E393}",
               "{7DF18680-E054-41AD-8BC1-D1AEF772440D}", "{93296810-A885-4BE3-A3E7-6D5BEEA58F35}"),
    {"{8EC20E35-A176-4012-BC5E-935CFFF8708E}", kMedium3, "dk1", ""},
    ZQ_ACCENTS(kMedium3, "{6E25E649-3F16-4E02-A733-19D2CDBF48F0}", "{85BE263C-DBD7-4A20-BB59-AAB30ACAA65A}",
               "{EB344D84-9AFB-497E-A393-DC336BA19D2E}", "{EB9631B5-78F2-41C9-869B-9F39066F8104}",
               "{74C1A8A3-306A-4EB7-A6B1-4F7E0EB9C5D6}", "{2A488322-F2BA-4B5B-9748-0D474271808F}"),
    {"{D7AC3CCA-C797-4891-BE02-D94E43425B78}", kMedium4, "dk1", ""},
    ZQ_ACCENTS(kMedium4, "{69CF1AB2-1976-4502-BF36-3FF5EA218861}", "{8A107856-5554-42FB-B03E-39F5DBC370BA}",
               "{0505E3EF-67EA-436B-97B2-0124C06EBD24}", "{C4B1156A-380E-4F78-BDF5-A606A8083BF9}",
               "{22838BEF-8BB2-4498-84A7-C5851F593DF1}", "{16D9F66E-5EB9-4882-86FB-DCBF35E3C3E4}"),
    {"{E8034E78-7F5D-4C2E-B375-FC64B27BC917}", kDark1Plain, "dk1", ""},
    ZQ_ACCENTS(kDark1, "{125E5076-3810-47DD-B79F-674D7AD40C01}", "{37CE84F3-28C3-443E-9E96-99CF82512B78}",
               "{D03447BB-5D67-496B-8E87-E561075AD55C}", "{E929F9F4-4A8F-4326-A1B4-22849713DDAB}",
               "{8FD4443E-F989-4FC4-A0C8-D5A2AF1F390B}", "{AF606853-7671-496A-8E4F-DF71F8EC918B}"),
    {"{5202B0CA-FC54-4496-8BCA-5EF66A818D29}", kDark2, "dk1", "dk1"},
    {"{0660B408-B3CF-4A94-85FC-2B1E0A45F4A2}", kDark2, "accent1", "accent2"},
    {"{91EBBBCC-DAD2-459C-BE2E-F6DE35CF9A28}", kDark2, "accent3", "accent4"},
    {"{46F890A9-2807-4EBB-B81D-B2AA78EC7F39}", kDark2, "accent5", "accent6"},
};
#undef ZQ_ACCENTS

// The sum is 2 grid styles, 12 themed, 49 light and medium (7 families of 7), 7 of dark style 1
// and 4 of dark style 2. It catches a lost or extra row, but not a mistyped or repeated id.
static_assert(sizeof kStyles / sizeof kStyles[0] == 74, "one entry per built-in style");

/// Writes the XML of one style from its family's template.
class StyleWriter {
 public:
  // Keeps the reference and both pointers without owning them, so the row, the buffer and the
  // status must outlive the writer.
  StyleWriter(const BuiltIn& style, Array<uint8_t>* out, int* err) : style_(style), out_(out), err_(err) {}

  void Write() {
    Put("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
    // The document's default is set to the same id as its only style.
    Put("<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" def=\"");
    Put(style_.id);
    Put("\"><a:tblStyle styleId=\"");
    Put(style_.id);
    Put("\" styleName=\"\">");
    std::string_view rest = style_.family;
    // Stops at the first failed append, since the status is shared with Put; the caller learns of
    // it from that status.
    while (!rest.empty() && !*err_) {
      const size_t end = rest.find('\n');
      Part(rest.substr(0, end));
      // After the newline that ends a template, end + 1 equals the length and substr gives an
      // empty view, which ends the loop.
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    Put("</a:tblStyle></a:tblStyleLst>");
  }

 private:
  // Cuts the text before the separator off the front of the line and moves the line past it.
  // Without a separator the whole line is returned and the line becomes empty, so missing trailing
  // fields read as empty.
  static std::string_view Field(std::string_view* line, char separator) {
    const size_t at = line->find(separator);
    const std::string_view field = line->substr(0, at);
    *line = at == std::string_view::npos ? std::string_view() : line->substr(at + 1);
    return field;
  }

  // Appends the bytes as they are, without XML escaping or a terminating zero, so templates and
  // ids must not contain markup characters.
  void Put(std::string_view text) {
    out_->Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), err_);
  }

  /// A colour "name[~modifier value]", A and B being the variant's colours.
  void Colour(std::string_view colour) {
    // "A~tint20000" in an accent1 row splits into "A", replaced by accent1, and "tint20000", which
    // becomes a tint element with val 20000 inside the schemeClr.
    std::string_view name = Field(&colour, '~');
    if (name == "A") name = style_.a;
    if (name == "B") name = style_.b;
    Put("<a:schemeClr val=\"");
    Put(name);
    if (colour.empty()) return Put("\"/>");
    // The modifier's name ends at its first digit. The digit in a name such as accent1 does not
    // matter here, as the name has already been cut off.
    const size_t digits = colour.find_first_of("0123456789");
    Put("\"><a:");
    Put(colour.substr(0, digits));
    Put(" val=\"");
    Put(colour.substr(digits));
    Put("\"/></a:schemeClr>");
  }

  /// "refN X": a theme reference element of that name.
  bool Reference(std::string_view spec, std::string_view element) {
    // Nothing has been written when this returns false, so the caller can go on to try the other
    // forms.
    if (!spec.starts_with("ref")) return false;
    std::string_view colour = spec;
    // For "ref2 lt1" the cut gives "ref2", whose text from position 3 is the index "2", and leaves
    // "lt1" as the colour.
    const std::string_view index = Field(&colour, ' ').substr(3);
    Put("<a:");
    Put(element);
    Put(" idx=\"");
    Put(index);
    Put("\">");
    Colour(colour);
    Put("</a:");
    Put(element);
    Put(">");
    return true;
  }

  void Line(std::string_view spec) {
    if (spec == "none") return Put("<a:ln><a:noFill/></a:ln>");
    // A theme line is written directly inside the side's element as lnRef, in place of an a:ln.
    if (Reference(spec, "lnRef")) return;
    const std::string_view colour = Field(&spec, ' ');
    const std::string_view width = Field(&spec, ' ');
    Put("<a:ln w=\"");
    Put(width);
    // By now spec holds only what follows the width: "A 50800 dbl" leaves "dbl", while "A 12700"
    // leaves nothing and gives a single line.
    Put(spec == "dbl" ? "\" cmpd=\"dbl\"><a:solidFill>" : "\" cmpd=\"sng\"><a:solidFill>");
    Colour(colour);
    Put("</a:solidFill></a:ln>");
  }

  void Borders(std::string_view borders) {
    // An empty field must return here, because the element is expected even when no line is given.
    if (borders.empty()) return Put("<a:tcBdr/>");
    Put("<a:tcBdr>");
    while (!borders.empty()) {
      std::string_view group = Field(&borders, ';');
      // In "left right=ref1 A" this takes "left right" and leaves "ref1 A" in group, which is then
      // written once for each side. Sides come out in template order.
      std::string_view sides = Field(&group, '=');
      while (!sides.empty()) {
        const std::string_view side = Field(&sides, ' ');
        Put("<a:");
        Put(side);
        Put(">");
        Line(group);
        Put("</a:");
        Put(side);
        Put(">");
      }
    }
    Put("</a:tcBdr>");
  }

  void Fill(std::string_view fill) {
    // An empty fill writes no element and so leaves the fill to other parts, whereas "none" writes
    // a noFill that states there is none.
    if (fill.empty()) return;
    if (Reference(fill, "fillRef")) return;
    if (fill == "none") return Put("<a:fill><a:noFill/></a:fill>");
    Put("<a:fill><a:solidFill>");
    Colour(fill);
    Put("</a:solidFill></a:fill>");
  }

  void Text(std::string_view text) {
    if (text.empty()) return;
    // Bold is recognised by a leading "b", so a colour must come after a colon: ":bg1" is not
    // bold, but "bg1" alone would be. Text that is not bold gets no b attribute instead of an
    // "off".
    const bool bold = text.starts_with("b");
    const size_t colon = text.find(':');
    Put(bold ? "<a:tcTxStyle b=\"on\"" : "<a:tcTxStyle");
    if (colon == std::string_view::npos) return Put("/>");
    // The black belongs to the font reference; the part's text colour is the scheme colour written
    // after it.
    Put("><a:fontRef idx=\"minor\"><a:prstClr val=\"black\"/></a:fontRef>");
    Colour(text.substr(colon + 1));
    Put("</a:tcTxStyle>");
  }

  void Part(std::string_view line) {
    const std::string_view name = Field(&line, '|');
    // Handled before the other fields are cut, since this line has only a fill; otherwise "ref2 A"
    // would be taken for text.
    if (name == "tblBg") {
      Put("<a:tblBg>");
      Reference(line, "fillRef");
      Put("<a:effectRef idx=\"1\">");
      // The effect reference takes the variant's colour, whatever colour the line names for the
      // fill.
      Colour("A");
      Put("</a:effectRef></a:tblBg>");
      return;
    }
    const std::string_view text = Field(&line, '|');
    const std::string_view borders = Field(&line, '|');
    Put("<a:");
    Put(name);
    Put(">");
    Text(text);
    Put("<a:tcStyle>");
    Borders(borders);
    // Three cuts have removed the name, text and borders, so the remainder is the fill. It follows
    // the borders inside tcStyle, just as the text style precedes tcStyle.
    Fill(line);
    Put("</a:tcStyle></a:");
    Put(name);
    Put(">");
  }

  const BuiltIn& style_;
  Array<uint8_t>* out_;
  int* err_;
};

}  // namespace

// False has two meanings, told apart by the status: with ERR_OK the id is not a built-in one and
// the text is empty; with an error the writing failed and the text may be incomplete.
bool BuiltInTableStyle(std::string_view id, Array<uint8_t>* text, int* err) {
  *err = ERR_OK;
  // Cleared before the search, so an unknown id does not leave the caller with an earlier style's
  // document.
  text->Clear();
  for (const BuiltIn& style : kStyles) {
    if (style.id != id) continue;
    StyleWriter(style, text, err).Write();
    return !*err;
  }
  return false;
}

}  // namespace zq
