/*
 * Moves the attribute text of a VML shape onto the style objects a drawing item already holds. The
 * stroke and fill readers first check the style's type, then store each attribute they find
 * together with its mask bit, so an absent attribute leaves field and bit as they were and a later
 * call overrides only what it names. The text-path, adjust and outline readers hand their results
 * to style setters instead. A failure reported through `err` ends the work, and what was stored
 * before it stays.
 */
#include "ooxml/vml/vml_shape.h"

#include <charconv>

#include "base/numbers/saturate.h"
#include "drawing/model/draw_object.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/line_style.h"
#include "drawing/style/text_style.h"
#include "graphics/geometry/path.h"
#include "ooxml/values/number_text.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/values/word_value.h"
#include "ooxml/values/xml_value.h"
#include "ooxml/vml/vml_path.h"

namespace zq {
namespace {

/// Gradient stops of "colors": "position colour" pairs separated by ";" ("0 red;.5 #00f").
/// A pair without a position or a colour ends the list; the stops before it stay.
void ParseShadeColors(_MS_FILL_STYLE* fill, std::string_view list, int* err) {
  while (!list.empty() && !*err) {
    while (!list.empty() && static_cast<unsigned char>(list.front()) <= ' ') list.remove_prefix(1);
    const size_t end = std::min(list.find(';'), list.size());
    const std::string_view pair = list.substr(0, end);
    const size_t space = pair.find(' ');
    // In "0 red" the space is at 1, which gives "0" and "red". Blanks after a final ";" leave an
    // empty pair, which has no space and ends the loop here.
    if (space == std::string_view::npos || space == 0 || space + 1 >= pair.size()) break;
    const int position = _XML_Value::ToFixed(pair.substr(0, space), 0);
    const int colour = _XML_Value::ToColor(pair.substr(space + 1), -1);
    fill->AddShadeColor(colour, position, err);
    // The last pair has no ";", so `end` is already the list's size; `remove_prefix` must not be
    // given more than that.
    list.remove_prefix(std::min(end + 1, list.size()));
  }
}

}  // namespace

int VmlTypeOfReference(std::string_view ref) {
  // In "#_x0000_t202" the last "t" is at index 8, so the digits are read from index 9.
  const size_t t = ref.rfind('t');
  if (t == std::string_view::npos || t + 1 >= ref.size()) return 0;
  int value = 0;
  const char* end = ref.data() + ref.size();
  const auto [stop, ec] = std::from_chars(ref.data() + t + 1, end, value);
  // `stop == end` refuses text after the digits ("t202a"), and the range admits 1 to 4095: "t-5",
  // "t4096" and a number too large for an int all give 0.
  return ec == std::errc() && stop == end && value > 0 && value < 0x1000 ? value : 0;
}

bool ReadVmlPair(std::string_view text, int* a, int* b) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  // `from_chars` skips no white space, hence the loop over blanks. Text after the digits is
  // tolerated, so "10pt,20" reads as 10 and 20.
  auto number = [](std::string_view s, int* out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && end != s.data();
  };
  // `*a` may already be written when the second number fails, so callers must not use either value
  // after false.
  return number(text.substr(0, comma), a) && number(text.substr(comma + 1), b);
}

void ReadVmlStroke(_DRAW_ITEM* item, const _XML_Element_Tag* tag, bool element) {
  _LINE_STYLE* style = item ? item->LineStyle() : nullptr;
  // The type test has to precede the downcast; a line style of another kind is left untouched.
  if (!style || style->Type() != LINE_STYLE_MS) return;
  _MS_LINE_STYLE* line = static_cast<_MS_LINE_STYLE*>(style);
  const char* colour = element ? "color" : "strokecolor";
  if (const AttrText c = AttrOf(tag, colour)) {
    // The current colour is handed over as the fallback, while the mask bit is set whenever the
    // attribute is present.
    line->colour = _XML_Value::ToColor(c, line->colour);
    line->mask |= LINE_MASK_COLOR;
  }
  if (const AttrText w = AttrOf(tag, element ? "weight" : "strokeweight")) {
    line->width = _XML_W_Value::ToLineWidth(w, line->width);
    line->mask |= LINE_MASK_WIDTH;
  }
  if (const AttrText on = AttrOf(tag, element ? "on" : "stroked")) {
    // The whole field is replaced, by bits 4 and 20 or by 0. The mask bit is set in both cases,
    // which keeps an explicit "off" distinct from an absent attribute.
    line->booleans = _XML_Value::ToBool(on, 1) ? 0x100010 : 0;
    line->mask |= LINE_MASK_BOOLEANS;
  }
  if (!element) return;
  if (const AttrText dash = AttrOf(tag, "dashstyle")) {
    line->dashing = _XML_Value::ToLineDash(dash, 0);
    line->mask |= LINE_MASK_DASHING;
  }
  if (const AttrText arrow = AttrOf(tag, "startarrow")) {
    line->start_arrow = _XML_Value::ToArrowType(arrow, 0);
    line->mask |= LINE_MASK_START_ARROW;
  }
  if (const AttrText arrow = AttrOf(tag, "endarrow")) {
    line->end_arrow = _XML_Value::ToArrowType(arrow, 0);
    line->mask |= LINE_MASK_END_ARROW;
  }
  if (const AttrText join = AttrOf(tag, "joinstyle")) {
    line->join = _XML_W_Value::ToJoinStyle(join, line->join);
    line->mask |= LINE_MASK_JOIN;
  }
  if (const AttrText opacity = AttrOf(tag, "opacity")) {
    line->opacity = _XML_Value::ToFixed(opacity, 0x10000);
    line->mask |= LINE_MASK_OPACITY;
  }
  if (const AttrText c2 = AttrOf(tag, "color2")) {
    line->back_colour = _XML_Value::ToColor(c2, line->back_colour);
    line->mask |= LINE_MASK_BACK_COLOR;
  }
  // This `style` is the attribute's text and hides the style pointer above; the writes go through
  // `line`.
  if (const AttrText style = AttrOf(tag, "linestyle")) {
    line->compound = _XML_Value::ToLineStyle(style, 0);
    line->mask |= LINE_MASK_COMPOUND;
  }
  if (const AttrText cap = AttrOf(tag, "endcap")) {
    line->end_cap = _XML_Value::ToEndCap(cap, line->end_cap);
    line->mask |= LINE_MASK_END_CAP;
  }
  struct ArrowSize {
    const char* name;
    int _MS_LINE_STYLE::*field;
    uint32_t bit;
    bool length;
  };
  // Each row ties an attribute to its field and to the mask bit that marks it; `length` selects
  // the converter in the loop below. A row with a mismatched bit would mark the wrong field as
  // set.
  static constexpr ArrowSize kArrowSizes[] = {
      {"startarrowwidth", &_MS_LINE_STYLE::start_arrow_width, LINE_MASK_START_ARROW_WIDTH, false},
      {"startarrowlength", &_MS_LINE_STYLE::start_arrow_length, LINE_MASK_START_ARROW_LENGTH, true},
      {"endarrowwidth", &_MS_LINE_STYLE::end_arrow_width, LINE_MASK_END_ARROW_WIDTH, false},
      {"endarrowlength", &_MS_LINE_STYLE::end_arrow_length, LINE_MASK_END_ARROW_LENGTH, true},
  };
  for (const ArrowSize& size : kArrowSizes) {
    const AttrText value = AttrOf(tag, size.name);
    if (!value) continue;
    int& field = line->*size.field;
    field = size.length ? _XML_Value::ToArrowLength(value, field) : _XML_Value::ToArrowWidth(value, field);
    line->mask |= size.bit;
  }
}

void ReadVmlFill(_DRAW_ITEM* item, const _XML_Element_Tag* tag, bool element, int* err) {
  _FILL_STYLE* style = item ? item->FillStyle() : nullptr;
  if (!style || style->Type() != FILL_STYLE_MS) return;
  _MS_FILL_STYLE* fill = static_cast<_MS_FILL_STYLE*>(style);
  if (const AttrText c = AttrOf(tag, element ? "color" : "fillcolor")) {
    fill->colour = _XML_Value::ToColor(c, fill->colour);
    fill->mask |= FILL_MASK_COLOR;
  }
  if (const AttrText on = AttrOf(tag, element ? "on" : "filled")) {
    // On stores bits 1, 4, 17 and 20, off stores 0; as with the stroke, the mask bit records that
    // either was stated.
    fill->booleans = _XML_Value::ToBool(on, 1) ? 0x120012 : 0;
    fill->mask |= FILL_MASK_BOOLEANS;
  }
  if (!element) return;
  if (const AttrText opacity = AttrOf(tag, "opacity")) {
    fill->opacity = _XML_Value::ToFixed(opacity, 0x10000);
    fill->mask |= FILL_MASK_OPACITY;
  }
  if (const AttrText type = AttrOf(tag, "type")) {
    fill->fill_type = _XML_Value::ToFillType(type, 0);
    fill->mask |= FILL_MASK_TYPE;
  }
  if (const AttrText c2 = AttrOf(tag, "color2")) {
    fill->back_colour = _XML_Value::ToColor2(c2, fill->back_colour);
    fill->mask |= FILL_MASK_BACK_COLOR;
  }
  // The plain name wins; the prefixed one is looked up only when the first gives nothing.
  AttrText opacity2 = AttrOf(tag, "opacity2");
  if (!opacity2) opacity2 = AttrOf(tag, "o:opacity2");
  if (opacity2) {
    fill->back_opacity = _XML_Value::ToFixed(opacity2, 0x10000);
    fill->mask |= FILL_MASK_BACK_OPACITY;
  }
  if (const AttrText angle = AttrOf(tag, "angle")) {
    // The angle goes into the upper 16 bits. Shifting as unsigned and casting back keeps the sign:
    // 90 becomes 5898240 and -45 becomes -2949120. Only the low 16 bits of the number read
    // survive.
    fill->angle = static_cast<int>(static_cast<uint32_t>(_XML_Value::ToInt(angle, 0)) << 16);
    fill->mask |= FILL_MASK_ANGLE;
  }
  if (const AttrText focus = AttrOf(tag, "focus")) {
    fill->focus = _XML_Value::ToPercent(focus, 0);
    fill->mask |= FILL_MASK_FOCUS;
  }
  // Fractions of the box (".5,.5" is its centre), in 16.16 fixed point.
  const std::string_view focus = tag->AttrView("focusposition");
  // Without a comma neither coordinate nor its mask bit changes. From ".5,.5" each half gives 0.5
  // * 65536 = 32768.
  if (const size_t comma = focus.find(','); comma != std::string_view::npos) {
    auto fixed = [](std::string_view part) {
      while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
      return Saturate<int>(xml_number::LeadingNumber(part) * 65536);
    };
    fill->to_left = fixed(focus.substr(0, comma));
    fill->to_top = fixed(focus.substr(comma + 1));
    fill->mask |= FILL_MASK_TO_LEFT | FILL_MASK_TO_TOP;
  }
  ParseShadeColors(fill, tag->AttrView("colors"), err);
}

// Unlike the other readers this one needs a non-null `item`. A missing or empty "string" leaves
// the current text style in place.
void ReadVmlTextPath(_DRAW_ITEM* item, _XML_Element_Tag* tag, int* err) {
  if (!tag->HasAttr("string")) return;
  Ref<_STRING> text = Ref<_STRING>(tag->Attr_Value("string", err));
  if (*err || !text || text->Length() <= 0) return;
  _TEXT_STYLE* current = item->TextStyle();
  // An existing text-path style is reused and changed in place, so its other settings survive; any
  // other kind of text style is replaced by a new object.
  Ref<_MS_GEOTEXT_STYLE> geo = current && current->Type() == TEXT_STYLE_GEO
                                   ? Ref<_MS_GEOTEXT_STYLE>(static_cast<_MS_GEOTEXT_STYLE*>(current))
                                   : _MS_GEOTEXT_STYLE::New(item->app(), err);
  if (*err) return;
  Array<uint16_t> units(item->app());
  for (int i = 0; i < text->Length() && !*err; ++i) units.Add(static_cast<uint16_t>(text->GetAt(i)), err);
  if (!*err) geo->SetTextString(units.Span(), err);
  // The style is attached only after its text is stored, so a failure while filling a new one
  // leaves the item with its former style.
  if (!*err) item->SetTextStyle(geo.get());
}

void ReadVmlAdjust(_DRAW_ITEM* item, std::string_view list) {
  _GEOMETRY_STYLE* geometry = item ? item->GeometryStyle() : nullptr;
  for (int i = 0; i < 10 && geometry; ++i) {
    const size_t comma = list.find(',');
    // Hides the parameter `item`; from here on the name means one piece of the list.
    const std::string_view item = list.substr(0, comma);
    int value = 0;
    const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
    // Adjust values are numbered from 1, and a skipped piece still uses up its number:
    // "10800,,5400" sets values 1 and 3 and leaves 2 alone.
    if (!item.empty() && ec == std::errc() && end != item.data()) geometry->SetAdjust(i + 1, value);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
}

void ReadVmlPath(_DRAW_ITEM* item, _XML_Element_Tag* tag, std::string_view name, int* err) {
  _GEOMETRY_STYLE* geometry = item ? item->GeometryStyle() : nullptr;
  if (!geometry) return;
  // The references taken here and for "coordsize" keep the strings from being overwritten when the
  // tag's caches are used again, which matters because the path holds on to both texts.
  Ref<_STRING> text = Ref<_STRING>(tag->Attr_Value(name, err));
  if (*err || !text) return;
  Ref<_STRING> coord = tag->HasAttr("coordsize") ? Ref<_STRING>(tag->Attr_Value("coordsize", err)) : nullptr;
  if (*err) return;
  Ref<_PATH> path = _V_PATH_Parse::Create_Path(item->app(), text.get(), err, coord.get());
  // A path without points comes back null with status 0, and the geometry then keeps the outline
  // and box it had.
  if (*err || !path) return;
  geometry->SetClientPath(path.get());
  int w = 0, h = 0;
  // Both sizes must be positive; "21600,0" falls through to the measured extent.
  if (ReadVmlPair(tag->AttrView("coordsize"), &w, &h) && w > 0 && h > 0) {
    geometry->SetGeometryBox(0, 0, w, h);
  } else {
    int left = 0, top = 0, right = 0, bottom = 0;
    path->QueryBoundrect(left, top, right, bottom);
    // The box starts at the origin, not at the outline's left and top: an outline spanning 100 to
    // 300 gets a width of 300. The lower limit of 1 prevents an empty or negative box.
    geometry->SetGeometryBox(0, 0, std::max(1, right), std::max(1, bottom));
  }
}

}  // namespace zq
