/*
 * Reads the character and paragraph properties of .ppt text records, layers them by inheritance
 * and turns character styles into font settings for drawing. A record starts with a mask, and the
 * fields it names follow in a fixed order, so fields that are not kept must still be stepped over.
 * Parsing overwrites just the named fields, which is why a level is first filled from the level
 * before it or from a parent style. _PPT_STYLE_LIST holds the finished styles by key, and
 * _PPT_STYLE gathers their levels. For characters, presence bits record which values were stated,
 * and Merge goes by them.
 */
#include "present/text/styles.h"

#include <algorithm>
#include <iterator>

#include "base/numbers/saturate.h"
#include "drawing/style/fill_style.h"
#include "framework/viewer/viewer.h"
#include "graphics/device/dc.h"
#include "graphics/font/font_style.h"
#include "present/text/text_host.h"

namespace zq {

namespace ppt_colour {
// The top byte selects the kind: 0xFE marks a direct colour, and 0 to 7 is a scheme index, so
// 0x03000000 gives Scheme(3). For other values `ok` is false, and the parsers here then keep the
// colour they had.
uint32_t FromRecord(uint32_t raw, bool* ok) {
  const uint32_t top = raw >> 24;
  *ok = true;
  if (top == 0xFE) return Rgb(raw);
  if (top < 8) return Scheme(static_cast<int>(top));
  *ok = false;
  return kUnset;
}
}  // namespace ppt_colour

namespace {

// Reads one field of `width` bytes, or marks the record short.
bool Fits(ByteCursor& in, int width, int* err) {
  // A short record also moves the cursor to its end, so later reads find nothing instead of taking
  // leftover bytes for fields.
  if (in.Has(width)) return true;
  in.Skip(static_cast<int64_t>(in.Left()));
  *err = ERR_CORRUPT;
  return false;
}

}  // namespace

// Character properties.

void _PPT_CHAR_STYLE::Parse(ByteCursor& in, int* err) {
  if (!Fits(in, 4, err)) return;
  const uint32_t mask = in.U32();
  if (mask & 0xFFFF) {
    if (!Fits(in, 2, err)) return;
    // Bits named by the mask are cleared before the record's word is added, so a 0 can switch off
    // an inherited style. Inherited bits 3 with mask 1 and word 0 leave 2.
    style_bits = (style_bits & ~(mask & 0xFFFF)) | in.U16();
    presence |= PPT_CF_STYLE;
  }
  struct FontField {
    uint32_t bit;
    int _PPT_CHAR_STYLE::*field;
    uint32_t presence;
  };
  // The rows stand in the order in which the fields follow each other in the record; reordering
  // them would give a font the id of another.
  static constexpr FontField kFonts[] = {
      {0x10000, &_PPT_CHAR_STYLE::font, PPT_CF_FONT},
      {0x200000, &_PPT_CHAR_STYLE::ea_font, PPT_CF_EA_FONT},
      {0x400000, &_PPT_CHAR_STYLE::ansi_font, PPT_CF_ANSI_FONT},
      {0x800000, &_PPT_CHAR_STYLE::symbol_font, PPT_CF_SYMBOL_FONT},
  };
  for (const FontField& f : kFonts) {
    if (!(mask & f.bit)) continue;
    if (!Fits(in, 2, err)) return;
    this->*f.field = in.U16();
    presence |= f.presence;
  }
  if (mask & 0x20000) {
    if (!Fits(in, 2, err)) return;
    // Sizes are held in hundredths of a point: 18 in the file becomes 1800.
    size = in.U16() * 100;
    presence |= PPT_CF_SIZE;
  }
  if (mask & 0x40000) {
    if (!Fits(in, 4, err)) return;
    bool ok = false;
    const uint32_t value = ppt_colour::FromRecord(in.U32(), &ok);
    // The four bytes are consumed either way; an unknown kind of colour leaves both the inherited
    // colour and its presence bit alone.
    if (ok) {
      colour = value;
      presence |= PPT_CF_COLOUR;
    }
  }
  if (mask & 0x80000) {
    if (!Fits(in, 2, err)) return;
    position = in.I16();
    presence |= PPT_CF_POSITION;
  }
  // These fields are not kept, but their bytes must be passed so that whatever follows in the
  // record starts at the right place.
  if (mask & 0x100000 && Fits(in, 4, err)) in.Skip(4);
  if (mask & 0x1000000 && Fits(in, 2, err)) in.Skip(2);
  if (mask & 0x2000000 && Fits(in, 2, err)) in.Skip(2);
  if (mask & 0x4000000 && Fits(in, 4, err)) in.Skip(4);
  // Bits 27 to 31 stand for two bytes each. Shifting the top bit out makes `bit` 0, which ends the
  // loop.
  for (uint32_t bit = 0x8000000; bit != 0 && *err == ERR_OK; bit <<= 1) {
    if (mask & bit && Fits(in, 2, err)) in.Skip(2);
  }
}

// This reader has no status: when the atom is too short for its mask, the cursor goes to the end
// and the run id stays as it was.
void _PPT_CHAR_STYLE::Style9Atom(ByteCursor& in) {
  if (!in.Has(4)) return in.Skip(static_cast<int64_t>(in.Left()));
  const uint32_t mask = in.U32();
  if (mask & 0x100000 && in.Has(4)) {
    run_id = in.U32();
    presence |= PPT_CF_RUN_ID;
  }
}

void _PPT_CHAR_STYLE::Merge(const _PPT_CHAR_STYLE* other) {
  if (!other) return;
  // Only values the other style states are taken, and their bits join this style's, so later
  // merges pass them on. The gradient bit is held back because this class has no gradient;
  // _PPT_CHAR_STYLE_7::Merge adds it together with the fill.
  const uint32_t p = other->presence;
  if (p & PPT_CF_STYLE) style_bits = other->style_bits;
  if (p & PPT_CF_FONT) font = other->font;
  if (p & PPT_CF_SIZE) size = other->size;
  if (p & PPT_CF_COLOUR) colour = other->colour;
  if (p & PPT_CF_UNDERLINE_COLOUR) underline_colour = other->underline_colour;
  if (p & PPT_CF_POSITION) position = other->position;
  if (p & PPT_CF_ANSI_FONT) ansi_font = other->ansi_font;
  if (p & PPT_CF_EA_FONT) ea_font = other->ea_font;
  if (p & PPT_CF_SYMBOL_FONT) symbol_font = other->symbol_font;
  if (p & PPT_CF_RUN_ID) run_id = other->run_id;
  if (p & PPT_CF_SPACING) spacing = other->spacing;
  if (p & PPT_CF_CAPS) caps = other->caps;
  if (p & PPT_CF_UNDERLINE_KIND) underline_kind = other->underline_kind;
  if (p & PPT_CF_STRIKE_KIND) strike_kind = other->strike_kind;
  if (p & PPT_CF_LANGUAGE) language = other->language;
  static constexpr uint32_t kAlone[][2] = {
      {PPT_CF_BOLD, PPT_BOLD}, {PPT_CF_ITALIC, PPT_ITALIC}, {PPT_CF_UNDERLINE, PPT_UNDERLINE}};
  // These bits state a single style without the whole word. Merging bold alone into italic text
  // gives bold italic, whereas PPT_CF_STYLE above replaces the whole word.
  for (const auto& [bit, style] : kAlone) {
    if (p & bit) style_bits = (style_bits & ~style) | (other->style_bits & style);
  }
  if (p & PPT_CF_HYPERLINK) hyperlink = other->hyperlink;
  presence |= p & ~PPT_CF_GRADIENT;
}

Ref<_PPT_CHAR_STYLE> _PPT_CHAR_STYLE::Merge_Create(const _PPT_CHAR_STYLE* other, int* err) {
  Ref<_CHAR_STYLE> copy = Clone(err);
  if (!copy) return nullptr;
  // Both Clone methods here create a _PPT_CHAR_STYLE or the class derived from it, so the cast
  // holds. Merging into the copy leaves this style unchanged.
  auto* style = static_cast<_PPT_CHAR_STYLE*>(copy.get());
  style->Merge(other);
  return Ref<_PPT_CHAR_STYLE>(style);
}

// Unlike Merge this takes the values whether stated or not, and a null source restores the
// defaults. Mode 1 halves the size and mode 2 quarters it, so 1800 becomes 900 or 450; -1 keeps
// it.
void _PPT_CHAR_STYLE::CopyFrom(const _PPT_CHAR_STYLE* other, int mode) {
  if (!other) return Close();
  style_bits = other->style_bits;
  font = other->font;
  size = other->size;
  colour = other->colour;
  underline_colour = other->underline_colour;
  position = other->position;
  ansi_font = other->ansi_font;
  ea_font = other->ea_font;
  symbol_font = other->symbol_font;
  run_id = other->run_id;
  spacing = other->spacing;
  caps = other->caps;
  underline_kind = other->underline_kind;
  strike_kind = other->strike_kind;
  language = other->language;
  presence = other->presence & ~PPT_CF_GRADIENT;
  symbol_first = other->symbol_first;
  hyperlink = other->hyperlink;
  if (mode == 1) size /= 2;
  if (mode == 2) size /= 4;
}

void _PPT_CHAR_STYLE::Close() {
  style_bits = 0;
  // A font id of -1 means none; FaceName passes over negative ids.
  font = ansi_font = ea_font = symbol_font = -1;
  size = 1000;
  colour = ppt_colour::Scheme(1);
  underline_colour = ppt_colour::kUnset;
  position = 0;
  run_id = 0;
  spacing = 0;
  caps = 0;
  underline_kind = 1;
  strike_kind = 0;
  language = -1;
  presence = 0;
  symbol_first = 0;
  hyperlink.reset();
}

template <class T>
Ref<_CHAR_STYLE> _PPT_CHAR_STYLE::CloneAs(int* err) {
  Ref<T> copy = T::New(app(), err);
  if (!copy) return nullptr;
  // The copy goes through T's own CopyFrom, so a _PPT_CHAR_STYLE_7 carries its gradient along.
  copy->CopyFrom(this, -1);
  return Ref<_CHAR_STYLE>(copy.get());
}

Ref<_CHAR_STYLE> _PPT_CHAR_STYLE::Clone(int* err) { return CloneAs<_PPT_CHAR_STYLE>(err); }

// The answer is -1 when there is no device or the colour has no device value; UnderLineColor
// relies on this as its fallback when the underline has no colour of its own.
int _PPT_CHAR_STYLE::Color(_DC* dc) const {
  const int value = ppt_colour::ToDevice(colour);
  return dc && value != -1 ? dc->Color(value, 0) : -1;
}

int _PPT_CHAR_STYLE::UnderLineColor(_DC* dc) const {
  if (!dc) return -1;
  const int value = ppt_colour::ToDevice(underline_colour);
  return value == -1 ? Color(dc) : dc->Color(value, 0);
}

int _PPT_CHAR_STYLE_7::Color(_DC* dc) const {
  if (!dc) return -1;
  // A linked run takes this fixed colour value whatever its own colour is.
  if (hyperlink) return dc->Color(static_cast<int>(0x0800000Au), 0);
  return _PPT_CHAR_STYLE::Color(dc);
}

const _STRING* _PPT_CHAR_STYLE::FaceName(PptTextHost* host, bool latin) const {
  // A bullet marked so tries its symbol font first; Latin text its Latin font, other text its
  // East Asian one.
  const int symbol_order[] = {symbol_font, ansi_font, font, ea_font};
  const int latin_order[] = {font, ea_font, ansi_font, symbol_font};
  const int other_order[] = {ea_font, font, ansi_font, symbol_font};
  const int* order = symbol_first ? symbol_order : latin ? latin_order : other_order;
  for (int i = 0; i < 4; ++i) {
    // An id whose name is missing or empty is passed over like an unset one. Latin text with font
    // -1 and ea_font 2 gets the name of font 2, if it has one.
    if (order[i] < 0) continue;
    const _STRING* name = host->FontName(order[i]);
    if (name && name->Length() > 0) return name;
  }
  return nullptr;
}

void _PPT_CHAR_STYLE::ToFontStyle(_VIEWER* viewer, _DC* dc, _FontStyle* font, _TEXT_STYLE* text, char latin,
                                  int* err, int given) {
  *err = ERR_OK;
  // A size given by the caller is taken as it is; the style's own shrinks with the text box
  // (text that is shrunk to fit its shape). Raised and lowered text keeps its full size here: the
  // font engine draws it smaller and moves its baseline by the full size.
  int drawn = given;
  if (given == -1) {
    constexpr int kLargest = 400000 / 12;
    // A size of 1800 gives 150. FontScale may move the result out of range, so it is clamped once
    // more, to at least 1.
    drawn = std::clamp(size, 0, 400000) / 12;
    if (text) drawn = text->FontScale(drawn);
    drawn = std::clamp(drawn, 1, kLargest);
  }
  font->SetDefault(drawn, dc ? Color(dc) : 0);
  font->bold = (style_bits & PPT_BOLD) ? 1 : 0;
  font->italic = (style_bits & PPT_ITALIC) ? 1 : 0;
  font->position = position > 0 ? FONT_SUPERSCRIPT : position < 0 ? FONT_SUBSCRIPT : FONT_NORMAL;
  font->spacing = spacing / 12;
  // Small capitals are drawn by the font engine, smaller; all capitals are already capitals.
  font->capitals = caps == 1 ? FONT_SMALL_CAPS : caps == 2 ? FONT_ALL_CAPS : FONT_NO_CAPS;
  // Shadow wins when both bits are set; emboss is then not applied.
  if (style_bits & PPT_SHADOW) {
    font->AddExtStyle(FONT_EFFECT_SHADOW);
  } else if (style_bits & PPT_EMBOSS) {
    font->AddExtStyle(FONT_EFFECT_EMBOSS);
    // This must follow SetDefault, which is given the run's own colour.
    if (dc && EmbossesWhite()) font->colour = 0xFFFFFF;
  }
  // The face: the first of the run's fonts that the document's font list names.
  PptTextHost* host = viewer ? viewer->PresentationText() : nullptr;
  if (!host) return;  // no presentation text here: the face stays as it is
  if (const _STRING* face = FaceName(host, latin != 0)) return font->SetFontName(face, err);
  static constexpr char16_t kFallbackFace[] = u"Times New Roman";
  // The array counts its closing 0, which is not part of the name, hence the - 1.
  font->SetFontName(reinterpret_cast<const uint16_t*>(kFallbackFace), std::size(kFallbackFace) - 1, err);
}

// A null link is marked as present too, so merging this style into another removes the link there.
void _PPT_CHAR_STYLE::Set_Hyperlink(_MS_Hyperlink* link) {
  hyperlink = Ref<_MS_Hyperlink>(link);
  presence |= PPT_CF_HYPERLINK;
}

void _PPT_CHAR_STYLE::destruct() {
  hyperlink.reset();
  _CHAR_STYLE::destruct();
}

void _PPT_CHAR_STYLE_7::Merge(const _PPT_CHAR_STYLE* other) {
  _PPT_CHAR_STYLE::Merge(other);
  // The bit is what allows the cast: both base methods strip it, and it is set only in this
  // derived class, so a style that has it is a _PPT_CHAR_STYLE_7.
  if (other && other->Has(PPT_CF_GRADIENT)) {
    gradient = static_cast<const _PPT_CHAR_STYLE_7*>(other)->gradient;
    presence |= PPT_CF_GRADIENT;
  }
}

void _PPT_CHAR_STYLE_7::CopyFrom(const _PPT_CHAR_STYLE* other, int mode) {
  _PPT_CHAR_STYLE::CopyFrom(other, mode);
  if (other && other->Has(PPT_CF_GRADIENT)) {
    gradient = static_cast<const _PPT_CHAR_STYLE_7*>(other)->gradient;
    presence |= PPT_CF_GRADIENT;
  } else {
    // The base has already dropped the bit; the old fill must go as well, or this style would hold
    // a gradient that it does not state.
    gradient.reset();
  }
}

void _PPT_CHAR_STYLE_7::Close() {
  _PPT_CHAR_STYLE::Close();
  // The base default is scheme colour 1; here the colour starts unset.
  colour = ppt_colour::kUnset;
  gradient.reset();
}

Ref<_CHAR_STYLE> _PPT_CHAR_STYLE_7::Clone(int* err) { return CloneAs<_PPT_CHAR_STYLE_7>(err); }

// Fill and bit change together. A null fill clears the bit, so unlike a null hyperlink it does not
// remove a gradient when merged into another style.
void _PPT_CHAR_STYLE_7::SetGradientFill(_STYLE_ITEM* fill) {
  gradient = Ref<_STYLE_ITEM>(fill);
  if (fill)
    presence |= PPT_CF_GRADIENT;
  else
    presence &= ~PPT_CF_GRADIENT;
}

bool _PPT_CHAR_STYLE_7::Set_UserPalette(_DC* dc, _VIEWER* viewer, int x, int y, int w, int h, int* err) {
  *err = ERR_OK;
  // False means that no gradient was set up: there is none, there is no device, the box is empty
  // or the fill failed. The cast further down needs the item given to SetGradientFill to be a
  // _FILL_STYLE.
  if (!gradient || !dc || w <= 0 || h <= 0) return false;
  // The gradient spans the stretch, as a shape's spans its box.
  const int right = ClampToInt(int64_t{x} + w), bottom = ClampToInt(int64_t{y} + h);
  // Three corners describe the box: top left, top right and bottom left. The far edges were added
  // in 64 bits and clamped, so a box near the limit of int does not wrap round.
  dc->SetDrawXYHint(x, y, right, y, x, bottom);
  // The frame stays for the glyphs; the caller forgets it once they are drawn.
  static_cast<_FILL_STYLE*>(gradient.get())->SetFillPalette(dc, viewer, 0, err, nullptr);
  return !*err;
}

void _PPT_CHAR_STYLE_7::destruct() {
  gradient.reset();
  _PPT_CHAR_STYLE::destruct();
}

// Tab stops.

void _PPT_TABS::Parse(ByteCursor& in, int* err) {
  // The old stops go first, so a short record leaves an empty list. The count is at most 65535, so
  // four times it still fits an int.
  stops.Clear();
  if (!Fits(in, 2, err)) return;
  const int count = in.U16();
  if (!Fits(in, count * 4, err)) return;
  stops.Reserve(count, err);
  if (*err) return;
  for (int i = 0; i < count; ++i) {
    const int position = in.I16();
    const int kind = in.U16();
    // Positions are doubled, 288 becoming 576, and negative ones become 0. The largest, 65534,
    // still fits the low 16 bits that MergeTabs compares.
    AddTabItem(position < 0 ? 0 : position * 2, kind, err);
  }
}

void _PPT_TABS::CopyFrom(const _PPT_TABS* other, int* err) {
  stops.Clear();
  if (other) stops.Append(other->stops.Span(), err);
}

// Merges two lists that must already be sorted by position; a null list counts as empty. Where
// positions match, the stop of `b` wins: 100, 200 with 200, 300 gives 100, b's 200, 300. The
// result is built aside, so `a` or `b` may be this object.
void _PPT_TABS::MergeTabs(const _PPT_TABS* a, const _PPT_TABS* b, int* err) {
  Array<uint32_t> merged(app_);
  const int na = a ? a->Count() : 0;
  const int nb = b ? b->Count() : 0;
  merged.Reserve(na + nb, err);
  if (*err) return;
  int i = 0, j = 0;
  while (i < na || j < nb) {
    if (j == nb) {
      merged.Add(a->stops[i++], err);
      continue;
    }
    if (i == na) {
      merged.Add(b->stops[j++], err);
      continue;
    }
    const int pa = static_cast<int>(a->stops[i] & 0xFFFF);
    const int pb = static_cast<int>(b->stops[j] & 0xFFFF);
    if (pa < pb) {
      merged.Add(a->stops[i++], err);
    } else {
      if (pa == pb) ++i;
      merged.Add(b->stops[j++], err);
    }
  }
  stops = std::move(merged);
}

// Paragraph properties.

namespace {

// Signed 16-bit field read into `out` when it fits.
bool Short(ByteCursor& in, int* out, int* err) {
  if (!Fits(in, 2, err)) return false;
  *out = in.I16();
  return true;
}

void Spacing(int value, int limit, int* field) {
  // A negative value is ignored and the field keeps what it had; 20000 with a limit of 13200 is
  // stored as 13200.
  if (value >= 0) *field = value > limit ? limit : value;
}

}  // namespace

void _PPT_PARA_STYLE::Parse(int /*mode*/, ByteCursor& in, int* err) {
  if (!Fits(in, 4, err)) return;
  const uint32_t mask = in.U32();
  // Four mask bits share one word of flags. A flag changes only when its own mask bit is set; the
  // others keep their inherited values.
  if (mask & 0xF) {
    if (!Fits(in, 2, err)) return;
    const int flags = in.U16();
    if (mask & 0x1) has_bullet = flags & 0x1 ? 1 : 0;
    if (mask & 0x2) bullet_has_font = flags & 0x2 ? 1 : 0;
    if (mask & 0x4) bullet_has_colour = flags & 0x4 ? 1 : 0;
    if (mask & 0x8) bullet_has_size = flags & 0x8 ? 1 : 0;
  }
  int value = 0;
  // The fields do not follow the order of their mask bits: the character (0x80) comes before the
  // font (0x10), and the size (0x40) before the colour (0x20).
  if (mask & 0x80) {
    if (!Short(in, &value, err)) return;
    // Short reads signed values, so 0xF0B7 arrives as -3913; the cast restores 61623.
    bullet_char = static_cast<uint16_t>(value);
  }
  if (mask & 0x10) {
    if (!Short(in, &value, err)) return;
    bullet_font = static_cast<uint16_t>(value);
  }
  // A file value of -12 becomes 1200 with bit 31 set, 0x800004B0. As an int that is negative,
  // which is how CopyFrom tells it from a percentage.
  if (mask & 0x40) {
    if (!Short(in, &value, err)) return;
    // An absolute size (negative in the file) is held in hundredths of a point with bit 31.
    bullet_size = value < 0 ? static_cast<int>(0x80000000u | static_cast<uint32_t>(-value * 100)) : value;
  }
  if (mask & 0x20) {
    if (!Fits(in, 4, err)) return;
    bool ok = false;
    const uint32_t c = ppt_colour::FromRecord(in.U32(), &ok);
    if (ok) bullet_colour = c;
  }
  if (mask & 0x800) {
    if (!Short(in, &alignment, err)) return;
  }
  if (mask & 0x1000) {
    if (!Short(in, &value, err)) return;
    Spacing(value, 13200, &line_spacing);
  }
  if (mask & 0x2000) {
    if (!Short(in, &value, err)) return;
    Spacing(value, 0x7FFF, &space_before);
  }
  if (mask & 0x4000) {
    if (!Short(in, &value, err)) return;
    Spacing(value, 0x7FFF, &space_after);
  }
  // The order of the file format: margin, indent, default tab, tab stops, font alignment,
  // wrap flags, direction.
  if (mask & 0x100 && !Short(in, &margin_left, err)) return;
  if (mask & 0x400) {
    if (!Short(in, &value, err)) return;
    // Read as unsigned, 0xFFFF becomes 65535 and cannot be mistaken for the -1 that Close stores.
    indent = static_cast<uint16_t>(value);
  }
  if (mask & 0x8000) {
    if (!Short(in, &value, err)) return;
    // Doubled like the positions of the tab stops, so both use the same unit.
    default_tab = value * 2;
  }
  if (mask & 0x100000) {
    tabs.Parse(in, err);
    if (*err) return;
  }
  if (mask & 0x10000) {
    if (!Fits(in, 2, err)) return;
    in.Skip(2);
  }
  // One word serves all three flags and is present if any of their mask bits is set, so it must be
  // read once.
  if (mask & 0xE0000) {
    if (!Short(in, &value, err)) return;
    if (mask & 0x20000) char_wrap = value & 0x1 ? 1 : 0;
    if (mask & 0x40000) word_wrap = value & 0x2 ? 1 : 0;
    if (mask & 0x80000) overflow = value & 0x4 ? 1 : 0;
  }
  if (mask & 0x200000) {
    if (!Short(in, &value, err)) return;
    right_to_left = value == 1 ? 1 : 0;
  }
}

// Numbering is read as a flag first and then as scheme and start, though the flag has the higher
// mask bit. A short atom raises no error: what was read before the gap stays and the cursor goes
// to the end.
void _PPT_PARA_STYLE::Style9Atom(ByteCursor& in) {
  auto rest = [&in] { in.Skip(static_cast<int64_t>(in.Left())); };
  if (!in.Has(4)) return rest();
  const uint32_t mask = in.U32();
  if (mask & 0x800000) {
    if (!in.Has(2)) return rest();
    bullet_picture = in.I16();
  }
  if (mask & 0x2000000) {
    if (!in.Has(2)) return rest();
    has_numbering = in.U16();
  }
  if (mask & 0x1000000) {
    if (!in.Has(4)) return rest();
    numbering_scheme = in.U16();
    numbering_start = in.U16();
  }
}

void _PPT_PARA_STYLE::CopyFrom(const _PPT_PARA_STYLE* other, int* err, int mode) {
  if (!other) return Close();
  // The tab stops are the one part whose copy can fail; the other fields are still copied, so the
  // caller has to look at the status.
  tabs.CopyFrom(&other->tabs, err);
  has_bullet = other->has_bullet;
  bullet_has_font = other->bullet_has_font;
  bullet_has_colour = other->bullet_has_colour;
  bullet_has_size = other->bullet_has_size;
  char_wrap = other->char_wrap;
  word_wrap = other->word_wrap;
  overflow = other->overflow;
  right_to_left = other->right_to_left;
  bullet_font = other->bullet_font;
  bullet_size = other->bullet_size;
  bullet_colour = other->bullet_colour;
  bullet_char = other->bullet_char;
  margin_left_x = other->margin_left_x;
  margin_right_x = other->margin_right_x;
  indent_x = other->indent_x;
  alignment = other->alignment;
  line_spacing = other->line_spacing;
  space_before = other->space_before;
  space_after = other->space_after;
  default_tab = other->default_tab;
  indent = other->indent;
  margin_left = other->margin_left;
  break_flags = other->break_flags;
  bullet_picture = other->bullet_picture;
  has_numbering = other->has_numbering;
  numbering_scheme = other->numbering_scheme;
  numbering_start = other->numbering_start;
  // Only a relative size (percent) scales; an absolute one keeps its points.
  if (bullet_size > 0 && mode == 1) bullet_size /= 2;
  if (bullet_size > 0 && mode == 2) bullet_size /= 4;
}

// Here -1 stands for no value in the bullet font, bullet picture, indent and left margin. Scheme 3
// with start 1 is the form "1." in PptNumberSchemeOf.
void _PPT_PARA_STYLE::Close() {
  tabs.Close();
  has_bullet = bullet_has_font = bullet_has_colour = bullet_has_size = 0;
  char_wrap = word_wrap = overflow = right_to_left = 0;
  bullet_font = -1;
  bullet_size = 0;
  bullet_colour = ppt_colour::Scheme(1);
  bullet_char = 0;
  margin_left_x = margin_right_x = indent_x = 0;
  alignment = 0;
  line_spacing = 100;
  space_before = space_after = 0;
  default_tab = 0;
  indent = margin_left = -1;
  break_flags = 5;
  bullet_picture = -1;
  has_numbering = 0;
  numbering_scheme = 3;
  numbering_start = 1;
}

Ref<_PARA_STYLE> _PPT_PARA_STYLE::Clone(int* err) {
  Ref<_PPT_PARA_STYLE> copy = New(app(), err);
  if (!copy) return nullptr;
  copy->CopyFrom(this, err, -1);
  // When the tab stops could not be copied the new style is dropped, so no partial clone gets out.
  if (*err) return nullptr;
  return Ref<_PARA_STYLE>(copy.get());
}

// Levels and master styles.

Ref<_PPT_STYLE_LEVEL> _PPT_STYLE_LEVEL::New(void* app, int level, bool open_xml, int* err) {
  return Make<_PPT_STYLE_LEVEL>(app, err, level, open_xml);
}

void _PPT_STYLE_LEVEL::Construct(int number, bool open_xml, int* err) {
  level = number;
  para = _PPT_PARA_STYLE::New(app(), err);
  if (!para) return;
  // Levels for Open XML get the character class that can hold a gradient.
  if (open_xml)
    chars = _PPT_CHAR_STYLE_7::New(app(), err);
  else
    chars = _PPT_CHAR_STYLE::New(app(), err);
}

void _PPT_STYLE_LEVEL::Parse(int mode, ByteCursor& in, int* err) {
  para->Parse(mode, in, err);
  if (*err) return;
  // The character mask must follow the paragraph part, so a record that ends here is corrupt.
  if (in.AtEnd()) return Fail(err, ERR_CORRUPT);
  chars->Parse(in, err);
}

void _PPT_STYLE_LEVEL::MasterStyle9Atom(ByteCursor& in) {
  // Both parts read from one cursor, paragraph first. If that part runs short it leaves the cursor
  // at the end, and the character part changes nothing.
  para->Style9Atom(in);
  chars->Style9Atom(in);
}

void _PPT_STYLE_LEVEL::CopyFrom(const _PPT_STYLE_LEVEL* other, int* err, int mode) {
  // A missing source leaves this level as it is, whereas the CopyFrom of the two styles resets
  // them. _PPT_STYLE::Parse relies on this for levels its parent lacks.
  if (!other) return;
  para->CopyFrom(other->para.get(), err, mode);
  chars->CopyFrom(other->chars.get(), mode);
}

void _PPT_STYLE_LEVEL::destruct() {
  para.reset();
  chars.reset();
}

bool _PPT_STYLE::SetLevel(_PPT_STYLE_LEVEL* level) {
  if (!level || level->level < 0 || level->level >= kMaxLevels) return false;
  levels_[level->level] = Ref<_PPT_STYLE_LEVEL>(level);
  return true;
}

void _PPT_STYLE::Parse(const _PPT_STYLE* parent, ByteCursor& in, int* err) {
  if (!in.Has(2)) return Fail(err, ERR_CORRUPT);
  const int count = in.U16();
  if (count < 1 || count > 5) return Fail(err, ERR_CORRUPT);
  // In styles with key 5 or above each level is preceded by its number; in the others the levels
  // follow in order from 0.
  const bool numbered = key_ >= 5;
  _PPT_STYLE_LEVEL* previous = nullptr;
  for (int j = 0; j < count; ++j) {
    int number = j;
    if (numbered) {
      if (!in.Has(2)) return Fail(err, ERR_CORRUPT);
      number = in.U16();
    }
    if (number >= kMaxLevels) return Fail(err, ERR_CORRUPT);
    Ref<_PPT_STYLE_LEVEL> level = _PPT_STYLE_LEVEL::New(app(), number, false, err);
    if (!level) return;
    // Each CopyFrom replaces all it copies, so the order sets the rank: the previous level first,
    // the parent's same level over it, and finally the record's own fields. Without a parent, a
    // size stated at level 0 carries on to level 1 unless that level names another.
    if (!numbered && previous) level->CopyFrom(previous, err, -1);
    if (parent) level->CopyFrom(parent->Level(number), err, -1);
    if (*err) return;
    level->Parse(0, in, err);
    if (*err) return;
    SetLevel(level.get());
    previous = level.get();
  }
}

void _PPT_STYLE::MasterStyle9Atom(ByteCursor& in) {
  // Ten bytes are the two skipped here plus the smallest level, two masks of four bytes. Levels
  // are matched by position, and the walk stops at the first empty slot.
  if (!in.Has(10)) return;
  in.Skip(2);
  for (int j = 0; j < kMaxLevels && levels_[j] && in.Has(8); ++j) levels_[j]->MasterStyle9Atom(in);
}

void _PPT_STYLE::destruct() {
  for (auto& level : levels_) level.reset();
  default_.reset();
}

_PPT_STYLE* _PPT_STYLE_LIST::Find(int key) const {
  for (const auto& style : styles_) {
    if (style->Key() == key) return style.get();
  }
  return nullptr;
}

// Replacing a style with the same key keeps keys unique, so Find may stop at its first match.
// Refusing null lets both loops use their entries without a check.
void _PPT_STYLE_LIST::Put(_PPT_STYLE* style, int* err) {
  if (!style) return;
  for (auto& slot : styles_) {
    if (slot->Key() == style->Key()) {
      slot = Ref<_PPT_STYLE>(style);
      return;
    }
  }
  styles_.Add(Ref<_PPT_STYLE>(style), err);
}

_PPT_STYLE* _PPT_STYLE_LIST::NewStyleItem(const _PPT_STYLE_LIST* parent, int key, ByteCursor& in, int* err) {
  // Centred body, half body and quarter body follow body; centred title follows title.
  int base = -1;
  if (key == 5 || key == 7 || key == 8) base = 1;
  if (key == 6) base = 0;
  const _PPT_STYLE* from = nullptr;
  // A parent's style is preferred, then this list's own. Key 7 looks for style 1, so the body
  // style must be read before its variants for them to inherit from it.
  if (base >= 0) {
    if (parent) from = parent->Find(base);
    if (!from) from = Find(base);
  }
  Ref<_PPT_STYLE> style = _PPT_STYLE::New(app(), key, err);
  if (!style) return nullptr;
  // The record gets a status of its own, so a corrupt style is dropped without failing the caller.
  // A null result may therefore come with a clear `err`; only lack of memory is passed on from
  // parsing.
  int status = ERR_OK;
  style->Parse(from, in, &status);
  if (status == ERR_NO_MEMORY) return Fail(err, status, nullptr);
  if (status != ERR_OK) return nullptr;
  // The list's reference keeps the style alive once the local one is gone.
  Put(style.get(), err);
  return *err ? nullptr : style.get();
}

}  // namespace zq
