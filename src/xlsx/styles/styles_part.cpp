/*
 * Turns the elements of a workbook's style sheet into fonts, fills, borders, number formats and
 * cell formats as the XML reader reports them. A start tag at level 1 selects a list, and deeper
 * tags go to the reader for that list, which builds one item at a time in a member. The end tag of
 * the item hands it to the workbook and frees the member for the next. Cell formats name fonts,
 * fills and borders by position, so those lists must have been read before the formats that use
 * them. Differential formats reuse the same readers one level deeper.
 */
#include "xlsx/styles/styles_part.h"

#include <algorithm>
#include <limits>

#include "ooxml/drawingml/fills.h"
#include "ooxml/values/sheet_value.h"
#include "ooxml/values/tag_attr.h"
#include "sheet/format/number_format.h"

namespace zq {

namespace {

constexpr int kDefaultFontHeight = 220;  // 11 points, in twips
// The top byte that marks a colour word as a palette reference; StartFill takes the index from the
// low 16 bits, so 0x0800000A is entry 10.
constexpr int kPaletteTag = 0x08000000;

// The authoring program offers font sizes up to 409 points; a larger size is damage, and each of
// its letters would be rendered whole although a page shows a slice of it.
constexpr int kLargestFontTwips = 409 * 20;

/// A switch attribute into `flag`; unchanged when absent.
void ReadFlag(const _XML_Element_Tag* tag, std::string_view name, uint8_t* flag) {
  if (tag->HasAttr(name)) *flag = XlsxBool(tag->AttrView(name));
}

}  // namespace

// A theme colour that also carries "rgb" or "indexed" is still read without a theme, because the
// other attribute can supply it.
int ReadXlsxColor(_7_VIEWER* viewer, const _XML_Element_Tag* tag, bool font) {
  // Theme colours need the theme: without one they are automatic.
  if (tag->HasAttr("theme") && !tag->HasAttr("rgb") && !tag->HasAttr("indexed") &&
      !(viewer && viewer->Theme()))
    return kAutoColor;
  const int colour = font ? _XML_X_Value::XlsTextColor(viewer, tag) : _XML_X_Value::XlsColor(viewer, tag);
  // Callers then have a single value for "no colour of its own", the automatic one.
  return colour == kColorNone ? kAutoColor : colour;
}

// Changes only the property that the element names, so the caller sets the defaults first and
// calls this once for each child of the font. Unknown elements leave the font as it was.
void ReadXlsxFontProperty(_7_VIEWER* viewer, _X_FONT* font, const _XML_Element_Tag* tag, int* err) {
  const std::string_view name = tag->LocalName();
  const std::string_view val = tag->AttrView("val");
  // The bare element switches a property on: "b" alone is bold, while "b" with a "val" of 0 takes
  // bold away.
  const bool on = !tag->HasAttr("val") || XlsxBool(val);
  struct Switch {
    std::string_view name;
    int flag;
  };
  static constexpr Switch kSwitches[] = {{"b", _X_FONT::kBold},
                                         {"i", _X_FONT::kItalic},
                                         {"strike", _X_FONT::kStrike},
                                         {"outline", _X_FONT::kOutline},
                                         {"shadow", _X_FONT::kShadow}};
  for (const Switch& s : kSwitches) {
    if (name != s.name) continue;
    font->flags = on ? font->flags | s.flag : font->flags & ~s.flag;
    // Bold is held twice, as a flag and as a weight, and the two must change together.
    if (s.flag == _X_FONT::kBold) font->weight = on ? 700 : 400;
    return;
  }
  if (name == "sz") {
    // A size of no height keeps the default: its text would vanish.
    const int twips = _XML_X_Value::XlsFontSize(AttrOf(tag, "val"), 0);
    // The cap is 409 * 20 = 8180 twips, so a size of 500 points (10000 twips) is stored as 8180.
    if (twips > 0) font->height = std::min(twips, kLargestFontTwips);
  } else if (name == "u") {
    font->underline = _XML_X_Value::ToUnderline(AttrOf(tag, "val"), 1);
  } else if (name == "vertAlign") {
    font->escapement = _XML_X_Value::ToFontVAlign(AttrOf(tag, "val"), 0);
  } else if (name == "color") {
    font->SetColor(ReadXlsxColor(viewer, tag, true));
  } else if (name == "name" || name == "rFont") {
    Ref<_X_STRING> face = XlsxText::Decode(font->app(), val, err);
    // When no name comes back from decoding, the font keeps the one it had.
    if (face) font->SetFontName(face->Text(), err);
  } else if (name == "family") {
    int32_t family = 0;
    if (tag->AttrInt("val", &family)) font->family = family;
  } else if (name == "charset") {
    int32_t charset = 0;
    if (tag->AttrInt("val", &charset)) font->charset = charset & 0xFF;  // a character set is a byte
  }
}

void XlsxStylesPart::Construct(_X_WORKBOOK* book, _7_VIEWER* viewer, int* err) {
  XlsxPart::Construct(err);
  book_ = book;
  viewer_ = viewer;
  fills_.SetApp(app());
  borders_.SetApp(app());
}

void XlsxStylesPart::destruct() {
  font_.reset();
  fill_.reset();
  border_.reset();
  xf_.reset();
  fills_.Free();
  borders_.Free();
  XlsxPart::destruct();
}

// Fills only what is lacking: a workbook with a font but no format gets just the format, and one
// with both is left alone. The font goes first because the default format refers to font 0.
void XlsxStylesPart::AddDefaults(_X_WORKBOOK* book, int* err) {
  if (!book->DefaultFont()) {
    Ref<_X_FONT> font = _X_FONT::New(book->app(), err);
    if (*err) return;
    font->id = 0;
    font->height = kDefaultFontHeight;
    font->SetColor(kAutoColor);
    static constexpr uint16_t kName[] = {'C', 'a', 'l', 'i', 'b', 'r', 'i'};
    font->SetFontName(kName, err);
    if (!*err) book->AddFont(std::move(font), err);
  }
  if (!*err && book->XFCount() == 0) {
    Ref<_X_XF_STYLE> xf = _X_XF_STYLE::New(book->app(), err);
    if (*err) return;
    xf->id = 0;
    xf->font_index = 0;
    xf->format_id = 0;
    xf->v_align = XF_V_BOTTOM;
    book->AddXF(std::move(xf), err);
  }
}

// Must see the start and the end of every element, in document order, since it counts open
// fallbacks and remembers the open choice. Example: a "font" in a fallback inside "fonts" lies at
// depth 4 (list 1, wrapper 2, fallback 3), and with one open fallback Level gives 4 - 2 = 2, the
// usual depth of an item.
bool XlsxStylesPart::Unwrap(const _XML_Element_Tag* tag, bool start) {
  // Tested before anything else, so that alternate content nested in a skipped choice is skipped
  // whole and its fallback is not counted. Only the end tag at the remembered depth ends the
  // skipping.
  if (choice_depth_ >= 0) {
    if (!start && tag->Depth() == choice_depth_) choice_depth_ = -1;
    return false;
  }
  const std::string_view name = tag->LocalName();
  if (name == "AlternateContent") return false;
  const auto* parent = AsTag(tag->Parent());
  if (!parent || parent->LocalName() != "AlternateContent") return true;
  if (name == "Fallback") {
    fallbacks_ += start ? 1 : -1;
  } else if (start) {
    choice_depth_ = tag->Depth();  // a choice, or anything else a reader need not know
  }
  return false;
}

void XlsxStylesPart::StartTag(_XML_Element_Tag* tag, int* err) {
  if (!Unwrap(tag, true)) return;
  const std::string_view name = tag->LocalName();
  // Lists not named here become kOther and their items are passed over. This keeps the "xf" items
  // of "cellStyleXfs" from being taken for cell formats and shifting the ids of the real ones.
  if (Level(tag) == 1) {
    list_ = name == "fonts"     ? List::kFonts
            : name == "fills"   ? List::kFills
            : name == "borders" ? List::kBorders
            : name == "cellXfs" ? List::kCellXfs
            : name == "dxfs"    ? List::kDxfs
                                : List::kOther;
    return;
  }
  // Each list of indexed colours starts the palette anew; the last one stands.
  if (Level(tag) == 2 && name == "indexedColors" && tag->IsParentTag("colors")) palette_entries_ = 0;
  // Palette entries and number formats are recognised by their parent element, as both of their
  // lists count as kOther.
  if (Level(tag) == 3 && name == "rgbColor" && tag->IsParentTag("indexedColors"))
    return ReadPaletteEntry(tag, err);
  if (Level(tag) == 2 && name == "numFmt" && tag->IsParentTag("numFmts")) {
    // A format without an id is format 0; one without a code leaves the one of its id, built-in
    // or not.
    int32_t id = 0;
    if (!tag->AttrInt("numFmtId", &id)) id = 0;
    // A negative id is dropped together with its code.
    if (id < 0 || !tag->HasAttr("formatCode")) return;
    Ref<_X_STRING> code = XlsxText::Decode(app(), tag->AttrView("formatCode"), err);
    if (!*err && code) AddNumFormat(id, code->Text(), err);
    return;
  }
  switch (list_) {
    case List::kFonts:
      return StartFont(tag, kItemDepth, err);
    case List::kFills:
      return StartFill(tag, kItemDepth, err);
    case List::kBorders:
      return StartBorder(tag, kItemDepth, err);
    case List::kCellXfs:
      return StartXf(tag, err);
    case List::kDxfs:
      return StartDxf(tag, err);
    default:
      return;
  }
}

void XlsxStylesPart::ReadPaletteEntry(_XML_Element_Tag* tag, int* err) {
  // The file's palette replaces the default one entry by entry, from the first.
  if (palette_entries_ == 0) book_->NewColorPalette(err);
  // The position advances even when the colour cannot be read; that entry keeps its default and
  // the ones after it stay in place.
  const int index = palette_entries_++;
  const int colour = _XML_X_Value::RGBColor(AttrOf(tag, "rgb"), kColorNone);
  if (colour != kColorNone) book_->SetColorPalette(index, colour);
}

void XlsxStylesPart::StartFont(_XML_Element_Tag* tag, int depth, int* err) {
  const std::string_view name = tag->LocalName();
  // `depth` is 2 for an item of the "fonts" list and 3 for a font inside a differential format. An
  // element of another name at that depth leaves `font_` empty, so its children are ignored and
  // its end tag adds nothing.
  if (Level(tag) == depth) {
    font_ = name == "font" ? _X_FONT::New(app(), err) : nullptr;
    if (font_) {
      font_->height = kDefaultFontHeight;
      font_->SetColor(kAutoColor);
    }
    return;
  }
  if (font_ && Level(tag) == depth + 1) ReadXlsxFontProperty(viewer_, font_.get(), tag, err);
}

void XlsxStylesPart::StartFill(_XML_Element_Tag* tag, int depth, int* err) {
  const std::string_view name = tag->LocalName();
  if (Level(tag) == depth) {
    fill_ = name == "fill" ? _X_FILL_97::New(app(), err) : nullptr;
    untyped_pattern_ = false;
    return;
  }
  if (!fill_) return;
  if (name == "patternFill") {
    const std::string_view type = tag->AttrView("patternType");
    // The place in this table is the pattern number, so the order must not change: "none" is 0,
    // "solid" is 1, "gray125" is 17. An unknown name stays 0.
    static constexpr std::string_view kPatterns[] = {
        "none",           "solid",           "mediumGray",    "darkGray",  "lightGray",
        "darkHorizontal", "darkVertical",    "darkDown",      "darkUp",    "darkGrid",
        "darkTrellis",    "lightHorizontal", "lightVertical", "lightDown", "lightUp",
        "lightGrid",      "lightTrellis",    "gray125",       "gray0625"};
    fill_->pattern = 0;
    for (int i = 0; i < static_cast<int>(std::size(kPatterns)); ++i) {
      if (kPatterns[i] == type) fill_->pattern = i;
    }
    // A fill with colours but no type is solid, as the writers that omit it mean; without colours
    // it is no fill.
    untyped_pattern_ = !tag->HasAttr("patternType");
  } else if (name == "gradientFill") {
    StartGradient(tag, err);
  } else if (name == "stop" && gradient_) {
    double position = 0;
    // Positions are fractions of the whole: 0.5 becomes 32768, and anything above 1 is held at
    // 65536. The value waits in `stop_` for the "color" child, which adds the stop.
    stop_ = ParseXlsxNumber(tag->AttrView("position"), &position)
                ? static_cast<int>(std::clamp(position, 0.0, 1.0) * 65536)
                : 0;
  } else if (name == "color" && gradient_ && tag->IsParentTag("stop")) {
    gradient_->AddColor(stop_, ReadXlsxColor(viewer_, tag, false), 65536, err);
  } else if (name == "fgColor" || name == "bgColor") {
    const int colour = ReadXlsxColor(viewer_, tag, false);
    if (untyped_pattern_) fill_->pattern = 1;
    const bool fore = name == "fgColor";
    // A palette reference is kept as an index and other colours as colour words. The automatic
    // colour is tested first so that it goes to the colour field whatever its top byte is.
    if (colour != kAutoColor && (colour & 0xFF000000) == kPaletteTag) {
      (fore ? fill_->fore_index : fill_->back_index) = colour & 0xFFFF;
    } else {
      (fore ? fill_->fore : fill_->back) = colour;
    }
  }
}

void XlsxStylesPart::StartGradient(_XML_Element_Tag* tag, int* err) {
  Ref<_SHADE_FILL_STYLE> shade = _SHADE_FILL_STYLE::New(app(), err);
  if (*err) return;
  shade->kind = 4;
  // Degrees turn like DrawingML angles, in eight directions.
  int32_t degree = 0;
  // The product is formed in 64 bits and then limited: 90 degrees gives 5400000, while 40000
  // degrees would give 2400000000, more than an int holds.
  shade->angle = tag->AttrInt("degree", &degree)
                     ? _7_GradFill_Hcy::LinearAngle(static_cast<int>(
                           std::clamp<int64_t>(int64_t{degree} * 60000, INT32_MIN, INT32_MAX)))
                     : 900;
  // The sides are stored in 1/100000, so 0.5 becomes 50000. Only when all four are 50000 is the
  // gradient taken as one from the centre; a missing side counts as 0 and rules that out.
  static constexpr std::string_view kSides[] = {"left", "top", "right", "bottom"};
  bool centre = true;
  for (int i = 0; i < 4; ++i) {
    double v = 0;
    shade->fill_to[i] = ParseXlsxNumber(tag->AttrView(kSides[i]), &v)
                            ? static_cast<int>(std::clamp(v, 0.0, 1.0) * 100000)
                            : 0;
    centre = centre && shade->fill_to[i] == 50000;
  }
  if (centre) {
    // A path gradient from the centre of the cell.
    shade->kind = 6;
    shade->focus_x = shade->focus_y = 32768;
    shade->focus_flag = 100;
  } else {
    // Converts from 1/100000 to 1/65536: a left side of 0.25 is 25000 and gives 16384. The largest
    // product, 100000 * 65536, does not fit 32 bits, hence the wider type.
    shade->focus_x = static_cast<int>(int64_t{shade->fill_to[0]} * 65536 / 100000);
    shade->focus_y = static_cast<int>(int64_t{shade->fill_to[1]} * 65536 / 100000);
  }
  // `gradient_` and the fill's style refer to the same object, so stops that arrive later reach
  // the fill without another assignment. Pattern 1 keeps the fill from counting as "none".
  gradient_ = shade;
  fill_->style = Ref<_FILL_STYLE>(shade.get());
  fill_->pattern = 1;
  stop_ = 0;
}

void XlsxStylesPart::StartBorder(_XML_Element_Tag* tag, int depth, int* err) {
  const std::string_view name = tag->LocalName();
  if (Level(tag) == depth) {
    border_ = name == "border" ? _X_BORDERS_7::New(app(), err) : nullptr;
    if (border_) {
      // The two diagonals are separate bits: 1 for down, 2 for up, 3 for both.
      if (XlsxBool(tag->AttrView("diagonalDown"))) border_->diagonal |= 1;
      if (XlsxBool(tag->AttrView("diagonalUp"))) border_->diagonal |= 2;
      border_->outline = XlsxBool(tag->AttrView("outline"));
    }
    edge_ = -1;
    return;
  }
  if (!border_) return;
  if (Level(tag) == depth + 1) {
    edge_ = name == "left"         ? _X_BORDERS_7::kLeft
            : name == "right"      ? _X_BORDERS_7::kRight
            : name == "top"        ? _X_BORDERS_7::kTop
            : name == "bottom"     ? _X_BORDERS_7::kBottom
            : name == "diagonal"   ? _X_BORDERS_7::kDiagonal
            : name == "horizontal" ? _X_BORDERS_7::kInnerH
            : name == "vertical"   ? _X_BORDERS_7::kInnerV
                                   : -1;
    if (edge_ < 0) return;
    const int style = _XML_X_Value::ToBorderStyle(AttrOf(tag, "style"), BORDER_NONE);
    // An edge without a line style gets no line, and clearing `edge_` makes its "color" child be
    // ignored.
    if (style == BORDER_NONE) {
      edge_ = -1;
      return;
    }
    Ref<_X_BORDER_STYLE> line = _X_BORDER_STYLE::New(app(), style, -1, err);
    if (!line) return;
    // Automatic until a "color" child replaces it.
    line->SetColor(kAutoColor);
    border_->SetLine(static_cast<_X_BORDERS_7::Edge>(edge_), std::move(line));
    return;
  }
  if (Level(tag) == depth + 2 && name == "color" && edge_ >= 0) {
    // The colour is changed in place on a line the border already holds. This has to happen before
    // CommitBorder, after which the line may belong to other borders too.
    _X_BORDER_STYLE* line = border_->Line(static_cast<_X_BORDERS_7::Edge>(edge_));
    if (line) line->SetColor(ReadXlsxColor(viewer_, tag, false));
  }
}

void XlsxStylesPart::StartXf(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = tag->LocalName();
  if (Level(tag) == 2) {
    xf_ = name == "xf" ? _X_XF_STYLE::New(app(), err) : nullptr;
    if (!xf_) return;
    // The format's default is the bottom of the cell.
    xf_->v_align = XF_V_BOTTOM;
    int32_t value = 0;
    // A missing or negative id means format 0.
    xf_->format_id = tag->AttrInt("numFmtId", &value) && value >= 0 ? value : 0;
    // A font the workbook does not know falls back to font 0, so the index stored here can be
    // looked up later.
    xf_->font_index = tag->AttrInt("fontId", &value) && value >= 0 && book_->FindFont(value) ? value : 0;
    // Fills and borders are looked up by their position in the lists of this part. A position
    // outside the list leaves the format without a fill or border of its own.
    if (tag->AttrInt("fillId", &value) && value >= 0 && value < fills_.Size()) xf_->fill = fills_[value];
    if (tag->AttrInt("borderId", &value) && value >= 0 && value < borders_.Size()) {
      xf_->borders = borders_[value];
    }
    ReadFlag(tag, "quotePrefix", &xf_->quote_prefix);
    ReadFlag(tag, "pivotButton", &xf_->pivot_button);
    return;
  }
  if (xf_ && Level(tag) == 3) ReadXfPart(xf_.get(), tag);
}

void XlsxStylesPart::ReadXfPart(_X_XF_STYLE* xf, const _XML_Element_Tag* tag) {
  const std::string_view name = tag->LocalName();
  if (name == "alignment") {
    // Each changes its field only where given; an unknown name is general, or centred.
    if (const AttrText h = AttrOf(tag, "horizontal"))
      xf->h_align = static_cast<uint8_t>(_XML_X_Value::ToHAlignment(h, XF_H_GENERAL));
    if (const AttrText v = AttrOf(tag, "vertical"))
      xf->v_align = static_cast<uint8_t>(_XML_X_Value::ToVAlignment(v, XF_V_CENTER));
    ReadFlag(tag, "wrapText", &xf->wrap);
    ReadFlag(tag, "shrinkToFit", &xf->shrink);
    ReadFlag(tag, "justifyLastLine", &xf->justify_last);
    int32_t value = 0;
    if (tag->AttrInt("readingOrder", &value) && value >= 0 && value <= 2)
      xf->reading_order = static_cast<uint8_t>(value);
    // A relative indent, where given, stands in for the indent.
    for (std::string_view indent : {"indent", "relativeIndent"}) {
      // "relativeIndent" comes second in the loop and so overwrites "indent". Values are held
      // within 0 to 255: 300 becomes 255 and -1 becomes 0.
      if (tag->AttrInt(indent, &value)) xf->indent = std::clamp(value, 0, 255);
    }
    if (tag->AttrInt("textRotation", &value)) {
      // 255 stands for stacked letters, not an angle. Values from 181 to 254, larger ones and
      // negative ones leave the rotation unchanged.
      if (value == 255) {
        xf->rotation = _X_XF_STYLE::kStacked;
      } else if (value >= 0 && value <= 180) {
        xf->SetRotate(value);
      }
    }
  } else if (name == "protection") {
    ReadFlag(tag, "locked", &xf->locked);
    ReadFlag(tag, "hidden", &xf->hidden);
  }
}

void XlsxStylesPart::ReadDxfNumFormat(const _XML_Element_Tag* tag, int* err) {
  int32_t id = -1;
  const bool numbered = tag->AttrInt("numFmtId", &id) && id >= 0;
  if (numbered) {
    // The id is stored even if no code follows. When the workbook already has a format of this id,
    // that one stands and a "formatCode" here is not read.
    dxf_->format_id = id;
    if (book_->NumFormat(id)) return;
  }
  if (!tag->HasAttr("formatCode")) return;
  Ref<_X_STRING> code = XlsxText::Decode(app(), tag->AttrView("formatCode"), err);
  if (*err || !code) return;
  // Without an id of its own the format is numbered after the highest one of the part; when that is
  // the largest id there is, no number is left for it and the format keeps the cell's.
  if (!numbered) {
    if (highest_format_ == std::numeric_limits<int32_t>::max()) return;
    // Counting starts at 163, so the first unnumbered format of a part whose ids are no higher
    // becomes 164. AddNumFormat then raises the highest id, and the next one becomes 165.
    id = highest_format_ + 1;
  }
  AddNumFormat(id, code->Text(), err);
  if (!*err) dxf_->format_id = id;
}

void XlsxStylesPart::AddNumFormat(int id, std::span<const uint16_t> code, int* err) {
  Array<uint16_t> reader_form(app());
  // The file's code is rewritten into the form the number format is built from; when this fails,
  // nothing is added.
  MakeFormatString(code, &reader_form, err);
  Ref<_XLS_NUM_FORMAT> format = *err ? nullptr : _XLS_NUM_FORMAT::New(app(), id, reader_form.Span(), err);
  if (!format) return;
  book_->AddNumFormat(std::move(format), err);
  // Raised only after the workbook has accepted the format, so a failed one uses up no number. A
  // lower id, such as 12, leaves the highest as it is.
  if (!*err) highest_format_ = std::max(highest_format_, id);
}

void XlsxStylesPart::StartDxf(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = tag->LocalName();
  if (Level(tag) == kItemDepth) {
    dxf_ = name == "dxf" ? _X_XF_STYLE::New(app(), err) : nullptr;
    dxf_part_ = List::kNone;
    return;
  }
  if (!dxf_) return;
  // The parts of a differential format are read as the items of the lists, one level down.
  if (Level(tag) == kItemDepth + 1) {
    if (name == "alignment" || name == "protection") ReadXfPart(dxf_.get(), tag);
    if (name == "numFmt") ReadDxfNumFormat(tag, err);
    // Set on the part's own start tag, which then goes on to the switch below, so that the reader
    // there opens the item. The part stays selected for the elements inside it until EndDxfPart
    // clears it.
    dxf_part_ = name == "font"     ? List::kFonts
                : name == "fill"   ? List::kFills
                : name == "border" ? List::kBorders
                                   : List::kNone;
  }
  switch (dxf_part_) {
    case List::kFonts:
      return StartFont(tag, kItemDepth + 1, err);
    case List::kFills:
      return StartFill(tag, kItemDepth + 1, err);
    case List::kBorders:
      return StartBorder(tag, kItemDepth + 1, err);
    default:
      return;
  }
}

// Fonts of the "fonts" list and of differential formats share one counter. With three fonts in a
// list read first, those get ids 0 to 2, matching "fontId", and the first differential font gets
// 3.
int XlsxStylesPart::CommitFont(int* err) {
  const int id = fonts_++;
  font_->id = id;
  book_->AddFont(std::move(font_), err);
  return id;
}

// `fill_` is moved away here, so callers must go on with the returned fill.
Ref<_X_FILL_97> XlsxStylesPart::CommitFill(int* err) { return book_->AddXFill(std::move(fill_), err); }

Ref<_X_BORDERS_7> XlsxStylesPart::CommitBorder(int* err) {
  // Lines are interned, so equal borders share them.
  for (int e = 0; e < _X_BORDERS_7::kEdges && !*err; ++e) {
    // Each line is replaced by the one the workbook returns for it; an edge without a line stays
    // empty.
    if (border_->lines[e]) border_->lines[e] = book_->InternBorderLine(std::move(border_->lines[e]), err);
  }
  return *err ? nullptr : book_->AddXBorder(std::move(border_), err);
}

// Runs at the end of each direct child of a differential format, and does nothing for those that
// are not a font, fill or border. `dxf_` must be open, which EndTag checks.
void XlsxStylesPart::EndDxfPart(int* err) {
  const List part = dxf_part_;
  dxf_part_ = List::kNone;
  if (part == List::kFonts && font_) {
    dxf_->font_index = CommitFont(err);
  } else if (part == List::kFills && fill_) {
    // The gradient ends with its fill; left open, it would take the stops of a later one.
    gradient_.reset();
    dxf_->fill = CommitFill(err);
  } else if (part == List::kBorders && border_) {
    dxf_->borders = CommitBorder(err);
  }
}

void XlsxStylesPart::EndTag(_XML_Element_Tag* tag, int* err) {
  if (!Unwrap(tag, false)) return;
  if (Level(tag) == 1) {
    list_ = List::kNone;
    return;
  }
  // Differential formats are handled apart because they close at two levels: first the part, which
  // is stored in the format, then the format itself, which gets the next id.
  if (list_ == List::kDxfs && dxf_) {
    if (Level(tag) == kItemDepth + 1) EndDxfPart(err);
    if (Level(tag) == kItemDepth && !*err) {
      dxf_->id = dxfs_++;
      book_->AddDXF(std::move(dxf_), err);
    }
    return;
  }
  if (Level(tag) != kItemDepth) return;
  if (list_ == List::kFonts && font_) {
    // The returned id is not needed here, since cell formats find their font through the workbook.
    CommitFont(err);
  } else if (list_ == List::kFills && fill_) {
    gradient_.reset();
    Ref<_X_FILL_97> shared = CommitFill(err);
    // Each "fill" element takes its own place in the list, even if the workbook should return the
    // same object for equal ones, so that "fillId" keeps pointing at the right entry. The borders
    // below work the same way.
    if (!*err) fills_.Add(std::move(shared), err);
  } else if (list_ == List::kBorders && border_) {
    Ref<_X_BORDERS_7> shared = CommitBorder(err);
    if (!*err) borders_.Add(std::move(shared), err);
  } else if (list_ == List::kCellXfs && xf_) {
    // Ids follow the order of the "xf" items; an element of another name in the list takes none.
    xf_->id = xfs_++;
    book_->AddXF(std::move(xf_), err);
  }
}

}  // namespace zq
